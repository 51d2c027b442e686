// The online backup of a company file: a copy that fails leaves the
// previous copy as it was, and one that succeeds replaces it whole.
#include "platform/Database.h"

#include "support/ZTest.h"

#include <QDir>
#include <QFile>

namespace {

// Connections opened in its scope wait at most this long for a lock.
class ShortBusyTimeout {
public:
    explicit ShortBusyTimeout(int ms) { db::testing::setBusyTimeout(ms); }
    // 0 is written back whatever was set before, so nested scopes do not restore an outer timeout.
    ~ShortBusyTimeout() { db::testing::setBusyTimeout(0); }
};

int64_t recordsIn(const QString &file)
{
    auto copy = db::Database::open(file);
    if (!copy)
        return -1;
    auto q = copy->openQuery(QStringLiteral("SELECT count(*) AS n FROM kayit"));
    // -1 stands for a copy that cannot be opened, queried or has no result row, which keeps it
    // apart from a count of zero.
    return q && q->hasCurrent() ? q->field(QStringLiteral("n")).toInt64() : -1;
}

} // namespace

class DatabaseBackupTest : public ZTest {};

TEST_F(DatabaseBackupTest, FailedBackupLeavesTheOldBackupByteForByte)
{
    // Declared before both connections are opened, so both get the 50 ms wait and the locked case
    // fails quickly.
    ShortBusyTimeout shortWait(50);
    const QString file = dataDir() + QStringLiteral("lomb.dat");
    const QString backup = dataDir() + QStringLiteral("lomb.ydk");
    auto database = db::Database::create(file);
    ASSERT_TRUE(database);
    db::TableDef t{QStringLiteral("kayit"), {db::FieldDef{QStringLiteral("no"), db::FieldType::Long}}, {}};
    ASSERT_TRUE(database->appendTable(t));
    ASSERT_TRUE(database->execute(QStringLiteral("INSERT INTO kayit (no) VALUES (1)")));
    ASSERT_TRUE(database->backupTo(backup));
    // The first backup holds one record; its bytes are kept to compare after each failing attempt.
    const QByteArray old = readBytes(backup);
    ASSERT_FALSE(old.isEmpty());
    // A second record lets a later successful backup be told apart from the old one: 2 rows
    // instead of 1.
    ASSERT_TRUE(database->execute(QStringLiteral("INSERT INTO kayit (no) VALUES (2)")));

    const struct {
        const char *what;
        void (*cause)(const QString &backup, db::Database &other);
        // end undoes cause, so the next case and the final backup start from a clean state.
        void (*end)(const QString &backup, db::Database &other);
    } cases[] = {
        {"the temporary name is taken by a folder",
         [](const QString &b, db::Database &) {
             // A non-empty folder at the backup path plus ".tmp" takes the temporary name.
             QDir().mkpath(b + QStringLiteral(".tmp/inside"));
         },
         [](const QString &b, db::Database &) {
             QDir(b + QStringLiteral(".tmp")).removeRecursively();
         }},
        {"another computer holds the company file",
         [](const QString &, db::Database &other) {
             // An exclusive transaction on the second connection locks the company file while
             // backupTo runs.
             other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
         },
         [](const QString &, db::Database &other) { other.execute(QStringLiteral("ROLLBACK")); }},
    };
    auto other = db::Database::open(file);
    ASSERT_TRUE(other);
    for (const auto &c : cases) {
        c.cause(backup, *other);
        EXPECT_FALSE(database->backupTo(backup)) << c.what;
        EXPECT_EQ(readBytes(backup), old) << c.what;
        c.end(backup, *other);
        // Once the cause is gone, the untouched old backup must still open and hold its single
        // record.
        EXPECT_EQ(recordsIn(backup), 1) << c.what;
    }

    // A backup that succeeds replaces the old one and leaves nothing else.
    ASSERT_TRUE(database->backupTo(backup));
    EXPECT_EQ(recordsIn(backup), 2);
    // Only lomb.ydk may remain: no temporary file or folder left by the failed attempts or the
    // successful one.
    EXPECT_EQ(QDir(dataDir()).entryList({QStringLiteral("lomb.ydk*")}, QDir::AllEntries),
              QStringList{QStringLiteral("lomb.ydk")});
}
