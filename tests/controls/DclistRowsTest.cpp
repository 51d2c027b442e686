// The editable list's modes and row moves: MoveNext and MovePre at both
// ends with and without OtoIncrement and FreeWork, ChngSat, ChngMode
// with Locked answered yes, no and not at all, and the scroll position
// that carries the data under a fixed cursor.
#include "DclistHost.h"

#include "support/ZTest.h"

#include <QScrollBar>

class DclistRowsTest : public ZTest {
protected:
    // A list of one text column holding rows "0" .. "n-1".
    void fillRows(DclistHost &h, int n)
    {
        h.list->Add(QStringLiteral("A"), QStringLiteral("no"), QStringLiteral("No"), 100, 0, 0, 0, 0);
        QList<QList<FieldValue>> rows;
        for (int i = 0; i < n; ++i)
            rows.append({FieldValue(QString::number(i))});
        h.fill(rows);
    }
};

TEST_F(DclistRowsTest, MoveNextWalksTheWindowOfANewList)
{
    DclistHost h;
    fillRows(h, 0);
    dclist &l = *h.list;
    l.MoveNext();
    EXPECT_EQ(l.windowRow(), 0);
    EXPECT_EQ(h.log, QStringList{QStringLiteral("SatirChange 0")});
    for (int i = 0; i < 9; ++i)
        l.MoveNext();
    EXPECT_EQ(l.windowRow(), 9);
    EXPECT_EQ(l.ListCount(), 0);
}

TEST_F(DclistRowsTest, MoveNextAtTheEnd)
{
    struct Case {
        const char *name;
        bool oto;
        QStringList log;
        int count, cursor;
        QString buffer;
    } cases[] = {
        {"appends with OtoIncrement", true, {QStringLiteral("SatirChange 12")}, 13, 12, QString()},
        {"stands still without", false, {QStringLiteral("SatirChange 11")}, 12, 11, QStringLiteral("11")},
    };
    for (const Case &c : cases) {
        DclistHost h;
        fillRows(h, 12);
        dclist &l = *h.list;
        l.OtoIncrement(c.oto);
        l.ChngMode(1, 9);
        l.dikey()->setValue(2); // last data row on the last window row
        h.log.clear();
        l.MoveNext();
        EXPECT_EQ(h.log, c.log) << c.name;
        EXPECT_EQ(l.ListCount(), c.count) << c.name;
        EXPECT_EQ(l.CurSat(), c.cursor) << c.name;
        EXPECT_EQ(l.Text(0), c.buffer) << c.name;
    }
}

TEST_F(DclistRowsTest, MovePreAtTheTopStillTellsTheHost)
{
    DclistHost h;
    fillRows(h, 3);
    dclist &l = *h.list;
    l.ChngMode(1, 0);
    h.log.clear();
    l.MovePre();
    EXPECT_EQ(h.log, QStringList{QStringLiteral("SatirChange 0")});
    l.ChngSat(2);
    h.log.clear();
    l.MovePre();
    EXPECT_EQ(h.log, QStringList{QStringLiteral("SatirChange 1")});
    EXPECT_EQ(l.Text(0), QStringLiteral("1"));
}

TEST_F(DclistRowsTest, MovesWithAFixedWindow)
{
    DclistHost h;
    fillRows(h, 12);
    dclist &l = *h.list;
    l.FreeWork(false);
    l.ChngMode(1, 9);
    l.dikey()->setValue(2);
    EXPECT_EQ(l.CurSat(), 9); // the scroll position does not count
    h.log.clear();
    l.MoveNext();
    EXPECT_EQ(h.log, QStringList{QStringLiteral("SatirChange 9")});
    l.ChngSat(4);
    EXPECT_EQ(l.Text(0), QStringLiteral("4"));
}

TEST_F(DclistRowsTest, ChngSatIgnoresTheCurrentRowAndRowsBelowTheWindow)
{
    DclistHost h;
    fillRows(h, 3);
    dclist &l = *h.list;
    l.ChngSat(1);
    EXPECT_EQ(h.log, QStringList{QStringLiteral("SatirChange 1")});
    EXPECT_EQ(l.Text(0), QStringLiteral("1"));
    h.log.clear();
    l.ChngSat(1);
    l.ChngSat(int16_t(l.windowLastRow() + 1));
    EXPECT_TRUE(h.log.isEmpty());
    EXPECT_EQ(l.windowRow(), 1);
}

TEST_F(DclistRowsTest, CurSatAddsTheScrollPositionOnlyWhenScrolling)
{
    DclistHost h;
    fillRows(h, 60);
    dclist &l = *h.list;
    l.ChngMode(1, 5);
    l.dikey()->setValue(40);
    EXPECT_EQ(l.CurSat(), 45);
    l.FreeWork(false);
    EXPECT_EQ(l.CurSat(), 5);
}

TEST_F(DclistRowsTest, ChngModeToEditOnALockedList)
{
    struct Case {
        const char *name;
        int answer; // -1 none, 0 no, 1 yes
        uint8_t mode;
        QStringList log;
    } cases[] = {
        {"no answer", -1, 1, {QStringLiteral("isLocked 2")}},
        {"answered no", 0, 1, {QStringLiteral("isLocked 2")}},
        {"answered yes", 1, 2,
         {QStringLiteral("isLocked 2"), QStringLiteral("ChangeEditMode True"),
          QStringLiteral("textchange 0 2"), QStringLiteral("AlanChanged 0")}},
    };
    for (const Case &c : cases) {
        DclistHost h;
        fillRows(h, 5);
        dclist &l = *h.list;
        l.Locked(true);
        l.ChngMode(1, 2);
        if (c.answer >= 0)
            h.onLocked = [&l, &c](int16_t) { l.LockedReturn(c.answer == 1); };
        h.log.clear();
        l.ChngMode(2, 2);
        EXPECT_EQ(l.CurrentMode(), c.mode) << c.name;
        EXPECT_EQ(h.log, c.log) << c.name;
        EXPECT_EQ(l.dikey()->isEnabled(), c.mode == 1) << c.name;
    }
}

TEST_F(DclistRowsTest, ChngModeChangesOnlyFromTheRightModes)
{
    DclistHost h;
    fillRows(h, 5);
    dclist &l = *h.list;
    l.ChngMode(2, 0);
    EXPECT_EQ(l.CurrentMode(), 0);
    EXPECT_TRUE(h.log.isEmpty());
    // A list without a current row takes window row 0 first, so the row
    // change that follows is no change.
    l.ChngMode(1, 0);
    EXPECT_EQ(h.log, QStringList{QStringLiteral("ChangeEditMode False")});
    h.log.clear();
    l.ChngMode(2, 0);
    EXPECT_EQ(l.CurrentMode(), 2);
    EXPECT_FALSE(l.dikey()->isEnabled());
    h.log.clear();
    // Back to browse on another row: the mode change is told first.
    l.ChngMode(1, 3);
    EXPECT_EQ(h.log, (QStringList{QStringLiteral("ChangeEditMode False"), QStringLiteral("SatirChange 3")}));
    EXPECT_FALSE(l.Text1()->isVisible());
    EXPECT_TRUE(l.dikey()->isEnabled());
    l.ChngMode(0, 0);
    EXPECT_EQ(l.CurrentMode(), 0);
}

TEST_F(DclistRowsTest, ScrollingMovesTheDataUnderTheCursorAndTellsTheHost)
{
    DclistHost h;
    fillRows(h, 40);
    dclist &l = *h.list;
    l.ChngMode(1, 4);
    h.log.clear();
    // The user lets go of the thumb at position 20.
    l.dikey()->setValue(20);
    EXPECT_EQ(l.windowRow(), 4);
    EXPECT_EQ(l.Text(0), QStringLiteral("24"));
    EXPECT_EQ(h.shown(4, 0), QStringLiteral("24"));
    EXPECT_EQ(h.shown(0, 0), QStringLiteral("20"));
    EXPECT_EQ(h.log, QStringList{QStringLiteral("SatirChange 24")});
}
