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
// binary value. A rule that rounds its own way (a half added, whole units
// cut) rounds the exact product once, through ExactAmount, never a product
// already rounded to four decimals.
//
// Doubles: toDouble gives the double nearest the exact decimal value (a
// whole amount exactly) and fromDouble reads a double back as its shortest
// decimal text rounded to four decimals; every file that carries an amount
// as a double converts with these two, and roundTripsThroughDouble tells
// whether an amount comes back unchanged.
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

class Currency;

// An amount times a rate or a fraction, before any rounding. Held exactly
// enough for every rule that adds a multiple of half a ten-thousandth and
// rounds to a ten-thousandth or coarser: as quarters of a ten-thousandth,
// an even count being the value itself and an odd count standing for a
// value strictly between the two half ten-thousandths around it.
class ExactAmount {
public:
    constexpr ExactAmount() = default;
    explicit ExactAmount(Currency amount);

    // (value + addedHalves x 0.00005) rounded to a multiple of unit
    // ten-thousandths (unit above 0), a tie to the even multiple. Beyond
    // the range: CurrencyOverflow.
    Currency roundedHalfEven(int64_t unit, int64_t addedHalves = 0) const;
    // (value + addedHalves x 0.00005) cut toward zero to a multiple of unit
    // ten-thousandths. Beyond the range: CurrencyOverflow.
    Currency roundedTowardZero(int64_t unit, int64_t addedHalves = 0) const;

private:
    friend class Currency;
    __int128 m_quarters = 0;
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
    // From a REAL stored where an amount belongs (SQL arithmetic leaves
    // one there): ten-thousandths, rounded half to even. None when it is
    // not finite or lies beyond the range.
    static std::optional<Currency> fromStoredReal(double tenThousandths);
    // Reads "-1,250.50", "1250.5", "+3", ".75": an optional sign, digits
    // with optional "," between groups, an optional "." and up to any
    // number of decimals (beyond four rounded half to even). Blanks around
    // are allowed. Nothing else is accepted, nor a value beyond the range.
    static std::optional<Currency> fromText(QStringView text);

    constexpr int64_t raw() const { return m_raw; }
    // The double nearest the exact value: a whole amount exactly, and any
    // amount of at most 15 significant digits so that fromDouble gives it
    // back.
    double toDouble() const;
    // True when fromDouble(toDouble()) is this amount again; false for some
    // amounts with a fraction beyond 15 significant digits.
    bool roundTripsThroughDouble() const;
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
    // The exact products of the two multipliedBy, for rules that round
    // them their own way. Not finite, a zero denominator, or a value far
    // beyond the range: CurrencyOverflow.
    ExactAmount exactProduct(double rate) const;
    ExactAmount exactProduct(int64_t numerator, int64_t denominator) const;

    // The checked forms: false on overflow, *out untouched.
    static bool add(Currency a, Currency b, Currency *out);
    static bool subtract(Currency a, Currency b, Currency *out);

    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool operator==(const Currency &) const = default;

private:
    constexpr explicit Currency(int64_t raw) : m_raw(raw) {}
    int64_t m_raw = 0;
};


// The double whose shortest decimal text is v's with the point moved
// `places` to the right (to the left for a negative count): 1000.01 and 4
// give 10000100, 10000100 and -4 give 1000.01, so a value scaled for a file
// and back is the value read. Not finite: v itself.
double shiftDecimalPoint(double v, int places);
