// NumberTextBox: a window's plain text box that takes a number through
// the shared entry machine (core/NumberEntry.h): entry begins when the box
// gets the focus, and every key the window's own key handler leaves to it
// goes through NumericEntryKey, whose text the box shows. Keys the machine
// passes on (Enter, Tab, Up, Down) reach the box as usual; no character
// reaches the text except through the machine.
//
// DateTextBox is the same box in the machine's date mode ("dd.mm.yyyy",
// the dots put in by the machine).
//
// A window that handles keys of its own (Esc, F5, PgUp ...) installs an
// event filter on the box and takes those keys there, before the box.
#pragma once

#include "core/EntryEngine.h"

#include <QLineEdit>

#include <cstdint>

class NumberTextBox : public QLineEdit {
    Q_OBJECT
public:
    NumberTextBox(double maximum, uint8_t decimals, uint8_t grouping, QWidget *parent = nullptr);

protected:
    NumberTextBox(EntryMode mode, QWidget *parent);
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double m_maximum = 0;
    uint8_t m_decimals = 0, m_grouping = 0;
    EntryMode m_mode = EntryMode::Number;
};

class DateTextBox : public NumberTextBox {
    Q_OBJECT
public:
    explicit DateTextBox(QWidget *parent = nullptr);
};
