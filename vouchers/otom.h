// otom: the automatic calculation " Otomatik Hesap", a modal window the
// voucher window opens with a definition number (gParameter, 1 to 10). It
// lists the definition's lines that have a rate; an amount typed on any
// line and Enter computes every line from it, and F5 hands the amount of
// the line with the focus back in gDialogResult.
//
// Not here: the definitions and the computation
// (vouchers/AutoCalcDefinitions.h).
#pragma once

#include "vouchers/AutoCalcDefinitions.h"

#include <QDialog>

#include <array>

class NumberTextBox;
class QLabel;
class QTimer;

class otom : public QDialog {
    Q_OBJECT
public:
    explicit otom(QWidget *owner = nullptr);

    void ShowDefinition(int n);
    int exec() override;

    QLabel *Label1 = nullptr;                      // title
    std::array<QLabel *, 11> Label2{};             // 0 caption, 1..10 descriptions
    std::array<NumberTextBox *, 10> TextBox1{};    // amounts
    QTimer *Timer1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkDefined();
    void showAmounts();

    AutoCalcDefinition m_definition;
    int m_number = 0;
    QString m_focusText;
    bool m_badNumber = false;
};
