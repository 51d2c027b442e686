// The balance sheet's line table on the statements' fixture: both columns
// per main account, class, group and side totals against a golden table;
// the reflection in memory balancing the sides and agreeing with the
// reflection vouchers; a table of postings at the edges (closing,
// reflection and opening vouchers, the day after the period, February in
// leap and common years, a negative asset, codes that fit no line); the
// scale; and the rows of a side (empty company, detailed and summary).
#include "statements/BalanceSheet.h"

#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "statements/ReflectionRules.h"
#include "statements/ReflectionVoucher.h"
#include "statements/StatementScale.h"

#include "StatementsFixture.h"
#include "support/OtherComputer.h"

using namespace Qt::StringLiterals;

namespace {

class BalanceSheetTest : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        gAmountDecimals = 2;
    }

    static void writeRules(const std::vector<ReflectionRule> &rules)
    {
        QString error;
        ASSERT_TRUE(WriteReflectionRules(rules, &error)) << error.toStdString();
    }

    // Every line with an amount, as "line previous/current".
    static QStringList amounts(const BalanceSheetState &s)
    {
        QStringList out;
        for (int n = 1; n <= kBalanceSheetLineCount; ++n) {
            const BalanceSheetLine &l = s.line(n);
            if (!l.previous.isZero() || !l.current.isZero())
                out << u"%1 %2/%3"_s.arg(n).arg(l.previous.toText(2), l.current.toText(2));
        }
        return out;
    }

    // The rows of a side as "code|name|c2|c3|c4|c5" (empty cells empty).
    static QStringList picture(const std::vector<BalanceSheetRow> &rows)
    {
        QStringList out;
        auto t = [](const std::optional<Currency> &c) { return c ? c->toText(2) : QString(); };
        for (const BalanceSheetRow &r : rows)
            out << u"%1|%2|%3|%4|%5|%6"_s.arg(r.code, r.name, t(r.previousDetail), t(r.previousTotal),
                                               t(r.currentDetail), t(r.currentTotal));
        return out;
    }

    static BalanceSheetState march(bool autoReflect = false)
    {
        BalanceSheetState s;
        s.month = 3;
        s.autoReflect = autoReflect;
        return s;
    }
};

TEST_F(BalanceSheetTest, FixtureQuarterGivesTheGoldenTable)
{
    postQuarter();
    BalanceSheetState s = march();
    EXPECT_TRUE(ComputeBalanceSheet(s));
    EXPECT_TRUE(s.StatementReady);
    EXPECT_EQ(amounts(s), (QStringList{
                              u"1 50000.00/62380.00"_s, u"3 0.00/8880.00"_s, u"5 50000.00/50000.00"_s,
                              u"10 50000.00/47500.00"_s, u"12 0.00/11800.00"_s, u"15 0.00/2000.00"_s,
                              u"19 0.00/1080.00"_s, u"32 0.00/7080.00"_s, u"39 0.00/1800.00"_s,
                              u"50 50000.00/50000.00"_s, u"100 50000.00/47500.00"_s,
                              u"120 0.00/11800.00"_s, u"153 0.00/2000.00"_s, u"191 0.00/1080.00"_s,
                              u"320 0.00/7080.00"_s, u"391 0.00/1800.00"_s, u"500 50000.00/50000.00"_s}));
    EXPECT_EQ(s.AssetsPrevious, amount("50000"));
    EXPECT_EQ(s.AssetsCurrent, amount("62380"));
    EXPECT_EQ(s.LiabilitiesPrevious, amount("50000"));
    EXPECT_EQ(s.LiabilitiesCurrent, amount("58880"));
    // Names: class titles, default group headings, the chart's names.
    EXPECT_EQ(s.line(1).name, u"DÖNEN VARLIKLAR"_s);
    EXPECT_EQ(s.line(5).name, u"ÖZKAYNAKLAR"_s);
    EXPECT_EQ(s.line(10).name, u"HAZIR DEĞERLER"_s);
    EXPECT_EQ(s.line(100).name, u"HESAP 100"_s);
    EXPECT_EQ(s.line(101).name, QString()); // no such account
    EXPECT_EQ(s.line(600).name, u"HESAP 600"_s);
    EXPECT_EQ(s.line(7).code, u"7"_s);
    EXPECT_EQ(s.line(7).classDigit, 7);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_F(BalanceSheetTest, ReflectionInMemoryBalancesBothColumnsAndMatchesTheVouchers)
{
    postQuarter();
    writeRules(DefaultReflectionRules(0));
    BalanceSheetState inMemory = march(true);
    EXPECT_TRUE(ComputeBalanceSheet(inMemory));
    EXPECT_EQ(inMemory.AssetsCurrent, inMemory.LiabilitiesCurrent);
    EXPECT_EQ(inMemory.AssetsPrevious, inMemory.LiabilitiesPrevious);
    EXPECT_EQ(inMemory.AssetsCurrent, amount("62380"));

    // The reflection vouchers written: without the reflection in memory
    // the statement is the same.
    ReflectionRunInput input;
    input.startNumber = 100;
    input.description = u"Yansıtma"_s;
    input.date = monthEnd();
    const ReflectionRunResult run = CreateReflectionVouchers(input);
    ASSERT_EQ(run.outcome, ReflectionRunOutcome::Completed) << run.message.toStdString();
    BalanceSheetState fromVouchers = march(false);
    EXPECT_TRUE(ComputeBalanceSheet(fromVouchers));
    EXPECT_EQ(amounts(fromVouchers), amounts(inMemory));
}

TEST_F(BalanceSheetTest, PostingsAtTheEdges)
{
    struct Case {
        const char *name;
        int year, month;
        uint8_t type;
        QDate date;
        const char *debit, *credit, *amount;
        const char *expect; // "line previous/current" of the debit line
    };
    const Case cases[] = {
        {"closing voucher left out", 2024, 3, 5, QDate(2024, 3, 31), "100", "500", "10", ""},
        {"reflection voucher counted", 2024, 3, 4, QDate(2024, 3, 31), "100", "500", "10",
         "100 0.00/10.00"},
        {"opening voucher in both columns", 2024, 3, 0, QDate(2024, 1, 1), "100", "500", "10",
         "100 10.00/10.00"},
        {"opening voucher after the period: previous only", 2024, 1, 0, QDate(2024, 2, 1), "100",
         "500", "10", "100 10.00/0.00"},
        {"one day after the period end", 2024, 3, 1, QDate(2024, 4, 1), "100", "500", "10", ""},
        {"on the period end", 2024, 3, 1, QDate(2024, 3, 31), "100", "500", "10", "100 0.00/10.00"},
        {"29 February in a leap year", 2024, 2, 1, QDate(2024, 2, 29), "100", "500", "10",
         "100 0.00/10.00"},
        {"1 March after a common February", 2023, 2, 1, QDate(2023, 3, 1), "100", "500", "10", ""},
        {"28 February in a common year", 2023, 2, 1, QDate(2023, 2, 28), "100", "500", "10",
         "100 0.00/10.00"},
        {"negative asset", 2024, 3, 1, QDate(2024, 3, 5), "500", "100", "10", "100 0.00/-10.00"},
        {"sub-account lands on its main account", 2024, 3, 1, QDate(2024, 3, 5), "120-01-001", "500",
         "10", "120 0.00/10.00"},
    };
    int number = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        gFiscalYear = int16_t(c.year);
        post(number++, c.type, c.date, {{c.debit, 0, c.amount}, {c.credit, 1, c.amount}});
        BalanceSheetState s;
        s.month = c.month;
        s.autoReflect = false;
        EXPECT_TRUE(ComputeBalanceSheet(s));
        const QString line = QString::fromLatin1(c.expect).section(u' ', 0, 0);
        QString got;
        for (const QString &a : amounts(s))
            if (!line.isEmpty() && a.startsWith(line + u' '))
                got = a;
        EXPECT_EQ(got, QString::fromLatin1(c.expect));
        if (QString::fromLatin1(c.expect).isEmpty()) {
            EXPECT_TRUE(s.line(100).current.isZero());
        }
    }
}

TEST_F(BalanceSheetTest, LiabilityAndAssetSigns)
{
    post(1, 3, QDate(2024, 3, 1), {{"100", 0, "1000"}, {"320", 1, "1000"}});
    post(2, 3, QDate(2024, 3, 2), {{"320", 0, "400"}, {"100", 1, "400"}});
    BalanceSheetState s = march();
    EXPECT_TRUE(ComputeBalanceSheet(s));
    EXPECT_EQ(s.line(100).current, amount("600"));
    EXPECT_EQ(s.line(320).current, amount("600"));
}

TEST_F(BalanceSheetTest, CodesThatFitNoLineAreNamedNotLost)
{
    for (bool autoReflect : {false, true}) {
        SCOPED_TRACE(autoReflect ? "with the reflection in memory" : "from the vouchers");
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        post(1, 3, QDate(2024, 3, 1), {{"099", 0, "5"}, {"10-01", 0, "5"}, {"500", 1, "10"}});
        dialogs.clear();
        BalanceSheetState s = march(autoReflect);
        EXPECT_FALSE(ComputeBalanceSheet(s));
        const QString all = dialogs.texts().join(u'\n');
        EXPECT_TRUE(all.contains(u"099"_s)) << all.toStdString();
        EXPECT_TRUE(all.contains(u"10-01"_s)) << all.toStdString();
        // Nothing lands on a class or group line by itself.
        EXPECT_EQ(s.line(10).current, Currency());
        EXPECT_TRUE(s.StatementReady);
    }
}

TEST_F(BalanceSheetTest, ScaleShowsExactRoundedAmounts)
{
    struct Case {
        int position;
        int decimals;
        const char *amount;
        const char *shown;
    };
    const Case cases[] = {
        {0, 2, "1234567.89", "1234567.89"},
        {1, 2, "1234567.89", "1234.57"},
        {1, 2, "1234565", "1234.57"},   // 1234.565 + 0.00005: up, not to the even digit
        {1, 2, "1234555", "1234.56"},   // 1234.555 + 0.00005
        {1, 0, "1500", "2"},            // 1.5 + 0.00005
        {1, 2, "-1234567.89", "-1234.57"},
        {2, 2, "1234567.89", "1.23"},
        {3, 2, "1234567.89", "0.00"},
        {1, 4, "1234567.8901", "1234.5679"}, // four decimals: the quotient rounded
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " at " + std::to_string(c.position));
        gAmountDecimals = int16_t(c.decimals);
        BalanceSheetState s;
        s.scalePosition = c.position;
        EXPECT_EQ(ScaleBalanceSheetAmount(s, amount(c.amount)).toText(c.decimals),
                  QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(StatementScaleUnit(u"1,000,000"_s), 1000000);
    EXPECT_EQ(StatementScaleUnit(u"x"_s), 1);
    EXPECT_EQ(UnscaleStatementAmount(amount("1.50"), 1000), amount("1500"));
    EXPECT_EQ(UnscaleStatementAmount(amount("900000000000"), 1000000000), std::nullopt);
}

TEST_F(BalanceSheetTest, RowsOfASide)
{
    // An empty company: nothing to show, no side total row, empty labels.
    BalanceSheetState empty = march();
    EXPECT_TRUE(ComputeBalanceSheet(empty));
    EXPECT_TRUE(BuildBalanceSheetSide(empty).empty());
    EXPECT_EQ(BalanceSheetAmountText(BalanceSheetShownCurrentTotal(empty)), QString());

    // Detailed, hiding off: 2 headings, 20 groups, 200 accounts, 2 totals.
    BalanceSheetState all = march();
    all.hideEmpty = false;
    EXPECT_TRUE(ComputeBalanceSheet(all));
    std::vector<BalanceSheetRow> rows = BuildBalanceSheetSide(all);
    int counts[5] = {};
    for (const BalanceSheetRow &r : rows)
        ++counts[int(r.kind)];
    EXPECT_EQ(counts[int(BalanceSheetRowKind::ClassHeading)], 2);
    EXPECT_EQ(counts[int(BalanceSheetRowKind::Group)], 20);
    EXPECT_EQ(counts[int(BalanceSheetRowKind::Account)], 200);
    EXPECT_EQ(counts[int(BalanceSheetRowKind::ClassTotal)], 2);
    EXPECT_EQ(counts[int(BalanceSheetRowKind::SideTotal)], 0); // the total is zero
    EXPECT_EQ(rows.size(), 224u);
    EXPECT_EQ(all.ClassTotalRow[1], 111);
    EXPECT_EQ(all.ClassTotalRow[2], 223);

    postQuarter();
    BalanceSheetState s = march();
    gAmountDecimals = 2;
    EXPECT_TRUE(ComputeBalanceSheet(s));
    EXPECT_EQ(picture(BuildBalanceSheetSide(s)),
              (QStringList{
                  u"1|DÖNEN VARLIKLAR||||"_s,
                  u" 10|HAZIR DEĞERLER||50000.00||47500.00"_s,
                  u"  100|HESAP 100|50000.00||47500.00|"_s,
                  u" 12|TİCARİ ALACAKLAR||0.00||11800.00"_s,
                  u"  120|HESAP 120|0.00||11800.00|"_s,
                  u" 15|STOKLAR||0.00||2000.00"_s,
                  u"  153|HESAP 153|0.00||2000.00|"_s,
                  s.line(19).name.isEmpty() ? u" 19|||0.00||1080.00"_s
                                            : u" 19|%1||0.00||1080.00"_s.arg(s.line(19).name),
                  u"  191|HESAP 191|0.00||1080.00|"_s,
                  u"|DÖNEN VARLIKLAR TOPLAMI||50000.00||62380.00"_s,
                  u"|AKTİF (VARLIKLAR) TOPLAMI||50000.00||62380.00"_s,
              }));
    EXPECT_EQ(s.ClassTotalRow[1], 9);
    EXPECT_EQ(s.ClassTotalRow[2], -1); // hidden: class 2 is empty

    // The summary variant: headings, groups and totals, never accounts.
    s.DetailedVariant = false;
    s.AssetsSide = false;
    EXPECT_EQ(picture(BuildBalanceSheetSide(s)),
              (QStringList{
                  u"3|KISA VADELİ YABANCI KAYNAKLAR||||"_s,
                  u" 32|%1||0.00||7080.00"_s.arg(s.line(32).name),
                  u" 39|%1||0.00||1800.00"_s.arg(s.line(39).name),
                  u"|KISA VADELİ YABANCI KAYNAKLAR TOPLAMI||0.00||8880.00"_s,
                  u"5|ÖZKAYNAKLAR||||"_s,
                  u" 50|%1||50000.00||50000.00"_s.arg(s.line(50).name),
                  u"|ÖZKAYNAKLAR TOPLAMI||50000.00||50000.00"_s,
                  u"|PASİF (KAYNAKLAR) TOPLAMI||50000.00||58880.00"_s,
              }));
    // A side whose current total is not above zero ends without its total.
    s.TotalRowOn = true;
    s.line(500).current = amount("-58880");
    EXPECT_EQ(BuildBalanceSheetSide(s).back().kind, BalanceSheetRowKind::ClassTotal);
    EXPECT_EQ(s.LiabilitiesPrevious, amount("50000"));
}

TEST_F(BalanceSheetTest, TotalsAreAlwaysTheSumsOfTheAccountLines)
{
    BalanceSheetState s;
    s.line(1).current = amount("999");  // as a file might hold it
    s.line(15).previous = amount("7");
    s.line(150).current = amount("100");
    s.line(151).current = amount("-30");
    s.line(250).previous = amount("5");
    s.line(599).current = amount("1");
    s.line(600).current = amount("0");
    SumBalanceSheetTotals(s);
    EXPECT_EQ(s.line(1).current, amount("70"));
    EXPECT_EQ(s.line(15).previous, Currency());
    EXPECT_EQ(s.line(15).current, amount("70"));
    EXPECT_EQ(s.line(2).previous, amount("5"));
    EXPECT_EQ(s.line(59).current, amount("1"));
    EXPECT_EQ(s.AssetsCurrent, amount("70"));
    EXPECT_EQ(s.AssetsPrevious, amount("5"));
    EXPECT_EQ(s.LiabilitiesCurrent, amount("1"));
}

TEST_F(BalanceSheetTest, EditingTakesAmountsTypedUnderTheScale)
{
    postQuarter();
    BalanceSheetState s = march();
    ASSERT_TRUE(ComputeBalanceSheet(s));
    s.scalePosition = 1;
    EXPECT_EQ(AcceptBalanceSheetCode(u" 153 "_s), std::optional<QString>(u"153"_s));
    EXPECT_EQ(AcceptBalanceSheetCode(u"600"_s), std::nullopt);
    EXPECT_EQ(AcceptBalanceSheetCode(u"099"_s), std::nullopt);
    EXPECT_EQ(AcceptBalanceSheetCode(u"152 "_s), std::optional<QString>(u"152"_s));
    EXPECT_EQ(AcceptBalanceSheetCode(u"154"_s), std::nullopt); // not in the chart
    const std::optional<int> line = ApplyBalanceSheetEdit(s, u"  152"_s, u"YENİ"_s, amount("1.50"),
                                                          amount("2"));
    ASSERT_EQ(line, std::optional<int>(152));
    EXPECT_EQ(s.line(152).previous, amount("1500"));
    EXPECT_EQ(s.line(152).current, amount("2000"));
    EXPECT_EQ(s.line(152).name, u"YENİ"_s);
    EXPECT_EQ(s.line(15).current, amount("4000"));
    EXPECT_EQ(s.AssetsCurrent, amount("64380"));
}

// Another computer renames main account 100 and posts 1,000.00 from 500
// to 100-01 in one commit, between the chart and the amounts. Read
// across the commit, the table had the old name beside the new amounts;
// it is now read again and shows the state after the commit, its
// messages once.
TEST_F(BalanceSheetTest, RegressionACommitBetweenChartAndAmountsShowsOneState)
{
    for (bool autoReflect : {false, true}) {
        SCOPED_TRACE(autoReflect ? "with the reflection in memory" : "from the vouchers");
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE hesplan SET isim = 'HESAP 100' WHERE kod = '100'"_s));
        postQuarter();
        // A code the sums and the table cannot place: its message must
        // come once however often the table is read.
        post(8, 3, QDate(2024, 3, 2), {{"1A0", 0, "5"}, {"099", 0, "5"}, {"500", 1, "10"}});
        writeRules(DefaultReflectionRules(0));
        dialogs.clear();
        OtherComputer other;
        ASSERT_TRUE(other.isOpen());
        other.commitAfterStatement(1, [](db::Database &d) {
            return d.execute(u"UPDATE hesplan SET isim = 'KASALAR' WHERE kod = '100'"_s)
                   && OtherComputer::postVoucher(d, 90, 3, u"2024-03-05"_s,
                                                 {{u"100-01", 0, 10000000}, {u"500", 1, 10000000}});
        });
        BalanceSheetState s = march(autoReflect);
        EXPECT_FALSE(ComputeBalanceSheet(s)); // the unplaced codes are told
        other.stop();
        EXPECT_GT(other.statements(), 1);
        EXPECT_TRUE(s.StatementReady);
        EXPECT_EQ(s.line(100).name, u"KASALAR"_s);
        EXPECT_EQ(s.line(100).current, amount("48500"));
        EXPECT_EQ(s.line(500).current, amount("51010"));
        const QStringList expected =
            autoReflect ? QStringList{SkippedMainAccountsMessage({u"1A0"_s}),
                                      u"Ana hesabı 100 ile 599 arasında olmayan kodlar bilançoya alınmadı:\n099"_s}
                        : QStringList{u"Ana hesabı 100 ile 599 arasında olmayan kodlar bilançoya alınmadı:\n099, 1A0"_s};
        EXPECT_EQ(dialogs.texts(), expected);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra WHERE fisno = 90"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen WHERE fisno = 90"_s));
    }
}

// A table that keeps meeting commits of another computer is computed all
// the same: its last reading holds the file's read lock and shows one
// committed state.
TEST_F(BalanceSheetTest, ReadThatKeepsMeetingCommitsIsComputedFromOneState)
{
    postQuarter();
    writeRules(DefaultReflectionRules(0));
    for (bool autoReflect : {false, true}) {
        SCOPED_TRACE(autoReflect ? "with the reflection in memory" : "from the vouchers");
        dialogs.clear();
        OtherComputer other;
        ASSERT_TRUE(other.isOpen());
        other.commitAlternatelyAfterEveryStatement(
            [](db::Database &d) {
                return OtherComputer::postVoucher(d, 90, 3, u"2024-03-05"_s, {{u"100-01", 0, 10000000}});
            },
            [](db::Database &d) {
                return d.execute(u"DELETE FROM fistra WHERE fisno = 90"_s)
                       && d.execute(u"DELETE FROM fisgen WHERE fisno = 90"_s);
            });
        BalanceSheetState s = march(autoReflect);
        EXPECT_TRUE(ComputeBalanceSheet(s));
        other.stop();
        EXPECT_GT(other.blocked(), 0);
        EXPECT_TRUE(s.StatementReady);
        const QStringList told = dialogs.texts();
        // Computed again with nobody writing: the same, and the same said.
        dialogs.clear();
        BalanceSheetState again = march(autoReflect);
        EXPECT_TRUE(ComputeBalanceSheet(again));
        EXPECT_EQ(amounts(s), amounts(again));
        EXPECT_EQ(told, dialogs.texts());
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra WHERE fisno = 90"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen WHERE fisno = 90"_s));
    }
}

// A read that fails, at whichever statement of the computation (the
// chart, the main-account sums, the columns, a data version), computes
// nothing: "Kayıtlar Okunamadı." once, every amount zero, not ready, so
// no figure of sums that were never read is shown, saved or printed.
TEST_F(BalanceSheetTest, RegressionAFailedReadComputesNothing)
{
    postQuarter();
    writeRules(DefaultReflectionRules(0));
    reopenWithShortBusyTimeout();
    for (bool autoReflect : {true, false}) {
        SCOPED_TRACE(autoReflect ? "with the reflection in memory" : "from the vouchers");
        BalanceSheetState whole = march(autoReflect);
        const int statements = statementsOf([&] { ComputeBalanceSheet(whole); });
        ASSERT_TRUE(whole.StatementReady);
        ASSERT_FALSE(amounts(whole).isEmpty());
        ASSERT_GE(statements, 2);
        for (int n = 0; n <= statements; ++n) {
            SCOPED_TRACE(n);
            dialogs.clear();
            BalanceSheetState s = march(autoReflect);
            {
                FileHeldThroughOneStatement held(n);
                EXPECT_FALSE(ComputeBalanceSheet(s));
            }
            EXPECT_FALSE(s.StatementReady);
            EXPECT_EQ(amounts(s), QStringList{});
            EXPECT_EQ(withoutQueryMessage(dialogs.texts()), QStringList{readFailureText()});
        }
    }
}

// With "Oto Yansıt" a rules file that is there but cannot be read was
// passed over: the statement was ready with the sums as loaded, assets
// 62,380.00 against liabilities 58,880.00, and only the message said
// why. It now computes nothing, as a failed read of the company does.
TEST_F(BalanceSheetTest, RegressionAnUnreadableRulesFileComputesNothing)
{
    postQuarter();
    for (UnreadableRules form : kUnreadableRulesForms) {
        SCOPED_TRACE(UnreadableName(form));
        writeRules(DefaultReflectionRules(0));
        dialogs.clear();
        BalanceSheetState s = march(true);
        {
            RulesFileUnreadable unreadable(form);
            EXPECT_FALSE(ComputeBalanceSheet(s));
        }
        EXPECT_FALSE(s.StatementReady);
        EXPECT_EQ(amounts(s), QStringList{});
        EXPECT_EQ(dialogs.texts(), QStringList{ReflectionRulesReadMessage()});
        // Readable again, the same state computes the balanced statement.
        dialogs.clear();
        EXPECT_TRUE(ComputeBalanceSheet(s));
        EXPECT_TRUE(s.StatementReady);
        EXPECT_EQ(s.AssetsCurrent, s.LiabilitiesCurrent);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    }
}

// A line whose side is neither 0 nor 1 (an old or foreign file) was
// weighed by 1 - 2 * side in the balance sheet's own queries: side 2,
// 50.00 on account 100 took 150.00 off the account from the vouchers,
// while the main-account sums behind "Oto Yansıt" leave such a line out.
// Both ways now leave it out, as the trial balance does.
TEST_F(BalanceSheetTest, RegressionALineOfAnUnknownSideWeighsTheSameBothWays)
{
    post(1, 0, QDate(2024, 1, 1), {{"100", 0, "100"}, {"100", 2, "50"}, {"500", 1, "100"}});
    post(2, 3, QDate(2024, 3, 5), {{"120", 0, "30"}, {"120", 2, "50"}, {"600", 1, "30"}});
    QStringList pictures;
    for (bool autoReflect : {false, true}) {
        SCOPED_TRACE(autoReflect ? "with the reflection in memory" : "from the vouchers");
        BalanceSheetState s = march(autoReflect);
        ComputeBalanceSheet(s);
        EXPECT_TRUE(s.StatementReady);
        EXPECT_EQ(s.line(100).previous, amount("100"));
        EXPECT_EQ(s.line(100).current, amount("100"));
        EXPECT_EQ(s.line(120).current, amount("30"));
        pictures << amounts(s).join(u' ');
    }
    EXPECT_EQ(pictures.value(0), pictures.value(1));
}

} // namespace
