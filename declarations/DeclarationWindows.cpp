// Registration of the declaration windows.
#include "declarations/DeclarationWindows.h"

#include "declarations/CodePickers.h"
#include "declarations/beykesmiz.h"
#include "declarations/beyparm.h"
#include "shell/WindowRegistry.h"
// BA/BS includes
#include "declarations/babsno.h"
#include "declarations/babsrap.h"

// Each name is paired with a lambda that creates a new, parentless window on every call; the
// picker names match the object names their designs set.
void RegisterDeclarationWindows()
{
    RegisterWindow(QStringLiteral("beyparm"), [] { return new beyparm; });
    RegisterWindow(QStringLiteral("beyparg"), [] { return new beyparg; });
    RegisterWindow(QStringLiteral("ulkefrm"), [] { return new ulkefrm; });
    RegisterWindow(QStringLiteral("beykesmiz"), [] { return new beykesmiz; });
    // BA/BS windows
    RegisterWindow(QStringLiteral("babsrap"), [] { return new babsrap; });
    RegisterWindow(QStringLiteral("babsno"), [] { return new babsno; });
}
