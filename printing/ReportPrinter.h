// The report printer engine behind the wprint control: a simple column
// report laid out in pages by itself. The host defines columns (Add),
// opens a job on one target, hands over rows (Bilgi, Lprint) and closes
// it; the engine prints a heading block at the top of every page, one
// line per row, breaks pages by line count or by a change of value in
// the break column (Kirilim), and prints the running column totals,
// cumulative since the job opened, at every page end.
//
// Targets (SelectPrinter): 0 and 7 nothing; 1 the current graphic printer
// (a PDF when none is installed); 2 and 3 the line printer, normal and
// wide carriage, as one raw job through the raw print sink; 4 a workbook
// saved in the documents folder; 5 text file and 6 e-mail, which are
// refused with their messages.
//
// Invariants: a job that failed is closed and its output dropped, never
// handed on as if complete; the totals survive page ends and are zeroed
// only by OpenPrinter and wPToplamReset; columns go only with Clear. The
// values of a row count into the totals when the row is printed, so a
// page that ends because the break column changed shows the totals of
// the rows on it and before it, not of the row that starts the next.
//
// Not here: the widget (wprint.h).
#pragma once

#include "platform/FieldValue.h"
#include "platform/Workbook.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;

class ReportPrinter {
public:
    ReportPrinter();
    ~ReportPrinter();
    ReportPrinter(const ReportPrinter &) = delete;
    ReportPrinter &operator=(const ReportPrinter &) = delete;

    // --- Properties (read: name(); write: name(value)) ----------------------
    uint8_t SelectPrinter() const { return m_target; }
    void SelectPrinter(int32_t target) { m_target = target >= 0 && target <= 7 ? uint8_t(target) : 0; }
    bool Condenced() const { return m_condenced; }
    void Condenced(bool on) { m_condenced = on; }
    int16_t CaptionFontSize() const { return m_captionFontSize; }
    void CaptionFontSize(int16_t size) { m_captionFontSize = size; }
    int16_t DataFontSize() const { return m_dataFontSize; }
    void DataFontSize(int16_t size) { m_dataFontSize = size; }
    int16_t Kirilim() const { return m_kirilim; }
    void Kirilim(int16_t column) { m_kirilim = column; }
    int16_t PrinterSatir() const { return m_printerSatir; }
    void PrinterSatir(int16_t lines) { m_printerSatir = lines; }
    int16_t TopStart() const { return m_topStart; }
    void TopStart(int16_t row) { m_topStart = row; }
    int16_t UstBosluk() const { return m_ustBosluk; }
    void UstBosluk(int16_t lines) { m_ustBosluk = lines; }
    float Bosluk() const { return m_bosluk; }
    void Bosluk(float gap) { m_bosluk = gap; }
    bool Toplamal() const { return m_toplamal; }
    void Toplamal(bool on) { m_toplamal = on; }
    QString Caption() const { return m_caption; }
    void Caption(const QString &text) { m_caption = text; }
    bool ListDateOk() const { return m_listDateOk; }
    void ListDateOk(bool on) { m_listDateOk = on; }
    bool Listmyfirm() const { return m_listMyFirm; }
    void Listmyfirm(bool on) { m_listMyFirm = on; }
    bool ListAck1() const { return m_listAck1; }
    void ListAck1(bool on) { m_listAck1 = on; }
    bool ListAck2() const { return m_listAck2; }
    void ListAck2(bool on) { m_listAck2 = on; }
    bool ListPageNr() const { return m_listPageNr; }
    void ListPageNr(bool on) { m_listPageNr = on; }
    QString myFirm() const { return m_myFirm; }
    void myFirm(const QString &text) { m_myFirm = text; }
    QFont Font() const { return m_font; }
    void Font(const QFont &font) { m_font = font; }
    QString Ack1() const { return m_ack1; }
    void Ack1(const QString &text) { m_ack1 = text; }
    QString Ack2() const { return m_ack2; }
    void Ack2(const QString &text) { m_ack2 = text; }

    // --- Members ---------------------------------------------------------------
    // Starts a job; prno 0 to 6 replaces SelectPrinter first.
    void OpenPrinter(int32_t prno = -1);
    // Ends the last page and the job and hands the output over.
    void ClosePrinter();
    // Appends a column: type letter (one of a n t c k d, either case),
    // heading, widths (portrait, landscape, line printer normal, condensed
    // or wide carriage, wide carriage condensed), decimals, total mode
    // (0 none, 1 sum, 2 last value). Another letter adds nothing.
    void Add(const QString &antc, const QString &isim, int16_t Daren, int16_t Genen, int16_t sdot,
             int16_t wdot, int16_t xdot, uint8_t Onda = 0, uint8_t Toplambakiye = 1);
    void Clear();
    // The value of column nr for the next row; out of range: ignored /
    // the empty value. The total takes it (by the column's total mode)
    // when the row is printed.
    FieldValue Bilgi(int16_t nr) const;
    void Bilgi(int16_t nr, const FieldValue &value);
    void YeniSayfa();
    void LinePrint();
    void Lprint();
    void wpDirectPrint(int32_t wpdRow, int32_t wpdCol, const QString &wpdDataTip,
                       const FieldValue &wpdData, uint8_t wpdOnda = 0, uint8_t wpdbinlik = 3,
                       int16_t wpdWidth = 0);
    // Sends one line to the line printer.
    void DosYaz(const QString &ne, bool koyu = false, bool cift = false, bool italik = false,
                bool altcizgi = false);
    void wPToplamReset();
    void wPStartPage();
    void wPEndPage();

    // --- State, for hosts and tests ------------------------------------------
    bool isOpen() const { return m_open; }
    int columnCount() const { return int(m_columns.size()); }
    // The running total of a column: the rows printed since the job opened.
    double total(int column) const;
    int16_t linesOnPage() const { return m_lines; }
    int16_t pageNumber() const { return m_page; }
    // The path of the last workbook saved; empty when none.
    QString lastWorkbook() const { return m_lastWorkbook; }

    // The message of a line-printer status byte ("" when ready): 48 "Yazıcı
    // Kapalı", bit 3 "I/O Error ", bit 5 "Kağıt Yok".
    static QString statusMessage(uint8_t status);
    // The status byte of the current printer's queue: 48 when the queue
    // reports it stopped or aborted, 8 on an error, otherwise 144 (ready);
    // ready also when the state cannot be read or output is captured.
    static uint8_t lineprinterStatus();

private:
    struct Column {
        QChar type;        // 'A', 'N', 'T', 'K', 'D', 'C'; null for an empty letter
        QString heading;
        int16_t Daren = 0, Genen = 0, sdot = 0, wdot = 0, xdot = 0;
        uint8_t Onda = 0;
        uint8_t Toplambakiye = 1;
        FieldValue value{int32_t(1)};
        double total = 0;      // of the rows printed so far
        double pending = 0;    // sum of the values given for the next row
        bool pendingLast = false; // total mode 2: a value was given
        double last = 0;
    };
    struct Failure {}; // thrown by the device operations

    bool isGraphic() const { return m_target == 1; }
    bool isLine() const { return m_target == 2 || m_target == 3; }
    bool isBook() const { return m_target == 4; }

    // Device parts of the open and the close.
    bool openGraphic();
    bool openLinePrinter();
    bool openWorkbook();
    void closeDevice();
    // Ends the job after an error: message, output dropped, job closed.
    void fail(const QString &message);
    void dropOutput();
    void restorePointer();

    // Layout.
    int colWidth(const Column &c) const;            // in characters on this target
    int lineWidth() const;                        // W of the line printer
    QString cellText(const Column &c, const FieldValue &value, bool forLine) const;
    void pageHeading();  // throws Failure
    void printRow();     // throws Failure
    void pageEnd();      // throws Failure
    bool endPageReported(); // pageEnd, reporting a failure
    void commitRowTotals();
    void dosYaz(const QString &ne, bool koyu, bool cift = false, bool italik = false,
                bool altcizgi = false); // throws Failure
    QString totalsText(const Column &c, int decimals) const;

    // Graphic printer.
    void startGraphicPage();
    void drawCell(const QRectF &rect, int flags, const QString &text, const Column *c = nullptr);
    QList<QRectF> cellRects(double top, double height) const;
    void ruleUnderCells(double y);

    // Workbook.
    void setBookCell(int row, int col, const QVariant &value, const CellStyle &style); // throws

    // Properties.
    uint8_t m_target = 0;
    bool m_condenced = false;
    int16_t m_captionFontSize = 11;
    int16_t m_dataFontSize = 9;
    int16_t m_kirilim = -1;
    int16_t m_printerSatir = 66;
    int16_t m_topStart = 80;
    int16_t m_ustBosluk = 0;
    float m_bosluk = 0.5f;
    bool m_toplamal = true;
    QString m_caption;
    bool m_listDateOk = true, m_listMyFirm = true, m_listAck1 = true, m_listAck2 = true,
         m_listPageNr = true;
    QString m_myFirm, m_ack1, m_ack2;
    QFont m_font;

    QList<Column> m_columns;

    // Job.
    bool m_open = false;
    bool m_hourglass = false;
    int16_t m_lines = 0;
    int16_t m_page = 0;
    FieldValue m_breakValue{int32_t(1)};
    QString m_lastWorkbook;

    // Graphic printer job.
    std::unique_ptr<QPainter> m_painter;
    double m_charWidth = 0, m_charHeight = 0;
    int m_lineHeight = 0;
    bool m_portrait = true;
    double m_pageHeight = 0;
    double m_nextTop = 0;
    int m_docPages = 0;
    bool m_pageStarted = false;

    // Workbook job.
    std::unique_ptr<Workbook> m_book;
    int m_bookRow = 0;                        // last row written
    int m_lastRowRow = 0;                     // the row a cell was last written to
    QMap<int, std::pair<QVariant, CellStyle>> m_lastRowCells; // its cells
    QMap<int, int> m_bookWidths;              // longest text per column
    bool m_rawJob = false;                    // the raw sink holds our job
};
