// Whole-file writes and the durable folder changes under them.
#include "platform/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace durable {

namespace {

bool gRecording = false;
QList<testing::CallRecord> gCalls;

void record(testing::Call call, const QString &path, const QString &target = QString())
{
    if (gRecording)
        gCalls.append({call, path, target});
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The mode a new file gets from open(): 0666 less the process's umask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

QString errorText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

int createTemporaryFor(const QString &path, QString *tempPath)
{
    removeWriteLeftovers(path);
    QByteArray temp = native(path + QStringLiteral(".yeni~XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    // The file keeps the permissions of the one it replaces, so another
    // user sharing the folder can still read and write it.
    struct stat st;
    const mode_t mode = ::stat(native(path).constData(), &st) == 0 ? (st.st_mode & 07777)
                                                                  : newFileMode();
    if (::fchmod(fd, mode) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temp.constData());
        errno = saved;
        return -1;
    }
    *tempPath = QFile::decodeName(temp);
    return fd;
}

bool syncFile(int fd, const QString &path)
{
    record(testing::Call::SyncFile, path);
    return ::fsync(fd) == 0;
}

bool syncFolder(const QString &folder)
{
    record(testing::Call::SyncFolder, QDir::cleanPath(folder));
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder (EINVAL); their folder changes
    // are as durable as they get.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

bool syncFolderOf(const QString &path)
{
    return syncFolder(QFileInfo(path).absolutePath());
}

bool renameOver(const QString &from, const QString &to)
{
    record(testing::Call::Rename, from, to);
    if (std::rename(native(from).constData(), native(to).constData()) != 0)
        return false;
    return syncFolderOf(to);
}

bool renameNew(const QString &from, const QString &to)
{
    record(testing::Call::Rename, from, to);
    const QByteArray f = native(from), t = native(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system without RENAME_NOREPLACE: a link never replaces.
        if (::link(f.constData(), t.constData()) != 0)
            return false;
        ::unlink(f.constData());
    }
    return syncFolderOf(to);
}

bool link(const QString &existing, const QString &newName)
{
    record(testing::Call::Link, existing, newName);
    return ::link(native(existing).constData(), native(newName).constData()) == 0;
}

bool remove(const QString &path)
{
    record(testing::Call::Remove, path);
    if (::unlink(native(path).constData()) != 0)
        return errno == ENOENT;
    return syncFolderOf(path);
}

bool makeFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean && !makeFolder(parent))
        return false;
    record(testing::Call::MakeFolder, clean);
    if (::mkdir(native(clean).constData(), 0777) != 0 && errno != EEXIST)
        return false;
    if (!QFileInfo(clean).isDir())
        return false;
    return syncFolder(parent);
}

void removeWriteLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QStringLiteral(".yeni~");
    const QDir folder = target.absoluteDir();
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QFileInfoList found =
        folder.entryInfoList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &leftover : found) {
        // The pattern matches case-blind on some systems: the name must be
        // exactly ours.
        if (!leftover.fileName().startsWith(prefix) || leftover.lastModified().toUTC() > old)
            continue;
        remove(leftover.absoluteFilePath());
    }
}

void testing::recordCalls(bool on)
{
    gRecording = on;
    gCalls.clear();
}

QList<testing::CallRecord> testing::recordedCalls()
{
    return gCalls;
}

} // namespace durable

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QString tempPath;
    const int fd = durable::createTemporaryFor(path, &tempPath);
    if (fd < 0)
        return fail(durable::errorText());
    const QByteArray temp = durable::native(tempPath);
    if (!durable::writeAll(fd, bytes) || !durable::syncFile(fd, tempPath)) {
        const QString why = durable::errorText();
        ::close(fd);
        ::unlink(temp.constData());
        return fail(why);
    }
    if (::close(fd) != 0) {
        const QString why = durable::errorText();
        ::unlink(temp.constData());
        return fail(why);
    }
    if (!durable::renameOver(tempPath, path)) {
        const QString why = durable::errorText();
        ::unlink(temp.constData());
        return fail(why);
    }
    return true;
}
