// Start-up: the folders of a first run and of later runs, the
// command line, the presets of the login window, the data folder that
// cannot be made, and the filling of the program folder.
#include "ShellFixture.h"

#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "platform/SettingsStore.h"
#include "shell/start.h"
#include "support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <unistd.h>

namespace {

// Registry key under HKEY_LOCAL_MACHINE that holds the stored PrgPath and DataPath values these
// tests write and check.
const QString kKey = QStringLiteral("Software\\Tarvena\\Zidurara");

// Reads one named value under kKey; the tests treat an empty result as a value that was never
// stored.
QString registry(const char *name)
{
    return ReadRegistryString(HKEY_LOCAL_MACHINE, kKey, QString::fromLatin1(name));
}

// Clears the folder and theme globals after the shared set-up so that Main has to work them out
// from the registry, the command line or XDG_DATA_HOME.
class StartupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Start-up finds its folders itself.
        gProgramPath.clear();
        gDataPath.clear();
        gComputerName.clear();
        gThemeFolder.clear();
    }
    // The program folder a first run picks: XDG_DATA_HOME plus "/Tarvena/". The trailing "/" lets
    // the tests append "MuhData/" and file names directly.
    QString xdgProgramDir() const
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tarvena/");
    }
};

// With no PrgPath stored, the "/somewhere/else" argument plays no part: the folders come from
// XDG_DATA_HOME, both are written to the registry, the shipped files are copied, and start-up
// reaches a visible login window.
TEST_F(StartupTest, FirstRunIgnoresTheCommandLineAndMakesTheDataFolder)
{
    // Main returns true when start-up goes on to the login; false goes with a counted end of the
    // program.
    ASSERT_TRUE(Main({QStringLiteral("/somewhere/else")}, shippedDir()));
    const QString program = xdgProgramDir();
    EXPECT_EQ(gProgramPath, program);
    EXPECT_EQ(gDataPath, program + QStringLiteral("MuhData/"));
    EXPECT_TRUE(QFileInfo(gDataPath).isDir());
    ASSERT_EQ(dialogs.shown().size(), 1);
    // The made-folder message is its fixed first line, a newline, then the data path with its
    // trailing "/".
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Yeni Data Dizini Yaratıldı\n") + gDataPath);
    EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena Zidurara"));
    EXPECT_EQ(registry("PrgPath"), program);
    EXPECT_EQ(registry("DataPath"), program + QStringLiteral("MuhData/"));
    // The shipped files are in the program folder.
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("tdhp.txt")).isFile());
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("image/soft/renk.dat")).isFile());
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("image/muhstart.bmp")).isFile());
    // The executables beside the data are not shipped.
    EXPECT_FALSE(QFileInfo(program + QStringLiteral("zidurara")).exists());
    // The default theme's colours are loaded and the login window is up.
    ColorScheme soft;
    ASSERT_TRUE(readColorSchemeFile(program + QStringLiteral("image/soft/renk.dat"), &soft));
    // The colours loaded at start-up must equal a direct read of the soft theme's renk.dat, and
    // gThemeFolder is stored relative to the program folder.
    EXPECT_EQ(gColors, soft);
    EXPECT_EQ(gThemeFolder, QStringLiteral("image/soft/"));
    ASSERT_NE(LoginWindow(), nullptr);
    EXPECT_TRUE(LoginWindow()->isVisible());
    // ended counts the calls that end the program; 0 means start-up was not stopped.
    EXPECT_EQ(ended, 0);
}

TEST_F(StartupTest, NoSystemNumberSettingsAreWritten)
{
    ASSERT_TRUE(Main({}, shippedDir()));
    // Start-up must leave the user's number format alone: the decimal value stays empty.
    EXPECT_TRUE(ReadRegistryString(HKEY_CURRENT_USER, QStringLiteral("\\Control Panel\\International\\"),
                                   QStringLiteral("sDecimal"))
                    .isEmpty());
    settings::RegistryKey key;
    // The stronger check: not even the "Control Panel" key may exist for the current user.
    EXPECT_FALSE(settings::openKey(HKEY_CURRENT_USER, QStringLiteral("Control Panel"), &key));
}

// A stored PrgPath whose data folder is gone is handled like a first run: the data folder is
// derived from the stored program folder, made, reported and stored.
TEST_F(StartupTest, AStoredProgramFolderWithoutADataFolderIsAFirstRun)
{
    WriteRegistryString(HKEY_LOCAL_MACHINE, kKey, QStringLiteral("PrgPath"), programDir());
    QDir(dataDir()).removeRecursively();
    ASSERT_TRUE(Main({}, shippedDir()));
    EXPECT_EQ(gProgramPath, programDir());
    EXPECT_EQ(gDataPath, programDir() + QStringLiteral("MuhData/"));
    // A missing DataPath value must not turn into the root folder.
    EXPECT_NE(gDataPath, QStringLiteral("/"));
    EXPECT_TRUE(QFileInfo(gDataPath).isDir());
    EXPECT_EQ(registry("DataPath"), gDataPath);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("Yeni Data Dizini Yaratıldı")));
}

// A command-line folder without a trailing "/" gets one and is used only for this run. The stored
// DataPath stays as it was, and no message appears because the folder exists.
TEST_F(StartupTest, ACommandLineWithoutTrailingSeparatorIsTheDataFolderForThisRun)
{
    WriteRegistryString(HKEY_LOCAL_MACHINE, kKey, QStringLiteral("PrgPath"), programDir());
    WriteRegistryString(HKEY_LOCAL_MACHINE, kKey, QStringLiteral("DataPath"), dataDir());
    const QString other = homeDir() + QStringLiteral("veri");
    QDir().mkpath(other);
    ASSERT_TRUE(Main({other}, shippedDir()));
    EXPECT_EQ(gProgramPath, programDir());
    EXPECT_EQ(gDataPath, other + u'/');
    EXPECT_EQ(registry("DataPath"), dataDir());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Paths stored with "\" are turned into "/" paths, so they equal programDir() and dataDir()
// exactly.
TEST_F(StartupTest, StoredBackslashesAreReadAsSeparators)
{
    QString windowsStyle = programDir();
    windowsStyle.replace(u'/', u'\\');
    WriteRegistryString(HKEY_LOCAL_MACHINE, kKey, QStringLiteral("PrgPath"), windowsStyle);
    WriteRegistryString(HKEY_LOCAL_MACHINE, kKey, QStringLiteral("DataPath"),
                        QString(dataDir()).replace(u'/', u'\\'));
    ASSERT_TRUE(Main({}, shippedDir()));
    EXPECT_EQ(gProgramPath, programDir());
    EXPECT_EQ(gDataPath, dataDir());
}

// With nothing remembered, the login proposes the user "Tarvena", no company and 2 amount
// decimals.
TEST_F(StartupTest, NoRememberedUserProposesTarvena)
{
    ASSERT_TRUE(Main({}, shippedDir()));
    EXPECT_EQ(gUserName, QStringLiteral("Tarvena"));
    EXPECT_EQ(gCompanyCode, QString());
    EXPECT_EQ(gAmountDecimals, 2);
    ASSERT_NE(LoginWindow(), nullptr);
    EXPECT_EQ(LoginWindow()->TextBox1[0]->text(), QStringLiteral("Tarvena"));
}

// The firmpath and lastuser settings fill the login's company box and user box. Non-ASCII text
// must survive this round trip.
TEST_F(StartupTest, TheLastLoginIsPreset)
{
    settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                          QStringLiteral("firmpath"), QStringLiteral("ACME"));
    settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                          QStringLiteral("lastuser"), QStringLiteral("AYŞE"));
    ASSERT_TRUE(Main({}, shippedDir()));
    EXPECT_EQ(LoginWindow()->ComboBox1->currentText(), QStringLiteral("ACME"));
    EXPECT_EQ(LoginWindow()->TextBox1[0]->text(), QStringLiteral("AYŞE"));
}

TEST_F(StartupTest, ADataFolderThatCannotBeMadeEndsTheProgram)
{
    // A file stands where the program folder would be.
    const QString blocker = homeDir() + QStringLiteral("blocker");
    // A plain file at XDG_DATA_HOME means nothing can be made beneath it.
    writeBytes(blocker, "x");
    qputenv("XDG_DATA_HOME", blocker.toUtf8());
    // Main fails, ends the program once, and reports the data path together with the error-code
    // suffix ":0".
    EXPECT_FALSE(Main({}, shippedDir()));
    EXPECT_EQ(ended, 1);
    ASSERT_FALSE(dialogs.shown().isEmpty());
    const ShownMessage &m = dialogs.shown().last();
    EXPECT_EQ(m.text, QStringLiteral("Data Dizini Yaratılamıyor.\n") + gDataPath +
                          QStringLiteral("\nHata Kodu:0"));
    EXPECT_EQ(m.icon, vbQuestion);
    // Nothing is stored in the registry when the folder could not be made.
    EXPECT_TRUE(registry("PrgPath").isEmpty());
}

// What CreateDataFolder says and does for what stands at gDataPath.
TEST_F(StartupTest, TheDataFolderIsMadeOrItsTroubleReported)
{
    // One row per thing that can stand at the data path. goesOn is both the expected result of
    // CreateDataFolder and whether the program stays running.
    struct Case {
        const char *what;
        // Receives the folder path without its trailing "/".
        std::function<void(const QString &)> prepare; // gets the folder without its "/"
        QString message;    // the first line of the one message shown
        int icon;
        bool goesOn;
    };
    const QString made = QStringLiteral("Yeni Data Dizini Yaratıldı");
    const QString cantOpen = QStringLiteral("Data Dizini Açılamıyor.");
    const QString cantMake = QStringLiteral("Data Dizini Yaratılamıyor.");
    const Case cases[] = {
        {"a new folder", [](const QString &) {}, made, vbInformation, true},
        {"a folder that is there already", [](const QString &f) { QDir().mkpath(f); }, made,
         vbInformation, true},
        {"a file in the folder's place",
         [](const QString &f) {
             // The parent is made first so that writeBytes can put a file where the folder would
             // go.
             QDir().mkpath(QFileInfo(f).path());
             writeBytes(f, "not a folder");
         },
         cantOpen, vbQuestion, true},
        {"a file in the place of a folder above it",
         [](const QString &f) { writeBytes(QFileInfo(f).path(), "not a folder"); }, cantMake,
         vbQuestion, false},
    };
    // Numbers the cases so each one gets its own folder, case1 to case4; case3 is the file checked
    // after the loop.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The message list and the end counter build up across calls, so both are reset for each
        // case.
        dialogs.clear();
        ended = 0;
        const QString folder = homeDir() + QStringLiteral("case%1/veri").arg(++n);
        c.prepare(folder);
        // Set the way Main sets it, with a trailing "/".
        gDataPath = folder + u'/';
        EXPECT_EQ(CreateDataFolder(), c.goesOn);
        // On failure this prints every text shown, joined by "|".
        ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join(u'|').toStdString();
        const ShownMessage &m = dialogs.shown()[0];
        // startsWith rather than equality because the cannot-make message goes on with an
        // error-code suffix.
        EXPECT_TRUE(m.text.startsWith(c.message + u'\n' + gDataPath)) << m.text.toStdString();
        EXPECT_EQ(m.icon, c.icon);
        EXPECT_EQ(m.title, QStringLiteral("Tarvena Zidurara"));
        EXPECT_EQ(ended, c.goesOn ? 0 : 1);
        if (c.message == made) {
            EXPECT_TRUE(QFileInfo(folder).isDir());
        }
    }
    // The file standing in the folder's place is left as it was.
    EXPECT_EQ(readBytes(homeDir() + QStringLiteral("case3/veri")), QByteArray("not a folder"));
}

// Permission bits do not bind root, so these cases need an ordinary user;
// the file in the folder's place above is the case every user can see.
TEST_F(StartupTest, ADataFolderThatCannotBeReadOrWrittenIsReportedAndStartUpGoesOn)
{
    // Root ignores permission bits, so these folders would open and the expected message would
    // never appear.
    if (geteuid() == 0)
        GTEST_SKIP() << "runs as root: folder permissions do not bind root";
    struct Case {
        const char *what;
        // {} gives mode 0000. The owner set below gives read and search without write, which is
        // mode 0500.
        QFileDevice::Permissions permissions;
    };
    const QFileDevice::Permissions owner =
        QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ExeOwner | QFileDevice::ExeUser;
    for (const Case &c : {Case{"mode 0000", {}}, Case{"mode 0500", owner}}) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        ended = 0;
        // The folder name is the case text with spaces turned to "_", for example "mode_0000".
        const QString folder = homeDir() + QString::fromLatin1(c.what).replace(u' ', u'_');
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, c.permissions));
        gDataPath = folder + u'/';
        // Start-up still goes on, with exactly one cannot-open message and no suffix.
        EXPECT_TRUE(CreateDataFolder());
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Data Dizini Açılamıyor.\n") + gDataPath});
        EXPECT_EQ(ended, 0);
        // Write access is given back so the listing below and the fixture's clean-up can reach the
        // folder.
        QFile::setPermissions(folder, owner | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        // Nothing was left behind by the check.
        EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty());
    }
}

// A first run whose data folder cannot be opened goes on to the login,
// which cannot list the companies either and offers the folder settings.
TEST_F(StartupTest, AFirstRunWithAFileInTheDataFolderPlaceReachesTheLogin)
{
    const QString program = xdgProgramDir();
    QDir().mkpath(program);
    // A file named MuhData blocks the data folder that the first run would use.
    writeBytes(program + QStringLiteral("MuhData"), "x");
    // Start-up goes on past the cannot-open message; the login then fails to list companies and
    // ends the program.
    EXPECT_FALSE(Main({}, shippedDir())); // the login ended the program
    ASSERT_GE(dialogs.texts().size(), 2) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.texts()[0], QStringLiteral("Data Dizini Açılamıyor.\n") + program +
                                      QStringLiteral("MuhData/"));
    EXPECT_EQ(dialogs.texts()[1], QStringLiteral("Şirket Dizinlerine Erişilemiyor"));
    // The unusable data path is still stored in the registry.
    EXPECT_EQ(registry("DataPath"), program + QStringLiteral("MuhData/"));
    EXPECT_EQ(ended, 1);
}

// A file already in the target keeps its content, while missing files are still copied, subfolders
// included.
TEST_F(StartupTest, FillingTheProgramFolderNeverReplacesAFile)
{
    const QString target = homeDir() + QStringLiteral("prog/");
    QDir().mkpath(target);
    writeBytes(target + QStringLiteral("tdhp.txt"), "mine");
    FillProgramFolder(shippedDir(), target);
    EXPECT_EQ(readBytes(target + QStringLiteral("tdhp.txt")), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("image/deniz/renk.dat")).isFile());
}

// A shipped file whose read fails makes no file in the program folder:
// an empty or half copy would stand there for good, as nothing that is
// there is ever replaced. A later start copies it whole.
TEST_F(StartupTest, RegressionAShippedFileThatCannotBeReadIsCopiedWholeLater)
{
    // A small shipped tree of its own: a real colour record and a text file.
    const QString shipped = homeDir() + QStringLiteral("shipped/");
    const QString target = homeDir() + QStringLiteral("prog/");
    ASSERT_TRUE(QDir().mkpath(shipped + QStringLiteral("image/deniz")));
    const QByteArray record = readBytes(shippedDir() + QStringLiteral("image/deniz/renk.dat"));
    ASSERT_EQ(record.size(), kColorSchemeSize);
    writeBytes(shipped + QStringLiteral("image/deniz/renk.dat"), record);
    writeBytes(shipped + QStringLiteral("tdhp.txt"), "plan");
    {
        // Reads of this file fail while the object lives. The first fill runs inside that scope.
        UnreadableFile unreadable(Unreadable::ReadError, shipped + QStringLiteral("image/deniz/renk.dat"),
                                  homeDir());
        ASSERT_TRUE(unreadable.ok());
        FillProgramFolder(shipped, target);
    }
    // The readable file is copied even though the other one failed.
    EXPECT_EQ(readBytes(target + QStringLiteral("tdhp.txt")), QByteArray("plan"));
    // The failed file leaves no empty or partial copy behind.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("image/deniz/renk.dat")));
    // Once the file can be read again, the next fill copies the full record.
    FillProgramFolder(shipped, target);
    EXPECT_EQ(readBytes(target + QStringLiteral("image/deniz/renk.dat")), record);
}

} // namespace
