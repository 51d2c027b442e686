// The voucher transfer window driven through its named controls: the
// selection panel and its boxes, marking keys and clicks, export to the
// pool (with the question before an earlier pair is replaced) and to a
// chosen file, import from the pool and from a chosen file, what the user
// is told, Esc, and pictures of the window.
#include "maintenance/fistrans.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/DialogPlacement.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/ShellState.h"
#include "support/ModalDriver.h"
#include "support/OtherComputer.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class FistransTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2024;
        gUserName = u"ALI"_s;
        for (const char16_t *kod : {u"100", u"600"}) {
            ASSERT_TRUE(TryAddNew(gHesplanRs));
            WriteField(gHesplanRs, u"kod"_s, QString::fromUtf16(kod));
            ASSERT_TRUE(TryUpdate(gHesplanRs));
        }
        addVoucher(12, QDate(2024, 3, 15), 3, u"mart satışları"_s, 100);
        addVoucher(13, QDate(2024, 4, 2), 1, u"tahsilat"_s, 250);
        addVoucher(14, QDate(2024, 4, 20), 2, u"ödeme"_s, 75);
    }
    void TearDown() override
    {
        delete w.data();
        CompanyTest::TearDown();
    }
    static void addVoucher(int32_t number, const QDate &date, uint8_t type, const QString &ack,
                           int64_t units)
    {
        for (uint8_t ba : {0, 1}) {
            ASSERT_TRUE(TryAddNew(gFistraRs));
            WriteField(gFistraRs, u"kod"_s, ba == 0 ? u"100"_s : u"600"_s);
            WriteField(gFistraRs, u"fisno"_s, FieldValue(number));
            WriteField(gFistraRs, u"ba"_s, FieldValue::byte(ba));
            WriteField(gFistraRs, u"tutar"_s, FieldValue(Currency::fromUnits(units)));
            WriteField(gFistraRs, u"sira"_s, FieldValue::integer(int16_t(ba + 1)));
            WriteField(gFistraRs, u"refer"_s, NewLineReference());
            ASSERT_TRUE(TryUpdate(gFistraRs));
        }
        ASSERT_TRUE(TryAddNew(gFisgenRs));
        WriteField(gFisgenRs, u"fisno"_s, FieldValue(number));
        WriteField(gFisgenRs, u"fistip"_s, FieldValue::byte(type));
        WriteField(gFisgenRs, u"tarih"_s, FieldValue(date));
        WriteField(gFisgenRs, u"ack"_s, ack);
        WriteField(gFisgenRs, u"borc"_s, FieldValue(Currency::fromUnits(units)));
        WriteField(gFisgenRs, u"alacak"_s, FieldValue(Currency::fromUnits(units)));
        ASSERT_TRUE(TryUpdate(gFisgenRs));
    }
    void open(const QString &word)
    {
        gParameter = word;
        w = new fistrans;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }
    bool closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull() || !w->isVisible();
    }
    // The panel filled through its boxes and the list focused, as a user
    // does it.
    void select(const QString &firstDate, const QString &lastDate)
    {
        QTest::keyClick(w->dclist1, Qt::Key_E);
        ASSERT_TRUE(w->Picture1->isVisible());
        for (int i = 0; i < 2; ++i) {
            w->TextBox2[size_t(i)]->setFocus();
            QTest::keyClicks(w->TextBox2[size_t(i)], i == 0 ? firstDate : lastDate);
        }
        w->dclist1->setFocus();
        QCoreApplication::processEvents();
    }
    // Every voucher of the year (12 to 14) exported to the pool through
    // the window: listed, all marked, F12; the window closes.
    void exportTheYearToThePool()
    {
        open(u"havuza"_s);
        select(u"01012024"_s, u"31122024"_s);
        QTest::keyClick(w->dclist1, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(w->dclist1, Qt::Key_F12);
        ASSERT_TRUE(closed());
    }
    QString column(const char *key) const
    {
        QStringList s;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            s << w->dclist1->CaptionByName(r, QString::fromLatin1(key)).toText();
        return s.join(u'|');
    }
    QString pool(int n) const { return programDir() + u"transfi%1.tmp"_s.arg(n); }

    QPointer<fistrans> w;
};

TEST_F(FistransTest, PanelSelectsByRangesAndTwoMarkedRowsGoToThePool)
{
    open(u"havuza"_s);
    EXPECT_EQ(w->windowTitle(), u"Fiş Transfer"_s);
    EXPECT_EQ(gParameter, QString());
    EXPECT_TRUE(w->Command1[3]->isEnabled());
    EXPECT_EQ(w->TextBox1[0]->text(), u"12"_s);
    EXPECT_EQ(w->TextBox1[1]->text(), u"14"_s);
    EXPECT_EQ(w->ComboBox1[1]->currentText(), u"Kapanış"_s);
    // The date boxes put in the dots and take nothing but digits.
    select(u"01a032024"_s, u"3112/2024"_s);
    EXPECT_EQ(w->TextBox2[0]->text(), u"01.03.2024"_s);
    EXPECT_EQ(w->TextBox2[1]->text(), u"31.12.2024"_s);
    EXPECT_FALSE(w->Picture1->isVisible());
    EXPECT_EQ(column("fisno"), u"12|13|14"_s);
    EXPECT_EQ(column("fistip"), u"Mahsup|Tahsil|Tediye"_s);

    // Only Tahsil and Tediye from number 13 on.
    QTest::keyClick(w->dclist1, Qt::Key_E);
    w->ComboBox1[0]->setCurrentIndex(1);
    w->ComboBox1[1]->setCurrentIndex(2);
    w->TextBox1[0]->setFocus();
    w->TextBox1[0]->selectAll();
    QTest::keyClicks(w->TextBox1[0], u"1x3"_s);
    EXPECT_EQ(w->TextBox1[0]->text(), u"13"_s);
    w->dclist1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(column("fisno"), u"13|14"_s);

    // Space marks the current row, a click another; Enter toggles again.
    QTest::keyClick(w->dclist1, Qt::Key_Space);
    QTest::keyClick(w->dclist1, Qt::Key_Down);
    QTest::keyClick(w->dclist1, Qt::Key_Return);
    EXPECT_EQ(column("Durum"), u"<Seçili>|<Seçili>"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Return);
    EXPECT_EQ(column("Durum"), u"<Seçili>|"_s);
    QTest::keyClick(w->dclist1, Qt::Key_T);
    EXPECT_EQ(column("Durum"), u"|<Seçili>"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(column("Durum"), u"<Seçili>|<Seçili>"_s);

    QTest::keyClick(w->dclist1, Qt::Key_F12);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Transfer Tamamlandı"_s});
    EXPECT_TRUE(closed());
    EXPECT_EQ(readBytes(pool(1)).size(), 2 * 77);
    EXPECT_EQ(readBytes(pool(2)).size(), 4 * 67);
}

// The amounts of the list show their kuruş: a voucher of 1.250,50 must
// not read as 1.251.
TEST_F(FistransTest, TheListShowsAmountsWithTheirDecimals)
{
    ASSERT_TRUE(SeekVoucher(12));
    ASSERT_TRUE(TryEdit(gFisgenRs));
    WriteField(gFisgenRs, u"borc"_s, FieldValue(Currency::fromDouble(1250.5)));
    ASSERT_TRUE(TryUpdate(gFisgenRs));
    open(u"havuza"_s);
    select(u"01032024"_s, u"31122024"_s);
    ASSERT_EQ(w->dclist1->ListCount(), 3);
    QStringList shown;
    for (int col : {4, 5}) {
        const DclistBoxPicture &pic = w->dclist1->boxPicture(col);
        for (int r = 0; r < 3 && r < int(pic.rows.size()); ++r)
            shown << pic.rows[size_t(r)].text;
    }
    EXPECT_EQ(shown.join(u'|'), u"1,250.50|250.00|75.00|100.00|250.00|75.00"_s);
}

TEST_F(FistransTest, PastedConditionNeverReachesTheQuery)
{
    open(u"havuza"_s);
    select(u"01012024"_s, u"31122024"_s);
    ASSERT_EQ(column("fisno"), u"12|13|14"_s);
    QTest::keyClick(w->dclist1, Qt::Key_E);
    w->TextBox1[0]->setText(u"1) OR (1=1"_s); // pasted, not typed
    w->TextBox1[1]->setText(QString());
    w->dclist1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{u"Fiş No Başlangıç ve Bitiş Değerlerini Giriniz."_s});
    EXPECT_EQ(column("fisno"), u"12|13|14"_s);
}

TEST_F(FistransTest, ExportOverAPoolWithRecordsAsksFirst)
{
    writeBytes(pool(1), QByteArray(77, 'h'));
    writeBytes(pool(2), QByteArray(67, 'l'));
    open(u"havuza"_s);
    select(u"01012024"_s, u"31122024"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Plus, Qt::KeypadModifier);
    dialogs.answer(vbNo);
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Havuzda Önceki Transferin Fişleri Var.\nÜzerine Yazılsın mı?"_s});
    EXPECT_TRUE(closed());
    EXPECT_EQ(readBytes(pool(1)), QByteArray(77, 'h'));
    EXPECT_EQ(readBytes(pool(2)), QByteArray(67, 'l'));
}

// A header file without its line file in the pool (one deleted by hand) is
// removed before the new line file goes in. An export that failed after
// that said the files were "Yarım Kaldı", though nothing was half done:
// it now says what the pool holds, which is nothing.
TEST_F(FistransTest, RegressionAFailedExportOverALoneHeaderFileSaysThePoolIsEmpty)
{
    writeBytes(pool(1), QByteArray(77, 'h'));
    {
        FailSystemCalls fault;
        fault.fail(FailSystemCalls::Call::Rename, EIO, 2); // the new header file's
        dialogs.answer(vbYes); // over the pool's records
        exportTheYearToThePool();
    }
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts().at(1).startsWith(u"Transfer Yapılamıyor.\n"_s));
    EXPECT_TRUE(dialogs.texts().at(1).endsWith(
        u"\nSatır Dosyası Olmayan Eski Başlık Dosyası Silindi, Yerine Transfer Dosyası "
        u"Yazılamadı; Aktarımı Yeniden Yapın."_s))
        << dialogs.texts().at(1).toStdString();
    EXPECT_FALSE(QFile::exists(pool(1)));
    EXPECT_FALSE(QFile::exists(pool(2)));
}

// After another computer added lines to a listed voucher the export said
// "Transfer Tamamlandı" and wrote the list's old totals beside the new
// lines, a pair its own import refuses. The user is now told which voucher
// changed, and nothing is written.
TEST_F(FistransTest, RegressionAVoucherChangedOnAnotherComputerAfterTheListIsNotExported)
{
    open(u"havuza"_s);
    select(u"01012024"_s, u"31122024"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Plus, Qt::KeypadModifier);
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    ASSERT_TRUE(other.commit([](db::Database &d) {
        return d.execute(u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) VALUES "
                         u"('100', 13, 0, 400000, 3, 'Y1'), ('600', 13, 1, 400000, 4, 'Y2')"_s)
               && d.execute(u"UPDATE fisgen SET borc = borc + 400000, alacak = alacak + 400000 "
                            u"WHERE fisno = 13"_s);
    }));
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"Transfer Yapılamıyor.\nFiş No:13 liste doldurulduktan sonra "
                          u"değiştirilmiş (borç, alacak). Fişleri yeniden seçip aktarımı yeniden "
                          u"yapın.\nÖnceki Transfer Dosyaları Değiştirilmedi."_s});
    EXPECT_TRUE(closed());
    EXPECT_FALSE(QFile::exists(pool(1)));
    EXPECT_FALSE(QFile::exists(pool(2)));
}

TEST_F(FistransTest, ExportToAChosenFileAndImportItIntoAnotherCompany)
{
    open(u"diskete"_s);
    select(u"01012024"_s, u"31122024"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Plus, Qt::KeypadModifier);
    const QString chosen = homeDir() + u"fisler.tmp"_s;
    dialogs.answerFile({chosen});
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].title, u"Diskete Fiş Transferi"_s);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Transfer Tamamlandı"_s});
    EXPECT_EQ(readBytes(homeDir() + u"fisle1.tmp"_s).size(), 3 * 77);
    EXPECT_EQ(readBytes(homeDir() + u"fisle2.tmp"_s).size(), 6 * 67);
    EXPECT_TRUE(closed());

    // Another company with the same chart takes them.
    CloseCompanyDatabase();
    gCompanyCode = u"MERKEZ"_s;
    ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    for (const char16_t *kod : {u"100", u"600"}) {
        ASSERT_TRUE(TryAddNew(gHesplanRs));
        WriteField(gHesplanRs, u"kod"_s, QString::fromUtf16(kod));
        ASSERT_TRUE(TryUpdate(gHesplanRs));
    }
    dialogs.clear();
    dialogs.answerFile({homeDir() + u"fisle1.tmp"_s});
    open(u"disketten"_s);
    EXPECT_FALSE(w->Command1[3]->isEnabled());
    EXPECT_EQ(column("fisno"), u"12|13|14"_s);
    EXPECT_EQ(column("basrec"), u"1|3|5"_s);
    // E does nothing in an import window.
    QTest::keyClick(w->dclist1, Qt::Key_E);
    EXPECT_FALSE(w->Picture1->isVisible());
    QTest::mouseClick(w->dclist1->viewport(), Qt::LeftButton, {}, QPoint(30, 16 * 2 + 3));
    EXPECT_EQ(column("Durum"), u"|<Seçili>|"_s);
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Transfer Tamamlandı.\nAktarılan Fiş: 1, Satır: 2"_s});
    EXPECT_TRUE(closed());
    RecordsetHandle r;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT fisno, ack, borc FROM fisgen"_s));
    EXPECT_EQ(ReadField(r, u"fisno"_s).toLong(), 13);
    EXPECT_EQ(ReadField(r, u"ack"_s).toText().trimmed(), u"tahsilat"_s);
    EXPECT_EQ(ReadField(r, u"borc"_s).toCurrency(), Currency::fromUnits(250));
}

// A second export onto the file chosen the first time, through Qt's own
// file dialog: the question before the file is replaced shows its whole
// caption, as every message box of the program does, and No keeps the
// file.
TEST_F(FistransTest, TheQuestionBeforeAChosenFileIsReplacedShowsItsWholeCaption)
{
    const QString chosen = homeDir() + u"transfi1.tmp"_s;
    open(u"diskete"_s);
    select(u"01012024"_s, u"31122024"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Plus, Qt::KeypadModifier);
    dialogs.answerFile({chosen});
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    ASSERT_EQ(dialogs.texts(), QStringList{u"Transfer Tamamlandı"_s});
    const QByteArray first = readBytes(chosen);
    ASSERT_FALSE(first.isEmpty());

    open(u"diskete"_s);
    select(u"01012024"_s, u"31122024"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Plus, Qt::KeypadModifier);
    setDialogResponder(nullptr);
    QString fileDialogTitle, title;
    int width = 0;
    onNextModal([&](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        fileDialogTitle = files->windowTitle();
        onNextModal([&](QWidget *question) {
            auto *box = qobject_cast<QMessageBox *>(question);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            width = box->width();
            box->button(QMessageBox::No)->click();
        });
        // Enter takes the proposed file, which the first export wrote.
        auto *edit = files->findChild<QLineEdit *>(u"fileNameEdit"_s);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), u"transfi1.tmp"_s);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    setDialogResponder(&dialogs);
    EXPECT_EQ(fileDialogTitle, u"Diskete Fiş Transferi"_s);
    EXPECT_EQ(title, u"Diskete Fiş Transferi"_s);
    EXPECT_GE(width, DialogWidthForCaption(title));
    EXPECT_EQ(readBytes(chosen), first);
    EXPECT_TRUE(closed());
}

TEST_F(FistransTest, ImportWithAMissingAccountAsksAndImportsNothing)
{
    ASSERT_NO_FATAL_FAILURE(exportTheYearToThePool());
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM hesplan WHERE kod = '600'"_s));
    dialogs.clear();
    open(u"havuzdan"_s);
    EXPECT_EQ(column("fisno"), u"12|13|14"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(w->dclist1, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(column("Durum"), u"||"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Space);
    dialogs.answer(vbCancel);
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"Transfer Hesap ile Hesap Planı Arasında Farklılık Var.\nFiş No:12\nTransfer Hesap Kodu:600"_s,
                           u"Transfer Yapılamadı.\nHesap Planında Olmayan Hesaplar Var.\nHiçbir Fiş Aktarılmadı."_s}));
    EXPECT_EQ(dialogs.shown()[0].buttons, vbOKCancel);
    EXPECT_TRUE(closed());
    RecordsetHandle r;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT count(*) AS c FROM fisgen"_s));
    EXPECT_EQ(ReadField(r, u"c"_s).toLong(), 3);
}

// A pool left by an export that stopped between its renames may hold the
// header file of one export beside the line file of another, even where
// every voucher's totals agree. While the old line file lies aside and the
// new header file waits, the import takes nothing and says to export again.
TEST_F(FistransTest, RegressionAPoolAnExportLeftUnfinishedIsNotImported)
{
    ASSERT_NO_FATAL_FAILURE(exportTheYearToThePool());
    ASSERT_EQ(dialogs.texts(), QStringList{u"Transfer Tamamlandı"_s});
    writeBytes(pool(1) + u".yeni~"_s, readBytes(pool(1)));
    writeBytes(pool(2) + u".eski~"_s, readBytes(pool(2)));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
    dialogs.clear();
    open(u"havuzdan"_s);
    EXPECT_EQ(column("fisno"), u"12|13|14"_s);
    QTest::keyClick(w->dclist1, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(w->dclist1, Qt::Key_F12);
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"Transfer Yapılamadı.\n"_s + pool(1)
                          + u" ve transfi2.tmp dosyalarına yapılan bir aktarım yarım kalmış "
                            u"(yanlarında transfi1.tmp.yeni~, transfi2.tmp.eski~ var); bu iki dosya "
                            u"ayrı aktarımlardan kalmış olabilir. Aktarımı, fişlerin alındığı "
                            u"şirkette yeniden yapın.\nHiçbir Fiş Aktarılmadı."_s});
    EXPECT_TRUE(closed());
    RecordsetHandle r;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT count(*) AS c FROM fisgen"_s));
    EXPECT_EQ(ReadField(r, u"c"_s).toLong(), 0);
}

// A stopped export leaves its temporary files beside the whole earlier
// pair when it stops before its renames (or a stop cuts short its failure
// path or the next export's repair), and the old line file alone once the
// new pair is in place. Each of them stopped the import of the whole pair
// beside it, and the importing computer could do nothing about it. Only
// the old line file kept aside while the new header file still waits
// means a torn pair now; beside the other leftovers the pair is imported,
// and the import, which only reads, leaves them for the next export.
TEST_F(FistransTest, RegressionAWholePoolBesideLeftoversOfAStoppedExportIsImported)
{
    ASSERT_NO_FATAL_FAILURE(exportTheYearToThePool());
    ASSERT_EQ(dialogs.texts(), QStringList{u"Transfer Tamamlandı"_s});
    const QByteArray headers = readBytes(pool(1));
    const QByteArray lines = readBytes(pool(2));
    // What a leftover holds: a header file's or a line file's records.
    const auto bytesOf = [&](const QString &name) {
        return name.startsWith(u"transfi1"_s) ? headers.left(77) : lines.left(2 * 67);
    };
    const QString imported = u"Transfer Tamamlandı.\nAktarılan Fiş: 3, Satır: 6"_s;
    const QString torn = u"Transfer Yapılamadı.\n"_s + pool(1)
                         + u" ve transfi2.tmp dosyalarına yapılan bir aktarım yarım kalmış "
                           u"(yanlarında %1 var); bu iki dosya ayrı aktarımlardan kalmış olabilir. "
                           u"Aktarımı, fişlerin alındığı şirkette yeniden yapın.\n"
                           u"Hiçbir Fiş Aktarılmadı."_s;
    const struct Case {
        const char *name;
        QStringList leftovers;
        bool linesInPlace;
        QString shown;
        QString stored; // fisgen afterwards: number and line count of each voucher
    } cases[] = {
        {"the new header file's temporary file", {u"transfi1.tmp.yeni~"_s}, true, imported,
         u"12:2 13:2 14:2"_s},
        {"the new line file's temporary file", {u"transfi2.tmp.yeni~"_s}, true, imported,
         u"12:2 13:2 14:2"_s},
        {"both temporary files", {u"transfi1.tmp.yeni~"_s, u"transfi2.tmp.yeni~"_s}, true,
         imported, u"12:2 13:2 14:2"_s},
        {"the old line file kept aside, the new pair in place", {u"transfi2.tmp.eski~"_s}, true,
         imported, u"12:2 13:2 14:2"_s},
        {"the old line file kept aside, the new header file waiting",
         {u"transfi1.tmp.yeni~"_s, u"transfi2.tmp.eski~"_s}, true,
         torn.arg(u"transfi1.tmp.yeni~, transfi2.tmp.eski~"_s), QString()},
        {"the old line file aside, no line file in place",
         {u"transfi1.tmp.yeni~"_s, u"transfi2.tmp.yeni~"_s, u"transfi2.tmp.eski~"_s}, false,
         torn.arg(u"transfi1.tmp.yeni~, transfi2.tmp.yeni~, transfi2.tmp.eski~"_s), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        writeBytes(pool(1), headers);
        if (c.linesInPlace)
            writeBytes(pool(2), lines);
        else
            ASSERT_TRUE(QFile::remove(pool(2)));
        for (const QString &name : c.leftovers)
            writeBytes(programDir() + name, bytesOf(name));
        dialogs.clear();
        open(u"havuzdan"_s);
        EXPECT_EQ(column("fisno"), u"12|13|14"_s);
        QTest::keyClick(w->dclist1, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(w->dclist1, Qt::Key_F12);
        EXPECT_EQ(dialogs.texts(), QStringList{c.shown});
        EXPECT_TRUE(closed());
        QStringList stored;
        RecordsetHandle r;
        ASSERT_TRUE(TryOpenRecordset(gDatabase, r,
                                     u"SELECT g.fisno AS n, (SELECT count(*) FROM fistra t "
                                     u"WHERE t.fisno = g.fisno) AS c FROM fisgen g ORDER BY g.fisno"_s));
        while (!IsEof(r)) {
            stored << u"%1:%2"_s.arg(ReadField(r, u"n"_s).toLong()).arg(ReadField(r, u"c"_s).toLong());
            if (!TryMoveNext(r))
                break;
        }
        EXPECT_EQ(stored.join(u' '), c.stored);
        // The import changed no file: the leftovers are the next export's.
        EXPECT_EQ(readBytes(pool(1)), headers);
        EXPECT_EQ(QFile::exists(pool(2)), c.linesInPlace);
        for (const QString &name : c.leftovers) {
            EXPECT_EQ(readBytes(programDir() + name), bytesOf(name)) << name.toStdString();
            QFile::remove(programDir() + name);
        }
    }
}

TEST_F(FistransTest, EscClosesTheWindowInEveryDirection)
{
    for (const char16_t *word : {u"havuza", u"havuzdan", u"başka"}) {
        open(QString::fromUtf16(word));
        QTest::keyClick(w->dclist1, Qt::Key_Escape);
        EXPECT_TRUE(closed()) << QString::fromUtf16(word).toStdString();
    }
    open(u"havuza"_s);
    QTest::keyClick(w->dclist1, Qt::Key_E);
    QTest::keyClick(w->ComboBox1[0], Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(FistransTest, PicturesOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open(u"havuza"_s);
    QTest::keyClick(w->dclist1, Qt::Key_E);
    w->TextBox2[0]->setText(u"01.01.2024"_s);
    w->TextBox2[1]->setText(u"31.12.2024"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-fistrans-panel.png"_s));
    w->dclist1->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(w->dclist1, Qt::Key_Space);
    QTest::keyClick(w->dclist1, Qt::Key_Down);
    QTest::keyClick(w->dclist1, Qt::Key_Down);
    QTest::keyClick(w->dclist1, Qt::Key_Space);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-fistrans.png"_s));
    EXPECT_EQ(column("Durum"), u"<Seçili>||<Seçili>"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
