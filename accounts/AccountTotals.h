// The monthly account totals, table hestoplam: one row per account code
// with its debit and credit total of each month and its quantities in and
// out. Two things write it: the rule every voucher writer follows when it
// stores a line (AddToAccountTotals), and the rebuild that brings the
// table back in line with the voucher lines (RebuildAccountTotals).
//
// Invariants:
// - a row's kod is never changed and no row is ever deleted;
// - writers only add; deleting or correcting a line subtracts nothing, so
//   the table may run ahead of the lines until the next rebuild;
// - after a rebuild that answered Done, every chart account that has
//   lines has a row holding exactly the sums of its lines by voucher month
//   (lines of any year and voucher type; lines without a voucher header or
//   a voucher date left out), and every other row holds zeros. A rebuild
//   that did not answer Done left the table exactly as it was.
//
// Not here: the window of the rebuild (heskont); reports, which sum the
// voucher lines themselves and never read this table.
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>

// The amount column of a side (ba 0 debit "b", anything else credit "a")
// and a month 1 to 12: "boca", "aara" ...; empty outside the months.
QString AccountTotalsColumn(uint8_t ba, int month);

// The update rule of every writer of a voucher line: adds |amount| to the
// column of side ba and the month of date in the row of kod, creating the
// row with zeros when there is none, and quantity (when the writer carries
// quantities, else 0) to gmik for a debit line, cmik for a credit line.
// It does not check that kod is in the chart. Runs inside the writer's
// own transaction, which it neither begins nor ends. False when nothing
// could be added: a date that is not valid, a row that cannot be read or
// written, a total that would leave the amount range; the writer then
// rolls its unit of work back.
bool AddToAccountTotals(DatabaseHandle &database, const QString &kod, uint8_t ba, Currency amount,
                        const QDate &date, double quantity = 0.0);

// The totals of one account as the rebuild computes them.
struct AccountTotalsRow {
    QString kod;
    std::array<Currency, 12> debit{};  // January to December
    std::array<Currency, 12> credit{};
    double quantityIn = 0.0;  // gmik, quantities of debit lines
    double quantityOut = 0.0; // cmik, quantities of credit lines
};

// The update rule for many lines of one unit of work (an import): the
// additions are gathered by account and written at the end, each
// account's row read and written once, to the same totals as
// AddToAccountTotals line by line in far fewer writes.
class AccountTotalsAdditions {
public:
    // Gathers what AddToAccountTotals would add; false (nothing gathered)
    // for a date that is not valid or a sum that leaves the amount range.
    bool add(const QString &kod, uint8_t ba, Currency amount, const QDate &date,
             double quantity = 0.0);
    // Adds every gathered sum to its account's row, creating the row with
    // zeros when there is none, inside the writer's own transaction. False
    // as AddToAccountTotals; the writer then rolls its unit of work back.
    bool store(DatabaseHandle &database) const;

private:
    std::map<QString, AccountTotalsRow> m_rows; // by code: the sums to add
};

enum class RebuildResult {
    Done,        // committed
    Busy,        // the write lock could not be had (another computer)
    QueryFailed, // the lines could not be summed ("Sql Rapor Yaratılamıyor")
    ReadFailed,  // the file could not be read
    WriteFailed, // a row could not be written, or the commit failed
};

// Called with each account code as its row is written, so a window can
// show how far the run is.
using RebuildProgress = std::function<void(const QString &kod)>;

// Rebuilds hestoplam from the voucher lines in one transaction: every row
// zeroed, then every chart account that has lines (any code the chart
// holds, "999-01" and codes before "100" included) written with the sums
// of its lines, by the month of the voucher date. Lines of a voucher
// without a valid date belong to no month and are left out. Shows no
// message; the caller tells the user.
RebuildResult RebuildAccountTotals(DatabaseHandle &database,
                                   const RebuildProgress &progress = {});
