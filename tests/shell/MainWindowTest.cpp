// The main window, the window opener and the dispatcher: the caption,
// the version warning, the menu table and its keys, the items disabled until their windows are registered, program
// numbers, changing company, help and the VAT-return program.
#include "ShellFixture.h"

#include "app/ProgramWindows.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "shell/Dispatcher.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"
#include "shell/start.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

// A working window that records the parameter it loaded with.
class FakeWindow : public QWidget {
public:
    // The constructor copies gParameter before anything else and then clears it. loadedWith
    // therefore shows what the opener put there just before building the window, and a later check
    // of gParameter shows whether anything set it afterwards. loads counts every construction and
    // keeps counting across tests until SetUp sets it back to zero.
    explicit FakeWindow(const QString &name) : loadedWith(gParameter)
    {
        setObjectName(name);
        setWindowTitle(name);
        gParameter.clear();
        ++loads;
    }
    QString loadedWith;
    static inline int loads = 0;
};

// A modal dialog that closes itself once shown, recording gParameter.
class FakeDialog : public QDialog {
public:
    // Copies gParameter without clearing it. The zero-delay single shot rejects the dialog as soon
    // as the event loop runs, so a modal showing started by the code under test returns without
    // any user input.
    FakeDialog() : parameter(gParameter)
    {
        ++shown;
        lastParameter = parameter;
        QTimer::singleShot(0, this, [this] { reject(); });
    }
    QString parameter;
    static inline int shown = 0;
    // Static, so the parameter of the latest dialog can still be read after that dialog has been
    // destroyed.
    static inline QString lastParameter;
};

class MainWindowTest : public ShellTest {
protected:
    // The static counters are class-wide, so they are reset here. The company title and period
    // written to the parameters file are what the caption test expects to see: "ACME TİCARET A.Ş."
    // and "2024". A failing ASSERT in SetUp stops the test before its body runs.
    void SetUp() override
    {
        ShellTest::SetUp();
        FakeWindow::loads = 0;
        FakeDialog::shown = 0;
        gCompanyCode = QStringLiteral("ACME");
        // The company folder under dataDir() must exist before its parameters file is written and
        // its database is opened.
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        WriteIniString(QStringLiteral("Parametreler"), QStringLiteral("firmaunvani"),
                       CompanyParametersPath(), QStringLiteral("ACME TİCARET A.Ş."));
        WriteIniString(QStringLiteral("Parametreler"), QStringLiteral("firmadonemi"),
                       CompanyParametersPath(), QStringLiteral("2024"));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    }
    // The lambda captures name by value, so every window the factory builds carries the name it
    // was registered under.
    static void registerFake(const QString &name)
    {
        RegisterWindow(name, [name] { return new FakeWindow(name); });
    }
    // The static_cast holds only for names registered through registerFake. When nothing is loaded
    // under the name, the null pointer passes through unchanged, which the tests check with
    // ASSERT_NE.
    static FakeWindow *loaded(const QString &name)
    {
        return static_cast<FakeWindow *>(LoadedWindow(name));
    }
    // Tests that send key presses use this helper. The menu shortcuts only fire for the active
    // window, so the helper waits until the window is active.
    anamenu *showMain()
    {
        anamenu *w = ShowMainWindow();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // The helper writes a new version into the first genel row and stores it. A failing ASSERT
    // here returns from this helper only, not from the calling test.
    void setVersion(float v)
    {
        ASSERT_TRUE(TryMoveFirst(gGenelRs));
        ASSERT_TRUE(TryEdit(gGenelRs));
        WriteField(gGenelRs, QStringLiteral("versiyon"), FieldValue::single(v));
        ASSERT_TRUE(TryUpdate(gGenelRs));
    }
};

// The caption is built as "Tarvena Zidurara [title] (period)" from the two values SetUp wrote. No
// dialog may appear; on failure, the texts of any dialogs are joined into the message.
TEST_F(MainWindowTest, TheCaptionNamesTheCompanyAndTheYear)
{
    anamenu *w = ShowMainWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tarvena Zidurara [ACME TİCARET A.Ş.] (2024)"));
    EXPECT_TRUE(w->isMaximized());
    EXPECT_FALSE(gChangingCompany);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// 2003.3 is below the program's 2003.4. The warning names both versions in one exclamation box,
// and the main window is still created after it.
TEST_F(MainWindowTest, AnOlderDatabaseIsWarnedAbout)
{
    setVersion(2003.3f);
    ShowMainWindow();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Database Versiyonu 2003.3\nProgram Versiyonu 2003.4\n"
                             "Ekişlemlerden Update Programını Çalıştırınız.."));
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena Zidurara"));
    ASSERT_NE(MainWindow(), nullptr);
}

// After the first genel row is deleted, the warning reports the database version as 2003.0.
TEST_F(MainWindowTest, ADatabaseWithoutVersionRowIsWarnedAbout)
{
    ASSERT_TRUE(TryMoveFirst(gGenelRs));
    ASSERT_TRUE(TryDelete(gGenelRs));
    ShowMainWindow();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Database Versiyonu 2003.0\n")));
}

// The captions are compared in menu-bar order, including their & mnemonic markers.
TEST_F(MainWindowTest, TheMenuBarHasTheMenusOfThePart)
{
    anamenu *w = ShowMainWindow();
    QStringList captions;
    for (QAction *a : w->menuBar()->actions())
        captions.append(a->text());
    EXPECT_EQ(captions, (QStringList{"&Sirketler", "&Hesap Planı", "&Fiş Kayıtları", "&Raporlar",
                                     "Mali &Tablolar", "&Ek İşlemler", "Ek Modüller",
                                     "Enflasyon Muhasebesi", "Yardım"}));
    struct Key {
        const char *item;
        QKeySequence key;
    };
    // Each named item is looked up and must exist and carry exactly this shortcut; the item name
    // is streamed into the message when it fails.
    for (const Key &k : {Key{"mnusirdeg", QKeySequence(Qt::CTRL | Qt::Key_X)},
                         Key{"mnuhesplan", QKeySequence(Qt::CTRL | Qt::Key_H)},
                         Key{"mnufis", QKeySequence(Qt::CTRL | Qt::Key_F)},
                         Key{"amnumuavin", QKeySequence(Qt::CTRL | Qt::Key_M)},
                         Key{"amnumizan", QKeySequence(Qt::CTRL | Qt::Key_Z)},
                         Key{"amnuyevmiye", QKeySequence(Qt::CTRL | Qt::Key_Y)},
                         Key{"amnukebir", QKeySequence(Qt::CTRL | Qt::Key_K)},
                         Key{"amnukulkitap", QKeySequence(Qt::Key_F1)}}) {
        QAction *a = w->menuItem(QString::fromLatin1(k.item));
        ASSERT_NE(a, nullptr) << k.item;
        EXPECT_EQ(a->shortcut(), k.key) << k.item;
    }
    // The trailing spaces are part of the expected text.
    EXPECT_EQ(w->menuItem(QStringLiteral("amnukulkitap"))->text(), QStringLiteral("Kullanım       "));
    // These items exist in the menu table but stay hidden.
    for (const char *hidden : {"mnusabfis", "mnusabfisayar", "mnuperform", "mnuenfbilanco"})
        EXPECT_FALSE(w->menuItem(QString::fromLatin1(hidden))->isVisible()) << hidden;
}

// The items disabled while the program registers the windows it has now.
// Each later folder registers its windows and takes its items off this
// list.
TEST_F(MainWindowTest, ItemsWhoseWindowsAreNotRegisteredAreDisabled)
{
    // With every window the program has registered, only the four items below remain disabled.
    // Sorting both lists makes the check ignore menu order.
    RegisterProgramWindows();
    anamenu *w = ShowMainWindow();
    QStringList disabled;
    for (const MainMenuItem &item : MainMenuItems()) {
        QAction *a = w->menuItem(item.name);
        ASSERT_NE(a, nullptr) << item.name.toStdString();
        // Hidden items are skipped, so a disabled item that is not visible is not counted.
        if (a->isVisible() && !a->isEnabled())
            disabled.append(item.name);
    }
    const QStringList expected = {
        // Disabled by design, whatever is registered.
        "mnudemkay", "mnuamorlst", "mnuenfdeger", "mnudemisliste"};
    QStringList sortedDisabled = disabled, sortedExpected = expected;
    sortedDisabled.sort();
    sortedExpected.sort();
    EXPECT_EQ(sortedDisabled, sortedExpected);
    // Items that open no window are always there.
    for (const char *on : {"mnusirdeg", "mnuexit", "amnukdv1", "amnukulkitap"})
        EXPECT_TRUE(w->menuItem(QString::fromLatin1(on))->isEnabled()) << on;
}

// All six transfer items open the one "transfer" window. Registering it only takes effect in the
// menu after refreshMenuItems re-evaluates the items.
TEST_F(MainWindowTest, RegisteringAWindowEnablesItsItems)
{
    anamenu *w = ShowMainWindow();
    EXPECT_FALSE(w->menuItem(QStringLiteral("mnutr1"))->isEnabled());
    registerFake(QStringLiteral("transfer"));
    w->refreshMenuItems();
    for (const char *item : {"mnutr1", "mnutr2", "mnutr3", "mnutr4", "mnutr5", "mnutr6"})
        EXPECT_TRUE(w->menuItem(QString::fromLatin1(item))->isEnabled()) << item;
    // An item disabled by design stays so.
    registerFake(QStringLiteral("demir"));
    // "demir" is now registered, yet mnudemkay stays disabled.
    w->refreshMenuItems();
    EXPECT_FALSE(w->menuItem(QStringLiteral("mnudemkay"))->isEnabled());
}

// Ctrl plus a letter goes through the menu shortcut to the dispatcher. Each window must open
// inside the desktop as an MDI sub-window.
TEST_F(MainWindowTest, MenuKeysReachTheDispatcher)
{
    for (const char *name : {"fis", "hplnfrm", "muavin", "mizansor", "ydefter", "ykebir"})
        registerFake(QString::fromLatin1(name));
    anamenu *w = showMain();
    w->refreshMenuItems();
    struct Case {
        Qt::Key key;
        const char *window;
    };
    for (const Case &c : {Case{Qt::Key_F, "fis"}, Case{Qt::Key_H, "hplnfrm"},
                          Case{Qt::Key_M, "muavin"}, Case{Qt::Key_Z, "mizansor"},
                          Case{Qt::Key_Y, "ydefter"}, Case{Qt::Key_K, "ykebir"}}) {
        // A leftover value is planted before each key press. The window must still see an empty
        // parameter, so the opener overwrites gParameter even when the item has no parameter of
        // its own.
        gParameter = QStringLiteral("eski");
        QTest::keyClick(w, c.key, Qt::ControlModifier);
        FakeWindow *opened = loaded(QString::fromLatin1(c.window));
        ASSERT_NE(opened, nullptr) << c.window;
        // Opened as a child of the desktop with the empty parameter.
        EXPECT_EQ(opened->loadedWith, QString()) << c.window;
        EXPECT_NE(qobject_cast<QMdiSubWindow *>(opened->parentWidget()), nullptr) << c.window;
    }
    // Six distinct windows give six sub-windows, one each.
    EXPECT_EQ(w->desktop()->subWindowList().size(), 6);
}

// Each item passes a fixed parameter to its window: amnumuav gives "Xp" and mnubeyparmuk gives
// "muk". The two "duzelt" items give "3" and "2" to the same dialog.
TEST_F(MainWindowTest, MenuItemsHandTheirParameters)
{
    registerFake(QStringLiteral("muvpen"));
    registerFake(QStringLiteral("beyparm"));
    RegisterWindow(QStringLiteral("duzelt"), [] { return new FakeDialog; });
    anamenu *w = ShowMainWindow();
    w->refreshMenuItems();
    // trigger() runs the slot synchronously, so the window is already loaded on the next line.
    w->menuItem(QStringLiteral("amnumuav"))->trigger();
    EXPECT_EQ(loaded(QStringLiteral("muvpen"))->loadedWith, QStringLiteral("Xp"));
    w->menuItem(QStringLiteral("mnubeyparmuk"))->trigger();
    EXPECT_EQ(loaded(QStringLiteral("beyparm"))->loadedWith, QStringLiteral("muk"));
    w->menuItem(QStringLiteral("amnuheskoddeg"))->trigger();
    EXPECT_EQ(FakeDialog::shown, 1);
    EXPECT_EQ(FakeDialog::lastParameter, QStringLiteral("3"));
    w->menuItem(QStringLiteral("amnufistardeg"))->trigger();
    EXPECT_EQ(FakeDialog::lastParameter, QStringLiteral("2"));
    // A modal window is gone once it closed.
    EXPECT_EQ(LoadedWindow(QStringLiteral("duzelt")), nullptr);
}

// 22 and -2 are both unknown numbers. Each gives one exclamation box saying "Program Bulunamadı"
// and does not end the program.
TEST_F(MainWindowTest, UnknownProgramNumbersGiveProgramBulunamadi)
{
    ShowMainWindow();
    for (int16_t n : {int16_t(22), int16_t(-2)}) {
        dialogs.clear();
        RunProgram(n, QString());
        ASSERT_EQ(dialogs.shown().size(), 1) << n;
        EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Program Bulunamadı"));
        EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
        EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena Zidurara"));
    }
    EXPECT_EQ(ended, 0);
}

// Program 10 passes its argument through to muavin, while program 3 opens hesplan with an empty
// parameter whatever it is given.
TEST_F(MainWindowTest, ProgramNumbersOpenTheirWindows)
{
    for (const char *name : {"muavin", "yblan", "hesplan", "fis"})
        registerFake(QString::fromLatin1(name));
    RegisterWindow(QStringLiteral("gorun"), [] { return new FakeDialog; });
    ShowMainWindow();
    RunProgram(10, QStringLiteral("120-01"));
    EXPECT_EQ(loaded(QStringLiteral("muavin"))->loadedWith, QStringLiteral("120-01"));
    RunProgram(3, QStringLiteral("yok sayılır"));
    EXPECT_EQ(loaded(QStringLiteral("hesplan"))->loadedWith, QString());
    // 14 and 15 open one window; the second showing does not load it anew.
    RunProgram(14, QString());
    FakeWindow *balance = loaded(QStringLiteral("yblan"));
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->loadedWith, QStringLiteral("İşletme Özet Bilanço"));
    // Snapshot of the construction count, so the next call can show that no new window was built.
    const int loads = FakeWindow::loads;
    RunProgram(15, QString());
    EXPECT_EQ(loaded(QStringLiteral("yblan")), balance);
    EXPECT_EQ(FakeWindow::loads, loads);
    // Program 15 sets its own caption into gParameter, but no window is built to copy and clear
    // it, so the value is still there.
    EXPECT_EQ(gParameter, QStringLiteral("İşletme Ayrıntılı Bilanço"));
    // -1 opens the "gorun" dialog, which closes itself at once.
    RunProgram(-1, QString());
    EXPECT_EQ(FakeDialog::shown, 1);
    // A number whose window is not registered yet does nothing.
    dialogs.clear();
    // Unlike an unknown number, a known number with no registered window shows no dialog.
    RunProgram(21, QString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Program 0 closes the database and calls the end hook exactly once.
TEST_F(MainWindowTest, ProgramZeroClosesTheDatabaseAndEnds)
{
    ShowMainWindow();
    ASSERT_TRUE(gDatabase->isOpen());
    RunProgram(0, QString());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(gDatabase->isOpen());
}

// Ctrl+X only schedules deletion of the main window. Flushing the deferred deletes destroys it,
// which nulls the QPointer. The login window comes back with the current company preselected and
// the changing-company flag set.
TEST_F(MainWindowTest, ChangingCompanyReturnsToTheLoginWithTheDatabaseClosed)
{
    QPointer<anamenu> w = showMain();
    QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(MainWindow(), nullptr);
    ASSERT_NE(LoginWindow(), nullptr);
    EXPECT_TRUE(LoginWindow()->isVisible());
    EXPECT_EQ(LoginWindow()->ComboBox1->currentText(), QStringLiteral("ACME"));
    EXPECT_TRUE(gChangingCompany);
    EXPECT_FALSE(gDatabase->isOpen());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Program 7 opens "fis". While it is open, the menu item, program 1 and ChangeCompany() all refuse
// with the same single message and leave the window, the database and the flag untouched.
TEST_F(MainWindowTest, EveryWayOfChangingCompanyRefusesWhileAWindowIsOpen)
{
    registerFake(QStringLiteral("fis"));
    anamenu *w = ShowMainWindow();
    RunProgram(7, QString());
    for (int way = 0; way < 3; ++way) {
        dialogs.clear();
        if (way == 0)
            w->menuItem(QStringLiteral("mnusirdeg"))->trigger();
        else if (way == 1)
            RunProgram(1, QString());
        else
            ChangeCompany();
        ASSERT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Öncelikle Kullanılan Programları Kapatınız.")})
            << way;
        EXPECT_EQ(MainWindow(), w);
        EXPECT_TRUE(gDatabase->isOpen());
        EXPECT_FALSE(gChangingCompany);
    }
    // Once the window is closed, program number 1 changes company.
    LoadedWindow(QStringLiteral("fis"))->close();
    // close() schedules deletion. Only after the deferred deletes are flushed does LoadedWindow
    // stop returning the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LoadedWindow(QStringLiteral("fis")), nullptr);
    RunProgram(1, QString());
    EXPECT_TRUE(gChangingCompany);
    EXPECT_FALSE(gDatabase->isOpen());
    EXPECT_EQ(ended, 0);
}

// The exit item ends the program once and closes the database.
TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgram)
{
    anamenu *w = ShowMainWindow();
    w->menuItem(QStringLiteral("mnuexit"))->trigger();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(gDatabase->isOpen());
}

// The help path is programDir() plus "lomb.chm". The missing-file message names that full path
// after a newline.
TEST_F(MainWindowTest, AMissingHelpFileIsReported)
{
    anamenu *w = ShowMainWindow();
    QFile::remove(programDir() + QStringLiteral("lomb.chm"));
    w->menuItem(QStringLiteral("amnukulkitap"))->trigger();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.texts()[0],
              QStringLiteral("Yardım Dosyası Bulunamadı\n") + programDir() + QStringLiteral("lomb.chm"));
    dialogs.clear();
    // Once a file exists at that path, triggering help shows no dialog.
    writeBytes(programDir() + QStringLiteral("lomb.chm"), "ITSF");
    w->menuItem(QStringLiteral("amnukulkitap"))->trigger();
    EXPECT_TRUE(dialogs.texts().isEmpty()); // opening is turned off in tests
}

// Before launching, the VAT item puts "TV1" followed by the company folder dataDir()+"ACME" on the
// clipboard. It then reports the program as missing, since no such program is in the folder.
TEST_F(MainWindowTest, TheVatProgramGetsTheClipboardAndTheCompanyFolder)
{
    anamenu *w = ShowMainWindow();
    w->menuItem(QStringLiteral("amnukdv1"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("TV1") + dataDir() +
                                                    QStringLiteral("ACME"));
    // The program is not in the program folder.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Program Bulunamıyor...")});
}

// The desktop's picture is scaled once per size (every window opened on
// the desktop repaints part of it), so a new picture or a new size must
// still show the picture covering the whole desktop.
TEST(DesktopPicture, CoversTheDesktopAfterANewPictureAndANewSize)
{
    // Builds a 100x50 picture whose left half is one colour and right half the other, so samples
    // near the two edges show whether the picture is stretched over the whole width.
    const auto halves = [](QColor left, QColor right) {
        QImage image(100, 50, QImage::Format_RGB32);
        image.fill(left);
        for (int y = 0; y < 50; ++y)
            for (int x = 50; x < 100; ++x)
                image.setPixelColor(x, y, right);
        return QPixmap::fromImage(image);
    };
    // Samples the viewport as actually rendered, not the stored picture.
    const auto at = [](Desktop &d, int x, int y) {
        return d.viewport()->grab().toImage().pixelColor(x, y);
    };
    Desktop d;
    d.setBackColor(Qt::white);
    d.resize(400, 200);
    d.setPicture(halves(Qt::red, Qt::blue));
    d.show();
    // The viewport must equal the widget size so the sample coordinates fall inside it. At 400
    // wide, x=5 lands in the left half and x=395 in the right.
    ASSERT_EQ(d.viewport()->size(), QSize(400, 200));
    EXPECT_EQ(at(d, 5, 100), QColor(Qt::red));
    EXPECT_EQ(at(d, 395, 100), QColor(Qt::blue));

    // Same size with a new picture: a scaled copy kept from the old picture must not be shown.
    d.setPicture(halves(Qt::green, Qt::yellow));
    EXPECT_EQ(at(d, 5, 100), QColor(Qt::green));
    EXPECT_EQ(at(d, 395, 100), QColor(Qt::yellow));

    // After growing to 600x300, sampling near the bottom-right corner (595, 295) proves the
    // picture was rescaled to the new size rather than left at 400x200.
    d.resize(600, 300);
    ASSERT_EQ(d.viewport()->size(), QSize(600, 300));
    EXPECT_EQ(at(d, 5, 295), QColor(Qt::green));
    EXPECT_EQ(at(d, 595, 295), QColor(Qt::yellow));

    // An empty pixmap leaves only the back colour.
    d.setPicture(QPixmap());
    EXPECT_EQ(at(d, 595, 295), QColor(Qt::white));
}

} // namespace
