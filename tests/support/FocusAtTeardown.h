// A window deleted while a control of it has the focus: QWidget's
// destructor moves the focus after the window's own part is gone. What
// the application's focus signal met then: how often it came, and whether
// a handler with the window as its context was still connected to it (it
// would run on what is left of the window).
#pragma once

#include <QApplication>
#include <QObject>
#include <QWidget>

struct FocusAtTeardown {
    int emissions = 0;
    bool windowStillFollowing = false;
};

inline FocusAtTeardown deleteWithFocusInside(QWidget *window)
{
    FocusAtTeardown seen;
    bool deleting = false;
    QObject spy;
    QObject::connect(qApp, &QApplication::focusChanged, &spy, [&](QWidget *, QWidget *) {
        if (!deleting)
            return;
        ++seen.emissions;
        // Undone here too, so a handler still connected does not run.
        if (QObject::disconnect(qApp, &QApplication::focusChanged, window, nullptr))
            seen.windowStillFollowing = true;
    });
    deleting = true;
    delete window;
    deleting = false;
    return seen;
}
