// The voucher control printout's layout helpers; see the header.
#include "vouchers/VoucherControlPrint.h"

#include "core/CompanyDatabase.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "vouchers/QuickPosting.h"

#include <QLocale>

bool ReadVoucherControlAmounts(const VoucherControlSheet &sheet,
                               std::vector<VoucherControlAmounts> &amounts)
{
    // Every row gets an entry, so amounts[i] matches sheet.rows[i] by index; a row without an
    // account keeps zero amounts and is skipped here as the layout skips it.
    amounts.assign(sheet.rows.size(), VoucherControlAmounts());
    Currency debit, credit;
    for (size_t i = 0; i < sheet.rows.size(); ++i) {
        const VoucherControlRow &row = sheet.rows[i];
        if (row.account.isEmpty())
            continue;
        // Cells hold what the grid typed: digits and one point.
        const std::optional<Currency> d = QuickCellAmount(row.debit);
        const std::optional<Currency> c = QuickCellAmount(row.credit);
        // The running totals are added up only to test the range: once they pass,
        // PrintVoucherPages can add the same amounts again without leaving it. A cell
        // QuickCellAmount cannot read, or a total beyond Currency, answers false before anything
        // prints.
        if (!d || !c || !Currency::add(debit, *d, &debit) || !Currency::add(credit, *c, &credit))
            return false;
        amounts[i].debit = *d;
        amounts[i].credit = *c;
        if (sheet.quantityTracking)
            amounts[i].quantity = DigitsToNumber(row.quantity);
    }
    return true;
}

QString VoucherControlAccountName(const QString &code)
{
    if (SeekAccount(code))
        return ReadField(gHesplanRs, QStringLiteral("isim")).toText();
    return QStringLiteral("Tanımlanmayan Hesap");
}

QString VoucherControlAmountText(Currency amount)
{
    return FormatNumberText(amount.toText(4), gAmountDecimals, 3);
}

QString VoucherControlQuantityText(double quantity)
{
    return FormatNumberText(PlainNumberText(quantity, 10), gQuantityDecimals, 3);
}

QString VoucherControlDateText(const QDate &date)
{
    // A fixed Turkish locale, so that the month names print in Turkish whatever the system's
    // locale.
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(date, QStringLiteral("dd MMMM yyyy"));
}
