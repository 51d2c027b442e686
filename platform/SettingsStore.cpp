// Registry keys and user settings as sections of INI files in one folder.
#include "platform/SettingsStore.h"

#include "platform/IniProfile.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QStandardPaths>

namespace settings {

namespace {

// Stays empty until setFolder is called; while empty, folder() falls back to the user's
// configuration folder, and resetFolder clears it again.
QString g_folder;

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tarvena/");
}

// Gives the section-name prefix of a predefined root; any other value gives the empty text, which
// openKey and createKey take as an unknown root and reject.
QString rootName(uint32_t root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    default: return QString();
    }
}

// "Software\\Tarvena\\" and "\\Software/Tarvena" both name one key.
QString normalPath(const QString &path)
{
    // Turns forward slashes into backslashes and drops empty parts, so "\\Software/Tarvena\\"
    // gives "Software\\Tarvena" and a path of only separators gives the empty text.
    QString p = path;
    p.replace(u'/', u'\\');
    const QStringList parts = p.split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'\\');
}

QString sectionOf(const RegistryKey &key)
{
    // A key with no path is the root itself, e.g. "HKEY_CURRENT_USER"; otherwise root and path
    // join with one backslash, e.g. "HKEY_LOCAL_MACHINE\\Software\\Tarvena".
    return key.path.isEmpty() ? rootName(key.root) : rootName(key.root) + u'\\' + key.path;
}

QString registryFile()
{
    return folder() + QStringLiteral("registry.ini");
}

bool ensureFolder()
{
    return durable::makeFolder(folder());
}

} // namespace

QString folder()
{
    // Read on every call, so a setFolder made in a test takes effect for every later read and
    // write without reopening anything.
    return g_folder.isEmpty() ? defaultFolder() : g_folder;
}

void setFolder(const QString &dir)
{
    g_folder = dir.endsWith(u'/') ? dir : dir + u'/';
}

void resetFolder()
{
    g_folder.clear();
}

QString SettingsFilePath(const QString &app)
{
    QString name = app;
    // Every character other than a letter, a digit, "-" or "_" becomes "_", so "My App/1" gives
    // "settings-My_App_1.ini"; non-ASCII letters such as "ş" are kept.
    for (QChar &c : name)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'_';
    return folder() + QStringLiteral("settings-") + name + QStringLiteral(".ini");
}

bool openKey(uint32_t root, const QString &path, RegistryKey *key)
{
    if (rootName(root).isEmpty())
        return false;
    RegistryKey k{root, normalPath(path)};
    const QString want = sectionOf(k);
    ini::Document d(ini::Encoding::Utf8);
    // A root alone always exists and is opened without reading registry.ini.
    if (!k.path.isEmpty()) {
        if (!d.load(registryFile()))
            return false;
        bool found = false;
        for (const QString &s : d.sections()) {
            // A key exists when its own section does or when any section lies below it: for want
            // "X\\Tarvena" the section "X\\Tarvena\\Sub" counts, while "X\\Tarvena2" does not,
            // because the character after the prefix must be a backslash.
            if (ini::sameName(s, want)
                || (s.size() > want.size() && s.at(want.size()) == u'\\'
                    && ini::sameName(s.left(want.size()), want))) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    if (key)
        *key = k;
    return true;
}

bool createKey(uint32_t root, const QString &path, RegistryKey *key)
{
    if (rootName(root).isEmpty())
        return false;
    RegistryKey k{root, normalPath(path)};
    // Only the missing key's own section is written; the keys above it count as existing through
    // openKey's rule for sections below them. An existing key leaves the file untouched.
    if (!k.path.isEmpty() && !openKey(root, k.path, nullptr)) {
        if (!ensureFolder())
            return false;
        ini::Document d(ini::Encoding::Utf8);
        if (!d.loadForChange(registryFile()))
            return false;
        if (d.ensureSection(sectionOf(k)) != ini::WriteResult::Ok || !d.save(registryFile()))
            return false;
    }
    if (key)
        *key = k;
    return true;
}

bool queryValue(const RegistryKey &key, const QString &name, QString *value)
{
    ini::Document d(ini::Encoding::Utf8);
    QString v;
    // The whole file is loaded on each call, so a value written by setValue is seen at once.
    if (!d.load(registryFile()) || !d.value(sectionOf(key), name, &v))
        return false;
    if (value)
        *value = v;
    return true;
}

bool setValue(const RegistryKey &key, const QString &name, const QString &value)
{
    QString v = value;
    // "ab\0cd" is stored as "ab".
    const qsizetype nul = v.indexOf(QChar(0));
    if (nul >= 0)
        v.truncate(nul);
    if (!ensureFolder())
        return false;
    return ini::writeValue(registryFile(), sectionOf(key), name, v, ini::Encoding::Utf8)
           == ini::WriteResult::Ok;
}

QString GetSetting(const QString &app, const QString &section, const QString &key,
                   const QString &def)
{
    return ini::readValue(SettingsFilePath(app), section, key, def, ini::Encoding::Utf8);
}

bool SaveSetting(const QString &app, const QString &section, const QString &key,
                 const QString &value)
{
    // The folder is made before every write, since it may not exist yet on first use or after
    // setFolder.
    if (!ensureFolder())
        return false;
    return ini::writeValue(SettingsFilePath(app), section, key, value, ini::Encoding::Utf8)
           == ini::WriteResult::Ok;
}

} // namespace settings
