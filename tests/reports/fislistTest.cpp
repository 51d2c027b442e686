// The voucher list options window: what it shows on loading, typing into
// its date and number boxes, its keys, the checks before a report opens,
// the voucher picker, and a picture of it.
#include "ReportTestSupport.h"

#include "shell/ColorScheme.h"
#include "support/ModalDriver.h"
#include "vouchers/VoucherWindows.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

class FislistTest : public ReportTest {
protected:
    static void typeInto(QLineEdit *box, const QString &keys)
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, keys);
    }
    static int reportWindows()
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<exrapor *>(w) && w->isVisible() ? 1 : 0;
        return n;
    }
};

} // namespace

// The voucher added here carries the highest number of the company's vouchers, so the last-number
// box loads it. The report label below shows whether the six-digit number reached the report
// whole.
TEST_F(FislistTest, NumberBoxesHoldVoucherNumbersPast99999)
{
    addVoucher(123456, 3, QDate(2024, 3, 1), u"BÜYÜK NO"_s);
    fislist w;
    EXPECT_EQ(w.TextBox1[1]->text(), u"123456"_s);
    // ShowOnScreen returns the report window, or null when a check fails, as the empty-company
    // test shows. The ASSERT keeps the clicks below off a null pointer.
    exrapor *r = w.ShowOnScreen();
    ASSERT_TRUE(r);
    click(r->image4);
    // After the click on image4, the first label ends in the full number 123456, not a five-digit
    // cut of it.
    EXPECT_EQ(r->Label1[0]->text(), u"Mahsup, 123456"_s);
    r->close();
}

// A voucher number of ten digits shows whole in the nine-digit boxes, on
// loading and from the picker; cut to nine, the range left it out.
TEST_F(FislistTest, RegressionATenDigitVoucherNumberIsNotCutToNine)
{
    // 2147483647 is the largest 32-bit signed integer, a ten-digit number one digit wider than the
    // boxes take when typed into.
    addVoucher(2147483647, 3, QDate(2024, 3, 1), u"EN BÜYÜK NO"_s);
    RegisterVoucherWindows();
    fislist w;
    w.show();
    EXPECT_EQ(w.TextBox1[1]->text(), u"2147483647"_s);
    // onNextModal runs the lambda on the next modal window. The picker hands its choice back
    // through gDialogResult, and closing it returns control to the click below.
    onNextModal([](QWidget *picker) {
        gDialogResult = u"1234567890"_s;
        picker->close();
    });
    // Command1[0] opens the picker for the first-number box. Command1[1], used in the picker test,
    // opens it for the last-number box.
    click(w.Command1[0]);
    EXPECT_EQ(w.TextBox1[0]->text(), u"1234567890"_s);
    exrapor *r = w.ShowOnScreen();
    ASSERT_TRUE(r);
    click(r->image4);
    // With the range set to 1234567890 through 2147483647, the fixture's vouchers numbered 1 to 5
    // fall below it. Only the added voucher can give this label.
    EXPECT_EQ(r->Label1[0]->text(), u"Mahsup, 2147483647"_s);
    r->close();
}

TEST_F(FislistTest, LoadsTheRangesOfTheCompanysVouchers)
{
    fislist w;
    EXPECT_EQ(w.windowTitle(), u"Fiş Listeleri"_s);
    EXPECT_EQ(w.ComboBox1[0]->currentText(), u"Açılış"_s);
    EXPECT_EQ(w.ComboBox1[1]->currentText(), u"Kapanış"_s);
    EXPECT_EQ(w.TextBox1[0]->text(), u"1"_s);
    EXPECT_EQ(w.TextBox1[1]->text(), u"5"_s);
    EXPECT_EQ(w.TextBox2[0]->text(), u"01.01.2024"_s);
    EXPECT_EQ(w.TextBox2[1]->text(), u"10.02.2024"_s);
    EXPECT_TRUE(w.CheckBox1[5]->isChecked());
    EXPECT_TRUE(w.CheckBox1[6]->isChecked());
    EXPECT_FALSE(w.CheckBox1[0]->isEnabled()); // no quantity tracking
    EXPECT_TRUE(w.TextBox3->text().isEmpty());
    EXPECT_TRUE(w.TextBox4->text().isEmpty());
    // With vouchers present, loading shows no message box at all.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FislistTest, WithoutVouchersItSaysSoAndOpensNoReport)
{
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
    fislist w;
    // The constructor itself shows the message, exactly once, before any key is pressed.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"Kayıtlı Fiş Bulunamadı."_s);
    EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena Zidurara"_s);
    // The number boxes fall back to 0 and the date boxes stay empty. The later ShowOnScreen
    // therefore fails first on the empty start date, and returns null with its own message
    // appended after the first one.
    EXPECT_EQ(w.TextBox1[0]->text(), u"0"_s);
    EXPECT_TRUE(w.TextBox2[0]->text().isEmpty());
    EXPECT_EQ(w.ShowOnScreen(), nullptr);
    EXPECT_EQ(dialogs.shown().last().text, u"Fiş Başlangıç Tarihi Hatalı. Düzeltiniz."_s);
}

TEST_F(FislistTest, DateBoxesPutTheirDotsAndTakeOnlyDigits)
{
    fislist w;
    w.show();
    QLineEdit *d = w.TextBox2[0];
    // Eight typed digits gain dots after the second and fourth: 01022003 becomes 01.02.2003.
    typeInto(d, u"01022003"_s);
    EXPECT_EQ(d->text(), u"01.02.2003"_s);
    // At ten characters a further digit is dropped.
    QTest::keyClicks(d, u"9"_s);
    EXPECT_EQ(d->text(), u"01.02.2003"_s); // ten characters at most
    typeInto(d, u"01"_s);
    // The dot is put in front of the third digit, not after the second. Typed "01" stays "01", as
    // the next case shows, and a following 0 makes it "01.0".
    QTest::keyClick(d, Qt::Key_0);
    EXPECT_EQ(d->text(), u"01.0"_s);
    // Letters, hand-typed dots and dashes are all dropped: of "0a1.-" only the digits remain.
    typeInto(d, u"0a1.-"_s);
    EXPECT_EQ(d->text(), u"01"_s);
    // A Backspace right after an automatic dot takes the digit too.
    d->setText(u"01."_s);
    d->end(false);
    QTest::keyClick(d, Qt::Key_Backspace);
    EXPECT_EQ(d->text(), u"0"_s);
    // The same happens at the second dot: "01.02." loses its dot and the 2, leaving "01.0".
    d->setText(u"01.02."_s);
    d->end(false);
    QTest::keyClick(d, Qt::Key_Backspace);
    EXPECT_EQ(d->text(), u"01.0"_s);

    QLineEdit *n = w.TextBox1[0];
    // The number box keeps only digits. Letters, dots and dashes are dropped one by one as they
    // are typed.
    typeInto(n, u"1a2.-3"_s);
    EXPECT_EQ(n->text(), u"123"_s);
    // Typed input stops at nine digits, so eleven digits leave "123456789". Text the window sets
    // itself may be longer, as the ten-digit test shows.
    typeInto(n, u"12345678901"_s);
    EXPECT_EQ(n->text(), u"123456789"_s);
    // In a number box Backspace removes just one character, since there are no dots to skip.
    QTest::keyClick(n, Qt::Key_Backspace);
    EXPECT_EQ(n->text(), u"12345678"_s);
    // Pasted text is held to the same characters.
    n->clear();
    // Inserted text is refused whole rather than stripped to its digits: "7 OR 1=1" leaves the box
    // empty, not "711".
    n->insert(u"7 OR 1=1"_s);
    EXPECT_EQ(n->text(), u""_s);
    d->clear();
    // The date box also refuses the whole text, even though it holds the digit 1.
    d->insert(u"1'; DROP"_s);
    EXPECT_EQ(d->text(), u""_s);
}

TEST_F(FislistTest, BoxesAreCheckedBeforeAReportOpens)
{
    struct Case {
        const char *name;
        int box; // 0/1 number boxes, 2/3 date boxes
        const char16_t *text;
        const char16_t *message;
    };
    // Each case changes one box away from the loaded defaults, so only that box can fail the
    // checks.
    const Case cases[] = {
        {"an empty first number", 0, u"", u"Fiş Başlangıç Numarası Hatalı. Düzeltiniz."},
        {"an empty last number", 1, u"", u"Fiş Bitiş Numarası Hatalı. Düzeltiniz."},
        {"an impossible start date", 2, u"31.02.2024", u"Fiş Başlangıç Tarihi Hatalı. Düzeltiniz."},
        {"a partial end date", 3, u"01.02", u"Fiş Bitiş Tarihi Hatalı. Düzeltiniz."},
        {"an empty end date", 3, u"", u"Fiş Bitiş Tarihi Hatalı. Düzeltiniz."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        fislist w;
        w.show();
        // Box indexes 0 and 1 select TextBox1[0] and [1]; indexes 2 and 3 map to TextBox2[0] and
        // [1].
        QLineEdit *box = c.box < 2 ? w.TextBox1[size_t(c.box)] : w.TextBox2[size_t(c.box - 2)];
        box->setText(QString::fromUtf16(c.text));
        // F7 is pressed in the combo box, away from the box under test. The focus check below
        // therefore proves the window moved the focus to the faulty box.
        w.ComboBox1[0]->setFocus();
        QTest::keyClick(w.ComboBox1[0], Qt::Key_F7);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf16(c.message));
        EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
        EXPECT_EQ(reportWindows(), 0);
        EXPECT_EQ(w.focusWidget(), box);
    }
}

// F6 runs the same end-number check as F7. On failure ListMode stays 0, the window stays shown,
// and the focus lands in the empty box.
TEST_F(FislistTest, F6RefusesAnEmptyNumberBox)
{
    fislist w;
    w.show();
    w.TextBox1[1]->clear();
    w.TextBox3->setFocus();
    QTest::keyClick(w.TextBox3, Qt::Key_F6);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"Fiş Bitiş Numarası Hatalı. Düzeltiniz."_s);
    EXPECT_EQ(w.ListMode, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.focusWidget(), w.TextBox1[1]);
}

TEST_F(FislistTest, KeysOfTheWindow)
{
    fislist w;
    w.show();
    // Activating the window lets QApplication::focusWidget report focus changes inside it.
    QApplication::setActiveWindow(&w);
    w.ComboBox1[0]->setFocus();
    // Return moves forward from the first combo to the second, then to the first number box. Esc
    // in the second combo moves back to the first.
    QTest::keyClick(w.ComboBox1[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.ComboBox1[1]);
    QTest::keyClick(w.ComboBox1[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.TextBox1[0]);
    w.ComboBox1[1]->setFocus();
    QTest::keyClick(w.ComboBox1[1], Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.ComboBox1[0]);
    // Esc in a name box does nothing.
    w.TextBox3->setFocus();
    QTest::keyClick(w.TextBox3, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    // Every F7 opens a further report window.
    QTest::keyClick(w.TextBox3, Qt::Key_F7);
    // F7 works from any box, here the end-number box. The second press opens another report
    // instead of reusing the first.
    QTest::keyClick(w.TextBox1[1], Qt::Key_F7);
    EXPECT_EQ(reportWindows(), 2);
    w.ComboBox1[0]->setFocus();
    // Esc in the first combo hides the options window. The two reports it opened stay shown.
    QTest::keyClick(w.ComboBox1[0], Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(reportWindows(), 2);
}

TEST_F(FislistTest, ThePickerPutsTheChosenNumberIntoItsBox)
{
    RegisterVoucherWindows();
    fislist w;
    w.show();
    onNextModal([](QWidget *picker) {
        // The "3" the picker leaves in gDialogResult goes into the box that had the focus when F2
        // was pressed.
        gDialogResult = u"3"_s;
        picker->close();
    });
    w.TextBox1[1]->setFocus();
    QTest::keyClick(w.TextBox1[1], Qt::Key_F2);
    EXPECT_EQ(w.TextBox1[1]->text(), u"3"_s);
    // Closed without a choice, the box keeps its number.
    onNextModal([](QWidget *picker) { picker->close(); });
    click(w.Command1[1]);
    EXPECT_EQ(w.TextBox1[1]->text(), u"3"_s);
    // F2 in a date box does nothing.
    w.TextBox2[0]->setFocus();
    // The date box keeps its loaded default of 01.01.2024.
    QTest::keyClick(w.TextBox2[0], Qt::Key_F2);
    EXPECT_EQ(w.TextBox2[0]->text(), u"01.01.2024"_s);
}

TEST_F(FislistTest, APictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    // Both flags are set before the window is built, since the constructor reads the quantity
    // setting, as the loading test's disabled check box shows.
    gThemePictures = true;
    gQuantityTracking = true;
    fislist w;
    w.show();
    // Processing events lets the shown window lay out and paint before grab takes the picture.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.grab().save(QDir::currentPath() + u"/screenshot-fislist.png"_s));
}
