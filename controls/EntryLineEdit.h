// The bridge between the entry engine (core/EntryEngine.h) and the line
// edit a control types dates into: the edit's text, caret and selection
// go into the entry before a key, and what the entry made of them comes
// back. xtext and dclist's cell editor both type through it.
#pragma once

class EntryEngine;
class QLineEdit;

// The edit's text, caret and selection into the entry; its flags stay.
void loadEntry(EntryEngine &entry, const QLineEdit &edit);
// The entry's text, caret and selection onto the edit. The text is set
// only when it differs, so the edit tells of a change only when there is
// one.
void showEntry(const EntryEngine &entry, QLineEdit &edit);
