// The editable list's data and the computations on it; see DclistModel.h.
#include "controls/DclistModel.h"

#include "core/LeadingNumber.h"
#include "core/NumberEntry.h"
#include "platform/TurkishText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numeric>

QChar DclistModel::letter(int col) const
{
    if (col < 0 || col >= columnCount())
        return QChar();
    // Lower- and upper-case letters mean the same type: both 'n' and 'N' make a number column.
    return style.at(col).toUpper();
}

int DclistModel::columnWidth(int col) const
{
    if (col < 0 || 4 * qsizetype(col) >= columnWidths.size())
        return 0;
    // Column col reads characters 4*col to 4*col+3. For example, column 1 of "01100080" reads
    // "0080", which gives 80. A last group shorter than four characters is read as it stands.
    return int(LeadingNumber(columnWidths.mid(4 * col, 4)));
}

int DclistModel::findColumn(const QString &key) const
{
    const QString k = turkish::toUpper(key);
    // The scan stops at the shorter of the type letters and the column table.
    const int n = std::min<int>(columnCount(), int(columns.size()));
    for (int i = 0; i < n; ++i)
        if (columns[size_t(i)].key == k)
            return i;
    return -1;
}

void DclistModel::resizeTables(int n)
{
    // A negative n empties both tables.
    columns.resize(size_t(std::max(n, 0)));
    buffer.resize(size_t(std::max(n, 0)));
}

QString DclistModel::cellText(int col, int row) const
{
    return hasCell(col, row) ? cell(col, row).toText() : QString();
}

void DclistModel::recreateCells(int cols, int rows)
{
    m_cellColumns = std::max(cols, 0);
    // Every new row holds m_cellColumns default values.
    m_rows.assign(size_t(std::max(rows, 0)), std::vector<FieldValue>(size_t(m_cellColumns)));
}

void DclistModel::ensureRows(int rows)
{
    // Only ever grows. Added rows use the current column count.
    if (rows > cellRows())
        m_rows.resize(size_t(rows), std::vector<FieldValue>(size_t(m_cellColumns)));
}

void DclistModel::clearCells(int rows)
{
    // Truncating and then ensuring leaves exactly rows rows. Every remaining cell is then reset,
    // including cells of rows that already existed.
    truncateRows(rows);
    ensureRows(rows);
    for (auto &r : m_rows)
        std::fill(r.begin(), r.end(), FieldValue(QString()));
}

void DclistModel::loadBuffer(int row)
{
    const int n = std::min<int>(columnCount(), int(buffer.size()));
    for (int k = 0; k < n; ++k)
        if (hasCell(k, row))
            buffer[size_t(k)] = cell(k, row).toText();
}

bool DclistModel::commitBuffer(int row)
{
    if (row < 0 || row >= cellRows())
        return false;
    // Taking the smallest of the three keeps the loop within the letters, the buffer and the cell
    // columns.
    const int n = std::min({columnCount(), int(buffer.size()), m_cellColumns});
    for (int k = 0; k < n; ++k) {
        const QString &t = buffer[size_t(k)];
        switch (letter(k).unicode()) {
        // For example, a number column stores the number "12abc" begins with, and a one-character
        // column stores "AB" as "A".
        case u'N': setCell(k, row, FieldValue(LeadingNumber(t))); break;
        case u'S': setCell(k, row, FieldValue(t.left(1))); break;
        default: setCell(k, row, FieldValue(t)); break;
        }
    }
    // lastRow only moves down. Committing an earlier row leaves it as it is.
    if (row > lastRow)
        lastRow = row;
    return true;
}

int DclistModel::appendRow(int windowRows)
{
    if (lastRow >= kMaxLastRow)
        return -1;
    ++lastRow;
    // Grow by blocks rather than one row at a time; the rows beyond the
    // last one are spare room, as many as the window holds.
    if (lastRow >= cellRows())
        ensureRows(lastRow + std::max(windowRows, 1));
    return lastRow;
}

void DclistModel::emptyRow(int row)
{
    if (row >= 0 && row < cellRows())
        std::fill(m_rows[size_t(row)].begin(), m_rows[size_t(row)].end(), FieldValue(QString()));
}

void DclistModel::shiftDown(int from, int to)
{
    if (from < 0 || to >= cellRows() || from > to)
        return;
    // Copies from the bottom up, so each row moves before it is overwritten. For example, with
    // from 2 and to 5, rows 2 to 4 become rows 3 to 5, and the old row 5 is lost.
    for (int r = to; r > from; --r)
        m_rows[size_t(r)] = std::move(m_rows[size_t(r - 1)]);
    // Row from was moved out of, so it gets a new vector of the full width before being set to
    // empty text.
    m_rows[size_t(from)] = std::vector<FieldValue>(size_t(m_cellColumns));
    emptyRow(from);
}

void DclistModel::shiftUp(int from, int to)
{
    if (from < 0 || to >= cellRows() || from > to)
        return;
    // The mirror of shiftDown: copies top down, the old row from is lost, and row to is rebuilt.
    for (int r = from; r < to; ++r)
        m_rows[size_t(r)] = std::move(m_rows[size_t(r + 1)]);
    m_rows[size_t(to)] = std::vector<FieldValue>(size_t(m_cellColumns));
    emptyRow(to);
}

void DclistModel::truncateRows(int rows)
{
    // Never grows the cells. A negative count is ignored.
    if (rows >= 0 && rows < cellRows())
        m_rows.resize(size_t(rows));
}

// ---------------------------------------------------------------------------
// Cell order

namespace {

enum class CellClass { Number, Text, Empty };

CellClass classOf(const FieldValue &v)
{
    switch (v.kind()) {
    case FieldValue::Kind::Empty:
    case FieldValue::Kind::Null: return CellClass::Empty;
    case FieldValue::Kind::Text:
    case FieldValue::Kind::Binary: return CellClass::Text;
    // Binary counts as text. Every other kind, dates included, counts as a number.
    default: return CellClass::Number;
    }
}

// Dates count as their day number (days since 30 December 1899).
double numberOf(const FieldValue &v)
{
    if (v.kind() == FieldValue::Kind::Date) {
        const QDateTime dt = v.toDateTime();
        const double days = double(QDate(1899, 12, 30).daysTo(dt.date()));
        // Time of day adds a fraction of a day. For example, noon adds 0.5.
        const double frac = dt.time().isValid() ? dt.time().msecsSinceStartOfDay() / 86400000.0 : 0;
        return days + frac;
    }
    return v.toDouble();
}

int compareNumbers(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

int compareTexts(const QString &a, const QString &b)
{
    // Character codes: Turkish and other letters beyond ASCII sort after z.
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A sort key for columns where the empty cell has one meaning.
struct SortKey {
    int cls = 0; // 0 number, 1 text
    double number = 0;
    QString text;
};

bool keyLess(const SortKey &a, const SortKey &b)
{
    if (a.cls != b.cls)
        return a.cls < b.cls;
    return a.cls == 0 ? a.number < b.number : compareTexts(a.text, b.text) < 0;
}

} // namespace

int compareCells(const FieldValue &a, const FieldValue &b)
{
    const CellClass ca = classOf(a), cb = classOf(b);
    if (ca == CellClass::Empty && cb == CellClass::Empty)
        return 0;
    // For example, an empty cell against -5 compares as 0 against -5, so it sorts after -5.
    // Against "a" it compares as "" against "a", so it sorts before "a".
    if (ca == CellClass::Empty)
        return cb == CellClass::Number ? compareNumbers(0, numberOf(b)) : compareTexts(QString(), b.toText());
    if (cb == CellClass::Empty)
        return ca == CellClass::Number ? compareNumbers(numberOf(a), 0) : compareTexts(a.toText(), QString());
    if (ca != cb)
        return ca == CellClass::Number ? -1 : 1;
    return ca == CellClass::Number ? compareNumbers(numberOf(a), numberOf(b))
                                   : compareTexts(a.toText(), b.toText());
}

void DclistModel::sortRows(int col, bool ascending)
{
    // With lastRow below 1 there are fewer than two rows, so there is nothing to order.
    if (col < 0 || col >= m_cellColumns || lastRow < 1)
        return;
    const int n = std::min(lastRow + 1, cellRows());
    bool hasNumber = false, hasText = false, hasEmpty = false;
    for (int r = 0; r < n; ++r) {
        switch (classOf(cell(col, r))) {
        case CellClass::Number: hasNumber = true; break;
        case CellClass::Text: hasText = true; break;
        case CellClass::Empty: hasEmpty = true; break;
        }
    }
    if (hasEmpty && hasNumber && hasText) {
        // An empty cell equals both 0 and "", which are not equal to each
        // other: no key orders such a column, so run the insertion sort
        // itself, whose result then depends on its order of comparisons.
        auto outOfOrder = [&](int x, int y) { // row x should come after row y
            const int c = compareCells(cell(col, x), cell(col, y));
            return ascending ? c < 0 : c > 0;
        };
        // Each row out of order with the one above it is swapped up until it no longer precedes
        // its neighbour. Equal cells never swap, so their order is kept.
        for (int b = 0; b < n - 1; ++b) {
            if (!outOfOrder(b + 1, b))
                continue;
            swapRows(b, b + 1);
            for (int e = b; e >= 1 && outOfOrder(e, e - 1); --e)
                swapRows(e, e - 1);
        }
        return;
    }
    std::vector<SortKey> keys(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        const FieldValue &v = cell(col, r);
        SortKey &k = keys[size_t(r)];
        switch (classOf(v)) {
        case CellClass::Number: k.cls = 0; k.number = numberOf(v); break;
        case CellClass::Text: k.cls = 1; k.text = v.toText(); break;
        // Reaching here with both empty cells and texts means there are no numbers, so an empty
        // cell becomes the text "" and sorts before every text. Otherwise it becomes the number 0.
        case CellClass::Empty: k.cls = hasText ? 1 : 0; break;
        }
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices with stable_sort keeps equal keys in row order. Descending swaps the
    // arguments, so equal keys still keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return ascending ? keyLess(keys[size_t(x)], keys[size_t(y)])
                         : keyLess(keys[size_t(y)], keys[size_t(x)]);
    });
    // The rows are moved out in sorted order and then back. Permuting in place would overwrite
    // rows still to be read.
    std::vector<std::vector<FieldValue>> sorted(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        sorted[size_t(i)] = std::move(m_rows[size_t(order[size_t(i)])]);
    for (int i = 0; i < n; ++i)
        m_rows[size_t(i)] = std::move(sorted[size_t(i)]);
}

void DclistModel::exchangeSortRows(int col, bool ascending)
{
    if (col < 0 || col >= m_cellColumns)
        return;
    const int n = std::min(lastRow + 1, cellRows());
    // Compares every pair i < j and swaps any pair out of order. A swap of distant rows can carry
    // a row past others equal to it. With fewer than two rows the loops do nothing.
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n; ++j) {
            const int c = compareCells(cell(col, i), cell(col, j));
            if (ascending ? c > 0 : c < 0)
                swapRows(i, j);
        }
}

int DclistModel::findText(int col, int from, const QString &text, bool prefix) const
{
    if (col < 0 || col >= m_cellColumns)
        return -1;
    // The text and every cell are trimmed and upper-cased with Turkish rules, so case and
    // surrounding blanks never matter. An empty text matches the first row searched.
    const QString needle = turkish::toUpper(text.trimmed());
    for (int d = std::max(from, 0); d <= lastRow && d < cellRows(); ++d) {
        const QString hay = turkish::toUpper(cell(col, d).toText().trimmed());
        if (prefix ? hay.startsWith(needle) : hay.contains(needle))
            return d;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Number and date text

QString columnNumberText(const QString &text, const DclistColumn &c)
{
    // FormatNumberText shows a zero as the empty text and refuses what is
    // not a plain number text.
    return FormatNumberText(text, c.decimals, c.grouping);
}

QDate dateOfText(const QString &text)
{
    const QString t = text.trimmed();
    auto allDigits = [](const QString &s) {
        return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) {
            return c.unicode() >= '0' && c.unicode() <= '9';
        });
    };
    const QStringList dmy = t.split(u'.');
    if (dmy.size() == 3 && allDigits(dmy[0]) && allDigits(dmy[1]) && allDigits(dmy[2])
        && dmy[0].size() <= 2 && dmy[1].size() <= 2 && (dmy[2].size() == 2 || dmy[2].size() == 4)) {
        int year = dmy[2].toInt();
        if (dmy[2].size() == 2)
            year += year < 30 ? 2000 : 1900;
        return QDate(year, dmy[1].toInt(), dmy[0].toInt());
    }
    // The year-month-day form needs a four-digit year first.
    const QStringList ymd = t.split(u'-');
    if (ymd.size() == 3 && ymd[0].size() == 4 && allDigits(ymd[0]) && allDigits(ymd[1])
        && allDigits(ymd[2]) && ymd[1].size() <= 2 && ymd[2].size() <= 2)
        return QDate(ymd[0].toInt(), ymd[1].toInt(), ymd[2].toInt());
    return QDate();
}

QDate dateOfCell(const FieldValue &v)
{
    if (v.kind() == FieldValue::Kind::Date)
        return v.toDate();
    if (v.kind() == FieldValue::Kind::Text)
        return dateOfText(v.toText());
    // Numbers and other kinds give no date.
    return QDate();
}

// ---------------------------------------------------------------------------
// Layout

DclistLayout layoutDclist(const std::vector<int> &widths, int gap, int scroll, bool headerBand,
                          int clientWidth, int clientHeight, int vbarWidth, int hbarHeight,
                          int rowHeight)
{
    DclistLayout l;
    for (int w : widths)
        l.total += w + gap;
    const bool horizontalShown = scroll == 2 || scroll == 3;
    l.vbarTop = 0;
    l.vbarHeight = clientHeight - (horizontalShown ? hbarHeight : 0);
    // Beside narrow columns the bar stands just right of the last one.
    l.vbarLeft = l.total > clientWidth ? clientWidth - vbarWidth : l.total + gap;
    l.hbarTop = clientHeight - hbarHeight;
    l.hbarLeft = 0;
    // With scroll 3 the horizontal bar stops where the vertical bar begins.
    l.hbarWidth = scroll == 3 ? l.vbarLeft : clientWidth;
    // For example, total 700, client width 500 and bar width 16 give 216. A total up to
    // clientWidth + vbarWidth gives 0.
    l.hmax = l.total > clientWidth + vbarWidth ? l.total - clientWidth + vbarWidth : 0;
    int left = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (i > 0)
            left += widths[i - 1] + gap;
        l.boxLeft.push_back(left);
        l.boxWidth.push_back(widths[i]);
    }
    l.boxHeight = l.vbarHeight;
    // This is the index of the last whole row. For example, box height 100 and row height 16 give
    // 6 rows, so 5, or 4 with the header band. rowHeight must not be 0.
    l.windowLastRow = l.boxHeight / rowHeight - 1 - (headerBand ? 1 : 0);
    return l;
}
