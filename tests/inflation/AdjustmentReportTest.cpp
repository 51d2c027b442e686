// The adjustment report without its window, on the worked fixture: every
// row and cell to the kuruş with both totals (the side rules, an account
// missing from the chart, a row of tutar 0 whose depreciation counts, the
// rows 257 and 268), and the cases that give no row.
#include "inflation/AdjustmentReport.h"

#include "AdjustmentFixture.h"
#include "support/OtherComputer.h"

using namespace Qt::StringLiterals;

namespace {

// "kod|isim|side|before D|before C|after D|after C|diff D|diff C".
QStringList cells(const AdjustmentReport &report)
{
    QStringList out;
    for (const AdjustmentReportRow &r : report.rows)
        out << QStringList{r.kod,
                           r.isim,
                           r.debitSide ? u"B"_s : u"A"_s,
                           r.beforeDebit.toText(2),
                           r.beforeCredit.toText(2),
                           r.afterDebit.toText(2),
                           r.afterCredit.toText(2),
                           r.differenceDebit.toText(2),
                           r.differenceCredit.toText(2)}
                   .join(u'|');
    return out;
}

using AdjustmentReportTest = AdjustmentTest;

TEST_F(AdjustmentReportTest, TheWorkedFixtureToTheKurus)
{
    addWorkedFixture();
    AdjustmentReport report;
    ASSERT_EQ(ComputeAdjustmentReport(report), StateRead::Done);
    EXPECT_EQ(cells(report),
              (QStringList{
                  // debit account, after above before: a debit difference
                  u"253|HESAP 253|B|10000.00|0.00|12500.37|0.00|2500.37|0.00"_s,
                  // no opening line: the chart's side ("B")
                  u"255|HESAP 255|B|0.00|0.00|4400.00|0.00|4400.00|0.00"_s,
                  u"260|HESAP 260|B|1000.00|0.00|1200.00|0.00|200.00|0.00"_s,
                  // missing from the chart with a credit balance: credit side
                  u"320-99|Tanımlanmamış Hesap|A|0.00|3000.00|0.00|3300.00|0.00|300.00"_s,
                  // no opening line, calisma "A": credit side
                  u"331|HESAP 331|A|0.00|0.00|0.00|1100.00|0.00|1100.00"_s,
                  // credit account, after below before: a debit difference
                  u"500-01|HESAP 500-01|A|0.00|20000.00|0.00|18000.00|2000.00|0.00"_s,
                  // depreciation of 253, 255 and the tutar-0 row of 254; no
                  // balance: credit side
                  u"257|HESAP 257|A|0.00|0.00|0.00|3000.00|0.00|3000.00"_s,
                  // depreciation of 260 against the 268 credit balance
                  u"268|HESAP 268|A|0.00|500.00|0.00|800.00|0.00|300.00"_s}));
    EXPECT_EQ(report.totalDebit, amount("9100.37"));
    EXPECT_EQ(report.totalCredit, amount("4700"));
}

// No worksheet, no opening balance of 257 or 268: no row at all; an
// account whose balance and adjusted amount are 0 is not listed; equal
// before and after list with zero differences.
TEST_F(AdjustmentReportTest, RowsThatAreLeftOutAndEqualAmounts)
{
    AdjustmentReport report;
    ASSERT_EQ(ComputeAdjustmentReport(report), StateRead::Done);
    EXPECT_TRUE(report.rows.empty());

    addAccount(u"253"_s);
    addAccount(u"254"_s);
    post(1, 0, QDate(2004, 1, 1), {{"253", 0, "500"}, {"100", 1, "500"}});
    addWorksheetRow(u"253"_s, "500", "500");
    addWorksheetRow(u"254"_s, "10", "0"); // after 0, no balance
    ASSERT_EQ(ComputeAdjustmentReport(report), StateRead::Done);
    EXPECT_EQ(cells(report), QStringList{u"253|HESAP 253|B|500.00|0.00|500.00|0.00|0.00|0.00"_s});
    EXPECT_EQ(report.totalDebit, Currency());
    EXPECT_EQ(report.totalCredit, Currency());
}

// 257 is listed from its opening balance alone, even when the chart lacks
// it; a debit balance puts it on the debit side.
TEST_F(AdjustmentReportTest, DepreciationRowFromItsOpeningBalanceAlone)
{
    post(1, 0, QDate(2004, 1, 1), {{"257-01", 0, "40"}, {"257-02", 0, "60"}, {"100", 1, "100"}});
    AdjustmentReport report;
    ASSERT_EQ(ComputeAdjustmentReport(report), StateRead::Done);
    EXPECT_EQ(cells(report),
              QStringList{u"257|Tanımlanmamış Hesap|B|100.00|0.00|0.00|0.00|0.00|100.00"_s});
    EXPECT_EQ(report.totalCredit, amount("100"));
}

// An account the chart lacks with no opening balance takes the debit side.
TEST_F(AdjustmentReportTest, MissingAccountWithoutBalanceIsDebit)
{
    addWorksheetRow(u"199"_s, "10", "12");
    AdjustmentReport report;
    ASSERT_EQ(ComputeAdjustmentReport(report), StateRead::Done);
    EXPECT_EQ(cells(report), QStringList{u"199|Tanımlanmamış Hesap|B|0.00|0.00|12.00|0.00|12.00|0.00"_s});
}

// Another computer adds 1,000.00 to the opening balance of 253 and
// raises its adjusted amount by as much in one commit, between the
// opening balances and the worksheet. Read across the commit, 253 showed
// the old balance beside the new amount (a difference of 3,500.37 that
// never existed); it is now read again and shows the state after.
TEST_F(AdjustmentReportTest, RegressionACommitBetweenBalancesAndWorksheetShowsOneState)
{
    addWorkedFixture();
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    other.commitAfterStatement(1, [](db::Database &d) {
        return OtherComputer::postVoucher(d, 90, 0, u"2004-01-01"_s,
                                          {{u"253", 0, 10000000}, {u"100", 1, 10000000}})
               && d.execute(u"UPDATE enf SET sonuc = 135003700 WHERE kod = '253'"_s);
    });
    AdjustmentReport report;
    ASSERT_EQ(ComputeAdjustmentReport(report), StateRead::Done);
    other.stop();
    EXPECT_GT(other.statements(), 1);
    ASSERT_FALSE(report.rows.empty());
    EXPECT_EQ(cells(report).first(), u"253|HESAP 253|B|11000.00|0.00|13500.37|0.00|2500.37|0.00"_s);
    EXPECT_EQ(report.totalDebit, amount("9100.37"));
}

// A report that keeps meeting commits is computed all the same, under
// the file's read lock at its last reading, from one committed state: the
// one the file holds when it ends.
TEST_F(AdjustmentReportTest, ReadThatKeepsMeetingCommitsIsComputedFromOneState)
{
    addWorkedFixture();
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    other.commitAlternatelyAfterEveryStatement(
        [](db::Database &d) { return d.execute(u"UPDATE enf SET sonuc = 135003700 WHERE kod = '253'"_s); },
        [](db::Database &d) { return d.execute(u"UPDATE enf SET sonuc = 125003700 WHERE kod = '253'"_s); });
    AdjustmentReport report;
    EXPECT_EQ(ComputeAdjustmentReport(report), StateRead::Done);
    other.stop();
    EXPECT_GT(other.blocked(), 0);
    ASSERT_FALSE(report.rows.empty());
    AdjustmentReport again;
    ASSERT_EQ(ComputeAdjustmentReport(again), StateRead::Done);
    EXPECT_EQ(cells(report), cells(again));
    EXPECT_EQ(report.totalDebit, again.totalDebit);
}

} // namespace
