// The shell's program-wide values and the end of the program.
#include "shell/ShellState.h"

#include "core/CompanyDatabase.h"
#include "shell/WindowRegistry.h"

#include <QCoreApplication>

QString gThemeFolder;
ColorScheme gColors;
bool gChangingCompany = false;
QString gParameter;
QString gDialogResult;
QString gDialogResultName;
bool gThemePictures = false;
uint32_t gFormBackColor = 0;
bool gProgramEnded = false;

namespace {

// The handler lives in a function-local static, so it exists on first use whatever the start-up
// order of globals. An empty handler means EndProgram takes the real exit.
std::function<void(int)> &endHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

} // namespace

void EndProgram(int exitCode)
{
    // The flag is set first, so start-up sees the end even when a test handler returns instead of
    // leaving the event loop.
    gProgramEnded = true;
    if (gDatabase && gDatabase->isOpen())
        CloseCompanyDatabase();
    if (endHandler()) {
        endHandler()(exitCode);
        return;
    }
    // Leaves the event loop; main then returns and every window goes.
    QCoreApplication::exit(exitCode);
}

void setEndProgramHandler(std::function<void(int)> handler)
{
    endHandler() = std::move(handler);
}

void resetProgramState_shell()
{
    gThemeFolder.clear();
    gColors = ColorScheme();
    gChangingCompany = false;
    gParameter.clear();
    gDialogResult.clear();
    gDialogResultName.clear();
    gThemePictures = false;
    gFormBackColor = 0;
    gProgramEnded = false;
    // Emptying the handler brings back QCoreApplication::exit as the way EndProgram ends the
    // program.
    endHandler() = nullptr;
    resetWindowRegistry();
}
