// Registers the shell's own windows with the window registry: the view
// settings `gorun`, the shortcut editor `kyol`, the folder settings
// `yapi`, the users window `kulfrm`, the password and VAT-rate prompts
// `pasbox` and `sabftu`, the calculator `hesmak`, the rounding check
// `checkup`, the database update `mupdate`, the company parameters
// `param` and the tip balloon `ipucu`. app/ProgramWindows.cpp calls it at start-up.
#pragma once

void RegisterShellWindows();
