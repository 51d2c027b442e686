// The workbook writer: what the program writes where it once filled a
// spreadsheet by automation. Cells are collected in memory, in any order;
// writing a cell again replaces its value and its style. Saving writes an
// .xlsx file (one worksheet, "Sayfa1") with libxlsxwriter through a
// temporary file, so no half-written workbook is ever left behind.
//
// Values: numbers (integers, doubles) become numbers, texts texts,
// QDate and QDateTime dates (shown "dd.mm.yyyy" unless the cell names a
// format of its own), bool a logical value, a null QVariant an empty
// cell. Rows and columns count from 1.
#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <QVariant>

struct CellStyle {
    bool bold = false;
    bool underline = false;
    bool italic = false;
    QColor color;         // font colour; invalid or black: the automatic colour
    QString numberFormat; // Excel format code ("#,##0.00"); empty: General
};

class Workbook {
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    static constexpr int kMaxTextLength = 32767;

    // Sets a cell. False, with *error in Turkish and nothing changed, for
    // a cell outside the sheet or a text longer than a cell holds.
    bool setCell(int row, int column, const QVariant &value, const CellStyle &style = {},
                 QString *error = nullptr);
    // Width of a column in characters (0 to 255).
    bool setColumnWidth(int column, double width, QString *error = nullptr);

    // Saves into the user's documents folder as base + ".xlsx", made
    // unique (output::publishDocument). Returns the path, or the empty
    // text with *error.
    QString saveToDocuments(const QString &base, QString *error) const;

private:
    struct Cell {
        QVariant value;
        CellStyle style;
    };
    bool writeFile(const QString &path, QString *error) const;

    QMap<std::pair<int, int>, Cell> m_cells; // by (row, column)
    QMap<int, double> m_widths;              // by column
};

// Opens a saved workbook with the desktop's default application; when
// none can open it, tells the user where the file was saved.
void openSavedWorkbook(const QString &path);
