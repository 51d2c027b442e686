// The account rules: level and nature over the boundaries of the uniform
// chart, the group, and the parent found among the accounts of the chart.
#include "accounts/AccountRules.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "support/ZTest.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the rules tests; only the parent test opens a company, the others check codes on
// their own.
class AccountRulesTest : public ZTest {
protected:
    // Points the global data path and company code at the test data folder, creates the company
    // folder, then opens its database. A failed ASSERT here ends only this helper, not the calling
    // test.
    void openCompany()
    {
        gDataPath = dataDir();
        gCompanyCode = QStringLiteral("TEST");
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    }
    // Adds one chart row with only kod filled in, through the shared chart recordset; the one test
    // that uses it calls openCompany first.
    void addAccount(const QString &kod)
    {
        ASSERT_TRUE(TryAddNew(gHesplanRs));
        WriteField(gHesplanRs, QStringLiteral("kod"), kod);
        ASSERT_TRUE(TryUpdate(gHesplanRs));
    }
};

// Each pair sits on one side of a range boundary, such as 309 and 310 or 591 and 592. An empty
// nature is expected for the two-digit "10" and the empty code.
TEST_F(AccountRulesTest, NatureFollowsTheBoundariesOfTheUniformChart)
{
    const struct {
        const char *code;
        const char *nature;
    } cases[] = {
        {"100", "A"}, {"300-01-001", "A"}, {"301", "P"}, {"309", "P"}, {"310", "A"},
        {"320", "A"}, {"320-01-001", "A"}, {"321", "P"}, {"409", "P"}, {"410", "A"},
        {"420-01-001", "A"}, {"421", "P"}, {"591", "P"}, {"592", "A"}, {"600", "G"},
        {"602", "G"}, {"603", "A"}, {"610", "I"}, {"639", "I"}, {"640", "G"}, {"649", "G"},
        {"650", "I"}, {"661", "I"}, {"662", "A"}, {"670", "G"}, {"679", "G"}, {"680", "I"},
        {"689", "I"}, {"690", "G"}, {"692", "G"}, {"693", "A"}, {"700", "I"}, {"799", "I"},
        {"800", "A"}, {"900-01", "A"}, {"10", ""}, {"", ""},
        {"3A1", "P"}, // compared as text: "A" sorts between "2" and "409"
    };
    // Streaming the code names the failing case in the gtest message.
    for (const auto &c : cases)
        EXPECT_EQ(AccountNatureOf(QString::fromLatin1(c.code)), QString::fromLatin1(c.nature))
            << c.code;
}

// The structure string gives the length of each level, and a code fits only when its last segment
// is complete. With "323", "100" gives A, "100-01" gives G and "100-01-001" gives M, while "100-0"
// gives nothing.
TEST_F(AccountRulesTest, LevelFollowsTheCodeLengthAndTheLevelStructure)
{
    const struct {
        const char *structure;
        const char *code;
        const char *level;
    } cases[] = {
        {"323", "100", "A"},        {"323", "100-01", "G"},   {"323", "100-01-001", "M"},
        {"323", "10", ""},          {"323", "100-0", ""},     {"323", "100-01-0", ""},
        {"323", "1", ""},           {"3233", "100-01-001", "M"},
        {"3233", "100-01-001-001", "T"}, {"3233", "100-01-001-0", ""},
        {"0", "100", "A"},          {"0", "100.1", "M"},      {"0", "10", "M"},
        {"", "12345", "M"},         {"43", "1000", ""},       {"43", "1000-001", "G"},
        {"3 3", "100-01", ""},      // a blank level counts as 0 digits
    };
    for (const auto &c : cases) {
        // AccountLevelOf reads the global rather than taking the structure as an argument, so each
        // case sets it before the call.
        gLevelStructure = QString::fromLatin1(c.structure);
        EXPECT_EQ(AccountLevelOf(QString::fromLatin1(c.code)), QString::fromLatin1(c.level))
            << c.structure << " " << c.code;
    }
}

// A code shorter than two characters comes back whole.
TEST_F(AccountRulesTest, GroupIsTheFirstTwoCharacters)
{
    EXPECT_EQ(AccountGroupOf(u"100-01-001"_s), u"10"_s);
    EXPECT_EQ(AccountGroupOf(u"7"_s), u"7"_s);
    EXPECT_EQ(AccountGroupOf(u"12"_s), u"12"_s);
}

// The chart holds only 100, 100-01 and 320, so "102-01" finds no parent even though shorter codes
// exist as text.
TEST_F(AccountRulesTest, ParentIsTheLongestProperPrefixThatIsAnAccount)
{
    openCompany();
    addAccount(u"100"_s);
    addAccount(u"100-01"_s);
    addAccount(u"320"_s);
    const struct {
        const char *code;
        const char *parent;
    } cases[] = {
        {"100", ""},               // no shorter account
        {"100-01", "100"},         // never the code itself
        {"100-01-001", "100-01"},
        {"100-02-001", "100"},     // across a missing intermediate level
        {"320-01-001", "320"},
        {"102-01", ""},
        {"1", ""},
    };
    for (const auto &c : cases) {
        // Reset for each case, so the check below shows that the lookup itself succeeded even when
        // the expected parent is empty.
        bool ok = false;
        EXPECT_EQ(ParentAccountOf(QString::fromLatin1(c.code), &ok), QString::fromLatin1(c.parent))
            << c.code;
        EXPECT_TRUE(ok) << c.code;
    }
}

// A plain TEST with no fixture, since the letter mapping needs no company database.
TEST(AccountLetters, TypedLettersBecomeTheLatinCapitalsOfLevelAndNature)
{
    const struct {
        const char16_t *typed, *stored;
    } cases[] = {
        {u"a", u"A"}, {u"g", u"G"}, {u"m", u"M"}, {u"t", u"T"}, {u"p", u"P"},
        // The expense letter from either key of a Turkish keyboard.
        {u"i", u"I"}, {u"\u0131", u"I"}, {u"\u0130", u"I"}, {u"I", u"I"},
        {u"\u00e7", u"\u00c7"}, // not a letter of either field: left for the check
        {u"", u""},
    };
    // Each typed string is converted to std::string so a failing case is named in the message.
    for (const auto &c : cases)
        EXPECT_EQ(AccountLetterCapitals(QString::fromUtf16(c.typed)), QString::fromUtf16(c.stored))
            << QString::fromUtf16(c.typed).toStdString();
}

} // namespace
