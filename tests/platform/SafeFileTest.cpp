// Durable file writes: every whole-file writer syncs the data, renames it
// into place and then syncs the folder, in that order; a finished document
// is synced before it takes its name; a new folder is synced into the
// folder above; and what a killed write left is removed by the next write
// of the same file.
#include "platform/SafeFile.h"

#include "platform/Database.h"
#include "platform/IniProfile.h"
#include "platform/OutputFiles.h"
#include "platform/SettingsStore.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <functional>

using namespace Qt::StringLiterals;

class SafeFileTest : public ZTest {};

TEST_F(SafeFileTest, EveryWholeFileWriteSyncsTheDataRenamesThenSyncsTheFolder)
{
    struct Case {
        const char *name;
        QString file; // the file written, in dataDir()
        std::function<bool(const QString &path)> write;
    } cases[] = {
        {"writeWholeFile", u"yansit.dat"_s,
         [](const QString &path) { return writeWholeFile(path, "abc"); }},
        {"INI engine", u"tarvena.ini"_s,
         [](const QString &path) {
             return ini::writeValue(path, u"GrupHesaplar"_s, u"kod10"_s, u"HAZIR"_s)
                    == ini::WriteResult::Ok;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dataDir() + c.file;
        writeBytes(path, "old");
        RecordFileCalls record;
        ASSERT_TRUE(c.write(path));
        const QString temp = c.file + u".yeni~XXXXXX"_s;
        EXPECT_EQ(record.calls(), (QStringList{u"sync "_s + temp, u"rename %1 %2"_s.arg(temp, c.file),
                                               u"syncdir MuhData"_s}));
        EXPECT_NE(readBytes(path), QByteArray("old"));
        EXPECT_EQ(QDir(dataDir()).entryList({c.file + u"*"_s}, QDir::Files | QDir::Hidden),
                  QStringList{c.file});
    }
}

TEST_F(SafeFileTest, TheCopyOfTheCompanyFileIsRenamedIntoPlaceThenTheFolderSynced)
{
    auto database = db::Database::create(dataDir() + u"lomb.dat"_s);
    ASSERT_TRUE(database);
    RecordFileCalls record;
    ASSERT_TRUE(database->backupTo(dataDir() + u"lomb.ydk"_s));
    EXPECT_EQ(record.calls(), (QStringList{u"rename lomb.ydk.tmp lomb.ydk"_s, u"syncdir MuhData"_s}));
}

TEST_F(SafeFileTest, ADocumentIsSyncedBeforeItTakesItsNameAndTheFolderAfter)
{
    QString error;
    const QString temp = output::newTemporaryDocument(u".pdf"_s, &error);
    ASSERT_FALSE(temp.isEmpty()) << error.toStdString();
    writeBytes(temp, "%PDF-1.4");
    const QString folder = QFileInfo(temp).absoluteDir().dirName();
    RecordFileCalls record;
    const QString path = output::publishDocument(temp, u"Mizan"_s, u".pdf"_s, &error);
    ASSERT_EQ(QFileInfo(path).fileName(), u"Mizan.pdf"_s) << error.toStdString();
    const QString tempName = QFileInfo(temp).fileName();
    EXPECT_EQ(record.calls(), (QStringList{u"sync "_s + tempName, u"rename %1 Mizan.pdf"_s.arg(tempName),
                                           u"syncdir "_s + folder}));
    EXPECT_EQ(readBytes(path), QByteArray("%PDF-1.4"));
}

TEST_F(SafeFileTest, ANewFolderIsSyncedIntoTheFolderAboveIt)
{
    {
        RecordFileCalls record;
        ASSERT_TRUE(durable::makeFolder(dataDir() + u"ABC/notlar/"_s));
        EXPECT_TRUE(QFileInfo(dataDir() + u"ABC/notlar"_s).isDir());
        EXPECT_EQ(record.calls(), (QStringList{u"mkdir ABC"_s, u"syncdir MuhData"_s,
                                               u"mkdir notlar"_s, u"syncdir ABC"_s}));
    }
    // A folder that is there already: nothing to do.
    RecordFileCalls record;
    ASSERT_TRUE(durable::makeFolder(dataDir() + u"ABC"_s));
    EXPECT_TRUE(record.calls().isEmpty());
}

TEST_F(SafeFileTest, LeftoversOfAKilledWriteAreRemovedByTheNextWriteOfTheSameFile)
{
    const QString path = dataDir() + u"tarvena.ini"_s;
    const auto leftover = [&](const QString &name, int ageSeconds) {
        writeBytes(dataDir() + name, "half");
        QFile f(dataDir() + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                  QFileDevice::FileModificationTime));
    };
    writeBytes(path, "[A]\r\nb=1\r\n");
    leftover(u"tarvena.ini.yeni~a1B2c3"_s, 3600);
    leftover(u"tarvena.ini.yeni~Zz9Yy8"_s, 120);
    // Another computer's write in progress, and names that are no leftover
    // of this file.
    leftover(u"tarvena.ini.yeni~q1w2e3"_s, 0);
    leftover(u"tarvena.ini.yedek1"_s, 3600);
    leftover(u"firma.ini.yeni~a1B2c3"_s, 3600);
    ASSERT_EQ(ini::writeValue(path, u"A"_s, u"b"_s, u"2"_s), ini::WriteResult::Ok);
    QStringList left = QDir(dataDir()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{u"firma.ini.yeni~a1B2c3"_s, u"tarvena.ini"_s,
                                 u"tarvena.ini.yedek1"_s, u"tarvena.ini.yeni~q1w2e3"_s}));
    EXPECT_EQ(readBytes(path), QByteArray("[A]\r\nb=2\r\n"));
}

TEST_F(SafeFileTest, ACommitSyncsTheFolderAfterItRemovesTheJournal)
{
    // synchronous=EXTRA: without the folder sync the removed journal can
    // come back after a power cut and roll the last commit back.
    auto database = db::Database::create(dataDir() + u"lomb.dat"_s);
    ASSERT_TRUE(database);
    auto q = database->openQuery(u"PRAGMA synchronous"_s);
    ASSERT_TRUE(q && q->hasCurrent());
    EXPECT_EQ(q->field(u"synchronous"_s).toInt64(), 3);
}

TEST_F(SafeFileTest, AWholeFileWriteKeepsThePermissionsOfTheFileItReplaces)
{
    const QString path = dataDir() + u"firma.ini"_s;
    writeBytes(path, "x");
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                        | QFileDevice::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | others));
    ASSERT_TRUE(writeWholeFile(path, "y"));
    EXPECT_EQ(QFile::permissions(path) & others, others);
    EXPECT_EQ(readBytes(path), QByteArray("y"));
}
