// Saving voucher lines as the voucher window does, on a generated company
// (1,000,000 lines by default): a new line with its automatic VAT line and
// the header, and a line saved again with a changed amount. One save per
// repetition, so the report's median and percentiles are those of single
// saves. Figures only; the targets are in bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "platform/MessageSeam.h"
#include "vouchers/VoucherEditor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

CompanySize gSize;
OpenVoucherState gVoucher;
std::vector<QString> gSavedReferences;

bool ensureOpen(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return false;
    if (gVoucher.number == 0) {
        gVoucher.number = benchScratchVoucher(gSize);
        gVoucher.date = QDate(2003, 12, 31);
        gVoucher.description = QStringLiteral("bench");
    }
    return true;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size())));
    return v[i];
}

// Every third save carries a VAT line, as a split amount would.
void BM_SaveNewLineWithHeader(benchmark::State &state)
{
    if (!ensureOpen(state))
        return;
    static int64_t counter = 0;
    for (auto _ : state) {
        VoucherLine line;
        line.account = benchAccountCode(int(counter % gSize.accounts));
        line.debit = Currency::fromUnits(100 + counter % 50);
        line.description = QStringLiteral("bench line");
        line.order = int16_t(1 + counter % 30000);
        std::optional<PendingVat> vat;
        if (counter % 3 == 0)
            vat = PendingVat{benchAccountCode(1), Currency::fromUnits(18)};
        ++counter;
        if (!SaveVoucherLine(gVoucher, line, vat).saved()) {
            state.SkipWithError("line not saved");
            break;
        }
        gSavedReferences.push_back(line.reference);
    }
}

void BM_ResaveLineWithHeader(benchmark::State &state)
{
    if (!ensureOpen(state) || gSavedReferences.empty()) {
        state.SkipWithError("no saved line");
        return;
    }
    static size_t i = 0;
    for (auto _ : state) {
        VoucherLine line;
        line.account = benchAccountCode(int(i % size_t(gSize.accounts)));
        line.credit = Currency::fromUnits(int64_t(200 + i % 70));
        line.reference = gSavedReferences[i % gSavedReferences.size()];
        line.order = 1;
        ++i;
        if (!SaveVoucherLine(gVoucher, line).saved()) {
            state.SkipWithError("line not saved");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_SaveNewLineWithHeader)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(300)
    ->ComputeStatistics("p99", [](const std::vector<double> &v) { return percentile(v, 0.99); })
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ResaveLineWithHeader)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(300)
    ->ComputeStatistics("p99", [](const std::vector<double> &v) { return percentile(v, 0.99); })
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runCompanyBenchmarks(argc, argv, gSize, true);
}
