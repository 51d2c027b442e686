// The number text box; see the header.
#include "controls/NumberTextBox.h"

#include "core/NumberEntry.h"

#include <QKeyEvent>

NumberTextBox::NumberTextBox(double maximum, uint8_t decimals, uint8_t grouping, QWidget *parent)
    : QLineEdit(parent), m_maximum(maximum), m_decimals(decimals), m_grouping(grouping)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void NumberTextBox::focusInEvent(QFocusEvent *event)
{
    BeginNumericEntry(text(), m_maximum, m_decimals, m_grouping, EntryMode::Number);
    QLineEdit::focusInEvent(event);
}

void NumberTextBox::keyPressEvent(QKeyEvent *event)
{
    int code = virtualKeyCode(*event);
    const QString shown = NumericEntryKey(code);
    if (shown != text())
        setText(shown);
    if (code != 0)
        QLineEdit::keyPressEvent(event);
}
