// The book page view: forwarding to the book it holds, the scroll range,
// the highlighted row and the painting of the visible rows.
#include "books/ykoniz.h"

#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {

// In zebra mode, even-numbered lines get this grey and odd ones stay white.
const QColor kEvenRow(232, 232, 232);
// Fills the row at the selected screen position, painted over the zebra colour.
const QColor kSelectedRow(255, 200, 200);

// Paints one row's cells into rect, each cell over its grid columns.
void paintRow(QPainter &p, const BookRow &row, const QRect &rect, double unit, const QFont &font)
{
    QFont f = font;
    f.setBold(row.bold);
    p.setFont(f);
    p.setPen(Qt::black);
    for (const BookCell &cell : row.cells) {
        const int left = int(std::lround(unit * cell.from));
        const int right = int(std::lround(unit * cell.to));
        if (cell.rule) {
            // A rule cell is a horizontal line across its columns at the row's vertical middle.
            // For a row with top 0 and height 13, y = lround(6.5) = 7.
            const int y = int(std::lround(rect.top() + (rect.bottom() + 1 - rect.top()) / 2.0));
            p.drawLine(left, y, right, y);
            continue;
        }
        const QRect box(left, rect.top(), right - left, rect.height());
        const int align = cell.align == BookCell::Right    ? Qt::AlignRight
                          : cell.align == BookCell::Centre ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
        // Text is clipped to its own cell so long text cannot run into the next column. The
        // save/restore pair drops the clip before the next cell.
        p.save();
        p.setClipRect(box);
        p.drawText(box, align | Qt::AlignVCenter | Qt::TextSingleLine, cell.text);
        p.restore();
    }
}

} // namespace

ykoniz::ykoniz(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("ykoniz"));
    setFont(programFont(QStringLiteral("Tahoma"), 8.25, false));
    // The row height is at least 1 because redraw, resizeEvent and mousePressEvent all divide by
    // it.
    m_rowHeight = qMax(1, QFontMetrics(font()).height());
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    dik = verticalScrollBar();
    dik->setObjectName(QStringLiteral("dik"));
    // The range stays 0..0 until ShowGosteri sets it from the line count.
    dik->setRange(0, 0);
    dik->setSingleStep(1);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
}

ykoniz::~ykoniz() = default;

// Journal -------------------------------------------------------------------

bool ykoniz::YevmiyeRapor(bool ana, bool grup, bool yaban)
{
    // Every build starts a new book: a selection read again after another
    // computer's commit drops what it fed before.
    m_journal = std::make_unique<JournalBook>();
    // Records which book is held, 1 for the journal here and 2 for the ledger. redraw paints rows
    // only when this is non-zero.
    m_kind = 1;
    return m_journal->YevmiyeRapor(ana, grup, yaban);
}

// Each setter passes its value to the held journal and does nothing when journal() gives null.
void ykoniz::yevYno(int32_t ne) { if (auto *b = journal()) b->yevYno(ne); }
void ykoniz::yevFtip(uint8_t ne) { if (auto *b = journal()) b->yevFtip(ne); }
void ykoniz::yevFisNo(int32_t ne) { if (auto *b = journal()) b->yevFisNo(ne); }
void ykoniz::yevKod(const QString &ne) { if (auto *b = journal()) b->yevKod(ne); }
void ykoniz::yevTar(const QDate &ne) { if (auto *b = journal()) b->yevTar(ne); }
void ykoniz::yevAck(const QString &ne) { if (auto *b = journal()) b->yevAck(ne); }
void ykoniz::yevBrc(Currency ne) { if (auto *b = journal()) b->yevBrc(ne); }
void ykoniz::yevAla(Currency ne) { if (auto *b = journal()) b->yevAla(ne); }
void ykoniz::YevmiyeEkle(bool gecmis) { if (auto *b = journal()) b->YevmiyeEkle(gecmis); }
void ykoniz::yevmiyeBitti() { if (auto *b = journal()) b->yevmiyeBitti(); }

QString ykoniz::GetYevData(int32_t no, const QString &tip) const
{
    const JournalBook *b = journalBook();
    return b ? b->GetYevData(no, tip) : QString();
}

// General ledger ------------------------------------------------------------

bool ykoniz::KebirRapor(bool ay, bool yeni, bool yaban)
{
    // Replaces any ledger built before and starts a new one.
    m_ledger = std::make_unique<LedgerBook>();
    m_kind = 2;
    return m_ledger->KebirRapor(ay, yeni, yaban);
}

// These forward to the held ledger, and do nothing when ledger() gives null.
void ykoniz::KebTar(const QDate &ne) { if (auto *b = ledger()) b->KebTar(ne); }
void ykoniz::KebFis(int32_t ne) { if (auto *b = ledger()) b->KebFis(ne); }
void ykoniz::KebYno(int32_t ne) { if (auto *b = ledger()) b->KebYno(ne); }
void ykoniz::KebAck(const QString &ne) { if (auto *b = ledger()) b->KebAck(ne); }
void ykoniz::KebKod(const QString &ne) { if (auto *b = ledger()) b->KebKod(ne); }
void ykoniz::KebBrc(Currency ne) { if (auto *b = ledger()) b->KebBrc(ne); }
void ykoniz::KebAla(Currency ne) { if (auto *b = ledger()) b->KebAla(ne); }
void ykoniz::KebirEkle(bool gecmis) { if (auto *b = ledger()) b->KebirEkle(gecmis); }
void ykoniz::KebirBitti() { if (auto *b = ledger()) b->KebirBitti(); }

QString ykoniz::GetKebData(int32_t no, const QString &kol) const
{
    const LedgerBook *b = ledgerBook();
    return b ? b->GetKebData(no, kol) : QString();
}

// Both books ----------------------------------------------------------------

int32_t ykoniz::sayfa() const
{
    // When a journal is held it answers first; the ledger is asked only after that. With no book,
    // the result is 0 or false.
    if (const JournalBook *b = journalBook())
        return b->sayfa();
    if (const LedgerBook *b = ledgerBook())
        return b->sayfa();
    return 0;
}

int32_t ykoniz::ListCount() const
{
    if (const JournalBook *b = journalBook())
        return b->ListCount();
    if (const LedgerBook *b = ledgerBook())
        return b->ListCount();
    return 0;
}

int32_t ykoniz::Sayfasi(int32_t no) const
{
    if (const JournalBook *b = journalBook())
        return b->Sayfasi(no);
    if (const LedgerBook *b = ledgerBook())
        return b->Sayfasi(no);
    return 0;
}

bool ykoniz::failed() const
{
    if (const JournalBook *b = journalBook())
        return b->failed();
    if (const LedgerBook *b = ledgerBook())
        return b->failed();
    return false;
}

int32_t ykoniz::firstLine() const { return dik->value() + 1; }

void ykoniz::setScrollRange()
{
    // Every line can stand at the top: a 32-bit range, however long the
    // book.
    dik->setRange(0, qMax(0, ListCount() - 1));
}

void ykoniz::ShowGosteri()
{
    m_shownOn = true;
    setScrollRange();
    // setValue(0) reaches scrollContentsBy only when the value changes. Otherwise the redraw is
    // called directly, so every case redraws exactly once.
    const bool moved = dik->value() != 0;
    dik->setValue(0); // redraws through scrollContentsBy when it moves
    if (!moved)
        redraw();
}

void ykoniz::Zebra(bool ne)
{
    m_zebra = ne;
    redraw();
}

// The deltas are ignored, and the whole visible image is painted again from firstLine.
void ykoniz::scrollContentsBy(int, int)
{
    redraw();
}

void ykoniz::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    // A page step is the number of whole rows that fit. A 400-pixel viewport with 13-pixel rows
    // gives 30.
    dik->setPageStep(qMax(1, viewport()->height() / m_rowHeight));
    redraw();
}

void ykoniz::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_selected = int32_t(std::floor(e->position().y() / m_rowHeight));
    redraw();
}

void ykoniz::redraw()
{
    const QSize size = viewport()->size();
    // The rows are painted into an off-screen image, which paintEvent only copies. The image is at
    // least 1×1 and is rebuilt only when the viewport size changes.
    if (m_image.size() != size)
        m_image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    m_shown.clear();
    if (m_shownOn && m_kind != 0) {
        const int32_t count = ListCount();
        const int32_t first = firstLine();
        // The row cut by the bottom edge is drawn too.
        const int32_t last = first + size.height() / m_rowHeight;
        // The width is divided into 126 grid columns; a width of 1260 gives a unit of 10 pixels.
        const double unit = size.width() / 126.0;
        const BookHeadSettings head = BookHeadSettings::current();
        QPainter p(&m_image);
        int top = 0;
        for (int32_t no = first; no <= last && no <= count; ++no) {
            const int bottom = top + m_rowHeight;
            const QRect rowRect(0, top, size.width(), bottom - top);
            if (m_zebra)
                p.fillRect(rowRect, no % 2 == 1 ? QColor(Qt::white) : kEvenRow);
            ShownRow shown;
            shown.line = no;
            shown.top = top;
            shown.bottom = bottom;
            int32_t page = 0;
            if (const JournalBook *b = journalBook()) {
                JournalLine line;
                if (b->line(no, line))
                    shown.row = JournalViewRow(line, head);
                page = line.page;
            } else if (const LedgerBook *b = ledgerBook()) {
                LedgerLine line;
                if (b->line(no, line))
                    shown.row = LedgerViewRow(line, head);
                page = line.page;
            }
            const bool selected = no - first == m_selected;
            if (selected)
                p.fillRect(rowRect, kSelectedRow);
            paintRow(p, shown.row, rowRect, unit, font());
            m_shown.push_back(std::move(shown));
            // The page of the selected line is emitted on every redraw, whether from a scroll, a
            // resize or a click. The book window copies it into its start-page box.
            if (selected)
                Q_EMIT SayfaDegisti(page);
            top = bottom;
        }
    }
    // The image changed off screen, so the viewport is asked to repaint and show it.
    viewport()->update();
}

void ykoniz::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.drawImage(0, 0, m_image);
}
