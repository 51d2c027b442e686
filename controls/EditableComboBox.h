// The editable combo box of the program's windows (the login window's
// company code, the print dialog's line count): a box the user types into
// or fills from its list, whose text is what the window acts on.
//
// Qt gives an editable QComboBox an inline completer. On Enter, while the
// text is selected to its end, the line edit takes the completer's
// current completion in place of the text. The selection need not be a
// completion the user saw: a proposed text selected whole (by the
// window, or by Tab) leaves the completer on the first item of the list,
// so Enter would act on that item instead of the text shown. The boxes
// of this program complete nothing; Enter acts on the text as shown.
#pragma once

class QComboBox;

// Makes box editable, adds nothing typed to its list, and takes away the
// completer, so that no key replaces the text the box shows with an item
// of its list.
void MakeEditableComboBox(QComboBox *box);
