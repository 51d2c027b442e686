// The documents folder, unique plain file names and the hand-over of a
// finished document to the desktop.
#include "platform/OutputFiles.h"

#include "platform/MessageSeam.h"
#include "platform/SafeFile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

namespace output {

QString notDurableText(const QString &path)
{
    return QStringLiteral("Belge kaydedildi:\n%1\nAncak klasörü diske kalıcı olarak yazılamadı; "
                          "bir elektrik kesintisinde belge kaybolabilir.")
        .arg(QDir::toNativeSeparators(path));
}

QString numberedName(const QString &base, int n, const QString &ext)
{
    return n <= 1 ? base + ext : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext);
}

QString documentsFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    // Made durably: a document saved into a folder whose own entry a power
    // cut can take is lost with it. A folder that could not be synced into
    // the one above is no place to save into yet.
    durable::Outcome made = durable::Outcome::Failed;
    if (!durable::makeFolder(dir, &made) || made != durable::Outcome::Done)
        return QString();
    return dir.endsWith(u'/') ? dir : dir + u'/';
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
    for (int n = 1; synced && n < 10000; ++n) {
        const QString path = dir + numberedName(base, n, ext);
        if (QFileInfo::exists(path))
            continue;
        // Never replaces a file that appeared meanwhile; the folder is
        // synced after the rename. Once renamed the document is saved,
        // whether or not that sync worked: it is never removed then.
        durable::Outcome placed = durable::Outcome::Failed;
        if (durable::renameNew(tempPath, path, &placed)) {
            if (placed == durable::Outcome::NotDurable)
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
