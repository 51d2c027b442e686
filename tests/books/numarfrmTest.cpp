// The page numbering of blank book pages: its defaults and picture, the
// numbers a run prints by start, end and step, the refused step and empty
// boxes, the three alignments on the line printer byte for byte, the font
// chosen or cancelled, and Esc.
#include "books/numarfrm.h"

#include "books/BooksWindows.h"
#include "controls/xtext.h"
#include "core/ProgramState.h"
#include "printing/GoldenHex.h"
#include "printing/PrintSettings.h"
#include "printing/PrintTestSupport.h"
#include "printing/prnx.h"
#include "printing/yzcsetup.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"
#include "support/ZTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class NumarfrmTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        gProgramPath = programDir();
        gThemeFolder = u"image/soft/"_s;
        // Fills the program directory from the build's binary folder, so the window finds the
        // files it loads at run time.
        FillProgramFolder(QStringLiteral(ZIDURARA_BIN_DIR "/"), programDir());
        // Raw printing goes to capture(), and every print check reads its bytes back from there.
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
        // Pages of 22 lines: the page checks below expect the capture to hold the count of numbers
        // times 22 lines.
        gPrintLinesPerPage = 22;
        RegisterBooksWindows();
    }
    void TearDown() override
    {
        // Drops the registered windows so that the next test's SetUp registers them afresh.
        resetWindowRegistry();
        ZTest::TearDown();
    }
    QString capture() const { return tempDir() + u"numara.prn"_s; }

    numarfrm *open()
    {
        // ShowChildWindow returns a plain widget; the cast yields null if the name built some
        // other type, and the EXPECT reports that while still returning.
        auto *w = qobject_cast<numarfrm *>(ShowChildWindow(u"numarfrm"_s, nullptr, QString()));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Delivers the pending deleteLater calls, so a window or dialog closed by a click is really
    // gone before the test looks for it.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // " Yazdır", then the dialog: dot matrix (raw) or graphic, then "&Tamam".
    void print(numarfrm *w, bool raw = true)
    {
        // Right after the click the dialog is looked for among the window's children; if the
        // numbers were refused there is none, and the failed assertion prints the messages shown
        // instead.
        QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
        auto *dialog = w->findChild<yzcsetup *>();
        ASSERT_NE(dialog, nullptr) << dialogs.texts().join(u'|').toStdString();
        QRadioButton *mode = dialog->findChild<QRadioButton *>(raw ? u"Option1(0)"_s : u"Option1(1)"_s);
        if (!mode->isChecked()) // a second click would untick it
            mode->click();
        // Command4 confirms the dialog; settle then deletes what the print closed before the
        // capture is read.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command4"_s), Qt::LeftButton);
        settle();
    }
    static void setNumbers(numarfrm *w, const QString &start, const QString &end, const QString &step)
    {
        w->xtext1[0]->Text(start);
        w->xtext1[1]->Text(end);
        w->xtext1[2]->Text(step);
    }
    // The numbers printed, one per page, read from the raw capture.
    QStringList printedNumbers() const
    {
        QStringList out;
        // The condensed byte 0x0F and the Esc G and Esc H pairs are stripped from each raw line,
        // and blank filler lines are skipped, so a page holding just the control bytes and "7"
        // followed by 21 empty lines reads as the single entry "7".
        for (QByteArray line : rawLines(readBytes(capture()))) {
            line.replace("\x0F", "").replace("\x1BG", "").replace("\x1BH", "");
            if (!line.trimmed().isEmpty())
                out << QString::fromLatin1(line.trimmed());
        }
        return out;
    }
};

TEST_F(NumarfrmTest, OpensWithItsDefaultsAndClosesWithEsc)
{
    ASSERT_TRUE(LoadColorScheme());
    // QPointer turns null if Esc deletes the window, so the last check accepts a window that is
    // either deleted or hidden.
    QPointer<numarfrm> w(open());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"Deftere Numara Basımı"_s);
    EXPECT_EQ(w->xtext1[0]->Text(), u"1"_s);
    EXPECT_EQ(w->xtext1[1]->Text(), u"100"_s);
    EXPECT_EQ(w->xtext1[2]->Text(), u"1"_s);
    EXPECT_EQ(w->ComboBox1->currentText(), u"Sağa Yasla"_s);
    // The font box shows family/size and is disabled; it changes only through the font button.
    EXPECT_EQ(w->xtext1[3]->Text(), u"Tahoma/18"_s);
    EXPECT_FALSE(w->xtext1[3]->Enabled());
    EXPECT_EQ(w->CommandButton1->text(), u" Yazdır"_s);
    EXPECT_EQ(w->CommandButton2->text(), u" Vazgeç"_s);
    // Saves a picture of the window in the working directory.
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-numarfrm.png"_s));

    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Esc goes to whichever child holds the focus, so the window must close from there.
    QTest::keyClick(focus, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(NumarfrmTest, PrintsOnePagePerNumberFromStartToEndByStep)
{
    // In each case 1..10 by 3 lands exactly on 10, while 1..9 by 3 stops at 7 because the next
    // number, 10, passes the end.
    const struct {
        const char *start, *end, *step;
        QStringList numbers;
    } cases[] = {
        {"1", "10", "3", {u"1"_s, u"4"_s, u"7"_s, u"10"_s}},
        {"1", "9", "3", {u"1"_s, u"4"_s, u"7"_s}},
        {"5", "7", "1", {u"5"_s, u"6"_s, u"7"_s}},
        {"10", "9", "1", {}}, // end below start: no page
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start + std::string("..") + c.end + " step " + c.step);
        // Removed first, so that lines left by the previous case cannot count toward this one.
        QFile::remove(capture());
        std::unique_ptr<numarfrm> w(open());
        setNumbers(w.get(), QString::fromLatin1(c.start), QString::fromLatin1(c.end),
                   QString::fromLatin1(c.step));
        print(w.get());
        EXPECT_EQ(printedNumbers(), c.numbers);
        // Every page is filled to the page length.
        const QList<QByteArray> lines = rawLines(readBytes(capture()));
        // Every number fills a whole 22-line page: four numbers give 88 lines, and the empty range
        // gives none.
        EXPECT_EQ(lines.size(), c.numbers.size() * 22);
        // No message box appeared for any case, not even for the empty range.
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    }
}

// A step of 0 numbered the first page for ever.
TEST_F(NumarfrmTest, RegressionAStepBelowOneOrAnEmptyBoxIsRefused)
{
    const struct {
        const char *start, *end, *step, *message;
    } cases[] = {
        {"1", "10", "0", "Adım en az 1 olmalıdır."},
        {"1", "10", "", "Başlangıç No, Bitiş No ve Adım boş bırakılamaz."},
        {"", "10", "1", "Başlangıç No, Bitiş No ve Adım boş bırakılamaz."},
        {"1", "", "1", "Başlangıç No, Bitiş No ve Adım boş bırakılamaz."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.start) + ".." + c.end + " step '" + c.step + "'");
        // Clears the previous case's messages, so texts() holds this case's only.
        dialogs.clear();
        std::unique_ptr<numarfrm> w(open());
        setNumbers(w.get(), QString::fromLatin1(c.start), QString::fromLatin1(c.end),
                   QString::fromLatin1(c.step));
        // The button is clicked directly rather than through print(), since no dialog is expected
        // to answer.
        QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
        // Each refusal comes before the print settings dialog would open.
        EXPECT_EQ(w->findChild<yzcsetup *>(), nullptr); // nothing asked
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(QFile::exists(capture()));
    }
}

// Each alignment prints the numbers 7 and 8, and its whole raw output is compared in hex against
// the stored golden file named in the case, so any change in padding or control bytes fails.
TEST_F(NumarfrmTest, TheThreeAlignmentsOnTheLinePrinter)
{
    const struct {
        const char16_t *alignment;
        const char *golden;
    } cases[] = {
        {u"Sola Yasla", "numarfrm-left"},
        {u"Ortala", "numarfrm-centre"},
        {u"Sağa Yasla", "numarfrm-right"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        QFile::remove(capture());
        std::unique_ptr<numarfrm> w(open());
        setNumbers(w.get(), u"7"_s, u"8"_s, u"1"_s);
        w->ComboBox1->setCurrentText(QString::fromUtf16(c.alignment));
        print(w.get());
        const QByteArray bytes = readBytes(capture());
        EXPECT_EQ(hexDump(bytes), goldenHex(QString::fromLatin1(c.golden), bytes));
    }
}

TEST_F(NumarfrmTest, AChosenFontShowsInTheFontBoxACancelledOneChangesNothing)
{
    std::unique_ptr<numarfrm> w(open());
    QFont arial(u"Arial"_s);
    arial.setPointSizeF(24);
    // The next font dialog is answered with Arial 24, so the click on Command1 fills the box as
    // family/size and sets the printer control's font.
    dialogs.answerFont(arial);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->xtext1[3]->Text(), u"Arial/24"_s);
    EXPECT_EQ(w->prnx1->Font().family(), u"Arial"_s);

    // A cancelled dialog leaves both the box and the printer font at Arial 24.
    dialogs.cancelFont();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->xtext1[3]->Text(), u"Arial/24"_s);
    EXPECT_EQ(w->prnx1->Font().pointSizeF(), 24);
    // Both clicks opened a font dialog.
    EXPECT_EQ(dialogs.fontDialogs().size(), 2);
}

} // namespace
