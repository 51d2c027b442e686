// The company database and the company session: the sixteen tables of a
// company's `lomb.dat` and the procedures that create them, and the open
// handle with the shared table cursors that every window and helper uses
// while a company is open.
//
// Invariants: while the session is open there is one cursor per table (two
// on fistra) for the whole program; a cursor's current index and record are
// those its last user left, so every user that needs an order sets its index
// first. hestoplam has no shared cursor. Opening again after a close starts
// every cursor afresh, in the table's stored order with no index set.
//
// Not here: the upgrade of older files by version, the look-ups built on the
// cursors, and the login that decides what to do when the open fails.
#pragma once

#include "core/RecordAccess.h"

#include <QString>

// The program's database version; genel.versiyon holds it as a Single and
// it is compared in single precision.
inline constexpr float kDatabaseVersion = 2003.4f;

// The open company database.
extern DatabaseHandle gDatabase;
// The shared table cursors, one per table.
extern RecordsetHandle gHesplanRs;
extern RecordsetHandle gFisgenRs;
extern RecordsetHandle gFistraRs;
extern RecordsetHandle gKullanRs;
// A second cursor on fistra, used only to test whether a new line
// reference is already taken.
extern RecordsetHandle gFistraCheckRs;
extern RecordsetHandle gEnfhesRs;
extern RecordsetHandle gEnftefeRs;
extern RecordsetHandle gEnftkfoRs;
extern RecordsetHandle gEnfRs;
extern RecordsetHandle gEnfparRs;
extern RecordsetHandle gEnfrofmRs;
extern RecordsetHandle gEnfamorRs;
extern RecordsetHandle gGenelRs;
extern RecordsetHandle gMizanRs;
extern RecordsetHandle gOtokdvRs;
extern RecordsetHandle gBeyanparRs;

// Creates a new file at path with the four tables of the books, kullan and
// genel (stamped with the database version) and leaves it open in
// gDatabase. False after a message when the file cannot be made (also when
// it exists) or one of the four tables cannot be added.
bool CreateCompanyDatabase(const QString &path);

// The creators of the tables made on demand. Each adds its table to
// gDatabase; false after a message (also when the table exists).
void CreateKullanTable();
bool CreateGenelTable();
bool CreateMizanTable();
bool CreateOtokdvTable();
bool CreateBeyanparTable();
bool CreateEnfhesTable();
bool CreateEnftefeTable();
bool CreateEnftkfoTable();
bool CreateEnfTable();
bool CreateEnfparTable();
bool CreateEnfrofmTable();
bool CreateEnfamorTable();

enum class CompanyOpenResult {
    Open,         // every cursor is open
    CursorFailed, // a cursor could not be opened; its message was shown
    CannotCreate, // no openable file and none could be made; the caller
                  // ends the program
};

// The database file of the company folder companyFolder: its "lomb.dat",
// found whatever the case of its name as the parameters file is
// (FileInFolder), so a folder copied from a system without case in file
// names opens with the books it holds ("LOMB.DAT") and never gets a
// second, empty file beside them.
QString CompanyDatabaseFile(const QString &companyFolder);

// Opens the company file CompanyDatabaseFile(gDataPath + gCompanyCode),
// creating it when there is none, then the sixteen cursors in their
// order, creating the tables an older file lacks. Stops at the first cursor that cannot be
// opened, after its message.
CompanyOpenResult OpenCompanyDatabase();
// Closes the cursors and the database; true when the database closed.
bool CloseCompanyDatabase();

// Opens the database file at path (another company's "lomb.dat") for
// reading only, into database: every write through it (a record saved or
// deleted, an action statement, a table created) fails, so a window that
// reads another company can never change it. False, database untouched,
// when the file is missing, is no database of ours, or cannot be made
// read-only.
bool TryOpenDatabaseReadOnly(DatabaseHandle &database, const QString &path);

// Closes everything and clears every handle of the session (tests).
void resetCompanySession();
