// The BA/BS documents and rows of one month: which lines make a document,
// which side it lands on, what the rows count and sum, the question for a
// document that does not balance, and the limit's cut.
#include "support/OtherComputer.h"
#include "declarations/BabsReport.h"

#include "BabsFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The rows as "code|title|tax|count|amount".
QStringList rowTexts(const std::vector<BabsReportRow> &rows)
{
    QStringList out;
    for (const BabsReportRow &r : rows)
        out << QStringList{r.code, r.title, r.taxNo, QString::number(r.count), r.amount.toText()}
                   .join(u'|');
    return out;
}

class BabsReportTest : public BabsTest {
protected:
    // Builds both sides of March 2026, answering every question with
    // answer and recording the questions asked.
    void build(bool answer = true)
    {
        questions.clear();
        BabsDocuments docs;
        ASSERT_TRUE(ReadBabsDocuments(gDatabase, 3, gFiscalYear, docs));
        auto ask = [&](const babscls &doc) {
            questions << BabsUnbalancedQuestion(doc);
            return answer;
        };
        std::vector<BabsReportRow> rows;
        ASSERT_TRUE(ListBabsRows(docs, BabsSide::BS, ask, rows));
        bs = rowTexts(rows);
        ASSERT_TRUE(ListBabsRows(docs, BabsSide::BA, ask, rows));
        ba = rowTexts(rows);
    }

    QStringList bs, ba, questions;
};

const QDate kMarch(2026, 3, 10);

TEST_F(BabsReportTest, DocumentsSidesAndRowsOfOneMonth)
{
    const QString customer = u"120-01-001|ALICI A.Ş.|1234567890"_s;
    const QString supplier = u"320-01-005|SATICI LTD.|5555555555"_s;
    const struct {
        const char *name;
        std::function<void()> post;
        QStringList bs, ba;
    } cases[] = {
        {"a sale is in BS only",
         [] { addSale(7, kMarch, u"120-01-001"_s, "1000.00", "180.00", "1180.00", u"F-1"_s); },
         {customer + u"|1|1000"_s},
         {}},
        {"a purchase is in BA",
         [] {
             addVoucher(8, kMarch);
             addLine(8, u"153-01"_s, 0, "1000.00", u"A-9"_s);
             addLine(8, u"191-01"_s, 0, "180.00", u"A-9"_s);
             addLine(8, u"320-01-005"_s, 1, "1180.00", u"A-9"_s);
         },
         {},
         {supplier + u"|1|1000"_s}},
        {"a purchase return is in BS",
         [] {
             addVoucher(9, kMarch);
             addLine(9, u"320-01-005"_s, 0, "590.00", u"IADE 1"_s);
             addLine(9, u"153-01"_s, 1, "500.00", u"IADE 1"_s);
             addLine(9, u"191-01"_s, 1, "90.00", u"IADE 1"_s);
         },
         {supplier + u"|1|500"_s},
         {}},
        {"one note in two vouchers is two documents",
         [] {
             addSale(10, kMarch, u"120-01-001"_s, "100.00", "18.00", "118.00", u"F-1"_s);
             addSale(11, kMarch, u"120-01-001"_s, "200.00", "36.00", "236.00", u"F-1"_s);
         },
         {customer + u"|2|300"_s},
         {}},
        {"two notes in one voucher are two documents",
         [] {
             addVoucher(12, kMarch);
             for (const QString &note : {u"F-1"_s, u"F-2"_s}) {
                 addLine(12, u"120-01-001"_s, 0, "118.00", note);
                 addLine(12, u"600-01"_s, 1, "100.00", note);
                 addLine(12, u"391-01"_s, 1, "18.00", note);
             }
         },
         {customer + u"|2|200"_s},
         {}},
        {"notes differing only in case are one document",
         [] {
             addVoucher(13, kMarch);
             addLine(13, u"120-01-001"_s, 0, "118.00", u"a12"_s);
             addLine(13, u"600-01"_s, 1, "100.00", u"A12"_s);
             addLine(13, u"391-01"_s, 1, "18.00", u"a12"_s);
             addVoucher(14, kMarch);
             addLine(14, u"120-01-002"_s, 0, "236.00", u"fiş i"_s);
             addLine(14, u"600-01"_s, 1, "200.00", u"FİŞ İ"_s);
             addLine(14, u"391-01"_s, 1, "36.00", u"Fiş İ"_s);
         },
         {customer + u"|1|100"_s, u"120-01-002|İKİNCİ ALICI|9876543210|1|200"_s},
         {}},
        {"an ASCII note typed in either case is one document whatever its i",
         [] {
             addVoucher(23, kMarch);
             addLine(23, u"120-01-001"_s, 0, "118.00", u"FIS-1"_s);
             addLine(23, u"600-01"_s, 1, "100.00", u"fis-1"_s);
             addLine(23, u"391-01"_s, 1, "18.00", u"Fıs-1"_s);
             addVoucher(24, kMarch);
             addLine(24, u"120-01-002"_s, 0, "236.00", u"iade"_s);
             addLine(24, u"600-01"_s, 1, "200.00", u"IADE"_s);
             addLine(24, u"391-01"_s, 1, "36.00", u"İADE"_s);
         },
         {customer + u"|1|100"_s, u"120-01-002|İKİNCİ ALICI|9876543210|1|200"_s},
         {}},
        {"goods lines of opposite sign net first",
         [] {
             addVoucher(15, kMarch);
             addLine(15, u"120-01-001"_s, 0, "1180.00", u"N-1"_s);
             addLine(15, u"600-01"_s, 1, "1500.00", u"N-1"_s);
             addLine(15, u"610-01"_s, 0, "500.00", u"N-1"_s);
             addLine(15, u"391-01"_s, 1, "180.00", u"N-1"_s);
         },
         {customer + u"|1|1000"_s},
         {}},
        {"another year's month is not read",
         [] { addSale(16, QDate(2025, 3, 10), u"120-01-001"_s, "100.00", "18.00", "118.00", u"F"_s); },
         {},
         {}},
        {"an unknown counterparty is belirsiz",
         [] { addSale(17, kMarch, u"120-09-999"_s, "100.00", "18.00", "118.00", u"F-5"_s); },
         {u"120-09-999|120-09-999-belirsiz||1|100"_s},
         {}},
        {"a note holding an apostrophe",
         [] { addSale(18, kMarch, u"120-01-001"_s, "100.00", "18.00", "118.00", u"O'NEIL 5"_s); },
         {customer + u"|1|100"_s},
         {}},
        {"lines without a note take no part",
         [] { addSale(19, kMarch, u"120-01-001"_s, "100.00", "18.00", "118.00", QString()); },
         {},
         {}},
        {"the last day of the month is read, the next month's first is not",
         [] {
             addSale(20, QDate(2026, 3, 31), u"120-01-001"_s, "100.00", "18.00", "118.00", u"F"_s);
             addSale(21, QDate(2026, 4, 1), u"120-01-001"_s, "50.00", "9.00", "59.00", u"F"_s);
             addSale(22, QDate(2026, 2, 28), u"120-01-001"_s, "50.00", "9.00", "59.00", u"F"_s);
         },
         {customer + u"|1|100"_s},
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearPostings();
        c.post();
        build();
        EXPECT_EQ(bs, c.bs);
        EXPECT_EQ(ba, c.ba);
        EXPECT_TRUE(questions.isEmpty()) << questions.join(u"||"_s).toStdString();
    }
}

// A note left off the counterparty line: the document does not balance,
// the question is asked, and whatever the answer nothing is listed, as
// its counterparty sum is 0.
TEST_F(BabsReportTest, NoteMissingOnTheCounterpartyLineAsksAndListsNothing)
{
    addVoucher(7, kMarch);
    addLine(7, u"120-01-001"_s, 0, "1180.00", QString());
    addLine(7, u"600-01"_s, 1, "1000.00", u"F-7"_s);
    addLine(7, u"391-01"_s, 1, "180.00", u"F-7"_s);
    const QString question = u"Kod :\r\nEvrak :F-7\r\nFiş No :7\r\nBakiye :-1180\r\n"
                             u" Bu Hesap İşlenişinde Bakiye Var.\r\n"
                             u" Bu İşlem Rapora Eklesin mi?"_s;
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        build(answer);
        EXPECT_TRUE(bs.isEmpty());
        EXPECT_TRUE(ba.isEmpty());
        EXPECT_EQ(questions, (QStringList{question, question})); // once per side
    }
}

// An unbalanced document kept by "Yes" counts with the goods sum it has;
// "No" drops it. The net debit shows its decimals as needed.
TEST_F(BabsReportTest, UnbalancedDocumentKeptOrDropped)
{
    addVoucher(7, kMarch);
    addLine(7, u"120-01-001"_s, 0, "1180.50", u"F-7"_s);
    addLine(7, u"600-01"_s, 1, "1000.00", u"F-7"_s);
    build(true);
    EXPECT_EQ(bs, QStringList{u"120-01-001|ALICI A.Ş.|1234567890|1|1000"_s});
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].startsWith(u"Kod :120-01-001\r\nEvrak :F-7\r\nFiş No :7\r\n"
                                        u"Bakiye :180.5\r\n"_s));
    build(false);
    EXPECT_TRUE(bs.isEmpty());
}

// The last counterparty line of a document names it.
TEST_F(BabsReportTest, LastCounterpartyLineNamesTheDocument)
{
    addVoucher(7, kMarch);
    addLine(7, u"120-01-001"_s, 0, "100.00", u"F"_s);
    addLine(7, u"120-01-002"_s, 0, "18.00", u"F"_s);
    addLine(7, u"600-01"_s, 1, "118.00", u"F"_s);
    build();
    EXPECT_EQ(bs, QStringList{u"120-01-002|İKİNCİ ALICI|9876543210|1|118"_s});
}

// The main account is the number of the first three characters; a code
// without three leading digits counts as goods.
TEST_F(BabsReportTest, LinesAreClassifiedByTheirMainAccount)
{
    const struct {
        const char16_t *kod;
        BabsLineKind kind;
    } cases[] = {
        {u"191", BabsLineKind::Vat},           {u"192-01", BabsLineKind::Vat},
        {u"391-01-001", BabsLineKind::Vat},    {u"392", BabsLineKind::Vat},
        {u"120-01", BabsLineKind::Counterparty}, {u"220", BabsLineKind::Counterparty},
        {u"320-01-005", BabsLineKind::Counterparty}, {u"420", BabsLineKind::Counterparty},
        {u"329-02", BabsLineKind::Counterparty}, {u"600-01", BabsLineKind::Goods},
        {u"153", BabsLineKind::Goods},         {u"12-0", BabsLineKind::Goods},
        {u"1a0", BabsLineKind::Goods},         {u"19", BabsLineKind::Goods},
        {u"", BabsLineKind::Goods},            {u"1201", BabsLineKind::Counterparty},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.kod).toStdString());
        EXPECT_EQ(ClassifyBabsLine(QString::fromUtf16(c.kod)), c.kind);
    }
}

// The limit compares the exact amount; only the display cuts.
TEST_F(BabsReportTest, LimitComparesTheExactAmount)
{
    std::vector<BabsReportRow> rows(3);
    rows[0].amount = *Currency::fromText(u"4999.99");
    rows[0].count = 2;
    rows[1].amount = *Currency::fromText(u"5000.00");
    rows[1].count = 1;
    rows[2].amount = *Currency::fromText(u"0.0001");
    rows[2].count = 4;
    const BabsListing at5000 = SplitAtLimit(rows, BabsLimitOf(u"5000"_s));
    ASSERT_EQ(at5000.listed.size(), 1u);
    EXPECT_EQ(at5000.listed[0], &rows[1]);
    EXPECT_EQ(at5000.belowTotal.toText(), u"4999.9901"_s);
    EXPECT_EQ(at5000.belowCount, 6);
    EXPECT_EQ(SplitAtLimit(rows, BabsLimitOf(QString())).listed.size(), 3u);
    EXPECT_EQ(WholeUnits(*Currency::fromText(u"1234.56")).toText(), u"1234"_s);
    EXPECT_EQ(WholeUnits(*Currency::fromText(u"0.40")).toText(), u"0"_s);
}

// The month's vouchers and their lines are separate statements, the lines
// taken by the span of voucher numbers listed. Another computer that
// stored two sales in one commit between them, one inside that span and
// one after it, gave a report of one of the two, a state that never
// existed; it is now read again and shows both.
TEST_F(BabsReportTest, RegressionACommitBetweenVouchersAndLinesShowsOneState)
{
    addSale(7, kMarch, u"120-01-001"_s, "1000.00", "180.00", "1180.00", u"F-7"_s);
    addSale(9, kMarch, u"120-01-001"_s, "1000.00", "180.00", "1180.00", u"F-9"_s);
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    other.commitAfterStatement(1, [](db::Database &d) {
        for (const int fisno : {8, 10}) {
            if (!d.execute(u"INSERT INTO fisgen (fisno, fistip, tarih) VALUES (?1, 1, ?2)"_s,
                           {fisno, kMarch})
                || !d.execute(
                    u"INSERT INTO fistra (kod, fisno, ba, tutar, babs) VALUES ('120-01-001', ?1, 0, 11800000, ?2)"_s,
                    {fisno, u"F-%1"_s.arg(fisno)})
                || !d.execute(
                    u"INSERT INTO fistra (kod, fisno, ba, tutar, babs) VALUES ('600-01', ?1, 1, 10000000, ?2)"_s,
                    {fisno, u"F-%1"_s.arg(fisno)})
                || !d.execute(
                    u"INSERT INTO fistra (kod, fisno, ba, tutar, babs) VALUES ('391-01', ?1, 1, 1800000, ?2)"_s,
                    {fisno, u"F-%1"_s.arg(fisno)}))
                return false;
        }
        return true;
    });
    build();
    other.stop();
    EXPECT_GT(other.statements(), 1);
    EXPECT_EQ(bs, QStringList{u"120-01-001|ALICI A.Ş.|1234567890|4|4000"_s});
}

// A month the query cannot read: the runner's message and no documents.
TEST_F(BabsReportTest, QueryFailureIsReported)
{
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DROP TABLE fisgen"_s));
    BabsDocuments docs;
    EXPECT_FALSE(ReadBabsDocuments(gDatabase, 3, gFiscalYear, docs));
    EXPECT_EQ(docs.size(), 0u);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Sql Rapor Yaratılamıyor"_s});
}

// Sums beyond the range of amounts are told and build nothing, instead
// of a crash or a wrapped sum.
TEST_F(BabsReportTest, SumBeyondTheRangeIsReportedNotListed)
{
    addVoucher(7, kMarch);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(TryExecuteSql(
            gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar, babs) VALUES (?1, 7, 0, ?2, 'F')"_s,
            {u"120-01-001"_s, Currency::fromRaw(INT64_MAX / 2 + 1)}));
    BabsDocuments docs;
    EXPECT_FALSE(ReadBabsDocuments(gDatabase, 3, gFiscalYear, docs));
    EXPECT_EQ(docs.size(), 0u);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Tutarlar Toplanamadı: Toplam Çok Büyük."_s});
}

} // namespace
