// The company folders of the data folder: each subfolder of gDataPath is
// one company, its name the company code, its title and fiscal year read
// from its "firma.ini". The one listing of them, which the login, the
// company list and the company deletion all show, and the deletion of one
// company's folder.
//
// Folders and "firma.ini" are found without regard to case. A code used
// as a path must be a plain folder name. Nothing here opens a company
// database or shows a window; the deletion reports through the message
// seam.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct CompanyFolder {
    QString code;  // the folder's name
    QString title; // "firmaunvani" of section "Parametreler"; empty without one
    double year = 0; // leading number of "firmadonemi"; 0 without one
};

// The names of the subfolders of dataPath, sorted by name without regard
// to case: by their Turkish capitals, code unit by code unit, as a
// case-blind file system lists them ("ALFA", "beta", "ÇAM", "İZMİR");
// names equal in capitals keep their exact order. False, *names empty,
// when dataPath is empty or cannot be listed.
bool listCompanyFolderNames(const QString &dataPath, QStringList *names);

// Every subfolder of dataPath in that order, with title and year; none
// when the folder cannot be listed.
QList<CompanyFolder> listCompanyFolders(const QString &dataPath);

// Fills title and year of one company from its parameters file
// (CompanyParametersFile: "firma.ini" in any case).
void ReadCompanyRow(const QString &folder, CompanyFolder &row);

// True when code names the open company (gCompanyCode), compared trimmed
// and in capitals.
bool isOpenCompany(const QString &code);

// Deletes the company code: every file directly in its folder except
// hidden ones (each failure reported: "<path>" / "Dosyası Silinemiyor."),
// then the folder (reported: "<path>" / "Dizini Silinemiyor."). Refuses,
// with "Şirket Silme Hatası" and nothing deleted, a code that is not a
// plain folder name, names no folder, or is the open company. True when
// the folder is gone.
bool deleteCompanyFolder(const QString &dataPath, const QString &code);

// The two window operations of the deletion, each with its message.
bool DeleteCompanyFile(const QString &path);
bool RemoveCompanyFolder(const QString &path);
