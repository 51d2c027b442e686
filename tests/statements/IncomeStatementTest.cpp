// The income statement's computation: the line-type rules, the fixture
// company's statement with the "7A" reflection, the tax provision of line
// 691, the December previous-period column and the non-deductible amount.
#include "statements/IncomeStatement.h"

#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/StatementDefaults.h"
#include "statements/BalanceSheet.h"
#include "statements/IncomeTaxSettings.h"
#include "statements/ReflectionRules.h"

#include "StatementsFixture.h"
#include "support/OtherComputer.h"

#include <QFile>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class IncomeStatementTest : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        ASSERT_TRUE(ClassifyIncomeAccounts());
    }

    static void writeRules()
    {
        QString error;
        ASSERT_TRUE(WriteReflectionRules(DefaultReflectionRules(0), &error)) << error.toStdString();
    }

    static IncomeStatementModel compute(int month, bool autoReflection = true,
                                        const QString &previousPath = QString())
    {
        IncomeStatementModel model;
        BuildIncomeStatementModel(model);
        IncomeStatementOptions options;
        options.month = month;
        options.autoReflection = autoReflection;
        options.previousPath = previousPath;
        ComputeIncomeStatement(model, options);
        EXPECT_TRUE(ComputeIncomeTotals(model, month));
        return model;
    }

    // Every line with an amount, as "line previous/current".
    static QStringList picture(const IncomeStatementModel &m)
    {
        QStringList out;
        for (int i = 0; i < kIncomeStatementLines; ++i) {
            const int n = IncomeStatementLineNumberAt(i);
            const IncomeStatementLine &l = m.line(n);
            if (!l.previous.isZero() || !m.shownCurrent(n).isZero())
                out << u"%1 %2/%3"_s.arg(n).arg(l.previous.toText(2), m.shownCurrent(n).toText(2));
        }
        return out;
    }

    static void writeTax(uint8_t taxpayerKind, int provision = 0)
    {
        gTaxpayerKind = taxpayerKind;
        IncomeTaxSettings s = DefaultIncomeTaxSettings();
        s.provision = provision;
        ASSERT_TRUE(WriteIncomeTaxSettings(s));
    }

    // A model whose only account amount is line 600's current amount.
    static IncomeStatementModel withSales(const char *amountText)
    {
        IncomeStatementModel model;
        BuildIncomeStatementModel(model);
        model.line(600).current = amount(amountText);
        return model;
    }

    struct PreviousLine {
        const char *refer, *kod;
        int ba;
        const char *amount;
    };

    // The previous period's company: one reflection voucher of 31.12.2023
    // with lines (by default 600-01 D 100, 600-02 C 40).
    QString previousCompany(std::vector<PreviousLine> lines = {{"A1", "600-01", 0, "100"},
                                                               {"A2", "600-02", 1, "40"}})
    {
        const QString folder = dataDir() + u"ESKI/"_s;
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = folder + u"lomb.dat"_s;
        // The creator leaves the new file open as the company database.
        const DatabaseHandle company = gDatabase;
        EXPECT_TRUE(CreateCompanyDatabase(path));
        DatabaseHandle db = gDatabase;
        gDatabase = company;
        EXPECT_TRUE(TryExecuteSql(db, u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, ack, psw, "
                                      u"lastuser, borc, alacak, yenino) VALUES (1, 4, '2023-12-31', 0, "
                                      u"'y', '', '', 0, 0, 1)"_s));
        for (const PreviousLine &l : lines)
            EXPECT_TRUE(TryExecuteSql(db, u"INSERT INTO fistra (refer, kod, fisno, ba, tutar, mik, sira, "
                                          u"aciklama, oto, yenino) VALUES (?1, ?2, 1, ?3, ?4, 0, 1, '', "
                                          u"255, 1)"_s,
                                      {QString::fromLatin1(l.refer), QString::fromLatin1(l.kod),
                                       FieldValue::byte(uint8_t(l.ba)), FieldValue(amount(l.amount))}));
        TryCloseDatabase(db);
        return path;
    }

    static QString storedPreviousPath()
    {
        return ReadIniString(u"Tablolar"_s, u"Gelir"_s, u"<none>"_s, CompanyParametersPath());
    }
};

TEST_F(IncomeStatementTest, LineTypesGiveTheirRuleToTheReflectionSums)
{
    // 600 carries Dr 500 / Cr 200 on reflection vouchers, 601 Dr 200 / Cr 500.
    addAccount(u"601"_s);
    post(10, 4, QDate(2024, 3, 31), {{"600-01", 0, "500"}, {"600-02", 1, "200"}});
    post(11, 4, QDate(2024, 3, 31), {{"601", 0, "200"}, {"601", 1, "500"}});
    const struct {
        int tab1;
        const char *first, *second;
    } cases[] = {
        {16, "500.00", "200.00"},   {17, "-200.00", "-500.00"}, {18, "-300.00", "0.00"},
        {19, "0.00", "-300.00"},    {20, "300.00", "-300.00"},
    };
    for (const auto &c : cases) {
        SetAccountTab1(u"600"_s, uint8_t(c.tab1));
        SetAccountTab1(u"601"_s, uint8_t(c.tab1));
        const IncomeStatementModel m = compute(3, false);
        EXPECT_EQ(m.line(600).current.toText(2), QString::fromLatin1(c.first)) << c.tab1;
        EXPECT_EQ(m.line(601).current.toText(2), QString::fromLatin1(c.second)) << c.tab1;
    }
    for (int tab1 : {0, 5, 10, 15, 21}) {
        SetAccountTab1(u"600"_s, uint8_t(tab1));
        SetAccountTab1(u"601"_s, uint8_t(tab1));
        const IncomeStatementModel m = compute(3, false);
        EXPECT_TRUE(m.line(600).current.isZero()) << tab1;
        EXPECT_TRUE(m.line(601).current.isZero()) << tab1;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u" | "_s).toStdString();
}

TEST_F(IncomeStatementTest, FixtureCompanyWithTheSevenARulesGivesTheGoldenStatement)
{
    postQuarter();
    writeRules();
    const IncomeStatementModel m = compute(3);
    EXPECT_EQ(picture(m), (QStringList{u"1 0.00/10000.00"_s, u"2 0.00/3500.00"_s, u"3 0.00/3500.00"_s,
                                       u"4 0.00/3500.00"_s, u"5 0.00/3500.00"_s, u"6 0.00/3500.00"_s,
                                       u"60 0.00/10000.00"_s, u"62 0.00/-6500.00"_s,
                                       u"600 0.00/10000.00"_s, u"621 0.00/-6500.00"_s}));
    EXPECT_EQ(m.line(1).name, u"NET SATIŞLAR"_s);
    EXPECT_EQ(m.line(6).name, u"DÖNEM NET KARI veya ZARARI"_s);
    EXPECT_EQ(m.line(600).name, u"HESAP 600"_s);
    EXPECT_TRUE(m.line(600).shown);
    EXPECT_FALSE(m.line(601).shown); // not in the chart
    EXPECT_FALSE(m.line(62).name.isEmpty()); // default group headings were written
    EXPECT_TRUE(m.computed);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u" | "_s).toStdString();

    // S5 is the period's result the balance sheet shows as 590 - 591.
    BalanceSheetState sheet;
    sheet.month = 3;
    ASSERT_TRUE(ComputeBalanceSheet(sheet));
    EXPECT_EQ(m.line(5).current, sheet.line(590).current - sheet.line(591).current);

    // Without the reflection in memory nothing reaches the statement:
    // the fixture has no reflection vouchers.
    EXPECT_TRUE(picture(compute(3, false)).isEmpty());
}

TEST_F(IncomeStatementTest, TaxProvisionFollowsTheSettings)
{
    struct Case {
        const char *name;
        uint8_t taxpayerKind;
        int provision;
        int month;
        const char *sales;
        const char *nonDeductible;
        const char *posted691;
        const char *tax;
    };
    const Case cases[] = {
        {"corporation", 0, 0, 12, "1000", "200", "0", "-240.00"},
        {"bracket 2 whole", 1, 0, 12, "15000", "0", "0", "-3750.00"},
        {"just above bracket 1", 1, 0, 12, "6600.01", "0", "0", "-1650.00"},
        {"AboveEveryBracketIsTaxedAtTheHighest", 1, 0, 12, "10000000", "0", "0", "-4000000.00"},
        {"result 0", 0, 0, 12, "0", "200", "0", "0.00"},
        {"loss", 0, 0, 12, "-500", "200", "0", "0.00"},
        {"posted 691", 0, 0, 12, "1000", "0", "-50", "0.00"},
        {"every period in March", 0, 1, 3, "1000", "0", "0", "-200.00"},
        {"year end only in March", 0, 0, 3, "1000", "0", "0", "0.00"},
        {"never", 0, 2, 12, "1000", "0", "0", "0.00"},
        {"income-tax payer outside December", 1, 1, 3, "100000", "0", "0", "-20000.00"},
        // 2,501.22495 + 0.00005 is a tie: the exact product, not its four
        // decimals (2,501.2250), is rounded.
        {"TaxOfATieAfterTheHalfCentIsRoundedOnce", 1, 0, 12, "10004.8998", "0", "0", "-2501.22"},
    };
    for (const Case &c : cases) {
        writeTax(c.taxpayerKind, c.provision);
        IncomeStatementModel m = withSales(c.sales);
        m.nonDeductible = amount(c.nonDeductible);
        m.line(691).current = amount(c.posted691);
        ASSERT_TRUE(ComputeIncomeTotals(m, c.month));
        EXPECT_EQ(m.computedTax.toText(2), QString::fromLatin1(c.tax)) << c.name;
        // G69 and S6 carry the line as the statement shows it.
        EXPECT_EQ(m.line(69).current, m.shownCurrent(691)) << c.name;
        EXPECT_EQ(m.line(6).current, m.line(5).current + m.shownCurrent(691)) << c.name;
    }
}

TEST_F(IncomeStatementTest, HandEditThatChangesTheResultMovesTheTax)
{
    writeTax(0);
    IncomeStatementModel m = withSales("1000");
    ASSERT_TRUE(ComputeIncomeTotals(m, 12));
    EXPECT_EQ(m.shownCurrent(691).toText(2), u"-200.00"_s);
    m.line(600).current = amount("2000"); // typed into the list
    ASSERT_TRUE(ComputeIncomeTotals(m, 12));
    EXPECT_EQ(m.shownCurrent(691).toText(2), u"-400.00"_s);
    EXPECT_EQ(m.line(6).current.toText(2), u"1600.00"_s);
    // A typed 691 replaces the computed tax.
    m.line(691).current = amount("-300");
    ASSERT_TRUE(ComputeIncomeTotals(m, 12));
    EXPECT_EQ(m.shownCurrent(691).toText(2), u"-300.00"_s);
    EXPECT_EQ(m.line(6).current.toText(2), u"1700.00"_s);
}

TEST_F(IncomeStatementTest, PreviousColumnSumsEachMainAccountBeforeTheRule)
{
    const QString path = previousCompany();
    SetAccountTab1(u"600"_s, 18);
    EXPECT_EQ(compute(12, false, path).line(600).previous.toText(2), u"-60.00"_s);
    EXPECT_EQ(storedPreviousPath(), path);
    SetAccountTab1(u"600"_s, 20);
    const IncomeStatementModel m = compute(12, false, path);
    EXPECT_EQ(m.line(600).previous.toText(2), u"60.00"_s);
    EXPECT_EQ(m.line(1).previous.toText(2), u"60.00"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u" | "_s).toStdString();
}

TEST_F(IncomeStatementTest, PreviousColumnOutsideDecemberAndUnopenablePaths)
{
    const QString missing = dataDir() + u"YOK/lomb.dat"_s;
    // Other months never open the file: no message, nothing stored.
    const IncomeStatementModel march = compute(3, false, missing);
    EXPECT_TRUE(march.line(600).previous.isZero());
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(storedPreviousPath(), u"<none>"_s);
    // December says so and stores nothing.
    compute(12, false, missing);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Önceki Dönem Açılamıyor."_s});
    EXPECT_EQ(dialogs.shown().value(0).title, u"Tarvena"_s);
    EXPECT_EQ(storedPreviousPath(), u"<none>"_s);
    // A file that is no database is refused the same way.
    const QString notDatabase = dataDir() + u"TEST/notlar.txt"_s;
    writeBytes(notDatabase, "bir not\r\n");
    dialogs.clear();
    compute(12, false, notDatabase);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Önceki Dönem Açılamıyor."_s});
    EXPECT_EQ(storedPreviousPath(), u"<none>"_s);
}

TEST_F(IncomeStatementTest, NonDeductibleCountsOnlyThePeriodsVouchersWhateverTheCase)
{
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim) VALUES ('770', "
                                         u"'KANUNEN KABUL EDİLMEYEN GİDERLER')"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim) VALUES ('771', "
                                         u"'kanunen kabul edilmeyen giderler')"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim) VALUES ('772', "
                                         u"'GENEL YÖNETİM GİDERLERİ')"_s));
    post(20, 3, QDate(2024, 6, 1), {{"770", 0, "150"}, {"100-01", 1, "150"}});
    post(21, 2, QDate(2024, 7, 1), {{"771", 0, "50"}, {"100-01", 1, "50"}});
    post(22, 3, QDate(2024, 7, 1), {{"772", 0, "999"}, {"100-01", 1, "999"}});
    // ClosingVoucherAndLaterVoucherDoNotCount
    post(23, 5, QDate(2024, 12, 31), {{"100-01", 0, "200"}, {"770", 1, "200"}});
    post(24, 3, QDate(2025, 1, 5), {{"771", 0, "70"}, {"100-01", 1, "70"}});
    EXPECT_EQ(NonDeductibleAmount(QDate(2024, 12, 31)).toText(2), u"200.00"_s);
    EXPECT_EQ(compute(12).nonDeductible.toText(2), u"200.00"_s);
    // A line 691 from the vouchers suppresses it.
    post(25, 4, QDate(2024, 12, 31), {{"100-01", 0, "10"}, {"691", 1, "10"}});
    EXPECT_TRUE(compute(12, false).nonDeductible.isZero());
}

TEST_F(IncomeStatementTest, FebruaryEndsByTheCalendar)
{
    gFiscalYear = 2024;
    EXPECT_EQ(IncomeStatementPeriodEnd(2), QDate(2024, 2, 29));
    gFiscalYear = 2023;
    EXPECT_EQ(IncomeStatementPeriodEnd(2), QDate(2023, 2, 28));
    EXPECT_EQ(IncomeStatementPeriodEnd(4), QDate(2023, 4, 30));
}

// Another computer posts a reflection voucher on 600 and sets its line
// type from "credit" (17) to "debit" (16) in one commit, between the
// reflection sums and the line types. Read across the commit, line 600
// took the old sums under the new rule (50.00, a state that never
// existed); it is now read again and shows the state after: 70.00.
TEST_F(IncomeStatementTest, RegressionACommitBetweenSumsAndLineTypesShowsOneState)
{
    post(10, 4, QDate(2024, 3, 31), {{"600-01", 0, "50"}, {"600-02", 1, "300"}});
    SetAccountTab1(u"600"_s, 17);
    IncomeStatementModel model;
    BuildIncomeStatementModel(model);
    IncomeStatementOptions options;
    options.month = 3;
    options.autoReflection = false;
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    other.commitAfterStatement(1, [](db::Database &d) {
        return d.execute(u"UPDATE hesplan SET tab1 = 16 WHERE kod = '600'"_s)
               && OtherComputer::postVoucher(d, 90, 4, u"2024-03-31"_s, {{u"600-01", 0, 200000}});
    });
    ComputeIncomeStatement(model, options);
    other.stop();
    EXPECT_GT(other.statements(), 1);
    EXPECT_TRUE(model.computed);
    EXPECT_EQ(model.line(600).current, amount("70"));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u" | "_s).toStdString();
}

// A statement that keeps meeting commits of another computer is computed
// all the same: its last reading holds the file's read lock and shows one
// committed state; the messages of the discarded readings are not shown,
// only those of the reading kept, as a reading with nobody writing shows
// them.
TEST_F(IncomeStatementTest, ReadThatKeepsMeetingCommitsIsComputedFromOneState)
{
    postQuarter();
    writeRules();
    post(10, 4, QDate(2024, 3, 31), {{"600-01", 0, "50"}, {"600-02", 1, "300"}});
    // A code in the sums' range that fits no main account: a reading may
    // have its message.
    post(11, 3, QDate(2024, 3, 2), {{"1A0", 0, "5"}, {"500", 1, "5"}});
    for (bool autoReflection : {false, true}) {
        SCOPED_TRACE(autoReflection ? "with the reflection in memory" : "from the reflection vouchers");
        IncomeStatementOptions options;
        options.month = 3;
        options.autoReflection = autoReflection;
        const auto computed = [&](IncomeStatementModel &model) {
            BuildIncomeStatementModel(model);
            ComputeIncomeStatement(model, options);
        };
        dialogs.clear();
        IncomeStatementModel model;
        OtherComputer other;
        ASSERT_TRUE(other.isOpen());
        other.commitAlternatelyAfterEveryStatement(
            [](db::Database &d) { return d.execute(u"UPDATE hesplan SET tab1 = 16 WHERE kod = '600'"_s); },
            [](db::Database &d) { return d.execute(u"UPDATE hesplan SET tab1 = 17 WHERE kod = '600'"_s); });
        computed(model);
        other.stop();
        EXPECT_GT(other.blocked(), 0);
        EXPECT_TRUE(model.computed);
        const QStringList told = dialogs.texts();
        // Computed again with nobody writing: the same.
        dialogs.clear();
        IncomeStatementModel again;
        computed(again);
        EXPECT_EQ(model.line(600).current, again.line(600).current);
        EXPECT_EQ(told, dialogs.texts());
    }
}

// A read of the open company that fails, at whichever statement of the
// computation (the main-account sums, the reflection sums, the line
// types, the non-deductible amount, a data version), computes nothing:
// "Kayıtlar Okunamadı." once, every line 0 and the model not computed, so
// no figure of sums that were never read is shown or saved.
TEST_F(IncomeStatementTest, RegressionAFailedReadComputesNothing)
{
    postQuarter();
    writeRules();
    post(10, 4, QDate(2024, 3, 31), {{"600-01", 0, "50"}, {"600-02", 1, "300"}});
    reopenWithShortBusyTimeout();
    for (bool autoReflection : {true, false}) {
        SCOPED_TRACE(autoReflection ? "with the reflection in memory" : "from the reflection vouchers");
        IncomeStatementModel built;
        BuildIncomeStatementModel(built);
        IncomeStatementOptions options;
        options.month = 12;
        options.autoReflection = autoReflection;
        options.offerSaved = false;
        IncomeStatementModel whole = built;
        const int statements = statementsOf([&] { ComputeIncomeStatement(whole, options); });
        ASSERT_TRUE(whole.computed);
        ASSERT_FALSE(picture(whole).isEmpty());
        ASSERT_GE(statements, 2);
        for (int n = 0; n <= statements; ++n) {
            SCOPED_TRACE(n);
            dialogs.clear();
            IncomeStatementModel model = built;
            {
                FileHeldThroughOneStatement held(n);
                ComputeIncomeStatement(model, options);
            }
            EXPECT_FALSE(model.computed);
            EXPECT_EQ(picture(model), QStringList{});
            EXPECT_EQ(withoutQueryMessage(dialogs.texts()), QStringList{readFailureText()});
        }
    }
}

// With "Otomatik Yansıtma" a rules file that is there but cannot be read
// was passed over: the statement was computed from the sums without the
// reflection (sales 0.00 instead of 10,000.00), and only the message said
// why. It now computes nothing, as a failed read of the company does.
TEST_F(IncomeStatementTest, RegressionAnUnreadableRulesFileComputesNothing)
{
    postQuarter();
    for (UnreadableRules form : kUnreadableRulesForms) {
        SCOPED_TRACE(UnreadableName(form));
        writeRules();
        dialogs.clear();
        IncomeStatementModel model;
        {
            RulesFileUnreadable unreadable(form);
            model = compute(3);
        }
        EXPECT_FALSE(model.computed);
        EXPECT_EQ(picture(model), QStringList{});
        EXPECT_EQ(dialogs.texts(), QStringList{ReflectionRulesReadMessage()});
        // Readable again: the statement with its sales.
        dialogs.clear();
        model = compute(3);
        EXPECT_TRUE(model.computed);
        EXPECT_EQ(model.line(1).current, amount("10000"));
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u" | "_s).toStdString();
    }
}

// A previous period's company whose read failed, or that was read in part
// (an amount beyond the range after its first main account), still ended
// with the statement computed: a previous column of zeros or half of one
// could be shown and saved. It now computes nothing; only a database that
// cannot be opened at all is told and leaves the column 0.
TEST_F(IncomeStatementTest, RegressionAFailedPreviousCompanyComputesNothing)
{
    postQuarter();
    writeRules();
    SetAccountTab1(u"600"_s, 20);
    addAccount(u"601"_s);
    SetAccountTab1(u"601"_s, 20);
    const struct Case {
        const char *name;
        std::vector<PreviousLine> lines;
        bool held;        // another computer holds the file through its query
        QString message;
    } cases[] = {
        {"its read fails", {{"A1", "600-01", 0, "100"}, {"A2", "600-02", 1, "40"}}, true,
         readFailureText()},
        {"an amount leaves the range after the first main account",
         {{"A1", "600-01", 0, "100"}, {"A2", "601", 0, "900000000000000"},
          {"A3", "601", 1, "-900000000000000"}},
         false, u"Tutar sınırı aşıldı: gelir tablosu hesaplanamadı."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dataDir() + u"ESKI"_s).removeRecursively();
        const QString path = previousCompany(c.lines);
        IncomeStatementModel built;
        BuildIncomeStatementModel(built);
        IncomeStatementOptions options;
        options.month = 12;
        options.previousPath = path;
        options.offerSaved = false;
        // The previous company's query is the computation's last statement.
        IncomeStatementModel whole = built;
        const int statements = statementsOf([&] { ComputeIncomeStatement(whole, options); });
        dialogs.clear();
        IncomeStatementModel model = built;
        model.computed = true; // a statement computed before
        db::testing::setBusyTimeout(50);
        {
            std::optional<FileHeldThroughOneStatement> held;
            if (c.held)
                held.emplace(statements - 1, path);
            ComputeIncomeStatement(model, options);
        }
        db::testing::setBusyTimeout(0);
        EXPECT_FALSE(model.computed);
        EXPECT_TRUE(ComputeIncomeTotals(model, 12));
        EXPECT_EQ(picture(model), QStringList{});
        EXPECT_EQ(withoutQueryMessage(dialogs.texts()), QStringList{c.message});
    }
}

} // namespace
