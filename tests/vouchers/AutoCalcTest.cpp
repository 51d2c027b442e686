// The automatic calculations: the definitions file otohesap.dat and its
// editor otohesap (a blank file made on first use, the record's bytes,
// what is saved and what is dropped, F7, a file that cannot be read), and the calculation window otom
// (lines computed from any line in whole units, F5 and Esc, the amounts
// kept for the run, an undefined definition).
#include "vouchers/otohesap.h"
#include "vouchers/otom.h"

#include "controls/NumberTextBox.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"
#include "support/ModalDriver.h"
#include "support/UnreadableSettingsWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class AutoCalcTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gAmountDecimals = 2;
        resetProgramState_autoCalc();
        RegisterWindow(u"otom"_s, [] { return new otom; });
    }
    void TearDown() override
    {
        delete w.data();
        ShellTest::TearDown();
    }
    void open()
    {
        w = new otohesap;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static QByteArray fileBytes()
    {
        QFile f(AutoCalcDefinitionsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    static void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // Letters beyond ASCII as the key events a Turkish keyboard sends.
        for (const QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(box, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // A definition of the example: 118, 100 and 18 %.
    static void writeVatDefinition(int n)
    {
        AutoCalcDefinition d;
        d.Title = u"KDV %18"_s;
        d.Description[0] = u"Brüt"_s;
        d.Description[1] = u"Matrah"_s;
        d.Description[2] = u"KDV"_s;
        d.Rate = {118, 100, 18};
        ASSERT_TRUE(WriteAutoCalcDefinition(n, d));
    }
    // Opens otom on definition n as the voucher window does; drive works
    // the window; answers gDialogResult.
    static QString run(const QString &n, std::function<void(otom *)> drive)
    {
        gParameter = n;
        gDialogResult = u"(unset)"_s;
        onNextModal([drive](QWidget *x) { drive(static_cast<otom *>(x)); });
        EXPECT_TRUE(ShowModalWindow(u"otom"_s, nullptr));
        return gDialogResult;
    }
    QPointer<otohesap> w;
};

TEST_F(AutoCalcTest, FirstUseWritesTenBlankRecordsAndTheRecordHasItsLayout)
{
    open();
    const QByteArray blank = QByteArray(220, ' ') + QByteArray(40, '\0');
    EXPECT_EQ(fileBytes(), blank.repeated(10));
    EXPECT_EQ(w->TextBox3->text(), QString());
    EXPECT_EQ(w->TextBox2[0]->text(), QString());

    // A damaged file (not ten records long) is rebuilt blank.
    QFile f(AutoCalcDefinitionsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("short");
    f.close();
    AutoCalcDefinition d;
    ASSERT_TRUE(ReadAutoCalcDefinition(3, d));
    EXPECT_EQ(fileBytes(), blank.repeated(10));

    d.Title = u"Şğ"_s;
    d.Rate[1] = 12.5f;
    QByteArray r;
    ASSERT_TRUE(EncodeAutoCalcDefinition(d, r));
    EXPECT_EQ(r.left(20), QByteArray("\xDE\xF0") + QByteArray(18, ' '));
    EXPECT_EQ(r.mid(224, 4), QByteArray("\x00\x00\x48\x41", 4)); // 12.5f little-endian
    EXPECT_EQ(DecodeAutoCalcDefinition(r), d);
}

// A definitions file that is there but cannot be read opens no editor:
// the blank definition it showed was written over the stored one at
// " Tamam", once the file could be read again.
TEST_F(AutoCalcTest, RegressionDefinitionsThatCannotBeReadOpenNoEditorAndStayStored)
{
    writeVatDefinition(1);
    ExpectNoWindowOverUnreadableFile(dialogs, tempDir() + u".."_s, AutoCalcDefinitionsPath(),
                                     u"Otomatik Hesap Tanımları"_s, [] {
                                         auto *w = new otohesap;
                                         w->show();
                                         return w;
                                     },
                                     [](QWidget *w) {
                                         auto *editor = static_cast<otohesap *>(w);
                                         retype(editor->TextBox3, u"Yeni"_s);
                                         QTest::mouseClick(editor->CommandButton1, Qt::LeftButton);
                                     });
}

TEST_F(AutoCalcTest, TheEditorSavesWithF5AndDropsWhatIsLeftUnsaved)
{
    open();
    // Definition 2: a description of 25 characters and a rate of 12.5.
    QTest::keyClick(w->TextBox3, Qt::Key_PageDown);
    ASSERT_EQ(w->Label1[11]->text(), u"2"_s);
    retype(w->TextBox3, u"Hisse Dağılımı"_s);
    retype(w->TextBox1[0], u"Birinci ortağın payı xyz1"_s);
    retype(w->TextBox2[0], u"12.5"_s);
    EXPECT_EQ(w->TextBox2[0]->text(), u"12.500"_s);
    QTest::keyClick(w->TextBox2[0], Qt::Key_F5);
    AutoCalcDefinition d;
    ASSERT_TRUE(ReadAutoCalcDefinition(2, d));
    EXPECT_EQ(d.Title, u"Hisse Dağılımı"_s);
    EXPECT_EQ(d.Description[0], u"Birinci ortağın payı"_s);
    EXPECT_EQ(d.Rate[0], 12.5f);
    EXPECT_EQ(d.Rate[1], 0.f);

    // Typing and moving on drops the typing.
    retype(w->TextBox1[1], u"ikinci"_s);
    QTest::keyClick(w->TextBox1[1], Qt::Key_PageDown);
    EXPECT_EQ(w->Label1[11]->text(), u"3"_s);
    QTest::keyClick(w->TextBox3, Qt::Key_PageUp);
    EXPECT_EQ(w->TextBox1[1]->text(), QString());
    EXPECT_EQ(w->TextBox2[0]->text(), u"12.500"_s);
    // The ends: PgUp on 1 and PgDn on 10 change nothing.
    QTest::keyClick(w->TextBox3, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(w->TextBox3, Qt::Key_PageUp);
    EXPECT_EQ(w->Spin1->value(), 1);
    QTest::keyClick(w->TextBox3, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w->TextBox3, Qt::Key_PageDown);
    EXPECT_EQ(w->Spin1->value(), 10);
}

TEST_F(AutoCalcTest, F7BlanksOnlyTheDefinitionShown)
{
    writeVatDefinition(1);
    writeVatDefinition(2);
    const QByteArray before = fileBytes();
    open();
    QTest::keyClick(w->TextBox3, Qt::Key_PageDown);
    QTest::keyClick(w->TextBox3, Qt::Key_F7);
    const QByteArray after = fileBytes();
    EXPECT_EQ(after.left(260), before.left(260));
    EXPECT_EQ(after.mid(260, 260), QByteArray(220, ' ') + QByteArray(40, '\0'));
    EXPECT_EQ(after.mid(520), before.mid(520));
}

TEST_F(AutoCalcTest, ALineComputesEveryLineInWholeUnitsAndF5GivesItBack)
{
    writeVatDefinition(1);
    QStringList shown;
    EXPECT_EQ(run(u"1"_s,
                  [&](otom *x) {
                      EXPECT_EQ(x->Label1->text(), u"KDV %18"_s);
                      EXPECT_TRUE(x->TextBox1[2]->isVisible());
                      EXPECT_FALSE(x->TextBox1[3]->isVisible());
                      EXPECT_FALSE(x->Label2[4]->isVisible());
                      QTest::keyClicks(x->TextBox1[0], u"1180.50"_s);
                      QTest::keyClick(x->TextBox1[0], Qt::Key_Return);
                      for (int k = 0; k < 3; ++k)
                          shown << x->TextBox1[size_t(k)]->text();
                      x->TextBox1[2]->setFocus();
                      QTest::keyClick(x->TextBox1[2], Qt::Key_F5);
                  }),
              u"180"_s);
    EXPECT_EQ(shown, (QStringList{u"1,180"_s, u"1,000"_s, u"180"_s}));

    // Reopened later in the run, the amounts are still there; Enter on an
    // unchanged line gives it back; Esc gives nothing.
    EXPECT_EQ(run(u"1"_s,
                  [](otom *x) {
                      EXPECT_EQ(x->TextBox1[1]->text(), u"1,000"_s);
                      x->TextBox1[1]->setFocus();
                      QTest::keyClick(x->TextBox1[1], Qt::Key_Return);
                  }),
              u"1000"_s);
    EXPECT_EQ(run(u"1"_s, [](otom *x) { QTest::keyClick(x->TextBox1[0], Qt::Key_Escape); }), QString());
    // A line never computed gives 0.
    writeVatDefinition(2);
    EXPECT_EQ(run(u"2"_s, [](otom *x) { QTest::keyClick(x->TextBox1[0], Qt::Key_F5); }), u"0"_s);
}

TEST_F(AutoCalcTest, AnUndefinedOrWrongDefinitionAnswersNothing)
{
    AutoCalcDefinition d;
    d.Rate[1] = 18; // the first line has no rate
    ASSERT_TRUE(WriteAutoCalcDefinition(4, d));
    EXPECT_EQ(run(u"4"_s, [](otom *x) { QTest::qWait(700); (void)x; }), QString());
    EXPECT_EQ(dialogs.texts(), QStringList{u"Otomatik Hesap Tanımı Yapılmamış"_s});
    dialogs.clear();
    gParameter = u"11"_s;
    gDialogResult = u"(unset)"_s;
    EXPECT_TRUE(ShowModalWindow(u"otom"_s, nullptr));
    EXPECT_EQ(gDialogResult, QString());
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hatalı Otomatik Hesap"_s});
}

TEST_F(AutoCalcTest, PicturesOfTheWindows)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    writeVatDefinition(1);
    open();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-otohesap.png"_s));
    run(u"1"_s, [](otom *x) {
        QTest::keyClicks(x->TextBox1[0], u"1180"_s);
        QTest::keyClick(x->TextBox1[0], Qt::Key_Return);
        EXPECT_TRUE(x->grab().save(QDir::currentPath() + u"/screenshot-otom.png"_s));
        x->close();
    });
}

} // namespace
