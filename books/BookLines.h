// What the journal and the general ledger builders share: the store that
// keeps a book's lines off the heap, the chart of accounts as a book reads
// it, and the small texts both books show.
//
// Not here: the rules of either book (JournalBook.h, LedgerBook.h), the
// view and the printing.
//
// A book of a busy year has millions of lines, so its lines are not held
// in memory: each is one fixed record of a private temporary file, read
// back by its number. The file is created in the temporary folder with
// mode 0600 and removed from the folder at once, so it is deleted with the
// book, also when the program ends abnormally. Memory stays the same
// whatever the length of the book.
//
// Record of the line file (192 bytes, little-endian):
//
// | offset | size | type   | meaning                                       |
// |--------|------|--------|-----------------------------------------------|
// | 0      | 4    | int32  | journal number                                |
// | 4      | 4    | int32  | voucher number                                |
// | 8      | 4    | int32  | page                                          |
// | 12     | 4    | int32  | date as a Julian day, 0 for no date           |
// | 16     | 8    | int64  | debit, ten-thousandths                        |
// | 24     | 8    | int64  | credit, ten-thousandths                       |
// | 32     | 8    | int64  | balance, ten-thousandths                      |
// | 40     | 1    | uint8  | kind                                          |
// | 41     | 1    | uint8  | level                                         |
// | 42     | 1    | uint8  | voucher type                                  |
// | 43     | 5    |        | zero                                          |
// | 48     | 32   | text   | code                                          |
// | 80     | 48   | text   | name                                          |
// | 128    | 64   | text   | text                                          |
//
// A text field holds its UTF-8 bytes after one length byte, the rest zero.
// A text longer than its field minus one byte is kept whole in a second
// private file of texts: the field's first byte is then 255, followed by
// the text's byte count (uint32) and its offset in that file (uint64).
#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

// One line of a book as the store keeps it; each book fills the fields it
// uses and leaves the others zero or empty.
struct BookRecord {
    int32_t journalNumber = 0;
    int32_t voucherNumber = 0;
    int32_t page = 0;
    QDate date;            // invalid: no date
    Currency debit;
    Currency credit;
    Currency balance;
    uint8_t kind = 0;
    uint8_t level = 0;
    uint8_t voucherType = 0;
    QString code;
    QString name;
    QString text;
};

// The lines of one book, numbered from 1. Appends are collected in a small
// buffer and written in blocks; reads are served from a small cache of the
// block last read, so a view or a print reading lines in order touches the
// file once per block.
class BookLines {
public:
    static constexpr int kRecordSize = 192;

    BookLines();
    ~BookLines();
    BookLines(const BookLines &) = delete;
    BookLines &operator=(const BookLines &) = delete;

    // Adds a line; false (and nothing added) when the file could not be
    // made or written. After a failure the store takes no more lines.
    bool append(const BookRecord &line);
    int32_t count() const { return m_count; }
    // Line no (1 to count()) into out; false for a number out of range or
    // when the file could not be read.
    bool read(int32_t no, BookRecord &out) const;
    // The page of line no; 0 out of range.
    int32_t pageOf(int32_t no) const;
    // True once a line could not be stored or read back.
    bool failed() const { return m_failed; }

private:
    bool open();
    bool flushLines();
    bool flushTexts();
    // The record of line no, from the write buffer, the read cache or the
    // file; nullptr on failure.
    const unsigned char *recordOf(int32_t no) const;
    void putText(unsigned char *slot, int slotSize, const QString &text);
    QString getText(const unsigned char *slot) const;

    int m_linesFd = -1;
    int m_textsFd = -1;
    int32_t m_count = 0;      // lines appended
    int32_t m_flushed = 0;    // lines in the file
    uint64_t m_textsFlushed = 0; // bytes in the file of texts
    std::vector<unsigned char> m_writeBuffer;
    std::vector<unsigned char> m_textBuffer;
    mutable std::vector<unsigned char> m_readCache;
    mutable int32_t m_cacheFirst = 0; // first line in the read cache, 0 none
    mutable int32_t m_cacheCount = 0;
    mutable bool m_failed = false;
    bool m_opened = false;
};

// The chart of accounts as a book reads it: filled once when the book
// starts, then looked up by exact code without touching the database.
class BookChart {
public:
    struct Account {
        QString kod;
        QString isim;
        QString yisim;
        QString alt;
    };
    // Reads kod, isim, yisim and alt of every account of gDatabase; false
    // when the chart could not be read (the cache is then empty).
    bool load();
    // The account with exactly that code, nullptr when there is none.
    const Account *find(const QString &code) const;

private:
    QHash<QString, Account> m_accounts;
};

// The name a book shows for an account the chart does not hold.
QString UndefinedAccountName(bool foreignNames);

// A page number as the page heads show it: at least four digits with
// leading zeros, never cut ("0007", "12345").
QString BookPageText(int32_t page);

// An amount as the books show it: the company's amount decimals, groups of
// three, the empty text for zero.
QString BookAmountText(Currency amount);

// A date as the books show it, "dd.MM.yyyy"; no date shows as the zero
// date of the date type, "30.12.1899".
QString BookDateText(const QDate &date);
