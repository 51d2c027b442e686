// See ModalDriver.h.
#include "ModalDriver.h"

#include <QApplication>

QPointer<QTimer> onNextModal(std::function<void(QWidget *)> driver)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, driver] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isActiveWindow())
            return;
        poll->deleteLater();
        poll->stop();
        QPointer<QWidget> guard(w);
        driver(w);
        if (guard && guard->isVisible())
            guard->close();
    });
    poll->start(0);
    return poll;
}
