// What the two book option windows (ydefter, ykebir) share: the ends of
// the vouchers in journal-number order for their range defaults, the
// book window a build opens and how a build that fails is reported and
// leaves no window behind.
#pragma once

#include "books/BookSelection.h"

#include <QDate>
#include <QString>

#include <cstdint>

class QWidget;
class yevrap;

// The first and last voucher in journal-number order.
struct JournalOrderEnds {
    bool any = false;
    int32_t firstFisno = 0, lastFisno = 0;
    int32_t firstYevno = 0, lastYevno = 0;
    QDate firstDate, lastDate;
};
SelectionResult ReadJournalOrderEnds(DatabaseHandle &database, JournalOrderEnds &ends);

// Shows the message of a selection that did not finish.
void ReportSelectionFailure(SelectionResult result);

// Opens a new book window over the main window and, with graphic
// printing, sets the page length to the lines its line-output control
// fits on the current printer's page, the measure its print uses.
yevrap *OpenBookWindow();

// Ends a build: when it failed, or the book could not be stored whole,
// says so and closes the window (nothing half built stays on screen);
// otherwise shows the book from its first page, maximized. True when the
// book is shown.
bool FinishBookWindow(yevrap *window, SelectionResult result);

// The number in a number box's text; 0 when it holds none.
int64_t BoxNumber(const QString &text);
// The date of a date box's text ("dd.MM.yyyy"); invalid when it holds none.
QDate BoxDate(const QString &text);
