// File access as an ordinary user, for tests of files this user may not
// read: run as root (as the tests run in CI) permissions never stop a
// read. For its scope the guard makes this thread's file access checked
// as the user "nobody" (setfsuid and setfsgid, which also drop root's
// right to pass over permissions); for anyone else it changes nothing.
// The folders from root down to folder are opened to others (folder
// itself writable by all) so that this user can still write there.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

class AsOrdinaryUser {
public:
    static constexpr uid_t kNobody = 65534;

    AsOrdinaryUser(const QString &root, const QString &folder)
    {
        if (::geteuid() == 0) {
            const QString top = QDir::cleanPath(root);
            for (QString f = QDir::cleanPath(folder); f.startsWith(top); f = QFileInfo(f).path()) {
                struct stat st;
                if (::stat(QFile::encodeName(f).constData(), &st) != 0)
                    return;
                const mode_t open = f == QDir::cleanPath(folder) ? 0777 : (st.st_mode & 07777) | 0111;
                ::chmod(QFile::encodeName(f).constData(), open);
                if (f == top)
                    break;
            }
            m_changed = true;
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
            if (int(::setfsuid(uid_t(-1))) != int(kNobody))
                return;
        }
        // This user can write into folder: the test means something.
        const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.probe"));
        const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
            m_ok = true;
        }
    }
    ~AsOrdinaryUser()
    {
        if (m_changed) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

    // False when this user cannot write into folder after all.
    bool ok() const { return m_ok; }

private:
    bool m_changed = false;
    bool m_ok = false;
};
