// Registration of the ledger-report windows.
#include "reports/ReportWindows.h"

#include "reports/exrapor.h"
#include "reports/VoucherForms.h"
#include "reports/fislist.h"
#include "reports/mizansor.h"
#include "reports/muavin.h"
#include "shell/WindowRegistry.h"

void RegisterReportWindows()
{
    // report window, voucher lists
    RegisterWindow(QStringLiteral("exrapor"), [] { return new exrapor; },
                   WindowInstancing::NewEachOpening);
    RegisterWindow(QStringLiteral("fislist"), [] { return new fislist; });
    // printed voucher forms
    RegisterWindow(QStringLiteral("onizl"), NewVoucherFormPreview, WindowInstancing::NewEachOpening);
    // trial balance and subsidiary ledger
    RegisterWindow(QStringLiteral("mizansor"), [] { return new mizansor; });
    RegisterWindow(QStringLiteral("muavin"), [] { return new muavin; });
}
