// The voucher control printout "YEVMİYE KONTROL FİŞİ": the voucher open
// in the voucher window, as its grid shows it, laid out as pages of a
// line-output job (prnx, printing/LineOutput.h). Each page opens with a
// heading (title, number, date and description, page number, column
// captions) and, from the second page on, the totals carried from the
// pages before ("Önceki Sayfadan..."); it ends with a rule and the totals
// so far ("Fiş Toplamı"). A page ends once it holds gPrintLinesPerPage - 8
// lines, so with 66 lines the first page takes 51 rows and later pages 50.
//
// Columns (widths in columns of a 132-column line, one blank between):
//   code 15 | name 30 | description 35 | debit 20 | credit 20
// with quantity tracking the last two become debit 15 | credit 15 and a
// quantity column of 10 follows. A zero amount prints as an empty field.
//
// The layout reads the chart only for the account names and nothing of
// fisgen or fistra. Not here: the F8 path with its settings dialog
// (VoucherControlPrintJob.h).
#pragma once

#include "core/CompanyParameters.h"
#include "platform/Currency.h"
#include "printing/PrintSettings.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

inline const QString kVoucherControlTitle = QStringLiteral("YEVMİYE KONTROL FİŞİ");

// One grid row as its cells hold it.
struct VoucherControlRow {
    QString account;
    QString description;
    QString quantity; // read only with quantity tracking
    QString debit;
    QString credit;
};

struct VoucherControlSheet {
    int32_t number = 0;
    QString dateText;    // the date box, unchanged
    QString description; // the voucher's description
    QDate printDate;     // today, printed in the heading
    bool quantityTracking = false;
    std::vector<VoucherControlRow> rows;
};

// A row's amounts and quantity as read from its cells.
struct VoucherControlAmounts {
    Currency debit;
    Currency credit;
    double quantity = 0;
};

// The amounts of every row, in row order. False (nothing to print) when a
// cell or a running total leaves the amount range.
bool ReadVoucherControlAmounts(const VoucherControlSheet &sheet,
                               std::vector<VoucherControlAmounts> &amounts);

// The chart name of a code, or "Tanımlanmayan Hesap".
QString VoucherControlAccountName(const QString &code);
// An amount with the amount decimals and groups of three; zero is empty.
QString VoucherControlAmountText(Currency amount);
// A quantity with the quantity decimals and groups of three; zero is empty.
QString VoucherControlQuantityText(double quantity);
// "dd MMMM yyyy" in Turkish.
QString VoucherControlDateText(const QDate &date);

// The layout over any line output with the members of prnx (prnx itself,
// or LineOutput in tests). printerType: 1 graphic, 2 line printer.
// Answers false when the job could not be opened (the output has said
// why) or an amount is out of range (nothing printed); the caller shows
// its message.
template <class Output>
bool PrintVoucherPages(Output &out, uint8_t printerType, const VoucherControlSheet &sheet);

// ---------------------------------------------------------------------------

template <class Output>
bool PrintVoucherPages(Output &out, uint8_t printerType, const VoucherControlSheet &sheet)
{
    std::vector<VoucherControlAmounts> amounts;
    if (!ReadVoucherControlAmounts(sheet, amounts))
        return false;
    if (!out.OpenPrinter(printerType, gPrintTitle, true))
        return false;

    const bool q = sheet.quantityTracking;
    const int16_t amountWidth = q ? 15 : 20;
    const QString blank = QStringLiteral(" ");
    Currency runningDebit, runningCredit;
    double runningQuantity = 0;

    auto rule = [&] {
        out.LinePrint(15);
        out.Lprint(blank, 1);
        out.LinePrint(30);
        out.Lprint(blank, 1);
        out.LinePrint(35);
        out.Lprint(blank, 1);
        out.LinePrint(amountWidth);
        out.Lprint(blank, 1);
        out.LinePrint(amountWidth, false, !q);
        if (q) {
            out.Lprint(blank, 1);
            out.LinePrint(10, false, true);
        }
    };
    auto totals = [&](const QString &caption) {
        out.Lprint(caption, 82, false, 1, true);
        out.Lprint(blank, 1);
        out.Lprint(VoucherControlAmountText(runningDebit), amountWidth, false, 1, true);
        out.Lprint(blank, 1);
        out.Lprint(VoucherControlAmountText(runningCredit), amountWidth, !q, 1, true);
        if (q) {
            out.Lprint(blank, 1);
            out.Lprint(VoucherControlQuantityText(runningQuantity), 10, true, 1, true);
        }
    };
    auto heading = [&] {
        out.YeniSayfa();
        out.Lprint(blank, 1, true);
        out.Lprint(gPrintTitle, 130, true, 2, true);
        out.Lprint(QStringLiteral("Fiş No     : "), 13);
        out.Lprint(QString::number(sheet.number), 20);
        if (gPrintCompanyOn)
            out.Lprint(gCompanyTitle, 97, true, 1);
        else
            out.Lprint(blank, 1, true);
        out.Lprint(QStringLiteral("Fiş Tarihi : "), 13);
        out.Lprint(sheet.dateText + QStringLiteral(" (") + sheet.description + u')', 77);
        if (gPrintDateOn)
            out.Lprint(VoucherControlDateText(sheet.printDate), 40, true, 1);
        else
            out.Lprint(blank, 1, true);
        if (gPrintPageNumberOn)
            out.Lprint(QStringLiteral("Sayfa : ") + QString::number(out.SayfaSayisi()), 130, true, 1);
        else
            out.Lprint(blank, 1, true);
        out.Lprint(QStringLiteral("Hesap Kodu"), 15, false, 0, true);
        out.Lprint(blank, 1);
        out.Lprint(QStringLiteral("Hesap Adı"), 30, false, 0, true);
        out.Lprint(blank, 1);
        out.Lprint(QStringLiteral("Açıklama"), 35, false, 0, true);
        out.Lprint(blank, 1);
        out.Lprint(QStringLiteral("Borç"), amountWidth, false, 0, true);
        out.Lprint(blank, 1);
        out.Lprint(QStringLiteral("Alacak"), amountWidth, !q, 0, true);
        if (q) {
            out.Lprint(blank, 1);
            out.Lprint(QStringLiteral("Miktar"), 10, true, 0, true);
        }
        rule();
        if (runningDebit > Currency() || runningCredit > Currency())
            totals(QStringLiteral("Önceki Sayfadan..."));
    };
    auto pageEnd = [&] {
        rule();
        totals(QStringLiteral("Fiş Toplamı"));
        out.SayfaBitti(true);
    };

    for (size_t i = 0; i < sheet.rows.size(); ++i) {
        const VoucherControlRow &row = sheet.rows[i];
        if (row.account.isEmpty())
            continue;
        if (out.SatirSayisi() == 0)
            heading();
        out.Lprint(row.account, 15);
        out.Lprint(blank, 1);
        out.Lprint(VoucherControlAccountName(row.account), 30);
        out.Lprint(blank, 1);
        out.Lprint(row.description, 35);
        out.Lprint(blank, 1);
        out.Lprint(VoucherControlAmountText(amounts[i].debit), amountWidth, false, 1);
        out.Lprint(blank, 1);
        out.Lprint(VoucherControlAmountText(amounts[i].credit), amountWidth, !q, 1);
        if (q) {
            out.Lprint(blank, 1);
            out.Lprint(VoucherControlQuantityText(amounts[i].quantity), 10, true, 1);
        }
        // In range: ReadVoucherControlAmounts summed the same amounts.
        runningDebit += amounts[i].debit;
        runningCredit += amounts[i].credit;
        if (q)
            runningQuantity += amounts[i].quantity;
        if (out.SatirSayisi() >= int(gPrintLinesPerPage) - 8)
            pageEnd();
    }
    if (out.SatirSayisi() > 0)
        pageEnd();
    out.ClosePrinter();
    return true;
}
