// Figures of the editable list on a large list: filling 30,000 rows the
// way hosts do (CreateNewCaption and Caption per cell), sorting them on a
// column, and repainting one visible page.
#include "controls/dclist.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 30000;

// Adds five columns; the sorting benchmark below cycles over the first three only.
void addColumns(dclist &l)
{
    l.QuickTazele(false);
    l.Add(QStringLiteral("A"), QStringLiteral("kod"), QStringLiteral("Hesap Kodu"), 120, 15, 0, 0, 0);
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QStringLiteral("Hesap Adı"), 250, 35, 0, 0, 0);
    l.Add(QStringLiteral("N"), QStringLiteral("borc"), QStringLiteral("Borç"), 110, 1e15, 0, 2, 3);
    l.Add(QStringLiteral("N"), QStringLiteral("alacak"), QStringLiteral("Alacak"), 110, 1e15, 0, 2, 3);
    l.Add(QStringLiteral("T"), QStringLiteral("tarih"), QStringLiteral("Tarih"), 90, 0, 0, 0, 0);
}

void fill(dclist &l)
{
    l.QuickRefresh(false);
    const QDate start(2024, 1, 1);
    for (int i = 0; i < kRows; ++i) {
        const int16_t r = l.CreateNewCaption();
        // 7919 shares no factor with 30000, so k takes every value 0..29999 exactly once, out of
        // order: i=1 gives 7919, i=2 gives 15838, i=4 gives 1676. The largest product, 29999 *
        // 7919, still fits in an int.
        const int k = (i * 7919) % kRows; // rows out of order
        // Padding to five digits keeps text order equal to number order: k=42 gives "120.00042".
        l.Caption(r, 0, FieldValue(QStringLiteral("120.%1").arg(k, 5, 10, QLatin1Char('0'))));
        l.Caption(r, 1, FieldValue(QStringLiteral("Müşteri %1").arg(k)));
        l.Caption(r, 2, FieldValue(k * 10.25));
        l.Caption(r, 3, FieldValue(0.0));
        l.Caption(r, 4, FieldValue(start.addDays(k % 365)));
    }
}

void BM_Fill30000(benchmark::State &state)
{
    for (auto _ : state) {
        // Built inside the loop, so each iteration fills a fresh list and its destruction is timed
        // too.
        dclist l;
        l.resize(700, 400);
        addColumns(l);
        fill(l);
        benchmark::DoNotOptimize(l.ListCount());
    }
}
BENCHMARK(BM_Fill30000)->Unit(benchmark::kMillisecond);

void BM_Sort30000(benchmark::State &state)
{
    // Built and filled once, outside the timed loop, so only the sorts are measured.
    dclist l;
    l.resize(700, 400);
    addColumns(l);
    fill(l);
    int column = 0;
    for (auto _ : state) {
        l.sorting(int16_t(column)); // alternating columns, so every run sorts
        column = (column + 1) % 3;
    }
}
BENCHMARK(BM_Sort30000)->Unit(benchmark::kMillisecond);

void BM_RepaintPage(benchmark::State &state)
{
    dclist l;
    l.resize(700, 400);
    addColumns(l);
    fill(l);
    // Scrolls to row 15000, a page in the middle of the list rather than the first one.
    l.dikey()->setValue(15000);
    // Sized to the widget and allocated once, so the loop times only repaint and render.
    QImage image(l.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        l.reyaz();
        l.viewport()->render(&image);
    }
}
BENCHMARK(BM_RepaintPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the widgets run without a display, unless the caller chose a
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
