// The update rule and the rebuild of hestoplam; see the header.
#include "accounts/AccountTotals.h"

#include <QSet>

namespace {

const QString kTable = QStringLiteral("hestoplam");
const QString kKod = QStringLiteral("kod");
// The debit side (ba 0) adds to gmik and every other side adds to cmik, both in AddToAccountTotals
// and in AccountTotalsAdditions::add.
const QString kQuantityIn = QStringLiteral("gmik");
const QString kQuantityOut = QStringLiteral("cmik");

// These are the month suffixes, January first. AccountTotalsColumn puts "b" before them for side 0
// and "a" otherwise, so debit March is "bmar".
constexpr const char16_t *kMonths[12] = {u"oca", u"sub", u"mar", u"nis", u"may", u"haz",
                                          u"tem", u"agu", u"eyl", u"eki", u"kas", u"ara"};

// Writes kod's sums into the current record being edited or added.
void writeSums(RecordsetHandle &rs, const AccountTotalsRow &row)
{
    // All 24 month columns and both quantities are written, so a freshly added record gets every
    // column and not only the changed one.
    for (int m = 1; m <= 12; ++m) {
        WriteField(rs, AccountTotalsColumn(0, m), row.debit[size_t(m - 1)]);
        WriteField(rs, AccountTotalsColumn(1, m), row.credit[size_t(m - 1)]);
    }
    WriteField(rs, kQuantityIn, row.quantityIn);
    WriteField(rs, kQuantityOut, row.quantityOut);
}

// Stores row as kod's row of hestoplam, editing it or adding it.
bool storeRow(RecordsetHandle &rs, const AccountTotalsRow &row)
{
    if (SeekEqual(rs, kKod, row.kod)) {
        if (!TryEdit(rs))
            return false;
    } else {
        // A failed seek adds a row only when the move itself did not fail; a read error returns
        // false instead.
        if (LastMoveFailed(rs) || !TryAddNew(rs))
            return false;
        // The kod is written only on a new record; an edited record keeps its key.
        WriteField(rs, kKod, row.kod);
    }
    writeSums(rs, row);
    return TryUpdate(rs);
}

// The codes of the chart, read in one walk; false when the walk failed.
bool chartCodes(DatabaseHandle &database, QSet<QString> &codes)
{
    RecordsetHandle rs;
    if (!TryOpenRecordset(database, rs, QStringLiteral("SELECT kod FROM hesplan")))
        return false;
    // An empty chart gives true with no codes, so a rebuild then stores no row at all.
    if (IsEof(rs))
        return true;
    do
        codes.insert(ReadField(rs, kKod).toText());
    while (TryMoveNext(rs));
    // TryMoveNext returning false ends the walk either way, and LastMoveFailed tells the end of
    // the rows from a read error.
    return !LastMoveFailed(rs);
}

// The sums of the lines by code, month and side, in code order. The
// headers are walked first and each one's lines found by the fisno index,
// which is far quicker than finding the header of every line.
const QString kSumsByMonth = QStringLiteral(
    "SELECT t.kod AS kod, CAST(substr(g.tarih, 6, 2) AS INTEGER) AS ay, "
    "CASE WHEN coalesce(t.ba, 0) = 0 THEN 0 ELSE 1 END AS yon, "
    "SUM(coalesce(t.tutar, 0)) AS tutar, total(t.mik) AS mik "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
    "WHERE g.tarih IS NOT NULL AND length(g.tarih) >= 10 "
    "GROUP BY t.kod, ay, yon ORDER BY t.kod");

} // namespace

QString AccountTotalsColumn(uint8_t ba, int month)
{
    // For a valid QDate the month is always 1..12; anything else gives the empty text.
    if (month < 1 || month > 12)
        return QString();
    return (ba == 0 ? QStringLiteral("b") : QStringLiteral("a"))
           + QString::fromUtf16(kMonths[month - 1]);
}

bool AddToAccountTotals(DatabaseHandle &database, const QString &kod, uint8_t ba, Currency amount,
                        const QDate &date, double quantity)
{
    if (!date.isValid())
        return false;
    const QString column = AccountTotalsColumn(ba, date.month());
    const QString quantityColumn = ba == 0 ? kQuantityIn : kQuantityOut;
    // The sign of the amount is dropped and the side comes from ba alone, so -250 adds 250 to the
    // column. The negation is a subtraction from zero that can fail, and the call then returns
    // false.
    Currency magnitude = amount;
    if (amount.raw() < 0 && !Currency::subtract(Currency(), amount, &magnitude))
        return false;

    RecordsetHandle rs;
    if (!TryOpenRecordset(database, rs, kTable))
        return false;
    Currency total;
    double quantityTotal = 0.0;
    // For an existing row the stored value plus the magnitude is checked by Currency::add. The
    // quantity is added as given, so a negative quantity lowers the total.
    if (SeekEqual(rs, kKod, kod)) {
        const Currency old = ReadField(rs, column).toCurrency();
        if (LastMoveFailed(rs) || !Currency::add(old, magnitude, &total))
            return false;
        quantityTotal = ReadField(rs, quantityColumn).toDouble() + quantity;
        if (!TryEdit(rs))
            return false;
    } else {
        if (LastMoveFailed(rs) || !TryAddNew(rs))
            return false;
        // A new row first gets zero in every month and quantity column, and then the one column is
        // overwritten with the amount.
        AccountTotalsRow zeros;
        zeros.kod = kod;
        WriteField(rs, kKod, kod);
        writeSums(rs, zeros);
        total = magnitude;
        quantityTotal = quantity;
    }
    WriteField(rs, column, total);
    WriteField(rs, quantityColumn, quantityTotal);
    return TryUpdate(rs);
}

// The additions are collected in memory by kod. operator[] starts a zero row for a code met for
// the first time, and the magnitude rule is the same as in AddToAccountTotals.
bool AccountTotalsAdditions::add(const QString &kod, uint8_t ba, Currency amount, const QDate &date,
                                 double quantity)
{
    if (!date.isValid())
        return false;
    Currency magnitude = amount;
    if (amount.raw() < 0 && !Currency::subtract(Currency(), amount, &magnitude))
        return false;
    AccountTotalsRow &row = m_rows[kod];
    Currency &sum = (ba == 0 ? row.debit : row.credit)[size_t(date.month() - 1)];
    if (!Currency::add(sum, magnitude, &sum))
        return false;
    (ba == 0 ? row.quantityIn : row.quantityOut) += quantity;
    return true;
}

bool AccountTotalsAdditions::store(DatabaseHandle &database) const
{
    // When nothing was added, true is returned without opening the table.
    if (m_rows.empty())
        return true;
    RecordsetHandle rs;
    if (!TryOpenRecordset(database, rs, kTable))
        return false;
    for (const auto &[kod, added] : m_rows) {
        AccountTotalsRow row = added;
        row.kod = kod;
        // For a stored row the stored sums are added to the collected ones month by month, and the
        // whole row is then written back. The first overflow or write failure stops the loop with
        // false.
        if (SeekEqual(rs, kKod, kod)) {
            for (int m = 1; m <= 12; ++m) {
                Currency &debit = row.debit[size_t(m - 1)];
                Currency &credit = row.credit[size_t(m - 1)];
                if (!Currency::add(ReadField(rs, AccountTotalsColumn(0, m)).toCurrency(), debit, &debit)
                    || !Currency::add(ReadField(rs, AccountTotalsColumn(1, m)).toCurrency(), credit,
                                      &credit))
                    return false;
            }
            row.quantityIn += ReadField(rs, kQuantityIn).toDouble();
            row.quantityOut += ReadField(rs, kQuantityOut).toDouble();
            // LastMoveFailed is checked after the reads, so an unreadable record is not edited
            // with partial sums.
            if (LastMoveFailed(rs) || !TryEdit(rs))
                return false;
        } else {
            if (LastMoveFailed(rs) || !TryAddNew(rs))
                return false;
            WriteField(rs, kKod, kod);
        }
        writeSums(rs, row);
        if (!TryUpdate(rs))
            return false;
    }
    return true;
}

RebuildResult RebuildAccountTotals(DatabaseHandle &database, const RebuildProgress &progress)
{
    // The zeroing, the reads and every store are one transaction; when it cannot start, the result
    // is Busy.
    Transaction work(database);
    if (!work.isActive())
        return RebuildResult::Busy;

    // Every row to zero; rows of codes without lines stay so.
    QString zeros;
    // This builds "bjan-style" pairs for all twelve months, such as "boca = 0, aoca = 0, ",
    // followed by the quantities. Rows of codes that have no lines therefore end at zero.
    for (int m = 1; m <= 12; ++m)
        zeros += AccountTotalsColumn(0, m) + QStringLiteral(" = 0, ") + AccountTotalsColumn(1, m)
                 + QStringLiteral(" = 0, ");
    if (!TryExecuteSql(database, QStringLiteral("UPDATE hestoplam SET ") + zeros
                                     + QStringLiteral("gmik = 0, cmik = 0")))
        return RebuildResult::WriteFailed;

    // The codes are read so that flush can skip sums of lines whose code is not in hesplan.
    QSet<QString> chart;
    if (!chartCodes(database, chart))
        return RebuildResult::ReadFailed;

    QueryDefHandle query;
    RecordsetHandle sums;
    // The column types make tutar read as Currency and mik as Double from the aggregate query.
    const ColumnTypes types{{QStringLiteral("tutar"), db::FieldType::Currency},
                            {QStringLiteral("mik"), db::FieldType::Double}};
    if (!TryCreateQueryDef(query, database, kSumsByMonth, {}, types))
        return RebuildResult::QueryFailed;
    if (!TryOpenQueryRecordset(query, sums))
        return LastOpenFailed(database) ? RebuildResult::ReadFailed : RebuildResult::QueryFailed;

    RecordsetHandle table;
    if (!TryOpenRecordset(database, table, kTable))
        return LastOpenFailed(database) ? RebuildResult::ReadFailed : RebuildResult::WriteFailed;

    AccountTotalsRow row;
    bool have = false;
    // row gathers one code's sums as the rows arrive in kod order and is stored when the code
    // changes and after the walk. have stays false until the first row, so the first flush stores
    // nothing.
    auto flush = [&]() -> bool {
        // Codes that are not in the chart are neither stored nor reported to progress.
        if (!have || !chart.contains(row.kod))
            return true;
        if (progress)
            progress(row.kod);
        return storeRow(table, row);
    };
    if (!IsEof(sums)) {
        do {
            const QString kod = ReadField(sums, kKod).toText();
            if (!have || kod != row.kod) {
                if (!flush())
                    return RebuildResult::WriteFailed;
                row = AccountTotalsRow();
                row.kod = kod;
                have = true;
            }
            const int month = ReadField(sums, QStringLiteral("ay")).toLong();
            // A stored month digit such as "00" or "13" is cast outside 1..12. continue goes on to
            // TryMoveNext, so only that row is skipped.
            if (month < 1 || month > 12)
                continue; // a date that names no month
            // yon is 0 for a ba of 0 or null and 1 otherwise, so a null side counts as debit.
            const bool debit = ReadField(sums, QStringLiteral("yon")).toLong() == 0;
            const Currency amount = ReadField(sums, QStringLiteral("tutar")).toCurrency();
            const double quantity = ReadField(sums, QStringLiteral("mik")).toDouble();
            Currency &target = debit ? row.debit[size_t(month - 1)] : row.credit[size_t(month - 1)];
            // An overflowing sum is reported as QueryFailed rather than WriteFailed.
            if (!Currency::add(target, amount, &target))
                return RebuildResult::QueryFailed;
            (debit ? row.quantityIn : row.quantityOut) += quantity;
        } while (TryMoveNext(sums));
        if (LastMoveFailed(sums))
            return RebuildResult::ReadFailed;
        // The last code's row is still pending after the walk and is stored here.
        if (!flush())
            return RebuildResult::WriteFailed;
    }
    // The recordsets and the query are closed before the commit.
    TryCloseRecordset(table);
    TryCloseRecordset(sums);
    TryCloseQueryDef(query);
    // A failed commit is Busy when another user holds the file, and WriteFailed otherwise.
    if (!work.commit())
        return FileInUseElsewhere(database) ? RebuildResult::Busy : RebuildResult::WriteFailed;
    return RebuildResult::Done;
}
