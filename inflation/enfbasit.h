// enfbasit: the window "Basit Usül ile Stok Değerlemesi": the valuation
// year and its coefficient, " Hesapla", which values the stock lines of
// the opening vouchers (inflation/SimpleValuation.h), the list of the
// stored stock rows, and its workbook export. Esc in a box closes it.
//
// Not here: the valuation itself, which includes no widget.
#pragma once

#include "controls/FocusWatch.h"
#include "inflation/SimpleValuation.h"

#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class dclist;
class excelkont;
class xtext;

class enfbasit : public QWidget {
    Q_OBJECT
public:
    explicit enfbasit(QWidget *parent = nullptr);
    ~enfbasit() override;

    std::array<QLabel *, 2> Label1{};
    std::array<xtext *, 2> xtext1{}; // year, coefficient
    QPushButton *CommandButton1 = nullptr; // " Hesapla"
    QPushButton *Command4 = nullptr;       // workbook
    QPushButton *Command3 = nullptr;       // printer: no action
    dclist *dclist1 = nullptr;
    excelkont *excelkont1 = nullptr;

    // The coefficient of the year box's year into the coefficient box.
    void ComputeSimpleCoefficient();
    // The checks, the warning and the valuation of " Hesapla".
    void CommandButton1_Click();
    // Values the stock lines with the boxes' year and coefficient.
    void RunSimpleValuation();
    // Fills the list from the stored stock rows.
    void LoadSimpleRows();
    // The list to a workbook with its totals.
    void ExportSimpleList();

private:
    void focusChanged(QWidget *old, QWidget *now);
    int yearOfBox() const;

    std::vector<SimpleValuationRow> m_rows; // the rows of the last fill, all of them
    int m_computedYear = -1; // the year the coefficient was last computed for
    bool m_inYearBox = false;
    FocusWatch m_focusWatch; // last: undone before the other members go
};
