// The company parameters' storage, start values and loading from
// firma.ini. Numbers are read as every stored number is
// (core/LeadingNumber.h): the leading number of the text, rounded half to
// even on its digits, so "2.5" is 2 and "3.5" is 4 whatever a double would
// make of longer texts.
#include "core/CompanyParameters.h"

#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "platform/TurkishText.h"

#include <QDate>

QString gCompanyTitle;
int16_t gFiscalYear = 0;
QString gLevelStructure = QStringLiteral("323 ");
QString gLevelSeparator = QStringLiteral("-");
uint8_t gChartKind = 0;
uint8_t gSector = 0;
QString gTaxOffice;
QString gTaxNumber;
uint8_t gTaxpayerKind = 0;
bool gQuantityTracking = false;
int16_t gQuantityDecimals = 0;
int16_t gAmountDecimals = 2;
QString gCashAccount = QStringLiteral("100");
QString gCashReceiptsText = QStringLiteral("Tahsilatlar Toplamı");
QString gCashPaymentsText = QStringLiteral("Tediyeler Toplamı");
uint8_t gLockedMonth = 0;
QStringList gAutoDescriptions = QStringList(10, QString());

namespace {

const QString kSection = QStringLiteral("Parametreler");

QString readKey(const QString &path, const QString &key, const QString &def)
{
    return ReadIniString(kSection, key, def, path);
}

// The number of a key's text when it lies in [low, high]; def otherwise.
template <typename T>
T readNumber(const QString &path, const QString &key, T def, int64_t low, int64_t high)
{
    const std::optional<int64_t> v =
        LeadingWholeNumber(readKey(path, key, QString::number(qlonglong(def))));
    if (!v || *v < low || *v > high)
        return def;
    return T(*v);
}

} // namespace

QString CompanyParametersPath()
{
    return gDataPath + gCompanyCode + QStringLiteral("/firma.ini");
}

int16_t ReadFiscalYear(const QString &path)
{
    return readNumber(path, QStringLiteral("firmadonemi"), int16_t(QDate::currentDate().year()),
                      INT16_MIN, INT16_MAX);
}

void LoadCompanyParameters()
{
    const QString path = CompanyParametersPath();
    auto text = [&path](const char *key, const QString &def) {
        return readKey(path, QString::fromLatin1(key), def);
    };
    auto number = [&path](const char *key, auto def, int64_t low, int64_t high) {
        return readNumber<decltype(def)>(path, QString::fromLatin1(key), def, low, high);
    };
    gCompanyTitle = text("firmaunvani", gCompanyCode);
    gFiscalYear = ReadFiscalYear(path);
    gLevelStructure = text("seviye", QStringLiteral("323")).leftJustified(4, u' ', true);
    gChartKind = number("hesapplan", uint8_t(0), 0, UINT8_MAX);
    gSector = number("sektor", uint8_t(0), 0, 2);
    gTaxOffice = text("firmavd", QString());
    gTaxNumber = text("firmavn", QString());
    gTaxpayerKind = number("firmakg", uint8_t(0), 0, 1);
    gQuantityTracking = turkish::toUpper(text("miktartakip", QStringLiteral("Yok"))) != u"YOK";
    gQuantityDecimals = number("miktarondahane", int16_t(0), INT16_MIN, INT16_MAX);
    gAmountDecimals = number("tlondahane", int16_t(2), INT16_MIN, INT16_MAX);
    gCashAccount = text("kasamuavin", QStringLiteral("100"));
    gCashReceiptsText = text("tahsil", QStringLiteral("Tahsilatlar Toplamı"));
    gCashPaymentsText = text("tediye", QStringLiteral("Tediyeler Toplamı"));
    const QString separator = text("ayrac", QStringLiteral("-"));
    gLevelSeparator = separator.isEmpty() ? QStringLiteral(" ") : separator.left(1);
    gLockedMonth = number("KILITAY", uint8_t(0), 0, UINT8_MAX);
    gAutoDescriptions = QStringList(10, QString());
    for (int i = 0; i < 10; ++i)
        gAutoDescriptions[i] = readKey(path, QStringLiteral("otoaciklama%1").arg(i + 1), QString());
    if (gLockedMonth > 12)
        gLockedMonth = 0;
}

void resetProgramState_parameters()
{
    gCompanyTitle.clear();
    gFiscalYear = 0;
    gLevelStructure = QStringLiteral("323 ");
    gLevelSeparator = QStringLiteral("-");
    gChartKind = 0;
    gSector = 0;
    gTaxOffice.clear();
    gTaxNumber.clear();
    gTaxpayerKind = 0;
    gQuantityTracking = false;
    gQuantityDecimals = 0;
    gAmountDecimals = 2;
    gCashAccount = QStringLiteral("100");
    gCashReceiptsText = QStringLiteral("Tahsilatlar Toplamı");
    gCashPaymentsText = QStringLiteral("Tediyeler Toplamı");
    gLockedMonth = 0;
    gAutoDescriptions = QStringList(10, QString());
}
