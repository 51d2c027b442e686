// Registration of the maintenance windows.
#include "maintenance/MaintenanceWindows.h"

#include "shell/WindowRegistry.h"

// year end and month lock
#include "maintenance/aykilit.h"
#include "maintenance/devir.h"
#include "maintenance/kapanis.h"
// voucher transfer and text import
#include "maintenance/fistrans.h"
#include "maintenance/importwin.h"
// corrections, copy, renumbering, journal check and numbering
#include "maintenance/duzelt.h"
#include "maintenance/fissir.h"
#include "maintenance/yenno.h"
#include "maintenance/yevkont.h"

void RegisterMaintenanceWindows()
{
    // year end and month lock
    RegisterWindow(QStringLiteral("kapanis"), [] { return new kapanis; });
    RegisterWindow(QStringLiteral("devir"), [] { return new devir; });
    RegisterWindow(QStringLiteral("aykilit"), [] { return new aykilit; });
    // voucher transfer and text import
    RegisterWindow(QStringLiteral("fistrans"), [] { return new fistrans; });
    RegisterWindow(QStringLiteral("import"), [] { return new import_; });
    // corrections, copy, renumbering, journal check and numbering
    RegisterWindow(QStringLiteral("duzelt"), [] { return new duzelt; });
    RegisterWindow(QStringLiteral("fissir"), [] { return new fissir; });
    RegisterWindow(QStringLiteral("yenno"), [] { return new yenno; });
    RegisterWindow(QStringLiteral("yevkont"), [] { return new yevkont; });
}
