// The rows of the book page view as cells: for one journal or ledger line,
// which texts and rules stand where on the view's grid of 126 columns.
// Widget-free, so the layout is checked without painting; the page view
// (books/ykoniz.h) paints the cells.
//
// Not here: the painting, the scrolling, the printed layout (BookPrint.h).
#pragma once

#include "books/JournalBook.h"
#include "books/LedgerBook.h"

#include <QString>

#include <vector>

// One cell of a view row, from grid column `from` to `to` (0 to 126).
struct BookCell {
    enum Align : uint8_t { Left, Right, Centre };
    int from = 0;
    int to = 0;
    QString text;       // empty for a rule
    Align align = Left;
    bool rule = false;  // a horizontal line through the middle of the row
};

// A view row: its cells and whether its texts are bold.
struct BookRow {
    bool bold = false;
    std::vector<BookCell> cells;
};

// How the company-and-page row is shown: the print settings at drawing
// time and the company title.
struct BookHeadSettings {
    bool companyOn = false;   // gPrintCompanyOn
    bool pageNumberOn = false; // gPrintPageNumberOn
    QString companyTitle;     // gCompanyTitle
    static BookHeadSettings current();
};

// The row of a journal line (JournalLineKind), and of a ledger line.
BookRow JournalViewRow(const JournalLine &line, const BookHeadSettings &head);
BookRow LedgerViewRow(const LedgerLine &line, const BookHeadSettings &head);
