// The adjustment voucher without widgets: the differences of the
// adjustment report posted against each account's reflection account of
// the inflation plan, and the opening lines of the accounts 522, 523,
// 524, 590, 591, 680, 681, 689, 690 and 691 moved into their reflection
// accounts, as one voucher of type 4 "Enflasyon Yansıtma Fişi".
//
// Invariants:
// - everything is checked first (the number, the date, an earlier
//   inflation voucher, every row against the chart and the plan), with
//   the questions and row messages asked while no transaction is open;
// - then one transaction checks the number again and writes the plan
//   rows of 257 and 268, the header, every line and its monthly totals
//   (AddToAccountTotals): all of them or, at the first failure, none;
// - the header's totals are the sums of its lines, and every line has its
//   counter line, so the voucher balances;
// - nothing is posted while an opening voucher holds a line whose amount
//   is a REAL that is no amount (infinite, or beyond the amount range):
//   it reads as 0, in the opening balances of the differences and in the
//   opening lines moved; the posting names the voucher;
// - a line's text is cut to the 35 characters of fistra.aciklama.
//
// Not here: the panel that collects the inputs (inflation/enfrap.h).
#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

inline constexpr uint8_t kAdjustmentVoucherType = 4;
inline constexpr int kAdjustmentLineTextLength = 35; // fistra.aciklama

// The header text of every adjustment voucher.
QString AdjustmentVoucherHeaderText();

// One row of the report as the posting reads it.
struct AdjustmentDifference {
    QString kod;
    Currency debit;  // the debit difference
    Currency credit; // the credit difference
};

struct AdjustmentVoucherInput {
    int64_t number = 0;   // the number box
    QString dateText;     // the date box, "dd.mm.yyyy"
    QString description;  // the description box
    std::vector<AdjustmentDifference> rows;
};

// The talk of a posting with its user, all of it before the write.
struct AdjustmentVoucherDialogs {
    // A row passed over (missing from the chart or the plan).
    std::function<void(const QString &message)> rowMessage;
    // An adjustment voucher is stored already: true writes another one.
    std::function<bool()> askAnotherVoucher;
};

enum class AdjustmentPostOutcome {
    Posted,       // committed
    NumberTaken,  // the number is used: nothing written, proposal holds a free one
    Refused,      // a bad number or date, or nothing to post: nothing written
    Cancelled,    // the user did not want a second voucher
    Failed,       // a read or a write failed, or an opening line has no amount
                  // (the message names its voucher): nothing written
};

struct AdjustmentPostResult {
    AdjustmentPostOutcome outcome = AdjustmentPostOutcome::Failed;
    QString message;          // the reason when not Posted
    QString messageTitle;     // the title of that message
    int32_t proposal = 0;     // NumberTaken: the next free number
    int lines = 0;            // lines written
    Currency debit, credit;   // the header's totals
    // After the commit: the balance of the 698 accounts over every
    // voucher, to be shown before "Hesaplar Fişe Yansıtıldı"; empty when
    // no line of a 698 account exists.
    QString balanceMessage;
};

// The question asked before a second adjustment voucher.
QString AnotherAdjustmentVoucherQuestion();

// Checks and posts; see the header. Shows no message itself: row
// messages and the question go through dialogs, the rest is in the result.
AdjustmentPostResult PostAdjustmentVoucher(const AdjustmentVoucherInput &input,
                                           const AdjustmentVoucherDialogs &dialogs);

// Writes one line of voucher number (oto 255, mik 0, a new reference, the
// text cut to 35 characters) and adds it to hestoplam in the month of
// date. Inside the caller's transaction; false when either write failed.
bool WriteAdjustmentLine(int32_t number, int16_t sira, const QString &code, uint8_t side,
                         Currency amount, const QString &text, const QDate &date);
