// muavin: the subsidiary ledger options window "Muavin Defter". The user
// chooses a range of account codes, a range of dates and four options,
// then shows the ledger in a new report window (F7) or prints the ledger
// of every account of the range in one job (F8).
//
// One instance: opening it again shows the same window with its values.
// The report windows it opens read its options while they load
// (options()); both dates must be dates before one opens ("Hatalı
// Tarih" otherwise).
//
// Not here: the ledger and its print (reports/SubsidiaryLedger.h).
#pragma once

#include "controls/FocusWatch.h"
#include "reports/SubsidiaryLedger.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class exrapor;

class muavin : public QWidget {
    Q_OBJECT
public:
    explicit muavin(QWidget *parent = nullptr);
    ~muavin() override;

    // F7: a new report window of the ledger; nullptr when a date is refused.
    exrapor *ShowOnScreen();
    // F8: as F7, then continuous printing of every account.
    void PrintLedgers();
    // F2 / Command1(i): the account picker for code box i.
    void PickAccount(int box);
    // F2 / Command5(i): the date of a voucher line of the account in code
    // box i into date box i.
    void PickLineDate(int box);

    // The options as the controls hold them; false when a date box holds
    // no date.
    bool options(LedgerOptions &options) const;

    std::array<QLineEdit *, 2> TextBox1{}; // account codes
    std::array<QLineEdit *, 2> TextBox2{}; // dates
    std::array<QCheckBox *, 4> CheckBox1{};
    std::array<QLabel *, 2> Label1{};
    std::array<QLabel *, 2> Label2{};
    std::array<QFrame *, 2> Shape1{};
    std::array<QPushButton *, 2> Command1{}; // account pickers
    std::array<QPushButton *, 2> Command5{}; // line-date pickers
    QPushButton *Command2 = nullptr; // F7
    QPushButton *Command3 = nullptr; // F8
    QPushButton *Command4 = nullptr; // F6: always disabled

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool commandKey(int key);
    bool m_centred = false;
    FocusWatch m_focusWatch; // last: undone before the other members go
};
