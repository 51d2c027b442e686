// Turkish text rules: upper and lower case (i/İ, ı/I) and the collation
// `TR` by which names and descriptions compare and sort. Every piece of the
// program that changes case or orders Turkish text goes through here, so
// that a list, a query and a report all agree.
#pragma once

#include <QString>

#include <string>

namespace turkish {

// Upper case by Turkish rules: "i" becomes "İ", "ı" becomes "I".
QString toUpper(const QString &s);

// Lower case by Turkish rules: "I" becomes "ı", "İ" becomes "i".
QString toLower(const QString &s);

// Upper case for searching, character for character ("i" to "İ", "ı" to
// "I", "ß" stays one character): a folded text keeps its length, so a
// "?" of a pattern still stands for one character. toUpper may change
// the length and is for display. The SQL function of the same rule is
// registered on every database connection as kSearchFoldFunction, so the
// two sides of a name search are folded alike.
QString foldForSearch(const QString &s);
// The same on UTF-8 bytes, as SQLite hands them over; bytes that are no
// valid sequence are kept as they are.
void foldUtf8ForSearch(const char *text, int bytes, std::string &out);
inline constexpr const char *kSearchFoldFunction = "ztrupper";

// The search folding with "İ" taken as "I" as well, so that I, ı, İ and i
// are one letter: for keys typed mostly in ASCII (document numbers), where
// "fis-1" and "FIS-1" name one document whichever i the keyboard gave.
// Keeps the length as foldForSearch does.
QString foldForKey(const QString &s);

// Compares by the Turkish alphabet (C < Ç < D, I < İ ... ı < i) without
// regard to case: ICU's "tr" collator at secondary strength. Returns <0, 0
// or >0.
int compare(const QString &a, const QString &b);

// The same comparison on UTF-8 text, as SQLite hands it to a collation.
int compareUtf8(const char *a, int lenA, const char *b, int lenB);

// The name under which the collation is registered on database connections.
inline constexpr const char *kCollationName = "TR";

} // namespace turkish
