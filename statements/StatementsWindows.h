// The windows of the financial statements that other folders open by
// name through the shell's window registry. The program registers them at
// start-up.
#pragma once

// Registers the financial-statement windows with the shell's window
// registry.
void RegisterStatementsWindows();
