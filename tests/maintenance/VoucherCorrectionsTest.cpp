// The corrections of stored vouchers and the voucher copy: each operation
// over its cases (refusals that write nothing, questions, a failure half
// way that leaves header and lines together, a voucher another computer
// changes while the question is on screen), and the window duzelt in its
// five modes driven through its boxes and keys.
#include "maintenance/VoucherCorrections.h"
#include "maintenance/duzelt.h"
#include "support/TextFit.h"

#include "VoucherBooksFixture.h"
#include "accounts/AccountTotals.h"
#include "accounts/AccountsWindows.h"
#include "accounts/yhesap.h"
#include "controls/xtext.h"
#include "core/VoucherSums.h"
#include "shell/WindowRegistry.h"
#include "support/ModalDriver.h"
#include "support/RealAmounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Most vouchers are dated 15 March 2024, inside month 3, which the tests setting gLockedMonth to 3
// use as the month that needs no question.
const QDate kMarch(2024, 3, 15);

// Every test starts with accounts 100, 100-01, 320 and 600, and level structure "323 " with
// separator "-", under which a typed "10001" is formatted as "100-01".
class VoucherCorrectionsTest : public VoucherBooksTest {
protected:
    void SetUp() override
    {
        VoucherBooksTest::SetUp();
        gLevelStructure = u"323 "_s;
        gLevelSeparator = u"-"_s;
        for (const char16_t *kod : {u"100", u"100-01", u"320", u"600"})
            addAccount(QString::fromUtf16(kod));
    }
    // Answers every question with the next of answers and records it.
    AskUser answering(QList<bool> answers)
    {
        // The list is copied into the lambda and consumed by takeFirst; once it is empty, every
        // further question is answered No, and asked then grows longer than the answers.
        return [this, answers](const QString &q, int, const QString &) mutable {
            asked << q;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
    }
    static QStringList chart()
    {
        // The chart's codes in order, for checking which accounts a code change left.
        return rows(u"SELECT kod FROM hesplan ORDER BY kod"_s, {u"kod"_s});
    }
    // Books holding voucher 3 of March alone: 10 on 100-01 and 5 on 100
    // debit against 15 on 320, for another program's amounts to be left in.
    static void onlyVoucher3()
    {
        // Clears all three tables, totals included, so the company holds voucher 3 alone and no
        // earlier totals.
        for (const char *table : {"fisgen", "fistra", "hestoplam"})
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM "_s + QLatin1String(table)));
        addHeader(3, kMarch);
        addLine(3, u"100-01"_s, 0, u"10"_s);
        addLine(3, u"100"_s, 0, u"5"_s);
        addLine(3, u"320"_s, 1, u"15"_s);
    }
    static QStringList totals()
    {
        return rows(u"SELECT * FROM hestoplam ORDER BY kod"_s,
                    {u"kod"_s, u"bmar"_s, u"amar"_s, u"aara"_s, u"gmik"_s, u"cmik"_s});
    }
    // The questions in the order they were asked; each case clears it first.
    QStringList asked;
};

TEST_F(VoucherCorrectionsTest, NumberChange)
{
    const struct Case {
        const char *name;
        int64_t oldNumber, newNumber;
        int failWrite;           // 0: none
        QList<bool> answers;
        const char16_t *message; // empty: nothing shown
        QStringList numbers;     // header and line numbers afterwards
    } cases[] = {
        {"moves header and lines", 1, 7, 0, {}, u"Fiş No Değiştirildi", {u"7 2 7 2 2"_s}},
        {"number taken", 1, 2, 0, {}, u"Yeni Fiş'te Kayıtlı Fiş Var\nYeni Bir Fiş No Seçiniz.",
         {u"1 2 1 2 2"_s}},
        {"the same number", 1, 1, 0, {}, u"Yeni Fiş'te Kayıtlı Fiş Var\nYeni Bir Fiş No Seçiniz.",
         {u"1 2 1 2 2"_s}},
        {"number 0", 1, 0, 0, {}, u"Yeni Fiş No 1 'den küçük olamaz.\nYeni Bir Fiş No Seçiniz.",
         {u"1 2 1 2 2"_s}},
        {"old voucher missing", 5, 9, 0, {}, u"Seçilen Fiş Bulunamadı\nYeni Bir Fiş No Seçiniz.",
         {u"1 2 1 2 2"_s}},
        {"a failure on the lines", 1, 7, 2, {},
         u"Fiş No Değiştirilemedi.\nKayıtlar Eski Halinde Bırakıldı.", {u"1 2 1 2 2"_s}},
        {"journal-numbered, No", 2, 8, 0, {false}, u"", {u"1 2 1 2 2"_s}},
        {"journal-numbered, Yes", 2, 8, 0, {true}, u"Fiş No Değiştirildi", {u"1 8 1 8 8"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        addHeader(1, kMarch, 3, 0, u"10"_s, u"0"_s);
        addLine(1, u"100"_s, 0, u"10"_s);
        addVoucher(2, kMarch, 3, u"5"_s, 4);
        asked.clear();
        CorrectionResult r;
        {
            // FailNthWrite(0) fails nothing; with 2, the second write, on the lines, fails, and
            // the header must be back at 1 as well.
            FailNthWrite fault(c.failWrite);
            r = ChangeVoucherNumber(c.oldNumber, c.newNumber, answering(c.answers));
        }
        EXPECT_EQ(r.message, QString::fromUtf16(c.message));
        const QStringList h = rows(u"SELECT fisno FROM fisgen ORDER BY rowid"_s, {u"fisno"_s});
        const QStringList l = rows(u"SELECT fisno FROM fistra ORDER BY rowid"_s, {u"fisno"_s});
        // Headers and lines are joined into one row, so a moved header with unmoved lines would
        // show.
        EXPECT_EQ(QStringList{(h + l).join(u' ')}, c.numbers);
        // Equal counts prove exactly the expected questions were asked: no answer left over and no
        // extra question.
        EXPECT_EQ(asked.size(), c.answers.size());
    }
    // After the loop, asked holds the question of the last case, about voucher 2's journal number
    // 4.
    EXPECT_EQ(asked.value(0), u"2 Nolu Fişe Yevmiye No Verilmiş (Yev.No:4).\nYine de Değiştirilsin mi ?"_s);
}

TEST_F(VoucherCorrectionsTest, DateAndTypeChange)
{
    addVoucher(1, kMarch);
    addVoucher(2, kMarch, 3, u"5"_s, 9);
    // With month 3 locked, an April date asks a question; the 2025 date of a later case asks a
    // second one as well, so both Yes answers are used.
    gLockedMonth = 3;
    const struct Case {
        const char *name;
        std::function<CorrectionResult(const AskUser &)> run;
        QList<bool> answers;
        const char16_t *message;
        const char16_t *header1; // "tip tarih" of voucher 1 afterwards
    } cases[] = {
        {"date", [](const AskUser &a) { return ChangeVoucherDate(1, u"20.03.2024"_s, a); }, {},
         u"Tarih Değiştirildi", u"3 2024-03-20"},
        {"impossible date", [](const AskUser &a) { return ChangeVoucherDate(1, u"31.02.2024"_s, a); },
         {}, u"Hatalı Tarih\nTarihi Düzeltiniz", u"3 2024-03-20"},
        {"no such voucher", [](const AskUser &a) { return ChangeVoucherDate(5, u"20.03.2024"_s, a); },
         {}, u"Tarihi Değişecek Fişi Seçiniz.", u"3 2024-03-20"},
        {"outside the locked month, No",
         [](const AskUser &a) { return ChangeVoucherDate(1, u"20.04.2024"_s, a); }, {false}, u"",
         u"3 2024-03-20"},
        {"outside the locked month and the year, Yes twice",
         [](const AskUser &a) { return ChangeVoucherDate(1, u"20.04.2025"_s, a); }, {true, true},
         u"Tarih Değiştirildi", u"3 2025-04-20"},
        {"type to Kapanış", [](const AskUser &a) { return ChangeVoucherType(1, 5, a); }, {},
         u"Tip Değiştirildi", u"5 2025-04-20"},
        {"no type chosen", [](const AskUser &a) { return ChangeVoucherType(1, -1, a); }, {},
         u"Yeni Tipi Seçiniz.", u"5 2025-04-20"},
        {"type of a missing voucher", [](const AskUser &a) { return ChangeVoucherType(5, 1, a); },
         {}, u"Tipi Değişecek Fişi Seçiniz.", u"5 2025-04-20"},
        {"type to Açılış", [](const AskUser &a) { return ChangeVoucherType(1, 0, a); }, {},
         u"Tip Değiştirildi", u"0 2025-04-20"},
    };
    // The cases run in order on the same voucher 1, so each expected "tip tarih" carries what
    // earlier cases left: 20 March stays through the refusals until the two Yes answers move it to
    // 20 April 2025, and the type changes keep that date.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        const CorrectionResult r = c.run(answering(c.answers));
        EXPECT_EQ(r.message, QString::fromUtf16(c.message));
        EXPECT_EQ(asked.size(), c.answers.size());
        EXPECT_EQ(rows(u"SELECT fistip, tarih FROM fisgen WHERE fisno = 1"_s, {u"fistip"_s, u"tarih"_s}),
                  QStringList{QString::fromUtf16(c.header1)});
    }
    // A journal-numbered voucher is asked about; No leaves it.
    asked.clear();
    // Voucher 2 has journal number 9, so a type change asks first; No gives an empty message and
    // leaves type 3.
    EXPECT_EQ(ChangeVoucherType(2, 1, answering({false})).message, QString());
    EXPECT_EQ(asked, QStringList{u"2 Nolu Fişe Yevmiye No Verilmiş (Yev.No:9).\nYine de Değiştirilsin mi ?"_s});
    EXPECT_EQ(rows(u"SELECT fistip FROM fisgen WHERE fisno = 2"_s, {u"fistip"_s}), QStringList{u"3"_s});
}

// A date or type change is one unit of work: cut at any of its writes it
// says so and leaves the company as it was, and once it goes through the
// header holds the new value.
TEST_F(VoucherCorrectionsTest, ADateOrTypeChangeCutAtAnyWriteLeavesNothing)
{
    addVoucher(1, kMarch);
    addVoucher(2, kMarch);
    const struct Case {
        const char *name;
        std::function<CorrectionResult(const AskUser &)> run;
        const char16_t *failure;
        const char16_t *header; // "tip tarih" of voucher 1 afterwards
    } cases[] = {
        {"date", [](const AskUser &a) { return ChangeVoucherDate(1, u"20.03.2024"_s, a); },
         u"Tarih Değişikliği Yapılamadı", u"3 2024-03-20"},
        {"type", [](const AskUser &a) { return ChangeVoucherType(1, 1, a); },
         u"Tip Değişikliği Yapılamadı", u"1 2024-03-20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The snapshot is taken per case, as the type case runs on the date the date case left.
        const QString before = snapshot();
        int n = 1;
        // Fault n fails the n-th write; each failing run must give the case's message and leave
        // the snapshot, until n passes the change's write count and the change succeeds.
        for (;; ++n) {
            FailNthWrite fault(n);
            const CorrectionResult r = c.run(answering({}));
            if (r.changed)
                break;
            EXPECT_EQ(r.message, QString::fromUtf16(c.failure));
            ASSERT_EQ(snapshot(), before) << "fault at write " << n;
            ASSERT_LT(n, 10);
        }
        // n of at least 2 shows that the first write was failed at least once, so a fault was
        // really exercised.
        EXPECT_GE(n, 2);
        EXPECT_EQ(rows(u"SELECT fistip, tarih FROM fisgen WHERE fisno = 1"_s, {u"fistip"_s, u"tarih"_s}),
                  QStringList{QString::fromUtf16(c.header)});
        // Voucher 2 keeps its date and type: only voucher 1 changed.
        EXPECT_EQ(rows(u"SELECT fistip, tarih FROM fisgen WHERE fisno = 2"_s, {u"fistip"_s, u"tarih"_s}),
                  QStringList{u"3 2024-03-15"_s});
    }
}

TEST_F(VoucherCorrectionsTest, AVoucherAnotherComputerChangesDuringTheQuestionIsLeftAsItIs)
{
    // A second connection to the company file, whose statements commit apart from gDatabase.
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    gLockedMonth = 3;
    const struct Case {
        const char *name;
        std::function<CorrectionResult(const AskUser &)> run;
        const char16_t *meanwhile; // committed by the other computer while asked
        const char16_t *message;
    } cases[] = {
        {"a date outside the locked month while journal numbers are given",
         [](const AskUser &a) { return ChangeVoucherDate(1, u"20.04.2024"_s, a); },
         u"UPDATE fisgen SET yevno = 1 WHERE fisno = 1",
         u"Tarih Değişikliği Yapılamadı\nFiş Başka Bir Bilgisayarda Değiştirilmiş."},
        {"the type of a journal-numbered voucher while its date changes",
         [](const AskUser &a) { return ChangeVoucherType(2, 1, a); },
         u"UPDATE fisgen SET tarih = '2024-03-20' WHERE fisno = 2",
         u"Tip Değişikliği Yapılamadı\nFiş Başka Bir Bilgisayarda Değiştirilmiş."},
        {"the number of a journal-numbered voucher while its journal number changes",
         [](const AskUser &a) { return ChangeVoucherNumber(2, 8, a); },
         u"UPDATE fisgen SET yevno = 12 WHERE fisno = 2",
         u"Fiş No Değiştirilemedi.\nFiş Başka Bir Bilgisayarda Değiştirilmiş."},
        {"the number of a journal-numbered voucher deleted meanwhile",
         [](const AskUser &a) { return ChangeVoucherNumber(2, 8, a); },
         u"DELETE FROM fisgen WHERE fisno = 2",
         u"Fiş No Değiştirilemedi.\nFiş Başka Bir Bilgisayarda Silinmiş."},
        {"a copy onto a voucher given a journal number meanwhile",
         [](const AskUser &a) { return CopyVoucher(1, 3, QString(), 3, a); },
         u"UPDATE fisgen SET yevno = 1 WHERE fisno = 3",
         u"Fiş Kopyalanamadı.\nYeni Fiş Başka Bir Bilgisayarda Değişti.\nKayıtlar Eski Halinde Bırakıldı."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        // Voucher 2 has journal number 9, so number and type changes on it ask; voucher 3 exists,
        // so a copy onto it asks whether to append.
        addVoucher(1, kMarch);
        addVoucher(2, kMarch, 3, u"5"_s, 9);
        addVoucher(3, kMarch);
        QString meanwhile;
        bool changed = false;
        // The first question runs the case's statement on the other connection and records the
        // books as they then stand; every question is answered Yes, so only the other change can
        // stop the correction.
        const AskUser ask = [&](const QString &, int, const QString &) {
            if (!changed) {
                changed = true;
                EXPECT_TRUE(TryExecuteSql(other, QString::fromUtf16(c.meanwhile)));
                meanwhile = snapshot();
            }
            return true;
        };
        const CorrectionResult r = c.run(ask);
        // Each case must reach a question, or the other connection never writes.
        ASSERT_TRUE(changed);
        EXPECT_EQ(r.message, QString::fromUtf16(c.message));
        EXPECT_FALSE(r.changed);
        // The books must equal the state right after the other connection's write, so the refused
        // correction wrote nothing of its own.
        EXPECT_EQ(snapshot(), meanwhile);
    }
    TryCloseDatabase(other);
}

TEST_F(VoucherCorrectionsTest, AccountCodeChange)
{
    // Under structure "323 ", typed "10001" becomes "100-01" and "1 0 0" becomes "100", the same
    // code as the old one.
    const struct Case {
        const char *name;
        const char16_t *oldTyped, *newTyped;
        bool deleteOld;
        QList<bool> answers;
        const char16_t *dialogAnswer; // what yhesap makes; null: not opened
        int failWrite;
        const char16_t *message;
        QStringList lineCodes;
        QStringList chartAfter;
    } cases[] = {
        {"bare digits, into an existing account", u"100", u"10001", false, {true}, nullptr, 0,
         u"Hesap Kodu Değişimi Tamamlandı\nKontrol İşlemlerini Çalıştırmayı Unutmayınız",
         {u"100-01"_s, u"100-01"_s, u"320"_s}, {u"100"_s, u"100-01"_s, u"320"_s, u"600"_s}},
        {"No to the existing account", u"100", u"100-01", false, {false}, nullptr, 0, u"",
         {u"100"_s, u"100"_s, u"320"_s}, {u"100"_s, u"100-01"_s, u"320"_s, u"600"_s}},
        {"the same code once formatted", u"100", u"1 0 0", false, {}, nullptr, 0,
         u"Yeni Hesap Kodu Eski Hesap Kodu İle Aynı.\nHesap Kodu Değiştirilmedi.",
         {u"100"_s, u"100"_s, u"320"_s}, {u"100"_s, u"100-01"_s, u"320"_s, u"600"_s}},
        {"old account missing", u"150", u"100", false, {}, nullptr, 0,
         u"Değişiştirilecek Hesap Bulunamadı", {u"100"_s, u"100"_s, u"320"_s},
         {u"100"_s, u"100-01"_s, u"320"_s, u"600"_s}},
        {"yhesap cancelled", u"100", u"102", false, {}, u"", 0,
         u"Yeni Hesap Kodu Hesap Planında Yok.\nHesap Kodu Değiştirilmedi.",
         {u"100"_s, u"100"_s, u"320"_s}, {u"100"_s, u"100-01"_s, u"320"_s, u"600"_s}},
        {"yhesap makes the account, old one deleted", u"100", u"102", true, {}, u"102", 0,
         u"Hesap Kodu Değişimi Tamamlandı\nKontrol İşlemlerini Çalıştırmayı Unutmayınız",
         {u"102"_s, u"102"_s, u"320"_s}, {u"100-01"_s, u"102"_s, u"320"_s, u"600"_s}},
        {"deleting the old account fails: the lines stay", u"100", u"600", true, {true}, nullptr, 2,
         u"Hesap Kodu Değiştirilemedi.\nKayıtlar Eski Halinde Bırakıldı.",
         {u"100"_s, u"100"_s, u"320"_s}, {u"100"_s, u"100-01"_s, u"320"_s, u"600"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM hesplan"_s));
        for (const char16_t *kod : {u"100", u"100-01", u"320", u"600"})
            addAccount(QString::fromUtf16(kod));
        // Voucher 1 gets a third line, a debit of 1 on 100, so the sorted line codes start as 100,
        // 100, 320.
        addVoucher(1, kMarch);
        addLine(1, u"100"_s, 0, u"1"_s);
        asked.clear();
        bool opened = false;
        CorrectionResult r;
        {
            // With failWrite 2, the second write fails; in that case the lines must stay on 100
            // and the chart must keep 100.
            FailNthWrite fault(c.failWrite);
            r = ChangeAccountCode(
                QString::fromUtf16(c.oldTyped), QString::fromUtf16(c.newTyped), c.deleteOld,
                answering(c.answers), [&](const QString &typed) {
                    opened = true;
                    EXPECT_EQ(typed, QString::fromUtf16(c.newTyped));
                    const QString made = QString::fromUtf16(c.dialogAnswer);
                    if (!made.isEmpty())
                        addAccount(made);
                    return made;
                });
        }
        EXPECT_EQ(r.message, QString::fromUtf16(c.message));
        // A null dialogAnswer means the callback must not run; an empty text means it runs and
        // makes nothing.
        EXPECT_EQ(opened, c.dialogAnswer != nullptr);
        EXPECT_EQ(rows(u"SELECT kod FROM fistra ORDER BY kod"_s, {u"kod"_s}), c.lineCodes);
        EXPECT_EQ(chart(), c.chartAfter);
    }
}

TEST_F(VoucherCorrectionsTest, CopyIntoANewVoucher)
{
    addHeader(4, QDate(2024, 12, 2), 1, 6, u"999"_s, u"999"_s); // totals unlike its lines
    addLine(4, u"100"_s, 0, u"150"_s, 2.5);
    addLine(4, u"320"_s, 1, u"-150"_s, -1.5);
    // Every header gets a password and a last user, which the copy's header must not take over.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fisgen SET psw = 'x', lastuser = 'ALI'"_s));
    // An existing totals row: the quantity is still added.
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"320"_s, 1, Currency::fromUnits(1), kMarch, 4.0));

    // No question is asked, as voucher 9 does not exist yet.
    const CorrectionResult r = CopyVoucher(4, 9, u"10.03.2024"_s, 2, answering({}));
    EXPECT_EQ(r.message, u"Fiş Kopyalama Tamamlandı"_s);
    EXPECT_TRUE(asked.isEmpty());
    // The new header has the typed type and date, no journal number, the source's description,
    // empty password and last user, and totals of 150 from its lines instead of the source's 999.
    EXPECT_EQ(rows(u"SELECT * FROM fisgen WHERE fisno = 9"_s,
                   {u"fistip"_s, u"tarih"_s, u"yevno"_s, u"ack"_s, u"psw"_s, u"lastuser"_s,
                    u"borc"_s, u"alacak"_s, u"yenino"_s}),
              QStringList{u"2 2024-03-10 0 FİŞ 4   150.00 150.00 0"_s});
    const QStringList copied =
        rows(u"SELECT * FROM fistra WHERE fisno = 9 ORDER BY rowid"_s,
             {u"kod"_s, u"ba"_s, u"tutar"_s, u"mik"_s, u"oto"_s, u"sira"_s, u"aciklama"_s, u"babs"_s});
    // The credit of -150 is stored as 150; quantities are copied, order numbers become 0 and oto
    // becomes 255.
    EXPECT_EQ(copied, (QStringList{u"100 0 150.00 2.5 255 0 satır "_s,
                                   u"320 1 150.00 -1.5 255 0 satır "_s}));
    const QStringList refs = rows(u"SELECT refer FROM fistra"_s, {u"refer"_s});
    // The two copies get references of their own: four lines, four distinct references.
    EXPECT_EQ(QSet<QString>(refs.begin(), refs.end()).size(), 4);
    // The credit of 151.00 on 320 is the 1 already there plus the 150 copied.
    EXPECT_EQ(totals(), (QStringList{u"100 150.00 0.00 0.00 2.5 0"_s,
                                     u"320 0.00 151.00 0.00 0 2.5"_s}));
}

TEST_F(VoucherCorrectionsTest, CopyOntoItselfAppendsEachLineOnce)
{
    addHeader(3, QDate(2024, 12, 20), 1, 0, u"40"_s, u"40"_s);
    addLine(3, u"100"_s, 0, u"40"_s);
    addLine(3, u"320"_s, 1, u"40"_s, 3);
    // The date and type typed are not used: the target keeps its own.
    const CorrectionResult r = CopyVoucher(3, 3, u"01.01.2024"_s, 4, answering({true}));
    // The only question is whether to append onto the existing voucher.
    EXPECT_EQ(asked, QStringList{u"Yeni Fiş'te Kayıtlı Fiş Var\nÜzerine Eklensin mi ?"_s});
    EXPECT_EQ(r.message, u"Fiş Kopyalama Tamamlandı"_s);
    EXPECT_TRUE(r.appended);
    EXPECT_EQ(r.targetType, 1);
    EXPECT_EQ(r.targetDate, QDate(2024, 12, 20));
    // The totals double to 80 and the lines to four: each source line was copied once, and the
    // appended copies were not copied again.
    EXPECT_EQ(headers(), QStringList{u"3 1 2024-12-20 0 80.00 80.00 0"_s});
    EXPECT_EQ(lines().size(), 4);
    // Only the copied credit line is counted on 320: 40 with quantity 3.
    EXPECT_EQ(rows(u"SELECT kod, aara, cmik FROM hestoplam WHERE kod = '320'"_s,
                   {u"kod"_s, u"aara"_s, u"cmik"_s}),
              QStringList{u"320 40.00 3"_s});
}

// A voucher holding an amount another program left as a REAL (5.00005
// beside 10.0001, 15.0002 as its sum) was copied line by line as read:
// 5.0000, and the copy's header 15.0001 against 15.0002. Onto an existing
// voucher holding one, the header grew by the lines copied, which a sum
// that rounds as a whole does not. The copy takes the whole amounts that
// keep the source's sums, and a target's header is its lines' sums.
TEST_F(VoucherCorrectionsTest, RegressionACopyWithARealAmountKeepsTheSumsOfItsLines)
{
    const struct Case {
        const char *name;
        int32_t source, target;
        QStringList lines;  // of the target: "kod tutar storage"
        const char *totals; // of the target
    } cases[] = {
        {"the REAL voucher into a new one", 3, 9,
         {u"100-01 10.0001 integer"_s, u"100 5.0001 integer"_s, u"320 15.0002 integer"_s}, "15.0002 15.0002"},
        {"a ten-thousandth onto the REAL voucher", 5, 3,
         {u"100-01 10.0001 integer"_s, u"100 5 real"_s, u"320 15.0002 integer"_s, u"100 0.0001 integer"_s,
          u"600 0.0001 integer"_s},
         "15.0002 15.0003"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same books: voucher 3 with its amounts left as REALs, and
        // voucher 5 with a debit and a credit of 0.0001 on 100 and 600.
        onlyVoucher3();
        LeaveRealAmounts(3, u"100-01"_s, u"100"_s, u"320"_s);
        addHeader(5, kMarch, 3, 0, u"0.0001"_s, u"0.0001"_s);
        addLine(5, u"100"_s, 0, u"0.0001"_s);
        addLine(5, u"600"_s, 1, u"0.0001"_s);

        EXPECT_EQ(CopyVoucher(c.source, c.target, u"15.03.2024"_s, 3, answering({true})).message,
                  u"Fiş Kopyalama Tamamlandı"_s);
        QStringList lines;
        RecordsetHandle r;
        ASSERT_TRUE(TryOpenRecordset(gDatabase, r,
                                     u"SELECT kod, tutar, typeof(tutar) AS t FROM fistra WHERE fisno = ?1 ORDER BY rowid"_s,
                                     {FieldValue(c.target)}));
        // Reads until the recordset is empty or a move fails.
        for (bool more = !IsEof(r); more; more = TryMoveNext(r))
            lines << ReadField(r, u"kod"_s).toText() + u' ' + ReadField(r, u"tutar"_s).toText() + u' '
                         + ReadField(r, u"t"_s).toText();
        // The third field is SQLite's typeof, so the expected rows show which amounts were stored
        // as INTEGER and which stayed REAL.
        EXPECT_EQ(lines, c.lines);
        ASSERT_TRUE(SeekVoucher(c.target));
        // The header and StoredVoucherSums must both give the case's totals; in the second case
        // the debit stays 15.0002 after a 0.0001 debit line is appended, because the target's
        // header is its lines' sum rounded as a whole.
        EXPECT_EQ(ReadField(gFisgenRs, u"borc"_s).toText() + u' ' + ReadField(gFisgenRs, u"alacak"_s).toText(),
                  QString::fromLatin1(c.totals));
        Currency debit, credit;
        ASSERT_TRUE(StoredVoucherSums(c.target, &debit, &credit));
        EXPECT_EQ(debit.toText() + u' ' + credit.toText(), QString::fromLatin1(c.totals));
    }
}

// A voucher whose REAL amounts have no whole amounts that keep its sums
// is not copied, and the message names it: above 2^53 ten-thousandths the
// debit side is added up in doubles (900719925474.0992 for
// 900719925474.0993 and 0.00005), and the copy gave the REAL -0.0001,
// stored as 0.0001; an infinite REAL has no amount at all.
TEST_F(VoucherCorrectionsTest, RegressionASourceWhoseAmountsCannotBeMadeWholeIsNotCopied)
{
    const struct Case {
        const char *name;
        std::function<void()> leave; // voucher 3 as another program left it
        const char16_t *message;
    } cases[] = {
        {"a side added up in doubles",
         [] { LeaveRealAmountsAbove2To53(3, u"100-01"_s, u"100"_s, u"320"_s); },
         u"Fiş Kopyalanamadı.\n3 Numaralı Fişin Tutarları Toplamları Korunarak Yuvarlanamadı.\n"
         "Kayıtlar Eski Halinde Bırakıldı."},
        // It read as 0, and was copied as 0.
        {"an amount that is no amount",
         [] { LeaveAmounts(3, {{u"100"_s, u"1e999"_s}}, u"0"_s, u"150000"_s); },
         u"Fiş Kopyalanamadı.\n3 Numaralı Fişte Tutarı Okunamayan Satır Var.\n"
         "Satırın Tutarını Fişte Yeniden Giriniz.\nKayıtlar Eski Halinde Bırakıldı."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        onlyVoucher3();
        c.leave();
        const QString before = snapshot();
        // Both a new target and the source itself must be refused with the same message and leave
        // the books unchanged.
        for (const int32_t target : {9, 3}) {
            SCOPED_TRACE(target);
            const CorrectionResult r = CopyVoucher(3, target, u"15.03.2024"_s, 3, answering({true}));
            EXPECT_EQ(r.message, QString::fromUtf16(c.message));
            EXPECT_EQ(snapshot(), before);
        }
    }
}

// A target one of whose sides holds a line whose amount is no amount
// (infinite, or +inf beside -inf, whose sum was NaN and read as 0) has no
// sum there: the copy onto it failed as on a file it could not read,
// naming nothing. It is refused by the target's number, and nothing is
// written.
TEST_F(VoucherCorrectionsTest, RegressionACopyOntoATargetWithALineThatIsNoAmountNamesTheTarget)
{
    const struct Case {
        const char *name;
        std::function<void()> leave; // voucher 3 as another program left it
    } cases[] = {
        {"an infinite credit", [] { LeaveAmounts(3, {{u"320"_s, u"9e999"_s}}, u"150000"_s, u"150000"_s); }},
        {"+inf and -inf on the debit side",
         [] { LeaveAmounts(3, {{u"100-01"_s, u"9e999"_s}, {u"100"_s, u"-9e999"_s}}, u"150000"_s, u"150000"_s); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        onlyVoucher3();
        c.leave();
        // Voucher 5 is an ordinary balanced voucher, so the refusal comes from target 3's lines
        // alone.
        addVoucher(5, kMarch);
        const QString before = snapshot();
        const CorrectionResult r = CopyVoucher(5, 3, u"15.03.2024"_s, 3, answering({true}));
        EXPECT_EQ(r.message, u"Fiş Kopyalanamadı.\n3 Numaralı Fişte Tutarı Okunamayan Satır Var.\n"
                             u"Satırın Tutarını Fişte Yeniden Giriniz.\nKayıtlar Eski Halinde Bırakıldı."_s);
        EXPECT_FALSE(r.changed);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(VoucherCorrectionsTest, CopyRefusalsWriteNothing)
{
    addVoucher(1, kMarch);
    addVoucher(2, kMarch);
    addVoucher(3, QDate(2024, 4, 10));
    // With month 3 locked, voucher 3 of 10 April lies outside it, so appending onto it asks.
    gLockedMonth = 3;
    const QString before = snapshot();
    const struct Case {
        const char *name;
        int64_t source, target;
        const char16_t *date;
        int type;
        QList<bool> answers;
        const char16_t *message;
    } cases[] = {
        {"no source", 7, 9, u"10.03.2024", 3, {}, u"Kopyalanacak Fiş No Bulunamadı"},
        {"no type chosen", 1, 9, u"10.03.2024", -1, {}, u"Yeni Tipi Seçiniz."},
        {"impossible date", 1, 9, u"32.03.2024", 3, {}, u"Hatalı Tarih"},
        {"target 0", 1, 0, u"10.03.2024", 3, {},
         u"Yeni Fiş No 1 'den küçük olamaz.\nYeni Bir Fiş No Seçiniz."},
        {"No to appending", 1, 2, u"10.03.2024", 3, {false}, u""},
        {"No to another month", 1, 9, u"10.04.2024", 3, {false}, u""},
        // The lines would be stored under the target's own date, which the
        // lock was not asked about: they went into April unasked.
        {"No to appending onto a voucher of another month", 1, 3, u"10.03.2024", 3, {true, false}, u""},
    };
    // Each refusal is compared with the snapshot taken before all cases, so no case may write
    // anything.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        const CorrectionResult r =
            CopyVoucher(c.source, c.target, QString::fromUtf16(c.date), c.type, answering(c.answers));
        EXPECT_EQ(r.message, QString::fromUtf16(c.message));
        EXPECT_EQ(asked.size(), c.answers.size());
        EXPECT_EQ(snapshot(), before);
    }
    // asked holds the last case's questions: first the append question, then this lock question,
    // which names the target's April date and not the typed March one.
    EXPECT_EQ(asked.value(1), u"Ay Kilitlenmiş.\nYeni Fiş'in Tarihi 10.04.2024 Kilitli Ay Dışında, "
                              u"Yine de Eklensin mi ?"_s);
    // Yes appends in the target's month.
    EXPECT_EQ(CopyVoucher(1, 3, u"10.03.2024"_s, 3, answering({true, true})).message,
              u"Fiş Kopyalama Tamamlandı"_s);
    // Voucher 3 held 10 and 10; appending voucher 1 brings both sides to 20.
    EXPECT_EQ(rows(u"SELECT borc, alacak FROM fisgen WHERE fisno = 3"_s, {u"borc"_s, u"alacak"_s}),
              QStringList{u"20.00 20.00"_s});
    // The totals rows hold only the 10 copied, on 100 as debit and 320 as credit.
    EXPECT_EQ(rows(u"SELECT kod, bnis, anis FROM hestoplam ORDER BY kod"_s, {u"kod"_s, u"bnis"_s, u"anis"_s}),
              (QStringList{u"100 10.00 0.00"_s, u"320 0.00 10.00"_s}));
}

TEST_F(VoucherCorrectionsTest, ACopyCutAtAnyWriteLeavesNothing)
{
    addVoucher(1, kMarch);
    const QString before = snapshot();
    int n = 1;
    for (;; ++n) {
        FailNthWrite fault(n);
        // Fault n fails the n-th write of the copy; each failure's message must end with the
        // sentence saying the records were left as they were, and the snapshot must be unchanged.
        const CorrectionResult r = CopyVoucher(1, 5, u"10.03.2024"_s, 3, answering({}));
        if (r.changed)
            break;
        EXPECT_TRUE(r.message.endsWith(u"Kayıtlar Eski Halinde Bırakıldı."_s)) << r.message.toStdString();
        ASSERT_EQ(snapshot(), before) << "fault at write " << n;
        ASSERT_LT(n, 20);
    }
    EXPECT_GE(n, 5); // header, two lines, two totals rows
    // The copy that goes through is voucher 5: type 3, 10 March, totals of 10 on each side.
    EXPECT_EQ(headers().last(), u"5 3 2024-03-10 0 10.00 10.00 0"_s);
}

// --- The window ---------------------------------------------------------------

class duzeltTest : public VoucherCorrectionsTest {
protected:
    // Sets the mode word in gParameter, opens the window and waits for it to be shown; by then the
    // window must have taken gParameter and left it empty.
    std::unique_ptr<duzelt> open(const QString &word)
    {
        gParameter = word;
        auto w = std::make_unique<duzelt>();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        EXPECT_TRUE(gParameter.isEmpty());
        return w;
    }
    // Focuses the inner editor and types key by key, so the box's own key handling runs; the keys
    // add to any text already in the box.
    static void type(xtext *box, const QString &text)
    {
        box->Text1()->setFocus();
        QTest::keyClicks(box->Text1(), text);
    }
};

TEST_F(duzeltTest, EachModeHasItsCaptionControlsAndLook)
{
    const struct Case {
        const char16_t *word;
        const char16_t *caption;
        QStringList shown;
        QSize size;
    } cases[] = {
        {u"0", u"Fiş No Değişikliği", {u"xtext1(0)"_s, u"xtext1(1)"_s, u"Command1"_s}, {349, 187}},
        {u"x", u"Fiş No Değişikliği", {u"xtext1(0)"_s, u"xtext1(1)"_s, u"Command1"_s}, {349, 187}},
        {u"1", u"Fiş Kopyalama",
         {u"xtext1(2)"_s, u"xtext1(3)"_s, u"xtext1(6)"_s, u"ComboBox1"_s, u"Command2"_s}, {349, 267}},
        {u"2", u"Fiş Tarihi Değişikliği",
         {u"xtext1(4)"_s, u"xtext1(5)"_s, u"xtext1(6)"_s, u"Command3"_s}, {349, 187}},
        {u"3", u"Hesap Kodu Değişikliği",
         {u"xtext1(7)"_s, u"xtext1(8)"_s, u"CheckBox1"_s, u"Command4"_s, u"Command5"_s}, {349, 187}},
        {u"4", u"Fiş Tipi Değişikliği",
         {u"xtext1(4)"_s, u"ComboBox1"_s, u"Label1(10)"_s, u"Label1(11)"_s, u"Command3"_s}, {349, 187}},
    };
    addVoucher(41, kMarch);
    useThemeLook();
    // "x" is not a mode number, and it opens the number change, the same as "0".
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.word).toStdString());
        auto w = open(QString::fromUtf16(c.word));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf16(c.caption));
        EXPECT_EQ(w->size(), c.size);
        QStringList shown;
        // Only visible direct children with these names are counted, so the controls of other
        // modes must be hidden.
        for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && (child->objectName().startsWith(u"xtext1"_s)
                                       || child->objectName().startsWith(u"Command"_s)
                                       || child->objectName() == u"ComboBox1"_s
                                       || child->objectName() == u"CheckBox1"_s
                                       || child->objectName() == u"Label1(10)"_s
                                       || child->objectName() == u"Label1(11)"_s))
                shown << child->objectName();
        for (const QString &name : c.shown)
            EXPECT_TRUE(shown.contains(name)) << name.toStdString();
        // Two more visible controls start with "Command": the window's two buttons.
        EXPECT_EQ(shown.size(), c.shown.size() + 2); // and the two buttons
        // No picture is saved for "x", as its window matches "0".
        if (QString::fromUtf16(c.word) != u"x"_s) {
            ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-duzelt-"_s
                                       + QString::fromUtf16(c.word) + u".png"_s));
        }
        // Esc in a box closes the window.
        QWidget *box = w->focusWidget();
        ASSERT_TRUE(box);
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
    }
    // No mode shows a message just by opening.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(duzeltTest, NumberChangeProposesTheNextNumberAndRunsOnF5)
{
    addVoucher(3, kMarch);
    auto w = open(u"0"_s);
    // The new number box proposes 4, one above the highest voucher, 3.
    EXPECT_EQ(w->xtext1[1]->Text(), u"4"_s);
    type(w->xtext1[0], u"3"_s);
    // F5 in the old number box runs the change, moving both lines to 4.
    QTest::keyClick(w->xtext1[0]->Text1(), Qt::Key_F5);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Fiş No Değiştirildi"_s});
    EXPECT_EQ(rows(u"SELECT fisno FROM fistra"_s, {u"fisno"_s}), (QStringList{u"4"_s, u"4"_s}));
    // A second run proposes the number just taken: refused.
    type(w->xtext1[0], u"4"_s);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts().last(), u"Yeni Fiş'te Kayıtlı Fiş Var\nYeni Bir Fiş No Seçiniz."_s);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(duzeltTest, TypeChangeShowsEachTypedNumbersVoucher)
{
    addVoucher(1, kMarch, 2);
    auto w = open(u"4"_s);
    // No type is chosen until a voucher is typed.
    EXPECT_EQ(w->ComboBox1->currentIndex(), -1);
    type(w->xtext1[4], u"1"_s);
    // Typing 1 shows voucher 1's type name beside the box and selects its type, 2, in the list.
    EXPECT_EQ(w->Label1[10]->text(), u"Tediye"_s);
    EXPECT_EQ(w->ComboBox1->currentIndex(), 2);
    type(w->xtext1[4], u"2"_s); // "12": no such voucher, the last one stays shown
    EXPECT_EQ(dialogs.texts(), QStringList{u"Değişecek Fiş Bulunamadı"_s});
    EXPECT_EQ(w->Label1[10]->text(), u"Tediye"_s);
    // The box is set directly to 1 and type 5 is chosen, which the click stores.
    w->xtext1[4]->Value(FieldValue(1.0));
    w->ComboBox1->setCurrentIndex(5);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts().last(), u"Tip Değiştirildi"_s);
    EXPECT_EQ(headers(), QStringList{u"1 5 2024-03-15 0 10.00 10.00 0"_s});
}

TEST_F(duzeltTest, DateChangeShowsTheOldDate)
{
    addVoucher(1, kMarch);
    auto w = open(u"2"_s);
    type(w->xtext1[4], u"1"_s);
    // Typing 1 fills the old date box with that voucher's date.
    EXPECT_EQ(w->xtext1[5]->Text(), u"15.03.2024"_s);
    type(w->xtext1[4], u"5"_s);
    // No voucher 15 exists, so the date box is cleared, and unlike the type mode, no message is
    // shown.
    EXPECT_EQ(w->xtext1[5]->Text(), QString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(duzeltTest, CopySourceShowsItsDateAndType)
{
    addVoucher(2, QDate(2024, 5, 6), 1);
    auto w = open(u"1"_s);
    // Before a source is typed, the list shows index 3 and the new number box proposes 3, one
    // above voucher 2.
    EXPECT_EQ(w->ComboBox1->currentIndex(), 3);
    EXPECT_EQ(w->xtext1[2]->Text(), u"3"_s);
    type(w->xtext1[3], u"2"_s);
    // The source's date and type fill the boxes of the new voucher, so the copy keeps them.
    EXPECT_EQ(w->xtext1[6]->Text(), u"06.05.2024"_s);
    EXPECT_EQ(w->ComboBox1->currentIndex(), 1);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Fiş Kopyalama Tamamlandı"_s});
    EXPECT_EQ(headers().last(), u"3 1 2024-05-06 0 10.00 10.00 0"_s);
}

TEST_F(duzeltTest, AccountCodeChangeOpensTheNewAccountDialog)
{
    // Registered so that duzelt can open yhesap.
    RegisterAccountsWindows();
    addVoucher(1, kMarch);
    auto w = open(u"3"_s);
    type(w->xtext1[7], u"100"_s);
    // 10002 is not in the chart, so the click opens yhesap.
    type(w->xtext1[8], u"10002"_s);
    w->CheckBox1->setChecked(true);
    QString shownCode;
    // Handles the next modal dialog: records the code yhesap shows, types a name and confirms,
    // which adds the account.
    onNextModal([&](QWidget *dialog) {
        auto *y = dynamic_cast<yhesap *>(dialog);
        ASSERT_TRUE(y);
        shownCode = y->xtext1[0]->Text();
        type(y->xtext1[1], u"YENI KASA"_s);
        QTest::mouseClick(y->Command1, Qt::LeftButton);
    });
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    // yhesap receives the code as typed, while the box afterwards shows it formatted as 100-02.
    EXPECT_EQ(shownCode, u"10002"_s);
    EXPECT_EQ(w->xtext1[8]->Text(), u"100-02"_s);
    EXPECT_EQ(dialogs.texts().last(),
              u"Hesap Kodu Değişimi Tamamlandı\nKontrol İşlemlerini Çalıştırmayı Unutmayınız"_s);
    EXPECT_EQ(rows(u"SELECT kod FROM fistra ORDER BY kod"_s, {u"kod"_s}),
              (QStringList{u"100-02"_s, u"320"_s}));
    // With CheckBox1 checked, the old account 100 is removed from the chart.
    EXPECT_FALSE(chart().contains(u"100"_s));
}

} // namespace

// In every mode the labels stand in one column, each on the line of the
// box beside it, and every text fits its control.
TEST_F(duzeltTest, LabelsStandInLineWithTheirBoxesAndEveryTextFits)
{
    addVoucher(41, kMarch);
    useThemeLook();
    for (const char16_t *word : {u"0", u"1", u"2", u"3", u"4"}) {
        SCOPED_TRACE(QString::fromUtf16(word).toStdString());
        auto w = open(QString::fromUtf16(word));
        QList<QLabel *> labels;
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisible() && l->objectName() != u"Label1(10)"_s)
                labels << l;
        ASSERT_FALSE(labels.isEmpty());
        QSet<int> lefts;
        for (QLabel *l : labels) {
            lefts << l->x();
            // The control whose row the label is on: the nearest one right of it.
            QWidget *beside = nullptr;
            // Candidates are visible direct children to the right of the label whose centre lies
            // within 12 pixels of the label's centre; the leftmost one wins.
            for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (c != l && c->isVisible() && c->x() > l->x()
                    && std::abs(c->geometry().center().y() - l->geometry().center().y()) < 12
                    && (!beside || c->x() < beside->x()))
                    beside = c;
            ASSERT_NE(beside, nullptr) << l->text().toStdString();
            // The found control's centre must be within 1 pixel of the label's centre, and the
            // label must end before the control starts.
            EXPECT_LE(std::abs(beside->geometry().center().y() - l->geometry().center().y()), 1)
                << l->text().toStdString();
            EXPECT_LE(l->geometry().right(), beside->x()) << l->text().toStdString();
        }
        EXPECT_EQ(lefts.size(), 1) << "labels of one mode start at one left";
        EXPECT_EQ(TextsThatDoNotFit(w.get()), QStringList());
        w->close();
    }
}
