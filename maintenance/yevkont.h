// yevkont: the journal check "Yevmiye Kontrol", a small modal window that
// runs the journal check (CheckJournal, maintenance/JournalCheck.h) on
// "Tamam", shows the journal's debit, credit and balance while it runs,
// then tells what it found and closes. The check is one unit of work: its
// notices and its final message come after the commit, and a check that
// could not be completed says so and leaves the books as they were.
//
// While a run lasts the buttons are disabled and Esc and the close box do
// nothing.
#pragma once

#include "platform/Currency.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

class yevkont : public QDialog {
    Q_OBJECT
public:
    explicit yevkont(QWidget *parent = nullptr);

    // Runs the check and closes the window, as "Tamam" does.
    void CheckJournal();
    bool isRunning() const { return m_running; }

    std::array<QLabel *, 4> Label2{}; // captions; Label2(3) the side of the balance
    std::array<QLabel *, 3> Label1{}; // debit, credit, balance
    QPushButton *CommandButton1 = nullptr; // "Tamam"
    QPushButton *CommandButton2 = nullptr; // "Vazgeç"

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void showTotals(Currency debit, Currency credit);
    bool m_running = false;
};
