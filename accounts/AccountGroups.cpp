// The account-group headings in tarvena.ini; see the header. Single keys
// go through the INI operations of core/IniFiles.h; replacing the whole
// section works on the file's lines, keeping every other line as it was.
#include "accounts/AccountGroups.h"

#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/LeadingNumber.h"
#include "core/ProgramState.h"
#include "core/StatementDefaults.h"
#include "platform/Codepage1254.h"
#include "platform/IniProfile.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <cmath>

namespace {

const QString &section()
{
    static const QString s = QStringLiteral("GrupHesaplar");
    return s;
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

// The name of the section a line heads, as the profile reader takes it;
// false when the line is no header.
bool headerName(const QByteArray &line, QString *name)
{
    QString t = cp1254::decode(line);
    while (!t.isEmpty() && (t.front() == u' ' || t.front() == u'\t'))
        t.remove(0, 1);
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.indexOf(u']');
    *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return true;
}

// The file's bytes without any section of that name: its headers and
// every line up to the next header go. A missing file has none. False
// when the file exists and cannot be read.
bool withoutSection(const QString &path, const QString &name, QByteArray *bytes)
{
    bytes->clear();
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<ini::RawLine> lines = ini::splitLines(f.readAll());
    if (f.error() != QFileDevice::NoError)
        return false;
    f.close();
    QList<ini::RawLine> kept;
    bool inSection = false;
    for (const ini::RawLine &line : lines) {
        QString header;
        if (headerName(line.text, &header))
            inSection = ini::sameName(header, name);
        if (!inSection)
            kept.append(line);
    }
    *bytes = kept.isEmpty() ? QByteArray() : ini::joinLines(kept, ini::newlineOf(lines));
    return true;
}

} // namespace

QString AccountGroupsPath() { return SharedSettingsPath(); }

QString AccountGroupKey(int number) { return QStringLiteral("kod") + QString::number(number); }

int AccountGroupNumberOf(const QString &text)
{
    const double value = LeadingNumber(text);
    if (value < kFirstAccountGroup || value > kLastAccountGroup || value != std::floor(value))
        return 0;
    return int(value);
}

QList<AccountGroup> ReadAccountGroups()
{
    const QString path = AccountGroupsPath();
    QList<AccountGroup> groups;
    for (int n = kFirstAccountGroup; n <= kLastAccountGroup; ++n) {
        const QString heading =
            trimBlanks(ReadIniString(section(), AccountGroupKey(n), QString(), path));
        if (!heading.isEmpty())
            groups.append({n, heading});
    }
    return groups;
}

bool LoadAccountGroups(QList<AccountGroup> &groups)
{
    groups = ReadAccountGroups();
    if (!groups.isEmpty())
        return true;
    WriteDefaultGroupHeadings();
    groups = ReadAccountGroups();
    return !groups.isEmpty();
}

QString AccountGroupHeading(int number)
{
    QList<AccountGroup> groups;
    LoadAccountGroups(groups);
    for (const AccountGroup &g : groups)
        if (g.number == number)
            return g.heading;
    return QString();
}

bool SaveAccountGroup(int number, const QString &heading)
{
    if (number < kFirstAccountGroup || number > kLastAccountGroup || trimBlanks(heading).isEmpty())
        return false;
    return WriteIniString(section(), AccountGroupKey(number), AccountGroupsPath(), heading);
}

GroupDeleteResult DeleteAccountGroup(int number)
{
    const QString path = AccountGroupsPath();
    const QString key = AccountGroupKey(number);
    if (!QFile::exists(path))
        return GroupDeleteResult::Missing;
    const bool had = !ReadIniString(section(), key, QString(), path).isEmpty();
    if (!DeleteIniKey(section(), key, path, 1))
        return GroupDeleteResult::Failed;
    // The rewrite matches the key's line exactly; a line it did not take
    // (another case, blanks before "=") would still be read.
    if (!ReadIniString(section(), key, QString(), path).isEmpty())
        return GroupDeleteResult::Failed;
    return had ? GroupDeleteResult::Deleted : GroupDeleteResult::Missing;
}

bool RestoreDefaultAccountGroups()
{
    // One rewrite of the file: the section goes and the defaults come in
    // the same write, so no stop leaves the file without headings.
    const QString path = AccountGroupsPath();
    QByteArray kept;
    if (!withoutSection(path, section(), &kept))
        return false;
    ini::Document doc;
    doc.setBytes(kept);
    for (const auto &[key, heading] : DefaultGroupHeadings())
        if (doc.setValue(section(), key, heading) != ini::WriteResult::Ok)
            return false;
    return doc.save(path) && !ReadAccountGroups().isEmpty();
}
