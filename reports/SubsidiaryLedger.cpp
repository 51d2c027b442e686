// The subsidiary ledger and its print; see the header.
#include "reports/SubsidiaryLedger.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LineSides.h"
#include "core/NumberEntry.h"
#include "core/RawPrint.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "printing/GridxModel.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"

#include <QGuiApplication>
#include <QLocale>

namespace {

// Accounts with a posting of an amount above 0, whatever its date; only
// lines whose voucher header exists count.
const QString kAccountsQuery = QStringLiteral(
    "SELECT t.kod AS kod FROM fistra t JOIN fisgen g ON g.fisno = t.fisno "
    "WHERE t.kod >= ?1 AND t.kod <= ?2 AND t.tutar > 0 "
    "GROUP BY t.kod ORDER BY t.kod");

// Every posting of one account up to the end date, zero amounts included.
const QString kPostingsQuery = QStringLiteral(
    "SELECT g.tarih AS tarih, t.fisno AS fisno, t.aciklama AS aciklama, t.ba AS ba, "
    "t.tutar AS tutar, t.mik AS mik "
    "FROM fistra t JOIN fisgen g ON g.fisno = t.fisno "
    "WHERE t.kod = ?1 AND g.tarih <= ?2 "
    "ORDER BY g.tarih, t.fisno, t.sira, t.aciklama");

// Sets only one balance field, and the other keeps its default. Debit 150 and credit 100 give
// debitBalance 50. Debit 100 and credit 100 give creditBalance 0.
void setBalance(LedgerRow &row, Currency debit, Currency credit)
{
    if (debit > credit)
        row.debitBalance = debit - credit;
    else
        row.creditBalance = credit - debit;
}

} // namespace

// Binds the typed start code to ?1 and endCodeBound to ?2 of kAccountsQuery.
bool OpenLedgerAccounts(DatabaseHandle &database, const LedgerOptions &o, QueryDefHandle &query,
                        RecordsetHandle &accounts)
{
    return OpenSqlRecordset(database, query, accounts, kAccountsQuery,
                            {o.startCode, o.endCodeBound});
}

namespace {

// Runs as the body of ReadOneState and may run more than once. For that reason it first resets the
// ledger, so a repeat never appends to the rows of an earlier run.
LedgerBuild buildAccountLedgerOnce(DatabaseHandle &database, const LedgerOptions &o,
                                   const QString &code, AccountLedger &ledger)
{
    ledger = AccountLedger();
    ledger.code = code;
    // When SeekAccount finds the code, the name is read from gHesplanRs: field "yisim" with
    // foreign names, "isim" otherwise.
    if (SeekAccount(code))
        ledger.name = ReadField(gHesplanRs, o.showForeignNames ? QStringLiteral("yisim")
                                                               : QStringLiteral("isim"))
                          .toText();
    else
        ledger.name = o.showForeignNames ? QStringLiteral("UnKonwn Code")
                                         : QStringLiteral("Tanımlanmayan Hesap Kodu");

    // Reads "tutar" as a Currency and "mik" as a Double, so the sums below use the Currency
    // arithmetic.
    const ColumnTypes types{{QStringLiteral("tutar"), db::FieldType::Currency},
                            {QStringLiteral("mik"), db::FieldType::Double}};
    QueryDefHandle q;
    RecordsetHandle rs;
    // A failed open has three outcomes. Without a recordset the result is QueryFailed. With a read
    // failure it is ReadFailed. Otherwise it counts as an empty result, Built with no rows. After
    // success the loop reads before moving, so the recordset must stand on a first row.
    if (!OpenSqlRecordset(database, q, rs, kPostingsQuery, {code, o.end}, types)) {
        if (!rs)
            return LedgerBuild::QueryFailed;
        return ReportReadFailure(rs) ? LedgerBuild::ReadFailed : LedgerBuild::Built;
    }

    try {
        // These are references to the ledger's running totals, so every summary row and the caller
        // see the same sums.
        Currency &debit = ledger.runningDebit;
        Currency &credit = ledger.runningCredit;
        Currency monthDebit, monthCredit;
        // The month key is year times 12 plus month. March of year Y gives Y*12+3, and January of
        // Y+1 gives Y*12+13, so the same month in two years never shares a key. Real dates always
        // give a key above 0.
        int month = 0; // year * 12 + month of the open month total; 0 none
        // The carried-forward row is decided once, at the first posting on or after the start
        // date.
        bool carriedConsidered = false;

        // Takes the balance and quantities from the running figures as they stand when it is
        // called. A month total therefore shows the balance up to the last posting of that month.
        auto summaryRow = [&](LedgerRow::Kind kind, const QString &text, Currency d, Currency c) {
            LedgerRow row;
            row.kind = kind;
            row.description = text;
            row.debit = d;
            row.credit = c;
            setBalance(row, debit, credit);
            row.quantityIn = ledger.quantityIn;
            row.quantityOut = ledger.quantityOut;
            row.quantityLeft = ledger.quantityLeft;
            ledger.rows.push_back(row);
        };

        do {
            const QDate date = ReadField(rs, QStringLiteral("tarih")).toDate();
            // Side 0 is debit. Every other side value is treated as credit.
            const bool isDebit = LineSideOf(ReadField(rs, QStringLiteral("ba"))) == 0;
            const Currency amount = ReadField(rs, QStringLiteral("tutar")).toCurrency();
            const double quantity = ReadField(rs, QStringLiteral("mik")).toDouble();
            // Postings after the end date are already excluded by the query. This test only splits
            // off the postings dated before the start.
            const bool inPeriod = date >= o.start;
            // A continue in a do-while jumps to the TryMoveNext condition, so the cursor still
            // advances.
            if (!inPeriod && !o.includePriorBalance)
                continue;
            if (inPeriod) {
                // Prior debits of 300 and credits of 100 give a "Devir" row with debit 300, credit
                // 100 and debitBalance 200. Without includePriorBalance both sums are still 0
                // here, so no such row appears.
                if (!carriedConsidered) {
                    if (!debit.isZero() || !credit.isZero())
                        summaryRow(LedgerRow::CarriedForward, QStringLiteral("Devir"), debit, credit);
                    carriedConsidered = true;
                }
                if (o.monthlyTotals) {
                    const int m = date.year() * 12 + date.month();
                    // A new month closes the previous month's total before this posting is
                    // counted, so each total holds only its own month.
                    if (m != month) {
                        if (month > 0)
                            summaryRow(LedgerRow::MonthTotal, QStringLiteral("Ay Toplamı"),
                                       monthDebit, monthCredit);
                        month = m;
                        monthDebit = monthCredit = Currency();
                    }
                }
            }
            // Prior postings are also summed here, into the running totals and quantities. Debits
            // add to quantityLeft and credits subtract from it.
            if (isDebit) {
                debit += amount;
                ledger.quantityIn += quantity;
                ledger.quantityLeft += quantity;
            } else {
                credit += amount;
                ledger.quantityOut += quantity;
                ledger.quantityLeft -= quantity;
            }
            // Prior postings stop here, with neither a row nor a share in a month total.
            if (!inPeriod)
                continue;
            (isDebit ? monthDebit : monthCredit) += amount;
            LedgerRow row;
            row.kind = LedgerRow::Posting;
            row.date = date;
            // Pads the voucher number to six digits: 42 becomes "000042". A number longer than six
            // digits keeps only its last six, so 1234567 gives "234567".
            row.voucher = (QStringLiteral("000000")
                           + QString::number(ReadField(rs, QStringLiteral("fisno")).toInt64()))
                              .right(6);
            row.description = ReadField(rs, QStringLiteral("aciklama")).toText();
            (isDebit ? row.debit : row.credit) = amount;
            (isDebit ? row.quantityIn : row.quantityOut) = quantity;
            // The remaining quantity includes the prior postings, as the running balance does.
            row.quantityLeft = ledger.quantityLeft;
            setBalance(row, debit, credit);
            ledger.rows.push_back(row);
        } while (TryMoveNext(rs));
        // TryMoveNext returns false both at the end and on failure, and ReportReadFailure tells
        // the two apart. After a failure the rows built so far are dropped.
        if (ReportReadFailure(rs)) {
            ledger.rows.clear();
            return LedgerBuild::ReadFailed;
        }
        // The last open month has no following month to close it, so its total is added after the
        // loop.
        if (o.monthlyTotals && month > 0)
            summaryRow(LedgerRow::MonthTotal, QStringLiteral("Ay Toplamı"), monthDebit, monthCredit);
        // The ledger total is added even when no posting falls in the period. It then shows only
        // the prior sums, or zeros.
        summaryRow(LedgerRow::LedgerTotal, QStringLiteral("Muavin Toplamı"), debit, credit);
    } catch (const CurrencyOverflow &) {
        ledger.rows.clear();
        MsgBox(QStringLiteral("Muavin Hesaplanamadı.\r\nToplamlar tutar sınırını aşıyor."),
               vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        return LedgerBuild::TooLarge;
    }
    return LedgerBuild::Built;
}

} // namespace

// The account's name and its postings are two statements: they are read
// as one committed state, again when another computer committed between.
LedgerBuild BuildAccountLedger(DatabaseHandle &database, const LedgerOptions &o,
                               const QString &code, AccountLedger &ledger)
{
    // The lambda writes the result of its latest run here. The value returned is from the last
    // attempt ReadOneState made.
    LedgerBuild result = LedgerBuild::Built;
    const StateRead read = ReadOneState(database, [&] {
        result = buildAccountLedgerOnce(database, o, code, ledger);
        return result == LedgerBuild::Built;
    });
    // When the state could not be read, the ledger is reset to its code alone, so no rows from a
    // partial attempt remain.
    if (ReportStateRead(read)) {
        ledger = AccountLedger();
        ledger.code = code;
        return LedgerBuild::ReadFailed;
    }
    return result;
}

std::vector<LedgerColumn> LedgerColumns(const LedgerOptions &o)
{
    // The column order must match LedgerRowCells and the grid column numbers that LedgerPrinter
    // reads: 1 date, 2 voucher, 3 text, 4 and 5 debit and credit, 6 and 7 the balances, and 8 to
    // 10 the quantities.
    std::vector<LedgerColumn> c{{QStringLiteral("Tarih"), 4, 110, false},
                                {QStringLiteral("Fiş No"), 2, 70, false},
                                {QStringLiteral("Açıklama"), 0, 200, false},
                                {QStringLiteral("Borç"), 3, 120, false},
                                {QStringLiteral("Alacak"), 3, 120, false},
                                {QStringLiteral("Borç Bakiye"), 3, 120, false},
                                {QStringLiteral("Alacak Bakiye"), 3, 120, false}};
    if (o.showQuantities) {
        c.push_back({QStringLiteral("Giren"), 3, 100, true});
        c.push_back({QStringLiteral("Çıkan"), 3, 100, true});
        c.push_back({QStringLiteral("Kalan"), 3, 100, true});
    }
    return c;
}

// Produces 7 cells, or 10 with quantities, matching LedgerColumns. Rows other than postings get
// empty date and voucher cells and style 17 on the rest.
std::vector<LedgerCell> LedgerRowCells(const LedgerOptions &o, const LedgerRow &row)
{
    const bool posting = row.kind == LedgerRow::Posting;
    const uint8_t style = posting ? 0 : 17;
    std::vector<LedgerCell> cells;
    if (posting) {
        cells.push_back({row.date, 0});
        cells.push_back({row.voucher, 0});
    } else {
        cells.push_back({QString(), 0});
        cells.push_back({QString(), 0});
    }
    cells.push_back({row.description, style});
    cells.push_back({row.debit, style});
    cells.push_back({row.credit, style});
    cells.push_back({row.debitBalance, style});
    cells.push_back({row.creditBalance, style});
    if (o.showQuantities) {
        cells.push_back({row.quantityIn, style});
        cells.push_back({row.quantityOut, style});
        cells.push_back({row.quantityLeft, style});
    }
    return cells;
}

// --- Print ------------------------------------------------------------------

namespace {

// `column` is the 1-based grid column printed in this field. `width` is the character width passed
// to Lprint.
struct LedgerField {
    const char16_t *heading;
    int16_t width;
    int column;
    uint8_t align;
};

class LedgerPrinter {
public:
    LedgerPrinter(prnx &out, const GridxModel &grid, const LedgerOptions &o, const QString &code,
                  const QString &name)
        : m_out(out), m_grid(grid), m_o(o), m_code(code), m_name(name)
    {
        // The widths and single blanks fill 130 characters with quantities (121 plus 9 blanks) and
        // 127 without (121 plus 6 blanks).
        if (o.showQuantities)
            m_fields = {{u"Tarih", 10, 1, 0},    {u"Fiş", 5, 2, 1},       {u"Açıklama", 16, 3, 0},
                        {u"Borç", 15, 4, 1},     {u"Alacak", 15, 5, 1},   {u"B.Bakiye", 15, 6, 1},
                        {u"A.Bakiye", 15, 7, 1}, {u"Giren", 10, 8, 1},    {u"Çıkan", 10, 9, 1},
                        {u"Kalan", 10, 10, 1}};
        else
            m_fields = {{u"Tarih", 10, 1, 0}, {u"Fiş", 6, 2, 1},     {u"Açıklama", 35, 3, 0},
                        {u"Borç", 20, 4, 1},  {u"Alacak", 20, 5, 1}, {u"B.Bakiye", 15, 6, 1},
                        {u"A.Bakiye", 15, 7, 1}};
    }

    void run()
    {
        const int32_t n = m_grid.rowCount();
        // Rows 1 to n-1 are printed. The last row, the ledger total, is left out, and the TOPLAM
        // line computed here takes its place.
        for (int32_t r = 1; r <= n - 1; ++r) {
            // When SatirSayisi is 0, a header is printed before the row.
            if (m_out.SatirSayisi() == 0)
                header();
            printRow(r);
            const GridxCell *first = m_grid.cell(r, 1);
            // A posting is recognised by a date in column 1, and the carried-forward row by
            // "Devir" in column 3. Month totals are not added, so the page sums equal the
            // carried-forward row plus the postings.
            const bool posting = first && first->value.kind() == FieldValue::Kind::Date;
            if (posting || m_grid.data(r, 3, false).toText() == u"Devir") {
                m_debit += m_grid.data(r, 4, false).toCurrency();
                m_credit += m_grid.data(r, 5, false).toCurrency();
                if (m_o.showQuantities) {
                    m_in += m_grid.data(r, 8, false).toDouble();
                    m_outQ += m_grid.data(r, 9, false).toDouble();
                }
            }
            // Once the line count reaches gPrintLinesPerPage - 6, the footer ends the page. The
            // next row then triggers a header that repeats the sums as "Önceki Sayfadan Devir".
            if (m_out.SatirSayisi() >= int(gPrintLinesPerPage) - 6)
                footer();
        }
        // The closing footer is printed only when SatirSayisi is above 1.
        if (m_out.SatirSayisi() > 1)
            footer();
    }

private:
    void blank() { m_out.Lprint(QStringLiteral(" "), 1); }

    QString amount(Currency c) const { return FormatNumberText(c.toText(), gAmountDecimals, 3); }
    QString quantity(double q) const
    {
        return FormatNumberText(FieldValue(q).toText(), gQuantityDecimals, 3);
    }

    void header()
    {
        m_out.YeniSayfa();
        m_out.Lprint(QStringLiteral(" "), 1, true);
        m_out.Lprint(gPrintTitle, 130, true, 2, true);
        m_out.Lprint(QStringLiteral("Hesap Kodu : "), 13);
        m_out.Lprint(m_code, 20);
        if (gPrintCompanyOn)
            m_out.Lprint(gCompanyTitle, 97, true, 1);
        else
            m_out.Lprint(QStringLiteral(" "), 1, true);
        m_out.Lprint(QStringLiteral("Hesap Adı  : "), 13);
        m_out.Lprint(m_name, 77);
        if (gPrintDateOn)
            m_out.Lprint(QLocale(QLocale::Turkish)
                             .toString(QDate::currentDate(), QStringLiteral("dd MMMM yyyy")),
                         40, true, 1);
        else
            m_out.Lprint(QStringLiteral(" "), 1, true);
        if (gPrintPageNumberOn)
            m_out.Lprint(QStringLiteral("Sayfa : ") + QString::number(m_out.SayfaSayisi()), 130,
                         true, 1);
        else
            m_out.Lprint(QStringLiteral(" "), 1, true);
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (i)
                blank();
            m_out.Lprint(QString::fromUtf16(m_fields[i].heading), m_fields[i].width,
                         i + 1 == m_fields.size(), 0, true);
        }
        rule();
        // On the first page both sums are still 0, so the carried line appears only on later
        // pages, and only when a sum is above 0.
        if (m_debit > Currency() || m_credit > Currency())
            totalLine(QStringLiteral("Önceki Sayfadan Devir "));
    }

    void rule()
    {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (i)
                blank();
            m_out.LinePrint(m_fields[i].width, false, i + 1 == m_fields.size());
        }
    }

    void printRow(int32_t r)
    {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (i)
                blank();
            m_out.Lprint(m_grid.data(r, m_fields[i].column, true).toText(), m_fields[i].width,
                         i + 1 == m_fields.size(), m_fields[i].align);
        }
    }

    // The TOPLAM and carried-forward lines: label, debit, credit, the
    // balance on its side and, with quantities, in, out and left.
    void totalLine(const QString &label)
    {
        // The label width covers the first three fields and their blanks. With quantities that is
        // 10+1+5+1+16+1 = 34, and without 10+1+6+1+35+1 = 54. The amounts then line up under the
        // debit and credit columns.
        const bool q = m_o.showQuantities;
        const int16_t w = q ? 15 : 20;
        m_out.Lprint(label, q ? 34 : 54, false, 1, true);
        m_out.Lprint(amount(m_debit), w, false, 1);
        blank();
        m_out.Lprint(amount(m_credit), w, false, 1);
        blank();
        // The balance goes on its side only. When the sums are equal, the credit side shows 0, as
        // in setBalance.
        if (m_debit > m_credit) {
            m_out.Lprint(amount(m_debit - m_credit), 15, !q, 1);
            if (q) {
                blank();
                m_out.Lprint(QString(), 15);
            }
        } else {
            m_out.Lprint(QString(), 15);
            blank();
            m_out.Lprint(amount(m_credit - m_debit), 15, !q, 1);
        }
        if (q) {
            blank();
            m_out.Lprint(quantity(m_in), 10, false, 1);
            blank();
            m_out.Lprint(quantity(m_outQ), 10, false, 1);
            blank();
            // The remaining quantity printed here is the printed quantity in minus the printed
            // quantity out.
            m_out.Lprint(quantity(m_in - m_outQ), 10, true, 1);
        }
    }

    void footer()
    {
        rule();
        totalLine(QStringLiteral("TOPLAM "));
        m_out.SayfaBitti();
    }

    prnx &m_out;
    const GridxModel &m_grid;
    const LedgerOptions &m_o;
    QString m_code, m_name;
    std::vector<LedgerField> m_fields;
    Currency m_debit, m_credit;
    double m_in = 0, m_outQ = 0;
};

} // namespace

void PrintLedger(prnx &out, uint8_t printerType, const GridxModel &grid, const LedgerOptions &o,
                 const QString &code, const QString &name)
{
    // When the printer cannot be opened, nothing is printed and the cursor is left unchanged.
    if (!out.OpenPrinter(printerType, gPrintTitle, true))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The override cursor is set and restored around run() directly.
    LedgerPrinter(out, grid, o, code, name).run();
    QGuiApplication::restoreOverrideCursor();
    out.ClosePrinter();
}
