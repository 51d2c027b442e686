// The journal book builder: turns the voucher lines of the company,
// handed over one at a time in book order, into the numbered pages of the
// statutory journal book, and reads the lines back for the view and the
// printing. Widget-free; the page view and the book window hold one.
//
// Invariants of a built book:
// - every page starts with its head (kinds 0 to 4) and, once the book has
//   amounts, "Nakli Yekün :" carrying exactly the previous page's
//   "Genel Toplam :";
// - a page's "Genel Toplam :" is the amounts carried in from before the
//   range plus every amount shown up to it; the last one is the whole
//   book's;
// - a "Fiş Toplamı :" is the sum of its voucher's lines;
// - a page ends as soon as it holds the page length less 8 lines, then
//   takes a rule, its "Genel Toplam :" and its page-end line; the closing
//   lines of the book fit on the page they follow.
//
// The builder takes the page length (gPrintLinesPerPage) once, when the
// book starts, and reads the chart once into a cache; the lines live in a
// BookLines store, not in memory.
#pragma once

#include "books/BookLines.h"

#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

// The kinds of journal lines as stored and as GetYevData answers "tip".
enum JournalLineKind : uint8_t {
    kJournalPageTop = 0,        // page top border
    kJournalTitle = 1,          // book title
    kJournalCompanyPage = 2,    // company title and page number
    kJournalCaptions = 3,       // column captions
    kJournalRule = 4,           // rule
    kJournalCarried = 5,        // "Nakli Yekün :"
    kJournalCarriedRule = 6,    // rule under the carried total
    kJournalVoucherHeading = 7, // voucher heading
    kJournalDebitLine = 8,      // debit-side account line
    kJournalCreditLine = 9,     // credit-side account line
    kJournalVoucherTotal = 10,  // "Fiş Toplamı :"
    kJournalPageTotal = 11,     // "Genel Toplam :"
    kJournalPageEnd = 12,       // page end
};

// One line of the journal book.
struct JournalLine {
    int32_t journalNumber = 0; // voucher headings and plain account lines
    int32_t voucherNumber = 0; // plain and group account lines
    QString code;
    QString name;
    QString text;              // description, label or heading
    Currency debit;
    Currency credit;
    int32_t page = 0;          // 1 for the first page; 0 before any page
    uint8_t kind = 0;          // JournalLineKind
    uint8_t level = 0;         // 1 main-account line and voucher total; 2 group line, carried and page total
    uint8_t voucherType = 0;   // plain and group account lines
};

class JournalBook {
public:
    JournalBook();
    ~JournalBook();
    JournalBook(const JournalBook &) = delete;
    JournalBook &operator=(const JournalBook &) = delete;

    // Starts the book: ana summary mode (one line per main account of a
    // voucher), grup group mode (main-account, group-account and detail
    // lines; with ana it builds as summary mode), yaban foreign account
    // names. Takes the page length and reads the chart; false when the
    // chart could not be read (the host then says so and shows no book).
    bool YevmiyeRapor(bool ana, bool grup, bool yaban);

    // The next line, set before each YevmiyeEkle; each keeps its value.
    void yevYno(int32_t ne) { m_yno = ne; }
    void yevFtip(uint8_t ne) { m_ftip = ne; }
    void yevFisNo(int32_t ne) { m_fisNo = ne; }
    void yevKod(const QString &ne) { m_kod = ne; }
    void yevTar(const QDate &ne) { m_tar = ne; }
    void yevAck(const QString &ne) { m_ack = ne; }
    void yevBrc(Currency ne) { m_brc = ne; }
    void yevAla(Currency ne) { m_ala = ne; }

    // Adds the line set above; gecmis: the line lies before the range and
    // only feeds the carried totals.
    void YevmiyeEkle(bool gecmis = false);
    // Closes the last voucher and the book.
    void yevmiyeBitti();

    // One field of line no as text ("tip", "yno", "kod", "ack", "ad",
    // "brc", "ala", "dtip", "shf"); empty for a number out of range and
    // for any other key.
    QString GetYevData(int32_t no, const QString &tip) const;

    int32_t sayfa() const { return m_pages; }   // pages begun
    int32_t ListCount() const { return m_lines.count(); }
    uint8_t GetRapor() const { return m_started ? 1 : 0; }
    // The page of line no; 0 out of range or before a book.
    int32_t Sayfasi(int32_t no) const { return m_lines.pageOf(no); }
    // Line no whole; false out of range.
    bool line(int32_t no, JournalLine &out) const;

    // The page length the book was built with.
    int pageLength() const { return m_pageLength; }
    // True when a line could not be stored (the temporary folder is full
    // or cannot be written) or a total left the amount range: the book is
    // incomplete and must not be shown or printed as a whole book.
    bool failed() const { return m_failed || m_lines.failed(); }

    // The voucher heading text of a voucher.
    static QString VoucherHeading(const QDate &date, int32_t voucherNumber, uint8_t type);

private:
    enum RequestKind : uint8_t { kMainAccountTotal = 13, kGroupEntry = 14 };

    // The page step: begins a page when none is open, stores the line,
    // counts its amounts when given, and ends the page when it is full.
    void addLine(uint8_t kind, uint8_t level = 0, size_t entry = 0, const Currency *debit = nullptr,
                 const Currency *credit = nullptr);
    void beginPage();
    void storeLine(uint8_t kind, uint8_t level = 0, size_t entry = 0);
    void append(const BookRecord &record);
    void closeVoucher();
    void flushGroup();
    // The index of the entry of code and level (1 main, 2 group) in the
    // current main account's run at the end of the group buffer; -1 when
    // there is none. A detail line posted on the main or group code itself
    // has the same code but is never the entry sought.
    long findGroupEntry(const QString &code, uint8_t level) const;
    void addGroupEntry(uint8_t level, const BookChart::Account *account, const QString &code,
                       const QString &name);
    // Adds the input line's amounts to a group-buffer entry.
    void addToEntry(size_t entry);
    QString nameOf(const BookChart::Account *account) const;
    // Adds to the voucher and book totals, and to the main-account totals
    // with toMain.
    void addAmounts(Currency debit, Currency credit, bool toMain = true);
    // Summary mode: the page step of the current main account's line, which
    // brings its amounts into the voucher and book totals.
    void addMainAccountTotal();
    bool anyVoucherTotal() const { return m_voucherDebit > Currency() || m_voucherCredit > Currency(); }
    bool anyMainTotal() const { return m_mainDebit > Currency() || m_mainCredit > Currency(); }

    BookLines m_lines;
    BookChart m_chart;
    bool m_started = false;
    bool m_failed = false;
    bool m_ana = false;
    bool m_grup = false;
    bool m_yaban = false;
    int m_pageLength = 66;

    // Input of the next line.
    int32_t m_yno = 0;
    uint8_t m_ftip = 0;
    int32_t m_fisNo = 0;
    QString m_kod;
    QDate m_tar;
    QString m_ack;
    Currency m_brc;
    Currency m_ala;

    int32_t m_currentVoucher = 0;
    QString m_currentCode;     // main account in summary mode, else the last line's code
    QString m_currentName;
    QString m_nextName;        // the name the next account line shows
    QString m_currentParent;   // group mode: the parent of the current account
    Currency m_voucherDebit, m_voucherCredit;
    Currency m_mainDebit, m_mainCredit;
    Currency m_bookDebit, m_bookCredit;
    std::vector<JournalLine> m_group; // the voucher's group buffer
    int m_linesOnPage = 0;
    int32_t m_pages = 0;
};
