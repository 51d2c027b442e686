// The simple-method stock valuation's work on the company database; see
// the header.
#include "inflation/SimpleValuation.h"

#include "core/CompanyDatabase.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "inflation/InflationParameters.h"
#include "inflation/PriceIndex.h"

#include <cmath>

namespace {

// Used three ways: as the lower bound of the code range read, as the prefix test on each line
// read, and as the two-character match of the deletion, so every stock account in this file is a
// code whose first two characters are "15".
const QString kStockPrefix = QStringLiteral("15");

// One opening line of a stock account.
struct StockLine {
    QString kod;
    // Always positive after readStockLines, whatever side of the voucher the line was on.
    Currency tutar;
    bool inPlan = false; // the inflation plan holds kod
};

// Every early return goes through here, so a refused or failed run reports 0 deleted and 0 written
// even when the deletion had already run inside the uncommitted transaction.
SimpleValuationResult outcome(SimpleValuationOutcome o, const QString &message)
{
    SimpleValuationResult r;
    r.outcome = o;
    r.message = message;
    return r;
}

QString notChangedFailure()
{
    return QStringLiteral("Stok Değerlemesi Yapılamadı.\n"
                          "Kayıtlar okunamadı veya yazılamadı; hiçbir kayıt değişmedi.");
}

// The same for a failure inside the unit of work: it says when another
// computer held the file past the busy wait.
QString unitFailure()
{
    return WriteFailureText(gDatabase, notChangedFailure());
}

// The opening lines (voucher type 0) of the "15" accounts, by code, each
// with whether the inflation plan holds its code; false when they could
// not be read. One statement, so lines and plan are one committed state.
bool readStockLines(std::vector<StockLine> &lines)
{
    QueryDefHandle query;
    RecordsetHandle rows;
    // The few opening vouchers lead and their lines come through the fisno
    // index (CROSS JOIN fixes that order; SQLite would otherwise walk the
    // lines by code). The codes "15" up to "16".
    const QString sql = QStringLiteral(
        "SELECT t.kod AS kod, t.tutar AS tutar, "
        "EXISTS (SELECT 1 FROM enfhes p WHERE p.kod = t.kod) AS inplan "
        "FROM fisgen g CROSS JOIN fistra t ON t.fisno = g.fisno "
        "WHERE g.fistip = 0 AND t.kod >= ?1 AND t.kod < ?2 ORDER BY t.kod, t.fisno, t.sira");
    // ?1 is "15" and ?2 is "16", so the text range takes "15", "150" and "153.01" but not "16" or
    // "1"; tutar is typed as Currency so the amount is read exactly.
    if (!TryCreateQueryDef(query, gDatabase, sql, {kStockPrefix, QStringLiteral("16")},
                           {{QStringLiteral("tutar"), db::FieldType::Currency}})
        || !TryOpenQueryRecordset(query, rows))
        return false;
    while (!IsEof(rows)) {
        StockLine l;
        l.kod = ReadField(rows, QStringLiteral("kod")).toText();
        l.tutar = ReadField(rows, QStringLiteral("tutar")).toCurrency();
        // A credit stored as -1200 becomes 1200.
        if (l.tutar < Currency())
            l.tutar = -l.tutar; // the positive amount, whatever the side
        // EXISTS gives 0 or 1, so any nonzero value means the plan holds the code.
        l.inPlan = ReadField(rows, QStringLiteral("inplan")).toLong() != 0;
        lines.push_back(l);
        // A failed move also ends the loop; LastMoveFailed below tells that failure apart from
        // reaching the end, and lines then holds a partial list the caller discards.
        if (!TryMoveNext(rows))
            break;
    }
    return !LastMoveFailed(rows);
}

} // namespace

// Example: December 120 and September 100 give mean 110; 120 / 110 = 1.0909090..., times 100000 is
// 109090.909, plus 0.5 cut toward zero is 109091, so the coefficient is 1.09091.
double SimpleValuationCoefficient(int year)
{
    // Both months by one statement: one committed state.
    const QString december = MonthKey(year, 12), september = MonthKey(year, 9);
    double decemberRate = 0, septemberRate = 0;
    bool haveDecember = false, haveSeptember = false;
    QueryDefHandle query;
    RecordsetHandle rows;
    // A query that cannot be built or opened answers 0, the same as a missing month, and
    // RunSimpleValuation refuses 0.
    if (!TryCreateQueryDef(query, gDatabase,
                           QStringLiteral("SELECT yilay, oran FROM enftefe WHERE yilay IN (?1, ?2)"),
                           {december, september}, {{QStringLiteral("oran"), db::FieldType::Double}})
        || !TryOpenQueryRecordset(query, rows))
        return 0;
    while (!IsEof(rows)) {
        const QString key = ReadField(rows, QStringLiteral("yilay")).toText();
        const double rate = ReadField(rows, QStringLiteral("oran")).toDouble();
        // Rows whose key is neither month are ignored.
        if (key == december) {
            decemberRate = rate;
            haveDecember = true;
        } else if (key == september) {
            septemberRate = rate;
            haveSeptember = true;
        }
        if (!TryMoveNext(rows))
            break;
    }
    if (LastMoveFailed(rows) || !haveDecember || !haveSeptember)
        return 0;
    const double mean = (decemberRate + septemberRate) / 2;
    // The zero test keeps the division defined; a negative result from negative rates still
    // reaches the caller, which refuses any coefficient not above 0.
    if (mean == 0 || !std::isfinite(mean))
        return 0;
    const double c = std::trunc(decemberRate / mean * 100000 + 0.5) / 100000;
    return std::isfinite(c) ? c : 0;
}

QString CheckSimpleValuationAllowed()
{
    // Checked in this order: a read failure first, then parameters never stored, then a stock
    // method other than kStockSimpleAverage; the empty text means the run may go on.
    bool readFailed = false;
    const InflationParameters p = ReadInflationParameters(&readFailed);
    if (readFailed)
        return QStringLiteral("Kayıtlar Okunamadı.");
    if (!p.stored)
        return QStringLiteral("Enflasyon Ayarlarında Stok İşlem Tipini Belirleyiniz");
    if (p.stok != kStockSimpleAverage)
        return QStringLiteral("Stok Düzeltme Parametresi Bait Usül Olarak Seçilmemiş");
    return QString();
}

QString SimpleValuationWarning()
{
    return QStringLiteral("      U Y A R I   !!!\nStoklarda Basit Usül Kullanıldığında\n"
                          "3 Yıl Zorunlu +2 Yılda İhtiyari\n"
                          "5 Yıl Boyunca Bu Yöntemi Kullanmak Zorunda Kalabilirsiniz");
}

QString StockOutsidePlanQuestion()
{
    return QStringLiteral("Enflasyon Planında Olmayan\nFakat\nBilançoda Mevcut Stok Hesap Var\n"
                          "Bunlar da Değerlemeye Katılsın");
}

SimpleValuationResult RunSimpleValuation(int year, double coefficient,
                                         const StockOutsidePlanAsk &askOutsidePlan)
{
    // 31 December of year is the date written into tarih, tarih2 and tarih3 of every new row.
    const QDate date(year, 12, 31);
    if (year < 1 || year > 9999 || !date.isValid())
        return outcome(SimpleValuationOutcome::Refused,
                       QStringLiteral("Değerleme Yılı Hatalı.\nDeğerleme yapılmadı; hiçbir kayıt "
                                      "değişmedi."));
    // Written as !(coefficient > 0) so a NaN coefficient is refused too, since any comparison with
    // NaN is false.
    if (!(coefficient > 0) || !std::isfinite(coefficient))
        return outcome(SimpleValuationOutcome::Refused,
                       QStringLiteral("Değerleme Oranı Hesaplanamadı.\nEylül ve Aralık TEFE "
                                      "oranlarını kontrol ediniz; hiçbir kayıt değişmedi."));

    // The lines and the answers first, with no transaction open.
    std::vector<StockLine> lines;
    // Reading and asking come before the transaction, so a question box never waits while the
    // write lock is held.
    if (!readStockLines(lines))
        return outcome(SimpleValuationOutcome::Failed, notChangedFailure());
    std::vector<StockLine> taken;
    for (const StockLine &l : lines) {
        // The prefix is tested again here, so only codes that the deletion's substr test also
        // matches are written.
        if (!l.kod.startsWith(kStockPrefix))
            continue;
        // A line in the plan is taken without asking; one outside it is asked once per line, so a
        // code with two lines is asked twice. An empty askOutsidePlan counts as no.
        if (!l.inPlan && !(askOutsidePlan && askOutsidePlan(l.kod)))
            continue;
        taken.push_back(l);
    }

    Transaction work(gDatabase);
    if (!work.isActive())
        return outcome(SimpleValuationOutcome::Failed, unitFailure());
    SimpleValuationResult result;
    {
        RecordsetHandle old;
        // The count is taken before the delete, inside the same transaction, so result.deleted is
        // exactly the number of rows the delete removes.
        if (!TryOpenRecordset(gDatabase, old,
                              QStringLiteral("SELECT count(*) AS n FROM enf WHERE substr(kod, 1, 2) = ?1"),
                              {kStockPrefix}))
            return outcome(SimpleValuationOutcome::Failed, unitFailure());
        result.deleted = ReadField(old, QStringLiteral("n")).toLong();
    }
    // Removes every "15" row whatever its tip, including the worksheet's own rows of kind 0.
    if (!TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM enf WHERE substr(kod, 1, 2) = ?1"),
                       {kStockPrefix}))
        return outcome(SimpleValuationOutcome::Failed, unitFailure());
    try {
        for (const StockLine &l : taken) {
            // Computed before AddNew, so an overflow throws before a record is opened; 1000.00 at
            // 1.09091 gives 1090.91.
            const Currency sonuc = RoundAmount(l.tutar.exactProduct(coefficient));
            if (!TryAddNew(gEnfRs))
                return outcome(SimpleValuationOutcome::Failed, unitFailure());
            WriteField(gEnfRs, QStringLiteral("kod"), l.kod);
            WriteField(gEnfRs, QStringLiteral("tip"), FieldValue::byte(2));
            WriteField(gEnfRs, QStringLiteral("uyg"), FieldValue::byte(2));
            WriteField(gEnfRs, QStringLiteral("katsayi"), FieldValue(coefficient));
            WriteField(gEnfRs, QStringLiteral("tarih"), FieldValue(date));
            WriteField(gEnfRs, QStringLiteral("tutar"), FieldValue(l.tutar));
            WriteField(gEnfRs, QStringLiteral("sonuc"), FieldValue(sonuc));
            // The worksheet's other amount and ratio columns are written as zero rather than left
            // to the table's defaults.
            for (const char *zero : {"sdhdonbas", "sdhdonson", "sdhmal", "rofmtutar", "kredi"})
                WriteField(gEnfRs, QString::fromLatin1(zero), FieldValue(Currency()));
            for (const char *zero : {"rofmoran", "tefe1", "tefe2", "otkfo"})
                WriteField(gEnfRs, QString::fromLatin1(zero), FieldValue(0.0));
            WriteField(gEnfRs, QStringLiteral("tarih2"), FieldValue(date));
            WriteField(gEnfRs, QStringLiteral("tarih3"), FieldValue(date));
            if (!TryUpdate(gEnfRs))
                return outcome(SimpleValuationOutcome::Failed, unitFailure());
            ++result.written;
        }
    } catch (const CurrencyOverflow &) {
        return outcome(SimpleValuationOutcome::Failed,
                       QStringLiteral("Stok Değerlemesi Yapılamadı.\nTutar sınırı aşıldı; hiçbir "
                                      "kayıt değişmedi."));
    }
    if (!work.commit())
        return outcome(SimpleValuationOutcome::Failed, unitFailure());
    // The counts gathered above are kept; message stays empty on success.
    result.outcome = SimpleValuationOutcome::Done;
    return result;
}

bool LoadSimpleValuationRows(std::vector<SimpleValuationRow> &rows)
{
    // Cleared at once, and filled only by the move at the end, so on failure rows holds nothing.
    rows.clear();
    QueryDefHandle query;
    RecordsetHandle r;
    const QString sql = QStringLiteral(
        "SELECT e.kod AS kod, e.tutar AS tutar, e.sonuc AS sonuc, h.isim AS isim, "
        "h.kod IS NOT NULL AS found FROM enf e LEFT JOIN hesplan h ON h.kod = e.kod "
        "WHERE e.tip = 2 ORDER BY e.kod, e.tarih, e.oto");
    // The found flag tells an account missing from the chart from one whose name is empty.
    if (!TryCreateQueryDef(query, gDatabase, sql, {},
                           {{QStringLiteral("tutar"), db::FieldType::Currency},
                            {QStringLiteral("sonuc"), db::FieldType::Currency}})
        || !TryOpenQueryRecordset(query, r))
        return false;
    std::vector<SimpleValuationRow> read;
    while (!IsEof(r)) {
        SimpleValuationRow row;
        row.kod = ReadField(r, QStringLiteral("kod")).toText();
        row.isim = ReadField(r, QStringLiteral("found")).toLong() != 0
                       ? ReadField(r, QStringLiteral("isim")).toText()
                       : QStringLiteral("Tanımlanmayan Hesap");
        row.tutar = ReadField(r, QStringLiteral("tutar")).toCurrency();
        row.sonuc = ReadField(r, QStringLiteral("sonuc")).toCurrency();
        read.push_back(row);
        if (!TryMoveNext(r))
            break;
    }
    if (LastMoveFailed(r))
        return false;
    rows = std::move(read);
    return true;
}
