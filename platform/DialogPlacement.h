// Where the message seam's real dialogs stand and how wide they are.
#pragma once

#include <QString>

class QWidget;

// The window a message, input or common dialog is shown over: the modal
// or active window, else (nothing activated yet, as a frameless login
// window just shown) the top window shown.
QWidget *DialogOwner();

// The width a dialog needs for its caption to show whole in the title bar.
int DialogWidthForCaption(const QString &title);
