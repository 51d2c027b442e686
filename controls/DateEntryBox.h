// Plain date boxes of option windows: "dd.mm.yyyy" typed as
// digits, the dots put in automatically after the day and the month, and
// a Backspace right after such a dot taking the dot with the digit before
// it. Nothing completes a partial date; the text stays as typed and is
// checked as a date before a report opens.
#pragma once

#include <QDate>
#include <QString>

class QLineEdit;

// Makes box a date box: digits and Backspace only, at most 10 characters,
// automatic dots, the whole text selected when it gets the focus.
void InstallDateEntry(QLineEdit *box);
// Makes box a number box: digits and Backspace only, at most maxLength
// characters, the whole text selected when it gets the focus.
void InstallNumberEntry(QLineEdit *box, int maxLength);

// The date of a complete "d.m.yyyy" text (one or two digits for the day
// and month, four for the year); an invalid date for anything else.
QDate DateOfText(const QString &text);
