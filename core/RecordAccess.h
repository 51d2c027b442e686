// The record-access wrappers: the one way the program reaches its
// databases. Every operation catches the engine's errors and answers with
// a success flag (or -1, or the empty value) instead of raising; only
// OpenSqlRecordset shows a message of its own. Callers keep the handles in
// their own variables and pass them by reference; an operation that opens
// or creates something stores the new handle into the variable, and one
// that fails leaves the variable as it was.
//
// Values reach SQL only as bound parameters (`?1`, `?2` ... or `?`).
//
// A cursor just opened stands on its first record; on an empty one IsBof
// and IsEof both answer true, so a loop "until IsEof" runs no time. A move
// or seek that cannot read the file (another computer holds it past the
// busy timeout, an I/O error) answers false like the end of the records
// but is not the end: IsEof stays false, the cursor stays where it was,
// and LastMoveFailed tells it; a walk that meets it must say so
// (ReportReadFailure) instead of taking the records read so far as all.
// A walk therefore ends when its move answers false, never on IsEof
// alone: after a failed move the cursor still stands on the record just
// done.
#pragma once

#include "platform/Database.h"
#include "platform/FieldValue.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

using db::ColumnTypes;
using db::SqlParams;

using DatabaseHandle = std::shared_ptr<db::Database>;
using RecordsetHandle = std::unique_ptr<db::Recordset>;

// An unnamed, unsaved query definition: SQL text with its parameters.
struct QueryDefHandle {
    std::weak_ptr<db::Database> database;
    QString sql;
    SqlParams params;
    ColumnTypes types;
    bool isOpen = false;
};

// A table being defined, and the last field and index definitions made.
struct TableDefHandle {
    std::weak_ptr<db::Database> database;
    db::TableDef def;
    bool isOpen = false;
};
struct FieldDefHandle {
    db::FieldDef def;
};
struct IndexDefHandle {
    db::IndexDef def;
};

bool TryOpenDatabase(DatabaseHandle &database, const QString &path);
// Creates a new file (false when it exists) and leaves it open. The
// Turkish collation is always that of the layer; the locale text is kept
// for the callers' sake and not read.
bool TryCreateDatabase(DatabaseHandle &database, const QString &path,
                       const QString &locale = QStringLiteral(";LANGID=0x041F;CP=1254;COUNTRY=0"));
bool TryCloseDatabase(DatabaseHandle &database);

// A table name gives a table cursor with no index set; an SQL statement
// gives a query cursor. Either stands on its first record.
bool TryOpenRecordset(DatabaseHandle &database, RecordsetHandle &cursor, const QString &source,
                      const SqlParams &params = {});
bool TryCloseRecordset(RecordsetHandle &cursor);
// -1 on error (a closed cursor).
int32_t RecordCountOf(RecordsetHandle &cursor);

bool TryMoveFirst(RecordsetHandle &cursor);
bool TryMoveLast(RecordsetHandle &cursor);
// False when the cursor stood after the last record before the move or
// stands there after it, and when the move could not read the file.
bool TryMoveNext(RecordsetHandle &cursor);
bool TryMovePrevious(RecordsetHandle &cursor);

// True when the cursor's last move, seek or read of a field failed
// because the file could not be read, not because the records ended or
// the key was not found; LastMoveError is the engine's text of it.
bool LastMoveFailed(RecordsetHandle &cursor);
QString LastMoveError(RecordsetHandle &cursor);
// True when the last TryOpenRecordset, TryOpenQueryRecordset or
// OpenSqlRecordset on the database failed because the file could not be
// read, not because the table is missing or the statement is refused.
bool LastOpenFailed(DatabaseHandle &database);
// Tells the user that the records could not be read and the work was not
// completed ("Kayıtlar Okunamadı. ...").
void ShowReadFailure();
// When the cursor's last move failed, shows that message and answers
// true; otherwise shows nothing and answers false. For the end of walks.
bool ReportReadFailure(RecordsetHandle &cursor);

bool TrySetIndex(RecordsetHandle &cursor, const QString &indexName);
// Each sets the index, then seeks; true when a record was found.
bool SeekEqual(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key);
bool SeekAtLeast(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key);
bool SeekAtMost(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key);
bool SeekBelow(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key);

bool TryEdit(RecordsetHandle &cursor);
bool TryAddNew(RecordsetHandle &cursor);
// Both save onto, or delete, the record only while it is stored as the
// cursor read it: when another computer has changed or deleted it since,
// they answer false and nothing is written (move to read it again).
bool TryUpdate(RecordsetHandle &cursor);
bool TryDelete(RecordsetHandle &cursor);

// A null field reads as empty text (Text, Memo, Date), the null marker
// (Binary) or 0 (every other type); no record or no such field gives the
// empty value. A record that must be read again (this connection wrote,
// or saw another computer's commit, since) and cannot be answers the
// values read before: LastMoveFailed is true, and the cursor's next move
// or seek answers false keeping it, so the walk reports it
// (ReportReadFailure) as it does a failed move.
FieldValue ReadField(RecordsetHandle &cursor, const QString &fieldName);
// A rowid as a bound value: a Long while it fits, else a Double (exact
// below 2^53).
inline FieldValue RowidValue(int64_t rowid)
{
    return rowid >= INT32_MIN && rowid <= INT32_MAX ? FieldValue(int32_t(rowid))
                                                    : FieldValue(double(rowid));
}
// The record a table cursor stands on, as a rowid to bind (RowidValue);
// 0 when it stands on none.
int64_t CurrentRowid(RecordsetHandle &cursor);
// Errors are ignored: the field keeps its previous value.
void WriteField(RecordsetHandle &cursor, const QString &fieldName, const FieldValue &value);

// A closed cursor stands neither on a record nor between records: both
// answer true, so a loop over it ends at once.
bool IsEof(RecordsetHandle &cursor);
bool IsBof(RecordsetHandle &cursor);
void SetAbsolutePosition(RecordsetHandle &cursor, int32_t position);

// The query definition comes first and the database second.
bool TryCreateQueryDef(QueryDefHandle &queryDef, DatabaseHandle &database, const QString &sql,
                       const SqlParams &params = {}, const ColumnTypes &types = {});
bool TryOpenQueryRecordset(QueryDefHandle &queryDef, RecordsetHandle &cursor);
bool TryCloseQueryDef(QueryDefHandle &queryDef);

// Runs a query and stands on its first row: true when it has rows, false
// when it has none (no message); on error shows "Sql Rapor Yaratılamıyor"
// and answers false.
bool OpenSqlRecordset(DatabaseHandle &database, QueryDefHandle &queryDef, RecordsetHandle &cursor,
                      const QString &sql, const SqlParams &params = {},
                      const ColumnTypes &types = {});
// Runs an update, insert or delete statement.
bool TryExecuteSql(DatabaseHandle &database, const QString &sql, const SqlParams &params = {});

// Runs a read statement and hands its rows to row as they come, keeping
// none: for long results read once in order. The statement holds the
// file until its last row (other computers' commits wait), so row must be
// quick and must not use the database; false from row stops the read.
// False when the statement cannot run; LastOpenFailed tells whether the
// file could not be read.
bool TryStreamQuery(DatabaseHandle &database, const QString &sql, const SqlParams &params,
                    const ColumnTypes &types, const std::function<bool(const db::RowValues &)> &row);

// One committed state for a read of several statements. One statement
// always reads one state; between two statements another computer may
// commit, and a read that takes part of its records before the commit and
// part after shows a state that never existed. ReadOneState runs read and
// compares the file's change stamp (Database::changeStamp: other
// computers' commits and this program's own) taken before its first
// statement with the one after its last: when anything committed in
// between, read runs again from the start (it must drop what it made
// before). No lock is held for these tries, so other computers' saves
// never wait for them. After kStateReadAttempts tries that all met a
// commit, read runs once more holding the file's read lock from its
// first statement to its last (Database::beginLockedRead, through a
// LockedRead, so the lock goes on every way out, an exception included):
// no commit can come between its statements, so it finishes. Other
// computers' saves wait for it within their busy timeout of 60 s: a
// journal of a million lines took from 4 s to 28.6 s under the lock as the
// machine was loaded, longer on a network folder, and a save that waits
// longer still fails with the in-use message (WriteFailureText). A save
// waiting at its commit holds the rollback journal's pending lock, which
// keeps other computers' new reads waiting behind it too. Only a read that cannot get the
// lock (busy past the timeout, an I/O error) fails, as ReadFailed. Inside
// a unit of work (a transaction of this connection) or a read that holds
// the lock already, nothing can commit meanwhile and read runs once.
enum class StateRead {
    Done,       // read ran through and saw one committed state
    Stopped,    // read answered false; it keeps its own reason
    ReadFailed, // the change stamp or the read lock could not be had (ShowReadFailure)
    Changing,   // the state moved even under the read lock (ShowStateChanging)
};
constexpr int kStateReadAttempts = 3;
StateRead ReadOneState(DatabaseHandle &database, const std::function<bool()> &read);
// Tells the user that the records kept changing on another computer while
// they were read and the work was not completed; the text of its message
// for a window that reports through its own.
void ShowStateChanging();
QString StateChangingText();
// Shows the message of a ReadFailed or Changing result; true when it did.
bool ReportStateRead(StateRead result);

bool TryCreateTableDef(DatabaseHandle &database, TableDefHandle &tableDef, const QString &name);
// Field type codes 1..12 as the engine numbers them (9 and 11 are Long
// Binary); code 4 with attributes exactly 16 is numbered on add.
bool TryAddField(TableDefHandle &tableDef, FieldDefHandle &fieldDef, const QString &name,
                 uint8_t typeCode, bool required, bool allowZeroLength, int32_t attributes,
                 int16_t size);
bool TryAddIndex(TableDefHandle &tableDef, IndexDefHandle &indexDef, const QString &name,
                 const QString &fields, bool unique, bool primary, bool ignoreNulls,
                 bool required);
// False when a table of that name exists.
bool TryAppendTableDef(DatabaseHandle &database, TableDefHandle &tableDef);

// True when the last failure on the database was another computer
// holding the file past the busy wait (after a failed unit of work: that
// unit failed so).
bool FileInUseElsewhere(DatabaseHandle &database);
// "Veri Dosyası Başka Bir Bilgisayarda Kullanılıyor."
QString FileInUseText();
// The message of a write that failed: text, followed, when the file was
// held by another computer past the busy wait, by a line saying so; what
// was typed stays where it was, so the user saves again a little later.
QString WriteFailureText(DatabaseHandle &database, const QString &text);
// The same for a failure whose database is closed before the message is
// shown: fileInUse is FileInUseElsewhere taken at the failure.
QString WriteFailureText(bool fileInUse, const QString &text);

// When the engine rolls a transaction back by itself (disk full, an I/O
// error), every later write of that unit of work fails and its commit
// answers false; TryRollback then unwinds it.
bool TryBeginTrans(DatabaseHandle &database);
bool TryCommitTrans(DatabaseHandle &database);
bool TryRollback(DatabaseHandle &database);

// One unit of work: begins a transaction, commit() ends it, and leaving
// the scope without commit() rolls it back. Windows never begin or commit
// themselves.
class Transaction {
public:
    explicit Transaction(DatabaseHandle &database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    bool isActive() const { return m_active; }
    // True when the work is stored.
    bool commit();
    void rollback();

private:
    DatabaseHandle m_db;
    bool m_active = false;
};

// The file's read lock for one read of several statements
// (Database::beginLockedRead), let go when the scope is left, however it
// is left. isHeld() is false when the lock could not be had.
class LockedRead {
public:
    explicit LockedRead(DatabaseHandle &database, db::ChangeStamp *stamp = nullptr);
    ~LockedRead();
    LockedRead(const LockedRead &) = delete;
    LockedRead &operator=(const LockedRead &) = delete;
    bool isHeld() const { return m_held; }

private:
    DatabaseHandle m_db;
    bool m_held = false;
};
