// The income-statement settings window gtabayr: the default types given
// when it opens, a type typed or chosen in the type list and written to
// the chart at once, types refused or without effect, a row write that
// fails, and the reset to the defaults as one unit of work.
#include "statements/gtabayr.h"
#include "statements/IncomeLineTypes.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class GtabayrTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // tab1 as found: 0 unclassified, 25 a type 15 chosen before.
        const struct {
            const char *code;
            int tab1;
        } chart[] = {{"600", 0},    {"602", 0},    {"603", 0},  {"650", 0},  {"651", 0},
                     {"662", 0},    {"690", 0},    {"691", 0},  {"692", 0},  {"693", 0},
                     {"640", 25},   {"600-01", 15}, {"700", 0}};
        for (const auto &a : chart)
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim, tab1) VALUES (?1, ?2, ?3)"_s,
                                      {QString::fromLatin1(a.code), u"HESAP "_s + QString::fromLatin1(a.code),
                                       FieldValue::byte(uint8_t(a.tab1))}));
    }
    void TearDown() override
    {
        delete w.data();
        CompanyTest::TearDown();
    }
    void open()
    {
        w = new gtabayr;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->dclist1->setFocus();
        QCoreApplication::processEvents();
    }
    static int tab1(const char *code)
    {
        RecordsetHandle rs;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, rs, u"SELECT tab1 FROM hesplan WHERE kod = ?1"_s,
                                     {QString::fromLatin1(code)}));
        return IsEof(rs) ? -1 : int(ReadField(rs, u"tab1"_s).toInt64());
    }
    // The list as "code type" lines.
    QStringList rows() const
    {
        QStringList out;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            out << w->dclist1->Caption(r, 0).toText() + u' ' + w->dclist1->Caption(r, 2).toText();
        return out;
    }
    QWidget *target() const
    {
        QWidget *editor = w->dclist1->Text1();
        return editor->isVisible() ? editor : static_cast<QWidget *>(w->dclist1);
    }
    void key(Qt::Key k) { QTest::keyClick(target(), k); }
    // Opens row's type cell for editing: Enter on the row, Enter past the
    // code (the name column is skipped).
    void openTypeCell(int row)
    {
        QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(w->dclist1, Qt::Key_Down);
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        ASSERT_EQ(w->dclist1->CurrentCol(), 2);
    }
    void retype(const char *text)
    {
        key(Qt::Key_End);
        for (qsizetype n = w->dclist1->GetTextBox().size(); n > 0; --n)
            key(Qt::Key_Backspace);
        QTest::keyClicks(target(), QString::fromLatin1(text));
    }
    QPointer<gtabayr> w;
};

TEST_F(GtabayrTest, OpeningClassifiesTheUnclassifiedMainAccounts)
{
    open();
    EXPECT_EQ(rows(), (QStringList{u"600 6"_s, u"602 6"_s, u"603 0"_s, u"640 15"_s, u"650 0"_s,
                                   u"651 7"_s, u"662 0"_s, u"690 10"_s, u"691 7"_s, u"692 10"_s,
                                   u"693 0"_s}));
    EXPECT_EQ(tab1("600"), 16);
    EXPECT_EQ(tab1("651"), 17);
    EXPECT_EQ(tab1("692"), 20);
    EXPECT_EQ(tab1("603"), 0);  // outside the default ranges: kept
    EXPECT_EQ(tab1("640"), 25); // chosen before: never reclassified
    EXPECT_EQ(tab1("600-01"), 15);
}

TEST_F(GtabayrTest, ATypeIsWrittenToTheChartWhenItsRowIsFinished)
{
    open();
    // 603 (row 2): 15 is stored as 25; the type list showed while typing.
    openTypeCell(2);
    EXPECT_TRUE(w->List1->isVisible());
    retype("15");
    key(Qt::Key_Return);
    EXPECT_EQ(tab1("603"), 25);
    EXPECT_FALSE(w->List1->isVisible());
    ASSERT_EQ(dialogs.texts().size(), 1); // the notice of a type without effect
    dialogs.clear();
    // 16 is refused and the cell stays open.
    openTypeCell(4);
    retype("16");
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{u"0 il 15 arasında kullanınız.."_s});
    EXPECT_EQ(w->dclist1->CurrentMode(), 2);
    // A click in the type list puts its number into the cell.
    QListWidgetItem *item = w->List1->item(6);
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, w->List1->visualItemRect(item).center());
    EXPECT_EQ(w->dclist1->GetTextBox().toInt(), 6); // a number cell shows "06" as 6
    key(Qt::Key_Return);
    EXPECT_EQ(tab1("650"), 16);
    EXPECT_EQ(w->Label1[0]->text(), u"7-DSAT- Dönem Sonu Alacak Toplamı"_s); // the next row, 651
}

TEST_F(GtabayrTest, ATypeWithoutEffectIsStoredAfterANoticeAndAFailedWriteKeepsTheOldType)
{
    open();
    openTypeCell(2);
    retype("1");
    key(Qt::Key_Return);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
    EXPECT_EQ(tab1("603"), 11);

    dialogs.clear();
    openTypeCell(0);
    retype("7");
    {
        FailNthWrite cut(1);
        key(Qt::Key_Return);
    }
    EXPECT_EQ(dialogs.texts(), QStringList{u"600 Hesabının Tipi Kaydedilemedi."_s});
    EXPECT_EQ(tab1("600"), 16);
    EXPECT_EQ(rows().first(), u"600 6"_s);
}

TEST_F(GtabayrTest, TheResetAsksAndIsOneUnitOfWork)
{
    open();
    openTypeCell(2);
    retype("15");
    key(Qt::Key_Return);
    ASSERT_EQ(tab1("603"), 25);

    dialogs.clear();
    dialogs.answer(vbNo);
    QTest::mouseClick(w->CommandButton3, Qt::LeftButton);
    EXPECT_EQ(tab1("603"), 25);

    // Cut at every write: each failed run leaves every type as it was.
    const QString before = DatabaseSnapshot(*gDatabase);
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 50);
        dialogs.clear();
        dialogs.answer(vbYes);
        {
            FailNthWrite cut(n);
            QTest::mouseClick(w->CommandButton3, Qt::LeftButton);
        }
        if (dialogs.texts().size() == 1)
            break; // the question alone: the reset went through
        EXPECT_EQ(dialogs.texts().last(), u"Gelir Tablosu Tipleri Varsayılana Döndürülemedi."_s);
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
    EXPECT_EQ(tab1("603"), 0);
    EXPECT_EQ(tab1("640"), 16);
    EXPECT_EQ(tab1("600-01"), 0);
    EXPECT_EQ(tab1("690"), 20);
    EXPECT_EQ(tab1("700"), 0);
}

TEST_F(GtabayrTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    openTypeCell(3);
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-gtabayr.png"_s));
}

} // namespace
