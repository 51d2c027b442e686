// The closing run of the fiscal year, without widgets: one closing voucher
// (type 5, "Kapanış") whose lines bring every account code with a balance
// to zero, each line also added to the monthly totals (hestoplam) by the
// update rule of every voucher writer.
//
// Invariants:
// - the lines, their monthly totals and the header are written in one
//   transaction: after a run the company holds the whole closing voucher
//   or nothing of it;
// - the closing voucher's header totals are the sums of its lines;
// - after the closing every code's amounts (and quantities, where the
//   amounts had a balance) net to zero over all the company's lines;
// - a run that finds no balance writes nothing, not even a header;
// - a run over books holding a line whose amount is a REAL that is no
//   amount (infinite, or beyond the amount range) writes nothing: such a
//   line reads as 0 and its code's side has no sum to close.
//
// Not here: the window (kapanis) with its questions and messages, and the
// carry-forward of the closing voucher into the next period's company
// (maintenance/CarryForward.h).
#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

inline constexpr uint8_t kClosingVoucherType = 5;

// What the user typed, checked.
struct ClosingInput {
    int32_t number = 0;  // the closing voucher gets the first free number from here
    QDate date;          // the voucher date; its month takes the totals
    QString description; // aciklama of every closing line
};

enum class ClosingInputCheck {
    Valid,
    BadNumber,         // "Fiş No Hatalı": not a number of 1 or more
    BadDate,           // "Hatalı Fiş Tarihi"
    OutsideFiscalYear, // valid, but outside gFiscalYear: the user is asked
};

// Reads the number box (its leading number, rounded), the date box
// ("dd.mm.yyyy") and the description into input, and checks them in that
// order. OutsideFiscalYear still fills input.
ClosingInputCheck CheckClosingInput(const QString &numberText, const QString &dateText,
                                    const QString &description, ClosingInput *input);

// The default date of the closing: 31 December of the fiscal year.
QString DefaultClosingDateText();

enum class ClosingOutcome {
    Written,        // committed
    NothingToClose, // no code has a balance (no lines at all, or all closed)
    Unbalanced,     // the books' debit and credit differ by other than the
                    // accepted difference: nothing written
    AmountlessLine, // a line's amount is no amount (failure names its
                    // voucher): nothing written, whatever difference accepted
    Busy,           // the write lock could not be had
    QueryFailed,    // the sums could not be made ("Sql Rapor Yaratılamadı")
    ReadFailed,     // the file could not be read
    WriteFailed,    // a record could not be written: all rolled back
};

struct ClosingResult {
    ClosingOutcome outcome = ClosingOutcome::WriteFailed;
    int32_t number = 0;      // the number the voucher was written under
    int lines = 0;           // closing lines written
    Currency debit, credit;  // the closing voucher's totals
    Currency bookDebit, bookCredit; // every line of the company, by side
    QString failure;         // WriteFailed: which record could not be written;
                             // AmountlessLine: the voucher and why (WholeAmountsRefusal)
};

// Called after each closing line is written (inside the transaction).
using ClosingProgress = std::function<void(int linesWritten)>;

// The closing run on the open company. The balances come from one grouped
// sum per code over every line of every voucher, read inside the
// transaction. When the books' debit minus credit is not acceptedDifference
// (none given: zero) the run stops with Unbalanced before any write, so
// the caller can ask and run again with the difference the user accepted;
// books holding a line whose amount is no amount stop it with
// AmountlessLine before that. Shows no message.
ClosingResult RunYearEndClosing(const ClosingInput &input,
                                Currency acceptedDifference = Currency(),
                                const ClosingProgress &progress = {});

// The message of an outcome other than Unbalanced, as the window shows it,
// and whether it is an error (exclamation) rather than information.
QString ClosingMessage(const ClosingResult &result, bool *isError = nullptr);

// The question asked before an unbalanced closing ("U Y A R I ! ! ! ...").
QString UnbalancedClosingQuestion(const ClosingResult &result);
// The question asked for a date outside the fiscal year.
QString ClosingDateQuestion(const QDate &date);
