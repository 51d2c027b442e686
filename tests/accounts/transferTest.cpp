// The chart transfer window driven through its named controls: the list
// of each mode, the marking keys and clicks, exports in the list's order,
// imports with their counts, the company panel of "firmadan", and every
// way a transfer ends (cancelled, failed, done) as the user is told.
#include "accounts/transfer.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The warning every transfer raises before it touches anything, offered with OK and Cancel; the
// tests expect it as the first dialog text, ahead of the result message.
const QString kQuestion =
    u"Bu Programı Çalıştırırken Şirket İçinde Sizden Başka Kişinin Olmamasına Dikkat Ediniz !"_s;

// Builds a transfer record from a code and a name. The slot after the blank takes the code's first
// two characters, the same grouping that addAccount derives in SQL with substr, and the other
// slots hold fixed letters. For "320" that slot is "32".
AccountTransferRecord account(const QString &kod, const QString &isim)
{
    return {kod, u"A"_s, isim, QString(), kod.left(2), u"A"_s, u"S"_s};
}

// Each test opens the window in one mode by passing its word through gParameter. TearDown deletes
// through the QPointer, so a window that has already deleted itself is a null pointer, and
// deleting it does nothing.
class TransferTest : public CompanyTest {
protected:
    void TearDown() override
    {
        delete w.data();
        CompanyTest::TearDown();
    }
    // The group column is computed by SQLite from the code, so callers give only a code and a
    // name. Because this is a helper, a failed ASSERT_TRUE here returns only from the helper, not
    // from the test that called it.
    static void addAccount(const QString &kod, const QString &isim)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO hesplan (kod, isim, grup, tur, tip, calisma) "
                                  "VALUES (?1, ?2, substr(?1, 1, 2), 'A', 'A', 'S')"_s,
                                  {kod, isim}));
    }
    // kod=isim of every account in code order.
    static QStringList chart()
    {
        // Reads the chart straight from the database, independent of the window.
        QStringList out;
        RecordsetHandle rs;
        // An unreadable table yields one "<unreadable>" entry instead of an empty list, so a test
        // that expects an empty chart still fails.
        if (!TryOpenRecordset(gDatabase, rs, u"SELECT kod, isim FROM hesplan ORDER BY kod"_s))
            return {u"<unreadable>"_s};
        // The loop starts only on a non-empty result, and stops when TryMoveNext returns false.
        for (bool on = !IsEof(rs); on; on = TryMoveNext(rs))
            out.append(ReadField(rs, u"kod"_s).toText() + u'=' + ReadField(rs, u"isim"_s).toText());
        return out;
    }
    // The pool file that the "havuza" export writes and the "havuzdan" import reads. The tests
    // expect the window to open it under this exact name in the program folder.
    QString poolPath() const { return programDir() + u"Hesplan.tmp"_s; }
    void writePool(const QList<AccountTransferRecord> &records)
    {
        // The records are written with the same writer whose file the reader in fileCodes parses.
        ASSERT_TRUE(writeAccountTransferFile(poolPath(), records));
    }
    // Trimmed codes of a transfer file, in file order.
    static QStringList fileCodes(const QString &path)
    {
        // EXPECT_TRUE is used because this helper returns a value, and gtest's ASSERT macros may
        // only be used in functions that return void.
        QList<AccountTransferRecord> records;
        EXPECT_TRUE(readAccountTransferFile(path, &records));
        QStringList codes;
        for (const AccountTransferRecord &r : records)
            codes.append(r.kod.trimmed());
        return codes;
    }
    void open(const QString &word)
    {
        // The mode is set before construction because the window reads gParameter while opening;
        // the tests then expect it to be empty again.
        gParameter = word;
        w = new transfer;
        w->show();
        // The window must be active before the tests send key clicks, so that those clicks reach
        // the focused widget.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }
    // The statuses of the list's rows, joined by "|".
    QString statuses() const
    {
        // An empty status gives an empty part between bars. Four rows with only row 1 registered
        // read "|Kayıtlı||".
        QStringList s;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            s.append(w->dclist1->CaptionByName(r, u"durum"_s).toText());
        return s.join(u'|');
    }
    QString cell(int16_t row, const char *key) const
    {
        return w->dclist1->CaptionByName(row, QString::fromLatin1(key)).toText();
    }
    bool closed()
    {
        // Runs pending deleteLater requests first, so a window that deleted itself on closing
        // shows up as a null QPointer. Both a null pointer and a hidden window count as closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull() || !w->isVisible();
    }
    void clickRow(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // The click lands 30 pixels in and 3 pixels into the row, counting the heading as one
        // 16-pixel band above row 0. For row 2 this gives y = 16·3 + 3 = 51.
        QTest::mouseClick(w->dclist1->viewport(), button, {}, QPoint(30, 16 * (row + 1) + 3));
    }

    QPointer<transfer> w;
};

TEST_F(TransferTest, TheUniformChartIsListedAsItsFileHoldsItAndTheChartsAccountsAreRegistered)
{
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"102"_s, u"BANKALAR"_s);
    // The uniform chart file is read as records of 92 bytes each, so its size gives the number of
    // rows the list must show.
    const qint64 records = QFileInfo(programDir() + u"tdhp.txt"_s).size() / 92;
    ASSERT_GT(records, 250);
    open(u"tdhp"_s);
    EXPECT_EQ(w->windowTitle(), u"TDHP'dan => Transfer"_s);
    EXPECT_EQ(gParameter, QString());
    ASSERT_EQ(w->dclist1->ListCount(), records);
    EXPECT_FALSE(w->Picture1->isVisible());
    int registered = 0;
    // Only the two codes already in the chart may read "Kayıtlı", and every other row must have an
    // empty status.
    for (int16_t r = 0; r < w->dclist1->ListCount(); ++r) {
        const QString code = cell(r, "kod").trimmed();
        const bool expected = code == u"100"_s || code == u"102"_s;
        EXPECT_EQ(cell(r, "durum"), expected ? u"Kayıtlı"_s : QString()) << code.toStdString();
        registered += expected;
    }
    EXPECT_EQ(registered, 2);
    // The cells are the file's, blanks included.
    EXPECT_EQ(cell(0, "kod").size(), 15);
    EXPECT_EQ(cell(0, "isim").size(), 35);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(TransferTest, KeysButtonsAndClicksMarkEveryRowButARegisteredOne)
{
    addAccount(u"101"_s, u"ALINAN ÇEKLER"_s);
    writePool({account(u"100"_s, u"KASA"_s), account(u"101"_s, u"ALINAN ÇEKLER"_s),
               account(u"102"_s, u"BANKALAR"_s), account(u"103"_s, u"VERİLEN ÇEKLER"_s)});
    open(u"havuzdan"_s);
    ASSERT_EQ(statuses(), u"|Kayıtlı||"_s);
    dclist *list = w->dclist1;
    list->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(list->CurSat(), 0);
    // The steps run in order on one list, so each expectation starts from the marks the step
    // before it left. Row 1 is registered and never becomes "<Seçili>" by any key, button or
    // click.
    const QString S = u"<Seçili>"_s;
    struct Step {
        const char *what;
        std::function<void()> act;
        QString expected;
    } steps[] = {
        {"Space on row 0", [&] { QTest::keyClick(list, Qt::Key_Space); }, S + u"|Kayıtlı||"_s},
        {"Space again", [&] { QTest::keyClick(list, Qt::Key_Space); }, u"|Kayıtlı||"_s},
        {"Enter", [&] { QTest::keyClick(list, Qt::Key_Return); }, S + u"|Kayıtlı||"_s},
        {"Space on the registered row",
         [&] {
             // Down and then Space leave the marks exactly as they were.
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Space);
         },
         S + u"|Kayıtlı||"_s},
        {"T inverts", [&] { QTest::keyClick(list, Qt::Key_T); }, u"|Kayıtlı|"_s + S + u'|' + S},
        {"- clears", [&] { QTest::keyClick(list, Qt::Key_Minus); }, u"|Kayıtlı||"_s},
        {"+ typed with Shift",
         [&] { QTest::keyClick(list, Qt::Key_Plus, Qt::ShiftModifier); },
         S + u"|Kayıtlı|"_s + S + u'|' + S},
        {"keypad - clears", [&] { QTest::keyClick(list, Qt::Key_Minus, Qt::KeypadModifier); },
         u"|Kayıtlı||"_s},
        {"keypad + marks all", [&] { QTest::keyClick(list, Qt::Key_Plus, Qt::KeypadModifier); },
         S + u"|Kayıtlı|"_s + S + u'|' + S},
        {"uncheck button", [&] { QTest::mouseClick(w->Command1[1], Qt::LeftButton); },
         u"|Kayıtlı||"_s},
        {"the key 4 marks all", [&] { QTest::keyClick(list, Qt::Key_4); },
         S + u"|Kayıtlı|"_s + S + u'|' + S},
        {"a click on row 2", [&] { clickRow(2); }, S + u"|Kayıtlı||"_s + S},
        {"a right click changes nothing", [&] { clickRow(3, Qt::RightButton); },
         S + u"|Kayıtlı||"_s + S},
        {"a click on the registered row", [&] { clickRow(1); }, S + u"|Kayıtlı||"_s + S},
        {"invert button", [&] { QTest::mouseClick(w->Command1[2], Qt::LeftButton); },
         u"|Kayıtlı|"_s + S + u'|'},
        {"check button", [&] { QTest::mouseClick(w->Command1[0], Qt::LeftButton); },
         S + u"|Kayıtlı|"_s + S + u'|' + S},
    };
    // The failing step is named through its label, because all the steps share one loop.
    for (const Step &s : steps) {
        s.act();
        EXPECT_EQ(statuses(), s.expected) << s.what;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // Esc in the list closes the window.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(closed());
}

TEST_F(TransferTest, AnExportSortedByNameWritesThePoolInNameOrderAndTheImportCountsWhatItAdds)
{
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"102"_s, u"BANKALAR"_s);
    addAccount(u"600"_s, u"YURT İÇİ SATIŞLAR"_s);
    writePool({account(u"999"_s, u"ESKİ"_s)});
    open(u"havuza"_s);
    EXPECT_EQ(w->windowTitle(), u"Transfer => Havuza"_s);
    ASSERT_EQ(statuses(), u"||"_s);
    EXPECT_EQ(cell(0, "kod"), u"100"_s);
    // A click on the name heading sorts by name.
    const QRect heading = w->dclist1->columnBoxRect(2);
    QTest::mouseClick(w->dclist1->viewport(), Qt::LeftButton, {}, QPoint(heading.center().x(), 5));
    QStringList listed;
    for (int16_t r = 0; r < 3; ++r)
        listed.append(cell(r, "kod"));
    // The sort must really have changed the order; otherwise, matching the file against the list
    // would prove nothing.
    ASSERT_NE(listed, (QStringList{u"100"_s, u"102"_s, u"600"_s}));
    // Marks every row and then starts the transfer with F12.
    QTest::mouseClick(w->Command1[0], Qt::LeftButton);
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    // The pool held only 999 before the export. Afterwards it holds just the three listed codes,
    // in the list's order.
    EXPECT_EQ(fileCodes(poolPath()), listed);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{kQuestion, u"Transfer Tamamlandi.\n"_s + poolPath()
                                          + u" Dosyasına Yazılan Hesap: 3"_s}));
    EXPECT_EQ(dialogs.shown().value(1).title, u"Tarvena Zidurara"_s);
    EXPECT_TRUE(closed());

    // Back from the pool into a chart that lost two of them.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM hesplan WHERE kod <> '100'"_s));
    dialogs.clear();
    open(u"havuzdan"_s);
    EXPECT_EQ(statuses().split(u'|').count(u"Kayıtlı"_s), 1);
    QTest::mouseClick(w->Command1[0], Qt::LeftButton);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), (QStringList{kQuestion, u"Transfer Tamamlandi.\nAktarılan Hesap: 2"_s}));
    EXPECT_EQ(chart(), (QStringList{u"100=KASA"_s, u"102=BANKALAR"_s, u"600=YURT İÇİ SATIŞLAR"_s}));
    EXPECT_TRUE(closed());
}

TEST_F(TransferTest, CancellingTheQuestionKeepsTheWindowAndItsMarks)
{
    writePool({account(u"100"_s, u"KASA"_s), account(u"102"_s, u"BANKALAR"_s)});
    open(u"havuzdan"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Space);
    // Cancel on the warning must write nothing, keep the window open and keep row 0's mark.
    dialogs.answer(vbCancel);
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, kQuestion);
    EXPECT_EQ(dialogs.shown()[0].buttons, vbOKCancel);
    EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
    EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena Zidurara"_s);
    EXPECT_FALSE(closed());
    EXPECT_EQ(statuses(), u"<Seçili>|"_s);
    EXPECT_TRUE(chart().isEmpty());
}

TEST_F(TransferTest, ACancelledOpenDialogClosesTheWindowAndAddsNothing)
{
    // In "disketten" mode the open dialog comes up while the window opens. Cancelling it closes
    // the window with no message and no import.
    dialogs.cancelFile();
    gParameter = u"disketten"_s;
    w = new transfer;
    w->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed());
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    const FileDialogRequest &asked = dialogs.fileDialogs()[0];
    EXPECT_EQ(asked.kind, FileDialogRequest::Open);
    EXPECT_EQ(asked.title, u"Disketten HesapPlanı Transferi"_s);
    EXPECT_EQ(asked.fileName, u"Hesplan.tmp"_s);
    EXPECT_TRUE(asked.mustExist);
    EXPECT_EQ(asked.filters, (QList<FileFilter>{{u"Geçici Dosyalar "_s, u"*.tmp"_s}}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(chart().isEmpty());
}

TEST_F(TransferTest, AChosenTransferFileIsImportedAndAMissingPoolIsNeitherReportedNorCreated)
{
    const QString file = homeDir() + u"aktar.tmp"_s;
    ASSERT_TRUE(writeAccountTransferFile(file, {account(u"32001"_s, u"SATICI A"_s)}));
    dialogs.answerFile({file});
    open(u"disketten"_s);
    EXPECT_EQ(cell(0, "kod").trimmed(), u"32001"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Space);
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    // The imported code "32001" is stored in the chart in its formatted form, "320-01".
    EXPECT_EQ(chart(), QStringList{u"320-01=SATICI A"_s});
    EXPECT_TRUE(closed());

    dialogs.clear();
    // With no pool file, "havuzdan" lists nothing and says nothing. The file must not appear,
    // either while the window is open or after Esc.
    open(u"havuzdan"_s);
    EXPECT_EQ(w->dclist1->ListCount(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(poolPath()));
    QTest::keyClick(w->dclist1, Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_FALSE(QFileInfo::exists(poolPath()));
}

TEST_F(TransferTest, ASaveThatIsCancelledOrFailsIsReportedAndTheWindowStays)
{
    addAccount(u"100"_s, u"KASA"_s);
    addAccount(u"102"_s, u"BANKALAR"_s);
    open(u"diskete"_s);
    QTest::mouseClick(w->Command1[0], Qt::LeftButton);

    // A cancelled save dialog is answered with a message, and the window stays open.
    dialogs.cancelFile();
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    const FileDialogRequest &asked = dialogs.fileDialogs()[0];
    EXPECT_EQ(asked.kind, FileDialogRequest::Save);
    EXPECT_EQ(asked.title, u"Diskete HesapPlanı Transferi"_s);
    EXPECT_EQ(asked.fileName, u"hesplan.tmp"_s);
    EXPECT_EQ(asked.initialDir, QDir::homePath());
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_EQ(dialogs.texts(), (QStringList{kQuestion, u"Transfer İptal Edildi.\nHiçbir Dosya Yazılmadı."_s}));
    EXPECT_FALSE(closed());

    // A folder that is not there.
    dialogs.clear();
    // A path in a folder that does not exist fails the write. The message names the path, warns,
    // and leaves both marks in place.
    const QString bad = homeDir() + u"yok/hesplan.tmp"_s;
    dialogs.answerFile({bad});
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[1].startsWith(bad + u" Dosyasına Yazılamıyor ?\n"_s))
        << dialogs.texts()[1].toStdString();
    EXPECT_TRUE(dialogs.texts()[1].endsWith(u"\nTransfer Tamamlanamadı."_s));
    EXPECT_EQ(dialogs.shown()[1].icon, vbExclamation);
    EXPECT_FALSE(closed());
    EXPECT_EQ(statuses(), u"<Seçili>|<Seçili>"_s);

    dialogs.clear();
    // A name holding "%1" is named as it is.
    const QString good = homeDir() + u"hesplan %1.tmp"_s;
    dialogs.answerFile({good});
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    EXPECT_EQ(fileCodes(good), (QStringList{u"100"_s, u"102"_s}));
    EXPECT_EQ(dialogs.texts().value(1),
              u"Transfer Tamamlandi.\n"_s + good + u" Dosyasına Yazılan Hesap: 2"_s);
    EXPECT_TRUE(closed());
}

TEST_F(TransferTest, AnImportThatFailsAddsNothingAndSaysSo)
{
    addAccount(u"100"_s, u"KASA"_s);
    writePool({account(u"101"_s, u"ALINAN ÇEKLER"_s), account(u"102"_s, u"BANKALAR"_s),
               account(u"103"_s, u"VERİLEN ÇEKLER"_s)});
    open(u"havuzdan"_s);
    QTest::mouseClick(w->Command1[0], Qt::LeftButton);
    // A snapshot taken before the import is compared with one taken after it, to prove that a
    // failed import leaves the database as it was.
    const QString before = DatabaseSnapshot(*gDatabase);
    {
        // The fault object lives only for the click, so the reads the test makes afterwards are
        // not affected.
        FailNthWrite fault(2);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
    }
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[1].startsWith(u"Transfer Tamamlanamadı.\n"_s));
    EXPECT_TRUE(dialogs.texts()[1].endsWith(u"\nHesap Planına Hiçbir Hesap Eklenmedi."_s));
    EXPECT_FALSE(dialogs.texts().join(u'|').contains(u"Transfer Tamamlandi."_s));
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_FALSE(closed());
    // After the failure the window stays open, with all three rows still marked.
    EXPECT_EQ(statuses(), u"<Seçili>|<Seçili>|<Seçili>"_s);
}

class FirmadanTest : public TransferTest {
protected:
    // Builds the other company, DIGER, with three accounts, and the folder BOS with no database.
    // It then reopens TEST with only 100. The database is closed before each change of
    // gCompanyCode, because OpenCompanyDatabase opens the company named there.
    void SetUp() override
    {
        TransferTest::SetUp();
        // Another company with three accounts, and a folder without one.
        ASSERT_TRUE(CloseCompanyDatabase());
        gCompanyCode = u"DIGER"_s;
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        addAccount(u"100"_s, u"MERKEZ KASA"_s);
        addAccount(u"153"_s, u"TİCARİ MALLAR"_s);
        addAccount(u"600"_s, u"YURT İÇİ SATIŞLAR"_s);
        ASSERT_TRUE(CloseCompanyDatabase());
        ASSERT_TRUE(QDir().mkpath(dataDir() + u"BOS"_s));
        gCompanyCode = u"TEST"_s;
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        addAccount(u"100"_s, u"KASA"_s);
        // The other company's database file. Its bytes are compared before and after, to show that
        // it is only read.
        other = dataDir() + u"DIGER/lomb.dat"_s;
    }
    // Moves the folder list with the arrow keys to the row of text.
    void chooseFolder(const QString &name)
    {
        // Starts at the top and moves down until the row's text matches or the last row is
        // reached. The assert after the loop fails when the name is missing, instead of the loop
        // running forever.
        QListWidget *dir = w->Dir1;
        dir->setFocus();
        QTest::keyClick(dir, Qt::Key_Home);
        while (dir->currentItem()->text().trimmed() != name && dir->currentRow() < dir->count() - 1)
            QTest::keyClick(dir, Qt::Key_Down);
        ASSERT_EQ(dir->currentItem()->text().trimmed(), name);
    }
    QString other;
};

TEST_F(FirmadanTest, OnlyAnotherCompanysFolderCanBeChosenAndItsChartIsReadUnchanged)
{
    const QByteArray otherBefore = readBytes(other);
    open(u"firmadan"_s);
    EXPECT_EQ(w->windowTitle(), u"Firmadan => Transfer"_s);
    EXPECT_TRUE(w->Picture1->isVisible());
    EXPECT_FALSE(w->dclist1->isVisible());
    EXPECT_FALSE(w->Command2->isVisible());
    // The folder list holds four entries: the data folder itself, the open company TEST, BOS and
    // DIGER. Only the last two enable the load button.
    ASSERT_EQ(w->Dir1->count(), 4);
    const struct {
        QString folder;
        bool enabled;
    } cases[] = {
        {dataDir().chopped(1), false},
        {u"TEST"_s, false},
        {u"BOS"_s, true},
        {u"DIGER"_s, true},
    };
    for (const auto &c : cases) {
        chooseFolder(c.folder);
        EXPECT_EQ(w->Command3->isEnabled(), c.enabled) << c.folder.toStdString();
    }
    // Loading swaps the company panel for the list. Of DIGER's three accounts only 100 is
    // registered, so two are imported.
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_FALSE(w->Picture1->isVisible());
    EXPECT_TRUE(w->dclist1->isVisible());
    ASSERT_EQ(w->dclist1->ListCount(), 3);
    EXPECT_EQ(statuses(), u"Kayıtlı||"_s);
    EXPECT_EQ(cell(1, "isim"), u"TİCARİ MALLAR"_s);
    QTest::mouseClick(w->Command1[0], Qt::LeftButton);
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    EXPECT_EQ(dialogs.texts().value(1), u"Transfer Tamamlandi.\nAktarılan Hesap: 2"_s);
    EXPECT_EQ(chart(), (QStringList{u"100=KASA"_s, u"153=TİCARİ MALLAR"_s, u"600=YURT İÇİ SATIŞLAR"_s}));
    EXPECT_TRUE(closed());
    EXPECT_EQ(readBytes(other), otherBefore);
}

TEST_F(FirmadanTest, AFolderWithoutADatabaseIsReportedAndNothingIsCreated)
{
    open(u"firmadan"_s);
    chooseFolder(u"BOS"_s);
    // Return on BOS, the folder with no database, shows one warning and closes the window. No
    // database file is created there, and the chart keeps only 100.
    QTest::keyClick(w->Dir1, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{u"İstenilen Şirketin Database Dosyası Açılamadı"_s});
    EXPECT_EQ(dialogs.shown().value(0).icon, vbExclamation);
    EXPECT_TRUE(closed());
    EXPECT_FALSE(QFileInfo::exists(dataDir() + u"BOS/lomb.dat"_s));
    EXPECT_EQ(chart(), QStringList{u"100=KASA"_s});
}

TEST_F(FirmadanTest, EscInTheCompanyPanelClosesTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open(u"firmadan"_s);
    chooseFolder(u"DIGER"_s);
    // The picture is taken while the company panel is showing, before Esc closes the window
    // without any dialog.
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-transfer-firmadan.png"_s));
    QTest::keyClick(w->Dir1, Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(TransferTest, PictureOfTheWindow)
{
    addAccount(u"100"_s, u"KASA"_s);
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open(u"tdhp"_s);
    w->dclist1->setFocus();
    // Each pass moves down one row and marks it, so the picture shows several rows marked.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(w->dclist1, Qt::Key_Down);
        QTest::keyClick(w->dclist1, Qt::Key_Space);
    }
    QCoreApplication::processEvents();
    const QString file = QDir::currentPath() + u"/screenshot-transfer.png"_s;
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
