// The keystroke rules of number and date entry, apart from any widget:
// one engine serves the windows' plain text boxes (BeginNumericEntry and
// NumericEntryKey, core/NumberEntry.h), the input box xtext and the cell
// editor of the editable list dclist. A control keeps the entry of the
// field being typed into, hands it the keys that type (EntryKey) and
// shows what it holds: shown(), and for a date the caret and selection.
//
// Invariants:
// - in number entry the text is what was typed: digits, at most one ".",
//   and (only with the sign key) a "-" in front; the field shows it
//   formatted (shown()), so the typed decimals beyond the shown ones are
//   kept and the display rounds them;
// - the number typed never exceeds the maximum in magnitude: a digit or a
//   "+" that would take it past is refused, compared exactly on the
//   decimal digits;
// - in date entry the text is at most 10 characters, its dots after the
//   day and the month typed by the entry itself;
// - the caret and the selection lie within the text.
//
// The controls differ where their descriptions give them their own rule;
// each difference is one option of EntryOptions, and each control's
// options are made in one place (textBoxEntry, inputBoxEntry,
// listCellEntry) so that one table of tests covers all three.
//
// Not here: key codes and characters of Qt events (the controls turn them
// into EntryKey), beeps, focus, and what a window does with the value.
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

enum class EntryMode : uint8_t {
    Number = 1,
    Date = 2,
};

// Which first key replaces what the field held when entry began.
enum class EntryReplace : uint8_t {
    BySelection,    // none: a selected text is replaced as in any line edit
    ByDigit,        // a digit (a point, "+" and "-" go on from the old value)
    ByDigitOrPoint, // a digit or a point
    ByAnyKey,       // any typed character, a refused one too
};

// How Enter completes a date typed in part.
enum class DateCompletion : uint8_t {
    None,       // not at all
    Today,      // a partial date, not an empty one, from today's date
    FiscalYear, // any date shorter than ten characters, an empty one too,
                // from today's day and month and completionYear
};

struct EntryOptions {
    EntryMode mode = EntryMode::Number;

    // Number entry.
    double maximum = 0;       // largest magnitude the number may reach
    uint8_t decimals = 0;     // decimals shown
    uint8_t grouping = 0;     // digits per group shown, 0 none
    EntryReplace replace = EntryReplace::ByDigitOrPoint;
    bool pointNeedsDecimals = false; // no point where no decimals are shown
    bool decimalCap = false;  // no more digits after the point than shown
    bool signKey = false;     // "-" puts a minus before the number or takes it away
    bool thousandsKey = false; // "+" appends three zeros, within the maximum

    // Date entry.
    bool backspaceTakesDot = false; // Backspace right after an automatic dot takes the digit before it too
    DateCompletion completion = DateCompletion::None;
    int completionYear = 0;   // FiscalYear completion: the year written, four digits
    QDate today;              // invalid: the current date (tests fix it)
};

// The windows' plain text boxes (BeginNumericEntry): no sign, no "+", a
// point always taken, decimals not limited; a digit or a point replaces;
// Enter completes any date with the fiscal year.
EntryOptions textBoxEntry(EntryMode mode, double maximum, uint8_t decimals, uint8_t grouping,
                          int fiscalYear);
// The input box xtext: any first key replaces; a point only with
// decimals, which are not limited; "+" for thousands; a date is never
// completed, and Backspace takes an automatic dot with its digit.
EntryOptions inputBoxEntry(EntryMode mode, double maximum, uint8_t decimals, uint8_t grouping);
// The editable list's cell editor: a digit replaces; "-" signs the
// number; a point only with decimals, and no more digits after it than
// the column shows; "+" for thousands; Enter completes a partial date from
// today's date, and Backspace takes an automatic dot with its digit.
EntryOptions listCellEntry(EntryMode mode, double maximum, uint8_t decimals, uint8_t grouping);

// A key as the entry takes it.
enum class EntryKey : uint8_t {
    Digit,     // with its digit
    Point,     // the decimal point
    Minus,
    Plus,
    Backspace,
    Delete,
    Complete,  // Enter: completes a date
    Other,     // any other character
};

// The entry key a character typed into xtext or a dclist cell stands for:
// digits, "." and "," (the point), "-", "+", 8 Backspace; Other for every
// other character. *digit receives the digit.
EntryKey entryKeyOfChar(int ch, int *digit);

enum class EntryOutcome : uint8_t {
    Taken,    // the key did what it does (which may be nothing)
    Refused,  // a digit or "+" past the maximum or the decimals: the control beeps
    NotTaken, // not a key of this entry: the control decides (beep, pass it on)
};

class EntryEngine {
public:
    EntryEngine() = default;
    explicit EntryEngine(const EntryOptions &options) : m_options(options) {}

    const EntryOptions &options() const { return m_options; }
    // New settings; the text and the flags stay.
    void setOptions(const EntryOptions &options) { m_options = options; }

    // Entry begins (the field got the focus, the cell opened): the next key
    // replaces the text as the options say, and no point has been typed.
    void begin();
    // The text as the field holds it; the caret at its end, nothing
    // selected. The flags stay.
    void setText(const QString &text);
    // The caret and the selection as the field shows them (selection
    // length 0: none); clamped to the text.
    void setCaret(int caret, int selectionStart = 0, int selectionLength = 0);
    void setReplacePending(bool on) { m_replacePending = on; }
    void setPointTyped(bool on) { m_pointTyped = on; }

    EntryOutcome key(EntryKey key, int digit = 0);

    // Number: the digits and point typed; date: the text shown.
    const QString &text() const { return m_text; }
    // What the field shows: a number formatted with the decimals and the
    // grouping (empty for zero), a date as it is.
    QString shown() const;
    // The number typed (0 in date entry).
    double value() const;
    int caret() const { return m_caret; }
    int selectionStart() const { return m_selectionStart; }
    int selectionLength() const { return m_selectionLength; }
    bool replacePending() const { return m_replacePending; }
    bool pointTyped() const { return m_pointTyped; }

private:
    EntryOutcome numberKey(EntryKey key, int digit);
    EntryOutcome dateKey(EntryKey key, int digit);
    bool replacedBy(EntryKey key) const;
    void clear();
    void caretToEnd();
    void removeSelection();
    bool withinMaximum(const QString &text) const;

    EntryOptions m_options;
    QString m_text;
    int m_caret = 0;
    int m_selectionStart = 0;
    int m_selectionLength = 0;
    bool m_replacePending = false;
    bool m_pointTyped = false;
};
