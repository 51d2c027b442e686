// The whole amounts of a voucher's lines: REAL amounts another program
// left take the ten-thousandths their voucher's sums hold beyond their
// readings, those moved furthest the other way first, so that every side
// adds up to its sum; a sum they cannot reach a ten-thousandth each, or
// that would move a line a ten-thousandth or more from its REAL, leaves
// every reading as it is. A side holding a line that is no amount has no
// sum, whatever the side's sum is made of.
#include "core/VoucherSums.h"

#include "core/RecordAccess.h"
#include "shell/ShellFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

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

// The sums of voucher 1's lines by side as every writer gets them
// (VoucherSumsSql), each line's amount stored as the SQL literal given
// (ten-thousandths; "50000.5" is a REAL): a side whose sum the database
// keeps as an INTEGER holds whole amounts only, and every other side's
// lines are tested one by one, so a REAL that is no amount leaves its side
// without a sum however the rest adds up, and whole amounts up to the end
// of the range add up exactly.
class VoucherSumsOfStoredLinesTest : public CompanyTest {};

TEST_F(VoucherSumsOfStoredLinesTest, ASideHoldingALineThatIsNoAmountHasNoSumWhateverItAddsUpTo)
{
    const QString none = u"no sum"_s;
    const struct Case {
        const char *name;
        std::vector<std::pair<int, const char *>> lines; // ba, tutar
        QString debit, credit;
    } cases[] = {
        {"whole amounts", {{0, "100001"}, {0, "50000"}, {1, "150001"}}, u"15.0001"_s, u"15.0001"_s},
        {"a REAL rounds inside the whole sum", {{0, "100001"}, {0, "50000.5"}, {1, "150002"}}, u"15.0002"_s,
         u"15.0002"_s},
        {"+inf on the credit side", {{0, "100"}, {1, "9e999"}, {1, "100"}}, u"0.01"_s, none},
        {"-inf on the debit side", {{0, "-9e999"}, {1, "100"}}, none, u"0.01"_s},
        {"+inf and -inf on one side: NaN", {{0, "100"}, {1, "9e999"}, {1, "-9e999"}}, u"0.01"_s, none},
        {"beyond the range, cancelled by another", {{0, "100"}, {1, "1e30"}, {1, "-1e30"}, {1, "100"}},
         u"0.01"_s, none},
        {"a REAL fraction beside +inf", {{0, "100"}, {1, "0.5"}, {1, "9e999"}}, u"0.01"_s, none},
        {"whole amounts to the end of the range",
         {{0, "4611686018427387904"}, {0, "4611686018427387903"}, {1, "9223372036854775807"}},
         u"922337203685477.5807"_s, u"922337203685477.5807"_s},
        // A REAL first, so that the database adds them up in doubles.
        {"amounts whose sum is beyond the range", {{0, "100"}, {1, "0.5"}, {1, "5e18"}, {1, "5e18"}}, u"0.01"_s,
         none},
        // SQLite gives no sum at all for whole amounts that overflow: the
        // statement fails, as a read that fails.
        {"whole amounts whose sum overflows", {{0, "100"}, {1, "5e18"}, {1, "5e18"}}, QString(), QString()},
        {"a side without lines", {{0, "100"}}, u"0.01"_s, u"0"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        for (const auto &[ba, tutar] : c.lines)
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar) VALUES ('100', 1, %1, %2)"_s
                                                     .arg(ba)
                                                     .arg(QString::fromLatin1(tutar))));
        QStringList sums;
        const bool read = TryStreamQuery(gDatabase, VoucherSumsSql(u"fisno = ?1"_s), {FieldValue(int32_t(1))},
                                         VoucherSumTypes(), [&](const db::RowValues &v) {
                                             for (size_t i : {1, 2})
                                                 sums << (v[i].isNull() ? none : v[i].toCurrency().toText());
                                             return true;
                                         });
        const bool fails = c.debit.isNull();
        EXPECT_EQ(read, !fails);
        if (!fails) {
            EXPECT_EQ(sums, (QStringList{c.debit, c.credit}));
        }
        Currency debit, credit;
        EXPECT_EQ(StoredVoucherSums(1, &debit, &credit), !fails && c.debit != none && c.credit != none);
    }
}

} // namespace
