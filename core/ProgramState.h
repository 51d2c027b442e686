// Program-wide values that the core services read and the shell sets at
// start-up and login: the program and data folders, the company and the
// user. They live here, in the lowest folder that uses them, so that no
// library depends upward; the shell sets them.
#pragma once

#include <QString>

// The user's program folder, ending in "/".
extern QString gProgramPath;
// The data folder holding the company folders, ending in "/".
extern QString gDataPath;
// This computer's name, as a plain file name.
extern QString gComputerName;
// The open company's code: its folder is gDataPath + gCompanyCode.
extern QString gCompanyCode;
// The logged-in user's name.
extern QString gUserName;

// Back to the start values (tests).
void resetProgramState_core();
