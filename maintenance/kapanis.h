// kapanis: the closing window "Kapanış Fişi Oluşturma", a child window of
// the main menu. It proposes the closing voucher's number (the last
// voucher number + 1), its date (31 December of the fiscal year) and the
// lines' description, checks them, asks what needs asking (a date outside
// the fiscal year, books that do not balance) before anything is written,
// and then runs the closing (RunYearEndClosing, maintenance/
// YearEndClosing.h). A run that reached the database ends with its
// message and the window closes; a refused or declined start leaves it
// open with the boxes as typed.
#pragma once

#include "core/RecordAccess.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class kapanis : public QWidget {
    Q_OBJECT
public:
    explicit kapanis(QWidget *parent = nullptr);
    ~kapanis() override;

    // " Başla": checks, asks and runs the closing.
    void Basla();

    QLabel *Label2 = nullptr;                // the advice
    std::array<QLabel *, 3> Label1{};
    std::array<QLineEdit *, 3> TextBox1{};   // number, date, description
    QPushButton *CommandButton1 = nullptr;   // " Başla"
    QPushButton *CommandButton2 = nullptr;   // " Vazgeç"

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Esc in a box closes the window before the box's entry sees it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RecordsetHandle m_totals; // hestoplam, open while the window is
    bool m_running = false;
};
