// The account lines query and the reading of its pages.
#include "core/LineSides.h"
#include "vouchers/AccountLines.h"

namespace {

// The smallest text above every text that begins with prefix, in the
// byte order of UTF-8 (code points); empty when there is none.
QString upperBoundOf(const QString &prefix)
{
    // Bumps the last UTF-16 unit when it can; otherwise drops it and tries the one before. For
    // example, "120" gives "121", and an empty prefix gives an empty text, meaning no upper bound.
    QString upper = prefix;
    while (!upper.isEmpty()) {
        const char16_t last = upper.back().unicode();
        // Bumping 0xD7FF or anything above it would land in or past the surrogate range, so such a
        // last unit is dropped instead.
        if (last < 0xD7FF) {
            upper.back() = QChar(char16_t(last + 1));
            return upper;
        }
        upper.chop(1);
    }
    return upper;
}

// Field types for the query's columns that need conversion; the remaining columns are read as they
// come.
const ColumnTypes kTypes{{QStringLiteral("tarih"), db::FieldType::Date},
                         {QStringLiteral("tutar"), db::FieldType::Currency},
                         {QStringLiteral("toplamborc"), db::FieldType::Currency},
                         {QStringLiteral("toplamalacak"), db::FieldType::Currency},
                         {QStringLiteral("mik"), db::FieldType::Double}};

} // namespace

AccountLinesQuery BuildAccountLinesQuery(const QString &code, bool totals, int32_t afterVoucher,
                                         int64_t afterRow, int32_t limit)
{
    AccountLinesQuery q;
    // Each bound value gets the next 1-based placeholder, "?1", "?2" and so on, in the order bind
    // is called.
    auto bind = [&q](const FieldValue &v) {
        q.params.push_back(v);
        return QStringLiteral("?%1").arg(q.params.size());
    };
    // A range the kod index serves, and the exact prefix test.
    const QString codeParam = bind(code);
    // The code's placeholder is used twice, once for the lower bound and once for the prefix test,
    // so it is bound only once. For "120" the params are "120", "121" and 3, and the text reads
    // kod >= ?1 AND kod < ?2 AND substr(kod, 1, ?3) = ?1.
    QString where = QStringLiteral("fistra.kod >= ") + codeParam;
    const QString upper = upperBoundOf(code);
    // With no upper bound, the >= test and the substr test alone select the lines.
    if (!upper.isEmpty())
        where += QStringLiteral(" AND fistra.kod < ") + bind(upper);
    where += QStringLiteral(" AND substr(fistra.kod, 1, ") + bind(int32_t(code.size()))
             + QStringLiteral(") = ") + codeParam;
    // The totals query returns before the paging condition and LIMIT are added, so it always sums
    // every matching line.
    if (totals) {
        q.sql = QStringLiteral(
                    "SELECT count(*) AS satir, "
                    "sum(CASE WHEN fistra.ba = 0 THEN fistra.tutar ELSE 0 END) AS toplamborc, "
                    "sum(CASE WHEN fistra.ba = 0 THEN 0 ELSE fistra.tutar END) AS toplamalacak "
                    "FROM fistra JOIN fisgen ON fisgen.fisno = fistra.fisno WHERE ")
                + where;
        return q;
    }
    // Keyset paging goes on strictly after the last line read: either a later voucher, or the same
    // voucher with a later rowid. This matches the ORDER BY below.
    if (afterVoucher > 0) {
        const QString v = bind(afterVoucher);
        where += QStringLiteral(" AND (fistra.fisno > ") + v + QStringLiteral(" OR (fistra.fisno = ")
                 + v + QStringLiteral(" AND fistra.rowid > ") + bind(double(afterRow)) /* exact below 2^53 */
                 + QStringLiteral("))");
    }
    q.sql = QStringLiteral("SELECT fistra.rowid AS satirno, fistra.fisno AS fisno, "
                           "fisgen.tarih AS tarih, fistra.aciklama AS aciklama, fistra.mik AS mik, "
                           "fistra.ba AS ba, fistra.tutar AS tutar "
                           "FROM fistra JOIN fisgen ON fisgen.fisno = fistra.fisno WHERE ")
            + where + QStringLiteral(" ORDER BY fistra.fisno, fistra.rowid");
    // Without a positive limit, no LIMIT clause is added and every remaining line is returned.
    if (limit > 0)
        q.sql += QStringLiteral(" LIMIT ") + bind(limit);
    return q;
}

AccountLines::Status AccountLines::open(DatabaseHandle &database, const QString &code,
                                        int32_t firstPage, int32_t pageSize)
{
    // close() first clears any earlier reading, so a failed open leaves nothing from before.
    close();
    m_database = database;
    m_code = code;
    m_pageSize = pageSize;
    // Only the totals query is tried here. If it cannot be made at all, the result is QueryRefused
    // rather than OpenFailed.
    const AccountLinesQuery q = BuildAccountLinesQuery(code, true);
    QueryDefHandle query;
    if (!TryCreateQueryDef(query, database, q.sql, q.params, kTypes))
        return Status::QueryRefused;
    // This query def only tested the statement; it is made again inside the state read.
    TryCloseQueryDef(query);
    // The totals and the first page are one committed state; the change
    // stamp they were read at is the one every later page must find.
    Status status = Status::Open;
    const StateRead read = ReadOneState(database, [&] {
        // The paging key is reset inside the read, so the first page always starts at the first
        // line.
        m_lastVoucher = 0;
        m_lastRow = 0;
        // The stamp is taken in the same read as the totals and the first page. next() compares
        // later pages against it.
        if (!database->changeStamp(&m_stamp)) {
            status = Status::OpenFailed;
            return false;
        }
        RecordsetHandle rs;
        if (!TryCreateQueryDef(query, database, q.sql, q.params, kTypes)
            || !TryOpenQueryRecordset(query, rs)) {
            TryCloseQueryDef(query);
            status = Status::OpenFailed;
            return false;
        }
        // The aggregate query answers a single row, so its fields are read without moving.
        m_count = ReadField(rs, QStringLiteral("satir")).toLong();
        m_debit = ReadField(rs, QStringLiteral("toplamborc")).toCurrency();
        m_credit = ReadField(rs, QStringLiteral("toplamalacak")).toCurrency();
        const bool failed = LastMoveFailed(rs);
        TryCloseRecordset(rs);
        TryCloseQueryDef(query);
        // The first page is read inside the same state as the totals. A failed page makes the
        // whole open fail.
        if (failed || !readPage(firstPage)) {
            status = Status::OpenFailed;
            return false;
        }
        return true;
    });
    // A state that moved during the read, or a failed read, overrides whatever status the lambda
    // set.
    if (read == StateRead::Changing)
        status = Status::Changing;
    else if (read == StateRead::ReadFailed)
        status = Status::OpenFailed;
    // Every status other than Open clears the partly read totals and page.
    if (status != Status::Open) {
        close();
        return status;
    }
    // m_atEnd is cleared only on success; close() and finish() leave it true, so next() returns
    // false until a successful open().
    m_atEnd = false;
    return Status::Open;
}

bool AccountLines::readPage(int32_t size)
{
    // The old page is dropped before anything can fail, so a failed read hands out nothing.
    m_page.clear();
    m_next = 0;
    // The database is held weakly; once it is gone, no further page can be read.
    DatabaseHandle database = m_database.lock();
    if (!database)
        return false;
    // The page continues from m_lastVoucher and m_lastRow, which hold the key of the last line
    // handed in.
    const AccountLinesQuery q = BuildAccountLinesQuery(m_code, false, m_lastVoucher, m_lastRow, size);
    QueryDefHandle query;
    RecordsetHandle rs;
    if (!TryCreateQueryDef(query, database, q.sql, q.params, kTypes))
        return false;
    if (!TryOpenQueryRecordset(query, rs)) {
        TryCloseQueryDef(query);
        return false;
    }
    bool ok = true;
    // The key is updated row by row, so after the loop it holds the last line of this page.
    if (!IsEof(rs)) {
        do {
            AccountLine l;
            l.voucherNumber = ReadField(rs, QStringLiteral("fisno")).toLong();
            l.date = ReadField(rs, QStringLiteral("tarih")).toDate();
            l.description = ReadField(rs, QStringLiteral("aciklama")).toText();
            l.quantity = ReadField(rs, QStringLiteral("mik")).toDouble();
            l.amount = ReadField(rs, QStringLiteral("tutar")).toCurrency();
            l.credit = LineSideOf(ReadField(rs, QStringLiteral("ba"))) != 0;
            m_lastRow = ReadField(rs, QStringLiteral("satirno")).toInt64();
            m_lastVoucher = l.voucherNumber;
            m_page.push_back(std::move(l));
        } while (TryMoveNext(rs));
        ok = !LastMoveFailed(rs);
    }
    TryCloseRecordset(rs);
    TryCloseQueryDef(query);
    // A page shorter than asked means no lines follow it, so next() stops without another query.
    m_lastPage = int32_t(m_page.size()) < size;
    return ok;
}

void AccountLines::finish()
{
    // Assigning an empty vector alone would keep the capacity; shrink_to_fit lets the memory go
    // while the totals stay.
    m_page.clear();
    m_page.shrink_to_fit();
    m_next = 0;
    m_lastPage = true;
    m_atEnd = true;
}

void AccountLines::close()
{
    // Unlike finish(), close() also clears the totals, the key, the error flags and the stamp.
    finish();
    m_database.reset();
    m_code.clear();
    m_lastVoucher = 0;
    m_lastRow = 0;
    m_count = 0;
    m_debit = m_credit = Currency();
    m_readFailed = false;
    m_changed = false;
    m_stamp = {};
}

bool AccountLines::next(AccountLine *line)
{
    if (m_atEnd)
        return false;
    // A new page is fetched only once the current one has been fully handed out.
    if (m_next >= m_page.size()) {
        if (m_lastPage) {
            finish();
            return false;
        }
        // A page that cannot be read sets readFailed(), which is distinct from a normal end.
        if (!readPage(m_pageSize)) {
            m_readFailed = true;
            finish();
            return false;
        }
        // A page of another state than the totals and the lines before it
        // is not handed out: the reading must start again. Another
        // computer's commit moves the stamp, and so does a save of this
        // program's own (a voucher window on the same connection).
        DatabaseHandle database = m_database.lock();
        db::ChangeStamp stamp;
        if (!database || !database->changeStamp(&stamp)) {
            m_readFailed = true;
            finish();
            return false;
        }
        // The page was read after the stamp moved, so it is dropped unread and changed() tells the
        // caller to start again.
        if (stamp != m_stamp) {
            m_changed = true;
            finish();
            return false;
        }
        // An empty page happens when the previous page was exactly full. For example, with 256
        // lines and a first page of 256, the second read returns nothing and ends the reading.
        if (m_page.empty()) {
            finish();
            return false;
        }
    }
    *line = m_page[m_next++];
    // m_next was advanced above, so the next call hands out the following line.
    return true;
}
