// Registration of the financial-statement windows.
#include "statements/StatementsWindows.h"

#include "shell/WindowRegistry.h"
#include "statements/gelveror.h"
#include "statements/gtabayr.h"
#include "statements/satmal.h"
#include "statements/yansayar.h"
#include "statements/yansit.h"
// balance sheet includes
#include "statements/yblan.h"
// statement printing and notes includes
#include "statements/dipnotfrm.h"
// income statement includes
#include "statements/ygel.h"

void RegisterStatementsWindows()
{
    RegisterWindow(QStringLiteral("gelveror"), [] { return new gelveror; });
    RegisterWindow(QStringLiteral("gtabayr"), [] { return new gtabayr; });
    RegisterWindow(QStringLiteral("satmal"), [] { return new satmal; });
    // Both read their file or their defaults when they load.
    RegisterWindow(QStringLiteral("yansayar"), [] { return new yansayar; },
                   WindowInstancing::NewEachOpening);
    RegisterWindow(QStringLiteral("yansit"), [] { return new yansit; },
                   WindowInstancing::NewEachOpening);
    // balance sheet windows
    // One window: opened again with the other caption it switches variant.
    RegisterWindow(QStringLiteral("yblan"), [] { return new yblan; });
    // statement printing and notes windows
    // One editor per opening, each on the file it was opened for.
    RegisterWindow(QStringLiteral("dipnotfrm"), [] { return new dipnotfrm; },
                   WindowInstancing::NewEachOpening);
    // income statement windows
    // One window: opened again with the other caption it switches variant.
    RegisterWindow(QStringLiteral("ygel"), [] { return new ygel; });
}
