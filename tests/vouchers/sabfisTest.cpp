// The template voucher window sabfis: its starting values, its grid's
// columns, Enter in its lists, and that nothing it offers writes.
#include "vouchers/sabfis.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

class SabfisTest : public CompanyTest {
protected:
    // delete on a QPointer's data() is a no-op when the window is already gone, because the
    // pointer then reads null.
    void TearDown() override
    {
        delete w.data();
        CompanyTest::TearDown();
    }
    // Waiting for the window to become active lets the key and mouse clicks in the tests reach it.
    void open()
    {
        w = new sabfis;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QPointer<sabfis> w;
};

TEST_F(SabfisTest, OpensOnTheStartingValuesAndWritesNothing)
{
    // With voucher 41 stored, the window is expected to offer 42 as its number.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fisgen (fisno, fistip) VALUES (41, 3)"_s));
    // Set before open() so the window is built with quantity tracking on.
    gQuantityTracking = true;
    // Taken before the window opens, so anything written while it opens also shows as a
    // difference.
    const QString before = DatabaseSnapshot(*gDatabase);
    open();
    QStringList types;
    for (int i = 0; i < w->ComboBox1[0]->count(); ++i)
        types << w->ComboBox1[0]->itemText(i);
    EXPECT_EQ(types, (QStringList{u"Açılış"_s, u"Tahsil"_s, u"Tediye"_s, u"Mahsup"_s, u"Yansıtma"_s,
                                  u"Kapanış"_s}));
    EXPECT_EQ(w->ComboBox1[0]->currentText(), u"Mahsup"_s);
    EXPECT_EQ(w->xtext1[0]->Text(), u"42"_s);
    EXPECT_EQ(w->xtext1[1]->Text(), QDate::currentDate().toString(u"dd.MM.yyyy"_s));
    EXPECT_EQ(w->ComboBox1[1]->count(), 0);
    EXPECT_EQ(w->dclist1->ListCount(), 0);
    QStringList columns;
    for (int16_t c = 0; c < w->dclist1->ColsCount(); ++c)
        columns << w->dclist1->SectionName(c);
    // The list keeps its column keys in capitals.
    EXPECT_EQ(columns, (QStringList{u"KOD"_s, u"ACİKLAMA"_s, u"MİK"_s, u"BORC"_s, u"ALACAK"_s,
                                    u"REFER"_s, u"OTO"_s}));

    // Enter in a list moves on; the save button does nothing.
    QTest::keyClick(w->ComboBox1[0], Qt::Key_Return);
    // Enter must move the focus off the type list rather than leave it there.
    EXPECT_NE(QApplication::focusWidget(), w->ComboBox1[0]);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    // After the save button is clicked, the database must still equal the snapshot taken before
    // opening.
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    // No message box may have appeared either.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SabfisTest, PictureOfTheWindow)
{
    // The colour scheme is loaded before open() so the picture shows the themed window.
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-sabfis.png"_s));
}

} // namespace
