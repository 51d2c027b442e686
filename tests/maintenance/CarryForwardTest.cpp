// The carry-forward into the next period's company: the opening voucher
// it writes into the target, the amount conversion, the chart copy, the
// refusals that write nothing (own file, a number taken, a missing
// account, a closing carried before), a run cut at every write, and the
// window devir driven through its controls.
#include "maintenance/CarryForward.h"
#include "maintenance/devir.h"

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/RecordAccess.h"
#include "platform/Database.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/ShellState.h"
#include "shell/WindowRegistry.h"
#include "support/OtherComputer.h"
#include "support/RealAmounts.h"
#include "support/UnreadableFile.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class CarryForwardTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2024;
        // The next period's company, made as any new company is.
        CloseCompanyDatabase();
        gCompanyCode = u"YENI"_s;
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        CloseCompanyDatabase();
        setTargetYear(2025);
        gCompanyCode = u"TEST"_s;
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    }
    void TearDown() override
    {
        delete w.data();
        resetWindowRegistry();
        CompanyTest::TearDown();
    }
    QString targetPath() const { return dataDir() + u"YENI/lomb.dat"_s; }
    // The next period's fiscal year, kept in its firma.ini.
    void setTargetYear(int year)
    {
        ASSERT_TRUE(WriteIniString(u"Parametreler"_s, u"firmadonemi"_s, dataDir() + u"YENI/firma.ini"_s,
                                   QString::number(year)));
    }

    static void exec(DatabaseHandle &db, const QString &sql, const SqlParams &params = {})
    {
        ASSERT_TRUE(TryExecuteSql(db, sql, params)) << sql.toStdString();
    }
    static void account(DatabaseHandle &db, const QString &kod, const QString &isim)
    {
        exec(db,
             u"INSERT INTO hesplan (kod, isim, malbir, grup, yisim, alt, tur, tip, calisma, tab1, "
             "tcno, ulke, vd, e1, f1, babs) VALUES (?1, ?2, 'AD', 'G1', ?3, '', 'A', 'M', 'S', "
             "7, '12345678901', 'TR', 'KADIKÖY', 'E1', 'F1', 2)"_s,
             {kod, isim, u"Foreign "_s + kod});
    }
    // A closing voucher of the open company: each line (kod, ba, amount in
    // ten-thousandths, quantity) in the order given.
    struct Posting {
        const char16_t *kod;
        int ba;
        int64_t raw;
        double mik;
    };
    void closing(int32_t fisno, std::initializer_list<Posting> lines, int type = 5)
    {
        exec(gDatabase, u"INSERT INTO fisgen (fisno, fistip, tarih) VALUES (?1, ?2, '2024-12-31')"_s,
             {FieldValue(fisno), FieldValue::byte(uint8_t(type))});
        int16_t sira = 0;
        for (const Posting &p : lines)
            exec(gDatabase,
                 u"INSERT INTO fistra (kod, fisno, ba, tutar, mik, sira, oto, refer) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 255, ?7)"_s,
                 {QString::fromUtf16(p.kod), FieldValue(fisno), FieldValue::byte(uint8_t(p.ba)),
                  Currency::fromRaw(p.raw), FieldValue(p.mik), FieldValue::integer(++sira),
                  u"K%1-%2"_s.arg(fisno).arg(sira)});
    }
    CarryForwardInput input(int32_t number = 1) const
    {
        CarryForwardInput in;
        in.targetPath = targetPath();
        in.number = number;
        in.date = QDate(2025, 1, 1);
        in.description = u"Açılış Kaydı"_s;
        return in;
    }
    // The rows of a query on the target (read only).
    QStringList targetRows(const QString &sql)
    {
        DatabaseHandle target;
        EXPECT_TRUE(TryOpenDatabaseReadOnly(target, targetPath()));
        QStringList out;
        RecordsetHandle rs;
        EXPECT_TRUE(TryOpenRecordset(target, rs, sql)) << sql.toStdString();
        if (!IsEof(rs)) {
            const QStringList names = rs->fieldNames();
            do {
                QStringList cells;
                for (const QString &n : names)
                    cells.append(rs->field(n).isNull() ? u"<null>"_s : ReadField(rs, n).toText());
                out.append(cells.join(u'|'));
            } while (TryMoveNext(rs));
        }
        TryCloseRecordset(rs);
        TryCloseDatabase(target);
        return out;
    }
    QString targetSnapshot()
    {
        DatabaseHandle target;
        EXPECT_TRUE(TryOpenDatabaseReadOnly(target, targetPath()));
        const QString s = DatabaseSnapshot(*target);
        TryCloseDatabase(target);
        return s;
    }
    DatabaseHandle openTarget()
    {
        DatabaseHandle target;
        EXPECT_TRUE(TryOpenDatabase(target, targetPath()));
        return target;
    }

    void open()
    {
        w = new devir;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    QPointer<devir> w;
};

TEST_F(CarryForwardTest, TheClosingBecomesTheOpeningVoucherSidesSwappedFormerDebitsFirst)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    account(gDatabase, u"500"_s, u"SERMAYE"_s);
    closing(9, {{u"100", 1, 1500000, 2.5}, {u"500", 0, 1500000, 0}});
    const CarryForwardResult r = RunCarryForward(input(3));
    ASSERT_EQ(r.outcome, CarryForwardOutcome::Written) << CarryForwardMessage(r).toStdString();
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(r.accountsAdded, 2);
    // kod | ba | tutar | mik | sira | oto | aciklama | refer | yenino
    EXPECT_EQ(targetRows(u"SELECT kod, ba, tutar, mik, sira, oto, aciklama, refer, yenino, babs "
                         "FROM fistra ORDER BY kod"_s),
              (QStringList{u"100|0|150|2.5|2|255|Açılış Kaydı|K9-1|3|<null>"_s,
                           u"500|1|150|0|1|255|Açılış Kaydı|K9-2|3|<null>"_s}));
    EXPECT_EQ(targetRows(u"SELECT fisno, fistip, tarih, yevno, ack, psw, lastuser, borc, alacak, yenino "
                         "FROM fisgen"_s),
              QStringList{u"3|0|01.01.2025|0|Açılış Kaydı|||150|150|3"_s});
    // Dated 01.01: January's columns, quantities untouched.
    EXPECT_EQ(targetRows(u"SELECT kod, boca, aoca, bara + aara + bsub + asub, gmik, cmik FROM hestoplam ORDER BY kod"_s),
              (QStringList{u"100|150|0|0|0|0"_s, u"500|0|150|0|0|0"_s}));
    EXPECT_EQ(CarryForwardMessage(r), u"Açılış Fişi Oluşturuldu."_s);
}

// Another computer reads the target under its read lock for longer than
// this computer's wait: the opening voucher cannot be committed, the
// message says after its own text that the file is in use there, and the
// target gets nothing.
TEST_F(CarryForwardTest, ATargetHeldByAnotherComputerPastTheWaitSaysItIsInUseAndGetsNothing)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    account(gDatabase, u"500"_s, u"SERMAYE"_s);
    closing(9, {{u"100", 1, 1500000, 2.5}, {u"500", 0, 1500000, 0}});
    const QString before = targetSnapshot();
    struct ShortWait { // taken by the target's connection when it opens
        ShortWait() { db::testing::setBusyTimeout(200); }
        ~ShortWait() { db::testing::setBusyTimeout(0); }
    } shortWait;
    const std::shared_ptr<db::Database> other = db::Database::open(targetPath());
    ASSERT_TRUE(other && other->beginLockedRead());
    const CarryForwardResult r = RunCarryForward(input(3));
    other->endLockedRead();
    EXPECT_EQ(r.outcome, CarryForwardOutcome::WriteFailed);
    EXPECT_EQ(CarryForwardMessage(r),
              u"Yeni Şirkete Kayıtlar Yazılamadı.\nVeri Dosyası Başka Bir Bilgisayarda Kullanılıyor. "
              "Biraz sonra yeniden deneyin.\nİşlem Geri Alındı, Hiçbir Kayıt Yazılmadı."_s);
    EXPECT_EQ(targetSnapshot(), before);
}

TEST_F(CarryForwardTest, ConvertAmountWorksOnTheExactDecimalTiesToTheEvenCent)
{
    struct Case {
        int64_t lira;
        const char *converted;
    } const cases[] = {
        {0, "0.01"},          {9999, "0.01"},        {10000, "0.01"},
        {15000, "0.02"},      {25000, "0.02"},       {45000, "0.04"},
        {2500000, "2.5"},     {12345678, "12.35"},   {1234567890, "1234.57"},
        {-12345678, "-12.35"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ConvertAmount(Currency::fromUnits(c.lira), true).toText(), QString::fromLatin1(c.converted))
            << c.lira;
        EXPECT_EQ(ConvertAmount(Currency::fromUnits(c.lira), false), Currency::fromUnits(c.lira));
    }
    // A fraction of a lira just above a half cent rounds up, exactly.
    EXPECT_EQ(ConvertAmount(Currency::fromRaw(150000001), true).toText(), u"0.02"_s);
    EXPECT_EQ(ConvertAmount(Currency::fromRaw(149999999), true).toText(), u"0.01"_s);
}

TEST_F(CarryForwardTest, ConvertedLinesCarryTheirQuantitiesAndTheMessageGivesTheDifference)
{
    for (const char16_t *kod : {u"100", u"102", u"320"})
        account(gDatabase, QString::fromUtf16(kod), u"X"_s);
    // 12,345,678 + 15,000 credit against 12,360,678 debit: converted
    // 12.35 + 0.02 against 12.36.
    closing(9, {{u"100", 1, 123456780000, 7}, {u"102", 1, 150000000, 0}, {u"320", 0, 123606780000, 0}});
    CarryForwardInput in = input();
    in.convert = true;
    const CarryForwardResult r = RunCarryForward(in);
    ASSERT_EQ(r.outcome, CarryForwardOutcome::Written);
    EXPECT_EQ(targetRows(u"SELECT kod, ba, tutar, mik FROM fistra ORDER BY sira"_s),
              (QStringList{u"320|1|12.36|0"_s, u"100|0|12.35|7"_s, u"102|0|0.02|0"_s}));
    EXPECT_EQ(targetRows(u"SELECT borc, alacak FROM fisgen"_s), QStringList{u"12.37|12.36"_s});
    EXPECT_EQ(CarryForwardMessage(r),
              u"Açılış Fişi Oluşturuldu.\nFişin Borç ve Alacak Toplamları Arasında .01 Fark Var."_s);
}

TEST_F(CarryForwardTest, RefusalsWriteNothingIntoTheTarget)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    account(gDatabase, u"500"_s, u"SERMAYE"_s);
    closing(9, {{u"100", 1, 1500000, 0}, {u"500", 0, 1500000, 0}});
    {
        DatabaseHandle target = openTarget();
        exec(target, u"INSERT INTO fisgen (fisno, fistip, tarih) VALUES (4, 3, '2025-01-02')"_s);
        TryCloseDatabase(target);
    }
    const QString before = targetSnapshot();
    const QString ownBefore = DatabaseSnapshot(*gDatabase);
    ASSERT_TRUE(QFile::link(dataDir() + u"TEST/lomb.dat"_s, tempDir() + u"link.dat"_s));

    struct Case {
        const char *why;
        QString path;
        int32_t number;
        CarryForwardOutcome outcome;
        QString message;
    } const cases[] = {
        {"a number the target uses", targetPath(), 4, CarryForwardOutcome::NumberTaken,
         u"Yeni Şirkette Bu Fiş Kullanılıyor\nYeni Bir Fiş No Seçiniz."_s},
        {"the open company's own file", dataDir() + u"TEST/lomb.dat"_s, 1, CarryForwardOutcome::OwnFile,
         u"Seçilen Dosya Açık Olan Şirketin Kendi Dosyası.\nYeni Dönem Şirketinin lomb.dat Dosyasını Seçiniz."_s},
        {"the own file under another name", tempDir() + u"link.dat"_s, 1, CarryForwardOutcome::OwnFile,
         u"Seçilen Dosya Açık Olan Şirketin Kendi Dosyası.\nYeni Dönem Şirketinin lomb.dat Dosyasını Seçiniz."_s},
        {"a file that is not there", dataDir() + u"YOK/lomb.dat"_s, 1, CarryForwardOutcome::CannotOpen,
         u"Yeni Şirket Database Açılamadı"_s},
    };
    for (const Case &c : cases) {
        CarryForwardInput in = input(c.number);
        in.targetPath = c.path;
        in.copyChart = true;
        const CarryForwardResult r = RunCarryForward(in);
        EXPECT_EQ(r.outcome, c.outcome) << c.why;
        EXPECT_EQ(CarryForwardMessage(r), c.message) << c.why;
        EXPECT_EQ(targetSnapshot(), before) << c.why;
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), ownBefore) << c.why;
    }
}

TEST_F(CarryForwardTest, ClosingLinesOfAccountsMissingFromTheChartAreListedAndNothingIsWritten)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    closing(9, {{u"100", 1, 1500000, 0}, {u"770", 0, 1000000, 0}, {u"780", 0, 500000, 0}});
    closing(12, {{u"770", 0, 1000, 0}});
    const QString before = targetSnapshot();
    CarryForwardInput in = input();
    in.copyChart = true;
    const CarryForwardResult r = RunCarryForward(in);
    EXPECT_EQ(r.outcome, CarryForwardOutcome::MissingAccounts);
    EXPECT_EQ(r.missingAccounts, (QStringList{u"770"_s, u"780"_s}));
    EXPECT_EQ(CarryForwardMessage(r),
              u"Hesap Planında Olmayan Hesaplara Ait Kapanış Satırları Var:\n770, 780\n"
              "Hesapları Açıp Tekrar Deneyiniz; Hiçbir Kayıt Yazılmadı."_s);
    EXPECT_EQ(targetSnapshot(), before);
}

TEST_F(CarryForwardTest, ASecondCarryForwardOfTheSameClosingLeavesTheTargetUnchanged)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    account(gDatabase, u"500"_s, u"SERMAYE"_s);
    closing(9, {{u"100", 1, 1500000, 0}, {u"500", 0, 1500000, 0}});
    ASSERT_EQ(RunCarryForward(input(1)).outcome, CarryForwardOutcome::Written);
    const QString before = targetSnapshot();
    const CarryForwardResult again = RunCarryForward(input(2));
    EXPECT_EQ(again.outcome, CarryForwardOutcome::CarriedBefore);
    EXPECT_EQ(CarryForwardMessage(again),
              u"Bu Kapanış Fişi Yeni Şirkete Daha Önce Aktarılmış.\nHiçbir Kayıt Yazılmadı."_s);
    EXPECT_EQ(targetSnapshot(), before);
}

TEST_F(CarryForwardTest, EveryClosingVoucherGoesIntoTheOneOpeningVoucher)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    account(gDatabase, u"320"_s, u"SATICILAR"_s);
    account(gDatabase, u"500"_s, u"SERMAYE"_s);
    closing(9, {{u"100", 1, 1500000, 0}, {u"500", 0, 1500000, 0}});
    closing(10, {{u"320", 0, 200000, 0}, {u"100", 1, 200000, 0}});
    closing(11, {{u"320", 0, 999, 0}}, 3); // not a closing voucher
    const CarryForwardResult r = RunCarryForward(input());
    ASSERT_EQ(r.outcome, CarryForwardOutcome::Written);
    EXPECT_EQ(targetRows(u"SELECT sira, kod, ba, tutar FROM fistra ORDER BY sira"_s),
              (QStringList{u"1|320|1|20"_s, u"2|500|1|150"_s, u"3|100|0|150"_s, u"4|100|0|20"_s}));
    EXPECT_EQ(targetRows(u"SELECT kod, boca, aoca FROM hestoplam ORDER BY kod"_s),
              (QStringList{u"100|170|0"_s, u"320|0|20"_s, u"500|0|150"_s}));
}

// A closing amount another program left as a REAL (5.00005 beside 10.0001,
// 15.0002 as the voucher's sum) was carried line by line as read, 5.0000,
// and the opening voucher came to 15.0002 against 15.0001. It is carried
// as its whole amount in its voucher, as the voucher copy takes it, so the
// opening lines add up to the closing voucher's sums; a closing voucher
// without whole amounts is named and nothing is written.
TEST_F(CarryForwardTest, RegressionARealClosingAmountIsCarriedAsItsWholeAmountInItsVoucher)
{
    const struct Case {
        const char *name;
        std::function<void()> leave; // closing voucher 9 as another program left it
        QStringList lines;           // of the opening voucher: "kod|ba|tutar|typeof"
        QStringList header;          // its totals
        const char16_t *message;
    } cases[] = {
        {"a side added up in doubles",
         [] { LeaveRealAmountsAbove2To53(9, u"100-01"_s, u"100-02"_s, u"320"_s); }, {}, {},
         u"9 Numaralı Fişin Tutarları Toplamları Korunarak Yuvarlanamadı.\n"
         "İşlem Geri Alındı, Hiçbir Kayıt Yazılmadı."},
        {"an amount that is no amount",
         [] { LeaveAmounts(9, {{u"100-02"_s, u"1e999"_s}}, u"0"_s, u"150000"_s); }, {}, {},
         u"9 Numaralı Fişte Tutarı Okunamayan Satır Var.\nSatırın Tutarını Fişte Yeniden Giriniz.\n"
         "İşlem Geri Alındı, Hiçbir Kayıt Yazılmadı."},
        // Last: it writes into the target.
        {"a REAL beside a whole amount",
         [] { LeaveRealAmounts(9, u"100-01"_s, u"100-02"_s, u"320"_s); },
         {u"100-01|1|10.0001|integer"_s, u"100-02|1|5.0001|integer"_s, u"320|0|15.0002|integer"_s},
         {u"15.0002|15.0002"_s}, u"Açılış Fişi Oluşturuldu."},
    };
    for (const char16_t *kod : {u"100-01", u"100-02", u"320"})
        account(gDatabase, QString::fromUtf16(kod), u"X"_s);
    const QString before = targetSnapshot();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(gDatabase, u"DELETE FROM fistra"_s);
        exec(gDatabase, u"DELETE FROM fisgen"_s);
        closing(9, {{u"100-01", 0, 100000, 0}, {u"100-02", 0, 50000, 0}, {u"320", 1, 150000, 0}});
        c.leave();
        const CarryForwardResult r = RunCarryForward(input());
        EXPECT_EQ(CarryForwardMessage(r), QString::fromUtf16(c.message));
        if (c.lines.isEmpty()) {
            EXPECT_EQ(targetSnapshot(), before);
            continue;
        }
        EXPECT_EQ(targetRows(u"SELECT kod, ba, tutar, typeof(tutar) FROM fistra ORDER BY sira"_s), c.lines);
        EXPECT_EQ(targetRows(u"SELECT borc, alacak FROM fisgen"_s), c.header);
    }
}

// The closing lines and the accounts copied with them were separate reads
// of the open company. Another computer that changed the closing amounts
// and renamed an account in one commit between them carried the old
// amounts under the new name, a state that never existed; the carry-
// forward now takes the state before or after the commit.
TEST_F(CarryForwardTest, RegressionACommitWhileTheClosingIsReadCarriesOneState)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    account(gDatabase, u"500"_s, u"SERMAYE"_s);
    closing(9, {{u"100", 1, 1500000, 0}, {u"500", 0, 1500000, 0}});
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    const auto change = [](db::Database &d) {
        return d.execute(u"UPDATE hesplan SET isim = 'YENİ KASA' WHERE kod = '100'"_s)
               && d.execute(u"UPDATE fistra SET tutar = 2000000 WHERE fisno = 9"_s);
    };
    const auto undo = [](db::Database &d) {
        return d.execute(u"UPDATE hesplan SET isim = 'KASA' WHERE kod = '100'"_s)
               && d.execute(u"UPDATE fistra SET tutar = 1500000 WHERE fisno = 9"_s);
    };
    const auto carried = [&] {
        const QStringList rows = targetRows(u"SELECT t.kod, t.tutar, h.isim FROM fistra t "
                                            "JOIN hesplan h ON h.kod = t.kod ORDER BY t.kod"_s);
        DatabaseHandle target = openTarget();
        for (const char16_t *table : {u"fistra", u"fisgen", u"hesplan", u"hestoplam"})
            exec(target, u"DELETE FROM "_s + QString::fromUtf16(table));
        TryCloseDatabase(target);
        return rows.join(u';');
    };
    ASSERT_EQ(RunCarryForward(input()).outcome, CarryForwardOutcome::Written);
    const QString before = carried();
    EXPECT_EQ(before, u"100|150|KASA;500|150|SERMAYE"_s);
    ASSERT_TRUE(other.commit(change));
    ASSERT_EQ(RunCarryForward(input()).outcome, CarryForwardOutcome::Written);
    const QString after = carried();
    ASSERT_TRUE(other.commit(undo));
    EXPECT_EQ(after, u"100|200|YENİ KASA;500|200|SERMAYE"_s);

    int fired = 0;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        other.commitAfterStatement(n, change, true);
        const CarryForwardResult r = RunCarryForward(input());
        other.stop();
        EXPECT_EQ(r.outcome, CarryForwardOutcome::Written) << CarryForwardMessage(r).toStdString();
        const QString read = carried();
        EXPECT_TRUE(read == before || read == after) << read.toStdString();
        if (other.fired()) {
            ++fired;
            ASSERT_TRUE(other.commit(undo));
        }
    }
    EXPECT_GE(fired, 3);

    // Meeting a commit at every reading, its last reading holds the
    // file's read lock and it carries one committed state forward.
    other.commitAfterEveryStatement([](db::Database &d) {
        return d.execute(u"UPDATE fistra SET mik = mik + 1 WHERE fisno = 9"_s);
    }, true);
    const CarryForwardResult r = RunCarryForward(input());
    other.stop();
    EXPECT_GT(other.blocked(), 0);
    EXPECT_EQ(r.outcome, CarryForwardOutcome::Written) << CarryForwardMessage(r).toStdString();
    EXPECT_EQ(carried(), before);
}

TEST_F(CarryForwardTest, TheChartCopyAddsOnlyMissingAccountsWithAllTheirFields)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    account(gDatabase, u"102"_s, u"BANKALAR"_s);
    account(gDatabase, u"500"_s, u"SERMAYE"_s);
    closing(9, {{u"100", 1, 1500000, 0}, {u"500", 0, 1500000, 0}});
    {
        DatabaseHandle target = openTarget();
        exec(target, u"INSERT INTO hesplan (kod, isim) VALUES ('100', 'YENİ KASA')"_s);
        TryCloseDatabase(target);
    }
    CarryForwardInput in = input();
    in.copyChart = true;
    const CarryForwardResult r = RunCarryForward(in);
    ASSERT_EQ(r.outcome, CarryForwardOutcome::Written);
    EXPECT_EQ(r.accountsAdded, 2);
    const QString fields =
        u"SELECT kod, isim, malbir, grup, yisim, tur, tip, calisma, tab1, tcno, ulke, vd, e1, f1, babs "
        "FROM hesplan ORDER BY kod"_s;
    EXPECT_EQ(targetRows(fields),
              (QStringList{u"100|YENİ KASA|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"_s,
                           u"102|BANKALAR|AD|G1|Foreign 102|A|M|S|7|12345678901|TR|KADIKÖY|E1|F1|2"_s,
                           u"500|SERMAYE|AD|G1|Foreign 500|A|M|S|7|12345678901|TR|KADIKÖY|E1|F1|2"_s}));

    // Without closing lines the copy alone is made.
    CloseCompanyDatabase();
    QFile::remove(targetPath());
    gCompanyCode = u"YENI"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    CloseCompanyDatabase();
    gCompanyCode = u"TEST"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    exec(gDatabase, u"DELETE FROM fistra"_s);
    const CarryForwardResult chartOnly = RunCarryForward(in);
    EXPECT_EQ(chartOnly.outcome, CarryForwardOutcome::ChartOnly);
    EXPECT_EQ(targetRows(u"SELECT kod FROM hesplan ORDER BY kod"_s),
              (QStringList{u"100"_s, u"102"_s, u"500"_s}));
    EXPECT_TRUE(targetRows(u"SELECT fisno FROM fisgen"_s).isEmpty());
    in.copyChart = false;
    EXPECT_EQ(RunCarryForward(in).outcome, CarryForwardOutcome::NothingToCarry);
}

TEST_F(CarryForwardTest, AFaultAtAnyWriteLeavesTheTargetAsItWas)
{
    for (const char16_t *kod : {u"100", u"102", u"500"})
        account(gDatabase, QString::fromUtf16(kod), u"X"_s);
    closing(9, {{u"100", 1, 1500000, 0}, {u"500", 0, 1500000, 0}});
    const QString before = targetSnapshot();
    QStringList failures;
    CarryForwardInput in = input();
    in.copyChart = true;
    for (int n = 1;; ++n) {
        CarryForwardResult r;
        {
            FailNthWrite fault(n);
            r = RunCarryForward(in);
        }
        if (r.outcome == CarryForwardOutcome::Written)
            break;
        ASSERT_EQ(r.outcome, CarryForwardOutcome::WriteFailed) << n;
        EXPECT_EQ(targetSnapshot(), before) << "cut at write " << n;
        if (!failures.contains(r.failure))
            failures.append(r.failure);
        ASSERT_LT(n, 50);
    }
    EXPECT_EQ(failures, (QStringList{u"Yeni Şirket Hesap Planına Hesap Eklenemiyor."_s,
                                     u"Yeni Şirket Fistra Guncelleme Yapılamıyor"_s,
                                     u"Yeni Şirket Hesap Toplamları Güncellenemiyor."_s,
                                     u"otekifisgen Kaydedilemiyor."_s}));
}

TEST_F(CarryForwardTest, TheWindowChecksItsBoxesPicksTheFileAndCarries)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    account(gDatabase, u"500"_s, u"SERMAYE"_s);
    closing(9, {{u"100", 1, 1500000, 0}, {u"500", 0, 1500000, 0}});
    open();
    EXPECT_EQ(w->windowTitle(), u"Devir İşlemleri"_s);
    EXPECT_EQ(w->TextBox1[0]->text(), u"1"_s);
    EXPECT_EQ(w->TextBox1[1]->text(), u"01.01.2025"_s); // the year after the open company's
    EXPECT_EQ(w->TextBox1[2]->text(), u"Açılış Kaydı"_s);
    const QString before = targetSnapshot();

    // No target yet.
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Yeni Şirket Data Dizinini Giriniz."_s});
    // The file dialog fills the path; a cancel leaves it.
    dialogs.cancelFile();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->TextBox1[3]->text(), QString());
    dialogs.answerFile({targetPath()});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->TextBox1[3]->text(), targetPath());
    ASSERT_EQ(dialogs.fileDialogs().size(), 2);
    EXPECT_EQ(dialogs.fileDialogs()[1].title, u"Yeni Dönem Şirket"_s);
    EXPECT_EQ(dialogs.fileDialogs()[1].initialDir, dataDir());

    // The number box takes digits only; 0 and a bad date are refused.
    w->TextBox1[0]->setFocus();
    QTest::keyClick(w->TextBox1[0], Qt::Key_Backspace);
    QTest::keyClicks(w->TextBox1[0], u"0"_s);
    dialogs.clear();
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Fiş No Hatalı"_s});
    w->TextBox1[0]->setFocus();
    QTest::keyClicks(w->TextBox1[0], u"7"_s);
    EXPECT_EQ(w->TextBox1[0]->text(), u"7"_s);
    w->TextBox1[1]->setFocus();
    QTest::keyClicks(w->TextBox1[1], u"3102"_s);
    dialogs.clear();
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hatalı Fiş Tarihi"_s});
    EXPECT_EQ(targetSnapshot(), before);
    ASSERT_TRUE(w->isVisible());

    w->TextBox1[1]->setFocus();
    QTest::keyClicks(w->TextBox1[1], u"01012025"_s);
    EXPECT_EQ(w->TextBox1[1]->text(), u"01.01.2025"_s);
    QTest::mouseClick(w->CheckBox2, Qt::LeftButton);
    dialogs.clear();
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Açılış Fişi Oluşturuldu."_s});
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(targetRows(u"SELECT fisno, tarih, borc, alacak FROM fisgen"_s),
              QStringList{u"7|01.01.2025|0.01|0.01"_s});
}

// The opening belongs in the next period's fiscal year: the window
// proposes its 1 January, and a date of another year is written only after
// "Evet".
TEST_F(CarryForwardTest, OpeningDateDefaultsToTheTargetsFiscalYearAndAnotherYearIsAskedFirst)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    account(gDatabase, u"500"_s, u"SERMAYE"_s);
    closing(9, {{u"100", 1, 1500000, 0}, {u"500", 0, 1500000, 0}});
    setTargetYear(2030);
    open();
    dialogs.answerFile({targetPath()});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->TextBox1[1]->text(), u"01.01.2030"_s);
    // A typed target is read when the box is left.
    w->TextBox1[3]->setFocus();
    w->TextBox1[3]->clear();
    setTargetYear(2031);
    QTest::keyClicks(w->TextBox1[3], targetPath());
    w->TextBox1[0]->setFocus();
    EXPECT_EQ(w->TextBox1[1]->text(), u"01.01.2031"_s);
    setTargetYear(2030);
    dialogs.answerFile({targetPath()});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->TextBox1[1]->text(), u"01.01.2030"_s);

    // Another year's date: "Hayır" writes nothing and the window stays.
    const QString before = targetSnapshot();
    w->TextBox1[1]->setFocus();
    QTest::keyClicks(w->TextBox1[1], u"31122029"_s);
    ASSERT_EQ(w->TextBox1[1]->text(), u"31.12.2029"_s);
    dialogs.clear();
    dialogs.answer(vbNo);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Fiş Tarihi (31.12.2029) Yeni Şirketin Mali Yılı 2030 "
                                           "Dışında.\nAçılış Fişi Bu Tarihle Kaydedilsin mi?"_s});
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].buttons, vbYesNo);
    EXPECT_EQ(targetSnapshot(), before);
    ASSERT_TRUE(w->isVisible());
    // A date the user typed stays when the target is chosen again.
    dialogs.answerFile({targetPath()});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->TextBox1[1]->text(), u"31.12.2029"_s);

    // "Evet" writes it with that date.
    dialogs.clear();
    dialogs.answer(vbYes);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts().value(1), u"Açılış Fişi Oluşturuldu."_s);
    EXPECT_EQ(targetRows(u"SELECT fisno, tarih FROM fisgen"_s), QStringList{u"1|31.12.2029"_s});
}

// A target folder copied from a system without case in file names holds
// FIRMA.INI: its year is the target's fiscal year.
TEST_F(CarryForwardTest, RegressionATargetWhoseFirmaIniIsInCapitalsGivesItsYear)
{
    ASSERT_TRUE(QFile::remove(dataDir() + u"YENI/firma.ini"_s));
    writeBytes(dataDir() + u"YENI/FIRMA.INI"_s, "[Parametreler]\r\nfirmadonemi=2030\r\n");
    EXPECT_EQ(TargetFiscalYear(targetPath()), std::optional<int>(2030));
    open();
    dialogs.answerFile({targetPath()});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->TextBox1[1]->text(), u"01.01.2030"_s);
    EXPECT_EQ(QDir(dataDir() + u"YENI"_s).entryList({u"firma.ini"_s}, QDir::Files),
              QStringList{u"FIRMA.INI"_s});
}

// A name typed into "Yeni Şirket" that opens no company database (a
// company's name, a missing file, a file that is no database, the open
// company's own file) leaves the proposed date as it was when the box is
// left; Başla then says that the database cannot be opened, asking
// nothing about a fiscal year first.
TEST_F(CarryForwardTest, RegressionATargetThatCannotBeOpenedLeavesTheProposedDate)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    account(gDatabase, u"500"_s, u"SERMAYE"_s);
    closing(9, {{u"100", 1, 1500000, 0}, {u"500", 0, 1500000, 0}});
    // A year apart from this one, so that no fallback to today's year can
    // pass for the proposal.
    gFiscalYear = int16_t(QDate::currentDate().year() + 5);
    const QString proposed = OpeningDateText(gFiscalYear + 1);
    // A folder with a company's firma.ini whose lomb.dat is no database.
    const QString notADatabase = dataDir() + u"BOZUK/lomb.dat"_s;
    ASSERT_TRUE(QDir().mkpath(dataDir() + u"BOZUK"_s));
    writeBytes(notADatabase, "bu bir veri dosyası değil");
    ASSERT_TRUE(WriteIniString(u"Parametreler"_s, u"firmadonemi"_s, dataDir() + u"BOZUK/firma.ini"_s,
                               u"2030"_s));
    const QString before = targetSnapshot();
    struct Case {
        const char *name;
        QString typed;
    } cases[] = {
        {"the next company's name", u"YENI"_s},
        {"a missing file", dataDir() + u"YOK/lomb.dat"_s},
        {"a file that is no database", notADatabase},
        {"the open company's own file", dataDir() + u"TEST/lomb.dat"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ASSERT_EQ(w->TextBox1[1]->text(), proposed);
        w->TextBox1[3]->setFocus();
        QTest::keyClicks(w->TextBox1[3], c.typed);
        QTest::keyClick(w->TextBox1[3], Qt::Key_Tab);
        EXPECT_FALSE(w->TextBox1[3]->hasFocus());
        EXPECT_EQ(w->TextBox1[1]->text(), proposed);
        delete w.data();
    }

    open();
    w->TextBox1[3]->setFocus();
    QTest::keyClicks(w->TextBox1[3], u"YENI"_s);
    QTest::keyClick(w->TextBox1[3], Qt::Key_Tab);
    dialogs.clear();
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Yeni Şirket Database Açılamadı"_s});
    EXPECT_EQ(targetSnapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(u"YENI"_s));
}

// A target whose firma.ini is there but cannot be read has no fiscal year
// to propose or to check the date against: this year is not made up for
// it. The proposed date stays when the target is chosen, and Başla names
// the file with the system's reason and writes nothing.
TEST_F(CarryForwardTest, RegressionATargetWhoseParametersCannotBeReadGetsNoMadeUpYear)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    account(gDatabase, u"500"_s, u"SERMAYE"_s);
    closing(9, {{u"100", 1, 1500000, 0}, {u"500", 0, 1500000, 0}});
    // This year, as the open company's next one: a made-up year would ask
    // nothing and write.
    gFiscalYear = int16_t(QDate::currentDate().year() - 1);
    const QString proposed = OpeningDateText(gFiscalYear + 1);
    const QString before = targetSnapshot();
    for (Unreadable form : kUnreadableForms) {
        SCOPED_TRACE(UnreadableName(form));
        open();
        ASSERT_EQ(w->TextBox1[1]->text(), proposed);
        dialogs.clear();
        QString reason;
        {
            UnreadableFile file(form, dataDir() + u"YENI/firma.ini"_s, tempDir() + u".."_s);
            ASSERT_TRUE(file.ok());
            reason = file.systemError();
            dialogs.answerFile({targetPath()});
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            EXPECT_EQ(w->TextBox1[1]->text(), proposed);
            QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
        }
        EXPECT_EQ(dialogs.texts(), QStringList{u"Yeni Şirketin Parametreleri Okunamadı.\n"_s + reason
                                               + u"\nAçılış Fişi Oluşturulmadı."_s});
        EXPECT_EQ(targetSnapshot(), before);
        EXPECT_TRUE(w->isVisible());
        delete w.data();
    }
}

// The target is checked before anything is read of the open company, in
// the run's order: the database, its tables, the voucher number; a company
// without a closing voucher hears about the target first.
TEST_F(CarryForwardTest, RegressionTheTargetIsCheckedBeforeTheClosingVoucher)
{
    account(gDatabase, u"100"_s, u"KASA"_s);
    {
        DatabaseHandle target = openTarget();
        exec(target, u"INSERT INTO fisgen (fisno, fistip, tarih) VALUES (4, 3, '2025-01-02')"_s);
        TryCloseDatabase(target);
    }
    const QString notADatabase = tempDir() + u"bozuk.dat"_s;
    writeBytes(notADatabase, "bu bir veri dosyası değil");
    const QString noTables = tempDir() + u"bos.dat"_s;
    ASSERT_TRUE(db::Database::create(noTables));
    const QString before = targetSnapshot();
    const QString cannotOpen = u"Yeni Şirket Database Açılamadı"_s;
    const QString noClosing = u"Açık Şirkette Kapanış Fişi Bulunamadı.\nAçılış Fişi Oluşturulmadı."_s;
    struct Case {
        const char *name;
        QString path;
        int32_t number;
        CarryForwardOutcome outcome;
        QString message;
    } const cases[] = {
        {"a company's name", u"YENI"_s, 1, CarryForwardOutcome::CannotOpen, cannotOpen},
        {"a missing file", dataDir() + u"YOK/lomb.dat"_s, 1, CarryForwardOutcome::CannotOpen, cannotOpen},
        {"a file that is no database", notADatabase, 1, CarryForwardOutcome::CannotOpen, cannotOpen},
        {"a database without the tables", noTables, 1, CarryForwardOutcome::TablesMissing,
         u"Dosya Recordları Açılamıyor"_s},
        {"a number the target uses", targetPath(), 4, CarryForwardOutcome::NumberTaken,
         u"Yeni Şirkette Bu Fiş Kullanılıyor\nYeni Bir Fiş No Seçiniz."_s},
        {"a target that takes the voucher", targetPath(), 1, CarryForwardOutcome::NothingToCarry,
         noClosing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CarryForwardInput in = input(c.number);
        in.targetPath = c.path;
        const CarryForwardResult r = RunCarryForward(in);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(CarryForwardMessage(r), c.message);
        EXPECT_EQ(targetSnapshot(), before);
    }

    // Through the window: a name typed into the box.
    open();
    w->TextBox1[3]->setFocus();
    QTest::keyClicks(w->TextBox1[3], u"YENI"_s);
    QTest::keyClick(w->TextBox1[3], Qt::Key_Tab);
    ASSERT_FALSE(w->CheckBox1->isChecked());
    dialogs.clear();
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{cannotOpen});
    EXPECT_EQ(dialogs.shown().value(0).icon, vbExclamation);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(targetSnapshot(), before);
}

TEST_F(CarryForwardTest, EscInAnyBoxClosesTheWindow)
{
    for (int box = 0; box < 4; ++box) {
        open();
        w->TextBox1[size_t(box)]->setFocus();
        QTest::keyClick(w->TextBox1[size_t(box)], Qt::Key_Escape);
        EXPECT_TRUE(w.isNull() || !w->isVisible()) << box;
        delete w.data();
    }
}

TEST_F(CarryForwardTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    w->TextBox1[3]->setText(targetPath());
    QCoreApplication::processEvents();
    const QString file = QDir::currentPath() + u"/screenshot-devir.png"_s;
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
