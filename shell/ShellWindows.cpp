// The registration of the shell's own windows; see the header.
#include "shell/ShellWindows.h"

#include "shell/WindowRegistry.h"
#include "shell/checkup.h"
#include "shell/gorun.h"
#include "shell/hesmak.h"
#include "shell/ipucu.h"
#include "shell/kulfrm.h"
#include "shell/kyol.h"
#include "shell/mupdate.h"
#include "shell/param.h"
#include "shell/pasbox.h"
#include "shell/yapi.h"

// Maps each name to a lambda that creates a new window with new on every call. The pop-up menus
// open "gorun" and "kyol" under these names, and a name that has not been registered opens
// nothing, so this must run before any of these windows is asked for.
void RegisterShellWindows()
{
    RegisterWindow(QStringLiteral("gorun"), [] { return new gorun; });
    RegisterWindow(QStringLiteral("kyol"), [] { return new kyol; });
    RegisterWindow(QStringLiteral("yapi"), [] { return new yapi; });
    RegisterWindow(QStringLiteral("kulfrm"), [] { return new kulfrm; });
    RegisterWindow(QStringLiteral("pasbox"), [] { return new pasbox; });
    RegisterWindow(QStringLiteral("sabftu"), [] { return new sabftu; });
    RegisterWindow(QStringLiteral("hesmak"), [] { return new hesmak; });
    RegisterWindow(QStringLiteral("checkup"), [] { return new checkup; });
    RegisterWindow(QStringLiteral("mupdate"), [] { return new mupdate; });
    RegisterWindow(QStringLiteral("param"), [] { return new param; });
    RegisterWindow(QStringLiteral("ipucu"), [] { return new ipucu; });
}
