// mizansor: the trial balance options window "Mizan ". The user chooses
// the period (a month of the fiscal year or a date range), the level of
// accounts, the code range and the options, then shows the trial balance
// in a new report window (F7), prints it (F8) or sends it to a workbook
// (F6), each in a report window of its own. "KBS" writes the main-account
// summary by public-reporting codes straight into a workbook.
//
// One instance: opening it again shows the same window with its values.
// The report windows it opens read its options while they load
// (options()); both dates must be dates before one opens.
//
// Not here: the build and the print (reports/TrialBalance.h).
#pragma once

#include "controls/FocusWatch.h"
#include "reports/TrialBalance.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class excelkont;
class exrapor;
class xtext;

class mizansor : public QWidget {
    Q_OBJECT
public:
    explicit mizansor(QWidget *parent = nullptr);
    ~mizansor() override;

    // F7: a new report window of the trial balance; nullptr when the
    // dates are refused.
    exrapor *ShowOnScreen();
    // F8: as F7, then the report window's print.
    void PrintReport();
    // F6: as F7, then the report window's grid into a workbook.
    void SendToWorkbook();
    // "KBS": the public-reporting summary into a workbook.
    void ExportKbsReport();
    // F2 / Command1(i): the account picker for code box i.
    void PickAccount(int box);

    // The options as the controls hold them; false when a date box holds
    // no date (options then holds the rest).
    bool options(MizanOptions &options) const;

    std::array<QComboBox *, 2> ComboBox2{}; // period kind, level
    QComboBox *ComboBox1 = nullptr;         // month
    std::array<xtext *, 2> xtext1{};        // dates
    std::array<xtext *, 2> xtext2{};        // account codes
    std::array<QPushButton *, 2> Command1{};
    std::array<QCheckBox *, 5> CheckBox1{};
    QPushButton *Command2 = nullptr; // F7
    QPushButton *Command3 = nullptr; // F8
    QPushButton *Command4 = nullptr; // F6
    QPushButton *Command5 = nullptr; // KBS
    excelkont *excelkont1 = nullptr;
    std::array<QLabel *, 5> Label1{};
    std::array<QLabel *, 2> Label2{};
    std::array<QFrame *, 4> Shape1{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void periodKindChanged();
    void monthChanged();
    bool commandKey(int key, int box);
    exrapor *openReport();
    FocusWatch m_focusWatch; // last: undone before the other members go
};
