// The two monthly series of inflation accounting: the TEFE price index
// (table enftefe) and the TKFO commercial-loan rate (table enftkfo), one
// row per month keyed by its MonthKey, and the index files enftefe.dat and
// enftkfo.dat in the program folder that carry a series from one company
// to another.
//
// The file is a row of 11-byte records with no header: int16 year, byte
// month, double value, all little-endian and packed. A TKFO file holds the
// rate times 10000, the point moved in the decimal text (1000.01 in the
// file is the rate 0.100001 and goes out as 1000.01 again). Records whose month is not 1 to 12 are skipped on
// import, and a partial record at the end of a file is never read.
#pragma once

#include "core/RecordAccess.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

enum class PriceIndexKind { Tefe, Tkfo };

// The four-digit year and two-digit month ("200403"): the last four
// characters of "0000" and the year's digits, then the last two of "00"
// and the month's digits. The key's order is the calendar order.
QString MonthKey(int year, int month);
// The key of a date's month ("yyyyMM").
QString MonthKeyOfDate(const QDate &date);

// Seeks key on the series' cursor (index "yilay"): true and the month's
// oran in value when the month is stored, the cursor then standing on it;
// false otherwise (value untouched). Shows nothing; every call seeks.
bool FindMonthValue(RecordsetHandle &cursor, const QString &key, double &value);

// The shared cursor, table name, file name and file-value factor of a
// series.
RecordsetHandle &PriceIndexCursor(PriceIndexKind kind);
QString PriceIndexTableName(PriceIndexKind kind);
QString PriceIndexFileName(PriceIndexKind kind); // "enftefe.dat" / "enftkfo.dat"
// gProgramPath followed by the file name.
QString PriceIndexFilePath(PriceIndexKind kind);

// One record of an index file.
struct PriceIndexRecord {
    int16_t year = 0;
    uint8_t month = 0;
    double value = 0; // TEFE: the index; TKFO: the rate times 10000
};
constexpr int kPriceIndexRecordSize = 11;

// The codec: exactly 11 bytes per record; decoding reads only whole
// records (a partial tail is left out).
QByteArray EncodePriceIndexRecords(const std::vector<PriceIndexRecord> &records);
std::vector<PriceIndexRecord> DecodePriceIndexRecords(const QByteArray &bytes);

// A stored month as the window and the export see it.
struct PriceIndexRow {
    int16_t year = 0;
    uint8_t month = 0;
    double rate = 0; // oran as stored
};

// All months in key order; false when the table could not be read.
bool ReadPriceIndexRows(PriceIndexKind kind, std::vector<PriceIndexRow> &rows);

// Stores one month under MonthKey(year, month), adding it or overwriting
// the stored value. When previousKey names another stored month (the row
// was moved to a new year or month), that month is deleted in the same
// transaction. False when nothing was written.
bool SavePriceIndexRow(PriceIndexKind kind, int year, int month, double rate,
                       const QString &previousKey = QString());
// Deletes one month; false when it is not stored or could not be deleted.
bool DeletePriceIndexMonth(PriceIndexKind kind, const QString &key);
// Empties the table in one statement; false when that failed (nothing
// deleted).
bool DeleteAllPriceIndexMonths(PriceIndexKind kind);

enum class IndexFileOutcome {
    Done,
    FileFailed,  // the file is missing, unreadable, too long, or not written
    TableFailed, // the table could not be read or written; it is unchanged
};

// Loads the file (path empty: PriceIndexFilePath) into the table in one
// transaction: each month of the file is added or overwritten, the later
// record winning; months the file lacks stay. A missing file creates
// nothing and answers FileFailed. Shows nothing.
IndexFileOutcome ImportIndexFile(PriceIndexKind kind, const QString &path = QString(),
                                 int *imported = nullptr);
// Writes every month whose year and month are above 0, in key order,
// replacing the file whole (the old file stays when writing fails). Shows
// nothing.
IndexFileOutcome ExportIndexFile(PriceIndexKind kind, const QString &path = QString(),
                                 int *exported = nullptr);
