// Voucher transfer on the generated company: exporting every voucher into
// a pair, importing that pair into a new company with the same chart
// (with the monthly totals), and a 100,000-line text import into that
// company. The new company lives beside the generated one and is removed
// at the end, so the generated file stays as it is. Figures only; the
// targets are in bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "maintenance/PostingImport.h"
#include "maintenance/VoucherTransfer.h"
#include "platform/Codepage1254.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Filled in main from the environment before any benchmark runs; the posting file's account spread
// and the stored-voucher import's count both come from it.
CompanySize gSize;
QString gBenchCompany; // the generated company's code
// Set in main under gDataPath; BM_ExportEveryVoucher writes the pair here and
// BM_ImportPairWithTotals reads it back, so the import only has data when the export, registered
// before it, has run.
QString gBase;         // the pair's base
const QString kImportCompany = u"ZBTRANSFER"_s;

// The peak resident size of the whole process so far, so it never falls from one benchmark to the
// next; ru_maxrss is in kilobytes on Linux, divided by 1024 for megabytes.
double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Only one company is open at a time through gDatabase, so any open one is closed before
// gCompanyCode is switched and the new one opened; a failed open marks the benchmark skipped.
bool openCompany(benchmark::State &state, const QString &code)
{
    if (gDatabase && gDatabase->isOpen())
        CloseCompanyDatabase();
    gCompanyCode = code;
    if (OpenCompanyDatabase() == CompanyOpenResult::Open)
        return true;
    state.SkipWithError("company does not open");
    return false;
}

// A new company holding the generated company's chart and nothing else.
bool makeImportCompany(benchmark::State &state)
{
    // The chart is read out of the generated company first, because opening the import company
    // below closes it.
    if (!openCompany(state, gBenchCompany))
        return false;
    QList<QStringList> chart;
    RecordsetHandle r;
    if (!TryOpenRecordset(gDatabase, r, u"SELECT kod, isim, tip, tur, grup, alt FROM hesplan"_s)) {
        state.SkipWithError("chart not read");
        return false;
    }
    // Stops at the end of the chart or when a move fails, keeping the rows read so far.
    while (!IsEof(r)) {
        QStringList row;
        for (const char *f : {"kod", "isim", "tip", "tur", "grup", "alt"})
            row << ReadField(r, QString::fromLatin1(f)).toText();
        chart << row;
        if (!TryMoveNext(r))
            break;
    }
    CloseCompanyDatabase();
    // Wiping and recreating the folder lets the open below make the company anew, so every
    // iteration starts without the vouchers of an earlier one.
    QDir(gDataPath + kImportCompany).removeRecursively();
    QDir().mkpath(gDataPath + kImportCompany);
    if (!openCompany(state, kImportCompany))
        return false;
    // Every chart row is inserted in one unit of work, each with calisma set to 'S'.
    Transaction work(gDatabase);
    for (const QStringList &a : chart)
        if (!TryExecuteSql(gDatabase,
                           u"INSERT INTO hesplan (kod, isim, tip, tur, grup, alt, calisma) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'S')"_s,
                           {a[0], a[1], a[2], a[3], a[4], a[5]})) {
            state.SkipWithError("chart not copied");
            return false;
        }
    return work.commit();
}

void BM_ExportEveryVoucher(benchmark::State &state)
{
    if (!openCompany(state, gBenchCompany))
        return;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        VoucherSelection all;
        all.firstNumber = 1;
        // The number and date bounds are wide enough to select every voucher of the company.
        all.lastNumber = std::numeric_limits<int32_t>::max();
        all.firstDate = QDate(1900, 1, 1);
        all.lastDate = QDate(9999, 12, 31);
        QList<VoucherTransferHeader> headers;
        if (!SelectTransferVouchers(all, &headers)) {
            state.SkipWithError("selection failed");
            return;
        }
        const TransferExportResult r = ExportVouchers(gBase, headers);
        if (!r.ok) {
            state.SkipWithError(r.problem.toStdString().c_str());
            return;
        }
        // The time covers both the selection and the export; for example 1,000,000 lines in 4 s
        // give lines_per_s of 250,000.
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        state.counters["vouchers"] = r.vouchers;
        state.counters["lines"] = r.lines;
        state.counters["lines_per_s"] = r.lines / seconds;
        state.counters["peak_MB"] = peakMegabytes();
    }
}

void BM_ImportPairWithTotals(benchmark::State &state)
{
    for (auto _ : state) {
        // Building the company and loading the exported headers stay outside the timing; every
        // question the import asks is answered yes.
        state.PauseTiming();
        if (!makeImportCompany(state))
            return;
        QList<VoucherTransferHeader> rows;
        LoadTransferHeaders(transferHeaderPath(gBase), &rows);
        TransferImportQuestions q;
        q.missingAccount = [](int32_t, const QString &) { return true; };
        q.confirmDoubtful = [](const QStringList &) { return true; };
        state.ResumeTiming();
        // This timer covers only ImportVouchers, so lines_per_s leaves out the untimed setup
        // above.
        QElapsedTimer t;
        t.start();
        const TransferImportResult r = ImportVouchers(gBase, rows, q);
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        if (r.outcome != TransferImport::Imported) {
            state.SkipWithError("import failed");
            return;
        }
        state.counters["lines"] = double(r.lines);
        state.counters["lines_per_s"] = double(r.lines) / seconds;
        state.counters["reference_retries"] = r.referenceRetries;
        state.counters["peak_MB"] = peakMegabytes();
    }
}

// A text file of postings: ten lines a voucher, the vouchers numbered
// step, 2 step, ..., alternately debit and credit 1,250.50, over the
// generated accounts.
void writePostingFile(const QString &path, int lines, int step, const QString &text)
{
    // Tab-separated columns: voucher, date, account, the fixed word, text and index, debit,
    // credit. For i = 13 and step 10: voucher 10 × (1 + 1) = 20, day 1 + 1 % 28 = 2, so 2.03.2024,
    // and as i is odd the amount goes in the credit column.
    QStringList rows;
    rows.reserve(lines);
    for (int i = 0; i < lines; ++i)
        rows << u"%1\t%2.03.2024\t%3\tad\t%4 %5\t%6\t%7"_s.arg(step * (1 + i / 10))
                    .arg(1 + (i / 10) % 28)
                    .arg(benchAccountCode(i % gSize.accounts))
                    .arg(text)
                    .arg(i)
                    .arg(i % 2 == 0 ? u"1,250.50"_s : QString())
                    .arg(i % 2 == 1 ? u"1,250.50"_s : QString());
    QByteArray bytes;
    // The rows are joined with CR LF, with no break after the last, and written in code page 1254.
    cp1254::encode(rows.join(u"\r\n"_s), &bytes);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    f.close();
}

void BM_TextImport100k(benchmark::State &state)
{
    // With step 1 the 100,000 lines fall into vouchers 1 to 10,000, ten lines each.
    const int lines = 100000;
    const QString path = QDir::tempPath() + u"/zidurara-bench-postings.txt"_s;
    for (auto _ : state) {
        state.PauseTiming();
        if (!makeImportCompany(state))
            return;
        writePostingFile(path, lines, 1, u"satır"_s);
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const PostingImportResult r = ImportPostingFile(path, 1);
        const double seconds = double(t.nsecsElapsed()) / 1e9;
        if (r.outcome != PostingImportResult::Imported) {
            state.SkipWithError("text import failed");
            return;
        }
        state.counters["lines"] = r.lines;
        state.counters["lines_per_s"] = r.lines / seconds;
        state.counters["peak_MB"] = peakMegabytes();
    }
    QFile::remove(path);
}

// Lines of a text file added to vouchers the generated company holds: ten
// lines to every tenth voucher (10,000 vouchers and 100,000 lines at
// 1,000,000 lines), their journal numbers taken off first, inside a unit
// of work rolled back at the end, so the company stays as generated.
void BM_TextImportIntoStoredVouchers(benchmark::State &state)
{
    // With step 10 the file's voucher numbers are 10, 20, …, 10 × vouchers, exactly the numbers
    // the fisno % 10 = 0 update below reaches; the file is written once, before the timed loop.
    const int vouchers = gSize.vouchers / 10;
    const int lines = vouchers * 10;
    const QString path = QDir::tempPath() + u"/zidurara-bench-stored-postings.txt"_s;
    writePostingFile(path, lines, 10, u"ek satır"_s);
    if (!openCompany(state, gBenchCompany))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto work = std::make_unique<Transaction>(gDatabase);
        // The journal numbers are taken off inside the unit of work, so the rollback after the
        // import brings them back too.
        if (!TryExecuteSql(gDatabase, u"UPDATE fisgen SET yevno = 0 WHERE fisno % 10 = 0"_s)) {
            state.SkipWithError("the journal numbers could not be taken off");
            break;
        }
        state.ResumeTiming();
        const PostingImportResult r = ImportPostingFile(path, 1);
        state.PauseTiming();
        work.reset(); // rolled back
        state.ResumeTiming();
        if (r.outcome != PostingImportResult::Imported) {
            state.SkipWithError("text import failed");
            break;
        }
        state.counters["lines"] = r.lines;
    }
    QFile::remove(path);
}

BENCHMARK(BM_ExportEveryVoucher)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPairWithTotals)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextImport100k)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextImportIntoStoredVouchers)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The fiscal year matches the March 2024 dates of the posting files.
    gFiscalYear = 2024;
    benchmark::Initialize(&argc, argv);
    // The responder is set before the company is prepared and stays set for every benchmark, until
    // it is cleared at the very end.
    PrintingResponder responder;
    setDialogResponder(&responder);
    gSize = benchSizeFromEnvironment();
    if (!prepareBenchCompany(gSize))
        return 1;
    // Kept because openCompany changes gCompanyCode whenever a benchmark switches to the import
    // company.
    gBenchCompany = gCompanyCode;
    gBase = gDataPath + u"zbtransfi"_s;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // After the run, the open company is closed, the import company's folder is removed and both
    // files of the pair are deleted, leaving only the generated company.
    if (gDatabase && gDatabase->isOpen())
        CloseCompanyDatabase();
    QDir(gDataPath + kImportCompany).removeRecursively();
    QFile::remove(transferHeaderPath(gBase));
    QFile::remove(transferLinePath(gBase));
    setDialogResponder(nullptr);
    return 0;
}
