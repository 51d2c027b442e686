// Exact amounts: checked integer arithmetic on ten-thousandths, and the
// text and double conversions with rounding half to even.
#include "platform/Currency.h"

#include <cmath>
#include <limits>

namespace {

constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};

// Divides n by d (d > 0) rounding half to even.
int64_t divRoundHalfEven(int64_t n, int64_t d)
{
    int64_t q = n / d;
    int64_t r = n % d;
    if (r == 0)
        return q;
    const int64_t twice = (r < 0 ? -r : r) * 2;
    const int sign = (n < 0) ? -1 : 1;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += sign;
    return q;
}

} // namespace

Currency Currency::fromUnits(int64_t units)
{
    int64_t r;
    if (__builtin_mul_overflow(units, kScale, &r))
        throw CurrencyOverflow();
    return Currency(r);
}

Currency Currency::fromDouble(double v)
{
    const double scaled = v * double(kScale);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw CurrencyOverflow();
    return Currency(int64_t(std::nearbyint(scaled))); // default mode: half to even
}

std::optional<Currency> Currency::fromText(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    // Whole part with optional group commas, then decimals.
    __int128 whole = 0;
    qsizetype i = 0;
    bool anyDigit = false;
    for (; i < t.size() && t[i] != u'.'; ++i) {
        const QChar c = t[i];
        if (c == u',')
            continue;
        if (c < u'0' || c > u'9')
            return std::nullopt;
        whole = whole * 10 + (c.unicode() - u'0');
        anyDigit = true;
        if (whole > (__int128)std::numeric_limits<int64_t>::max())
            return std::nullopt;
    }
    __int128 frac = 0;  // first four decimals
    int fracDigits = 0;
    bool restNonZero = false;
    int fifth = -1;
    if (i < t.size()) {
        ++i; // the point
        for (; i < t.size(); ++i) {
            const QChar c = t[i];
            if (c < u'0' || c > u'9')
                return std::nullopt;
            anyDigit = true;
            const int dgt = c.unicode() - u'0';
            if (fracDigits < 4) {
                frac = frac * 10 + dgt;
                ++fracDigits;
            } else if (fifth < 0) {
                fifth = dgt;
            } else if (dgt != 0) {
                restNonZero = true;
            }
        }
    }
    if (!anyDigit)
        return std::nullopt;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    __int128 raw = whole * kScale + frac;
    if (fifth > 5 || (fifth == 5 && (restNonZero || (raw % 2 != 0))))
        raw += 1;
    if (raw > (__int128)std::numeric_limits<int64_t>::max())
        return std::nullopt;
    return Currency(negative ? -int64_t(raw) : int64_t(raw));
}

Currency Currency::roundedHalfEven(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const int64_t unit = kPow10[4 - decimals];
    int64_t q = divRoundHalfEven(m_raw, unit);
    int64_t r;
    if (__builtin_mul_overflow(q, unit, &r))
        throw CurrencyOverflow();
    return Currency(r);
}

QString Currency::toText(int decimals) const
{
    int64_t v = m_raw;
    int shown = decimals;
    if (decimals >= 0) {
        if (decimals > 4)
            decimals = 4;
        v = roundedHalfEven(decimals).m_raw;
        shown = decimals;
    }
    const bool negative = v < 0;
    const uint64_t a = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    const uint64_t whole = a / uint64_t(kScale);
    uint64_t frac = a % uint64_t(kScale);
    QString out = QString::number(whole);
    if (shown < 0) {
        // Shortest form.
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        if (!f.isEmpty())
            out += u'.' + f;
    } else if (shown > 0) {
        frac /= uint64_t(kPow10[4 - shown]);
        out += u'.' + QStringLiteral("%1").arg(frac, shown, 10, QLatin1Char('0'));
    }
    if (negative && (a != 0))
        out.prepend(u'-');
    return out;
}

Currency Currency::operator-() const
{
    if (m_raw == std::numeric_limits<int64_t>::min())
        throw CurrencyOverflow();
    return Currency(-m_raw);
}

Currency Currency::operator+(Currency o) const
{
    Currency r;
    if (!add(*this, o, &r))
        throw CurrencyOverflow();
    return r;
}

Currency Currency::operator-(Currency o) const
{
    Currency r;
    if (!subtract(*this, o, &r))
        throw CurrencyOverflow();
    return r;
}

Currency Currency::operator*(int64_t n) const
{
    int64_t r;
    if (__builtin_mul_overflow(m_raw, n, &r))
        throw CurrencyOverflow();
    return Currency(r);
}

Currency Currency::multipliedBy(double rate) const
{
    // Long double keeps the 64-bit value exact on x86-64 before rounding.
    const long double p = (long double)m_raw * (long double)rate;
    if (!std::isfinite((double)p) || fabsl(p) >= 9.2e18L)
        throw CurrencyOverflow();
    return Currency(int64_t(nearbyintl(p)));
}

bool Currency::add(Currency a, Currency b, Currency *out)
{
    int64_t r;
    if (__builtin_add_overflow(a.m_raw, b.m_raw, &r))
        return false;
    *out = Currency(r);
    return true;
}

bool Currency::subtract(Currency a, Currency b, Currency *out)
{
    int64_t r;
    if (__builtin_sub_overflow(a.m_raw, b.m_raw, &r))
        return false;
    *out = Currency(r);
    return true;
}
