// Printing of the statutory books: the journal and the general ledger, all
// of it or from a page on, as one continuous job on a line-output control,
// raw (dot-matrix bytes) or graphic. Each line is printed by its kind on
// the grid of 132 columns (the books use 1 to 126); the pages are the
// book's own, cut when it was built.
//
// A book is printed only on pages that hold its lines: when the lines per
// page in force (the raw setting, or what fits the graphic page in the
// line-output font) are fewer than the page length the book was built
// with, the print is refused with a message giving both, so no line runs
// off a page.
//
// Page heads print the page with at least four digits, never cut.
//
// Not here: the question before a print and the window (yevrap.h).
#pragma once

#include <cstdint>

class JournalBook;
class LedgerBook;
class prnx;

enum class BookPrintResult {
    Printed,      // the job ran (also when no line lay at or after the start page)
    NotOpened,    // the printer could not be opened; nothing printed
    PageTooShort, // refused with a message: fewer lines per page than the book's
};

// printerKind: 1 graphic, 2 raw. startPage: lines of earlier pages are
// skipped; 0 prints the whole book.
BookPrintResult PrintJournalBook(const JournalBook &book, prnx &prnx1, uint8_t printerKind,
                                 int32_t startPage);
// The lines a graphic job of prnx1 fits on the current printer's page, as
// the job measures them when it opens: the height of a bold line of the
// control's font into the printable height. The option windows page their
// book by it, so the print finds the book's pages fit.
int GraphicBookLinesPerPage(const prnx &prnx1);

BookPrintResult PrintLedgerBook(const LedgerBook &book, prnx &prnx1, uint8_t printerKind,
                                int32_t startPage);
