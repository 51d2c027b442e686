// The inflation-accounting windows that the main window and the other
// folders open by name through the shell's window registry. The program
// registers them at start-up.
#pragma once

// Registers the inflation windows with the shell's window registry.
void RegisterInflationWindows();
