// muvpen: the account lines window "Muavin Penceresi". For one account
// it lists every voucher line posted to it or to its sub-accounts, with
// the debit and credit totals and the balance with its side.
//
// Two ways of opening, by gParameter when it loads:
// - "Xp": standalone, a child of the main window; Enter on a line opens
//   that line's voucher in a new voucher window;
// - anything else (an account code, or empty): a look-up shown modally;
//   a code is loaded at once, and Enter on a line answers the line's
//   voucher number in gDialogResult and closes the window. Any other way
//   out leaves gDialogResult as the opener left it.
//
// The list is filled from the query's cursor a screen first and the rest
// in slices while the window is idle, so a large account shows at once.
//
// Not here: the query (vouchers/AccountLines.h).
#pragma once

#include "controls/FocusWatch.h"
#include "vouchers/AccountLines.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class dclist;

class muvpen : public QDialog {
    Q_OBJECT
public:
    explicit muvpen(QWidget *parent = nullptr);
    ~muvpen() override;

    // Loads the lines of the code in the code box unless they are shown.
    void LoadLines();
    // True while lines of the last load are still to be put in the list.
    bool isFilling() const { return m_filling; }
    // Puts every remaining line in the list now.
    void finishFilling();

    QLabel *Label1 = nullptr;
    std::array<QLineEdit *, 2> TextBox1{}; // code, name
    QPushButton *Command1 = nullptr;
    dclist *dclist1 = nullptr;
    std::array<QLabel *, 4> Label2{};
    std::array<QLineEdit *, 3> TextBox2{}; // debit, credit, balance

    static constexpr int kWidth = 792;  // 11880 twips
    static constexpr int kHeight = 434; // 6510 twips

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void onFocusChanged(QWidget *old, QWidget *now);
    void lookUpTypedCode();
    void pickAccount();
    void enterOnRow();
    void loadLines(int restarts); // restarts: readings given up on another computer's commit
    void fillSlice(int rows); // appends up to rows lines to the list
    void showTotals();

    AccountLines m_lines;
    QString m_shownCode;       // the code whose lines the list shows
    bool m_standalone = false;
    bool m_listHasFocus = false;
    bool m_filling = false;
    int m_restarts = 0;
    int m_amountColumn = 3;    // "Borç"; "Alacak" is the next
    int m_quantityColumn = -1; // "Miktar" when quantities are tracked
    FocusWatch m_focusWatch; // last: undone before the other members go
};
