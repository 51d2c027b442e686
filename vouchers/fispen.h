// fispen: the voucher picker "Fiş Penceresi", a modal tool window in which
// the user narrows the voucher headers by type, number, date and the
// beginning of the description (optionally only the unbalanced ones),
// sees them by voucher number, and picks one.
//
// Contract with the opener:
// - in: gParameter, a voucher type code (its leading number, 0 to 5) to
//   preset in both type boxes, or empty for all types; cleared when read;
// - out: gDialogResult, the chosen voucher number in plain digits after
//   Enter on a row (empty when no row is current); any other way out
//   leaves it as the opener left it.
//
// The window alternates between the filter panel, shown over the list,
// and the list: the list searches when it gains the focus while the panel
// is shown, and Esc in the list brings the panel back.
//
// Not here: the search itself (vouchers/VoucherSearch.h).
#pragma once

#include "controls/FocusWatch.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class dclist;

class fispen : public QDialog {
    Q_OBJECT
public:
    explicit fispen(QWidget *parent = nullptr);
    ~fispen() override;

    // Hides the panel and lists the vouchers of the filters; does nothing
    // while the panel is hidden or a date box holds no date.
    void Ara();

    QFrame *Picture1 = nullptr; // the filter panel
    QLabel *Label1 = nullptr;   // its title
    std::array<QLabel *, 6> Label2{};
    std::array<QComboBox *, 2> ComboBox1{}; // lowest and highest type
    std::array<QLineEdit *, 2> TextBox1{};  // lowest and highest number
    std::array<QLineEdit *, 2> TextBox2{};  // earliest and latest date
    QLineEdit *TextBox3 = nullptr;          // beginning of the description
    QCheckBox *CheckBox1 = nullptr;         // "Bakiyeli Fişler"
    dclist *dclist1 = nullptr;

    static constexpr int kWidth = 777;  // 11655 twips
    static constexpr int kHeight = 345; // the list's 150 + 4965 twips

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void onFocusChanged(QWidget *old, QWidget *now);
    void showPanel();
    void answerCurrentRow();
    void closeWithoutAnswer();
    bool dateKey(QLineEdit *box, QKeyEvent *e); // true when the key is used up

    bool m_panelShown = true;
    bool m_listHasFocus = false;
    FocusWatch m_focusWatch; // last: undone before the other members go
};
