// Registration of the inflation-accounting windows.
#include "inflation/InflationWindows.h"

#include "shell/WindowRegistry.h"
// set-up includes
// worksheet includes
// valuation, report and voucher includes

void RegisterInflationWindows()
{
    // set-up windows
    // worksheet windows
    // valuation, report and voucher windows
}
