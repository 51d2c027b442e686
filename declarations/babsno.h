// babsno, the BA/BS code dialog " BA/BS  sorgulaması": composes the
// tracking code of a voucher line's note (declarations/BabsCode.h) from
// the side, the counterparty account and its document number. The opener
// puts the line's note (or nothing) into gDialogResult and shows the
// dialog modal; after "Tamam" gDialogResult holds the code, which is also
// on the clipboard, and the account's tcno and ulke hold the numbers
// typed; closed any other way gDialogResult is empty and nothing changed.
// No window of the program opens it yet.
#pragma once

#include "controls/FocusWatch.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class xtext;

class babsno : public QDialog {
    Q_OBJECT
public:
    explicit babsno(QWidget *owner = nullptr);
    ~babsno() override;

    std::array<QLabel *, 6> Label1{};
    QComboBox *ComboBox1 = nullptr; // side
    // code (display only), account, tax number, document, country
    std::array<xtext *, 5> xtext1{};
    QPushButton *Command3 = nullptr; // the account picker
    QLabel *Label2 = nullptr;        // the account's name
    QPushButton *Command2 = nullptr; // Vazgeç
    QPushButton *Command1 = nullptr; // Tamam

    void ComposeBabsCode();
    void Command1_Click();
    void Command3_Click();

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void accountLeft();
    void boxKey(int index, int16_t &key);
    void focusChanged(QWidget *old, QWidget *now);
    // A failed check: its message, and the focus into box.
    void refuse(const QString &message, int box);
    // False when the account has sub-accounts or the query failed (the
    // user was told either way).
    bool hasNoSubAccounts(const QString &code);

    bool m_inAccount = false;
    FocusWatch m_focusWatch; // last: undone before the other members go
};
