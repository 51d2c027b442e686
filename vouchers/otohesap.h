// otohesap: the editor of the automatic-calculation definitions
// "Otomatik Hesaplamalar", a child window of the main menu. It shows one
// of the ten definitions at a time (Spin1); F5 or " Tamam" writes the one
// shown, F7 blanks it on disk, and moving to another definition drops
// what was typed. A definitions file that cannot be read is told with the
// system's reason and the window closes (at loading: it does not open).
//
// Not here: the records and the file (vouchers/AutoCalcDefinitions.h).
#pragma once

#include <QWidget>

#include <array>

class NumberTextBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class otohesap : public QWidget {
    Q_OBJECT
public:
    explicit otohesap(QWidget *parent = nullptr);

    QLineEdit *TextBox3 = nullptr;                // title
    QSpinBox *Spin1 = nullptr;
    std::array<QLineEdit *, 10> TextBox1{};       // descriptions
    std::array<NumberTextBox *, 10> TextBox2{};   // rates
    std::array<QLabel *, 12> Label1{};            // 0..9 rows, 10 caption, 11 number
    std::array<QLabel *, 3> Label2{};             // column headings
    QPushButton *CommandButton1 = nullptr;        // Tamam
    QPushButton *CommandButton2 = nullptr;        // Vazgeç

    void LoadDefinition(int n);
    bool SaveDefinition();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void goTo(int n);
};
