// Renumbering vouchers by date: the vouchers from a first voucher number
// upward get new consecutive numbers from a new start (stepping over the
// numbers that lines without a header hold), in the order of
// date, then voucher type, then old number; their lines follow them.
// Widget-free; the window fissir asks, backs up and shows the progress.
//
// Invariants:
// - a run is one transaction: every header and line carries its new
//   number, or the books are as before;
// - only headers numbered above 0 take part; a header numbered 0 or below
//   and the lines of no collected header keep their number and work
//   number;
// - no voucher takes a number that lines without a header hold: the new
//   numbers step over it, so those lines stay apart under their own
//   number and are never taken into a voucher;
// - every collected header and its lines get the header's place in date
//   order (1, 2, ...) as work number yenino; lines follow the header they
//   belonged to when the run began, never by their old work number;
// - vouchers below the first voucher number keep their numbers, and the
//   new start is not below it, so no two vouchers end up with one number;
//   journal-numbered vouchers lie below the first voucher number.
#pragma once

#include "core/RecordAccess.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// What the window proposes: Label3's text ("Fiş No:120 Yev.No:100" or
// "Yok"), the new start and the first voucher to renumber, both after
// the journal-numbered vouchers when there are any.
struct RenumberDefaults {
    QString lastNumbered;
    int32_t newStart = 1;
    int32_t firstVoucher = 0;
};
RenumberDefaults ReadRenumberDefaults(DatabaseHandle &database);

// The start checks, in order; an empty message means the run may start.
struct RenumberStartCheck {
    QString message;
    int style = 0;  // MsgBox style of the message
    QString title;  // its title
    bool passed() const { return message.isEmpty(); }
};
RenumberStartCheck CheckRenumberStart(DatabaseHandle &database, std::optional<int64_t> newStart,
                                      std::optional<int64_t> firstVoucher);

// The company folder's lomb.ydk, whatever its case (CompanyFilePath).
QString CompanyBackupPath();

enum class RenumberOutcome {
    Done,
    NothingToRenumber, // no voucher numbered above 0: nothing changed
    Refused,           // the new numbers would pass the largest number
    Busy,              // the write lock could not be had
    ReadFailed,
    WriteFailed,       // rolled back
};

// Status texts as the run goes, for the window's status line.
using RenumberProgress = std::function<void(const QString &status)>;

// *keptApart receives, after a run that answered Done, the numbers held
// by lines without a header that the new numbers stepped over.
RenumberOutcome RenumberVouchersByDate(DatabaseHandle &database, int32_t newStart,
                                       int32_t firstVoucher,
                                       const RenumberProgress &progress = {},
                                       QList<int32_t> *keptApart = nullptr);

// The message of a completed run: "İşlem Tamamlandı", then the numbers
// the run stepped over, one "Açılmamış Fiş :" line each, as the journal
// check lists them.
QString RenumberDoneMessage(const QList<int32_t> &keptApart);
