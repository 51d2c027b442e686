// The record helpers on the shared cursors of the open company. Every
// operation turns a failure into its not-found or fallback value, as the
// windows that call them expect a value and never a message.
#include "core/RecordHelpers.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "platform/Codepage1254.h"
#include "platform/TurkishText.h"

#include <QSet>

#include <sodium.h>

#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>

// Written by NewLineReference and by LineReferenceBlocks::take, which keeps the last reference of
// its block; cleared by resetProgramState_records.
QString gLastLineReference;
uint64_t gLineReferenceRetries = 0;

namespace {

// An empty function means the system clock; setLineReferenceClock installs one and
// resetProgramState_records empties it again.
std::function<QDateTime()> gReferenceClock;
std::mt19937_64 gReferenceRandom;
// Until this is true, the first random code seeds the generator from std::random_device;
// setLineReferenceSeed sets it so that the fixed seed is kept.
bool gReferenceRandomSeeded = false;

// libsodium must be initialised once before its first use.
bool sodiumReady()
{
    // A function-local static, so sodium_init runs only on the first call and its result is kept,
    // a failure included.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// A code from 64 to 191: 64 + the whole part of (a uniform number in
// [0, 1) times 128), taken as the top seven bits of the generator.
char randomReferenceCode()
{
    if (!gReferenceRandomSeeded) {
        std::random_device device;
        // Two 32-bit draws of the device, one shifted into the high half, give a 64-bit seed.
        gReferenceRandom.seed((uint64_t(device()) << 32) ^ device());
        gReferenceRandomSeeded = true;
    }
    return char(64 + int(gReferenceRandom() >> 57));
}

// The time part of a reference: month, day, hour, minute and second.
QByteArray referenceTimeBytes()
{
    const QDateTime now = gReferenceClock ? gReferenceClock() : QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    QByteArray bytes;
    // Ranges: month 65 to 76, day 65 to 95, hour 64 to 87, minute and second 64 to 123. For
    // example, 14:05:09 on 3 March gives the codes 67, 67, 78, 69, 73.
    bytes.append(char(64 + d.month()));
    bytes.append(char(64 + d.day()));
    bytes.append(char(64 + t.hour()));
    bytes.append(char(64 + t.minute()));
    bytes.append(char(64 + t.second()));
    return bytes;
}

// The default argument is evaluated at each call, so NewLineReference reads the clock every time,
// while LineReferenceBlocks::take passes one time part for its whole block. Five time codes plus
// three random codes make the eight bytes that are decoded.
QString buildLineReference(QByteArray bytes = referenceTimeBytes())
{
    for (int i = 0; i < 3; ++i)
        bytes.append(randomReferenceCode());
    return cp1254::decode(bytes);
}

// The field of the first or last record of the cursor in the order of
// index; the empty value when the index cannot be set or there is none,
// and after telling the user when the file could not be read.
FieldValue valueAtEnd(RecordsetHandle &cursor, const char *index, bool last, const char *field)
{
    // A failed index change returns the empty value without reporting; only a failed move or read
    // reaches ReportReadFailure.
    if (!TrySetIndex(cursor, QString::fromLatin1(index)))
        return FieldValue();
    if (!(last ? TryMoveLast(cursor) : TryMoveFirst(cursor))) {
        ReportReadFailure(cursor);
        return FieldValue();
    }
    const FieldValue value = ReadField(cursor, QString::fromLatin1(field));
    // The report step runs after the read as well, so a field that could not be read is shown; the
    // value read is still returned.
    ReportReadFailure(cursor);
    return value;
}

// The latest or earliest voucher date by a query of its own, so the
// shared voucher cursor keeps its index and place; today when none.
QDate voucherDateAtEnd(bool latest)
{
    // Empty dates are skipped so they never sort first in ascending order.
    const QString sql = QStringLiteral(
                            "SELECT tarih FROM fisgen WHERE length(tarih) > 0 "
                            "ORDER BY tarih %1 LIMIT 1")
                            .arg(latest ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    RecordsetHandle rs;
    QDate date;
    if (TryOpenRecordset(gDatabase, rs, sql)) {
        if (TryMoveFirst(rs))
            date = ReadField(rs, QStringLiteral("tarih")).toDate();
    } else if (LastOpenFailed(gDatabase)) {
        ShowReadFailure();
    }
    // Closed on every path, even when the open failed.
    TryCloseRecordset(rs);
    return date.isValid() ? date : QDate::currentDate();
}

} // namespace

// Example: structure "322", separator "." and code "120-01-5" give the digits "120015", cut as 3,
// 2 and 2 into "120.01.5". Only the first four characters of the structure count, and a '0' or a
// non-digit ends the levels. A level starting past the last digit adds nothing.
QString FormatAccountCode(const QString &code)
{
    QString digits;
    for (const QChar c : code)
        if (c >= u'0' && c <= u'9')
            digits += c;
    // The raw code, punctuation included, comes back when the structure gives no positive number.
    if (!(LeadingNumber(gLevelStructure) > 0))
        return code;
    QString result;
    qsizetype pos = 0;
    for (const QChar level : gLevelStructure.left(4)) {
        if (level < u'1' || level > u'9')
            break;
        const int width = level.unicode() - u'0';
        if (pos < digits.size()) {
            if (pos > 0)
                result += gLevelSeparator;
            result += digits.mid(pos, width);
        }
        pos += width;
    }
    return result;
}

bool SeekAccount(const QString &code)
{
    return SeekEqual(gHesplanRs, QStringLiteral("kod"), code);
}

bool SeekVoucher(int32_t number)
{
    return SeekEqual(gFisgenRs, QStringLiteral("fisno"), FieldValue(number));
}

bool SeekVoucherLine(const QString &reference)
{
    return SeekEqual(gFistraRs, QStringLiteral("refer"), reference);
}

bool SeekUser(const QString &name)
{
    return SeekEqual(gKullanRs, QStringLiteral("kod"), name);
}

VoucherNumberHolder HolderOfVoucherNumber(DatabaseHandle &database, int32_t number)
{
    RecordsetHandle r;
    // Both EXISTS tests bind the same ?1, so a single row answers both questions.
    if (!TryOpenRecordset(database, r,
                          QStringLiteral("SELECT EXISTS(SELECT 1 FROM fisgen WHERE fisno = ?1) AS h, "
                                         "EXISTS(SELECT 1 FROM fistra WHERE fisno = ?1) AS l"),
                          {FieldValue(number)})
        || IsEof(r))
        return VoucherNumberHolder::Unreadable;
    // The header is tested first, so a number held by both a header and lines is Voucher.
    if (ReadField(r, QStringLiteral("h")).toInt64() != 0)
        return VoucherNumberHolder::Voucher;
    if (ReadField(r, QStringLiteral("l")).toInt64() != 0)
        return VoucherNumberHolder::LinesOnly;
    // Both flags are zero here; LastMoveFailed separates a read that failed from a number nobody
    // holds.
    return LastMoveFailed(r) ? VoucherNumberHolder::Unreadable : VoucherNumberHolder::Nobody;
}

std::optional<QHash<int32_t, VoucherNumberHolder>>
HoldersOfVoucherNumbers(DatabaseHandle &database, const QList<int32_t> &numbers)
{
    QHash<int32_t, VoucherNumberHolder> holders;
    // An empty list returns an empty map, not nullopt, and runs no query.
    if (numbers.isEmpty())
        return holders;
    // A header outranks lines of the same number.
    if (!TryStreamQuery(database,
                        QStringLiteral("SELECT n.value, EXISTS(SELECT 1 FROM fisgen WHERE fisno = n.value), "
                                       "EXISTS(SELECT 1 FROM fistra WHERE fisno = n.value) "
                                       "FROM (SELECT DISTINCT value FROM json_each(?1)) AS n"),
                        {JsonNumberList(numbers)}, {}, [&](const db::RowValues &v) {
                            // Column 0 is the number, 1 the header test and 2 the lines test.
                            // DISTINCT makes each number appear once, and returning true keeps the
                            // stream going.
                            if (v[1].toInt64() != 0)
                                holders.insert(v[0].toLong(), VoucherNumberHolder::Voucher);
                            else if (v[2].toInt64() != 0)
                                holders.insert(v[0].toLong(), VoucherNumberHolder::LinesOnly);
                            return true;
                        }))
        return std::nullopt;
    return holders;
}

int32_t NextFreeVoucherNumber(int32_t from, bool *failed)
{
    if (failed)
        *failed = false;
    // One query per number. Example: from 10, with 10 a Voucher, 11 LinesOnly and 12 Nobody, the
    // result is 12.
    for (int32_t n = from;; ++n) {
        const VoucherNumberHolder holder = HolderOfVoucherNumber(gDatabase, n);
        if (holder == VoucherNumberHolder::Unreadable) {
            if (failed)
                *failed = true;
            return n;
        }
        // The largest int32 is returned even when it is held, so ++n never overflows; *failed
        // stays false then.
        if (holder == VoucherNumberHolder::Nobody || n == std::numeric_limits<int32_t>::max())
            return n;
    }
}

std::optional<int32_t> NumberAfterAllVouchers(DatabaseHandle &database)
{
    RecordsetHandle r;
    // COALESCE turns an empty table into 0, so an empty company yields 0 and then 1.
    if (!TryOpenRecordset(database, r,
                          QStringLiteral("SELECT max(COALESCE((SELECT max(fisno) FROM fisgen), 0), "
                                         "COALESCE((SELECT max(fisno) FROM fistra), 0)) AS n"))
        || IsEof(r))
        return std::nullopt;
    const int64_t highest = ReadField(r, QStringLiteral("n")).toInt64();
    // At the largest int32 the next number would overflow, hence nullopt.
    if (LastMoveFailed(r) || highest >= std::numeric_limits<int32_t>::max())
        return std::nullopt;
    // A highest number below zero is clamped, so the result is never below 1.
    return int32_t(std::max<int64_t>(highest, 0) + 1);
}

std::optional<QList<int32_t>> HeaderlessVoucherNumbers(DatabaseHandle &database, int32_t from)
{
    RecordsetHandle r;
    if (!TryOpenRecordset(database, r,
                          QStringLiteral("SELECT DISTINCT l.fisno AS n FROM fistra AS l "
                                         "WHERE l.fisno >= ?1 AND NOT EXISTS "
                                         "(SELECT 1 FROM fisgen AS h WHERE h.fisno = l.fisno) "
                                         "ORDER BY l.fisno"),
                          {FieldValue(from)}))
        return std::nullopt;
    QList<int32_t> numbers;
    while (!IsEof(r)) {
        numbers.append(ReadField(r, QStringLiteral("n")).toLong());
        // A failed move leaves the loop early; LastMoveFailed below then turns the partial list
        // into nullopt.
        if (!TryMoveNext(r))
            break;
    }
    if (LastMoveFailed(r))
        return std::nullopt;
    return numbers;
}

namespace {

// A salted hash of the bytes; empty for no bytes.
QString hashBytes(const QByteArray &typed)
{
    // HashPassword("") therefore stores the empty text, which CheckPassword treats as a user
    // without a password.
    if (typed.isEmpty())
        return QString();
    if (!sodiumReady())
        throw std::runtime_error("libsodium could not be initialised");
    // crypto_pwhash_str writes a NUL-terminated string that fits in crypto_pwhash_STRBYTES.
    char hash[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(hash, typed.constData(), size_t(typed.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("no memory for the password hash");
    return QString::fromLatin1(hash);
}

// Whether the bytes are those the stored hash was made of.
bool hashMatches(const QByteArray &stored, const QByteArray &typed)
{
    // The stored value must be shorter than the buffer, so the zeroed buffer keeps a terminating
    // NUL after the copy; anything longer never matches.
    if (!sodiumReady() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    char hash[crypto_pwhash_STRBYTES] = {};
    std::memcpy(hash, stored.constData(), size_t(stored.size()));
    return crypto_pwhash_str_verify(hash, typed.constData(), size_t(typed.size())) == 0;
}

} // namespace

bool CheckPassword(const QString &user, const QString &password)
{
    // A failed read also seeks nothing, so the check returns false.
    if (!SeekUser(user))
        return false;
    const QByteArray stored = ReadField(gKullanRs, QStringLiteral("pasw")).toText().toUtf8();
    // The typed text goes through the same Turkish capitals as HashPassword, or it could never
    // match.
    const QByteArray typed = turkish::toUpper(password).toUtf8();
    if (stored.isEmpty())
        return typed.isEmpty();
    return hashMatches(stored, typed);
}

QString HashPassword(const QString &password)
{
    return hashBytes(turkish::toUpper(password).toUtf8());
}

// The same salted hash of the text exactly as typed, for passwords
// compared with their small and capital letters (fisgen.psw).
QString HashExactPassword(const QString &password)
{
    return hashBytes(password.toUtf8());
}

bool ExactPasswordMatches(const QString &storedHash, const QString &password)
{
    const QByteArray stored = storedHash.toUtf8();
    // Unlike CheckPassword, an empty stored value never matches, not even an empty password.
    return !stored.isEmpty() && hashMatches(stored, password.toUtf8());
}

int32_t LastVoucherNumber()
{
    return valueAtEnd(gFisgenRs, "fisno", true, "fisno").toLong();
}

int32_t FirstVoucherNumber()
{
    return valueAtEnd(gFisgenRs, "fisno", false, "fisno").toLong();
}

int32_t LastJournalNumber()
{
    // This sets the yevno index on gFisgenRs, so after this call the voucher cursor is in journal
    // order.
    return valueAtEnd(gFisgenRs, "yevno", true, "yevno").toLong();
}

QDate LatestVoucherDate()
{
    return voucherDateAtEnd(true);
}

QDate EarliestVoucherDate()
{
    return voucherDateAtEnd(false);
}

QString FirstAccountCode()
{
    return valueAtEnd(gHesplanRs, "kod", false, "kod").toText();
}

QString LastAccountCode()
{
    return valueAtEnd(gHesplanRs, "kod", true, "kod").toText();
}

QString NewLineReference()
{
    QString reference = buildLineReference();
    // Checked on gFistraCheckRs so the place of gFistraRs is kept. A failed read also ends the
    // loop, and that is reported below.
    while (SeekEqual(gFistraCheckRs, QStringLiteral("refer"), reference)) {
        ++gLineReferenceRetries;
        reference = buildLineReference();
    }
    // Unread, the reference may be taken: the line's save then fails on
    // the unique index, and the user knows why.
    ReportReadFailure(gFistraCheckRs);
    gLastLineReference = reference;
    return reference;
}

QStringList LineReferenceBlocks::take(int count)
{
    QStringList made;
    if (count <= 0)
        return made;
    // The time is read once per block, so all of a block's references share one second even if the
    // clock moves on during the loop.
    const QByteArray time = referenceTimeBytes();
    // The held set is refreshed on the first call and whenever the second changes.
    if (time != m_time || m_time.isEmpty()) {
        // Every reference of this second sorts from the time part up to
        // the same part with its last byte one higher (binary order).
        QByteArray past = time;
        // Raising the second's code by one gives the exclusive upper bound, for example 73 to 74;
        // the seconds' highest code, 123, becomes 124.
        past[past.size() - 1] = char(past.back() + 1);
        QSet<QString> held;
        if (!TryStreamQuery(gDatabase,
                            QStringLiteral("SELECT refer FROM fistra WHERE refer >= ?1 AND refer < ?2"),
                            {cp1254::decode(time), cp1254::decode(past)}, {},
                            [&](const db::RowValues &v) {
                                held.insert(v[0].toText());
                                return true;
                            }))
            return {};
        m_time = time;
        m_held = std::move(held);
    }
    made.reserve(count);
    while (made.size() < count) {
        const QString reference = buildLineReference(time);
        if (m_held.contains(reference)) {
            ++gLineReferenceRetries;
            continue;
        }
        // Made references join m_held, so a block has no duplicates and later blocks of the same
        // second skip them too.
        m_held.insert(reference);
        made << reference;
    }
    // made is not empty here, as count is above zero.
    gLastLineReference = made.back();
    return made;
}

BulkWriteCache::BulkWriteCache(DatabaseHandle &database, int kibibytes) : m_database(database)
{
    int64_t before = 0;
    // Returning false stops the stream after the first row. A failed read or a size of 0 leaves
    // the cache alone and m_before empty.
    if (!TryStreamQuery(m_database, QStringLiteral("PRAGMA cache_size"), {}, {},
                        [&](const db::RowValues &v) {
                            before = v[0].toInt64();
                            return false;
                        })
        || before == 0)
        return;
    // A negative cache_size is in kibibytes, so the default asks for 262144 KiB. m_before is set
    // only when the change succeeded, so the destructor restores only what was changed.
    if (TryExecuteSql(m_database, QStringLiteral("PRAGMA cache_size = -%1").arg(kibibytes)))
        m_before = before;
}

BulkWriteCache::~BulkWriteCache()
{
    if (m_before)
        TryExecuteSql(m_database, QStringLiteral("PRAGMA cache_size = %1").arg(*m_before));
}

void setLineReferenceClock(std::function<QDateTime()> clock)
{
    gReferenceClock = std::move(clock);
}

void setLineReferenceSeed(uint64_t seed)
{
    gReferenceRandom.seed(seed);
    gReferenceRandomSeeded = true;
}

// The generator is not reseeded here; clearing the flag makes the next random code seed it from
// std::random_device. LineReferenceBlocks objects keep their held sets.
void resetProgramState_records()
{
    gLastLineReference.clear();
    gLineReferenceRetries = 0;
    gReferenceClock = nullptr;
    gReferenceRandomSeeded = false;
}

// Example: {3, 17, -2} gives "[3,17,-2]", and an empty list gives "[]". A size above 1 means an
// entry already follows the bracket.
QString JsonNumberList(const QList<int32_t> &values)
{
    QString json = QStringLiteral("[");
    for (const int32_t v : values) {
        if (json.size() > 1)
            json += u',';
        json += QString::number(v);
    }
    return json + u']';
}
