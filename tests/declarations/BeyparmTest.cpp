// The declaration parameters window beyparm, driven through its named
// controls: row "A" on the first opening, one row per role however often
// it is saved, "A" following every save, "Sil" asking first, quotes and
// ampersands stored as typed, a save that another computer blocks, the
// tax-office picker's answer, and a picture of the window.
#include "declarations/beyparm.h"

#include "DeclarationFixture.h"

#include "controls/xtext.h"
#include "declarations/CodePickers.h"
#include "declarations/DeclarationParameters.h"
#include "platform/Codepage1254.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "support/ModalDriver.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Fixture that holds one beyparm window and drives it only through its named controls: box(i) is
// the edit inside xtext1[i], where index 0 is the folder, 1 the tax-office code and 2 to 9 the
// eight party values. rows() and dialogs come from DeclarationTest.
class BeyparmTest : public DeclarationTest {
protected:
    // The window goes before the base TearDown so that it is gone before the fixture's own
    // cleanup. If the window was already destroyed, data() is null and the delete does nothing.
    void TearDown() override
    {
        delete w.data();
        DeclarationTest::TearDown();
    }
    // Waiting for the window to become active lets later focusWidget checks and key clicks reach
    // it. Each call replaces w, so a test that opens twice deletes the first window itself.
    beyparm *open()
    {
        w = new beyparm;
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // The QLineEdit inside the xtext1 control at index i. Tests type into it, while Text() on the
    // control reads back what is shown.
    QLineEdit *box(int i) const { return w->xtext1[size_t(i)]->Text1(); }
    void type(int i, const QString &text) { retype(box(i), text); }
    // Command2 is the save button; it writes both row "A" and the row of the selected role.
    void save() { QTest::mouseClick(w->Command2, Qt::LeftButton); }
    // The eight party values in the same order as they follow the tax-office name in rows(), so an
    // empty screen compares equal to QStringList(8).
    QStringList shownParty() const
    {
        QStringList v;
        for (int i = 2; i < 10; ++i)
            v.append(w->xtext1[size_t(i)]->Text());
        return v;
    }

    // A QPointer, so that a window destroyed by its own close (Esc) leaves w null rather than
    // dangling.
    QPointer<beyparm> w;
};

// Eight empty party values after the tax-office name.
const QString kEmptyParty = u"||||||||"_s;

// On the first opening row "A" holds the default folder, an empty tax-office code and name, and
// eight empty party values. The taxpayer role "muk" (Option1[0]) is selected and no dialog is
// shown.
TEST_F(BeyparmTest, TheFirstOpeningCreatesRowAAndShowsTheDefaultFolder)
{
    open();
    EXPECT_EQ(rows(), QStringList({u"A|~/ebyn/||"_s + kEmptyParty}));
    EXPECT_EQ(w->windowTitle(), u"E-Beyan Parametre"_s);
    EXPECT_EQ(w->xtext1[0]->Text(), u"~/ebyn/"_s);
    EXPECT_EQ(w->xtext1[1]->Text(), QString());
    EXPECT_EQ(shownParty(), QStringList(8));
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_EQ(w->role(), u"muk"_s);
    EXPECT_EQ(QApplication::focusWidget(), box(0));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // A second opening finds the row and adds none.
    delete w.data();
    open();
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(DeclarationFolderPath(w->xtext1[0]->Text()), defaultFolder());
}

// Row "A" takes only the folder, tax-office code and name from each save; the party values go to
// the role's own row only.
TEST_F(BeyparmTest, TwoSavesKeepOneRoleRowAndRowAFollowsEveryRole)
{
    open();
    save(); // all role boxes empty: the row is there all the same
    EXPECT_EQ(rows(), QStringList({u"A|~/ebyn/||"_s + kEmptyParty, u"muk|~/ebyn/||"_s + kEmptyParty}));
    // After a save the focus lands on the first party box, box(2).
    EXPECT_EQ(QApplication::focusWidget(), box(2));

    type(1, u"034251"_s);
    type(2, u"12345678901"_s);
    type(3, u"1234567890"_s);
    type(4, u"Yılmaz"_s);
    type(8, u"216"_s);
    type(9, u"5550101"_s);
    save();
    // Row "A" got the tax-office code 034251 but none of the party values. The "muk" row carries
    // all of them, and the empty boxes stay as empty fields.
    EXPECT_EQ(rows(), QStringList({u"A|~/ebyn/|034251|"_s + kEmptyParty,
                                   u"muk|~/ebyn/|034251||12345678901|1234567890|Yılmaz||||216|5550101"_s}));

    // Another role's save carries the folder and tax office into "A" too.
    QTest::mouseClick(w->Option1[5], Qt::LeftButton);
    // Option1[5] is role "ymm", which has no row yet, so its party boxes come up empty.
    EXPECT_EQ(w->role(), u"ymm"_s);
    EXPECT_EQ(shownParty(), QStringList(8));
    type(0, u"/srv/ebyn/"_s);
    type(1, u"006260"_s);
    type(4, u"Demir"_s);
    save();
    EXPECT_EQ(rows(), QStringList({u"A|/srv/ebyn/|006260|"_s + kEmptyParty,
                                   u"muk|~/ebyn/|034251||12345678901|1234567890|Yılmaz||||216|5550101"_s,
                                   u"ymm|/srv/ebyn/|006260||||Demir|||||"_s}));
    // Back to the taxpayer: its values come back from the table.
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    // Only the typed party values return, at boxes 2, 3, 4, 8 and 9. The other boxes stay empty.
    EXPECT_EQ(shownParty(), QStringList({u"12345678901"_s, u"1234567890"_s, u"Yılmaz"_s, QString(),
                                         QString(), QString(), u"216"_s, u"5550101"_s}));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// Switching role reloads the screen from the table: the typed folder and party value are lost. A
// blank stored folder is shown as the default "~/ebyn/", yet the table keeps its empty dzn because
// nothing was saved.
TEST_F(BeyparmTest, SwitchingRoleDiscardsUnsavedEditsAndABlankFolderShowsTheDefault)
{
    open();
    // The folder is blanked in the table after the window opened, so only the reload caused by
    // switching role can show it.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE beyanpar SET dzn = '' WHERE kod = 'A'"_s));
    type(0, u"/tmp/x/"_s);
    type(2, u"99999999999"_s);
    // Going to another role and back forces that reload for "muk".
    QTest::mouseClick(w->Option1[1], Qt::LeftButton);
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    EXPECT_EQ(w->xtext1[0]->Text(), u"~/ebyn/"_s);
    EXPECT_EQ(shownParty(), QStringList(8));
    EXPECT_EQ(rows(), QStringList({u"A|||"_s + kEmptyParty}));
}

// Sil first asks Yes/No. "No" changes neither the table nor the screen. "Yes" deletes only the
// current role's row and empties its party boxes.
TEST_F(BeyparmTest, SilAsksAndRemovesThatRoleOnly)
{
    open();
    type(4, u"Mükellef A.Ş."_s);
    save();
    QTest::mouseClick(w->Option1[3], Qt::LeftButton);
    type(4, u"Düzenleyen"_s);
    save();
    const QStringList saved = rows();
    ASSERT_EQ(saved.size(), 3);

    // saved holds row "A", the row of Option1[3]'s role and the "muk" row. After the Yes below,
    // the rows()[1] check shows that saved[2] is the "muk" row.
    dialogs.answer(vbNo);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"Kayıt Silinecek Eminmisiniz ?"_s);
    EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena"_s);
    EXPECT_EQ(rows(), saved);
    EXPECT_EQ(w->xtext1[4]->Text(), u"Düzenleyen"_s);

    dialogs.answer(vbYes);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    // saved[1], the row of Option1[3]'s role, is the only one removed.
    EXPECT_EQ(rows(), QStringList({saved[0], saved[2]}));
    EXPECT_TRUE(rows()[1].startsWith(u"muk|"_s));
    EXPECT_EQ(shownParty(), QStringList(8));
    EXPECT_EQ(QApplication::focusWidget(), box(2));

    // A role without a row: nothing changes.
    QTest::mouseClick(w->Option1[4], Qt::LeftButton);
    // Option1[4]'s role has no row, so even a "Yes" leaves the table as it was.
    dialogs.answer(vbYes);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(rows(), QStringList({saved[0], saved[2]}));
}

// Apostrophes, ampersands and an SQL-like text must land in the table character for character. The
// table must still exist afterwards, and the value must show again after reopening.
TEST_F(BeyparmTest, QuotesAndAmpersandsAreStoredAsTyped)
{
    open();
    type(4, u"O'Neil & Ortakları"_s);
    type(5, u"'; DROP TABLE beyanpar; --"_s);
    type(7, u"a'b@ornek.com.tr"_s);
    save();
    // value(1) is the "muk" row. Fields 4, 5 and 7 hold the three typed texts unchanged.
    EXPECT_EQ(rows().value(1),
              u"muk|~/ebyn/|||||O'Neil & Ortakları|'; DROP TABLE beyanpar; --||a'b@ornek.com.tr||"_s);
    delete w.data();
    open();
    EXPECT_EQ(w->xtext1[4]->Text(), u"O'Neil & Ortakları"_s);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// A second connection holds an exclusive lock during the save. The save must fail with a message
// and leave both rows as they were.
TEST_F(BeyparmTest, ASaveThatAnotherComputerBlocksIsReportedAndWritesNothing)
{
    open();
    save();
    ASSERT_TRUE(CloseCompanyDatabase());
    // Sets a 50 ms busy timeout so the blocked write gives up quickly, and resets it to 0 when the
    // test scope ends. The company database is reopened only after the timeout is set.
    struct ShortWait {
        ShortWait() { db::testing::setBusyTimeout(50); }
        ~ShortWait() { db::testing::setBusyTimeout(0); }
    } shortWait;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    const QStringList before = rows();

    type(1, u"034251"_s);
    type(4, u"Yılmaz"_s);
    // A separate handle on the same company file. BEGIN EXCLUSIVE keeps the window's connection
    // from writing until the ROLLBACK.
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    ASSERT_TRUE(TryExecuteSql(other, u"BEGIN EXCLUSIVE"_s));
    save();
    // The lock is released before rows() reads the table through the window's connection.
    ASSERT_TRUE(TryExecuteSql(other, u"ROLLBACK"_s));
    TryCloseDatabase(other);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(u"Beyanname Parametreleri Kaydedilemedi."_s));
    EXPECT_EQ(rows(), before);
}

TEST_F(BeyparmTest, ATaxOfficeNameLongerThanItsFieldIsReportedAndWritesNothing)
{
    open();
    save();
    const QStringList before = rows();
    type(4, u"Yılmaz"_s);
    // The name is set on Label2 directly because only the picker fills it. At 66 characters it is
    // one over the 65 the message gives as the field's limit.
    w->Label2->setText(QString(66, u'A'));
    save();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, u"Beyanname Parametreleri Kaydedilemedi.\r\n"
                                       "Vergi Dairesi Adı en çok 65 karakter olabilir."_s);
    EXPECT_EQ(rows(), before);
}

// FailNthWrite makes the first write (n = 1) or the second (n = 2) of the save fail. In both cases
// the whole database must match the snapshot, so the two row writes succeed or fail together.
TEST_F(BeyparmTest, AWriteThatFailsHalfwayLeavesBothRowsAsTheyWere)
{
    open();
    save();
    const QString before = DatabaseSnapshot(*gDatabase);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        // The values are typed again on each pass, so each faulty save has the same changes to
        // write.
        type(1, u"034251"_s);
        type(3, u"1234567890"_s);
        {
            FailNthWrite guard(n);
            save();
        }
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
        ASSERT_EQ(dialogs.shown().size(), 1);
        dialogs.clear();
    }
    // With no fault left, the same save succeeds and row "A" gets the tax-office code.
    save();
    EXPECT_EQ(rows().value(0), u"A|~/ebyn/|034251|"_s + kEmptyParty);
}

TEST_F(BeyparmTest, TheTaxOfficeButtonTakesCodeAndNameOnlyWhenOneWasPicked)
{
    // The code list is written in code page 1254 into the default folder, which the picker reads.
    // It holds a single office, so the list's first row is KADIKÖY.
    ASSERT_TRUE(QDir().mkpath(defaultFolder()));
    QByteArray bytes;
    ASSERT_TRUE(cp1254::encode(
        u"<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?>\n<kodlar><otomasyonluVergiDaireleri>\n"
        "<vergiDairesi><vdAd>KADIKÖY</vdAd><vdIl>İSTANBUL</vdIl><vdKod>034251</vdKod></vergiDairesi>\n"
        "</otomasyonluVergiDaireleri></kodlar>\n"_s,
        &bytes));
    writeBytes(defaultFolder() + u"kodlar.xml"_s, bytes);
    open();
    type(1, u"111111"_s);
    // Esc: nothing picked, the screen stays.
    onNextModal([](QWidget *p) {
        // Return in the picker's search box moves the focus to the list. The second key then acts
        // on the list: Esc picks nothing, Return picks the row.
        QTest::keyClick(qobject_cast<CodePicker *>(p)->xtext1->Text1(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    // Command1[1] opens the tax-office picker as a modal window, driven by the onNextModal handler
    // set just before.
    QTest::mouseClick(w->Command1[1], Qt::LeftButton);
    EXPECT_EQ(w->xtext1[1]->Text(), u"111111"_s);
    EXPECT_EQ(w->Label2->text(), QString());
    // Enter: code and name, stored only by "Kaydet".
    onNextModal([](QWidget *p) {
        QTest::keyClick(qobject_cast<CodePicker *>(p)->xtext1->Text1(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::mouseClick(w->Command1[1], Qt::LeftButton);
    EXPECT_EQ(w->xtext1[1]->Text(), u"034251"_s);
    EXPECT_EQ(w->Label2->text(), u"KADIKÖY"_s);
    // After a pick the focus is back on the tax-office code box.
    EXPECT_EQ(w->focusWidget(), box(1));
    // Picking fills the screen only; row "A" still has no code or name until the save.
    EXPECT_EQ(rows().value(0), u"A|~/ebyn/||"_s + kEmptyParty);
    save();
    EXPECT_EQ(rows().value(0), u"A|~/ebyn/|034251|KADIKÖY"_s + kEmptyParty);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(BeyparmTest, EnterOnARoleButtonGoesToTheFirstPartyBox)
{
    open();
    w->Option1[2]->setFocus();
    // Return on a role button moves the focus to box(2) rather than pressing the button again.
    QTest::keyClick(w->Option1[2], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box(2));
    // Enter in a box goes on in the tab order.
    QTest::keyClick(box(2), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), box(3));
    // Esc closes the window and drops what was typed.
    type(3, u"1234567890"_s);
    QTest::keyClick(box(3), Qt::Key_Escape);
    // Esc either destroys the window or hides it; both count as closed.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    // Nothing typed was stored: the table still holds only row "A".
    EXPECT_EQ(rows().size(), 1);
}

// Draws the window with the color scheme and theme pictures on, filled like a real form, and saves
// a PNG into the current directory.
TEST_F(BeyparmTest, Screenshot)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    type(1, u"034251"_s);
    w->Label2->setText(u"KADIKÖY"_s);
    type(2, u"12345678901"_s);
    type(3, u"1234567890"_s);
    type(4, u"ÖRNEK TİCARET"_s);
    type(5, u"ANONİM ŞİRKETİ"_s);
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-beyparm.png"_s));
}

// Without the e-declaration client's code list the picker opens empty;
// the code is then typed by hand, checked for six digits and saved.
TEST_F(BeyparmTest, WithoutTheCodeListTheTaxOfficeCodeIsTypedCheckedAndSaved)
{
    // The test depends on the default folder having no kodlar.xml, so that the picker has nothing
    // to read.
    ASSERT_FALSE(QFile::exists(defaultFolder() + u"kodlar.xml"_s));
    open();
    onNextModal([](QWidget *p) {
        QTest::keyClick(qobject_cast<CodePicker *>(p)->xtext1->Text1(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::mouseClick(w->Command1[1], Qt::LeftButton);
    // The picker reports the missing list in one message, opens empty, and Esc returns the focus
    // to the code box.
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(u"Vergi Daire Kodları Alınamadı..."_s));
    EXPECT_EQ(w->focusWidget(), box(1));
    dialogs.clear();

    // The second line of the message for a wrong code; it is followed by the expected message for
    // every rejected case.
    const QString hint = u"E-Beyan Parametre, genel satır: \"Vergi Dairesi\" 6 rakam olmalı."_s;
    const struct {
        const char *typed;
        bool saved;
    } cases[] = {{"3425", false}, {"03425a", false}, {"03 425", false}, {"034251", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        // The box is emptied by select-all and Backspace, and the code is typed key by key, so it
        // goes through the same input path as a user.
        box(1)->setFocus();
        box(1)->selectAll();
        QTest::keyClick(box(1), Qt::Key_Backspace);
        QTest::keyClicks(box(1), QString::fromLatin1(c.typed));
        // The box takes any text typed; the six-digit check happens only on save.
        EXPECT_EQ(w->xtext1[1]->Text(), QString::fromLatin1(c.typed));
        save();
        if (c.saved) {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
            // A valid code is saved into row "A" and into the "muk" row alike.
            EXPECT_EQ(rows().value(0), u"A|~/ebyn/|034251|"_s + kEmptyParty);
            EXPECT_EQ(rows().value(1), u"muk|~/ebyn/|034251|"_s + kEmptyParty);
        } else {
            // A rejected code gives a single message, writes no row, and keeps the focus in the
            // code box so it can be corrected.
            EXPECT_EQ(dialogs.texts(), QStringList{u"Vergi Daire Kodu Hatalı\r\n"_s + hint});
            EXPECT_EQ(rows(), QStringList{u"A|~/ebyn/||"_s + kEmptyParty});
            EXPECT_EQ(w->focusWidget(), box(1));
        }
    }
}

} // namespace
