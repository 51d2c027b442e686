// The final trial balance of a date range: one row per main account (the
// first three characters of the code) with its debit and credit totals and
// the balance on its side, the declaration's account rules it is checked
// against, and the declaration parties the e-declaration file is written
// for. No widgets here; the window beykesmiz calls these.
//
// Rule file: "KESINMIZAN_1_Kodlar.xml" (income-tax payers) or
// "KESINMIZANK_1_Kodlar.xml" (corporations) in the e-declaration folder,
// supplied by the official e-declaration client. It is read with an XML
// parser; each element hesap names its account in kodu (compared exactly)
// and may forbid a debit or credit balance with "X" or "x", alone, in
// borcKalani or alacakKalani. The first element of a code counts.
#pragma once

#include "core/RecordAccess.h"
#include "declarations/DeclarationParameters.h"
#include "declarations/FinalTrialBalanceXml.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The message of a date range that cannot be computed.
inline constexpr char16_t kWrongDateMessage[] = u"Hatalı Tarih";

// Reads the two date texts ("dd.MM.yyyy"). False when either is no date
// or the start lies after the end.
bool ReadTrialBalanceDates(const QString &startText, const QString &endText, QDate &start,
                           QDate &end);

// The general values and the six parties, in the order of kDeclarationRoles.
struct DeclarationParties {
    QString folder;        // dzn of row "A", as stored
    QString taxOfficeCode; // vdkod of row "A"
    std::array<DeclarationParty, 6> parties;
};

// Reads row "A" and the party rows; surnames and names in capitals. Tells
// the user when row "A" or the taxpayer's row is missing; other parties
// stay empty without a word.
DeclarationParties LoadDeclarationParties();

// The account rules of the declaration.
struct AccountRule {
    bool noDebitBalance = false;
    bool noCreditBalance = false;
};
struct AccountRules {
    int textLength = 0; // characters of the file's lines joined
    QHash<QString, AccountRule> byCode;
    // Rules too short to check against: the user is warned and the
    // action goes on without a check.
    bool usable() const { return textLength > 20; }
};

// The rule file's name for the company's taxpayer kind (0 a corporation).
QString AccountRuleFileName(uint8_t taxpayerKind);
// Reads and parses the rule file at path. False when it is missing,
// unreadable or malformed; rules are then empty.
bool ReadAccountRules(const QString &path, AccountRules &rules);
// The rules of the stored folder, as the window loads them: a file that
// cannot be read is reported and leaves the rules empty.
AccountRules LoadAccountRuleText(const QString &folder, uint8_t taxpayerKind);

// The rows of the range, in code order: every voucher but closing ones
// (type 5 and above); lines whose first three characters are no account
// of the chart are left out. False when the query failed (the user was
// told); true with no rows for an empty range.
bool ComputeTrialBalanceRows(DatabaseHandle &database, const QDate &start, const QDate &end,
                             std::vector<TrialBalanceRow> &rows);

// The error list of the rows against the rules, one line per fault (each
// ending in CRLF); empty when nothing is wrong.
QString CheckAccountRules(const AccountRules &rules, const std::vector<TrialBalanceRow> &rows);
