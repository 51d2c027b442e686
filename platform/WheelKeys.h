// Mouse-wheel notches as key presses, for controls that draw their own
// scrolling surface and scroll in their key handler.
//
// One notch of a mouse wheel (an angle delta of exactly 120, vertical)
// with neither Shift nor Ctrl held and no mouse button pressed becomes a
// key press with key() 254 (away from the user, up) or 255 (towards the
// user, down), sent after the widget has handled the wheel event itself.
// Any other step (a high-resolution wheel's or a touchpad's partial
// deltas, Shift or Ctrl held, a button held) gives no key. The key
// events carry no text and no modifiers; a keyboard's "ÿ" (Qt's key 255)
// always carries its text, which is how isWheelKey tells them apart.
#pragma once

#include <QObject>

class QEvent;
class QKeyEvent;
class QWheelEvent;
class QWidget;

inline constexpr int kWheelUpKey = 254;
inline constexpr int kWheelDownKey = 255;

// 254 or 255 for one notch as described above; 0 for anything else.
int wheelNotchKey(const QWheelEvent &event);

// True for a key press sent for a wheel notch.
bool isWheelKey(const QKeyEvent &event);

// Sends widget a key press of key (254 or 255) at once.
void sendWheelKey(QWidget *widget, int key);

// An event filter that hands every wheel event of the widgets it is
// installed on to handler, which delivers it (see deliverToWidget) and
// returns whether the widget handled it. The event is not delivered a
// second time.
class WheelEventFilter final : public QObject {
public:
    using Handler = bool (*)(QWidget *widget, QEvent *event);
    explicit WheelEventFilter(Handler handler) : m_handler(handler) {}
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Handler m_handler;
};

// Lets widget handle event with its own event handler, bypassing event
// filters. Returns the handler's answer.
bool deliverToWidget(QWidget *widget, QEvent *event);
