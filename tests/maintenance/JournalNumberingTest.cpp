// Journal numbering: which vouchers take part, the defaults after the last
// numbered voucher, removal, the refusals that keep journal numbers from
// repeating, a cut run, and the window yenno driven through its controls.
#include "maintenance/JournalNumbering.h"
#include "maintenance/yenno.h"

#include "VoucherBooksFixture.h"
#include "support/OtherComputer.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixture over VoucherBooksTest; its only addition is journal(), which the tests use to compare
// every voucher's journal number after a run.
class JournalNumberingTest : public VoucherBooksTest {
protected:
    // "fisno yevno" of every header.
    static QStringList journal()
    {
        // Ordering by fisno keeps the expected lists in voucher order; each row comes back as its
        // two fields joined by a space.
        return rows(u"SELECT fisno, yevno FROM fisgen ORDER BY fisno"_s, {u"fisno"_s, u"yevno"_s});
    }
};

const QDate kMay(2024, 5, 2);

TEST_F(JournalNumberingTest, OnlyVouchersWithBothTotalsTakePart)
{
    addVoucher(10, kMay);
    // Voucher 11 already holds journal number 7 but its credit total is 0, so the run skips it and
    // its 7 stays.
    addHeader(11, kMay, 3, 7, u"5"_s, u"0"_s); // credit total 0
    addVoucher(12, kMay);
    // Voucher 9 lies below start voucher 10 and keeps its journal number 3.
    addVoucher(9, kMay, 3, u"10"_s, 3);          // below the start
    // The arguments are the start voucher, the first journal number and the removal flag; only
    // vouchers 10 and 12 take part.
    const JournalNumberingPlan r = RunJournalNumbering(gDatabase, 10, 1, false);
    ASSERT_EQ(r.outcome, JournalNumberingOutcome::Done);
    EXPECT_EQ(r.takingPart, 2);
    // Numbering follows voucher order over the vouchers that take part: 10 gets 1, and 12 gets 2
    // because 11 is skipped.
    EXPECT_EQ(journal(), (QStringList{u"9 3"_s, u"10 1"_s, u"11 7"_s, u"12 2"_s}));
}

TEST_F(JournalNumberingTest, DefaultsFollowTheLastNumberedVoucher)
{
    {
        const JournalNumberingDefaults d = ReadJournalNumberingDefaults();
        EXPECT_EQ(d.lastNumbered, u"Yok"_s);
        EXPECT_EQ(d.firstJournal, 1);
        EXPECT_EQ(d.startVoucher, 0);
    }
    addVoucher(7, kMay);
    addVoucher(8, kMay);
    {
        const JournalNumberingDefaults d = ReadJournalNumberingDefaults();
        EXPECT_EQ(d.lastNumbered, u"Yok"_s);
        EXPECT_EQ(d.startVoucher, 7);
    }
    // Voucher 120 is the last one with a journal number (100), so the proposal is 100 + 1 = 101 as
    // the first number and the next voucher, 121, as the start.
    addVoucher(119, kMay, 3, u"10"_s, 99);
    addVoucher(120, kMay, 3, u"10"_s, 100);
    addVoucher(121, kMay);
    const JournalNumberingDefaults d = ReadJournalNumberingDefaults();
    EXPECT_EQ(d.lastNumbered, u"Fiş No:120 Yev.No:100"_s);
    EXPECT_EQ(d.firstJournal, 101);
    EXPECT_EQ(d.startVoucher, 121);
}

// Without a journal-numbered voucher the proposal read the last journal
// number and then, in a second read, the first voucher. Another computer
// that deleted voucher 1 and numbered voucher 3 in one commit between the
// two proposed "Yok" with voucher 2, a state that never existed; the
// proposal is now one statement and is that of before or of after.
TEST_F(JournalNumberingTest, RegressionTheProposalIsOneStateWhileAnotherComputerChangesIt)
{
    addVoucher(1, kMay);
    addVoucher(2, kMay);
    addVoucher(3, kMay);
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    const auto change = [](db::Database &d) {
        return d.execute(u"DELETE FROM fistra WHERE fisno = 1"_s)
               && d.execute(u"DELETE FROM fisgen WHERE fisno = 1"_s)
               && d.execute(u"UPDATE fisgen SET yevno = 1 WHERE fisno = 3"_s);
    };
    const auto text = [] {
        const JournalNumberingDefaults d = ReadJournalNumberingDefaults();
        return u"%1 %2 %3"_s.arg(d.lastNumbered).arg(d.firstJournal).arg(d.startVoucher);
    };
    const QString before = text();
    // With nothing numbered, the proposal is "Yok", first number 1 and the first voucher, 1, as
    // the start.
    EXPECT_EQ(before, u"Yok 1 1"_s);
    // After the change, voucher 3 holds journal number 1, so the first number is 2 and the start
    // is voucher 4.
    const QString after = u"Fiş No:3 Yev.No:1 2 4"_s;
    int fired = 0;
    // Each pass lands the other computer's commit after a different statement of the read, so
    // every point in the read is tried.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        other.commitAfterStatement(n, change, true);
        const QString read = text();
        other.stop();
        EXPECT_TRUE(read == before || read == after) << read.toStdString();
        // When the change landed, voucher 3's number and voucher 1 are restored so the next pass
        // starts again from the "before" state.
        if (other.fired()) {
            ++fired;
            EXPECT_EQ(text(), after);
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fisgen SET yevno = 0 WHERE fisno = 3"_s));
            addVoucher(1, kMay);
        }
    }
    // At least one pass must have landed the change; otherwise the loop never tested a concurrent
    // commit.
    EXPECT_GE(fired, 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(JournalNumberingTest, RemovingSetsTheNumbersFromTheStartToZero)
{
    addVoucher(1, kMay, 3, u"10"_s, 1);
    addVoucher(2, kMay, 3, u"10"_s, 2);
    addVoucher(3, kMay, 3, u"10"_s, 3);
    // Both vouchers from 2 onward hold a journal number and are counted as changing; with removal,
    // a first number of 0 is accepted.
    const JournalNumberingPlan plan = PlanJournalNumbering(gDatabase, 2, 0, true);
    EXPECT_EQ(plan.numberedChanging, 2);
    ASSERT_EQ(RunJournalNumbering(gDatabase, 2, 0, true).outcome, JournalNumberingOutcome::Done);
    EXPECT_EQ(journal(), (QStringList{u"1 1"_s, u"2 0"_s, u"3 0"_s}));
}

TEST_F(JournalNumberingTest, RefusedRunsWriteNothing)
{
    addVoucher(5, kMay, 3, u"10"_s, 2);
    addVoucher(10, kMay);
    addVoucher(11, kMay);
    const QString before = snapshot();
    const struct Case {
        const char *name;
        std::optional<int64_t> first;
        const char16_t *message;
    } cases[] = {
        {"an empty first journal number", 0, u"Yeni Başlangıç No 1 'den küçük olamaz."},
        {"a negative first journal number", -4, u"Yeni Başlangıç No 1 'den küçük olamaz."},
        {"a number a skipped voucher holds", 1,
         u"2 Yevmiye No 5 Nolu Fişte Kayıtlı.\nYevmiye Numaraları Tekrarlanamaz."},
        {"past the largest number", int64_t(INT32_MAX), u"Yevmiye Numarası 2147483647 Sınırını Aşıyor."},
    };
    for (const Case &c : cases) {
        const JournalNumberingPlan r = RunJournalNumbering(gDatabase, 10, c.first, false);
        EXPECT_EQ(r.outcome, JournalNumberingOutcome::Refused) << c.name;
        EXPECT_EQ(r.message, QString::fromUtf16(c.message)) << c.name;
        // The snapshot check shows that a refusal changes nothing in the books.
        EXPECT_EQ(snapshot(), before) << c.name;
    }
}

TEST_F(JournalNumberingTest, TheQuestionCountsTheNumberedVouchersThatChange)
{
    addVoucher(10, kMay, 3, u"10"_s, 3);
    addVoucher(11, kMay, 3, u"10"_s, 2); // keeps 2: no change
    addVoucher(12, kMay);
    const JournalNumberingPlan plan = PlanJournalNumbering(gDatabase, 10, 1, false);
    // Voucher 10 goes from 3 to 1 and counts; voucher 11 would get 2, which it already holds, and
    // unnumbered 12 does not count.
    EXPECT_EQ(plan.numberedChanging, 1);
    EXPECT_EQ(JournalNumberingQuestion(plan),
              u"Yevmiye Numaralama Yapılacak, Onaylıyormusunuz ?\n"
              "Yevmiye No Verilmiş 1 Fişin Yevmiye Numarası Değişecek."_s);
    // From voucher 12 with first number 3, no voucher that already has a number changes, so the
    // question has only its first line.
    EXPECT_EQ(JournalNumberingQuestion(PlanJournalNumbering(gDatabase, 12, 3, false)),
              u"Yevmiye Numaralama Yapılacak, Onaylıyormusunuz ?"_s);
}

TEST_F(JournalNumberingTest, AFaultAtAnyWriteLeavesTheNumbersAsTheyWere)
{
    for (int32_t n = 1; n <= 6; ++n)
        addVoucher(n, kMay);
    const QString before = snapshot();
    int n = 1;
    // Each pass fails the nth write; every failed run must leave the snapshot unchanged, and
    // ASSERT_LT bounds the loop.
    for (;; ++n) {
        FailNthWrite fault(n);
        const JournalNumberingPlan r = RunJournalNumbering(gDatabase, 1, 1, false);
        if (r.outcome == JournalNumberingOutcome::Done)
            break;
        ASSERT_EQ(snapshot(), before) << "fault at write " << n;
        ASSERT_LT(n, 20);
    }
    // The first run to complete is the one whose fault is set at write 7.
    EXPECT_EQ(n, 7);
    EXPECT_EQ(journal().last(), u"6 6"_s);
}

TEST_F(JournalNumberingTest, WindowNumbersAfterTheQuestionAndCloses)
{
    addVoucher(119, kMay, 3, u"10"_s, 99);
    addVoucher(120, kMay, 3, u"10"_s, 100);
    addVoucher(121, kMay);
    addVoucher(122, kMay);
    useThemeLook();
    yenno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The window shows the same defaults that ReadJournalNumberingDefaults gives: the last
    // numbered voucher, 101 and 121.
    EXPECT_EQ(w.findChild<QLabel *>(u"Label3"_s)->text(), u"Fiş No:120 Yev.No:100"_s);
    EXPECT_EQ(w.findChild<QLineEdit *>(u"TextBox1(0)"_s)->text(), u"101"_s);
    EXPECT_EQ(w.findChild<QLineEdit *>(u"TextBox1(1)"_s)->text(), u"121"_s);
    ASSERT_TRUE(w.grab().save(QDir::currentPath() + u"/screenshot-yenno.png"_s));

    // Answering No leaves the window open and writes nothing, so voucher 122 keeps 0.
    dialogs.answer(vbNo);
    QTest::mouseClick(w.CommandButton1, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(journal().last(), u"122 0"_s);

    dialogs.answer(vbYes);
    QTest::mouseClick(w.CommandButton1, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // The question is asked once for each click, and "İşlem Tamamlandı" follows only the confirmed
    // run.
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Yevmiye Numaralama Yapılacak, Onaylıyormusunuz ?"_s,
                                            u"Yevmiye Numaralama Yapılacak, Onaylıyormusunuz ?"_s,
                                            u"İşlem Tamamlandı"_s}));
    EXPECT_EQ(journal(), (QStringList{u"119 99"_s, u"120 100"_s, u"121 101"_s, u"122 102"_s}));
}

TEST_F(JournalNumberingTest, WindowRefusesAnEmptyFirstNumberAndClosesWithEsc)
{
    addVoucher(1, kMay);
    yenno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QLineEdit *first = w.findChild<QLineEdit *>(u"TextBox1(0)"_s);
    // An empty first-number field is refused with the same message as a first number of 0; no
    // question is asked and nothing is written.
    first->clear();
    QTest::mouseClick(w.CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Yeni Başlangıç No 1 'den küçük olamaz."_s});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(journal(), QStringList{u"1 0"_s});
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(JournalNumberingTest, WindowRemovesWithTheCheckBox)
{
    addVoucher(1, kMay, 3, u"10"_s, 1);
    addVoucher(2, kMay, 3, u"10"_s, 2);
    yenno w;
    w.show();
    w.findChild<QLineEdit *>(u"TextBox1(1)"_s)->setText(u"1"_s);
    // Checking CheckBox1 turns the run into a removal from voucher 1, so both numbered vouchers
    // are counted in the question and set to 0.
    w.findChild<QCheckBox *>(u"CheckBox1"_s)->setChecked(true);
    dialogs.answer(vbYes);
    QTest::mouseClick(w.CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts().first(),
              u"Yevmiye Numaralama Yapılacak, Onaylıyormusunuz ?\n"
              "Yevmiye No Verilmiş 2 Fişin Yevmiye Numarası Değişecek."_s);
    EXPECT_EQ(journal(), (QStringList{u"1 0"_s, u"2 0"_s}));
}

} // namespace
