// The selection of the statutory books; see the header.
#include "books/BookSelection.h"

#include "core/LineSides.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The sides of a line as the builders take them (LineSideOf): side 0 or
// none debit, any other credit.
const QString kDebitSum =
    QStringLiteral("SUM(CASE WHEN %1 THEN t.tutar ELSE 0 END)").arg(LineDebitSql(QStringLiteral("t.ba")));
const QString kCreditSum =
    QStringLiteral("SUM(CASE WHEN %1 THEN 0 ELSE t.tutar END)").arg(LineDebitSql(QStringLiteral("t.ba")));

FieldValue bound(int64_t n)
{
    return FieldValue(int32_t(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)));
}

// A date as the stored text compares: the day after it for "up to and
// including", so a stored time of day on the last day is still in.
FieldValue isoDay(const QDate &d)
{
    return FieldValue(d.toString(Qt::ISODate));
}

// How a statement that could not be run failed: a sum of amounts beyond
// the 64-bit range stops the engine with an overflow.
SelectionResult openFailure(DatabaseHandle &database)
{
    if (LastOpenFailed(database))
        return SelectionResult::ReadFailed;
    if (database && database->lastError().contains(QStringLiteral("integer overflow")))
        return SelectionResult::TooLarge;
    return SelectionResult::QueryFailed;
}

// Runs a query and calls row for every record; false from row stops the
// walk as TooLarge. The query's result is closed before it returns, so no
// statement stays open afterwards.
SelectionResult walk(DatabaseHandle &database, const QString &sql, const SqlParams &params,
                     const ColumnTypes &types, const std::function<bool(RecordsetHandle &)> &row)
{
    QueryDefHandle def;
    RecordsetHandle cursor;
    if (!TryCreateQueryDef(def, database, sql, params, types) || !TryOpenQueryRecordset(def, cursor))
        return openFailure(database);
    SelectionResult result = SelectionResult::Done;
    for (bool more = !IsEof(cursor); more; more = TryMoveNext(cursor)) {
        if (!row(cursor)) {
            result = SelectionResult::TooLarge;
            break;
        }
    }
    if (result == SelectionResult::Done && LastMoveFailed(cursor))
        result = SelectionResult::ReadFailed;
    TryCloseRecordset(cursor);
    TryCloseQueryDef(def);
    return result;
}

// Runs the one statement that reads the lines of a book and hands every
// row to row as it comes.
SelectionResult stream(DatabaseHandle &database, const QString &sql, const SqlParams &params,
                       const ColumnTypes &types, const std::function<void(const db::RowValues &)> &row)
{
    if (!TryStreamQuery(database, sql, params, types, [&](const db::RowValues &v) {
            row(v);
            return true;
        }))
        return openFailure(database);
    return SelectionResult::Done;
}

// The columns of a line in the statements that stream them, from `at` on.
const QString kLineColumns = QStringLiteral(
    "g.fisno AS fisno, g.fistip AS fistip, g.tarih AS tarih, g.yevno AS yevno, t.kod AS kod, "
    "t.ba AS ba, t.tutar AS tutar, t.aciklama AS aciklama");

void readLine(const db::RowValues &v, size_t at, BookFeedLine &l)
{
    l.fisno = v[at].toLong();
    l.fistip = uint8_t(v[at + 1].toLong());
    l.tarih = v[at + 2].toDate();
    l.yevno = v[at + 3].toLong();
    l.kod = v[at + 4].toText();
    const bool debit = LineSideOf(v[at + 5]) == 0;
    const Currency amount = v[at + 6].toCurrency();
    l.aciklama = v[at + 7].toText();
    l.borc = debit ? amount : Currency();
    l.alacak = debit ? Currency() : amount;
}

const ColumnTypes &sumTypes()
{
    static const ColumnTypes types = {
        {QStringLiteral("borc"), db::FieldType::Currency},
        {QStringLiteral("alacak"), db::FieldType::Currency},
        {QStringLiteral("n"), db::FieldType::Long},
        {QStringLiteral("tarih"), db::FieldType::Date},
        {QStringLiteral("yevno"), db::FieldType::Long},
    };
    return types;
}

// The conditions of a range on the voucher header g: up to the upper
// bound (upperValue) and from the first (firstValue) for the lines in it;
// before, with the lower of the first and the bound past the upper one
// (beforeValue), for the lines before it. One bound, not two: with two
// upper bounds on one column the engine may walk its index by the wider.
struct RangeConditions {
    QString upper;
    FieldValue upperValue;
    QString inRange;
    FieldValue firstValue;
    QString before;
    FieldValue beforeValue;
};

RangeConditions numberConditions(const QString &column, int64_t first, int64_t last)
{
    return {column + QStringLiteral(" <= ?"), bound(last), column + QStringLiteral(" >= ?"),
            bound(first), column + QStringLiteral(" < ?"), bound(std::min(first, last + 1))};
}

RangeConditions dateConditions(const QDate &first, const QDate &last)
{
    const QDate pastLast = last.addDays(1);
    return {QStringLiteral("g.tarih < ?"), isoDay(pastLast), QStringLiteral("g.tarih >= ?"),
            isoDay(first), QStringLiteral("g.tarih < ?"), isoDay(std::min(first, pastLast))};
}

// A selection as one read of one committed state: start, then read, run
// again from start when another computer committed in between.
SelectionResult readOneState(DatabaseHandle &database, const BookStart &start,
                             const std::function<SelectionResult()> &read)
{
    SelectionResult result = SelectionResult::Done;
    switch (ReadOneState(database, [&] {
        if (start && !start()) {
            result = SelectionResult::ReadFailed;
            return false;
        }
        result = read();
        return result == SelectionResult::Done;
    })) {
    case StateRead::Done: return SelectionResult::Done;
    case StateRead::Stopped: return result;
    case StateRead::ReadFailed: return SelectionResult::ReadFailed;
    case StateRead::Changing: return SelectionResult::Changing;
    }
    return result;
}

} // namespace

SelectionResult FeedJournalSelection(DatabaseHandle &database, const JournalRange &range,
                                     const BookStart &start, const BookFeed &feed)
{
    RangeConditions rc;
    switch (range.kind) {
    case JournalRangeKind::VoucherNumber:
        rc = numberConditions(QStringLiteral("g.fisno"), range.first, range.last);
        break;
    case JournalRangeKind::Date:
        rc = dateConditions(range.firstDate, range.lastDate);
        break;
    case JournalRangeKind::JournalNumber:
        rc = numberConditions(QStringLiteral("COALESCE(g.yevno, 0)"), range.first, range.last);
        break;
    }

    return readOneState(database, start, [&] {
        // Everything before the range, as one carried line ahead of the book.
        BookFeedLine carried;
        int32_t carriedLines = 0;
        SelectionResult r = walk(
            database,
            QStringLiteral("SELECT %1 AS borc, %2 AS alacak, COUNT(*) AS n FROM fistra t "
                           "JOIN fisgen g ON g.fisno = t.fisno WHERE %3")
                .arg(kDebitSum, kCreditSum, rc.before),
            {rc.beforeValue}, sumTypes(), [&](RecordsetHandle &c) {
                carried.borc = ReadField(c, QStringLiteral("borc")).toCurrency();
                carried.alacak = ReadField(c, QStringLiteral("alacak")).toCurrency();
                carriedLines = ReadField(c, QStringLiteral("n")).toLong();
                return true;
            });
        if (r != SelectionResult::Done)
            return r;
        if (carriedLines > 0)
            feed(carried, true);

        // The range's lines in book order, in one statement.
        BookFeedLine line;
        return stream(database,
                      QStringLiteral("SELECT %1 FROM fistra t JOIN fisgen g ON g.fisno = t.fisno "
                                     "WHERE %2 AND %3 ORDER BY g.tarih, g.yevno, g.fistip, "
                                     "g.fisno, t.ba, t.kod, t.rowid")
                          .arg(kLineColumns, rc.upper, rc.inRange),
                      {rc.upperValue, rc.firstValue}, {}, [&](const db::RowValues &v) {
                          readLine(v, 0, line);
                          feed(line, false);
                      });
    });
}

QString VoucherSumText()
{
    return QStringLiteral("Fiş Toplamı");
}

namespace {

// Main accounts in the order the engine sorts their codes (by code point,
// as the UTF-8 bytes compare).
bool mainBefore(const QString &a, const QString &b)
{
    return a.toUtf8() < b.toUtf8();
}

// A code range holding at least this share of the lines is read in stored
// order rather than through the code index, whose lookups cost more than
// the lines they skip.
constexpr int64_t kIndexShare = 4;

} // namespace

SelectionResult FeedLedgerSelection(DatabaseHandle &database, const LedgerRange &range,
                                    const BookStart &start, const BookFeed &feed)
{
    const QString lastBound = range.lastCode + QStringLiteral("999999999999");
    RangeConditions rc;
    switch (range.kind) {
    case LedgerRangeKind::Date:
        rc = dateConditions(range.firstDate, range.lastDate);
        break;
    case LedgerRangeKind::VoucherNumber:
        rc = numberConditions(QStringLiteral("g.fisno"), range.first, range.last);
        break;
    case LedgerRangeKind::JournalNumber:
        rc = numberConditions(QStringLiteral("COALESCE(g.yevno, 0)"), range.first, range.last);
        break;
    }
    const FieldValue lo(range.firstCode);
    const FieldValue hi(lastBound);

    return readOneState(database, start, [&] {
        // Each main account's lines before the range, summed. Found from
        // the vouchers before the range (CROSS JOIN keeps that order): a
        // walk of the code index would visit every line of the range too.
        std::vector<BookFeedLine> carried; // in main-account order
        SelectionResult r = walk(
            database,
            QStringLiteral("SELECT substr(t.kod, 1, 3) AS main, %1 AS borc, %2 AS alacak, "
                           "COUNT(*) AS n FROM fisgen g CROSS JOIN fistra t ON g.fisno = t.fisno "
                           "WHERE t.kod >= ? AND t.kod <= ? AND %3 GROUP BY 1 ORDER BY 1")
                .arg(kDebitSum, kCreditSum, rc.before),
            {lo, hi, rc.beforeValue}, sumTypes(), [&](RecordsetHandle &c) {
                BookFeedLine l;
                l.kod = ReadField(c, QStringLiteral("main")).toText();
                l.tarih = range.firstDate;
                l.borc = ReadField(c, QStringLiteral("borc")).toCurrency();
                l.alacak = ReadField(c, QStringLiteral("alacak")).toCurrency();
                // Summed per voucher, carried amounts of nothing are left out.
                if (!range.perVoucher || l.borc > Currency() || l.alacak > Currency())
                    carried.push_back(std::move(l));
                return true;
            });
        if (r != SelectionResult::Done)
            return r;

        // A wide code range is read in stored order, a narrow one through
        // the code index.
        int64_t inCodes = 0;
        int64_t all = 0;
        r = walk(database,
                 QStringLiteral("SELECT (SELECT COUNT(*) FROM fistra WHERE kod >= ? AND kod <= ?) "
                                "AS n, (SELECT COUNT(*) FROM fistra) AS a"),
                 {lo, hi}, {}, [&](RecordsetHandle &c) {
                     inCodes = ReadField(c, QStringLiteral("n")).toInt64();
                     all = ReadField(c, QStringLiteral("a")).toInt64();
                     return true;
                 });
        if (r != SelectionResult::Done)
            return r;
        const QString kod = inCodes * kIndexShare >= all ? QStringLiteral("+t.kod")
                                                         : QStringLiteral("t.kod");

        // The carried amounts of the main accounts up to main go ahead of
        // its lines; those of accounts without lines in the range stand
        // in their place by code.
        size_t nextCarried = 0;
        QString current;
        bool started = false;
        const auto enter = [&](const QString &main) {
            if (started && main == current)
                return;
            while (nextCarried < carried.size() && !mainBefore(main, carried[nextCarried].kod))
                feed(carried[nextCarried++], true);
            current = main;
            started = true;
        };

        // The range's lines in book order, in one statement: main account,
        // voucher number, debit first, code, as stored.
        if (range.perVoucher) {
            r = stream(
                database,
                QStringLiteral("SELECT substr(t.kod, 1, 3) AS main, t.fisno AS fisno, "
                               "MIN(g.tarih) AS tarih, MIN(g.yevno) AS yevno, %1 AS borc, "
                               "%2 AS alacak FROM fistra t JOIN fisgen g ON g.fisno = t.fisno "
                               "WHERE %3 >= ? AND %3 <= ? AND %4 AND %5 "
                               "GROUP BY 1, t.fisno ORDER BY 1, t.fisno")
                    .arg(kDebitSum, kCreditSum, kod, rc.upper, rc.inRange),
                {lo, hi, rc.upperValue, rc.firstValue}, sumTypes(), [&](const db::RowValues &v) {
                    const QString main = v[0].toText();
                    enter(main);
                    BookFeedLine l;
                    l.kod = main;
                    l.fisno = v[1].toLong();
                    l.tarih = v[2].toDate();
                    l.yevno = v[3].toLong();
                    l.borc = v[4].toCurrency();
                    l.alacak = v[5].toCurrency();
                    // A voucher with nothing to show is left out.
                    if (!(l.borc > Currency()) && !(l.alacak > Currency()))
                        return;
                    l.aciklama = VoucherSumText();
                    feed(l, false);
                });
        } else {
            BookFeedLine line;
            r = stream(database,
                       QStringLiteral("SELECT substr(t.kod, 1, 3) AS main, %1 FROM fistra t "
                                      "JOIN fisgen g ON g.fisno = t.fisno "
                                      "WHERE %2 >= ? AND %2 <= ? AND %3 AND %4 "
                                      "ORDER BY 1, t.fisno, t.ba, t.kod, t.rowid")
                           .arg(kLineColumns, kod, rc.upper, rc.inRange),
                       {lo, hi, rc.upperValue, rc.firstValue}, {}, [&](const db::RowValues &v) {
                           enter(v[0].toText());
                           readLine(v, 1, line);
                           feed(line, false);
                       });
        }
        if (r != SelectionResult::Done)
            return r;
        while (nextCarried < carried.size())
            feed(carried[nextCarried++], true);
        return SelectionResult::Done;
    });
}

ParentRewriteResult RewriteParentCodes(DatabaseHandle &database, int *changed)
{
    if (changed)
        *changed = 0;
    std::vector<std::pair<QString, QString>> chart; // code, parent
    QSet<QString> codes;
    const SelectionResult r = walk(
        database, QStringLiteral("SELECT kod, alt FROM hesplan ORDER BY kod"), {}, {},
        [&](RecordsetHandle &c) {
            chart.emplace_back(ReadField(c, QStringLiteral("kod")).toText(),
                               ReadField(c, QStringLiteral("alt")).toText());
            codes.insert(chart.back().first);
            return true;
        });
    if (r != SelectionResult::Done)
        return ParentRewriteResult::ReadFailed;

    std::vector<std::pair<QString, QString>> updates; // code, new parent
    for (const auto &[kod, alt] : chart) {
        for (qsizetype len = kod.size() - 1; len >= 1; --len) {
            const QString prefix = kod.left(len);
            if (codes.contains(prefix)) {
                if (prefix != alt)
                    updates.emplace_back(kod, prefix);
                break;
            }
        }
    }
    if (updates.empty())
        return ParentRewriteResult::Done;

    Transaction work(database);
    if (!work.isActive())
        return ParentRewriteResult::WriteFailed;
    for (const auto &[kod, parent] : updates)
        if (!TryExecuteSql(database, QStringLiteral("UPDATE hesplan SET alt = ?1 WHERE kod = ?2"),
                           {FieldValue(parent), FieldValue(kod)}))
            return ParentRewriteResult::WriteFailed;
    if (!work.commit())
        return ParentRewriteResult::WriteFailed;
    if (changed)
        *changed = int(updates.size());
    return ParentRewriteResult::Done;
}
