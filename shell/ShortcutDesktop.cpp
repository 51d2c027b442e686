// The shortcuts on the main window's desktop; see the header.
#include "shell/ShortcutDesktop.h"

#include "platform/MessageSeam.h"
#include "platform/SafeFile.h"
#include "shell/Dispatcher.h"
#include "shell/PopupMenus.h"
#include "shell/ShellState.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace {

QPointF rounded(const QPointF &p)
{
    return {std::round(p.x()), std::round(p.y())};
}

// A picture read by its content, or a null one; no message (loading
// passes over pictures it cannot read).
QPixmap readPicture(const QString &file)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return QPixmap::fromImage(reader.read());
}

} // namespace

ShortcutDesktop::ShortcutDesktop(anamenu *main)
    : QObject(main), Timer1(new QTimer(this)), startUpTimer(new QTimer(this)), m_main(main),
      m_surface(main->desktop()->viewport())
{
    setObjectName(QStringLiteral("shortcutDesktop"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &ShortcutDesktop::Timer1_Timer);
    startUpTimer->setObjectName(QStringLiteral("startUpTimer"));
    startUpTimer->setSingleShot(true);
    startUpTimer->setInterval(startUpQuiet);
    connect(startUpTimer, &QTimer::timeout, this, &ShortcutDesktop::endStartUp);
    m_surface->installEventFilter(this);
    // The shortcuts follow the main window's own size, not the desktop's
    // inner area, which child windows and the scroll bars they bring
    // change as well.
    m_main->installEventFilter(this);
    Item builtIn;
    builtIn.label = makeLabel(ShortcutLabelText(QString::fromUtf16(kBuiltInShortcutName)));
    builtIn.icon = makeIcon();
    builtIn.fileName = BuiltInShortcutFile();
    builtIn.icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    m_items.append(builtIn);
    setBuiltInLook(main->labelBack, main->labelFore, main->labelFont);
    const QPointF at(5, 46);
    place(0, at, IconPlaceForLabel(at, labelWidth(0)));
    renumber();
}

ShortcutDesktop::~ShortcutDesktop()
{
    for (const Item &item : m_items) {
        delete item.label.data();
        delete item.icon.data();
    }
}

ShortcutDesktop *ShortcutDesktop::of(QWidget *main)
{
    return main ? main->findChild<ShortcutDesktop *>(QString(), Qt::FindDirectChildrenOnly)
                : nullptr;
}

QLabel *ShortcutDesktop::makeLabel(const QString &text)
{
    auto *l = new QLabel(text, m_surface);
    l->setAutoFillBackground(true);
    l->setProperty("zlook", QStringLiteral("none"));
    if (!m_items.isEmpty() && m_items[0].label) {
        // Later labels take over the built-in label's look.
        l->setPalette(m_items[0].label->palette());
        l->setFont(m_items[0].label->font());
    }
    l->adjustSize();
    l->installEventFilter(this);
    l->lower();
    l->show();
    return l;
}

QLabel *ShortcutDesktop::makeIcon()
{
    auto *i = new QLabel(m_surface);
    i->setScaledContents(true);
    i->resize(32, 32);
    i->setProperty("zlook", QStringLiteral("none"));
    i->installEventFilter(this);
    i->lower();
    i->show();
    return i;
}

void ShortcutDesktop::setBuiltInLook(const QColor &back, const QColor &fore, const QFont &font)
{
    QLabel *l = m_items[0].label;
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, fore);
    l->setPalette(pal);
    l->setFont(font);
    l->adjustSize();
}

QLabel *ShortcutDesktop::label(int position) const
{
    return position >= 0 && position < m_items.size() ? m_items[position].label.data() : nullptr;
}

QLabel *ShortcutDesktop::icon(int position) const
{
    return position >= 0 && position < m_items.size() ? m_items[position].icon.data() : nullptr;
}

QPointF ShortcutDesktop::labelPos(int position) const
{
    return m_items.value(position).labelPos;
}

QPointF ShortcutDesktop::iconPos(int position) const
{
    return m_items.value(position).iconPos;
}

QString ShortcutDesktop::fileName(int position) const
{
    return m_items.value(position).fileName;
}

void ShortcutDesktop::setFileName(int position, const QString &name)
{
    if (position > 0 && position < m_items.size())
        m_items[position].fileName = name;
}

void ShortcutDesktop::setLabelText(int position, const QString &text)
{
    if (QLabel *l = label(position)) {
        l->setText(text);
        l->adjustSize();
    }
}

void ShortcutDesktop::setIconPicture(int position, const QPixmap &picture)
{
    if (QLabel *i = icon(position))
        i->setPixmap(picture);
}

QPixmap ShortcutDesktop::iconPicture(int position) const
{
    QLabel *i = icon(position);
    return i ? i->pixmap() : QPixmap();
}

double ShortcutDesktop::labelWidth(int position) const
{
    QLabel *l = label(position);
    return l ? l->width() : 0;
}

void ShortcutDesktop::place(int position, const QPointF &labelPos, const QPointF &iconPos)
{
    Item &item = m_items[position];
    item.labelPos = labelPos;
    item.iconPos = iconPos;
    if (item.label)
        item.label->move(rounded(labelPos).toPoint());
    if (item.icon)
        item.icon->move(rounded(iconPos).toPoint());
}

void ShortcutDesktop::renumber()
{
    // The controls are named as the control arrays were, by position.
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].label)
            m_items[i].label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        if (m_items[i].icon)
            m_items[i].icon->setObjectName(QStringLiteral("Image1(%1)").arg(i));
    }
}

int ShortcutDesktop::append(const QString &labelText, const QPointF &at)
{
    Item item;
    item.label = makeLabel(labelText);
    item.icon = makeIcon();
    item.icon->setPixmap(iconPicture(0));
    m_items.append(item);
    const int position = int(m_items.size()) - 1;
    place(position, at, IconPlaceForLabel(at, labelWidth(position)));
    renumber();
    return position;
}

void ShortcutDesktop::remove(int position)
{
    if (position <= 0 || position >= m_items.size())
        return;
    const Item item = m_items.takeAt(position);
    delete item.label.data();
    delete item.icon.data();
    if (m_dragging)
        m_dragging = false;
    renumber();
}

void ShortcutDesktop::LoadShortcuts()
{
    for (const QString &name : ShortcutFileNames()) {
        ShortcutFileData data;
        if (!ReadShortcutFile(name, &data))
            continue;
        if (IsBuiltInShortcutFile(name)) {
            m_items[0].fileName = name;
            const QPointF at(data.x, data.y);
            place(0, at, IconPlaceForLabel(at, labelWidth(0)));
            continue;
        }
        const int position = append(ShortcutLabelText(ShortcutName(name)), QPointF(data.x, data.y));
        m_items[position].fileName = name;
        if (data.icon.isEmpty()) {
            setIconPicture(position, QPixmap());
        } else {
            const QPixmap picture = readPicture(data.icon);
            if (!picture.isNull())
                setIconPicture(position, picture);
        }
    }
}

void ShortcutDesktop::RunShortcut(int16_t position)
{
    if (position < 0 || position >= m_items.size())
        return;
    if (position == 0) {
        RunProgram(-1, QString());
        return;
    }
    ShortcutFileData data;
    const QString name = m_items[position].fileName;
    const bool found = !name.isEmpty() && ReadShortcutFile(name, &data);
    const std::optional<int16_t> program = ShortcutProgram(data, found);
    if (!program) {
        MsgBox(QStringLiteral("Program Bulunamadı"), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena Zidurara"));
        return;
    }
    RunProgram(*program, data.param);
}

void ShortcutDesktop::ArrangeShortcuts()
{
    QList<double> widths;
    for (int i = 0; i < m_items.size(); ++i)
        widths.append(labelWidth(i));
    const QList<ShortcutPlace> places = ArrangeShortcutPlaces(widths, m_surface->height());
    for (int i = 0; i < places.size(); ++i)
        place(i, places[i].label, places[i].icon);
}

void ShortcutDesktop::DeleteShortcut(int16_t position)
{
    if (position < 0 || position >= m_items.size())
        return;
    if (position == 0) {
        MsgBox(QStringLiteral("Bu Kısa yolu silemezsiniz"), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena"));
        return;
    }
    const QString name = m_items[position].fileName;
    if (!name.isEmpty())
        durable::remove(ShortcutFilePath(name)); // a failure is passed over
    remove(position);
}

void ShortcutDesktop::MoveDraggedShortcut(bool labelDragged, double x, double y, int16_t position)
{
    if (position < 0 || position >= m_items.size())
        return;
    const ShortcutPlace p = MoveDraggedPlace(labelDragged, QPointF(x, y), m_snapshot);
    place(position, p.label, p.icon);
}

void ShortcutDesktop::NewShortcut()
{
    append(QStringLiteral(" Yeni "), QPointF(gDesktopClickX, gDesktopClickY));
    ShowModalWindow(QStringLiteral("kyol"), m_main);
}

void ShortcutDesktop::SavePositions()
{
    for (const Item &item : m_items)
        if (!item.fileName.isEmpty())
            WriteShortcutPosition(item.fileName, item.labelPos.x(), item.labelPos.y());
}

void ShortcutDesktop::Timer1_Timer()
{
    m_clicks.tick();
}

void ShortcutDesktop::click(int16_t position)
{
    gShortcutIndex = position;
    const std::optional<int16_t> run = m_clicks.click(position);
    if (m_clicks.timerRunning() && !Timer1->isActive())
        Timer1->start();
    if (!m_clicks.timerRunning())
        Timer1->stop();
    if (run)
        RunShortcut(*run);
}

ShortcutDesktop::Hit ShortcutDesktop::hitAt(const QPointF &point, int exceptPosition) const
{
    const QPoint p = point.toPoint();
    // The topmost element wins: later shortcuts lie over earlier ones.
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        if (i == exceptPosition)
            continue;
        const Item &item = m_items[i];
        if (item.label && item.label->isVisible() && item.label->geometry().contains(p))
            return {i, true};
        if (item.icon && item.icon->isVisible() && item.icon->geometry().contains(p))
            return {i, false};
    }
    return {};
}

ShortcutDesktop::Hit ShortcutDesktop::hitOf(QObject *element) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].label == element)
            return {i, true};
        if (m_items[i].icon == element)
            return {i, false};
    }
    return {};
}

QPointF ShortcutDesktop::desktopPoint(QMouseEvent *e) const
{
    return m_surface->mapFromGlobal(e->globalPosition());
}

void ShortcutDesktop::mousePress(QObject *element, QMouseEvent *e)
{
    const Hit hit = element == m_surface ? hitAt(desktopPoint(e), -1) : hitOf(element);
    if (e->button() == Qt::RightButton) {
        if (hit.position >= 0) {
            gShortcutIndex = int16_t(hit.position);
            ShowShortcutMenu(m_main, e->globalPosition().toPoint());
        } else {
            const QPointF p = desktopPoint(e);
            gDesktopClickX = int32_t(std::lround(p.x()));
            gDesktopClickY = int32_t(std::lround(p.y()));
            gParameter = QStringLiteral("yeni");
            gShortcutIndex = -1;
            ShowDesktopMenu(m_main, e->globalPosition().toPoint());
        }
        return;
    }
    if (e->button() != Qt::LeftButton || hit.position < 0)
        return;
    // A press starts a drag of the element; the release decides whether
    // it was a click.
    const Item &item = m_items[hit.position];
    QLabel *dragged = hit.onLabel ? item.label.data() : item.icon.data();
    m_dragging = true;
    m_dragPosition = hit.position;
    m_dragLabel = hit.onLabel;
    const QPointF p = desktopPoint(e);
    m_snapshot.grab = rounded(p - QPointF(dragged->pos()));
    m_snapshot.icon = rounded(item.iconPos);
    m_snapshot.label = rounded(item.labelPos);
    m_dragStartRect = dragged->geometry();
}

void ShortcutDesktop::mouseMove(QMouseEvent *e)
{
    if (!m_dragging)
        return;
    const QPointF p = desktopPoint(e);
    if (hitAt(p, m_dragPosition).position >= 0)
        return; // over another shortcut: nothing moves
    if (!draggedOverDesktop && m_dragStartRect.contains(p))
        return; // not yet off the element: may still be a click
    draggedOverDesktop = true;
    MoveDraggedShortcut(m_dragLabel, p.x(), p.y(), int16_t(m_dragPosition));
}

void ShortcutDesktop::mouseRelease(QMouseEvent *e)
{
    if (!m_dragging || e->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    const QPointF p = desktopPoint(e);
    const Hit other = hitAt(p, m_dragPosition);
    const bool wasOverDesktop = draggedOverDesktop;
    draggedOverDesktop = false;
    if (other.position >= 0) {
        if (!wasOverDesktop)
            click(int16_t(other.position));
    } else if (!wasOverDesktop) {
        click(int16_t(m_dragPosition));
    } else {
        MoveDraggedShortcut(m_dragLabel, p.x(), p.y(), int16_t(m_dragPosition));
    }
}

bool ShortcutDesktop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_main) {
        if (event->type() == QEvent::Show) {
            // The window system's showing is heard on the main window's
            // own window, made by now and not yet shown.
            if (QWindow *window = m_main->windowHandle())
                window->installEventFilter(this);
        } else if (event->type() == QEvent::Resize) {
            mainWindowResized(static_cast<QResizeEvent *>(event));
        }
        return QObject::eventFilter(watched, event);
    }
    if (watched->isWindowType()) {
        // The main window's own window: only its showing is heard here;
        // its mouse events reach the desktop through the widgets.
        if (event->type() == QEvent::Expose && watched == m_main->windowHandle())
            mainWindowExposed();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched == m_surface || hitOf(watched).position >= 0) {
            mousePress(watched, static_cast<QMouseEvent *>(event));
            return watched != m_surface;
        }
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            mouseMove(static_cast<QMouseEvent *>(event));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            mouseRelease(static_cast<QMouseEvent *>(event));
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The shortcuts are placed for one size of the main window, and a change
// of that size arranges them. The program shows the window maximized, and
// window managers carry that out each in their own way: some give the
// window its size before they show it, some show it at a size of their own
// and maximize it after (fluxbox), some never maximize it, and their words
// of the window's state come before its size, after it or not at all. So
// neither the words nor their order decide: the start-up is over once the
// window is shown and its size has held for startUpQuiet, and whatever
// size it has then is the one the places read from the files stand for.
// A word of the window's state changes no size and arranges nothing.
void ShortcutDesktop::mainWindowExposed()
{
    if (!m_startingUp || !m_main->windowHandle()->isExposed())
        return;
    m_shown = true;
    startUpTimer->start();
}

void ShortcutDesktop::mainWindowResized(QResizeEvent *event)
{
    if (m_startingUp) {
        // The window system is still carrying the maximized show out.
        if (m_shown)
            startUpTimer->start();
        return;
    }
    // The window's own size, not the event's: when the window system
    // gives two sizes at once, the event of the first can come when the
    // window has the second already, and no event follows for it.
    if (m_main->size() == m_placedFor)
        return;
    m_placedFor = m_main->size();
    // A size the program gives the window itself (sent before the window
    // system has it) is not a change of the window's size by the user or
    // the window system; the places stand for it as they are.
    if (event->spontaneous())
        arrangeOnceSettled();
}

void ShortcutDesktop::endStartUp()
{
    m_startingUp = false;
    m_placedFor = m_main->size();
}

void ShortcutDesktop::arrangeOnceSettled()
{
    // Arranged once the main window has laid its desktop out for the new
    // size: the height the columns wrap at is the desktop's.
    if (m_arrangeQueued)
        return;
    m_arrangeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_arrangeQueued = false;
            ArrangeShortcuts();
        },
        Qt::QueuedConnection);
}

void PrepareDesktopShortcuts(anamenu *main)
{
    if (!ShortcutDesktop::of(main))
        new ShortcutDesktop(main);
}

void LoadDesktopShortcuts(anamenu *main)
{
    PrepareDesktopShortcuts(main);
    if (ShortcutFileNames().isEmpty()) {
        CreateDefaultShortcutFile();
        return;
    }
    // The places read from the files hold through the window system's
    // sizing of the window at its showing, however late it comes, and
    // until the window's size changes after that (mainWindowResized).
    ShortcutDesktop::of(main)->LoadShortcuts();
}

void SaveShortcutPositions(anamenu *main)
{
    if (auto *desk = ShortcutDesktop::of(main))
        desk->SavePositions();
}
