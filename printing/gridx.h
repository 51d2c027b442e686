// gridx: the read-only report grid of the report window (gridx1). The
// window defines typed columns (AddColon), appends rows cell by cell
// (CreateNewRow, Add) and calls Refresh; the grid paints a coloured
// heading row and zebra rows into a kept picture (Picture1), scrolls with
// keys and its two scroll bars (yat, dik), lets the user widen or narrow a
// column by dragging, gives the values back raw or as shown (GetData) and
// exports the whole list to a workbook (excell). Keys it does not use go
// to the window through KeyDown. Nothing is edited here and nothing is
// read from the database.
//
// The data lives in GridxModel; texts come from reportcell, so what is
// painted is exactly what GetData(…, true) answers.
#pragma once

#include "printing/GridxModel.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstdint>

class QScrollBar;

class gridx : public QWidget {
    Q_OBJECT
public:
    explicit gridx(QWidget *parent = nullptr);
    ~gridx() override;

    // --- Members -------------------------------------------------------------
    void AddColon(const QString &Baslik, int32_t tipi = 0, int16_t eni = 0, uint8_t Onda = 0,
                  uint8_t grup = 0, const QString &sembol = QString());
    int32_t CreateNewRow();
    // Cell kol (from 1) of the active row with style bits tipi.
    void Add(uint8_t kol, uint8_t tipi, const FieldValue &data);
    void Add(uint8_t kol, const FieldValue &data) { Add(kol, 0, data); }
    void QuickRefresh(bool ne) { m_quickRefresh = ne; }
    // Heading, even rows (back1/fore1), odd rows (back2/fore2), selection;
    // 32-bit colours, red in the low byte.
    void Colors(uint32_t capback, uint32_t capfore, uint32_t back1, uint32_t fore1, uint32_t back2,
                uint32_t fore2, uint32_t selback, uint32_t selfore);
    void BackColor(uint32_t bacgrcolor);
    void Clear();
    int32_t ActiveRow() const { return m_model.activeRow(); }
    void ActiveRow(int32_t satir) { m_model.setActiveRow(satir); }
    void Aralik(uint8_t ara) { m_gap = ara; }
    void Reset();
    void Refresh();
    int32_t ListeAdet() const { return m_model.rowCount(); }
    FieldValue GetData(int32_t satir, int32_t kolon, bool Formatli = false) const;
    void excell(const QString &Baslik);

    // --- State, for hosts and tests -------------------------------------------
    const GridxModel &model() const { return m_model; }
    int visibleLines() const { return m_visible; }
    int selectedLine() const { return m_selected; }
    int rowHeight() const { return m_rowHeight; }
    int headingHeight() const { return m_headHeight; }
    // The path of the last workbook saved; empty when none.
    QString lastWorkbook() const { return m_lastWorkbook; }
    // The kept picture, as last painted.
    const QImage &picture() const { return m_image; }

Q_SIGNALS:
    // A key the grid does not use: the window's key code and shift state
    // (1 Shift, 2 Ctrl, 4 Alt).
    void KeyDown(int16_t &KeyCode, int16_t &Shift);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setDefaults();
    void layoutParts();
    void updateRanges();
    void redraw();
    void paintLine(int line, bool selected);
    void moveSelection(int line);
    void handleKey(QKeyEvent *event);
    void mousePressed(QMouseEvent *event);
    void mouseReleased(QMouseEvent *event);

    GridxModel m_model;
    QWidget *m_picture = nullptr; // Picture1
    QScrollBar *m_yat = nullptr;
    QScrollBar *m_dik = nullptr;
    QImage m_image;

    QFont m_font;
    int m_rowHeight = 0, m_headHeight = 0;
    int m_visible = 0;
    int m_selected = 1;      // screen line, 1 = first data line
    int m_pressColumn = 0;   // column under the last press, 0 none
    int m_pressX = 0;
    bool m_pressed = false;
    bool m_focus = false;
    uint8_t m_gap = 1;
    bool m_quickRefresh = false;
    QColor m_capBack, m_capFore, m_evenBack, m_evenFore, m_oddBack, m_oddFore, m_selBack,
        m_selFore, m_back;
    QString m_lastWorkbook;
};
