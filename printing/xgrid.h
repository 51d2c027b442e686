// xgrid: the paged report grid. The host declares the columns once
// (AddColons), starts each page with two heading lines (NewPage), appends
// the page's rows (CreateRow) and fills their cells (Add, AddbyName). The
// user browses one page at a time: keys, wheel and mouse move through its
// rows, Ctrl keys and the page scroll bar change pages, dragging a
// column's right border resizes it. The grid prints all pages into a
// temporary print file (yazdosprint) and exports one page to a workbook
// (yazexcell). It raises no events.
//
// The heading band and the list keep what was drawn on them as pictures:
// a plain repaint shows them again, and only Refresh (and the scroll
// bars, a resize, a column resize, the focus) draws anew.
//
// The data and both outputs live in XgridModel; cell texts in reportcell.
#pragma once

#include "printing/PrintSpoolFile.h"
#include "printing/XgridModel.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>

class QCheckBox;
class Workbook;
class QScrollBar;

class xgrid : public QWidget {
    Q_OBJECT
public:
    explicit xgrid(QWidget *parent = nullptr);
    ~xgrid() override;

    // --- Members ------------------------------------------------------------------
    uint8_t Aralik() const { return m_gap; }
    void Aralik(uint8_t ne) { m_gap = ne; }
    void Reset();
    // en below 0: the caption's width in the detail font.
    void AddColons(const QString &capt, int16_t en = -1, int32_t tip = 0, uint8_t attr = 0,
                   uint8_t dosen = 0);
    void NewPage(const QString &Ack1, const QString &Ack2, bool check = true);
    int16_t CreateRow(uint8_t attrib = 0);
    // Cell col, counted from 0, of the last row.
    void Add(int16_t col, const FieldValue &ne);
    void AddbyName(const QString &colname, const FieldValue &ne);
    // One cell: row from 1 over all pages (-1 the current row), column
    // from 1 (-1 the current column), in both directions.
    FieldValue data(int16_t row = -1, int16_t col = -1) const;
    void data(int16_t row, int16_t col, const FieldValue &ne);
    int16_t CurrentPage() const { return int16_t(m_page); }
    void CurrentPage(int16_t ne);
    int16_t CurrentColon() const { return int16_t(m_column); }
    void CurrentColon(int16_t ne);
    int16_t CurrentRow() const { return int16_t(m_row); }
    void CurrentRow(int16_t ne);
    void Refresh();
    void PassiveColor(uint32_t fore, uint32_t back);
    void ZebraColor(uint32_t fore, uint32_t back);
    void SelectedColor(uint32_t fore, uint32_t back);
    void CaptionColor(uint32_t fore, uint32_t back);
    void BorderColor(uint32_t fore);
    void yazdosprint();
    bool OpenDosPrint();
    void CloseDosPrint();
    bool DosDirectPrint(const QString &ne = QString(), bool PrnLineFeed = false, bool koyu = false,
                        bool Cizili = false, bool italik = false);
    // Exports page sayfa, counted from 0.
    void yazexcell(const QString &Baslik = QString(), int16_t sayfa = 0);
    bool OpenExcell();

    // --- State, for hosts and tests ------------------------------------------------------
    const XgridModel &model() const { return m_model; }
    int rowHeight() const { return m_rowHeight; }
    int cursorRow() const { return m_cursor; }
    QWidget *list() const { return m_list; }
    QString lastWorkbook() const { return m_lastWorkbook; }
    // The kept pictures of the heading band and the list.
    const QImage &bandPicture() const { return m_band; }
    const QImage &listPicture() const { return m_listImage; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFontsAndColours();
    void layoutParts();
    void setVerticalRange();
    int listRows() const; // whole rows of the list, captions included
    void changePage(int p);
    void drawBand();
    void drawList();
    void drawDataRow(QPainter &p, int screenRow);
    void drawBorders(QPainter &p);
    void moveCursor(int screenRow);
    void listKey(QKeyEvent *event);
    void listMouse(QEvent *event);

    XgridModel m_model;
    QWidget *m_list = nullptr;
    QScrollBar *m_vbar = nullptr, *m_hbar = nullptr, *m_pageBar = nullptr;
    QCheckBox *m_approval = nullptr;
    QImage m_band, m_listImage;

    int m_page = -1, m_column = -1, m_row = 0;
    int m_cursor = 0;        // screen row of the highlighted row, 0 none
    bool m_listFocus = false;
    int m_rowHeight = 15;
    uint8_t m_gap = 2;
    double m_totalWidth = 0;
    QFont m_headFont, m_detailFont;
    QColor m_passiveFore, m_passiveBack, m_zebraFore, m_zebraBack, m_selFore, m_selBack,
        m_capFore, m_capBack, m_border;
    // Column resizing.
    int m_sizing = -1;       // column under the sizing pointer, -1 none
    int m_pressX = 0;
    bool m_resizing = false;

    PrintSpoolFile m_spool;
    std::unique_ptr<Workbook> m_book;
    QString m_lastWorkbook;
};
