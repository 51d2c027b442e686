// fissir: "Fiş Sıralama", the window that renumbers the vouchers by date
// (maintenance/Renumbering.h). It proposes the numbers, blinks its backup
// warning for five seconds, makes the start checks, backs the company
// database up to lomb.ydk (asking first when a backup is there), and runs
// the renumbering as one unit of work, telling whether it was stored or
// rolled back; then it closes.
//
// The window is disabled from the moment a run starts until it ends, so
// no second run can start inside the first and it cannot be closed under
// it.
#pragma once

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class xtext;

class fissir : public QDialog {
    Q_OBJECT
public:
    explicit fissir(QWidget *parent = nullptr);

    // "Tamam": the start checks, the backup, then the renumbering.
    void Tamam();
    void PickFirstVoucher();
    bool isRunning() const { return m_running; }

    QLabel *Label1 = nullptr;          // standing warning
    QLabel *Label4 = nullptr;          // backup warning, blinks
    std::array<QLabel *, 5> Label2{};  // captions; Label2(4) the status line
    QLabel *Label3 = nullptr;          // the last journal-numbered voucher
    std::array<xtext *, 2> xtext1{};   // new start, first voucher
    QPushButton *Command1 = nullptr;   // voucher picker
    QFrame *Shape1 = nullptr;
    QPushButton *CommandButton1 = nullptr; // "Tamam"
    QPushButton *CommandButton2 = nullptr; // "Vazgeç"
    QTimer *Timer1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void blink();
    void boxKey(int index, int16_t &key);
    void setStatus(const QString &text);
    int m_blinks = 0;
    bool m_running = false;
};
