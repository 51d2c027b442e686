// Posting a quick voucher: the rows typed in the quick entry window under
// one quick-voucher type become voucher lines (fistra), the monthly
// account totals (hestoplam) and the voucher header (fisgen). Without
// widgets: the window hands over its grid as texts and shows the answer.
//
// Lines made from a grid, in the order they are numbered (sira):
// - each non-zero amount of a row, left to right: the account of its
//   column (the heading after "B-" debit or "A-" credit), the row's
//   description and quantity;
// - for a type with counter accounts, after the row's amounts: the row's
//   counter amount on its counter account, on the side that balances the
//   row (none when the row balances by itself);
// - for a type without, one closing line on account 10 of the type,
//   named after the type, on the side that balances the whole voucher.
//
// Invariants:
// - everything is checked before anything is written, and the lines,
//   their totals in hestoplam and the header are written in one
//   transaction: a posting is stored whole or not at all;
// - the header's totals are the sums of the voucher's stored lines
//   (StoredVoucherSums); a voucher with a side that has no sum, a line's
//   amount being a REAL that is no amount, is not added to;
// - a voucher with a journal number is never written, nor one that
//   another computer changed or removed after the window read it
//   (CheckStoredVoucher, inside the transaction);
// - a new voucher's number is taken inside the transaction: when another
//   window or computer has used it meanwhile, the voucher goes under the
//   next free number and the caller is told;
// - lines added to an existing voucher go on from its last sira, and
//   their totals count in the month of its stored date.
//
// Not here: the window (vouchers/hifis), the types (QuickVoucherTypes.h).
#pragma once

#include "platform/Currency.h"
#include "vouchers/QuickVoucherTypes.h"
#include "vouchers/VoucherEditor.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The amount of a grid cell, made of its digits and its first point only
// (so never negative); empty reads 0. nullopt beyond the amount range.
std::optional<Currency> QuickCellAmount(const QString &text);

// The grid as the entry window holds it: the column headings in order
// (column 0 the description) and the stored rows' cells by column.
struct QuickGrid {
    QStringList headings;
    std::vector<QStringList> rows;
};

struct QuickLine {
    QString account;
    QString description;
    uint8_t side = 0; // 0 debit, 1 credit
    Currency amount;
    double quantity = 0;
};

enum class QuickPostingOutcome {
    Posted,
    Renumbered,            // posted under the next free number
    NothingToPost,         // no row holds an amount: nothing written
    ClosingAccountMissing, // the type's closing account is blank or not in the chart
    CounterAccountMissing, // a row has a counter amount but no counter account
    ReadOnly,              // the voucher has a journal number
    ChangedElsewhere,      // the voucher added to is not as read: nothing written
    DeletedElsewhere,      // the voucher added to is no longer stored: nothing written
    InvalidDate,           // no valid date for the totals' month
    AmountTooLarge,        // an amount or a total beyond the amount range
    AmountUnreadable,      // a line of the voucher added to has an amount that is no
                           // amount (a REAL, infinite or beyond the range): its side
                           // has no sum for the header, nothing written
    Failed,                // the file could not be read or written
};

struct QuickPostingResult {
    QuickPostingOutcome outcome = QuickPostingOutcome::Failed;
    int32_t number = 0;         // the voucher posted to
    int32_t previousNumber = 0; // Renumbered: the number asked for
    QString closingAccount;     // ClosingAccountMissing: the code sought
    bool posted() const
    {
        return outcome == QuickPostingOutcome::Posted || outcome == QuickPostingOutcome::Renumbered;
    }
};

// The lines of a grid under a type, in posting order, with the debit and
// credit totals. The closing line is not among them (it needs the
// chart). False when an amount or a total leaves the amount range.
bool PlanQuickLines(const QuickVoucherType &type, const QuickGrid &grid,
                    std::vector<QuickLine> &lines, Currency *debit, Currency *credit);

struct QuickPostingRequest {
    QuickVoucherType type;
    QuickGrid grid;
    int32_t number = 0;
    QDate date;                             // the date box: a new voucher's date
    uint8_t voucherType = kDefaultVoucherType; // fistip of a new voucher
    // The voucher the user agreed to add to, as the window read it when
    // it asked; nullopt for a new voucher.
    std::optional<VoucherHeader> existing;
};

// Posts the request in one transaction (see the invariants above). A new
// voucher gets the date and type asked for, no description, password or
// journal number; an existing one keeps them. Both get lastuser. Shows
// nothing.
QuickPostingResult PostQuickVoucher(const QuickPostingRequest &request);

// What the window shows for a result; empty for Posted. The icon and
// title go with it.
struct QuickPostingMessage {
    QString text;
    int style = 0; // vbInformation or vbExclamation, with vbOKOnly
    QString title;
};
QuickPostingMessage QuickPostingMessageOf(const QuickPostingResult &result);
