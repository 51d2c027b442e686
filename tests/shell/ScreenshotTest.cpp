// Pictures of the login window and the main window, rendered under the
// offscreen platform into the test's working folder (the build's tests
// folder), so that a reviewer can look at them: screenshot-start.png and
// screenshot-anamenu.png. Every window of the program is opened in turn
// and its texts are checked to fit their controls.
#include "DesktopFixture.h"
#include "support/TextFit.h"

#include "core/IniFiles.h"
#include "core/CompanyParameters.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"
#include "shell/start.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <QHelpEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QToolTip>

#include "shell/WindowLook.h"

namespace {

using ScreenshotTest = ShellTest;

TEST_F(ScreenshotTest, LoginWindow)
{
    for (const char *name : {"ACME", "TARVENA", "DEMO"})
        QDir().mkpath(dataDir() + QString::fromLatin1(name));
    gCompanyCode = QStringLiteral("ACME");
    gUserName = QStringLiteral("Tarvena");
    start *w = ShowLoginWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QImage shot = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Outside the window's shape the picture is transparent.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!w->mask().contains(QPoint(x, y)))
                shot.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QString file = QDir::currentPath() + QStringLiteral("/screenshot-start.png");
    ASSERT_TRUE(shot.save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(ScreenshotTest, MainWindow)
{
    gCompanyCode = QStringLiteral("ACME");
    QDir().mkpath(dataDir() + gCompanyCode);
    WriteIniString(QStringLiteral("Parametreler"), QStringLiteral("firmaunvani"),
                   CompanyParametersPath(), QStringLiteral("ACME TİCARET A.Ş."));
    WriteIniString(QStringLiteral("Parametreler"), QStringLiteral("firmadonemi"),
                   CompanyParametersPath(), QStringLiteral("2024"));
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    // One working window, drawn by the window look, to show a child.
    RegisterWindow(QStringLiteral("icmal"), [] {
        auto *w = new QWidget;
        w->setWindowTitle(QStringLiteral("Hesap İcmali"));
        auto *layout = new QVBoxLayout(w);
        layout->addWidget(new QLabel(QStringLiteral("Hesap Kodu")));
        layout->addWidget(new QLineEdit(QStringLiteral("100")));
        auto *save = new QPushButton(QStringLiteral(" Kaydet"));
        LoadButtonPicture(save, QStringLiteral("check.ico"));
        layout->addWidget(save);
        ApplyWindowLook(w);
        w->resize(320, 160);
        return w;
    });
    QApplication::setWindowIcon(QIcon(programDir() + QStringLiteral("image/soft/penc.ico")));
    anamenu *w = ShowMainWindow();
    w->resize(1024, 700);
    ShowChildWindow(QStringLiteral("icmal"), w, QString());
    if (QMdiSubWindow *sub = w->desktop()->subWindowList().value(0))
        sub->setGeometry(40, 40, 340, 190);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    const QString file = QDir::currentPath() + QStringLiteral("/screenshot-anamenu.png");
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

using WindowTextsTest = DesktopTest;

// Opens every registered window from the main window, as the menu does,
// and lists each text cut by its control. A window that refuses to open
// without data (a message instead) is left out by the check.
TEST_F(WindowTextsTest, EveryWindowsTextsFitTheirControls)
{
    anamenu *main = showMain();
    main->resize(1024, 700);
    QStringList cut;
    for (const QString &name : RegisteredWindows()) {
        QWidget *w = ShowChildWindow(name, main, QString());
        QCoreApplication::processEvents();
        if (!w || !LoadedWindows().contains(w))
            continue;
        for (const QString &line : TextsThatDoNotFit(w))
            cut << name + QStringLiteral(": ") + line;
        if (QWidget *sub = w->parentWidget(); qobject_cast<QMdiSubWindow *>(sub))
            sub->close();
        else
            w->close();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// A child window of a fixed size whose caption is longer than its title
// bar (the TKFO window): the pointer resting on the cut caption shows it
// whole. A caption that fits (the TEFE window) shows no such tip.
TEST_F(WindowTextsTest, ACaptionCutByItsFixedWidthIsShownWholeInTheToolTip)
{
    anamenu *main = showMain();
    main->resize(1024, 700);
    struct Case {
        const char *item, *window;
        const char16_t *caption;
        bool cut;
    } cases[] = {
        {"mnutkfo", "tkfo", u"Ticari Kredileri Faiz Oranları (TKFO)", true},
        {"mnutefe", "tefe", u"TEFE Oranları", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        main->menuItem(QString::fromLatin1(c.item))->trigger();
        QCoreApplication::processEvents();
        QWidget *w = LoadedWindow(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr);
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QString caption = QString::fromUtf16(c.caption);
        EXPECT_EQ(sub->windowTitle(), caption);
        // The window keeps its designed width.
        EXPECT_EQ(w->width(), c.cut ? 262 : w->width());
        // The middle of the title bar, on the caption.
        QStyleOptionTitleBar opt;
        opt.initFrom(sub);
        const int barHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
        const QPoint at(sub->width() / 2, barHeight / 2);
        QToolTip::hideText(); // the tip fades out
        for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
            QTest::qWait(10);
        QHelpEvent help(QEvent::ToolTip, at, sub->mapToGlobal(at));
        QApplication::sendEvent(sub, &help);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        EXPECT_EQ(tip, c.cut ? caption : QString());
        sub->close();
        QCoreApplication::processEvents();
    }
}

// The users window and the voucher password prompt have fixed frames:
// opened as the menu and the voucher window open them, they offer neither
// a minimise nor a maximise button, cannot be resized and stand over
// their owner.
TEST_F(WindowTextsTest, FixedFramesOfferNeitherMinimiseNorMaximise)
{
    anamenu *main = showMain();
    for (const char *name : {"kulfrm", "pasbox"}) {
        SCOPED_TRACE(name);
        bool seen = false;
        whenModal<QDialog>([&](QDialog *w) {
            seen = true;
            const Qt::WindowFlags f = w->windowHandle() ? w->windowHandle()->flags() : w->windowFlags();
            EXPECT_TRUE(f & Qt::CustomizeWindowHint);
            EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
            EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
            EXPECT_EQ(w->minimumSize(), w->maximumSize());
            EXPECT_EQ(w->parentWidget(), main);
            EXPECT_EQ(TextsThatDoNotFit(w), QStringList());
            w->reject();
        });
        ASSERT_TRUE(ShowModalWindow(QString::fromLatin1(name), main));
        EXPECT_TRUE(seen);
    }
}

} // namespace
