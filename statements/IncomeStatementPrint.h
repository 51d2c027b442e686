// Printing of the income statement: the rows exactly as the window's
// list shows them (already scaled, with the names chosen there) on the
// 132-column grid of prnx1, 130 columns used, then the notes file as a
// job of its own on prnx2.
//
//   columns  width  field
//   1-46     46     description: a subtotal's name in bold; "  " + group
//                   code + "-" + heading; "    " + account code + "-" + name
//   48-66    19     previous detail (right)
//   68-88    21     previous total (right)
//   90-108   19     current detail (right)
//   110-130  21     current total (right), ends the line
//
// A page is six header lines (blank, title, company and year, page
// number, column heads, rule), rows until gPrintLinesPerPage - 6 lines
// are on it, and a foot of one rule line; the last row that fills a page
// gets the foot at once, so no empty page follows.
//
// Not here: the list rows (the window reads them from its list), the
// notes file (statements/StatementNotes.h).
#pragma once

#include "statements/IncomeStatement.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
class prnx;

using IncomeStatementPrintRow = IncomeStatementRow;

enum class IncomeRowKind { Subtotal, Group, Account };
// By the number the trimmed code begins with: 0 a subtotal, above 500 an
// account, anything else a group.
IncomeRowKind IncomeStatementRowKind(const QString &code);

// Prints rows on prnx1 with the print settings as they stand
// (printerKind 1 graphic, 2 line printer); then, when notesName names a
// file in the company folder, offers the notes on prnx2.
void PrintIncomeStatement(uint8_t printerKind, prnx &prnx1, prnx &prnx2,
                          const QList<IncomeStatementPrintRow> &rows, const QString &notesName);

// The print button: sets the print defaults (title = caption, portrait,
// 66 lines, graphic), shows the print settings dialog over window and,
// once it is confirmed, prints the rows that rows() answers then. A
// cancelled dialog prints nothing and offers no notes.
void PrintIncomeStatementWithSettings(QWidget *window, const QString &caption, prnx &prnx1,
                                      prnx &prnx2,
                                      std::function<QList<IncomeStatementPrintRow>()> rows,
                                      std::function<QString()> notesName);
