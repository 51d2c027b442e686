// The voucher list of a whole year (1,000,000 lines) in the report
// window, plain and classic: the time to the first screen (the options
// window's load, the selection of every voucher of the year and the first
// voucher shown) and to the whole list (every voucher shown in turn, as
// the navigation and continuous printing show them), with the peak
// resident memory. Figures only; the target is in bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "bench/ProcessMemory.h"
#include "printing/gridx.h"
#include "reports/exrapor.h"
#include "reports/fislist.h"
#include "shell/ShellState.h"

#include <QApplication>
#include <QCheckBox>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

CompanySize gSize;

std::unique_ptr<exrapor> openList(fislist &options, bool classic)
{
    options.CheckBox1[6]->setChecked(classic);
    gReportOptionsWindow = &options;
    gParameter = QStringLiteral("fis");
    auto w = std::make_unique<exrapor>();
    return w;
}

void BM_VoucherListFirstScreen(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    const bool classic = state.range(0) == 1;
    for (auto _ : state) {
        fislist options;
        std::unique_ptr<exrapor> w = openList(options, classic);
        state.counters["grid_rows"] = double(w->gridx1->ListeAdet());
    }
    state.counters["peak_MiB"] = StatusMegabytes("VmHWM:");
}

void BM_VoucherListWhole(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    const bool classic = state.range(0) == 1;
    for (auto _ : state) {
        fislist options;
        std::unique_ptr<exrapor> w = openList(options, classic);
        int vouchers = 1;
        int32_t maxRows = w->gridx1->ListeAdet();
        while (TryMoveNext(w->ReportRecordset)) {
            w->ShowVoucher();
            maxRows = std::max(maxRows, w->gridx1->ListeAdet());
            ++vouchers;
        }
        state.counters["vouchers"] = double(vouchers);
        state.counters["max_grid_rows"] = double(maxRows);
    }
    state.counters["peak_MiB"] = StatusMegabytes("VmHWM:");
}

} // namespace

BENCHMARK(BM_VoucherListFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoucherListWhole)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
