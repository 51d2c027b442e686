// duzelt: the corrections window "Düzeltmeler" in its five modes, chosen by
// the open word in gParameter: 0 voucher number change (also any word
// other than 1 to 4), 1 voucher copy, 2 date change, 3 account code
// change, 4 type change. Each mode shows only its own controls at its
// own size; " Tamam" or F5 runs the mode's operation
// (maintenance/VoucherCorrections.h) as often as the user likes, Esc or
// " Vazgeç" closes. F2 in a box opens its picker.
#pragma once

#include "core/RecordAccess.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class xtext;

class duzelt : public QDialog {
    Q_OBJECT
public:
    explicit duzelt(QWidget *parent = nullptr);
    ~duzelt() override;

    int CorrectionMode() const { return m_mode; }

    // The operations of the modes, as " Tamam" runs them.
    void ChangeVoucherNumber();
    void CopyVoucher();
    void ChangeVoucherDate();
    void ChangeAccountCode();
    void ChangeVoucherType();
    // " Tamam": the operation of the mode.
    void RunOperation();

    std::array<xtext *, 9> xtext1{};
    std::array<QLabel *, 12> Label1{};
    QComboBox *ComboBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *Command1 = nullptr; // voucher picker of xtext1(0)
    QPushButton *Command2 = nullptr; // of xtext1(3)
    QPushButton *Command3 = nullptr; // of xtext1(4)
    QPushButton *Command4 = nullptr; // account picker of xtext1(7)
    QPushButton *Command5 = nullptr; // of xtext1(8)
    QPushButton *CommandButton1 = nullptr; // " Tamam"
    QPushButton *CommandButton2 = nullptr; // " Vazgeç"

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void boxKey(int index, int16_t &key);
    void pickVoucher(int box);
    void pickAccount(int box);
    void showVoucherToChange(); // change of xtext1(4)
    void showCopySource();      // change of xtext1(3)
    void layOut();

    int m_mode = 0;
    RecordsetHandle m_totals; // hestoplam, open while the window is
};
