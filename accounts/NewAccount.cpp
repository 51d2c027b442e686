// Adding one account from a typed code; see the header.
#include "accounts/NewAccount.h"

#include "accounts/AccountRules.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"

namespace {

// Seeks the code on gHesplanRs: 1 found, 0 not there, -1 the file could
// not be read.
int findAccount(const QString &code)
{
    if (SeekAccount(code))
        return 1;
    return LastMoveFailed(gHesplanRs) ? -1 : 0;
}

NewAccountResult outcome(NewAccountOutcome o, const QString &code)
{
    return NewAccountResult{o, code};
}

} // namespace

NewAccountResult AddNewAccount(const QString &typedCode, const QString &name,
                               const QString &foreignName, const QString &unit)
{
    const QString kod = FormatAccountCode(typedCode);
    if (kod.trimmed().isEmpty())
        return outcome(NewAccountOutcome::InvalidCode, kod);
    if (kod.size() > kAccountCodeWidth)
        return outcome(NewAccountOutcome::TooLong, kod);

    switch (findAccount(kod)) {
    case 1: return outcome(NewAccountOutcome::Existed, kod);
    case -1: return outcome(NewAccountOutcome::ReadFailed, kod);
    default: break;
    }
    bool parentRead = false;
    const QString parent = ParentAccountOf(kod, &parentRead);
    if (!parentRead)
        return outcome(NewAccountOutcome::ReadFailed, kod);
    const QString level = AccountLevelOf(kod);
    const QString nature = kod.size() >= 3 ? AccountNatureOf(kod) : QString();
    // Another computer may have added the code while the parent was
    // looked up.
    switch (findAccount(kod)) {
    case 1: return outcome(NewAccountOutcome::Existed, kod);
    case -1: return outcome(NewAccountOutcome::ReadFailed, kod);
    default: break;
    }

    bool stored = false;
    {
        Transaction work(gDatabase);
        if (work.isActive() && TryAddNew(gHesplanRs)) {
            // setField refuses a value that does not fit; WriteField would
            // leave the field empty without a word.
            bool fieldsOk = true;
            auto set = [&fieldsOk](const char16_t *field, const QString &value) {
                fieldsOk = gHesplanRs->setField(QString::fromUtf16(field), FieldValue(value)) &&
                           fieldsOk;
            };
            set(u"kod", kod);
            set(u"isim", name);
            set(u"malbir", unit);
            set(u"grup", AccountGroupOf(kod));
            set(u"tur", nature);
            set(u"tip", level);
            set(u"calisma", QString::fromUtf16(kNewAccountBalanceSide));
            set(u"yisim", foreignName);
            set(u"alt", parent);
            if (fieldsOk && TryUpdate(gHesplanRs))
                stored = work.commit();
            else
                gHesplanRs->cancelUpdate();
        }
    }
    if (stored)
        return outcome(NewAccountOutcome::Added, kod);
    // The unique key refuses a code that another computer stored first:
    // that account is then the one meant.
    if (findAccount(kod) == 1)
        return outcome(NewAccountOutcome::Existed, kod);
    return outcome(NewAccountOutcome::WriteFailed, kod);
}
