// The main window and its menu; see the header.
#include "shell/anamenu.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/SystemHelpers.h"
#include "core/UnreadSettings.h"
#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/ShortcutDesktop.h"
#include "shell/ViewSettings.h"
#include "shell/WindowKeys.h"
#include "shell/WindowRegistry.h"
#include "shell/start.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QUrl>

namespace {

// The main window ShowMainWindow made. Being a QPointer, it reads null once that window is deleted
// (it deletes itself on close), and MainWindow then returns nullptr.
QPointer<anamenu> g_mainWindow;

// The window's plain title and the title of every message box here; LoadViewSettings replaces the
// window title with one that adds the company title and the fiscal year.
const QString kTitle = QStringLiteral("Tarvena Zidurara");

// What a menu row does when chosen. runItem dispatches on it, opensWindow picks the kinds that go
// through the window registry, and MainMenuItems reports the window of those kinds only.
enum class Act {
    Separator,
    SubMenu,      // opens the sub-menu named by the item
    Child,        // ShowChildWindow(window, main window, parameter)
    ChildForward, // the same, but an open window of the name is shown again
    Modal,        // modal, owned by the main window
    ModalNoOwner, // modal, shown without an owner
    ModalParam,   // gParameter = parameter, then modal
    None,         // does nothing
    ChangeCompany,
    Exit,
    Vat,
    Help,
};

// Row::state holds one of these. Hidden hides the action once, when the menus are built; Disabled
// keeps it disabled at every refresh; a Normal item that opens a window is still enabled only
// while its window name is registered.
enum State { Normal = 0, Hidden = 1, Disabled = 2 };

// One entry of the static menu table. window and parameter are read only by the window-opening
// kinds; a nullptr there becomes an empty QString through text(), so a row without a parameter
// passes an empty one.
struct Row {
    const char16_t *name;    // objectName; nullptr for a separator
    const char16_t *caption;
    const char16_t *key;     // QKeySequence text; nullptr for none
    const char16_t *parent;  // the sub-menu the item is in; nullptr: the menu
    int state;
    Act act;
    const char16_t *window;
    const char16_t *parameter;
};

// A menu of the menu bar with its rows in display order. A row's parent must name a SubMenu row
// that comes earlier in the same Menu, since buildMenus keeps its table of sub-menus for one Menu
// at a time.
struct Menu {
    const char16_t *name;
    const char16_t *caption;
    std::initializer_list<Row> rows;
};

// Separator rows. SEPH makes one that buildMenus hides, as the one right after the hidden
// mnusabfis item.
#define SEP(parent) {nullptr, nullptr, nullptr, parent, Normal, Act::Separator, nullptr, nullptr}
#define SEPH(parent) {nullptr, nullptr, nullptr, parent, Hidden, Act::Separator, nullptr, nullptr}

// The whole menu bar. The row order is load-bearing: buildMenus binds each action to its index in
// allRows, and both walk this table the same way. menuItem finds actions by objectName, so the
// enabling and the run check act on the first action of a name. Rows sharing a window differ only
// by parameter (the transfer rows); if that window is registered Single and already loaded,
// choosing another of them shows the loaded window without loading it again, though gParameter is
// still set.
const Menu kMenus[] = {
    {u"mnufirma", u"&Sirketler", {
        {u"mnusirdeg", u"Şirket &Değiştir", u"Ctrl+X", nullptr, Normal, Act::ChangeCompany, nullptr, nullptr},
        SEP(nullptr),
        {u"amnusirlist", u"Şirketler Listesi", nullptr, nullptr, Normal, Act::Child, u"sirlist", u""},
        SEP(nullptr),
        {u"mnusirsil", u"Şirket Sil", nullptr, nullptr, Normal, Act::ModalNoOwner, u"sirsil", nullptr},
        SEP(nullptr),
        {u"mnuexit", u"Programdan Çıkış", nullptr, nullptr, Normal, Act::Exit, nullptr, nullptr},
    }},
    {u"mnuhplan", u"&Hesap Planı", {
        {u"mnuhesplan", u"Hesap Planı &Giriş / Düzeltme", u"Ctrl+H", nullptr, Normal, Act::Child, u"hplnfrm", u""},
        SEP(nullptr),
        {u"mnuheslist", u"Hesap Planı &Listesi", nullptr, nullptr, Normal, Act::Child, u"hsplnlist", u""},
        SEP(nullptr),
        {u"amnuhesicm", u"Hesap İcmali", nullptr, nullptr, Normal, Act::Child, u"icmal", u""},
        SEP(nullptr),
        {u"amnumuav", u"Hesap Muavini", nullptr, nullptr, Normal, Act::Child, u"muvpen", u"Xp"},
        SEP(nullptr),
        {u"mnuhesgrup", u"Hesap Grupları", nullptr, nullptr, Normal, Act::Child, u"gruphes", u""},
        SEP(nullptr),
        {u"mnutr1", u"Transfer <= TDHP' dan", nullptr, nullptr, Normal, Act::Child, u"transfer", u"tdhp"},
        {u"mnutr2", u"Transfer <= Firmadan", nullptr, nullptr, Normal, Act::Child, u"transfer", u"firmadan"},
        {u"mnutr3", u"Transfer <= Havuzdan", nullptr, nullptr, Normal, Act::Child, u"transfer", u"havuzdan"},
        {u"mnutr4", u"Transfer <= Disketten", nullptr, nullptr, Normal, Act::Child, u"transfer", u"disketten"},
        SEP(nullptr),
        {u"mnutr5", u"Transfer => Havuza", nullptr, nullptr, Normal, Act::Child, u"transfer", u"havuza"},
        {u"mnutr6", u"Transfer => Diskete", nullptr, nullptr, Normal, Act::Child, u"transfer", u"diskete"},
    }},
    {u"mnufismenu", u"&Fiş Kayıtları", {
        {u"mnufis", u"Fiş &Kayıtları", u"Ctrl+F", nullptr, Normal, Act::ChildForward, u"fis", u""},
        SEP(nullptr),
        {u"mnusabfis", u"Şablon Fiş Kaydı", nullptr, nullptr, Hidden, Act::Child, u"sabfis", u""},
        SEPH(nullptr),
        {u"mnuhizifs", u"Hızlı Fiş Kaydı", nullptr, nullptr, Normal, Act::Child, u"hifis", u""},
        SEP(nullptr),
        SEP(nullptr),
        {u"mnufislist", u"Fiş &Listeleri", nullptr, nullptr, Normal, Act::Child, u"fislist", u""},
        SEP(nullptr),
        {u"mnufistranshavuzdan", u"Fiş Transfer <= Havuzdan", nullptr, nullptr, Normal, Act::Child, u"fistrans", u"havuzdan"},
        {u"mnufistransdisketten", u"Fiş Transfer <= Disketten", nullptr, nullptr, Normal, Act::Child, u"fistrans", u"disketten"},
        SEP(nullptr),
        {u"mnufistranshavuza", u"Fiş Transfer => Havuza", nullptr, nullptr, Normal, Act::Child, u"fistrans", u"havuza"},
        {u"mnufistransdiskete", u"Fiş Transfer => Diskete", nullptr, nullptr, Normal, Act::Child, u"fistrans", u"diskete"},
        SEP(nullptr),
        {u"mnufissir", u"Fiş &Sıralama", nullptr, nullptr, Normal, Act::Modal, u"fissir", nullptr},
        SEP(nullptr),
        {u"mnuhizfisayar", u"Hızlı Fiş Ayarlama", nullptr, nullptr, Normal, Act::Child, u"hizfiayr", u""},
        {u"mnusabfisayar", u"Şablon Fiş Ayarlama", nullptr, nullptr, Hidden, Act::None, nullptr, nullptr},
    }},
    {u"amnurap", u"&Raporlar", {
        {u"amnumuavin", u"&Muavin Defter", u"Ctrl+M", nullptr, Normal, Act::Child, u"muavin", u""},
        SEP(nullptr),
        {u"amnumizan", u"Mi&zan", u"Ctrl+Z", nullptr, Normal, Act::Child, u"mizansor", u""},
        {u"mnuperform", u"Performans Cetveli", nullptr, nullptr, Hidden, Act::None, nullptr, nullptr},
        SEP(nullptr),
        {u"mnubabs", u"Ba/Bs Raporu", nullptr, nullptr, Normal, Act::Child, u"babsrap", u""},
        SEP(nullptr),
        {u"amnuyevmiye", u"&Yevmiye Defteri (Günlük Defter)", u"Ctrl+Y", nullptr, Normal, Act::Child, u"ydefter", u""},
        SEP(nullptr),
        {u"amnukebir", u"&Kebir (&Büyük Defter)", u"Ctrl+K", nullptr, Normal, Act::Child, u"ykebir", u""},
    }},
    {u"amnumalitablo", u"Mali &Tablolar", {
        {u"amnuozetbilanco", u"İşletme Özet Bilanço", nullptr, nullptr, Normal, Act::Child, u"yblan", u"İşletme Özet Bilanço"},
        {u"amnuayrintibilanco", u"İşletme Ayrıntılı Bilanço", nullptr, nullptr, Normal, Act::Child, u"yblan", u"İşletme Ayrıntılı Bilanço"},
        SEP(nullptr),
        {u"amnuozgeltablo", u"İşletme Özet Gelir Tablosu", nullptr, nullptr, Normal, Act::Child, u"ygel", u"İşletme Özet Gelir Tablosu"},
        {u"amnuayrgeltab", u"İşletme Ayrıntılı Gelir Tablosu", nullptr, nullptr, Normal, Act::Child, u"ygel", u"İşletme Ayrıntılı Gelir Tablosu"},
        SEP(nullptr),
        {u"amnusatmaltablo", u"Satışların Maliyeti Tablosu", nullptr, nullptr, Normal, Act::Child, u"satmal", u""},
        SEP(nullptr),
        {u"mnugtabayr", u"Gelir Tablosu Ayarları", nullptr, nullptr, Normal, Act::Child, u"gtabayr", u""},
        SEP(nullptr),
        {u"mnugvoran", u"Gelir Vergisi Oranları", nullptr, nullptr, Normal, Act::Child, u"gelveror", u""},
    }},
    {u"amnuekis", u"&Ek İşlemler", {
        {u"amnuheskont", u"Hesap Bakiyeleri Kontrolu", nullptr, nullptr, Normal, Act::Modal, u"heskont", nullptr},
        SEP(nullptr),
        {u"amnuyevkont", u"Yevmiye Kontrol", nullptr, nullptr, Normal, Act::Modal, u"yevkont", nullptr},
        SEP(nullptr),
        {u"mnucheckup", u"YTL CheckUp", nullptr, nullptr, Normal, Act::Modal, u"checkup", nullptr},
        SEP(nullptr),
        {u"amnuyeninumara", u"Yevmiye Numaralama", nullptr, nullptr, Normal, Act::Modal, u"yenno", nullptr},
        SEP(nullptr),
        {u"amnuduzelt", u"Düzeltmeler", nullptr, nullptr, Normal, Act::SubMenu, nullptr, nullptr},
        {u"amnufisnodeg", u"Fiş No Değişikliği", nullptr, u"amnuduzelt", Normal, Act::ModalParam, u"duzelt", u"0"},
        {u"amnufistardeg", u"Fiş Tarihi Değişikliği", nullptr, u"amnuduzelt", Normal, Act::ModalParam, u"duzelt", u"2"},
        {u"mnufistipdeg", u"Fiş Tipi Değişikliği", nullptr, u"amnuduzelt", Normal, Act::ModalParam, u"duzelt", u"4"},
        {u"amnufiskopya", u"Fiş Kopyalama", nullptr, u"amnuduzelt", Normal, Act::ModalParam, u"duzelt", u"1"},
        SEP(u"amnuduzelt"),
        {u"amnuheskoddeg", u"Hesap Kodu Değişikliği", nullptr, u"amnuduzelt", Normal, Act::ModalParam, u"duzelt", u"3"},
        SEP(nullptr),
        {u"amnuyansit", u"Yansıtmalar", nullptr, nullptr, Normal, Act::SubMenu, nullptr, nullptr},
        {u"amnuyansitgari", u"Yasıtma Fişi Oluşturma", nullptr, u"amnuyansit", Normal, Act::Child, u"yansit", u""},
        SEP(u"amnuyansit"),
        {u"amnuyastab", u"Yansıtma Ayarları", nullptr, u"amnuyansit", Normal, Act::Child, u"yansayar", u""},
        SEP(nullptr),
        {u"amnudonemsonu", u"Dönem Sonu İşlemleri", nullptr, nullptr, Normal, Act::SubMenu, nullptr, nullptr},
        {u"amnukapan", u"Kapanış Fişi Oluşturma", nullptr, u"amnudonemsonu", Normal, Act::Child, u"kapanis", u""},
        SEP(u"amnudonemsonu"),
        {u"amnudevir", u"Devir İşlemleri", nullptr, u"amnudonemsonu", Normal, Act::Child, u"devir", u""},
        SEP(nullptr),
        {u"amnuparametre", u"Parametreler", nullptr, nullptr, Normal, Act::Child, u"param", u""},
        {u"mnuaykilit", u"Ay Kilidi", nullptr, nullptr, Normal, Act::Modal, u"aykilit", nullptr},
        SEP(nullptr),
        {u"amnuotohesayar", u"Otomatik Hesaplamalar", nullptr, nullptr, Normal, Act::Child, u"otohesap", u""},
        SEP(nullptr),
        {u"mnuotkdv", u"Otomaik Kdv Ayırma", nullptr, nullptr, Normal, Act::Child, u"kdvaypar", u""},
        SEP(nullptr),
        {u"amnukulisl", u"Kullanıcı İşlemleri", nullptr, nullptr, Normal, Act::Modal, u"kulfrm", nullptr},
        SEP(nullptr),
        {u"mnuyapayr", u"Yapı Ayarları", nullptr, nullptr, Normal, Act::Modal, u"yapi", nullptr},
        SEP(nullptr),
        {u"mnudbupdate", u"Database Update", nullptr, nullptr, Normal, Act::Modal, u"mupdate", nullptr},
        SEP(nullptr),
        {u"mnudefnum", u"Numaratör", nullptr, nullptr, Normal, Act::Child, u"numarfrm", u""},
    }},
    {u"mnuekmodul", u"Ek Modüller", {
        {u"mnudemir", u"Demirbaşlar", nullptr, nullptr, Normal, Act::SubMenu, nullptr, nullptr},
        {u"mnudemkay", u"Demirbaş Kaydı", nullptr, u"mnudemir", Disabled, Act::Child, u"demir", u""},
        SEP(u"mnudemir"),
        {u"mnuamorlst", u"Amortisman Raporu", nullptr, u"mnudemir", Disabled, Act::None, nullptr, nullptr},
        SEP(u"mnudemir"),
        {u"mnuenfdeger", u"Enflasyon Değerleme", nullptr, u"mnudemir", Disabled, Act::None, nullptr, nullptr},
        SEP(u"mnudemir"),
        {u"mnudemisliste", u"Demirbaş Listesi", nullptr, u"mnudemir", Disabled, Act::None, nullptr, nullptr},
        {u"amnubeyan", u"&Beyannameler", nullptr, nullptr, Normal, Act::SubMenu, nullptr, nullptr},
        {u"mnukesmizan", u"Genel Kesin Mizan", nullptr, u"amnubeyan", Normal, Act::Child, u"beykesmiz", u""},
        SEP(u"amnubeyan"),
        {u"amnukdv1", u"K.D.V. -1  Beyanname", nullptr, u"amnubeyan", Normal, Act::Vat, nullptr, nullptr},
        SEP(u"amnubeyan"),
        {u"mnubeypar", u"Parametreler", nullptr, u"amnubeyan", Normal, Act::SubMenu, nullptr, nullptr},
        {u"mnubeyparmuk", u"Mükellef Ayarları", nullptr, u"mnubeypar", Normal, Act::Child, u"beyparm", u"muk"},
    }},
    {u"mnuenfmuh", u"Enflasyon Muhasebesi", {
        {u"mnuendhazfis", u"Hazırlık Fişi", nullptr, nullptr, Normal, Act::Child, u"enfhaz", u""},
        SEP(nullptr),
        {u"mnuenfplan", u"Enflasyon Planı", nullptr, nullptr, Normal, Act::Child, u"enfplan", u""},
        {u"mnuenfbasit", u"Basit Usül ile Stok Değerleme", nullptr, nullptr, Normal, Act::Child, u"enfbasit", u""},
        SEP(nullptr),
        {u"mnutefe", u"TEFE Oranları", nullptr, nullptr, Normal, Act::Child, u"tefe", u""},
        {u"mnutkfo", u"TKFO Oranları", nullptr, nullptr, Normal, Act::Child, u"tkfo", u""},
        {u"mnuenfrofm", u"R.O.F.M Uygulanacak Hesaplar", nullptr, nullptr, Normal, Act::Child, u"enfrofm", u""},
        {u"mnuenfamoruy", u"Amortisman Uygulanacak Hesaplar", nullptr, nullptr, Normal, Act::Child, u"enfamor", u""},
        SEP(nullptr),
        {u"eneayar", u"Enflasyon Parametreleri", nullptr, nullptr, Normal, Act::Child, u"enfayar", u""},
        SEP(nullptr),
        {u"mnuenfduzrap", u"Enflasyon Düzeltme Raporu", nullptr, nullptr, Normal, Act::Child, u"enfrap", u""},
        {u"mnuenfbilanco", u"Enflasyon Düzeltme Bilançosu", nullptr, nullptr, Hidden, Act::None, nullptr, nullptr},
    }},
    {u"mnuenfayar", u"Yardım", {
        {u"amnukulkitap", u"Kullanım       ", u"F1", nullptr, Normal, Act::Help, nullptr, nullptr},
    }},
};

#undef SEP
#undef SEPH

// Every row of every menu, in display order, for lookup by index.
struct FlatRow {
    const Row *row;
};

// Flattens kMenus into one list in display order, separators included, built on the first call
// only. Index i is the i-th row counted across all menus: the first menu has 7 rows (indices 0 to
// 6), so index 7 is mnuhesplan, the first row of the second menu.
const std::vector<const Row *> &allRows()
{
    static const std::vector<const Row *> rows = [] {
        std::vector<const Row *> out;
        for (const Menu &m : kMenus)
            for (const Row &r : m.rows)
                out.push_back(&r);
        return out;
    }();
    return rows;
}

// A nullptr entry of the table becomes a null, empty QString, so a missing key, parent, window or
// parameter can be tested with isEmpty or passed on as empty.
QString text(const char16_t *s)
{
    return s ? QString::fromUtf16(s) : QString();
}

// The kinds whose enabling waits on the registry and whose window MainMenuItems reports.
// ChangeCompany, Exit, Vat and Help also act, but open nothing through the registry, so they are
// left out.
bool opensWindow(const Row &r)
{
    return r.act == Act::Child || r.act == Act::ChildForward || r.act == Act::Modal ||
           r.act == Act::ModalNoOwner ||
           r.act == Act::ModalParam;
}

} // namespace

// ---------------------------------------------------------------- Desktop

Desktop::Desktop(QWidget *parent) : QMdiArea(parent), m_color(colorFromOle(0x00ECFAE4))
{
    setObjectName(QStringLiteral("desktop"));
    // With no brush, QMdiArea draws no background of its own over what paintEvent fills in first.
    setBackground(Qt::NoBrush);
    // A window taller or wider than the desktop (the parameters window is
    // 720 pixels high) is reached by scrolling the desktop.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Repaints the viewport, the widget the desktop is drawn on, rather than the area itself.
void Desktop::setBackColor(const QColor &color)
{
    m_color = color;
    viewport()->update();
}

// Dropping the scaled copy makes the next paint scale the new picture; a null picture leaves only
// the colour.
void Desktop::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    m_scaled = QPixmap();
    viewport()->update();
}

// The painter lives in its own block so it ends before QMdiArea::paintEvent paints the same
// viewport: Qt allows one active painter per device.
void Desktop::paintEvent(QPaintEvent *event)
{
    {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), m_color);
        if (!m_picture.isNull()) {
            // The picture covers the desktop, cut at its edges, so its look
            // does not depend on the window's size.
            // Scaled once for each size: every window opened, moved or
            // closed on the desktop repaints a part of it.
            const QSize area = viewport()->size();
            if (m_scaled.isNull() || m_scaledFor != area) {
                // Expanding keeps the aspect ratio and fills the whole area: an 800x600 picture on
                // a 1600x900 desktop scales by the larger factor, 2, to 1600x1200.
                m_scaled = m_picture.scaled(area, Qt::KeepAspectRatioByExpanding,
                                            Qt::SmoothTransformation);
                m_scaledFor = area;
            }
            // Centres the scaled copy; in the 1600x1200 on 1600x900 case the offsets are 0 and
            // -150, so 150 pixels are cut at the top and at the bottom.
            p.drawPixmap((area.width() - m_scaled.width()) / 2,
                         (area.height() - m_scaled.height()) / 2, m_scaled);
        }
    }
    QMdiArea::paintEvent(event);
}

// ---------------------------------------------------------------- anamenu

anamenu::anamenu(QWidget *parent)
    : QMainWindow(parent), labelBack(colorFromOle(0x00C0FFFF)),
      labelFore(colorFromOle(0x00000080)), labelFont(FontFor(QStringLiteral("Tahoma"), 10)),
      m_desktop(new Desktop(this))
{
    setObjectName(QStringLiteral("anamenu"));
    // Closing frees the window, which also nulls g_mainWindow; ChangeCompany drops the old main
    // window just by closing it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    setCentralWidget(m_desktop);
    // Only the colour until Load runs; LoadViewSettings then sets the colour and picture of the
    // settings.
    m_desktop->setBackColor(QColor(228, 250, 236));
    // The menu's keys reach every window inside; a window's own keys win.
    InstallWindowKeys();
    buildMenus();
}

// Builds one action per row in the order of allRows, so the index each action captures is the
// row's index there. A sub-menu is recorded in a table kept for the current Menu only, so a row
// can sit in a sub-menu defined earlier in the same Menu, nested ones included: mnubeyparmuk is in
// mnubeypar, which is in amnubeyan.
void anamenu::buildMenus()
{
    const std::vector<const Row *> &rows = allRows();
    int index = 0;
    for (const Menu &m : kMenus) {
        QMenu *menu = menuBar()->addMenu(text(m.caption));
        menu->setObjectName(text(m.name));
        menu->menuAction()->setObjectName(text(m.name));
        QHash<QString, QMenu *> subMenus;
        for (const Row &r : m.rows) {
            // Every row counts, separators and sub-menus too, because allRows holds them as well;
            // skipping one would shift every later action onto the wrong row.
            const int rowIndex = index++;
            Q_ASSERT(rows[rowIndex] == &r);
            QMenu *in = r.parent ? subMenus.value(text(r.parent)) : menu;
            Q_ASSERT(in);
            QAction *action = nullptr;
            // A separator gets no objectName, so menuItem never finds it and refreshMenuItems
            // skips it.
            if (r.act == Act::Separator) {
                action = in->addSeparator();
            } else if (r.act == Act::SubMenu) {
                QMenu *sub = in->addMenu(text(r.caption));
                sub->setObjectName(text(r.name));
                subMenus.insert(text(r.name), sub);
                action = sub->menuAction();
                action->setObjectName(text(r.name));
            } else {
                action = in->addAction(text(r.caption));
                action->setObjectName(text(r.name));
                // The key is text parsed by QKeySequence, as "Ctrl+H"; a row without one gets no
                // shortcut.
                if (r.key)
                    action->setShortcut(QKeySequence(text(r.key)));
                // The keys belong to the main window and every window in it,
                // so Ctrl+X and Ctrl+Z neither cut nor undo there.
                action->setShortcutContext(Qt::WindowShortcut);
                // The action is tied to this window as context, so the connection goes away with
                // it.
                connect(action, &QAction::triggered, this, [this, rowIndex] { runItem(rowIndex); });
            }
            // Hidden applies to any row, separators and sub-menus too; Disabled is left to
            // refreshMenuItems, which runs at the end of the build.
            if (r.state == Hidden)
                action->setVisible(false);
        }
        // The enabling is worked out again each time a menu of the bar opens, so it follows the
        // registry at that moment.
        connect(menu, &QMenu::aboutToShow, this, [this] { refreshMenuItems(); });
    }
    // The first pass, before any menu is opened: runItem refuses a disabled action, so a key
    // pressed before any menu opens needs this state.
    refreshMenuItems();
}

// Each named row that is neither a separator nor a sub-menu is enabled unless its state is
// Disabled and, for a kind that opens a window, only while that window is registered. So mnudemkay
// stays disabled even when "demir" is registered, while amnumuav is enabled exactly when "muvpen"
// is; None, Vat, Help, ChangeCompany and Exit rows are enabled unless Disabled.
void anamenu::refreshMenuItems()
{
    for (const Row *r : allRows()) {
        if (!r->name || r->act == Act::SubMenu || r->act == Act::Separator)
            continue;
        // Looked up by name at every pass; a row whose action is not found is left as it is.
        QAction *a = menuItem(text(r->name));
        if (!a)
            continue;
        bool enabled = r->state != Disabled;
        if (enabled && opensWindow(*r))
            enabled = IsWindowRegistered(text(r->window));
        a->setEnabled(enabled);
    }
}

// Searches every QAction below the window, those of sub-menus included, and returns the first with
// the name; nullptr when none has it.
QAction *anamenu::menuItem(const QString &name) const
{
    for (QAction *a : findChildren<QAction *>())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Runs the row an action was bound to. An item that is disabled or hidden at this moment does
// nothing, whether it was reached by its key or by the menu.
void anamenu::runItem(int rowIndex)
{
    const Row &r = *allRows()[rowIndex];
    // A disabled item is never run, also not through its key.
    if (QAction *a = menuItem(text(r.name)); a && (!a->isEnabled() || !a->isVisible()))
        return;
    switch (r.act) {
    // The main window is the parent and the row's parameter goes into gParameter; an item without
    // one passes an empty parameter.
    case Act::Child:
        ShowChildWindow(text(r.window), this, text(r.parameter));
        break;
    // Used by the voucher item: an open voucher window is shown again, and a new one loads only
    // when none is open.
    case Act::ChildForward:
        ShowChildWindow(text(r.window), this, text(r.parameter), ChildOpening::BringForward);
        break;
    // Owned by the main window. gParameter is not touched, so the modal window finds whatever the
    // last opening left there.
    case Act::Modal:
        ShowModalWindow(text(r.window), this);
        break;
    case Act::ModalNoOwner:
        ShowModalWindow(text(r.window), nullptr);
        break;
    // The parameter is set first and ShowModalWindow leaves it in place: "Fiş Tarihi Değişikliği"
    // opens the "duzelt" window with "2", "Fiş No Değişikliği" with "0".
    case Act::ModalParam:
        gParameter = text(r.parameter);
        ShowModalWindow(text(r.window), this);
        break;
    case Act::ChangeCompany:
        mnusirdeg_Click();
        break;
    // Goes through closeEvent, which ends the program unless a company change is under way.
    case Act::Exit:
        close();
        break;
    case Act::Vat:
        amnukdv1_Click();
        break;
    case Act::Help:
        amnukulkitap_Click();
        break;
    case Act::None:
    case Act::Separator:
    case Act::SubMenu:
        break;
    }
}

// Loads the opened company into this window. On false ShowMainWindow deletes it unshown. The order
// matters: the parameters first, then the look, the shortcut preparation before showing, the
// shortcuts after, and the version check last.
bool anamenu::Load()
{
    // A firma.ini that is there but cannot be read opens no company: its
    // fiscal year, month lock and decimals would be made up.
    QString error;
    if (!LoadCompanyParameters(&error)) {
        MsgBox(UnreadSettingsText(QStringLiteral("Şirket Parametreleri"), error)
                   + QStringLiteral("\nŞirket Açılmadı."),
               vbExclamation | vbOKOnly, kTitle);
        return false;
    }
    // A company is open again: closing this window ends the program. (The
    // desktop's double-click flag belongs to the shortcuts.)
    gChangingCompany = false;
    // Also writes the window title from the company title and fiscal year.
    LoadViewSettings();
    // The desktop watches the window's size from the start; the window
    // shows itself before the shortcuts take their places.
    PrepareDesktopShortcuts(this);
    showMaximized();
    LoadDesktopShortcuts(this);
    // The window is drawn before a version warning can cover it.
    QCoreApplication::processEvents();
    CheckDatabaseVersion();
    return true;
}

// Applies the stored look. The picture is cleared first, so a picture that is turned off or cannot
// be read leaves only the colour.
void anamenu::LoadViewSettings()
{
    const ViewSettings s = ReadViewSettings();
    // The desktop's colour and picture.
    m_desktop->setBackColor(colorFromOle(s.backColor));
    m_desktop->setPicture(QPixmap());
    if (s.backPictureOn) {
        QImageReader reader(s.backPicture);
        // The format comes from the file's content, so a picture whose extension does not match
        // its format still loads.
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        if (image.isNull())
            LoadPictureInto(nullptr, s.backPicture); // reports the file
        else
            m_desktop->setPicture(QPixmap::fromImage(image));
    }
    // The theme the other windows take when they load.
    gFormBackColor = s.formBackColor;
    gThemeFolder = s.themeFolder;
    gThemePictures = s.themePictures;
    // The look of the shortcut labels.
    labelBack = colorFromOle(s.labelBack);
    labelFore = colorFromOle(s.labelFore);
    labelFont = FontFor(s.labelFont, s.labelFontSize);
    // The title with the company title and the fiscal year in brackets, as "[company] (year)".
    setWindowTitle(QStringLiteral("Tarvena Zidurara [") + gCompanyTitle + QStringLiteral("] (") +
                   QString::number(gFiscalYear) + u')');
    // The colours of the theme just chosen.
    LoadColorScheme();
}

// Compares the version stored in the first record of gGenelRs with kDatabaseVersion, both as
// float; equal values show nothing.
void anamenu::CheckDatabaseVersion()
{
    QString stored;
    if (TryMoveFirst(gGenelRs)) {
        const float version = float(ReadField(gGenelRs, QStringLiteral("versiyon")).toDouble());
        if (version == kDatabaseVersion)
            return;
        // Seven significant digits hide float noise: a stored 2003.3 reads back as about
        // 2003.30005 and is shown as "2003.3".
        stored = QString::number(double(version), 'g', 7);
    } else {
        // No first record: when ReportReadFailure returns true there is no message about versions;
        // otherwise the stored version is shown as "2003.0".
        if (ReportReadFailure(gGenelRs))
            return; // not read: no version to compare
        stored = QStringLiteral("2003.0");
    }
    // The program version in the message is fixed text, not built from kDatabaseVersion.
    MsgBox(QStringLiteral("Database Versiyonu ") + stored + u'\n' +
               QStringLiteral("Program Versiyonu ") + QStringLiteral("2003") + u'.' +
               QStringLiteral("4") + u'\n' +
               QStringLiteral("Ekişlemlerden Update Programını Çalıştırınız.."),
           vbExclamation | vbOKOnly, kTitle);
}

// The close is never refused. The shortcut positions are saved and the company database is closed
// when open before the window goes; the program ends only when no company change is under way.
void anamenu::closeEvent(QCloseEvent *event)
{
    SaveShortcutPositions(this);
    if (gDatabase && gDatabase->isOpen())
        CloseCompanyDatabase();
    QMainWindow::closeEvent(event);
    // Changing company closes this window without ending the program.
    if (!gChangingCompany)
        EndProgram();
}

// Goes through the free ChangeCompany, so the menu item and every other caller meet the same
// checks.
void anamenu::mnusirdeg_Click()
{
    ChangeCompany();
}

// Puts a marker, the data path and the company code on the clipboard, then starts the external VAT
// program with the data path and company code as its one argument.
void anamenu::amnukdv1_Click()
{
    QApplication::clipboard()->setText(QString::fromUtf16(kVatHandOverMarker) + gDataPath +
                                       gCompanyCode);
    RunExternalProgram(gProgramPath + QString::fromUtf16(kVatProgramName),
                       {gDataPath + gCompanyCode});
}

// Opens the help file of the program folder with the system's handler, with a message when the
// file is missing or cannot be opened.
void anamenu::amnukulkitap_Click()
{
    const QString help = gProgramPath + QStringLiteral("lomb.chm");
    if (!QFileInfo(help).isFile()) {
        MsgBox(QStringLiteral("Yardım Dosyası Bulunamadı") + u'\n' + help,
               vbExclamation | vbOKOnly, kTitle);
        return;
    }
    // With this environment variable set the file is still checked, but nothing is opened.
    if (qEnvironmentVariableIsSet("ZIDURARA_NO_OPEN"))
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        MsgBox(QStringLiteral("Yardım Dosyası Açılamıyor") + u'\n' + help,
               vbExclamation | vbOKOnly, kTitle);
}

// g_mainWindow is set before Load, so MainWindow already returns the new window while it loads.
anamenu *ShowMainWindow()
{
    auto *w = new anamenu;
    g_mainWindow = w;
    if (!w->Load()) {
        // Deleting it also nulls g_mainWindow, so MainWindow returns nullptr after a failed load.
        delete w; // never shown: nothing to close
        return nullptr;
    }
    return w;
}

anamenu *MainWindow()
{
    return g_mainWindow.data();
}

// Refuses while any window made by the opener is loaded, or any desktop subwindow still holds a
// widget. Otherwise it shows the login window, marks the change, closes the company database when
// open and closes the main window; the flag is set before the close, because closeEvent reads it
// right then to keep the program running. The next Load resets it.
bool ChangeCompany()
{
    anamenu *main = MainWindow();
    bool others = !LoadedWindows().isEmpty();
    if (main)
        for (QMdiSubWindow *sub : main->desktop()->subWindowList())
            others = others || sub->widget();
    if (others) {
        MsgBox(QStringLiteral("Öncelikle Kullanılan Programları Kapatınız."),
               vbInformation | vbOKOnly, kTitle);
        return false;
    }
    ShowLoginWindow();
    gChangingCompany = true;
    if (gDatabase && gDatabase->isOpen())
        CloseCompanyDatabase();
    if (main)
        main->close();
    return true;
}

// One entry for each named row that is not a sub-menu, hidden, disabled and do-nothing rows
// included, separators never: amnumuav gives ("amnumuav", "muvpen"), mnuexit gives ("mnuexit", "")
// since Exit opens no window.
QList<MainMenuItem> MainMenuItems()
{
    QList<MainMenuItem> out;
    for (const Row *r : allRows())
        if (r->name && r->act != Act::SubMenu)
            out.append({text(r->name), opensWindow(*r) ? text(r->window) : QString()});
    return out;
}
