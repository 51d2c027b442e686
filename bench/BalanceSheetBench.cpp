// The balance sheet of the generated company (1,000,000 lines) at the
// year end: ComputeBalanceSheet from the vouchers (one pass giving both
// columns) and with the reflection in memory (the main-account sums, the
// default rules, the opening column), each next to the plain SQL giving
// the same sums run by the sqlite3 shell on the same file. The rules file
// the second needs is written for the run and removed after it; the
// company's tables stay as generated. Figures only.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "statements/BalanceSheet.h"
#include "statements/ReflectionRules.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

CompanySize gSize;

// Both columns of the statement in one pass (the fastest form found:
// one scan of fisgen, the lines through the fisno index).
const char kPlainBothColumns[] =
    "SELECT t.kod, SUM(CASE WHEN g.fistip < 5 AND g.tarih <= '2003-12-31' THEN "
    "CASE WHEN t.ba = 0 THEN t.tutar WHEN t.ba = 1 THEN -t.tutar ELSE 0 END ELSE 0 END), "
    "SUM(CASE WHEN g.fistip = 0 THEN CASE WHEN t.ba = 0 THEN t.tutar WHEN t.ba = 1 THEN -t.tutar "
    "ELSE 0 END ELSE 0 END) "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno WHERE t.kod < '600' GROUP BY t.kod ORDER BY t.kod;";

// What the reflection in memory needs: debit and credit by group of
// voucher types up to the day, and the opening column, in one pass.
const char kPlainReflectionSums[] =
    "SELECT t.kod, "
    "SUM(CASE WHEN g.fistip = 0 AND t.ba = 0 THEN t.tutar ELSE 0 END), "
    "SUM(CASE WHEN g.fistip = 0 AND t.ba <> 0 THEN t.tutar ELSE 0 END), "
    "SUM(CASE WHEN g.fistip BETWEEN 1 AND 3 AND t.ba = 0 THEN t.tutar ELSE 0 END), "
    "SUM(CASE WHEN g.fistip BETWEEN 1 AND 3 AND t.ba <> 0 THEN t.tutar ELSE 0 END), "
    "SUM(CASE WHEN g.fistip = 4 AND t.ba = 0 THEN t.tutar ELSE 0 END), "
    "SUM(CASE WHEN g.fistip = 4 AND t.ba <> 0 THEN t.tutar ELSE 0 END) "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
    "WHERE t.kod < '799zzzzzzzzzz' AND g.fistip < 5 AND g.tarih <= '2003-12-31' "
    "GROUP BY t.kod ORDER BY t.kod;";

void computeOnce(benchmark::State &state, bool autoReflect)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    gFiscalYear = 2003;
    QString error;
    if (autoReflect && !WriteReflectionRules(DefaultReflectionRules(0), &error)) {
        state.SkipWithError("the rules could not be written");
        return;
    }
    BalanceSheetState sheet;
    for (auto _ : state) {
        sheet.month = 12;
        sheet.autoReflect = autoReflect;
        ComputeBalanceSheet(sheet);
        benchmark::DoNotOptimize(sheet.AssetsCurrent);
    }
    if (autoReflect)
        QFile::remove(ReflectionRulesPath());
    state.counters["assets_current"] = sheet.AssetsCurrent.toDouble();
    state.counters["lines_per_s"] =
        benchmark::Counter(double(gSize.lines), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ComputeBalanceSheet(benchmark::State &state) { computeOnce(state, false); }
void BM_ComputeBalanceSheetAutoReflect(benchmark::State &state) { computeOnce(state, true); }

void BM_PlainSqlBothColumns(benchmark::State &state) { runPlainSqlInShell(state, kPlainBothColumns); }
void BM_PlainSqlReflectionSums(benchmark::State &state) { runPlainSqlInShell(state, kPlainReflectionSums); }

} // namespace

BENCHMARK(BM_ComputeBalanceSheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainSqlBothColumns)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_ComputeBalanceSheetAutoReflect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainSqlReflectionSums)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
