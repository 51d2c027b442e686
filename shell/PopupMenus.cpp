// The pop-up menus of the desktop, the shortcuts and the voucher grid;
// see the header.
#include "shell/PopupMenus.h"

#include "controls/dclist.h"
#include "core/NumberEntry.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/ShortcutDesktop.h"
#include "shell/Shortcuts.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QAction>
#include <QMenu>

namespace {

// Names each item so that item() can find it by object name. The captions are UTF-16 literals,
// which keeps the Turkish letters intact.
QAction *addItem(QMenu *menu, const char16_t *name, const char16_t *caption)
{
    QAction *a = menu->addAction(QString::fromUtf16(caption));
    a->setObjectName(QString::fromUtf16(name));
    return a;
}

} // namespace

// The three menus are children of the main window, not of this hidden holder. They are deleted
// with the main window, and the holder only gives their items somewhere to connect.
Form1::Form1(QWidget *main)
    : QWidget(main), mainmenu(new QMenu(main)), mnuana(new QMenu(main)),
      amnufisler(new QMenu(main)), m_main(main)
{
    setObjectName(QStringLiteral("Form1"));
    hide();
    mainmenu->setObjectName(QStringLiteral("mainmenu"));
    mnuana->setObjectName(QStringLiteral("mnuana"));
    amnufisler->setObjectName(QStringLiteral("amnufisler"));

    connect(addItem(mainmenu, u"amnugorun", u"Görünüm"), &QAction::triggered, this,
            &Form1::amnugorun_Click);
    mainmenu->addSeparator();
    connect(addItem(mainmenu, u"amnusimdiz", u"Simgeleri Diz"), &QAction::triggered, this,
            &Form1::amnusimdiz_Click);
    mainmenu->addSeparator();
    connect(addItem(mainmenu, u"amnukisayol", u"Yeni Kısa Yol"), &QAction::triggered, this,
            &Form1::amnukisayol_Click);
    mainmenu->addSeparator();
    connect(addItem(mainmenu, u"amnusirdeg", u"Şirket Değiştir"), &QAction::triggered, this,
            &Form1::amnusirdeg_Click);
    mainmenu->addSeparator();
    connect(addItem(mainmenu, u"amnuexit", u"Çıkış"), &QAction::triggered, this,
            &Form1::amnuexit_Click);

    connect(addItem(mnuana, u"mnucalis", u"Çalıştır"), &QAction::triggered, this,
            &Form1::mnucalis_Click);
    mnuana->addSeparator();
    connect(addItem(mnuana, u"mnuduz", u"Düzelt"), &QAction::triggered, this, &Form1::mnuduz_Click);
    mnuana->addSeparator();
    connect(addItem(mnuana, u"mnusil", u"Sil"), &QAction::triggered, this, &Form1::mnusil_Click);
    mnuana->addSeparator();
    // The shortcut menu repeats the desktop menu's arrange and view entries with the same slots.
    // The "2" in their names keeps item() from returning the desktop menu's copy.
    connect(addItem(mnuana, u"mnusimdiz2", u"Simgeleri Diz"), &QAction::triggered, this,
            &Form1::amnusimdiz_Click);
    mnuana->addSeparator();
    connect(addItem(mnuana, u"amnugorun2", u"Görünüm"), &QAction::triggered, this,
            &Form1::amnugorun_Click);

    struct VoucherItem {
        const char16_t *name;
        const char16_t *caption;
        int key;
        bool separatorAfter;
    };
    // Each item sends the key its caption names. The F-keys are offsets from kKeyF1, so F7 is
    // kKeyF1 + 6 and F5 is kKeyF1 + 4. A separator follows each item whose last field is true.
    const VoucherItem voucherItems[] = {
        {u"amnugir", u"Giriş / Düzeltme ('Enter' - 'Çift Klik' )", kKeyReturn, false},
        {u"amnuhespen", u"Hesap Penceresi ('F2')", kKeyF1 + 1, false},
        {u"amnuhesicmal", u"Hesap İcmali ('F3')", kKeyF1 + 2, false},
        {u"amnumuavin", u"Muavin Penceresi ('F4')", kKeyF1 + 3, true},
        {u"amnuhessil", u"Sil ('Delete')", kKeyDelete, false},
        {u"amnufissil", u"Fişi Sil  ('F7')", kKeyF1 + 6, true},
        {u"amnuyenifis", u"Yeni Fiş ('F5')", kKeyF1 + 4, true},
        {u"amnufisyaz", u"Fişi Yazdır ('F8')", kKeyF1 + 7, false},
    };
    for (const VoucherItem &v : voucherItems) {
        // The key is captured by value, so each action keeps its own key after the loop has moved
        // on.
        const int16_t key = int16_t(v.key);
        connect(addItem(amnufisler, v.name, v.caption), &QAction::triggered, this,
                [this, key] { sendVoucherKey(key); });
        if (v.separatorAfter)
            amnufisler->addSeparator();
    }
    // The voucher items start disabled unless "fis" is already registered. ShowVoucherMenu
    // refreshes them again before every showing.
    refreshVoucherItems();
}

QAction *Form1::item(const QString &name) const
{
    // Searches the desktop, shortcut and voucher menus in that order and returns the first action
    // whose object name matches.
    for (QMenu *m : {mainmenu, mnuana, amnufisler})
        for (QAction *a : m->actions())
            if (a->objectName() == name)
                return a;
    return nullptr;
}

void Form1::refreshVoucherItems()
{
    // Separators are skipped. Every real voucher item is enabled or disabled together, according
    // to whether the "fis" window is registered at the moment of the call.
    const bool on = IsWindowRegistered(QStringLiteral("fis"));
    for (QAction *a : amnufisler->actions())
        if (!a->isSeparator())
            a->setEnabled(on);
}

void Form1::amnugorun_Click()
{
    ShowModalWindow(QStringLiteral("gorun"), m_main);
}

void Form1::amnusimdiz_Click()
{
    if (auto *desk = ShortcutDesktop::of(m_main))
        desk->ArrangeShortcuts();
}

void Form1::amnukisayol_Click()
{
    if (auto *desk = ShortcutDesktop::of(m_main))
        desk->NewShortcut();
}

void Form1::amnusirdeg_Click()
{
    ChangeCompany();
}

void Form1::amnuexit_Click()
{
    // Clearing the flag before closing means the closing of the main window ends the program,
    // rather than being taken as a change of company.
    gChangingCompany = false;
    m_main->close();
}

void Form1::mnucalis_Click()
{
    if (auto *desk = ShortcutDesktop::of(m_main))
        desk->RunShortcut(gShortcutIndex);
}

void Form1::mnuduz_Click()
{
    // Position 0 is the built-in shortcut, which cannot be edited. A negative index comes from a
    // right click on empty desktop, where mousePress sets -1, and opens nothing.
    if (gShortcutIndex == 0) {
        MsgBox(QStringLiteral("Bu Kisa Yol Düzeltilemez"), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena"));
        return;
    }
    if (gShortcutIndex < 0)
        return;
    ShowModalWindow(QStringLiteral("kyol"), m_main);
}

void Form1::mnusil_Click()
{
    if (auto *desk = ShortcutDesktop::of(m_main))
        desk->DeleteShortcut(gShortcutIndex);
}

void Form1::sendVoucherKey(int16_t keyCode)
{
    // The grid handles the key completely, any confirmation included,
    // before the item returns.
    if (dclist *grid = dclist::fromHwnd(gVoucherGridHwnd))
        grid->UseKeys(keyCode, 0);
}

Form1 *PopupMenuHolder(QWidget *main)
{
    if (!main)
        return nullptr;
    // Only direct children are searched, so each main window has one Form1: the first call creates
    // it and later calls return the same one. A null main gives nullptr.
    auto *f = main->findChild<Form1 *>(QString(), Qt::FindDirectChildrenOnly);
    return f ? f : new Form1(main);
}

void ShowDesktopMenu(QWidget *main, const QPoint &globalPos)
{
    if (Form1 *f = PopupMenuHolder(main))
        f->mainmenu->popup(globalPos);
}

void ShowShortcutMenu(QWidget *main, const QPoint &globalPos)
{
    if (Form1 *f = PopupMenuHolder(main))
        f->mnuana->popup(globalPos);
}

void ShowVoucherMenu(QWidget *main, int32_t gridHwnd, const QPoint &globalPos)
{
    // The handle is stored before the menu opens because an item runs only after the menu has
    // closed, and sendVoucherKey reads the handle then. The next call overwrites it.
    gVoucherGridHwnd = gridHwnd;
    if (Form1 *f = PopupMenuHolder(main)) {
        f->refreshVoucherItems();
        f->amnufisler->popup(globalPos);
    }
}
