// The data of the paged report grid xgrid, apart from its widget: the
// columns, the pages with their two heading lines, the rows of all pages
// with their cells, and the two outputs that need no window: the lines of
// the print file and the workbook of one page.
//
// Numbering: pages count from 1; rows from 1 over all pages, in creation
// order; columns from 0 in Add and from 1 in data() and CurrentColon,
// which therefore agree (docs/design.md).
//
// Invariants:
// - columns are fixed once the first page exists;
// - a page exists only when there is at least one column;
// - rows always belong to the last page, so each page's rows are
//   contiguous: page p holds rows firstRow+1 .. firstRow+rowCount;
// - every row holds one cell per column (empty until set).
//
// Print file line (DosDirectPrint), the condensed text between the codes
// the line asks for, italic outermost and bold innermost:
//
//   bytes      when             meaning
//   1B 34      italic           ESC 4, italic on
//   1B 2D 01   underline        ESC - 1, underline on
//   1B 47      bold             ESC G, double-strike on
//   0F         always           SI, condensed on
//   ...        always           the text (lineprinter::encodeWithCodes,
//                               its control characters made blanks); a
//                               form-feed line holds the byte 0C
//   12         always           DC2, condensed off
//   1B 48 / 1B 2D 00 / 1B 35    the closing codes, in reverse order
//   0D 0A      always           CR LF
#pragma once

#include "platform/FieldValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

class Workbook;

inline constexpr uint8_t kXgridTotalRow = 255; // row style of a total row

struct XgridColumn {
    QString caption;
    double width = 0;       // pixels
    int32_t type = 0;       // reportcell::xgridText
    uint8_t style = 0;      // 1 bold, 2 italic, 4 underline, 8 strikethrough
    uint8_t printWidth = 0; // characters on the line printer
    int rightEdge = 0;      // x of the right edge as last drawn
};

struct XgridPage {
    QString ack1, ack2;
    bool approved = true;
    int firstRow = 0; // rows that existed when the page started
    int rowCount = 0;
};

// One line of the print file before encoding.
struct XgridPrintLine {
    QString text;
    bool bold = false, underline = false, italic = false;
};

class XgridModel {
public:
    // Appends a column; ignored once a page exists. False when ignored.
    bool addColumn(const XgridColumn &column);
    // Starts a page; ignored (false) while there is no column.
    bool newPage(const QString &ack1, const QString &ack2, bool approved);
    // Appends a row to the last page; answers the row's number (the new
    // row count), or 0 when there is no page.
    int createRow(uint8_t style);
    // Cell col (from 0) of the last row; ignored outside the columns or
    // without a row.
    void add(int col, const FieldValue &value);
    // The first column whose caption equals name ignoring case, from 0;
    // -1 when none does.
    int columnByName(const QString &name) const;
    // Cell of row (from 1) and column (from 1); empty outside.
    FieldValue data(int row, int col) const;
    void setData(int row, int col, const FieldValue &value);
    void clear();

    int columnCount() const { return int(m_columns.size()); }
    int pageCount() const { return int(m_pages.size()); }
    int rowCount() const { return int(m_rows.size()); }
    const XgridColumn &column(int i) const { return m_columns[size_t(i)]; }
    XgridColumn &column(int i) { return m_columns[size_t(i)]; }
    // Page p counted from 1.
    const XgridPage &page(int p) const { return m_pages[size_t(p - 1)]; }
    XgridPage &page(int p) { return m_pages[size_t(p - 1)]; }
    // Row r (from 1) of all rows.
    uint8_t rowStyle(int r) const { return m_rows[size_t(r - 1)].style; }
    const FieldValue &cell(int r, int col) const { return m_rows[size_t(r - 1)].cells[size_t(col)]; }

    // The print width W: the columns' print widths plus one each.
    int printWidth() const;
    // Every line of the print file, page after page, under caption (the
    // host window's caption).
    QList<XgridPrintLine> printLines(const QString &caption) const;
    // A line's bytes (table above), with CR LF when lineFeed.
    static QByteArray lineBytes(const QString &text, bool lineFeed, bool bold, bool underline,
                                bool italic);

    // Writes page p (from 1) into book: (1,1) title, (2,1) and (3,1) the
    // heading lines, row 4 the captions, from row 5 the rows. False, with
    // *error, when a cell could not be written.
    bool exportPage(Workbook &book, const QString &title, int p, QString *error) const;

private:
    struct Row {
        uint8_t style = 0;
        std::vector<FieldValue> cells;
    };
    std::vector<XgridColumn> m_columns;
    std::vector<XgridPage> m_pages;
    std::vector<Row> m_rows;
};
