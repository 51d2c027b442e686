// Exact amounts: checked integer arithmetic on ten-thousandths, the text
// and double conversions, and products with rates computed exactly in 128
// bits and rounded once.
#include "platform/Currency.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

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

// Beyond this many ten-thousandths no rounding brings a value back into
// the range; below it quarters, offsets and steps all fit in 128 bits.
constexpr i128 kFar = i128(1) << 120;

// Quarters of a ten-thousandth of twice / divisor half ten-thousandths
// (divisor > 0): twice the floor, plus one when anything is left over.
i128 quartersOfHalves(i128 twice, i128 divisor)
{
    i128 f = twice / divisor;
    const i128 r = twice % divisor;
    if (r < 0)
        --f;
    return 2 * f + (r != 0 ? 1 : 0);
}

// q whole steps of unit ten-thousandths, checked against the range.
Currency steps(i128 q, int64_t unit)
{
    if (q > kMax || q < kMin)
        throw CurrencyOverflow();
    return Currency::fromRaw(fitting(q * unit));
}

} // namespace

ExactAmount::ExactAmount(Currency amount) : m_quarters(i128(amount.raw()) * 4) {}

Currency ExactAmount::roundedHalfEven(int64_t unit, int64_t addedHalves) const
{
    return steps(divRoundHalfEven(m_quarters + i128(addedHalves) * 2, i128(unit) * 4), unit);
}

Currency ExactAmount::roundedTowardZero(int64_t unit, int64_t addedHalves) const
{
    // An odd count never lies on a step, so cutting the quarters cuts the
    // value.
    return steps((m_quarters + i128(addedHalves) * 2) / (i128(unit) * 4), unit);
}

Currency Currency::fromUnits(int64_t units)
{
    int64_t r;
    if (__builtin_mul_overflow(units, kScale, &r))
        throw CurrencyOverflow();
    return Currency(r);
}

std::optional<Currency> Currency::fromStoredReal(double tenThousandths)
{
    if (!(tenThousandths >= -9223372036854775808.0 && tenThousandths < 9223372036854775808.0))
        return std::nullopt;
    return fromRaw(int64_t(std::nearbyint(tenThousandths)));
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
    return exactProduct(rate).roundedHalfEven(1);
}

Currency Currency::multipliedBy(int64_t numerator, int64_t denominator) const
{
    return exactProduct(numerator, denominator).roundedHalfEven(1);
}

ExactAmount Currency::exactProduct(double rate) const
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
    ExactAmount out;
    if (product == 0)
        return out;
    if (exponent >= 0) {
        for (int i = 0; i < exponent; ++i) {
            product *= 10;
            if (product > kFar || product < -kFar)
                throw CurrencyOverflow();
        }
        out.m_quarters = product * 4;
    } else if (exponent < -37) {
        // Below 2^121 / 10^38, a tenth of a ten-thousandth: only its sign
        // counts for any rounding.
        out.m_quarters = product > 0 ? 1 : -1;
    } else {
        i128 divisor = 1;
        for (int i = 0; i < -exponent; ++i)
            divisor *= 10;
        out.m_quarters = quartersOfHalves(product * 2, divisor);
    }
    return out;
}

ExactAmount Currency::exactProduct(int64_t numerator, int64_t denominator) const
{
    if (denominator == 0)
        throw CurrencyOverflow();
    i128 product = i128(m_raw) * i128(numerator);
    i128 divisor = denominator;
    if (divisor < 0) {
        divisor = -divisor;
        product = -product;
    }
    // The whole ten-thousandths first, so nothing beyond 2^127 is formed.
    i128 whole = product / divisor;
    i128 rest = product % divisor;
    if (rest < 0) {
        --whole;
        rest += divisor;
    }
    if (whole > kFar || whole < -kFar)
        throw CurrencyOverflow();
    ExactAmount out;
    out.m_quarters = whole * 4 + quartersOfHalves(rest * 2, divisor);
    return out;
}

double Currency::toDouble() const
{
    // Below 2^53 both operands are exact and the quotient is rounded once.
    constexpr int64_t kExactInDouble = int64_t(1) << 53;
    if (m_raw >= -kExactInDouble && m_raw <= kExactInDouble)
        return double(m_raw) / double(kScale);
    // Larger: from the exact decimal text, rounded once to the nearest.
    const QByteArray text = toText().toLatin1();
    double v = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), v);
    return v;
}

bool Currency::roundTripsThroughDouble() const
{
    try {
        return fromDouble(toDouble()) == *this;
    } catch (const CurrencyOverflow &) {
        return false;
    }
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

double shiftDecimalPoint(double v, int places)
{
    if (!std::isfinite(v) || v == 0 || places == 0)
        return v;
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
    const char *e = std::find(buf, end, 'e');
    int exponent = 0;
    const char *p = e + 1;
    if (p < end && *p == '+')
        ++p;
    std::from_chars(p, end, exponent);
    std::string text(buf, size_t(e - buf));
    text += 'e';
    text += std::to_string(exponent + places);
    double out = v;
    std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::scientific);
    return out;
}
