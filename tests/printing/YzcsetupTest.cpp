// The print settings dialog driven through its named controls: loading
// the record, the mode rule, OK writing every field, cancel writing
// nothing, and a line count out of range refused.
#include "printing/yzcsetup.h"

#include "PrintTestSupport.h"
#include "platform/MessageSeam.h"
#include "printing/PrintSettings.h"
#include "printing/wprint.h"

#include "support/ZTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class YzcsetupTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        // What a journal book print writes before it shows the dialog.
        gPrintTitle = QStringLiteral("YEVMİYE DEFTERİ");
        gPrintTitleOn = gPrintDateOn = gPrintPageNumberOn = gPrintCompanyOn = true;
        gPrintOrientation = 1;
        gPrintLinesPerPage = 66;
        gPrintCopies = 1;
        gPrintRawMode = true;
        gPrintConfirmed = true; // the dialog clears it
    }
    // Looks a control up by its object name, records a failure naming it when absent, and returns
    // the pointer as found.
    template <typename T>
    static T *control(QWidget &w, const char *name)
    {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void click(QAbstractButton *b)
    {
        // Clicks six pixels in from the left edge at mid-height, which lands on the indicator of a
        // check or radio button rather than on the empty width past its caption.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
};

TEST_F(YzcsetupTest, LoadsTheRecordAndAppliesTheModeRule)
{
    yzcsetup d;
    d.show();
    // The leading space is part of the expected title.
    EXPECT_EQ(d.windowTitle(), QStringLiteral(" Yazıcı Ayarları"));
    EXPECT_FALSE(gPrintConfirmed);
    // No printer has been chosen yet, so the label shows the dialog's own no-printer text.
    EXPECT_EQ(control<QLabel>(d, "Label1")->text(), yzcsetup::noPrinterText());
    EXPECT_EQ(control<QLineEdit>(d, "Text1")->text(), QStringLiteral("YEVMİYE DEFTERİ"));
    EXPECT_EQ(control<QComboBox>(d, "Combo1")->currentText(), QStringLiteral("66"));
    EXPECT_EQ(control<QComboBox>(d, "Combo2")->currentText(), QStringLiteral("1"));
    // Option1(0) is dot matrix and Option1(1) graphic; Option2(0) is portrait and Option2(1)
    // landscape, matching gPrintRawMode true and gPrintOrientation 1 from SetUp.
    auto *dot = control<QRadioButton>(d, "Option1(0)");
    auto *graphic = control<QRadioButton>(d, "Option1(1)");
    auto *lines = control<QComboBox>(d, "Combo1");
    auto *portrait = control<QRadioButton>(d, "Option2(0)");
    auto *landscape = control<QRadioButton>(d, "Option2(1)");
    EXPECT_TRUE(dot->isChecked());
    EXPECT_TRUE(portrait->isChecked());
    EXPECT_TRUE(control<QPushButton>(d, "Command4")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(d, "Command1")->isEnabled());

    // Dot matrix: lines on, orientation off; graphic: the reverse.
    EXPECT_TRUE(lines->isEnabled());
    // In dot matrix mode both orientation buttons are disabled, whichever one is checked.
    EXPECT_FALSE(portrait->isEnabled());
    EXPECT_FALSE(landscape->isEnabled());
    click(graphic);
    EXPECT_TRUE(graphic->isChecked());
    EXPECT_FALSE(lines->isEnabled());
    EXPECT_TRUE(portrait->isEnabled());
    EXPECT_TRUE(landscape->isEnabled());
    EXPECT_EQ(lines->currentText(), QStringLiteral("66")); // kept while disabled
    click(dot);
    EXPECT_TRUE(lines->isEnabled());
    EXPECT_FALSE(landscape->isEnabled());
}

// Every control is moved off the value SetUp loaded, so each global can be checked for having been
// written.
TEST_F(YzcsetupTest, OkWritesEveryField)
{
    yzcsetup d;
    d.show();
    auto *title = control<QLineEdit>(d, "Text1");
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("KEBIR DEFTERI"));
    // Each check box loads checked from its true flag, so one click clears each of the four.
    for (const char *name : {"Check1(0)", "Check1(1)", "Check1(2)", "Check1(3)"})
        click(control<QCheckBox>(d, name));
    auto *lines = control<QComboBox>(d, "Combo1");
    lines->lineEdit()->selectAll();
    QTest::keyClicks(lines->lineEdit(), QStringLiteral("40"));
    auto *copies = control<QComboBox>(d, "Combo2");
    copies->setFocus();
    // Two Down presses from "1" are expected to end on "3", the value checked below.
    QTest::keyClick(copies, Qt::Key_Down);
    QTest::keyClick(copies, Qt::Key_Down);
    click(control<QRadioButton>(d, "Option1(1)"));
    click(control<QRadioButton>(d, "Option2(1)"));
    // Command4 is OK; it accepts the dialog and writes the controls to the globals.
    click(control<QPushButton>(d, "Command4"));

    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(gPrintConfirmed);
    EXPECT_EQ(gPrintTitle, QStringLiteral("KEBIR DEFTERI"));
    EXPECT_FALSE(gPrintTitleOn);
    EXPECT_FALSE(gPrintDateOn);
    EXPECT_FALSE(gPrintPageNumberOn);
    EXPECT_FALSE(gPrintCompanyOn);
    EXPECT_EQ(gPrintLinesPerPage, 40);
    EXPECT_EQ(gPrintCopies, 3);
    EXPECT_EQ(gPrintOrientation, 2);
    EXPECT_FALSE(gPrintRawMode);
    // Valid input raises no message box.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(YzcsetupTest, EnterActsAsOk)
{
    // Loading in graphic mode shows that Return in the title box accepts without turning raw mode
    // back on or touching the line count.
    gPrintRawMode = false;
    yzcsetup d;
    d.show();
    QTest::keyClick(control<QLineEdit>(d, "Text1"), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(gPrintConfirmed);
    EXPECT_FALSE(gPrintRawMode);
    EXPECT_EQ(gPrintLinesPerPage, 66);
}

// Enter in the line count box keeps the count the box shows, also when
// the whole count stands selected (reached by Tab) and the list offers
// other counts before it.
TEST_F(YzcsetupTest, EnterInTheLineCountKeepsTheCountShown)
{
    // Each count is loaded, reached by Tab and confirmed with Return, and must survive unchanged.
    for (int shown : {66, 44, 70}) {
        SCOPED_TRACE(shown);
        gPrintLinesPerPage = uint8_t(shown);
        yzcsetup d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto *lines = control<QComboBox>(d, "Combo1");
        ASSERT_TRUE(lines->isEnabled());
        // From the title box to the line count: Tab selects the whole count.
        auto *title = control<QLineEdit>(d, "Text1");
        title->setFocus();
        QWidget *next = title;
        // Tab is pressed at most ten times, stopping once focus lands on the line count; next
        // keeps the last focused widget so the assertion below shows where focus ended.
        for (int i = 0; i < 10 && QApplication::focusWidget() != lines; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            next = QApplication::focusWidget();
        }
        ASSERT_EQ(next, lines);
        EXPECT_EQ(lines->lineEdit()->selectedText(), QString::number(shown));
        QTest::keyClick(lines, Qt::Key_Return);
        EXPECT_EQ(lines->currentText(), QString::number(shown));
        // When the first Return was used by the combo box instead of closing the dialog, a second
        // Return must accept it.
        if (d.isVisible()) // Enter taken by the box: OK once more
            QTest::keyClick(lines, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(int(gPrintLinesPerPage), shown);
    }
}

// Command5 is Cancel; the title, mode and date flag are changed first so the test can show none of
// them reach the globals.
TEST_F(YzcsetupTest, CancelWritesNothing)
{
    yzcsetup d;
    d.show();
    control<QLineEdit>(d, "Text1")->setText(QStringLiteral("başka"));
    click(control<QRadioButton>(d, "Option1(1)"));
    click(control<QCheckBox>(d, "Check1(1)"));
    click(control<QPushButton>(d, "Command5"));
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(gPrintConfirmed);
    EXPECT_EQ(gPrintTitle, QStringLiteral("YEVMİYE DEFTERİ"));
    EXPECT_TRUE(gPrintRawMode);
    EXPECT_TRUE(gPrintDateOn);
}

TEST_F(YzcsetupTest, LinesOutOfRangeAreRefusedInDotMatrixMode)
{
    // Below 10, above 255, not a number and negative: each must be refused with the same single
    // message.
    for (const char *typed : {"9", "256", "abc", "-20"}) {
        // The message log is cleared each round so texts() holds only this round's messages.
        dialogs.clear();
        yzcsetup d;
        d.show();
        auto *lines = control<QComboBox>(d, "Combo1");
        lines->lineEdit()->selectAll();
        QTest::keyClicks(lines->lineEdit(), QString::fromLatin1(typed));
        // A changed title shows that a refused OK writes no field at all, not just the line count.
        control<QLineEdit>(d, "Text1")->setText(QStringLiteral("değişti"));
        click(control<QPushButton>(d, "Command4"));
        // The dialog stays open after the refusal.
        EXPECT_TRUE(d.isVisible()) << typed;
        EXPECT_FALSE(gPrintConfirmed) << typed;
        EXPECT_EQ(gPrintLinesPerPage, 66) << typed;
        EXPECT_EQ(gPrintTitle, QStringLiteral("YEVMİYE DEFTERİ")) << typed;
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Satır Sayısı 10 ile 255 arasında olmalıdır.")})
            << typed;
    }
}

TEST_F(YzcsetupTest, TooManyCopiesStopTheLoadingAndLeaveOkDisabled)
{
    // Six copies stop the loading: the title is already filled in, but the mode is not loaded, so
    // the graphic button stays checked although raw mode is true.
    gPrintCopies = 6;
    yzcsetup d;
    d.show();
    EXPECT_FALSE(control<QPushButton>(d, "Command4")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(d, "Text1")->text(), QStringLiteral("YEVMİYE DEFTERİ"));
    EXPECT_TRUE(control<QRadioButton>(d, "Option1(1)")->isChecked()); // not loaded
}

TEST_F(YzcsetupTest, ChoosingAPrinterReloadsTheRecord)
{
    yzcsetup d;
    d.show();
    auto *title = control<QLineEdit>(d, "Text1");
    title->setText(QStringLiteral("elle"));
    // A default answer is queued for the printer dialog; accepting it reloads the record from the
    // globals, which overwrites the typed title.
    dialogs.answerPrinter(PrinterDialogAnswer{});
    click(control<QPushButton>(d, "Command1"));
    ASSERT_EQ(dialogs.printerDialogs().size(), 1);
    EXPECT_EQ(dialogs.printerDialogs()[0].owner, &d);
    EXPECT_EQ(title->text(), QStringLiteral("YEVMİYE DEFTERİ"));
    // A cancelled printer dialog changes nothing.
    title->setText(QStringLiteral("elle"));
    // The next printer dialog is answered with cancel.
    dialogs.cancelPrinter();
    click(control<QPushButton>(d, "Command1"));
    EXPECT_EQ(title->text(), QStringLiteral("elle"));
}

TEST_F(YzcsetupTest, ThePdfFileChosenInThePrinterDialogIsWhereTheJobsGo)
{
    const QString folder = homeDir() + QStringLiteral("Raporlar/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString chosen = folder + QStringLiteral("mizan.pdf");
    yzcsetup d;
    d.show();
    PrinterDialogAnswer answer;
    // The printer dialog's answer names a PDF printer and an output file inside the new folder.
    answer.printerName = QStringLiteral("Print to File (PDF)");
    answer.outputFileName = chosen;
    dialogs.answerPrinter(answer);
    click(control<QPushButton>(d, "Command1"));
    // After a file is chosen, the label shows its path instead of the no-printer text.
    EXPECT_EQ(control<QLabel>(d, "Label1")->text(), chosen);
    click(control<QRadioButton>(d, "Option1(1)"));
    click(control<QPushButton>(d, "Command4"));
    ASSERT_TRUE(gPrintConfirmed);
    ASSERT_FALSE(gPrintRawMode);

    // A graphic job and then a line-printer job: each writes the file and
    // says so; the second replaces the first's after asking.
    for (const uint8_t target : {uint8_t(1), uint8_t(2)}) {
        const QString row = target == 1 ? QStringLiteral("Kasa hesabı") : QStringLiteral("Dos satırı");
        dialogs.clear();
        // Only the second job finds the file already there; answering yes to the overwrite
        // question makes it replace the first job's output.
        if (target == 2)
            dialogs.answer(vbYes);
        wprint w;
        w.Add(QStringLiteral("a"), QStringLiteral("Kod"), 15, 15, 15, 15, 15, 0, 0);
        w.Add(QStringLiteral("a"), QStringLiteral("Hesap Adı"), 35, 35, 35, 35, 35, 0, 0);
        w.Caption(QStringLiteral("GENEL MİZAN RAPORU"));
        // Target 1 prints a graphic job and target 2 a line-printer job; both must go to the
        // chosen PDF file.
        w.OpenPrinter(target);
        ASSERT_TRUE(w.isOpen());
        w.Bilgi(0, QStringLiteral("100"));
        w.Bilgi(1, row);
        w.Lprint();
        w.ClosePrinter();
        // The file is read back as text to find the caption and this job's row.
        const QString text = pdfText(chosen);
        EXPECT_TRUE(text.contains(QStringLiteral("GENEL MİZAN RAPORU"))) << text.toStdString();
        EXPECT_TRUE(text.contains(row)) << text.toStdString();
        // The first job shows one message, the written notice; the second shows the overwrite
        // question before that notice.
        ASSERT_EQ(dialogs.shown().size(), target == 2 ? 2 : 1)
            << dialogs.texts().join(u'|').toStdString();
        if (target == 2) {
            EXPECT_TRUE(dialogs.shown()[0].text.endsWith(QStringLiteral("Üzerine yazılsın mı?\n\n"
                                                                      "Hayır: çıktı yanına yeni "
                                                                      "bir dosyaya yazılır.")));
        }
        EXPECT_EQ(dialogs.shown().last().text, QStringLiteral("Çıktı PDF dosyasına yazıldı:\n") + chosen);
    }
    // Nothing may be written to the Documents folder under home; it is either absent or holds no
    // files.
    EXPECT_TRUE(!QFileInfo::exists(homeDir() + QStringLiteral("Documents"))
                || QDir(homeDir() + QStringLiteral("Documents"))
                       .entryList(QDir::Files | QDir::Hidden)
                       .isEmpty());
    // The chosen folder holds only the chosen file, so the second job replaced it rather than
    // writing a new file beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("mizan.pdf")});

    // The dialog opens on the chosen file again.
    dialogs.cancelPrinter();
    click(control<QPushButton>(d, "Command1"));
    // Only one printer dialog has been logged since the last round's clear(), so index 0 is the
    // dialog just opened.
    ASSERT_EQ(dialogs.printerDialogs().size(), 1); // since the last clear()
    // The printer dialog is opened on the file chosen earlier.
    EXPECT_EQ(dialogs.printerDialogs()[0].outputFileName, chosen);
}
