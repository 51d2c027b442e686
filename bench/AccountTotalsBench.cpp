// Benchmarks of the monthly account totals on the generated company: the
// rebuild of hestoplam from every voucher line, the update rule a voucher
// writer calls for one line, and the monthly summary of one account.
// Figures only; the targets are in bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "accounts/AccountTotals.h"
#include "accounts/MonthlySummary.h"
#include "core/CompanyDatabase.h"
#include "platform/MessageSeam.h"

#include <QCoreApplication>
#include <QDate>

#include <benchmark/benchmark.h>

namespace {

CompanySize gSize;

// The whole rebuild, committed; rows counts the accounts written.
void BM_RebuildAccountTotals(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        if (RebuildAccountTotals(gDatabase, [&rows](const QString &) { ++rows; })
            != RebuildResult::Done) {
            state.SkipWithError("the rebuild failed");
            break;
        }
    }
    state.counters["accounts"] = double(rows);
    state.counters["lines_per_s"] =
        benchmark::Counter(double(gSize.lines), benchmark::Counter::kIsIterationInvariantRate);
}

// One line added by the update rule, inside a unit of work that is
// rolled back at the end, so the file stays as generated.
void BM_AddToAccountTotals(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    Transaction work(gDatabase);
    int i = 0;
    for (auto _ : state) {
        const QString kod = benchAccountCode(int((i * 7919L) % gSize.accounts));
        if (!AddToAccountTotals(gDatabase, kod, uint8_t(i & 1), Currency::fromUnits(10),
                                QDate(2003, 1 + i % 12, 1), 1.0)) {
            state.SkipWithError("the update rule failed");
            break;
        }
        ++i;
    }
}

// The summary of a main account (a hundred sub-accounts, about 1/50 of
// the lines) and of one leaf account.
void BM_MonthlySummary(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    const QString kod = state.range(0) == 0 ? QStringLiteral("100") : benchAccountCode(1234);
    MonthlySummary summary;
    for (auto _ : state)
        if (!ComputeMonthlySummary(gDatabase, kod, 2003, summary)) {
            state.SkipWithError("the summary failed");
            break;
        }
}

} // namespace

BENCHMARK(BM_RebuildAccountTotals)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddToAccountTotals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthlySummary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
