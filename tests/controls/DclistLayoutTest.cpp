// The editable list's layout and drawing: window rows from the height,
// the column boxes and scroll bars, the colours of a row, the text of a
// cell by its column type, and what the header band keeps until the next
// full repaint.
#include "DclistHost.h"

#include "support/ZTest.h"

#include <QLineEdit>
#include <QScrollBar>

#include <functional>
#include <string>

class DclistLayoutTest : public ZTest {};

TEST_F(DclistLayoutTest, WindowRowsComeFromTheBoxHeight)
{
    struct Case {
        const char *name;
        int scroll, height;
        bool band;
        int windowLastRow;
    } cases[] = {
        {"200 with the band", 1, 200, true, 10},
        {"200 without the band", 1, 200, false, 11},
        {"horizontal bar takes its height", 3, 216, true, 10},
        {"192 with both bars", 3, 192, true, 9},
    };
    for (const Case &c : cases) {
        DclistHost h(400, c.height);
        dclist &l = *h.list;
        l.Add(QStringLiteral("A"), QStringLiteral("a"), QString(), 100, 0, 0, 0, 0);
        l.BaslikVar(c.band);
        l.scroll(c.scroll);
        EXPECT_EQ(l.windowLastRow(), c.windowLastRow) << c.name;
        EXPECT_EQ(l.columnBoxRect(0).height(), c.scroll == 3 ? c.height - 16 : c.height) << c.name;
        EXPECT_EQ(l.dikey()->pageStep(), c.windowLastRow) << c.name;
    }
}

TEST_F(DclistLayoutTest, ColumnBoxesAndScrollBars)
{
    struct Case {
        const char *name;
        std::vector<int> widths;
        std::vector<int> lefts;
        int vbarLeft, hmax;
    } cases[] = {
        {"narrow columns: bar beside the last", {100, 0, 50}, {0, 102, 104}, 158, 0},
        {"wider than the control", {248, 248}, {0, 250}, 384, 116},
        {"wider, but not past the bar", {203, 203}, {0, 205}, 384, 0},
    };
    for (const Case &c : cases) {
        DclistHost h(400, 192);
        dclist &l = *h.list;
        for (int w : c.widths)
            l.Add(QStringLiteral("A"), QStringLiteral("a"), QString(), int16_t(w), 0, 0, 0, 0);
        for (size_t i = 0; i < c.lefts.size(); ++i) {
            EXPECT_EQ(l.columnBoxRect(int(i)).left(), c.lefts[i]) << c.name << i;
            EXPECT_EQ(l.columnBoxRect(int(i)).width(), c.widths[i]) << c.name << i;
        }
        EXPECT_EQ(l.dikey()->geometry(), QRect(c.vbarLeft, 0, 16, 176)) << c.name;
        EXPECT_EQ(l.yatay()->geometry(), QRect(0, 176, c.vbarLeft, 16)) << c.name;
        EXPECT_EQ(l.yatay()->maximum(), c.hmax) << c.name;
    }
}

TEST_F(DclistLayoutTest, HorizontalScrollingMovesTheBoxes)
{
    DclistHost h(400, 192);
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("a"), QString(), 248, 0, 0, 0, 0);
    l.Add(QStringLiteral("A"), QStringLiteral("b"), QString(), 248, 0, 0, 0, 0);
    l.yatay()->setValue(100);
    EXPECT_EQ(l.columnBoxRect(0).left(), -100);
    EXPECT_EQ(l.columnBoxRect(1).left(), 150);
}

TEST_F(DclistLayoutTest, RowColours)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("a"), QString(), 100, 0, 0, 0, 0);
    l.PassiveTextColor(0x000000, 0x0000FF);   // red background
    l.ZebraTextColor(0x000000, 0x00FF00);     // green
    l.SelectionTextColor(0xFFFFFF, 0xFF0000); // blue
    l.Zebra(true);
    l.ChngMode(1, 2);
    const QColor zebra(0, 255, 0), passive(255, 0, 0), selection(0, 0, 255);
    const QColor browse[] = {zebra, passive, selection, passive, zebra};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(l.boxPicture(0).rows[size_t(r)].back, browse[r]) << r;
    EXPECT_EQ(l.boxPicture(0).rows[2].fore, QColor(255, 255, 255));
    l.ChngMode(0, 0);
    EXPECT_EQ(l.boxPicture(0).rows[2].back, zebra);
}

TEST_F(DclistLayoutTest, CellTextByColumnType)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("n"), QStringLiteral("tutar"), QString(), 80, 0, 0, 2, 3);
    l.Add(QStringLiteral("t"), QStringLiteral("tarih"), QString(), 80, 0, 0, 0, 0);
    l.Add(QStringLiteral("s"), QStringLiteral("ba"), QString(), 20, 0, 0, 0, 0);
    l.Add(QStringLiteral("b"), QStringLiteral("bakiye"), QString(), 80, 0, 0, 2, 0);
    l.Add(QStringLiteral("m"), QStringLiteral("ref"), QString(), 0, 0, 0, 0, 0);
    h.fill({{FieldValue(0.0), FieldValue(QDate(2005, 3, 12)), "B", "1234.5", "R1"},
            {FieldValue(-0.5), FieldValue(QStringLiteral("yok")), "A", "x", ""}});
    struct Case {
        int row, col;
        QString text;
        int alignment;
    } cases[] = {
        {0, 0, QString(), Qt::AlignRight},
        {0, 1, QStringLiteral("12.03.2005"), Qt::AlignHCenter},
        {0, 2, QStringLiteral("B"), Qt::AlignHCenter},
        {0, 3, QStringLiteral("1234.50"), Qt::AlignRight},
        {0, 4, QStringLiteral("R1"), Qt::AlignLeft},
        {1, 0, QStringLiteral("-.50"), Qt::AlignRight},
        {1, 1, QStringLiteral("yok"), Qt::AlignHCenter},
        {1, 3, QString(), Qt::AlignRight},
    };
    for (const Case &c : cases) {
        const DclistPictureCell &cell = l.boxPicture(c.col).rows[size_t(c.row)];
        EXPECT_EQ(cell.text, c.text) << c.row << "," << c.col;
        EXPECT_EQ(cell.alignment, c.alignment) << c.row << "," << c.col;
    }
    EXPECT_EQ(l.columnBoxRect(4).width(), 0);
}

TEST_F(DclistLayoutTest, HeaderBandTakesNewColoursOnlyAtTheNextFullRepaint)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("Hesap"), 100, 0, 0, 0, 0);
    EXPECT_TRUE(l.boxPicture(0).headerPainted);
    EXPECT_EQ(l.boxPicture(0).headerText, QStringLiteral("Hesap"));
    EXPECT_EQ(l.boxPicture(0).headerBack, QColor(200, 255, 200));
    l.BaslikTextColor(0x000000, 0x0000FF);
    EXPECT_EQ(l.boxPicture(0).headerBack, QColor(200, 255, 200));
    l.Tazele();
    EXPECT_EQ(l.boxPicture(0).headerBack, QColor(255, 0, 0));
}

TEST_F(DclistLayoutTest, FlashShowsTheBufferAndSatiryazTheCells)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("a"), QString(), 100, 0, 0, 0, 0);
    h.fill({{"bir"}, {"iki"}});
    l.satiryaz(-1); // no current row: nothing
    l.ChngMode(1, 1);
    l.Text(0, QStringLiteral("yeni"));
    l.Flash();
    EXPECT_EQ(h.shown(1, 0), QStringLiteral("yeni"));
    EXPECT_EQ(l.Caption(1, 0), FieldValue(QStringLiteral("iki")));
    l.satiryaz();
    EXPECT_EQ(h.shown(1, 0), QStringLiteral("iki"));
}

// A row that shows its buffer (cells typed and finished, or Flash) and
// is not committed keeps showing it while the focus goes to another
// window and comes back, as around a message box, and when the list grows;
// it shows its cells again once the buffer is written into them, another
// row is made current, or the host repaints the row.
TEST_F(DclistLayoutTest, ARowShowingItsBufferKeepsItWhenTheFocusComesAndGoes)
{
    const struct Show {
        const char *name;
        std::function<void(DclistHost &)> run;
    } shows[] = {
        {"typed, the host not committing",
         [](DclistHost &h) {
             h.key(Qt::Key_Return);
             h.list->Text1()->selectAll();
             h.type("yeni");
             h.key(Qt::Key_Return);
             h.key(Qt::Key_Return); // past the last cell: the row is left
         }},
        {"flashed",
         [](DclistHost &h) {
             h.list->Text(0, QStringLiteral("yeni"));
             h.list->Flash();
         }},
    };
    const struct End {
        const char *name;
        std::function<void(dclist &)> run;
        QString shown;
    } ends[] = {
        {"committed, then a cell written", [](dclist &l) {
             l.OkUpdateData();
             l.Caption(1, 0, QStringLiteral("üç"));
         }, QStringLiteral("üç")},
        {"repainted by the host", [](dclist &l) { l.satiryaz(); }, QStringLiteral("iki")},
        {"another row current and back", [](dclist &l) {
             l.ChngSat(0);
             l.ChngSat(1);
         }, QStringLiteral("iki")},
    };
    for (const Show &s : shows) {
        for (const End &e : ends) {
            const std::string name = std::string(s.name) + ", " + e.name;
            DclistHost h;
            dclist &l = *h.list;
            l.Add(QStringLiteral("A"), QStringLiteral("a"), QString(), 100, 0, 0, 0, 0);
            l.Add(QStringLiteral("A"), QStringLiteral("b"), QString(), 100, 0, 0, 0, 0);
            h.fill({{"bir", "x"}, {"iki", "y"}});
            ASSERT_TRUE(h.focusList()) << name;
            h.key(Qt::Key_Down);
            ASSERT_EQ(l.CurSat(), 1) << name;
            s.run(h);
            ASSERT_EQ(l.CurrentMode(), 1) << name;
            EXPECT_EQ(h.shown(1, 0), QStringLiteral("yeni")) << name;
            h.other->setFocus(Qt::OtherFocusReason);
            EXPECT_EQ(l.CurrentMode(), 0) << name;
            EXPECT_EQ(h.shown(1, 0), QStringLiteral("yeni")) << name;
            l.setFocus(Qt::OtherFocusReason);
            EXPECT_EQ(l.CurrentMode(), 1) << name;
            EXPECT_EQ(h.shown(1, 0), QStringLiteral("yeni")) << name;
            l.resize(400, 300);
            EXPECT_EQ(h.shown(1, 0), QStringLiteral("yeni")) << name;
            EXPECT_EQ(h.shown(0, 0), QStringLiteral("bir")) << name;
            EXPECT_EQ(h.shown(1, 1), QStringLiteral("y")) << name;
            EXPECT_EQ(l.Caption(1, 0), FieldValue(QStringLiteral("iki"))) << name;

            e.run(l);
            EXPECT_EQ(h.shown(1, 0), e.shown) << name;
            h.other->setFocus(Qt::OtherFocusReason);
            l.setFocus(Qt::OtherFocusReason);
            l.resize(400, 192);
            l.resize(400, 300);
            EXPECT_EQ(h.shown(1, 0), e.shown) << name;
        }
    }
}

// Up and Esc take the editor back a cell without a check, and what was
// typed in the cell stays in the row's buffer, the value the row's save
// takes. The cell left showed its value from before, so a user took the
// amount for undone and the save wrote it; it now shows what was typed,
// also once the editor left the row backwards and after the focus went
// elsewhere and came back.
TEST_F(DclistLayoutTest, RegressionACellLeftBackwardsShowsWhatWasTypedInIt)
{
    for (const Qt::Key back : {Qt::Key_Escape, Qt::Key_Up}) {
        const std::string name = back == Qt::Key_Escape ? "Esc" : "Up";
        DclistHost h;
        dclist &l = *h.list;
        l.Add(QStringLiteral("A"), QStringLiteral("a"), QString(), 100, 0, 0, 0, 0);
        l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 80, 999999, 0, 2, 3);
        h.fill({{"bir", FieldValue(5.0)}, {"iki", FieldValue(7.0)}});
        ASSERT_TRUE(h.focusList()) << name;
        h.key(Qt::Key_Down);
        h.key(Qt::Key_Return); // the editor on the text cell
        h.key(Qt::Key_End);
        h.type(" yeni");
        h.key(Qt::Key_Return); // on to the amount
        h.type("3");
        h.key(back); // back to the text cell
        EXPECT_EQ(l.CurrentMode(), 2) << name;
        EXPECT_EQ(h.shown(1, 1), QStringLiteral("3.00")) << name;
        h.key(Qt::Key_End);
        h.key(Qt::Key_Backspace);
        h.type("X");
        h.key(back); // out of the row
        EXPECT_EQ(l.CurrentMode(), 1) << name;
        EXPECT_EQ(h.shown(1, 0), QStringLiteral("iki yenX")) << name;
        EXPECT_EQ(h.shown(1, 1), QStringLiteral("3.00")) << name;
        h.other->setFocus(Qt::OtherFocusReason);
        l.setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(h.shown(1, 0), QStringLiteral("iki yenX")) << name;
        EXPECT_EQ(h.shown(1, 1), QStringLiteral("3.00")) << name;
        // What the row shows is what is committed.
        EXPECT_EQ(l.TextByName(QStringLiteral("tutar")), QStringLiteral("3")) << name;
        l.OkUpdateData();
        EXPECT_EQ(l.Caption(1, 0), FieldValue(QStringLiteral("iki yenX"))) << name;
        // Another row and back: the cells as committed.
        l.ChngSat(0);
        l.ChngSat(1);
        EXPECT_EQ(h.shown(1, 0), QStringLiteral("iki yenX")) << name;
        EXPECT_EQ(h.shown(1, 1), QStringLiteral("3.00")) << name;
    }
}

TEST_F(DclistLayoutTest, PaintsWithoutFailing)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("Ad"), 100, 0, 0, 0, 0);
    h.fill({{"bir"}});
    ASSERT_TRUE(h.show());
    const QImage img = l.grab().toImage();
    // The first cell's background, below the header band.
    EXPECT_EQ(img.pixelColor(90, 20), QColor(255, 255, 225));
    // The control's own surface beside the column.
    EXPECT_EQ(img.pixelColor(103, 40), QColor(145, 168, 138));
}
