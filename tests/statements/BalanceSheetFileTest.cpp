// bilanco.dat: the record layout byte for byte (Turkish letters in code
// page 1254, negative amounts, a name and a code cut at their widths), the
// round trip of a whole statement, the size that is offered for loading,
// and the loads that fail leaving the table as it was.
#include "statements/BalanceSheetFile.h"

#include "core/ProgramState.h"
#include "platform/Codepage1254.h"

#include "StatementsFixture.h"

#include <QFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// Builds a sample statement and reads or writes the raw bytes at BalanceSheetFilePath around the
// file functions.
class BalanceSheetFileTest : public StatementsTest {
protected:
    static BalanceSheetState statement()
    {
        BalanceSheetState s;
        for (int n = 1; n <= kBalanceSheetLineCount; ++n) {
            s.line(n).code = QString::number(n);
            s.line(n).classDigit = uint8_t(QString::number(n).at(0).digitValue());
        }
        s.line(1).name = u"DÖNEN VARLIKLAR"_s;
        s.line(100).name = u"KASA ÇĞİÖŞÜ çğıöşü"_s;
        s.line(100).previous = *Currency::fromText(u"-1234.5678"_s);
        s.line(100).current = *Currency::fromText(u"98765432.1"_s);
        s.line(120).code = u"120-01"_s;                 // an edited sub-account code
        s.line(120).name = QString(51, u'X');           // one character too long
        // -0.0001 is the smallest negative amount, one ten-thousandth.
        s.line(320).current = *Currency::fromText(u"-0.0001"_s);
        SumBalanceSheetTotals(s);
        return s;
    }

    // Truncating makes a shorter write replace the earlier file entirely.
    static void writeFile(const QByteArray &bytes)
    {
        QFile f(BalanceSheetFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static QByteArray readFile()
    {
        QFile f(BalanceSheetFilePath());
        // An empty array stands for a file that cannot be opened.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(BalanceSheetFileTest, RecordsAreLaidOutByteForByte)
{
    BalanceSheetState s = statement();
    QString error;
    ASSERT_TRUE(WriteBalanceSheetFile(s, &error)) << error.toStdString();
    const QByteArray bytes = readFile();
    // 600 records of 72 bytes each.
    ASSERT_EQ(bytes.size(), 43200);

    // Record n starts at (n-1)*72. Byte 0 holds the class digit, 1-5 the code padded with spaces,
    // 6-55 the name, 56-63 the previous amount and 64-71 the current one. Amounts are
    // little-endian int64 ten-thousandths: -1234.5678 is -12345678 and 98765432.1 is 987654321000.
    const QByteArray r100 = bytes.mid(99 * 72, 72);
    EXPECT_EQ(uint8_t(r100[0]), 1);
    EXPECT_EQ(r100.mid(1, 5), QByteArray("100  "));
    QByteArray name;
    ASSERT_TRUE(cp1254::encode(u"KASA ÇĞİÖŞÜ çğıöşü"_s.leftJustified(50, u' '), &name));
    EXPECT_EQ(r100.mid(6, 50), name);
    // Offset 11 is the name's sixth character, the Ç after "KASA ".
    EXPECT_EQ(uint8_t(r100[11]), 0xC7); // Ç in code page 1254
    EXPECT_EQ(qFromLittleEndian<qint64>(r100.constData() + 56), -12345678);
    EXPECT_EQ(qFromLittleEndian<qint64>(r100.constData() + 64), 987654321000);

    const QByteArray r120 = bytes.mid(119 * 72, 72);
    EXPECT_EQ(r120.mid(1, 5), QByteArray("120-0")); // cut at five
    EXPECT_EQ(r120.mid(6, 50), QByteArray(50, 'X')); // cut at fifty

    const QByteArray r320 = bytes.mid(319 * 72, 72);
    // -1 in two's complement is eight 0xFF bytes.
    EXPECT_EQ(r320.mid(64, 8), QByteArray(8, '\xFF')); // -1 ten-thousandth
    // The class line holds the sum it was saved with.
    const QByteArray r3 = bytes.mid(2 * 72, 72);
    EXPECT_EQ(r3.mid(1, 5), QByteArray("3    "));
    EXPECT_EQ(r3.mid(6, 50), QByteArray(50, ' '));
    EXPECT_EQ(qFromLittleEndian<qint64>(r3.constData() + 64), -1);
}

TEST_F(BalanceSheetFileTest, RoundTripKeepsTheStatementAndItsBytes)
{
    BalanceSheetState s = statement();
    QString error;
    ASSERT_TRUE(WriteBalanceSheetFile(s, &error));
    const QByteArray first = readFile();

    BalanceSheetState back;
    ASSERT_TRUE(ReadBalanceSheetFile(back));
    EXPECT_EQ(back.line(100), s.line(100));
    // The code comes back cut to its five stored bytes.
    EXPECT_EQ(back.line(120).code, u"120-0"_s);
    EXPECT_EQ(back.line(120).name, QString(50, u'X'));
    EXPECT_EQ(back.line(320).current, s.line(320).current);
    EXPECT_EQ(back.LiabilitiesCurrent, s.LiabilitiesCurrent);
    EXPECT_EQ(back.AssetsPrevious, s.AssetsPrevious);

    // Saving the loaded state again must reproduce the file byte for byte.
    ASSERT_TRUE(WriteBalanceSheetFile(back, &error));
    EXPECT_EQ(readFile(), first);
}

TEST_F(BalanceSheetFileTest, OnlyAFileOfMoreThanTenRecordsIsOffered)
{
    struct Case {
        qsizetype size;
        bool offered;
    };
    // 720 bytes are exactly ten records and are not offered; one byte more is. Only the size
    // matters, since the content is all spaces.
    for (const Case c : {Case{0, false}, Case{720, false}, Case{721, true}, Case{43200, true}}) {
        SCOPED_TRACE(c.size);
        writeFile(QByteArray(c.size, ' '));
        EXPECT_EQ(BalanceSheetFileExists(), c.offered);
    }
    QFile::remove(BalanceSheetFilePath());
    EXPECT_FALSE(BalanceSheetFileExists());
}

TEST_F(BalanceSheetFileTest, AFailedLoadLeavesTheTableAsItWas)
{
    BalanceSheetState s = statement();
    const BalanceSheetLine before = s.line(100);

    // More than 600 records.
    writeFile(QByteArray(601 * 72, ' '));
    EXPECT_FALSE(ReadBalanceSheetFile(s));
    EXPECT_EQ(s.line(100), before);

    // Amounts whose sum leaves the range.
    QByteArray bytes(43200, ' ');
    for (int n : {100, 101})
        qToLittleEndian<qint64>(std::numeric_limits<qint64>::max() - 5, bytes.data() + (n - 1) * 72 + 64);
    writeFile(bytes);
    EXPECT_FALSE(ReadBalanceSheetFile(s));
    EXPECT_EQ(s.line(100), before);

    // No file at all.
    QFile::remove(BalanceSheetFilePath());
    EXPECT_FALSE(ReadBalanceSheetFile(s));
    EXPECT_EQ(s.line(100), before);
}

TEST_F(BalanceSheetFileTest, AShortFileFillsItsLinesAndKeepsTheRest)
{
    BalanceSheetState s = statement();
    QString error;
    ASSERT_TRUE(WriteBalanceSheetFile(s, &error));
    const QByteArray whole = readFile();
    BalanceSheetState other;
    other.line(320).name = u"KEPT"_s;
    writeFile(whole.left(11 * 72 + 30)); // eleven records and a torn one
    ASSERT_TRUE(ReadBalanceSheetFile(other));
    EXPECT_EQ(other.line(1).name, u"DÖNEN VARLIKLAR"_s);
    EXPECT_EQ(other.line(12).name, QString());
    EXPECT_EQ(other.line(12).code, QString());
    EXPECT_EQ(other.line(320).name, u"KEPT"_s);
}

TEST_F(BalanceSheetFileTest, ATextTheCodePageCannotHoldIsRefusedAndTheFileKept)
{
    BalanceSheetState s = statement();
    QString error;
    ASSERT_TRUE(WriteBalanceSheetFile(s, &error));
    const QByteArray before = readFile();
    s.line(150).name = u"ĀĒ"_s;
    EXPECT_FALSE(WriteBalanceSheetFile(s, &error));
    EXPECT_TRUE(error.contains(u"150"_s)) << error.toStdString();
    EXPECT_EQ(readFile(), before);
}

} // namespace
