// The windows of the statutory books that other folders open by name
// through the shell's window registry. The program registers them at
// start-up.
#pragma once

// Registers the statutory-book windows with the shell's window registry.
void RegisterBooksWindows();
