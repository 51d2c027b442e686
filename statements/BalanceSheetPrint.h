// Printing of the balance sheet: the statement as the window's list shows
// it, in one of two layouts chosen by the print orientation, then the
// notes as a job of their own (statements/StatementNotes.h).
//
//   portrait (prnx1, 132 columns, 130 used): the assets, then the
//     liabilities down the page; the liabilities start on the assets'
//     last page when that page, with its foot, holds at most half of
//     gPrintLinesPerPage lines;
//   landscape (prnx2, 242 columns): the assets on the left and the
//     liabilities on the right, row n of each side on line n.
//
// Each page starts with a header (title, company and year, side and page
// number, column headings, rule) and ends with a foot whose totals line
// carries the sums of the side's group rows printed so far; the last page
// of a side shows the side's total.
//
// Not here: the rows of a side (the window builds them from its line
// table), the window itself, the notes file.
#pragma once

#include "platform/Currency.h"
#include "statements/BalanceSheet.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
class prnx;

// One row of a side as the window's list shows it. Amounts are already
// divided by the window's scale; zero prints as an empty field.
struct BalanceSheetPrintRow {
    QString code; // class digit; " " + group code; "  " + account code; "" on a class total
    QString name; // class title, group heading, account name, "... TOPLAMI"
    Currency previousDetail; // account rows
    Currency previousTotal;  // group and class total rows
    Currency currentDetail;
    Currency currentTotal;
};
using BalanceSheetPrintSide = QList<BalanceSheetPrintRow>;

// The rows of one side (true: the assets, classes 1 and 2; false: the
// liabilities, classes 3 to 5) with empty rows hidden and without the side
// total row. The window refills its list through its side display and
// answers its rows, so the list shows what was printed.
using BalanceSheetSideRows = std::function<BalanceSheetPrintSide(bool assetsSide)>;

// The rows of the side as the printing reads them: the side's rows with
// empty rows hidden and no side total row, an empty amount cell as zero.
// Leaves the state as the printing leaves the window: hideEmpty set,
// AssetsSide the side asked for, TotalRowOn true again.
BalanceSheetPrintSide BalanceSheetPrintRows(BalanceSheetState &state, bool assetsSide);
BalanceSheetPrintSide ToBalanceSheetPrintRows(const std::vector<BalanceSheetRow> &rows);

// The print button: sets the print defaults (title = caption, portrait,
// 66 lines, graphic), shows the print settings dialog over window and,
// when it is confirmed, prints the statement in the layout of the chosen
// orientation on prnx1 (portrait) or prnx2 (landscape), then offers the
// notes file named in notesName on prnx3 when it exists in the company
// folder. A cancelled dialog prints nothing and offers no notes.
//
// The call returns while the dialog is open; sideRows is called, and the
// job printed, once it closes. done (when given) runs after that in every
// case, printed or not, so the window can put back what the printing set
// (its side total row).
void PrintBalanceSheet(QWidget *window, const QString &caption, prnx &prnx1, prnx &prnx2,
                       prnx &prnx3, const QString &notesName, const BalanceSheetSideRows &sideRows,
                       const std::function<void()> &done = {});

// The two layouts alone (printerKind 1 graphic, 2 line printer), with
// the print settings as they stand. No notes.
void PrintBalanceSheetPortrait(uint8_t printerKind, prnx &prnx1, const BalanceSheetSideRows &sideRows);
void PrintBalanceSheetLandscape(uint8_t printerKind, prnx &prnx2,
                                const BalanceSheetSideRows &sideRows);
