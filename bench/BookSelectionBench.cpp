// The statutory books built from the generated company's database through
// their selection, as the option windows build them: the whole year's
// journal (plain and with group totals) and the general ledger of every
// account. Reports the time of a whole build, the book's lines, the peak
// memory of the build and how much the process grew by it. Then the
// parent-code rewrite of the journal's group totals over the chart when
// nothing changes. Figures only.
#include "bench/CompanyBenchMain.h"

#include "bench/ProcessMemory.h"
#include "books/BookSelection.h"
#include "books/JournalBook.h"
#include "books/LedgerBook.h"
#include "core/RecordAccess.h"
#include "printing/PrintSettings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

CompanySize gSize;

void reportMemory(benchmark::State &state, double before)
{
    state.counters["peak_MB"] = StatusMegabytes("VmHWM:");
    state.counters["grown_MB"] = StatusMegabytes("VmRSS:") - before;
    state.counters["anon_MB"] = StatusMegabytes("RssAnon:");
}

// The whole year's journal, by voucher number from the first to the last.
void BM_JournalFromDatabase(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    const bool grup = state.range(0) != 0;
    // The parent codes the group totals rewrite go back at the end.
    Transaction scratch(gDatabase);
    gPrintLinesPerPage = 66;
    int32_t lines = 0;
    const double before = StatusMegabytes("VmRSS:");
    ResetPeakMemory();
    for (auto _ : state) {
        JournalBook book;
        if (grup && RewriteParentCodes(gDatabase) != ParentRewriteResult::Done) {
            state.SkipWithError("parent codes");
            return;
        }
        const JournalRange range{JournalRangeKind::VoucherNumber, 1, 999999, {}, {}};
        const SelectionResult r = FeedJournalSelection(gDatabase, range, [&] {
            return book.YevmiyeRapor(false, grup, false);
        }, [&](const BookFeedLine &l, bool gecmis) {
            AddJournalLine(book, l, gecmis);
        });
        book.yevmiyeBitti();
        if (r != SelectionResult::Done || book.failed()) {
            state.SkipWithError("selection failed");
            return;
        }
        lines = book.ListCount();
    }
    state.counters["book_lines"] = lines;
    reportMemory(state, before);
}

// The ledger of every account over the whole year, by date.
void BM_LedgerFromDatabase(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    gPrintLinesPerPage = 66;
    int32_t lines = 0;
    const double before = StatusMegabytes("VmRSS:");
    ResetPeakMemory();
    for (auto _ : state) {
        LedgerBook book;
        LedgerRange range;
        range.firstCode = u"0"_s;
        range.lastCode = u"9"_s;
        range.kind = LedgerRangeKind::Date;
        range.firstDate = QDate(1900, 1, 1);
        range.lastDate = QDate(2999, 12, 31);
        range.perVoucher = state.range(0) != 0;
        const SelectionResult r = FeedLedgerSelection(gDatabase, range, [&] {
            return book.KebirRapor(false, false, false);
        }, [&](const BookFeedLine &l, bool gecmis) {
            AddLedgerLine(book, l, gecmis);
        });
        book.KebirBitti();
        if (r != SelectionResult::Done || book.failed()) {
            state.SkipWithError("selection failed");
            return;
        }
        lines = book.ListCount();
    }
    state.counters["book_lines"] = lines;
    reportMemory(state, before);
}

// The rewrite over the chart once every parent is the nearest one.
void BM_RewriteParentCodesUnchanged(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    Transaction scratch(gDatabase); // rolled back at the end
    if (RewriteParentCodes(gDatabase) != ParentRewriteResult::Done) { // settles the chart once
        state.SkipWithError("parent codes");
        return;
    }
    int changed = -1;
    for (auto _ : state)
        RewriteParentCodes(gDatabase, &changed);
    state.counters["changed"] = changed;
}

} // namespace

BENCHMARK(BM_JournalFromDatabase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LedgerFromDatabase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RewriteParentCodesUnchanged)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
