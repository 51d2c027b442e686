// The calculator's arithmetic; see the header.
#include "shell/Calculator.h"

#include <cmath>

// Clears the same fields as the C key, and also m_percentBase, which C keeps.
void Calculator::reset()
{
    m_entry.clear();
    m_accumulator = 0;
    m_pending = QChar();
    m_hasValue = false;
    m_point = false;
    m_percentBase = 0;
}

// An entry that does not parse, such as the empty one, counts as 0.
double Calculator::entryValue() const
{
    bool ok = false;
    const double v = m_entry.toDouble(&ok);
    return ok ? v : 0;
}

// Each key is all or nothing: the whole state is copied first, and any outcome other than Ok puts
// that copy back. A character that matches no branch changes nothing and returns Ok.
Calculator::Outcome Calculator::key(QChar c)
{
    // A key either completes or leaves the calculator as it found it.
    const Calculator before = *this;
    Outcome outcome = Outcome::Ok;
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        m_entry += c;
    } else if (u == u'o' || u == u'O') {
        // Appends three zeros, so the entry "5" becomes "5000".
        m_entry += QStringLiteral("000");
    } else if (u == u'c' || u == u'C') {
        m_accumulator = 0;
        m_entry.clear();
        m_point = false;
        m_hasValue = false;
        m_pending = QChar();
    } else if (u == u'%' || u == u'Y' || u == u'y') {
        // The base is the accumulator before the pending operator is applied. Example: 200 × 10 %
        // gives 20 with base 200; then + gives 220 and - gives 180.
        m_percentBase = m_accumulator;
        outcome = applyOperator(u'%');
    } else if (u == u'+' || u == u'-') {
        outcome = applyOperator(c);
    } else if (u == u'÷' || u == u'/') {
        outcome = applyOperator(u'/');
    } else if (u == u'×' || u == u'*') {
        outcome = applyOperator(u'*');
    } else if (u == u'.' || u == u',') {
        // Only one point per entry, whether typed as "." or ",".
        if (!m_point) {
            m_point = true;
            m_entry += u'.';
        }
    } else if (u == 8 || u == u'<') {
        if (m_entry.isEmpty()) {
            m_point = false;
        } else {
            m_entry.chop(1);
            // Deleting the point clears m_point, so a point may be typed again.
            m_point = m_entry.contains(u'.');
        }
    } else if (u == u'=' || u == 13 || u == u' ') {
        outcome = applyOperator(u'=');
    } else if (u == u'k' || u == u'K') {
        // The entry becomes the accumulator, and the call leaves 'K' pending. The next entry is
        // then the VAT rate, which is applied by the next operator.
        if (!m_entry.isEmpty()) {
            m_accumulator = entryValue();
            m_entry.clear();
            m_point = false;
            m_hasValue = true;
            outcome = applyOperator(u'K');
        }
    }
    // An infinite or NaN result, as from 1e308 × 10, is refused like a division by zero, and the
    // restore below undoes it.
    if (outcome == Outcome::Ok && !std::isfinite(m_accumulator))
        outcome = Outcome::OutOfRange;
    if (outcome != Outcome::Ok)
        *this = before;
    return outcome;
}

Calculator::Outcome Calculator::applyOperator(QChar op)
{
    // What is applied is the pending operator, not op; op only becomes the next pending one. The
    // first operator, with nothing pending, applies itself.
    if (m_pending.isNull())
        m_pending = op;
    const bool hasEntry = !m_entry.isEmpty();
    const double value = entryValue();
    switch (m_pending.unicode()) {
    case u'K': {
        if (!hasEntry) {
            m_pending = op;
            return Outcome::Ok;
        }
        // Splits a gross amount by a rate. Example: 1180 K 18 = gives factor 1.18, net 1180 / 1.18
        // (shown as 1,000) in the accumulator, and VAT 180 as the entry. A rate of -100 makes the
        // factor 0.
        const double factor = (value + 100) / 100;
        if (factor == 0)
            return Outcome::DivisionByZero;
        const double net = m_accumulator / factor;
        const double vat = m_accumulator - net;
        if (!std::isfinite(net) || !std::isfinite(vat))
            return Outcome::OutOfRange;
        m_accumulator = net;
        m_entry = resultText(vat);
        m_point = false;
        m_hasValue = true;
        // Unlike the common tail below, the split leaves nothing pending and drops op.
        m_pending = QChar();
        return Outcome::Ok;
    }
    // With an entry, the entry replaces the accumulator. Without one, only the operator changes.
    case u'=':
        if (!hasEntry) {
            m_pending = op;
            return Outcome::Ok;
        }
        m_accumulator = value;
        break;
    case u'+':
        if (hasEntry)
            m_accumulator = m_hasValue ? value + m_accumulator : value;
        break;
    case u'-':
        if (hasEntry)
            m_accumulator = m_hasValue ? m_accumulator - value : value;
        break;
    case u'/':
        if (hasEntry) {
            // A zero divisor is refused only when there is a value to divide. A first entry is
            // simply taken as it is.
            if (m_hasValue && value == 0)
                return Outcome::DivisionByZero;
            m_accumulator = m_hasValue ? m_accumulator / value : value;
            if (op == u'%')
                m_accumulator /= 100;
        }
        break;
    case u'*':
        if (hasEntry) {
            m_accumulator = m_hasValue ? value * m_accumulator : value;
            if (op == u'%')
                m_accumulator /= 100;
        }
        break;
    case u'%':
        // Applies to the percentage result of the previous step: base + result, or base - result.
        if (!hasEntry && m_hasValue) {
            if (op == u'+')
                m_accumulator = m_percentBase + m_accumulator;
            else if (op == u'-')
                m_accumulator = m_percentBase - m_accumulator;
        }
        break;
    default:
        m_pending = op;
        return Outcome::Ok;
    }
    // The entry has been used, so the next digits start a new one.
    m_entry.clear();
    m_point = false;
    m_hasValue = true;
    m_pending = op;
    return Outcome::Ok;
}

QString Calculator::resultText(double v)
{
    // 'g' with 15 significant digits gives plain text for ordinary values and exponent form for
    // extremes.
    return QString::number(v, 'g', 15);
}

QString Calculator::displayText(double v)
{
    // The digits a double shows are its 15 significant ones, so that
    // 1180 / 1.18 shows as 1,000 and not as 999.999...
    const QString sci = QString::number(std::fabs(v), 'e', 14);
    // Example: 1234.5 gives digits "123450000000000" and exponent 3, so the point falls after 4
    // digits.
    const qsizetype e = sci.indexOf(u'e');
    QString digits = sci.left(e);
    digits.remove(u'.');
    const int exponent = sci.mid(e + 1).toInt();
    const int point = exponent + 1;
    QString whole, fraction;
    if (v == 0) {
        // nothing on either side
    } else if (point <= 0) {
        // Example: 0.05 has point -1, so one zero goes before the digits, giving the fraction
        // "05".
        fraction = QString(-point, u'0') + digits;
    } else if (point >= digits.size()) {
        // Example: 1e20 has 15 digits and point 21, so six zeros are padded on.
        whole = digits + QString(point - digits.size(), u'0');
    } else {
        whole = digits.left(point);
        fraction = digits.mid(point);
    }
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    // Example: 1e-20 would need 20 decimals, so it is rounded to 15, which leaves nothing, and it
    // shows ".".
    if (fraction.size() > 15) {
        // Very small values: fifteen decimals, rounded.
        const QString f = QString::number(std::fabs(v), 'f', 15);
        whole = f.section(u'.', 0, 0);
        fraction = f.section(u'.', 1);
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
    }
    // Dropping leading zeros makes 0.5 show as ".5" and 0 as ".".
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: "1234567" becomes
        // "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u',';
        grouped += whole[i];
    }
    // When every digit has vanished (0, or -1e-20), no "-" is shown.
    const bool negative = v < 0 && !(whole.isEmpty() && fraction.isEmpty());
    return (negative ? QStringLiteral("-") : QString()) + grouped + u'.' + fraction;
}
