// The statements' main-account sums and the reflection in memory; see
// the header.
#include "statements/MainAccountSums.h"

#include "core/CompanyDatabase.h"
#include "core/LineSides.h"
#include "core/RecordAccess.h"
#include "platform/MessageSeam.h"
#include "statements/ReflectionRules.h"

namespace {

// One group of voucher types and the two sums its lines feed.
struct LineGroup {
    // An inclusive range of voucher types, bound to ?1 and ?2 of the query.
    int firstType, lastType;
    Currency MainAccountTotals::*debit;
    Currency MainAccountTotals::*credit;
};

// Type 5 is in no group, so closing vouchers are never read.
const LineGroup kGroups[] = {
    {0, 0, &MainAccountTotals::OpeningDebit, &MainAccountTotals::OpeningCredit},
    {1, 3, &MainAccountTotals::PeriodDebit, &MainAccountTotals::PeriodCredit},
    {4, 4, &MainAccountTotals::ReflectionDebit, &MainAccountTotals::ReflectionCredit},
};

// The headers of the group up to the day are found by one scan of
// fisgen, their lines through the fisno index (CROSS JOIN keeps fisgen
// outside); left to itself the planner walks every line in kod order.
const QString kGroupSql = QStringLiteral(
    "SELECT t.kod AS kod, SUM(CASE WHEN %1 THEN t.tutar ELSE 0 END) AS btop, "
    "SUM(CASE WHEN %2 THEN t.tutar ELSE 0 END) AS atop "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
    "WHERE g.fistip >= ?1 AND g.fistip <= ?2 AND g.tarih <= ?3 "
    "AND t.kod >= '100' AND t.kod <= '799zzzzzzzzzz' "
    "GROUP BY t.kod ORDER BY t.kod").arg(DebitSideSql(QStringLiteral("t.ba")), CreditSideSql(QStringLiteral("t.ba")));

// Codes are kept trimmed and once each, so a code met in several groups or rules is named once.
void addSkipped(QStringList &skipped, const QString &code)
{
    const QString shown = code.trimmed();
    if (!skipped.contains(shown))
        skipped << shown;
}

// One message for every code skipped, and none when nothing was skipped.
void showSkipped(const QStringList &skipped)
{
    if (!skipped.isEmpty())
        MsgBox(SkippedMainAccountsMessage(skipped), vbExclamation | vbOKOnly);
}

void showOverflow()
{
    MsgBox(QStringLiteral("Tutar sınırı aşıldı: ana hesap toplamları hesaplanamadı."),
           vbExclamation | vbOKOnly);
}

} // namespace

// Reads exactly the first three characters: "100-01" gives 100, "7A1" stops at 'A' with -1, "099"
// makes 99, below kFirst, so -1.
int MainAccountOf(const QString &code)
{
    if (code.size() < 3)
        return -1;
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const QChar c = code.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return (n >= MainAccountSums::kFirst && n <= MainAccountSums::kLast) ? n : -1;
}

QString SkippedMainAccountsMessage(const QStringList &codes)
{
    return QStringLiteral("Ana hesabı 100 ile 799 arasında olmayan kodlar hesaba katılmadı:\n%1")
        .arg(codes.join(QStringLiteral(", ")));
}

namespace {

// One reading of the sums, one statement per group of voucher types,
// added into table. False on a read failure (told) and on an overflow
// (told, *overflow set).
bool loadMainAccountSumsOnce(MainAccountSums &table, const QDate &day, QStringList &skipped,
                             bool *overflow)
{
    // The column types tell ReadField how to convert kod, btop and atop.
    const ColumnTypes types{{QStringLiteral("kod"), db::FieldType::Text},
                            {QStringLiteral("btop"), db::FieldType::Currency},
                            {QStringLiteral("atop"), db::FieldType::Currency}};
    const QString dayText = day.toString(Qt::ISODate);
    bool ok = true;
    try {
        for (const LineGroup &g : kGroups) {
            QueryDefHandle query;
            RecordsetHandle rows;
            if (!OpenSqlRecordset(gDatabase, query, rows, kGroupSql,
                                  {FieldValue(g.firstType), FieldValue(g.lastType), dayText}, types)) {
                // Only a failed open counts as a read failure; when OpenSqlRecordset answers false
                // otherwise, the group adds nothing and ok is unchanged.
                if (LastOpenFailed(gDatabase)) {
                    ShowReadFailure();
                    ok = false;
                }
                continue;
            }
            // The current row is read before the move, so an opened recordset is taken to stand on
            // its first row.
            for (;;) {
                const QString kod = ReadField(rows, QStringLiteral("kod")).toText();
                const int main = MainAccountOf(kod);
                if (main < 0) {
                    addSkipped(skipped, kod);
                } else {
                    const Currency b = ReadField(rows, QStringLiteral("btop")).toCurrency();
                    const Currency a = ReadField(rows, QStringLiteral("atop")).toCurrency();
                    // The amount goes to both the group's own sum and the Total of its side, which
                    // keeps Total = Opening + Period + Reflection.
                    MainAccountTotals &t = table[main];
                    t.*(g.debit) += b;
                    t.TotalDebit += b;
                    t.*(g.credit) += a;
                    t.TotalCredit += a;
                }
                if (!TryMoveNext(rows))
                    break;
            }
            // A row that could not be read marks the reading failed, but the remaining groups
            // still run.
            if (ReportReadFailure(rows))
                ok = false;
            TryCloseRecordset(rows);
            TryCloseQueryDef(query);
        }
    } catch (const CurrencyOverflow &) {
        showOverflow();
        *overflow = true;
        return false;
    }
    return ok;
}

} // namespace

// The groups are several statements: they are read as one committed
// state, again (from the table as it came) when another computer
// committed in between.
bool LoadMainAccountSums(MainAccountSums &table, const QDate &day)
{
    // The caller's table is kept so that each attempt, and a failure, starts again from it.
    const MainAccountSums given = table;
    QStringList skipped;
    bool ok = true;
    bool overflow = false;
    const StateRead read = ReadOneState(gDatabase, [&] {
        // ReadOneState may run the reading again when another computer committed in between;
        // without this reset a retry would add the sums a second time and repeat skipped codes.
        table = given;
        skipped.clear();
        ok = loadMainAccountSumsOnce(table, day, skipped, &overflow);
        return ok;
    });
    // When the state could not be read, the caller's table is restored and nothing further is
    // shown.
    if (ReportStateRead(read)) {
        table = given;
        return false;
    }
    // The overflow was already told; the skipped codes are then not shown.
    if (overflow)
        return false;
    // Skipped codes are shown once, after the attempt that was kept.
    showSkipped(skipped);
    return ok;
}

ReflectionInMemory ApplyReflectionRulesInMemory(MainAccountSums &table)
{
    std::vector<ReflectionRule> rules;
    switch (ReadReflectionRules(rules)) {
    case RulesRead::Read:
        break;
    case RulesRead::Empty:
        MsgBox(QStringLiteral("Yansıtma Ayarlarını Giriniz"), vbInformation | vbOKOnly);
        return ReflectionInMemory::NoRules;
    case RulesRead::Failed:
        MsgBox(ReflectionRulesReadMessage(), vbExclamation | vbOKOnly);
        return ReflectionInMemory::Failed;
    }
    QStringList skipped;
    try {
    for (const ReflectionRule &rule : rules) {
        const QString target = rule.target.trimmed(), source = rule.source.trimmed();
        // Blank separators and codes under three characters are skipped without a message.
        if (target.size() < 3 || source.size() < 3)
            continue; // separators, and codes that name no main account
        // Type bytes above 4 are kept in the file but carry no amount here.
        if (rule.type > kHighestReflectionType)
            continue;
        const int s = MainAccountOf(source), t = MainAccountOf(target);
        if (s < 0 || t < 0) {
            if (s < 0)
                addSkipped(skipped, source);
            if (t < 0)
                addSkipped(skipped, target);
            continue;
        }
        const MainAccountTotals &src = table[s];
        // The source's balance as it stands after the earlier rules, since rules are applied in
        // file order.
        const Currency b = src.balance();
        Currency amount;
        bool debitCase = true;
        switch (ReflectionType(rule.type)) {
        case ReflectionType::Balance:
            if (b.isZero())
                continue;
            // A debit balance of 250 debits the target and credits the source 250; a balance of
            // -250 gives debitCase false and amount 250, debiting the source. Either way the
            // source's balance ends at 0.
            debitCase = b > Currency();
            amount = debitCase ? b : -b;
            break;
        case ReflectionType::DebitBalance:
            if (b <= Currency())
                continue;
            amount = b;
            break;
        case ReflectionType::CreditBalance:
            if (b >= Currency())
                continue;
            amount = -b;
            debitCase = false;
            break;
        case ReflectionType::DebitTotal:
            if (src.TotalDebit <= Currency())
                continue;
            amount = src.TotalDebit;
            break;
        case ReflectionType::CreditTotal:
            if (src.TotalCredit <= Currency())
                continue;
            amount = src.TotalCredit;
            debitCase = false;
            break;
        }
        // Checked on copies first, so a rule is applied whole or not at all.
        MainAccountTotals newSource = table[s], newTarget = table[t];
        MainAccountTotals &debited = debitCase ? newTarget : newSource;
        MainAccountTotals &credited = debitCase ? newSource : newTarget;
        // With one account on both sides the two copies would each hold only one change, and
        // writing table[t] after table[s] would lose the source's. One copy takes the amount on
        // both sides, so its balance is unchanged.
        if (s == t) {
            // One main account on both sides takes the amount on both.
            MainAccountTotals both = table[s];
            if (!Currency::add(both.TotalDebit, amount, &both.TotalDebit)
                || !Currency::add(both.TotalCredit, amount, &both.TotalCredit)
                || !Currency::add(both.ReflectionDebit, amount, &both.ReflectionDebit)
                || !Currency::add(both.ReflectionCredit, amount, &both.ReflectionCredit)) {
                showOverflow();
                return ReflectionInMemory::Failed;
            }
            table[s] = both;
            continue;
        }
        // Currency::add answers false on overflow; returning before the copies are written back
        // leaves the earlier rules applied and this one not at all.
        if (!Currency::add(debited.TotalDebit, amount, &debited.TotalDebit)
            || !Currency::add(debited.ReflectionDebit, amount, &debited.ReflectionDebit)
            || !Currency::add(credited.TotalCredit, amount, &credited.TotalCredit)
            || !Currency::add(credited.ReflectionCredit, amount, &credited.ReflectionCredit)) {
            showOverflow();
            return ReflectionInMemory::Failed;
        }
        table[s] = newSource;
        table[t] = newTarget;
    }
    } catch (const CurrencyOverflow &) {
        showOverflow();
        return ReflectionInMemory::Failed;
    }
    // Skipped codes are named only when every rule was gone through.
    showSkipped(skipped);
    return ReflectionInMemory::Applied;
}
