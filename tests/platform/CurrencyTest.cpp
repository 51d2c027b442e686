// Currency: exact amounts, their text, rounding half to even and overflow.
#include "platform/Currency.h"

#include "support/ZTest.h"

#include <cmath>

TEST(Currency, ReadsAmountTexts)
{
    struct Case {
        const char *text;
        // The amount in ten-thousandths, so 1250.5 is 12505000; nullopt means the text is
        // rejected. Digits past the fourth decimal round half to even before the range check:
        // ...5807.58075 ties to ...5808, one past INT64_MAX, and is rejected, while the negative
        // tie lands on INT64_MIN and is accepted.
        std::optional<int64_t> raw;
    } cases[] = {
        {"-1,250.50", -12505000},
        {"1250.5", 12505000},
        {"+3", 30000},
        {".75", 7500},
        {"  42  ", 420000},
        {"0.00005", 0},      // tie: to the even digit 0
        {"0.00015", 2},      // tie: to the even digit 2
        {"0.000051", 1},     // above the tie
        {"922337203685477.5807", INT64_MAX},
        {"922337203685477.5808", std::nullopt},
        {"922337203685477.58074", INT64_MAX},   // rounds down into the range
        {"922337203685477.58075", std::nullopt}, // tie to the even 5808
        {"-922337203685477.5808", INT64_MIN},   // the smallest amount
        {"-922,337,203,685,477.5808", INT64_MIN},
        {"-922337203685477.58084", INT64_MIN},
        {"-922337203685477.5809", std::nullopt},
        {"-922337203685477.58085", INT64_MIN},    // tie to the even 5808
        {"-922337203685477.580851", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto v = Currency::fromText(QString::fromUtf8(c.text));
        // ASSERT ends the test on a mismatch, so *c.raw below is only dereferenced when the
        // expectation has a value.
        ASSERT_EQ(v.has_value(), c.raw.has_value()) << c.text;
        if (v) {
            EXPECT_EQ(v->raw(), *c.raw) << c.text;
        }
    }
}

TEST(Currency, WritesAndRoundsHalfToEven)
{
    struct Case {
        int64_t raw;
        // A value of -1 writes the exact amount with trailing zeros dropped, so 12505000 gives
        // 1250.5; 0 or more rounds half to even to that many places and pads with zeros, giving
        // 1250.50. A result that rounds to zero has no minus sign, and INT64_MAX at 0 places
        // carries to 922337203685478, a unit count with no raw value of its own.
        int decimals;
        const char *text;
    } cases[] = {
        {12505000, -1, "1250.5"},
        {12505000, 2, "1250.50"},
        {125, 2, "0.01"},      // 0.0125 -> 0.01 (tie to even)
        {135, 2, "0.01"},      // 0.0135 -> 0.01 (below the tie)
        {150, 2, "0.02"},      // 0.015 -> 0.02 (tie to even)
        {250, 2, "0.02"},      // 0.025 -> 0.02 (tie to even)
        {-250, 2, "-0.02"},
        {-5000, 0, "0"},       // -0.5 -> 0
        {-15000, 0, "-2"},
        {1, -1, "0.0001"},
        {9995, 2, "1.00"},     // the rounding carries into the whole part
        {-9995, 3, "-1.000"},  // 0.9995 -> 1.000 (tie to even)
        {-49, 2, "0.00"},      // rounds to zero: no sign
        {-5, -1, "-0.0005"},
        {INT64_MAX, -1, "922337203685477.5807"},
        {INT64_MAX, 4, "922337203685477.5807"},
        {INT64_MAX, 2, "922337203685477.58"},
        {INT64_MAX, 3, "922337203685477.581"},
        {INT64_MAX, 0, "922337203685478"},
        {INT64_MIN, -1, "-922337203685477.5808"},
        {INT64_MIN, 3, "-922337203685477.581"},
        {INT64_MIN, 1, "-922337203685477.6"},
        {INT64_MIN, 0, "-922337203685478"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).toText(c.decimals), QString::fromUtf8(c.text))
            << c.raw << " " << c.decimals;
}

TEST(Currency, ArithmeticIsExactAndChecked)
{
    // A default Currency is zero, and each 0.1 is exactly 1000 ten-thousandths, so ten of them sum
    // to exactly 1.
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += *Currency::fromText(u"0.1");
    EXPECT_EQ(sum, Currency::fromUnits(1));
    // The operators throw CurrencyOverflow when the exact result leaves the int64 range.
    EXPECT_THROW(Currency::fromRaw(INT64_MAX) + Currency::fromRaw(1), CurrencyOverflow);
    EXPECT_THROW(Currency::fromRaw(INT64_MIN) - Currency::fromRaw(1), CurrencyOverflow);
    Currency out = Currency::fromUnits(7);
    // add reports overflow by returning false and leaves the output amount as it was, here still
    // 7.
    EXPECT_FALSE(Currency::add(Currency::fromRaw(INT64_MAX), Currency::fromRaw(1), &out));
    EXPECT_EQ(out, Currency::fromUnits(7));
}

TEST(Currency, TheEndsOfTheRangeReadBackAndRoundToUnits)
{
    for (const int64_t raw : {INT64_MAX, INT64_MIN, INT64_MAX - 4999, INT64_MIN + 5000}) {
        const Currency c = Currency::fromRaw(raw);
        // Both ends of the range, and amounts near them, must read back from their own default
        // text unchanged.
        EXPECT_EQ(Currency::fromText(c.toText()), c) << raw;
    }
    struct Case {
        // toUnits rounds half to even to whole units: 25000 (2.5) gives 2, 35000 gives 4, 5001
        // (0.5001) gives 1 and -4999 gives 0.
        int64_t raw, units;
    } cases[] = {
        {INT64_MAX, 922337203685478},
        {INT64_MIN, -922337203685478},
        {25000, 2}, {35000, 4}, {-25000, -2}, {-35000, -4}, {5001, 1}, {-4999, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).toUnits(), c.units) << c.raw;
    // toUnits above can return 922337203685478, but as a Currency that rounded amount needs raw
    // 9223372036854780000, past INT64_MAX, so it throws.
    EXPECT_THROW(Currency::fromRaw(INT64_MAX).roundedHalfEven(0), CurrencyOverflow);
    // The int64 range reaches one further on the negative side, so INT64_MIN has no negation.
    EXPECT_THROW(-Currency::fromRaw(INT64_MIN), CurrencyOverflow);
}

// The amount times the rate rounded once, to four decimals, half to even,
// computed on integers: raw * numerator / denominator.
static int64_t decimalProduct(int64_t raw, int64_t numerator, int64_t denominator)
{
    // Any int64 times int64 fits in __int128, so the product itself cannot overflow.
    const __int128 p = __int128(raw) * numerator;
    // Division truncates toward zero and % takes the sign of p, so q is the truncated quotient and
    // r the signed remainder; this assumes a positive denominator, as every rate below has.
    __int128 q = p / denominator;
    const __int128 r = p % denominator;
    // Doubling the remainder compares it to half the denominator without fractions: more than half
    // rounds away from zero, exactly half only when q is odd. For raw 25 at 18/100, p = 450, q =
    // 4, r = 50, twice = 100 ties and q is even, so the result stays 4.
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > denominator || (twice == denominator && (q & 1) != 0))
        q += p < 0 ? -1 : 1;
    return int64_t(q);
}

TEST(Currency, RatesMultiplyAsTheDecimalsTheyAreWritten)
{
    // Every amount from -100.0000 to 100.0000 by the rates of VAT, tenths,
    // and coefficients; with the rate's binary value 1 % of the amounts
    // times 0.18 and 5 % times 0.1 rounded the wrong way at a tie.
    struct Rate {
        double rate;
        int64_t numerator, denominator;
        // The rate as a double for multipliedBy(double) and as an exact fraction for the other
        // overload; both must equal decimalProduct.
        int64_t upTo; // amounts from -upTo to upTo ten-thousandths
    } rates[] = {
        {0.18, 18, 100, 1000000}, {0.1, 1, 10, 1000000}, {0.08, 8, 100, 100000},
        {0.01, 1, 100, 100000}, {1.5, 3, 2, 100000}, {0.005, 5, 1000, 100000},
        {1.1, 11, 10, 100000}, {2.675, 2675, 1000, 100000}, {0.3333, 3333, 10000, 100000},
    };
    for (const Rate &r : rates) {
        int wrong = 0;
        for (int64_t raw = -r.upTo; raw <= r.upTo; ++raw) {
            const int64_t want = decimalProduct(raw, r.numerator, r.denominator);
            const Currency a = Currency::fromRaw(raw);
            if (a.multipliedBy(r.rate).raw() != want || a.multipliedBy(r.numerator, r.denominator).raw() != want) {
                // Only the first three mismatches per rate are printed, while wrong keeps counting
                // them all for the check below.
                if (++wrong <= 3)
                    ADD_FAILURE() << raw << " x " << r.rate << ": " << a.multipliedBy(r.rate).raw()
                                  << " and " << a.multipliedBy(r.numerator, r.denominator).raw()
                                  << ", want " << want;
            }
        }
        EXPECT_EQ(wrong, 0) << r.rate;
    }
}

TEST(Currency, ProductsWithRatesAtTheirEdges)
{
    struct Case {
        const char *name;
        int64_t raw;
        double rate;
        int64_t expected;
    } cases[] = {
        {"tie to even, down", 25, 0.18, 4},        // 0.0025 x 0.18 = 0.00045
        {"tie to even, up", 75, 0.18, 14},         // 0.0075 x 0.18 = 0.00135
        {"negative tie", -75, 0.18, -14},
        {"rate of many digits", 30000, 1.0 / 3.0, 10000}, // 0.3333333333333333
        {"tiny rate leaves nothing", INT64_MAX, 1e-300, 0},
        {"largest by one", INT64_MAX, 1.0, INT64_MAX},
        {"smallest by one", INT64_MIN, 1.0, INT64_MIN},
        {"large rate", 1, 1e15, 1000000000000000},
        {"negative rate", 10000, -0.18, -1800},
        {"rate of zero", INT64_MAX, -0.0, 0},
    };
    // The double rate is taken as the decimal it is written as: 1.0 / 3.0 is 0.3333333333333333,
    // and 3.0000 times it is 0.9999999999999999, which rounds to 1.0000, raw 10000.
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).multipliedBy(c.rate).raw(), c.expected) << c.name;

    // The next double above 1 lifts INT64_MAX by about 2048 ten-thousandths, past the range.
    EXPECT_THROW(Currency::fromRaw(INT64_MAX).multipliedBy(1.0000000000000002), CurrencyOverflow);
    // INT64_MIN times -1 would be INT64_MAX + 1.
    EXPECT_THROW(Currency::fromRaw(INT64_MIN).multipliedBy(-1.0), CurrencyOverflow);
    EXPECT_THROW(Currency::fromRaw(2).multipliedBy(1e300), CurrencyOverflow);
    // NaN and infinite rates throw the same overflow rather than giving any amount.
    EXPECT_THROW(Currency::fromRaw(1).multipliedBy(std::nan("")), CurrencyOverflow);
    EXPECT_THROW(Currency::fromRaw(1).multipliedBy(HUGE_VAL), CurrencyOverflow);
    EXPECT_THROW(Currency::fromRaw(1).multipliedBy(1, 0), CurrencyOverflow);
    // 1 / -1 overflows INT64_MIN like negation, but -1 / -1 is a factor of 1 and leaves it
    // unchanged.
    EXPECT_THROW(Currency::fromRaw(INT64_MIN).multipliedBy(1, -1), CurrencyOverflow);
    EXPECT_EQ(Currency::fromRaw(INT64_MIN).multipliedBy(-1, -1), Currency::fromRaw(INT64_MIN));
    // Scaling to thousands: the exact quotient, a tie to even.
    EXPECT_EQ(Currency::fromUnits(2500).multipliedBy(1, 1000000).raw(), 25);
    // 2.5 rounds to the even 2, and -3.5 to the even -4.
    EXPECT_EQ(Currency::fromRaw(25).multipliedBy(1, 10).raw(), 2);
    EXPECT_EQ(Currency::fromRaw(35).multipliedBy(-1, 10).raw(), -4);
}

TEST(Currency, DoublesConvertAsTheDecimalsTheyAreWritten)
{
    struct Case {
        const char *name;
        double value;
        int64_t raw;
    } cases[] = {
        {"plain", 1250.5, 12505000},
        {"a tenth", 0.1, 1000},
        {"a sum of tenths", 0.1 + 0.2, 3000},
        {"tie to even, up", 0.00015, 2},
        {"tie to even, down", 0.00005, 0},
        {"tie written in binary just above", 1.53215, 15322},
        {"tie written in binary just below", 1.05045, 10504},
        {"just below a tie", 0.0033499999999999997, 33},
        {"the tie itself", 0.00335, 34},
        {"above 900 billion", 985532399999.9999, 9855323999999999},
        {"negative", -1.05045, -10504},
        {"negative zero", -0.0, 0},
        {"below the smallest unit", 1e-9, 0},
        {"largest below the end", 922337203685477.5, 9223372036854775000},
        {"smallest", -922337203685477.5, -9223372036854775000},
    };
    // fromDouble reads the shortest decimal of the double, not its binary value: 1.53215 is a tie
    // at 15321.5 and goes to the even 15322, while 0.0033499999999999997 is a different double
    // from 0.00335 and rounds down to 33.
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.raw) << c.name;
    // 922337203685478 is past the largest amount, 922337203685477.5807.
    EXPECT_THROW(Currency::fromDouble(922337203685478.0), CurrencyOverflow);
    EXPECT_THROW(Currency::fromDouble(std::nan("")), CurrencyOverflow);
    EXPECT_THROW(Currency::fromDouble(-HUGE_VAL), CurrencyOverflow);
    // Every amount of up to 15 figures comes back from its double.
    for (int64_t raw = 123456789012345; raw < 123456789012345 + 20000; ++raw)
        ASSERT_EQ(Currency::fromDouble(Currency::fromRaw(raw).toDouble()).raw(), raw);
}

// Above 2^53 ten-thousandths the old quotient double(raw) / 10000 rounded
// twice: 61,742,587,296,125 went out as 61,742,587,296,125.0078 and read
// back as .01.
TEST(Currency, ToDoubleGivesTheDoubleNearestTheExactAmount)
{
    struct Case {
        const char *name;
        int64_t raw;
        double nearest;
    } cases[] = {
        {"whole, 14 figures", 617425872961250000, 61742587296125.0},
        {"whole, negative", -617425872961250000, -61742587296125.0},
        {"whole, 15 figures", 9223372036850000000, 922337203685000.0},
        {"just above 2^53", 9007199254740993, 900719925474.0993},
        {"2^53 + 5", 9007199254740997, 900719925474.0997},
        {"largest", INT64_MAX, 922337203685477.5807},
        {"smallest", INT64_MIN, -922337203685477.5808},
        {"cents below 2^53", 12345678901230, 1234567890.123},
        {"a ten-thousandth", 1, 0.0001},
    };
    // The doubles are compared exactly, so a result one unit in the last place off fails.
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).toDouble(), c.nearest) << c.name;
}

TEST(Currency, WholeAmountsAndCentsComeBackFromTheirDouble)
{
    // Every whole amount between 10^13 and 10^14 is a double exactly; of
    // these samples 8.8% came back changed from the old quotient.
    for (int64_t units = 10000000000000; units < 100000000000000; units += 899999999) {
        const Currency a = Currency::fromUnits(units);
        ASSERT_EQ(a.toDouble(), double(units)) << units;
        // roundTripsThroughDouble must say true for each whole amount in this range.
        ASSERT_TRUE(a.roundTripsThroughDouble()) << units;
        ASSERT_EQ(Currency::fromDouble(a.toDouble()), a) << units;
        // The negated amount must come back too, so both signs are checked.
        ASSERT_EQ(Currency::fromDouble((-a).toDouble()), -a) << units;
    }
    // Cents up to 15 figures, and larger cents whose decimal the double
    // still tells apart.
    for (int64_t cents : {int64_t(123), int64_t(9999999999999), int64_t(10000000000001),
                          int64_t(6174258729612501)}) {
        const Currency a = Currency::fromRaw(cents * 100);
        EXPECT_TRUE(a.roundTripsThroughDouble()) << cents;
        EXPECT_EQ(Currency::fromDouble(a.toDouble()), a) << cents;
    }
    // Near 2^53 ten-thousandths and above, a fourth decimal can be lost:
    // such an amount says so.
    int lost = 0;
    for (int64_t raw = (int64_t(1) << 53) - 5000; raw < (int64_t(1) << 53) + 5000; ++raw) {
        const Currency a = Currency::fromRaw(raw);
        const bool back = Currency::fromDouble(a.toDouble()) == a;
        ASSERT_EQ(a.roundTripsThroughDouble(), back) << raw;
        lost += back ? 0 : 1;
    }
    EXPECT_GT(lost, 0);
    // INT64_MAX has 19 figures, more than its double keeps.
    EXPECT_FALSE(Currency::fromRaw(INT64_MAX).roundTripsThroughDouble());
}

TEST(Currency, ExactProductsRoundOnceByTheirOwnRule)
{
    struct Case {
        const char *name;
        const char *amount;
        double rate;
        int64_t unit, halves; // rounding step and half ten-thousandths added
        // Chooses roundedTowardZero instead of roundedHalfEven.
        bool towardZero;
        const char *result;
    } cases[] = {
        {"a half cut, .49995 stays below", "12345", 0.06371, 10000, 10000, true, "786"},
        {"a half cut, negative", "3", -0.49999, 10000, 10000, true, "0"},
        {"a half cut, negative whole", "-12345", 0.06371, 10000, 10000, true, "-785"},
        {"a half cut, exactly a half", "1000", 0.0005, 10000, 10000, true, "1"},
        {"0.00005 added, tie to even", "1", 1.22495, 100, 1, false, "1.22"},
        {"0.00005 added, above the tie", "1", 1.224951, 100, 1, false, "1.23"},
        {"0.00005 added, whole units", "12345", 0.06371, 10000, 1, false, "786"},
        {"plain half to even", "0.0003", 0.5, 1, 0, false, "0.0002"},
        {"a tiny rate", "1", 1e-300, 1, 0, false, "0"},
    };
    for (const Case &c : cases) {
        // exactProduct keeps the unrounded product, so the only rounding is the one chosen below.
        const ExactAmount p = Currency::fromText(QString::fromLatin1(c.amount))->exactProduct(c.rate);
        // The halves are added to the exact product before it rounds to a multiple of unit: 12345
        // x 0.06371 = 786.49995, plus 10000 halves (0.5) is 786.99995, cut toward zero to 786;
        // with one half (0.00005) it is 786.5, a tie that goes to the even 786.
        const Currency r = c.towardZero ? p.roundedTowardZero(c.unit, c.halves)
                                        : p.roundedHalfEven(c.unit, c.halves);
        EXPECT_EQ(r, *Currency::fromText(QString::fromLatin1(c.result))) << c.name;
    }
    // Fractions: 1,224.95 in thousands plus 0.00005 is a tie.
    EXPECT_EQ(Currency::fromRaw(12249500).exactProduct(1, 1000).roundedHalfEven(100, 1).raw(), 12200);
    // Like multipliedBy above, a factor of -1 / -1 leaves INT64_MIN in range.
    EXPECT_EQ(Currency::fromRaw(INT64_MIN).exactProduct(-1, -1).roundedHalfEven(1).raw(), INT64_MIN);
    EXPECT_THROW(Currency::fromRaw(INT64_MAX).exactProduct(2, 1).roundedHalfEven(1), CurrencyOverflow);
    // A zero denominator is refused as soon as the product is formed.
    EXPECT_THROW(Currency::fromRaw(1).exactProduct(1, 0), CurrencyOverflow);
    EXPECT_THROW(Currency::fromRaw(1).exactProduct(std::nan("")), CurrencyOverflow);
}

TEST(Currency, MovingTheDecimalPointKeepsTheDecimalWritten)
{
    struct Case {
        double value;
        int places;
        double moved;
    } cases[] = {
        {1000.01, 4, 10000100}, {10000100, -4, 1000.01}, {0.100001, 4, 1000.01},
        {1000.01, -4, 0.100001}, {47.5, 4, 475000}, {0.0001, 4, 1}, {-2.5, 1, -25},
        {0, 4, 0},
    };
    // The point moves in the decimal the double is written as: 1000.01 by 4 gives 10000100,
    // 0.100001 by 4 gives 1000.01, and negative places move it left.
    for (const Case &c : cases)
        EXPECT_EQ(shiftDecimalPoint(c.value, c.places), c.moved) << c.value << " " << c.places;
    // NaN passes through as NaN.
    EXPECT_TRUE(std::isnan(shiftDecimalPoint(std::nan(""), 4)));
}
