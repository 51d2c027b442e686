// Voucher maintenance on the generated company: the renumbering by date
// with every voucher's date reversed (so every voucher moves), its backup
// apart, the journal check beside the plain grouped sum it rests on, the
// journal numbering of every voucher, and the voucher copy. Each run works
// inside a unit of work that is rolled back at the end (the dates are
// reversed there too), so the company file stays as generated; the
// commits inside are then releases of a savepoint and the final sync to
// disk is not counted. Figures only; the targets are in bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "maintenance/JournalCheck.h"
#include "maintenance/JournalNumbering.h"
#include "maintenance/Renumbering.h"
#include "maintenance/VoucherCorrections.h"

#include <QCoreApplication>
#include <QFile>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

namespace {

CompanySize gSize;

// Gives voucher n the date of voucher (first + last - n).
bool reverseDates()
{
    return TryExecuteSql(
        gDatabase,
        QStringLiteral("UPDATE fisgen SET tarih = (SELECT g.tarih FROM fisgen g WHERE g.fisno = "
                       "(SELECT MIN(fisno) + MAX(fisno) FROM fisgen) - fisgen.fisno LIMIT 1)"));
}

void BM_RenumberByDate(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto work = std::make_unique<Transaction>(gDatabase);
        if (!reverseDates()) {
            state.SkipWithError("the dates could not be reversed");
            break;
        }
        state.ResumeTiming();
        const RenumberOutcome r = RenumberVouchersByDate(gDatabase, 1, 1);
        state.PauseTiming();
        work.reset(); // rolled back
        state.ResumeTiming();
        if (r != RenumberOutcome::Done) {
            state.SkipWithError("the renumbering failed");
            break;
        }
    }
    state.counters["lines"] = double(gSize.lines);
}

void BM_RenumberBackup(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    const QString path = gDatabase->path() + QStringLiteral(".benchydk");
    for (auto _ : state)
        if (!gDatabase->backupTo(path)) {
            state.SkipWithError("the backup failed");
            break;
        }
    QFile::remove(path);
}

void BM_CheckJournal(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto work = std::make_unique<Transaction>(gDatabase);
        state.ResumeTiming();
        const JournalCheckResult r = CheckJournal(gDatabase);
        state.PauseTiming();
        work.reset();
        state.ResumeTiming();
        if (r.outcome != JournalCheckOutcome::Done) {
            state.SkipWithError("the check failed");
            break;
        }
        state.counters["unbalanced"] = double(r.unbalanced.size());
    }
}

// The sums the check rests on, stepped through SQLite itself: what the
// sqlite3 shell runs for journal_sum.sql.
void BM_PlainJournalSum(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    sqlite3 *db = gDatabase->handle();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT fisno, SUM(CASE WHEN ba = 0 THEN tutar ELSE 0 END), "
                           "SUM(CASE WHEN ba = 0 THEN 0 ELSE tutar END) "
                           "FROM fistra GROUP BY fisno ORDER BY fisno",
                           -1, &st, nullptr);
        int64_t rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(st);
        state.counters["vouchers"] = double(rows);
    }
}

void BM_NumberJournal(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto work = std::make_unique<Transaction>(gDatabase);
        state.ResumeTiming();
        const JournalNumberingPlan r = RunJournalNumbering(gDatabase, 1, 1, false);
        state.PauseTiming();
        work.reset();
        state.ResumeTiming();
        if (r.outcome != JournalNumberingOutcome::Done) {
            state.SkipWithError("the numbering failed");
            break;
        }
        state.counters["vouchers"] = double(r.takingPart);
    }
}

// One copy a benchmark iteration, 500 in all, as the copy window makes
// them: a voucher of the company (every 197th, so the sources are spread
// over the year and over the kinds of voucher) into a new number above the
// generated ones, dated in the fiscal year, every question answered yes.
// The copies stay inside one unit of work, rolled back at the end.
void BM_CopyVoucher(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    const int16_t fiscalYear = gFiscalYear;
    gFiscalYear = 2003;
    const AskUser yes = [](const QString &, int, const QString &) { return true; };
    auto work = std::make_unique<Transaction>(gDatabase);
    int64_t copied = 0;
    for (auto _ : state) {
        const int64_t source = 1 + (copied * 197) % gSize.vouchers;
        const int64_t target = benchScratchVoucher(gSize) + copied;
        const CorrectionResult r =
            CopyVoucher(source, target, QStringLiteral("31.12.2003"), 1, yes);
        if (!r.changed) {
            state.SkipWithError(r.message.toUtf8().constData());
            break;
        }
        ++copied;
    }
    work.reset(); // rolled back, after the timing
    gFiscalYear = fiscalYear;
    state.counters["copies"] = double(copied);
}

} // namespace

BENCHMARK(BM_RenumberBackup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenumberByDate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainJournalSum)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckJournal)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NumberJournal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyVoucher)->Unit(benchmark::kMicrosecond)->Iterations(500);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
