// hizfiayr: the quick-voucher settings "Hızlı Fiş Ayarları", a child
// window of the main menu. It shows one of the ten quick-voucher types at
// a time (the spin button chooses which); every edit changes that type in
// memory, and "Tamam" or F5 writes all ten to hfis.dat and closes the
// window, while "Vazgeç" or Esc drops the edits of all ten.
//
// Not here: the records and the file (vouchers/QuickVoucherTypes.h), the
// account picker (Muhpen, opened through the window registry).
#pragma once

#include "vouchers/QuickVoucherTypes.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class hizfiayr : public QWidget {
    Q_OBJECT
public:
    explicit hizfiayr(QWidget *parent = nullptr);

    // The ten types as edited so far, and the number on screen (1 to 10).
    const QuickVoucherTypes &types() const { return m_types; }
    int current() const { return m_current; }

    QSpinBox *SpinButton1 = nullptr;
    std::array<QLabel *, 12> Label1{};       // 0..9 captions, 10 account name, 11 number
    std::array<QLineEdit *, 11> TextBox1{};  // 0..9 accounts, 10 the name
    std::array<QComboBox *, 10> ComboBox1{}; // sides of accounts 1..10
    QCheckBox *CheckBox1 = nullptr;          // Karşı Hesap Kullanılsın
    QCheckBox *CheckBox2 = nullptr;          // Miktar Kullanılsın
    QPushButton *CommandButton1 = nullptr;   // Tamam
    QPushButton *CommandButton2 = nullptr;   // Vazgeç

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showType(int number);
    void storeBox(int box);           // a box's text into the type on screen
    void showAccountName(const QString &code, bool format);
    void pickAccount(int box);
    void save();
    QuickVoucherType &shown() { return m_types[size_t(m_current - 1)]; }

    QuickVoucherTypes m_types;
    int m_current = 1;
    bool m_showing = false; // filling the controls: their signals change nothing
};
