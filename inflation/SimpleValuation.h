// The simple-method stock valuation without widgets: the year's
// coefficient from the TEFE index, the replacement of every worksheet row
// of the stock accounts (codes beginning "15") by one row of kind 2 per
// stock line of the opening vouchers, and the rows as the list shows them.
//
// Invariants:
// - a valuation is one unit of work: the old stock rows are deleted and
//   the new ones added in one transaction, or nothing changes;
// - nothing is deleted unless the coefficient is above 0 and the year is
//   a year (1 to 9999), so no row is ever written with a zero result or
//   an invalid date by mistake;
// - every question (stock lines outside the inflation plan) is asked
//   before the transaction begins, so no message box is open while the
//   write lock is held.
//
// Not here: the window (inflation/enfbasit.h) and its workbook export.
#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

// December over the mean of September and December of year, rounded half
// up to five decimals; 0 when a month is missing from the TEFE table or
// the mean is 0.
double SimpleValuationCoefficient(int year);

// The checks of " Hesapla" before its warning: the empty text when the
// company adjusts its stocks by the simple method, else the message.
QString CheckSimpleValuationAllowed();

// The four-line warning asked before each valuation.
QString SimpleValuationWarning();
// The question asked for a stock line whose account is not in the
// inflation plan.
QString StockOutsidePlanQuestion();

enum class SimpleValuationOutcome {
    Done,    // committed
    Refused, // a bad year or coefficient: nothing changed
    Failed,  // the file could not be read or written: nothing changed
};

struct SimpleValuationResult {
    SimpleValuationOutcome outcome = SimpleValuationOutcome::Failed;
    QString message; // the reason when not Done
    int deleted = 0; // stock rows removed
    int written = 0; // rows of kind 2 added
};

// Asked once per opening stock line whose account the inflation plan
// lacks: true values the line too.
using StockOutsidePlanAsk = std::function<bool(const QString &kod)>;

// Values the stock lines of the opening vouchers at coefficient for the
// year: every enf row of a "15" code goes, whatever its kind, and one row
// of kind 2 is added per opening line of a "15" code, dated 31 December
// of year. Shows no message itself.
SimpleValuationResult RunSimpleValuation(int year, double coefficient,
                                         const StockOutsidePlanAsk &askOutsidePlan);

// One row of kind 2 as the list shows it.
struct SimpleValuationRow {
    QString kod;
    QString isim; // "Tanımlanmayan Hesap" when the chart lacks the account
    Currency tutar;
    Currency sonuc;
};

// The stored rows of kind 2 by code and date; false when they could not
// be read (rows then holds nothing).
bool LoadSimpleValuationRows(std::vector<SimpleValuationRow> &rows);
