// The one entry engine under the options of its three users: the windows'
// text boxes (textBoxEntry), the input box xtext (inputBoxEntry) and the
// editable list's cells (listCellEntry). One table of key sequences shows,
// side by side, what each field shows afterwards; where the three differ,
// their descriptions give them their own rule.
#include "core/EntryEngine.h"

#include "support/ZTest.h"

#include <QDate>

#include <array>
#include <limits>
#include <string>

namespace {

enum Config { kTextBox, kXtext, kListCell };
const char *const kConfigNames[] = {"text box", "xtext", "dclist cell"};

// A fixed today keeps date completion repeatable. In the table, "15" then Enter completes to
// 15.06.2004 in the text box, which takes the year from kFiscalYear, and to 15.06.2024 in the list
// cell, which takes it from this date.
const QDate kToday(2024, 6, 25);
// Only textBoxEntry receives this year, so only the text box column of the date rows shows 2004
// where the list cell shows 2024.
constexpr int kFiscalYear = 2004;

// Each field gets its options from its own factory, so differences between columns come from the
// factories and not from the test. decimals and grouping are narrowed to uint8_t, which keeps only
// values 0 to 255.
EntryOptions optionsOf(Config c, EntryMode mode, double maximum, int decimals, int grouping)
{
    EntryOptions o;
    switch (c) {
    case kTextBox: o = textBoxEntry(mode, maximum, uint8_t(decimals), uint8_t(grouping), kFiscalYear); break;
    case kXtext: o = inputBoxEntry(mode, maximum, uint8_t(decimals), uint8_t(grouping)); break;
    case kListCell: o = listCellEntry(mode, maximum, uint8_t(decimals), uint8_t(grouping)); break;
    }
    // The date is set after the switch, so all three configurations complete dates against kToday,
    // whatever their factory put in.
    o.today = kToday;
    return o;
}

// Entry as each field begins it: the field's text, then the focus (the
// cell's opening); xtext and the list cell show a date selected.
EntryEngine enter(Config c, const EntryOptions &o, const QString &start)
{
    // The text is set before begin(), which stands for the focus arriving, so begin() sees the
    // field's starting text as a user would.
    EntryEngine e(o);
    e.setText(start);
    e.begin();
    // For a date in xtext or the list cell, the caret goes to the end and the whole text is
    // selected (start 0, length size). A first digit then replaces the date, as in the row "a
    // digit replaces the date", where 15.03.2004 becomes "2".
    if (o.mode == EntryMode::Date && c != kTextBox)
        e.setCaret(int(start.size()), 0, int(start.size()));
    return e;
}

// Keys as a script: digits, "." the point, "-", "+", "<" Backspace, "!"
// Delete, "\n" Enter (completion), "x" any other character. The count of
// keys refused (the field beeps) is returned.
int type(EntryEngine &e, const char *script)
{
    // Only EntryOutcome::Refused is counted. A key answered NotTaken is left to the field and does
    // not count, so "x" in a text box adds nothing.
    int refused = 0;
    for (const char *p = script; *p; ++p) {
        // Every character not listed below stays EntryKey::Other. digit stays 0 for every key
        // except a digit.
        EntryKey key = EntryKey::Other;
        int digit = 0;
        switch (*p) {
        case '.': key = EntryKey::Point; break;
        case '-': key = EntryKey::Minus; break;
        case '+': key = EntryKey::Plus; break;
        case '<': key = EntryKey::Backspace; break;
        case '!': key = EntryKey::Delete; break;
        case '\n': key = EntryKey::Complete; break;
        default:
            if (*p >= '0' && *p <= '9') {
                key = EntryKey::Digit;
                digit = *p - '0';
            }
            break;
        }
        if (e.key(key, digit) == EntryOutcome::Refused)
            ++refused;
    }
    return refused;
}

// One key sequence with its starting text and options. shown holds one expected display per
// Config, read as shown[c].
struct Row {
    const char *name;
    EntryMode mode;
    double maximum;
    int decimals;
    const char *start;
    const char *script;
    std::array<const char *, 3> shown; // text box, xtext, dclist cell; nullptr: the field never sends these keys
};

// The one-letter modes keep each table row on one line.
constexpr EntryMode N = EntryMode::Number;
constexpr EntryMode D = EntryMode::Date;
// This is fifteen nines. Near it, neighbouring doubles are 0.125 apart, so 999999999999999.01 and
// the maximum are the same double. The row expects the final 1 to be refused, which a plain double
// comparison would not do.
constexpr double kAmount = 999999999999999.0;

} // namespace

class EntryEngineTest : public ZTest {};

TEST_F(EntryEngineTest, KeySequencesInEveryField)
{
    // Each row builds a fresh engine per field, so no row depends on another. Example of columns
    // differing: for "123.567" the text box and xtext show 123.57, rounding the typed decimals.
    // The list cell shows 123.56, because its third decimal digit is refused; RefusedKeysAreTold
    // counts that refusal.
    const Row rows[] = {
        // Numbers, grouped by three, the field holding 45.50 when entered.
        {"a digit replaces the value", N, 999, 2, "45.5", "7", {"7.00", "7.00", "7.00"}},
        {"a digit past the maximum is refused", N, 999, 2, "45.5", "1234", {"123.00", "123.00", "123.00"}},
        {"the maximum itself may be typed", N, 999, 2, "45.5", "999", {"999.00", "999.00", "999.00"}},
        {"a decimal past the maximum", N, 999, 2, "45.5", "999.5", {"999.00", "999.00", "999.00"}},
        {"the maximum is compared on the digits", N, kAmount, 2, "", "999999999999999.01",
         {"999,999,999,999,999.00", "999,999,999,999,999.00", "999,999,999,999,999.00"}},
        {"typed decimals past the shown ones", N, 999, 2, "45.5", "123.567", {"123.57", "123.57", "123.56"}},
        {"a point first", N, 999, 2, "45.5", ".5", {".50", ".50", "5.00"}},
        {"a second point is ignored", N, 999, 2, "45.5", "1.2.3", {"1.23", "1.23", "1.23"}},
        {"Backspace over the point lets a new one in", N, 999, 2, "45.5", "1.<.5", {"1.50", "1.50", "1.50"}},
        {"Backspace first", N, 999, 2, "45.5", "<", {"45.00", "", "45.00"}},
        {"Backspace first, then a digit", N, 999, 2, "45.5", "<7", {"7.00", "7.00", "7.00"}},
        {"Backspace on an empty field", N, 999, 2, "45.5", "!<<3", {"3.00", "3.00", "3.00"}},
        {"minus", N, 999, 2, "45.5", "-5", {"5.00", "5.00", "-45.55"}},
        {"minus twice", N, 999, 2, "", "12--", {"12.00", "12.00", "12.00"}},
        {"a negative number stays within the maximum", N, 999, 2, "", "-1234",
         {"123.00", "123.00", "-123.00"}},
        {"plus within the maximum", N, 99999, 2, "45.5", "5+", {"5.00", "5,000.00", "5,000.00"}},
        {"plus past the maximum", N, 999, 2, "45.5", "5+", {"5.00", "5.00", "5.00"}},
        {"another character", N, 999, 2, "45.5", "x", {"45.50", "", "45.50"}},
        {"Delete", N, 999, 2, "45.5", "!", {"", "", ""}},
        {"Delete, then a point", N, 999, 2, "45.5", "!.5", {".50", ".50", "5.00"}},
        {"zero shows nothing", N, 999, 2, "", "0", {"", "", ""}},
        {"zero, point, five", N, 999, 2, "", "0.5", {".50", ".50", ".50"}},
        {"a point where no decimals are shown", N, 999, 0, "", "1.5", {"2", "15", "15"}},
        {"maximum 0 takes no digit but 0", N, 0, 0, "", "50", {"", "", ""}},

        // Dates, today the 25th of June 2024, the fiscal year 2004.
        {"eight digits", D, 0, 0, "", "15032004", {"15.03.2004", "15.03.2004", "15.03.2004"}},
        {"a ninth digit is ignored", D, 0, 0, "", "150320041", {"15.03.2004", "15.03.2004", "15.03.2004"}},
        {"Enter after six digits", D, 0, 0, "", "150320\n", {"15.03.2004", nullptr, "15.03.2024"}},
        {"Enter on an empty date", D, 0, 0, "", "\n", {"25.06.2004", nullptr, ""}},
        {"Enter after the day", D, 0, 0, "", "15\n", {"15.06.2004", nullptr, "15.06.2024"}},
        {"Enter after one digit", D, 0, 0, "", "1\n", {"15.06.2004", nullptr, "15.06.2024"}},
        {"Enter after a whole date", D, 0, 0, "", "15032004\n", {"15.03.2004", nullptr, "15.03.2004"}},
        {"Enter after a text longer than a date", D, 0, 0, "15.03.2004 x", "\n",
         {"15.03.2004 x", nullptr, "15.03.2004 x"}},
        {"Backspace after an automatic dot", D, 0, 0, "", "150<<7", {"15.7", "17", "17"}},
        {"points and letters are dropped", D, 0, 0, "", "15.x", {"15", "15", "15"}},
        {"a digit replaces the date", D, 0, 0, "15.03.2004", "2", {"2", "2", "2"}},
        {"Backspace first", D, 0, 0, "15.03.2004", "<", {"15.03.200", "", ""}},
        {"Backspace first, then a digit", D, 0, 0, "15.03.2004", "<1", {"1", "1", "1"}},
        {"Delete", D, 0, 0, "15.03.2004", "!", {"", "", nullptr}},
        {"Delete, then digits", D, 0, 0, "15.03.2004", "!31", {"31", "31", nullptr}},
    };
    for (const Row &r : rows) {
        // Config values 0, 1 and 2 index both r.shown and kConfigNames, so the enumerator order
        // must match those arrays.
        for (const Config c : {kTextBox, kXtext, kListCell}) {
            // A null expectation marks a script the field never sends, such as Enter in an xtext
            // date. That case is skipped, not compared with an empty text.
            if (!r.shown[c])
                continue;
            SCOPED_TRACE(std::string(r.name) + " in the " + kConfigNames[c]);
            // Grouping is always 3 here. That is why "5+" with maximum 99999 shows 5,000.00 in
            // xtext and the list cell.
            EntryEngine e = enter(c, optionsOf(c, r.mode, r.maximum, r.decimals, 3), QString::fromUtf8(r.start));
            // The refusal count is ignored here; only the display is checked.
            type(e, r.script);
            // shown() is the formatted display, not the typed text.
            // TheValueTypedIsTheNumberOfTheText shows the two differing for the same keys.
            EXPECT_EQ(e.shown(), QString::fromUtf8(r.shown[c]));
        }
    }
}

TEST_F(EntryEngineTest, RefusedKeysAreTold)
{
    struct Case {
        const char *name;
        Config config;
        double maximum;
        const char *script;
        int refused;
    } cases[] = {
        {"digits past the maximum", kTextBox, 99, "1234", 2},
        {"digits past the shown decimals", kListCell, 999, "1.234", 1},
        {"plus past the maximum", kXtext, 999, "5+", 1},
        {"plus past the maximum in a cell", kListCell, 999, "5+", 1},
        {"decimals are not limited in xtext", kXtext, 999, "1.234", 0},
    };
    // Every case starts empty, with 2 decimals. With maximum 99, "1234" takes 1 and 2, giving 12,
    // and refuses 3 and 4, so 2 keys are refused. In xtext, "1.234" refuses nothing even though
    // only 2 decimals are shown.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EntryEngine e = enter(c.config, optionsOf(c.config, N, c.maximum, 2, 3), QString());
        EXPECT_EQ(type(e, c.script), c.refused);
    }
    // A key an entry does not take is left to the field.
    EntryEngine box = enter(kTextBox, optionsOf(kTextBox, N, 99, 2, 3), QString());
    // With a maximum of 99 the text box takes none of these keys. Each gives NotTaken rather than
    // Refused, so the field handles it and does not beep.
    EXPECT_EQ(box.key(EntryKey::Minus), EntryOutcome::NotTaken);
    EXPECT_EQ(box.key(EntryKey::Plus), EntryOutcome::NotTaken);
    EXPECT_EQ(box.key(EntryKey::Other), EntryOutcome::NotTaken);
    EntryEngine date = enter(kXtext, optionsOf(kXtext, D, 0, 0, 0), QString());
    // This matches the null expectations of the Enter rows in the table's xtext column.
    EXPECT_EQ(date.key(EntryKey::Complete), EntryOutcome::NotTaken);
}

// Where the field has a caret, digits are typed at it, over a selection.
TEST_F(EntryEngineTest, DigitsAreTypedAtTheCaret)
{
    struct Case {
        const char *name;
        Config config;
        const char *start;
        int caret, selectionStart, selectionLength;
        const char *script;
        const char *shown;
        int caretAfter;
    } cases[] = {
        {"a missing digit put in", kXtext, "15.03.204", 8, 0, 0, "0", "15.03.2004", 9},
        {"the same in a cell", kListCell, "15.03.204", 8, 0, 0, "0", "15.03.2004", 9},
        {"over a selected month", kListCell, "15.03.2004", 5, 3, 2, "1", "15.1.2004", 4},
        {"a full date takes no more", kListCell, "15.03.2004", 3, 0, 0, "1", "15.03.2004", 3},
        {"Backspace in the middle", kXtext, "15.03.2004", 5, 0, 0, "<", "15.0.2004", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // enter() selects the whole date for xtext and the list cell. setCaret below replaces that
        // selection with the case's own caret and selection.
        EntryEngine e = enter(c.config, optionsOf(c.config, D, 0, 0, 0), QString::fromUtf8(c.start));
        // Moving the caret in an xtext date means editing it, not replacing it.
        e.setReplacePending(false);
        // For "over a selected month", caret 5 with selection start 3 and length 2 covers "03" in
        // 15.03.2004. Typing 1 replaces it, giving 15.1.2004 with the caret at 4, just after the
        // 1. For "a full date takes no more", the 1 is not inserted and the caret stays at 3.
        e.setCaret(c.caret, c.selectionStart, c.selectionLength);
        type(e, c.script);
        EXPECT_EQ(e.text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(e.caret(), c.caretAfter);
        // Typing or Backspace always leaves no selection, including the case where the selection
        // was replaced.
        EXPECT_EQ(e.selectionLength(), 0);
    }
}

// text() keeps the keys as typed ("1234.5"), while shown() adds grouping and the two decimals.
// value() is the number of the text.
TEST_F(EntryEngineTest, TheValueTypedIsTheNumberOfTheText)
{
    EntryEngine e = enter(kXtext, optionsOf(kXtext, N, 99999, 2, 3), QString());
    type(e, "1234.5");
    EXPECT_EQ(e.text(), QStringLiteral("1234.5"));
    EXPECT_EQ(e.shown(), QStringLiteral("1,234.50"));
    EXPECT_DOUBLE_EQ(e.value(), 1234.5);
    EntryEngine cell = enter(kListCell, optionsOf(kListCell, N, 99999, 2, 3), QStringLiteral("12"));
    // In the list cell, minus turns the starting 12 negative instead of replacing it, as the
    // "minus" table row also shows (-45.55).
    type(cell, "-");
    EXPECT_DOUBLE_EQ(cell.value(), -12);
}

TEST_F(EntryEngineTest, TextBoxDateCompletionWritesTheYearWithFourDigits)
{
    // textBoxEntry is called directly to pass fiscal year 987, so today is set by hand as
    // optionsOf does.
    EntryOptions o = textBoxEntry(D, 0, 0, 0, 987);
    o.today = kToday;
    EntryEngine e = enter(kTextBox, o, QString());
    type(e, "\n");
    // Enter on an empty field takes day and month from today (25.06) and the year from the fiscal
    // year. The year is padded with zeros to four digits.
    EXPECT_EQ(e.text(), QStringLiteral("25.06.0987"));
}

// Zeros typed before the first significant digit, however many, never
// open a way past the maximum; the number typed after them is its value.
TEST_F(EntryEngineTest, TheMaximumHoldsAfterAnyNumberOfLeadingZeros)
{
    const std::string zeros401(401, '0');
    const std::string zeros(500, '0');
    // This text is 1e308, just under the largest double (about 1.8e308). One more zero would make
    // 1e309, beyond any double, so with that maximum the last case refuses it and the value stays
    // 1e308.
    const std::string largestDouble = "1" + std::string(308, '0');
    struct Case {
        const char *name;
        double maximum;
        std::string script;
        int refused;
        double value;
    } cases[] = {
        {"401 zeros then a digit over the maximum", 5, zeros401 + "9", 1, 0},
        {"401 zeros then a digit within it", 5, zeros401 + "3", 0, 3},
        {"401 zeros then digits up to it", 99999, zeros401 + "123456", 1, 12345},
        {"zeros alone", 5, zeros, 0, 0},
        {"zeros and a point", 5, zeros + ".5", 0, 0.5},
        {"plain digits within", 999, "123", 0, 123},
        {"plain digits past it", 999, "1234", 1, 123},
        {"past every double under the largest maximum", std::numeric_limits<double>::max(),
         largestDouble + "0", 1, 1e308},
    };
    // Leading zeros count neither toward the maximum nor toward the value. With maximum 99999,
    // "123456" after the zeros takes 12345 and refuses the 6: 1 refusal, value 12345.
    for (const Case &c : cases) {
        for (const Config config : {kTextBox, kXtext, kListCell}) {
            SCOPED_TRACE(std::string(c.name) + " in the " + kConfigNames[config]);
            // Four decimals are allowed here, so ".5" after the zeros is taken in every field and
            // the value is 0.5.
            EntryEngine e = enter(config, optionsOf(config, N, c.maximum, 4, 3), QString());
            EXPECT_EQ(type(e, c.script.c_str()), c.refused);
            EXPECT_DOUBLE_EQ(e.value(), c.value);
        }
    }
}
