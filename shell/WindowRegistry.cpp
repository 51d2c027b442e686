// The registry of window factories and the window opener.
#include "shell/WindowRegistry.h"

#include "shell/ShellState.h"
#include "shell/WindowKeys.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <map>

namespace {

struct Registration {
    WindowFactory factory;
    WindowInstancing instancing = WindowInstancing::Single;
};

std::map<QString, Registration> &factories()
{
    static std::map<QString, Registration> table;
    return table;
}

struct LoadedEntry {
    QString name;
    QPointer<QWidget> window;
};

// In the order of opening; closed windows drop out as they are met.
QList<LoadedEntry> &loaded()
{
    static QList<LoadedEntry> table;
    return table;
}

void forgetClosed()
{
    loaded().removeIf([](const LoadedEntry &e) { return !e.window; });
}

// The room of a child window's caption in its frame's title bar, as the
// frame lays it out (Qt's subwindow: the caption font of the title bar, a
// border of four pixels unless the style draws none).
QRect captionRoom(const QMdiSubWindow *sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    opt.icon = sub->windowIcon();
    opt.text = sub->windowTitle();
    const int border = sub->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &opt, sub) ? 0 : 4;
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(border, border, sub->width() - 2 * border, height);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, sub);
}

// A window of a fixed size may have a caption longer than its title bar,
// which the frame then cuts with "…". Over a cut caption the frame shows it
// whole as a tool tip; a caption that fits, and the title bar's buttons,
// keep the frame's own tips.
class CaptionTip final : public QObject {
public:
    explicit CaptionTip(QMdiSubWindow *sub) : QObject(sub), m_sub(sub) {}
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched != m_sub || e->type() != QEvent::ToolTip)
            return false;
        const auto *help = static_cast<QHelpEvent *>(e);
        const QRect room = captionRoom(m_sub);
        const QString caption = m_sub->windowTitle();
        const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
        if (!room.contains(help->pos()) || metrics.horizontalAdvance(caption) <= room.width())
            return false;
        QToolTip::showText(help->globalPos(), caption, m_sub, room);
        return true;
    }

private:
    QMdiSubWindow *m_sub;
};

// Closes the dialog that hosts a plain widget when the widget closes.
class CloseRelay final : public QObject {
public:
    explicit CloseRelay(QDialog *dialog) : QObject(dialog), m_dialog(dialog) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Close && m_dialog)
            m_dialog->done(QDialog::Rejected);
        return false;
    }

private:
    QPointer<QDialog> m_dialog;
};

// Whether c can take the focus as a window's control: a descendant of
// window that takes the focus by Tab, enabled and not hidden within it.
bool takesFocus(const QWidget *window, const QWidget *c)
{
    return c && c != window && window->isAncestorOf(c) && c->isEnabled() &&
           c->isVisibleTo(window) && (c->focusPolicy() & Qt::TabFocus);
}

// Shows w modal, owned by owner, and returns when it closes; w is
// deleted afterwards.
void runModal(QWidget *w, QWidget *owner)
{
    InstallWindowKeys();
    QPointer<QWidget> guard(w);
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        // Chosen before the showing, it is the control the window's
        // activation gives the focus to.
        GiveWindowFocus(dialog);
        dialog->exec();
    } else {
        QDialog host(owner);
        host.setWindowTitle(w->windowTitle());
        host.setWindowIcon(w->windowIcon());
        // The window keeps the size it gave itself: a layout alone would
        // size the dialog by the window's size hint, which a window that
        // places its controls itself does not have (a dialog of no size
        // is never shown, and its modal loop could not be left).
        const QSize size = w->size();
        // Moving into the dialog forgets the control the window chose for
        // the focus; it is chosen again there.
        const QPointer<QWidget> chosen = w->focusWidget();
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        layout->addWidget(w);
        host.resize(size);
        w->installEventFilter(new CloseRelay(&host));
        w->show();
        if (chosen && chosen != w && w->isAncestorOf(chosen))
            chosen->setFocus();
        GiveWindowFocus(w);
        host.exec();
    }
    delete guard.data();
}

QWidget *makeWindow(const QString &name)
{
    const auto it = factories().find(name);
    if (it == factories().end() || !it->second.factory)
        return nullptr;
    QWidget *w = it->second.factory();
    if (w) {
        forgetClosed();
        loaded().append({name, w});
    }
    return w;
}

} // namespace

void RegisterWindow(const QString &name, WindowFactory factory, WindowInstancing instancing)
{
    factories()[name] = {std::move(factory), instancing};
}

bool IsWindowRegistered(const QString &name)
{
    const auto it = factories().find(name);
    return it != factories().end() && it->second.factory;
}

namespace {

bool opensNewEachTime(const QString &name)
{
    const auto it = factories().find(name);
    return it != factories().end() && it->second.instancing == WindowInstancing::NewEachOpening;
}

} // namespace

QStringList RegisteredWindows()
{
    QStringList names;
    for (const auto &entry : factories())
        names.append(entry.first);
    return names;
}

QWidget *LoadedWindow(const QString &name)
{
    forgetClosed();
    for (qsizetype i = loaded().size() - 1; i >= 0; --i)
        if (loaded()[i].name == name)
            return loaded()[i].window.data();
    return nullptr;
}

QList<QWidget *> LoadedWindows()
{
    forgetClosed();
    QList<QWidget *> out;
    for (const LoadedEntry &e : loaded())
        out.append(e.window.data());
    return out;
}

QWidget *ShowChildWindow(const QString &window, QWidget *parentWindow, const QString &parameter,
                         ChildOpening opening)
{
    gParameter = parameter;
    if (!IsWindowRegistered(window))
        return nullptr;
    InstallWindowKeys();
    // A window of several instances is loaded anew at every opening,
    // unless the caller asks for the one already open.
    const bool fresh = opensNewEachTime(window) && opening == ChildOpening::AsRegistered;
    QWidget *w = fresh ? nullptr : LoadedWindow(window);
    if (QApplication::activeModalWidget()) {
        // A modeless window cannot be shown while a modal one is open: the
        // window is shown modal instead, as a top-level window.
        if (!w)
            w = makeWindow(window);
        if (!w)
            return nullptr;
        gParameter = parameter;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
            sub->setWidget(nullptr);
            sub->deleteLater();
        }
        w->setParent(nullptr);
        runModal(w, nullptr);
        return nullptr;
    }
    QMdiArea *desktop = parentWindow ? parentWindow->findChild<QMdiArea *>() : nullptr;
    if (!w) {
        w = makeWindow(window);
        if (!w)
            return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (desktop) {
            QMdiSubWindow *sub = desktop->addSubWindow(w);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            // A window that closes itself takes its frame with it.
            QObject::connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
            sub->setWindowIcon(w->windowIcon());
            sub->installEventFilter(new CaptionTip(sub));
        }
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        sub->show();
        w->show();
        if (desktop)
            desktop->setActiveSubWindow(sub);
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    if (parentWindow)
        parentWindow->setFocus();
    GiveWindowFocus(w);
    return w;
}

void GiveWindowFocus(QWidget *window)
{
    if (!window)
        return;
    // The control the window chose while it loaded, or the one that had
    // the focus when the window was last left.
    QWidget *target = window->focusWidget();
    const bool chosen = target && target != window && window->isAncestorOf(target) &&
                        target->isEnabled() && target->isVisibleTo(window);
    if (!chosen) {
        target = nullptr;
        for (QWidget *c = window->nextInFocusChain(); c && c != window; c = c->nextInFocusChain())
            if (takesFocus(window, c)) {
                target = c;
                break;
            }
    }
    (target ? target : window)->setFocus(Qt::ActiveWindowFocusReason);
}

bool ShowModalWindow(const QString &window, QWidget *owner)
{
    if (!IsWindowRegistered(window))
        return false;
    QWidget *w = makeWindow(window);
    if (!w)
        return false;
    runModal(w, owner);
    return true;
}

void resetWindowRegistry()
{
    const QList<LoadedEntry> open = loaded();
    for (const LoadedEntry &e : open) {
        const QPointer<QWidget> &w = e.window;
        if (!w)
            continue;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            delete sub;
        else
            delete w.data();
    }
    loaded().clear();
    factories().clear();
}
