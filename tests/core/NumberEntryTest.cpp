// The number and date helpers: the entry machine key by key, the number
// formatter and readers, the amount rounding and the overlays.
#include "core/NumberEntry.h"

#include "core/CompanyParameters.h"
#include "support/ZTest.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace {

// Keys written as a script: digits, "." the point key, "," the keypad
// decimal key, "@n" the keypad digit n, "<" Backspace, "!" Delete, "\n"
// Enter, "\t" Tab, "^" Up, "v" Down, "-" minus, "A" a letter, "p" the
// period key of other layouts, "/" keypad divide, "L" Left.
std::vector<int> keys(const char *script)
{
    std::vector<int> out;
    for (const char *c = script; *c; ++c) {
        switch (*c) {
        case '.': out.push_back(kKeyTurkishPoint); break;
        case ',': out.push_back(kKeyDecimal); break;
        // '@' consumes the next character as the keypad digit, so "@1@2" gives kKeyNumpad0 + 1 and
        // then kKeyNumpad0 + 2.
        case '@': out.push_back(kKeyNumpad0 + (*++c - '0')); break;
        case '<': out.push_back(kKeyBack); break;
        case '!': out.push_back(kKeyDelete); break;
        case '\n': out.push_back(kKeyReturn); break;
        case '\t': out.push_back(kKeyTab); break;
        case '^': out.push_back(kKeyUp); break;
        case 'v': out.push_back(kKeyDown); break;
        case '-': out.push_back(kKeyMinus); break;
        case 'p': out.push_back(kKeyPeriod); break;
        case '/': out.push_back(kKeyDivide); break;
        case 'L': out.push_back(kKeyLeft); break;
        // Digits and letters are passed on as their character codes, for example '7' as 55 and 'A'
        // as 65.
        default: out.push_back(*c); break; // digits and letters are their codes
        }
    }
    return out;
}

struct Typed {
    QString shown;          // the field's text after the last key
    std::vector<int> codes; // each key's code as the machine left it
};

Typed type(const char *script)
{
    Typed t;
    for (int key : keys(script)) {
        // NumericEntryKey takes the code by reference. It sets it to 0 when it swallows the key
        // and leaves a code that should reach the widget. Its return value is the field's text.
        int code = key;
        t.shown = NumericEntryKey(code);
        t.codes.push_back(code);
    }
    return t;
}

// Today's day and month in the fiscal year, as a completed date ends.
QString completion(int year)
{
    // Gives "dd.MM." plus the year padded to four digits, so year 987 ends in ".0987".
    return QDate::currentDate().toString(QStringLiteral("dd.MM.")) +
           QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

class NumberEntryTest : public ZTest {
protected:
    // Resets the entry machine's and the parameters' globals so no case sees state left by an
    // earlier test.
    void SetUp() override
    {
        ZTest::SetUp();
        resetProgramState_entry();
        resetProgramState_parameters();
    }
};

} // namespace

// Zero and any malformed text both show as empty. The leading zero before the point is dropped.
// The magnitude is rounded with the sign kept, and grouping 0 means no separators.
TEST_F(NumberEntryTest, FormatNumberTextWritesDecimalsGroupsAndSign)
{
    struct Case {
        const char *text;
        int decimals, grouping;
        const char *shown;
    } cases[] = {
        {"1234.5", 2, 3, "1,234.50"},
        {"0.5", 2, 3, ".50"},           // no zero before the point
        {".5", 2, 0, ".50"},
        {"-0.5", 2, 3, "-.50"},
        {"-1234", 0, 3, "-1,234"},
        {"1234567", 0, 0, "1234567"},
        {"1234567.891", 2, 3, "1,234,567.89"},
        {"12345678", 0, 4, "1234,5678"},
        {"123", 0, 3, "123"},           // no separator before a full group
        {"999.995", 2, 3, "1,000.00"},  // the carry reaches a new group
        {"-12.345", 2, 0, "-12.35"},    // the magnitude rounds up
        {"12.344", 2, 0, "12.34"},
        {"0.004", 2, 3, ".00"},         // not zero, rounded to nothing
        {"-0.004", 2, 3, ".00"},        // no sign on a rounded zero
        {"0.4", 0, 3, "0"},             // a whole number keeps a digit
        {"00012.5", 1, 3, "12.5"},
        {"12.", 2, 3, "12.00"},
        {"922337203685477.5807", 4, 3, "922,337,203,685,477.5807"},
        {"0", 2, 3, ""},
        {"0.000", 2, 3, ""},
        {"-0", 2, 3, ""},
        {"", 2, 3, ""},
        {"-", 2, 3, ""},
        {".", 2, 3, ""},
        {"1,234", 2, 3, ""},            // a thousands separator
        {" 12", 2, 3, ""},              // a blank
        {"1e3", 0, 0, ""},              // an exponent
        {"+5", 0, 0, ""},
        {"1.2.3", 2, 0, ""},
        {"12a", 2, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatNumberText(QString::fromUtf8(c.text), c.decimals, c.grouping),
                  QString::fromUtf8(c.shown))
            << c.text << " " << c.decimals << " " << c.grouping;
}

// DigitsToNumber keeps only digits and one point, dropping signs and other characters, so "1e3"
// reads 13 and ",5" reads 5. Nothing after a second point counts: "1.2.3" reads 1.2.
// NumberFromText reads the whole text as a number, allowing blanks around it, commas as group
// separators, an exponent and a plus sign. Anything else gives 0.
TEST_F(NumberEntryTest, NumberReadersReadWhatTheyPromise)
{
    struct Case {
        const char *text;
        double digits; // DigitsToNumber
        double number; // NumberFromText
    } cases[] = {
        {"-1,234.50", 1234.5, -1234.5},
        {"1.2.3", 1.2, 0},
        {"", 0, 0},
        {"   ", 0, 0},
        {" 12 ", 12, 12},
        {".75", 0.75, 0.75},
        {"-.5", 0.5, -0.5},
        {"12.", 12, 12},
        {"1e3", 13, 1000},
        {"abc", 0, 0},
        {"12a", 12, 0},
        {"1 234", 1234, 0},
        {"TL 5,000", 5000, 0},
        {"+7", 7, 7},
        {",5", 5, 0},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(DigitsToNumber(QString::fromUtf8(c.text)), c.digits) << c.text;
        EXPECT_DOUBLE_EQ(NumberFromText(QString::fromUtf8(c.text)), c.number) << c.text;
    }
}

TEST_F(NumberEntryTest, RoundAmountAddsAHalfUnitAndRoundsExactly)
{
    struct Case {
        const char *value;
        int decimals;
        const char *rounded;
    } cases[] = {
        {"2.344951", 2, "2.35"},  // held as 2.3450
        {"2.3449", 2, "2.34"},
        {"2.345", 2, "2.35"},
        {"0.125", 2, "0.13"},     // a half rounds up, not to the even 2
        {"0.135", 2, "0.14"},
        {"2.34", 2, "2.34"},      // an amount of two decimals stays
        {"-2.34", 2, "-2.34"},
        {"-2.345", 2, "-2.34"},   // the half unit moves a negative half up
        {"-2.3451", 2, "-2.35"},
        {"2.5", 0, "3"},
        {"3.4999", 0, "3"},
        {"-2.5", 0, "-2"},
        {"1.2345", 3, "1.235"},
        {"1.2345", 4, "1.2345"},  // four decimals: the amount as it is
        {"1.2344", 4, "1.2344"},
        {"922337203685477.5807", 2, "922337203685477.58"},
    };
    for (const Case &c : cases) {
        // RoundAmount reads the number of decimals from this global, so it is set before each
        // case.
        gAmountDecimals = int16_t(c.decimals);
        const Currency v = *Currency::fromText(QString::fromUtf8(c.value));
        EXPECT_EQ(RoundAmount(v), *Currency::fromText(QString::fromUtf8(c.rounded)))
            << c.value << " to " << c.decimals << " gave " << RoundAmount(v).toText().toStdString();
    }
}

TEST_F(NumberEntryTest, RoundAmountAtTheEndsOfTheCurrencyRange)
{
    gAmountDecimals = 2;
    // With two decimals the unit is 100 raw ten-thousandths. INT64_MIN + 50 is
    // -9223372036854775758, which floors to the multiple of 100 at -9223372036854775800;
    // truncating toward zero would give ...700.
    EXPECT_EQ(RoundAmount(Currency::fromRaw(INT64_MIN)), Currency::fromRaw(-9223372036854775800));
    gAmountDecimals = 0;
    // With no decimals the half unit is 5000 raw. Adding it to INT64_MAX overflows, and that is
    // reported as CurrencyOverflow.
    EXPECT_THROW(RoundAmount(Currency::fromRaw(INT64_MAX)), CurrencyOverflow);
}

TEST_F(NumberEntryTest, NumberModeKeyByKey)
{
    const double big = 999999999999999.0;
    struct Case {
        const char *name;
        const char *start;
        double maximum;
        int decimals, grouping;
        const char *script;
        const char *shown;
        const char *raw;
    } cases[] = {
        {"maximum reached: the sixth digit is refused", "", 99999, 0, 0, "123456", "12345", "12345"},
        {"the first digit replaces the old value", "1,234.00", big, 2, 3, "7", "7.00", "7"},
        {"Backspace first keeps the value and the next digit replaces it", "1,234.00", big, 2, 3,
         "<", "1,234.00", "1234.0"},
        {"after a first Backspace a digit still replaces", "1,234.00", big, 2, 3, "<7", "7.00", "7"},
        {"the first point replaces the old value too", "1,234.00", big, 2, 3, ".5", ".50", ".5"},
        {"zero shows empty", "", big, 2, 3, "0", "", "0"},
        {"zero and a point show empty", "", big, 2, 3, "0.", "", "0."},
        {"zero, point, five show .50", "", big, 2, 3, "0.5", ".50", "0.5"},
        {"a second point is ignored", "", big, 2, 3, "1.2.3", "1.23", "1.23"},
        {"the keypad decimal key and keypad digits", "", big, 2, 3, "@1@2,@5", "12.50", "12.5"},
        {"decimals beyond the shown ones are kept and rounded", "", big, 2, 3, "1.235", "1.24",
         "1.235"},
        {"grouping as typed", "", big, 2, 3, "1234567", "1,234,567.00", "1234567"},
        {"Delete empties the field", "", big, 2, 3, "12!", "", ""},
        {"after Delete a point can be typed again", "", big, 2, 3, "12.5!.75", ".75", ".75"},
        {"Backspace over the point lets a new point in", "", big, 2, 3, "12.<<.5", "1.50", "1.5"},
        {"Backspace over a digit keeps the point typed", "", big, 2, 3, "1.5<.7", "1.70", "1.7"},
        {"Backspace on an empty field changes nothing", "", big, 0, 0, "!<<3", "3", "3"},
        {"minus, letters and other keys are swallowed", "", 99999, 0, 0, "1-Ap/L2", "12", "12"},
        {"the maximum is checked with the decimals", "", 9999, 3, 0, "9999.5", "9999.000",
         "9999."},
        {"the maximum itself may be typed", "", 9999, 3, 3, "9999.000", "9,999.000", "9999.000"},
        {"a refused digit after a replace leaves the field empty", "5", 0, 0, 0, "7", "", ""},
    };
    for (const Case &c : cases) {
        // The start text is only what the field shows. The first digit or point replaces it. A
        // Backspace typed first keeps it as raw text with its last character gone, "1234.00" to
        // "1234.0", and the next digit still replaces it. A digit that would pass the maximum,
        // counted with its decimals, is refused. With maximum 0 the digit after the replace is
        // refused, leaving the field empty.
        BeginNumericEntry(QString::fromUtf8(c.start), c.maximum, uint8_t(c.decimals),
                          uint8_t(c.grouping), EntryMode::Number);
        const Typed t = type(c.script);
        EXPECT_EQ(t.shown, QString::fromUtf8(c.shown)) << c.name;
        // gEntryText holds the raw typed text, such as "1.235", while the field shows it formatted
        // and rounded, as "1.24".
        EXPECT_EQ(gEntryText, QString::fromUtf8(c.raw)) << c.name;
        for (int code : t.codes)
            EXPECT_EQ(code, 0) << c.name << ": every key is swallowed";
    }
}

TEST_F(NumberEntryTest, NumberModePassesOnlyEnterTabUpAndDown)
{
    BeginNumericEntry(QStringLiteral("12"), 99999, 0, 0, EntryMode::Number);
    // Of these eleven keys only the first four keep their codes. The minus, the letter, the arrow,
    // the point, the digit, Backspace and Delete all come back as 0.
    const Typed t = type("\n\t^v-AL.5<!");
    EXPECT_EQ(t.codes, (std::vector<int>{kKeyReturn, kKeyTab, kKeyUp, kKeyDown, 0, 0, 0, 0, 0, 0,
                                         0}));
}

// Digits get dots after the second and fourth, and a ninth is refused. Enter lays the typed text
// over today's completed date from the left. So "1" gives "1" plus the last nine characters of
// "dd.MM.yyyy", and "150320" gives "15.03.2004". In "150<<7" the two Backspaces remove the 0 and
// then the dot, and the 7 brings the dot back as "15.7".
TEST_F(NumberEntryTest, DateModeKeyByKey)
{
    gFiscalYear = 2004;
    const QString full = completion(2004);
    struct Case {
        const char *name;
        const char *start;
        const char *script;
        QString shown;
    } cases[] = {
        {"eight digits make a date", "", "15032004", "15.03.2004"},
        {"a ninth digit is ignored", "", "150320045", "15.03.2004"},
        {"six digits", "", "150320", "15.03.20"},
        {"Enter completes the year", "", "150320\n", "15.03.2004"},
        {"Enter on an empty field gives today in the fiscal year", "", "\n", full},
        {"Enter after the day", "", "15\n", "15" + full.right(8)},
        {"Enter after day and month", "", "1503\n", "15.03" + full.right(5)},
        {"Enter after a single digit", "", "1\n", "1" + full.right(9)},
        {"Enter after a whole date changes nothing", "", "15032004\n", "15.03.2004"},
        {"the first digit replaces the field's date", "15.03.2004", "2", "2"},
        {"Backspace over a dot, then a digit brings the dot back", "", "150<<7", "15.7"},
        {"Backspace first keeps the date and the next digit replaces it", "15.03.2004", "<1",
         "1"},
        {"Delete empties the field", "15.03.2004", "!", ""},
        {"after Delete digits start a new date", "15.03.2004", "!31", "31"},
        {"points, letters and arrows change nothing", "", "15.AL/", "15"},
        {"a field longer than a date is not completed", "15.03.2004 x", "\n", "15.03.2004 x"},
    };
    for (const Case &c : cases) {
        BeginNumericEntry(QString::fromUtf8(c.start), 0, 0, 0, EntryMode::Date);
        EXPECT_EQ(type(c.script).shown, c.shown) << c.name;
        // In date mode the raw text and the shown text are the same.
        EXPECT_EQ(gEntryText, c.shown) << c.name;
    }
}

TEST_F(NumberEntryTest, DateCompletionWritesTheFiscalYearWithFourDigits)
{
    gFiscalYear = 987;
    BeginNumericEntry(QString(), 0, 0, 0, EntryMode::Date);
    EXPECT_EQ(type("\n").shown, completion(987));
    EXPECT_TRUE(gEntryText.endsWith(QStringLiteral(".0987")));
}

TEST_F(NumberEntryTest, DateModeSwallowsOnlyDigitsBackspaceAndDelete)
{
    BeginNumericEntry(QString(), 0, 0, 0, EntryMode::Date);
    // Date mode swallows only the digit, Backspace and Delete. The point, Tab, the arrows, the
    // letter and Enter keep their codes.
    const Typed t = type("1<!.\t^vAL\n");
    EXPECT_EQ(t.codes, (std::vector<int>{0, 0, 0, kKeyTurkishPoint, kKeyTab, kKeyUp, kKeyDown, 'A',
                                         kKeyLeft, kKeyReturn}));
}

// In place, the shorter text is written over the longer and the longer one is returned. With equal
// lengths the second is overwritten. The centre position, counted from 1, is long/2 - short/2. For
// example, "abcd" over "12345" gives 5/2 - 4/2 = 0, which falls before the first position and
// starts at index 0. Lengths count QString characters, so Turkish letters take one place each.
TEST_F(NumberEntryTest, OverlaysWriteTheShorterTextOverTheLongerInPlace)
{
    struct Case {
        const char *name;
        QString (*overlay)(QString &, QString &);
        QString a, b;
        QString a2, b2; // both arguments afterwards
        bool resultIsA; // which one is returned
    } cases[] = {
        {"left over the first argument", OverlayLeft, "abc", "XY", "XYc", "XY", true},
        {"left over the second argument", OverlayLeft, "XY", "abc", "XY", "XYc", false},
        {"right over the second argument", OverlayRight, "XY", "abc", "XY", "aXY", false},
        {"right over the first argument", OverlayRight, "abc", "XY", "aXY", "XY", true},
        {"equal lengths: the second is overwritten", OverlayLeft, "ab", "cd", "ab", "ab", false},
        {"centre: 6/2 - 2/2 = position 2", OverlayCenter, "------", "ab", "-ab---", "ab", true},
        {"centre: 7/2 - 3/2 = position 2", OverlayCenter, "xyz", "-------", "xyz", "-xyz---", false},
        {"centre before the first position starts at the first", OverlayCenter, "abcd", "12345",
         "abcd", "abcd5", false},
        {"Turkish letters keep their place", OverlayRight, "şğ", "ıİöüç", "şğ", "ıİöşğ", false},
        {"empty over a text changes nothing", OverlayCenter, "", "abc", "", "abc", false},
    };
    for (const Case &c : cases) {
        QString a = c.a, b = c.b;
        const QString result = c.overlay(a, b);
        EXPECT_EQ(a, c.a2) << c.name;
        EXPECT_EQ(b, c.b2) << c.name;
        EXPECT_EQ(result, c.resultIsA ? a : b) << c.name;
    }
}

TEST_F(NumberEntryTest, OverlayCenterPlacesAPrintTitleOnA118CharacterLine)
{
    QString line(118, u' ');
    QString title = QStringLiteral("MİZAN  01.01.2004-31.12.2004");
    // Truncating leaves 27 characters. The centre is 118/2 - 27/2 = 59 - 13 = position 46, which
    // is index 45.
    title.truncate(27);
    OverlayCenter(line, title);
    EXPECT_EQ(line.size(), 118);
    EXPECT_EQ(line.indexOf(title), 45); // position 46, counted from 1
    EXPECT_EQ(line.trimmed(), title.trimmed());
}

// A text box wired to the entry machine the way a window wires its
// fields: entry begins on focus, every key goes through the machine, and
// only the keys passed on reach the box itself.
class EntryBox final : public QLineEdit {
public:
    EntryBox(double maximum, int decimals, int grouping, EntryMode mode)
        : m_maximum(maximum), m_decimals(decimals), m_grouping(grouping), m_mode(mode)
    {
    }
    void begin()
    {
        BeginNumericEntry(text(), m_maximum, uint8_t(m_decimals), uint8_t(m_grouping), m_mode);
    }

protected:
    // Every key goes through the machine, and the field's text is replaced by the result. Only a
    // code the machine left nonzero reaches QLineEdit, so Enter still fires returnPressed.
    void keyPressEvent(QKeyEvent *event) override
    {
        int code = virtualKeyCode(*event);
        setText(NumericEntryKey(code));
        if (code != 0)
            QLineEdit::keyPressEvent(event);
    }

private:
    double m_maximum;
    int m_decimals, m_grouping;
    EntryMode m_mode;
};

TEST_F(NumberEntryTest, ATextBoxTypedIntoWithRealKeysShowsTheFormattedAmount)
{
    EntryBox box(999999999999999.0, 2, 3, EntryMode::Number);
    box.setText(QStringLiteral("1,234.00"));
    box.begin();
    QSignalSpy entered(&box, &QLineEdit::returnPressed);
    // The first digit replaces "1,234.00", and the four digits type it again. The letter and the
    // minus are swallowed.
    QTest::keyClicks(&box, QStringLiteral("1234x-"));
    EXPECT_EQ(box.text(), QStringLiteral("1,234.00"));
    QTest::keyClick(&box, Qt::Key_Period);
    QTest::keyClick(&box, Qt::Key_5, Qt::KeypadModifier);
    // The keypad comma maps to kKeyDecimal, which acts as a point. A point is already typed, so
    // this one is ignored.
    QTest::keyClick(&box, Qt::Key_Comma, Qt::KeypadModifier); // a second point: ignored
    QTest::keyClick(&box, Qt::Key_7, Qt::KeypadModifier);
    EXPECT_EQ(box.text(), QStringLiteral("1,234.57"));
    EXPECT_EQ(gEntryText, QStringLiteral("1234.57"));
    EXPECT_EQ(entered.count(), 0);
    // Return is passed on, so QLineEdit emits returnPressed exactly once.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(entered.count(), 1);
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClicks(&box, QStringLiteral(".5"));
    EXPECT_EQ(box.text(), QStringLiteral(".50"));
}

TEST_F(NumberEntryTest, ADateBoxTypedIntoWithRealKeysCompletesOnEnter)
{
    gFiscalYear = 2004;
    EntryBox box(0, 0, 0, EntryMode::Date);
    box.begin();
    QSignalSpy entered(&box, &QLineEdit::returnPressed);
    QTest::keyClicks(&box, QStringLiteral("1503"));
    EXPECT_EQ(box.text(), QStringLiteral("15.03"));
    // Keypad Enter maps to kKeyReturn. It completes "15.03" with the fiscal year and also reaches
    // the box.
    QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(box.text(), QStringLiteral("15.03.2004"));
    EXPECT_EQ(entered.count(), 1);
}

// The keypad modifier separates keypad digits and the keypad decimal, which maps the same whether
// it types a point or a comma. A non-ASCII letter is kKeyOtherChar, F5 is kKeyF1 + 4, Shift+Tab
// reads as Tab, and a lone modifier gives 0.
TEST_F(NumberEntryTest, VirtualKeyCodeOfQtKeys)
{
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int code;
    } cases[] = {
        {"digit", Qt::Key_7, Qt::NoModifier, "7", '7'},
        {"keypad digit", Qt::Key_7, Qt::KeypadModifier, "7", kKeyNumpad0 + 7},
        {"point key", Qt::Key_Period, Qt::NoModifier, ".", kKeyTurkishPoint},
        {"keypad decimal typing a point", Qt::Key_Period, Qt::KeypadModifier, ".", kKeyDecimal},
        {"keypad decimal typing a comma", Qt::Key_Comma, Qt::KeypadModifier, ",", kKeyDecimal},
        {"comma", Qt::Key_Comma, Qt::NoModifier, ",", kKeyComma},
        {"letter", Qt::Key_K, Qt::ShiftModifier, "K", 'K'},
        {"Turkish letter", 0x11e, Qt::NoModifier, "ğ", kKeyOtherChar},
        {"F5", Qt::Key_F5, Qt::NoModifier, "", kKeyF1 + 4},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "", kKeyEscape},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", kKeyTab},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "", kKeyReturn},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, "", 0},
    };
    for (const Case &c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(virtualKeyCode(event), c.code) << c.name;
    }
}
