// onizctl: the text-mode preview control. It holds a document of finished
// text lines (OnizDocument), shows them in a fixed-pitch font as a
// scrollable, zoomable page view with page rules and a cursor row, and
// prints them on the current graphic printer (SendPrinterWin) or as a
// temporary print file handed to the raw printer (OpenDosPrint,
// SendPrinter, CloseDosPrint; see PrintSpoolFile).
//
// The host (onizl, filled by the printed voucher form) lays the lines out
// in pages by the page functions; the control does not know what its
// lines mean. Adding lines does not redraw.
//
// Parts: Picture1 the white picture (drawn into a kept image), odik the
// vertical scroll bar (its position is the top line), oyat the horizontal
// one (the offset in pixels).
#pragma once

#include "printing/OnizDocument.h"
#include "printing/PrintSpoolFile.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>

class QPainter;
class QScrollBar;

class onizctl : public QWidget {
    Q_OBJECT
public:
    explicit onizctl(QWidget *parent = nullptr);
    ~onizctl() override;

    // --- Members --------------------------------------------------------------
    uint8_t PageLenght() const { return m_doc.pageLength(); }
    void PageLenght(uint8_t ne) { m_doc.setPageLength(ne); }
    int32_t GetCursorNo() const { return TopLine() + m_cursor; }
    uint8_t EndOfPage() const { return m_doc.endOfPage(); }
    void EndOfPage(uint8_t ne) { m_doc.setEndOfPage(ne); }
    void SelectedPrinterPort(int32_t ne) { m_port = ne; }
    bool SendPrinter(int32_t ne);
    void SendPrinterWin(int32_t ne);
    void ClosePrinterWin();
    int32_t GetSatir() const { return m_doc.lineCount(); }
    bool IsEndofPage() const { return m_doc.isEndOfPage(); }
    int16_t GetEndofPage() const { return m_doc.endOfPageLines(); }
    bool IsBeginofPage() const { return m_doc.isBeginOfPage(); }
    int32_t Add(const QString &ne, uint8_t tip = 0);
    void PrinterCondenced(bool ne) { m_condensed = ne; }
    void Reserve(const QString &ne, int32_t sat) { m_doc.reserve(ne, sat); }
    void Reset();
    void Refresh();
    void Pan();
    void Zomm();
    bool OpenDosPrint();
    void CloseDosPrint();

    // --- State, for the host and tests ------------------------------------------
    const OnizDocument &document() const { return m_doc; }
    int fontSize() const { return m_fontSize; }
    int rowHeight() const { return m_rowHeight; }
    int cursorRow() const { return m_cursor; }
    int32_t TopLine() const;
    int horizontalOffset() const;
    int horizontalRange() const;
    bool condensed() const { return m_condensed; }
    const QImage &picture() const { return m_image; }
    // Moves the cursor to screen row r (-1: none), repainting two rows.
    void MoveCursorRow(int r);

Q_SIGNALS:
    // After every line Add stores: the page the next line begins on and
    // the line count.
    void LineAdded(int32_t &sayfa, int32_t &Count);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFont viewFont(bool bold = false, bool underline = false) const;
    void applyZoom();
    void layoutParts();
    void setHorizontalFromResize();
    void drawRow(QPainter &p, int r, bool cursor);
    void handleKey(QKeyEvent *event);
    int rowsThatFit() const; // whole rows of the picture, truncated

    OnizDocument m_doc;
    QWidget *m_picture = nullptr; // Picture1
    QScrollBar *m_odik = nullptr;
    QScrollBar *m_oyat = nullptr;
    QImage m_image;

    int m_fontSize = 10;
    int m_rowHeight = 0;
    int m_cursor = -1;
    int32_t m_port = 0;
    bool m_condensed = false;
    bool m_limitShown = false; // the line-limit message was shown

    PrintSpoolFile m_spool;
    struct GraphicJob;
    std::unique_ptr<GraphicJob> m_graphic;
};
