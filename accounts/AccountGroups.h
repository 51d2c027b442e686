// The account-group headings: the heading of each two-digit group of the
// chart (group 10 "HAZIR DEĞERLER" ...), kept in section "GrupHesaplar"
// of tarvena.ini in the data folder, one key "kod10" ... "kod99" per
// group, so one set serves every company of the data folder. The
// account-groups window edits them through these functions and the
// financial statements read them through them.
//
// Invariants:
// - the 48 default headings (core/StatementDefaults.h) are written only
//   when the section holds no heading at all (the file or the section
//   missing, or every group key blank); a section that has some headings
//   is never filled up with defaults, so a heading the user deleted or
//   changed stays as the user left it;
// - every write is one rewrite of the file through a temporary file, and
//   answers whether it went in; a file that cannot be read is never
//   replaced.
//
// Not here: the window (accounts/gruphes.h).
#pragma once

#include <QList>
#include <QString>

inline constexpr int kFirstAccountGroup = 10;
inline constexpr int kLastAccountGroup = 99;

struct AccountGroup {
    int number = 0;  // 10 to 99
    QString heading; // trimmed of blanks
};

// The data folder's tarvena.ini (SharedSettingsPath).
QString AccountGroupsPath();
// "kod" followed by the number ("kod10").
QString AccountGroupKey(int number);
// The group number a typed text stands for: its leading number when that
// is a whole number from 10 to 99, otherwise 0.
int AccountGroupNumberOf(const QString &text);

// The groups whose heading is not blank, in ascending number, as the file
// holds them now; nothing is written.
QList<AccountGroup> ReadAccountGroups();

// The groups as the windows and statements show them: when the section
// holds no heading, the default headings are written first. False when
// they had to be written and could not be; groups then holds what the
// file holds.
bool LoadAccountGroups(QList<AccountGroup> &groups);

// The heading of one group by the same rule (defaults written into an
// empty section first); empty when the group has none.
QString AccountGroupHeading(int number);

// Writes the heading of a group as given (blanks kept). False, and the
// file as it was, when the number is no group, the heading blank, or
// the file cannot be written.
bool SaveAccountGroup(int number, const QString &heading);

enum class GroupDeleteResult {
    Deleted, // its lines removed; "Silindi." was shown for each
    Missing, // there was nothing to remove
    Failed,  // the file could not be read or rewritten; the key is still there
};
// Removes the key of the group from the section and nothing else; each
// line removed is announced with "Silindi.".
GroupDeleteResult DeleteAccountGroup(int number);

// Replaces the section by the 48 default headings: the old section, its
// header and every line of it, is removed (no line of it is left to fall
// into the section above), and the defaults are written as a new
// section at the end of the file, in one rewrite of the file. Other
// sections keep their lines and line ends. False when the file could not
// be read or written; it is then as it was.
bool RestoreDefaultAccountGroups();
