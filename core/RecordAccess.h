// The record-access wrappers: the one way the program reaches its
// databases. Every operation catches the engine's errors and answers with
// a success flag (or -1, or the empty value) instead of raising; only
// OpenSqlRecordset shows a message of its own. Callers keep the handles in
// their own variables and pass them by reference; an operation that opens
// or creates something stores the new handle into the variable, and one
// that fails leaves the variable as it was.
//
// Values reach SQL only as bound parameters (`?1`, `?2` ... or `?`).
#pragma once

#include "platform/Database.h"
#include "platform/FieldValue.h"

#include <QString>

#include <cstdint>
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
// gives a query cursor.
bool TryOpenRecordset(DatabaseHandle &database, RecordsetHandle &cursor, const QString &source,
                      const SqlParams &params = {});
bool TryCloseRecordset(RecordsetHandle &cursor);
// -1 on error (a closed cursor).
int32_t RecordCountOf(RecordsetHandle &cursor);

bool TryMoveFirst(RecordsetHandle &cursor);
bool TryMoveLast(RecordsetHandle &cursor);
// False when the cursor stood after the last record before the move or
// stands there after it.
bool TryMoveNext(RecordsetHandle &cursor);
bool TryMovePrevious(RecordsetHandle &cursor);

bool TrySetIndex(RecordsetHandle &cursor, const QString &indexName);
// Each sets the index, then seeks; true when a record was found.
bool SeekEqual(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key);
bool SeekAtLeast(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key);
bool SeekAtMost(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key);
bool SeekBelow(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key);

bool TryEdit(RecordsetHandle &cursor);
bool TryAddNew(RecordsetHandle &cursor);
bool TryUpdate(RecordsetHandle &cursor);
bool TryDelete(RecordsetHandle &cursor);

// A null field reads as empty text (Text, Memo, Date), the null marker
// (Binary) or 0 (every other type); any error gives the empty value.
FieldValue ReadField(RecordsetHandle &cursor, const QString &fieldName);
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
