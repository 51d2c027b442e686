// The whole amounts of a voucher's lines: REAL amounts another program
// left take the ten-thousandths their voucher's sums hold beyond their
// readings, those moved furthest the other way first, so that every side
// adds up to its sum; a sum they cannot reach a ten-thousandth each, or
// that would move a line a ten-thousandth or more from its REAL, leaves
// every reading as it is.
#include "core/VoucherSums.h"

#include <gtest/gtest.h>

namespace {

struct In {
    bool debit;
    int64_t read;               // ten-thousandths
    std::optional<double> real; // ten-thousandths
    bool amountless = false;
};

TEST(VoucherSumsTest, WholeAmountsAddUpToTheVoucherSums)
{
    const struct Case {
        const char *name;
        std::vector<In> lines;
        int64_t debitSum, creditSum;
        bool ok;
        std::vector<int64_t> whole;
    } cases[] = {
        {"amounts stored whole keep them", {{true, 100, {}}, {false, 100, {}}}, 100, 100, true, {100, 100}},
        {"5.00005 beside 10.0001 whole takes the ten-thousandth of 15.0002",
         {{true, 100001, {}}, {true, 50000, 50000.5}, {false, 150002, {}}}, 150002, 150002, true,
         {100001, 50001, 150002}},
        {"two ties: the earlier takes it", {{true, 0, 0.5}, {true, 0, 0.5}}, 1, 0, true, {1, 0}},
        {"the one read furthest down goes up", {{true, 1, 1.2}, {true, 1, 1.4}}, 3, 0, true, {1, 2}},
        {"the one read furthest up goes down", {{true, 2, 1.6}, {true, 2, 1.7}}, 3, 0, true, {1, 2}},
        {"each side to its own sum",
         {{true, 0, 0.5}, {false, 0, 0.5}, {false, 2, 2.5}}, 1, 3, true, {1, 1, 2}},
        {"a sum further than the REAL lines can go: readings kept",
         {{true, 1, 1.4}, {true, 10, {}}, {false, 2, 2.5}}, 13, 3, false, {1, 10, 2}},
        // A side above 2^53 holding a REAL is added up in doubles:
        // 9007199254740993 + 0.5 came to 9007199254740992, and 0.5 was
        // given -1, a debit amount below 0.
        {"a sum the doubles took below a REAL's floor: refused",
         {{true, 9007199254740993, {}}, {true, 0, 0.5}, {false, 9007199254740993, {}}},
         9007199254740992, 9007199254740993, false, {9007199254740993, 0, 9007199254740993}},
        {"a REAL read up cannot go up again: refused", {{true, 2, 1.6}, {true, 5, {}}}, 8, 0, false, {2, 5}},
        {"a line that is no amount: refused", {{true, 0, 0.5}, {true, 0, {}, true}, {false, 1, {}}}, 1, 1, false,
         {0, 0, 1}},
        {"one read up, one read down: the one read down goes up",
         {{true, 2, 1.6}, {true, 1, 1.4}}, 4, 0, true, {2, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LineAmount> lines;
        for (const In &in : c.lines) {
            LineAmount l;
            l.debit = in.debit;
            l.read = Currency::fromRaw(in.read);
            l.real = in.real;
            l.amountless = in.amountless;
            lines.push_back(l);
        }
        EXPECT_EQ(WholeLineAmounts(lines, Currency::fromRaw(c.debitSum), Currency::fromRaw(c.creditSum))
                      == WholeAmounts::Done,
                  c.ok);
        std::vector<int64_t> whole;
        for (const LineAmount &l : lines)
            whole.push_back(l.whole.raw());
        EXPECT_EQ(whole, c.whole);
    }
}

} // namespace
