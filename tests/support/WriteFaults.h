// Crash-safety helpers of the tests: the engine's write-failure trigger
// as a scoped guard, and a picture of a whole database to compare before
// and after a unit of work that was cut.
#pragma once

#include "platform/Database.h"

#include <QString>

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
