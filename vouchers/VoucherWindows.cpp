// Registration of the voucher-entry windows.
#include "vouchers/VoucherWindows.h"

#include "shell/WindowRegistry.h"

void RegisterVoucherWindows()
{
}
