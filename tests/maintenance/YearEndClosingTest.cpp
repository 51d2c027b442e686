// The closing voucher: the run over a small company (the lines it writes,
// their monthly totals, the balances it leaves), its number and input
// checks, the questions asked before anything is written, books holding a
// line whose amount is no amount, a run cut at every write and a child
// process killed half-way, and the window kapanis driven through its
// controls.
#include "maintenance/YearEndClosing.h"
#include "maintenance/kapanis.h"

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "reports/TrialBalance.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/ShellState.h"
#include "shell/WindowRegistry.h"
#include "support/WriteFaults.h"
#include "support/CrashChild.h"
#include "support/RealAmounts.h"
#include "support/VouchersBeforeTheCut.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>


using namespace Qt::StringLiterals;

namespace {

class YearEndClosingTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2024;
    }
    void TearDown() override
    {
        delete w.data();
        resetWindowRegistry();
        CompanyTest::TearDown();
    }

    static void header(int32_t fisno, const QString &date = u"2024-03-01"_s, int type = 3)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fisgen (fisno, fistip, tarih, borc, alacak) "
                                  "VALUES (?1, ?2, ?3, 0, 0)"_s,
                                  {FieldValue(fisno), FieldValue::byte(uint8_t(type)), date}));
    }
    // One posting: amount in whole lira, ba 0 debit, 1 credit.
    void line(int32_t fisno, const QString &kod, int ba, int64_t lira, double mik = 0)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fistra (kod, fisno, ba, tutar, mik, refer) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"_s,
                                  {kod, FieldValue(fisno), FieldValue::byte(uint8_t(ba)),
                                   Currency::fromUnits(lira), FieldValue(mik),
                                   u"T%1"_s.arg(++m_refs)}));
    }
    // The small company of the table below: books that balance.
    void smallCompany()
    {
        header(1);
        header(2, u"2024-06-30"_s);
        line(1, u"100"_s, 0, 200, 3);  // 100: 150 Dr, quantity 2 in
        line(2, u"100"_s, 1, 50, 1);
        line(1, u"320"_s, 1, 80);      // 320: 80 Cr
        line(1, u"102"_s, 0, 40);      // 102: balanced
        line(2, u"102"_s, 1, 40);
        line(1, u"153"_s, 0, 10, 5);   // 153: amounts balanced, quantities not
        line(2, u"153"_s, 1, 10, 2);
        line(1, u"600"_s, 0, 30, 1);   // 600: amount Dr 30, quantity 4 out
        line(2, u"600"_s, 1, 0, 5);
        line(1, u"500"_s, 1, 100);     // 500: 100 Cr
    }
    static ClosingInput input(int32_t number = 10, QDate date = QDate(2024, 12, 31))
    {
        ClosingInput in;
        in.number = number;
        in.date = date;
        in.description = u"Kapanış İşlemleri"_s;
        return in;
    }
    // The rows of a query, each row's columns joined by "|".
    static QStringList rows(const QString &sql, const SqlParams &params = {})
    {
        QStringList out;
        RecordsetHandle rs;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, rs, sql, params)) << sql.toStdString();
        if (IsEof(rs))
            return out;
        const QStringList names = rs->fieldNames();
        do {
            QStringList cells;
            for (const QString &n : names)
                cells.append(ReadField(rs, n).toText());
            out.append(cells.join(u'|'));
        } while (TryMoveNext(rs));
        return out;
    }
    QString snapshot() { return DatabaseSnapshot(*gDatabase); }

    // Two vouchers on 320: 1 with 100-01 debit 100.00 and 320 credit
    // 100.00, 2 with 100-02 debit 50.00 and 320 credit 50.00, each header
    // holding its sums.
    void twoVouchersOn320()
    {
        header(1);
        header(2);
        line(1, u"100-01"_s, 0, 100);
        line(1, u"320"_s, 1, 100);
        line(2, u"100-02"_s, 0, 50);
        line(2, u"320"_s, 1, 50);
        LeaveAmounts(1, {}, u"1000000"_s, u"1000000"_s);
        LeaveAmounts(2, {}, u"500000"_s, u"500000"_s);
    }

    void open()
    {
        w = new kapanis;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void retype(int box, const QString &text)
    {
        QLineEdit *b = w->TextBox1[size_t(box)];
        b->setFocus();
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(b, Qt::Key_Backspace);
        if (box == 1)
            QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, text);
    }

    QPointer<kapanis> w;
    int m_refs = 0;
};

TEST_F(YearEndClosingTest, ClosesEveryBalanceOnTheOppositeSideInCodeOrder)
{
    smallCompany();
    const ClosingResult r = RunYearEndClosing(input());
    ASSERT_EQ(r.outcome, ClosingOutcome::Written);
    EXPECT_EQ(r.number, 10);
    EXPECT_EQ(r.lines, 4);

    // kod | ba | tutar | mik | sira | oto | aciklama
    struct Case {
        const char *why;
        const char *row;
    } const cases[] = {
        {"150 Dr is closed by a credit of 150, its quantity 2 going out", "100|1|150|2|1|255|Kapanış İşlemleri"},
        {"80 Cr is closed by a debit of 80", "320|0|80|0|2|255|Kapanış İşlemleri"},
        {"100 Cr is closed by a debit of 100", "500|0|100|0|3|255|Kapanış İşlemleri"},
        {"amount Dr with quantity Cr: the quantity nets to zero", "600|1|30|-4|4|255|Kapanış İşlemleri"},
    };
    const QStringList written = rows(
        u"SELECT kod, ba, tutar, mik, sira, oto, aciklama FROM fistra WHERE fisno = 10 ORDER BY sira"_s);
    ASSERT_EQ(written.size(), int(std::size(cases))) << written.join(u'\n').toStdString();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(written[int(i)], QString::fromUtf8(cases[i].row)) << cases[i].why;
    // Balanced amounts get no line, whatever their quantities.
    EXPECT_TRUE(rows(u"SELECT kod FROM fistra WHERE fisno = 10 AND kod IN ('102', '153')"_s).isEmpty());
    // Each line has a reference of its own.
    EXPECT_EQ(rows(u"SELECT count(DISTINCT refer) FROM fistra WHERE fisno = 10"_s), QStringList{u"4"_s});

    EXPECT_EQ(rows(u"SELECT fisno, fistip, tarih, yevno, ack, psw, lastuser, borc, alacak, "
                   "yenino IS NULL FROM fisgen WHERE fisno = 10"_s),
              QStringList{u"10|5|31.12.2024|0|Kapanış Fişi|||180|180|1"_s});

    // Afterwards the cumulative trial balance shows every balance 0.
    for (const char *kod : {"100", "102", "153", "320", "500", "600"})
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim, tip) VALUES (?1, ?1, 'A')"_s,
                                  {QString::fromLatin1(kod)}));
    MizanOptions options;
    options.start = QDate(2024, 1, 1);
    options.end = QDate(2024, 12, 31);
    options.startCode = u"100"_s;
    options.endCode = u"999"_s;
    options.endCodeBound = MizanEndCodeBound(u"999"_s);
    options.cumulative = true;
    MizanReport report;
    ASSERT_EQ(BuildMizan(gDatabase, options, report), MizanBuild::Built);
    ASSERT_EQ(report.rows.size(), 6u);
    for (const MizanRow &row : report.rows) {
        EXPECT_TRUE(row.debitBalance.isZero() && row.creditBalance.isZero()) << row.code.toStdString();
        EXPECT_FALSE(row.sums.cumDebit.isZero()) << row.code.toStdString();
    }
    // Quantities too net to zero wherever the amount had a balance.
    EXPECT_EQ(rows(u"SELECT kod, SUM(CASE WHEN ba = 0 THEN tutar ELSE -tutar END) AS b, "
                   "total(CASE WHEN ba = 0 THEN mik ELSE -mik END) AS m FROM fistra "
                   "WHERE kod <> '153' GROUP BY kod ORDER BY kod"_s),
              (QStringList{u"100|0|0"_s, u"102|0|0"_s, u"320|0|0"_s, u"500|0|0"_s, u"600|0|0"_s}));
}

TEST_F(YearEndClosingTest, EachLineIsAddedToTheTotalsOfTheVoucherMonth)
{
    smallCompany();
    // 100 has its row already; the others get one.
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"100"_s, 0, Currency::fromUnits(200), QDate(2024, 3, 1)));
    ASSERT_EQ(RunYearEndClosing(input()).outcome, ClosingOutcome::Written);
    EXPECT_EQ(rows(u"SELECT kod, bmar, bara, aara, gmik, cmik FROM hestoplam ORDER BY kod"_s),
              (QStringList{u"100|200|0|150|0|0"_s, u"320|0|80|0|0|0"_s, u"500|0|100|0|0|0"_s,
                           u"600|0|0|30|0|0"_s}));
}

TEST_F(YearEndClosingTest, ASecondRunFindsNothingToCloseAndWritesNothing)
{
    smallCompany();
    ASSERT_EQ(RunYearEndClosing(input()).outcome, ClosingOutcome::Written);
    const QString before = snapshot();
    const ClosingResult again = RunYearEndClosing(input(11));
    EXPECT_EQ(again.outcome, ClosingOutcome::NothingToClose);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(ClosingMessage(again), u"Kapatılacak Bakiyeli Hesap Bulunamadı.\nKapanış Fişi Oluşturulmadı."_s);
    // A company without any line is the same.
    CloseCompanyDatabase();
    QFile::remove(dataDir() + u"TEST/lomb.dat"_s);
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    EXPECT_EQ(RunYearEndClosing(input()).outcome, ClosingOutcome::NothingToClose);
    EXPECT_TRUE(rows(u"SELECT fisno FROM fisgen"_s).isEmpty());
}

TEST_F(YearEndClosingTest, ATakenNumberGivesTheFirstFreeOneAbove)
{
    smallCompany();
    header(10);
    header(11);
    line(12, u"999"_s, 0, 0); // a line whose header is missing holds 12 too
    const ClosingResult r = RunYearEndClosing(input(10));
    ASSERT_EQ(r.outcome, ClosingOutcome::Written);
    EXPECT_EQ(r.number, 13);
    EXPECT_EQ(rows(u"SELECT count(*) FROM fistra WHERE fisno = 13"_s), QStringList{u"4"_s});
}

TEST_F(YearEndClosingTest, TheBoxesAreCheckedBeforeAnything)
{
    struct Case {
        const char *number, *date;
        ClosingInputCheck check;
    } const cases[] = {
        {"7", "31.12.2024", ClosingInputCheck::Valid},
        {"0", "31.12.2024", ClosingInputCheck::BadNumber},
        {"", "31.12.2024", ClosingInputCheck::BadNumber},
        {"-3", "31.12.2024", ClosingInputCheck::BadNumber},
        {"abc", "31.12.2024", ClosingInputCheck::BadNumber},
        {"7", "31.02.2024", ClosingInputCheck::BadDate},
        {"7", "", ClosingInputCheck::BadDate},
        {"7", "31.12", ClosingInputCheck::BadDate},
        {"7", "31.12.2023", ClosingInputCheck::OutsideFiscalYear},
    };
    for (const Case &c : cases) {
        ClosingInput in;
        EXPECT_EQ(CheckClosingInput(QString::fromUtf8(c.number), QString::fromUtf8(c.date), u"x"_s, &in),
                  c.check)
            << c.number << " " << c.date;
    }
}

TEST_F(YearEndClosingTest, UnbalancedBooksStopTheRunBeforeAnyWriteUntilTheDifferenceIsAccepted)
{
    smallCompany();
    line(2, u"770"_s, 0, 7); // a debit without its credit
    const QString before = snapshot();
    const ClosingResult refused = RunYearEndClosing(input());
    EXPECT_EQ(refused.outcome, ClosingOutcome::Unbalanced);
    EXPECT_EQ(refused.bookDebit.toText(), u"287"_s);
    EXPECT_EQ(refused.bookCredit.toText(), u"280"_s);
    EXPECT_EQ(snapshot(), before);
    const ClosingResult done = RunYearEndClosing(input(), Currency::fromUnits(7));
    ASSERT_EQ(done.outcome, ClosingOutcome::Written);
    // The voucher closes with the books' difference between its sides.
    EXPECT_EQ(rows(u"SELECT borc, alacak FROM fisgen WHERE fisno = 10"_s), QStringList{u"180|187"_s});
}

// Amounts another program's arithmetic left with half a ten-thousandth on
// both sides of a code: 100-01 holds a debit of 88.48195 and a credit of
// 22.79045, a balance of 65.6915, and the books' sides are equal. Each
// side of a code was summed and rounded apart (88.4820 and 22.7904) and
// then subtracted: the closing wrote a credit of 65.6916, 100-01 netted to
// -0.0001, and the run first asked about a difference of 0.0001. A code is
// closed by its balance read once, and each side of the books is added up
// and read once.
TEST_F(YearEndClosingTest, RegressionACodeHoldingHalvesOfATenThousandthIsClosedByItsBalance)
{
    gAmountDecimals = 4;
    header(1);
    header(2);
    line(1, u"100-01"_s, 0, 0);
    line(1, u"600-01"_s, 1, 0);
    line(1, u"102-01"_s, 1, 0);
    line(2, u"102-01"_s, 0, 0);
    line(2, u"100-01"_s, 1, 0);
    LeaveAmounts(1, {{u"100-01"_s, u"884819.5"_s}, {u"600-01"_s, u"656915"_s}, {u"102-01"_s, u"227904.5"_s}},
                 u"884819.5"_s, u"884819.5"_s);
    LeaveAmounts(2, {{u"102-01"_s, u"227904.5"_s}, {u"100-01"_s, u"227904.5"_s}}, u"227904.5"_s,
                 u"227904.5"_s);

    // Through the window: no question, the closing written.
    open();
    dialogs.clear();
    dialogs.answer(vbYes); // were a difference asked about, the user would accept it
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Kapanış Fişi Oluşturuldu."_s});
    const QString number = rows(u"SELECT fisno FROM fisgen WHERE fistip = 5"_s).value(0);
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(rows(u"SELECT kod, ba, tutar FROM fistra WHERE fisno = ?1 ORDER BY sira"_s, {number}),
              (QStringList{u"100-01|1|65.6915"_s, u"600-01|0|65.6915"_s}));
    EXPECT_EQ(rows(u"SELECT borc, alacak FROM fisgen WHERE fisno = ?1"_s, {number}),
              QStringList{u"65.6915|65.6915"_s});
    // Every code nets to 0 over all its lines.
    EXPECT_EQ(rows(u"SELECT kod, SUM(CASE WHEN ba = 0 THEN tutar ELSE -tutar END) FROM fistra "
                   "GROUP BY kod ORDER BY kod"_s),
              (QStringList{u"100-01|0"_s, u"102-01|0"_s, u"600-01|0"_s}));
    // The books' sides, each added up and read once.
    const ClosingResult again = RunYearEndClosing(input());
    EXPECT_EQ(again.outcome, ClosingOutcome::NothingToClose);
    EXPECT_EQ(again.bookDebit.toText(), u"176.9639"_s);
    EXPECT_EQ(again.bookCredit.toText(), u"176.9639"_s);
}

// Balances holding parts of a ten-thousandth (REALs another program
// left, in ten-thousandths) that, each rounded, do not add up to the
// books' difference: two halves rounded to even both went down (or both
// up), and the closing voucher was written a ten-thousandth out of
// balance though the books' sides are equal. The unit goes to the code
// rounded furthest the other way, the first in code order among equals;
// the voucher balances, and a second run finds nothing to close.
TEST_F(YearEndClosingTest, RegressionBalancesRoundedTheSameWayStillGiveABalancedClosingVoucher)
{
    gAmountDecimals = 4;
    const struct Case {
        const char *name;
        const char16_t *debits[3]; // 100-01, 100-02, 100-03 (ten-thousandths)
        const char16_t *credit;    // 600-01
        QStringList closing;       // kod|ba|tutar in code order
        const char16_t *total;
    } cases[] = {
        {"two halves rounded down", {u"10000.5", u"10000.5", u"0"}, u"20001",
         {u"100-01|1|1.0001"_s, u"100-02|1|1"_s, u"600-01|0|2.0001"_s}, u"2.0001"},
        {"two halves rounded up", {u"10001.5", u"10001.5", u"0"}, u"20003",
         {u"100-01|1|1.0001"_s, u"100-02|1|1.0002"_s, u"600-01|0|2.0003"_s}, u"2.0003"},
        {"the largest part takes the unit", {u"10000.2", u"10000.4", u"10000.4"}, u"30001",
         {u"100-01|1|1"_s, u"100-02|1|1.0001"_s, u"100-03|1|1"_s, u"600-01|0|3.0001"_s},
         u"3.0001"},
    };
    for (const Case &c : cases) {
        for (const char *table : {"fistra", "fisgen", "hestoplam"})
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM %1"_s.arg(QLatin1StringView(table))));
        header(1);
        const QString codes[] = {u"100-01"_s, u"100-02"_s, u"100-03"_s};
        for (const QString &kod : codes)
            line(1, kod, 0, 0);
        line(1, u"600-01"_s, 1, 0);
        const QString credit = QString::fromUtf16(c.credit);
        LeaveAmounts(1,
                     {{codes[0], QString::fromUtf16(c.debits[0])},
                      {codes[1], QString::fromUtf16(c.debits[1])},
                      {codes[2], QString::fromUtf16(c.debits[2])},
                      {u"600-01"_s, credit}},
                     credit, credit);

        const ClosingResult r = RunYearEndClosing(input());
        ASSERT_EQ(r.outcome, ClosingOutcome::Written) << c.name;
        EXPECT_EQ(r.debit.toText(), QString::fromUtf16(c.total)) << c.name;
        EXPECT_EQ(r.credit.toText(), QString::fromUtf16(c.total)) << c.name;
        EXPECT_EQ(rows(u"SELECT kod, ba, tutar FROM fistra WHERE fisno = 10 ORDER BY sira"_s), c.closing)
            << c.name;
        EXPECT_EQ(rows(u"SELECT borc, alacak FROM fisgen WHERE fisno = 10"_s),
                  QStringList{u"%1|%1"_s.arg(QString::fromUtf16(c.total))})
            << c.name;
        EXPECT_EQ(RunYearEndClosing(input(11)).outcome, ClosingOutcome::NothingToClose) << c.name;
    }
}

// A line whose amount another program left as a REAL that is no amount
// (UPDATE fistra SET tutar = 9e999) read as 0 in the sums by code: 320's
// credit came to 0.00, the books to 150.00 against 0.00, and once the user
// accepted that difference the closing voucher was written without a line
// for 320, so 320's plain 50.00 was never closed. Such books are refused,
// the voucher named, and nothing is written, whatever difference the user
// accepted; once the line is typed again the closing closes 320. A code's
// sum beyond the amount range read as 0 the same way: it fails as the
// books' totals beyond the range do.
TEST_F(YearEndClosingTest, RegressionALineWhoseAmountIsNoAmountStopsTheClosingWritingNothing)
{
    const struct Case {
        const char *name;
        std::function<void()> leave;
        const char16_t *message;
        ClosingOutcome outcome = ClosingOutcome::AmountlessLine;
    } cases[] = {
        {"an infinite credit", [] { LeaveAmounts(1, {{u"320"_s, u"9e999"_s}}, u"1000000"_s, u"1000000"_s); },
         u"1 Numaralı Fişte Tutarı Okunamayan Satır Var.\nSatırın Tutarını Fişte Yeniden Giriniz.\n"
         u"İşlem Geri Alındı, Hiçbir Kayıt Yazılmadı."},
        {"an infinite debit, below", [] { LeaveAmounts(2, {{u"100-02"_s, u"-9e999"_s}}, u"500000"_s, u"500000"_s); },
         u"2 Numaralı Fişte Tutarı Okunamayan Satır Var.\nSatırın Tutarını Fişte Yeniden Giriniz.\n"
         u"İşlem Geri Alındı, Hiçbir Kayıt Yazılmadı."},
        // Two amounts beyond the range that cancel in 320's credit sum:
        // the lower voucher is named.
        {"beyond the range, cancelled by another",
         [] {
             LeaveAmounts(2, {{u"320"_s, u"-1e30"_s}}, u"500000"_s, u"500000"_s);
             LeaveAmounts(1, {{u"320"_s, u"1e30"_s}}, u"1000000"_s, u"1000000"_s);
         },
         u"1 Numaralı Fişte Tutarı Okunamayan Satır Var.\nSatırın Tutarını Fişte Yeniden Giriniz.\n"
         u"İşlem Geri Alındı, Hiçbir Kayıt Yazılmadı."},
        // Amounts within the range whose sum is not, a REAL first among
        // them, so that the database adds them up in doubles.
        {"a sum beyond the range",
         [this] {
             header(3);
             line(3, u"320"_s, 1, 0);
             LeaveAmounts(1, {{u"320"_s, u"0.5"_s}}, u"1000000"_s, u"0.5"_s);
             LeaveAmounts(2, {{u"320"_s, u"5e18"_s}}, u"500000"_s, u"5e18"_s);
             LeaveAmounts(3, {{u"320"_s, u"5e18"_s}}, u"0"_s, u"5e18"_s);
         },
         u"Sql Rapor Yaratılamadı", ClosingOutcome::QueryFailed},
        // Whole amounts, each code's sum within the range, the books'
        // debit beyond it.
        {"the books' total beyond the range",
         [] {
             LeaveAmounts(1, {{u"100-01"_s, u"5e18"_s}}, u"5e18"_s, u"1000000"_s);
             LeaveAmounts(2, {{u"100-02"_s, u"5e18"_s}}, u"5e18"_s, u"500000"_s);
         },
         u"Sql Rapor Yaratılamadı", ClosingOutcome::QueryFailed},
        // The books' whole debit beyond the range, then a REAL fraction
        // and a later code that bring it back within: the database's sum
        // fails at the overflow, whatever comes after it.
        {"the books' total beyond the range before a REAL",
         [this] {
             LeaveAmounts(1, {{u"100-01"_s, u"5e18"_s}}, u"5e18"_s, u"1000000"_s);
             LeaveAmounts(2, {{u"100-02"_s, u"5e18"_s}}, u"5e18"_s, u"500000"_s);
             header(3);
             line(3, u"120"_s, 0, 0);
             line(3, u"320"_s, 0, 0);
             LeaveAmounts(3, {{u"120"_s, u"0.5"_s}, {u"320"_s, u"-5e18"_s}}, u"-5e18"_s, u"0"_s);
         },
         u"Sql Rapor Yaratılamadı", ClosingOutcome::QueryFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        twoVouchersOn320();
        c.leave();
        const QString before = snapshot();
        const ClosingResult refused = RunYearEndClosing(input());
        EXPECT_EQ(refused.outcome, c.outcome);
        bool error = false;
        EXPECT_EQ(ClosingMessage(refused, &error), QString::fromUtf16(c.message));
        EXPECT_TRUE(error);
        EXPECT_EQ(snapshot(), before);
        // The difference the sums read as 0 would have shown, accepted.
        const ClosingResult accepted = RunYearEndClosing(input(), refused.bookDebit - refused.bookCredit);
        EXPECT_EQ(accepted.outcome, c.outcome);
        EXPECT_EQ(ClosingMessage(accepted), QString::fromUtf16(c.message));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(rows(u"SELECT fisno FROM fisgen WHERE fistip = 5"_s).isEmpty());
    }
    // The first case's line typed again is an amount: 320's 150.00 is
    // closed, its 50.00 with it.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
    twoVouchersOn320();
    cases[0].leave();
    ASSERT_EQ(RunYearEndClosing(input()).outcome, ClosingOutcome::AmountlessLine);
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fistra SET tutar = 1000000 WHERE fisno = 1 AND kod = '320'"_s));
    ASSERT_EQ(RunYearEndClosing(input()).outcome, ClosingOutcome::Written);
    EXPECT_EQ(rows(u"SELECT kod, ba, tutar FROM fistra WHERE fisno = 10 ORDER BY sira"_s),
              (QStringList{u"100-01|1|100"_s, u"100-02|1|50"_s, u"320|0|150"_s}));
    EXPECT_EQ(rows(u"SELECT borc, alacak FROM fisgen WHERE fisno = 10"_s), QStringList{u"150|150"_s});
}

// The same through the window: no question about a difference, the
// refusal shown, no header and no line written, and the window closes.
TEST_F(YearEndClosingTest, RegressionTheWindowShowsTheRefusalOfALineWhoseAmountIsNoAmount)
{
    twoVouchersOn320();
    LeaveAmounts(1, {{u"320"_s, u"9e999"_s}}, u"1000000"_s, u"1000000"_s);
    const QString before = snapshot();
    open();
    dialogs.clear();
    dialogs.answer(vbYes); // were the difference asked about, the user would accept it
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"1 Numaralı Fişte Tutarı Okunamayan Satır Var.\nSatırın Tutarını Fişte Yeniden Giriniz.\n"
                          u"İşlem Geri Alındı, Hiçbir Kayıt Yazılmadı."_s});
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(rows(u"SELECT fisno FROM fisgen WHERE fisno >= 3"_s).isEmpty());
    EXPECT_TRUE(rows(u"SELECT fisno FROM fistra WHERE fisno >= 3"_s).isEmpty());
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(YearEndClosingTest, AFaultAtAnyWriteLeavesTheCompanyAsItWasAndSaysWhatFailed)
{
    smallCompany();
    const QString before = snapshot();
    // Four lines, four totals rows, the header: nine writes.
    QStringList failures;
    for (int n = 1;; ++n) {
        ClosingResult r;
        {
            FailNthWrite fault(n);
            r = RunYearEndClosing(input());
        }
        if (r.outcome == ClosingOutcome::Written) {
            EXPECT_GE(n, 10);
            break;
        }
        ASSERT_EQ(r.outcome, ClosingOutcome::WriteFailed) << n;
        EXPECT_EQ(snapshot(), before) << "cut at write " << n;
        if (!failures.contains(r.failure))
            failures.append(r.failure);
        EXPECT_TRUE(ClosingMessage(r).endsWith(u"\nİşlem Geri Alındı, Hiçbir Kayıt Yazılmadı."_s));
        ASSERT_LT(n, 50);
    }
    EXPECT_EQ(failures, (QStringList{u"Hareket Güncellenemiyor.."_s, u"Hesap Toplamları Güncellenemiyor."_s,
                                     u"Fisgenrec Kaydedilemiyor."_s}));
}

// Run by KilledHalfWayThroughTheClosingLeavesTheTablesAsBefore: closes the
// company it is given and, after the line it is told, says so and waits
// on its input until it is killed.
TEST_F(YearEndClosingTest, CrashChildClosesUntilKilled)
{
    const QString folder = qEnvironmentVariable("ZIDURARA_CLOSING_CRASH_DATA");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by KilledHalfWayThroughTheClosingLeavesTheTablesAsBefore";
    const int stopAt = qEnvironmentVariableIntValue("ZIDURARA_CLOSING_CRASH_AT");
    resetCompanySession();
    gDataPath = folder;
    gCompanyCode = u"CRASH"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    RunYearEndClosing(input(), Currency(), [stopAt](int written) {
        if (written != stopAt)
            return;
        printf("line %d\n", written);
        fflush(stdout);
        getchar();
    });
    printf("finished\n");
    fflush(stdout);
}

TEST_F(YearEndClosingTest, KilledHalfWayThroughTheClosingLeavesTheTablesAsBefore)
{
    // 10,000 accounts with a balance each, written by this test.
    const QString folder = tempDir() + u"crash/"_s;
    ASSERT_TRUE(QDir().mkpath(folder + u"CRASH"_s));
    resetCompanySession();
    gDataPath = folder;
    gCompanyCode = u"CRASH"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    {
        Transaction work(gDatabase);
        header(1);
        for (int i = 0; i < 10000; ++i) {
            line(1, u"%1"_s.arg(100000 + i), i % 2, 1 + i);
            ASSERT_TRUE(AddToAccountTotals(gDatabase, u"%1"_s.arg(100000 + i), uint8_t(i % 2),
                                           Currency::fromUnits(1 + i), QDate(2024, 3, 1)));
        }
        ASSERT_TRUE(work.commit());
    }
    // Books that balance: one line the other way for everything.
    line(1, u"999"_s, 1, 0);
    ASSERT_TRUE(TryExecuteSql(gDatabase,
                              u"UPDATE fistra SET tutar = (SELECT SUM(CASE WHEN ba = 0 THEN tutar ELSE -tutar END) "
                              "FROM fistra WHERE kod <> '999') WHERE kod = '999'"_s));
    const QString before = snapshot();
    resetCompanySession();

    // Killed at a random line of the 10,000, in the middle of the unit.
    const int stopAt = 1 + int(QRandomGenerator::global()->bounded(9999));
    const KilledChild child = RunChildAndKill(
        u"YearEndClosingTest.CrashChildClosesUntilKilled"_s,
        {{u"ZIDURARA_CLOSING_CRASH_DATA"_s, folder},
         {u"ZIDURARA_CLOSING_CRASH_AT"_s, QString::number(stopAt)}},
        "line " + QByteArray::number(stopAt) + "\n", 1);
    ASSERT_TRUE(child.reached) << child.out.right(2000).toStdString() << child.err.toStdString();
    EXPECT_FALSE(child.out.contains("finished"));

    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(YearEndClosingTest, TheWindowProposesItsBoxesAndRefusesBadOnesWritingNothing)
{
    smallCompany();
    header(41);
    open();
    EXPECT_EQ(w->windowTitle(), u"Kapanış Fişi Oluşturma"_s);
    EXPECT_EQ(w->TextBox1[0]->text(), u"42"_s);
    EXPECT_EQ(w->TextBox1[1]->text(), u"31.12.2024"_s);
    EXPECT_EQ(w->TextBox1[2]->text(), u"Kapanış İşlemleri"_s);
    const QString before = snapshot();

    struct Case {
        int box;
        const char *typed;
        const char *message;
    } const cases[] = {
        {0, "0", "Fiş No Hatalı"},
        {0, "", "Fiş No Hatalı"},
        {1, "3102", "Hatalı Fiş Tarihi"},
        {1, "", "Hatalı Fiş Tarihi"},
    };
    for (const Case &c : cases) {
        retype(0, u"42"_s);
        retype(1, u"31122024"_s);
        ASSERT_EQ(w->TextBox1[1]->text(), u"31.12.2024"_s);
        retype(c.box, QString::fromUtf8(c.typed));
        dialogs.clear();
        QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)}) << c.typed;
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(snapshot(), before);
    }
    // A date outside the fiscal year is asked about; No writes nothing.
    retype(0, u"42"_s);
    retype(1, u"15062023"_s);
    dialogs.clear();
    dialogs.answer(vbNo);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              u"Fiş Tarihi 15.06.2023 Çalışma Dönemi (2024) Dışında.\nKapanış Fişi Bu Tarihle Oluşturulsun mu?"_s);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(w->isVisible());
    // Esc in any box closes the window.
    for (int box = 0; box < 3; ++box) {
        if (!w)
            open();
        w->TextBox1[size_t(box)]->setFocus();
        QTest::keyClick(w->TextBox1[size_t(box)], Qt::Key_Escape);
        EXPECT_TRUE(w.isNull() || !w->isVisible()) << box;
        delete w.data();
    }
}

// Past voucher 99999 the window proposes the next number whole in its
// five-character box. Cut to "10000", it made the closing voucher 10000,
// or the first free number above it when 10000 was stored.
TEST_F(YearEndClosingTest, RegressionTheNumberProposedPast99999IsNotCut)
{
    for (const VouchersBeforeTheCut &c : kVouchersBeforeTheCut) {
        delete w.data();
        EmptyVoucherTables();
        smallCompany();
        for (int32_t number : c.stored)
            header(number);
        open();
        EXPECT_EQ(w->TextBox1[0]->text(), u"100000"_s) << c.name;
        dialogs.clear();
        QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{u"Kapanış Fişi Oluşturuldu."_s}) << c.name;
        EXPECT_EQ(rows(u"SELECT fisno FROM fisgen WHERE fistip = 5"_s), QStringList{u"100000"_s}) << c.name;
        EXPECT_EQ(rows(u"SELECT DISTINCT fisno FROM fistra WHERE fisno >= 10000 ORDER BY fisno"_s),
                  QStringList{u"100000"_s})
            << c.name;
    }
}

// After voucher 2147483647, the highest number a voucher can have, the
// window proposes the next number whole and refuses it at the start:
// nothing is written.
TEST_F(YearEndClosingTest, RegressionTheNumberAfterTheHighestAVoucherCanHaveShowsWholeAndIsRefused)
{
    smallCompany();
    header(2147483647);
    const QString before = snapshot();
    open();
    EXPECT_EQ(w->TextBox1[0]->text(), u"2147483648"_s);
    dialogs.clear();
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Fiş No Hatalı"_s});
    EXPECT_EQ(snapshot(), before);
}

TEST_F(YearEndClosingTest, StartWritesTheClosingAndTheWindowClosesAfterItsMessage)
{
    smallCompany();
    line(2, u"770"_s, 0, 7);
    open();
    retype(0, u"5"_s);
    // The unbalanced books are asked about first: No writes nothing.
    const QString before = snapshot();
    dialogs.answer(vbNo);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(u"U Y A R I ! ! !\nBorç ve Alacak Toplamları Eşit Değil, Fark: 7.00\n"_s))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(w->isVisible());
    dialogs.clear();
    dialogs.answer(vbYes);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts()[1], u"Kapanış Fişi Oluşturuldu."_s);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_EQ(rows(u"SELECT fisno, fistip, borc, alacak FROM fisgen WHERE fistip = 5"_s),
              QStringList{u"5|5|180|187"_s});
}

TEST_F(YearEndClosingTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    QCoreApplication::processEvents();
    const QString file = QDir::currentPath() + u"/screenshot-kapanis.png"_s;
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
