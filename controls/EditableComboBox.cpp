// The editable combo box; see the header.
#include "controls/EditableComboBox.h"

#include <QComboBox>

void MakeEditableComboBox(QComboBox *box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}
