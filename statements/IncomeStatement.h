// The income statement's line model and its computation: the account
// lines 600 to 699 from the reflection sums per main account and each
// account's line type, the group lines 60 to 69, the six subtotals, the
// tax provision of line 691 and, in December, the previous period's
// column from another company's database. No widget here: the window
// (statements/ygel.h) owns a model, asks for the computation and lists
// the lines.
//
// Invariants:
// - a model holds exactly the 116 lines 1-6, 60-69 and 600-699;
// - after ComputeIncomeTotals has totalled the model, each group line is
//   the sum of its ten account lines, and the subtotals follow
//   S1 = G60 + G61, S2 = S1 + G62, S3 = S2 + G63,
//   S4 = S3 + G64 + G65 + G66, S5 = S4 + G67 + G68, S6 = S5 + G69 in
//   both columns;
// - the computed tax is never stored in line 691: it lives in
//   computedTax, is worked out again at every total from S5, and is part
//   of G69 and S6; an amount posted or typed on line 691 suppresses it;
// - amounts stay Currency, unscaled; only the list shows them scaled.
//
// Not here: the saved statement gelir.dat (statements/IncomeStatementFile.h),
// the list and its scale (statements/ygel.h), the printout
// (statements/IncomeStatementPrint.h).
#pragma once

#include "platform/Currency.h"
#include "statements/IncomeTaxSettings.h"
#include "statements/MainAccountSums.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

inline constexpr int kIncomeStatementLines = 116;

struct IncomeStatementLine {
    QString code;        // "*****", "60".."69" or the account code
    QString name;
    QString foreignName; // empty on subtotal and group lines
    Currency previous;
    Currency current;
    bool shown = false;  // always true on subtotal and group lines

    bool operator==(const IncomeStatementLine &) const = default;
};

// Line numbers: 1-6 subtotals, 60-69 groups, 600-699 accounts.
bool IsIncomeStatementLineNumber(int number);
// The line's place 0..115 (subtotals, groups, accounts); -1 for another number.
int IncomeStatementLineIndex(int number);
// The line number at place 0..115.
int IncomeStatementLineNumberAt(int index);
// "NET SATIŞLAR" ... "DÖNEM NET KARI veya ZARARI" for 1..6.
QString IncomeSubtotalName(int subtotal);

struct IncomeStatementModel {
    std::array<IncomeStatementLine, kIncomeStatementLines> lines{};
    Currency nonDeductible; // of the last computation; a load keeps it
    Currency computedTax;   // the provision ComputeIncomeTotals found (negative or 0)
    // The account lines hold a statement: computed from the vouchers or
    // loaded (with the amounts typed since).
    bool computed = false;
    // The group lines, subtotals and provision are the last totals of the
    // account lines, worked out with the income-tax settings as stored;
    // only such a statement is saved, printed or exported.
    bool totalled = false;

    IncomeStatementLine &line(int number) { return lines[size_t(IncomeStatementLineIndex(number))]; }
    const IncomeStatementLine &line(int number) const
    {
        return lines[size_t(IncomeStatementLineIndex(number))];
    }
    // The current amount the statement shows: line 691 with the computed tax.
    Currency shownCurrent(int number) const
    {
        return number == 691 ? line(691).current + computedTax : line(number).current;
    }
};

// The choices of the window that the computation reads.
struct IncomeStatementOptions {
    int month = 12;               // 1..12, the period ends on its last day
    bool autoReflection = true;   // apply the reflection rules in memory first
    QString previousPath;         // the previous period's lomb.dat ("" none)
    bool offerSaved = true;       // ask about a saved gelir.dat first
};

// One row of the statement's list: the code cell ("*****", the group
// code, two blanks and the account code), the description, and the four
// amount cells, already scaled (zero shows empty).
struct IncomeStatementRow {
    QString code;
    QString description;
    Currency previousDetail;
    Currency previousTotal;
    Currency currentDetail;
    Currency currentTotal;
    bool operator==(const IncomeStatementRow &) const = default;
};

// What the list shows and how.
struct IncomeStatementView {
    bool detailed = true;      // account rows are listed
    bool foreignNames = false; // account rows show the foreign name
    bool hideEmpty = true;     // accounts whose two amounts are 0 are left out
    int scalePosition = 0;     // 0..3: "1" .. "1,000,000,000"
};

// An amount as shown at the scale position (0..3); 0 for another position.
Currency ScaleIncomeAmount(Currency amount, int scalePosition);

// The rows of the list in statement order: each group with its
// accounts, the subtotal rows between them (1 before 62, 2 before 63, 3
// before 64, 4 before 67, 5 before 69, 6 at the end).
std::vector<IncomeStatementRow> IncomeStatementRows(const IncomeStatementModel &model,
                                                    const IncomeStatementView &view);

// The code typed into a row's code cell, trimmed, when it names an
// account line: exactly three characters from "600" to "699".
std::optional<QString> AcceptIncomeStatementCode(const QString &typed);

// The last day of month (1..12) of the fiscal year.
QDate IncomeStatementPeriodEnd(int month);

// The amount an account line gets from its main account's Dr and Cr under
// line type tab1 (16 to 20; any other value leaves amount as it is).
Currency ApplyIncomeLineType(int tab1, Currency amount, Currency debit, Currency credit);

// Fills the 116 lines: subtotal names, group headings of "GrupHesaplar"
// (written first when "kod10" is empty), and the names of the three-digit
// accounts 600 to 699 of the chart, which become shown. Amounts 0.
void BuildIncomeStatementModel(IncomeStatementModel &model);

// The debit-minus-credit balance of the lines of voucher types 0 to 4
// dated up to day on accounts of class 7 whose name holds "kan", "kab"
// and "ed" (Turkish case folding); 0 when negative or when the query
// fails (after its message; *ok, when given, is then false).
Currency NonDeductibleAmount(const QDate &day, bool *ok = nullptr);

// Offers a saved gelir.dat (when options.offerSaved): on Yes the model is
// loaded from it and nothing is computed (a file that cannot be read is
// told, and the statement is computed from the vouchers). Otherwise computes the account
// lines of both columns and the non-deductible amount and sets the
// computed flag; the previous column only in December, from the database
// at options.previousPath opened read-only and closed again (its path is
// then stored under "Gelir" of firma.ini). Does not total. The reads of
// the open company are one committed state (ReadOneState, which reads
// under the file's read lock when other computers keep committing); when
// a read of the open company fails or its lock cannot be had ("Kayıtlar
// Okunamadı."), when the reflection rules file exists but cannot be read
// ("Yansıtma Ayarları Okunamadı."), when the read of the previous
// company fails, or when an amount leaves the range, it says so, and the
// account lines stay 0 and the model not computed. A previous company
// that cannot be opened is told ("Önceki Dönem Açılamıyor.") and leaves
// the previous column 0. Its messages come once the reading is kept.
void ComputeIncomeStatement(IncomeStatementModel &model, const IncomeStatementOptions &options);

// Whether line 691 can get a provision at all: it holds nothing and S5 is
// above 0. Only then do the income-tax settings count.
bool TaxProvisionPossible(Currency s5, const Currency &line691);

// The tax provision of line 691 for a period month: 0 unless a provision
// is possible and the provision rule takes this month.
Currency IncomeTaxProvision(const IncomeTaxSettings &settings, Currency s5, Currency nonDeductible,
                            int month, const Currency &line691);

// Group lines, subtotals and the tax provision of both columns from the
// account lines; sets the totalled flag. False, not totalled (model's
// totals as far as they went, a message shown), when an amount leaves
// the Currency range. False and not totalled too when a provision is
// possible and the income-tax settings file is there but cannot be read
// ("Gelir Vergisi Oranları Okunamadı." with the file and the system's
// reason): no provision, group 69 and S6 of the current column 0, every
// other line totalled; the account lines and the computed flag stay as
// they were.
bool ComputeIncomeTotals(IncomeStatementModel &model, int month);
