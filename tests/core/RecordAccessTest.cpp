// The record-access wrappers: moves at the ends, seeks by comparison,
// null reads by type, the edit buffer, query cursors and table building.
#include "core/RecordAccess.h"

#include "support/ZTest.h"

class RecordAccessTest : public ZTest {
protected:
    // Each test starts from a new file in its data folder, holding one table "kayit" with eight
    // fields and three indexes; a failed ASSERT here stops the test before its body runs. The no
    // index is the one a duplicate key is refused on, as the duplicate-write cases below show.
    void SetUp() override
    {
        ZTest::SetUp();
        ASSERT_TRUE(TryCreateDatabase(database, dataDir() + QStringLiteral("test.dat")));
        TableDefHandle t;
        FieldDefHandle f;
        IndexDefHandle i;
        ASSERT_TRUE(TryCreateTableDef(database, t, QStringLiteral("kayit")));
        TryAddField(t, f, QStringLiteral("no"), 4, true, false, 0, 0);
        TryAddField(t, f, QStringLiteral("isim"), 10, false, true, 0, 35);
        TryAddField(t, f, QStringLiteral("kod"), 10, false, true, 0, 15);
        TryAddField(t, f, QStringLiteral("b"), 2, false, false, 0, 0);
        TryAddField(t, f, QStringLiteral("tutar"), 5, false, false, 0, 0);
        TryAddField(t, f, QStringLiteral("tarih"), 8, false, false, 0, 0);
        TryAddField(t, f, QStringLiteral("resim"), 11, false, false, 0, 0);
        TryAddField(t, f, QStringLiteral("oran"), 6, false, false, 0, 0);
        TryAddIndex(t, i, QStringLiteral("no"), QStringLiteral("no"), true, true, false, true);
        TryAddIndex(t, i, QStringLiteral("isim"), QStringLiteral("isim"), false, false, false, false);
        TryAddIndex(t, i, QStringLiteral("kod"), QStringLiteral("kod"), false, false, false, false);
        ASSERT_TRUE(TryAppendTableDef(database, t));
        // rs is opened before any record exists, so every test begins on an empty cursor and fills
        // it through add().
        ASSERT_TRUE(TryOpenRecordset(database, rs, QStringLiteral("kayit")));
    }

    // Leaves kod unwritten when it is a null QString, so the stored kod stays null;
    // LongWalksMeetEveryRecordInOrder relies on this for its records without a key. A failed
    // ASSERT here returns from this helper only, and the calling test goes on.
    void add(int no, const QString &isim, const QString &kod = QString())
    {
        ASSERT_TRUE(TryAddNew(rs));
        WriteField(rs, QStringLiteral("no"), FieldValue(int32_t(no)));
        WriteField(rs, QStringLiteral("isim"), FieldValue(isim));
        if (!kod.isNull())
            WriteField(rs, QStringLiteral("kod"), FieldValue(kod));
        ASSERT_TRUE(TryUpdate(rs));
    }

    // The numbers met walking the cursor forward from where it stands.
    QList<int> walk()
    {
        // If the cursor stands on no record (after a failed seek, or at either end), the list
        // starts with the first successful move. For example, after a seek onto 100 among 100, 200
        // and 300, it returns {100, 200, 300}.
        QList<int> seen;
        if (rs->hasCurrent())
            seen.append(ReadField(rs, QStringLiteral("no")).toLong());
        while (TryMoveNext(rs))
            seen.append(ReadField(rs, QStringLiteral("no")).toLong());
        return seen;
    }

    DatabaseHandle database;
    RecordsetHandle rs;
};

TEST_F(RecordAccessTest, MovesAtBothEndsAndOnAnEmptyCursor)
{
    // On an empty cursor all four moves fail and none of them throws.
    EXPECT_FALSE(TryMoveFirst(rs));
    EXPECT_FALSE(TryMoveLast(rs));
    EXPECT_FALSE(TryMoveNext(rs));
    EXPECT_FALSE(TryMovePrevious(rs));

    add(300, QStringLiteral("c"));
    add(100, QStringLiteral("a"));
    add(200, QStringLiteral("b"));
    // Records were added as 300, 100, 200; the index makes the moves follow key order 100, 200,
    // 300.
    ASSERT_TRUE(TrySetIndex(rs, QStringLiteral("no")));
    ASSERT_TRUE(TryMoveLast(rs));
    EXPECT_EQ(ReadField(rs, QStringLiteral("no")).toLong(), 300);
    EXPECT_FALSE(TryMoveNext(rs));
    EXPECT_TRUE(IsEof(rs));
    // A move past the end fails and sets EOF; a second move fails again at once rather than
    // wrapping around.
    EXPECT_FALSE(TryMoveNext(rs)); // again: at once
    EXPECT_TRUE(TryMovePrevious(rs)); // back to the last record
    EXPECT_EQ(ReadField(rs, QStringLiteral("no")).toLong(), 300);

    // Mirror of the end case: a move before the first record sets BOF, and the next forward move
    // lands on the first record, 100.
    ASSERT_TRUE(TryMoveFirst(rs));
    EXPECT_FALSE(TryMovePrevious(rs));
    EXPECT_TRUE(IsBof(rs));
    EXPECT_TRUE(TryMoveNext(rs));
    EXPECT_EQ(ReadField(rs, QStringLiteral("no")).toLong(), 100);

    // Without an index the stored order.
    RecordsetHandle plain;
    ASSERT_TRUE(TryOpenRecordset(database, plain, QStringLiteral("kayit")));
    ASSERT_TRUE(TryMoveFirst(plain));
    // 300 was added first, so the stored order puts it first.
    EXPECT_EQ(ReadField(plain, QStringLiteral("no")).toLong(), 300);
}

TEST_F(RecordAccessTest, SeeksFindTheRightKeyAndSetTheOrder)
{
    add(300, QStringLiteral("Dere"));
    add(100, QStringLiteral("Çay"));
    add(200, QStringLiteral("Cay"));
    struct Case {
        const char *name;
        bool (*seek)(RecordsetHandle &, const QString &, const FieldValue &);
        int key;
        int found; // 0: none
    } cases[] = {
        {"= hit", SeekEqual, 200, 200},
        {"= miss", SeekEqual, 250, 0},
        {">= between", SeekAtLeast, 150, 200},
        {">= above all", SeekAtLeast, 301, 0},
        {"<= between", SeekAtMost, 250, 200},
        {"<= exact", SeekAtMost, 300, 300},
        {"< lowest", SeekBelow, 100, 0},
        {"< between", SeekBelow, 101, 100},
    };
    // The key bounds are traced against 100, 200 and 300. ">=" 150 rounds up to 200, "<=" 250
    // rounds down to 200, "<" 101 gives 100, and "<" 100 has nothing below it. A miss leaves no
    // current record, so the read is empty.
    for (const Case &c : cases) {
        const bool ok = c.seek(rs, QStringLiteral("no"), FieldValue(int32_t(c.key)));
        EXPECT_EQ(ok, c.found != 0) << c.name;
        if (ok)
            EXPECT_EQ(ReadField(rs, QStringLiteral("no")).toLong(), c.found) << c.name;
        else
            EXPECT_TRUE(ReadField(rs, QStringLiteral("no")).isEmpty()) << c.name;
    }
    // After a failed seek the first record is still reachable.
    EXPECT_FALSE(SeekEqual(rs, QStringLiteral("no"), FieldValue(int32_t(5))));
    EXPECT_TRUE(TryMoveFirst(rs));

    // A seek on "isim" makes the next moves follow Turkish name order.
    ASSERT_TRUE(SeekEqual(rs, QStringLiteral("isim"), FieldValue(QStringLiteral("CAY"))));
    // The seek for "CAY" stands on "Cay" (200), not on "Çay" (100), so equality ignores case but
    // not the cedilla. The walk then follows C, Ç, D.
    EXPECT_EQ(walk(), (QList<int>{200, 100, 300}));
    ASSERT_TRUE(SeekEqual(rs, QStringLiteral("no"), FieldValue(int32_t(100))));
    EXPECT_EQ(walk(), (QList<int>{100, 200, 300}));
    // An unknown index name fails and leaves the order set by the last seek.
    EXPECT_FALSE(TrySetIndex(rs, QStringLiteral("yok")));
    EXPECT_EQ(rs->currentIndex(), QStringLiteral("no"));
}

TEST_F(RecordAccessTest, NullsReadByTypeAndUnknownFieldsReadEmpty)
{
    ASSERT_TRUE(TryAddNew(rs));
    WriteField(rs, QStringLiteral("no"), FieldValue(int32_t(1)));
    ASSERT_TRUE(TryUpdate(rs));
    ASSERT_TRUE(TryMoveFirst(rs));
    struct Case {
        const char *field;
        FieldValue expected;
    } cases[] = {
        {"isim", FieldValue(QString())},
        {"tarih", FieldValue(QString())},
        {"b", FieldValue(int32_t(0))},
        {"tutar", FieldValue(int32_t(0))},
        {"resim", FieldValue::null()},
        {"yok", FieldValue()},
    };
    // Each type has its own empty value. Text and date read as an empty string, b and tutar read
    // as 0, resim reads as an explicit null, and an unknown field reads as a default FieldValue.
    // These are three different values.
    for (const Case &c : cases)
        EXPECT_EQ(ReadField(rs, QString::fromUtf8(c.field)), c.expected) << c.field;
}

TEST_F(RecordAccessTest, WriteFieldRejectsWhatDoesNotFitAndUpdateSavesTheRest)
{
    // Each WriteField is accepted or dropped on its own, and dropped ones do not stop TryUpdate
    // from saving the rest.
    ASSERT_TRUE(TryAddNew(rs));
    WriteField(rs, QStringLiteral("no"), FieldValue(int32_t(7)));
    WriteField(rs, QStringLiteral("yok"), FieldValue(QStringLiteral("x")));
    WriteField(rs, QStringLiteral("isim"), FieldValue(QStringLiteral("Ağaç")));
    // kod was defined with size 15, so 16 characters are refused and kod reads back empty.
    WriteField(rs, QStringLiteral("kod"), FieldValue(QString(16, u'9'))); // too long: dropped
    WriteField(rs, QStringLiteral("b"), FieldValue(int32_t(256)));        // out of range
    // The comma is taken as a thousands separator: -1250.50 at four decimal places is raw
    // -12505000, as read back below.
    WriteField(rs, QStringLiteral("tutar"), FieldValue(QStringLiteral("-1,250.50")));
    WriteField(rs, QStringLiteral("tarih"), FieldValue(QDate(2003, 2, 1)));
    WriteField(rs, QStringLiteral("oran"), FieldValue(0.1));
    ASSERT_TRUE(TryUpdate(rs));
    ASSERT_TRUE(SeekEqual(rs, QStringLiteral("no"), FieldValue(int32_t(7))));
    EXPECT_EQ(ReadField(rs, QStringLiteral("isim")).toText(), QStringLiteral("Ağaç"));
    EXPECT_EQ(ReadField(rs, QStringLiteral("kod")).toText(), QString());
    EXPECT_EQ(ReadField(rs, QStringLiteral("b")).toLong(), 0);
    EXPECT_EQ(ReadField(rs, QStringLiteral("tutar")).toCurrency(), Currency::fromRaw(-12505000));
    EXPECT_EQ(ReadField(rs, QStringLiteral("tarih")).toDate(), QDate(2003, 2, 1));
    // oran keeps single precision, so 0.1 comes back as the float nearest to it, widened to
    // double.
    EXPECT_EQ(ReadField(rs, QStringLiteral("oran")).toDouble(), double(0.1f));
    // On disk: the layer's storage.
    RecordsetHandle q;
    QueryDefHandle qd;
    ASSERT_TRUE(OpenSqlRecordset(database, qd, q,
                                 QStringLiteral("SELECT typeof(tutar) t, tutar + 0 r, tarih || '' d FROM kayit")));
    // The currency is stored as its raw integer and the date as ISO text "2003-02-01".
    EXPECT_EQ(ReadField(q, QStringLiteral("t")).toText(), QStringLiteral("integer"));
    EXPECT_EQ(ReadField(q, QStringLiteral("r")).toDouble(), -12505000.0);
    EXPECT_EQ(ReadField(q, QStringLiteral("d")).toText(), QStringLiteral("2003-02-01"));

    // Without a pending edit an update fails; a duplicate primary key too.
    EXPECT_FALSE(TryUpdate(rs));
    ASSERT_TRUE(TryAddNew(rs));
    WriteField(rs, QStringLiteral("no"), FieldValue(int32_t(7)));
    EXPECT_FALSE(TryUpdate(rs));
    // The duplicate was refused, so only record 7 remains.
    EXPECT_EQ(RecordCountOf(rs), 1);
}

TEST_F(RecordAccessTest, EditDeleteAndTheRecordAfterAddNew)
{
    for (int n : {10, 20, 30})
        add(n, QStringLiteral("x%1").arg(n));
    ASSERT_TRUE(SeekEqual(rs, QStringLiteral("no"), FieldValue(int32_t(20))));
    // AddNew and Update through rs do not move it: it still stands on the record the seek found.
    add(25, QStringLiteral("yeni"));
    EXPECT_EQ(ReadField(rs, QStringLiteral("no")).toLong(), 20); // still current

    ASSERT_TRUE(TryEdit(rs));
    WriteField(rs, QStringLiteral("isim"), FieldValue(QStringLiteral("değişti")));
    ASSERT_TRUE(TryUpdate(rs));
    EXPECT_EQ(ReadField(rs, QStringLiteral("isim")).toText(), QStringLiteral("değişti"));

    // The cursor keeps the order no set by the seek: 10, 20, 25, 30. After 20 is deleted there is
    // no current record, yet the next move continues from its place and lands on 25.
    ASSERT_TRUE(TryDelete(rs));
    EXPECT_TRUE(ReadField(rs, QStringLiteral("no")).isEmpty());
    EXPECT_TRUE(TryMoveNext(rs)); // goes on from the deleted record's place
    EXPECT_EQ(ReadField(rs, QStringLiteral("no")).toLong(), 25);
    EXPECT_EQ(RecordCountOf(rs), 3);

    // Emptying: delete while the first record can be reached.
    while (TryMoveFirst(rs))
        ASSERT_TRUE(TryDelete(rs));
    EXPECT_EQ(RecordCountOf(rs), 0);
}

TEST_F(RecordAccessTest, ClosedCursorsAnswerFailure)
{
    add(1, QStringLiteral("a"));
    // Closing twice fails the second time. A closed cursor reports a count of -1, not 0, so it can
    // be told apart from an empty one, and it reads as EOF.
    ASSERT_TRUE(TryCloseRecordset(rs));
    EXPECT_FALSE(TryCloseRecordset(rs));
    EXPECT_EQ(RecordCountOf(rs), -1);
    EXPECT_FALSE(TryMoveFirst(rs));
    EXPECT_FALSE(TryMoveNext(rs));
    EXPECT_TRUE(IsEof(rs));
    EXPECT_TRUE(ReadField(rs, QStringLiteral("no")).isEmpty());

    RecordsetHandle other;
    ASSERT_TRUE(TryOpenRecordset(database, other, QStringLiteral("kayit")));
    // Closing the database also makes a cursor opened on it fail and report -1.
    ASSERT_TRUE(TryCloseDatabase(database));
    EXPECT_FALSE(TryMoveFirst(other));
    EXPECT_EQ(RecordCountOf(other), -1);
    EXPECT_FALSE(TryCloseDatabase(database));
}

TEST_F(RecordAccessTest, QueryCursorsAndTheirMessages)
{
    for (int n : {1, 2, 3})
        add(n, QStringLiteral("x"), QStringLiteral("100"));
    QueryDefHandle qd;
    RecordsetHandle q;
    // ?1 is bound to 2, so rows 2 and 3 match; the count is known at opening, and the cursor
    // stands on the first row.
    ASSERT_TRUE(OpenSqlRecordset(database, qd, q,
                                 QStringLiteral("SELECT no FROM kayit WHERE no >= ?1 ORDER BY no"),
                                 {FieldValue(int32_t(2))}));
    EXPECT_EQ(RecordCountOf(q), 2);
    EXPECT_EQ(ReadField(q, QStringLiteral("no")).toLong(), 2);
    EXPECT_TRUE(TryMoveNext(q));
    EXPECT_FALSE(TryMoveNext(q));
    EXPECT_TRUE(IsEof(q));

    // Typed by the column it comes from, or by the caller for a sum.
    ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("UPDATE kayit SET tutar = ?1"),
                              {FieldValue(Currency::fromRaw(15000))}));
    // A sum has no source column to take a type from, so the caller's map types toplam as
    // Currency. Three rows of raw 15000 give 45000.
    ASSERT_TRUE(OpenSqlRecordset(database, qd, q,
                                 QStringLiteral("SELECT kod, sum(tutar) AS toplam FROM kayit GROUP BY kod"),
                                 {}, {{QStringLiteral("toplam"), db::FieldType::Currency}}));
    EXPECT_EQ(ReadField(q, QStringLiteral("toplam")).toCurrency(), Currency::fromRaw(45000));

    // An empty result makes the open return false, but it shows no dialog and the count is 0.
    EXPECT_FALSE(OpenSqlRecordset(database, qd, q, QStringLiteral("SELECT no FROM kayit WHERE no > 99")));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(RecordCountOf(q), 0);

    // Only an SQL error shows a message box, exactly one, with the title and icon checked below.
    EXPECT_FALSE(OpenSqlRecordset(database, qd, q, QStringLiteral("SELECT * FROM yoktablo")));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Sql Rapor Yaratılamıyor"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena"));
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
}

TEST_F(RecordAccessTest, TableDefinitionsByTypeCode)
{
    TableDefHandle t;
    FieldDefHandle f;
    ASSERT_TRUE(TryCreateTableDef(database, t, QStringLiteral("yeni")));
    // Code 4 is Long in both cases; the attribute 16 makes it auto-increment, and 1 does not. The
    // table below lists what each code became.
    EXPECT_TRUE(TryAddField(t, f, QStringLiteral("oto"), 4, false, false, 16, 0));
    EXPECT_TRUE(TryAddField(t, f, QStringLiteral("uzun"), 4, false, false, 1, 0));
    EXPECT_TRUE(TryAddField(t, f, QStringLiteral("ad"), 10, false, true, 0, 15));
    EXPECT_TRUE(TryAddField(t, f, QStringLiteral("ikili"), 9, false, false, 0, 0));
    EXPECT_TRUE(TryAddField(t, f, QStringLiteral("not"), 12, false, false, 0, 0));
    ASSERT_TRUE(TryAppendTableDef(database, t));
    const auto def = database->tableDef(QStringLiteral("yeni"));
    ASSERT_TRUE(def.has_value());
    struct Case {
        const char *field;
        db::FieldType type;
        bool autoIncrement;
        int size;
    } cases[] = {
        {"oto", db::FieldType::Long, true, 0},
        {"uzun", db::FieldType::Long, false, 0},
        {"ad", db::FieldType::Text, false, 15},
        {"ikili", db::FieldType::Binary, false, 0},
        {"not", db::FieldType::Memo, false, 0},
    };
    for (const Case &c : cases) {
        const db::FieldDef *fd = def->field(QString::fromUtf8(c.field));
        ASSERT_NE(fd, nullptr) << c.field;
        EXPECT_EQ(fd->type, c.type) << c.field;
        EXPECT_EQ(fd->autoIncrement, c.autoIncrement) << c.field;
        EXPECT_EQ(fd->size, c.size) << c.field;
    }

    RecordsetHandle y;
    ASSERT_TRUE(TryOpenRecordset(database, y, QStringLiteral("yeni")));
    // Neither record writes oto, so auto-increment numbers them 1 and 2 in insertion order.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(TryAddNew(y));
        WriteField(y, QStringLiteral("ad"), FieldValue(QString()));
        ASSERT_TRUE(TryUpdate(y));
    }
    QueryDefHandle qd;
    RecordsetHandle q;
    ASSERT_TRUE(OpenSqlRecordset(database, qd, q, QStringLiteral("SELECT oto, ad FROM yeni ORDER BY oto")));
    EXPECT_EQ(ReadField(q, QStringLiteral("oto")).toLong(), 1);
    EXPECT_EQ(ReadField(q, QStringLiteral("ad")).toText(), QString());
    TryMoveNext(q);
    EXPECT_EQ(ReadField(q, QStringLiteral("oto")).toLong(), 2);

    // The same name again: refused, the stored table unchanged.
    TableDefHandle again;
    // Table names clash regardless of case: "YENI" is refused against "yeni", and the stored
    // definition and y's records are left as they were.
    ASSERT_TRUE(TryCreateTableDef(database, again, QStringLiteral("YENI")));
    TryAddField(again, f, QStringLiteral("x"), 2, false, false, 0, 0);
    EXPECT_FALSE(TryAppendTableDef(database, again));
    EXPECT_EQ(database->tableDef(QStringLiteral("yeni"))->fields.size(), 5);
    EXPECT_EQ(RecordCountOf(y), 2);
}

TEST_F(RecordAccessTest, AFailedWriteRollsBackTheWholeUnit)
{
    add(1, QStringLiteral("a"));
    {
        // Transaction rolls back on destruction unless commit() was called. Records 2 and 3 were
        // saved, yet they are undone together with the failed duplicate.
        Transaction work(database);
        ASSERT_TRUE(work.isActive());
        add(2, QStringLiteral("b"));
        add(3, QStringLiteral("c"));
        ASSERT_TRUE(TryAddNew(rs));
        WriteField(rs, QStringLiteral("no"), FieldValue(int32_t(1))); // duplicate
        EXPECT_FALSE(TryUpdate(rs));
        // no commit: leaving the scope rolls back
    }
    // Only record 1 survived, and it is the only one the cursor can reach.
    EXPECT_EQ(RecordCountOf(rs), 1);
    ASSERT_TRUE(TryMoveFirst(rs));
    EXPECT_FALSE(TryMoveNext(rs));

    Transaction ok(database);
    add(4, QStringLiteral("d"));
    // A committed transaction keeps its write: 1 and 4 remain.
    EXPECT_TRUE(ok.commit());
    EXPECT_EQ(RecordCountOf(rs), 2);
}

TEST_F(RecordAccessTest, AbsolutePositionFollowsTheIndex)
{
    for (int n : {30, 10, 20})
        add(n, QStringLiteral("x"));
    ASSERT_TRUE(TrySetIndex(rs, QStringLiteral("no")));
    // The position counts from zero in index order 10, 20, 30, so position 1 is 20, and the walk
    // from there gives 20 and 30.
    SetAbsolutePosition(rs, 1);
    EXPECT_EQ(ReadField(rs, QStringLiteral("no")).toLong(), 20);
    EXPECT_EQ(walk(), (QList<int>{20, 30}));
}

// Walks longer than one read-ahead batch, over many equal keys and a few
// missing ones, meet every record once in index order, both ways; a
// record added during the walk by another cursor is met when it lies ahead.
TEST_F(RecordAccessTest, LongWalksMeetEveryRecordInOrder)
{
    QList<QPair<QString, int>> expected;
    {
        Transaction work(database);
        // kod is null for every multiple of 7; otherwise it is "1" followed by n mod 5, giving
        // five keys "10" to "14". For example, n = 12 gets "12", and n = 14 gets null.
        for (int n = 1; n <= 700; ++n) {
            const QString kod = n % 7 == 0 ? QString() : QStringLiteral("1%1").arg(n % 5);
            add(n, QStringLiteral("x"), n % 7 == 0 ? QString() : kod);
            expected.append({kod, n});
        }
        ASSERT_TRUE(work.commit());
    }
    // A null QString sorts before "10", so null keys come first. The stable sort keeps ascending
    // no within each key, and the index must return equal keys in that same order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<int> order;
    for (const auto &e : expected)
        order.append(e.second);

    ASSERT_TRUE(TrySetIndex(rs, QStringLiteral("kod")));
    ASSERT_TRUE(TryMoveFirst(rs));
    EXPECT_EQ(walk(), order);

    QList<int> back;
    ASSERT_TRUE(TryMoveLast(rs));
    do
        back.append(ReadField(rs, QStringLiteral("no")).toLong());
    while (TryMovePrevious(rs));
    // The backward walk must give exactly the reverse of the forward one.
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, order);

    // Half-way, another cursor adds a record at the end of the order.
    ASSERT_TRUE(TryMoveFirst(rs));
    // 300 moves leave the cursor about midway, among the "1x" keys.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(TryMoveNext(rs));
    RecordsetHandle other;
    ASSERT_TRUE(TryOpenRecordset(database, other, QStringLiteral("kayit")));
    ASSERT_TRUE(TryAddNew(other));
    WriteField(other, QStringLiteral("no"), FieldValue(int32_t(9999)));
    // "99" sorts after every "1x" key, so the new record lies ahead of rs and must be the last one
    // its walk meets.
    WriteField(other, QStringLiteral("kod"), FieldValue(QStringLiteral("99")));
    ASSERT_TRUE(TryUpdate(other));
    EXPECT_EQ(walk().last(), 9999);
}
