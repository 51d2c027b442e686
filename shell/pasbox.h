// The small prompts other windows open modal: the voucher password
// prompt pasbox and the VAT-rate prompt sabftu. Each takes its input from
// gParameter when it loads and answers in gDialogResult.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class xtext;

// The voucher password prompt. "Tamam" (or Enter) answers the typed text,
// the empty text included; "Vazgeç", Esc and the close box answer the
// character with code 1, so that a closed prompt never reads as an empty
// password (which would remove the voucher's password).
class pasbox : public QDialog {
public:
    explicit pasbox(QWidget *owner = nullptr);

    static QString cancelled() { return QString(QChar(1)); }

    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr; // Tamam
    QPushButton *Command2 = nullptr; // Vazgeç

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void answer(const QString &text);
    bool m_answered = false;
};

// The VAT-rate prompt: the prompt text comes in gParameter; "Tamam"
// answers the rate as shown, "Vazgeç" the empty text; the close box
// leaves gDialogResult as it was.
class sabftu : public QDialog {
public:
    explicit sabftu(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;
    xtext *xtext1 = nullptr;
    QPushButton *Command1 = nullptr; // Tamam
    QPushButton *Command2 = nullptr; // Vazgeç
};
