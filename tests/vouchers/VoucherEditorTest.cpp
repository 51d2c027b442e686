// The voucher window's database work: date completion and checks, the
// voucher password, the account cell's branches, line saves with their
// header totals (re-saves, failed writes, the VAT line, two windows on one
// new number, the month lock, journal-numbered vouchers), deletions, a
// voucher another computer changed while a window held it, and a child
// process killed while saving lines.
#include "vouchers/VoucherEditor.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/DatabaseUpdate.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "shell/ShellFixture.h"
#include "support/RealAmounts.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"
#include "vouchers/VoucherCommands.h"
#include "support/CrashChild.h"
#include "vouchers/ChangesMeanwhile.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

#include <array>
#include <map>

using namespace Qt::StringLiterals;

namespace {

class VoucherEditorTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2024;
        gUserName = u"ALI"_s;
        for (const char16_t *kod : {u"100", u"100-01", u"100-02", u"120", u"191", u"191-03",
                                    u"191-04", u"320", u"600"})
            addAccount(QString::fromUtf16(kod));
    }
    static void addAccount(const QString &kod)
    {
        ASSERT_TRUE(TryAddNew(gHesplanRs));
        WriteField(gHesplanRs, u"kod"_s, kod);
        WriteField(gHesplanRs, u"isim"_s, u"HESAP "_s + kod);
        ASSERT_TRUE(TryUpdate(gHesplanRs));
    }
    static OpenVoucherState newVoucher(int32_t number, QDate date = QDate(2024, 3, 15))
    {
        OpenVoucherState v;
        v.number = number;
        v.date = date;
        return v;
    }
    static VoucherLine line(const QString &kod, int64_t debit, int64_t credit, int16_t order)
    {
        VoucherLine l;
        l.account = kod;
        l.debit = Currency::fromUnits(debit);
        l.credit = Currency::fromUnits(credit);
        l.description = u"satış"_s;
        l.order = order;
        return l;
    }
    // Voucher 1 saved by the window: 100-01 debit 100, 600 credit 60 and
    // 320 credit 40 (in that order, returned), its header 100.00 / 100.00.
    static std::array<VoucherLine, 3> savedVoucherOne()
    {
        OpenVoucherState v = newVoucher(1);
        std::array<VoucherLine, 3> l{line(u"100-01"_s, 100, 0, 1), line(u"600"_s, 0, 60, 2),
                                     line(u"320"_s, 0, 40, 3)};
        for (VoucherLine &each : l)
            EXPECT_TRUE(SaveVoucherLine(v, each).saved());
        return l;
    }
    // "fisno borc alacak" of every header, and "fisno kod ba tutar sira"
    // of every line.
    static QStringList headers()
    {
        QStringList out;
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT fisno, borc, alacak, psw FROM fisgen ORDER BY fisno"_s));
        while (!IsEof(r)) {
            out << u"%1 %2 %3"_s.arg(ReadField(r, u"fisno"_s).toLong())
                       .arg(ReadField(r, u"borc"_s).toCurrency().toText(2),
                            ReadField(r, u"alacak"_s).toCurrency().toText(2));
            if (!TryMoveNext(r))
                break;
        }
        return out;
    }
    static QStringList lines()
    {
        QStringList out;
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r,
                                     u"SELECT fisno, kod, ba, tutar, sira, refer FROM fistra ORDER BY fisno, sira, ba"_s));
        while (!IsEof(r)) {
            out << u"%1 %2 %3 %4 %5"_s.arg(ReadField(r, u"fisno"_s).toLong())
                       .arg(ReadField(r, u"kod"_s).toText())
                       .arg(ReadField(r, u"ba"_s).toLong())
                       .arg(ReadField(r, u"tutar"_s).toCurrency().toText(2))
                       .arg(ReadField(r, u"sira"_s).toLong());
            if (!TryMoveNext(r))
                break;
        }
        return out;
    }
};

TEST_F(VoucherEditorTest, DateCompletionMonthLockAndFiscalYear)
{
    const struct Case {
        const char *name;
        const char16_t *typed;
        uint8_t lock;
        int16_t year;
        const char16_t *completed;
        VoucherDateCheck check;
    } cases[] = {
        {"two digits take month and year", u"03", 0, 2006, u"03.07.2006", VoucherDateCheck::Valid},
        {"one digit gives an impossible day", u"3", 0, 2006, u"35.07.2006", VoucherDateCheck::Invalid},
        {"day and month typed", u"03.08", 0, 2006, u"03.08.2006", VoucherDateCheck::Valid},
        {"the locked month fills in", u"03", 9, 2006, u"03.09.2006", VoucherDateCheck::Valid},
        {"another month than the locked one", u"03.08", 9, 2006, u"03.08.2006",
         VoucherDateCheck::OutsideLockedMonth},
        {"the fiscal year fills in", u"03", 0, 2007, u"03.07.2007", VoucherDateCheck::Valid},
        {"a full date of another year", u"03.07.2005", 0, 2006, u"03.07.2005",
         VoucherDateCheck::OutsideFiscalYear},
        {"the locked month but another year", u"15.07.2005", 7, 2006, u"15.07.2005",
         VoucherDateCheck::OutsideFiscalYear},
        {"the 31st of February", u"31.02.2006", 0, 2006, u"31.02.2006", VoucherDateCheck::Invalid},
        {"nine characters", u"03.07.200", 0, 2006, u"03.07.2006", VoucherDateCheck::Valid},
    };
    const QDate today(2006, 7, 15);
    for (const Case &c : cases) {
        gLockedMonth = c.lock;
        gFiscalYear = c.year;
        const QString done = CompleteVoucherDate(QString::fromUtf16(c.typed), today);
        EXPECT_EQ(done, QString::fromUtf16(c.completed)) << c.name;
        EXPECT_EQ(CheckVoucherDate(VoucherDateOfText(done)), c.check) << c.name;
    }
    gFiscalYear = 2006;
    EXPECT_EQ(VoucherDateMessage(VoucherDateCheck::OutsideFiscalYear),
              u"Hatalı Dönem Girişi Yapılıyor.\nFirma Dönemi 2006"_s);
    EXPECT_EQ(VoucherDateMessage(VoucherDateCheck::OutsideLockedMonth),
              u"Ay Kilitlenmiş.\nKilitli Ay Harici Giriş Yapıyorsunuz."_s);
    EXPECT_TRUE(IsHolidayDate(QDate(2006, 7, 15)));
    EXPECT_FALSE(IsHolidayDate(QDate(2006, 7, 14)));
    EXPECT_EQ(HolidayNotice(QDate(2006, 7, 16)),
              u"Tatil gününe denk gelen tarih girdiniz.\n   16 Temmuz 2006 Pazar"_s);
}

// The account's sums beside the line grid count the sides as the trial
// balance does: a line of another side value is on neither side.
TEST_F(VoucherEditorTest, AccountSumsLeaveALineOfAnotherSideOut)
{
    const struct {
        const char16_t *kod;
        int ba;
        int64_t units;
    } postings[] = {{u"100", 0, 100}, {u"100-01", 1, 40}, {u"100-02", 2, 500}, {u"100", 255, 7},
                    {u"120", 1, 9}};
    for (const auto &p : postings)
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fistra (kod, fisno, ba, tutar) VALUES (?1, 1, ?2, ?3)"_s,
                                  {QString::fromUtf16(p.kod), FieldValue::byte(uint8_t(p.ba)),
                                   Currency::fromUnits(p.units)}));
    Currency debit, credit;
    ASSERT_TRUE(AccountLineSums(u"100"_s, &debit, &credit));
    EXPECT_EQ(debit, Currency::fromUnits(100));
    EXPECT_EQ(credit, Currency::fromUnits(40));
}

// A side of the account's lines holding an amount that is no amount (a
// REAL another program left, infinite or beyond the range) has no sum:
// the account's sums are not given, so Ctrl+B closes no balance of 0 for
// it. The sums of an account without such a line are given as ever.
TEST_F(VoucherEditorTest, RegressionAccountSumsOverALineWithoutAnAmountAreNotGiven)
{
    const struct Case {
        const char *name;
        std::vector<std::pair<int, const char *>> lines; // ba, tutar as stored on 100-01
        bool given;
    } cases[] = {
        {"an infinite debit", {{0, "1000000"}, {0, "9e999"}}, false},
        {"+inf and -inf on the credit side", {{1, "9e999"}, {1, "-9e999"}}, false},
        {"a credit beyond the amount range", {{1, "1e30"}}, false},
        {"whole amounts", {{0, "1000000"}, {1, "400000"}}, true},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        for (const auto &[ba, tutar] : c.lines)
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar) "
                                                 u"VALUES ('100-01', 1, %1, %2)"_s.arg(ba).arg(
                                                     QString::fromLatin1(tutar))));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar) "
                                             u"VALUES ('120', 2, 0, 70000)"_s));
        Currency debit, credit;
        EXPECT_EQ(AccountLineSums(u"100"_s, &debit, &credit), c.given) << c.name;
        if (c.given) {
            EXPECT_EQ(debit, Currency::fromUnits(100)) << c.name;
            EXPECT_EQ(credit, Currency::fromUnits(40)) << c.name;
        }
        ASSERT_TRUE(AccountLineSums(u"120"_s, &debit, &credit)) << c.name;
        EXPECT_EQ(debit, Currency::fromUnits(7)) << c.name;
    }
}

TEST_F(VoucherEditorTest, ThePasswordIsStoredHashedAndComparedExactly)
{
    const QString stored = HashVoucherPassword(u"Gizli1"_s);
    EXPECT_FALSE(stored.contains(u"Gizli1"_s));
    EXPECT_LE(stored.size(), 128);
    EXPECT_TRUE(VoucherPasswordMatches(stored, u"Gizli1"_s));
    EXPECT_FALSE(VoucherPasswordMatches(stored, u"GIZLI1"_s));
    EXPECT_FALSE(VoucherPasswordMatches(stored, u"gizli1"_s));
    EXPECT_FALSE(VoucherPasswordMatches(stored, QString(QChar(1))));
    EXPECT_FALSE(VoucherPasswordMatches(stored, QString()));
    // Stored in the clear by an older program.
    EXPECT_TRUE(VoucherPasswordMatches(u"abc"_s, u"abc"_s));
    EXPECT_FALSE(VoucherPasswordMatches(u"abc"_s, u"ABC"_s));
    EXPECT_TRUE(VoucherPasswordMatches(QString(), QString()));

    // The header writes the hash, never the text.
    OpenVoucherState v = newVoucher(1);
    v.password = stored;
    VoucherLine l = line(u"100-01"_s, 10, 0, 1);
    ASSERT_TRUE(SaveVoucherLine(v, l).saved());
    auto h = ReadVoucherHeader(1);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->password, stored);
    EXPECT_TRUE(VoucherPasswordMatches(h->password, u"Gizli1"_s));
}

TEST_F(VoucherEditorTest, TheFourBranchesOfTheAccountCell)
{
    const struct Case {
        const char16_t *typed;
        AccountCellBranch branch;
        const char16_t *formatted;
    } cases[] = {
        {u"10001", AccountCellBranch::Accept, u"100-01"},
        {u"600", AccountCellBranch::Accept, u"600"},
        {u"100", AccountCellBranch::PickByCode, u"100"},
        {u"kasa", AccountCellBranch::PickByName, u""},
        {u"12", AccountCellBranch::PickByName, u"12"},
        {u"1a345", AccountCellBranch::PickByName, u"134-5"},
        {u"12345", AccountCellBranch::NewAccount, u"123-45"},
        {u"120-9", AccountCellBranch::NewAccount, u"120-9"},
    };
    for (const Case &c : cases) {
        QString formatted;
        EXPECT_EQ(ClassifyAccountCell(QString::fromUtf16(c.typed), &formatted), c.branch)
            << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(formatted, QString::fromUtf16(c.formatted));
    }
}

TEST_F(VoucherEditorTest, ResavingALineKeepsItsReferenceAndChangesTheTotalsByTheDifference)
{
    OpenVoucherState v = newVoucher(ProposedVoucherNumber());
    EXPECT_EQ(v.number, 1);
    VoucherLine a = line(u"100-01"_s, 100, 0, 1);
    VoucherLine b = line(u"320"_s, 0, 100, 2);
    ASSERT_EQ(SaveVoucherLine(v, a).outcome, VoucherWrite::Saved);
    ASSERT_EQ(SaveVoucherLine(v, b).outcome, VoucherWrite::Saved);
    const QString ref = a.reference;
    EXPECT_EQ(ref.size(), 8);
    EXPECT_EQ(headers(), QStringList{u"1 100.00 100.00"_s});

    a.debit = Currency::fromUnits(150);
    ASSERT_EQ(SaveVoucherLine(v, a).outcome, VoucherWrite::Saved);
    EXPECT_EQ(a.reference, ref);
    EXPECT_EQ(headers(), QStringList{u"1 150.00 100.00"_s});
    EXPECT_EQ(lines(), (QStringList{u"1 100-01 0 150.00 1"_s, u"1 320 1 100.00 2"_s}));
    EXPECT_EQ(v.debit, Currency::fromUnits(150));
    EXPECT_EQ(v.credit, Currency::fromUnits(100));

    // A line's side follows its amount.
    a.debit = Currency();
    a.credit = Currency::fromUnits(30);
    ASSERT_TRUE(SaveVoucherLine(v, a).saved());
    EXPECT_EQ(headers(), QStringList{u"1 0.00 130.00"_s});
}

TEST_F(VoucherEditorTest, AStoredZeroLineIsRewrittenNotDuplicated)
{
    ASSERT_TRUE(TryAddNew(gFistraRs));
    WriteField(gFistraRs, u"kod"_s, u"600"_s);
    WriteField(gFistraRs, u"fisno"_s, FieldValue(int32_t(4)));
    WriteField(gFistraRs, u"ba"_s, FieldValue::byte(1));
    WriteField(gFistraRs, u"tutar"_s, FieldValue(Currency()));
    WriteField(gFistraRs, u"sira"_s, FieldValue::integer(1));
    WriteField(gFistraRs, u"refer"_s, u"ZEROLINE"_s);
    ASSERT_TRUE(TryUpdate(gFistraRs));
    OpenVoucherState v = newVoucher(4);
    v.claimed = true;
    std::vector<VoucherLine> loaded;
    ASSERT_TRUE(ReadVoucherLines(4, loaded));
    ASSERT_TRUE(ReadVoucherLinesStamp(4, &v.linesStamp));
    ASSERT_EQ(loaded.size(), 1u);
    VoucherLine l = loaded.front();
    l.credit = Currency::fromUnits(50);
    ASSERT_TRUE(SaveVoucherLine(v, l).saved());
    EXPECT_EQ(l.reference, u"ZEROLINE"_s);
    EXPECT_EQ(lines(), QStringList{u"4 600 1 50.00 1"_s});
}

// Runs write with each write of its unit failing in turn (the 1st, the
// 2nd ...) until it goes in: every failure says Failed and leaves the file
// and the window's totals as they were. v takes the state the write left;
// the answer is how many writes failed first.
static int failEachWriteInTurn(OpenVoucherState &v,
                               const std::function<VoucherWriteResult(OpenVoucherState &, int)> &write)
{
    for (int n = 1; n < 10; ++n) {
        const QString before = DatabaseSnapshot(*gDatabase);
        OpenVoucherState copy = v;
        VoucherWriteResult r;
        {
            FailNthWrite guard(n);
            r = write(copy, n);
        }
        if (r.saved()) {
            v = copy;
            return n - 1;
        }
        EXPECT_EQ(r.outcome, VoucherWrite::Failed) << n;
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << n;
        EXPECT_EQ(copy.debit, v.debit) << n;
        EXPECT_EQ(copy.credit, v.credit) << n;
    }
    ADD_FAILURE() << "never written";
    return 10;
}

TEST_F(VoucherEditorTest, AFailedWriteLeavesLinesAndTotalsAsTheyWere)
{
    OpenVoucherState v = newVoucher(1);
    VoucherLine a = line(u"100-01"_s, 100, 0, 1);
    ASSERT_TRUE(SaveVoucherLine(v, a).saved());
    // Each write of the unit (the line, the VAT line, the header) failing in turn.
    const auto saveWithVat = [&a](OpenVoucherState &copy, int n) {
        VoucherLine edited = a;
        edited.debit = Currency::fromUnits(250);
        VoucherLine added = line(u"320"_s, 0, 40, 2);
        const VoucherWriteResult r =
            SaveVoucherLine(copy, n % 2 ? edited : added, PendingVat{u"191-03"_s, Currency::fromUnits(18)});
        if (!r.saved()) {
            EXPECT_EQ(edited.reference, a.reference) << n;
            EXPECT_TRUE(added.reference.isEmpty()) << n;
        }
        return r;
    };
    EXPECT_GT(failEachWriteInTurn(v, saveWithVat), 1);
    EXPECT_EQ(VoucherWriteMessage(VoucherWrite::Failed), u"Hareket Güncellenemiyor.."_s);
    // A line deleted: the deletion or the header's write failing keeps
    // both, so a header never stays apart from its lines.
    const auto deleteA = [&a](OpenVoucherState &copy, int) { return DeleteVoucherLine(copy, a.reference); };
    EXPECT_GT(failEachWriteInTurn(v, deleteA), 1);
    Currency debit, credit;
    ASSERT_TRUE(StoredVoucherSums(1, &debit, &credit));
    const std::optional<VoucherHeader> h = ReadVoucherHeader(1);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->debit, debit);
    EXPECT_EQ(h->credit, credit);
    EXPECT_EQ(v.debit, debit);
    EXPECT_EQ(v.credit, credit);
}

TEST_F(VoucherEditorTest, TheVatLineGoesToTheVatAccountOfTheVouchersMonth)
{
    ASSERT_TRUE(TryAddNew(gOtokdvRs));
    WriteField(gOtokdvRs, u"kod"_s, u"600"_s);
    WriteField(gOtokdvRs, u"oran"_s, FieldValue::single(18));
    WriteField(gOtokdvRs, u"ayla"_s, FieldValue::boolean(true));
    WriteField(gOtokdvRs, u"kdv01"_s, u"191"_s);
    WriteField(gOtokdvRs, u"kdv03"_s, u"191-03"_s);
    WriteField(gOtokdvRs, u"kdv04"_s, u"191-04"_s);
    WriteField(gOtokdvRs, u"kdv05"_s, u"191-05"_s);
    ASSERT_TRUE(TryUpdate(gOtokdvRs));

    const struct Case {
        int month;
        const char16_t *account;
        VatRuleStatus status;
    } cases[] = {
        {3, u"191-03", VatRuleStatus::Found},
        {4, u"191-04", VatRuleStatus::Found},
        {5, u"191-05", VatRuleStatus::VatAccountMissing},
    };
    int32_t number = 1;
    for (const Case &c : cases) {
        const VatSplitRule rule = LookUpVatSplitRule(u"600"_s, c.month);
        EXPECT_EQ(rule.vatAccount, QString::fromUtf16(c.account)) << c.month;
        EXPECT_EQ(rule.status, c.status) << c.month;
        auto split = SplitVat(Currency::fromUnits(118), rule.ratePercent, 2);
        ASSERT_TRUE(split);
        OpenVoucherState v = newVoucher(number, QDate(2024, c.month, 10));
        VoucherLine l = line(u"600"_s, 0, 0, 3);
        l.credit = split->base;
        const QString before = DatabaseSnapshot(*gDatabase);
        const VoucherWriteResult r = SaveVoucherLine(v, l, PendingVat{rule.vatAccount, split->vat});
        if (c.status == VatRuleStatus::Found) {
            ASSERT_TRUE(r.saved());
            ++number;
        } else {
            // Not dropped: nothing at all is written.
            EXPECT_EQ(r.outcome, VoucherWrite::VatAccountMissing);
            EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
        }
    }
    EXPECT_EQ(lines(), (QStringList{u"1 600 1 100.00 3"_s, u"1 191-03 1 18.00 4"_s,
                                    u"2 600 1 100.00 3"_s, u"2 191-04 1 18.00 4"_s}));
    EXPECT_EQ(headers(), (QStringList{u"1 0.00 118.00"_s, u"2 0.00 118.00"_s}));
    EXPECT_EQ(VoucherWriteMessage(VoucherWrite::VatAccountMissing, 0, 0, u"191-05"_s),
              u"Ayrılmış Kdv'yi Yazacak Hesap Bulunamadı\n191-05"_s);
}

TEST_F(VoucherEditorTest, TwoWindowsOnOneNewNumberGetTwoVouchers)
{
    OpenVoucherState first = newVoucher(ProposedVoucherNumber());
    OpenVoucherState second = newVoucher(ProposedVoucherNumber());
    ASSERT_EQ(first.number, 1);
    ASSERT_EQ(second.number, 1);
    VoucherLine a = line(u"100-01"_s, 100, 0, 1);
    VoucherLine b = line(u"120"_s, 70, 0, 1);
    EXPECT_EQ(SaveVoucherLine(first, a).outcome, VoucherWrite::Saved);
    const VoucherWriteResult r = SaveVoucherLine(second, b);
    EXPECT_EQ(r.outcome, VoucherWrite::Renumbered);
    EXPECT_EQ(r.previousNumber, 1);
    EXPECT_EQ(second.number, 2);
    // Later lines of both stay on their own vouchers.
    VoucherLine c = line(u"320"_s, 0, 70, 2);
    EXPECT_EQ(SaveVoucherLine(second, c).outcome, VoucherWrite::Saved);
    VoucherLine d = line(u"320"_s, 0, 100, 2);
    EXPECT_EQ(SaveVoucherLine(first, d).outcome, VoucherWrite::Saved);
    EXPECT_EQ(headers(), (QStringList{u"1 100.00 100.00"_s, u"2 70.00 70.00"_s}));
    EXPECT_EQ(lines(), (QStringList{u"1 100-01 0 100.00 1"_s, u"1 320 1 100.00 2"_s,
                                    u"2 120 0 70.00 1"_s, u"2 320 1 70.00 2"_s}));
    EXPECT_EQ(VoucherWriteMessage(VoucherWrite::Renumbered, 2, 1),
              u"1 Numaralı Fiş Başka Bir Pencereden Kaydedildi.\nFişiniz 2 Numarası İle Kaydedildi."_s);
}

// The window that only proposed a number another window then saved under
// shows nothing of that voucher: F7 and the close leave it whole, and its
// own first line still goes under the next free number.
TEST_F(VoucherEditorTest, RegressionANumberOnlyProposedIsNotTheWindowsToDelete)
{
    OpenVoucherState first = newVoucher(ProposedVoucherNumber());
    OpenVoucherState second = newVoucher(ProposedVoucherNumber());
    ASSERT_EQ(first.number, 1);
    VoucherLine a = line(u"100-01"_s, 100, 0, 1);
    VoucherLine b = line(u"600"_s, 0, 100, 2);
    ASSERT_EQ(SaveVoucherLine(second, a).outcome, VoucherWrite::Saved);
    ASSERT_EQ(SaveVoucherLine(second, b).outcome, VoucherWrite::Saved);
    const QString before = DatabaseSnapshot(*gDatabase);

    bool missing = false;
    EXPECT_EQ(DeleteWholeVoucher(first, &missing).outcome, VoucherWrite::ChangedElsewhere);
    EXPECT_EQ(SaveVoucherHeader(first, true).outcome, VoucherWrite::Saved); // nothing of its own
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(headers(), QStringList{u"1 100.00 100.00"_s});
    EXPECT_EQ(lines(), (QStringList{u"1 100-01 0 100.00 1"_s, u"1 600 1 100.00 2"_s}));

    VoucherLine c = line(u"120"_s, 70, 0, 1);
    const VoucherWriteResult r = SaveVoucherLine(first, c);
    EXPECT_EQ(r.outcome, VoucherWrite::Renumbered);
    EXPECT_EQ(first.number, 2);
    EXPECT_EQ(headers(), (QStringList{u"1 100.00 100.00"_s, u"2 70.00 0.00"_s}));
}

// Lines stored without a header, as a window opened and shows them: its
// writes go to them, under their number, while they are as shown, and
// nothing is written or deleted once another computer changed them.
TEST_F(VoucherEditorTest, RegressionLinesWithoutAHeaderAreWrittenOnlyAsTheWindowShowsThem)
{
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    const auto sql = [&other](const QString &statement) {
        Transaction work(other);
        return TryExecuteSql(other, statement) && work.commit();
    };
    // Voucher 7's lines without their header; voucher 8 is whole.
    const auto company = [] {
        EXPECT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        EXPECT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        EXPECT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fistra (kod, fisno, ba, oto, mik, tutar, sira, aciklama, "
                                  "refer, yenino, babs) VALUES "
                                  "('100-01', 7, 0, 255, 0, 400000, 1, 'kasa', 'L1', 7, ''), "
                                  "('600', 7, 1, 255, 0, 400000, 2, 'satış', 'L2', 7, ''), "
                                  "('120', 8, 0, 255, 0, 100000, 1, 'alıcı', 'L3', 8, ''), "
                                  "('600', 8, 1, 255, 0, 100000, 2, 'satış', 'L4', 8, '')"_s));
        EXPECT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, ack, psw, "
                                             "lastuser, borc, alacak, yenino) VALUES "
                                             "(8, 3, '2024-03-15', 0, '', '', 'ALI', 100000, 100000, 8)"_s));
        StoredVoucher stored;
        EXPECT_EQ(ReadStoredVoucher(7, stored), StateRead::Done);
        OpenVoucherState v = OpenedVoucherState(7, stored);
        v.date = QDate(2024, 3, 15);
        EXPECT_FALSE(v.claimed);
        EXPECT_EQ(v.debit, Currency::fromUnits(40));
        return v;
    };
    const auto shownLine = [] {
        VoucherLine l;
        l.account = u"100-01"_s;
        l.debit = Currency::fromUnits(45);
        l.order = 1;
        l.reference = u"L1"_s;
        return l;
    };
    const struct Writer {
        const char *name;
        std::function<VoucherWriteResult(OpenVoucherState &)> write;
    } writers[] = {
        {"a shown line edited",
         [&](OpenVoucherState &v) {
             VoucherLine l = shownLine();
             return SaveVoucherLine(v, l);
         }},
        {"a new line", [](OpenVoucherState &v) {
             VoucherLine l = line(u"191"_s, 5, 0, 3);
             return SaveVoucherLine(v, l);
         }},
        {"a shown line deleted", [](OpenVoucherState &v) { return DeleteVoucherLine(v, u"L1"_s); }},
        {"F7", [](OpenVoucherState &v) {
             bool missing = false;
             return DeleteWholeVoucher(v, &missing);
         }},
    };
    const struct Change {
        const char *name;
        QString statement;
    } changes[] = {
        {"a shown line moved to voucher 8", u"UPDATE fistra SET fisno = 8, yenino = 8 WHERE refer = 'L1'"_s},
        {"a shown line's note set", u"UPDATE fistra SET babs = 'FATURA 12' WHERE refer = 'L2'"_s},
        {"a header written for the lines",
         u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, ack, psw, lastuser, borc, alacak, yenino) "
         "VALUES (7, 3, '2024-03-15', 0, '', '', 'VELI', 400000, 400000, 7)"_s},
        {"a line added", u"INSERT INTO fistra (kod, fisno, ba, oto, mik, tutar, sira, aciklama, refer, "
                         "yenino, babs) VALUES ('191', 7, 0, 255, 0, 10000, 3, '', 'L5', 7, '')"_s},
    };
    for (const Change &c : changes) {
        for (const Writer &w : writers) {
            OpenVoucherState v = company();
            ASSERT_TRUE(sql(c.statement)) << c.name;
            const QString before = DatabaseSnapshot(*gDatabase);
            EXPECT_EQ(w.write(v).outcome, VoucherWrite::ChangedElsewhere) << c.name << ", " << w.name;
            EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << c.name << ", " << w.name;
        }
    }

    // Unchanged, the lines are the window's: an edited line stays under 7
    // and the header written is their sums; F7 deletes them all.
    OpenVoucherState v = company();
    VoucherLine l = shownLine();
    EXPECT_EQ(SaveVoucherLine(v, l).outcome, VoucherWrite::Saved);
    EXPECT_EQ(v.number, 7);
    EXPECT_EQ(headers(), (QStringList{u"7 45.00 40.00"_s, u"8 10.00 10.00"_s}));
    EXPECT_EQ(lines(), (QStringList{u"7 100-01 0 45.00 1"_s, u"7 600 1 40.00 2"_s, u"8 120 0 10.00 1"_s,
                                    u"8 600 1 10.00 2"_s}));
    v = company();
    bool missing = false;
    EXPECT_EQ(DeleteWholeVoucher(v, &missing).outcome, VoucherWrite::Saved);
    EXPECT_EQ(headers(), QStringList{u"8 10.00 10.00"_s});
    EXPECT_EQ(lines(), (QStringList{u"8 120 0 10.00 1"_s, u"8 600 1 10.00 2"_s}));
    TryCloseDatabase(other);
}

// A side another program left (anything but 0 and 1) is read by one rule:
// missing is debit, any other value credit, as the voucher's totals count
// it; the row shows there and saving it again keeps it there.
TEST_F(VoucherEditorTest, RegressionASideLeftByAnotherProgramReadsAsTheTotalsCountIt)
{
    const struct Case {
        const char *stored;
        bool debit;
    } cases[] = {{"256", false}, {"512", false}, {"-1", false}, {"2", false}, {"NULL", true}};
    for (const Case &c : cases) {
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        OpenVoucherState v = newVoucher(1);
        VoucherLine a = line(u"100-01"_s, 0, 100, 1);
        VoucherLine b = line(u"600"_s, 0, 100, 2);
        ASSERT_TRUE(SaveVoucherLine(v, a).saved());
        ASSERT_TRUE(SaveVoucherLine(v, b).saved());
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fistra SET ba = %1 WHERE sira = 1"_s.arg(
                                                 QString::fromLatin1(c.stored))));
        StoredVoucher stored;
        ASSERT_EQ(ReadStoredVoucher(1, stored), StateRead::Done);
        ASSERT_EQ(stored.lines.size(), 2u);
        const VoucherLine &shown = stored.lines[0];
        EXPECT_EQ(shown.debit, c.debit ? Currency::fromUnits(100) : Currency()) << c.stored;
        EXPECT_EQ(shown.credit, c.debit ? Currency() : Currency::fromUnits(100)) << c.stored;
        EXPECT_EQ(stored.debit, c.debit ? Currency::fromUnits(100) : Currency()) << c.stored;
        EXPECT_EQ(stored.credit, Currency::fromUnits(c.debit ? 100 : 200)) << c.stored;

        OpenVoucherState w = OpenedVoucherState(1, stored);
        VoucherLine again = shown;
        ASSERT_EQ(SaveVoucherLine(w, again).outcome, VoucherWrite::Saved) << c.stored;
        EXPECT_EQ(lines().value(0), u"1 100-01 %1 100.00 1"_s.arg(c.debit ? 0 : 1)) << c.stored;
        EXPECT_EQ(headers(), QStringList{c.debit ? u"1 100.00 100.00"_s : u"1 0.00 200.00"_s}) << c.stored;
    }
}

// A line whose amount another program left as an infinite REAL reads as
// 0, and its side has no sum: no writer puts 0 into the header for it,
// and the window says which voucher and what to do. Typing the line's
// amount again mends the voucher.
TEST_F(VoucherEditorTest, RegressionALineThatIsNoAmountLeavesTheHeaderAsItWas)
{
    const std::array<VoucherLine, 3> saved = savedVoucherOne();
    const VoucherLine &b = saved[1], &c = saved[2];
    LeaveAmounts(1, {{u"320"_s, u"9e999"_s}}, u"1000000"_s, u"1000000"_s);
    Currency d, cr;
    EXPECT_FALSE(StoredVoucherSums(1, &d, &cr));
    EXPECT_TRUE(HasAmountlessLine(1));

    const struct Writer {
        const char *name;
        std::function<VoucherWriteResult(OpenVoucherState &)> write;
    } writers[] = {
        {"another line saved", [](OpenVoucherState &w) {
             VoucherLine l = line(u"120"_s, 5, 0, 4);
             return SaveVoucherLine(w, l);
         }},
        {"another line edited", [&b](OpenVoucherState &w) {
             VoucherLine l = b;
             l.credit = Currency::fromUnits(65);
             return SaveVoucherLine(w, l);
         }},
        {"another line deleted", [&b](OpenVoucherState &w) { return DeleteVoucherLine(w, b.reference); }},
        {"a line with its VAT line (Ctrl+S)", [](OpenVoucherState &w) {
             VoucherLine l = line(u"120"_s, 100, 0, 4);
             return SaveVoucherLine(w, l, PendingVat{u"191-03"_s, Currency::fromUnits(18)});
         }},
        {"the header saved", [](OpenVoucherState &w) {
             w.description = u"kira"_s;
             return SaveVoucherHeader(w);
         }},
    };
    for (const Writer &w : writers) {
        StoredVoucher stored;
        ASSERT_EQ(ReadStoredVoucher(1, stored), StateRead::Done);
        OpenVoucherState open = OpenedVoucherState(1, stored);
        const QString before = DatabaseSnapshot(*gDatabase);
        EXPECT_EQ(w.write(open).outcome, VoucherWrite::AmountUnreadable) << w.name;
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << w.name;
    }
    EXPECT_EQ(headers(), QStringList{u"1 100.00 100.00"_s});
    EXPECT_EQ(VoucherWriteMessage(VoucherWrite::AmountUnreadable, 1),
              u"1 Numaralı Fişte Tutarı Okunamayan Satır Var.\nSatırın Tutarını Fişte Yeniden Giriniz."_s);

    StoredVoucher stored;
    ASSERT_EQ(ReadStoredVoucher(1, stored), StateRead::Done);
    OpenVoucherState open = OpenedVoucherState(1, stored);
    // The credit side has no sum to show, the debit side its 100.00.
    EXPECT_FALSE(open.linesStamp.noDebitSum);
    EXPECT_TRUE(open.linesStamp.noCreditSum);
    EXPECT_EQ(open.debit.toText(2), u"100.00"_s);
    VoucherLine again = c;
    EXPECT_EQ(SaveVoucherLine(open, again).outcome, VoucherWrite::Saved);
    EXPECT_EQ(headers(), QStringList{u"1 100.00 100.00"_s});
    EXPECT_FALSE(HasAmountlessLine(1));
    EXPECT_FALSE(open.linesStamp.noCreditSum);
    EXPECT_EQ(open.credit.toText(2), u"100.00"_s);
}

// Two REALs that are no amount, +inf and -inf, on one side: their sum is
// no amount either (SQLite gives NaN back as NULL), not 0, and a line
// saved beside them leaves the header as it was.
TEST_F(VoucherEditorTest, RegressionInfinitiesOfBothSignsOnOneSideAreNoSum)
{
    savedVoucherOne();
    LeaveAmounts(1, {{u"600"_s, u"9e999"_s}, {u"320"_s, u"-9e999"_s}}, u"1000000"_s, u"1000000"_s);
    Currency d, cr;
    EXPECT_FALSE(StoredVoucherSums(1, &d, &cr));

    StoredVoucher stored;
    ASSERT_EQ(ReadStoredVoucher(1, stored), StateRead::Done);
    OpenVoucherState open = OpenedVoucherState(1, stored);
    const QString before = DatabaseSnapshot(*gDatabase);
    VoucherLine l = line(u"120"_s, 5, 0, 4);
    const VoucherWriteResult r = SaveVoucherLine(open, l);
    EXPECT_EQ(r.outcome, VoucherWrite::AmountUnreadable);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(headers(), QStringList{u"1 100.00 100.00"_s});
    EXPECT_EQ(VoucherWriteMessage(r.outcome, open.number),
              u"1 Numaralı Fişte Tutarı Okunamayan Satır Var.\nSatırın Tutarını Fişte Yeniden Giriniz."_s);
}

// F7 keeps the lines of accounts missing from the chart, and the header
// their sums. When a line it keeps has an amount that is no amount, its
// side has no sum: F7 deletes nothing rather than leave that line under
// a header of 0. A line that is no amount on an account of the chart goes
// with the others.
TEST_F(VoucherEditorTest, RegressionF7DeletesNothingWhenALineItKeepsHasNoAmount)
{
    const struct Case {
        const char *name;
        const char16_t *amountless; // the line whose amount is left as 9e999
        VoucherWrite outcome;
        QStringList linesAfter;     // empty: as before
        QStringList headersAfter;
    } cases[] = {
        {"on the account missing from the chart", u"999", VoucherWrite::AmountUnreadable, {},
         {u"1 100.00 100.00"_s}},
        {"on an account of the chart", u"600", VoucherWrite::Saved, {u"1 999 1 40.00 3"_s},
         {u"1 0.00 40.00"_s}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        OpenVoucherState v = newVoucher(1);
        VoucherLine a = line(u"100-01"_s, 100, 0, 1);
        VoucherLine b = line(u"600"_s, 0, 60, 2);
        VoucherLine m = line(u"999"_s, 0, 40, 3); // no such account in the chart
        for (VoucherLine *l : {&a, &b, &m})
            ASSERT_TRUE(SaveVoucherLine(v, *l).saved()) << c.name;
        LeaveAmounts(1, {{QString::fromUtf16(c.amountless), u"9e999"_s}}, u"1000000"_s, u"1000000"_s);
        StoredVoucher stored;
        ASSERT_EQ(ReadStoredVoucher(1, stored), StateRead::Done) << c.name;
        OpenVoucherState open = OpenedVoucherState(1, stored);
        const QString before = DatabaseSnapshot(*gDatabase);
        const QStringList linesBefore = lines();

        bool missing = false;
        const VoucherWriteResult r = DeleteWholeVoucher(open, &missing);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(headers(), c.headersAfter) << c.name;
        if (c.linesAfter.isEmpty()) {
            EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << c.name;
            EXPECT_EQ(lines(), linesBefore) << c.name;
            EXPECT_EQ(VoucherWriteMessage(r.outcome, open.number),
                      u"1 Numaralı Fişte Tutarı Okunamayan Satır Var.\n"
                      u"Satırın Tutarını Fişte Yeniden Giriniz."_s)
                << c.name;
        } else {
            EXPECT_TRUE(missing) << c.name;
            EXPECT_EQ(lines(), c.linesAfter) << c.name;
        }
    }
}

TEST_F(VoucherEditorTest, TheMonthLockHoldsForEveryWrite)
{
    // Voucher 1 of March, opened while March was locked; then the lock is
    // set to April elsewhere ("Ay Kilidi") while the voucher stays open.
    gLockedMonth = 3;
    OpenVoucherState v = newVoucher(1, QDate(2024, 3, 15));
    VoucherLine a = line(u"100-01"_s, 1305, 0, 1);
    VoucherLine b = line(u"600"_s, 50, 0, 2);
    VoucherLine c = line(u"320"_s, 0, 1355, 3);
    for (VoucherLine *l : {&a, &b, &c})
        ASSERT_TRUE(SaveVoucherLine(v, *l).saved());
    const QStringList headersBefore{u"1 1355.00 1355.00"_s};
    ASSERT_EQ(headers(), headersBefore);
    gLockedMonth = 4;
    const QString before = DatabaseSnapshot(*gDatabase);
    const struct Writer {
        const char *name;
        std::function<VoucherWriteResult(OpenVoucherState &)> write;
    } writers[] = {
        {"a new line", [](OpenVoucherState &w) {
             VoucherLine l = line(u"120"_s, 5, 0, 4);
             return SaveVoucherLine(w, l);
         }},
        {"a line changed", [&a](OpenVoucherState &w) {
             VoucherLine l = a;
             l.debit = Currency::fromUnits(1300);
             return SaveVoucherLine(w, l);
         }},
        {"a line with its VAT line", [](OpenVoucherState &w) {
             VoucherLine l = line(u"120"_s, 100, 0, 4);
             return SaveVoucherLine(w, l, PendingVat{u"191-03"_s, Currency::fromUnits(18)});
         }},
        {"the header", [](OpenVoucherState &w) {
             w.description = u"yeni"_s;
             return SaveVoucherHeader(w, true);
         }},
        {"a line deleted", [&a](OpenVoucherState &w) { return DeleteVoucherLine(w, a.reference); }},
        {"the whole voucher (F7)", [](OpenVoucherState &w) {
             bool missing = true;
             const VoucherWriteResult r = DeleteWholeVoucher(w, &missing);
             EXPECT_FALSE(missing);
             return r;
         }},
    };
    for (const Writer &writer : writers) {
        OpenVoucherState w = v;
        EXPECT_EQ(writer.write(w).outcome, VoucherWrite::DateRefused) << writer.name;
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << writer.name;
        EXPECT_EQ(w.debit, v.debit) << writer.name;
        EXPECT_EQ(w.credit, v.credit) << writer.name;
        EXPECT_EQ(w.linesStamp, v.linesStamp) << writer.name;
    }
    EXPECT_EQ(VoucherWriteMessage(VoucherWrite::DateRefused),
              u"Ay Kilitlenmiş.\nKilitli Ay Harici Giriş Yapıyorsunuz."_s);

    // March unlocked again: the same window writes, and the header follows
    // its lines after each deletion.
    gLockedMonth = 3;
    ASSERT_TRUE(DeleteVoucherLine(v, a.reference).saved());
    EXPECT_EQ(headers(), QStringList{u"1 50.00 1355.00"_s});
    ASSERT_TRUE(DeleteVoucherLine(v, b.reference).saved());
    EXPECT_EQ(headers(), QStringList{u"1 0.00 1355.00"_s});
    EXPECT_EQ(lines(), QStringList{u"1 320 1 1355.00 3"_s});
    gLockedMonth = 0;
    VoucherLine d = line(u"120"_s, 1355, 0, 1);
    EXPECT_TRUE(SaveVoucherLine(v, d).saved());
    EXPECT_EQ(headers(), headersBefore);
}

TEST_F(VoucherEditorTest, AJournalNumberedVoucherIsNeverWritten)
{
    OpenVoucherState v = newVoucher(1);
    VoucherLine a = line(u"100-01"_s, 100, 0, 1);
    ASSERT_TRUE(SaveVoucherLine(v, a).saved());
    v.journal = 12;
    const QString before = DatabaseSnapshot(*gDatabase);
    VoucherLine b = line(u"320"_s, 0, 100, 2);
    bool missing = false;
    EXPECT_EQ(SaveVoucherLine(v, b).outcome, VoucherWrite::ReadOnly);
    EXPECT_EQ(SaveVoucherHeader(v).outcome, VoucherWrite::ReadOnly);
    EXPECT_EQ(DeleteVoucherLine(v, a.reference).outcome, VoucherWrite::ReadOnly);
    EXPECT_EQ(DeleteWholeVoucher(v, &missing).outcome, VoucherWrite::ReadOnly);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

// Vouchers 1, 2 and 3 of one date, type and description (nothing else
// stored), and the state of a window that opened voucher 2, as fis fills
// it; lineOfTwo is voucher 2's debit line as the grid holds it.
static OpenVoucherState threeVouchersAndAWindowOnTheSecond(VoucherLine *lineOfTwo)
{
    EXPECT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
    EXPECT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
    for (int32_t n = 1; n <= 3; ++n) {
        OpenVoucherState v;
        v.number = n;
        v.date = QDate(2024, 3, 15);
        v.description = u"kira"_s;
        VoucherLine a;
        a.account = u"100-01"_s;
        a.debit = Currency::fromUnits(10 * n);
        a.order = 1;
        VoucherLine b;
        b.account = u"320"_s;
        b.credit = Currency::fromUnits(10 * n);
        b.order = 2;
        EXPECT_TRUE(SaveVoucherLine(v, a).saved());
        EXPECT_TRUE(SaveVoucherLine(v, b).saved());
        if (n == 2)
            *lineOfTwo = a;
    }
    const std::optional<VoucherHeader> h = ReadVoucherHeader(2);
    EXPECT_TRUE(h);
    OpenVoucherState w;
    w.number = 2;
    w.type = h->type;
    w.date = h->date;
    w.journal = h->journal;
    w.description = h->description;
    w.password = h->password;
    w.debit = h->debit;
    w.credit = h->credit;
    w.claimed = true;
    w.stored = h;
    EXPECT_TRUE(ReadVoucherLinesStamp(2, &w.linesStamp));
    return w;
}

TEST_F(VoucherEditorTest, AVoucherAnotherComputerChangedMeanwhileIsNotWrittenOver)
{
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    const struct Writer {
        const char *name;
        std::function<VoucherWriteResult(OpenVoucherState &, VoucherLine &)> write;
    } writers[] = {
        {"a new line",
         [](OpenVoucherState &v, VoucherLine &) {
             VoucherLine l;
             l.account = u"600"_s;
             l.credit = Currency::fromUnits(5);
             l.order = 3;
             return SaveVoucherLine(v, l);
         }},
        {"a line edited",
         [](OpenVoucherState &v, VoucherLine &l) {
             l.debit = Currency::fromUnits(35);
             return SaveVoucherLine(v, l);
         }},
        {"the header with the window's own description",
         [](OpenVoucherState &v, VoucherLine &) {
             v.description = u"yeni"_s;
             return SaveVoucherHeader(v);
         }},
        {"a line deleted",
         [](OpenVoucherState &v, VoucherLine &l) { return DeleteVoucherLine(v, l.reference); }},
        {"the whole voucher deleted",
         [](OpenVoucherState &v, VoucherLine &) {
             bool missing = false;
             return DeleteWholeVoucher(v, &missing);
         }},
    };
    for (const ChangeMeanwhile &c : ChangesMeanwhileToVoucher2()) {
        for (const Writer &w : writers) {
            VoucherLine l;
            OpenVoucherState v = threeVouchersAndAWindowOnTheSecond(&l);
            ASSERT_TRUE(c.change(other)) << c.name;
            const QString before = DatabaseSnapshot(*gDatabase);
            const OpenVoucherState kept = v;
            const VoucherWriteResult r = w.write(v, l);
            EXPECT_EQ(r.outcome, c.outcome) << c.name << ", " << w.name;
            EXPECT_TRUE(r.conflict()) << c.name << ", " << w.name;
            EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << c.name << ", " << w.name;
            EXPECT_EQ(v.debit, kept.debit) << c.name << ", " << w.name;
            EXPECT_EQ(v.stored->row, kept.stored->row) << c.name << ", " << w.name;
        }
    }
    EXPECT_EQ(VoucherWriteMessage(VoucherWrite::ChangedElsewhere),
              u"Fiş Başka Bir Bilgisayarda Değiştirilmiş, Kaydedilmedi.\n"
              u"Fişin Güncel Hali Ekrana Getirildi."_s);
    EXPECT_EQ(VoucherConflictMessage(VoucherWrite::DeletedElsewhere, true),
              u"Fiş Başka Bir Bilgisayarda Silinmiş, Silinmedi.\n"
              u"Fişin Güncel Hali Ekrana Getirildi."_s);
    TryCloseDatabase(other);
}

TEST_F(VoucherEditorTest, TheWindowsOwnWritesAreNoConflictButAnotherWindowsAre)
{
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    VoucherLine l;
    OpenVoucherState v = threeVouchersAndAWindowOnTheSecond(&l);
    OpenVoucherState second = v; // another window on the same voucher
    // The window's own description and password, saved and saved again,
    // its own lines written, rewritten and deleted.
    v.description = u"yeni"_s;
    v.password = HashVoucherPassword(u"Gizli"_s);
    ASSERT_EQ(SaveVoucherHeader(v).outcome, VoucherWrite::Saved);
    EXPECT_EQ(ReadVoucherHeader(2)->description, u"yeni"_s);
    l.debit = Currency::fromUnits(25);
    ASSERT_EQ(SaveVoucherLine(v, l).outcome, VoucherWrite::Saved);
    VoucherLine m;
    m.account = u"320"_s;
    m.credit = Currency::fromUnits(5);
    m.order = 3;
    ASSERT_EQ(SaveVoucherLine(v, m).outcome, VoucherWrite::Saved);
    m.babs = u"FATURA 7"_s;
    ASSERT_EQ(SaveVoucherLine(v, m).outcome, VoucherWrite::Saved);
    VoucherLine extra;
    extra.account = u"600"_s;
    extra.credit = Currency::fromUnits(1);
    extra.order = 4;
    ASSERT_EQ(SaveVoucherLine(v, extra).outcome, VoucherWrite::Saved);
    ASSERT_EQ(DeleteVoucherLine(v, extra.reference).outcome, VoucherWrite::Saved);
    // Who saved last is no change of the voucher.
    ASSERT_TRUE(TryExecuteSql(other, u"UPDATE fisgen SET lastuser = 'VELI' WHERE fisno = 2"_s));
    m.description = u"kira"_s;
    ASSERT_EQ(SaveVoucherLine(v, m).outcome, VoucherWrite::Saved);
    EXPECT_EQ(headers(), (QStringList{u"1 10.00 10.00"_s, u"2 25.00 25.00"_s, u"3 30.00 30.00"_s}));
    // The second window read the voucher before the first window's
    // writes: its save would write the old description back and leave
    // the first window's lines out of what it shows.
    const QString before = DatabaseSnapshot(*gDatabase);
    VoucherLine n = m;
    n.reference.clear();
    EXPECT_EQ(SaveVoucherLine(second, n).outcome, VoucherWrite::ChangedElsewhere);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    TryCloseDatabase(other);
}

// Voucher number as the voucher window opens it.
static OpenVoucherState openedAsTheWindowOpensIt(int32_t number)
{
    StoredVoucher stored;
    EXPECT_EQ(ReadStoredVoucher(number, stored), StateRead::Done);
    return OpenedVoucherState(number, stored);
}

// After its own write the window does not read the voucher's lines again
// while nothing has been committed since; every change committed after
// that write, by another computer or by another window of this program,
// is still refused, also those that keep the count of lines and the
// totals.
TEST_F(VoucherEditorTest, AChangeCommittedAfterTheWindowsOwnWriteIsRefusedThoughTheLinesAreNotReadAgain)
{
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    const auto sql = [](DatabaseHandle &db, const QString &statement) {
        Transaction work(db);
        return TryExecuteSql(db, statement) && work.commit();
    };
    std::vector<ChangeMeanwhile> changes = ChangesMeanwhileToVoucher2();
    changes.push_back({"the two lines' order was swapped",
                       [sql](DatabaseHandle &db) {
                           return sql(db, u"UPDATE fistra SET sira = 3 - sira WHERE fisno = 2"_s);
                       },
                       VoucherWrite::ChangedElsewhere, true});
    changes.push_back({"a line was stored again in another record",
                       [sql](DatabaseHandle &db) {
                           return sql(db, u"UPDATE fistra SET rowid = rowid + 1000 "
                                          u"WHERE fisno = 2 AND kod = '320'"_s);
                       },
                       VoucherWrite::ChangedElsewhere, true});
    changes.push_back({"another window of this program saved a line",
                       [](DatabaseHandle &) {
                           OpenVoucherState second = openedAsTheWindowOpensIt(2);
                           VoucherLine l;
                           l.account = u"600"_s;
                           l.credit = Currency::fromUnits(1);
                           l.order = 3;
                           return SaveVoucherLine(second, l).saved();
                       },
                       VoucherWrite::ChangedElsewhere});
    const struct Writer {
        const char *name;
        std::function<VoucherWriteResult(OpenVoucherState &, VoucherLine &)> write;
    } writers[] = {
        {"a new line with its VAT line",
         [](OpenVoucherState &v, VoucherLine &) {
             VoucherLine l = line(u"600"_s, 0, 5, 3);
             return SaveVoucherLine(v, l, PendingVat{u"191-03"_s, Currency::fromUnits(1)});
         }},
        {"a line edited",
         [](OpenVoucherState &v, VoucherLine &l) {
             l.debit = Currency::fromUnits(35);
             return SaveVoucherLine(v, l);
         }},
        {"the header",
         [](OpenVoucherState &v, VoucherLine &) { return SaveVoucherHeader(v); }},
        {"a line deleted",
         [](OpenVoucherState &v, VoucherLine &l) { return DeleteVoucherLine(v, l.reference); }},
    };
    for (const ChangeMeanwhile &c : changes) {
        for (const Writer &w : writers) {
            const std::string name = std::string(c.name) + ", " + w.name;
            VoucherLine l;
            threeVouchersAndAWindowOnTheSecond(&l);
            OpenVoucherState v = openedAsTheWindowOpensIt(2);
            // The window's own write: its state is now the one it wrote.
            l.description = u"kira"_s;
            ASSERT_EQ(SaveVoucherLine(v, l).outcome, VoucherWrite::Saved) << name;
            ASSERT_TRUE(v.changeStamp) << name;
            ASSERT_TRUE(c.change(other)) << name;
            const QString before = DatabaseSnapshot(*gDatabase);
            const VoucherWriteResult r = w.write(v, l);
            EXPECT_EQ(r.outcome, c.outcome) << name;
            EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << name;
        }
    }
    TryCloseDatabase(other);
}

// A voucher read inside a unit of work that is then rolled back is a
// state the file never held: the window's next write compares the lines.
TEST_F(VoucherEditorTest, AVoucherReadInsideAUnitOfWorkThatIsRolledBackIsComparedLineByLine)
{
    VoucherLine l;
    threeVouchersAndAWindowOnTheSecond(&l);
    OpenVoucherState v;
    {
        Transaction work(gDatabase);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fistra SET babs = 'X' WHERE fisno = 2"_s));
        v = openedAsTheWindowOpensIt(2);
    }
    EXPECT_FALSE(v.changeStamp);
    const QString before = DatabaseSnapshot(*gDatabase);
    VoucherLine n = line(u"600"_s, 0, 5, 3);
    EXPECT_EQ(SaveVoucherLine(v, n).outcome, VoucherWrite::ChangedElsewhere);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    // Opened again, it takes the line.
    v = openedAsTheWindowOpensIt(2);
    EXPECT_EQ(SaveVoucherLine(v, n).outcome, VoucherWrite::Saved);
}

// The window brings its lines' fingerprint and totals up to date from
// what it writes: after every write they are what a fresh reading of the
// file finds, a failed write changes neither, and a line whose amount an
// older program left as a REAL is summed as the file sums it.
TEST_F(VoucherEditorTest, TheFingerprintFollowsTheWindowsWritesAsAFreshReadingFindsIt)
{
    OpenVoucherState made = newVoucher(1);
    VoucherLine a = line(u"100-01"_s, 100, 0, 1);
    VoucherLine b = line(u"320"_s, 0, 60, 2);
    ASSERT_TRUE(SaveVoucherLine(made, a).saved());
    ASSERT_TRUE(SaveVoucherLine(made, b).saved());
    // An older program's arithmetic: 0.00005 beyond the cent, as a REAL.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fistra SET tutar = 400000.5 WHERE refer = ?1"_s,
                              {FieldValue(b.reference)}));
    OpenVoucherState v = openedAsTheWindowOpensIt(1);
    ASSERT_EQ(v.linesStamp.inexactAmounts, 1);

    const auto asStored = [&](const std::string &step) {
        VoucherLinesFingerprint f;
        ASSERT_TRUE(ReadVoucherLinesStamp(1, &f)) << step;
        EXPECT_EQ(v.linesStamp, f) << step;
        Currency debit, credit;
        ASSERT_TRUE(StoredVoucherSums(1, &debit, &credit)) << step;
        EXPECT_EQ(v.debit, debit) << step;
        EXPECT_EQ(v.credit, credit) << step;
        const std::optional<VoucherHeader> h = ReadVoucherHeader(1);
        ASSERT_TRUE(h) << step;
        EXPECT_EQ(h->debit, debit) << step;
        EXPECT_EQ(h->credit, credit) << step;
        EXPECT_EQ(v.stored->row, h->row) << step;
        EXPECT_TRUE(v.changeStamp) << step;
    };
    VoucherLine c = line(u"600"_s, 0, 30, 3);
    VoucherLine vatLine;
    ASSERT_EQ(SaveVoucherLine(v, c, PendingVat{u"191-03"_s, Currency::fromUnits(5)}, &vatLine).outcome,
              VoucherWrite::Saved);
    asStored("a new line with its VAT line");
    EXPECT_EQ(vatLine.account, u"191-03"_s);
    EXPECT_EQ(vatLine.credit, Currency::fromUnits(5));
    EXPECT_EQ(vatLine.order, 4);
    EXPECT_FALSE(vatLine.reference.isEmpty());
    a.debit = Currency();
    a.credit = Currency::fromUnits(7);
    ASSERT_EQ(SaveVoucherLine(v, a).outcome, VoucherWrite::Saved);
    asStored("a line's amount moved to the other side");
    {
        const OpenVoucherState kept = v;
        VoucherLine edited = c;
        edited.credit = Currency::fromUnits(31);
        FailNthWrite guard(2);
        ASSERT_EQ(SaveVoucherLine(v, edited).outcome, VoucherWrite::Failed);
        EXPECT_EQ(v.linesStamp, kept.linesStamp);
        EXPECT_EQ(v.changeStamp, kept.changeStamp);
    }
    asStored("a failed write");
    b.credit = Currency::fromUnits(40);
    ASSERT_EQ(SaveVoucherLine(v, b).outcome, VoucherWrite::Saved);
    EXPECT_EQ(v.linesStamp.inexactAmounts, 0);
    asStored("the REAL amount written again");
    ASSERT_EQ(DeleteVoucherLine(v, vatLine.reference).outcome, VoucherWrite::Saved);
    asStored("a line deleted");
    v.description = u"yeni"_s;
    ASSERT_EQ(SaveVoucherHeader(v).outcome, VoucherWrite::Saved);
    asStored("the header");
    c.babs = u"FATURA 3"_s;
    ASSERT_EQ(SaveVoucherLine(v, c).outcome, VoucherWrite::Saved);
    asStored("a line's note");
}

// The company file closed and opened again while a window holds a
// voucher (the database update's Tamam, with or without a step ticked,
// opens the session anew) starts a connection whose counts of commits
// begin again: the window's stamp of the earlier connection tells nothing
// of what another computer committed meanwhile, and the lines are
// compared. The window opened the voucher on a fresh connection, as
// right after the login, whose counts the reopened one repeats.
TEST_F(VoucherEditorTest, RegressionAFileOpenedAgainLetsNoStaleSaveThrough)
{
    const struct Reopen {
        const char *name;
        std::function<bool()> reopen;
    } reopens[] = {
        {"the database update with no step ticked",
         [] { return ApplyDatabaseUpdate({}).outcome == UpdateOutcome::Done; }},
        {"the session closed and opened again",
         [] { return CloseCompanyDatabase() && OpenCompanyDatabase() == CompanyOpenResult::Open; }},
    };
    for (const Reopen &r : reopens) {
        VoucherLine l;
        threeVouchersAndAWindowOnTheSecond(&l);
        ASSERT_TRUE(r.reopen()) << r.name;
        OpenVoucherState v = openedAsTheWindowOpensIt(2);
        ASSERT_TRUE(v.changeStamp) << r.name;
        {
            DatabaseHandle other;
            ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
            ASSERT_TRUE(TryExecuteSql(other, u"UPDATE fistra SET babs = 'FATURA 12' WHERE refer = ?1"_s,
                                      {FieldValue(l.reference)}));
            TryCloseDatabase(other);
        }
        ASSERT_TRUE(r.reopen()) << r.name;
        const QString before = DatabaseSnapshot(*gDatabase);
        l.description = u"kira ödemesi"_s;
        EXPECT_EQ(SaveVoucherLine(v, l).outcome, VoucherWrite::ChangedElsewhere) << r.name;
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << r.name;
        RecordsetHandle rs;
        ASSERT_TRUE(TryOpenRecordset(gDatabase, rs, u"SELECT babs, aciklama FROM fistra WHERE refer = ?1"_s,
                                     {FieldValue(l.reference)}));
        EXPECT_EQ(ReadField(rs, u"babs"_s).toText(), u"FATURA 12"_s) << r.name;
        TryCloseRecordset(rs);
    }
}

// An amount an older program stored as a REAL rounds on its own otherwise
// than inside the voucher's whole sum (10.0001 + 5.00005 is 15.0002 while
// 5.00005 alone is 5.0000). After a write that rewrites or deletes such a
// line the header's totals and the window's fingerprint are the file's
// sums, and after a commit elsewhere the window's next save of an
// untouched line goes in.
TEST_F(VoucherEditorTest, RegressionRemovingTheLastRealAmountLeavesTheTotalsOfTheFile)
{
    const struct Writer {
        const char *name;
        std::function<VoucherWriteResult(OpenVoucherState &, VoucherLine &)> write;
    } writers[] = {
        {"the REAL line deleted",
         [](OpenVoucherState &v, VoucherLine &real) { return DeleteVoucherLine(v, real.reference); }},
        {"the REAL line's amount rewritten",
         [](OpenVoucherState &v, VoucherLine &real) {
             real.debit = Currency::fromRaw(30003);
             return SaveVoucherLine(v, real);
         }},
        {"the REAL line's description rewritten",
         [](OpenVoucherState &v, VoucherLine &real) {
             real.description = u"düzeltildi"_s;
             return SaveVoucherLine(v, real);
         }},
    };
    for (const Writer &w : writers) {
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        // Voucher 3: 10.0001 stored whole and 5.00005 as a REAL on the
        // debit side, 15.0002 on the credit side; voucher 4 elsewhere.
        OpenVoucherState made = newVoucher(3);
        VoucherLine whole = line(u"100-01"_s, 10, 0, 1);
        VoucherLine real = line(u"100-02"_s, 5, 0, 2);
        VoucherLine credit = line(u"320"_s, 0, 15, 3);
        for (VoucherLine *l : {&whole, &real, &credit})
            ASSERT_TRUE(SaveVoucherLine(made, *l).saved()) << w.name;
        OpenVoucherState elsewhere = newVoucher(4);
        VoucherLine another = line(u"600"_s, 0, 1, 1);
        ASSERT_TRUE(SaveVoucherLine(elsewhere, another).saved()) << w.name;
        LeaveRealAmounts(3, whole.account, real.account, credit.account);
        whole.debit = Currency::fromRaw(100001);
        credit.credit = Currency::fromRaw(150002);
        OpenVoucherState v = openedAsTheWindowOpensIt(3);
        ASSERT_EQ(v.linesStamp.inexactAmounts, 1) << w.name;
        ASSERT_EQ(v.debit, Currency::fromRaw(150002)) << w.name;

        ASSERT_EQ(w.write(v, real).outcome, VoucherWrite::Saved) << w.name;
        Currency fileDebit, fileCredit;
        ASSERT_TRUE(StoredVoucherSums(3, &fileDebit, &fileCredit)) << w.name;
        const std::optional<VoucherHeader> h = ReadVoucherHeader(3);
        ASSERT_TRUE(h) << w.name;
        EXPECT_EQ(h->debit, fileDebit) << w.name;
        EXPECT_EQ(h->credit, fileCredit) << w.name;
        EXPECT_EQ(v.debit, fileDebit) << w.name;
        VoucherLinesFingerprint f;
        ASSERT_TRUE(ReadVoucherLinesStamp(3, &f)) << w.name;
        EXPECT_EQ(v.linesStamp, f) << w.name;

        // A commit to another voucher: the window compares its lines.
        another.description = u"başka fiş"_s;
        OpenVoucherState second = openedAsTheWindowOpensIt(4);
        ASSERT_TRUE(SaveVoucherLine(second, another).saved()) << w.name;
        credit.description = u"kasa"_s;
        EXPECT_EQ(SaveVoucherLine(v, credit).outcome, VoucherWrite::Saved) << w.name;
    }
}

TEST_F(VoucherEditorTest, DeletingLinesKeepsTheHeaderInLine)
{
    OpenVoucherState v = newVoucher(1);
    VoucherLine a = line(u"100-01"_s, 100, 0, 1);
    VoucherLine b = line(u"320"_s, 0, 60, 2);
    VoucherLine c = line(u"600"_s, 0, 40, 3);
    for (VoucherLine *l : {&a, &b, &c})
        ASSERT_TRUE(SaveVoucherLine(v, *l).saved());
    ASSERT_TRUE(DeleteVoucherLine(v, b.reference).saved());
    EXPECT_EQ(headers(), QStringList{u"1 100.00 40.00"_s});
    EXPECT_EQ(v.credit, Currency::fromUnits(40));

    // The whole voucher: a line of an account gone from the chart stays.
    ASSERT_TRUE(SeekAccount(u"600"_s));
    ASSERT_TRUE(TryDelete(gHesplanRs));
    bool missing = false;
    ASSERT_TRUE(DeleteWholeVoucher(v, &missing).saved());
    EXPECT_TRUE(missing);
    EXPECT_EQ(lines(), QStringList{u"1 600 1 40.00 3"_s});
    EXPECT_EQ(headers(), QStringList{u"1 0.00 40.00"_s});
    addAccount(u"600"_s);
    ASSERT_TRUE(DeleteWholeVoucher(v, &missing).saved());
    EXPECT_FALSE(missing);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(headers().isEmpty());
}

TEST_F(VoucherEditorTest, ClosingAnEmptyVoucherDeletesItsHeader)
{
    OpenVoucherState v = newVoucher(1);
    VoucherLine a = line(u"100-01"_s, 100, 0, 1);
    ASSERT_TRUE(SaveVoucherLine(v, a).saved());
    ASSERT_TRUE(DeleteVoucherLine(v, a.reference).saved());
    EXPECT_EQ(headers(), QStringList{u"1 0.00 0.00"_s});
    ASSERT_TRUE(SaveVoucherHeader(v, true).saved());
    EXPECT_TRUE(headers().isEmpty());
}

// The child of the crash test: saves lines into the company given in the
// environment until it is killed, telling each save on its output.
TEST_F(VoucherEditorTest, CrashChildSavesLinesUntilKilled)
{
    const QString folder = qEnvironmentVariable("ZIDURARA_FIS_CRASH_DATA");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by KilledWhileSavingLeavesEveryHeaderEqualToItsLines";
    resetCompanySession();
    gDataPath = folder;
    gCompanyCode = u"CRASH"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    gFiscalYear = 2024;
    QRandomGenerator random(7);
    std::map<int32_t, OpenVoucherState> vouchers;
    std::map<int32_t, std::vector<VoucherLine>> saved;
    for (int i = 0;; ++i) {
        const int32_t n = 1 + int32_t(random.bounded(5));
        auto it = vouchers.find(n);
        if (it == vouchers.end())
            it = vouchers.emplace(n, newVoucher(n)).first;
        std::vector<VoucherLine> &done = saved[n];
        VoucherLine l;
        if (!done.empty() && random.bounded(3) == 0) {
            l = done[size_t(random.bounded(int(done.size())))];
            l.debit = l.debit.isZero() ? Currency() : Currency::fromUnits(1 + random.bounded(900));
            l.credit = l.debit.isZero() ? Currency::fromUnits(1 + random.bounded(900)) : Currency();
        } else {
            l = line(random.bounded(2) ? u"100-01"_s : u"320"_s, 0, 0, int16_t(done.size() + 1));
            (random.bounded(2) ? l.debit : l.credit) = Currency::fromUnits(1 + random.bounded(900));
        }
        std::optional<PendingVat> vat;
        if (random.bounded(4) == 0)
            vat = PendingVat{u"191-03"_s, Currency::fromUnits(1 + random.bounded(50))};
        const bool isNew = l.reference.isEmpty();
        ASSERT_TRUE(SaveVoucherLine(it->second, l, vat).saved());
        if (isNew)
            done.push_back(l);
        else
            for (VoucherLine &d : done)
                if (d.reference == l.reference)
                    d = l;
        printf("saved %d\n", i);
        fflush(stdout);
    }
}

TEST_F(VoucherEditorTest, KilledWhileSavingLeavesEveryHeaderEqualToItsLines)
{
    // The company the child writes, made here with the chart.
    const QString folder = tempDir() + u"crash/"_s;
    ASSERT_TRUE(QDir().mkpath(folder + u"CRASH"_s));
    resetCompanySession();
    gDataPath = folder;
    gCompanyCode = u"CRASH"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    for (const char16_t *kod : {u"100-01", u"320", u"191-03"})
        addAccount(QString::fromUtf16(kod));
    resetCompanySession();

    for (int round = 0; round < 3; ++round) {
        // Killed after a random number of saves, wherever it then is.
        const int saves = 5 + int(QRandomGenerator::global()->bounded(40));
        const KilledChild child =
            RunChildAndKill(u"VoucherEditorTest.CrashChildSavesLinesUntilKilled"_s,
                            {{u"ZIDURARA_FIS_CRASH_DATA"_s, folder}}, "saved ", saves);
        ASSERT_TRUE(child.reached) << child.out.toStdString() << child.err.toStdString();
    }

    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    RecordsetHandle r;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, r,
                                 u"SELECT count(*) AS c, SUM(CASE WHEN borc <> "
                                 "(SELECT COALESCE(SUM(CASE WHEN ba=0 THEN tutar ELSE 0 END),0) FROM fistra WHERE fisno=h.fisno) "
                                 "OR alacak <> "
                                 "(SELECT COALESCE(SUM(CASE WHEN ba<>0 THEN tutar ELSE 0 END),0) FROM fistra WHERE fisno=h.fisno) "
                                 "THEN 1 ELSE 0 END) AS bad FROM fisgen h"_s));
    EXPECT_GT(ReadField(r, u"c"_s).toLong(), 0);
    EXPECT_EQ(ReadField(r, u"bad"_s).toLong(), 0);
    // No line without its header.
    RecordsetHandle orphans;
    ASSERT_TRUE(TryOpenRecordset(gDatabase, orphans,
                                 u"SELECT count(*) AS c FROM fistra WHERE fisno NOT IN (SELECT fisno FROM fisgen)"_s));
    EXPECT_EQ(ReadField(orphans, u"c"_s).toLong(), 0);
}

} // namespace
