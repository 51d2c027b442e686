// enfrap: the window "Enflasyon Değerleme Raporu": every worksheet account
// before and after adjustment with its difference, computed once when the
// window opens (inflation/AdjustmentReport.h), the totals, the workbook
// export, and the panel Picture1 that posts the differences as the
// adjustment voucher (inflation/AdjustmentVoucher.h). Esc in the list
// closes the window; Esc in a box of the panel closes the panel.
//
// Not here: the computation and the posting, which include no widget.
#pragma once

#include "core/RecordAccess.h"
#include "inflation/AdjustmentReport.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class dclist;
class excelkont;
class xtext;

class enfrap : public QWidget {
    Q_OBJECT
public:
    explicit enfrap(QWidget *parent = nullptr);
    ~enfrap() override;

    std::array<QLabel *, 5> Label1{};
    std::array<QLabel *, 5> Label2{}; // code, name, debit total, credit total, difference
    QPushButton *CommandButton1 = nullptr; // " Fişi Hazırla"
    QPushButton *Command4 = nullptr;       // workbook
    QPushButton *Command3 = nullptr;       // printer: no action
    dclist *dclist1 = nullptr;
    excelkont *excelkont1 = nullptr;

    // The voucher panel.
    QFrame *Picture1 = nullptr;
    QLabel *Label3 = nullptr;
    std::array<QLabel *, 3> Label4{};
    std::array<xtext *, 3> xtext1{}; // number, date, description
    QPushButton *Command1 = nullptr; // Tamam
    QPushButton *Command2 = nullptr; // Vazgeç

    // Fills the list and the totals.
    void ComputeAdjustmentReport();
    // The list to a workbook with its totals and differences.
    void ExportReport();
    // Opens and closes the voucher panel.
    void OpenVoucherPanel();
    void CloseVoucherPanel();
    // Posts the differences with the panel's values.
    void PostVoucher();

    const AdjustmentReport &report() const { return m_report; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showTotals();

    AdjustmentReport m_report;
    RecordsetHandle m_totalsRs; // hestoplam, opened to see it can be read
};
