// The cost-of-sales window satmal: the three outputs fill the statement's
// layout and show, print and write nothing; the previous-period file
// dialog; Esc and Enter in its controls.
#include "statements/satmal.h"

#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// This fixture holds the satmal window in a QPointer, so the delete in TearDown works whether or
// not the window has already closed.
class SatmalTest : public CompanyTest {
protected:
    void TearDown() override
    {
        delete w.data();
        CompanyTest::TearDown();
    }
    void open()
    {
        w = new satmal;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QPointer<satmal> w;
};

TEST_F(SatmalTest, TheOutputsFillTheLayoutAndShowPrintAndWriteNothing)
{
    open();
    EXPECT_EQ(w->ComboBox1->currentText(), u"1"_s);
    // The data folder's entries are listed before the outputs, so the comparison afterwards shows
    // that F6, F7, F8 and Command2 created no file.
    const QStringList before = QDir(dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (Qt::Key key : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        QTest::keyClick(w->CheckBox1[0], key);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);

    const CostOfSalesLayout &l = w->layout();
    EXPECT_EQ(l[0].text, u"ÜRETİM MALİYETİ"_s);
    EXPECT_EQ(l[5].text, u"  1-Dönem Başı Stok (+)"_s);
    EXPECT_EQ(l[19].text, u"SATIŞLARIN MALİYETİ"_s);
    QString flags;
    // flags gets one digit for each line's heading value; in "10000001000011000111" the headings
    // are at indexes 0, 7, 12, 13 and 17 to 19. All amounts are zero.
    for (const CostOfSalesLine &line : l) {
        flags += QString::number(line.heading);
        EXPECT_TRUE(line.amount1.isZero() && line.amount2.isZero());
    }
    EXPECT_EQ(flags, u"10000001000011000111"_s);
}

TEST_F(SatmalTest, ThePreviousPeriodComesFromTheFileDialog)
{
    open();
    // A cancelled dialog leaves TextBox2 empty, and a chosen file's path is shown whole; both
    // dialogs are recorded, and the title is checked on the second.
    dialogs.cancelFile();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->TextBox2->text(), QString());
    const QString chosen = dataDir() + u"ESKI/lomb.dat"_s;
    dialogs.answerFile({chosen});
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->TextBox2->text(), chosen);
    ASSERT_EQ(dialogs.fileDialogs().size(), 2);
    EXPECT_EQ(dialogs.fileDialogs()[1].title, u"Önceki Dönem Şirket"_s);
}

TEST_F(SatmalTest, EnterMovesOnAndEscCloses)
{
    open();
    w->ComboBox1->setFocus();
    QTest::keyClick(w->ComboBox1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->TextBox1);
    // Enter in TextBox1 leaves focus where it is.
    QTest::keyClick(w->TextBox1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->TextBox1);
    w->CheckBox1[2]->setFocus();
    QTest::keyClick(w->CheckBox1[2], Qt::Key_Escape);
    // w is tested first because closing may have deleted the window, which makes the QPointer
    // null.
    EXPECT_FALSE(w && w->isVisible());
}

TEST_F(SatmalTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-satmal.png"_s));
}

} // namespace
