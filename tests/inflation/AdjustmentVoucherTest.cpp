// The adjustment voucher without its window, on the worked fixture: the
// exact lines, header and monthly totals; 500 to 503 or 502 with its
// fallback; the plan rows of 257 and 268; the transfers of opening lines;
// both 698 messages; the refusals (a taken number, a bad date, a second
// voucher not wanted, an opening line whose amount is no amount) and a
// line refused midway, which leave nothing.
#include "inflation/AdjustmentVoucher.h"

#include "inflation/AdjustmentReport.h"

#include "AdjustmentFixture.h"

#include "support/OtherComputer.h"
#include "support/RealAmounts.h"
#include "support/WriteFaults.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class AdjustmentVoucherTest : public AdjustmentTest {
protected:
    // The report's differences as the panel hands them over.
    static std::vector<AdjustmentDifference> differences()
    {
        AdjustmentReport report;
        EXPECT_EQ(ComputeAdjustmentReport(report), StateRead::Done);
        std::vector<AdjustmentDifference> rows;
        for (const AdjustmentReportRow &r : report.rows)
            rows.push_back({r.kod, r.differenceDebit, r.differenceCredit});
        return rows;
    }
    static AdjustmentVoucherInput input(int64_t number, const QString &date = u"31.12.2004"_s)
    {
        AdjustmentVoucherInput in;
        in.number = number;
        in.dateText = date;
        in.description = u"Enflasyon Farkları"_s;
        in.rows = differences();
        return in;
    }
    AdjustmentPostResult postIt(const AdjustmentVoucherInput &in, bool another = true)
    {
        AdjustmentVoucherDialogs d;
        d.rowMessage = [this](const QString &m) { rowMessages << m; };
        d.askAnotherVoucher = [this, another] {
            ++asked;
            return another;
        };
        return PostAdjustmentVoucher(in, d);
    }
    static QStringList lines(int32_t fisno)
    {
        return rowsOf(u"SELECT * FROM fistra WHERE fisno = ?1 ORDER BY sira"_s,
                      {u"sira"_s, u"kod"_s, u"ba"_s, u"tutar"_s, u"aciklama"_s, u"oto"_s, u"mik"_s,
                       u"yenino"_s, u"babs"_s},
                      {FieldValue(fisno)});
    }
    QStringList rowMessages;
    int asked = 0;
};

TEST_F(AdjustmentVoucherTest, TheWorkedFixturePostsTheseLines)
{
    addWorkedFixture();
    const AdjustmentPostResult r = postIt(input(4));
    ASSERT_EQ(r.outcome, AdjustmentPostOutcome::Posted) << r.message.toStdString();
    EXPECT_EQ(rowMessages, QStringList{u"320-99 Kodlu Hesap, Hesap Planında Bulunamadı"_s});
    EXPECT_EQ(asked, 0);
    const QString t = u"Enflasyon Farkları|255|0|0|"_s; // oto, mik, no yenino, no babs
    EXPECT_EQ(lines(4),
              (QStringList{
                  u"1|253|0|2500.37|(698) "_s + t, u"2|698|1|2500.37|(253) "_s + t,
                  u"3|255|0|4400|(698) "_s + t,    u"4|698|1|4400|(255) "_s + t,
                  u"5|260|0|200|(698) "_s + t,     u"6|698|1|200|(260) "_s + t,
                  u"7|331|1|1100|(698) "_s + t,    u"8|698|0|1100|(331) "_s + t,
                  // 500-01's debit difference on 503-01, its reflection from 500-01
                  u"9|503-01|0|2000|(698) "_s + t, u"10|698|1|2000|(503-01) "_s + t,
                  u"11|257|1|3000|(698) "_s + t,   u"12|698|0|3000|(257) "_s + t,
                  u"13|268|1|300|(698) "_s + t,    u"14|698|0|300|(268) "_s + t,
                  // the opening lines: two of 522, one of 590 (591 is not planned)
                  u"15|522|1|300|(698) "_s + t,    u"16|698|0|300|(522) "_s + t,
                  u"17|522|1|200|(698) "_s + t,    u"18|698|0|200|(522) "_s + t,
                  u"19|590|0|700|(698) "_s + t,    u"20|698|1|700|(590) "_s + t}));
    EXPECT_EQ(rowsOf(u"SELECT * FROM fisgen WHERE fisno = 4"_s,
                     {u"fisno"_s, u"fistip"_s, u"tarih"_s, u"yevno"_s, u"ack"_s, u"psw"_s, u"lastuser"_s,
                      u"borc"_s, u"alacak"_s, u"yenino"_s}),
              QStringList{u"4|4|31.12.2004|0|Enflasyon Yansıtma Fişi|||14700.37|14700.37|0"_s});
    EXPECT_EQ(rowsOf(u"SELECT count(DISTINCT refer) AS n FROM fistra WHERE fisno = 4"_s, {u"n"_s}),
              QStringList{u"20"_s});
    // 257 and 268 joined the plan with 698.
    EXPECT_EQ(rowsOf(u"SELECT kod, ykod FROM enfhes WHERE kod IN ('257', '268') ORDER BY kod"_s,
                     {u"kod"_s, u"ykod"_s}),
              (QStringList{u"257|698"_s, u"268|698"_s}));
    // December: every line in bara or aara.
    EXPECT_EQ(rowsOf(u"SELECT kod, bara, aara FROM hestoplam WHERE bara <> 0 OR aara <> 0 ORDER BY kod"_s,
                     {u"kod"_s, u"bara"_s, u"aara"_s}),
              (QStringList{u"253|2500.37|0"_s, u"255|4400|0"_s, u"257|0|3000"_s, u"260|200|0"_s,
                           u"268|0|300"_s, u"331|0|1100"_s, u"503-01|2000|0"_s, u"522|0|500"_s,
                           u"590|700|0"_s, u"698|4900|9800.37"_s}));
    // 698: 4,900 debit against 9,800.37 credit.
    EXPECT_EQ(r.balanceMessage, u"Enflasyon Farkınız...\n4,900.37\n"
                                u"Bu Farki Yeni Bir Fişte 580 veya 570 hesaplar ile Kapatınız"_s);
    EXPECT_EQ(r.lines, 20);
}

// A debit difference of 500 goes to 503, a credit one to 502, each only
// while the chart holds it; otherwise to the 500 account itself.
TEST_F(AdjustmentVoucherTest, FiveHundredGoesToThreeOrTwoOrBackToItself)
{
    addAccount(u"500-01"_s);
    addAccount(u"698"_s);
    addPlan(u"500-01"_s);
    const struct {
        const char *name;
        const char *extraAccount; // in the chart besides 500-01
        bool debit;
        const char *posted;
    } cases[] = {{"debit to 503", "503-01", true, "503-01"},
                 {"credit to 502", "502-01", false, "502-01"},
                 {"debit without 503", nullptr, true, "500-01"},
                 {"credit without 502", "503-01", false, "500-01"}};
    int32_t number = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM hesplan WHERE kod IN ('502-01', '503-01')"_s));
        if (c.extraAccount)
            addAccount(QString::fromLatin1(c.extraAccount));
        AdjustmentVoucherInput in = input(number);
        in.rows = {{u"500-01"_s, c.debit ? amount("10") : Currency(), c.debit ? Currency() : amount("10")}};
        const AdjustmentPostResult r = postIt(in);
        ASSERT_EQ(r.outcome, AdjustmentPostOutcome::Posted) << r.message.toStdString();
        EXPECT_EQ(rowsOf(u"SELECT kod, ba FROM fistra WHERE fisno = ?1 ORDER BY sira"_s, {u"kod"_s, u"ba"_s},
                         {FieldValue(number)}),
                  (QStringList{QString::fromLatin1(c.posted) + (c.debit ? u"|0"_s : u"|1"_s),
                               c.debit ? u"698|1"_s : u"698|0"_s}));
        ++number;
    }
    EXPECT_TRUE(rowMessages.isEmpty());
}

// Rows whose account the chart or the plan lacks get their message and no
// line; a row without a difference writes nothing and says nothing.
TEST_F(AdjustmentVoucherTest, RowsMissingFromChartOrPlan)
{
    addAccount(u"253"_s);
    addAccount(u"254"_s);
    addAccount(u"255"_s);
    addPlan(u"253"_s);
    addPlan(u"255"_s);
    AdjustmentVoucherInput in = input(1);
    in.rows = {{u"252"_s, amount("1"), Currency()},
               {u"253"_s, amount("5"), Currency()},
               {u"254"_s, amount("1"), Currency()},
               {u"255"_s, Currency(), Currency()},
               {QString(), amount("1"), Currency()}};
    const AdjustmentPostResult r = postIt(in);
    ASSERT_EQ(r.outcome, AdjustmentPostOutcome::Posted);
    EXPECT_EQ(rowMessages, (QStringList{u"252 Kodlu Hesap, Hesap Planında Bulunamadı"_s,
                                        u"254 Kodlu Hesap Enflasyon Planında Bulunamadı"_s}));
    EXPECT_EQ(rowsOf(u"SELECT kod FROM fistra WHERE fisno = 1 ORDER BY sira"_s, {u"kod"_s}),
              (QStringList{u"253"_s, u"698"_s}));
    EXPECT_EQ(r.balanceMessage, u"Enflasyon Farkınız...\n5.00\n"
                                u"Bu Farki Yeni Bir Fişte 580 veya 570 hesaplar ile Kapatınız"_s);
}

TEST_F(AdjustmentVoucherTest, BalancedReflectionAccountsSayNoProfitOrLoss)
{
    addAccount(u"253"_s);
    addAccount(u"331"_s);
    addPlan(u"253"_s);
    addPlan(u"331"_s);
    AdjustmentVoucherInput in = input(1);
    in.rows = {{u"253"_s, amount("75.50"), Currency()}, {u"331"_s, Currency(), amount("75.50")}};
    const AdjustmentPostResult r = postIt(in);
    ASSERT_EQ(r.outcome, AdjustmentPostOutcome::Posted);
    EXPECT_EQ(r.balanceMessage, u"Geçmiş Olsun Enflasyondan Kar ve Zarar Doğmamış..."_s);
}

// Reflection accounts other than 698: no 698 line, no balance message.
TEST_F(AdjustmentVoucherTest, NoReflectionLineOf698NoBalanceMessage)
{
    addAccount(u"253"_s);
    addPlan(u"253"_s, u"697"_s);
    AdjustmentVoucherInput in = input(1);
    in.rows = {{u"253"_s, amount("12.34"), Currency()}};
    const AdjustmentPostResult r = postIt(in);
    ASSERT_EQ(r.outcome, AdjustmentPostOutcome::Posted);
    EXPECT_EQ(r.balanceMessage, QString());
    EXPECT_EQ(rowsOf(u"SELECT kod, ba, tutar, aciklama FROM fistra WHERE fisno = 1 ORDER BY sira"_s,
                     {u"kod"_s, u"ba"_s, u"tutar"_s, u"aciklama"_s}),
              (QStringList{u"253|0|12.34|(697) Enflasyon Farkları"_s, u"697|1|12.34|(253) Enflasyon Farkları"_s}));
}

// The checks before the write: each refuses with its message and writes
// nothing.
TEST_F(AdjustmentVoucherTest, RefusalsWriteNothing)
{
    addWorkedFixture();
    const QString before = DatabaseSnapshot(*gDatabase);
    const struct {
        const char *name;
        int64_t number;
        const char16_t *date;
        AdjustmentPostOutcome outcome;
        const char16_t *message;
    } cases[] = {
        {"taken number", 2, u"31.12.2004", AdjustmentPostOutcome::NumberTaken,
         u"İstediğiniz Fiş No Kayıtlı Yeni Bir Fiş Seçiniz."},
        {"invalid date", 4, u"31.02.2004", AdjustmentPostOutcome::Refused, u"Hatalı Tarih"},
        {"empty date", 4, u"", AdjustmentPostOutcome::Refused, u"Hatalı Tarih"},
        {"outside the fiscal year", 4, u"31.12.2003", AdjustmentPostOutcome::Refused,
         u"Hatalı Dönem Girişi Yapıyorsunuz.."},
        {"number 0", 0, u"31.12.2004", AdjustmentPostOutcome::Refused, u"Fiş No Hatalı"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rowMessages.clear();
        const AdjustmentPostResult r = postIt(input(c.number, QString::fromUtf16(c.date)));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, QString::fromUtf16(c.message));
        EXPECT_TRUE(rowMessages.isEmpty());
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
    // The proposal after a taken number is the next free one.
    EXPECT_EQ(postIt(input(1)).proposal, 4);
}

// An opening line whose amount another program left as a REAL that is no
// amount (infinite, or beyond the amount range) read as 0: 522's line was
// moved as a pair of 0.00 lines, and 253's opening balance came to 0.00,
// so its difference was posted as 12,500.37 instead of 2,500.37. An opening
// voucher holding such a line is named and nothing is written; a line of
// an ordinary voucher, which the adjustment never reads, changes nothing.
TEST_F(AdjustmentVoucherTest, RegressionAnOpeningLineWhoseAmountIsNoAmountPostsNothing)
{
    const QString unchanged = u"\nSatırın Tutarını Fişte Yeniden Giriniz.\nFiş yazılmadı; hiçbir kayıt değişmedi."_s;
    const struct Case {
        const char *name;
        std::function<void()> leave;
        QString message; // empty: posted as always
    } cases[] = {
        {"an opening line moved into its reflection account",
         [] { LeaveAmounts(2, {{u"522"_s, u"9e999"_s}}, u"2000000"_s, u"2000000"_s); },
         u"2 Numaralı Fişte Tutarı Okunamayan Satır Var."_s + unchanged},
        {"an opening balance of the differences",
         [] { LeaveAmounts(1, {{u"253"_s, u"-9e999"_s}}, u"242000000"_s, u"242000000"_s); },
         u"1 Numaralı Fişte Tutarı Okunamayan Satır Var."_s + unchanged},
        {"two beyond the range, the lower voucher named",
         [] {
             LeaveAmounts(2, {{u"100"_s, u"1e30"_s}}, u"2000000"_s, u"2000000"_s);
             LeaveAmounts(1, {{u"100"_s, u"1e30"_s}}, u"242000000"_s, u"242000000"_s);
         },
         u"1 Numaralı Fişte Tutarı Okunamayan Satır Var."_s + unchanged},
        {"a line of an ordinary voucher",
         [] { LeaveAmounts(3, {{u"253"_s, u"9e999"_s}}, u"9990000"_s, u"9990000"_s); }, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"fistra", "fisgen", "hestoplam", "hesplan", "enfhes", "enf"})
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM "_s + QString::fromLatin1(table)));
        addWorkedFixture();
        c.leave();
        // The report as the panel shows it with the line left so.
        const AdjustmentVoucherInput in = input(4);
        rowMessages.clear();
        const QString before = DatabaseSnapshot(*gDatabase);
        const AdjustmentPostResult r = postIt(in);
        if (c.message.isEmpty()) {
            ASSERT_EQ(r.outcome, AdjustmentPostOutcome::Posted) << r.message.toStdString();
            EXPECT_EQ(r.lines, 20);
            EXPECT_EQ(rowsOf(u"SELECT borc, alacak FROM fisgen WHERE fisno = 4"_s, {u"borc"_s, u"alacak"_s}),
                      QStringList{u"14700.37|14700.37"_s});
            continue;
        }
        EXPECT_EQ(r.outcome, AdjustmentPostOutcome::Failed);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(rowMessages.isEmpty());
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
}

// The 698 balance the user is told to close, when 698's lines hold amounts
// another program's arithmetic left with half a ten-thousandth: a debit
// of 88.48195 and credits of 22.79045 and 10.00 are a balance of 55.6915.
// Each side was summed and rounded apart (88.4820 and 32.7904) and then
// subtracted: the message said 55.6916. The balance is read once.
TEST_F(AdjustmentVoucherTest, RegressionThe698BalanceIsReadOnce)
{
    gAmountDecimals = 4;
    for (const char *kod : {"100", "253", "698"})
        addAccount(QString::fromLatin1(kod));
    addPlan(u"253"_s);
    post(1, 1, QDate(2004, 6, 1), {{"698", 0, "88.4820"}, {"100", 1, "88.4820"}});
    post(2, 1, QDate(2004, 6, 2), {{"100", 0, "22.7904"}, {"698", 1, "22.7904"}});
    LeaveAmounts(1, {{u"698"_s, u"884819.5"_s}, {u"100"_s, u"884819.5"_s}}, u"884819.5"_s, u"884819.5"_s);
    LeaveAmounts(2, {{u"100"_s, u"227904.5"_s}, {u"698"_s, u"227904.5"_s}}, u"227904.5"_s, u"227904.5"_s);
    AdjustmentVoucherInput in = input(3);
    in.rows = {{u"253"_s, amount("10"), Currency()}};
    const AdjustmentPostResult r = postIt(in);
    ASSERT_EQ(r.outcome, AdjustmentPostOutcome::Posted) << r.message.toStdString();
    EXPECT_EQ(r.balanceMessage, u"Enflasyon Farkınız...\n55.6915\n"
                                u"Bu Farki Yeni Bir Fişte 580 veya 570 hesaplar ile Kapatınız"_s);
}

// A second voucher is written only when the user wants it.
TEST_F(AdjustmentVoucherTest, ASecondPostingAsksFirst)
{
    addWorkedFixture();
    ASSERT_EQ(postIt(input(4)).outcome, AdjustmentPostOutcome::Posted);
    EXPECT_EQ(asked, 0);
    const QString before = DatabaseSnapshot(*gDatabase);
    EXPECT_EQ(postIt(input(5), false).outcome, AdjustmentPostOutcome::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    const AdjustmentPostResult r = postIt(input(5), true);
    ASSERT_EQ(r.outcome, AdjustmentPostOutcome::Posted);
    EXPECT_EQ(lines(5), lines(4));
    EXPECT_EQ(r.balanceMessage, u"Enflasyon Farkınız...\n9,800.74\n"
                                u"Bu Farki Yeni Bir Fişte 580 veya 570 hesaplar ile Kapatınız"_s);
}

// The line text "(698) " and the description is cut to the 35 characters
// of the field, never dropped.
TEST_F(AdjustmentVoucherTest, LongLineTextIsCutTo35)
{
    addAccount(u"253"_s);
    addPlan(u"253"_s);
    AdjustmentVoucherInput in = input(1);
    in.description = u"Enflasyon Düzeltmesi Farkları 2004 Yılı."_s; // 40 characters
    ASSERT_EQ(in.description.size(), 40);
    in.rows = {{u"253"_s, amount("1"), Currency()}};
    ASSERT_EQ(postIt(in).outcome, AdjustmentPostOutcome::Posted);
    EXPECT_EQ(rowsOf(u"SELECT aciklama FROM fistra WHERE fisno = 1 ORDER BY sira"_s, {u"aciklama"_s}),
              (QStringList{u"(698) Enflasyon Düzeltmesi Farkları"_s, u"(253) Enflasyon Düzeltmesi Farkları"_s}));
}

// A line refused half-way (a trigger on fistra) leaves no header, no line,
// no total and no plan row; and a fault at any write of the unit does the
// same.
TEST_F(AdjustmentVoucherTest, ALineRefusedMidwayLeavesNothing)
{
    addWorkedFixture();
    const QString before = DatabaseSnapshot(*gDatabase);
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"CREATE TRIGGER refuse_331 BEFORE INSERT ON fistra "
                                         "WHEN NEW.kod = '331' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    const QString withTrigger = DatabaseSnapshot(*gDatabase);
    const AdjustmentPostResult r = postIt(input(4));
    EXPECT_EQ(r.outcome, AdjustmentPostOutcome::Failed);
    EXPECT_EQ(r.message, u"Hareket Güncellenemiyor..\n331 kodlu hesabın satırı yazılamadı.\n"
                         u"Fiş yazılmadı; hiçbir kayıt değişmedi."_s);
    EXPECT_EQ(r.messageTitle, u"Tarvena Zidurara"_s);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), withTrigger);
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DROP TRIGGER refuse_331"_s));
    ASSERT_EQ(DatabaseSnapshot(*gDatabase), before);

    for (int n : {1, 2, 3, 5, 20, 30}) {
        SCOPED_TRACE(n);
        AdjustmentPostResult failed;
        {
            FailNthWrite fail(n);
            failed = postIt(input(4));
        }
        EXPECT_EQ(failed.outcome, AdjustmentPostOutcome::Failed);
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
    EXPECT_EQ(postIt(input(4)).outcome, AdjustmentPostOutcome::Posted);
}

// Another computer takes 522 out of the plan and posts a third opening
// line on it in one commit, between the plan and the opening lines. Read
// across the commit, the voucher moved all three 522 lines by the plan
// that no longer held 522; it is now read again and, as the plan after
// the commit says, moves none.
TEST_F(AdjustmentVoucherTest, RegressionACommitBetweenPlanAndOpeningLinesPostsByOneState)
{
    addWorkedFixture();
    const AdjustmentVoucherInput in = input(4);
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    other.commitAfterStatement(3, [](db::Database &d) {
        return d.execute(u"DELETE FROM enfhes WHERE kod = '522'"_s)
               && OtherComputer::postVoucher(d, 90, 0, u"2004-01-01"_s,
                                             {{u"522", 0, 500000}, {u"100", 1, 500000}});
    });
    const AdjustmentPostResult r = postIt(in);
    other.stop();
    ASSERT_EQ(r.outcome, AdjustmentPostOutcome::Posted) << r.message.toStdString();
    EXPECT_EQ(rowMessages, QStringList{u"320-99 Kodlu Hesap, Hesap Planında Bulunamadı"_s});
    const QStringList posted = lines(4);
    EXPECT_FALSE(posted.join(u'\n').contains(u"522"_s)) << posted.join(u'\n').toStdString();
}

} // namespace
