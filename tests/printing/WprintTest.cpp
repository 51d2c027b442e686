// wprint: page arithmetic on the line printer, the break column with
// cumulative totals, the workbook target read back, the graphic target
// on the PDF stand-in, and the refused targets.
#include "printing/wprint.h"

#include "PrintTestSupport.h"
#include "core/CommonDialogs.h"
#include "platform/Codepage1254.h"
#include "platform/GraphicPrinter.h"
#include "printing/LinePrinterCodec.h"

#include "support/ZTest.h"
#include "support/ZipEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

// As in the prnx fixture, raw output goes to a capture file; printedLines turns that file back
// into text for the comparisons.
class WprintTest : public ZTest {
protected:
    QString capture() const { return tempDir() + QStringLiteral("yazici.prn"); }
    QString documents() const { return homeDir() + QStringLiteral("Documents/"); }
    void SetUp() override
    {
        ZTest::SetUp();
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
    }
    // The captured lines as text (code page 857 letters back to Turkish).
    QStringList printedLines() const
    {
        // Each captured line is stripped of style codes, then decoded byte by byte: a byte that
        // lineprinter::encodeText gives for one of the listed letters becomes that letter,
        // anything else goes through code page 1254.
        QStringList out;
        for (QByteArray l : rawLines(readBytes(capture()))) {
            // Style codes and SI / DC2 are not text.
            static const QByteArray codes[] = {"\x1B\x2D\x01", QByteArray("\x1B\x2D\x00", 3),
                                               "\x1B\x45", "\x1B\x46", "\x1B\x47", "\x1B\x48",
                                               "\x1B\x34", "\x1B\x35", "\x0F", "\x12"};
            for (const QByteArray &code : codes)
                l.replace(code, QByteArray());
            QString s;
            for (char c : l) {
                bool found = false;
                for (QChar t : QStringLiteral("ÇĞÖÜİŞçğöüış"))
                    if (lineprinter::encodeText(QString(t)) == QByteArray(1, c)) {
                        s += t;
                        found = true;
                    }
                if (!found)
                    s += cp1254::decode(QByteArray(1, c));
            }
            out << s;
        }
        return out;
    }
    // A report of a code and an amount column.
    static void defineColumns(ReportPrinter &w, uint8_t amountMode = 1)
    {
        // Report width is 10 + 1 + 12 = 23, each column plus one blank, which the expected heading
        // lines below are padded to.
        w.Add(QStringLiteral("a"), QStringLiteral("Kod"), 10, 10, 10, 10, 10, 0, 0);
        // Two decimals; amountMode 1 adds the column into the page totals.
        w.Add(QStringLiteral("N"), QStringLiteral("Tutar"), 12, 12, 12, 12, 12, 2, amountMode);
    }
};

struct PageCase {
    const char *name;
    bool totals;
    int rows;
    int lines; // printed in all
};

class WprintPageTest : public WprintTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(WprintPageTest, LinePrinterPagesHoldExactlyTheirLines)
{
    // Page 1 holds six heading lines at indexes 0 to 5, rows K1 to K57 at 6 to 62, a rule at 63,
    // the total 57 × 1.5 = 85.50 or a blank at 64 and a blank at 65: 66 lines.
    const PageCase &c = GetParam();
    wprint w;
    defineColumns(w);
    w.Caption(QStringLiteral("MİZAN"));
    w.myFirm(QStringLiteral("ABC"));
    w.Toplamal(c.totals);
    w.SelectPrinter(2);
    w.OpenPrinter();
    ASSERT_TRUE(w.isOpen());
    for (int i = 1; i <= c.rows; ++i) {
        w.Bilgi(0, QStringLiteral("K%1").arg(i));
        w.Bilgi(1, 1.5);
        w.Lprint();
    }
    w.ClosePrinter();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    const QStringList lines = printedLines();
    ASSERT_EQ(lines.size(), c.lines);
    // Heading: title, date, first and second free lines, headings, rule.
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("MİZAN"));
    EXPECT_EQ(lines[1].trimmed(),
              QLocale(QLocale::Turkish).toString(QDate::currentDate(), QStringLiteral("dd-MMMM-yyyy")));
    EXPECT_EQ(lines[2], QString(19, u' ') + QStringLiteral("ABC "));
    // Both free lines are right-aligned to the width of 23: 19 + 4 and 11 + 12.
    EXPECT_EQ(lines[3], QString(11, u' ') + QStringLiteral("Sayfa : 001 "));
    EXPECT_EQ(lines[4], QStringLiteral("Kod        Tutar       "));
    EXPECT_EQ(lines[5], QStringLiteral("---------- ------------"));
    EXPECT_EQ(lines[6], QStringLiteral("K1").leftJustified(11) + QStringLiteral("1.50").rightJustified(12));
    // The page ends after the row that brings it to 63 lines.
    EXPECT_EQ(lines[62], QStringLiteral("K57").leftJustified(11) + QStringLiteral("1.50").rightJustified(12));
    EXPECT_EQ(lines[63], QStringLiteral("========== ============"));
    if (c.totals)
        EXPECT_EQ(lines[64], QStringLiteral("85.50").rightJustified(23));
    else
        EXPECT_EQ(lines[64], QStringLiteral(" "));
    EXPECT_EQ(lines[65], QStringLiteral(" "));
    EXPECT_EQ(lines[66].trimmed(), QStringLiteral("MİZAN"));
    EXPECT_EQ(lines[69], QString(11, u' ') + QStringLiteral("Sayfa : 002 "));
    // The last page is filled up to 66 lines as well.
    EXPECT_EQ(lines[131], QStringLiteral(" "));
    if (c.totals) {
        // Page 2 has six heading lines, then K58 to K60 and the rule, so the total sits at 66 + 6
        // + 3 + 1 = 76 and is cumulative: 60 × 1.5 = 90.00.
        EXPECT_EQ(lines[66 + 6 + (c.rows - 57) + 1], QStringLiteral("90.00").rightJustified(23));
    }
    EXPECT_FALSE(readBytes(capture()).contains('\x0C'));
}

INSTANTIATE_TEST_SUITE_P(Cases, WprintPageTest,
                         ::testing::Values(PageCase{"WithTotals", true, 60, 132},
                                           PageCase{"WithoutTotals", false, 60, 132}),
                         [](const ::testing::TestParamInfo<PageCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(WprintTest, BreakColumnEndsThePageWithCumulativeTotals)
{
    wprint w;
    w.Add(QStringLiteral("a"), QStringLiteral("Grup"), 4, 4, 4, 4, 4, 0, 0);
    w.Add(QStringLiteral("n"), QStringLiteral("Tutar"), 8, 8, 8, 8, 8, 0, 1);
    w.Add(QStringLiteral("n"), QStringLiteral("Son"), 6, 6, 6, 6, 6, 0, 2);
    w.Caption(QStringLiteral("X"));
    w.ListDateOk(false);
    w.ListAck1(false);
    w.Listmyfirm(false);
    w.ListAck2(false);
    w.ListPageNr(false);
    // A change in column 0 ends the page; PrinterSatir(20) makes each page 20 lines, so two groups
    // give the 40 lines asserted below.
    w.Kirilim(0);
    w.PrinterSatir(20);
    w.OpenPrinter(2);
    const struct {
        const char *group;
        const char *amount;
    } rows[] = {{"A", "10"}, {"A", "12,5"}, {"B", "100"}, {"B", "7"}};
    for (const auto &r : rows) {
        w.Bilgi(0, QString::fromLatin1(r.group));
        w.Bilgi(1, QString::fromLatin1(r.amount));
        w.Bilgi(2, QString::fromLatin1(r.amount));
        w.Lprint();
    }
    w.ClosePrinter();
    const QStringList lines = printedLines();
    // Page 1 total 22 = 10 + 12: the row holding "12,5" prints blank, yet 12 is counted and shown
    // as the last value.
    ASSERT_EQ(lines.size(), 40);
    // With every optional heading off, the caption alone is centred in 4 + 1 + 8 + 1 + 6 = 20
    // columns: 9 blanks, X, 10 blanks.
    EXPECT_EQ(lines.mid(0, 7), (QStringList{QString(9, u' ') + QStringLiteral("X") + QString(10, u' '),
                                            QStringLiteral("Grup Tutar    Son   "),
                                            QStringLiteral("---- -------- ------"),
                                            QStringLiteral("A          10     10"),
                                            QStringLiteral("A").leftJustified(20), // 12,5 is no plain number
                                            QStringLiteral("==== ======== ======"),
                                            QStringLiteral("           22     12")}));
    // Page 2 starts at index 20 with three heading lines, so its rows are at 23 and 24 and its
    // rule and totals at 25 and 26.
    EXPECT_EQ(lines[20 + 3], QStringLiteral("B         100    100"));
    // Page 1 ended before the first B row counted; page 2 totals include
    // page 1, and the last-value column shows the last row.
    EXPECT_EQ(lines[20 + 6], QStringLiteral("          129      7"));
    // total(1) gives the running sum of column 1 after the job: 22 + 100 + 7 = 129.
    EXPECT_DOUBLE_EQ(w.total(1), 129);
}

TEST_F(WprintTest, PageNumbersAreNeverCutAndWideNumbersAreHashes)
{
    wprint w;
    // Width 8 + 1 + 16 = 25: "Sayfa : 001 " needs 13 leading blanks, and the 13-character "Sayfa :
    // 1000 " takes one blank less.
    w.Add(QStringLiteral("n"), QStringLiteral("Tutar"), 8, 8, 8, 8, 8, 2, 1);
    w.Add(QStringLiteral("a"), QStringLiteral("Açıklama"), 16, 16, 16, 16, 16, 0, 0);
    w.Caption(QStringLiteral("T"));
    w.ListDateOk(false);
    w.Listmyfirm(false);
    w.ListAck1(false);
    w.Toplamal(false);
    w.OpenPrinter(2);
    // Pages 1 to 999 are as wide as before; 1000 keeps its fourth digit.
    for (int page = 1; page <= 1000; ++page) {
        // 1234567.891 with two decimals needs 12 characters, more than 8, so the cell prints as 8
        // hashes.
        w.Bilgi(0, page == 1 ? 1234567.891 : 1.0);
        w.Bilgi(1, QStringLiteral("satır"));
        w.Lprint();
        // One page per row, each padded to 66 lines, gives the 66 × 1000 lines asserted below.
        w.YeniSayfa();
    }
    w.ClosePrinter();
    const QStringList lines = printedLines();
    ASSERT_EQ(lines.size(), 66 * 1000);
    EXPECT_EQ(lines[1], QString(13, u' ') + QStringLiteral("Sayfa : 001 "));
    EXPECT_EQ(lines[4], QStringLiteral("######## satır           "));
    EXPECT_EQ(lines[66 * 999 + 1], QString(12, u' ') + QStringLiteral("Sayfa : 1000 "));
}

TEST_F(WprintTest, TheWorkbookTargetReadBack)
{
    wprint w;
    w.Add(QStringLiteral("a"), QStringLiteral("Kod"), 10, 10, 10, 10, 10, 0, 0);
    w.Add(QStringLiteral("t"), QStringLiteral("Tarih"), 10, 10, 10, 10, 10, 0, 0);
    w.Add(QStringLiteral("n"), QStringLiteral("Tutar"), 12, 12, 12, 12, 12, 2, 1);
    // "x" is not a known column type, so Add drops it and three columns remain.
    w.Add(QStringLiteral("x"), QStringLiteral("yok"), 1, 1, 1, 1, 1, 0, 0); // ignored
    ASSERT_EQ(w.columnCount(), 3);
    w.Caption(QStringLiteral("MİZAN RAPORU"));
    w.Ack1(QStringLiteral("Açıklama"));
    w.myFirm(QStringLiteral("ABC Ltd."));
    w.Ack2(QStringLiteral("İkinci"));
    // Target 4 writes a workbook named after the caption into Documents; TopStart is the first
    // free row, 0 before any output.
    w.OpenPrinter(4);
    EXPECT_EQ(w.TopStart(), 0);
    // Rows 1 to 5 carry the title, date, free lines and headings, so data starts on row 6.
    w.Bilgi(0, QStringLiteral("100"));
    w.Bilgi(1, QDate(2003, 1, 31));
    w.Bilgi(2, 1234.5);
    w.Lprint();
    w.Bilgi(0, QStringLiteral("102"));
    w.Bilgi(1, QStringLiteral("01.02.2003"));
    w.Bilgi(2, 10.0);
    w.Lprint();
    w.ClosePrinter();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    const QString path = documents() + QStringLiteral("MİZAN RAPORU.xlsx");
    EXPECT_EQ(w.lastWorkbook(), path);
    const QMap<QString, WorkbookCell> cells = workbookCells(path);
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_EQ(cells["A1"].value, QStringLiteral("MİZAN RAPORU"));
    EXPECT_TRUE(cells["A1"].bold);
    EXPECT_EQ(cells["A1"].color, QStringLiteral("FFFF0000"));
    EXPECT_EQ(cells["A2"].value,
              QLocale(QLocale::Turkish).toString(QDate::currentDate(), QStringLiteral("dd-MMMM-yyyy")));
    EXPECT_EQ(cells["A3"].value, QStringLiteral("Açıklama"));
    EXPECT_EQ(cells["B3"].value, QStringLiteral("ABC Ltd."));
    EXPECT_EQ(cells["B3"].color, QStringLiteral("FF0000FF"));
    EXPECT_EQ(cells["A4"].value, QStringLiteral("İkinci"));
    EXPECT_EQ(cells["C5"].value, QStringLiteral("Tutar"));
    EXPECT_TRUE(cells["C5"].bold);
    EXPECT_TRUE(cells["C5"].underline);
    EXPECT_EQ(cells["A6"].value, QStringLiteral("100"));
    // Dates are stored as day serials: 31 Jan 2003 is 37652, and the text "01.02.2003" is parsed
    // to the next day, 37653.
    EXPECT_EQ(cells["B6"].value, QStringLiteral("37652"));
    EXPECT_EQ(cells["C6"].value, QStringLiteral("1234.5"));
    EXPECT_FALSE(cells["C6"].underline);
    EXPECT_EQ(cells["B7"].value, QStringLiteral("37653"));
    EXPECT_TRUE(cells["A7"].underline); // the last row of the page
    // The total row 8 holds 1234.5 + 10 = 1244.5, and TopStart then points at row 9.
    EXPECT_EQ(cells["C8"].value, QStringLiteral("1244.5"));
    EXPECT_TRUE(cells["C8"].bold);
    EXPECT_EQ(cells["C8"].color, QStringLiteral("FF780050"));
    EXPECT_EQ(w.TopStart(), 9);
}

TEST_F(WprintTest, AWorkbookRowThatFailsLeavesNoWorkbook)
{
    wprint w;
    w.Add(QStringLiteral("t"), QStringLiteral("Tarih"), 10, 10, 10, 10, 10, 0, 0);
    w.OpenPrinter(4);
    w.Bilgi(0, QDate(2003, 1, 31));
    w.Lprint();
    // Text that is no date in a date column makes the row fail, which closes the job at once.
    w.Bilgi(0, QStringLiteral("tarih değil"));
    w.Lprint();
    EXPECT_FALSE(w.isOpen());
    w.Lprint(); // does nothing
    w.ClosePrinter();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Yazıcı  Hatası"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena"));
    EXPECT_EQ(dialogs.shown()[0].icon, vbQuestion);
    // The failed job leaves no file in Documents, hidden ones included.
    EXPECT_TRUE(QDir(documents()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(WprintTest, AHeadingThatDoesNotFitDropsTheLinePrinterJob)
{
    wprint w;
    w.Add(QStringLiteral("a"), QStringLiteral("Kod"), 5, 5, 5, 5, 5, 0, 0);
    w.Caption(QStringLiteral("ÇOK UZUN BİR BAŞLIK"));
    // The 19-character caption is wider than the 5-column report, so the whole line printer job is
    // dropped before anything is written.
    w.OpenPrinter(2);
    w.Bilgi(0, QStringLiteral("a"));
    w.Lprint();
    w.ClosePrinter();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Yazici Hatası")});
    EXPECT_FALSE(QFileInfo::exists(capture())); // nothing half printed
}

TEST_F(WprintTest, TheGraphicTargetPrintsEveryRowToPdf)
{
    wprint w;
    w.Add(QStringLiteral("a"), QStringLiteral("Kod"), 15, 15, 15, 15, 15, 0, 0);
    w.Add(QStringLiteral("a"), QStringLiteral("Unvanı"), 35, 35, 35, 35, 35, 0, 0);
    w.Add(QStringLiteral("n"), QStringLiteral("Tutar"), 10, 10, 10, 10, 10, 0, 1);
    w.Caption(QStringLiteral("ŞİRKETLER LİSTESİ"));
    // Target 1 prints to the graphic printer, a PDF here, with a line count fitted to the page;
    // 150 rows need more than one page.
    w.OpenPrinter(1);
    ASSERT_TRUE(w.isOpen());
    EXPECT_GT(w.PrinterSatir(), 40);
    const int rows = 150;
    for (int i = 1; i <= rows; ++i) {
        w.Bilgi(0, QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')));
        w.Bilgi(1, QStringLiteral("Şirket %1").arg(i));
        // Row 7 is far wider than the 10-column amount, so it must appear only as hashes.
        w.Bilgi(2, i == 7 ? 123456789012345.0 : double(i));
        w.Lprint();
    }
    w.ClosePrinter();
    const QString path = documents() + QStringLiteral("ŞİRKETLER LİSTESİ.pdf");
    ASSERT_TRUE(QFileInfo::exists(path)) << dialogs.texts().join(u'|').toStdString();
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("ŞİRKETLER LİSTESİ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Unvanı")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa : 001")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa : 002")));
    for (int i = 1; i <= rows; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'))))
            << "row " << i << " lost";
    EXPECT_TRUE(text.contains(QStringLiteral("####")));
    EXPECT_FALSE(text.contains(QStringLiteral("789,012")));
}

TEST_F(WprintTest, RefusedTargetsOutputNothing)
{
    const struct {
        int target;
        const char *message;
    } cases[] = {{5, "Dosya yazma hatası veya İsmi Hatalı"}, {6, "E-Posta Desteklenmiyor."}};
    // Targets 5 and 6 are refused at OpenPrinter; the later Bilgi, Lprint and ClosePrinter calls
    // then output nothing but the one message.
    for (const auto &c : cases) {
        dialogs.clear();
        wprint w;
        w.Add(QStringLiteral("a"), QStringLiteral("Kod"), 5, 5, 5, 5, 5);
        w.OpenPrinter(c.target);
        EXPECT_FALSE(w.isOpen()) << c.target;
        w.Bilgi(0, QStringLiteral("a"));
        w.Lprint();
        w.ClosePrinter();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.target;
    }
    wprint w;
    // An out-of-range selection is ignored: it leaves 0 on a new report and keeps 3 when passed to
    // OpenPrinter.
    w.SelectPrinter(9);
    EXPECT_EQ(w.SelectPrinter(), 0);
    w.SelectPrinter(3);
    w.OpenPrinter(9);
    EXPECT_EQ(w.SelectPrinter(), 3);
    w.ClosePrinter();
}

TEST_F(WprintTest, WithoutALinePrinterTheJobBecomesAPdf)
{
    // Without the capture file the line printer target has no printer, so the job becomes a PDF
    // and the capture file is never created.
    qunsetenv("ZIDURARA_RAW_PRINT_FILE");
    wprint w;
    w.Add(QStringLiteral("a"), QStringLiteral("Kod"), 15, 15, 15, 15, 15, 0, 0);
    w.Add(QStringLiteral("a"), QStringLiteral("Unvanı"), 35, 35, 35, 35, 35, 0, 0);
    w.Caption(QStringLiteral("ŞİRKETLER LİSTESİ"));
    w.OpenPrinter(2);
    ASSERT_TRUE(w.isOpen());
    for (int i = 1; i <= 3; ++i) {
        w.Bilgi(0, QStringLiteral("S%1").arg(i));
        w.Bilgi(1, QStringLiteral("Şirket %1").arg(i));
        w.Lprint();
    }
    w.ClosePrinter();
    const QString path = documents() + QStringLiteral("ŞİRKETLER LİSTESİ.pdf");
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Yüklü yazıcı olmadığından çıktı PDF dosyası olarak "
                                         "kaydedildi:\n")
                          + path});
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("ŞİRKETLER LİSTESİ"))) << text.toStdString();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Şirket %1").arg(i)));
    EXPECT_FALSE(QFileInfo::exists(capture()));
}

// Asking the print system for its printers is a round trip to CUPS (a
// second or more where it browses the network); a one-page job asked it
// seven times. Now one job asks once, the next job not at all, and the
// printer dialog asks afresh.
TEST_F(WprintTest, AJobAsksThePrintSystemForItsPrintersOnce)
{
    qunsetenv("ZIDURARA_RAW_PRINT_FILE");
    const auto printPage = [](const QString &title) {
        wprint w;
        w.Add(QStringLiteral("a"), QStringLiteral("Kod"), 15, 15, 15, 15, 15, 0, 0);
        w.Add(QStringLiteral("a"), QStringLiteral("Unvanı"), 35, 35, 35, 35, 35, 0, 0);
        w.Caption(title);
        w.OpenPrinter(2);
        w.Bilgi(0, QStringLiteral("S1"));
        w.Lprint();
        w.ClosePrinter();
    };
    // Counted as a difference, since earlier tests in the same process may already have queried
    // the print system.
    const int before = printers::testing::systemQueries();
    printPage(QStringLiteral("BİRİNCİ"));
    EXPECT_EQ(printers::testing::systemQueries() - before, 1);
    printPage(QStringLiteral("İKİNCİ"));
    EXPECT_EQ(printers::testing::systemQueries() - before, 1);
    EXPECT_TRUE(QFileInfo::exists(documents() + QStringLiteral("BİRİNCİ.pdf")));
    EXPECT_TRUE(QFileInfo::exists(documents() + QStringLiteral("İKİNCİ.pdf")));

    ShowPrinterDialog(nullptr, 0); // cancelled
    EXPECT_FALSE(isPrinterInstalled());
    EXPECT_EQ(printers::testing::systemQueries() - before, 2);
}

// statusMessage is static and needs no open printer, so this test runs without the fixture.
TEST(WprintStatus, StatusBytesGiveTheirMessages)
{
    const struct {
        uint8_t status;
        const char *message;
    } cases[] = {{144, ""}, {56, "I/O Error "}, {40, "I/O Error "}, {32, "Kağıt Yok"},
                 {48, "Yazıcı Kapalı"}, {0, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(ReportPrinter::statusMessage(c.status), QString::fromUtf8(c.message)) << int(c.status);
}

TEST_F(WprintTest, CondensedLinesAreEachWrappedInSiAndDc2)
{
    wprint w;
    // The fifth width, 5, is the one this target uses: the caption line below holds five
    // characters between its codes.
    w.Add(QStringLiteral("a"), QStringLiteral("Kod"), 3, 3, 3, 4, 5);
    w.Caption(QStringLiteral("İ"));
    w.ListDateOk(false);
    w.ListAck1(false);
    w.Listmyfirm(false);
    w.ListAck2(false);
    w.ListPageNr(false);
    w.Condenced(true);
    // Eight lines per page: the one-row job is padded to 8 lines, and each of them, padding
    // included, is wrapped in \x0F and \x12.
    w.PrinterSatir(8);
    w.OpenPrinter(3); // wide carriage, condensed: xdot
    w.Bilgi(0, QStringLiteral("a"));
    w.Lprint();
    w.ClosePrinter();
    const QList<QByteArray> lines = rawLines(readBytes(capture()));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QByteArray("\x0F\x1B\x45 \x98   \x1B\x46\x12"));
    for (const QByteArray &l : lines) {
        EXPECT_TRUE(l.startsWith('\x0F'));
        EXPECT_TRUE(l.endsWith('\x12'));
    }
    EXPECT_EQ(lines[7], QByteArray("\x0F \x12"));
}
