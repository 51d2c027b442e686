// Settings a window shows and writes back. Such a window reads its file
// before it shows anything: a missing file gives the defaults, but one
// that is there and cannot be read (no read permission, a folder in its
// place, a network share whose read failed for a moment) must not, or the
// defaults the window showed in place of the stored values would be
// written over them at its next save, once the file can be read again.
// The window then says what it could not read, naming the file with the
// system's reason, and does not open.
//
// Not here: reading and writing keys (core/IniFiles.h), the whole-file
// reader (platform/SafeFile.h).
#pragma once

#include "platform/IniProfile.h"

#include <QString>

class QWidget;

// what + " Okunamadı." and, on the next line, error: the file with the
// system's reason ("Gelir Vergisi Oranları Okunamadı.\n.../tarvena.ini:
// Permission denied").
QString UnreadSettingsText(const QString &what, const QString &error);

// Tells UnreadSettingsText(what, error) (exclamation, "Tarvena") and
// closes window once control is back in the event loop; until then the
// window is disabled and takes no input. Its loading must stop here.
void RefuseToOpen(QWidget *window, const QString &what, const QString &error);

// Reads the settings file at path whole into file. True when it was read
// or is missing (file empty: the defaults hold). False when it is there
// but cannot be read: window has been refused (RefuseToOpen) and must
// show and load nothing more.
bool ReadSettingsForWindow(QWidget *window, ini::Document &file, const QString &path,
                           const QString &what);
