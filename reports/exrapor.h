// exrapor: the report window "Rapor". One window shows one ledger report
// in its report grid: a voucher list (kind 1, word "fis"), a subsidiary
// ledger (kind 2, "muavin") or a trial balance (kind 3, "mizan"). Every
// request opens a new instance, so reports with different options stand
// side by side; each keeps what it read from its options window while it
// loaded and is not affected by later changes there.
//
// The window owns the frame: the toolbar with its navigation, print and
// workbook buttons and two caption labels, the keys, the print defaults
// and the dispatch to the kind. The voucher list kind lives here too (the
// selection and the rows in reports/VoucherList.h, the print in
// reports/VoucherListPrint.h); the ledger and trial balance kinds are
// reports/LedgerReports.h, which keep their own state in KindState.
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"
#include "reports/VoucherList.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class gridx;
class prnx;

// State a report kind keeps in its window from load to close (kinds 2
// and 3 derive from it).
struct ReportKindState {
    virtual ~ReportKindState() = default;
};

// The options window that opens a report window may set this just before
// ShowChildWindow; the report window takes it (and clears it) while it
// loads. When it is not set, the window takes the loaded window of its
// kind's options window ("fislist", "muavin", "mizansor").
extern QPointer<QWidget> gReportOptionsWindow;

class exrapor : public QWidget {
    Q_OBJECT
public:
    // The window's loading: reads and clears gParameter, takes the
    // options window, and builds the kind's report.
    explicit exrapor(QWidget *parent = nullptr);
    ~exrapor() override;

    // Continuous printing of the whole report in one print job, after one
    // print settings dialog.
    void surekliyaz();

    // The toolbar's actions (also run by the keys).
    void FirstItem();    // image1
    void PreviousItem(); // image2, Shift/Ctrl/Alt+PgUp
    void NextItem();     // image3, Shift/Ctrl/Alt+PgDn
    void LastItem();     // image4
    void PrintButton();  // Command1
    void ExcelButton();  // Command2

    // Voucher list kind: shows the current voucher of ReportRecordset.
    void ShowVoucher();
    // Prints the voucher the grid shows; printerType 1 graphic, 2 raw.
    void PrintShownVoucher(uint8_t printerType);

    // The options window this report read while it loaded (may be gone
    // since; kinds read it only while they load).
    QWidget *optionsWindow() const { return m_options.data(); }

    // --- Controls ------------------------------------------------------------
    QWidget *Picture1 = nullptr; // toolbar
    QToolButton *image1 = nullptr;
    QToolButton *image2 = nullptr;
    QToolButton *image3 = nullptr;
    QToolButton *image4 = nullptr;
    std::array<QLabel *, 2> Label1{}; // Label1(0), Label1(1)
    QToolButton *Command2 = nullptr;  // workbook
    QToolButton *Command1 = nullptr;  // print
    gridx *gridx1 = nullptr;
    QWidget *Picture2 = nullptr; // invisible; its height is the grid's
    prnx *prnx1 = nullptr;

    // --- Report state --------------------------------------------------------
    uint8_t ReportKind = 0; // 1 voucher list, 2 ledger, 3 trial balance, 0 none
    QString ReportSql;      // the list's query text (values bound)
    QueryDefHandle ReportQuery;
    RecordsetHandle ReportRecordset; // its current record is the shown item
    std::unique_ptr<ReportKindState> KindState; // kinds 2 and 3

    // Voucher list kind.
    VoucherListOptions ListOptions;
    Currency DebitTotal;
    Currency CreditTotal;
    double QuantityTotal = 0;
    VoucherListPage ShownPage; // the rows of the shown voucher

    // The print title of the kind, set again before every print.
    QString printTitle() const { return m_printTitle; }
    void setPrintTitle(const QString &title) { m_printTitle = title; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFrame();
    void layoutGrid();
    void onGridKey(int16_t &keyCode, int16_t &shift);
    void BuildVoucherList();
    void showItem();
    void printShown(uint8_t printerType);
    void setPrintDefaults();
    // The print button's action; after(confirmed) runs once the dialog
    // has closed and the shown item is printed.
    void printAfterDialog(std::function<void(bool)> after);

    QPointer<QWidget> m_options;
    QString m_printTitle;
    bool m_shownOnce = false;
};
