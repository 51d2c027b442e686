// The simple-method valuation window enfbasit through its controls: the
// year and coefficient shown at opening and recomputed only for another
// year, " Hesapla" with its checks, warning and questions, the refusals
// that delete nothing, the workbook with its total row, Esc, a picture.
#include "inflation/enfbasit.h"

#include "AdjustmentFixture.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "support/ZipEntries.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The fixture holds TEFE 130 for September and 150 for December 2003, the simple average stock
// method with depreciation off, and accounts 153 and 150 in both the chart and the plan. The
// coefficient 1.07143 seen throughout equals 150 divided by 140, the mean of the two stored
// indexes.
class EnfbasitTest : public AdjustmentTest {
protected:
    void SetUp() override
    {
        AdjustmentTest::SetUp();
        addTefe(2003, 9, 130);
        addTefe(2003, 12, 150);
        ASSERT_TRUE(WriteInflationParameters(kStockSimpleAverage, false));
        addAccount(u"153"_s);
        addAccount(u"150"_s);
        addPlan(u"153"_s);
        addPlan(u"150"_s);
    }
    void TearDown() override
    {
        // If Esc already destroyed the window, the QPointer is null and deleting null does
        // nothing.
        delete w.data();
        AdjustmentTest::TearDown();
    }
    void open()
    {
        // No earlier window is deleted here. The test that opens repeatedly lets each window be
        // destroyed by Esc first.
        w = new enfbasit;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Pending events are drained so that work started by showing the window has run before the
        // boxes are read.
        QCoreApplication::processEvents();
    }
    void typeYear(const QString &year)
    {
        // Keys go to the box's inner line edit. Moving focus to CommandButton1 afterwards makes
        // the box lose focus, and the tests expect the coefficient to follow only after that.
        w->xtext1[0]->Text1()->setFocus();
        QTest::keyClicks(w->xtext1[0]->Text1(), year);
        w->CommandButton1->setFocus(); // leave the box
        QCoreApplication::processEvents();
    }
    void press(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The list's rows as "kod|isim|bilanco|sonuc".
    QStringList listRows() const
    {
        QStringList out;
        // Rows 0 to ListCount()-1 and the first four columns are read with int16_t, the index type
        // Caption takes.
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r) {
            QStringList cells;
            for (int16_t c = 0; c < 4; ++c)
                cells << w->dclist1->Caption(r, c).toText();
            out << cells.join(u'|');
        }
        return out;
    }
    QPointer<enfbasit> w;
};

TEST_F(EnfbasitTest, OpeningShowsTheYearBeforeTheFiscalYearAndItsCoefficient)
{
    // The worksheet row for 153 with the figures 10 and 11 appears in the list as soon as the
    // window opens.
    addWorksheetRow(u"153"_s, "10", "11", nullptr, 2);
    open();
    EXPECT_EQ(w->windowTitle(), u"Basit Usül ile Stok Değerlemesi"_s);
    EXPECT_EQ(w->xtext1[0]->Text(), u"2003"_s);
    EXPECT_EQ(w->xtext1[1]->Text(), u"1.07143"_s);
    EXPECT_EQ(listRows(), QStringList{u"153|HESAP 153|10|11"_s});
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    // The same year again keeps a coefficient typed by hand; another year
    // computes anew (2002 has no TEFE: 0).
    w->xtext1[1]->Value(FieldValue(2.5));
    typeYear(u"2003"_s);
    EXPECT_EQ(w->xtext1[1]->Value().toDouble(), 2.5);
    typeYear(u"2002"_s);
    EXPECT_EQ(w->xtext1[1]->Value().toDouble(), 0.0);
    // Going back to 2003 after 2002 computes 1.07143 again, because the year differs from the one
    // before.
    typeYear(u"2003"_s);
    EXPECT_EQ(w->xtext1[1]->Text(), u"1.07143"_s);
}

TEST_F(EnfbasitTest, HesaplaValuesTheOpeningStockLinesAfterTheWarning)
{
    addWorksheetRow(u"150"_s, "700", "800"); // goes
    // The journal entry of 1 January 2004 puts 10000 on 153 and 40 on 157, balanced by 10040 on
    // 100. 157 has no plan entry, which brings up the second question.
    post(1, 0, QDate(2004, 1, 1), {{"153", 0, "10000"}, {"157", 0, "40"}, {"100", 1, "10040"}});
    open();
    // Answers are queued in the order the messages come: OK to the warning, then No to taking in
    // 157.
    dialogs.answer(vbOK); // the warning
    dialogs.answer(vbNo); // 157 is not in the plan
    press(w->CommandButton1);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, u"      U Y A R I   !!!\nStoklarda Basit Usül Kullanıldığında\n"
                                       u"3 Yıl Zorunlu +2 Yılda İhtiyari\n"
                                       u"5 Yıl Boyunca Bu Yöntemi Kullanmak Zorunda Kalabilirsiniz"_s);
    EXPECT_EQ(dialogs.shown()[0].buttons, int(vbOKCancel));
    EXPECT_EQ(dialogs.shown()[0].icon, int(vbQuestion));
    EXPECT_EQ(dialogs.shown()[1].text, u"Enflasyon Planında Olmayan\nFakat\nBilançoda Mevcut Stok Hesap Var\n"
                                       u"Bunlar da Değerlemeye Katılsın"_s);
    EXPECT_EQ(dialogs.shown()[1].buttons, int(vbYesNo));
    // Only 153 is valued: 10000 times 1.07143 is 10714.3, stored with tip 2. The 150 worksheet row
    // is gone.
    EXPECT_EQ(listRows(), QStringList{u"153|HESAP 153|10000|10714.3"_s});
    EXPECT_EQ(rowsOf(u"SELECT kod, tip, sonuc FROM enf ORDER BY oto"_s, {u"kod"_s, u"tip"_s, u"sonuc"_s}),
              QStringList{u"153|2|10714.3"_s});

    // Cancel at the warning changes nothing.
    dialogs.clear();
    // The 150 row is added again so that a cancelled run has a row it could have deleted.
    addWorksheetRow(u"150"_s, "700", "800");
    dialogs.answer(vbCancel);
    press(w->CommandButton1);
    EXPECT_EQ(dialogs.shown().size(), 1);
    // Two rows remain, the 153 line from the first run and the 150 row just added, so Cancel
    // neither deleted nor wrote anything.
    EXPECT_EQ(rowsOf(u"SELECT count(*) AS n FROM enf"_s, {u"n"_s}), QStringList{u"2"_s});
}

// Each refusal shows its message and leaves every worksheet row.
TEST_F(EnfbasitTest, RefusalsDeleteNothing)
{
    addWorksheetRow(u"150"_s, "700", "800");
    post(1, 0, QDate(2004, 1, 1), {{"153", 0, "10000"}, {"100", 1, "10000"}});
    open();
    // This snapshot of the enf keys is taken before any refusal, and each check below compares
    // against it.
    const QStringList before = rowsOf(u"SELECT oto, kod FROM enf"_s, {u"oto"_s, u"kod"_s});

    // A year without TEFE: the coefficient is 0 and the valuation refused.
    typeYear(u"2002"_s);
    dialogs.clear();
    press(w->CommandButton1);
    // Two messages come, and the refusal is the second one.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[1].startsWith(u"Değerleme Oranı Hesaplanamadı."_s)) << dialogs.texts()[1].toStdString();
    EXPECT_EQ(rowsOf(u"SELECT oto, kod FROM enf"_s, {u"oto"_s, u"kod"_s}), before);

    // The stock-turnover method: the message and nothing more.
    typeYear(u"2003"_s);
    ASSERT_TRUE(WriteInflationParameters(kStockTurnoverRate, false));
    dialogs.clear();
    press(w->CommandButton1);
    ASSERT_EQ(dialogs.texts(), QStringList{u"Stok Düzeltme Parametresi Bait Usül Olarak Seçilmemiş"_s});
    EXPECT_EQ(dialogs.shown()[0].icon, int(vbInformation));
    EXPECT_EQ(rowsOf(u"SELECT oto, kod FROM enf"_s, {u"oto"_s, u"kod"_s}), before);
}

// The workbook: the title, the headings, a row per list row and the total
// row right after the last one; twice the same.
TEST_F(EnfbasitTest, WorkbookWithTheTotalRowAfterTheLastLine)
{
    // This entry gives two list rows: 150 with 500 and 153 with 10000.
    post(1, 0, QDate(2004, 1, 1), {{"153", 0, "10000"}, {"150", 1, "500"}, {"100", 1, "9500"}});
    open();
    dialogs.answer(vbOK);
    press(w->CommandButton1);
    // With two list rows the total lands on row 5.
    ASSERT_EQ(w->dclist1->ListCount(), 2);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Each press saves a new workbook. The second file has "(2)" in its name, and the loop
        // picks it for round two.
        press(w->Command4);
        const QStringList books = savedWorkbooks();
        ASSERT_EQ(books.size(), round);
        QString last = books[0];
        for (const QString &b : books)
            if (b.contains(u"(2)"_s))
                last = b;
        const QMap<QString, WorkbookCell> cells = workbookCells(round == 1 ? books[0] : last);
        EXPECT_EQ(cells.value(u"A1"_s).value, u"BASİT USÜL İLE STOKLAR ENFLASYON DÜZELTMESİ"_s);
        EXPECT_TRUE(cells.value(u"A1"_s).bold);
        EXPECT_EQ(cells.value(u"A1"_s).color, u"FFFF0000"_s);
        EXPECT_EQ(cells.value(u"E2"_s).value, u"DEĞERLENMİŞ TUTAR"_s);
        EXPECT_EQ(cells.value(u"A3"_s).value, u"150"_s);
        EXPECT_EQ(cells.value(u"C3"_s).value, u"500"_s);
        EXPECT_EQ(cells.value(u"D3"_s).value, u"1.07143"_s);
        // 500 times 1.07143 is 535.715, written as 535.72.
        EXPECT_EQ(cells.value(u"E3"_s).value, u"535.72"_s);
        EXPECT_EQ(cells.value(u"A4"_s).value, u"153"_s);
        EXPECT_EQ(cells.value(u"B5"_s).value, u"TOPLAM"_s);
        EXPECT_TRUE(cells.value(u"B5"_s).bold);
        // The totals are 500 plus 10000, and 535.72 plus 10714.3, which gives 11250.02 in E5.
        EXPECT_EQ(cells.value(u"C5"_s).value, u"10500"_s);
        EXPECT_EQ(cells.value(u"E5"_s).value, u"11250.02"_s);
        // Nothing is written below the total row.
        EXPECT_FALSE(cells.contains(u"A6"_s));
    }
}

// An empty list: the total row is row 3.
TEST_F(EnfbasitTest, WorkbookOfAnEmptyList)
{
    open();
    press(w->Command4);
    const QMap<QString, WorkbookCell> cells = workbookCells(savedWorkbooks().value(0));
    EXPECT_EQ(cells.value(u"B3"_s).value, u"TOPLAM"_s);
    // With no rows the totals are 0, while the coefficient is still written beside them.
    EXPECT_EQ(cells.value(u"C3"_s).value, u"0"_s);
    EXPECT_EQ(cells.value(u"D3"_s).value, u"1.07143"_s);
    EXPECT_EQ(cells.value(u"E3"_s).value, u"0"_s);
}

TEST_F(EnfbasitTest, EscInABoxClosesTheWindow)
{
    // Each box gets a fresh window, since Esc destroys the one before.
    for (int box : {0, 1}) {
        SCOPED_TRACE(box);
        open();
        w->xtext1[size_t(box)]->Text1()->setFocus();
        QTest::keyClick(w->xtext1[size_t(box)]->Text1(), Qt::Key_Escape);
        // The window is destroyed only once the pending DeferredDelete events are delivered here.
        // The null QPointer shows that Esc deleted the window and did not just hide it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
}

TEST_F(EnfbasitTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    // This is the same entry as the workbook test, so the picture shows both list rows valued.
    post(1, 0, QDate(2004, 1, 1), {{"153", 0, "10000"}, {"150", 1, "500"}, {"100", 1, "9500"}});
    open();
    dialogs.answer(vbOK);
    press(w->CommandButton1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-enfbasit.png"_s));
}

} // namespace
