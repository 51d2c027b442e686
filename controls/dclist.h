// dclist: the editable list that the working windows place on their
// surface (voucher lines, pickers, chart editors, company and user lists,
// statement tables). A host defines the columns at run time (Add), fills
// rows (CreateNewCaption, Caption), lets the user move a row cursor and
// type into the cells, and hears of it through the signals below, which
// are connected directly: a host's handler runs, and may call back into
// the list (OnKosulReturn, LockedReturn, OperasyonDeleteReturn,
// OkUpdateData then MoveNext), before the call that raised it returns.
//
// Modes: 0 passive (no row marked, the list has not got the focus), 1
// browse (a row cursor), 2 edit (the cell editor Text1 open on a cell of
// the current row). Rows are counted twice: data rows 0..ListCount()-1,
// used by events, CurSat, Caption and OkUpdateData, and window rows, the
// visible positions 0..last, taken by ChngSat, satiryaz and ChngMode's
// second argument. With FreeWork the data row is the vertical scroll
// position plus the window row; without, the two are equal.
//
// The current row has a buffer, one text per column: Text, TextByName
// and Value read and write it, the cell editor edits it, changing the
// current row reloads it, and only OkUpdateData writes it into the cells.
// A cell typed and finished shows its buffer text, Flash the whole
// buffer; from then on the list's own repaints of the row (the focus
// coming or going, as a message box does, the mode changing, the list
// resized) show the buffer again, not the cells, until the buffer is
// reloaded (another row becomes current), written into the cells, or the
// host repaints the row from its cells (satiryaz, reyaz, Caption). So a
// row whose save was refused shows what the next save writes.
//
// The data lives in DclistModel; the painting in DclistPicture. Member
// names are the list's published interface and are kept as spelt.
// A property read is the name with its index arguments, a write the same
// name with the value added.
#pragma once

#include "controls/DclistModel.h"
#include "controls/DclistPicture.h"
#include "controls/FocusWatch.h"
#include "core/EntryEngine.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

class QLineEdit;
class QScrollBar;
class DclistEditor;

class dclist : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit dclist(QWidget *parent = nullptr);
    ~dclist() override;

    // --- Columns -----------------------------------------------------------
    // Appends a column: type letter (A text, N number, T date, S
    // one-character code, M and B shown but skipped by the editor; either
    // case), key, heading, width in pixels, maximum (length or value),
    // validation code, decimals, grouping (3 or 0), select-all on entry.
    // Any other letter adds nothing. Discards the row data.
    FieldValue Add(const QString &Lstyle, const QString &LSecName, const QString &LBslk,
                   int16_t LSize, double LMaxValue, int32_t LKosul, int16_t LOndahane,
                   int16_t LAyrac, bool mavile = false);
    void Reset();
    uint8_t ColsCount() const;
    QString Style() const;
    void Style(const QString &st);
    int16_t Size(int16_t no) const;
    void Size(int16_t no, int16_t sz);
    QString Baslik(int16_t no) const;
    void Baslik(int16_t no, const QString &Bslk);
    QString SectionName(int16_t no) const;
    void SectionName(int16_t no, const QString &nm);
    double MaxValue(int16_t no) const;
    void MaxValue(int16_t no, double mx);
    uint8_t OndaHane(int16_t no) const;
    void OndaHane(int16_t no, int16_t ond);
    uint8_t BinlikAyrac(int16_t no) const;
    void BinlikAyrac(int16_t no, int16_t bn);
    int32_t Kosul(int16_t no) const;
    void Kosul(int16_t no, int32_t ks);
    void Maviles(int16_t no, bool ne);

    // --- Rows and cells ----------------------------------------------------
    int16_t CreateNewCaption();
    FieldValue Caption(int16_t sat, int16_t sut) const;
    void Caption(int16_t sat, int16_t sut, const FieldValue &ne);
    FieldValue CaptionByName(int16_t sat, const QString &secname) const;
    void CaptionByName(int16_t sat, const QString &secname, const FieldValue &txt);
    int16_t ListCount() const;
    void Clear();
    // A full list (kMaxLastRow) refuses new rows without a word while it
    // is fed: CreateNewCaption answers -1 and counts the row here, until
    // Clear. The feeding host keeps going to the end of its rows (so the
    // count is whole) and then calls TellRowsNotShown, which says once
    // how many rows the list does not show, adding `more` rows the host
    // knows of but did not offer (-1 after an empty entry row, which is
    // no row of the data); nothing when every row fitted. A
    // window whose print or workbook takes the rows keeps them outside
    // the list, so those take every row.
    int32_t RowsNotShown() const { return m_rowsNotShown; }
    void TellRowsNotShown(int32_t more = 0);
    // The decimals of the number cells of data row sat in place of their
    // columns' (a quantity row among amounts); -1 gives the columns' back.
    // Kept by row number until Clear.
    void RowOndaHane(int16_t sat, int16_t ond);

    // --- The current-row buffer ---------------------------------------------
    QString Text(int16_t no) const;
    void Text(int16_t no, const QString &txt);
    QString TextByName(const QString &nm) const;
    void TextByName(const QString &nm, const QString &txt);
    // Read: the number the buffer text's digits and point make, with the
    // sign of a leading minus. Write: the value's text.
    FieldValue Value(int16_t no) const;
    void Value(int16_t no, const FieldValue &deger);
    // Writes the buffer into data row sat (-1: the current row).
    void OkUpdateData(int16_t sat = -1);

    // --- Modes and the row cursor -------------------------------------------
    void ChngMode(uint8_t nmode, int16_t nsatir = 0);
    void ChngSat(int16_t ysat);
    FieldValue MoveNext();
    FieldValue MovePre();
    int16_t CurSat() const;
    uint8_t CurrentMode() const { return m_listMode; }
    int16_t CurrentCol() const { return m_listMode == 2 ? m_editColumn : 0; }
    int16_t DikeyMaxValue() const;
    void DikeyMaxValue(int16_t mx);

    // --- Flags ----------------------------------------------------------------
    bool Editable() const { return m_editable; }
    void Editable(bool ed) { m_editable = ed; }
    bool Locked() const { return m_locked; }
    void Locked(bool lck) { m_locked = lck; }
    bool CellLock() const { return m_cellLock; }
    void CellLock(bool lck) { m_cellLock = lck; }
    bool OtoIncrement() const { return m_otoIncrement; }
    void OtoIncrement(bool oto) { m_otoIncrement = oto; }
    bool FreeWork() const { return m_freeWork; }
    void FreeWork(bool fw) { m_freeWork = fw; }
    bool Sort() const { return m_sort; }
    void Sort(bool srt) { m_sort = srt; }
    bool QuickTazele() const { return m_quickTazele; }
    void QuickTazele(bool ne) { m_quickTazele = ne; }
    bool QuickRefresh() const { return m_quickRefresh; }
    void QuickRefresh(bool rfr) { m_quickRefresh = rfr; }
    bool Enabled() const;
    void Enabled(bool ne);

    // --- Layout and painting --------------------------------------------------
    void scroll(int32_t sc);
    bool BaslikVar() const { return m_baslikVar; }
    void BaslikVar(bool bsl) { m_baslikVar = bsl; }
    int16_t Aralik() const { return m_aralik; }
    void Aralik(int16_t ara);
    bool Zebra() const { return m_zebra; }
    void Zebra(bool zb);
    int32_t BgColor() const;
    void BgColor(int32_t cl);
    void PassiveTextColor(int32_t fore, int32_t back);
    void ZebraTextColor(int32_t fore, int32_t back);
    void ActiveTextColor(int32_t fore, int32_t back);
    void SelectionTextColor(int32_t fore, int32_t back);
    void BaslikTextColor(int32_t fore, int32_t back);
    void BaslikFont(const QString &fntname, int16_t fntsize, bool fntbold);
    void TextFont(const QString &fntname, int16_t fntsize, bool fntbold);
    void reyaz();
    void Tazele();
    void satiryaz(int16_t bol = -1);
    void Flash();

    // --- Cell editor ----------------------------------------------------------
    void AlanDegisti(int16_t no);
    void OnKosulReturn(bool KosulOk, const QString &txt);
    void LockedReturn(bool lizin);
    void OperasyonDeleteReturn(bool statu, int16_t sat = -1);
    void SetTextBox(const QString &txtbx);
    QString GetTextBox() const;
    QString curtext(const QString &ztxt, int16_t no) const;

    // --- Keys, search, sort, export --------------------------------------------
    void UseKeys(int16_t KeyCode, int16_t Shift);
    void UseKeyPress(int16_t KeyAscii);
    int32_t hwnd() const { return m_hwnd; }
    void FindByName(const QString &secname, const QString &srctxt, int16_t Startpoint = -1,
                    bool tamkod = false);
    void FindKey(int16_t no, const QString &fkey);
    void sorting(int16_t no);
    void Sorting2(int16_t no);
    void SendExel(const QString &Baslik = QString(), const QString &listtar = QString(),
                  const QString &Ack1 = QString(), const QString &Ack2 = QString());
    // The same workbook, under this list's columns, of rows the host keeps
    // itself (more than a full list holds): row r's cell of column k is
    // cell(r, k), as the host's feed would put it into the list.
    void SendExel(const QString &Baslik, const QString &listtar, const QString &Ack1,
                  const QString &Ack2, int32_t rows,
                  const std::function<FieldValue(int32_t, int)> &cell);

    // The list whose column box has the window handle h (what hwnd gave),
    // so that a key can be sent to it; null when there is none.
    static dclist *fromHwnd(int32_t h);

    // What the list shows, for its tests and its host's checks.
    int16_t windowRow() const { return m_windowRow; }
    int16_t windowLastRow() const { return m_windowLastRow; }
    int columnBoxCount() const { return int(m_boxes.size()); }
    // The box's rectangle in the control, as laid out and scrolled.
    QRect columnBoxRect(int i) const;
    const DclistBoxPicture &boxPicture(int i) const { return m_boxes[size_t(i)].picture; }
    QScrollBar *dikey() const { return m_dikey; }
    QScrollBar *yatay() const { return m_yatay; }
    QLineEdit *Text1() const;
    bool SortAscending() const { return m_sortAscending; }
    const DclistModel &model() const { return m_model; }

Q_SIGNALS:
    void SatirChange(int16_t satir);
    void MouseDown(int16_t button, int16_t no, int16_t satir);
    void AlanChanged(int16_t no);
    // A handler may set KeyCode to 0 to keep the editor from handling it.
    void KeyDown(int16_t &KeyCode, int16_t &Shift, int16_t &sat);
    void UpdateData(int16_t no);
    void OperasyonDelete(int16_t no);
    // For a number column txt is the entry itself: a change stays.
    void OnKosulVar(int16_t no, const QString &keyname, QString &txt);
    void ChangeEditMode(bool statu);
    void isLocked(int16_t Colon);
    void textchange(int16_t kolonno, const QString &txt);

protected:
    bool event(QEvent *e) override;
    // A tool tip over a cell whose text is cut at the column's width
    // shows the whole text.
    bool viewportEvent(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;

private:
    friend class DclistEditor;

    struct Box {
        int left = 0;   // unscrolled
        int width = 0;
        int height = 0;
        DclistBoxPicture picture;
    };

    // Layout and painting.
    void layoutColumns();
    void ensureLayout();
    void applyHorizontal();
    void paintCell(int k, int r, const QString &text);
    // Paints window row r from its cells. The list's own repaints (a
    // change of focus, mode or size) keep the buffer in the current row
    // while it shows it; any other repaint of that row ends the showing.
    void paintRow(int r, bool keepBuffer);
    int boxScreenLeft(int i) const;
    // The whole text of the painted cell at pos (in the control) when its
    // column is too narrow to show it, with the cell's rectangle; empty
    // when the cell shows it all or there is no cell there.
    QString cutCellText(const QPoint &pos, QRect *cell) const;
    QFont textQFont() const;
    QFont headerQFont() const;

    // Rows.
    int absRow(int windowRow) const;
    int scrollPos() const;
    int scrollMax() const;
    void setScrollPos(int v, bool raisesRowChange = false);
    void setScrollMax(int mx);
    void onVerticalChanged(int v);
    void loadCurrentRow();
    void recreateCellsForColumns();
    void insertRow();
    void enterEditMode();
    void focusFirstBox();

    // Keys.
    void browseKey(int16_t code, int16_t shift);
    void editorKey(QKeyEvent *e);
    bool editorKeyDown(int16_t &code, int16_t shift);
    bool editorKeyPress(int ch);
    void finishCell(int16_t code);
    // Paints the cell being edited with what its entry buffer holds, the
    // value the row's save takes, as the editor leaves it; the row shows
    // its buffer from then on.
    void showEditedCell();
    void onEditorTextChanged();
    void showNumberEntry();
    void beginCellEdit();
    void onFocusChanged(QWidget *old, QWidget *now);

    DclistModel m_model;
    std::vector<Box> m_boxes;
    DclistEditor *m_editor = nullptr;
    QScrollBar *m_dikey = nullptr;
    QScrollBar *m_yatay = nullptr;

    int16_t m_windowRow = -1;
    int16_t m_previousWindowRow = 0;
    int16_t m_windowLastRow = 0;
    uint8_t m_listMode = 0;
    int16_t m_editColumn = 0;
    int16_t m_targetColumn = 0;
    bool m_editable = true;
    bool m_locked = false;
    bool m_cellLock = false;
    bool m_otoIncrement = false;
    bool m_freeWork = true;
    bool m_sort = false;
    bool m_sortAscending = true;
    bool m_zebra = false;
    bool m_quickTazele = true;
    bool m_quickRefresh = true;
    bool m_baslikVar = true;
    uint8_t m_aralik = 2;
    uint8_t m_scroll = 3;
    int16_t m_findStart = 0;
    int32_t m_hwnd = 0;
    int32_t m_handle = 0;       // this list's window handle
    int32_t m_rowsNotShown = 0; // rows refused since Clear or the last telling
    QHash<int, uint8_t> m_rowDecimals; // RowOndaHane, by data row
    // The current data row while it shows its buffer (a cell finished,
    // Flash) and the buffer is neither reloaded nor committed; -1 when
    // none.
    int m_bufferShownRow = -1;

    QString m_headerFontName, m_textFontName;
    uint8_t m_headerFontSize = 10, m_textFontSize = 10;
    bool m_headerFontBold = true, m_textFontBold = true;

    QColor m_bgColor{192, 192, 192};
    QColor m_passiveFore{0, 0, 0}, m_passiveBack{255, 255, 225};
    QColor m_zebraFore{0, 0, 0}, m_zebraBack{255, 255, 255};
    QColor m_activeFore{255, 255, 255}, m_activeBack{255, 0, 0};
    QColor m_selectionFore{255, 55, 55}, m_selectionBack{255, 192, 255};
    QColor m_headerFore{0, 50, 0}, m_headerBack{200, 255, 200};

    // Typing into a number or date cell; its flags live from the cell's
    // opening to its closing, its text is the buffer's (numbers) or the
    // editor's (dates).
    EntryEngine m_entry;

    int m_hmax = 0;
    QSize m_laidOutSize;
    bool m_laidOut = false;
    bool m_scrollBySelf = false;
    bool m_scrollRaises = false;
    bool m_focusInside = false;
    bool m_keepFocusHere = false;
    FocusWatch m_focusWatch; // last: undone before the other members go
};
