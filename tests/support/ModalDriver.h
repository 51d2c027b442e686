// Driving a modal window from a test: the window runs its own event loop
// inside exec(), so the test hands over what to do before it opens it.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs driver once the next modal window is up and active; a window the
// driver left open is closed so the test goes on. The watch deletes
// itself when it has run; the caller may delete it when no modal window
// came.
QPointer<QTimer> onNextModal(std::function<void(QWidget *)> driver);

// Runs action with the program's real message boxes, as a user meets
// them (no scripted responder): the box it opens is answered with Enter,
// then window gets the activation back, as the window manager gives it,
// until focusBack has the focus again and what that repainted is on the
// screen. The scripted responder that was set is set again. The text of
// the box; empty when none came up.
QString AnswerTheRealMessageBox(QWidget *window, QWidget *focusBack, const std::function<void()> &action);
