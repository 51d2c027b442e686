// The program from its first start to its end, driven as a new user
// drives it: the start-up of app/main.cpp on a computer that never ran
// it, the login window creating a company, the main window, every small
// window that its menu opens (each opened through the menu with the
// mouse and closed with Esc; the diskette transfers close themselves when
// no file is chosen), a voucher typed with the grid's Alt+S, Ctrl+F and
// Ctrl+K while the menu's keys are there, a year typed into the TEFE
// list, the journal book printed with its default settings on a computer
// without printers, and leaving through the menu. Keys and
// clicks are real events on the named controls; message boxes are
// answered by the scripted responder.
#include "app/ProgramWindows.h"
#include "books/ydefter.h"
#include "books/yevrap.h"
#include "books/ykoniz.h"
#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "platform/SettingsStore.h"
#include "printing/yzcsetup.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"
#include "shell/start.h"
#include "support/ModalDriver.h"
#include "support/ZTest.h"
#include "vouchers/fis.h"
#include "vouchers/kdvayr.h"
#include "controls/dclist.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class EndToEndTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        setEndProgramHandler([this](int) { ++ended; });
    }
    // The folder of the executable, where the build put the shipped files.
    static QString shippedDir() { return QStringLiteral(ZIDURARA_BIN_DIR "/"); }
    static QString shot(const QString &name)
    {
        return QDir::currentPath() + QStringLiteral("/screenshot-e2e-") + name + QStringLiteral(".png");
    }
    static void click(QWidget *w, QPoint at = QPoint())
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    }
    static void typeInto(QLineEdit *box, const QString &text)
    {
        click(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // The menus from the menu bar down to the one that holds action.
    static QList<QMenu *> menuPath(QAction *action)
    {
        QList<QMenu *> path;
        for (QObject *o : action->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(o)) {
                path = menuPath(menu->menuAction());
                path.append(menu);
                break;
            }
        return path;
    }
    // Chooses the item as a user does: a click on its menu in the menu
    // bar, on each sub-menu on the way, then on the item.
    static void chooseWithMouse(anamenu *main, QAction *item)
    {
        const QList<QMenu *> path = menuPath(item);
        ASSERT_FALSE(path.isEmpty()) << item->objectName().toStdString();
        QMenuBar *bar = main->menuBar();
        const QRect title = bar->actionGeometry(path.first()->menuAction());
        if (title.isEmpty()) // beyond the bar's width: the bar's extension opens it
            path.first()->popup(bar->mapToGlobal(QPoint(bar->width() - 1, bar->height())));
        else
            click(bar, title.center());
        for (int i = 0; i < path.size(); ++i) {
            QMenu *menu = path[i];
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << menu->objectName().toStdString();
            QAction *next = i + 1 < path.size() ? path[i + 1]->menuAction() : item;
            const QPoint at = menu->actionGeometry(next).center();
            QTest::mouseMove(menu, at);
            click(menu, at);
        }
    }


    int ended = 0;
};

TEST_F(EndToEndTest, FirstRunNewCompanyEverySmallWindowAndQuit)
{
    // Start-up as app/main.cpp runs it.
    RegisterProgramWindows();
    ASSERT_TRUE(Main({}, shippedDir()));
    ASSERT_EQ(ended, 0);
    const QString programFolder = gProgramPath, dataFolder = gDataPath;
    EXPECT_EQ(programFolder, QDir::cleanPath(homeDir() + QStringLiteral("../share")) +
                                 QStringLiteral("/Tarvena/"));
    EXPECT_EQ(dataFolder, programFolder + QStringLiteral("MuhData/"));
    ASSERT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Yeni Data Dizini Yaratıldı\n") + dataFolder});

    // The login window: a new company, a new user.
    start *login = LoginWindow();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    login->grab().save(shot(QStringLiteral("login")));
    EXPECT_EQ(login->TextBox1[0]->text(), QStringLiteral("Tarvena"));
    typeInto(login->ComboBox1->lineEdit(), QStringLiteral("deneme"));
    typeInto(login->TextBox1[0], QStringLiteral("ali"));
    typeInto(login->TextBox1[1], QStringLiteral("gizli"));
    dialogs.clear();
    dialogs.answer(vbYes);
    click(login->CommandButton1);
    ASSERT_EQ(dialogs.texts().value(0),
              QStringLiteral("deneme\nŞirketi Bulunamadı\nYeni Şirket Yaratılsın mı?"))
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(u'|').toStdString();

    // The main window on the new company, its chart loaded.
    anamenu *main = MainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(LoginWindow() == nullptr || !LoginWindow()->isVisible());
    EXPECT_EQ(gCompanyCode, QStringLiteral("DENEME"));
    EXPECT_TRUE(QFileInfo(dataFolder + QStringLiteral("DENEME/lomb.dat")).isFile());
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("Tarvena Zidurara [")));
    EXPECT_GT(RecordCountOf(gHesplanRs), 250);
    main->grab().save(shot(QStringLiteral("anamenu")));

    // Every small window the menu opens, opened with the mouse and closed
    // with Esc, as the user finds it: the focus in one of its controls.
    QStringList opened;
    for (const MainMenuItem &entry : MainMenuItems()) {
        QAction *item = main->menuItem(entry.name);
        if (entry.window.isEmpty() || !IsWindowRegistered(entry.window) || !item->isVisible())
            continue;
        SCOPED_TRACE(entry.name.toStdString() + " " + entry.window.toStdString());
        ASSERT_TRUE(item->isEnabled());
        // The window manager gives the main window back its activation
        // when a modal window closes; the offscreen platform does not.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        dialogs.clear();
        QString focusIn, closedBy;
        auto look = [&](QWidget *window) {
            QWidget *focus = QApplication::focusWidget();
            focusIn = focus && focus != window && window->isAncestorOf(focus) ? focus->objectName()
                                                                             : QString();
            window->grab().save(shot(entry.window));
            if (focus)
                QTest::keyClick(focus, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        bool modal = false;
        const QPointer<QTimer> watch = onNextModal([&](QWidget *window) {
            modal = true;
            look(window);
            closedBy = window->isVisible() ? QString() : QStringLiteral("Esc");
        });
        chooseWithMouse(main, item);
        // The diskette transfers ask for their file first; with none chosen
        // they close again.
        if (entry.name == u"mnutr4"_s || entry.name == u"mnufistransdisketten"_s) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(LoadedWindow(entry.window), nullptr) << "open without a file";
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
            delete watch.data();
            opened.append(entry.window);
            continue;
        }
        if (!modal) {
            QWidget *window = LoadedWindow(entry.window);
            ASSERT_NE(window, nullptr) << "no window opened";
            ASSERT_TRUE(main->isAncestorOf(window));
            const QPointer<QWidget> guard(window);
            look(window);
            closedBy = guard.isNull() ? QStringLiteral("Esc") : QString();
            if (guard)
                guard->close();
            delete watch.data();
        }
        EXPECT_FALSE(focusIn.isEmpty()) << "the window itself holds the focus";
        EXPECT_EQ(closedBy, QStringLiteral("Esc"));
        // The final trial balance tells a new company that its declaration
        // parameters and rule file are missing, the voucher list options that
        // it has no voucher, the inflation worksheet that it has no TEFE
        // index; every other window is silent.
        const QStringList told =
            entry.window == QStringLiteral("fislist")
                ? QStringList{QStringLiteral("Kayıtlı Fiş Bulunamadı.")}
            : entry.window == QStringLiteral("beykesmiz")
                ? QStringList{QStringLiteral("Beyanname Parametreleri Girilmemiş\r\n"
                                             "Beyanname Parametrelerini Giriniz."),
                              QStringLiteral("Beyanname Mükellef Parametreleri Girilmemiş\r\n"
                                             "Beyanname Parametrelerini Giriniz."),
                              QStringLiteral("Hesap Kontrol Kodları Alınamadı\r\n"
                                             "Beyan Parametre eksiği yada ebeyan programı eksik.")}
            : entry.window == QStringLiteral("enfhaz")
                ? QStringList{QStringLiteral("TEFE Değerleri Girilmemiş")}
                : QStringList();
        EXPECT_EQ(dialogs.texts(), told) << dialogs.texts().join(u'|').toStdString();
        opened.append(entry.window);
    }
    // The windows registered today; a folder that registers more adds them
    // here.
    const QStringList expectedOpened = {
        u"sirlist"_s, u"sirsil"_s, u"hplnfrm"_s, u"hsplnlist"_s, u"icmal"_s, u"muvpen"_s,
        u"gruphes"_s, u"transfer"_s, u"transfer"_s, u"transfer"_s, u"transfer"_s, u"transfer"_s,
        u"transfer"_s, u"fis"_s, u"hifis"_s, u"fislist"_s, u"fistrans"_s, u"fistrans"_s,
        u"fistrans"_s, u"fistrans"_s, u"fissir"_s, u"hizfiayr"_s, u"muavin"_s, u"mizansor"_s,
        u"babsrap"_s, u"ydefter"_s, u"ykebir"_s, u"yblan"_s, u"yblan"_s, u"ygel"_s, u"ygel"_s,
        u"satmal"_s, u"gtabayr"_s, u"gelveror"_s, u"heskont"_s, u"yevkont"_s, u"checkup"_s,
        u"yenno"_s, u"duzelt"_s, u"duzelt"_s, u"duzelt"_s, u"duzelt"_s, u"duzelt"_s, u"yansit"_s,
        u"yansayar"_s, u"kapanis"_s, u"devir"_s, u"param"_s, u"aykilit"_s, u"otohesap"_s,
        u"kdvaypar"_s, u"kulfrm"_s, u"yapi"_s, u"mupdate"_s, u"numarfrm"_s, u"beykesmiz"_s,
        u"beyparm"_s, u"enfhaz"_s, u"enfplan"_s, u"enfbasit"_s, u"tefe"_s, u"tkfo"_s,
        u"enfrofm"_s, u"enfamor"_s, u"enfayar"_s, u"enfrap"_s};
    EXPECT_EQ(opened, expectedOpened);
    // A frame goes with its window one deferred deletion later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QMdiSubWindow *left : main->desktop()->subWindowList())
        ADD_FAILURE() << "left open: " << left->windowTitle().toStdString();
    EXPECT_TRUE(main->desktop()->subWindowList().isEmpty());

    // A voucher typed in the grid with the menu present: the grid's own
    // Alt+S, Ctrl+F and Ctrl+K, not the menu's "Sirketler", voucher window
    // and general ledger.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    dialogs.clear();
    auto focused = [] {
        QWidget *f = QApplication::focusWidget();
        return f ? f : QApplication::activeWindow();
    };
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(focused(), key, mods);
        QCoreApplication::processEvents();
    };
    auto typeKeys = [&](const QString &text) {
        for (QChar c : text)
            QTest::keyClick(focused(), char(c.unicode()));
    };
    press(Qt::Key_F, Qt::ControlModifier); // the menu's key, from the desktop
    auto *voucher = qobject_cast<fis *>(LoadedWindow(u"fis"_s));
    ASSERT_NE(voucher, nullptr);
    ASSERT_TRUE(voucher->isAncestorOf(focused()));
    QDate workday(gFiscalYear, 3, 15);
    while (workday.dayOfWeek() > 5)
        workday = workday.addDays(1);
    voucher->TextBox2->setText(workday.toString(u"dd.MM.yyyy"_s));
    voucher->dclist1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return voucher->voucherOpen(); }));
    press(Qt::Key_Return);
    typeKeys(u"100"_s);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    typeKeys(u"kasa"_s);
    press(Qt::Key_Return);
    typeKeys(u"1000"_s);
    QString calculatorMode;
    const QPointer<QTimer> calculatorWatch = onNextModal([&](QWidget *w) {
        if (auto *calc = qobject_cast<kdvayr *>(w))
            calculatorMode = calc->Label1[6]->text();
    });
    press(Qt::Key_S, Qt::AltModifier);
    if (QWidget *popup = QApplication::activePopupWidget()) {
        ADD_FAILURE() << "Alt+S dropped a menu down";
        popup->close();
        delete calculatorWatch.data();
    }
    EXPECT_EQ(calculatorMode, u"Matrahı Bulunacak K.D.V. Oranı"_s);
    // The window manager's part when a modal window closed.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ASSERT_EQ(focused(), voucher->dclist1->Text1());
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_EQ(voucher->dclist1->CurSat(), 1);
    press(Qt::Key_Return);
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(voucher->dclist1->TextByName(u"alacak"_s), u"1000"_s);
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(voucher->dclist1->TextByName(u"kod"_s), u"100"_s);
    EXPECT_EQ(voucher->dclist1->TextByName(u"aciklama"_s), u"Tediyeler Toplamı"_s);
    EXPECT_EQ(LoadedWindows(), QList<QWidget *>{voucher});
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_Return);
    EXPECT_EQ(voucher->Label8->text(), u"1,000.00"_s);
    EXPECT_EQ(voucher->Label9->text(), u"1,000.00"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    voucher->close();
    // The window, then its frame.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main->desktop()->subWindowList().isEmpty());

    // A year typed straight into the TEFE list's new row is stored whole.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    dialogs.clear();
    chooseWithMouse(main, main->menuItem(u"mnutefe"_s));
    QWidget *tefeWindow = LoadedWindow(u"tefe"_s);
    ASSERT_NE(tefeWindow, nullptr);
    auto *tefeList = tefeWindow->findChild<dclist *>(u"dclist1"_s);
    ASSERT_NE(tefeList, nullptr);
    if (!tefeList->isAncestorOf(focused()) && focused() != tefeList)
        click(tefeList);
    ASSERT_EQ(tefeList->CurrentMode(), 1);
    for (const QString &cell : {u"2025"_s, u"12"_s, u"7.25"_s}) {
        typeKeys(cell);
        press(Qt::Key_Return);
    }
    {
        QueryDefHandle def;
        RecordsetHandle rs;
        ASSERT_TRUE(OpenSqlRecordset(gDatabase, def, rs, u"SELECT yilay, yil FROM enftefe"_s));
        EXPECT_EQ(ReadField(rs, u"yilay"_s).toText(), u"202512"_s);
        EXPECT_EQ(ReadField(rs, u"yil"_s).toInt64(), 2025);
        EXPECT_FALSE(TryMoveNext(rs));
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    press(Qt::Key_Escape);
    if (LoadedWindow(u"tefe"_s))
        LoadedWindow(u"tefe"_s)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The journal book printed with its default settings ("Dot Matrix (Dos
    // Mod)") on a computer without printers: a PDF of its pages, the book
    // left whole to print again.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    dialogs.clear();
    chooseWithMouse(main, main->menuItem(u"amnuyevmiye"_s));
    auto *journalOptions = qobject_cast<ydefter *>(LoadedWindow(u"ydefter"_s));
    ASSERT_NE(journalOptions, nullptr);
    click(journalOptions->Command4);
    auto *settings = journalOptions->findChild<yzcsetup *>();
    ASSERT_NE(settings, nullptr) << dialogs.texts().join(u'|').toStdString();
    auto *dotMatrix = settings->findChild<QRadioButton *>(u"Option1(0)"_s);
    ASSERT_NE(dotMatrix, nullptr);
    EXPECT_EQ(dotMatrix->text(), u"Dot Matrix (Dos Mod)"_s);
    EXPECT_TRUE(dotMatrix->isChecked());
    click(settings->findChild<QPushButton *>(u"Command4"_s));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    yevrap *book = journalOptions->lastBook();
    ASSERT_NE(book, nullptr) << dialogs.texts().join(u'|').toStdString();
    const int32_t pages = book->ykoniz1->sayfa();
    const int32_t lines = book->ykoniz1->ListCount();
    ASSERT_GE(pages, 1);
    dialogs.clear();
    dialogs.answer(vbOK);
    click(book->CommandButton1);
    const QString pdf = homeDir() + u"Documents/YEVMİYE DEFTERİ.pdf"_s;
    ASSERT_GE(dialogs.shown().size(), 2) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.shown().last().text,
              u"Yüklü yazıcı olmadığından çıktı PDF dosyası olarak kaydedildi:\n"_s + pdf)
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo(pdf).isFile());
    EXPECT_EQ(book->ykoniz1->sayfa(), pages);
    EXPECT_EQ(book->ykoniz1->ListCount(), lines);
    EXPECT_TRUE(book->Picture1->isEnabled());
    book->close();
    journalOptions->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main->desktop()->subWindowList().isEmpty());

    // Leaving through the menu closes the company and ends the program.
    dialogs.clear();
    chooseWithMouse(main, main->menuItem(QStringLiteral("mnuexit")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(gDatabase && gDatabase->isOpen());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // The next start proposes this company and user.
    EXPECT_EQ(settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                   QStringLiteral("firmpath")),
              QStringLiteral("deneme"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                   QStringLiteral("lastuser")),
              QStringLiteral("ali"));
}

} // namespace
