// The text boxes' entry machine over the entry engine, the number
// formatter and readers, the amount rounding and the overlays. Numbers are
// handled as decimal digit strings wherever a result must be exact
// (formatting, the entry maximum, the rounding); doubles appear only where
// the readers promise one.
#include "core/NumberEntry.h"

#include "core/CompanyParameters.h"
#include "core/LeadingNumber.h"
#include "platform/WheelKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

QString gEntryText;
bool gEntryReplace = false;
bool gEntryPointTyped = false;
double gEntryMaximum = 0;
uint8_t gEntryDecimals = 0;
uint8_t gEntryGrouping = 0;
EntryMode gEntryMode = EntryMode::Number;

void resetProgramState_entry()
{
    gEntryText.clear();
    gEntryReplace = false;
    gEntryPointTyped = false;
    gEntryMaximum = 0;
    gEntryDecimals = 0;
    gEntryGrouping = 0;
    gEntryMode = EntryMode::Number;
}

int virtualKeyCode(const QKeyEvent &event)
{
    if (isWheelKey(event))
        return event.key();
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? kKeyNumpad0 : kKey0) + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return kKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return kKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Delete: return kKeyDelete;
    // The keypad's decimal key types "," under some layouts; it is the
    // decimal key all the same.
    case Qt::Key_Period: return keypad ? kKeyDecimal : kKeyTurkishPoint;
    case Qt::Key_Comma: return keypad ? kKeyDecimal : kKeyComma;
    case Qt::Key_Minus: return keypad ? kKeySubtract : kKeyMinus;
    default: break;
    }
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return kKeyMultiply;
        case Qt::Key_Plus: return kKeyAdd;
        case Qt::Key_Slash: return kKeyDivide;
        default: break;
        }
    }
    return event.text().isEmpty() ? 0 : kKeyOtherChar;
}

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The entry key a key code stands for in the text boxes: the main
// keyboard's and the keypad's digits, the keypad decimal key and the point
// key 191 (the comma key is no point here), Backspace, Delete and Enter.
EntryKey entryKeyOfCode(int keyCode, int *digit)
{
    *digit = 0;
    if (keyCode >= kKey0 && keyCode <= kKey0 + 9) {
        *digit = keyCode - kKey0;
        return EntryKey::Digit;
    }
    if (keyCode >= kKeyNumpad0 && keyCode <= kKeyNumpad0 + 9) {
        *digit = keyCode - kKeyNumpad0;
        return EntryKey::Digit;
    }
    switch (keyCode) {
    case kKeyDecimal:
    case kKeyTurkishPoint: return EntryKey::Point;
    case kKeyBack: return EntryKey::Backspace;
    case kKeyDelete: return EntryKey::Delete;
    case kKeyReturn: return EntryKey::Complete;
    default: return EntryKey::Other;
    }
}

} // namespace

void BeginNumericEntry(const QString &text, double maximum, uint8_t decimals, uint8_t grouping,
                       EntryMode mode)
{
    gEntryPointTyped = false;
    gEntryReplace = true;
    gEntryMaximum = maximum;
    gEntryDecimals = decimals;
    gEntryGrouping = grouping;
    gEntryMode = mode;
    if (mode == EntryMode::Number) {
        gEntryText.clear();
        for (QChar c : text)
            if (isDigit(c) || c == u'.')
                gEntryText += c;
    } else {
        gEntryText = text;
    }
}

QString NumericEntryKey(int &keyCode)
{
    const int code = keyCode;
    keyCode = 0;
    EntryEngine entry(textBoxEntry(gEntryMode, gEntryMaximum, gEntryDecimals, gEntryGrouping,
                                   gFiscalYear));
    entry.setText(gEntryText);
    entry.setReplacePending(gEntryReplace);
    entry.setPointTyped(gEntryPointTyped);
    int digit = 0;
    const EntryKey key = entryKeyOfCode(code, &digit);
    if (gEntryMode == EntryMode::Date) {
        // Digits, Backspace and Delete are the machine's; every other key
        // goes on to the field, Enter after completing the date.
        if (key == EntryKey::Digit || key == EntryKey::Backspace || key == EntryKey::Delete) {
            entry.key(key, digit);
        } else {
            if (key == EntryKey::Complete)
                entry.key(key);
            keyCode = code;
        }
    } else if (key == EntryKey::Digit || key == EntryKey::Point || key == EntryKey::Backspace
               || key == EntryKey::Delete) {
        if (entry.key(key, digit) == EntryOutcome::Refused)
            QApplication::beep();
    } else if (code == kKeyReturn || code == kKeyTab || code == kKeyUp || code == kKeyDown) {
        keyCode = code;
    }
    gEntryText = entry.text();
    gEntryReplace = entry.replacePending();
    gEntryPointTyped = entry.pointTyped();
    return entry.shown();
}

QString FormatNumberText(const QString &text, int decimals, int grouping)
{
    if (decimals < 0)
        decimals = 0;
    qsizetype i = 0;
    const bool negative = text.startsWith(u'-');
    if (negative)
        i = 1;
    QString digits; // whole and decimal digits together
    qsizetype wholeLen = -1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            digits += c;
        } else if (c == u'.' && wholeLen < 0) {
            wholeLen = digits.size();
        } else {
            return QString(); // not a plain number text
        }
    }
    if (wholeLen < 0)
        wholeLen = digits.size();
    bool anyNonZero = false;
    for (QChar c : digits)
        anyNonZero = anyNonZero || c != u'0';
    if (!anyNonZero)
        return QString();

    // Round to `decimals` decimals, half away from zero, on the digits.
    const qsizetype keep = wholeLen + decimals;
    if (digits.size() > keep) {
        const bool up = digits[keep] >= u'5';
        digits.truncate(keep);
        if (up) {
            qsizetype j = digits.size() - 1;
            for (; j >= 0 && digits[j] == u'9'; --j)
                digits[j] = u'0';
            if (j >= 0) {
                digits[j] = QChar(digits[j].unicode() + 1);
            } else {
                digits.prepend(u'1');
                ++wholeLen;
            }
        }
    } else {
        digits = digits.leftJustified(keep, u'0');
    }

    QString whole = digits.left(wholeLen);
    const QString frac = digits.mid(wholeLen);
    qsizetype z = 0;
    while (z < whole.size() && whole[z] == u'0')
        ++z;
    whole.remove(0, z);
    if (grouping > 0) {
        for (qsizetype p = whole.size() - grouping; p > 0; p -= grouping)
            whole.insert(p, u',');
    }
    // A whole number still needs one digit.
    if (whole.isEmpty() && frac.isEmpty())
        whole = QStringLiteral("0");
    QString out = whole;
    if (decimals > 0)
        out += u'.' + frac;
    // A value that rounds to nothing carries no sign.
    const bool roundedZero =
        std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0'; });
    if (negative && !roundedZero)
        out.prepend(u'-');
    return out;
}

double DigitsToNumber(const QString &text)
{
    QString kept;
    for (QChar c : text)
        if (isDigit(c) || c == u'.')
            kept += c;
    return LeadingNumber(kept);
}

QString DigitsNumberText(const QString &text)
{
    QString whole, fraction;
    bool point = false;
    for (const QChar c : text) {
        if (c == u'.') {
            if (point)
                break;
            point = true;
        } else if (isDigit(c)) {
            (point ? fraction : whole) += c;
        }
    }
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    return fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

double NumberFromText(const QString &text)
{
    // A sign, digits with "," anywhere after the first, a point with
    // decimals, an exponent.
    static const QRegularExpression number(
        QStringLiteral("^([+-]?)(\\d[\\d,]*)?(?:\\.(\\d*))?([eE][+-]?\\d+)?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return 0;
    QString whole = m.captured(2);
    whole.remove(u',');
    const QString plain = m.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole) + u'.'
                          + m.captured(3) + u'0' + m.captured(4);
    bool ok = false;
    const double v = QLocale::c().toDouble(plain, &ok);
    return ok && std::isfinite(v) ? v : 0;
}

int DecimalsToTell(std::initializer_list<Currency> amounts)
{
    int decimals = 2;
    for (const Currency a : amounts) {
        const int64_t raw = a.raw();
        while (decimals < 4 && raw % (decimals == 2 ? 100 : 10) != 0)
            ++decimals;
    }
    return decimals;
}

Currency RoundAmount(Currency value)
{
    return RoundAmount(ExactAmount(value));
}

Currency RoundAmount(const ExactAmount &value)
{
    const int decimals = gAmountDecimals < 0 ? 0 : gAmountDecimals;
    // Currency keeps four decimals: an amount already at that precision
    // is its own rounding. (Adding the half unit there would make every
    // tie and turn 1.2345 into 1.2346.)
    if (decimals >= 4)
        return value.roundedHalfEven(1);
    int64_t unit = 1;
    for (int k = decimals; k < 4; ++k)
        unit *= 10;
    // value + 0.00005, one half ten-thousandth.
    return value.roundedHalfEven(unit, 1);
}

namespace {

// Writes s over l from the 0-based position, keeping l's length.
void overlayAt(QString &l, const QString &s, qsizetype pos)
{
    if (pos < 0)
        pos = 0;
    const qsizetype n = std::min(s.size(), l.size() - pos);
    if (n > 0)
        l.replace(pos, n, s.left(n));
}

} // namespace

QString OverlayLeft(QString &a, QString &b)
{
    QString &l = a.size() > b.size() ? a : b;
    const QString s = a.size() > b.size() ? b : a;
    overlayAt(l, s, 0);
    return l;
}

QString OverlayRight(QString &a, QString &b)
{
    QString &l = a.size() > b.size() ? a : b;
    const QString s = a.size() > b.size() ? b : a;
    overlayAt(l, s, l.size() - s.size());
    return l;
}

QString OverlayCenter(QString &a, QString &b)
{
    QString &l = a.size() > b.size() ? a : b;
    const QString s = a.size() > b.size() ? b : a;
    // 1-based start len(L)/2 - len(S)/2; a start before the first
    // character begins at the first.
    overlayAt(l, s, l.size() / 2 - s.size() / 2 - 1);
    return l;
}

int16_t keyDownCode(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: return int16_t(virtualKeyCode(event));
    }
}

int16_t keyShiftState(const QKeyEvent &event)
{
    int16_t s = 0;
    if (event.modifiers() & Qt::ShiftModifier)
        s |= 1;
    if (event.modifiers() & Qt::ControlModifier)
        s |= 2;
    if (event.modifiers() & Qt::AltModifier)
        s |= 4;
    return s;
}

int keyCharCode(const QKeyEvent &event, bool controls)
{
    switch (event.key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return controls ? 9 : 0;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    if (isWheelKey(event) || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return 0;
    const QString t = event.text();
    if (t.isEmpty())
        return 0;
    const char16_t c = t.at(0).unicode();
    if (!controls && (c < 32 || c == 127))
        return 0;
    return c;
}

QString PlainNumberText(double value, int decimals)
{
    QString s = QString::number(value, 'f', decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}
