// The trial balance of a whole year on the generated company, every level
// shown: the grouped sums of every voucher line, the roll-up into the main
// and middle accounts of the chart, and the rows with their grand total.
// Figures only; the target and the plain SQL it is compared with are in
// bench/README.md (trial_balance.sql).
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "reports/TrialBalance.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

CompanySize gSize;

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The process's own memory now, without the pages of the mapped company
// file (which the peak counts: the engine reads the file through a
// mapping); 0 when it cannot be read.
double anonymousMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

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
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["anon_MB"] = anonymousMegabytes();
}

} // namespace

BENCHMARK(BM_TrialBalance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
