// Currency: exact amounts, their text, rounding half to even and overflow.
#include "platform/Currency.h"

#include "support/ZTest.h"

TEST(Currency, ReadsAmountTexts)
{
    struct Case {
        const char *text;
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
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto v = Currency::fromText(QString::fromUtf8(c.text));
        ASSERT_EQ(v.has_value(), c.raw.has_value()) << c.text;
        if (v)
            EXPECT_EQ(v->raw(), *c.raw) << c.text;
    }
}

TEST(Currency, WritesAndRoundsHalfToEven)
{
    struct Case {
        int64_t raw;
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
    };
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).toText(c.decimals), QString::fromUtf8(c.text))
            << c.raw << " " << c.decimals;
}

TEST(Currency, ArithmeticIsExactAndChecked)
{
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += *Currency::fromText(u"0.1");
    EXPECT_EQ(sum, Currency::fromUnits(1));
    EXPECT_EQ(Currency::fromRaw(10000).multipliedBy(0.18), Currency::fromRaw(1800));
    EXPECT_THROW(Currency::fromRaw(INT64_MAX) + Currency::fromRaw(1), CurrencyOverflow);
    EXPECT_THROW(Currency::fromRaw(INT64_MIN) - Currency::fromRaw(1), CurrencyOverflow);
    Currency out = Currency::fromUnits(7);
    EXPECT_FALSE(Currency::add(Currency::fromRaw(INT64_MAX), Currency::fromRaw(1), &out));
    EXPECT_EQ(out, Currency::fromUnits(7));
}
