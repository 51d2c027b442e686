// The text import window driven through its named controls: choosing the
// file, Göster and Hesapla, the field notes, the layout buttons, Başla in
// both layouts, a faulty file, Esc, and a picture after Hesapla.
#include "maintenance/importwin.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "platform/Codepage1254.h"
#include "shell/ShellFixture.h"
#include "support/OtherComputer.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ImportWindowTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The file's dates fall in 2024, and this test sets the global fiscal year to match before
        // any account or voucher is written.
        gFiscalYear = 2024;
        for (const char16_t *kod : {u"100", u"100-01", u"600"}) {
            ASSERT_TRUE(TryAddNew(gHesplanRs));
            WriteField(gHesplanRs, u"kod"_s, QString::fromUtf16(kod));
            ASSERT_TRUE(TryUpdate(gHesplanRs));
        }
        path = tempDir() + u"aktar.txt"_s;
        QByteArray bytes;
        // The text holds Turkish letters and is written in codepage 1254. The assertion stops the
        // test if the encoder reports failure.
        ASSERT_TRUE(cp1254::encode(u"Fiş\tTarih\tKod\tİsim\tAçıklama\tBorç\tAlacak\r\n"
                                   "120\t15.03.2024\t100-01\tKasa\tpeşin satış\t1,500.00\t0\r\n"
                                   "120\t15.03.2024\t600\tSatışlar\tpeşin satış\t0\t1,500.00\r\n"
                                   "121\t16.03.2024\t100-01-009\tŞube Kasası\taçılış\t20\t\r\n"
                                   "121\t16.03.2024\t600\tSatışlar\taçılış\t\t20\r\n"_s,
                                   &bytes));
        writeBytes(path, bytes);
    }
    void TearDown() override
    {
        // `w` is a QPointer, so it is null once the window has deleted itself, as in the Esc test.
        // Deleting that null pointer does nothing.
        delete w.data();
        CompanyTest::TearDown();
    }
    void open()
    {
        w = new import_;
        w->show();
        // The window is made active so the Esc key press reaches it. The assertion fails the test
        // if it never becomes active.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static QStringList items(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Returns the row count of a table. EXPECT is used instead of ASSERT because this helper
    // returns a value.
    int count(const QString &table)
    {
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT count(*) AS c FROM "_s + table));
        return ReadField(r, u"c"_s).toLong();
    }
    QString path;
    QPointer<import_> w;
};

TEST_F(ImportWindowTest, ShowSplitNoteAndImportFromTheSecondLine)
{
    open();
    EXPECT_EQ(w->windowTitle(), u"Importing"_s);
    // The order of the target fields matters: the click further down picks item 4, "Fiş no".
    EXPECT_EQ(items(w->List2), (QStringList{u"Kod"_s, u"Tarih"_s, u"isim"_s, u"Açıklama"_s, u"Fiş no"_s,
                                            u"Borc"_s, u"Alacak"_s, u"Tutar"_s, u"B/A"_s}));
    // The field frame stays disabled until Hesapla has split a line into fields.
    EXPECT_FALSE(w->Frame1->isEnabled());
    // Queues the path as the answer to the next file dialog, which Command1 opens.
    dialogs.answerFile({path});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->Text1->text(), path);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].title, u"Kaynak Dosya"_s);

    QTest::mouseClick(w->Command2, Qt::LeftButton);
    // The Göster preview is checked only by its count of newline-separated pieces.
    EXPECT_EQ(w->Text2->toPlainText().split(u'\n').size(), 4);
    w->Text3->selectAll();
    // selectAll makes the typed "2" replace the start-line value, so the heading line is skipped.
    QTest::keyClicks(w->Text3, u"2"_s);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(w->Text4->text(), u"120\t15.03.2024\t100-01\tKasa\tpeşin satış\t1,500.00\t0"_s);
    EXPECT_EQ(items(w->List1), (QStringList{u"120"_s, u"15.03.2024"_s, u"100-01"_s, u"Kasa"_s,
                                            u"peşin satış"_s, u"1,500.00"_s, u"0"_s}));
    EXPECT_TRUE(w->Frame1->isEnabled());
    // Choosing source field 0 ("120") enables List2. Choosing target item 4 ("Fiş no") then
    // records the pair in List3 as "120>Fiş no".
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                      w->List1->visualItemRect(w->List1->item(0)).center());
    EXPECT_TRUE(w->List2->isEnabled());
    QTest::mouseClick(w->List2->viewport(), Qt::LeftButton, {},
                      w->List2->visualItemRect(w->List2->item(4)).center());
    EXPECT_EQ(items(w->List3), QStringList{u"120>Fiş no"_s});

    QTest::mouseClick(w->Command5, Qt::LeftButton);
    // Four data lines give two new vouchers (120 and 121) and one new account (100-01-009).
    EXPECT_EQ(dialogs.texts(), QStringList{u"Aktarılma Bitti\nAktarılan Satır: 4\nYeni Fiş: 2\nYeni Hesap: 1"_s});
    EXPECT_EQ(dialogs.shown().last().icon, 0);
    EXPECT_EQ(count(u"fistra"_s), 4);
    EXPECT_EQ(count(u"fisgen"_s), 2);
    EXPECT_EQ(count(u"hesplan"_s), 4);
    EXPECT_TRUE(w->isVisible()); // the import does not close the window
}

// Text3 is left as the window opens it. The expected message names Satır 1, so the run starts at
// the heading line, whose "Fiş" fails as a voucher number.
TEST_F(ImportWindowTest, StartingFromTheHeadingLineImportsNothingAndNamesTheLine)
{
    open();
    w->Text1->setText(path);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(
        u"Hatalı Satırlar Var; Hiçbir Kayıt Aktarılmadı.\nSatır 1: fiş numarası hatalı"_s))
        << dialogs.texts()[0].toStdString();
    EXPECT_EQ(count(u"fistra"_s), 0);
    // The failed check leaves the three seeded accounts and adds none for 100-01-009.
    EXPECT_EQ(count(u"hesplan"_s), 3);
}

TEST_F(ImportWindowTest, FixedLayoutSaysItImportsNothing)
{
    open();
    w->Text1->setText(path);
    w->Text3->setText(u"2"_s);
    // Option1[0] chooses the fixed layout. It disables Hesapla and enables Ekle and Text5 in its
    // place.
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    EXPECT_FALSE(w->Command3->isEnabled());
    EXPECT_TRUE(w->Command4->isEnabled());
    EXPECT_TRUE(w->Text5->isEnabled());
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    // "Ekle" enables the frame only when the list holds fields.
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    EXPECT_FALSE(w->Frame1->isEnabled());
    // The test switches to the delimited layout for Hesapla, then back to fixed, so that Başla is
    // reached in the fixed layout with fields present.
    QTest::mouseClick(w->Option1[1], Qt::LeftButton);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Sabit Ayarlı Text Aktarılamaz.\nHiçbir Kayıt Aktarılmadı."_s});
    EXPECT_EQ(count(u"fistra"_s), 0);
}

TEST_F(ImportWindowTest, EscAndVazgecClose)
{
    open();
    QTest::keyClick(w->Text1, Qt::Key_Escape);
    // Processes any pending deleteLater. The check then holds whether the window was deleted or
    // only hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    open();
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    // Neither way of closing shows a message box.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ImportWindowTest, PictureAfterHesapla)
{
    open();
    w->Text1->setText(path);
    w->Text3->setText(u"3"_s);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The picture is saved in the current directory. The assertion fails if grab() cannot be
    // written there.
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-import.png"_s));
    EXPECT_EQ(w->List1->count(), 7);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A journal number another computer gives voucher 120 after the file was
// checked: Başla says that the vouchers changed and imports nothing.
TEST_F(ImportWindowTest, AVoucherChangedAfterTheCheckIsToldAndNothingIsImported)
{
    // Voucher 120 exists with journal number 0, so it passes the check Hesapla and Başla perform
    // first.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fisgen (fisno, fistip, tarih, yevno) "
                                         "VALUES (120, 3, '2024-03-15', 0)"_s));
    open();
    w->Text1->setText(path);
    w->Text3->setText(u"2"_s);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    ASSERT_TRUE(w->Command5->isEnabled());
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    // The other connection's update, which gives voucher 120 journal number 3, is arranged to
    // commit while Başla runs. That is after the file has been checked.
    other.commitAfterStatement(
        2, [](db::Database &d) { return d.execute(u"UPDATE fisgen SET yevno = 3 WHERE fisno = 120"_s); },
        true);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    // The other computer is stopped only after Başla returns, so its commit falls inside that run.
    other.stop();
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"Fişler Dosya Denetlendikten Sonra Başka Bir Bilgisayarda Değiştirildi; "
                          "Hiçbir Kayıt Aktarılmadı.\nSatır 2: 120 numaralı fişin yevmiye numarası var\n"
                          "Satır 3: 120 numaralı fişin yevmiye numarası var"_s});
    EXPECT_EQ(count(u"fistra"_s), 0);
    // The single fisgen row is the one inserted above; the refused run added none.
    EXPECT_EQ(count(u"fisgen"_s), 1);
    EXPECT_EQ(count(u"hesplan"_s), 3);
}

// Voucher 120 is stored with a credit line whose amount another program
// left as no amount (9e999): the import wrote its header with 0 for that
// side and said it was done. Başla names the voucher and imports nothing.
TEST_F(ImportWindowTest, RegressionAVoucherWithALineThatIsNoAmountIsNamedAndNothingIsImported)
{
    // Voucher 120's header holds 10000 on each side before its lines are added.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, borc, alacak) "
                                         "VALUES (120, 3, '2024-03-15', 0, 10000, 10000)"_s));
    // SQLite reads the literal 9e999 as a REAL infinity. This gives the credit line a stored
    // amount that no number represents.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) "
                                         "VALUES ('100', 120, 0, 10000, 1, 'A1'), ('600', 120, 1, 9e999, 2, 'A2')"_s));
    open();
    w->Text1->setText(path);
    w->Text3->setText(u"2"_s);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"120 Numaralı Fişte Tutarı Okunamayan Satır Var.\nSatırın Tutarını Fişte Yeniden "
                          "Giriniz.\nHiçbir Kayıt Aktarılmadı."_s});
    // Only the two seeded lines remain; none of the file's four lines were added.
    EXPECT_EQ(count(u"fistra"_s), 2);
    EXPECT_EQ(count(u"fisgen"_s), 1);
    EXPECT_EQ(count(u"hesplan"_s), 3);
    RecordsetHandle r;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT borc, alacak FROM fisgen"_s));
    // The header is read back after the refusal. The run must not have overwritten either side
    // with 0, as the test's note describes.
    EXPECT_EQ(ReadField(r, u"borc"_s).toText() + u' ' + ReadField(r, u"alacak"_s).toText(), u"1 1"_s);
}

} // namespace
