// The correction of voucher line amounts that carry more decimals than
// the company's amount decimals allow (kuruş left over from the change
// to the new lira), one line at a time as the rounding check window
// walks the shared line cursor.
//
// Invariant kept: a voucher's debit and credit totals (fisgen.borc,
// fisgen.alacak) equal the sums of its lines by side; a corrected line
// and its voucher's totals are stored together or not at all.
//
// Not here: the walk, the questions and the messages (shell/checkup).
// The monthly account totals (hestoplam) are left as they are.
#pragma once

#include "platform/Currency.h"

#include <optional>

// The amount a line holding stored should hold (RoundAmount); nullopt
// when the rounding leaves the Currency range.
std::optional<Currency> CorrectLineAmount(Currency stored);

// Writes amount into the line gFistraRs stands on and sets the totals of
// its voucher to the sums of the voucher's lines, in one transaction.
// True when stored; on false nothing changed. gFistraRs stays on the
// line; gFisgenRs is moved to the voucher.
bool CorrectVoucherLine(Currency amount);
