// The reflection voucher and its window yansit: the "7A" run on the
// fixture company against a golden table (lines, headers, monthly totals),
// a second run that writes nothing, separators and start numbers, the
// inputs refused before any write, a source holding a line whose amount is
// no amount, a fault at every write and a child process killed half-way, the agreement with the reflection in memory,
// and the window driven through its controls.
#include "statements/yansit.h"

#include "core/CompanyDatabase.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "statements/MainAccountSums.h"
#include "statements/ReflectionRules.h"
#include "statements/ReflectionVoucher.h"
#include "support/WriteFaults.h"

#include "StatementsFixture.h"
#include "support/CrashChild.h"
#include "support/RealAmounts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>


using namespace Qt::StringLiterals;

namespace {

QByteArray golden(const QString &name, const QByteArray &bytes)
{
    const QString path = QStringLiteral(ZIDURARA_TEST_DIR "/golden/") + name;
    if (qEnvironmentVariable("ZIDURARA_REGEN_GOLDEN") == u"1") {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(bytes);
    }
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(no golden file)");
}

// Rows of a query as lines of their fields joined by blanks.
QStringList rowsOf(const QString &sql, const QStringList &fields)
{
    QStringList out;
    RecordsetHandle r;
    EXPECT_TRUE(TryOpenRecordset(gDatabase, r, sql));
    while (!IsEof(r)) {
        QStringList values;
        for (const QString &f : fields)
            values << ReadField(r, f).toText();
        out << values.join(u' ');
        if (!TryMoveNext(r))
            break;
    }
    return out;
}

// "kod", then the 24 month columns of hestoplam.
QStringList totalsColumns()
{
    QStringList fields{u"kod"_s};
    for (const char *side : {"b", "a"})
        for (const char *m : {"oca", "sub", "mar", "nis", "may", "haz", "tem", "agu", "eyl", "eki", "kas", "ara"})
            fields << QString::fromLatin1(side) + QString::fromLatin1(m);
    return fields;
}

// Every hestoplam row as "kod boca .. bara aoca .. aara".
QStringList totals()
{
    return rowsOf(u"SELECT * FROM hestoplam ORDER BY kod"_s, totalsColumns());
}

// Headers whose totals differ from their lines, and lines without a header.
int unbalanced()
{
    RecordsetHandle r;
    EXPECT_TRUE(TryOpenRecordset(
        gDatabase, r,
        u"SELECT (SELECT count(*) FROM fisgen h WHERE borc <> "
        "(SELECT COALESCE(SUM(CASE WHEN ba=0 THEN tutar ELSE 0 END),0) FROM fistra WHERE fisno=h.fisno) "
        "OR alacak <> (SELECT COALESCE(SUM(CASE WHEN ba<>0 THEN tutar ELSE 0 END),0) FROM fistra WHERE fisno=h.fisno) "
        "OR borc <> alacak) "
        "+ (SELECT count(*) FROM fistra WHERE fisno NOT IN (SELECT fisno FROM fisgen)) AS bad"_s));
    return ReadField(r, u"bad"_s).toLong();
}

// Accounts whose monthly totals differ from the sums of their lines.
int totalsOffTheLines()
{
    RecordsetHandle r;
    EXPECT_TRUE(TryOpenRecordset(
        gDatabase, r,
        u"SELECT count(*) AS bad FROM hestoplam h WHERE "
        "boca+bsub+bmar+bnis+bmay+bhaz+btem+bagu+beyl+beki+bkas+bara <> "
        "(SELECT COALESCE(SUM(CASE WHEN ba=0 THEN tutar ELSE 0 END),0) FROM fistra WHERE kod=h.kod) "
        "OR aoca+asub+amar+anis+amay+ahaz+atem+aagu+aeyl+aeki+akas+aara <> "
        "(SELECT COALESCE(SUM(CASE WHEN ba<>0 THEN tutar ELSE 0 END),0) FROM fistra WHERE kod=h.kod)"_s));
    return ReadField(r, u"bad"_s).toLong();
}

class YansitTest : public StatementsTest {
protected:
    void TearDown() override
    {
        delete w.data();
        StatementsTest::TearDown();
    }
    static void writeRules(const std::vector<ReflectionRule> &rules)
    {
        QString error;
        ASSERT_TRUE(WriteReflectionRules(rules, &error)) << error.toStdString();
    }
    static ReflectionRunInput input(int64_t start, QDate date = QDate(2024, 3, 31))
    {
        ReflectionRunInput in;
        in.startNumber = start;
        in.description = u"İlgili Hesapların Yansıtılması"_s;
        in.date = date;
        return in;
    }
    static QStringList lines(int32_t fisno)
    {
        return rowsOf(u"SELECT * FROM fistra WHERE fisno = %1 ORDER BY sira"_s.arg(fisno),
                      {u"sira"_s, u"kod"_s, u"ba"_s, u"tutar"_s});
    }
    void open()
    {
        w = new yansit;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }
    void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        for (qsizetype n = box->text().size(); n > 0; --n)
            QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    QPointer<yansit> w;
};

TEST_F(YansitTest, TheSevenARunOnTheFixtureMatchesTheGoldenTable)
{
    postQuarter();
    writeRules(DefaultReflectionRules(0));
    const QStringList totalsBefore = totals();
    const ReflectionRunResult r = CreateReflectionVouchers(input(8));
    ASSERT_EQ(r.outcome, ReflectionRunOutcome::Completed) << r.message.toStdString();
    EXPECT_EQ(r.message, u"Yansıtma Tamamlandı"_s);
    EXPECT_EQ(r.vouchers, std::vector<int32_t>{8});

    QStringList table;
    table << u"[header]"_s
          << rowsOf(u"SELECT * FROM fisgen WHERE fisno = 8"_s,
                    {u"fisno"_s, u"fistip"_s, u"tarih"_s, u"yevno"_s, u"ack"_s, u"borc"_s,
                     u"alacak"_s, u"yenino"_s, u"psw"_s, u"lastuser"_s});
    table << u"[lines]"_s
          << rowsOf(u"SELECT * FROM fistra WHERE fisno = 8 ORDER BY sira"_s,
                    {u"sira"_s, u"kod"_s, u"ba"_s, u"tutar"_s, u"oto"_s, u"mik"_s, u"yenino"_s,
                     u"aciklama"_s});
    // What the run added to the monthly totals: "kod bXXX +n" and
    // "kod aXXX +n" for every column that changed.
    table << u"[hestoplam]"_s;
    const QStringList columns = totalsColumns();
    for (const QString &row : totals()) {
        const QStringList after = row.split(u' ');
        QStringList before;
        for (const QString &old : totalsBefore)
            if (old.section(u' ', 0, 0) == after[0])
                before = old.split(u' ');
        for (qsizetype i = 1; i < after.size(); ++i) {
            const Currency was = before.isEmpty() ? Currency() : *Currency::fromText(before[i]);
            const Currency now = *Currency::fromText(after[i]);
            if (now != was)
                table << u"%1 %2 +%3"_s.arg(after[0], columns[i], (now - was).toText());
        }
    }
    table << u"[skipped]"_s << r.skippedRules.join(u" | "_s).replace(u'\n', u' ');
    const QByteArray text = table.join(u'\n').toUtf8() + '\n';
    EXPECT_EQ(text, golden(u"reflection-7a-run.txt"_s, text));

    // Each line's reference is its own, the voucher balances, the totals
    // follow the lines.
    EXPECT_EQ(rowsOf(u"SELECT count(DISTINCT refer) AS n FROM fistra WHERE fisno = 8"_s, {u"n"_s}),
              QStringList{QString::number(r.lines)});
    EXPECT_EQ(unbalanced(), 0);
    EXPECT_EQ(totalsOffTheLines(), 0);

    // A second run finds every source at 0 and writes nothing.
    const QString before = DatabaseSnapshot(*gDatabase);
    const ReflectionRunResult again = CreateReflectionVouchers(input(9));
    EXPECT_EQ(again.outcome, ReflectionRunOutcome::Completed);
    EXPECT_TRUE(again.vouchers.empty());
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

// A rules file that is there but cannot be read writes no voucher and
// says so, whatever the form of the failure.
TEST_F(YansitTest, AnUnreadableRulesFileWritesNothing)
{
    postQuarter();
    for (UnreadableRules form : kUnreadableRulesForms) {
        SCOPED_TRACE(UnreadableName(form));
        writeRules(DefaultReflectionRules(0));
        const QString before = DatabaseSnapshot(*gDatabase);
        ReflectionRunResult r;
        {
            RulesFileUnreadable unreadable(form);
            r = CreateReflectionVouchers(input(8));
        }
        EXPECT_EQ(r.outcome, ReflectionRunOutcome::Failed);
        EXPECT_EQ(r.message, ReflectionRulesReadMessage());
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
}

TEST_F(YansitTest, ClosingAndLaterVouchersFeedNoSourceSum)
{
    postQuarter();
    writeRules({MakeReflectionRule(u"690"_s, u"600"_s, 0)});
    const ReflectionRunResult r = CreateReflectionVouchers(input(8));
    ASSERT_EQ(r.outcome, ReflectionRunOutcome::Completed);
    // 600-01 carries 10,000 (not 9,223 after the closing's 777); 600-02
    // has only an April line.
    EXPECT_EQ(lines(8), (QStringList{u"1 600-01 0 10000"_s, u"2 690 1 10000"_s}));
}

TEST_F(YansitTest, ATypeThreeRuleOnDebits100AndCredits30Balances)
{
    post(1, 3, QDate(2024, 3, 1), {{"151", 0, "100"}, {"100-01", 1, "100"}});
    post(2, 3, QDate(2024, 3, 2), {{"100-01", 0, "30"}, {"151", 1, "30"}});
    post(3, 3, QDate(2024, 3, 3), {{"100-01", 0, "80"}, {"191", 1, "80"}});
    writeRules({MakeReflectionRule(u"152"_s, u"151"_s, 3), MakeReflectionRule(u"153"_s, u"191"_s, 4)});
    const ReflectionRunResult r = CreateReflectionVouchers(input(4));
    ASSERT_EQ(r.outcome, ReflectionRunOutcome::Completed);
    EXPECT_EQ(lines(4), (QStringList{u"1 151 1 100"_s, u"2 152 0 100"_s, u"3 191 0 80"_s,
                                     u"4 153 1 80"_s}));
    EXPECT_EQ(rowsOf(u"SELECT * FROM fisgen WHERE fisno = 4"_s, {u"borc"_s, u"alacak"_s}),
              QStringList{u"180 180"_s});
}

TEST_F(YansitTest, SeparatorsNumberTheVouchers)
{
    postQuarter();
    // 710 into 711; two separators; a group that writes nothing; then
    // the income accounts: each separator moves to the next free number.
    writeRules({MakeReflectionRule(u"711"_s, u"710"_s, 0), ReflectionSeparator(),
                ReflectionSeparator(), MakeReflectionRule(u"152"_s, u"151"_s, 0),
                ReflectionSeparator(), MakeReflectionRule(u"690"_s, u"600"_s, 0)});
    const ReflectionRunResult r = CreateReflectionVouchers(input(8));
    ASSERT_EQ(r.outcome, ReflectionRunOutcome::Completed);
    EXPECT_EQ(r.vouchers, (std::vector<int32_t>{8, 11}));
    EXPECT_EQ(lines(8), (QStringList{u"1 710-01 1 2000"_s, u"2 710-02 1 500"_s, u"3 711 0 2500"_s}));
    EXPECT_EQ(lines(11), (QStringList{u"1 600-01 0 10000"_s, u"2 690 1 10000"_s}));
    EXPECT_EQ(unbalanced(), 0);
}

TEST_F(YansitTest, TheFirstVoucherIsTheFirstFreeNumberFromTheStart)
{
    for (int32_t n = 1; n <= 10; ++n)
        post(n, 3, QDate(2024, 3, 1), {{"710-01", 0, "1"}, {"100-01", 1, "1"}});
    EXPECT_EQ(NextFreeVoucherNumber(11), 11);
    EXPECT_EQ(NextFreeVoucherNumber(1), 11);
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra WHERE fisno = 4"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen WHERE fisno = 4"_s));
    EXPECT_EQ(NextFreeVoucherNumber(4), 4);
    EXPECT_EQ(NextFreeVoucherNumber(5), 11);
    // A line left without its header keeps its number taken.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fistra (refer, kod, fisno, ba, tutar, mik, sira, aciklama, oto, yenino) "
                                         "VALUES ('ORPHAN', '100-01', 11, 0, 0, 0, 1, '', 255, 11)"_s));
    EXPECT_EQ(NextFreeVoucherNumber(5), 12);

    writeRules({MakeReflectionRule(u"711"_s, u"710"_s, 0)});
    // 0 (an empty or non-numeric box) is refused before anything is written.
    const QString before = DatabaseSnapshot(*gDatabase);
    const ReflectionRunResult zero = CreateReflectionVouchers(input(0));
    EXPECT_EQ(zero.outcome, ReflectionRunOutcome::Refused);
    EXPECT_EQ(zero.message, u"Başlangıç Fiş No 1 veya daha büyük bir sayı olmalıdır."_s);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    // 4 is free: the voucher is 4, not 3.
    const ReflectionRunResult four = CreateReflectionVouchers(input(4));
    ASSERT_EQ(four.outcome, ReflectionRunOutcome::Completed);
    EXPECT_EQ(four.vouchers, std::vector<int32_t>{4});
}

TEST_F(YansitTest, InputsOutsideTheRulesWriteNothing)
{
    postQuarter();
    writeRules(DefaultReflectionRules(0));
    const QString before = DatabaseSnapshot(*gDatabase);
    const struct Case {
        const char *name;
        QDate date;
        uint8_t lockedMonth;
        QString description;
        const char16_t *message;
    } cases[] = {
        {"a date outside the fiscal year", QDate(2023, 12, 31), 0, u"Yansıtma"_s,
         u"Hatalı Dönem Girişi Yapılıyor.\nFirma Dönemi 2024"},
        {"a date outside the locked month", QDate(2024, 3, 31), 2, u"Yansıtma"_s,
         u"Ay Kilitlenmiş.\nKilitli Ay Harici Giriş Yapıyorsunuz."},
        {"no valid date", QDate(), 0, u"Yansıtma"_s, u"Hatalı Tarih Girildi.\nDüzeltiniz."},
        {"a description of 36 characters", QDate(2024, 3, 31), 0, QString(36, u'x'),
         u"Fiş Açıklaması en çok 35 karakter olabilir."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gLockedMonth = c.lockedMonth;
        ReflectionRunInput in = input(8, c.date);
        in.description = c.description;
        const ReflectionRunResult r = CreateReflectionVouchers(in);
        EXPECT_EQ(r.outcome, ReflectionRunOutcome::Refused);
        EXPECT_EQ(r.message, QString::fromUtf16(c.message));
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
    gLockedMonth = 3; // the voucher's own month is open
    EXPECT_EQ(CreateReflectionVouchers(input(8)).outcome, ReflectionRunOutcome::Completed);
}

// A source line whose amount another program left as a REAL that is no
// amount (infinite, or beyond the amount range) read as 0 in the sums by
// code: its code closed without it, or not at all, and the target took
// the rest, a voucher that balanced on wrong figures. A rule that carries
// such a line's side names its voucher and the run writes nothing; a line
// the rule does not carry (the other side of a total, a closing voucher,
// a later date) leaves the run as it was.
TEST_F(YansitTest, RegressionASourceLineWhoseAmountIsNoAmountWritesNothing)
{
    const QString refused = u"\nSatırın Tutarını Fişte Yeniden Giriniz.\n"
                            u"Yansıtma fişleri yazılmadı; hiçbir kayıt değişmedi."_s;
    const struct Case {
        const char *name;
        ReflectionRule rule;
        std::function<void()> leave;
        QString message;     // empty: the run completes
        QStringList written; // voucher 8's lines when it completes
    } cases[] = {
        {"an infinite debit under a balance rule", MakeReflectionRule(u"711"_s, u"710"_s, 0),
         [] { LeaveAmounts(5, {{u"710-02"_s, u"9e999"_s}}, u"25000000"_s, u"25000000"_s); },
         u"5 Numaralı Fişte Tutarı Okunamayan Satır Var."_s + refused, {}},
        {"two debits beyond the range that cancel, under a debit-total rule",
         MakeReflectionRule(u"711"_s, u"710"_s, 3),
         [] {
             post(9, 3, QDate(2024, 3, 21), {{"710-01", 0, "1"}, {"100-01", 1, "1"}});
             LeaveAmounts(9, {{u"710-01"_s, u"-1e30"_s}}, u"10000"_s, u"10000"_s);
             LeaveAmounts(5, {{u"710-01"_s, u"1e30"_s}}, u"25000000"_s, u"25000000"_s);
         },
         u"5 Numaralı Fişte Tutarı Okunamayan Satır Var."_s + refused, {}},
        {"an infinite credit under a credit-total rule", MakeReflectionRule(u"690"_s, u"600"_s, 4),
         [] { LeaveAmounts(2, {{u"600-01"_s, u"-9e999"_s}}, u"118000000"_s, u"118000000"_s); },
         u"2 Numaralı Fişte Tutarı Okunamayan Satır Var."_s + refused, {}},
        {"an infinite credit under a balance rule", MakeReflectionRule(u"152"_s, u"153"_s, 0),
         [] { LeaveAmounts(4, {{u"153"_s, u"9e999"_s}}, u"40000000"_s, u"40000000"_s); },
         u"4 Numaralı Fişte Tutarı Okunamayan Satır Var."_s + refused, {}},
        // Amounts within the range whose sum is not (a REAL first among
        // them, so the database adds them up in doubles): as a sum that
        // overflows.
        {"a sum beyond the range", MakeReflectionRule(u"711"_s, u"710"_s, 0),
         [] {
             post(9, 3, QDate(2024, 3, 21), {{"710-01", 0, "1"}, {"100-01", 1, "1"}});
             post(10, 3, QDate(2024, 3, 22), {{"710-01", 0, "1"}, {"100-01", 1, "1"}});
             LeaveAmounts(5, {{u"710-01"_s, u"0.5"_s}}, u"25000000"_s, u"25000000"_s);
             LeaveAmounts(9, {{u"710-01"_s, u"5e18"_s}}, u"10000"_s, u"10000"_s);
             LeaveAmounts(10, {{u"710-01"_s, u"5e18"_s}}, u"10000"_s, u"10000"_s);
         },
         u"Kayıtlar Okunamadı.\nYansıtma fişleri yazılmadı; hiçbir kayıt değişmedi."_s, {}},
        // Not carried: the run writes what it always wrote.
        {"the same credit under a debit-total rule", MakeReflectionRule(u"152"_s, u"153"_s, 3),
         [] { LeaveAmounts(4, {{u"153"_s, u"9e999"_s}}, u"40000000"_s, u"40000000"_s); }, QString(),
         {u"1 153 1 6000"_s, u"2 152 0 6000"_s}},
        {"a closing voucher's line and a later one", MakeReflectionRule(u"690"_s, u"600"_s, 0),
         [] {
             LeaveAmounts(6, {{u"600-01"_s, u"9e999"_s}}, u"7770000"_s, u"7770000"_s);
             LeaveAmounts(7, {{u"600-02"_s, u"9e999"_s}}, u"30000000"_s, u"30000000"_s);
         },
         QString(), {u"1 600-01 0 10000"_s, u"2 690 1 10000"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"fistra", "fisgen", "hestoplam"})
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM "_s + QString::fromLatin1(table)));
        postQuarter();
        c.leave();
        writeRules({c.rule});
        const QString before = DatabaseSnapshot(*gDatabase);
        const ReflectionRunResult r = CreateReflectionVouchers(input(8));
        if (c.message.isEmpty()) {
            ASSERT_EQ(r.outcome, ReflectionRunOutcome::Completed) << r.message.toStdString();
            EXPECT_EQ(lines(8), c.written);
            continue;
        }
        EXPECT_EQ(r.outcome, ReflectionRunOutcome::Failed);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(r.vouchers.empty());
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
}

// Amounts another program's arithmetic left with half a ten-thousandth on
// both sides of 600-01: a debit of 88.48195 and a credit of 22.79045, a
// balance of 65.6915. The code's debit and credit were each summed and
// rounded apart (88.4820 and 22.7904) and then subtracted, so the rule
// 690 <- 600 closed 600-01 with a credit of 65.6916 and left it at
// -0.0001. A code is closed by its balance read once.
TEST_F(YansitTest, RegressionACodeHoldingHalvesOfATenThousandthIsClosedByItsBalance)
{
    post(1, 3, QDate(2024, 3, 10), {{"600-01", 0, "88.4820"}, {"120-01", 1, "88.4820"}});
    post(2, 3, QDate(2024, 3, 11), {{"100-01", 0, "22.7904"}, {"600-01", 1, "22.7904"}});
    LeaveAmounts(1, {{u"600-01"_s, u"884819.5"_s}, {u"120-01"_s, u"884819.5"_s}}, u"884819.5"_s,
                 u"884819.5"_s);
    LeaveAmounts(2, {{u"100-01"_s, u"227904.5"_s}, {u"600-01"_s, u"227904.5"_s}}, u"227904.5"_s,
                 u"227904.5"_s);
    writeRules({MakeReflectionRule(u"690"_s, u"600"_s, 0)});
    const ReflectionRunResult r = CreateReflectionVouchers(input(3));
    ASSERT_EQ(r.outcome, ReflectionRunOutcome::Completed) << r.message.toStdString();
    EXPECT_EQ(r.vouchers, std::vector<int32_t>{3});
    EXPECT_EQ(lines(3), (QStringList{u"1 600-01 1 65.6915"_s, u"2 690 0 65.6915"_s}));
    EXPECT_EQ(rowsOf(u"SELECT * FROM fisgen WHERE fisno = 3"_s, {u"borc"_s, u"alacak"_s}),
              QStringList{u"65.6915 65.6915"_s});
    // 600-01 nets to 0 over all its lines, and a second run finds nothing.
    EXPECT_EQ(rowsOf(u"SELECT SUM(CASE WHEN ba = 0 THEN tutar ELSE -tutar END) AS s FROM fistra "
                     "WHERE kod = '600-01'"_s,
                     {u"s"_s}),
              QStringList{u"0"_s});
    const ReflectionRunResult again = CreateReflectionVouchers(input(4));
    ASSERT_EQ(again.outcome, ReflectionRunOutcome::Completed) << again.message.toStdString();
    EXPECT_TRUE(again.vouchers.empty());
}

TEST_F(YansitTest, ARunWhileAnotherComputerWritesChangesNothing)
{
    postQuarter();
    writeRules(DefaultReflectionRules(0));
    const QString before = DatabaseSnapshot(*gDatabase);
    // This session waits 50 ms for the file, the other computer holds it.
    db::testing::setBusyTimeout(50);
    resetCompanySession();
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    gFiscalYear = 2024;
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    db::testing::setBusyTimeout(0);
    ASSERT_TRUE(TryBeginTrans(other));
    ASSERT_TRUE(TryExecuteSql(other, u"UPDATE genel SET hazirlayan = 'X'"_s));
    const ReflectionRunResult r = CreateReflectionVouchers(input(8));
    EXPECT_EQ(r.outcome, ReflectionRunOutcome::Failed);
    EXPECT_TRUE(r.message.startsWith(u"Yansıtma Fişleri Yazılamadı."_s)) << r.message.toStdString();
    ASSERT_TRUE(TryRollback(other));
    TryCloseDatabase(other);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

TEST_F(YansitTest, AFaultAtAnyWriteLeavesEveryTableAsBefore)
{
    postQuarter();
    writeRules(DefaultReflectionRules(0));
    const QString before = DatabaseSnapshot(*gDatabase);
    int cuts = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 200);
        ReflectionRunResult r;
        {
            FailNthWrite cut(n);
            r = CreateReflectionVouchers(input(8));
        }
        if (r.outcome == ReflectionRunOutcome::Completed)
            break;
        EXPECT_EQ(r.outcome, ReflectionRunOutcome::Failed);
        EXPECT_TRUE(r.message.startsWith(u"Yansıtma Fişleri Yazılamadı."_s)) << r.message.toStdString();
        ASSERT_EQ(DatabaseSnapshot(*gDatabase), before);
        cuts = n;
    }
    EXPECT_GT(cuts, 20); // every header, line and total write was cut once
    EXPECT_EQ(unbalanced(), 0);
    EXPECT_EQ(totalsOffTheLines(), 0);
}

TEST_F(YansitTest, CrashChildRunsReflectionsUntilKilled)
{
    const QString folder = qEnvironmentVariable("ZIDURARA_YANSIT_CRASH_DATA");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by KilledHalfWayLeavesNoHalfWrittenRun";
    resetCompanySession();
    gDataPath = folder;
    gCompanyCode = u"CRASH"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    gFiscalYear = 2024;
    for (int i = 0;; ++i) {
        const int32_t n = LastVoucherNumber() + 1;
        post(n, 3, QDate(2024, 3, 5),
             {{"710-01", 0, "100"}, {"600-01", 1, "250"}, {"621", 0, "150"}});
        const ReflectionRunResult r = CreateReflectionVouchers(input(LastVoucherNumber() + 1));
        ASSERT_EQ(r.outcome, ReflectionRunOutcome::Completed);
        printf("ran %d\n", i);
        fflush(stdout);
    }
}

TEST_F(YansitTest, KilledHalfWayLeavesNoHalfWrittenRun)
{
    const QString folder = tempDir() + u"crash/"_s;
    ASSERT_TRUE(QDir().mkpath(folder + u"CRASH"_s));
    resetCompanySession();
    gDataPath = folder;
    gCompanyCode = u"CRASH"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    for (const char *kod : {"100-01", "151", "152", "590", "591", "600", "600-01", "621", "690",
                            "692", "710", "710-01", "711"})
        addAccount(QString::fromLatin1(kod));
    writeRules(DefaultReflectionRules(0));
    resetCompanySession();

    for (int round = 0; round < 3; ++round) {
        // Killed after a random number of runs, wherever it then is.
        const int runs = 2 + int(QRandomGenerator::global()->bounded(10));
        const KilledChild child =
            RunChildAndKill(u"YansitTest.CrashChildRunsReflectionsUntilKilled"_s,
                            {{u"ZIDURARA_YANSIT_CRASH_DATA"_s, folder}}, "ran ", runs);
        ASSERT_TRUE(child.reached) << child.out.toStdString() << child.err.toStdString();
    }

    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    EXPECT_EQ(unbalanced(), 0);
    EXPECT_EQ(totalsOffTheLines(), 0);
    // Every run that committed closed what the posting before it left.
    EXPECT_GT(rowsOf(u"SELECT count(*) AS n FROM fisgen WHERE fistip = 4"_s, {u"n"_s}).first().toInt(), 0);
}

TEST_F(YansitTest, AfterTheRunTheBooksShowWhatTheReflectionInMemoryShowedBefore)
{
    const struct Case {
        const char *name;
        std::vector<ReflectionRule> rules;
    } cases[] = {
        {"the 7A set", DefaultReflectionRules(0)},
        {"debit and credit totals on codes of both sides",
         {MakeReflectionRule(u"152"_s, u"153"_s, 3), MakeReflectionRule(u"391"_s, u"320"_s, 4),
          ReflectionSeparator(), MakeReflectionRule(u"711"_s, u"710"_s, 1),
          MakeReflectionRule(u"590"_s, u"600"_s, 2), MakeReflectionRule(u"591"_s, u"100"_s, 0)}},
    };
    postQuarter();
    // A sub-account of 100 on the other side, so 100's codes close both ways.
    addAccount(u"100-02"_s);
    post(8, 3, QDate(2024, 3, 30), {{"120-01", 0, "125.5"}, {"100-02", 1, "125.5"}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString start = DatabaseSnapshot(*gDatabase);
        writeRules(c.rules);
        MainAccountSums inMemory;
        LoadMainAccountSums(inMemory, monthEnd());
        ASSERT_EQ(ApplyReflectionRulesInMemory(inMemory), ReflectionInMemory::Applied);
        const ReflectionRunResult r = CreateReflectionVouchers(input(LastVoucherNumber() + 1));
        ASSERT_EQ(r.outcome, ReflectionRunOutcome::Completed);
        ASSERT_FALSE(r.vouchers.empty());
        MainAccountSums books;
        LoadMainAccountSums(books, monthEnd());
        for (int m = MainAccountSums::kFirst; m <= MainAccountSums::kLast; ++m)
            EXPECT_EQ(books[m].balance(), inMemory[m].balance()) << m;
        EXPECT_EQ(unbalanced(), 0);
        // The next case starts from the same books.
        for (int32_t v : r.vouchers) {
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra WHERE fisno = ?1"_s, {FieldValue(v)}));
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen WHERE fisno = ?1"_s, {FieldValue(v)}));
        }
        (void)start;
    }
}

TEST_F(YansitTest, TheWindowRunsWithItsBoxesAndClosesWhenDone)
{
    postQuarter();
    writeRules({MakeReflectionRule(u"711"_s, u"710"_s, 0), MakeReflectionRule(u"720"_s, u"600"_s, 0)});
    open();
    EXPECT_EQ(w->TextBox1[0]->text(), u"8"_s);
    EXPECT_EQ(w->TextBox1[1]->text(), u"İlgili Hesapların Yansıtılması"_s);
    EXPECT_EQ(w->TextBox1[2]->text(), QDate::currentDate().toString(u"dd.MM.yyyy"_s));
    // A date of another year is refused and the window stays.
    retype(w->TextBox1[2], u"31032023"_s);
    EXPECT_EQ(w->TextBox1[2]->text(), u"31.03.2023"_s);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hatalı Dönem Girişi Yapılıyor.\nFirma Dönemi 2024"_s});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(rowsOf(u"SELECT count(*) AS n FROM fisgen"_s, {u"n"_s}), QStringList{u"7"_s});

    dialogs.clear();
    // The date box types through the shared date entry: the dots come by
    // themselves, and a separator, a letter or an eleventh character
    // typed after a whole date never shows.
    retype(w->TextBox1[2], u"310320247/x"_s);
    EXPECT_EQ(w->TextBox1[2]->text(), u"31.03.2024"_s);
    retype(w->TextBox1[1], u"Mart 2024 yansitma"_s);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"Ana Hesap Kodu Bulunamadı\nYansıyan Hesap:600\nYansıtılan Hesap:720"_s,
                           u"Yansıtma Tamamlandı"_s}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(lines(8), (QStringList{u"1 710-01 1 2000"_s, u"2 710-02 1 500"_s, u"3 711 0 2500"_s}));
    EXPECT_EQ(rowsOf(u"SELECT DISTINCT aciklama FROM fistra WHERE fisno = 8"_s, {u"aciklama"_s}),
              QStringList{u"Mart 2024 yansitma"_s});
}

// After voucher 2147483647, the highest number a voucher can have, the
// start number shows whole and the run refuses it, writing nothing.
TEST_F(YansitTest, RegressionTheNumberAfterTheHighestAVoucherCanHaveShowsWholeAndIsRefused)
{
    postQuarter();
    writeRules({MakeReflectionRule(u"711"_s, u"710"_s, 0)});
    for (const char16_t *table : {u"fisgen", u"fistra"})
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE "_s + QString::fromUtf16(table)
                                                 + u" SET fisno = 2147483647 WHERE fisno = 7"_s));
    const QString before = DatabaseSnapshot(*gDatabase);
    open();
    EXPECT_EQ(w->TextBox1[0]->text(), u"2147483648"_s);
    retype(w->TextBox1[2], u"31032024"_s);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Başlangıç Fiş No en çok 2147483647 olabilir."_s});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

TEST_F(YansitTest, EscInAnyBoxAndVazgecClose)
{
    for (int box = 0; box < 4; ++box) {
        SCOPED_TRACE(box);
        open();
        if (box < 3) {
            w->TextBox1[size_t(box)]->setFocus();
            QTest::keyClick(w->TextBox1[size_t(box)], Qt::Key_Escape);
        } else {
            QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
        }
        EXPECT_FALSE(w->isVisible());
        delete w.data();
    }
    // Without rules the run asks for them and the window stays.
    QFile::remove(ReflectionRulesPath());
    open();
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Yansıtma Ayarlarını Giriniz"_s});
    EXPECT_TRUE(w->isVisible());
}

TEST_F(YansitTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-yansit.png"_s));
}

} // namespace
