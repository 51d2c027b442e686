// The worksheet's arithmetic; see the header.
#include "inflation/WorksheetFormulas.h"

#include "core/NumberEntry.h"

#include <cmath>

// Example: 150 over 130 is 1.153846..., times 100000 plus 0.5 is 115385.1, cut to 115385, giving
// 1.15385.
double WorksheetCoefficient(double valuationIndex, double monthIndex)
{
    return std::trunc(valuationIndex / monthIndex * 100000 + 0.5) / 100000;
}

QDate IndexingDate(const QDate &rowDate, const QDate &previousPeriod)
{
    // An invalid previousPeriod leaves the row's own date.
    if (previousPeriod.isValid() && rowDate < previousPeriod)
        return previousPeriod;
    return rowDate;
}

Currency AdjustedAmount(Currency amount, double coefficient)
{
    return RoundAmount(amount.exactProduct(coefficient));
}

TurnoverDate StockTurnoverDate(double opening, double closing, double transferred,
                               int fiscalYear)
{
    TurnoverDate out;
    // Example: opening 100 and closing 300 average 200; 800 transferred is a turnover of 4; 365 /
    // 4 = 91.25 is cut to 91 days before 31 December.
    const double average = (opening + closing) / 2;
    if (average == 0) {
        out.message = QStringLiteral("Dönem Başı ve Dönem Sonu Stok Eksik");
        return out;
    }
    const double turnover = transferred / average;
    if (turnover == 0) {
        out.message = QStringLiteral("Mamüllere Devredilen Tutar Eksik");
        return out;
    }
    // A negative turnover gives negative days, which moves the date forward instead.
    const double days = std::trunc(365 / turnover);
    // A turnover so small (or of such a sign) that the date leaves the
    // calendar is no date at all.
    if (!std::isfinite(days) || std::fabs(days) > 3000000) {
        out.message = QStringLiteral("Stok Devir Hızı Hatalı");
        return out;
    }
    out.days = int(days);
    out.date = QDate(fiscalYear - 1, 12, 31).addDays(-out.days);
    // addDays can still leave the valid range or fall before year 1; either case is refused with
    // the same message as an absurd turnover.
    if (!out.date.isValid() || out.date.year() < 1) {
        out.date = QDate();
        out.message = QStringLiteral("Stok Devir Hızı Hatalı");
    }
    return out;
}

double TruncateRatio(double x)
{
    // Cuts toward zero: 0.123459 gives 0.12345 and -0.123459 gives -0.12345.
    return std::trunc(x * 100000) / 100000;
}

RofmRatio RofmRatioByIncrease(double firstTefe, double secondTefe)
{
    RofmRatio out;
    if (secondTefe == 0) {
        out.message = QStringLiteral("Kredi Alış Tarihli TEFE Oranı Sıfır");
        return out;
    }
    out.ratio = TruncateRatio((firstTefe - secondTefe) / secondTefe);
    return out;
}

RofmRatio RofmRatioByTkfo(double firstTefe, double secondTefe, double tkfoRate)
{
    RofmRatio out;
    if (secondTefe == 0) {
        out.message = QStringLiteral("Kredi Önceki Dönem Yılı TEFE Oranı Sıfır");
        return out;
    }
    // The increase is set before the TKFO test, so a refused result still carries it; with 130 and
    // 100 it is 0.3, and a rate of 0.6 then gives the ratio 0.5.
    out.increase = TruncateRatio((firstTefe - secondTefe) / secondTefe);
    if (tkfoRate == 0) {
        out.message = QStringLiteral("Kredi Dönem Yılı TKFO Oranı Sıfır");
        return out;
    }
    out.ratio = TruncateRatio(out.increase / tkfoRate);
    return out;
}

Currency RofmAmount(Currency loan, double ratio)
{
    // The exact product plus 0.5 (ten thousand halves of a ten-thousandth),
    // cut to whole units toward zero: no rounding comes before the cut.
    return loan.exactProduct(ratio).roundedTowardZero(Currency::kScale, Currency::kScale);
}

double DefaultDepreciationLife(const QString &accountCode)
{
    // Padding to three characters lets short codes reach the comparison; "25" becomes "25 ",
    // matches none of the three and gets 5 years.
    const QString main = (accountCode + QStringLiteral("   ")).left(3);
    if (main == u"251" || main == u"252")
        return 20;
    if (main == u"253")
        return 10;
    return 5;
}

bool IsAcceptedDepreciationLife(double life)
{
    return life >= 1 && life <= 60;
}

double ElapsedDepreciationYears(int valuationYear, int rowYear, double life)
{
    // Both ends counted: a row from two years before the valuation year has used 3 years, capped
    // at a life of 2.
    double elapsed = double(valuationYear) - double(rowYear) + 1;
    if (elapsed < 0)
        elapsed = 0;
    if (elapsed >= life)
        elapsed = life;
    return elapsed;
}

Currency DepreciationAmount(Currency adjusted, double elapsed, double life)
{
    return RoundAmount(adjusted.exactProduct(elapsed / life));
}

uint8_t DepreciationLifeByte(double life)
{
    // 2.5 gives 2 and 3.5 gives 4.
    return uint8_t(std::nearbyint(life)); // the default rounding mode: halves to even
}
