// A lock that several processes, on this computer or on others sharing a
// folder, take before they change or read a group of files in it: an
// open-file-description lock (fcntl F_OFD_SETLK) over a lock file of its
// own beside them. A writer holds it alone; readers share it with each
// other. The system drops the lock when its holder ends, whether it ends
// normally, is killed or its computer goes down (the network file
// system's lock service then lets it go), so a lock is never left behind
// by a crash and nothing has to judge a lock "stale". The lock file
// itself stays in the folder: removing it on release would let a process
// that opened it before the removal and one that creates it afresh hold
// two different files, which network file systems with cached names can
// not rule out. It is empty and readable and writable by everyone, so
// another user sharing the folder can take it too.
//
// Not here: what the lock guards and what is done under it.
#pragma once

#include <QString>

class FileLock {
public:
    enum class Mode {
        Alone,  // a writer: no other holder at all
        Shared, // a reader: other readers, no writer
    };
    enum class Result {
        Held,    // taken
        Busy,    // another process held it for the whole wait
        NoLocks, // the file system refuses the lock (ENOLCK, ENOSYS, EOPNOTSUPP,
                 // EINVAL: NFS v3 without a reachable lock manager and the
                 // like); nothing is held. A mount that keeps locks on the
                 // one computer only (NFS "nolock", SMB "nobrl") answers
                 // Held, and the lock then keeps apart that computer's
                 // processes alone
        Failed,  // the lock file could not be opened or made; error() tells why
    };

    explicit FileLock(const QString &path);
    ~FileLock(); // lets the lock go
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock, trying again for up to waitMs milliseconds while
    // another process holds it. A reader that may not write into the
    // folder opens the lock file for reading and takes its share that
    // way; where there is no lock file to open, it gets Failed (ENOENT,
    // EACCES, EROFS).
    Result take(Mode mode, int waitMs);
    void release();
    bool isHeld() const { return m_fd >= 0; }
    // errno of the last Failed or NoLocks.
    int error() const { return m_error; }
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
};
