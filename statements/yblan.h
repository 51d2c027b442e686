// yblan: the balance sheet window, "İşletme Özet Bilanço" (summary, no
// account rows) or "İşletme Ayrıntılı Bilanço" (detailed), by the caption
// it is opened with. It shows one side of the statement at a time in an
// editable list, offers the saved statement bilanco.dat at the first focus
// of the list, saves the line table, exports both sides to a workbook,
// edits the notes file and prints (statements/BalanceSheetPrint.h).
//
// Not here: the computation, the totals and the rows
// (statements/BalanceSheet.h), the file's layout
// (statements/BalanceSheetFile.h), the notes (statements/StatementNotes.h).
#pragma once

#include "controls/FocusWatch.h"
#include "statements/BalanceSheet.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class dclist;
class excelkont;
class prnx;
class xtext;

class yblan : public QWidget {
    Q_OBJECT
public:
    explicit yblan(QWidget *parent = nullptr);
    ~yblan() override;

    std::array<QLabel *, 5> Label1{};
    std::array<QLabel *, 3> Label2{};
    QComboBox *ComboBox1 = nullptr; // scale
    QComboBox *ComboBox2 = nullptr; // period month
    std::array<QCheckBox *, 3> CheckBox1{};
    QPushButton *CommandButton1 = nullptr; // side toggle
    std::array<xtext *, 1> xtext1{};       // notes file name
    QPushButton *Command1 = nullptr;       // save
    QPushButton *Command2 = nullptr;       // XML: no action
    QPushButton *Command3 = nullptr;       // print
    QPushButton *Command4 = nullptr;       // workbook
    QPushButton *Command5 = nullptr;       // notes
    dclist *dclist1 = nullptr;
    excelkont *excelkont1 = nullptr;
    prnx *prnx1 = nullptr;
    prnx *prnx2 = nullptr;
    prnx *prnx3 = nullptr;

    // The line table and its state.
    BalanceSheetState &state() { return m_state; }
    const BalanceSheetState &state() const { return m_state; }

    // Opened again from the menu: the caption and the variant follow it.
    void setCaption(const QString &caption);

    void ComputeBalanceSheet();
    // labelsOnly false: refills the list with the shown side; always
    // refreshes the two total labels.
    void ShowBalanceSheetSide(bool labelsOnly);
    void SaveBalanceSheet();
    void LoadBalanceSheet();
    void ExportBalanceSheetToExcel();
    void EditBalanceSheetNotes();
    void PrintBalanceSheetClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void listFocused();
    void toggleSide();
    void onLocked();
    void onCondition(int16_t column, const QString &key, QString &text);
    void onRowFinished(int16_t row);

    BalanceSheetState m_state;
    std::vector<BalanceSheetRow> m_shownRows; // the rows the list shows
    bool m_inFocusWork = false;
    FocusWatch m_focusWatch; // last: undone before the other members go
};
