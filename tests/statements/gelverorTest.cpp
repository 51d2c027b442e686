// The income-tax settings: the window gelveror over section
// "GelirVergisi" of tarvena.ini, and the reader the income statement
// uses. Defaults shown and written, the provision choice, Esc, bounds
// that do not rise, and a file that cannot be written. (A file that
// cannot be read: tests/statements/UnreadSettingsWindowsTest.cpp.)
#include "statements/gelveror.h"
#include "statements/IncomeTaxSettings.h"

#include "controls/xtext.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

class GelverorTest : public ShellTest {
protected:
    void TearDown() override
    {
        // w.data() is null once the window has deleted itself, and deleting null does nothing, so
        // this also covers tests whose window closed itself.
        delete w.data();
        ShellTest::TearDown();
    }
    void open()
    {
        w = new gelveror;
        w->show();
        // Each test waits until the window is active, because the key clicks that follow go to
        // whichever box holds focus.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static QByteArray file()
    {
        QFile f(IncomeTaxSettingsPath());
        // A file that is missing or cannot be opened reads as "(none)", which the tests compare
        // against when nothing should have been written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // Types a number into box i after emptying it.
    void retype(int i, const char *digits)
    {
        // Boxes alternate: index 2b holds bracket b's end, 2b+1 its rate, and index 12 the
        // corporate rate; the Delete key is what empties the box before the new digits.
        QLineEdit *box = w->xtext1[size_t(i)]->Text1();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromLatin1(digits));
    }
    QPointer<gelveror> w;
};

TEST_F(GelverorTest, WithoutTheSectionTheDefaultsAreShownAndOkWritesExactlyThem)
{
    // Writing a key in another section creates the file without a GelirVergisi section; the
    // expected bytes below show that [Diger] stays ahead of the section Ok appends.
    WriteIniString(u"Diger"_s, u"a"_s, IncomeTaxSettingsPath(), u"1"_s);
    // The reader the computation uses gives the window's defaults too.
    const std::optional<IncomeTaxSettings> stored = ReadIncomeTaxSettings();
    ASSERT_TRUE(stored);
    const IncomeTaxSettings &read = *stored;
    const IncomeTaxSettings def = DefaultIncomeTaxSettings();
    EXPECT_EQ(read.bound, def.bound);
    EXPECT_EQ(read.rate, def.rate);
    EXPECT_EQ(read.corporateRate, 20);
    EXPECT_EQ(read.provision, 0);

    open();
    QStringList starts, ends, rates;
    // Each start label repeats the end before it, so the sixth bracket starts at 9,999,999 and has
    // empty end and rate boxes.
    for (int b = 0; b < kTaxBrackets; ++b) {
        starts << w->Label1[size_t(b)]->text();
        ends << w->xtext1[size_t(2 * b)]->Text();
        rates << w->xtext1[size_t(2 * b + 1)]->Text();
    }
    EXPECT_EQ(starts, (QStringList{u"0"_s, u"6,600"_s, u"15,000"_s, u"30,000"_s, u"78,000"_s, u"9,999,999"_s}));
    EXPECT_EQ(ends, (QStringList{u"6,600"_s, u"15,000"_s, u"30,000"_s, u"78,000"_s, u"9,999,999"_s, QString()}));
    EXPECT_EQ(rates, (QStringList{u"20"_s, u"25"_s, u"30"_s, u"35"_s, u"40"_s, QString()}));
    EXPECT_EQ(w->xtext1[12]->Text(), u"20"_s);
    EXPECT_EQ(w->ComboBox1->currentText(), u"Dönem Sonunda"_s);

    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    // The empty sixth bracket is stored as matrah6=0 and oran6=0, and every line ends in CRLF.
    EXPECT_EQ(file(), QByteArray("[Diger]\r\na=1\r\n[GelirVergisi]\r\nmatrah1=6600\r\nmatrah2=15000\r\n"
                                 "matrah3=30000\r\nmatrah4=78000\r\nmatrah5=9999999\r\nmatrah6=0\r\n"
                                 "oran1=20\r\noran2=25\r\noran3=30\r\noran4=35\r\noran5=40\r\noran6=0\r\n"
                                 "kurum=20\r\nkarsilik=0\r\n"));
}

TEST_F(GelverorTest, AProvisionOutOfRangeShowsNoChoiceAndEscWritesNothing)
{
    // The value 7 is past the combo's choices, so it opens with no item selected (index -1).
    WriteIniString(u"GelirVergisi"_s, u"karsilik"_s, IncomeTaxSettingsPath(), u"7"_s);
    const QByteArray before = file();
    open();
    EXPECT_EQ(w->ComboBox1->currentIndex(), -1);
    retype(12, "33");
    // Esc closes without saving, so the 33 typed into the corporate box never reaches the file;
    // the second open checks that CommandButton2 leaves it alone too.
    QTest::keyClick(w->xtext1[12]->Text1(), Qt::Key_Escape);
    EXPECT_EQ(file(), before);
    open();
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    EXPECT_EQ(file(), before);
}

TEST_F(GelverorTest, BoundsThatDoNotRiseAreRefused)
{
    open();
    retype(4, "10000"); // bracket 3 ends below bracket 2's 15,000
    // Box 4 is the end of bracket index 2 (4 / 2), which the message counts from one as "3.
    // Dilim"; nothing is written after the refusal.
    QTest::keyClick(w->xtext1[4]->Text1(), Qt::Key_F5);
    EXPECT_EQ(dialogs.texts(), QStringList{u"3. Dilimin Bitiş Tutarı Bir Önceki Dilimden Büyük Olmalı."_s});
    EXPECT_EQ(file(), QByteArray("(none)"));
    // A bound of 0 ends the brackets: those after it are not checked.
    dialogs.clear();
    retype(4, "0");
    QTest::keyClick(w->xtext1[4]->Text1(), Qt::Key_F5);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // This time F5 writes the file: bound[2] reads back as 0 while bound[3] keeps its default
    // 78000.
    EXPECT_EQ(ReadIncomeTaxSettings().value().bound[2], 0);
    EXPECT_EQ(ReadIncomeTaxSettings().value().bound[3], 78000);
}

TEST_F(GelverorTest, AFileThatCannotBeWrittenIsReportedAndNothingChanges)
{
    // The file gets known bytes first, so "before" holds real content that the failed save must
    // leave in place.
    ASSERT_TRUE(WriteIniString(u"Diger"_s, u"a"_s, IncomeTaxSettingsPath(), u"1"_s));
    const QByteArray before = file();
    open();
    retype(12, "33");
    {
        // The disk fails the new file's write.
        FailSystemCalls faults;
        // Only fsync fails, with EIO; there is exactly one message, the window stays open and the
        // old bytes remain.
        faults.fail(FailSystemCalls::Call::Fsync, EIO);
        QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    }
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith(u"Gelir Vergisi Oranları Kaydedilemedi."_s));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(file(), before);
}

TEST_F(GelverorTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-gelveror.png"_s));
}

} // namespace
