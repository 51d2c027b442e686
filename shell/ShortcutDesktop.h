// The shortcuts on the main window's desktop: a label and an icon for
// each, the built-in shortcut first, loaded from the shortcut files when
// the main window loads and their positions written back when it closes.
// It turns presses, drags and releases on the labels and icons into
// clicks, double clicks and moves, right clicks into the pop-up menus
// (shell/PopupMenus.h), and lays the shortcuts out again when the main
// window's size changes once its start-up is over. The files, the layout
// arithmetic and the click timing are shell/Shortcuts.h; the editor is
// shell/kyol.h.
//
// Invariant: position 0 is the built-in shortcut, always present; every
// other position has its own file name, and no two share one.
#pragma once

#include "shell/Shortcuts.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QSize>

#include <chrono>

class QLabel;
class QMouseEvent;
class QResizeEvent;
class QTimer;
class QWidget;
class anamenu;

class ShortcutDesktop : public QObject {
    Q_OBJECT
public:
    // Makes the built-in shortcut on main's desktop, in the label look of
    // the view settings main has applied.
    explicit ShortcutDesktop(anamenu *main);
    ~ShortcutDesktop() override;

    // The desktop of main, or nullptr.
    static ShortcutDesktop *of(QWidget *main);

    // Reads every shortcut file of the folder onto the desktop.
    void LoadShortcuts();
    void RunShortcut(int16_t position);
    void ArrangeShortcuts();
    // Deletes the shortcut and its own file (the built-in one refuses).
    void DeleteShortcut(int16_t position);
    void MoveDraggedShortcut(bool labelDragged, double x, double y, int16_t position);
    // The provisional shortcut at the last right-click point, and the
    // editor for it.
    void NewShortcut();
    // Writes X and Y of every shortcut into its own file.
    void SavePositions();

    int count() const { return int(m_items.size()); }
    QLabel *label(int position) const;
    QLabel *icon(int position) const;
    QPointF labelPos(int position) const;
    QPointF iconPos(int position) const;
    // The name of the shortcut's own file as the folder lists it,
    // extension included ("Kasa.KYT"); empty for one not saved yet.
    QString fileName(int position) const;
    void setFileName(int position, const QString &name);
    // Sets the label's text; its left edge stays and the icon does not move.
    void setLabelText(int position, const QString &text);
    void setIconPicture(int position, const QPixmap &picture);
    QPixmap iconPicture(int position) const;
    // Appends a shortcut whose icon takes over the built-in picture;
    // returns its position.
    int append(const QString &labelText, const QPointF &labelPos);
    void remove(int position);

    // The look of the built-in label, which later labels take over.
    void setBuiltInLook(const QColor &back, const QColor &fore, const QFont &font);

    // The click timer: 500 ms; tests lengthen it and tick by hand.
    QTimer *Timer1;
    void Timer1_Timer();
    const ShortcutClicks &clicks() const { return m_clicks; }

    // The main window's start-up: its maximized show is over once the
    // window is shown and its size has held for startUpQuiet; then the
    // shortcuts stand placed for that size, and every later change of it
    // arranges them (see mainWindowResized). The timer runs from the
    // showing and starts again at each change of size until then; tests
    // lengthen startUpQuiet and let the timer run out by hand.
    QTimer *startUpTimer;
    static inline std::chrono::milliseconds startUpQuiet{1500};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item {
        QPointer<QLabel> label;
        QPointer<QLabel> icon;
        QString fileName;
        QPointF labelPos;
        QPointF iconPos;
    };
    struct Hit {
        int position = -1;
        bool onLabel = false;
    };
    QLabel *makeLabel(const QString &text);
    QLabel *makeIcon();
    void place(int position, const QPointF &labelPos, const QPointF &iconPos);
    double labelWidth(int position) const;
    void renumber();
    Hit hitAt(const QPointF &point, int exceptPosition) const;
    Hit hitOf(QObject *element) const;
    void click(int16_t position);
    void mousePress(QObject *element, QMouseEvent *e);
    void mouseMove(QMouseEvent *e);
    void mouseRelease(QMouseEvent *e);
    QPointF desktopPoint(QMouseEvent *e) const;

    anamenu *m_main;
    QWidget *m_surface; // the desktop's viewport
    QList<Item> m_items;
    ShortcutClicks m_clicks;
    bool draggedOverDesktop = false;
    bool m_dragging = false;
    int m_dragPosition = -1;
    bool m_dragLabel = false;
    DragSnapshot m_snapshot;
    QRectF m_dragStartRect;
    bool m_startingUp = true;
    bool m_shown = false; // the window system has shown the main window
    QSize m_placedFor;    // the main window's size the places stand for
    bool m_arrangeQueued = false;
    void mainWindowExposed();
    void mainWindowResized(QResizeEvent *event);
    void endStartUp();
    void arrangeOnceSettled();
};

// The main window's steps: making the desktop with its built-in shortcut
// before the window shows itself (so that the desktop sees its showing
// and every change of its size from the start), loading the shortcuts
// (writing the built-in file when the folder holds none) and writing
// their positions.
void PrepareDesktopShortcuts(anamenu *main);
void LoadDesktopShortcuts(anamenu *main);
void SaveShortcutPositions(anamenu *main);
