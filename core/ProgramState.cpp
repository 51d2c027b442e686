// The core's program-wide values and their reset.
#include "core/ProgramState.h"

QString gProgramPath;
QString gDataPath;
QString gComputerName;
QString gCompanyCode;
QString gUserName;

void resetProgramState_core()
{
    gProgramPath.clear();
    gDataPath.clear();
    gComputerName.clear();
    gCompanyCode.clear();
    gUserName.clear();
}
