// Registration of the voucher-entry windows.
#include "vouchers/VoucherWindows.h"

#include "shell/WindowRegistry.h"
#include "vouchers/hizfiayr.h"
#include "vouchers/hifis.h"
#include "vouchers/kdvaypar.h"
#include "vouchers/kdvayr.h"
#include "vouchers/otohesap.h"
#include "vouchers/otom.h"
#include "vouchers/sabfis.h"
#include "vouchers/fis.h"
#include "vouchers/fispen.h"
#include "vouchers/muvpen.h"

// Adds each voucher-entry window to the shell's window registry under its name, with a lambda that
// creates a new instance on demand, so other code can open it by that name alone. Only "fis" is
// registered with WindowInstancing::NewEachOpening; the other nine take the registry's default
// instancing.
void RegisterVoucherWindows()
{
    RegisterWindow(QStringLiteral("hizfiayr"), [] { return new hizfiayr; });
    RegisterWindow(QStringLiteral("hifis"), [] { return new hifis; });
    RegisterWindow(QStringLiteral("kdvaypar"), [] { return new kdvaypar; });
    RegisterWindow(QStringLiteral("kdvayr"), [] { return new kdvayr; });
    RegisterWindow(QStringLiteral("otohesap"), [] { return new otohesap; });
    RegisterWindow(QStringLiteral("otom"), [] { return new otom; });
    RegisterWindow(QStringLiteral("sabfis"), [] { return new sabfis; });
    RegisterWindow(QStringLiteral("fispen"), [] { return new fispen; });
    RegisterWindow(QStringLiteral("muvpen"), [] { return new muvpen; });
    // With NewEachOpening, the F4 key in the voucher grid can open a second voucher through
    // ShowChildWindow("fis") while the first one stays open.
    RegisterWindow(QStringLiteral("fis"), [] { return new fis; }, WindowInstancing::NewEachOpening);
}
