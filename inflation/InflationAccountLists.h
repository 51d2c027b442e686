// The two plain lists of account codes of inflation accounting: the
// accounts under the R.O.F.M. rule (table enfrofm) and those on which
// depreciation is computed (table enfamor). Each holds a code once.
//
// The default lists are the distinct codes of all posted voucher lines
// that begin with the list's prefixes (the R.O.F.M. list keeps only its
// main accounts). They are read first and then replace the table in one
// transaction, so a failure leaves the former list.
#pragma once

#include "core/RecordAccess.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class AccountListKind { Rofm, Amor };

RecordsetHandle &AccountListCursor(AccountListKind kind);
QString AccountListTableName(AccountListKind kind);

// The posting prefixes the default list asks for, and the main accounts
// the R.O.F.M. list keeps of them (empty for the depreciation list: it
// keeps every code).
QStringList AccountListPrefixes(AccountListKind kind);
QStringList AccountListMainAccounts(AccountListKind kind);

// All codes in code order; false when the table could not be read
// (codes then holds nothing). With names, the chart's name of each code
// as well, by the same statement (none where the chart lacks the code).
bool ReadAccountList(AccountListKind kind, QStringList &codes,
                     std::vector<std::optional<QString>> *names = nullptr);

// The default list from the postings; false when they could not be read.
bool DefaultAccountListCodes(AccountListKind kind, QStringList &codes);

enum class AccountListOutcome {
    Done,
    QueryFailed, // the postings could not be read; table unchanged
    WriteFailed, // the table could not be replaced; it is unchanged
};
AccountListOutcome WriteDefaultAccountList(AccountListKind kind, int *rowCount = nullptr);

// Empties the table in one statement; false (nothing deleted) on failure.
bool ClearAccountList(AccountListKind kind);

// Stores code; when previousCode is another stored code (the row's code
// was replaced), its record goes in the same transaction. False when
// nothing was stored.
bool SaveAccountListCode(AccountListKind kind, const QString &code,
                         const QString &previousCode = QString());

// Deletes a stored code; false when it is not stored or stays.
bool DeleteAccountListCode(AccountListKind kind, const QString &code);
