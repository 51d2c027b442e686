// Registration of the financial-statement windows.
#include "statements/StatementsWindows.h"

#include "shell/WindowRegistry.h"
#include "statements/gelveror.h"
#include "statements/gtabayr.h"
#include "statements/satmal.h"

void RegisterStatementsWindows()
{
    RegisterWindow(QStringLiteral("gelveror"), [] { return new gelveror; });
    RegisterWindow(QStringLiteral("gtabayr"), [] { return new gtabayr; });
    RegisterWindow(QStringLiteral("satmal"), [] { return new satmal; });
}
