// The adjustment report without widgets: for every account of the
// worksheet (table enf) its opening balance (before adjustment) beside its
// adjusted amount (after), the difference on the debit or the credit
// side, and the two depreciation rows 257 and 268.
//
// Invariants:
// - the opening balances come from one grouped query over the lines of
//   the opening vouchers (type 0), never one query per account;
// - an account's side is its opening balance's side; with no balance the
//   chart's balance side (calisma "B" debit, anything else credit), and
//   debit for an account the chart lacks;
// - the debit total is the sum of the rows' debit differences, the credit
//   total that of their credit differences; nothing is cut to the
//   company's decimals.
//
// Not here: the window (inflation/enfrap.h) and the voucher of the
// differences (inflation/AdjustmentVoucher.h).
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QString>

#include <vector>

struct AdjustmentReportRow {
    QString kod;
    QString isim;       // "Tanımlanmamış Hesap" when the chart lacks it
    bool debitSide = true;
    Currency beforeDebit, beforeCredit; // one of the pair is 0
    Currency afterDebit, afterCredit;
    Currency differenceDebit, differenceCredit;
};

struct AdjustmentReport {
    std::vector<AdjustmentReportRow> rows; // by code, then 257 and 268
    Currency totalDebit;  // of the debit differences
    Currency totalCredit; // of the credit differences
};

// Computes the report from the worksheet, the opening vouchers and the
// chart, as one committed state (ReadOneState). Done, or Stopped when a
// table could not be read or an amount left the range, ReadFailed or
// Changing as ReadOneState answers; report holds nothing unless Done.
// Shows no message.
StateRead ComputeAdjustmentReport(AdjustmentReport &report);
