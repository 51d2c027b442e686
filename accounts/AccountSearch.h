// The search of the account picker: the accounts of hesplan whose code,
// name or foreign name begins with, or contains, a typed text. One query
// per keystroke, run on the company database with the text bound as a
// parameter.
//
// How the text is matched:
// - "*" stands for any run of characters and "?" for any one character,
//   as the user knows them from the picker; every other character ("'",
//   "%", "_", "[" ...) is searched as itself;
// - codes compare exactly, names by Turkish case rules ("istanbul" finds
//   "İSTANBUL", "ılık" finds "ILIK"), both sides folded by
//   turkish::foldForSearch (ztrupper in SQL);
// - for the code field the caller formats the text first
//   (FormatAccountCode); the search takes it as given.
//
// Not here: the window, its keys and its list (accounts/Muhpen.h).
#pragma once

#include "core/RecordAccess.h"

#include <QString>

#include <vector>

// The search fields of the picker, numbered as its drop-down list.
enum class AccountSearchField { Code = 0, Name = 1, ForeignName = 2 };

struct AccountHit {
    QString code;
    QString name; // isim, or yisim for the foreign-name field
};

// The statement and parameters of one search.
struct AccountQuery {
    QString sql;
    SqlParams params;
};

// Builds the search: the field begins with text, or contains it when
// contains is set. Rows come in code order.
AccountQuery BuildAccountQuery(AccountSearchField field, bool contains, const QString &text);

// Runs the search and replaces hits with its rows. False when the
// statement could not be run or its rows not read (hits is then empty).
bool SearchAccounts(DatabaseHandle &database, AccountSearchField field, bool contains,
                    const QString &text, std::vector<AccountHit> &hits);
