// The subsidiary ledger and trial balance kinds of the report window:
// the options read once from the options window while the window loads,
// the grid filled from the builders of reports/TrialBalance.h and
// reports/SubsidiaryLedger.h, and their prints.
#include "reports/LedgerReports.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RawPrint.h"
#include "platform/MessageSeam.h"
#include "printing/gridx.h"
#include "printing/prnx.h"
#include "reports/SubsidiaryLedger.h"
#include "reports/TrialBalance.h"
#include "reports/exrapor.h"
#include "reports/mizansor.h"
#include "reports/muavin.h"

#include <QGuiApplication>
#include <QLabel>

namespace {

// Holds the trial balance options read while the window loads, so the print can reuse them. `read`
// stays false when the options were rejected, and PrintTrialBalance then prints nothing.
struct MizanState : ReportKindState {
    MizanOptions options;
    bool read = false; // the options window gave valid options
};

// Plays the same role for the subsidiary ledger. ShowAccountLedger and PrintAccountLedger return
// early until `read` is set.
struct LedgerState : ReportKindState {
    LedgerOptions options;
    bool read = false;
};

// Reuses the window's KindState when it already is a MizanState. If it is empty or of another
// kind, it is replaced by a fresh state with `read` false, and the previous state is dropped.
MizanState &mizanState(exrapor &w)
{
    if (auto *s = dynamic_cast<MizanState *>(w.KindState.get()))
        return *s;
    w.KindState = std::make_unique<MizanState>();
    return static_cast<MizanState &>(*w.KindState);
}

// Works like mizanState, but for the ledger state. A window that alternates between the two kinds
// loses the options of the other kind.
LedgerState &ledgerState(exrapor &w)
{
    if (auto *s = dynamic_cast<LedgerState *>(w.KindState.get()))
        return *s;
    w.KindState = std::make_unique<LedgerState>();
    return static_cast<LedgerState &>(*w.KindState);
}

// Sets the override cursor for its lifetime. The destructor restores it on every exit from the
// scope, including early returns.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

void SetUpTrialBalance(exrapor &window)
{
    MizanState &state = mizanState(window);
    auto *options = qobject_cast<mizansor *>(window.optionsWindow());
    // A missing options window and invalid options both end here with a message, before any column
    // is added. The state is left unread.
    if (!options || !options->options(state.options)) {
        MsgBox(QStringLiteral("Mizan Aralığında Hata Var.\r\nTarih Hatası Olabilir."),
               vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        return;
    }
    state.read = true;
    const MizanOptions &o = state.options;
    window.setWindowTitle(MizanCaption(o.level, o.start, o.end));
    gPrintTitle = MizanLevelTitle(o.level);
    window.setPrintTitle(gPrintTitle);

    // Numeric columns get type 3. Each takes gQuantityDecimals when it holds quantities and
    // gAmountDecimals otherwise. Text columns get 0 decimals.
    for (const MizanColumn &c : MizanColumns(o))
        window.gridx1->AddColon(c.heading, c.number ? 3 : 0, c.width,
                                uint8_t(c.number ? (c.quantity ? gQuantityDecimals : gAmountDecimals) : 0),
                                c.number ? 3 : 0);

    const WaitCursor wait;
    MizanReport report;
    // Rows are added only for a Built result. Otherwise the grid keeps its columns and is
    // refreshed without rows.
    if (BuildMizan(gDatabase, o, report) == MizanBuild::Built) {
        // Grid columns are numbered from 1, so cell i goes to column i + 1.
        auto addRow = [&](const std::vector<FieldValue> &cells, uint8_t style) {
            window.gridx1->CreateNewRow();
            for (size_t i = 0; i < cells.size(); ++i)
                window.gridx1->Add(uint8_t(i + 1), style, cells[i]);
        };
        for (const MizanRow &row : report.rows)
            addRow(MizanRowCells(o, row), row.style);
        // The total row uses style 17, the same style LedgerRowCells gives to rows that are not
        // postings.
        if (report.hasTotalRow)
            addRow(MizanTotalCells(o, report.totals), 17);
    }
    window.gridx1->Refresh();
}

void PrintTrialBalance(exrapor &window, std::uint8_t printerType)
{
    MizanState &state = mizanState(window);
    if (!state.read)
        return;
    PrintMizan(*window.prnx1, printerType, window.gridx1->model(), state.options);
}

void LoadLedgerAccounts(exrapor &window)
{
    LedgerState &state = ledgerState(window);
    auto *options = qobject_cast<muavin *>(window.optionsWindow());
    if (!options || !options->options(state.options)) {
        MsgBox(QStringLiteral("Hatalı Tarih"), vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        return;
    }
    state.read = true;
    const LedgerOptions &o = state.options;
    for (const LedgerColumn &c : LedgerColumns(o))
        window.gridx1->AddColon(c.heading, c.type, c.width,
                                uint8_t(c.type == 3 ? (c.quantity ? gQuantityDecimals : gAmountDecimals) : 0),
                                c.type == 3 ? 3 : 0);

    // The inner braces end the wait cursor before ShowAccountLedger sets its own and before any
    // message box appears.
    bool found;
    {
        const WaitCursor wait;
        found = OpenLedgerAccounts(gDatabase, o, window.ReportQuery, window.ReportRecordset);
    }
    // When accounts are found, the recordset stands on the first account, and its ledger is shown
    // at once.
    if (found) {
        ShowAccountLedger(window);
        return;
    }
    // A read failure is reported by ReportReadFailure, so the general message below covers only
    // the other failures.
    if (window.ReportRecordset && ReportReadFailure(window.ReportRecordset))
        return;
    MsgBox(QStringLiteral("Muavin Hesaplar Alınamıyor\nAralık Dışı Değişken Olabilir"),
           vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

void ShowAccountLedger(exrapor &window)
{
    LedgerState &state = ledgerState(window);
    if (!state.read || !window.ReportRecordset)
        return;
    // Field "kod" of the current record of the account list picks the account. Moving the record
    // and calling this again shows the next account.
    const QString code = ReadField(window.ReportRecordset, QStringLiteral("kod")).toText();
    AccountLedger ledger;
    {
        const WaitCursor wait;
        BuildAccountLedger(gDatabase, state.options, code, ledger);
    }
    // The labels are set even when the build failed, and the grid is then emptied of rows.
    // PrintAccountLedger later reads the code and name back from these labels.
    window.Label1[0]->setText(ledger.code);
    window.Label1[1]->setText(ledger.name);
    window.gridx1->Clear();
    for (const LedgerRow &row : ledger.rows) {
        window.gridx1->CreateNewRow();
        const std::vector<LedgerCell> cells = LedgerRowCells(state.options, row);
        for (size_t i = 0; i < cells.size(); ++i)
            window.gridx1->Add(uint8_t(i + 1), cells[i].style, cells[i].value);
    }
    window.gridx1->Refresh();
}

void PrintAccountLedger(exrapor &window, std::uint8_t printerType)
{
    LedgerState &state = ledgerState(window);
    if (!state.read)
        return;
    // The print takes the code and name from the labels, so the printed header matches the account
    // on screen.
    PrintLedger(*window.prnx1, printerType, window.gridx1->model(), state.options,
                window.Label1[0]->text(), window.Label1[1]->text());
}
