// Registration of the chart-of-accounts windows.
#include "accounts/AccountsWindows.h"

#include "accounts/gruphes.h"
#include "accounts/heskont.h"
#include "accounts/hesplan.h"
#include "accounts/hplnfrm.h"
#include "accounts/hsplnlist.h"
#include "accounts/icmal.h"
#include "accounts/Muhpen.h"
#include "accounts/transfer.h"
#include "accounts/yhesap.h"
#include "shell/WindowRegistry.h"

// Each entry binds a window name to a factory that makes a new window each time that name is
// opened. Every name here is spelled exactly as the class it creates, and a window missing from
// this list cannot be opened by name through the registry.
void RegisterAccountsWindows()
{
    RegisterWindow(QStringLiteral("Muhpen"), [] { return new Muhpen; });
    RegisterWindow(QStringLiteral("gruphes"), [] { return new gruphes; });
    RegisterWindow(QStringLiteral("heskont"), [] { return new heskont; });
    RegisterWindow(QStringLiteral("hesplan"), [] { return new hesplan; });
    RegisterWindow(QStringLiteral("hplnfrm"), [] { return new hplnfrm; });
    RegisterWindow(QStringLiteral("hsplnlist"), [] { return new hsplnlist; });
    RegisterWindow(QStringLiteral("icmal"), [] { return new icmal; });
    RegisterWindow(QStringLiteral("transfer"), [] { return new transfer; });
    RegisterWindow(QStringLiteral("yhesap"), [] { return new yhesap; });
}
