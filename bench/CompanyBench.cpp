// Benchmarks of the company database on a generated company: opening the
// session, seeks, a walk in index order, a grouped sum through the query
// runner and saving one voucher line with its header. Figures only; the
// targets are in bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "platform/MessageSeam.h"

#include <QDate>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// Filled from the environment by runCompanyBenchmarks before any benchmark runs; the key lists and
// the walk's line check read it.
CompanySize gSize;

// Each closed session is closed with the timer paused, so only OpenCompanyDatabase is timed; the
// session is left open, and the benchmarks after it find it so.
void BM_OpenCompany(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (gDatabase && gDatabase->isOpen())
            CloseCompanyDatabase();
        state.ResumeTiming();
        if (OpenCompanyDatabase() != CompanyOpenResult::Open) {
            state.SkipWithError("company does not open");
            break;
        }
    }
}

// Keys spread over the whole table, in an order unrelated to it.
template <typename Key>
std::vector<QString> someKeys(int count, Key key)
{
    // Always 4096 keys, whatever count is; each xorshift step picks an index below count, so
    // repeats can occur.
    std::vector<QString> keys;
    uint64_t s = 88172645463325252ull;
    for (int i = 0; i < 4096; ++i) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        keys.push_back(key(int64_t(s % uint64_t(count))));
    }
    return keys;
}

// The key list cycles; a miss is only counted so that every iteration is timed, and any miss marks
// the whole run an error at the end.
void seekBench(benchmark::State &state, RecordsetHandle &rs, const QString &index,
               const std::vector<QString> &keys)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    size_t i = 0;
    int64_t misses = 0;
    for (auto _ : state) {
        if (!SeekEqual(rs, index, keys[i]))
            ++misses;
        // Wraps to the first key after the 4096th.
        i = (i + 1) % keys.size();
    }
    if (misses)
        state.SkipWithError("a generated key was not found");
}

void BM_SeekFistraRefer(benchmark::State &state)
{
    // Static, so the keys are built once and reused each time the library calls this function.
    // They are the generator's own line references, so every key exists in a complete company.
    static const auto keys = someKeys(gSize.lines, benchLineReference);
    seekBench(state, gFistraRs, QStringLiteral("refer"), keys);
}

void BM_SeekHesplanKod(benchmark::State &state)
{
    // Codes of generated leaf accounts only, not of the main and middle accounts.
    static const auto keys = someKeys(gSize.accounts, [](int64_t i) { return benchAccountCode(int(i)); });
    seekBench(state, gHesplanRs, QStringLiteral("kod"), keys);
}

// The whole of fistra in account order; with range(0) each line's amount
// is read as well.
void BM_WalkFistraByKod(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    const bool read = state.range(0) != 0;
    const QString tutar = QStringLiteral("tutar");
    int64_t records = 0;
    for (auto _ : state) {
        if (!TrySetIndex(gFistraRs, QStringLiteral("kod"))) {
            state.SkipWithError("no kod index");
            break;
        }
        int64_t n = 0;
        Currency sum;
        // Counts every record the index reaches; the amount is read only for range(0) 1.
        for (bool on = TryMoveFirst(gFistraRs); on; on = TryMoveNext(gFistraRs)) {
            ++n;
            if (read)
                sum += ReadField(gFistraRs, tutar).toCurrency();
        }
        // Keeps the sum from being dropped, so the field reads stay in the timing.
        benchmark::DoNotOptimize(sum);
        // A count other than the generated number of lines means the index does not reach every
        // line.
        if (n != gSize.lines) {
            state.SkipWithError("walk missed lines");
            break;
        }
        records += n;
    }
    state.SetItemsProcessed(records);
}

// Debit and credit per account up to a date; the same text as
// bench/grouped_sum.sql, with the date bound.
const QString kGroupedSum = QStringLiteral(
    "SELECT t.kod AS kod, t.ba AS ba, SUM(t.tutar) AS tutar "
    "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
    "WHERE g.tarih <= ?1 "
    "GROUP BY t.kod, t.ba ORDER BY t.kod, t.ba");

void BM_GroupedSum(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    // The bound lies inside the generated year 2003, so roughly three quarters of the vouchers
    // qualify.
    const SqlParams params{FieldValue(QDate(2003, 9, 30))};
    // Declares tutar a currency column so toCurrency reads it as such.
    const ColumnTypes types{{QStringLiteral("tutar"), db::FieldType::Currency}};
    int64_t rows = 0;
    for (auto _ : state) {
        QueryDefHandle q;
        RecordsetHandle rs;
        // A false result is read as no rows; the do-while below needs the recordset on its first
        // row.
        if (!OpenSqlRecordset(gDatabase, q, rs, kGroupedSum, params, types)) {
            state.SkipWithError("grouped sum has no rows");
            break;
        }
        Currency total;
        do {
            benchmark::DoNotOptimize(ReadField(rs, QStringLiteral("kod")));
            total += ReadField(rs, QStringLiteral("tutar")).toCurrency();
            ++rows;
        } while (TryMoveNext(rs));
        benchmark::DoNotOptimize(total);
        TryCloseRecordset(rs);
        TryCloseQueryDef(q);
    }
    // kAvgIterations divides by the iterations, so the counter is rows per query.
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}

// One line added to a voucher and the voucher's debit total updated, as
// one unit of work; one save per repetition, so the report's median is
// the median save.
void BM_SaveVoucherLine(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    // One past the last generated voucher, so its lines are extra to the generated ones. The
    // static counter runs on across all 300 repetitions, keeping each 'Z' reference distinct from
    // the others and from the generator's 'R' ones.
    const int32_t fisno = benchScratchVoucher(gSize);
    static int64_t counter = 0;
    // The header is made only if missing, before the loop and so outside the timing.
    if (!SeekEqual(gFisgenRs, QStringLiteral("fisno"), fisno)) {
        Transaction work(gDatabase);
        TryAddNew(gFisgenRs);
        WriteField(gFisgenRs, QStringLiteral("fisno"), fisno);
        WriteField(gFisgenRs, QStringLiteral("tarih"), QDate(2003, 12, 31));
        if (!TryUpdate(gFisgenRs) || !work.commit()) {
            state.SkipWithError("scratch voucher not saved");
            return;
        }
    }
    const Currency amount = Currency::fromUnits(125);
    for (auto _ : state) {
        // Commit is inside the loop, so each timed save includes its own transaction.
        Transaction work(gDatabase);
        TryAddNew(gFistraRs);
        WriteField(gFistraRs, QStringLiteral("kod"), benchAccountCode(int(counter % gSize.accounts)));
        WriteField(gFistraRs, QStringLiteral("fisno"), fisno);
        WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(0));
        WriteField(gFistraRs, QStringLiteral("tutar"), amount);
        WriteField(gFistraRs, QStringLiteral("refer"),
                   u'Z' + QString::number(counter++, 36).toUpper().rightJustified(7, u'0'));
        // The header is sought again after the line is stored, and its debit total raised by the
        // same 125 units.
        const bool saved = TryUpdate(gFistraRs)
                           && SeekEqual(gFisgenRs, QStringLiteral("fisno"), fisno)
                           && TryEdit(gFisgenRs);
        if (saved) {
            const Currency debit = ReadField(gFisgenRs, QStringLiteral("borc")).toCurrency();
            WriteField(gFisgenRs, QStringLiteral("borc"), debit + amount);
        }
        // Any failed step ends the run; the transaction is not committed.
        if (!saved || !TryUpdate(gFisgenRs) || !work.commit()) {
            state.SkipWithError("line not saved");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_OpenCompany)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SeekFistraRefer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeekHesplanKod)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkFistraByKod)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupedSum)->Unit(benchmark::kMillisecond)->Iterations(5);
// Three hundred repetitions of one save each; only the aggregates such as mean and median are
// reported.
BENCHMARK(BM_SaveVoucherLine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(300)
    ->ReportAggregatesOnly(true);

// prepareAfter true: the company is checked once more at the end, which deletes the scratch
// voucher's lines.
int main(int argc, char **argv)
{
    return runCompanyBenchmarks(argc, argv, gSize, true);
}
