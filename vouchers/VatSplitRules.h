// Keeping the automatic VAT-split rules of table otokdv: one rule per
// account, naming its VAT rate and the account that takes the VAT split
// off its amounts, one for the year (kdv01) or one per month (kdv01 to
// kdv12 when ayla). The settings window edits them; the entry windows
// read them (vouchers/VoucherCommands.h, LookUpVatSplitRule).
//
// Invariant: a saved rule names accounts of the chart: its own account,
// kdv01, and kdv02 to kdv12 when it has one account per month. The
// months' boxes of a rule without are stored as they stand.
#pragma once

#include <QString>

#include <array>
#include <optional>

struct VatSplitRuleFields {
    QString kod;                 // the account split
    int oran = 0;                // percent, 1 to 99
    bool ayla = false;           // one VAT account per month
    std::array<QString, 12> kdv; // kdv01 .. kdv12
};

// The rule gOtokdvRs stands on.
VatSplitRuleFields CurrentVatSplitRule();

// Seeks the rule of a formatted account code on gOtokdvRs; false when
// there is none (or it could not be read: LastMoveFailed then).
bool SeekVatSplitRule(const QString &formattedCode);

enum class VatRuleSave {
    Saved,
    NoRate,          // "Ayrılacak Kdv Oranı Girilmemiş"
    AccountMissing,  // "Kdv Ayrılacak Hesap Bulunamadı"
    VatAccountMissing, // the VAT account of month *month is not in the chart
    ReadFailed,      // the chart or the rules could not be read
    Failed,          // "Otomatik Kdv Ayırma Ayarı Yazılamadı."
};

// Checks and saves a rule, codes formatted (FormatAccountCode), over the
// account's rule or as a new one. *month is 1 to 12 for
// VatAccountMissing.
VatRuleSave SaveVatSplitRule(const VatSplitRuleFields &fields, int *month = nullptr);

enum class VatRuleDelete { Deleted, NoRule, AccountMissing, ReadFailed, Failed };

// Deletes the rule of an account of the chart.
VatRuleDelete DeleteVatSplitRule(const QString &code);
