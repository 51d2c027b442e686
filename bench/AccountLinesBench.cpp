// The account lines window over an account with 100,000 lines in a
// company of 1,000,000: the time to the first screen and to the last row,
// for the query alone and for the window (query, list, totals). The
// account's extra lines are added inside a unit of work that is rolled
// back at the end, so the company file stays as generated. Beside them,
// the account sums the voucher window shows for the account of a row
// (AccountLineSums), on the company as generated. Figures only; the
// target is in bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "controls/dclist.h"
#include "shell/ShellState.h"
#include "core/RecordAccess.h"
#include "vouchers/AccountLines.h"
#include "vouchers/VoucherEditor.h"
#include "vouchers/muvpen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

CompanySize gSize;
const int kExtraLines = 100000;
QString gCode;                    // the account under test
std::unique_ptr<Transaction> gWork; // holds the extra lines until the end

// Puts 100,000 lines on one leaf account, one in each voucher from the
// first on, inside a unit of work left open for the benchmarks.
bool addExtraLines(benchmark::State &state)
{
    if (gWork)
        return true;
    if (!ensureBenchCompanyOpen(state))
        return false;
    gCode = benchAccountCode(gSize.accounts - 1);
    gWork = std::make_unique<Transaction>(gDatabase);
    const bool ok = TryExecuteSql(
        gDatabase,
        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
        "INSERT INTO fistra (kod, fisno, ba, oto, mik, tutar, sira, aciklama, refer) "
        "SELECT ?1, 1 + (i - 1) % ?3, i % 2, 0, 0, 10000 * (1 + i % 97), 900, "
        "'MUAVIN DENEME', 'M' || i FROM n"_s,
        {FieldValue(gCode), FieldValue(int32_t(kExtraLines)),
         FieldValue(int32_t(gSize.vouchers))});
    if (!ok)
        state.SkipWithError("the extra lines could not be added");
    return ok;
}

// The codes whose sums the voucher window is asked for: every main
// account of the generated chart (each over a hundred leaves) and 300 leaf
// accounts spread over the chart.
QStringList accountSumCodes()
{
    QStringList codes;
    for (int m = 0; m < (gSize.accounts + 99) / 100; ++m)
        codes << benchAccountCode(m * 100).left(3);
    for (int i = 0; i < 300; ++i)
        codes << benchAccountCode(int((int64_t(i) * 17) % gSize.accounts));
    return codes;
}

// The debit and credit sums of each of those codes, as the voucher window
// reads them for the account of the row being entered. Runs before the
// extra lines are added.
void BM_AccountLineSums(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    const QStringList codes = accountSumCodes();
    for (auto _ : state) {
        for (const QString &code : codes) {
            Currency debit, credit;
            if (!AccountLineSums(code, &debit, &credit)) {
                state.SkipWithError("the sums could not be read");
                return;
            }
            benchmark::DoNotOptimize(debit);
        }
    }
    state.counters["codes"] = double(codes.size());
}

// The query until its first screen of rows is read.
void BM_AccountLinesFirstScreen(benchmark::State &state)
{
    if (!addExtraLines(state))
        return;
    int rows = 0;
    for (auto _ : state) {
        AccountLines lines;
        if (lines.open(gDatabase, gCode) != AccountLines::Status::Open) {
            state.SkipWithError("the query failed");
            break;
        }
        AccountLine l;
        for (rows = 0; rows < 64 && lines.next(&l); ++rows) {
        }
        state.counters["lines"] = double(lines.count());
    }
}

// The query with every row read.
void BM_AccountLinesLastRow(benchmark::State &state)
{
    if (!addExtraLines(state))
        return;
    for (auto _ : state) {
        AccountLines lines;
        if (lines.open(gDatabase, gCode) != AccountLines::Status::Open) {
            state.SkipWithError("the query failed");
            break;
        }
        AccountLine l;
        int rows = 0;
        while (lines.next(&l))
            ++rows;
        state.counters["rows"] = double(rows);
    }
}

// The window opened as a look-up on the account: its load shows the
// first screen and the totals; with range 1 the list is then filled to
// its end (the list holds at most 32,752 rows).
void BM_muvpen(benchmark::State &state)
{
    if (!addExtraLines(state))
        return;
    for (auto _ : state) {
        gParameter = gCode;
        muvpen w;
        if (state.range(0) == 1)
            w.finishFilling();
        state.counters["list_rows"] = double(w.dclist1->ListCount());
    }
}

} // namespace

BENCHMARK(BM_AccountLineSums)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AccountLinesFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccountLinesLastRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_muvpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PrintingResponder responder;
    setDialogResponder(&responder);
    gSize = benchSizeFromEnvironment();
    if (!prepareBenchCompany(gSize))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gWork.reset(); // the extra lines go again
    if (gDatabase && gDatabase->isOpen())
        CloseCompanyDatabase();
    setDialogResponder(nullptr);
    return 0;
}
