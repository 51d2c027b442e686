// The data of the editable list dclist, apart from its widget: the column
// definitions, the cells, the current-row buffer, and the computations on
// them that need no window (number text of a column, the cell order used
// by the sorts, the sorts themselves, the column search and the layout of
// the column boxes). Painting, keys, modes and events live in dclist.
//
// Invariants:
// - the column count is the length of `style`; the per-column tables
//   (`columns`) and the buffer have at least that many entries;
// - every row from 0 to lastRow, and every window row the widget shows,
//   is a row of the cells (the widget asks for them with ensureRows);
// - lastRow is -1 (empty list) or at most kMaxLastRow;
// - cells of rows past lastRow are spare room: empty, or what a host or a
//   commit left in a window row below the data.
#pragma once

#include "platform/FieldValue.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

// One column's definition beyond its type letter and width.
struct DclistColumn {
    QString heading;       // Baslik
    QString key;           // SectionName, upper case
    double maxValue = 0;   // MaxValue: longest text or largest number
    uint8_t decimals = 0;  // OndaHane
    uint8_t grouping = 0;  // BinlikAyrac: 3 thousands, 0 none
    uint8_t kosul = 0;     // validation code
    bool selectAll = false; // Maviles
};

class DclistModel {
public:
    static constexpr int kMaxLastRow = 32751; // 32,752 rows at most

    QString style;        // one type letter per column, as given
    QString columnWidths; // four characters per column ("0110")
    std::vector<DclistColumn> columns;
    std::vector<QString> buffer; // the current-row buffer, one text per column
    int lastRow = -1;

    int columnCount() const { return int(style.size()); }
    // The upper-case type letter of column col; 0 outside the columns.
    QChar letter(int col) const;
    bool isNumberColumn(int col) const { return letter(col) == u'N'; }
    // The width stored for column col (the number its four characters
    // begin with); 0 when the text holds none.
    int columnWidth(int col) const;
    // The column whose key is key (compared in Turkish capitals); -1.
    int findColumn(const QString &key) const;
    // Makes the per-column tables and the buffer exactly n long, keeping
    // their entries.
    void resizeTables(int n);

    // Cells.
    int cellRows() const { return int(m_rows.size()); }
    int cellColumns() const { return m_cellColumns; }
    bool hasCell(int col, int row) const
    {
        return row >= 0 && row < cellRows() && col >= 0 && col < m_cellColumns;
    }
    const FieldValue &cell(int col, int row) const { return m_rows[size_t(row)][size_t(col)]; }
    void setCell(int col, int row, const FieldValue &v) { m_rows[size_t(row)][size_t(col)] = v; }
    // The text form of a cell; "" for a cell that does not exist.
    QString cellText(int col, int row) const;
    // Throws the cells away: rows 0 to rows - 1 of cols columns, all empty.
    void recreateCells(int cols, int rows);
    // Adds empty rows until there are at least rows of them.
    void ensureRows(int rows);
    // Cuts the cells back to rows 0 to rows - 1 and makes every cell the
    // empty text.
    void clearCells(int rows);

    // Loads the buffer from data row row; a column without a cell keeps
    // its entry.
    void loadBuffer(int row);
    // Writes the buffer into row row: number columns as the number the
    // text begins with (LeadingNumber), one-character columns as their first character,
    // every other column as the text. Extends lastRow to row. False, with
    // nothing written, for a row outside the cells.
    bool commitBuffer(int row);
    // Appends a row: the new last row index, or -1 when the list is full.
    // spareRows is the count of window rows, which the cells keep beyond
    // the last row.
    int appendRow(int windowRows);
    // Moves rows from..to - 1 one place down (row to is overwritten) and
    // makes row from the empty text in every column.
    void shiftDown(int from, int to);
    // Moves rows from + 1..to one place up and makes row to the empty text.
    void shiftUp(int from, int to);
    // Drops the rows after row rows - 1.
    void truncateRows(int rows);
    void emptyRow(int row);
    void swapRows(int a, int b) { std::swap(m_rows[size_t(a)], m_rows[size_t(b)]); }

    // Sorts rows 0 to lastRow on column col, keeping the order of rows
    // with equal cells (the insertion sort's result, in n log n).
    void sortRows(int col, bool ascending);
    // Sorts by exchanges, as the older sort did; equal rows may move.
    void exchangeSortRows(int col, bool ascending);

    // The first row from `from` to lastRow whose cell in col, trimmed and
    // in capitals, begins with (prefix) or contains text; -1.
    int findText(int col, int from, const QString &text, bool prefix) const;

private:
    std::vector<std::vector<FieldValue>> m_rows; // by row, then column
    int m_cellColumns = 0;
};

// The order of two cells used by the sorts: numbers (dates too) by value
// and before every text, texts by character code, an empty cell as 0
// against a number and as "" against a text. <0, 0, >0.
int compareCells(const FieldValue &a, const FieldValue &b);

// The text as a number of column c ("1,234.50"): the column's decimals
// and grouping, "." and ","; empty for zero and for anything that is not
// a plain number text.
QString columnNumberText(const QString &text, const DclistColumn &c);

// The date a text names: day.month.year (one or two digits for day and
// month, two or four for the year) or year-month-day; invalid otherwise.
QDate dateOfText(const QString &text);
// The date of a cell: a date value, or a text naming one; invalid else.
QDate dateOfCell(const FieldValue &v);

// Geometry of the column boxes and the scroll bars for a client area.
struct DclistLayout {
    int total = 0;                // widths plus gaps of all columns
    int vbarLeft = 0, vbarTop = 0, vbarHeight = 0;
    int hbarLeft = 0, hbarTop = 0, hbarWidth = 0;
    int hmax = 0;                 // horizontal scroll maximum
    std::vector<int> boxLeft;     // unscrolled left of each box
    std::vector<int> boxWidth;
    int boxHeight = 0;
    int windowLastRow = 0;
};

// Lays out boxes of the given widths with gap pixels between them in a
// client area of clientWidth x clientHeight. scroll is 0..3 (which bars
// show); the bars are vbarWidth wide and hbarHeight high.
DclistLayout layoutDclist(const std::vector<int> &widths, int gap, int scroll, bool headerBand,
                          int clientWidth, int clientHeight, int vbarWidth, int hbarHeight,
                          int rowHeight);
