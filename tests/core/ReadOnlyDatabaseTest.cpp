// Another company's database opened for reading: its accounts can be
// walked, and no way of writing through the connection changes the file.
#include "core/CompanyDatabase.h"

#include "core/ProgramState.h"
#include "support/ZTest.h"

#include <QDir>
#include <QFileInfo>

namespace {

class ReadOnlyDatabaseTest : public ZTest {
protected:
    // Creates company DIGER with two accounts and closes it, so the file on disk is complete
    // before the tests open it read-only.
    void SetUp() override
    {
        ZTest::SetUp();
        gProgramPath = programDir();
        gDataPath = dataDir();
        gCompanyCode = QStringLiteral("DIGER");
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  QStringLiteral("INSERT INTO hesplan (kod, isim) VALUES "
                                                 "('100', 'KASA'), ('102', 'BANKALAR')")));
        ASSERT_TRUE(CloseCompanyDatabase());
        path = dataDir() + QStringLiteral("DIGER/lomb.dat");
    }
    QString path;
};

TEST_F(ReadOnlyDatabaseTest, TheAccountsAreReadAndEveryWriteIsRefused)
{
    // The file's bytes before any attempt. They are compared at the end to prove nothing was
    // written.
    const QByteArray before = readBytes(path);
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabaseReadOnly(other, path));

    RecordsetHandle rs;
    ASSERT_TRUE(TryOpenRecordset(other, rs, QStringLiteral("hesplan")));
    ASSERT_TRUE(TrySetIndex(rs, QStringLiteral("kod")));
    QStringList codes;
    // The loop stops when a move fails. The kod index gives the order 100, 102.
    for (bool on = TryMoveFirst(rs); on; on = TryMoveNext(rs))
        codes.append(ReadField(rs, QStringLiteral("kod")).toText());
    EXPECT_EQ(codes, (QStringList{QStringLiteral("100"), QStringLiteral("102")}));

    // A new record, an edit, a deletion, statements and a new table.
    ASSERT_TRUE(TryMoveFirst(rs));
    // Starting a new record or an edit is allowed. Only TryUpdate, which would write, fails.
    ASSERT_TRUE(TryAddNew(rs));
    {
        WriteField(rs, QStringLiteral("kod"), QStringLiteral("999"));
        EXPECT_FALSE(TryUpdate(rs));
    }
    ASSERT_TRUE(TryMoveFirst(rs));
    ASSERT_TRUE(TryEdit(rs));
    {
        WriteField(rs, QStringLiteral("isim"), QStringLiteral("DEĞİŞTİ"));
        EXPECT_FALSE(TryUpdate(rs));
    }
    ASSERT_TRUE(TryMoveFirst(rs));
    EXPECT_FALSE(TryDelete(rs));
    for (const char *sql : {"INSERT INTO hesplan (kod) VALUES ('998')",
                            "UPDATE hesplan SET isim = 'X'", "DELETE FROM hesplan",
                            "CREATE TABLE yeni (a INTEGER)", "DROP TABLE hesplan"})
        EXPECT_FALSE(TryExecuteSql(other, QString::fromLatin1(sql))) << sql;
    // Beginning a transaction may be refused. If it is not, a delete inside it is still refused,
    // and the transaction is rolled back.
    if (TryBeginTrans(other)) {
        EXPECT_FALSE(TryExecuteSql(other, QStringLiteral("DELETE FROM hesplan")));
        TryRollback(other);
    }
    TryCloseRecordset(rs);
    TryCloseDatabase(other);
    EXPECT_EQ(readBytes(path), before);
}

TEST_F(ReadOnlyDatabaseTest, AMissingOrForeignFileIsNotOpened)
{
    DatabaseHandle other;
    // A missing file is not opened, and the attempt does not create it.
    EXPECT_FALSE(TryOpenDatabaseReadOnly(other, dataDir() + QStringLiteral("YOK/lomb.dat")));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + QStringLiteral("YOK/lomb.dat")));
    const QString text = tempDir() + QStringLiteral("lomb.dat");
    writeBytes(text, QByteArray("bu bir veritabanı değil"));
    EXPECT_FALSE(TryOpenDatabaseReadOnly(other, text));
    EXPECT_EQ(readBytes(text), QByteArray("bu bir veritabanı değil"));
    // After the failed opens the handle stays null.
    EXPECT_EQ(other, nullptr);
}

} // namespace
