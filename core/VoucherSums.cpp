// A voucher's totals from its lines; see the header.
#include "core/VoucherSums.h"

#include "core/CompanyDatabase.h"
#include "core/LineSides.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

QString column(const QString &table, const char *name)
{
    return table.isEmpty() ? QString::fromLatin1(name) : table + u'.' + QLatin1String(name);
}

const QString kRealAmount = QStringLiteral("tutar_real");

} // namespace

QString VoucherLineSharesSql(const QString &table)
{
    const QString amount = column(table, "tutar");
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END AS b, CASE WHEN %1 THEN 0 ELSE %2 END AS a")
        .arg(LineDebitSql(column(table, "ba")), amount);
}

QString AmountlessLineSql(const QString &table)
{
    // As the engine reads a REAL in an amount field: no value unless it is
    // finite and within the 64 bits of ten-thousandths (SQLite stores no
    // NaN, and +inf and -inf compare as they should). The range first: a
    // whole amount costs two comparisons and no call.
    const QString amount = column(table, "tutar");
    return QStringLiteral("(NOT (%1 >= -9223372036854775808.0 AND %1 < 9223372036854775808.0) "
                          "AND typeof(%1) = 'real')")
        .arg(amount);
}

// Every column below builds its sums here, so that SQLite, which computes
// an aggregate that appears several times once, adds each side once, in
// the one pass over the group's lines.
QString AmountSideSumSql(const QString &side)
{
    return QStringLiteral("zamountsum(CASE WHEN (%1) THEN tutar ELSE 0 END)").arg(side);
}

QString AmountSideSumsSql(const QString &debit, const QString &credit)
{
    return AmountSideSumSql(debit) + QStringLiteral(" AS b, ") + AmountSideSumSql(credit) + QStringLiteral(" AS a");
}

QString AmountlessVoucherSql(const QString &side, const QString &groupLines)
{
    return QStringLiteral("CASE WHEN %1 IS NOT NULL THEN NULL ELSE (SELECT MIN(fistra.fisno) FROM fistra "
                          "WHERE (%2) AND (%3) AND %4) END")
        .arg(AmountSideSumSql(side), groupLines, side, AmountlessLineSql());
}

QString AmountBalanceSql(const QString &debit, const QString &credit)
{
    return QStringLiteral("(COALESCE(%1, 0) - COALESCE(%2, 0))").arg(AmountSideSumSql(debit), AmountSideSumSql(credit));
}

QString AmountSumsAndBalanceSql(const QString &debit, const QString &credit)
{
    return AmountSideSumsSql(debit, credit) + QStringLiteral(", ") + AmountBalanceSql(debit, credit)
           + QStringLiteral(" AS s");
}

QString VoucherSumsSql(const QString &where)
{
    static const QString sums = [] {
        const QString debit = LineDebitSql(QStringLiteral("ba"));
        return AmountSideSumsSql(debit, QStringLiteral("NOT (%1)").arg(debit));
    }();
    return QStringLiteral("SELECT fisno, ") + sums + QStringLiteral(" FROM fistra WHERE ") + where
           + QStringLiteral(" GROUP BY fisno");
}

const ColumnTypes &VoucherSumTypes()
{
    static const ColumnTypes types{{QStringLiteral("b"), db::FieldType::Currency},
                                   {QStringLiteral("a"), db::FieldType::Currency}};
    return types;
}

bool StoredVoucherSums(int32_t number, Currency *debit, Currency *credit)
{
    static const QString sql = VoucherSumsSql(QStringLiteral("fisno = ?1"));
    QueryDefHandle query;
    RecordsetHandle sums;
    const bool opened = TryCreateQueryDef(query, gDatabase, sql,
                                          {FieldValue(number)}, VoucherSumTypes())
                        && TryOpenQueryRecordset(query, sums);
    TryCloseQueryDef(query);
    if (!opened)
        return false;
    // A number without lines has no row: its sums are 0. The fields as
    // stored, not through ReadField, which reads no value as 0: a side
    // holding a REAL that is no amount has no sum either, and 0 is not
    // its total.
    const FieldValue b = IsEof(sums) ? FieldValue(Currency()) : sums->field(QStringLiteral("b"));
    const FieldValue a = IsEof(sums) ? FieldValue(Currency()) : sums->field(QStringLiteral("a"));
    TryCloseRecordset(sums);
    if (b.isNull() || a.isNull())
        return false;
    *debit = b.toCurrency();
    *credit = a.toCurrency();
    return true;
}

bool HasAmountlessLine(int32_t number)
{
    std::vector<std::pair<int64_t, LineAmount>> lines;
    Currency debit, credit;
    return ReadVoucherLineAmounts(number, lines, &debit, &credit)
           && std::any_of(lines.cbegin(), lines.cend(), [](const auto &l) { return l.second.amountless; });
}

QString LineAmountColumnsSql(const QString &table)
{
    const QString amount = column(table, "tutar");
    return QStringLiteral("%1 AS ba, %2 AS tutar, CASE WHEN typeof(%2) = 'real' THEN %2 END AS %3")
        .arg(column(table, "ba"), amount, kRealAmount);
}

const ColumnTypes &LineAmountTypes()
{
    static const ColumnTypes types{{kRealAmount, db::FieldType::Double}};
    return types;
}

LineAmount LineAmountOf(const db::RowValues &row, size_t at)
{
    LineAmount l;
    l.debit = LineSideOf(row[at]) == 0;
    l.read = row[at + 1].toCurrency();
    l.whole = l.read;
    if (!row[at + 2].isNull()) {
        const double d = row[at + 2].toDouble();
        // A REAL that has no amount reads as no value (0 to the sums).
        l.amountless = row[at + 1].isNull();
        if (l.amountless || d != std::nearbyint(d))
            l.real = d;
    }
    return l;
}

namespace {

// Whether whole lies less than a ten-thousandth from real (not a whole
// number, so its two neighbours are exact).
bool closeToReal(Currency whole, double real)
{
    return whole.raw() == int64_t(std::floor(real)) || whole.raw() == int64_t(std::ceil(real));
}

} // namespace

WholeAmounts WholeLineAmounts(std::vector<LineAmount> &lines, Currency debitSum, Currency creditSum)
{
    for (LineAmount &l : lines)
        l.whole = l.read;
    for (const LineAmount &l : lines)
        if (l.amountless)
            return WholeAmounts::NoAmount;
    bool ok = true;
    for (const bool debit : {true, false}) {
        const Currency sum = debit ? debitSum : creditSum;
        Currency readings;
        std::vector<size_t> reals;
        double keptReals = 0; // the REALs that stay, added up as the file adds them
        bool anyKept = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].debit != debit)
                continue;
            if (lines[i].kept && lines[i].real) {
                keptReals += *lines[i].real;
                anyKept = true;
                continue;
            }
            if (!Currency::add(readings, lines[i].read, &readings)) {
                ok = false;
                break;
            }
            if (lines[i].real)
                reals.push_back(i);
        }
        if (ok && anyKept) {
            // The REALs that stay count as their sum rounds, and the side,
            // the rest made whole, must still round to its sum (a half in
            // their fractions could round it the other way).
            const double keptWhole = std::nearbyint(keptReals);
            ok = std::fabs(keptWhole) < 9.0e18
                 && Currency::add(readings, Currency::fromRaw(int64_t(keptWhole)), &readings)
                 && std::nearbyint(keptReals + double(sum.raw() - int64_t(keptWhole)))
                        == double(sum.raw());
        }
        Currency beyond;
        if (!ok || !Currency::subtract(sum, readings, &beyond)) {
            ok = false;
            continue;
        }
        const int64_t steps = beyond.raw();
        if (steps == 0)
            continue;
        if (uint64_t(std::llabs(steps)) > reals.size()) {
            ok = false;
            continue;
        }
        // How far the reading moved each line against the way it must go.
        const auto against = [&](size_t i) {
            const double moved = *lines[i].real - double(lines[i].read.raw());
            return steps > 0 ? moved : -moved;
        };
        std::stable_sort(reals.begin(), reals.end(),
                         [&](size_t x, size_t y) { return against(x) > against(y); });
        const Currency step = Currency::fromRaw(steps > 0 ? 1 : -1);
        for (int64_t k = 0; k < std::llabs(steps); ++k) {
            LineAmount &l = lines[reals[size_t(k)]];
            l.whole += step;
            // A sum the database added up in doubles may lie further from
            // the lines than their REALs can take it.
            if (!closeToReal(l.whole, *l.real))
                ok = false;
        }
    }
    if (ok)
        return WholeAmounts::Done;
    for (LineAmount &l : lines)
        l.whole = l.read;
    return WholeAmounts::Unreachable;
}

bool ReadVoucherLineAmounts(int32_t number, std::vector<std::pair<int64_t, LineAmount>> &lines,
                            Currency *debitSum, Currency *creditSum)
{
    lines.clear();
    *debitSum = *creditSum = Currency();
    static const ColumnTypes types = [] {
        ColumnTypes t = LineAmountTypes();
        for (auto it = VoucherSumTypes().cbegin(); it != VoucherSumTypes().cend(); ++it)
            t.insert(it.key(), it.value());
        return t;
    }();
    static const QString sql =
        QStringLiteral("SELECT t.rowid AS rid, %1, s.b AS b, s.a AS a FROM fistra AS t "
                       "JOIN (%2) AS s ON s.fisno = t.fisno WHERE t.fisno = ?1 "
                       "ORDER BY t.sira, t.rowid")
            .arg(LineAmountColumnsSql(QStringLiteral("t")), VoucherSumsSql(QStringLiteral("fisno = ?1")));
    return TryStreamQuery(
        gDatabase, sql, {FieldValue(number)}, types, [&](const db::RowValues &v) {
            lines.emplace_back(v[0].toInt64(), LineAmountOf(v, 1));
            *debitSum = v[4].toCurrency();
            *creditSum = v[5].toCurrency();
            return true;
        });
}

WholeAmounts WholeLineAmounts(std::vector<std::pair<int64_t, LineAmount>> &lines, Currency debitSum,
                              Currency creditSum)
{
    std::vector<LineAmount> amounts;
    amounts.reserve(lines.size());
    for (const auto &[rowid, l] : lines)
        amounts.push_back(l);
    const WholeAmounts made = WholeLineAmounts(amounts, debitSum, creditSum);
    if (made != WholeAmounts::Done)
        return made;
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i].second = amounts[i];
    return made;
}

WholeAmounts ReadWholeLineAmounts(int32_t number, std::vector<std::pair<int64_t, LineAmount>> &lines)
{
    Currency debitSum, creditSum;
    if (!ReadVoucherLineAmounts(number, lines, &debitSum, &creditSum))
        return WholeAmounts::ReadFailed;
    return WholeLineAmounts(lines, debitSum, creditSum);
}

QString WholeAmountsRefusal(int32_t number, WholeAmounts why)
{
    if (why == WholeAmounts::NoAmount)
        return QStringLiteral("%1 Numaralı Fişte Tutarı Okunamayan Satır Var.\n"
                              "Satırın Tutarını Fişte Yeniden Giriniz.")
            .arg(number);
    return QStringLiteral("%1 Numaralı Fişin Tutarları Toplamları Korunarak Yuvarlanamadı.").arg(number);
}
