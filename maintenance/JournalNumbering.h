// Journal numbering: gives the vouchers from a start voucher on, in
// voucher-number order, consecutive journal numbers (fisgen.yevno), or
// removes them. Widget-free; the window yenno asks and shows.
//
// Invariants:
// - a voucher takes part when its number is above 0 and at least the
//   start voucher and both its totals are above 0; no other voucher and
//   no other field is ever written;
// - journal numbers never repeat: a run that would give a number some
//   voucher not taking part already holds is refused, as is a first
//   journal number below 1 (unless the numbers are being removed);
// - a run is one transaction: all vouchers get their numbers, or none.
#pragma once

#include "core/RecordAccess.h"

#include <QString>

#include <cstdint>
#include <optional>

// The ends of the voucher file that the numbering windows propose from,
// read in one statement so that they are one committed state: the
// highest journal number and its voucher (0 and 0 when none), the lowest
// voucher number and the highest journal-numbered voucher. nullopt when
// the file could not be read (reported).
struct VoucherEnds {
    int32_t lastJournal = 0;
    int32_t lastJournalVoucher = 0;
    int32_t firstVoucher = 0;
    int32_t highestNumberedVoucher = 0;
};
std::optional<VoucherEnds> ReadVoucherEnds(DatabaseHandle &database);

// What the window proposes when it opens: after the voucher holding the
// highest journal number, or from the lowest voucher with journal 1.
struct JournalNumberingDefaults {
    QString lastNumbered; // "Fiş No:120 Yev.No:100", or "Yok"
    int32_t firstJournal = 1;
    int32_t startVoucher = 0;
};
JournalNumberingDefaults ReadJournalNumberingDefaults();

enum class JournalNumberingOutcome {
    Done,
    Refused,     // the input or the numbers it would give; message says why
    Busy,        // the write lock could not be had
    ReadFailed,  // the headers could not be read
    WriteFailed, // a header could not be written, or the commit failed
};

struct JournalNumberingPlan {
    JournalNumberingOutcome outcome = JournalNumberingOutcome::Done;
    QString message;        // why it is refused
    int takingPart = 0;     // vouchers that take part
    int numberedChanging = 0; // of them, those holding a journal number that changes
};

// The plan of a run, read without writing: what the question tells.
// startVoucher and firstJournal are the numbers typed (nullopt: beyond
// 64 bits).
JournalNumberingPlan PlanJournalNumbering(DatabaseHandle &database,
                                          std::optional<int64_t> startVoucher,
                                          std::optional<int64_t> firstJournal, bool remove);

// The question asked before a run.
QString JournalNumberingQuestion(const JournalNumberingPlan &plan);

// Makes the plan again inside one transaction and writes it.
JournalNumberingPlan RunJournalNumbering(DatabaseHandle &database,
                                         std::optional<int64_t> startVoucher,
                                         std::optional<int64_t> firstJournal, bool remove);
