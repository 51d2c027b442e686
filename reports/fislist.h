// fislist: the voucher list options window "Fiş Listeleri". The user
// chooses the ranges of voucher types, numbers and dates and the layout
// of the list, then shows it in a new report window (F7), prints it in
// one job (F8) or prints the vouchers as forms into a preview (F6).
//
// One instance: opening it again shows the same window with its values.
// The report windows it opens read its controls while they load
// (options()); the printed voucher forms read them directly.
//
// Before a report opens, both dates must be dates and both number boxes
// hold a number: the boxes reach the report only as whole numbers.
#pragma once

#include "reports/VoucherList.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class exrapor;

class fislist : public QWidget {
    Q_OBJECT
public:
    explicit fislist(QWidget *parent = nullptr);
    ~fislist() override;

    // F7: a new report window of the list; nullptr when a box is refused.
    exrapor *ShowOnScreen();
    // F8: as F7, then continuous printing of the whole list.
    void PrintList();
    // F6: the printed voucher forms.
    void PrintForms();
    // F2 / Command1(i): the voucher picker for number box i.
    void PickVoucher(int box);

    // The options as the report window reads them. The dates are those of
    // the boxes (invalid when a box holds no date).
    VoucherListOptions options() const;

    uint8_t ListMode = 0; // 2 once F6 has run

    std::array<QComboBox *, 2> ComboBox1{};
    std::array<QLineEdit *, 2> TextBox1{}; // voucher numbers
    std::array<QLineEdit *, 2> TextBox2{}; // dates
    std::array<QCheckBox *, 7> CheckBox1{};
    QLineEdit *TextBox3 = nullptr; // preparer
    QLineEdit *TextBox4 = nullptr; // approver
    std::array<QLabel *, 2> Label1{};
    std::array<QLabel *, 5> Label2{};
    std::array<QFrame *, 3> Shape1{};
    std::array<QPushButton *, 2> Command1{};
    QPushButton *Command2 = nullptr; // F7
    QPushButton *Command3 = nullptr; // F8
    QPushButton *Command4 = nullptr; // F6

    static constexpr int kWidth = 500;
    static constexpr int kHeight = 290;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool checkBoxes(bool numbers);
    bool commandKey(int key);
    void closeWindow();

    bool m_centred = false;
};
