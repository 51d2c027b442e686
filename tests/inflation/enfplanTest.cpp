// The inflation account plan: the default plan and the plan of the
// opening vouchers as tables (which accounts, which reflection account,
// one row per account), each replacing the former plan whole or not at
// all; the window's cell checks, the new-account dialog for an unknown
// reflection account, a new row saved twice, Delete, the plan question,
// Esc and a picture.
#include "inflation/enfplan.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "inflation/InflationPlan.h"
#include "platform/Database.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/ShellState.h"
#include "shell/WindowRegistry.h"
#include "support/OtherComputer.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class EnfplanTest : public CompanyTest {
protected:
    void TearDown() override
    {
        // Deleting through w.data() is a no-op when no window was opened or it is already gone, so
        // every test can share this teardown; the window goes before CompanyTest tears down the
        // company, and the busy timeout is put back to 0 because one test shortens it.
        delete w.data();
        db::testing::setBusyTimeout(0);
        CompanyTest::TearDown();
    }
    // Each chart row is named "HESAP " plus its code, which is what listed() and the name-cell
    // checks expect back, e.g. 153 shows as "HESAP 153"; a failed ASSERT here returns only from
    // this helper, not from the test.
    static void addAccount(const QString &kod)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim) VALUES (?1, ?2)"_s,
                                  {kod, u"HESAP "_s + kod}));
    }
    // A voucher header and its lines (amounts do not matter here).
    static void post(int32_t fisno, uint8_t type, const QStringList &codes)
    {
        // The header has a fixed date and zero totals; the tests pass type 0 for an opening
        // voucher and 1 for any other.
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, ack, psw, lastuser, borc, alacak) "
                                  "VALUES (?1, ?2, '2024-01-01', 0, '', '', '', 0, 0)"_s,
                                  {FieldValue(fisno), FieldValue::byte(type)}));
        // sira counts the lines from 1, so each line gets its own refer, e.g. post(1, 0, {a, b})
        // writes R1-1 and R1-2; the same code may appear on several lines of one voucher.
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
    // enfhes as "kod|ykod" lines in code order.
    static QStringList plan()
    {
        QStringList out;
        QueryDefHandle def;
        RecordsetHandle rs;
        if (!OpenSqlRecordset(gDatabase, def, rs, u"SELECT kod, ykod FROM enfhes ORDER BY kod"_s))
            return out;
        // The do/while reads the row it stands on before moving, so it expects a recordset that
        // opened successfully to be on its first row; test 151 expects an emptied plan to come
        // back as an empty list.
        do {
            out << ReadField(rs, u"kod"_s).toText() + u'|' + ReadField(rs, u"ykod"_s).toText();
        } while (TryMoveNext(rs));
        return out;
    }
    void open()
    {
        // A fresh window each time, so a second open() in one test does not see the former grid;
        // waiting for activation makes the later key clicks reach this window, and focus on the
        // grid makes the first key go to it.
        delete w.data();
        w = new enfplan;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->dclist1->setFocus();
        QCoreApplication::processEvents();
    }
    QWidget *target() const
    {
        QWidget *editor = w->dclist1->Text1();
        // While a cell editor is shown the keys must go to it; otherwise they go to the grid,
        // whose first key opens the editor.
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
        // Ctrl+Home puts the grid on its first row, then one Down per row, so goToRow(0) is the
        // first row.
        QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(w->dclist1, Qt::Key_Down);
    }
    void retype(const QString &text)
    {
        key(Qt::Key_End);
        // Clears the cell from its end with one Backspace per character it holds, e.g. three for
        // "999", before typing the new text.
        for (qsizetype n = w->dclist1->GetTextBox().size(); n > 0; --n)
            key(Qt::Key_Backspace);
        type(text);
    }
    QStringList listed() const
    {
        QStringList out;
        // Only columns 0 to 3 are joined (code, name, reflection code, reflection name); the empty
        // input row at the end reads "|||". Column 4 is left out.
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r) {
            QStringList cells;
            for (int16_t c = 0; c < 4; ++c)
                cells << w->dclist1->Caption(r, c).toText();
            out << cells.join(u'|');
        }
        return out;
    }
    QPointer<enfplan> w;
};

TEST_F(EnfplanTest, TheDefaultPlanHas64RowsWith590AndWithout302)
{
    // A stale row that the default plan does not hold, to show the default plan replaces the table
    // instead of adding to it.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO enfhes (kod, ykod, no) VALUES ('100-01', '698', 1)"_s));
    ASSERT_EQ(WriteDefaultPlan(), PlanOutcome::Done);
    const QStringList rows = plan();
    EXPECT_EQ(rows.size(), 64);
    EXPECT_TRUE(rows.contains(u"590|698"_s));
    EXPECT_TRUE(rows.contains(u"110|698"_s));
    EXPECT_TRUE(rows.contains(u"351|697"_s));
    EXPECT_FALSE(rows.join(u',').contains(u"302"_s));
    EXPECT_FALSE(rows.contains(u"100-01|698"_s));
    EXPECT_EQ(rows.filter(u"|697"_s), (QStringList{u"170|697"_s, u"171|697"_s, u"350|697"_s, u"351|697"_s}));
    // Numbered in the plan's order: 590 right after 580, 697 group last.
    std::vector<PlanRow> stored;
    // The stored numbers follow the default plan's own order, not code order: 110 is 1, 580 is 59,
    // 590 is 60 and 351, in the 697 group, is 64, the last of the 64 rows.
    ASSERT_TRUE(ReadPlanRows(stored));
    QStringList numbered;
    for (const PlanRow &r : stored) {
        if (r.kod == u"110"_s || r.kod == u"580"_s || r.kod == u"590"_s || r.kod == u"351"_s)
            numbered << r.kod + u'=' + QString::number(r.no);
    }
    EXPECT_EQ(numbered, (QStringList{u"110=1"_s, u"351=64"_s, u"580=59"_s, u"590=60"_s}));
}

TEST_F(EnfplanTest, TheOpeningVoucherPlanTakesPostedAccountsOnceWithTheLongestHighest698)
{
    // The same vouchers against two charts: with several 698 accounts the longest code,
    // 698-01-001, is the reflection account; with none, plain 698 is used.
    const struct {
        const char *name;
        QStringList chart;
        const char16_t *reflection;
    } cases[] = {
        {"698 sub-accounts", {u"698"_s, u"698-01"_s, u"698-01-001"_s, u"698-02"_s}, u"698-01-001"},
        {"no 698 account", {}, u"698"},
    };
    // Of all the posted codes only 153-01, 170-01 and 302-01 end in the plan, each once although
    // 153-01 is posted three times; 590 and 100 do not, 170-01 goes under 697 and voucher 3 is
    // skipped.
    post(1, 0, {u"153-01"_s, u"302-01"_s, u"153-01"_s, u"590"_s, u"100"_s});
    post(2, 0, {u"153-01"_s, u"170-01"_s});
    post(3, 1, {u"157"_s, u"254"_s}); // not an opening voucher
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The chart is emptied for each case so the cases do not mix; the vouchers stay.
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM hesplan"_s));
        for (const QString &kod : c.chart)
            addAccount(kod);
        int count = 0;
        ASSERT_EQ(WriteOpeningVoucherPlan(&count), PlanOutcome::Done);
        const QString r = QString::fromUtf16(c.reflection);
        EXPECT_EQ(plan(), (QStringList{u"153-01|"_s + r, u"170-01|697"_s, u"302-01|"_s + r}));
        EXPECT_EQ(count, 3);
    }
    // No opening voucher: the plan is emptied.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fisgen SET fistip = 1"_s));
    // The count argument may be left out.
    ASSERT_EQ(WriteOpeningVoucherPlan(), PlanOutcome::Done);
    EXPECT_TRUE(plan().isEmpty());
}

// Another computer opens 698-01 and posts an opening line on 153-01 in
// one commit, between the chart and the opening lines. Read across the
// commit, 153-01 went under "698", a chart that no longer held the
// answer; it is now read again: 153-01 under 698-01.
TEST_F(EnfplanTest, RegressionACommitBetweenChartAndOpeningLinesPlansByOneState)
{
    // The other connection commits its chart account and its opening line after the plan writer's
    // first statement; statements() above 1 shows the writer went on after that commit, and the
    // expected plan holds both the new line and the new reflection account.
    post(1, 0, {u"170-01"_s});
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    other.commitAfterStatement(1, [](db::Database &d) {
        return d.execute(u"INSERT INTO hesplan (kod, isim) VALUES ('698-01', 'ENF')"_s)
               && OtherComputer::postVoucher(d, 90, 0, u"2004-01-01"_s, {{u"153-01", 0, 10000}});
    });
    ASSERT_EQ(WriteOpeningVoucherPlan(), PlanOutcome::Done);
    other.stop();
    EXPECT_GT(other.statements(), 1);
    EXPECT_EQ(plan(), (QStringList{u"153-01|698-01"_s, u"170-01|697"_s}));
}

// Plan rows are read by one statement in the order of the code index,
// however many they are (a walk of the table took them in batches).
TEST_F(EnfplanTest, PlanRowsComeInCodeOrderInOneRead)
{
    std::vector<PlanRow> rows;
    // 300 codes from 999 down to 700 are saved in descending order, then ç-1 and c-1, so a read
    // that kept save order would fail.
    for (int i = 0; i < 300; ++i)
        rows.push_back({u"%1"_s.arg(999 - i), u"698"_s, 0});
    rows.push_back({u"ç-1"_s, u"697"_s, 0});
    rows.push_back({u"c-1"_s, u"697"_s, 0});
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM enfhes"_s));
    int32_t no = 0;
    for (const PlanRow &r : rows)
        ASSERT_TRUE(SavePlanRow(0, r.kod, r.ykod, no));
    std::vector<PlanRow> read;
    ASSERT_TRUE(ReadPlanRows(read));
    ASSERT_EQ(read.size(), rows.size());
    QStringList walked;
    // Walking the kod index of gEnfhesRs gives the reference order, whatever its collation does
    // with ç.
    ASSERT_TRUE(TrySetIndex(gEnfhesRs, u"kod"_s));
    ASSERT_TRUE(TryMoveFirst(gEnfhesRs));
    do
        walked << ReadField(gEnfhesRs, u"kod"_s).toText();
    while (TryMoveNext(gEnfhesRs));
    QStringList got;
    for (const PlanRow &r : read)
        got << r.kod;
    EXPECT_EQ(got, walked);
}

TEST_F(EnfplanTest, AReplacementCutByAFailedWriteLeavesTheFormerPlan)
{
    post(1, 0, {u"153-01"_s, u"302-01"_s});
    ASSERT_EQ(WriteDefaultPlan(), PlanOutcome::Done);
    const QString before = DatabaseSnapshot(*gDatabase);
    // Failing the first, second or third write in turn: each writer must report WriteFailed and
    // leave the database exactly as the snapshot, so a replacement cut part way leaves the former
    // plan. The guard ends before the compare so the snapshot is not affected.
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        {
            FailNthWrite guard(n);
            EXPECT_EQ(WriteOpeningVoucherPlan(), PlanOutcome::WriteFailed);
        }
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
        {
            FailNthWrite guard(n);
            EXPECT_EQ(WriteDefaultPlan(), PlanOutcome::WriteFailed);
        }
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
}

TEST_F(EnfplanTest, AWriteLockHeldByAnotherComputerLeavesTheFormerPlanAndSaysSo)
{
    ASSERT_EQ(WriteDefaultPlan(), PlanOutcome::Done);
    const QStringList before = plan();
    // The company opened again with a short wait for locks.
    ASSERT_TRUE(CloseCompanyDatabase());
    // A 50 ms wait makes the blocked write give up quickly; the second handle opens the same
    // company file and holds a transaction open while the button is answered Yes.
    db::testing::setBusyTimeout(50);
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + gCompanyCode + u"/lomb.dat"_s));
    ASSERT_TRUE(TryBeginTrans(other));
    open();
    dialogs.answer(vbYes);
    QTest::mouseClick(w->CommandButton2, Qt::LeftButton);
    // Two messages: the question, then this exclamation saying the former plan was kept; after the
    // other handle rolls back the plan is unchanged and the grid still shows its 64 rows plus the
    // input row.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts().last(), u"Enflasyon Planı Değiştirilemedi\nVeri Dosyası Başka Bir Bilgisayarda "
                                      "Kullanılıyor. Biraz sonra yeniden deneyin.\nÖnceki Plan Olduğu Gibi "
                                      "Korundu"_s);
    EXPECT_EQ(dialogs.shown().last().icon, vbExclamation);
    ASSERT_TRUE(TryRollback(other));
    TryCloseDatabase(other);
    EXPECT_EQ(plan(), before);
    EXPECT_EQ(w->dclist1->ListCount(), 65); // the former plan and the input row
}

TEST_F(EnfplanTest, ThePlanButtonsAskFirstAndNoLeavesTheTable)
{
    addAccount(u"153"_s);
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO enfhes (kod, ykod, no) VALUES ('153', '698', 1)"_s));
    open();
    EXPECT_EQ(w->windowTitle(), u"Enflasyona Tabi Hesaplar"_s);
    // A code the chart lacks shows as undefined.
    EXPECT_EQ(listed(), (QStringList{u"153|HESAP 153|698|Tanımlanmamış Hesap"_s, u"|||"_s}));
    // Both buttons ask the same question first; No leaves the one-row plan as it was.
    for (QPushButton *button : {w->CommandButton1, w->CommandButton2}) {
        dialogs.clear();
        dialogs.answer(vbNo);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{u"Önerilen Enflasyon Hesapları ve Yansıtma Planı Kaydedilecek\nEminmisiniz"_s});
        EXPECT_EQ(dialogs.shown().first().icon, vbQuestion);
        EXPECT_EQ(plan(), QStringList{u"153|698"_s});
    }
    dialogs.clear();
    dialogs.answer(vbYes);
    // Yes on the first button writes the 64-row default plan, reloads the grid and shows no
    // further message.
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(plan().size(), 64);
    EXPECT_EQ(w->dclist1->ListCount(), 65);
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(EnfplanTest, ANewRowSavedTwiceIsOneRecordAndDeleteAsks)
{
    for (const char16_t *kod : {u"153", u"697", u"698"})
        addAccount(QString::fromUtf16(kod));
    open();
    // An unknown account code is refused in its cell.
    type(u"999"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hesap Kodu Bulunamadı"_s});
    EXPECT_EQ(dialogs.shown().first().icon, vbInformation);
    EXPECT_EQ(w->dclist1->CurrentCol(), 0);
    retype(u"153"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(w->dclist1->Text(1), u"HESAP 153"_s);
    key(Qt::Key_Return); // the name
    type(u"698"_s);
    key(Qt::Key_Return);
    // Return past the reflection name completes the row and saves it, after which column 4 holds a
    // positive number.
    key(Qt::Key_Return); // the reflection name: the row is complete
    EXPECT_EQ(plan(), QStringList{u"153|698"_s});
    EXPECT_GT(w->dclist1->Caption(0, 4).toLong(), 0);

    // The same row changed and saved again edits its record.
    goToRow(0);
    // Editing the saved row and completing it again changes its reflection to 697 in the same
    // record: still one plan row and no new message.
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    retype(u"697"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(plan(), QStringList{u"153|697"_s});
    EXPECT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(u'|').toStdString();

    // The same code in a second row is refused by the plan.
    dialogs.clear();
    goToRow(1);
    // A second row with the code already planned is refused on save, and the plan keeps its single
    // row.
    type(u"153"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    type(u"698"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Kayıt Yapılamadı\nBu Kayıt Daha Önce Yapılmış Olabilir"_s});
    EXPECT_EQ(plan(), QStringList{u"153|697"_s});

    // Delete asks; No keeps, Yes removes.
    dialogs.clear();
    w->dclist1->ChngMode(1, 0);
    goToRow(0);
    dialogs.answer(vbNo);
    // No to the delete question keeps the row; Yes removes it.
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Kayıt Silinecek Eminmisiniz ?"_s});
    EXPECT_EQ(plan().size(), 1);
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_TRUE(plan().isEmpty());

    // Esc closes.
    QTest::keyClick(w->dclist1, Qt::Key_Escape);
    // Esc hides the window.
    EXPECT_FALSE(w->isVisible());
}

TEST_F(EnfplanTest, AnUnknownReflectionAccountIsOpenedWithTheNewAccountDialog)
{
    addAccount(u"153"_s);
    QString asked;
    RegisterWindow(u"yhesap"_s, [&asked] {
        auto *d = new QDialog;
        QTimer::singleShot(0, d, [d, &asked] {
            asked = gParameter;
            TryExecuteSql(gDatabase, u"INSERT INTO hesplan (kod, isim) VALUES (?1, 'YENİ YANSITMA')"_s, {gParameter});
            gDialogResult = gParameter;
            d->accept();
        });
        return d;
    });
    open();
    type(u"153"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    // No opens nothing; Yes opens the dialog with the formatted code.
    dialogs.answer(vbNo);
    // 69805 is not in the chart; No opens nothing and leaves the cursor in the reflection column.
    type(u"69805"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Hesap Kodu Bulunamadı\nYeni Hesap Açılsın ?"_s});
    EXPECT_EQ(dialogs.shown().first().buttons, vbYesNo);
    EXPECT_EQ(dialogs.shown().first().icon, 0);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(w->dclist1->CurrentCol(), 2);
    dialogs.answer(vbYes);
    // With Yes the new-account window gets the code as 698-05 and the cell shows it; gDialogResult
    // is empty again afterwards and the cursor stays in column 2 until Return confirms it, after
    // which the new name shows and the row saves.
    key(Qt::Key_Return);
    EXPECT_EQ(asked, u"698-05"_s);
    EXPECT_EQ(w->dclist1->GetTextBox(), u"698-05"_s);
    EXPECT_TRUE(gDialogResult.isEmpty());
    EXPECT_EQ(w->dclist1->CurrentCol(), 2); // confirmed once more by the user
    key(Qt::Key_Return);
    EXPECT_EQ(w->dclist1->Text(3), u"YENİ YANSITMA"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(plan(), QStringList{u"153|698-05"_s});
}

TEST_F(EnfplanTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    // Theme pictures on and a chart holding five of the plan's codes, so the grabbed grid shows
    // named and undefined accounts, with the cursor on the fourth row.
    gThemePictures = true;
    for (const char16_t *kod : {u"153", u"153-01", u"698", u"697", u"170"})
        addAccount(QString::fromUtf16(kod));
    ASSERT_EQ(WriteDefaultPlan(), PlanOutcome::Done);
    open();
    goToRow(3);
    // The picture is saved in the current directory as screenshot-enfplan.png.
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-enfplan.png"_s));
}

} // namespace
