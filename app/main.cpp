// zidurara: the program's entry point. Loads Qt's Turkish texts,
// registers the windows of every folder, runs start-up (shell/Startup.h), which shows the login window,
// and then the event loop until the program ends.
#include "app/ProgramWindows.h"
#include "app/QtTranslations.h"
#include "platform/ControlText.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvena Zidurara"));
    QApplication::setOrganizationName(QStringLiteral("Tarvena"));
    QApplication::setFont(ProgramWindowFont());
    // Qt's dialogs in Turkish; without the catalogue they stay English.
    LoadQtTranslations();
    QApplication::setWindowIcon(
        QIcon(QCoreApplication::applicationDirPath() + QStringLiteral("/image/soft/penc.ico")));
    // The program ends when its state says so (EndProgram), not when its
    // last window closes: the main window closes while changing company.
    QApplication::setQuitOnLastWindowClosed(false);
    RegisterProgramWindows();
    if (!Main(QApplication::arguments().mid(1), QCoreApplication::applicationDirPath()) ||
        gProgramEnded)
        return 0;
    return app.exec();
}
