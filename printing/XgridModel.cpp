// The paged report grid's data and outputs (see the header).
#include "printing/XgridModel.h"

#include "platform/TurkishText.h"
#include "platform/Workbook.h"
#include "printing/LinePrinterCodec.h"
#include "printing/ReportCells.h"

#include <cmath>

// Refused once any page exists, so the cell vector that createRow sizes from the column count
// always matches the columns.
bool XgridModel::addColumn(const XgridColumn &column)
{
    if (!m_pages.empty())
        return false;
    m_columns.push_back(column);
    return true;
}

// Needs at least one column. The new page's first row is the current row count, so pages cover
// consecutive rows: with 5 rows already made, the page owns rows 6 onward.
bool XgridModel::newPage(const QString &ack1, const QString &ack2, bool approved)
{
    if (m_columns.empty())
        return false;
    m_pages.push_back(XgridPage{ack1, ack2, approved, rowCount(), 0});
    return true;
}

// Returns 0 when no page exists. Otherwise it appends a row with one empty value per column,
// counts it into the last page, and returns the row's 1-based number.
int XgridModel::createRow(uint8_t style)
{
    if (m_pages.empty())
        return 0;
    m_rows.push_back(Row{style, std::vector<FieldValue>(m_columns.size())});
    ++m_pages.back().rowCount;
    return rowCount();
}

// Writes only into the last row created, with a 0-based column; it does nothing when there are no
// rows or the column is out of range.
void XgridModel::add(int col, const FieldValue &value)
{
    if (m_rows.empty() || col < 0 || col >= columnCount())
        return;
    m_rows.back().cells[size_t(col)] = value;
}

// Both sides go through the Turkish upper-casing, so letter case is ignored. The first matching
// column wins, and -1 means no match.
int XgridModel::columnByName(const QString &name) const
{
    const QString key = turkish::toUpper(name);
    for (int i = 0; i < columnCount(); ++i)
        if (turkish::toUpper(m_columns[size_t(i)].caption) == key)
            return i;
    return -1;
}

// Row and column are both 1-based here and in setData; cell itself takes a 0-based column. Out of
// range gives the empty value, or nothing is written.
FieldValue XgridModel::data(int row, int col) const
{
    if (row < 1 || row > rowCount() || col < 1 || col > columnCount())
        return FieldValue();
    return cell(row, col - 1);
}

void XgridModel::setData(int row, int col, const FieldValue &value)
{
    if (row < 1 || row > rowCount() || col < 1 || col > columnCount())
        return;
    m_rows[size_t(row - 1)].cells[size_t(col - 1)] = value;
}

// Drops pages and rows together with the columns, so addColumn accepts columns again.
void XgridModel::clear()
{
    m_columns.clear();
    m_pages.clear();
    m_rows.clear();
}

// Each column takes its width plus one separating blank: widths 10 and 6 give 18.
int XgridModel::printWidth() const
{
    int w = 0;
    for (const XgridColumn &c : m_columns)
        w += c.printWidth + 1;
    return w;
}

QList<XgridPrintLine> XgridModel::printLines(const QString &caption) const
{
    QList<XgridPrintLine> out;
    const int W = printWidth();
    // Texts print their control characters as blanks: only the codes
    // yazdosprint adds (SI, DC2, the form feed) reach the printer.
    const QString upper = lineprinter::printableText(turkish::toUpper(caption));
    // Centred over W, halves to the even number; a caption wider than the
    // line gets no blanks.
    const int P = std::max(0, int(std::nearbyint((W - int(upper.size())) / 2.0)));
    // With W 18 and a 6-letter caption, P is 6 and the title is 18 wide.
    const QString title = QString(P, u' ') + upper + QString(P, u' ');
    QString captions, rule;
    for (const XgridColumn &c : m_columns) {
        captions += lineprinter::printableText(reportcell::leftField(c.caption, c.printWidth)) + u' ';
        rule += QString(c.printWidth, u'-') + u' ';
    }
    // Each page prints a blank line, the bold title, a blank line, both bold notes, the bold
    // captions and a rule, then its rows, then a form feed.
    for (int p = 1; p <= pageCount(); ++p) {
        const XgridPage &pg = page(p);
        out.append({QString()});
        out.append({title, true});
        out.append({QString()});
        out.append({lineprinter::printableText(pg.ack1), true});
        out.append({lineprinter::printableText(pg.ack2), true});
        out.append({captions, true});
        out.append({rule});
        for (int r = pg.firstRow + 1; r <= pg.firstRow + pg.rowCount; ++r) {
            const uint8_t style = rowStyle(r);
            // A total row gets a rule above it.
            if (style == kXgridTotalRow)
                out.append({rule});
            QString line;
            for (int col = 0; col < columnCount(); ++col) {
                const XgridColumn &c = m_columns[size_t(col)];
                line += reportcell::xgridPrintText(cell(r, col), c.type, c.printWidth) + u' ';
            }
            // Style bits 1, 4 and 2 fill the line's next three flags, in that order.
            out.append({lineprinter::printableText(line), bool(style & 1), bool(style & 4),
                        bool(style & 2)});
        }
        out.append({QStringLiteral("\f")});
    }
    return out;
}

// The styles switch on in the order italic, underline, bold and off in reverse, so they nest
// around the text. Empty text is sent as one blank.
QByteArray XgridModel::lineBytes(const QString &text, bool lineFeed, bool bold, bool underline,
                                 bool italic)
{
    QByteArray out;
    if (italic)
        out += "\x1B\x34";
    if (underline)
        out += QByteArray("\x1B\x2D\x01", 3);
    if (bold)
        out += "\x1B\x47";
    out += lineprinter::encodeWithCodes(text.isEmpty() ? QStringLiteral(" ") : text);
    if (bold)
        out += "\x1B\x48";
    if (underline)
        out += QByteArray("\x1B\x2D\x00", 3);
    if (italic)
        out += "\x1B\x35";
    if (lineFeed)
        out += lineprinter::kCrLf;
    return out;
}

namespace {
// Empty, null and binary values become an invalid variant, which exportPage leaves as an empty
// cell. Integer kinds widen to 64 bits, and any other kind goes as a double.
QVariant bookValue(const FieldValue &v)
{
    switch (v.kind()) {
    case FieldValue::Kind::Empty:
    case FieldValue::Kind::Null:
    case FieldValue::Kind::Binary:
        return QVariant();
    case FieldValue::Kind::Text: return v.toText();
    case FieldValue::Kind::Boolean: return v.toBool();
    case FieldValue::Kind::Byte:
    case FieldValue::Kind::Integer:
    case FieldValue::Kind::Long: return qlonglong(v.toInt64());
    case FieldValue::Kind::Date: return v.toDate();
    default: return v.toDouble();
    }
}
} // namespace

// Writes the title in row 1, the notes in rows 2 and 3, captions in row 4 and data from row 5. The
// first failed setCell stops the export and returns false with the workbook's error.
bool XgridModel::exportPage(Workbook &book, const QString &title, int p, QString *error) const
{
    CellStyle bold;
    bold.bold = true;
    bold.color = Qt::black;
    CellStyle plain;
    plain.color = Qt::black;
    if (!book.setCell(1, 1, title, bold, error))
        return false;
    if (p < 1 || p > pageCount())
        return true; // no such page: the title alone
    const XgridPage &pg = page(p);
    if (!book.setCell(2, 1, pg.ack1, bold, error) || !book.setCell(3, 1, pg.ack2, bold, error))
        return false;
    for (int col = 0; col < columnCount(); ++col)
        if (!book.setCell(4, col + 1, m_columns[size_t(col)].caption, bold, error))
            return false;
    int sheetRow = 5;
    for (int r = pg.firstRow + 1; r <= pg.firstRow + pg.rowCount; ++r, ++sheetRow) {
        for (int col = 0; col < columnCount(); ++col) {
            const int type = m_columns[size_t(col)].type;
            const FieldValue &v = cell(r, col);
            QVariant value;
            // Types 0 and 11 go as raw text, and date types as their formatted text.
            if (type == 0 || type == 11)
                value = v.toText();
            else if (reportcell::xgridIsDate(type))
                value = reportcell::xgridText(v, type);
            else
                value = bookValue(v);
            // Empty strings are skipped as well as invalid values, so no blank text cells are
            // written.
            if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
                continue; // an empty cell stays empty
            if (!book.setCell(sheetRow, col + 1, value, plain, error))
                return false;
        }
    }
    return true;
}
