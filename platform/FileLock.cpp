// The lock file of a group of files; see the header.
#include "platform/FileLock.h"

#include "platform/SafeFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens the lock file, making it when it is missing; a new one is made
// readable and writable by everyone (whatever the umask), since every user
// sharing the folder must be able to take the lock. A reader that may not
// write into the folder or the file opens it for reading. -1 (errno set)
// when it cannot be opened.
int openLockFile(const QByteArray &path, FileLock::Mode mode)
{
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::fchmod(fd, 0666); // a file system without permissions refuses; it needs none
        return fd;
    }
    if (errno == EEXIST)
        fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && mode == FileLock::Mode::Shared
        && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return fd;
}

} // namespace

FileLock::FileLock(const QString &path) : m_path(path) {}

FileLock::~FileLock()
{
    release();
}

FileLock::Result FileLock::take(Mode mode, int waitMs)
{
    release();
    m_error = 0;
    const QByteArray native = QFile::encodeName(m_path);
    const int fd = openLockFile(native, mode);
    if (fd < 0) {
        m_error = errno;
        return Result::Failed;
    }
    const short type = mode == Mode::Alone ? F_WRLCK : F_RDLCK;
    // Polled rather than waited for (F_OFD_SETLKW), so the wait has an end.
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (durable::lockWhole(fd, type)) {
            m_fd = fd;
            return Result::Held;
        }
        const int err = errno;
        if (err == EINTR)
            continue;
        if ((err == EAGAIN || err == EACCES) && !deadline.hasExpired()) {
            QThread::msleep(5);
            continue;
        }
        ::close(fd);
        m_error = err;
        if (err == EAGAIN || err == EACCES)
            return Result::Busy;
        if (err == ENOLCK || err == ENOSYS || err == EOPNOTSUPP || err == EINVAL)
            return Result::NoLocks;
        return Result::Failed;
    }
}

void FileLock::release()
{
    if (m_fd < 0)
        return;
    // Closing the only descriptor of the open file lets the lock go.
    ::close(m_fd);
    m_fd = -1;
}
