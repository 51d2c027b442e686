// satmal: the cost-of-sales window "Satışların Maliyeti", a child window
// of the statements menu: the options of the statement (the previous
// period's company, the scale, the period's purchases, four print
// options) and its three outputs. The outputs fill the statement's layout
// (statements/CostOfSales.h) and show nothing yet.
#pragma once

#include "statements/CostOfSales.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

class satmal : public QWidget {
    Q_OBJECT
public:
    explicit satmal(QWidget *parent = nullptr);

    // The layout the last output filled.
    const CostOfSalesLayout &layout() const { return m_layout; }

    QLineEdit *TextBox2 = nullptr; // Önceki Dönem
    QToolButton *Command1 = nullptr;
    QComboBox *ComboBox1 = nullptr; // Ölçek
    QLineEdit *TextBox1 = nullptr;  // Dönem İçi Alışlar
    std::array<QCheckBox *, 4> CheckBox1{};
    QFrame *Shape1 = nullptr;
    QPushButton *Command2 = nullptr; // screen (F7)
    QPushButton *Command3 = nullptr; // printer (F8)
    QPushButton *Command4 = nullptr; // workbook (F6)

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickPreviousPeriod();
    void output();

    CostOfSalesLayout m_layout;
};
