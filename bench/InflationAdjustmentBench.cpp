// The adjustment report and the adjustment voucher on the generated
// company (its first day's vouchers are opening vouchers): 500 chart
// accounts are put into the worksheet and the inflation plan inside a unit
// of work that is rolled back at the end, so the file stays as generated
// and reruns are alike. Figures only; the targets are in bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "inflation/AdjustmentReport.h"
#include "inflation/AdjustmentVoucher.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

CompanySize gSize;
constexpr int kWorksheetAccounts = 500;

// 500 accounts of the chart, each with two worksheet rows and a plan row
// reflected on 698; inside the caller's unit of work.
bool addWorksheet(QStringList &codes)
{
    RecordsetHandle r;
    if (!TryOpenRecordset(gDatabase, r,
                          QStringLiteral("SELECT kod FROM hesplan ORDER BY kod LIMIT ?1"),
                          {FieldValue(int32_t(kWorksheetAccounts))}))
        return false;
    while (!IsEof(r)) {
        codes << ReadField(r, QStringLiteral("kod")).toText();
        if (!TryMoveNext(r))
            break;
    }
    int n = 0;
    for (const QString &kod : codes) {
        ++n;
        for (int row = 0; row < 2; ++row)
            if (!TryExecuteSql(gDatabase,
                               QStringLiteral("INSERT INTO enf (kod, tip, tutar, sonuc, amortisman, oto) "
                                              "VALUES (?1, 0, ?2, ?3, ?4, ?5)"),
                               {kod, FieldValue(Currency::fromUnits(1000 + n)),
                                FieldValue(Currency::fromUnits(1100 + n + 7 * row)),
                                FieldValue(Currency::fromUnits(n % 13)), FieldValue(int32_t(2 * n + row))}))
                return false;
        if (!TryExecuteSql(gDatabase,
                           QStringLiteral("INSERT OR IGNORE INTO enfhes (kod, ykod, no) VALUES (?1, '698', ?2)"),
                           {kod, FieldValue(int32_t(n))}))
            return false;
    }
    return codes.size() == kWorksheetAccounts;
}

void BM_ComputeAdjustmentReport(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    Transaction work(gDatabase);
    QStringList codes;
    if (!addWorksheet(codes)) {
        state.SkipWithError("worksheet not added");
        return;
    }
    AdjustmentReport report;
    for (auto _ : state)
        if (ComputeAdjustmentReport(report) != StateRead::Done) {
            state.SkipWithError("the report failed");
            break;
        }
    state.counters["rows"] = double(report.rows.size());
}

// 500 difference rows: 1,000 lines with their monthly totals, each
// posting rolled back so every iteration writes the same.
void BM_PostAdjustmentVoucher(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    gFiscalYear = 2003;
    Transaction work(gDatabase);
    QStringList codes;
    if (!addWorksheet(codes)) {
        state.SkipWithError("worksheet not added");
        return;
    }
    AdjustmentVoucherInput input;
    input.number = 999999;
    input.dateText = QStringLiteral("31.12.2003");
    input.description = QStringLiteral("Enflasyon Farkları");
    int n = 0;
    for (const QString &kod : codes) {
        ++n;
        input.rows.push_back({kod, Currency::fromUnits(n), Currency()});
    }
    AdjustmentVoucherDialogs dialogs;
    dialogs.askAnotherVoucher = [] { return true; };
    int lines = 0;
    for (auto _ : state) {
        Transaction iteration(gDatabase);
        const AdjustmentPostResult r = PostAdjustmentVoucher(input, dialogs);
        if (r.outcome != AdjustmentPostOutcome::Posted) {
            state.SkipWithError(r.message.toStdString().c_str());
            break;
        }
        lines = r.lines;
    }
    state.counters["lines"] = double(lines);
}

} // namespace

BENCHMARK(BM_ComputeAdjustmentReport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PostAdjustmentVoucher)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
