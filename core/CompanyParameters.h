// The company parameters: program-wide values loaded from section
// "Parametreler" of the company's firma.ini when the main window loads,
// and read by every window. Until a company is loaded they hold their
// start values (amount decimals 2).
//
// Not here: the window that edits and saves them, and the month lock's
// own window, the only writer of KILITAY.
#pragma once

#include "core/LeadingNumber.h" // the reader of the stored numbers

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

extern QString gCompanyTitle;       // firmaunvani
extern int16_t gFiscalYear;         // firmadonemi
extern QString gLevelStructure;     // seviye: 4 characters
extern QString gLevelSeparator;     // ayrac: 1 character
extern uint8_t gChartKind;          // hesapplan: 0 option 7A, 1 option 7B
extern uint8_t gSector;             // sektor: 0 trade, 1 manufacturing, 2 services
extern QString gTaxOffice;          // firmavd
extern QString gTaxNumber;          // firmavn
extern uint8_t gTaxpayerKind;       // firmakg: 0 corporate, 1 income-tax payer
extern bool gQuantityTracking;      // miktartakip
extern int16_t gQuantityDecimals;   // miktarondahane
extern int16_t gAmountDecimals;     // tlondahane
extern QString gCashAccount;        // kasamuavin
extern QString gCashReceiptsText;   // tahsil
extern QString gCashPaymentsText;   // tediye
extern uint8_t gLockedMonth;        // KILITAY: 0 none, 1..12
extern QStringList gAutoDescriptions; // otoaciklama1..10, index 0..9

// The path of the parameters file of the company in companyFolder: its
// firma.ini whatever the case of the name ("FIRMA.INI" in a folder copied
// from a system without case in file names), the exact "firma.ini" first
// when both are there (FileInFolder, core/SystemHelpers.h), and
// companyFolder + "/firma.ini" for a new file. Every reader and writer of
// a company's parameters (the login, the company lists, the parameters
// window, the month lock, the statements, the carry-forward's target)
// takes the path from here.
QString CompanyParametersFile(const QString &companyFolder);
// The open company's: CompanyParametersFile(gDataPath + gCompanyCode).
QString CompanyParametersPath();
// The open company's file called name, in its folder gDataPath +
// gCompanyCode, found whatever its case by the same rule (FileInFolder):
// a copied folder that opened with its "FIRMA.INI" and "LOMB.DAT" also
// keeps its "HFIS.DAT", "YANSIT.DAT" and the rest, and no writer makes a
// second file beside one of them. Every file of the company's folder
// takes its path from here: the quick-voucher types, the reflection
// rules, the saved statements and their notes, this computer's view
// settings and the renumbering backup.
QString CompanyFilePath(const QString &name);
// The data folder's tarvena.ini, which every company of the folder shares
// (account-group headings, income-tax brackets), found whatever its case
// (FileInFolder). Every reader and writer of it takes the path from here.
QString SharedSettingsPath();

// The month lock's one rule, which every writer of vouchers asks: true
// when no month is locked (gLockedMonth 0) or date lies in the locked
// month. The lock is read as it is now: it can change while a voucher is
// open.
bool MonthLockAllows(const QDate &date);

// Reads every key of "Parametreler" (a missing key gives its default, a
// key present with an empty value gives the empty text) into the values
// above, the file read once. A stored number that does not fit its value,
// a sector above 2 and a taxpayer kind above 1 give the key's default; a
// locked month above 12 gives 0. A missing file gives every default.
// False, changing no value, when the file is there but cannot be read (no
// read permission, a folder in its place, a read error): *error (when
// given) then names the file with the system's reason
// (".../firma.ini: Permission denied"), and the company must not be
// worked on with defaults made up for it.
bool LoadCompanyParameters(QString *error = nullptr);

// The fiscal year (firmadonemi) kept in the firma.ini at path, read as
// LoadCompanyParameters reads it: this year when the file or the key is
// missing or the key holds no year. nullopt, *error as there, when the
// file is there but cannot be read.
std::optional<int16_t> ReadFiscalYear(const QString &path, QString *error = nullptr);

// Back to the start values (tests).
void resetProgramState_parameters();
