// The adjustment report's computation; see the header.
#include "inflation/AdjustmentReport.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"

#include <QHash>
#include <QMap>

namespace {

// Shown as the name for any code that the chart does not hold.
const QString kUndefinedAccount = QStringLiteral("Tanımlanmamış Hesap");

// Runs a query into rows; false when it could not be read.
template <typename Visit>
bool walk(const QString &sql, const SqlParams &params, const ColumnTypes &types, Visit visit)
{
    QueryDefHandle query;
    RecordsetHandle r;
    // False when the query cannot be created or opened; visit then never runs.
    if (!TryCreateQueryDef(query, gDatabase, sql, params, types) || !TryOpenQueryRecordset(query, r))
        return false;
    while (!IsEof(r)) {
        visit(r);
        if (!TryMoveNext(r))
            break;
    }
    // A failed move ends the loop and gives false, even though some rows were already visited.
    // Callers then drop the whole report.
    return !LastMoveFailed(r);
}

// Fills the amount columns of row by the side rule and adds its
// difference to the totals. before and after are absolute amounts.
void applySideRule(AdjustmentReportRow &row, Currency before, Currency after,
                   AdjustmentReport &report)
{
    // Example on the debit side: before 1000 and after 1300 gives differenceDebit 300, added to
    // totalDebit. After 800 gives differenceCredit 200, added to totalCredit. The credit side
    // mirrors this.
    if (row.debitSide) {
        row.beforeDebit = before;
        row.afterDebit = after;
        if (after >= before) {
            row.differenceDebit = after - before;
            report.totalDebit += row.differenceDebit;
        } else {
            row.differenceCredit = before - after;
            report.totalCredit += row.differenceCredit;
        }
    } else {
        row.beforeCredit = before;
        row.afterCredit = after;
        if (after >= before) {
            row.differenceCredit = after - before;
            report.totalCredit += row.differenceCredit;
        } else {
            row.differenceDebit = before - after;
            report.totalDebit += row.differenceDebit;
        }
    }
}

Currency absolute(Currency c) { return c < Currency() ? -c : c; }

bool computeInto(AdjustmentReport &report)
{
    // Currency columns are read with these types. The other columns are read as they come.
    const ColumnTypes types{{QStringLiteral("sonuc"), db::FieldType::Currency},
                            {QStringLiteral("bakiye"), db::FieldType::Currency},
                            {QStringLiteral("a25"), db::FieldType::Currency},
                            {QStringLiteral("a26"), db::FieldType::Currency}};
    try {
        // Opening balances, debit less credit, per code: one grouped query.
        // The few opening vouchers lead, their lines come through the fisno
        // index (CROSS JOIN keeps that order instead of a walk of every line).
        QHash<QString, Currency> opening;
        // Sums of every opening balance whose code starts with 257 or 268. They become the before
        // amounts of the depreciation rows below.
        Currency opening257, opening268;
        const bool openingRead = walk(
            QStringLiteral("SELECT t.kod AS kod, SUM(CASE WHEN t.ba = 0 THEN t.tutar ELSE -t.tutar END) "
                           "AS bakiye FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
                           "WHERE g.fistip = 0 GROUP BY t.kod"),
            {}, types, [&](RecordsetHandle &r) {
                const QString kod = ReadField(r, QStringLiteral("kod")).toText();
                const Currency balance = ReadField(r, QStringLiteral("bakiye")).toCurrency();
                // A 257 or 268 code is also kept in the hash, so a worksheet row with that exact
                // code sees its own balance too.
                opening.insert(kod, balance);
                if (kod.startsWith(QLatin1String("257")))
                    opening257 += balance;
                else if (kod.startsWith(QLatin1String("268")))
                    opening268 += balance;
            });
        if (!openingRead)
            return false;

        // The worksheet's adjusted amounts with the chart's name and side.
        struct Worksheet {
            QString kod, isim, calisma;
            bool inChart = false;
            Currency after;
        };
        std::vector<Worksheet> accounts;
        const bool worksheetRead = walk(
            QStringLiteral("SELECT w.kod AS kod, w.sonuc AS sonuc, h.isim AS isim, h.calisma AS calisma, "
                           "h.kod IS NOT NULL AS found FROM "
                           "(SELECT kod, SUM(sonuc) AS sonuc FROM enf WHERE tutar > 0 GROUP BY kod) w "
                           "LEFT JOIN hesplan h ON h.kod = w.kod ORDER BY w.kod"),
            {}, types, [&](RecordsetHandle &r) {
                Worksheet w;
                w.kod = ReadField(r, QStringLiteral("kod")).toText();
                w.after = ReadField(r, QStringLiteral("sonuc")).toCurrency();
                // A worksheet code that the chart lacks comes through with found 0 and gets the
                // placeholder name below.
                w.inChart = ReadField(r, QStringLiteral("found")).toLong() != 0;
                w.isim = ReadField(r, QStringLiteral("isim")).toText();
                w.calisma = ReadField(r, QStringLiteral("calisma")).toText();
                accounts.push_back(w);
            });
        if (!worksheetRead)
            return false;

        for (const Worksheet &w : accounts) {
            // A code with no opening balance gets a default-constructed Currency, the same value
            // that absolute() and the side test compare against.
            const Currency balance = opening.value(w.kod);
            const Currency after = absolute(w.after);
            const Currency before = absolute(balance);
            // Skips codes where both the opening and adjusted amounts are zero.
            if (before.isZero() && after.isZero())
                continue;
            AdjustmentReportRow row;
            row.kod = w.kod;
            // A non-zero opening balance sets the side by its sign: for example, -500 goes to the
            // credit side with before 500. Without one, the side is debit for a code missing from
            // the chart or with calisma "B" (after trimming, in any case); otherwise it is credit.
            if (!balance.isZero())
                row.debitSide = balance > Currency();
            else
                row.debitSide = !w.inChart || w.calisma.trimmed().toUpper() == u"B";
            row.isim = w.inChart ? w.isim : kUndefinedAccount;
            applySideRule(row, before, after, report);
            report.rows.push_back(row);
        }

        // The depreciation of the worksheet's 25 and 26 accounts, whatever
        // a row's tutar.
        Currency depreciation25, depreciation26;
        // COALESCE makes each sum 0 when no row matches. Unlike the worksheet query, this one does
        // not filter on tutar.
        const bool depreciationRead = walk(
            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN substr(kod, 1, 2) = ?1 THEN amortisman END), 0) AS a25, "
                           "COALESCE(SUM(CASE WHEN substr(kod, 1, 2) = ?2 THEN amortisman END), 0) AS a26 "
                           "FROM enf"),
            {QStringLiteral("25"), QStringLiteral("26")}, types, [&](RecordsetHandle &r) {
                depreciation25 = ReadField(r, QStringLiteral("a25")).toCurrency();
                depreciation26 = ReadField(r, QStringLiteral("a26")).toCurrency();
            });
        if (!depreciationRead)
            return false;

        const struct {
            const char *kod;
            Currency after, balance;
        } depreciationRows[] = {{"257", depreciation25, opening257}, {"268", depreciation26, opening268}};
        for (const auto &d : depreciationRows) {
            if (d.after.isZero() && d.balance.isZero())
                continue;
            AdjustmentReportRow row;
            row.kod = QString::fromLatin1(d.kod);
            const bool found = SeekAccount(row.kod);
            // Not finding the account gives the placeholder name. Only a failed move on the chart
            // recordset aborts the computation.
            if (!found && LastMoveFailed(gHesplanRs))
                return false;
            row.isim = found ? ReadField(gHesplanRs, QStringLiteral("isim")).toText() : kUndefinedAccount;
            // The side comes from the opening sign alone, so a zero or negative balance gives the
            // credit side.
            row.debitSide = d.balance > Currency();
            applySideRule(row, absolute(d.balance), absolute(d.after), report);
            report.rows.push_back(row);
        }
    } catch (const CurrencyOverflow &) {
        return false;
    }
    return true;
}

} // namespace

// The opening balances, the worksheet and the chart are several
// statements: they are read as one committed state, again when another
// computer committed in between.
StateRead ComputeAdjustmentReport(AdjustmentReport &report)
{
    AdjustmentReport computed;
    const StateRead read = ReadOneState(gDatabase, [&] {
        // Each attempt starts from an empty report, so a retry does not append to rows or totals
        // left by an earlier attempt.
        computed = AdjustmentReport{};
        return computeInto(computed);
    });
    // The caller's report is replaced only on Done. Any other result leaves it empty rather than
    // partly filled.
    report = read == StateRead::Done ? std::move(computed) : AdjustmentReport{};
    return read;
}
