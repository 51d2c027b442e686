// The correction of one voucher line's amount with its voucher's totals;
// see the header.
#include "core/RoundingCheck.h"

#include "core/CompanyDatabase.h"
#include "core/NumberEntry.h"
#include "core/RecordHelpers.h"

std::optional<Currency> CorrectLineAmount(Currency stored)
{
    try {
        return RoundAmount(stored);
    } catch (const CurrencyOverflow &) {
        return std::nullopt;
    }
}

namespace {

// The voucher's debit and credit sums over its lines, read inside the
// running transaction.
bool voucherSums(int32_t voucher, Currency *debit, Currency *credit)
{
    QueryDefHandle query;
    RecordsetHandle sums;
    const ColumnTypes types{{QStringLiteral("b"), db::FieldType::Currency},
                            {QStringLiteral("a"), db::FieldType::Currency}};
    if (!TryCreateQueryDef(query, gDatabase,
                           QStringLiteral("SELECT COALESCE(SUM(CASE WHEN ba=0 THEN tutar ELSE 0 END),0) AS b, "
                                          "COALESCE(SUM(CASE WHEN ba<>0 THEN tutar ELSE 0 END),0) AS a "
                                          "FROM fistra WHERE fisno=?1"),
                           {FieldValue(voucher)}, types)
        || !TryOpenQueryRecordset(query, sums))
        return false;
    const bool ok = TryMoveFirst(sums);
    if (ok) {
        *debit = ReadField(sums, QStringLiteral("b")).toCurrency();
        *credit = ReadField(sums, QStringLiteral("a")).toCurrency();
    }
    TryCloseRecordset(sums);
    TryCloseQueryDef(query);
    return ok;
}

} // namespace

bool CorrectVoucherLine(Currency amount)
{
    if (IsEof(gFistraRs) || IsBof(gFistraRs))
        return false;
    const int32_t voucher = ReadField(gFistraRs, QStringLiteral("fisno")).toLong();
    Transaction work(gDatabase);
    if (!work.isActive() || !TryEdit(gFistraRs))
        return false;
    WriteField(gFistraRs, QStringLiteral("tutar"), FieldValue(amount));
    if (!TryUpdate(gFistraRs))
        return false;
    // A line without a header has no totals to follow it; a header that
    // cannot be read is no reason to store the line without its totals.
    const bool hasHeader = SeekVoucher(voucher);
    if (!hasHeader && LastMoveFailed(gFisgenRs))
        return false;
    if (hasHeader) {
        Currency debit, credit;
        if (!voucherSums(voucher, &debit, &credit) || !TryEdit(gFisgenRs))
            return false;
        WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(debit));
        WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(credit));
        if (!TryUpdate(gFisgenRs))
            return false;
    }
    return work.commit();
}
