// The windows of the declarations that other folders open by name
// through the shell's window registry. The program registers them at
// start-up.
#pragma once

// Registers the declaration windows with the shell's window registry.
void RegisterDeclarationWindows();
