// The statements' main-account sums and the reflection voucher on the
// generated company (1,000,000 lines): LoadMainAccountSums for the year,
// and a run of 52 rules in the shape of the "7A" set, chained over the
// generated main accounts (the generated chart has no class-6 or class-7
// accounts). The run writes, so each iteration works on a fresh copy of
// the company made outside the timing; the generated company is never
// changed. Figures only; the targets are in bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "statements/MainAccountSums.h"
#include "statements/ReflectionRules.h"
#include "statements/ReflectionVoucher.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

CompanySize gSize;
const QDate kYearEnd(2003, 12, 31);

void BM_LoadMainAccountSums(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    for (auto _ : state) {
        MainAccountSums table;
        if (!LoadMainAccountSums(table, kYearEnd)) {
            state.SkipWithError("the sums could not be loaded");
            break;
        }
        benchmark::DoNotOptimize(table[100].TotalDebit);
    }
    state.counters["lines_per_s"] =
        benchmark::Counter(double(gSize.lines), benchmark::Counter::kIsIterationInvariantRate);
}

long maxResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// 52 rules: each generated main account into the next, the class of
// 7A's chains (a source read after the lines the rule before wrote),
// with the five types and two separators among them.
std::vector<ReflectionRule> chainedRules(int mains)
{
    std::vector<ReflectionRule> rules;
    for (int i = 0; rules.size() < 52; ++i) {
        const int from = 100 + i % (mains - 1);
        if (i == 20 || i == 40)
            rules.push_back(ReflectionSeparator());
        rules.push_back(MakeReflectionRule(QString::number(from + 1), QString::number(from),
                                           uint8_t(i % 5)));
    }
    return rules;
}

void BM_ReflectionRun(benchmark::State &state)
{
    const QString generatedPath = gDataPath;
    const QString generatedCode = gCompanyCode;
    const QString copyCode = QStringLiteral("YANSITMA");
    const int mains = (gSize.accounts + 99) / 100;
    long baseline = 0;
    int vouchers = 0, lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (gDatabase && gDatabase->isOpen())
            CloseCompanyDatabase();
        const QString folder = generatedPath + copyCode;
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (!QFile::copy(generatedPath + generatedCode + QStringLiteral("/lomb.dat"),
                         folder + QStringLiteral("/lomb.dat"))) {
            state.SkipWithError("the company could not be copied");
            break;
        }
        gCompanyCode = copyCode;
        if (OpenCompanyDatabase() != CompanyOpenResult::Open) {
            state.SkipWithError("the copy does not open");
            break;
        }
        gFiscalYear = 2003;
        gLockedMonth = 0;
        {
            // The main accounts the rules name.
            Transaction work(gDatabase);
            for (int i = 0; i < mains; ++i)
                TryExecuteSql(gDatabase,
                              QStringLiteral("INSERT INTO hesplan (kod, isim) VALUES (?1, ?2)"),
                              {QString::number(100 + i), QStringLiteral("ANA HESAP %1").arg(i)});
            work.commit();
        }
        QString error;
        if (!WriteReflectionRules(chainedRules(mains), &error)) {
            state.SkipWithError("the rules could not be written");
            break;
        }
        if (baseline == 0)
            baseline = maxResidentKb();
        ReflectionRunInput input;
        input.startNumber = 1;
        input.description = QStringLiteral("Yansıtma");
        input.date = kYearEnd;
        state.ResumeTiming();
        const ReflectionRunResult r = CreateReflectionVouchers(input);
        state.PauseTiming();
        if (r.outcome != ReflectionRunOutcome::Completed) {
            state.SkipWithError(r.message.toUtf8().constData());
            break;
        }
        vouchers = int(r.vouchers.size());
        lines = r.lines;
        CloseCompanyDatabase();
        state.ResumeTiming();
    }
    QDir(generatedPath + copyCode).removeRecursively();
    gCompanyCode = generatedCode;
    state.counters["vouchers"] = vouchers;
    state.counters["lines_written"] = lines;
    state.counters["rss_growth_kb"] = double(maxResidentKb() - baseline);
}

} // namespace

BENCHMARK(BM_LoadMainAccountSums)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReflectionRun)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
