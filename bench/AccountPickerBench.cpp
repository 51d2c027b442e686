// The account picker on a chart of 20,000 accounts: what one keystroke in
// its search box costs, the query alone and the window (query, filling
// the list, redrawing it). Figures only; the target is in bench/README.md.
#include "bench/BenchResponder.h"
#include "bench/CompanyGenerator.h"

#include "accounts/AccountSearch.h"
#include "accounts/Muhpen.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// What the user types, one keystroke after another, into an empty box.
struct Typing {
    AccountSearchField field;
    bool contains;
    QStringList keystrokes;
};

const Typing kTypings[] = {
    // A code prefix: "1" already narrows to half the chart (10,000).
    {AccountSearchField::Code, false,
     {u"1"_s, u"15"_s, u"150"_s, u"1500"_s, u"15001"_s, u"150010"_s, u"1500100"_s,
      u"15001005"_s}},
    // A name containing the text: "k" matches about half the chart.
    {AccountSearchField::Name, true,
     {u"k"_s, u"ka"_s, u"kas"_s, u"kasa"_s, u"kasa "_s, u"kasa 1"_s}},
};

// The query alone for keystroke range(1) of typing range(0).
void BM_AccountSearch(benchmark::State &state)
{
    const Typing &t = kTypings[state.range(0)];
    const QString text = t.keystrokes[int(state.range(1))];
    const QString searched = t.field == AccountSearchField::Code ? FormatAccountCode(text) : text;
    std::vector<AccountHit> hits;
    for (auto _ : state) {
        if (!SearchAccounts(gDatabase, t.field, t.contains, searched, hits)) {
            state.SkipWithError("search failed");
            break;
        }
    }
    state.counters["hits"] = double(hits.size());
}
BENCHMARK(BM_AccountSearch)
    ->ArgsProduct({{0}, {0, 2, 7}})
    ->ArgsProduct({{1}, {0, 3, 5}})
    ->Unit(benchmark::kMillisecond);

// Shows the picker set to the typing's field and search mode.
void showPicker(Muhpen &w, const Typing &t)
{
    gParameter.clear();
    gDialogResult.clear();
    w.show();
    w.ComboBox1->setCurrentIndex(int(t.field));
    w.CheckBox1->setChecked(t.contains);
}

// The window: the whole word typed key by key, each key a search that
// refills the list; the time is per keystroke.
void BM_PickerTyping(benchmark::State &state)
{
    const Typing &t = kTypings[state.range(0)];
    Muhpen w;
    showPicker(w, t);
    for (auto _ : state) {
        for (const QString &key : t.keystrokes)
            w.TextBox1->Text(key);
        state.PauseTiming();
        w.TextBox1->Text(QString());
        state.ResumeTiming();
    }
    state.counters["per_keystroke"] = benchmark::Counter(
        double(state.iterations() * t.keystrokes.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PickerTyping)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The window's slowest keystroke: the first, with the most hits.
void BM_PickerFirstKeystroke(benchmark::State &state)
{
    const Typing &t = kTypings[state.range(0)];
    Muhpen w;
    showPicker(w, t);
    for (auto _ : state) {
        w.TextBox1->Text(t.keystrokes.first());
        state.PauseTiming();
        w.TextBox1->Text(u"!"_s); // no account: an empty list
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerFirstKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    PrintingResponder responder;
    setDialogResponder(&responder);
    // A chart of 20,000 accounts; the vouchers do not matter here.
    const CompanySize size{20000, 100, 1000};
    if (!prepareBenchCompany(size) || OpenCompanyDatabase() != CompanyOpenResult::Open)
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseCompanyDatabase();
    setDialogResponder(nullptr);
    return 0;
}
