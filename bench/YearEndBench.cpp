// Benchmarks of the year end on the generated company: the closing run
// over every line (one grouped sum per code, then a closing line and its
// monthly totals per code with a balance), and the carry-forward of that
// closing, with the chart copy, into an empty company. The closing is
// written inside a unit of work rolled back at the end, so the generated
// file stays as it was; the carry-forward commits into a fresh copy of an
// empty company at every iteration. Figures only; the targets are in
// bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "maintenance/CarryForward.h"
#include "maintenance/YearEndClosing.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

CompanySize gSize;
QString gEmptyCompany; // an empty company's lomb.dat, made once

double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

ClosingInput closingInput()
{
    ClosingInput in;
    in.number = benchScratchVoucher(gSize);
    in.date = QDate(2003, 12, 31);
    in.description = QStringLiteral("Kapanış İşlemleri");
    return in;
}

// The whole closing run; the unit of work around it is rolled back.
void BM_YearEndClosing(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    int lines = 0;
    for (auto _ : state) {
        Transaction outer(gDatabase);
        const ClosingResult r = RunYearEndClosing(closingInput());
        if (r.outcome != ClosingOutcome::Written) {
            state.SkipWithError("the closing failed");
            break;
        }
        lines = r.lines;
        state.PauseTiming();
        outer.rollback();
        state.ResumeTiming();
    }
    state.counters["closing_lines"] = double(lines);
    state.counters["peak_rss_mb"] = peakMemoryMb();
    state.counters["lines_per_s"] =
        benchmark::Counter(double(gSize.lines), benchmark::Counter::kIsIterationInvariantRate);
}

// The grouped sum of the closing alone, through a query cursor, every row
// read: what the run costs before its first write.
void BM_ClosingGroupedSum(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    int64_t rows = 0;
    for (auto _ : state) {
        RecordsetHandle rs;
        if (!TryOpenRecordset(
                gDatabase, rs,
                QStringLiteral("SELECT kod, "
                               "SUM(CASE WHEN coalesce(ba, 0) = 0 THEN tutar ELSE 0 END) AS b, "
                               "SUM(CASE WHEN coalesce(ba, 0) = 0 THEN 0 ELSE tutar END) AS a, "
                               "total(CASE WHEN coalesce(ba, 0) = 0 THEN mik ELSE -mik END) AS m "
                               "FROM fistra NOT INDEXED GROUP BY kod ORDER BY kod"))) {
            state.SkipWithError("the query failed");
            break;
        }
        rows = 0;
        if (!IsEof(rs))
            do
                ++rows;
            while (TryMoveNext(rs));
    }
    state.counters["codes"] = double(rows);
}

// The carry-forward of a closing of every account, with the chart copy,
// into an empty company (a fresh copy each time). The closing is written,
// uncommitted, before the timing starts and rolled back after it.
void BM_CarryForward(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    QTemporaryDir folder;
    const QString target = folder.path() + QStringLiteral("/lomb.dat");
    Transaction outer(gDatabase);
    const ClosingResult closing = RunYearEndClosing(closingInput());
    if (closing.outcome != ClosingOutcome::Written) {
        state.SkipWithError("the closing failed");
        return;
    }
    CarryForwardInput in;
    in.targetPath = target;
    in.number = 1;
    in.date = QDate(2004, 1, 1);
    in.description = QStringLiteral("Açılış Kaydı");
    in.copyChart = true;
    int lines = 0, accounts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        if (!QFile::copy(gEmptyCompany, target)) {
            state.SkipWithError("the empty company cannot be copied");
            break;
        }
        state.ResumeTiming();
        const CarryForwardResult r = RunCarryForward(in);
        if (r.outcome != CarryForwardOutcome::Written) {
            state.SkipWithError("the carry-forward failed");
            break;
        }
        lines = r.lines;
        accounts = r.accountsAdded;
    }
    outer.rollback();
    state.counters["opening_lines"] = double(lines);
    state.counters["accounts_added"] = double(accounts);
}

// An empty company made by the program, as a new period's company is.
bool makeEmptyCompany(const QString &folder)
{
    const QString dataPath = gDataPath, code = gCompanyCode;
    gDataPath = folder + QStringLiteral("/");
    gCompanyCode = QStringLiteral("BOS");
    QDir().mkpath(gDataPath + gCompanyCode);
    const bool ok = OpenCompanyDatabase() == CompanyOpenResult::Open;
    CloseCompanyDatabase();
    gDataPath = dataPath;
    gCompanyCode = code;
    gEmptyCompany = folder + QStringLiteral("/BOS/lomb.dat");
    return ok;
}

} // namespace

BENCHMARK(BM_ClosingGroupedSum)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_YearEndClosing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CarryForward)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir empty;
    if (!empty.isValid() || !makeEmptyCompany(empty.path()))
        return 1;
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
