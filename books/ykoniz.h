// ykoniz: the page builder and page view of the statutory books. It holds
// one book, a journal (JournalBook) or a general ledger (LedgerBook),
// publishes the builders' members under their own names, and shows the
// book's lines as the printed book lays them out on 126 columns, with a
// highlighted row whose page it reports (SayfaDegisti).
//
// The view reads only the lines it shows, by number, so a redraw costs
// the same anywhere in a book of any length. The scroll bar `dik` runs
// from 0 (line 1 at the top) to the last line in whole 32-bit positions.
// Each redraw paints onto a kept image that the control repaints itself
// from; before ShowGosteri nothing is drawn.
//
// Not here: the rules of the books (JournalBook.h, LedgerBook.h), the
// cells of a row (BookViewRows.h), the printing (BookPrint.h).
#pragma once

#include "books/BookViewRows.h"
#include "books/JournalBook.h"
#include "books/LedgerBook.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <memory>
#include <vector>

class QScrollBar;

class ykoniz : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ykoniz(QWidget *parent = nullptr);
    ~ykoniz() override;

    // Journal (JournalBook.h).
    bool YevmiyeRapor(bool ana, bool grup, bool yaban);
    void yevYno(int32_t ne);
    void yevFtip(uint8_t ne);
    void yevFisNo(int32_t ne);
    void yevKod(const QString &ne);
    void yevTar(const QDate &ne);
    void yevAck(const QString &ne);
    void yevBrc(Currency ne);
    void yevAla(Currency ne);
    void YevmiyeEkle(bool gecmis = false);
    void yevmiyeBitti();
    QString GetYevData(int32_t no, const QString &tip) const;

    // General ledger (LedgerBook.h).
    bool KebirRapor(bool ay, bool yeni, bool yaban);
    void KebTar(const QDate &ne);
    void KebFis(int32_t ne);
    void KebYno(int32_t ne);
    void KebAck(const QString &ne);
    void KebKod(const QString &ne);
    void KebBrc(Currency ne);
    void KebAla(Currency ne);
    void KebirEkle(bool gecmis = false);
    void KebirBitti();
    QString GetKebData(int32_t no, const QString &kol) const;

    // Both books.
    int32_t sayfa() const;       // pages begun
    int32_t ListCount() const;   // book lines
    uint8_t GetRapor() const { return m_kind; } // 0 none, 1 journal, 2 ledger
    // The page of line no; 0 out of range or without a book.
    int32_t Sayfasi(int32_t no) const;
    // Shows the book from its first line.
    void ShowGosteri();
    // Alternate-row shading; redraws at once.
    void Zebra(bool ne);

    // The book itself, for the printing; nullptr when the control holds
    // another kind or none.
    const JournalBook *journalBook() const { return m_kind == 1 ? m_journal.get() : nullptr; }
    const LedgerBook *ledgerBook() const { return m_kind == 2 ? m_ledger.get() : nullptr; }
    // True when the book could not be built whole.
    bool failed() const;

    // What the last redraw showed, row by row from the top: the line
    // number, the row's top and bottom in pixels and its cells.
    struct ShownRow {
        int32_t line = 0;
        int top = 0;
        int bottom = 0;
        BookRow row;
    };
    const std::vector<ShownRow> &shownRows() const { return m_shown; }
    // The highlighted row, counted from the top of the view (0 the first).
    int32_t selectedRow() const { return m_selected; }
    // The line at the top of the view.
    int32_t firstLine() const;
    // The height of a row in pixels.
    int rowHeight() const { return m_rowHeight; }

    QScrollBar *dik = nullptr; // the vertical scroll bar

Q_SIGNALS:
    // At every redraw, the page of the line in the highlighted row.
    void SayfaDegisti(int32_t shf);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void redraw();
    void setScrollRange();
    JournalBook *journal() { return m_kind == 1 ? m_journal.get() : nullptr; }
    LedgerBook *ledger() { return m_kind == 2 ? m_ledger.get() : nullptr; }

    std::unique_ptr<JournalBook> m_journal;
    std::unique_ptr<LedgerBook> m_ledger;
    uint8_t m_kind = 0;
    bool m_shownOn = false;
    bool m_zebra = false;
    int32_t m_selected = 1;
    int m_rowHeight = 1;
    QImage m_image;
    std::vector<ShownRow> m_shown;
};
