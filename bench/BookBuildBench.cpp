// The book builders fed 1,000,000 generated voucher lines directly, as the
// option windows feed them: the plain and the group journal, and the
// general ledger with month totals. Reports the time of a whole build,
// the book's lines, the peak memory of the build and how much the
// process grew by it. Then the plain journal in the page view, redrawn
// with its last line at the bottom, and printed whole as one raw job into
// a capture file: time and peak memory. Figures only; the targets are in
// bench/README.md.
#include "bench/BenchResponder.h"

#include "bench/ProcessMemory.h"
#include "books/BookPrint.h"
#include "books/JournalBook.h"
#include "books/LedgerBook.h"
#include "books/ykoniz.h"
#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLines = 1000000;
constexpr int kMains = 50;         // 100 ... 149
constexpr int kGroupsPerMain = 10; // 100-01 ...
constexpr int kLeavesPerGroup = 10; // 100-01-001 ...

std::vector<QString> gLeaves; // in code order

// A chart of 50 main accounts, 500 group accounts and 5,000 leaves with
// their parents.
bool makeChart()
{
    Transaction work(gDatabase);
    auto add = [](const QString &kod, const QString &isim, const QString &alt) {
        return TryAddNew(gHesplanRs) && (WriteField(gHesplanRs, u"kod"_s, kod), true)
            && (WriteField(gHesplanRs, u"isim"_s, isim), true)
            && (WriteField(gHesplanRs, u"yisim"_s, isim), true)
            && (WriteField(gHesplanRs, u"alt"_s, alt), true) && TryUpdate(gHesplanRs);
    };
    for (int m = 0; m < kMains; ++m) {
        const QString main = QString::number(100 + m);
        if (!add(main, u"ANA HESAP "_s + main, QString()))
            return false;
        for (int g = 1; g <= kGroupsPerMain; ++g) {
            const QString group = main + u'-' + QString::number(g).rightJustified(2, u'0');
            if (!add(group, u"GRUP HESAP "_s + group, main))
                return false;
            for (int l = 1; l <= kLeavesPerGroup; ++l) {
                const QString leaf = group + u'-' + QString::number(l).rightJustified(3, u'0');
                if (!add(leaf, u"ALT HESAP "_s + leaf, group))
                    return false;
                gLeaves.push_back(leaf);
            }
        }
    }
    return work.commit();
}

// A cheap, repeatable source of amounts.
struct Lcg {
    uint64_t s = 42;
    uint32_t next()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return uint32_t(s >> 33);
    }
};

const QString kAck = u"Fatura ödemesi"_s;

// 100,000 vouchers of ten lines in journal order: five debit lines, then
// five credit lines balancing them; the first 1% lie before the range.
// Book: a JournalBook or the page view holding one.
template <class Book>
void feedJournal(Book &book)
{
    Lcg rnd;
    const QDate start(2005, 1, 1);
    int line = 0;
    for (int32_t v = 1; line < kLines; ++v) {
        const QDate date = start.addDays((v * 365) / (kLines / 10));
        Currency total;
        int debitLeaves[5];
        for (int &d : debitLeaves)
            d = int(rnd.next() % gLeaves.size());
        std::sort(std::begin(debitLeaves), std::end(debitLeaves));
        Currency amounts[5];
        for (Currency &a : amounts) {
            a = Currency::fromRaw(int64_t(rnd.next() % 100000000) * 100);
            total += a;
        }
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 5 && line < kLines; ++i, ++line) {
                book.yevYno(v);
                book.yevFtip(3);
                book.yevFisNo(v);
                book.yevKod(gLeaves[size_t(side == 0 ? debitLeaves[i] : (debitLeaves[i] + 17) % gLeaves.size())]);
                book.yevTar(date);
                book.yevAck(kAck);
                book.yevBrc(side == 0 ? amounts[i] : Currency());
                book.yevAla(side == 0 ? Currency() : amounts[i]);
                book.YevmiyeEkle(line < kLines / 100);
            }
        }
    }
}

// The same number of lines grouped by main account, in date order within
// each; the first lines of every account lie before the range.
void feedLedger(LedgerBook &book)
{
    Lcg rnd;
    const QDate start(2005, 1, 1);
    const int perMain = kLines / kMains;
    const int leavesPerMain = kGroupsPerMain * kLeavesPerGroup;
    for (int m = 0; m < kMains; ++m) {
        for (int k = 0; k < perMain; ++k) {
            book.KebTar(start.addDays((k * 365) / perMain));
            book.KebFis(1 + k);
            book.KebYno(1 + k);
            book.KebAck(kAck);
            book.KebKod(gLeaves[size_t(m * leavesPerMain + k % leavesPerMain)]);
            const Currency amount = Currency::fromRaw(int64_t(rnd.next() % 100000000) * 100);
            const bool debit = rnd.next() % 2 == 0;
            book.KebBrc(debit ? amount : Currency());
            book.KebAla(debit ? Currency() : amount);
            book.KebirEkle(k < perMain / 100);
        }
    }
}

void report(benchmark::State &state, int32_t bookLines, double rssBefore)
{
    state.counters["book_lines"] = double(bookLines);
    state.counters["peak_MB"] = StatusMegabytes("VmHWM:");
    state.counters["growth_MB"] = StatusMegabytes("VmRSS:") - rssBefore;
    state.counters["lines_per_s"] =
        benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
}

// Journal: range(0) 0 plain, 1 group. The book is destroyed outside the
// timing.
void BM_JournalBuild(benchmark::State &state)
{
    int32_t bookLines = 0;
    const double rssBefore = StatusMegabytes("VmRSS:");
    ResetPeakMemory();
    for (auto _ : state) {
        auto *book = new JournalBook;
        if (!book->YevmiyeRapor(false, state.range(0) == 1, false)) {
            state.SkipWithError("chart not read");
            delete book;
            break;
        }
        feedJournal(*book);
        book->yevmiyeBitti();
        bookLines = book->ListCount();
        if (book->failed())
            state.SkipWithError("book not stored");
        state.PauseTiming();
        report(state, bookLines, rssBefore);
        delete book;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JournalBuild)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

// General ledger with month totals.
void BM_LedgerBuild(benchmark::State &state)
{
    int32_t bookLines = 0;
    const double rssBefore = StatusMegabytes("VmRSS:");
    ResetPeakMemory();
    for (auto _ : state) {
        auto *book = new LedgerBook;
        if (!book->KebirRapor(true, false, false)) {
            state.SkipWithError("chart not read");
            delete book;
            break;
        }
        feedLedger(*book);
        book->KebirBitti();
        bookLines = book->ListCount();
        if (book->failed())
            state.SkipWithError("book not stored");
        state.PauseTiming();
        report(state, bookLines, rssBefore);
        delete book;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LedgerBuild)->Iterations(2)->Unit(benchmark::kMillisecond);

// The page view of the plain journal, redrawn with the book's last line
// in its bottom row (two positions in turn, each move one redraw).
void BM_ViewRedrawAtLastLine(benchmark::State &state)
{
    ykoniz view;
    view.resize(1200, 800);
    view.show();
    if (!view.YevmiyeRapor(false, false, false)) {
        state.SkipWithError("chart not read");
        return;
    }
    feedJournal(view);
    view.yevmiyeBitti();
    view.ShowGosteri();
    const int rows = view.viewport()->height() / view.rowHeight();
    const int bottom = view.ListCount() - rows;
    bool flip = false;
    for (auto _ : state) {
        view.dik->setValue(flip ? bottom : bottom - 1);
        flip = !flip;
    }
    state.counters["book_lines"] = double(view.ListCount());
    state.counters["rows_drawn"] = double(view.shownRows().size());
}
BENCHMARK(BM_ViewRedrawAtLastLine)->Iterations(200)->Unit(benchmark::kMillisecond);

// The plain journal printed whole as one raw job into a capture file, at
// 66 lines per page: range(0) 0 a new capture file (the job's spool file
// renamed into place), 1 one that holds a former job (the job appended to
// it). The book is built outside the timing.
void BM_JournalRawPrint(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString capture = dir.path() + u"/yazici.prn"_s;
    qputenv("ZIDURARA_RAW_PRINT_FILE", capture.toUtf8());
    gPrintLinesPerPage = 66;
    gPrintTitle = u"YEVMİYE DEFTERİ"_s;
    gPrintPageNumberOn = true;
    gPrintCompanyOn = true;
    JournalBook book;
    if (!book.YevmiyeRapor(false, false, false)) {
        state.SkipWithError("chart not read");
        return;
    }
    feedJournal(book);
    book.yevmiyeBitti();
    const double rssBefore = StatusMegabytes("VmRSS:");
    ResetPeakMemory();
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            QFile former(capture);
            if (!former.open(QIODevice::WriteOnly) || former.write(QByteArray(4096, 'x')) != 4096)
                state.SkipWithError("former job not written");
            former.close();
            state.ResumeTiming();
        }
        prnx prnx1;
        if (PrintJournalBook(book, prnx1, 2, 1) != BookPrintResult::Printed)
            state.SkipWithError("not printed");
        state.PauseTiming();
        state.counters["book_lines"] = double(book.ListCount());
        state.counters["printed_MB"] = double(QFileInfo(capture).size()) / (1024.0 * 1024.0);
        state.counters["peak_MB"] = StatusMegabytes("VmHWM:");
        state.counters["growth_MB"] = StatusMegabytes("VmRSS:") - rssBefore;
        QFile::remove(capture);
        QFile::remove(capture + u".jobs"_s);
        state.ResumeTiming();
    }
    qunsetenv("ZIDURARA_RAW_PRINT_FILE");
}
BENCHMARK(BM_JournalRawPrint)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The page view and the line-output control are widgets.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PrintingResponder responder;
    setDialogResponder(&responder);
    QTemporaryDir dir;
    gDataPath = dir.path() + u'/';
    gProgramPath = gDataPath;
    gCompanyCode = u"KITAP"_s;
    if (!dir.isValid() || !QDir().mkpath(gDataPath + gCompanyCode)
        || OpenCompanyDatabase() != CompanyOpenResult::Open || !makeChart()) {
        std::fprintf(stderr, "company not made\n");
        return 1;
    }
    gPrintLinesPerPage = 66;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseCompanyDatabase();
    setDialogResponder(nullptr);
    return 0;
}
