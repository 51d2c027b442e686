// The mouse-wheel hook: lets a control that draws its own scrolling
// surface scroll in its ordinary key handler. A hooked widget receives,
// after it has handled a wheel event itself, one key press per notch:
// 255 for a notch towards the user (down), 254 away from the user (up);
// see platform/WheelKeys.h for what counts as a notch.
//
// The hook table has 100 slots, numbered 1 to 100 (wheelHooks[0] is slot
// 1); a slot is free when it holds no living widget. A 101st hook request
// is ignored: that control simply gets no wheel keys. Start-up empties
// the table once.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class QEvent;

struct WheelHookSlot {
    QPointer<QWidget> window; // the hooked widget; null: the slot is free
};

extern std::array<WheelHookSlot, 100> wheelHooks;

// Empties every slot, unhooking widgets still hooked.
void ClearWheelHooks();

// Hooks window into the first free slot. Nothing happens when all 100
// are taken or the window is hooked already.
void HookMouseWheel(QWidget *window);

// Unhooks window and frees its slot; nothing happens when no slot holds it.
void UnhookMouseWheel(QWidget *window);

// Handles an event of a hooked window: lets the window's own handler
// process it, then for a wheel notch sends the window the key press 254
// or 255. Returns the window's own answer; false, without handling the
// event, for a window in no slot.
bool WheelWindowProc(QWidget *window, QEvent *event);
