// Two computers on one company file: walks by keys that do not survive a
// conversion while the other computer writes, edits and deletes of a
// record the other computer changed or removed, a file the other computer
// holds past the busy timeout, a unit of work waiting for the other
// computer's lock, network folders, the change stamp and the read of one
// committed state that ends under the file's read lock (let go however
// the read ends).
#include "RecordAccessFixture.h"

#include "support/OtherComputer.h"

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

using RecordAccessTwoComputersTest = RecordAccessFixture;

namespace {

// The other computer commits a write of its own, unrelated to the walk:
// every cursor of this computer must read again from where it stands.
void commitElsewhere(DatabaseHandle &other)
{
    ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("UPDATE sayac SET n = n + 1")));
}

// The numbers a walk by index meets, one move at a time, while the other
// computer commits between every two moves. At most 100 moves.
QList<int> walkWhileOtherWrites(RecordsetHandle &rs, const QString &index, bool forward,
                                DatabaseHandle &other)
{
    QList<int> seen;
    if (!TrySetIndex(rs, index))
        return seen;
    for (bool on = forward ? TryMoveFirst(rs) : TryMoveLast(rs); on && seen.size() < 100;
         on = forward ? TryMoveNext(rs) : TryMovePrevious(rs)) {
        seen.append(ReadField(rs, QStringLiteral("no")).toLong());
        commitElsewhere(other);
    }
    return seen;
}

} // namespace

// Written by another program or by SQL: a REAL in a Currency field, a
// double in a Single field, dates in other forms. Read and bound again
// they would differ from what the index holds.
TEST_F(RecordAccessTwoComputersTest, WalkByRealDateOrCurrencyKeyNeitherRepeatsNorSkipsWhileOtherWrites)
{
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, path()));
    const struct {
        int no;
        FieldValue tarih, tutar, oran, mik;
    } rows[] = {
        {1, QStringLiteral("2003-02-01 00:00:00"), 1.5, 0.1, 0.1},
        {2, QStringLiteral("2003-02-01"), 1.5, 0.1, 0.1},
        {3, QStringLiteral("2003-02-01 00:00:00"), 2.5, 0.1, 1e-300},
        {4, QStringLiteral("37653.5"), FieldValue(Currency::fromRaw(2)), 0.30000000000000004, 0.3},
        {5, QStringLiteral("2003-2-1"), 1.5, 0.1, 0.1},
        {6, QStringLiteral("2003-02-01 00:00:00"), FieldValue(Currency::fromRaw(15000)), 0.1, 2.0},
        {7, FieldValue::null(), FieldValue::null(), FieldValue::null(), FieldValue::null()},
        {8, QStringLiteral("2003-02-01 00:00:00"), 1.5, 0.1, 0.1},
    };
    for (const auto &r : rows)
        ASSERT_TRUE(TryExecuteSql(other,
                                  QStringLiteral("INSERT INTO kayit (no, tarih, tutar, oran, mik) "
                                                 "VALUES (?1, ?2, ?3, ?4, ?5)"),
                                  {FieldValue(int32_t(r.no)), r.tarih, r.tutar, r.oran, r.mik}));

    for (const char *key : {"tarih", "tutar", "oran", "mik"}) {
        const QString index = QString::fromLatin1(key);
        EXPECT_EQ(walkWhileOtherWrites(rs, index, true, other),
                  numbersBy(database, index + QStringLiteral(", rowid")))
            << key << " forward";
        EXPECT_EQ(walkWhileOtherWrites(rs, index, false, other),
                  numbersBy(database, index + QStringLiteral(" DESC, rowid DESC")))
            << key << " backward";
    }
}

// What the other computer did to the record this computer stands on,
// before this computer saves or deletes it: in every case nothing may be
// written, and the other computer's work stays as it left it.
TEST_F(RecordAccessTwoComputersTest, EditOrDeleteOfARecordTheOtherComputerChangedAnswersFalse)
{
    const struct {
        const char *what;
        const char *sql;         // run by the other computer
        bool writeHereMeanwhile; // this computer writes elsewhere before editing
        int records;             // in the table afterwards
    } cases[] = {
        {"deleted", "DELETE FROM kayit WHERE no = 3", false, 2},
        {"deleted, its rowid taken by a new record",
         "DELETE FROM kayit WHERE no = 3; INSERT INTO kayit (no, isim) VALUES (9, 'yeni')", false, 3},
        {"deleted, rowid taken, then a write here",
         "DELETE FROM kayit WHERE no = 3; INSERT INTO kayit (no, isim) VALUES (9, 'yeni')", true, 3},
        {"changed", "UPDATE kayit SET isim = 'başka' WHERE no = 3", false, 3},
    };
    enum Action { Edit, EditNothing, Delete };
    for (const auto &c : cases) {
        for (Action action : {Edit, EditNothing, Delete}) {
            const std::string label = std::string(c.what) + (action == Edit ? ", edit"
                                                             : action == EditNothing ? ", edit nothing"
                                                                                     : ", delete");
            ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("DELETE FROM kayit"))) << label;
            for (int no = 1; no <= 3; ++no)
                ASSERT_TRUE(add(no, QStringLiteral("ilk"))) << label;
            ASSERT_TRUE(SeekEqual(rs, QStringLiteral("no"), FieldValue(int32_t(3)))) << label;

            DatabaseHandle other;
            ASSERT_TRUE(TryOpenDatabase(other, path()));
            ASSERT_EQ(sqlite3_exec(other->handle(), c.sql, nullptr, nullptr, nullptr), 0) << label;
            const QString before = storedRow(other, 3) + storedRow(other, 9);
            if (c.writeHereMeanwhile) {
                ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("UPDATE sayac SET n = n + 1")));
            }

            bool done = false;
            switch (action) {
            case Edit:
                if (TryEdit(rs)) {
                    WriteField(rs, QStringLiteral("isim"), FieldValue(QStringLiteral("burada")));
                    done = TryUpdate(rs);
                }
                break;
            case EditNothing:
                done = TryEdit(rs) && TryUpdate(rs);
                break;
            case Delete:
                done = TryDelete(rs);
                break;
            }
            EXPECT_FALSE(done) << label;
            EXPECT_TRUE(database->lastError().contains(QStringLiteral("changed or deleted")))
                << label << ": " << database->lastError().toStdString();
            EXPECT_EQ(storedRow(other, 3) + storedRow(other, 9), before) << label;
            EXPECT_EQ(numbersBy(other, QStringLiteral("no")).size(), c.records) << label;
            TryCloseDatabase(other);
            TryMoveFirst(rs); // nothing pending for the next case
        }
    }
}

// After a move has read the record again, this computer's edit goes
// through; a change to another record is no reason to refuse it.
TEST_F(RecordAccessTwoComputersTest, EditAfterReadingTheOtherComputersChangeIsSaved)
{
    for (int no = 1; no <= 3; ++no)
        ASSERT_TRUE(add(no, QStringLiteral("ilk")));
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, path()));
    ASSERT_TRUE(SeekEqual(rs, QStringLiteral("no"), FieldValue(int32_t(3))));
    ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("UPDATE kayit SET isim = 'öteki' WHERE no = 1")));
    ASSERT_TRUE(TryEdit(rs));
    WriteField(rs, QStringLiteral("isim"), FieldValue(QStringLiteral("burada")));
    EXPECT_TRUE(TryUpdate(rs));

    ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("UPDATE kayit SET kod = '120' WHERE no = 3")));
    ASSERT_TRUE(SeekEqual(rs, QStringLiteral("no"), FieldValue(int32_t(3))));
    EXPECT_EQ(ReadField(rs, QStringLiteral("kod")).toText(), QStringLiteral("120"));
    ASSERT_TRUE(TryEdit(rs));
    WriteField(rs, QStringLiteral("isim"), FieldValue(QStringLiteral("yine")));
    EXPECT_TRUE(TryUpdate(rs));
    EXPECT_EQ(ReadField(rs, QStringLiteral("isim")).toText(), QStringLiteral("yine"));
    ASSERT_TRUE(TryEdit(rs)); // the record as saved is the one read now
    WriteField(rs, QStringLiteral("isim"), FieldValue(QStringLiteral("son")));
    EXPECT_TRUE(TryUpdate(rs));
    EXPECT_TRUE(TryDelete(rs));
    EXPECT_EQ(numbersBy(other, QStringLiteral("no")), (QList<int>{1, 2}));
}

// The other computer holds the file (an exclusive lock) past the busy
// timeout: moves, seeks and opens fail, and none of them looks like the
// end of the table or a missing key.
TEST_F(RecordAccessTwoComputersTest, MoveThatCannotReadIsNotTheEndOfTheTable)
{
    {
        Transaction work(database);
        for (int no = 1; no <= 600; ++no)
            ASSERT_TRUE(add(no));
        ASSERT_TRUE(work.commit());
    }
    ShortBusyTimeout shortWait(50);
    DatabaseHandle here, other;
    ASSERT_TRUE(TryOpenDatabase(here, path()));
    ASSERT_TRUE(TryOpenDatabase(other, path()));
    RecordsetHandle walk;
    ASSERT_TRUE(TryOpenRecordset(here, walk, QStringLiteral("kayit")));
    ASSERT_TRUE(TrySetIndex(walk, QStringLiteral("no")));
    ASSERT_TRUE(TryMoveFirst(walk));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(TryMoveNext(walk));
    ASSERT_EQ(ReadField(walk, QStringLiteral("no")).toLong(), 11);

    commitElsewhere(other);
    ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("BEGIN EXCLUSIVE")));
    EXPECT_FALSE(TryMoveNext(walk));
    EXPECT_FALSE(IsEof(walk));
    EXPECT_TRUE(LastMoveFailed(walk));
    EXPECT_FALSE(LastMoveError(walk).isEmpty());
    EXPECT_FALSE(TryMoveFirst(walk));
    EXPECT_FALSE(IsBof(walk));
    EXPECT_FALSE(IsEof(walk));
    EXPECT_TRUE(LastMoveFailed(walk));
    EXPECT_FALSE(SeekEqual(walk, QStringLiteral("no"), FieldValue(int32_t(5))));
    EXPECT_TRUE(LastMoveFailed(walk));

    RecordsetHandle late;
    EXPECT_FALSE(TryOpenRecordset(here, late, QStringLiteral("kayit")));
    EXPECT_TRUE(LastOpenFailed(here));
    EXPECT_FALSE(late);

    EXPECT_TRUE(ReportReadFailure(walk));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Kayıtlar Okunamadı.\nVeri dosyası başka bir bilgisayarda kullanılıyor "
                             "olabilir; işlem tamamlanamadı."));
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);

    // Released: the walk goes on from where it stood, nothing skipped.
    ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("ROLLBACK")));
    ASSERT_TRUE(TryMoveNext(walk));
    EXPECT_FALSE(LastMoveFailed(walk));
    EXPECT_EQ(ReadField(walk, QStringLiteral("no")).toLong(), 12);
    int count = 12;
    while (TryMoveNext(walk))
        ++count;
    EXPECT_EQ(count, 600);
    EXPECT_TRUE(IsEof(walk));
    EXPECT_FALSE(ReportReadFailure(walk));
    EXPECT_TRUE(TryOpenRecordset(here, late, QStringLiteral("kayit")));
    EXPECT_FALSE(LastOpenFailed(here));
}

// A walk sums amounts; on one record the cursor must read it again (its
// own connection wrote meanwhile) while the other computer holds the file
// past the busy timeout, and lets it go at once after. The read answers
// the amount read before, never an empty value that adds as 0, and the
// walk's next move fails so that it says so.
TEST_F(RecordAccessTwoComputersTest, FieldThatCannotBeReadAgainIsNeverEmptyAndStopsTheWalk)
{
    for (int no = 1; no <= 5; ++no) {
        ASSERT_TRUE(TryAddNew(rs));
        WriteField(rs, QStringLiteral("no"), FieldValue(int32_t(no)));
        WriteField(rs, QStringLiteral("tutar"), FieldValue(Currency::fromRaw(no * 10000)));
        ASSERT_TRUE(TryUpdate(rs));
    }
    ShortBusyTimeout shortWait(50);
    DatabaseHandle here, other;
    ASSERT_TRUE(TryOpenDatabase(here, path()));
    ASSERT_TRUE(TryOpenDatabase(other, path()));
    RecordsetHandle walk;
    ASSERT_TRUE(TryOpenRecordset(here, walk, QStringLiteral("kayit")));
    ASSERT_TRUE(TrySetIndex(walk, QStringLiteral("no")));

    Currency sum;
    QList<int> summed;
    for (bool on = TryMoveFirst(walk); on; on = TryMoveNext(walk)) {
        const int no = ReadField(walk, QStringLiteral("no")).toLong();
        const bool busy = no == 3;
        if (busy) {
            ASSERT_TRUE(TryExecuteSql(here, QStringLiteral("UPDATE sayac SET n = n + 1")));
            ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("BEGIN EXCLUSIVE")));
        }
        const FieldValue amount = ReadField(walk, QStringLiteral("tutar"));
        EXPECT_FALSE(amount.isEmpty()) << no;
        EXPECT_EQ(amount.toCurrency(), Currency::fromRaw(no * 10000)) << no;
        EXPECT_EQ(LastMoveFailed(walk), busy) << no;
        sum += amount.toCurrency();
        summed.append(no);
        if (busy) {
            ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("ROLLBACK")));
        }
    }
    EXPECT_EQ(summed, (QList<int>{1, 2, 3}));
    EXPECT_EQ(sum, Currency::fromRaw(60000));
    EXPECT_FALSE(IsEof(walk));
    EXPECT_TRUE(ReportReadFailure(walk));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Kayıtlar Okunamadı.\nVeri dosyası başka bir bilgisayarda kullanılıyor "
                             "olabilir; işlem tamamlanamadı."));

    // The walk goes on from the record it stood on, nothing skipped.
    ASSERT_TRUE(TryMoveNext(walk));
    EXPECT_FALSE(LastMoveFailed(walk));
    EXPECT_EQ(ReadField(walk, QStringLiteral("no")).toLong(), 4);
}

// Told once: after ReportReadFailure the next move goes on at once.
TEST_F(RecordAccessTwoComputersTest, FieldReadFailureToldByReportDoesNotStopTheNextMove)
{
    for (int no = 1; no <= 3; ++no)
        ASSERT_TRUE(add(no));
    ShortBusyTimeout shortWait(50);
    DatabaseHandle here, other;
    ASSERT_TRUE(TryOpenDatabase(here, path()));
    ASSERT_TRUE(TryOpenDatabase(other, path()));
    RecordsetHandle cursor;
    ASSERT_TRUE(TryOpenRecordset(here, cursor, QStringLiteral("kayit")));
    ASSERT_TRUE(SeekEqual(cursor, QStringLiteral("no"), FieldValue(int32_t(2))));
    ASSERT_TRUE(TryExecuteSql(here, QStringLiteral("UPDATE sayac SET n = n + 1")));
    ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("BEGIN EXCLUSIVE")));
    EXPECT_EQ(ReadField(cursor, QStringLiteral("no")).toLong(), 2);
    EXPECT_TRUE(ReportReadFailure(cursor));
    ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("ROLLBACK")));
    EXPECT_TRUE(SeekEqual(cursor, QStringLiteral("no"), FieldValue(int32_t(3))));
    EXPECT_FALSE(LastMoveFailed(cursor));
    EXPECT_EQ(dialogs.shown().size(), 1);
}

// On a network folder the header's mapping is not trusted: the engine is
// asked at every move, so a walk meets another computer's commit at once.
TEST_F(RecordAccessTwoComputersTest, NetworkFolderWalkSeesTheOtherComputersCommitAtTheNextMove)
{
    for (int no = 1; no <= 5; ++no)
        ASSERT_TRUE(add(no, QStringLiteral("ilk")));
    {
        FolderKindAs local(db::testing::FolderKind::Local);
        DatabaseHandle plain;
        ASSERT_TRUE(TryOpenDatabase(plain, path()));
        EXPECT_FALSE(plain->isNetworkFolder());
    }
    FolderKindAs network(db::testing::FolderKind::Network);
    DatabaseHandle here;
    ASSERT_TRUE(TryOpenDatabase(here, path()));
    EXPECT_TRUE(here->isNetworkFolder());
    RecordsetHandle walk;
    ASSERT_TRUE(TryOpenRecordset(here, walk, QStringLiteral("kayit")));
    ASSERT_TRUE(TrySetIndex(walk, QStringLiteral("no")));

    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(TryMoveFirst(walk)); // the whole table read ahead
        const QString name = QStringLiteral("tur %1").arg(round);
        ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("UPDATE kayit SET isim = ?1 WHERE no = 2"),
                                  {FieldValue(name)}));
        ASSERT_TRUE(TryMoveNext(walk));
        EXPECT_EQ(ReadField(walk, QStringLiteral("isim")).toText(), name) << round;
        ASSERT_TRUE(add(100 + round));
        int count = 2;
        while (TryMoveNext(walk))
            ++count;
        EXPECT_EQ(count, 6 + round) << round;
    }
}

// The change stamp moves with every commit, this computer's own and the
// other computer's alike, and with nothing else.
TEST_F(RecordAccessTwoComputersTest, ChangeStampMovesWithEveryCommitOfEitherComputerOnly)
{
    ASSERT_TRUE(add(1));
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, path()));
    const struct {
        const char *what;
        std::function<void()> action;
        bool moves;
    } cases[] = {
        {"a statement of this computer", [&] {
             ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("UPDATE sayac SET n = n + 1")));
         }, true},
        {"a record saved through a cursor", [&] { ASSERT_TRUE(add(2)); }, true},
        {"a unit of work of this computer", [&] {
             Transaction work(database);
             ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("UPDATE sayac SET n = n + 1")));
             ASSERT_TRUE(add(3));
             ASSERT_TRUE(work.commit());
         }, true},
        {"a unit of work rolled back", [&] {
             Transaction work(database);
             ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("UPDATE sayac SET n = n + 1")));
         }, false},
        {"reads", [&] {
             EXPECT_EQ(numbersBy(database, QStringLiteral("no")), (QList<int>{1, 2, 3}));
             ASSERT_TRUE(TryMoveFirst(rs));
         }, false},
        {"another computer's commit", [&] {
             ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("UPDATE sayac SET n = n + 1")));
         }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db::ChangeStamp before, after;
        ASSERT_TRUE(database->changeStamp(&before));
        c.action();
        ASSERT_TRUE(database->changeStamp(&after));
        EXPECT_EQ(after != before, c.moves);
    }
}

// The counts of a stamp start again with every connection: a stamp taken
// after the file was closed and opened again is never one taken before,
// though nothing was committed in between.
TEST_F(RecordAccessTwoComputersTest, RegressionAStampOfTheFileOpenedAgainIsNeverOneOfBefore)
{
    db::ChangeStamp before, after;
    {
        DatabaseHandle first;
        ASSERT_TRUE(TryOpenDatabase(first, path()));
        ASSERT_TRUE(first->changeStamp(&before));
        TryCloseDatabase(first);
    }
    DatabaseHandle second;
    ASSERT_TRUE(TryOpenDatabase(second, path()));
    ASSERT_TRUE(second->changeStamp(&after));
    EXPECT_NE(after, before);
    TryCloseDatabase(second);
}

// A read of several statements that meets a commit of the other computer
// at every try used to give up after kStateReadAttempts tries. The last
// try now holds the file's read lock: the other computer's commits wait
// (here: give up at once), and the read finishes with one committed
// state, its cursor batches and streamed rows alike.
TEST_F(RecordAccessTwoComputersTest, RegressionAReadThatKeepsMeetingCommitsFinishesUnderTheReadLock)
{
    {
        Transaction work(database);
        for (int no = 1; no <= 600; ++no) {
            ASSERT_TRUE(TryAddNew(rs));
            WriteField(rs, QStringLiteral("no"), FieldValue(int32_t(no)));
            WriteField(rs, QStringLiteral("tutar"), Currency::fromUnits(1));
            ASSERT_TRUE(TryUpdate(rs));
        }
        ASSERT_TRUE(work.commit());
    }
    OtherComputer other(path());
    ASSERT_TRUE(other.isOpen());
    // Moves an amount from the first record to the last after every
    // query: the two together always hold 2.00, a read that takes one
    // before a commit and the other after it finds 3.00.
    other.commitAfterEveryStatement([](db::Database &d) {
        return d.execute(QStringLiteral("UPDATE kayit SET tutar = tutar - 10000 WHERE no = 1"))
               && d.execute(QStringLiteral("UPDATE kayit SET tutar = tutar + 10000 WHERE no = 600"));
    });
    const ColumnTypes types{{QStringLiteral("tutar"), db::FieldType::Currency}};
    int tries = 0;
    Currency first, walked, last;
    bool writeRefused = false;
    RecordsetHandle walk;
    ASSERT_TRUE(TryOpenRecordset(database, walk, QStringLiteral("kayit")));
    ASSERT_TRUE(TrySetIndex(walk, QStringLiteral("no")));
    const StateRead r = ReadOneState(database, [&] {
        ++tries;
        first = walked = last = Currency();
        auto q = database->openQuery(QStringLiteral("SELECT tutar FROM kayit WHERE no = 1"), {}, types);
        if (!q || !q->hasCurrent())
            return false;
        first = q->field(QStringLiteral("tutar")).toCurrency();
        for (bool on = TryMoveFirst(walk); on; on = TryMoveNext(walk))
            walked += ReadField(walk, QStringLiteral("tutar")).toCurrency();
        if (LastMoveFailed(walk))
            return false;
        if (!TryStreamQuery(database, QStringLiteral("SELECT tutar FROM kayit WHERE no = 600"), {},
                            types, [&](const db::RowValues &v) {
                                last = v[0].toCurrency();
                                return true;
                            }))
            return false;
        if (database->holdsReadLock())
            writeRefused = !TryExecuteSql(database, QStringLiteral("UPDATE sayac SET n = n + 1"))
                           && !TryBeginTrans(database);
        return true;
    });
    other.stop();
    EXPECT_EQ(r, StateRead::Done);
    EXPECT_EQ(tries, kStateReadAttempts + 1);
    EXPECT_GT(other.blocked(), 0);
    EXPECT_TRUE(writeRefused);
    EXPECT_FALSE(database->holdsReadLock());
    EXPECT_EQ(first + last, Currency::fromUnits(2));
    EXPECT_EQ(walked, Currency::fromUnits(600));
    // What the read saw is what the file holds: no commit came after it.
    EXPECT_EQ(last, Currency::fromUnits(1) + Currency::fromUnits(other.commits()));
    // The file is let go: the other computer commits again, and so does
    // this one.
    EXPECT_TRUE(other.commitNow([](db::Database &d) {
        return d.execute(QStringLiteral("UPDATE sayac SET n = n + 1"));
    }));
    EXPECT_TRUE(TryExecuteSql(database, QStringLiteral("UPDATE sayac SET n = n + 1")));
}

// The last try cannot get the read lock (the other computer holds the
// file past the busy timeout): the read fails as a read failure, says so
// with the read-failure message, and holds nothing afterwards.
TEST_F(RecordAccessTwoComputersTest, AReadThatCannotGetTheReadLockFailsAndSaysSo)
{
    ASSERT_TRUE(add(1));
    ShortBusyTimeout shortWait(50);
    DatabaseHandle here, other;
    ASSERT_TRUE(TryOpenDatabase(here, path()));
    ASSERT_TRUE(TryOpenDatabase(other, path()));
    int tries = 0;
    const auto read = [&] {
        ++tries;
        auto q = here->openQuery(QStringLiteral("SELECT count(*) AS n FROM kayit"));
        if (!q)
            return false;
        // The other computer commits after every try, and holds the file
        // from the end of the last one.
        EXPECT_TRUE(TryExecuteSql(other, QStringLiteral("UPDATE sayac SET n = n + 1")));
        if (tries == kStateReadAttempts) {
            EXPECT_TRUE(TryExecuteSql(other, QStringLiteral("BEGIN EXCLUSIVE")));
        }
        return true;
    };
    const StateRead r = ReadOneState(here, read);
    EXPECT_EQ(r, StateRead::ReadFailed);
    EXPECT_EQ(tries, kStateReadAttempts);
    EXPECT_FALSE(here->holdsReadLock());
    EXPECT_TRUE(ReportStateRead(r));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Kayıtlar Okunamadı.\nVeri dosyası başka bir bilgisayarda "
                                         "kullanılıyor olabilir; işlem tamamlanamadı.")});
    // Let go, the file reads and writes as usual.
    ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("ROLLBACK")));
    EXPECT_EQ(ReadOneState(here, [&] { return here->openQuery(QStringLiteral("SELECT 1 AS n")) != nullptr; }),
              StateRead::Done);
    EXPECT_TRUE(TryExecuteSql(here, QStringLiteral("UPDATE sayac SET n = n + 1")));
}

// A read that throws under the file's read lock lets the lock go on its
// way out: the other computer writes right after, and so does this one.
TEST_F(RecordAccessTwoComputersTest, RegressionAReadThatThrowsUnderTheReadLockLetsTheFileGo)
{
    ASSERT_TRUE(add(1));
    ShortBusyTimeout shortWait(50);
    DatabaseHandle here, other;
    ASSERT_TRUE(TryOpenDatabase(here, path()));
    ASSERT_TRUE(TryOpenDatabase(other, path()));
    int tries = 0;
    const auto read = [&]() -> bool {
        ++tries;
        if (here->holdsReadLock())
            throw std::runtime_error("read failed");
        // The other computer commits after every lock-free try.
        EXPECT_TRUE(TryExecuteSql(other, QStringLiteral("UPDATE sayac SET n = n + 1")));
        return true;
    };
    EXPECT_THROW(ReadOneState(here, read), std::runtime_error);
    EXPECT_EQ(tries, kStateReadAttempts + 1);
    EXPECT_FALSE(here->holdsReadLock());
    EXPECT_FALSE(db::testing::readLockHeld());
    EXPECT_TRUE(TryExecuteSql(other, QStringLiteral("UPDATE sayac SET n = n + 1")))
        << other->lastError().toStdString();
    EXPECT_TRUE(TryExecuteSql(here, QStringLiteral("UPDATE sayac SET n = n + 1")))
        << here->lastError().toStdString();
}

// A unit of work waits for another computer's lock, at its begin (another
// writer holds the file) and at its commit (a read under the read lock
// holds it), and goes in once the lock goes; kept out past its whole wait
// it fails, stores nothing, and its message says the file is in use.
TEST_F(RecordAccessTwoComputersTest, AUnitOfWorkWaitsForTheOtherComputerAndPastTheWaitSaysTheFileIsInUse)
{
    const struct {
        const char *what;
        std::function<bool(db::Database &)> hold;
        std::function<void(db::Database &)> release;
    } holders[] = {
        {"a writer", [](db::Database &d) { return d.beginTransaction(); },
         [](db::Database &d) { d.rollback(); }},
        {"a read under the read lock", [](db::Database &d) { return d.beginLockedRead(); },
         [](db::Database &d) { d.endLockedRead(); }},
    };
    for (const auto &h : holders) {
        SCOPED_TRACE(h.what);
        for (const bool outlasts : {false, true}) {
            SCOPED_TRACE(outlasts ? "held past the wait" : "let go within the wait");
            ShortBusyTimeout wait(outlasts ? 300 : 3000);
            DatabaseHandle here;
            ASSERT_TRUE(TryOpenDatabase(here, path()));
            const std::shared_ptr<db::Database> other = db::Database::open(path());
            ASSERT_TRUE(other && h.hold(*other));
            std::thread otherComputer([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(outlasts ? 1000 : 500));
                h.release(*other);
            });
            bool stored = false;
            QString message;
            {
                Transaction work(here);
                stored = work.isActive()
                         && TryExecuteSql(here, QStringLiteral("UPDATE sayac SET n = n + 1"))
                         && work.commit();
                if (!stored)
                    message = WriteFailureText(here, QStringLiteral("Kaydedilemedi."));
            }
            otherComputer.join();
            auto n = here->openQuery(QStringLiteral("SELECT n FROM sayac"));
            ASSERT_TRUE(n && n->hasCurrent());
            if (outlasts) {
                EXPECT_FALSE(stored);
                EXPECT_TRUE(FileInUseElsewhere(here));
                EXPECT_EQ(message, QStringLiteral("Kaydedilemedi.\nVeri Dosyası Başka Bir Bilgisayarda "
                                                  "Kullanılıyor. Biraz sonra yeniden deneyin."));
                EXPECT_EQ(n->field(QStringLiteral("n")).toLong(), 0);
            } else {
                EXPECT_TRUE(stored) << here->lastError().toStdString();
                EXPECT_EQ(n->field(QStringLiteral("n")).toLong(), 1);
                ASSERT_TRUE(TryExecuteSql(here, QStringLiteral("UPDATE sayac SET n = 0")));
            }
            // Another failure that is not a busy file says only its own text.
            EXPECT_FALSE(TryExecuteSql(here, QStringLiteral("UPDATE nosuchtable SET n = 1")));
            EXPECT_EQ(WriteFailureText(here, QStringLiteral("Kaydedilemedi.")),
                      QStringLiteral("Kaydedilemedi."));
        }
    }
}
