// The text-mode preview control (see the header).
#include "printing/onizctl.h"

#include "core/NumberEntry.h"
#include "core/RawPrint.h"
#include "core/WheelHook.h"
#include "platform/Fonts.h"
#include "platform/GraphicPrinter.h"
#include "platform/MessageSeam.h"
#include "platform/WheelKeys.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <array>
#include <cmath>

namespace {

constexpr int kBar = 17; // 255 twips
// These are the font sizes in points that Zomm and Pan step through. A size that is not on this
// ladder is left as it is.
constexpr std::array<int, 11> kZoomLadder{6, 7, 8, 9, 10, 12, 16, 20, 24, 28, 36};
const QColor kRuleColor(192, 192, 192);
const QColor kCursorBack(255, 0, 0);

// The picture: shows the kept image.
class OnizSurface final : public QWidget {
public:
    // The surface fills white first because the image can be smaller than the surface until the
    // next Refresh.
    OnizSurface(QWidget *parent, const QImage *image) : QWidget(parent), m_image(image)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, *m_image);
    }

private:
    const QImage *m_image;
};

} // namespace

// A graphic print run: from the first SendPrinterWin to ClosePrinterWin.
struct onizctl::GraphicJob {
    // One painter draws on the current printer across all SendPrinterWin calls until
    // ClosePrinterWin ends it.
    QPainter painter;
    bool started = false; // the painter is active
    double y = 0;         // top of the next line, in printer pixels
    double pageHeight = 0;
};

// Keys and clicks on the picture reach eventFilter, and focus is forwarded to the picture. Both
// bars start at range 0, and any value change redraws. applyZoom sets the row height from the
// starting font size.
onizctl::onizctl(QWidget *parent) : QWidget(parent)
{
    m_picture = new OnizSurface(this, &m_image);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->installEventFilter(this);
    setFocusProxy(m_picture);
    m_odik = new QScrollBar(Qt::Vertical, this);
    m_odik->setObjectName(QStringLiteral("odik"));
    m_odik->setFocusPolicy(Qt::NoFocus);
    m_odik->setRange(0, 0);
    m_oyat = new QScrollBar(Qt::Horizontal, this);
    m_oyat->setObjectName(QStringLiteral("oyat"));
    m_oyat->setFocusPolicy(Qt::NoFocus);
    // A single step of 10 matches the 10-pixel step of Left and Right in handleKey.
    m_oyat->setSingleStep(10);
    m_oyat->setRange(0, 0);
    connect(m_odik, &QScrollBar::valueChanged, this, [this] { Refresh(); });
    connect(m_oyat, &QScrollBar::valueChanged, this, [this] { Refresh(); });
    // The wheel hook is removed again in the destructor.
    HookMouseWheel(m_picture);
    applyZoom();
    resize(400, 300);
}

onizctl::~onizctl()
{
    UnhookMouseWheel(m_picture);
    // A graphic run still open is ended here, so its painter and print job are finished.
    if (m_graphic)
        ClosePrinterWin();
    // An unfinished print run's file goes with the control (PrintSpoolFile).
}

QFont onizctl::viewFont(bool bold, bool underline) const
{
    QFont f(programFontFamily(QStringLiteral("Courier New")));
    f.setPointSize(m_fontSize);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

int32_t onizctl::TopLine() const
{
    return m_odik->value();
}

int onizctl::horizontalOffset() const
{
    return m_oyat->value();
}

int onizctl::horizontalRange() const
{
    return m_oyat->maximum();
}

// This counts whole rows only, rounding down. For example, 283 pixels with rows 16 high gives 17.
int onizctl::rowsThatFit() const
{
    return m_picture->height() / std::max(1, m_rowHeight);
}

// --- Document ------------------------------------------------------------------

int32_t onizctl::Add(const QString &ne, uint8_t tip)
{
    // firstText must be decided before add, because afterwards the first line's width is no longer
    // 0. Only the first non-empty text sets the horizontal range here.
    const bool firstText = m_doc.firstLineWidth() == 0 && !ne.isEmpty();
    const int32_t n = m_doc.add(ne, tip);
    // A negative answer means the document refused the line.
    if (n < 0) {
        // Shown once: a producer adding in a loop would otherwise raise one
        // box per line. Adding stays refused.
        if (!m_limitShown) {
            m_limitShown = true;
            MsgBox(QStringLiteral("Bellek Yetersiz\nKayıt Sayısı 65536 adet' ten Yüksek "
                                  "Olabilir.\nSeçmeli Olarak Listelemeyi Seçeniz."),
                   vbInformation | vbOKOnly, QStringLiteral("Tarvena Zidurara"));
        }
        return -1;
    }
    {
        // Signals are blocked so that raising the maximum never triggers a Refresh through the
        // bar.
        const QSignalBlocker block(m_odik);
        m_odik->setMaximum(n);
    }
    if (firstText) {
        const int w = QFontMetrics(viewFont()).horizontalAdvance(ne);
        m_oyat->setMaximum(std::max(0, w - m_picture->width()));
    }
    int32_t sayfa = m_doc.nextPage();
    int32_t count = n;
    // Listeners receive the document's nextPage and the new count n.
    Q_EMIT LineAdded(sayfa, count);
    return n;
}

// The document is emptied, the font returns to 10, and the cursor is removed. The port and
// condensed mode reset, and the line-limit message can show again.
void onizctl::Reset()
{
    m_doc.clear();
    m_fontSize = 10;
    m_cursor = -1;
    m_port = 0;
    m_condensed = false;
    m_limitShown = false;
    {
        // Both bars are blocked so zeroing their ranges causes no Refresh; applyZoom redraws once
        // afterwards.
        const QSignalBlocker b1(m_odik), b2(m_oyat);
        m_odik->setRange(0, 0);
        m_oyat->setRange(0, 0);
    }
    applyZoom();
}

// --- View ----------------------------------------------------------------------------

void onizctl::applyZoom()
{
    // The row height is the font height plus one pixel.
    m_rowHeight = QFontMetrics(viewFont()).height() + 1;
    setHorizontalFromResize();
    Refresh();
}

void onizctl::Zomm()
{
    // Zomm moves one step up the ladder and Pan one step down, for example 10 to 12 and back. At
    // either end, or off the ladder, the size stays the same, but the view is still recomputed and
    // redrawn.
    auto it = std::find(kZoomLadder.begin(), kZoomLadder.end(), m_fontSize);
    if (it != kZoomLadder.end() && it + 1 != kZoomLadder.end())
        m_fontSize = *(it + 1);
    applyZoom();
}

void onizctl::Pan()
{
    auto it = std::find(kZoomLadder.begin(), kZoomLadder.end(), m_fontSize);
    if (it != kZoomLadder.end() && it != kZoomLadder.begin())
        m_fontSize = *(it - 1);
    applyZoom();
}

void onizctl::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void onizctl::layoutParts()
{
    const int w = width(), h = height();
    m_odik->setGeometry(std::max(0, w - kBar), 0, kBar, std::max(0, h - kBar));
    m_oyat->setGeometry(0, std::max(0, h - kBar), std::max(0, w - kBar), kBar);
    // For example, 400×300 gives a 383×283 picture.
    m_picture->setGeometry(0, 0, std::max(0, w - kBar), std::max(0, h - kBar));
    m_odik->setPageStep(std::max(1, rowsThatFit()));
    setHorizontalFromResize();
    Refresh();
}

// The horizontal range as a resize or zoom sets it: from the second line.
void onizctl::setHorizontalFromResize()
{
    // This range is measured on the second line (index 1), whereas Add measures the first
    // non-empty text. With fewer than two lines the range is 0. The page step is a quarter of the
    // width, for example 383/4 = 95.75, which rounds to 96.
    const QSignalBlocker block(m_oyat);
    int range = 0;
    if (m_doc.lineCount() >= 2) {
        const int w = QFontMetrics(viewFont()).horizontalAdvance(m_doc.text(1));
        range = std::max(0, w - m_picture->width());
    }
    m_oyat->setRange(0, range);
    m_oyat->setPageStep(std::max(1, int(std::lround(m_picture->width() / 4.0))));
}

void onizctl::Refresh()
{
    // The image is kept at least 1×1 so painting always has a target.
    const QSize size = m_picture->size().expandedTo(QSize(1, 1));
    if (m_image.size() != size)
        m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    {
        QPainter p(&m_image);
        // Rows are rounded to the nearest whole number and the loop includes that count, so a
        // partly visible bottom row is drawn. For example, 283/16 = 17.7 rounds to 18, and rows 0
        // to 18 are drawn.
        const int rows = int(std::lround(double(m_picture->height()) / std::max(1, m_rowHeight)));
        for (int r = 0; r <= rows; ++r)
            drawRow(p, r, false);
    }
    // After the repaint, the cursor row is drawn highlighted again.
    MoveCursorRow(m_cursor);
}

// Draws screen row r: its page rule, then its text (a run of spaces as
// wide as the first line for an empty line), black on white or, for the
// cursor, white on red. A row past the last line shows no text.
void onizctl::drawRow(QPainter &p, int r, bool cursor)
{
    if (r < 0)
        return;
    const int y = r * m_rowHeight;
    // rowRect starts left of the image by the horizontal offset, so the text scrolls left. The
    // fill and clip stay within the visible width.
    const QRect rowRect(-horizontalOffset(), y, m_image.width() + horizontalOffset(), m_rowHeight);
    p.fillRect(QRect(0, y, m_image.width(), m_rowHeight), Qt::white);
    const int32_t line = TopLine() + r;
    // A grey rule is drawn above every line whose index is a multiple of pageLength; on screen row
    // 0 it falls just above the image.
    if (line % m_doc.pageLength() == 0) {
        p.setPen(kRuleColor);
        p.drawLine(0, y - 1, m_image.width(), y - 1);
    }
    if (line >= m_doc.lineCount())
        return;
    const uint8_t a = m_doc.attribute(line);
    // Attribute 1 gives bold, 2 underline, and 3 both; any other value is plain.
    const QFont f = viewFont(a == 1 || a == 3, a == 2 || a == 3);
    QString text = m_doc.text(line);
    if (text.isEmpty())
        text = QString(m_doc.firstLineWidth(), u' ');
    p.save();
    p.setClipRect(rowRect.intersected(QRect(0, y, m_image.width(), m_rowHeight)));
    p.setFont(f);
    if (cursor) {
        const QFontMetrics fm(f);
        // The red bar spans only the text's width, so an empty line gets a bar as wide as the
        // first line's run of spaces.
        p.fillRect(QRect(rowRect.left(), y, fm.horizontalAdvance(text), m_rowHeight), kCursorBack);
        p.setPen(Qt::white);
    } else {
        p.setPen(Qt::black);
    }
    p.drawText(rowRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p.restore();
}

// r is a screen row, not a document line, and −1 means no cursor. The old row is repainted plain
// before the new one is highlighted.
void onizctl::MoveCursorRow(int r)
{
    if (!m_image.isNull()) {
        QPainter p(&m_image);
        if (m_cursor >= 0)
            drawRow(p, m_cursor, false);
        m_cursor = r;
        if (m_cursor >= 0)
            drawRow(p, m_cursor, true);
    } else {
        m_cursor = r;
    }
    m_picture->update();
}

// --- Keys and mouse -------------------------------------------------------------

bool onizctl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_picture)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        handleKey(static_cast<QKeyEvent *>(event));
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *me = static_cast<QMouseEvent *>(event);
        // A click puts the cursor on the screen row under the pointer and is consumed. For
        // example, y 40 with rows 16 high gives row 2.
        MoveCursorRow(int(me->position().y()) / std::max(1, m_rowHeight));
        m_picture->setFocus();
        return true;
    }
    return false;
}

void onizctl::handleKey(QKeyEvent *event)
{
    // Wheel events come through the hook as their own key codes; other keys use the virtual key
    // code.
    const int code = isWheelKey(*event) ? event->key() : virtualKeyCode(*event);
    const int shift = keyShiftState(*event);
    QScrollBar *v = m_odik, *h = m_oyat;
    const int32_t count = m_doc.lineCount();
    const double pageRows = double(m_picture->height()) / std::max(1, m_rowHeight);
    // The wheel moves one line at a time whatever the modifiers. Its vertical value can reach
    // count, one past the last line's index.
    if (code == kWheelDownKey) {
        if (v->value() < count)
            v->setValue(v->value() + 1);
        return;
    }
    if (code == kWheelUpKey) {
        if (v->value() > 0)
            v->setValue(v->value() - 1);
        return;
    }
    // Only no modifier, or Ctrl alone (value 2), is accepted. With Ctrl, only Home and End act,
    // and they act on the vertical bar.
    if (shift != 0 && shift != 2)
        return;
    if (shift == 2 && code != kKeyHome && code != kKeyEnd)
        return;
    switch (code) {
    case kKeyDown:
        // Down moves the cursor until row rowsThatFit, then scrolls one line.
        if (m_cursor < rowsThatFit())
            MoveCursorRow(m_cursor + 1);
        else if (v->value() < count)
            v->setValue(v->value() + 1);
        break;
    case kKeyUp:
        if (m_cursor > 0)
            MoveCursorRow(m_cursor - 1);
        else if (v->value() > 0)
            v->setValue(v->value() - 1);
        break;
    case kKeyHome:
        (shift == 2 ? v : h)->setValue(0);
        break;
    case kKeyEnd:
        if (shift == 2)
            v->setValue(count);
        else
            h->setValue(h->maximum());
        break;
    case kKeyPageUp:
        // PageUp moves back by the fractional page size, rounded, and stops at 0. For example,
        // value 40 with 17.7 rows per page gives 22.
        if (pageRows >= v->value())
            v->setValue(0);
        else
            v->setValue(int(std::lround(v->value() - pageRows)));
        break;
    case kKeyPageDown:
        // When less than a page remains, PageDown goes straight to count. For example, count 100
        // and value 90 with 17.7 rows per page gives 100.
        if (count - pageRows > v->value())
            v->setValue(int(std::lround(v->value() + pageRows)));
        else
            v->setValue(count);
        break;
    case kKeyLeft:
        // Left and Right move 10 pixels, snapping to the end of the range when within 10 of it.
        h->setValue(h->value() < 11 ? 0 : h->value() - 10);
        break;
    case kKeyRight:
        h->setValue(h->value() >= h->maximum() - 10 ? h->maximum() : h->value() + 10);
        break;
    default:
        break;
    }
}

// --- Printing ----------------------------------------------------------------------

bool onizctl::OpenDosPrint()
{
    return m_spool.open();
}

bool onizctl::SendPrinter(int32_t ne)
{
    // A line outside the document is skipped, but the answer is still true. Each record is encoded
    // with the current condensed setting.
    if (ne >= 0 && ne < m_doc.lineCount())
        m_spool.write(m_doc.record(ne, m_condensed));
    return true;
}

void onizctl::CloseDosPrint()
{
    m_spool.submit();
}

// The first call opens the graphic run, and later calls reuse it until ClosePrinterWin. If
// starting fails, the job stays with started false and every line is skipped until the run is
// closed.
void onizctl::SendPrinterWin(int32_t ne)
{
    if (ne < 0 || ne >= m_doc.lineCount())
        return;
    if (!m_graphic) {
        m_graphic = std::make_unique<GraphicJob>();
        const QString title = gPrintTitle.isEmpty() ? QStringLiteral("Ön İzleme") : gPrintTitle;
        // A failure skips the printing silently, as any printer error here.
        if (beginGraphicPrint(title)) {
            if (m_graphic->painter.begin(&currentPrinter())) {
                m_graphic->started = true;
                const QPrinter &printer = currentPrinter();
                m_graphic->pageHeight =
                    printer.pageLayout().paintRectPixels(printer.resolution()).height();
            } else {
                endGraphicPrint(false);
            }
        }
    }
    GraphicJob &job = *m_graphic;
    if (!job.started)
        return;
    const uint8_t a = m_doc.attribute(ne);
    QFont f = viewFont(a == 1 || a == 3, a == 2 || a == 3);
    job.painter.setFont(f);
    const QFontMetricsF fm(f, job.painter.device());
    // A new page starts when the next line would run past the page height, but never before a
    // page's first line, so a line taller than the page still prints.
    if (job.y > 0 && job.y + fm.height() > job.pageHeight) {
        currentPrinter().newPage();
        job.y = 0;
    }
    // The text is drawn on its baseline, at the line's top plus the font's ascent.
    job.painter.drawText(QPointF(0, job.y + fm.ascent()), m_doc.text(ne));
    job.y += fm.height();
}

void onizctl::ClosePrinterWin()
{
    if (!m_graphic)
        return;
    // The job is moved out first, so m_graphic is already empty while the run ends.
    // endGraphicPrint learns whether the painter ended successfully, and only runs whose painter
    // started reach it.
    const std::unique_ptr<GraphicJob> job = std::move(m_graphic);
    if (job->started)
        endGraphicPrint(job->painter.end());
}
