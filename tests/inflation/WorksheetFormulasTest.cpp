// The worksheet's arithmetic as tables of cases: the coefficient and the
// adjusted amount, the indexing month, the stock-turnover date, both
// R.O.F.M. methods with their amounts, every zero divisor, and the
// depreciation (proposed life, elapsed years, amount, stored life).
#include "inflation/WorksheetFormulas.h"

#include "core/CompanyParameters.h"

#include "support/ZTest.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Parses a decimal text into a Currency and dereferences the result directly.
Currency amount(const char *text) { return *Currency::fromText(QString::fromLatin1(text)); }

class WorksheetFormulasTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        // AdjustedAmount and DepreciationAmount round to gAmountDecimals. One test changes it, and
        // SetUp sets it back to 2 before each test.
        gAmountDecimals = 2;
    }
};

// 7000 / 6000 = 1.1666… becomes 1.16667. 1 / 64 = 0.015625 has a 5 in the sixth decimal and
// becomes 0.01563. 90 / 110 becomes 0.81818. The amount is then the amount times the rounded
// coefficient: 1000 × 1.16667 = 1166.67.
TEST_F(WorksheetFormulasTest, CoefficientIsRoundedHalfUpToFiveDecimalsAndAdjustsTheAmount)
{
    const struct {
        const char *name;
        double valuation, month;
        double coefficient;
        const char *tutar, *sonuc;
    } cases[] = {
        {"7000 over 6000", 7000, 6000, 1.16667, "1000.00", "1166.67"},
        {"same month", 6000, 6000, 1.0, "250.55", "250.55"},
        {"a half in the sixth decimal rounds up", 1, 64, 0.01563, "100000", "1563"},
        {"falling index", 90, 110, 0.81818, "1000", "818.18"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const double k = WorksheetCoefficient(c.valuation, c.month);
        EXPECT_DOUBLE_EQ(k, c.coefficient);
        EXPECT_EQ(AdjustedAmount(amount(c.tutar), k), amount(c.sonuc));
    }
    // 900000000000000 × 2 exceeds the Currency range, and AdjustedAmount throws instead of
    // returning a wrapped value.
    EXPECT_THROW(AdjustedAmount(amount("900000000000000"), 2.0), CurrencyOverflow);
}

TEST_F(WorksheetFormulasTest, ARowOlderThanThePreviousPeriodIsIndexedFromThatMonth)
{
    const QDate previous(2003, 12, 31);
    // A date before the previous period end is replaced by that end. A later or equal date is
    // kept. With an invalid previous date, the row's own date is kept, even in 1969.
    EXPECT_EQ(IndexingDate(QDate(2001, 3, 10), previous), previous);
    EXPECT_EQ(IndexingDate(QDate(2004, 6, 15), previous), QDate(2004, 6, 15));
    EXPECT_EQ(IndexingDate(QDate(2003, 12, 31), previous), QDate(2003, 12, 31));
    EXPECT_EQ(IndexingDate(QDate(1969, 1, 1), QDate()), QDate(1969, 1, 1));
}

TEST_F(WorksheetFormulasTest, StockTurnoverDatesTheBalanceBackFromTheYearEnd)
{
    const struct {
        const char *name;
        double opening, closing, transferred;
        int fiscalYear;
        QDate date;
        int days;
        const char16_t *message;
    } cases[] = {
        {"turnover 4 in 2004", 100000, 140000, 480000, 2004, QDate(2003, 10, 1), 91, u""},
        {"turnover 1", 50000, 50000, 50000, 2004, QDate(2002, 12, 31), 365, u""},
        {"no stock at all", 0, 0, 480000, 2004, QDate(), 0, u"Dönem Başı ve Dönem Sonu Stok Eksik"},
        {"nothing transferred", 100000, 140000, 0, 2004, QDate(), 0, u"Mamüllere Devredilen Tutar Eksik"},
        {"a turnover too small for the calendar", 1e20, 1e20, 1, 2004, QDate(), 0,
         u"Stok Devir Hızı Hatalı"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TurnoverDate t = StockTurnoverDate(c.opening, c.closing, c.transferred, c.fiscalYear);
        EXPECT_EQ(t.date, c.date);
        EXPECT_EQ(t.message, QString::fromUtf16(c.message));
        // The days are checked only when a date was produced. In the error cases only the message
        // is compared.
        if (c.date.isValid()) {
            EXPECT_EQ(t.days, c.days);
        }
    }
}

// (110 − 90) / 90 = 0.222222… is cut to 0.22222. 1000 × 0.22222 = 222.22 becomes the whole unit
// 222, leaving 5000 − 222 = 4778. For TKFO, an increase of 0.2 over a TKFO of 0.4 gives a ratio of
// 0.5.
TEST_F(WorksheetFormulasTest, RofmRatiosAreCutTowardZeroAndAmountsAreWholeUnits)
{
    // Method "TEFE Artış Oranı".
    const struct {
        const char *name;
        double first, second;
        double ratio;
        const char *loan, *rofm, *balance, *rest;
    } byIncrease[] = {
        {"110 over 90", 110, 90, 0.22222, "1000", "222", "5000", "4778"},
        {"120 over 100", 120, 100, 0.2, "50000", "10000", "80000", "70000"},
    };
    for (const auto &c : byIncrease) {
        SCOPED_TRACE(c.name);
        const RofmRatio r = RofmRatioByIncrease(c.first, c.second);
        ASSERT_TRUE(r.ratio.has_value());
        EXPECT_DOUBLE_EQ(*r.ratio, c.ratio);
        const Currency rofm = RofmAmount(amount(c.loan), *r.ratio);
        EXPECT_EQ(rofm, amount(c.rofm));
        EXPECT_EQ(amount(c.balance) - rofm, amount(c.rest));
    }

    // Method "TEFE/Ortalama TKFO": 120 and 100, TKFO 0.4.
    const RofmRatio tkfo = RofmRatioByTkfo(120, 100, 0.4);
    ASSERT_TRUE(tkfo.ratio.has_value());
    EXPECT_DOUBLE_EQ(tkfo.increase, 0.2);
    EXPECT_DOUBLE_EQ(*tkfo.ratio, 0.5);
    EXPECT_EQ(RofmAmount(amount("10000"), *tkfo.ratio), amount("5000"));

    // A falling index: loan x ratio -10.7 gives -10 (toward zero of -10.2).
    EXPECT_EQ(RofmAmount(amount("107"), -0.1), amount("-10"));
    EXPECT_EQ(RofmAmount(amount("1000"), 0.0005), amount("1")); // 0.5 + 0.5
    // The cut goes toward zero, so the negative ratio loses its sixth decimal and becomes
    // -0.12345, not -0.12346.
    EXPECT_DOUBLE_EQ(TruncateRatio(-0.123456), -0.12345);
}

// The product was rounded to four decimals (half to even) before the half
// was added: 786.49995 became 786.5 and the amount 787.
TEST_F(WorksheetFormulasTest, AmountRulesRoundTheExactProductOnceNotItsFourDecimals)
{
    // The amount is the exact product plus 0.5, cut toward zero. 12345 × 0.06371 = 786.49995 plus
    // 0.5 gives 786. -786.49995 plus 0.5 = -785.99995 gives -785. 3 × -0.49999 = -1.49997 plus 0.5
    // = -0.99997 gives 0.
    const struct {
        const char *name;
        const char *loan;
        double ratio;
        const char *rofm;
    } rofm[] = {
        {"786.49995 gives 786", "12345", 0.06371, "786"},
        {"0.49998 gives 0", "2", 0.24999, "0"},
        {"0.99995 gives 0", "1", 0.49995, "0"},
        {"-1.49997 gives 0", "3", -0.49999, "0"},
        {"-786.49995 gives -785", "-12345", 0.06371, "-785"},
        {"a half exactly gives 1", "1000", 0.0005, "1"},
        {"786.5 gives 787", "15730", 0.05, "787"},
    };
    for (const auto &c : rofm)
        EXPECT_EQ(RofmAmount(amount(c.loan), c.ratio), amount(c.rofm)) << c.name;

    // Amount rounding (0.00005 added, a tie to the even digit) on the exact
    // product: 1.22495 + 0.00005 is the tie 1.225, 1.22.
    const struct {
        const char *name;
        int decimals;
        const char *tutar;
        double coefficient;
        const char *sonuc;
    } adjusted[] = {
        {"two decimals, a tie after the half", 2, "1", 1.22495, "1.22"},
        {"two decimals, above it", 2, "1", 1.224951, "1.23"},
        {"three decimals, a tie to the even 4", 3, "1", 1.23345, "1.234"},
        {"whole units", 0, "12345", 0.06371, "786"},
        {"four decimals: the product half to even", 4, "1", 1.22495, "1.225"},
    };
    for (const auto &c : adjusted) {
        // With three decimals, 1.23345 + 0.00005 = 1.2335 is a tie that goes to the even 1.234.
        // With whole units, 786.49995 + 0.00005 = 786.5 goes to 786.
        gAmountDecimals = c.decimals;
        EXPECT_EQ(AdjustedAmount(amount(c.tutar), c.coefficient), amount(c.sonuc)) << c.name;
    }
    // Depreciation: 19.5992 x 1 / 16 = 1.22495.
    gAmountDecimals = 2;
    EXPECT_EQ(DepreciationAmount(amount("19.5992"), 1, 16), amount("1.22"));
}

TEST_F(WorksheetFormulasTest, EachZeroDivisorGivesAMessageAndNoRatio)
{
    // One case for each divisor that can be zero. Each must give its own message and leave the
    // ratio empty, so no division happens.
    const struct {
        const char *name;
        RofmRatio r;
        const char16_t *message;
    } cases[] = {
        {"method 0, second TEFE 0", RofmRatioByIncrease(120, 0), u"Kredi Alış Tarihli TEFE Oranı Sıfır"},
        {"method 1, second TEFE 0", RofmRatioByTkfo(120, 0, 0.4),
         u"Kredi Önceki Dönem Yılı TEFE Oranı Sıfır"},
        {"method 1, TKFO 0", RofmRatioByTkfo(120, 100, 0), u"Kredi Dönem Yılı TKFO Oranı Sıfır"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.r.ratio.has_value());
        EXPECT_EQ(c.r.message, QString::fromUtf16(c.message));
    }
}

TEST_F(WorksheetFormulasTest, DepreciationByLifeAndElapsedYears)
{
    // Codes starting 251 or 252 give 20, 253 gives 10, 255 gives 5, and the bare "25" also gives
    // 5.
    EXPECT_EQ(DefaultDepreciationLife(u"252-01"_s), 20);
    EXPECT_EQ(DefaultDepreciationLife(u"251"_s), 20);
    EXPECT_EQ(DefaultDepreciationLife(u"253-01"_s), 10);
    EXPECT_EQ(DefaultDepreciationLife(u"255-01"_s), 5);
    EXPECT_EQ(DefaultDepreciationLife(u"25"_s), 5);

    // Elapsed years are the valuation year minus the row year plus one, capped at the life and
    // never below zero. 2003 − 2001 + 1 = 3 gives 1000 × 3 / 20 = 150. With a life of 2 the cap
    // gives 2 / 2, the whole 1000. Row year 2004 gives 0, not −0 or −1.
    const struct {
        const char *name;
        int valuationYear, rowYear;
        double life;
        double elapsed;
        const char *sonuc, *amortisman;
    } cases[] = {
        {"2001 row valued in 2003, life 20", 2003, 2001, 20, 3, "1000", "150"},
        {"life 2: capped, the whole amount", 2003, 2001, 2, 2, "1000", "1000"},
        {"life 3: thirds", 2003, 2003, 3, 1, "1000", "333.33"},
        {"a row after the valuation year uses none", 2003, 2005, 5, 0, "1000", "0"},
        {"the next year counts 0, never a negative", 2003, 2004, 5, 0, "1000", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const double elapsed = ElapsedDepreciationYears(c.valuationYear, c.rowYear, c.life);
        EXPECT_EQ(elapsed, c.elapsed);
        EXPECT_EQ(DepreciationAmount(amount(c.sonuc), elapsed, c.life), amount(c.amortisman));
    }

    // Only lives from 1 to 60 are accepted. The stored byte is the nearest whole number with ties
    // to even (2.5 becomes 2, 3.5 becomes 4, 0.5 becomes 0), and it is produced even for a
    // rejected 61.
    const struct {
        double life;
        bool accepted;
        uint8_t stored;
    } lives[] = {{0, false, 0}, {0.5, false, 0}, {1, true, 1}, {2.5, true, 2}, {3.5, true, 4},
                 {60, true, 60}, {61, false, 61}};
    for (const auto &l : lives) {
        SCOPED_TRACE(l.life);
        EXPECT_EQ(IsAcceptedDepreciationLife(l.life), l.accepted);
        EXPECT_EQ(DepreciationLifeByte(l.life), l.stored);
    }
}

} // namespace
