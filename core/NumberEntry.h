// Number and date helpers shared by the windows: the keystroke-entry state
// machine that turns a plain text box into a number or date field, the
// number formatter used for amounts in labels, lists and printouts, the
// two number readers, the amount rounding rule, and the three overlays
// used to lay out fixed-width print lines.
//
// Number text is always "." for decimals and "," for thousands, whatever
// the locale. Amounts are Currency; doubles here are only the readers'
// results and the entry maximum.
//
// Not here: the widgets themselves. A window wires its text box to the
// entry machine (BeginNumericEntry on focus, NumericEntryKey on each key)
// and virtualKeyCode turns its Qt key events into the key codes below.
// The keystroke rules are the entry engine's (core/EntryEngine.h), with
// the text boxes' options (textBoxEntry); the leading-number reader is
// core/LeadingNumber.h.
#pragma once

#include "core/EntryEngine.h"
#include "platform/Currency.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

class QKeyEvent;

// Key codes of key-down events, as the entry machine and the windows'
// key handlers take them. Digits are '0'..'9' (48..57) on the main
// keyboard and kKeyNumpad0..kKeyNumpad0 + 9 on the keypad; letters are
// 'A'..'Z'.
inline constexpr int kKeyBack = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyInsert = 45;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKey0 = 48;
inline constexpr int kKeyNumpad0 = 96;
inline constexpr int kKeyMultiply = 106;   // keypad *
inline constexpr int kKeyAdd = 107;        // keypad +
inline constexpr int kKeySubtract = 109;   // keypad -
inline constexpr int kKeyDecimal = 110;    // keypad decimal point
inline constexpr int kKeyDivide = 111;     // keypad /
inline constexpr int kKeyF1 = 112;         // F1..F12 are 112..123
inline constexpr int kKeyComma = 188;
inline constexpr int kKeyMinus = 189;
inline constexpr int kKeyPeriod = 190;
inline constexpr int kKeyTurkishPoint = 191; // the key that types "." on the Turkish keyboard
inline constexpr int kKeyOtherChar = 223;  // any other character key (Turkish letters, symbols)

// The key code of a Qt key event: keypad digits and the keypad decimal
// key (whether it types "." or ",") get their keypad codes; any key
// typing "." on the main keyboard is kKeyTurkishPoint. A key with no code
// of its own gives kKeyOtherChar when it types text and 0 otherwise
// (modifiers alone, keys the program never looks at).
int virtualKeyCode(const QKeyEvent &event);

// The key code a control hands its window in KeyDown: virtualKeyCode, and
// 16, 17, 18 for Shift, Ctrl and Alt pressed alone.
int16_t keyDownCode(const QKeyEvent &event);

// The shift state of a key as KeyDown hands it on: 1 Shift, 2 Ctrl, 4 Alt.
int16_t keyShiftState(const QKeyEvent &event);

// A double as plain number text for the number readers: "." before at
// most `decimals` decimals, trailing zeros and a trailing point dropped,
// no grouping and no exponent ("-1234.5").
QString PlainNumberText(double value, int decimals);

// The character a key types, as a KeyPress handler sees it: 8 Backspace,
// 13 Enter, 27 Esc, else the first character of its text; 0 for none, for
// wheel keys and for Ctrl or Alt chords. With controls false, Tab and
// other control characters give 0 too; with controls true, Tab gives 9
// and a control character its code.
int keyCharCode(const QKeyEvent &event, bool controls);

// The entry state: one record for the whole program, since only the
// focused field is ever typed into. Each field loads it afresh when it
// gets the focus (BeginNumericEntry); each key runs the entry engine on it.
extern QString gEntryText;     // number: digits and at most one "."; date: digits and the dots
extern bool gEntryReplace;     // the next digit (or point) first empties gEntryText
extern bool gEntryPointTyped;  // a point was typed and is still in gEntryText
extern double gEntryMaximum;   // largest value the number may reach
extern uint8_t gEntryDecimals; // decimals shown
extern uint8_t gEntryGrouping; // digit group size shown, 0 none
extern EntryMode gEntryMode;

// Back to the start values (tests).
void resetProgramState_entry();

// Starts entry into a field showing text. Number mode keeps only the
// digits and points of text; date mode keeps text as it is.
void BeginNumericEntry(const QString &text, double maximum, uint8_t decimals, uint8_t grouping,
                       EntryMode mode);

// Applies one key-down key to the entry and returns the field's new text.
// keyCode is set to 0 for a key the machine has handled (the field must
// not handle it again); keys it passes on keep their code: Enter, Tab, Up
// and Down in number mode, Enter and every key but digits, Backspace and
// Delete in date mode. Digits are the main keyboard's and the keypad's;
// the point is the keypad decimal key or the point key 191 (not the comma
// key). A digit past the maximum beeps. Enter in date mode first completes
// a partial date from today's day and month and the fiscal year.
QString NumericEntryKey(int &keyCode);

// A plain number text ("-1234.5") written with exactly `decimals`
// decimals (rounded half away from zero on the digits as written) and
// the whole part in groups of `grouping` digits separated by ","; no "0"
// before the point of a value below one (.50). A zero value, or a text
// that is not an optional "-", digits and at most one ".", gives the
// empty text.
QString FormatNumberText(const QString &text, int decimals, int grouping);

// The decimals, two to four, that show each of amounts exactly: a message
// that compares amounts shows them with these, so amounts that differ
// read as different ("15.0002" beside "15.0001", "7.00" beside "5.00").
int DecimalsToTell(std::initializer_list<Currency> amounts);

// The number made of the digits and points of text alone, read up to a
// second point: "-1,234.50" gives 1234.5, "1.2.3" gives 1.2, "" gives 0.
// (The number at the start of a text is LeadingNumber, core/LeadingNumber.h.)
double DigitsToNumber(const QString &text);
// The same number as plain text made from those digits themselves, never
// through a double, so an amount of any length keeps every digit:
// "-1,234.50" gives "1234.5", "007" gives "7", "" and "." give "0".
QString DigitsNumberText(const QString &text);

// The number in text ("1,234.5", " -12 ", "1e3"); 0 for an empty or
// blank text and for anything that is not a number.
double NumberFromText(const QString &text);

// The amount rounding rule: value + 0.00005, rounded to gAmountDecimals
// decimals with a tie to the even digit, computed exactly. With four
// amount decimals (or more) the value is returned as it is. Throws
// CurrencyOverflow when the rounded value leaves the Currency range.
Currency RoundAmount(Currency value);
// The same rule on an exact product or quotient (Currency::exactProduct),
// rounded once: 786.49995 plus 0.00005 is a tie. With four amount decimals
// (or more) the value is rounded to four, half to even.
Currency RoundAmount(const ExactAmount &value);

// Overlays: of the two texts, L is the longer (the second when both are
// as long) and S the other. S is written over L, which keeps its length;
// L is changed in place and also returned.
// OverlayLeft: over the first characters of L.
QString OverlayLeft(QString &a, QString &b);
// OverlayRight: over the last characters of L.
QString OverlayRight(QString &a, QString &b);
// OverlayCenter: from the 1-based position len(L)/2 - len(S)/2 (whole
// divisions), or from the first character when that is below 1.
QString OverlayCenter(QString &a, QString &b);
