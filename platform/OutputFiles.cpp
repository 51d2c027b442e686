// The documents folder, unique plain file names and the hand-over of a
// finished document to the desktop.
#include "platform/OutputFiles.h"

#include "platform/MessageSeam.h"
#include "platform/SafeFile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

namespace output {

namespace {

// Documents folders this run made whose entries could not be synced into
// the folders above, each with those folders: a document saved there may
// go with its folder in a power cut until one of those syncs works.
QHash<QString, QStringList> g_unsyncedFolders;

// The folders that making dir creates entries in: the one above each
// folder of dir's path that does not exist yet.
QStringList foldersAboveMissing(const QString &dir)
{
    QStringList above;
    QString f = QDir::cleanPath(QDir(dir).absolutePath());
    while (!QFileInfo::exists(f)) {
        const QString parent = QFileInfo(f).absolutePath();
        if (parent == f)
            break;
        above.prepend(parent);
        f = parent;
    }
    return above;
}

QString folderKey(const QString &dir)
{
    return QDir::cleanPath(QDir(dir).absolutePath());
}

// True when the documents folder dir is known to be on the disk with its
// entry: made before this run, or made and synced (now, if not before).
bool folderDurable(const QString &dir)
{
    const auto pending = g_unsyncedFolders.find(folderKey(dir));
    if (pending == g_unsyncedFolders.end())
        return true;
    for (const QString &f : std::as_const(*pending))
        if (!durable::syncFolder(f))
            return false;
    g_unsyncedFolders.erase(pending);
    return true;
}

} // namespace

QString notDurableText(const QString &path)
{
    return QStringLiteral("Belge kaydedildi:\n%1\nAncak klasörü diske kalıcı olarak yazılamadı; "
                          "bir elektrik kesintisinde belge kaybolabilir.")
        .arg(QDir::toNativeSeparators(path));
}

QString numberedName(const QString &base, int n, const QString &ext)
{
    // Joined, not formatted: a title may hold "%1" or "50%".
    return n <= 1 ? base + ext : base + QStringLiteral(" (") + QString::number(n) + u')' + ext;
}

QString documentsFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    // Made durably: a document saved into a folder whose own entry a power
    // cut can take is lost with it. A folder made whose entry could not be
    // synced is still used, as any other change that is in place but not
    // durable: every document saved into it retries the sync and warns
    // while it fails (publishDocument).
    const QStringList above = foldersAboveMissing(dir);
    durable::Outcome made = durable::Outcome::Failed;
    if (!durable::makeFolder(dir, &made))
        return QString();
    if (made == durable::Outcome::NotDurable)
        g_unsyncedFolders.insert(folderKey(dir), above);
    return dir;
}

QString plainFileBase(const QString &title, const QString &fallback)
{
    static const QString bad = QStringLiteral("/\\:*?\"<>|");
    QString name;
    for (QChar c : title)
        name += (c.unicode() < 0x20 || c.unicode() == 0x7F || bad.contains(c)) ? QChar(u'_') : c;
    name = name.trimmed();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    name = name.left(100).trimmed();
    return name.isEmpty() ? fallback : name;
}

QString newTemporaryDocument(const QString &ext, QString *error)
{
    const QString dir = documentsFolder();
    if (dir.isEmpty()) {
        *error = QStringLiteral("Belgeler klasörü oluşturulamadı.");
        return QString();
    }
    QTemporaryFile f(dir + QStringLiteral(".zidurara-XXXXXX") + ext);
    f.setAutoRemove(false);
    if (!f.open()) {
        *error = QStringLiteral("%1 klasörüne yazılamıyor.").arg(QDir::toNativeSeparators(dir));
        return QString();
    }
    return f.fileName();
}

QString publishDocument(const QString &tempPath, const QString &base, const QString &ext,
                        QString *error)
{
    const QString dir = QFileInfo(tempPath).absolutePath() + u'/';
    // The data reaches the disk before the name does: after a power cut
    // the document is there whole or not at all.
    const int fd = ::open(QFile::encodeName(tempPath).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && durable::syncFile(fd, tempPath);
    if (fd >= 0)
        ::close(fd);
    // The folder's own entry first, when it could not be synced when the
    // folder was made: the document is saved either way, and the user is
    // warned as for a folder that cannot be synced after the rename.
    const bool folderOnDisk = synced && folderDurable(dir);
    for (int n = 1; synced && n < 10000; ++n) {
        const QString path = dir + numberedName(base, n, ext);
        if (QFileInfo::exists(path))
            continue;
        // Never replaces a file that appeared meanwhile; the folder is
        // synced after the rename. Once renamed the document is saved,
        // whether or not that sync worked: it is never removed then.
        durable::Outcome placed = durable::Outcome::Failed;
        if (durable::renameNew(tempPath, path, &placed)) {
            if (placed == durable::Outcome::NotDurable || !folderOnDisk)
                MsgBox(notDurableText(path), vbExclamation);
            return path;
        }
        if (!QFileInfo::exists(tempPath) || !QFileInfo::exists(path))
            break; // failed for another reason than the name being taken
    }
    QFile::remove(tempPath);
    *error = QStringLiteral("%1 klasörüne dosya kaydedilemedi.").arg(QDir::toNativeSeparators(dir));
    return QString();
}

bool openWithDesktop(const QString &path)
{
    if (qEnvironmentVariableIsSet("ZIDURARA_NO_OPEN"))
        return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace output
