// The program-wide print settings record.
#include "printing/PrintSettings.h"

bool gPrintTitleOn = false;
bool gPrintDateOn = false;
bool gPrintPageNumberOn = false;
bool gPrintCompanyOn = false;
uint8_t gPrintOrientation = 0;
uint8_t gPrintLinesPerPage = 66;
uint8_t gPrintCopies = 0;
bool gPrintConfirmed = false;
bool gPrintRawMode = false;

// This mirrors the initial values above. A new setting needs a line in both places, or a reset run
// keeps the last run's value.
void resetProgramState_printing()
{
    gPrintTitle.clear();
    gPrintTitleOn = false;
    gPrintDateOn = false;
    gPrintPageNumberOn = false;
    gPrintCompanyOn = false;
    gPrintOrientation = 0;
    gPrintLinesPerPage = 66;
    gPrintCopies = 0;
    gPrintConfirmed = false;
    gPrintRawMode = false;
}
