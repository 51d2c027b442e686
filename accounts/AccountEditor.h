// The work behind the account editor window (hplnfrm): reading an
// account into its fields, saving the fields as an account, deleting an
// account, and listing the accounts under a code prefix. No widgets here;
// the window calls these and shows the messages.
//
// Invariants:
// - a save writes onto an existing account only when the account is
//   stored as it was when its fields were shown: an account changed,
//   added or deleted by another computer meanwhile is reported and left
//   as that computer stored it;
// - the parent is stored by the account rules (ParentAccountOf);
// - an account with postings (fistra lines) or sub-accounts is never
//   deleted, and a check that could not be made refuses the deletion.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the editor shows of an account: the input fields 1 to 16 and the
// BA/BS flag, in the order of the window's fields.
struct AccountFields {
    QString isim, yisim, malbir, tur, calisma, tip;
    std::array<QString, 4> e;
    std::array<QString, 3> f;
    QString vd, tcno, ulke;
    int babs = -1; // combo box position; -1 none selected (not written)
};

// Every stored field of an account as text, to see whether another
// computer has changed it since it was read.
using AccountImage = QStringList;

// The fields of the current record of gHesplanRs. A babs outside 0..2
// gives -1.
AccountFields ReadAccountFields();
AccountImage ReadAccountImage();

// The stored country code: the number in text as three digits with
// leading zeros, the last three of a longer number; "000" for an empty,
// negative or non-numeric text.
QString CountryCodeText(const QString &text);

enum class SaveResult {
    Saved,
    Changed,    // the account is not stored as shown; nothing written
    ReadFailed, // the chart could not be read; nothing written
    Failed,     // the record was not written
};

// Saves fields as the account with the formatted code. shown is the
// account as it was read when the fields were filled (nullopt when the
// code was new then). Level, nature and side must already be in fields as
// the window completes them; group and parent come from the rules.
SaveResult SaveAccount(const QString &formattedCode, const AccountFields &fields,
                       const std::optional<AccountImage> &shown);

enum class DeleteResult {
    Deleted,
    NotFound,
    HasPostings,
    HasSubAccounts,
    CheckFailed, // postings or sub-accounts could not be looked at
    Failed,
};

// Deletes the account unless it has postings or sub-accounts (accounts
// whose code begins with it, or whose parent it is). The checks and the
// deletion are one unit of work, so no posting can slip in between.
DeleteResult DeleteAccount(const QString &formattedCode);

struct AccountListRow {
    QString kod, isim;
};
// The accounts whose code begins with prefix (literally: no character is
// a pattern), in code order. nullopt when the query failed (the query
// runner has shown its message).
std::optional<QList<AccountListRow>> AccountsWithPrefix(const QString &prefix);
