// The pop-up menus of the desktop, of the desktop shortcuts and of the
// voucher window's grid, held by the hidden window `Form1` (a child of
// the main window, never shown). The desktop opens the first two at the
// pointer (shell/ShortcutDesktop.h); the voucher window opens the third
// with ShowVoucherMenu, whose items send their keys to the grid as if
// pressed there. Menus are shown without waiting (QMenu::popup): an item
// runs after its menu has closed.
#pragma once

#include <QPoint>
#include <QWidget>

#include <cstdint>

class QAction;
class QMenu;

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(QWidget *main);

    QMenu *mainmenu;   // the desktop
    QMenu *mnuana;     // a shortcut
    QMenu *amnufisler; // the voucher grid

    // The item of that name in any of the three menus, or nullptr.
    QAction *item(const QString &name) const;

    void amnugorun_Click();
    void amnusimdiz_Click();
    void amnukisayol_Click();
    void amnusirdeg_Click();
    void amnuexit_Click();
    void mnucalis_Click();
    void mnuduz_Click();
    void mnusil_Click();
    // Sends a voucher item's key to the grid gVoucherGridHwnd.
    void sendVoucherKey(int16_t keyCode);
    // The voucher items work once the voucher window is registered.
    void refreshVoucherItems();

private:
    QWidget *m_main;
};

// The Form1 of the main window main (made when first asked for).
Form1 *PopupMenuHolder(QWidget *main);

void ShowDesktopMenu(QWidget *main, const QPoint &globalPos);
void ShowShortcutMenu(QWidget *main, const QPoint &globalPos);
// For the voucher window: remembers the grid's handle in gVoucherGridHwnd
// and opens the voucher menu at globalPos.
void ShowVoucherMenu(QWidget *main, int32_t gridHwnd, const QPoint &globalPos);
