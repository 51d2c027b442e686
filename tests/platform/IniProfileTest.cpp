// The INI profile engine: look-up by the Windows rules, and writes that
// change only the line they must.
#include "platform/IniProfile.h"

#include "support/ZTest.h"

class IniProfileTest : public ZTest {
protected:
    QString path() const { return tempDir() + QStringLiteral("test.ini"); }
};

TEST_F(IniProfileTest, ReadsByTheProfileRules)
{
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
    EXPECT_EQ(ini::readValue(tempDir() + QStringLiteral("missing.ini"), QStringLiteral("a"),
                             QStringLiteral("b"), QStringLiteral("<def>")),
              QStringLiteral("<def>"));
}

TEST_F(IniProfileTest, WritesChangeOnlyTheirLine)
{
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
        if (!c.before.isNull())
            writeBytes(path(), c.before);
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
    EXPECT_EQ(ini::writeValue(path(), QStringLiteral("s"), QStringLiteral("a"),
                              QStringLiteral("Жx")),
              ini::WriteResult::NotEncodable);
    EXPECT_EQ(ini::writeValue(path(), QStringLiteral("s"), QStringLiteral("a"),
                              QStringLiteral("x\r\n[t]")),
              ini::WriteResult::NotEncodable);
    EXPECT_EQ(readBytes(path()), before);

    const QString inMissingFolder = tempDir() + QStringLiteral("nofolder/x.ini");
    EXPECT_EQ(ini::writeValue(inMissingFolder, QStringLiteral("s"), QStringLiteral("a"),
                              QStringLiteral("1")),
              ini::WriteResult::WriteFailed);
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}

TEST_F(IniProfileTest, Utf8FilesHoldAnyPath)
{
    const QString value = QStringLiteral("/home/Жанна/Muhasebe/");
    ASSERT_EQ(ini::writeValue(path(), QStringLiteral("s"), QStringLiteral("yol"), value,
                              ini::Encoding::Utf8),
              ini::WriteResult::Ok);
    EXPECT_EQ(ini::readValue(path(), QStringLiteral("s"), QStringLiteral("yol"), QString(),
                             ini::Encoding::Utf8),
              value);
}
