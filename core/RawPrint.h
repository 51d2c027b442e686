// Raw printing: bytes already formatted for a dot-matrix line printer
// (control codes and code page chosen by the caller) go to the current
// printer as one job, without any graphic processing, through the raw
// print sink (platform/RawPrintSink.h).
//
// Calling order: OpenRawPrinter (which also begins the first page); per
// line RawPrint; RawEndPage at the end of a page and RawStartPage at the
// start of the next; CloseRawPrinter at the end. One job at a time.
// Pages put no bytes into the stream (no form feed is sent).
#pragma once

#include <QString>

// The title of the current print job, one of the print settings: the
// report printers print it at the top of a report and raw printing gives
// it to the spooler as the job's name. It belongs to the print settings
// of the printing windows, which sit above this folder; it lives here so
// raw printing can read it. Not stored on disk.
extern QString gPrintTitle;

// Opens a raw job on the current printer, named gPrintTitle, whose pages
// are pageLines lines long (0: unknown). Without an installed printer the
// job becomes a PDF (platform/RawPrintSink.h). False when the printer
// cannot be opened; the caller then reports and stops. A job still open
// is closed first.
bool OpenRawPrinter(int pageLines = 0);

// Adds text to the job as single bytes of code page 1254, one byte per
// character ("?" for a character the code page cannot hold). Ignored when
// no job is open.
void RawPrint(const QString &text);

void RawStartPage();
void RawEndPage();

// Ends the job and hands it to the printer. A job that cannot be handed
// over is reported with a message, never lost silently.
void CloseRawPrinter();

// Back to the start of a run: no job open, no title.
void resetRawPrinting();
