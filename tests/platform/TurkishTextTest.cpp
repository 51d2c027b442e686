// Turkish case and order: the rules every name list and query depends on.
#include "platform/Database.h"
#include "platform/TurkishText.h"

#include "support/ZTest.h"

TEST(TurkishText, CaseFollowsTurkishRules)
{
    // Each pair is checked in both directions, so toUpper and toLower must undo each other on
    // these strings. The dotted and dotless i map to different capitals. The last row shows that
    // digits, blanks and hyphens pass through unchanged.
    struct Case {
        QString lower, upper;
    } cases[] = {
        {QStringLiteral("istanbul"), QStringLiteral("İSTANBUL")},
        {QStringLiteral("ılık"), QStringLiteral("ILIK")},
        {QStringLiteral("ığdır izmir"), QStringLiteral("IĞDIR İZMİR")},
        {QStringLiteral("çöşüğ"), QStringLiteral("ÇÖŞÜĞ")},
        {QStringLiteral("kod 120-01"), QStringLiteral("KOD 120-01")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(turkish::toUpper(c.lower), c.upper);
        EXPECT_EQ(turkish::toLower(c.upper), c.lower);
    }
}

TEST(TurkishText, OrderFollowsTheTurkishAlphabet)
{
    // Each row is in ascending order.
    const QStringList ordered[] = {
        {QStringLiteral("C"), QStringLiteral("Ç"), QStringLiteral("D")},
        {QStringLiteral("Cay"), QStringLiteral("Çay"), QStringLiteral("Dere")},
        {QStringLiteral("ılgın"), QStringLiteral("incir")},
        {QStringLiteral("Gül"), QStringLiteral("Ğ"), QStringLiteral("H")},
        {QStringLiteral("Oya"), QStringLiteral("Öykü"), QStringLiteral("Pınar")},
        {QStringLiteral("Su"), QStringLiteral("Şule"), QStringLiteral("Tuz")},
        {QStringLiteral("Un"), QStringLiteral("Üzüm"), QStringLiteral("Vazo")},
    };
    // Every adjacent pair is compared both ways, so compare must give a negative result one way
    // and a positive one the other, not merely a nonzero result. The streamed text names the
    // failing item.
    for (const QStringList &row : ordered)
        for (qsizetype i = 1; i < row.size(); ++i) {
            EXPECT_LT(turkish::compare(row[i - 1], row[i]), 0) << row[i - 1].toStdString();
            EXPECT_GT(turkish::compare(row[i], row[i - 1]), 0) << row[i].toStdString();
        }
}

TEST(TurkishText, CaseIsIgnoredButLettersAreNot)
{
    EXPECT_EQ(turkish::compare(QStringLiteral("çay"), QStringLiteral("ÇAY")), 0);
    EXPECT_EQ(turkish::compare(QStringLiteral("ılık"), QStringLiteral("ILIK")), 0);
    EXPECT_EQ(turkish::compare(QStringLiteral("izmir"), QStringLiteral("İZMİR")), 0);
    // "ılık" and "ilik" differ only in dotless versus dotted i. These must stay different letters
    // even though case is ignored, and likewise c and ç below.
    EXPECT_NE(turkish::compare(QStringLiteral("ılık"), QStringLiteral("ilik")), 0);
    EXPECT_NE(turkish::compare(QStringLiteral("cay"), QStringLiteral("çay")), 0);
    const QByteArray a = QStringLiteral("Şeker").toUtf8();
    const QByteArray b = QStringLiteral("ŞEKER").toUtf8();
    // compareUtf8 works on raw UTF-8 pointers with explicit byte lengths and must agree with
    // compare on QString: both spellings compare equal.
    EXPECT_EQ(turkish::compareUtf8(a.constData(), int(a.size()), b.constData(), int(b.size())), 0);
}

class TurkishSearchFoldTest : public ZTest {};

TEST_F(TurkishSearchFoldTest, KeepsTheLengthAndIsTheSameInSql)
{
    using namespace Qt::StringLiterals;
    // foldForSearch upper-cases by Turkish rules, so i becomes İ and ı becomes I, one character
    // for each character.
    EXPECT_EQ(turkish::foldForSearch(u"istanbul ılık çğöşü"_s), u"İSTANBUL ILIK ÇĞÖŞÜ"_s);
    // One character for one: "ß" would become "SS" in toUpper.
    EXPECT_EQ(turkish::foldForSearch(u"straße"_s).size(), 6);

    // Every connection knows the SQL side of the same rule.
    auto database = db::Database::create(dataDir() + u"fold.dat"_s);
    ASSERT_TRUE(database);
    // ztrupper is a function the connection knows in SQL. ?1 binds the first parameter in the
    // list.
    auto rs = database->openQuery(u"SELECT ztrupper(?1) AS a, ztrupper(NULL) AS b"_s,
                                  {FieldValue(u"ılık izmir"_s)});
    ASSERT_TRUE(rs && rs->hasCurrent());
    EXPECT_EQ(rs->field(u"a"_s).toText(), u"ILIK İZMİR"_s);
    // A NULL argument gives a NULL result, not empty text.
    EXPECT_TRUE(rs->field(u"b"_s).isNull());
}

TEST_F(TurkishSearchFoldTest, KeyFoldingMakesTheFourIsOneLetter)
{
    using namespace Qt::StringLiterals;
    // All five spellings fold to the plain "FIS-1". Unlike foldForSearch, which keeps İ apart from
    // I, key folding turns dotted, dotless, upper and lower i all into I.
    for (const QString &s : {u"FIS-1"_s, u"fis-1"_s, u"fıs-1"_s, u"FİS-1"_s, u"Fıs-1"_s})
        EXPECT_EQ(turkish::foldForKey(s), u"FIS-1"_s) << s.toStdString();
    // Every other letter as the search folding has it, length kept.
    EXPECT_EQ(turkish::foldForKey(u"çğöşü straße"_s), turkish::foldForSearch(u"çğöşü straße"_s));
    EXPECT_EQ(turkish::foldForKey(u"straße"_s).size(), 6);
}
