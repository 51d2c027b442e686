// Which vouchers a list selects, and the rows and totals of one voucher
// in the plain and the classic view.
#include "reports/VoucherList.h"

#include "VoucherListFixture.h"

using namespace Qt::StringLiterals;

namespace {

class VoucherListTest : public VoucherListTestBase {
protected:
    // Runs the query built by SelectVouchers and collects fisno in result order. The do-while
    // reads before moving, so it relies on OpenSqlRecordset succeeding only with a current row;
    // the empty cases confirm this.
    static QList<int32_t> selected(const VoucherListOptions &o)
    {
        const VoucherListQuery s = SelectVouchers(o);
        QueryDefHandle q;
        RecordsetHandle rs;
        QList<int32_t> out;
        if (OpenSqlRecordset(gDatabase, q, rs, s.sql, s.params)) {
            do
                out << ReadField(rs, u"fisno"_s).toLong();
            while (TryMoveNext(rs));
        }
        return out;
    }
    // Flattens each row to code|name|description|debit|credit, with amounts at two decimals.
    static QStringList rows(const VoucherListPage &page)
    {
        QStringList out;
        for (const VoucherListRow &r : page.rows)
            out << QStringList{r.code, r.name, r.description, r.debit.toText(2),
                               r.credit.toText(2)}
                       .join(u'|');
        return out;
    }
    // EXPECT rather than ASSERT: a failed read is reported, and the test goes on with an empty
    // vector.
    static QVector<VoucherListLine> linesOf(int32_t n)
    {
        QVector<VoucherListLine> lines;
        EXPECT_TRUE(ReadVoucherListLines(n, lines));
        return lines;
    }
};

} // namespace

TEST_F(VoucherListTest, SelectionByTypeNumberAndDate)
{
    struct Case {
        const char *name;
        int firstType, lastType, firstNumber, lastNumber;
        QDate start, end;
        QList<int32_t> expected;
    };
    const QDate jan1(2024, 1, 1), feb10(2024, 2, 10);
    // Bounds are inclusive on type, number and date. Types 3 to 3 select vouchers 2 and 4, and
    // reversed bounds give nothing.
    const Case cases[] = {
        {"everything", 0, 5, 1, 5, jan1, feb10, {1, 2, 3, 4, 5}},
        {"type 3 to 3: general journal vouchers only", 3, 3, 1, 5, jan1, feb10, {2, 4}},
        {"number bounds are included", 0, 5, 2, 3, jan1, feb10, {2, 3}},
        {"the end date's whole day is included", 0, 5, 1, 5, jan1, QDate(2024, 1, 31), {1, 2, 3}},
        {"the start date is included", 0, 5, 1, 5, QDate(2024, 1, 15), feb10, {2, 3, 4, 5}},
        {"first type above the last selects nothing", 3, 1, 1, 5, jan1, feb10, {}},
        {"first number above the last selects nothing", 0, 5, 4, 2, jan1, feb10, {}},
        {"start date after the end date selects nothing", 0, 5, 1, 5, feb10, jan1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VoucherListOptions o;
        // Types are stored as bytes, so the bounds are narrowed to uint8_t as well.
        o.FirstType = uint8_t(c.firstType);
        o.LastType = uint8_t(c.lastType);
        o.FirstNumber = c.firstNumber;
        o.LastNumber = c.lastNumber;
        o.StartDate = c.start;
        o.EndDate = c.end;
        EXPECT_EQ(selected(o), c.expected);
    }
}

// Plain rows come debit side first, then by code, then by description. Voucher 3's 100-01 debit of
// 500 therefore leads, and its 100-01 credit of 10 follows the unknown 770-01.
TEST_F(VoucherListTest, PlainRowsInSideCodeDescriptionOrderWithTotals)
{
    const VoucherListPage page = PlainVoucherRows(linesOf(3), false);
    EXPECT_EQ(rows(page), (QStringList{
                              u"100-01|MERKEZ KASA|TAHSİLAT|500.00|0.00"_s,
                              u"770-01|Tanımlanmayan Hesap|GİDER|10.00|0.00"_s,
                              u"100-01|MERKEZ KASA|GİDER|0.00|10.00"_s,
                              u"120-01|ALİ A.Ş.|TAHSİLAT|0.00|500.00"_s,
                          }));
    EXPECT_EQ(page.debitTotal.toText(2), u"510.00"_s);
    EXPECT_EQ(page.creditTotal.toText(2), u"510.00"_s);

    const VoucherListPage foreign = PlainVoucherRows(linesOf(3), true);
    EXPECT_EQ(foreign.rows[0].name, u"MAIN CASH"_s);
    EXPECT_EQ(foreign.rows[1].name, u"UnKnown Code"_s);

    // Lines of one code on one side come by description: the empty first.
    const VoucherListPage two = PlainVoucherRows(linesOf(2), false);
    EXPECT_EQ(rows(two), (QStringList{
                             u"120-01|ALİ A.Ş.||200.00|0.00"_s,
                             u"120-01|ALİ A.Ş.|SATIŞ ALİ|300.00|0.00"_s,
                             u"600|YURTİÇİ SATIŞLAR|SATIŞ|0.00|500.00"_s,
                         }));
    EXPECT_DOUBLE_EQ(two.quantityTotal, 5.0);
    // Voucher 4 has no lines, so the plain view yields no rows at all.
    EXPECT_TRUE(PlainVoucherRows(linesOf(4), false).rows.isEmpty());
}

// Classic rows put a main-account roll-up, such as 100 for 100-01, before each side's group of
// sub-accounts. The unknown 770-01 gets no roll-up and a different unknown name from the plain
// view's.
TEST_F(VoucherListTest, ClassicRowsRollUpAndCountEveryLineOnce)
{
    const VoucherListPage page = ClassicVoucherRows(linesOf(3));
    EXPECT_EQ(rows(page), (QStringList{
                              u"100|KASA||500.00|0.00"_s,
                              u"100-01|MERKEZ KASA|TAHSİLAT|500.00|0.00"_s,
                              u"770-01|Tanımsız Hesap|GİDER|10.00|0.00"_s,
                              u"100|KASA||0.00|10.00"_s,
                              u"100-01|MERKEZ KASA|GİDER|0.00|10.00"_s,
                              u"120|ALICILAR||0.00|500.00"_s,
                              u"120-01|ALİ A.Ş.|TAHSİLAT|0.00|500.00"_s,
                          }));
    // What the rows count is the voucher's total, however it is grouped.
    Currency debit, credit;
    // Roll-up rows add nothing to the counted sums. Otherwise the debit would come to 1010.00
    // rather than the 510.00 total.
    for (const VoucherListRow &r : page.rows) {
        debit += r.countedDebit;
        credit += r.countedCredit;
    }
    EXPECT_EQ(debit, page.debitTotal);
    EXPECT_EQ(credit, page.creditTotal);
    EXPECT_EQ(page.debitTotal.toText(2), u"510.00"_s);
    // Main accounts are bold.
    EXPECT_TRUE(page.rows[0].bold);
    EXPECT_FALSE(page.rows[1].bold);
    // Quantities in and out by side.
    const VoucherListPage two = ClassicVoucherRows(linesOf(2));
    ASSERT_FALSE(two.rows.isEmpty());
    EXPECT_EQ(two.rows[0].code, u"120"_s);
    EXPECT_DOUBLE_EQ(two.rows[0].quantity, 5.0);
}

TEST_F(VoucherListTest, LabelTexts)
{
    // Type 3 reads "Mahsup", 0 "Açılış" and 5 "Kapanış".
    EXPECT_EQ(VoucherNumberLabel(3, 12), u"Mahsup, 12"_s);
    EXPECT_EQ(VoucherNumberLabel(0, 1), u"Açılış, 1"_s);
    EXPECT_EQ(VoucherNumberLabel(5, 7), u"Kapanış, 7"_s);
    // With the flag off, the description is dropped and one blank follows the year. With it on,
    // two blanks and the description in brackets follow.
    EXPECT_EQ(VoucherDateLabel(QDate(2024, 2, 1), u"X"_s, false), u"01 Şubat 2024 "_s);
    EXPECT_EQ(VoucherDateLabel(QDate(2024, 8, 9), u"KİRA"_s, true), u"09 Ağustos 2024  (KİRA)"_s);
    // Without a description two blanks stand before the empty brackets.
    EXPECT_EQ(VoucherDateLabel(QDate(2024, 1, 31), QString(), true), u"31 Ocak 2024  ()"_s);
}
