// The TEFE and TKFO series without their windows: month keys, the month
// look-up, the index-file codec over fixture files (byte for byte), the
// import as one unit of work, and the export that never leaves half a
// file.
#include "inflation/PriceIndex.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "shell/ShellFixture.h"
#include "support/WriteFaults.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Reads a golden file from the test data folder. If the file cannot be opened it returns a
// placeholder text rather than an empty array, so a missing fixture never equals an empty export.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(ZIDURARA_TEST_DIR "/golden/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing fixture)");
}

// Adds two helpers on top of CompanyTest. stored reads a table back through SQL, independent of
// the index-file code. file gives the path that import and export use.
class PriceIndexTest : public CompanyTest {
protected:
    // The table as "yilay|yil|ay|oran" lines in key order, read by SQL.
    static QStringList stored(PriceIndexKind kind)
    {
        // If the query cannot be opened the list stays empty, so an unreadable table and an empty
        // table look the same to the assertions.
        QStringList out;
        QueryDefHandle def;
        RecordsetHandle rs;
        if (!OpenSqlRecordset(gDatabase, def, rs,
                              u"SELECT yilay, yil, ay, oran FROM "_s + PriceIndexTableName(kind)
                                  + u" ORDER BY yilay"_s))
            return out;
        // Reads the current row before moving, so the first row is taken before any TryMoveNext
        // call, and the loop ends when no next row is found.
        do {
            out << ReadField(rs, u"yilay"_s).toText() + u'|' + ReadField(rs, u"yil"_s).toText() + u'|'
                       + ReadField(rs, u"ay"_s).toText() + u'|' + ReadField(rs, u"oran"_s).toText();
        } while (TryMoveNext(rs));
        return out;
    }
    // For Tefe this is programDir() followed by "enftefe.dat", as the export test checks.
    static QString file(PriceIndexKind kind) { return PriceIndexFilePath(kind); }
};

// The year is zero-padded to four digits and the month to two, with no range check: year 5 gives
// "000507", and month 13 still gives "200413". MonthKeyOfDate takes only the year and month, so
// the 30th is dropped.
TEST_F(PriceIndexTest, MonthKeysAreFourDigitYearAndTwoDigitMonth)
{
    const struct {
        int year, month;
        const char16_t *key;
    } cases[] = {
        {2004, 3, u"200403"}, {2004, 12, u"200412"}, {1999, 1, u"199901"},
        {5, 7, u"000507"},    {2004, 13, u"200413"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MonthKey(c.year, c.month), QString::fromUtf16(c.key)) << c.year << '/' << c.month;
    EXPECT_EQ(MonthKeyOfDate(QDate(2005, 9, 30)), u"200509"_s);
}

// Each record is 11 bytes, so three months make 33. The fixture holds 2003-12, 2004-01 and 2004-02
// in that order, although the rows were saved in a different order.
TEST_F(PriceIndexTest, ExportWritesElevenByteRecordsInMonthOrderAndImportReadsThemBack)
{
    // Typed out of order; the file follows the months.
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 1, 101.25));
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 2, 102.125));
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2003, 12, 100.5));
    int written = 0;
    // An empty path makes export write to the default file, which is the one read back two lines
    // below.
    ASSERT_EQ(ExportIndexFile(PriceIndexKind::Tefe, QString(), &written), IndexFileOutcome::Done);
    EXPECT_EQ(written, 3);
    EXPECT_EQ(file(PriceIndexKind::Tefe), programDir() + u"enftefe.dat"_s);
    const QByteArray bytes = readBytes(file(PriceIndexKind::Tefe));
    EXPECT_EQ(bytes.size(), 33);
    EXPECT_EQ(bytes, fixture("enftefe-2003-12-to-2004-02.dat"));

    // Into an empty table, and out again: the same bytes.
    ASSERT_TRUE(DeleteAllPriceIndexMonths(PriceIndexKind::Tefe));
    EXPECT_TRUE(stored(PriceIndexKind::Tefe).isEmpty());
    int read = 0;
    // The table was emptied just before, so the three rows read back can only come from the file.
    ASSERT_EQ(ImportIndexFile(PriceIndexKind::Tefe, QString(), &read), IndexFileOutcome::Done);
    EXPECT_EQ(read, 3);
    EXPECT_EQ(stored(PriceIndexKind::Tefe),
              (QStringList{u"200312|2003|12|100.5"_s, u"200401|2004|1|101.25"_s, u"200402|2004|2|102.125"_s}));
    // The file is removed first, so the comparison sees freshly written bytes and not the file
    // left by the first export.
    QFile::remove(file(PriceIndexKind::Tefe));
    ASSERT_EQ(ExportIndexFile(PriceIndexKind::Tefe), IndexFileOutcome::Done);
    EXPECT_EQ(readBytes(file(PriceIndexKind::Tefe)), fixture("enftefe-2003-12-to-2004-02.dat"));

    // A deleted month leaves a file of exactly two records.
    ASSERT_TRUE(DeletePriceIndexMonth(PriceIndexKind::Tefe, u"200401"_s));
    ASSERT_EQ(ExportIndexFile(PriceIndexKind::Tefe), IndexFileOutcome::Done);
    const QByteArray two = readBytes(file(PriceIndexKind::Tefe));
    EXPECT_EQ(two.size(), 22);
    // 200401 is the middle record. The expected file is bytes 0–10 (200312) followed by bytes
    // 22–32 (200402), 22 bytes in all, with no gap.
    EXPECT_EQ(two, fixture("enftefe-2003-12-to-2004-02.dat").left(11)
                       + fixture("enftefe-2003-12-to-2004-02.dat").mid(22));
}

// The file value 475000 is stored as the rate 47.5. Only the TKFO table receives the row, and
// exporting TKFO creates no TEFE file.
TEST_F(PriceIndexTest, TkfoFilesHoldTheRateTimesTenThousand)
{
    writeBytes(file(PriceIndexKind::Tkfo), fixture("enftkfo-47.5.dat"));
    ASSERT_EQ(ImportIndexFile(PriceIndexKind::Tkfo), IndexFileOutcome::Done);
    EXPECT_EQ(stored(PriceIndexKind::Tkfo), QStringList{u"200403|2004|3|47.5"_s});
    EXPECT_TRUE(stored(PriceIndexKind::Tefe).isEmpty());
    QFile::remove(file(PriceIndexKind::Tkfo));
    ASSERT_EQ(ExportIndexFile(PriceIndexKind::Tkfo), IndexFileOutcome::Done);
    EXPECT_EQ(readBytes(file(PriceIndexKind::Tkfo)), fixture("enftkfo-47.5.dat"));
    EXPECT_FALSE(QFile::exists(file(PriceIndexKind::Tefe)));
}

// The rate was divided and multiplied by 10000 in binary: a file value of
// 1000.01 went out again as 1000.0099999999999.
TEST_F(PriceIndexTest, TkfoValuesGoOutAsTheyWereReadAndTyped)
{
    // Each file value divided by 10000 gives the stored rate, for example 1000.01 gives 0.100001.
    // Exporting that row must rebuild the very same bytes.
    const struct {
        const char *name;
        double fileValue;
        const char16_t *oran;
    } read[] = {
        {"1000.01", 1000.01, u"0.100001"},
        {"0.3", 0.3, u"0.00003"},
        {"123456.789", 123456.789, u"12.3456789"},
        {"475000", 475000, u"47.5"},
    };
    for (const auto &c : read) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DeleteAllPriceIndexMonths(PriceIndexKind::Tkfo));
        const QByteArray bytes = EncodePriceIndexRecords({{2004, 3, c.fileValue}});
        writeBytes(file(PriceIndexKind::Tkfo), bytes);
        ASSERT_EQ(ImportIndexFile(PriceIndexKind::Tkfo), IndexFileOutcome::Done);
        EXPECT_EQ(stored(PriceIndexKind::Tkfo), QStringList{u"200403|2004|3|"_s + QString::fromUtf16(c.oran)});
        QFile::remove(file(PriceIndexKind::Tkfo));
        ASSERT_EQ(ExportIndexFile(PriceIndexKind::Tkfo), IndexFileOutcome::Done);
        // Both sides are compared as spaced hex, so a failure shows which byte differs.
        EXPECT_EQ(readBytes(file(PriceIndexKind::Tkfo)).toHex(' '), bytes.toHex(' '));
    }

    // Each typed rate times 10000 gives the file value: 47.123 becomes 471230, and 0.100001
    // becomes 1000.01 again.
    const struct {
        double typed;
        double fileValue;
    } typed[] = {{1000.01, 10000100}, {47.123, 471230}, {0.35, 3500}, {0.100001, 1000.01}};
    for (const auto &c : typed) {
        ASSERT_TRUE(DeleteAllPriceIndexMonths(PriceIndexKind::Tkfo));
        ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tkfo, 2004, 1, c.typed));
        ASSERT_EQ(ExportIndexFile(PriceIndexKind::Tkfo), IndexFileOutcome::Done);
        EXPECT_EQ(readBytes(file(PriceIndexKind::Tkfo)).toHex(' '),
                  EncodePriceIndexRecords({{2004, 1, c.fileValue}}).toHex(' '))
            << c.typed;
    }
}

// In the first fixture only the month-5 record is kept, and months 0 and 13 are dropped. The
// second fixture is 25 bytes, 2 × 11 + 3, so the unfinished third record is ignored and import
// still reports Done.
TEST_F(PriceIndexTest, ImportSkipsMonthsOutsideOneToTwelveAndPartialTails)
{
    const struct {
        const char *name;
        const char *fixtureName;
        QStringList rows;
    } cases[] = {
        {"months 0, 5 and 13", "enftefe-months-0-5-13.dat", {u"200405|2004|5|5.5"_s}},
        // 25 bytes: two records and the year and month of a third.
        {"a partial tail", "enftefe-partial-tail.dat",
         {u"200312|2003|12|100.5"_s, u"200401|2004|1|101.25"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DeleteAllPriceIndexMonths(PriceIndexKind::Tefe));
        writeBytes(file(PriceIndexKind::Tefe), fixture(c.fixtureName));
        ASSERT_EQ(ImportIndexFile(PriceIndexKind::Tefe), IndexFileOutcome::Done);
        EXPECT_EQ(stored(PriceIndexKind::Tefe), c.rows);
    }
}

// 200401 is overwritten, changing from 1 to 11. 200506 is not in the file and stays. 200402
// appears twice, and the later record (22) is the one kept.
TEST_F(PriceIndexTest, ImportOverwritesItsMonthsKeepsTheOthersAndTheLaterRecordWins)
{
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 1, 1.0));
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2005, 6, 6.0));
    writeBytes(file(PriceIndexKind::Tefe),
               EncodePriceIndexRecords({{2004, 1, 11.0}, {2004, 2, 2.0}, {2004, 2, 22.0}}));
    ASSERT_EQ(ImportIndexFile(PriceIndexKind::Tefe), IndexFileOutcome::Done);
    EXPECT_EQ(stored(PriceIndexKind::Tefe),
              (QStringList{u"200401|2004|1|11"_s, u"200402|2004|2|22"_s, u"200506|2005|6|6"_s}));
}

// The FileFailed result must neither create the file nor touch the row saved beforehand.
TEST_F(PriceIndexTest, AMissingFileIsReportedAndCreatesNothing)
{
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 1, 1.0));
    ASSERT_FALSE(QFile::exists(file(PriceIndexKind::Tefe)));
    EXPECT_EQ(ImportIndexFile(PriceIndexKind::Tefe), IndexFileOutcome::FileFailed);
    EXPECT_FALSE(QFile::exists(file(PriceIndexKind::Tefe)));
    EXPECT_EQ(stored(PriceIndexKind::Tefe), QStringList{u"200401|2004|1|1"_s});
}

// The second write fails partway through an import that would replace the 200312 row. The snapshot
// must still equal the one taken before, so the writes made before the failure are undone as well.
TEST_F(PriceIndexTest, AnImportCutByAFailedWriteLeavesTheTableAsItWas)
{
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2003, 12, 9.0));
    writeBytes(file(PriceIndexKind::Tefe), fixture("enftefe-2003-12-to-2004-02.dat"));
    const QString before = DatabaseSnapshot(*gDatabase);
    {
        // The guard is scoped, so writes work normally again before the snapshot comparison.
        FailNthWrite guard(2);
        EXPECT_EQ(ImportIndexFile(PriceIndexKind::Tefe), IndexFileOutcome::TableFailed);
    }
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

// A five-digit year does not fit the four-digit key. That record is skipped instead of replacing
// 200403 (5.5 stays), while 200404 from the same file is still imported.
TEST_F(PriceIndexTest, RegressionAYearBeyondFourDigitsNeverOverwritesItsNamesake)
{
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 3, 5.5));
    // 12004 would cut to the key of 2004.
    writeBytes(file(PriceIndexKind::Tefe), EncodePriceIndexRecords({{12004, 3, 99.0}, {2004, 4, 4.0}}));
    ASSERT_EQ(ImportIndexFile(PriceIndexKind::Tefe), IndexFileOutcome::Done);
    EXPECT_EQ(stored(PriceIndexKind::Tefe), (QStringList{u"200403|2004|3|5.5"_s, u"200404|2004|4|4"_s}));
}

TEST_F(PriceIndexTest, AFileLongerThanTheRecordNumbersIsRefused)
{
    // 32768 equal records. Import rejects a file of this length as a whole and stores none of
    // them.
    writeBytes(file(PriceIndexKind::Tefe),
               EncodePriceIndexRecords(std::vector<PriceIndexRecord>(32768, {2004, 1, 1.0})));
    EXPECT_EQ(ImportIndexFile(PriceIndexKind::Tefe), IndexFileOutcome::FileFailed);
    EXPECT_TRUE(stored(PriceIndexKind::Tefe).isEmpty());
}

TEST_F(PriceIndexTest, ExportLeavesOutRowsWithoutYearOrMonthAndClosesUp)
{
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2003, 12, 100.5));
    // Raw SQL puts in a month-0 row that SavePriceIndexRow is not used for. Export leaves it out,
    // and the other two records follow each other directly, matching the first 22 bytes of the
    // fixture.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO enftefe (yilay, yil, ay, oran) VALUES ('200400', 2004, 0, 7)"_s));
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 1, 101.25));
    ASSERT_EQ(ExportIndexFile(PriceIndexKind::Tefe), IndexFileOutcome::Done);
    EXPECT_EQ(readBytes(file(PriceIndexKind::Tefe)), fixture("enftefe-2003-12-to-2004-02.dat").left(22));
}

// The export must fail without truncating or replacing the existing file, whose bytes are compared
// afterwards.
TEST_F(PriceIndexTest, AFailedExportKeepsTheOldFileWhole)
{
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 1, 101.25));
    const QByteArray old = fixture("enftefe-2003-12-to-2004-02.dat");
    writeBytes(file(PriceIndexKind::Tefe), old);
    // The program folder read-only for everyone; the superuser needs the
    // immutable flag.
    const QString folder = programDir();
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The superuser ignores permission bits, so when running as root the folder is also made
    // immutable, and this only counts if chattr succeeds.
    const bool immutable = ::geteuid() == 0 && QProcess::execute(u"chattr"_s, {u"+i"_s, folder}) == 0;
    // The destructor undoes chattr and the permissions even when the test skips or an assertion
    // returns early, so later tests get a writable folder back.
    struct Restore {
        QString folder;
        bool immutable;
        ~Restore()
        {
            if (immutable)
                QProcess::execute(u"chattr"_s, {u"-i"_s, folder});
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    } restore{folder, immutable};
    {
        // If a file can still be created here, the failure cannot be forced, so the test is
        // skipped instead of reporting a false result.
        QFile probe(folder + u"probe"_s);
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            GTEST_SKIP() << "the folder stays writable here";
        }
    }
    EXPECT_EQ(ExportIndexFile(PriceIndexKind::Tefe), IndexFileOutcome::FileFailed);
    EXPECT_EQ(readBytes(file(PriceIndexKind::Tefe)), old);
}

TEST_F(PriceIndexTest, ARowMovedToAnotherMonthLeavesOnlyTheNewMonth)
{
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 3, 5.5));
    // The fifth argument is the row's former key. Saving under 200404 removes 200403, so the table
    // holds one row, not two.
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 4, 5.5, MonthKey(2004, 3)));
    EXPECT_EQ(stored(PriceIndexKind::Tefe), QStringList{u"200404|2004|4|5.5"_s});
    double value = 0;
    // The look-up goes through the open recordsets. The month that was moved away, an invalid
    // month and the TKFO set all give false.
    EXPECT_TRUE(FindMonthValue(gEnftefeRs, u"200404"_s, value));
    EXPECT_EQ(value, 5.5);
    EXPECT_FALSE(FindMonthValue(gEnftefeRs, u"200403"_s, value));
    EXPECT_FALSE(FindMonthValue(gEnftefeRs, u"200413"_s, value));
    EXPECT_FALSE(FindMonthValue(gEnftkfoRs, u"200404"_s, value));
}

} // namespace
