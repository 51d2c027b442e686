// The desktop shortcuts: their files, loading, the click timing, dragging,
// arranging, deleting, the editor kyol, the positions written when the
// main window closes, and a picture of the desktop.
#include "DesktopFixture.h"

#include "shell/kyol.h"

#include <QComboBox>
#include <QExposeEvent>
#include <QMdiSubWindow>
#include <QWindow>
#include <cmath>
#include <tuple>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A working window that records the parameter it loaded with.
class FakeWindow : public QWidget {
public:
    explicit FakeWindow(const QString &name) : loadedWith(gParameter)
    {
        setObjectName(name);
        gParameter.clear();
        ++loads;
    }
    QString loadedWith;
    static inline int loads = 0;
};

class ShortcutsTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        FakeWindow::loads = 0;
        RegisterWindow(QStringLiteral("mizansor"),
                       [] { return new FakeWindow(QStringLiteral("mizansor")); });
        RegisterWindow(QStringLiteral("muavin"),
                       [] { return new FakeWindow(QStringLiteral("muavin")); });
    }
    static void clickOn(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    // The editor will be opened for a new shortcut, as the desktop's
    // pop-up menu opens it after a right-click at (x, y).
    static void newShortcutAt(int x, int y)
    {
        gDesktopClickX = x;
        gDesktopClickY = y;
        gParameter = QStringLiteral("yeni");
        gShortcutIndex = -1;
    }
    // Opens the editor for the shortcut at position and runs driver in it.
    void editShortcut(anamenu *w, int position, std::function<void(kyol *)> driver)
    {
        gShortcutIndex = int16_t(position);
        whenModal<kyol>(driver);
        ShowModalWindow(QStringLiteral("kyol"), w);
    }
};

TEST_F(ShortcutsTest, AShortcutFileIsWrittenKeyByKeyAndReadBack)
{
    ASSERT_TRUE(WriteShortcutFile(QStringLiteral("Mizan.kyt"), QStringLiteral("Yok"),
                                  QStringLiteral("11"), 40, 120, QStringLiteral("p")));
    EXPECT_EQ(readBytes(programDir() + "Mizan.kyt"),
              QByteArray("[kisayol]\r\nicon=Yok\r\nprg=11\r\nX=40\r\nY=120\r\nparam=p\r\n"));
    ShortcutFileData d;
    ASSERT_TRUE(ReadShortcutFile(QStringLiteral("Mizan.kyt"), &d));
    EXPECT_EQ(d.icon, QStringLiteral("Yok"));
    EXPECT_EQ(ShortcutProgram(d, true), std::optional<int16_t>(11));
    EXPECT_EQ(d.x, 40);
    EXPECT_EQ(d.y, 120);
    EXPECT_EQ(d.param, QStringLiteral("p"));
    // Positions from the closing keep their fraction; the rest stays.
    ASSERT_TRUE(WriteShortcutPosition(QStringLiteral("Mizan.kyt"), 42.5, 46));
    EXPECT_EQ(readBytes(programDir() + "Mizan.kyt"),
              QByteArray("[kisayol]\r\nicon=Yok\r\nprg=11\r\nX=42.5\r\nY=46\r\nparam=p\r\n"));
}

TEST_F(ShortcutsTest, TheProgramOfAFile)
{
    struct Row {
        const char *name;
        bool found;
        bool hasPrg;
        const char *prg;
        std::optional<int16_t> expected;
    } rows[] = {
        {"a number", true, true, "11", 11},
        {"a fraction rounds", true, true, "10.5", 10},
        {"an explicit zero", true, true, "0", 0},
        {"no file", false, false, "", std::nullopt},
        {"no prg key", true, false, "", std::nullopt},
        {"a blank prg", true, true, "  ", std::nullopt},
        {"a word", true, true, "settings", std::nullopt},
        {"beyond 16 bits", true, true, "70000", 32767},
    };
    for (const Row &r : rows) {
        ShortcutFileData d;
        d.hasPrg = r.hasPrg;
        d.prg = QString::fromLatin1(r.prg);
        EXPECT_EQ(ShortcutProgram(d, r.found), r.expected) << r.name;
    }
}

TEST_F(ShortcutsTest, ClickTiming)
{
    // c<n>: a click on position n; t: a tick of the 500 ms timer.
    struct Row {
        const char *name;
        const char *events;
        QList<int> runs;
    } rows[] = {
        {"a single click runs nothing", "c1", {}},
        {"two clicks without a tick run once", "c1 c1", {1}},
        {"a tick between two clicks runs nothing", "c1 t c1", {}},
        {"the second of two shortcuts runs", "c1 c2", {2}},
        {"three clicks run once", "c1 c1 c1", {1}},
        {"four clicks run twice", "c1 c1 c1 c1", {1, 1}},
        {"a tick after a double click changes nothing", "c3 c3 t", {3}},
    };
    for (const Row &r : rows) {
        ShortcutClicks clicks;
        QList<int> runs;
        for (const QString &e : QString::fromLatin1(r.events).split(u' ')) {
            if (e == u"t")
                clicks.tick();
            else if (auto run = clicks.click(int16_t(e.mid(1).toInt())))
                runs.append(*run);
        }
        EXPECT_EQ(runs, r.runs) << r.name;
    }
}

TEST_F(ShortcutsTest, TheTimerRunsOnAfterATickUntilASecondClick)
{
    ShortcutClicks clicks;
    clicks.click(1);
    EXPECT_TRUE(clicks.timerRunning());
    clicks.tick();
    EXPECT_TRUE(clicks.timerRunning());
    EXPECT_FALSE(clicks.pending());
    clicks.click(1);
    EXPECT_TRUE(clicks.pending());
    clicks.click(1);
    EXPECT_FALSE(clicks.timerRunning());
}

TEST_F(ShortcutsTest, ADoubleClickOnALabelRunsItsProgramWithItsParameter)
{
    writeShortcut(QStringLiteral("Muavin"), QStringLiteral("10"), 100, 200, QString(),
                  QStringLiteral("120"));
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    d->Timer1->setInterval(3600 * 1000); // ticks come from the test only
    const int p = positionOf(d, QStringLiteral(" MUAVİN "));
    ASSERT_GT(p, 0);
    clickOn(d->label(p));
    EXPECT_EQ(FakeWindow::loads, 0);
    EXPECT_TRUE(d->Timer1->isActive());
    EXPECT_EQ(gShortcutIndex, p);
    clickOn(d->label(p));
    ASSERT_EQ(FakeWindow::loads, 1);
    EXPECT_EQ(static_cast<FakeWindow *>(LoadedWindow(QStringLiteral("muavin")))->loadedWith,
              QStringLiteral("120"));
    EXPECT_FALSE(d->Timer1->isActive());
}

TEST_F(ShortcutsTest, ATickBetweenTwoClicksRunsNothing)
{
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 100, 200);
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    d->Timer1->setInterval(3600 * 1000);
    const int p = positionOf(d, QStringLiteral(" MİZAN "));
    ASSERT_GT(p, 0);
    clickOn(d->icon(p));
    d->Timer1_Timer();
    clickOn(d->label(p));
    EXPECT_EQ(FakeWindow::loads, 0);
    clickOn(d->label(p));
    EXPECT_EQ(FakeWindow::loads, 1);
}

TEST_F(ShortcutsTest, AShortcutWithoutProgramSaysSoAndDoesNotEndTheProgram)
{
    QFile f(programDir() + "Bos.kyt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[kisayol]\r\nX=100\r\nY=200\r\n");
    f.close();
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    const int p = positionOf(d, QStringLiteral(" BOS "));
    ASSERT_GT(p, 0);
    d->RunShortcut(int16_t(p));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Program Bulunamadı")});
    // Its file gone: the same.
    QFile::remove(programDir() + "Bos.kyt");
    d->RunShortcut(int16_t(p));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(dialogs.texts().size(), 2);
}

TEST_F(ShortcutsTest, AnEmptyFolderGetsTheBuiltInFileAndOnlyTheBuiltInShortcut)
{
    anamenu *w = showMain();
    EXPECT_EQ(readBytes(programDir() + "TARVENA.kyt"),
              QByteArray("[kisayol]\r\nicon=\r\nprg=settings\r\nX=5\r\nY=46\r\nparam=\r\n"));
    ShortcutDesktop *d = desk(w);
    ASSERT_EQ(d->count(), 1);
    EXPECT_EQ(d->label(0)->text(), QStringLiteral(" TARVENA "));
    EXPECT_EQ(d->label(0)->pos(), QPoint(5, 46));
    EXPECT_EQ(d->icon(0)->y(), 10);
    EXPECT_EQ(d->icon(0)->x(), int(std::round(5 + (d->label(0)->width() - 32) / 2.0)));
}

TEST_F(ShortcutsTest, LoadingPlacesLabelsAndIconsFromTheFiles)
{
    const QString missing = programDir() + "yok.ico";
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 100, 200, missing);
    writeShortcut(QStringLiteral("a.b"), QStringLiteral("11"), 300, 90);
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    ASSERT_EQ(d->count(), 3);
    // Sorted by file name; the built-in shortcut keeps 5, 46 without a file.
    EXPECT_EQ(d->label(1)->text(), QStringLiteral(" A.B "));
    EXPECT_EQ(d->label(2)->text(), QStringLiteral(" MİZAN "));
    EXPECT_EQ(d->label(2)->pos(), QPoint(100, 200));
    EXPECT_EQ(d->icon(2)->y(), 164);
    EXPECT_EQ(d->label(0)->pos(), QPoint(5, 46));
    // An empty icon shows no picture; a missing one the built-in picture.
    EXPECT_TRUE(d->iconPicture(1).isNull());
    EXPECT_EQ(d->iconPicture(2).cacheKey(), d->iconPicture(0).cacheKey());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // Closing writes every position, the built-in file with X and Y only.
    d->MoveDraggedShortcut(true, 0, 0, 1);
    w->close();
    EXPECT_EQ(readBytes(programDir() + "TARVENA.kyt"), QByteArray("[kisayol]\r\nX=5\r\nY=46\r\n"));
    ShortcutFileData data;
    ASSERT_TRUE(ReadShortcutFile(QStringLiteral("Mizan.kyt"), &data));
    EXPECT_EQ(QPointF(data.x, data.y), QPointF(100, 200));
}

// Holds back the window system's showing of every window (its Expose
// events), as a window manager that answers late does: until release(),
// the main window is sized but not shown.
class LateWindowManager : public QObject {
public:
    LateWindowManager() { qApp->installEventFilter(this); }
    ~LateWindowManager() override { qApp->removeEventFilter(this); }
    // The window manager answers: the window is shown at the size it has.
    void release(QWidget *main)
    {
        qApp->removeEventFilter(this);
        QExposeEvent shown{QRegion(QRect(QPoint(), main->size()))};
        QCoreApplication::sendEvent(main->windowHandle(), &shown);
    }
    int held = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        ++held;
        return true;
    }
};

// Keeps the platform's events of one type from a window while it lives,
// so that the widget on it does not hear them.
class WindowEventsHeld : public QObject {
public:
    WindowEventsHeld(QWindow *window, QEvent::Type type) : m_window(window), m_type(type)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return watched == m_window && event->type() == m_type;
    }

private:
    QWindow *m_window;
    QEvent::Type m_type;
};

// Sizes the main window as a window system does without a word of the
// window's state: carrying the maximizing out or fitting the maximized
// window to its working area (it stays maximized), or as fluxbox carries
// out the user's restore, maximize or drag of the frame. (The offscreen
// platform sizes only a window that is not maximized; its word of that
// passing state is kept from the main window.) Several sizes are given at
// once, as a window manager's configure events come in one batch: the
// window has the last before it hears of the first.
static void sizeAsTheWindowSystem(anamenu *main, const QList<QSize> &sizes)
{
    const WindowEventsHeld held(main->windowHandle(), QEvent::WindowStateChange);
    const bool maximized = main->isMaximized();
    main->windowHandle()->setWindowStates(Qt::WindowNoState);
    for (const QSize &size : sizes)
        main->windowHandle()->setGeometry(QRect(QPoint(0, 0), size));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(main->isMaximized(), maximized);
    ASSERT_EQ(main->size(), sizes.last());
}

static void sizeAsTheWindowSystem(anamenu *main, const QSize &size)
{
    sizeAsTheWindowSystem(main, QList<QSize>{size});
}

// The window system's word that the main window is maximized or not, its
// size unchanged. (The offscreen platform's sizing of the window meanwhile
// is kept from it.)
static void stateWordWithoutASize(anamenu *main, Qt::WindowState state)
{
    const WindowEventsHeld held(main->windowHandle(), QEvent::Resize);
    const QSize size = main->size();
    main->windowHandle()->setWindowStates(state);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(main->isMaximized(), state == Qt::WindowMaximized);
    ASSERT_EQ(main->size(), size);
}

// The window system saying the main window is not maximized and then that
// it is again, its size unchanged, as some window managers do while they
// take a window.
static void stateWordsWithoutASize(anamenu *main)
{
    stateWordWithoutASize(main, Qt::WindowNoState);
    stateWordWithoutASize(main, Qt::WindowMaximized);
}

// Drags the label of the shortcut at position with the mouse, through the
// main window's own window as the window system delivers it: pressed at
// (6, 4) on the label, moved over the desktop points of path and
// released at the last one.
static void dragLabel(anamenu *w, ShortcutDesktop *d, int position, const QList<QPoint> &path)
{
    QWidget *surface = w->desktop()->viewport();
    QWindow *window = w->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, d->label(position)->mapTo(w, QPoint(6, 4)));
    for (const QPoint &at : path)
        QTest::mouseMove(window, surface->mapTo(w, at));
    QTest::mouseRelease(window, Qt::LeftButton, {}, surface->mapTo(w, path.last()));
}

static void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The main window's size has held since it was shown: the start-up's wait
// runs out, as it does after ShortcutDesktop::startUpQuiet.
static void startUpWaitRunsOut(ShortcutDesktop *d)
{
    ASSERT_TRUE(d->startUpTimer->isActive()) << "the wait runs once the window is shown";
    d->startUpTimer->setInterval(0);
    settle();
    ASSERT_FALSE(d->startUpTimer->isActive());
}

// Two dragged shortcuts, the window manager answering the maximizing of
// the main window only after the shortcuts are placed: its sizing is the
// window's first, not a change of size, and the places read from the
// files stand until the user changes the size; closing writes them back.
TEST_F(ShortcutsTest, RegressionPlacesReadFromTheFilesHoldWhenTheFirstSizingComesLate)
{
    writeShortcut(QStringLiteral("Kasa"), QStringLiteral("11"), 300, 463);
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 879, 483);
    const QPoint kasa(300, 463), mizan(879, 483);
    LateWindowManager windowManager;
    anamenu *w = ShowMainWindow();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    ShortcutDesktop *d = desk(w);
    ASSERT_EQ(d->count(), 3);
    EXPECT_GT(windowManager.held, 0);
    EXPECT_EQ(d->label(1)->pos(), kasa);
    EXPECT_EQ(d->label(2)->pos(), mizan);

    // The window manager's late answer: the window takes its size, then
    // shows.
    const QSize before = w->desktop()->viewport()->size();
    sizeAsTheWindowSystem(w, QSize(1000, 700));
    ASSERT_NE(w->desktop()->viewport()->size(), before);
    EXPECT_EQ(d->label(1)->pos(), kasa);
    EXPECT_EQ(d->label(2)->pos(), mizan);
    windowManager.release(w);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->label(1)->pos(), kasa);
    EXPECT_EQ(d->label(2)->pos(), mizan);

    w->close();
    for (const auto &[file, at] : {std::pair{"Kasa.kyt", kasa}, std::pair{"Mizan.kyt", mizan}}) {
        ShortcutFileData data;
        ASSERT_TRUE(ReadShortcutFile(QString::fromLatin1(file), &data));
        EXPECT_EQ(QPointF(data.x, data.y), QPointF(at)) << file;
    }
}

// The places of the labels as ArrangeShortcuts lays them out on w's
// desktop now.
static QList<QPointF> arrangedPlaces(anamenu *w, ShortcutDesktop *d)
{
    QList<double> widths;
    for (int i = 0; i < d->count(); ++i)
        widths.append(d->label(i)->width());
    QList<QPointF> labels;
    for (const ShortcutPlace &place : ArrangeShortcutPlaces(widths, w->desktop()->viewport()->height()))
        labels.append(place.label);
    return labels;
}

static void expectArranged(anamenu *w, ShortcutDesktop *d, const char *when)
{
    const QList<QPointF> places = arrangedPlaces(w, d);
    for (int i = 0; i < d->count(); ++i)
        EXPECT_EQ(d->labelPos(i), places[i]) << when << ", shortcut " << i;
}

// The window system gives the maximized main window its size after it has
// shown it (as fluxbox does, and again when it fits it to its working
// area), and says it is not maximized and then maximized again (as
// metacity may), during the start-up: the places read from the files
// stand. After the start-up, a report shown maximized inside the main
// window, with the scroll bars a window taller than the desktop brings,
// changes the desktop's inner area, not the main window: they stand
// through it too, and closing writes them back.
TEST_F(ShortcutsTest, RegressionPlacesReadFromTheFilesHoldThroughTheMaximizingAndAReport)
{
    writeShortcut(QStringLiteral("Kasa"), QStringLiteral("11"), 300, 263);
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 600, 400);
    const QPoint kasa(300, 263), mizan(600, 400);
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    ASSERT_EQ(d->count(), 3);
    const auto expectHeld = [&](const char *when) {
        EXPECT_EQ(d->label(1)->pos(), kasa) << when;
        EXPECT_EQ(d->label(2)->pos(), mizan) << when;
    };
    expectHeld("shown");

    stateWordsWithoutASize(w);
    expectHeld("the window system saying not maximized and maximized again");
    for (const QSize size : {QSize(1000, 700), QSize(1000, 680)}) {
        sizeAsTheWindowSystem(w, size);
        expectHeld("the window system sizing the maximized window");
    }
    startUpWaitRunsOut(d);
    expectHeld("the start-up over");

    Desktop *desktop = w->desktop();
    const QSize inner = desktop->viewport()->size();
    w->menuItem(QStringLiteral("amnuparametre"))->trigger();
    QWidget *report = LoadedWindow(QStringLiteral("param"));
    ASSERT_NE(report, nullptr);
    auto *sub = qobject_cast<QMdiSubWindow *>(report->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_NE(desktop->viewport()->size(), inner) << "the report brings scroll bars";
    expectHeld("a report shown maximized");
    sub->close();
    settle();
    expectHeld("the report closed");

    w->close();
    for (const auto &[file, at] : {std::pair{"Kasa.kyt", kasa}, std::pair{"Mizan.kyt", mizan}}) {
        ShortcutFileData data;
        ASSERT_TRUE(ReadShortcutFile(QString::fromLatin1(file), &data));
        EXPECT_EQ(QPointF(data.x, data.y), QPointF(at)) << file;
    }
}

// After the start-up, the user's changes of the main window through the
// window system arrange the shortcuts for the desktop's new height: a
// restore, a drag of the frame (at two heights), a maximize.
TEST_F(ShortcutsTest, TheUsersRestoreDragAndMaximizeArrangeTheShortcuts)
{
    writeShortcut(QStringLiteral("Kasa"), QStringLiteral("11"), 300, 263);
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 600, 400);
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    ASSERT_EQ(d->count(), 3);
    startUpWaitRunsOut(d);
    EXPECT_EQ(d->label(1)->pos(), QPoint(300, 263));

    w->windowHandle()->setWindowStates(Qt::WindowNoState);
    settle();
    ASSERT_FALSE(w->isMaximized());
    expectArranged(w, d, "restored");
    for (const int height : {500, 130}) {
        w->windowHandle()->setGeometry(0, 0, 800, height);
        settle();
        expectArranged(w, d, height == 500 ? "frame dragged to 500" : "frame dragged to 130");
    }
    EXPECT_NE(d->labelPos(2).x(), d->labelPos(1).x()) << "a desktop 130 high holds one row a column";

    w->windowHandle()->setWindowStates(Qt::WindowMaximized);
    settle();
    ASSERT_TRUE(w->isMaximized());
    ASSERT_GT(w->height(), 130);
    expectArranged(w, d, "maximized");
}

// Whatever a window manager does while it takes the main window, and in
// whatever order its words of the window's state and its sizes come, the
// places read from the files stand until the start-up is over (the window
// shown and its size held); after it, every change of the window's size
// arranges the shortcuts, a word of its state alone never does, and the
// closing writes the places the user saw last. Steps: E the window
// manager shows the window (it holds it back until then); Q the
// start-up's wait runs out; S<w>x<h> the window system gives the window
// that size without a word of its state (S<w>x<h>+<w>x<h> two sizes in
// one batch); R, M its word that the window is restored, maximized,
// without a size; D the user drags the label of Kasa with the mouse.
// Checks: = the shortcuts stand where they stood; A they are arranged for
// the desktop's height now, away from where they stood.
struct StartUpCase {
    const char *name;
    const char *steps;
};

void PrintTo(const StartUpCase &c, std::ostream *os)
{
    *os << c.name << ": " << c.steps;
}

class StartUpOrders : public ShortcutsTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpOrders, PlacesHoldThroughTheStartUpAndEveryLaterChangeOfSizeArranges)
{
    writeShortcut(QStringLiteral("Kasa"), QStringLiteral("11"), 300, 263);
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 600, 400);
    LateWindowManager windowManager;
    anamenu *w = ShowMainWindow();
    ASSERT_NE(w, nullptr);
    settle();
    ShortcutDesktop *d = desk(w);
    ASSERT_EQ(d->count(), 3);
    ASSERT_EQ(d->fileName(1), QStringLiteral("Kasa.kyt"));
    QList<QPointF> seen; // where the user sees the labels
    for (int i = 0; i < d->count(); ++i)
        seen.append(d->labelPos(i));
    ASSERT_EQ(seen[1], QPointF(300, 263));

    int number = 0;
    for (const QString &step : QString::fromLatin1(GetParam().steps).split(u' ')) {
        const std::string at = std::to_string(++number) + " (" + step.toStdString() + ")";
        switch (step[0].unicode()) {
        case 'E':
            windowManager.release(w);
            settle();
            break;
        case 'Q':
            startUpWaitRunsOut(d);
            break;
        case 'S': {
            QList<QSize> sizes;
            for (const QString &size : step.mid(1).split(u'+')) {
                const QStringList wh = size.split(u'x');
                sizes.append(QSize(wh[0].toInt(), wh[1].toInt()));
            }
            sizeAsTheWindowSystem(w, sizes);
            settle();
            break;
        }
        case 'R':
        case 'M':
            stateWordWithoutASize(w, step == u"M" ? Qt::WindowMaximized : Qt::WindowNoState);
            settle();
            break;
        case 'D':
            dragLabel(w, d, 1, {QPoint(200, 140), QPoint(250, 160)});
            EXPECT_NE(d->labelPos(1), seen[1]) << "step " << at;
            seen[1] = d->labelPos(1);
            break;
        case '=':
            for (int i = 0; i < d->count(); ++i)
                EXPECT_EQ(d->labelPos(i), seen[i]) << "step " << at << ", shortcut " << i;
            break;
        case 'A': {
            const QList<QPointF> arranged = arrangedPlaces(w, d);
            EXPECT_NE(arranged, seen) << "step " << at;
            for (int i = 0; i < d->count(); ++i)
                EXPECT_EQ(d->labelPos(i), arranged[i]) << "step " << at << ", shortcut " << i;
            seen = arranged;
            break;
        }
        default:
            FAIL() << "no step " << at;
        }
        ASSERT_FALSE(HasFatalFailure()) << "step " << at;
    }

    QStringList files;
    for (int i = 0; i < d->count(); ++i)
        files.append(d->fileName(i));
    w->close();
    for (int i = 0; i < files.size(); ++i) {
        ShortcutFileData data;
        ASSERT_TRUE(ReadShortcutFile(files[i], &data));
        EXPECT_EQ(QPointF(data.x, data.y), seen[i]) << files[i].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowManagers, StartUpOrders,
    ::testing::Values(
        // openbox: the window maximized before it is shown; the restore's
        // word comes before its size.
        StartUpCase{"MaximizedBeforeTheShowingRestoreWordBeforeSize", "S780x560 E Q = R S600x400 A"},
        // metacity: "not maximized" and "maximized" again while it takes
        // the window; the restore's size comes before its word.
        StartUpCase{"WordsWhileTakenRestoreSizeBeforeWord", "E R M S780x560 Q = S600x400 R A"},
        // fluxbox: shown at a size of its own, maximized and fitted after
        // the showing; its restore, maximize and frame drag come as sizes
        // with no word heard.
        StartUpCase{"MaximizedAfterTheShowingSizesWithoutWords",
                    "S600x400 E S780x560 S780x540 Q = S600x400 A D S780x540 A D S500x300 A"},
        // Restored and maximized again after the showing, each word
        // before its size.
        StartUpCase{"WordsBeforeSizesWhileTaken", "E R S600x400 M S780x560 Q = R S600x400 A"},
        // No window manager, or one that never maximizes the window.
        StartUpCase{"NeverMaximized", "E Q = S600x400 A D S500x300 A"},
        // Words without a size arrange nothing, then or later.
        StartUpCase{"WordsWithoutASize", "E Q = R = M = D R = M = S600x400 A"},
        // The maximized window fitted to a working area that changes
        // after the start-up: a change of its size like any other.
        StartUpCase{"FittedAfterTheStartUp", "E S780x560 Q = S780x520 A D R = M ="},
        // Two sizes in one batch (metacity's restore, one direction after
        // the other): the window has the second when it hears of the
        // first, and the places then stand for the second.
        StartUpCase{"TwoSizesInOneBatch", "E Q = S700x500 A D S600x560+600x400 A D S600x560 A"}),
    [](const ::testing::TestParamInfo<StartUpCase> &info) { return std::string(info.param.name); });

// A shortcut file copied from a system without case in file names,
// "Muavin.KYT": listed as the shortcut "Muavin", it is placed and run from
// that file, and the closing writes its position into it, making no
// "Muavin.kyt" beside it.
TEST_F(ShortcutsTest, RegressionAFileWhoseExtensionIsInCapitalsIsTheShortcutsFile)
{
    writeBytes(programDir() + "Muavin.KYT",
               "[kisayol]\r\nicon=\r\nprg=10\r\nX=100\r\nY=200\r\nparam=120\r\n");
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    d->Timer1->setInterval(3600 * 1000); // ticks come from the test only
    const int p = positionOf(d, QStringLiteral(" MUAVİN "));
    ASSERT_GT(p, 0);
    EXPECT_EQ(d->label(p)->pos(), QPoint(100, 200));
    clickOn(d->label(p));
    clickOn(d->label(p));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    ASSERT_EQ(FakeWindow::loads, 1);
    EXPECT_EQ(static_cast<FakeWindow *>(LoadedWindow(QStringLiteral("muavin")))->loadedWith,
              QStringLiteral("120"));
    d->MoveDraggedShortcut(true, 150, 250, int16_t(p));
    const QPoint moved = d->label(p)->pos();
    ASSERT_NE(moved, QPoint(100, 200));
    w->close();
    EXPECT_EQ(readBytes(programDir() + "Muavin.KYT"),
              QStringLiteral("[kisayol]\r\nicon=\r\nprg=10\r\nX=%1\r\nY=%2\r\nparam=120\r\n")
                  .arg(moved.x())
                  .arg(moved.y())
                  .toLatin1());
    EXPECT_EQ(QDir(programDir()).entryList({QStringLiteral("muavin.kyt")}, QDir::Files),
              QStringList{QStringLiteral("Muavin.KYT")});
}

// "Kasa.kyt" and "Kasa.KYT" beside each other are two shortcuts; each is
// run, edited, placed, renamed and deleted through its own file, never
// through the other one.
class TwoFilesDifferingInCase : public ShortcutsTest {
protected:
    const QByteArray lowerBytes = "[kisayol]\r\nicon=\r\nprg=11\r\nX=100\r\nY=200\r\nparam=alt\r\n";
    const QByteArray upperBytes = "[kisayol]\r\nicon=\r\nprg=10\r\nX=300\r\nY=200\r\nparam=ust\r\n";
    int lower = -1, upper = -1;

    anamenu *showBoth()
    {
        writeBytes(programDir() + "Kasa.kyt", lowerBytes);
        writeBytes(programDir() + "Kasa.KYT", upperBytes);
        anamenu *w = showMain();
        ShortcutDesktop *d = desk(w);
        EXPECT_EQ(d->count(), 3);
        for (int i = 1; i < d->count(); ++i)
            (d->fileName(i) == u"Kasa.kyt" ? lower : upper) = i;
        EXPECT_GT(lower, 0);
        EXPECT_GT(upper, 0);
        EXPECT_EQ(d->fileName(upper), QStringLiteral("Kasa.KYT"));
        return w;
    }
};

TEST_F(TwoFilesDifferingInCase, RegressionEachIsRunEditedAndPlacedFromItsOwnFile)
{
    anamenu *w = showBoth();
    ShortcutDesktop *d = desk(w);
    ASSERT_GT(upper, 0);
    EXPECT_EQ(d->label(lower)->pos(), QPoint(100, 200));
    EXPECT_EQ(d->label(upper)->pos(), QPoint(300, 200));
    // A double click runs the program of the file clicked.
    d->Timer1->setInterval(3600 * 1000);
    clickOn(d->label(upper));
    clickOn(d->label(upper));
    ASSERT_NE(LoadedWindow(QStringLiteral("muavin")), nullptr);
    EXPECT_EQ(static_cast<FakeWindow *>(LoadedWindow(QStringLiteral("muavin")))->loadedWith,
              QStringLiteral("ust"));
    EXPECT_EQ(LoadedWindow(QStringLiteral("mizansor")), nullptr);
    clickOn(d->label(lower));
    clickOn(d->label(lower));
    EXPECT_NE(LoadedWindow(QStringLiteral("mizansor")), nullptr);
    EXPECT_EQ(FakeWindow::loads, 2);
    // The editor shows what the file holds.
    for (const auto &[position, programIndex, paramText] :
         {std::tuple{upper, 10, "ust"}, std::tuple{lower, 11, "alt"}}) {
        // Named copies: the lambda below takes them (a binding it cannot).
        const int program = programIndex;
        const char *const param = paramText;
        editShortcut(w, position, [&](kyol *k) {
            EXPECT_EQ(k->Combo1->currentIndex(), program) << param;
            EXPECT_EQ(k->Text3->text(), QString::fromLatin1(param));
            clickOn(k->Command2);
        });
    }
    // The closing writes each position into its own file.
    d->MoveDraggedShortcut(true, 400, 300, int16_t(upper));
    const QPoint moved = d->label(upper)->pos();
    w->close();
    EXPECT_EQ(readBytes(programDir() + "Kasa.KYT"),
              QStringLiteral("[kisayol]\r\nicon=\r\nprg=10\r\nX=%1\r\nY=%2\r\nparam=ust\r\n")
                  .arg(moved.x())
                  .arg(moved.y())
                  .toLatin1());
    EXPECT_EQ(readBytes(programDir() + "Kasa.kyt"), lowerBytes);
}

TEST_F(TwoFilesDifferingInCase, RegressionARenameOrDeletionTouchesOnlyItsOwnFile)
{
    anamenu *w = showBoth();
    ShortcutDesktop *d = desk(w);
    ASSERT_GT(upper, 0);
    // Renamed with Tamam: the new file takes its values, its old file goes.
    editShortcut(w, upper, [&](kyol *k) {
        k->Text1->setText(QStringLiteral("Kasa Üst"));
        clickOn(k->Command1);
    });
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(readBytes(programDir() + "Kasa Üst.kyt"), upperBytes);
    EXPECT_EQ(d->fileName(upper), QStringLiteral("Kasa Üst.kyt"));
    EXPECT_FALSE(QFile::exists(programDir() + "Kasa.KYT"));
    EXPECT_EQ(readBytes(programDir() + "Kasa.kyt"), lowerBytes);
    // Deleted: its file only.
    writeBytes(programDir() + "Kasa.KYT", upperBytes);
    d->DeleteShortcut(int16_t(lower));
    EXPECT_FALSE(QFile::exists(programDir() + "Kasa.kyt"));
    EXPECT_EQ(readBytes(programDir() + "Kasa.KYT"), upperBytes);
    EXPECT_EQ(readBytes(programDir() + "Kasa Üst.kyt"), upperBytes);
}

TEST_F(ShortcutsTest, DraggedPlaces)
{
    DragSnapshot s{{10, 4}, {40, 64}, {30, 100}};
    struct Row {
        const char *name;
        bool label;
        QPointF point;
        QPointF icon, labelAt;
    } rows[] = {
        {"the icon follows the pointer, the label its offset", false, {210, 54}, {200, 50}, {190, 86}},
        {"the label follows the pointer, the icon its offset", true, {110, 304}, {110, 264}, {100, 300}},
    };
    for (const Row &r : rows) {
        const ShortcutPlace p = MoveDraggedPlace(r.label, r.point, s);
        EXPECT_EQ(p.icon, r.icon) << r.name;
        EXPECT_EQ(p.label, r.labelAt) << r.name;
    }
}

TEST_F(ShortcutsTest, DraggingALabelKeepsTheIconAboveItAndRunsNothing)
{
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 100, 200);
    writeShortcut(QStringLiteral("Muavin"), QStringLiteral("10"), 400, 200);
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    d->Timer1->setInterval(3600 * 1000);
    const int p = positionOf(d, QStringLiteral(" MİZAN "));
    const QPoint iconBefore = d->icon(p)->pos();
    dragLabel(w, d, p, {QPoint(150, 260), QPoint(250, 300)});
    EXPECT_EQ(d->label(p)->pos(), QPoint(244, 296));
    EXPECT_EQ(d->icon(p)->pos() - d->label(p)->pos(), iconBefore - QPoint(100, 200));
    EXPECT_EQ(FakeWindow::loads, 0);
    EXPECT_FALSE(d->clicks().pending());
    // Pressing and releasing without moving off is a click.
    clickOn(d->label(p));
    EXPECT_TRUE(d->clicks().pending());
}

TEST_F(ShortcutsTest, ArrangingTenShortcutsOnADesktop300High)
{
    const QList<ShortcutPlace> places = ArrangeShortcutPlaces(QList<double>(10, 80), 300);
    const double tops[] = {46, 116, 186, 256, 46, 116, 186, 256, 46, 116};
    const double lefts[] = {5, 5, 5, 5, 85, 85, 85, 85, 165, 165};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(places[i].label, QPointF(lefts[i], tops[i])) << i;
        EXPECT_EQ(places[i].icon, QPointF(lefts[i] + 24, tops[i] - 36)) << i;
    }
    // Labels narrower than 5 pixels use columns of 5.
    const QList<ShortcutPlace> narrow = ArrangeShortcutPlaces({2, 4, 3}, 100);
    EXPECT_EQ(narrow[0].label, QPointF(6.5, 46));
    EXPECT_EQ(narrow[1].label, QPointF(10.5, 46));
    EXPECT_EQ(narrow[2].label, QPointF(16, 46));
}

TEST_F(ShortcutsTest, DeletingRemovesOnlyItsOwnFileAndTheBuiltInOneRefuses)
{
    // Two files whose names differ only in case both load, each its own.
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 100, 200);
    writeShortcut(QStringLiteral("MIZAN"), QStringLiteral("11"), 200, 200);
    writeShortcut(QStringLiteral("Muavin"), QStringLiteral("10"), 300, 200);
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    ASSERT_EQ(d->count(), 4);
    const int lower = d->fileName(1) == u"Mizan.kyt" ? 1 : 2;
    d->DeleteShortcut(int16_t(lower));
    EXPECT_FALSE(QFile::exists(programDir() + "Mizan.kyt"));
    EXPECT_TRUE(QFile::exists(programDir() + "MIZAN.kyt"));
    EXPECT_EQ(d->count(), 3);
    d->DeleteShortcut(0);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bu Kısa yolu silemezsiniz")});
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Tarvena"));
    d->DeleteShortcut(-1);
    EXPECT_EQ(d->count(), 3);
    // The last one is still arranged and saved.
    d->ArrangeShortcuts();
    const QPointF last = d->labelPos(2);
    w->close();
    ShortcutFileData data;
    ASSERT_TRUE(ReadShortcutFile(d ? QStringLiteral("Muavin.kyt") : QString(), &data));
    EXPECT_EQ(QPointF(data.x, data.y), last);
}

// The editor opens on the first program; a new shortcut saved as it
// opened is Yeni.kyt at the right-click point, and runs that program.
TEST_F(ShortcutsTest, RegressionANewShortcutSavedUnchangedIsYeniWithTheFirstProgram)
{
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    newShortcutAt(300, 150);
    whenModal<kyol>([&](kyol *k) {
        EXPECT_EQ(k->Combo1->currentIndex(), 0);
        EXPECT_EQ(k->Combo1->currentText(), QStringLiteral("Programdan Çıkış"));
        EXPECT_EQ(k->Text1->text(), QStringLiteral("Yeni"));
        EXPECT_EQ(k->Text2->text(), QStringLiteral("Yok"));
        QTest::keyClick(k, Qt::Key_Return);
    });
    d->NewShortcut();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(readBytes(programDir() + "Yeni.kyt"),
              QByteArray("[kisayol]\r\nicon=Yok\r\nprg=0\r\nX=300\r\nY=150\r\nparam=\r\n"));
    ASSERT_EQ(d->count(), 2);
    EXPECT_EQ(d->label(1)->text(), QStringLiteral(" Yeni "));
    ShortcutFileData data;
    ASSERT_TRUE(ReadShortcutFile(d->fileName(1), &data));
    EXPECT_EQ(ShortcutProgram(data, true), std::optional<int16_t>(0));
}

// A "prg" that names no program of the list (a file edited by hand) shows
// none in the editor, and saving without choosing one keeps it.
TEST_F(ShortcutsTest, AProgramOutsideTheListIsKeptWhenNoneIsChosen)
{
    writeShortcut(QStringLiteral("Eski"), QStringLiteral("99"), 100, 200);
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    const int p = positionOf(d, QStringLiteral(" ESKİ "));
    ASSERT_GT(p, 0);
    editShortcut(w, p, [&](kyol *k) {
        EXPECT_EQ(k->Combo1->currentIndex(), -1);
        clickOn(k->Command1);
    });
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    ShortcutFileData data;
    ASSERT_TRUE(ReadShortcutFile(d->fileName(p), &data));
    EXPECT_EQ(data.prg, QStringLiteral("99"));
}

TEST_F(ShortcutsTest, ANewShortcutNeedsANameNoOtherHas)
{
    writeShortcut(QStringLiteral("MIZAN"), QStringLiteral("11"), 100, 200);
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    newShortcutAt(300, 150);
    whenModal<kyol>([&](kyol *k) {
        EXPECT_EQ(d->label(d->count() - 1)->text(), QStringLiteral(" Yeni "));
        // A name another shortcut has in other letters: refused.
        k->Combo1->setCurrentIndex(11);
        k->Text1->selectAll();
        QTest::keyClicks(k->Text1, QStringLiteral("mizan"));
        EXPECT_EQ(d->label(d->count() - 1)->text(), QStringLiteral(" mizan "));
        clickOn(k->Command1);
        EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Aynı isimde kısa yol mevcut."));
        EXPECT_TRUE(k->isVisible());
        // A name with a separator gets a plain file name.
        k->Text1->setText(QStringLiteral("Gelir/Gider"));
        clickOn(k->Command1);
    });
    d->NewShortcut();
    EXPECT_EQ(readBytes(programDir() + "Gelir_Gider.kyt"),
              QByteArray("[kisayol]\r\nicon=Yok\r\nprg=11\r\nX=300\r\nY=150\r\nparam=\r\n"));
    ASSERT_EQ(d->count(), 3);
    EXPECT_EQ(d->fileName(2), QStringLiteral("Gelir_Gider.kyt"));
    EXPECT_TRUE(gParameter.isEmpty());
    EXPECT_EQ(gShortcutIndex, -1);
}

TEST_F(ShortcutsTest, ANewShortcutClosedWithoutSavingGoes)
{
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    gParameter = QStringLiteral("yeni");
    whenModal<kyol>([&](kyol *k) { clickOn(k->Command2); });
    d->NewShortcut();
    EXPECT_EQ(d->count(), 1);
    EXPECT_EQ(ShortcutFileNames(), QStringList{QStringLiteral("TARVENA.kyt")});
}

TEST_F(ShortcutsTest, ARenameCancelledWithVazgecLeavesFileAndLabel)
{
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 100, 200, QString(),
                  QStringLiteral("x"));
    const QByteArray before = readBytes(programDir() + "Mizan.kyt");
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    editShortcut(w, 1, [&](kyol *k) {
        EXPECT_EQ(gParameter, QStringLiteral("eski"));
        EXPECT_EQ(k->Text1->text(), QStringLiteral("MİZAN"));
        EXPECT_EQ(k->Combo1->currentIndex(), 11);
        EXPECT_EQ(k->Text3->text(), QStringLiteral("x"));
        k->Text1->setText(QStringLiteral("Bakiye"));
        EXPECT_EQ(d->label(1)->text(), QStringLiteral(" Bakiye "));
        clickOn(k->Command2);
    });
    EXPECT_EQ(d->label(1)->text(), QStringLiteral(" MİZAN "));
    EXPECT_EQ(readBytes(programDir() + "Mizan.kyt"), before);
    EXPECT_EQ(ShortcutFileNames(), QStringList{QStringLiteral("Mizan.kyt")});
    EXPECT_EQ(gShortcutIndex, -1);
    EXPECT_TRUE(gParameter.isEmpty());
}

TEST_F(ShortcutsTest, ARenameWithTamamReplacesOnlyItsOwnFile)
{
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 100, 200);
    writeShortcut(QStringLiteral("Muavin"), QStringLiteral("10"), 300, 200);
    const QByteArray other = readBytes(programDir() + "Muavin.kyt");
    anamenu *w = showMain();
    ShortcutDesktop *d = desk(w);
    d->MoveDraggedShortcut(true, 150, 250, 1);
    const QPointF at = d->labelPos(1);
    editShortcut(w, 1, [&](kyol *k) {
        // Its own name is allowed.
        k->Text1->setText(QStringLiteral("Kesin Mizan"));
        clickOn(k->Command1);
    });
    EXPECT_FALSE(QFile::exists(programDir() + "Mizan.kyt"));
    ShortcutFileData data;
    ASSERT_TRUE(ReadShortcutFile(QStringLiteral("Kesin Mizan.kyt"), &data));
    EXPECT_EQ(data.prg, QStringLiteral("11"));
    EXPECT_EQ(QPointF(data.x, data.y), QPointF(std::round(at.x()), std::round(at.y())));
    EXPECT_EQ(readBytes(programDir() + "Muavin.kyt"), other);
}

TEST_F(ShortcutsTest, PictureOfTheDesktopWithShortcuts)
{
    QApplication::setWindowIcon(QIcon(programDir() + QStringLiteral("image/soft/penc.ico")));
    const QString icon = programDir() + QStringLiteral("image/soft/printerm.ico");
    writeShortcut(QStringLiteral("Mizan"), QStringLiteral("11"), 5, 116, icon);
    writeShortcut(QStringLiteral("Muavin Defter"), QStringLiteral("10"), 5, 186,
                  programDir() + QStringLiteral("image/soft/excell.ico"));
    writeShortcut(QStringLiteral("Fiş Kayıtları"), QStringLiteral("7"), 5, 256,
                  programDir() + QStringLiteral("image/soft/save.ico"));
    anamenu *w = showMain();
    w->resize(800, 560);
    QCoreApplication::processEvents();
    desk(w)->ArrangeShortcuts();
    const QString file = QDir::currentPath() + QStringLiteral("/screenshot-desktop-shortcuts.png");
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
