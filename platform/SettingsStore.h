// The settings store: what Windows kept in the registry and in the user
// settings of an application ("tarvena": sections "muhasebe" and "quick")
// lives here in INI files of our own in the user's configuration folder
// (~/.config/Tarvena/), under the same key, section and value names.
//
//   registry.ini          one section per registry key, named by its root
//                         and path, backslashes between the names
//                         (HKEY_LOCAL_MACHINE, Software, Tarvena,
//                         Zidurara); one line per text value
//   settings-<app>.ini    the user settings of application <app>
//
// Both files are UTF-8, since they hold Linux paths. Names are found
// without regard to case, as in the registry. Only text values exist.
#pragma once

#include <QString>
#include <cstdint>

namespace settings {

// Predefined registry roots, with the values Windows gives them.
inline constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr uint32_t HKEY_USERS = 0x80000003u;

// The folder of the store, ending in "/". Tests point it elsewhere.
QString folder();
void setFolder(const QString &dir);
// Back to the user's configuration folder.
void resetFolder();

// An open registry key.
struct RegistryKey {
    uint32_t root = 0;
    QString path; // subkeys joined by "\", without leading or trailing "\"
};

// Opens an existing key. False, and nothing created, when it does not exist.
bool openKey(uint32_t root, const QString &path, RegistryKey *key);
// Opens a key, creating it and every missing key above it.
bool createKey(uint32_t root, const QString &path, RegistryKey *key);
// Reads a text value; false when it does not exist.
bool queryValue(const RegistryKey &key, const QString &name, QString *value);
// Writes a text value. The text is kept up to its first NUL character, as
// a registry text value is read back. False when it cannot be written.
bool setValue(const RegistryKey &key, const QString &name, const QString &value);

// The file of the user settings of an application: settings-<app>.ini.
QString SettingsFilePath(const QString &app);

// The user settings of an application (GetSetting and SaveSetting).
QString GetSetting(const QString &app, const QString &section, const QString &key,
                   const QString &def = QString());
bool SaveSetting(const QString &app, const QString &section, const QString &key,
                 const QString &value);

} // namespace settings
