// The registration of every window the shell opens by name: each folder
// above the shell registers its windows (shell/WindowRegistry.h) in a
// function of its own, and RegisterProgramWindows calls them all. The
// program calls it once at start-up, before Main; tests call it to see
// the program's menu as it is.
#pragma once

void RegisterProgramWindows();
