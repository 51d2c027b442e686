// The keys a working window keeps for itself, and the keys every window
// shares. The main window's menu reaches into every window inside it
// through its shortcuts (Ctrl+F, Ctrl+K, Ctrl+Z, ...) and its mnemonics
// (Alt+S, Alt+H, ...). A window whose own commands use one of those keys
// declares it with KeepWindowKeys; while the focus is in the declaring
// widget (or a control inside it) the key reaches the control and the
// menu does not see it. The same application-wide filter makes Enter
// press the focused button of every window, as Space does, and Esc from a
// focused button close a child window, wherever neither the button nor
// its window takes the key itself; what the click then does is the
// window's business.
//
// Not here: which key does what in a window (each window's own handler),
// and the menu's keys themselves (anamenu).
#pragma once

#include <QKeyCombination>
#include <QList>

class QWidget;

// Declares the keys that owner and the controls inside it handle
// themselves: while one of them has the focus such a key goes to it,
// never to a menu shortcut or mnemonic. Declaring again replaces the
// list. Installs the filter (InstallWindowKeys).
void KeepWindowKeys(QWidget *owner, const QList<QKeyCombination> &keys);

// Whether key is declared by focus or one of its ancestors. The keypad
// flag does not count.
bool IsKeptWindowKey(const QWidget *focus, QKeyCombination key);

// Installs the application-wide filter once (later calls do nothing). The
// main window and the window opener call it, so every window shown by
// either has it.
void InstallWindowKeys();
