// Pictures of the login window and the main window, rendered under the
// offscreen platform into the test's working folder (the build's tests
// folder), so that a reviewer can look at them: screenshot-start.png and
// screenshot-anamenu.png.
#include "ShellFixture.h"

#include "core/IniFiles.h"
#include "core/CompanyParameters.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"
#include "shell/start.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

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

} // namespace
