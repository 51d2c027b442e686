// The general ledger builder: turns the voucher lines of the company,
// handed over one at a time grouped by main account (the first three
// characters of the code), into the numbered pages of the statutory
// general ledger, and reads the lines back for the view and the printing.
// Widget-free; the page view and the book window hold one.
//
// Invariants of a built book:
// - each main account is a section: an account line carrying the amounts
//   from before the range, its transaction lines with the running balance
//   (debit minus credit), month totals with `ay`, and "Genel Toplam :"
//   whose balance is the last running balance;
// - a page that ends inside an account ends with "Toplam :" holding the
//   account's totals so far, and the next page repeats the account's
//   captions and its account line with exactly those totals;
// - a page ends as soon as it holds the page length less 8 lines; an
//   account that follows another begins on a new page when the page holds
//   more than the page length less 15 lines (with `yeni`: more than 8).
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

// The kinds of ledger lines as stored and as GetKebData answers "tip".
enum LedgerLineKind : uint8_t {
    kLedgerPageTop = 0,          // page top border
    kLedgerTitle = 1,            // book title
    kLedgerCompanyPage = 2,      // company title and page number
    kLedgerAccountCaptions = 3,  // account captions
    kLedgerAccountLine = 4,      // account line with the totals so far
    kLedgerColumnCaptions = 5,   // captions of the transaction columns
    kLedgerTransaction = 6,      // transaction line
    kLedgerMonthTotal = 7,       // "<month> Ayı Toplamı :"
    kLedgerAccountTotal = 8,     // "Genel Toplam :", closes an account
    kLedgerRunningTotal = 9,     // "Toplam :" at the foot of a page
    kLedgerPageEnd = 11,         // page end
    kLedgerAccountRule = 12,     // rule under the account captions
    kLedgerTotalRule = 13,       // rule above and below an account total
    kLedgerColumnRule = 14,      // rule under the column captions
};

// One line of the general ledger.
struct LedgerLine {
    QDate date;                // transaction lines; invalid elsewhere
    int32_t voucherNumber = 0; // transaction lines
    int32_t journalNumber = 0; // transaction lines
    QString text;              // description, account name or label
    QString code;              // full code of a transaction, main account of an account line
    Currency debit;
    Currency credit;
    Currency balance;          // debit minus credit of the account so far
    uint8_t kind = 0;          // LedgerLineKind
    int32_t page = 0;          // 1 for the first page
};

class LedgerBook {
public:
    LedgerBook();
    ~LedgerBook();
    LedgerBook(const LedgerBook &) = delete;
    LedgerBook &operator=(const LedgerBook &) = delete;

    // Starts the book: ay month totals, yeni a new page for every account
    // that follows another, yaban foreign account names. Takes the page
    // length and reads the chart; false when the chart could not be read
    // (the host then says so and shows no book).
    bool KebirRapor(bool ay, bool yeni, bool yaban);

    // The next line, set before each KebirEkle, which clears all but
    // KebTar when it is done.
    void KebTar(const QDate &ne) { m_tar = ne; }
    void KebFis(int32_t ne) { m_fis = ne; }
    void KebYno(int32_t ne) { m_yno = ne; }
    void KebAck(const QString &ne) { m_ack = ne; }
    void KebKod(const QString &ne) { m_kod = ne; }
    void KebBrc(Currency ne) { m_brc = ne; }
    void KebAla(Currency ne) { m_ala = ne; }

    // Adds the line set above; gecmis: the line lies before the range and
    // only feeds the amounts its account line carries in.
    void KebirEkle(bool gecmis = false);
    // Closes the last account.
    void KebirBitti();

    // One field of line no as text ("tip", "tar", "fno", "yno", "ack",
    // "kod", "brc", "ala", "bak", "?", "shf"); empty for a number out of
    // range and for any other key.
    QString GetKebData(int32_t no, const QString &kol) const;

    int32_t sayfa() const { return m_pages; }   // pages begun
    int32_t ListCount() const { return m_lines.count(); }
    uint8_t GetRapor() const { return m_started ? 2 : 0; }
    // The page of line no; 0 out of range or before a book.
    int32_t Sayfasi(int32_t no) const { return m_lines.pageOf(no); }
    // Line no whole; false out of range.
    bool line(int32_t no, LedgerLine &out) const;

    // The page length the book was built with.
    int pageLength() const { return m_pageLength; }
    // True when a line could not be stored (the temporary folder is full
    // or cannot be written) or a total left the amount range: the book is
    // incomplete and must not be shown or printed as a whole book.
    bool failed() const { return m_failed || m_lines.failed(); }

    // "B" for a debit balance, "A" for a credit balance, one blank for none.
    static QString BalanceSide(Currency balance);

private:
    void addLine(uint8_t kind);
    void storeAccountHead();
    void storeLine(uint8_t kind);
    void closeAccount();
    bool accountHasAmounts() const { return m_accDebit > Currency() || m_accCredit > Currency(); }
    bool monthHasAmounts() const { return m_monthDebit > Currency() || m_monthCredit > Currency(); }
    Currency balance();
    void add(Currency &sum, Currency amount);
    void clearInput();

    BookLines m_lines;
    BookChart m_chart;
    bool m_started = false;
    bool m_failed = false;
    bool m_ay = false;
    bool m_yeni = false;
    bool m_yaban = false;
    int m_pageLength = 66;

    // Input of the next line.
    QDate m_tar;
    int32_t m_fis = 0;
    int32_t m_yno = 0;
    QString m_ack;
    QString m_kod;
    Currency m_brc;
    Currency m_ala;

    QString m_currentMain;
    QString m_currentName;
    Currency m_accDebit, m_accCredit;         // shown for the account so far
    Currency m_carriedDebit, m_carriedCredit; // before the range, not yet shown
    Currency m_monthDebit, m_monthCredit;
    int m_currentMonth = 0;
    bool m_accountLineStored = false;
    int m_linesOnPage = 0;
    int32_t m_pages = 0;
};
