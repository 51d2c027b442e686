// The arithmetic of the preparation worksheet: the index coefficient of a
// row, the date a stock balance is dated to by its turnover, the R.O.F.M.
// ratios and amount, and the depreciation set aside on an adjusted amount.
//
// Ratios and coefficients are doubles computed as the rules state them
// (five decimals: coefficients rounded half up, R.O.F.M. ratios cut toward
// zero). An amount times a ratio is rounded once, on the exact decimal
// product (Currency::exactProduct), as its rule says: RoundAmount for
// adjusted amounts and depreciation, whole units cut toward zero after
// adding a half for R.O.F.M. amounts (786.49995 gives 786).
//
// A divisor that is zero (no average stock, no turnover, a second TEFE or
// a TKFO rate of zero) gives no result and the message the panel shows;
// nothing here shows anything or reads the database.
//
// Not here: reading the index tables, the grid, the row save.
#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <optional>

// Fix(valuationIndex / monthIndex * 100000 + 0.5) / 100000: the row's
// coefficient, rounded half up to five decimals. Both indexes must be
// above 0 (the caller refuses the row otherwise).
double WorksheetCoefficient(double valuationIndex, double monthIndex);

// The date whose month indexes a row: the row's date, or the previous
// period's date when the row is older than it.
QDate IndexingDate(const QDate &rowDate, const QDate &previousPeriod);

// The adjusted amount: amount x coefficient, rounded by RoundAmount.
// Throws CurrencyOverflow beyond the Currency range.
Currency AdjustedAmount(Currency amount, double coefficient);

// The stock-turnover panel's date: average stock (opening + closing) / 2,
// turnover = transferred / average, days = 365 / turnover cut to whole
// days, counted back from 31 December of the year before fiscalYear.
struct TurnoverDate {
    QDate date;      // invalid when refused
    int days = 0;
    QString message; // the panel's message when refused
};
TurnoverDate StockTurnoverDate(double opening, double closing, double transferred,
                               int fiscalYear);

// Integer part toward zero of (x * 100000), divided by 100000.
double TruncateRatio(double x);

// One R.O.F.M. computation: a ratio, or the message when a divisor is
// zero.
struct RofmRatio {
    std::optional<double> ratio;
    double increase = 0; // method "TEFE/Ortalama TKFO": the TEFE increase
    QString message;
};
// "TEFE Artış Oranı": truncated (first - second) / second.
RofmRatio RofmRatioByIncrease(double firstTefe, double secondTefe);
// "TEFE/Ortalama TKFO": truncated(truncated((first - second) / second) /
// tkfo).
RofmRatio RofmRatioByTkfo(double firstTefe, double secondTefe, double tkfoRate);

// The R.O.F.M. amount: the integer part toward zero of (loan x ratio +
// 0.5), whole currency units, on the exact product (3 x -0.49999 gives 0).
// Throws CurrencyOverflow beyond the range.
Currency RofmAmount(Currency loan, double ratio);

// Depreciation.
// The life proposed for a row without one, by the account's main code:
// 251 and 252 20 years, 253 10, any other 5.
double DefaultDepreciationLife(const QString &accountCode);
// A life is accepted from 1 to 60 years inclusive.
bool IsAcceptedDepreciationLife(double life);
// Calendar years from the row's year to the valuation year, both
// counted; never below 0 (a row dated after the valuation year has used
// none of its life) and never above life.
double ElapsedDepreciationYears(int valuationYear, int rowYear, double life);
// RoundAmount(adjusted x elapsed / life). Throws CurrencyOverflow beyond
// the range.
Currency DepreciationAmount(Currency adjusted, double elapsed, double life);
// The life as the byte `uyg` stores: rounded to a whole number, halves to
// the even one.
uint8_t DepreciationLifeByte(double life);
