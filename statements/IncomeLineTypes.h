// The income-statement line types of the three-digit accounts 600 to
// 699: hesplan.tab1 holds 10 + the type (0 to 15) once one is chosen, a
// value below 10 meaning none yet. Only types 6 to 10 bring an amount to
// the income statement; the others are kept and shown as chosen.
//
// Not here: the default classification (ClassifyIncomeAccounts,
// core/StatementDefaults.h) and the window (statements/gtabayr.h).
#pragma once

#include <QString>

#include <vector>

inline constexpr int kIncomeLineTypes = 16;

// "00-Yok" ... "15-Cari Dönem Bakiyesi": the type list, index = type.
QString IncomeLineTypeText(int type);
// The text under the list for a type; empty for 0 and outside 1 to 15.
QString IncomeLineTypeNote(int type);
// Whether the income statement takes an amount for an account of type.
bool IncomeLineTypeHasEffect(int type);

struct IncomeLineRow {
    QString code;
    QString name;
    int type = 0; // tab1 - 10, or 0 below 10
};

// Classifies the accounts not yet classified, then reads every
// three-digit account 600 to 699 in code order. False when the chart
// could not be read (rows then holds what was read).
bool LoadIncomeLineRows(std::vector<IncomeLineRow> &rows);

enum class LineTypeWrite { Written, NoAccount, Failed };
// Stores type (0 to 15) on the account code.
LineTypeWrite SetIncomeLineType(const QString &code, int type);

// Clears the type of every account whose code begins with 600 to 699, at
// every level, and classifies the three-digit ones again, as one unit of
// work: false, changing nothing, on a failure.
bool ResetIncomeLineTypes();
