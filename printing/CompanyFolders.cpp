// Company folders: listing, reading and deleting.
#include "printing/CompanyFolders.h"

#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "core/SystemHelpers.h"
#include "platform/MessageSeam.h"
#include "platform/TurkishText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void inform(const QString &text)
{
    MsgBox(text, vbInformation | vbOKOnly, QString::fromUtf16(kProgramTitle));
}

QString withSlash(const QString &path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace

void ReadCompanyRow(const QString &folder, CompanyFolder &row)
{
    // Falls back to "firma.ini" when no file of that name in any case, such as "FIRMA.INI", is
    // found.
    QString ini = withSlash(folder) + QStringLiteral("firma.ini");
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (name.compare(QStringLiteral("firma.ini"), Qt::CaseInsensitive) == 0) {
            ini = withSlash(folder) + name;
            break;
        }
    row.title = ReadIniString(QStringLiteral("Parametreler"), QStringLiteral("firmaunvani"),
                              QString(), ini);
    // The period is the number at the start of the value, with "0" when the entry is missing.
    row.year = LeadingNumber(ReadIniString(QStringLiteral("Parametreler"),
                                           QStringLiteral("firmadonemi"), QStringLiteral("0"), ini));
}

QList<CompanyFolder> listCompanyFolders(const QString &dataPath)
{
    QList<CompanyFolder> rows;
    // Every subfolder gives a row sorted by name without regard to case, even one without
    // firma.ini, which then has an empty title.
    const QStringList names = QDir(dataPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        CompanyFolder row;
        row.code = name;
        ReadCompanyRow(withSlash(dataPath) + name, row);
        rows.append(row);
    }
    return rows;
}

bool isOpenCompany(const QString &code)
{
    // Turkish upper case makes "izmir" and "İZMİR" equal; when no company is open, no code
    // matches.
    const QString open = turkish::toUpper(gCompanyCode.trimmed());
    return !open.isEmpty() && turkish::toUpper(code.trimmed()) == open;
}

bool DeleteCompanyFile(const QString &path)
{
    if (QFile::remove(path))
        return true;
    inform(QDir::toNativeSeparators(path) + QStringLiteral("\nDosyası Silinemiyor."));
    return false;
}

bool RemoveCompanyFolder(const QString &path)
{
    // rmdir removes only an empty folder, so leftover hidden files or subfolders make it fail and
    // show the message.
    if (QDir().rmdir(path))
        return true;
    inform(QDir::toNativeSeparators(path) + QStringLiteral("\nDizini Silinemiyor."));
    return false;
}

bool deleteCompanyFolder(const QString &dataPath, const QString &code)
{
    // The code is matched to an existing subfolder name; both that name and the given code are
    // checked against the open company.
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
        // DeleteCompanyFile comes first in the expression, so each file is still tried after an
        // earlier failure.
        ok = DeleteCompanyFile(path) && ok;
    }
    // The folder removal is tried even after a file failed, so the user sees its message too; the
    // result is true only when every step succeeded.
    return RemoveCompanyFolder(folder) && ok;
}
