// The corrections of stored vouchers and the voucher copy: a voucher's
// number, date or type, every line of one account moved to another, and
// a voucher's lines copied into a new or an existing voucher. Widget-free;
// the window duzelt reads its boxes, calls these and shows the message
// each answers. Questions are asked through the caller's AskUser before
// anything is written, never while the write lock is held.
//
// Invariants:
// - each operation is one unit of work: what it writes is committed
//   whole, or nothing is written (a voucher's header and lines always
//   carry one number);
// - a voucher number is never below 1 nor taken twice, and a voucher is
//   never moved or copied onto a number that lines without a header hold
//   (it would take them in);
// - a journal-numbered voucher, and a date outside the fiscal year or the
//   locked month, are changed only after the user said yes; so are lines
//   copied onto an existing voucher dated outside the locked month;
// - lines are never left with an account the chart lacks by a code
//   change: the new code must be in the chart, and the old account is
//   deleted only once no line carries it;
// - a copied voucher's header totals are its lines' sums; each copied
//   line is added to the monthly totals (hestoplam), quantity included. A
//   source or an existing target holding a line whose amount is no amount
//   (a REAL another program left, infinite or beyond the amount range) is
//   refused and named (WholeAmountsRefusal): that side has no sum, and no
//   header takes 0 for it.
#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

// Asks the user a question (MsgBox style and title); true for Yes.
using AskUser = std::function<bool(const QString &question, int style, const QString &title)>;

// The new-account dialog opened with the code as typed; answers the code
// it made (formatted), or the empty text when it was cancelled.
using NewAccountDialog = std::function<QString(const QString &typed)>;

struct CorrectionResult {
    bool changed = false; // something was committed
    QString message;      // the message to show; empty: none
    int style = 0;        // its MsgBox style
    QString title;        // its title; empty: the program's title
    // CopyVoucher onto an existing voucher: its date and type, which the
    // window shows once the user agreed to append.
    bool appended = false;
    QDate targetDate;
    int targetType = -1;
    // ChangeAccountCode: the new code after the new-account dialog.
    QString newCode;
};

CorrectionResult ChangeVoucherNumber(int64_t oldNumber, int64_t newNumber, const AskUser &ask);
CorrectionResult ChangeVoucherDate(int64_t number, const QString &dateText, const AskUser &ask);
CorrectionResult ChangeVoucherType(int64_t number, int type, const AskUser &ask);
CorrectionResult ChangeAccountCode(const QString &oldTyped, const QString &newTyped,
                                   bool deleteOld, const AskUser &ask,
                                   const NewAccountDialog &newAccount);

// Copies the lines of voucher source into target: a new voucher of the
// date text and type given, or, after the question, appended to the
// existing voucher target.
CorrectionResult CopyVoucher(int64_t source, int64_t target, const QString &dateText, int type,
                             const AskUser &ask);

// Writes one copied line under voucher target and adds it to the monthly
// totals of date; runs inside the copy's transaction. False when the line
// or its totals could not be written.
bool CopyVoucherLine(int32_t target, const QString &kod, uint8_t ba, Currency amount,
                     double quantity, const QString &description, const QDate &date);
