// The fixture of the desktop tests: an open company, the shell's windows
// registered, helpers to write shortcut files, show the main window and
// drive a modal window from inside its event loop.
#pragma once

#include "ShellFixture.h"

#include "app/ProgramWindows.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "shell/ShortcutDesktop.h"
#include "shell/Shortcuts.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

class DesktopTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gCompanyCode = QStringLiteral("ACME");
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        WriteIniString(QStringLiteral("Parametreler"), QStringLiteral("firmaunvani"),
                       CompanyParametersPath(), QStringLiteral("ACME TİCARET A.Ş."));
        WriteIniString(QStringLiteral("Parametreler"), QStringLiteral("firmadonemi"),
                       CompanyParametersPath(), QStringLiteral("2024"));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        RegisterProgramWindows();
        gColors = ColorScheme();
        ASSERT_TRUE(LoadColorScheme());
        // The main window's start-up is over only when a test lets its
        // wait run out (startUpTimer), never because the machine is slow.
        ShortcutDesktop::startUpQuiet = std::chrono::hours(1);
    }

    // A shortcut file name + ".kyt" as a user's copy of the program holds it.
    void writeShortcut(const QString &name, const QString &prg, int x, int y,
                       const QString &icon = QString(), const QString &param = QString())
    {
        ASSERT_TRUE(WriteShortcutFile(name + QStringLiteral(".kyt"), icon, prg, x, y, param));
    }

    anamenu *showMain()
    {
        anamenu *w = ShowMainWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    ShortcutDesktop *desk(anamenu *w) { return ShortcutDesktop::of(w); }

    // The position of the shortcut whose label reads text, or -1.
    static int positionOf(ShortcutDesktop *d, const QString &text)
    {
        for (int i = 0; i < d->count(); ++i)
            if (d->label(i)->text() == text)
                return i;
        return -1;
    }

    // Runs driver inside the next modal window's event loop.
    template <class W>
    static void whenModal(std::function<void(W *)> driver)
    {
        QTimer::singleShot(0, [driver] {
            auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            QPointer<W> guard(w);
            driver(w);
            // A driver that failed half-way must not leave the test waiting.
            if (guard && guard->isVisible())
                guard->close();
        });
    }

    static QString fileText(const QString &path)
    {
        return QString::fromLatin1(readBytes(path));
    }
};
