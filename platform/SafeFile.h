// Writing files so that they survive a kill and a power cut: a whole file
// goes to a temporary file beside the target, is synced, renamed over the
// target and the folder is synced, so a failure (a full disk, a missing
// folder) leaves the old file as it was and a finished write stays
// finished. Every rename, link and removal that puts a file in place or
// takes one away is followed by a sync of its folder: until then the
// change of the folder may be lost by a power cut, whatever the file
// holds.
//
// Not here: what the files hold (their codecs) and the database file,
// which SQLite makes durable itself.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Replaces the file at path by bytes. False when it could not be written;
// the old file, if any, is then unchanged. The temporary file is
// path + ".yeni~" + six characters; such files left by a write that was
// killed are removed by the next write of the same file.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

namespace durable {

// Writes the file's data to the disk (fsync). False when it cannot.
bool syncFile(int fd, const QString &path);
// Writes all of bytes to fd, going on after interruptions. False on error.
bool writeAll(int fd, const QByteArray &bytes);
// Creates the temporary file path + ".yeni~" + six characters for a write
// of the file at path, with the permissions that file has (a new file's
// when there is none), after removing leftovers of killed writes. The open
// descriptor, its name in *tempPath; -1 (errno set) when it cannot.
int createTemporaryFor(const QString &path, QString *tempPath);
// Writes the folder's entries to the disk, so that a rename, link or
// removal in it survives a power cut.
bool syncFolder(const QString &folder);
bool syncFolderOf(const QString &path);

// Renames from over to (replacing it) and syncs the folder.
bool renameOver(const QString &from, const QString &to);
// Renames from to to, which must not exist (never replacing a file that
// appeared meanwhile), and syncs the folder. False with errno EEXIST when
// to exists.
bool renameNew(const QString &from, const QString &to);
// Makes a second name for the file; the folder is not synced (the caller
// syncs it with what follows).
bool link(const QString &existing, const QString &newName);
// Removes the file and syncs its folder; true when it is gone (also when
// it was not there).
bool remove(const QString &path);
// Creates the folder and those above it that are missing, syncing the
// folder above each one created. False when it is not a folder afterwards.
bool makeFolder(const QString &path);

// Removes what a killed write of the file at path left beside it: files
// named path + ".yeni~" + six characters not changed for a minute (a
// younger one may be another computer's write in progress).
void removeWriteLeftovers(const QString &path);

// Test only: records the calls above that reach the file system, in order,
// while on.
namespace testing {
enum class Call { SyncFile, SyncFolder, Rename, Link, Remove, MakeFolder };
struct CallRecord {
    Call call;
    QString path;   // the file or folder
    QString target; // Rename and Link: the new name
};
// Starts recording afresh (true) or stops it (false).
void recordCalls(bool on);
QList<CallRecord> recordedCalls();
} // namespace testing

} // namespace durable
