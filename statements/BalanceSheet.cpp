// The balance sheet's line table, its computation, totals and rows; see
// the header.
#include "statements/BalanceSheet.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/HeldMessages.h"
#include "core/IniFiles.h"
#include "core/LineSides.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/StatementDefaults.h"
#include "platform/MessageSeam.h"
#include "statements/StatementScale.h"

#include <QStringList>

namespace {

// A line's amount as debit minus credit: its amount on a debit line, minus
// it on a credit line, 0 on a line of any other side. That is the side
// rule of the main-account sums (core/LineSides.h), so the statement
// from the vouchers and the one through the reflection in memory give
// such a line the same weight (none), as the trial balance does.
const QString kDebitMinusCredit = QStringLiteral("CASE WHEN %1 THEN t.tutar WHEN %2 THEN -t.tutar ELSE 0 END")
                                      .arg(DebitSideSql(QStringLiteral("t.ba")),
                                           CreditSideSql(QStringLiteral("t.ba")));

// Both columns in one pass over the lines below "600": the current
// column (types 0 to 4 up to the period end) and the previous column
// (opening vouchers of any date). One scan of fisgen reaches each
// voucher's lines through the fisno index (CROSS JOIN keeps that order):
// several times faster than walking the lines in kod order, which reads
// the line table in random order.
const QString kBothColumnsSql = QStringLiteral(
    "SELECT t.kod AS kod, "
    "SUM(CASE WHEN g.fistip < 5 AND g.tarih <= ?1 THEN %1 ELSE 0 END) AS cari, "
    "SUM(CASE WHEN g.fistip = 0 THEN %1 ELSE 0 END) AS acilis "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
    "WHERE t.kod < '600' GROUP BY t.kod ORDER BY t.kod").arg(kDebitMinusCredit);

// The previous column alone (the reflection in memory gives the current
// one): the opening headers by one scan of fisgen, their lines through
// the fisno index.
const QString kOpeningSql = QStringLiteral(
    "SELECT t.kod AS kod, 0 AS cari, SUM(%1) AS acilis "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
    "WHERE g.fistip = 0 AND t.kod < '600' GROUP BY t.kod ORDER BY t.kod").arg(kDebitMinusCredit);

// Codes below "100" counted in either column; the main-account sums never
// see them (their range starts at "100"), so with the reflection in memory
// this is how they are found. The kod index makes it a short range.
const QString kLowCodesSql = QStringLiteral(
    "SELECT t.kod AS kod, "
    "SUM(CASE WHEN g.fistip < 5 AND g.tarih <= ?1 THEN %1 ELSE 0 END) AS cari, "
    "SUM(CASE WHEN g.fistip = 0 THEN %1 ELSE 0 END) AS acilis "
    "FROM fistra t JOIN fisgen g ON g.fisno = t.fisno "
    "WHERE t.kod < '100' GROUP BY t.kod ORDER BY t.kod").arg(kDebitMinusCredit);

// The chart's main accounts 100 to 600, exactly three characters.
const QString kChartSql = QStringLiteral(
    "SELECT kod, isim, yisim FROM hesplan "
    "WHERE kod >= '100' AND kod <= '600' AND length(kod) = 3 ORDER BY kod");

const QString kClassTitles[] = {
    QStringLiteral("DÖNEN VARLIKLAR"),
    QStringLiteral("DURAN VARLIKLAR"),
    QStringLiteral("KISA VADELİ YABANCI KAYNAKLAR"),
    QStringLiteral("UZUN VADELİ YABANCI KAYNAKLAR"),
    QStringLiteral("ÖZKAYNAKLAR"),
};

// The account line of a voucher-line code: its first three characters as
// a number 100..599; 0 for any other code.
int accountLineOf(const QString &code)
{
    if (code.size() < 3)
        return 0;
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const QChar c = code.at(i);
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return (n >= 100 && n <= 599) ? n : 0;
}

bool isAssetLine(int n)
{
    return n < 300;
}

QString unplacedCodesMessage(const QStringList &codes)
{
    return QStringLiteral("Ana hesabı 100 ile 599 arasında olmayan kodlar bilançoya alınmadı:\n%1")
        .arg(codes.join(QStringLiteral(", ")));
}

// Runs one of the column queries and adds its rows to the table: cari to
// the current column when withCurrent, acilis to the previous column.
// Codes that fit no line and carry an amount are collected in unplaced.
// False when the query or a read failed (already reported).
bool addColumns(BalanceSheetState &state, const QString &sql, const SqlParams &params,
                bool withCurrent, QStringList &unplaced)
{
    const ColumnTypes types{{QStringLiteral("kod"), db::FieldType::Text},
                            {QStringLiteral("cari"), db::FieldType::Currency},
                            {QStringLiteral("acilis"), db::FieldType::Currency}};
    QueryDefHandle query;
    RecordsetHandle rows;
    if (!OpenSqlRecordset(gDatabase, query, rows, sql, params, types)) {
        if (LastOpenFailed(gDatabase)) {
            ShowReadFailure();
            return false;
        }
        // No rows, or a statement refused (OpenSqlRecordset told the user).
        return true;
    }
    for (;;) {
        const QString kod = ReadField(rows, QStringLiteral("kod")).toText();
        const Currency current = withCurrent ? ReadField(rows, QStringLiteral("cari")).toCurrency()
                                             : Currency();
        const Currency previous = ReadField(rows, QStringLiteral("acilis")).toCurrency();
        const int n = accountLineOf(kod);
        if (n == 0) {
            if (!(current.isZero() && previous.isZero()) && !unplaced.contains(kod.trimmed()))
                unplaced << kod.trimmed();
        } else {
            BalanceSheetLine &l = state.line(n);
            if (isAssetLine(n)) {
                l.current += current;
                l.previous += previous;
            } else {
                l.current -= current;
                l.previous -= previous;
            }
        }
        if (!TryMoveNext(rows))
            break;
    }
    const bool failed = ReportReadFailure(rows);
    TryCloseRecordset(rows);
    TryCloseQueryDef(query);
    return !failed;
}

// Names, codes and class digits of the whole table; amounts zero.
bool resetLines(BalanceSheetState &state)
{
    WriteDefaultGroupHeadings(); // only where no heading is kept
    const QString ini = SharedSettingsPath();
    const QString section = QStringLiteral("GrupHesaplar");
    for (int n = 1; n <= kBalanceSheetLineCount; ++n) {
        BalanceSheetLine &l = state.line(n);
        l = BalanceSheetLine{};
        l.code = QString::number(n);
        l.classDigit = uint8_t(l.code.at(0).unicode() - u'0');
        if (n <= 5)
            l.name = kClassTitles[n - 1];
        else if (n >= 10 && n <= 69)
            l.name = ReadIniString(section, QStringLiteral("kod%1").arg(n), QString(), ini).trimmed();
    }
    const ColumnTypes types{{QStringLiteral("kod"), db::FieldType::Text},
                            {QStringLiteral("isim"), db::FieldType::Text},
                            {QStringLiteral("yisim"), db::FieldType::Text}};
    QueryDefHandle query;
    RecordsetHandle rows;
    if (!OpenSqlRecordset(gDatabase, query, rows, kChartSql, {}, types)) {
        if (LastOpenFailed(gDatabase)) {
            ShowReadFailure();
            return false;
        }
        return true;
    }
    const QString nameField = state.foreignNames ? QStringLiteral("yisim") : QStringLiteral("isim");
    for (;;) {
        const QString kod = ReadField(rows, QStringLiteral("kod")).toText();
        const int n = kod.toInt();
        if (n >= 100 && n <= kBalanceSheetLineCount && QString::number(n) == kod)
            state.line(n).name = ReadField(rows, nameField).toText();
        if (!TryMoveNext(rows))
            break;
    }
    const bool failed = ReportReadFailure(rows);
    TryCloseRecordset(rows);
    TryCloseQueryDef(query);
    return !failed;
}

void zeroAmounts(BalanceSheetState &state)
{
    for (BalanceSheetLine &l : state.lines) {
        l.previous = Currency();
        l.current = Currency();
    }
    state.AssetsCurrent = state.AssetsPrevious = Currency();
    state.LiabilitiesCurrent = state.LiabilitiesPrevious = Currency();
}

std::optional<Currency> cell(const BalanceSheetState &state, Currency amount)
{
    return ScaleBalanceSheetAmount(state, amount);
}

} // namespace

QString BalanceSheetClassTitle(int classDigit)
{
    return (classDigit >= 1 && classDigit <= 5) ? kClassTitles[classDigit - 1] : QString();
}

QDate BalanceSheetPeriodEnd(int fiscalYear, int month)
{
    const QDate first(fiscalYear, month < 1 ? 1 : (month > 12 ? 12 : month), 1);
    return first.addDays(first.daysInMonth() - 1);
}

namespace {

// How one reading of the table ended.
enum class TableRead {
    Whole,    // every read done; nothing told
    Told,     // every read done; codes that fit no line were named
    Stopped,  // a read failed or an amount left the range (told): not kept
};

// One reading of the whole table, with the messages it gives. A read
// that fails ends it at once: a column of sums that were never read must
// not pass for a column of zeros.
TableRead computeBalanceSheetOnce(BalanceSheetState &state)
{
    if (!resetLines(state))
        return TableRead::Stopped;
    const QString dayText = BalanceSheetPeriodEnd(gFiscalYear, state.month).toString(Qt::ISODate);
    QStringList unplaced;
    try {
        if (state.autoReflect) {
            state.sums.clear();
            if (!LoadMainAccountSums(state.sums, BalanceSheetPeriodEnd(gFiscalYear, state.month)))
                return TableRead::Stopped;
            // No rules: it tells the user and the sums stay as loaded. A
            // rules file that cannot be read stops the reading as a failed
            // read of the company does: sums without the reflection the
            // rules would make must not pass for the statement.
            if (ApplyReflectionRulesInMemory(state.sums) == ReflectionInMemory::Failed)
                return TableRead::Stopped;
            for (int n = 100; n <= 599; ++n) {
                const MainAccountTotals &t = state.sums[n];
                state.line(n).current = isAssetLine(n) ? t.TotalDebit - t.TotalCredit
                                                       : t.TotalCredit - t.TotalDebit;
            }
            if (!addColumns(state, kOpeningSql, {}, false, unplaced))
                return TableRead::Stopped;
            // Below "100" the sums never look; codes from "100" up that fit
            // no main account are named by LoadMainAccountSums itself.
            QStringList low;
            if (!addColumns(state, kLowCodesSql, {dayText}, true, low))
                return TableRead::Stopped;
            for (const QString &c : low)
                if (!unplaced.contains(c))
                    unplaced << c;
        } else if (!addColumns(state, kBothColumnsSql, {dayText}, true, unplaced)) {
            return TableRead::Stopped;
        }
        SumBalanceSheetTotals(state);
    } catch (const CurrencyOverflow &) {
        MsgBox(QStringLiteral("Tutar sınırı aşıldı: bilanço hesaplanamadı."), vbExclamation | vbOKOnly);
        return TableRead::Stopped;
    }
    if (!unplaced.isEmpty()) {
        unplaced.sort();
        MsgBox(unplacedCodesMessage(unplaced), vbExclamation | vbOKOnly);
        return TableRead::Told;
    }
    return TableRead::Whole;
}

} // namespace

// The chart, the sums and the columns are several statements: they are
// read as one committed state, again when another computer committed in
// between; the messages of a reading are shown once it is kept.
bool ComputeBalanceSheet(BalanceSheetState &state)
{
    state.StatementReady = false;
    const BalanceSheetState given = state;
    HeldMessages held;
    TableRead table = TableRead::Whole;
    const StateRead read = ReadOneState(gDatabase, [&] {
        held.drop();
        state = given;
        table = computeBalanceSheetOnce(state);
        return table != TableRead::Stopped;
    });
    if (read != StateRead::Done) {
        // A reading that stopped keeps its own message; the others are
        // told by ReportStateRead.
        if (read != StateRead::Stopped)
            held.drop();
        held.show();
        state = given;
        zeroAmounts(state);
        ReportStateRead(read);
        return false;
    }
    held.show();
    state.StatementReady = true;
    return table == TableRead::Whole;
}

void SumBalanceSheetTotals(BalanceSheetState &state)
{
    Currency ap, ac, lp, lc;
    std::array<Currency, 100> prev{}, cur{};
    for (int n = 100; n <= kBalanceSheetLineCount; ++n) {
        const BalanceSheetLine &l = state.line(n);
        const int k = n / 100, g = n / 10;
        prev[k] += l.previous;
        cur[k] += l.current;
        prev[g] += l.previous;
        cur[g] += l.current;
        if (n < 300) {
            ap += l.previous;
            ac += l.current;
        } else {
            lp += l.previous;
            lc += l.current;
        }
    }
    // Only now, when every sum fitted, does the table change.
    for (int n = 1; n <= 99; ++n) {
        state.line(n).previous = prev[n];
        state.line(n).current = cur[n];
    }
    state.AssetsPrevious = ap;
    state.AssetsCurrent = ac;
    state.LiabilitiesPrevious = lp;
    state.LiabilitiesCurrent = lc;
}

Currency ScaleBalanceSheetAmount(const BalanceSheetState &state, Currency amount)
{
    return ScaleStatementAmount(amount, StatementScaleUnitAt(state.scalePosition));
}

QString BalanceSheetSideName(bool assetsSide)
{
    return assetsSide ? QStringLiteral("A K T İ F") : QStringLiteral("P A S İ F");
}

QString BalanceSheetSideTotalTitle(bool assetsSide)
{
    return assetsSide ? QStringLiteral("AKTİF (VARLIKLAR) TOPLAMI")
                      : QStringLiteral("PASİF (KAYNAKLAR) TOPLAMI");
}

Currency BalanceSheetShownPreviousTotal(const BalanceSheetState &state)
{
    return ScaleBalanceSheetAmount(state, state.AssetsSide ? state.AssetsPrevious
                                                           : state.LiabilitiesPrevious);
}

Currency BalanceSheetShownCurrentTotal(const BalanceSheetState &state)
{
    return ScaleBalanceSheetAmount(state, state.AssetsSide ? state.AssetsCurrent
                                                           : state.LiabilitiesCurrent);
}

QString BalanceSheetAmountText(Currency scaledAmount)
{
    if (scaledAmount.isZero())
        return QString();
    const int decimals = gAmountDecimals < 0 ? 0 : (gAmountDecimals > 4 ? 4 : gAmountDecimals);
    return FormatNumberText(scaledAmount.toText(decimals), decimals, 3);
}

std::vector<BalanceSheetRow> BuildBalanceSheetSide(BalanceSheetState &state)
{
    std::vector<BalanceSheetRow> rows;
    SumBalanceSheetTotals(state);
    state.ClassTotalRow.fill(-1);
    if (state.AssetsSide)
        AddAssetRows(state, rows);
    else
        AddLiabilityRows(state, rows);
    const Currency current = state.AssetsSide ? state.AssetsCurrent : state.LiabilitiesCurrent;
    if (state.TotalRowOn && current > Currency()) {
        BalanceSheetRow r;
        r.kind = BalanceSheetRowKind::SideTotal;
        r.line = 0;
        r.name = BalanceSheetSideTotalTitle(state.AssetsSide);
        r.previousTotal = BalanceSheetShownPreviousTotal(state);
        r.currentTotal = BalanceSheetShownCurrentTotal(state);
        rows.push_back(r);
    }
    return rows;
}

namespace {

void addClassRows(BalanceSheetState &state, int classDigit, std::vector<BalanceSheetRow> &rows)
{
    AddBalanceSheetRow(state, classDigit, rows);
    int lastGroup = -1;
    for (int n = classDigit * 100; n <= classDigit * 100 + 99; ++n) {
        if (n / 10 != lastGroup) {
            lastGroup = n / 10;
            AddBalanceSheetRow(state, lastGroup, rows);
        }
        AddBalanceSheetRow(state, n, rows);
    }
    AddBalanceSheetRow(state, -classDigit, rows);
}

} // namespace

void AddAssetRows(BalanceSheetState &state, std::vector<BalanceSheetRow> &rows)
{
    for (int k = 1; k <= 2; ++k)
        addClassRows(state, k, rows);
}

void AddLiabilityRows(BalanceSheetState &state, std::vector<BalanceSheetRow> &rows)
{
    for (int k = 3; k <= 5; ++k)
        addClassRows(state, k, rows);
}

void AddBalanceSheetRow(BalanceSheetState &state, int line, std::vector<BalanceSheetRow> &rows)
{
    const int k = line < 0 ? -line : line;
    if (k < 1 || k > kBalanceSheetLineCount)
        return;
    const BalanceSheetLine &l = state.line(k);
    if (l.previous.isZero() && l.current.isZero() && state.hideEmpty)
        return;
    if (k >= 100 && !state.DetailedVariant)
        return;
    BalanceSheetRow r;
    r.line = line;
    if (line < 0) {
        r.kind = BalanceSheetRowKind::ClassTotal;
        r.name = l.name + QStringLiteral(" TOPLAMI");
        r.previousTotal = cell(state, l.previous);
        r.currentTotal = cell(state, l.current);
        if (k <= 5)
            state.ClassTotalRow[size_t(k)] = int(rows.size());
    } else if (k <= 9) {
        r.kind = BalanceSheetRowKind::ClassHeading;
        r.code = l.code;
        r.name = l.name;
    } else if (k <= 99) {
        r.kind = BalanceSheetRowKind::Group;
        r.code = QStringLiteral(" ") + l.code;
        r.name = l.name;
        r.previousTotal = cell(state, l.previous);
        r.currentTotal = cell(state, l.current);
    } else {
        r.kind = BalanceSheetRowKind::Account;
        r.code = QStringLiteral("  ") + l.code;
        r.name = l.name;
        r.previousDetail = cell(state, l.previous);
        r.currentDetail = cell(state, l.current);
    }
    rows.push_back(r);
}

std::optional<QString> AcceptBalanceSheetCode(const QString &typedCode)
{
    const QString code = typedCode.trimmed();
    if (code < QStringLiteral("100") || code >= QStringLiteral("600"))
        return std::nullopt;
    if (!SeekAccount(code))
        return std::nullopt;
    return code;
}

std::optional<int> ApplyBalanceSheetEdit(BalanceSheetState &state, const QString &code,
                                         const QString &name, Currency typedPrevious,
                                         Currency typedCurrent)
{
    const QString trimmed = code.trimmed();
    const int n = accountLineOf(trimmed);
    if (n == 0) {
        MsgBox(QStringLiteral("Hesap kodu 100 ile 599 arasında bir ana hesapla başlamalı."),
               vbExclamation | vbOKOnly);
        return std::nullopt;
    }
    const int64_t unit = StatementScaleUnitAt(state.scalePosition);
    const std::optional<Currency> previous = UnscaleStatementAmount(typedPrevious, unit);
    const std::optional<Currency> current = UnscaleStatementAmount(typedCurrent, unit);
    if (!previous || !current) {
        MsgBox(QStringLiteral("Tutar sınırı aşıldı: satır alınmadı."), vbExclamation | vbOKOnly);
        return std::nullopt;
    }
    BalanceSheetLine &l = state.line(n);
    const BalanceSheetLine before = l;
    l.name = name;
    l.code = trimmed;
    l.previous = *previous;
    l.current = *current;
    try {
        SumBalanceSheetTotals(state);
    } catch (const CurrencyOverflow &) {
        l = before;
        MsgBox(QStringLiteral("Tutar sınırı aşıldı: satır alınmadı."), vbExclamation | vbOKOnly);
        return std::nullopt;
    }
    return n;
}
