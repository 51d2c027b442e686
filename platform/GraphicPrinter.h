// The current graphic printer: one QPrinter for the whole program, whose
// settings (printer, orientation, paper, copies) persist from job to job
// as the platform's current printer did. The printer dialog changes it;
// the printing controls paint on it.
//
// When no printer is installed, a job goes to a PDF file in the user's
// documents folder instead, named after the job's title and made unique
// (see output::publishDocument), and the user is told where it went.
// When the user chose a PDF file in the printer dialog, jobs go to that
// file instead, whether printers are installed or not, and each tells the
// user the file it wrote. A file a print of this run wrote is not replaced
// without asking: the user may have it replaced, or the print goes to the
// next free name beside it ("<name> (2).pdf", ...).
//
// A job is: beginGraphicPrint(title), QPainter::begin(&currentPrinter())
// ... QPainter::end(), endGraphicPrint(). Only one job runs at a time.
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

// The program-wide printer, created on first use on the system's default
// printer (or for PDF output when there is none).
QPrinter &currentPrinter();

// The names of the installed printers; empty when there are none. The
// print system's answer is kept for a minute: asking it again is slow.
QStringList installedPrinterNames();
bool isPrinterInstalled();
// The system's default printer, one of installedPrinterNames() or empty.
QString defaultPrinterName();
// The next question about the installed printers asks the print system
// again (the printer dialog does this before it lists them).
void forgetInstalledPrinters();

// Makes the installed printer name the current printer, keeping the
// current orientation, paper size and copies. False when no printer of
// that name is installed; the current printer is then unchanged.
bool makePrinterCurrent(const QString &name);

// Makes the PDF file at path the current printer's output, as the printer
// dialog's "print to file" does: each later job, graphic or line-printer,
// writes that file when it is complete (asking first when a job of this
// run wrote it). An empty path goes back to the installed printers.
void makePdfFileCurrent(const QString &path);
// The PDF file chosen for the jobs; empty when they go to a printer or to
// the PDF stand-in of the documents folder.
QString currentPdfFile();

// Prepares the current printer for a job titled title: into a temporary
// file for the chosen PDF file (after asking whether to replace it when a
// job of this run wrote it), on the installed printer, or into a
// temporary PDF in the documents folder when none is installed. False,
// with a message shown, when the PDF cannot be created.
bool beginGraphicPrint(const QString &title);

// Ends the job begun by beginGraphicPrint after the painter has ended;
// painted is what QPainter::end answered. For PDF output, gives the file
// its name and tells the user where it is, or removes it and says so when
// it could not be written. Returns false when the output was lost (on a
// printer the caller reports that itself).
bool endGraphicPrint(bool painted = true);

// Back to a fresh printer as at program start; a pending PDF is removed.
void resetGraphicPrinter();

namespace printers::testing {
// How many times the print system was asked for its printers.
int systemQueries();
// Answers names (default defaultName) as the installed printers instead
// of asking the print system, until stopFakingPrinters or
// resetGraphicPrinter. Nothing can be printed on them: tests use them
// where a printer is installed but the job goes elsewhere.
void fakeInstalledPrinters(const QStringList &names, const QString &defaultName = QString());
void stopFakingPrinters();
} // namespace printers::testing
