// FieldValue construction and conversions.
#include "platform/FieldValue.h"



#include <cmath>

namespace {

int64_t roundHalfEven(double d)
{
    if (!std::isfinite(d))
        return 0;
    if (d >= 9.2e18 || d <= -9.2e18)
        return d > 0 ? INT64_MAX : INT64_MIN;
    return int64_t(std::nearbyint(d));
}

// A number at the start of a text, "." for decimals; 0 when none.
double leadingNumber(const QString &s)
{
    const QString t = s.trimmed();
    qsizetype n = 0;
    if (n < t.size() && (t[n] == u'-' || t[n] == u'+'))
        ++n;
    while (n < t.size() && (t[n].isDigit() || t[n] == u'.'))
        ++n;
    bool ok = false;
    const double d = t.left(n).toDouble(&ok);
    return ok ? d : 0.0;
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
    case Kind::Single: return QString::number(std::get<double>(m_v), 'g', 7);
    case Kind::Double: return QString::number(std::get<double>(m_v), 'g', 15);
    case Kind::Date: {
        const QDateTime &dt = std::get<QDateTime>(m_v);
        if (dt.time().isValid() && dt.time() != QTime(0, 0))
            return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    }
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
        return std::get<::Currency>(m_v).roundedHalfEven(0).raw() / ::Currency::kScale;
    case Kind::Single: case Kind::Double:
        return roundHalfEven(std::get<double>(m_v));
    case Kind::Text:
        return roundHalfEven(leadingNumber(std::get<QString>(m_v)));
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
    case Kind::Text: return leadingNumber(std::get<QString>(m_v));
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
        if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        return leadingNumber(t) != 0.0;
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
    return toDateTime().date();
}

QDateTime FieldValue::toDateTime() const
{
    if (m_kind == Kind::Date)
        return std::get<QDateTime>(m_v);
    if (m_kind == Kind::Text) {
        const QString t = std::get<QString>(m_v).trimmed();
        for (const QString &fmt : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("yyyy-MM-dd"),
                                   QStringLiteral("dd.MM.yyyy HH:mm:ss"),
                                   QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
            QDateTime dt = QDateTime::fromString(t, fmt);
            if (dt.isValid()) {
                dt.setTimeSpec(Qt::UTC);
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
    return m_kind == o.m_kind && m_v == o.m_v;
}
