// The registration list; see the header. A folder that brings windows
// adds the call of its registration function here.
#include "app/ProgramWindows.h"

#include "accounts/AccountsWindows.h"
#include "books/BooksWindows.h"
#include "declarations/DeclarationWindows.h"
#include "inflation/InflationWindows.h"
#include "maintenance/MaintenanceWindows.h"
#include "printing/PrintingWindows.h"
#include "reports/ReportWindows.h"
#include "shell/ShellWindows.h"
#include "statements/StatementsWindows.h"
#include "vouchers/VoucherWindows.h"

void RegisterProgramWindows()
{
    RegisterPrintingWindows();
    RegisterShellWindows();
    RegisterAccountsWindows();
    RegisterVoucherWindows();
    RegisterReportWindows();
    RegisterMaintenanceWindows();
    RegisterBooksWindows();
    RegisterStatementsWindows();
    RegisterInflationWindows();
    RegisterDeclarationWindows();
}
