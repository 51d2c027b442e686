// The uniform chart load: the accounts it adds and those it leaves, a
// write failing half-way, and charts that are cut short or hold a record
// that is no account, each refused with its reason and nothing loaded.
#include "core/UniformChart.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "core/RecordHelpers.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Fills the record in its own field order, not the parameter order: code, level (tip), name, the
// fixed second name "NAME", a group made from the code trimmed and cut to two characters ("  320"
// gives "32"), nature (tur) and balance side (calisma). The expected rows below read these back as
// grup and yisim, and the defaults give a plain A/A/S account.
AccountTransferRecord account(const char *kod, const char *isim, const char *tur = "A",
                              const char *tip = "A", const char *calisma = "S")
{
    return {QString::fromUtf8(kod),  QString::fromUtf8(tip),  QString::fromUtf8(isim),
            QStringLiteral("NAME"),  QString::fromUtf8(kod).trimmed().left(2),
            QString::fromUtf8(tur), QString::fromUtf8(calisma)};
}

// A failed encoding marks the test failed but does not stop it, and whatever bytes holds is still
// returned.
QByteArray recordBytes(const AccountTransferRecord &r)
{
    QByteArray bytes;
    EXPECT_TRUE(encodeAccountTransferRecord(r, &bytes));
    return bytes;
}

// Every refusal the tests expect is this heading, then the reason, then kNothingAdded, all in one
// dialog text.
const QString kHeading = QStringLiteral("Tekdüzen Hesap Planı Kopyalanamadı\n"
                                        "HesapPlanı Transfer Bölümünden Tekrarlayınız...\n");
const QString kNothingAdded = QStringLiteral("\nHesap planına hiçbir hesap eklenmedi.");

class UniformChartTest : public ZTest {
protected:
    // The globals and the company's data folder are set up before the database is opened, and the
    // open is asserted, so each test starts with gDatabase open on company YENI.
    void SetUp() override
    {
        ZTest::SetUp();
        gProgramPath = programDir();
        gDataPath = dataDir();
        gCompanyCode = QStringLiteral("YENI");
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    }
    // The broken-chart messages name this exact path, so this is the file the load reads.
    QString chartPath() const { return programDir() + QStringLiteral("tdhp.txt"); }
    // Records are joined back to back with no separator, and the file is overwritten on each call.
    void writeChart(const QList<AccountTransferRecord> &records)
    {
        QByteArray bytes;
        for (const AccountTransferRecord &r : records)
            bytes += recordBytes(r);
        writeBytes(chartPath(), bytes);
    }
    // kod=isim/tur of every account, in code order.
    static QStringList accounts()
    {
        QStringList out;
        RecordsetHandle rs;
        // An unopenable query returns a single marker row, so a comparison with the expected
        // accounts fails visibly instead of matching an empty list.
        if (!TryOpenRecordset(gDatabase, rs, QStringLiteral("SELECT kod, isim, tur, tip, calisma, "
                                                            "grup, yisim FROM hesplan ORDER BY kod")))
            return {QStringLiteral("<unreadable>")};
        // The loop starts only if the set is not at its end and stops when TryMoveNext fails, so
        // an empty table gives an empty list.
        for (bool on = !IsEof(rs); on; on = TryMoveNext(rs)) {
            QStringList cells;
            // The cells follow the SELECT's column order, so an account holding only a code and a
            // name reads "100|BENİM KASAM|||||".
            for (const char *f : {"kod", "isim", "tur", "tip", "calisma", "grup", "yisim"})
                cells.append(ReadField(rs, QString::fromLatin1(f)).toText());
            out.append(cells.join(u'|'));
        }
        return out;
    }
};

TEST_F(UniformChartTest, AccountsMissingFromTheChartAreAddedOnceAndTheOthersKept)
{
    // An account the company has already keeps its own name.
    ASSERT_TRUE(TryAddNew(gHesplanRs));
    // Only kod and isim are written, which is why row 100 is expected with its other five cells
    // empty.
    WriteField(gHesplanRs, QStringLiteral("kod"), QStringLiteral("100"));
    WriteField(gHesplanRs, QStringLiteral("isim"), QStringLiteral("BENİM KASAM"));
    ASSERT_TRUE(TryUpdate(gHesplanRs));
    // The chart repeats 100, which the company already has, and 102, whose second name must not
    // appear. It pads 320's code and name, which are expected back trimmed.
    writeChart({account("100", "KASA"), account("102", "BANKALAR"),
                account("102", "İKİNCİ KEZ"), account("  320", " SATICILAR ", "P", "A", "A"),
                account("600", "YURTİÇİ SATIŞLAR", "G", "G", "B")});
    EXPECT_TRUE(ImportUniformChart());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(accounts(), (QStringList{
                              QStringLiteral("100|BENİM KASAM|||||"),
                              QStringLiteral("102|BANKALAR|A|A|S|10|NAME"),
                              QStringLiteral("320|SATICILAR|P|A|A|32|NAME"),
                              QStringLiteral("600|YURTİÇİ SATIŞLAR|G|G|B|60|NAME"),
                          }));
}

// Each write of the load fails in turn, as a full disk would: the chart
// reads row for row as before and the user is told. The load after the
// last cut still succeeds.
TEST_F(UniformChartTest, AWriteFailingHalfWayLeavesTheCompanyAsBefore)
{
    writeChart({account("100", "KASA"), account("102", "BANKALAR"), account("320", "SATICILAR", "P"),
                account("600", "SATIŞLAR", "G")});
    // The snapshot is taken once, and every failed round must return the database to exactly this
    // state.
    const QString before = DatabaseSnapshot(*gDatabase);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        dialogs.clear();
        {
            // The braces end the fault before the snapshot is compared, so the check and the next
            // round run with writes working.
            FailNthWrite fault(n);
            EXPECT_FALSE(ImportUniformChart());
        }
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
        // Write failures name no file, unlike the read failures in the next test: the text is only
        // the heading, one line and the closing line.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text,
                  kHeading + QStringLiteral("Hesap planına yazılamadı.") + kNothingAdded);
        EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena"));
        EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
    }
    // With no fault, all four accounts load, so the failed rounds left nothing behind that blocks
    // a later load.
    dialogs.clear();
    EXPECT_TRUE(ImportUniformChart());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(accounts().size(), 4);
}

// A chart without a whole record or holding a record that is no account loads
// nothing, and the message names the file and the record.
TEST_F(UniformChartTest, ABrokenChartIsRefusedWithItsReasonAndLoadsNothing)
{
    // Two good records come first, so every bad record appended is the third one, which is why
    // each reason says "3. kayıt".
    const QByteArray good = recordBytes(account("100", "KASA")) + recordBytes(account("102", "BANKA"));
    auto withRecord = [&](QByteArray r) { return good + r; };
    QByteArray controlChar = recordBytes(account("120", "ALICILAR"));
    // Only one byte, at offset 20, changes, so the record stays whole and only the character check
    // can refuse it.
    controlChar[20] = '\x1B';
    QByteArray undefinedByte = recordBytes(account("120", "ALICILAR"));
    undefinedByte[20] = '\x81'; // not a character of code page 1254
    struct Case {
        const char *what;
        QByteArray bytes;
        QString reason; // after the file's path
    };
    // The zero-byte case shows the check order: its code would also be blank, yet it is reported
    // as a control character. A byte that code page 1254 leaves undefined gets the same reason as
    // ESC.
    const Case cases[] = {
        {"empty", QByteArray(), QStringLiteral(" boş.")},
        {"shorter than one record", QByteArray(50, 'X'),
         QStringLiteral(" eksik: hiçbir kaydı tam değil.")},
        {"a record of zero bytes", withRecord(QByteArray(92, '\0')),
         QStringLiteral(" bozuk: 3. kayıt, kontrol karakteri var.")},
        {"a blank code", withRecord(recordBytes(account("   ", "BOŞ"))),
         QStringLiteral(" bozuk: 3. kayıt, hesap kodu boş.")},
        {"an escape in the name", withRecord(controlChar),
         QStringLiteral(" bozuk: 3. kayıt, kontrol karakteri var.")},
        {"a byte the code page leaves undefined", withRecord(undefinedByte),
         QStringLiteral(" bozuk: 3. kayıt, kontrol karakteri var.")},
        {"an unknown level", withRecord(recordBytes(account("120", "ALICILAR", "A", "X"))),
         QStringLiteral(" bozuk: 3. kayıt, seviye \"X\", A/G/M/T olmalı.")},
        {"an unknown nature", withRecord(recordBytes(account("120", "ALICILAR", "Z"))),
         QStringLiteral(" bozuk: 3. kayıt, tür \"Z\", A/P/G/I olmalı.")},
        {"an unknown balance side",
         withRecord(recordBytes(account("120", "ALICILAR", "A", "A", " "))),
         QStringLiteral(" bozuk: 3. kayıt, çalışma \" \", B/A/S olmalı.")},
    };
    const QString before = DatabaseSnapshot(*gDatabase);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        // The same path is overwritten on each round, so no case sees the bytes of an earlier one.
        writeBytes(chartPath(), c.bytes);
        EXPECT_FALSE(ImportUniformChart());
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
        // Exactly one dialog is expected, and its text carries the path, because read failures
        // name the file.
        EXPECT_EQ(dialogs.texts(), QStringList{kHeading + chartPath() + c.reason + kNothingAdded});
    }
    dialogs.clear();
    // A missing file gets its own reason, " okunamıyor.", and still leaves the database unchanged.
    QFile::remove(chartPath());
    EXPECT_FALSE(ImportUniformChart());
    EXPECT_EQ(dialogs.texts(), QStringList{kHeading + chartPath() + QStringLiteral(" okunamıyor.") +
                                           kNothingAdded});
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

// A path is text, never a format: "%1" in a folder name stays in the
// message, and the record's number and reason follow it.
TEST_F(UniformChartTest, RegressionAPathHoldingPercentSignsIsNamedAsItIs)
{
    // The folder name holds "%1" and "%2". If the message were built with QString::arg and the
    // path were part of the format, those markers would take the later values, so the expected
    // text holds the path verbatim.
    const QString path = tempDir() + QStringLiteral("%1 yedek %2/tdhp.txt");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    writeBytes(path, recordBytes(account("100", "KASA")) + recordBytes(account("102", "BANKA"))
                         + recordBytes(account("   ", "BOŞ")));
    QList<AccountTransferRecord> records;
    QString problem;
    // Reading without the import shows no dialog and returns the problem text alone: the path,
    // then the record number and reason.
    EXPECT_FALSE(readUniformChart(path, &records, &problem));
    EXPECT_EQ(problem, path + QStringLiteral(" bozuk: 3. kayıt, hesap kodu boş."));
}

TEST_F(UniformChartTest, TheShippedChartPassesEveryCheck)
{
    QList<AccountTransferRecord> records;
    QString problem;
    // The macro and "/tdhp.txt" are joined at compile time, and on failure the reason is printed.
    EXPECT_TRUE(readUniformChart(QStringLiteral(ZIDURARA_BIN_DIR "/tdhp.txt"), &records, &problem))
        << problem.toStdString();
    // The shipped chart must yield at least 250 records.
    EXPECT_GE(records.size(), 250);
}

} // namespace
