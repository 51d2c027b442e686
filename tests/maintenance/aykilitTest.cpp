// The month lock aykilit, driven through its list and buttons: the month
// it shows, what "Tamam" writes into firma.ini (the rest of the file kept
// byte for byte), Vazgeç, a file that cannot be written, and the voucher
// writer refusing another month afterwards.
#include "maintenance/aykilit.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/ShellState.h"
#include "shell/WindowRegistry.h"
#include "support/OrdinaryUser.h"
#include "support/WriteFaults.h"
#include "vouchers/VoucherEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class AykilitTest : public CompanyTest {
protected:
    void TearDown() override
    {
        // QPointer turns null once the window is destroyed, so this delete is harmless after a
        // test already deleted it. The window goes before the registry reset and the base
        // teardown.
        delete w.data();
        resetWindowRegistry();
        CompanyTest::TearDown();
    }
    // The firma.ini of company folder TEST. Tests remove, write, lock or replace it with a folder
    // before calling open.
    QString ini() const { return dataDir() + u"TEST/firma.ini"_s; }
    void open()
    {
        // Parameters are loaded before the window is built, so the list starts from the lock in
        // the file as it is now. Each case that rewrites the file must call open again.
        LoadCompanyParameters();
        w = new aykilit;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Chooses the entry with the keyboard, as a user of the list would.
    void choose(int month)
    {
        // Home puts the list on index 0, "Yok". Each Down then moves one month. For example,
        // choose(12) presses Down twelve times and reaches index 12, "Aralık". The index equals
        // the month number because "Yok" sits at 0.
        w->ComboBox1->setFocus();
        QTest::keyClick(w->ComboBox1, Qt::Key_Home);
        for (int i = 0; i < month; ++i)
            QTest::keyClick(w->ComboBox1, Qt::Key_Down);
        ASSERT_EQ(w->ComboBox1->currentIndex(), month);
    }

    // Guarded pointer to the window under test. It is null whenever the window has been deleted.
    QPointer<aykilit> w;
};

// A missing file, a missing key, 13 and 0 all show "Yok". The key is found whatever its case,
// since kilitay=12 shows "Aralık". The list always holds 13 entries: "Yok" plus twelve months.
TEST_F(AykilitTest, TheListShowsTheLockedMonthAndYokForNoneOrAValueAbove12)
{
    struct Case {
        const char *file;
        const char *shown;
    } const cases[] = {
        {nullptr, "Yok"},
        {"[Parametreler]\r\nfirmadonemi=2024\r\n", "Yok"},
        {"[Parametreler]\r\nKILITAY=13\r\n", "Yok"},
        {"[Parametreler]\r\nKILITAY=0\r\n", "Yok"},
        {"[Parametreler]\r\nKILITAY=2\r\n", "Şubat"},
        {"[Parametreler]\r\nkilitay=12\r\n", "Aralık"},
    };
    for (const Case &c : cases) {
        // Removed first so the nullptr case really has no file.
        QFile::remove(ini());
        if (c.file)
            writeBytes(ini(), QByteArray(c.file));
        open();
        EXPECT_EQ(w->ComboBox1->count(), 13);
        EXPECT_EQ(w->ComboBox1->currentText(), QString::fromUtf8(c.shown)) << (c.file ? c.file : "no file");
        // Deleted each round so the next open builds a fresh window that reads the new file.
        delete w.data();
    }
    // The names are in index order, so each month's name sits at its own number.
    EXPECT_EQ(LockedMonthNames(),
              (QStringList{u"Yok"_s, u"Ocak"_s, u"Şubat"_s, u"Mart"_s, u"Nisan"_s, u"Mayıs"_s,
                           u"Haziran"_s, u"Temmuz"_s, u"Ağustos"_s, u"Eylül"_s, u"Ekim"_s,
                           u"Kasım"_s, u"Aralık"_s}));
}

TEST_F(AykilitTest, TamamWritesTheMonthAndKeepsEveryOtherLineByteForByte)
{
    // The head holds a comment line and a non-ASCII value. The tail holds a line ending in a bare
    // \n and another section with its own KILITAY. Only the key in [Parametreler] may change, and
    // every line ending must stay as it was.
    const QByteArray head = "; kept as it is\r\n[Parametreler]\r\nfirmaunvani=ÖRNEK\r\n";
    const QByteArray tail = "ayrac=-\n[Diger]\r\nKILITAY=4\r\n";
    writeBytes(ini(), head + "KILITAY=3\r\n" + tail);
    open();
    EXPECT_EQ(w->ComboBox1->currentText(), u"Mart"_s);
    choose(12);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(readBytes(ini()), head + "KILITAY=12\r\n" + tail);
    // The in-memory lock follows the file without the parameters being reloaded.
    EXPECT_EQ(gLockedMonth, 12);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    // "Yok" lifts the lock at once.
    open();
    // "Yok" is written as KILITAY=0; the key is not removed.
    choose(0);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(readBytes(ini()), head + "KILITAY=0\r\n" + tail);
    EXPECT_EQ(gLockedMonth, 0);
}

TEST_F(AykilitTest, AMissingFileIsCreatedWithTheSectionAndTheKey)
{
    QFile::remove(ini());
    open();
    choose(5);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    // With no file, the section and the key are written with CRLF endings.
    EXPECT_EQ(readBytes(ini()), QByteArray("[Parametreler]\r\nKILITAY=5\r\n"));
    EXPECT_EQ(gLockedMonth, 5);
}

// A company folder copied from a system without case in file names holds
// FIRMA.INI: the window shows its lock, and Tamam writes into it, making
// no firma.ini beside it.
TEST_F(AykilitTest, RegressionTamamWritesIntoFirmaIniNamedInCapitals)
{
    QFile::remove(ini());
    const QString upper = dataDir() + u"TEST/FIRMA.INI"_s;
    writeBytes(upper, "[Parametreler]\r\nfirmadonemi=2025\r\nKILITAY=3\r\n");
    open();
    EXPECT_EQ(w->ComboBox1->currentText(), u"Mart"_s);
    choose(5);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(readBytes(upper), QByteArray("[Parametreler]\r\nfirmadonemi=2025\r\nKILITAY=5\r\n"));
    EXPECT_EQ(gLockedMonth, 5);
    // QDir name filters match without regard to case by default, so "firma.ini*" would also catch
    // a lower-case twin or a hidden temporary file left beside it. Only FIRMA.INI may be there.
    EXPECT_EQ(QDir(dataDir() + u"TEST"_s).entryList({u"firma.ini*"_s}, QDir::Files | QDir::Hidden),
              QStringList{u"FIRMA.INI"_s});
}

TEST_F(AykilitTest, VazgecAndEscWriteNothing)
{
    // Written once before the loop. Both rounds expect these same bytes and lock 3.
    writeBytes(ini(), "[Parametreler]\r\nKILITAY=3\r\n");
    for (bool esc : {false, true}) {
        open();
        choose(7);
        if (esc)
            QTest::keyClick(w->ComboBox1, Qt::Key_Escape);
        else
            QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
        EXPECT_TRUE(w.isNull() || !w->isVisible()) << esc;
        EXPECT_EQ(readBytes(ini()), QByteArray("[Parametreler]\r\nKILITAY=3\r\n")) << esc;
        EXPECT_EQ(gLockedMonth, 3) << esc;
        delete w.data();
    }
}

TEST_F(AykilitTest, AFileThatCannotBeWrittenIsReportedAndTheLockStaysAsItWas)
{
    // A read-only file stops only a user who is not the superuser; a
    // folder in the file's place stops everyone.
    struct Case {
        const char *why;
        bool folder;
    } const cases[] = {{"read-only file", false}, {"a folder in its place", true}};
    for (const Case &c : cases) {
        // The superuser ignores permission bits, so the read-only case would not fail for root and
        // is skipped.
        if (!c.folder && ::geteuid() == 0)
            continue;
        QFile::remove(ini());
        // Clears a folder left in the file's place by the previous case. QFile::remove only clears
        // a file.
        QDir(ini()).removeRecursively();
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(ini()));
        } else {
            writeBytes(ini(), "[Parametreler]\r\nKILITAY=3\r\n");
            QFile::setPermissions(ini(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
        }
        open();
        // The lock as loaded by open, whatever the unwritable file gave. A failed Tamam must leave
        // it exactly so.
        const uint8_t before = gLockedMonth;
        choose(9);
        dialogs.clear();
        QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
        // A folder is no file to read: it is left as it is.
        EXPECT_EQ(dialogs.texts(),
                  QStringList{u"Ay Kilidi Kaydedilemedi.\n"_s + ini()
                              + (c.folder ? u" Dosyası Okunamıyor; Dosya Değiştirilmedi."_s
                                          : u" Dosyasına Yazılamıyor."_s)})
            << c.why;
        EXPECT_EQ(gLockedMonth, before) << c.why;
        // The window stays open after a failed write, so the user can try again.
        EXPECT_TRUE(w->isVisible()) << c.why;
        delete w.data();
        // Owner write is restored so later cases and the teardown can remove or rewrite the path.
        QFile::setPermissions(ini(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// Another user's firma.ini in a shared company folder, which this user may
// write but not read: the lock is refused and the file keeps every value.
TEST_F(AykilitTest, RegressionAFileThisUserCannotReadKeepsItsValuesAndTheLockIsRefused)
{
    const QByteArray firma =
        "[Parametreler]\r\nfirmadonemi=2025\r\nfirmaunvani=ORTAK LTD\r\nKILITAY=2\r\n";
    writeBytes(ini(), firma);
    open();
    choose(3);
    dialogs.clear();
    // The file becomes write-only: it can be written but not read.
    ASSERT_TRUE(QFile::setPermissions(ini(), QFileDevice::WriteOwner));
    {
        // The click happens inside this scope as the ordinary user. The normal identity returns
        // when the scope ends, before the file is read back.
        AsOrdinaryUser other(tempDir() + u".."_s, dataDir() + u"TEST"_s);
        ASSERT_TRUE(other.ok());
        QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    }
    EXPECT_EQ(dialogs.texts(), QStringList{u"Ay Kilidi Kaydedilemedi.\n"_s + ini()
                                           + u" Dosyası Okunamıyor; Dosya Değiştirilmedi."_s});
    EXPECT_EQ(readBytes(ini()), firma);
    // 2 is the value read at open, while the file was still readable.
    EXPECT_EQ(gLockedMonth, 2);
    EXPECT_TRUE(w->isVisible());
}

// Each case fails one step of saving the file. A failed folder sync after the rename, or an
// unsupported fchmod, still leaves the new month stored. A failed data sync or rename leaves the
// old bytes and the old lock.
TEST_F(AykilitTest, AWriteInPlaceWhoseFolderCannotBeSyncedStoresTheMonthAndWarns)
{
    using Call = durable::testing::SystemCall;
    const QString notDurable = u"Ay Kilidi kaydedildi, ancak "_s + ini()
                               + u" dosyasının klasörü diske kalıcı olarak yazılamadı; "
                                 "bir elektrik kesintisinde değişiklik kaybolabilir."_s;
    const QString failed = u"Ay Kilidi Kaydedilemedi.\n"_s + ini() + u" Dosyasına Yazılamıyor."_s;
    struct Case {
        const char *why;
        Call call;
        int err;
        bool stored;
        QStringList messages;
    } const cases[] = {
        {"the folder cannot be synced after the rename", Call::FolderSync, EIO, true, {notDurable}},
        {"no permissions to set (FAT)", Call::Fchmod, ENOSYS, true, {}},
        {"the data cannot be synced", Call::Fsync, EIO, false, {failed}},
        {"the rename fails", Call::Rename, EIO, false, {failed}},
    };
    for (const Case &c : cases) {
        writeBytes(ini(), "[Parametreler]\r\nKILITAY=3\r\n");
        open();
        choose(9);
        dialogs.clear();
        {
            // Calls fail only while this object lives, so the file checks below run on normal
            // calls.
            FailSystemCalls fault;
            fault.fail(c.call, c.err);
            QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
        }
        EXPECT_EQ(dialogs.texts(), c.messages) << c.why;
        EXPECT_EQ(readBytes(ini()), c.stored ? QByteArray("[Parametreler]\r\nKILITAY=9\r\n")
                                             : QByteArray("[Parametreler]\r\nKILITAY=3\r\n"))
            << c.why;
        EXPECT_EQ(gLockedMonth, c.stored ? 9 : 3) << c.why;
        // The window closes only when the month was stored. For example, after a failed fsync it
        // stays open.
        EXPECT_EQ(!w.isNull() && w->isVisible(), !c.stored) << c.why;
        // Hidden entries are listed too, so a temporary file left by a failed step would show up
        // here.
        EXPECT_EQ(QDir(dataDir() + u"TEST"_s).entryList({u"firma.ini*"_s}, QDir::Files | QDir::Hidden),
                  QStringList{u"firma.ini"_s})
            << c.why;
        delete w.data();
    }
}

TEST_F(AykilitTest, TheVoucherWriterThenRefusesAnotherMonth)
{
    // Account 100 must exist for the March line to be saved.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod) VALUES ('100')"_s));
    open();
    // Set after open but before Tamam. The dates below are in 2024.
    gFiscalYear = 2024;
    choose(3);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    ASSERT_EQ(gLockedMonth, 3);
    OpenVoucherState state;
    state.number = 1;
    state.date = QDate(2024, 4, 2);
    VoucherLine line;
    line.account = u"100"_s;
    line.debit = Currency::fromUnits(5);
    // 2 April lies outside locked month 3, so the line is refused before anything is written.
    EXPECT_EQ(SaveVoucherLine(state, line).outcome, VoucherWrite::DateRefused);
    EXPECT_EQ(CheckVoucherDate(state.date), VoucherDateCheck::OutsideLockedMonth);
    state.date = QDate(2024, 3, 2);
    EXPECT_TRUE(SaveVoucherLine(state, line).saved());
    RecordsetHandle rs;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, rs, u"SELECT count(*) AS c FROM fistra"_s));
    // Exactly one line: the March one. The refused April line left no row.
    EXPECT_EQ(ReadField(rs, u"c"_s).toLong(), 1);
}

TEST_F(AykilitTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    writeBytes(ini(), "[Parametreler]\r\nKILITAY=12\r\n");
    open();
    // Lets the window lay itself out and paint before grab takes the picture.
    QCoreApplication::processEvents();
    const QString file = QDir::currentPath() + u"/screenshot-aykilit.png"_s;
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
