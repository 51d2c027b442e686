// The rules that give an account the fields following from its code:
// level (tip), nature (tur), group (grup), parent (alt) and the balance
// side of a new account (calisma). Every writer of hesplan that takes a
// typed code applies them through these functions, so the new-account
// dialog, the account editor and the grid editor never disagree.
//
// Invariants:
// - the code an editor stores is FormatAccountCode of what was typed;
// - the level and nature are functions of the formatted code and the
//   company's level structure alone; the parent is the longest proper
//   prefix of the code that is itself an account when it is written, and
//   is never the code itself.
//
// Not here: the uniform chart and transfer files, which bring their own
// fields (core/UniformChart.h), and the windows that apply the rules.
#pragma once

#include <QString>

// Balance side of a new account: free ("S"); "B" and "A" only come from
// what the user types.
inline constexpr char16_t kNewAccountBalanceSide[] = u"S";

// The digits of gLevelStructure, four of them; a blank, "0" or any other
// character counts as 0.
struct LevelDigits {
    int d[4] = {0, 0, 0, 0};
};
LevelDigits CurrentLevelDigits();

// True when the company has a level structure (gLevelStructure reads as
// a number above 0).
bool HasLevelStructure();

// "A" for a three-character code; without a level structure "M";
// otherwise "G", "M" or "T" when the code's length (separators included)
// is that of two, three or four complete levels; else the empty text.
QString AccountLevelOf(const QString &formattedCode);

// "P", "G", "I" or "A" by the first three characters of the code,
// compared as text with three-digit bounds; empty for a code shorter than
// three characters.
QString AccountNatureOf(const QString &code);

// The first two characters of the code (the whole code when shorter).
QString AccountGroupOf(const QString &code);

// The longest proper prefix of the formatted code that is an account of
// hesplan (looked up through gHesplanRs, which is left on it), or the
// empty text. *ok answers false when a look-up could not read the file:
// the parent is then unknown and nothing must be written.
QString ParentAccountOf(const QString &formattedCode, bool *ok = nullptr);

// The letters of level and nature ("A", "G", "M", "T"; "A", "P", "G",
// "I") are Latin capitals. A typed letter is put in capitals by Turkish
// rules, except that "i", "ı" and "İ" all give "I": under Turkish rules
// "i" would become "İ", which no level or nature has, and a Turkish
// keyboard gives "ı" for the key marked I.
QString AccountLetterCapitals(const QString &typed);
