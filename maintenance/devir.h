// devir: the carry-forward window "Devir İşlemleri", a child window of
// the main menu. The user picks the next period's database file, types
// the opening voucher's number, date and description and ticks the two
// options; " Başla" checks the boxes and runs the carry-forward
// (RunCarryForward, maintenance/CarryForward.h), which opens the target
// only for the run. A start refused for what the user can correct (the
// boxes, the target file, a number taken) leaves the window open; every
// other run ends with its message and the window closes. The date belongs
// in the target's fiscal year: the window proposes its 1 January and asks
// before it writes any other year's date.
#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class devir : public QWidget {
    Q_OBJECT
public:
    explicit devir(QWidget *parent = nullptr);
    ~devir() override;

    // " Başla": checks and runs the carry-forward.
    void Basla();
    // The file dialog of Command1.
    void pickTarget();

    QFrame *Shape1 = nullptr;
    QLabel *Label2 = nullptr;                // the explanation
    std::array<QLabel *, 4> Label1{};
    std::array<QLineEdit *, 4> TextBox1{};   // number, date, description, target path
    QToolButton *Command1 = nullptr;         // the file dialog
    QCheckBox *CheckBox1 = nullptr;          // "Hesap Planı Aktarılsın"
    QCheckBox *CheckBox2 = nullptr;          // "YTL Çevrimi Yapılsın"
    QPushButton *CommandButton1 = nullptr;   // " Başla"
    QPushButton *CommandButton2 = nullptr;   // " Vazgeç"

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Esc in a box closes the window before the box's entry sees it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A new target: the date box, while it still holds the date proposed
    // last, proposes 1 January of the target's fiscal year.
    void targetChanged();

    bool m_running = false;
    QString m_proposedDate; // the date text the box was last given
};
