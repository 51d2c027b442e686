// The income statement of the generated company (1,000,000 lines) at the
// year end: ComputeIncomeStatement with ComputeIncomeTotals, without the
// rules (the reflection sums of 600-699 alone) and with the reflection in
// memory (every main account's sums and the default rules), each next to
// the plain SQL giving the same sums run by the sqlite3 shell on the same
// file; and the non-deductible name match alone.
//
// The generated chart holds only the main accounts 100 to 149 and no
// reflection vouchers, so in a unit of work the main accounts 140-149
// become 640-649 (income), 130-139 become 730-739 (costs), the vouchers of
// the last day become reflection vouchers, and the line types (the
// defaults the window gives at load) and three class-7 accounts named as
// non-deductible are written. It is rolled back before the plain SQL runs,
// whose queries read the same rows the same way (the codes and voucher
// types mapped in the query), and the rules file is removed after the
// run, so the company stays as generated. Figures only.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/StatementDefaults.h"
#include "statements/IncomeStatement.h"
#include "statements/ReflectionRules.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

CompanySize gSize;
std::unique_ptr<Transaction> gWork; // the line types and names, rolled back at the end

bool prepare(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return false;
    gFiscalYear = 2003;
    if (gWork)
        return true;
    gWork = std::make_unique<Transaction>(gDatabase);
    const bool ok = TryExecuteSql(gDatabase, QStringLiteral(
                        "UPDATE fistra SET kod = '6' || substr(kod, 2) "
                        "WHERE kod >= '140' AND kod < '150'"))
                    && TryExecuteSql(gDatabase, QStringLiteral(
                        "UPDATE hesplan SET kod = '6' || substr(kod, 2) "
                        "WHERE kod >= '140' AND kod < '150'"))
                    && TryExecuteSql(gDatabase, QStringLiteral(
                        "UPDATE fistra SET kod = '7' || substr(kod, 2) "
                        "WHERE kod >= '130' AND kod < '140'"))
                    && TryExecuteSql(gDatabase, QStringLiteral(
                        "UPDATE hesplan SET kod = '7' || substr(kod, 2) "
                        "WHERE kod >= '130' AND kod < '140'"))
                    && TryExecuteSql(gDatabase, QStringLiteral(
                        "UPDATE fisgen SET fistip = 4 WHERE tarih >= '2003-12-31'"))
                    && ClassifyIncomeAccounts()
                    && TryExecuteSql(gDatabase, QStringLiteral(
                                         "UPDATE hesplan SET isim = 'Kanunen Kabul Edilmeyen Giderler' "
                                         "WHERE kod IN (SELECT kod FROM hesplan WHERE kod >= '7' "
                                         "AND kod < '8' ORDER BY kod LIMIT 3)"));
    if (!ok)
        state.SkipWithError("the line types could not be set");
    return ok;
}

// Without the rules: the reflection sums of the main accounts 600-699
// (140-149 in the file, the last day's vouchers being the reflection).
const char kPlainReflectionSums[] =
    "SELECT '6' || substr(t.kod, 2, 2), SUM(CASE WHEN t.ba = 0 THEN t.tutar ELSE 0 END), "
    "SUM(CASE WHEN t.ba <> 0 THEN t.tutar ELSE 0 END) "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
    "WHERE g.tarih >= '2003-12-31' AND g.tarih <= '2003-12-31' "
    "AND t.kod >= '140' AND t.kod <= '149zzzzzzzzzz' "
    "GROUP BY 1;";

// With the rules: debit and credit by group of voucher types up to the
// day for every main account, in one pass over the headers and their
// lines.
const char kPlainAllSums[] =
    "SELECT CASE substr(t.kod, 1, 2) WHEN '14' THEN '6' || substr(t.kod, 2, 2) "
    "WHEN '13' THEN '7' || substr(t.kod, 2, 2) ELSE substr(t.kod, 1, 3) END, "
    "SUM(CASE WHEN g.fistip = 0 AND t.ba = 0 THEN t.tutar ELSE 0 END), "
    "SUM(CASE WHEN g.fistip = 0 AND t.ba <> 0 THEN t.tutar ELSE 0 END), "
    "SUM(CASE WHEN g.fistip BETWEEN 1 AND 3 AND g.tarih < '2003-12-31' AND t.ba = 0 "
    "THEN t.tutar ELSE 0 END), "
    "SUM(CASE WHEN g.fistip BETWEEN 1 AND 3 AND g.tarih < '2003-12-31' AND t.ba <> 0 "
    "THEN t.tutar ELSE 0 END), "
    "SUM(CASE WHEN g.tarih >= '2003-12-31' AND t.ba = 0 THEN t.tutar ELSE 0 END), "
    "SUM(CASE WHEN g.tarih >= '2003-12-31' AND t.ba <> 0 THEN t.tutar ELSE 0 END) "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
    "WHERE t.kod >= '100' AND t.kod <= '799zzzzzzzzzz' AND g.fistip < 5 AND g.tarih <= '2003-12-31' "
    "GROUP BY 1;";

void computeOnce(benchmark::State &state, bool autoReflection)
{
    if (!prepare(state))
        return;
    QString error;
    if (autoReflection && !WriteReflectionRules(DefaultReflectionRules(0), &error)) {
        state.SkipWithError("the rules could not be written");
        return;
    }
    IncomeStatementModel model;
    BuildIncomeStatementModel(model);
    for (auto _ : state) {
        IncomeStatementOptions options;
        options.month = 12;
        options.autoReflection = autoReflection;
        options.offerSaved = false;
        ComputeIncomeStatement(model, options);
        ComputeIncomeTotals(model, 12);
        benchmark::DoNotOptimize(model.line(6).current);
    }
    if (autoReflection)
        QFile::remove(ReflectionRulesPath());
    state.counters["S6"] = model.line(6).current.toDouble();
    state.counters["lines_per_s"] =
        benchmark::Counter(double(gSize.lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_IncomeStatement(benchmark::State &state) { computeOnce(state, false); }
void BM_IncomeStatementAutoReflection(benchmark::State &state) { computeOnce(state, true); }

void BM_NonDeductibleNameMatch(benchmark::State &state)
{
    if (!prepare(state))
        return;
    Currency amount;
    for (auto _ : state)
        benchmark::DoNotOptimize(amount = NonDeductibleAmount(QDate(2003, 12, 31)));
    state.counters["amount"] = amount.toDouble();
    gWork.reset(); // the next run of the frame finds the company as generated
}

void plainSql(benchmark::State &state, const char *sql)
{
    gWork.reset(); // the shell reads the company as generated
    runPlainSqlInShell(state, sql);
}

void BM_PlainSqlReflectionSums(benchmark::State &state) { plainSql(state, kPlainReflectionSums); }
void BM_PlainSqlAllSums(benchmark::State &state) { plainSql(state, kPlainAllSums); }

} // namespace

BENCHMARK(BM_IncomeStatement)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IncomeStatementAutoReflection)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NonDeductibleNameMatch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainSqlReflectionSums)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_PlainSqlAllSums)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
