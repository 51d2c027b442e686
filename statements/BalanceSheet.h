// The balance sheet as a table of 600 numbered lines, computed from the
// voucher lines (or from the main-account sums after the reflection in
// memory), its class, group and side totals, and the rows one side of the
// statement shows. The window yblan, its workbook export, its saved file
// and the printing all work on this table and these rows, so what is
// shown, saved, exported and printed is one statement.
//
// Lines (the line number is the index, 1 to 600):
//   1..5      class lines (class k), the fixed class titles, class totals
//   6..9      unused: code and class digit only
//   10..69    group lines (group g), headings from tarvena.ini, group totals
//             (groups 60..69 are never shown)
//   70..99    unused: code and class digit only
//   100..599  account lines (main account n), the chart's name, balances
//   600       account line 600: its name only, never an amount that counts
//
// Invariants:
// - assets are the account lines 100..299 and hold debit minus credit;
//   liabilities are 300..599 and hold credit minus debit, so that normal
//   balances are positive on both sides;
// - after SumBalanceSheetTotals every class and group line and the four
//   side totals are the sums of the account lines; an amount found on a
//   line 1..99 (from a file) never survives it;
// - the table keeps unscaled amounts; rows carry amounts already scaled;
// - the previous column is the opening vouchers (type 0) of any date; the
//   current column the vouchers of types 0..4 dated up to the period end
//   (a closing voucher never counts);
// - a voucher line below "600" whose code does not begin with 100..599 is
//   named in one message, never dropped silently.
//
// Not here: widgets. The window yblan (statements/yblan.h) fills its list
// from BuildBalanceSheetSide; the file bilanco.dat is
// statements/BalanceSheetFile.h; the printing statements/BalanceSheetPrint.h.
#pragma once

#include "platform/Currency.h"
#include "statements/MainAccountSums.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// One line of the table.
struct BalanceSheetLine {
    uint8_t classDigit = 0; // first digit of the line number (0 on a blank record)
    QString code;           // the line number in digits ("1", "10", "100")
    QString name;           // class title, group heading or account name
    Currency previous;      // "Önceki": opening vouchers
    Currency current;       // "Dönem": up to the period end

    bool operator==(const BalanceSheetLine &) const = default;
};

inline constexpr int kBalanceSheetLineCount = 600;

// What a row of a side is.
enum class BalanceSheetRowKind {
    ClassHeading, // line 1..9
    Group,        // line 10..99
    Account,      // line 100..600
    ClassTotal,   // line -1..-5
    SideTotal,    // line 0: the side total row at the end
};

// One row of the shown side, as the list shows it and the printing and
// the workbook take it. Amount cells hold the scaled amount or nothing
// (an empty cell).
struct BalanceSheetRow {
    BalanceSheetRowKind kind = BalanceSheetRowKind::Account;
    int line = 0;                          // 1..600, -1..-5 class total, 0 side total
    QString code;                          // cell 0: "1", " 10", "  100", "" on totals
    QString name;                          // cell 1
    std::optional<Currency> previousDetail; // cell 2 "Müfredat" (account rows)
    std::optional<Currency> previousTotal;  // cell 3 "Önceki" (groups, totals)
    std::optional<Currency> currentDetail;  // cell 4 "Müfredat" (account rows)
    std::optional<Currency> currentTotal;   // cell 5 "Dönem" (groups, totals)

    bool operator==(const BalanceSheetRow &) const = default;
};

// The table and the state the window keeps around it.
struct BalanceSheetState {
    // lines[n] is line n for n = 1..600; lines[0] is not used.
    std::array<BalanceSheetLine, kBalanceSheetLineCount + 1> lines{};

    Currency AssetsCurrent, AssetsPrevious, LiabilitiesCurrent, LiabilitiesPrevious;
    // ClassTotalRow[k], k = 1..5: index of the row holding the total of
    // class k in the rows last built; -1 when that side was not built or
    // the row was hidden.
    std::array<int, 6> ClassTotalRow{-1, -1, -1, -1, -1, -1};

    bool AssetsSide = true;      // the shown side: true assets, false liabilities
    bool TotalRowOn = true;      // the side ends with the side total row
    bool DetailedVariant = true; // false: summary statement, no account rows
    bool StatementReady = false; // the table holds a computed or loaded statement

    // The window's choices.
    int month = 12;              // period month 1..12 ("Aralık" at load)
    int scalePosition = 0;       // scale box position 0..3 ("1" at load)
    bool foreignNames = false;   // "Yabancı Hesap Adı Yazılsın": hesplan.yisim
    bool hideEmpty = true;       // "Boş Hesaplar Gizlensin"
    bool autoReflect = true;     // "Oto Yansıt"

    // The sums of the reflection in memory (cleared and refilled by each
    // computation with autoReflect).
    MainAccountSums sums;

    BalanceSheetLine &line(int n) { return lines[size_t(n)]; }
    const BalanceSheetLine &line(int n) const { return lines[size_t(n)]; }
};

// The class titles of lines 1..5 ("DÖNEN VARLIKLAR" ...); "" otherwise.
QString BalanceSheetClassTitle(int classDigit);

// The last day of the month in the fiscal year (a real calendar date:
// 29 February in every leap year, 28 otherwise).
QDate BalanceSheetPeriodEnd(int fiscalYear, int month);

// Rebuilds the whole table from the chart (gHesplanRs), the group headings
// of tarvena.ini (writing the default headings first when "kod10" is
// empty) and the vouchers, for state.month of gFiscalYear, then sums the
// totals and sets StatementReady. The current column comes from the
// voucher lines, or with autoReflect from state.sums after
// LoadMainAccountSums and ApplyReflectionRulesInMemory. Codes that fit no
// line are named in one message; it answers false then, the table still
// whole and ready. A read that fails ("Kayıtlar Okunamadı."), a rules
// file that exists but cannot be read ("Yansıtma Ayarları Okunamadı.",
// with autoReflect) or an amount beyond the Currency range is reported
// and computes nothing: every amount zero, StatementReady false. The
// reads are one committed state (ReadOneState); when another computer
// kept committing meanwhile it says so and leaves every amount zero and
// StatementReady false. Its messages come once the reading is kept.
bool ComputeBalanceSheet(BalanceSheetState &state);

// Recomputes lines 1..99 and the four side totals from the account lines.
// Throws CurrencyOverflow when a sum leaves the range.
void SumBalanceSheetTotals(BalanceSheetState &state);

// The amount in the unit of state.scalePosition (StatementScale.h).
Currency ScaleBalanceSheetAmount(const BalanceSheetState &state, Currency amount);

// The rows of the side named by AssetsSide, totals first recomputed; ends
// with the side total row when TotalRowOn and the side's current total is
// above zero. Sets ClassTotalRow.
std::vector<BalanceSheetRow> BuildBalanceSheetSide(BalanceSheetState &state);

// The row sequences of one side, appended to rows (ClassTotalRow set).
void AddAssetRows(BalanceSheetState &state, std::vector<BalanceSheetRow> &rows);
void AddLiabilityRows(BalanceSheetState &state, std::vector<BalanceSheetRow> &rows);

// Appends the row of one line: 1..9 class heading, 10..99 group row,
// 100..600 account row (detailed variant only), -1..-5 class total; adds
// nothing when both amounts are zero and hideEmpty is set.
void AddBalanceSheetRow(BalanceSheetState &state, int line, std::vector<BalanceSheetRow> &rows);

// The side name label: "A K T İ F" or "P A S İ F".
QString BalanceSheetSideName(bool assetsSide);
// The title of the side total row: "AKTİF (VARLIKLAR) TOPLAMI" or
// "PASİF (KAYNAKLAR) TOPLAMI".
QString BalanceSheetSideTotalTitle(bool assetsSide);

// The shown side's previous and current totals, scaled.
Currency BalanceSheetShownPreviousTotal(const BalanceSheetState &state);
Currency BalanceSheetShownCurrentTotal(const BalanceSheetState &state);

// A scaled amount as the total labels and the printing show it:
// gAmountDecimals decimals, thousands grouped; "" for zero.
QString BalanceSheetAmountText(Currency scaledAmount);

// Editing an account row.
//
// The code typed in a row's Kod cell is accepted when, trimmed, it is at
// least "100" and below "600" in text order and the chart holds exactly
// that account. Answers the trimmed code, or nullopt.
std::optional<QString> AcceptBalanceSheetCode(const QString &typedCode);

// A finished row: sets the line of the code's first three digits to the
// name and the two amounts typed under the current scale (taken back to
// unscaled amounts) and sums the totals again. Answers the line, or
// nullopt after telling the user (an amount beyond the range, a code that
// names no line 100..599): then nothing changed.
std::optional<int> ApplyBalanceSheetEdit(BalanceSheetState &state, const QString &code,
                                         const QString &name, Currency typedPrevious,
                                         Currency typedCurrent);
