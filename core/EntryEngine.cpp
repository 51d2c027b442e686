// The entry engine (see the header): the number and date keys, the
// exact comparison with the maximum, and the three controls' options.
#include "core/EntryEngine.h"

#include "core/LeadingNumber.h"
#include "core/NumberEntry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr int kDateLength = 10; // dd.MM.yyyy

// Compares two non-negative decimal texts ("0012.50", ".5", "7.") by
// value: <0, 0 or >0.
int compareDecimal(const QString &a, const QString &b)
{
    auto split = [](const QString &t, QString *whole, QString *frac) {
        const qsizetype p = t.indexOf(u'.');
        *whole = p < 0 ? t : t.left(p);
        *frac = p < 0 ? QString() : t.mid(p + 1);
        qsizetype z = 0;
        while (z < whole->size() && whole->at(z) == u'0')
            ++z;
        whole->remove(0, z);
        while (frac->endsWith(u'0'))
            frac->chop(1);
    };
    QString wa, fa, wb, fb;
    split(a, &wa, &fa);
    split(b, &wb, &fb);
    if (wa.size() != wb.size())
        return wa.size() < wb.size() ? -1 : 1;
    if (const int c = wa.compare(wb))
        return c;
    const qsizetype n = std::max(fa.size(), fb.size());
    return fa.leftJustified(n, u'0').compare(fb.leftJustified(n, u'0'));
}

// The maximum as an exact decimal text: the shortest text that reads
// back as the same double, so 99999 is "99999" and 0.5 is "0.5".
QString maximumText(double maximum)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, maximum, std::chars_format::fixed);
    return r.ec == std::errc() ? QString::fromLatin1(buf, r.ptr - buf) : QString();
}

// What every control's options share: the kind of entry and its limits.
EntryOptions commonOptions(EntryMode mode, double maximum, uint8_t decimals, uint8_t grouping)
{
    EntryOptions o;
    o.mode = mode;
    o.maximum = maximum;
    o.decimals = decimals;
    o.grouping = grouping;
    return o;
}

} // namespace

EntryOptions textBoxEntry(EntryMode mode, double maximum, uint8_t decimals, uint8_t grouping,
                          int fiscalYear)
{
    EntryOptions o = commonOptions(mode, maximum, decimals, grouping);
    o.replace = EntryReplace::ByDigitOrPoint;
    o.completion = DateCompletion::FiscalYear;
    o.completionYear = fiscalYear;
    return o;
}

EntryOptions inputBoxEntry(EntryMode mode, double maximum, uint8_t decimals, uint8_t grouping)
{
    EntryOptions o = commonOptions(mode, maximum, decimals, grouping);
    o.replace = EntryReplace::ByAnyKey;
    o.pointNeedsDecimals = true;
    o.thousandsKey = true;
    o.backspaceTakesDot = true;
    return o;
}

EntryOptions listCellEntry(EntryMode mode, double maximum, uint8_t decimals, uint8_t grouping)
{
    EntryOptions o = commonOptions(mode, maximum, decimals, grouping);
    // A date cell opens with its text selected; the selection does the
    // replacing, as the caret may be moved into the date first.
    o.replace = mode == EntryMode::Date ? EntryReplace::BySelection : EntryReplace::ByDigit;
    o.pointNeedsDecimals = true;
    o.decimalCap = true;
    o.signKey = true;
    o.thousandsKey = true;
    o.backspaceTakesDot = true;
    o.completion = DateCompletion::Today;
    return o;
}

EntryKey entryKeyOfChar(int ch, int *digit)
{
    *digit = 0;
    if (ch >= '0' && ch <= '9') {
        *digit = ch - '0';
        return EntryKey::Digit;
    }
    switch (ch) {
    case '.':
    case ',': return EntryKey::Point;
    case '-': return EntryKey::Minus;
    case '+': return EntryKey::Plus;
    case 8: return EntryKey::Backspace;
    default: return EntryKey::Other;
    }
}

void EntryEngine::begin()
{
    m_replacePending = m_options.replace != EntryReplace::BySelection;
    m_pointTyped = false;
}

void EntryEngine::setText(const QString &text)
{
    m_text = text;
    caretToEnd();
}

void EntryEngine::setCaret(int caret, int selectionStart, int selectionLength)
{
    const int n = int(m_text.size());
    m_caret = std::clamp(caret, 0, n);
    m_selectionStart = std::clamp(selectionStart, 0, n);
    m_selectionLength = std::clamp(selectionLength, 0, n - m_selectionStart);
}

void EntryEngine::caretToEnd()
{
    m_caret = int(m_text.size());
    m_selectionStart = 0;
    m_selectionLength = 0;
}

void EntryEngine::clear()
{
    m_text.clear();
    caretToEnd();
    m_replacePending = false;
    m_pointTyped = false;
}

void EntryEngine::removeSelection()
{
    if (m_selectionLength <= 0)
        return;
    m_text.remove(m_selectionStart, m_selectionLength);
    m_caret = m_selectionStart;
    m_selectionLength = 0;
}

bool EntryEngine::replacedBy(EntryKey key) const
{
    switch (m_options.replace) {
    case EntryReplace::BySelection: return false;
    case EntryReplace::ByDigit: return key == EntryKey::Digit;
    case EntryReplace::ByDigitOrPoint:
        return key == EntryKey::Digit || (key == EntryKey::Point && m_options.mode == EntryMode::Number);
    case EntryReplace::ByAnyKey: return key != EntryKey::Delete && key != EntryKey::Complete;
    }
    return false;
}

QString EntryEngine::shown() const
{
    if (m_options.mode == EntryMode::Date)
        return m_text;
    return FormatNumberText(m_text, m_options.decimals, m_options.grouping);
}

double EntryEngine::value() const
{
    return m_options.mode == EntryMode::Number ? LeadingNumber(m_text) : 0;
}

// Whether the number read from text stays within the maximum, compared
// exactly: the magnitude's digits against the maximum's shortest decimal
// form. Zeros before the first significant digit do not count, however
// many; a number beyond every double is beyond any finite maximum (its
// text is empty, as is that of a text without a number, which reads 0).
bool EntryEngine::withinMaximum(const QString &text) const
{
    const double maximum = m_options.maximum;
    if (std::isnan(maximum) || maximum < 0)
        return false;
    if (std::isinf(maximum))
        return true;
    QString number = LeadingNumberText(text);
    if (number.isEmpty() && !LeadingWholeNumber(text))
        return false;
    if (number.startsWith(u'-'))
        number.remove(0, 1);
    return compareDecimal(number, maximumText(maximum)) <= 0;
}

EntryOutcome EntryEngine::key(EntryKey key, int digit)
{
    if (m_replacePending && replacedBy(key))
        clear();
    const EntryOutcome outcome =
        m_options.mode == EntryMode::Date ? dateKey(key, digit) : numberKey(key, digit);
    return outcome;
}

EntryOutcome EntryEngine::numberKey(EntryKey key, int digit)
{
    EntryOutcome outcome = EntryOutcome::Taken;
    switch (key) {
    case EntryKey::Digit: {
        const qsizetype point = m_text.indexOf(u'.');
        const QString next = m_text + QChar(u'0' + digit);
        if (m_options.decimalCap && point >= 0 && m_text.size() - point - 1 >= m_options.decimals)
            outcome = EntryOutcome::Refused;
        else if (!withinMaximum(next))
            outcome = EntryOutcome::Refused;
        else
            m_text = next;
        break;
    }
    case EntryKey::Point:
        if ((!m_options.pointNeedsDecimals || m_options.decimals > 0) && !m_pointTyped) {
            m_pointTyped = true;
            m_text += u'.';
        }
        break;
    case EntryKey::Minus:
        if (!m_options.signKey)
            return EntryOutcome::NotTaken;
        if (m_text.startsWith(u'-'))
            m_text.remove(0, 1);
        else
            m_text.prepend(u'-');
        // The sign goes with the old value: it is not replaced.
        m_replacePending = false;
        break;
    case EntryKey::Plus: {
        if (!m_options.thousandsKey)
            return EntryOutcome::NotTaken;
        // Thousands at one key, but never past the maximum.
        const QString next = m_text + QStringLiteral("000");
        if (withinMaximum(next))
            m_text = next;
        else
            outcome = EntryOutcome::Refused;
        break;
    }
    case EntryKey::Backspace:
        if (!m_text.isEmpty()) {
            m_text.chop(1);
            // A point taken away may be typed again.
            m_pointTyped = m_text.contains(u'.');
        }
        break;
    case EntryKey::Delete:
        m_text.clear();
        m_pointTyped = false;
        // Emptied, the field starts over: the next key replaces as at
        // the start.
        m_replacePending = m_options.replace != EntryReplace::BySelection;
        break;
    case EntryKey::Complete:
    case EntryKey::Other:
        return EntryOutcome::NotTaken;
    }
    caretToEnd();
    return outcome;
}

EntryOutcome EntryEngine::dateKey(EntryKey key, int digit)
{
    switch (key) {
    case EntryKey::Digit:
        // The dots after the day and the month come by themselves.
        for (const int at : {2, 5}) {
            if (m_text.size() == at && m_text.indexOf(u'.', at - 1) < 0) {
                m_text += u'.';
                caretToEnd();
            }
        }
        removeSelection();
        if (m_text.size() < kDateLength) {
            m_text.insert(m_caret, QChar(u'0' + digit));
            ++m_caret;
        }
        return EntryOutcome::Taken;
    case EntryKey::Backspace:
        if (m_options.backspaceTakesDot) {
            // An automatic dot goes together with the digit before it.
            if (m_text.size() == 3 && m_text.indexOf(u'.', 1) >= 0) {
                m_text.truncate(2);
                caretToEnd();
            } else if (m_text.size() == 6 && m_text.indexOf(u'.', 4) >= 0) {
                m_text.truncate(5);
                caretToEnd();
            }
        }
        if (m_selectionLength > 0) {
            removeSelection();
        } else if (m_caret > 0) {
            m_text.remove(m_caret - 1, 1);
            --m_caret;
        }
        return EntryOutcome::Taken;
    case EntryKey::Delete:
        m_text.clear();
        caretToEnd();
        m_replacePending = m_options.replace != EntryReplace::BySelection;
        return EntryOutcome::Taken;
    case EntryKey::Complete: {
        const DateCompletion c = m_options.completion;
        if (c == DateCompletion::None)
            return EntryOutcome::NotTaken;
        // Whatever was not typed comes from today's date (in the fiscal
        // year for the text boxes). A text already as long as a date is
        // left alone.
        const QDate today = m_options.today.isValid() ? m_options.today : QDate::currentDate();
        const int year = c == DateCompletion::FiscalYear ? m_options.completionYear : today.year();
        const QString full = today.toString(QStringLiteral("dd.MM."))
                             + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
        if (m_text.size() < kDateLength && (!m_text.isEmpty() || c == DateCompletion::FiscalYear))
            m_text += full.mid(m_text.size());
        caretToEnd();
        return EntryOutcome::Taken;
    }
    case EntryKey::Point:
    case EntryKey::Minus:
    case EntryKey::Plus:
    case EntryKey::Other:
        break;
    }
    return EntryOutcome::NotTaken;
}
