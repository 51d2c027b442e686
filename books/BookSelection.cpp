// The selection of the statutory books; see the header.
#include "books/BookSelection.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Vouchers whose lines one page of a selection reads.
constexpr size_t kVouchersPerPage = 256;

// Above every character a code can hold: the end of a main account's codes.
const QString kCodeEnd = QString::fromUcs4(U"\U0010FFFF");

// The sides of a line as the builders take them: side 0 debit, any other
// credit (a missing side reads as 0, as the builders read it).
const QString kDebitSum =
    QStringLiteral("SUM(CASE WHEN COALESCE(t.ba, 0) = 0 THEN t.tutar ELSE 0 END)");
const QString kCreditSum =
    QStringLiteral("SUM(CASE WHEN COALESCE(t.ba, 0) = 0 THEN 0 ELSE t.tutar END)");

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

// Runs a query and calls row for every record; false from row stops the
// walk as TooLarge. The query's result is closed before it returns, so no
// statement stays open between two pages.
SelectionResult walk(DatabaseHandle &database, const QString &sql, const SqlParams &params,
                     const ColumnTypes &types, const std::function<bool(RecordsetHandle &)> &row)
{
    QueryDefHandle def;
    RecordsetHandle cursor;
    if (!TryCreateQueryDef(def, database, sql, params, types) || !TryOpenQueryRecordset(def, cursor))
        return LastOpenFailed(database) ? SelectionResult::ReadFailed : SelectionResult::QueryFailed;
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

QString placeholders(size_t n)
{
    QString out;
    out.reserve(int(n * 2));
    for (size_t i = 0; i < n; ++i)
        out += i ? QStringLiteral(",?") : QStringLiteral("?");
    return out;
}

void readLine(RecordsetHandle &c, BookFeedLine &l)
{
    l.fisno = ReadField(c, QStringLiteral("fisno")).toLong();
    l.yevno = ReadField(c, QStringLiteral("yevno")).toLong();
    l.fistip = uint8_t(ReadField(c, QStringLiteral("fistip")).toLong());
    l.tarih = ReadField(c, QStringLiteral("tarih")).toDate();
    l.kod = ReadField(c, QStringLiteral("kod")).toText();
    l.aciklama = ReadField(c, QStringLiteral("aciklama")).toText();
    const Currency amount = ReadField(c, QStringLiteral("tutar")).toCurrency();
    if (ReadField(c, QStringLiteral("ba")).toLong() == 0) {
        l.borc = amount;
        l.alacak = Currency();
    } else {
        l.borc = Currency();
        l.alacak = amount;
    }
}

const ColumnTypes &sumTypes()
{
    static const ColumnTypes types = {
        {QStringLiteral("borc"), db::FieldType::Currency},
        {QStringLiteral("alacak"), db::FieldType::Currency},
        {QStringLiteral("n"), db::FieldType::Long},
        {QStringLiteral("pre"), db::FieldType::Long},
        {QStringLiteral("tarih"), db::FieldType::Date},
        {QStringLiteral("yevno"), db::FieldType::Long},
    };
    return types;
}

// The conditions of a range on the voucher header g: the upper bound and
// "before the range", each with its one bound value.
struct RangeConditions {
    QString upper;
    FieldValue upperValue;
    QString before;
    FieldValue beforeValue;
};

RangeConditions numberConditions(const QString &column, int64_t first, int64_t last)
{
    return {column + QStringLiteral(" <= ?"), bound(last), column + QStringLiteral(" < ?"),
            bound(first)};
}

RangeConditions dateConditions(const QDate &first, const QDate &last)
{
    return {QStringLiteral("g.tarih < ?"), isoDay(last.addDays(1)), QStringLiteral("g.tarih < ?"),
            isoDay(first)};
}

} // namespace

SelectionResult FeedJournalSelection(DatabaseHandle &database, const JournalRange &range,
                                     const BookFeed &feed)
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

    // Everything before the range, as one carried line ahead of the book.
    BookFeedLine carried;
    int32_t carriedLines = 0;
    SelectionResult r = walk(
        database,
        QStringLiteral("SELECT %1 AS borc, %2 AS alacak, COUNT(*) AS n FROM fistra t "
                       "JOIN fisgen g ON g.fisno = t.fisno WHERE %3 AND %4")
            .arg(kDebitSum, kCreditSum, rc.upper, rc.before),
        {rc.upperValue, rc.beforeValue}, sumTypes(), [&](RecordsetHandle &c) {
            carried.borc = ReadField(c, QStringLiteral("borc")).toCurrency();
            carried.alacak = ReadField(c, QStringLiteral("alacak")).toCurrency();
            carriedLines = ReadField(c, QStringLiteral("n")).toLong();
            return true;
        });
    if (r != SelectionResult::Done)
        return r;

    // The range's vouchers in book order; their lines are read a page of
    // vouchers at a time.
    std::vector<int32_t> vouchers;
    QString inRange = rc.before;
    inRange.replace(QStringLiteral(" < ?"), QStringLiteral(" >= ?"));
    r = walk(database,
             QStringLiteral("SELECT g.fisno AS fisno FROM fisgen g WHERE %1 AND %2 "
                            "ORDER BY g.tarih, g.yevno, g.fistip, g.fisno")
                 .arg(rc.upper, inRange),
             {rc.upperValue, rc.beforeValue}, {}, [&](RecordsetHandle &c) {
                 vouchers.push_back(ReadField(c, QStringLiteral("fisno")).toLong());
                 return true;
             });
    if (r != SelectionResult::Done)
        return r;

    if (carriedLines > 0)
        feed(carried, true);

    std::vector<BookFeedLine> lines;
    for (size_t start = 0; start < vouchers.size(); start += kVouchersPerPage) {
        const size_t n = std::min(kVouchersPerPage, vouchers.size() - start);
        SqlParams params;
        params.reserve(qsizetype(n));
        for (size_t i = 0; i < n; ++i)
            params << FieldValue(vouchers[start + i]);
        lines.clear();
        r = walk(database,
                 QStringLiteral("SELECT t.fisno AS fisno, g.fistip AS fistip, g.tarih AS tarih, "
                                "g.yevno AS yevno, t.kod AS kod, t.ba AS ba, t.tutar AS tutar, "
                                "t.aciklama AS aciklama FROM fistra t JOIN fisgen g "
                                "ON g.fisno = t.fisno WHERE t.fisno IN (%1) "
                                "ORDER BY t.fisno, t.ba, t.kod, t.rowid")
                     .arg(placeholders(n)),
                 params, {}, [&](RecordsetHandle &c) {
                     lines.emplace_back();
                     readLine(c, lines.back());
                     return true;
                 });
        if (r != SelectionResult::Done)
            return r;
        // The page came back by voucher number; hand it over in book order.
        for (size_t i = 0; i < n; ++i) {
            const int32_t fisno = vouchers[start + i];
            auto [from, to] = std::equal_range(
                lines.begin(), lines.end(), fisno,
                [](const auto &a, const auto &b) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, BookFeedLine>)
                        return a.fisno < b;
                    else
                        return a < b.fisno;
                });
            for (auto it = from; it != to; ++it)
                feed(*it, false);
        }
    }
    return SelectionResult::Done;
}

QString VoucherSumText()
{
    return QStringLiteral("Fiş Toplamı");
}

namespace {

// The main accounts (first three characters of the code) that hold lines
// between the two codes, in code order: one seek each, not a walk of
// every line.
SelectionResult mainAccounts(DatabaseHandle &database, const QString &firstCode,
                             const QString &lastBound, std::vector<QString> &out)
{
    QString from = firstCode;
    bool inclusive = true;
    for (;;) {
        QString next;
        bool found = false;
        const SelectionResult r = walk(
            database,
            QStringLiteral("SELECT kod FROM fistra WHERE kod %1 ? AND kod <= ? ORDER BY kod LIMIT 1")
                .arg(inclusive ? QStringLiteral(">=") : QStringLiteral(">")),
            {FieldValue(from), FieldValue(lastBound)}, {}, [&](RecordsetHandle &c) {
                next = ReadField(c, QStringLiteral("kod")).toText();
                found = true;
                return true;
            });
        if (r != SelectionResult::Done)
            return r;
        if (!found)
            return SelectionResult::Done;
        const QString main = next.left(3);
        out.push_back(main);
        // A code shorter than three characters is a main account of its own.
        from = main.size() >= 3 ? main + kCodeEnd : main;
        inclusive = false;
    }
}

struct VoucherSums {
    int32_t fisno = 0;
    int32_t yevno = 0;
    QDate tarih;
    Currency borc, alacak;
};

} // namespace

SelectionResult FeedLedgerSelection(DatabaseHandle &database, const LedgerRange &range,
                                    const BookFeed &feed)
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

    std::vector<QString> mains;
    SelectionResult r = mainAccounts(database, range.firstCode, lastBound, mains);
    if (r != SelectionResult::Done)
        return r;

    std::vector<VoucherSums> vouchers;
    for (const QString &main : mains) {
        const QString lo = std::max(range.firstCode, main);
        const QString hi = std::min(lastBound, main.size() >= 3 ? main + kCodeEnd : main);

        // The account's vouchers with their sums, the ones before the range
        // summed into the carried amounts.
        vouchers.clear();
        BookFeedLine carried;
        carried.kod = main;
        carried.tarih = range.firstDate;
        bool anyBefore = false;
        bool tooLarge = false;
        r = walk(database,
                 QStringLiteral("SELECT t.fisno AS fisno, MIN(g.tarih) AS tarih, "
                                "MIN(g.yevno) AS yevno, MAX(%1) AS pre, %2 AS borc, %3 AS alacak "
                                "FROM fistra t JOIN fisgen g ON g.fisno = t.fisno "
                                "WHERE t.kod >= ? AND t.kod <= ? AND %4 "
                                "GROUP BY t.fisno ORDER BY t.fisno")
                     .arg(rc.before, kDebitSum, kCreditSum, rc.upper),
                 {rc.beforeValue, FieldValue(lo), FieldValue(hi), rc.upperValue}, sumTypes(),
                 [&](RecordsetHandle &c) {
                     VoucherSums v;
                     v.fisno = ReadField(c, QStringLiteral("fisno")).toLong();
                     v.tarih = ReadField(c, QStringLiteral("tarih")).toDate();
                     v.yevno = ReadField(c, QStringLiteral("yevno")).toLong();
                     v.borc = ReadField(c, QStringLiteral("borc")).toCurrency();
                     v.alacak = ReadField(c, QStringLiteral("alacak")).toCurrency();
                     if (ReadField(c, QStringLiteral("pre")).toLong() != 0) {
                         anyBefore = true;
                         if (!Currency::add(carried.borc, v.borc, &carried.borc)
                             || !Currency::add(carried.alacak, v.alacak, &carried.alacak)) {
                             tooLarge = true;
                             return false;
                         }
                     } else {
                         vouchers.push_back(v);
                     }
                     return true;
                 });
        if (r != SelectionResult::Done)
            return r;
        if (tooLarge)
            return SelectionResult::TooLarge;

        // Summed per voucher a voucher with nothing to show is left out,
        // so are carried amounts of nothing.
        if (range.perVoucher ? (carried.borc > Currency() || carried.alacak > Currency()) : anyBefore)
            feed(carried, true);

        if (range.perVoucher) {
            for (const VoucherSums &v : vouchers) {
                if (!(v.borc > Currency()) && !(v.alacak > Currency()))
                    continue;
                BookFeedLine l;
                l.fisno = v.fisno;
                l.yevno = v.yevno;
                l.tarih = v.tarih;
                l.kod = main;
                l.aciklama = VoucherSumText();
                l.borc = v.borc;
                l.alacak = v.alacak;
                feed(l, false);
            }
            continue;
        }

        for (size_t start = 0; start < vouchers.size(); start += kVouchersPerPage) {
            const size_t n = std::min(kVouchersPerPage, vouchers.size() - start);
            SqlParams params;
            params.reserve(qsizetype(n + 2));
            params << FieldValue(lo) << FieldValue(hi);
            for (size_t i = 0; i < n; ++i)
                params << FieldValue(vouchers[start + i].fisno);
            // "+t.kod": the page is found through its vouchers, the codes
            // only filter.
            r = walk(database,
                     QStringLiteral("SELECT t.fisno AS fisno, g.fistip AS fistip, g.tarih AS tarih, "
                                    "g.yevno AS yevno, t.kod AS kod, t.ba AS ba, t.tutar AS tutar, "
                                    "t.aciklama AS aciklama FROM fistra t JOIN fisgen g "
                                    "ON g.fisno = t.fisno WHERE +t.kod >= ? AND +t.kod <= ? "
                                    "AND t.fisno IN (%1) ORDER BY t.fisno, t.ba, t.kod, t.rowid")
                         .arg(placeholders(n)),
                     params, {}, [&](RecordsetHandle &c) {
                         BookFeedLine l;
                         readLine(c, l);
                         feed(l, false);
                         return true;
                     });
            if (r != SelectionResult::Done)
                return r;
        }
    }
    return SelectionResult::Done;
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
