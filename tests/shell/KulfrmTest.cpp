// The users window: adding a user, changing a password with the right
// and a wrong current password, deleting; names and passwords compared
// without regard to case by Turkish rules, passwords stored hashed.
#include "ShellFixture.h"

#include "controls/dclist.h"
#include "core/RecordHelpers.h"
#include "shell/kulfrm.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Types text key by key, letters outside ASCII included.
void typeText(QWidget *box, const QString &text)
{
    // Each character goes through the widget's key handling as if typed, unlike setText, so the
    // widget reacts to the text as it does to typing.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Each test starts with company ACME open, one stored user ALİ whose password is GİZLİ, and a
// shown kulfrm.
class KulfrmTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gCompanyCode = QStringLiteral("ACME");
        // The company folder must exist before OpenCompanyDatabase, which must report Open for the
        // rest of the setup to have a user table.
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        TrySetIndex(gKullanRs, QStringLiteral("kod"));
        // The user is stored before the window is made, so the window's list already shows ALİ.
        addUser(QStringLiteral("ALİ"), QStringLiteral("GİZLİ"));
        w = std::make_unique<kulfrm>();
        w->show();
    }
    static void addUser(const QString &name, const QString &password)
    {
        // Writes straight into the user recordset, bypassing the window, with the same hash that
        // CheckPassword tests against; the window's list does not change until FillUserList runs
        // again.
        ASSERT_TRUE(TryAddNew(gKullanRs));
        WriteField(gKullanRs, QStringLiteral("kod"), name);
        WriteField(gKullanRs, QStringLiteral("pasw"), HashPassword(password));
        ASSERT_TRUE(TryUpdate(gKullanRs));
    }
    // Boxes are filled in order: name, current password, new password, control password. Typing
    // the name first lets the window enable the current-password box only for a known user.
    void fill(const QString &name, const QString &current, const QString &fresh, const QString &control)
    {
        const QString texts[] = {name, current, fresh, control};
        for (int i = 0; i < 4; ++i) {
            w->Text1[size_t(i)]->clear();
            typeText(w->Text1[size_t(i)], texts[i]);
        }
    }
    // Sorted, so comparisons do not depend on the recordset's order; the walk stops at the first
    // failed move or at end of file.
    static QStringList users()
    {
        QStringList names;
        for (bool ok = TryMoveFirst(gKullanRs); ok && !IsEof(gKullanRs); ok = TryMoveNext(gKullanRs))
            names.append(ReadField(gKullanRs, QStringLiteral("kod")).toText());
        names.sort();
        return names;
    }
    // An unknown user and a user stored without a password both give an empty string, so tests
    // check existence apart with SeekUser.
    static QString storedPassword(const QString &name)
    {
        return SeekUser(name) ? ReadField(gKullanRs, QStringLiteral("pasw")).toText() : QString();
    }
    // Reads column 0 of every row in the window's own order, unsorted.
    QStringList listed() const
    {
        QStringList names;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            names.append(w->dclist1->Caption(r, 0).toText());
        return names;
    }
    std::unique_ptr<kulfrm> w;
};

TEST_F(KulfrmTest, ANewUserIsStoredInCapitalsWithAHashedPassword)
{
    EXPECT_EQ(listed(), QStringList{QStringLiteral("ALİ")});
    // Small letters are typed; by Turkish capitals "veli" becomes "VELİ" and "şifre" must check as
    // "ŞİFRE".
    fill(QStringLiteral("veli"), QString(), QStringLiteral("şifre"), QStringLiteral("şifre"));
    EXPECT_FALSE(w->Text1[1]->isEnabled()); // no such user yet
    // Queued answer for the confirmation question.
    dialogs.answer(vbYes);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Devam Etmek İstiyormusunuz ?")});
    EXPECT_EQ(users(), (QStringList{QStringLiteral("ALİ"), QStringLiteral("VELİ")}));
    const QString stored = storedPassword(QStringLiteral("VELİ"));
    EXPECT_FALSE(stored.isEmpty());
    // The hash differs from both the typed and the capitalised password.
    EXPECT_NE(stored, QStringLiteral("ŞİFRE"));
    EXPECT_NE(stored, QStringLiteral("şifre"));
    EXPECT_TRUE(CheckPassword(QStringLiteral("VELİ"), QStringLiteral("ŞİFRE")));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("ALİ"), QStringLiteral("VELİ")}));
    // After a save all four boxes are empty and the window stays open.
    for (QLineEdit *box : w->Text1)
        EXPECT_EQ(box->text(), QString());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(KulfrmTest, ANewUserWithoutPasswordAndAnyOtherAnswerCloses)
{
    // With any answer other than Yes, the user is still saved, and the window then closes.
    fill(QStringLiteral(" ayşe"), QString(), QString(), QString());
    dialogs.answer(vbNo);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // Stored with its leading blank, without a password.
    EXPECT_TRUE(SeekUser(QStringLiteral(" AYŞE")));
    EXPECT_EQ(storedPassword(QStringLiteral(" AYŞE")), QString());
    EXPECT_TRUE(CheckPassword(QStringLiteral(" AYŞE"), QString()));
    EXPECT_FALSE(w->isVisible());
}

// Each case is a refusal that leaves ALİ and the user list unchanged; a name of blanks counts as
// empty.
TEST_F(KulfrmTest, SavingRefusals)
{
    struct Case {
        const char *name, *current, *fresh, *control;
        const char *message;
    };
    const Case cases[] = {
        {"  ", "", "a", "a", "Kullanıcı Adı Girilmeli"},
        {"ali", "yanlış", "yeni", "yeni", "Kullanıcı Şifresi Hatalı Şifre Değiştirilmiyor"},
        {"ali", "gizli", "yeni", "YENİ", "Yeni Şifre İle Kontrol Şifresi Farklı Girilmiş"},
        {"can", "", "bir", "iki", "Yeni Şifre İle Kontrol Şifresi Farklı Girilmiş"},
    };
    // Kept to prove that no refusal rewrote ALİ's hash.
    const QString before = storedPassword(QStringLiteral("ALİ"));
    for (const Case &c : cases) {
        // Cleared per case, so shown()[0] is this case's first dialog.
        dialogs.clear();
        dialogs.answer(vbYes);
        fill(QString::fromUtf8(c.name), QString::fromUtf8(c.current), QString::fromUtf8(c.fresh),
             QString::fromUtf8(c.control));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        ASSERT_FALSE(dialogs.shown().isEmpty()) << c.message;
        EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
        EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena Zidurara"));
        // The empty name stops before the question.
        const int questions = QString::fromUtf8(c.message) == u"Kullanıcı Adı Girilmeli" ? 0 : 1;
        EXPECT_EQ(dialogs.shown().size(), 1 + questions) << c.message;
    }
    EXPECT_EQ(users(), QStringList{QStringLiteral("ALİ")});
    EXPECT_EQ(storedPassword(QStringLiteral("ALİ")), before);
}

TEST_F(KulfrmTest, ChangingAPasswordNeedsTheCurrentOneInAnyCase)
{
    // Naming an existing user enables the current-password box; the small-letter "gizli" matches
    // the stored "GİZLİ".
    fill(QStringLiteral("ali"), QStringLiteral("gizli"), QStringLiteral("yeni1"), QStringLiteral("yeni1"));
    EXPECT_TRUE(w->Text1[1]->isEnabled());
    dialogs.answer(vbYes);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Devam Etmek İstiyormusunuz ?")});
    EXPECT_TRUE(CheckPassword(QStringLiteral("ALİ"), QStringLiteral("YENİ1")));
    // The old password no longer checks.
    EXPECT_FALSE(CheckPassword(QStringLiteral("ALİ"), QStringLiteral("GİZLİ")));
    EXPECT_EQ(users(), QStringList{QStringLiteral("ALİ")});
}

TEST_F(KulfrmTest, DeletingNeedsTheRightPassword)
{
    addUser(QStringLiteral("VELİ"), QStringLiteral("ŞİFRE"));
    // Needed because addUser does not touch the window's list.
    w->FillUserList();
    // Wrong password: the two-line message, nothing deleted.
    fill(QStringLiteral("veli"), QStringLiteral("yanlış"), QString(), QString());
    dialogs.answer(vbYes);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Bu Kullanıcı Silinecek ?"),
                                            QStringLiteral("Silinecek Kullanıcı Bulunamadı\nŞifre Hatalı Olabilir")}));
    EXPECT_EQ(users().size(), 2);
    // No: nothing asked further.
    dialogs.clear();
    fill(QStringLiteral("veli"), QStringLiteral("şifre"), QString(), QString());
    // No at the question stops the deletion.
    dialogs.answer(vbNo);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(users().size(), 2);
    // Yes with the password in small letters.
    dialogs.clear();
    // The boxes still hold "veli" and "şifre" from the last fill, so no new fill is needed.
    dialogs.answer(vbYes);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bu Kullanıcı Silinecek ?")});
    // Both the recordset and the window's list lose VELİ.
    EXPECT_EQ(users(), QStringList{QStringLiteral("ALİ")});
    EXPECT_EQ(listed(), QStringList{QStringLiteral("ALİ")});
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("veli")); // the boxes keep their text
    EXPECT_TRUE(w->isVisible());
}

TEST_F(KulfrmTest, ChoosingARowPutsTheNameInTheBox)
{
    addUser(QStringLiteral("VELİ"), QStringLiteral("ŞİFRE"));
    w->FillUserList();
    // Text in the new-password box, to show that choosing a row clears it.
    QTest::keyClicks(w->Text1[2], QStringLiteral("x"));
    w->activateWindow();
    // Key events reach the list only once the window is active and the list has focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->dclist1->setFocus();
    // The list holds ALİ then VELİ, so one step down chooses VELİ.
    QTest::keyClick(w->dclist1, Qt::Key_Down);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("VELİ"));
    EXPECT_EQ(w->Text1[2]->text(), QString());
    // The chosen name is a known user, so the current-password box is enabled.
    EXPECT_TRUE(w->Text1[1]->isEnabled());
}

} // namespace
