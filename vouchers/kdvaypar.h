// kdvaypar: the automatic VAT-split settings "Otomatik Kdv Ayırma
// Ayarları", a child window of the main menu. It shows the rule of one
// account at a time (table otokdv): its rate and its VAT account for the
// year or for each month; saves, deletes and steps through the rules.
// Typing an account without a rule keeps the VAT accounts shown, as a
// proposal for the new rule.
//
// Not here: the checks and the writing (vouchers/VatSplitRules.h), the
// account picker (Muhpen, through the window registry).
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QPushButton;
class QToolButton;
class xtext;

class kdvaypar : public QWidget {
    Q_OBJECT
public:
    explicit kdvaypar(QWidget *parent = nullptr);

    // 0 the account, 1 January (or the year), 2 the rate, 3..13 February
    // to December.
    std::array<xtext *, 14> xtext1{};
    std::array<QCheckBox *, 1> CheckBox1{};
    QToolButton *Command1 = nullptr; // account picker for the account box
    QToolButton *image1 = nullptr, *image2 = nullptr, *image3 = nullptr, *image4 = nullptr;
    QPushButton *CommandButton2 = nullptr; // Kaydet
    QPushButton *CommandButton1 = nullptr; // Sil

    void LoadRule();
    void Kaydet_Click();
    void Sil_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int how); // 0 first, 1 previous, 2 next, 3 last
    void pick(int box);
};
