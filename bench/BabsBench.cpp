// "Hesapla" of the BA/BS report over one month of noted lines: the whole
// build, with the queries, the accumulation into documents and the rows
// timed apart, and the peak memory (resident in all, and of it the heap
// and the mapped pages of the company file). The shared generated company has no notes, so this bench
// builds a company of its own once, in $ZIDURARA_BENCH_DIR (or /tmp) under
// "zidurara-babs/", and reuses it while its marker matches: one month
// (March 2026) of balanced sales and purchases, two documents per voucher,
// the lines of a document spread over counterparty, goods and VAT
// accounts. $ZIDURARA_BENCH_SIZE ("counterparties,documents,lines",
// default 20000,200000,1000000) chooses the size. Figures only.
#include "bench/BenchResponder.h"

#include "bench/ProcessMemory.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "declarations/BabsReport.h"
#include "platform/MessageSeam.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct BabsSize {
    int counterparties = 20000;
    int documents = 200000;
    int lines = 1000000;
};

BabsSize gSize;
constexpr int kYear = 2026;
constexpr int kMonth = 3;

BabsSize sizeFromEnvironment()
{
    BabsSize s;
    const QStringList parts = qEnvironmentVariable("ZIDURARA_BENCH_SIZE").split(u',');
    if (parts.size() == 3) {
        s.counterparties = std::max(2, parts[0].toInt());
        s.documents = std::max(2, parts[1].toInt());
        s.lines = std::max(s.documents * 3, parts[2].toInt());
    }
    return s;
}

QString marker(const BabsSize &s)
{
    return QStringLiteral("babs v1 %1,%2,%3").arg(s.counterparties).arg(s.documents).arg(s.lines);
}

QString counterpartyCode(int c)
{
    const int i = c / 2;
    return QStringLiteral("%1-%2-%3")
        .arg(c % 2 == 0 ? QStringLiteral("120") : QStringLiteral("320"))
        .arg(i / 1000, 2, 10, QChar(u'0'))
        .arg(i % 1000, 3, 10, QChar(u'0'));
}

bool isComplete(const BabsSize &s)
{
    QueryDefHandle q;
    RecordsetHandle rs;
    return OpenSqlRecordset(gDatabase, q, rs,
                            QStringLiteral("SELECT COUNT(*) AS n FROM genel WHERE dipnotbil = ?1"),
                            {marker(s)})
           && ReadField(rs, QStringLiteral("n")).toLong() == 1;
}

bool exec(const QString &sql, const SqlParams &params)
{
    if (TryExecuteSql(gDatabase, sql, params))
        return true;
    std::fprintf(stderr, "babs bench: write failed: %s\n", qPrintable(gDatabase->lastError()));
    return false;
}

// Sales to the even counterparties (customer debit, goods and VAT
// credit), purchases from the odd ones (goods and VAT debit, supplier
// credit); every line of a document carries its note.
bool generate(const BabsSize &s)
{
    Transaction work(gDatabase);
    const QString account = QStringLiteral("INSERT INTO hesplan (kod, isim, tcno) VALUES (?1, ?2, ?3)");
    for (int c = 0; c < s.counterparties; ++c)
        if (!exec(account, {counterpartyCode(c), QStringLiteral("CARİ HESAP %1").arg(c),
                            QStringLiteral("%1").arg(1000000000 + c)}))
            return false;
    for (const char *kod : {"600-01-001", "600-01-002", "600-01-003", "153-01-001", "153-01-002",
                            "153-01-003", "391-01", "191-01"})
        if (!exec(account, {QString::fromLatin1(kod), QStringLiteral("HESAP"), QString()}))
            return false;

    const QString voucher = QStringLiteral("INSERT INTO fisgen (fisno, fistip, tarih) VALUES (?1, 1, ?2)");
    const QString line = QStringLiteral(
        "INSERT INTO fistra (kod, fisno, ba, tutar, sira, babs) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    const int vouchers = (s.documents + 1) / 2;
    const int goodsLines = s.lines / s.documents - 2;
    int written = 0;
    for (int v = 0; v < vouchers; ++v) {
        const int32_t fisno = v + 1;
        if (!exec(voucher, {fisno, QDate(kYear, kMonth, 1 + v % 31)}))
            return false;
        int16_t sira = 0;
        for (int d = v * 2; d < std::min(v * 2 + 2, s.documents); ++d) {
            const QString note = QStringLiteral("FT%1").arg(d, 7, 10, QChar(u'0'));
            const int c = d % s.counterparties;
            const bool sale = c % 2 == 0;
            // The last document takes the lines the even spread leaves.
            const int goods = d == s.documents - 1 ? s.lines - written - 2 : goodsLines;
            Currency net;
            auto add = [&](const QString &kod, int ba, Currency amount) {
                ++written;
                return exec(line, {kod, fisno, FieldValue::byte(uint8_t(ba)), amount,
                                   FieldValue::integer(++sira), note});
            };
            for (int g = 0; g < goods; ++g) {
                const Currency amount = Currency::fromUnits(10 + (d * 7 + g * 13) % 997);
                net += amount;
                const QString kod = QStringLiteral("%1-01-00%2")
                                        .arg(sale ? QStringLiteral("600") : QStringLiteral("153"))
                                        .arg(1 + g % 3);
                if (!add(kod, sale ? 1 : 0, amount))
                    return false;
            }
            const Currency vat = net.multipliedBy(18, 100);
            if (!add(sale ? QStringLiteral("391-01") : QStringLiteral("191-01"), sale ? 1 : 0, vat)
                || !add(counterpartyCode(c), sale ? 0 : 1, net + vat))
                return false;
        }
    }
    if (!exec(QStringLiteral("INSERT INTO genel (dipnotbil) VALUES (?1)"), {marker(s)}))
        return false;
    return work.commit();
}

bool prepareCompany(const BabsSize &s)
{
    QString dir = qEnvironmentVariable("ZIDURARA_BENCH_DIR", QStringLiteral("/tmp"));
    if (!dir.endsWith(u'/'))
        dir += u'/';
    gDataPath = dir + QStringLiteral("zidurara-babs/");
    gCompanyCode = QStringLiteral("C%1D%2L%3").arg(s.counterparties).arg(s.documents).arg(s.lines);
    const QString folder = gDataPath + gCompanyCode;
    if (!QDir().mkpath(folder))
        return false;
    if (QFile::exists(folder + QStringLiteral("/lomb.dat"))) {
        const bool reuse = OpenCompanyDatabase() == CompanyOpenResult::Open && isComplete(s);
        if (reuse)
            return true;
        CloseCompanyDatabase();
        QFile::remove(folder + QStringLiteral("/lomb.dat"));
    }
    QElapsedTimer timer;
    timer.start();
    if (OpenCompanyDatabase() != CompanyOpenResult::Open)
        return false;
    if (!generate(s)) {
        CloseCompanyDatabase();
        QFile::remove(folder + QStringLiteral("/lomb.dat"));
        return false;
    }
    std::fprintf(stderr, "babs bench: built %s in %.1f s\n", qPrintable(marker(s)),
                 double(timer.elapsed()) / 1000.0);
    return true;
}

const auto keepAll = [](const babscls &) { return true; };

// The whole "Hesapla": the queries, the accumulation into documents,
// the rows, the cut at the limit; each part reported apart, with the
// process's peak memory over the runs.
void BM_BabsHesapla(benchmark::State &state)
{
    const double before = StatusMegabytes("VmRSS:");
    ResetPeakMemory();
    size_t documents = 0, rows = 0;
    int64_t queryNs = 0, accumulateNs = 0, listNs = 0;
    double heapMb = 0, fileMb = 0;
    for (auto _ : state) {
        BabsDocuments docs;
        std::vector<BabsReportRow> out;
        BabsReadTimes times;
        if (!ReadBabsDocuments(gDatabase, kMonth, kYear, docs, &times)) {
            state.SkipWithError("the documents could not be read");
            break;
        }
        // The documents are at their largest here: the heap apart from
        // the pages of the company file the engine maps.
        heapMb = std::max(heapMb, StatusMegabytes("RssAnon:"));
        fileMb = std::max(fileMb, StatusMegabytes("RssFile:"));
        QElapsedTimer list;
        list.start();
        if (!ListBabsRows(docs, BabsSide::BS, keepAll, out)) {
            state.SkipWithError("the chart could not be read");
            break;
        }
        const BabsListing listing = SplitAtLimit(out, Currency::fromUnits(5000));
        benchmark::DoNotOptimize(listing.belowTotal);
        listNs += list.nsecsElapsed();
        queryNs += times.queryNs;
        accumulateNs += times.accumulateNs;
        documents = docs.size();
        rows = out.size();
    }
    const double runs = double(std::max<int64_t>(1, state.iterations()));
    state.counters["documents"] = double(documents);
    state.counters["rows"] = double(rows);
    state.counters["query_ms"] = double(queryNs) / 1e6 / runs;
    state.counters["accumulate_ms"] = double(accumulateNs) / 1e6 / runs;
    state.counters["rows_ms"] = double(listNs) / 1e6 / runs;
    state.counters["rss_before_MB"] = before;
    state.counters["peak_MB"] = StatusMegabytes("VmHWM:");
    state.counters["heap_MB"] = heapMb;
    state.counters["mapped_MB"] = fileMb;
}

} // namespace

BENCHMARK(BM_BabsHesapla)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PrintingResponder responder;
    setDialogResponder(&responder);
    gSize = sizeFromEnvironment();
    if (!prepareCompany(gSize)) {
        std::fprintf(stderr, "babs bench: the company cannot be made\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseCompanyDatabase();
    setDialogResponder(nullptr);
    return 0;
}
