// Reads files out of a zip archive (a saved workbook), so tests can check
// the cell and style XML that landed on disk.
#pragma once

#include <QByteArray>
#include <QString>
#include <QMap>
#include <QStringList>

// The bytes of entry name in the archive at path; empty when the archive
// or the entry cannot be read.
QByteArray zipEntry(const QString &path, const QString &name);

// The names of all entries of the archive.
QStringList zipEntryNames(const QString &path);

// One cell of a saved workbook's first sheet, with its font and format as
// the style sheet gives them.
struct WorkbookCell {
    QString type;         // the cell's t attribute: "s" text, "b" logical, "" number
    QString value;        // the text itself for text cells, else the <v> value
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString color;        // the font's rgb attribute ("FFFF0000"); empty: automatic
    QString numberFormat; // the format code; empty: General
};

// The cells of the first worksheet by reference ("A1"); empty when the
// workbook cannot be read.
QMap<QString, WorkbookCell> workbookCells(const QString &path);

// The <col> elements of the first worksheet: first column -> width.
QMap<int, double> workbookColumnWidths(const QString &path);
