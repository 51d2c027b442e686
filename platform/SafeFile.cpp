// Whole-file writes and the durable folder changes under them, and the
// test seam that records them and makes their system calls fail.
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

// A failure made for a test: the countdown'th call fails with err.
struct Fault {
    int err = 0; // 0: none
    int countdown = 0;
    bool onward = false;
};
Fault gFaults[int(testing::SystemCall::Fchmod) + 1]; // Fchmod is the last call

// True (errno set) when this call of call is to fail.
bool injected(testing::SystemCall call)
{
    Fault &f = gFaults[int(call)];
    if (f.err == 0)
        return false;
    if (f.countdown > 1) {
        --f.countdown;
        return false;
    }
    const int err = f.err;
    if (!f.onward)
        f = Fault();
    errno = err;
    return true;
}

// The system calls that can fail by the test seam.
int sysFsync(int fd, testing::SystemCall call)
{
    return injected(call) ? -1 : ::fsync(fd);
}

int sysRename(const char *from, const char *to)
{
    return injected(testing::SystemCall::Rename) ? -1 : std::rename(from, to);
}

int sysRenameNoReplace(const char *from, const char *to)
{
    return injected(testing::SystemCall::RenameNoReplace)
               ? -1
               : ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int sysLink(const char *existing, const char *newName)
{
    return injected(testing::SystemCall::Link) ? -1 : ::link(existing, newName);
}

int sysFchmod(int fd, mode_t mode)
{
    return injected(testing::SystemCall::Fchmod) ? -1 : ::fchmod(fd, mode);
}

// errno of a call the file system does not support at all, as opposed to
// one that failed (FAT and FUSE mounts answer EPERM, ENOSYS or ENOTSUP to
// chmod and link).
bool unsupported(int err)
{
    return err == EPERM || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP;
}

void setOutcome(Outcome *outcome, Outcome value)
{
    if (outcome)
        *outcome = value;
}

// The end of a change that is in place: syncs its folder and tells
// whether that worked. Always true: the change is made either way.
bool settle(const QString &folder, Outcome *outcome)
{
    setOutcome(outcome, syncFolder(folder) ? Outcome::Done : Outcome::NotDurable);
    return true;
}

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


// True when path still names the file open at fd (the same file on the
// same device): between opening and locking, another computer may have
// removed it, and its name may even be another file's by now.
bool stillNamed(int fd, const QByteArray &path)
{
    struct stat open, named;
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0
           && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

bool lockWhole(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end, however far it grows
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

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
    QByteArray temp;
    int fd = -1;
    // The file is locked as soon as it is made, before a byte is written:
    // a clean-up on another computer removes only files it can lock. One
    // that got to the new file first (its clock far ahead, so the file
    // looked old) has it or has removed it: the write starts again under
    // a new name.
    for (int attempt = 0; fd < 0 && attempt < 5; ++attempt) {
        temp = native(path + QStringLiteral(".yeni~XXXXXX"));
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        if (lockWhole(fd, F_WRLCK) ? stillNamed(fd, temp)
                                   : !(errno == EAGAIN || errno == EACCES))
            break; // locked and still ours, or no such locks on this file system
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        errno = EAGAIN;
        return -1;
    }
    // The file keeps the permissions of the one it replaces, so another
    // user sharing the folder can still read and write it. A file system
    // that has no permissions to set (FAT, some FUSE and network mounts)
    // gives every file the same ones: the write goes on with those.
    struct stat st;
    const mode_t mode = ::stat(native(path).constData(), &st) == 0 ? (st.st_mode & 07777)
                                                                  : newFileMode();
    if (sysFchmod(fd, mode) != 0 && !unsupported(errno)) {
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
    return sysFsync(fd, testing::SystemCall::Fsync) == 0;
}

bool syncFolder(const QString &folder)
{
    record(testing::Call::SyncFolder, QDir::cleanPath(folder));
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder (EINVAL); their folder changes
    // are as durable as they get.
    const bool ok = sysFsync(fd, testing::SystemCall::FolderSync) == 0 || errno == EINVAL;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

bool syncFolderOf(const QString &path)
{
    return syncFolder(QFileInfo(path).absolutePath());
}

bool renameOver(const QString &from, const QString &to, Outcome *outcome)
{
    record(testing::Call::Rename, from, to);
    setOutcome(outcome, Outcome::Failed);
    if (sysRename(native(from).constData(), native(to).constData()) != 0)
        return false;
    return settle(QFileInfo(to).absolutePath(), outcome);
}

bool renameNew(const QString &from, const QString &to, Outcome *outcome)
{
    record(testing::Call::Rename, from, to);
    setOutcome(outcome, Outcome::Failed);
    const QByteArray f = native(from), t = native(to);
    if (sysRenameNoReplace(f.constData(), t.constData()) == 0)
        return settle(QFileInfo(to).absolutePath(), outcome);
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: a link never replaces.
    if (sysLink(f.constData(), t.constData()) == 0) {
        ::unlink(f.constData());
        return settle(QFileInfo(to).absolutePath(), outcome);
    }
    if (!unsupported(errno))
        return false;
    // Nor hard links (FAT): a plain rename when the name is free just
    // before it.
    struct stat st;
    if (::lstat(t.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT || sysRename(f.constData(), t.constData()) != 0)
        return false;
    return settle(QFileInfo(to).absolutePath(), outcome);
}

bool remove(const QString &path, Outcome *outcome)
{
    record(testing::Call::Remove, path);
    if (::unlink(native(path).constData()) != 0) {
        const bool gone = errno == ENOENT;
        setOutcome(outcome, gone ? Outcome::Done : Outcome::Failed);
        return gone;
    }
    return settle(QFileInfo(path).absolutePath(), outcome);
}

bool makeFolder(const QString &path, Outcome *outcome)
{
    setOutcome(outcome, Outcome::Done);
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).absolutePath();
    Outcome above = Outcome::Done;
    if (parent != clean && !makeFolder(parent, &above)) {
        setOutcome(outcome, Outcome::Failed);
        return false;
    }
    record(testing::Call::MakeFolder, clean);
    if ((::mkdir(native(clean).constData(), 0777) != 0 && errno != EEXIST)
        || !QFileInfo(clean).isDir()) {
        setOutcome(outcome, Outcome::Failed);
        return false;
    }
    Outcome here = Outcome::Done;
    settle(parent, &here);
    setOutcome(outcome, above == Outcome::Done ? here : above);
    return true;
}

void removeWriteLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QStringLiteral(".yeni~");
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-60);
    // Names are compared, not matched as a pattern: a file name may hold
    // "[", "*" or "?", and a pattern matches case-blind on some systems.
    const QFileInfoList found = target.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &leftover : found) {
        const QString name = leftover.fileName();
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix, Qt::CaseSensitive)
            || leftover.lastModified().toUTC() > old)
            continue;
        // The age alone proves nothing in a shared folder (another
        // computer's slow write, clocks apart): a file is removed only when
        // its writer's lock can be had, so no writer holds it any more, and
        // only while its name is still the file that was locked. A file
        // that cannot be opened or locked, also on a file system without
        // such locks, may still be someone's and stays.
        const QByteArray file = native(leftover.absoluteFilePath());
        const int fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (lockWhole(fd, F_RDLCK) && stillNamed(fd, file))
            remove(leftover.absoluteFilePath());
        ::close(fd);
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

void testing::failSystemCall(SystemCall call, int err, int nth, bool onward)
{
    gFaults[int(call)] = Fault{nth > 0 ? err : 0, nth, onward};
}

void testing::clearSystemCallFaults()
{
    for (Fault &f : gFaults)
        f = Fault();
}

} // namespace durable

QString systemError(const QString &path)
{
    return path + QStringLiteral(": ") + durable::errorText();
}

WholeFileRead readWholeFile(const QString &path, QByteArray *bytes, QString *error)
{
    bytes->clear();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return WholeFileRead::Missing;
        if (error)
            *error = systemError(path);
        return WholeFileRead::Failed;
    }
    int err = 0;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    char block[16384];
    while (err == 0) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = errno;
        if (n <= 0)
            break;
        bytes->append(block, n);
    }
    ::close(fd);
    if (err == 0)
        return WholeFileRead::Read;
    bytes->clear();
    errno = err;
    if (error)
        *error = systemError(path);
    return WholeFileRead::Failed;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error,
                    durable::Outcome *outcome)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        if (outcome)
            *outcome = durable::Outcome::Failed;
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
    // The temporary file stays locked until it has its name: a second
    // descriptor of the same opening keeps the lock past the close, whose
    // error (a network folder reports a failed write there) is still seen.
    const int keeper = ::dup(fd);
    const auto letGo = [keeper] {
        if (keeper >= 0)
            ::close(keeper);
    };
    if (::close(fd) != 0) {
        const QString why = durable::errorText();
        ::unlink(temp.constData());
        letGo();
        return fail(why);
    }
    // Once renamed the new file is in place, whether or not its folder
    // could be synced after.
    if (!durable::renameOver(tempPath, path, outcome)) {
        const QString why = durable::errorText();
        ::unlink(temp.constData());
        letGo();
        return fail(why);
    }
    letGo();
    return true;
}
