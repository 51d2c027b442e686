// Durable file writes: every whole-file writer syncs the data, renames it
// into place and then syncs the folder, in that order; a finished document
// is synced before it takes its name; a new folder is synced into the
// folder above; and what a killed write left is removed by the next write
// of the same file. A system call that fails as a file system makes it
// fail leaves the old file or the new one, and the writer says which.
#include "platform/SafeFile.h"

#include "platform/Database.h"
#include "platform/GraphicPrinter.h"
#include "platform/IniProfile.h"
#include "platform/OutputFiles.h"
#include "platform/SettingsStore.h"
#include "platform/Workbook.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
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

TEST_F(SafeFileTest, TheCompanyDatabaseCommitsWithSynchronousExtra)
{
    // synchronous=EXTRA: without the folder sync the removed journal can
    // come back after a power cut and roll the last commit back.
    auto database = db::Database::create(dataDir() + u"lomb.dat"_s);
    ASSERT_TRUE(database);
    auto q = database->openQuery(u"PRAGMA synchronous"_s);
    ASSERT_TRUE(q && q->hasCurrent());
    EXPECT_EQ(q->field(u"synchronous"_s).toInt64(), 3);
}

namespace {

using Call = durable::testing::SystemCall;
using durable::Outcome;

// One system call made to fail, and what a writer then does.
struct FaultCase {
    const char *name;
    Call call;
    int err;
    bool inPlace;    // the new file is there (else the old one, untouched)
    Outcome outcome; // as the writer tells it
};

// The files in folder, sorted.
QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

} // namespace

TEST_F(SafeFileTest, AFailingSystemCallLeavesTheOldFileOrTheNewOneAndTheWriteSaysWhich)
{
    const FaultCase cases[] = {
        {"the data cannot be synced", Call::Fsync, EIO, false, Outcome::Failed},
        {"the rename fails", Call::Rename, EIO, false, Outcome::Failed},
        {"the disk is full at the rename", Call::Rename, ENOSPC, false, Outcome::Failed},
        {"the folder cannot be synced", Call::FolderSync, EIO, true, Outcome::NotDurable},
        {"a folder sync the file system does not do", Call::FolderSync, EINVAL, true, Outcome::Done},
        {"permissions not implemented (FUSE)", Call::Fchmod, ENOSYS, true, Outcome::Done},
        {"permissions refused (FAT)", Call::Fchmod, EPERM, true, Outcome::Done},
        {"permissions not supported (network mount)", Call::Fchmod, EOPNOTSUPP, true, Outcome::Done},
        {"permissions cannot be set for another reason", Call::Fchmod, EIO, false, Outcome::Failed},
    };
    const QString path = dataDir() + u"yansit.dat"_s;
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, "old");
        QString error;
        Outcome outcome = Outcome::Done;
        bool written;
        {
            FailSystemCalls fault;
            fault.fail(c.call, c.err);
            written = writeWholeFile(path, "new", &error, &outcome);
        }
        EXPECT_EQ(written, c.inPlace);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(error.isEmpty(), c.inPlace) << error.toStdString();
        EXPECT_EQ(readBytes(path), QByteArray(c.inPlace ? "new" : "old"));
        EXPECT_EQ(filesIn(dataDir()), QStringList{u"yansit.dat"_s});
    }
}

TEST_F(SafeFileTest, ANewNameIsTakenWithoutRenameNoReplaceOrLinksButNeverReplacesAFile)
{
    // Each row: the faults of the file system, whether the name is taken,
    // and what renameNew does.
    struct Case {
        const char *name;
        std::function<void(FailSystemCalls &)> faults;
        bool taken;
        bool renamed;
        int err; // errno when not renamed
    } cases[] = {
        {"RENAME_NOREPLACE", [](FailSystemCalls &) {}, false, true, 0},
        {"no RENAME_NOREPLACE: a link",
         [](FailSystemCalls &f) { f.fail(Call::RenameNoReplace, EINVAL); }, false, true, 0},
        {"an old kernel: a link", [](FailSystemCalls &f) { f.fail(Call::RenameNoReplace, ENOSYS); },
         false, true, 0},
        {"FAT: a plain rename into a free name", [](FailSystemCalls &f) { f.likeFat(); }, false, true, 0},
        {"FAT: a taken name is never replaced", [](FailSystemCalls &f) { f.likeFat(); }, true, false,
         EEXIST},
        {"links not supported (ENOTSUP): a plain rename",
         [](FailSystemCalls &f) {
             f.fail(Call::RenameNoReplace, EINVAL).fail(Call::Link, ENOTSUP);
         },
         false, true, 0},
        {"a link that fails for another reason",
         [](FailSystemCalls &f) { f.fail(Call::RenameNoReplace, EINVAL).fail(Call::Link, EIO); },
         false, false, EIO},
        {"a plain rename that fails",
         [](FailSystemCalls &f) { f.likeFat().fail(Call::Rename, EIO); }, false, false, EIO},
        {"RENAME_NOREPLACE on a taken name", [](FailSystemCalls &) {}, true, false, EEXIST},
    };
    const QString from = dataDir() + u"belge.yeni~a1B2c3"_s;
    const QString to = dataDir() + u"belge.pdf"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(to);
        writeBytes(from, "new");
        if (c.taken)
            writeBytes(to, "old");
        bool renamed;
        int err;
        {
            FailSystemCalls fault;
            c.faults(fault);
            errno = 0;
            renamed = durable::renameNew(from, to);
            err = errno;
        }
        EXPECT_EQ(renamed, c.renamed);
        if (!c.renamed) {
            EXPECT_EQ(err, c.err);
        }
        EXPECT_EQ(readBytes(to), QByteArray(c.renamed ? "new" : c.taken ? "old" : ""));
        EXPECT_EQ(QFileInfo::exists(from), !c.renamed);
        QFile::remove(from);
    }
}

TEST_F(SafeFileTest, AFolderThatCannotBeSyncedAfterTheChangeIsToldApartFromAFailure)
{
    const QString a = dataDir() + u"a.dat"_s;
    const QString b = dataDir() + u"b.dat"_s;
    struct Case {
        const char *name;
        std::function<bool(Outcome *)> change;
        QStringList after; // the files in the folder afterwards
    } cases[] = {
        {"renameOver", [&](Outcome *o) { return durable::renameOver(a, b, o); }, {u"b.dat"_s}},
        {"renameNew", [&](Outcome *o) { return durable::renameNew(a, dataDir() + u"c.dat"_s, o); },
         {u"b.dat"_s, u"c.dat"_s}},
        {"remove", [&](Outcome *o) { return durable::remove(a, o); }, {u"b.dat"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &f : filesIn(dataDir()))
            QFile::remove(dataDir() + f);
        writeBytes(a, "a");
        writeBytes(b, "b");
        Outcome outcome = Outcome::Failed;
        FailSystemCalls fault;
        fault.fail(Call::FolderSync, EIO);
        EXPECT_TRUE(c.change(&outcome));
        EXPECT_EQ(outcome, Outcome::NotDurable);
        EXPECT_EQ(filesIn(dataDir()), c.after);
    }
    // A new folder whose entry cannot be synced into the folder above.
    Outcome outcome = Outcome::Failed;
    FailSystemCalls fault;
    fault.fail(Call::FolderSync, EIO);
    EXPECT_TRUE(durable::makeFolder(dataDir() + u"ABC"_s, &outcome));
    EXPECT_EQ(outcome, Outcome::NotDurable);
    EXPECT_TRUE(QFileInfo(dataDir() + u"ABC"_s).isDir());
}

TEST_F(SafeFileTest, ADocumentRenamedIntoPlaceIsSavedWhateverFollowsAndKeptWhenSavingFails)
{
    // Through the workbook save, whose message the user reads; the
    // documents folder is there already.
    const QString documents = homeDir() + u"Documents/"_s;
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString warning = u"Belge kaydedildi:\n"_s + documents
                            + u"Mizan.xlsx\nAncak klasörü diske kalıcı olarak yazılamadı; "
                              "bir elektrik kesintisinde belge kaybolabilir."_s;
    struct Case {
        const char *name;
        std::function<void(FailSystemCalls &)> faults;
        bool saved;
        QStringList messages;
    } cases[] = {
        {"FAT: no RENAME_NOREPLACE, no links, no permissions",
         [](FailSystemCalls &f) { f.likeFat(); }, true, {}},
        {"the folder cannot be synced after the rename",
         [](FailSystemCalls &f) { f.fail(Call::FolderSync, EIO); }, true, {warning}},
        {"the data cannot be synced", [](FailSystemCalls &f) { f.fail(Call::Fsync, EIO); }, false, {}},
        {"the rename fails", [](FailSystemCalls &f) { f.fail(Call::RenameNoReplace, EIO); }, false, {}},
        {"the link fails", [](FailSystemCalls &f) {
             f.fail(Call::RenameNoReplace, EINVAL).fail(Call::Link, EIO);
         }, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(documents).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(documents));
        dialogs.clear();
        Workbook book;
        ASSERT_TRUE(book.setCell(1, 1, u"Kasa"_s));
        QString error, path;
        {
            FailSystemCalls fault;
            c.faults(fault);
            path = book.saveToDocuments(u"Mizan"_s, &error);
        }
        EXPECT_EQ(path, c.saved ? documents + u"Mizan.xlsx"_s : QString());
        EXPECT_EQ(error.isEmpty(), c.saved) << error.toStdString();
        EXPECT_EQ(dialogs.texts(), c.messages);
        EXPECT_EQ(filesIn(documents), c.saved ? QStringList{u"Mizan.xlsx"_s} : QStringList());
        if (c.saved) {
            EXPECT_TRUE(readBytes(path).startsWith("PK"));
        }
    }
}

TEST_F(SafeFileTest, APdfIsSavedOnAFileSystemWithoutPermissionsOrLinks)
{
    // A job painted and ended as the printing code does it.
    const auto printJob = [](const QString &title) {
        if (!beginGraphicPrint(title))
            return false;
        QPainter painter;
        if (!painter.begin(&currentPrinter()))
            return endGraphicPrint(false);
        painter.drawText(20, 40, u"DÖNEM SONU MİZANI"_s);
        return endGraphicPrint(painter.end());
    };
    const QString documents = homeDir() + u"Documents/"_s;
    ASSERT_TRUE(QDir().mkpath(documents));
    // The file chosen in the printer dialog, on a FAT stick.
    const QString chosen = homeDir() + u"stick/rapor.pdf"_s;
    ASSERT_TRUE(QDir().mkpath(homeDir() + u"stick"_s));
    makePdfFileCurrent(chosen);
    const QString written = u"Çıktı PDF dosyasına yazıldı:\n"_s;
    {
        FailSystemCalls fault;
        fault.likeFat();
        EXPECT_TRUE(printJob(u"Mizan"_s));
    }
    EXPECT_EQ(dialogs.texts(), QStringList{written + chosen});
    EXPECT_TRUE(readBytes(chosen).startsWith("%PDF"));
    EXPECT_EQ(filesIn(homeDir() + u"stick"_s), QStringList{u"rapor.pdf"_s});
    // A folder that cannot be synced after the rename: the file is there,
    // and the user is told a power cut may still take it.
    const QString other = homeDir() + u"stick/bilanco.pdf"_s;
    makePdfFileCurrent(other);
    dialogs.clear();
    {
        FailSystemCalls fault;
        fault.fail(Call::FolderSync, EIO);
        EXPECT_TRUE(printJob(u"Bilanço"_s));
    }
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Belge kaydedildi:\n"_s + other
                                                + u"\nAncak klasörü diske kalıcı olarak yazılamadı; "
                                                  u"bir elektrik kesintisinde belge kaybolabilir."_s,
                                            written + other}));
    EXPECT_TRUE(readBytes(other).startsWith("%PDF"));
    dialogs.clear();
    makePdfFileCurrent(QString());

    // Without a printer into the documents folder, on FAT, and where the
    // folder cannot be synced after the rename: saved either way, and the
    // user is told when a power cut may still take it.
    const QString saved = u"Yüklü yazıcı olmadığından çıktı PDF dosyası olarak kaydedildi:\n"_s;
    {
        FailSystemCalls fault;
        fault.likeFat();
        EXPECT_TRUE(printJob(u"Mizan"_s));
    }
    EXPECT_EQ(dialogs.texts(), QStringList{saved + documents + u"Mizan.pdf"_s});
    dialogs.clear();
    {
        FailSystemCalls fault;
        fault.fail(Call::FolderSync, EIO);
        EXPECT_TRUE(printJob(u"Mizan"_s));
    }
    const QString second = documents + u"Mizan (2).pdf"_s;
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"Belge kaydedildi:\n"_s + second
                               + u"\nAncak klasörü diske kalıcı olarak yazılamadı; "
                                 "bir elektrik kesintisinde belge kaybolabilir."_s,
                           saved + second}));
    EXPECT_EQ(filesIn(documents), (QStringList{u"Mizan (2).pdf"_s, u"Mizan.pdf"_s}));
    EXPECT_TRUE(readBytes(second).startsWith("%PDF"));
}

TEST_F(SafeFileTest, TheDocumentsFolderMadeForTheFirstSaveIsSyncedIntoTheFolderAbove)
{
    const QString documents = homeDir() + u"Documents/"_s;
    ASSERT_FALSE(QFileInfo::exists(documents));
    {
        RecordFileCalls record;
        EXPECT_EQ(output::documentsFolder(), documents);
        EXPECT_EQ(record.calls(), (QStringList{u"mkdir Documents"_s, u"syncdir home"_s}));
    }
}

// A documents folder made whose entry could not be synced into the folder
// above is a change in place but not durable, like a folder that cannot be
// synced after a rename: the first document saved into it and every later
// one are kept, each syncs the folder's entry again first, and the user is
// warned while that fails.
TEST_F(SafeFileTest, RegressionDocumentsInAFolderWhoseEntryCouldNotBeSyncedAreKeptWithAWarning)
{
    const QString documents = homeDir() + u"Documents/"_s;
    ASSERT_FALSE(QFileInfo::exists(documents));
    const auto warning = [](const QString &path) {
        return u"Belge kaydedildi:\n"_s + path
               + u"\nAncak klasörü diske kalıcı olarak yazılamadı; "
                 "bir elektrik kesintisinde belge kaybolabilir."_s;
    };
    QString temp;
    const auto save = [&] {
        QString error;
        temp = output::newTemporaryDocument(u".pdf"_s, &error);
        EXPECT_FALSE(temp.isEmpty()) << error.toStdString();
        writeBytes(temp, "%PDF-1.4");
        const QString path = output::publishDocument(temp, u"Mizan"_s, u".pdf"_s, &error);
        EXPECT_FALSE(path.isEmpty()) << error.toStdString();
        return path;
    };
    {
        // The first save makes the folder; no folder can be synced.
        FailSystemCalls fault;
        fault.fail(Call::FolderSync, EIO, 1, true);
        EXPECT_EQ(save(), documents + u"Mizan.pdf"_s);
    }
    EXPECT_EQ(dialogs.texts(), QStringList{warning(documents + u"Mizan.pdf"_s)});
    EXPECT_EQ(readBytes(documents + u"Mizan.pdf"_s), QByteArray("%PDF-1.4"));
    // A later save: the folder's entry still cannot be synced, the document
    // itself can.
    dialogs.clear();
    {
        FailSystemCalls fault;
        fault.fail(Call::FolderSync, EIO);
        RecordFileCalls record;
        EXPECT_EQ(save(), documents + u"Mizan (2).pdf"_s);
        const QString tempName = QFileInfo(temp).fileName();
        EXPECT_EQ(record.calls(),
                  (QStringList{u"sync "_s + tempName, u"syncdir home"_s,
                               u"rename "_s + tempName + u" Mizan (2).pdf"_s, u"syncdir Documents"_s}));
    }
    EXPECT_EQ(dialogs.texts(), QStringList{warning(documents + u"Mizan (2).pdf"_s)});
    // Once that sync works the folder is on the disk: no warning, and no
    // more syncs of the folder above.
    dialogs.clear();
    {
        RecordFileCalls record;
        EXPECT_EQ(save(), documents + u"Mizan (3).pdf"_s);
        EXPECT_TRUE(record.calls().contains(u"syncdir home"_s));
    }
    {
        RecordFileCalls record;
        EXPECT_EQ(save(), documents + u"Mizan (4).pdf"_s);
        EXPECT_FALSE(record.calls().contains(u"syncdir home"_s));
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(filesIn(documents), (QStringList{u"Mizan (2).pdf"_s, u"Mizan (3).pdf"_s,
                                               u"Mizan (4).pdf"_s, u"Mizan.pdf"_s}));
}

// Another computer's write of the same file in a shared folder, slow or
// with its clock far behind, so that its temporary file looks older than a
// minute: the clean-up of leftovers leaves it while its writer holds it,
// and removes it once that writer is gone.
TEST_F(SafeFileTest, RegressionAnOldTemporaryFileAWriterStillHoldsIsNotRemoved)
{
    const QString path = dataDir() + u"firma.ini"_s;
    writeBytes(path, "[a]\r\nb=1\r\n");
    QString temp;
    const int other = durable::createTemporaryFor(path, &temp);
    ASSERT_GE(other, 0);
    ASSERT_TRUE(durable::writeAll(other, "[a]\r\nb=1\r\nc=yar"));
    const struct timespec hourAgo[2] = {{std::time(nullptr) - 3600, 0},
                                        {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::futimens(other, hourAgo), 0);

    ASSERT_EQ(ini::writeValue(path, u"a"_s, u"d"_s, u"2"_s), ini::WriteResult::Ok);
    EXPECT_EQ(readBytes(temp), QByteArray("[a]\r\nb=1\r\nc=yar"));
    ASSERT_TRUE(writeWholeFile(dataDir() + u"yansit.dat"_s, "abc"));
    EXPECT_TRUE(QFileInfo::exists(temp));

    // Its writer is gone (killed): the lock went with it.
    ::close(other);
    ASSERT_EQ(ini::writeValue(path, u"a"_s, u"e"_s, u"3"_s), ini::WriteResult::Ok);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(QDir(dataDir()).entryList({u"firma.ini*"_s}, QDir::Files | QDir::Hidden),
              QStringList{u"firma.ini"_s});
    EXPECT_EQ(readBytes(path), QByteArray("[a]\r\nb=1\r\nd=2\r\ne=3\r\n"));
}

TEST_F(SafeFileTest, LeftoversOfAFileWhoseNameLooksLikeAPatternAreRemoved)
{
    const QString names[] = {u"rapor[1].ini"_s, u"a*b.ini"_s, u"ne?.ini"_s};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dataDir() + name;
        const QString leftover = path + u".yeni~a1B2c3"_s;
        const QString longer = path + u".yeni~a1B2c3d"_s; // no leftover of ours
        for (const QString &f : {leftover, longer}) {
            writeBytes(f, "half");
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                         QFileDevice::FileModificationTime));
        }
        ASSERT_TRUE(writeWholeFile(path, "new"));
        EXPECT_FALSE(QFileInfo::exists(leftover));
        EXPECT_TRUE(QFileInfo::exists(longer));
        EXPECT_EQ(readBytes(path), QByteArray("new"));
    }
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
