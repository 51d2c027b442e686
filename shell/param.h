// The company parameters window: shows the company parameters, lets the
// user edit them and writes them to section "Parametreler" of the
// company's firma.ini, all keys or none, then takes them into the
// program-wide values and the main window's caption. The window edits
// copies: nothing typed is in effect before it is saved, so Esc and the
// close box discard it. A fiscal year that is not a four-digit year and
// decimals that are not a digit are refused with a message.
// The month lock KILITAY is neither shown nor written here.
#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class xtext;

class param : public QWidget {
public:
    explicit param(QWidget *parent = nullptr);

    // "Kaydet", F5, F12. False (after a message) when an entry is refused
    // or the file cannot be written; the window then stays open.
    bool Kaydet_Click();

    // 0 title, 1 tax office, 2 tax number, 3 separator, 4 cash account,
    // 5 receipts text, 6 payments text, 7..16 automatic descriptions
    // '1'..'9', '0'.
    std::array<xtext *, 17> xtext1{};
    // 0 fiscal year, 1 amount decimals, 2 level structure, 3 quantity
    // decimals.
    std::array<QLineEdit *, 4> Text1{};
    QCheckBox *Check1 = nullptr; // Seviye Takibi Yapılacak
    QCheckBox *Check2 = nullptr; // Miktar Takibi Yapılacak
    QPushButton *Command1 = nullptr; // Kaydet
    QPushButton *Command2 = nullptr; // account picker
    QComboBox *Combo1 = nullptr;     // taxpayer kind
    std::array<QRadioButton *, 2> Option1{}; // 7A, 7B
    QComboBox *Combo2 = nullptr;     // sector

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyEnabling();
    void pickCashAccount();
};
