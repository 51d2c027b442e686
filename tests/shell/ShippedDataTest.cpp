// The files the build writes beside the executable: the uniform chart of
// accounts tdhp.txt, its records read back through the codec and checked
// against the account rules, and the codec's refusals.
#include "ShellFixture.h"

#include "core/AccountTransferRecord.h"

#include <QSet>

namespace {

// The nature of a main account by the ranges of the account rules.
QString natureOf(const QString &code)
{
    auto in = [&code](const char *a, const char *b) {
        return code >= QLatin1String(a) && code <= QLatin1String(b);
    };
    if (in("301", "309") || in("321", "409") || in("421", "591"))
        return QStringLiteral("P");
    if (in("600", "602") || in("640", "649") || in("670", "679") || in("690", "692"))
        return QStringLiteral("G");
    if (in("610", "639") || in("650", "661") || in("680", "689") || in("700", "799"))
        return QStringLiteral("I");
    return QStringLiteral("A");
}

using ShippedDataTest = ShellTest;

TEST_F(ShippedDataTest, TheUniformChartHoldsEveryMainAccountByTheRules)
{
    const QByteArray bytes = readBytes(shippedDir() + QStringLiteral("tdhp.txt"));
    ASSERT_EQ(bytes.size() % 92, 0);
    QList<AccountTransferRecord> records;
    ASSERT_TRUE(readAccountTransferFile(shippedDir() + QStringLiteral("tdhp.txt"), &records));
    EXPECT_EQ(records.size(), 283);
    QSet<QString> codes;
    QString previous;
    for (const AccountTransferRecord &r : records) {
        const QString kod = r.kod.trimmed();
        EXPECT_EQ(kod.size(), 3) << kod.toStdString();
        EXPECT_GT(kod, previous);
        previous = kod;
        EXPECT_FALSE(codes.contains(kod));
        codes.insert(kod);
        EXPECT_EQ(r.tip, QStringLiteral("A"));
        EXPECT_EQ(r.grup.trimmed(), kod.left(2));
        EXPECT_EQ(r.tur, natureOf(kod)) << kod.toStdString();
        EXPECT_EQ(r.calisma, QStringLiteral("S"));
        EXPECT_FALSE(r.isim.trimmed().isEmpty());
        EXPECT_FALSE(r.yisim.trimmed().isEmpty());
        EXPECT_EQ(r.isim.trimmed(), r.isim.trimmed().toUpper()) << kod.toStdString();
    }
    for (const char *c : {"100", "102", "120", "153", "191", "255", "320", "391", "500", "600",
                          "621", "642", "689", "770", "799"})
        EXPECT_TRUE(codes.contains(QString::fromLatin1(c))) << c;
    // The first record, byte by byte: "100" blank-padded to 15, "A", "KASA"
    // to 35, "CASH" to 35, "10" to 4, "A", "S".
    QByteArray first = QByteArray("100").leftJustified(15, ' ') + "A" +
                       QByteArray("KASA").leftJustified(35, ' ') +
                       QByteArray("CASH").leftJustified(35, ' ') + QByteArray("10  ") + "A" + "S";
    EXPECT_EQ(bytes.left(92), first);
    // Turkish letters are single bytes of code page 1254.
    const qsizetype at = bytes.indexOf(QByteArray("YURT\xDD\xC7\xDD SATI") + "\xDE" + "LAR");
    EXPECT_GT(at, 0);
}

TEST_F(ShippedDataTest, TheCodecRefusesWhatDoesNotFit)
{
    QByteArray out;
    QString error;
    AccountTransferRecord r{QStringLiteral("100"), QStringLiteral("A"),
                            QString(36, u'X'), QString(), QString(), QString(), QString()};
    EXPECT_FALSE(encodeAccountTransferRecord(r, &out, &error));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("isim")));
    r.isim = QStringLiteral("日本");
    EXPECT_FALSE(encodeAccountTransferRecord(r, &out, &error));
    r.isim = QStringLiteral("ŞÜĞİÖÇ");
    ASSERT_TRUE(encodeAccountTransferRecord(r, &out));
    EXPECT_EQ(out.size(), 92);
    EXPECT_EQ(decodeAccountTransferRecord(out).isim.trimmed(), QStringLiteral("ŞÜĞİÖÇ"));
}

} // namespace
