// The trial balance build: the roll-up into every parent the chart holds
// (an account missing from the chart passes its sums on and is not
// shown), period and cumulative sums, the filters by level and balance,
// the code range, builds that do not share sums, the grand total; and its
// print: page breaks, the TOPLAM line and the raw bytes.
#include "support/OtherComputer.h"
#include "reports/TrialBalance.h"

#include "LedgerFixture.h"
#include "printing/GoldenHex.h"
#include "printing/GridxModel.h"
#include "printing/PrintTestSupport.h"
#include "printing/prnx.h"
#include "support/WriteFaults.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

class TrialBalanceTest : public LedgerTest {
protected:
    MizanOptions options(uint8_t level = 3, const QString &startCode = QString(),
                         const QString &endCode = QString()) const
    {
        MizanOptions o;
        o.start = QDate(2024, 3, 1);
        o.end = QDate(2024, 3, 31);
        o.startCode = startCode;
        o.endCode = endCode;
        o.endCodeBound = MizanEndCodeBound(endCode);
        o.level = level;
        return o;
    }
    static MizanReport build(const MizanOptions &o)
    {
        MizanReport r;
        EXPECT_EQ(BuildMizan(gDatabase, o, r), MizanBuild::Built);
        return r;
    }
    static QStringList codes(const MizanReport &r)
    {
        QStringList out;
        for (const MizanRow &row : r.rows)
            out << row.code;
        return out;
    }
    static const MizanRow *find(const MizanReport &r, const QString &code)
    {
        for (const MizanRow &row : r.rows)
            if (row.code == code)
                return &row;
        return nullptr;
    }
    static Currency amount(const char *text) { return *Currency::fromText(QString::fromLatin1(text)); }

    // 100 > 100-01 > 100-01-001 in the chart; 100-02-005 has postings but
    // no account, and no 100-02 above it.
    void chainFixture()
    {
        account(u"100"_s, u"KASA"_s, u"A"_s);
        account(u"100-01"_s, u"MERKEZ KASA"_s, u"G"_s);
        account(u"100-01-001"_s, u"TL KASA"_s, u"M"_s);
        voucher(1, QDate(2024, 2, 10)); // before the period
        voucher(2, QDate(2024, 3, 5));
        voucher(3, QDate(2024, 4, 1)); // after it
        line(1, u"100-01-001"_s, 0, "70");
        line(2, u"100-01-001"_s, 0, "100", 5);
        line(2, u"100-02-005"_s, 0, "50");
        line(2, u"100"_s, 1, "30", 2);
        line(3, u"100-01-001"_s, 0, "999");
    }
};

TEST_F(TrialBalanceTest, SumsRollUpTheChainAndAnAccountMissingFromTheChartIsHidden)
{
    chainFixture();
    const MizanReport r = build(options());
    EXPECT_EQ(codes(r), (QStringList{u"100"_s, u"100-01"_s, u"100-01-001"_s}));

    const MizanRow *main = find(r, u"100"_s);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->sums.debit, amount("150")); // 100 from below, 50 of the orphan
    EXPECT_EQ(main->sums.credit, amount("30"));
    EXPECT_EQ(main->debitBalance, amount("120"));
    EXPECT_EQ(main->name, u"KASA"_s);
    EXPECT_EQ(main->style, 1);
    EXPECT_DOUBLE_EQ(main->sums.quantityIn, 5);
    EXPECT_DOUBLE_EQ(main->sums.quantityOut, 2);

    const MizanRow *group = find(r, u"100-01"_s);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->sums.debit, amount("100")); // the orphan is not below 100-01
    EXPECT_EQ(group->style, 2);
    EXPECT_EQ(find(r, u"100-01-001"_s)->style, 0);
}

TEST_F(TrialBalanceTest, APostingBeforeTheStartCountsOnlyCumulatively)
{
    chainFixture();
    MizanOptions o = options();
    const MizanReport plain = build(o);
    const MizanRow *leaf = find(plain, u"100-01-001"_s);
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->sums.debit, amount("100"));
    EXPECT_EQ(leaf->sums.cumDebit, amount("170")); // never the posting after the end
    EXPECT_EQ(leaf->debitBalance, amount("100"));

    o.cumulative = true;
    const MizanReport cumulative = build(o);
    EXPECT_EQ(find(cumulative, u"100-01-001"_s)->debitBalance, amount("170"));
    EXPECT_EQ(find(cumulative, u"100"_s)->debitBalance, amount("190")); // 220 - 30
}

// The chart and the sums are two statements. Another computer that
// renamed an account and posted to it in one commit between them gave a
// trial balance of the old name with the new sums, a state that never
// existed; it is now read again and shows the state after the commit.
TEST_F(TrialBalanceTest, RegressionACommitBetweenChartAndSumsShowsOneState)
{
    chainFixture();
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    other.commitAfterStatement(1, [](db::Database &d) {
        return d.execute(u"UPDATE hesplan SET isim = 'YENİ KASA' WHERE kod = '100-01-001'"_s)
               && d.execute(u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) "
                            u"VALUES ('100-01-001', 2, 0, 400000, 99, 'R99')"_s);
    });
    const MizanReport r = build(options());
    other.stop();
    EXPECT_GT(other.statements(), 1);
    const MizanRow *leaf = find(r, u"100-01-001"_s);
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->name, u"YENİ KASA"_s);
    EXPECT_EQ(leaf->sums.debit, amount("140"));
}

TEST_F(TrialBalanceTest, LevelHideZeroAndCumulativeChooseTheRows)
{
    // 100's chain balances in the period but not cumulatively; 320's
    // chain has a credit balance either way; 600 has no posting at all.
    account(u"100"_s, u"KASA"_s, u"A"_s);
    account(u"100-01"_s, u"MERKEZ"_s, u"G"_s);
    account(u"100-01-001"_s, u"TL"_s, u"M"_s);
    account(u"320"_s, u"SATICILAR"_s, u"A"_s);
    account(u"320-01"_s, u"YURTİÇİ"_s, u"G"_s);
    account(u"320-01-001"_s, u"ALİ"_s, u"M"_s);
    account(u"600"_s, u"SATIŞLAR"_s, u"A"_s);
    voucher(1, QDate(2024, 1, 2));
    voucher(2, QDate(2024, 3, 2));
    line(1, u"100-01-001"_s, 0, "70");
    line(2, u"100-01-001"_s, 0, "100");
    line(2, u"100-01-001"_s, 1, "100");
    line(2, u"320-01-001"_s, 1, "200");

    const struct {
        const char *name;
        uint8_t level;
        bool hideZero, cumulative;
        QStringList rows;
    } cases[] = {
        {"main", 0, false, false, {u"100"_s, u"320"_s}},
        {"main hiding balanced ones", 0, true, false, {u"320"_s}},
        {"main hiding, cumulative", 0, true, true, {u"100"_s, u"320"_s}},
        {"group", 1, false, false, {u"100-01"_s, u"320-01"_s}},
        {"group hiding", 1, true, false, {u"320-01"_s}},
        {"subsidiary hiding", 2, true, false, {u"320-01-001"_s}},
        {"subsidiary", 2, false, true, {u"100-01-001"_s, u"320-01-001"_s}},
        {"all hiding, cumulative", 3, true, true,
         {u"100"_s, u"100-01"_s, u"100-01-001"_s, u"320"_s, u"320-01"_s, u"320-01-001"_s}},
        {"all hiding", 3, true, false, {u"320"_s, u"320-01"_s, u"320-01-001"_s}},
    };
    for (const auto &c : cases) {
        MizanOptions o = options(c.level);
        o.hideZeroBalances = c.hideZero;
        o.cumulative = c.cumulative;
        EXPECT_EQ(codes(build(o)), c.rows) << c.name;
    }
}

TEST_F(TrialBalanceTest, TheEndCode120CoversEverySubAccountOf120)
{
    EXPECT_EQ(MizanEndCodeBound(u"120"_s), u"120-99-999"_s);
    EXPECT_EQ(MizanEndCodeBound(QString()), u"999-99-999"_s);
    account(u"120"_s, u"ALICILAR"_s, u"A"_s);
    account(u"120-99-999"_s, u"SON ALICI"_s, u"M"_s);
    account(u"121"_s, u"SENETLER"_s, u"A"_s);
    voucher(1, QDate(2024, 3, 2));
    line(1, u"120-99-999"_s, 0, "10");
    line(1, u"121"_s, 1, "10");
    EXPECT_EQ(codes(build(options(3, u"120"_s, u"120"_s))), (QStringList{u"120"_s, u"120-99-999"_s}));
}

TEST_F(TrialBalanceTest, CodesOfTheRangeAreValuesNotStatementText)
{
    chainFixture();
    // Spliced into the statement these would select every account.
    const MizanReport r = build(options(3, u"' OR 1=1 --"_s, u"0' OR '1'='1"_s));
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(TrialBalanceTest, ASecondBuildLeavesNoStaleSumsAndTheStoredTableAlone)
{
    chainFixture();
    account(u"320"_s, u"SATICILAR"_s, u"A"_s);
    line(2, u"320"_s, 1, "120");
    // A row the file holds in the stored work table stays as it is.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO mizan (kod, borc) VALUES ('320', 5)"_s));
    const QString before = DatabaseSnapshot(*gDatabase);

    const MizanReport all = build(options());
    EXPECT_EQ(find(all, u"320"_s)->sums.credit, amount("120"));
    EXPECT_EQ(find(all, u"320"_s)->sums.debit, Currency());
    const MizanReport onlyKasa = build(options(3, u"100"_s, u"100"_s));
    EXPECT_EQ(codes(onlyKasa), (QStringList{u"100"_s, u"100-01"_s, u"100-01-001"_s}));
    EXPECT_EQ(find(onlyKasa, u"100"_s)->sums.debit, amount("150"));
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);

    // A range without postings has no rows and no total row.
    const MizanReport none = build(options(3, u"500"_s, u"599"_s));
    EXPECT_TRUE(none.rows.empty());
    EXPECT_FALSE(none.hasTotalRow);
}

TEST_F(TrialBalanceTest, GeneralTrialBalanceCountsEveryAmountOnceInItsGrandTotal)
{
    chainFixture();
    MizanOptions o = options(3);
    MizanReport r = build(o);
    EXPECT_EQ(r.totals.debit, amount("150"));
    EXPECT_EQ(r.totals.credit, amount("30"));
    EXPECT_EQ(r.totals.debitBalance, amount("120"));
    EXPECT_EQ(r.totals.cumDebit, amount("220"));
    EXPECT_TRUE(r.hasTotalRow);

    o.mainAccountsTotalOnly = true;
    EXPECT_EQ(build(o).totals.debit, amount("150"));

    // The subsidiary level adds every row it shows.
    EXPECT_EQ(build(options(2)).totals.debit, amount("100"));
}

TEST_F(TrialBalanceTest, CaptionsAndCellsFollowTheOptions)
{
    EXPECT_EQ(MizanCaption(0, QDate(2024, 3, 1), QDate(2024, 3, 31)),
              u"Ana Hesaplar Mizanı (01 Mart 2024 ile 31 Mart 2024 arası )"_s);
    EXPECT_EQ(MizanLevelTitle(3), u"GENEL MİZAN RAPORU"_s);
    MizanOptions o = options();
    o.cumulative = true;
    o.showQuantities = true;
    QStringList headings;
    for (const MizanColumn &c : MizanColumns(o))
        headings << c.heading;
    EXPECT_EQ(headings, (QStringList{u"Hesap Kodu"_s, u"Hesap Adı"_s, u"Borç"_s, u"Alacak"_s,
                                     u"Kümüle Borç"_s, u"Kümüle Alacak"_s, u"Borç Bakiye"_s,
                                     u"Alacak Bakiye"_s, u"Giren"_s, u"Çıkan"_s, u"Kalan"_s}));
    MizanTotals t;
    const std::vector<FieldValue> total = MizanTotalCells(o, t);
    ASSERT_EQ(total.size(), 11u);
    EXPECT_EQ(total[1].toText(), u"GENEL TOPLAM.."_s);
}

// --- Print ------------------------------------------------------------------

class TrialBalancePrintTest : public TrialBalanceTest {
protected:
    void SetUp() override
    {
        TrialBalanceTest::SetUp();
        gPrintLinesPerPage = 66;
        gPrintTitle = u"GENEL MİZAN RAPORU"_s;
        gPrintDateOn = false; // the date would change the bytes every day
        gPrintCompanyOn = true;
        gPrintPageNumberOn = true;
    }
    // A grid of n account rows (main accounts of 10.00 debit each) and
    // the grand-total row.
    static void fill(GridxModel &grid, const MizanOptions &o, int n)
    {
        for (const MizanColumn &c : MizanColumns(o))
            grid.addColumn({c.heading, c.number ? 3 : 0, c.width, uint8_t(c.number ? 2 : 0),
                            uint8_t(c.number ? 3 : 0), QString()});
        MizanTotals t;
        for (int i = 0; i < n; ++i) {
            MizanRow row;
            row.code = QString::number(100 + i);
            row.name = u"HESAP %1"_s.arg(i);
            row.sums.debit = row.sums.cumDebit = row.debitBalance = Currency::fromUnits(10);
            grid.createRow();
            const std::vector<FieldValue> cells = MizanRowCells(o, row);
            for (size_t k = 0; k < cells.size(); ++k)
                grid.setCell(int(k + 1), 1, cells[k]);
            t.debit += row.sums.debit;
        }
        grid.createRow();
        const std::vector<FieldValue> cells = MizanTotalCells(o, t);
        for (size_t k = 0; k < cells.size(); ++k)
            grid.setCell(int(k + 1), 17, cells[k]);
    }
    QStringList print(const GridxModel &grid, const MizanOptions &o)
    {
        prnx prnx1;
        PrintMizan(prnx1, 2, grid, o);
        return printedLines(readBytes(capture()));
    }
    static QStringList starting(const QStringList &lines, const QString &start)
    {
        QStringList out;
        for (const QString &l : lines)
            if (l.trimmed().startsWith(start))
                out << l;
        return out;
    }
};

TEST_F(TrialBalancePrintTest, FiftyThreeRowsFillOnePageAndTheFiftyFourthStartsAnother)
{
    for (const int n : {53, 54}) {
        QFile::remove(capture());
        GridxModel grid;
        const MizanOptions o = options();
        fill(grid, o, n);
        const QStringList lines = print(grid, o);
        const int pages = n == 53 ? 1 : 2;
        EXPECT_EQ(lines.size(), 66 * pages) << n;
        EXPECT_EQ(starting(lines, u"TOPLAM"_s).size(), pages) << n;
        EXPECT_EQ(starting(lines, u"Sayfa"_s).size(), pages) << n;
        EXPECT_TRUE(starting(lines, u"GENEL TOPLAM"_s).isEmpty()) << n;
        // The last TOPLAM carries every row: n times 10.00 on the debit.
        const QString last = starting(lines, u"TOPLAM"_s).last();
        EXPECT_TRUE(last.contains(u"%1.00"_s.arg(n * 10))) << last.toStdString();
    }
}

TEST_F(TrialBalancePrintTest, CumulativeTotalsLineCarriesSixTotals)
{
    GridxModel grid;
    MizanOptions o = options(2);
    o.cumulative = true;
    fill(grid, o, 3);
    const QStringList lines = print(grid, o);
    const QStringList totals = starting(lines, u"TOPLAM"_s);
    ASSERT_EQ(totals.size(), 1);
    // Label in 34 columns, then debit, credit, cumulative debit and credit,
    // debit and credit balance in 15 each: the credit totals are empty.
    const QString expected = u"TOPLAM "_s.rightJustified(34) + u"30.00"_s.rightJustified(15)
                             + u" "_s + QString(15, u' ') + u" "_s + u"30.00"_s.rightJustified(15)
                             + u" "_s + QString(15, u' ') + u" "_s + u"30.00"_s.rightJustified(15)
                             + u" "_s + QString(15, u' ');
    EXPECT_EQ(totals.first(), expected);
    EXPECT_TRUE(lines.contains(
        u"KOD           HESAP ADI            BORÇ            ALACAK          K.BORÇ          "
        "K.ALACAK        B.BAKİYE        A.BAKİYE       "_s));
}

TEST_F(TrialBalancePrintTest, RawBytesOfABuiltTrialBalanceMatchTheGoldenDump)
{
    chainFixture();
    MizanOptions o = options(3, u"100"_s, u"100"_s);
    const MizanReport r = build(o);
    GridxModel grid;
    for (const MizanColumn &c : MizanColumns(o))
        grid.addColumn({c.heading, c.number ? 3 : 0, c.width, uint8_t(c.number ? 2 : 0),
                        uint8_t(c.number ? 3 : 0), QString()});
    for (const MizanRow &row : r.rows) {
        grid.createRow();
        const std::vector<FieldValue> cells = MizanRowCells(o, row);
        for (size_t k = 0; k < cells.size(); ++k)
            grid.setCell(int(k + 1), row.style, cells[k]);
    }
    grid.createRow();
    const std::vector<FieldValue> total = MizanTotalCells(o, r.totals);
    for (size_t k = 0; k < total.size(); ++k)
        grid.setCell(int(k + 1), 17, total[k]);

    prnx prnx1;
    PrintMizan(prnx1, 2, grid, o);
    const QByteArray bytes = readBytes(capture());
    EXPECT_EQ(hexDump(bytes), goldenHex(u"mizan-raw-print"_s, bytes));
    const QStringList lines = printedLines(bytes);
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[2].left(34), u"Dönem    : 01.03.2024 - 31.03.2024"_s);
    EXPECT_EQ(lines[3].left(20), u"Hesaplar : 100 - 100"_s);
    // The general trial balance totals the main rows only: 150.00 once.
    EXPECT_EQ(starting(lines, u"TOPLAM"_s).first().simplified(), u"TOPLAM 150.00 30.00 120.00"_s);
}

// On a graphic page every field holds what it holds on the line printer
// and no more: long account names and the period stay inside their
// columns, as a whole, and no amount is turned to "#".
TEST_F(TrialBalancePrintTest, GraphicPrintKeepsNamesAndThePeriodInsideTheirColumns)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF cannot be read back";
    account(u"391"_s, u"HESAPLANAN KDV %18"_s, u"A"_s);
    account(u"770"_s, u"GENEL YÖNETİM GİDERLERİ"_s, u"A"_s);
    voucher(1, QDate(2024, 3, 31));
    line(1, u"770"_s, 0, "12345678.90");
    line(1, u"391"_s, 1, "12345678.90");
    MizanOptions o = options(3);
    o.end = QDate(2024, 12, 31);
    o.cumulative = true; // the name has 20 columns
    const MizanReport r = build(o);
    GridxModel grid;
    for (const MizanColumn &c : MizanColumns(o))
        grid.addColumn({c.heading, c.number ? 3 : 0, c.width, uint8_t(c.number ? 2 : 0),
                        uint8_t(c.number ? 3 : 0), QString()});
    for (const MizanRow &row : r.rows) {
        grid.createRow();
        const std::vector<FieldValue> cells = MizanRowCells(o, row);
        for (size_t k = 0; k < cells.size(); ++k)
            grid.setCell(int(k + 1), row.style, cells[k]);
    }
    grid.createRow();
    const std::vector<FieldValue> total = MizanTotalCells(o, r.totals);
    for (size_t k = 0; k < total.size(); ++k)
        grid.setCell(int(k + 1), 17, total[k]);
    gPrintOrientation = 1;
    prnx prnx1;
    PrintMizan(prnx1, 1, grid, o);
    const QStringList pdfs = QDir(homeDir() + u"Documents/"_s).entryList({u"*.pdf"_s});
    ASSERT_EQ(pdfs.size(), 1);
    const QString path = homeDir() + u"Documents/"_s + pdfs.first();
    const QString text = pdfText(path);
    // What the line printer holds: the name cut to its 20 columns.
    for (const QString &field : {u"01.03.2024 - 31.12.2024"_s, u"HESAPLANAN KDV %18"_s,
                                 u"GENEL YÖNETİM GİDERL"_s, u"12,345,678.90"_s})
        EXPECT_TRUE(text.contains(field)) << field.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u'#')) << text.toStdString();

    // The headings start their columns: KOD at 0, BORÇ at 35 (13 + 1 + 20 + 1).
    const QList<PdfWord> words = pdfWords(path);
    const PdfWord *kod = findWord(words, u"KOD"_s);
    const PdfWord *borc = findWord(words, u"BORÇ"_s);
    ASSERT_TRUE(kod && borc);
    const double column = (borc->xMin - kod->xMin) / 35;
    const struct {
        const char16_t *word;
        int endColumn;
    } inside[] = {{u"%18", 34}, {u"GİDERL", 34}, {u"31.12.2024", 34}};
    for (const auto &w : inside) {
        const PdfWord *found = findWord(words, QString::fromUtf16(w.word));
        ASSERT_TRUE(found) << QString::fromUtf16(w.word).toStdString();
        EXPECT_LE(found->xMax, kod->xMin + w.endColumn * column + 0.5)
            << QString::fromUtf16(w.word).toStdString();
    }
}

} // namespace
