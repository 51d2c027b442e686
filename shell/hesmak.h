// The calculator window: a small four-function calculator with a
// percentage key and a VAT-split key, whose F5 hands the accumulator back
// in gDialogResult. The arithmetic is shell/Calculator.h; this window
// turns buttons and keys into its characters and shows the two displays.
#pragma once

#include "shell/Calculator.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class hesmak : public QDialog {
public:
    explicit hesmak(QWidget *owner = nullptr);

    // One character, as every button and key sends it.
    void CalculatorKey(QChar c);
    void ResetCalculator();
    const Calculator &calculator() const { return m_calc; }

    QLineEdit *upper = nullptr; // the accumulator
    QLineEdit *lower = nullptr; // the entry

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool handleKey(QKeyEvent *event);
    void refresh();

    Calculator m_calc;
};
