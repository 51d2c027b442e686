// The monthly summary of an account; see the header.
#include "accounts/MonthlySummary.h"

#include "core/LineSides.h"

#include <QDate>

namespace {

// The lines of the code and its sub-accounts: the kod index gives the
// range from the code up to the code followed by the highest character,
// and the prefix test keeps exactly the codes that begin with it. The
// year runs up to the first day of the next, so the whole of 31 December
// counts.
// The sides are told apart as in every report (core/LineSides.h).
const QString kSumsOfYear = QStringLiteral(
    "SELECT CAST(substr(g.tarih, 6, 2) AS INTEGER) AS ay, "
    "SUM(CASE WHEN %1 THEN coalesce(t.tutar, 0) ELSE 0 END) AS btop, "
    "SUM(CASE WHEN %2 THEN coalesce(t.tutar, 0) ELSE 0 END) AS atop, "
    "total(CASE WHEN %1 THEN t.mik ELSE 0 END) AS bmik, "
    "total(CASE WHEN %2 THEN t.mik ELSE 0 END) AS amik "
    "FROM fistra t JOIN fisgen g ON g.fisno = t.fisno "
    "WHERE t.kod >= ?1 AND t.kod < ?2 AND substr(t.kod, 1, length(?1)) = ?1 "
    "AND g.tarih >= ?3 AND g.tarih < ?4 "
    "GROUP BY ay").arg(DebitSideSql(QStringLiteral("t.ba")), CreditSideSql(QStringLiteral("t.ba")));

Currency positivePart(Currency c) { return c.raw() > 0 ? c : Currency(); }

} // namespace

bool ComputeMonthlySummary(DatabaseHandle &database, const QString &kod, int year,
                           MonthlySummary &summary)
{
    summary = MonthlySummary();
    if (kod.isEmpty())
        return true;
    const QString highest = kod + QString::fromUcs4(U"\U0010FFFF", 1);
    const SqlParams params{kod, highest, QDate(year, 1, 1), QDate(year + 1, 1, 1)};
    const ColumnTypes types{{QStringLiteral("btop"), db::FieldType::Currency},
                            {QStringLiteral("atop"), db::FieldType::Currency},
                            {QStringLiteral("bmik"), db::FieldType::Double},
                            {QStringLiteral("amik"), db::FieldType::Double}};
    QueryDefHandle query;
    RecordsetHandle rs;
    if (!OpenSqlRecordset(database, query, rs, kSumsOfYear, params, types)) {
        if (!rs)
            return false; // the query failed and said so
        if (ReportReadFailure(rs))
            return false;
        return true; // no lines in the year
    }
    do {
        const int month = ReadField(rs, QStringLiteral("ay")).toLong();
        if (month < 1 || month > 12)
            continue;
        summary.debit[size_t(month - 1)] = ReadField(rs, QStringLiteral("btop")).toCurrency();
        summary.credit[size_t(month - 1)] = ReadField(rs, QStringLiteral("atop")).toCurrency();
        summary.quantityIn += ReadField(rs, QStringLiteral("bmik")).toDouble();
        summary.quantityOut += ReadField(rs, QStringLiteral("amik")).toDouble();
    } while (TryMoveNext(rs));
    if (ReportReadFailure(rs)) {
        summary = MonthlySummary();
        return false;
    }
    return true;
}

std::array<MonthlySummaryRow, 12> MonthlySummaryRows(const MonthlySummary &summary)
{
    std::array<MonthlySummaryRow, 12> rows{};
    Currency runningDebit, runningCredit;
    for (size_t m = 0; m < 12; ++m) {
        MonthlySummaryRow &r = rows[m];
        r.debit = summary.debit[m];
        r.credit = summary.credit[m];
        r.debitBalance = positivePart(r.debit - r.credit);
        r.creditBalance = positivePart(r.credit - r.debit);
        runningDebit += r.debit;
        runningCredit += r.credit;
        r.runningDebit = positivePart(runningDebit - runningCredit);
        r.runningCredit = positivePart(runningCredit - runningDebit);
    }
    return rows;
}
