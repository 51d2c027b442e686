// The BA/BS documents and report rows; see the header.
#include "declarations/BabsReport.h"

#include "core/CompanyDatabase.h"
#include "core/LeadingNumber.h"
#include "platform/MessageSeam.h"
#include "platform/TurkishText.h"

#include <QDate>
#include <QElapsedTimer>

#include <algorithm>

namespace {

// The month's vouchers, and the noted lines of a window of them: only the
// columns the report uses. The month is a range of ISO date texts, so no
// month is computed per voucher; length() keeps the note's Turkish
// collation out of the test for an empty note. Lines come in voucher and
// line order (the order of the fisno index), so the last counterparty line
// of a document names it. The amount comes signed: debit plus, credit
// minus.
// The chart's counterparty accounts, for the rows' titles and tax numbers:
// one query instead of a seek per row.
const QString kCounterpartyAccounts = QStringLiteral(
    "SELECT kod, isim, tcno FROM hesplan "
    "WHERE substr(kod, 1, 3) IN ('120', '220', '320', '420', '329')");

const QString kMonthVouchers = QStringLiteral(
    "SELECT fisno FROM fisgen WHERE tarih >= ?1 AND tarih < ?2 ORDER BY fisno");
const QString kNotedLines = QStringLiteral(
    "SELECT t.fisno, t.kod, CASE WHEN t.ba = 0 THEN t.tutar ELSE -t.tutar END AS tutar, "
    "t.babs FROM fistra t "
    "JOIN fisgen g ON g.fisno = t.fisno "
    "WHERE t.fisno >= ?3 AND t.fisno <= ?4 AND length(t.babs) > 0 "
    "AND g.tarih >= ?1 AND g.tarih < ?2 "
    "ORDER BY t.fisno, t.rowid");

// Vouchers per query of lines: a window's lines stay a few megabytes.
constexpr size_t kVoucherWindow = 2048;

// The month's first day and the next month's; false for no month.
bool monthRange(int month, int fiscalYear, QDate &first, QDate &next)
{
    if (month < 1 || month > 12)
        return false;
    first = QDate(fiscalYear, month, 1);
    next = first.addMonths(1);
    return first.isValid() && next.isValid();
}

// A sum beyond the range of amounts: no part of a document or row may be
// taken as complete.
void reportOverflow()
{
    MsgBox(QStringLiteral("Tutarlar Toplanamadı: Toplam Çok Büyük."), vbExclamation | vbOKOnly,
           QStringLiteral("Tarvena"));
}

// A query that gave no rows: false when it failed (the user was told).
bool emptyOrFailed(RecordsetHandle &rs)
{
    if (!rs)
        return false; // the query failed and said so
    const bool failed = ReportReadFailure(rs);
    rs.reset();
    return !failed;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

BabsLineKind ClassifyBabsLine(const QString &kod)
{
    if (kod.size() < 3 || !isDigit(kod[0]) || !isDigit(kod[1]) || !isDigit(kod[2]))
        return BabsLineKind::Goods;
    const int main = (kod[0].unicode() - u'0') * 100 + (kod[1].unicode() - u'0') * 10
                     + (kod[2].unicode() - u'0');
    switch (main) {
    case 191:
    case 192:
    case 391:
    case 392:
        return BabsLineKind::Vat;
    case 120:
    case 220:
    case 320:
    case 420:
    case 329:
        return BabsLineKind::Counterparty;
    default:
        return BabsLineKind::Goods;
    }
}

void BabsDocuments::clear()
{
    m_docs.clear();
    m_index.clear();
    m_lastFisno = 0;
    m_lastNote.clear();
    m_last = SIZE_MAX;
    m_lines = 0;
}

babscls &BabsDocuments::GetDocumentAccumulator(int32_t fisno, const QString &babs)
{
    if (m_last != SIZE_MAX && fisno == m_lastFisno && babs == m_lastNote)
        return m_docs[m_last];
    Key key{fisno, turkish::foldForKey(babs)};
    const auto it = m_index.constFind(key);
    size_t at;
    if (it != m_index.constEnd()) {
        at = *it;
    } else {
        at = m_docs.size();
        babscls doc;
        doc.Evrak(babs);
        doc.Fisno(fisno);
        m_docs.push_back(std::move(doc));
        m_index.insert(std::move(key), at);
    }
    m_lastFisno = fisno;
    m_lastNote = babs;
    m_last = at;
    return m_docs[at];
}

void BabsDocuments::addLine(int32_t fisno, const QString &babs, const QString &kod,
                            Currency signedAmount)
{
    const int64_t line = m_lines++;
    babscls &doc = GetDocumentAccumulator(fisno, babs);
    switch (ClassifyBabsLine(kod)) {
    case BabsLineKind::Vat:
        doc.KDV(doc.KDV() + signedAmount);
        break;
    case BabsLineKind::Counterparty:
        if (line >= doc.kodLine) {
            doc.Kod(kod);
            doc.kodLine = line;
        }
        doc.Musteri(doc.Musteri() + signedAmount);
        break;
    case BabsLineKind::Goods:
        doc.Mal(doc.Mal() + signedAmount);
        break;
    }
}

void BabsDocuments::sortByVoucherAndNote()
{
    const bool sorted = std::is_sorted(m_docs.begin(), m_docs.end(),
                                       [](const babscls &a, const babscls &b) {
                                           if (a.Fisno() != b.Fisno())
                                               return a.Fisno() < b.Fisno();
                                           return turkish::compare(a.Evrak(), b.Evrak()) < 0;
                                       });
    if (sorted)
        return;
    std::stable_sort(m_docs.begin(), m_docs.end(), [](const babscls &a, const babscls &b) {
        if (a.Fisno() != b.Fisno())
            return a.Fisno() < b.Fisno();
        return turkish::compare(a.Evrak(), b.Evrak()) < 0;
    });
    m_index.clear();
    for (size_t i = 0; i < m_docs.size(); ++i)
        m_index.insert(Key{m_docs[i].Fisno(), turkish::foldForKey(m_docs[i].Evrak())}, i);
    m_last = SIZE_MAX;
}

bool QueryBabsVouchers(DatabaseHandle &database, int month, int fiscalYear,
                       std::vector<int32_t> &fisnos)
{
    fisnos.clear();
    QDate first, next;
    if (!monthRange(month, fiscalYear, first, next))
        return true; // no month chosen: no voucher of it
    QueryDefHandle query;
    RecordsetHandle rs;
    if (!OpenSqlRecordset(database, query, rs, kMonthVouchers, {first, next}))
        return emptyOrFailed(rs);
    const QString fisnoField = QStringLiteral("fisno");
    fisnos.reserve(size_t(std::max(0, RecordCountOf(rs))));
    do
        fisnos.push_back(ReadField(rs, fisnoField).toLong());
    while (TryMoveNext(rs));
    if (ReportReadFailure(rs)) {
        fisnos.clear();
        return false;
    }
    return true;
}

BabsLinesRead StreamBabsLines(DatabaseHandle &database, int month, int fiscalYear, int32_t first,
                             int32_t last, BabsDocuments &docs, int64_t *accumulateNs)
{
    QDate from, next;
    if (!monthRange(month, fiscalYear, from, next))
        return BabsLinesRead::Done;
    const ColumnTypes types{{QStringLiteral("tutar"), db::FieldType::Currency}};
    bool overflow = false;
    QElapsedTimer timer;
    // Read once in order and summed as it comes: no row is kept, and the
    // sums touch no database, as a streamed row must.
    const bool read = TryStreamQuery(database, kNotedLines, {from, next, first, last}, types,
                                     [&](const db::RowValues &v) {
                                         if (accumulateNs)
                                             timer.start();
                                         try {
                                             docs.addLine(v[0].toLong(), v[3].toText(), v[1].toText(),
                                                          v[2].toCurrency());
                                         } catch (const CurrencyOverflow &) {
                                             overflow = true;
                                         }
                                         if (accumulateNs)
                                             *accumulateNs += timer.nsecsElapsed();
                                         return !overflow;
                                     });
    if (overflow)
        return BabsLinesRead::TooLarge;
    if (read)
        return BabsLinesRead::Done;
    return LastOpenFailed(database) ? BabsLinesRead::ReadFailed : BabsLinesRead::QueryFailed;
}

namespace {

// One reading of the month's documents: the vouchers, then their lines a
// window of vouchers at a time.
bool readBabsDocumentsOnce(DatabaseHandle &database, int month, int fiscalYear, BabsDocuments &docs,
                           BabsReadTimes *times)
{
    docs.clear();
    QElapsedTimer total;
    total.start();
    std::vector<int32_t> fisnos;
    bool ok = QueryBabsVouchers(database, month, fiscalYear, fisnos);
    int64_t accumulateNs = 0;
    for (size_t i = 0; ok && i < fisnos.size(); i += kVoucherWindow) {
        const size_t end = std::min(fisnos.size(), i + kVoucherWindow);
        switch (StreamBabsLines(database, month, fiscalYear, fisnos[i], fisnos[end - 1], docs,
                                times ? &accumulateNs : nullptr)) {
        case BabsLinesRead::Done:
            break;
        case BabsLinesRead::QueryFailed:
            MsgBox(QStringLiteral("Sql Rapor Yaratılamıyor"), vbExclamation | vbOKOnly,
                   QStringLiteral("Tarvena"));
            ok = false;
            break;
        case BabsLinesRead::ReadFailed:
            ShowReadFailure();
            ok = false;
            break;
        case BabsLinesRead::TooLarge:
            reportOverflow();
            ok = false;
            break;
        }
    }
    if (ok)
        docs.sortByVoucherAndNote();
    else
        docs.clear();
    if (times) {
        times->accumulateNs = accumulateNs;
        times->queryNs = total.nsecsElapsed() - accumulateNs;
    }
    return ok;
}

} // namespace

// The vouchers and the windows of lines are several statements: they are
// read as one committed state, again when another computer committed in
// between.
bool ReadBabsDocuments(DatabaseHandle &database, int month, int fiscalYear, BabsDocuments &docs,
                       BabsReadTimes *times)
{
    const StateRead read = ReadOneState(database, [&] {
        return readBabsDocumentsOnce(database, month, fiscalYear, docs, times);
    });
    if (read == StateRead::Done)
        return true;
    docs.clear();
    ReportStateRead(read);
    return false;
}

QString BabsUnbalancedQuestion(const babscls &doc)
{
    return QStringLiteral("Kod :") + doc.Kod() + QStringLiteral("\r\nEvrak :") + doc.Evrak()
           + QStringLiteral("\r\nFiş No :") + QString::number(doc.Fisno())
           + QStringLiteral("\r\nBakiye :") + doc.Bakiye().toText()
           + QStringLiteral("\r\n Bu Hesap İşlenişinde Bakiye Var.\r\n Bu İşlem Rapora Eklesin mi?");
}

namespace {
bool listRows(const BabsDocuments &docs, BabsSide side,
              const std::function<bool(const babscls &)> &keepUnbalanced,
              std::vector<BabsReportRow> &rows)
{
    rows.clear();
    QHash<QString, size_t> rowOf;
    // The counterparty accounts of the chart, read when the first row is
    // made.
    struct Account {
        QString title, taxNo;
    };
    QHash<QString, Account> chart;
    bool chartRead = false;
    auto readChart = [&chart]() {
        QueryDefHandle query;
        RecordsetHandle rs;
        if (!OpenSqlRecordset(gDatabase, query, rs, kCounterpartyAccounts))
            return emptyOrFailed(rs);
        const QString kod = QStringLiteral("kod"), isim = QStringLiteral("isim"),
                      tcno = QStringLiteral("tcno");
        do
            chart.insert(ReadField(rs, kod).toText(),
                         Account{ReadField(rs, isim).toText(), ReadField(rs, tcno).toText()});
        while (TryMoveNext(rs));
        return !ReportReadFailure(rs);
    };
    const Currency zero;
    for (const babscls &doc : docs.documents()) {
        if (!doc.Bakiye().isZero() && !keepUnbalanced(doc))
            continue;
        const bool stays = side == BabsSide::BS ? doc.Musteri() > zero : doc.Musteri() < zero;
        if (!stays)
            continue;
        auto it = rowOf.constFind(doc.Kod());
        size_t at;
        if (it != rowOf.constEnd()) {
            at = *it;
        } else {
            if (!chartRead) {
                chartRead = true;
                if (!readChart()) {
                    rows.clear();
                    return false;
                }
            }
            BabsReportRow row;
            row.code = doc.Kod();
            const auto account = chart.constFind(row.code);
            if (account != chart.constEnd()) {
                row.title = account->title;
                row.taxNo = account->taxNo;
            } else {
                row.title = row.code + QStringLiteral("-belirsiz");
            }
            at = rows.size();
            rows.push_back(row);
            rowOf.insert(row.code, at);
        }
        const Currency goods = doc.Mal();
        rows[at].amount += goods < zero ? -goods : goods;
        rows[at].count += 1;
    }
    return true;
}
} // namespace

bool ListBabsRows(const BabsDocuments &docs, BabsSide side,
                  const std::function<bool(const babscls &)> &keepUnbalanced,
                  std::vector<BabsReportRow> &rows)
{
    try {
        return listRows(docs, side, keepUnbalanced, rows);
    } catch (const CurrencyOverflow &) {
        reportOverflow();
        rows.clear();
        return false;
    }
}

BabsListing SplitAtLimit(const std::vector<BabsReportRow> &rows, Currency limit)
{
    BabsListing out;
    for (const BabsReportRow &r : rows) {
        if (r.amount < limit) {
            // Each amount fits; their sum may not: it stays at the largest.
            if (!Currency::add(out.belowTotal, r.amount, &out.belowTotal))
                out.belowTotal = Currency::fromRaw(INT64_MAX);
            out.belowCount += r.count;
        } else {
            out.listed.push_back(&r);
        }
    }
    return out;
}

Currency WholeUnits(Currency amount)
{
    return Currency::fromRaw(amount.raw() / Currency::kScale * Currency::kScale);
}

Currency BabsLimitOf(const QString &text)
{
    const QString number = LeadingNumberText(text);
    if (number.isEmpty())
        return Currency();
    if (const std::optional<Currency> c = Currency::fromText(number))
        return *c;
    return Currency::fromRaw(INT64_MAX); // beyond every amount
}
