// The report printer engine: page layout and its targets.
#include "printing/ReportPrinter.h"

#include "core/NumberEntry.h"
#include "core/CompanyParameters.h"
#include "platform/Colors.h"
#include "platform/GraphicPrinter.h"
#include "platform/MessageSeam.h"
#include "platform/OutputFiles.h"
#include "platform/RawPrintSink.h"
#include "printing/LinePrinterCodec.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// This is the caption of every warning the engine shows.
const QString kTitle = QStringLiteral("Tarvena");

void warn(const QString &text)
{
    // Only an OK button is offered, so the user just acknowledges each printing failure.
    MsgBox(text, vbQuestion | vbOKOnly, kTitle);
}

// A double as a plain number text ("-1234.5"), as FormatNumberText reads it.
QString plainNumber(double d)
{
    // "-0" becomes "0", so a total of negative zero prints as zero.
    QString s = PlainNumberText(d, 10);
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

// Rounds half to even, as a page position is rounded.
int roundHalfEven(double v)
{
    // The rounding follows the current rounding mode, which defaults to nearest-even: 12.5 gives
    // 12 and 13.5 gives 14.
    return int(std::nearbyint(v)); // the default rounding mode is to nearest even
}

// Places text into line from character start (1-based) without making the
// line longer; a start outside the line is a failure.
bool place(QString &line, int start, const QString &text)
{
    // start is 1-based and must fall inside the line. A start of 0 or less, for example from a
    // heading wider than the line, fails.
    if (start < 1 || start > line.size())
        return false;
    // The text is clipped so the line never grows: with a line of 10, start 8 and text "abcde", n
    // is 3 and "abc" is written.
    const int n = qMin<int>(text.size(), int(line.size()) - start + 1);
    line.replace(start - 1, n, text.left(n));
    return true;
}

QString dateFormatOf(QChar type)
{
    // Only column letters T, K and D are dates. Every other letter gives an empty pattern.
    switch (type.unicode()) {
    case u'T': return QStringLiteral("dd.MM.yyyy");
    case u'K': return QStringLiteral("dd.MM.yy");
    case u'D': return QStringLiteral("dd.MM");
    default: return QString();
    }
}

} // namespace

ReportPrinter::ReportPrinter()
{
    // This font's metrics set the character cell of the graphic layout.
    m_font = QFont(QStringLiteral("DejaVu Sans"));
    m_font.setPointSizeF(9);
}

ReportPrinter::~ReportPrinter()
{
    // An open job is aborted here, not finished, so nothing of a run that never reached
    // ClosePrinter is handed over.
    if (m_open)
        dropOutput();
    restorePointer();
}

// --- Columns and values --------------------------------------------------------

void ReportPrinter::Add(const QString &antc, const QString &isim, int16_t Daren, int16_t Genen,
                        int16_t sdot, int16_t wdot, int16_t xdot, uint8_t Onda, uint8_t Toplambakiye)
{
    // An empty letter passes, as it always did: such a column prints nothing.
    if (antc.size() > 1 || (antc.size() == 1 && !QStringLiteral("antckdANTCKD").contains(antc)))
        return;
    // Letters are stored upper-cased, so "n" and "N" are the same type. An empty letter gives a
    // null type, which every target leaves blank.
    Column c;
    c.type = antc.isEmpty() ? QChar() : antc.toUpper()[0];
    c.heading = isim;
    c.Daren = Daren;
    c.Genen = Genen;
    c.sdot = sdot;
    c.wdot = wdot;
    c.xdot = xdot;
    c.Onda = Onda;
    // Toplambakiye 1 sums the column's values into the total, and 2 keeps the last value (see
    // Bilgi and commitRowTotals).
    c.Toplambakiye = Toplambakiye;
    m_columns.append(c);
}

void ReportPrinter::Clear()
{
    m_columns.clear();
    m_open = false;
}

FieldValue ReportPrinter::Bilgi(int16_t nr) const
{
    // A number outside the columns answers an empty value.
    return nr >= 0 && nr < m_columns.size() ? m_columns[nr].value : FieldValue();
}

void ReportPrinter::Bilgi(int16_t nr, const FieldValue &value)
{
    if (nr < 0 || nr >= m_columns.size())
        return;
    Column &c = m_columns[nr];
    c.value = value;
    // Amounts wait in pending until Lprint commits the row. A page closed for a group break inside
    // Lprint therefore shows totals without the row that starts the next group. Each call in mode
    // 1 adds again.
    if (c.Toplambakiye == 1) {
        c.pending += LeadingNumber(value.toText());
    } else if (c.Toplambakiye == 2) {
        c.last = LeadingNumber(value.toText());
        c.pendingLast = true;
    }
}

void ReportPrinter::commitRowTotals()
{
    for (Column &c : m_columns) {
        c.total += c.pending;
        // In mode 2 the last value replaces the total: values 5, then 8 on later rows, give a
        // total of 8.
        if (c.pendingLast)
            c.total = c.last;
        c.pending = 0;
        c.pendingLast = false;
    }
}

double ReportPrinter::total(int column) const
{
    // A column outside the list answers 0.
    return column >= 0 && column < m_columns.size() ? m_columns[column].total : 0;
}

void ReportPrinter::wPToplamReset()
{
    for (Column &c : m_columns) {
        c.total = 0;
        c.pending = 0;
        c.pendingLast = false;
    }
}

// --- Status of the line printer ----------------------------------------------

QString ReportPrinter::statusMessage(uint8_t status)
{
    // 48 is tested first because it has bit 32 set (48 = 32 + 16) and would otherwise read as
    // "Kağıt Yok".
    if (status == 48)
        return QStringLiteral("Yazıcı Kapalı");
    if (status & 8)
        return QStringLiteral("I/O Error ");
    if (status & 32)
        return QStringLiteral("Kağıt Yok");
    return QString();
}

uint8_t ReportPrinter::lineprinterStatus()
{
    // Output captured to a file queries no printer. 144 is not 48 and has neither bit 8 nor bit 32
    // set, so statusMessage gives no text.
    if (!rawprint::captureFile().isEmpty())
        return 144;
    if (!isPrinterInstalled())
        return 144; // the job goes to the PDF stand-in
    const QPrinter &p = currentPrinter();
    // The current printer is used when it is native and named; otherwise the default printer's
    // name is used.
    const QString name = p.outputFormat() == QPrinter::NativeFormat && !p.printerName().isEmpty()
                             ? p.printerName()
                             : defaultPrinterName();
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return 144;
    // Only the Aborted and Error states lead to a message. Every other state reports 144.
    switch (info.state()) {
    case QPrinter::Aborted: return 48;
    case QPrinter::Error: return 8;
    default: return 144;
    }
}

// --- Opening and closing -------------------------------------------------------

void ReportPrinter::OpenPrinter(int32_t prno)
{
    if (m_open) // a job left open is not complete
        dropOutput();
    // A number outside 0 to 6 keeps the previous target, so the next job prints where the last one
    // did.
    if (prno >= 0 && prno <= 6)
        m_target = uint8_t(prno);
    // The wait cursor is set at most once; ClosePrinter and the destructor give it back through
    // restorePointer.
    if (!m_hourglass) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_hourglass = true;
    }
    m_lines = 0;
    m_page = 0;
    m_open = true;
    m_nextTop = 0;
    // The break value is reset for each job, and Lprint replaces it with the first row's value.
    m_breakValue = FieldValue(int32_t(1));
    // Totals run from here to the end of the job, since pageEnd does not reset them.
    wPToplamReset();

    bool ok = true;
    // Targets 2 and 3 are both the line printer and differ only in the column widths colWidth
    // picks.
    switch (m_target) {
    case 1: ok = openGraphic(); break;
    case 2:
    case 3: ok = openLinePrinter(); break;
    case 4: ok = openWorkbook(); break;
    case 5:
        warn(QStringLiteral("Dosya yazma hatası veya İsmi Hatalı"));
        ok = false;
        break;
    case 6:
        warn(QStringLiteral("E-Posta Desteklenmiyor."));
        ok = false;
        break;
    default: break; // 0 and 7: open, but nothing is output
    }
    // A job that failed to open stays closed, so later Lprint calls only commit totals and print
    // nothing.
    if (!ok)
        m_open = false;
}

bool ReportPrinter::openGraphic()
{
    // beginGraphicPrint reports its own failure.
    if (!beginGraphicPrint(m_caption))
        return false; // reported
    QPrinter &printer = currentPrinter();
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&printer)) {
        m_painter.reset();
        endGraphicPrint(false);
        warn(QStringLiteral("Windows Yazıcı Eklenmemiş veya Hatalı"));
        return false;
    }
    // The orientation decides between the Daren and Genen widths in colWidth.
    m_portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    const QFontMetricsF fm(m_font, &printer);
    // The advance of "8" is the width of one character cell for every column width and position.
    m_charWidth = fm.horizontalAdvance(u'8');
    m_charHeight = fm.height();
    // The printable height in device pixels is the limit that Lprint's page-full test compares
    // against.
    m_pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // A zero metric would make every cell empty and the line count meaningless, so the job is
    // aborted before anything is drawn.
    if (m_charHeight <= 0 || m_charWidth <= 0) {
        printer.abort();
        m_painter->end();
        m_painter.reset();
        endGraphicPrint(false);
        warn(QStringLiteral("Windows Yazıcı Eklenmemiş veya Hatalı"));
        return false;
    }
    m_lineHeight = int(std::lround(m_charHeight));
    // Lines per page come from the page height: 6600 px over 100 px per line gives 66. The value
    // is capped to the int16 range.
    m_printerSatir = int16_t(qMin(32767.0, std::floor(m_pageHeight / m_charHeight)));
    m_docPages = 0;
    m_pageStarted = false;
    return true;
}

bool ReportPrinter::openLinePrinter()
{
    const QPrinter &p = currentPrinter();
    const QString name = p.outputFormat() == QPrinter::NativeFormat ? p.printerName() : QString();
    // m_printerSatir goes to the raw job as it stands.
    if (!rawprint::openJob(name, m_caption, m_printerSatir)) {
        warn(QStringLiteral("Dos Yazıcı veya Satbas.dll yok"));
        return false;
    }
    m_rawJob = true;
    const QString status = statusMessage(lineprinterStatus());
    if (!status.isEmpty())
        warn(status); // a warning only: the job goes on
    return true;
}

bool ReportPrinter::openWorkbook()
{
    // The first heading is written from row 1, because pageHeading increments the row before it
    // writes.
    m_topStart = 0;
    QString error;
    // The probe only checks that a temporary .xlsx can be made. It is removed at once, and the
    // book is saved at close.
    const QString probe = output::newTemporaryDocument(QStringLiteral(".xlsx"), &error);
    if (probe.isEmpty()) {
        warn(QStringLiteral("Excell Yüklü Değil veya Desteklenmeyen Versiyon"));
        return false;
    }
    QFile::remove(probe);
    m_book = std::make_unique<Workbook>();
    m_bookRow = 0;
    m_lastRowRow = 0;
    m_lastRowCells.clear();
    m_bookWidths.clear();
    return true;
}

void ReportPrinter::ClosePrinter()
{
    // The pointer is restored even when no job is open.
    restorePointer();
    if (!m_open)
        return;
    // A page with lines first gets its end (rules, totals, padding). If that fails, fail() has
    // already dropped the job and nothing is closed here.
    if (m_lines > 0 && !endPageReported())
        return;
    m_open = false;
    closeDevice();
}

void ReportPrinter::closeDevice()
{
    if (isGraphic() && m_painter) {
        // end() reports whether painting succeeded, and endGraphicPrint hands the job over only
        // then. A warning appears only when a printer is installed.
        const bool painted = m_painter->end();
        m_painter.reset();
        if (!endGraphicPrint(painted) && isPrinterInstalled())
            warn(QStringLiteral("Yazdırma işi yazıcıya gönderilemedi."));
    } else if (isLine() && m_rawJob) {
        m_rawJob = false;
        QString error;
        // closeJob's message is shown only when it is non-empty.
        if (!rawprint::closeJob(&error) && !error.isEmpty())
            MsgBox(error, vbExclamation);
    } else if (isBook() && m_book) {
        // The book is moved out, so m_book is empty afterwards even when saving fails.
        // m_lastWorkbook then keeps the previous path.
        const std::unique_ptr<Workbook> book = std::move(m_book);
        QString error;
        const QString path = book->saveToDocuments(
            output::plainFileBase(m_caption, QStringLiteral("Kitap")), &error);
        if (path.isEmpty()) {
            MsgBox(error, vbExclamation);
            return;
        }
        m_lastWorkbook = path;
        openSavedWorkbook(path);
    }
}

void ReportPrinter::dropOutput()
{
    // The printer is aborted before the painter ends, so the partial document is discarded, not
    // printed.
    if (m_painter) {
        currentPrinter().abort();
        m_painter->end();
        m_painter.reset();
        endGraphicPrint(false);
    }
    if (m_rawJob) {
        // The raw job is reset, so no partial output goes out.
        rawprint::reset();
        m_rawJob = false;
    }
    m_book.reset();
    m_open = false;
}

void ReportPrinter::fail(const QString &message)
{
    // After fail() the job is closed, so the rest of the report's calls print nothing.
    warn(message);
    dropOutput();
}

void ReportPrinter::restorePointer()
{
    if (m_hourglass) {
        QGuiApplication::restoreOverrideCursor();
        m_hourglass = false;
    }
}

// --- Layout --------------------------------------------------------------------

int ReportPrinter::colWidth(const Column &c) const
{
    // Each target has its own width field. For example, a condensed target 2 uses wdot and a
    // normal one uses sdot. Other targets have no character widths.
    switch (m_target) {
    case 1: return m_portrait ? c.Daren : c.Genen;
    case 2: return m_condenced ? c.wdot : c.sdot;
    case 3: return m_condenced ? c.xdot : c.wdot;
    default: return 0;
    }
}

int ReportPrinter::lineWidth() const
{
    int w = 0;
    for (const Column &c : m_columns)
        w += qMax(0, colWidth(c));
    // Columns are separated by one blank: widths 10, 8 and 12 give 30 + 2 = 32.
    return w + qMax(0, int(m_columns.size()) - 1);
}

// The text of a cell on a printer: numbers formatted, dates by the
// column's pattern (empty when the value is no date), texts as they are.
QString ReportPrinter::cellText(const Column &c, const FieldValue &value, bool forLine) const
{
    Q_UNUSED(forLine);
    // A number column is formatted with Onda decimals in groups of three. A date column shows
    // nothing for a value that is not a date.
    if (c.type == u'N')
        return FormatNumberText(value.toText(), c.Onda, 3);
    const QString fmt = dateFormatOf(c.type);
    if (!fmt.isEmpty()) {
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(fmt) : QString();
    }
    if (c.type.isNull())
        return QString();
    return value.toText();
}

QString ReportPrinter::totalsText(const Column &c, int decimals) const
{
    // Totals go through the plain number text, so the formatter sees the exact digits of the
    // double.
    return FormatNumberText(plainNumber(c.total), decimals, 3);
}

void ReportPrinter::dosYaz(const QString &ne, bool koyu, bool cift, bool italik, bool altcizgi)
{
    // A record over 254 characters raises Failure. DosYaz and the row, heading and page functions
    // turn it into a message and drop the job.
    if (ne.size() > 254)
        throw Failure{};
    rawprint::write(lineprinter::dosLine(ne, koyu, cift, italik, altcizgi, m_condenced));
}

void ReportPrinter::DosYaz(const QString &ne, bool koyu, bool cift, bool italik, bool altcizgi)
{
    try {
        // This is the entry point for callers outside the engine: the Failure is caught here, and
        // dosYaz stays throwing for internal callers.
        dosYaz(ne, koyu, cift, italik, altcizgi);
    } catch (const Failure &) {
        fail(QStringLiteral("Yazıcı Hatası"));
    }
}

void ReportPrinter::pageHeading()
{
    ++m_page;
    // Page numbers keep every digit: page 1000 prints as 1000.
    const QString pageText = QStringLiteral("Sayfa : ")
                             + QString::number(m_page).rightJustified(3, u'0');
    // The date shows the Turkish month name, as in 05-Mart-2024.
    const QString date = QLocale(QLocale::Turkish).toString(QDate::currentDate(),
                                                            QStringLiteral("dd-MMMM-yyyy"));
    // The m_ack1 text on the left and the company on the right share one heading line.
    const bool free1 = m_listAck1 || m_listMyFirm;
    if (isGraphic()) {
        // Each heading opens a new graphic page, and the page's rows follow below it.
        startGraphicPage();
        double table = 0;
        for (const Column &c : m_columns)
            table += colWidth(c) * m_charWidth;
        // The table width is the column widths plus m_bosluk characters between each pair of
        // columns, the same spacing cellRects uses.
        table += m_bosluk * m_charWidth * qMax(0, int(m_columns.size()) - 1);
        QFont f = m_font;
        f.setPointSize(m_captionFontSize);
        f.setBold(true);
        m_painter->setFont(f);
        // The title starts m_ustBosluk character lines below the top of the page.
        const double titleTop = m_ustBosluk * m_charHeight;
        const double titleHeight = QFontMetricsF(f, m_painter->device()).height();
        drawCell(QRectF(0, titleTop, table, titleHeight), Qt::AlignHCenter, m_caption);
        double y = titleTop + titleHeight;
        // Every heading line counts in m_lines, so Lprint's page-full test includes the heading.
        ++m_lines;
        f.setPointSize(m_dataFontSize);
        m_painter->setFont(f);
        if (m_listDateOk) {
            drawCell(QRectF(0, y, table, m_lineHeight), Qt::AlignHCenter, date);
            y += m_lineHeight;
            ++m_lines;
        }
        if (free1) {
            if (m_listAck1)
                drawCell(QRectF(0, y, table, m_lineHeight), Qt::AlignLeft, m_ack1);
            if (m_listMyFirm)
                drawCell(QRectF(0, y, table, m_lineHeight), Qt::AlignRight, m_myFirm);
            y += m_lineHeight;
            ++m_lines;
        }
        if (m_listAck2 || m_listPageNr) {
            if (m_listAck2)
                drawCell(QRectF(0, y, table, m_lineHeight), Qt::AlignLeft, m_ack2);
            if (m_listPageNr)
                drawCell(QRectF(0, y, table, m_lineHeight), Qt::AlignRight, pageText);
            y += m_lineHeight;
            ++m_lines;
        }
        // Column headings use the same cell rectangles as the rows, then a rule. Rows start one
        // pixel below that rule.
        const QList<QRectF> cells = cellRects(y, m_lineHeight);
        for (int i = 0; i < cells.size(); ++i)
            drawCell(cells[i], Qt::AlignLeft, m_columns[i].heading);
        ruleUnderCells(y + m_lineHeight);
        ++m_lines;
        f.setBold(false);
        m_painter->setFont(f);
        m_nextTop = y + m_lineHeight + 1;
    } else if (isLine()) {
        const int W = lineWidth();
        const QString blank(W, u' ');
        QString line = blank;
        // The caption is centred. With W 40 and a caption of 15, the start is 12.5, rounded to 12.
        // With a caption of 39, 0.5 rounds to 0, place fails and the job is dropped.
        if (!place(line, roundHalfEven((W - m_caption.size()) / 2.0), m_caption))
            throw Failure{};
        dosYaz(line, true);
        ++m_lines;
        if (m_listDateOk) {
            line = blank;
            if (!place(line, roundHalfEven((W - date.size()) / 2.0), date))
                throw Failure{};
            dosYaz(line, false);
            ++m_lines;
        }
        if (free1) {
            line = blank;
            if (m_listAck1 && !place(line, 1, m_ack1))
                throw Failure{};
            // The company text starts at W minus its length, so it ends one column short: with W
            // 40 and 10 characters it fills columns 30 to 39.
            if (m_listMyFirm && !place(line, W - int(m_myFirm.size()), m_myFirm))
                throw Failure{};
            dosYaz(line, false);
            ++m_lines;
        }
        if (m_listAck2 || m_listPageNr) {
            line = blank;
            if (m_listAck2 && !place(line, 1, m_ack2))
                throw Failure{};
            if (m_listPageNr && !place(line, W - int(pageText.size()), pageText))
                throw Failure{};
            dosYaz(line, false);
            ++m_lines;
        }
        // Headings and dashes are fitted to the column widths and joined by one blank, so they
        // line up with the rows.
        QStringList heads, rules;
        for (const Column &c : m_columns) {
            heads << lineprinter::fitField(c.heading, qMax(0, colWidth(c)), lineprinter::AlignLeft);
            rules << QString(qMax(0, colWidth(c)), u'-');
        }
        dosYaz(heads.join(u' '), true);
        ++m_lines;
        dosYaz(rules.join(u' '), false);
        ++m_lines;
    } else if (isBook()) {
        // The title and date go only on the book's first page; later pages leave the title row
        // empty.
        const CellStyle red{true, false, false, colorFromOle(255), QString()};
        const CellStyle blue{true, false, false, colorFromOle(16711680), QString()};
        // m_topStart is the row after the previous page's last row, so the pages stack down one
        // sheet.
        int r = m_topStart;
        if (m_page == 1) {
            setBookCell(++r, 1, m_caption, red);
            ++m_lines;
            if (m_listDateOk) {
                setBookCell(++r, 1, date, red);
                ++m_lines;
            }
        } else {
            ++r; // the title's row stays empty
        }
        if (free1) {
            ++r;
            setBookCell(r, 1, m_ack1, blue);
            setBookCell(r, 2, m_myFirm, blue);
            ++m_lines;
        }
        if (m_listAck2) {
            setBookCell(++r, 1, m_ack2, blue);
            ++m_lines;
        }
        ++r;
        const CellStyle head{true, true, false, QColor(), QString()};
        for (int i = 0; i < m_columns.size(); ++i)
            setBookCell(r, i + 1, m_columns[i].heading, head);
        ++m_lines;
        // m_bookRow points at the heading row, and printRow advances it before writing each row.
        m_bookRow = r;
    } else {
        // Nothing is output; the heading's lines still count.
        m_lines += 2 + (m_listDateOk ? 1 : 0) + (free1 ? 1 : 0)
                   + (m_listAck2 || m_listPageNr ? 1 : 0);
    }
}

void ReportPrinter::printRow()
{
    if (isGraphic()) {
        const QList<QRectF> cells = cellRects(m_nextTop, m_lineHeight);
        for (int i = 0; i < cells.size(); ++i) {
            const Column &c = m_columns[i];
            // Numbers are right-aligned, letter A and untyped columns are left-aligned, and dates
            // and other letters are centred.
            const int align = c.type == u'N'                            ? Qt::AlignRight
                              : c.type == u'A' || c.type.isNull()        ? Qt::AlignLeft
                                                                         : Qt::AlignHCenter;
            // Passing the column lets drawCell replace a number that does not fit with "#".
            drawCell(cells[i], align, cellText(c, c.value, false), &c);
        }
        m_nextTop += m_lineHeight;
    } else if (isLine()) {
        // Untyped or zero-width columns stay blank but still take their width and separator, so
        // later columns keep their places.
        QString line(lineWidth(), u' ');
        int start = 1;
        for (const Column &c : m_columns) {
            const int w = qMax(0, colWidth(c));
            if (!c.type.isNull() && w > 0) {
                const QString text = lineprinter::fitField(
                    cellText(c, c.value, true), w,
                    c.type == u'N' ? lineprinter::AlignRight : lineprinter::AlignLeft);
                place(line, start, text);
            }
            start += w + 1;
        }
        // printRow does not count the line; Lprint counted it before calling.
        dosYaz(line, false);
    } else if (isBook()) {
        ++m_bookRow;
        for (int i = 0; i < m_columns.size(); ++i) {
            const Column &c = m_columns[i];
            QVariant v;
            if (c.type == u'N') {
                // Numbers go into the book as doubles so the sheet can compute with them. A number
                // column holding text keeps the text.
                v = c.value.isNumber() ? QVariant(c.value.toDouble()) : QVariant(c.value.toText());
            } else if (!dateFormatOf(c.type).isEmpty()) {
                const QDate d = c.value.toDate();
                // A date column whose value is not a date ends the whole run through Failure.
                if (!d.isValid())
                    throw Failure{};
                v = d;
            } else if (!c.type.isNull()) {
                v = c.value.toText();
            }
            if (!c.type.isNull())
                setBookCell(m_bookRow, i + 1, v, CellStyle{});
        }
    }
}

void ReportPrinter::pageEnd()
{
    if (isGraphic()) {
        const double y = m_nextTop;
        ruleUnderCells(y);
        // Without totals, the second rule sits 2 pixels under the first and frames an empty band.
        const double band = m_toplamal ? m_lineHeight : 2;
        if (m_toplamal) {
            const QList<QRectF> cells = cellRects(y + 1, m_lineHeight);
            for (int i = 0; i < cells.size(); ++i)
                if (m_columns[i].type == u'N')
                    drawCell(cells[i], Qt::AlignRight, totalsText(m_columns[i], 0), &m_columns[i]);
        }
        ruleUnderCells(y + 1 + band);
        m_pageStarted = false;
    } else if (isLine()) {
        QStringList equals;
        for (const Column &c : m_columns)
            equals << QString(qMax(0, colWidth(c)), u'=');
        dosYaz(equals.join(u' '), false);
        ++m_lines;
        if (m_toplamal) {
            QString line(lineWidth(), u' ');
            int start = 1;
            for (const Column &c : m_columns) {
                const int w = qMax(0, colWidth(c));
                if (c.type == u'N' && w > 0)
                    place(line, start, lineprinter::fitField(totalsText(c, c.Onda), w,
                                                             lineprinter::AlignRight));
                start += w + 1;
            }
            dosYaz(line, false);
            ++m_lines;
        }
        // The page is filled to m_printerSatir records with one-blank lines, so each page takes
        // exactly that many lines.
        while (m_lines < m_printerSatir) {
            dosYaz(QStringLiteral(" "), false);
            ++m_lines;
        }
    } else if (isBook()) {
        // The map is copied because setBookCell writes into m_lastRowCells while the loop runs.
        const auto last = m_lastRowCells;
        const int lastRow = m_lastRowRow;
        for (auto it = last.cbegin(); it != last.cend(); ++it) {
            CellStyle s = it.value().second;
            s.underline = true;
            // The last row's cells are written again, underlined, to mark the end of the page.
            setBookCell(lastRow, it.key(), it.value().first, s);
        }
        if (m_toplamal) {
            ++m_bookRow;
            const CellStyle totals{true, false, false, QColor(120, 0, 80), QString()};
            for (int i = 0; i < m_columns.size(); ++i)
                if (m_columns[i].type == u'N')
                    setBookCell(m_bookRow, i + 1, m_columns[i].total, totals);
        }
        for (auto it = m_bookWidths.cbegin(); it != m_bookWidths.cend(); ++it)
            m_book->setColumnWidth(it.key(), qMin(255, it.value() + 2));
        // The next page's heading begins one row below this page's last row.
        m_topStart = int16_t(qMin(32767, m_bookRow + 1));
    }
    // With m_lines at 0, the next Lprint writes a new heading first.
    m_lines = 0;
}

bool ReportPrinter::endPageReported()
{
    // The answer is false after the failure was shown and the job dropped.
    try {
        pageEnd();
        return true;
    } catch (const Failure &) {
        fail(QStringLiteral("Yazıcı Hatası"));
        return false;
    }
}

// --- Rows and pages ------------------------------------------------------------

void ReportPrinter::Lprint()
{
    if (!m_open) {
        // With no job open, rows still commit their totals, so total() works even when nothing is
        // printed.
        commitRowTotals();
        return;
    }
    try {
        if (m_kirilim >= 0) {
            // A break column outside the list ends the job with a Failure.
            if (m_kirilim >= m_columns.size())
                throw Failure{};
            const FieldValue &value = m_columns[m_kirilim].value;
            // On the first row of the job the break value is taken from that row, so the row
            // cannot trigger a break.
            if (m_lines == 0 && m_page == 0)
                m_breakValue = value;
            // Values are compared as text. A change on a page that has lines closes the page, so
            // the new group starts under a new heading.
            if (m_lines > 0 && value.toText() != m_breakValue.toText() && !endPageReported())
                return;
            m_breakValue = value;
        }
        commitRowTotals();
        if (m_lines == 0) {
            try {
                pageHeading();
            } catch (const Failure &) {
                fail(QStringLiteral("Yazici Hatası"));
                return;
            }
        }
        // The row is counted before it is printed, so the page-full test below includes it.
        ++m_lines;
        printRow();
    } catch (const Failure &) {
        fail(QStringLiteral("Yazıcı  Hatası"));
        return;
    }
    bool full = false;
    if (isGraphic()) {
        // Besides the count, a page ends before the next row and the
        // totals band would run off the paper, so no row is ever lost.
        const double needed = m_nextTop + m_lineHeight + 1 + m_lineHeight + 1;
        // Example: m_nextTop 900 and a line height of 20 need 900 + 20 + 1 + 20 + 1 = 942. On a
        // 940-pixel page the page ends now.
        full = m_lines > m_printerSatir || needed > m_pageHeight;
    } else if (isLine()) {
        // The line page closes 3 lines early. With 66 lines per page it ends at 63, then pageEnd
        // adds the "=" line, the totals and the padding up to 66.
        full = m_lines >= m_printerSatir - 3;
    }
    if (full)
        endPageReported();
}

void ReportPrinter::YeniSayfa()
{
    // A page ends only when it has lines, so repeated calls make no empty pages.
    if (m_open && m_lines > 0)
        endPageReported();
}

void ReportPrinter::LinePrint()
{
    if (!m_open)
        return;
    try {
        if (isGraphic()) {
            // On the graphic printer a rule needs a started page. The next row starts one pixel
            // lower.
            if (!m_pageStarted)
                return;
            ruleUnderCells(m_nextTop);
            m_nextTop += 1;
        } else if (isLine()) {
            QStringList rules;
            for (const Column &c : m_columns)
                rules << QString(qMax(0, colWidth(c)), u'-');
            dosYaz(rules.join(u' '), false);
            // The dashed line counts as a page line.
            ++m_lines;
        }
    } catch (const Failure &) {
        fail(QStringLiteral("Yazıcı Hatası"));
    }
}

void ReportPrinter::wpDirectPrint(int32_t wpdRow, int32_t wpdCol, const QString &wpdDataTip,
                                  const FieldValue &wpdData, uint8_t wpdOnda, uint8_t wpdbinlik,
                                  int16_t wpdWidth)
{
    if (!m_open)
        return;
    const QString tip = wpdDataTip.toUpper();
    QString dateFmt;
    if (tip == u"T")
        dateFmt = QStringLiteral("dd-MM-yyyy");
    else if (tip == u"K")
        dateFmt = QStringLiteral("dd-MM-yy");
    else if (tip == u"D")
        dateFmt = QStringLiteral("dd-MM");
    const QDate date = wpdData.toDate();
    // Direct text uses dashes in its date patterns ("dd-MM-yyyy"), unlike the dotted column
    // patterns.
    const QString dateText = date.isValid() && !dateFmt.isEmpty() ? date.toString(dateFmt) : QString();
    try {
        if (isGraphic()) {
            // A page is started if none is open, so direct text can come before any row.
            if (!m_pageStarted)
                startGraphicPage();
            // Row and column are character positions from 0: row 3 and column 10, with cells of 50
            // x 100 pixels, put the text at (500, 300).
            const QRectF rect(wpdCol * m_charWidth, wpdRow * m_charHeight, wpdWidth * m_charWidth,
                              m_charHeight);
            // An unknown type without a date pattern draws nothing. The line printer target writes
            // nothing at all.
            if (tip == u"A")
                drawCell(rect, Qt::AlignLeft, wpdData.toText());
            else if (tip == u"C")
                drawCell(rect, Qt::AlignHCenter, wpdData.toText());
            else if (tip == u"R")
                drawCell(rect, Qt::AlignRight, wpdData.toText());
            else if (tip == u"N")
                drawCell(rect, Qt::AlignRight,
                         FormatNumberText(wpdData.toText(), wpdOnda, wpdbinlik));
            else if (!dateFmt.isEmpty())
                drawCell(rect, Qt::AlignHCenter, dateText);
        } else if (isBook()) {
            if (tip == u"A")
                setBookCell(wpdRow, wpdCol, wpdData.toText(), CellStyle{});
            else if (tip == u"N")
                setBookCell(wpdRow, wpdCol,
                            wpdData.isNumber() ? QVariant(wpdData.toDouble())
                                               : QVariant(wpdData.toText()),
                            CellStyle{});
            else if (!dateFmt.isEmpty())
                setBookCell(wpdRow, wpdCol, dateText, CellStyle{});
        }
    } catch (const Failure &) {
        fail(QStringLiteral("Yazıcı Hatası"));
    }
}

void ReportPrinter::wPStartPage()
{
    // These calls work only on the graphic printer; on other targets they do nothing.
    if (m_open && isGraphic() && !m_pageStarted)
        startGraphicPage();
}

void ReportPrinter::wPEndPage()
{
    // Only the flag is cleared. The next startGraphicPage calls newPage because m_docPages is
    // above 0.
    if (m_open && isGraphic())
        m_pageStarted = false;
}

// --- Graphic printer -------------------------------------------------------------

void ReportPrinter::startGraphicPage()
{
    if (!m_painter || !m_painter->isActive())
        throw Failure{};
    // The first page exists once the painter has begun, so newPage is called only from the second
    // page on.
    if (m_docPages > 0 && !currentPrinter().newPage())
        throw Failure{};
    ++m_docPages;
    m_pageStarted = true;
    // Rows and rules on the new page are measured from its top.
    m_nextTop = 0;
}

QList<QRectF> ReportPrinter::cellRects(double top, double height) const
{
    QList<QRectF> rects;
    double x = 0;
    for (const Column &c : m_columns) {
        // Widths and positions are whole pixels, so rules and cells meet: at 7.5 px per character,
        // widths 10 and 4 and m_bosluk 1, the first cell is 75 wide and the second starts at
        // round(82.5) = 83.
        const double w = std::round(colWidth(c) * m_charWidth);
        rects.append(QRectF(x, top, w, height));
        x = std::round(x + w + m_bosluk * m_charWidth);
    }
    return rects;
}

void ReportPrinter::ruleUnderCells(double y)
{
    if (!m_painter || !m_painter->isActive())
        throw Failure{};
    // Only the rectangles' x extents are used, so top and height are 0.
    for (const QRectF &r : cellRects(0, 0))
        m_painter->drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
}

// Draws text into rect, clipped to it. A number that does not fit its
// cell shows as "#" over the cell's width instead of losing digits.
void ReportPrinter::drawCell(const QRectF &rect, int flags, const QString &text, const Column *c)
{
    if (!m_painter || !m_painter->isActive())
        throw Failure{};
    QString shown = text;
    if (c && c->type == u'N') {
        const QFontMetricsF fm(m_painter->font(), m_painter->device());
        // The number of "#" is the cell width over the width of "#", rounded down.
        if (fm.horizontalAdvance(text) > rect.width()) {
            const double hash = fm.horizontalAdvance(u'#');
            shown = QString(hash > 0 ? int(rect.width() / hash) : 0, u'#');
        }
    }
    m_painter->drawText(rect, flags | Qt::AlignTop | Qt::TextSingleLine, shown);
}

// --- Workbook ------------------------------------------------------------------------

void ReportPrinter::setBookCell(int row, int col, const QVariant &value, const CellStyle &style)
{
    // Writing without a book raises Failure, which drops the job.
    if (!m_book)
        throw Failure{};
    if (!m_book->setCell(row, col, value, style))
        throw Failure{};
    // Keep the cells of the row written last, which a page end underlines.
    if (row != m_lastRowRow) {
        m_lastRowCells.clear();
        m_lastRowRow = row;
    }
    m_lastRowCells[col] = {value, style};
    // A date counts 10 characters, the length of dd.MM.yyyy; other values count the length of
    // their text.
    const int len = value.typeId() == QMetaType::QDate ? 10 : int(value.toString().size());
    m_bookWidths[col] = qMax(m_bookWidths.value(col), len);
}
