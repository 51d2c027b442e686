// The statements' display scale; see the header.
#include "statements/StatementScale.h"

#include "core/NumberEntry.h"

#include <limits>

namespace {

// Indexed by scale box position, in the same order as StatementScaleTexts, so position 1 ("1,000")
// gives 1000.
const int64_t kUnits[] = {1, 1000, 1000000, 1000000000};

} // namespace

QStringList StatementScaleTexts()
{
    return {QStringLiteral("1"), QStringLiteral("1,000"), QStringLiteral("1,000,000"),
            QStringLiteral("1,000,000,000")};
}

int64_t StatementScaleUnitAt(int position)
{
    // Any position outside 0 to 3 gives 1, so the amount is shown unscaled. This includes the -1
    // that indexOf gives for an unknown text.
    return (position >= 0 && position < 4) ? kUnits[position] : 1;
}

int64_t StatementScaleUnit(const QString &scaleText)
{
    // The match is exact after trimming. "1.000" or "1000" are not among the texts, so indexOf
    // gives -1 and the unit is 1.
    return StatementScaleUnitAt(int(StatementScaleTexts().indexOf(scaleText.trimmed())));
}

Currency ScaleStatementAmount(Currency amount, int64_t unit)
{
    // A unit of 1, and also a zero or negative one, returns the amount as it is. Such a unit
    // therefore never reaches the quotient.
    if (unit <= 1)
        return amount;
    // |amount| / unit plus a half unit stays within the range.
    return RoundAmount(amount.exactProduct(1, unit));
}

std::optional<Currency> UnscaleStatementAmount(Currency typed, int64_t unit)
{
    if (unit <= 1)
        return typed;
    // The raw value is multiplied in 128 bits so that a result beyond int64_t can be caught before
    // it is narrowed back.
    const __int128 raw = (__int128)typed.raw() * unit;
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        return std::nullopt;
    return Currency::fromRaw(int64_t(raw));
}
