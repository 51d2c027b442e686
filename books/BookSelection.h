// The selection of the statutory books: which voucher lines a journal or
// a general ledger is built from, read from the company database in book
// order and handed to a builder, and the rewrite of the chart's parent
// codes that the journal's group totals rely on. Widget-free; the option
// windows (ydefter.h, ykebir.h) call it and report its results.
//
// Invariants of a selection:
// - the lines before the range are summed first and handed over, flagged
//   as before the range, ahead of every line of the range: one sum for the
//   whole journal, one per main account (first three characters of the
//   code) for the ledger, so every carried amount is in place before the
//   first page shows it;
// - then only the range's lines are read, in one statement in book order
//   whose rows are handed over as they come, so no book is held in memory;
// - the whole selection, with the builder's own start (its chart), reads
//   one committed state: when another computer commits between its
//   statements the builder starts again and the selection is read anew
//   (ReadOneState); a selection that keeps meeting commits is read a last
//   time under the file's read lock, which other computers' commits wait
//   for, and fails only when that lock cannot be had (ReadFailed);
// - every typed code, number and date reaches SQL as a bound value; dates
//   compare as ISO text.
//
// Not here: the pages (JournalBook.h, LedgerBook.h), the windows.
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

// One voucher line as a book builder takes it.
struct BookFeedLine {
    int32_t fisno = 0;
    int32_t yevno = 0;
    uint8_t fistip = 0;
    QDate tarih;
    QString kod;
    QString aciklama;
    Currency borc;   // debit amount, 0 on a credit line
    Currency alacak; // credit amount, 0 on a debit line
};

// Hands one line to a builder; gecmis: it lies before the range. Called
// while the lines' statement runs: it must not use the database.
using BookFeed = std::function<void(const BookFeedLine &line, bool gecmis)>;

// One line handed to a journal or a ledger builder (the book control or
// the builder itself) field by field, as the book windows hand it.
template <class Journal>
void AddJournalLine(Journal &book, const BookFeedLine &l, bool gecmis)
{
    book.yevAck(l.aciklama);
    book.yevAla(l.alacak);
    book.yevBrc(l.borc);
    book.yevFisNo(l.fisno);
    book.yevFtip(l.fistip);
    book.yevKod(l.kod);
    book.yevYno(l.yevno);
    book.yevTar(l.tarih);
    book.YevmiyeEkle(gecmis);
}
template <class Ledger>
void AddLedgerLine(Ledger &book, const BookFeedLine &l, bool gecmis)
{
    book.KebTar(l.tarih);
    book.KebFis(l.fisno);
    book.KebYno(l.yevno);
    book.KebAck(l.aciklama);
    book.KebKod(l.kod);
    book.KebBrc(l.borc);
    book.KebAla(l.alacak);
    book.KebirEkle(gecmis);
}
// Starts the builder's book afresh, dropping lines fed before; called at
// the start of every reading of a selection. False: it could not (its
// chart could not be read), and the selection ends as ReadFailed.
using BookStart = std::function<bool()>;

enum class SelectionResult {
    Done,        // every line of the selection was handed over
    QueryFailed, // a query could not be made ("Sql Rapor Yaratılamıyor")
    ReadFailed,  // the file could not be read (another computer holds it)
    TooLarge,    // a sum of amounts left the amount range
    Changing,    // the state moved while it was read (ReadOneState's Changing)
};

// The journal's ranges, in the order of its "Liste Şekli" list.
enum class JournalRangeKind { VoucherNumber = 0, Date = 1, JournalNumber = 2 };

struct JournalRange {
    JournalRangeKind kind = JournalRangeKind::VoucherNumber;
    int64_t first = 0; // voucher or journal numbers
    int64_t last = 0;
    QDate firstDate;   // dates
    QDate lastDate;
};

// Hands the journal's lines to feed: the sum of every line before the
// range (when there is one) as one line, then the range's lines in date,
// journal number, voucher type, voucher number, side and code order.
SelectionResult FeedJournalSelection(DatabaseHandle &database, const JournalRange &range,
                                     const BookStart &start, const BookFeed &feed);

// The ledger's ranges, in the order of its "Liste Şekli" list.
enum class LedgerRangeKind { Date = 0, VoucherNumber = 1, JournalNumber = 2 };

struct LedgerRange {
    QString firstCode;
    QString lastCode; // taken with every sub-account ("999999999999" added)
    LedgerRangeKind kind = LedgerRangeKind::Date;
    int64_t first = 0;
    int64_t last = 0;
    QDate firstDate;
    QDate lastDate;
    bool perVoucher = false; // "Fiş Bazında Liste": one line per voucher and main account
};

// The description of a ledger line summed per voucher.
QString VoucherSumText();

// Hands the ledger's lines to feed, main account by main account in code
// order: first the sum of the account's lines before the range (when it
// has any) as one line on the main-account code, then the range's lines
// by voucher number, debit first; with perVoucher one line per voucher
// carrying its debit and credit sums ("Fiş Toplamı"), a voucher whose
// sums are both zero left out.
SelectionResult FeedLedgerSelection(DatabaseHandle &database, const LedgerRange &range,
                                    const BookStart &start, const BookFeed &feed);

enum class ParentRewriteResult {
    Done,       // the chart holds the nearest parents (changed counts them)
    ReadFailed, // the chart could not be read; nothing written
    WriteFailed // a write failed: rolled back, the chart is as it was
};

// Makes every account's parent code (hesplan.alt) the longest proper
// prefix of its code that the chart holds as an account; an account
// without one keeps its parent. Writes only the accounts whose parent
// changes, all in one transaction.
ParentRewriteResult RewriteParentCodes(DatabaseHandle &database, int *changed = nullptr);
