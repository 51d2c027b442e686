// The character a password box shows for each typed one ("*", "@"):
// Qt takes it from the style, so such a box gets a small style of its own.
#pragma once

#include <QChar>

class QLineEdit;

// Makes box a password box that shows mask for every character.
void SetPasswordMask(QLineEdit *box, QChar mask);
