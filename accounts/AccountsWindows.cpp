// Registration of the chart-of-accounts windows.
#include "accounts/AccountsWindows.h"

#include "shell/WindowRegistry.h"

void RegisterAccountsWindows()
{
}
