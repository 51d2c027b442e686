// The printed voucher forms: the lines of the 103- and 118-column forms
// (golden text under tests/reports/golden/, rewritten with
// ZIDURARA_REGEN_GOLDEN=1), a page that fills up inside a voucher, the
// voucher type and missing accounts, and F6 of the options window opening
// the filled preview.
#include "ReportTestSupport.h"

#include "printing/OnizDocument.h"
#include "printing/onizctl.h"
#include "printing/onizl.h"
#include "reports/VoucherFormLayout.h"
#include "support/ModalDriver.h"

#include <QFile>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// The document as text: one line per form line, "attribute|text|" so the
// trailing blanks show.
QString documentText(const OnizDocument &doc)
{
    QString out;
    for (int32_t i = 0; i < doc.lineCount(); ++i)
        out += QString::number(doc.attribute(i)) + u'|' + doc.text(i) + u"|\n"_s;
    return out;
}

QString formGolden(const QString &name, const QString &text)
{
    const QString path = QStringLiteral(ZIDURARA_TEST_DIR "/reports/golden/") + name + u".txt"_s;
    if (qEnvironmentVariable("ZIDURARA_REGEN_GOLDEN") == u"1") {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(text.toUtf8());
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return u"(no golden file %1)"_s.arg(path);
    return QString::fromUtf8(in.readAll());
}

class VoucherFormsTest : public ReportTest {
protected:
    // The options of one number range, every type, the fixture's dates.
    static VoucherFormOptions range(int32_t first, int32_t last)
    {
        VoucherFormOptions o;
        o.ranges.FirstType = 0;
        o.ranges.LastType = 5;
        o.ranges.FirstNumber = first;
        o.ranges.LastNumber = last;
        o.ranges.StartDate = QDate(2024, 1, 1);
        o.ranges.EndDate = QDate(2024, 12, 31);
        o.ranges.ShowDescription = false;
        return o;
    }
    static OnizDocument lay(const VoucherFormOptions &o)
    {
        std::vector<VoucherFormRow> rows;
        EXPECT_TRUE(ReadVoucherFormRows(o.ranges, rows));
        OnizDocument doc;
        EXPECT_TRUE(LayVoucherForms(rows, o, doc));
        return doc;
    }
    // Columns first to last, counted from 1, of line n (from 1).
    static QString columns(const OnizDocument &doc, int n, int first, int last)
    {
        return doc.text(n - 1).mid(first - 1, last - first + 1);
    }
    void addSimpleVoucher(int32_t n, double quantity = 0)
    {
        addVoucher(n, 3, QDate(2024, 3, 5), u"SATIŞ FATURASI"_s);
        addLine({n, u"120-01", 0, "1000", u"FATURA 12", quantity});
        addLine({n, u"320-01", 1, "1000", u"FATURA 12", quantity});
    }
};

} // namespace

TEST_F(VoucherFormsTest, OneVoucherGives14LinesOf103Columns)
{
    addSimpleVoucher(7);
    const OnizDocument doc = lay(range(7, 7));
    ASSERT_EQ(doc.lineCount(), 14);
    EXPECT_EQ(doc.pageLength(), 66);
    EXPECT_EQ(doc.endOfPage(), 63);
    for (int i = 1; i < 13; ++i)
        EXPECT_EQ(doc.text(i).size(), 103) << "line " << i + 1;
    EXPECT_EQ(columns(doc, 2, 38, 64), u"M U H A S E B E     F İ Ş İ"_s);
    EXPECT_TRUE(doc.text(2).startsWith(u"Fiş No:     7 ( Mahsup ) 05 Mart 2024"_s));
    EXPECT_TRUE(doc.text(2).endsWith(u"Sayfa No:0001"_s));
    EXPECT_EQ(columns(doc, 6, 1, 3), u"120"_s);
    EXPECT_EQ(columns(doc, 6, 69, 85).trimmed(), u"1,000.00"_s);
    EXPECT_EQ(columns(doc, 7, 2, 7), u"120-01"_s);
    EXPECT_EQ(columns(doc, 7, 53, 67).trimmed(), u"1,000.00"_s);
    EXPECT_EQ(columns(doc, 8, 53, 67).trimmed(), u"1,000.00"_s);
    EXPECT_EQ(columns(doc, 9, 87, 103).trimmed(), u"1,000.00"_s);
    EXPECT_EQ(doc.attribute(5), 1);
    EXPECT_EQ(doc.attribute(12), 1);
    EXPECT_EQ(documentText(doc), formGolden(u"form103"_s, documentText(doc)));
}

TEST_F(VoucherFormsTest, QuantityFormHas118ColumnsAndPrintsQuantities)
{
    addSimpleVoucher(7, 2.5);
    VoucherFormOptions o = range(7, 7);
    o.ranges.ShowQuantities = true;
    o.ranges.ShowDescription = true;
    o.ranges.ShowSignatures = true;
    o.ranges.PreparerName = u"AHMET YILM"_s;
    o.ranges.ApproverName = u"MEHMET KAR"_s;
    const OnizDocument doc = lay(o);
    EXPECT_EQ(doc.endOfPage(), 59);
    EXPECT_EQ(columns(doc, 2, 46, 72), u"M U H A S E B E     F İ Ş İ"_s);
    EXPECT_EQ(doc.text(3), u"Açıklama: SATIŞ FATURASI"_s.leftJustified(118));
    EXPECT_EQ(columns(doc, 8, 53, 66), u"          2.50"_s); // account line
    EXPECT_EQ(columns(doc, 9, 53, 66), u"          2.50"_s); // detail line
    const QString names = doc.text(doc.lineCount() - 2);
    EXPECT_EQ(names.mid(14, 10), u"AHMET YILM"_s);
    EXPECT_EQ(names.mid(94, 10), u"MEHMET KAR"_s);
    for (int i = 1; i < doc.lineCount(); ++i) {
        if (!doc.text(i).isEmpty()) {
            EXPECT_EQ(doc.text(i).size(), 118) << "line " << i + 1;
        }
    }
    EXPECT_EQ(documentText(doc), formGolden(u"form118"_s, documentText(doc)));
}

TEST_F(VoucherFormsTest, Line63IsFollowedByThePageEndBlockAndANewHeader)
{
    addVoucher(9, 3, QDate(2024, 4, 2), u"UZUN FİŞ"_s);
    for (int i = 1; i <= 60; ++i)
        addLine({9, u"100-01", 0, "10", u"SATIR", 0});
    addLine({9, u"600", 1, "600", u"SATIŞ", 0});
    const OnizDocument doc = lay(range(9, 9));
    // Header 5 lines, main line, account line, then the lines: the 56th
    // line of the voucher is line 63 of the page.
    EXPECT_EQ(columns(doc, 63, 17, 21), u"SATIR"_s);
    EXPECT_EQ(doc.text(63), doc.text(4)); // the rule
    EXPECT_EQ(doc.attribute(64), 1);
    EXPECT_EQ(doc.text(64).mid(54, 14), u"T O P L A M : "_s);
    // Regression: the page-end totals left out the page's last line.
    EXPECT_EQ(doc.text(64).mid(68, 17).trimmed(), u"560.00"_s);
    EXPECT_TRUE(doc.text(65).isEmpty());
    EXPECT_TRUE(doc.text(66).isEmpty()); // line 67: the next page's header
    EXPECT_TRUE(doc.text(68).startsWith(u"Fiş No:     9 ( Mahsup ) 02 Nisan 2024"_s));
    EXPECT_TRUE(doc.text(68).endsWith(u"Sayfa No:0002"_s));
    EXPECT_EQ(columns(doc, 72, 17, 21), u"SATIR"_s);
    // The main and account lines still carry the whole voucher's sums.
    EXPECT_EQ(columns(doc, 6, 69, 85).trimmed(), u"600.00"_s);
    EXPECT_EQ(columns(doc, 7, 53, 67).trimmed(), u"600.00"_s);
    EXPECT_EQ(documentText(doc), formGolden(u"pagebreak103"_s, documentText(doc)));
}

// Regression: every form said " ( Mahsup ) " whatever the voucher's type.
TEST_F(VoucherFormsTest, EachFormShowsItsOwnVoucherType)
{
    const OnizDocument doc = lay(range(1, 5));
    QStringList voucherLines;
    for (int32_t i = 0; i < doc.lineCount(); ++i)
        if (doc.text(i).startsWith(u"Fiş No:"_s))
            voucherLines << doc.text(i).left(40).trimmed();
    EXPECT_EQ(voucherLines, (QStringList{u"Fiş No:     1 ( Açılış ) 01 Ocak 2024"_s,
                                         u"Fiş No:     2 ( Mahsup ) 15 Ocak 2024"_s,
                                         u"Fiş No:     3 ( Tahsil ) 31 Ocak 2024"_s,
                                         u"Fiş No:     5 ( Kapanış ) 10 Şubat 2024"_s}));
    // Pages count over the whole run.
    EXPECT_TRUE(doc.text(doc.lineCount() - 12).endsWith(u"Sayfa No:0004"_s));
}

// Regression: a line on an account missing from the chart was dropped.
TEST_F(VoucherFormsTest, MissingAccountIsPrintedWithAnEmptyName)
{
    const OnizDocument doc = lay(range(3, 3));
    const QString text = documentText(doc);
    // Debit 100-01 and 770-01 (not in the chart), credit 100-01, 120-01.
    int main100 = -1, main770 = -1, account770 = -1;
    for (int32_t i = 0; i < doc.lineCount(); ++i) {
        if (doc.text(i).startsWith(u"100 "_s) && main100 < 0)
            main100 = i + 1;
        if (doc.text(i).startsWith(u"770 "_s))
            main770 = i + 1;
        if (doc.text(i).startsWith(u" 770-01 "_s))
            account770 = i + 1;
    }
    ASSERT_GT(main100, 0) << text.toStdString();
    ASSERT_GT(main770, 0) << text.toStdString();
    ASSERT_GT(account770, 0) << text.toStdString();
    EXPECT_EQ(columns(doc, main100, 69, 85).trimmed(), u"500.00"_s);
    EXPECT_EQ(columns(doc, main100, 87, 103).trimmed(), QString());
    EXPECT_EQ(columns(doc, main770, 17, 51).trimmed(), QString());
    EXPECT_EQ(columns(doc, main770, 69, 85).trimmed(), u"10.00"_s);
    EXPECT_EQ(columns(doc, account770, 17, 51).trimmed(), QString());
    EXPECT_EQ(columns(doc, account770 + 1, 17, 51).trimmed(), u"GİDER"_s);
    // The totals count the missing account's line too.
    const QString totals = doc.text(doc.lineCount() - 2);
    EXPECT_EQ(totals.mid(68, 17).trimmed(), u"510.00"_s);
    EXPECT_EQ(totals.mid(86, 17).trimmed(), u"510.00"_s);
}

// Regression: a main account with lines on both sides showed one side.
TEST_F(VoucherFormsTest, MainAccountWithBothSidesShowsBothSums)
{
    // Debit lines come first: 320 stays open from the last debit line
    // into the first credit line.
    addVoucher(10, 3, QDate(2024, 5, 1), u"İKİ YÖN"_s);
    addLine({10, u"320-01", 0, "100", u"BORÇ", 0});
    addLine({10, u"320-01", 1, "40", u"ALACAK", 0});
    addLine({10, u"600", 1, "60", u"SATIŞ", 0});
    const OnizDocument doc = lay(range(10, 10));
    EXPECT_EQ(columns(doc, 6, 1, 3), u"320"_s);
    EXPECT_EQ(columns(doc, 6, 69, 85).trimmed(), u"100.00"_s);
    EXPECT_EQ(columns(doc, 6, 87, 103).trimmed(), u"40.00"_s);
}

TEST_F(VoucherFormsTest, FirstNumberAboveTheLastGivesNoLines)
{
    const OnizDocument doc = lay(range(5, 1));
    EXPECT_EQ(doc.lineCount(), 0);
    EXPECT_EQ(doc.endOfPage(), 65);
}

TEST_F(VoucherFormsTest, F6OpensTheFilledPreviewAndClosesTheOptions)
{
    auto *w = new fislist;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QPointer<fislist> options(w);
    w->TextBox1[0]->setText(u"2"_s);
    w->TextBox1[1]->setText(u"2"_s);
    QTest::keyClick(w->TextBox3, Qt::Key_F6);
    QApplication::processEvents();
    EXPECT_TRUE(!options || !options->isVisible());
    auto *preview = qobject_cast<onizl *>(LoadedWindow(u"onizl"_s));
    ASSERT_NE(preview, nullptr);
    const OnizDocument &doc = preview->onizctl1->document();
    ASSERT_GT(doc.lineCount(), 5);
    EXPECT_EQ(doc.text(1).trimmed(), u"M U H A S E B E     F İ Ş İ"_s);
    EXPECT_TRUE(doc.text(2).startsWith(u"Fiş No:     2 ( Mahsup ) 15 Ocak 2024"_s));
    // The fixture's options window ticks "Açıklama Yazılsın".
    EXPECT_TRUE(doc.text(3).startsWith(u"Açıklama: SATIŞ"_s));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    preview->close();
}

TEST_F(VoucherFormsTest, F6WithABadDateSaysSoAndKeepsTheOptionsOpen)
{
    fislist w;
    w.show();
    w.TextBox2[1]->setText(u"31.02.2024"_s);
    QTest::keyClick(w.TextBox3, Qt::Key_F6);
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().last().text, u"Fiş Bitiş Tarihi Hatalı. Düzeltiniz."_s);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(LoadedWindow(u"onizl"_s), nullptr);
}
