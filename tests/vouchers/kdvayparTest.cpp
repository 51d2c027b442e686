// The automatic VAT-split settings window kdvaypar, driven through its
// boxes and buttons: codes formatted as they are left and their rule
// loaded, the accounts of the rule shown kept as a proposal, the checks
// of a save, one rule per account, and deletion.
#include "vouchers/kdvaypar.h"

#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the VAT-split settings window. Each test gets a chart holding the listed accounts
// and an empty otokdv table. Rules come either from addRule or from the window's own save.
class KdvayparTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The ?1 placeholder binds both columns, so each account's name is its own code.
        for (const char *code : {"600", "600-01", "600-02", "391", "391-01", "391-03", "391-12"})
            ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim) VALUES (?1, ?1)"_s,
                                      {QString::fromLatin1(code)}));
    }
    void TearDown() override
    {
        delete w.data();
        CompanyTest::TearDown();
    }
    // Writes a rule straight into otokdv, with the rate as a single-precision float and ayla as a
    // boolean. kdv02 and kdv03 are left unset, and rules() reads them as empty text.
    void addRule(const QString &kod, int oran, bool ayla, const QString &kdv01)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO otokdv (kod, oran, ayla, kdv01) VALUES (?1, ?2, ?3, ?4)"_s,
                                  {kod, FieldValue::single(float(oran)), FieldValue::boolean(ayla), kdv01}));
    }
    void open()
    {
        w = new kdvaypar;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Tests type into the inner line edit of an xtext control, but read the control's own Text(),
    // which holds the formatted value.
    QLineEdit *box(int i) const { return w->xtext1[size_t(i)]->Text1(); }
    QString text(int i) const { return w->xtext1[size_t(i)]->Text(); }
    // Types into a box after emptying it and leaves it with Enter.
    void enter(int i, const QString &typed)
    {
        box(i)->setFocus();
        box(i)->selectAll();
        QTest::keyClick(box(i), Qt::Key_Delete);
        QTest::keyClicks(box(i), typed);
        // Leaving with Return is what makes the window format the code and load its rule. For
        // example, "60002" becomes "600-02" and the rule's 391-03 appears in box 1.
        QTest::keyClick(box(i), Qt::Key_Return);
    }
    // The stored rules as "kod oran ayla kdv01 kdv02 kdv03".
    static QStringList rules()
    {
        RecordsetHandle rs;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, rs,
                                     u"SELECT kod, oran, ayla, kdv01, kdv02, kdv03 FROM otokdv ORDER BY kod"_s));
        QStringList out;
        for (; !IsEof(rs); TryMoveNext(rs)) {
            QStringList f;
            // Each field is read as text, so booleans read "False" and empty fields join as
            // consecutive spaces. A row with no kdv02 or kdv03 therefore ends in two spaces.
            for (const char *n : {"kod", "oran", "ayla", "kdv01", "kdv02", "kdv03"})
                f << ReadField(rs, QString::fromLatin1(n)).toText();
            out << f.join(u' ');
        }
        return out;
    }
    QPointer<kdvaypar> w;
};

TEST_F(KdvayparTest, OpensOnTheFirstRuleAndLoadsTheRuleOfAFormattedCode)
{
    // The rules are added in reverse code order, yet the window opens on 600-01.
    addRule(u"600-02"_s, 8, false, u"391-03"_s);
    addRule(u"600-01"_s, 18, false, u"391-01"_s);
    open();
    EXPECT_EQ(text(0), u"600-01"_s);
    EXPECT_EQ(text(1), u"391-01"_s);
    enter(0, u"60002"_s);
    EXPECT_EQ(text(0), u"600-02"_s);
    EXPECT_EQ(text(1), u"391-03"_s);
    EXPECT_EQ(w->xtext1[2]->Value().toInt64(), 8);
    QTest::mouseClick(w->image1, Qt::LeftButton);
    EXPECT_EQ(text(0), u"600-01"_s);
    QTest::mouseClick(w->image3, Qt::LeftButton);
    EXPECT_EQ(text(0), u"600-02"_s);
}

TEST_F(KdvayparTest, AnAccountWithoutARuleKeepsTheAccountsShownAndSavingAddsItsRule)
{
    addRule(u"600-01"_s, 18, false, u"391-01"_s);
    open();
    // Account "600" has no rule, so the accounts of the 600-01 rule stay on screen as a proposal
    // while the rate reads 0.
    enter(0, u"600"_s);
    EXPECT_EQ(text(1), u"391-01"_s);
    EXPECT_EQ(w->xtext1[2]->Value().toInt64(), 0);
    // Without a rate nothing is saved.
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    ASSERT_EQ(dialogs.texts(), QStringList{u"Ayrılacak Kdv Oranı Girilmemiş"_s});
    enter(2, u"20"_s);
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    // Rows are sorted by kod, so the new "600" rule comes before 600-01.
    EXPECT_EQ(rules(), (QStringList{u"600 20 False 391-01  "_s, u"600-01 18 False 391-01  "_s}));
    // Saving again overwrites: one rule per account.
    enter(2, u"1"_s);
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    EXPECT_EQ(rules().first(), u"600 1 False 391-01  "_s);
    EXPECT_EQ(rules().size(), 2);
}

TEST_F(KdvayparTest, TheChecksOfASave)
{
    open();
    // message is the only dialog text the save should show; a null message means the rule is saved
    // and no dialog appears.
    const struct {
        const char *what;
        const char *account, *rate, *year, *march;
        bool monthly;
        const char16_t *message; // nullptr: saved
    } cases[] = {
        {"account not in the chart", "700", "18", "391-01", "", false, u"Kdv Ayrılacak Hesap Bulunamadı"},
        {"VAT account not in the chart", "600-01", "18", "391-99", "", false, u"1.Kdv Hesabı Bulunamadı"},
        // Used to save nothing and say nothing.
        {"March account missing, monthly", "600-01", "18", "391-01", "391-99", true, u"3.Kdv Hesabı Bulunamadı"},
        {"March account missing, yearly", "600-01", "18", "391-01", "391-99", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        enter(0, QString::fromLatin1(c.account));
        enter(2, QString::fromLatin1(c.rate));
        enter(1, QString::fromLatin1(c.year));
        enter(4, QString::fromLatin1(c.march));
        // Boxes 3 and 5 to 13 all get 391-12, and box 4 keeps the case's March account. The saved
        // row "391-01 391-12 391-99" shows that box 3 fills kdv02 and box 4 fills kdv03.
        for (int m : {3, 5, 6, 7, 8, 9, 10, 11, 12, 13})
            enter(m, u"391-12"_s);
        // A click toggles the box, so it is clicked only when its state differs from the case.
        if (w->CheckBox1[0]->isChecked() != c.monthly)
            QTest::mouseClick(w->CheckBox1[0], Qt::LeftButton);
        QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
        if (c.message) {
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf16(c.message)});
            // A refused save writes nothing, so every case starts with an empty table. The last
            // case is the only one that saves.
            EXPECT_TRUE(rules().isEmpty());
        } else {
            EXPECT_TRUE(dialogs.texts().isEmpty());
            EXPECT_EQ(rules(), QStringList{u"600-01 18 False 391-01 391-12 391-99"_s});
        }
    }
}

TEST_F(KdvayparTest, DeletingARule)
{
    addRule(u"600-01"_s, 18, false, u"391-01"_s);
    open();
    enter(0, u"600-02"_s);
    // 600-02 is in the chart but has no rule, so deleting it leaves the one stored rule in place.
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton); // no rule: nothing
    EXPECT_EQ(rules().size(), 1);
    enter(0, u"700"_s);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Silinecek Hesap Bulunamadı"_s});
    enter(0, u"600-01"_s);
    // A successful delete removes the rule and empties both the account box and the first VAT
    // account box.
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_TRUE(rules().isEmpty());
    EXPECT_EQ(text(0), QString());
    EXPECT_EQ(text(1), QString());
}

TEST_F(KdvayparTest, PictureOfTheWindow)
{
    addRule(u"600-01"_s, 18, false, u"391-01"_s);
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    // The window is grabbed with the loaded color scheme and saved to the working directory.
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-kdvaypar.png"_s));
}

} // namespace
