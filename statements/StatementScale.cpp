// The statements' display scale; see the header.
#include "statements/StatementScale.h"

#include "core/CompanyParameters.h"

#include <limits>

namespace {

const int64_t kUnits[] = {1, 1000, 1000000, 1000000000};

} // namespace

QStringList StatementScaleTexts()
{
    return {QStringLiteral("1"), QStringLiteral("1,000"), QStringLiteral("1,000,000"),
            QStringLiteral("1,000,000,000")};
}

int64_t StatementScaleUnitAt(int position)
{
    return (position >= 0 && position < 4) ? kUnits[position] : 1;
}

int64_t StatementScaleUnit(const QString &scaleText)
{
    return StatementScaleUnitAt(int(StatementScaleTexts().indexOf(scaleText.trimmed())));
}

Currency ScaleStatementAmount(Currency amount, int64_t unit)
{
    if (unit <= 1)
        return amount;
    const int decimals = gAmountDecimals < 0 ? 0 : (gAmountDecimals > 4 ? 4 : gAmountDecimals);
    // The value in hundred-thousandths is raw * 10 / unit; adding the half
    // unit of the fifth decimal (as the amount rounding does) keeps it a
    // fraction over unit: (raw * 10 + 5 * unit) / unit. With four decimals
    // the quotient itself is rounded, as RoundAmount leaves four-decimal
    // amounts alone.
    const __int128 numerator = (__int128)amount.raw() * 10 + (decimals >= 4 ? 0 : 5 * (__int128)unit);
    __int128 step = unit;
    for (int k = decimals; k < 5; ++k)
        step *= 10;
    __int128 q = numerator / step;
    const __int128 r = numerator % step;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > step || (twice == step && q % 2 != 0))
        q += numerator < 0 ? -1 : 1;
    for (int k = decimals; k < 4; ++k)
        q *= 10;
    // |q| is at most |raw| / unit + 1 unit: always within the range.
    return Currency::fromRaw(int64_t(q));
}

std::optional<Currency> UnscaleStatementAmount(Currency typed, int64_t unit)
{
    if (unit <= 1)
        return typed;
    const __int128 raw = (__int128)typed.raw() * unit;
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        return std::nullopt;
    return Currency::fromRaw(int64_t(raw));
}
