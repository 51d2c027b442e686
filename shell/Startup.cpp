// Program start-up; see the header.
#include "shell/Startup.h"

#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "core/WheelHook.h"
#include "platform/MessageSeam.h"
#include "platform/SafeFile.h"
#include "platform/SettingsStore.h"
#include "shell/ShellState.h"
#include "shell/ViewSettings.h"
#include "shell/start.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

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

// Whether the folder can be listed and written: a folder that exists but
// is not ours to use would only fail later, when a company is created.
bool isUsableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    QTemporaryFile probe(folder + QStringLiteral(".zidurara-XXXXXX"));
    return probe.open();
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
        // Whole or not at all: a half copy would never be replaced, so a
        // file whose read fails is left for a later start.
        QByteArray bytes;
        if (durable::makeFolder(QFileInfo(target).path())
            && readWholeFile(file.filePath(), &bytes) == WholeFileRead::Read)
            writeWholeFile(target, bytes);
    }
}

bool CreateDataFolder()
{
    const QString title = QStringLiteral("Tarvena Zidurara");
    const QString cantOpen = QStringLiteral("Data Dizini Açılamıyor.") + u'\n' + gDataPath;
    // A file (or anything but a folder) by that name: there is a data
    // folder's place, but no folder to open. Start-up goes on, and the
    // login offers the folder settings.
    const QFileInfo standing(QDir::cleanPath(gDataPath));
    if (standing.exists() && !standing.isDir()) {
        MsgBox(cantOpen, vbQuestion | vbOKOnly, title);
        return true;
    }
    if (!durable::makeFolder(gDataPath)) {
        MsgBox(QStringLiteral("Data Dizini Yaratılamıyor.") + u'\n' + gDataPath + u'\n' +
                   QStringLiteral("Hata Kodu:") + QStringLiteral("0"),
               vbQuestion | vbOKOnly, title);
        EndProgram();
        return false;
    }
    if (!isUsableFolder(gDataPath)) {
        MsgBox(cantOpen, vbQuestion | vbOKOnly, title);
        return true;
    }
    MsgBox(QStringLiteral("Yeni Data Dizini Yaratıldı") + u'\n' + gDataPath,
           vbInformation | vbOKOnly, title);
    return true;
}

bool Main(const QStringList &arguments, const QString &shippedFolder)
{
    // The number separators are not written: the program's number texts
    // use "." and "," whatever the system says.
    ClearWheelHooks();
    gThemeFolder = QStringLiteral("image/soft/");
    // The folders of the last run; a stored value that holds "\" is read
    // with either separator.
    const QString storedProgram = registryValue("PrgPath");
    const QString storedData = registryValue("DataPath");
    gProgramPath = storedProgram.isEmpty() ? QString() : FolderValue(storedProgram);
    gDataPath = storedData;
    // A command line names the data folder of this run, unchanged.
    const QString commandLine = arguments.join(u' ');
    if (!commandLine.isEmpty())
        gDataPath = commandLine;
    gDataPath = FolderValue(gDataPath);
    gComputerName = ComputerName();
    // First run: no program folder stored, or no data folder stored with
    // it (which would otherwise make the data folder "/"). A stored
    // program folder is kept; the command line is not used.
    if (storedProgram.isEmpty() || storedData.isEmpty()) {
        if (gProgramPath.isEmpty())
            gProgramPath = DefaultProgramFolder();
        gDataPath = gProgramPath + QStringLiteral("MuhData/");
        durable::makeFolder(gProgramPath);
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
    // The company and the user of the last login are proposed.
    gCompanyCode = settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                        QStringLiteral("firmpath"), QString());
    gUserName = settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                     QStringLiteral("lastuser"), QStringLiteral("Tarvena"));
    // Until the main window reads the company parameters.
    gAmountDecimals = 2;
    // The help file is gProgramPath + "lomb.chm"; the Help menu opens it.
    // A missing colour record of the default theme keeps the colours in
    // force.
    LoadColorScheme();
    ShowLoginWindow();
    return !gProgramEnded;
}
