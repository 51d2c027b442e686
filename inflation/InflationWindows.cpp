// Registration of the inflation-accounting windows.
#include "inflation/InflationWindows.h"

#include "shell/WindowRegistry.h"
// set-up includes
#include "inflation/enfayar.h"
#include "inflation/enfplan.h"
#include "inflation/enfrofm.h"
#include "inflation/tefe.h"
// worksheet includes
#include "inflation/enfhaz.h"
// valuation, report and voucher includes
#include "inflation/enfbasit.h"
#include "inflation/enfrap.h"

void RegisterInflationWindows()
{
    // set-up windows
    RegisterWindow(QStringLiteral("tefe"), [] { return new tefe; });
    RegisterWindow(QStringLiteral("tkfo"), [] { return new tkfo; });
    RegisterWindow(QStringLiteral("enfayar"), [] { return new enfayar; });
    RegisterWindow(QStringLiteral("enfplan"), [] { return new enfplan; });
    RegisterWindow(QStringLiteral("enfrofm"), [] { return new enfrofm; });
    RegisterWindow(QStringLiteral("enfamor"), [] { return new enfamor; });
    // worksheet windows
    RegisterWindow(QStringLiteral("enfhaz"), [] { return new enfhaz; });
    // valuation, report and voucher windows
    RegisterWindow(QStringLiteral("enfbasit"), [] { return new enfbasit; });
    RegisterWindow(QStringLiteral("enfrap"), [] { return new enfrap; });
}
