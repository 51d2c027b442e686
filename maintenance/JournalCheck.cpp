// The journal check; see the header. The lines are summed once by the
// database (one grouped query) and the headers read once; both come in
// voucher-number order and are merged here, so a header is written only
// when its totals are wrong or it has no line.
#include "maintenance/JournalCheck.h"

#include "core/VoucherSums.h"

#include <QStringList>

#include <vector>

namespace {

struct HeaderRow {
    int64_t rowid;
    int32_t number;
    Currency debit;
    Currency credit;
};

struct SumRow {
    int32_t number;
    Currency debit;
    Currency credit;
    bool noSum; // a side holds a line whose amount is no amount
};

// Reads every row of an open query cursor with read; false when a move
// could not read the file.
template<typename Read>
bool readAll(RecordsetHandle &cursor, Read read)
{
    while (!IsEof(cursor)) {
        read();
        if (!TryMoveNext(cursor))
            break;
    }
    return !LastMoveFailed(cursor);
}

} // namespace

QString JournalListNumber(int32_t number)
{
    const QString digits = QString::number(number);
    return digits.size() >= 5 ? digits : QString(5 - digits.size(), QLatin1Char('0')) + digits;
}

QString JournalErrorList(const JournalCheckResult &result)
{
    // Both kinds in voucher-number order, as the walk over the lines met them.
    QList<std::pair<int32_t, QString>> entries;
    for (int32_t n : result.unbalanced)
        entries.append({n, QStringLiteral("Bakiyeli Fiş :")});
    for (int32_t n : result.withoutHeader)
        entries.append({n, QStringLiteral("Açılmamış Fiş :")});
    for (int32_t n : result.amountless)
        entries.append({n, QStringLiteral("Tutarı Okunamayan Fiş :")});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QString list;
    for (const auto &[n, label] : entries)
        list += label + JournalListNumber(n) + QLatin1Char('\n');
    return list;
}

JournalCheckResult CheckJournal(DatabaseHandle &database, const JournalCheckProgress &progress)
{
    JournalCheckResult result;
    Transaction work(database);
    if (!work.isActive()) {
        result.outcome = JournalCheckOutcome::Busy;
        return result;
    }

    // The sums of every voucher number's lines, as every module adds up a
    // voucher (VoucherSumsSql).
    std::vector<SumRow> sums;
    {
        RecordsetHandle cursor;
        QueryDefHandle query;
        if (!TryCreateQueryDef(query, database,
                               VoucherSumsSql(QStringLiteral("1")) + QStringLiteral(" ORDER BY fisno"),
                               {}, VoucherSumTypes())
            || !TryOpenQueryRecordset(query, cursor)) {
            result.outcome = LastOpenFailed(database) ? JournalCheckOutcome::ReadFailed
                                                      : JournalCheckOutcome::QueryFailed;
            return result;
        }
        // b and a as stored: a side holding a line whose amount is no
        // amount has no sum (NULL), which ReadField would read as 0.
        if (!readAll(cursor, [&] {
                const FieldValue b = cursor->field(QStringLiteral("b"));
                const FieldValue a = cursor->field(QStringLiteral("a"));
                sums.push_back({ReadField(cursor, QStringLiteral("fisno")).toLong(), b.toCurrency(),
                                a.toCurrency(), b.isNull() || a.isNull()});
            })) {
            result.outcome = JournalCheckOutcome::ReadFailed;
            return result;
        }
    }

    std::vector<HeaderRow> headers;
    {
        RecordsetHandle cursor;
        if (!TryOpenRecordset(database, cursor,
                              QStringLiteral("SELECT rowid AS rid, fisno, borc, alacak FROM fisgen "
                                             "ORDER BY fisno, rowid"))) {
            result.outcome = LastOpenFailed(database) ? JournalCheckOutcome::ReadFailed
                                                      : JournalCheckOutcome::QueryFailed;
            return result;
        }
        if (!readAll(cursor, [&] {
                headers.push_back({ReadField(cursor, QStringLiteral("rid")).toInt64(),
                                   ReadField(cursor, QStringLiteral("fisno")).toLong(),
                                   ReadField(cursor, QStringLiteral("borc")).toCurrency(),
                                   ReadField(cursor, QStringLiteral("alacak")).toCurrency()});
            })) {
            result.outcome = JournalCheckOutcome::ReadFailed;
            return result;
        }
    }

    const Currency zero;
    size_t h = 0;
    for (const SumRow &s : sums) {
        // Headers before this number have no line: they go.
        for (; h < headers.size() && headers[h].number < s.number; ++h) {
            if (!TryExecuteSql(database, QStringLiteral("DELETE FROM fisgen WHERE rowid = ?1"),
                               {RowidValue(headers[h].rowid)})) {
                result.outcome = JournalCheckOutcome::WriteFailed;
                return result;
            }
            if (result.deletedHeaders.isEmpty() || result.deletedHeaders.last() != headers[h].number)
                result.deletedHeaders.append(headers[h].number);
        }
        bool hasHeader = false;
        for (; h < headers.size() && headers[h].number == s.number; ++h) {
            hasHeader = true;
            // No sum for a side: the header stays as it is.
            if (s.noSum || (headers[h].debit == s.debit && headers[h].credit == s.credit))
                continue;
            if (!TryExecuteSql(database,
                               QStringLiteral("UPDATE fisgen SET borc = ?1, alacak = ?2 WHERE rowid = ?3"),
                               {FieldValue(s.debit), FieldValue(s.credit),
                                RowidValue(headers[h].rowid)})) {
                result.outcome = JournalCheckOutcome::WriteFailed;
                return result;
            }
        }
        // A side without a sum holds a line that is something.
        const bool moves = s.noSum || s.debit > zero || s.credit > zero;
        if (!hasHeader) {
            (moves ? result.withoutHeader : result.zeroWithoutHeader).append(s.number);
            continue;
        }
        if (s.noSum) {
            // Named apart, and out of the journal totals: 0 is not its sum.
            result.amountless.append(s.number);
            continue;
        }
        if (!moves)
            continue;
        if (!Currency::add(result.debit, s.debit, &result.debit)
            || !Currency::add(result.credit, s.credit, &result.credit)) {
            result.outcome = JournalCheckOutcome::QueryFailed;
            return result;
        }
        if (s.debit != s.credit)
            result.unbalanced.append(s.number);
        if (progress)
            progress(result.debit, result.credit);
    }
    for (; h < headers.size(); ++h) {
        if (!TryExecuteSql(database, QStringLiteral("DELETE FROM fisgen WHERE rowid = ?1"),
                           {RowidValue(headers[h].rowid)})) {
            result.outcome = JournalCheckOutcome::WriteFailed;
            return result;
        }
        if (result.deletedHeaders.isEmpty() || result.deletedHeaders.last() != headers[h].number)
            result.deletedHeaders.append(headers[h].number);
    }
    result.outcome = work.commit()                  ? JournalCheckOutcome::Done
                     : FileInUseElsewhere(database) ? JournalCheckOutcome::Busy
                                                    : JournalCheckOutcome::WriteFailed;
    return result;
}
