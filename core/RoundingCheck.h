// The correction of voucher line amounts that carry more decimals than
// the company's amount decimals allow (kuruş left over from the change
// to the new lira), one line at a time as the rounding check window
// walks the shared line cursor; and of amounts another program's
// arithmetic left as REALs that are not whole ten-thousandths, which the
// program's modules would otherwise add up each their own way.
//
// Invariant kept: a voucher's debit and credit totals (fisgen.borc,
// fisgen.alacak) equal the sums of its lines by side (StoredVoucherSums);
// a corrected line and its voucher's totals are stored together or not at
// all. A line is stored only as whole ten-thousandths.
//
// Not here: the walk, the questions and the messages (shell/checkup).
// The monthly account totals (hestoplam) are left as they are.
#pragma once

#include "platform/Currency.h"

#include <QSet>
#include <QString>

#include <optional>

// The amount a line holding stored should hold (RoundAmount); nullopt
// when the rounding leaves the Currency range.
std::optional<Currency> CorrectLineAmount(Currency stored);

// The records (rowids) of the lines whose amount is stored as a REAL that
// is not a whole number of ten-thousandths, or no amount at all (infinite,
// or beyond the range: it reads as 0), read once before a walk; nullopt
// when they cannot be read.
std::optional<QSet<int64_t>> ReadRealAmountLines();

// What the check finds on the line gFistraRs stands on.
struct LineAmountFinding {
    QString stored;                  // the amount as the file holds it, as plain text
    std::optional<Currency> correct; // what it should hold; nullopt: beyond the range, or unreadable
    bool differs = false;            // correct is not what the file holds
    bool readFailed = false;         // the line's voucher could not be read, or made whole
    QString refusal;                 // why its voucher has no whole amounts (WholeAmountsRefusal)
};

// A line stored whole should hold CorrectLineAmount of it. A line of
// realLines should hold CorrectLineAmount of its whole amount in its
// voucher (ReadWholeLineAmounts, core/VoucherSums.h: the voucher's sums
// stay as they were), and always differs from what the file holds; when
// its voucher has no whole amounts (a line that is no amount among them)
// it is not corrected, and refusal names the voucher.
LineAmountFinding ExamineLineAmount(const QSet<int64_t> &realLines);

// Writes amount into the line gFistraRs stands on and sets the totals of
// its voucher to the sums of the voucher's lines, in one transaction.
// True when stored; on false nothing changed. gFistraRs stays on the
// line; gFisgenRs is moved to the voucher.
bool CorrectVoucherLine(Currency amount);
