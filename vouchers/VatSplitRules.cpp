// The automatic VAT-split rules; see the header.
#include "vouchers/VatSplitRules.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"

namespace {

QString kdvField(int month)
{
    // Month as two digits, for example 3 gives "kdv03".
    return QStringLiteral("kdv%1").arg(month, 2, 10, QLatin1Char('0'));
}

// Whether code is an account; nullopt when the chart could not be read.
std::optional<bool> inChart(const QString &code)
{
    const bool found = SeekAccount(code);
    // Not finding the code counts as a read failure only when the record move itself failed.
    if (!found && LastMoveFailed(gHesplanRs))
        return std::nullopt;
    return found;
}

} // namespace

VatSplitRuleFields CurrentVatSplitRule()
{
    VatSplitRuleFields f;
    f.kod = ReadField(gOtokdvRs, QStringLiteral("kod")).toText();
    f.oran = int(ReadField(gOtokdvRs, QStringLiteral("oran")).toInt64());
    f.ayla = ReadField(gOtokdvRs, QStringLiteral("ayla")).toInt64() != 0;
    for (int m = 1; m <= 12; ++m)
        f.kdv[size_t(m - 1)] = ReadField(gOtokdvRs, kdvField(m)).toText();
    return f;
}

bool SeekVatSplitRule(const QString &formattedCode)
{
    return SeekEqual(gOtokdvRs, QStringLiteral("kod"), FieldValue(formattedCode));
}

VatRuleSave SaveVatSplitRule(const VatSplitRuleFields &fields, int *month)
{
    // The rate is checked before any code is formatted or looked up in the chart.
    if (fields.oran <= 0)
        return VatRuleSave::NoRate;
    VatSplitRuleFields f = fields;
    // All twelve month codes are formatted and stored, checked or not.
    f.kod = FormatAccountCode(f.kod);
    for (QString &k : f.kdv)
        k = FormatAccountCode(k);
    // Without ayla only kdv01 must be in the chart; kdv02 to kdv12 are stored as they stand.
    const int checked = f.ayla ? 12 : 1;
    const auto own = inChart(f.kod);
    if (!own)
        return VatRuleSave::ReadFailed;
    if (!*own)
        return VatRuleSave::AccountMissing;
    for (int m = 1; m <= checked; ++m) {
        const auto there = inChart(f.kdv[size_t(m - 1)]);
        if (!there)
            return VatRuleSave::ReadFailed;
        if (!*there) {
            if (month)
                *month = m;
            return VatRuleSave::VatAccountMissing;
        }
    }
    // Seeking the formatted code edits the account's existing rule or else adds a new one, so each
    // account keeps one rule.
    const bool found = SeekVatSplitRule(f.kod);
    if (!found && LastMoveFailed(gOtokdvRs))
        return VatRuleSave::ReadFailed;
    if (!(found ? TryEdit(gOtokdvRs) : TryAddNew(gOtokdvRs)))
        return VatRuleSave::Failed;
    WriteField(gOtokdvRs, QStringLiteral("kod"), FieldValue(f.kod));
    // The rate is stored as a single-precision field.
    WriteField(gOtokdvRs, QStringLiteral("oran"), FieldValue::single(float(f.oran)));
    WriteField(gOtokdvRs, QStringLiteral("ayla"), FieldValue::boolean(f.ayla));
    for (int m = 1; m <= 12; ++m)
        WriteField(gOtokdvRs, kdvField(m), FieldValue(f.kdv[size_t(m - 1)]));
    return TryUpdate(gOtokdvRs) ? VatRuleSave::Saved : VatRuleSave::Failed;
}

VatRuleDelete DeleteVatSplitRule(const QString &code)
{
    // The account must still be in the chart: a rule whose account has left the chart gives
    // AccountMissing and is kept.
    const QString formatted = FormatAccountCode(code);
    const auto own = inChart(formatted);
    if (!own)
        return VatRuleDelete::ReadFailed;
    if (!*own)
        return VatRuleDelete::AccountMissing;
    if (!SeekVatSplitRule(formatted))
        return LastMoveFailed(gOtokdvRs) ? VatRuleDelete::ReadFailed : VatRuleDelete::NoRule;
    return TryDelete(gOtokdvRs) ? VatRuleDelete::Deleted : VatRuleDelete::Failed;
}
