// FieldValue: one value of a record field or a query column, of any of the
// kinds the database holds, plus the two markers "null" (a field without
// a value) and "empty" (no value at all; what a failed read answers).
//
// Conversions follow the program's needs, not a general variant: numbers
// convert among themselves (Currency exactly where the source is exact; a
// double as the decimal it is written as), text reads as the number at its
// start with "." decimals, and a null or empty value reads as empty text
// or 0.
#pragma once

#include "platform/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>
#include <variant>

class FieldValue {
public:
    enum class Kind {
        Empty, Null, Text, Boolean, Byte, Integer, Long, Currency, Single, Double, Date, Binary,
    };

    FieldValue() = default; // Empty
    static FieldValue null();
    FieldValue(const QString &s);
    FieldValue(const char16_t *s) : FieldValue(QString::fromUtf16(s)) {}
    FieldValue(const char *s) : FieldValue(QString::fromUtf8(s)) {}
    static FieldValue boolean(bool b);
    static FieldValue byte(uint8_t b);
    static FieldValue integer(int16_t i);
    FieldValue(int32_t l); // Long
    FieldValue(::Currency c);
    static FieldValue single(float f);
    FieldValue(double d);
    FieldValue(const QDate &d);
    FieldValue(const QDateTime &dt);
    static FieldValue binary(const QByteArray &b);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isNumber() const;

    // Text: the text itself; numbers in plain form with "." decimals,
    // never with an exponent (a Double or Single as the shortest such
    // text that reads back to the same value: 0.00001, 2500000000000000);
    // Boolean "True"/"False"; dates "dd.MM.yyyy" (with " hh:mm:ss" when a
    // time is held); null and empty give "".
    QString toText() const;
    // Whole numbers, rounded half to even: doubles, Currency, and text by
    // the number at its start (as Basic's Val reads it, exponent included)
    // on its decimal digits; beyond the 64-bit range the nearest end;
    // null, empty, unreadable text 0. Boolean true is -1.
    int64_t toInt64() const;
    int32_t toLong() const { return int32_t(toInt64()); }
    double toDouble() const;
    // Exact for Currency and integers; doubles rounded to four decimals
    // half to even on their shortest decimal text; text by
    // Currency::fromText, 0 when it is no amount.
    ::Currency toCurrency() const;
    bool toBool() const;
    // The date held, or an invalid date.
    QDate toDate() const;
    QDateTime toDateTime() const;
    QByteArray toBinary() const;

    bool operator==(const FieldValue &o) const;

private:
    Kind m_kind = Kind::Empty;
    std::variant<std::monostate, QString, int64_t, ::Currency, double, QDateTime, QByteArray> m_v;
};
