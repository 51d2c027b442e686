// Registration of the chart-of-accounts windows.
#include "accounts/AccountsWindows.h"

#include "accounts/hplnfrm.h"
#include "accounts/Muhpen.h"
#include "accounts/yhesap.h"
#include "shell/WindowRegistry.h"

void RegisterAccountsWindows()
{
    RegisterWindow(QStringLiteral("Muhpen"), [] { return new Muhpen; });
    RegisterWindow(QStringLiteral("hplnfrm"), [] { return new hplnfrm; });
    RegisterWindow(QStringLiteral("yhesap"), [] { return new yhesap; });
}
