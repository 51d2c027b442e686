// The trial balance of a whole year on the generated company, every level
// shown: the grouped sums of every voucher line, the roll-up into the main
// and middle accounts of the chart, and the rows with their grand total.
// Figures only; the target and the plain SQL it is compared with are in
// bench/README.md (trial_balance.sql).
#include "bench/CompanyBenchMain.h"

#include "bench/ProcessMemory.h"
#include "core/CompanyDatabase.h"
#include "reports/TrialBalance.h"

#include <QCoreApplication>
#include <QDate>

#include <benchmark/benchmark.h>


namespace {

CompanySize gSize;

void BM_TrialBalance(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    MizanOptions o;
    o.start = QDate(2003, 1, 1);
    o.end = QDate(2003, 12, 31);
    o.endCodeBound = MizanEndCodeBound(QString());
    o.level = 3;
    o.cumulative = state.range(0) != 0;
    MizanReport report;
    for (auto _ : state)
        if (BuildMizan(gDatabase, o, report) != MizanBuild::Built) {
            state.SkipWithError("the build failed");
            break;
        }
    state.counters["rows"] = double(report.rows.size());
    state.counters["lines_per_s"] =
        benchmark::Counter(double(gSize.lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = StatusMegabytes("VmHWM:");
    state.counters["anon_MB"] = StatusMegabytes("RssAnon:");
}

} // namespace

BENCHMARK(BM_TrialBalance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
