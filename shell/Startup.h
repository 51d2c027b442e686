// Program start-up: finds the program folder and the data
// folder, creating the data folder on the first run, fills the program
// folder from the files shipped beside the executable, presets the
// company and the user of the last login, loads the colours of the
// default theme and shows the login window. From then on the program is
// driven by window events.
//
// Folders: the program folder is the user's
// ~/.local/share/Tarvena/ (XDG data home) on the first run; the data
// folder is its "MuhData/". Both are kept in the settings store as
// "PrgPath" and "DataPath" of HKEY_LOCAL_MACHINE\Software\Tarvena\Zidurara.
// Start-up changes no system setting: the program's number texts use "."
// and "," by themselves.
#pragma once

#include <QString>
#include <QStringList>

// The registry key of the folders.
inline constexpr const char16_t *kFoldersKey = u"Software\\Tarvena\\Zidurara";

// Runs start-up. arguments are the command-line arguments after the
// program's name; their text, joined by blanks, is the data folder for
// this run when not empty (ignored on the first run). shippedFolder is
// the folder of the executable, whose data files fill the program folder.
// Returns false when the program ended during start-up (the data folder
// could not be created); the login window is shown otherwise.
bool Main(const QStringList &arguments, const QString &shippedFolder);

// Creates gDataPath with every missing folder above it and says so
// ("Yeni Data Dizini Yaratıldı"). When it cannot, says so ("Data Dizini
// Yaratılamıyor.") and ends the program (false). A data folder that is
// there but cannot be listed or written, or a file standing in its place,
// gives "Data Dizini Açılamıyor." and start-up goes on (true): the login
// then offers the folder settings.
bool CreateDataFolder();

// The program folder of a first run: XDG data home + "/Tarvena/".
QString DefaultProgramFolder();

// Copies every data file and folder of from (the files shipped beside
// the executable: not executables, not hidden files) into to, keeping
// their places; files that exist in to are never replaced.
void FillProgramFolder(const QString &from, const QString &to);
