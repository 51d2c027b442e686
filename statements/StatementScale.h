// The display scale of the financial statements ("1", "1,000",
// "1,000,000", "1,000,000,000"): the unit of a scale, an amount shown in
// it and an amount typed under it. The balance sheet and the income
// statement share it.
//
// Invariants:
// - the statements keep unscaled amounts; only what is shown is scaled,
//   and what is typed under a scale is turned back into an unscaled
//   amount before it is stored;
// - the shown amount is the exact quotient amount / unit plus 0.00005,
//   rounded to gAmountDecimals decimals with a tie to the even digit (the
//   rounding of RoundAmount, computed on exact decimals, never in double);
//   the scale "1" shows the amount unchanged.
//
// Not here: the scale boxes themselves (each window fills its own from
// StatementScaleTexts).
#pragma once

#include "platform/Currency.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The four scale texts, in the order of the scale boxes (positions 0 to 3).
QStringList StatementScaleTexts();

// The unit of a scale box position (0: 1, 1: 1000, 2: 1000000,
// 3: 1000000000); any other position counts as 1.
int64_t StatementScaleUnitAt(int position);

// The unit of a scale text ("1,000" gives 1000); 1 for a text that is not
// one of the four.
int64_t StatementScaleUnit(const QString &scaleText);

// The amount as shown in the unit: unchanged for 1, otherwise
// amount / unit + 0.00005 rounded to gAmountDecimals decimals (with four
// decimals or more: the exact quotient rounded to four, half to even).
Currency ScaleStatementAmount(Currency amount, int64_t unit);

// The unscaled amount of one typed under the unit (1.50 under 1000 is
// 1,500.00); nullopt when it would leave the Currency range.
std::optional<Currency> UnscaleStatementAmount(Currency typed, int64_t unit);
