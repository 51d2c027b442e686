// The cursor and the unit of work at their edges on one computer: where a
// new cursor stands, amounts that SQL arithmetic left as reals, seeks
// with keys longer than their field, and a transaction that the engine
// rolled back by itself.
#include "RecordAccessFixture.h"

using RecordAccessCursorTest = RecordAccessFixture;

namespace {

// The numbers met by the classic loop: until IsEof, read, move on.
QList<int> loopUntilEof(RecordsetHandle &cursor)
{
    QList<int> seen;
    while (!IsEof(cursor) && seen.size() < 100) {
        seen.append(ReadField(cursor, QStringLiteral("no")).toLong());
        TryMoveNext(cursor);
    }
    return seen;
}

} // namespace

TEST_F(RecordAccessCursorTest, NewCursorStandsOnItsFirstRecordAndAnEmptyOneAtBothEnds)
{
    // Empty: both flags, and a loop until IsEof runs no time.
    EXPECT_TRUE(IsBof(rs));
    EXPECT_TRUE(IsEof(rs));
    EXPECT_EQ(loopUntilEof(rs), QList<int>{});
    EXPECT_FALSE(TryMoveNext(rs));
    EXPECT_FALSE(TryMovePrevious(rs));
    QueryDefHandle qd;
    RecordsetHandle q;
    ASSERT_TRUE(TryCreateQueryDef(qd, database, QStringLiteral("SELECT no FROM kayit")));
    ASSERT_TRUE(TryOpenQueryRecordset(qd, q));
    EXPECT_TRUE(IsBof(q));
    EXPECT_TRUE(IsEof(q));
    EXPECT_EQ(loopUntilEof(q), QList<int>{});

    // Stored order 300, 100, 200: a new cursor stands on 300.
    ASSERT_TRUE(add(300));
    ASSERT_TRUE(add(100));
    ASSERT_TRUE(add(200));
    RecordsetHandle fresh;
    ASSERT_TRUE(TryOpenRecordset(database, fresh, QStringLiteral("kayit")));
    EXPECT_FALSE(IsBof(fresh));
    EXPECT_FALSE(IsEof(fresh));
    EXPECT_EQ(ReadField(fresh, QStringLiteral("no")).toLong(), 300);
    EXPECT_EQ(loopUntilEof(fresh), (QList<int>{300, 100, 200}));
    ASSERT_TRUE(TryOpenRecordset(database, fresh, QStringLiteral("kayit")));
    EXPECT_FALSE(TryMovePrevious(fresh));
    EXPECT_TRUE(IsBof(fresh));
    EXPECT_FALSE(IsEof(fresh));

    ASSERT_TRUE(TryOpenRecordset(database, q, QStringLiteral("SELECT no FROM kayit ORDER BY no")));
    EXPECT_EQ(loopUntilEof(q), (QList<int>{100, 200, 300}));

    // Emptied, then moved to an end that is not there: both flags again.
    while (TryMoveFirst(fresh))
        ASSERT_TRUE(TryDelete(fresh));
    for (bool (*move)(RecordsetHandle &) : {TryMoveFirst, TryMoveLast}) {
        EXPECT_FALSE(move(fresh));
        EXPECT_TRUE(IsBof(fresh));
        EXPECT_TRUE(IsEof(fresh));
        EXPECT_FALSE(LastMoveFailed(fresh));
    }
}

// SQL arithmetic such as `tutar * 1.5` leaves a REAL in a Currency field;
// it holds ten-thousandths like the integers beside it.
TEST_F(RecordAccessCursorTest, RealInACurrencyFieldReadsAsTenThousandthsRoundedHalfToEven)
{
    const struct {
        int no;
        int64_t raw;      // stored before
        int64_t expected; // raw * 1.5, half to even
    } cases[] = {
        {1, 10001, 15002},  // 15001.5
        {2, 3, 4},          // 4.5
        {3, 5, 8},          // 7.5
        {4, -3, -4},        // -4.5
        {5, 20000, 30000},  // whole
        {6, 123456789, 185185184}, // 185185183.5
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(TryAddNew(rs));
        WriteField(rs, QStringLiteral("no"), FieldValue(int32_t(c.no)));
        WriteField(rs, QStringLiteral("tutar"), FieldValue(Currency::fromRaw(c.raw)));
        ASSERT_TRUE(TryUpdate(rs));
    }
    ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("UPDATE kayit SET tutar = tutar * 1.5")));

    QueryDefHandle qd;
    RecordsetHandle q;
    ASSERT_TRUE(OpenSqlRecordset(database, qd, q,
                                 QStringLiteral("SELECT no, tutar, tutar * 2 AS iki FROM kayit ORDER BY no"),
                                 {}, {{QStringLiteral("iki"), db::FieldType::Currency}}));
    for (const auto &c : cases) {
        ASSERT_TRUE(SeekEqual(rs, QStringLiteral("no"), FieldValue(int32_t(c.no))));
        EXPECT_EQ(ReadField(rs, QStringLiteral("tutar")).toCurrency(), Currency::fromRaw(c.expected))
            << "table cursor, record " << c.no;
        EXPECT_EQ(ReadField(q, QStringLiteral("tutar")).toCurrency(), Currency::fromRaw(c.expected))
            << "query, record " << c.no;
        EXPECT_EQ(ReadField(q, QStringLiteral("iki")).toCurrency(), Currency::fromRaw(c.raw * 3))
            << "computed column, record " << c.no;
        TryMoveNext(q);
    }
}

// A key longer than its Text field equals no record, but it has its place
// in the index's order.
TEST_F(RecordAccessCursorTest, SeekWithAKeyLongerThanTheFieldComparesTheWholeKey)
{
    const QString full = QStringLiteral("12000000000000A"); // 15: the field's size
    ASSERT_TRUE(add(1, QString(), QStringLiteral("100")));
    ASSERT_TRUE(add(2, QString(), QStringLiteral("120")));
    ASSERT_TRUE(add(3, QString(), full));
    ASSERT_TRUE(add(4, QString(), QStringLiteral("130")));
    const struct {
        const char *what;
        bool (*seek)(RecordsetHandle &, const QString &, const FieldValue &);
        QString key;
        int found; // 0: none
    } cases[] = {
        {"= longer than any", SeekEqual, full + u'B', 0},
        {">= after its prefix", SeekAtLeast, full + u'B', 4},
        {"<= after its prefix", SeekAtMost, full + u'B', 3},
        {"< after its prefix", SeekBelow, full + u'B', 3},
        {">= before a stored key", SeekAtLeast, QStringLiteral("1200000000000000"), 3},
        {"<= before a stored key", SeekAtMost, QStringLiteral("1200000000000000"), 2},
        {"< below all", SeekBelow, QStringLiteral("0999999999999999"), 0},
    };
    for (const auto &c : cases) {
        const bool ok = c.seek(rs, QStringLiteral("kod"), c.key);
        EXPECT_EQ(ok, c.found != 0) << c.what;
        if (ok) {
            EXPECT_EQ(ReadField(rs, QStringLiteral("no")).toLong(), c.found) << c.what;
        }
    }
}

// Disk full (here: the file may not grow) makes SQLite roll the whole
// transaction back by itself. The rest of the unit must not be committed
// record by record, and its commit must fail.
TEST_F(RecordAccessCursorTest, EngineRollbackRefusesTheRestOfTheUnitAndItsCommit)
{
    ASSERT_TRUE(add(1, QStringLiteral("önce")));
    auto pages = database->openQuery(QStringLiteral("PRAGMA page_count"));
    ASSERT_TRUE(pages && pages->hasCurrent());
    const int64_t count = pages->field(QStringLiteral("page_count")).toInt64();
    ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("PRAGMA max_page_count = %1").arg(count + 2)));

    {
        Transaction work(database);
        ASSERT_TRUE(work.isActive());
        int saved = 0;
        for (int no = 10; no < 60; ++no) {
            ASSERT_TRUE(TryAddNew(rs));
            WriteField(rs, QStringLiteral("no"), FieldValue(int32_t(no)));
            WriteField(rs, QStringLiteral("notlar"), FieldValue(QString(3000, u'x')));
            if (!TryUpdate(rs))
                break;
            ++saved;
        }
        ASSERT_LT(saved, 50) << "the file never filled";
        ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("PRAGMA max_page_count = 1000000")));
        // Room again, but the unit is over.
        EXPECT_FALSE(add(70, QStringLiteral("sonra")));
        EXPECT_FALSE(TryExecuteSql(database, QStringLiteral("INSERT INTO kayit (no) VALUES (71)")));
        EXPECT_FALSE(TryBeginTrans(database));
        EXPECT_FALSE(work.commit());
    }
    EXPECT_EQ(database->transactionDepth(), 0);
    EXPECT_EQ(numbersBy(database, QStringLiteral("no")), QList<int>{1});

    // The next unit works as usual.
    Transaction next(database);
    ASSERT_TRUE(next.isActive());
    ASSERT_TRUE(add(2, QStringLiteral("yeni")));
    EXPECT_TRUE(next.commit());
    EXPECT_EQ(numbersBy(database, QStringLiteral("no")), (QList<int>{1, 2}));
}

// A unit of work nested in another: the inner commit fails, and the
// rollbacks of both levels unwind without an error.
TEST_F(RecordAccessCursorTest, EngineRollbackInsideANestedUnitUnwindsBothLevels)
{
    ASSERT_TRUE(add(1));
    auto pages = database->openQuery(QStringLiteral("PRAGMA page_count"));
    ASSERT_TRUE(pages && pages->hasCurrent());
    const int64_t count = pages->field(QStringLiteral("page_count")).toInt64();
    {
        Transaction outer(database);
        ASSERT_TRUE(add(2));
        {
            Transaction inner(database);
            ASSERT_TRUE(inner.isActive());
            ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("PRAGMA max_page_count = %1").arg(count + 2)));
            bool failed = false;
            for (int no = 10; no < 60 && !failed; ++no) {
                ASSERT_TRUE(TryAddNew(rs));
                WriteField(rs, QStringLiteral("no"), FieldValue(int32_t(no)));
                WriteField(rs, QStringLiteral("notlar"), FieldValue(QString(3000, u'x')));
                failed = !TryUpdate(rs);
            }
            ASSERT_TRUE(failed);
            ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("PRAGMA max_page_count = 1000000")));
            EXPECT_FALSE(inner.commit());
        }
        EXPECT_EQ(database->transactionDepth(), 1);
        EXPECT_FALSE(add(3));
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_EQ(database->transactionDepth(), 0);
    EXPECT_EQ(numbersBy(database, QStringLiteral("no")), QList<int>{1});
}
