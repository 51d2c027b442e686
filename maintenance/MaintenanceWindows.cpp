// Registration of the maintenance windows.
#include "maintenance/MaintenanceWindows.h"

#include "shell/WindowRegistry.h"

void RegisterMaintenanceWindows()
{
    // year end and month lock
    // voucher transfer and text import
    // corrections, copy, renumbering, journal check and numbering
}
