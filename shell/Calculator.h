// The arithmetic of the calculator window hesmak, apart from its
// widgets: the entry being typed, the accumulator, the pending operator
// and the percentage and VAT-split rules, driven one character at a time.
//
// The calculator is a floating-point one: values are doubles and nothing
// is rounded, so it is not used for stored amounts; the voucher window
// takes its answer as typed text.
//
// A key whose result would be a division by zero or a value beyond the
// range of a double changes nothing and says why.
#pragma once

#include <QChar>
#include <QString>

class Calculator {
public:
    enum class Outcome { Ok, DivisionByZero, OutOfRange };

    Calculator() { reset(); }

    // Everything back to the start, the percent base included.
    void reset();
    // One character of a button or key (CalculatorKey).
    Outcome key(QChar c);

    double accumulator() const { return m_accumulator; }
    const QString &entry() const { return m_entry; }
    double entryValue() const;
    // The two displays.
    QString upperText() const { return displayText(m_accumulator); }
    QString lowerText() const { return displayText(entryValue()); }
    // The accumulator as the window hands it back ("1000", "0.5").
    QString resultText() const { return resultText(m_accumulator); }

    // At most 15 significant digits, "." decimals, no grouping, exponent
    // form for very large or small values.
    static QString resultText(double v);
    // Groups of three with ",", a "." always, at most 15 decimals with
    // trailing zeros dropped and no "0" before the point (0 is ".").
    static QString displayText(double v);

private:
    Outcome applyOperator(QChar op);

    QString m_entry;
    double m_accumulator = 0;
    QChar m_pending;             // null: none
    bool m_hasValue = false;
    bool m_point = false;
    double m_percentBase = 0;
};
