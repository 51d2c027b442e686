// NumberTextBox: a window's plain text box that takes a number through
// the shared entry machine (core/NumberEntry.h): entry begins when the box
// gets the focus, and every key the window's own key handler leaves to it
// goes through NumericEntryKey, whose text the box shows. Keys the machine
// passes on (Enter, Tab, Up, Down) reach the box as usual.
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
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double m_maximum;
    uint8_t m_decimals, m_grouping;
};
