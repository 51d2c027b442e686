// Loading the company parameters from firma.ini: the defaults of a
// company without the file, each key's reading rule, keys present with an
// empty value, numbers that do not fit, and the month lock.
#include "core/CompanyParameters.h"

#include "core/CompanyFolders.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "platform/Codepage1254.h"
#include "support/UnreadableFile.h"
#include "support/ZTest.h"

#include <QDate>
#include <QDir>

#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a fresh data folder with an empty company folder ABC. gDataPath and gCompanyCode
// are set here, and they decide where CompanyParametersPath() looks, as the case test below shows
// with dataDir() + gCompanyCode.
class CompanyParametersTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        gDataPath = dataDir();
        gCompanyCode = u"ABC"_s;
        // The company folder must exist before writeIni or writeBytes put firma.ini into it.
        // ASSERT stops the setup at once if it cannot be made.
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
    }
    // Writes firma.ini as bytes of code page 1254 with CR LF line ends.
    void writeIni(const QStringList &lines)
    {
        QByteArray bytes;
        // The join plus the appended CR LF ends every line with CR LF, the last one included.
        ASSERT_TRUE(cp1254::encode(lines.join(u"\r\n"_s) + u"\r\n"_s, &bytes));
        writeBytes(CompanyParametersPath(), bytes);
    }
    // Every value as one line of text, to compare whole loads at once.
    static QString loaded()
    {
        // Brackets around the structure and the separator make padding spaces visible, as in [3
        // ]. The ten automatic descriptions are joined with '/', so ten empty entries print as
        // nine slashes.
        return QStringList{gCompanyTitle, QString::number(gFiscalYear),
                           u'[' + gLevelStructure + u']', u'[' + gLevelSeparator + u']', QString::number(gChartKind),
                           QString::number(gSector), gTaxOffice, gTaxNumber,
                           QString::number(gTaxpayerKind), gQuantityTracking ? u"var"_s : u"yok"_s,
                           QString::number(gQuantityDecimals), QString::number(gAmountDecimals),
                           gCashAccount, gCashReceiptsText, gCashPaymentsText,
                           QString::number(gLockedMonth), gAutoDescriptions.join(u'/')}
            .join(u'|');
    }
};

TEST_F(CompanyParametersTest, NoFileGivesTheDefaults)
{
    // These nonzero values show that a load without a file resets them to defaults rather than
    // keeping them.
    gAmountDecimals = 4; // left from another company
    gLockedMonth = 5;
    EXPECT_TRUE(LoadCompanyParameters());
    // The default fiscal year is the current year at run time, so the expected text is built from
    // the clock.
    const QString year = QString::number(QDate::currentDate().year());
    // Defaults as compared: the title is the company code ABC, the structure is 323 plus a space,
    // the separator is '-', amount decimals are 2 and the cash account is 100.
    EXPECT_EQ(loaded(), u"ABC|"_s + year
                            + u"|[323 ]|[-]|0|0|||0|yok|0|2|100|Tahsilatlar Toplamı|Tediyeler "
                              u"Toplamı|0|/////////"_s);
    EXPECT_FALSE(QFile::exists(CompanyParametersPath())); // reading creates nothing
}

TEST_F(CompanyParametersTest, AFullFileIsReadKeyByKey)
{
    // The firmaunvani in [Tablolar] must be ignored, since only [Parametreler] counts. KILITAY and
    // OTOACIKLAMA10 in capitals check that key names match in any case. otoaciklama1 and
    // OTOACIKLAMA10 land first and tenth, which gives Kira, nine slashes, then the last text.
    writeIni({u"[Tablolar]"_s, u"firmaunvani=Not this one"_s, u"[Parametreler]"_s,
              u"firmaunvani=Özgür Ticaret A.Ş."_s, u"firmadonemi=2023"_s, u"seviye=3233"_s,
              u"hesapplan=1"_s, u"sektor=2"_s, u"firmavd=Kadıköy"_s, u"firmavn=1234567890"_s,
              u"firmakg=1"_s, u"miktartakip=Var"_s, u"miktarondahane=3"_s, u"tlondahane=0"_s,
              u"kasamuavin=100-01"_s, u"tahsil=Giren"_s, u"tediye=Çıkan"_s, u"ayrac=."_s,
              u"KILITAY=6"_s, u"otoaciklama1=Kira"_s, u"OTOACIKLAMA10=Maaş ödemesi"_s});
    // The result is not checked here; the compare of every value covers the load.
    LoadCompanyParameters();
    EXPECT_EQ(loaded(), u"Özgür Ticaret A.Ş.|2023|[3233]|[.]|1|2|Kadıköy|1234567890|1|var|3|0|"
                        u"100-01|Giren|Çıkan|6|Kira/////////Maaş ödemesi"_s);
}

// A firma.ini that is there but cannot be read is no missing one: the
// load fails naming the file with the system's reason and every value
// stays as it was, the fiscal year, the month lock and the decimals
// included; the fiscal year alone is not read either.
TEST_F(CompanyParametersTest, RegressionAFileThatCannotBeReadGivesNoDefaults)
{
    // A known non-default state, so the unreadable loads below can be seen to leave it untouched.
    writeIni({u"[Parametreler]"_s, u"firmaunvani=Özgür Ticaret A.Ş."_s, u"firmadonemi=2019"_s,
              u"tlondahane=0"_s, u"KILITAY=6"_s});
    ASSERT_TRUE(LoadCompanyParameters());
    const QString before = loaded();
    ASSERT_TRUE(before.startsWith(u"Özgür Ticaret A.Ş.|2019|"_s));
    for (Unreadable form : kUnreadableForms) {
        SCOPED_TRACE(UnreadableName(form));
        // The error strings start as "?", so a reader that never sets them fails the compares with
        // expected.
        QString error = u"?"_s, yearError = u"?"_s, expected;
        bool loadedIt = true;
        std::optional<int16_t> year;
        {
            // The inner block bounds the file object, so both reads happen while the file is in
            // its unreadable form.
            UnreadableFile file(form, CompanyParametersPath(), tempDir() + u".."_s);
            ASSERT_TRUE(file.ok());
            // The expected message is the one the system gives for this form, taken before either
            // reader runs.
            expected = file.systemError();
            loadedIt = LoadCompanyParameters(&error);
            // ReadFiscalYear takes the same path and must fail with the same message and no year.
            year = ReadFiscalYear(CompanyParametersPath(), &yearError);
        }
        EXPECT_FALSE(loadedIt);
        EXPECT_EQ(error, expected);
        EXPECT_EQ(loaded(), before);
        EXPECT_EQ(year, std::nullopt);
        EXPECT_EQ(yearError, expected);
    }
    // A missing file is no failure: the defaults, this year among them.
    QFile::remove(CompanyParametersPath());
    EXPECT_TRUE(LoadCompanyParameters());
    EXPECT_EQ(gFiscalYear, QDate::currentDate().year());
    EXPECT_EQ(gLockedMonth, 0);
    // With no file, the year reader returns the current year, the same value the loader just set.
    EXPECT_EQ(ReadFiscalYear(CompanyParametersPath()), std::optional<int16_t>(gFiscalYear));
}

// A company folder copied from a system without case in file names holds
// FIRMA.INI: the loading, the fiscal-year reader and the company list read
// that one file, and a write replaces its key there. Beside a firma.ini,
// the exact name is the company's file for all of them.
TEST_F(CompanyParametersTest, RegressionFirmaIniInAnyCaseIsTheOneFileOfEveryReaderAndWriter)
{
    const QString folder = dataDir() + gCompanyCode;
    // Raw ASCII bytes with CR LF, written straight under the capitalised name.
    writeBytes(folder + u"/FIRMA.INI"_s,
               "[Parametreler]\r\nfirmaunvani=KOPYA\r\nfirmadonemi=2025\r\nKILITAY=3\r\n");
    EXPECT_EQ(CompanyParametersPath(), folder + u"/FIRMA.INI"_s);
    EXPECT_EQ(CompanyParametersFile(folder + u'/'), folder + u"/FIRMA.INI"_s);
    ASSERT_TRUE(LoadCompanyParameters());
    EXPECT_EQ(gCompanyTitle, u"KOPYA"_s);
    EXPECT_EQ(gFiscalYear, 2025);
    EXPECT_EQ(gLockedMonth, 3);
    EXPECT_EQ(ReadFiscalYear(CompanyParametersFile(folder)), std::optional<int16_t>(2025));
    CompanyFolder row;
    ReadCompanyRow(folder, row);
    EXPECT_EQ(row.title, u"KOPYA"_s);
    EXPECT_EQ(row.year, 2025);
    // Argument order is section, key, path, value.
    ASSERT_TRUE(WriteIniString(u"Parametreler"_s, u"KILITAY"_s, CompanyParametersPath(), u"4"_s));
    // Byte for byte, every other line, the key order and the CR LF endings stay; only the KILITAY
    // value changes.
    EXPECT_EQ(readBytes(folder + u"/FIRMA.INI"_s),
              QByteArray("[Parametreler]\r\nfirmaunvani=KOPYA\r\nfirmadonemi=2025\r\nKILITAY=4\r\n"));
    // Hidden files are listed too, so no side file of any kind may be left beside FIRMA.INI.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"FIRMA.INI"_s});

    // Once both names exist, the exact lowercase name wins for the loader and for the company row.
    writeBytes(folder + u"/firma.ini"_s, "[Parametreler]\r\nfirmadonemi=2026\r\n");
    EXPECT_EQ(CompanyParametersPath(), folder + u"/firma.ini"_s);
    ASSERT_TRUE(LoadCompanyParameters());
    EXPECT_EQ(gFiscalYear, 2026);
    ReadCompanyRow(folder, row);
    EXPECT_EQ(row.year, 2026);
}

// One row of the table: the key is written alone under [Parametreler]. read turns the global it
// sets into text for comparison with expected.
struct KeyCase {
    const char *name;
    const char *key;
    std::optional<QString> value; // nullopt: the key is missing
    std::function<QString()> read;
    QString expected;
};

TEST_F(CompanyParametersTest, EachKeyByItsRule)
{
    auto lock = [] { return QString::number(gLockedMonth); };
    auto tracking = [] { return gQuantityTracking ? u"on"_s : u"off"_s; };
    auto amounts = [] { return QString::number(gAmountDecimals); };
    auto year = [] { return QString::number(gFiscalYear); };
    auto structure = [] { return u'[' + gLevelStructure + u']'; };
    auto separator = [] { return u'[' + gLevelSeparator + u']'; };
    auto sector = [] { return QString::number(gSector); };
    auto kind = [] { return QString::number(gTaxpayerKind); };
    auto chart = [] { return QString::number(gChartKind); };
    auto title = [] { return gCompanyTitle; };
    auto cash = [] { return gCashAccount; };
    auto receipts = [] { return gCashReceiptsText; };
    // A missing key and an empty key can differ. An empty tlondahane gives 0, while 40000, beyond
    // 16 bits, falls back to 2. Half-way decimals round to even: 2.5 gives 2 and 3.5 gives 4.
    // KILITAY outside 0 to 12 becomes 0. For miktartakip, every value shown here except yok turns
    // tracking on, even an empty one.
    const std::vector<KeyCase> cases{
        {"month lock 13 becomes 0", "KILITAY", u"13"_s, lock, u"0"_s},
        {"month lock 12 stays", "KILITAY", u"12"_s, lock, u"12"_s},
        {"month lock beyond a byte", "KILITAY", u"300"_s, lock, u"0"_s},
        {"month lock negative", "KILITAY", u"-1"_s, lock, u"0"_s},
        {"quantities var", "miktartakip", u"var"_s, tracking, u"on"_s},
        {"quantities VAR", "miktartakip", u"VAR"_s, tracking, u"on"_s},
        {"quantities x", "miktartakip", u"x"_s, tracking, u"on"_s},
        {"quantities yok", "miktartakip", u"yok"_s, tracking, u"off"_s},
        {"quantities key empty", "miktartakip", QString(), tracking, u"on"_s},
        {"quantities key missing", "miktartakip", std::nullopt, tracking, u"off"_s},
        {"amount decimals key empty", "tlondahane", QString(), amounts, u"0"_s},
        {"amount decimals half to even down", "tlondahane", u"2.5"_s, amounts, u"2"_s},
        {"amount decimals half to even up", "tlondahane", u"3.5"_s, amounts, u"4"_s},
        {"amount decimals above half", "tlondahane", u"2.51"_s, amounts, u"3"_s},
        {"amount decimals leading number", "tlondahane", u"  4 hane"_s, amounts, u"4"_s},
        {"amount decimals no number", "tlondahane", u"iki"_s, amounts, u"0"_s},
        {"amount decimals beyond 16 bits", "tlondahane", u"40000"_s, amounts, u"2"_s},
        {"fiscal year", "firmadonemi", u"2024"_s, year, u"2024"_s},
        {"fiscal year key empty", "firmadonemi", QString(), year, u"0"_s},
        {"fiscal year with a thousands separator", "firmadonemi", u"2,024"_s, year, u"2024"_s},
        {"fiscal year with a decimal comma", "firmadonemi", u"20,24"_s, year, u"20"_s},
        {"amount decimals in exponent form", "tlondahane", u"2E0"_s, amounts, u"2"_s},
        {"structure cut to four", "seviye", u"32311"_s, structure, u"[3231]"_s},
        {"structure padded to four", "seviye", u"3"_s, structure, u"[3   ]"_s},
        {"structure key empty", "seviye", QString(), structure, u"[    ]"_s},
        {"separator first character", "ayrac", u"--"_s, separator, u"[-]"_s},
        {"separator key empty", "ayrac", QString(), separator, u"[ ]"_s},
        {"sector above 2", "sektor", u"3"_s, sector, u"0"_s},
        {"sector 2", "sektor", u"2"_s, sector, u"2"_s},
        {"taxpayer kind above 1", "firmakg", u"2"_s, kind, u"0"_s},
        {"chart option 1", "hesapplan", u"1"_s, chart, u"1"_s},
        {"title key empty", "firmaunvani", QString(), title, QString()},
        {"cash account key empty", "kasamuavin", QString(), cash, QString()},
        {"receipts caption", "tahsil", u"Kasa Girişleri"_s, receipts, u"Kasa Girişleri"_s},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file, so a nullopt value tests the defaults.
        QFile::remove(CompanyParametersPath());
        if (c.value) {
            writeIni({u"[Parametreler]"_s, QString::fromLatin1(c.key) + u'=' + *c.value});
        }
        // Only the resulting global is checked, not whether the load reports success.
        LoadCompanyParameters();
        EXPECT_EQ(c.read(), c.expected);
    }
}

// Rounding works on the decimal digits, not on a double. 2.5000000000000000001 gives 3, where a
// double would hold 2.5 and round to even, 2. Half-way values go to even: 0.5 gives 0, 1.5 gives
// 2, -2.5 gives -2. Reading stops at the second dot, so 12.7.3 rounds 12.7 up to 13.
TEST_F(CompanyParametersTest, LeadingWholeNumberRoundsOnTheDigits)
{
    struct Case {
        QString text;
        // nullopt means the rounded value does not fit in int64_t, which differs from text with no
        // number.
        std::optional<int64_t> expected;
    };
    // Empty, a bare '-' and letters all give 0, not nullopt. INT64_MAX ends in an odd digit, so
    // its .5 rounds up past the limit and gives nullopt.
    const std::vector<Case> cases{
        {u"7"_s, 7},
        {u"  12abc"_s, 12},
        {u"0.5"_s, 0},
        {u"1.5"_s, 2},
        {u".5"_s, 0},
        {u"2.5000000000000000001"_s, 3},
        {u"-2.5"_s, -2},
        {u"-2.6"_s, -3},
        {u"+3"_s, 3},
        {u"12.7.3"_s, 13},
        {QString(), 0},
        {u"-"_s, 0},
        {u"abc"_s, 0},
        {u"9223372036854775807"_s, INT64_MAX},
        {u"9223372036854775807.5"_s, std::nullopt},
        {u"99999999999999999999"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(LeadingWholeNumber(c.text), c.expected);
    }
    // LeadingNumber keeps the fraction as a double and reads only the leading number, skipping
    // leading spaces. Blank text gives 0.
    EXPECT_DOUBLE_EQ(LeadingNumber(u" 3a2"_s), 3.0);
    EXPECT_DOUBLE_EQ(LeadingNumber(u"0.25x"_s), 0.25);
    EXPECT_DOUBLE_EQ(LeadingNumber(u"-1.5"_s), -1.5);
    EXPECT_DOUBLE_EQ(LeadingNumber(u"    "_s), 0.0);
}

} // namespace
