// Writing files so that they survive a kill and a power cut: a whole file
// goes to a temporary file beside the target, is synced, renamed over the
// target and the folder is synced, so a failure (a full disk, a missing
// folder) leaves the old file as it was and a finished write stays
// finished. Every rename, link and removal that puts a file in place or
// takes one away is followed by a sync of its folder: until then the
// change of the folder may be lost by a power cut, whatever the file
// holds.
//
// A change that is in place but whose folder could not be synced is told
// apart from one that failed (Outcome): the new file is there and the
// old one gone, so callers must not report "nothing changed", only that
// a power cut may still undo it. A sync of a folder that the file system
// cannot sync (EINVAL) counts as done.
//
// Where a file system lacks a feature, the write goes on without it:
// permissions that cannot be set (FAT, some FUSE and network mounts), and
// a rename that must not replace on a file system with neither
// RENAME_NOREPLACE nor hard links.
//
// Not here: what the files hold (their codecs) and the database file,
// which SQLite makes durable itself.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace durable {

// What a change that puts a file or folder in place (or takes a file
// away) came to.
enum class Outcome {
    Done,       // in place, and the folder holding it synced
    NotDurable, // in place, but that folder could not be synced: a power
                // cut may still undo the change
    Failed,     // nothing changed; errno tells why
};

} // namespace durable

// Replaces the file at path by bytes. True when the new file is in place;
// *outcome then tells whether its folder was synced too (NotDurable when
// not). False when it could not be written, with *error; the old file, if
// any, is then unchanged. The temporary file is path + ".yeni~" + six
// characters; such files left by a write that was killed are removed by
// the next write of the same file.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                    durable::Outcome *outcome = nullptr);

// The file's path and the system's reason for the call on it that has
// just failed (errno), as "path: reason": how the program names a file
// it could not read or write. Called before anything else can change
// errno.
QString systemError(const QString &path);

// What reading a whole file came to.
enum class WholeFileRead {
    Read,
    Missing, // no file of that name
    Failed,  // the file is there but could not be read whole (no
             // permission, a folder in its place, a read error)
};

// The whole content of the file at path into *bytes (empty unless Read).
// Only a name that names nothing is Missing; with Failed *error (when
// given) names the file with the system's reason (systemError).
WholeFileRead readWholeFile(const QString &path, QByteArray *bytes, QString *error = nullptr);

namespace durable {

// Writes the file's data to the disk (fsync). False when it cannot.
bool syncFile(int fd, const QString &path);
// Writes all of bytes to fd, going on after interruptions. False on error.
bool writeAll(int fd, const QByteArray &bytes);

// Locks the whole file open at fd without waiting: an open-file-
// description lock (F_OFD_SETLK), which the file's system keeps for as
// long as a descriptor of that opening is open and lets go when the
// holder's process ends, however it ends. Over a network folder that
// passes locks on, the server holds it, so it is seen from every
// computer, as the company file's own locks are; a mount that keeps locks
// on the one computer (NFS "nolock", SMB "nobrl", most FUSE file systems)
// also answers success, and the lock then holds on that computer only. type is F_WRLCK (alone) or F_RDLCK (shared with
// other readers). A writer holds F_WRLCK on its temporary file from the
// moment it makes it until the file has its name or is gone, and the
// clean-up of leftovers must get F_RDLCK before it removes one; a
// transfer pair's lock file is locked the same way (FileLock). False
// with errno EAGAIN/EACCES while another holds a lock, or the error of a
// file system that has no such locks.
bool lockWhole(int fd, short type);
// Creates the temporary file path + ".yeni~" + six characters for a write
// of the file at path, with the permissions that file has (a new file's
// when there is none), after removing leftovers of killed writes. On a
// file system that cannot set permissions (EPERM, ENOSYS, ENOTSUP) the
// file keeps those it was given. The open descriptor, its name in
// *tempPath; -1 (errno set) when it cannot. The file is locked for the
// writer (an open-file-description lock) while a descriptor of this
// opening is open, so no clean-up removes it: a caller keeps one open
// (a dup when it must close the first) until the file has its name.
int createTemporaryFor(const QString &path, QString *tempPath);
// Writes the folder's entries to the disk, so that a rename, link or
// removal in it survives a power cut. True also where the file system
// cannot sync a folder (EINVAL).
bool syncFolder(const QString &folder);
bool syncFolderOf(const QString &path);

// Renames from over to (replacing it) and syncs the folder. True when the
// rename was made, *outcome telling whether the folder sync was too;
// false (nothing changed) when it was not.
bool renameOver(const QString &from, const QString &to, Outcome *outcome = nullptr);
// Renames from to to, which must not exist, and syncs the folder; true
// and *outcome as renameOver. False with errno EEXIST when to exists.
// RENAME_NOREPLACE first; where the file system lacks it, a hard link
// and the removal of from; where it has neither (FAT), a plain rename
// when to is free just before, as QFile::rename does: only a file made in
// that instant could then be replaced.
bool renameNew(const QString &from, const QString &to, Outcome *outcome = nullptr);
// Removes the file and syncs its folder; true when it is gone (also when
// it was not there), *outcome telling whether the folder sync was made.
bool remove(const QString &path, Outcome *outcome = nullptr);
// Creates the folder and those above it that are missing, syncing the
// folder above each one created. False when it is not a folder afterwards;
// *outcome is NotDurable when one of those syncs failed.
bool makeFolder(const QString &path, Outcome *outcome = nullptr);

// Removes what a killed write of the file at path left beside it: files
// named path + ".yeni~" + six characters, not changed for a minute, whose
// writer's lock (createTemporaryFor) can be had, so that no writer on
// any computer still holds them; the age alone cannot tell that in a
// shared folder (a slow write, clocks apart). A file that cannot be
// opened or locked stays. Names are compared as they are, so a file name
// holding "[", "*" or "?" is no pattern.
void removeWriteLeftovers(const QString &path);

// Test only: records the calls above that reach the file system, in order,
// while on; and makes chosen system calls fail as a file system would.
namespace testing {
enum class Call { SyncFile, SyncFolder, Rename, Remove, MakeFolder };
struct CallRecord {
    Call call;
    QString path;   // the file or folder
    QString target; // Rename: the new name
};
// Starts recording afresh (true) or stops it (false).
void recordCalls(bool on);
QList<CallRecord> recordedCalls();

// The system calls that can be made to fail.
enum class SystemCall {
    Fsync,           // of a file (syncFile)
    FolderSync,      // fsync of a folder (syncFolder)
    Rename,          // plain rename(2)
    RenameNoReplace, // renameat2 with RENAME_NOREPLACE
    Link,
    Fchmod,
};
// Makes the nth call of call from now (1: the next one) fail with errno
// err without reaching the file system; with onward, every later one too.
// Faults of different calls hold side by side.
void failSystemCall(SystemCall call, int err, int nth = 1, bool onward = false);
// Clears every fault.
void clearSystemCallFaults();
} // namespace testing

} // namespace durable
