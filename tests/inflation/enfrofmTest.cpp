// The R.O.F.M. and depreciation lists: the default lists from the
// postings (prefixes, the R.O.F.M. main-account filter, each code once),
// replaced whole or not at all; " Tümünü Sil" as one statement; a row
// whose code is replaced; the cell check; Delete; Esc and a picture.
#include "inflation/enfrofm.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "inflation/InflationAccountLists.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/ShellState.h"
#include "support/OtherComputer.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class EnfrofmTest : public CompanyTest {
protected:
    void TearDown() override
    {
        delete w.data();
        CompanyTest::TearDown();
    }
    // Each account is named "HESAP " followed by its code, which is the name the list shows for a
    // code found in the plan.
    static void addAccount(const QString &kod)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim) VALUES (?1, ?2)"_s,
                                  {kod, u"HESAP "_s + kod}));
    }
    // Posted lines of one voucher of any type.
    static void post(int32_t fisno, uint8_t type, const QStringList &codes)
    {
        // The header stores the given type and fixed other values. Only fisno and fistip vary
        // between calls.
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, ack, psw, lastuser, borc, alacak) "
                                  "VALUES (?1, ?2, '2024-03-01', 0, '', '', '', 0, 0)"_s,
                                  {FieldValue(fisno), FieldValue::byte(type)}));
        // sira counts from 1 within the voucher, and each line's refer is "R<fisno>-<sira>", e.g.
        // R1-2 for the second line of voucher 1. Every line has ba 0 and tutar 10000.
        int16_t sira = 0;
        for (const QString &kod : codes) {
            ++sira;
            ASSERT_TRUE(TryExecuteSql(gDatabase,
                                      u"INSERT INTO fistra (refer, kod, fisno, ba, tutar, mik, sira, aciklama, oto) "
                                      "VALUES (?1, ?2, ?3, 0, 10000, 0, ?4, '', 255)"_s,
                                      {u"R%1-%2"_s.arg(fisno).arg(sira), kod, FieldValue(fisno),
                                       FieldValue::integer(sira)}));
        }
    }
    static QStringList codes(const QString &table)
    {
        QStringList out;
        QueryDefHandle def;
        RecordsetHandle rs;
        // When the recordset cannot be opened, the result is an empty list. The do-while reads the
        // first row before any move.
        if (!OpenSqlRecordset(gDatabase, def, rs, u"SELECT kod FROM "_s + table + u" ORDER BY kod"_s))
            return out;
        do {
            out << ReadField(rs, u"kod"_s).toText();
        } while (TryMoveNext(rs));
        return out;
    }
    template <class Window> void open()
    {
        // A second open replaces the window of the first, so one test can open the list again.
        delete w.data();
        w = new Window;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->dclist1->setFocus();
        QCoreApplication::processEvents();
    }
    QWidget *target() const
    {
        // Keys go to the cell editor while it is visible, and otherwise to the list itself.
        QWidget *editor = w->dclist1->Text1();
        return editor->isVisible() ? editor : static_cast<QWidget *>(w->dclist1);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(target(), k, m); }
    // One key at a time: the first key opens the cell editor, which takes the rest.
    void type(const QString &text)
    {
        for (const QChar ch : text)
            QTest::keyClicks(target(), QString(ch));
    }
    void goToRow(int row)
    {
        QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(w->dclist1, Qt::Key_Down);
    }
    void retype(const QString &text)
    {
        // Deletes the editor's text one Backspace per character from the end, so the typed text
        // replaces the whole cell.
        key(Qt::Key_End);
        for (qsizetype n = w->dclist1->GetTextBox().size(); n > 0; --n)
            key(Qt::Key_Backspace);
        type(text);
    }
    QStringList listed() const
    {
        QStringList out;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            out << w->dclist1->Caption(r, 0).toText() + u'|' + w->dclist1->Caption(r, 1).toText();
        return out;
    }
    QPointer<AccountListWindow> w;
};

TEST_F(EnfrofmTest, TheDefaultListsTakeThePostedCodesOnceByPrefix)
{
    // The three vouchers have types 3, 0 and 5, so the lists take codes from postings of any type.
    // 150-01 is posted twice but listed once.
    post(1, 3, {u"150-01"_s, u"154-01"_s, u"157"_s, u"150-01"_s, u"241-01"_s});
    post(2, 0, {u"258-02"_s, u"253-01"_s, u"253-02"_s});
    post(3, 5, {u"260-01"_s, u"264"_s, u"253-01"_s, u"100"_s, u"2"_s});
    const struct {
        AccountListKind kind;
        QStringList expected;
    } cases[] = {
        // 154-01 and 241-01 begin with a queried prefix but are no R.O.F.M. main account.
        {AccountListKind::Rofm, {u"150-01"_s, u"157"_s, u"253-01"_s, u"253-02"_s, u"258-02"_s}},
        {AccountListKind::Amor, {u"253-01"_s, u"253-02"_s, u"264"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(AccountListTableName(c.kind).toStdString());
        // The extra row 999 must be gone afterwards, which shows that the default list replaces
        // the table whole.
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO "_s + AccountListTableName(c.kind) + u" (kod) VALUES ('999')"_s));
        int count = 0;
        ASSERT_EQ(WriteDefaultAccountList(c.kind, &count), AccountListOutcome::Done);
        EXPECT_EQ(codes(AccountListTableName(c.kind)), c.expected);
        // count reports the number of rows written, 5 for the R.O.F.M. list and 3 for the
        // depreciation list.
        EXPECT_EQ(count, c.expected.size());
    }
}

// Another computer posts 153-09 and 253-09 in one commit, just after the
// first prefix was read. One query per prefix took 253-09 without
// 153-09, a list of no state; the prefixes are now one statement and the
// list is the state before the commit.
TEST_F(EnfrofmTest, RegressionACommitBetweenPrefixesListsOneState)
{
    post(1, 3, {u"150-01"_s});
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    // The commit comes after the other computer's first statement, and it posts 153-09 and 253-09
    // together in voucher 90.
    other.commitAfterStatement(1, [](db::Database &d) {
        return OtherComputer::postVoucher(d, 90, 3, u"2024-03-02"_s,
                                          {{u"153-09", 0, 10000}, {u"253-09", 1, 10000}});
    });
    ASSERT_EQ(WriteDefaultAccountList(AccountListKind::Rofm), AccountListOutcome::Done);
    other.stop();
    EXPECT_GE(other.statements(), 1); // the commit came
    // Neither code of that commit is listed, only the 150-01 posted before it.
    EXPECT_EQ(codes(u"enfrofm"_s), QStringList{u"150-01"_s});
}

TEST_F(EnfrofmTest, TheExactCasesOfEachList)
{
    // 154-01 and 241-01 are left out, and 150-01, 157 and 258-02 stay.
    post(1, 1, {u"150-01"_s, u"154-01"_s, u"157"_s, u"241-01"_s, u"258-02"_s});
    ASSERT_EQ(WriteDefaultAccountList(AccountListKind::Rofm), AccountListOutcome::Done);
    EXPECT_EQ(codes(u"enfrofm"_s), (QStringList{u"150-01"_s, u"157"_s, u"258-02"_s}));
    // Only the posted lines are deleted, and the fisgen headers remain. The next list is therefore
    // built from the new voucher's lines alone.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
    // 260-01 is posted but is not in the depreciation list, while 253-01, 253-02 and 264 are.
    post(2, 1, {u"253-01"_s, u"253-02"_s, u"260-01"_s, u"264"_s});
    ASSERT_EQ(WriteDefaultAccountList(AccountListKind::Amor), AccountListOutcome::Done);
    EXPECT_EQ(codes(u"enfamor"_s), (QStringList{u"253-01"_s, u"253-02"_s, u"264"_s}));
    // No matching posting: an empty list.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
    ASSERT_EQ(WriteDefaultAccountList(AccountListKind::Amor), AccountListOutcome::Done);
    EXPECT_TRUE(codes(u"enfamor"_s).isEmpty());
}

TEST_F(EnfrofmTest, AReplacementCutByAFailedWriteLeavesTheFormerList)
{
    ASSERT_TRUE(SaveAccountListCode(AccountListKind::Rofm, u"151"_s));
    post(1, 1, {u"150-01"_s, u"157"_s});
    // The snapshot is taken before any replacement. It is compared after each failed write,
    // whether the first, second or third write fails.
    const QString before = DatabaseSnapshot(*gDatabase);
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        {
            FailNthWrite guard(n);
            // Any one failed write makes the whole replacement fail and leaves the table as it
            // was.
            EXPECT_EQ(WriteDefaultAccountList(AccountListKind::Rofm), AccountListOutcome::WriteFailed);
        }
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
    {
        FailNthWrite guard(1);
        EXPECT_FALSE(ClearAccountList(AccountListKind::Rofm));
    }
    // The former list of 151 holds, even though postings of 150-01 and 157 were there to replace
    // it.
    EXPECT_EQ(codes(u"enfrofm"_s), QStringList{u"151"_s});
}

TEST_F(EnfrofmTest, ClearAllLeavesNoRowAndAFailureIsTold)
{
    addAccount(u"150"_s);
    ASSERT_TRUE(SaveAccountListCode(AccountListKind::Rofm, u"150"_s));
    ASSERT_TRUE(SaveAccountListCode(AccountListKind::Rofm, u"157"_s));
    open<enfrofm>();
    EXPECT_EQ(w->windowTitle(), u"R.O.F.M. Uygulanacak Hesaplar"_s);
    // 157 is not in the plan and shows "Tanımlanmayan Hesap". The third row is the empty input
    // row.
    EXPECT_EQ(listed(), (QStringList{u"150|HESAP 150"_s, u"157|Tanımlanmayan Hesap"_s, u"|"_s}));
    dialogs.answer(vbNo);
    // CommandButton2 asks first. Answered No, it deletes nothing.
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Tüm ROFM Uygulanacak  Hesaplar Silinecektir ??"_s});
    EXPECT_EQ(codes(u"enfrofm"_s).size(), 2);
    // A failed delete is told once, and the list stays.
    dialogs.clear();
    dialogs.answer(vbYes);
    {
        FailNthWrite guard(1);
        // The guard makes the delete fail. The window tells it once and keeps both records and all
        // three list rows.
        QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    }
    EXPECT_EQ(dialogs.texts().last(), u"Kayıtlar Silinemedi"_s);
    EXPECT_EQ(codes(u"enfrofm"_s).size(), 2);
    EXPECT_EQ(w->dclist1->ListCount(), 3);
    dialogs.answer(vbYes);
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    EXPECT_TRUE(codes(u"enfrofm"_s).isEmpty());
    EXPECT_EQ(w->dclist1->ListCount(), 0); // not even the input row
}

TEST_F(EnfrofmTest, TheDefaultButtonAsksAndReplacesTheList)
{
    addAccount(u"253-01"_s);
    post(1, 1, {u"253-01"_s, u"264"_s});
    ASSERT_TRUE(SaveAccountListCode(AccountListKind::Amor, u"255"_s));
    open<enfamor>();
    EXPECT_EQ(w->windowTitle(), u"Amortisman Uygulanacak Enflasyona Tabi Hesaplar"_s);
    dialogs.answer(vbNo);
    // CommandButton1 asks first. The No answer keeps the earlier 255.
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Varsayılan Hesaplar Düzenlenecektir ??"_s});
    EXPECT_EQ(codes(u"enfamor"_s), QStringList{u"255"_s});
    dialogs.answer(vbYes);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    // Answered Yes, the list becomes exactly the posted codes, and 255 is gone.
    EXPECT_EQ(codes(u"enfamor"_s), (QStringList{u"253-01"_s, u"264"_s}));
    EXPECT_EQ(listed(), (QStringList{u"253-01|HESAP 253-01"_s, u"264|Tanımlanmayan Hesap"_s, u"|"_s}));
    dialogs.clear();
    dialogs.answer(vbYes);
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Tüm Amortisman Uygulanacak  Hesaplar Silinecektir ??"_s});
    EXPECT_TRUE(codes(u"enfamor"_s).isEmpty());
    w->dclist1->setFocus();
    QTest::keyClick(w->dclist1, Qt::Key_Escape);
    // Esc on the list hides the window.
    EXPECT_FALSE(w->isVisible());
}

TEST_F(EnfrofmTest, TypedCodesAreCheckedStoredAndAReplacedCodeReplacesItsRecord)
{
    for (const char16_t *kod : {u"150", u"150-01", u"157"})
        addAccount(QString::fromUtf16(kod));
    open<enfrofm>();
    type(u"999"_s);
    // Enter on an unknown code shows the message and leaves the cursor on the code column.
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{u"İstenilen Kod Hesap Planında Kayıtlı Değil"_s});
    EXPECT_EQ(dialogs.shown().first().icon, vbInformation);
    EXPECT_EQ(w->dclist1->CurrentCol(), 0);
    retype(u"15001"_s); // formatted as 150-01
    key(Qt::Key_Return);
    // Enter on a known code moves to the name cell, which shows the plan's name. The second Enter
    // stores the code and moves on to the next row.
    EXPECT_EQ(w->dclist1->Text(1), u"HESAP 150-01"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(codes(u"enfrofm"_s), QStringList{u"150-01"_s});
    EXPECT_EQ(w->dclist1->CurSat(), 1);

    // The stored row's code replaced: its record goes with it.
    goToRow(0);
    // Enter opens the stored row's code cell for editing.
    key(Qt::Key_Return);
    retype(u"157"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    // Only 157 remains: the 150-01 record went when its row's code was replaced.
    EXPECT_EQ(codes(u"enfrofm"_s), QStringList{u"157"_s});
    EXPECT_EQ(listed().first(), u"157|HESAP 157"_s);
    // The only message so far is the earlier one about 999.
    EXPECT_EQ(dialogs.texts().size(), 1);

    // Delete: a row never stored asks nothing; a stored one asks.
    dialogs.clear();
    goToRow(1);
    // Row 1 is the input row, never stored, so Delete asks nothing.
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    goToRow(0);
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Kayıt Silinecek ??"_s});
    EXPECT_TRUE(codes(u"enfrofm"_s).isEmpty());
    QTest::keyClick(w->dclist1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(EnfrofmTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    for (const char16_t *kod : {u"150-01", u"157", u"253-01"}) {
        addAccount(QString::fromUtf16(kod));
        ASSERT_TRUE(SaveAccountListCode(AccountListKind::Rofm, QString::fromUtf16(kod)));
    }
    open<enfrofm>();
    // Row 1 is selected before the picture.
    goToRow(1);
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-enfrofm.png"_s));
}

} // namespace
