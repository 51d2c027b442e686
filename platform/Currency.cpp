// Exact amounts: checked integer arithmetic on ten-thousandths, the text
// conversions, and products with rates computed exactly in 128 bits and
// rounded once, half to even.
#include "platform/Currency.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

using i128 = __int128;

constexpr int64_t kPow10[] = {1, 10, 100, 1000, 10000};
constexpr i128 kMax = std::numeric_limits<int64_t>::max();
constexpr i128 kMin = std::numeric_limits<int64_t>::min();

// Divides n by d (d > 0, d below 2^125) rounding half to even.
i128 divRoundHalfEven(i128 n, i128 d)
{
    i128 q = n / d;
    const i128 r = n % d;
    if (r == 0)
        return q;
    const i128 twice = (r < 0 ? -r : r) * 2;
    if (twice > d || (twice == d && (q & 1) != 0))
        q += n < 0 ? -1 : 1;
    return q;
}

int64_t fitting(i128 v)
{
    if (v > kMax || v < kMin)
        throw CurrencyOverflow();
    return int64_t(v);
}

// A finite double as the shortest decimal that reads back to it:
// |v| = digits * 10^exponent, digits of at most 17 figures. False for
// infinities and NaN.
bool shortestDecimal(double v, uint64_t *digits, int *exponent, bool *negative)
{
    if (!std::isfinite(v))
        return false;
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    const char *p = buf;
    *negative = *p == '-';
    if (*negative)
        ++p;
    uint64_t sig = 0;
    int fraction = 0;
    bool afterPoint = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        sig = sig * 10 + uint64_t(*p - '0');
        if (afterPoint)
            ++fraction;
    }
    int e = 0;
    if (p < end) {
        ++p; // the "e"
        if (p < end && *p == '+')
            ++p;
        std::from_chars(p, end, e);
    }
    *digits = sig;
    *exponent = e - fraction;
    return true;
}

// product * 10^exponent rounded half to even to a whole number of
// ten-thousandths; product is below 2^121 in magnitude.
int64_t scaledByPowerOfTen(i128 product, int exponent)
{
    if (product == 0)
        return 0;
    if (exponent >= 0) {
        for (int i = 0; i < exponent; ++i) {
            product *= 10;
            if (product > kMax || product < kMin)
                throw CurrencyOverflow();
        }
        return fitting(product);
    }
    // Below 2^121 < 0.5 * 10^37: ten to the 37th or more leaves nothing.
    if (exponent < -36)
        return 0;
    i128 divisor = 1;
    for (int i = 0; i < -exponent; ++i)
        divisor *= 10;
    return fitting(divRoundHalfEven(product, divisor));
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
    return Currency(kScale).multipliedBy(v);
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
    i128 whole = 0;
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
        if (whole > kMax)
            return std::nullopt;
    }
    i128 frac = 0; // first four decimals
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
    i128 raw = whole * kScale + frac;
    if (fifth > 5 || (fifth == 5 && (restNonZero || (raw % 2 != 0))))
        raw += 1;
    // The range is checked on the signed value: the smallest amount has no
    // positive counterpart.
    if (negative)
        raw = -raw;
    if (raw > kMax || raw < kMin)
        return std::nullopt;
    return Currency(int64_t(raw));
}

int64_t Currency::toUnits() const
{
    return int64_t(divRoundHalfEven(m_raw, kScale));
}

Currency Currency::roundedHalfEven(int decimals) const
{
    if (decimals >= 4)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const int64_t unit = kPow10[4 - decimals];
    return Currency(fitting(divRoundHalfEven(m_raw, unit) * unit));
}

QString Currency::toText(int decimals) const
{
    // Worked on the magnitude, so rounding near either end of the range
    // needs no value beyond it.
    const bool negative = m_raw < 0;
    const uint64_t a = negative ? uint64_t(0) - uint64_t(m_raw) : uint64_t(m_raw);
    uint64_t whole = a / uint64_t(kScale);
    uint64_t frac = a % uint64_t(kScale);
    QString fraction;
    if (decimals < 0) {
        fraction = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
    } else {
        const int shown = decimals > 4 ? 4 : decimals;
        const uint64_t unit = uint64_t(kPow10[4 - shown]);
        uint64_t q = frac / unit;
        const uint64_t twice = (frac % unit) * 2;
        const bool odd = ((shown > 0 ? q : whole) & 1) != 0;
        if (twice > unit || (twice == unit && odd))
            ++q;
        if (q == uint64_t(kPow10[shown])) {
            q = 0;
            ++whole;
        }
        frac = q;
        if (shown > 0)
            fraction = QStringLiteral("%1").arg(frac, shown, 10, QLatin1Char('0'));
    }
    QString out = QString::number(whole);
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    if (negative && (whole != 0 || frac != 0))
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
    uint64_t digits;
    int exponent;
    bool negative;
    if (!shortestDecimal(rate, &digits, &exponent, &negative))
        throw CurrencyOverflow();
    // Below 2^63 * 10^17 < 2^121 in magnitude.
    i128 product = i128(m_raw) * i128(digits);
    if (negative)
        product = -product;
    return Currency(scaledByPowerOfTen(product, exponent));
}

Currency Currency::multipliedBy(int64_t numerator, int64_t denominator) const
{
    if (denominator == 0)
        throw CurrencyOverflow();
    i128 product = i128(m_raw) * i128(numerator);
    i128 divisor = denominator;
    if (divisor < 0) {
        divisor = -divisor;
        product = -product;
    }
    return Currency(fitting(divRoundHalfEven(product, divisor)));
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
