// The adjustment report window enfrap through its controls: the worked
// fixture in the list and the totals, the row labels, the workbook with
// its total and difference rows and their colours, the voucher panel
// (opening, Esc, F5 and Tamam, a number taken meanwhile, a second
// posting), Esc closing the window, and pictures.
#include "inflation/enfrap.h"

#include "AdjustmentFixture.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "support/OtherComputer.h"
#include "support/ZipEntries.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class EnfrapTest : public AdjustmentTest {
protected:
    void TearDown() override
    {
        // Deleting the window before the base tear-down means the window is gone before whatever
        // that tear-down releases. w.data() is null once the window has destroyed itself, as after
        // Esc, and deleting a null pointer does nothing.
        delete w.data();
        AdjustmentTest::TearDown();
    }
    // ASSERT_TRUE inside this void helper returns only from open itself, not from the calling
    // test, so a window that never becomes active still lets the test go on and fail at its own
    // checks.
    void open()
    {
        w = new enfrap;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Lets the events posted while the window was shown be handled before the test reads the
        // list and labels.
        QCoreApplication::processEvents();
    }
    void press(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The list's rows as their shown cells joined by "|".
    QStringList listRows() const
    {
        QStringList out;
        // Reads the columns 0 through 7. The fixed count of 8 matches the eight fields of each
        // expected string, e.g. "253|HESAP 253|10000|0|12500.37|0|2500.37|0".
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r) {
            QStringList cells;
            for (int16_t c = 0; c < 8; ++c)
                cells << w->dclist1->Caption(r, c).toText();
            out << cells.join(u'|');
        }
        return out;
    }
    // A QPointer turns null when the window is destroyed, which EscClosesThePanelThenTheWindow
    // checks after Esc.
    QPointer<enfrap> w;
};

TEST_F(EnfrapTest, TheReportOfTheWorkedFixture)
{
    addWorkedFixture();
    open();
    EXPECT_EQ(w->windowTitle(), u"Enflasyon Değerleme Raporu"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // The rows keep the window's own order: 257 and 268 come after 500-01. The row for 320-99
    // carries the name "Tanımlanmamış Hesap", and 320-99 is also the code that the posting later
    // reports as missing from the account plan.
    EXPECT_EQ(listRows(),
              (QStringList{u"253|HESAP 253|10000|0|12500.37|0|2500.37|0"_s,
                           u"255|HESAP 255|0|0|4400|0|4400|0"_s,
                           u"260|HESAP 260|1000|0|1200|0|200|0"_s,
                           u"320-99|Tanımlanmamış Hesap|0|3000|0|3300|0|300"_s,
                           u"331|HESAP 331|0|0|0|1100|0|1100"_s,
                           u"500-01|HESAP 500-01|0|20000|0|18000|2000|0"_s,
                           u"257|HESAP 257|0|0|0|3000|0|3000"_s,
                           u"268|HESAP 268|0|500|0|800|0|300"_s}));
    // Label2[2] is the sum of column 6: 2500.37 + 4400 + 200 + 2000 = 9100.37. Label2[3] is the
    // sum of column 7: 300 + 1100 + 3000 + 300 = 4700. Label2[4] is their difference, 9100.37 −
    // 4700 = 4400.37. Each is shown with a thousands separator and two decimals.
    EXPECT_EQ(w->Label2[2]->text(), u"9,100.37"_s);
    EXPECT_EQ(w->Label2[3]->text(), u"4,700.00"_s);
    EXPECT_EQ(w->Label2[4]->text(), u"4,400.37"_s);
    EXPECT_TRUE(w->Picture1->isHidden());

    // Moving in the list shows the row's code and name.
    w->dclist1->setFocus();
    // The test does not fix which row three Down presses reach. It compares the labels with
    // whatever row CurSat reports.
    QTest::keyClick(w->dclist1, Qt::Key_Down);
    QTest::keyClick(w->dclist1, Qt::Key_Down);
    QTest::keyClick(w->dclist1, Qt::Key_Down);
    EXPECT_EQ(w->Label2[0]->text(), w->dclist1->Caption(w->dclist1->CurSat(), 0).toText());
    EXPECT_EQ(w->Label2[1]->text(), w->dclist1->Caption(w->dclist1->CurSat(), 1).toText());
    // Without this check, an empty label and an empty caption would still compare equal.
    EXPECT_FALSE(w->Label2[0]->text().isEmpty());
}

// A report that keeps meeting commits of another computer is listed all
// the same, from one committed state (its last reading holds the file's
// read lock), with no message.
TEST_F(EnfrapTest, AReportThatKeepsMeetingCommitsIsListedFromOneState)
{
    addWorkedFixture();
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    // After each of its statements the other computer commits one of two values for row 253, so
    // any reading that spans several statements without holding one lock would meet both values.
    other.commitAlternatelyAfterEveryStatement(
        [](db::Database &d) { return d.execute(u"UPDATE enf SET sonuc = 135003700 WHERE kod = '253'"_s); },
        [](db::Database &d) { return d.execute(u"UPDATE enf SET sonuc = 125003700 WHERE kod = '253'"_s); });
    open();
    other.stop();
    // A positive count shows that the other computer's writes had to wait at least once while the
    // window was reading.
    EXPECT_GT(other.blocked(), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    const QStringList listed = listRows();
    EXPECT_FALSE(listed.isEmpty());
    // The second window opens after the other computer stopped. An equal list shows the first one
    // was read from a single committed state and not from a mix of the two.
    delete w.data();
    open();
    EXPECT_EQ(listRows(), listed);
}

TEST_F(EnfrapTest, WorkbookWithTotalsAndDifferences)
{
    addWorkedFixture();
    open();
    // Command4 writes the workbook that savedWorkbooks then finds. Row 1 is the title, rows 2 and
    // 3 are headers, and the list rows start on row 4.
    press(w->Command4);
    const QStringList books = savedWorkbooks();
    ASSERT_EQ(books.size(), 1);
    const QMap<QString, WorkbookCell> cells = workbookCells(books[0]);
    EXPECT_EQ(cells.value(u"A1"_s).value, u"Enflasyon Değerleme Raporu"_s);
    EXPECT_EQ(cells.value(u"A1"_s).color, u"FFFF0000"_s);
    EXPECT_EQ(cells.value(u"C2"_s).value, u"Değerleme Öncesi"_s);
    EXPECT_EQ(cells.value(u"I2"_s).value, u"Yansıtma Hesabı"_s);
    EXPECT_EQ(cells.value(u"J3"_s).value, u"Alacak Tutar"_s);
    // The first row: the list's columns, then the reflection side.
    EXPECT_EQ(cells.value(u"A4"_s).value, u"253"_s);
    EXPECT_EQ(cells.value(u"G4"_s).value, u"2500.37"_s);
    EXPECT_EQ(cells.value(u"I4"_s).value, u"0"_s);
    EXPECT_EQ(cells.value(u"J4"_s).value, u"2500.37"_s);
    // Eight rows: row 12 empty, totals on 13, differences on 14.
    EXPECT_FALSE(cells.contains(u"A12"_s));
    EXPECT_FALSE(cells.contains(u"B12"_s));
    EXPECT_EQ(cells.value(u"B13"_s).value, u"T O P L A M :"_s);
    // Sums of columns C to J over the eight rows. For example C = 10000 + 1000 = 11000, D = 3000 +
    // 20000 + 500 = 23500, and E = 12500.37 + 4400 + 1200 = 18100.37.
    const QStringList totals{u"11000"_s, u"23500"_s, u"18100.37"_s, u"26200"_s,
                             u"9100.37"_s, u"4700"_s,  u"4700"_s,     u"9100.37"_s};
    for (int c = 0; c < 8; ++c) {
        const QString ref = QChar(u'C' + c) + u"13"_s;
        // A number cell holds the nearest double of the amount.
        EXPECT_EQ(Currency::fromDouble(cells.value(ref).value.toDouble()), *Currency::fromText(totals[c]))
            << ref.toStdString();
        EXPECT_TRUE(cells.value(ref).bold);
    }
    EXPECT_EQ(cells.value(u"B14"_s).value, u"FARKLAR :"_s);
    const struct {
        const char16_t *ref;
        const char16_t *value;
        const char16_t *color;
    } differences[] = {{u"D14", u"12500", u"FF00FF00"},
                       {u"F14", u"8099.63", u"FF00FF00"},
                       {u"G14", u"4400.37", u"FF0000FF"},
                       {u"J14", u"4400.37", u"FF0000FF"}};
    for (const auto &d : differences) {
        SCOPED_TRACE(QString::fromUtf16(d.ref).toStdString());
        EXPECT_EQ(Currency::fromDouble(cells.value(QString::fromUtf16(d.ref)).value.toDouble()),
                  *Currency::fromText(QString::fromUtf16(d.value)));
        EXPECT_EQ(cells.value(QString::fromUtf16(d.ref)).color, QString::fromUtf16(d.color));
        EXPECT_FALSE(cells.value(QString::fromUtf16(d.ref)).bold);
    }
    // The smaller side of each pair stays empty.
    for (const char16_t *empty : {u"C14", u"E14", u"H14", u"I14"})
        EXPECT_FALSE(cells.contains(QString::fromUtf16(empty)));
}

// With no row the totals stand on row 5 and the differences, all 0 and
// green, in columns 4, 6, 8 and 9 of row 6.
TEST_F(EnfrapTest, WorkbookOfAnEmptyReport)
{
    // With no fixture added, no rows are listed. Row 4 is then the empty row, which puts the
    // totals on 5 and the differences on 6.
    open();
    press(w->Command4);
    const QMap<QString, WorkbookCell> cells = workbookCells(savedWorkbooks().value(0));
    EXPECT_EQ(cells.value(u"B5"_s).value, u"T O P L A M :"_s);
    EXPECT_EQ(cells.value(u"C5"_s).value, u"0"_s);
    EXPECT_EQ(cells.value(u"B6"_s).value, u"FARKLAR :"_s);
    // When both sides are equal, the difference lands in D, F, H and I. For the last two pairs
    // these are the opposite columns from the ones the worked fixture used.
    for (const char16_t *ref : {u"D6", u"F6", u"H6", u"I6"}) {
        EXPECT_EQ(cells.value(QString::fromUtf16(ref)).value, u"0"_s);
        EXPECT_EQ(cells.value(QString::fromUtf16(ref)).color, u"FF00FF00"_s);
    }
}

// The panel opens with a proposal, disables the report's controls, posts
// with F5 after its messages, and closes.
TEST_F(EnfrapTest, ThePanelPostsTheVoucher)
{
    addWorkedFixture();
    open();
    // CommandButton1 opens the panel, Picture1. While it is open, the report's buttons and list
    // are disabled, so the panel is the only way on.
    press(w->CommandButton1);
    ASSERT_TRUE(w->Picture1->isVisible());
    EXPECT_EQ(w->Label3->text(), u"Yansıtma Fişi Oluşturma"_s);
    EXPECT_FALSE(w->CommandButton1->isEnabled());
    EXPECT_FALSE(w->Command4->isEnabled());
    EXPECT_FALSE(w->Command3->isEnabled());
    EXPECT_FALSE(w->dclist1->Enabled());
    // The fixture holds three vouchers (the count of fisgen rows checked below is 3), and the
    // proposal is 4.
    EXPECT_EQ(w->xtext1[0]->Text(), u"4"_s);
    EXPECT_EQ(w->xtext1[1]->Text(), QDate::currentDate().toString(u"dd.MM.yyyy"_s));
    EXPECT_EQ(w->xtext1[2]->Text(), u"Enflasyon Farkları"_s);

    // A date of another year is refused; the panel stays.
    w->xtext1[1]->Text(u"31.12.2003"_s);
    // F5 pressed in the third box's editor posts, just as Tamam does.
    QTest::keyClick(w->xtext1[2]->Text1(), Qt::Key_F5);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hatalı Dönem Girişi Yapıyorsunuz.."_s});
    EXPECT_TRUE(w->Picture1->isVisible());
    // After the refused date, fisgen still holds 3 rows, so the refusal wrote no voucher header.
    EXPECT_EQ(rowsOf(u"SELECT count(*) AS n FROM fisgen"_s, {u"n"_s}), QStringList{u"3"_s});

    dialogs.clear();
    w->xtext1[1]->Text(u"31.12.2004"_s);
    QTest::keyClick(w->xtext1[2]->Text1(), Qt::Key_F5);
    // Three messages come in order: the unknown account, the difference with the information icon,
    // and the closing one with the question icon.
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"320-99 Kodlu Hesap, Hesap Planında Bulunamadı"_s,
                           u"Enflasyon Farkınız...\n4,900.37\n"
                           u"Bu Farki Yeni Bir Fişte 580 veya 570 hesaplar ile Kapatınız"_s,
                           u"Hesaplar Fişe Yansıtıldı"_s}));
    ASSERT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.shown()[1].icon, int(vbInformation));
    EXPECT_EQ(dialogs.shown()[2].icon, int(vbQuestion));
    EXPECT_TRUE(w->Picture1->isHidden());
    EXPECT_TRUE(w->CommandButton1->isEnabled());
    EXPECT_TRUE(w->dclist1->Enabled());
    // Voucher 4 now holds the posted lines, and the panel is closed with the report's controls
    // enabled again.
    EXPECT_EQ(rowsOf(u"SELECT count(*) AS n FROM fistra WHERE fisno = 4"_s, {u"n"_s}), QStringList{u"20"_s});

    // A second posting asks; No writes nothing and the panel stays.
    press(w->CommandButton1);
    // Reopening proposes 5, the number after the voucher just posted.
    EXPECT_EQ(w->xtext1[0]->Text(), u"5"_s);
    w->xtext1[1]->Text(u"31.12.2004"_s);
    dialogs.clear();
    dialogs.answer(vbNo);
    // Command1 is the panel's Tamam. Because a posting of this kind already exists, it asks first,
    // with Yes and No buttons.
    press(w->Command1);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Daha Önce Oluşturulmuş Bir Enflasyon Yansıtma Fişi Var.\n"
                                           u"Yeni Bir Yansıtma Fişi Daha Oluşturulsun mu?"_s});
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].buttons, int(vbYesNo));
    EXPECT_TRUE(w->Picture1->isVisible());
    // The No answer left the last voucher number at 4.
    EXPECT_EQ(LastVoucherNumber(), 4);
}

// A number another window took after the panel opened: the message, a new
// proposal, nothing written.
TEST_F(EnfrapTest, ANumberTakenMeanwhileGetsANewProposal)
{
    addWorkedFixture();
    open();
    press(w->CommandButton1);
    ASSERT_EQ(w->xtext1[0]->Text(), u"4"_s);
    // Voucher 4 is written by post after the panel proposed 4, standing for another window taking
    // that number.
    post(4, 3, QDate(2004, 5, 1), {{"100", 0, "1"}, {"253", 1, "1"}});
    w->xtext1[1]->Text(u"31.12.2004"_s);
    press(w->Command1);
    EXPECT_EQ(dialogs.texts(), QStringList{u"İstediğiniz Fiş No Kayıtlı Yeni Bir Fiş Seçiniz."_s});
    EXPECT_EQ(w->xtext1[0]->Text(), u"5"_s);
    EXPECT_TRUE(w->Picture1->isVisible());
    // Only the two lines that post wrote are at 4 or above, so the window wrote nothing.
    EXPECT_EQ(rowsOf(u"SELECT count(*) AS n FROM fistra WHERE fisno >= 4"_s, {u"n"_s}), QStringList{u"2"_s});
}

TEST_F(EnfrapTest, EscClosesThePanelThenTheWindow)
{
    addWorkedFixture();
    open();
    press(w->CommandButton1);
    // Esc in each of the three boxes closes the panel. The button then reopens it for the next
    // box, and after the loop the panel is open again.
    for (int box : {0, 1, 2}) {
        SCOPED_TRACE(box);
        ASSERT_TRUE(w->Picture1->isVisible());
        w->xtext1[size_t(box)]->Text1()->setFocus();
        QTest::keyClick(w->xtext1[size_t(box)]->Text1(), Qt::Key_Escape);
        EXPECT_TRUE(w->Picture1->isHidden());
        EXPECT_TRUE(w->CommandButton1->isEnabled());
        press(w->CommandButton1);
    }
    // Command2 closes the panel without a message and without writing; the last voucher number
    // stays at the fixture's 3.
    press(w->Command2);
    EXPECT_TRUE(w->Picture1->isHidden());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(LastVoucherNumber(), 3);

    w->dclist1->setFocus();
    QTest::keyClick(w->dclist1, Qt::Key_Escape);
    // The window is destroyed by a deferred delete, so the posted DeferredDelete events have to
    // run before the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(EnfrapTest, PicturesOfTheReportAndItsPanel)
{
    ASSERT_TRUE(LoadColorScheme());
    // The colour scheme is loaded and gThemePictures is set before the window is built, so the
    // pictures show the themed look.
    gThemePictures = true;
    addWorkedFixture();
    open();
    QCoreApplication::processEvents();
    // Both pictures are saved under the working directory, one of the report alone and one with
    // the panel open.
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-enfrap.png"_s));
    press(w->CommandButton1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-enfrap-panel.png"_s));
}

} // namespace
