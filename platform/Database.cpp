// The engine layer over SQLite: connections, the schema read back from the
// file, value conversion between fields and SQLite storage, table cursors
// that navigate by key with a read-ahead batch, query snapshots,
// transactions and backup. See Database.h for the storage rules.
#include "platform/Database.h"

#include "platform/TurkishText.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cmath>
#include <limits>

namespace db {

namespace {

constexpr int kBatch = 256;          // rows read ahead by a move
constexpr int kBusyTimeoutMs = 5000; // wait for another computer's lock
constexpr size_t kHeaderMap = 100; // the database header

// A walk over a large table by an index reads the table's pages out of
// order: they are read through a memory mapping of the file, which costs
// no system call per page. The page cache stays small, since SQLite sizes
// its in-memory sorts by it and a large one makes GROUP BY slower.
constexpr int kCacheKiB = 2000;                    // page cache, KiB
constexpr qint64 kMapBytes = qint64(1) << 30;      // mapped part of the file


QString quoted(const QString &ident)
{
    QString q = ident;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

int trCollate(void *, int la, const void *a, int lb, const void *b)
{
    return turkish::compareUtf8(static_cast<const char *>(a), la, static_cast<const char *>(b), lb);
}

QString declaredType(const FieldDef &f)
{
    switch (f.type) {
    case FieldType::Boolean: return QStringLiteral("BOOLEAN INTEGER");
    case FieldType::Byte: return QStringLiteral("BYTE INTEGER");
    case FieldType::Integer: return QStringLiteral("SHORT INTEGER");
    case FieldType::Long:
        return f.autoIncrement ? QStringLiteral("COUNTER INTEGER") : QStringLiteral("LONG INTEGER");
    case FieldType::Currency: return QStringLiteral("CURRENCY INTEGER");
    case FieldType::Single: return QStringLiteral("SINGLE REAL");
    case FieldType::Double: return QStringLiteral("DOUBLE REAL");
    case FieldType::Date: return QStringLiteral("DATETIME TEXT");
    case FieldType::Text: return QStringLiteral("TEXT(%1)").arg(f.size);
    case FieldType::Memo: return QStringLiteral("MEMO TEXT");
    case FieldType::Binary: return QStringLiteral("LONGBINARY BLOB");
    }
    return QStringLiteral("BLOB");
}

// Reads a declared type back into a field definition.
void parseDeclared(const QString &decl, FieldDef *f)
{
    const QString d = decl.trimmed().toUpper();
    const QString first = d.section(u' ', 0, 0);
    if (first == u"BOOLEAN") f->type = FieldType::Boolean;
    else if (first == u"BYTE") f->type = FieldType::Byte;
    else if (first == u"SHORT") f->type = FieldType::Integer;
    else if (first == u"LONG") f->type = FieldType::Long;
    else if (first == u"COUNTER") { f->type = FieldType::Long; f->autoIncrement = true; }
    else if (first == u"CURRENCY") f->type = FieldType::Currency;
    else if (first == u"SINGLE") f->type = FieldType::Single;
    else if (first == u"DOUBLE") f->type = FieldType::Double;
    else if (first == u"DATETIME") f->type = FieldType::Date;
    else if (first.startsWith(u"TEXT(")) {
        f->type = FieldType::Text;
        f->size = first.mid(5).chopped(1).toInt();
    } else if (first == u"MEMO") f->type = FieldType::Memo;
    else if (first == u"LONGBINARY") f->type = FieldType::Binary;
    else if (d.contains(u"INT")) f->type = FieldType::Long;
    else if (d.contains(u"CHAR") || d.contains(u"TEXT") || d.contains(u"CLOB")) f->type = FieldType::Memo;
    else if (d.contains(u"REAL") || d.contains(u"FLOA") || d.contains(u"DOUB")) f->type = FieldType::Double;
    else f->type = FieldType::Binary;
}

QString dateText(const QDateTime &dt)
{
    const QTime t = dt.time();
    if (t.isValid() && t != QTime(0, 0))
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QDateTime parseDateText(const QString &s)
{
    if (s.size() >= 10) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) {
            QTime t(0, 0);
            if (s.size() >= 19)
                t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
            return QDateTime(d, t.isValid() ? t : QTime(0, 0), Qt::UTC);
        }
    }
    return QDateTime();
}

// Day serials (days since 30 December 1899) as dates.
QDateTime fromSerial(double serial)
{
    const QDate base(1899, 12, 30);
    const double days = std::floor(serial);
    const int secs = int(std::lround((serial - days) * 86400.0));
    return QDateTime(base.addDays(qint64(days)), QTime(0, 0).addSecs(secs), Qt::UTC);
}

bool inRange(int64_t v, int64_t lo, int64_t hi)
{
    return v >= lo && v <= hi;
}

// Converts value to the canonical value of field f; false when it does
// not fit (wrong kind, out of range, text too long).
bool coerce(const FieldDef &f, const FieldValue &value, FieldValue *out)
{
    if (value.isNull() || value.isEmpty()) {
        *out = FieldValue::null();
        return true;
    }
    const bool numeric = value.isNumber();
    const bool text = value.kind() == FieldValue::Kind::Text;
    auto wholeOf = [&](int64_t *w) -> bool {
        if (numeric) {
            if (value.kind() == FieldValue::Kind::Single || value.kind() == FieldValue::Kind::Double) {
                const double d = value.toDouble();
                if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
                    return false;
            }
            *w = value.toInt64();
            return true;
        }
        if (text) {
            bool ok = false;
            const double d = value.toText().trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(d) || std::fabs(d) > 9.0e18)
                return false;
            *w = int64_t(std::nearbyint(d));
            return true;
        }
        return false;
    };
    try {
        switch (f.type) {
        case FieldType::Boolean:
            if (!numeric && !text)
                return false;
            *out = FieldValue::boolean(value.toBool());
            return true;
        case FieldType::Byte: {
            int64_t w;
            if (!wholeOf(&w) || !inRange(w, 0, 255))
                return false;
            *out = FieldValue::byte(uint8_t(w));
            return true;
        }
        case FieldType::Integer: {
            int64_t w;
            if (!wholeOf(&w) || !inRange(w, -32768, 32767))
                return false;
            *out = FieldValue::integer(int16_t(w));
            return true;
        }
        case FieldType::Long: {
            int64_t w;
            if (!wholeOf(&w) || !inRange(w, INT32_MIN, INT32_MAX))
                return false;
            *out = FieldValue(int32_t(w));
            return true;
        }
        case FieldType::Currency:
            if (numeric) {
                *out = FieldValue(value.toCurrency());
                return true;
            }
            if (text) {
                const auto c = Currency::fromText(value.toText());
                if (!c)
                    return false;
                *out = FieldValue(*c);
                return true;
            }
            return false;
        case FieldType::Single:
        case FieldType::Double: {
            double d;
            if (numeric) {
                d = value.toDouble();
            } else if (text) {
                bool ok = false;
                d = value.toText().trimmed().toDouble(&ok);
                if (!ok)
                    return false;
            } else {
                return false;
            }
            if (!std::isfinite(d))
                return false;
            if (f.type == FieldType::Single) {
                if (std::fabs(d) > double(std::numeric_limits<float>::max()))
                    return false;
                *out = FieldValue::single(float(d));
            } else {
                *out = FieldValue(d);
            }
            return true;
        }
        case FieldType::Date: {
            QDateTime dt;
            if (value.kind() == FieldValue::Kind::Date)
                dt = value.toDateTime();
            else if (text)
                dt = value.toDateTime();
            else if (numeric)
                dt = fromSerial(value.toDouble());
            if (!dt.isValid())
                return false;
            *out = FieldValue(dt);
            return true;
        }
        case FieldType::Text: {
            const QString s = value.toText();
            if (f.size > 0 && s.size() > f.size)
                return false;
            *out = FieldValue(s);
            return true;
        }
        case FieldType::Memo:
            *out = FieldValue(value.toText());
            return true;
        case FieldType::Binary:
            *out = FieldValue::binary(value.toBinary());
            return true;
        }
    } catch (const CurrencyOverflow &) {
        return false;
    }
    return false;
}

// Binds a value by its own kind (query parameters, canonical field values).
void bindValue(sqlite3_stmt *st, int i, const FieldValue &v)
{
    switch (v.kind()) {
    case FieldValue::Kind::Empty:
    case FieldValue::Kind::Null:
        sqlite3_bind_null(st, i);
        break;
    case FieldValue::Kind::Text: {
        const QByteArray u = v.toText().toUtf8();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldValue::Kind::Boolean:
        sqlite3_bind_int64(st, i, v.toBool() ? -1 : 0);
        break;
    case FieldValue::Kind::Byte:
    case FieldValue::Kind::Integer:
    case FieldValue::Kind::Long:
        sqlite3_bind_int64(st, i, v.toInt64());
        break;
    case FieldValue::Kind::Currency:
        sqlite3_bind_int64(st, i, v.toCurrency().raw());
        break;
    case FieldValue::Kind::Single:
    case FieldValue::Kind::Double:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    case FieldValue::Kind::Date: {
        const QByteArray u = dateText(v.toDateTime()).toUtf8();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case FieldValue::Kind::Binary: {
        const QByteArray b = v.toBinary();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

QString columnText(sqlite3_stmt *st, int c)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
    return QString::fromUtf8(p, sqlite3_column_bytes(st, c));
}

// Reads column c of a row as a value of field type t.
FieldValue readAs(sqlite3_stmt *st, int c, FieldType t)
{
    const int storage = sqlite3_column_type(st, c);
    if (storage == SQLITE_NULL)
        return FieldValue::null();
    switch (t) {
    case FieldType::Boolean: return FieldValue::boolean(sqlite3_column_int64(st, c) != 0);
    case FieldType::Byte: return FieldValue::byte(uint8_t(sqlite3_column_int64(st, c)));
    case FieldType::Integer: return FieldValue::integer(int16_t(sqlite3_column_int64(st, c)));
    case FieldType::Long: return FieldValue(int32_t(sqlite3_column_int64(st, c)));
    case FieldType::Currency:
        if (storage == SQLITE_FLOAT)
            return FieldValue(Currency::fromDouble(sqlite3_column_double(st, c)));
        return FieldValue(Currency::fromRaw(sqlite3_column_int64(st, c)));
    case FieldType::Single: return FieldValue::single(float(sqlite3_column_double(st, c)));
    case FieldType::Double: return FieldValue(sqlite3_column_double(st, c));
    case FieldType::Date:
        if (storage == SQLITE_TEXT)
            return FieldValue(parseDateText(columnText(st, c)));
        return FieldValue(fromSerial(sqlite3_column_double(st, c)));
    case FieldType::Text:
    case FieldType::Memo:
        return FieldValue(columnText(st, c));
    case FieldType::Binary: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(st, c));
        return FieldValue::binary(QByteArray(p, sqlite3_column_bytes(st, c)));
    }
    }
    return FieldValue::null();
}

// The type of a query column whose source the file cannot name.
FieldValue readByStorage(sqlite3_stmt *st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: {
        const int64_t v = sqlite3_column_int64(st, c);
        if (inRange(v, INT32_MIN, INT32_MAX))
            return FieldValue(int32_t(v));
        return FieldValue(double(v));
    }
    case SQLITE_FLOAT: return FieldValue(sqlite3_column_double(st, c));
    case SQLITE_TEXT: return FieldValue(columnText(st, c));
    case SQLITE_BLOB: return readAs(st, c, FieldType::Binary);
    default: return FieldValue::null();
    }
}

// A rowid as a bound value: a Currency binds its raw 64-bit integer.
FieldValue rowidValue(int64_t rowid)
{
    return FieldValue(Currency::fromRaw(rowid));
}

struct IndexInfo {
    IndexDef def;
    int column = -1; // position of the field in the table
};

struct TableInfo {
    QString name;
    QList<FieldDef> fields;
    QList<IndexInfo> indexes;
    QHash<QString, int> columnOf; // lower-case name -> position
    QString selectList;            // rowid, "f1", "f2", ...

    int column(const QString &n) const { return columnOf.value(n.toLower(), -1); }
    const IndexInfo *index(const QString &n) const
    {
        for (const IndexInfo &i : indexes)
            if (i.def.name.compare(n, Qt::CaseInsensitive) == 0)
                return &i;
        return nullptr;
    }
};

int gWritesUntilFailure = 0; // see testing::failNthWrite

// Counts one write against the test trigger; true when it must fail.
bool injectedWriteFailure(QString *lastError)
{
    if (gWritesUntilFailure <= 0 || --gWritesUntilFailure > 0)
        return false;
    *lastError = QStringLiteral("database or disk is full (test)");
    return true;
}

} // namespace

void testing::failNthWrite(int n)
{
    gWritesUntilFailure = n > 0 ? n : 0;
}

const FieldDef *TableDef::field(const QString &n) const
{
    for (const FieldDef &f : fields)
        if (f.name.compare(n, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const IndexDef *TableDef::index(const QString &n) const
{
    for (const IndexDef &i : indexes)
        if (i.name.compare(n, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

// The state shared by a database and its cursors.
struct Connection {
    sqlite3 *db = nullptr;
    QString path;
    QString lastError;
    int depth = 0;
    uint64_t generation = 0; // bumped by commits, rollbacks, schema changes
    const unsigned char *header = nullptr; // the file's header, mapped
    uint32_t fileCounter = 0;
    int64_t dataVersion = 0;
    std::chrono::steady_clock::time_point lastLockedCheck;
    QHash<QString, sqlite3_stmt *> statements;
    QHash<QString, std::shared_ptr<TableInfo>> tables; // by lower-case name
    int schemaVersion = -1;

    ~Connection() { close(); }

    bool isOpen() const { return db != nullptr; }

    void close()
    {
        for (sqlite3_stmt *st : std::as_const(statements))
            sqlite3_finalize(st);
        statements.clear();
        tables.clear();
        if (header) {
            munmap(const_cast<unsigned char *>(header), kHeaderMap);
            header = nullptr;
        }
        if (db) {
            if (depth > 0)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
            db = nullptr;
        }
        depth = 0;
        ++generation;
    }

    void setError()
    {
        lastError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("closed");
    }

    // A prepared statement, kept for reuse; always reset after use.
    sqlite3_stmt *prepare(const QString &sql)
    {
        if (!db)
            return nullptr;
        if (sqlite3_stmt *st = statements.value(sql))
            return st;
        sqlite3_stmt *st = nullptr;
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v3(db, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st,
                               nullptr) != SQLITE_OK) {
            setError();
            sqlite3_finalize(st);
            return nullptr;
        }
        statements.insert(sql, st);
        return st;
    }

    bool exec(const char *sql)
    {
        char *err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            lastError = QString::fromUtf8(err ? err : "error");
            sqlite3_free(err);
            return false;
        }
        return true;
    }

    // A value that changes whenever this or another connection changed
    // the data; cheap enough to ask on every move.
    uint64_t stamp()
    {
        if (!db)
            return 0;
        // The file change counter (bytes 24..27 of the header) moves with
        // every commit of any connection in rollback-journal mode. It is
        // read from a shared mapping of the header, which costs no system
        // call; on a network folder a mapping may lag, so at most every
        // 50 ms the engine is asked as well, under its lock.
        uint32_t v = fileCounter;
        if (header) {
            const volatile unsigned char *b = header + 24;
            v = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8)
                | uint32_t(b[3]);
        }
        if (v != fileCounter) {
            fileCounter = v;
            ++generation;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastLockedCheck >= std::chrono::milliseconds(50)) {
            lastLockedCheck = now;
            if (sqlite3_stmt *st = prepare(QStringLiteral("PRAGMA data_version"))) {
                if (sqlite3_step(st) == SQLITE_ROW) {
                    const int64_t dv = sqlite3_column_int64(st, 0);
                    if (dv != dataVersion) {
                        dataVersion = dv;
                        ++generation;
                    }
                }
                sqlite3_reset(st);
            }
        }
        return localStamp();
    }

    // Changes made through this connection only; no file access.
    uint64_t localStamp() const
    {
        return db ? (generation << 40) ^ uint64_t(sqlite3_total_changes64(db)) : 0;
    }

    void schemaChanged()
    {
        tables.clear();
        ++generation;
        for (sqlite3_stmt *st : std::as_const(statements))
            sqlite3_finalize(st);
        statements.clear();
    }

    std::shared_ptr<TableInfo> table(const QString &name);
    QStringList tableNames();
};

QStringList Connection::tableNames()
{
    QStringList names;
    sqlite3_stmt *st = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite!_%' "
        "ESCAPE '!' ORDER BY rowid"));
    if (!st)
        return names;
    while (sqlite3_step(st) == SQLITE_ROW)
        names.append(columnText(st, 0));
    sqlite3_reset(st);
    return names;
}

std::shared_ptr<TableInfo> Connection::table(const QString &name)
{
    if (!db)
        return nullptr;
    // Another computer may have added a table or field.
    if (sqlite3_stmt *st = prepare(QStringLiteral("PRAGMA schema_version"))) {
        int v = -1;
        if (sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int(st, 0);
        sqlite3_reset(st);
        if (v != schemaVersion) {
            schemaVersion = v;
            tables.clear();
        }
    }
    const QString key = name.toLower();
    if (auto t = tables.value(key))
        return t;

    QString realName;
    for (const QString &n : tableNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            realName = n;
    if (realName.isEmpty())
        return nullptr;

    auto info = std::make_shared<TableInfo>();
    info->name = realName;
    const QByteArray tn = realName.toUtf8();
    sqlite3_stmt *cols = prepare(QStringLiteral("SELECT name, \"notnull\" FROM pragma_table_info(?1)"));
    if (!cols)
        return nullptr;
    sqlite3_bind_text(cols, 1, tn.constData(), int(tn.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(cols) == SQLITE_ROW) {
        FieldDef f;
        f.name = columnText(cols, 0);
        f.required = sqlite3_column_int(cols, 1) != 0;
        const QByteArray cn = f.name.toUtf8();
        const char *decl = nullptr;
        const char *coll = nullptr;
        sqlite3_table_column_metadata(db, "main", tn.constData(), cn.constData(), &decl, &coll,
                                      nullptr, nullptr, nullptr);
        parseDeclared(QString::fromUtf8(decl ? decl : ""), &f);
        f.exactCompare = !(coll && QString::fromUtf8(coll).compare(
                                       QString::fromLatin1(turkish::kCollationName),
                                       Qt::CaseInsensitive) == 0);
        info->columnOf.insert(f.name.toLower(), int(info->fields.size()));
        info->fields.append(f);
    }
    sqlite3_reset(cols);
    sqlite3_clear_bindings(cols);

    sqlite3_stmt *idx = prepare(QStringLiteral(
        "SELECT m.name, i.name FROM sqlite_master m, pragma_index_info(m.name) i "
        "WHERE m.type='index' AND m.tbl_name=?1 ORDER BY m.rowid"));
    if (idx) {
        sqlite3_bind_text(idx, 1, tn.constData(), int(tn.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(idx) == SQLITE_ROW) {
            const QStringList parts = columnText(idx, 0).split(u'|');
            if (parts.size() != 3)
                continue; // not an index of ours
            IndexInfo ii;
            ii.def.name = parts[1];
            ii.def.field = columnText(idx, 1);
            ii.def.unique = parts[2].contains(u'U');
            ii.def.primary = parts[2].contains(u'P');
            ii.def.ignoreNulls = parts[2].contains(u'I');
            ii.def.required = parts[2].contains(u'R');
            ii.column = info->column(ii.def.field);
            info->indexes.append(ii);
        }
        sqlite3_reset(idx);
        sqlite3_clear_bindings(idx);
    }
    QStringList sel{QStringLiteral("rowid")};
    for (const FieldDef &f : info->fields)
        sel.append(quoted(f.name));
    info->selectList = sel.join(QStringLiteral(", "));
    tables.insert(key, info);
    return info;
}

// ---------------------------------------------------------------------
// Cursors

struct Row {
    int64_t rowid = 0;
    std::vector<FieldValue> values;
};

struct Recordset::Impl {
    enum class State { Bof, Eof, OnRow, Nowhere };

    std::shared_ptr<Connection> conn;
    uint64_t connGeneration = 0; // the connection's open generation
    bool table = false;
    bool open = true;

    // Table cursors.
    std::shared_ptr<TableInfo> info;
    const IndexInfo *index = nullptr;
    QString indexName;
    bool noMatch = false;
    State state = State::Bof;
    Row current;               // valid when OnRow; its position when Nowhere after delete
    bool havePosition = false; // current holds a position to move from
    uint64_t currentStamp = 0;
    std::vector<Row> batch;    // rows following `current` in batchForward order
    size_t batchPos = 0;
    bool batchForward = true;
    bool batchAtEnd = false;   // the batch reaches the end of the table
    uint64_t batchStamp = 0;

    // Edit buffer.
    EditMode mode = EditMode::None;
    std::vector<FieldValue> buffer;
    std::vector<bool> dirty;

    // Query cursors.
    QStringList columns;
    QHash<QString, int> columnOf;
    QList<FieldType> columnTypes;
    std::vector<std::vector<FieldValue>> rows;
    qsizetype pos = -1;
    qsizetype maxVisited = -1;

    bool alive() const { return open && conn && conn->isOpen(); }

    // --- table navigation -------------------------------------------
    QString orderBy(bool forward) const
    {
        const char *dir = forward ? "" : " DESC";
        if (!index)
            return QStringLiteral(" ORDER BY rowid%1").arg(QLatin1String(dir));
        const QString col = quoted(info->fields[index->column].name);
        return QStringLiteral(" ORDER BY %1%2, rowid%2").arg(col, QLatin1String(dir));
    }

    QString keyColumn() const { return quoted(info->fields[index->column].name); }

    // Runs a SELECT of whole rows, skipping offset rows of the order, and
    // appends them to out; returns rows read.
    int fetch(const QString &where, const QString &order, int limit, const SqlParams &params,
              std::vector<Row> *out, int64_t offset = 0)
    {
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3%4 LIMIT ?%5%6")
                                .arg(info->selectList, quoted(info->name),
                                     where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                                     order)
                                .arg(params.size() + 1)
                                .arg(offset > 0 ? QStringLiteral(" OFFSET ?%1").arg(params.size() + 2)
                                                : QString());
        sqlite3_stmt *st = conn->prepare(sql);
        if (!st)
            return -1;
        for (int i = 0; i < params.size(); ++i)
            bindValue(st, i + 1, params[i]);
        sqlite3_bind_int(st, int(params.size()) + 1, limit);
        if (offset > 0)
            sqlite3_bind_int64(st, int(params.size()) + 2, offset);
        int n = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row r;
            r.rowid = sqlite3_column_int64(st, 0);
            r.values.reserve(size_t(info->fields.size()));
            for (int c = 0; c < info->fields.size(); ++c)
                r.values.push_back(readAs(st, c + 1, info->fields[c].type));
            out->push_back(std::move(r));
            ++n;
        }
        if (rc != SQLITE_DONE)
            conn->setError();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE ? n : -1;
    }

    FieldValue keyOf(const Row &r) const { return r.values[size_t(index->column)]; }

    // Fills the batch with the rows after (forward) or before the
    // position `from`; with from == nullptr, from the start (or end).
    void fillBatch(const Row *from, bool forward)
    {
        batch.clear();
        batchPos = 0;
        batchForward = forward;
        batchStamp = conn->stamp();
        int want = kBatch;
        const QString order = orderBy(forward);
        if (!from || !index) {
            fetch(QString(), order, want, {}, &batch);
        } else {
            const FieldValue key = keyOf(*from);
            const QString col = keyColumn();
            const QString rowidOrder = forward ? QStringLiteral(" ORDER BY rowid")
                                               : QStringLiteral(" ORDER BY rowid DESC");
            const FieldValue rid = rowidValue(from->rowid);
            if (key.isNull()) {
                fetch(QStringLiteral("%1 IS NULL AND rowid %2 ?1").arg(col).arg(forward ? QLatin1String(">") : QLatin1String("<")),
                      rowidOrder, want, {rid}, &batch);
                if (forward && int(batch.size()) < want)
                    fetch(QStringLiteral("%1 IS NOT NULL").arg(col), order, want - int(batch.size()),
                          {}, &batch);
            } else {
                fetch(QStringLiteral("%1 = ?1 AND rowid %2 ?2").arg(col).arg(forward ? QLatin1String(">") : QLatin1String("<")),
                      rowidOrder, want, {key, rid}, &batch);
                if (int(batch.size()) < want)
                    fetch(QStringLiteral("%1 %2 ?1").arg(col).arg(forward ? QLatin1String(">") : QLatin1String("<")), order,
                          want - int(batch.size()), {key}, &batch);
                if (!forward && int(batch.size()) < want)
                    fetch(QStringLiteral("%1 IS NULL").arg(col), order, want - int(batch.size()),
                          {}, &batch);
            }
        }
        batchAtEnd = int(batch.size()) < want;
    }

    void fillBatchFromRowid(const Row &from, bool forward)
    {
        batch.clear();
        batchPos = 0;
        batchForward = forward;
        batchStamp = conn->stamp();
        fetch(QStringLiteral("rowid %1 ?1").arg(forward ? QLatin1String(">") : QLatin1String("<")), orderBy(forward), kBatch,
              {rowidValue(from.rowid)}, &batch);
        batchAtEnd = int(batch.size()) < kBatch;
    }

    void dropBatch()
    {
        batch.clear();
        batchPos = 0;
        batchAtEnd = false;
    }

    void land(Row &&r, uint64_t stamp)
    {
        current = std::move(r);
        state = State::OnRow;
        havePosition = true;
        currentStamp = stamp;
    }

    bool step(bool forward)
    {
        mode = EditMode::None;
        if (!alive())
            return false;
        if (state == State::Nowhere && !havePosition)
            return false;
        if (state == (forward ? State::Eof : State::Bof))
            return false;
        if (state == (forward ? State::Bof : State::Eof))
            return moveEnd(forward);
        // From a record, or from the place of a deleted one.
        const uint64_t now = conn->stamp();
        const bool batchUsable = !batch.empty() || batchAtEnd;
        if (batchUsable && batchForward == forward && batchStamp == now) {
            if (batchPos < batch.size()) {
                land(std::move(batch[batchPos++]), now);
                return true;
            }
            if (batchAtEnd) {
                dropBatch();
                state = forward ? State::Eof : State::Bof;
                return false;
            }
        }
        const Row from = current;
        if (index)
            fillBatch(&from, forward);
        else
            fillBatchFromRowid(from, forward);
        if (batch.empty()) {
            state = forward ? State::Eof : State::Bof;
            return false;
        }
        land(std::move(batch[batchPos++]), batchStamp);
        return true;
    }

    bool moveEnd(bool first)
    {
        mode = EditMode::None;
        if (!alive())
            return false;
        fillBatch(nullptr, first);
        if (batch.empty()) {
            state = first ? State::Eof : State::Bof;
            havePosition = false;
            return false;
        }
        land(std::move(batch[batchPos++]), batchStamp);
        return true;
    }

    // Re-reads the current record when the data changed since it was read.
    bool refresh()
    {
        if (state != State::OnRow || !alive())
            return false;
        // Own writes show at once; another computer's at the next move.
        const uint64_t now = conn->localStamp();
        if (now == currentStamp)
            return true;
        std::vector<Row> r;
        if (fetch(QStringLiteral("rowid = ?1"), QString(), 1,
                  {rowidValue(current.rowid)}, &r) != 1) {
            state = State::Nowhere; // deleted by someone else
            return false;
        }
        current.values = std::move(r[0].values);
        currentStamp = conn->stamp();
        return true;
    }

    bool seek(SeekOp op, const FieldValue &key)
    {
        mode = EditMode::None;
        dropBatch();
        noMatch = true;
        if (!alive() || !index) {
            state = State::Nowhere;
            havePosition = false;
            return false;
        }
        FieldValue k;
        if (!coerce(info->fields[index->column], key, &k) || k.isNull()) {
            state = State::Nowhere;
            havePosition = false;
            return false;
        }
        const QString col = keyColumn();
        std::vector<Row> r;
        switch (op) {
        case SeekOp::Equal:
            fetch(col + QStringLiteral(" = ?1"), QStringLiteral(" ORDER BY rowid"), 1, {k}, &r);
            break;
        case SeekOp::AtLeast:
            fetch(col + QStringLiteral(" >= ?1"), orderBy(true), 1, {k}, &r);
            break;
        case SeekOp::AtMost:
            fetch(col + QStringLiteral(" <= ?1"), orderBy(false), 1, {k}, &r);
            break;
        case SeekOp::Below:
            fetch(col + QStringLiteral(" < ?1"), orderBy(false), 1, {k}, &r);
            break;
        }
        if (r.empty()) {
            state = State::Nowhere;
            havePosition = false;
            return false;
        }
        noMatch = false;
        land(std::move(r[0]), conn->stamp());
        return true;
    }

    // --- query cursors ----------------------------------------------
    bool qmove(qsizetype to)
    {
        mode = EditMode::None;
        if (!open)
            return false;
        if (to < 0) {
            pos = -1;
            return false;
        }
        if (to >= qsizetype(rows.size())) {
            pos = qsizetype(rows.size());
            return false;
        }
        pos = to;
        maxVisited = std::max(maxVisited, pos);
        return true;
    }
};

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Recordset::~Recordset() = default;

bool Recordset::isOpen() const
{
    return d->table ? d->alive() : d->open;
}

void Recordset::close()
{
    d->open = false;
    d->dropBatch();
    d->rows.clear();
    d->state = Impl::State::Nowhere;
}

bool Recordset::isTable() const
{
    return d->table;
}

bool Recordset::bof() const
{
    if (!d->table)
        return d->pos < 0 || d->rows.empty();
    return d->state == Impl::State::Bof;
}

bool Recordset::eof() const
{
    if (!d->table)
        return d->pos >= qsizetype(d->rows.size()) || d->rows.empty();
    return d->state == Impl::State::Eof;
}

bool Recordset::hasCurrent() const
{
    if (!isOpen())
        return false;
    if (!d->table)
        return d->pos >= 0 && d->pos < qsizetype(d->rows.size());
    return d->state == Impl::State::OnRow;
}

bool Recordset::moveFirst()
{
    return d->table ? d->moveEnd(true) : d->qmove(0);
}

bool Recordset::moveLast()
{
    return d->table ? d->moveEnd(false) : d->qmove(qsizetype(d->rows.size()) - 1);
}

bool Recordset::moveNext()
{
    if (!d->table) {
        if (!d->open || d->pos >= qsizetype(d->rows.size()))
            return false;
        return d->qmove(d->pos + 1);
    }
    return d->step(true);
}

bool Recordset::movePrevious()
{
    if (!d->table) {
        if (!d->open || d->pos < 0)
            return false;
        return d->qmove(d->pos - 1);
    }
    return d->step(false);
}

int64_t Recordset::recordCount()
{
    if (!isOpen())
        return -1;
    if (!d->table)
        return d->maxVisited + 1;
    sqlite3_stmt *st = d->conn->prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoted(d->info->name)));
    if (!st)
        return -1;
    int64_t n = -1;
    if (sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return n;
}

bool Recordset::setAbsolutePosition(int64_t position)
{
    if (!isOpen() || position < 0)
        return false;
    if (!d->table)
        return d->qmove(qsizetype(position));
    d->mode = EditMode::None;
    d->dropBatch();
    std::vector<Row> r;
    if (d->fetch(QString(), d->orderBy(true), 1, {}, &r, position) != 1)
        return false;
    d->land(std::move(r[0]), d->conn->stamp());
    return true;
}

bool Recordset::setIndex(const QString &name)
{
    if (!d->table || !d->alive())
        return false;
    const IndexInfo *ii = d->info->index(name);
    if (!ii || ii->column < 0)
        return false;
    if (d->index != ii) {
        d->index = ii;
        d->indexName = ii->def.name;
        d->dropBatch();
    }
    return true;
}

QString Recordset::currentIndex() const
{
    return d->index ? d->indexName : QString();
}

bool Recordset::seek(SeekOp op, const FieldValue &key)
{
    if (!d->table)
        return false;
    return d->seek(op, key);
}

bool Recordset::noMatch() const
{
    return d->noMatch;
}

QStringList Recordset::fieldNames() const
{
    if (!d->table)
        return d->columns;
    QStringList n;
    for (const FieldDef &f : d->info->fields)
        n.append(f.name);
    return n;
}

FieldType Recordset::fieldType(const QString &name, bool *ok) const
{
    if (d->table) {
        const int c = d->info ? d->info->column(name) : -1;
        if (ok)
            *ok = c >= 0;
        return c >= 0 ? d->info->fields[c].type : FieldType::Text;
    }
    const int c = d->columnOf.value(name.toLower(), -1);
    if (ok)
        *ok = c >= 0;
    return c >= 0 ? d->columnTypes[c] : FieldType::Text;
}

FieldValue Recordset::field(const QString &name, bool *ok)
{
    if (ok)
        *ok = false;
    if (!isOpen())
        return FieldValue();
    if (!d->table) {
        const int c = d->columnOf.value(name.toLower(), -1);
        if (c < 0 || !hasCurrent())
            return FieldValue();
        if (ok)
            *ok = true;
        return d->rows[size_t(d->pos)][size_t(c)];
    }
    const int c = d->info->column(name);
    if (c < 0)
        return FieldValue();
    if (d->mode != EditMode::None) {
        // Jet answers the edit buffer while an edit is pending.
        if (ok)
            *ok = true;
        return d->buffer[size_t(c)];
    }
    if (!d->refresh())
        return FieldValue();
    if (ok)
        *ok = true;
    return d->current.values[size_t(c)];
}

bool Recordset::edit()
{
    if (!d->table || !d->refresh())
        return false;
    d->buffer = d->current.values;
    d->dirty.assign(d->buffer.size(), false);
    d->mode = EditMode::Edit;
    return true;
}

bool Recordset::addNew()
{
    if (!d->table || !d->alive())
        return false;
    d->buffer.assign(size_t(d->info->fields.size()), FieldValue::null());
    d->dirty.assign(d->buffer.size(), false);
    d->mode = EditMode::AddNew;
    return true;
}

bool Recordset::setField(const QString &name, const FieldValue &value)
{
    if (!d->table || d->mode == EditMode::None || !d->alive())
        return false;
    const int c = d->info->column(name);
    if (c < 0)
        return false;
    const FieldDef &f = d->info->fields[c];
    if (f.autoIncrement && d->mode == EditMode::Edit)
        return false; // the layer's number stays
    FieldValue v;
    if (!coerce(f, value, &v))
        return false;
    d->buffer[size_t(c)] = v;
    d->dirty[size_t(c)] = true;
    return true;
}

bool Recordset::update()
{
    if (!d->table || d->mode == EditMode::None || !d->alive())
        return false;
    Impl &m = *d;
    const TableInfo &t = *m.info;
    // Keys that the indexes require.
    for (const IndexInfo &ii : t.indexes)
        if ((ii.def.primary || ii.def.required) && ii.column >= 0
            && m.buffer[size_t(ii.column)].isNull() && !t.fields[ii.column].autoIncrement) {
            m.conn->lastError = QStringLiteral("index %1 requires a value").arg(ii.def.name);
            return false;
        }
    QStringList cols, marks;
    SqlParams params;
    int autoCol = -1;
    for (int c = 0; c < t.fields.size(); ++c) {
        if (t.fields[c].autoIncrement && m.mode == EditMode::AddNew) {
            if (m.dirty[size_t(c)] && !m.buffer[size_t(c)].isNull()) {
                cols.append(quoted(t.fields[c].name));
                params.append(m.buffer[size_t(c)]);
                marks.append(QStringLiteral("?%1").arg(params.size()));
            } else {
                autoCol = c;
            }
            continue;
        }
        if (!m.dirty[size_t(c)])
            continue;
        cols.append(quoted(t.fields[c].name));
        params.append(m.buffer[size_t(c)]);
        marks.append(QStringLiteral("?%1").arg(params.size()));
    }
    QString sql;
    if (m.mode == EditMode::AddNew) {
        if (autoCol >= 0) {
            const QString ac = quoted(t.fields[autoCol].name);
            cols.append(ac);
            marks.append(QStringLiteral("(SELECT coalesce(max(%1), 0) + 1 FROM %2)")
                             .arg(ac, quoted(t.name)));
        }
        if (cols.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(t.name));
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(t.name), cols.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
    } else {
        if (cols.isEmpty()) {
            m.mode = EditMode::None;
            return true;
        }
        QStringList sets;
        for (int i = 0; i < cols.size(); ++i)
            sets.append(cols[i] + QStringLiteral(" = ") + marks[i]);
        params.append(rowidValue(m.current.rowid));
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                  .arg(quoted(t.name), sets.join(QStringLiteral(", ")))
                  .arg(params.size());
    }
    if (injectedWriteFailure(&m.conn->lastError))
        return false;
    sqlite3_stmt *st = m.conn->prepare(sql);
    if (!st)
        return false;
    for (int i = 0; i < params.size(); ++i)
        bindValue(st, i + 1, params[i]);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        m.conn->setError();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE)
        return false;
    if (m.mode == EditMode::Edit) {
        m.current.values = m.buffer;
        m.currentStamp = m.conn->localStamp();
    }
    m.mode = EditMode::None;
    m.dropBatch();
    return true;
}

void Recordset::cancelUpdate()
{
    d->mode = EditMode::None;
}

bool Recordset::deleteCurrent()
{
    if (!d->table || !d->refresh())
        return false;
    d->mode = EditMode::None;
    if (injectedWriteFailure(&d->conn->lastError))
        return false;
    sqlite3_stmt *st = d->conn->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoted(d->info->name)));
    if (!st)
        return false;
    sqlite3_bind_int64(st, 1, d->current.rowid);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        d->conn->setError();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE)
        return false;
    // The place stays, so the next move goes on from it.
    d->state = Impl::State::Nowhere;
    d->havePosition = true;
    d->dropBatch();
    return true;
}

Recordset::EditMode Recordset::editMode() const
{
    return d->mode;
}

// ---------------------------------------------------------------------
// Database

Database::Database(std::shared_ptr<Connection> c) : m_conn(std::move(c)) {}

Database::~Database()
{
    close();
}

static std::shared_ptr<Connection> connect(const QString &path, bool create, QString *error)
{
    auto fail = [&](const QString &why) -> std::shared_ptr<Connection> {
        if (error)
            *error = why;
        return nullptr;
    };
    const bool exists = QFileInfo::exists(path);
    if (create && exists)
        return fail(QStringLiteral("file exists"));
    if (!create && !exists)
        return fail(QStringLiteral("no such file"));
    auto c = std::make_shared<Connection>();
    c->path = path;
    const QByteArray p = QFile::encodeName(path);
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0)
                      | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(p.constData(), &c->db, flags, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(c->db ? sqlite3_errmsg(c->db) : "cannot open");
        c->close();
        return fail(why);
    }
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_busy_timeout(c->db, kBusyTimeoutMs);
    sqlite3_create_collation_v2(c->db, turkish::kCollationName, SQLITE_UTF8, nullptr, trCollate,
                                nullptr);
    // Rollback journal: several computers may open one data folder.
    const QByteArray cache = "PRAGMA cache_size=-" + QByteArray::number(kCacheKiB)
                             + ";PRAGMA mmap_size=" + QByteArray::number(kMapBytes);
    if (!c->exec("PRAGMA journal_mode=DELETE") || !c->exec("PRAGMA synchronous=FULL")
        || !c->exec(cache.constData())
        || !c->exec("SELECT count(*) FROM sqlite_master")) {
        const QString why = c->lastError;
        c->close();
        if (create)
            QFile::remove(path);
        return fail(why);
    }
    if (create && !c->exec("PRAGMA user_version=1")) { // makes the file a database at once
        c->close();
        QFile::remove(path);
        return fail(QStringLiteral("cannot write"));
    }
    const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        void *m = mmap(nullptr, kHeaderMap, PROT_READ, MAP_SHARED, fd, 0);
        if (m != MAP_FAILED)
            c->header = static_cast<const unsigned char *>(m);
        ::close(fd);
    }
    return c;
}

std::shared_ptr<Database> Database::open(const QString &path, QString *error)
{
    auto c = connect(path, false, error);
    return c ? std::shared_ptr<Database>(new Database(c)) : nullptr;
}

std::shared_ptr<Database> Database::create(const QString &path, QString *error)
{
    auto c = connect(path, true, error);
    return c ? std::shared_ptr<Database>(new Database(c)) : nullptr;
}

bool Database::close()
{
    if (!m_conn || !m_conn->isOpen())
        return false;
    m_conn->close();
    return true;
}

bool Database::isOpen() const
{
    return m_conn && m_conn->isOpen();
}

QString Database::path() const
{
    return m_conn ? m_conn->path : QString();
}

QString Database::lastError() const
{
    return m_conn ? m_conn->lastError : QString();
}

sqlite3 *Database::handle() const
{
    return m_conn ? m_conn->db : nullptr;
}

QStringList Database::tableNames() const
{
    return isOpen() ? m_conn->tableNames() : QStringList();
}

std::optional<TableDef> Database::tableDef(const QString &name) const
{
    if (!isOpen())
        return std::nullopt;
    auto t = m_conn->table(name);
    if (!t)
        return std::nullopt;
    TableDef def;
    def.name = t->name;
    def.fields = t->fields;
    for (const IndexInfo &i : t->indexes)
        def.indexes.append(i.def);
    return def;
}

static QString columnSql(const FieldDef &f, bool inCreate)
{
    QString s = quoted(f.name) + u' ' + declaredType(f);
    if (f.required && inCreate)
        s += QStringLiteral(" NOT NULL");
    if (f.type == FieldType::Text || f.type == FieldType::Memo)
        s += f.exactCompare ? QStringLiteral(" COLLATE BINARY")
                            : QStringLiteral(" COLLATE ") + QLatin1String(turkish::kCollationName);
    return s;
}

static QString indexSql(const QString &table, const IndexDef &i)
{
    QString flags;
    if (i.unique) flags += u'U';
    if (i.primary) flags += u'P';
    if (i.ignoreNulls) flags += u'I';
    if (i.required) flags += u'R';
    const QString name = table + u'|' + i.name + u'|' + flags;
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(i.unique || i.primary ? QStringLiteral("UNIQUE ") : QString(), quoted(name),
             quoted(table), quoted(i.field));
}

bool Database::appendTable(const TableDef &def)
{
    if (!isOpen() || def.name.isEmpty() || def.fields.isEmpty() || def.name.contains(u'|'))
        return false;
    for (const QString &n : m_conn->tableNames())
        if (n.compare(def.name, Qt::CaseInsensitive) == 0) {
            m_conn->lastError = QStringLiteral("table exists");
            return false;
        }
    QStringList cols;
    for (const FieldDef &f : def.fields)
        cols.append(columnSql(f, true));
    QStringList stmts{QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(def.name), cols.join(QStringLiteral(", ")))};
    for (const IndexDef &i : def.indexes) {
        if (!def.field(i.field) || i.name.contains(u'|'))
            continue; // an index on a missing field is left out
        stmts.append(indexSql(def.name, i));
    }
    // All or nothing.
    if (!m_conn->exec("SAVEPOINT zappend"))
        return false;
    for (const QString &s : stmts) {
        if (!m_conn->exec(s.toUtf8().constData())) {
            const QString err = m_conn->lastError;
            m_conn->exec("ROLLBACK TO zappend");
            m_conn->exec("RELEASE zappend");
            m_conn->lastError = err;
            m_conn->schemaChanged();
            return false;
        }
    }
    const bool ok = m_conn->exec("RELEASE zappend");
    m_conn->schemaChanged();
    return ok;
}

bool Database::appendField(const QString &table, const FieldDef &field)
{
    if (!isOpen())
        return false;
    auto t = m_conn->table(table);
    if (!t || t->column(field.name) >= 0)
        return false;
    // SQLite cannot add a NOT NULL column to rows that exist; the field is
    // added as optional.
    const QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoted(t->name), columnSql(field, false));
    const bool ok = m_conn->exec(sql.toUtf8().constData());
    m_conn->schemaChanged();
    return ok;
}

bool Database::appendIndex(const QString &table, const IndexDef &index)
{
    if (!isOpen())
        return false;
    auto t = m_conn->table(table);
    if (!t || t->column(index.field) < 0 || t->index(index.name))
        return false;
    const bool ok = m_conn->exec(indexSql(t->name, index).toUtf8().constData());
    m_conn->schemaChanged();
    return ok;
}

bool Database::prepareCheck(const QString &sql)
{
    return isOpen() && m_conn->prepare(sql) != nullptr;
}

bool Database::execute(const QString &sql, const SqlParams &params, int *rowsAffected)
{
    if (!isOpen())
        return false;
    sqlite3_stmt *st = m_conn->prepare(sql);
    if (!st)
        return false;
    if (!sqlite3_stmt_readonly(st) && injectedWriteFailure(&m_conn->lastError))
        return false;
    for (int i = 0; i < params.size(); ++i)
        bindValue(st, i + 1, params[i]);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        m_conn->setError();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rowsAffected)
        *rowsAffected = sqlite3_changes(m_conn->db);
    if (sqlite3_stmt_readonly(st) == 0) {
        const QString head = sql.trimmed().left(6).toUpper();
        if (head.startsWith(QStringLiteral("CREATE")) || head.startsWith(QStringLiteral("DROP"))
            || head.startsWith(QStringLiteral("ALTER"))) {
            m_conn->schemaChanged();
        }
    }
    return rc == SQLITE_DONE;
}

std::unique_ptr<Recordset> Database::openTable(const QString &name)
{
    if (!isOpen())
        return nullptr;
    auto t = m_conn->table(name);
    if (!t)
        return nullptr;
    auto impl = std::make_unique<Recordset::Impl>();
    impl->conn = m_conn;
    impl->table = true;
    impl->info = t;
    impl->state = Recordset::Impl::State::Bof;
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

std::unique_ptr<Recordset> Database::openQuery(const QString &sql, const SqlParams &params,
                                               const ColumnTypes &types)
{
    if (!isOpen())
        return nullptr;
    sqlite3_stmt *st = m_conn->prepare(sql);
    if (!st)
        return nullptr;
    for (int i = 0; i < params.size(); ++i)
        bindValue(st, i + 1, params[i]);
    auto impl = std::make_unique<Recordset::Impl>();
    impl->conn = m_conn;
    impl->table = false;
    const int n = sqlite3_column_count(st);
    QList<int> mode; // -1: by storage class, else a FieldType
    for (int c = 0; c < n; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(st, c));
        impl->columns.append(name);
        if (!impl->columnOf.contains(name.toLower()))
            impl->columnOf.insert(name.toLower(), c);
        int m = -1;
        for (auto it = types.cbegin(); it != types.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                m = int(it.value());
        if (m < 0) {
            if (const char *decl = sqlite3_column_decltype(st, c)) {
                FieldDef f;
                parseDeclared(QString::fromUtf8(decl), &f);
                m = int(f.type);
            }
        }
        mode.append(m);
        impl->columnTypes.append(m < 0 ? FieldType::Memo : FieldType(m));
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<FieldValue> row;
        row.reserve(size_t(n));
        for (int c = 0; c < n; ++c)
            row.push_back(mode[c] < 0 ? readByStorage(st, c) : readAs(st, c, FieldType(mode[c])));
        impl->rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        m_conn->setError();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE)
        return nullptr;
    impl->pos = impl->rows.empty() ? -1 : 0;
    impl->maxVisited = impl->pos;
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

bool Database::beginTransaction()
{
    if (!isOpen())
        return false;
    const bool ok = m_conn->depth == 0
                        ? m_conn->exec("BEGIN IMMEDIATE")
                        : m_conn->exec(QStringLiteral("SAVEPOINT z%1").arg(m_conn->depth).toUtf8().constData());
    if (ok)
        ++m_conn->depth;
    return ok;
}

bool Database::commit()
{
    if (!isOpen() || m_conn->depth == 0)
        return false;
    bool ok;
    if (m_conn->depth == 1)
        ok = m_conn->exec("COMMIT");
    else
        ok = m_conn->exec(QStringLiteral("RELEASE z%1").arg(m_conn->depth - 1).toUtf8().constData());
    if (ok)
        --m_conn->depth;
    ++m_conn->generation;
    return ok;
}

bool Database::rollback()
{
    if (!isOpen() || m_conn->depth == 0)
        return false;
    bool ok;
    if (m_conn->depth == 1) {
        ok = m_conn->exec("ROLLBACK");
        if (!ok && sqlite3_get_autocommit(m_conn->db))
            ok = true; // the engine already rolled back
    } else {
        const QByteArray sp = QStringLiteral("z%1").arg(m_conn->depth - 1).toUtf8();
        ok = m_conn->exec(("ROLLBACK TO " + sp).constData()) && m_conn->exec(("RELEASE " + sp).constData());
    }
    if (ok)
        --m_conn->depth;
    ++m_conn->generation;
    return ok;
}

int Database::transactionDepth() const
{
    return m_conn ? m_conn->depth : 0;
}

bool Database::backupTo(const QString &path)
{
    if (!isOpen())
        return false;
    // Into a temporary file beside the target, renamed over it at the end,
    // so a failed backup never leaves half a copy under the real name.
    const QString tmp = path + QStringLiteral(".tmp");
    QFile::remove(tmp);
    sqlite3 *dest = nullptr;
    const QByteArray p = QFile::encodeName(tmp);
    if (sqlite3_open_v2(p.constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        sqlite3_close_v2(dest);
        return false;
    }
    bool ok = false;
    if (sqlite3_backup *b = sqlite3_backup_init(dest, "main", m_conn->db, "main")) {
        const int rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        ok = rc == SQLITE_DONE;
    }
    if (!ok)
        m_conn->lastError = QString::fromUtf8(sqlite3_errmsg(dest));
    sqlite3_close_v2(dest);
    if (!ok) {
        QFile::remove(tmp);
        return false;
    }
    QFile::remove(path);
    return QFile::rename(tmp, path);
}

} // namespace db
