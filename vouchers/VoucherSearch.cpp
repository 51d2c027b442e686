// The voucher picker's search: the query for a filter and reading its
// rows.
#include "vouchers/VoucherSearch.h"

#include "platform/TurkishText.h"

QString VoucherTypeName(int typeCode)
{
    if (typeCode >= 0 && typeCode < kVoucherTypeCount - 1)
        return QString::fromUtf16(kVoucherTypeNames[typeCode]);
    return QString::fromUtf16(kVoucherTypeNames[kVoucherTypeCount - 1]);
}

VoucherQuery BuildVoucherQuery(const VoucherFilter &filter)
{
    VoucherQuery q;
    QStringList where;
    auto bind = [&q](const FieldValue &v) {
        q.params.push_back(v);
        return QStringLiteral("?%1").arg(q.params.size());
    };
    where << QStringLiteral("fistip >= ") + bind(int32_t(filter.lowestType));
    where << QStringLiteral("fistip <= ") + bind(int32_t(filter.highestType));
    if (filter.lowestNumber)
        where << QStringLiteral("fisno >= ") + bind(*filter.lowestNumber);
    if (filter.highestNumber)
        where << QStringLiteral("fisno <= ") + bind(*filter.highestNumber);
    // Stored dates are ISO text; a time after the day must not push a
    // voucher of the last day out of the range.
    if (filter.earliest.isValid())
        where << QStringLiteral("substr(tarih, 1, 10) >= ")
                     + bind(filter.earliest.toString(Qt::ISODate));
    if (filter.latest.isValid())
        where << QStringLiteral("substr(tarih, 1, 10) <= ")
                     + bind(filter.latest.toString(Qt::ISODate));
    // Position 1 of the folded text: a literal prefix, with no pattern
    // characters to escape. An empty text adds no condition, so headers
    // without a description are listed too.
    if (!filter.descriptionStart.isEmpty())
        where << QStringLiteral("instr(ztrupper(ack), ")
                     + bind(turkish::foldForSearch(filter.descriptionStart)) + QStringLiteral(") = 1");
    if (filter.unbalancedOnly)
        where << QStringLiteral("ifnull(borc, 0) <> ifnull(alacak, 0)");
    q.sql = QStringLiteral("SELECT fistip, fisno, tarih, ack, borc, alacak FROM fisgen WHERE ")
            + where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY fisno");
    return q;
}

bool SearchVouchers(DatabaseHandle &database, const VoucherFilter &filter,
                    std::vector<VoucherHit> &hits)
{
    hits.clear();
    const VoucherQuery q = BuildVoucherQuery(filter);
    RecordsetHandle rs;
    if (!TryOpenRecordset(database, rs, q.sql, q.params))
        return false;
    const QString fistip = QStringLiteral("fistip"), fisno = QStringLiteral("fisno"),
                  tarih = QStringLiteral("tarih"), ack = QStringLiteral("ack"),
                  borc = QStringLiteral("borc"), alacak = QStringLiteral("alacak");
    bool ok = true;
    if (!IsEof(rs)) {
        do {
            VoucherHit h;
            h.typeCode = int(ReadField(rs, fistip).toInt64());
            h.number = ReadField(rs, fisno).toLong();
            h.date = ReadField(rs, tarih).toDate();
            h.description = ReadField(rs, ack).toText();
            h.debit = ReadField(rs, borc).toCurrency();
            h.credit = ReadField(rs, alacak).toCurrency();
            hits.push_back(std::move(h));
        } while (TryMoveNext(rs));
        ok = !LastMoveFailed(rs);
    }
    TryCloseRecordset(rs);
    if (!ok)
        hits.clear();
    return ok;
}
