// FieldValue: numbers written as plain text that reads back to the same
// value, text read as the number at its start, whole numbers near the ends
// of the range.
#include "platform/FieldValue.h"

#include "support/ZTest.h"

#include <cmath>
#include <cstring>
#include <random>

TEST(FieldValue, DoublesAreWrittenInPlainFormThatReadsBack)
{
    struct Case {
        const char *name;
        FieldValue value;
        const char *text;
    } cases[] = {
        {"small", 1e-5, "0.00001"},
        {"large", 2.5e15, "2500000000000000"},
        {"beyond 15 figures", 1e21, "1000000000000000000000"},
        {"plain", -1234.5, "-1234.5"},
        {"a tenth", 0.1, "0.1"},
        {"every figure that tells it apart", 0.1 + 0.2, "0.30000000000000004"},
        {"whole", 42.0, "42"},
        {"negative zero", -0.0, "0"},
        {"tiny", 1.5e-10, "0.00000000015"},
        {"single small", FieldValue::single(1e-5f), "0.00001"},
        {"single tenth", FieldValue::single(0.1f), "0.1"},
        {"single large", FieldValue::single(2.5e9f), "2500000000"},
        {"single negative", FieldValue::single(-3.25f), "-3.25"},
    };
    for (const Case &c : cases) {
        // The text uses no exponent and has just the figures that tell the value apart, e.g.
        // 0.30000000000000004 for 0.1 + 0.2.
        const QString text = c.value.toText();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
        // Read back as text, as a list cell holding it would be; a Single
        // as the same float.
        const double back = FieldValue(text).toDouble();
        // "0.1" read as a double is not the float 0.1f widened, so a Single is compared after
        // narrowing back to float.
        if (c.value.kind() == FieldValue::Kind::Single)
            EXPECT_EQ(float(back), float(c.value.toDouble())) << c.name;
        else
            EXPECT_EQ(back, c.value.toDouble()) << c.name;
    }
}

TEST(FieldValue, RandomDoublesReadBackFromTheirText)
{
    // A fixed seed gives the same 20000 bit patterns on every run; copying raw bits covers
    // subnormals and extreme exponents, and the loop skips infinities and NaNs.
    std::mt19937_64 random(15);
    for (int i = 0; i < 20000; ++i) {
        double d;
        const uint64_t bits = random();
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d))
            continue;
        const QString text = FieldValue(d).toText();
        ASSERT_FALSE(text.contains(u'e') || text.contains(u'E')) << text.toStdString();
        // The text of -0.0 is "0", which reads back as 0.0.
        ASSERT_EQ(FieldValue(text).toDouble(), d == 0 ? 0.0 : d) << text.toStdString();
    }
}

TEST(FieldValue, TextReadsAsTheNumberAtItsStart)
{
    struct Case {
        const char *text;
        double number;
        // toInt64 rounds the number read half to even: "3.5" gives 4, "-2.5" gives -2. It stops at
        // the ends of the range: "99999999999999999999" gives INT64_MAX, and "-1e400" reads as
        // minus infinity, giving INT64_MIN.
        int64_t whole;
    } cases[] = {
        {"12.5", 12.5, 12},
        {"  12.5abc", 12.5, 12},
        {"1e-5", 1e-5, 0},
        {"2.5E3 TL", 2500, 2500},
        {"1.5e+1", 15, 15},
        {"12e", 12, 12},        // no figure after the "e": not an exponent
        {"12e+", 12, 12},
        {"1.2.3", 1.2, 1},
        {"-.5", -0.5, 0},       // a tie: to the even 0
        {"2.5", 2.5, 2},
        {"3.5", 3.5, 4},
        {"-2.5", -2.5, -2},
        {"0.5000001", 0.5000001, 1},
        {"0.05", 0.05, 0},
        {"+7", 7, 7},
        {"5.", 5, 5},
        {"9007199254740993", 9007199254740993.0, 9007199254740993},
        {"-9223372036854775808", -9223372036854775808.0, INT64_MIN},
        {"9223372036854775807.4", 9223372036854775807.4, INT64_MAX},
        {"99999999999999999999", 1e20, INT64_MAX},
        {"-1e400", -HUGE_VAL, INT64_MIN},
        {"1e-400", 0, 0},
        {"0.000e5", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {".", 0, 0},
        {"abc", 0, 0},
        {"1,234.5", 1, 1},      // a comma ends the number, as Val reads it
    };
    // Only the number at the start counts and the rest is ignored; no number reads as 0, and an
    // "e" is an exponent only with a figure after it, so "12e" reads 12.
    for (const Case &c : cases) {
        const FieldValue v(QString::fromUtf8(c.text));
        EXPECT_EQ(v.toDouble(), c.number) << c.text;
        EXPECT_EQ(v.toInt64(), c.whole) << c.text;
    }
    // toBool goes by the number read: 0.1e1 is 1 and true, 0e5 is 0 and false.
    EXPECT_TRUE(FieldValue(u"0.1e1").toBool());
    EXPECT_FALSE(FieldValue(u"0e5").toBool());
}

TEST(FieldValue, WholeNumbersNearTheEndsOfTheRange)
{
    struct Case {
        const char *name;
        FieldValue value;
        // An amount rounds half to even to whole units; a double rounds the same way and stops at
        // INT64_MIN or INT64_MAX, so 2^63 gives INT64_MAX.
        int64_t whole;
    } cases[] = {
        {"largest amount", Currency::fromRaw(INT64_MAX), 922337203685478},
        {"smallest amount", Currency::fromRaw(INT64_MIN), -922337203685478},
        {"amount tie to even", Currency::fromRaw(25000), 2},
        {"double within the range", 9.21e18, 9210000000000000000},
        {"double at the end", 9223372036854775808.0, INT64_MAX},
        {"double below the end", -9223372036854775808.0, INT64_MIN},
        {"double far beyond", -1e300, INT64_MIN},
        {"double tie to even", 2.5, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value.toInt64(), c.whole) << c.name;
}

TEST(FieldValue, DoublesBecomeAmountsAsTheyAreWritten)
{
    // A double becomes an amount by the decimal it is written as, as fromDouble does: 0.00015 is a
    // tie going to 2, 1.05045 to 10504.
    EXPECT_EQ(FieldValue(0.00015).toCurrency(), Currency::fromRaw(2));
    EXPECT_EQ(FieldValue(1.05045).toCurrency(), Currency::fromRaw(10504));
    // Through text: 1e-5 is written as 0.00001, a tenth of a ten-thousandth, and reads as a zero
    // amount; 2.5e13 is written as plain figures and reads back as that many whole units.
    EXPECT_EQ(FieldValue(FieldValue(1e-5).toText()).toCurrency(), Currency());
    EXPECT_EQ(FieldValue(FieldValue(2.5e13).toText()).toCurrency(), Currency::fromUnits(25000000000000));
}
