// Query cursors walked forward read their rows from the statement as they
// go: every row once, the same rows whatever moves follow, a failed step
// told as a failed move, and the file let go for other computers.
#include "RecordAccessFixture.h"

#include <QCoreApplication>

namespace {

class RecordAccessQueryStreamTest : public RecordAccessFixture {
protected:
    void SetUp() override
    {
        RecordAccessFixture::SetUp();
        Transaction work(database);
        for (int no = 1; no <= kRows; ++no)
            ASSERT_TRUE(add(no, QStringLiteral("K%1").arg(no)));
        ASSERT_TRUE(work.commit());
    }

    static constexpr int kRows = 600;
    const QString byNumber = QStringLiteral("SELECT no, isim FROM kayit ORDER BY no");

    static int number(RecordsetHandle &cursor)
    {
        return ReadField(cursor, QStringLiteral("no")).toLong();
    }

    // Numbers from where the cursor stands to its end.
    static QList<int> rest(RecordsetHandle &cursor)
    {
        QList<int> seen;
        if (IsEof(cursor) || IsBof(cursor))
            return seen;
        do
            seen.append(number(cursor));
        while (TryMoveNext(cursor));
        return seen;
    }

    static QList<int> range(int first, int last)
    {
        QList<int> r;
        for (int n = first; n <= last; ++n)
            r.append(n);
        return r;
    }

    // The other computer's write: true when it could commit.
    static bool otherCommits(DatabaseHandle &other)
    {
        return TryExecuteSql(other, QStringLiteral("UPDATE sayac SET n = n + 1"));
    }
};

TEST_F(RecordAccessQueryStreamTest, ForwardWalkReadsEveryRowOnceAndLetsTheFileGoAtItsEnd)
{
    ShortBusyTimeout shortWait(50);
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, path()));
    QueryDefHandle query;
    RecordsetHandle walk;
    ASSERT_TRUE(OpenSqlRecordset(database, query, walk, byNumber));
    EXPECT_TRUE(IsBof(walk) == false && IsEof(walk) == false);
    EXPECT_EQ(ReadField(walk, QStringLiteral("isim")).toText(), QStringLiteral("K1"));
    EXPECT_EQ(rest(walk), range(1, kRows));
    EXPECT_TRUE(IsEof(walk));
    EXPECT_FALSE(LastMoveFailed(walk));
    EXPECT_FALSE(TryMoveNext(walk));
    // Its statement is done: the other computer commits at once.
    EXPECT_TRUE(otherCommits(other));
}

// Opened by OpenSqlRecordset a cursor counts every row, as it did when it
// was moved to its last row on opening; opened plainly, the rows visited.
TEST_F(RecordAccessQueryStreamTest, CountIsTheWholeResultOrTheRowsVisitedAsBefore)
{
    QueryDefHandle query;
    RecordsetHandle counted;
    ASSERT_TRUE(OpenSqlRecordset(database, query, counted, byNumber));
    EXPECT_EQ(RecordCountOf(counted), kRows);
    EXPECT_EQ(rest(counted), range(1, kRows));
    EXPECT_EQ(RecordCountOf(counted), kRows);

    RecordsetHandle plain;
    ASSERT_TRUE(TryOpenRecordset(database, plain, byNumber));
    EXPECT_EQ(RecordCountOf(plain), 1);
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(TryMoveNext(plain));
    EXPECT_EQ(RecordCountOf(plain), 10);
    ASSERT_TRUE(TryMoveLast(plain));
    EXPECT_EQ(RecordCountOf(plain), kRows);

    RecordsetHandle none;
    EXPECT_FALSE(OpenSqlRecordset(database, query, none,
                                  QStringLiteral("SELECT no FROM kayit WHERE no < 0")));
    EXPECT_TRUE(none);
    EXPECT_TRUE(IsBof(none) && IsEof(none));
    EXPECT_EQ(RecordCountOf(none), 0);
    EXPECT_FALSE(LastMoveFailed(none));
}

// After a forward walk has passed rows, a move back, to the first or last
// row, or to a position, gives the rows a cursor holding the whole result
// gave.
TEST_F(RecordAccessQueryStreamTest, MovesBackAfterAForwardWalkGiveTheSameRows)
{
    struct Case {
        const char *name;
        int walked; // forward moves before
        std::function<bool(RecordsetHandle &)> move;
        int expected; // the number stood on; 0: none
    };
    const Case cases[] = {
        {"previous mid-walk", 299, [](RecordsetHandle &c) { return TryMovePrevious(c); }, 299},
        {"first mid-walk", 299, [](RecordsetHandle &c) { return TryMoveFirst(c); }, 1},
        {"last mid-walk", 10, [](RecordsetHandle &c) { return TryMoveLast(c); }, kRows},
        {"first after the end", kRows, [](RecordsetHandle &c) { return TryMoveFirst(c); }, 1},
        {"previous after the end", kRows,
         [](RecordsetHandle &c) { return TryMovePrevious(c); }, kRows},
        {"position back", 400,
         [](RecordsetHandle &c) {
             SetAbsolutePosition(c, 41);
             return !IsEof(c) && !IsBof(c);
         },
         42},
        {"position ahead", 3,
         [](RecordsetHandle &c) {
             SetAbsolutePosition(c, 99);
             return !IsEof(c) && !IsBof(c);
         },
         100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordsetHandle walk;
        ASSERT_TRUE(TryOpenRecordset(database, walk, byNumber));
        for (int i = 0; i < c.walked; ++i)
            TryMoveNext(walk);
        ASSERT_TRUE(c.move(walk));
        EXPECT_FALSE(LastMoveFailed(walk));
        EXPECT_EQ(number(walk), c.expected);
        EXPECT_EQ(rest(walk), range(c.expected, kRows));
        ASSERT_TRUE(TryMoveFirst(walk));
        EXPECT_EQ(rest(walk), range(1, kRows));
        ASSERT_TRUE(TryMoveLast(walk));
        QList<int> back;
        do
            back.prepend(number(walk));
        while (TryMovePrevious(walk));
        EXPECT_TRUE(IsBof(walk));
        EXPECT_EQ(back, range(1, kRows));
    }
}

// A step that fails in the middle of the result is a failed move: the
// cursor stays on the row just done, it is not the end, and the walk
// tells it.
TEST_F(RecordAccessQueryStreamTest, FailedStepMidWalkIsAFailedMoveNotTheEnd)
{
    QueryDefHandle query;
    RecordsetHandle walk;
    // abs() of the least integer is an error of the engine at row 5.
    ASSERT_TRUE(OpenSqlRecordset(
        database, query, walk,
        QStringLiteral("SELECT no, CASE WHEN no = 5 THEN abs(-9223372036854775807 - 1) ELSE no END "
                       "AS v FROM kayit ORDER BY no")));
    QList<int> seen;
    do
        seen.append(number(walk));
    while (TryMoveNext(walk));
    EXPECT_EQ(seen, range(1, 4));
    EXPECT_TRUE(LastMoveFailed(walk));
    EXPECT_FALSE(LastMoveError(walk).isEmpty());
    EXPECT_FALSE(IsEof(walk));
    EXPECT_EQ(number(walk), 4);
    EXPECT_FALSE(TryMoveNext(walk));
    EXPECT_TRUE(LastMoveFailed(walk));
    EXPECT_TRUE(ReportReadFailure(walk));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Kayıtlar Okunamadı.\nVeri dosyası başka bir bilgisayarda "
                                         "kullanılıyor olabilir; işlem tamamlanamadı.")});

    // Counting it reads to the failure and says so.
    RecordsetHandle counted;
    ASSERT_TRUE(OpenSqlRecordset(
        database, query, counted,
        QStringLiteral("SELECT no, CASE WHEN no = 5 THEN abs(-9223372036854775807 - 1) ELSE no END "
                       "AS v FROM kayit ORDER BY no")));
    EXPECT_EQ(RecordCountOf(counted), -1);
    EXPECT_TRUE(LastMoveFailed(counted));
    EXPECT_EQ(number(counted), 1);
}

// Rows a walk has passed come back only from the state they were read
// in: after the other computer's commit the move fails as a read does.
TEST_F(RecordAccessQueryStreamTest, MoveBackPastACommitOfTheOtherComputerFailsAsARead)
{
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, path()));
    RecordsetHandle walk;
    ASSERT_TRUE(TryOpenRecordset(database, walk, byNumber));
    EXPECT_EQ(rest(walk), range(1, kRows));
    ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("DELETE FROM kayit WHERE no = 1")));
    EXPECT_FALSE(TryMoveFirst(walk));
    EXPECT_TRUE(LastMoveFailed(walk));
    EXPECT_FALSE(IsBof(walk));
    // Rows still held are served as before.
    ASSERT_TRUE(TryMovePrevious(walk));
    EXPECT_EQ(number(walk), kRows);
}

// A write of the walk's own connection does not reach the rows of a query
// being walked: they stay those of the state it was opened in.
TEST_F(RecordAccessQueryStreamTest, OwnWriteDuringAWalkLeavesItsRowsAsOpened)
{
    QueryDefHandle query;
    RecordsetHandle walk;
    ASSERT_TRUE(OpenSqlRecordset(database, query, walk, byNumber));
    QList<int> seen;
    do {
        const int no = number(walk);
        seen.append(no);
        if (no % 100 == 3) {
            ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("INSERT INTO kayit (no) VALUES (?1)"),
                                      {FieldValue(int32_t(no + 1000))}));
        }
    } while (TryMoveNext(walk));
    EXPECT_FALSE(LastMoveFailed(walk));
    EXPECT_EQ(seen, range(1, kRows));
}

// A cursor kept open while control goes back to the event loop (a window
// that holds it) lets the file go, so the other computer can commit, and
// still gives its rows.
TEST_F(RecordAccessQueryStreamTest, CursorKeptAcrossTheEventLoopLetsTheOtherComputerCommit)
{
    ShortBusyTimeout shortWait(50);
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, path()));
    RecordsetHandle kept;
    ASSERT_TRUE(TryOpenRecordset(database, kept, byNumber));
    QCoreApplication::processEvents();
    EXPECT_TRUE(otherCommits(other));
    EXPECT_EQ(rest(kept), range(1, kRows));
    ASSERT_TRUE(TryMoveFirst(kept));
    EXPECT_EQ(number(kept), 1);
    ASSERT_TRUE(TryMoveNext(kept));
    EXPECT_EQ(number(kept), 2);
}

} // namespace

namespace {

using RecordAccessDateTextTest = RecordAccessFixture;

// Dates stored as text read as the field's date, the stored form and any
// other alike.
TEST_F(RecordAccessDateTextTest, StoredDateTextsReadAsTheirDates)
{
    struct Case {
        const char *stored;
        QDateTime expected;
    };
    const Case cases[] = {
        {"2026-03-01", QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC)},
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC)},
        {"2026-12-31 23:59:58", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58), Qt::UTC)},
        {"2026-12-31 23:59", QDateTime(QDate(2026, 12, 31), QTime(0, 0), Qt::UTC)},
        {"2026-03-01 24:00:00", QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC)},
        {"2026-03-01T10:20:30", QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30), Qt::UTC)},
        {"2025-02-29", QDateTime()},
        {"20x6-03-01", QDateTime()},
    };
    int no = 0;
    for (const Case &c : cases)
        ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("INSERT INTO kayit (no, tarih) VALUES (?1, ?2)"),
                                  {FieldValue(int32_t(++no)), QString::fromLatin1(c.stored)}));
    RecordsetHandle walk;
    ASSERT_TRUE(TryOpenRecordset(database, walk, QStringLiteral("SELECT tarih FROM kayit ORDER BY no")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ReadField(walk, QStringLiteral("tarih")).toDateTime(), c.expected);
        TryMoveNext(walk);
    }
    EXPECT_TRUE(IsEof(walk));
}

} // namespace
