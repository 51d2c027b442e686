// gelveror: the income-tax settings "Gelir Vergisi Oranları", a child
// window of the statements menu: six brackets with their upper bounds and
// percents, the corporate tax percent and the rule of the provision line
// 691. " Tamam" or F5 writes them all at once; " Vazgeç" or Esc writes
// nothing. A tarvena.ini that is there but cannot be read is told with
// the system's reason and the window does not open.
//
// Not here: the keys, their defaults and the writing
// (statements/IncomeTaxSettings.h).
#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class xtext;

class gelveror : public QWidget {
    Q_OBJECT
public:
    explicit gelveror(QWidget *parent = nullptr);

    // 0, 2, .. 10 the bounds, 1, 3, .. 11 the percents, 12 corporate.
    std::array<xtext *, 13> xtext1{};
    std::array<QLabel *, 6> Label1{}; // starts of the brackets
    QComboBox *ComboBox1 = nullptr;
    QPushButton *CommandButton1 = nullptr; // Tamam
    QPushButton *CommandButton2 = nullptr; // Vazgeç

    void Tamam_Click();
};
