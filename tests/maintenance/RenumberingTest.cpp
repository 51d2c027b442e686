// Renumbering by date: the order (date, type, number), the vouchers kept
// below the first number and the header numbered 0, orphan lines, the
// work numbers, the start checks, the backup question of the window
// fissir, and the books after a cut run: a fault at any write, and a
// child process killed half-way through 10,000 vouchers.
#include "maintenance/Renumbering.h"
#include "maintenance/fissir.h"

#include "VoucherBooksFixture.h"
#include "controls/xtext.h"
#include "support/OtherComputer.h"
#include "support/CrashChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>


using namespace Qt::StringLiterals;

namespace {

// Adds to the shared voucher fixture the six vouchers most tests renumber, and two readers that
// print headers and lines ordered by voucher number, so a whole table is compared as one list of
// text rows.
class RenumberingTest : public VoucherBooksTest {
protected:
    // The six vouchers: 1 journal-numbered, 0 a header numbered 0, 6 without
    // lines, three on 1 February (types 1, 1, 3), and an orphan line.
    void sixVouchers()
    {
        // Both accounts are added before any voucher, as each addVoucher writes a debit line on
        // 100 and a credit line on 320.
        addAccount(u"100"_s);
        addAccount(u"320"_s);
        // Voucher 0 carries work number 77 so that a run touching it would show; the expected rows
        // keep it as "0 2024-01-01 3 77 0.00".
        addHeader(0, QDate(2024, 1, 1), 3, 0, u"0"_s, u"0"_s, 77);
        // Journal number 1 makes voucher 1 the last journal-numbered one, so the proposed start is
        // 2 and voucher 1 stays below it.
        addVoucher(1, QDate(2024, 1, 10), 3, u"10"_s, 1);
        addVoucher(2, QDate(2024, 3, 5), 3, u"20"_s);
        addVoucher(3, QDate(2024, 2, 1), 3, u"30"_s);
        addVoucher(4, QDate(2024, 2, 1), 1, u"40"_s);
        addVoucher(5, QDate(2024, 2, 1), 1, u"50"_s);
        addHeader(6, QDate(2024, 1, 20));
        // Voucher 99 has no header; its line keeps fisno 99 and work number 3 after the run, which
        // the last expected line row checks.
        addLine(99, u"100"_s, 0, u"99"_s, 0, 3); // its work number is place 3
    }
    // Each row is "fisno tarih fistip yenino borc"; after a run, yenino equals the new fisno of
    // every renumbered header.
    static QStringList headerOrder()
    {
        return rows(u"SELECT fisno, tarih, fistip, yenino, borc FROM fisgen ORDER BY fisno"_s,
                    {u"fisno"_s, u"tarih"_s, u"fistip"_s, u"yenino"_s, u"borc"_s});
    }
    // Ordered by voucher, then side (debit 0 before credit 1), then insertion, so the two lines of
    // each voucher appear as a fixed pair.
    static QStringList lineNumbers()
    {
        return rows(u"SELECT fisno, tutar, yenino FROM fistra ORDER BY fisno, ba, rowid"_s,
                    {u"fisno"_s, u"tutar"_s, u"yenino"_s});
    }
};

TEST_F(RenumberingTest, VouchersFollowTheirDatesAndTheirLinesFollowThem)
{
    sixVouchers();
    // The proposal is read before the run; with journal number 1 on voucher 1, both the new start
    // and the first voucher to move are 2.
    const RenumberDefaults d = ReadRenumberDefaults(gDatabase);
    EXPECT_EQ(d.lastNumbered, u"Fiş No:1 Yev.No:1"_s);
    EXPECT_EQ(d.newStart, 2);
    EXPECT_EQ(d.firstVoucher, 2);
    ASSERT_TRUE(CheckRenumberStart(gDatabase, d.newStart, d.firstVoucher).passed());
    // Worked order from start 2: 20 January (old 6) gets 2; the two type-1 vouchers of 1 February
    // (old 4 and 5) get 3 and 4; the type-3 one of that date (old 3) gets 5; and 5 March (old 2)
    // gets 6.
    ASSERT_EQ(RenumberVouchersByDate(gDatabase, 2, 2), RenumberOutcome::Done);
    EXPECT_EQ(headerOrder(), (QStringList{
                                 u"0 2024-01-01 3 77 0.00"_s,  // numbered 0: untouched
                                 u"1 2024-01-10 3 1 10.00"_s,  // below the first: kept
                                 u"2 2024-01-20 3 2 0.00"_s,   // no lines
                                 u"3 2024-02-01 1 3 40.00"_s,  // same date: type, then number
                                 u"4 2024-02-01 1 4 50.00"_s,
                                 u"5 2024-02-01 3 5 30.00"_s,
                                 u"6 2024-03-05 3 6 20.00"_s}));
    // No line reads fisno 2, as the voucher now numbered 2 had none; every other voucher's two
    // lines carry its new number in both fisno and yenino.
    EXPECT_EQ(lineNumbers(), (QStringList{u"1 10.00 1"_s, u"1 10.00 1"_s, u"3 40.00 3"_s,
                                          u"3 40.00 3"_s, u"4 50.00 4"_s, u"4 50.00 4"_s,
                                          u"5 30.00 5"_s, u"5 30.00 5"_s, u"6 20.00 6"_s,
                                          u"6 20.00 6"_s, u"99 99.00 3"_s}));
}

// The window's proposal took the last journal-numbered voucher, the
// first voucher and the highest journal-numbered one in separate reads.
// Another computer's journal numbering committed between them proposed
// "Fiş No:1 Yev.No:1" with a start after voucher 5; the proposal is now
// one statement and is that of before or of after the numbering.
TEST_F(RenumberingTest, RegressionTheProposalIsOneStateWhileAnotherComputerNumbers)
{
    sixVouchers();
    // A second connection to the same company, whose writes are committed apart from gDatabase.
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    // Gives vouchers 1 to 5 journal numbers equal to their own numbers, which turns the proposal
    // into "Fiş No:5 Yev.No:5" with start 6.
    const auto number = [](db::Database &d) {
        return d.execute(u"UPDATE fisgen SET yevno = fisno WHERE fisno BETWEEN 1 AND 5"_s);
    };
    const auto text = [](const RenumberDefaults &d) {
        return u"%1 %2 %3"_s.arg(d.lastNumbered).arg(d.newStart).arg(d.firstVoucher);
    };
    const QString before = text(ReadRenumberDefaults(gDatabase));
    EXPECT_EQ(before, u"Fiş No:1 Yev.No:1 2 2"_s);
    const QString after = u"Fiş No:5 Yev.No:5 6 6"_s;
    // Each round passes a different n to commitAfterStatement, moving where the other connection's
    // commit falls against the read; whichever point it hits, the read must match one of the two
    // whole states.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        other.commitAfterStatement(n, number, true);
        const QString read = text(ReadRenumberDefaults(gDatabase));
        other.stop();
        EXPECT_TRUE(read == before || read == after) << read.toStdString();
        // Once the other connection has committed, a fresh read must show the after state; then
        // vouchers 2 to 5 lose their journal numbers so the next round starts from the before
        // state, with voucher 1 keeping its 1.
        if (other.fired()) {
            EXPECT_EQ(text(ReadRenumberDefaults(gDatabase)), after);
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fisgen SET yevno = 0 WHERE fisno BETWEEN 2 AND 5"_s));
        }
    }
    // The reads show no message box, even while the other connection is writing.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(RenumberingTest, StartChecksRefuseBeforeAnythingRuns)
{
    sixVouchers();
    // An empty message is the passing case; each other case must be refused with exactly that text
    // before any write.
    const struct Case {
        const char *name;
        int64_t newStart, first;
        const char16_t *message;
    } cases[] = {
        {"new start below the first", 2, 3, u"Yeni Fiş Numarası Fiş Başlangıçtan küçük olamaz"},
        {"new start 0", 0, 0, u"Yeni Fiş Numarası 1 'den küçük olamaz"},
        {"first at a journal-numbered voucher", 5, 1,
         u"Fişlere Yevmiye No Verilmiş.\nİlk Fiş No En Az 2 Olmalı."},
        {"new start equal to the first", 2, 2, u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckRenumberStart(gDatabase, c.newStart, c.first).message,
                  QString::fromUtf16(c.message))
            << c.name;
    // A data version below 2003.2 is refused even for an otherwise valid start, with an
    // exclamation box holding only OK.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE genel SET versiyon = 2003.1"_s));
    const RenumberStartCheck old = CheckRenumberStart(gDatabase, 2, 2);
    EXPECT_TRUE(old.message.startsWith(u"Güvenli Fiş Sıralama Seçeneği İçin\n"
                                       "Program ve Data Versiyonu En Az '2003.2' Olmalı\n"_s));
    EXPECT_EQ(old.style, vbExclamation | vbOKOnly);
    // The version is bound as a single-precision value, and the check must accept it as 2003.2.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE genel SET versiyon = ?1"_s,
                              {FieldValue::single(2003.2f)}));
    EXPECT_TRUE(CheckRenumberStart(gDatabase, 2, 2).passed());
}

TEST_F(RenumberingTest, NoVoucherAboveZeroChangesNothing)
{
    // Only the header numbered 0 exists, so no voucher lies at or above the first number.
    addHeader(0, QDate(2024, 1, 1));
    const QString before = snapshot();
    EXPECT_EQ(RenumberVouchersByDate(gDatabase, 1, 1), RenumberOutcome::NothingToRenumber);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RenumberingTest, AFaultAtAnyWriteLeavesTheBooksAsTheyWere)
{
    sixVouchers();
    const QString before = snapshot();
    int n = 1;
    // Fault n fails the n-th write; while n is at most the run's write count, the run must report
    // WriteFailed and leave the snapshot intact, and the first n past that count lets it finish.
    // The bound of 10 ends the loop if no run ever completes.
    for (;; ++n) {
        FailNthWrite fault(n);
        const RenumberOutcome r = RenumberVouchersByDate(gDatabase, 2, 2);
        if (r == RenumberOutcome::Done)
            break;
        EXPECT_EQ(r, RenumberOutcome::WriteFailed);
        ASSERT_EQ(snapshot(), before) << "fault at write " << n;
        ASSERT_LT(n, 10);
    }
    // Reaching Done at n 4 means the run made exactly three writes.
    EXPECT_EQ(n, 4); // the lines, the headers aside, the headers
}

TEST_F(RenumberingTest, WindowBacksUpAndRenumbers)
{
    useThemeLook();
    sixVouchers();
    const QString before = snapshot();
    fissir w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // On opening, the window shows the same proposal ReadRenumberDefaults gives: last
    // journal-numbered voucher 1, start 2, first voucher 2.
    EXPECT_EQ(w.findChild<QLabel *>(u"Label3"_s)->text(), u"Fiş No:1 Yev.No:1"_s);
    EXPECT_EQ(w.findChild<xtext *>(u"xtext1(0)"_s)->Text(), u"2"_s);
    EXPECT_EQ(w.findChild<xtext *>(u"xtext1(1)"_s)->Text(), u"2"_s);
    ASSERT_TRUE(w.grab().save(QDir::currentPath() + u"/screenshot-fissir.png"_s));
    // One click takes the backup and then renumbers; the only message is the completion one, and
    // the window hides when done.
    QTest::mouseClick(w.CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"İşlem Tamamlandı"_s});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Label2[4]->text(), u"Fişler Değiştirildi...."_s);
    // Row 2 is the old voucher 6 of 20 January, now number 2 with work number 2.
    EXPECT_EQ(headerOrder().at(2), u"2 2024-01-20 3 2 0.00"_s);
    // The backup holds the books as they were before the run.
    auto backup = db::Database::open(CompanyBackupPath());
    ASSERT_TRUE(backup);
    EXPECT_EQ(DatabaseSnapshot(*backup), before);
}

TEST_F(RenumberingTest, AnExistingBackupIsReplacedOnlyWhenTheUserSaysYes)
{
    sixVouchers();
    const QString before = snapshot();
    // A file already at the backup path makes the window ask before overwriting it.
    writeBytes(CompanyBackupPath(), "an old backup");
    {
        // No must leave both the books and the old backup bytes as they were, after a second
        // message saying the renumbering will not run.
        dialogs.answer(vbNo);
        fissir w;
        w.show();
        QTest::mouseClick(w.CommandButton1, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(),
                  (QStringList{u"Dosyalar Yedeklenemedi\nDaha Önceden Yedek Dosyanız Olabilir\n"
                               "Yedek Yeniden Alınsın mı?"_s,
                               u"Fiş Sıralamanız Yapılmayacaktır..."_s}));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(readBytes(CompanyBackupPath()), QByteArray("an old backup"));
    }
    dialogs.clear();
    // Yes replaces the old bytes with a full copy of the books as they were before the run, which
    // then changes them.
    dialogs.answer(vbYes);
    fissir w;
    w.show();
    QTest::mouseClick(w.CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts().last(), u"İşlem Tamamlandı"_s);
    auto backup = db::Database::open(CompanyBackupPath());
    ASSERT_TRUE(backup);
    EXPECT_EQ(DatabaseSnapshot(*backup), before);
    EXPECT_NE(snapshot(), before);
}

TEST_F(RenumberingTest, WindowRefusesAnOldDatabaseAndClosesWithEsc)
{
    sixVouchers();
    // Version 2003.1 is below the 2003.2 the start check needs.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE genel SET versiyon = 2003.1"_s));
    const QString before = snapshot();
    fissir w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    xtext *start = w.findChild<xtext *>(u"xtext1(0)"_s);
    // F5 in the start box starts the run, which the start check refuses with one message; the
    // window stays open, and neither the books nor a backup file are written.
    QTest::keyClick(start->Text1(), Qt::Key_F5);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena"_s);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFile::exists(CompanyBackupPath()));
    // Esc in the same box closes the window.
    QTest::keyClick(start->Text1(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// The child of the crash test: renumbers the company given in the
// environment, telling every step and pausing after it, until killed.
TEST_F(RenumberingTest, CrashChildRenumbersUntilKilled)
{
    // Without the variable the test is skipped, so a normal test run never starts the endless
    // child.
    const QString folder = qEnvironmentVariable("ZIDURARA_RENUMBER_CRASH_DATA");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by KilledHalfWayLeavesTheBooksAsTheyWere";
    // The session is reset and pointed at the parent's folder and company code, so the child opens
    // the parent's copy of the books.
    resetCompanySession();
    gDataPath = folder;
    gCompanyCode = u"CRASH"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    int step = 0;
    // Each step prints its count and flushes, so the parent sees progress at once, then sleeps 30
    // ms, leaving the parent time to kill the child before the next step.
    RenumberVouchersByDate(gDatabase, 1, 1, [&](const QString &) {
        printf("step %d\n", ++step);
        fflush(stdout);
        QThread::msleep(30);
    });
    // Printed only if the run ended, which the parent checks never happens.
    printf("finished\n");
    fflush(stdout);
}

TEST_F(RenumberingTest, KilledHalfWayLeavesTheBooksAsTheyWere)
{
    const QString folder = tempDir() + u"crash/"_s;
    // The company folder CRASH is created under the data path before OpenCompanyDatabase opens it.
    ASSERT_TRUE(QDir().mkpath(folder + u"CRASH"_s));
    resetCompanySession();
    gDataPath = folder;
    gCompanyCode = u"CRASH"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    {
        // All 10,000 vouchers go in one transaction, so the setup commits once.
        Transaction work(gDatabase);
        // 10,000 vouchers whose dates run backwards, so every one moves.
        for (int32_t n = 1; n <= 10000; ++n)
            addVoucher(n, QDate(2024, 12, 31).addDays(-(n % 360)), uint8_t(n % 4));
        ASSERT_TRUE(work.commit());
    }
    const QString before = snapshot();
    // The parent lets go of the company so the child can open it.
    resetCompanySession();

    for (int round = 0; round < 3; ++round) {
        // Killed after a random step of the run, before its commit.
        const int steps = 1 + int(QRandomGenerator::global()->bounded(12));
        // steps lies from 1 to 12, as bounded(12) returns 0 to 11.
        const KilledChild child =
            RunChildAndKill(u"RenumberingTest.CrashChildRenumbersUntilKilled"_s,
                            {{u"ZIDURARA_RENUMBER_CRASH_DATA"_s, folder}}, "step ", steps);
        // reached false means the child never printed the wanted number of steps; its output and
        // error text are shown then.
        ASSERT_TRUE(child.reached) << child.out.toStdString() << child.err.toStdString();
        EXPECT_FALSE(child.out.contains("finished"));
    }

    // After three killed runs, the books are reopened and must equal the snapshot taken before the
    // first run.
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
