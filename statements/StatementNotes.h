// The notes file of a financial statement: a plain text file (code page
// 1254) in the company folder, its name remembered in firma.ini, started
// from a template in the program folder, edited in a text window of our
// own and printed after the statement. The balance sheet and the income
// statement share it; each names its kind.
#pragma once

#include "platform/IniProfile.h"

#include <QString>

class QWidget;
class prnx;

// What tells one statement's notes from the other's.
struct StatementNotesKind {
    QString iniKey;          // key in section "Tablolar" of firma.ini
    QString templateName;    // the template in the program folder
    QString documentName;    // the print job's name
    QString missingTemplateText; // no template in the program folder
    QString copyFailedText;      // the template or the name could not be stored
};

const StatementNotesKind &BalanceSheetNotesKind();   // "Bilancotxt", "bilanco.txt"
const StatementNotesKind &IncomeStatementNotesKind(); // "Gelirtxt", "gelir.txt"

// The name stored for the kind in the company's firma.ini, read whole
// into companyParameters ("" when none).
QString StoredNotesName(const ini::Document &companyParameters, const StatementNotesKind &kind);

// The click of " Dipnot Hazırlık ": takes the name typed in the notes box
// (empty: the template's name), copies the template into the company
// folder when needed, opens the notes editor on the file and stores the
// name. Answers the name to show in the box; on a refused name or a
// failure, after its message, the typed name unchanged and nothing stored.
QString EditStatementNotes(const StatementNotesKind &kind, const QString &typedName,
                           QWidget *parent);

// True when the typed name, trimmed, is a plain name of a file in the
// company folder whose length is above zero (the print button's test).
bool StatementNotesFileFound(const QString &typedName);

// The path of the notes file of that plain name in the company folder,
// whatever its case (CompanyFilePath).
QString StatementNotesPath(const QString &name);

// Refuses a notes file name that is not a plain name (a path, "..",
// control characters) with a message; true when name may be used.
bool CheckStatementNotesName(const QString &name);

// Asks "Dipnot Yazdırılsın mı ?" and prints the notes file on the given
// line-output printer (printerKind 1 graphic, 2 line printer), portrait,
// one text line to a printed line of 130 columns, a blank line at the top
// of each page, the page ended when it holds gPrintLinesPerPage - 6
// lines. A file that cannot be read gives "Dipnot Yazdırılamıyor." and
// nothing is printed.
void PrintStatementNotes(const StatementNotesKind &kind, const QString &typedName,
                         prnx &printer, int printerKind);
