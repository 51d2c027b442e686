// The engine's amount sum zamountsum(x): SQLite's SUM, value for value and
// in the same order of addition, except 0 over no values and no value
// (NULL) when an x is a REAL that has no amount, whatever the rest adds up
// to.
#include "platform/Database.h"

#include "support/ZTest.h"

#include <random>

using namespace Qt::StringLiterals;

namespace {

class AmountSumTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        database = db::Database::create(dataDir() + u"lomb.dat"_s);
        ASSERT_TRUE(database);
        // No declared type: every value stays as it is written, as another
        // program may leave it.
        ASSERT_TRUE(database->execute(u"CREATE TABLE v (g INTEGER, n INTEGER, x)"_s));
    }

    // Stores the SQL literals of values as group g, in the order given, in
    // one statement.
    void store(int g, const QStringList &values)
    {
        if (values.isEmpty())
            return;
        QStringList rows;
        for (const QString &value : values)
            rows << u"(?1, %1, %2)"_s.arg(rows.size() + 1).arg(value);
        ASSERT_TRUE(database->execute(u"INSERT INTO v (g, n, x) VALUES "_s + rows.join(u", "_s),
                                      {FieldValue(int32_t(g))}));
    }

    // quote() of aggregate over group g's values in the order stored; the
    // engine's message when the statement fails.
    QString sumOf(const char *aggregate, int g)
    {
        auto q = database->openQuery(
            u"SELECT quote(%1(x)) AS r FROM (SELECT x FROM v WHERE g = ?1 ORDER BY n)"_s.arg(
                QLatin1String(aggregate)),
            {FieldValue(int32_t(g))});
        if (!q)
            return u"error: "_s + database->lastError();
        return q->hasCurrent() ? q->field(u"r"_s).toText() : u"no row"_s;
    }

    std::shared_ptr<db::Database> database;
};

TEST_F(AmountSumTest, AddsUpAsSumDoes)
{
    const QStringList cases[] = {
        {u"1"_s, u"2"_s, u"3"_s},
        {u"1"_s, u"0.1"_s, u"0.2"_s},
        {u"1e16"_s, u"1.0"_s, u"-1e16"_s}, // in the order given, not compensated
        {u"1000000005"_s, u"50000.5"_s, u"-0.25"_s},
        {u"4611686018427387904"_s, u"4611686018427387903"_s}, // exact at the top of the range
        {u"-9223372036854775808"_s, u"5"_s},
        {u"0.5"_s, u"9223372036854775807"_s, u"1"_s}, // a REAL first: in doubles, no overflow
        {u"'12'"_s, u"3"_s},                          // a text that reads as a number
        {u"'1.5'"_s, u"1"_s},
        {u"'1e30'"_s, u"1"_s}, // a text is not a REAL that has no amount
        {u"'abc'"_s, u"2"_s},
        {u"x'00'"_s, u"2"_s},
        {u"NULL"_s, u"5"_s},
        {u"-9223372036854775808.0"_s, u"1"_s}, // the lowest amount, as a REAL
    };
    int g = 0;
    for (const QStringList &values : cases) {
        store(++g, values);
        SCOPED_TRACE(values.join(u", "_s).toStdString());
        EXPECT_EQ(sumOf("zamountsum", g), sumOf("sum", g));
    }

    // Lines a program left, whole and REAL mixed, many to a group.
    std::mt19937_64 random(75);
    std::uniform_int_distribution<int64_t> amount(-50'000'000'000LL, 50'000'000'000LL);
    for (int group = 0; group < 20; ++group) {
        QStringList values;
        for (int i = 0; i < 200; ++i) {
            const int64_t raw = amount(random);
            values << ((raw % 7 == 0) ? QString::number(double(raw) + 0.5, 'g', 17) : QString::number(raw));
        }
        store(++g, values);
        SCOPED_TRACE(g);
        EXPECT_EQ(sumOf("zamountsum", g), sumOf("sum", g));
    }
}

TEST_F(AmountSumTest, AWholeSumLeaving64BitsFailsAsSumDoes)
{
    for (const QStringList &values : {QStringList{u"9223372036854775807"_s, u"1"_s},
                                      QStringList{u"9223372036854775807"_s, u"1"_s, u"0.5"_s},
                                      QStringList{u"-9223372036854775808"_s, u"-1"_s}}) {
        database->execute(u"DELETE FROM v"_s);
        store(1, values);
        SCOPED_TRACE(values.join(u", "_s).toStdString());
        EXPECT_TRUE(sumOf("sum", 1).contains(u"integer overflow"_s)) << sumOf("sum", 1).toStdString();
        EXPECT_TRUE(sumOf("zamountsum", 1).contains(u"integer overflow"_s))
            << sumOf("zamountsum", 1).toStdString();
    }
}

TEST_F(AmountSumTest, NoValuesAddUpTo0AndARealThatIsNoAmountLeavesNoSum)
{
    const struct {
        QStringList values;
        const char *expected;
    } cases[] = {
        {{}, "0"},
        {{u"NULL"_s}, "0"},
        {{u"9e999"_s, u"5"_s}, "NULL"},
        {{u"-9e999"_s}, "NULL"},
        {{u"9e999"_s, u"-9e999"_s, u"5"_s}, "NULL"},        // no NaN taken for no value by chance
        {{u"1e19"_s, u"-1e19"_s, u"50000"_s}, "NULL"},      // beyond the range, cancelling
        {{u"50000"_s, u"9223372036854775808.0"_s}, "NULL"}, // 2^63: just beyond
        {{u"-9.3e18"_s, u"1"_s}, "NULL"},
        {{u"1e300"_s, u"1e300"_s, u"-1e300"_s}, "NULL"},
    };
    int g = 100;
    for (const auto &c : cases) {
        store(++g, c.values);
        SCOPED_TRACE(c.values.join(u", "_s).toStdString());
        EXPECT_EQ(sumOf("zamountsum", g), QLatin1String(c.expected));
    }
}

} // namespace
