// The voucher list's selection and rows: the query of the vouchers in the
// chosen ranges, the two label texts, and the plain and classic rows of
// one voucher.
#include "reports/VoucherList.h"

#include "core/CompanyDatabase.h"
#include "core/LineSides.h"
#include "core/RecordHelpers.h"
#include "reports/klasfis.h"

#include <QSet>

namespace {

// Indexed by month() - 1, so January is entry 0 and December entry 11.
const QString kMonths[12] = {
    QStringLiteral("Ocak"),  QStringLiteral("Şubat"),   QStringLiteral("Mart"),
    QStringLiteral("Nisan"), QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
    QStringLiteral("Temmuz"), QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
    QStringLiteral("Ekim"),  QStringLiteral("Kasım"),   QStringLiteral("Aralık"),
};

} // namespace

VoucherListQuery SelectVouchers(const VoucherListOptions &o)
{
    // The end date's whole day: below the next day, so a stored time of
    // day cannot drop a voucher of the last day.
    VoucherListQuery s;
    s.sql = QStringLiteral(
        "SELECT fisno FROM fisgen"
        " WHERE fistip >= ?1 AND fistip <= ?2 AND fisno >= ?3 AND fisno <= ?4"
        " AND tarih >= ?5 AND tarih < ?6 ORDER BY fisno");
    // The six values follow ?1 to ?6 in order, the types widened to int32_t. The end bound is the
    // day after EndDate: an EndDate on the 10th binds the 11th, and tarih < ?6 keeps every time of
    // the 10th. An invalid EndDate is bound unchanged.
    s.params = {int32_t(o.FirstType), int32_t(o.LastType), o.FirstNumber, o.LastNumber,
                o.StartDate, o.EndDate.isValid() ? o.EndDate.addDays(1) : o.EndDate};
    return s;
}

bool ReadVoucherHeader(int32_t fisno, VoucherListHeader &header, bool *readFailed)
{
    // Reset first so no field of an earlier voucher survives a missing row.
    header = VoucherListHeader();
    header.fisno = fisno;
    header.fistip = -1; // no type word for a voucher that is gone
    QueryDefHandle query;
    RecordsetHandle rs;
    const bool any = OpenSqlRecordset(
        gDatabase, query, rs, QStringLiteral("SELECT fistip, tarih, ack FROM fisgen WHERE fisno = ?1"),
        {fisno});
    if (any) {
        header.fistip = int(ReadField(rs, QStringLiteral("fistip")).toLong());
        header.tarih = ReadField(rs, QStringLiteral("tarih")).toDate();
        header.ack = ReadField(rs, QStringLiteral("ack")).toText();
    }
    // A null recordset is a failure. Without a row, ReportReadFailure tells a read error from a
    // voucher that is gone, and a found row is not checked. So the result is true only with a row
    // and no failure, and a gone voucher returns false with readFailed false.
    const bool failed = !rs || (!any && ReportReadFailure(rs));
    TryCloseRecordset(rs);
    TryCloseQueryDef(query);
    if (readFailed)
        *readFailed = failed;
    return any && !failed;
}

QString VoucherTypeWord(int type)
{
    static const char16_t *const words[] = {u"Açılış, ", u"Tahsil, ",   u"Tediye, ",
                                            u"Mahsup, ", u"Yansıtma, ", u"Kapanış, "};
    // Types outside 0..5, such as the -1 of a gone header, give an empty word.
    if (type < 0 || type > 5)
        return QString();
    return QString::fromUtf16(words[type]);
}

QString VoucherNumberLabel(int type, int32_t number)
{
    // With an empty type word only the number remains: type -1 and number 12 give "12".
    return VoucherTypeWord(type) + QString::number(number);
}

// A fixed Turkish month table: the list reads the same on every desktop.
QString TurkishLongDate(const QDate &date)
{
    // This also guards the table: an invalid date's month() is 0, which would index kMonths at -1.
    if (!date.isValid())
        return QString();
    // Day and year are zero-padded to two and four digits, so day 5 prints "05" and year 987
    // prints "0987", with the month's Turkish name between them.
    return QStringLiteral("%1 %2 %3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(kMonths[date.month() - 1])
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString VoucherDateLabel(const QDate &date, const QString &description, bool showDescription)
{
    QString label = TurkishLongDate(date) + QLatin1Char(' ');
    // The blank added above stays, so with the option on two blanks separate the date from the
    // parenthesis, and an empty description still prints "()".
    if (showDescription)
        label += QStringLiteral(" (") + description + QLatin1Char(')');
    return label;
}

bool ReadVoucherListLines(int32_t fisno, QVector<VoucherListLine> &lines)
{
    lines.clear();
    QueryDefHandle query;
    RecordsetHandle rs;
    // ORDER BY ba puts side 0, the debit lines, before side 1, then orders each side by code and
    // description.
    const bool any = OpenSqlRecordset(
        gDatabase, query, rs,
        QStringLiteral("SELECT kod, aciklama, ba, tutar, mik FROM fistra WHERE fisno = ?1"
                       " ORDER BY ba, kod, aciklama"),
        {fisno});
    // No row is not an error by itself: a voucher without lines returns true with lines empty.
    // Only a null recordset or a reported failure returns false.
    if (!any) {
        const bool failed = !rs || ReportReadFailure(rs);
        TryCloseQueryDef(query);
        return !failed;
    }
    do {
        VoucherListLine l;
        l.kod = ReadField(rs, QStringLiteral("kod")).toText();
        l.aciklama = ReadField(rs, QStringLiteral("aciklama")).toText();
        l.ba = LineSideOf(ReadField(rs, QStringLiteral("ba")));
        l.tutar = ReadField(rs, QStringLiteral("tutar")).toCurrency();
        l.mik = ReadField(rs, QStringLiteral("mik")).toDouble();
        lines.append(l);
    } while (TryMoveNext(rs));
    // Moving past the last row ends the loop; this check tells a normal end from a read error.
    const bool failed = ReportReadFailure(rs);
    TryCloseRecordset(rs);
    TryCloseQueryDef(query);
    // Cleared on failure so a caller never works from part of the lines.
    if (failed)
        lines.clear();
    return !failed;
}

bool ReadChartNames(const QStringList &codes, ChartNames &names)
{
    names.clear();
    // SQLite takes a few hundred parameters comfortably.
    constexpr qsizetype kChunk = 200;
    // Codes are queried 200 at a time, so 450 codes take three queries of 200, 200 and 50. No
    // codes means no query, and the result is true with names empty.
    for (qsizetype at = 0; at < codes.size(); at += kChunk) {
        const QStringList part = codes.mid(at, kChunk);
        QString sql = QStringLiteral("SELECT kod, isim, yisim FROM hesplan WHERE kod IN (");
        SqlParams params;
        // One placeholder per code, bound in the same order; three codes build "IN (?, ?, ?)".
        for (qsizetype i = 0; i < part.size(); ++i) {
            sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
            params.append(part.at(i));
        }
        sql += u')';
        QueryDefHandle query;
        RecordsetHandle rs;
        // A chunk whose codes are all missing from the chart just moves on. A failure returns
        // false at once, and names keeps what earlier chunks found.
        if (!OpenSqlRecordset(gDatabase, query, rs, sql, params)) {
            const bool failed = !rs || ReportReadFailure(rs);
            TryCloseQueryDef(query);
            if (failed)
                return false;
            continue;
        }
        do {
            names.insert(ReadField(rs, QStringLiteral("kod")).toText(),
                         {ReadField(rs, QStringLiteral("isim")).toText(),
                          ReadField(rs, QStringLiteral("yisim")).toText()});
        } while (TryMoveNext(rs));
        const bool failed = ReportReadFailure(rs);
        TryCloseRecordset(rs);
        TryCloseQueryDef(query);
        if (failed)
            return false;
    }
    return true;
}

namespace {

// The codes of the lines and, with prefixes, every shorter code of three
// characters and more, without repeats.
QStringList codesOf(const QVector<VoucherListLine> &lines, bool prefixes)
{
    QSet<QString> seen;
    QStringList out;
    for (const VoucherListLine &l : lines) {
        // With prefixes a code's lengths run from 3 to its full size, so "12001" yields "120",
        // "1200" and "12001", and a code shorter than three characters yields nothing. Without
        // prefixes only the whole code is taken.
        for (qsizetype len = prefixes ? 3 : l.kod.size(); len <= l.kod.size(); ++len) {
            const QString code = l.kod.left(len);
            // The set keeps each code once, while the list keeps first-seen order.
            if (!seen.contains(code)) {
                seen.insert(code);
                out.append(code);
            }
        }
    }
    return out;
}

} // namespace

VoucherListPage PlainVoucherRows(const QVector<VoucherListLine> &lines, bool foreignNames)
{
    VoucherListPage page;
    page.rows.reserve(lines.size());
    ChartNames names;
    // Only the codes themselves are read, because the plain view names no parent accounts.
    const bool read = ReadChartNames(codesOf(lines, false), names);
    for (const VoucherListLine &l : lines) {
        VoucherListRow r;
        r.code = l.kod;
        const auto it = names.constFind(l.kod);
        // After a successful batch read, a code missing from the map goes straight to the fallback
        // text. Each code is looked up by SeekAccount and read from gHesplanRs only when the batch
        // read failed.
        if (read && it != names.cend())
            r.name = foreignNames ? it->yisim : it->isim;
        else if (!read && SeekAccount(l.kod))
            r.name = ReadField(gHesplanRs, foreignNames ? QStringLiteral("yisim")
                                                         : QStringLiteral("isim"))
                         .toText();
        else
            r.name = foreignNames ? QStringLiteral("UnKnown Code")
                                  : QStringLiteral("Tanımlanmayan Hesap");
        r.description = l.aciklama;
        // Side 0 is debit; any other value counts as credit.
        if (l.ba == 0) {
            r.debit = l.tutar;
            page.debitTotal += l.tutar;
        } else {
            r.credit = l.tutar;
            page.creditTotal += l.tutar;
        }
        r.quantity = l.mik;
        // The quantity total adds the quantities of both sides.
        page.quantityTotal += l.mik;
        // A plain row stands for exactly its own line, so it counts what it shows.
        r.countedDebit = r.debit;
        r.countedCredit = r.credit;
        r.countedQuantity = r.quantity;
        page.rows.append(r);
    }
    return page;
}

VoucherListPage ClassicVoucherRows(const QVector<VoucherListLine> &lines)
{
    VoucherListPage page;
    klasfis builder;
    builder.yepyenifis();
    ChartNames names;
    // When the batch read fails, the builder is given no chart map.
    if (ReadChartNames(codesOf(lines, true), names))
        builder.useChart(&names);
    // What each entry counts: the lines whose own entry it is. A roll-up
    // entry, or the amounts a later sub-account line adds to a line's own
    // entry, count nothing, so the print's totals stay the voucher's.
    QVector<VoucherListRow> counted;
    for (const VoucherListLine &l : lines) {
        const bool debit = l.ba == 0;
        const Currency zero;
        // The amount and the quantity go to the debit or the credit slot by side, with the other
        // slot zero; the last two arguments are always zero.
        builder.ekleklas(l.kod, QString(), l.aciklama, debit ? l.tutar : zero,
                         debit ? zero : l.tutar, debit ? l.mik : 0.0, debit ? 0.0 : l.mik, zero,
                         zero);
        // The page totals come from the lines, not from the builder's entries, so roll-up amounts
        // never enter them.
        if (debit)
            page.debitTotal += l.tutar;
        else
            page.creditTotal += l.tutar;
        // The count after adding is taken as the position of this line's own entry. counted grows
        // with the builder so every entry has a slot, and new slots are zero.
        const int32_t own = builder.ListAdet();
        counted.resize(own);
        if (own > 0 && l.kod.size() >= 3) {
            VoucherListRow &c = counted[own - 1];
            if (debit) {
                c.countedDebit += l.tutar;
                // Only debit lines count quantity, matching the in-quantity column a classic row
                // prints.
                c.countedQuantity += l.mik;
            } else {
                c.countedCredit += l.tutar;
            }
        }
    }
    page.rows.reserve(builder.ListAdet());
    for (int32_t n = 1; n <= builder.ListAdet(); ++n) {
        // value() gives an empty row past the end, so an entry without a slot counts nothing.
        VoucherListRow r = counted.value(n - 1);
        r.code = builder.kfkod(n);
        r.name = builder.kfisim(n);
        r.description = builder.kfack(n);
        r.debit = builder.kfborc(n);
        r.credit = builder.kfalacak(n);
        r.quantity = builder.kfgmik(n);
        r.quantityOut = builder.kfcmik(n);
        r.bold = r.code.size() == 3;
        page.rows.append(r);
    }
    return page;
}

StateRead ReadShownVoucher(int32_t fisno, bool classic, bool foreignNames, VoucherListHeader &header,
                           VoucherListPage &page)
{
    const StateRead read = ReadOneState(gDatabase, [&] {
        // Each run of the lambda starts from an empty page, so no rows of an earlier attempt
        // remain.
        page = VoucherListPage();
        bool failed = false;
        // Only the failure flag matters here: a gone voucher still goes on to read its lines.
        ReadVoucherHeader(fisno, header, &failed);
        QVector<VoucherListLine> lines;
        if (failed || !ReadVoucherListLines(fisno, lines))
            return false;
        page = classic ? ClassicVoucherRows(lines) : PlainVoucherRows(lines, foreignNames);
        return true;
    });
    // These two outcomes leave the same bare header as a gone voucher: the number, type -1, no
    // date and no rows.
    if (read == StateRead::ReadFailed || read == StateRead::Changing) {
        header = VoucherListHeader();
        header.fisno = fisno;
        header.fistip = -1;
        page = VoucherListPage();
    }
    return read;
}
