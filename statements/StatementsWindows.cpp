// Registration of the financial-statement windows.
#include "statements/StatementsWindows.h"

#include "shell/WindowRegistry.h"
#include "statements/gelveror.h"
#include "statements/gtabayr.h"
#include "statements/satmal.h"
#include "statements/yansayar.h"
#include "statements/yansit.h"
// balance sheet includes
// statement printing and notes includes
// income statement includes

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
    // statement printing and notes windows
    // income statement windows
}
