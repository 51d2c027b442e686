// The INI and registry operations on the profile engine and the settings
// store. The deleting operations work on the file's bytes, so lines they
// keep are written back exactly, each ended by CR LF.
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

// Reads the file as lines: a line ends at CR or at CR LF; a lone LF stays
// inside its line. False when the file cannot be opened for reading.
bool readCrLines(const QString &path, QList<QByteArray> *lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    lines->clear();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < all.size()) {
        if (all[i] == '\r') {
            lines->append(all.mid(start, i - start));
            ++i;
            if (i < all.size() && all[i] == '\n')
                ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < all.size())
        lines->append(all.mid(start));
    return true;
}

bool writeCrLfLines(const QString &path, const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines) {
        out += l;
        out += "\r\n";
    }
    return writeWholeFile(path, out);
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

bool WriteIniString(const QString &section, const QString &key, const QString &path,
                    const QString &value)
{
    return ini::writeValue(path, section, key, value) == ini::WriteResult::Ok;
}

bool DeleteIniKey(const QString &section, const QString &key, const QString &path,
                  int16_t announce)
{
    QList<QByteArray> lines;
    if (!readCrLines(path, &lines))
        return false;
    QByteArray header, prefix;
    const bool canMatch = bytesOf(u'[' + section + u']', &header) && bytesOf(key + u'=', &prefix);
    QList<QByteArray> kept;
    int removed = 0;
    bool inSection = false;
    for (const QByteArray &line : lines) {
        if (canMatch && line == header) {
            inSection = true;
        } else if (line.startsWith('[')) {
            inSection = false;
        } else if (inSection && canMatch && line.startsWith(prefix)) {
            ++removed;
            continue;
        }
        kept.append(line);
    }
    if (announce != 0)
        for (int i = 0; i < removed; ++i)
            MsgBox(QStringLiteral("Silindi."), vbOKOnly);
    return writeCrLfLines(path, kept);
}

bool DeleteIniSectionHeader(const QString &section, const QString &path)
{
    QList<QByteArray> lines;
    if (!readCrLines(path, &lines))
        return false;
    QByteArray header;
    const bool canMatch = bytesOf(u'[' + section + u']', &header);
    QList<QByteArray> kept;
    for (const QByteArray &line : lines)
        if (!canMatch || line != header)
            kept.append(line);
    return writeCrLfLines(path, kept);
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
