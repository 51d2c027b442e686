// Crash-safety helpers of the tests: the engine's write-failure trigger
// as a scoped guard, a picture of a whole database to compare before
// and after a unit of work that was cut, a record of the file-system
// calls that make a file write durable, and failures of those calls as a
// file system gives them.
#pragma once

#include "platform/Database.h"
#include "platform/SafeFile.h"

#include <QString>
#include <QStringList>

// Makes the nth write from now fail (1: the next one) for this scope.
class FailNthWrite {
public:
    explicit FailNthWrite(int n) { db::testing::failNthWrite(n); }
    ~FailNthWrite() { db::testing::failNthWrite(0); }
    FailNthWrite(const FailNthWrite &) = delete;
    FailNthWrite &operator=(const FailNthWrite &) = delete;
};

// Every row of every table, in rowid order, one line a row: two pictures
// are equal exactly when the tables read row for row the same.
QString DatabaseSnapshot(db::Database &database);

// Records the file-system calls of durable writes (platform/SafeFile.h)
// made in its scope. calls() gives them in order, one text a call, with
// file and folder names only: "sync NAME", "syncdir FOLDER", "rename FROM
// TO", "link FROM TO", "remove NAME", "mkdir FOLDER"; the six random
// characters of a whole-file write's temporary name read "XXXXXX".
class RecordFileCalls {
public:
    RecordFileCalls() { durable::testing::recordCalls(true); }
    ~RecordFileCalls() { durable::testing::recordCalls(false); }
    RecordFileCalls(const RecordFileCalls &) = delete;
    RecordFileCalls &operator=(const RecordFileCalls &) = delete;
    QStringList calls() const;
};

// Makes system calls of durable writes (platform/SafeFile.h) fail in its
// scope, each with the errno a real file system gives; every fault is
// cleared when it ends.
class FailSystemCalls {
public:
    using Call = durable::testing::SystemCall;
    FailSystemCalls() = default;
    ~FailSystemCalls() { durable::testing::clearSystemCallFaults(); }
    FailSystemCalls(const FailSystemCalls &) = delete;
    FailSystemCalls &operator=(const FailSystemCalls &) = delete;

    // The nth call of call from now (1: the next) fails with err; with
    // onward every later one too.
    FailSystemCalls &fail(Call call, int err, int nth = 1, bool onward = false)
    {
        durable::testing::failSystemCall(call, err, nth, onward);
        return *this;
    }
    // A FAT file system through FUSE (fusefat): no permissions to set
    // (ENOSYS), no RENAME_NOREPLACE (EINVAL) and no hard links (EPERM).
    FailSystemCalls &likeFat();
};
