// The engine layer over SQLite: connections, the schema read back from the
// file, value conversion between fields and SQLite storage, table cursors
// that navigate by key with a read-ahead batch, query snapshots,
// transactions and backup. See Database.h for the storage rules.
#include "platform/Database.h"

#include "platform/SafeFile.h"
#include "platform/TurkishText.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <cmath>
#include <limits>

namespace db {

namespace {

constexpr int kBatch = 256;          // rows read ahead by a move
// How long a statement waits for another computer's lock before it
// fails busy: as long as a book read under the file's read lock can take
// on a loaded machine or a network folder (a journal of a million lines
// took up to 28.6 s under the lock on a heavily loaded one,
// bench/README.md), so a save behind it goes in.
constexpr int kBusyTimeoutMs = 60000;
constexpr int kWaitCursorAfterMs = 300; // a longer wait shows the wait cursor
constexpr size_t kHeaderMap = 100; // the database header
constexpr int kHashChunk = 100;      // columns per call of zrowhash()

int gBusyTimeoutMs = kBusyTimeoutMs;                          // testing::setBusyTimeout
testing::FolderKind gFolderKind = testing::FolderKind::Detect; // testing::setFolderKind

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

// The number of the ASCII digits of s from at to at + n, or -1.
int digitsAt(const QString &s, qsizetype at, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[at + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "yyyy-MM-dd" and "HH:mm:ss" read by hand, as the engine stores them:
// the format parser costs more than the rest of a row's read. Anything
// else (or an impossible date) takes the parser's way.
QDate isoDate(const QString &s)
{
    if (s[4] == u'-' && s[7] == u'-') {
        const int y = digitsAt(s, 0, 4), m = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
        if (y >= 0 && m >= 0 && d >= 0) {
            const QDate date(y, m, d);
            if (date.isValid())
                return date;
        }
    }
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QTime isoTime(const QString &s)
{
    if (s[13] == u':' && s[16] == u':') {
        const int h = digitsAt(s, 11, 2), m = digitsAt(s, 14, 2), sec = digitsAt(s, 17, 2);
        if (h >= 0 && m >= 0 && sec >= 0) {
            const QTime time(h, m, sec);
            if (time.isValid())
                return time;
        }
    }
    return QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
}

QDateTime parseDateText(const QString &s)
{
    if (s.size() >= 10) {
        const QDate d = isoDate(s);
        if (d.isValid()) {
            QTime t(0, 0);
            if (s.size() >= 19)
                t = isoTime(s);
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

// A value exactly as SQLite holds it. A walk resumes from the stored key
// of the record it stands on, bound back unchanged: a value converted on
// the way (a REAL in a Currency or Single field, a date in another form)
// would land the walk elsewhere in the index.
struct Stored {
    int type = SQLITE_NULL;
    int64_t i = 0;
    double d = 0;
    QByteArray bytes; // TEXT (UTF-8) or BLOB
};

void bindStored(sqlite3_stmt *st, int n, const Stored &v)
{
    switch (v.type) {
    case SQLITE_INTEGER:
        sqlite3_bind_int64(st, n, v.i);
        break;
    case SQLITE_FLOAT:
        sqlite3_bind_double(st, n, v.d);
        break;
    case SQLITE_TEXT:
        sqlite3_bind_text(st, n, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT);
        break;
    case SQLITE_BLOB:
        if (v.bytes.isEmpty())
            sqlite3_bind_zeroblob(st, n, 0);
        else
            sqlite3_bind_blob(st, n, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_null(st, n);
    }
}

Stored storedInteger(int64_t i)
{
    Stored s;
    s.type = SQLITE_INTEGER;
    s.i = i;
    return s;
}

// How a value is stored: by its own kind (query parameters, canonical
// field values).
Stored storedOf(const FieldValue &v)
{
    Stored s;
    switch (v.kind()) {
    case FieldValue::Kind::Empty:
    case FieldValue::Kind::Null:
        break;
    case FieldValue::Kind::Text:
        s.type = SQLITE_TEXT;
        s.bytes = v.toText().toUtf8();
        break;
    case FieldValue::Kind::Boolean:
        s = storedInteger(v.toBool() ? -1 : 0);
        break;
    case FieldValue::Kind::Byte:
    case FieldValue::Kind::Integer:
    case FieldValue::Kind::Long:
        s = storedInteger(v.toInt64());
        break;
    case FieldValue::Kind::Currency:
        s = storedInteger(v.toCurrency().raw());
        break;
    case FieldValue::Kind::Single:
    case FieldValue::Kind::Double:
        s.type = SQLITE_FLOAT;
        s.d = v.toDouble();
        break;
    case FieldValue::Kind::Date:
        s.type = SQLITE_TEXT;
        s.bytes = dateText(v.toDateTime()).toUtf8();
        break;
    case FieldValue::Kind::Binary:
        s.type = SQLITE_BLOB;
        s.bytes = v.toBinary();
        break;
    }
    return s;
}

void bindValue(sqlite3_stmt *st, int i, const FieldValue &v)
{
    bindStored(st, i, storedOf(v));
}

QString columnText(sqlite3_stmt *st, int c)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
    return QString::fromUtf8(p, sqlite3_column_bytes(st, c));
}

// One column of a result row as SQLite holds it, read without conversion.
struct View {
    int type = SQLITE_NULL;
    int64_t i = 0;
    double d = 0;
    const char *p = nullptr; // TEXT or BLOB
    int n = 0;
};

View viewOf(sqlite3_stmt *st, int c)
{
    View v;
    v.type = sqlite3_column_type(st, c);
    switch (v.type) {
    case SQLITE_INTEGER: v.i = sqlite3_column_int64(st, c); break;
    case SQLITE_FLOAT: v.d = sqlite3_column_double(st, c); break;
    case SQLITE_TEXT:
        v.p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        v.n = sqlite3_column_bytes(st, c);
        break;
    case SQLITE_BLOB:
        v.p = static_cast<const char *>(sqlite3_column_blob(st, c));
        v.n = sqlite3_column_bytes(st, c);
        break;
    default: break;
    }
    return v;
}

View viewOf(sqlite3_value *value)
{
    View v;
    v.type = sqlite3_value_type(value);
    switch (v.type) {
    case SQLITE_INTEGER: v.i = sqlite3_value_int64(value); break;
    case SQLITE_FLOAT: v.d = sqlite3_value_double(value); break;
    case SQLITE_TEXT:
        v.p = reinterpret_cast<const char *>(sqlite3_value_text(value));
        v.n = sqlite3_value_bytes(value);
        break;
    case SQLITE_BLOB:
        v.p = static_cast<const char *>(sqlite3_value_blob(value));
        v.n = sqlite3_value_bytes(value);
        break;
    default: break;
    }
    return v;
}

Stored storedFrom(const View &v)
{
    Stored s;
    s.type = v.type;
    s.i = v.i;
    s.d = v.d;
    if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB)
        s.bytes = QByteArray(v.p, v.n);
    return s;
}

// A fingerprint of a row's stored values, computed alike on a row read
// here and, through the SQL function zrowhash(), on the row in the file
// when it is written: an update or delete then touches the row only when
// it is still the one the cursor read. zrowhash(seed, c1, ..., cn) hashes
// up to kHashChunk columns; longer rows chain it, the seed being the
// previous chunk's hash (0 for the first).
class RowHash {
public:
    explicit RowHash(uint64_t seed) : m_h(seed ^ 0x9E3779B97F4A7C15ull) {}

    void add(const View &v)
    {
        word(uint64_t(v.type));
        switch (v.type) {
        case SQLITE_INTEGER: word(uint64_t(v.i)); break;
        case SQLITE_FLOAT: {
            uint64_t bits;
            std::memcpy(&bits, &v.d, sizeof bits);
            word(bits);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            word(uint64_t(v.n));
            int k = 0;
            for (; k + 8 <= v.n; k += 8) {
                uint64_t w;
                std::memcpy(&w, v.p + k, 8);
                word(w);
            }
            if (k < v.n) {
                uint64_t w = 0;
                std::memcpy(&w, v.p + k, size_t(v.n - k));
                word(w);
            }
            break;
        }
        default: break;
        }
    }

    uint64_t done() const
    {
        uint64_t h = m_h;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return h;
    }

private:
    void word(uint64_t w)
    {
        m_h ^= w * 0xBF58476D1CE4E5B9ull;
        m_h = ((m_h << 27) | (m_h >> 37)) * 0x94D049BB133111EBull;
    }

    uint64_t m_h;
};

// ztrupper(text): the search folding of turkish::foldForSearch, so that
// a name search folds the column as the program folds the typed text.
void searchFold(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    thread_local std::string folded;
    turkish::foldUtf8ForSearch(text, bytes, folded);
    sqlite3_result_text(ctx, folded.data(), int(folded.size()), SQLITE_TRANSIENT);
}

// zamountsum(x) (see the header). SQLite's SUM step by step: a value
// that is no number (TEXT that reads as none, a BLOB) is added as its
// double, as SUM adds it; every value goes into the double sum, and the
// whole sum is kept until the first value that is not an INTEGER or an
// overflow. The only test beside SUM's own is of a stored REAL: an
// INTEGER, all a program's own amounts, costs nothing more. The INTEGER
// is tested first and returns at once: folding the TEXT and BLOB branch
// into it cost seven instructions a value (0.5% of the journal check).
struct AmountSum {
    double real;
    int64_t whole;
    int64_t count;
    bool approximate; // a value that is not an INTEGER was added
    bool overflow;    // the whole sum left 64 bits first
    bool amountless;  // a REAL without a Currency value was added
};

// An INTEGER value, as SUM adds it: into the double sum, and into the
// whole sum until the first value that is not an INTEGER or an overflow.
inline void addWhole(AmountSum *s, int64_t i)
{
    s->real += double(i);
    if (!s->approximate && !s->overflow && __builtin_add_overflow(s->whole, i, &s->whole))
        s->approximate = s->overflow = true;
}

void amountSumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<AmountSum *>(sqlite3_aggregate_context(ctx, sizeof(AmountSum)));
    if (!s)
        return; // SQLite has set the error
    sqlite3_value *v = argv[0];
    int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER) {
        ++s->count;
        addWhole(s, sqlite3_value_int64(v));
        return;
    }
    if (type == SQLITE_FLOAT) {
        const double d = sqlite3_value_double(v);
        if (!Currency::fromStoredReal(d))
            s->amountless = true;
        ++s->count;
        s->real += d;
        s->approximate = true;
        return;
    }
    if (type == SQLITE_NULL)
        return;
    // TEXT or BLOB: as SUM reads it.
    type = sqlite3_value_numeric_type(v);
    ++s->count;
    if (type == SQLITE_INTEGER) {
        addWhole(s, sqlite3_value_int64(v));
    } else {
        s->real += sqlite3_value_double(v);
        s->approximate = true;
    }
}

void amountSumFinal(sqlite3_context *ctx)
{
    const auto *s = static_cast<const AmountSum *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0)
        sqlite3_result_int64(ctx, 0);
    else if (s->amountless)
        sqlite3_result_null(ctx);
    else if (s->overflow)
        sqlite3_result_error(ctx, "integer overflow", -1);
    else if (s->approximate)
        sqlite3_result_double(ctx, s->real);
    else
        sqlite3_result_int64(ctx, s->whole);
}

void zrowhash(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    RowHash h(uint64_t(sqlite3_value_int64(argv[0])));
    for (int i = 1; i < argc; ++i)
        h.add(viewOf(argv[i]));
    sqlite3_result_int64(ctx, int64_t(h.done()));
}

// A REAL in a Currency field, written there by SQL arithmetic, holds
// ten-thousandths like the INTEGERs beside it (Currency::fromStoredReal).
// Null when it has no Currency value.
FieldValue currencyFromReal(double d)
{
    const std::optional<Currency> c = Currency::fromStoredReal(d);
    return c ? FieldValue(*c) : FieldValue::null();
}

// The stored value v of column c as a value of field type t. A storage
// class the field does not hold itself is converted by SQLite's rules.
FieldValue fieldFrom(const View &v, FieldType t, sqlite3_stmt *st, int c)
{
    if (v.type == SQLITE_NULL)
        return FieldValue::null();
    auto whole = [&] { return v.type == SQLITE_INTEGER ? v.i : sqlite3_column_int64(st, c); };
    auto real = [&] {
        return v.type == SQLITE_FLOAT     ? v.d
               : v.type == SQLITE_INTEGER ? double(v.i)
                                          : sqlite3_column_double(st, c);
    };
    switch (t) {
    case FieldType::Boolean: return FieldValue::boolean(whole() != 0);
    case FieldType::Byte: {
        // Only another program stores a number outside 0 to 255 here. It
        // reads as 255, never cut to a smaller number that means something
        // else: a line's side of 256 would read as 0, a debit, while every
        // sum counts any side but 0 as credit.
        const int64_t w = whole();
        return FieldValue::byte(w >= 0 && w <= 255 ? uint8_t(w) : uint8_t(255));
    }
    case FieldType::Integer: return FieldValue::integer(int16_t(whole()));
    case FieldType::Long: return FieldValue(int32_t(whole()));
    case FieldType::Currency:
        if (v.type == SQLITE_FLOAT)
            return currencyFromReal(v.d);
        return FieldValue(Currency::fromRaw(whole()));
    case FieldType::Single: return FieldValue::single(float(real()));
    case FieldType::Double: return FieldValue(real());
    case FieldType::Date:
        if (v.type == SQLITE_TEXT)
            return FieldValue(parseDateText(QString::fromUtf8(v.p, v.n)));
        return FieldValue(fromSerial(real()));
    case FieldType::Text:
    case FieldType::Memo:
        if (v.type == SQLITE_TEXT)
            return FieldValue(QString::fromUtf8(v.p, v.n));
        return FieldValue(columnText(st, c));
    case FieldType::Binary:
        if (v.type == SQLITE_TEXT || v.type == SQLITE_BLOB)
            return FieldValue::binary(QByteArray(v.p, v.n));
        return FieldValue::binary(QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)),
                                             sqlite3_column_bytes(st, c)));
    }
    return FieldValue::null();
}

// Reads column c of a row as a value of field type t.
FieldValue readAs(sqlite3_stmt *st, int c, FieldType t)
{
    return fieldFrom(viewOf(st, c), t, st, c);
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

// Read failures as opposed to statements the engine refuses.
bool isReadFailure(int code)
{
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

// File systems whose pages another computer changes behind this one's
// memory mapping: the mapped change counter may lag there.
bool onNetworkFolder(const QByteArray &path)
{
    switch (gFolderKind) {
    case testing::FolderKind::Local: return false;
    case testing::FolderKind::Network: return true;
    case testing::FolderKind::Detect: break;
    }
    struct statfs fs;
    if (statfs(path.constData(), &fs) != 0)
        return false;
    switch (uint32_t(fs.f_type)) {
    case 0x6969u:     // NFS
    case 0x517Bu:     // SMB
    case 0xFF534D42u: // CIFS
    case 0xFE534D42u: // SMB2
    case 0x65735546u: // FUSE (sshfs and the like)
    case 0x01021997u: // 9P
    case 0x00C36400u: // Ceph
    case 0x5346414Fu: // AFS
    case 0x73757245u: // Coda
        return true;
    default:
        return false;
    }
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
    QString hashCall;              // zrowhash(...) over every field
    QList<int> identity;           // columns of the unique indexes

    int column(const QString &n) const { return columnOf.value(n.toLower(), -1); }
    const IndexInfo *index(const QString &n) const
    {
        for (const IndexInfo &i : indexes)
            if (i.def.name.compare(n, Qt::CaseInsensitive) == 0)
                return &i;
        return nullptr;
    }
};

std::function<void()> gStatementDone; // see testing::setStatementDone
bool gTableReadsDone = false;

void statementDone()
{
    if (gStatementDone)
        gStatementDone();
}

void tableReadDone()
{
    if (gTableReadsDone)
        statementDone();
}

int gWritesUntilFailure = 0; // see testing::failNthWrite
std::atomic<int> gReadLocksHeld{0}; // see testing::readLockHeld
std::atomic<uint64_t> gConnectionsOpened{0}; // numbers connections (ChangeStamp::connection)

// The commit hook: counts this connection's commits (ChangeStamp::own).
int countCommit(void *connection);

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

bool testing::readLockHeld()
{
    return gReadLocksHeld > 0;
}

void testing::setBusyTimeout(int milliseconds)
{
    gBusyTimeoutMs = milliseconds > 0 ? milliseconds : kBusyTimeoutMs;
}

void testing::setFolderKind(FolderKind kind)
{
    gFolderKind = kind;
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
    int lastCode = SQLITE_OK; // of the last failure
    int depth = 0;
    bool aborted = false;    // the engine rolled the open transaction back
    bool network = false;    // see onNetworkFolder()
    bool openReadFailed = false; // the last open of a cursor could not read
    uint64_t generation = 0; // bumped by commits, rollbacks, schema changes
    uint64_t ownCommits = 0; // write transactions committed here (commit hook)
    // This connection's number among every connection the process opens
    // (ChangeStamp::connection).
    const uint64_t serial = ++gConnectionsOpened;
    bool readLocked = false; // beginLockedRead() holds the shared lock
    int busyTimeoutMs = kBusyTimeoutMs;             // see waitForLock()
    std::chrono::steady_clock::time_point busySince; // the current wait's start
    bool waitCursorShown = false;                    // during the current wait
    bool busyFailure = false; // see Database::fileBusy()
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
            if (depth > 0 || readLocked)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
            db = nullptr;
        }
        depth = 0;
        aborted = false;
        if (readLocked)
            --gReadLocksHeld;
        readLocked = false;
        ++generation;
    }

    void setError()
    {
        lastError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("closed");
        lastCode = db ? sqlite3_extended_errcode(db) : SQLITE_MISUSE;
        noteBusy();
        noteAbort();
    }

    // A lock another connection held past the busy timeout: kept until
    // the next write or unit of work begins (Database::fileBusy).
    void noteBusy()
    {
        const int code = lastCode & 0xFF;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            busyFailure = true;
    }

    // SQLite rolls the whole transaction back by itself on some failures
    // (disk full, I/O error); the unit of work is then over, whatever the
    // layer's count of levels says.
    void noteAbort()
    {
        if (db && depth > 0 && !aborted && sqlite3_get_autocommit(db)) {
            aborted = true;
            ++generation;
        }
    }

    // False, with the reason kept, when a write must not run: the unit of
    // work it belongs to was rolled back by the engine, and the write
    // would otherwise be committed on its own.
    bool writeAllowed()
    {
        if (depth == 0)
            busyFailure = false; // fileBusy() tells of this write or unit of work only
        if (readLocked) {
            lastError = QStringLiteral("the file is held for a read; nothing is written inside it");
            lastCode = SQLITE_MISUSE;
            return false;
        }
        noteAbort();
        if (!aborted)
            return true;
        lastError = QStringLiteral("the transaction was rolled back by the engine; "
                                   "roll the unit of work back");
        lastCode = SQLITE_ABORT;
        return false;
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
            lastCode = sqlite3_extended_errcode(db);
            sqlite3_free(err);
            noteBusy();
            noteAbort();
            return false;
        }
        return true;
    }

    // Asks the engine, under its lock, whether another connection
    // committed; false when it cannot be asked.
    bool checkDataVersion()
    {
        sqlite3_stmt *st = prepare(QStringLiteral("PRAGMA data_version"));
        if (!st)
            return false;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const int64_t dv = sqlite3_column_int64(st, 0);
            if (dv != dataVersion) {
                dataVersion = dv;
                ++generation;
            }
        } else {
            setError();
        }
        sqlite3_reset(st);
        return rc == SQLITE_ROW;
    }

    // A value that changes whenever this or another connection changed
    // the data; cheap enough to ask on every move. On a local disk the
    // file change counter (bytes 24..27 of the header), which moves with
    // every commit of any connection in rollback-journal mode, is read from
    // a shared mapping of the header at no system call, and at most every
    // 50 ms the engine is asked as well. On a network folder the mapping
    // may lag behind another computer's commit, so the engine is asked at
    // every call; *ok is false when it cannot be.
    uint64_t stamp(bool *ok = nullptr)
    {
        if (ok)
            *ok = true;
        if (!db)
            return 0;
        if (header) {
            const volatile unsigned char *b = header + 24;
            const uint32_t v = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16)
                               | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
            if (v != fileCounter) {
                fileCounter = v;
                ++generation;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (network || now - lastLockedCheck >= std::chrono::milliseconds(50)) {
            lastLockedCheck = now;
            if (!checkDataVersion() && network && ok)
                *ok = false;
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
    QStringList tableNames(bool *ok = nullptr);
};

namespace {

// The wait cursor from now until the program is back in its event loop:
// a wait for the file blocks the window's thread, so the event loop turns
// again only once the statement has got the file or given up. The queued
// call owns the cursor and restores it when it is done with, however the
// wait ended.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor()
    {
        if (QGuiApplication::instance())
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

void showWaitCursorUntilIdle()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QGuiApplication *>(app) || QThread::currentThread() != app->thread())
        return;
    auto cursor = std::make_shared<WaitCursor>();
    QMetaObject::invokeMethod(app, [cursor] {}, Qt::QueuedConnection);
}

// The busy handler: while another connection holds the lock a statement
// needs (a writer's BEGIN IMMEDIATE or COMMIT behind a reader, a read
// behind a commit), sleeps in short steps and lets the engine try again,
// until the connection's busy timeout has passed since the wait began;
// then the statement fails busy. A wait longer than a moment shows the
// wait cursor.
int waitForLock(void *connection, int count)
{
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kLast = int(std::size(kSteps)) - 1;
    auto *c = static_cast<Connection *>(connection);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
        c->busySince = now;
        c->waitCursorShown = false;
    }
    const int64_t waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - c->busySince).count();
    if (waited >= c->busyTimeoutMs)
        return 0;
    if (waited >= kWaitCursorAfterMs && !c->waitCursorShown) {
        c->waitCursorShown = true;
        showWaitCursorUntilIdle();
    }
    const int step = kSteps[count < kLast ? count : kLast];
    sqlite3_sleep(int(std::min<int64_t>(step, c->busyTimeoutMs - waited)));
    return 1;
}

} // namespace

QStringList Connection::tableNames(bool *ok)
{
    QStringList names;
    if (ok)
        *ok = false;
    sqlite3_stmt *st = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite!_%' "
        "ESCAPE '!' ORDER BY rowid"));
    if (!st)
        return names;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        names.append(columnText(st, 0));
    if (rc != SQLITE_DONE)
        setError();
    sqlite3_reset(st);
    if (ok)
        *ok = rc == SQLITE_DONE;
    return rc == SQLITE_DONE ? names : QStringList();
}

std::shared_ptr<TableInfo> Connection::table(const QString &name)
{
    if (!db)
        return nullptr;
    // Another computer may have added a table or field.
    sqlite3_stmt *sv = prepare(QStringLiteral("PRAGMA schema_version"));
    if (!sv)
        return nullptr;
    const int rc = sqlite3_step(sv);
    const int v = rc == SQLITE_ROW ? sqlite3_column_int(sv, 0) : -1;
    if (rc != SQLITE_ROW)
        setError();
    sqlite3_reset(sv);
    if (rc != SQLITE_ROW)
        return nullptr; // the file cannot be read now
    if (v != schemaVersion) {
        schemaVersion = v;
        tables.clear();
    }
    const QString key = name.toLower();
    if (auto t = tables.value(key))
        return t;

    QString realName;
    bool listed = false;
    for (const QString &n : tableNames(&listed))
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            realName = n;
    if (!listed)
        return nullptr;
    if (realName.isEmpty()) {
        lastError = QStringLiteral("no such table: %1").arg(name);
        lastCode = SQLITE_ERROR;
        return nullptr;
    }

    auto info = std::make_shared<TableInfo>();
    info->name = realName;
    const QByteArray tn = realName.toUtf8();
    sqlite3_stmt *cols = prepare(QStringLiteral("SELECT name, \"notnull\" FROM pragma_table_info(?1)"));
    if (!cols)
        return nullptr;
    sqlite3_bind_text(cols, 1, tn.constData(), int(tn.size()), SQLITE_TRANSIENT);
    int crc;
    while ((crc = sqlite3_step(cols)) == SQLITE_ROW) {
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
    if (crc != SQLITE_DONE)
        setError();
    sqlite3_reset(cols);
    sqlite3_clear_bindings(cols);
    if (crc != SQLITE_DONE)
        return nullptr;

    sqlite3_stmt *idx = prepare(QStringLiteral(
        "SELECT m.name, i.name FROM sqlite_master m, pragma_index_info(m.name) i "
        "WHERE m.type='index' AND m.tbl_name=?1 ORDER BY m.rowid"));
    if (idx) {
        sqlite3_bind_text(idx, 1, tn.constData(), int(tn.size()), SQLITE_TRANSIENT);
        int irc;
        while ((irc = sqlite3_step(idx)) == SQLITE_ROW) {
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
        if (irc != SQLITE_DONE)
            setError();
        sqlite3_reset(idx);
        sqlite3_clear_bindings(idx);
        if (irc != SQLITE_DONE)
            return nullptr;
    } else {
        return nullptr;
    }
    QStringList sel{QStringLiteral("rowid")};
    for (const FieldDef &f : info->fields)
        sel.append(quoted(f.name));
    info->selectList = sel.join(QStringLiteral(", "));
    QString call = QStringLiteral("0");
    for (qsizetype first = 1; first < sel.size(); first += kHashChunk)
        call = QStringLiteral("zrowhash(%1, %2)")
                   .arg(call, sel.mid(first, kHashChunk).join(QStringLiteral(", ")));
    info->hashCall = call;
    for (const IndexInfo &ii : std::as_const(info->indexes))
        if ((ii.def.unique || ii.def.primary) && ii.column >= 0 && !info->identity.contains(ii.column))
            info->identity.append(ii.column);
    tables.insert(key, info);
    return info;
}

// ---------------------------------------------------------------------
// Cursors

struct Row {
    int64_t rowid = 0;
    std::vector<FieldValue> values;
    Stored key;         // the current index's field, as stored
    int keyColumn = -1; // the column key was read from
    uint64_t hash = 0;  // RowHash of the stored values
};

struct Recordset::Impl {
    // Empty: before the first and after the last record at once.
    enum class State { Bof, Eof, Empty, OnRow, Nowhere };

    std::shared_ptr<Connection> conn;
    bool table = false;
    bool open = true;

    // Table cursors.
    std::shared_ptr<TableInfo> info;
    const IndexInfo *index = nullptr;
    QString indexName;
    bool noMatch = false;
    State state = State::Empty;
    Row current;               // valid when OnRow; its position when Nowhere after delete
    bool havePosition = false; // current holds a position to move from
    uint64_t currentStamp = 0;
    std::vector<Row> batch;    // rows following `current` in batchForward order
    size_t batchPos = 0;
    bool batchForward = true;
    bool batchAtEnd = false;   // the batch reaches the end of the table
    uint64_t batchStamp = 0;
    bool readFailed = false;   // the last move, seek or read could not read
    QString readError;
    // A field read could not read the record again and answered the values
    // read before: the next move or seek answers false, as a failed move
    // does, so the walk that read the field stops and says so.
    bool failurePending = false;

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

    void clearFailure()
    {
        readFailed = false;
        readError.clear();
    }

    // The start of every move or seek of a table cursor: false, keeping
    // the failure and the place, when a field read failed since the last.
    bool startMove()
    {
        mode = EditMode::None;
        if (failurePending) {
            failurePending = false;
            return false;
        }
        clearFailure();
        return true;
    }

    // A read that failed: the cursor stays where it was.
    bool failRead()
    {
        readFailed = true;
        readError = conn ? conn->lastError : QString();
        return false;
    }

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
    // appends them to out with their stored key and hash; returns rows
    // read, -1 when the file could not be read.
    int fetch(const QString &where, const QString &order, int limit,
              const std::vector<Stored> &params, std::vector<Row> *out, int64_t offset = 0)
    {
        const int np = int(params.size());
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3%4 LIMIT ?%5%6")
                                .arg(info->selectList, quoted(info->name),
                                     where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                                     order, QString::number(np + 1),
                                     offset > 0 ? QStringLiteral(" OFFSET ?%1").arg(np + 2)
                                                : QString());
        sqlite3_stmt *st = conn->prepare(sql);
        if (!st)
            return -1;
        for (int i = 0; i < np; ++i)
            bindStored(st, i + 1, params[size_t(i)]);
        sqlite3_bind_int(st, np + 1, limit);
        if (offset > 0)
            sqlite3_bind_int64(st, np + 2, offset);
        const int keyCol = index ? index->column : -1;
        const int nf = int(info->fields.size());
        int n = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row r;
            r.rowid = sqlite3_column_int64(st, 0);
            r.values.reserve(size_t(nf));
            RowHash hash(0);
            for (int c = 0; c < nf; ++c) {
                if (c > 0 && c % kHashChunk == 0)
                    hash = RowHash(hash.done());
                const View v = viewOf(st, c + 1);
                hash.add(v);
                if (c == keyCol) {
                    r.key = storedFrom(v);
                    r.keyColumn = c;
                }
                r.values.push_back(fieldFrom(v, info->fields[c].type, st, c + 1));
            }
            r.hash = hash.done();
            out->push_back(std::move(r));
            ++n;
        }
        if (rc != SQLITE_DONE)
            conn->setError();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        tableReadDone();
        return rc == SQLITE_DONE ? n : -1;
    }

    // Reads the row with rowid; 1 found, 0 gone, -1 not readable.
    int readRow(int64_t rowid, std::vector<Row> *out)
    {
        return fetch(QStringLiteral("rowid = ?1"), QString(), 1, {storedInteger(rowid)}, out);
    }

    // The stored key of the current index for the row `from`. A row read
    // under another index is read again; when it changed since, its value
    // as read is bound by its own kind. False when the file cannot be read.
    bool keyOf(const Row &from, Stored *key)
    {
        const int col = index->column;
        if (from.keyColumn == col) {
            *key = from.key;
            return true;
        }
        std::vector<Row> r;
        const int n = readRow(from.rowid, &r);
        if (n < 0)
            return false;
        *key = n == 1 && r[0].hash == from.hash ? r[0].key : storedOf(from.values[size_t(col)]);
        return true;
    }

    // Fills the batch with up to want rows after (forward) or before the
    // position `from`; with from == nullptr, from the start (or end).
    // False, with an empty batch, when the file cannot be read.
    bool fillBatch(const Row *from, bool forward, int want = kBatch)
    {
        batch.clear();
        batchPos = 0;
        batchForward = forward;
        batchAtEnd = false;
        bool ok = true;
        batchStamp = conn->stamp(&ok);
        if (!ok)
            return false;
        const QString order = orderBy(forward);
        const QLatin1String cmp = forward ? QLatin1String(">") : QLatin1String("<");
        auto more = [&] { return int(batch.size()) < want; };
        bool read = true;
        if (!from) {
            read = fetch(QString(), order, want, {}, &batch) >= 0;
        } else if (!index) {
            read = fetch(QStringLiteral("rowid %1 ?1").arg(cmp), order, want,
                         {storedInteger(from->rowid)}, &batch) >= 0;
        } else {
            Stored key;
            if (!keyOf(*from, &key))
                return false;
            const QString col = keyColumn();
            const QString rowidOrder = forward ? QStringLiteral(" ORDER BY rowid")
                                               : QStringLiteral(" ORDER BY rowid DESC");
            const Stored rid = storedInteger(from->rowid);
            if (key.type == SQLITE_NULL) {
                read = fetch(QStringLiteral("%1 IS NULL AND rowid %2 ?1").arg(col, cmp), rowidOrder,
                             want, {rid}, &batch) >= 0;
                if (read && forward && more())
                    read = fetch(QStringLiteral("%1 IS NOT NULL").arg(col), order,
                                 want - int(batch.size()), {}, &batch) >= 0;
            } else {
                read = fetch(QStringLiteral("%1 = ?1 AND rowid %2 ?2").arg(col, cmp), rowidOrder,
                             want, {key, rid}, &batch) >= 0;
                if (read && more())
                    read = fetch(QStringLiteral("%1 %2 ?1").arg(col, cmp), order,
                                 want - int(batch.size()), {key}, &batch) >= 0;
                if (read && !forward && more())
                    read = fetch(QStringLiteral("%1 IS NULL").arg(col), order,
                                 want - int(batch.size()), {}, &batch) >= 0;
            }
        }
        if (!read) {
            batch.clear();
            return false;
        }
        batchAtEnd = more();
        return true;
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
        if (!startMove())
            return false;
        if (!alive() || state == State::Empty)
            return false;
        if (state == State::Nowhere && !havePosition)
            return false;
        if (state == (forward ? State::Eof : State::Bof))
            return false;
        if (state == (forward ? State::Bof : State::Eof))
            return moveEnd(forward);
        // From a record, or from the place of a deleted one.
        bool ok = true;
        const uint64_t now = conn->stamp(&ok);
        if (!ok)
            return failRead();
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
        if (!fillBatch(&from, forward))
            return failRead();
        if (batch.empty()) {
            state = forward ? State::Eof : State::Bof;
            return false;
        }
        land(std::move(batch[batchPos++]), batchStamp);
        return true;
    }

    // To the first (or last) record, reading ahead want rows.
    bool moveEnd(bool first, int want = kBatch)
    {
        if (!startMove())
            return false;
        if (!alive())
            return false;
        if (!fillBatch(nullptr, first, want))
            return failRead();
        if (batch.empty()) {
            state = State::Empty;
            havePosition = false;
            return false;
        }
        land(std::move(batch[batchPos++]), batchStamp);
        return true;
    }

    // Whether r, read again by the rowid of the current record, is still
    // that record: its unique keys are the same. SQLite gives the rowid of
    // the last record to the next one added after it was deleted.
    bool sameRecord(const Row &r) const
    {
        for (int c : std::as_const(info->identity))
            if (!(r.values[size_t(c)] == current.values[size_t(c)]))
                return false;
        return true;
    }

    // Re-reads the current record when this connection changed the data
    // since it was read: own writes show at once, another computer's at
    // the next move. False when there is no current record, when it is
    // gone (or another record holds its rowid now), or when it cannot be
    // read.
    bool refresh(bool *unreadable = nullptr)
    {
        if (unreadable)
            *unreadable = false;
        if (state != State::OnRow || !alive())
            return false;
        const uint64_t now = conn->localStamp();
        if (now == currentStamp)
            return true;
        std::vector<Row> r;
        const int n = readRow(current.rowid, &r);
        if (n < 0) {
            if (unreadable)
                *unreadable = true;
            return failRead();
        }
        if (n == 0 || !sameRecord(r[0])) {
            state = State::Nowhere; // the next move goes on from its place
            return recordChanged();
        }
        current = std::move(r[0]);
        currentStamp = now;
        return true;
    }

    // Whether the stored row of the current record is still the one read:
    // 1 yes, 0 no (changed or deleted by another computer), -1 unreadable.
    int stillAsRead()
    {
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?1 AND %2 = ?2")
                                .arg(quoted(info->name), info->hashCall);
        sqlite3_stmt *st = conn->prepare(sql);
        if (!st)
            return -1;
        sqlite3_bind_int64(st, 1, current.rowid);
        sqlite3_bind_int64(st, 2, int64_t(current.hash));
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            conn->setError();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
    }

    bool recordChanged()
    {
        conn->lastError = QStringLiteral("the record was changed or deleted since it was read");
        conn->lastCode = SQLITE_ABORT;
        return false;
    }

    bool seek(SeekOp op, const FieldValue &key)
    {
        if (!startMove())
            return false;
        noMatch = true;
        auto notFound = [this] {
            dropBatch();
            state = State::Nowhere;
            havePosition = false;
            return false;
        };
        if (!alive() || !index)
            return notFound();
        const FieldDef &f = info->fields[index->column];
        FieldValue k;
        if (!coerce(f, key, &k)) {
            // A text longer than its field equals no record, but it still
            // has its place in the index's order.
            const QString s = key.toText();
            if (op == SeekOp::Equal || f.type != FieldType::Text || key.isNull() || key.isEmpty()
                || s.size() <= f.size)
                return notFound();
            k = FieldValue(s);
        }
        if (k.isNull())
            return notFound();
        const QString col = keyColumn();
        const std::vector<Stored> p{storedOf(k)};
        std::vector<Row> r;
        int n = -1;
        switch (op) {
        case SeekOp::Equal:
            n = fetch(col + QStringLiteral(" = ?1"), QStringLiteral(" ORDER BY rowid"), 1, p, &r);
            break;
        case SeekOp::AtLeast:
            n = fetch(col + QStringLiteral(" >= ?1"), orderBy(true), 1, p, &r);
            break;
        case SeekOp::AtMost:
            n = fetch(col + QStringLiteral(" <= ?1"), orderBy(false), 1, p, &r);
            break;
        case SeekOp::Below:
            n = fetch(col + QStringLiteral(" < ?1"), orderBy(false), 1, p, &r);
            break;
        }
        if (n < 0)
            return failRead();
        if (r.empty())
            return notFound();
        dropBatch();
        noMatch = false;
        land(std::move(r[0]), conn->localStamp());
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
    return d->state == Impl::State::Bof || d->state == Impl::State::Empty;
}

bool Recordset::eof() const
{
    if (!d->table)
        return d->pos >= qsizetype(d->rows.size()) || d->rows.empty();
    return d->state == Impl::State::Eof || d->state == Impl::State::Empty;
}

int64_t Recordset::currentRowid() const
{
    return hasCurrent() && d->table ? d->current.rowid : 0;
}

bool Recordset::hasCurrent() const
{
    if (!isOpen())
        return false;
    if (!d->table)
        return d->pos >= 0 && d->pos < qsizetype(d->rows.size());
    return d->state == Impl::State::OnRow;
}

bool Recordset::readFailed() const
{
    return d->readFailed;
}

QString Recordset::readError() const
{
    return d->readError;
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
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    else
        d->conn->setError();
    sqlite3_reset(st);
    return n;
}

bool Recordset::setAbsolutePosition(int64_t position)
{
    if (!isOpen() || position < 0)
        return false;
    if (!d->table)
        return d->qmove(qsizetype(position));
    if (!d->startMove())
        return false;
    std::vector<Row> r;
    const int n = d->fetch(QString(), d->orderBy(true), 1, {}, &r, position);
    if (n < 0)
        return d->failRead();
    if (n != 1)
        return false;
    d->dropBatch();
    d->land(std::move(r[0]), d->conn->localStamp());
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
    bool unreadable = false;
    if (!d->refresh(&unreadable)) {
        if (!unreadable)
            return FieldValue(); // no current record, or it is gone
        // The record exists but cannot be read again now: never an empty
        // value that a sum would take as 0. The values read before, and
        // the failure stays for the next move to answer.
        d->failurePending = true;
    }
    if (ok)
        *ok = true;
    return d->current.values[size_t(c)];
}

void Recordset::readFailureReported()
{
    d->failurePending = false;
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

// Saves the edit buffer. An edit is written only onto the stored row the
// cursor read (same rowid, same stored values): when another computer has
// changed or deleted the record since, or SQLite has given its rowid to a
// new record, nothing is written and the answer is false. The edit stays
// pending after a failure.
bool Recordset::update()
{
    if (!d->table || d->mode == EditMode::None || !d->alive())
        return false;
    Impl &m = *d;
    const TableInfo &t = *m.info;
    if (!m.conn->writeAllowed())
        return false;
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
            // Nothing to write; the record must still be there as read.
            const int found = m.stillAsRead();
            if (found <= 0)
                return found < 0 ? false : m.recordChanged();
            m.mode = EditMode::None;
            return true;
        }
        QStringList sets;
        for (int i = 0; i < cols.size(); ++i)
            sets.append(cols[i] + QStringLiteral(" = ") + marks[i]);
        // A rowid and a hash bind as Currency does: the raw 64-bit integer.
        params.append(FieldValue(Currency::fromRaw(m.current.rowid)));
        params.append(FieldValue(Currency::fromRaw(int64_t(m.current.hash))));
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3 AND %4 = ?%5")
                  .arg(quoted(t.name), sets.join(QStringLiteral(", ")),
                       QString::number(params.size() - 1), t.hashCall,
                       QString::number(params.size()));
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
    const int changed = sqlite3_changes(m.conn->db);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE)
        return false;
    if (m.mode == EditMode::Edit) {
        if (changed == 0)
            return m.recordChanged();
        // The record as stored now is the one read from here on.
        std::vector<Row> r;
        if (m.readRow(m.current.rowid, &r) == 1) {
            m.current = std::move(r[0]);
            m.currentStamp = m.conn->localStamp();
        } else {
            m.current.values = m.buffer;
            m.currentStamp = ~uint64_t(0); // read again at the next use
        }
    }
    m.mode = EditMode::None;
    m.dropBatch();
    return true;
}

void Recordset::cancelUpdate()
{
    d->mode = EditMode::None;
}

// Deletes the current record when its stored row is still the one the
// cursor read; see update().
bool Recordset::deleteCurrent()
{
    if (!d->table || !d->refresh())
        return false;
    d->mode = EditMode::None;
    if (!d->conn->writeAllowed())
        return false;
    if (injectedWriteFailure(&d->conn->lastError))
        return false;
    sqlite3_stmt *st = d->conn->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1 AND %2 = ?2")
                                            .arg(quoted(d->info->name), d->info->hashCall));
    if (!st)
        return false;
    sqlite3_bind_int64(st, 1, d->current.rowid);
    sqlite3_bind_int64(st, 2, int64_t(d->current.hash));
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        d->conn->setError();
    const int changed = sqlite3_changes(d->conn->db);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE)
        return false;
    if (changed == 0)
        return d->recordChanged();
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
    c->busyTimeoutMs = gBusyTimeoutMs;
    sqlite3_busy_handler(c->db, waitForLock, c.get());
    sqlite3_commit_hook(c->db, countCommit, c.get());
    sqlite3_create_collation_v2(c->db, turkish::kCollationName, SQLITE_UTF8, nullptr, trCollate,
                                nullptr);
    sqlite3_create_function_v2(c->db, turkish::kSearchFoldFunction, 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               searchFold, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(c->db, "zamountsum", 1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, nullptr,
                               amountSumStep, amountSumFinal, nullptr);
    sqlite3_create_function_v2(c->db, "zrowhash", -1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                               zrowhash, nullptr, nullptr, nullptr);
    // Rollback journal: several computers may open one data folder. A
    // commit ends by deleting the journal; EXTRA syncs the folder after
    // the delete, or a power cut could bring the journal back and roll the
    // commit back at the next open.
    const QByteArray cache = "PRAGMA cache_size=-" + QByteArray::number(kCacheKiB)
                             + ";PRAGMA mmap_size=" + QByteArray::number(kMapBytes);
    if (!c->exec("PRAGMA journal_mode=DELETE") || !c->exec("PRAGMA synchronous=EXTRA")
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
    // The header's mapping shows other connections' commits only where
    // the mapping is shared with them: on a local disk.
    c->network = onNetworkFolder(p);
    const int fd = c->network ? -1 : ::open(p.constData(), O_RDONLY | O_CLOEXEC);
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
    if (!isOpen() || def.name.isEmpty() || def.fields.isEmpty() || def.name.contains(u'|')
        || !m_conn->writeAllowed())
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
    if (!isOpen() || !m_conn->writeAllowed())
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
    if (!isOpen() || !m_conn->writeAllowed())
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
    if (m_conn->depth == 0)
        m_conn->busyFailure = false;
    sqlite3_stmt *st = m_conn->prepare(sql);
    if (!st)
        return false;
    if (!sqlite3_stmt_readonly(st)
        && (!m_conn->writeAllowed() || injectedWriteFailure(&m_conn->lastError)))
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
    m_conn->openReadFailed = false;
    m_conn->lastCode = SQLITE_OK;
    auto t = m_conn->table(name);
    if (!t) {
        m_conn->openReadFailed = isReadFailure(m_conn->lastCode);
        return nullptr;
    }
    auto impl = std::make_unique<Recordset::Impl>();
    impl->conn = m_conn;
    impl->table = true;
    impl->info = t;
    // A new cursor stands on its first record in stored order; the moves
    // read ahead from there.
    impl->moveEnd(true, 1);
    if (impl->readFailed) {
        m_conn->openReadFailed = true;
        return nullptr;
    }
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

namespace {

// The columns of a prepared query: their names and how each is read (-1:
// by storage class, else a FieldType), typed by the caller's types, else
// by the field they come from.
void queryColumns(sqlite3_stmt *st, const ColumnTypes &types, QStringList *names, QList<int> *mode)
{
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(st, c));
        names->append(name);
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
        mode->append(m);
    }
}

} // namespace

void testing::setStatementDone(std::function<void()> hook, bool tableReads)
{
    gStatementDone = std::move(hook);
    gTableReadsDone = tableReads && gStatementDone;
}

bool Database::runQuery(const QString &sql, const SqlParams &params, const ColumnTypes &types,
                        bool readsOnly, QStringList *names, QList<int> *modes,
                        const std::function<bool(RowValues &)> &row)
{
    if (!isOpen())
        return false;
    m_conn->openReadFailed = false;
    m_conn->lastCode = SQLITE_OK;
    sqlite3_stmt *st = m_conn->prepare(sql);
    if (!st) {
        m_conn->openReadFailed = isReadFailure(m_conn->lastCode);
        return false;
    }
    if (!sqlite3_stmt_readonly(st)) {
        if (readsOnly) {
            m_conn->lastError = QStringLiteral("not a read statement");
            m_conn->lastCode = SQLITE_MISUSE;
            return false;
        }
        if (!m_conn->writeAllowed())
            return false;
    }
    for (int i = 0; i < params.size(); ++i)
        bindValue(st, i + 1, params[i]);
    queryColumns(st, types, names, modes);
    const QList<int> &mode = *modes;
    const int n = int(mode.size());
    RowValues values;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        values.resize(size_t(n));
        for (int c = 0; c < n; ++c)
            values[size_t(c)] = mode[c] < 0 ? readByStorage(st, c) : readAs(st, c, FieldType(mode[c]));
        if (!row(values)) {
            rc = SQLITE_DONE;
            break;
        }
    }
    if (rc != SQLITE_DONE)
        m_conn->setError();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    statementDone();
    if (rc != SQLITE_DONE) {
        m_conn->openReadFailed = isReadFailure(m_conn->lastCode);
        return false;
    }
    return true;
}

std::unique_ptr<Recordset> Database::openQuery(const QString &sql, const SqlParams &params,
                                               const ColumnTypes &types)
{
    auto impl = std::make_unique<Recordset::Impl>();
    QList<int> mode;
    if (!runQuery(sql, params, types, false, &impl->columns, &mode, [&](RowValues &values) {
            impl->rows.push_back(std::move(values));
            return true;
        }))
        return nullptr;
    impl->conn = m_conn;
    impl->table = false;
    for (int c = 0; c < int(mode.size()); ++c) {
        const QString name = impl->columns[c].toLower();
        if (!impl->columnOf.contains(name))
            impl->columnOf.insert(name, c);
        impl->columnTypes.append(mode[c] < 0 ? FieldType::Memo : FieldType(mode[c]));
    }
    impl->pos = impl->rows.empty() ? -1 : 0;
    impl->maxVisited = impl->pos;
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

bool Database::streamQuery(const QString &sql, const SqlParams &params, const ColumnTypes &types,
                           const std::function<bool(const RowValues &)> &row)
{
    QStringList names;
    QList<int> mode;
    return runQuery(sql, params, types, true, &names, &mode,
                    [&](RowValues &values) { return row(values); });
}

namespace {

int countCommit(void *connection)
{
    ++static_cast<Connection *>(connection)->ownCommits;
    return 0; // the commit goes on
}

} // namespace

bool Database::changeStamp(ChangeStamp *stamp)
{
    if (!isOpen() || !m_conn->checkDataVersion())
        return false;
    *stamp = {m_conn->serial, m_conn->dataVersion, m_conn->ownCommits};
    return true;
}

bool Database::beginLockedRead(ChangeStamp *stamp)
{
    if (!isOpen() || m_conn->depth > 0 || m_conn->readLocked)
        return false;
    m_conn->openReadFailed = false;
    // BEGIN takes no lock; the data version's read takes the shared lock
    // and the transaction keeps it until it ends.
    if (!m_conn->exec("BEGIN")) {
        m_conn->openReadFailed = isReadFailure(m_conn->lastCode);
        return false;
    }
    if (!m_conn->checkDataVersion()) {
        m_conn->openReadFailed = isReadFailure(m_conn->lastCode);
        const QString why = m_conn->lastError;
        const int code = m_conn->lastCode;
        m_conn->exec("ROLLBACK");
        m_conn->lastError = why;
        m_conn->lastCode = code;
        return false;
    }
    m_conn->readLocked = true;
    ++gReadLocksHeld;
    if (stamp)
        *stamp = {m_conn->serial, m_conn->dataVersion, m_conn->ownCommits};
    return true;
}

void Database::endLockedRead()
{
    if (!isOpen() || !m_conn->readLocked)
        return;
    // Nothing was written under it: ending it only lets the lock go.
    if (!m_conn->exec("COMMIT") && !sqlite3_get_autocommit(m_conn->db))
        m_conn->exec("ROLLBACK");
    m_conn->readLocked = false;
    --gReadLocksHeld;
}

bool Database::holdsReadLock() const
{
    return m_conn && m_conn->readLocked;
}

bool Database::fileBusy() const
{
    return m_conn && m_conn->busyFailure;
}

bool Database::readFailed() const
{
    return m_conn && m_conn->openReadFailed;
}

bool Database::isNetworkFolder() const
{
    return m_conn && m_conn->network;
}

bool Database::beginTransaction()
{
    if (!isOpen() || !m_conn->writeAllowed())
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
    // A unit of work the engine rolled back stored nothing: its commit
    // fails, and the caller's rollback unwinds it.
    if (!m_conn->writeAllowed())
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
    m_conn->noteAbort();
    if (m_conn->aborted) {
        // The engine has rolled everything back already; one level less
        // to unwind, and once none is left, writes are allowed again.
        if (--m_conn->depth == 0)
            m_conn->aborted = false;
        ++m_conn->generation;
        return true;
    }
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
    if (m_conn->depth == 0)
        m_conn->aborted = false;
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
    // Into a temporary file beside the target, renamed over it at the end
    // (rename replaces the old copy in one step), so a failed backup never
    // leaves half a copy under the real name nor takes the old copy away.
    const QString tmp = path + QStringLiteral(".tmp");
    QFile::remove(tmp);
    sqlite3 *dest = nullptr;
    const QByteArray p = QFile::encodeName(tmp);
    if (sqlite3_open_v2(p.constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        m_conn->lastError = QString::fromUtf8(dest ? sqlite3_errmsg(dest) : "cannot open");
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
    if (sqlite3_close(dest) != SQLITE_OK) {
        sqlite3_close_v2(dest);
        ok = false;
    }
    if (ok && !durable::renameOver(tmp, path)) {
        m_conn->lastError = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    if (!ok)
        QFile::remove(tmp);
    return ok;
}

} // namespace db
