// See ModalDriver.h.
#include "ModalDriver.h"

#include "platform/MessageSeam.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

QPointer<QTimer> onNextModal(std::function<void(QWidget *)> driver)
{
    // Parented to the application, the timer outlives the caller; with interval 0 it fires on
    // every pass of whichever event loop is running, a modal window's exec() included.
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, driver] {
        QWidget *w = QApplication::activeModalWidget();
        // Waiting until the window is also active makes key clicks from the driver reach it.
        if (!w || !w->isActiveWindow())
            return;
        poll->deleteLater();
        // Stopped before the driver runs, so a driver that processes events does not re-enter this
        // handler.
        poll->stop();
        // The guard becomes null if the driver's actions deleted the window.
        QPointer<QWidget> guard(w);
        driver(w);
        if (guard && guard->isVisible())
            guard->close();
    });
    poll->start(0);
    return poll;
}

QString AnswerTheRealMessageBox(QWidget *window, QWidget *focusBack, const std::function<void()> &action)
{
    DialogResponder *scripted = dialogResponder();
    // Removing the responder makes action's boxes come up for real; it is restored before
    // returning.
    setDialogResponder(nullptr);
    QString said;
    onNextModal([&said](QWidget *box) {
        if (auto *m = qobject_cast<QMessageBox *>(box))
            said = m->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    action();
    QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; });
    QApplication::setActiveWindow(window);
    QTest::qWaitForWindowActive(window);
    QTest::qWaitFor([focusBack] { return focusBack->hasFocus(); });
    QCoreApplication::processEvents();
    // Posted update requests are flushed between two event passes, so what focusBack repainted is
    // on the screen before this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::processEvents();
    setDialogResponder(scripted);
    return said;
}
