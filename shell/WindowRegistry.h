// The registry of window factories and the window opener. The shell
// opens the windows of higher folders (the main
// menu, the program dispatcher) only through this registry, so no library
// depends upward: each higher folder registers its windows by name in a
// registration function of its own, which app/ProgramWindows.cpp calls at
// start-up (no static initialisers: they are dropped from static
// libraries).
//
// A factory makes a new window; its constructor is the window's loading
// and reads gParameter there. The opener owns what it made: a child
// window lives until the user closes it (it is deleted on close), a modal
// window until its exec() returns.
//
// Invariant: at most one loaded window per name, unless the name was
// registered to open a new instance each time (the voucher window, the
// report and book windows: the user compares two side by side). Opening a
// loaded single window again shows the same window (its loading does not
// run again), while ShowChildWindow still sets gParameter.
// A caller may ask for the open window of a name of several instances
// (ChildOpening::BringForward): the main menu's voucher item does.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

using WindowFactory = std::function<QWidget *()>;

enum class WindowInstancing {
    Single,         // one loaded window per name; opening again shows it
    NewEachOpening, // every ShowChildWindow loads a new instance
};

// Registers (or replaces) the factory of window name ("fis", "hesplan").
void RegisterWindow(const QString &name, WindowFactory factory,
                    WindowInstancing instancing = WindowInstancing::Single);
bool IsWindowRegistered(const QString &name);
QStringList RegisteredWindows();

// The loaded window of that name (of several, the one opened last), or
// nullptr.
QWidget *LoadedWindow(const QString &name);
// Every window the opener made that is still loaded.
QList<QWidget *> LoadedWindows();

enum class ChildOpening {
    AsRegistered, // a window of several instances loads a new one
    BringForward, // a loaded window of the name is shown again, whatever
                  // its registration; a new one only when none is loaded
};

// Opens window modeless as a child of parentWindow (the main window:
// a subwindow of its desktop, a QMdiArea), handing it parameter through
// gParameter, and gives it the focus (GiveWindowFocus). When a modal
// window is open, the window is shown modal instead, without an owner,
// and the call returns when it closes. Returns the window (nullptr when
// the name is not registered, or after a modal showing). Every window it
// shows has the shared window keys (shell/WindowKeys.h).
QWidget *ShowChildWindow(const QString &window, QWidget *parentWindow, const QString &parameter,
                         ChildOpening opening = ChildOpening::AsRegistered);

// Gives an opening window the focus: to the control the window chose
// while it loaded (its focusWidget), else to its first control in the tab
// order that is enabled and shown, else to the window itself. The window
// itself never keeps the focus while it has a control to take it: no key
// meant for its controls (Esc, the F keys) would reach them. Both openers
// apply it to every window they show.
void GiveWindowFocus(QWidget *window);

// Loads window anew and shows it modal, owned by owner (nullptr: no
// owner); returns when it closes. gParameter is left as the caller set
// it. False when the name is not registered.
bool ShowModalWindow(const QString &window, QWidget *owner);

// Forgets every factory and closes every loaded window (tests).
void resetWindowRegistry();
