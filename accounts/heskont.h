// heskont: the account totals rebuild "Hesap Bakiyeleri Kontrolu", a
// small modal window that rebuilds the table hestoplam from the voucher
// lines (RebuildAccountTotals, accounts/AccountTotals.h) when " Başla" is
// clicked, shows each account code as it is written, and closes after the
// run with its outcome: "İşlem Tamamlandı" only when the new totals were
// committed, otherwise a message saying that the old totals were kept.
//
// While the run lasts its buttons are disabled and Esc and the close box
// do nothing, so the user can neither start a second run inside the first
// nor close the window under it.
#pragma once

#include "core/RecordAccess.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

class heskont : public QDialog {
    Q_OBJECT
public:
    explicit heskont(QWidget *parent = nullptr);
    ~heskont() override;

    // Runs the rebuild and closes the window, as " Başla" does.
    void Basla();
    bool isRunning() const { return m_running; }

    QLabel *Label1 = nullptr;
    std::array<QLabel *, 1> Label2{}; // progress
    QPushButton *CommandButton1 = nullptr; // " Başla"
    QPushButton *CommandButton2 = nullptr; // " Vazgeç"

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    RecordsetHandle m_totals; // hestoplam, open while the window is
    bool m_running = false;
};
