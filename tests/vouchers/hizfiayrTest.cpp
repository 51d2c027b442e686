// The quick-voucher settings window hizfiayr and its file hfis.dat: the
// blank file of a first use, the bytes of a record, edits kept across
// types until "Tamam" writes all ten or "Vazgeç" drops them, codes
// formatted as they are left, and a file that cannot be written.
#include "vouchers/hizfiayr.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "support/ModalDriver.h"
#include "support/UnreadableSettingsWindow.h"
#include "vouchers/hifis.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

class HizfiayrTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO hesplan (kod, isim) VALUES ('100-01', 'MERKEZ KASA')"_s));
    }
    void TearDown() override
    {
        delete w.data();
        CompanyTest::TearDown();
    }
    void open()
    {
        w = new hizfiayr;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static QByteArray fileBytes()
    {
        QFile f(QuickVoucherTypesPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // Types into a box after emptying it, as the keyboard does.
    static void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    QPointer<hizfiayr> w;
};

TEST_F(HizfiayrTest, FirstUseWritesTenBlankTypesThatVazgecLeavesInPlace)
{
    QuickVoucherType blank;
    QByteArray record;
    ASSERT_TRUE(EncodeQuickVoucherType(blank, record));
    QByteArray expected = QByteArray("Bo\xFE") + QByteArray(17, ' ') + QByteArray(4, '\0')
                          + QByteArray(150, ' ') + QByteArray(10, '\0');
    EXPECT_EQ(record, expected);

    for (const bool emptyFile : {false, true}) {
        SCOPED_TRACE(emptyFile ? "a 0-byte file" : "no file");
        QFile::remove(QuickVoucherTypesPath());
        if (emptyFile) {
            QFile f(QuickVoucherTypesPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        open();
        EXPECT_EQ(w->TextBox1[10]->text(), u"Boş"_s);
        EXPECT_EQ(w->Label1[11]->text(), u"1"_s);
        EXPECT_EQ(w->ComboBox1[0]->currentText(), u"B"_s);
        QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(fileBytes(), expected.repeated(10));
        delete w.data();
    }
}

TEST_F(HizfiayrTest, RecordBytesRoundTrip)
{
    QuickVoucherType t;
    t.Name = u"Satış Ğİ"_s;
    t.UseCounterAccount = true;
    t.AccountCode[0] = u"600-01"_s;
    t.AccountCode[9] = u"100-01-001"_s;
    t.Side[0] = 1;
    QByteArray r;
    ASSERT_TRUE(EncodeQuickVoucherType(t, r));
    ASSERT_EQ(r.size(), 184);
    EXPECT_EQ(r.left(20), QByteArray("Sat\xFD\xFE \xD0\xDD") + QByteArray(12, ' '));
    EXPECT_EQ(r.mid(20, 4), QByteArray("\xFF\xFF\x00\x00", 4));
    EXPECT_EQ(r.mid(24, 15), QByteArray("600-01         "));
    EXPECT_EQ(r.mid(24 + 9 * 15, 15), QByteArray("100-01-001     "));
    EXPECT_EQ(r[174], '\x01');
    EXPECT_EQ(DecodeQuickVoucherType(r), t);
    // A record cut short at the end of the file reads as the blank type.
    EXPECT_EQ(DecodeQuickVoucherType(r.left(100)), QuickVoucherType{});
    // A name the code page cannot hold is refused, naming the field.
    t.Name = u"Satış \u4E2D"_s;
    QString bad;
    EXPECT_FALSE(EncodeQuickVoucherType(t, r, &bad));
    EXPECT_EQ(bad, u"Adı"_s);
}

TEST_F(HizfiayrTest, EditsOfEveryTypeAreKeptUntilTamamWritesAllTen)
{
    open();
    // Type 3: a name, an account typed as digits, credit side, counter.
    w->SpinButton1->setValue(3);
    retype(w->TextBox1[10], u"Tahsilat"_s);
    retype(w->TextBox1[0], u"10001"_s);
    EXPECT_EQ(w->Label1[10]->text(), u"MERKEZ KASA"_s);
    QTest::keyClick(w->TextBox1[0], Qt::Key_Tab); // leaving formats the code
    EXPECT_EQ(w->TextBox1[0]->text(), u"100-01"_s);
    w->ComboBox1[0]->setCurrentIndex(1);
    QTest::mouseClick(w->CheckBox1, Qt::LeftButton);
    // A code not in the chart is kept; the name label stays empty.
    retype(w->TextBox1[1], u"999"_s);
    EXPECT_EQ(w->Label1[10]->text(), QString());
    // To type 4 with PageDown and back: the edits of type 3 are there.
    QTest::keyClick(w->TextBox1[1], Qt::Key_PageDown);
    EXPECT_EQ(w->Label1[11]->text(), u"4"_s);
    EXPECT_EQ(w->TextBox1[10]->text(), u"Boş"_s);
    retype(w->TextBox1[10], u"Tediye"_s);
    QTest::keyClick(w->TextBox1[10], Qt::Key_PageUp);
    EXPECT_EQ(w->TextBox1[10]->text(), u"Tahsilat"_s);
    EXPECT_EQ(w->TextBox1[1]->text(), u"999"_s);
    EXPECT_EQ(w->ComboBox1[0]->currentText(), u"A"_s);
    EXPECT_TRUE(w->CheckBox1->isChecked());
    // Nothing reached the file yet.
    EXPECT_EQ(DecodeQuickVoucherType(fileBytes().mid(2 * 184, 184)).Name, u"Boş"_s);

    QTest::keyClick(w->TextBox1[1], Qt::Key_F5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    const QByteArray bytes = fileBytes();
    ASSERT_EQ(bytes.size(), 1840);
    const QuickVoucherType third = DecodeQuickVoucherType(bytes.mid(2 * 184, 184));
    EXPECT_EQ(third.Name, u"Tahsilat"_s);
    EXPECT_EQ(third.AccountCode[0], u"100-01"_s);
    EXPECT_EQ(third.AccountCode[1], u"999"_s);
    EXPECT_EQ(third.Side[0], 1);
    EXPECT_TRUE(third.UseCounterAccount);
    EXPECT_EQ(DecodeQuickVoucherType(bytes.mid(3 * 184, 184)).Name, u"Tediye"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HizfiayrTest, PageKeysStopAtTheFirstAndTheLastType)
{
    open();
    QTest::keyClick(w->TextBox1[10], Qt::Key_PageUp);
    EXPECT_EQ(w->Label1[11]->text(), u"1"_s);
    w->SpinButton1->setValue(10);
    QTest::keyClick(w->TextBox1[10], Qt::Key_PageDown);
    EXPECT_EQ(w->Label1[11]->text(), u"10"_s);
}

TEST_F(HizfiayrTest, VazgecDropsTheEditsAndEscClosesToo)
{
    open();
    const QByteArray before = fileBytes();
    retype(w->TextBox1[10], u"Tahsilat"_s);
    QTest::keyClick(w->TextBox1[10], Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w && w->isVisible());
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(HizfiayrTest, AFileThatCannotBeWrittenIsReportedAndTheWindowStays)
{
    open();
    const QByteArray before = fileBytes();
    retype(w->TextBox1[10], u"Tahsilat"_s);
    // A folder in place of the file cannot be replaced.
    ASSERT_TRUE(QFile::remove(QuickVoucherTypesPath()));
    ASSERT_TRUE(QDir().mkpath(QuickVoucherTypesPath() + u"/x"_s));
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith(u"Hızlı Fiş Ayarları Kaydedilemedi."_s));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(HizfiayrTest, RegressionTypesThatCannotBeReadOpenNoWindowAndAreNotWrittenOver)
{
    // Stored: a named first type, which the blank types a refused read
    // once showed would have replaced at Tamam.
    open();
    retype(w->TextBox1[10], u"Tahsilat"_s);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    ASSERT_FALSE(w && w->isVisible());
    ExpectNoWindowOverUnreadableFile(dialogs, tempDir() + u".."_s, QuickVoucherTypesPath(),
                                     u"Hızlı Fiş Ayarları"_s, [] {
                                         auto *window = new hizfiayr;
                                         window->show();
                                         return window;
                                     },
                                     [](QWidget *window) {
                                         QTest::mouseClick(static_cast<hizfiayr *>(window)->CommandButton1,
                                                           Qt::LeftButton);
                                     });

    // The quick voucher window posts with no types it could not read and
    // names the file with the system's reason the same way.
    for (Unreadable form : kUnreadableForms) {
        SCOPED_TRACE(UnreadableName(form));
        dialogs.clear();
        UnreadableFile file(form, QuickVoucherTypesPath(), tempDir() + u".."_s);
        ASSERT_TRUE(file.ok());
        QPointer<hifis> poster = new hifis;
        poster->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.texts().value(0), u"Hızlı Fiş Ayarları Okunamadı.\n"_s + file.systemError());
        EXPECT_FALSE(poster && poster->isVisible());
        delete poster.data();
    }
}

// hfis.dat could be read when the window opened but not when "Tamam"
// writes it: the bytes a longer file holds after the ten types cannot be
// kept, so nothing is written, the window says why and stays.
TEST_F(HizfiayrTest, RegressionAFileThatCannotBeReadAtTamamIsNotWrittenOver)
{
    open();
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    ASSERT_FALSE(w && w->isVisible());
    const QByteArray stored = fileBytes() + "EK KAYIT";
    writeBytes(QuickVoucherTypesPath(), stored);
    for (Unreadable form : kUnreadableForms) {
        SCOPED_TRACE(UnreadableName(form));
        dialogs.clear();
        open();
        retype(w->TextBox1[10], u"Tahsilat"_s);
        std::optional<UnreadableFile> file;
        file.emplace(form, QuickVoucherTypesPath(), tempDir() + u".."_s);
        ASSERT_TRUE(file->ok());
        const QFileInfo before(QuickVoucherTypesPath());
        QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{u"Hızlı Fiş Ayarları Kaydedilemedi.\n"_s + file->systemError()});
        EXPECT_TRUE(w && w->isVisible());
        const QFileInfo after(QuickVoucherTypesPath());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.permissions(), before.permissions());
        file.reset();
        EXPECT_EQ(fileBytes(), stored);
        delete w.data();
    }
}

TEST_F(HizfiayrTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    retype(w->TextBox1[10], u"Tahsilat"_s);
    retype(w->TextBox1[0], u"100-01"_s);
    const QString file = QDir::currentPath() + u"/screenshot-hizfiayr.png"_s;
    ASSERT_TRUE(w->grab().save(file));
}

} // namespace
