// Registration of the declaration windows.
#include "declarations/DeclarationWindows.h"

#include "shell/WindowRegistry.h"

void RegisterDeclarationWindows()
{
}
