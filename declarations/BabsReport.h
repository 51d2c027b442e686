// The monthly BA and BS lists: the documents of a month, read from the
// BA/BS notes of the voucher lines, and the report rows made of them, one
// per counterparty. No widgets here; the window babsrap calls these.
//
// Invariants:
// - a document is the set of lines of one voucher that carry one note;
//   notes are compared without regard to case by the Turkish rules
//   ("a12" and "A12", "i" and "İ" name one document), everything else of
//   the note exactly;
// - a document's net debit (Bakiye) is the sum of its signed counterparty,
//   goods and VAT sums: zero for a document whose lines all carry the note;
// - a report row's amount is the sum of the absolute goods sums of its
//   documents, kept exact (four decimals); only the list cuts it to whole
//   units, and the limit compares the exact amount.
//
// Not here: the window, the stored limit (babsrap).
#pragma once

#include "core/RecordAccess.h"
#include "platform/Currency.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The document accumulator: the signed sums of one document, debit plus
// and credit minus.
class babscls {
public:
    const QString &Kod() const { return m_kod; }
    void Kod(const QString &v) { m_kod = v; }
    Currency Borc() const { return m_borc; } // kept, never filled by the report
    void Borc(Currency v) { m_borc = v; }
    Currency Alacak() const { return m_alacak; } // kept, never filled by the report
    void Alacak(Currency v) { m_alacak = v; }
    Currency KDV() const { return m_kdv; }
    void KDV(Currency v) { m_kdv = v; }
    const QString &Evrak() const { return m_evrak; }
    void Evrak(const QString &v) { m_evrak = v; }
    int32_t Fisno() const { return m_fisno; }
    void Fisno(int32_t v) { m_fisno = v; }
    Currency Musteri() const { return m_musteri; }
    void Musteri(Currency v) { m_musteri = v; }
    Currency Mal() const { return m_mal; }
    void Mal(Currency v) { m_mal = v; }
    // The document's net debit.
    Currency Bakiye() const { return m_musteri + m_mal + m_kdv; }

    // The line order of the counterparty line Kod was taken from, so the
    // last such line wins whatever order the lines are read in.
    int64_t kodLine = -1;

private:
    Currency m_musteri; // counterparty lines
    Currency m_mal;     // goods and services lines
    Currency m_borc;
    Currency m_alacak;
    Currency m_kdv; // VAT lines
    QString m_kod;  // counterparty account code
    QString m_evrak; // the note, as first read
    int32_t m_fisno = 0;
};

// How a line counts in its document, by its main account: the number of
// the code's first three characters.
enum class BabsLineKind {
    Vat,          // 191, 192, 391, 392
    Counterparty, // 120, 220, 320, 420, 329
    Goods,        // any other account, also a code without three leading digits
};
BabsLineKind ClassifyBabsLine(const QString &kod);

// The documents of one run, in the order of their first line by voucher
// number and note; found by key (voucher number and folded note) through
// a hash.
class BabsDocuments {
public:
    void clear();
    // The document of the voucher and note, created when new.
    babscls &GetDocumentAccumulator(int32_t fisno, const QString &babs);
    // Adds one line with its amount signed, debit plus and credit minus.
    // Lines are added in line order: a later counterparty line gives the
    // document its code.
    void addLine(int32_t fisno, const QString &babs, const QString &kod, Currency signedAmount);
    // Puts the documents in the order of voucher number, then note (by
    // the Turkish order without regard to case).
    void sortByVoucherAndNote();

    const std::vector<babscls> &documents() const { return m_docs; }
    size_t size() const { return m_docs.size(); }

private:
    struct Key {
        int32_t fisno;
        QString note; // folded
        bool operator==(const Key &o) const { return fisno == o.fisno && note == o.note; }
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.fisno, k.note); }

    std::vector<babscls> m_docs;
    QHash<Key, size_t> m_index;
    // The last document asked for, so a run of lines of one document is
    // not folded and hashed line by line.
    int32_t m_lastFisno = 0;
    QString m_lastNote;
    size_t m_last = SIZE_MAX;
    int64_t m_lines = 0; // lines added, the order of the next
};

// Reads the noted lines of month (1..12) of fiscal year into docs: the
// month's voucher numbers first, then their noted lines, a window of
// vouchers per query, so that no more than a window's lines are held at
// once and each voucher's lines come from one statement. Only the columns
// the report uses are read; the month is bound as an ISO date range.
// Vouchers of every type take part. False when a query failed or a line
// could not be read (the user was told; docs then empty); true, with no
// documents, for an empty month. times, when given, gets the time spent
// in the queries and in the accumulation.
struct BabsReadTimes {
    int64_t queryNs = 0;
    int64_t accumulateNs = 0;
};
bool ReadBabsDocuments(DatabaseHandle &database, int month, int fiscalYear, BabsDocuments &docs,
                       BabsReadTimes *times = nullptr);
// Its steps: the month's voucher numbers in order; then, window by
// window, the noted lines of the month's vouchers numbered first to last,
// in voucher and line order, streamed into docs as the statement makes
// them (none kept). StreamBabsLines tells nothing itself; accumulateNs,
// when given, gets the time spent in docs added to it.
bool QueryBabsVouchers(DatabaseHandle &database, int month, int fiscalYear,
                       std::vector<int32_t> &fisnos);
enum class BabsLinesRead {
    Done,
    QueryFailed, // the statement could not be made
    ReadFailed,  // the file could not be read
    TooLarge,    // a sum left the range of amounts (docs then partly added)
};
BabsLinesRead StreamBabsLines(DatabaseHandle &database, int month, int fiscalYear, int32_t first,
                              int32_t last, BabsDocuments &docs, int64_t *accumulateNs = nullptr);

// One row of the report: a counterparty account.
struct BabsReportRow {
    QString code;
    Currency amount; // exact sum of the absolute goods sums
    QString title;   // isim, or the code followed by "-belirsiz"
    QString taxNo;   // tcno
    int32_t count = 0;
};

enum class BabsSide { BS, BA };

// The question shown for a document whose lines do not net to zero.
QString BabsUnbalancedQuestion(const babscls &doc);

// The rows of the documents on side, in the order of each counterparty's
// first document. keepUnbalanced is asked for each document whose net
// debit is not zero; false drops it. The title and tax number come from
// the chart, whose counterparty accounts are read in one query. False
// when the chart could not be read (the user was told).
bool ListBabsRows(const BabsDocuments &docs, BabsSide side,
                  const std::function<bool(const babscls &)> &keepUnbalanced,
                  std::vector<BabsReportRow> &rows);

// The rows at or above the limit, and the sum and count of the others.
struct BabsListing {
    std::vector<const BabsReportRow *> listed;
    Currency belowTotal;
    int32_t belowCount = 0;
};
BabsListing SplitAtLimit(const std::vector<BabsReportRow> &rows, Currency limit);

// The whole units of an amount, the fraction cut off (for display only).
Currency WholeUnits(Currency amount);
// The limit of the box's text: its number, 0 when empty or no number.
Currency BabsLimitOf(const QString &text);
