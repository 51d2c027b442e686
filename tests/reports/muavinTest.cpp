// The subsidiary ledger options window: its defaults, date typing, a date
// that is no date, the report window it opens and its moves between
// accounts, continuous printing of every account as one job, Enter in the
// check boxes, Esc; and a picture of it.
#include "reports/muavin.h"

#include "LedgerFixture.h"
#include "printing/gridx.h"
#include "shell/ColorScheme.h"
#include "printing/yzcsetup.h"
#include "reports/ReportWindows.h"
#include "reports/exrapor.h"
#include "support/FocusAtTeardown.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// 100 has a 70 debit on 10.01.2024 and a 20 credit on 05.03.2024. 120 holds only a zero line, and
// 320 has a 50 credit.
class MuavinTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        RegisterReportWindows();
        // Set before any window is built, which leaves CheckBox1[0] disabled.
        gQuantityTracking = false;
        account(u"100"_s, u"KASA"_s, u"A"_s);
        account(u"120"_s, u"ALICILAR"_s, u"A"_s);
        account(u"320"_s, u"SATICILAR"_s, u"A"_s);
        voucher(1, QDate(2024, 1, 10));
        voucher(2, QDate(2024, 3, 5));
        line(1, u"100"_s, 0, "70", 0, u"AÇILIŞ"_s);
        line(2, u"100"_s, 1, "20", 0, u"ÖDEME"_s);
        line(2, u"120"_s, 0, "0", 0, u"BOŞ"_s);
        line(2, u"320"_s, 1, "50", 0, u"ALIŞ"_s);
    }
    muavin *open()
    {
        auto *w = new muavin;
        w->show();
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w);
        return w;
    }
    static QStringList column(exrapor *r, int c)
    {
        QStringList out;
        for (int32_t row = 1; row <= r->gridx1->ListeAdet(); ++row)
            out << r->gridx1->GetData(row, c, true).toText();
        return out;
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(MuavinTest, LoadsWithTheChartsCodesTheVoucherDatesAndOneOptionTicked)
{
    ASSERT_TRUE(LoadColorScheme());
    std::unique_ptr<muavin> w(open());
    EXPECT_EQ(w->windowTitle(), u"Muavin Defter"_s);
    EXPECT_EQ(w->TextBox1[0]->text(), u"100"_s);
    EXPECT_EQ(w->TextBox1[1]->text(), u"320"_s);
    EXPECT_EQ(w->TextBox2[0]->text(), u"10.01.2024"_s);
    EXPECT_EQ(w->TextBox2[1]->text(), u"05.03.2024"_s);
    EXPECT_FALSE(w->CheckBox1[0]->isEnabled());
    EXPECT_TRUE(w->CheckBox1[1]->isChecked());
    EXPECT_FALSE(w->CheckBox1[2]->isChecked());
    EXPECT_FALSE(w->Command4->isEnabled());

    // Enter walks the check boxes and returns to the first code box.
    w->CheckBox1[1]->setFocus();
    QTest::keyClick(w->CheckBox1[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->CheckBox1[2]);
    QTest::keyClick(w->CheckBox1[2], Qt::Key_Return);
    // Enter on the last check box, CheckBox1[3], goes back to the first code box.
    QTest::keyClick(w->CheckBox1[3], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->TextBox1[0]);

    // Digits get their dots; leaving a code box formats it.
    w->TextBox2[0]->setFocus();
    w->TextBox2[0]->selectAll();
    QTest::keyClicks(w->TextBox2[0], u"31122003"_s);
    EXPECT_EQ(w->TextBox2[0]->text(), u"31.12.2003"_s);
    w->TextBox1[0]->setFocus();
    w->TextBox1[0]->selectAll();
    // "12001" becomes "120-01" only once the focus moves to the next box.
    QTest::keyClicks(w->TextBox1[0], u"12001"_s);
    w->TextBox1[1]->setFocus();
    EXPECT_EQ(w->TextBox1[0]->text(), u"120-01"_s);
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-muavin.png"_s));
}

TEST_F(MuavinTest, AnEmptyDateBoxStopsF7WithHataliTarih)
{
    std::unique_ptr<muavin> w(open());
    w->TextBox2[1]->clear();
    w->TextBox2[1]->setFocus();
    QTest::keyClick(w->TextBox2[1], Qt::Key_F7);
    EXPECT_EQ(LoadedWindow(u"exrapor"_s), nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hatalı Tarih"_s});
}

TEST_F(MuavinTest, F7ShowsTheFirstAccountAndTheWindowMovesThroughTheList)
{
    std::unique_ptr<muavin> w(open());
    // A start date of 01.03.2024 puts voucher 1 before the range. Its 70 comes in as the "Devir"
    // row, followed by the 20 of ÖDEME, with a running balance of 70, then 50.
    w->TextBox2[0]->setText(u"01.03.2024"_s);
    w->TextBox1[0]->setFocus();
    QTest::keyClick(w->TextBox1[0], Qt::Key_F7);
    auto *r = qobject_cast<exrapor *>(LoadedWindow(u"exrapor"_s));
    ASSERT_NE(r, nullptr);
    std::unique_ptr<exrapor> report(r);
    EXPECT_EQ(r->Label1[0]->text(), u"100"_s);
    EXPECT_EQ(r->Label1[1]->text(), u"KASA"_s);
    EXPECT_EQ(column(r, 3), (QStringList{u"Devir"_s, u"ÖDEME"_s, u"Muavin Toplamı"_s}));
    EXPECT_EQ(column(r, 6), (QStringList{u"70.00"_s, u"50.00"_s, u"50.00"_s}));
    // Voucher numbers are shown zero-padded to six digits.
    EXPECT_EQ(column(r, 2)[1], u"000002"_s);

    r->NextItem(); // 120 holds only a zero amount: not listed
    EXPECT_EQ(r->Label1[0]->text(), u"320"_s);
    // 320's single credit of 50 gives its balance and its total.
    EXPECT_EQ(column(r, 7), (QStringList{u"50.00"_s, u"50.00"_s}));
    // NextItem on the last listed account stays on 320.
    r->NextItem();
    EXPECT_EQ(r->Label1[0]->text(), u"320"_s);
}

TEST_F(MuavinTest, F8PrintsEveryAccountAsOneJobEachFromPageOne)
{
    std::unique_ptr<muavin> w(open());
    w->TextBox1[0]->setFocus();
    QTest::keyClick(w->TextBox1[0], Qt::Key_F8);
    auto *r = qobject_cast<exrapor *>(LoadedWindow(u"exrapor"_s));
    ASSERT_NE(r, nullptr);
    std::unique_ptr<exrapor> report(r);
    auto *dialog = r->findChild<yzcsetup *>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QRadioButton *>(u"Option1(0)"_s), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command4"_s), Qt::LeftButton);
    settle();

    const QByteArray jobs = readBytes(capture() + u".jobs"_s);
    // Both printed accounts, 100 and 320, go out as a single job. 120 is skipped, as on screen.
    EXPECT_EQ(jobs.count('\n'), 1);
    EXPECT_TRUE(jobs.endsWith("\tMUAVİN DEFTERİ\n"));
    const QStringList lines = printedLines(readBytes(capture()));
    ASSERT_EQ(lines.size(), 2 * 66);
    EXPECT_TRUE(lines[2].startsWith(u"Hesap Kodu : 100"_s));
    EXPECT_TRUE(lines[66 + 2].startsWith(u"Hesap Kodu : 320"_s));
    EXPECT_EQ(lines[4].trimmed(), u"Sayfa : 1"_s);
    EXPECT_EQ(lines[66 + 4].trimmed(), u"Sayfa : 1"_s);
    EXPECT_EQ(r->Label1[0]->text(), u"320"_s); // the last account printed stays shown
}

TEST_F(MuavinTest, EscClosesTheWindow)
{
    QPointer<muavin> w(open());
    w->CheckBox1[2]->setFocus();
    QTest::keyClick(w->CheckBox1[2], Qt::Key_Escape);
    settle();
    EXPECT_TRUE(w.isNull());
}

// Deleted with the focus in a code box: the window stops following the
// focus in its own destructor, before QWidget's moves the focus.
TEST_F(MuavinTest, DeletedWithTheFocusInACodeBoxItsFocusHandlerIsGoneFirst)
{
    muavin *w = open();
    // The focus sits in a plain code box this time, not inside an xtext.
    w->TextBox1[1]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->TextBox1[1]);
    const FocusAtTeardown seen = deleteWithFocusInside(w);
    EXPECT_GT(seen.emissions, 0);
    EXPECT_FALSE(seen.windowStillFollowing);
}

} // namespace
