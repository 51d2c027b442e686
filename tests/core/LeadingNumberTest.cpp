// The one leading-number reader: Val's rule with the program's thousands
// separators, as text, as a double and as a whole number.
#include "core/LeadingNumber.h"

#include "support/ZTest.h"

#include <limits>
#include <optional>

class LeadingNumberTest : public ZTest {};

TEST_F(LeadingNumberTest, ReadsTheNumberAtTheStartOfAText)
{
    // An empty optional stands for a number outside the range of int64_t, or one that no double
    // can hold.
    const std::optional<int64_t> beyond;
    struct Case {
        const char *name;
        const char *text;
        const char *plain; // LeadingNumberText
        double number;     // LeadingNumber
        // The whole number is rounded with halves going to even: 2.5 gives 2, 3.5 gives 4, -3.5
        // gives -4.
        std::optional<int64_t> whole; // LeadingWholeNumber
    } cases[] = {
        {"empty", "", "", 0, 0},
        {"blanks", "   ", "", 0, 0},
        {"no number", "abc", "", 0, 0},
        {"digits", "12", "12", 12, 12},
        {"blanks before, letters after", "  12.5abc", "12.5", 12.5, 12},
        {"a tab and a minus", "\t-3.5", "-3.5", -3.5, -4},
        {"a line end before", "\n7", "7", 7, 7},
        {"plus", "+7", "7", 7, 7},
        {"a point first", ".5", "0.5", 0.5, 0},
        {"minus and a point first", "-.5", "-0.5", -0.5, 0},
        {"a point last", "12.", "12", 12, 12},
        {"a point alone", ".", "", 0, 0},
        {"a sign alone", "-", "", 0, 0},
        {"a blank after the sign is passed over", "- 5", "-5", -5, -5},
        {"leading and trailing zeros", "00012.500", "12.5", 12.5, 12},
        {"minus zero", "-0", "0", 0, 0},
        {"a second point ends it", "1.2.3", "1.2", 1.2, 1},
        {"blanks inside are passed over", "1 234", "1234", 1234, 1234},
        {"thousands as the program writes them", "-1,250.50", "-1250.5", -1250.5, -1250},
        {"two thousands separators", "1,234,567.891", "1234567.891", 1234567.891, 1234568},
        {"a decimal comma is no separator", "12,5", "12", 12, 12},
        {"four digits after a comma", "1,2345", "1", 1, 1},
        {"two digits after a comma", "1,23", "1", 1, 1},
        {"four digits before a comma", "1234,567", "1234", 1234, 1234},
        {"a comma first", ",5", "", 0, 0},
        {"a short last group", "1,234,5", "1234", 1234, 1234},
        {"a comma after the point", "1.234,567", "1.234", 1.234, 1},
        {"an exponent", "1e3", "1000", 1000, 1000},
        {"an exponent with decimals", "1.5E3", "1500", 1500, 1500},
        {"a negative exponent", "2.5e-3", "0.0025", 0.0025, 0},
        {"a small number as doubles are written", "1e-05", "0.00001", 1e-5, 0},
        {"a large number as doubles are written", "2.5e+15", "2500000000000000", 2.5e15,
         2500000000000000},
        {"D is an exponent too", "1D2", "100", 100, 100},
        {"and d", "1d2", "100", 100, 100},
        {"an exponent letter without digits", "12 days", "12", 12, 12},
        {"d without digits", "12d", "12", 12, 12},
        {"e and a sign without digits", "1e+x", "1", 1, 1},
        {"beyond every double", "1e400", "", 0, beyond},
        {"rounded to nothing", "1e-900", "0", 0, 0},
        {"the largest whole number", "9223372036854775807", "9223372036854775807", 9223372036854775807.0,
         std::numeric_limits<int64_t>::max()},
        {"one past it", "9223372036854775808", "9223372036854775808", 9223372036854775808.0, beyond},
        {"the smallest whole number", "-9223372036854775808", "-9223372036854775808",
         -9223372036854775808.0, std::numeric_limits<int64_t>::min()},
        {"a half rounds to even", "2.5", "2.5", 2.5, 2},
        {"and up from odd", "3.5", "3.5", 3.5, 4},
        {"just over a half", "2.5000001", "2.5000001", 2.5000001, 3},
        {"a hexadecimal prefix is no number", "0x10", "0", 0, 0},
        {"only ASCII digits", "\u0663", "", 0, 0},
    };
    // Blanks, tabs and line ends are passed over, before the number and inside it. A comma is read
    // as a thousands separator only after a group of 1 to 3 digits and before exactly three
    // digits. So "1,234,5" reads 1234, and "1234,567" stops at 1234. Reading stops at the first
    // character that does not fit, which is how "0x10" gives 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(LeadingNumberText(text), QString::fromUtf8(c.plain));
        EXPECT_DOUBLE_EQ(LeadingNumber(text), c.number);
        // Each text is checked by all three readers, so they must agree on where the number ends.
        EXPECT_EQ(LeadingWholeNumber(text), c.whole);
    }
}

// Zeros before the first significant digit change nothing, however many
// there are: the reach of a double is measured from that digit.
TEST_F(LeadingNumberTest, AnyNumberOfLeadingZerosReadsAsTheNumberAfterThem)
{
    const QString zeros401(401, u'0');
    // 5000 zeros, so the leading zeros alone are longer than the 401 used elsewhere.
    const QString zeros(5000, u'0');
    struct Case {
        const char *name;
        QString text;
        const char *plain;
        double number;
    } cases[] = {
        {"401 zeros then a digit", zeros401 + QStringLiteral("7"), "7", 7},
        {"401 zeros, a digit and decimals", zeros401 + QStringLiteral("12.50"), "12.5", 12.5},
        {"a sign and 5000 zeros before it", QStringLiteral("-") + zeros + QStringLiteral("3"), "-3", -3},
        {"zeros alone", zeros, "0", 0},
        {"zeros and an exponent", zeros + QStringLiteral("e999"), "0", 0},
        {"zeros after the point, brought back by the exponent", QStringLiteral("0.") + zeros + QStringLiteral("1e5000"), "0.1", 0.1},
        {"a digit after the zeros beyond every double", zeros + QStringLiteral("1e400"), "", 0},
        {"plain digits", QStringLiteral("42"), "42", 42},
    };
    // In "zeros after the point", the 1 stands 5001 places after the point. The exponent 5000
    // moves it back to the first place, giving 0.1. In the case after it, the zeros before 1e400
    // do not bring the number within reach of a double, so the text is empty and the number 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeadingNumberText(c.text), QString::fromUtf8(c.plain));
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.number);
    }
}
