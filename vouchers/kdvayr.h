// kdvayr: the VAT calculator, a small modal window that the entry windows
// open on the amount of the current cell (gParameter). With gDialogResult
// "matrahyap" as it opens it finds the base of a VAT amount, otherwise it
// splits a gross amount. "Tamam" acts on the box that last had the focus:
// the rate box computes, a slot box or the total box takes that amount;
// the answer is left in gDialogResult as a plain number, or empty.
//
// Not here: the slots and the computations (vouchers/VatCalculator.h).
#pragma once

#include "platform/Currency.h"
#include "vouchers/VatCalculator.h"

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class xtext;

class kdvayr : public QDialog {
    Q_OBJECT
public:
    explicit kdvayr(QWidget *owner = nullptr);

    VatMode mode() const { return m_mode; }

    std::array<xtext *, 7> xtext1{};  // 0 rate, 1..5 slots, 6 total
    std::array<QLabel *, 7> Label1{}; // 0..4 slots, 5 total, 6 rate
    std::array<QFrame *, 3> Shape1{};
    QPushButton *Command1 = nullptr; // Tamam
    QPushButton *Command2 = nullptr; // Vazgeç

    void ShowSlots();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void keyDown(int16_t &key);
    void Command1_Click();
    void Command2_Click();

    VatMode m_mode = VatMode::Split;
    Currency m_amount;
    int m_lastBox = 0;
    bool m_answered = false;
};
