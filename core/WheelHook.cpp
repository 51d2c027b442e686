// The wheel hook table over the platform's wheel event filter.
#include "core/WheelHook.h"

#include "platform/WheelKeys.h"

#include <QEvent>
#include <QWheelEvent>

// A slot is free while its window is null; with all 100 slots taken, HookMouseWheel hooks nothing.
std::array<WheelHookSlot, 100> wheelHooks;

namespace {

WheelEventFilter &wheelFilter()
{
    // One filter, built on first use, is shared by every hooked window and hands its events to
    // WheelWindowProc.
    static WheelEventFilter filter(&WheelWindowProc);
    return filter;
}

WheelHookSlot *slotOf(QWidget *window)
{
    if (!window)
        return nullptr;
    for (WheelHookSlot &s : wheelHooks)
        if (s.window == window)
            return &s;
    return nullptr;
}

} // namespace

void ClearWheelHooks()
{
    for (WheelHookSlot &s : wheelHooks) {
        if (s.window)
            s.window->removeEventFilter(&wheelFilter());
        s.window.clear();
    }
}

void HookMouseWheel(QWidget *window)
{
    // A window already in the table is not hooked again, so its filter is installed once.
    if (!window || slotOf(window))
        return;
    for (WheelHookSlot &s : wheelHooks)
        if (s.window.isNull()) {
            s.window = window;
            window->installEventFilter(&wheelFilter());
            return;
        }
}

void UnhookMouseWheel(QWidget *window)
{
    WheelHookSlot *s = slotOf(window);
    if (!s)
        return;
    window->removeEventFilter(&wheelFilter());
    s->window.clear();
}

bool WheelWindowProc(QWidget *window, QEvent *event)
{
    // Events of windows not in the table are left alone.
    if (!slotOf(window))
        return false;
    // The event reaches the widget first, and that delivery's result is what is returned; the key
    // is sent only afterwards.
    const bool result = deliverToWidget(window, event);
    if (event->type() == QEvent::Wheel) {
        const int key = wheelNotchKey(*static_cast<QWheelEvent *>(event));
        // wheelNotchKey gives 0 when the event makes no key to send.
        if (key)
            sendWheelKey(window, key);
    }
    return result;
}
