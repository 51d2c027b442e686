// Opening the preparation worksheet on 20,000 rows over the generated
// chart (5,000 accounts, one name per row): the rows' read alone and the
// whole window load. The rows are added inside a unit of work that is
// rolled back at the end, so the file stays as generated. Figures only.
#include "bench/CompanyBenchMain.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "inflation/WorksheetRows.h"
#include "inflation/enfhaz.h"

#include <QApplication>
#include <QDate>

#include <benchmark/benchmark.h>

namespace {

CompanySize gSize;
constexpr int kRows = 20000;

// Adds the worksheet rows, the index of the valuation month and the plan
// (inside the caller's transaction).
bool addWorksheet(benchmark::State &state)
{
    if (!TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM enf"))) {
        state.SkipWithError("enf not emptied");
        return false;
    }
    TryExecuteSql(gDatabase, QStringLiteral("INSERT OR IGNORE INTO enftefe (yilay, yil, ay, oran) "
                                            "VALUES ('200212', 2002, 12, 7000)"));
    for (int i = 0; i < kRows; ++i) {
        const QString kod = benchAccountCode(i % gSize.accounts);
        const QDate date = QDate(2002, 1, 1).addDays(i % 365);
        if (!TryExecuteSql(gDatabase,
                           QStringLiteral("INSERT INTO enf (oto, kod, tip, uyg, katsayi, tarih, tutar, sonuc, "
                                          "tarih2, tarih3, amortisman) VALUES (?1, ?2, 0, 5, 1.16667, ?3, ?4, "
                                          "?5, ?3, ?3, 0)"),
                           {FieldValue(int32_t(i + 1)), kod, FieldValue(date),
                            FieldValue(Currency::fromUnits(1000 + i)),
                            FieldValue(Currency::fromUnits(1000 + i).multipliedBy(1.16667))})) {
            state.SkipWithError("rows not added");
            return false;
        }
    }
    return true;
}

void BM_WorksheetRowsRead(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    Transaction work(gDatabase);
    if (!addWorksheet(state))
        return;
    std::vector<WorksheetRow> rows;
    for (auto _ : state)
        if (!ReadWorksheetRows(rows)) {
            state.SkipWithError("the rows were not read");
            break;
        }
    state.counters["rows"] = double(rows.size());
}

void BM_WorksheetWindowOpen(benchmark::State &state)
{
    if (!ensureBenchCompanyOpen(state))
        return;
    gFiscalYear = 2003;
    Transaction work(gDatabase);
    if (!addWorksheet(state))
        return;
    int shown = 0;
    for (auto _ : state) {
        auto *w = new enfhaz;
        shown = w->dclist1->ListCount();
        delete w;
    }
    state.counters["grid_rows"] = double(shown);
}

} // namespace

BENCHMARK(BM_WorksheetRowsRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WorksheetWindowOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return runCompanyBenchmarks(argc, argv, gSize, false);
}
