// The upgrade steps by version and the amount a voucher line should hold.
#include "core/CompanyParameters.h"
#include "core/DatabaseUpdate.h"
#include "core/RoundingCheck.h"
#include "support/ZTest.h"

namespace {

class MaintenanceTest : public ZTest {};

TEST_F(MaintenanceTest, StepsOfferedByVersionInSinglePrecision)
{
    struct Case {
        float version;
        bool offered[3];
    };
    // Step 0 is offered up to 2003.1 and not from 2003.2, step 1 up to 2003.2, and step 2 up to
    // 2003.3. From 2003.4 no step is offered, and version 0 is offered every step. The versions
    // are float literals, so each row tests the single-precision value written here.
    const Case cases[] = {
        {2003.0f, {true, true, true}},   {2003.1f, {true, true, true}},
        {2003.2f, {false, true, true}},  {2003.3f, {false, false, true}},
        {2003.4f, {false, false, false}}, {2004.0f, {false, false, false}},
        {0.0f, {true, true, true}},
    };
    for (const Case &c : cases)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(IsUpdateStepOffered(i, c.version), c.offered[i]) << c.version << " step " << i;
    // A step index past the last of the three is not offered, even at a version that offers all of
    // them.
    EXPECT_FALSE(IsUpdateStepOffered(3, 2003.0f));
    // Each step lists its own fields: two, three and twelve.
    EXPECT_EQ(DatabaseUpdateSteps()[0].fields.size(), 2);
    EXPECT_EQ(DatabaseUpdateSteps()[1].fields.size(), 3);
    EXPECT_EQ(DatabaseUpdateSteps()[2].fields.size(), 12);
}

TEST_F(MaintenanceTest, TheAmountALineShouldHold)
{
    // CorrectLineAmount rounds to this global. The rows show halves moving upward: 10.125 becomes
    // 10.13, but -10.125 becomes -10.12.
    gAmountDecimals = 2;
    struct Case {
        const char *stored, *correct;
    };
    for (const Case &c : {Case{"10.125", "10.13"}, Case{"10.12", "10.12"}, Case{"10.115", "10.12"},
                          Case{"-10.125", "-10.12"}, Case{"5.005", "5.01"}}) {
        // The literals are valid amounts, so fromText is dereferenced unchecked. The corrected
        // result can be empty, so it is asserted before it is compared.
        const auto corrected = CorrectLineAmount(*Currency::fromText(QString::fromLatin1(c.stored)));
        ASSERT_TRUE(corrected);
        EXPECT_EQ(*corrected, *Currency::fromText(QString::fromLatin1(c.correct))) << c.stored;
    }
}

} // namespace
