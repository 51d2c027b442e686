// The date text box; see the header.
#include "maintenance/DateTextBox.h"

#include "core/NumberEntry.h"

#include <QKeyEvent>

DateTextBox::DateTextBox(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(10);
}

void DateTextBox::focusInEvent(QFocusEvent *event)
{
    BeginNumericEntry(text(), 0, 0, 0, EntryMode::Date);
    QLineEdit::focusInEvent(event);
}

void DateTextBox::keyPressEvent(QKeyEvent *event)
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
