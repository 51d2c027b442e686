// The statements' table of sums per main account, and the reflection of
// the company's rules applied to it in memory. The balance sheet and the
// income statement each own one table; they zero it, fill it from the
// voucher lines up to a day, and, when asked, apply the reflection rules
// so that the statement shows the accounts as the reflection vouchers
// would leave them, without writing anything.
//
// Invariants:
// - the table covers the main accounts 100 to 799; a code whose first
//   three characters are not a number in that range never reaches it (it
//   is skipped and named in one message of the routine that met it);
// - the sums hold the lines of voucher types 0 to 4 dated up to the day;
//   closing vouchers (type 5) and later vouchers never count;
// - Total = Opening + Period + Reflection on each side after loading;
//   the reflection in memory adds the same amount to the Total and the
//   Reflection sum of the side it moves;
// - amounts stay Currency; an amount that would leave the range is
//   refused with a message and the table is left as the last whole rule
//   left it.
//
// Not here: the statements themselves, and the reflection written as
// vouchers (statements/ReflectionVoucher.h), which must agree with this
// reflection to the kuruş.
#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

struct MainAccountTotals {
    Currency OpeningDebit;    // opening vouchers (type 0)
    Currency OpeningCredit;
    Currency ReflectionDebit; // reflection vouchers (type 4) and the reflection in memory
    Currency ReflectionCredit;
    Currency PeriodDebit;     // cash receipt, cash payment, general journal (types 1 to 3)
    Currency PeriodCredit;
    Currency TotalDebit;      // the three debit sums, changed by the reflection in memory
    Currency TotalCredit;

    // TotalDebit - TotalCredit.
    Currency balance() const { return TotalDebit - TotalCredit; }
    bool operator==(const MainAccountTotals &) const = default;
};

class MainAccountSums {
public:
    static constexpr int kFirst = 100;
    static constexpr int kLast = 799;

    // The record of a main account kFirst..kLast.
    MainAccountTotals &operator[](int mainAccount) { return m_rows[size_t(mainAccount - kFirst)]; }
    const MainAccountTotals &operator[](int mainAccount) const
    {
        return m_rows[size_t(mainAccount - kFirst)];
    }
    // Every amount of every record back to 0.
    void clear() { m_rows.fill(MainAccountTotals{}); }

private:
    std::array<MainAccountTotals, kLast - kFirst + 1> m_rows{};
};

// The main account of an account or rule code: the number its first
// three characters make when they are three digits from 100 to 799
// ("100-01" and "100" give 100); -1 for any other code.
int MainAccountOf(const QString &code);

// Adds the sums of the voucher lines dated up to and including day into
// table: three grouped queries, one per group of voucher types (opening,
// period, reflection). A query that fails shows the message of
// OpenSqlRecordset and adds nothing; the others still run. Codes in the
// queries' range whose main account is outside the table are skipped and
// named in one message. False when a query failed or a row could not be
// read.
bool LoadMainAccountSums(MainAccountSums &table, const QDate &day);

// How the reflection in memory ended.
enum class ReflectionInMemory {
    Applied, // every rule applied (rules that name no main account skipped and named)
    NoRules, // no rules stored: told, the table as it was loaded
    Failed,  // the rules file could not be read, or an amount left the range:
             // told; the table is not to be used
};

// Applies the rules of yansit.dat, in file order, to table (see the
// rules file and the reflection voucher). Writes nothing. A missing or
// empty rules file shows "Yansıtma Ayarlarını Giriniz" and leaves the
// table as it was (NoRules): the statement is then the sums without
// reflection. A rules file that exists but cannot be read (a folder in
// its place, no read permission, a read error) shows "Yansıtma Ayarları
// Okunamadı." and answers Failed, as does an amount beyond the range
// (nothing, or the rules before the failing one, applied): a statement
// must then compute nothing, as after a failed read of the company.
// Separators and codes shorter than three characters are skipped
// silently, rules with a type above 4 too; rules whose code is outside
// the table are skipped and named in one message.
ReflectionInMemory ApplyReflectionRulesInMemory(MainAccountSums &table);

// The message naming the codes a routine skipped.
QString SkippedMainAccountsMessage(const QStringList &codes);
