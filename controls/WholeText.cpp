// Text put into a length-limited box whole; see the header.
#include "controls/WholeText.h"

#include <QLineEdit>

void SetWholeText(QLineEdit *box, const QString &text)
{
    if (text.size() > box->maxLength())
        box->setMaxLength(int(text.size()));
    box->setText(text);
}
