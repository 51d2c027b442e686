// The chart transfer's reading, import and export without the window:
// mode words, the status of formatted codes, a code met twice, a blank
// level, the export's order and widths, a missing pool file, and an
// import cut at every write leaving hesplan row for row as before.
#include "accounts/ChartTransfer.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "support/OtherComputer.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

AccountTransferRecord account(const QString &kod, const QString &isim, const QString &tip = u"M"_s,
                              const QString &grup = QString())
{
    return {kod, tip, isim, u"Y"_s + kod.trimmed(), grup.isEmpty() ? kod.left(2) : grup, u"A"_s, u"S"_s};
}

class ChartTransferTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        gProgramPath = programDir();
        gDataPath = dataDir();
        gCompanyCode = u"TEST"_s;
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    }
    static void addAccount(const QString &kod, const QString &isim)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO hesplan (kod, isim, tur, tip, calisma) "
                                  "VALUES (?1, ?2, 'A', 'A', 'S')"_s,
                                  {kod, isim}));
    }
    // kod|isim|yisim|grup|tur|tip|calisma|alt|malbir of every account in
    // code order.
    static QStringList chart()
    {
        QStringList out;
        RecordsetHandle rs;
        if (!TryOpenRecordset(gDatabase, rs,
                              u"SELECT kod, isim, yisim, grup, tur, tip, calisma, alt, malbir "
                              "FROM hesplan ORDER BY kod"_s))
            return {u"<unreadable>"_s};
        for (bool on = !IsEof(rs); on; on = TryMoveNext(rs)) {
            QStringList cells;
            for (const char *f : {"kod", "isim", "yisim", "grup", "tur", "tip", "calisma", "alt",
                                  "malbir"})
                cells.append(ReadField(rs, QString::fromLatin1(f)).toText());
            out.append(cells.join(u'|'));
        }
        return out;
    }
    QString writeFile(const QList<AccountTransferRecord> &records, const QByteArray &tail = {})
    {
        const QString path = tempDir() + u"hesplan.tmp"_s;
        EXPECT_TRUE(writeAccountTransferFile(path, records));
        if (!tail.isEmpty())
            writeBytes(path, readBytes(path) + tail);
        return path;
    }
};

TEST_F(ChartTransferTest, ModeWordsAreComparedExactly)
{
    const struct {
        const char *word;
        ChartTransferMode mode;
        const char *caption;
        bool import;
    } cases[] = {
        {"tdhp", ChartTransferMode::Tdhp, "TDHP'dan => Transfer", true},
        {"firmadan", ChartTransferMode::Firmadan, "Firmadan => Transfer", true},
        {"havuzdan", ChartTransferMode::Havuzdan, "Havuzdan => Transfer", true},
        {"disketten", ChartTransferMode::Disketten, "Disketten => Transfer", true},
        {"havuza", ChartTransferMode::Havuza, "Transfer => Havuza", false},
        {"diskete", ChartTransferMode::Diskete, "Transfer => Diskete", false},
        {"TDHP", ChartTransferMode::None, "Transfer", false},
        {"havuza ", ChartTransferMode::None, "Transfer", false},
        {"", ChartTransferMode::None, "Transfer", false},
    };
    for (const auto &c : cases) {
        const ChartTransferMode mode = chartTransferModeOf(QString::fromLatin1(c.word));
        EXPECT_EQ(mode, c.mode) << c.word;
        EXPECT_EQ(chartTransferCaption(mode), QString::fromLatin1(c.caption)) << c.word;
        EXPECT_EQ(isImportMode(mode), c.import) << c.word;
    }
}

TEST_F(ChartTransferTest, AFileCodeIsRegisteredByItsFormattedCode)
{
    addAccount(u"100-01"_s, u"KASA TL"_s);
    // 200 bytes: two records and 16 bytes of a third.
    const QString path = writeFile({account(u"10001"_s, u"KASA"_s), account(u"10002"_s, u"KASA $"_s)},
                                   QByteArray(16, '1'));
    ASSERT_EQ(readBytes(path).size(), 200);
    QList<ChartCandidate> rows;
    QString problem;
    ASSERT_EQ(readTransferFileCandidates(path, &rows, &problem), SourceRead::Read);
    ASSERT_EQ(rows.size(), 2);
    // Listed as the file holds it, blanks and all.
    EXPECT_EQ(rows[0].account.kod, u"10001"_s.leftJustified(15));
    EXPECT_TRUE(rows[0].registered);
    EXPECT_FALSE(rows[1].registered);

    // Imported under its formatted code; the chart's own 100-01 is kept.
    const ChartImportResult r = importChartAccounts({rows[0].account, rows[1].account});
    ASSERT_TRUE(r.ok) << r.problem.toStdString();
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.existing, 1);
    EXPECT_EQ(chart(), (QStringList{u"100-01|KASA TL|||A|A|S||"_s,
                                    u"100-02|KASA $|Y10002|10|A|M|S||"_s}));
}

TEST_F(ChartTransferTest, ACodeTwiceIsAddedOnceWithTheFirstRecordsFields)
{
    QList<AccountTransferRecord> records = {account(u"320"_s, u"SATICILAR"_s, u"A"_s),
                                            account(u"320"_s, u"İKİNCİ"_s, u" "_s, u"99"_s),
                                            account(u"abc"_s, u"KODSUZ"_s)};
    records[0].calisma = u"A"_s;
    const QString path = writeFile(records);
    QList<ChartCandidate> rows;
    QString problem;
    ASSERT_EQ(readTransferFileCandidates(path, &rows, &problem), SourceRead::Read);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(rows[0].registered);
    EXPECT_FALSE(rows[1].registered);

    QList<AccountTransferRecord> marked;
    for (const ChartCandidate &c : rows)
        marked.append(c.account);
    const ChartImportResult r = importChartAccounts(marked);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.existing, 1);
    EXPECT_EQ(r.invalid, 1);
    EXPECT_EQ(chart(), QStringList{u"320|SATICILAR|Y320|32|A|A|A||"_s});

    // A blank level byte is stored as one blank.
    const ChartImportResult blank = importChartAccounts({records[1]});
    EXPECT_EQ(blank.existing, 1);
    AccountTransferRecord level = account(u"321"_s, u"BORÇ SENETLERİ"_s, u" "_s);
    level.yisim = u"NOTES PAYABLE"_s;
    ASSERT_TRUE(importChartAccounts({level}).ok);
    EXPECT_EQ(chart().value(1), u"321|BORÇ SENETLERİ|NOTES PAYABLE|32|A| |S||"_s);
}

TEST_F(ChartTransferTest, AnImportCutAtAnyWriteLeavesTheChartAsItWas)
{
    addAccount(u"100"_s, u"KASA"_s);
    const QList<AccountTransferRecord> marked = {
        account(u"100"_s, u"KASA"_s), account(u"101"_s, u"ALINAN ÇEKLER"_s),
        account(u"102"_s, u"BANKALAR"_s), account(u"10201"_s, u"BANKA 1"_s),
        account(u"103"_s, u"VERİLEN ÇEKLER"_s)};
    const QString before = DatabaseSnapshot(*gDatabase);
    int n = 1;
    for (;; ++n) {
        ASSERT_LT(n, 50);
        ChartImportResult r;
        {
            FailNthWrite fault(n);
            r = importChartAccounts(marked);
        }
        if (r.ok)
            break;
        EXPECT_FALSE(r.problem.isEmpty()) << n;
        EXPECT_EQ(r.added, 0) << n;
        ASSERT_EQ(DatabaseSnapshot(*gDatabase), before) << "cut at write " << n;
    }
    EXPECT_GT(n, 4);
    EXPECT_EQ(chart().size(), 5);
}

TEST_F(ChartTransferTest, TheExportWritesTheMarkedAccountsInTheirOrder)
{
    const QString path = tempDir() + u"export.tmp"_s;
    writeBytes(path, QByteArray(500, 'x'));
    AccountTransferRecord wide = account(u"120-01-001"_s, u"ÖZ KARDEŞLER"_s, u"M"_s, u"12345678"_s);
    const QList<AccountTransferRecord> marked = {account(u"600"_s, u"YURT İÇİ SATIŞLAR"_s), wide,
                                                 account(u"100"_s, u"KASA"_s)};
    QString problem;
    ASSERT_TRUE(writeChartTransferFile(path, marked, &problem)) << problem.toStdString();
    QList<AccountTransferRecord> back;
    ASSERT_TRUE(readAccountTransferFile(path, &back));
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(readBytes(path).size(), 3 * 92);
    EXPECT_EQ(back[0].kod.trimmed(), u"600"_s);
    EXPECT_EQ(back[1].kod.trimmed(), u"120-01-001"_s);
    EXPECT_EQ(back[1].grup, u"1234"_s); // the record's four characters
    EXPECT_EQ(back[1].isim.trimmed(), u"ÖZ KARDEŞLER"_s);
    EXPECT_EQ(back[2].kod.trimmed(), u"100"_s);

    // Nothing marked: an empty file in place of the old one.
    ASSERT_TRUE(writeChartTransferFile(path, {}, &problem));
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(readBytes(path), QByteArray());

    // A name the code page cannot hold: refused, the old file kept.
    ASSERT_TRUE(writeChartTransferFile(path, marked, &problem));
    const QByteArray old = readBytes(path);
    EXPECT_FALSE(writeChartTransferFile(path, {account(u"700"_s, u"日本"_s)}, &problem));
    EXPECT_TRUE(problem.contains(u"700"_s)) << problem.toStdString();
    EXPECT_EQ(readBytes(path), old);
}

// The chart to export was walked in batches. Another computer that added
// an account before the first batch's end and one after it in one commit
// between two batches gave a list with the second and not the first, a
// chart that never existed; the list is now one statement and shows the
// chart before or after the commit.
TEST_F(ChartTransferTest, RegressionACommitWhileTheChartIsListedShowsOneState)
{
    for (int i = 0; i < 300; ++i)
        addAccount(u"320-%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"SATICI"_s);
    const auto codes = [] {
        QList<ChartCandidate> rows;
        EXPECT_EQ(readChartCandidates(gDatabase, false, &rows), SourceRead::Read);
        QStringList out;
        for (const ChartCandidate &c : rows)
            out << c.account.kod;
        return out;
    };
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    const auto addTwo = [](db::Database &d) {
        return d.execute(u"INSERT INTO hesplan (kod, isim) VALUES ('100', 'KASA'), ('600', 'SATIŞ')"_s);
    };
    const QStringList before = codes();
    ASSERT_EQ(before.size(), 300);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        other.commitAfterStatement(n, addTwo, true);
        const QStringList read = codes();
        other.stop();
        const bool fired = other.fired();
        const QStringList after = codes();
        EXPECT_TRUE(read == before || read == after) << read.size();
        if (fired) {
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM hesplan WHERE kod IN ('100', '600')"_s));
        }
        EXPECT_EQ(codes(), before);
    }
}

TEST_F(ChartTransferTest, AMissingPoolFileIsNotCreatedByReadingIt)
{
    const QString pool = programDir() + QString::fromUtf16(kChartPoolFileName);
    QList<ChartCandidate> rows;
    QString problem;
    EXPECT_EQ(readTransferFileCandidates(pool, &rows, &problem), SourceRead::Missing);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pool));
}

// A file that cannot be read is named with the system's reason, taken at
// the call that failed: a folder in the file's place fails to open; the
// process's memory file opens and its first read fails (EIO). Opening the
// file once more after the failed read found nothing wrong and said
// "Unknown error".
TEST_F(ChartTransferTest, AnUnreadableFileIsNamedWithTheReasonOfTheCallThatFailed)
{
    const QString folder = tempDir() + u"hesplan.tmp"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char *what;
        QString path;
        QString reason;
    } cases[] = {
        {"a folder in the file's place", folder, u"file to open is a directory"_s},
        {"a read that fails after the open", u"/proc/self/mem"_s,
         QString::fromLocal8Bit(strerror(EIO))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<ChartCandidate> rows;
        QString problem;
        EXPECT_EQ(readTransferFileCandidates(c.path, &rows, &problem), SourceRead::Unreadable);
        EXPECT_EQ(problem, c.reason);
        EXPECT_TRUE(rows.isEmpty());
    }
}

TEST_F(ChartTransferTest, AnotherCompanyIsAFolderBelowTheDataFolderOtherThanTheOpenOne)
{
    const struct {
        QString folder;
        bool other;
    } cases[] = {
        {dataDir().chopped(1), false},
        {dataDir(), false},
        {dataDir() + u"TEST"_s, false},
        {dataDir() + u"DIGER"_s, true},
        {dataDir() + u"test"_s, true},
        {programDir() + u"DIGER"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isOtherCompanyFolder(c.folder), c.other) << c.folder.toStdString();
}

} // namespace
