// The computations of the voucher window's balancing and VAT keys: the
// balancing amount and the cash line, closing an account's balance, the
// VAT split and the base of a VAT amount with their rounding, and the
// VAT account of a month from the VAT-split rules.
#include "vouchers/VoucherCommands.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "shell/ShellFixture.h"
#include "support/ZTest.h"

#include <QDir>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

Currency amount(const char *text)
{
    return *Currency::fromText(QString::fromLatin1(text));
}

// Gives the side as a word, so a failing comparison prints "debit" or "credit" instead of an
// enum's raw value.
std::string sideName(VoucherSide s) { return s == VoucherSide::Debit ? "debit" : "credit"; }

// Needs no company database: every test on this fixture calls only the pure arithmetic functions.
class VoucherArithmetic : public ZTest {};

// One table row shared by the balancing test and the account closing test. It holds the two
// totals, the debit and credit that the row being edited already has saved, and the expected
// answer: whether a line is needed, and if so its side and amount.
struct BalancingCase {
    const char *what;
    const char *debit, *credit, *rowDebit, *rowCredit;
    bool needed;
    VoucherSide side;
    const char *amount;
};

TEST_F(VoucherArithmetic, BalancingAmountPutsTheDifferenceOnTheSmallerSide)
{
    // Trace of the fifth row: the row's saved credit of 250 is taken out first, leaving debit 1000
    // against credit 0, so a credit of 1000 is needed. In the sixth row, removing the saved debit
    // 800 leaves 200 against 250, so a debit of 50 is needed.
    const BalancingCase cases[] = {
        {"debit 1000, credit 250: a credit of 750", "1000", "250", "0", "0", true,
         VoucherSide::Credit, "750"},
        {"credit larger: a debit", "250", "1000.5", "0", "0", true, VoucherSide::Debit, "750.5"},
        {"balanced: nothing", "1000", "1000", "0", "0", false, VoucherSide::Debit, "0"},
        {"an empty voucher: nothing", "0", "0", "0", "0", false, VoucherSide::Debit, "0"},
        {"a saved credit row edited again is not counted twice", "1000", "250", "0", "250", true,
         VoucherSide::Credit, "1000"},
        {"a saved debit row that made the excess balances by its new side", "1000", "250", "800",
         "0", true, VoucherSide::Debit, "50"},
    };
    for (const BalancingCase &c : cases) {
        SCOPED_TRACE(c.what);
        const BalancingAmount b = VoucherBalancingAmount(amount(c.debit), amount(c.credit),
                                                         amount(c.rowDebit), amount(c.rowCredit));
        EXPECT_EQ(b.needed, c.needed);
        // Side and amount are compared only when a line is needed.
        if (c.needed) {
            EXPECT_EQ(sideName(b.side), sideName(c.side));
            EXPECT_EQ(b.amount, amount(c.amount)) << b.amount.toText().toStdString();
            // Written in place of the row's amounts, it balances the voucher.
            Currency debit = amount(c.debit) - amount(c.rowDebit);
            Currency credit = amount(c.credit) - amount(c.rowCredit);
            (b.side == VoucherSide::Debit ? debit : credit) += b.amount;
            EXPECT_EQ(debit, credit);
        }
    }
}

// The same inputs here are an account's debit and credit sums, and the amount goes opposite the
// balance. In the fourth row, the row's own credit of 300 is removed, so 800 against 0 is a debit
// balance closed by a credit of 800.
TEST_F(VoucherArithmetic, AccountClosingAmountGoesOppositeTheBalance)
{
    const BalancingCase cases[] = {
        {"a debit balance of 500: a credit of 500", "800", "300", "0", "0", true,
         VoucherSide::Credit, "500"},
        {"a credit balance: a debit", "100", "350.25", "0", "0", true, VoucherSide::Debit,
         "250.25"},
        {"a closed account: nothing", "100", "100", "0", "0", false, VoucherSide::Debit, "0"},
        {"the row's own written credit is taken out", "800", "300", "0", "300", true,
         VoucherSide::Credit, "800"},
    };
    for (const BalancingCase &c : cases) {
        SCOPED_TRACE(c.what);
        const BalancingAmount b = AccountClosingAmount(amount(c.debit), amount(c.credit),
                                                       amount(c.rowDebit), amount(c.rowCredit));
        EXPECT_EQ(b.needed, c.needed);
        if (c.needed) {
            EXPECT_EQ(sideName(b.side), sideName(c.side));
            EXPECT_EQ(b.amount, amount(c.amount)) << b.amount.toText().toStdString();
        }
    }
}

// Works on a company database, adding records to the chart of accounts and to the VAT split rule
// table.
class VoucherCommandsTest : public CompanyTest {
protected:
    void addAccount(const QString &code)
    {
        // A fatal assertion here returns only from the helper; the calling test keeps running but
        // is already marked failed.
        ASSERT_TRUE(TryAddNew(gHesplanRs));
        WriteField(gHesplanRs, u"kod"_s, code);
        ASSERT_TRUE(TryUpdate(gHesplanRs));
    }
    // A rule: kdv01 to kdv12 from accounts (missing ones left empty).
    void addRule(const QString &code, float rate, bool perMonth, const QStringList &accounts)
    {
        ASSERT_TRUE(TryAddNew(gOtokdvRs));
        WriteField(gOtokdvRs, u"kod"_s, code);
        // The rate is written to a single-precision field, so lookups read it back as a float
        // widened to double.
        WriteField(gOtokdvRs, u"oran"_s, FieldValue::single(rate));
        WriteField(gOtokdvRs, u"ayla"_s, FieldValue::boolean(perMonth));
        // The field name is "kdv" followed by the month in two digits: index 0 gives kdv01 and
        // index 11 gives kdv12. Months beyond the list's length are not written at all.
        for (int m = 0; m < accounts.size(); ++m)
            WriteField(gOtokdvRs, u"kdv%1"_s.arg(m + 1, 2, 10, QLatin1Char('0')), accounts[m]);
        ASSERT_TRUE(TryUpdate(gOtokdvRs));
    }
};

TEST_F(VoucherArithmetic, CashLineTakesTheCashAccountAndTheTextOfItsSide)
{
    // The cash line takes its account from this global.
    gCashAccount = u"100-01"_s;
    // More debit than credit means money paid out. The cash account is credited with the
    // difference, 1000 - 250 = 750, under the payments text. The reverse case debits it under the
    // receipts text.
    const CashLine pay = CashBalancingLine(amount("1000"), amount("250"));
    ASSERT_TRUE(pay.amount.needed);
    EXPECT_EQ(pay.account, u"100-01"_s);
    EXPECT_EQ(sideName(pay.amount.side), "credit");
    EXPECT_EQ(pay.amount.amount, amount("750"));
    EXPECT_EQ(pay.description, u"Tediyeler Toplamı"_s);

    const CashLine receive = CashBalancingLine(amount("250"), amount("1000"));
    ASSERT_TRUE(receive.amount.needed);
    EXPECT_EQ(sideName(receive.amount.side), "debit");
    EXPECT_EQ(receive.amount.amount, amount("750"));
    EXPECT_EQ(receive.description, u"Tahsilatlar Toplamı"_s);

    // Equal totals need no line, and the account is then left empty too.
    const CashLine none = CashBalancingLine(amount("40"), amount("40"));
    EXPECT_FALSE(none.amount.needed);
    EXPECT_TRUE(none.account.isEmpty());
}

TEST_F(VoucherArithmetic, VatSplitRoundsTheBaseAndKeepsTheRestAsVat)
{
    // Each case gives the gross amount, the rate in percent, the amount decimals, and the expected
    // base and VAT. For example, 100 / 1.18 = 84.7457..., rounded to 84.75, leaving 15.25 as VAT.
    // The float case passes 7.3f widened to double, 7.300000190734863, and must still give a base
    // of exactly 100.
    const struct {
        const char *what;
        const char *gross;
        double rate;
        int decimals;
        const char *base, *vat;
    } cases[] = {
        {"118 at 18 %", "118", 18, 2, "100", "18"},
        {"100 at 18 %: 84.7458 to two decimals", "100", 18, 2, "84.75", "15.25"},
        {"a base of 83.625 exactly: the tie goes to the even 83.62", "100.35", 20, 2, "83.62",
         "16.73"},
        {"a base of 83.875 exactly: the tie goes to the even 83.88", "100.65", 20, 2, "83.88",
         "16.77"},
        {"a base of 0.125: 0.12", "0.15", 20, 2, "0.12", "0.03"},
        {"no amount decimals", "100", 18, 0, "85", "15"},
        {"a rate stored in single precision counts as written", "107.3",
         double(7.3f), 2, "100", "7.3"},
        {"a rate with decimals", "108.75", 8.75, 2, "100", "8.75"},
        {"nothing to split", "0", 18, 2, "0", "0"},
        // 0.003 / 1.18 = 0.0025423...: rounded to four decimals first it made
        // the tie 0.0025 and went down to 0.002.
        {"ExactQuotientIsRoundedOnce, three decimals", "0.003", 18, 3, "0.003", "0"},
        {"ExactQuotientIsRoundedOnce, 8 %", "0.02", 8, 3, "0.019", "0.001"},
        // 1,000.06 / 1.11 = 900.954954...: taken to four decimals first it
        // made the tie 900.9550 and went up to 900.96.
        {"ExactQuotientIsRoundedOnce, 11 %", "1000.06", 11, 2, "900.95", "99.11"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<VatSplit> s = SplitVat(amount(c.gross), c.rate, c.decimals);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->base, amount(c.base)) << s->base.toText().toStdString();
        EXPECT_EQ(s->vat, amount(c.vat)) << s->vat.toText().toStdString();
        // VAT is the remainder of the gross after the rounded base, so the two always add back to
        // the gross.
        EXPECT_EQ(s->base + s->vat, amount(c.gross));
    }
    // A zero, negative or NaN rate gives no split at all rather than a division by it.
    for (double rate : {0.0, -18.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(rate);
        EXPECT_FALSE(SplitVat(amount("118"), rate, 2));
    }
}

TEST_F(VoucherArithmetic, BaseFromVatIsRoundedOnceWithATieToEven)
{
    // The base is the VAT times 100 over the rate, rounded once. For example, 1 at 18 % is
    // 5.5555..., giving 5.56, while 0.25 at 20 % is exactly 1.25 and the tie goes to the even 1.2.
    const struct {
        const char *what;
        const char *vat;
        double rate;
        int decimals;
        const char *base;
    } cases[] = {
        {"18 at 18 %", "18", 18, 2, "100"},
        {"1 at 18 %: 5.5555...", "1", 18, 2, "5.56"},
        {"1.25 exactly, to one decimal: 1.2", "0.25", 20, 1, "1.2"},
        {"1.75 exactly, to one decimal: 1.8", "0.35", 20, 1, "1.8"},
        {"four decimals", "1", 3, 4, "33.3333"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Currency> base = BaseFromVat(amount(c.vat), c.rate, c.decimals);
        ASSERT_TRUE(base);
        EXPECT_EQ(*base, amount(c.base)) << base->toText().toStdString();
    }
    // A zero or negative rate gives no base.
    EXPECT_FALSE(BaseFromVat(amount("18"), 0, 2));
    EXPECT_FALSE(BaseFromVat(amount("18"), -1, 2));
}

TEST_F(VoucherCommandsTest, VatAccountOfTheMonthComesFromTheRule)
{
    // 191-04 and 391-99 are left out of the chart on purpose, so that rules naming them report
    // VatAccountMissing.
    for (const char16_t *code : {u"191", u"191-01", u"191-02", u"191-12", u"600", u"601"})
        addAccount(QString::fromUtf16(code));
    // Monthly accounts 191-01 to 191-12, with March left empty. Of these, only 191-01, 191-02 and
    // 191-12 are in the chart.
    QStringList monthly;
    for (int m = 1; m <= 12; ++m)
        monthly << (m == 3 ? QString() : u"191-%1"_s.arg(m, 2, 10, QLatin1Char('0')));
    // A yearly rule (perMonth false) uses kdv01 in every month. That is why February still gives
    // 191, although kdv02 names 191-02.
    addRule(u"600"_s, 18, false, {u"191"_s, u"191-02"_s});
    addRule(u"601"_s, 8, true, monthly);
    // A rate of 0 gives NoRate, yet the lookup still reports the account 191.
    addRule(u"602"_s, 0, false, {u"191"_s});
    addRule(u"603"_s, 18, false, {u"391-99"_s});
    addRule(u"604"_s, 18, false, {});

    const struct {
        const char *what;
        const char16_t *account;
        int month;
        VatRuleStatus status;
        const char16_t *vatAccount;
        double rate;
    } cases[] = {
        {"one account for the year: kdv01 in any month", u"600", 2, VatRuleStatus::Found, u"191",
         18},
        {"one account for the year, December", u"600", 12, VatRuleStatus::Found, u"191", 18},
        {"an account per month: January", u"601", 1, VatRuleStatus::Found, u"191-01", 8},
        {"an account per month: February", u"601", 2, VatRuleStatus::Found, u"191-02", 8},
        {"an account per month: December", u"601", 12, VatRuleStatus::Found, u"191-12", 8},
        {"an account per month, none named for March", u"601", 3, VatRuleStatus::NoVatAccount,
         u"", 8},
        {"an account per month, named but not in the chart", u"601", 4,
         VatRuleStatus::VatAccountMissing, u"191-04", 8},
        {"no rule for the account", u"320", 5, VatRuleStatus::NoRule, u"", 0},
        {"a rule without a rate", u"602", 5, VatRuleStatus::NoRate, u"191", 0},
        {"a VAT account not in the chart", u"603", 5, VatRuleStatus::VatAccountMissing,
         u"391-99", 18},
        {"a rule naming no VAT account", u"604", 5, VatRuleStatus::NoVatAccount, u"", 18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Status is compared as an int so gtest can print it. The rate is reported even when the
        // account is missing, and is 0 when there is no rule.
        const VatSplitRule rule = LookUpVatSplitRule(QString::fromUtf16(c.account), c.month);
        EXPECT_EQ(int(rule.status), int(c.status));
        EXPECT_EQ(rule.vatAccount, QString::fromUtf16(c.vatAccount));
        EXPECT_DOUBLE_EQ(rule.ratePercent, c.rate);
    }
}

// ReportVatSplitRule shows a message and returns true only for a rule that cannot split. Found and
// NoRule show nothing and return false.
TEST_F(VoucherCommandsTest, ARuleThatCannotSplitIsReportedAndNotSilentlyDropped)
{
    addAccount(u"191"_s);
    addRule(u"600"_s, 18, false, {u"191"_s});
    addRule(u"602"_s, 0, false, {u"191"_s});
    addRule(u"603"_s, 18, false, {u"391-99"_s});
    addRule(u"604"_s, 18, false, {});

    EXPECT_FALSE(ReportVatSplitRule(LookUpVatSplitRule(u"600"_s, 1)));
    EXPECT_FALSE(ReportVatSplitRule(LookUpVatSplitRule(u"700"_s, 1)));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    EXPECT_TRUE(ReportVatSplitRule(LookUpVatSplitRule(u"602"_s, 1)));
    EXPECT_TRUE(ReportVatSplitRule(LookUpVatSplitRule(u"603"_s, 1)));
    EXPECT_TRUE(ReportVatSplitRule(LookUpVatSplitRule(u"604"_s, 1)));
    // Three messages appear in call order. NoRate is informational. A named but missing account is
    // an exclamation, with the account on a second line. A rule naming no account gives the same
    // text without the name.
    ASSERT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.shown()[0].text, u"Otomatik Kdv Oranı Verilmemiş"_s);
    EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
    EXPECT_EQ(dialogs.shown()[1].text, u"Ayrılmış Kdv'yi Yazacak Hesap Bulunamadı\n391-99"_s);
    EXPECT_EQ(dialogs.shown()[1].icon, vbExclamation);
    EXPECT_EQ(dialogs.shown()[2].text, u"Ayrılmış Kdv'yi Yazacak Hesap Bulunamadı"_s);
    // Every message carries the same program title.
    for (const ShownMessage &m : dialogs.shown())
        EXPECT_EQ(m.title, u"Tarvena"_s);
}

} // namespace
