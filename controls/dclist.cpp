// The editable list widget: modes, the row cursor, layout, painting into
// the kept box pictures, keys and mouse, the cell editor, sorting, search
// and the workbook export. The data and the pure computations are in
// DclistModel; the drawing of a box picture in DclistPicture.
#include "controls/dclist.h"

#include "controls/EntryLineEdit.h"
#include "core/LeadingNumber.h"
#include "core/NumberEntry.h"
#include "core/WheelHook.h"
#include "platform/Colors.h"
#include "platform/ControlText.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "platform/OutputFiles.h"
#include "platform/SettingsStore.h"
#include "platform/TurkishText.h"
#include "platform/WheelKeys.h"
#include "platform/Workbook.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rows are this many pixels high, both in the box pictures and in the positions the mouse, the
// editor and the tooltip compute from them.
constexpr int kRowHeight = kDclistRowHeight;
constexpr int kBarThickness = 16;
// In pixels, like every horizontal bar value: boxScreenLeft subtracts the bar value from a box's
// laid-out left. It is the bar's page step and the step of the Ctrl-modified sideways keys.
constexpr int kHorizontalLargeStep = 50;
// The colour filled behind the boxes, so it shows wherever no column box covers the viewport.
const QColor kSurfaceColor(145, 168, 138);

// Window handles of the lists, for fromHwnd.
QHash<int32_t, QPointer<dclist>> &handleTable()
{
    // A list enters itself in its constructor and leaves in its destructor; the QPointer still
    // reads null if a list were destroyed without leaving.
    static QHash<int32_t, QPointer<dclist>> table;
    return table;
}
// Each list takes the next value and it is only ever incremented, so two lists in one run never
// share a handle.
int32_t g_nextHandle = 0x00010000;

// For example, 255 passes, while 256 and -1 are refused.
bool fitsByte(int v) { return v >= 0 && v <= 255; }

// Saves and restores the flags that tell a scroll change made by the list
// itself from one the user made.
struct ScrollGuard {
    // The scroll bar's valueChanged reaches onVerticalChanged while setValue or setRange is still
    // running, so the handler sees these flags as set here. The destructor puts the old values
    // back, so nested guards unwind correctly and a later move by the user is seen as the user's.
    bool &bySelf, &raises;
    bool oldBySelf, oldRaises;
    ScrollGuard(bool &b, bool &r, bool raise) : bySelf(b), raises(r), oldBySelf(b), oldRaises(r)
    {
        bySelf = true;
        raises = raise;
    }
    ~ScrollGuard()
    {
        bySelf = oldBySelf;
        raises = oldRaises;
    }
};

// The entry rules of a number or date column.
EntryOptions cellEntry(const DclistModel &model, int col)
{
    // A column whose letter is T types as a date; every other column types as a number, with its
    // limit, decimals and grouping.
    const DclistColumn &c = model.columns[size_t(col)];
    return listCellEntry(model.letter(col) == u'T' ? EntryMode::Date : EntryMode::Number, c.maxValue,
                         c.decimals, c.grouping);
}

// The wait cursor is restored when the guard leaves scope, early returns included.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The cell editor Text1: a line edit whose keys the list handles first.
class DclistEditor final : public QLineEdit {
public:
    // The list is not owned; it is the editor's ancestor through the viewport, so it outlives the
    // editor.
    DclistEditor(dclist *list, QWidget *parent) : QLineEdit(parent), m_list(list) {}
    // Lets the key through to QLineEdit's own handling, past the list's, once editorKey has
    // decided the editor should still act on it.
    void defaultKey(QKeyEvent *e) { QLineEdit::keyPressEvent(e); }

protected:
    // QWidget::event turns Tab into a focus move before keyPressEvent is ever called, so the key
    // is caught here instead.
    bool event(QEvent *e) override
    {
        // Tab belongs to the host as a key, not to focus moves.
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                keyPressEvent(k);
                return true;
            }
        }
        return QLineEdit::event(e);
    }
    // Every key goes to the list first; editorKey then calls defaultKey only when the editor
    // should still type or move its caret.
    void keyPressEvent(QKeyEvent *e) override { m_list->editorKey(e); }

private:
    dclist *m_list;
};

// ---------------------------------------------------------------------------
// Creation

dclist::dclist(QWidget *parent) : QAbstractScrollArea(parent)
{
    // The vertical and horizontal bars are the list's own children of the viewport, placed by
    // layoutColumns; the area's built-in bars stay off.
    setObjectName(QStringLiteral("dclist"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport's focus proxy is the list, so its policy passes on to
    // the list: set first, it must not leave the list without one.
    viewport()->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);

    // The range stays 0..0 until there are more rows than the window shows; its value is the
    // scroll position that absRow adds in free-work mode.
    m_dikey = new QScrollBar(Qt::Vertical, viewport());
    m_dikey->setObjectName(QStringLiteral("dikey"));
    m_dikey->setRange(0, 0);
    m_dikey->setTracking(false); // the position changes when the thumb is let go
    m_dikey->setFocusPolicy(Qt::NoFocus);
    connect(m_dikey, &QScrollBar::valueChanged, this, &dclist::onVerticalChanged);

    m_yatay = new QScrollBar(Qt::Horizontal, viewport());
    m_yatay->setObjectName(QStringLiteral("yatay"));
    m_yatay->setRange(0, 0);
    m_yatay->setPageStep(kHorizontalLargeStep);
    m_yatay->setFocusPolicy(Qt::NoFocus);
    // A horizontal move only shifts the boxes and the open editor; no rows are reloaded.
    connect(m_yatay, &QScrollBar::valueChanged, this, [this] { applyHorizontal(); });

    // The editor is a child of the viewport, placed over the current cell by beginCellEdit and
    // hidden whenever no cell is being edited.
    m_editor = new DclistEditor(this, viewport());
    m_editor->setObjectName(QStringLiteral("Text1"));
    m_editor->setFrame(false);
    m_editor->hide();
    // textChanged also fires when the list itself sets the text, so onEditorTextChanged runs for
    // the list's own changes too.
    connect(m_editor, &QLineEdit::textChanged, this, &dclist::onEditorTextChanged);

    // The first column box exists from the start.
    m_boxes.resize(1);
    m_boxes[0].picture.background = m_passiveBack;
    m_boxes[0].picture.cellFont = programFont(QStringLiteral("Fixedsys"), 9, false);

    // Reads the key from the tarvena/quick settings, with the given default when it is not stored.
    auto setting = [](const char *key, const char *def) {
        return settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                                    QString::fromLatin1(key), QString::fromLatin1(def));
    };
    // The number the text begins with, truncated; anything outside 0..255 gives 10. For example
    // "12" gives 12, while "300" and "-1" both give 10.
    auto sizeOf = [](const QString &s) {
        const double v = LeadingNumber(s);
        return uint8_t(v >= 0 && v <= 255 ? int(v) : 10);
    };
    m_headerFontName = setting("gridbaslikfontname", "tahoma");
    m_headerFontSize = sizeOf(setting("gridbaslikfontsize", "10"));
    // Bold only when the stored text upper-cased reads BOLD, so "bold" is bold and an empty value
    // is not.
    m_headerFontBold = setting("gridbaslikfontbold", "Bold").toUpper() == u"BOLD";
    m_textFontName = setting("griddetayfontname", "courier");
    m_textFontSize = sizeOf(setting("griddetayfontsize", "10"));
    m_textFontBold = setting("griddetayfontbold", "Bold").toUpper() == u"BOLD";
    m_editor->setFont(textQFont());

    // The handle is what fromHwnd resolves and what focusInEvent records in m_hwnd.
    m_handle = g_nextHandle++;
    handleTable().insert(m_handle, this);
    // The wheel reaches the list as the key codes kWheelDownKey and kWheelUpKey in browseKey, not
    // as wheel events.
    HookMouseWheel(viewport());
    // FocusWatch is undone in this object's own destructor, so onFocusChanged never runs on a
    // half-destroyed list.
    m_focusWatch.follow(this, &dclist::onFocusChanged);
}

dclist::~dclist()
{
    // After this, fromHwnd with this handle gives null.
    handleTable().remove(m_handle);
}

dclist *dclist::fromHwnd(int32_t h)
{
    // An unknown handle gives a default QPointer, so the result is null.
    return handleTable().value(h).data();
}

QLineEdit *dclist::Text1() const { return m_editor; }

QFont dclist::textQFont() const { return programFont(m_textFontName, m_textFontSize, m_textFontBold); }
QFont dclist::headerQFont() const
{
    return programFont(m_headerFontName, m_headerFontSize, m_headerFontBold);
}

// ---------------------------------------------------------------------------
// Columns

FieldValue dclist::Add(const QString &Lstyle, const QString &LSecName, const QString &LBslk,
                       int16_t LSize, double LMaxValue, int32_t LKosul, int16_t LOndahane,
                       int16_t LAyrac, bool mavile)
{
    // A column style is exactly one of the letters A, N, T, S, M or B in either case; "AB" or "X"
    // returns without any change. Every path returns an empty value.
    if (Lstyle.size() != 1 || !QStringLiteral("AaNnTtSsMmBb").contains(Lstyle))
        return {};
    // Byte-valued settings outside 0..255 are refused before anything changes.
    if (!fitsByte(LKosul) || !fitsByte(LOndahane) || !fitsByte(LAyrac))
        return {};
    // Laid out first, so the previous box has a real width and height to copy.
    ensureLayout();
    if (m_model.style.isEmpty()) {
        m_boxes.resize(1);
        m_model.columnWidths.clear();
    } else {
        // A new box starts as a copy of the previous one (size, background, font and as many
        // picture rows) until layoutColumns places it.
        const Box &prev = m_boxes.back();
        Box b;
        b.width = prev.width;
        b.height = prev.height;
        b.picture.background = prev.picture.background;
        b.picture.cellFont = prev.picture.cellFont;
        b.picture.rows.resize(prev.picture.rows.size());
        m_boxes.push_back(b);
    }
    m_model.style += Lstyle;
    // Each width is kept as four digits, so LSize 85 becomes "0085" and is appended to the widths
    // string.
    m_model.columnWidths += (QStringLiteral("0000") + QString::number(LSize)).right(4);
    const int n = m_model.columnCount();
    // The cells are remade for the new column count before the column tables grow, and the new
    // column's settings are filled in only after resizeTables, once index n-1 exists.
    recreateCellsForColumns();
    m_model.resizeTables(n);
    layoutColumns();
    DclistColumn &c = m_model.columns[size_t(n - 1)];
    c.maxValue = LMaxValue;
    c.decimals = uint8_t(LOndahane);
    c.grouping = uint8_t(LAyrac);
    c.heading = LBslk;
    c.kosul = uint8_t(LKosul);
    // Stored upper-cased by Turkish rules, as the SectionName setter also stores it.
    c.key = turkish::toUpper(LSecName);
    c.selectAll = mavile;
    // The list is repainted at once only when m_quickTazele is set; otherwise the caller repaints
    // with Tazele after its columns are added.
    if (m_quickTazele)
        Tazele();
    return {};
}

// For example, windowLastRow 9 and lastRow -1 keep 10 rows. The column count is at least the
// number of boxes, which may exceed the style's letters.
void dclist::recreateCellsForColumns()
{
    // Rows up to the last row stay addressable even though their data goes.
    const int rows = std::max<int>(m_windowLastRow, m_model.lastRow) + 1;
    m_model.recreateCells(std::max<int>(m_model.columnCount(), int(m_boxes.size())), rows);
}

// Only the style, the widths and the boxes go back to a single box; the cells, the buffer and the
// column settings stay as they are.
void dclist::Reset()
{
    m_model.style.clear();
    m_model.columnWidths.clear();
    m_boxes.resize(1);
    viewport()->update();
}

uint8_t dclist::ColsCount() const { return uint8_t(m_model.columnCount()); }

QString dclist::Style() const { return m_model.style; }

// Boxes are added up to the style's length, each copying the previous box's font, background and
// size. A shorter style removes no boxes.
void dclist::Style(const QString &st)
{
    m_model.style = st;
    for (int i = 1; i < int(st.size()); ++i) {
        if (i >= int(m_boxes.size())) {
            Box b;
            b.picture.background = m_boxes[size_t(i - 1)].picture.background;
            b.picture.cellFont = m_boxes[size_t(i - 1)].picture.cellFont;
            m_boxes.push_back(b);
        }
        m_boxes[size_t(i)].width = m_boxes[size_t(i - 1)].width;
        m_boxes[size_t(i)].height = m_boxes[size_t(i - 1)].height;
    }
    recreateCellsForColumns();
    m_model.resizeTables(int(m_boxes.size()));
}

int16_t dclist::Size(int16_t no) const
{
    if (no < 0 || no >= m_model.columnCount())
        return 0;
    return int16_t(m_model.columnWidth(no));
}

// The one box takes the new width, and then the widths string is rebuilt from every box, so each
// column's stored width comes from its box.
void dclist::Size(int16_t no, int16_t sz)
{
    if (no < 0 || no >= m_model.columnCount())
        return;
    m_boxes[size_t(no)].width = sz;
    QString widths;
    for (const Box &b : m_boxes)
        widths += (QStringLiteral("0000") + QString::number(b.width)).right(4);
    m_model.columnWidths = widths;
    layoutColumns();
    Tazele();
}

QString dclist::Baslik(int16_t no) const
{
    if (no < 0 || no >= m_model.columnCount())
        return QString();
    return m_model.columns[size_t(no)].heading;
}

void dclist::Baslik(int16_t no, const QString &Bslk)
{
    // An index out of range changes no heading, but the list is still repainted.
    if (no >= 0 && no < m_model.columnCount())
        m_model.columns[size_t(no)].heading = Bslk;
    Tazele();
}

QString dclist::SectionName(int16_t no) const
{
    if (no < 0 || no >= m_model.columnCount())
        return QString();
    return m_model.columns[size_t(no)].key;
}

void dclist::SectionName(int16_t no, const QString &nm)
{
    if (no >= 0 && no < m_model.columnCount())
        m_model.columns[size_t(no)].key = turkish::toUpper(nm);
}

// The per-column settings below refuse an index outside the tables and a
// value outside a byte by changing nothing (a read gives 0).
double dclist::MaxValue(int16_t no) const
{
    // These bound the index by the column settings table, not by the style's letter count.
    return no >= 0 && no < int(m_model.columns.size()) ? m_model.columns[size_t(no)].maxValue : 0;
}

void dclist::MaxValue(int16_t no, double mx)
{
    if (no >= 0 && no < int(m_model.columns.size()))
        m_model.columns[size_t(no)].maxValue = mx;
}

uint8_t dclist::OndaHane(int16_t no) const
{
    return no >= 0 && no < int(m_model.columns.size()) ? m_model.columns[size_t(no)].decimals : 0;
}

void dclist::OndaHane(int16_t no, int16_t ond)
{
    if (no >= 0 && no < int(m_model.columns.size()) && fitsByte(ond))
        m_model.columns[size_t(no)].decimals = uint8_t(ond);
}

uint8_t dclist::BinlikAyrac(int16_t no) const
{
    return no >= 0 && no < int(m_model.columns.size()) ? m_model.columns[size_t(no)].grouping : 0;
}

void dclist::BinlikAyrac(int16_t no, int16_t bn)
{
    if (no >= 0 && no < int(m_model.columns.size()) && fitsByte(bn))
        m_model.columns[size_t(no)].grouping = uint8_t(bn);
}

int32_t dclist::Kosul(int16_t no) const
{
    return no >= 0 && no < int(m_model.columns.size()) ? m_model.columns[size_t(no)].kosul : 0;
}

void dclist::Kosul(int16_t no, int32_t ks)
{
    if (no >= 0 && no < int(m_model.columns.size()) && fitsByte(ks))
        m_model.columns[size_t(no)].kosul = uint8_t(ks);
}

void dclist::Maviles(int16_t no, bool ne)
{
    if (no >= 0 && no < int(m_model.columns.size()))
        m_model.columns[size_t(no)].selectAll = ne;
}

// ---------------------------------------------------------------------------
// Rows and cells

int16_t dclist::CreateNewCaption()
{
    ensureLayout();
    // A full list adds nothing and returns -1.
    if (m_model.lastRow >= DclistModel::kMaxLastRow) {
        // Counted, and told once after the feed (TellRowsNotShown).
        if (m_rowsNotShown < std::numeric_limits<int32_t>::max())
            ++m_rowsNotShown;
        return -1;
    }
    // The model gets the number of window rows; the return value is the new row's index.
    const int r = m_model.appendRow(m_windowLastRow + 1);
    // The bar can scroll over the rows beyond the window. For example, lastRow 14 with
    // windowLastRow 9 gives 5; fewer rows than the window gives a negative value, which
    // setScrollMax raises to 0.
    setScrollMax(m_model.lastRow - m_windowLastRow);
    return int16_t(r);
}

FieldValue dclist::Caption(int16_t sat, int16_t sut) const
{
    // In free-work mode the rows under the scroll range are addressable too: windowLastRow 9 with
    // scrollMax 5 allows rows 0..14. Otherwise only the window's rows are.
    const int bound = m_windowLastRow + (m_freeWork ? scrollMax() : 0);
    if (sut < 0 || sut >= m_model.columnCount() || sat < 0 || sat > bound || !m_model.hasCell(sut, sat))
        return {};
    return m_model.cell(sut, sat);
}

void dclist::Caption(int16_t sat, int16_t sut, const FieldValue &ne)
{
    const int bound = m_windowLastRow + (m_freeWork ? scrollMax() : 0);
    if (sut < 0 || sut >= m_model.columnCount() || sat < 0 || sat > bound || !m_model.hasCell(sut, sat))
        return;
    m_model.setCell(sut, sat, ne);
    // With m_quickRefresh the row is repainted when it is on screen. For example, sat 12 at scroll
    // position 5 is window row 7, while sat 3 at position 5 gives -2 and is not repainted.
    if (m_quickRefresh) {
        const int w = m_freeWork ? sat - scrollPos() : sat;
        if (w >= 0 && w <= m_windowLastRow)
            satiryaz(int16_t(w));
    }
}

FieldValue dclist::CaptionByName(int16_t sat, const QString &secname) const
{
    // Unlike Caption, this is bounded only by the cells that exist, not by the window or the
    // scroll range.
    const int col = m_model.findColumn(secname);
    if (col < 0 || !m_model.hasCell(col, sat))
        return {};
    return m_model.cell(col, sat);
}

void dclist::CaptionByName(int16_t sat, const QString &secname, const FieldValue &txt)
{
    const int col = m_model.findColumn(secname);
    if (col >= 0 && m_model.hasCell(col, sat))
        m_model.setCell(col, sat, txt);
}

// An empty list has lastRow -1, so this gives 0.
int16_t dclist::ListCount() const { return int16_t(m_model.lastRow + 1); }

void dclist::TellRowsNotShown(int32_t more)
{
    // The sum is taken in 64 bits, so a count already at the int32 maximum plus more cannot
    // overflow. The count is reset even when no message follows.
    const int64_t rows = int64_t(m_rowsNotShown) + more;
    m_rowsNotShown = 0;
    if (rows <= 0)
        return;
    const QString count = FormatNumberText(QString::number(rows), 0, 3);
    const QString most = FormatNumberText(QString::number(DclistModel::kMaxLastRow + 1), 0, 3);
    MsgBox(QStringLiteral("Liste en fazla %1 satır alabilir; %2 satır listede gösterilmiyor.")
               .arg(most, count),
           vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

void dclist::Clear()
{
    ensureLayout();
    // At least one row of cells is cleared even before any layout, when windowLastRow is still -1.
    m_model.clearCells(std::max<int>(m_windowLastRow + 1, 1));
    // No cursor row and no rows; the per-row decimals and the buffer-shown marker go too, so
    // nothing of the old rows remains on screen after Tazele.
    m_windowRow = -1;
    m_model.lastRow = -1;
    m_rowsNotShown = 0;
    m_rowDecimals.clear();
    m_bufferShownRow = -1;
    setScrollMax(0);
    Tazele();
}

void dclist::RowOndaHane(int16_t sat, int16_t ond)
{
    // A negative value removes the row's own decimals, so the row goes back to its column's. The
    // key is the absolute row, the one paintCell looks up.
    if (ond < 0)
        m_rowDecimals.remove(sat);
    else
        m_rowDecimals.insert(sat, uint8_t(ond));
}

// ---------------------------------------------------------------------------
// The buffer

QString dclist::Text(int16_t no) const
{
    // Bounded both by the column count and by the buffer's size.
    if (no < 0 || no >= m_model.columnCount() || no >= int(m_model.buffer.size()))
        return QString();
    return m_model.buffer[size_t(no)];
}

void dclist::Text(int16_t no, const QString &txt)
{
    if (no >= 0 && no < m_model.columnCount() && no < int(m_model.buffer.size()))
        m_model.buffer[size_t(no)] = txt;
}

QString dclist::TextByName(const QString &nm) const
{
    const int col = m_model.findColumn(nm);
    return col >= 0 && col < int(m_model.buffer.size()) ? m_model.buffer[size_t(col)] : QString();
}

void dclist::TextByName(const QString &nm, const QString &txt)
{
    const int col = m_model.findColumn(nm);
    if (col < 0 || col >= int(m_model.buffer.size()))
        return;
    m_model.buffer[size_t(col)] = txt;
    // While this column is being edited, the editor shows the new value too. A number column shows
    // it formatted with the caret at the end; setting a text column's editor makes
    // onEditorTextChanged write it back to the buffer.
    if (col != m_editColumn)
        return;
    if (m_model.isNumberColumn(col)) {
        m_editor->setText(curtext(txt, int16_t(col)));
        m_editor->deselect();
        m_editor->setCursorPosition(int(m_editor->text().size()));
    } else {
        m_editor->setText(txt);
    }
}

FieldValue dclist::Value(int16_t no) const
{
    if (no < 0 || no >= m_model.columnCount() || no >= int(m_model.buffer.size()))
        return {};
    // The number the text begins with, its sign and thousands separators
    // included ("-1,250.50" is -1250.5).
    return FieldValue(LeadingNumber(m_model.buffer[size_t(no)]));
}

void dclist::Value(int16_t no, const FieldValue &deger)
{
    if (no >= 0 && no < m_model.columnCount() && no < int(m_model.buffer.size()))
        m_model.buffer[size_t(no)] = deger.toText();
}

void dclist::OkUpdateData(int16_t sat)
{
    // A negative sat means the current row; with no current row, nothing is written.
    int row = sat < 0 ? CurSat() : sat;
    if (row < 0)
        return;
    // A row outside the cells is refused: nothing is written.
    if (m_model.commitBuffer(row) && row == m_bufferShownRow)
        m_bufferShownRow = -1; // its cells hold the buffer now
}

// ---------------------------------------------------------------------------
// Modes and the row cursor

int dclist::scrollPos() const { return m_dikey->value(); }
int dclist::scrollMax() const { return m_dikey->maximum(); }

// For example, scroll position 5 and window row 3 give absolute row 8 in free-work mode; in the
// other mode the window row is the row itself.
int dclist::absRow(int windowRow) const { return m_freeWork ? scrollPos() + windowRow : windowRow; }

int16_t dclist::CurSat() const { return int16_t(absRow(m_windowRow)); }

int16_t dclist::DikeyMaxValue() const { return int16_t(scrollMax()); }
void dclist::DikeyMaxValue(int16_t mx) { setScrollMax(mx); }

void dclist::setScrollPos(int v, bool raisesRowChange)
{
    // The guard marks the move as the list's own; onVerticalChanged then raises SatirChange only
    // when raisesRowChange is true.
    ScrollGuard g(m_scrollBySelf, m_scrollRaises, raisesRowChange);
    m_dikey->setValue(v);
}

void dclist::setScrollMax(int mx)
{
    // A move of the position that the new range causes counts as the list's own and raises
    // nothing; a negative maximum becomes 0.
    ScrollGuard g(m_scrollBySelf, m_scrollRaises, false);
    m_dikey->setRange(0, std::max(mx, 0));
}

// A new scroll position: the cursor keeps its window row, so the buffer
// takes the row now under it. Moves the user made on the bar, with the
// page keys or the wheel tell the host of the new current row.
void dclist::onVerticalChanged(int)
{
    // A change made with no guard active is the user's own (a bar drag) and always raises.
    const bool raise = m_scrollBySelf ? m_scrollRaises : true;
    // The buffer is loaded before the repaint, and reyaz paints every row from its cells.
    loadCurrentRow();
    reyaz();
    if (raise && m_freeWork && m_windowRow >= 0)
        Q_EMIT SatirChange(CurSat());
}

void dclist::loadCurrentRow()
{
    // The buffer always holds the row under the cursor at the current scroll position, and after
    // loading it no longer differs from what the cells show.
    m_model.loadBuffer(CurSat());
    m_bufferShownRow = -1;
}

void dclist::ChngSat(int16_t ysat)
{
    ensureLayout();
    // The same row or one below the window is ignored. OperasyonDeleteReturn relies on the
    // equality test to force a reload.
    if (ysat == m_windowRow || ysat > m_windowLastRow)
        return;
    m_previousWindowRow = m_windowRow;
    m_windowRow = ysat;
    // The old row is repainted first, so it loses the cursor colours; then the buffer is loaded
    // and the new row is painted with them.
    satiryaz(m_previousWindowRow);
    loadCurrentRow();
    satiryaz(m_windowRow);
    Q_EMIT SatirChange(CurSat());
}

FieldValue dclist::MoveNext()
{
    ensureLayout();
    // Inside the window only the cursor moves, and ChngSat raises SatirChange itself, hence the
    // early return.
    if (m_windowRow < m_windowLastRow) {
        ChngSat(int16_t(m_windowRow + 1));
        return {};
    }
    if (scrollPos() < scrollMax()) {
        setScrollPos(scrollPos() + 1);
    } else {
        // At the bottom of the last scroll position, a new row is appended when auto increment is
        // set. For example, windows rows 0..9, position 5 at maximum 5, cursor 9 and lastRow 14
        // give 5 + 9 >= 14, so row 15 is made, the maximum becomes 6 and the list scrolls to it.
        if (scrollPos() + m_windowRow >= m_model.lastRow && m_otoIncrement)
            CreateNewCaption();
        setScrollPos(scrollMax());
    }
    // Raised even when nothing moved, for example at position 0 and cursor row 0 in MovePre.
    Q_EMIT SatirChange(CurSat());
    return {};
}

FieldValue dclist::MovePre()
{
    if (m_windowRow > 0) {
        ChngSat(int16_t(m_windowRow - 1));
        return {};
    }
    if (scrollPos() > 0)
        setScrollPos(scrollPos() - 1);
    Q_EMIT SatirChange(CurSat());
    return {};
}

// Gives the focus to the list's own surface (the first column box) and
// keeps it there even while the editor is still shown.
void dclist::focusFirstBox()
{
    // The flag holds only while setFocus runs, and focusInEvent and onFocusChanged read it in that
    // span.
    m_keepFocusHere = true;
    setFocus(Qt::OtherFocusReason);
    m_keepFocusHere = false;
}

void dclist::enterEditMode()
{
    // An editor opens only on a window row; a cursor outside the window goes to row 0.
    if (m_windowRow < 0 || m_windowRow > m_windowLastRow)
        m_windowRow = 0;
    // The bars are disabled while editing, so the row under the editor cannot scroll away.
    m_dikey->setEnabled(false);
    m_yatay->setEnabled(false);
    m_listMode = 2;
    Q_EMIT ChangeEditMode(true);
    // Opening at column 0 lets AlanDegisti skip forward past columns that cannot be edited.
    AlanDegisti(0);
}

void dclist::ChngMode(uint8_t nmode, int16_t nsatir)
{
    ensureLayout();
    // The list's mode only changes 1 to 2 (browse to edit), 0 or 2 to 1, or 1 to 0; any other
    // request does nothing beyond this cursor check.
    if (m_windowRow < 0 || m_windowRow > m_windowLastRow)
        m_windowRow = 0;
    if (nmode == 2 && m_listMode == 1) {
        m_cellLock = false;
        // A locked list lets the host decide through isLocked; LockedReturn(true) then opens the
        // editor.
        if (m_locked) {
            Q_EMIT isLocked(nsatir);
            return;
        }
        enterEditMode();
    } else if (nmode == 1 && (m_listMode == 0 || m_listMode == 2)) {
        m_dikey->setEnabled(true);
        m_yatay->setEnabled(true);
        // The focus moves to the surface before the editor is hidden, so hiding the focused editor
        // does not send the focus elsewhere.
        focusFirstBox();
        m_editor->hide();
        m_listMode = 1;
        Q_EMIT ChangeEditMode(false);
        ChngSat(nsatir);
    } else if (nmode == 0 && m_listMode == 1) {
        m_listMode = 0;
        // Repainted with the buffer kept; mode 0 draws the cursor row without the selection
        // colours.
        paintRow(m_windowRow, true);
    }
}

bool dclist::Enabled() const { return isEnabled(); }
void dclist::Enabled(bool ne) { setEnabled(ne); }

// ---------------------------------------------------------------------------
// Layout and painting

void dclist::ensureLayout()
{
    // The layout is redone only when there has been none or the widget's size changed since the
    // last one.
    if (!m_laidOut || size() != m_laidOutSize)
        layoutColumns();
}

void dclist::layoutColumns()
{
    const int w = width(), h = height();
    // A widget not yet given a width is not laid out, and m_laidOut stays false so ensureLayout
    // tries again later.
    if (w <= 0)
        return;
    std::vector<int> widths;
    for (int i = 0; i < int(m_boxes.size()); ++i)
        widths.push_back(m_model.columnWidth(i));
    const DclistLayout l = layoutDclist(widths, m_aralik, m_scroll, m_baslikVar, w, h, kBarThickness,
                                        kBarThickness, kRowHeight);
    m_laidOut = true;
    m_laidOutSize = size();
    // Every layout starts the horizontal view back at the left edge.
    m_yatay->setValue(0);
    m_dikey->setGeometry(l.vbarLeft, l.vbarTop, kBarThickness, std::max(l.vbarHeight, 0));
    m_yatay->setGeometry(l.hbarLeft, l.hbarTop, std::max(l.hbarWidth, 0), kBarThickness);
    m_hmax = l.hmax;
    m_yatay->setRange(0, l.hmax);
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i].left = l.boxLeft[i];
        m_boxes[i].width = l.boxWidth[i];
        m_boxes[i].height = l.boxHeight;
    }
    m_windowLastRow = int16_t(l.windowLastRow);
    // The page step is windowLastRow rows, the same step the page keys use in browseKey.
    m_dikey->setPageStep(std::max<int>(m_windowLastRow, 0));
    // Each box picture holds one cell per window row; with no window rows it is empty.
    const size_t pictureRows = size_t(std::max<int>(m_windowLastRow + 1, 0));
    for (Box &b : m_boxes)
        b.picture.rows.resize(pictureRows);
    // Every window row is a row of the cells.
    m_model.ensureRows(m_windowLastRow + 1);
    applyHorizontal();
}

// For example, a box laid out at 300 with the bar at 50 starts at 250 on screen.
int dclist::boxScreenLeft(int i) const { return m_boxes[size_t(i)].left - m_yatay->value(); }

QRect dclist::columnBoxRect(int i) const
{
    if (i < 0 || i >= int(m_boxes.size()))
        return QRect();
    const Box &b = m_boxes[size_t(i)];
    return QRect(boxScreenLeft(i), 0, b.width, b.height);
}

void dclist::applyHorizontal()
{
    // The editor follows its column sideways and keeps its row.
    if (m_editColumn >= 0 && m_editColumn < int(m_boxes.size()))
        m_editor->move(boxScreenLeft(m_editColumn), m_editor->y());
    viewport()->update();
}

void dclist::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    const int16_t before = m_windowLastRow;
    // A list laid out for the first time here has painted only what came before any layout.
    const bool first = !m_laidOut;
    layoutColumns();
    // The window may have gained rows (and a list laid out only when first
    // shown has painted only its first row): paint them from the cells,
    // the current row from its buffer while it shows it.
    if (first || m_windowLastRow != before)
        for (int r = 0; r <= m_windowLastRow; ++r)
            paintRow(r, true);
}

void dclist::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    // The surface fills everything; each box then paints its kept picture, moved by the horizontal
    // offset and clipped to its own size, and boxes of zero size are skipped.
    p.fillRect(viewport()->rect(), kSurfaceColor);
    for (int i = 0; i < int(m_boxes.size()); ++i) {
        const Box &b = m_boxes[size_t(i)];
        if (b.width <= 0 || b.height <= 0)
            continue;
        p.save();
        p.translate(boxScreenLeft(i), 0);
        p.setClipRect(QRect(0, 0, b.width, b.height));
        paintColumnBox(p, b.picture, b.width, b.height);
        p.restore();
    }
}

// Only the box picture changes and only this cell's rectangle is invalidated; paintEvent draws the
// picture later. Columns or rows outside the boxes and the window are ignored.
void dclist::paintCell(int k, int r, const QString &text)
{
    if (k < 0 || k >= int(m_boxes.size()) || r < 0 || r > m_windowLastRow)
        return;
    Box &b = m_boxes[size_t(k)];
    if (size_t(r) >= b.picture.rows.size())
        b.picture.rows.resize(size_t(r) + 1);
    DclistPictureCell &c = b.picture.rows[size_t(r)];
    // The cursor row takes the selection colours except in mode 0; otherwise even window rows (0,
    // 2, 4 ...) take the zebra colours, so the stripes stay in place on screen when the list
    // scrolls.
    if (r == m_windowRow && m_listMode != 0) {
        c.fore = m_selectionFore;
        c.back = m_selectionBack;
    } else if (m_zebra && r % 2 == 0) {
        c.fore = m_zebraFore;
        c.back = m_zebraBack;
    } else {
        c.fore = m_passiveFore;
        c.back = m_passiveBack;
    }
    switch (m_model.letter(k).unicode()) {
    case u'N':
    case u'B': {
        // The row's own decimals are looked up by absolute row. When present, a copy of the column
        // with those decimals formats the text; for example, a two-decimal column with
        // RowOndaHane(row, 0) shows that row without decimals.
        const auto own = m_rowDecimals.constFind(m_freeWork ? scrollPos() + r : r);
        if (own == m_rowDecimals.cend() || size_t(k) >= m_model.columns.size()) {
            c.text = curtext(text, int16_t(k));
        } else {
            DclistColumn column = m_model.columns[size_t(k)];
            column.decimals = *own;
            c.text = columnNumberText(text, column);
        }
        c.alignment = Qt::AlignRight;
        break;
    }
    case u'T': {
        const QDate d = dateOfText(text);
        // A date that dateOfText cannot read is shown as typed.
        c.text = d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : text;
        c.alignment = Qt::AlignHCenter;
        break;
    }
    case u'S':
        c.text = text;
        c.alignment = Qt::AlignHCenter;
        break;
    default:
        c.text = text;
        c.alignment = Qt::AlignLeft;
        break;
    }
    c.painted = true;
    c.belowBand = m_baslikVar;
    // The header band, when there is one, takes the first row height: window row 2 starts at three
    // row heights below it, and at two without a header.
    const int top = r * kRowHeight + (m_baslikVar ? kRowHeight : 0);
    viewport()->update(QRect(boxScreenLeft(k), top, b.width, kRowHeight));
}

void dclist::paintRow(int r, bool keepBuffer)
{
    if (r < 0 || r > m_windowLastRow)
        return;
    const int d = absRow(r);
    // The buffer is painted only for the cursor row, only when the buffer is marked as shown for
    // that same absolute row, and only when the caller asks to keep it.
    const bool current = r == m_windowRow && d == m_bufferShownRow;
    const bool buffer = keepBuffer && current;
    // A repaint that does not keep the buffer also ends the marking, so a later keepBuffer repaint
    // paints the cells too.
    if (current && !buffer)
        m_bufferShownRow = -1; // the row shows its cells again
    for (int k = 0; k < m_model.columnCount(); ++k) {
        // Columns with no cell on this row are left as they were painted before.
        if (buffer && k < int(m_model.buffer.size()))
            paintCell(k, r, m_model.buffer[size_t(k)]);
        else if (m_model.hasCell(k, d))
            paintCell(k, r, m_model.cell(k, d).toText());
    }
}

void dclist::reyaz()
{
    ensureLayout();
    // keepBuffer is false, so an unsaved buffer on the cursor row disappears from the screen (but
    // not from the buffer).
    for (int r = 0; r <= m_windowLastRow; ++r)
        paintRow(r, false);
}

void dclist::satiryaz(int16_t bol)
{
    // A negative row means the cursor row.
    paintRow(bol < 0 ? m_windowRow : bol, false);
}

void dclist::Flash()
{
    if (m_windowRow < 0 || m_windowRow > m_windowLastRow)
        return;
    // Marks the buffer as shown for the current row, so this repaint and later ones that keep the
    // buffer show what is typed but not yet committed.
    m_bufferShownRow = CurSat();
    paintRow(m_windowRow, true);
}

void dclist::Tazele()
{
    ensureLayout();
    const QFont header = headerQFont();
    const QFont text = textQFont();
    for (int k = 0; k < int(m_boxes.size()); ++k) {
        DclistBoxPicture &pic = m_boxes[size_t(k)].picture;
        // Without a header band the pictures keep their previous header settings; only the cell
        // font is renewed.
        if (m_baslikVar) {
            pic.headerPainted = true;
            // A heading wider than its column is drawn smaller, not cut.
            pic.headerFont = FontFittingWidth(header, Baslik(int16_t(k)), m_boxes[size_t(k)].width);
            pic.headerFore = m_headerFore;
            pic.headerBack = m_headerBack;
            pic.headerText = Baslik(int16_t(k));
        }
        pic.cellFont = text;
    }
    viewport()->update();
    // Called last, so every row is repainted with the new cell font.
    reyaz();
}

void dclist::scroll(int32_t sc)
{
    if (!fitsByte(sc))
        return;
    m_scroll = uint8_t(sc);
    // Here 1 shows only the vertical bar, 2 only the horizontal, 3 both and 0 neither; any value
    // up to 255 is stored and laid out, but above 3 the visibility stays as it was.
    switch (m_scroll) {
    case 0: m_dikey->setVisible(false); m_yatay->setVisible(false); break;
    case 1: m_dikey->setVisible(true); m_yatay->setVisible(false); break;
    case 2: m_dikey->setVisible(false); m_yatay->setVisible(true); break;
    case 3: m_dikey->setVisible(true); m_yatay->setVisible(true); break;
    default: break;
    }
    layoutColumns();
    Tazele();
}

void dclist::Aralik(int16_t ara)
{
    if (!fitsByte(ara))
        return;
    m_aralik = uint8_t(ara);
    // The spacing goes into layoutDclist; no repaint follows here.
    layoutColumns();
}

void dclist::Zebra(bool zb)
{
    m_zebra = zb;
    reyaz();
}

int32_t dclist::BgColor() const { return int32_t(oleFromColor(m_bgColor)); }

void dclist::BgColor(int32_t cl)
{
    // Kept as a QColor, converted from and back to the stored OLE form; each box picture takes it
    // and is cleared.
    m_bgColor = colorFromOle(uint32_t(cl));
    for (Box &b : m_boxes) {
        b.picture.background = m_bgColor;
        b.picture.clear();
    }
    viewport()->update();
}

void dclist::PassiveTextColor(int32_t fore, int32_t back)
{
    m_passiveFore = colorFromOle(uint32_t(fore));
    m_passiveBack = colorFromOle(uint32_t(back));
    // These colour setters all repaint every row; the active colours are read only when the next
    // cell editor opens in beginCellEdit.
    reyaz();
}

void dclist::ZebraTextColor(int32_t fore, int32_t back)
{
    m_zebraFore = colorFromOle(uint32_t(fore));
    m_zebraBack = colorFromOle(uint32_t(back));
    reyaz();
}

void dclist::ActiveTextColor(int32_t fore, int32_t back)
{
    m_activeFore = colorFromOle(uint32_t(fore));
    m_activeBack = colorFromOle(uint32_t(back));
    reyaz();
}

void dclist::SelectionTextColor(int32_t fore, int32_t back)
{
    m_selectionFore = colorFromOle(uint32_t(fore));
    m_selectionBack = colorFromOle(uint32_t(back));
    reyaz();
}

void dclist::BaslikTextColor(int32_t fore, int32_t back)
{
    m_headerFore = colorFromOle(uint32_t(fore));
    m_headerBack = colorFromOle(uint32_t(back));
    reyaz();
}

void dclist::BaslikFont(const QString &fntname, int16_t fntsize, bool fntbold)
{
    // A size outside 0..255 is refused and nothing changes, font name included.
    if (!fitsByte(fntsize))
        return;
    m_headerFontName = fntname;
    m_headerFontSize = uint8_t(fntsize);
    m_headerFontBold = fntbold;
    Tazele();
}

void dclist::TextFont(const QString &fntname, int16_t fntsize, bool fntbold)
{
    if (!fitsByte(fntsize))
        return;
    m_textFontName = fntname;
    m_textFontSize = uint8_t(fntsize);
    m_textFontBold = fntbold;
    Tazele();
}

// ---------------------------------------------------------------------------
// The cell editor

QString dclist::curtext(const QString &ztxt, int16_t no) const
{
    // Formats the text by the column's number settings; a column outside the settings gives empty
    // text.
    if (no < 0 || no >= int(m_model.columns.size()))
        return QString();
    return columnNumberText(ztxt, m_model.columns[size_t(no)]);
}

void dclist::AlanDegisti(int16_t no)
{
    const int cols = m_model.columnCount();
    // Above 100 steps forward from the edited column and below -100 steps back; any other value
    // names a column. For example, AlanDegisti(1000) at column 2 of 4 goes to column 3, and if
    // that column's letter is M or B, on to 4, which is past the end, so the row is left and
    // UpdateData follows.
    const bool forward = no > 100, backward = no < -100;
    bool stepping = forward || backward;
    bool back = backward;
    for (;;) {
        if (stepping)
            m_targetColumn = int16_t(m_editColumn + (back ? -1 : 1));
        else if (no >= 0 && no < cols)
            m_targetColumn = no;
        if (m_targetColumn < 0 || m_targetColumn >= cols)
            break;
        m_editColumn = m_targetColumn;
        const QChar l = m_model.letter(m_editColumn);
        if (l == u'M' || l == u'B') {
            // Skipped; a column named outright that cannot be edited is
            // passed over forwards rather than asked for again and again.
            stepping = true;
            continue;
        }
        beginCellEdit();
        Q_EMIT AlanChanged(m_targetColumn);
        return;
    }
    // Leaving the row.
    focusFirstBox();
    m_editor->hide();
    ChngMode(1, m_windowRow);
    // Leaving backwards, for example AlanDegisti(-1000) at column 0, gives target -1 and returns
    // without UpdateData.
    if (m_targetColumn < 0)
        return;
    m_yatay->setValue(0);
    Q_EMIT UpdateData(CurSat());
}

void dclist::beginCellEdit()
{
    const int col = m_editColumn;
    // A column with no box or no buffer slot opens no editor, and the editor stays as it was.
    if (col < 0 || col >= int(m_boxes.size()) || col >= int(m_model.buffer.size()))
        return;
    const Box &b = m_boxes[size_t(col)];
    // Bring the column into view.
    const int right = boxScreenLeft(col) + b.width;
    // For example, box screen right 700 with hmax 400 puts the bar at 400; a box starting left of
    // the view then moves the bar back by that much, not below 0.
    if (right > width())
        m_yatay->setValue(std::min(right, m_hmax));
    const int left = boxScreenLeft(col);
    if (left < 0)
        m_yatay->setValue(std::max(0, m_yatay->value() + left));

    m_editor->setGeometry(boxScreenLeft(col),
                          m_windowRow * kRowHeight + (m_baslikVar ? kRowHeight : 0), b.width,
                          kRowHeight);
    // The length limit goes back to the widest first, so setting the buffer text here is never
    // cut.
    m_editor->setMaxLength(32767);
    m_editor->setText(m_model.buffer[size_t(col)]);
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::Base, m_activeBack);
    pal.setColor(QPalette::Text, m_activeFore);
    m_editor->setPalette(pal);
    m_editor->setFont(textQFont());
    // A locked cell still opens, read-only, so it can be seen and left.
    m_editor->setReadOnly(m_cellLock);

    const DclistColumn &c = m_model.columns[size_t(col)];
    // A text column's maximum value is its length limit, rounded: 12.4 gives 12, and 0 or less
    // gives no practical limit (32767).
    const int maxLength = int(std::lround(c.maxValue));
    switch (m_model.letter(col).unicode()) {
    case u'N':
        m_editor->setAlignment(Qt::AlignRight);
        // A number cell shows the buffer formatted; the entry starts afresh with the column's
        // rules and the whole text selected, so the first key replaces it.
        m_editor->setText(curtext(m_model.buffer[size_t(col)], int16_t(col)));
        m_entry.setOptions(cellEntry(m_model, col));
        m_entry.begin();
        m_editor->selectAll();
        break;
    case u'T': {
        m_editor->setAlignment(Qt::AlignHCenter);
        const QDate d = dateOfText(m_model.buffer[size_t(col)]);
        // A date is shown in dd.MM.yyyy form, which fits the 10-character limit set next.
        if (d.isValid())
            m_editor->setText(d.toString(QStringLiteral("dd.MM.yyyy")));
        m_editor->setMaxLength(10);
        m_entry.setOptions(cellEntry(m_model, col));
        m_entry.begin();
        m_editor->selectAll();
        break;
    }
    case u'S':
        m_editor->setAlignment(Qt::AlignHCenter);
        m_editor->setMaxLength(maxLength > 0 ? maxLength : 32767);
        m_editor->selectAll();
        break;
    default:
        m_editor->setAlignment(Qt::AlignLeft);
        m_editor->setMaxLength(maxLength > 0 ? maxLength : 32767);
        // The column's selectAll flag decides between selecting all and putting the caret at the
        // start.
        if (c.selectAll) {
            m_editor->selectAll();
        } else {
            m_editor->deselect();
            m_editor->setCursorPosition(0);
        }
        break;
    }
    m_editor->show();
    m_editor->raise();
    // The editor comes last, after the text and the limits, so the focus lands in a ready cell.
    m_editor->setFocus(Qt::OtherFocusReason);
}

void dclist::showNumberEntry()
{
    const int col = m_editColumn;
    // The editor shows the buffer, not what was typed: the number entry in the buffer is the
    // value, and the editor only shows it formatted with the caret at the end.
    m_editor->setText(curtext(m_model.buffer[size_t(col)], int16_t(col)));
    m_editor->deselect();
    m_editor->setCursorPosition(int(m_editor->text().size()));
}

// The editor's text changed, typed or set by the list. A number column
// always shows its entry formatted; a lone double quote copies the cell
// above.
void dclist::onEditorTextChanged()
{
    const int col = m_editColumn;
    if (col < 0 || col >= m_model.columnCount() || col >= int(m_model.buffer.size()))
        return;
    const int abs = CurSat();
    const bool quote = m_editor->text() == u"\"";
    // A number column never takes the editor's text into the buffer. For example, a quote typed on
    // row 0 is not copied: the editor shows the buffer again, so the quote vanishes.
    if (m_model.isNumberColumn(col)) {
        if (quote && abs > 0)
            m_model.buffer[size_t(col)] = m_model.cellText(col, abs - 1);
        showNumberEntry();
        return;
    }
    // In a text column a quote on row 0 is kept as typed; on a later row it becomes the text of
    // the cell above, which then reaches the buffer and the host.
    if (quote && abs > 0)
        m_editor->setText(m_model.cellText(col, abs - 1));
    m_model.buffer[size_t(col)] = m_editor->text();
    Q_EMIT textchange(int16_t(col), m_editor->text());
}

void dclist::editorKey(QKeyEvent *e)
{
    // Handlers of the signals that editorKeyDown raises may destroy the list or close the editor,
    // so both are checked before the key goes on.
    QPointer<dclist> self(this);
    int16_t code = keyDownCode(*e);
    const int ch = keyCharCode(*e, true);
    const bool goOn = editorKeyDown(code, keyShiftState(*e));
    if (!self || !m_editor->isVisible())
        return;
    // A key that types a character is judged only by editorKeyPress; a key with no character goes
    // on when key-down allowed it and the code was not cleared.
    if (ch != 0) {
        if (editorKeyPress(ch))
            m_editor->defaultKey(e);
        return;
    }
    if (goOn && code != 0)
        m_editor->defaultKey(e);
}

// Key-down in the editor; true when the editor should still handle it.
bool dclist::editorKeyDown(int16_t &code, int16_t shift)
{
    const int col = m_editColumn;
    // A locked cell lets through only the codes that finish or leave it (27, 13, 40 and the 15
    // that OnKosulReturn sends); everything else is swallowed.
    if (m_cellLock && code != 27 && code != 13 && code != 40 && code != 15)
        return false;
    // The entry deletes in the buffer; emptying the editor then makes onEditorTextChanged show the
    // buffer again, formatted.
    if (code == 46 && m_model.isNumberColumn(col)) {
        m_entry.setOptions(cellEntry(m_model, col));
        m_entry.key(EntryKey::Delete);
        m_model.buffer[size_t(col)] = m_entry.text();
        m_editor->setText(QString());
    } else if (code == 13 || code == 40 || code == 15) {
        // These codes finish the cell and never reach the editor.
        finishCell(code);
        return false;
    } else if (code == 38 || code == 27) {
        // Back without a check; what was typed stays in the buffer, so
        // the cell shows it.
        showEditedCell();
        AlanDegisti(-1000);
        return false;
    }
    int16_t sat = CurSat();
    // KeyDown gets the code and row as variables, and the key counts as handled when the code is 0
    // afterwards.
    Q_EMIT KeyDown(code, shift, sat);
    return code != 0;
}

void dclist::finishCell(int16_t code)
{
    const int col = m_editColumn;
    if (col < 0 || col >= m_model.columnCount())
        return;
    const DclistColumn c = m_model.columns[size_t(col)];
    const QChar l = m_model.letter(col);
    // A column with condition 6 asks the host through OnKosulVar and stays open. The host's
    // OnKosulReturn sends code 15, which is not 13 or 40, so the question is not asked again and
    // the checks below run.
    if ((code == 13 || code == 40) && c.kosul == 6) {
        // A number column sends the buffer, its value; any other column sends the editor's text.
        if (l == u'N') {
            Q_EMIT OnKosulVar(int16_t(col), c.key, m_model.buffer[size_t(col)]);
        } else {
            QString txt = m_editor->text();
            Q_EMIT OnKosulVar(int16_t(col), c.key, txt);
        }
        return;
    }
    if (l == u'T') {
        // A partial date is completed from today's date.
        m_entry.setOptions(cellEntry(m_model, col));
        loadEntry(m_entry, *m_editor);
        m_entry.key(EntryKey::Complete);
        showEntry(m_entry, *m_editor);
        const QDate d = dateOfText(m_editor->text());
        if (!d.isValid()) {
            // Conditions 1 and 4 refuse a date that cannot be read and keep the cell open with the
            // text selected. Otherwise the text is emptied, which through onEditorTextChanged
            // empties the buffer, and the cell is left.
            if (c.kosul == 1 || c.kosul == 4) {
                MsgBox(QStringLiteral("Hatalı Tarih Girildi.\nDüzeltiniz."), vbExclamation | vbOKOnly,
                       QStringLiteral("Tarvena"));
                m_editor->selectAll();
                return;
            }
            m_editor->setText(QString());
        } else if ((c.kosul == 4 || c.kosul == 5) && d.dayOfWeek() >= 6) {
            MsgBox(QStringLiteral("Tatil gününe denk gelen tarih girdiniz.\n   ")
                       + QLocale(QLocale::Turkish, QLocale::Turkey)
                             .toString(d, QStringLiteral("dd MMMM yyyy dddd")),
                   vbInformation | vbOKOnly, QStringLiteral("Tarvena"));
        }
    } else if (l == u'N') {
        // Condition 2 refuses a value of zero, an empty or "0" entry alike.
        if (LeadingNumber(m_editor->text()) == 0 && c.kosul == 2) {
            MsgBox(QStringLiteral("Bir Sayi Girmelisiniz."), vbExclamation | vbOKOnly,
                   QStringLiteral("Tarvena"));
            m_editor->selectAll();
            return;
        }
    } else if (m_editor->text().isEmpty() && c.kosul == 3) {
        MsgBox(QStringLiteral("En Az Bir Harf Girmelisiniz."), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena"));
        m_editor->selectAll();
        return;
    }
    showEditedCell();
    // Every accepted cell moves on to the next editable column, or leaves the row past the last
    // one.
    AlanDegisti(1000);
}

void dclist::showEditedCell()
{
    const int col = m_editColumn;
    if (col < 0 || col >= m_model.columnCount() || col >= int(m_model.buffer.size()))
        return;
    // The row shows its buffer from now on (see Flash). The cell shows
    // what the buffer holds, the value the row's save takes: the editor
    // follows every change of a text cell into the buffer, but a host may
    // have put the buffer back after refusing what was typed.
    m_bufferShownRow = CurSat();
    // Only the edited column is repainted; the rest of the row keeps what it showed.
    paintCell(col, m_windowRow, m_model.buffer[size_t(col)]);
}

// Key press (a character) in the editor; true when the editor should
// still type it.
bool dclist::editorKeyPress(int ch)
{
    const int col = m_editColumn;
    if (col < 0 || col >= m_model.columnCount() || col >= int(m_model.buffer.size()))
        return false;
    // In a locked cell other characters go to the editor, which is read-only then.
    if (m_cellLock)
        return ch != 27 && ch != 13;
    if (ch == 27)
        return false;
    const QChar l = m_model.letter(col);
    if (l == u'N') {
        if (ch == 13)
            return false;
        // The double quote reaches the editor: it may copy the cell above.
        if (ch == '"')
            return true;
        // Each character is fed to the entry over the buffer text; a refused one beeps. The editor
        // only shows the result, so the QLineEdit itself never types into a number cell.
        QString &buf = m_model.buffer[size_t(col)];
        m_entry.setOptions(cellEntry(m_model, col));
        m_entry.setText(buf);
        int digit = 0;
        const EntryKey key = entryKeyOfChar(ch, &digit);
        if (m_entry.key(key, digit) != EntryOutcome::Taken)
            QApplication::beep();
        buf = m_entry.text();
        showNumberEntry();
        return false;
    }
    if (ch == 13)
        return false;
    if (l == u'T') {
        // Digits and Backspace, with the dots between day, month and year
        // coming by themselves; every other character is dropped.
        int digit = 0;
        const EntryKey key = entryKeyOfChar(ch, &digit);
        if (key == EntryKey::Digit || key == EntryKey::Backspace) {
            m_entry.setOptions(cellEntry(m_model, col));
            // A date types with the editor's caret and selection, loaded before the key and shown
            // back after it.
            loadEntry(m_entry, *m_editor);
            m_entry.key(key, digit);
            showEntry(m_entry, *m_editor);
        }
        return false;
    }
    return true;
}

void dclist::OnKosulReturn(bool KosulOk, const QString &txt)
{
    // An answer that arrives while no cell is being edited is dropped.
    if (m_listMode != 2)
        return;
    // An accepted value finishes the cell through code 15, which does not ask the host again; a
    // refusal leaves the row backwards through code 27, with what was typed kept in the buffer.
    int16_t code = KosulOk ? 15 : 27;
    if (KosulOk) {
        if (m_model.isNumberColumn(m_editColumn))
            m_model.buffer[size_t(m_editColumn)] = txt;
        else
            m_editor->setText(txt);
    }
    editorKeyDown(code, 0);
}

void dclist::LockedReturn(bool lizin)
{
    if (lizin)
        enterEditMode();
}

void dclist::SetTextBox(const QString &txtbx)
{
    const int col = m_editColumn;
    if (col < 0 || col >= m_model.columnCount() || col >= int(m_model.buffer.size()))
        return;
    if (m_model.isNumberColumn(col)) {
        // A number column takes only the digits the text holds, into the buffer, and the editor
        // shows them formatted.
        m_model.buffer[size_t(col)] = DigitsNumberText(txtbx);
        showNumberEntry();
    } else {
        m_editor->setText(txtbx);
    }
    QPointer<dclist> self(this);
    // Events other than user input run here, the list's own among them; the list may be gone
    // afterwards, hence the QPointer.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (self && m_editor->isVisible())
        m_editor->setFocus(Qt::OtherFocusReason);
}

QString dclist::GetTextBox() const { return m_editor->text(); }

// ---------------------------------------------------------------------------
// Row insertion and deletion

void dclist::insertRow()
{
    const int abs = CurSat();
    if (abs < 0)
        return;
    // In free-work mode a new row is made at the end and the rows from the cursor row down shift
    // by one. For example, lastRow 7 with the cursor on row 3 gives lastRow 8 and rows 3..8
    // shifted, leaving row 3 empty.
    if (m_freeWork) {
        // A full list refuses rather than dropping its last row.
        if (m_model.lastRow >= DclistModel::kMaxLastRow) {
            QApplication::beep();
            return;
        }
        CreateNewCaption();
        if (abs <= m_model.lastRow)
            m_model.shiftDown(abs, m_model.lastRow);
        else
            m_model.emptyRow(abs);
    } else {
        // Otherwise only the window rows shift, from the cursor row to the last window row.
        m_model.shiftDown(m_windowRow, m_windowLastRow);
    }
    // The buffer is emptied to match the empty row now under the cursor.
    for (QString &t : m_model.buffer)
        t = QString();
    Q_EMIT SatirChange(int16_t(abs));
    reyaz();
}

void dclist::OperasyonDeleteReturn(bool statu, int16_t sat)
{
    const int row = sat >= 0 ? sat : CurSat();
    // Only a confirmed deletion of a row that holds data changes anything.
    if (!statu || row < 0 || row > m_model.lastRow)
        return;
    if (m_model.lastRow > m_windowLastRow) {
        m_model.shiftUp(row, m_model.lastRow);
        --m_model.lastRow;
        // For example, lastRow 14, windowLastRow 9 and position 5: the row count drops to 13 and
        // the maximum to 4. Position 5 is beyond it, so the range change moves it to 4, which
        // reloads and repaints, and reyaz is skipped.
        const int mx = m_model.lastRow - m_windowLastRow;
        const bool beyond = scrollPos() > mx;
        setScrollMax(mx); // a position beyond it comes back, reloading and repainting
        if (!beyond)
            reyaz();
    } else {
        --m_model.lastRow;
        m_model.shiftUp(row, m_windowLastRow);
        setScrollMax(0);
        reyaz();
    }
    // Make the cursor's row current again, whatever it was.
    const int16_t w = m_windowRow;
    // A cursor value that cannot equal w makes ChngSat reload the buffer and raise SatirChange
    // even when the cursor stays on the same window row.
    m_windowRow = std::numeric_limits<int16_t>::min();
    ChngSat(w);
}

// ---------------------------------------------------------------------------
// Keys and mouse

bool dclist::event(QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // As in the editor, Tab reaches the list as a key instead of moving the focus.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void dclist::keyPressEvent(QKeyEvent *e)
{
    const int16_t code = keyDownCode(*e);
    const int ch = keyCharCode(*e, true);
    // Keys with neither a key code nor a character, for example a lone modifier, are dropped.
    if (code == 0 && ch == 0)
        return;
    QPointer<dclist> self(this);
    // Remembered before browseKey, so only a key that opened the editor just now is typed into it
    // below.
    const bool wasBrowsing = m_listMode == 1;
    browseKey(code, keyShiftState(*e));
    if (!self)
        return;
    // The key that opened the editor becomes its content. A number or date
    // cell takes it through its entry, as if typed into the open editor:
    // setting the text would only show the (empty) entry again and lose
    // the first digit of a year. A key the host received instead leaves
    // the editor and the buffer alone.
    if (wasBrowsing && m_listMode == 2 && m_editable && ch > 32 && m_editor->isVisible()) {
        // editorKeyPress has already typed a number or date key through the entry and returned
        // false; for other columns the character replaces the text with the caret after it.
        if (!editorKeyPress(ch))
            return;
        m_editor->setText(QString(QChar(ch)));
        m_editor->deselect();
        m_editor->setCursorPosition(1);
    }
}

// Keys the host passes on are browsing keys only; browseKey ignores them outside browse mode.
void dclist::UseKeys(int16_t KeyCode, int16_t Shift) { browseKey(KeyCode, Shift); }

void dclist::UseKeyPress(int16_t KeyAscii)
{
    // For number and date columns editorKeyPress does all the typing and returns false, so nothing
    // more is inserted here.
    if (!editorKeyPress(KeyAscii))
        return;
    if (KeyAscii == 8)
        m_editor->backspace();
    else if (KeyAscii > 31)
        m_editor->insert(QString(QChar(KeyAscii)));
}

void dclist::browseKey(int16_t code, int16_t shift)
{
    // Only browse mode takes keys here; passive and edit modes ignore them.
    if (m_listMode != 1)
        return;
    // Ctrl counts only when the state is exactly 2, with no other modifier.
    const bool ctrl = shift == 2;
    const int pos = scrollPos(), mx = scrollMax();
    const int h = m_yatay->value(), hmax = m_yatay->maximum();
    auto raiseKeyDown = [&] {
        int16_t c = code, s = shift, sat = CurSat();
        Q_EMIT KeyDown(c, s, sat);
    };
    switch (code) {
    case 69:
        // Code 69 exports the whole list with Ctrl and goes to the host without it.
        if (ctrl)
            SendExel(QString(), QString(), QString(), QString());
        else
            raiseKeyDown();
        return;
    // Wheel notches scroll one row and tell the host of the new row; the cursor keeps its window
    // row.
    case kWheelDownKey:
        if (pos < mx)
            setScrollPos(pos + 1, true);
        return;
    case kWheelUpKey:
        if (pos > 0)
            setScrollPos(pos - 1, true);
        return;
    case 38:
        if (m_windowRow > 0) {
            ChngSat(int16_t(m_windowRow - 1));
            return;
        }
        if (pos > 0)
            setScrollPos(pos - 1);
        Q_EMIT SatirChange(CurSat());
        return;
    case 40:
        // Moving down is refused once the cursor is past the last row: lastRow 4, position 0 and
        // window row 5 stop here, while window row 4 may still step to the empty row after it.
        if (m_windowRow + pos > m_model.lastRow)
            return;
        if (m_windowRow < m_windowLastRow)
            ChngSat(int16_t(m_windowRow + 1));
        else if (pos < mx)
            setScrollPos(pos + 1);
        Q_EMIT SatirChange(CurSat());
        return;
    case 33:
        // Pages by windowLastRow rows: position 12 with windowLastRow 9 goes to 3, and position 7
        // goes to 0.
        setScrollPos(pos > m_windowLastRow ? pos - m_windowLastRow : 0, true);
        return;
    case 34:
        // For example, maximum 20 with windowLastRow 9: position 5 goes to 14, and position 15
        // goes to 20.
        setScrollPos(pos < mx - m_windowLastRow ? pos + m_windowLastRow : mx, true);
        return;
    case 36:
        // With Ctrl the cursor goes to the first row; without it only the view goes to the left
        // edge.
        if (ctrl) {
            setScrollPos(0);
            ChngSat(0);
        } else {
            m_yatay->setValue(0);
        }
        return;
    case 35:
        if (ctrl) {
            setScrollPos(mx);
            // With Ctrl the cursor goes to the last row: lastRow 14 at maximum 5 gives window row
            // 9; lastRow 3 at maximum 0 gives row 3; an empty list (lastRow -1) moves no cursor.
            if (m_model.lastRow - scrollMax() >= 0)
                ChngSat(int16_t(m_model.lastRow - scrollMax()));
        } else {
            m_yatay->setValue(hmax);
        }
        return;
    case 37:
        // Sideways by one pixel, or by kHorizontalLargeStep with Ctrl, never past 0 or hmax.
        if (ctrl)
            m_yatay->setValue(h > kHorizontalLargeStep ? h - kHorizontalLargeStep : 0);
        else if (h >= 1)
            m_yatay->setValue(h - 1);
        return;
    case 39:
        if (ctrl)
            m_yatay->setValue(h < hmax - kHorizontalLargeStep ? h + kHorizontalLargeStep : hmax);
        else if (h < hmax)
            m_yatay->setValue(h + 1);
        return;
    case 45:
        insertRow();
        return;
    case 46: {
        const int abs = CurSat();
        // Deletion is only asked of the host, and only for a row that holds data;
        // OperasyonDeleteReturn then carries it out.
        if (abs >= 0 && abs <= m_model.lastRow)
            Q_EMIT OperasyonDelete(int16_t(abs));
        return;
    }
    case 13:
        // On a list that cannot be edited, this code goes to the host instead.
        if (m_editable)
            ChngMode(2, CurSat());
        else
            raiseKeyDown();
        return;
    default:
        break;
    }
    // Any other unshifted code from 33 to 111 opens the editor on an editable list; keyPressEvent
    // then types its character into the cell.
    if (code >= 33 && code <= 111 && shift == 0 && m_editable) {
        ChngMode(2, CurSat());
        return;
    }
    raiseKeyDown();
}

QString dclist::cutCellText(const QPoint &pos, QRect *cell) const
{
    for (int i = 0; i < int(m_boxes.size()); ++i) {
        const QRect box = columnBoxRect(i);
        // The first box under the pointer decides; a pointer on a box but below its rows gives no
        // text.
        if (box.width() <= 0 || !box.contains(pos))
            continue;
        // The cell rectangles of the picture (DclistPicture.cpp): six
        // pixels of the box's right edge and one below stay background.
        const DclistBoxPicture &pic = m_boxes[size_t(i)].picture;
        // For example, a box 80 pixels wide has 74 pixels for text.
        const int room = box.width() - 6;
        for (size_t r = 0; r < pic.rows.size(); ++r) {
            const DclistPictureCell &c = pic.rows[r];
            const int top = int(r) * kRowHeight + (c.belowBand ? kRowHeight : 0);
            if (!c.painted || pos.y() < top || pos.y() >= top + kRowHeight)
                continue;
            const QString text = c.visibleText();
            // Text that fits gives empty, and so no tooltip; only a cell whose text is cut shows
            // its whole text.
            if (room <= 0 || QFontMetrics(pic.cellFont).horizontalAdvance(text) <= room)
                return QString();
            *cell = QRect(box.left(), top, room, kRowHeight - 1);
            return text.trimmed();
        }
        return QString();
    }
    return QString();
}

bool dclist::viewportEvent(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        QRect cell;
        // cell receives the cell's rectangle only when text is returned.
        const QString whole = cutCellText(help->pos(), &cell);
        if (!whole.isEmpty()) {
            // Hidden again when the pointer leaves the cell.
            QToolTip::showText(help->globalPos(), whole, viewport(), cell);
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void dclist::mousePressEvent(QMouseEvent *e)
{
    const int x = int(e->position().x()), y = int(e->position().y());
    int box = -1;
    for (int i = 0; i < int(m_boxes.size()); ++i) {
        const QRect r = columnBoxRect(i);
        if (r.width() > 0 && r.contains(x, y)) {
            box = i;
            break;
        }
    }
    // Clicks outside every box and all clicks while editing are ignored.
    if (box < 0 || m_listMode == 2)
        return;
    // Fix() drops the fraction towards zero, so the header band gives row 0.
    const int row = m_baslikVar ? int(std::trunc(double(y - kRowHeight) / kRowHeight))
                                : y / kRowHeight;
    // In passive mode a click only moves the cursor, with no mouse signal and no sorting.
    if (m_listMode == 0) {
        ChngSat(int16_t(row));
        return;
    }
    // A click on the header band sorts that column when sorting is allowed, each click turning the
    // direction around.
    if (m_baslikVar && y < kRowHeight) {
        if (m_sort) {
            m_sortAscending = !m_sortAscending;
            sorting(int16_t(box));
        }
        return;
    }
    // The host gets 1, 2 or 4 for the left, right or middle button, and 0 for any other.
    int16_t button = 0;
    switch (e->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 4; break;
    default: break;
    }
    // ChngSat ignores a row below the window, but MouseDown is still raised with that row.
    ChngSat(int16_t(row));
    // The host gets the absolute row, the scroll position included.
    Q_EMIT MouseDown(button, int16_t(box), int16_t(absRow(row)));
}

void dclist::mouseDoubleClickEvent(QMouseEvent *)
{
    // A double click acts as code 13: it opens the editor on an editable list, otherwise it goes
    // to the host.
    browseKey(13, 0);
}

void dclist::wheelEvent(QWheelEvent *e)
{
    // Wheel notches arrive as the keys 254 and 255 through the hook.
    e->ignore();
}

void dclist::focusInEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusInEvent(e);
    // An open editor takes the focus on to itself, except while focusFirstBox is placing it on the
    // list's surface.
    if (m_editor->isVisible() && !m_keepFocusHere)
        m_editor->setFocus(Qt::OtherFocusReason);
    else
        m_hwnd = m_handle;
}

// Focus entering or leaving the list as a whole (its surface or its
// editor). A window losing activation is neither.
void dclist::onFocusChanged(QWidget *, QWidget *now)
{
    // A null new widget means the application lost activation; the list keeps its state.
    if (!now)
        return;
    const bool inside = now == this || isAncestorOf(now);
    // Only a change between inside and outside counts, so moving between the surface and the
    // editor does nothing.
    if (inside == m_focusInside)
        return;
    m_focusInside = inside;
    // The list moving the focus to itself is no entry from outside.
    if (inside && m_keepFocusHere)
        return;
    if (inside) {
        if (m_editor->isVisible()) {
            m_editor->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Entering the list makes the cursor row current (row 0 when it is off the window) and
        // browse mode on.
        ChngSat(m_windowRow >= 0 && m_windowRow <= m_windowLastRow ? m_windowRow : 0);
        ChngMode(1, m_windowRow);
        paintRow(m_windowRow, true);
    } else if (m_listMode == 1) {
        // Leaving while browsing goes to passive mode, which draws the cursor row without the
        // selection colours.
        ChngMode(0, 0);
    } else if (m_listMode == 2 && !m_model.isNumberColumn(m_editColumn)
               && m_editColumn < int(m_model.buffer.size())) {
        // Leaving while editing a text column keeps its text in the buffer; a number column's
        // buffer is always current already.
        m_model.buffer[size_t(m_editColumn)] = m_editor->text();
    }
}

// ---------------------------------------------------------------------------
// Sorting, search, export

void dclist::sorting(int16_t no)
{
    WaitCursor wait;
    // Sorting the data moves the rows under the window.
    m_model.sortRows(no, m_sortAscending);
    // The row under the cursor is another one now: the buffer follows it,
    // so that a later commit cannot write over a different row.
    loadCurrentRow();
    reyaz();
}

void dclist::Sorting2(int16_t no)
{
    WaitCursor wait;
    m_model.exchangeSortRows(no, m_sortAscending);
    loadCurrentRow();
    reyaz();
}

void dclist::FindKey(int16_t no, const QString &fkey)
{
    QPointer<dclist> self(this);
    // The key and each cell's first letter are upper-cased by Turkish rules before the comparison.
    const QString key = turkish::toUpper(fkey);
    for (;;) {
        // Events other than user input run on each step, so the list repaints while it moves; the
        // list may be destroyed meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!self)
            return;
        if (no < 0 || no >= m_model.columnCount() || m_windowRow < 0)
            return;
        const int abs = CurSat();
        // It never moves beyond the last row.
        if (abs >= m_model.lastRow)
            return;
        const QString first = turkish::toUpper(m_model.cellText(no, abs).left(1));
        // Stops on the first row whose first letter is not below the key: key "M" over "ALİ",
        // "BEKİR", "MEHMET" stops on the third.
        if (QString::compare(first, key, Qt::CaseSensitive) >= 0)
            return;
        browseKey(40, 0);
        if (!self || CurSat() == abs)
            return; // the cursor could not move: stop rather than spin
    }
}

void dclist::FindByName(const QString &secname, const QString &srctxt, int16_t Startpoint,
                        bool tamkod)
{
    // A negative Startpoint continues from where the last search stopped.
    if (Startpoint >= 0)
        m_findStart = Startpoint;
    if (m_findStart < 0)
        m_findStart = 0;
    const int col = m_model.findColumn(secname);
    if (col < 0)
        return;
    // An open editor is hidden during the search and shown again after it, the focus first moved
    // to the surface so that hiding it cannot send the focus away.
    const bool editing = m_listMode == 2 && m_editor->isVisible();
    const bool editorHadFocus = editing && m_editor->hasFocus();
    if (editing) {
        if (editorHadFocus)
            focusFirstBox();
        m_editor->hide();
    }
    const int d = m_model.findText(col, m_findStart, srctxt, tamkod);
    if (d >= 0) {
        // With tamkod the next search starts after the row found; without it, it starts on that
        // row again.
        m_findStart = int16_t(tamkod ? d + 1 : d);
        if (m_freeWork) {
            const int w = m_windowRow, m = scrollMax();
            // The cursor keeps its window row when possible: row 20 with cursor 3 and maximum 30
            // scrolls to 17. Row 40 scrolls to 30 with the cursor on 10, and row 1 scrolls to 0
            // with the cursor on 1.
            if (d - w >= 0 && d - w <= m) {
                setScrollPos(d - w);
            } else if (d - w > m) {
                setScrollPos(m);
                ChngSat(int16_t(d - m));
            } else {
                setScrollPos(0);
                ChngSat(int16_t(d));
            }
        } else if (d <= m_windowLastRow) {
            ChngSat(int16_t(d));
        }
    } else {
        MsgBox(QStringLiteral("Aranan Kayıt Bulunamadı !"), vbInformation | vbOKOnly,
               QStringLiteral("Tarvena"));
        // After a failed search the next search starts from row 0.
        m_findStart = 0;
    }
    if (editing) {
        m_editor->show();
        if (editorHadFocus)
            m_editor->setFocus(Qt::OtherFocusReason);
    }
}

void dclist::SendExel(const QString &Baslik, const QString &listtar, const QString &Ack1,
                      const QString &Ack2)
{
    // Exports at most as many rows as there are cells, even if lastRow counts further.
    const int rows = std::min(m_model.lastRow + 1, m_model.cellRows());
    SendExel(Baslik, listtar, Ack1, Ack2, rows,
             [this](int32_t r, int k) { return m_model.cell(k, int(r)); });
}

void dclist::SendExel(const QString &Baslik, const QString &listtar, const QString &Ack1,
                      const QString &Ack2, int32_t rows,
                      const std::function<FieldValue(int32_t, int)> &cell)
{
    WaitCursor wait;
    Workbook book;
    CellStyle bold;
    bold.bold = true;
    const int n = m_model.columnCount();
    // The sheet's layout: the bold title on row 1, the date (or the text as given) on row 2, Ack1
    // in the first and Ack2 in the last column of row 3, the bold headings on row 4 and the data
    // from row 5.
    book.setCell(1, 1, Baslik, bold);
    const QDate date = dateOfText(listtar);
    book.setCell(2, 1, date.isValid() ? QVariant(date) : QVariant(listtar));
    book.setCell(3, 1, Ack1);
    if (n > 0)
        book.setCell(3, n, Ack2);
    for (int k = 0; k < n; ++k)
        book.setCell(4, k + 1, this->Baslik(int16_t(k)), bold);
    for (int32_t r = 0; r < rows; ++r) {
        for (int k = 0; k < n; ++k) {
            const FieldValue v = cell(r, k);
            QVariant out;
            // Number columns keep each value's own kind, with empty and null left blank; date
            // columns write a date or empty text, and every other column writes text.
            switch (m_model.letter(k).unicode()) {
            case u'N':
            case u'B':
                switch (v.kind()) {
                case FieldValue::Kind::Empty:
                case FieldValue::Kind::Null: break;
                case FieldValue::Kind::Text:
                case FieldValue::Kind::Binary: out = v.toText(); break;
                case FieldValue::Kind::Date: out = v.toDate(); break;
                case FieldValue::Kind::Boolean: out = v.toBool(); break;
                default: out = v.toDouble(); break;
                }
                break;
            case u'T': {
                const QDate d = dateOfCell(v);
                out = d.isValid() ? QVariant(d) : QVariant(QString());
                break;
            }
            default:
                out = v.toText();
                break;
            }
            book.setCell(r + 5, k + 1, out);
        }
    }
    QString error;
    const QString path = book.saveToDocuments(QStringLiteral("Kitap"), &error);
    // An empty path means the workbook could not be saved, and then nothing is opened.
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("Excell Yüklü Değil veya Desteklenmeyen Versiyon"),
               vbInformation | vbOKOnly, QStringLiteral("Tarvena"));
        return;
    }
    openSavedWorkbook(path);
}
