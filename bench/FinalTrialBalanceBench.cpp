// The final trial balance of a whole year on the generated company: one
// grouped query over every voucher line, every row read. The main
// accounts the rows join on are made sure of (the generator writes them;
// any missing is added) inside a unit of work that is rolled back at the
// end, and the file stays as generated. Figures only; the target is in bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "declarations/FinalTrialBalance.h"

#include <QCoreApplication>
#include <QDate>

#include <benchmark/benchmark.h>

namespace {

CompanySize gSize;

void BM_FinalTrialBalanceRows(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    Transaction work(gDatabase);
    const int mains = (gSize.accounts + 99) / 100;
    for (int i = 0; i < mains; ++i)
        if (!TryExecuteSql(gDatabase, QStringLiteral("INSERT OR IGNORE INTO hesplan (kod, isim) VALUES (?1, ?2)"),
                           {QString::number(100 + i), QStringLiteral("ANA HESAP %1").arg(i)})) {
            state.SkipWithError("main accounts not added");
            return;
        }
    std::vector<TrialBalanceRow> rows;
    for (auto _ : state)
        if (!ComputeTrialBalanceRows(gDatabase, QDate(2003, 1, 1), QDate(2003, 12, 31), rows)) {
            state.SkipWithError("the query failed");
            break;
        }
    state.counters["rows"] = double(rows.size());
    state.counters["lines_per_s"] =
        benchmark::Counter(double(gSize.lines), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_FinalTrialBalanceRows)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
