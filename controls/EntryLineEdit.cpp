// Entry engine and line edit (see the header).
#include "controls/EntryLineEdit.h"

#include "core/EntryEngine.h"

#include <QLineEdit>

void loadEntry(EntryEngine &entry, const QLineEdit &edit)
{
    entry.setText(edit.text());
    // selectionStart is -1 when nothing is selected; the entry then gets start 0 and length 0, so
    // only the caret position counts.
    const int start = edit.selectionStart();
    entry.setCaret(edit.cursorPosition(), start < 0 ? 0 : start, start < 0 ? 0 : edit.selectionLength());
}

void showEntry(const EntryEngine &entry, QLineEdit &edit)
{
    if (edit.text() != entry.text())
        edit.setText(entry.text());
    // With no selection the edit's old selection is dropped first, and then the caret goes where
    // the entry left it.
    if (entry.selectionLength() > 0) {
        edit.setSelection(entry.selectionStart(), entry.selectionLength());
    } else {
        edit.deselect();
        edit.setCursorPosition(entry.caret());
    }
}
