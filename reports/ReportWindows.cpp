// Registration of the ledger-report windows.
#include "reports/ReportWindows.h"

#include "shell/WindowRegistry.h"

void RegisterReportWindows()
{
    // report window, voucher lists
    // printed voucher forms
    // trial balance and subsidiary ledger
}
