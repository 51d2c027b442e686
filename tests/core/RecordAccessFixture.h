// A database of one table with a field of every kind the engine keys on,
// for the tests of the record-access wrappers' edge cases and of two
// computers on one file. A second connection stands for the other
// computer.
#pragma once

#include "core/RecordAccess.h"
#include "platform/Database.h"

#include "support/ZTest.h"

#include <QStringList>

class RecordAccessFixture : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        ASSERT_TRUE(TryCreateDatabase(database, path()));
        TableDefHandle t;
        FieldDefHandle f;
        IndexDefHandle i;
        ASSERT_TRUE(TryCreateTableDef(database, t, QStringLiteral("kayit")));
        TryAddField(t, f, QStringLiteral("no"), 4, true, false, 0, 0);
        TryAddField(t, f, QStringLiteral("isim"), 10, false, true, 0, 35);
        TryAddField(t, f, QStringLiteral("kod"), 10, false, true, 0, 15);
        TryAddField(t, f, QStringLiteral("tarih"), 8, false, false, 0, 0);
        TryAddField(t, f, QStringLiteral("tutar"), 5, false, false, 0, 0);
        TryAddField(t, f, QStringLiteral("oran"), 6, false, false, 0, 0);
        TryAddField(t, f, QStringLiteral("mik"), 7, false, false, 0, 0);
        TryAddField(t, f, QStringLiteral("notlar"), 12, false, false, 0, 0);
        TryAddIndex(t, i, QStringLiteral("no"), QStringLiteral("no"), true, true, false, true);
        for (const char *key : {"isim", "kod", "tarih", "tutar", "oran", "mik"})
            TryAddIndex(t, i, QString::fromLatin1(key), QString::fromLatin1(key), false, false,
                        false, false);
        ASSERT_TRUE(TryAppendTableDef(database, t));
        ASSERT_TRUE(TryCreateTableDef(database, t, QStringLiteral("sayac")));
        TryAddField(t, f, QStringLiteral("n"), 4, false, false, 0, 0);
        ASSERT_TRUE(TryAppendTableDef(database, t));
        ASSERT_TRUE(TryExecuteSql(database, QStringLiteral("INSERT INTO sayac (n) VALUES (0)")));
        ASSERT_TRUE(TryOpenRecordset(database, rs, QStringLiteral("kayit")));
    }

    QString path() const { return dataDir() + QStringLiteral("lomb.dat"); }

    // Adds a record through the fixture's cursor; true when saved.
    bool add(int no, const QString &isim = QString(), const QString &kod = QString())
    {
        if (!TryAddNew(rs))
            return false;
        WriteField(rs, QStringLiteral("no"), FieldValue(int32_t(no)));
        if (!isim.isNull())
            WriteField(rs, QStringLiteral("isim"), FieldValue(isim));
        if (!kod.isNull())
            WriteField(rs, QStringLiteral("kod"), FieldValue(kod));
        return TryUpdate(rs);
    }

    // The numbers of the records in an order of SQL, read on db.
    static QList<int> numbersBy(DatabaseHandle &db, const QString &orderBy)
    {
        QList<int> numbers;
        auto q = db->openQuery(QStringLiteral("SELECT no FROM kayit ORDER BY ") + orderBy);
        for (bool on = q && q->hasCurrent(); on; on = q->moveNext())
            numbers.append(q->field(QStringLiteral("no")).toLong());
        return numbers;
    }

    // One row as stored, every column as SQL text, read on db.
    static QString storedRow(DatabaseHandle &db, int no)
    {
        auto q = db->openQuery(QStringLiteral(
                                   "SELECT quote(rowid) || '|' || quote(no) || '|' || quote(isim) "
                                   "|| '|' || quote(tutar) AS r FROM kayit WHERE no = ?1"),
                               {FieldValue(int32_t(no))});
        return q && q->hasCurrent() ? q->field(QStringLiteral("r")).toText() : QStringLiteral("<none>");
    }

    DatabaseHandle database;
    RecordsetHandle rs;
};

// Connections opened in its scope wait at most this long for a lock.
class ShortBusyTimeout {
public:
    explicit ShortBusyTimeout(int ms) { db::testing::setBusyTimeout(ms); }
    ~ShortBusyTimeout() { db::testing::setBusyTimeout(0); }
    ShortBusyTimeout(const ShortBusyTimeout &) = delete;
    ShortBusyTimeout &operator=(const ShortBusyTimeout &) = delete;
};

// Connections opened in its scope take their folder as this kind.
class FolderKindAs {
public:
    explicit FolderKindAs(db::testing::FolderKind kind) { db::testing::setFolderKind(kind); }
    ~FolderKindAs() { db::testing::setFolderKind(db::testing::FolderKind::Detect); }
    FolderKindAs(const FolderKindAs &) = delete;
    FolderKindAs &operator=(const FolderKindAs &) = delete;
};
