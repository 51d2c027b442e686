// Company folders: listing, reading and deleting; see the header.
#include "core/CompanyFolders.h"

#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "core/SystemHelpers.h"
#include "platform/MessageSeam.h"
#include "platform/SafeFile.h"
#include "platform/TurkishText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

void inform(const QString &text)
{
    MsgBox(text, vbInformation | vbOKOnly, QString::fromUtf16(kProgramTitle));
}

// Appends the slash only when it is missing, so "data" and "data/" both join with a code as
// "data/code".
QString withSlash(const QString &path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace

// A missing title key gives an empty title; a missing year key gives the text "0", whose leading
// number is 0.
void ReadCompanyRow(const QString &folder, CompanyFolder &row)
{
    const QString ini = CompanyParametersFile(folder);
    row.title = ReadIniString(QStringLiteral("Parametreler"), QStringLiteral("firmaunvani"),
                              QString(), ini);
    row.year = LeadingNumber(ReadIniString(QStringLiteral("Parametreler"),
                                           QStringLiteral("firmadonemi"), QStringLiteral("0"), ini));
}

bool listCompanyFolderNames(const QString &dataPath, QStringList *names)
{
    // Cleared first, so every false return leaves the list empty.
    names->clear();
    const QDir dir(dataPath);
    if (dataPath.isEmpty() || !dir.exists() || !dir.isReadable())
        return false;
    QStringList found = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    QList<std::pair<QString, QString>> keyed; // (capitals, name)
    keyed.reserve(found.size());
    for (const QString &name : std::as_const(found))
        keyed.append({turkish::toUpper(name), name});
    // std::pair compares the capitals first and the exact names only on a tie, so names equal in
    // capitals fall in the order of their exact code units.
    std::sort(keyed.begin(), keyed.end());
    for (const auto &k : std::as_const(keyed))
        names->append(k.second);
    return true;
}

QList<CompanyFolder> listCompanyFolders(const QString &dataPath)
{
    QList<CompanyFolder> rows;
    QStringList names;
    // The result is not checked: a folder that cannot be listed leaves names empty, and the list
    // of rows is then empty too.
    listCompanyFolderNames(dataPath, &names);
    for (const QString &name : std::as_const(names)) {
        CompanyFolder row;
        row.code = name;
        ReadCompanyRow(withSlash(dataPath) + name, row);
        rows.append(row);
    }
    return rows;
}

bool isOpenCompany(const QString &code)
{
    const QString open = turkish::toUpper(gCompanyCode.trimmed());
    // An empty open code matches nothing, so with no company open no code counts as the open one.
    return !open.isEmpty() && turkish::toUpper(code.trimmed()) == open;
}

bool DeleteCompanyFile(const QString &path)
{
    // A file that is already gone counts as a failure and is reported like one that could not be
    // removed.
    if (QFileInfo::exists(path) && durable::remove(path))
        return true;
    inform(QDir::toNativeSeparators(path) + QStringLiteral("\nDosyası Silinemiyor."));
    return false;
}

bool RemoveCompanyFolder(const QString &path)
{
    // rmdir removes only an empty folder, so any file left behind makes this fail with its
    // message.
    if (QDir().rmdir(path)) {
        durable::syncFolderOf(QDir::cleanPath(path));
        return true;
    }
    inform(QDir::toNativeSeparators(path) + QStringLiteral("\nDizini Silinemiyor."));
    return false;
}

bool deleteCompanyFolder(const QString &dataPath, const QString &code)
{
    // An empty name means no subfolder matched the trimmed code.
    const QString name = FindSubfolder(dataPath, code.trimmed());
    const QString folder = withSlash(dataPath) + name;
    const QFileInfo info(folder);
    // The open company is never deleted, whatever the caller thought.
    if (name.isEmpty() || isOpenCompany(name) || isOpenCompany(code) || !info.isDir()
        || info.isSymLink()) {
        inform(QStringLiteral("Şirket Silme Hatası"));
        return false;
    }
    // Files directly in the folder; hidden ones, subfolders and special
    // files stay, so the folder then cannot be removed and says so.
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    // A failed file does not stop the loop: every file is tried and the folder is still tried, and
    // ok only records that something failed.
    bool ok = true;
    for (const QString &file : files) {
        const QString path = folder + u'/' + file;
        // A read-only file cannot be deleted, as on the platform the
        // program came from (here the folder alone would decide).
        if (!QFileInfo(path).isWritable() && !QFileInfo(path).isSymLink()) {
            inform(QDir::toNativeSeparators(path) + QStringLiteral("\nDosyası Silinemiyor."));
            ok = false;
            continue;
        }
        // The call comes before && ok, so it still runs after an earlier failure.
        ok = DeleteCompanyFile(path) && ok;
    }
    // The folder removal comes first, so it is tried even when a file failed.
    return RemoveCompanyFolder(folder) && ok;
}
