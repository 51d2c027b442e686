// The INI profile engine: look-up by the Windows rules, and writes that
// change only the line they must.
#include "platform/IniProfile.h"

#include "support/OrdinaryUser.h"
#include "support/ZTest.h"

#include <QDir>
#include <QFile>

// Most tests work on path(), a single test.ini in the fixture's temp folder. Tests that need a
// clean start remove or overwrite it first, so no case depends on the one before.
class IniProfileTest : public ZTest {
protected:
    QString path() const { return tempDir() + QStringLiteral("test.ini"); }
};

TEST_F(IniProfileTest, ReadsByTheProfileRules)
{
    // One file covers every look-up below. It has a line before any section, a repeated key, and a
    // second section whose name differs only in case. It also has blanks around a key and its
    // value, and LF-only line ends after CR LF ones.
    writeBytes(path(),
               "top=before any section\r\n"
               "[Parametreler]\r\n"
               "seviye=323\r\n"
               "ayrac=-\r\n"
               "ayrac=second\r\n"
               "formul=a=b+c\r\n"
               "  unvan  =  Deniz   Ticaret  \r\n"
               "tirnak=\"  iki  \"\r\n"
               "bos=\r\n"
               "[Diger]\r\n"
               "seviye=44\r\n"
               "[parametreler]\r\n"
               "extra=ignored, the first section of a name wins\r\n"
               "[Yerel]\n"
               "unix=lf only\n");
    // Every look-up passes "<def>" as the default, so an expected "<def>" marks a key that must
    // not be found. For example, "extra" exists only under the second [parametreler], which
    // reading ignores.
    struct Case {
        const char *name;
        QString section, key, expected;
    } cases[] = {
        {"plain", "Parametreler", "seviye", "323"},
        {"case-blind section and key", "PARAMETRELER", "SEVIYE", "323"},
        {"duplicate key: the first wins", "Parametreler", "ayrac", "-"},
        {"key in two sections: its own", "Diger", "seviye", "44"},
        {"value holding =", "Parametreler", "formul", "a=b+c"},
        {"blanks around key and value", "Parametreler", "unvan", "Deniz   Ticaret"},
        {"quotes removed, blanks inside kept", "Parametreler", "tirnak", "  iki  "},
        {"empty value", "Parametreler", "bos", ""},
        {"second section of one name ignored", "Parametreler", "extra", "<def>"},
        {"line before any section", "", "top", "<def>"},
        {"missing key", "Parametreler", "yok", "<def>"},
        {"missing section", "Yok", "seviye", "<def>"},
        {"LF line ends", "Yerel", "unix", "lf only"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini::readValue(path(), c.section, c.key, QStringLiteral("<def>")), c.expected)
            << c.name;
    // A file that does not exist is not an error for a read: it gives the default like any missing
    // key.
    EXPECT_EQ(ini::readValue(tempDir() + QStringLiteral("missing.ini"), QStringLiteral("a"),
                             QStringLiteral("b"), QStringLiteral("<def>")),
              QStringLiteral("<def>"));
}

TEST_F(IniProfileTest, WritesChangeOnlyTheirLine)
{
    // The before bytes are the file's starting content, and after is the exact byte image expected
    // once writeValue has set key to value in section.
    struct Case {
        const char *name;
        QByteArray before;
        QString section, key, value;
        QByteArray after;
    } cases[] = {
        {"new file", QByteArray(), "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"replace in place, other lines kept",
         "; note\r\n[s]\r\n odd line\r\nK = old\r\nz=1\r\n", "s", "k", "new",
         "; note\r\n[s]\r\n odd line\r\nk=new\r\nz=1\r\n"},
        {"new key after the last filled line of its section",
         "[s]\r\na=1\r\n\r\n[t]\r\nb=2\r\n", "s", "c", "3",
         "[s]\r\na=1\r\nc=3\r\n\r\n[t]\r\nb=2\r\n"},
        {"new section at the end", "[s]\r\na=1", "t", "b", "2",
         "[s]\r\na=1\r\n[t]\r\nb=2\r\n"},
        {"empty value keeps key=", "[s]\r\na=1\r\n", "s", "a", "", "[s]\r\na=\r\n"},
        {"Turkish letters in code page 1254", QByteArray(), "s", "unvan", "ŞİRKET ığ",
         "[s]\r\nunvan=\xDE\xDDRKET \xFD\xF0\r\n"},
    };
    for (const Case &c : cases) {
        QFile::remove(path());
        // A null before, not merely an empty one, marks the case with no file at all, so "new
        // file" checks that the write creates it.
        if (!c.before.isNull())
            writeBytes(path(), c.before);
        // Each case is checked twice, byte for byte and by reading the value back. For example, "K
        // = old" is found case-blind and becomes "k=new" in the caller's spelling, with the lines
        // around it unchanged.
        EXPECT_EQ(ini::writeValue(path(), c.section, c.key, c.value), ini::WriteResult::Ok)
            << c.name;
        EXPECT_EQ(readBytes(path()), c.after) << c.name;
        EXPECT_EQ(ini::readValue(path(), c.section, c.key, QStringLiteral("<def>")), c.value)
            << c.name;
    }
}

TEST_F(IniProfileTest, RefusedWritesLeaveTheFileAsItWas)
{
    const QByteArray before("[s]\r\na=1\r\n");
    writeBytes(path(), before);
    // The first letter has no place in code page 1254, the default encoding, so the write is
    // refused rather than storing a lossy value.
    EXPECT_EQ(ini::writeValue(path(), QStringLiteral("s"), QStringLiteral("a"),
                              QStringLiteral("Жx")),
              ini::WriteResult::NotEncodable);
    // Written as it is, this value would put "[t]" on a line of its own and open a new section, so
    // it is refused the same way.
    EXPECT_EQ(ini::writeValue(path(), QStringLiteral("s"), QStringLiteral("a"),
                              QStringLiteral("x\r\n[t]")),
              ini::WriteResult::NotEncodable);
    // Neither refusal touched the file.
    EXPECT_EQ(readBytes(path()), before);

    // The write does not create missing folders, and a failed write leaves no file, partial or
    // empty, at the path.
    const QString inMissingFolder = tempDir() + QStringLiteral("nofolder/x.ini");
    EXPECT_EQ(ini::writeValue(inMissingFolder, QStringLiteral("s"), QStringLiteral("a"),
                              QStringLiteral("1")),
              ini::WriteResult::WriteFailed);
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}

TEST_F(IniProfileTest, Utf8FilesHoldAnyPath)
{
    // A Cyrillic path cannot go in code page 1254. The write and the read must both be given
    // Encoding::Utf8 to get the text back unchanged.
    const QString value = QStringLiteral("/home/Жанна/Muhasebe/");
    ASSERT_EQ(ini::writeValue(path(), QStringLiteral("s"), QStringLiteral("yol"), value,
                              ini::Encoding::Utf8),
              ini::WriteResult::Ok);
    EXPECT_EQ(ini::readValue(path(), QStringLiteral("s"), QStringLiteral("yol"), QString(),
                             ini::Encoding::Utf8),
              value);
}

TEST_F(IniProfileTest, NamesThatWouldNotReadBackAreRefused)
{
    // Written, each would change another key, split a section or be
    // written anew at every call; nothing is written.
    const QByteArray before("[Parametreler]\r\nseviye=323\r\nayrac=-\r\n");
    struct Case {
        const char *name;
        QString section, key;
    } cases[] = {
        {"= in a key would set another key", "Parametreler", "seviye=9"},
        {"= in a key, another key's name after it", "Parametreler", "x=seviye"},
        {"a key starting with [ would read as a header", "Parametreler", "[Diger"},
        {"the same after blanks", "Parametreler", "  [Diger"},
        {"a line end in a key", "Parametreler", "a\nb"},
        {"a lone CR in a key", "Parametreler", "a\rb"},
        {"] in a section would end its name", "Para]metreler", "seviye"},
        {"a line end in a section", "Para\nmetreler", "seviye"},
    };
    for (const Case &c : cases) {
        writeBytes(path(), before);
        // Each name is refused before anything is written, whatever the value.
        EXPECT_EQ(ini::writeValue(path(), c.section, c.key, QStringLiteral("9")),
                  ini::WriteResult::BadName)
            << c.name;
        EXPECT_EQ(readBytes(path()), before) << c.name;
        // The read shows seviye still as 323, so the refused name neither changed that key nor hid
        // it behind a new line.
        EXPECT_EQ(ini::readValue(path(), QStringLiteral("Parametreler"), QStringLiteral("seviye"),
                                 QString()),
                  QStringLiteral("323"))
            << c.name;
        // The same bytes are loaded into a Document. Only the section names that hold ] or a line
        // end are also given to ensureSection, which must refuse them. Either way the document's
        // bytes must stay as loaded.
        ini::Document d;
        ASSERT_TRUE(d.load(path()));
        if (c.section.contains(u']') || c.section.contains(u'\n')) {
            EXPECT_EQ(d.ensureSection(c.section), ini::WriteResult::BadName) << c.name;
        }
        EXPECT_EQ(d.bytes(), before) << c.name;
    }
    // Names a reader finds again are written: ";" and "]" in a key, "=" and
    // "[" in a section, "=" in a value.
    writeBytes(path(), before);
    // These characters cannot be misread where they stand, so they are accepted. The new section
    // and its key are appended after the file's last line.
    ASSERT_EQ(ini::writeValue(path(), QStringLiteral("a=b[c"), QStringLiteral(";k]"),
                              QStringLiteral("x=y")),
              ini::WriteResult::Ok);
    EXPECT_EQ(ini::readValue(path(), QStringLiteral("a=b[c"), QStringLiteral(";k]"), QString()),
              QStringLiteral("x=y"));
    // The exact bytes show the names written as given: the header in brackets and the key before
    // the first "=".
    EXPECT_EQ(readBytes(path()), before + "[a=b[c]\r\n;k]=x=y\r\n");
}

TEST_F(IniProfileTest, BlanksAroundNamesAreNotPartOfThem)
{
    writeBytes(path(), "[Parametreler]\r\nseviye=323\r\n");
    // The write runs twice with blanks around both names. Because the names are trimmed, both
    // calls find [Parametreler] and seviye and replace that line, instead of adding a " seviye "
    // key.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(ini::writeValue(path(), QStringLiteral(" Parametreler\t"), QStringLiteral(" seviye "),
                                  QStringLiteral("44")),
                  ini::WriteResult::Ok);
    // The first call creates [Yeni] with a=1. The second call, spelled "Yeni" and "a ", finds that
    // same line and sets it to 2.
    ASSERT_EQ(ini::writeValue(path(), QStringLiteral("  Yeni "), QStringLiteral(" a"),
                              QStringLiteral("1")),
              ini::WriteResult::Ok);
    ASSERT_EQ(ini::writeValue(path(), QStringLiteral("Yeni"), QStringLiteral("a "),
                              QStringLiteral("2")),
              ini::WriteResult::Ok);
    // The bytes show one line per key and no padded copies of either name.
    EXPECT_EQ(readBytes(path()), QByteArray("[Parametreler]\r\nseviye=44\r\n[Yeni]\r\na=2\r\n"));
    EXPECT_EQ(ini::readValue(path(), QStringLiteral(" parametreler "), QStringLiteral("SEVIYE "),
                             QString()),
              QStringLiteral("44"));
    ini::Document d;
    ASSERT_TRUE(d.load(path()));
    // ensureSection with blanks finds the existing [Yeni] and adds nothing. hasSection ignores a
    // leading tab and case. sections() gives the names as the file spells them.
    EXPECT_EQ(d.ensureSection(QStringLiteral(" Yeni ")), ini::WriteResult::Ok);
    EXPECT_TRUE(d.hasSection(QStringLiteral("\tyeni")));
    EXPECT_EQ(d.sections(), QStringList({QStringLiteral("Parametreler"), QStringLiteral("Yeni")}));
}

TEST_F(IniProfileTest, FilesWithAnyLineEndsKeepTheirBytes)
{
    // New lines take the first line's end, and a last line without an end gets that end before
    // anything is added after it. For example, "[s]\r\na=1\nb=2\r\n" starts with CR LF, so c=3
    // ends with CR LF.
    struct Case {
        const char *name;
        QByteArray before;
        QString section, key, value;
        QByteArray after;
    } cases[] = {
        {"LF file, replace in place", "; not\n[s]\nk=1\nz=2\n", "s", "k", "9",
         "; not\n[s]\nk=9\nz=2\n"},
        {"LF file, new key", "[s]\na=1\n\n[t]\nb=2\n", "s", "c", "3",
         "[s]\na=1\nc=3\n\n[t]\nb=2\n"},
        {"LF file, new section after a last line without end", "[s]\na=1", "t", "b", "2",
         "[s]\na=1\n[t]\nb=2\n"},
        {"mixed file: each line keeps its end, new lines the first line's", "[s]\r\na=1\nb=2\r\n",
         "s", "c", "3", "[s]\r\na=1\nb=2\r\nc=3\r\n"},
        {"mixed file, replace", "[s]\na=1\r\nb=2\n", "s", "A", "x", "[s]\nA=x\r\nb=2\n"},
        {"lone CR ends a line", "[s]\ra=1\rb=2\r", "s", "b", "3", "[s]\ra=1\rb=3\r"},
        {"blank line of a CR LF and an LF", "[s]\r\n\n[t]\r\n", "s", "a", "1",
         "[s]\r\na=1\r\n\n[t]\r\n"},
    };
    for (const Case &c : cases) {
        writeBytes(path(), c.before);
        EXPECT_EQ(ini::writeValue(path(), c.section, c.key, c.value), ini::WriteResult::Ok)
            << c.name;
        EXPECT_EQ(readBytes(path()), c.after) << c.name;
        EXPECT_EQ(ini::readValue(path(), c.section, c.key, QStringLiteral("<def>")), c.value)
            << c.name;
    }
}

// A write that cannot read the file it changes changes nothing: the
// values this user could not read would be lost with the old file.
TEST_F(IniProfileTest, RegressionAWriteIntoAFileThatCannotBeReadChangesNothing)
{
    // The same company file content is restored for each failing case, and the expected bytes are
    // checked against it.
    const QByteArray firma = "[Parametreler]\r\nDONEM=2025\r\nUNVAN=ORTAK LTD\r\nKILITAY=2\r\n";
    const QString folder = tempDir() + QStringLiteral("ORTAK");
    const QString file = folder + QStringLiteral("/firma.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Every case makes the same write, setting KILITAY to 3, so only the state of the file differs
    // between them.
    const auto write = [&] {
        return ini::writeValue(file, QStringLiteral("Parametreler"), QStringLiteral("KILITAY"),
                               QStringLiteral("3"));
    };
    {
        // Another user's file in a shared company folder, which this user
        // may write but not read.
        writeBytes(file, firma);
        // Only the owner's write permission is left on the file.
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
        ini::WriteResult r;
        {
            // The write runs inside the scope of other, after ok() confirms it was set up. The
            // result is kept in r and checked after that scope ends.
            AsOrdinaryUser other(tempDir() + QStringLiteral(".."), folder);
            ASSERT_TRUE(other.ok());
            r = write();
        }
        // Besides ReadFailed, the file keeps its bytes and the folder holds firma.ini alone, so no
        // temporary file is left behind.
        EXPECT_EQ(r, ini::WriteResult::ReadFailed);
        EXPECT_EQ(readBytes(file), firma);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"firma.ini"});
        QFile::remove(file);
    }
    {
        // A read that fails part-way (the file system answers EIO).
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), file));
        // The link itself must survive: the write neither replaced it nor wrote through it.
        EXPECT_EQ(write(), ini::WriteResult::ReadFailed);
        EXPECT_EQ(QFileInfo(file).symLinkTarget(), QStringLiteral("/proc/self/mem"));
        QFile::remove(file);
    }
    {
        // A folder in the file's place.
        ASSERT_TRUE(QDir().mkpath(file));
        // A folder at the file's path cannot be read as a file. The write reports ReadFailed and
        // leaves the folder in place.
        EXPECT_EQ(write(), ini::WriteResult::ReadFailed);
        EXPECT_TRUE(QFileInfo(file).isDir());
        QDir(file).removeRecursively();
    }
    // A file that is not there is no read error: the write makes it.
    EXPECT_EQ(write(), ini::WriteResult::Ok);
    // The created file holds only the new section and key, with CR LF line ends as in the "new
    // file" case.
    EXPECT_EQ(readBytes(file), QByteArray("[Parametreler]\r\nKILITAY=3\r\n"));
}
