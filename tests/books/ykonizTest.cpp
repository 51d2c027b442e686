// The book page view: what a book of 10 lines shows in room for 30 rows, a
// click below the last line, the zebra shading by line number, the page
// head rows of both books, the event of the highlighted row, and a book
// longer than a 16-bit scroll range scrolled to its end.
#include "BookFixture.h"

#include "core/CompanyParameters.h"

#include "books/ykoniz.h"

#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

namespace {

class YkonizTest : public BookTest {
protected:
    // A view with room for rows whole rows, shown, 800 pixels wide.
    std::unique_ptr<ykoniz> makeView(int rows)
    {
        auto v = std::make_unique<ykoniz>();
        v->resize(800, rows * v->rowHeight());
        v->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        return v;
    }
    // The texts of a shown row, cell by cell, "from-to:text".
    static QStringList cellTexts(const ykoniz::ShownRow &row)
    {
        QStringList out;
        for (const BookCell &c : row.row.cells)
            out << u"%1-%2:%3"_s.arg(c.from).arg(c.to).arg(c.rule ? u"(rule)"_s : c.text);
        return out;
    }
    // The colour most pixels of the row of the view have.
    static QRgb rowColour(ykoniz &v, int row)
    {
        const QImage img = v.viewport()->grab().toImage();
        std::map<QRgb, int> counts;
        for (int y = row * v.rowHeight(); y < (row + 1) * v.rowHeight(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ++counts[img.pixel(x, y) & 0xFFFFFF];
        return std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) {
                   return a.second < b.second;
               })->first;
    }
    static void click(ykoniz &v, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(v.viewport(), button, {},
                          QPoint(100, row * v.rowHeight() + v.rowHeight() / 2));
    }
    // A journal of vouchers of two lines each, fed through the view.
    static void buildVouchers(ykoniz &v, int vouchers)
    {
        ASSERT_TRUE(v.YevmiyeRapor(false, false, false));
        for (int32_t n = 1; n <= vouchers; ++n) {
            for (int side = 0; side < 2; ++side) {
                v.yevYno(n);
                v.yevFtip(3);
                v.yevFisNo(n);
                v.yevKod(side == 0 ? u"100-01"_s : u"600-01"_s);
                v.yevTar(QDate(2005, 2, 1));
                v.yevAck(u"Satış"_s);
                v.yevBrc(side == 0 ? tl("10") : Currency());
                v.yevAla(side == 0 ? Currency() : tl("10"));
                v.YevmiyeEkle();
            }
        }
        v.yevmiyeBitti();
    }
};

const QRgb kWhite = 0xFFFFFF, kGrey = 0xE8E8E8;

TEST_F(YkonizTest, TheBookKindFollowsTheBookStarted)
{
    ykoniz a, b;
    EXPECT_EQ(a.GetRapor(), 0);
    EXPECT_EQ(a.ListCount(), 0);
    EXPECT_EQ(a.Sayfasi(1), 0);
    ASSERT_TRUE(a.YevmiyeRapor(false, false, false));
    EXPECT_EQ(a.GetRapor(), 1);
    ASSERT_TRUE(b.KebirRapor(false, false, false));
    EXPECT_EQ(b.GetRapor(), 2);
    EXPECT_EQ(b.GetYevData(1, u"tip"_s), QString()); // a ledger answers no journal key
}

// One zero voucher of one line: the head, the heading, the credit-side
// line and the closing lines, 10 in all, in room for 30 rows.
TEST_F(YkonizTest, TenLinesInThirtyRowsAndAClickBelowTheLastRaisesNothing)
{
    auto v = makeView(30);
    QSignalSpy pages(v.get(), &ykoniz::SayfaDegisti);
    ASSERT_TRUE(v->YevmiyeRapor(false, false, false));
    v->yevFisNo(1);
    v->yevYno(1);
    v->yevKod(u"100-01"_s);
    v->yevTar(QDate(2005, 3, 1));
    v->YevmiyeEkle();
    v->yevmiyeBitti();
    ASSERT_EQ(v->ListCount(), 10);

    // Before ShowGosteri nothing is drawn, whatever happens.
    click(*v, 3, Qt::RightButton); // a right click moves no highlight
    v->resize(810, 30 * v->rowHeight());
    QTest::qWait(0);
    EXPECT_TRUE(v->shownRows().empty());
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(rowColour(*v, 0), kWhite);

    v->ShowGosteri();
    ASSERT_EQ(v->shownRows().size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(v->shownRows()[size_t(i)].line, i + 1);
    // The highlighted row starts as the second one: line 2, page 1.
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.takeFirst().at(0).toInt(), 1);
    EXPECT_EQ(rowColour(*v, 1), qRgb(255, 200, 200) & 0xFFFFFF);
    for (int row = 10; row < 30; ++row)
        EXPECT_EQ(rowColour(*v, row), kWhite) << row;

    click(*v, 20);
    EXPECT_EQ(v->selectedRow(), 20);
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(rowColour(*v, 1), kWhite); // the highlight left line 2
    click(*v, 4);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.takeFirst().at(0).toInt(), 1);
}

TEST_F(YkonizTest, ZebraShadesByLineNumberWhereverTheBookIsScrolled)
{
    auto v = makeView(20);
    buildVouchers(*v, 10);
    v->ShowGosteri();
    click(*v, 19); // the highlight out of the way
    v->Zebra(true);
    EXPECT_EQ(rowColour(*v, 0), kWhite); // line 1
    EXPECT_EQ(rowColour(*v, 1), kGrey);  // line 2
    EXPECT_EQ(rowColour(*v, 2), kWhite); // line 3
    v->dik->setValue(1);
    EXPECT_EQ(v->firstLine(), 2);
    EXPECT_EQ(rowColour(*v, 0), kGrey);  // line 2
    EXPECT_EQ(rowColour(*v, 1), kWhite); // line 3
    v->Zebra(false);
    EXPECT_EQ(rowColour(*v, 0), kWhite);
}

// The company-and-page row by the print settings, and the event of a
// highlighted row on page 7.
TEST_F(YkonizTest, ThePageHeadRowShowsPageSevenWithFourDigits)
{
    gCompanyTitle = u"DEMİR TİCARET A.Ş."_s;
    auto v = makeView(20);
    buildVouchers(*v, 40);
    ASSERT_GE(v->sayfa(), 7);
    int32_t headOfSeven = 0;
    for (int32_t no = 1; no <= v->ListCount() && !headOfSeven; ++no)
        if (v->GetYevData(no, u"tip"_s) == u"2"_s && v->Sayfasi(no) == 7)
            headOfSeven = no;
    ASSERT_GT(headOfSeven, 0);
    v->ShowGosteri();
    QSignalSpy pages(v.get(), &ykoniz::SayfaDegisti);

    const struct {
        const char *name;
        bool company, page;
        QStringList cells;
    } cases[] = {
        {"both", true, true, {u"0-70:DEMİR TİCARET A.Ş."_s, u"71-126:Sayfa No : 0007"_s}},
        {"page only", false, true, {u"71-126:Sayfa No : 0007"_s}},
        {"company only", true, false, {u"0-70:DEMİR TİCARET A.Ş."_s}},
        {"neither", false, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gPrintCompanyOn = c.company;
        gPrintPageNumberOn = c.page;
        v->dik->setValue(headOfSeven - 1);
        v->Zebra(false); // redraws with the settings now in force
        ASSERT_FALSE(v->shownRows().empty());
        EXPECT_EQ(v->shownRows()[0].line, headOfSeven);
        EXPECT_TRUE(v->shownRows()[0].row.bold);
        EXPECT_EQ(cellTexts(v->shownRows()[0]), c.cells);
    }
    click(*v, 0);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.last().at(0).toInt(), 7);
}

// A ledger line of a zero balance shows an empty balance and a blank
// side; a credit balance shows "A" and the minus sign.
TEST_F(YkonizTest, LedgerRowsShowTheBalanceAndItsSide)
{
    auto v = makeView(30);
    ASSERT_TRUE(v->KebirRapor(false, false, false));
    const char *amounts[][2] = {{"100", "0"}, {"0", "100"}, {"0", "50"}};
    for (auto &a : amounts) {
        v->KebTar(QDate(2005, 2, 1));
        v->KebFis(7);
        v->KebYno(3);
        v->KebAck(u"Tahsilat"_s);
        v->KebKod(u"100-01"_s);
        v->KebBrc(tl(a[0]));
        v->KebAla(tl(a[1]));
        v->KebirEkle();
    }
    v->KebirBitti();
    v->ShowGosteri();
    QStringList transactions;
    for (const ykoniz::ShownRow &r : v->shownRows())
        if (v->GetKebData(r.line, u"tip"_s) == u"6"_s)
            transactions << cellTexts(r).join(u'|');
    ASSERT_EQ(transactions.size(), 3);
    EXPECT_EQ(transactions[0], u"0-10:01.02.2005|11-16:7|17-22:3|23-58:Tahsilat|59-71:100-01|"
                               "72-89:100.00|90-107:|108-109:B|110-126:100.00"_s);
    EXPECT_EQ(transactions[1], u"0-10:01.02.2005|11-16:7|17-22:3|23-58:Tahsilat|59-71:100-01|"
                               "72-89:|90-107:100.00|108-109: |110-126:"_s);
    EXPECT_EQ(transactions[2], u"0-10:01.02.2005|11-16:7|17-22:3|23-58:Tahsilat|59-71:100-01|"
                               "72-89:|90-107:50.00|108-109:A|110-126:-50.00"_s);
}

// Regression: the scroll range was 16-bit, so a book beyond twice 32767
// lines could not be shown, nor its end reached.
TEST_F(YkonizTest, AHundredThousandLineBookScrollsToItsEnd)
{
    gPrintLinesPerPage = 66;
    auto v = makeView(30);
    buildVouchers(*v, 25000);
    ASSERT_GE(v->ListCount(), 100000);
    v->ShowGosteri();
    EXPECT_EQ(v->dik->maximum(), v->ListCount() - 1);
    v->dik->setFocus();
    QTest::keyClick(v->dik, Qt::Key_End);
    EXPECT_EQ(v->firstLine(), v->ListCount());
    QSignalSpy pages(v.get(), &ykoniz::SayfaDegisti);
    click(*v, 0);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.takeFirst().at(0).toInt(), v->sayfa());
    ASSERT_EQ(v->shownRows().size(), 1u);
    EXPECT_EQ(v->shownRows()[0].line, v->ListCount());
    EXPECT_EQ(cellTexts(v->shownRows()[0]), QStringList{u"0-126:"_s + QString(200, u'~')});
    // One line up shows the last two lines.
    QTest::keyClick(v->dik, Qt::Key_Up);
    EXPECT_EQ(v->shownRows().size(), 2u);
    EXPECT_EQ(v->GetYevData(v->shownRows()[0].line, u"ack"_s), u"Genel Toplam :"_s);
}

} // namespace
