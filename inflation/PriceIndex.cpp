// The TEFE and TKFO series: month keys, the month look-up, the index-file
// codec and the table writers; see the header.
#include "inflation/PriceIndex.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "core/ProgramState.h"
#include "platform/Currency.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// Record numbers of the file are 16-bit: a longer file is not one of ours.
constexpr int kMostRecords = 32767;
// The TKFO file holds the rate times 10000. The point is moved in the
// decimal text, not by a binary product or quotient, so a value read is
// the value written back: 1000.01 in the file stays 1000.01, never
// 1000.0099999999999.
int filePlaces(PriceIndexKind kind) { return kind == PriceIndexKind::Tkfo ? 4 : 0; }

// Years that give a key of their own; 12004 would cut to "2004" and
// overwrite that year's month.
bool keyableYear(int year) { return year >= 1 && year <= 9999; }

} // namespace

QString MonthKey(int year, int month)
{
    return (QStringLiteral("0000") + QString::number(year)).right(4)
           + (QStringLiteral("00") + QString::number(month)).right(2);
}

QString MonthKeyOfDate(const QDate &date) { return MonthKey(date.year(), date.month()); }

bool FindMonthValue(RecordsetHandle &cursor, const QString &key, double &value)
{
    if (!SeekEqual(cursor, QStringLiteral("yilay"), key))
        return false;
    value = ReadField(cursor, QStringLiteral("oran")).toDouble();
    return true;
}

RecordsetHandle &PriceIndexCursor(PriceIndexKind kind)
{
    return kind == PriceIndexKind::Tkfo ? gEnftkfoRs : gEnftefeRs;
}

QString PriceIndexTableName(PriceIndexKind kind)
{
    return kind == PriceIndexKind::Tkfo ? QStringLiteral("enftkfo") : QStringLiteral("enftefe");
}

QString PriceIndexFileName(PriceIndexKind kind) { return PriceIndexTableName(kind) + QStringLiteral(".dat"); }

QString PriceIndexFilePath(PriceIndexKind kind) { return gProgramPath + PriceIndexFileName(kind); }

// Offset Size Field
//  0      2   year   int16, little-endian
//  2      1   month  uint8 (1..12; anything else is skipped on import)
//  3      8   value  IEEE 754 double, little-endian
QByteArray EncodePriceIndexRecords(const std::vector<PriceIndexRecord> &records)
{
    QByteArray out(qsizetype(records.size()) * kPriceIndexRecordSize, '\0');
    char *p = out.data();
    for (const PriceIndexRecord &r : records) {
        qToLittleEndian<int16_t>(r.year, p);
        p[2] = char(r.month);
        uint64_t bits = 0;
        std::memcpy(&bits, &r.value, sizeof bits);
        qToLittleEndian<uint64_t>(bits, p + 3);
        p += kPriceIndexRecordSize;
    }
    return out;
}

std::vector<PriceIndexRecord> DecodePriceIndexRecords(const QByteArray &bytes)
{
    std::vector<PriceIndexRecord> records;
    const qsizetype count = bytes.size() / kPriceIndexRecordSize;
    records.reserve(size_t(count));
    const char *p = bytes.constData();
    for (qsizetype i = 0; i < count; ++i, p += kPriceIndexRecordSize) {
        PriceIndexRecord r;
        r.year = qFromLittleEndian<int16_t>(p);
        r.month = uint8_t(p[2]);
        const uint64_t bits = qFromLittleEndian<uint64_t>(p + 3);
        std::memcpy(&r.value, &bits, sizeof bits);
        records.push_back(r);
    }
    return records;
}

// One statement in the order of the month index: a walk of the table
// reads it in batches, between which another computer may commit.
bool ReadPriceIndexRows(PriceIndexKind kind, std::vector<PriceIndexRow> &rows)
{
    rows.clear();
    QueryDefHandle query;
    RecordsetHandle c;
    if (!TryCreateQueryDef(query, gDatabase,
                           QStringLiteral("SELECT yil, ay, oran FROM %1 ORDER BY yilay, rowid")
                               .arg(PriceIndexTableName(kind)),
                           {},
                           {{QStringLiteral("yil"), db::FieldType::Integer},
                            {QStringLiteral("ay"), db::FieldType::Byte},
                            {QStringLiteral("oran"), db::FieldType::Double}})
        || !TryOpenQueryRecordset(query, c))
        return false;
    std::vector<PriceIndexRow> read;
    while (!IsEof(c)) {
        PriceIndexRow r;
        r.year = int16_t(ReadField(c, QStringLiteral("yil")).toLong());
        r.month = uint8_t(ReadField(c, QStringLiteral("ay")).toLong());
        r.rate = ReadField(c, QStringLiteral("oran")).toDouble();
        read.push_back(r);
        if (!TryMoveNext(c))
            break;
    }
    if (LastMoveFailed(c))
        return false;
    rows = std::move(read);
    return true;
}

bool SavePriceIndexRow(PriceIndexKind kind, int year, int month, double rate,
                       const QString &previousKey)
{
    RecordsetHandle &c = PriceIndexCursor(kind);
    const QString key = MonthKey(year, month);
    const QString index = QStringLiteral("yilay");
    Transaction work(gDatabase);
    if (!work.isActive())
        return false;
    // A row moved to another month leaves nothing under its former key.
    if (!previousKey.isEmpty() && previousKey != key) {
        if (SeekEqual(c, index, previousKey)) {
            if (!TryDelete(c))
                return false;
        } else if (LastMoveFailed(c)) {
            return false;
        }
    }
    if (SeekEqual(c, index, key)) {
        if (!TryEdit(c))
            return false;
    } else if (LastMoveFailed(c) || !TryAddNew(c)) {
        return false;
    }
    WriteField(c, QStringLiteral("yilay"), key);
    WriteField(c, QStringLiteral("yil"), FieldValue::integer(int16_t(year)));
    WriteField(c, QStringLiteral("ay"), FieldValue::byte(uint8_t(month)));
    WriteField(c, QStringLiteral("oran"), rate);
    if (!TryUpdate(c))
        return false;
    return work.commit();
}

bool DeletePriceIndexMonth(PriceIndexKind kind, const QString &key)
{
    RecordsetHandle &c = PriceIndexCursor(kind);
    return SeekEqual(c, QStringLiteral("yilay"), key) && TryDelete(c);
}

bool DeleteAllPriceIndexMonths(PriceIndexKind kind)
{
    return TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM ") + PriceIndexTableName(kind));
}

IndexFileOutcome ImportIndexFile(PriceIndexKind kind, const QString &path, int *imported)
{
    if (imported)
        *imported = 0;
    QFile file(path.isEmpty() ? PriceIndexFilePath(kind) : path);
    // Opening read-only never creates the file that is missing.
    if (!file.open(QIODevice::ReadOnly))
        return IndexFileOutcome::FileFailed;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return IndexFileOutcome::FileFailed;
    file.close();
    if (bytes.size() / kPriceIndexRecordSize > kMostRecords)
        return IndexFileOutcome::FileFailed;

    const std::vector<PriceIndexRecord> records = DecodePriceIndexRecords(bytes);
    const int places = filePlaces(kind);
    // One statement per record, adding the month or overwriting it: the
    // later record of a month wins, as a seek-then-write would.
    const QString sql = QStringLiteral("INSERT INTO %1 (yilay, yil, ay, oran) VALUES (?1, ?2, ?3, ?4) "
                                       "ON CONFLICT(yilay) DO UPDATE SET yil = excluded.yil, "
                                       "ay = excluded.ay, oran = excluded.oran")
                            .arg(PriceIndexTableName(kind));
    Transaction work(gDatabase);
    if (!work.isActive())
        return IndexFileOutcome::TableFailed;
    int stored = 0;
    for (const PriceIndexRecord &r : records) {
        if (r.month < 1 || r.month > 12 || !keyableYear(r.year))
            continue;
        const double rate = shiftDecimalPoint(r.value, -places);
        if (!TryExecuteSql(gDatabase, sql,
                           {MonthKey(r.year, r.month), FieldValue::integer(r.year),
                            FieldValue::byte(r.month), rate}))
            return IndexFileOutcome::TableFailed;
        ++stored;
    }
    if (!work.commit())
        return IndexFileOutcome::TableFailed;
    if (imported)
        *imported = stored;
    return IndexFileOutcome::Done;
}

IndexFileOutcome ExportIndexFile(PriceIndexKind kind, const QString &path, int *exported)
{
    if (exported)
        *exported = 0;
    std::vector<PriceIndexRow> rows;
    if (!ReadPriceIndexRows(kind, rows))
        return IndexFileOutcome::TableFailed;
    const int places = filePlaces(kind);
    std::vector<PriceIndexRecord> records;
    records.reserve(rows.size());
    for (const PriceIndexRow &r : rows) {
        if (r.year > 0 && r.month > 0)
            records.push_back({r.year, r.month, shiftDecimalPoint(r.rate, places)});
    }
    if (records.size() > size_t(kMostRecords))
        return IndexFileOutcome::FileFailed;
    if (!writeWholeFile(path.isEmpty() ? PriceIndexFilePath(kind) : path, EncodePriceIndexRecords(records)))
        return IndexFileOutcome::FileFailed;
    if (exported)
        *exported = int(records.size());
    return IndexFileOutcome::Done;
}
