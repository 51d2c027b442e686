// yenno: the journal numbering window "Yevmiye Numaralama". It proposes
// to go on after the voucher holding the highest journal number, asks
// (saying how many numbered vouchers would change), and numbers the
// vouchers from the start voucher on, or removes their numbers, through
// maintenance/JournalNumbering.h in one unit of work. A refused input
// keeps the window open with nothing written; a completed run closes it.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class yenno : public QDialog {
    Q_OBJECT
public:
    explicit yenno(QWidget *parent = nullptr);

    // The run of "Tamam".
    void Numarala();
    // The voucher picker for the start voucher.
    void PickStartVoucher();

    QLabel *Label1 = nullptr;               // the warning
    std::array<QLabel *, 3> Label2{};       // captions
    QLabel *Label3 = nullptr;               // the last numbered voucher
    std::array<QLineEdit *, 2> TextBox1{};  // first journal number, start voucher
    QCheckBox *CheckBox1 = nullptr;         // "Yevmiye No Kaldır"
    QPushButton *Command1 = nullptr;        // the voucher picker
    QPushButton *CommandButton1 = nullptr;  // "Tamam"
    QPushButton *CommandButton2 = nullptr;  // "Vazgeç"
    QFrame *Shape1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};
