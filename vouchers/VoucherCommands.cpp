// The balancing and VAT computations of the voucher window's keys, and
// the VAT-split rule look-up.
#include "vouchers/VoucherCommands.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"

#include <algorithm>
#include <cmath>

namespace {

// The amount that makes two sums equal, put on the side of the smaller:
// the debit when the debit is below the credit. The row's own written
// amounts leave the sums first, as saving the row replaces them.
BalancingAmount equalising(Currency debit, Currency credit, Currency rowDebit, Currency rowCredit)
{
    const Currency d = debit - rowDebit;
    const Currency c = credit - rowCredit;
    if (d == c)
        return {};
    if (d < c)
        return {true, VoucherSide::Debit, c - d};
    return {true, VoucherSide::Credit, d - c};
}

// The rate as an exact amount of four decimals; nullopt when it is not
// above 0 (or not a number at all).
std::optional<Currency> rateOf(double ratePercent)
{
    if (!std::isfinite(ratePercent) || !(ratePercent > 0))
        return std::nullopt;
    const Currency rate = Currency::fromDouble(ratePercent);
    if (rate.raw() <= 0)
        return std::nullopt;
    return rate;
}

} // namespace

BalancingAmount VoucherBalancingAmount(Currency debitTotal, Currency creditTotal,
                                       Currency rowDebit, Currency rowCredit)
{
    return equalising(debitTotal, creditTotal, rowDebit, rowCredit);
}

CashLine CashBalancingLine(Currency debitTotal, Currency creditTotal, Currency rowDebit,
                           Currency rowCredit)
{
    CashLine line;
    line.amount = equalising(debitTotal, creditTotal, rowDebit, rowCredit);
    if (!line.amount.needed)
        return line;
    line.account = gCashAccount;
    line.description =
        line.amount.side == VoucherSide::Debit ? gCashReceiptsText : gCashPaymentsText;
    return line;
}

BalancingAmount AccountClosingAmount(Currency accountDebit, Currency accountCredit,
                                     Currency rowDebit, Currency rowCredit)
{
    return equalising(accountDebit, accountCredit, rowDebit, rowCredit);
}

std::optional<VatSplit> SplitVat(Currency gross, double ratePercent, int decimals)
{
    const std::optional<Currency> rate = rateOf(ratePercent);
    if (!rate)
        return std::nullopt;
    try {
        // gross / (1 + rate / 100) = gross * 10^6 / (10^6 + rate in
        // ten-thousandths), rounded once to the amount decimals: a quotient
        // first rounded to four decimals can make a tie of its own.
        int64_t step = 1;
        for (int i = std::clamp(decimals, 0, 4); i < 4; ++i)
            step *= 10;
        constexpr int64_t kWhole = 100 * Currency::kScale; // 100 percent
        const Currency base = gross.exactProduct(kWhole, kWhole + rate->raw()).roundedHalfEven(step);
        return VatSplit{base, gross - base};
    } catch (const CurrencyOverflow &) {
        return std::nullopt;
    }
}

std::optional<Currency> BaseFromVat(Currency vat, double ratePercent, int decimals)
{
    const std::optional<Currency> rate = rateOf(ratePercent);
    if (!rate)
        return std::nullopt;
    // vat * 100 / rate in steps of 10^-decimals: the quotient in those
    // steps is rounded once, so no earlier rounding can make a tie.
    int64_t step = 1;
    for (int i = std::clamp(decimals, 0, 4); i < 4; ++i)
        step *= 10;
    int64_t denominator = 0;
    if (__builtin_mul_overflow(rate->raw(), step, &denominator))
        return std::nullopt;
    try {
        return vat.multipliedBy(100 * Currency::kScale, denominator) * step;
    } catch (const CurrencyOverflow &) {
        return std::nullopt;
    }
}

VatSplitRule LookUpVatSplitRule(const QString &account, int month)
{
    VatSplitRule rule;
    if (!SeekEqual(gOtokdvRs, QStringLiteral("kod"), account)) {
        rule.status = LastMoveFailed(gOtokdvRs) ? VatRuleStatus::ReadFailed : VatRuleStatus::NoRule;
        return rule;
    }
    rule.ratePercent = ReadField(gOtokdvRs, QStringLiteral("oran")).toDouble();
    const bool perMonth = ReadField(gOtokdvRs, QStringLiteral("ayla")).toBool();
    const int field = perMonth ? month : 1;
    if (field >= 1 && field <= 12)
        rule.vatAccount =
            ReadField(gOtokdvRs, QStringLiteral("kdv%1").arg(field, 2, 10, QLatin1Char('0')))
                .toText();
    if (LastMoveFailed(gOtokdvRs)) {
        rule.status = VatRuleStatus::ReadFailed;
        return rule;
    }
    if (!(rule.ratePercent > 0)) {
        rule.status = VatRuleStatus::NoRate;
        return rule;
    }
    if (rule.vatAccount.trimmed().isEmpty()) {
        rule.status = VatRuleStatus::NoVatAccount;
        return rule;
    }
    if (!SeekAccount(rule.vatAccount)) {
        rule.status = LastMoveFailed(gHesplanRs) ? VatRuleStatus::ReadFailed
                                                 : VatRuleStatus::VatAccountMissing;
        return rule;
    }
    rule.status = VatRuleStatus::Found;
    return rule;
}

bool ReportVatSplitRule(const VatSplitRule &rule)
{
    const QString title = QStringLiteral("Tarvena");
    switch (rule.status) {
    case VatRuleStatus::Found:
    case VatRuleStatus::NoRule:
        return false;
    case VatRuleStatus::NoRate:
        MsgBox(QStringLiteral("Otomatik Kdv Oranı Verilmemiş"), vbInformation | vbOKOnly, title);
        return true;
    case VatRuleStatus::NoVatAccount:
    case VatRuleStatus::VatAccountMissing:
        MsgBox(QStringLiteral("Ayrılmış Kdv'yi Yazacak Hesap Bulunamadı")
                   + (rule.vatAccount.isEmpty() ? QString() : u'\n' + rule.vatAccount),
               vbExclamation | vbOKOnly, title);
        return true;
    case VatRuleStatus::ReadFailed:
        ShowReadFailure();
        return true;
    }
    return false;
}
