// The keys a window keeps for itself; see the header.
#include "shell/WindowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>

namespace {

// The property that holds a widget's kept keys, as combined key values.
constexpr char kKeptKeys[] = "zkeptkeys";

int combined(QKeyCombination key)
{
    return QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()).toCombined();
}

// The push or tool button w, or nullptr: check boxes and option buttons
// keep Enter and Esc for their windows.
QAbstractButton *pressableButton(QObject *w)
{
    if (auto *b = qobject_cast<QPushButton *>(w))
        return b;
    return qobject_cast<QToolButton *>(w);
}

// The one application-wide filter. Application filters see an event
// before the widget's own filters and handlers, so it acts only on what
// no window gives another meaning: a key a window declared, and Enter or
// Esc on a focused button that neither the button nor its window took.
class WindowKeysFilter final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::ShortcutOverride) {
            // Accepting the override sends the key to the focus as an
            // ordinary key press instead of to the matching shortcut.
            auto *w = qobject_cast<QWidget *>(watched);
            auto *k = static_cast<QKeyEvent *>(e);
            if (w && IsKeptWindowKey(w, k->keyCombination())) {
                k->accept();
                return true;
            }
        } else if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->modifiers() & ~Qt::KeypadModifier)
                return false;
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if (!enter && k->key() != Qt::Key_Escape)
                return false;
            // Acted on only where the key leaves the window: at the top
            // of a window or at a child window's frame. Reaching there, it
            // went through the button, its filters and the window's own
            // handlers without being taken.
            auto *top = qobject_cast<QWidget *>(watched);
            auto *sub = qobject_cast<QMdiSubWindow *>(top);
            if (!top || (!sub && !top->isWindow()))
                return false;
            QWidget *focus = QApplication::focusWidget();
            QAbstractButton *button = pressableButton(focus);
            if (!button || !button->isEnabled() || !top->isAncestorOf(button))
                return false;
            if (enter) {
                button->click();
                return true;
            }
            // Esc from a button closes a child window, as it does from the
            // window's other controls. (A dialog takes Esc itself.)
            if (!sub || !sub->widget() || !sub->widget()->isAncestorOf(button))
                return false;
            sub->widget()->close();
            return true;
        }
        return false;
    }
};

} // namespace

void KeepWindowKeys(QWidget *owner, const QList<QKeyCombination> &keys)
{
    if (!owner)
        return;
    QVariantList list;
    for (QKeyCombination k : keys)
        list.append(combined(k));
    owner->setProperty(kKeptKeys, list);
    InstallWindowKeys();
}

bool IsKeptWindowKey(const QWidget *focus, QKeyCombination key)
{
    const int wanted = combined(key);
    for (const QWidget *w = focus; w; w = w->parentWidget()) {
        const QVariant kept = w->property(kKeptKeys);
        if (kept.isValid() && kept.toList().contains(wanted))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

void InstallWindowKeys()
{
    static QPointer<WindowKeysFilter> filter;
    if (filter || !qApp)
        return;
    filter = new WindowKeysFilter(qApp);
    qApp->installEventFilter(filter);
}
