// Code page 1254: Turkish letters map to their bytes, every byte survives
// a round trip, and characters the code page lacks are reported.
#include "platform/Codepage1254.h"

#include "support/ZTest.h"

TEST(Codepage1254, TurkishLettersHaveTheirBytes)
{
    // The text and the byte string pair up position by position, so encode must give exactly these
    // bytes and decode must give back exactly this text.
    const QString text = QStringLiteral("ĞÜŞİÖÇğüşıöç€");
    const QByteArray bytes("\xD0\xDC\xDE\xDD\xD6\xC7\xF0\xFC\xFE\xFD\xF6\xE7\x80");
    QByteArray out;
    ASSERT_TRUE(cp1254::encode(text, &out));
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(cp1254::decode(bytes), text);
}

TEST(Codepage1254, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QByteArray back;
    // Decoding all 256 bytes and encoding the result must give the input back, so no byte may
    // decode to a character that encodes to another byte or fails to encode.
    ASSERT_TRUE(cp1254::encode(cp1254::decode(all), &back));
    EXPECT_EQ(back, all);
}

TEST(Codepage1254, CharactersOutsideTheCodePageAreReported)
{
    struct Case {
        const char *name;
        QString text;
        // Index in UTF-16 units of the first character encode rejects; for the emoji it is 1,
        // where its surrogate pair starts.
        qsizetype badIndex;
    } cases[] = {
        {"cyrillic", QStringLiteral("abЖc"), 2},
        {"emoji", QStringLiteral("x😀"), 1},
        {"arabic", QStringLiteral("ع"), 0},
    };
    for (const Case &c : cases) {
        // out starts non-empty so the check below shows that a failed encode clears it rather than
        // leaving it as it was.
        QByteArray out("untouched");
        // Starting at -1 shows that encode itself wrote the index.
        qsizetype bad = -1;
        EXPECT_FALSE(cp1254::encode(c.text, &out, &bad)) << c.name;
        EXPECT_EQ(bad, c.badIndex) << c.name;
        EXPECT_TRUE(out.isEmpty()) << c.name;
        EXPECT_FALSE(cp1254::canEncode(c.text)) << c.name;
    }
}
