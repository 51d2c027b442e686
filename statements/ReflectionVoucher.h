// The reflection voucher: the company's reflection rules (yansit.dat)
// applied to the voucher lines and written into the books as vouchers of
// type 4 ("Yansıtma"), the work of the window yansit.
//
// Invariants:
// - a run is one unit of work: every header, line and monthly total it
//   writes is stored, or none is; success is told only after the commit;
// - nothing is written unless the date lies in the fiscal year (and in
//   the locked month when one is locked), the description fits a line
//   (35 characters) and the start number is 1 or more;
// - every voucher balances: each rule closes each source code with a line
//   of its own (its balance for types 0 to 2, its debit total for type 3,
//   its credit total for type 4) and posts their sum to the target's
//   three-character code; a header's totals equal the sums of its lines;
// - no rule carries a side of a code holding a line whose amount is no
//   amount (a REAL another program left, infinite or beyond the amount
//   range, which reads as 0): the run names its voucher and writes
//   nothing;
// - the sums a rule reads are those the statements count: lines with
//   their header, voucher types 0 to 4, dated up to the voucher date, so
//   the vouchers leave every main account as the reflection in memory
//   (statements/MainAccountSums.h) shows it before the run;
// - a voucher takes the first number from the start number on that no
//   header and no line uses; each separator ends the voucher being built
//   and the next group takes the next free number after it;
// - every line's amount is added to hestoplam in the voucher's month
//   (AddToAccountTotals), and headers and lines carry the voucher number
//   as yenino, as every voucher writer sets it.
//
// Not here: the window (statements/yansit.h) and the rules file
// (statements/ReflectionRules.h).
#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

inline constexpr int kReflectionDescriptionLength = 35; // fistra.aciklama
inline constexpr uint8_t kReflectionVoucherType = 4;

// One account code under a rule's source code and the sums of its lines.
struct SourceCodeSums {
    QString kod;
    Currency debit;
    Currency credit;
    // The debit lines less the credit lines, read once (not debit less
    // credit: with REALs in the lines each sum rounds apart).
    Currency balance;
    // The lowest voucher number holding a debit (credit) line of the code
    // whose amount is a REAL that is no amount (infinite, or beyond the
    // amount range): it reads as 0, and that side's sum is no sum.
    std::optional<int32_t> debitAmountless, creditAmountless;
};

// The sums, per account code in code order, of the lines whose code
// begins with sourceCode (taken literally: "_" and "%" match only
// themselves), of vouchers of types 0 to 4 dated up to upTo. *balance,
// *debit and *credit are the sums of the codes' balances, debits and
// credits, so that a voucher closing each code by its own figure and
// posting their sum balances; each code also names the vouchers of its
// lines whose amount is no amount, which those sums count as 0.
// False when the sums could not be read (codes then holds nothing).
bool ReadSourceBalance(const QString &sourceCode, const QDate &upTo,
                       std::vector<SourceCodeSums> &codes, Currency *balance, Currency *debit,
                       Currency *credit);

// Writes one reflection line of voucher number (oto 255, mik 0, a new
// line reference, yenino the number) and adds its amount to hestoplam in
// the month of date. Inside the caller's unit of work; false on a failed
// write, after which the caller rolls back.
bool WriteReflectionLine(int32_t number, int16_t lineNumber, const QString &code, uint8_t side,
                         Currency amount, const QString &description, const QDate &date);

struct ReflectionRunInput {
    int64_t startNumber = 0; // the start box's leading number (0 when it has none)
    QString description;
    QDate date;              // invalid when the box holds no valid date
};

enum class ReflectionRunOutcome {
    Completed,   // committed (possibly with nothing written)
    NoRules,     // the rules file is missing or empty: nothing written
    Refused,     // an input was refused: nothing written
    Failed,      // the run could not be completed, or a rule's source holds a
                 // line whose amount is no amount (named): nothing written
};

struct ReflectionRunResult {
    ReflectionRunOutcome outcome = ReflectionRunOutcome::Failed;
    QString message;             // the message to show (the outcome's own)
    QStringList skippedRules;    // one message per rule skipped, in file order
    std::vector<int32_t> vouchers; // the numbers written
    int lines = 0;
};

// The checks of the inputs made before anything is written; the empty
// text when they pass.
QString CheckReflectionInput(const ReflectionRunInput &input);

// Runs the rules and writes the vouchers in one unit of work. Shows no
// message itself (the read-failure box aside); the caller shows
// skippedRules and then result.message.
ReflectionRunResult CreateReflectionVouchers(const ReflectionRunInput &input);
