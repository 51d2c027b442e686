// The print of the voucher list: page capacity and carried totals, the
// closing totals, a golden raw stream of one voucher, and continuous
// printing of a whole list in one job.
#include "ReportTestSupport.h"

#include "printing/GoldenHex.h"
#include "printing/PrintTestSupport.h"
#include "printing/prnx.h"
#include "reports/VoucherListPrint.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

class VoucherListPrintTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // 66 lines per page, the page length that rowsPerPage and the line-index checks below
        // assume.
        gPrintLinesPerPage = 66;
        gPrintTitle = u"YEVMİYE FİŞİ"_s;
        gPrintDateOn = false; // today's date would change the bytes
        gPrintCompanyOn = true;
        gPrintPageNumberOn = true;
        gCompanyTitle = u"DENEME TİCARET A.Ş."_s;
    }

    // Every row is debit 1.00 on 100-01, so a page's total equals its row count. For example, 54
    // rows print "54.00".
    static VoucherPrint voucherOf(int rows, bool signatures)
    {
        VoucherPrint v;
        v.numberLabel = u"Mahsup, 7"_s;
        v.dateLabel = u"01 Mart 2024 "_s;
        v.signatures = signatures;
        v.preparer = u"AYŞE"_s;
        v.approver = u"MEHMET"_s;
        for (int i = 0; i < rows; ++i) {
            VoucherPrintRow r;
            r.code = u"100-01"_s;
            r.name = u"MERKEZ KASA"_s;
            r.description = u"SATIR %1"_s.arg(i + 1);
            r.debit = u"1.00"_s;
            r.countedDebit = *Currency::fromText(u"1"_s);
            v.rows << r;
        }
        return v;
    }
    // Per page: the rows printed on it.
    QList<int> rowsPerPage() const
    {
        const QList<QByteArray> lines = printedLines();
        QList<int> pages;
        for (int at = 0; at < lines.size(); at += 66) {
            int rows = 0;
            for (int i = at; i < std::min<int>(at + 66, lines.size()); ++i)
                rows += lines[i].startsWith(enc(u"100-01 "_s)) ? 1 : 0;
            pages << rows;
        }
        return pages;
    }
    // Counts printed lines that contain the encoded text, at most once per line.
    int linesWith(const QString &text) const
    {
        int n = 0;
        for (const QByteArray &l : printedLines())
            n += l.contains(enc(text)) ? 1 : 0;
        return n;
    }
};

} // namespace

// The first page holds 54 rows and later pages 53, because each later page spends a line on the
// carried total. Signatures take five more rows per page, giving 49 and 48.
TEST_F(VoucherListPrintTest, PageCapacityAndCarriedTotals)
{
    struct Case {
        const char *name;
        int rows;
        bool signatures;
        QList<int> pages;
    };
    const Case cases[] = {
        {"54 rows fill one page", 54, false, {54}},
        {"55 rows carry one to a second page", 55, false, {54, 1}},
        {"later pages hold 53", 107, false, {54, 53}},
        {"and one more starts a third", 108, false, {54, 53, 1}},
        {"with signatures the first page holds 49", 49, true, {49}},
        {"50 rows with signatures", 50, true, {49, 1}},
        {"later pages with signatures hold 48", 97, true, {49, 48}},
        {"one more with signatures", 98, true, {49, 48, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed so that each case reads only what it printed itself.
        QFile::remove(capture());
        prnx out;
        PrintVoucher(out, 2, voucherOf(c.rows, c.signatures));
        EXPECT_EQ(rowsPerPage(), c.pages);
        // Every page is padded to the full 66 lines, even when it holds a single row.
        EXPECT_EQ(printedLines().size(), 66 * c.pages.size());
        // Each page ends with its own "Fiş Toplamı" line. The carried line appears only on pages
        // after the first.
        EXPECT_EQ(linesWith(u"Fiş Toplamı"_s), c.pages.size());
        EXPECT_EQ(linesWith(u"HAZIRLAYAN"_s), c.signatures ? c.pages.size() : 0);
        EXPECT_EQ(linesWith(u"Önceki Sayfadan..."_s), c.pages.size() - 1);
    }
    // 55 rows: the second page carries the first page's 54.00 forward.
    QFile::remove(capture());
    prnx out;
    PrintVoucher(out, 2, voucherOf(55, false));
    const QList<QByteArray> lines = printedLines();
    // 55 rows make two pages of 66 lines: 54 rows on the first, 1 on the second.
    ASSERT_EQ(lines.size(), 132);
    EXPECT_TRUE(lines[62].contains(enc(u"Fiş Toplamı"_s)));
    EXPECT_TRUE(lines[62].endsWith(enc(u"54.00"_s) + QByteArray(22, ' ')));
    EXPECT_TRUE(lines[66 + 4].contains(enc(u"Sayfa : 2"_s)));
    EXPECT_TRUE(lines[66 + 7].contains(enc(u"Önceki Sayfadan..."_s)));
    EXPECT_TRUE(lines[66 + 7].contains(enc(u"54.00"_s)));
    // The second page's total, 55.00, is the carried 54.00 plus its one row.
    EXPECT_TRUE(lines[66 + 10].contains(enc(u"55.00"_s)));
}

// Rows with an empty or all-blank description still count toward the total: three rows give 3.00.
TEST_F(VoucherListPrintTest, FisToplamiCountsLinesWithoutDescription)
{
    VoucherPrint v = voucherOf(3, false);
    v.rows[1].description.clear();
    v.rows[2].description = u"   "_s;
    prnx out;
    PrintVoucher(out, 2, v);
    const QList<QByteArray> lines = printedLines();
    ASSERT_EQ(lines.size(), 66);
    EXPECT_TRUE(lines[11].contains(enc(u"Fiş Toplamı"_s)));
    EXPECT_TRUE(lines[11].contains(enc(u"3.00"_s)));
}

// Continuous mode wraps both vouchers in one job. Even with zero totals, the first voucher fills
// its page, so the second starts a fresh one.
TEST_F(VoucherListPrintTest, AVoucherWithZeroTotalsStillClosesItsPage)
{
    VoucherPrint zero = voucherOf(2, false);
    for (VoucherPrintRow &r : zero.rows) {
        r.debit.clear();
        r.countedDebit = Currency();
    }
    prnx out;
    out.OpenSurekliBasim();
    PrintVoucher(out, 2, zero);
    PrintVoucher(out, 2, voucherOf(1, false));
    out.CloseSurekliBaski();
    const QList<QByteArray> lines = printedLines();
    ASSERT_EQ(lines.size(), 132);
    EXPECT_EQ(jobCount(), 1);
    // Each voucher on its own page, each numbered from 1.
    EXPECT_TRUE(lines[4].contains(enc(u"Sayfa : 1"_s)));
    EXPECT_TRUE(lines[66 + 4].contains(enc(u"Sayfa : 1"_s)));
    EXPECT_EQ(linesWith(u"Fiş Toplamı"_s), 2);
}

// Clicking CheckBox1[6] switches to the plain view, and "2" in TextBox1[0] opens the list on
// voucher 2.
TEST_F(VoucherListPrintTest, GoldenBytesOfAThreeLineVoucher)
{
    fislist options;
    click(options.CheckBox1[6]); // plain view
    options.TextBox1[0]->setText(u"2"_s);
    exrapor *w = options.ShowOnScreen();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Label1[0]->text(), u"Mahsup, 2"_s);
    // Set again after the window opens, just before printing, so the golden bytes hold no date.
    gPrintDateOn = false;
    w->PrintShownVoucher(2);
    const QByteArray bytes = readBytes(capture());
    EXPECT_EQ(hexDump(bytes), goldenHex(u"voucher-list-three-lines"_s, bytes));
    const QList<QByteArray> lines = printedLines();
    ASSERT_EQ(lines.size(), 66);
    EXPECT_TRUE(lines[2].startsWith(enc(u"Fiş No     : Mahsup, 2"_s)));
    EXPECT_TRUE(lines[3].startsWith(enc(u"Fiş Tarihi : 15 Ocak 2024  (SATIŞ)"_s)));
    EXPECT_EQ(linesWith(u"FİŞ TOPLAMI"_s), 0); // the grid's totals row is not printed
    EXPECT_TRUE(lines[11].contains(enc(u"500.00"_s)));
    w->close();
}

// F8 in the options window opens the report window, which is then found among the top-level
// widgets.
TEST_F(VoucherListPrintTest, ContinuousPrintingIsOneJobWithAPagePerVoucher)
{
    fislist options;
    options.show();
    QTest::keyClick(options.ComboBox1[0], Qt::Key_F8);
    exrapor *w = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<exrapor *>(t))
            w = e;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label1[0]->text(), u"Açılış, 1"_s);
    // Confirms the print settings for the line printer. All vouchers then go out as one job.
    answerPrintSettings(w, true, true);
    EXPECT_EQ(jobCount(), 1);
    const QList<QByteArray> lines = printedLines();
    // Vouchers 1, 2, 3 and 5 (4 has no lines), a page each.
    ASSERT_EQ(lines.size(), 4 * 66);
    const char16_t *numbers[] = {u"Açılış, 1", u"Mahsup, 2", u"Tahsil, 3", u"Kapanış, 5"};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(lines[66 * p + 2].contains(enc(QString::fromUtf16(numbers[p]))));
        EXPECT_TRUE(lines[66 * p + 4].contains(enc(u"Sayfa : 1"_s)));
    }
    // The window is left on the last voucher.
    EXPECT_EQ(w->Label1[0]->text(), u"Kapanış, 5"_s);
    w->close();
}

// After cancelling, nothing reaches the capture file. The window is back on voucher 1, not voucher
// 2 which image3 had shown, and continuous mode is off.
TEST_F(VoucherListPrintTest, ContinuousPrintingCancelledPrintsNothing)
{
    fislist options;
    exrapor *w = options.ShowOnScreen();
    ASSERT_TRUE(w);
    click(w->image3);
    w->surekliyaz();
    answerPrintSettings(w, false);
    EXPECT_FALSE(QFile::exists(capture()));
    EXPECT_EQ(w->Label1[0]->text(), u"Açılış, 1"_s);
    EXPECT_FALSE(w->prnx1->SurekliBasim());
    w->close();
}

// Confirmed without the line printer, the list goes to a single PDF instead of the raw capture.
// Four form feeds mean four pages, one per voucher that has lines.
TEST_F(VoucherListPrintTest, ContinuousGraphicPrintingIsOneDocument)
{
    fislist options;
    exrapor *w = options.ShowOnScreen();
    ASSERT_TRUE(w);
    w->surekliyaz();
    answerPrintSettings(w, true, false);
    EXPECT_FALSE(QFile::exists(capture()));
    QStringList pdfs = QDir(homeDir() + u"Documents/"_s).entryList({u"*.pdf"_s});
    ASSERT_EQ(pdfs.size(), 1) << dialogs.texts().join(u'|').toStdString();
    const QString text = pdfText(homeDir() + u"Documents/"_s + pdfs[0]);
    EXPECT_EQ(text.count(u'\f'), 4) << text.toStdString();
    EXPECT_EQ(text.count(u"Sayfa : 1"_s), 4);
    EXPECT_EQ(text.count(u"YEVMİYE FİŞİ"_s), 4);
    EXPECT_TRUE(text.contains(u"Kapanış, 5"_s));
    w->close();
}
