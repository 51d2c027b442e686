// The print of one shown voucher of the voucher list.
#include "reports/VoucherListPrint.h"

#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "platform/FieldValue.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"
#include "reports/VoucherList.h"

#include <QDate>

namespace {

// The running totals of one voucher, carried across its pages and repeated after each page break.
struct Totals {
    Currency debit;
    Currency credit;
    double quantity = 0;
    // Only the amounts decide, so a page that carries only quantity prints no carried-over line.
    bool any() const { return debit > Currency() || credit > Currency(); }
};

QString amountText(Currency c) { return FormatNumberText(c.toText(), gAmountDecimals, 3); }
QString quantityText(double q) { return FormatNumberText(FieldValue(q).toText(), gQuantityDecimals, 3); }

// The rules under the column headings use the same widths: 15, 30 and 35 columns, then 15, 15 and
// 10 with quantities or 21 and 21 without, with a blank between each. The last segment ends the
// line.
void rules(prnx &out, bool quantities)
{
    out.LinePrint(15);
    out.Lprint(QStringLiteral(" "), 1);
    out.LinePrint(30);
    out.Lprint(QStringLiteral(" "), 1);
    out.LinePrint(35);
    out.Lprint(QStringLiteral(" "), 1);
    if (quantities) {
        out.LinePrint(15);
        out.Lprint(QStringLiteral(" "), 1);
        out.LinePrint(15);
        out.Lprint(QStringLiteral(" "), 1);
        out.LinePrint(10, false, true);
    } else {
        out.LinePrint(21);
        out.Lprint(QStringLiteral(" "), 1);
        out.LinePrint(21, false, true);
    }
}

// A caption in 82 columns and the totals under the amount fields.
void totalsLine(prnx &out, const QString &caption, const Totals &t, bool quantities)
{
    // 82 is the code, name and description columns with their blanks (15 + 1 + 30 + 1 + 35), so
    // the amounts fall under Borç and Alacak.
    out.Lprint(caption, 82, false, 1, true);
    out.Lprint(QStringLiteral(" "), 1);
    const int16_t w = quantities ? 15 : 21;
    out.Lprint(amountText(t.debit), w, false, 1, true);
    out.Lprint(QStringLiteral(" "), 1);
    out.Lprint(amountText(t.credit), w, !quantities, 1, true);
    if (quantities) {
        out.Lprint(QStringLiteral(" "), 1);
        out.Lprint(quantityText(t.quantity), 10, true, 1, true);
    }
}

void pageHeader(prnx &out, const VoucherPrint &v, const Totals &t)
{
    // Starts a new page, then prints the title line, the number line with the optional company,
    // the date line with the optional print date, and the optional page number, all before the
    // column headings.
    out.YeniSayfa();
    out.Lprint(QStringLiteral(" "), 1, true);
    out.Lprint(gPrintTitle, 130, true, 2, true);
    out.Lprint(QStringLiteral("Fiş No     : "), 13);
    out.Lprint(v.numberLabel, 20);
    if (gPrintCompanyOn)
        out.Lprint(gCompanyTitle, 95, true, 1);
    else
        out.Lprint(QStringLiteral(" "), 1, true);
    out.Lprint(QStringLiteral("Fiş Tarihi : "), 13);
    out.Lprint(v.dateLabel, 77);
    if (gPrintDateOn)
        out.Lprint(TurkishLongDate(QDate::currentDate()), 38, true, 1);
    else
        out.Lprint(QStringLiteral(" "), 1, true);
    if (gPrintPageNumberOn)
        out.Lprint(QStringLiteral("Sayfa : ") + QString::number(out.SayfaSayisi()), 128, true, 1);
    else
        out.Lprint(QStringLiteral(" "), 1, true);
    const bool q = v.quantities;
    out.Lprint(QStringLiteral("Hesap Kodu"), 15, false, 0, true);
    out.Lprint(QStringLiteral(" "), 1);
    out.Lprint(QStringLiteral("Hesap Adı"), 30, false, 0, true);
    out.Lprint(QStringLiteral(" "), 1);
    out.Lprint(QStringLiteral("Açıklama"), 35, false, 0, true);
    out.Lprint(QStringLiteral(" "), 1);
    out.Lprint(QStringLiteral("Borç"), q ? 15 : 21, false, 0, true);
    out.Lprint(QStringLiteral(" "), 1);
    out.Lprint(QStringLiteral("Alacak"), q ? 15 : 21, !q, 0, true);
    if (q) {
        out.Lprint(QStringLiteral(" "), 1);
        out.Lprint(QStringLiteral("Miktar"), 10, true, 0, true);
    }
    rules(out, q);
    // After a page break, the first line repeats the totals counted so far.
    if (t.any())
        totalsLine(out, QStringLiteral("Önceki Sayfadan..."), t, q);
}

void closingBlock(prnx &out, const VoucherPrint &v, const Totals &t)
{
    rules(out, v.quantities);
    totalsLine(out, QStringLiteral("Fiş Toplamı"), t, v.quantities);
    // Three lines of 20, 90 and 20 columns: the captions, a rule under each, then the names.
    if (v.signatures) {
        out.Lprint(QStringLiteral("HAZIRLAYAN"), 20, false, 2);
        out.Lprint(QString(), 90);
        out.Lprint(QStringLiteral("ONAYLAYAN"), 20, true, 2);
        out.LinePrint(20);
        out.Lprint(QString(), 90);
        out.LinePrint(20, false, true);
        out.Lprint(v.preparer, 20, false, 2);
        out.Lprint(QString(), 90);
        out.Lprint(v.approver, 20, true, 2);
    }
    // PrintVoucher starts the next page with its header whenever SatirSayisi() reads 0 before a
    // row.
    out.SayfaBitti(true);
}

} // namespace

void PrintVoucher(prnx &out, uint8_t printerType, const VoucherPrint &v)
{
    // A voucher without lines would only open and close an empty job.
    if (v.rows.isEmpty())
        return;
    // When the printer cannot be opened, PrintVoucher returns without printing.
    if (!out.OpenPrinter(printerType, gPrintTitle, true))
        return;
    Totals t;
    // Room is left for the closing block: with 66 lines per page the page closes at 56 lines with
    // signatures, or at 61 without them.
    const int limit = int(gPrintLinesPerPage) - (v.signatures ? 10 : 5);
    const bool q = v.quantities;
    for (const VoucherPrintRow &r : v.rows) {
        if (out.SatirSayisi() == 0)
            pageHeader(out, v, t);
        // Bold is decided here from the code's length: three characters for a main account.
        const bool bold = r.code.size() == 3;
        out.Lprint(r.code, 15, false, 0, bold);
        out.Lprint(QStringLiteral(" "), 1);
        out.Lprint(r.name, 30, false, 0, bold);
        out.Lprint(QStringLiteral(" "), 1);
        out.Lprint(r.description, 35, false, 0, bold);
        out.Lprint(QStringLiteral(" "), 1);
        out.Lprint(r.debit, q ? 15 : 21, false, 1, bold);
        out.Lprint(QStringLiteral(" "), 1);
        out.Lprint(r.credit, q ? 15 : 21, !q, 1, bold);
        if (q) {
            out.Lprint(QStringLiteral(" "), 1);
            out.Lprint(r.quantity, 10, true, 1, bold);
        }
        // The counted amounts are added, not the shown ones, so a roll-up row adds nothing and the
        // totals stay the voucher's.
        t.debit += r.countedDebit;
        t.credit += r.countedCredit;
        t.quantity += r.countedQuantity;
        // A full page is closed with the totals so far, under the caption Fiş Toplamı.
        if (out.SatirSayisi() >= limit)
            closingBlock(out, v, t);
    }
    // Every page that holds lines is closed, even when its totals are
    // zero, so a following voucher of a continuous print starts afresh.
    if (out.SatirSayisi() > 0)
        closingBlock(out, v, t);
    // One job holds every page of the voucher and is closed only after the last one.
    out.ClosePrinter();
}
