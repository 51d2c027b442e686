// INI files and the registry: the eight operations through which the
// program keeps its settings. Keys are read and written by the profile
// engine (platform/IniProfile); the two deleting operations rewrite the
// file line by line by rules of their own, comparing lines exactly, case
// included. The registry lives in the settings store (platform/
// SettingsStore). None of these keeps state.
#pragma once

#include "platform/IniProfile.h"
#include "platform/SettingsStore.h"

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

using settings::HKEY_CURRENT_USER;
using settings::HKEY_LOCAL_MACHINE;

// The value of key in section of the INI file at path, at most 254
// characters; def when the file, the section or the key is missing.
QString ReadIniString(const QString &section, const QString &key, const QString &def,
                      const QString &path);

// The value of key in section of a file read whole once (ini::Document::
// read), as ReadIniString reads it from the file: for a reader of many
// keys that must tell a missing file from one it cannot read.
QString ReadIniString(const ini::Document &file, const QString &section, const QString &key,
                      const QString &def);

// Writes key = value into section of the INI file at path (note: the path
// comes before the value), creating the file, section and key as needed.
// Returns false when the value could not be written; the file is then as
// it was.
bool WriteIniString(const QString &section, const QString &key, const QString &path,
                    const QString &value);

// Writes every key = value of values into section of the INI file at
// path in one write of the file: all of them or, when one cannot be
// written or the file cannot be read or written, none. A file that exists
// but cannot be read is left alone.
bool WriteIniStrings(const QString &section, const QList<QPair<QString, QString>> &values,
                     const QString &path);

// Removes every line "key=..." of the named section (exact case, from the
// header line "[section]" up to the next line that starts with "[") by
// rewriting the file. Lines end at CR LF, LF or a lone CR; the lines kept
// keep their bytes and their ends, and a last line without one gets the
// file's line end (that of its first line, CR LF when none). With announce
// non-zero, shows "Silindi." for each removed line. Returns false,
// touching nothing, when the file cannot be read or rewritten.
bool DeleteIniKey(const QString &section, const QString &key, const QString &path,
                  int16_t announce);

// Removes every header line "[section]" and keeps the section's keys,
// which then belong to the section before them. Lines are read and kept
// as by DeleteIniKey. Returns false, touching nothing, when the file
// cannot be read or rewritten.
bool DeleteIniSectionHeader(const QString &section, const QString &path);

// The text value name of an open registry key; empty when missing.
QString QueryRegistryValue(const settings::RegistryKey &key, const QString &name);

// The text value name of the key root\path; empty, and nothing created,
// when the key or the value is missing.
QString ReadRegistryString(uint32_t root, const QString &path, const QString &name);

// Writes the text value name of the key root\path, creating every missing
// key of the path. Returns false when it could not be written.
bool WriteRegistryString(uint32_t root, const QString &path, const QString &name,
                         const QString &text);

// The name of this computer made into a plain file name (it names the
// computer's view-settings file).
QString ComputerName();
