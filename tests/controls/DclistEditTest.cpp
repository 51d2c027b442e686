// The editable list's cell editor: number and date entry, the copy of the
// cell above, the validation codes with their messages, the host's
// answers, and finishing a row that the host commits.
#include "DclistHost.h"

#include "support/ZTest.h"

#include <QLineEdit>
#include <QScrollBar>

// Each test builds its own DclistHost, so no list state carries over between tests or cases;
// dialogs, inherited from ZTest, holds the message boxes shown.
class DclistEditTest : public ZTest {};

TEST_F(DclistEditTest, NumberEntry)
{
    // keys are typed after the cell opens over 45.50; shown is the editor's formatted text and
    // entry the raw buffer that Text(0) returns.
    struct Case {
        const char *name;
        double maximum;
        const char *keys;
        QString shown, entry;
    } cases[] = {
        {"digits", 999, "123", QStringLiteral("123.00"), QStringLiteral("123")},
        {"a digit past the maximum", 999, "1234", QStringLiteral("123.00"), QStringLiteral("123")},
        {"decimals up to two", 999, "123.567", QStringLiteral("123.56"), QStringLiteral("123.56")},
        {"minus in front", 999, "123.56-", QStringLiteral("-123.56"), QStringLiteral("-123.56")},
        {"minus twice", 999, "12--", QStringLiteral("12.00"), QStringLiteral("12")},
        {"plus within the maximum", 99999, "5+", QStringLiteral("5,000.00"), QStringLiteral("5000")},
        {"plus past the maximum", 999, "5+", QStringLiteral("5.00"), QStringLiteral("5")},
        {"first key replaces", 999, "7", QStringLiteral("7.00"), QStringLiteral("7")},
        {"a first point is lost with the next digit", 999, ".5", QStringLiteral("5.00"), QStringLiteral("5")},
        {"backspace", 999, "12\b", QStringLiteral("1.00"), QStringLiteral("1")},
        {"other characters", 999, "1x2", QStringLiteral("12.00"), QStringLiteral("12")},
        {"comma is the point", 999, "1,5", QStringLiteral("1.50"), QStringLiteral("1.5")},
        {"a negative number stays within the maximum", 999, "7-123", QStringLiteral("-712.00"),
         QStringLiteral("-712")},
        {"the maximum is compared on the digits", 999999999999999.0, "999999999999999.01",
         QStringLiteral("999,999,999,999,999.00"), QStringLiteral("999999999999999.0")},
    };
    for (const Case &c : cases) {
        DclistHost h;
        dclist &l = *h.list;
        // The fifth argument is the case's maximum and the seventh and eighth give two decimals
        // and groups of three, which is why 123 shows as 123.00 and 5000 as 5,000.00.
        l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 100, c.maximum, 0, 2, 3);
        l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
        // One row whose N cell holds 45.5, so the editor opens on a stored value rather than an
        // empty cell.
        h.fill({{FieldValue(45.5), "x"}});
        ASSERT_TRUE(h.focusList()) << c.name;
        h.key(Qt::Key_Return);
        // Opening shows the stored value with two decimals and selects all of it, which is why the
        // first typed key replaces the value instead of adding to it.
        EXPECT_EQ(l.GetTextBox(), QStringLiteral("45.50")) << c.name;
        EXPECT_EQ(l.Text1()->selectedText(), QStringLiteral("45.50")) << c.name;
        // Each character goes to the editor as a key click, with '\b' standing for Backspace. With
        // a maximum of 999 the fourth digit of "1234" is refused. In "7-123" the minus turns 7
        // into -7, then -71 and -712 follow, and the 3 is refused because 7123 passes 999 although
        // -7123 is below it.
        for (const char *p = c.keys; *p; ++p) {
            if (*p == '\b')
                h.key(Qt::Key_Backspace);
            else
                QTest::keyClick(h.target(), *p);
        }
        // "5+" at a maximum of 99999 appends three zeros, so 5 becomes 5000 and shows as 5,000.00;
        // at 999 the plus is refused and 5 stays.
        EXPECT_EQ(l.GetTextBox(), c.shown) << c.name;
        EXPECT_EQ(l.Text(0), c.entry) << c.name;
        // In the last case the final 1 is refused although, as doubles spaced 0.125 apart at this
        // size, 999999999999999.01 equals the maximum; the buffer keeps 999999999999999.0.
        EXPECT_EQ(l.Value(0).toDouble(), c.entry.toDouble()) << c.name;
    }
}

TEST_F(DclistEditTest, DeleteEmptiesANumberAndReachesTheHost)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 100, 999, 0, 2, 3);
    h.fill({{FieldValue(45.5)}});
    ASSERT_TRUE(h.focusList());
    h.key(Qt::Key_Return);
    // The log is cleared after Return so that only what Delete raises is compared.
    h.log.clear();
    h.key(Qt::Key_Delete);
    EXPECT_EQ(l.GetTextBox(), QString());
    EXPECT_EQ(l.Text(0), QString());
    // Delete empties both the editor and the buffer and still reaches the host as KeyDown with
    // code 46, shift 0 and row 0.
    EXPECT_EQ(h.log, QStringList{"KeyDown 46 0 0"});
}

TEST_F(DclistEditTest, DateEntry)
{
    // Completions are cut from today in the same dd.MM.yyyy form: mid(8) is the last two year
    // digits, mid(1) everything after the first day digit, and mid(2) everything after both day
    // digits.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    struct Case {
        const char *name;
        int kosul;
        const char *keys;
        QString entry;      // the buffer after Enter
        bool stays;         // the editor stays on the cell
        QStringList messages;
    } cases[] = {
        {"dots come by themselves", 0, "15032024", QStringLiteral("15.03.2024"), false, {}},
        {"completed from today", 0, "150320",
         QStringLiteral("15.03.20") + today.mid(8), false, {}},
        {"one digit", 0, "1", QStringLiteral("1") + today.mid(1), false, {}},
        {"not a date, no check", 0, "31022024", QString(), false, {}},
        {"not a date, code 1", 1, "31022024", QStringLiteral("31.02.2024"), true,
         {QStringLiteral("Hatalı Tarih Girildi.\nDüzeltiniz.")}},
        {"empty, code 4", 4, "", QString(), true, {QStringLiteral("Hatalı Tarih Girildi.\nDüzeltiniz.")}},
        {"a Saturday, code 5", 5, "15032025", QStringLiteral("15.03.2025"), false,
         {QStringLiteral("Tatil gününe denk gelen tarih girdiniz.\n   15 Mart 2025 Cumartesi")}},
        {"letters are refused", 0, "1a5", QStringLiteral("15") + today.mid(2), false, {}},
    };
    for (const Case &c : cases) {
        // dialogs belongs to the fixture and outlives each host, so it is cleared for every case.
        dialogs.clear();
        DclistHost h;
        dclist &l = *h.list;
        // The T column carries the case's check code, and the A column after it is where an
        // accepted Enter moves the editor, so CurrentCol 1 means the entry passed.
        l.Add(QStringLiteral("T"), QStringLiteral("tarih"), QString(), 100, 0, c.kosul, 0, 0);
        l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
        ASSERT_TRUE(h.focusList()) << c.name;
        h.key(Qt::Key_Return);
        // Only digits are typed and the editor adds the dots, so 15032024 becomes 15.03.2024.
        // 150320 is filled out from today, with "20" taken as the start of the year, and in "1a5"
        // the letter is dropped.
        h.type(c.keys);
        h.key(Qt::Key_Return);
        // 31.02.2024 is emptied under code 0, but under code 1 it is kept and the editor is held
        // on the cell. Code 4 refuses an empty entry, and code 5 warns about a Saturday but lets
        // the editor move on.
        EXPECT_EQ(l.Text(0), c.entry) << c.name;
        EXPECT_EQ(l.CurrentCol(), c.stays ? 0 : 1) << c.name;
        EXPECT_EQ(dialogs.texts(), c.messages) << c.name;
    }
}

TEST_F(DclistEditTest, DateBackspaceTakesTheAutomaticDotWithIt)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("T"), QStringLiteral("tarih"), QString(), 100, 0, 0, 0, 0);
    ASSERT_TRUE(h.focusList());
    h.key(Qt::Key_Return);
    // After two digits the dot comes by itself, so "150" shows as 15.0.
    h.type("150");
    EXPECT_EQ(l.GetTextBox(), QStringLiteral("15.0"));
    h.key(Qt::Key_Backspace);
    EXPECT_EQ(l.GetTextBox(), QStringLiteral("15."));
    h.key(Qt::Key_Backspace);
    // The second Backspace meets the automatic dot and removes the 5 before it as well, leaving 1
    // rather than 15.
    EXPECT_EQ(l.GetTextBox(), QStringLiteral("1"));
}

TEST_F(DclistEditTest, DoubleQuoteCopiesTheCellAbove)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0, true);
    l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 100, 99999, 0, 2, 3);
    // Row 0 holds Kasa and 1250.5, and row 1, blank in A and 0 in N, is the row that copies them.
    h.fill({{"Kasa", FieldValue(1250.5)}, {"", FieldValue(0.0)}});
    ASSERT_TRUE(h.focusList());
    // On the first row the character stays as typed.
    h.key(Qt::Key_Return);
    QTest::keyClick(h.target(), '"');
    // Row 0 has no cell above, so '"' stays as typed.
    EXPECT_EQ(l.GetTextBox(), QStringLiteral("\""));
    // Esc closes the editor; the cursor then moves to row 1 and the cell is opened again.
    h.key(Qt::Key_Escape);
    l.ChngSat(1);
    h.key(Qt::Key_Return);
    h.type("\"");
    // On row 1, '"' copies row 0's cell into both the editor and the buffer.
    EXPECT_EQ(l.GetTextBox(), QStringLiteral("Kasa"));
    EXPECT_EQ(l.Text(0), QStringLiteral("Kasa"));
    h.key(Qt::Key_Return);
    ASSERT_EQ(l.CurrentCol(), 1);
    h.type("\"");
    // On the N column the copied 1250.5 is shown formatted, while the buffer keeps the plain
    // number.
    EXPECT_EQ(l.GetTextBox(), QStringLiteral("1,250.50"));
    EXPECT_EQ(l.Text(1), QStringLiteral("1250.5"));
}

TEST_F(DclistEditTest, LocalChecksOfCodes2And3)
{
    // letter is the column type given to Add and kosul the check code; an empty message means no
    // dialog is expected.
    struct Case {
        const char *name;
        QString letter;
        int kosul;
        QString message;
    } cases[] = {
        {"number must not be zero", QStringLiteral("N"), 2, QStringLiteral("Bir Sayi Girmelisiniz.")},
        {"text must not be empty", QStringLiteral("A"), 3, QStringLiteral("En Az Bir Harf Girmelisiniz.")},
        {"code of another type: no check", QStringLiteral("A"), 2, QString()},
    };
    for (const Case &c : cases) {
        dialogs.clear();
        DclistHost h;
        dclist &l = *h.list;
        // The A column after the checked one lets a passed check move the editor to column 1.
        l.Add(c.letter, QStringLiteral("x"), QString(), 100, 999, c.kosul, 0, 0);
        l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
        ASSERT_TRUE(h.focusList()) << c.name;
        h.key(Qt::Key_Return);
        // The second Return tries to leave the still-empty cell. Zero fails code 2 on an N column
        // and empty text fails code 3 on an A column, while code 2 on an A column checks nothing.
        h.key(Qt::Key_Return);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << c.name;
            EXPECT_EQ(l.CurrentCol(), 1) << c.name;
            continue;
        }
        // Exactly one dialog is expected, with the fixed title and an exclamation icon.
        ASSERT_EQ(dialogs.shown().size(), 1) << c.name;
        EXPECT_EQ(dialogs.shown()[0].text, c.message) << c.name;
        EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena")) << c.name;
        EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation) << c.name;
        // A failed check keeps the editor on column 0.
        EXPECT_EQ(l.CurrentCol(), 0) << c.name;
        // Filled in, the cell lets the editor go on.
        h.type("5");
        // Once the cell holds 5, Down leaves it the way Return would.
        h.key(Qt::Key_Down);
        EXPECT_EQ(l.CurrentCol(), 1) << c.name;
    }
}

TEST_F(DclistEditTest, TheHostValidatesCode6)
{
    // answer selects what the host's handler replies; column, mode and entry are the state
    // expected afterwards.
    struct Case {
        const char *name;
        int answer; // -1 none, 0 false, 1 true
        int column;
        uint8_t mode;
        QString entry;
    } cases[] = {
        {"no answer keeps the cell", -1, 1, 2, QStringLiteral("12")},
        {"false moves one column back", 0, 0, 2, QStringLiteral("12")},
        {"true takes the host's text and moves on", 1, 2, 2, QStringLiteral("120.01")},
    };
    for (const Case &c : cases) {
        DclistHost h;
        dclist &l = *h.list;
        l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
        // The middle column carries code 6, which hands the check to the host through OnKosulVar.
        l.Add(QStringLiteral("N"), QStringLiteral("kod"), QString(), 100, 999, 6, 2, 0);
        l.Add(QStringLiteral("A"), QStringLiteral("not"), QString(), 100, 0, 0, 0, 0);
        ASSERT_TRUE(h.focusList()) << c.name;
        h.key(Qt::Key_Return);
        // Return opens column 0, and a second Return passes the empty A cell, which has no check,
        // to reach column 1.
        h.key(Qt::Key_Return);
        h.type("12");
        // The handler is set only after typing, so it answers just the Return that ends the cell,
        // and it replies from inside the signal before key() returns.
        if (c.answer >= 0)
            h.onKosulVar = [&l, &c](int16_t, const QString &, QString &) {
                l.OnKosulReturn(c.answer == 1, QStringLiteral("120.01"));
            };
        h.log.clear();
        h.key(Qt::Key_Return);
        // OnKosulVar carries the column number, the key in upper case and the typed text; only its
        // first log entry is compared.
        EXPECT_EQ(h.log.value(0), QStringLiteral("OnKosulVar 1 KOD 12")) << c.name;
        // With no answer the editor waits on column 1 in mode 2. False sends it back to column 0,
        // and true writes the host's 120.01 into the buffer and moves on to column 2.
        EXPECT_EQ(l.CurrentCol(), c.column) << c.name;
        EXPECT_EQ(l.CurrentMode(), c.mode) << c.name;
        EXPECT_EQ(l.Text(1), c.entry) << c.name;
    }
}

TEST_F(DclistEditTest, AnswersOutsideTheirModeDoNothingButLockedReturnOpens)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    ASSERT_TRUE(h.focusList());
    // In browse mode (1) OnKosulReturn is ignored: the mode does not change and nothing is raised.
    l.OnKosulReturn(true, QStringLiteral("x"));
    EXPECT_EQ(l.CurrentMode(), 1);
    EXPECT_TRUE(h.log.isEmpty());
    // LockedReturn(false) leaves browse mode as it is, while true opens the editor in mode 2 and
    // shows it.
    l.LockedReturn(false);
    EXPECT_EQ(l.CurrentMode(), 1);
    l.LockedReturn(true);
    EXPECT_EQ(l.CurrentMode(), 2);
    EXPECT_TRUE(l.Text1()->isVisible());
}

TEST_F(DclistEditTest, FinishingTheRowAndTheHostsCommit)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    // The M column has width 0, and the editor passes over it.
    l.Add(QStringLiteral("M"), QStringLiteral("ref"), QString(), 0, 0, 0, 0, 0);
    l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 100, 99999, 0, 2, 3);
    l.Add(QStringLiteral("B"), QStringLiteral("bakiye"), QString(), 100, 0, 0, 2, 3);
    l.OtoIncrement(true);
    // The handler answers UpdateData from inside the signal: OkUpdateData commits the row and
    // MoveNext produces the SatirChange 1 that follows UpdateData in the log.
    h.onUpdateData = [&l](int16_t) {
        l.OkUpdateData();
        l.MoveNext();
    };
    ASSERT_TRUE(h.focusList());
    // K opens column 0 with "k", so the cell ends as kasa.
    h.key(Qt::Key_K);
    h.type("asa");
    h.key(Qt::Key_Return);
    EXPECT_EQ(l.CurrentCol(), 2); // the M column is skipped
    h.type("12.5");
    // Keys typed in the editor are passed on as KeyDown; the last one, '5', has code 53 on row 0.
    EXPECT_EQ(h.log.last(), QStringLiteral("KeyDown 53 0 0")); // typed keys reach the host
    h.log.clear();
    // Return on column 2 ends the row: edit mode closes, UpdateData names row 0, and the handler
    // makes row 1 current.
    h.key(Qt::Key_Return);
    EXPECT_EQ(h.log, (QStringList{"ChangeEditMode False", "UpdateData 0", "SatirChange 1"}));
    EXPECT_EQ(l.CurrentMode(), 1);
    EXPECT_EQ(l.Caption(0, 0), FieldValue(QStringLiteral("kasa")));
    // The committed row holds kasa as text and 12.5 as a number, and the window shows the number
    // as 12.50.
    EXPECT_EQ(l.Caption(0, 2).toDouble(), 12.5);
    EXPECT_EQ(l.ListCount(), 1);
    EXPECT_EQ(l.CurSat(), 1);
    EXPECT_EQ(h.shown(0, 2), QStringLiteral("12.50"));
    EXPECT_EQ(l.yatay()->value(), 0);
}

TEST_F(DclistEditTest, EscOnTheFirstColumnLeavesWithoutUpdateData)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0, true);
    l.Add(QStringLiteral("A"), QStringLiteral("not"), QString(), 100, 0, 0, 0, 0);
    h.fill({{"eski", "not"}});
    ASSERT_TRUE(h.focusList());
    h.key(Qt::Key_Return);
    h.type("yeni");
    h.key(Qt::Key_Return);
    // In the editor, Up goes back one column, here from column 1 to column 0.
    h.key(Qt::Key_Up);
    EXPECT_EQ(l.CurrentCol(), 0);
    h.log.clear();
    // Esc on column 0 closes edit mode without raising UpdateData.
    h.key(Qt::Key_Escape);
    EXPECT_EQ(l.CurrentMode(), 1);
    EXPECT_EQ(h.log, QStringList{"ChangeEditMode False"});
    EXPECT_EQ(l.Text(0), QStringLiteral("yeni"));
    EXPECT_EQ(h.shown(0, 0), QStringLiteral("yeni"));
    // The buffer and the window keep yeni while the stored caption still holds eski, because
    // nothing was committed.
    EXPECT_EQ(l.Caption(0, 0), FieldValue(QStringLiteral("eski")));
}

TEST_F(DclistEditTest, CellLockShowsButTakesNoTyping)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    l.Add(QStringLiteral("A"), QStringLiteral("not"), QString(), 100, 0, 0, 0, 0);
    h.fill({{"eski", "not"}});
    ASSERT_TRUE(h.focusList());
    h.key(Qt::Key_Return);
    // CellLock(true) is set while column 0 is open and applies to the next cell opened.
    l.CellLock(true);
    h.key(Qt::Key_Down); // the next cell opens read-only
    ASSERT_EQ(l.CurrentCol(), 1);
    h.log.clear();
    // On the locked cell, letters, F2 and Up change no text, keep the column and raise nothing.
    h.type("xy");
    h.key(Qt::Key_F2);
    h.key(Qt::Key_Up);
    EXPECT_EQ(l.GetTextBox(), QStringLiteral("not"));
    EXPECT_EQ(l.CurrentCol(), 1);
    EXPECT_TRUE(h.log.isEmpty());
    // Esc still works and returns the editor to column 0.
    h.key(Qt::Key_Escape);
    EXPECT_EQ(l.CurrentCol(), 0);
}

TEST_F(DclistEditTest, ValuesPutIntoTheEditor)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 100, 99999, 0, 2, 3);
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    ASSERT_TRUE(h.focusList());
    h.key(Qt::Key_Return);
    // From the grouped text SetTextBox drops the separator and the minus, so the buffer gets
    // 1234.5 and the editor shows 1,234.50.
    l.SetTextBox(QStringLiteral("-1,234.5"));
    EXPECT_EQ(l.Text(0), QStringLiteral("1234.5"));
    EXPECT_EQ(l.GetTextBox(), QStringLiteral("1,234.50"));
    // Every digit of a long amount is kept: it never goes through a double.
    l.SetTextBox(QStringLiteral("12,345,678,901,234.56"));
    EXPECT_EQ(l.Text(0), QStringLiteral("12345678901234.56"));
    // Leading zeros go, everything from the second point on is ignored, and the trailing zero of
    // .10 is dropped, which gives 7.1.
    l.SetTextBox(QStringLiteral("007.10.5"));
    EXPECT_EQ(l.Text(0), QStringLiteral("7.1"));
    // TextByName finds the column by its key and puts 77 into the open editor, shown with two
    // decimals.
    l.TextByName(QStringLiteral("tutar"), QStringLiteral("77"));
    EXPECT_EQ(l.GetTextBox(), QStringLiteral("77.00"));
    // curtext returns nothing for grouped text; -0.5 comes back without its leading zero and
    // padded to two decimals, as -.50.
    EXPECT_EQ(l.curtext(QStringLiteral("1,234.50"), 0), QString());
    EXPECT_EQ(l.curtext(QStringLiteral("-0.5"), 0), QStringLiteral("-.50"));
}
