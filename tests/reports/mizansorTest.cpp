// The trial balance options window: its defaults, the month's dates, the
// date range, the report window it opens (rows, caption, print through
// the settings dialog, workbook), a date that is no date, the KBS export,
// Esc; and pictures of it and of a report window with a trial balance.
#include "reports/mizansor.h"

#include "LedgerFixture.h"
#include "controls/xtext.h"
#include "printing/gridx.h"
#include "shell/ColorScheme.h"
#include "printing/yzcsetup.h"
#include "reports/ReportWindows.h"
#include "reports/exrapor.h"
#include "support/FocusAtTeardown.h"
#include "support/ZipEntries.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The fixture has a three-level 100 chart plus 600. Voucher 1 on 10.02.2024 posts 70 to
// 100-01-001. Voucher 2 on 05.03.2024 posts 1250.50 to 100-01-001 and 1250.50 to 600. The report
// columns read the third argument of line, 0 or 1, as debit or credit.
class MizansorTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        RegisterReportWindows();
        account(u"100"_s, u"KASA"_s, u"A"_s);
        account(u"100-01"_s, u"MERKEZ KASA"_s, u"G"_s);
        account(u"100-01-001"_s, u"TL KASA"_s, u"M"_s);
        account(u"600"_s, u"YURTİÇİ SATIŞLAR"_s, u"A"_s);
        voucher(1, QDate(2024, 2, 10));
        voucher(2, QDate(2024, 3, 5));
        line(1, u"100-01-001"_s, 0, "70");
        line(2, u"100-01-001"_s, 0, "1250.50");
        line(2, u"600"_s, 1, "1250.50");
    }
    // The window is built on the heap, shown, activated and waited for, so key clicks reach it.
    // The caller owns it: tests wrap it in a unique_ptr, watch it through a QPointer while Esc
    // deletes it, or hand it to deleteWithFocusInside.
    mizansor *open()
    {
        auto *w = new mizansor;
        w->show();
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w);
        return w;
    }
    // Selecting all first makes the typed text replace the box's content instead of adding to it.
    static void type(xtext *box, const QString &text)
    {
        box->Text1()->setFocus();
        box->Text1()->selectAll();
        QTest::keyClicks(box->Text1(), text);
    }
    // Reads one grid column, as text, for every row from 1 through ListeAdet.
    static QStringList column(exrapor *r, int c)
    {
        QStringList out;
        for (int32_t row = 1; row <= r->gridx1->ListeAdet(); ++row)
            out << r->gridx1->GetData(row, c, true).toText();
        return out;
    }
    // Delivers pending deferred deletes, so a window closed through deleteLater is really gone
    // before the checks run.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_F(MizansorTest, LoadsWithTheChartsCodesAllLevelsAndTheMonthsDates)
{
    // Quantity tracking is switched off before construction, which leaves CheckBox1[1] disabled.
    gQuantityTracking = false;
    std::unique_ptr<mizansor> w(open());
    EXPECT_FALSE(w->CheckBox1[1]->isEnabled()); // "Miktar Yazılsın"

    // "Grup Hesaplar Toplamı Alınsın" counts only with "Tüm Hesaplar".
    MizanOptions o;
    w->CheckBox1[3]->setChecked(true);
    w->options(o);
    EXPECT_TRUE(o.mainAccountsTotalOnly);
    w->ComboBox2[1]->setCurrentIndex(0);
    w->options(o);
    EXPECT_FALSE(o.mainAccountsTotalOnly);
    EXPECT_EQ(o.level, 0);
    // Restores the level combo and the check box, so the checks below see the loaded defaults.
    w->ComboBox2[1]->setCurrentIndex(3);
    w->CheckBox1[3]->setChecked(false);

    EXPECT_EQ(w->windowTitle(), u"Mizan "_s);
    EXPECT_EQ(w->xtext2[0]->Text(), u"100"_s);
    EXPECT_EQ(w->xtext2[1]->Text(), u"600"_s);
    EXPECT_EQ(w->ComboBox2[1]->currentText(), u"Tüm Hesaplar"_s);
    EXPECT_EQ(w->ComboBox2[0]->currentText(), u"Aylık Mizan"_s);
    // The month combo starts on today's month, at index month-1. The loop below sets gFiscalYear
    // itself instead of depending on today's date.
    EXPECT_EQ(w->ComboBox1->currentIndex(), QDate::currentDate().month() - 1);
    EXPECT_FALSE(w->xtext1[0]->Enabled());
    EXPECT_FALSE(w->CheckBox1[4]->isChecked());

    const struct {
        int16_t year;
        int month;
        const char16_t *start, *end;
    } cases[] = {
        {2024, 2, u"01.02.2024", u"29.02.2024"}, {2023, 2, u"01.02.2023", u"28.02.2023"},
        {2100, 2, u"01.02.2100", u"29.02.2100"}, {2024, 3, u"01.03.2024", u"31.03.2024"},
        {2024, 4, u"01.04.2024", u"30.04.2024"},
    };
    for (const auto &c : cases) {
        gFiscalYear = c.year;
        // Moving first to another month makes the second call a real change even when the combo
        // already sits on the wanted month. The dates are then recomputed for the new gFiscalYear.
        w->ComboBox1->setCurrentIndex(c.month == 2 ? 0 : 1);
        w->ComboBox1->setCurrentIndex(c.month - 1);
        EXPECT_EQ(w->xtext1[0]->Text(), QString::fromUtf16(c.start)) << c.year << c.month;
        EXPECT_EQ(w->xtext1[1]->Text(), QString::fromUtf16(c.end)) << c.year << c.month;
    }
}

TEST_F(MizansorTest, DateRangeTakesTheVouchersDatesAndEnablesTheBoxes)
{
    std::unique_ptr<mizansor> w(open());
    // Index 1 of ComboBox2[0] is the range mode: it disables the month combo, enables the date
    // boxes and fills them with the first and last voucher dates.
    w->ComboBox2[0]->setCurrentIndex(1);
    EXPECT_FALSE(w->ComboBox1->isEnabled());
    EXPECT_TRUE(w->xtext1[0]->Enabled());
    EXPECT_EQ(w->xtext1[0]->Text(), u"10.02.2024"_s);
    EXPECT_EQ(w->xtext1[1]->Text(), u"05.03.2024"_s);
}

// The monthly mode's date boxes are out of use and must look it: their
// text is drawn dimmed, while the range mode draws the same boxes' text in
// full colour.
TEST_F(MizansorTest, DisabledDateBoxesOfTheMonthlyModeAreDrawnDimmed)
{
    std::unique_ptr<mizansor> w(open());
    // Returns the lowest red+green+blue sum over the box's pixels, starting from 765, the sum for
    // white. Dimmed text draws lighter, so the two modes must differ by more than 60.
    auto darkest = [](xtext *box) {
        const QImage img = box->Text1()->grab().toImage();
        int least = 255 * 3;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                least = std::min(least, c.red() + c.green() + c.blue());
            }
        return least;
    };
    ASSERT_FALSE(w->xtext1[0]->Enabled());
    const QPalette p = w->xtext1[0]->Text1()->palette();
    // Differing palette colours alone would not prove the drawing changes, so the pixels are
    // compared as well.
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::Text));
    const int disabled = darkest(w->xtext1[0]);
    w->ComboBox2[0]->setCurrentIndex(1);
    ASSERT_TRUE(w->xtext1[0]->Enabled());
    const int enabled = darkest(w->xtext1[0]);
    EXPECT_GT(std::abs(disabled - enabled), 60) << disabled << " " << enabled;
}

TEST_F(MizansorTest, F7ShowsTheTrialBalanceInANewReportWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gFiscalYear = 2024;
    std::unique_ptr<mizansor> w(open());
    // In March only voucher 2 counts, but the cumulative option adds February's 70, so the 100
    // rows show a cumulative debit of 1,320.50.
    w->ComboBox1->setCurrentIndex(2); // March
    w->CheckBox1[4]->setChecked(true); // cumulative
    w->xtext2[0]->Text1()->setFocus();
    QTest::keyClick(w->xtext2[0]->Text1(), Qt::Key_F7);
    auto *r = qobject_cast<exrapor *>(LoadedWindow(u"exrapor"_s));
    ASSERT_NE(r, nullptr);
    std::unique_ptr<exrapor> report(r);
    EXPECT_EQ(r->windowTitle(), u"Genel Mizan (01 Mart 2024 ile 31 Mart 2024 arası )"_s);
    EXPECT_EQ(r->printTitle(), u"GENEL MİZAN RAPORU"_s);
    // The rows are the accounts in code order, then a total row with an empty code.
    EXPECT_EQ(column(r, 1), (QStringList{u"100"_s, u"100-01"_s, u"100-01-001"_s, u"600"_s, QString()}));
    EXPECT_EQ(column(r, 2).last(), u"GENEL TOPLAM.."_s);
    EXPECT_EQ(column(r, 3), (QStringList{u"1,250.50"_s, u"1,250.50"_s, u"1,250.50"_s, QString(),
                                         u"1,250.50"_s}));
    EXPECT_EQ(column(r, 5).first(), u"1,320.50"_s); // cumulative debit
    // The 70 and 1250.50 appear on all three 100 levels, yet the total debit balance is 1,320.50,
    // not three times that, as the level rows are not summed again.
    EXPECT_EQ(column(r, 7).last(), u"1,320.50"_s);  // debit balances, each amount once
    EXPECT_EQ(column(r, 8).last(), u"1,250.50"_s);
    EXPECT_EQ(r->gridx1->model().cell(1, 1)->style, 1);
    EXPECT_EQ(r->gridx1->model().cell(5, 2)->style, 17);

    ASSERT_TRUE(r->grab().save(QDir::currentPath() + u"/screenshot-exrapor-mizan.png"_s));
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-mizansor.png"_s));
}

TEST_F(MizansorTest, F8PrintsAfterTheSettingsDialogAndTheWindowStays)
{
    gFiscalYear = 2024;
    std::unique_ptr<mizansor> w(open());
    w->ComboBox1->setCurrentIndex(2);
    w->ComboBox1->setFocus();
    QTest::keyClick(w->ComboBox1, Qt::Key_F8);
    auto *r = qobject_cast<exrapor *>(LoadedWindow(u"exrapor"_s));
    ASSERT_NE(r, nullptr);
    std::unique_ptr<exrapor> report(r);
    auto *dialog = r->findChild<yzcsetup *>();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QRadioButton *>(u"Option1(0)"_s), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command4"_s), Qt::LeftButton);
    settle();
    // The settings dialog is a child of the report. Picking Option1(0) and pressing Command4 sends
    // one 66-line page to the capture file.
    const QStringList lines = printedLines(readBytes(capture()));
    ASSERT_EQ(lines.size(), 66);
    EXPECT_EQ(lines[1].trimmed(), u"GENEL MİZAN RAPORU"_s);
    // The total line is "TOTAL " right-justified to 52, then four amounts each right-justified to
    // 17 and separated by single spaces.
    EXPECT_TRUE(lines.contains(u"TOPLAM "_s.rightJustified(52) + u"1,250.50"_s.rightJustified(17)
                               + u" "_s + u"1,250.50"_s.rightJustified(17) + u" "_s
                               + u"1,250.50"_s.rightJustified(17) + u" "_s
                               + u"1,250.50"_s.rightJustified(17)));
    // The jobs file logs each print job on a line ending in a tab and the job's title.
    EXPECT_TRUE(readBytes(capture() + u".jobs"_s).endsWith("\tGENEL MİZAN RAPORU\n"));
}

TEST_F(MizansorTest, ADateThatIsNoDateOpensNothing)
{
    std::unique_ptr<mizansor> w(open());
    w->ComboBox2[0]->setCurrentIndex(1);
    // "3113" is typed first so the box goes through key handling. The text set afterwards then
    // leaves a value that parses as no date.
    type(w->xtext1[1], u"3113"_s);
    w->xtext1[1]->Text(u"??.??.????"_s);
    QTest::keyClick(w->xtext1[1]->Text1(), Qt::Key_F7);
    EXPECT_EQ(LoadedWindow(u"exrapor"_s), nullptr);
    // The message is shown exactly once and no report opens.
    EXPECT_EQ(dialogs.texts(), QStringList{u"Mizan Aralığında Hata Var.\r\nTarih Hatası Olabilir."_s});
}

TEST_F(MizansorTest, F6SendsTheGridToAWorkbookTitledMizanListesi)
{
    std::unique_ptr<mizansor> w(open());
    w->ComboBox2[0]->setCurrentIndex(1);
    w->CheckBox1[0]->setFocus();
    QTest::keyClick(w->CheckBox1[0], Qt::Key_F6);
    auto *r = qobject_cast<exrapor *>(LoadedWindow(u"exrapor"_s));
    ASSERT_NE(r, nullptr);
    std::unique_ptr<exrapor> report(r);
    // The workbook's A1 holds the title and the first account code lands in A3.
    const QMap<QString, WorkbookCell> cells = workbookCells(r->gridx1->lastWorkbook());
    EXPECT_EQ(cells.value(u"A1"_s).value, u"MİZAN LİSTESİ"_s);
    EXPECT_EQ(cells.value(u"A3"_s).value, u"100"_s);
}

TEST_F(MizansorTest, KbsExportWritesOneRowPerMainAccountAndCodes)
{
    // The e1 value set on account 600 comes out in column B of its workbook row.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE hesplan SET e1 = 'K1' WHERE kod = '600'"_s));
    gFiscalYear = 2024;
    std::unique_ptr<mizansor> w(open());
    // The export covers March only, without the cumulative option. 100 therefore shows 1250.5, not
    // 1320.5, and the 100-01 levels get no rows.
    w->ComboBox1->setCurrentIndex(2);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    // The clipboard receives text holding the month's first day in quoted year-month-day form.
    EXPECT_TRUE(QApplication::clipboard()->text().contains(u"'2024-03-01'"_s));
    QDir docs(homeDir() + u"Documents/"_s);
    const QStringList books = docs.entryList({u"*.xlsx"_s});
    ASSERT_EQ(books.size(), 1);
    const QMap<QString, WorkbookCell> cells = workbookCells(docs.filePath(books.first()));
    EXPECT_EQ(cells.value(u"A1"_s).value, u"H. Kodu"_s);
    EXPECT_EQ(cells.value(u"J1"_s).value, u"Alacak"_s);
    EXPECT_EQ(cells.value(u"A2"_s).value, u"100"_s);
    EXPECT_EQ(cells.value(u"I2"_s).value, u"1250.5"_s);
    EXPECT_EQ(cells.value(u"A3"_s).value, u"600"_s);
    EXPECT_EQ(cells.value(u"B3"_s).value, u"K1"_s);
    EXPECT_EQ(cells.value(u"J3"_s).value, u"1250.5"_s);
}

TEST_F(MizansorTest, EscClosesTheWindowAndLeavingACodeBoxFormatsIt)
{
    QPointer<mizansor> w(open());
    // "10001001" becomes 100-01-001 once the focus leaves the box. processEvents lets the
    // focus-out handling run before the check.
    type(w->xtext2[0], u"10001001"_s);
    w->CheckBox1[0]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->xtext2[0]->Text(), u"100-01-001"_s);
    // Esc closes the window and it is deleted later; settle runs that deletion, after which the
    // QPointer reads null.
    QTest::keyClick(w->CheckBox1[0], Qt::Key_Escape);
    settle();
    EXPECT_TRUE(w.isNull());
}

// Deleted with the focus in a code box: the window stops following the
// focus in its own destructor, before QWidget's moves the focus.
TEST_F(MizansorTest, DeletedWithTheFocusInACodeBoxItsFocusHandlerIsGoneFirst)
{
    mizansor *w = open();
    type(w->xtext2[0], u"10001001"_s);
    ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    // A positive emission count shows the focus really moved during teardown, so the check that
    // the window no longer followed it is not empty.
    const FocusAtTeardown seen = deleteWithFocusInside(w);
    EXPECT_GT(seen.emissions, 0);
    EXPECT_FALSE(seen.windowStillFollowing);
}

} // namespace
