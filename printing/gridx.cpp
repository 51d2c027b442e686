// The report grid widget (see the header).
#include "printing/gridx.h"

#include "core/NumberEntry.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "platform/OutputFiles.h"
#include "platform/SettingsStore.h"
#include "platform/Workbook.h"
#include "printing/ReportCells.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// These are the scroll bars' thicknesses in pixels. They are taken off the control's size to get
// the picture area.
constexpr int kBarWidth = 18;  // dik
constexpr int kBarHeight = 17; // yat (255 twips)

// The drawing surface: shows the kept picture, nothing else.
class GridxSurface final : public QWidget {
public:
    // The surface only points at the grid's m_image, so it paints whatever redraw last left there.
    // Opaque painting skips erasing because redraw keeps the image at the surface's size and fills
    // all of it.
    GridxSurface(QWidget *parent, const QImage *image) : QWidget(parent), m_image(image)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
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

// Any alignment other than Right or Centre falls back to left.
int qtAlign(reportcell::Align a)
{
    switch (a) {
    case reportcell::Right: return Qt::AlignRight;
    case reportcell::Centre: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// Paints one cell: fill, then the text in the cell's style, clipped.
void paintCell(QPainter &p, const QRect &r, const QColor &back, const QColor &fore,
               const QFont &font, const QString &text, int align)
{
    // The fill happens even when the text is empty, so an empty cell still shows its row colour.
    p.fillRect(r, back);
    if (text.isEmpty())
        return;
    // save and restore stop the clip, font and pen from carrying over to the next cell drawn with
    // the same painter.
    p.save();
    p.setClipRect(r);
    p.setFont(font);
    p.setPen(fore);
    // Two pixels of air at either side, so neighbouring texts never touch.
    p.drawText(r.adjusted(2, 0, -2, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p.restore();
}

// Each style bit sets one font attribute on its own. A style of 0 gives the base font plain; bold
// plus italic gives a bold italic font.
QFont styledFont(const QFont &base, uint8_t style)
{
    QFont f = base;
    f.setBold(style & GridxBold);
    f.setItalic(style & GridxItalic);
    f.setUnderline(style & GridxUnderline);
    f.setStrikeOut(style & GridxStrike);
    return f;
}

} // namespace

// The surface receives keys, focus and clicks through eventFilter. The scroll bars take no focus,
// so keys always reach the grid or its surface. Any scroll value change redraws the picture.
gridx::gridx(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_picture = new GridxSurface(this, &m_image);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setFocusPolicy(Qt::StrongFocus);
    m_picture->installEventFilter(this);
    setFocusProxy(nullptr);
    m_yat = new QScrollBar(Qt::Horizontal, this);
    m_yat->setObjectName(QStringLiteral("yat"));
    // A page step of 100 matches the 100-pixel jump that modified Left and Right make in
    // handleKey.
    m_yat->setPageStep(100);
    m_yat->setFocusPolicy(Qt::NoFocus);
    m_dik = new QScrollBar(Qt::Vertical, this);
    m_dik->setObjectName(QStringLiteral("dik"));
    m_dik->setFocusPolicy(Qt::NoFocus);
    connect(m_yat, &QScrollBar::valueChanged, this, [this] { redraw(); });
    connect(m_dik, &QScrollBar::valueChanged, this, [this] { redraw(); });
    // setDefaults runs before the first layout, because layout and drawing read the row height,
    // fonts and colours it sets.
    setDefaults();
    resize(300, 200);
}

gridx::~gridx() = default;

// The state of a new control: fonts from the user settings, measures,
// gap, colours.
void gridx::setDefaults()
{
    const QString name = settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                                              QStringLiteral("griddetayfontname"),
                                              QStringLiteral("tahoma"));
    bool ok = false;
    double size = settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                                       QStringLiteral("griddetayfontsize"), QStringLiteral("9"))
                      .trimmed()
                      .toDouble(&ok);
    // A setting that does not parse, or lies outside 1 to 72 points, falls back to 9. For example,
    // "abc" or "100" both give 9.
    if (!ok || size < 1 || size > 72)
        size = 9;
    m_font = QFont(programFontFamily(name));
    m_font.setPointSizeF(size);
    QFont bold = m_font;
    bold.setBold(true);
    // The row height is measured on the bold font so that bold cells fit. The heading is one pixel
    // taller, and the minimum of 1 keeps the later divisions by row height meaningful.
    const int h = QFontMetrics(bold).height();
    m_rowHeight = std::max(1, h);
    m_headHeight = m_rowHeight + 1;
    m_selected = 1;
    m_gap = 1;
    m_quickRefresh = false;
    m_capBack = QColor(255, 0, 0);
    m_capFore = Qt::white;
    m_oddBack = QColor(240, 240, 240);
    m_oddFore = Qt::black;
    m_evenBack = Qt::white;
    m_evenFore = QColor(50, 50, 50);
    m_selBack = QColor(192, 255, 192);
    m_selFore = QColor(32, 92, 32);
    m_back = palette().color(QPalette::Window);
}

// The column goes to the model, and the ranges are updated so the horizontal bar covers the new
// total width. Nothing is repainted until Refresh.
void gridx::AddColon(const QString &Baslik, int32_t tipi, int16_t eni, uint8_t Onda, uint8_t grup,
                     const QString &sembol)
{
    m_model.addColumn(GridxColumn{Baslik, tipi, eni, Onda, grup, sembol});
    updateRanges();
}

int32_t gridx::CreateNewRow()
{
    // The row is only added to the model. Ranges and picture stay as they were until Refresh, so
    // many rows can be added without redrawing.
    return m_model.createRow();
}

void gridx::Add(uint8_t kol, uint8_t tipi, const FieldValue &data)
{
    // With QuickRefresh on, every cell set repaints the whole grid and updates the ranges. With it
    // off, nothing is shown until Refresh.
    m_model.setCell(kol, tipi, data);
    if (m_quickRefresh)
        Refresh();
}

// back1/fore1 colour the even rows and back2/fore2 the odd ones. Rows count from 1, so row 1 takes
// back2/fore2. The new colours show at the next redraw.
void gridx::Colors(uint32_t capback, uint32_t capfore, uint32_t back1, uint32_t fore1,
                   uint32_t back2, uint32_t fore2, uint32_t selback, uint32_t selfore)
{
    m_capBack = colorFromOle(capback);
    m_capFore = colorFromOle(capfore);
    m_evenBack = colorFromOle(back1);
    m_evenFore = colorFromOle(fore1);
    m_oddBack = colorFromOle(back2);
    m_oddFore = colorFromOle(fore2);
    m_selBack = colorFromOle(selback);
    m_selFore = colorFromOle(selfore);
}

void gridx::BackColor(uint32_t bacgrcolor)
{
    m_back = colorFromOle(bacgrcolor);
}

// Clear removes rows through clearRows and repaints. Reset instead clears the whole model and
// returns fonts, colours, gap and selection to their defaults.
void gridx::Clear()
{
    m_model.clearRows();
    Refresh();
}

void gridx::Reset()
{
    m_model.clear();
    setDefaults();
    layoutParts();
}

void gridx::Refresh()
{
    // The ranges follow the rows too, not only a resize, so a grid filled
    // after it was shown can be scrolled to its last row.
    updateRanges();
    redraw();
}

FieldValue gridx::GetData(int32_t satir, int32_t kolon, bool Formatli) const
{
    return m_model.data(satir, kolon, Formatli);
}

// An empty path means either step failed, because path is only assigned when exportTo succeeds.
// One message covers both cases. On success the path is kept for lastWorkbook and the file is
// opened.
void gridx::excell(const QString &Baslik)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Workbook book;
    QString error;
    QString path;
    if (m_model.exportTo(book, Baslik, &error))
        path = book.saveToDocuments(output::plainFileBase(Baslik, QStringLiteral("Kitap")), &error);
    QApplication::restoreOverrideCursor();
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("Excel Yüklü Değil veya Desteklenmeyen Veriyon.."), vbExclamation,
               QStringLiteral("Tarvena"));
        return;
    }
    m_lastWorkbook = path;
    openSavedWorkbook(path);
}

// --- Layout and drawing ---------------------------------------------------------

void gridx::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

// The vertical bar sits on the right and the horizontal bar at the bottom; the picture takes the
// rest. Sizes are clamped at 0 for a control smaller than a bar. For example, 300×200 gives a
// 282×183 picture.
void gridx::layoutParts()
{
    const int w = width(), h = height();
    m_dik->setGeometry(std::max(0, w - kBarWidth), 0, kBarWidth, std::max(0, h - kBarHeight));
    m_yat->setGeometry(0, std::max(0, h - kBarHeight), std::max(0, w - kBarWidth), kBarHeight);
    m_picture->setGeometry(0, 0, std::max(0, w - kBarWidth), std::max(0, h - kBarHeight));
    Refresh();
}

// One line's height goes to the heading, hence the minus 1. For example, a bar 183 high with rows
// 16 high gives 183/16 = 11, so 10 lines. With 25 rows the vertical maximum is 15, which shows
// rows 16 to 25.
void gridx::updateRanges()
{
    // A byte's worth of lines at most; a grid too low for one line shows none.
    m_visible = std::clamp(m_dik->height() / std::max(1, m_rowHeight) - 1, 0, 255);
    m_dik->setPageStep(std::max(1, m_visible));
    const int rows = m_model.rowCount();
    m_dik->setRange(0, rows > m_visible ? rows - m_visible : 0);
    // The horizontal maximum is how far the columns extend past the surface. For example, 500
    // pixels of columns on a 282-pixel surface can scroll by 218.
    const int total = m_model.totalWidth(m_gap);
    const int surface = m_picture->width();
    m_yat->setRange(0, total > surface ? total - surface : 0);
}

void gridx::redraw()
{
    const QSize size = m_picture->size();
    // The image is recreated only when the size changes. It is kept at least 1×1 so a zero-sized
    // surface still has something to paint into.
    if (m_image.size() != size)
        m_image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(m_back);
    {
        // This painter lives in its own block so it ends before paintLine opens another painter on
        // the same image.
        QPainter p(&m_image);
        QFont bold = m_font;
        bold.setBold(true);
        // x starts at minus the horizontal value, so scrolling shifts every column left. Columns
        // wholly outside the picture are skipped, and each step adds width plus gap, leaving the
        // gap in the background colour.
        int x = -m_yat->value();
        for (int kol = 1; kol <= m_model.columnCount(); ++kol) {
            const GridxColumn &c = m_model.column(kol);
            if (x + c.width >= 0 && x < size.width()) {
                paintCell(p, QRect(x, 0, c.width, m_headHeight), m_capBack, m_capFore, bold,
                          c.caption, Qt::AlignHCenter);
            }
            x += c.width + m_gap;
        }
    }
    // Every screen line is painted, so lines past the last row are still cleared to their zebra
    // fill. The selection shows only while m_focus is set.
    for (int line = 1; line <= m_visible; ++line)
        paintLine(line, m_focus && line == m_selected);
    m_picture->update();
}

// Paints screen line `line` (from 1) of every column.
void gridx::paintLine(int line, bool selected)
{
    if (line < 1 || line > m_visible || m_image.isNull())
        return;
    QPainter p(&m_image);
    const int32_t row = m_dik->value() + line;
    const int y = m_headHeight + (line - 1) * m_rowHeight;
    const bool odd = row % 2 == 1;
    const QColor back = selected ? m_selBack : odd ? m_oddBack : m_evenBack;
    const QColor fore = selected ? m_selFore : odd ? m_oddFore : m_evenFore;
    const bool exists = row <= m_model.rowCount();
    int x = -m_yat->value();
    for (int kol = 1; kol <= m_model.columnCount(); ++kol) {
        const GridxColumn &c = m_model.column(kol);
        if (x + c.width >= 0 && x < m_image.width()) {
            const QRect r(x, y, c.width, m_rowHeight);
            // Lines past the last row, and cells the model has no entry for, get only the fill.
            const GridxCell *cell = exists ? m_model.cell(row, kol) : nullptr;
            if (!cell) {
                p.fillRect(r, back);
            } else {
                // A marked cell swaps the selection colours, whatever its row: the selection
                // foreground becomes the fill and the selection background becomes the text
                // colour.
                const bool marked = cell->style & GridxMarked;
                paintCell(p, r, marked ? m_selFore : back, marked ? m_selBack : fore,
                          styledFont(m_font, cell->style), m_model.text(row, kol),
                          qtAlign(reportcell::gridxAlign(c.type)));
            }
        }
        x += c.width + m_gap;
    }
}

// Only the old and the new line are repainted, not the whole picture.
void gridx::moveSelection(int line)
{
    if (line == m_selected)
        return;
    const int old = m_selected;
    m_selected = line;
    paintLine(old, false);
    paintLine(m_selected, true);
    m_picture->update();
}

// --- Keys and mouse -----------------------------------------------------------------

void gridx::keyPressEvent(QKeyEvent *event)
{
    handleKey(event);
}

void gridx::handleKey(QKeyEvent *event)
{
    int16_t code = keyDownCode(*event);
    int16_t shift = keyShiftState(*event);
    // Any of Shift, Ctrl or Alt counts as a modifier. With one, Home and End go to the top or
    // bottom of the rows; without one, they go to the left or right end.
    const bool mod = (shift & 7) != 0;
    QScrollBar *v = m_dik, *h = m_yat;
    switch (code) {
    case kKeyHome:
        (mod ? v : h)->setValue(0);
        return;
    case kKeyEnd:
        (mod ? v : h)->setValue((mod ? v : h)->maximum());
        return;
    case kKeyPageUp:
        if (!mod) {
            // PageUp and PageDown move by the number of visible lines, clamped to the range. With
            // a modifier they fall through to KeyDown.
            v->setValue(std::max(0, v->value() - m_visible));
            return;
        }
        break;
    case kKeyPageDown:
        if (!mod) {
            v->setValue(std::min(v->maximum(), v->value() + m_visible));
            return;
        }
        break;
    case kKeyUp:
        if (m_selected > 1)
            moveSelection(m_selected - 1);
        else
            v->setValue(v->value() - 1);
        return;
    case kKeyDown:
        // Down moves the selection until the last visible line, then scrolls down one row, clamped
        // at the maximum.
        if (m_selected < m_visible)
            moveSelection(m_selected + 1);
        else
            v->setValue(v->value() + 1);
        return;
    case kKeyLeft:
        // Left and Right scroll by 1 pixel, or by 100 with a modifier.
        h->setValue(h->value() - (mod ? 100 : 1));
        return;
    case kKeyRight:
        h->setValue(h->value() + (mod ? 100 : 1));
        return;
    default:
        break;
    }
    // Keys the grid does not use, including modified PageUp and PageDown, go to the window. A key
    // whose code is 0 is dropped.
    if (code != 0)
        Q_EMIT KeyDown(code, shift);
}

// Focus arriving or leaving only sets the flag; it shows at the next redraw.
// Focus moving between the grid and its surface leaves it set: the old
// one loses it before the new one gains it.
void gridx::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_focus = true;
}

void gridx::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_focus = false;
}

// Only the surface's events are handled here. Keys are consumed, while focus and mouse events
// return false so the surface still processes them.
bool gridx::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_picture)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        handleKey(static_cast<QKeyEvent *>(event));
        return true;
    case QEvent::FocusIn:
        m_focus = true;
        return false;
    case QEvent::FocusOut:
        m_focus = false;
        return false;
    case QEvent::MouseButtonPress:
        mousePressed(static_cast<QMouseEvent *>(event));
        return false;
    case QEvent::MouseButtonRelease:
        mouseReleased(static_cast<QMouseEvent *>(event));
        return false;
    default:
        return false;
    }
}

void gridx::mousePressed(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // A press on the heading row does nothing.
    if (pos.y() < m_headHeight)
        return;
    m_pressed = true;
    m_picture->setCursor(Qt::SizeHorCursor);
    // For example, with a heading 17 high and rows 16 high, a press at y 50 gives (50−17)/16 + 1 =
    // 3. The result is clamped to the visible lines.
    m_selected = std::clamp((pos.y() - m_headHeight) / m_rowHeight + 1, 1, std::max(1, m_visible));
    m_pressColumn = 0;
    int x = -m_yat->value();
    // The pressed column is the one whose width plus trailing gap contains x. It stays 0 when the
    // press is right of the last column.
    for (int kol = 1; kol <= m_model.columnCount(); ++kol) {
        const int w = m_model.column(kol).width;
        if (pos.x() >= x && pos.x() < x + w + m_gap) {
            m_pressColumn = kol;
            break;
        }
        x += w + m_gap;
    }
    m_pressX = pos.x();
    redraw();
}

void gridx::mouseReleased(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    m_picture->unsetCursor();
    const int dx = event->position().toPoint().x() - m_pressX;
    // A drag of more than 5 pixels changes the pressed column's width by that amount; for example,
    // 80 dragged by +30 becomes 110. Widths of 2 or less, or above 32767, are refused. A shorter
    // move only selected a line.
    if (std::abs(dx) > 5 && m_pressColumn > 0) {
        const int w = m_model.column(m_pressColumn).width + dx;
        if (w > 2 && w <= 32767)
            m_model.setColumnWidth(m_pressColumn, int16_t(w));
    }
    // Refresh picks up the new width in the horizontal range and repaints.
    Refresh();
}
