// The main window `anamenu`: the frame of the work on one
// open company. It holds the main menu, from which every working window
// is opened through the window registry (shell/WindowRegistry.h), and the
// desktop (a QMdiArea) in which those windows open as child windows.
// Loading reads the company parameters and the view settings and warns
// when the company database is of another version; closing it closes the
// company database and ends the program, unless the user is changing
// company.
//
// A menu item that opens a window stays disabled while no factory is
// registered for that window; the items disabled or hidden by design stay
// so whatever is registered.
#pragma once

#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>

class QAction;

// The desktop: its colour, with the desktop picture drawn over it. It
// shows scroll bars while a window reaches past its edges.
class Desktop : public QMdiArea {
    Q_OBJECT
public:
    explicit Desktop(QWidget *parent = nullptr);
    void setBackColor(const QColor &color);
    QColor backColor() const { return m_color; }
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QPixmap m_picture;
    QPixmap m_scaled; // m_picture covering a viewport of m_scaledFor
    QSize m_scaledFor;
};

class anamenu : public QMainWindow {
    Q_OBJECT
public:
    explicit anamenu(QWidget *parent = nullptr);

    // The loading steps: parameters, view settings, showing the window,
    // the database-version check. False, after a message naming the file
    // with the system's reason, when the company's firma.ini is there but
    // cannot be read: nothing further is loaded and the window not shown.
    bool Load();
    // Applies the view settings of this computer.
    void LoadViewSettings();
    // The database-version check of the loading: warns when genel holds
    // another version than the program's, or no row.
    void CheckDatabaseVersion();

    Desktop *desktop() const { return m_desktop; }
    // The menu item or sub-menu of that name (objectName), or nullptr.
    QAction *menuItem(const QString &name) const;
    // Enables each window item whose window is registered.
    void refreshMenuItems();

    // The look of the desktop shortcut labels from the view settings.
    QColor labelBack;
    QColor labelFore;
    QFont labelFont;

    // Menu actions.
    void mnusirdeg_Click();   // change company
    void amnukdv1_Click();    // VAT-return program
    void amnukulkitap_Click(); // help

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void runItem(int row);

    Desktop *m_desktop;
};

// The hand-over marker that the VAT-return program finds at the start of
// the clipboard text, before the company folder.
inline constexpr const char16_t *kVatHandOverMarker = u"TV1";
// The companion VAT-return program in the program folder.
inline constexpr const char16_t *kVatProgramName = u"Vergon";

// Makes, loads and shows the main window. nullptr, no window left, when
// its loading failed (the company's parameters could not be read; told):
// the caller then leaves the company unopened.
anamenu *ShowMainWindow();
// The one open, or nullptr.
anamenu *MainWindow();

// Changes company, the one way for the menu, the desktop pop-up menu and
// program number 1: refused with a message while a working window is
// loaded; otherwise shows the login window, sets gChangingCompany,
// closes the company database and closes the main window. True when the
// change went ahead.
bool ChangeCompany();

// The main menu's items, for tests and for the shortcut editor: name,
// and the window the item opens (empty for an item that opens none).
struct MainMenuItem {
    QString name;
    QString window;
};
QList<MainMenuItem> MainMenuItems();
