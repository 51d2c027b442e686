// Defaults that the financial statements, the statutory books, the
// account-group editor and the voucher window share: the income-statement
// line types of the main income-statement accounts, the month names, the
// default account-group headings of tarvena.ini, and whether a BA/BS note
// is already used by a voucher line.
//
// hesplan.tab1 holds 10 + the line type number (0 to 15); a value below 10
// means no type has been chosen, and only such accounts get a default.
#pragma once

#include "core/RecordAccess.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

// The query text, query and result set of the last BabsValueUsed; the
// result set stays open until the next call replaces it.
extern QString gBabsSql;
extern QueryDefHandle gBabsQuery;
extern RecordsetHandle gBabsRs;

// Writes value into tab1 of the account code; a code not in the chart
// changes nothing, and a failed write is not reported.
void SetAccountTab1(const QString &code, uint8_t value);

// Gives the three-character accounts 600 to 699 whose tab1 is below 10
// their default line type (16, 17 or 20 by range), all in one unit of
// work; a failed write leaves every account as it was. When the query
// fails its message "Sql Rapor Yaratılamıyor" is shown. False when
// nothing was written for a failure; inside a caller's unit of work the
// caller then rolls back too.
bool ClassifyIncomeAccounts();

// "Ocak" ... "Aralık" when turkish is non-zero, "January" ...
// "December" otherwise; the empty text for a month outside 1 to 12.
QString GetMonthName(uint8_t month, int16_t turkish);

// Writes the 48 default headings into section "GrupHesaplar" of
// gDataPath + "tarvena.ini", replacing those keys and keeping every other
// line. The file is written once, with all of them or none. Only into a
// file without a "kod10" heading that could be read (or is missing): a
// caller that found no headings may have had a read that failed for a
// moment, and headings kept are never replaced by the defaults.
void WriteDefaultGroupHeadings();
// The 48 default headings as key and heading ("kod10", ...), in order.
QList<QPair<QString, QString>> DefaultGroupHeadings();

// True when some voucher line has the note (blanks around it ignored) as
// its BA/BS note. The account code is not consulted.
bool BabsValueUsed(const QString &note, const QString &accountCode);

// Back to the start values (tests).
void resetProgramState_statements();
