// The account lines of the account lines window: every voucher line
// posted to an account or to an account whose code begins with its code
// (its sub-accounts), with its voucher's date, in voucher-number order,
// and the debit and credit totals over all of them.
//
// The lines come from one query read a page at a time on demand (next()):
// each page goes on from the last line read (voucher number, then stored
// order), so a window shows its first screen without waiting for the
// rest, and no statement stays open between pages. The totals come from
// one sum over the same lines, ready before the first row is read. The
// totals, the first page and every later page are one committed state:
// the file's change stamp the first two were read at (ReadOneState) must
// still hold after each later page, or the reading stops as changed() and
// has to start again. The stamp moves with another computer's commit and
// with this program's own save alike.
//
// The account code is bound as a parameter: a code range that the `kod`
// index serves, and an exact prefix test, so no character of the code
// (not "%", "_", "*" or "'") acts as a pattern.
//
// Not here: the window (vouchers/muvpen.h).
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct AccountLine {
    int32_t voucherNumber = 0; // fistra.fisno
    QDate date;                // the voucher's date (fisgen.tarih)
    QString description;       // fistra.aciklama
    double quantity = 0;       // fistra.mik, as stored
    Currency amount;           // fistra.tutar
    bool credit = false;       // fistra.ba other than 0
};

struct AccountLinesQuery {
    QString sql;
    SqlParams params;
};

// The lines query for a formatted account code: at most `limit` lines
// after the line (afterVoucher, afterRow); afterVoucher 0 starts at the
// first line. Without totals it lists the lines, with totals it answers
// one row: the count and the debit and credit sums of all the lines.
AccountLinesQuery BuildAccountLinesQuery(const QString &code, bool totals = false,
                                         int32_t afterVoucher = 0, int64_t afterRow = 0,
                                         int32_t limit = 0);

class AccountLines {
public:
    enum class Status {
        Open,           // the query ran; rows may be read
        QueryRefused,   // the statement could not be made
        OpenFailed,     // the statement ran but its rows could not be read
        Changing,       // the state moved while it was read (ReadOneState's Changing)
    };

    // Runs the query of code (a formatted account code) on database: the
    // totals and the first page of firstPage lines; later pages hold
    // pageSize lines.
    Status open(DatabaseHandle &database, const QString &code, int32_t firstPage = 256,
                int32_t pageSize = 4096);
    void close();
    // Lets the rows go and keeps the totals and the count.
    void finish();

    // The next line into *line; false at the end (or after a read that
    // failed: readFailed()).
    bool next(AccountLine *line);
    bool readFailed() const { return m_readFailed; }
    // The lines stopped because something was committed since the totals
    // were read (by another computer or by this program); they must be
    // read again from the start.
    bool changed() const { return m_changed; }
    bool atEnd() const { return m_atEnd; }

    int32_t count() const { return m_count; }
    Currency debitTotal() const { return m_debit; }
    Currency creditTotal() const { return m_credit; }

private:
    bool readPage(int32_t size); // false when the page could not be read

    std::weak_ptr<db::Database> m_database;
    QString m_code;
    std::vector<AccountLine> m_page;
    size_t m_next = 0;          // the next line of m_page to hand out
    int32_t m_pageSize = 4096;
    bool m_lastPage = true;     // no lines after m_page
    int32_t m_lastVoucher = 0;  // where the next page goes on from
    int64_t m_lastRow = 0;
    int32_t m_count = 0;
    Currency m_debit, m_credit;
    bool m_atEnd = true;
    bool m_readFailed = false;
    bool m_changed = false;
    db::ChangeStamp m_stamp; // the change stamp of the totals
};
