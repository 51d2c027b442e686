// The journal check: brings every voucher header's debit and credit totals
// into line with its lines, deletes the headers that have no line at all,
// and finds the vouchers whose sides differ and the line groups that have
// no header. Widget-free; the window yevkont shows what it finds.
//
// Invariants after a check that answered Done:
// - every header that has lines holds the sums of its lines as every
//   module adds up a voucher (core/VoucherSums.h);
// - except a voucher one of whose sides has no sum: it holds a line whose
//   amount is no amount (a REAL another program left, infinite or beyond
//   the amount range). Its header is left as it is (never 0 for that
//   side), it is neither counted as unbalanced nor in the journal totals,
//   and it is listed apart ("Tutarı Okunamayan Fiş :"), for its line to
//   be typed again in the voucher window;
// - a header without any line is gone; a header whose lines total 0 stays;
// - lines are never changed or deleted, headerless ones included.
// A check that did not answer Done changed nothing: the whole run is one
// transaction.
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

enum class JournalCheckOutcome {
    Done,        // committed
    Busy,        // the write lock could not be had
    QueryFailed, // the sums could not be made: nothing changed
    ReadFailed,  // the headers could not be read: nothing changed
    WriteFailed, // a header could not be written, or the commit failed
};

struct JournalCheckResult {
    JournalCheckOutcome outcome = JournalCheckOutcome::WriteFailed;
    Currency debit;  // journal totals over the vouchers that have a header
    Currency credit; // and both sums
    QList<int32_t> unbalanced;      // headers whose lines' sides differ
    QList<int32_t> amountless;      // headers a side of whose lines has no sum, left as they are
    QList<int32_t> withoutHeader;   // line groups with a sum and no header
    QList<int32_t> deletedHeaders;  // headers without any line, deleted
    QList<int32_t> zeroWithoutHeader; // line groups of 0 without a header
};

// Called with the running journal totals as vouchers are taken in, so a
// window can show them while the check runs.
using JournalCheckProgress = std::function<void(Currency debit, Currency credit)>;

JournalCheckResult CheckJournal(DatabaseHandle &database,
                                const JournalCheckProgress &progress = {});

// A voucher number as the error list shows it: at least five digits
// (7 is "00007"), never cut (123456 stays 123456).
QString JournalListNumber(int32_t number);

// The error list of a result, one "Bakiyeli Fiş :"/"Açılmamış Fiş :"/
// "Tutarı Okunamayan Fiş :" line each ending in a line feed, in
// voucher-number order.
QString JournalErrorList(const JournalCheckResult &result);
