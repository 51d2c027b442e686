// The editable list's keyboard and mouse in browse mode: the key table,
// keys handed to the host, row insertion and deletion, focus entering and
// leaving, presses on rows and on the header band, and the wheel.
#include "DclistHost.h"

#include "platform/WheelKeys.h"
#include "support/ZTest.h"

#include <QScrollBar>
#include <QWheelEvent>

// setUpList ends by clearing the log, so each test reads only what its own keys raise.
class DclistKeysTest : public ZTest {
protected:
    // Forty rows ("0" .. "39" and their numbers), two wide columns, the
    // cursor on window row 3 at scroll position 5 (row 8), the horizontal
    // position at 60.
    void setUpList(DclistHost &h)
    {
        dclist &l = *h.list;
        // Two 300-pixel columns make a row 600 pixels wide in a 400-pixel list, which leaves
        // horizontal room to scroll.
        l.Add(QStringLiteral("A"), QStringLiteral("ad"), QStringLiteral("Ad"), 300, 0, 0, 0, 0);
        l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QStringLiteral("Tutar"), 300, 99999, 0, 2, 3);
        QList<QList<FieldValue>> rows;
        // Row i holds i both as text and as a number, so Text(0) always names the current row.
        for (int i = 0; i < 40; ++i)
            rows.append({FieldValue(QString::number(i)), FieldValue(double(i))});
        h.fill(rows);
        // This gives browse mode with the cursor on window row 3; at vertical position 5 that is
        // row 8.
        l.ChngMode(1, 3);
        l.dikey()->setValue(5);
        l.yatay()->setValue(60);
        h.log.clear();
    }
};

TEST_F(DclistKeysTest, BrowseKeyTable)
{
    // log is what the key raises with modifier key-downs removed; windowRow, scroll and horizontal
    // are the expected positions, and mode defaults to browse (1).
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QStringList log;
        int windowRow, scroll, horizontal;
        int mode = 1;
    } cases[] = {
        {"Up inside the window", Qt::Key_Up, {}, {"SatirChange 7"}, 2, 5, 60},
        {"Down inside the window", Qt::Key_Down, {}, {"SatirChange 9", "SatirChange 9"}, 4, 5, 60},
        {"Page Up", Qt::Key_PageUp, {}, {"SatirChange 3"}, 3, 0, 60},
        {"Page Down", Qt::Key_PageDown, {}, {"SatirChange 17"}, 3, 14, 60},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, {"SatirChange 0"}, 0, 0, 60},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, {"SatirChange 39"}, 9, 30, 60},
        {"Home", Qt::Key_Home, {}, {}, 3, 5, 0},
        {"End", Qt::Key_End, {}, {}, 3, 5, 220},
        {"Left", Qt::Key_Left, {}, {}, 3, 5, 59},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, {}, 3, 5, 10},
        {"Right", Qt::Key_Right, {}, {}, 3, 5, 61},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, {}, 3, 5, 110},
        {"F2 to the host", Qt::Key_F2, {}, {"KeyDown 113 0 8"}, 3, 5, 60},
        {"Esc to the host", Qt::Key_Escape, {}, {"KeyDown 27 0 8"}, 3, 5, 60},
        {"Tab to the host", Qt::Key_Tab, {}, {"KeyDown 9 0 8"}, 3, 5, 60},
        {"Space to the host", Qt::Key_Space, {}, {"KeyDown 32 0 8"}, 3, 5, 60},
        {"E to the host", Qt::Key_E, {}, {"KeyDown 69 0 8"}, 3, 5, 60},
        {"Shift+A to the host", Qt::Key_A, Qt::ShiftModifier, {"KeyDown 65 1 8"}, 3, 5, 60},
        {"Ctrl+S to the host", Qt::Key_S, Qt::ControlModifier, {"KeyDown 83 2 8"}, 3, 5, 60},
        {"Delete asks the host", Qt::Key_Delete, {}, {"OperasyonDelete 8"}, 3, 5, 60},
        {"Enter opens the editor", Qt::Key_Return, {},
         {"ChangeEditMode True", "textchange 0 8", "AlanChanged 0"}, 3, 5, 60, 2},
    };
    // Starting from row 8 on window row 3 at position 5: Page Down moves nine rows, to row 17 at
    // position 14, and keeps the window row. Page Up would need position -4, so it stops at 0 on
    // row 3. Ctrl+End puts row 39 on window row 9 at position 30.
    for (const Case &c : cases) {
        DclistHost h;
        ASSERT_TRUE(h.show());
        setUpList(h);
        dclist &l = *h.list;
        // Left and Right move the horizontal position by 1, or by 50 with Ctrl; Home sets it to 0
        // and End to 220. None of them changes the row or raises an event.
        QTest::keyClick(&l, c.key, c.mods);
        // Keys the list does not use go to the host as KeyDown with code, shift (1 for Shift, 2
        // for Ctrl) and row. Delete instead asks the host through OperasyonDelete.
        EXPECT_EQ(h.chordLog(), c.log) << c.name;
        EXPECT_EQ(l.windowRow(), c.windowRow) << c.name;
        EXPECT_EQ(l.dikey()->value(), c.scroll) << c.name;
        // With the editor open the horizontal position is not compared.
        if (c.mode == 1) {
            EXPECT_EQ(l.yatay()->value(), c.horizontal) << c.name;
        }
        EXPECT_EQ(l.CurrentMode(), c.mode) << c.name;
        // Whatever the key, the buffer follows the current row, whose first column holds that
        // row's own number.
        EXPECT_EQ(l.Text(0), QString::number(l.CurSat())) << c.name;
    }
}

TEST_F(DclistKeysTest, TypingOpensTheEditorWithTheKey)
{
    DclistHost h;
    ASSERT_TRUE(h.show());
    setUpList(h);
    // In browse mode a letter opens the editor with that letter as its whole text and reports it
    // through textchange on column 0.
    QTest::keyClick(h.list, Qt::Key_K);
    EXPECT_EQ(h.list->CurrentMode(), 2);
    EXPECT_EQ(h.list->GetTextBox(), QStringLiteral("k"));
    EXPECT_EQ(h.list->Text(0), QStringLiteral("k"));
    EXPECT_EQ(h.log.last(), QStringLiteral("textchange 0 k"));
}

// A year typed on a new row of a number-first list lost its first digit:
// the key that opened the editor only showed the (empty) entry again.
TEST_F(DclistKeysTest, TheKeyThatOpensANumberOrDateCellIsItsFirstCharacter)
{
    // buffer is the expected Text(0) and shown is the editor's own text. They differ only for the
    // amount, 1234.5 against 1,234.50, while the date has its dots in both.
    const struct Case {
        const char *what;
        const char *letter;
        double maximum;
        int decimals;
        int grouping;
        const char *typed;
        const char *buffer;
        const char *shown;
    } cases[] = {
        {"a year", "N", 9999, 0, 0, "2025", "2025", "2025"},
        {"an amount with decimals", "N", 1E16, 2, 3, "1234.5", "1234.5", "1,234.50"},
        {"a date", "T", 0, 0, 0, "15032024", "15.03.2024", "15.03.2024"},
        {"a text", "A", 20, 0, 0, "2025", "2025", "2025"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DclistHost h;
        dclist &l = *h.list;
        l.Add(QString::fromLatin1(c.letter), QStringLiteral("ilk"), QStringLiteral("İlk"), 150, c.maximum, 0,
              int16_t(c.decimals), int16_t(c.grouping));
        l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QStringLiteral("Tutar"), 150, 99999, 0, 2, 3);
        l.Editable(true);
        // One empty row for the first key to open.
        l.CreateNewCaption();
        ASSERT_TRUE(h.focusList());
        h.type(c.typed); // no Enter first: the first key opens the cell
        EXPECT_EQ(l.CurrentMode(), 2);
        EXPECT_EQ(l.CurrentCol(), 0);
        EXPECT_EQ(l.Text(0), QString::fromLatin1(c.buffer));
        EXPECT_EQ(l.Text1()->text(), QString::fromLatin1(c.shown));
    }
}

// On a stored number the opening digit replaces the value, as a letter
// replaces a text.
TEST_F(DclistKeysTest, AnOpeningDigitReplacesAStoredNumber)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("N"), QStringLiteral("yil"), QStringLiteral("Yıl"), 150, 9999, 0, 0, 0);
    l.Editable(true);
    h.fill({{FieldValue(2004.0)}});
    ASSERT_TRUE(h.focusList());
    // The stored 2004 is replaced rather than added to, and the next digit then appends: 7, then
    // 78.
    h.type("7");
    EXPECT_EQ(l.Text(0), QStringLiteral("7"));
    h.type("8");
    EXPECT_EQ(l.Text(0), QStringLiteral("78"));
}

TEST_F(DclistKeysTest, KeysAtTheEndsOfTheList)
{
    DclistHost h;
    ASSERT_TRUE(h.show());
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    h.fill({{"0"}, {"1"}});
    // The cursor is on window row 1, the last of the two rows.
    l.ChngMode(1, 1);
    h.log.clear();
    // Down from the last row onto the empty row after it, then no further.
    QTest::keyClick(&l, Qt::Key_Down);
    EXPECT_EQ(h.log, (QStringList{"SatirChange 2", "SatirChange 2"}));
    h.log.clear();
    // A second Down finds no row past the empty one and raises nothing.
    QTest::keyClick(&l, Qt::Key_Down);
    EXPECT_TRUE(h.log.isEmpty());
    EXPECT_EQ(l.windowRow(), 2);
    // Delete beyond the last row raises nothing.
    QTest::keyClick(&l, Qt::Key_Delete);
    EXPECT_TRUE(h.log.isEmpty());
    l.ChngSat(0);
    h.log.clear();
    // Up from row 0 goes nowhere but still raises SatirChange 0.
    QTest::keyClick(&l, Qt::Key_Up);
    EXPECT_EQ(h.log, QStringList{"SatirChange 0"});
}

TEST_F(DclistKeysTest, AListThatIsNotEditableHandsEnterAndLettersToTheHost)
{
    DclistHost h;
    ASSERT_TRUE(h.show());
    setUpList(h);
    dclist &l = *h.list;
    // With Editable(false), Return, letters and a double click keep browse mode and go to the
    // host.
    l.Editable(false);
    QTest::keyClick(&l, Qt::Key_Return);
    QTest::keyClick(&l, Qt::Key_M);
    // Rows start 16 pixels down and are 16 pixels tall, so y = 16*4+5 lands on window row 3, which
    // is the cursor's row 8; the double click reaches the host as a second Enter.
    QTest::mouseDClick(l.viewport(), Qt::LeftButton, {}, QPoint(20, 16 * 4 + 5));
    EXPECT_EQ(l.CurrentMode(), 1);
    EXPECT_TRUE(h.log.contains("KeyDown 13 0 8"));
    EXPECT_TRUE(h.log.contains("KeyDown 77 0 8"));
    EXPECT_EQ(h.log.count("KeyDown 13 0 8"), 2);
    // Insert works all the same.
    h.log.clear();
    // UseKeys takes a key code and a shift state; 45, Insert, still opens a row at row 8.
    l.UseKeys(45, 0);
    EXPECT_EQ(h.log, QStringList{"SatirChange 8"});
}

TEST_F(DclistKeysTest, KeysDoNothingInPassiveMode)
{
    DclistHost h;
    setUpList(h);
    dclist &l = *h.list;
    l.ChngMode(0, 0);
    h.log.clear();
    // In mode 0, neither UseKeys nor a Down click raises anything or moves the cursor off window
    // row 3.
    l.UseKeys(40, 0);
    l.UseKeys(113, 0);
    QTest::keyClick(&l, Qt::Key_Down);
    EXPECT_TRUE(h.log.isEmpty());
    EXPECT_EQ(l.windowRow(), 3);
}

TEST_F(DclistKeysTest, InsertOpensAnEmptyRowAtTheCursor)
{
    // freeWork is passed to FreeWork, count is the row count after Insert, and lastWindowRow is
    // what row 9 then holds.
    struct Case {
        const char *name;
        bool freeWork;
        int count;
        QString lastWindowRow;
    } cases[] = {
        {"scrolling list grows", true, 13, QStringLiteral("8")},
        {"fixed list drops its last window row", false, 12, QStringLiteral("8")},
    };
    for (const Case &c : cases) {
        DclistHost h;
        dclist &l = *h.list;
        l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
        QList<QList<FieldValue>> rows;
        for (int i = 0; i < 12; ++i)
            rows.append({FieldValue(QString::number(i))});
        h.fill(rows);
        l.FreeWork(c.freeWork);
        // Twelve rows, ten of them in the window, with the cursor on row 2.
        l.ChngMode(1, 2);
        h.log.clear();
        // Insert at row 2 empties that row and shifts the rest down by one, so row 3 holds 2 and
        // row 9 holds 8. With FreeWork the list grows to 13 rows; without it the count stays 12.
        l.UseKeys(45, 0);
        EXPECT_EQ(h.log, QStringList{"SatirChange 2"}) << c.name;
        EXPECT_EQ(l.ListCount(), c.count) << c.name;
        EXPECT_EQ(l.Caption(2, 0), FieldValue(QString())) << c.name;
        EXPECT_EQ(l.Caption(3, 0), FieldValue(QStringLiteral("2"))) << c.name;
        EXPECT_EQ(l.Caption(9, 0), FieldValue(c.lastWindowRow)) << c.name;
        EXPECT_EQ(l.Text(0), QString()) << c.name;
        EXPECT_EQ(h.shown(2, 0), QString()) << c.name;
    }
}

TEST_F(DclistKeysTest, InsertOnAFullListRefuses)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    l.QuickRefresh(false);
    // Adds rows 0 through 32751, 32752 in all.
    for (int i = 0; i <= 32751; ++i)
        l.Caption(l.CreateNewCaption(), 0, FieldValue(QString::number(i)));
    l.ChngMode(1, 0);
    // Ctrl+End moves to the last row before Insert is tried.
    l.UseKeys(35, 2);
    h.log.clear();
    l.UseKeys(45, 0);
    // At 32752 rows Insert raises nothing, adds no row and leaves the last row as it was.
    EXPECT_TRUE(h.log.isEmpty());
    EXPECT_EQ(l.ListCount(), 32752);
    EXPECT_EQ(l.Caption(32751, 0), FieldValue(QStringLiteral("32751")));
}

TEST_F(DclistKeysTest, DeleteAskedAndAnswered)
{
    // answer is what the OperasyonDelete handler replies through OperasyonDeleteReturn; a handler
    // left empty gives no reply.
    struct Case {
        const char *name;
        int answer; // -1 none, 0 no, 1 yes
        int count;
        QStringList log;
    } cases[] = {
        {"no answer", -1, 12, {"OperasyonDelete 3"}},
        {"answered no", 0, 12, {"OperasyonDelete 3"}},
        {"answered yes", 1, 11, {"OperasyonDelete 3", "SatirChange 3"}},
    };
    for (const Case &c : cases) {
        DclistHost h;
        dclist &l = *h.list;
        l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
        QList<QList<FieldValue>> rows;
        for (int i = 0; i < 12; ++i)
            rows.append({FieldValue(QString::number(i))});
        h.fill(rows);
        l.ChngMode(1, 3);
        h.log.clear();
        if (c.answer >= 0)
            h.onDelete = [&l, &c](int16_t) { l.OperasyonDeleteReturn(c.answer == 1); };
        // Delete on row 3 always asks first. Only a yes removes the row, raises SatirChange 3 and
        // brings row 4's text into the buffer.
        l.UseKeys(46, 0);
        EXPECT_EQ(h.log, c.log) << c.name;
        EXPECT_EQ(l.ListCount(), c.count) << c.name;
        EXPECT_EQ(l.Text(0), c.answer == 1 ? QStringLiteral("4") : QStringLiteral("3")) << c.name;
    }
}

TEST_F(DclistKeysTest, DeletingAtTheEndOfALongListScrollsUp)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    QList<QList<FieldValue>> rows;
    for (int i = 0; i < 20; ++i)
        rows.append({FieldValue(QString::number(i))});
    h.fill(rows);
    l.ChngMode(1, 0);
    l.UseKeys(35, 2); // Ctrl+End: row 19 on window row 9, position 10
    // OperasyonDeleteReturn is called here without a preceding question and removes row 19.
    l.OperasyonDeleteReturn(true);
    EXPECT_EQ(l.ListCount(), 19);
    // With 19 rows and ten window rows the position drops from 10 to 9, which keeps row 18 on
    // window row 9 where the cursor was.
    EXPECT_EQ(l.dikey()->value(), 9);
    EXPECT_EQ(l.CurSat(), 18);
    EXPECT_EQ(l.Text(0), QStringLiteral("18"));
    EXPECT_EQ(h.shown(9, 0), QStringLiteral("18"));

    // Deleting the only row leaves an empty list.
    DclistHost one;
    one.list->Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    one.fill({{"tek"}});
    one.list->ChngMode(1, 0);
    one.log.clear();
    // With the second argument 0 the only row is removed: the list is empty, the cursor is on
    // window row 0, and SatirChange 0 is raised.
    one.list->OperasyonDeleteReturn(true, 0);
    EXPECT_EQ(one.list->ListCount(), 0);
    EXPECT_EQ(one.list->windowRow(), 0);
    EXPECT_EQ(one.log, QStringList{"SatirChange 0"});
}

TEST_F(DclistKeysTest, FocusEntersAndLeaves)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    h.fill({{"bir"}, {"iki"}});
    ASSERT_TRUE(h.show());
    h.log.clear();
    // Focus entering puts the list in browse mode on row 0 and raises SatirChange before
    // ChangeEditMode False.
    l.setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(l.CurrentMode(), 1);
    EXPECT_EQ(h.log, (QStringList{"SatirChange 0", "ChangeEditMode False"}));
    EXPECT_EQ(l.Text(0), QStringLiteral("bir"));
    // hwnd gives a nonzero handle that fromHwnd maps back to this list.
    EXPECT_NE(l.hwnd(), 0);
    EXPECT_EQ(dclist::fromHwnd(l.hwnd()), &l);
    h.other->setFocus(Qt::OtherFocusReason);
    // Losing the focus drops the list to mode 0.
    EXPECT_EQ(l.CurrentMode(), 0);
    EXPECT_EQ(l.boxPicture(0).rows[0].back, QColor(255, 255, 225));
}

TEST_F(DclistKeysTest, LeavingWhileEditingKeepsTheEntryInTheBuffer)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 100, 999999, 0, 2, 3);
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    ASSERT_TRUE(h.focusList());
    h.key(Qt::Key_Return);
    h.type("1234.5");
    EXPECT_EQ(l.GetTextBox(), QStringLiteral("1,234.50"));
    // Focus moving to the other box does not close the editor: the mode stays 2 and the buffer
    // keeps the raw 1234.5.
    h.other->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(l.CurrentMode(), 2);
    EXPECT_EQ(l.Text(0), QStringLiteral("1234.5"));
    // Back into the list: the editor takes the focus again.
    l.setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(l.Text1()->hasFocus());
}

TEST_F(DclistKeysTest, MousePresses)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QStringLiteral("Ad"), 100, 0, 0, 0, 0);
    l.Add(QStringLiteral("A"), QStringLiteral("kod"), QStringLiteral("Kod"), 100, 0, 0, 0, 0);
    QList<QList<FieldValue>> rows;
    for (int i = 0; i < 30; ++i)
        rows.append({FieldValue(QString::number(i)), FieldValue(QStringLiteral("k%1").arg(i))});
    h.fill(rows);
    ASSERT_TRUE(h.focusList());
    // At position 10, window row r is row 10 + r.
    l.dikey()->setValue(10);
    h.log.clear();
    // Right button on window row 4 of the second column.
    QTest::mousePress(l.viewport(), Qt::RightButton, {}, QPoint(150, 16 * 5 + 3));
    // y = 83 is window row 4, so row 14, and x = 150 lies in the second 100-pixel column. The
    // press first makes the row current, then reports button 2, column 1 and row 14.
    EXPECT_EQ(h.log, (QStringList{"SatirChange 14", "MouseDown 2 1 14"}));
    EXPECT_EQ(l.Text(1), QStringLiteral("k14"));
    h.log.clear();
    QTest::mousePress(l.viewport(), Qt::LeftButton, {}, QPoint(20, 16 * 10 + 3));
    // y = 163 is window row 9, row 19, in column 0 with the left button (1).
    EXPECT_EQ(h.log, (QStringList{"SatirChange 19", "MouseDown 1 0 19"}));
    // The gap between the columns is no column.
    h.log.clear();
    QTest::mousePress(l.viewport(), Qt::LeftButton, {}, QPoint(101, 40));
    // x = 101 is just past the first 100-pixel column, so the press raises neither event.
    EXPECT_TRUE(h.log.isEmpty());
}

TEST_F(DclistKeysTest, HeaderPressSortsWhenAllowed)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QStringLiteral("Ad"), 100, 0, 0, 0, 0);
    h.fill({{"b"}, {"c"}, {"a"}});
    ASSERT_TRUE(h.focusList());
    // y = 5 lies in the header band above the first row.
    QTest::mousePress(l.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(l.Caption(0, 0), FieldValue(QStringLiteral("b"))); // Sort not set
    l.Sort(true);
    QTest::mousePress(l.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    // With Sort on, the first header press orders column 0 as c, b, a and the next as a, b, c.
    EXPECT_EQ(l.Caption(0, 0), FieldValue(QStringLiteral("c")));
    EXPECT_EQ(l.Caption(2, 0), FieldValue(QStringLiteral("a")));
    QTest::mousePress(l.viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(l.Caption(0, 0), FieldValue(QStringLiteral("a")));
    // Presses on the header raise no MouseDown.
    EXPECT_TRUE(h.log.filter("MouseDown").isEmpty());
}

TEST_F(DclistKeysTest, WheelScrollsAndTellsTheHost)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    QList<QList<FieldValue>> rows;
    for (int i = 0; i < 30; ++i)
        rows.append({FieldValue(QString::number(i))});
    h.fill(rows);
    ASSERT_TRUE(h.focusList());
    // The cursor is on row 2, window row 2, at position 0.
    l.ChngSat(2);
    h.log.clear();
    const QPointF at(20, 40);
    // An angle delta of -120, one notch downward, scrolls by one row.
    QWheelEvent down(at, l.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(l.viewport(), &down);
    EXPECT_EQ(l.dikey()->value(), 1);
    EXPECT_EQ(l.windowRow(), 2);
    EXPECT_EQ(l.Text(0), QStringLiteral("3"));
    // The window row stays at 2, so the cursor now sits on row 3, which is raised as SatirChange
    // and loaded into the buffer.
    EXPECT_EQ(h.log, QStringList{"SatirChange 3"});
}
