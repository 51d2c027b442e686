// What a user meets when a window opens: the focus in its first control
// (or in the control the window chose), so its keys work before any
// click; a window taller than the desktop reached by scrolling the
// desktop; and the background picture drawn once over a window larger
// than the picture, without the seam of a repeated picture.
#include "DesktopFixture.h"
#include "support/ModalDriver.h"

#include "controls/xtext.h"
#include "shell/WindowLook.h"
#include "shell/param.h"

#include <QComboBox>
#include <QDialog>
#include <QWindow>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>

namespace {

// A small working window: a caption, two inputs and a button, in that
// order. The first input may be disabled, and the window may choose the
// button for the focus while it loads.
class FormWindow : public QWidget {
public:
    FormWindow(bool firstDisabled, bool choosesButton)
    {
        setObjectName(QStringLiteral("form"));
        setWindowTitle(QStringLiteral("Form"));
        resize(300, 140);
        auto *caption = new QLabel(QStringLiteral("Hesap Kodu"), this);
        caption->setGeometry(10, 10, 100, 22);
        for (int i = 0; i < 2; ++i) {
            auto *input = new QLineEdit(this);
            input->setObjectName(QStringLiteral("input%1").arg(i + 1));
            input->setGeometry(120, 10 + 30 * i, 150, 22);
        }
        findChild<QLineEdit *>(QStringLiteral("input1"))->setEnabled(!firstDisabled);
        auto *button = new QPushButton(QStringLiteral("Tamam"), this);
        button->setObjectName(QStringLiteral("button"));
        button->setGeometry(120, 80, 80, 26);
        if (choosesButton)
            button->setFocus();
        ApplyWindowLook(this);
    }
};

class WindowOpeningTest : public DesktopTest {
protected:
    static QString focusName()
    {
        QWidget *f = QApplication::focusWidget();
        return f ? f->objectName() : QStringLiteral("(none)");
    }
    // Esc to whatever has the focus, as the keyboard sends it.
    static void pressEsc()
    {
        QWidget *f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QString shotPath(const char *name)
    {
        return QDir::currentPath() + QStringLiteral("/screenshot-") + QString::fromLatin1(name) +
               QStringLiteral(".png");
    }
};

TEST_F(WindowOpeningTest, AnOpenedWindowGivesTheFocusToItsFirstControl)
{
    struct Case {
        const char *what;
        bool modal, firstDisabled, choosesButton;
        const char *focus;
    } cases[] = {
        {"child: the first input, past the caption", false, false, false, "input1"},
        {"child: a disabled input is passed over", false, true, false, "input2"},
        {"child: the control the window chose keeps it", false, false, true, "button"},
        {"modal: the first input", true, false, false, "input1"},
        {"modal: the control the window chose keeps it", true, false, true, "button"},
    };
    anamenu *main = showMain();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RegisterWindow(QStringLiteral("form"), [c] { return new FormWindow(c.firstDisabled, c.choosesButton); });
        QString focused;
        if (c.modal) {
            onNextModal([&](QWidget *) { focused = focusName(); });
            ASSERT_TRUE(ShowModalWindow(QStringLiteral("form"), main));
        } else {
            QWidget *w = ShowChildWindow(QStringLiteral("form"), main, QString());
            ASSERT_NE(w, nullptr);
            focused = focusName();
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(focused, QString::fromLatin1(c.focus));
    }
}

TEST_F(WindowOpeningTest, AWindowOpenedAgainGetsTheFocusBackWhereTheUserLeftIt)
{
    anamenu *main = showMain();
    RegisterWindow(QStringLiteral("form"), [] { return new FormWindow(false, false); });
    QWidget *w = ShowChildWindow(QStringLiteral("form"), main, QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusName(), QStringLiteral("input2"));
    main->setFocus();
    EXPECT_EQ(ShowChildWindow(QStringLiteral("form"), main, QString()), w);
    EXPECT_EQ(focusName(), QStringLiteral("input2"));
}

TEST_F(WindowOpeningTest, AWindowOfSeveralInstancesOpensANewOneEachTimeAndTheCheckSeesThemAll)
{
    anamenu *main = showMain();
    RegisterWindow(QStringLiteral("form"), [] { return new FormWindow(false, false); },
                   WindowInstancing::NewEachOpening);
    QWidget *first = ShowChildWindow(QStringLiteral("form"), main, QString());
    QWidget *second = ShowChildWindow(QStringLiteral("form"), main, QString());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(main->desktop()->subWindowList().size(), 2);
    EXPECT_EQ(LoadedWindows().size(), 2);
    EXPECT_EQ(LoadedWindow(QStringLiteral("form")), second);

    // Closing the newer one leaves the first one loaded.
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LoadedWindows(), QList<QWidget *>{first});
    EXPECT_EQ(LoadedWindow(QStringLiteral("form")), first);
}

TEST_F(WindowOpeningTest, AModalShowingOfALoadedWindowsNameLeavesTheLoadedWindowKnown)
{
    anamenu *main = showMain();
    RegisterWindow(QStringLiteral("form"), [] { return new FormWindow(false, false); });
    QWidget *child = ShowChildWindow(QStringLiteral("form"), main, QString());
    onNextModal([](QWidget *modal) { modal->close(); });
    ASSERT_TRUE(ShowModalWindow(QStringLiteral("form"), main));
    EXPECT_EQ(LoadedWindow(QStringLiteral("form")), child);
    EXPECT_EQ(ShowChildWindow(QStringLiteral("form"), main, QString()), child);
}

TEST_F(WindowOpeningTest, TheParametersWindowClosesWithEscAsSoonAsItOpens)
{
    anamenu *main = showMain();
    main->menuItem(QStringLiteral("amnuparametre"))->trigger();
    auto *w = dynamic_cast<param *>(LoadedWindow(QStringLiteral("param")));
    ASSERT_NE(w, nullptr);
    // The title box, the first control, takes the typing at once.
    EXPECT_EQ(QApplication::focusWidget(), w->xtext1[0]->Text1());
    pressEsc();
    EXPECT_EQ(LoadedWindow(QStringLiteral("param")), nullptr);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(WindowOpeningTest, AWindowTallerThanTheDesktopIsReachedByScrollingTheDesktop)
{
    anamenu *main = showMain();
    main->showNormal();
    main->resize(1024, 600);
    QCoreApplication::processEvents();
    Desktop *desktop = main->desktop();
    EXPECT_FALSE(desktop->verticalScrollBar()->isVisible());

    main->menuItem(QStringLiteral("amnuparametre"))->trigger();
    auto *w = dynamic_cast<param *>(LoadedWindow(QStringLiteral("param")));
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    // The last row of the window, below the desktop's lower edge at first.
    const QRect visible = desktop->viewport()->rect();
    auto lastRow = [&] {
        return QRect(w->Combo2->mapTo(desktop->viewport(), QPoint(0, 0)), w->Combo2->size());
    };
    ASSERT_GT(w->height(), visible.height());
    EXPECT_FALSE(visible.contains(lastRow()));
    QScrollBar *bar = desktop->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_TRUE(visible.contains(lastRow()))
        << lastRow().y() << " " << lastRow().bottom() << " in " << visible.height();
    main->grab().save(shotPath("param-scrolled"));

    // Closed, nothing reaches past the desktop: the bar goes away.
    pressEsc();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
}

// The picture of the test theme: red grows to the right, green downwards,
// so any place of the picture is known by its colour.
QImage gradientPicture()
{
    QImage image(80, 60, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(3 * x, 4 * y, 90));
    return image;
}

TEST_F(WindowOpeningTest, TheBackgroundPictureIsDrawnOnceWithoutASeam)
{
    // A theme whose window picture is smaller than the window.
    ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("image/test")));
    ASSERT_TRUE(gradientPicture().save(programDir() + QStringLiteral("image/test/muhback3.jpg"), "PNG"));
    gThemeFolder = QStringLiteral("image/test/");
    gThemePictures = true;

    struct Case {
        const char *what;
        QSize size;
    } cases[] = {
        {"a window smaller than the picture shows it at its own size", {50, 40}},
        {"a window larger than the picture shows it once, scaled up", {200, 150}},
        {"a window that grows after loading too", {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(c.size.isEmpty() ? QSize(50, 40) : c.size);
        ApplyWindowLook(&window);
        if (c.size.isEmpty())
            window.resize(240, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        const QImage picture = gradientPicture();
        if (shot.width() <= picture.width()) {
            for (const QPoint at : {QPoint(0, 0), QPoint(10, 30), QPoint(49, 39)})
                EXPECT_EQ(shot.pixel(at), picture.pixel(at)) << at.x() << "," << at.y();
            continue;
        }
        // Red never falls along a row and green never down a column: the
        // picture does not start over anywhere.
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 1; x < shot.width(); ++x)
                ASSERT_GE(qRed(shot.pixel(x, y)), qRed(shot.pixel(x - 1, y))) << x << "," << y;
        for (int x = 0; x < shot.width(); x += 7)
            for (int y = 1; y < shot.height(); ++y)
                ASSERT_GE(qGreen(shot.pixel(x, y)), qGreen(shot.pixel(x, y - 1))) << x << "," << y;
        // It starts at the top left and covers the whole window: no corner
        // shows the window's plain colour.
        EXPECT_LE(qGreen(shot.pixel(0, 0)), 4);
        EXPECT_LE(qRed(shot.pixel(0, 0)), 3);
        for (const QPoint at : {QPoint(shot.width() - 1, 0), QPoint(0, shot.height() - 1),
                                QPoint(shot.width() - 1, shot.height() - 1)})
            EXPECT_EQ(qBlue(shot.pixel(at)), 90) << at.x() << "," << at.y();
    }
}

TEST_F(WindowOpeningTest, TheShippedQueryPictureShowsNoSeamOnATallWindow)
{
    // The query picture of the default theme is 400 pixels high, a soft
    // gradient from light to dark; repeated, it would start light again.
    gThemePictures = true;
    QWidget window;
    window.resize(500, 900);
    ApplyWindowLook(&window, WindowKind::Query);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    shot.save(shotPath("query-background"));
    auto rowLightness = [&](int y) {
        long sum = 0;
        for (int x = 0; x < shot.width(); ++x)
            sum += qGray(shot.pixel(x, y));
        return double(sum) / shot.width();
    };
    double previous = rowLightness(0);
    for (int y = 1; y < shot.height(); ++y) {
        const double now = rowLightness(y);
        // A little JPEG noise, but no jump back to the light top.
        ASSERT_LE(now, previous + 1.5) << "row " << y;
        previous = now;
    }
    EXPECT_GT(rowLightness(0), rowLightness(shot.height() - 1) + 5);
}

} // namespace
