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
