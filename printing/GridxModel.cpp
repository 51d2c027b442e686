// The report grid's data (see the header).
#include "printing/GridxModel.h"

#include "printing/ReportCells.h"
#include "platform/Workbook.h"

#include <algorithm>

// A column added after rows exist does not widen those rows; setCell widens a row later, and cell
// answers nullptr for the gap until then.
bool GridxModel::addColumn(const GridxColumn &column)
{
    if (columnCount() >= kMaxColumns)
        return false;
    m_columns.push_back(column);
    return true;
}

bool GridxModel::setColumnWidth(int kol, int16_t width)
{
    if (kol < 1 || kol > columnCount())
        return false;
    m_columns[size_t(kol - 1)].width = width;
    return true;
}

// The gap follows every column, the last one too: widths 50 and 80 with gap 2 give 134, and an
// empty grid gives 0.
int GridxModel::totalWidth(int gap) const
{
    int total = 0;
    for (const GridxColumn &c : m_columns)
        total += c.width + gap;
    return total;
}

int32_t GridxModel::createRow()
{
    // The new row starts with one default cell per current column, and its 1-based number equals
    // the new row count.
    m_rows.emplace_back(m_columns.size());
    m_active = rowCount();
    return m_active;
}

void GridxModel::setActiveRow(int32_t row)
{
    if (row >= 1 && row <= rowCount())
        m_active = row;
}

void GridxModel::setCell(int kol, uint8_t style, const FieldValue &value)
{
    if (kol < 1 || kol > columnCount() || m_active < 1)
        return;
    std::vector<GridxCell> &row = m_rows[size_t(m_active - 1)];
    // The row can be shorter than kol when columns were added after it was created; resize fills
    // the gap with default cells.
    if (row.size() < size_t(kol))
        row.resize(size_t(kol));
    row[size_t(kol - 1)] = GridxCell{value, style};
}

void GridxModel::clearRows()
{
    m_rows.clear();
    m_active = 0;
}

void GridxModel::clear()
{
    clearRows();
    m_columns.clear();
}

const GridxCell *GridxModel::cell(int32_t row, int kol) const
{
    if (row < 1 || row > rowCount() || kol < 1 || kol > columnCount())
        return nullptr;
    const std::vector<GridxCell> &r = m_rows[size_t(row - 1)];
    // A cell past the end of a short row counts as missing.
    return size_t(kol) <= r.size() ? &r[size_t(kol - 1)] : nullptr;
}

QString GridxModel::text(int32_t row, int kol) const
{
    const GridxCell *c = cell(row, kol);
    if (!c)
        return QString();
    const GridxColumn &col = column(kol);
    // The column's type, decimals, grouping and symbol decide the text, so the same value can show
    // differently in two columns.
    return reportcell::gridxText(c->value, col.type, col.decimals, col.grouping, col.symbol);
}

FieldValue GridxModel::data(int32_t row, int kol, bool formatted) const
{
    const GridxCell *c = cell(row, kol);
    if (!c)
        return FieldValue();
    if (!formatted)
        return c->value;
    // With formatted, the answer is a text value even for a numeric column.
    return FieldValue(text(row, kol));
}

bool GridxModel::exportTo(Workbook &book, const QString &title, QString *error) const
{
    CellStyle bold;
    bold.bold = true;
    if (!book.setCell(1, 1, title, bold, error))
        return false;
    // widths holds the longest written length per column, starting from the caption's length in
    // the loop below.
    std::vector<int> widths(m_columns.size(), 0);
    auto fit = [&](int kol, int len) { widths[size_t(kol - 1)] = std::max(widths[size_t(kol - 1)], len); };
    for (int kol = 1; kol <= columnCount(); ++kol) {
        if (!book.setCell(2, kol, column(kol).caption, bold, error))
            return false;
        fit(kol, int(column(kol).caption.size()));
    }
    // Grid row r goes to workbook row r + 2, below the title and the captions.
    for (int32_t row = 1; row <= rowCount(); ++row) {
        for (int kol = 1; kol <= columnCount(); ++kol) {
            const GridxCell *c = cell(row, kol);
            if (!c)
                continue;
            const int type = column(kol).type;
            QVariant value;
            int len = 0;
            // Types 0 to 2 are text, 3 a stored number (Booleans left out), 4 to 13 a date counted
            // as 10 wide, and 14 a text counted as 5 wide; any other type leaves value invalid, so
            // the cell is skipped.
            if (type >= 0 && type <= 2) {
                value = c->value.toText();
                len = int(value.toString().size());
            } else if (type == 3) {
                // The stored number itself; a text or other value is not one.
                if (c->value.isNumber() && c->value.kind() != FieldValue::Kind::Boolean) {
                    value = c->value.toDouble();
                    // The width counts the formatted text, not the double, so grouping and symbol
                    // are fitted.
                    len = int(text(row, kol).size());
                }
            } else if (type >= 4 && type <= 13) {
                const QDateTime dt = reportcell::dateOf(c->value);
                if (dt.isValid()) {
                    value = dt.date();
                    len = 10;
                }
            } else if (type == 14) {
                value = text(row, kol);
                len = 5;
            }
            // A skipped cell adds nothing to the column's width.
            if (!value.isValid())
                continue;
            CellStyle style;
            // Only bold, italic and underline reach the workbook; the strike and marked bits are
            // dropped.
            style.bold = c->style & GridxBold;
            style.italic = c->style & GridxItalic;
            style.underline = c->style & GridxUnderline;
            if (!book.setCell(row + 2, kol, value, style, error))
                return false;
            fit(kol, len);
        }
    }
    for (int kol = 1; kol <= columnCount(); ++kol)
        if (!book.setColumnWidth(kol, std::min(255, widths[size_t(kol - 1)] + 2), error))
            return false;
    return true;
}
