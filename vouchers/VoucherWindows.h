// The windows of voucher entry that other folders open by name through
// the shell's window registry. The program registers them at start-up.
#pragma once

// Registers the voucher-entry windows with the shell's window registry.
void RegisterVoucherWindows();
