// The record operations every working window uses on the open company:
// the account-code formatter, look-ups by key on the shared cursors, the
// login's password check, the first and last numbers, codes and dates
// that windows propose as defaults, and the maker of line references.
//
// None of them raises: a failure of the database gives the look-up's "not
// found" or fallback value. The seeks show nothing; LastMoveFailed on
// their cursor tells a file that could not be read from a key that is not
// there. The first and last numbers, codes and dates and the line
// reference, whose fallback a window would write on, tell the user when
// the file could not be read (ShowReadFailure). The seeks and the first
// and last operations leave their shared cursor on the record reached
// with their index set; the date look-ups leave the cursors alone.
//
// Line references: eight characters, each the character of code page 1254
// with a code from 64 to 191 (month, day, hour, minute and second each
// plus 64, then three random codes), stored as the Unicode text those
// bytes decode to. No two voucher lines share one.
//
// Passwords: kullan.pasw holds a salted hash of the password in Turkish
// capitals, or nothing for a user without a password.
#pragma once

#include "core/RecordAccess.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// The reference NewLineReference made last.
extern QString gLastLineReference;
// How many references NewLineReference made again because a line held
// the one it made (the benchmarks of bulk writers report it).
extern uint64_t gLineReferenceRetries;

// The digits of code cut into the levels of gLevelStructure and joined by
// gLevelSeparator; every other character is left out and digits beyond
// the levels are dropped. When the structure's number is not above 0 the
// code comes back exactly as given.
QString FormatAccountCode(const QString &code);

// Each seeks its key on the shared cursor by the index named after the
// key field; true when found, the cursor then standing on the record.
bool SeekAccount(const QString &code);          // gHesplanRs, "kod"
bool SeekVoucher(int32_t number);                // gFisgenRs, "fisno"
bool SeekVoucherLine(const QString &reference);  // gFistraRs, "refer"
bool SeekUser(const QString &name);              // gKullanRs, "kod"

// Who holds a voucher number. Lines whose header is missing (the journal
// check lists them as "Açılmamış Fiş") hold their number as firmly as a
// header: a voucher written or moved onto it would take those lines in,
// and its header totals would no longer be its lines' sums. Every writer
// that puts a voucher on a number asks here, and takes a number only
// when Nobody holds it.
enum class VoucherNumberHolder {
    Nobody,
    Voucher,    // a header (with or without lines)
    LinesOnly,  // lines without a header
    Unreadable, // the company file could not be read
};
VoucherNumberHolder HolderOfVoucherNumber(DatabaseHandle &database, int32_t number);
// The same for many numbers in one read, for bulk writers: an entry for
// each number a header or lines hold (Nobody is left out); nullopt when
// the file could not be read.
std::optional<QHash<int32_t, VoucherNumberHolder>>
HoldersOfVoucherNumbers(DatabaseHandle &database, const QList<int32_t> &numbers);
// A JSON array of the numbers, bound as one parameter and read in SQL
// with json_each: "fisno IN (SELECT value FROM json_each(?1))".
QString JsonNumberList(const QList<int32_t> &values);

// The first number from `from` on that Nobody holds in the open company.
// *failed tells a file that could not be read; the largest number comes
// back when every number up to it is held.
int32_t NextFreeVoucherNumber(int32_t from, bool *failed = nullptr);

// The number after the highest header and the highest line of database
// (1 in an empty company); nullopt when that cannot be read or would pass
// the largest number.
std::optional<int32_t> NumberAfterAllVouchers(DatabaseHandle &database);

// The numbers from `from` on that only lines without a header hold, in
// ascending order; nullopt when they cannot be read.
std::optional<QList<int32_t>> HeaderlessVoucherNumbers(DatabaseHandle &database, int32_t from);

// True when the user exists and password, in Turkish capitals, is the one
// whose hash is stored. A user stored without a password matches only
// the empty password.
bool CheckPassword(const QString &user, const QString &password);

// What kullan.pasw stores for password: the salted hash of the password
// in Turkish capitals, or the empty text for the empty password. Throws
// std::runtime_error when no hash can be made (no memory), so a failure
// never stores an empty password.
QString HashPassword(const QString &password);

// The same hash of the text exactly as typed (voucher passwords, compared
// with their small and capital letters), and its check; a stored value
// that is no hash never matches.
QString HashExactPassword(const QString &password);
bool ExactPasswordMatches(const QString &storedHash, const QString &password);

// Highest and lowest voucher number, highest journal number; 0 when there
// is none or on failure (then LastMoveFailed(gFisgenRs) is true).
int32_t LastVoucherNumber();
int32_t FirstVoucherNumber();
int32_t LastJournalNumber();

// Latest and earliest voucher date; today when there is none or on
// failure. The voucher cursor keeps its index and position.
QDate LatestVoucherDate();
QDate EarliestVoucherDate();

// Lowest and highest account code in code order; empty when none.
QString FirstAccountCode();
QString LastAccountCode();

// A new line reference that no voucher line has, kept in
// gLastLineReference. Checked on gFistraCheckRs; gFistraRs is untouched.
QString NewLineReference();
// New line references for the many lines a bulk writer adds inside its
// unit of work, a block at a time: none held by a line and none twice,
// the last kept in gLastLineReference. While the writer's transaction
// lasts no other computer writes, so the references that lines hold under
// the present second (the time part) are read once, as one range of the
// reference index, and kept with those made since: a block reads nothing
// until the second changes.
class LineReferenceBlocks {
public:
    // count references; empty when the lines could not be read.
    QStringList take(int count);

private:
    QByteArray m_time;    // the time part m_held is for
    QSet<QString> m_held; // held by lines under m_time, or made already
};

// A larger page cache for the connection while it lives, for a unit of
// work that writes many rows: with the small everyday cache SQLite spills
// changed pages to the file again and again before the commit. The
// cache size before is restored at the end of the scope.
class BulkWriteCache {
public:
    explicit BulkWriteCache(DatabaseHandle &database, int kibibytes = 262144);
    ~BulkWriteCache();
    BulkWriteCache(const BulkWriteCache &) = delete;
    BulkWriteCache &operator=(const BulkWriteCache &) = delete;

private:
    DatabaseHandle &m_database;
    std::optional<int64_t> m_before;
};

// The time and the random source line references are made from. A test
// pins the clock and seeds the generator; nullptr restores the clock.
void setLineReferenceClock(std::function<QDateTime()> clock);
void setLineReferenceSeed(uint64_t seed);

// Back to the start values (tests).
void resetProgramState_records();
