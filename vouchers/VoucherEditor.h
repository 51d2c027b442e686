// The voucher window's work on the company database, without widgets:
// the proposed number, the date completion and checks, reading a voucher
// and its lines, saving and deleting a line with its header, the
// automatic VAT line, the voucher password, and deleting a whole voucher.
//
// Invariants kept by every writer here:
// - a voucher's header totals (fisgen.borc, fisgen.alacak) equal the sums
//   of its lines' debit and credit amounts (StoredVoucherSums,
//   core/VoucherSums.h): each write of lines recomputes them from fistra
//   and writes the header in the same transaction, and
//   the window's totals change only after that transaction committed;
// - a new voucher's number is only proposed, and taken inside the
//   transaction of its first line: when another window or computer has
//   used it meanwhile, the line goes under the next free number and the
//   caller is told; nothing else is written or deleted under a number the
//   window did not show as it is stored;
// - a locked month accepts no date: no line is written, changed or
//   deleted and no header written or deleted while the voucher's date lies
//   outside the month locked now (the lock can change while the voucher is
//   open);
// - a voucher with a journal number (yevno >= 1) is never written;
// - a voucher is written only while its stored header, totals included,
//   is still the one the window last read or wrote (CheckStoredVoucher,
//   inside the writer's transaction), and, for the window's writers,
//   while its stored lines are too (the fingerprint of
//   OpenVoucherState::linesStamp, ReadVoucherLinesStamp), claimed or not:
//   a voucher another window saved under a number this one only proposed,
//   lines without a header changed or moved meanwhile, a journal number
//   given meanwhile, a date, type, description or password changed by
//   another computer, lines added, changed or deleted by another computer,
//   a voucher deleted, moved to another number or renumbered meanwhile is
//   never written over.
//
// Not here: the grid, the keys and the messages' display (vouchers/fis),
// and the monthly account totals (hestoplam), which voucher entry does
// not update.
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The six voucher types in code order (fisgen.fistip is the position).
QStringList VoucherTypeTexts();
inline constexpr uint8_t kDefaultVoucherType = 3; // "Mahsup"

// LastVoucherNumber() + 1: 1 for an empty company. After a stored voucher
// 2147483647, the highest number a voucher can have, it is 2147483648: a
// window shows it whole and refuses it as it refuses such a typed number.
int64_t ProposedVoucherNumber();

// --- Dates -------------------------------------------------------------------

// A date box text of 1 to 9 characters completed from the template: today's
// day, the locked month (or today's month without a lock) and the fiscal
// year, "dd.mm.yyyy"; the typed characters stay and the template fills the
// positions after them. Other lengths come back as they are.
QString CompleteVoucherDate(const QString &typed, const QDate &today);

// A "dd.mm.yyyy" text as a date; invalid for anything else.
QDate VoucherDateOfText(const QString &text);

enum class VoucherDateCheck { Valid, Invalid, OutsideLockedMonth, OutsideFiscalYear };
// The checks in order: a real date, inside the locked month when one is
// locked, inside the fiscal year.
VoucherDateCheck CheckVoucherDate(const QDate &date);
// The message of a failed check; empty for Valid.
QString VoucherDateMessage(VoucherDateCheck check);
// True for Saturday and Sunday, and the notice shown for them.
bool IsHolidayDate(const QDate &date);
QString HolidayNotice(const QDate &date);

// --- Passwords ---------------------------------------------------------------

// fisgen.psw holds a salted hash of the password, compared exactly (small
// and capital letters distinct). A value written by an older program in
// the clear still opens with the same text.
QString HashVoucherPassword(const QString &password);
bool VoucherPasswordMatches(const QString &stored, const QString &typed);

// --- Vouchers and lines --------------------------------------------------------

struct VoucherHeader {
    int64_t row = 0; // the header's rowid: which record holds the number
    int32_t number = 0;
    uint8_t type = kDefaultVoucherType;
    QDate date;
    int32_t journal = 0;
    QString description;
    QString password; // as stored: a hash, or empty
    Currency debit;
    Currency credit;
};

// The header of voucher number, read in one statement; nullopt when there
// is none. readFailed (optional) tells a file that could not be read from
// a missing voucher.
std::optional<VoucherHeader> ReadVoucherHeader(int32_t number, bool *readFailed = nullptr);

// How a voucher's stored header compares with what a writer last read or
// wrote of it.
enum class StoredVoucherCheck {
    Unchanged,  // the same record with the same number, type, date, journal
                // number, description, password and totals (lastuser may
                // differ)
    Changed,    // changed by another computer or window, another voucher
                // now under the number (renumbered), or one added where
                // none was expected
    Deleted,    // no header under the number any more (deleted, or moved
                // to another number)
    ReadFailed, // the file could not be read
};

// The one check every writer of a single voucher makes inside its
// transaction before it writes: voucher number's header is read again and
// compared with expected, the header the writer last read or wrote
// (nullopt: it knew of none). The totals are compared too: lines another
// computer added or removed change them, and a writer that adds to the
// voucher would otherwise add to a voucher it has not seen. stored
// (optional) receives the header read.
StoredVoucherCheck CheckStoredVoucher(int32_t number, const std::optional<VoucherHeader> &expected,
                                      std::optional<VoucherHeader> *stored = nullptr);

struct VoucherLine {
    QString account;     // kod, as the cell holds it
    QString babs;        // the BA/BS note, free text
    QString description; // aciklama
    double quantity = 0; // mik
    Currency debit;
    Currency credit;
    QString reference;   // refer; empty until first written
    uint8_t marker = 255; // oto
    int16_t order = 0;   // sira
};

// The lines of voucher number by order, side and account. False when they
// could not be read (lines then holds those read so far). A line's cell
// amounts are rounded for showing; the voucher's totals are not their sums
// but the file's (StoredVoucherSums, core/VoucherSums.h): an amount stored
// as a REAL rounds otherwise inside the whole sum.
bool ReadVoucherLines(int32_t number, std::vector<VoucherLine> &lines);

// A fingerprint of a voucher's stored lines: each line's hash of its
// record and every field (zrowhash), added up modulo 2^64, with the count
// of lines and their amounts by side. Equal fingerprints mean the same
// lines: a change of any field of any line, a line added, removed or
// moved to another record changes the sum but for a chance of 2^-64, as
// with a list of the lines' hashes. Unlike a list, a sum can be brought
// up to date from the lines a writer changed alone, the line's hash as
// it was taken off and its new one added, so that a writer need not read
// the whole voucher again.
struct VoucherLinesFingerprint {
    int64_t lines = 0;
    uint64_t hashSum = 0;
    // The sums of the amounts as StoredVoucherSums adds them, and the
    // count of lines whose amount is not stored as a whole number (a REAL
    // left by an older program's arithmetic): while there is one, the
    // sums are summed again from the file (their rounding is that of the
    // whole sum, which a difference cannot follow).
    Currency debit;
    Currency credit;
    int64_t inexactAmounts = 0;
    // A side holding a line whose amount is no amount has no sum
    // (core/VoucherSums.h): its sum above reads 0, and the window shows
    // none for it. Cleared once the sums are added up from the file again.
    bool noDebitSum = false;
    bool noCreditSum = false;
    friend bool operator==(const VoucherLinesFingerprint &, const VoucherLinesFingerprint &) = default;
};

// The fingerprint of every stored line of voucher number, in one
// statement. False when it cannot be read.
bool ReadVoucherLinesStamp(int32_t number, VoucherLinesFingerprint *stamp);

// A voucher as stored: its header (nullopt: none under the number), its
// lines, their sums as the file adds them (StoredVoucherSums) and the
// lines' fingerprint, and the file's change stamp of the state they were
// read from (nullopt: not known, as for a read inside a unit of work that
// may still be rolled back).
struct StoredVoucher {
    std::optional<VoucherHeader> header;
    std::vector<VoucherLine> lines;
    Currency debit;
    Currency credit;
    VoucherLinesFingerprint linesStamp;
    std::optional<db::ChangeStamp> changeStamp;
};

// Voucher number's header and lines as one committed state (ReadOneState):
// a window never shows one computer's header over another state's lines.
// Done, ReadFailed (the file could not be read) or Changing.
StateRead ReadStoredVoucher(int32_t number, StoredVoucher &voucher);

// The open voucher of one window.
struct OpenVoucherState {
    int32_t number = 0;
    uint8_t type = kDefaultVoucherType;
    QDate date;
    int32_t journal = 0;
    QString description;
    QString password; // as stored: a hash, or empty
    Currency debit;
    Currency credit;
    // The number is this voucher's own: it was opened as an existing
    // voucher, or a line of it was written from this window.
    bool claimed = false;
    // The header as this window last read or wrote it (nullopt: none
    // stored, as for a new voucher or lines stored without a header). The
    // window's own edits of the fields above are not conflicts; what
    // another computer changed since this was taken is.
    std::optional<VoucherHeader> stored;
    // The fingerprint of the voucher's lines as this window last read or
    // wrote them (ReadVoucherLinesStamp; no line for a new voucher): a
    // line another computer added,
    // changed or deleted since is a change of the voucher, and a line the
    // window would write from its own older copy is not written over.
    VoucherLinesFingerprint linesStamp;
    // The file's change stamp (Database::changeStamp) of the state that
    // stored and linesStamp are of: while a writer finds it unchanged
    // inside its unit of work, nothing has been committed since, by
    // another computer or by another window of this program, and the
    // lines need not be read to be compared. nullopt: not known.
    std::optional<db::ChangeStamp> changeStamp;
    bool readOnly() const { return journal >= 1; }
};

// The state of a window that opened voucher as stored: its header's
// fields, claimed when it has a header, the lines' sums as its totals,
// and what the next write compares with (the header or its absence, and
// the lines, whether the number is claimed or not).
OpenVoucherState OpenedVoucherState(int32_t number, const StoredVoucher &voucher);

// The VAT taken out of the amount of a line by the VAT split.
struct PendingVat {
    QString account; // the VAT account of the voucher's month
    Currency amount;
};

enum class VoucherWrite {
    Saved,
    Renumbered,        // saved under the next free number
    ReadOnly,          // journal-numbered: nothing written
    DateRefused,       // the date is outside the month locked now: nothing written
    VatAccountMissing, // nothing written
    ChangedElsewhere,  // the stored header is not as the window read it: nothing written
    DeletedElsewhere,  // the voucher is no longer stored under its number: nothing written
    AmountUnreadable,  // a line's amount is a REAL that is no amount, so the voucher
                       // has no totals to write: nothing written
    Failed,            // nothing written
};

struct VoucherWriteResult {
    VoucherWrite outcome = VoucherWrite::Failed;
    int32_t previousNumber = 0; // Renumbered: the number that was taken
    bool saved() const
    {
        return outcome == VoucherWrite::Saved || outcome == VoucherWrite::Renumbered;
    }
    // Another computer changed or removed the voucher: the window shows
    // the voucher as stored now.
    bool conflict() const
    {
        return outcome == VoucherWrite::ChangedElsewhere || outcome == VoucherWrite::DeletedElsewhere;
    }
};

// The four writers below write nothing, before they touch the file, to a
// voucher with a journal number (ReadOnly) or whose date the month lock
// does not allow now (DateRefused): one check that all of them make.
// They check the stored header against state.stored and the lines
// against state.linesStamp inside their transaction (CheckStoredVoucher,
// ReadVoucherLinesStamp), claimed or not, and write nothing when another
// computer or window changed or removed the voucher meanwhile or used the
// number the window proposed (ChangedElsewhere, DeletedElsewhere; only
// the first line of a new voucher moves on to the next free number
// instead); on success state.stored,
// state.linesStamp and state.changeStamp are the voucher as they left it,
// so the window's own writes are never conflicts. The change stamp is
// taken inside the unit of work, where the write lock keeps every other
// computer's commit out until it ends: when it is still state.changeStamp
// nothing has been committed since the window last read or wrote the
// voucher, and the lines are not read (the header still is). The
// fingerprint is then brought up to date from the lines the writer
// changed, and the header's totals from its sums, so that a save costs
// the same in a voucher of one line and in one of thousands.

// Writes line (new when its reference is empty or not found, else the line
// of that reference) under the voucher, the VAT line when vat is given
// (same side and description, order line.order + 1), and the header with
// the totals of the stored lines, in one transaction. On success line's
// reference is set and state takes the number, the totals and claimed;
// on any failure nothing is stored and state and line stay as they were.
// vatLine (optional) receives the VAT line as written, for the window to
// show it without reading the voucher back.
VoucherWriteResult SaveVoucherLine(OpenVoucherState &state, VoucherLine &line,
                                   const std::optional<PendingVat> &vat = std::nullopt,
                                   VoucherLine *vatLine = nullptr);

// Rewrites the header of a claimed voucher with the state and the totals
// of its stored lines; nothing for an unclaimed voucher whose totals are
// both 0. With deleteWhenEmpty a header whose voucher has no line left is
// deleted instead.
VoucherWriteResult SaveVoucherHeader(OpenVoucherState &state, bool deleteWhenEmpty = false);

// Deletes the line of reference and brings the header's totals in line,
// in one transaction. False (nothing changed) when the line is not there
// or cannot be deleted.
VoucherWriteResult DeleteVoucherLine(OpenVoucherState &state, const QString &reference);

// Deletes every line of the voucher whose account is in the chart, and
// the header when no line is left, in one transaction; missingAccounts
// tells that lines of accounts missing from the chart stayed, the header
// then holding their sums. When a line that stays has an amount that is
// no amount (a REAL, infinite or beyond the range), its side has no sum
// for the header: nothing is deleted (AmountUnreadable). Only what the
// window shows: a voucher another window saved under a number this one
// only proposed is ChangedElsewhere, and nothing is deleted.
VoucherWriteResult DeleteWholeVoucher(OpenVoucherState &state, bool *missingAccounts);

// The number a new voucher is written under, asked inside the writer's
// transaction: number itself while no header or line uses it, else the
// first after the highest. False when that cannot be read.
bool TakeNewVoucherNumber(int32_t number, int32_t *taken);

// --- Accounts --------------------------------------------------------------------

// How the account cell treats a typed text.
enum class AccountCellBranch {
    Accept,          // in the chart, no sub-accounts: take the formatted code
    PickByCode,      // in the chart with sub-accounts: the picker by code
    PickByName,      // not in the chart, short or not three digits: by name
    NewAccount,      // not in the chart, three digits first: the new-account dialog
};
AccountCellBranch ClassifyAccountCell(const QString &typed, QString *formatted);

// The summed debit and credit of the account and its sub-accounts over
// every written line, and their balance (the debit lines less the credit
// lines, read once: with REALs another program left in the lines it may
// differ from debit less credit by a ten-thousandth); false when the
// account is not in the chart or the sums cannot be read, or when a side
// holds a line whose amount is a REAL that is no amount (that side has no
// sum).
bool AccountLineSums(const QString &code, Currency *debit, Currency *credit,
                     Currency *balance = nullptr);

// The messages of the writers, as the window shows them.
QString VoucherWriteMessage(VoucherWrite outcome, int32_t number = 0, int32_t previous = 0,
                            const QString &vatAccount = QString());
// The message of ChangedElsewhere or DeletedElsewhere for a save, or for a
// deletion (deleting true); empty for any other outcome.
QString VoucherConflictMessage(VoucherWrite outcome, bool deleting = false);
