// The line-output engine behind the prnx control: a host lays a report
// out as pages of fields and rules in a grid of 132 columns (242 when
// wide) and the engine puts them on one of two back ends chosen when the
// job opens:
//
//   1 graphic: painted on the program's current printer (a PDF when none
//     is installed, platform/GraphicPrinter.h), one line the height of
//     "Öq" in the bold font;
//   2 raw: line-printer bytes (printing/LinePrinterCodec.h) sent as one
//     job through core/RawPrint.h, named by gPrintTitle; pages are filled
//     up with blank lines to gPrintLinesPerPage.
//
// The host decides page breaks from SatirSayisi and gPrintLinesPerPage.
// Continuous printing keeps one job open across several reports.
//
// Not here: the widget (prnx.h) and the host's layout.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;

class LineOutput {
public:
    LineOutput();
    ~LineOutput();
    LineOutput(const LineOutput &) = delete;
    LineOutput &operator=(const LineOutput &) = delete;

    // The font of the graphic back end.
    QFont Font() const { return m_font; }
    void Font(const QFont &fnt) { m_font = fnt; }

    // Opens a job: printertip 1 graphic (document wPDocname), 2 raw
    // (condensed: SI leads the first line). While a job is open, answers
    // true at once and only restarts the page count and takes wide. A job
    // that cannot be opened is reported and the answer is false.
    bool OpenPrinter(uint8_t printertip, const QString &wPDocname, bool Condanced = false,
                     bool wide = false);
    // Ends the job and hands it over (not while continuous printing is on).
    void ClosePrinter();
    int16_t SatirSayisi() const { return m_lines; }
    int16_t SayfaSayisi() const { return m_pages; }
    // Starts a page and answers its number (counted also when closed).
    int16_t YeniSayfa();
    // Ends the page; on a raw job PageFeed fills it with blank lines.
    void SayfaBitti(bool PageFeed = true);
    // A field of en columns (0 or less: the text's own length), aligned
    // 0 left, 1 right, 2 centre; LineFeed ends the line after it.
    void Lprint(const QString &ne, int16_t en, bool LineFeed = false, uint8_t algn = 0,
                bool koyu = false, bool italik = false, bool altcizgi = false,
                bool Ustcizgi = false);
    // A rule of en columns.
    void LinePrint(int16_t en, bool koyu = false, bool LineFeed = false);
    void OpenSurekliBasim() { m_continuous = true; }
    // Ends continuous printing and closes the job, when it was on.
    void CloseSurekliBaski();
    bool SurekliBasim() const { return m_continuous; }
    void SurekliBasim(bool ne) { m_continuous = ne; }

    // The open job's back end: 0 closed, 1 graphic, 2 raw.
    uint8_t printerType() const { return m_type; }
    // Graphic job: line height and lines per page in printer pixels.
    int lineHeight() const { return m_lineHeight; }
    int linesPerPage() const { return m_linesPerPage; }

private:
    bool openGraphic(const QString &docName);
    bool openRaw(bool condensed);
    void abortGraphic();
    void endLine();
    void sendRawLine();
    double columnWidth() const;

    QFont m_font;
    uint8_t m_type = 0;
    bool m_condensed = false;
    bool m_wide = false;
    int16_t m_pages = 0;
    int16_t m_lines = 0;
    bool m_continuous = false;

    // Graphic job.
    std::unique_ptr<QPainter> m_painter;
    int m_lineHeight = 0;
    int m_linesPerPage = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    int m_docPages = 0;          // pages started in the document
    uint8_t m_userLinesPerPage = 0; // gPrintLinesPerPage before the job

    // Raw job: the encoded fields of the line not yet sent.
    QByteArray m_buffer;
};
