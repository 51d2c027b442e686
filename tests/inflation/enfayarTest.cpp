// The inflation parameters: the reader's defaults, the window showing a
// stored method (an unknown one as the real method), " Tamam", F5, Esc
// and " Vazgeç", one row however often it is saved, and a failed save
// that keeps the window open.
#include "inflation/enfayar.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "inflation/InflationParameters.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/ShellState.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class EnfayarTest : public CompanyTest {
protected:
    void TearDown() override
    {
        delete w.data();
        CompanyTest::TearDown();
    }
    void open()
    {
        delete w.data();
        w = new enfayar;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QRadioButton *option(int i) const { return w->findChild<QRadioButton *>(u"OptionButton1(%1)"_s.arg(i)); }
    QCheckBox *check() const { return w->findChild<QCheckBox *>(u"CheckBox1"_s); }
    int checkedOption() const
    {
        for (int i = 0; i < 3; ++i)
            if (option(i)->isChecked())
                return i;
        return -1;
    }
    // The rows of enfpar as "stok|amor".
    static QStringList rows()
    {
        QStringList out;
        QueryDefHandle def;
        RecordsetHandle rs;
        // A recordset that does not open gives an empty list. The loop reads a row before asking
        // for the next one, so any list it returns holds at least one entry.
        if (!OpenSqlRecordset(gDatabase, def, rs, u"SELECT stok, amor FROM enfpar ORDER BY rowid"_s))
            return out;
        do {
            // amor comes back as text, which the expectations read as True or False.
            out << ReadField(rs, u"stok"_s).toText() + u'|' + ReadField(rs, u"amor"_s).toText();
        } while (TryMoveNext(rs));
        return out;
    }
    QPointer<enfayar> w;
};

TEST_F(EnfayarTest, AnEmptyTableShowsTheDefaultsAndVazgecWritesNothing)
{
    // With enfpar empty the reader gives the real method and depreciation on, and stored is false
    // because no row was found.
    const InflationParameters p = ReadInflationParameters();
    EXPECT_EQ(p.stok, kStockRealMethod);
    EXPECT_TRUE(p.amor);
    EXPECT_FALSE(p.stored);
    open();
    EXPECT_EQ(w->windowTitle(), u"Enflasyon Parametreleri"_s);
    EXPECT_EQ(checkedOption(), 0);
    EXPECT_TRUE(check()->isChecked());
    // The third option is chosen before Vazgeç, so the test shows that a changed choice is
    // dropped, not only an unchanged one.
    QTest::mouseClick(option(2), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton *>(u"CommandButton2"_s), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(EnfayarTest, AStoredMethodIsShownAndSavedBack)
{
    // Each case stores a stok value, the option expected to be checked and the single row expected
    // after Tamam. 7 lies outside 0 to 2, so it shows as option 0 and is saved back as 0.
    const struct {
        int stored;
        int shown;
        const char16_t *saved;
    } cases[] = {{0, 0, u"0|False"}, {1, 1, u"1|False"}, {2, 2, u"2|False"}, {7, 0, u"0|False"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Clearing the table first leaves exactly the one inserted row for each case.
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM enfpar"_s));
        // amor is stored as -1, which the window shows checked. The click below unchecks it, so
        // every saved row ends in False.
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO enfpar (stok, amor) VALUES (?1, -1)"_s,
                                  {FieldValue::byte(uint8_t(c.stored))}));
        open();
        EXPECT_EQ(checkedOption(), c.shown);
        EXPECT_TRUE(check()->isChecked());
        QTest::mouseClick(check(), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton *>(u"CommandButton1"_s), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        // There is one row after saving over a stored row, so Tamam replaces the row rather than
        // adding another.
        EXPECT_EQ(rows(), QStringList{QString::fromUtf16(c.saved)});
        EXPECT_EQ(int(ReadInflationParameters().stok), c.shown);
    }
}

TEST_F(EnfayarTest, SavesKeepOneRowAndTheKeysSaveOrClose)
{
    open();
    QTest::mouseClick(option(1), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton *>(u"CommandButton1"_s), Qt::LeftButton);
    // The first save into an empty table takes the default depreciation, hence True.
    EXPECT_EQ(rows(), QStringList{u"1|True"_s});

    // F5 in the check box saves and closes.
    open();
    // The reopened window reads back the option just saved.
    EXPECT_EQ(checkedOption(), 1);
    // The check box takes focus so that F5 goes to it. The click before F5 turns depreciation off,
    // and the row is still single after this second save.
    check()->setFocus();
    QTest::mouseClick(check(), Qt::LeftButton);
    QTest::keyClick(check(), Qt::Key_F5);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rows(), QStringList{u"1|False"_s});

    // Esc in an option button closes without saving.
    open();
    option(2)->setFocus();
    QTest::mouseClick(option(2), Qt::LeftButton);
    QTest::keyClick(option(2), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rows(), QStringList{u"1|False"_s});
    // None of the saves or closes showed a message.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(EnfayarTest, AFailedSaveIsToldAndTheWindowStaysOpen)
{
    open();
    QTest::mouseClick(option(2), Qt::LeftButton);
    {
        // FailNthWrite(1) makes the first write fail. The braces end the guard after this click,
        // so the later save runs without it.
        FailNthWrite guard(1);
        QTest::mouseClick(w->findChild<QPushButton *>(u"CommandButton1"_s), Qt::LeftButton);
    }
    EXPECT_EQ(dialogs.texts(), QStringList{u"Bilgiler Kaydedilemedi"_s});
    EXPECT_EQ(dialogs.shown().first().icon, vbExclamation);
    EXPECT_TRUE(w->isVisible());
    // Nothing was written, and the checked option below shows that the choice stayed in the
    // window.
    EXPECT_TRUE(rows().isEmpty());
    // The choice is still there; saved again it lands.
    EXPECT_EQ(checkedOption(), 2);
    QTest::mouseClick(w->findChild<QPushButton *>(u"CommandButton1"_s), Qt::LeftButton);
    // Depreciation was never touched, so it is saved with its default True.
    EXPECT_EQ(rows(), QStringList{u"2|True"_s});
}

TEST_F(EnfayarTest, PictureOfTheWindow)
{
    // The colour scheme is loaded and gThemePictures set before open(); the grab is then saved in
    // the working folder.
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-enfayar.png"_s));
}

} // namespace
