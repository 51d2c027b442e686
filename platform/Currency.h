// Currency: an exact amount in ten-thousandths, held in a 64-bit integer,
// as the database stores it. Every amount of the books is a Currency;
// doubles are for coefficients, ratios and rates only.
//
// Invariants: the value is always an integer number of ten-thousandths in
// the range of a 64-bit integer; no operation wraps around silently: an
// overflow throws CurrencyOverflow (or is reported by the checked forms).
// An amount times a rate is rounded once, on the exact decimal product:
// a double rate counts as the decimal it is written as (its shortest
// text that reads back to the same double, 0.18 for 0.18), never as its
// binary value.
#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

class CurrencyOverflow : public std::overflow_error {
public:
    CurrencyOverflow() : std::overflow_error("Currency overflow") {}
};

class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;

    // From ten-thousandths, as stored.
    static constexpr Currency fromRaw(int64_t raw) { return Currency(raw); }
    // From whole units.
    static Currency fromUnits(int64_t units);
    // From a double taken as its shortest decimal text (0.1 is 0.1),
    // rounded to four decimals, a tie to the even digit. Not finite or
    // beyond the range: CurrencyOverflow.
    static Currency fromDouble(double v);
    // Reads "-1,250.50", "1250.5", "+3", ".75": an optional sign, digits
    // with optional "," between groups, an optional "." and up to any
    // number of decimals (beyond four rounded half to even). Blanks around
    // are allowed. Nothing else is accepted, nor a value beyond the range.
    static std::optional<Currency> fromText(QStringView text);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(kScale); }
    bool isZero() const { return m_raw == 0; }
    // Whole units, rounded half to even; always fits.
    int64_t toUnits() const;

    // Plain text with "." and exactly `decimals` decimals (0..4), rounded
    // half to even; no grouping. With decimals < 0, the shortest form
    // ("1250.5", "3", "-0.0001"). Never throws: the rounded text may stand
    // for a value just beyond the range (922337203685478 for the largest).
    QString toText(int decimals = -1) const;

    // Rounds to `decimals` (0..4) decimals with a tie to the even digit.
    Currency roundedHalfEven(int decimals) const;

    Currency operator-() const;
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    // By a whole number.
    Currency operator*(int64_t n) const;
    // By a rate taken as its shortest decimal text, the exact product
    // rounded once to four decimals, half to even. A rate that is not
    // finite, or a result beyond the range: CurrencyOverflow.
    Currency multipliedBy(double rate) const;
    // By numerator / denominator (18 / 100 for 18 percent, 1 / 1000 for
    // thousands), the exact quotient rounded once to four decimals, half to
    // even. A zero denominator or a result beyond the range:
    // CurrencyOverflow.
    Currency multipliedBy(int64_t numerator, int64_t denominator) const;

    // The checked forms: false on overflow, *out untouched.
    static bool add(Currency a, Currency b, Currency *out);
    static bool subtract(Currency a, Currency b, Currency *out);

    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool operator==(const Currency &) const = default;

private:
    constexpr explicit Currency(int64_t raw) : m_raw(raw) {}
    int64_t m_raw = 0;
};

