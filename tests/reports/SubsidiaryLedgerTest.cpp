// The subsidiary ledger: which accounts are listed, the carried-forward
// row, postings with their running balance, month totals of one month of
// one year, quantities, the ledger total; and its print with the totals
// carried from page to page.
#include "reports/SubsidiaryLedger.h"

#include "LedgerFixture.h"
#include "support/OtherComputer.h"
#include "printing/PrintTestSupport.h"
#include "printing/GridxModel.h"
#include "printing/prnx.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

class SubsidiaryLedgerTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        account(u"100"_s, u"KASA"_s, u"A"_s, u"CASH"_s);
        account(u"120"_s, u"ALICILAR"_s, u"A"_s);
        account(u"320"_s, u"SATICILAR"_s, u"A"_s);
        voucher(1, QDate(2023, 1, 20)); // an earlier year
        voucher(2, QDate(2024, 1, 15)); // before the start
        voucher(3, QDate(2024, 3, 1));  // on the start
        voucher(4, QDate(2024, 3, 20));
        voucher(42, QDate(2024, 4, 2));
        voucher(5, QDate(2025, 1, 3)); // after the end
        line(2, u"100"_s, 0, "70", 1, u"AÇILIŞ"_s);
        line(3, u"100"_s, 0, "100", 4, u"TAHSİLAT"_s);
        line(4, u"100"_s, 1, "250", 1.5, u"ÖDEME"_s);
        line(42, u"100"_s, 0, "30", 0, u"SATIŞ"_s);
        line(5, u"100"_s, 0, "999");
        line(3, u"120"_s, 0, "0", 0, u"BOŞ"_s);
        line(2, u"320"_s, 1, "40");
    }
    static LedgerOptions options()
    {
        LedgerOptions o;
        o.start = QDate(2024, 3, 1);
        o.end = QDate(2024, 12, 31);
        o.startCode = u"100"_s;
        o.endCodeBound = u"999-99-999"_s;
        return o;
    }
    static AccountLedger ledger(const LedgerOptions &o, const QString &code = u"100"_s)
    {
        AccountLedger l;
        EXPECT_EQ(BuildAccountLedger(gDatabase, o, code, l), LedgerBuild::Built);
        return l;
    }
    static QStringList texts(const AccountLedger &l)
    {
        QStringList out;
        for (const LedgerRow &r : l.rows)
            out << r.description;
        return out;
    }
    static Currency amount(const char *text) { return *Currency::fromText(QString::fromLatin1(text)); }
};

TEST_F(SubsidiaryLedgerTest, AccountsWithOnlyZeroAmountsAreNotListed)
{
    QueryDefHandle q;
    RecordsetHandle rs;
    ASSERT_TRUE(OpenLedgerAccounts(gDatabase, options(), q, rs));
    QStringList codes;
    do
        codes << ReadField(rs, u"kod"_s).toText();
    while (TryMoveNext(rs));
    EXPECT_EQ(codes, (QStringList{u"100"_s, u"320"_s}));

    LedgerOptions injected = options();
    injected.startCode = u"' OR ''='"_s;
    injected.endCodeBound = u"' OR ''='"_s;
    EXPECT_FALSE(OpenLedgerAccounts(gDatabase, injected, q, rs));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(SubsidiaryLedgerTest, CarriedForwardRowOnlyWithItsOptionAndANonZeroEarlierAmount)
{
    const struct {
        const char *name;
        bool option;
        const char16_t *code;
        bool row;
        const char *total;
    } cases[] = {
        {"with option", true, u"100", true, "200"},
        {"without option", false, u"100", false, "130"},
        {"earlier amounts only", true, u"320", false, ""},
    };
    for (const auto &c : cases) {
        LedgerOptions o = options();
        o.includePriorBalance = c.option;
        const AccountLedger l = ledger(o, QString::fromUtf16(c.code));
        ASSERT_FALSE(l.rows.empty()) << c.name;
        EXPECT_EQ(l.rows.front().kind == LedgerRow::CarriedForward, c.row) << c.name;
        EXPECT_EQ(l.rows.back().description, u"Muavin Toplamı"_s) << c.name;
        const Currency debit = l.rows.back().debit;
        EXPECT_EQ(debit, *c.total ? amount(c.total) : Currency()) << c.name;
    }
    // 320's earlier credit makes its total, with no row of its own.
    const AccountLedger supplier = ledger(options(), u"320"_s);
    EXPECT_EQ(texts(supplier), QStringList{u"Muavin Toplamı"_s});
    EXPECT_EQ(supplier.rows.back().creditBalance, amount("40"));

    const AccountLedger cash = ledger(options());
    EXPECT_EQ(cash.rows.front().description, u"Devir"_s);
    EXPECT_EQ(cash.rows.front().debit, amount("70"));
    EXPECT_EQ(cash.rows.front().debitBalance, amount("70"));
    EXPECT_EQ(cash.name, u"KASA"_s);
}

TEST_F(SubsidiaryLedgerTest, PostingsCarryTheRunningBalanceAndSixDigitVoucherNumbers)
{
    LedgerOptions o = options();
    o.showQuantities = true;
    const AccountLedger l = ledger(o);
    ASSERT_EQ(l.rows.size(), 5u);
    const LedgerRow &first = l.rows[1];
    EXPECT_EQ(first.date, QDate(2024, 3, 1));
    EXPECT_EQ(first.voucher, u"000003"_s);
    EXPECT_EQ(first.debitBalance, amount("170"));
    const LedgerRow &payment = l.rows[2];
    EXPECT_EQ(payment.credit, amount("250"));
    EXPECT_EQ(payment.creditBalance, amount("80"));
    EXPECT_DOUBLE_EQ(payment.quantityLeft, 3.5); // 1 earlier + 4 - 1.5
    EXPECT_EQ(l.rows[3].voucher, u"000042"_s);
    EXPECT_EQ(l.rows[3].creditBalance, amount("50"));
    EXPECT_EQ(l.rows[4].debit, amount("200"));
    EXPECT_EQ(l.rows[4].credit, amount("250"));
    EXPECT_EQ(l.rows[4].creditBalance, amount("50"));
}

// The account's name and its postings are read by two statements.
// Another computer that renamed the account and posted to it in one
// commit between them gave a ledger of the old name with the new
// posting, a state that never existed; the ledger now shows the state
// before or the state after the commit, wherever the commit falls.
TEST_F(SubsidiaryLedgerTest, RegressionACommitBetweenNameAndPostingsShowsOneState)
{
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    const auto renameAndPost = [](db::Database &d) {
        return d.execute(u"UPDATE hesplan SET isim = 'YENİ KASA' WHERE kod = '100'"_s)
               && d.execute(u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) "
                            u"VALUES ('100', 42, 0, 4000000, 99, 'R99')"_s);
    };
    const auto undo = [](db::Database &d) {
        return d.execute(u"UPDATE hesplan SET isim = 'KASA' WHERE kod = '100'"_s)
               && d.execute(u"DELETE FROM fistra WHERE refer = 'R99'"_s);
    };
    const auto state = [](const AccountLedger &l) {
        return std::pair{l.name, l.rows.back().debit};
    };
    const auto before = state(ledger(options()));
    ASSERT_TRUE(other.commit(renameAndPost));
    const auto after = state(ledger(options()));
    ASSERT_TRUE(other.commit(undo));
    EXPECT_EQ(before, std::pair(u"KASA"_s, amount("200")));
    EXPECT_EQ(after, std::pair(u"YENİ KASA"_s, amount("600")));

    int fired = 0;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        other.commitAfterStatement(n, renameAndPost, true);
        const auto read = state(ledger(options()));
        other.stop();
        EXPECT_TRUE(read == before || read == after) << read.first.toStdString();
        if (other.fired()) {
            ++fired;
            ASSERT_TRUE(other.commit(undo));
        }
    }
    EXPECT_GE(fired, 2);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// A ledger that meets a commit at every reading is built all the same:
// its last reading holds the file's read lock, and it shows one committed
// state with no message.
TEST_F(SubsidiaryLedgerTest, ALedgerThatKeepsMeetingCommitsIsBuiltFromOneState)
{
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    other.commitAfterEveryStatement([](db::Database &d) {
        return d.execute(u"UPDATE fistra SET aciklama = aciklama || '.' WHERE fisno = 42"_s);
    }, true);
    AccountLedger l;
    EXPECT_EQ(BuildAccountLedger(gDatabase, options(), u"100"_s, l), LedgerBuild::Built);
    other.stop();
    EXPECT_GT(other.blocked(), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    ASSERT_FALSE(l.rows.empty());
    const AccountLedger again = ledger(options());
    EXPECT_EQ(texts(l), texts(again));
    EXPECT_EQ(l.rows.back().debit, again.rows.back().debit);
}

TEST_F(SubsidiaryLedgerTest, MonthTotalsKeepTheRunningBalanceAndTheYear)
{
    // January of two years with nothing between: two month totals.
    line(1, u"120"_s, 0, "5", 0, u"ESKİ"_s);
    line(2, u"120"_s, 0, "6", 0, u"YENİ"_s);
    LedgerOptions o = options();
    o.start = QDate(2023, 1, 1);
    o.monthlyTotals = true;
    const AccountLedger l = ledger(o);
    EXPECT_EQ(texts(l), (QStringList{u"AÇILIŞ"_s, u"Ay Toplamı"_s, u"TAHSİLAT"_s, u"ÖDEME"_s,
                                     u"Ay Toplamı"_s, u"SATIŞ"_s, u"Ay Toplamı"_s,
                                     u"Muavin Toplamı"_s}));
    const AccountLedger client = ledger(o, u"120"_s);
    EXPECT_EQ(texts(client), (QStringList{u"ESKİ"_s, u"Ay Toplamı"_s, u"YENİ"_s, u"Ay Toplamı"_s,
                                          u"BOŞ"_s, u"Ay Toplamı"_s, u"Muavin Toplamı"_s}));
    EXPECT_EQ(client.rows[1].debit, amount("5"));
    EXPECT_EQ(client.rows[3].debit, amount("6"));

    // March's total: its own sums, but the balance of everything so far.
    const LedgerRow &march = l.rows[4];
    EXPECT_EQ(march.debit, amount("100"));
    EXPECT_EQ(march.credit, amount("250"));
    EXPECT_EQ(march.creditBalance, amount("80"));
    EXPECT_EQ(l.rows.back().debit, amount("200")); // month totals are not added in
}

TEST_F(SubsidiaryLedgerTest, UnknownCodeAndForeignNames)
{
    LedgerOptions o = options();
    EXPECT_EQ(ledger(o, u"999"_s).name, u"Tanımlanmayan Hesap Kodu"_s);
    o.showForeignNames = true;
    EXPECT_EQ(ledger(o, u"999"_s).name, u"UnKonwn Code"_s);
    EXPECT_EQ(ledger(o).name, u"CASH"_s);
    EXPECT_TRUE(ledger(o, u"999"_s).rows.empty());
}

TEST_F(SubsidiaryLedgerTest, PrintCarriesTotalsFromPageToPage)
{
    // 60 postings of 1.00: with 22 lines a page, 9 rows a page.
    voucher(7, QDate(2024, 5, 1));
    for (int i = 0; i < 60; ++i)
        line(7, u"320"_s, 0, "1", 0, u"SATIR %1"_s.arg(i));
    const LedgerOptions o = options();
    const AccountLedger l = ledger(o, u"320"_s);
    GridxModel grid;
    for (const LedgerColumn &c : LedgerColumns(o))
        grid.addColumn({c.heading, c.type, c.width, uint8_t(c.type == 3 ? 2 : 0),
                        uint8_t(c.type == 3 ? 3 : 0), QString()});
    for (const LedgerRow &r : l.rows) {
        grid.createRow();
        const std::vector<LedgerCell> cells = LedgerRowCells(o, r);
        for (size_t k = 0; k < cells.size(); ++k)
            grid.setCell(int(k + 1), cells[k].style, cells[k].value);
    }
    gPrintLinesPerPage = 22;
    gPrintTitle = u"MUAVİN DEFTERİ"_s;
    gPrintDateOn = false;
    prnx prnx1;
    PrintLedger(prnx1, 2, grid, o, l.code, l.name);
    const QStringList lines = printedLines(readBytes(capture()));
    QStringList totals, carried;
    for (const QString &s : lines) {
        if (s.trimmed().startsWith(u"TOPLAM"_s))
            totals << s.simplified();
        if (s.trimmed().startsWith(u"Önceki Sayfadan Devir"_s))
            carried << s.simplified();
    }
    // Devir row (40.00 credit) and 60 postings = 61 rows; the first page
    // holds 9 rows, the others 8 after their carried-forward line.
    ASSERT_GE(totals.size(), 2);
    ASSERT_EQ(carried.size(), totals.size() - 1);
    EXPECT_EQ(carried.first(), totals.first().replace(u"TOPLAM"_s, u"Önceki Sayfadan Devir"_s));
    EXPECT_EQ(totals.last(), u"TOPLAM 60.00 40.00 20.00"_s);
    EXPECT_EQ(lines.size() % 22, 0);
    EXPECT_TRUE(lines[2].startsWith(u"Hesap Kodu : 320"_s));
    EXPECT_TRUE(lines[3].startsWith(u"Hesap Adı  : SATICILAR"_s));
}

// On a graphic page every field holds what it holds on the line printer:
// six-digit voucher numbers, full dates, long descriptions and amounts are
// narrowed to their columns, never cut nor turned to "#".
TEST_F(SubsidiaryLedgerTest, GraphicPrintCutsNoVoucherNumberDateOrName)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF cannot be read back";
    account(u"770"_s, u"GENEL YÖNETİM GİDERLERİ"_s, u"A"_s);
    voucher(123456, QDate(2024, 12, 31));
    voucher(987654, QDate(2024, 11, 30));
    line(123456, u"770"_s, 0, "1234567.89", 0, u"KIRA ÖDEMESİ ARALIK MERKEZ BÜROSU"_s);
    line(987654, u"770"_s, 1, "45000", 0, u"DÖNEM SONU DÜZELTME KAYDI KASIM AY"_s);
    const LedgerOptions o = options();
    const AccountLedger l = ledger(o, u"770"_s);
    GridxModel grid;
    for (const LedgerColumn &c : LedgerColumns(o))
        grid.addColumn({c.heading, c.type, c.width, uint8_t(c.type == 3 ? 2 : 0),
                        uint8_t(c.type == 3 ? 3 : 0), QString()});
    for (const LedgerRow &r : l.rows) {
        grid.createRow();
        const std::vector<LedgerCell> cells = LedgerRowCells(o, r);
        for (size_t k = 0; k < cells.size(); ++k)
            grid.setCell(int(k + 1), cells[k].style, cells[k].value);
    }
    gPrintTitle = u"MUAVİN DEFTERİ"_s;
    gPrintOrientation = 1;
    prnx prnx1;
    PrintLedger(prnx1, 1, grid, o, l.code, l.name);
    const QStringList pdfs = QDir(homeDir() + u"Documents/"_s).entryList({u"*.pdf"_s});
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = pdfText(homeDir() + u"Documents/"_s + pdfs.first());
    for (const QString &field :
         {u"123456"_s, u"987654"_s, u"31.12.2024"_s, u"30.11.2024"_s,
          u"KIRA ÖDEMESİ ARALIK MERKEZ BÜROSU"_s, u"DÖNEM SONU DÜZELTME KAYDI KASIM AY"_s,
          u"1,234,567.89"_s, u"45,000.00"_s, u"1,189,567.89"_s, u"GENEL YÖNETİM GİDERLERİ"_s})
        EXPECT_TRUE(text.contains(field)) << field.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u'#')) << text.toStdString();
}

} // namespace
