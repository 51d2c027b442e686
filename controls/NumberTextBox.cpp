// The number and date text boxes; see the header.
#include "controls/NumberTextBox.h"

#include "core/NumberEntry.h"

#include <QKeyEvent>

NumberTextBox::NumberTextBox(double maximum, uint8_t decimals, uint8_t grouping, QWidget *parent)
    : QLineEdit(parent), m_maximum(maximum), m_decimals(decimals), m_grouping(grouping)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

NumberTextBox::NumberTextBox(EntryMode mode, QWidget *parent) : QLineEdit(parent), m_mode(mode)
{
}

void NumberTextBox::focusInEvent(QFocusEvent *event)
{
    BeginNumericEntry(text(), m_maximum, m_decimals, m_grouping, m_mode);
    QLineEdit::focusInEvent(event);
}

void NumberTextBox::keyPressEvent(QKeyEvent *event)
{
    int code = virtualKeyCode(*event);
    const QString shown = NumericEntryKey(code);
    if (shown != text())
        setText(shown);
    // Keys the machine passed on keep their meaning, but no character
    // reaches the text except through the machine.
    const bool typesText = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (code != 0 && !typesText)
        QLineEdit::keyPressEvent(event);
}

DateTextBox::DateTextBox(QWidget *parent) : NumberTextBox(EntryMode::Date, parent)
{
    setMaxLength(10);
}
