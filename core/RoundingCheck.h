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
// The REAL lines of a voucher take their whole amounts from one working
// out for the whole voucher (WholeLineAmounts), not each from the voucher
// as the corrections before it left it: once all of them are corrected
// (at the company's four amount decimals) the voucher's sums are what
// they were, so a balanced voucher stays balanced. A line the user
// answered "Hayır" keeps its REAL, and the lines not yet corrected take
// shares worked out again with it as it stands, which keep the sums
// where they can. Between two of its lines, and for good where the lines
// left cannot keep the sums, its sums are those of its lines as they
// stand, a REAL left beside whole amounts, and its totals follow them:
// they may then lie up to a ten-thousandth for each line left from what
// they were. A later check works out what is left from the voucher as it
// then stands.
//
// Not here: the walk, the questions and the messages (shell/checkup).
// The monthly account totals (hestoplam) are left as they are.
#pragma once

#include "core/VoucherSums.h"
#include "platform/Currency.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The amount a line holding stored should hold (RoundAmount); nullopt
// when the rounding leaves the Currency range.
std::optional<Currency> CorrectLineAmount(Currency stored);

// What a walk keeps of the amounts stored as REALs.
struct RealAmountLines {
    // The records (rowids) of the lines whose amount is stored as a REAL
    // that is not a whole number of ten-thousandths, or no amount at all
    // (infinite, or beyond the range: it reads as 0), read once before the
    // walk.
    QSet<int64_t> lines;
    // Those of them the user answered "Hayır": they keep their REAL.
    QSet<int64_t> declined;
    // A voucher met that holds one: its lines with their whole amounts,
    // worked out once from all of them together (WholeLineAmounts), each
    // as the file held it then or as this walk's correction left it, and
    // the sums those amounts keep.
    struct Voucher {
        std::vector<std::pair<int64_t, LineAmount>> lines;
        Currency debitSum, creditSum;
        bool rework = false; // a line was declined: the rest are worked out again
    };
    QHash<int32_t, Voucher> vouchers;
};

// The lines of RealAmountLines::lines, no voucher worked out yet; nullopt
// when they cannot be read.
std::optional<RealAmountLines> ReadRealAmountLines();

// What the check finds on the line gFistraRs stands on.
struct LineAmountFinding {
    QString stored;                  // the amount as the file holds it, as plain text
    std::optional<Currency> correct; // what it should hold; nullopt: beyond the range, or unreadable
    bool differs = false;            // correct is not what the file holds
    bool readFailed = false;         // the line's voucher could not be read, or made whole
    QString refusal;                 // why its voucher has no whole amounts (WholeAmountsRefusal)
};

// A line stored whole should hold CorrectLineAmount of it. A line of
// real.lines should hold CorrectLineAmount of its share of its voucher's
// whole amounts (so that, all of them corrected, the voucher's sums are
// what they were), and always differs from what the file holds. The
// shares are worked out at the voucher's first such line and kept in
// real.vouchers; they are worked out again, from the voucher as it is
// then, when its lines are no longer as kept (another computer wrote
// them). When its voucher has no whole amounts (a line that is no amount
// among them) the line is not corrected, and refusal names the voucher.
LineAmountFinding ExamineLineAmount(RealAmountLines &real);

// The user answered "Hayır" for the line gFistraRs stands on: a REAL line
// keeps its REAL, and the whole amounts of its voucher's lines not yet
// corrected are worked out again with it as it stands, keeping the sums
// they kept.
void DeclineLineAmount(RealAmountLines &real);

// Writes amount into the line gFistraRs stands on and sets the totals of
// its voucher to the sums of the voucher's lines, in one transaction, and
// keeps the line as written in real.vouchers. A share worked out for a
// voucher whose lines have changed since is not written. True when
// stored; on false nothing changed. gFistraRs stays on the line;
// gFisgenRs is moved to the voucher.
bool CorrectVoucherLine(Currency amount, RealAmountLines &real);
