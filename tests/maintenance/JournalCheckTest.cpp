// The journal check: header totals rewritten from the lines in exact
// amounts, line-less headers deleted and nothing else, unbalanced and
// headerless vouchers listed, a failed sum or write leaving the books as
// they were; and its window yevkont driven through its buttons.
#include "maintenance/JournalCheck.h"
#include "maintenance/yevkont.h"

#include "VoucherBooksFixture.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Tests the journal check CheckJournal and its window yevkont on the fixture's voucher tables,
// where fisgen holds headers and fistra holds lines. Each test builds books with addHeader,
// addLine and addVoucher, runs the check, then compares headers(), lines() or snapshot() and the
// result's lists and totals. In each headers() row the two amounts are the debit and credit
// totals. Fault tests wrap the check in FailNthWrite so that one chosen write fails. Window tests
// click CommandButton1, then read the labels and the dialogs the fixture records.
class JournalCheckTest : public VoucherBooksTest {};

const QDate kMarch(2024, 3, 15);

// Voucher 1 is D 100 / C 90 and voucher 2 is D 90 / C 100, so the journal balances at 190 on each
// side. Each voucher is still unbalanced on its own, so a check that only compared journal totals
// would list neither.
TEST_F(JournalCheckTest, TwoOffsettingUnbalancedVouchersAreBothListed)
{
    addHeader(1, kMarch);
    addLine(1, u"100"_s, 0, u"100"_s);
    addLine(1, u"320"_s, 1, u"90"_s);
    addHeader(2, kMarch);
    addLine(2, u"100"_s, 0, u"90"_s);
    addLine(2, u"320"_s, 1, u"100"_s);
    const JournalCheckResult r = CheckJournal(gDatabase);
    ASSERT_EQ(r.outcome, JournalCheckOutcome::Done);
    EXPECT_EQ(r.unbalanced, (QList<int32_t>{1, 2}));
    EXPECT_EQ(r.debit, r.credit);
    EXPECT_EQ(r.debit.toText(2), u"190.00"_s);
    EXPECT_EQ(JournalErrorList(r), u"Bakiyeli Fiş :00001\nBakiyeli Fiş :00002\n"_s);
    EXPECT_EQ(headers(), (QStringList{u"1 3 2024-03-15 0 100.00 90.00 0"_s,
                                      u"2 3 2024-03-15 0 90.00 100.00 0"_s}));
}

TEST_F(JournalCheckTest, HeadersFollowTheirLinesAndOnlyLineLessHeadersGo)
{
    // The header totals of 5 / 5 are wrong on purpose. The lines give debit 0.1 + 0.2 and credit
    // 0.3, and the expected 0.30 / 0.30 needs exact sums; a binary float sum would give debit and
    // credit that differ.
    addHeader(1, kMarch, 3, 0, u"5"_s, u"5"_s);          // lines say 0.1 + 0.2 / 0.3
    addLine(1, u"100"_s, 0, u"0.1"_s);
    addLine(1, u"100"_s, 0, u"0.2"_s);
    addLine(1, u"320"_s, 2, u"0.3"_s);                    // any side but 0 is credit
    addHeader(2, kMarch, 3, 0, u"7"_s, u"7"_s);          // lines of 0: kept with 0
    addLine(2, u"100"_s, 0, u"0"_s);
    addHeader(3, kMarch, 3, 0, u"9"_s, u"9"_s);          // no line: deleted
    addLine(4, u"100"_s, 0, u"25"_s);                     // no header
    addLine(5, u"100"_s, 0, u"0"_s);                      // no header, nothing in it
    addHeader(123456, kMarch, 3, 0, u"1"_s, u"1"_s);
    addLine(123456, u"100"_s, 0, u"3"_s);
    const QStringList linesBefore = lines();

    const JournalCheckResult r = CheckJournal(gDatabase);
    ASSERT_EQ(r.outcome, JournalCheckOutcome::Done);
    EXPECT_EQ(headers(), (QStringList{u"1 3 2024-03-15 0 0.30 0.30 0"_s,
                                      u"2 3 2024-03-15 0 0.00 0.00 0"_s,
                                      u"123456 3 2024-03-15 0 3.00 0.00 0"_s}));
    // The check only rewrites or deletes headers. Every line, including headerless ones, stays
    // untouched.
    EXPECT_EQ(lines(), linesBefore);
    EXPECT_EQ(r.deletedHeaders, QList<int32_t>{3});
    EXPECT_EQ(r.withoutHeader, QList<int32_t>{4});
    // Number 5 holds only a zero-amount line. It goes to zeroWithoutHeader and, unlike 4, does not
    // appear in the error list.
    EXPECT_EQ(r.zeroWithoutHeader, QList<int32_t>{5});
    EXPECT_EQ(JournalErrorList(r), u"Açılmamış Fiş :00004\nBakiyeli Fiş :123456\n"_s);
    // Debit is 0.30 + 0 + 3 = 3.30 and credit is 0.30. The 25 on headerless number 4 and deleted
    // header 3 add nothing.
    EXPECT_EQ(r.debit.toText(2), u"3.30"_s);
    EXPECT_EQ(r.credit.toText(2), u"0.30"_s);
}

// A voucher one of whose sides holds a line whose amount is no amount (a
// REAL another program left: infinite, beyond the amount range, or +inf
// beside -inf, whose sum was NaN and read as 0) has no sum there. The
// check rewrote its header 100.00 / 0.00, counted that 0 in the journal
// totals and listed it as unbalanced; lines of that kind without a header
// were taken for lines of 0 and not listed. The header is left as it is,
// the voucher stays out of the totals and is listed apart.
TEST_F(JournalCheckTest, RegressionAVoucherWithoutASumIsLeftAsItIsAndListedApart)
{
    const struct Case {
        const char *name;
        const char *debit100, *credit320, *credit600; // voucher 1's line amounts, SQL literals
    } cases[] = {
        {"an infinite credit", "1000000", "9e999", "0"},
        {"+inf and -inf on the credit side", "1000000", "9e999", "-9e999"},
        {"a debit beyond the amount range", "1e19", "1000000", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied so that each case starts from empty books.
        for (const char *table : {"fisgen", "fistra"})
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM "_s + QLatin1String(table)));
        addHeader(1, kMarch, 3, 0, u"100"_s, u"100"_s);
        addLine(1, u"100"_s, 0, u"0"_s);
        addLine(1, u"320"_s, 1, u"0"_s);
        addLine(1, u"600"_s, 1, u"0"_s);
        // The amounts are spliced into the SQL text so that SQLite parses them as numeric
        // literals. Only the account code is bound, as ?1.
        for (const auto &[kod, amount] : {std::pair{"100", c.debit100}, std::pair{"320", c.credit320},
                                          std::pair{"600", c.credit600}})
            ASSERT_TRUE(TryExecuteSql(gDatabase,
                                      u"UPDATE fistra SET tutar = %1 WHERE fisno = 1 AND kod = ?1"_s.arg(
                                          QLatin1String(amount)),
                                      {QString::fromLatin1(kod)}));
        addVoucher(2, kMarch);                        // 10 / 10
        addHeader(3, kMarch, 3, 0, u"5"_s, u"4"_s);   // unbalanced
        addLine(3, u"100"_s, 0, u"5"_s);
        addLine(3, u"320"_s, 1, u"4"_s);
        addLine(4, u"100"_s, 0, u"0"_s);              // no header, no amount
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fistra SET tutar = 9e999 WHERE fisno = 4"_s));
        const QStringList linesBefore = lines();

        const JournalCheckResult r = CheckJournal(gDatabase);
        ASSERT_EQ(r.outcome, JournalCheckOutcome::Done);
        EXPECT_EQ(headers(), (QStringList{u"1 3 2024-03-15 0 100.00 100.00 0"_s,
                                          u"2 3 2024-03-15 0 10.00 10.00 0"_s,
                                          u"3 3 2024-03-15 0 5.00 4.00 0"_s}));
        EXPECT_EQ(lines(), linesBefore);
        EXPECT_EQ(r.amountless, QList<int32_t>{1});
        EXPECT_EQ(r.unbalanced, QList<int32_t>{3});
        EXPECT_EQ(r.withoutHeader, QList<int32_t>{4});
        EXPECT_EQ(r.zeroWithoutHeader, QList<int32_t>());
        EXPECT_EQ(r.deletedHeaders, QList<int32_t>());
        EXPECT_EQ(r.debit.toText(2) + u' ' + r.credit.toText(2), u"15.00 14.00"_s);
        EXPECT_EQ(JournalErrorList(r),
                  u"Tutarı Okunamayan Fiş :00001\nBakiyeli Fiş :00003\nAçılmamış Fiş :00004\n"_s);
    }

    // The window shows the totals without voucher 1 and names it.
    gAmountDecimals = 2;
    // The window runs on the books left by the last case, so it must show the same 15.00 / 14.00
    // and leave header 1 at 100 / 100.
    yevkont w;
    w.show();
    QTest::mouseClick(w.CommandButton1, Qt::LeftButton);
    EXPECT_EQ(w.Label1[0]->text(), u"15.00"_s);
    EXPECT_EQ(w.Label1[1]->text(), u"14.00"_s);
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"Hatalar Saptandı,İnceleyiniz.\nTutarı Okunamayan Fiş :00001\n"
                          u"Bakiyeli Fiş :00003\nAçılmamış Fiş :00004\n"_s});
    EXPECT_EQ(headers().value(0), u"1 3 2024-03-15 0 100.00 100.00 0"_s);
}

// Renaming the amount column makes the sum query fail. Header 1 has no lines and would otherwise
// be deleted, so an unchanged snapshot proves the failure comes before any write.
TEST_F(JournalCheckTest, AFailedSumQueryDeletesNothing)
{
    addHeader(1, kMarch, 3, 0, u"9"_s, u"9"_s);
    addVoucher(2, kMarch);
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"ALTER TABLE fistra RENAME COLUMN tutar TO tutar_x"_s));
    const QString before = snapshot();
    const JournalCheckResult r = CheckJournal(gDatabase);
    EXPECT_EQ(r.outcome, JournalCheckOutcome::QueryFailed);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(JournalCheckTest, AFaultAtAnyWriteLeavesTheBooksAsTheyWere)
{
    addHeader(1, kMarch, 3, 0, u"9"_s, u"9"_s);
    addVoucher(2, kMarch);
    addHeader(3, kMarch, 3, 0, u"1"_s, u"2"_s);
    addLine(3, u"100"_s, 0, u"4"_s);
    addHeader(4, kMarch);
    const QString before = snapshot();
    // n is the write made to fail, and it rises until a run succeeds. Every failing run must
    // report WriteFailed and leave the snapshot as it was, so the writes are all or nothing. The
    // ASSERT_LT stops a check that never finishes.
    int n = 1;
    for (;; ++n) {
        FailNthWrite fault(n);
        const JournalCheckResult r = CheckJournal(gDatabase);
        if (r.outcome == JournalCheckOutcome::Done)
            break;
        EXPECT_EQ(r.outcome, JournalCheckOutcome::WriteFailed) << n;
        ASSERT_EQ(snapshot(), before) << "fault at write " << n;
        ASSERT_LT(n, 20);
    }
    // Headers 1 and 4 have no lines and go, and header 3 is rewritten from 1 / 2 to 4 / 0. That is
    // three writes, so faults 1 to 3 all must fail before a run gets through.
    EXPECT_GT(n, 3); // three headers needed writing
    EXPECT_EQ(headers(), (QStringList{u"2 3 2024-03-15 0 10.00 10.00 0"_s,
                                      u"3 3 2024-03-15 0 4.00 0.00 0"_s}));
}

TEST_F(JournalCheckTest, NumbersAreListedWholeWithAtLeastFiveDigits)
{
    EXPECT_EQ(JournalListNumber(7), u"00007"_s);
    EXPECT_EQ(JournalListNumber(12345), u"12345"_s);
    EXPECT_EQ(JournalListNumber(123456), u"123456"_s);
}

TEST_F(JournalCheckTest, WindowShowsTheTotalsAndListsTheErrors)
{
    // Two decimals set the label format, for example 1250.5 shown as 1,250.50.
    gAmountDecimals = 2;
    useThemeLook();
    addHeader(1, kMarch);
    addLine(1, u"100"_s, 0, u"1250.5"_s);
    addLine(1, u"320"_s, 1, u"1000"_s);
    addHeader(2, kMarch, 3, 0, u"1"_s, u"1"_s);
    auto *w = new yevkont;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(w->findChild<QPushButton *>(u"CommandButton1"_s), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->findChild<QLabel *>(u"Label1(0)"_s)->text(), u"1,250.50"_s);
    EXPECT_EQ(w->findChild<QLabel *>(u"Label1(1)"_s)->text(), u"1,000.00"_s);
    // Label1(2) shows the difference 1250.50 − 1000.00 = 250.50.
    EXPECT_EQ(w->findChild<QLabel *>(u"Label1(2)"_s)->text(), u"250.50"_s);
    EXPECT_EQ(w->findChild<QLabel *>(u"Label2(3)"_s)->text(), u"B"_s);
    ASSERT_EQ(dialogs.shown().size(), 2);
    // Header 2 has no lines and is deleted. That message comes first, before the error list that
    // names voucher 1.
    EXPECT_EQ(dialogs.shown()[0].text, u"2 - nolu fiş düzeltildi.."_s);
    EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena"_s);
    EXPECT_EQ(dialogs.shown()[1].text, u"Hatalar Saptandı,İnceleyiniz.\nBakiyeli Fiş :00001\n"_s);
    EXPECT_EQ(dialogs.shown()[1].title, u"TarvenaMuhasebe"_s);
    EXPECT_EQ(dialogs.shown()[1].icon, vbExclamation);
    EXPECT_EQ(headers(), QStringList{u"1 3 2024-03-15 0 1250.50 1000.00 0"_s});
    w->show();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-yevkont.png"_s));
    delete w;
}

TEST_F(JournalCheckTest, WindowOnBalancedBooksSaysCheckCompleted)
{
    addVoucher(1, kMarch);
    yevkont w;
    w.show();
    QTest::mouseClick(w.CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Kontrol Tamamlandı"_s});
    EXPECT_EQ(w.Label2[3]->text(), QString());
}

TEST_F(JournalCheckTest, WindowClosesWithEscAndReportsAFailedCheck)
{
    {
        yevkont w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // Esc goes to the focused widget, or to the window when nothing has focus. Closing without
        // running the check must show no dialog.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    addHeader(1, kMarch, 3, 0, u"9"_s, u"9"_s);
    const QString before = snapshot();
    yevkont w;
    w.show();
    {
        // The fault lasts only for the click. Header 1 has no lines, so deleting it is the one
        // write the check needs, and failing that write must leave header 1 in place and show the
        // failure message.
        FailNthWrite fault(1);
        QTest::mouseClick(w.CommandButton1, Qt::LeftButton);
    }
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              u"Fiş Başlıkları Yazılamadı.\nYevmiye Kontrol Tamamlanamadı, Kayıtlar Eski Halinde Bırakıldı."_s);
}

} // namespace
