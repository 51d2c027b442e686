// Registration of the printing folder's windows.
#include "printing/PrintingWindows.h"

#include "printing/ekrans.h"
#include "printing/sirlist.h"
#include "printing/sirsil.h"
#include "shell/WindowRegistry.h"

void RegisterPrintingWindows()
{
    // Each factory makes a new window on every call. All three names, "ekrans" included, go to the
    // shell's registry.
    RegisterWindow(QStringLiteral("sirlist"), [] { return new sirlist; });
    RegisterWindow(QStringLiteral("sirsil"), [] { return new sirsil; });
    RegisterWindow(QStringLiteral("ekrans"), [] { return new ekrans; });
}
