// The ledger-report windows that other folders open by name through the
// shell's window registry. The program registers them at start-up.
#pragma once

// Registers the ledger-report windows with the shell's window registry.
void RegisterReportWindows();
