// The paged report grid widget (see the header).
#include "printing/xgrid.h"

#include "core/NumberEntry.h"
#include "core/WheelHook.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "platform/OutputFiles.h"
#include "platform/SettingsStore.h"
#include "platform/WheelKeys.h"
#include "platform/Workbook.h"
#include "printing/ReportCells.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {

// Thickness in pixels of the vertical bar's column and the horizontal bar's row. layoutParts
// reserves it on the right of and below the list.
constexpr int kBar = 17;
// Width of the page scroll bar. resizeEvent skips layout until the widget is wider than this.
constexpr int kPageBarWidth = 60;

// The list: shows its kept picture.
class XgridList final : public QWidget {
public:
    // The list only shows the picture xgrid draws into m_listImage. It keeps a pointer to that
    // member, so a picture reallocated by drawList is still the one shown. Strong focus lets keys
    // reach the list. Mouse tracking delivers button-less moves, which listMouse needs to show the
    // sizing pointer.
    XgridList(QWidget *parent, const QImage *image) : QWidget(parent), m_image(image)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, *m_image);
    }

private:
    const QImage *m_image;
};

// Reads a font name and size from the "tarvena"/"quick" settings. A size that is not a number or
// lies outside 1–72 falls back to 10; for example " 12.5 " gives 12.5 and "100" gives 10.
QFont settingFont(const char *nameKey, const char *nameDef, const char *sizeKey)
{
    auto setting = [](const char *key, const char *def) {
        return settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                                    QString::fromLatin1(key), QString::fromLatin1(def));
    };
    QFont f(programFontFamily(setting(nameKey, nameDef)));
    bool ok = false;
    const double size = setting(sizeKey, "10").trimmed().toDouble(&ok);
    f.setPointSizeF(ok && size >= 1 && size <= 72 ? size : 10);
    return f;
}

// Any alignment other than Right or Centre is drawn left-aligned.
int qtAlign(reportcell::Align a)
{
    return a == reportcell::Right ? Qt::AlignRight : a == reportcell::Centre ? Qt::AlignHCenter
                                                                           : Qt::AlignLeft;
}

} // namespace

// Everything the list receives goes through eventFilter. The scroll bars take no focus, so keys
// stay with the list.
xgrid::xgrid(QWidget *parent) : QWidget(parent)
{
    m_list = new XgridList(this, &m_listImage);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->installEventFilter(this);
    setFocusProxy(m_list);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_vbar->setObjectName(QStringLiteral("VScroll1"));
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hbar->setObjectName(QStringLiteral("HScroll1"));
    m_hbar->setSingleStep(10);
    m_pageBar = new QScrollBar(Qt::Horizontal, this);
    m_pageBar->setObjectName(QStringLiteral("PageScroll"));
    m_pageBar->hide();
    for (QScrollBar *b : {m_vbar, m_hbar, m_pageBar})
        b->setFocusPolicy(Qt::NoFocus);
    m_approval = new QCheckBox(QStringLiteral("Onay"), this);
    m_approval->setObjectName(QStringLiteral("Check1"));
    m_approval->hide();
    // The approval box writes only to the page being shown; before the first page a click changes
    // no data.
    connect(m_approval, &QCheckBox::clicked, this, [this](bool on) {
        if (m_page >= 1)
            m_model.page(m_page).approved = on;
    });
    connect(m_vbar, &QScrollBar::valueChanged, this, [this] { Refresh(); });
    connect(m_hbar, &QScrollBar::valueChanged, this, [this] { Refresh(); });
    // changePage also sets this bar, under a blocker, so the check only guards against a second
    // change for the same page.
    connect(m_pageBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (v != m_page)
            changePage(v);
    });

    m_gap = 2;
    m_headFont = settingFont("gridbaslikfontname", "tahoma", "gridbaslikfontsize");
    m_detailFont = settingFont("griddetayfontname", "courier", "griddetayfontsize");
    m_passiveFore = QColor(0, 0, 0);
    m_passiveBack = QColor(128, 128, 128);
    m_zebraFore = QColor(255, 255, 255);
    m_zebraBack = QColor(192, 192, 192);
    m_selFore = QColor(255, 255, 0);
    m_selBack = QColor(128, 0, 0);
    m_capFore = QColor(255, 255, 255);
    m_capBack = QColor(0, 0, 128);
    m_border = QColor(128, 0, 128);
    // The row height must be measured before Reset, because Reset and layoutParts divide by it and
    // place the band by it.
    applyFontsAndColours();
    HookMouseWheel(m_list);
    resize(400, 300);
    Reset();
}

xgrid::~xgrid()
{
    UnhookMouseWheel(m_list);
}

// The row height is the taller of the two fonts' boxes for a probe with accented capitals and a
// descender. It is clamped to 1–255, so the many divisions by m_rowHeight never divide by zero.
// The colour setters call this only to remeasure; new colours appear at the next Refresh.
void xgrid::applyFontsAndColours()
{
    m_headFont.setBold(true);
    m_headFont.setUnderline(true);
    const QString probe = QStringLiteral("ĞÇjç");
    const int h = std::max(QFontMetrics(m_headFont).boundingRect(probe).height(),
                           QFontMetrics(m_detailFont).boundingRect(probe).height());
    m_rowHeight = std::clamp(h, 1, 255);
}

// --- Members ---------------------------------------------------------------------------

void xgrid::Reset()
{
    // Page -1 and column -1 mean none yet. The ranges are set under blockers so that Refresh runs
    // once, at the end, instead of once per valueChanged.
    m_model.clear();
    m_page = -1;
    m_column = -1;
    m_row = 0;
    m_totalWidth = 0;
    m_pageBar->hide();
    layoutParts();
    {
        const QSignalBlocker b1(m_vbar), b2(m_hbar);
        m_vbar->setRange(0, 0);
        m_hbar->setRange(0, 0);
    }
    m_vbar->setPageStep(std::max(1, m_list->height() / m_rowHeight));
    Refresh();
}

// A column the model refuses leaves the total width and the current column unchanged. Otherwise
// the new column becomes current, counted from 1. When the total exceeds the list, the horizontal
// range is their difference. For example, total 700 against a 383 px list gives a maximum of 317,
// and with 3 columns a page step of 105.
void xgrid::AddColons(const QString &capt, int16_t en, int32_t tip, uint8_t attr, uint8_t dosen)
{
    const double width = en < 0 ? QFontMetrics(m_detailFont).horizontalAdvance(capt) : en;
    if (!m_model.addColumn(XgridColumn{capt, width, tip, attr, dosen, 0}))
        return;
    m_column = m_model.columnCount();
    m_totalWidth += width + m_gap;
    const int inner = m_list->width();
    if (m_totalWidth > inner) {
        const QSignalBlocker block(m_hbar);
        const int range = int(m_totalWidth - inner);
        m_hbar->setMaximum(range);
        if (range >= 1)
            m_hbar->setPageStep(std::max(1, range / m_model.columnCount()));
    }
}

// The new page is empty, so the vertical range is reset. The grid then switches to it, which is
// always the last page. The page bar appears only once there are two pages.
void xgrid::NewPage(const QString &Ack1, const QString &Ack2, bool check)
{
    if (!m_model.newPage(Ack1, Ack2, check))
        return;
    {
        const QSignalBlocker b1(m_vbar), b2(m_pageBar);
        m_vbar->setRange(0, 0);
        m_pageBar->setRange(1, m_model.pageCount());
    }
    changePage(m_model.pageCount());
    if (m_model.pageCount() >= 2)
        m_pageBar->show();
}

// The vertical range grows only when the new row belongs to the page on screen. The row number is
// returned truncated to 16 bits.
int16_t xgrid::CreateRow(uint8_t attrib)
{
    const int n = m_model.createRow(attrib);
    if (n > 0 && m_model.pageCount() == m_page)
        setVerticalRange();
    return int16_t(n);
}

void xgrid::Add(int16_t col, const FieldValue &ne)
{
    if (m_page < 1)
        return;
    m_model.add(col, ne);
}

// An unknown column name is ignored.
void xgrid::AddbyName(const QString &colname, const FieldValue &ne)
{
    const int col = m_model.columnByName(colname);
    if (col >= 0)
        m_model.add(col, ne);
}

// -1 for either argument selects the current row or column.
FieldValue xgrid::data(int16_t row, int16_t col) const
{
    return m_model.data(row == -1 ? m_row : row, col == -1 ? m_column : col);
}

void xgrid::data(int16_t row, int16_t col, const FieldValue &ne)
{
    m_model.setData(row == -1 ? m_row : row, col == -1 ? m_column : col, ne);
}

// Out-of-range numbers are ignored, as in CurrentColon and CurrentRow.
void xgrid::CurrentPage(int16_t ne)
{
    if (ne >= 1 && ne <= m_model.pageCount())
        changePage(ne);
}

void xgrid::CurrentColon(int16_t ne)
{
    if (ne >= 1 && ne <= m_model.columnCount())
        m_column = ne;
}

void xgrid::CurrentRow(int16_t ne)
{
    if (ne >= 1 && ne <= m_model.rowCount())
        m_row = ne;
}

// The packed colour value is converted by colorFromOle. Nothing is redrawn here.
void xgrid::PassiveColor(uint32_t fore, uint32_t back)
{
    m_passiveFore = colorFromOle(fore);
    m_passiveBack = colorFromOle(back);
    applyFontsAndColours();
}

void xgrid::ZebraColor(uint32_t fore, uint32_t back)
{
    m_zebraFore = colorFromOle(fore);
    m_zebraBack = colorFromOle(back);
    applyFontsAndColours();
}

void xgrid::SelectedColor(uint32_t fore, uint32_t back)
{
    m_selFore = colorFromOle(fore);
    m_selBack = colorFromOle(back);
    applyFontsAndColours();
}

void xgrid::CaptionColor(uint32_t fore, uint32_t back)
{
    m_capFore = colorFromOle(fore);
    m_capBack = colorFromOle(back);
    applyFontsAndColours();
}

void xgrid::BorderColor(uint32_t fore)
{
    m_border = colorFromOle(fore);
    applyFontsAndColours();
}

// --- Pages, layout, drawing ---------------------------------------------------------------

int xgrid::listRows() const
{
    // Whole rows that fit, row 0 being the captions. For example, 200 px at 15 px per row gives
    // 13, that is 12 data rows.
    return m_list->height() / m_rowHeight;
}

void xgrid::setVerticalRange()
{
    const int rows = m_page >= 1 ? m_model.page(m_page).rowCount : 0;
    const QSignalBlocker block(m_vbar);
    // The maximum lets the last row sit at the bottom. For example, 30 rows with 13 screen rows
    // (12 for data) give 18, and value 18 shows rows 19–30. A page that fits gets 0.
    m_vbar->setMaximum(rows > listRows() - 2 ? std::max(0, rows - (listRows() - 1)) : 0);
}

void xgrid::changePage(int p)
{
    m_page = p;
    {
        const QSignalBlocker block(m_pageBar);
        // Blocked so that setting the bar does not call changePage again.
        m_pageBar->setValue(p);
    }
    m_approval->setChecked(m_model.page(p).approved);
    setVerticalRange();
    // Shown at once only while the list has the focus; otherwise at the
    // next redraw.
    if (m_listFocus)
        Refresh();
}

void xgrid::resizeEvent(QResizeEvent *)
{
    // Too small for the band and bars; the last layout is kept.
    if (width() > kPageBarWidth && height() > 30) {
        layoutParts();
        Refresh();
    }
}

void xgrid::layoutParts()
{
    // The band takes two row heights at the top. The list sits below it, with the vertical bar to
    // its right and the horizontal bar beneath. The approval box goes at the top right. The page
    // bar lies on the band's second line, over the vertical bar's column.
    const int w = width(), h = height(), top = 2 * m_rowHeight;
    const int listW = std::max(0, w - kBar), listH = std::max(0, h - (top + kBar));
    m_list->setGeometry(0, top, listW, listH);
    m_vbar->setGeometry(listW, top, kBar, listH);
    m_hbar->setGeometry(0, top + listH, listW, kBar);
    m_approval->adjustSize();
    m_approval->move(w - m_approval->width(), 0);
    m_pageBar->setGeometry(listW - kPageBarWidth, top - m_rowHeight, kPageBarWidth + kBar,
                           m_rowHeight);
    // The horizontal range is recomputed from the total column width for the new list width.
    const int range = int(m_totalWidth) - listW;
    const QSignalBlocker block(m_hbar);
    m_hbar->setMaximum(range > 0 ? range : 0);
    if (range > 0 && m_model.columnCount() > 0)
        m_hbar->setPageStep(std::max(1, range / m_model.columnCount()));
    m_vbar->setPageStep(std::max(1, listRows()));
    setVerticalRange();
}

void xgrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Only the kept band picture is shown; drawBand is not called here.
    p.fillRect(rect(), m_passiveBack);
    p.drawImage(0, 0, m_band);
}

void xgrid::Refresh()
{
    drawBand();
    drawList();
    update();
    m_list->update();
}

// The picture is reallocated only when its size changes. Without a page the band stays blank. The
// page number is right-aligned on the second line and stops short of the page bar once that bar is
// shown.
void xgrid::drawBand()
{
    const QSize size(std::max(1, width()), 2 * m_rowHeight);
    if (m_band.size() != size)
        m_band = QImage(size, QImage::Format_RGB32);
    m_band.fill(m_passiveBack);
    if (m_page < 1)
        return;
    QPainter p(&m_band);
    p.setFont(m_headFont);
    p.setPen(m_passiveFore);
    const XgridPage &pg = m_model.page(m_page);
    const int listW = m_list->width();
    p.drawText(QRect(0, 0, size.width(), m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter, pg.ack1);
    p.drawText(QRect(0, m_rowHeight, size.width(), m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
               pg.ack2);
    const int right = (m_model.pageCount() >= 2 ? listW - kPageBarWidth : listW) - 2;
    p.drawText(QRect(0, m_rowHeight, std::max(0, right), m_rowHeight),
               Qt::AlignRight | Qt::AlignVCenter, QString::number(m_page));
}

void xgrid::drawList()
{
    const QSize size = m_list->size().expandedTo(QSize(1, 1));
    if (m_listImage.size() != size)
        m_listImage = QImage(size, QImage::Format_RGB32);
    // Filling with the border colour makes the gaps between columns show as borders.
    m_listImage.fill(m_border);
    QPainter p(&m_listImage);
    if (m_page < 1 || m_model.columnCount() == 0) {
        // With no page or no columns, only alternating stripes are drawn.
        for (int r = 0; r < listRows(); ++r)
            p.fillRect(0, r * m_rowHeight, size.width(), m_rowHeight,
                       r % 2 == 1 ? m_zebraBack : m_passiveBack);
        return;
    }
    QFont bold = m_detailFont;
    bold.setBold(true);
    // Starting at minus the scroll value shifts every column left as the bar moves right.
    double x = -m_hbar->value();
    for (int c = 0; c < m_model.columnCount(); ++c) {
        XgridColumn &col = const_cast<XgridModel &>(m_model).column(c);
        const QRect r(int(x), 0, int(col.width), m_rowHeight);
        p.fillRect(r, m_capBack);
        p.setFont(bold);
        p.setPen(m_capFore);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, col.caption);
        // The right edge is stored in the model for drawBorders and the sizing hit test in
        // listMouse.
        col.rightEdge = int(x + col.width);
        x += col.width + m_gap;
    }
    for (int s = 1; s < listRows(); ++s)
        drawDataRow(p, s);
    drawBorders(p);
}

// Screen row s (from 1) of every column: the page's row at the vertical
// position + s, or an empty cell past the page's last row.
void xgrid::drawDataRow(QPainter &p, int s)
{
    const XgridPage &pg = m_model.page(m_page);
    // For example, scroll value 5 and screen row 1 show page row 6, which is model row firstRow +
    // 6.
    const int index = m_vbar->value() + s; // row of the page, from 1
    const bool exists = index <= pg.rowCount;
    const int row = pg.firstRow + index;
    const uint8_t rowStyle = exists ? m_model.rowStyle(row) : 0;
    const bool total = exists && rowStyle == kXgridTotalRow;
    // Odd screen rows get zebra colours. A total row always uses the selection colours. The cursor
    // row uses them swapped, but only while the list has the focus.
    QColor back = s % 2 == 1 ? m_zebraBack : m_passiveBack;
    QColor fore = s % 2 == 1 ? m_zebraFore : m_passiveFore;
    if (total) {
        back = m_selBack;
        fore = m_selFore;
    } else if (m_listFocus && s == m_cursor) {
        back = m_selFore;
        fore = m_selBack;
    }
    double x = -m_hbar->value();
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const XgridColumn &col = m_model.column(c);
        const QRect r(int(x), s * m_rowHeight, int(col.width), m_rowHeight);
        p.fillRect(r, back);
        if (exists) {
            // The style bits are 1 bold, 2 italic, 4 underline and 8 strike-out. Total rows are
            // bold only; other rows combine the column's and the row's bits.
            const uint8_t style = total ? 1 : uint8_t(col.style | rowStyle);
            QFont f = m_detailFont;
            f.setBold(style & 1);
            f.setItalic(style & 2);
            f.setUnderline(style & 4);
            f.setStrikeOut(style & 8);
            p.save();
            // Clipping keeps long text out of the next column.
            p.setClipRect(r);
            p.setFont(f);
            p.setPen(fore);
            p.drawText(r, qtAlign(reportcell::xgridAlign(col.type)) | Qt::AlignVCenter
                              | Qt::TextSingleLine,
                       reportcell::xgridText(m_model.cell(row, c), col.type));
            p.restore();
        }
        x += col.width + m_gap;
    }
}

void xgrid::drawBorders(QPainter &p)
{
    // A gap of 0 leaves no room for borders. Otherwise each column gets a strip of gap width at
    // its right edge, over the full height including the caption row.
    if (m_gap == 0)
        return;
    for (int c = 0; c < m_model.columnCount(); ++c)
        p.fillRect(m_model.column(c).rightEdge, 0, m_gap, m_listImage.height(), m_border);
}

// Only the old and new cursor rows are repainted into the kept picture, not the whole list. The
// new row is stored even when nothing can be drawn. Without focus the new row is not highlighted,
// so losing focus shows the old row plain.
void xgrid::moveCursor(int screenRow)
{
    const int old = m_cursor;
    m_cursor = screenRow;
    if (m_page < 1 || m_model.columnCount() == 0 || m_listImage.isNull())
        return;
    QPainter p(&m_listImage);
    if (old >= 1 && old < listRows())
        drawDataRow(p, old);
    if (m_listFocus && m_cursor >= 1 && m_cursor < listRows())
        drawDataRow(p, m_cursor);
    drawBorders(p);
    m_list->update();
}

// --- Keys and mouse ----------------------------------------------------------------------

bool xgrid::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses are consumed. Focus and mouse events are observed and then passed on.
    if (watched != m_list)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        listKey(static_cast<QKeyEvent *>(event));
        return true;
    case QEvent::FocusIn:
        m_listFocus = true;
        moveCursor(m_cursor);
        Refresh();
        return false;
    case QEvent::FocusOut:
        m_listFocus = false;
        moveCursor(m_cursor);
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        listMouse(event);
        return false;
    default:
        return false;
    }
}

void xgrid::listKey(QKeyEvent *event)
{
    const bool wheel = isWheelKey(*event);
    // Wheel keys keep their Qt key code; other keys are compared by virtual key code.
    const int code = wheel ? event->key() : virtualKeyCode(*event);
    const int shift = keyShiftState(*event);
    // Clamps to the bar's range. The resulting valueChanged redraws through Refresh.
    auto scroll = [](QScrollBar *b, int v) { b->setValue(std::clamp(v, 0, b->maximum())); };
    if (code == kWheelUpKey) {
        scroll(m_vbar, m_vbar->value() - 1);
        return;
    }
    if (code == kWheelDownKey) {
        scroll(m_vbar, m_vbar->value() + 1);
        return;
    }
    auto page = [this](int p) {
        if (p >= 1 && p <= m_model.pageCount())
            CurrentPage(int16_t(p));
    };
    // Shift state 2 changes pages, with Down/PageUp going forward and Up/PageDown going back, or
    // scrolls the columns one page step.
    if (shift == 2) {
        switch (code) {
        case kKeyDown: case kKeyPageUp: page(m_page + 1); break;
        case kKeyUp: case kKeyPageDown: page(m_page - 1); break;
        case kKeyHome: page(1); break;
        case kKeyEnd: page(m_model.pageCount()); break;
        case kKeyLeft: scroll(m_hbar, m_hbar->value() - m_hbar->pageStep()); break;
        case kKeyRight: scroll(m_hbar, m_hbar->value() + m_hbar->pageStep()); break;
        default: break;
        }
        return;
    }
    if (shift == 1) {
        if (code == kKeyHome)
            scroll(m_vbar, 0);
        else if (code == kKeyEnd)
            scroll(m_vbar, m_vbar->maximum());
        return;
    }
    if (shift != 0)
        return;
    switch (code) {
    // The cursor walks down to the last screen row; after that the rows scroll under it.
    case kKeyDown:
        if (m_cursor < listRows() - 1)
            moveCursor(m_cursor + 1);
        else
            scroll(m_vbar, m_vbar->value() + 1);
        break;
    case kKeyUp:
        if (m_cursor > 1) {
            moveCursor(m_cursor - 1);
        } else {
            moveCursor(1);
            scroll(m_vbar, m_vbar->value() - 1);
        }
        break;
    case kKeyPageDown: scroll(m_vbar, m_vbar->value() + m_vbar->pageStep()); break;
    case kKeyPageUp: scroll(m_vbar, m_vbar->value() - m_vbar->pageStep()); break;
    case kKeyHome: scroll(m_hbar, 0); break;
    case kKeyEnd: scroll(m_hbar, m_hbar->maximum()); break;
    case kKeyLeft: scroll(m_hbar, m_hbar->value() - 10); break;
    case kKeyRight: scroll(m_hbar, m_hbar->value() + 10); break;
    default: break;
    }
}

// A move without a drag marks the column whose right edge lies within 2 px of the pointer. A left
// press there starts a drag. Any other press away from an edge moves the cursor to the screen row
// under the pointer, and the caption row is ignored.
void xgrid::listMouse(QEvent *event)
{
    auto *me = static_cast<QMouseEvent *>(event);
    const QPoint pos = me->position().toPoint();
    if (event->type() == QEvent::MouseMove && !m_resizing) {
        m_sizing = -1;
        for (int c = 0; c < m_model.columnCount(); ++c) {
            if (std::abs(pos.x() - m_model.column(c).rightEdge) <= 2) {
                m_sizing = c;
                break;
            }
        }
        if (m_sizing >= 0)
            m_list->setCursor(Qt::SizeHorCursor);
        else
            m_list->unsetCursor();
        return;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (m_sizing >= 0 && me->button() == Qt::LeftButton) {
            m_resizing = true;
            m_pressX = pos.x();
        } else if (m_sizing < 0) {
            const int s = pos.y() / m_rowHeight;
            if (s >= 1)
                moveCursor(s);
        }
        return;
    }
    if (event->type() == QEvent::MouseButtonRelease && m_resizing) {
        m_resizing = false;
        const int dx = pos.x() - m_pressX;
        XgridColumn &col = const_cast<XgridModel &>(m_model).column(m_sizing);
        // A width is never made negative. The horizontal maximum shifts by the same drag distance.
        col.width = std::max(0.0, col.width + dx);
        {
            const QSignalBlocker block(m_hbar);
            m_hbar->setMaximum(std::max(0, m_hbar->maximum() + dx));
        }
        m_sizing = -1;
        m_list->unsetCursor();
        Refresh();
    }
}

// --- Outputs ----------------------------------------------------------------------------

bool xgrid::OpenDosPrint()
{
    // The spool file collects the lines until CloseDosPrint submits it.
    return m_spool.open();
}

void xgrid::CloseDosPrint()
{
    m_spool.submit();
}

bool xgrid::DosDirectPrint(const QString &ne, bool PrnLineFeed, bool koyu, bool Cizili, bool italik)
{
    // The printer bytes for a line and its attributes are built by the model.
    return m_spool.write(XgridModel::lineBytes(ne, PrnLineFeed, koyu, Cizili, italik));
}

void xgrid::yazdosprint()
{
    // The wait cursor is restored on both the failure path and the success path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!OpenDosPrint()) {
        QApplication::restoreOverrideCursor();
        MsgBox(QStringLiteral("Dos Yazıcı Dosyası Açılamadı"), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena"));
        return;
    }
    // Each line is wrapped in these two control characters before it is written.
    const QString condensedOn(QChar(0x0F)), condensedOff(QChar(0x12));
    for (const XgridPrintLine &l : m_model.printLines(window()->windowTitle()))
        if (!DosDirectPrint(condensedOn + l.text + condensedOff, true, l.bold, l.underline,
                            l.italic))
            break; // the run is lost; CloseDosPrint reports it
    CloseDosPrint();
    QApplication::restoreOverrideCursor();
}

bool xgrid::OpenExcell()
{
    // Each export gets a fresh workbook, replacing any earlier one.
    m_book = std::make_unique<Workbook>();
    return true;
}

void xgrid::yazexcell(const QString &Baslik, int16_t sayfa)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error, path;
    // sayfa counts from 0, while the model's pages count from 1. A failed export or save leaves
    // the path empty.
    if (OpenExcell() && m_model.exportPage(*m_book, Baslik, sayfa + 1, &error))
        path = m_book->saveToDocuments(output::plainFileBase(Baslik, QStringLiteral("Kitap")),
                                       &error);
    // The workbook is released before any message is shown.
    m_book.reset();
    QApplication::restoreOverrideCursor();
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("Excell Yüklü Değil veya Desteklenmeyen Versiyon"),
               vbQuestion | vbOKOnly, QStringLiteral("Tarvena"));
        return;
    }
    // Only a saved export is remembered and opened.
    m_lastWorkbook = path;
    openSavedWorkbook(path);
}
