// The account transfer record: a file written by hand from the layout
// read and written back byte for byte (Turkish letters in code page 1254),
// a trailing partial record, and fields wider than the record.
#include "core/AccountTransferRecord.h"

#include "support/ZTest.h"

#include <QFile>

namespace {

// Turns a hex fixture into bytes: on each line everything from '#' on is dropped, the rest is
// split on whitespace, and every token is read as one base-16 byte. A file that cannot be opened
// gives an empty array, which the size checks then catch.
QByteArray fixtureBytes(const QString &name)
{
    QFile file(QStringLiteral(ZIDURARA_TEST_DIR "/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype hash = line.indexOf('#');
        // simplified() folds runs of spaces and tabs into single spaces, so the split gives no
        // empty tokens except for a blank line, whose one empty token the isEmpty check skips.
        for (const QByteArray &pair : line.left(hash < 0 ? line.size() : hash).simplified().split(' '))
            if (!pair.isEmpty())
                bytes.append(char(pair.toUInt(nullptr, 16)));
    }
    return bytes;
}

// leftJustified only pads: a text already wider than width comes back whole, so each expected
// value here must fit its field.
QString padded(const QString &text, int width) { return text.leftJustified(width, u' '); }

using AccountTransferRecordTest = ZTest;

TEST_F(AccountTransferRecordTest, AHandWrittenFileReadsAndWritesBackByteForByte)
{
    const QByteArray fixture = fixtureBytes(QStringLiteral("hesplan-transfer.hex"));
    // The record is 92 bytes: kod 15, tip 1, isim 35, yisim 35, grup 4, tur 1 and calisma 1. This
    // matches the next test's 2 × 92 + 16 = 200, so the fixture holds exactly two records.
    ASSERT_EQ(fixture.size(), 2 * kAccountTransferRecordSize);
    const QString path = tempDir() + QStringLiteral("hesplan.tmp");
    writeBytes(path, fixture);

    QList<AccountTransferRecord> records;
    ASSERT_TRUE(readAccountTransferFile(path, &records));
    ASSERT_EQ(records.size(), 2);
    const AccountTransferRecord &first = records[0];
    // Text fields come back padded with spaces to their full width: kod to 15, isim and yisim to
    // 35, grup to 4.
    EXPECT_EQ(first.kod, padded(QStringLiteral("120-01-001"), 15));
    EXPECT_EQ(first.tip, QStringLiteral("M"));
    EXPECT_EQ(first.isim, padded(QStringLiteral("ÇİĞDEM ŞÜKRÜ ÖZGÜR"), 35));
    EXPECT_EQ(first.yisim, padded(QStringLiteral("çiğdem şükrü ığdır"), 35));
    EXPECT_EQ(first.grup, padded(QStringLiteral("12"), 4));
    EXPECT_EQ(first.tur, QStringLiteral("A"));
    EXPECT_EQ(first.calisma, QStringLiteral("B"));
    EXPECT_EQ(records[1].isim, padded(QStringLiteral("YURT İÇİ SATIŞLAR"), 35));
    EXPECT_EQ(records[1].calisma, QStringLiteral("A"));

    // Written again, trimmed or not, the records are the same bytes.
    const QString again = tempDir() + QStringLiteral("again.tmp");
    // Trimming the padded fields checks that the writer pads them back with spaces, so trimmed and
    // untrimmed records give one byte image.
    QList<AccountTransferRecord> trimmed = records;
    for (AccountTransferRecord &r : trimmed)
        for (QString *f : {&r.kod, &r.isim, &r.yisim, &r.grup})
            *f = f->trimmed();
    ASSERT_TRUE(writeAccountTransferFile(again, trimmed));
    EXPECT_EQ(readBytes(again), fixture);
}

TEST_F(AccountTransferRecordTest, OnlyWholeRecordsAreRead)
{
    const QByteArray two = fixtureBytes(QStringLiteral("hesplan-transfer.hex"));
    // Every case is written to the same temporary path and read back. For 200 = 2 × 92 + 16, two
    // records are read and the trailing 16 bytes are dropped; 91 bytes is one short of a record,
    // so nothing is read, yet the read still succeeds.
    struct Case {
        const char *name;
        QByteArray bytes;
        int records;
    } cases[] = {
        {"200 bytes: the last 16 are ignored", two + QByteArray(16, 'X'), 2},
        {"91 bytes: no record", two.left(91), 0},
        {"empty file", QByteArray(), 0},
        {"exactly two", two, 2},
    };
    for (const Case &c : cases) {
        const QString path = tempDir() + QStringLiteral("part.tmp");
        writeBytes(path, c.bytes);
        QList<AccountTransferRecord> records;
        ASSERT_TRUE(readAccountTransferFile(path, &records)) << c.name;
        EXPECT_EQ(records.size(), c.records) << c.name;
        if (c.records == 2) {
            // The second record can be checked only when both were read; its kod comes back
            // padded, hence trimmed().
            EXPECT_EQ(records[1].kod.trimmed(), QStringLiteral("600")) << c.name;
        }
    }
}

TEST_F(AccountTransferRecordTest, AFieldWiderThanTheRecordIsCutOnlyWhenFitted)
{
    // Every field except tur and calisma is wider than its slot: kod 18 against 15, tip 2 against
    // 1, isim 40 and yisim 36 against 35, grup 8 against 4.
    const AccountTransferRecord wide{QStringLiteral("100-01-001-0001-99"), QStringLiteral("MX"),
                                     QString(40, u'Ş'), QString(36, u'a'),
                                     QStringLiteral("10ABCDEF"), QStringLiteral("A"),
                                     QStringLiteral("S")};
    QByteArray bytes;
    QString error;
    // Encoding never cuts by itself.
    EXPECT_FALSE(encodeAccountTransferRecord(wide, &bytes, &error));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("kod"))) << error.toStdString();

    // fitAccountTransferRecord keeps the leading characters of each field up to its width, so
    // "100-01-001-0001-99" keeps its first 15.
    const AccountTransferRecord fitted = fitAccountTransferRecord(wide);
    EXPECT_EQ(fitted.kod, QStringLiteral("100-01-001-0001"));
    EXPECT_EQ(fitted.tip, QStringLiteral("M"));
    EXPECT_EQ(fitted.isim, QString(35, u'Ş'));
    EXPECT_EQ(fitted.yisim, QString(35, u'a'));
    EXPECT_EQ(fitted.grup, QStringLiteral("10AB"));
    ASSERT_TRUE(encodeAccountTransferRecord(fitted, &bytes));
    ASSERT_EQ(bytes.size(), kAccountTransferRecordSize);
    // Offsets follow the layout: kod 0–14, tip 15, isim 16–50, yisim 51–85, grup 86–89. Each Ş of
    // isim is written as a single code page 1254 byte.
    EXPECT_EQ(bytes.mid(16, 35), QByteArray(35, char(0xDE)));
    EXPECT_EQ(bytes.mid(86, 4), QByteArray("10AB"));
}

} // namespace
