// The worksheet's records: rows of kind 0 read in code and date order with
// their names, a row added and then edited under the key the layer gave
// it, depreciation left alone when not written, failures that store
// nothing, deletes in one unit of work, and the carry-over from another
// company's lomb.dat (500 keeps its amount, others take their adjusted
// amount, stock rows stay behind; a source without enf, a damaged file
// and the own file change nothing).
#include "support/OtherComputer.h"
#include "inflation/WorksheetRows.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"

#include "shell/ShellFixture.h"
#include "support/WriteFaults.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

Currency amount(const char *text) { return *Currency::fromText(QString::fromLatin1(text)); }

class WorksheetRowsTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2004;
        gAmountDecimals = 2;
        for (const char *kod : {"252-01", "253-01", "500-01"})
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim) VALUES (?1, ?2)"_s,
                                      {QString::fromLatin1(kod), u"HESAP "_s + QString::fromLatin1(kod)}));
    }

    // Inserts a record of enf as another window (or an older program)
    // left it.
    static void insert(DatabaseHandle &db, const char *kod, uint8_t tip, const QDate &date, const char *tutar,
                       const char *sonuc, const char *amortisman = "0")
    {
        ASSERT_TRUE(TryExecuteSql(
            db,
            u"INSERT INTO enf (oto, kod, tip, uyg, katsayi, tarih, tutar, sonuc, rofmoran, rofmtutar, "
            "kredi, amortisman, dbasborc) VALUES ((SELECT coalesce(max(oto), 0) + 1 FROM enf), ?1, ?2, 5, "
            "1.5, ?3, ?4, ?5, 0.2, 1230000, 500000, ?6, 70000)"_s,
            {QString::fromLatin1(kod), FieldValue::byte(tip), FieldValue(date), FieldValue(amount(tutar)),
             FieldValue(amount(sonuc)), FieldValue(amount(amortisman))}));
    }

    // "oto|kod|tip|tutar|sonuc|amortisman|uyg|rofmoran|rofmtutar" of every record, by oto.
    static QStringList records()
    {
        QStringList out;
        RecordsetHandle rs;
        if (!TryOpenRecordset(gDatabase, rs, u"SELECT * FROM enf ORDER BY oto"_s))
            return {u"(unreadable)"_s};
        while (!IsEof(rs)) {
            QStringList f;
            for (const char *n : {"oto", "kod", "tip", "tutar", "sonuc", "amortisman", "uyg", "rofmoran",
                                  "rofmtutar"})
                f << ReadField(rs, QString::fromLatin1(n)).toText();
            out << f.join(u'|');
            if (!TryMoveNext(rs))
                break;
        }
        return out;
    }

    // A second company "ESKI" whose lomb.dat holds the given rows; the
    // test company is open again afterwards.
    QString makeSource(bool withWorksheetTable)
    {
        const QString path = dataDir() + u"ESKI/lomb.dat"_s;
        EXPECT_TRUE(CloseCompanyDatabase());
        gCompanyCode = u"ESKI"_s;
        EXPECT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        EXPECT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        insert(gDatabase, "500-01", 0, QDate(2003, 5, 1), "100", "150");
        insert(gDatabase, "252-01", 0, QDate(2003, 6, 1), "100", "150", "30");
        insert(gDatabase, "153-01", 0, QDate(2003, 7, 1), "100", "150");
        insert(gDatabase, "253-01", 2, QDate(2003, 8, 1), "40", "60");
        if (!withWorksheetTable) {
            TryCloseRecordset(gEnfRs);
            EXPECT_TRUE(TryExecuteSql(gDatabase, u"DROP TABLE enf"_s));
        }
        EXPECT_TRUE(CloseCompanyDatabase());
        gCompanyCode = u"TEST"_s;
        EXPECT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        return path;
    }
};

TEST_F(WorksheetRowsTest, RowsOfKindZeroComeByCodeAndDateWithTheirNames)
{
    insert(gDatabase, "500-01", 0, QDate(2003, 5, 1), "1", "1");
    insert(gDatabase, "252-01", 0, QDate(2003, 9, 1), "2", "2");
    insert(gDatabase, "252-01", 0, QDate(2003, 1, 1), "3", "3");
    insert(gDatabase, "153-01", 2, QDate(2003, 1, 1), "4", "4"); // simple method: not shown
    insert(gDatabase, "999-01", 0, QDate(2003, 1, 1), "5", "5");
    std::vector<WorksheetRow> rows;
    ASSERT_TRUE(ReadWorksheetRows(rows));
    QStringList seen;
    for (const WorksheetRow &r : rows)
        seen << r.kod + u' ' + r.tarih.toString(u"dd.MM.yyyy"_s) + u' ' + r.name + u' ' + r.tutar.toText();
    EXPECT_EQ(seen, (QStringList{u"252-01 01.01.2003 HESAP 252-01 3"_s, u"252-01 01.09.2003 HESAP 252-01 2"_s,
                                 u"500-01 01.05.2003 HESAP 500-01 1"_s, u"999-01 01.01.2003 Bilinmeyen Hesap 5"_s}));
    EXPECT_EQ(rows[0].rofmtutar, amount("123"));
    EXPECT_EQ(rows[0].kredi, amount("50"));
    EXPECT_DOUBLE_EQ(rows[0].rofmoran, 0.2);
}

TEST_F(WorksheetRowsTest, ANewRowIsAddedOnceAndThenEditedUnderItsOwnKey)
{
    insert(gDatabase, "252-01", 0, QDate(2003, 1, 1), "7", "7", "9");
    WorksheetRow row;
    row.kod = u"253-01"_s;
    row.tarih = QDate(2003, 6, 15);
    row.tutar = amount("1000");
    row.sonuc = amount("1166.67");
    row.katsayi = 1.16667;
    row.amortisman = amount("116.67");
    row.uyg = 10;
    ASSERT_TRUE(SaveWorksheetRow(row, true));
    EXPECT_EQ(row.oto, 2);
    row.tutar = amount("2000");
    row.sonuc = amount("2333.34");
    ASSERT_TRUE(SaveWorksheetRow(row, false)); // depreciation switched off: kept
    EXPECT_EQ(row.oto, 2);
    EXPECT_EQ(records(), (QStringList{u"1|252-01|0|7|7|9|5|0.2|123"_s,
                                      u"2|253-01|0|2000|2333.34|116.67|10|0|0"_s}));
    // The dates fall back as the save rule says: no loan dates, the row's.
    std::vector<WorksheetRow> rows;
    ASSERT_TRUE(ReadWorksheetRows(rows));
    EXPECT_EQ(rows[1].tarih2, QDate());

    // A key whose record is gone adds a new record and takes its key.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM enf WHERE oto = 2"_s));
    ASSERT_TRUE(SaveWorksheetRow(row, true));
    EXPECT_EQ(row.oto, 2);
    EXPECT_EQ(records().size(), 2);
}

TEST_F(WorksheetRowsTest, AFailedSaveStoresNothingAndKeepsTheRowNew)
{
    const QString before = DatabaseSnapshot(*gDatabase);
    WorksheetRow row;
    row.kod = u"252-01"_s;
    row.tutar = amount("10");
    {
        FailNthWrite fail(1);
        EXPECT_FALSE(SaveWorksheetRow(row, true));
    }
    EXPECT_EQ(row.oto, 0);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

TEST_F(WorksheetRowsTest, DeletingSeveralRecordsIsOneUnitOfWork)
{
    for (int i = 0; i < 3; ++i)
        insert(gDatabase, "252-01", 0, QDate(2003, 1, 1 + i), "1", "1");
    const QString before = DatabaseSnapshot(*gDatabase);
    {
        FailNthWrite fail(2);
        EXPECT_FALSE(DeleteWorksheetRecords({1, 2, 3}));
    }
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_TRUE(DeleteWorksheetRecords({0, 1, 3, 77}));
    EXPECT_EQ(records(), (QStringList{u"2|252-01|0|1|1|0|5|0.2|123"_s}));
}

TEST_F(WorksheetRowsTest, CarryOverCopiesTheFormerRowsInOneUnitOfWork)
{
    const QString source = makeSource(true);
    insert(gDatabase, "252-01", 0, QDate(2004, 1, 1), "9", "9"); // replaced
    insert(gDatabase, "153-01", 2, QDate(2004, 1, 1), "9", "9"); // replaced too
    const QByteArray sourceBytes = readBytes(source);
    int copied = -1;
    ASSERT_EQ(CarryOverWorksheet(source, &copied), CarryOverOutcome::Done);
    EXPECT_EQ(readBytes(source), sourceBytes); // opened read-only
    EXPECT_EQ(copied, 3);
    EXPECT_EQ(records(), (QStringList{u"1|500-01|0|100|150|0|5|0|0"_s, u"2|252-01|0|150|150|30|5|0|0"_s,
                                      u"3|253-01|2|60|60|0|5|0|0"_s}));
    RecordsetHandle rs;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, rs, u"SELECT dbasborc, kredi, tarih FROM enf WHERE oto = 2"_s));
    EXPECT_EQ(ReadField(rs, u"dbasborc"_s).toCurrency(), amount("7"));
    EXPECT_EQ(ReadField(rs, u"kredi"_s).toCurrency(), amount("50"));
    EXPECT_EQ(ReadField(rs, u"tarih"_s).toDate(), QDate(2003, 6, 1));
}

TEST_F(WorksheetRowsTest, ACarryOverThatCannotRunChangesNothing)
{
    insert(gDatabase, "252-01", 0, QDate(2004, 1, 1), "9", "9");
    const QString withTable = makeSource(true);
    const QString before = DatabaseSnapshot(*gDatabase);

    EXPECT_EQ(CarryOverWorksheet(gDatabase->path()), CarryOverOutcome::OwnDatabase);
    // The own file under another name is still the own file.
    const QString link = tempDir() + u"lomb.dat"_s;
    ASSERT_TRUE(QFile::link(gDatabase->path(), link));
    EXPECT_EQ(CarryOverWorksheet(link), CarryOverOutcome::OwnDatabase);

    const QString damaged = tempDir() + u"damaged/lomb.dat"_s;
    QDir().mkpath(tempDir() + u"damaged"_s);
    writeBytes(damaged, QByteArray("not a database at all, only text"));
    EXPECT_EQ(CarryOverWorksheet(damaged), CarryOverOutcome::CannotOpen);

    {
        FailNthWrite fail(3); // the delete, two rows, then the third fails
        EXPECT_EQ(CarryOverWorksheet(withTable), CarryOverOutcome::WriteFailed);
    }
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);

}

TEST_F(WorksheetRowsTest, ASourceWithoutAWorksheetTableChangesNothing)
{
    insert(gDatabase, "252-01", 0, QDate(2004, 1, 1), "9", "9");
    const QString noTable = makeSource(false);
    const QString before = DatabaseSnapshot(*gDatabase);
    EXPECT_EQ(CarryOverWorksheet(noTable), CarryOverOutcome::NoWorksheetTable);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

// Another computer that renames an account and adds a row to the
// worksheet in one commit while the rows are read: the rows and their
// names are the state before that commit or after it, never a mix.
TEST_F(WorksheetRowsTest, ACommitOfAnotherComputerDuringTheReadShowsOneState)
{
    insert(gDatabase, "252-01", 0, QDate(2003, 1, 1), "1", "1");
    insert(gDatabase, "500-01", 0, QDate(2003, 2, 1), "2", "2");
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    other.commitAfterStatement(1, [](db::Database &d) {
        return d.execute(u"UPDATE hesplan SET isim = 'YENİ ADI' WHERE kod = '252-01'"_s)
               && d.execute(u"INSERT INTO enf (oto, kod, tip, uyg, katsayi, tarih, tutar, sonuc) "
                            u"VALUES (99, '253-01', 0, 5, 1, '2003-03-01', 30000, 30000)"_s);
    });
    std::vector<WorksheetRow> rows;
    const bool read = ReadWorksheetRows(rows);
    other.stop();
    ASSERT_TRUE(read);
    EXPECT_GE(other.statements(), 1);
    QStringList seen;
    for (const WorksheetRow &r : rows)
        seen << r.kod + u' ' + r.name;
    const QStringList before{u"252-01 HESAP 252-01"_s, u"500-01 HESAP 500-01"_s};
    const QStringList after{u"252-01 YENİ ADI"_s, u"253-01 HESAP 253-01"_s, u"500-01 HESAP 500-01"_s};
    EXPECT_TRUE(seen == before || seen == after) << seen.join(u", ").toStdString();
}

} // namespace
