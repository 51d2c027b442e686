// Saving voucher lines as the voucher window does, on a generated company
// (1,000,000 lines by default): a new line with its automatic VAT line and
// the header, a line saved again with a changed amount, and a new line
// saved into an opened voucher of a given size, with and without its VAT
// line, so that the cost of a save can be set against the size of its
// voucher. One save per repetition, so the report's median and
// percentiles are those of single saves. Figures only; the targets are in
// bench/README.md.
#include "bench/CompanyBenchMain.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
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

// The counter-th line the benchmarks save: a debit on one of the
// company's accounts, at the given order.
VoucherLine benchLine(int64_t counter, int16_t order)
{
    VoucherLine line;
    line.account = benchAccountCode(int(counter % gSize.accounts));
    line.debit = Currency::fromUnits(100 + counter % 50);
    line.description = QStringLiteral("bench line");
    line.order = order;
    return line;
}

// Every third save carries a VAT line, as a split amount would.
void BM_SaveNewLineWithHeader(benchmark::State &state)
{
    if (!ensureOpen(state))
        return;
    static int64_t counter = 0;
    for (auto _ : state) {
        VoucherLine line = benchLine(counter, int16_t(1 + counter % 30000));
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

// The scratch voucher, once the benchmarks above are done with it, made to
// hold `lines` lines and its header with their sums (plain SQL, one unit
// of work), then opened as the voucher window opens a voucher. Done once
// for each size in a row of runs.
int gSizedLines = -1;
OpenVoucherState gSized;

bool prepareSizedVoucher(int lines)
{
    if (gSizedLines == lines)
        return true;
    gSizedLines = -1;
    const int32_t number = benchScratchVoucher(gSize);
    const SqlParams p{FieldValue(number), FieldValue(int32_t(lines)), FieldValue(benchAccountCode(2))};
    {
        Transaction work(gDatabase);
        if (!work.isActive()
            || !TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fistra WHERE fisno = ?1"), {p[0]})
            || !TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM fisgen WHERE fisno = ?1"), {p[0]})
            || !TryExecuteSql(gDatabase,
                              QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                             "WHERE i < ?2) INSERT INTO fistra (kod, fisno, ba, oto, mik, "
                                             "tutar, sira, aciklama, refer, yenino, babs) SELECT ?3, ?1, "
                                             "i % 2, 255, 0, 1250000, i, 'bench line', printf('S%07d', i), "
                                             "?1, '' FROM n"),
                              p)
            || !TryExecuteSql(gDatabase,
                              QStringLiteral("INSERT INTO fisgen (fisno, fistip, tarih, yevno, ack, psw, "
                                             "lastuser, borc, alacak, yenino) SELECT ?1, 3, '2003-12-31', 0, "
                                             "'bench', '', 'BENCH', "
                                             "COALESCE(SUM(CASE WHEN ba = 0 THEN tutar ELSE 0 END), 0), "
                                             "COALESCE(SUM(CASE WHEN ba <> 0 THEN tutar ELSE 0 END), 0), ?1 "
                                             "FROM fistra WHERE fisno = ?1"),
                              {p[0]})
            || !work.commit())
            return false;
    }
    StoredVoucher stored;
    if (ReadStoredVoucher(number, stored) != StateRead::Done || !stored.header)
        return false;
    gSized = OpenedVoucherState(number, stored);
    gSizedLines = lines;
    return true;
}

// The references of the lines a save added after the voucher's last
// sized line, newest first (read, nothing written).
QStringList addedReferences(int32_t number)
{
    QStringList refs;
    RecordsetHandle r;
    if (!TryOpenRecordset(gDatabase, r,
                          QStringLiteral("SELECT refer FROM fistra WHERE fisno = ?1 AND refer NOT LIKE 'S%' "
                                         "ORDER BY rowid DESC"),
                          {FieldValue(number)}))
        return refs;
    for (bool on = !IsEof(r); on; on = TryMoveNext(r))
        refs << ReadField(r, QStringLiteral("refer")).toText();
    TryCloseRecordset(r);
    return refs;
}

// A new line saved into the opened voucher of range(0) lines, with its
// VAT line when range(1) is 1, as the voucher window saves a finished
// row. The lines it added are deleted again through the window's own
// writer, untimed, so the voucher keeps its size.
void BM_SaveLineInVoucherOf(benchmark::State &state)
{
    if (!ensureOpen(state))
        return;
    const int lines = int(state.range(0));
    const bool withVat = state.range(1) != 0;
    if (!prepareSizedVoucher(lines)) {
        state.SkipWithError("voucher not prepared");
        return;
    }
    static int64_t counter = 0;
    for (auto _ : state) {
        VoucherLine line = benchLine(counter, int16_t(lines + 1));
        std::optional<PendingVat> vat;
        if (withVat)
            vat = PendingVat{benchAccountCode(1), Currency::fromUnits(18)};
        ++counter;
        VoucherLine vatLine; // the window shows it without reading the voucher back
        if (!SaveVoucherLine(gSized, line, vat, withVat ? &vatLine : nullptr).saved()) {
            state.SkipWithError("line not saved");
            break;
        }
        state.PauseTiming();
        for (const QString &ref : addedReferences(gSized.number))
            if (!DeleteVoucherLine(gSized, ref).saved()) {
                state.SkipWithError("line not deleted");
                break;
            }
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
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

BENCHMARK(BM_SaveLineInVoucherOf)
    ->ArgNames({"lines", "vat"})
    ->ArgsProduct({{1, 5000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("p99", [](const std::vector<double> &v) { return percentile(v, 0.99); })
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return runCompanyBenchmarks(argc, argv, gSize, true);
}
