// The statutory books built again and again from the generated company
// while another computer keeps posting: a writer thread on a connection
// of its own posts a voucher (header and two lines) and takes it out
// again, commit after commit, without pause. A book whose readings all
// meet a commit is read once more under the file's read lock
// (ReadOneState); the writer's commits wait for that read.
//
// The writer pauses between two commits (a fast import posting voucher by
// voucher), or commits back to back. Reports per build kind: the builds, how many fell to the locked read
// (the selection started kStateReadAttempts + 1 times), how many failed
// (must be 0); and of the writer: its commits, its failed commits (must
// be 0: a commit waits up to the 60 s busy timeout), the longest and the
// median time of a commit that overlapped a locked read, and the median
// and the longest of all its commits. Figures only.
#include "bench/CompanyBenchMain.h"

#include "books/BookSelection.h"
#include "books/JournalBook.h"
#include "books/LedgerBook.h"
#include "core/RecordAccess.h"
#include "printing/PrintSettings.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

CompanySize gSize;

struct Interval {
    Clock::time_point from, to;
};

// The other computer: posts and removes a scratch voucher, each a commit
// of its own, until told to stop, pausing between two commits. Every
// commit's time is kept.
class Writer {
public:
    Writer(std::shared_ptr<db::Database> d, int32_t voucher, int pauseMs)
        : m_db(std::move(d)), m_voucher(voucher), m_pause(pauseMs)
    {
    }
    void start()
    {
        m_stop = false;
        m_thread = std::thread([this] { run(); });
    }
    void stop()
    {
        m_stop = true;
        m_thread.join();
    }
    const std::vector<Interval> &commits() const { return m_commits; }
    int failed() const { return m_failed; }

private:
    void run()
    {
        bool stored = false;
        while (!m_stop) {
            const Clock::time_point from = Clock::now();
            bool ok = m_db->beginTransaction();
            if (ok && !stored)
                ok = m_db->execute(u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, yenino) "
                                   u"VALUES (?1, 1, '2005-06-15', ?1, ?1)"_s, {FieldValue(m_voucher)})
                     && m_db->execute(u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) "
                                      u"VALUES ('100-00-000', ?1, 0, 10000, 1, 'ZW1'), "
                                      u"('101-00-000', ?1, 1, 10000, 2, 'ZW2')"_s,
                                      {FieldValue(m_voucher)});
            else if (ok)
                ok = m_db->execute(u"DELETE FROM fistra WHERE fisno = ?1"_s, {FieldValue(m_voucher)})
                     && m_db->execute(u"DELETE FROM fisgen WHERE fisno = ?1"_s, {FieldValue(m_voucher)});
            ok = ok && m_db->commit();
            if (!ok) {
                if (m_db->transactionDepth() > 0)
                    m_db->rollback();
                ++m_failed;
                continue;
            }
            stored = !stored;
            m_commits.push_back({from, Clock::now()});
            if (m_pause > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(m_pause));
        }
        if (stored && m_db->beginTransaction()) {
            if (m_db->execute(u"DELETE FROM fistra WHERE fisno = ?1"_s, {FieldValue(m_voucher)})
                && m_db->execute(u"DELETE FROM fisgen WHERE fisno = ?1"_s, {FieldValue(m_voucher)}))
                m_db->commit();
            else
                m_db->rollback();
        }
    }

    std::shared_ptr<db::Database> m_db;
    int32_t m_voucher;
    int m_pause; // between two commits
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<Interval> m_commits;
    int m_failed = 0;
};

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One book built from the database: 0 the year's journal, 1 the ledger of
// every account. *starts counts the readings; *locked receives the time
// of the last one when it ran under the read lock.
SelectionResult buildBook(int kind, int *starts, Interval *last)
{
    *starts = 0;
    if (kind == 0) {
        JournalBook book;
        const JournalRange range{JournalRangeKind::VoucherNumber, 1, 999999, {}, {}};
        const SelectionResult r = FeedJournalSelection(gDatabase, range, [&] {
            ++*starts;
            last->from = Clock::now();
            return book.YevmiyeRapor(false, false, false);
        }, [&](const BookFeedLine &l, bool gecmis) {
            AddJournalLine(book, l, gecmis);
        });
        last->to = Clock::now();
        book.yevmiyeBitti();
        return book.failed() ? SelectionResult::QueryFailed : r;
    }
    LedgerBook book;
    LedgerRange range;
    range.firstCode = u"0"_s;
    range.lastCode = u"9"_s;
    range.kind = LedgerRangeKind::Date;
    range.firstDate = QDate(1900, 1, 1);
    range.lastDate = QDate(2999, 12, 31);
    const SelectionResult r = FeedLedgerSelection(gDatabase, range, [&] {
        ++*starts;
        last->from = Clock::now();
        return book.KebirRapor(false, false, false);
    }, [&](const BookFeedLine &l, bool gecmis) {
        AddLedgerLine(book, l, gecmis);
    });
    last->to = Clock::now();
    book.KebirBitti();
    return book.failed() ? SelectionResult::QueryFailed : r;
}

// range(0): 0 journal, 1 ledger; range(1): the writer's pause between two
// commits, in ms (0: back to back). Each iteration is one build; the
// writer posts throughout.
void BM_BookWhileAnotherComputerPosts(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    gPrintLinesPerPage = 66;
    QString error;
    auto other = db::Database::open(gDatabase->path(), &error);
    if (!other) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    Writer writer(other, benchScratchVoucher(gSize), int(state.range(1)));
    std::vector<Interval> lockedReads;
    int builds = 0, lockedBuilds = 0, failedBuilds = 0;
    writer.start();
    for (auto _ : state) {
        int starts = 0;
        Interval last;
        const SelectionResult r = buildBook(int(state.range(0)), &starts, &last);
        ++builds;
        if (r != SelectionResult::Done) {
            ++failedBuilds;
            std::fprintf(stderr, "build failed: result %d after %d readings: %s\n", int(r), starts,
                         gDatabase->lastError().toUtf8().constData());
        }
        if (starts > kStateReadAttempts) {
            ++lockedBuilds;
            lockedReads.push_back(last);
        }
    }
    writer.stop();

    // The writer's commits that overlapped a locked read.
    std::vector<double> during, all;
    for (const Interval &c : writer.commits()) {
        const double ms = milliseconds(c.to - c.from);
        all.push_back(ms);
        for (const Interval &l : lockedReads)
            if (c.from < l.to && l.from < c.to) {
                during.push_back(ms);
                break;
            }
    }
    double lockedLongest = 0;
    for (const Interval &l : lockedReads)
        lockedLongest = std::max(lockedLongest, milliseconds(l.to - l.from));
    state.counters["builds"] = builds;
    state.counters["locked_builds"] = lockedBuilds;
    state.counters["failed_builds"] = failedBuilds;
    state.counters["locked_read_max_ms"] = lockedLongest;
    state.counters["writer_commits"] = double(writer.commits().size());
    state.counters["writer_failed"] = writer.failed();
    state.counters["wait_locked_n"] = double(during.size());
    state.counters["wait_locked_max_ms"] = during.empty() ? 0 : *std::max_element(during.begin(), during.end());
    state.counters["wait_locked_median_ms"] = median(during);
    state.counters["wait_all_median_ms"] = median(all);
    state.counters["wait_all_max_ms"] = all.empty() ? 0 : *std::max_element(all.begin(), all.end());
}

} // namespace

BENCHMARK(BM_BookWhileAnotherComputerPosts)
    ->Args({0, 20})
    ->Args({1, 20})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookWhileAnotherComputerPosts)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, true);
}
