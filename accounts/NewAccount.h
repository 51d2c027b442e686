// Adding one account from a typed code, as the new-account dialog does:
// the code is formatted, an existing account is left as it is, and a new
// one gets its level, nature, group, parent and balance side by the
// account rules (accounts/AccountRules.h) and the three typed texts.
// Nothing else of the record is set.
//
// Invariants: an account is written whole or not at all; nothing is
// written for an empty or over-long code, nor when a look-up could not
// read the file; "Added" is answered only after the record is stored.
//
// Not here: the dialog and its messages (accounts/yhesap.h).
#pragma once

#include <QString>

enum class NewAccountOutcome {
    Added,       // the account was written
    Existed,     // the code was in the chart already; nothing written
    InvalidCode, // the code formats to nothing (no digit, or only blanks)
    TooLong,     // the formatted code is wider than the kod field
    ReadFailed,  // a look-up could not read the chart; nothing written
    WriteFailed, // the record could not be stored; nothing written
};

struct NewAccountResult {
    NewAccountOutcome outcome = NewAccountOutcome::WriteFailed;
    QString code; // the formatted code
};

// The width of hesplan.kod.
inline constexpr int kAccountCodeWidth = 15;

// Adds the account typed as typedCode to hesplan through gHesplanRs
// unless it exists. The texts are stored as given (they must fit their
// fields: names 35, unit 2 characters, or nothing is written).
NewAccountResult AddNewAccount(const QString &typedCode, const QString &name,
                               const QString &foreignName, const QString &unit);
