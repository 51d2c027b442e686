// INI files and registry: the eight operations by which every window keeps
// its settings.
#include "core/IniFiles.h"

#include "support/ZTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

class IniFilesTest : public ZTest {
protected:
    // Every test in this fixture reads and writes this one file under dataDir().
    QString path() const { return dataDir() + QStringLiteral("firma.ini"); }
    // def defaults to "", so a missing key reads as an empty QString unless a default is given.
    QString read(const char *section, const char *key, const char *def = "") const
    {
        return ReadIniString(QString::fromUtf8(section), QString::fromUtf8(key),
                             QString::fromUtf8(def), path());
    }
};

TEST_F(IniFilesTest, ReadIniStringGivesTheDefaultOrTheCutValue)
{
    const QByteArray longValue(300, 'x');
    // The value uzun is 300 characters long, and bos is present with an empty value.
    writeBytes(path(), "[Parametreler]\r\nseviye=323\r\nuzun=" + longValue + "\r\nbos=\r\n");
    EXPECT_EQ(read("Parametreler", "yok", "varsayılan"), QStringLiteral("varsayılan"));
    EXPECT_EQ(read("Parametreler", "yok"), QString());
    // A key present with an empty value gives that empty value, not the default.
    EXPECT_EQ(read("Parametreler", "bos", "varsayılan"), QString());
    // A long value is returned cut to its first 254 characters.
    EXPECT_EQ(read("Parametreler", "uzun"), QString(254, u'x'));
    EXPECT_EQ(ReadIniString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d"),
                            dataDir() + QStringLiteral("none.ini")),
              QStringLiteral("d"));
}

TEST_F(IniFilesTest, WriteIniStringCreatesTheFileAndKeepsTurkishLetters)
{
    ASSERT_TRUE(WriteIniString(QStringLiteral("Parametreler"), QStringLiteral("unvan"), path(),
                               QStringLiteral("Çağlayan İnşaat Şti.")));
    // The exact bytes are compared. The new file gets its header and key line, each ended by CR
    // LF, and each of the Turkish letters is written as a single byte.
    EXPECT_EQ(readBytes(path()), QByteArray("[Parametreler]\r\nunvan=\xC7"
                                            "a\xF0layan \xDDn\xFE" "aat \xDEti.\r\n"));
    // Section and key are matched here without regard to case. DeleteIniKey, by contrast, compares
    // the section header with its case.
    EXPECT_EQ(read("parametreler", "UNVAN"), QStringLiteral("Çağlayan İnşaat Şti."));
    // A write of Cyrillic text returns false and leaves the earlier value in the file.
    EXPECT_FALSE(WriteIniString(QStringLiteral("Parametreler"), QStringLiteral("unvan"), path(),
                                QStringLiteral("Жук")));
    EXPECT_EQ(read("Parametreler", "unvan"), QStringLiteral("Çağlayan İnşaat Şti."));
}

TEST_F(IniFilesTest, WriteIniStringRefusesAKeyHoldingEqualsThatWouldSetAnother)
{
    writeBytes(path(), "[Parametreler]\nseviye=323\nunvan=A\n");
    // The key "seviye=9" is refused. The stored seviye keeps 323, so no line is written that a
    // reader would take as another key.
    EXPECT_FALSE(WriteIniString(QStringLiteral("Parametreler"), QStringLiteral("seviye=9"), path(),
                                QStringLiteral("1")));
    EXPECT_EQ(read("Parametreler", "seviye"), QStringLiteral("323"));
    // A section with blanks around its name is the same section, in an LF
    // file too; no second header is added.
    ASSERT_TRUE(WriteIniString(QStringLiteral(" Parametreler "), QStringLiteral("seviye"), path(),
                               QStringLiteral("44")));
    // The blanks around the section name are ignored, the value is replaced in place, and the
    // file's LF line ends stay as they were. DeleteIniKey, in contrast, rewrites every line end as
    // CR LF.
    EXPECT_EQ(readBytes(path()), QByteArray("[Parametreler]\nseviye=44\nunvan=A\n"));
}

// Deletion takes only the lines inside the named section, whose header must match with its case.
// Among them it takes only lines whose text before "=" is exactly the key, so "k =2" and "K=3"
// stay. The section ends at the next header, so "[s2]" is another section. Every occurrence is
// removed, each with one message, and every kept line ends in CR LF.
TEST_F(IniFilesTest, DeleteIniKeyRewritesTheFileLineByLine)
{
    struct Case {
        const char *name;
        QByteArray before;
        const char *section, *key;
        QByteArray after;
        int removed;
    } cases[] = {
        {"key twice in its section", "[s]\r\nk=1\r\nx=2\r\nk=3\r\n", "s", "k", "[s]\r\nx=2\r\n", 2},
        {"other sections, a blank before =, other case kept",
         "[a]\r\nk=1\r\n[s]\r\nk =2\r\nK=3\r\nk=4\r\n[b]\r\nk=5\r\n", "s", "k",
         "[a]\r\nk=1\r\n[s]\r\nk =2\r\nK=3\r\n[b]\r\nk=5\r\n", 1},
        {"a later section of the file keeps the key",
         "[s]\r\nk=1\r\n[t]\r\nk=2\r\n[s2]\r\nk=3\r\n", "s", "k", "[s]\r\n[t]\r\nk=2\r\n[s2]\r\nk=3\r\n",
         1},
        {"no such section: same lines, each ended by CR LF", "[a]\r\nk=1\r\nlast", "s", "k",
         "[a]\r\nk=1\r\nlast\r\n", 0},
        {"empty file stays empty", "", "s", "k", "", 0},
        {"empty key drops lines beginning with =", "[s]\r\n=1\r\nk=2\r\n=3\r\n", "s", "",
         "[s]\r\nk=2\r\n", 2},
        {"section header compared with its case", "[S]\r\nk=1\r\n", "s", "k", "[S]\r\nk=1\r\n", 0},
        {"CR, LF and CR LF each end a line; kept lines end in CR LF", "[s]\rk=1\nj=2\rm=3\r\n", "s",
         "k", "[s]\r\nj=2\r\nm=3\r\n", 1},
        {"LF line ends", "[a]\nk=1\n[s]\nk=2\nx=3\nk=4\n[b]\nk=5\n", "s", "k",
         "[a]\r\nk=1\r\n[s]\r\nx=3\r\n[b]\r\nk=5\r\n", 2},
        {"LF file: a last line without end gets CR LF too", "[s]\nx=1\nk=2\nlast", "s", "k",
         "[s]\r\nx=1\r\nlast\r\n", 1},
        {"mixed line ends all become CR LF", "[s]\r\nk=1\nx=2\r\nk=3\n[t]\r\nk=4", "s", "k",
         "[s]\r\nx=2\r\n[t]\r\nk=4\r\n", 2},
    };
    for (const Case &c : cases) {
        // The recorded dialogs are cleared so each case counts only its own messages.
        dialogs.clear();
        writeBytes(path(), c.before);
        ASSERT_TRUE(DeleteIniKey(QString::fromUtf8(c.section), QString::fromUtf8(c.key), path(), 1))
            << c.name;
        EXPECT_EQ(readBytes(path()), c.after) << c.name;
        // With the last argument 1, each removed line shows one "Silindi." box. Its title, OK
        // button and lack of an icon are checked below.
        EXPECT_EQ(dialogs.texts(), QStringList(c.removed, QStringLiteral("Silindi."))) << c.name;
        for (const ShownMessage &m : dialogs.shown()) {
            EXPECT_EQ(m.title, QStringLiteral("Tarvena Zidurara"));
            EXPECT_EQ(m.buttons, vbOKOnly);
            EXPECT_EQ(m.icon, 0);
        }
    }
}

TEST_F(IniFilesTest, DeleteIniKeyQuietAndOnAMissingFile)
{
    writeBytes(path(), "[s]\r\nk=1\r\n");
    // With 0 as the last argument the key is still removed, but no message is shown.
    ASSERT_TRUE(DeleteIniKey(QStringLiteral("s"), QStringLiteral("k"), path(), 0));
    EXPECT_EQ(readBytes(path()), QByteArray("[s]\r\n"));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    const QString missing = dataDir() + QStringLiteral("yok.ini");
    // On a missing file both deletions return false and create no file.
    EXPECT_FALSE(DeleteIniKey(QStringLiteral("s"), QStringLiteral("k"), missing, 1));
    EXPECT_FALSE(DeleteIniSectionHeader(QStringLiteral("s"), missing));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(IniFilesTest, DeleteIniSectionHeaderLeavesTheKeysToTheSectionBefore)
{
    writeBytes(path(), "[GrupHesaplar]\r\n1=D\xF6nen Varl\xFDklar\r\n[Sonra]\r\nx=1\r\n[GrupHesaplar]\r\n");
    // Every header line with this name is removed; only header lines go. The keys stay, now
    // falling under the section before them or under none.
    ASSERT_TRUE(DeleteIniSectionHeader(QStringLiteral("GrupHesaplar"), path()));
    EXPECT_EQ(readBytes(path()), QByteArray("1=D\xF6nen Varl\xFDklar\r\n[Sonra]\r\nx=1\r\n"));
    EXPECT_EQ(read("GrupHesaplar", "1", "yok"), QStringLiteral("yok"));
    // Keys left above the first header are not found even with an empty section name.
    EXPECT_EQ(ReadIniString(QString(), QStringLiteral("1"), QString(), path()), QString());

    writeBytes(path(), "[Tek]\r\n");
    ASSERT_TRUE(DeleteIniSectionHeader(QStringLiteral("Tek"), path()));
    // A file holding only the header becomes empty, with no line end left behind.
    EXPECT_EQ(readBytes(path()), QByteArray());

    writeBytes(path(), "[GrupHesaplar]\n1=a\n[Sonra]\nx=1\n[GrupHesaplar]\n2=b");
    ASSERT_TRUE(DeleteIniSectionHeader(QStringLiteral("GrupHesaplar"), path()));
    // The LF file comes back with CR LF line ends, including the last line "2=b", which had no
    // line end.
    EXPECT_EQ(readBytes(path()), QByteArray("1=a\r\n[Sonra]\r\nx=1\r\n2=b\r\n"));
}

TEST_F(IniFilesTest, RegistryReadsCreateNothingAndWritesCreateThePath)
{
    const QString key = QStringLiteral("Software\\Tarvena\\Zidurara");
    // Reading a key that does not exist returns empty and leaves no file in settingsDir.
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("PrgPath")), QString());
    EXPECT_TRUE(QDir(settingsDir()).entryList(QDir::Files).isEmpty());

    ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("PrgPath"),
                                    QStringLiteral("/home/ali/Muhasebe/")));
    // The key path and the value name are both matched without regard to case.
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, QStringLiteral("software\\TARVENA\\zidurara"),
                                 QStringLiteral("prgpath")),
              QStringLiteral("/home/ali/Muhasebe/"));
    // The parent key exists now; the other root does not share it.
    settings::RegistryKey parent;
    // Writing created the parent key. Its values are its own, so PrgPath, which was set on the
    // child, is not found there. HKEY_CURRENT_USER has a separate tree, which also lacks the
    // value.
    EXPECT_TRUE(settings::openKey(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Tarvena"), &parent));
    EXPECT_EQ(QueryRegistryValue(parent, QStringLiteral("PrgPath")), QString());
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, key, QStringLiteral("PrgPath")), QString());

    // A value holding a NUL character reads back cut at the NUL, as "abc".
    ASSERT_TRUE(WriteRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("DataPath"),
                                    QStringLiteral("abc") + QChar(0) + QStringLiteral("def")));
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("DataPath")),
              QStringLiteral("abc"));
}

TEST_F(IniFilesTest, UserSettingsKeepTheirSections)
{
    ASSERT_TRUE(settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                      QStringLiteral("lastuser"), QStringLiteral("AYŞE")));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                   QStringLiteral("lastuser")),
              QStringLiteral("AYŞE"));
    // Another section of the same application does not share the key, so the default is returned.
    EXPECT_EQ(settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                                   QStringLiteral("lastuser"), QStringLiteral("yok")),
              QStringLiteral("yok"));
}

// Every operation that rewrites a settings file reads it whole first; one
// whose read fails part-way (here the file system answers EIO) changes
// nothing, where writing would have left only what it wrote.
TEST_F(IniFilesTest, RegressionAFileWhoseReadFailsIsNeverWrittenOver)
{
    // Per the test's comment, reading this file fails with EIO. Each case makes its target a
    // symbolic link to it.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    const QList<QPair<QString, QString>> twoKeys{{QStringLiteral("a"), QStringLiteral("1")},
                                                 {QStringLiteral("b"), QStringLiteral("2")}};
    struct Case {
        const char *name;
        QString file;
        // A std::function lets lambdas with different captures share one array.
        std::function<bool()> write;
    } const cases[] = {
        {"WriteIniString", path(),
         [&] { return WriteIniString(QStringLiteral("s"), QStringLiteral("k"), path(), QStringLiteral("v")); }},
        {"WriteIniStrings", path(), [&] { return WriteIniStrings(QStringLiteral("s"), twoKeys, path()); }},
        {"DeleteIniKey", path(),
         [&] { return DeleteIniKey(QStringLiteral("s"), QStringLiteral("k"), path(), 0); }},
        {"DeleteIniSectionHeader", path(),
         [&] { return DeleteIniSectionHeader(QStringLiteral("s"), path()); }},
        {"WriteRegistryString", settingsDir() + QStringLiteral("registry.ini"),
         [] {
             return WriteRegistryString(HKEY_CURRENT_USER, QStringLiteral("Software\\Yeni"),
                                        QStringLiteral("a"), QStringLiteral("b"));
         }},
        {"SaveSetting", settingsDir() + QStringLiteral("settings-tarvena.ini"),
         [] {
             return settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("muhasebe"),
                                          QStringLiteral("lastuser"), QStringLiteral("AYŞE"));
         }},
    };
    // The directory must exist before the links in it can be made.
    ASSERT_TRUE(QDir().mkpath(settingsDir()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // QFile::link fails if the file already exists, which the assertion would catch.
        ASSERT_TRUE(QFile::link(unreadable, c.file));
        EXPECT_FALSE(c.write());
        // The target is still the same link after the failed write, so the call neither wrote
        // through it nor replaced it with a new file.
        EXPECT_EQ(QFileInfo(c.file).symLinkTarget(), unreadable);
        // The link is removed so the next case can create it again.
        QFile::remove(c.file);
    }
}

TEST(ComputerNameTest, IsAPlainFileName)
{
    const QString name = ComputerName();
    EXPECT_FALSE(name.isEmpty());
    // The name holds neither kind of path separator and does not begin with a dot.
    EXPECT_FALSE(name.contains(u'/'));
    EXPECT_FALSE(name.contains(u'\\'));
    EXPECT_FALSE(name.startsWith(u'.'));
}
