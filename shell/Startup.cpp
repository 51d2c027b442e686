// Program start-up; see the header.
#include "shell/Startup.h"

#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "core/WheelHook.h"
#include "platform/MessageSeam.h"
#include "platform/SettingsStore.h"
#include "shell/ShellState.h"
#include "shell/ViewSettings.h"
#include "shell/start.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString registryValue(const char *name)
{
    return ReadRegistryString(HKEY_LOCAL_MACHINE, QString::fromUtf16(kFoldersKey),
                              QString::fromLatin1(name));
}

void writeRegistryValue(const char *name, const QString &value)
{
    WriteRegistryString(HKEY_LOCAL_MACHINE, QString::fromUtf16(kFoldersKey),
                        QString::fromLatin1(name), value);
}

} // namespace

QString DefaultProgramFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return FolderValue(base) + QStringLiteral("Tarvena/");
}

void FillProgramFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    if (from.isEmpty() || !source.exists() || QDir(from) == QDir(to))
        return;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        const QString rel = source.relativeFilePath(file.filePath());
        if (file.isExecutable() || rel.startsWith(u'.') || rel.contains(QStringLiteral("/.")))
            continue;
        const QString target = to + rel;
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file.filePath(), target);
    }
}

bool CreateDataFolder()
{
    if (QDir().mkpath(gDataPath)) {
        MsgBox(QStringLiteral("Yeni Data Dizini Yaratıldı") + u'\n' + gDataPath,
               vbInformation | vbOKOnly, QStringLiteral("Tarvena Zidurara"));
        return true;
    }
    MsgBox(QStringLiteral("Data Dizini Yaratılamıyor.") + u'\n' + gDataPath + u'\n' +
               QStringLiteral("Hata Kodu:") + QStringLiteral("0"),
           vbQuestion | vbOKOnly, QStringLiteral("Tarvena Zidurara"));
    EndProgram();
    return false;
}

bool Main(const QStringList &arguments, const QString &shippedFolder)
{
    // 1. The number separators are not written: the program's number texts
    //    use "." and "," whatever the system says.
    // 2.
    ClearWheelHooks();
    // 3.
    gThemeFolder = QStringLiteral("image/soft/");
    // 4. A stored value that holds "\" is read with either separator.
    const QString storedProgram = registryValue("PrgPath");
    const QString storedData = registryValue("DataPath");
    gProgramPath = storedProgram.isEmpty() ? QString() : FolderValue(storedProgram);
    gDataPath = storedData;
    // 5, 6.
    const QString commandLine = arguments.join(u' ');
    if (!commandLine.isEmpty())
        gDataPath = commandLine;
    gDataPath = FolderValue(gDataPath);
    // 7.
    gComputerName = ComputerName();
    // 8. First run: no program folder stored, or no data folder stored
    //    with it (which would otherwise make the data folder "/"). A stored
    //    program folder is kept.
    if (storedProgram.isEmpty() || storedData.isEmpty()) {
        if (gProgramPath.isEmpty())
            gProgramPath = DefaultProgramFolder();
        gDataPath = gProgramPath + QStringLiteral("MuhData/");
        QDir().mkpath(gProgramPath);
        FillProgramFolder(FolderValue(shippedFolder), gProgramPath);
        if (!CreateDataFolder())
            return false;
        writeRegistryValue("PrgPath", gProgramPath);
        writeRegistryValue("DataPath", gDataPath);
    } else {
        // Files shipped with a newer build reach the program folder too;
        // what is there already is never replaced.
        FillProgramFolder(FolderValue(shippedFolder), gProgramPath);
    }
    // 9.
    gCompanyCode = settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                        QStringLiteral("firmpath"), QString());
    gUserName = settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                     QStringLiteral("lastuser"), QStringLiteral("Tarvena"));
    // 10.
    gAmountDecimals = 2;
    // 11. The help file is gProgramPath + "lomb.chm"; the Help menu opens it.
    // 12. A missing colour record keeps the colours in force.
    LoadColorScheme();
    // 13.
    ShowLoginWindow();
    return !gProgramEnded;
}
