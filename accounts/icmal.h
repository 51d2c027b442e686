// icmal: the monthly account summary "Hesap İcmali". For one account of
// the chart, taken together with its sub-accounts, it shows the debit and
// credit sums of each month of the fiscal year, each month's balance, the
// running balance from January on, and the year's quantities. Everything
// is computed afresh from the voucher lines each time an account is
// chosen (accounts/MonthlySummary.h); the window writes nothing.
//
// Opened modeless from the menu and the desktop, or modal with an account
// code in gParameter (read and cleared when it loads).
//
// Not here: the account picker (Muhpen) and the account lines window
// (muvpen), opened through the window registry when they are registered.
#pragma once

#include <QWidget>

#include <array>

class dclist;
class QLabel;
class QLineEdit;
class QToolButton;

class icmal : public QWidget {
    Q_OBJECT
public:
    explicit icmal(QWidget *parent = nullptr);

    // Chooses the account typed in TextBox1(0), as Enter does: nothing
    // happens for fewer than three characters or a code not in the chart.
    void chooseAccount();

    std::array<QLabel *, 1> Label1{};
    std::array<QLineEdit *, 2> TextBox1{}; // code, name (read-only)
    QToolButton *Command1 = nullptr;       // account picker
    dclist *dclist1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void fillRows(); // the 15 rows with their first-column texts only
    void pickAccount();
    void showLines();
};
