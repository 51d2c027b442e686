// The windows of this folder that the shell opens by name: "sirlist"
// (the company list, a child window) and "sirsil" (the company deletion,
// shown modal). The program registers them at start-up.
#pragma once

// Registers "sirlist" and "sirsil" with the shell's window registry.
void RegisterPrintingWindows();
