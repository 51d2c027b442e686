// FieldValue construction and conversions.
#include "platform/FieldValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A double rounded half to even to a whole number; beyond the range the
// nearest end, NaN 0.
int64_t roundHalfEven(double d)
{
    // NaN has no whole value and would make the conversion below undefined, so it reads as 0.
    if (std::isnan(d))
        return 0;
    // 9223372036854775808.0 is 2^63. INT64_MAX itself is not a double, so 2^63 is the first double
    // past the range, and anything from there up is clamped.
    if (d >= 9223372036854775808.0)
        return INT64_MAX;
    // -2^63 equals INT64_MIN exactly, so only values strictly below it are out of range.
    if (d < -9223372036854775808.0)
        return INT64_MIN;
    // In the default rounding mode nearbyint rounds ties to even, so 2.5 gives 2, 3.5 gives 4 and
    // -2.5 gives -2.
    return int64_t(std::nearbyint(d));
}

// The number at the start of a text, as Basic's Val finds it: white
// space before it, an optional sign, digits with at most one ".", and an
// exponent ("e" or "E", an optional sign, digits). Anything after it is
// ignored; empty when no digit starts the text.
QStringView leadingNumber(const QString &s)
{
    qsizetype b = 0;
    while (b < s.size() && s[b].isSpace())
        ++b;
    qsizetype n = b;
    if (n < s.size() && (s[n] == u'-' || s[n] == u'+'))
        ++n;
    bool digits = false, point = false;
    // A second "." ends the number, so "1.2.3" reads as "1.2"; a point without any digit, as in
    // "-.", leaves digits false and gives empty.
    for (; n < s.size(); ++n) {
        if (s[n] >= u'0' && s[n] <= u'9')
            digits = true;
        else if (s[n] == u'.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return {};
    // The exponent is taken only when a digit follows "e" and its sign, so "12e" and "12e+" read
    // as "12". This also means a kept "e" always has at least one character after it.
    if (n < s.size() && (s[n] == u'e' || s[n] == u'E')) {
        qsizetype e = n + 1;
        if (e < s.size() && (s[e] == u'-' || s[e] == u'+'))
            ++e;
        if (e < s.size() && s[e] >= u'0' && s[e] <= u'9') {
            while (e < s.size() && s[e] >= u'0' && s[e] <= u'9')
                ++e;
            n = e;
        }
    }
    // The view points into s, so the caller must use it while s lives, as both callers do.
    return QStringView(s).mid(b, n - b);
}

double leadingDouble(const QString &s)
{
    const QStringView t = leadingNumber(s);
    bool ok = false;
    const double d = t.toDouble(&ok);
    // An empty view fails to read and gives 0.
    return ok || std::isinf(d) ? d : 0.0; // beyond the range: an infinity
}

// The leading number rounded half to even on its decimal digits, so long
// numbers stay exact; beyond the range the nearest end.
int64_t leadingWholeNumber(const QString &s)
{
    const QStringView t = leadingNumber(s);
    if (t.isEmpty())
        return 0;
    qsizetype i = 0;
    const bool negative = t[0] == u'-';
    if (t[0] == u'-' || t[0] == u'+')
        ++i;
    // The figures without the point and without leading zeros; the value
    // is figures * 10^exponent.
    QByteArray figures;
    int64_t exponent = 0;
    bool afterPoint = false;
    // Leading zeros are skipped even after the point, but the exponent still counts them: "0.05"
    // gives figures "5" and exponent -2.
    for (; i < t.size() && t[i] != u'e' && t[i] != u'E'; ++i) {
        if (t[i] == u'.') {
            afterPoint = true;
            continue;
        }
        if (afterPoint)
            --exponent;
        if (figures.isEmpty() && t[i] == u'0')
            continue;
        figures += char(t[i].unicode());
    }
    if (i < t.size()) {
        // A longer exponent than this says the same: all or nothing fits.
        bool ok = false;
        // The text after "e" is never empty, because leadingNumber keeps an "e" only with digits
        // after it. When toLongLong overflows, the exponent's sign alone picks the end.
        const int64_t e = t.mid(i + 1).toLongLong(&ok);
        exponent += ok ? std::clamp<int64_t>(e, -1000, 1000) : (t[i + 1] == u'-' ? -1000 : 1000);
    }
    if (figures.isEmpty())
        return 0;
    // This is the count of figures before the point, for example "1.5e2": figures "15", exponent
    // -1+2=1, so 3 whole figures and whole 150.
    const int64_t wholeFigures = int64_t(figures.size()) + exponent;
    // INT64_MAX has 19 digits, so 20 or more whole figures always lie beyond the range.
    if (wholeFigures > 19)
        return negative ? INT64_MIN : INT64_MAX;
    // 128 bits hold any 19-digit value plus one from rounding; the clamps below bring it back into
    // int64.
    __int128 whole = 0;
    // Positions past the figures are padded with zeros, so "12e3" gives 12000.
    for (int64_t k = 0; k < wholeFigures; ++k)
        whole = whole * 10 + (k < figures.size() ? figures[qsizetype(k)] - '0' : 0);
    // The first dropped figure and whether any other is not zero.
    int first = 0;
    bool rest = false;
    // When wholeFigures equals figures.size(), nothing is dropped and first stays 0, so there is
    // no rounding.
    if (wholeFigures >= 0 && wholeFigures < figures.size()) {
        first = figures[qsizetype(wholeFigures)] - '0';
        for (qsizetype k = qsizetype(wholeFigures) + 1; k < figures.size(); ++k)
            rest = rest || figures[k] != '0';
    } else if (wholeFigures < 0) {
        // A negative wholeFigures, as in "0.05" (figures "5", wholeFigures -1), means a value
        // below 0.1, so first stays 0 and the result is 0.
        rest = true; // below one tenth: never half
    }
    // Ties go to even on the magnitude: "12.5" stays 12, "13.5" becomes 14, and "12.51" becomes 13
    // because rest is true. The sign is applied afterwards, so "-2.5" gives -2.
    if (first > 5 || (first == 5 && (rest || (whole & 1) != 0)))
        ++whole;
    if (negative)
        whole = -whole;
    if (whole > INT64_MAX)
        return INT64_MAX;
    if (whole < INT64_MIN)
        return INT64_MIN;
    return int64_t(whole);
}

// A double in plain positional form, "." for the decimal point: the
// shortest text that reads back to the same value (of a float for a
// Single), never in exponent form, which readers of the leading number
// would stop inside.
QString plainNumber(double d, bool single)
{
    // Without this, -0.0 would print as "-0".
    if (d == 0)
        return QStringLiteral("0"); // also -0
    char buf[512];
    // For a Single the float is formatted, so the shortest text is the float's: single(0.1f) gives
    // "0.1", not the double's longer expansion.
    const std::to_chars_result r =
        single ? std::to_chars(buf, buf + sizeof buf, float(d), std::chars_format::fixed)
               : std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    // If the fixed text ever overflows the buffer, the 17-digit general form is used instead.
    if (r.ec != std::errc())
        return QString::number(d, 'g', 17);
    return QString::fromLatin1(buf, r.ptr - buf);
}

} // namespace

FieldValue FieldValue::null()
{
    FieldValue v;
    v.m_kind = Kind::Null;
    return v;
}

FieldValue::FieldValue(const QString &s) : m_kind(Kind::Text), m_v(s) {}

FieldValue FieldValue::boolean(bool b)
{
    FieldValue v;
    v.m_kind = Kind::Boolean;
    v.m_v = int64_t(b ? -1 : 0);
    return v;
}

FieldValue FieldValue::byte(uint8_t b)
{
    FieldValue v;
    v.m_kind = Kind::Byte;
    v.m_v = int64_t(b);
    return v;
}

FieldValue FieldValue::integer(int16_t i)
{
    FieldValue v;
    v.m_kind = Kind::Integer;
    v.m_v = int64_t(i);
    return v;
}

FieldValue::FieldValue(int32_t l) : m_kind(Kind::Long), m_v(int64_t(l)) {}

FieldValue::FieldValue(::Currency c) : m_kind(Kind::Currency), m_v(c) {}

FieldValue FieldValue::single(float f)
{
    FieldValue v;
    v.m_kind = Kind::Single;
    v.m_v = double(f);
    return v;
}

FieldValue::FieldValue(double d) : m_kind(Kind::Double), m_v(d) {}

// An invalid date becomes Null; a valid one is held as midnight UTC.
FieldValue::FieldValue(const QDate &d)
    : m_kind(d.isValid() ? Kind::Date : Kind::Null),
      m_v(QDateTime(d, QTime(0, 0), Qt::UTC))
{
}

FieldValue::FieldValue(const QDateTime &dt)
    : m_kind(dt.isValid() ? Kind::Date : Kind::Null), m_v(dt)
{
}

FieldValue FieldValue::binary(const QByteArray &b)
{
    FieldValue v;
    v.m_kind = Kind::Binary;
    v.m_v = b;
    return v;
}

bool FieldValue::isNumber() const
{
    switch (m_kind) {
    // Boolean counts as a number here.
    case Kind::Boolean: case Kind::Byte: case Kind::Integer: case Kind::Long:
    case Kind::Currency: case Kind::Single: case Kind::Double:
        return true;
    default:
        return false;
    }
}

QString FieldValue::toText() const
{
    switch (m_kind) {
    case Kind::Empty: case Kind::Null: return QString();
    case Kind::Text: return std::get<QString>(m_v);
    case Kind::Boolean: return std::get<int64_t>(m_v) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Byte: case Kind::Integer: case Kind::Long: return QString::number(std::get<int64_t>(m_v));
    case Kind::Currency: return std::get<::Currency>(m_v).toText();
    case Kind::Single: return plainNumber(std::get<double>(m_v), true);
    case Kind::Double: return plainNumber(std::get<double>(m_v), false);
    case Kind::Date: {
        const QDateTime &dt = std::get<QDateTime>(m_v);
        // A time of exactly midnight prints as the date alone, so a date and its midnight
        // date-time give the same text.
        if (dt.time().isValid() && dt.time() != QTime(0, 0))
            return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    }
    // Each byte becomes one character, which is the reverse of toBinary only for ASCII, since
    // toBinary writes text as UTF-8.
    case Kind::Binary: return QString::fromLatin1(std::get<QByteArray>(m_v));
    }
    return QString();
}

int64_t FieldValue::toInt64() const
{
    switch (m_kind) {
    case Kind::Boolean: case Kind::Byte: case Kind::Integer: case Kind::Long:
        return std::get<int64_t>(m_v);
    case Kind::Currency:
        return std::get<::Currency>(m_v).toUnits();
    case Kind::Single: case Kind::Double:
        return roundHalfEven(std::get<double>(m_v));
    case Kind::Text:
        return leadingWholeNumber(std::get<QString>(m_v));
    default:
        return 0;
    }
}

double FieldValue::toDouble() const
{
    switch (m_kind) {
    case Kind::Boolean: case Kind::Byte: case Kind::Integer: case Kind::Long:
        return double(std::get<int64_t>(m_v));
    case Kind::Currency: return std::get<::Currency>(m_v).toDouble();
    case Kind::Single: case Kind::Double: return std::get<double>(m_v);
    case Kind::Text: return leadingDouble(std::get<QString>(m_v));
    default: return 0.0;
    }
}

::Currency FieldValue::toCurrency() const
{
    switch (m_kind) {
    case Kind::Boolean: case Kind::Byte: case Kind::Integer: case Kind::Long:
        return ::Currency::fromUnits(std::get<int64_t>(m_v));
    case Kind::Currency: return std::get<::Currency>(m_v);
    case Kind::Single: case Kind::Double: return ::Currency::fromDouble(std::get<double>(m_v));
    case Kind::Text: {
        // Surrounding spaces are trimmed first; any text fromText rejects gives a default
        // Currency.
        QString t = std::get<QString>(m_v).trimmed();
        if (auto c = ::Currency::fromText(t))
            return *c;
        return ::Currency();
    }
    default: return ::Currency();
    }
}

bool FieldValue::toBool() const
{
    switch (m_kind) {
    case Kind::Text: {
        const QString t = std::get<QString>(m_v).trimmed();
        // "True" is matched in any case. Any other text goes by its leading number, so "False" and
        // "0.0" are false and "2abc" is true.
        if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        return leadingDouble(t) != 0.0;
    }
    case Kind::Currency: return !std::get<::Currency>(m_v).isZero();
    case Kind::Single: case Kind::Double: return std::get<double>(m_v) != 0.0;
    case Kind::Boolean: case Kind::Byte: case Kind::Integer: case Kind::Long:
        return std::get<int64_t>(m_v) != 0;
    default: return false;
    }
}

QDate FieldValue::toDate() const
{
    // An invalid QDateTime gives an invalid QDate.
    return toDateTime().date();
}

QDateTime FieldValue::toDateTime() const
{
    if (m_kind == Kind::Date)
        return std::get<QDateTime>(m_v);
    if (m_kind == Kind::Text) {
        const QString t = std::get<QString>(m_v).trimmed();
        // The formats are tried in order, and fromString must match the whole text. Text with a
        // time therefore fails both date-only formats and is read by the third or fourth.
        for (const QString &fmt : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("yyyy-MM-dd"),
                                   QStringLiteral("dd.MM.yyyy HH:mm:ss"),
                                   QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
            QDateTime dt = QDateTime::fromString(t, fmt);
            if (dt.isValid()) {
                dt.setTimeSpec(Qt::UTC);
                // The parsed fields are kept as written and labelled UTC, the same spec the QDate
                // constructor uses.
                return QDateTime(dt.date(), dt.time(), Qt::UTC);
            }
        }
    }
    return QDateTime();
}

QByteArray FieldValue::toBinary() const
{
    if (m_kind == Kind::Binary)
        return std::get<QByteArray>(m_v);
    if (m_kind == Kind::Text)
        return std::get<QString>(m_v).toUtf8();
    return QByteArray();
}

bool FieldValue::operator==(const FieldValue &o) const
{
    // The kinds must match, so Long 1, Double 1.0 and Text "1" are all unequal to one another.
    return m_kind == o.m_kind && m_v == o.m_v;
}
