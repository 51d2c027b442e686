// The calculator: the worked key sequences, the display format, the
// result handed back on F5, the editing keys, and keys that would divide
// by zero, which change nothing and say so.
#include "ShellFixture.h"

#include "shell/hesmak.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each test gets a fresh, shown calculator. Typed keys go to its lower line edit, whose text shows
// the entry, while the upper one shows the accumulator.
class CalculatorTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        w = std::make_unique<hesmak>();
        w->show();
    }
    void type(const QString &keys) { QTest::keyClicks(w->lower, keys); }
    std::unique_ptr<hesmak> w;
};

// The expected display texts after a key sequence. Zero shows as "." and whole numbers end in a
// point.
struct Sequence {
    const char *keys;
    double accumulator;
    const char *upper;
    const char *lower;
};

TEST_F(CalculatorTest, WorkedSequences)
{
    // 200*18% takes 18 percent of 200 at once, giving 36; a following + or - applies it to 200,
    // giving 236 or 164. After + the percentage is plain, so 200+18%= gives 218. 1180K18= removes
    // an included 18 percent, 1180/1.18 = 1000, and leaves the 180 taken off in the lower display.
    const Sequence cases[] = {
        {"12+30=", 42, "42.", "."},
        {"200*18%", 36, "36.", "."},
        {"200*18%+", 236, "236.", "."},
        {"200*18%-", 164, "164.", "."},
        {"200+18%=", 218, "218.", "."},
        {"50/200%", 0.0025, ".0025", "."},
        {"1180K18=", 1000, "1,000.", "180."},
        {"1234567.5+", 1234567.5, "1,234,567.5", "."},
        {"5-8=", -3, "-3.", "."},
        {"12", 0, ".", "12."},
    };
    for (const Sequence &c : cases) {
        // C clears accumulator and entry before each sequence.
        w->CalculatorKey(u'C');
        type(QString::fromLatin1(c.keys));
        EXPECT_DOUBLE_EQ(w->calculator().accumulator(), c.accumulator) << c.keys;
        EXPECT_EQ(w->upper->text(), QString::fromUtf8(c.upper)) << c.keys;
        EXPECT_EQ(w->lower->text(), QString::fromUtf8(c.lower)) << c.keys;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(CalculatorTest, ButtonsSendTheirCharacters)
{
    // "binler" appends three zeros, as Ctrl+0 does, turning 2 into 2000.
    for (const char *name : {"rakam(2)", "binler", "arti", "rakam(5)", "yuzde", "esit"})
        QTest::mouseClick(w->findChild<QPushButton *>(QString::fromLatin1(name)), Qt::LeftButton);
    // 2000 + 5 % = : the percentage applies only after × or ÷.
    EXPECT_EQ(w->upper->text(), QStringLiteral("2,005."));
}

TEST_F(CalculatorTest, F5HandsBackTheAccumulatorOnly)
{
    gDialogResult = QStringLiteral("önceki");
    // With no operator pressed, the accumulator is still 0. F5 hands back "0" and overwrites the
    // earlier text, instead of handing back the typed 123.
    type(QStringLiteral("123"));
    QTest::keyClick(w->lower, Qt::Key_F5);
    EXPECT_EQ(gDialogResult, QStringLiteral("0"));
    EXPECT_EQ(w->result(), QDialog::Accepted);

    hesmak again;
    again.show();
    QTest::keyClicks(again.lower, QStringLiteral("1180K18="));
    QTest::keyClick(again.lower, Qt::Key_F5);
    // resultText prints 1180/1.18 as "1000" despite the floating-point rounding.
    EXPECT_EQ(gDialogResult, QStringLiteral("1000"));
}

TEST_F(CalculatorTest, EscClosesWithoutAnswerAndLeavesTheClipboard)
{
    QApplication::clipboard()->setText(QStringLiteral("kopya"));
    gDialogResult.clear();
    type(QStringLiteral("12+3="));
    QTest::keyClick(w->lower, Qt::Key_Escape);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gDialogResult, QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kopya"));
}

TEST_F(CalculatorTest, EditingKeys)
{
    // A second point is ignored; deleting back over it allows a new one.
    type(QStringLiteral("1.2.3"));
    // The second point is dropped but the 3 after it is kept. "<" deletes one character and ","
    // acts as the point.
    EXPECT_EQ(w->calculator().entry(), QStringLiteral("1.23"));
    type(QStringLiteral("<<<"));
    EXPECT_EQ(w->calculator().entry(), QStringLiteral("1"));
    type(QStringLiteral(",5"));
    EXPECT_EQ(w->calculator().entry(), QStringLiteral("1.5"));
    // "<-" on an empty entry leaves it empty.
    QTest::keyClick(w->lower, Qt::Key_Backspace);
    QTest::keyClick(w->lower, Qt::Key_Backspace);
    QTest::keyClick(w->lower, Qt::Key_Backspace);
    EXPECT_EQ(w->calculator().entry(), QString());
    // Ctrl+0 types three zeros; "v" is ignored.
    QTest::keyClick(w->lower, Qt::Key_0, Qt::ControlModifier);
    type(QStringLiteral("v"));
    EXPECT_EQ(w->calculator().entry(), QStringLiteral("000"));
    // An entry of "000" is zero, so the lower display shows ".".
    EXPECT_EQ(w->lower->text(), QStringLiteral("."));
    // Delete clears everything.
    type(QStringLiteral("7+"));
    // Delete also drops the pending "7+", so 4= gives 4, not 11.
    QTest::keyClick(w->lower, Qt::Key_Delete);
    EXPECT_EQ(w->calculator().accumulator(), 0);
    type(QStringLiteral("4="));
    EXPECT_EQ(w->upper->text(), QStringLiteral("4."));
}

TEST_F(CalculatorTest, DivisionByZeroKeepsTheStateAndSaysSo)
{
    struct Case {
        const char *keys;
        const char *then;
    };
    // Both = and % after dividing by zero hit the same refusal.
    for (const Case &c : {Case{"12/0", "="}, Case{"12/0", "%"}}) {
        w->CalculatorKey(u'C');
        dialogs.clear();
        type(QString::fromLatin1(c.keys));
        const double accumulator = w->calculator().accumulator();
        const QString entry = w->calculator().entry();
        type(QString::fromLatin1(c.then));
        ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("Sıfıra Bölme Yapılamaz.")}) << c.keys;
        EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
        EXPECT_EQ(w->calculator().accumulator(), accumulator) << c.keys;
        EXPECT_EQ(w->calculator().entry(), entry) << c.keys;
        EXPECT_TRUE(w->isVisible());
    }
    // The calculator goes on from there.
    w->CalculatorKey(u'C');
    type(QStringLiteral("12/0"));
    type(QStringLiteral("="));
    // "<" deletes the 0 left in the entry, 3 takes its place, and 12/3 gives 4.
    type(QStringLiteral("<3="));
    EXPECT_EQ(w->upper->text(), QStringLiteral("4."));
}

TEST(CalculatorText, ResultAndDisplayFormats)
{
    // resultText has no grouping and switches to exponent form for 1e20. displayText groups with
    // commas, drops the leading zero, shows 0.1+0.2 as .3 and gives 1/3 fifteen decimals.
    EXPECT_EQ(Calculator::resultText(1000), QStringLiteral("1000"));
    EXPECT_EQ(Calculator::resultText(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(Calculator::resultText(1180 / 1.18), QStringLiteral("1000"));
    EXPECT_EQ(Calculator::resultText(1e20), QStringLiteral("1e+20"));
    EXPECT_EQ(Calculator::displayText(0), QStringLiteral("."));
    EXPECT_EQ(Calculator::displayText(1000), QStringLiteral("1,000."));
    EXPECT_EQ(Calculator::displayText(0.1 + 0.2), QStringLiteral(".3"));
    EXPECT_EQ(Calculator::displayText(-1234.25), QStringLiteral("-1,234.25"));
    EXPECT_EQ(Calculator::displayText(1.0 / 3), QStringLiteral(".333333333333333"));
}

} // namespace
