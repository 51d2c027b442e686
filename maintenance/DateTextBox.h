// DateTextBox: a window's plain text box that takes a date through the
// shared entry machine (core/NumberEntry.h) in date mode: entry begins
// when the box gets the focus, and every key goes through
// NumericEntryKey, whose text the box shows ("dd.mm.yyyy", the dots put
// in by the machine). Keys the machine passes on (Enter, Tab, Esc ...)
// reach the box, and through it its window, as usual.
#pragma once

#include <QLineEdit>

class DateTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateTextBox(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
