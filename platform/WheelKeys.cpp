// Wheel notches to keys, and the filter that hands wheel events over.
#include "platform/WheelKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

int wheelNotchKey(const QWheelEvent &event)
{
    // Shift or Ctrl held, or any mouse button down, means no key.
    if (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return 0;
    if (event.buttons() != Qt::NoButton)
        return 0;
    // Only an exact notch counts: two coalesced notches (240) or a touchpad's partial deltas give
    // 0.
    switch (event.angleDelta().y()) {
    case 120: return kWheelUpKey;
    case -120: return kWheelDownKey;
    }
    return 0;
}

bool isWheelKey(const QKeyEvent &event)
{
    return (event.key() == kWheelUpKey || event.key() == kWheelDownKey) && event.text().isEmpty()
           && event.modifiers() == Qt::NoModifier;
}

void sendWheelKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

bool WheelEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Events that are not wheel events, and wheel events on non-widget objects, go on to their
    // target unchanged.
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    m_handler(static_cast<QWidget *>(watched), event);
    // The handler's answer is ignored; returning true stops Qt from delivering the event again.
    return true;
}

// Calling event() directly skips the installed filters, so a handler using this does not re-enter
// WheelEventFilter.
bool deliverToWidget(QWidget *widget, QEvent *event)
{
    // QObject::event is public; the call reaches the widget's override.
    return static_cast<QObject *>(widget)->event(event);
}
