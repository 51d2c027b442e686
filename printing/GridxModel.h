// The data of the report grid gridx, apart from its widget: the typed
// columns, the rows of cells with their style bits, the active row, and
// what a cell shows (through reportcell, the same text the grid paints,
// GetData gives and the workbook export writes for its text columns).
//
// Invariants:
// - columns are numbered from 1 to columnCount() (at most 255), rows from
//   1 to rowCount(); row 0 and column 0 name nothing;
// - the active row is 0 (none) or a row that exists;
// - a row may hold fewer cells than there are columns (columns added
//   after it was created): the missing cells are empty.
//
// Not here: painting, scrolling, keys (gridx.h).
#pragma once

#include "platform/FieldValue.h"

#include <QString>

#include <cstdint>
#include <vector>

class Workbook;

// Cell style bits.
enum GridxStyle : uint8_t {
    GridxBold = 1,
    GridxItalic = 2,
    GridxUnderline = 4,
    GridxStrike = 8,
    GridxMarked = 16, // drawn in the selection colours swapped
};

struct GridxColumn {
    QString caption;     // Baslik
    int32_t type = 0;    // tipi (reportcell::gridxText)
    int16_t width = 0;   // eni, pixels
    uint8_t decimals = 0; // Onda
    uint8_t grouping = 0; // grup: 0 none, 3 thousands
    QString symbol;      // sembol, written after a number
};

struct GridxCell {
    FieldValue value;
    uint8_t style = 0;
};

class GridxModel {
public:
    static constexpr int kMaxColumns = 255;

    // Appends a column; false (nothing added) past 255 columns.
    bool addColumn(const GridxColumn &column);
    int columnCount() const { return int(m_columns.size()); }
    const GridxColumn &column(int kol) const { return m_columns[size_t(kol - 1)]; }
    // Width of column kol; false when the column does not exist.
    bool setColumnWidth(int kol, int16_t width);
    // Sum of the column widths plus gap after each.
    int totalWidth(int gap) const;

    // Appends an empty row, makes it active and returns its number.
    int32_t createRow();
    int32_t rowCount() const { return int32_t(m_rows.size()); }
    int32_t activeRow() const { return m_active; }
    // Sets the active row when 1 <= row <= rowCount(); otherwise keeps it.
    void setActiveRow(int32_t row);
    // Sets cell kol of the active row; nothing for a column outside 1 to
    // columnCount() or without an active row.
    void setCell(int kol, uint8_t style, const FieldValue &value);
    // Removes all rows (columns stay); no active row.
    void clearRows();
    // Removes everything.
    void clear();

    // The cell, or nullptr when row or column does not exist (or the row
    // has no cell there yet).
    const GridxCell *cell(int32_t row, int kol) const;
    // What the cell shows; "" for a missing cell.
    QString text(int32_t row, int kol) const;
    // GetData: the stored value, or with formatted the text shown. Empty
    // for a column or row outside the grid.
    FieldValue data(int32_t row, int kol, bool formatted) const;

    // Writes the grid into book: title bold in A1, the captions bold in
    // row 2, one row per grid row from row 3 (bold, italic, underline from
    // the cell's style; texts as text, numbers as stored numbers, dates as
    // dates, times as "hh:mm" text), and column widths fitted to rows 2
    // on. False, with *error, when a cell could not be written.
    bool exportTo(Workbook &book, const QString &title, QString *error) const;

private:
    std::vector<GridxColumn> m_columns;
    std::vector<std::vector<GridxCell>> m_rows;
    int32_t m_active = 0;
};
