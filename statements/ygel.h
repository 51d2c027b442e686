// ygel: the income statement window, "İşletme Özet Gelir Tablosu"
// (summary: subtotal and group rows only) or "İşletme Ayrıntılı Gelir
// Tablosu" (detailed: the account rows too), by the caption it is opened
// with; opened again with the other caption it switches. It computes at
// the first focus of its list (offering the saved gelir.dat first), takes
// hand-typed account amounts, saves the statement, exports the list to a
// workbook, edits the notes file, opens the line-type settings and prints
// (statements/IncomeStatementPrint.h). Only a statement computed or
// loaded and totalled is saved, printed or exported; one whose totals
// could not be worked out keeps its account lines, typed amounts too,
// until the totals succeed. A firma.ini that cannot be read opens no
// window.
//
// Not here: the computation and the rows (statements/IncomeStatement.h),
// gelir.dat (statements/IncomeStatementFile.h), the notes
// (statements/StatementNotes.h).
#pragma once

#include "controls/FocusWatch.h"
#include "statements/IncomeStatement.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class dclist;
class prnx;
class xtext;

class ygel : public QWidget {
    Q_OBJECT
public:
    explicit ygel(QWidget *parent = nullptr);
    ~ygel() override;

    std::array<QLabel *, 4> Label1{};
    QComboBox *ComboBox2 = nullptr; // period month
    QComboBox *ComboBox1 = nullptr; // scale
    std::array<QCheckBox *, 3> CheckBox1{};
    std::array<xtext *, 2> xtext1{}; // 0 notes file name, 1 previous period's lomb.dat
    QPushButton *Command1 = nullptr; // save
    QPushButton *Command2 = nullptr; // XML: no action
    QPushButton *Command3 = nullptr; // print
    QPushButton *Command4 = nullptr; // workbook
    QPushButton *Command5 = nullptr; // notes
    QPushButton *Command6 = nullptr; // previous period's company
    QPushButton *Command7 = nullptr; // line-type settings
    dclist *dclist1 = nullptr;
    prnx *prnx1 = nullptr;
    prnx *prnx2 = nullptr;

    IncomeStatementModel &model() { return m_model; }
    bool detailed() const { return m_view.detailed; }

    // Opened again from the menu: the caption and the variant follow it.
    void setCaption(const QString &caption);

    // Offers the saved statement or computes, then totals and lists.
    void ComputeIncomeStatement();
    // Totals the model and refills the list.
    void ComputeIncomeTotals();
    void SaveIncomeStatement();
    void ChoosePreviousPeriodCompany();
    void EditIncomeStatementNotes();
    void PrintIncomeStatementClicked();
    void SendExel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Whether a save, print or export may take the statement: one
    // computed or loaded (else nothingText is told) and totalled, the
    // totals tried again first when they were left undone.
    bool statementReady(const QString &nothingText);
    void listFocused();
    void showRows();
    void onCondition(int16_t column, const QString &key, QString &text);
    void onRowFinished(int16_t row);
    void openLineTypes();

    IncomeStatementModel m_model;
    IncomeStatementView m_view;
    std::vector<IncomeStatementRow> m_rows; // what the list shows
    bool m_inFocusWork = false;
    FocusWatch m_focusWatch; // last: undone before the other members go
};
