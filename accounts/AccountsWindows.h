// The windows of the chart of accounts that other folders open by name
// through the shell's window registry. The program registers them at
// start-up.
#pragma once

// Registers the chart-of-accounts windows with the shell's window
// registry.
void RegisterAccountsWindows();
