// The inflation set-up's bulk writers on the generated company: the
// default plan, the plan of the opening vouchers, the R.O.F.M. and
// depreciation default lists, and the import of an index file of 32,767
// records. The generated chart has only the main accounts 100 to 149, so
// a share of the posted lines is moved to the inflation accounts first
// (11x to 15x, 12x to 25x, 130 to 170); that and every write of the
// benchmarks happen inside one unit of work that is rolled back at the
// end, and the file stays as generated. Figures only.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "inflation/InflationAccountLists.h"
#include "inflation/InflationPlan.h"
#include "inflation/PriceIndex.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

CompanySize gSize;
std::unique_ptr<Transaction> gScratch; // rolled back when the program ends

// Opens the company and, once, moves lines onto the inflation accounts
// inside the scratch unit of work.
bool ready(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return false;
    if (gScratch)
        return true;
    gScratch = std::make_unique<Transaction>(gDatabase);
    const struct {
        const char *from, *to, *prefix;
    } moves[] = {{"110", "115", "15"}, {"120", "125", "25"}, {"130", "131", "17"}};
    for (const auto &m : moves) {
        if (!TryExecuteSql(gDatabase,
                           QStringLiteral("UPDATE fistra SET kod = ?3 || substr(kod, 3) WHERE kod >= ?1 AND kod < ?2"),
                           {QString::fromLatin1(m.from), QString::fromLatin1(m.to), QString::fromLatin1(m.prefix)})) {
            state.SkipWithError("lines not moved");
            return false;
        }
    }
    return true;
}

void BM_DefaultPlan(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        if (WriteDefaultPlan() != PlanOutcome::Done) {
            state.SkipWithError("not written");
            break;
        }
}

void BM_OpeningVoucherPlan(benchmark::State &state)
{
    if (!ready(state))
        return;
    int rows = 0;
    for (auto _ : state)
        if (WriteOpeningVoucherPlan(&rows) != PlanOutcome::Done) {
            state.SkipWithError("not written");
            break;
        }
    state.counters["rows"] = rows;
}

void BM_DefaultAccountList(benchmark::State &state, AccountListKind kind)
{
    if (!ready(state))
        return;
    int rows = 0;
    for (auto _ : state)
        if (WriteDefaultAccountList(kind, &rows) != AccountListOutcome::Done) {
            state.SkipWithError("not written");
            break;
        }
    state.counters["rows"] = rows;
}

void BM_ImportIndexFile(benchmark::State &state)
{
    if (!ready(state))
        return;
    std::vector<PriceIndexRecord> records;
    for (int i = 0; i < 32767; ++i)
        records.push_back({int16_t(1 + i / 12), uint8_t(1 + i % 12), 100.0 + i});
    const QString path = QDir::tempPath() + QStringLiteral("/zidurara-bench-enftefe.dat");
    if (!writeWholeFile(path, EncodePriceIndexRecords(records))) {
        state.SkipWithError("file not written");
        return;
    }
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool emptied = DeleteAllPriceIndexMonths(PriceIndexKind::Tefe);
        state.ResumeTiming();
        if (!emptied || ImportIndexFile(PriceIndexKind::Tefe, path, &imported) != IndexFileOutcome::Done) {
            state.SkipWithError("not imported");
            break;
        }
    }
    state.counters["records"] = imported;
    QFile::remove(path);
}

} // namespace

BENCHMARK(BM_DefaultPlan)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpeningVoucherPlan)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_DefaultAccountList, rofm, AccountListKind::Rofm)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_DefaultAccountList, amor, AccountListKind::Amor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportIndexFile)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int result = runCompanyBenchmarks(argc, argv, gSize, false);
    if (gScratch)
        gScratch->rollback();
    gScratch.reset();
    return result;
}
