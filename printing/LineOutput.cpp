// The line-output engine on the graphic printer and the raw print path.
#include "printing/LineOutput.h"

#include "core/RawPrint.h"
#include "platform/GraphicPrinter.h"
#include "platform/MessageSeam.h"
#include "platform/RawPrintSink.h"
#include "printing/LinePrinterCodec.h"
#include "printing/PrintSettings.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

const QString kOpenFailed = QStringLiteral("Yazdırma işi başlatılamadı.");

QFont defaultFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.25);
    return f;
}

// What a field of en columns holds on the line printer, without the
// padding: a number too long for it is "#" over its width, a longer text
// loses its end (its start when aligned right).
QString heldText(const QString &text, int en, int align)
{
    if (en <= 0 || text.size() <= en)
        return text;
    if (lineprinter::isNumberText(text))
        return QString(en, u'#');
    return align == lineprinter::AlignRight ? text.right(en) : text.left(en);
}

} // namespace

LineOutput::LineOutput() : m_font(defaultFont()) {}

LineOutput::~LineOutput()
{
    // A job its host left open is not complete: it is dropped, not printed.
    if (m_type == 1)
        abortGraphic();
    else if (m_type == 2)
        rawprint::reset();
}

bool LineOutput::OpenPrinter(uint8_t printertip, const QString &wPDocname, bool Condanced, bool wide)
{
    bool open = m_type != 0;
    if (!open) {
        if (printertip == 1)
            open = openGraphic(wPDocname);
        else if (printertip == 2)
            open = openRaw(Condanced);
        if (open)
            m_type = printertip;
    }
    m_pages = 0;
    m_wide = wide;
    return open;
}

bool LineOutput::openGraphic(const QString &docName)
{
    if (!beginGraphicPrint(docName))
        return false; // reported
    QPrinter &printer = currentPrinter();
    printer.setPageOrientation(gPrintOrientation == 2 ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&printer)) {
        m_painter.reset();
        endGraphicPrint(false); // a PDF that could not start is reported there
        if (isPrinterInstalled())
            MsgBox(kOpenFailed, vbExclamation);
        return false;
    }
    QFont bold = m_font;
    bold.setBold(true);
    const QFontMetricsF fm(bold, &printer);
    const double height = fm.height();
    const double printable = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    const double lines = height > 0 ? std::floor(printable / height) : 0;
    if (height <= 0 || std::lround(height) <= 0 || lines > 255 || lines < 1) {
        abortGraphic();
        MsgBox(kOpenFailed + QStringLiteral("\nSayfaya yazı tipinin %1 satırı sığıyor; en çok 255 "
                                            "satır yazılabilir.")
                                 .arg(qint64(lines)),
               vbExclamation);
        return false;
    }
    m_lineHeight = int(std::lround(height));
    m_linesPerPage = int(lines);
    m_userLinesPerPage = gPrintLinesPerPage;
    gPrintLinesPerPage = uint8_t(m_linesPerPage);
    m_painter->setFont(m_font);
    m_docPages = 0;
    m_left = m_top = m_right = 0;
    m_bottom = m_lineHeight;
    return true;
}

bool LineOutput::openRaw(bool condensed)
{
    m_buffer.clear();
    if (condensed)
        m_buffer += lineprinter::kSI;
    m_condensed = condensed;
    if (!OpenRawPrinter(gPrintLinesPerPage)) {
        m_buffer.clear();
        MsgBox(kOpenFailed + QStringLiteral("\nSatır yazıcısı bulunamadı: yüklü bir yazıcı yok."),
               vbExclamation);
        return false;
    }
    return true;
}

// Drops an open graphic job: nothing of it reaches the printer or a file.
void LineOutput::abortGraphic()
{
    if (m_painter) {
        currentPrinter().abort();
        m_painter->end();
        m_painter.reset();
    }
    endGraphicPrint(false);
    if (m_type == 1)
        gPrintLinesPerPage = m_userLinesPerPage;
    m_type = 0;
}

void LineOutput::ClosePrinter()
{
    if (m_continuous || m_type == 0)
        return;
    if (m_type == 1) {
        const bool painted = m_painter->end();
        m_painter.reset();
        if (!endGraphicPrint(painted) && isPrinterInstalled())
            MsgBox(QStringLiteral("Yazdırma işi yazıcıya gönderilemedi."), vbExclamation);
        gPrintLinesPerPage = m_userLinesPerPage;
    } else {
        CloseRawPrinter(); // reports a job it cannot hand over
    }
    m_buffer.clear();
    m_type = 0;
}

void LineOutput::CloseSurekliBaski()
{
    if (!m_continuous)
        return;
    m_continuous = false;
    ClosePrinter();
}

int16_t LineOutput::YeniSayfa()
{
    ++m_pages;
    if (m_type == 1) {
        if (m_docPages > 0)
            currentPrinter().newPage();
        ++m_docPages;
        m_left = m_top = m_right = 0;
        m_bottom = m_lineHeight;
    } else if (m_type == 2) {
        RawStartPage();
    }
    m_lines = 0;
    return m_pages;
}

void LineOutput::SayfaBitti(bool PageFeed)
{
    if (m_type == 2 && PageFeed) {
        for (int line = m_lines + 1; line <= gPrintLinesPerPage; ++line) {
            m_buffer += lineprinter::styledField(QStringLiteral(" "), false, false, false);
            sendRawLine();
        }
        RawEndPage();
    }
    // A graphic page ends when the next one starts or the document ends.
    m_lines = 0;
}

double LineOutput::columnWidth() const
{
    const QPrinter &printer = currentPrinter();
    const double width = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    return width / (m_wide ? 242 : 132);
}

void LineOutput::Lprint(const QString &ne, int16_t en, bool LineFeed, uint8_t algn, bool koyu,
                        bool italik, bool altcizgi, bool Ustcizgi)
{
    if (m_type == 1) {
        QFont f = m_font;
        f.setBold(koyu);
        f.setUnderline(altcizgi);
        f.setItalic(italik);
        f.setStrikeOut(Ustcizgi);
        m_painter->setFont(f);
        const double width = (en > 0 ? en : ne.size()) * columnWidth();
        m_right = int(std::lround(m_left + width));
        const QRect rect(m_left, m_top, m_right - m_left, m_bottom - m_top);
        int flags = Qt::AlignTop | Qt::TextSingleLine;
        flags |= algn == lineprinter::AlignRight    ? Qt::AlignRight
                 : algn == lineprinter::AlignCentre ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
        // The field holds what it holds on the line printer; a text wider
        // than the field on paper is narrowed to fit, as a condensed line
        // printer narrows its characters, never cut and never turned to "#".
        const QString text = heldText(ne, en, algn);
        const QFontMetricsF fm(f, m_painter->device());
        const double advance = fm.horizontalAdvance(text);
        m_painter->save();
        m_painter->setClipRect(rect);
        if (advance > rect.width() && rect.width() > 0) {
            const double scale = rect.width() / advance;
            m_painter->translate(rect.left(), 0);
            m_painter->scale(scale, 1.0);
            const QRectF wide(0, rect.top(), advance, rect.height());
            m_painter->drawText(wide, flags, text);
        } else {
            m_painter->drawText(rect, flags, text);
        }
        m_painter->restore();
        m_left = m_right;
    } else if (m_type == 2) {
        m_buffer += lineprinter::styledField(lineprinter::fitField(ne, en, algn), koyu, italik,
                                             altcizgi);
    } else {
        return;
    }
    if (LineFeed)
        endLine();
}

void LineOutput::LinePrint(int16_t en, bool koyu, bool LineFeed)
{
    if (m_type == 1) {
        const int end = int(std::lround(m_left + en * columnWidth()));
        const int y = int(std::lround(m_top + (m_bottom - m_top) / 2.0));
        m_painter->setPen(QPen());
        m_painter->drawLine(m_left, y, end, y);
        m_left = m_right = end;
    } else if (m_type == 2) {
        m_buffer += lineprinter::styledField(QString(qMax<int>(en, 0), u'_'), koyu, false, false);
    } else {
        return;
    }
    if (LineFeed)
        endLine();
}

void LineOutput::endLine()
{
    ++m_lines;
    if (m_type == 1) {
        m_left = 0;
        m_top = m_bottom;
        m_bottom += m_lineHeight;
    } else {
        sendRawLine();
    }
}

void LineOutput::sendRawLine()
{
    m_buffer += lineprinter::kCrLf;
    // The line is bytes of the code page already: straight to the job
    // (RawPrint would decode and encode them again, unchanged).
    rawprint::write(m_buffer);
    m_buffer.resize(0); // keeps its room for the next line
}
