// The INI and registry operations on the profile engine and the settings
// store. The deleting operations work on the file's bytes, so lines they
// keep are written back exactly, each with the line end it had.
#include "core/IniFiles.h"

#include "platform/Codepage1254.h"
#include "platform/IniProfile.h"
#include "platform/MessageSeam.h"
#include "platform/OutputFiles.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

namespace {

// The file's lines, split at CR LF, LF and a lone CR. False when the file
// cannot be opened for reading.
bool readLines(const QString &path, QList<ini::RawLine> *lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    // A read that fails part-way must not be written back as the file.
    if (f.error() != QFileDevice::NoError)
        return false;
    *lines = ini::splitLines(all);
    return true;
}

// The kept lines, each with the end it was read with; a last line without
// one gets the file's line end.
// The rewriting operations end every kept line with CR LF, whatever end
// it had when read, as the program's INI files are written.
bool writeLines(const QString &path, QList<ini::RawLine> kept)
{
    for (ini::RawLine &line : kept)
        line.end = QByteArrayLiteral("\r\n");
    return writeWholeFile(path, ini::joinLines(kept, QByteArrayLiteral("\r\n")));
}

// The bytes of text in code page 1254; false when it cannot be encoded,
// in which case no line of the file can equal it.
bool bytesOf(const QString &text, QByteArray *out)
{
    return cp1254::encode(text, out);
}

} // namespace

QString ReadIniString(const QString &section, const QString &key, const QString &def,
                      const QString &path)
{
    // The profile call copies at most 254 characters into its buffer.
    return ini::readValue(path, section, key, def).left(254);
}

QString ReadIniString(const ini::Document &file, const QString &section, const QString &key,
                      const QString &def)
{
    QString value;
    if (!file.value(section, key, &value))
        value = def;
    // The profile call copies at most 254 characters into its buffer.
    return value.left(254);
}

bool WriteIniString(const QString &section, const QString &key, const QString &path,
                    const QString &value)
{
    return ini::writeValue(path, section, key, value) == ini::WriteResult::Ok;
}

bool WriteIniStrings(const QString &section, const QList<QPair<QString, QString>> &values,
                     const QString &path)
{
    ini::Document doc;
    if (!doc.loadForChange(path))
        return false;
    for (const auto &[key, value] : values)
        if (doc.setValue(section, key, value) != ini::WriteResult::Ok)
            return false;
    return doc.save(path);
}

bool DeleteIniKey(const QString &section, const QString &key, const QString &path,
                  int16_t announce)
{
    QList<ini::RawLine> lines;
    if (!readLines(path, &lines))
        return false;
    QByteArray header, prefix;
    const bool canMatch = bytesOf(u'[' + section + u']', &header) && bytesOf(key + u'=', &prefix);
    QList<ini::RawLine> kept;
    int removed = 0;
    bool inSection = false;
    for (const ini::RawLine &line : lines) {
        if (canMatch && line.text == header) {
            inSection = true;
        } else if (line.text.startsWith('[')) {
            inSection = false;
        } else if (inSection && canMatch && line.text.startsWith(prefix)) {
            ++removed;
            continue;
        }
        kept.append(line);
    }
    if (announce != 0)
        for (int i = 0; i < removed; ++i)
            MsgBox(QStringLiteral("Silindi."), vbOKOnly);
    return writeLines(path, kept);
}

bool DeleteIniSectionHeader(const QString &section, const QString &path)
{
    QList<ini::RawLine> lines;
    if (!readLines(path, &lines))
        return false;
    QByteArray header;
    const bool canMatch = bytesOf(u'[' + section + u']', &header);
    QList<ini::RawLine> kept;
    for (const ini::RawLine &line : lines)
        if (!canMatch || line.text != header)
            kept.append(line);
    return writeLines(path, kept);
}

QString QueryRegistryValue(const settings::RegistryKey &key, const QString &name)
{
    QString v;
    if (!settings::queryValue(key, name, &v))
        return QString();
    return v;
}

QString ReadRegistryString(uint32_t root, const QString &path, const QString &name)
{
    settings::RegistryKey key;
    if (!settings::openKey(root, path, &key))
        return QString();
    return QueryRegistryValue(key, name);
}

bool WriteRegistryString(uint32_t root, const QString &path, const QString &name,
                         const QString &text)
{
    settings::RegistryKey key;
    if (!settings::createKey(root, path, &key))
        return false;
    return settings::setValue(key, name, text);
}

QString ComputerName()
{
    return output::plainFileBase(QSysInfo::machineHostName(), QStringLiteral("BILGISAYAR"));
}
