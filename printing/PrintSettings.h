// The print settings: one program-wide record of choices for the next
// print job. A window that prints writes its defaults here, shows the print
// settings dialog (yzcsetup.h) and, when the user confirmed it, lays its
// report out from these values. Nothing here is stored on disk; a value a
// caller does not write keeps the last job's.
//
// The title gPrintTitle belongs to this record too; it is declared in
// core/RawPrint.h, where raw printing reads it as the job's name.
#pragma once

#include "core/RawPrint.h"

#include <cstdint>

extern bool gPrintTitleOn;       // print the title (shown by the dialog, read by no printout)
extern bool gPrintDateOn;        // print the date
extern bool gPrintPageNumberOn;  // print page numbers
extern bool gPrintCompanyOn;     // print the company title
extern uint8_t gPrintOrientation; // 1 portrait, 2 landscape
// Lines per page of a line-printer job. While a graphic job of prnx is
// open it holds the lines that fit that job's page; the job gives the
// value back when it closes, so later line-printer jobs keep the user's
// choice.
extern uint8_t gPrintLinesPerPage;
extern uint8_t gPrintCopies;     // 1 to 5 (shown by the dialog, read by no printout)
extern bool gPrintConfirmed;     // the dialog was left with "&Tamam"
extern bool gPrintRawMode;       // true: line printer; false: graphic printer

// The lines per page the dialog accepts for a line printer.
inline constexpr int kMinLinesPerPage = 10;
inline constexpr int kMaxLinesPerPage = 255;

// Back to the start of a run: empty title, 66 lines per page, otherwise
// zeros and false (tests).
void resetProgramState_printing();
