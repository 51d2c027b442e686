// gelir.dat: the record layout byte for byte, round trips, short and
// empty files, failed reads and writes.
#include "statements/IncomeStatementFile.h"

#include "platform/Codepage1254.h"

#include "StatementsFixture.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the income statement's file: each test saves or loads the company's file through the
// IncomeStatementFile functions and checks the result against raw bytes or against a model built
// beside it.
class IncomeStatementFileTest : public StatementsTest {
protected:
    static IncomeStatementModel sample()
    {
        IncomeStatementModel m;
        BuildIncomeStatementModel(m);
        m.line(600).name = u"YURT İÇİ SATIŞLAR ĞÜŞÖÇıi"_s;
        m.line(600).foreignName = u"DOMESTIC SALES"_s;
        // -1234.5678 is stored as the integer -12345678 at offset 102 of its record, so the file
        // keeps four decimal places.
        m.line(600).previous = amount("-1234.5678");
        m.line(600).current = amount("98765.4321");
        m.line(601).shown = false;
        m.line(62).current = amount("12");
        m.line(620).name = QString(60, u'Ş'); // cut at 50
        m.line(620).shown = true;
        return m;
    }

    // A file that cannot be opened gives a marker text instead of bytes, so a comparison with
    // saved bytes fails rather than matching two empty arrays.
    static QByteArray fileBytes()
    {
        QFile f(IncomeStatementFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(IncomeStatementFileTest, RecordsAreLaidOutByteForByteAndRoundTrip)
{
    const IncomeStatementModel m = sample();
    ASSERT_TRUE(SaveIncomeStatement(m));
    const QByteArray bytes = fileBytes();
    // Each record is 120 bytes: a 2-byte line number, a 50-byte name, a 50-byte foreign name, two
    // 8-byte amounts and a 2-byte shown flag (2 + 50 + 50 + 8 + 8 + 2 = 120).
    ASSERT_EQ(bytes.size(), 116 * 120);
    // Record 1 is line 1, record 7 line 60, record 17 line 600.
    EXPECT_EQ(qFromLittleEndian<int16_t>(bytes.constData()), 1);
    EXPECT_EQ(qFromLittleEndian<int16_t>(bytes.constData() + 6 * 120), 60);
    // Records are counted from 1, so record 17 starts at 16 * 120 = 1920 bytes.
    const char *r = bytes.constData() + 16 * 120;
    EXPECT_EQ(qFromLittleEndian<int16_t>(r), 600);
    QByteArray name;
    ASSERT_TRUE(cp1254::encode(u"YURT İÇİ SATIŞLAR ĞÜŞÖÇıi"_s, &name));
    // The name is cp1254 bytes padded with spaces to 50; the test encodes the expected name itself
    // instead of spelling out the bytes.
    EXPECT_EQ(QByteArray(r + 2, 50), name + QByteArray(50 - name.size(), ' '));
    EXPECT_EQ(QByteArray(r + 52, 50), QByteArray("DOMESTIC SALES") + QByteArray(36, ' '));
    EXPECT_EQ(qFromLittleEndian<int64_t>(r + 102), -12345678);
    EXPECT_EQ(qFromLittleEndian<int64_t>(r + 110), 987654321);
    EXPECT_EQ(QByteArray(r + 118, 2), QByteArray("\xFF\xFF", 2)); // shown: -1
    EXPECT_EQ(QByteArray(bytes.constData() + 17 * 120 + 118, 2), QByteArray("\0\0", 2)); // 601 hidden
    // 36 * 120 + 2 skips to record 37's name field, past its line number; the 60 letters are cut
    // to the 50 bytes the field holds.
    EXPECT_EQ(QByteArray(bytes.constData() + 36 * 120 + 2, 50), QByteArray(50, '\xDE')); // 620: 50 Ş

    // A model with nothing built into it: the file alone must restore names, codes, amounts and
    // flags.
    IncomeStatementModel back;
    ASSERT_TRUE(LoadIncomeStatement(back));
    EXPECT_TRUE(back.computed);
    EXPECT_EQ(back.line(600).name, u"YURT İÇİ SATIŞLAR ĞÜŞÖÇıi"_s);
    EXPECT_EQ(back.line(600).code, u"600"_s);
    EXPECT_EQ(back.line(600).previous, amount("-1234.5678"));
    EXPECT_TRUE(back.line(600).shown);
    EXPECT_FALSE(back.line(601).shown);
    EXPECT_EQ(back.line(620).name, QString(50, u'Ş'));
    // A save of what was loaded must give the same bytes, so a load and a save together lose and
    // add nothing.
    ASSERT_TRUE(SaveIncomeStatement(back));
    EXPECT_EQ(fileBytes(), bytes);
}

TEST_F(IncomeStatementFileTest, ShownTaxIsSavedOnLine691)
{
    IncomeStatementModel m = sample();
    m.computedTax = amount("-240");
    ASSERT_TRUE(SaveIncomeStatement(m));
    IncomeStatementModel back;
    ASSERT_TRUE(LoadIncomeStatement(back));
    EXPECT_EQ(back.line(691).current, amount("-240"));
}

TEST_F(IncomeStatementFileTest, ShortFileLoadsItsWholeRecordsOnly)
{
    IncomeStatementModel m = sample();
    QByteArray all;
    // The records are encoded in memory so the test can cut them before writing the file.
    ASSERT_TRUE(EncodeIncomeStatement(m, &all, nullptr));
    // Record 17 (line 600) moved to the front, and 10 bytes of the next.
    writeBytes(IncomeStatementFilePath(), all.mid(16 * 120, 130));
    // The 130-byte file is one whole record of 120 bytes and a 10-byte tail; only the whole record
    // is applied, by its own line number 600, and lines it does not name keep what the model had,
    // like 601's name set next.
    IncomeStatementModel back;
    BuildIncomeStatementModel(back);
    back.line(601).name = u"KALIR"_s;
    ASSERT_TRUE(LoadIncomeStatement(back));
    EXPECT_EQ(back.line(600).current, amount("98765.4321"));
    EXPECT_EQ(back.line(601).name, u"KALIR"_s);
    EXPECT_TRUE(back.line(1).previous.isZero());
}

TEST_F(IncomeStatementFileTest, EmptyFileIsNotOffered)
{
    // A zero-length file counts as no saved table: computing asks nothing and computes from the
    // vouchers.
    writeBytes(IncomeStatementFilePath(), QByteArray());
    IncomeStatementModel m;
    BuildIncomeStatementModel(m);
    IncomeStatementOptions options;
    options.month = 3;
    options.autoReflection = false;
    ComputeIncomeStatement(m, options);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(m.computed);
}

TEST_F(IncomeStatementFileTest, SavedFileIsOfferedAndLoadedOnYes)
{
    IncomeStatementModel saved = sample();
    ASSERT_TRUE(SaveIncomeStatement(saved));
    IncomeStatementModel m;
    BuildIncomeStatementModel(m);
    IncomeStatementOptions options;
    options.month = 3;
    options.autoReflection = false;
    dialogs.answer(vbYes);
    ComputeIncomeStatement(m, options);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Daha Önceden Kaydedilmiş Tablo Mevcut\nGetirilsin mi ?"_s});
    EXPECT_EQ(m.line(600).current, amount("98765.4321"));
    dialogs.clear();
    // No leaves the file unused, and the same model is computed again from the vouchers, which
    // post nothing on 600 in this test.
    dialogs.answer(vbNo);
    ComputeIncomeStatement(m, options);
    EXPECT_TRUE(m.line(600).current.isZero()); // computed from the vouchers
}

TEST_F(IncomeStatementFileTest, FailedLoadLeavesTheModelAsItWas)
{
    // A folder at the file's path cannot be read as a file, which drives the failed load.
    ASSERT_TRUE(QDir().mkpath(IncomeStatementFilePath())); // a folder: cannot be read
    IncomeStatementModel m = sample();
    // The copy lets the test show that a failed load changes no line and does not set computed.
    const IncomeStatementModel before = m;
    EXPECT_FALSE(LoadIncomeStatement(m));
    EXPECT_EQ(dialogs.texts(), QStringList{u"Tablo Alınamıyor."_s});
    EXPECT_EQ(m.lines, before.lines);
    EXPECT_FALSE(m.computed);
}

TEST_F(IncomeStatementFileTest, UnwritableNamesAndFailedWritesKeepTheOldFile)
{
    ASSERT_TRUE(SaveIncomeStatement(sample()));
    const QByteArray before = fileBytes();
    IncomeStatementModel m = sample();
    // A character with no cp1254 byte makes the encoding fail before anything is written, so the
    // saved file stays as it was.
    m.line(600).name = u"SATIŞ 漢"_s;
    EXPECT_FALSE(SaveIncomeStatement(m));
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().value(0).startsWith(u"Tablo Kaydedilemiyor."_s));
    EXPECT_EQ(fileBytes(), before);
    // A company folder that cannot take the file.
    dialogs.clear();
    // A company code whose folder cannot take the file makes the write itself fail, with the
    // message alone.
    gCompanyCode = u"YOK"_s;
    EXPECT_FALSE(SaveIncomeStatement(sample()));
    EXPECT_EQ(dialogs.texts(), QStringList{u"Tablo Kaydedilemiyor."_s});
}

} // namespace
