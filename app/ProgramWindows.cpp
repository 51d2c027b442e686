// The registration list; see the header. A folder that brings windows
// adds the call of its registration function here, e.g.
//   RegisterAccountsWindows();   // accounts/AccountsWindows.h
#include "app/ProgramWindows.h"

#include "printing/PrintingWindows.h"
#include "shell/ShellWindows.h"

void RegisterProgramWindows()
{
    RegisterPrintingWindows();
    RegisterShellWindows();
}
