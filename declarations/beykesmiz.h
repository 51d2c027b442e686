// beykesmiz: the final trial balance window "Genel Kesin Mizan", a child
// window of the main menu. The two dates choose the range; each of the
// three buttons computes the rows afresh, checks them against the
// declaration's account rules and then does its own work: "Hesapla"
// nothing more, "XML Hazırla" writes the e-declaration file, "Excel"
// exports the list to a workbook. The parties and the rules are read once,
// when the window opens. Esc closes the window as its close box does.
//
// Not here: the computation and the rule check
// (declarations/FinalTrialBalance.h), the file (FinalTrialBalanceXml.h).
#pragma once

#include "declarations/FinalTrialBalance.h"

#include <QWidget>

#include <array>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class dclist;
class xtext;

class beykesmiz : public QWidget {
    Q_OBJECT
public:
    explicit beykesmiz(QWidget *parent = nullptr);

    std::array<QFrame *, 1> Shape1{};
    std::array<QLabel *, 2> Label1{};
    std::array<xtext *, 2> xtext1{};
    std::array<QPushButton *, 3> Command1{}; // Hesapla, XML Hazırla, Excel
    dclist *dclist1 = nullptr;

    // The click of Command1(index).
    void Command1_Click(int index);
    // Fills the list for the dates shown; false, after a message, when the
    // dates are wrong or the query failed.
    bool ComputeTrialBalanceRows();
    // True when the rows pass the rules; otherwise the error list is shown.
    bool CheckAccountRules();

    const std::vector<TrialBalanceRow> &rows() const { return m_rows; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void showRows();
    FinalTrialBalanceDeclaration declaration() const;

    DeclarationParties m_parties;
    AccountRules m_rules;
    std::vector<TrialBalanceRow> m_rows;
    QDate m_start, m_end;
};
