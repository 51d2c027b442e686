// How a report cell's value becomes the text a user reads: the one number
// and date formatter of the report grids (gridx, xgrid). Painting, GetData,
// printing and the workbook export all go through it, so what is printed
// or exported never differs from what the grid shows.
//
// Number text is "." for decimals and "," for thousands, whatever the
// locale; month and weekday names are Turkish.
//
// Not here: painting, fitting into print columns (lineprinter::fitField
// does that), workbook cells.
#pragma once

#include "platform/FieldValue.h"

#include <QString>

namespace reportcell {

// Alignment of a cell's text, numbered as lineprinter::Align.
enum Align { Left = 0, Right = 1, Centre = 2 };

// --- gridx ------------------------------------------------------------------
// Column types 0 to 14: 0 text left, 1 text right, 2 text centred, 3
// number, 4 to 13 dates, 14 time. Any other type shows nothing.
inline constexpr int kGridxLastType = 14;

// The text a gridx cell shows. Type 3: the number with decimals and
// grouping ("1,234,567.89", ".50", "-12.00"), then symbol; zero and a
// text that is not a plain number text show "".
// Types 4 to 14: the date or time in the column's pattern; "" for a value
// that is not a date.
QString gridxText(const FieldValue &value, int type, int decimals, int grouping,
                  const QString &symbol);
Align gridxAlign(int type);
// The date pattern of a date type (4 to 14), empty for the others.
QString gridxDatePattern(int type);

// --- xgrid ------------------------------------------------------------------
// Column types: 0 and 11 text, 1 to 4 numbers with 0 to 3 decimals, 5 to
// 10 dates, 12 text right, 13 text centred, others text left.

// Decimals of a number type (1 to 4); -1 for every other type.
int xgridDecimals(int type);
bool xgridIsDate(int type);
// The text an xgrid cell shows: numbers through FormatNumberText with the
// type's decimals and groups of three, a text read as the number it begins
// with (LeadingNumber's rule; a value that reads as 0, also a text not
// beginning with a number, shows ""); dates in the type's pattern ("" for
// a non-date); anything else the value's text.
QString xgridText(const FieldValue &value, int type);
Align xgridAlign(int type);
// The cell as printed in a field of width characters (0: nothing):
// numbers right-justified ("#" over the field when too wide), text and
// dates left-justified and cut.
QString xgridPrintText(const FieldValue &value, int type, int width);

// --- shared -----------------------------------------------------------------
// The date a value holds (a date, or a text in a date form); invalid for
// anything else.
QDateTime dateOf(const FieldValue &value);
// The date or time in a pattern with Turkish month and weekday names.
QString formatDate(const QDateTime &dt, const QString &pattern);
// text padded with blanks and cut to width (0 or less: "").
QString leftField(const QString &text, int width);

} // namespace reportcell
