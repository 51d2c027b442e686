// The computations behind the voucher window's balancing and VAT keys,
// kept apart from the window: the amount that balances the voucher
// (Ctrl+F) and the cash line that does it (Ctrl+K), the amount that
// closes an account's balance (Ctrl+B), the split of a gross amount into
// base and VAT (Ctrl+S) and the base of a VAT amount (Alt+S), and the
// VAT-split rule of an account with the VAT account of a month (table
// otokdv).
//
// Amounts are Currency throughout; rates are percents. Sides are those of
// fistra.ba: 0 debit, 1 credit.
//
// Invariant of the balancing commands: writing the amount they answer on
// the side they answer, in place of the row's written amounts, leaves the
// totals equal (or the account's sums equal for Ctrl+B).
//
// Not here: the window, its keys and its row buffer (vouchers/fis.h),
// and the VAT calculator window that Ctrl+S opens for an account without
// a rule.
#pragma once

#include "platform/Currency.h"

#include <QString>

#include <cstdint>
#include <optional>

enum class VoucherSide : uint8_t { Debit = 0, Credit = 1 };

// An amount for one side of a row; needed is false when the sums are
// already equal and the key does nothing.
struct BalancingAmount {
    bool needed = false;
    VoucherSide side = VoucherSide::Debit;
    Currency amount;
};

// Ctrl+F: the amount and side that balance the voucher. rowDebit and
// rowCredit are the amounts the current row has already written (its
// remembered amounts; 0 for a new row): they leave the totals when the row
// is saved again, so they are taken out first. Debit 1000 and credit 250
// on a new row give a credit of 750.
BalancingAmount VoucherBalancingAmount(Currency debitTotal, Currency creditTotal,
                                       Currency rowDebit = {}, Currency rowCredit = {});

// Ctrl+K: the cash line that balances the voucher: the company's cash
// account (gCashAccount), the balancing amount of VoucherBalancingAmount,
// and the receipts text (gCashReceiptsText) on a debit, the payments text
// (gCashPaymentsText) on a credit.
struct CashLine {
    BalancingAmount amount;
    QString account;
    QString description;
};
CashLine CashBalancingLine(Currency debitTotal, Currency creditTotal, Currency rowDebit = {},
                           Currency rowCredit = {});

// Ctrl+B: the amount that closes an account's balance, on the side
// opposite to it (the other side of the row becomes 0). accountDebit and
// accountCredit are the written lines of the account and its
// sub-accounts; rowDebit and rowCredit are the amounts the current row
// has written to that account (0 when its stored line, if any, is of
// another account), taken out as above. A debit balance of 500 gives a
// credit of 500.
BalancingAmount AccountClosingAmount(Currency accountDebit, Currency accountCredit,
                                     Currency rowDebit = {}, Currency rowCredit = {});

// Ctrl+S: a gross amount split at a VAT percent: the base is the exact
// quotient gross / (1 + rate / 100), rounded once to `decimals` decimals
// (0 to 4) with a tie to the even digit; the VAT is gross - base. It is
// rounded once, as the VAT calculator rounds it, because a quotient first
// taken to four decimals can make a tie of its own: 1,000.06 at 11 % is
// 900.954954..., which gives 900.95 + 99.11, where 900.9550 would have gone
// to 900.96 + 99.10. 118 at 18 % gives 100 + 18; 100.35 at 20 %, whose base
// is 83.625 exactly, gives 83.62 + 16.73. nullopt for a rate not above 0 or
// a result beyond the Currency range.
struct VatSplit {
    Currency base;
    Currency vat;
};
std::optional<VatSplit> SplitVat(Currency gross, double ratePercent, int decimals);

// Alt+S's computation (the VAT calculator's base mode): the base on which
// a VAT amount was charged, vat * 100 / rate, rounded once to `decimals`
// decimals with a tie to the even digit. 18 at 18 % gives 100. nullopt
// for a rate not above 0 or a result beyond the Currency range.
std::optional<Currency> BaseFromVat(Currency vat, double ratePercent, int decimals);

// The VAT-split rule of an account in otokdv, read for Ctrl+S and for the
// VAT line written when the row is saved.
enum class VatRuleStatus {
    Found,             // rate above 0 and a VAT account in the chart
    NoRule,            // the account has no rule: the VAT calculator opens
    NoRate,            // the rule's rate is not above 0
    NoVatAccount,      // the rule names no VAT account for the month
    VatAccountMissing, // the VAT account named is not in the chart
    ReadFailed,        // the rule or the chart could not be read
};
struct VatSplitRule {
    VatRuleStatus status = VatRuleStatus::NoRule;
    double ratePercent = 0;
    QString vatAccount; // the account named for the month (also when missing)
};

// The rule of account for a voucher dated in month (1 to 12): its rate and
// the VAT account of that month: kdv01 to kdv12 by the month when the rule
// has an account per month (ayla), else kdv01 whatever the month. Seeks on
// the shared cursors gOtokdvRs ("kod") and gHesplanRs (SeekAccount); shows
// nothing.
VatSplitRule LookUpVatSplitRule(const QString &account, int month);

// Tells the user why a rule cannot split and answers true, or shows
// nothing and answers false for Found and NoRule (the caller opens the
// VAT calculator then). NoRate: "Otomatik Kdv Oranı Verilmemiş"
// (information); NoVatAccount and VatAccountMissing: "Ayrılmış Kdv'yi
// Yazacak Hesap Bulunamadı" and the account named, if any, on a line of
// its own (exclamation); both titled "Tarvena". ReadFailed:
// ShowReadFailure.
bool ReportVatSplitRule(const VatSplitRule &rule);
