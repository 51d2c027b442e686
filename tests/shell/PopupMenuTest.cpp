// The pop-up menus of the desktop, the shortcuts and the voucher grid,
// opened with the right mouse button and chosen with the mouse.
#include "DesktopFixture.h"

#include "shell/PopupMenus.h"
#include "shell/start.h"
#include "shell/WindowRegistry.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace {

// Adds helpers to pick menu items by object name and to list captions.
class PopupMenuTest : public DesktopTest {
protected:
    // Chooses the item of the visible pop-up menu with the mouse.
    static void choose(QMenu *menu, const QString &item)
    {
        ASSERT_TRUE(menu->isVisible()) << item.toStdString();
        // An action added to the menu but parented elsewhere is not a child of it, so the menu's
        // own action list is searched by object name too.
        QAction *a = menu->findChild<QAction *>(item);
        if (!a)
            for (QAction *x : menu->actions())
                if (x->objectName() == item)
                    a = x;
        ASSERT_NE(a, nullptr) << item.toStdString();
        // A click at the centre of the item goes through the menu's own mouse handling, as a
        // user's click would.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    }
    static QStringList captions(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            out.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
};

TEST_F(PopupMenuTest, TheMenusAndTheirItems)
{
    anamenu *w = showMain();
    Form1 *f = PopupMenuHolder(w);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(captions(f->mainmenu),
              (QStringList{"Görünüm", "-", "Simgeleri Diz", "-", "Yeni Kısa Yol", "-",
                           "Şirket Değiştir", "-", "Çıkış"}));
    EXPECT_EQ(captions(f->mnuana), (QStringList{"Çalıştır", "-", "Düzelt", "-", "Sil", "-",
                                                "Simgeleri Diz", "-", "Görünüm"}));
    EXPECT_EQ(captions(f->amnufisler),
              (QStringList{"Giriş / Düzeltme ('Enter' - 'Çift Klik' )", "Hesap Penceresi ('F2')",
                           "Hesap İcmali ('F3')", "Muavin Penceresi ('F4')", "-",
                           "Sil ('Delete')", "Fişi Sil  ('F7')", "-", "Yeni Fiş ('F5')", "-",
                           "Fişi Yazdır ('F8')"}));
}

TEST_F(PopupMenuTest, VoucherItemsAreDisabledUntilTheVoucherWindowIsRegistered)
{
    anamenu *w = showMain();
    // The program registers the voucher window; without it the items are off.
    for (const bool registered : {true, false}) {
        if (!registered)
            resetWindowRegistry();
        ASSERT_EQ(IsWindowRegistered(QStringLiteral("fis")), registered);
        // The menu is opened at a global point and hidden after each round, so the next round
        // opens it afresh.
        ShowVoucherMenu(w, 0, w->mapToGlobal(QPoint(100, 100)));
        Form1 *f = PopupMenuHolder(w);
        for (QAction *a : f->amnufisler->actions()) {
            if (!a->isSeparator()) {
                EXPECT_EQ(a->isEnabled(), registered) << a->objectName().toStdString();
            }
        }
        f->amnufisler->hide();
    }
}

TEST_F(PopupMenuTest, ChangingCompanyIsRefusedWhileAnotherWindowIsOpen)
{
    // A plain widget registered under a window name and opened as a child is enough to count as
    // another open window.
    RegisterWindow(QStringLiteral("mizansor"), [] { return new QWidget; });
    anamenu *w = showMain();
    ShowChildWindow(QStringLiteral("mizansor"), w, QString());
    QWidget *surface = w->desktop()->viewport();
    // A right click on the desktop's empty surface records the point, sets gParameter to "yeni"
    // and gShortcutIndex to -1, as no shortcut lies under the pointer.
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(600, 500));
    EXPECT_EQ(gDesktopClickX, 600);
    EXPECT_EQ(gDesktopClickY, 500);
    EXPECT_EQ(gParameter, QStringLiteral("yeni"));
    EXPECT_EQ(gShortcutIndex, -1);
    choose(PopupMenuHolder(w)->mainmenu, QStringLiteral("amnusirdeg"));
    // The change is refused with a message: the main window stays, the database stays open and no
    // login window appears.
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Öncelikle Kullanılan Programları Kapatınız.")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(gChangingCompany);
    EXPECT_TRUE(gDatabase && gDatabase->isOpen());
    EXPECT_EQ(LoginWindow(), nullptr);
}

TEST_F(PopupMenuTest, ChangingCompanyWithNothingOpenShowsTheLoginWindow)
{
    anamenu *w = showMain();
    // The main window closes on a company change, and the guard would read null if it is deleted.
    QPointer<anamenu> guard(w);
    QTest::mouseClick(w->desktop()->viewport(), Qt::RightButton, {}, QPoint(600, 500));
    choose(PopupMenuHolder(w)->mainmenu, QStringLiteral("amnusirdeg"));
    ASSERT_NE(LoginWindow(), nullptr);
    EXPECT_TRUE(LoginWindow()->isVisible());
    EXPECT_TRUE(gChangingCompany);
    // The main window closed, yet the program did not end.
    EXPECT_EQ(ended, 0);
    // The shortcut positions were written as the main window closed.
    EXPECT_TRUE(QFile::exists(programDir() + "TARVENA.kyt"));
}

TEST_F(PopupMenuTest, TheBuiltInShortcutCanBeNeitherEditedNorDeleted)
{
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    Form1 *f = PopupMenuHolder(w);
    // A right click on either the label or the icon of a shortcut opens its menu and records its
    // index, here 0, the built-in one.
    QTest::mouseClick(d->label(0), Qt::RightButton, {}, QPoint(4, 4));
    EXPECT_EQ(gShortcutIndex, 0);
    choose(f->mnuana, QStringLiteral("mnuduz"));
    QTest::mouseClick(d->icon(0), Qt::RightButton, {}, QPoint(4, 4));
    choose(f->mnuana, QStringLiteral("mnusil"));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Bu Kisa Yol Düzeltilemez"),
                                            QStringLiteral("Bu Kısa yolu silemezsiniz")}));
    // Both were refused, one message each, and the shortcut remains.
    EXPECT_EQ(d->count(), 1);
}

TEST_F(PopupMenuTest, SilRemovesAShortcutAndItsFileAtOnce)
{
    // The Mizan shortcut becomes index 1, after the built-in one.
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 100, 200);
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    QTest::mouseClick(d->label(1), Qt::RightButton, {}, QPoint(4, 4));
    choose(PopupMenuHolder(w)->mnuana, QStringLiteral("mnusil"));
    EXPECT_EQ(d->count(), 1);
    EXPECT_FALSE(QFile::exists(programDir() + "Mizan.kyt"));
    // Removed with no confirmation or other message.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
