// The record-access wrappers on the engine layer. They trap every failure
// and answer with a flag; the handles are the caller's variables.
#include "core/RecordAccess.h"

#include "platform/MessageSeam.h"

#include <QSet>

namespace {

// Text fields holding codes compare exactly; names and descriptions in
// Turkish order without regard to case.
bool isCodeField(const QString &name)
{
    // Built once, on the first call; the loop adds the twelve names "kdv01" to "kdv12", since arg
    // pads the month to two digits with "0". The lookup lowercases the name, so "KOD" and "Kod"
    // count as code fields too.
    static const QSet<QString> codes = [] {
        QSet<QString> s{QStringLiteral("kod"), QStringLiteral("alt"), QStringLiteral("ykod"),
                        QStringLiteral("vdkod"), QStringLiteral("refer"), QStringLiteral("yilay"),
                        QStringLiteral("tcno"), QStringLiteral("vdno"), QStringLiteral("ulke")};
        for (int m = 1; m <= 12; ++m)
            s.insert(QStringLiteral("kdv%1").arg(m, 2, 10, QLatin1Char('0')));
        return s;
    }();
    return codes.contains(name.toLower());
}

// An SQL statement rather than a table name.
bool isSql(const QString &source)
{
    // Only inner blanks count, because the text is trimmed first: " cari " is a table name, while
    // "SELECT * FROM cari" is SQL. A table name that contains a space would be taken for SQL.
    const QString t = source.trimmed();
    return t.contains(u' ') || t.contains(u'\n') || t.contains(u'\t');
}

bool seekWith(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key,
              db::Recordset::SeekOp op)
{
    // Only an open table cursor can seek. The index is set again before every seek, so the seek
    // always runs on indexName whatever index was set before. When setIndex fails, no seek is
    // made.
    if (!cursor || !cursor->isOpen() || !cursor->isTable())
        return false;
    if (!cursor->setIndex(indexName))
        return false;
    return cursor->seek(op, key);
}

} // namespace

bool TryOpenDatabase(DatabaseHandle &database, const QString &path)
{
    // The caller's variable is replaced only after the open succeeds, so a failed open leaves the
    // earlier handle in place.
    auto d = db::Database::open(path);
    if (!d)
        return false;
    database = std::move(d);
    return true;
}

bool TryCreateDatabase(DatabaseHandle &database, const QString &path, const QString &locale)
{
    Q_UNUSED(locale);
    auto d = db::Database::create(path);
    if (!d)
        return false;
    database = std::move(d);
    return true;
}

bool TryCloseDatabase(DatabaseHandle &database)
{
    // An empty handle answers false. The handle stays in the variable after closing.
    return database && database->close();
}

bool TryOpenRecordset(DatabaseHandle &database, RecordsetHandle &cursor, const QString &source,
                      const SqlParams &params)
{
    if (!database || !database->isOpen())
        return false;
    // The name is trimmed before a table is opened and params are not passed for it; SQL goes to
    // openQuery as written, with its params bound.
    RecordsetHandle r = isSql(source) ? database->openQuery(source, params)
                                      : database->openTable(source.trimmed());
    if (!r)
        return false;
    cursor = std::move(r);
    return true;
}

bool TryCloseRecordset(RecordsetHandle &cursor)
{
    if (!cursor || !cursor->isOpen())
        return false;
    cursor->close();
    return true;
}

int32_t RecordCountOf(RecordsetHandle &cursor)
{
    if (!cursor || !cursor->isOpen())
        return -1;
    const int64_t n = cursor->recordCount();
    // The engine counts in 64 bits, so a count above 2147483647 is clamped to that value rather
    // than wrapping to a negative number, which callers would read as the -1 of an error.
    return n > INT32_MAX ? INT32_MAX : int32_t(n);
}

bool TryMoveFirst(RecordsetHandle &cursor)
{
    return cursor && cursor->moveFirst();
}

bool TryMoveLast(RecordsetHandle &cursor)
{
    return cursor && cursor->moveLast();
}

bool TryMoveNext(RecordsetHandle &cursor)
{
    // A cursor already past the last record answers false without asking the engine to move.
    if (!cursor || !cursor->isOpen() || cursor->eof())
        return false;
    return cursor->moveNext();
}

bool TryMovePrevious(RecordsetHandle &cursor)
{
    if (!cursor || !cursor->isOpen() || cursor->bof())
        return false;
    return cursor->movePrevious();
}

bool LastMoveFailed(RecordsetHandle &cursor)
{
    // A closed or empty cursor never reports a failed read.
    return cursor && cursor->isOpen() && cursor->readFailed();
}

QString LastMoveError(RecordsetHandle &cursor)
{
    return LastMoveFailed(cursor) ? cursor->readError() : QString();
}

bool LastOpenFailed(DatabaseHandle &database)
{
    return database && database->readFailed();
}

void ShowReadFailure()
{
    MsgBox(QStringLiteral("Kayıtlar Okunamadı.\nVeri dosyası başka bir bilgisayarda kullanılıyor "
                          "olabilir; işlem tamamlanamadı."),
           vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

bool ReportReadFailure(RecordsetHandle &cursor)
{
    if (!LastMoveFailed(cursor))
        return false;
    // The cursor is told the failure was reported before the message is shown.
    cursor->readFailureReported();
    ShowReadFailure();
    return true;
}

bool TrySetIndex(RecordsetHandle &cursor, const QString &indexName)
{
    return cursor && cursor->isOpen() && cursor->setIndex(indexName);
}

bool SeekEqual(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key)
{
    return seekWith(cursor, indexName, key, db::Recordset::SeekOp::Equal);
}

bool SeekAtLeast(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key)
{
    return seekWith(cursor, indexName, key, db::Recordset::SeekOp::AtLeast);
}

bool SeekAtMost(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key)
{
    return seekWith(cursor, indexName, key, db::Recordset::SeekOp::AtMost);
}

bool SeekBelow(RecordsetHandle &cursor, const QString &indexName, const FieldValue &key)
{
    return seekWith(cursor, indexName, key, db::Recordset::SeekOp::Below);
}

bool TryEdit(RecordsetHandle &cursor)
{
    return cursor && cursor->isOpen() && cursor->edit();
}

bool TryAddNew(RecordsetHandle &cursor)
{
    return cursor && cursor->isOpen() && cursor->addNew();
}

bool TryUpdate(RecordsetHandle &cursor)
{
    return cursor && cursor->isOpen() && cursor->update();
}

bool TryDelete(RecordsetHandle &cursor)
{
    return cursor && cursor->isOpen() && cursor->deleteCurrent();
}

FieldValue ReadField(RecordsetHandle &cursor, const QString &fieldName)
{
    if (!cursor || !cursor->isOpen())
        return FieldValue();
    bool ok = false;
    // A field that cannot be read (ok false) gives the empty value, which is kept apart from a
    // null field. A null field is mapped by its type below: for example a null Long reads as
    // int32_t 0.
    const FieldValue v = cursor->field(fieldName, &ok);
    if (!ok)
        return FieldValue();
    if (!v.isNull())
        return v;
    switch (cursor->fieldType(fieldName)) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
    case db::FieldType::Date:
        return FieldValue(QString());
    case db::FieldType::Binary:
        return FieldValue::null();
    default:
        return FieldValue(int32_t(0));
    }
}

void WriteField(RecordsetHandle &cursor, const QString &fieldName, const FieldValue &value)
{
    if (cursor && cursor->isOpen())
        cursor->setField(fieldName, value);
}

int64_t CurrentRowid(RecordsetHandle &cursor)
{
    return cursor && cursor->isOpen() ? cursor->currentRowid() : 0;
}

bool IsEof(RecordsetHandle &cursor)
{
    if (!cursor || !cursor->isOpen())
        return true;
    return cursor->eof();
}

bool IsBof(RecordsetHandle &cursor)
{
    if (!cursor || !cursor->isOpen())
        return true;
    return cursor->bof();
}

void SetAbsolutePosition(RecordsetHandle &cursor, int32_t position)
{
    if (cursor && cursor->isOpen())
        cursor->setAbsolutePosition(position);
}

bool TryCreateQueryDef(QueryDefHandle &queryDef, DatabaseHandle &database, const QString &sql,
                       const SqlParams &params, const ColumnTypes &types)
{
    // The SQL is checked by the database here, so it is refused at creation rather than at open.
    // The definition holds only a weak reference and does not keep the database alive.
    if (!database || !database->isOpen() || !database->prepareCheck(sql))
        return false;
    queryDef.database = database;
    queryDef.sql = sql;
    queryDef.params = params;
    queryDef.types = types;
    queryDef.isOpen = true;
    return true;
}

bool TryOpenQueryRecordset(QueryDefHandle &queryDef, RecordsetHandle &cursor)
{
    // The lock yields no database once the last owner has released it, so a definition that
    // outlived its database answers false.
    auto database = queryDef.database.lock();
    if (!queryDef.isOpen || !database || !database->isOpen())
        return false;
    RecordsetHandle r = database->openQuery(queryDef.sql, queryDef.params, queryDef.types);
    if (!r)
        return false;
    cursor = std::move(r);
    return true;
}

bool TryCloseQueryDef(QueryDefHandle &queryDef)
{
    if (!queryDef.isOpen)
        return false;
    // Assigning a fresh handle clears the SQL, the params, the types and the database reference,
    // and sets isOpen back to false.
    queryDef = QueryDefHandle();
    return true;
}

bool OpenSqlRecordset(DatabaseHandle &database, QueryDefHandle &queryDef, RecordsetHandle &cursor,
                      const QString &sql, const SqlParams &params, const ColumnTypes &types)
{
    // The message is shown only when the query cannot be made or opened. A query without rows
    // fails at TryMoveLast below and answers false with no message.
    if (!TryCreateQueryDef(queryDef, database, sql, params, types)
        || !TryOpenQueryRecordset(queryDef, cursor)) {
        MsgBox(QStringLiteral("Sql Rapor Yaratılamıyor"), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena"));
        return false;
    }
    if (!TryMoveLast(cursor))
        return false;
    // The cursor ends on the first row, as the header promises.
    return TryMoveFirst(cursor);
}

bool TryExecuteSql(DatabaseHandle &database, const QString &sql, const SqlParams &params)
{
    return database && database->isOpen() && database->execute(sql, params);
}

bool TryStreamQuery(DatabaseHandle &database, const QString &sql, const SqlParams &params,
                    const ColumnTypes &types, const std::function<bool(const db::RowValues &)> &row)
{
    return database && database->isOpen() && database->streamQuery(sql, params, types, row);
}

StateRead ReadOneState(DatabaseHandle &database, const std::function<bool()> &read)
{
    if (!database || !database->isOpen())
        return StateRead::ReadFailed;
    db::ChangeStamp before, after;
    // A transaction or a lock held already means nothing can commit during read, so one try with a
    // stamp check is enough.
    if (database->transactionDepth() > 0 || database->holdsReadLock()) {
        // The file is held already: nothing commits until it is let go.
        if (!database->changeStamp(&before))
            return StateRead::ReadFailed;
        if (!read())
            return StateRead::Stopped;
        if (!database->changeStamp(&after))
            return StateRead::ReadFailed;
        return after == before ? StateRead::Done : StateRead::Changing;
    }
    // With kStateReadAttempts = 3 this loop makes tries 1 and 2 without any lock; the third try
    // follows below, with its closing stamp taken under the lock.
    for (int attempt = 1; attempt < kStateReadAttempts; ++attempt) {
        if (!database->changeStamp(&before))
            return StateRead::ReadFailed;
        if (!read())
            return StateRead::Stopped;
        if (!database->changeStamp(&after))
            return StateRead::ReadFailed;
        if (after == before)
            return StateRead::Done;
    }
    // The last try. Its closing stamp is read under the read lock, so
    // when it met a commit too the read runs once more under that lock,
    // where nothing can commit.
    if (!database->changeStamp(&before))
        return StateRead::ReadFailed;
    if (!read())
        return StateRead::Stopped;
    db::ChangeStamp locked;
    // The lock hands back the stamp current when it was taken. When that stamp equals the one from
    // before the third read, nothing committed during that read and its result stands; otherwise
    // read runs again under the lock.
    const LockedRead lock(database, &locked);
    if (!lock.isHeld())
        return StateRead::ReadFailed;
    if (locked == before)
        return StateRead::Done;
    if (!read())
        return StateRead::Stopped;
    if (!database->changeStamp(&after))
        return StateRead::ReadFailed;
    // The lock is let go when lock leaves scope, after this last stamp has been read.
    return after == locked ? StateRead::Done
                           : StateRead::Changing; // cannot happen while the lock holds
}

QString StateChangingText()
{
    return QStringLiteral("Kayıtlar Okunamadı.\nKayıtlar okunurken başka bir bilgisayarda "
                          "değiştirildi; işlem tamamlanamadı. Biraz sonra yeniden deneyin.");
}

void ShowStateChanging()
{
    MsgBox(StateChangingText(), vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

bool ReportStateRead(StateRead result)
{
    // Done and Stopped show nothing: a stopped read keeps its own reason.
    switch (result) {
    case StateRead::ReadFailed:
        ShowReadFailure();
        return true;
    case StateRead::Changing:
        ShowStateChanging();
        return true;
    case StateRead::Done:
    case StateRead::Stopped:
        break;
    }
    return false;
}

bool TryCreateTableDef(DatabaseHandle &database, TableDefHandle &tableDef, const QString &name)
{
    // A blank name, or a closed database, is refused.
    if (!database || !database->isOpen() || name.trimmed().isEmpty())
        return false;
    // The handle is reset first, so fields and indexes from an earlier definition in the same
    // variable are not carried into the new table.
    tableDef = TableDefHandle();
    tableDef.database = database;
    tableDef.def.name = name;
    tableDef.isOpen = true;
    return true;
}

bool TryAddField(TableDefHandle &tableDef, FieldDefHandle &fieldDef, const QString &name,
                 uint8_t typeCode, bool required, bool allowZeroLength, int32_t attributes,
                 int16_t size)
{
    // A name already in the definition is refused, so a field is never added twice.
    if (!tableDef.isOpen || name.isEmpty() || tableDef.def.field(name))
        return false;
    db::FieldDef f;
    f.name = name;
    f.required = required;
    switch (typeCode) {
    case 1: f.type = db::FieldType::Boolean; break;
    case 2: f.type = db::FieldType::Byte; break;
    case 3: f.type = db::FieldType::Integer; break;
    case 4:
        f.type = db::FieldType::Long;
        // Only attributes of exactly 16 make the field auto-increment; any other value, 17
        // included, leaves it plain.
        f.autoIncrement = attributes == 16;
        break;
    case 5: f.type = db::FieldType::Currency; break;
    case 6: f.type = db::FieldType::Single; break;
    case 7: f.type = db::FieldType::Double; break;
    case 8: f.type = db::FieldType::Date; break;
    case 9:
    case 11: f.type = db::FieldType::Binary; break;
    case 10:
        // A text field must be 1 to 255 characters long; 0 or 300 refuse the whole field. Whether
        // it compares exactly is decided by isCodeField from its name.
        if (size <= 0 || size > 255)
            return false;
        f.type = db::FieldType::Text;
        f.size = size;
        f.allowZeroLength = allowZeroLength;
        f.exactCompare = isCodeField(name);
        break;
    case 12:
        f.type = db::FieldType::Memo;
        break;
    default:
        return false; // no other engine types exist here
    }
    fieldDef.def = f;
    tableDef.def.fields.append(f);
    return true;
}

bool TryAddIndex(TableDefHandle &tableDef, IndexDefHandle &indexDef, const QString &name,
                 const QString &fields, bool unique, bool primary, bool ignoreNulls, bool required)
{
    if (!tableDef.isOpen || name.isEmpty() || tableDef.def.index(name))
        return false;
    const QString field = fields.trimmed();
    // A list such as "kod,alt" or "kod;alt" is refused, since the index takes one field only.
    if (field.isEmpty() || field.contains(u';') || field.contains(u','))
        return false; // one field per index
    // The aggregate takes its values in this order: name, field, unique, primary, ignoreNulls,
    // required.
    db::IndexDef i{name, field, unique, primary, ignoreNulls, required};
    indexDef.def = i;
    tableDef.def.indexes.append(i);
    return true;
}

bool TryAppendTableDef(DatabaseHandle &database, TableDefHandle &tableDef)
{
    if (!database || !database->isOpen() || !tableDef.isOpen)
        return false;
    // The definition stays open after the append and can be appended again.
    return database->appendTable(tableDef.def);
}

bool TryBeginTrans(DatabaseHandle &database)
{
    return database && database->beginTransaction();
}

bool TryCommitTrans(DatabaseHandle &database)
{
    return database && database->commit();
}

bool TryRollback(DatabaseHandle &database)
{
    return database && database->rollback();
}

bool FileInUseElsewhere(DatabaseHandle &database)
{
    return database && database->fileBusy();
}

QString FileInUseText()
{
    return QStringLiteral("Veri Dosyası Başka Bir Bilgisayarda Kullanılıyor.");
}

QString WriteFailureText(DatabaseHandle &database, const QString &text)
{
    // Whether the file is in use is read now, so this form must be called before the database is
    // closed.
    return WriteFailureText(FileInUseElsewhere(database), text);
}

QString WriteFailureText(bool fileInUse, const QString &text)
{
    if (!fileInUse)
        return text;
    // The in-use line and the advice to retry go after the caller's text, on a new line.
    return text + u'\n' + FileInUseText() + QStringLiteral(" Biraz sonra yeniden deneyin.");
}

LockedRead::LockedRead(DatabaseHandle &database, db::ChangeStamp *stamp) : m_db(database)
{
    // m_held is true only when the lock was actually taken, so the destructor never lets go of a
    // lock that was not had.
    m_held = m_db && m_db->beginLockedRead(stamp);
}

LockedRead::~LockedRead()
{
    if (m_held)
        m_db->endLockedRead();
}

Transaction::Transaction(DatabaseHandle &database) : m_db(database)
{
    // When the begin fails, m_active stays false: commit then answers false, and neither commit
    // nor the destructor touches the database.
    m_active = TryBeginTrans(m_db);
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // A failed commit leaves the unit active, so a later rollback or the destructor unwinds it.
    if (!TryCommitTrans(m_db))
        return false; // still active: the destructor rolls back
    m_active = false;
    return true;
}

void Transaction::rollback()
{
    if (m_active) {
        // The result of the rollback is not checked; the unit is marked inactive either way, so
        // the destructor does not roll back a second time.
        TryRollback(m_db);
        m_active = false;
    }
}
