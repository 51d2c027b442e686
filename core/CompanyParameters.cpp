// The company parameters' storage, start values and loading from
// firma.ini. Numbers are read as every stored number is
// (core/LeadingNumber.h): the leading number of the text, rounded half to
// even on its digits, so "2.5" is 2 and "3.5" is 4 whatever a double would
// make of longer texts.
#include "core/CompanyParameters.h"

#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "core/SystemHelpers.h"
#include "platform/TurkishText.h"

#include <QDate>

// The open company's parameters, all filled by LoadCompanyParameters; these start values are the
// same ones resetProgramState_parameters restores.
QString gCompanyTitle;
int16_t gFiscalYear = 0;
// Four characters, the width LoadCompanyParameters pads or cuts the stored text to.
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
// Always ten slots: index i holds key "otoaciklama" followed by i + 1.
QStringList gAutoDescriptions = QStringList(10, QString());

namespace {

const QString kSection = QStringLiteral("Parametreler");

QString readKey(const ini::Document &file, const QString &key, const QString &def)
{
    return ReadIniString(file, kSection, key, def);
}

// The number of a key's text when it lies in [low, high]; def otherwise.
template <typename T>
T readNumber(const ini::Document &file, const QString &key, T def, int64_t low, int64_t high)
{
    const std::optional<int64_t> v =
        LeadingWholeNumber(readKey(file, key, QString::number(qlonglong(def))));
    if (!v || *v < low || *v > high)
        return def;
    return T(*v);
}

int16_t fiscalYearOf(const ini::Document &file)
{
    // A missing or unreadable year gives the current year; one outside the int16_t range also
    // falls back to it.
    return readNumber(file, QStringLiteral("firmadonemi"), int16_t(QDate::currentDate().year()),
                      INT16_MIN, INT16_MAX);
}

} // namespace

QString CompanyParametersFile(const QString &companyFolder)
{
    return FileInFolder(companyFolder, QStringLiteral("firma.ini"));
}

QString CompanyParametersPath()
{
    return CompanyParametersFile(gDataPath + gCompanyCode);
}

QString CompanyFilePath(const QString &name)
{
    return FileInFolder(gDataPath + gCompanyCode, name);
}

QString SharedSettingsPath()
{
    return FileInFolder(gDataPath, QStringLiteral("tarvena.ini"));
}

bool MonthLockAllows(const QDate &date)
{
    // 0 or anything above 12 means no lock. Otherwise only dates in that month pass: with 3, only
    // March dates are allowed.
    return gLockedMonth < 1 || gLockedMonth > 12 || date.month() == gLockedMonth;
}

std::optional<int16_t> ReadFiscalYear(const QString &path, QString *error)
{
    ini::Document file;
    // Only Failed gives nullopt; any other result of the read goes on to fiscalYearOf, which falls
    // back to the current year when the key is absent.
    if (file.read(path, error) == ini::ReadResult::Failed)
        return std::nullopt;
    return fiscalYearOf(file);
}

bool LoadCompanyParameters(QString *error)
{
    // Read once: only a missing file gives the defaults. One that is there
    // and cannot be read leaves every value as it was.
    ini::Document file;
    if (file.read(CompanyParametersPath(), error) == ini::ReadResult::Failed)
        return false;
    auto text = [&file](const char *key, const QString &def) {
        return readKey(file, QString::fromLatin1(key), def);
    };
    auto number = [&file](const char *key, auto def, int64_t low, int64_t high) {
        return readNumber<decltype(def)>(file, QString::fromLatin1(key), def, low, high);
    };
    // With no title stored, the company code stands in as the title.
    gCompanyTitle = text("firmaunvani", gCompanyCode);
    gFiscalYear = fiscalYearOf(file);
    // Truncation is on, so the text always ends up exactly four characters: "32" becomes "32  "
    // and "32345" becomes "3234".
    gLevelStructure = text("seviye", QStringLiteral("323")).leftJustified(4, u' ', true);
    gChartKind = number("hesapplan", uint8_t(0), 0, UINT8_MAX);
    gSector = number("sektor", uint8_t(0), 0, 2);
    gTaxOffice = text("firmavd", QString());
    gTaxNumber = text("firmavn", QString());
    gTaxpayerKind = number("firmakg", uint8_t(0), 0, 1);
    // Tracking is on for any stored text other than "yok" in any case; a missing key reads "Yok",
    // which leaves it off.
    gQuantityTracking = turkish::toUpper(text("miktartakip", QStringLiteral("Yok"))) != u"YOK";
    gQuantityDecimals = number("miktarondahane", int16_t(0), INT16_MIN, INT16_MAX);
    gAmountDecimals = number("tlondahane", int16_t(2), INT16_MIN, INT16_MAX);
    gCashAccount = text("kasamuavin", QStringLiteral("100"));
    gCashReceiptsText = text("tahsil", QStringLiteral("Tahsilatlar Toplamı"));
    gCashPaymentsText = text("tediye", QStringLiteral("Tediyeler Toplamı"));
    const QString separator = text("ayrac", QStringLiteral("-"));
    // An empty separator becomes a space, and a longer one keeps only its first character, so "--"
    // gives "-".
    gLevelSeparator = separator.isEmpty() ? QStringLiteral(" ") : separator.left(1);
    // Any value up to 255 is accepted here; a month above 12 is cleared below.
    gLockedMonth = number("KILITAY", uint8_t(0), 0, UINT8_MAX);
    // Rebuilt before the keys are read, so the list always has exactly ten entries, each empty
    // when its key is missing.
    gAutoDescriptions = QStringList(10, QString());
    for (int i = 0; i < 10; ++i)
        gAutoDescriptions[i] = readKey(file, QStringLiteral("otoaciklama%1").arg(i + 1), QString());
    // This is applied after the loop, so gLockedMonth ends in 0 to 12 and a value such as 13 means
    // no lock.
    if (gLockedMonth > 12)
        gLockedMonth = 0;
    return true;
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
