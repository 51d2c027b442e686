// The mouse-wheel hook: which wheel steps become the keys 254 and 255, in
// what order the hooked surface sees them, and how slots are taken.
#include "core/WheelHook.h"

#include "platform/WheelKeys.h"

#include "support/ZTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

namespace {

// A drawing surface that logs what reaches its own handlers.
class Surface : public QWidget {
public:
    // Each entry is "wheel", "key N" for a key isWheelKey recognises, or "keyboard N" for any
    // other key.
    QStringList log;

protected:
    void wheelEvent(QWheelEvent *e) override
    {
        log << QStringLiteral("wheel");
        e->accept();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        // isWheelKey tells the keys made from wheel steps apart from typed ones, so a PageDown
        // click logs as "keyboard".
        log << (isWheelKey(*e) ? QStringLiteral("key %1").arg(e->key())
                               : QStringLiteral("keyboard %1").arg(e->key()));
    }
};

// The event has no pixel delta and its angle delta is vertical (0, delta) unless angle is given.
// sendEvent delivers it synchronously, so the log is complete on return.
void turnWheel(QWidget *w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButtons buttons = Qt::NoButton, QPoint angle = QPoint())
{
    const QPointF pos(5, 5);
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), angle.isNull() ? QPoint(0, delta) : angle,
                  buttons, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class WheelHookTest : public ZTest {};

// Only one exact notch with no modifier and no button becomes a key: -120 gives 255 and 120 gives
// 254, each logged after the wheel. A step of -40 or of -240 gives none.
TEST_F(WheelHookTest, OneNotchBecomesOneKeyAfterTheWheelEvent)
{
    struct Case {
        const char *name;
        int delta;
        Qt::KeyboardModifiers mods;
        Qt::MouseButtons buttons;
        QStringList expected;
    } cases[] = {
        {"notch down", -120, Qt::NoModifier, Qt::NoButton, {"wheel", "key 255"}},
        {"notch up", 120, Qt::NoModifier, Qt::NoButton, {"wheel", "key 254"}},
        {"Ctrl held", -120, Qt::ControlModifier, Qt::NoButton, {"wheel"}},
        {"Shift held", 120, Qt::ShiftModifier, Qt::NoButton, {"wheel"}},
        {"button held", -120, Qt::NoModifier, Qt::LeftButton, {"wheel"}},
        {"high-resolution step", -40, Qt::NoModifier, Qt::NoButton, {"wheel"}},
        {"two notches at once", -240, Qt::NoModifier, Qt::NoButton, {"wheel"}},
    };
    // Each case hooks a new surface and unhooks it at the end, so the cases do not fill slots for
    // one another.
    for (const Case &c : cases) {
        Surface s;
        HookMouseWheel(&s);
        turnWheel(&s, c.delta, c.mods, c.buttons);
        EXPECT_EQ(s.log, c.expected) << c.name;
        UnhookMouseWheel(&s);
    }
}

TEST_F(WheelHookTest, OnlyHookedSurfacesGetKeys)
{
    Surface s;
    // Before the hook and after the unhook, the turn logs only "wheel".
    turnWheel(&s, -120);
    HookMouseWheel(&s);
    turnWheel(&s, -120);
    UnhookMouseWheel(&s);
    turnWheel(&s, -120);
    EXPECT_EQ(s.log, (QStringList{"wheel", "wheel", "key 255", "wheel"}));

    // A typed key is still the keyboard's.
    HookMouseWheel(&s);
    s.log.clear();
    QTest::keyClick(&s, Qt::Key_PageDown);
    // A sideways step, angle (-120, 0), is a full notch yet gives no key.
    turnWheel(&s, 0, Qt::NoModifier, Qt::NoButton, QPoint(-120, 0)); // sideways
    EXPECT_EQ(s.log, (QStringList{QStringLiteral("keyboard %1").arg(Qt::Key_PageDown), "wheel"}));
}

TEST_F(WheelHookTest, SlotsAreTakenFromTheFirstFree)
{
    Surface a, b, c;
    HookMouseWheel(&a);
    HookMouseWheel(&b);
    // Hooking a surface again takes no second slot, so b stays in slot 1 and slot 2 stays empty.
    HookMouseWheel(&a); // already hooked: no second slot
    EXPECT_EQ(wheelHooks[0].window, &a);
    EXPECT_EQ(wheelHooks[1].window, &b);
    EXPECT_TRUE(wheelHooks[2].window.isNull());
    UnhookMouseWheel(&a);
    // Unhooking a freed slot 0, and c takes it rather than slot 2.
    HookMouseWheel(&c);
    EXPECT_EQ(wheelHooks[0].window, &c);

    // Once the slots are cleared, c's turn logs only the wheel event.
    ClearWheelHooks();
    for (const WheelHookSlot &slot : wheelHooks)
        EXPECT_TRUE(slot.window.isNull());
    turnWheel(&c, -120);
    EXPECT_EQ(c.log, QStringList{"wheel"});
}

TEST_F(WheelHookTest, TheHundredAndFirstSurfaceGetsNoKeys)
{
    std::vector<std::unique_ptr<Surface>> surfaces;
    // Slots 0 to 99 fill with the first hundred surfaces, and the hundred-and-first finds no slot.
    for (int i = 0; i < 101; ++i) {
        surfaces.push_back(std::make_unique<Surface>());
        HookMouseWheel(surfaces.back().get());
    }
    turnWheel(surfaces[99].get(), 120);
    turnWheel(surfaces[100].get(), 120);
    EXPECT_EQ(surfaces[99]->log, (QStringList{"wheel", "key 254"}));
    EXPECT_EQ(surfaces[100]->log, QStringList{"wheel"});

    // A destroyed surface's slot is free again.
    surfaces[5].reset();
    Surface late;
    HookMouseWheel(&late);
    EXPECT_EQ(wheelHooks[5].window, &late);
}
