// The input box xtext driven by keys in a shown, active form of three
// boxes and a plain line edit: number typing (maximum, decimals, grouping,
// "+"), date typing with its automatic dots and its judgement on leaving,
// the Change and KeyDown events, the focus moves of Enter, Down and Up,
// the settings, and the colours and frame the user sees.
#include "controls/xtext.h"

#include "platform/Colors.h"
#include "platform/ControlText.h"
#include "support/ZTest.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <functional>

namespace {

using Settings = QHash<QString, QString>;

// A form of three boxes (xtext1, xtext2, xtext3) above a plain line edit,
// in that focus order. The middle box is the one under test; every event
// of every box is logged as the window hears it, Change with the text the
// box shows at that moment.
struct XtextForm {
    QWidget window;
    xtext *first = nullptr;
    xtext *box = nullptr;
    xtext *third = nullptr;
    QLineEdit *other = nullptr;
    QStringList log;
    // Optional hook called from each KeyDown with the key code by reference, so a test can change
    // or cancel the key after it is logged.
    std::function<void(int16_t &)> onKeyDown;

    // Only the middle box gets the settings; the first and third stay in their default mode.
    explicit XtextForm(const Settings &settings = {})
    {
        window.resize(240, 160);
        // Creating the boxes and then the line edit in this order gives the focus chain xtext1,
        // xtext2, xtext3, Text9 used by Tab, Enter, Down and Up.
        first = make(QStringLiteral("xtext1"), 0);
        box = make(QStringLiteral("xtext2"), 30);
        third = make(QStringLiteral("xtext3"), 60);
        box->readProperties(settings);
        other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("Text9"));
        other->setGeometry(10, 100, 100, 22);
    }

    xtext *make(const QString &name, int top)
    {
        auto *x = new xtext(&window);
        x->setObjectName(name);
        x->setGeometry(10, top, 160, 24);
        // Change is logged with the text the box shows at the moment of the signal, which lets the
        // tests see each intermediate state.
        QObject::connect(x, &xtext::Change, [this, x] {
            log << QStringLiteral("Change %1 %2").arg(x->objectName(), x->Text());
        });
        // KeyDown passes code and shift by reference. The log records the values as raised, before
        // onKeyDown can alter code.
        QObject::connect(x, &xtext::KeyDown, [this, x](int16_t &code, int16_t &shift) {
            log << QStringLiteral("KeyDown %1 %2 %3").arg(x->objectName()).arg(code).arg(shift);
            if (onKeyDown)
                onKeyDown(code);
        });
        return x;
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        // Returns false when the window does not become active in time. Callers assert on it
        // because the key clicks need an active window.
        return QTest::qWaitForWindowActive(&window);
    }

    // Shows the form and puts the focus into the box under test the way a
    // user does, with Tab from the first box; forgets the log.
    bool enterBox()
    {
        if (!show())
            return false;
        first->setFocus(Qt::OtherFocusReason);
        // Tab from the first box reaches the middle one the way a user would, so its entry
        // handling (selection, colours) runs.
        QTest::keyClick(first->Text1(), Qt::Key_Tab);
        // Clearing here keeps events raised while entering out of the checks.
        log.clear();
        // The focus belongs to the inner line edit returned by Text1, not to the xtext itself.
        return QApplication::focusWidget() == box->Text1();
    }

    // Leaves the box for the third with Enter.
    void leaveBox() { QTest::keyClick(box->Text1(), Qt::Key_Return); }
};

// Types keys into whatever has the focus. Besides ordinary characters:
// "\b" Backspace, "\x7f" Delete, "<" Left, ">" Right, "$" End.
void typeKeys(const char *keys)
{
    for (const char *p = keys; *p; ++p) {
        // The focused widget is looked up before every key because a key may have moved the focus.
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        switch (*p) {
        case '\b': QTest::keyClick(w, Qt::Key_Backspace); break;
        case '\x7f': QTest::keyClick(w, Qt::Key_Delete); break;
        case '<': QTest::keyClick(w, Qt::Key_Left); break;
        case '>': QTest::keyClick(w, Qt::Key_Right); break;
        case '$': QTest::keyClick(w, Qt::Key_End); break;
        default: QTest::keyClick(w, *p); break;
        }
    }
}

// Counts days from 30 December 1899, the numbering the date box reads back through Value: 15 March
// 2004 gives 38061.
int32_t serialOf(const QDate &d) { return int32_t(QDate(1899, 12, 30).daysTo(d)); }

// Keeps only the Change entries, dropping the KeyDown ones.
QStringList changes(const QStringList &log)
{
    QStringList out;
    for (const QString &e : log)
        if (e.startsWith(u"Change "))
            out << e;
    return out;
}

} // namespace

class XtextTest : public ZTest {};

// ---------------------------------------------------------------------------
// Number mode

TEST_F(XtextTest, NumberTyping)
{
    // With max 9999, 99+ would give 99000 and is refused, while 9+ gives 9000. Max 1,000 is read
    // as 1000, so the fourth digit of 1001 is refused and 100 stays. With two decimals, 1.2.5
    // ignores the second point and shows 1.25.
    struct Case {
        const char *name;
        Settings settings;
        double preset; // shown through Value before the box is entered; -1 none
        const char *keys;
        QString shown;
        double value;
    } cases[] = {
        {"digits up to the maximum, the next refused", {{"xtexttip", "1"}, {"max", "99999"}}, -1,
         "123456", "12,345", 12345},
        {"no grouping", {{"xtexttip", "1"}, {"max", "99999"}, {"xtextgrup", "0"}}, -1, "12345",
         "12345", 12345},
        {"without decimals points are ignored", {{"xtexttip", "1"}, {"max", "99999"}}, -1, "1,2.3",
         "123", 123},
        {"two decimals", {{"xtexttip", "1"}, {"max", "99999"}, {"xtextonda", "2"}}, -1, "12,5",
         "12.50", 12.5},
        {"a second point is ignored", {{"xtexttip", "1"}, {"max", "99999"}, {"xtextonda", "2"}}, -1,
         "1.2.5", "1.25", 1.25},
        {"plus appends thousands", {{"xtexttip", "1"}, {"max", "999999"}}, -1, "5+", "5,000", 5000},
        {"plus never passes the maximum", {{"xtexttip", "1"}, {"max", "9999"}}, -1, "99+", "99", 99},
        {"plus within the maximum", {{"xtexttip", "1"}, {"max", "9999"}}, -1, "9+", "9,000", 9000},
        {"zero shows an empty box", {{"xtexttip", "1"}, {"max", "99999"}}, -1, "0", "", 0},
        {"Backspace drops the last digit", {{"xtexttip", "1"}, {"max", "99999"}}, -1, "123\b",
         "12", 12},
        {"the first digit replaces the value shown", {{"xtexttip", "1"}, {"max", "99999"}}, 1234,
         "7", "7", 7},
        {"a letter first empties the box and is refused", {{"xtexttip", "1"}, {"max", "99999"}},
         1234, "x", "", 0},
        {"minus is refused", {{"xtexttip", "1"}, {"max", "99999"}}, -1, "-5", "5", 5},
        {"Delete empties the box", {{"xtexttip", "1"}, {"max", "99999"}, {"xtextonda", "2"}}, 1234,
         "\x7f", "", 0},
        {"after Delete a point can be typed again",
         {{"xtexttip", "1"}, {"max", "99999"}, {"xtextonda", "2"}}, -1, "1.5\x7f.5", ".50", 0.5},
        {"a point taken back can be typed again",
         {{"xtexttip", "1"}, {"max", "99999"}, {"xtextonda", "2"}}, -1, "1.\b.5", "1.50", 1.5},
        {"a maximum written with an exponent", {{"xtexttip", "1"}, {"max", "1E+20"}}, -1,
         "123456789012", "123,456,789,012", 123456789012.0},
        {"maximum 0 takes no digit but 0", {{"xtexttip", "1"}}, -1, "50", "", 0},
        {"the maximum is compared on the digits",
         {{"xtexttip", "1"}, {"max", "999999999999999"}, {"xtextonda", "2"}}, -1,
         "999999999999999.01", "999,999,999,999,999.00", 999999999999999.0},
        {"a maximum written with thousands", {{"xtexttip", "1"}, {"max", "1,000"}}, -1, "1001",
         "100", 100},
    };
    for (const Case &c : cases) {
        // A fresh form per case keeps settings, text and log from carrying over.
        XtextForm f(c.settings);
        // A value set before entering lets the cases check that the first key replaces what the
        // box shows.
        if (c.preset >= 0)
            f.box->Value(FieldValue(c.preset));
        ASSERT_TRUE(f.enterBox()) << c.name;
        typeKeys(c.keys);
        EXPECT_EQ(f.box->Text(), c.shown) << c.name;
        EXPECT_DOUBLE_EQ(f.box->Value().toDouble(), c.value) << c.name;
        f.leaveBox();
        // In number mode, leaving with Enter does not change what was typed.
        EXPECT_EQ(f.box->Text(), c.shown) << c.name << " (after leaving)";
    }
}

TEST_F(XtextTest, NumberValueSetByTheWindowIsShownFormattedAndReadBackUnchanged)
{
    // Two decimals and a fifteen-digit maximum, so 1234567.5 fits and is shown with grouping and
    // both decimals.
    XtextForm f({{"xtexttip", "1"}, {"max", "999999999999999"}, {"xtextonda", "2"}});
    ASSERT_TRUE(f.show());
    f.box->Value(FieldValue(1234567.5));
    EXPECT_EQ(f.box->Text(), QStringLiteral("1,234,567.50"));
    // Value returns the FieldValue it was given, with its type: the int32 42 comes back as int32
    // though the box shows 42.00.
    EXPECT_EQ(f.box->Value(), FieldValue(1234567.5));
    f.box->Value(FieldValue(int32_t(42)));
    EXPECT_EQ(f.box->Text(), QStringLiteral("42.00"));
    EXPECT_EQ(f.box->Value(), FieldValue(int32_t(42)));
}

TEST_F(XtextTest, NumberTextSetByTheWindowIsFormattedWhenTheBoxIsLeft)
{
    XtextForm f({{"xtexttip", "1"}, {"max", "99999"}, {"xtextonda", "2"}});
    // Text set by the program is shown as given. Formatting to 1,234.50 waits until the box is
    // entered and left.
    f.box->Text(QStringLiteral("1234.5"));
    EXPECT_EQ(f.box->Text(), QStringLiteral("1234.5"));
    ASSERT_TRUE(f.enterBox());
    f.leaveBox();
    EXPECT_EQ(f.box->Text(), QStringLiteral("1,234.50"));
}

// ---------------------------------------------------------------------------
// Date mode

TEST_F(XtextTest, DateTyping)
{
    // Traces: 150 shows 15.0 after the automatic dot. One Backspace leaves 15., and a second takes
    // the dot with the 5, leaving 1. In the Left case the caret goes Left, End, then one Left, so
    // 0 lands before the last 4 of 15.03.204.
    struct Case {
        const char *name;
        QString preset; // shown through Text before the box is entered
        const char *keys;
        QString shown;     // while the box has the focus
        QString afterLeft; // once Enter has moved the focus on
        QDate date;        // what Value reads after leaving; invalid for 0
    } cases[] = {
        {"eight digits", {}, "01022003", "01.02.2003", "01.02.2003", QDate(2003, 2, 1)},
        {"points typed are dropped", {}, "15.03x2004", "15.03.2004", "15.03.2004", QDate(2004, 3, 15)},
        {"a ninth digit is refused", {}, "150320041", "15.03.2004", "15.03.2004", QDate(2004, 3, 15)},
        {"Backspace after a digit", {}, "150\b", "15.", "??.??.????", {}},
        {"Backspace over a dot takes the digit before it", {}, "150\b\b", "1", "??.??.????", {}},
        {"Backspace over the second dot", {}, "15032\b\b", "15.0", "??.??.????", {}},
        {"a half date", {}, "15", "15", "??.??.????", {}},
        {"no such day", {}, "31022004", "31.02.2004", "??.??.????", {}},
        {"an empty box", {}, "", "", "??.??.????", {}},
        {"the first digit replaces the date shown", QStringLiteral("15.03.2004"), "2", "2",
         "??.??.????", {}},
        {"Backspace first empties the box", QStringLiteral("15.03.2004"), "\b", "", "??.??.????", {}},
        {"Left then a digit edits the date", QStringLiteral("15.03.204"), "<$<0", "15.03.2004",
         "15.03.2004", QDate(2004, 3, 15)},
        {"a date set as text is rewritten", QStringLiteral("1.2.2003"), "", "1.2.2003", "01.02.2003",
         QDate(2003, 2, 1)},
        {"a two-digit year", QStringLiteral("15.03.04"), "", "15.03.04", "15.03.2004",
         QDate(2004, 3, 15)},
    };
    for (const Case &c : cases) {
        // Mode 2 makes the middle box a date box.
        XtextForm f({{"xtexttip", "2"}});
        if (!c.preset.isEmpty())
            f.box->Text(c.preset);
        ASSERT_TRUE(f.enterBox()) << c.name;
        typeKeys(c.keys);
        EXPECT_EQ(f.box->Text(), c.shown) << c.name;
        f.leaveBox();
        // Enter moves on even when the date is incomplete or impossible; the box is judged rather
        // than holding the focus.
        EXPECT_EQ(QApplication::focusWidget(), f.third->Text1()) << c.name;
        EXPECT_EQ(f.box->Text(), c.afterLeft) << c.name;
        // Value then reads the day count as int32, or 0 for a rejected date.
        EXPECT_EQ(f.box->Value(), FieldValue(int32_t(c.date.isValid() ? serialOf(c.date) : 0)))
            << c.name;
    }
}

TEST_F(XtextTest, DateToolTipNamesTheDayOrTheError)
{
    // The tooltip names a whole date in Turkish with its weekday, padded with a space on each
    // side, and shows an error text for anything else.
    struct Case {
        const char *name;
        const char *keys;
        QString tip;
    } cases[] = {
        {"a whole date", "01022003", QStringLiteral(" 01 Şubat 2003 Cumartesi ")},
        {"a half date", "0102", QStringLiteral(" Hatalı Tarih ")},
    };
    for (const Case &c : cases) {
        XtextForm f({{"xtexttip", "2"}});
        ASSERT_TRUE(f.enterBox()) << c.name;
        typeKeys(c.keys);
        EXPECT_EQ(f.box->Text1()->toolTip(), c.tip) << c.name;
    }
}

TEST_F(XtextTest, DateValueSetByTheWindow)
{
    XtextForm f({{"xtexttip", "2"}});
    ASSERT_TRUE(f.show());
    // A date box never given a date reads as int32 0.
    EXPECT_EQ(f.box->Value(), FieldValue(int32_t(0))); // an empty date box

    f.box->Value(FieldValue(QDate(2004, 3, 15)));
    EXPECT_EQ(f.box->Text(), QStringLiteral("15.03.2004"));
    // A value set as a QDate reads back as its day count, not as the QDate.
    EXPECT_EQ(f.box->Value(), FieldValue(serialOf(QDate(2004, 3, 15))));
    EXPECT_EQ(f.box->Text1()->toolTip(), QStringLiteral(" 15 Mart 2004 Pazartesi "));

    // A value that is no date leaves the text alone but turns the tooltip into the error text.
    f.box->Value(FieldValue(QStringLiteral("yarın")));
    EXPECT_EQ(f.box->Text(), QStringLiteral("15.03.2004"));
    EXPECT_EQ(f.box->Text1()->toolTip(), QStringLiteral(" Hatalı Tarih "));
}

// ---------------------------------------------------------------------------
// Text mode and the settings

TEST_F(XtextTest, TextLengthLimit)
{
    // In text mode max is a length: 15 stops typing at 15 characters, while 250 and 0 leave it
    // unlimited.
    struct Case {
        const char *name;
        const char *max;
        int typed, kept;
    } cases[] = {
        {"max 15", "15", 20, 15},
        {"max 250 means no limit", "250", 200, 200},
        {"no max means no limit", "0", 40, 40},
    };
    for (const Case &c : cases) {
        XtextForm f({{"max", c.max}});
        ASSERT_TRUE(f.enterBox()) << c.name;
        // Types c.typed copies of the letter a.
        typeKeys(QByteArray(c.typed, 'a').constData());
        EXPECT_EQ(f.box->Text().size(), c.kept) << c.name;
    }
}

TEST_F(XtextTest, TextBoxValueIsEmpty)
{
    XtextForm f;
    f.box->Text(QStringLiteral("abc"));
    // A text box ignores a number set through Value and reads back empty.
    f.box->Value(FieldValue(5.0));
    EXPECT_EQ(f.box->Text(), QStringLiteral("abc"));
    EXPECT_TRUE(f.box->Value().isEmpty());
}

TEST_F(XtextTest, SettingsShapeTheBox)
{
    // xtextautoselect accepts True or 1; number and date boxes select their text on entry without
    // it.
    struct Case {
        const char *name;
        Settings settings;
        const char *keys;
        QString shown;
        Qt::Alignment align;
        bool selectsOnEntry;
    } cases[] = {
        {"a text box", {}, "ab", "oldab", Qt::AlignLeft, false},
        {"a text box selecting on entry", {{"xtextautoselect", "True"}}, "", "old", Qt::AlignLeft,
         true},
        {"a text box with a number for the flag", {{"xtextautoselect", "1"}}, "", "old",
         Qt::AlignLeft, true},
        {"a locked text box takes no typing", {{"xtextlock", "True"}}, "ab", "old", Qt::AlignLeft,
         false},
        {"a number box is right aligned and selects", {{"xtexttip", "1"}, {"max", "99"}}, "", "old",
         Qt::AlignRight, true},
        {"a date box is centred and selects", {{"xtexttip", "2"}}, "", "old", Qt::AlignHCenter, true},
        {"an unknown mode is text", {{"xtexttip", "7"}, {"max", "3"}}, "\b\b\bwxyz", "wxy",
         Qt::AlignLeft, false},
    };
    for (const Case &c : cases) {
        XtextForm f(c.settings);
        // Every case starts from old so the selection made on entry, or its absence, can be seen.
        f.box->Text(QStringLiteral("old"));
        ASSERT_TRUE(f.enterBox()) << c.name;
        EXPECT_EQ(f.box->Text1()->selectedText(), c.selectsOnEntry ? QStringLiteral("old") : QString())
            << c.name;
        // Only the horizontal part is compared, since the alignment may also carry vertical flags.
        EXPECT_EQ(f.box->Text1()->alignment() & Qt::AlignHorizontal_Mask, c.align) << c.name;
        // Without a selection the caret is moved to the end, so the keys add to old rather than
        // land wherever entry left it.
        if (!c.selectsOnEntry)
            typeKeys("$"); // caret to the end, as the keys of the case expect
        typeKeys(c.keys);
        // For mode 7, three Backspaces clear old, and max 3 then cuts wxyz to wxy, the text-mode
        // length limit.
        EXPECT_EQ(f.box->Text(), c.shown) << c.name;
    }
}

TEST_F(XtextTest, KindOfFieldSetAtRunTime)
{
    struct Case {
        const char *name;
        // Each case switches the box's kind through xTextBicim before entry, instead of through
        // the settings.
        std::function<void(xtext &)> bicim;
        const char *keys;
        QString shown;
    } cases[] = {
        {"number", [](xtext &x) { x.xTextBicim(1, FieldValue(999.0), 0, false, 2, 3); }, "1234,5",
         "123.50"},
        {"date", [](xtext &x) { x.xTextBicim(2, FieldValue(), 2); }, "01022003", "01.02.2003"},
        {"text", [](xtext &x) { x.xTextBicim(0, FieldValue(int32_t(3))); }, "abcd", "abc"},
    };
    for (const Case &c : cases) {
        XtextForm f;
        // The text case passes 3 as the second argument, which keeps abcd to abc; the number
        // case's maximum 999 refuses the fourth digit of 1234.
        c.bicim(*f.box);
        ASSERT_TRUE(f.enterBox()) << c.name;
        typeKeys(c.keys);
        EXPECT_EQ(f.box->Text(), c.shown) << c.name;
    }
}

TEST_F(XtextTest, LockedBoxTakesNoNumber)
{
    XtextForm f({{"xtexttip", "1"}, {"max", "99999"}});
    f.box->Value(FieldValue(12.0));
    // Locked after the value is set: digits and Delete then change neither the text nor the value.
    f.box->Locked(true);
    ASSERT_TRUE(f.enterBox());
    typeKeys("34\x7f");
    EXPECT_EQ(f.box->Text(), QStringLiteral("12"));
    EXPECT_EQ(f.box->Value(), FieldValue(12.0));
}

// ---------------------------------------------------------------------------
// Events

TEST_F(XtextTest, ChangeIsRaisedForTypingAndForTextBoxesSetByTheProgram)
{
    // In number and date boxes each typed character raises Change, a refused one with the
    // unchanged text. Text or Value set by the program raises Change only in a text box, and
    // setting the same text twice raises it once.
    struct Case {
        const char *name;
        Settings settings;
        std::function<void(xtext &)> program; // what the window does first
        const char *keys;
        QStringList changes;
    } cases[] = {
        {"number: each key, refused ones too", {{"xtexttip", "1"}, {"max", "99"}}, nullptr, "1x23",
         {"Change xtext2 1", "Change xtext2 1", "Change xtext2 12", "Change xtext2 12"}},
        {"number: Delete", {{"xtexttip", "1"}, {"max", "99"}}, nullptr, "5\x7f",
         {"Change xtext2 5", "Change xtext2 "}},
        {"date: each key with the text it made", {{"xtexttip", "2"}}, nullptr, "150x",
         {"Change xtext2 1", "Change xtext2 15", "Change xtext2 15.0", "Change xtext2 15.0"}},
        {"date: Delete", {{"xtexttip", "2"}}, nullptr, "1\x7f", {"Change xtext2 1", "Change xtext2 "}},
        {"text: each edit", {}, nullptr, "ab\b", {"Change xtext2 a", "Change xtext2 ab", "Change xtext2 a"}},
        {"text: a key that changes nothing", {}, nullptr, "<", {}},
        {"number: Text and Value set by the program", {{"xtexttip", "1"}, {"max", "99"}},
         [](xtext &x) { x.Text(QStringLiteral("5")); x.Value(FieldValue(7.0)); }, "", {}},
        {"date: Text and Value set by the program", {{"xtexttip", "2"}},
         [](xtext &x) { x.Text(QStringLiteral("01.01.2004")); x.Value(FieldValue(QDate(2004, 1, 2))); },
         "", {}},
        {"text: Text set by the program", {},
         [](xtext &x) { x.Text(QStringLiteral("yeni")); x.Text(QStringLiteral("yeni")); }, "",
         {"Change xtext2 yeni"}},
    };
    for (const Case &c : cases) {
        XtextForm f(c.settings);
        ASSERT_TRUE(f.enterBox()) << c.name;
        // The program acts after the box is entered, so any Change it raises is in the checked
        // log.
        if (c.program)
            c.program(*f.box);
        typeKeys(c.keys);
        EXPECT_EQ(changes(f.log), c.changes) << c.name;
    }
}

TEST_F(XtextTest, KeysTheBoxDoesNotHandleReachTheWindow)
{
    // Key codes follow Windows virtual-key numbering, e.g. F2 113, Esc 27, the digit 5 53. Left in
    // a date box and Right or Delete in a text box raise no KeyDown at all.
    struct Case {
        const char *name;
        Settings settings;
        Qt::Key key;
        QStringList log;
    } cases[] = {
        {"F2", {{"xtexttip", "1"}, {"max", "99"}}, Qt::Key_F2, {"KeyDown xtext2 113 0"}},
        {"Esc", {}, Qt::Key_Escape, {"KeyDown xtext2 27 0"}},
        {"a digit", {{"xtexttip", "1"}, {"max", "99"}}, Qt::Key_5, {"KeyDown xtext2 53 0", "Change xtext2 5"}},
        {"Backspace", {}, Qt::Key_Backspace, {"KeyDown xtext2 8 0"}},
        {"End", {{"xtexttip", "2"}}, Qt::Key_End, {"KeyDown xtext2 35 0"}},
        {"Left in a date box", {{"xtexttip", "2"}}, Qt::Key_Left, {}},
        {"Right in a text box", {}, Qt::Key_Right, {}},
        {"Delete in a text box", {}, Qt::Key_Delete, {}},
    };
    for (const Case &c : cases) {
        XtextForm f(c.settings);
        ASSERT_TRUE(f.enterBox()) << c.name;
        QTest::keyClick(f.box->Text1(), c.key);
        EXPECT_EQ(f.log, c.log) << c.name;
    }
}

TEST_F(XtextTest, WindowMaySwallowAKeyThatTypesNothing)
{
    XtextForm f;
    f.box->Text(QStringLiteral("abc"));
    ASSERT_TRUE(f.enterBox());
    typeKeys("$");
    // Setting the code to 0 in the KeyDown handler cancels the key, so Home leaves the caret after
    // the third character.
    f.onKeyDown = [](int16_t &code) {
        if (code == 36) // Home
            code = 0;
    };
    QTest::keyClick(f.box->Text1(), Qt::Key_Home);
    EXPECT_EQ(f.box->Text1()->cursorPosition(), 3);
}

TEST_F(XtextTest, EnterDownAndUpMoveTheFocus)
{
    // Enter, keypad Enter and Down go to the next control in the focus chain, Up to the one
    // before; from the last box Enter reaches the plain line edit.
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *from; // xtext1 .. xtext3
        QString to;       // the object name of the focused widget's control
    } cases[] = {
        {"Enter", Qt::Key_Return, {}, "xtext2", QStringLiteral("xtext3")},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "xtext2", QStringLiteral("xtext3")},
        {"Down", Qt::Key_Down, {}, "xtext2", QStringLiteral("xtext3")},
        {"Up", Qt::Key_Up, {}, "xtext2", QStringLiteral("xtext1")},
        {"Enter from the last box", Qt::Key_Return, {}, "xtext3", QStringLiteral("Text9")},
        {"Up from the last box", Qt::Key_Up, {}, "xtext3", QStringLiteral("xtext2")},
    };
    for (const Case &c : cases) {
        XtextForm f({{"xtexttip", "1"}, {"max", "99"}});
        ASSERT_TRUE(f.show()) << c.name;
        auto *from = f.window.findChild<xtext *>(QString::fromLatin1(c.from));
        ASSERT_NE(from, nullptr) << c.name;
        from->setFocus(Qt::OtherFocusReason);
        f.log.clear();
        QTest::keyClick(from->Text1(), c.key, c.mods);
        QWidget *now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr) << c.name;
        // A focused box is seen as its inner line edit, so its parent carries the xtext name; the
        // plain line edit names itself.
        const QString name = now == f.other ? now->objectName() : now->parentWidget()->objectName();
        EXPECT_EQ(name, c.to) << c.name;
        // Keys that move the focus raise neither KeyDown nor Change.
        EXPECT_TRUE(f.log.isEmpty()) << c.name << ": " << f.log.join(u"; ").toStdString();
    }
}

// A message box or another window taking the focus for a while is not
// leaving the box: typing goes on, and a half date is not judged.
TEST_F(XtextTest, AnotherWindowTakingTheFocusIsNotLeavingTheBox)
{
    struct Case {
        const char *name;
        Settings settings;
        const char *before, *after;
        QString shown;
    } cases[] = {
        {"number", {{"xtexttip", "1"}, {"max", "99999"}}, "12", "3", QStringLiteral("123")},
        {"date", {{"xtexttip", "2"}}, "15", "03", QStringLiteral("15.03")},
    };
    for (const Case &c : cases) {
        XtextForm f(c.settings);
        ASSERT_TRUE(f.enterBox()) << c.name;
        typeKeys(c.before);
        {
            // The popup lives only in this block and takes the focus while the box holds
            // half-typed text.
            QWidget popup;
            auto *edit = new QLineEdit(&popup);
            popup.show();
            popup.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&popup)) << c.name;
            edit->setFocus();
            EXPECT_EQ(f.box->Text(), QString::fromLatin1(c.before)) << c.name;
        }
        f.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window)) << c.name;
        // Reactivating the form puts the focus back into the box's inner edit, where typing
        // continues the same entry.
        ASSERT_EQ(QApplication::focusWidget(), f.box->Text1()) << c.name;
        typeKeys(c.after);
        EXPECT_EQ(f.box->Text(), c.shown) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Colours and frame

TEST_F(XtextTest, ColoursFollowTheFocusAndTheFrameIsDrawn)
{
    XtextForm f;
    // Distinct colours for the focused (aktif) and unfocused (pasif) states, so each probe shows
    // which pair is in force.
    const QColor aktifBack(255, 0, 0), aktifFore(255, 255, 255);
    const QColor pasifBack(255, 255, 200), pasifFore(0, 0, 128);
    // Colors takes the four colours as OLE colour numbers.
    f.box->Colors(int32_t(oleFromColor(aktifBack)), int32_t(oleFromColor(aktifFore)),
                  int32_t(oleFromColor(pasifBack)), int32_t(oleFromColor(pasifFore)));
    ASSERT_TRUE(f.show());

    auto pixels = [&] { return f.box->grab().toImage(); };
    const int w = f.box->width(), h = f.box->height();
    // One point inside the inner edit and one in the gap between frame and inner edit; both should
    // take the background colour.
    struct Probe {
        const char *name;
        int x, y;
    } const inside[] = {{"inner box", w - 8, h / 2}, {"between frame and inner box", 3, h / 2}};

    QImage img = pixels();
    for (const Probe &p : inside)
        EXPECT_EQ(img.pixelColor(p.x, p.y).rgb(), pasifBack.rgb()) << p.name << " without the focus";
    // The frame is two one-pixel rings, each using system colours 20 and 21 on opposite corners,
    // the inner ring reversed.
    EXPECT_EQ(img.pixelColor(0, 0).rgb(), systemColor(20).rgb()) << "outer ring, top left";
    EXPECT_EQ(img.pixelColor(w - 1, h - 1).rgb(), systemColor(21).rgb()) << "outer ring, bottom right";
    EXPECT_EQ(img.pixelColor(1, 1).rgb(), systemColor(21).rgb()) << "inner ring, top left";
    EXPECT_EQ(img.pixelColor(w - 2, h - 2).rgb(), systemColor(20).rgb()) << "inner ring, bottom right";

    ASSERT_TRUE(f.enterBox());
    img = pixels();
    for (const Probe &p : inside)
        EXPECT_EQ(img.pixelColor(p.x, p.y).rgb(), aktifBack.rgb()) << p.name << " with the focus";
    // The text colour is read from the inner edit's palette rather than from pixels.
    EXPECT_EQ(f.box->Text1()->palette().color(QPalette::Text).rgb(), aktifFore.rgb());

    f.leaveBox();
    img = pixels();
    for (const Probe &p : inside)
        EXPECT_EQ(img.pixelColor(p.x, p.y).rgb(), pasifBack.rgb()) << p.name << " after leaving";
    EXPECT_EQ(f.box->Text1()->palette().color(QPalette::Text).rgb(), pasifFore.rgb());

    // Disabling keeps the passive background; only the text colour is dimmed toward it.
    f.box->Enabled(false);
    EXPECT_FALSE(f.box->Enabled());
    img = pixels();
    EXPECT_EQ(img.pixelColor(w - 8, h / 2).rgb(), pasifBack.rgb()) << "disabled";
    EXPECT_EQ(f.box->Text1()->palette().color(QPalette::Disabled, QPalette::Text).rgb(),
              DimmedText(pasifFore, pasifBack).rgb())
        << "disabled text dimmed towards the passive background";
}

TEST_F(XtextTest, FontComesFromTheGridSettings)
{
    XtextForm f;
    // The font comes from the grid settings, here bold 10-point Liberation Mono.
    EXPECT_EQ(f.box->Font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(f.box->Font().pointSize(), 10);
    EXPECT_TRUE(f.box->Font().bold());
}
