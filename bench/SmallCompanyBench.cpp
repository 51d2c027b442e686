// A small company as a new user keeps it (100 accounts, 36 vouchers of
// four lines): one-page printouts to the PDF stand-in, renumbering, and
// the opening of its windows, each as the user starts it. Each should take
// well under a second, a window under 0.3 s. Figures only; the targets
// are in bench/README.md.
//
// No printer may be reached: the print system is pointed at a server that
// does not exist (as in the tests), so every printout is the PDF stand-in,
// written into a documents folder of the run's own. The counter
// "printer_queries" is how many times the program asked the print system
// for its printers: where CUPS is slow to answer, that is what a print
// waits for (see bench/README.md).
#include "bench/BenchResponder.h"
#include "bench/CompanyBenchMain.h"

#include "accounts/hesplan.h"
#include "accounts/hsplnlist.h"
#include "books/BookPrint.h"
#include "books/JournalBook.h"
#include "controls/excelkont.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "inflation/enfhaz.h"
#include "inflation/tefe.h"
#include "maintenance/Renumbering.h"
#include "maintenance/fissir.h"
#include "platform/GraphicPrinter.h"
#include "printing/PrintSettings.h"
#include "printing/onizctl.h"
#include "printing/onizl.h"
#include "printing/prnx.h"
#include "printing/yzcsetup.h"
#include "reports/ReportWindows.h"
#include "reports/VoucherFormLayout.h"
#include "reports/exrapor.h"
#include "reports/muavin.h"
#include "shell/ShellState.h"
#include "shell/anamenu.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

CompanySize gSize{100, 36, 144};
std::unique_ptr<QTemporaryDir> gHome; // the documents folder of the run

// Says yes to every question and counts the messages; the print's own
// "saved as PDF" message is its end.
class YesResponder final : public CancellingResponder {
public:
    int messages = 0;
    QString last;
    int messageBox(const MessageRequest &req) override
    {
        ++messages;
        last = req.prompt;
        return vbYes;
    }
};
YesResponder gResponder;

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The PDFs a print left; removed, so every run names its file alike.
int takePdfs()
{
    QDir docs(gHome->path() + u"/Documents"_s);
    const QStringList pdfs = docs.entryList({u"*.pdf"_s}, QDir::Files | QDir::Hidden);
    for (const QString &f : pdfs)
        docs.remove(f);
    return int(pdfs.size());
}

// Checks that a print ended with the stand-in's message and one PDF.
bool printedToPdf(benchmark::State &state)
{
    const bool ok = gResponder.last.startsWith(u"Yüklü yazıcı olmadığından"_s) && takePdfs() == 1;
    if (!ok)
        state.SkipWithError(("not printed: " + gResponder.last.toStdString()).c_str());
    gResponder.last.clear();
    return ok;
}

void countQueries(benchmark::State &state, int before)
{
    state.counters["printer_queries"] = benchmark::Counter(
        double(printers::testing::systemQueries() - before), benchmark::Counter::kAvgIterations);
}

// --- Printing ----------------------------------------------------------------------------

// The subsidiary ledger of one account (one page): F8 in its options
// window, then "Tamam" in the print settings with their defaults.
void BM_PrintLedgerPage(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    const QString code = benchAccountCode(0);
    const int before = printers::testing::systemQueries();
    for (auto _ : state) {
        auto w = std::make_unique<muavin>();
        w->show();
        w->TextBox1[0]->setText(code);
        w->TextBox1[1]->setText(code);
        QTest::keyClick(w->TextBox1[0], Qt::Key_F8);
        std::unique_ptr<QWidget> report(LoadedWindow(u"exrapor"_s));
        auto *dialog = report ? report->findChild<yzcsetup *>() : nullptr;
        if (!dialog) {
            state.SkipWithError("no print settings");
            break;
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command4"_s), Qt::LeftButton);
        report.reset();
        w.reset();
        settle();
        if (!printedToPdf(state))
            break;
    }
    countQueries(state, before);
}

// A one-page journal (the first 30 lines of the year) printed from page
// one in the book's default mode (the line printer), so to the PDF.
void BM_PrintJournalPage(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    JournalBook book;
    if (!book.YevmiyeRapor(false, false, false)) {
        state.SkipWithError("chart not read");
        return;
    }
    RecordsetHandle lines;
    if (!TryOpenRecordset(gDatabase, lines,
                          u"SELECT g.yevno, g.fistip, l.fisno, l.kod, g.tarih, l.aciklama, l.ba, "
                          "l.tutar FROM fistra l JOIN fisgen g ON g.fisno = l.fisno "
                          "ORDER BY g.tarih, l.fisno, l.sira LIMIT 30"_s)) {
        state.SkipWithError("lines not read");
        return;
    }
    do {
        const Currency amount = ReadField(lines, u"tutar"_s).toCurrency();
        const bool debit = ReadField(lines, u"ba"_s).toLong() == 0;
        book.yevYno(ReadField(lines, u"yevno"_s).toLong());
        book.yevFtip(uint8_t(ReadField(lines, u"fistip"_s).toLong()));
        book.yevFisNo(ReadField(lines, u"fisno"_s).toLong());
        book.yevKod(ReadField(lines, u"kod"_s).toText());
        book.yevTar(ReadField(lines, u"tarih"_s).toDate());
        book.yevAck(ReadField(lines, u"aciklama"_s).toText());
        book.yevBrc(debit ? amount : Currency());
        book.yevAla(debit ? Currency() : amount);
        book.YevmiyeEkle(false);
    } while (TryMoveNext(lines));
    book.yevmiyeBitti();
    gPrintTitle = u"YEVMİYE DEFTERİ"_s;
    const int before = printers::testing::systemQueries();
    for (auto _ : state) {
        prnx prnx1;
        if (PrintJournalBook(book, prnx1, 2, 0) != BookPrintResult::Printed) {
            state.SkipWithError("not printed");
            break;
        }
        if (!printedToPdf(state))
            break;
    }
    countQueries(state, before);
    state.counters["pages"] = double(book.sayfa());
}

// The voucher form of one voucher: laid out, shown in the preview, and
// printed from there on the line printer (the preview's default), so to
// the PDF.
void BM_PrintVoucherForm(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    VoucherFormOptions options;
    options.ranges.FirstNumber = 2;
    options.ranges.LastNumber = 2;
    options.ranges.StartDate = QDate(1900, 1, 1);
    options.ranges.EndDate = QDate(2999, 12, 31);
    gPrintTitle = u"FİŞ DÖKÜMÜ"_s;
    const int before = printers::testing::systemQueries();
    for (auto _ : state) {
        std::vector<VoucherFormRow> rows;
        OnizDocument doc;
        if (!ReadVoucherFormRows(options.ranges, rows) || rows.empty()
            || !LayVoucherForms(rows, options, doc)) {
            state.SkipWithError("no form");
            break;
        }
        auto w = std::make_unique<onizl>();
        w->onizctl1->PageLenght(doc.pageLength());
        w->onizctl1->EndOfPage(doc.endOfPage());
        for (int32_t i = 0; i < doc.lineCount(); ++i)
            w->onizctl1->Add(doc.text(i), doc.attribute(i));
        w->show();
        w->OnizSendPrinter();
        w.reset();
        settle();
        if (!printedToPdf(state))
            break;
    }
    countQueries(state, before);
}

// A workbook of a small list (40 rows of 8 cells, the first row bold)
// written cell by cell and saved into the documents folder, as a list
// window's export does (the desktop is not asked to open it).
void BM_WorkbookExport(benchmark::State &state)
{
    for (auto _ : state) {
        excelkont book;
        if (!book.OpenExcell()) {
            state.SkipWithError("no workbook");
            break;
        }
        for (int16_t row = 1; row <= 40; ++row)
            for (int16_t col = 1; col <= 8; ++col)
                book.SetExcell(row, col,
                               col % 2 ? QVariant(u"Hesap %1"_s.arg(row)) : QVariant(row * 1.5),
                               row == 1);
        book.CloseExcell();
        QDir docs(gHome->path() + u"/Documents"_s);
        if (!docs.remove(u"Kitap.xlsx"_s)) {
            state.SkipWithError(("not saved: " + gResponder.last.toStdString()).c_str());
            break;
        }
    }
}

// --- Renumbering -------------------------------------------------------------------------

// "Tamam" in the renumbering window with its defaults on a copy of the
// company whose vouchers have no journal numbers and reversed dates: the
// backup, then every voucher and line renumbered. The dates are reversed
// again between runs, outside the timing.
void BM_Renumber(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    const QString original = gCompanyCode;
    const QString copy = original + u"R"_s;
    CloseCompanyDatabase();
    QDir(gDataPath + copy).removeRecursively();
    QDir().mkpath(gDataPath + copy);
    QFile::copy(gDataPath + original + u"/lomb.dat"_s, gDataPath + copy + u"/lomb.dat"_s);
    gCompanyCode = copy;
    if (OpenCompanyDatabase() != CompanyOpenResult::Open
        || !TryExecuteSql(gDatabase, u"UPDATE fisgen SET yevno = 0"_s)) {
        state.SkipWithError("copy not opened");
        gCompanyCode = original;
        return;
    }
    const auto reverse = [] {
        return TryExecuteSql(
            gDatabase,
            u"UPDATE fisgen SET tarih = (SELECT g.tarih FROM fisgen g WHERE g.fisno = "
            "(SELECT MIN(fisno) + MAX(fisno) FROM fisgen) - fisgen.fisno LIMIT 1)"_s);
    };
    for (auto _ : state) {
        state.PauseTiming();
        const bool reversed = reverse();
        gResponder.last.clear();
        state.ResumeTiming();
        if (!reversed) {
            state.SkipWithError("dates not reversed");
            break;
        }
        auto w = std::make_unique<fissir>();
        w->show();
        w->Tamam();
        w.reset();
        settle();
        if (!gResponder.last.startsWith(u"İşlem Tamamlandı"_s)) {
            state.SkipWithError(("not renumbered: " + gResponder.last.toStdString()).c_str());
            break;
        }
    }
    CloseCompanyDatabase();
    gCompanyCode = original;
    QDir(gDataPath + copy).removeRecursively();
    state.counters["vouchers"] = double(gSize.vouchers);
}

// --- Windows -----------------------------------------------------------------------------

template <class Window>
void BM_OpenWindow(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    for (auto _ : state) {
        auto w = std::make_unique<Window>();
        w->show();
        QCoreApplication::processEvents();
        w.reset();
        settle();
    }
}

// The same window opened as the menu opens it: on the main window's
// desktop (1600 x 1000, its picture covering it), shown, then closed.
template <class Window>
void BM_OpenWindowOnDesktop(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    Desktop desktop;
    desktop.resize(1600, 1000);
    desktop.setPicture(QPixmap(gProgramPath + u"image/muhback.jpg"_s));
    desktop.show();
    settle();
    for (auto _ : state) {
        auto *w = new Window;
        QMdiSubWindow *sub = desktop.addSubWindow(w);
        sub->show();
        QCoreApplication::processEvents();
        delete sub;
        settle();
    }
}

} // namespace

BENCHMARK(BM_PrintLedgerPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintJournalPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintVoucherForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkbookExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renumber)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenWindow, tefe)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenWindow, hesplan)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenWindow, enfhaz)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenWindow, hsplnlist)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenWindowOnDesktop, tefe)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenWindowOnDesktop, hesplan)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenWindowOnDesktop, enfhaz)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenWindowOnDesktop, hsplnlist)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    gHome = std::make_unique<QTemporaryDir>();
    qputenv("HOME", gHome->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (gHome->path() + u"/config"_s).toUtf8());
    qputenv("ZIDURARA_NO_OPEN", "1");
    qputenv("CUPS_SERVER", (gHome->path() + u"/no-cups.sock"_s).toUtf8());
    qunsetenv("ZIDURARA_RAW_PRINT_FILE");
    QApplication app(argc, argv);
    gProgramPath = QCoreApplication::applicationDirPath() + u'/'; // the theme's pictures
    gThemeFolder = u"image/soft/"_s;
    RegisterReportWindows();
    if (qEnvironmentVariableIsEmpty("ZIDURARA_BENCH_SIZE"))
        qputenv("ZIDURARA_BENCH_SIZE", "100,36,144");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    setDialogResponder(&gResponder);
    gSize = benchSizeFromEnvironment();
    if (!prepareBenchCompany(gSize))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gDatabase && gDatabase->isOpen())
        CloseCompanyDatabase();
    setDialogResponder(nullptr);
    gHome.reset();
    return 0;
}
