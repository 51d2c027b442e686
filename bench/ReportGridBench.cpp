// Figures of the report grid and the text-mode preview on large reports:
// gridx filled with 100,000 rows (CreateNewRow and Add per cell), scrolled
// to its end, and one page repainted at the top, the middle and the end;
// onizctl filled with 65,536 lines and repainted. A page repaint must stay
// well under 10 ms at any depth.
#include "printing/gridx.h"
#include "printing/onizctl.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// Used both for the rows filled and for the items-processed figure, so the two always agree.
constexpr int kRows = 100000;

// The five columns are added in order, so fill addresses them by their 1-based position: Add(1)
// goes to the first column and Add(5) to the last.
void defineColumns(gridx &g)
{
    g.AddColon(QStringLiteral("Hesap Kodu"), 0, 90);
    g.AddColon(QStringLiteral("Hesap Adı"), 0, 220);
    g.AddColon(QStringLiteral("Borç"), 3, 110, 2, 3);
    g.AddColon(QStringLiteral("Alacak"), 3, 110, 2, 3);
    g.AddColon(QStringLiteral("Tarih"), 13, 180);
}

void fill(gridx &g)
{
    const QDate start(2024, 1, 1);
    // Dates cycle through one year from the start date, e.g. row 400 gets addDays(35), 2024-02-05.
    // The second column's extra argument is 1 only on every tenth row (0, 10, 20, …).
    for (int i = 0; i < kRows; ++i) {
        g.CreateNewRow();
        g.Add(1, QStringLiteral("120.%1").arg(i, 5, 10, QLatin1Char('0')));
        g.Add(2, i % 10 == 0 ? 1 : 0, QStringLiteral("Müşteri %1").arg(i));
        g.Add(3, i * 10.25);
        g.Add(4, 0.0);
        g.Add(5, start.addDays(i % 365));
    }
}

void BM_GridxFill(benchmark::State &state)
{
    for (auto _ : state) {
        // The grid is built inside the loop, so the time covers construction, column setup,
        // filling and the first Refresh.
        gridx g;
        defineColumns(g);
        fill(g);
        g.Refresh();
        benchmark::DoNotOptimize(g.ListeAdet());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridxFill)->Unit(benchmark::kMillisecond);

void BM_GridxScrollToEnd(benchmark::State &state)
{
    gridx g;
    defineColumns(g);
    fill(g);
    g.resize(800, 600);
    g.show();
    for (auto _ : state) {
        // Ctrl+Home first, so every iteration starts at the top and travels the whole 100,000 rows
        // to the end.
        QTest::keyClick(&g, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
    }
}
BENCHMARK(BM_GridxScrollToEnd)->Unit(benchmark::kMillisecond);

// One page repainted with the view at depth range(0) percent.
void BM_GridxRepaintPage(benchmark::State &state)
{
    gridx g;
    defineColumns(g);
    fill(g);
    g.resize(800, 600);
    g.show();
    QScrollBar *dik = g.findChild<QScrollBar *>(QStringLiteral("dik"));
    // The product is taken in 64 bits so maximum × percent cannot overflow int. For example, a
    // maximum of 99,970 at 50 gives 49,985.
    dik->setValue(int(qint64(dik->maximum()) * state.range(0) / 100));
    for (auto _ : state)
        g.Refresh();
    state.counters["lines"] = g.visibleLines();
}
BENCHMARK(BM_GridxRepaintPage)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_OnizctlAdd(benchmark::State &state)
{
    for (auto _ : state) {
        onizctl o;
        for (int i = 0; i < OnizDocument::kMaxLines; ++i)
            o.Add(QStringLiteral("120.01      Müşteri %1           1,250.00      1,250.00").arg(i),
                  i % 66 == 0 ? 1 : 0);
        benchmark::DoNotOptimize(o.GetSatir());
    }
    state.SetItemsProcessed(state.iterations() * OnizDocument::kMaxLines);
}
BENCHMARK(BM_OnizctlAdd)->Unit(benchmark::kMillisecond);

void BM_OnizctlRepaint(benchmark::State &state)
{
    onizctl o;
    for (int i = 0; i < OnizDocument::kMaxLines; ++i)
        o.Add(QStringLiteral("120.01      Müşteri %1           1,250.00      1,250.00").arg(i));
    o.resize(800, 600);
    o.show();
    QScrollBar *odik = o.findChild<QScrollBar *>(QStringLiteral("odik"));
    odik->setValue(int(qint64(odik->maximum()) * state.range(0) / 100));
    for (auto _ : state)
        o.Refresh();
}
BENCHMARK(BM_OnizctlRepaint)->Arg(0)->Arg(50)->Arg(99)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is set unless the caller chose a platform, so the windows can be shown without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must exist before any benchmark runs, since every grid and preview is a widget.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
