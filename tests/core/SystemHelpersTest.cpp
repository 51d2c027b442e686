// The small system services: the private temporary file, the file test,
// starting a program without a shell, loading pictures and the closing
// animation.
#include "core/SystemHelpers.h"

#include "support/ZTest.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// No fixture members of its own beyond ZTest.
class SystemHelpersTest : public ZTest {};

// The permission bits of a path, set-id and sticky bits included, or -1 when stat fails, which no
// mode equals.
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace

TEST_F(SystemHelpersTest, NewTempFileNameCreatesAPrivateEmptyFileEachCall)
{
    // A permissive umask must not widen the file's mode.
    const mode_t old = ::umask(0);
    const QString first = NewTempFileName();
    const QString second = NewTempFileName();
    ::umask(old);
    for (const QString &path : {first, second}) {
        const QFileInfo info(path);
        // tempDir() ends in a slash, so one is added to the folder path before comparing.
        EXPECT_EQ(info.absolutePath() + u'/', tempDir()) << path.toStdString();
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("prn"))) << path.toStdString();
        EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".tmp"))) << path.toStdString();
        EXPECT_TRUE(info.isFile()) << path.toStdString();
        EXPECT_EQ(info.size(), 0) << path.toStdString();
        EXPECT_EQ(modeOf(path), 0600) << path.toStdString();
    }
    EXPECT_NE(first, second);
    // Just the two files: each call leaves one file and no others.
    EXPECT_EQ(QDir(tempDir()).entryList(QDir::Files).size(), 2);
}

TEST_F(SystemHelpersTest, NewTempFileNameGivesTheEmptyTextWithoutATemporaryFolder)
{
    // TMPDIR names a folder that does not exist.
    qputenv("TMPDIR", (tempDir() + QStringLiteral("missing")).toUtf8());
    EXPECT_EQ(NewTempFileName(), QString());
}

TEST_F(SystemHelpersTest, FileExistsOnlyForAFileWithContent)
{
    // An empty file, a one-byte file and a folder, so that only size and file type decide.
    writeBytes(tempDir() + QStringLiteral("empty.txt"), QByteArray());
    writeBytes(tempDir() + QStringLiteral("one byte.txt"), "x");
    ASSERT_TRUE(QDir().mkpath(tempDir() + QStringLiteral("folder")));
    struct Case {
        const char *name;
        QString path;
        bool exists;
    } cases[] = {
        {"a file with content", tempDir() + QStringLiteral("one byte.txt"), true},
        {"an empty file", tempDir() + QStringLiteral("empty.txt"), false},
        {"a missing file", tempDir() + QStringLiteral("none.txt"), false},
        {"a folder", tempDir() + QStringLiteral("folder"), false},
        {"no path", QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileExists(c.path), c.exists) << c.name;
}

// A folder copied from a system without case in its file names: the file
// that is there, whatever its case, the exact spelling first, else the
// first in code-unit order; the exact name for a new file.
TEST_F(SystemHelpersTest, FileInFolderFindsTheFileThatIsThereWhateverItsCase)
{
    struct Case {
        const char *name;
        QStringList files;   // made in the folder
        QStringList folders; // made in the folder
        const char *found;
    } const cases[] = {
        {"none: the exact name for a new file", {}, {}, "firma.ini"},
        {"the exact name", {u"firma.ini"_s}, {}, "firma.ini"},
        {"capitals", {u"FIRMA.INI"_s}, {}, "FIRMA.INI"},
        {"mixed case", {u"Firma.Ini"_s}, {}, "Firma.Ini"},
        {"the exact name before another case", {u"FIRMA.INI"_s, u"firma.ini"_s}, {}, "firma.ini"},
        {"two other cases: the first in code-unit order",
         {u"Firma.ini"_s, u"FIRMA.INI"_s, u"fIRMA.INI"_s}, {}, "FIRMA.INI"},
        {"a folder in another case is no file", {}, {u"FIRMA.INI"_s}, "firma.ini"},
        {"a folder of the exact name is what is there", {u"FIRMA.INI"_s}, {u"firma.ini"_s}, "firma.ini"},
        {"other names are not taken", {u"firma.ini.bak"_s, u"xfirma.ini"_s, u"FIRMA.IN"_s}, {},
         "firma.ini"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString folder = tempDir() + u"case"_s + QString::number(++n);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString &f : c.files)
            writeBytes(folder + u'/' + f, "[Parametreler]\r\n");
        for (const QString &f : c.folders)
            ASSERT_TRUE(QDir().mkpath(folder + u'/' + f));
        const QString expected = folder + u'/' + QString::fromUtf8(c.found);
        EXPECT_EQ(FileInFolder(folder, u"firma.ini"_s), expected) << c.name;
        // A trailing slash on the folder must give the same path, without a double slash.
        EXPECT_EQ(FileInFolder(folder + u'/', u"firma.ini"_s), expected) << c.name << ", with a slash";
    }
    // Only the part after exactLength is matched without regard to case:
    // the shortcut "Mizan" listed from "Mizan.KYT" is not "MIZAN.kyt".
    const QString folder = tempDir() + u"kyt/"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(folder + u"MIZAN.kyt"_s, "");
    // Only "MIZAN.kyt" exists; with the first 5 characters matched exactly it does not count, so
    // the exact name for a new file comes back.
    EXPECT_EQ(FileInFolder(folder, u"Mizan.kyt"_s, 5), folder + u"Mizan.kyt"_s);
    writeBytes(folder + u"Mizan.KYT"_s, "");
    // "Mizan.KYT" matches "Mizan" exactly and ".KYT" without regard to case.
    EXPECT_EQ(FileInFolder(folder, u"Mizan.kyt"_s, 5), folder + u"Mizan.KYT"_s);
    // With the whole name matched without regard to case, "MIZAN.kyt" comes first in code-unit
    // order, 'I' before 'i'.
    EXPECT_EQ(FileInFolder(folder, u"Mizan.kyt"_s), folder + u"MIZAN.kyt"_s);
}

TEST_F(SystemHelpersTest, RunExternalProgramHandsEachArgumentOverUnchanged)
{
    // Blanks, a semicolon, quotes and a command substitution: through a
    // shell this would be several commands and files.
    const QString name = QStringLiteral("a b; touch pwned $(touch x) 'q' \"r\" ş.txt");
    const QString path = tempDir() + name;
    // The file is the one argument; touch runs on its own, so the test waits up to ten seconds for
    // the file.
    RunExternalProgram(QStringLiteral("/usr/bin/touch"), {path});
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 10000));
    // Only the one file exists: no "pwned", "x" or other file came from the name.
    EXPECT_EQ(QDir(tempDir()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{name});
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SystemHelpersTest, RunExternalProgramThatCannotStartSaysSo)
{
    // A script written without execute permission.
    writeBytes(tempDir() + QStringLiteral("not-executable"), "#!/bin/sh\n");
    // A missing program, a file that cannot run, and no program at all: each gives the same one
    // message.
    for (const QString &program : {tempDir() + QStringLiteral("Vergon.exe"),
                                   tempDir() + QStringLiteral("not-executable"), QString()}) {
        dialogs.clear();
        RunExternalProgram(program, {QStringLiteral("x")});
        ASSERT_EQ(dialogs.shown().size(), 1) << program.toStdString();
        const ShownMessage &m = dialogs.shown().first();
        EXPECT_EQ(m.text, QStringLiteral("Program Bulunamıyor..."));
        EXPECT_EQ(m.title, QStringLiteral("Tarvena"));
        EXPECT_EQ(m.icon, vbExclamation);
        EXPECT_EQ(m.buttons, vbOKOnly);
    }
}

TEST_F(SystemHelpersTest, LoadPictureIntoLabelButtonAndWindowBackground)
{
    // An odd 7 by 5 size, which the loaded pictures must keep.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    struct Picture {
        const char *file;
        const char *format;
    } pictures[] = {{"muhback3.jpg", "JPG"}, {"check.ico", "ICO"}, {"resim.bmp", "BMP"},
                    {"png-named.jpg", "PNG"}};
    for (const Picture &p : pictures) {
        const QString file = tempDir() + QString::fromUtf8(p.file);
        ASSERT_TRUE(image.save(file, p.format)) << p.file;
        QLabel label;
        QPushButton button;
        QWidget window;
        LoadPictureInto(&label, file);
        LoadPictureInto(&button, file);
        LoadPictureInto(&window, file);
        EXPECT_EQ(label.pixmap().size(), QSize(7, 5)) << p.file;
        EXPECT_FALSE(button.icon().isNull()) << p.file;
        // The window gets the picture as its background brush, and fills its background so that it
        // is drawn.
        EXPECT_EQ(window.palette().brush(QPalette::Window).texture().size(), QSize(7, 5)) << p.file;
        EXPECT_TRUE(window.autoFillBackground()) << p.file;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SystemHelpersTest, LoadPictureIntoWithABadFileSaysSoAndKeepsTheOldPicture)
{
    // The old picture is 3 by 3, so a kept picture can be told from any other.
    QImage old(3, 3, QImage::Format_RGB32);
    old.fill(Qt::blue);
    const QString oldFile = tempDir() + QStringLiteral("old.png");
    ASSERT_TRUE(old.save(oldFile, "PNG"));
    writeBytes(tempDir() + QStringLiteral("text.jpg"), "not a picture");
    writeBytes(tempDir() + QStringLiteral("empty.jpg"), QByteArray());
    // A missing file in a missing folder, a text file and an empty file.
    for (const QString &bad : {tempDir() + QStringLiteral("image/none.jpg"),
                               tempDir() + QStringLiteral("text.jpg"),
                               tempDir() + QStringLiteral("empty.jpg")}) {
        QLabel label;
        QPushButton button;
        QWidget window;
        LoadPictureInto(&label, oldFile);
        LoadPictureInto(&button, oldFile);
        LoadPictureInto(&window, oldFile);
        // The icon's cache key shows whether the button still has the same icon after the failed
        // load.
        const qint64 iconKey = button.icon().cacheKey();
        dialogs.clear();
        LoadPictureInto(&label, bad);
        LoadPictureInto(&button, bad);
        LoadPictureInto(&window, bad);
        EXPECT_EQ(label.pixmap().size(), QSize(3, 3)) << bad.toStdString();
        EXPECT_EQ(button.icon().cacheKey(), iconKey) << bad.toStdString();
        EXPECT_EQ(window.palette().brush(QPalette::Window).texture().size(), QSize(3, 3))
            << bad.toStdString();
        // One message for each of the three widgets, with the bad path on its second line.
        ASSERT_EQ(dialogs.shown().size(), 3) << bad.toStdString();
        for (const ShownMessage &m : dialogs.shown()) {
            EXPECT_EQ(m.text, QStringLiteral("İmage Yükleme Hatası\n") + bad);
            EXPECT_EQ(m.title, QStringLiteral("Tarvena"));
            EXPECT_EQ(m.icon, vbInformation);
            EXPECT_EQ(m.buttons, vbOKOnly);
        }
    }
}

TEST_F(SystemHelpersTest, ZoomWindowEffectLeavesTheWindowAsItWas)
{
    // No active window: nothing to draw on.
    ZoomWindowEffect(true);

    QWidget window;
    window.setGeometry(100, 80, 400, 300);
    QLabel child(QStringLiteral("Kaydedildi"), &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QRect before = window.geometry();
    // The effect is run in both directions against the same window.
    for (bool toCenter : {true, false}) {
        ZoomWindowEffect(toCenter);
        // Position and size are restored after each run.
        EXPECT_EQ(window.geometry(), before);
        EXPECT_TRUE(window.isVisible());
        // The drawing surface is gone again; only the window's own child
        // remains.
        EXPECT_EQ(window.findChildren<QWidget *>(), QList<QWidget *>{&child});
    }
}
