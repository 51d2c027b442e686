// The simple-method stock valuation without its window: the coefficient,
// the rows it writes (golden case of one opening line), the deletion of
// every earlier stock row, the refusals that leave the worksheet alone,
// the question for stock lines outside the plan, and a write that fails
// half-way.
#include "inflation/SimpleValuation.h"

#include "AdjustmentFixture.h"

#include "support/OtherComputer.h"
#include "support/WriteFaults.h"

using namespace Qt::StringLiterals;

namespace {

class SimpleValuationTest : public AdjustmentTest {
protected:
    void SetUp() override
    {
        AdjustmentTest::SetUp();
        addTefe(2003, 9, 130);
        addTefe(2003, 12, 150);
        ASSERT_TRUE(WriteInflationParameters(kStockSimpleAverage, false));
        addAccount(u"153"_s);
        addPlan(u"153"_s);
    }
    static QStringList enfRows()
    {
        // The last field tells that amortisman was left unset.
        return rowsOf(u"SELECT *, amortisman IS NULL AND dbasborc IS NULL AND dbasala IS NULL AS unset "
                      "FROM enf ORDER BY oto"_s,
                      {u"kod"_s, u"tip"_s, u"uyg"_s, u"katsayi"_s, u"tarih"_s, u"tutar"_s, u"sonuc"_s,
                       u"tarih2"_s, u"tarih3"_s, u"unset"_s});
    }
    static SimpleValuationResult run(int year = 2003, double coefficient = 1.07143,
                                     const StockOutsidePlanAsk &ask = {})
    {
        return RunSimpleValuation(year, coefficient, ask);
    }
};

TEST_F(SimpleValuationTest, CoefficientIsDecemberOverTheMeanOfSeptemberAndDecember)
{
    EXPECT_DOUBLE_EQ(SimpleValuationCoefficient(2003), 1.07143);
    // A month missing, or both months zero: 0, never a division by zero.
    EXPECT_EQ(SimpleValuationCoefficient(2002), 0.0);
    addTefe(2001, 9, 0);
    addTefe(2001, 12, 0);
    EXPECT_EQ(SimpleValuationCoefficient(2001), 0.0);
    addTefe(2000, 12, 100);
    EXPECT_EQ(SimpleValuationCoefficient(2000), 0.0); // September missing
}

TEST_F(SimpleValuationTest, OneOpeningLineGivesOneRowOfKindTwo)
{
    post(1, 0, QDate(2004, 1, 1), {{"153", 0, "10000"}, {"100", 1, "10000"}});
    const SimpleValuationResult r = run();
    ASSERT_EQ(r.outcome, SimpleValuationOutcome::Done) << r.message.toStdString();
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(enfRows(),
              QStringList{u"153|2|2|1.07143|31.12.2003|10000|10714.3|31.12.2003|31.12.2003|1"_s});
    std::vector<SimpleValuationRow> rows;
    ASSERT_TRUE(LoadSimpleValuationRows(rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kod, u"153"_s);
    EXPECT_EQ(rows[0].isim, u"HESAP 153"_s);
    EXPECT_EQ(rows[0].tutar, amount("10000"));
    EXPECT_EQ(rows[0].sonuc, amount("10714.30"));
}

// Two lines of one account (one of them a credit) give two rows; every
// earlier stock row goes, worksheet rows of other accounts stay, and
// lines of ordinary vouchers or other accounts are not valued.
TEST_F(SimpleValuationTest, EveryStockRowIsReplacedAndTwoLinesGiveTwoRows)
{
    addWorksheetRow(u"150"_s, "700", "800");      // an earlier worksheet row: deleted
    addWorksheetRow(u"153"_s, "1", "2", nullptr, 2); // an earlier valuation: deleted
    addWorksheetRow(u"253"_s, "900", "1000");     // not a stock account: stays
    post(1, 0, QDate(2004, 1, 1), {{"153", 0, "10000"}, {"153", 1, "500"}, {"100", 1, "9500"}});
    post(2, 3, QDate(2004, 2, 1), {{"153", 0, "333"}, {"100", 1, "333"}});
    const SimpleValuationResult r = run();
    ASSERT_EQ(r.outcome, SimpleValuationOutcome::Done) << r.message.toStdString();
    EXPECT_EQ(r.deleted, 2);
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(rowsOf(u"SELECT * FROM enf ORDER BY oto"_s, {u"kod"_s, u"tip"_s, u"tutar"_s, u"sonuc"_s}),
              (QStringList{u"253|0|900|1000"_s, u"153|2|10000|10714.3"_s, u"153|2|500|535.72"_s}));
    // Run again: the same rows, not twice as many.
    ASSERT_EQ(run().outcome, SimpleValuationOutcome::Done);
    EXPECT_EQ(rowsOf(u"SELECT count(*) AS n FROM enf WHERE tip = 2"_s, {u"n"_s}), QStringList{u"2"_s});
}

// A coefficient of 0 or a year box without a year refuses the valuation
// before anything is deleted.
TEST_F(SimpleValuationTest, ZeroCoefficientOrNoYearRefusesAndDeletesNothing)
{
    addWorksheetRow(u"150"_s, "700", "800");
    post(1, 0, QDate(2004, 1, 1), {{"153", 0, "10000"}, {"100", 1, "10000"}});
    const QStringList before = enfRows();
    const struct {
        const char *name;
        int year;
        double coefficient;
        const char16_t *message;
    } cases[] = {
        {"missing TEFE", 2003, SimpleValuationCoefficient(2002), u"Değerleme Oranı Hesaplanamadı."},
        {"year 0", 0, 1.07143, u"Değerleme Yılı Hatalı."},
        {"year beyond 9999", 10000, 1.07143, u"Değerleme Yılı Hatalı."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SimpleValuationResult r = run(c.year, c.coefficient);
        EXPECT_EQ(r.outcome, SimpleValuationOutcome::Refused);
        EXPECT_TRUE(r.message.startsWith(QString::fromUtf16(c.message))) << r.message.toStdString();
        EXPECT_EQ(enfRows(), before);
    }
}

TEST_F(SimpleValuationTest, OnlyTheSimpleMethodMayValue)
{
    EXPECT_EQ(CheckSimpleValuationAllowed(), QString());
    ASSERT_TRUE(WriteInflationParameters(kStockTurnoverRate, false));
    EXPECT_EQ(CheckSimpleValuationAllowed(), u"Stok Düzeltme Parametresi Bait Usül Olarak Seçilmemiş"_s);
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM enfpar"_s));
    EXPECT_EQ(CheckSimpleValuationAllowed(), u"Enflasyon Ayarlarında Stok İşlem Tipini Belirleyiniz"_s);
}

// The question comes once per line whose account the plan lacks; No leaves
// the line out, Yes values it, and the list names an account the chart
// lacks "Tanımlanmayan Hesap".
TEST_F(SimpleValuationTest, LinesOutsideThePlanAreValuedOnlyWhenAnswered)
{
    post(1, 0, QDate(2004, 1, 1),
         {{"157", 0, "100"}, {"157", 0, "200"}, {"159", 0, "50"}, {"100", 1, "350"}});
    QStringList asked;
    const SimpleValuationResult r = run(2003, 2.0, [&](const QString &kod) {
        asked << kod;
        return kod == u"159";
    });
    ASSERT_EQ(r.outcome, SimpleValuationOutcome::Done);
    EXPECT_EQ(asked, (QStringList{u"157"_s, u"157"_s, u"159"_s}));
    std::vector<SimpleValuationRow> rows;
    ASSERT_TRUE(LoadSimpleValuationRows(rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kod, u"159"_s);
    EXPECT_EQ(rows[0].isim, u"Tanımlanmayan Hesap"_s);
    EXPECT_EQ(rows[0].sonuc, amount("100"));
}

// Another computer takes 153 out of the plan and puts 157 in, in one
// commit, just after the stock lines were read. The plan was then looked
// up after the commit: 153 was asked about as outside the plan, 157 not,
// a plan that never existed beside those lines. Lines and plan are now
// one statement: the state before, no question.
TEST_F(SimpleValuationTest, RegressionACommitAfterTheStockLinesAsksByOneState)
{
    post(1, 0, QDate(2004, 1, 1), {{"153", 0, "100"}, {"100", 1, "100"}});
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    other.commitAfterStatement(1, [](db::Database &d) {
        return d.execute(u"DELETE FROM enfhes WHERE kod = '153'"_s)
               && d.execute(u"INSERT INTO enfhes (kod, ykod, no) VALUES ('157', '698', 99)"_s);
    });
    QStringList asked;
    const SimpleValuationResult r = run(2003, 2.0, [&](const QString &kod) {
        asked << kod;
        return false;
    });
    other.stop();
    ASSERT_EQ(r.outcome, SimpleValuationOutcome::Done);
    EXPECT_EQ(asked, QStringList{});
    EXPECT_EQ(r.written, 1);
}

// A write that fails at any point leaves the worksheet as it was.
TEST_F(SimpleValuationTest, AFailedWriteLeavesTheWorksheetAsItWas)
{
    addWorksheetRow(u"150"_s, "700", "800");
    post(1, 0, QDate(2004, 1, 1), {{"153", 0, "10000"}, {"153", 0, "20"}, {"100", 1, "10020"}});
    const QString before = DatabaseSnapshot(*gDatabase);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        SimpleValuationResult r;
        {
            FailNthWrite fail(n);
            r = run();
        }
        EXPECT_EQ(r.outcome, SimpleValuationOutcome::Failed);
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
    EXPECT_EQ(run().outcome, SimpleValuationOutcome::Done);
}

} // namespace
