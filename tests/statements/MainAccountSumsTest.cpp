// The statements' main-account sums and the reflection in memory: the
// sums by voucher group up to a day, and a table of rule sets applied to
// small postings (profit, loss, debit and credit totals, separators,
// closing and later vouchers left out, codes outside the table).
#include "support/OtherComputer.h"
#include "statements/MainAccountSums.h"

#include "statements/ReflectionRules.h"

#include "StatementsFixture.h"

#include <QFile>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Fixture over StatementsTest that adds a way to store a rule set and a text picture of the loaded
// sums, so each case compares whole lists of accounts at once.
class MainAccountSumsTest : public StatementsTest {
protected:
    // ASSERT_TRUE inside this helper only leaves the helper, not the test; the streamed error text
    // tells why the write failed.
    static void writeRules(const std::vector<ReflectionRule> &rules)
    {
        QString error;
        ASSERT_TRUE(WriteReflectionRules(rules, &error)) << error.toStdString();
    }
    // Every main account with a non-zero amount, as
    // "main TotalDebit/TotalCredit ReflectionDebit/ReflectionCredit".
    static QStringList picture(const MainAccountSums &t)
    {
        QStringList out;
        // Main accounts are walked in ascending order, so every expected list must be sorted by
        // main account.
        for (int m = MainAccountSums::kFirst; m <= MainAccountSums::kLast; ++m) {
            const MainAccountTotals &r = t[m];
            // Entries left all zero are skipped: only accounts some posting or rule touched
            // appear, and 690 in the profit case shows up only because the rules moved amounts
            // through it.
            if (r == MainAccountTotals{})
                continue;
            // Two decimals per amount, e.g. "600 1000.00/1000.00 1000.00/0.00": totals first, then
            // the reflection group.
            out << u"%1 %2/%3 %4/%5"_s.arg(m).arg(r.TotalDebit.toText(2), r.TotalCredit.toText(2),
                                                  r.ReflectionDebit.toText(2),
                                                  r.ReflectionCredit.toText(2));
        }
        return out;
    }
};

// The groups are read by one statement each. Another computer that
// stored an opening voucher and a period voucher in one commit between
// the first two gave sums holding the period voucher without the opening
// one, a state that never existed; they are now read again and hold both.
TEST_F(MainAccountSumsTest, RegressionACommitBetweenTwoGroupsShowsOneState)
{
    postQuarter();
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    // The other connection commits right after this side's first statement; EXPECT_GT below proves
    // the reading went on past it, so the commit really fell between two groups.
    other.commitAfterStatement(1, [](db::Database &d) {
        for (const auto &[fisno, fistip, tarih] :
             {std::tuple{50, 0, u"2024-01-01"_s}, std::tuple{51, 1, u"2024-03-10"_s}}) {
            // Any failed insert returns false, leaving the commit incomplete.
            if (!d.execute(u"INSERT INTO fisgen (fisno, fistip, tarih) VALUES (?1, ?2, ?3)"_s,
                           {fisno, FieldValue::byte(uint8_t(fistip)), tarih})
                || !d.execute(
                    u"INSERT INTO fistra (kod, fisno, ba, tutar, refer) VALUES ('100', ?1, 0, 70000, 'D' || ?1)"_s,
                    {fisno})
                || !d.execute(
                    u"INSERT INTO fistra (kod, fisno, ba, tutar, refer) VALUES ('500', ?1, 1, 70000, 'C' || ?1)"_s,
                    {fisno}))
                return false;
        }
        return true;
    });
    MainAccountSums t;
    EXPECT_TRUE(LoadMainAccountSums(t, monthEnd()));
    other.stop();
    EXPECT_GT(other.statements(), 1);
    // The stored 70000 is 7.00 here: the fixture's 50000 opening debit plus the inserted opening
    // voucher gives 50007, and the period voucher alone gives 7.
    EXPECT_EQ(t[100].OpeningDebit, amount("50007"));
    EXPECT_EQ(t[100].PeriodDebit, amount("7"));
}

TEST_F(MainAccountSumsTest, SumsAreKeptByVoucherGroupUpToTheDay)
{
    postQuarter();
    // A reflection voucher (type 4) on the last day: 711 Dr 10 and 710-01 Cr 10, the sub-account
    // rolling up into main account 710.
    post(8, 4, QDate(2024, 3, 31), {{"711", 0, "10"}, {"710-01", 1, "10"}});
    MainAccountSums t;
    EXPECT_TRUE(LoadMainAccountSums(t, monthEnd()));
    EXPECT_EQ(t[100].OpeningDebit, amount("50000"));
    EXPECT_EQ(t[100].PeriodCredit, amount("2500"));
    EXPECT_EQ(t[100].PeriodDebit, Currency()); // the April voucher is after the day
    EXPECT_EQ(t[100].TotalDebit, amount("50000"));
    EXPECT_EQ(t[600].PeriodCredit, amount("10000"));
    EXPECT_EQ(t[600].TotalDebit, Currency()); // the closing voucher never counts
    EXPECT_EQ(t[690], MainAccountTotals{});
    EXPECT_EQ(t[710].ReflectionCredit, amount("10"));
    EXPECT_EQ(t[710].TotalDebit, amount("2500"));
    // The reflection group is part of the totals: 710's total credit is the 10 of this voucher.
    EXPECT_EQ(t[710].TotalCredit, amount("10"));
    EXPECT_EQ(t[711].ReflectionDebit, amount("10"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(MainAccountSumsTest, RulesMoveTheSumsAsTheReflectionVouchersWould)
{
    const std::vector<ReflectionRule> sevenA = DefaultReflectionRules(0);
    std::vector<ReflectionRule> withSeparators;
    // A separator goes before rules 0, 5, 10 and so on, plus one after the last, so separators sit
    // at the start, between rules and at the end.
    for (size_t i = 0; i < sevenA.size(); ++i) {
        if (i % 5 == 0)
            withSeparators.push_back(ReflectionSeparator());
        withSeparators.push_back(sevenA[i]);
    }
    withSeparators.push_back(ReflectionSeparator());
    // Worked profit: sales 1000 less cost 600 leaves 400, which the 7A rules carry from 600 and
    // 621 through 690 and 692 into 590's credit.
    const QStringList profit{u"100 1000.00/600.00 0.00/0.00"_s,   u"590 0.00/400.00 0.00/400.00"_s,
                             u"600 1000.00/1000.00 1000.00/0.00"_s, u"621 600.00/600.00 0.00/600.00"_s,
                             u"690 1000.00/1000.00 1000.00/1000.00"_s,
                             u"692 400.00/400.00 400.00/400.00"_s};
    using Postings = std::vector<std::tuple<int32_t, uint8_t, QDate, std::vector<Line>>>;
    const QDate march(2024, 3, 10);
    const Postings profitPostings{{1, 3, march, {{"100-01", 0, "1000"}, {"600", 1, "1000"}}},
                                  {2, 3, march, {{"621", 0, "600"}, {"100-01", 1, "600"}}}};
    const struct Case {
        const char *name;
        std::vector<ReflectionRule> rules;
        Postings postings;
        QStringList expected;
        QStringList messages;
    } cases[] = {
        {"profit: 600 credit 1000, 621 debit 600, 590 credit 400", sevenA, profitPostings, profit, {}},
        {"loss: 591 debit 100",
         sevenA,
         {{1, 3, march, {{"100-01", 0, "500"}, {"600", 1, "500"}}},
          {2, 3, march, {{"621", 0, "600"}, {"100-01", 1, "600"}}}},
         {u"100 500.00/600.00 0.00/0.00"_s, u"591 100.00/0.00 100.00/0.00"_s,
          u"600 500.00/500.00 500.00/0.00"_s, u"621 600.00/600.00 0.00/600.00"_s,
          u"690 600.00/600.00 600.00/600.00"_s, u"692 100.00/100.00 100.00/100.00"_s},
         {}},
        {"type 3 on debits 100 and credits 30",
         {MakeReflectionRule(u"152"_s, u"151"_s, 3)},
         {{1, 3, march, {{"151", 0, "100"}, {"100-01", 1, "100"}}},
          {2, 3, march, {{"100-01", 0, "30"}, {"151", 1, "30"}}}},
         {u"100 30.00/100.00 0.00/0.00"_s, u"151 100.00/130.00 0.00/100.00"_s,
          u"152 100.00/0.00 100.00/0.00"_s},
         {}},
        {"type 4 on credits 80",
         {MakeReflectionRule(u"152"_s, u"151"_s, 4)},
         {{1, 3, march, {{"100-01", 0, "80"}, {"151", 1, "80"}}}},
         {u"100 80.00/0.00 0.00/0.00"_s, u"151 80.00/80.00 80.00/0.00"_s,
          u"152 0.00/80.00 0.00/80.00"_s},
         {}},
        {"separators have no effect", withSeparators, profitPostings, profit, {}},
        {"a voucher after the day and a closing voucher are left out",
         sevenA,
         {{1, 3, march, {{"100-01", 0, "1000"}, {"600", 1, "1000"}}},
          {2, 3, march, {{"621", 0, "600"}, {"100-01", 1, "600"}}},
          {3, 5, QDate(2024, 3, 20), {{"600", 0, "1000"}, {"690", 1, "1000"}}},
          {4, 3, QDate(2024, 4, 1), {{"100-01", 0, "5000"}, {"600", 1, "5000"}}}},
         profit,
         {}},
        {"codes 1A0, 1B5 and 800 are skipped with one message each computation",
         {MakeReflectionRule(u"800"_s, u"100"_s, 0), MakeReflectionRule(u"152"_s, u"1A0"_s, 0)},
         {{1, 3, march, {{"1A0", 0, "50"}, {"1B5", 0, "5"}, {"100-01", 1, "55"}}}},
         {u"100 0.00/55.00 0.00/0.00"_s},
         {u"Ana hesabı 100 ile 799 arasında olmayan kodlar hesaba katılmadı:\n1A0, 1B5"_s,
          u"Ana hesabı 100 ile 799 arasında olmayan kodlar hesaba katılmadı:\n800, 1A0"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied so each case sees only its own postings.
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        for (const auto &[number, type, date, lines] : c.postings)
            post(number, type, date, lines);
        writeRules(c.rules);
        dialogs.clear();
        MainAccountSums t;
        t[799].TotalDebit = amount("1"); // cleared below, as a window does before each computation
        t.clear();
        // The result is not checked here; any message it raises is compared through the dialogs
        // list.
        LoadMainAccountSums(t, QDate(2024, 3, 31));
        EXPECT_EQ(ApplyReflectionRulesInMemory(t), ReflectionInMemory::Applied);
        EXPECT_EQ(picture(t), c.expected);
        EXPECT_EQ(dialogs.texts(), c.messages);
    }
}

TEST_F(MainAccountSumsTest, WithoutRulesTheLoadedSumsStayAndTheUserIsAsked)
{
    postQuarter();
    // Both a missing rules file and a file holding just these bytes must count as having no rules.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("711710")}) {
        SCOPED_TRACE(bytes.size());
        QFile::remove(ReflectionRulesPath());
        if (!bytes.isEmpty())
            writeBytes(ReflectionRulesPath(), bytes);
        dialogs.clear();
        MainAccountSums t;
        LoadMainAccountSums(t, monthEnd());
        // Snapshot of every main account's balance, indexed by main account minus 100, to show the
        // failed apply left the sums untouched.
        const QStringList before = [&] {
            QStringList out;
            for (int m = 100; m <= 799; ++m)
                out << t[m].balance().toText(2);
            return out;
        }();
        EXPECT_EQ(ApplyReflectionRulesInMemory(t), ReflectionInMemory::NoRules);
        EXPECT_EQ(dialogs.texts(), QStringList{u"Yansıtma Ayarlarını Giriniz"_s});
        for (int m = 100; m <= 799; ++m)
            EXPECT_EQ(t[m].balance().toText(2), before[m - 100]);
    }
    // The first three characters give the main account; codes outside 100..799 or shorter than
    // three characters give -1.
    EXPECT_EQ(MainAccountOf(u"100-01"_s), 100);
    EXPECT_EQ(MainAccountOf(u"799"_s), 799);
    EXPECT_EQ(MainAccountOf(u"099"_s), -1);
    EXPECT_EQ(MainAccountOf(u"800"_s), -1);
    EXPECT_EQ(MainAccountOf(u"10"_s), -1);
}

} // namespace
