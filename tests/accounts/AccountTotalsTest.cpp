// The monthly account totals: the update rule every voucher writer calls,
// and the rebuild from the voucher lines, checked on the rows that land
// in hestoplam; a rebuild cut at any write leaves the table as it was.
#include "accounts/AccountTotals.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "shell/ShellFixture.h"
#include "support/WriteFaults.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

class AccountTotalsTest : public CompanyTest {
protected:

    static void addAccount(const QString &kod)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO hesplan (kod, isim) VALUES (?1, ?1)"_s, {kod}));
    }
    static void addVoucher(int32_t fisno, const FieldValue &tarih, int fistip = 1)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fisgen (fisno, fistip, tarih) VALUES (?1, ?2, ?3)"_s,
                                  {fisno, FieldValue::byte(uint8_t(fistip)), tarih}));
    }
    // One line; amount in whole units, ba 0 debit, 1 credit.
    void addLine(int32_t fisno, const QString &kod, int ba, int64_t amount, double mik = 0)
    {
        ++m_lines;
        ASSERT_TRUE(TryExecuteSql(
            gDatabase,
            u"INSERT INTO fistra (kod, fisno, ba, tutar, mik, refer) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"_s,
            {kod, fisno, FieldValue::byte(uint8_t(ba)), Currency::fromUnits(amount), mik,
             u"R%1"_s.arg(m_lines)}));
    }
    // A row of hestoplam as "column=value" for every column that is not
    // zero, in column order; "(none)" when there is no row.
    static QString row(const QString &kod)
    {
        RecordsetHandle rs;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, rs, u"SELECT * FROM hestoplam WHERE kod = ?1"_s, {kod}));
        if (IsEof(rs))
            return u"(none)"_s;
        QStringList out;
        for (int ba = 0; ba < 2; ++ba)
            for (int m = 1; m <= 12; ++m) {
                const QString c = AccountTotalsColumn(uint8_t(ba), m);
                const Currency v = ReadField(rs, c).toCurrency();
                if (!v.isZero())
                    out.append(c + u'=' + v.toText());
            }
        for (const QString &c : {u"gmik"_s, u"cmik"_s}) {
            const double v = ReadField(rs, c).toDouble();
            if (v != 0)
                out.append(c + u'=' + QString::number(v));
        }
        return out.isEmpty() ? u"zeros"_s : out.join(u' ');
    }
    static int rowCount()
    {
        RecordsetHandle rs;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, rs, u"SELECT count(*) AS n FROM hestoplam"_s));
        return ReadField(rs, u"n"_s).toLong();
    }

    int m_lines = 0;
};

TEST_F(AccountTotalsTest, TheUpdateRuleAddsToTheColumnOfSideAndMonth)
{
    // A credit of 40 in May to a code without a row creates the row.
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"320-01"_s, 1, Currency::fromUnits(40),
                                   QDate(2003, 5, 17)));
    EXPECT_EQ(row(u"320-01"_s), u"amay=40"_s);
    // More of the same adds up; a debit goes to its own column; the
    // amount is added without its sign; quantities go in and out.
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"320-01"_s, 1, Currency::fromUnits(2),
                                   QDate(2003, 5, 1), 3.5));
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"320-01"_s, 0, Currency::fromUnits(-7),
                                   QDate(1999, 12, 31), 1));
    EXPECT_EQ(row(u"320-01"_s), u"bara=7 amay=42 gmik=1 cmik=3.5"_s);
    // The rule does not ask the chart.
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"999-99"_s, 0, Currency::fromRaw(5),
                                   QDate(2003, 1, 1)));
    EXPECT_EQ(row(u"999-99"_s), u"boca=0.0005"_s);
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(AccountTotalsTest, TheUpdateRuleRefusesWhatItCannotAddAndWritesNothing)
{
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"100"_s, 0, Currency::fromUnits(1), QDate(2003, 1, 1)));
    const QString before = DatabaseSnapshot(*gDatabase);
    const struct {
        const char *what;
        QString kod;
        Currency amount;
        QDate date;
    } cases[] = {
        {"a voucher without a date", u"100"_s, Currency::fromUnits(1), QDate()},
        {"a total beyond the amount range", u"100"_s, Currency::fromRaw(INT64_MAX), QDate(2003, 1, 9)},
        {"a code longer than the field", u"100-01-001-0001-01"_s, Currency::fromUnits(1),
         QDate(2003, 1, 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(AddToAccountTotals(gDatabase, c.kod, 0, c.amount, c.date));
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
}

TEST_F(AccountTotalsTest, AdditionsGatheredForManyLinesLandAsTheRuleLineByLine)
{
    // The same lines through the rule one by one (kept as text) and
    // gathered, onto the same stored row and a code without one.
    const struct {
        QString kod;
        uint8_t ba;
        int64_t amount;
        QDate date;
        double quantity;
    } lines[] = {
        {u"320-01"_s, 1, 40, QDate(2003, 5, 17), 0},  {u"320-01"_s, 1, 2, QDate(2003, 5, 1), 3.5},
        {u"320-01"_s, 0, -7, QDate(1999, 12, 31), 1}, {u"600"_s, 1, 15, QDate(2003, 1, 2), 2},
        {u"600"_s, 0, 5, QDate(2003, 2, 2), 0},       {u"600"_s, 1, 15, QDate(2003, 1, 31), 0.5},
    };
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"320-01"_s, 1, Currency::fromUnits(100),
                                   QDate(2003, 5, 3), 1));
    {
        Transaction scratch(gDatabase); // rolled back
        for (const auto &l : lines)
            ASSERT_TRUE(AddToAccountTotals(gDatabase, l.kod, l.ba, Currency::fromUnits(l.amount),
                                           l.date, l.quantity));
        const QStringList byRule{row(u"320-01"_s), row(u"600"_s)};
        EXPECT_EQ(byRule, (QStringList{u"bara=7 amay=142 gmik=1 cmik=4.5"_s,
                                       u"bsub=5 aoca=30 cmik=2.5"_s}));
        scratch.rollback();
        AccountTotalsAdditions gathered;
        for (const auto &l : lines)
            ASSERT_TRUE(gathered.add(l.kod, l.ba, Currency::fromUnits(l.amount), l.date, l.quantity));
        ASSERT_TRUE(gathered.store(gDatabase));
        EXPECT_EQ((QStringList{row(u"320-01"_s), row(u"600"_s)}), byRule);
    }

    // What the rule refuses is refused when gathered or when stored.
    AccountTotalsAdditions undated;
    EXPECT_FALSE(undated.add(u"100"_s, 0, Currency::fromUnits(1), QDate()));
    AccountTotalsAdditions beyond;
    ASSERT_TRUE(beyond.add(u"320-01"_s, 1, Currency::fromRaw(INT64_MAX - 5), QDate(2003, 5, 1)));
    EXPECT_FALSE(beyond.add(u"320-01"_s, 1, Currency::fromRaw(10), QDate(2003, 5, 2)));
    EXPECT_FALSE(beyond.store(gDatabase)); // 100 stored in May already
}

TEST_F(AccountTotalsTest, TheRebuildSumsTheLinesOfEveryChartAccountByVoucherMonth)
{
    for (const char *kod : {"100", "100-01", "102", "320", "999", "999-01", "050"})
        addAccount(QString::fromLatin1(kod));
    addVoucher(1, QDate(2003, 3, 4));
    addVoucher(2, QDate(2003, 3, 31));
    addVoucher(3, QDate(2003, 4, 1), 5);
    addVoucher(4, QDate(1998, 12, 31), 0); // another year counts in its month
    addVoucher(5, FieldValue::null());      // no date: no month
    // The example: two debits in March, one credit in April.
    addLine(1, u"100-01"_s, 0, 100, 2);
    addLine(2, u"100-01"_s, 0, 50, 3);
    addLine(3, u"100-01"_s, 1, 30, 1);
    addLine(4, u"102"_s, 1, 9);
    addLine(5, u"102"_s, 0, 11);
    addLine(1, u"999-01"_s, 0, 7);  // after "999" in text order
    addLine(1, u"050"_s, 1, 5);     // before "100"
    addLine(1, u"770"_s, 0, 8);     // not in the chart
    addLine(42, u"320"_s, 0, 6);    // its voucher header is missing
    // Rows that were there: a stale one of the chart, one of a code that
    // is not in the chart, one of an account without lines.
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"100-01"_s, 1, Currency::fromUnits(1000),
                                   QDate(2003, 8, 1), 4));
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"770"_s, 0, Currency::fromUnits(8), QDate(2003, 3, 4)));
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"320"_s, 0, Currency::fromUnits(3), QDate(2003, 6, 4)));

    ASSERT_EQ(RebuildAccountTotals(gDatabase), RebuildResult::Done);
    const QString first = DatabaseSnapshot(*gDatabase);
    const struct {
        const char16_t *kod, *row;
    } expected[] = {
        {u"100-01", u"bmar=150 anis=30 gmik=5 cmik=1"},
        {u"102", u"aara=9"},
        {u"999-01", u"bmar=7"},
        {u"050", u"amar=5"},
        {u"770", u"zeros"},
        {u"320", u"zeros"},
        {u"100", u"(none)"}, // lines are not rolled up to the parent
    };
    for (const auto &e : expected)
        EXPECT_EQ(row(QString::fromUtf16(e.kod)), QString::fromUtf16(e.row))
            << QString::fromUtf16(e.kod).toStdString();
    EXPECT_EQ(rowCount(), 6);

    // A second run changes nothing.
    ASSERT_EQ(RebuildAccountTotals(gDatabase), RebuildResult::Done);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), first);
}

TEST_F(AccountTotalsTest, TheRebuildWithoutLinesZeroesEveryRow)
{
    addAccount(u"100"_s);
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"100"_s, 0, Currency::fromUnits(5), QDate(2003, 2, 2), 2));
    ASSERT_EQ(RebuildAccountTotals(gDatabase), RebuildResult::Done);
    EXPECT_EQ(row(u"100"_s), u"zeros"_s);
}

TEST_F(AccountTotalsTest, ARebuildCutAtAnyWriteKeepsTheOldTotalsRowForRow)
{
    for (const char *kod : {"100", "100-01", "102", "320"})
        addAccount(QString::fromLatin1(kod));
    addVoucher(1, QDate(2003, 1, 5));
    addVoucher(2, QDate(2003, 7, 9));
    addLine(1, u"100-01"_s, 0, 100);
    addLine(2, u"102"_s, 1, 40, 2);
    addLine(2, u"320"_s, 0, 15);
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"100-01"_s, 1, Currency::fromUnits(99), QDate(2003, 2, 1)));
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"100"_s, 0, Currency::fromUnits(1), QDate(2003, 2, 1)));
    const QString before = DatabaseSnapshot(*gDatabase);
    int n = 1;
    for (; n < 50; ++n) {
        RebuildResult result;
        {
            FailNthWrite fault(n);
            result = RebuildAccountTotals(gDatabase);
        }
        if (result == RebuildResult::Done)
            break;
        EXPECT_EQ(result, RebuildResult::WriteFailed) << "write " << n;
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << "write " << n;
    }
    EXPECT_GT(n, 3); // the zeroing and three rows were each cut once
    EXPECT_EQ(row(u"100-01"_s), u"boca=100"_s);
    EXPECT_EQ(row(u"102"_s), u"atem=40 cmik=2"_s);
    EXPECT_EQ(row(u"320"_s), u"btem=15"_s);
    EXPECT_EQ(row(u"100"_s), u"zeros"_s);
}

TEST_F(AccountTotalsTest, ARebuildWhileAnotherComputerWritesChangesNothing)
{
    addAccount(u"100"_s);
    addVoucher(1, QDate(2003, 1, 5));
    addLine(1, u"100"_s, 0, 100);
    const QString before = DatabaseSnapshot(*gDatabase);
    db::testing::setBusyTimeout(50);
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    db::testing::setBusyTimeout(0);
    ASSERT_TRUE(TryBeginTrans(other));
    ASSERT_TRUE(TryExecuteSql(other, u"UPDATE genel SET hazirlayan = 'X'"_s));
    db::testing::setBusyTimeout(50);
    DatabaseHandle mine;
    ASSERT_TRUE(TryOpenDatabase(mine, dataDir() + u"TEST/lomb.dat"_s));
    EXPECT_EQ(RebuildAccountTotals(mine), RebuildResult::Busy);
    db::testing::setBusyTimeout(0);
    ASSERT_TRUE(TryRollback(other));
    TryCloseDatabase(other);
    TryCloseDatabase(mine);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

} // namespace
