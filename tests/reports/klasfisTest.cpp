// The roll-up builder of the classic voucher view: which entries a set of
// lines gives, in which order, with which sums and descriptions.
#include "reports/klasfis.h"

#include "VoucherListFixture.h"

using namespace Qt::StringLiterals;

namespace {

// One input line for ekleklas: an account code, a description, and debit and credit as text for
// amount to parse.
struct In {
    const char16_t *kod;
    const char16_t *description;
    const char *debit;
    const char *credit;
};

struct Case {
    const char *name;
    std::vector<In> lines;
    // code|name|description|debit|credit per entry
    QStringList entries;
};

// Every amount text used in the cases must be one Currency::fromText accepts, since its result is
// dereferenced straight away.
Currency amount(const char *text) { return *Currency::fromText(QString::fromLatin1(text)); }

class KlasfisTest : public VoucherListTestBase {
protected:
    // Two accounts are added on top of the base fixture. Codes with no account, such as
    // 100-01-002, are listed as "Tanımsız Hesap".
    void SetUp() override
    {
        VoucherListTestBase::SetUp();
        addAccount(u"100-01-001"_s, u"KASA TL"_s);
        addAccount(u"320-01-001"_s, u"VELİ TL"_s);
    }
};

} // namespace

TEST_F(KlasfisTest, EntriesOfLineSets)
{
    // First case: 100-01-002 for 50 opens a main roll-up 100 and a group roll-up 100-01, then gets
    // its own row; 100-01-003 for 30 finds both open and adds to them, making 80. In the second
    // case 320-01 comes between the two 100 lines and opens its own roll-ups, so 100-02 starts a
    // fresh 100 roll-up. A line on the group code itself, like 100-01, becomes that roll-up's row
    // and loses its description once another line joins it.
    const Case cases[] = {
        {"two lines under one main and group account share their roll-ups",
         {{u"100-01-002", u"A", "50", "0"}, {u"100-01-003", u"B", "30", "0"}},
         {u"100|KASA||80.0000|0.0000"_s, u"100-01|MERKEZ KASA||80.0000|0.0000"_s,
          u"100-01-002|Tanımsız Hesap|A|50.0000|0.0000"_s,
          u"100-01-003|Tanımsız Hesap|B|30.0000|0.0000"_s}},
        {"a main account interrupted by another gets a second roll-up",
         {{u"100-01", u"K", "100", "0"}, {u"320-01", u"S", "40", "0"}, {u"100-02", u"C", "0", "140"}},
         {u"100|KASA||100.0000|0.0000"_s, u"100-01|MERKEZ KASA|K|100.0000|0.0000"_s,
          u"320|SATICILAR||40.0000|0.0000"_s, u"320-01|VELİ LTD.|S|40.0000|0.0000"_s,
          u"100|KASA||0.0000|140.0000"_s, u"100-02|Tanımsız Hesap|C|0.0000|140.0000"_s}},
        {"debit and credit of one main account share the roll-up",
         {{u"100-01", u"D", "70", "0"}, {u"100-01-001", u"E", "0", "20"}},
         {u"100|KASA||70.0000|20.0000"_s, u"100-01|MERKEZ KASA||70.0000|20.0000"_s,
          u"100-01-001|KASA TL|E|0.0000|20.0000"_s}},
        {"a line on a main account gets its own row besides the roll-up",
         {{u"100-01", u"D", "70", "0"}, {u"100", u"M", "5", "0"}},
         {u"100|KASA||70.0000|0.0000"_s, u"100-01|MERKEZ KASA|D|70.0000|0.0000"_s,
          u"100|KASA|M|5.0000|0.0000"_s}},
        {"short codes add nothing, three characters only the line",
         {{u"10", u"X", "5", "0"}, {u"600", u"S", "0", "5"}},
         {u"600|YURTİÇİ SATIŞLAR|S|0.0000|5.0000"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own klasfis, started with yepyenifis, so no entry carries over from
        // the case before.
        klasfis k;
        k.yepyenifis();
        // The text passed second is never among the compared fields. The zero quantities and empty
        // currencies leave the compared sums as they are.
        for (const In &l : c.lines)
            k.ekleklas(QString::fromUtf16(l.kod), u"unused"_s, QString::fromUtf16(l.description),
                       amount(l.debit), amount(l.credit), 0, 0, Currency(), Currency());
        QStringList got;
        // Entries are numbered from 1 through ListAdet. toText(4) gives four decimals, so 80 is
        // compared as "80.0000".
        for (int32_t n = 1; n <= k.ListAdet(); ++n)
            got << QStringList{k.kfkod(n), k.kfisim(n), k.kfack(n), k.kfborc(n).toText(4),
                               k.kfalacak(n).toText(4)}
                       .join(u'|');
        EXPECT_EQ(got, c.entries);
    }
}

TEST_F(KlasfisTest, QuantitiesRollUpAndANewVoucherStartsEmpty)
{
    klasfis k;
    // Two lines on one code give four entries: the 100 roll-up, the 100-01 roll-up, then each line
    // on its own row. The roll-up at entry 1 gathers both quantities, while each line keeps only
    // its own.
    k.ekleklas(u"100-01-001"_s, {}, u"G"_s, amount("10"), {}, 2.5, 0, {}, {});
    k.ekleklas(u"100-01-001"_s, {}, u"C"_s, {}, amount("4"), 0, 1.5, {}, {});
    ASSERT_EQ(k.ListAdet(), 4);
    EXPECT_DOUBLE_EQ(k.kfgmik(1), 2.5);
    EXPECT_DOUBLE_EQ(k.kfcmik(1), 1.5);
    EXPECT_DOUBLE_EQ(k.kfgmik(3), 2.5);
    EXPECT_DOUBLE_EQ(k.kfcmik(4), 1.5);
    // After yabhes(true) the names come from another set: the 100 roll-up reads "CASH" instead of
    // "KASA". yepyenifis empties the list first, so ListAdet drops to 0.
    k.yabhes(true);
    k.yepyenifis();
    EXPECT_EQ(k.ListAdet(), 0);
    k.ekleklas(u"100-01"_s, {}, u"Y"_s, amount("1"), {}, 0, 0, {}, {});
    ASSERT_EQ(k.ListAdet(), 2);
    EXPECT_EQ(k.kfisim(1), u"CASH"_s);
    // 999-01 opens a roll-up for 999 at entry 3, and that unknown code is named "Unknown Code"
    // instead of "Tanımsız Hesap".
    k.ekleklas(u"999-01"_s, {}, u"Y"_s, amount("1"), {}, 0, 0, {}, {});
    EXPECT_EQ(k.kfisim(3), u"Unknown Code"_s);
}
