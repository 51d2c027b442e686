// The database engine layer: company databases in SQLite files, offering
// the model the record-access wrappers are built on: tables defined field
// by field with single-field indexes, table cursors with a current index,
// seeks and moves, an edit buffer, query cursors over SQL, transactions
// and an online backup.
//
// Storage (fixed here, read back from the file):
//   Boolean   INTEGER -1/0          declared "BOOLEAN INTEGER"
//   Byte      INTEGER 0..255        "BYTE INTEGER"
//   Integer   INTEGER 16-bit        "SHORT INTEGER"
//   Long      INTEGER 32-bit        "LONG INTEGER" ("COUNTER INTEGER" when
//                                   numbered by the layer on add)
//   Currency  INTEGER ten-thousandths  "CURRENCY INTEGER" (a REAL left
//                                   there by SQL reads as ten-thousandths,
//                                   rounded half to even)
//   Single    REAL rounded to float "SINGLE REAL"
//   Double    REAL                  "DOUBLE REAL"
//   Date      TEXT "YYYY-MM-DD" (+ " HH:MM:SS" when a time is held)
//                                   "DATETIME TEXT"
//   Text(n)   TEXT, n checked on write  "TEXT(n)", COLLATE TR or BINARY
//   Memo      TEXT                  "MEMO TEXT"
//   Binary    BLOB                  "LONGBINARY BLOB"
// Required fields are NOT NULL. An index is a SQLite index named
// "<table>|<index>|<flags>" (flags: U unique, P primary, I ignore nulls,
// R required); a primary or unique index is UNIQUE.
//
// Cursors navigate by key: a table cursor's position is (key of the
// current index exactly as stored, rowid); moves read ahead a batch of
// rows by key and reset their statements at once, so no statement stays
// open between calls (an open read would stop other computers from
// writing). The batch is served until this connection writes or another
// connection's commit is seen; on a network folder the engine is asked at
// every move. A query cursor holds a snapshot of its result.
//
// A statement that meets another computer's lock (a commit behind a long
// read under the read lock, a read behind a commit) waits for it up to the
// busy timeout, 60 s, in short sleeps; a wait of more than a moment in
// the window's thread shows the wait cursor until the program is back in
// its event loop. Past the timeout it fails busy (fileBusy()).
//
// Invariants of a cursor:
// - Just opened, it stands on its first record; an empty one is before
//   the first and after the last record at once (bof() and eof()).
// - A move, seek or read that cannot read the file (busy past the
//   timeout, an I/O error) answers false, leaves the cursor where it was
//   and sets readFailed(); it is never the end of the records. A field
//   read that must read the record again and cannot answers the values
//   read before, sets readFailed(), and the next move or seek answers
//   false keeping it, so a walk never takes a failed read as a value.
// - An update or delete of the current record writes only when the stored
//   row is still the one the cursor read (same rowid, same stored values);
//   otherwise it answers false with an error, and nothing is written.
// - Once SQLite has rolled a transaction back by itself (disk full, I/O
//   error), every write is refused and commit() answers false until the
//   caller has rolled the unit of work back.
//
// SQL functions of every connection, beside SQLite's own:
//   zamountsum(x)  the aggregate SUM(x), the same value added the same way
//                  (whole numbers exactly, and in doubles in the order given
//                  once one is not an INTEGER; the same error when an
//                  INTEGER sum leaves 64 bits), but 0 over no values and
//                  NULL when an x is a REAL that has no Currency value
//                  (infinite, or beyond the range): such a value never
//                  cancels into a sum that looks like an amount.
//   zrowhash(...)  the fingerprint of a row's stored values, by which an
//                  update or delete finds its row as it was read.
//   The search fold of platform/TurkishText.h.
//
// Not here: the program's tables, names and messages (core/).
#pragma once

#include "platform/FieldValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace db {

// The engine's field type codes.
enum class FieldType : int {
    Boolean = 1, Byte = 2, Integer = 3, Long = 4, Currency = 5, Single = 6,
    Double = 7, Date = 8, Text = 10, Binary = 11, Memo = 12,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                 // characters, Text only
    bool required = false;
    bool allowZeroLength = true;  // Text only
    bool autoIncrement = false;   // Long only
    bool exactCompare = false;    // Text/Memo: BINARY instead of TR
};

struct IndexDef {
    QString name;
    QString field;
    bool unique = false;
    bool primary = false;
    bool ignoreNulls = false;
    bool required = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    const FieldDef *field(const QString &name) const;
    const IndexDef *index(const QString &name) const;
};

// Types given to the columns of a query's result by name, for columns the
// file cannot tell (a SUM of a Currency field is a Currency).
using ColumnTypes = QHash<QString, FieldType>;
using SqlParams = QList<FieldValue>;
// One row of a streamed query, by column, typed as a query cursor types
// its columns (a null stays null).
using RowValues = std::vector<FieldValue>;

struct Connection;
class Recordset;

// A point in the file's history of commits as one connection sees it:
// the file's data version (PRAGMA data_version), which moves with every
// other connection's commit but never with this connection's own, and
// the count of this connection's own commits (counted by a commit hook as
// each write transaction commits, an autocommitted statement included).
// A commit that the engine then fails to finish still counts: it only
// costs a reading that was whole a needless repeat. Both counts start
// again with every connection, so a stamp also names the connection it
// was taken on (a number no other connection of the process gets, never
// 0): a stamp of an earlier connection to the file, before the file was
// closed and opened again, never equals one of the present connection,
// whatever was committed in between.
struct ChangeStamp {
    uint64_t connection = 0;
    int64_t others = 0;
    uint64_t own = 0;
    friend bool operator==(const ChangeStamp &, const ChangeStamp &) = default;
};

class Database {
public:
    // Opens an existing file. nullptr when it does not exist or is not a
    // database of ours; *error says why.
    static std::shared_ptr<Database> open(const QString &path, QString *error = nullptr);
    // Creates a new, empty file. nullptr when the file exists or cannot be
    // made.
    static std::shared_ptr<Database> create(const QString &path, QString *error = nullptr);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Closes the file; every cursor on it is closed with it.
    bool close();
    bool isOpen() const;
    QString path() const;
    QString lastError() const;

    // Tables of the program, in the order they were created.
    QStringList tableNames() const;
    std::optional<TableDef> tableDef(const QString &name) const;
    // Adds a table with its fields and indexes; false when one of that
    // name exists or the definition cannot be stored.
    bool appendTable(const TableDef &def);
    // Adds a field to a stored table (at its end).
    bool appendField(const QString &table, const FieldDef &field);
    bool appendIndex(const QString &table, const IndexDef &index);

    // Checks that sql is a statement the engine accepts.
    bool prepareCheck(const QString &sql);
    // Runs an action statement with bound parameters.
    bool execute(const QString &sql, const SqlParams &params = {}, int *rowsAffected = nullptr);

    // A table cursor with no index set; nullptr when no such table.
    std::unique_ptr<Recordset> openTable(const QString &name);
    // A query cursor holding the result's snapshot; nullptr on error.
    std::unique_ptr<Recordset> openQuery(const QString &sql, const SqlParams &params = {},
                                         const ColumnTypes &types = {});

    // Runs a read statement and hands its rows to row one at a time as the
    // engine produces them, keeping none: for long results walked once in
    // order. The statement holds the file while it runs (other computers'
    // commits wait for it), so row must be quick and must not use this
    // database; it answers false to stop early. False when the statement
    // is refused or the file cannot be read (readFailed() tells which).
    bool streamQuery(const QString &sql, const SqlParams &params, const ColumnTypes &types,
                     const std::function<bool(const RowValues &)> &row);

    // What has been committed to the file, as this connection sees it:
    // two stamps differ whenever anything committed between them, by
    // this connection or by another. False when the file cannot be read.
    bool changeStamp(ChangeStamp *stamp);

    // Holds the file's read lock until endLockedRead(): a deferred
    // transaction and a first read that takes SQLite's shared lock (its
    // stamp into *stamp). While it is held no other connection can commit
    // (with the rollback journal a writer's commit waits for it, up to the
    // writer's busy timeout), so every statement reads the same committed
    // state, streamed reads and cursor batches alike; this connection
    // writes nothing meanwhile (every write and begin is refused), so the
    // lock is never more than a read's. False, holding nothing, when the
    // lock cannot be had (busy past the timeout, an I/O error:
    // readFailed()), or inside a transaction or another locked read.
    bool beginLockedRead(ChangeStamp *stamp = nullptr);
    void endLockedRead();
    bool holdsReadLock() const;

    // True when a statement failed on a lock another connection held past
    // the busy timeout ("database is locked"): another computer keeps the
    // file, say for a long read under its read lock. Cleared when a write
    // or a unit of work begins outside one: after a failed write or unit
    // it tells whether it failed so, whatever was read after it.
    bool fileBusy() const;

    // True when the last openTable() or openQuery() failed because the
    // file could not be read (busy past the timeout, an I/O error), not
    // for a missing table or a statement the engine refuses.
    bool readFailed() const;

    // Transactions nest (inner levels are savepoints). The outermost one
    // takes the write lock at once, waiting up to the busy timeout; its
    // commit waits as long for readers that still hold the file. After
    // the engine rolled the transaction back by itself, commit() answers
    // false and rollback() unwinds one level without touching the file.
    bool beginTransaction();
    bool commit();
    bool rollback();
    int transactionDepth() const;

    // Copies the database to path with SQLite's online backup, into a
    // temporary file renamed over path at the end: a failure leaves an
    // existing copy at path as it was.
    bool backupTo(const QString &path);

    // True when the file lies on a folder whose memory mapping other
    // computers' writes may not reach (NFS, SMB/CIFS, FUSE and the like).
    bool isNetworkFolder() const;

    sqlite3 *handle() const;

private:
    explicit Database(std::shared_ptr<Connection> c);
    // The one way a query runs, for openQuery and streamQuery: prepared
    // (from the statement cache), its parameters bound, its columns named
    // and typed (names, modes: a FieldType, or -1 for what SQLite holds),
    // each row read into values and handed to row (false stops; row may
    // take the values), the statement reset. A statement that is not a
    // read runs only when readsOnly is false and this connection may
    // write. False when it could not run or failed mid-result;
    // readFailed() then tells a file that could not be read.
    bool runQuery(const QString &sql, const SqlParams &params, const ColumnTypes &types,
                  bool readsOnly, QStringList *names, QList<int> *modes,
                  const std::function<bool(RowValues &)> &row);
    std::shared_ptr<Connection> m_conn;
};

// A cursor on a table or on a query's result.
class Recordset {
public:
    enum class SeekOp { Equal, AtLeast, AtMost, Below };
    enum class EditMode { None, Edit, AddNew };

    virtual ~Recordset();

    bool isOpen() const;
    void close();
    bool isTable() const;

    bool bof() const;
    bool eof() const;
    bool hasCurrent() const;
    // Table cursors: the rowid of the current record, 0 when there is none.
    int64_t currentRowid() const;
    // True when the last move, seek or read of the current record could
    // not read the file; readError() is the engine's text. Cleared by the
    // next move or seek (after a failed field read, by the one after it).
    bool readFailed() const;
    QString readError() const;
    // The failure of a field read has been told to the user: the next
    // move or seek goes on as usual.
    void readFailureReported();
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    // Table: the records in the table. Query: the rows visited so far,
    // all of them once the cursor has been on its last row.
    int64_t recordCount();
    bool setAbsolutePosition(int64_t pos);

    // Table cursors.
    bool setIndex(const QString &name);
    QString currentIndex() const;
    bool seek(SeekOp op, const FieldValue &key);
    bool noMatch() const;

    QStringList fieldNames() const;
    // The field of the current record; false in *ok when there is none or
    // no such field. A field without value reads as null. When the record
    // must be read again (this connection's data changed since) and cannot
    // be, the value read before, with readFailed() set.
    FieldValue field(const QString &name, bool *ok = nullptr);
    FieldType fieldType(const QString &name, bool *ok = nullptr) const;

    bool edit();
    bool addNew();
    // Sets a field of the edit buffer; false, changing nothing, when there
    // is no edit, no such field, or the value does not fit the field.
    bool setField(const QString &name, const FieldValue &value);
    bool update();
    void cancelUpdate();
    bool deleteCurrent();
    EditMode editMode() const;

    struct Impl;

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// Test only: makes the nth write from now (1: the next one) fail as a
// full disk would, so tests can prove that a unit of work cut there
// leaves nothing behind. 0 turns it off. Writes are record saves and
// deletions through cursors and action statements through execute().
namespace testing {
void failNthWrite(int n);
// The busy timeout of connections opened from now on, so tests of a busy
// file need not wait the program's 60 s; 0 restores the timeout of the
// program.
void setBusyTimeout(int milliseconds);
// How connections opened from now on take their folder: as found by the
// file system's type, or as a local or a network folder whatever it is.
enum class FolderKind { Detect, Local, Network };
void setFolderKind(FolderKind kind);
// Called each time a query (openQuery, streamQuery) has finished with its
// statement and released the file, so a test can commit from another
// connection between two statements of a read; with tableReads also after
// each read of a table cursor (a move's batch, a seek, a record read
// again). An empty hook turns it off.
void setStatementDone(std::function<void()> hook, bool tableReads = false);
// True while a connection of this process holds its read lock
// (beginLockedRead): another connection's commit would wait for it.
bool readLockHeld();
} // namespace testing

} // namespace db
