// The balance sheet window yblan driven through its controls: the caption
// deciding the variant, the first focus of the list computing or offering
// the saved statement, the side button, the options, editing an account
// row (also under a scale), saving (refused before a statement exists),
// the workbook read back, Esc, and a picture of the detailed assets.
#include "statements/yblan.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "statements/BalanceSheetFile.h"
#include "support/FocusAtTeardown.h"
#include "support/TextFit.h"
#include "support/ZipEntries.h"

#include "StatementsFixture.h"


#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

// Fixture that opens one yblan window per test and drives it by keys and clicks. w is a QPointer,
// so a window a test has already deleted reads as null, and the later delete of data() does
// nothing.
class YblanTest : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        // Two decimals give the label texts the tests expect, such as "50,000.00" and "51.50".
        gAmountDecimals = 2;
        // The workbook test expects this title in cell A2 as "DENEME LTD. ( 2024 DÖNEMİ )".
        gCompanyTitle = u"DENEME LTD."_s;
    }
    void TearDown() override
    {
        // The window goes before the base teardown; after an earlier delete in the test, w.data()
        // is null and deleting it is a no-op.
        delete w.data();
        StatementsTest::TearDown();
    }

    void open(const QString &caption = u"İşletme Ayrıntılı Bilanço"_s)
    {
        // The caption reaches the window only through gParameter, so it must be set before
        // construction; the caption test checks that the window empties it once read.
        gParameter = caption;
        w = new yblan;
        w->show();
        QApplication::setActiveWindow(w);
        // Waiting for activation and then flushing events lets the window's own focus handling
        // settle before the test acts.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }
    // March, unticked "Oto Yansıt", then Enter, Enter: the list gets the
    // focus and the statement is computed.
    void openMarch(const QString &caption = u"İşletme Ayrıntılı Bilanço"_s)
    {
        open(caption);
        // The third check box starts ticked (see the caption test), so one Space leaves it
        // unticked.
        w->CheckBox1[2]->setFocus();
        QTest::keyClick(w->CheckBox1[2], Qt::Key_Space);
        ASSERT_FALSE(w->CheckBox1[2]->isChecked());
        w->ComboBox2->setFocus();
        // Up presses move back from the default December (Aralık): 12 − 9 = 3, March.
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(w->ComboBox2, Qt::Key_Up);
        ASSERT_EQ(w->ComboBox2->currentText(), u"Mart"_s);
        // Enter on the month combo, then on the scale combo, carries the focus on to the list,
        // whose first focus computes the statement.
        QTest::keyClick(w->ComboBox2, Qt::Key_Return);
        QTest::keyClick(w->ComboBox1, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QWidget *target() const
    {
        // While a row is being edited the cell editor is visible and takes the keys; otherwise
        // they go to the list itself.
        QWidget *editor = w->dclist1->Text1();
        return editor->isVisible() ? editor : static_cast<QWidget *>(w->dclist1);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(target(), k, m); }
    void type(const QString &text) { QTest::keyClicks(target(), text); }
    void retype(const QString &text)
    {
        key(Qt::Key_End);
        // The count is read once before deleting: End, then one Backspace per character of the
        // current cell text, so the editor is empty before typing.
        for (qsizetype n = w->dclist1->GetTextBox().size(); n > 0; --n)
            key(Qt::Key_Backspace);
        type(text);
    }
    void goToRow(int row)
    {
        // Ctrl+Home goes to the first row, then row Down presses; row is a zero-based list index,
        // as rowOf returns it.
        QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(w->dclist1, Qt::Key_Down);
    }
    int rowOf(const QString &code) const
    {
        // The match is exact, including the leading spaces that indent groups and accounts (" 10",
        // "  100"); an absent code gives -1.
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            if (w->dclist1->Caption(r, 0).toText() == code)
                return r;
        return -1;
    }
    QStringList listed() const
    {
        QStringList out;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r) {
            QStringList cells;
            // Each row becomes its six cell captions joined by '|', so an empty cell shows as two
            // bars side by side.
            for (int16_t c = 0; c < 6; ++c)
                cells << w->dclist1->Caption(r, c).toText();
            out << cells.join(u'|');
        }
        return out;
    }
    static QByteArray fileBytes()
    {
        QFile f(BalanceSheetFilePath());
        // A file that cannot be opened reads as an empty array, so a missing file compares equal
        // to no bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QByteArray &bytes)
    {
        QFile f(BalanceSheetFilePath());
        // Truncate makes a shorter write replace the whole file, which the 720-byte case relies
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QStringList savedWorkbooks() const
    {
        QStringList found;
        // Every .xlsx under the home directory, subfolders included, so the export is found
        // wherever it lands.
        QDirIterator it(homeDir(), {u"*.xlsx"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    QPointer<yblan> w;
};

TEST_F(YblanTest, TheCaptionDecidesTheVariantAndTheControlsStartAsDefined)
{
    struct Case {
        QString caption;
        bool detailed;
    };
    // The lower-case caption is not the exact summary caption and opens the detailed variant, so
    // only the exact text selects the summary.
    for (const Case &c : {Case{u"İşletme Özet Bilanço"_s, false}, Case{u"İşletme Ayrıntılı Bilanço"_s, true},
                          Case{u"işletme özet bilanço"_s, true}}) {
        SCOPED_TRACE(c.caption.toStdString());
        open(c.caption);
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->state().DetailedVariant, c.detailed);
        EXPECT_TRUE(gParameter.isEmpty());
        EXPECT_EQ(w->ComboBox2->currentText(), u"Aralık"_s);
        EXPECT_EQ(w->ComboBox1->currentText(), u"1"_s);
        EXPECT_FALSE(w->CheckBox1[0]->isChecked());
        EXPECT_TRUE(w->CheckBox1[1]->isChecked());
        EXPECT_TRUE(w->CheckBox1[2]->isChecked());
        EXPECT_EQ(w->CommandButton1->text(), u" Pasif"_s);
        EXPECT_EQ(w->Label2[0]->text(), u"A K T İ F"_s);
        EXPECT_EQ(w->focusWidget(), w->ComboBox2);
        EXPECT_FALSE(w->state().StatementReady);
        EXPECT_EQ(w->dclist1->ListCount(), 0);
        // Each case deletes its window so the next open builds a fresh one; the QPointer then
        // reads null.
        delete w.data();
    }
}

TEST_F(YblanTest, TheFirstFocusOfTheListComputesTheStatement)
{
    postQuarter();
    openMarch();
    EXPECT_TRUE(w->state().StatementReady);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    const QStringList rows = listed();
    ASSERT_FALSE(rows.isEmpty());
    // Group rows carry their amounts in columns 3 and 5, account rows in columns 2 and 4; the
    // total row's two amounts match Label2[2] and Label2[1].
    EXPECT_EQ(rows.first(), u"1|DÖNEN VARLIKLAR||||"_s);
    EXPECT_EQ(rows.value(1), u" 10|HAZIR DEĞERLER||50000||47500"_s);
    EXPECT_EQ(rows.value(2), u"  100|HESAP 100|50000||47500|"_s);
    EXPECT_EQ(rows.last(), u"|AKTİF (VARLIKLAR) TOPLAMI||50000||62380"_s);
    EXPECT_EQ(w->Label2[2]->text(), u"50,000.00"_s);
    EXPECT_EQ(w->Label2[1]->text(), u"62,380.00"_s);
}

TEST_F(YblanTest, OpenedAgainWithTheOtherCaptionItSwitchesCaptionAndVariant)
{
    postQuarter();
    openMarch(u"İşletme Ayrıntılı Bilanço"_s);
    ASSERT_NE(rowOf(u"  100"_s), -1);
    // What the opener does for a loaded single window: the parameter, then
    // the focus away and back.
    gParameter = u"İşletme Özet Bilanço"_s;
    // Moving the focus inside the window makes it read gParameter again, change its caption and
    // variant, and rebuild the list.
    w->ComboBox1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), u"İşletme Özet Bilanço"_s);
    EXPECT_FALSE(w->state().DetailedVariant);
    EXPECT_TRUE(gParameter.isEmpty());
    // The summary variant drops account rows such as "  100" and keeps group rows such as " 10".
    EXPECT_EQ(rowOf(u"  100"_s), -1);
    EXPECT_NE(rowOf(u" 10"_s), -1);
}

TEST_F(YblanTest, TheSavedStatementIsOfferedOnlyWhenLongerThanTenRecords)
{
    postQuarter();
    // A saved statement whose line 100 differs from the vouchers.
    BalanceSheetState saved;
    for (int n = 1; n <= kBalanceSheetLineCount; ++n)
        saved.line(n).code = QString::number(n);
    saved.line(1).name = u"DÖNEN VARLIKLAR"_s;
    saved.line(100).name = u"KASA KAYITLI"_s;
    saved.line(100).current = amount("123");
    QString error;
    ASSERT_TRUE(WriteBalanceSheetFile(saved, &error));
    // The full file is kept so the No case can show it untouched and later cases can write
    // shortened copies.
    const QByteArray whole = fileBytes();

    // Yes: loaded.
    dialogs.answer(vbYes);
    openMarch();
    EXPECT_EQ(dialogs.texts(), QStringList{u"Bilanço Dosyası Mevcut\nBilanço Dosyadan Alınsın mı ?"_s});
    EXPECT_EQ(w->state().line(100).current, amount("123"));
    EXPECT_EQ(listed().value(2), u"  100|KASA KAYITLI|0||123|"_s);
    delete w.data();

    // No: computed from the vouchers, the file untouched.
    dialogs.clear();
    dialogs.answer(vbNo);
    openMarch();
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(w->state().line(100).current, amount("47500"));
    EXPECT_EQ(fileBytes(), whole);
    delete w.data();

    // 720 bytes: no question.
    writeFile(whole.left(720));
    dialogs.clear();
    openMarch();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(w->state().line(100).current, amount("47500"));
    delete w.data();

    // A file that cannot be loaded: the message, then the vouchers.
    writeFile(QByteArray(601 * 72, ' '));
    dialogs.clear();
    dialogs.answer(vbYes);
    openMarch();
    EXPECT_EQ(dialogs.texts().value(1), u"Bilanço Dosyası Alınamadı"_s);
    EXPECT_EQ(w->state().line(100).current, amount("47500"));
}

TEST_F(YblanTest, SaveBeforeAnyStatementIsRefused)
{
    // Regression: saving before a computation wrote 600 empty records over
    // the saved statement.
    postQuarter();
    // 43200 bytes is 600 records of 72 bytes, the size a real save writes, so the refusal is
    // proved by the content staying 'x'.
    writeFile(QByteArray(43200, 'x'));
    open();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts().value(0).section(u'\n', 0, 0), u"Kaydedilecek bilanço yok."_s);
    EXPECT_EQ(fileBytes(), QByteArray(43200, 'x'));
    delete w.data();

    QFile::remove(BalanceSheetFilePath());
    openMarch();
    dialogs.clear();
    dialogs.answer(vbNo);
    // Answering No to the confirmation writes nothing; the file was removed just before, so its
    // absence shows that.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Bilanço Kaydedilecek\nEminmisiniz ?"_s});
    EXPECT_FALSE(QFile::exists(BalanceSheetFilePath()));
    dialogs.answer(vbYes);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const QByteArray bytes = fileBytes();
    ASSERT_EQ(bytes.size(), 43200);
    // Record 100 starts at byte 99 × 72; the code field begins one byte in and is space-padded to
    // five characters.
    EXPECT_EQ(bytes.mid(99 * 72 + 1, 5), QByteArray("100  "));
    // The current amount sits at offset 64 as a little-endian 64-bit integer with four decimal
    // places: 47500 × 10000 = 475000000.
    EXPECT_EQ(qFromLittleEndian<qint64>(bytes.constData() + 99 * 72 + 64), 475000000);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(YblanTest, TheSideButtonAndTheOptions)
{
    postQuarter();
    open();
    // Index 2 is March, counting from January at index 0.
    w->ComboBox2->setCurrentIndex(2);
    // One click unticks "Oto Yansıt", which starts ticked.
    w->CheckBox1[2]->click();
    // Not ready: the button computes and keeps side and caption.
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_TRUE(w->state().StatementReady);
    EXPECT_EQ(w->CommandButton1->text(), u" Pasif"_s);
    EXPECT_EQ(w->Label2[0]->text(), u"A K T İ F"_s);
    // Once the statement is ready, each click swaps the shown side and the button text.
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_EQ(w->CommandButton1->text(), u" Aktif"_s);
    EXPECT_EQ(w->Label2[0]->text(), u"P A S İ F"_s);
    EXPECT_EQ(w->Label2[1]->text(), u"58,880.00"_s);
    EXPECT_EQ(listed().last(), u"|PASİF (KAYNAKLAR) TOPLAMI||50000||58880"_s);

    // The scale shows the list again at once.
    w->ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(listed().last(), u"|PASİF (KAYNAKLAR) TOPLAMI||50||58.88"_s);
    EXPECT_EQ(w->Label2[1]->text(), u"58.88"_s);
    // Hiding off: every group and account of the side.
    const int before = w->dclist1->ListCount();
    // Unticking the second box turns hiding off.
    w->CheckBox1[1]->click();
    EXPECT_GT(w->dclist1->ListCount(), before);
    EXPECT_EQ(w->dclist1->ListCount(), 3 + 30 + 300 + 3 + 1);
    // The month asks for a new computation at the next focus.
    w->ComboBox2->setCurrentIndex(0);
    EXPECT_FALSE(w->state().StatementReady);
    w->dclist1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->state().StatementReady);
    EXPECT_EQ(w->state().line(320).current, Currency()); // January
}

TEST_F(YblanTest, EditingAnAccountRowUpdatesItsGroupClassAndLabels)
{
    postQuarter();
    // Account 150 is added so that typing code 150 into the row is accepted.
    addAccount(u"150"_s);
    openMarch();
    // Amounts typed under "1,000" are thousands (regression: they were
    // taken as units).
    w->ComboBox1->setCurrentIndex(1);
    // The row edited is account 153, so that code 150 is typed over a row that already exists.
    const int row = rowOf(u"  153"_s);
    ASSERT_NE(row, -1);
    w->dclist1->setFocus();
    goToRow(row);
    key(Qt::Key_Return); // edit
    ASSERT_TRUE(w->dclist1->Text1()->isVisible());
    // Refused codes leave the cell open.
    for (const QString &code : {u"600"_s, u"099"_s, u"154"_s}) {
        SCOPED_TRACE(code.toStdString());
        retype(code);
        key(Qt::Key_Return);
        EXPECT_EQ(w->dclist1->CurrentCol(), 0);
    }
    retype(u"150"_s);
    key(Qt::Key_Return);
    // An accepted code moves the editor from column 0 to the name column 1.
    EXPECT_EQ(w->dclist1->CurrentCol(), 1);
    retype(u"YENI STOK"_s);
    key(Qt::Key_Return);
    // Under the 1,000 scale, "1.5" is stored as 1500 for the previous period, and "2" as 2000 for
    // the current one.
    retype(u"1.5"_s);
    key(Qt::Key_Return);
    retype(u"2"_s);
    key(Qt::Key_Return);
    QCoreApplication::processEvents();

    EXPECT_EQ(w->state().line(150).previous, amount("1500"));
    EXPECT_EQ(w->state().line(150).current, amount("2000"));
    EXPECT_EQ(w->state().line(150).name, u"YENI STOK"_s);
    EXPECT_EQ(w->state().line(15).current, amount("4000"));
    // Group 15 and class 1 show the new sums in the scale.
    const QStringList rows = listed();
    EXPECT_EQ(rows.value(rowOf(u" 15"_s)), u" 15|STOKLAR||1.5||4"_s);
    // ClassTotalRow[1] holds the list index of the class-1 total row.
    EXPECT_EQ(rows.value(w->state().ClassTotalRow[1]), u"|DÖNEN VARLIKLAR TOPLAMI||51.5||64.38"_s);
    // The labels follow the edit in the scale: 62,380 + 2,000 = 64,380 shows as 64.38, and 50,000
    // + 1,500 = 51,500 as 51.50.
    EXPECT_EQ(w->Label2[1]->text(), u"64.38"_s);
    EXPECT_EQ(w->Label2[2]->text(), u"51.50"_s);
}

TEST_F(YblanTest, TheWorkbookHoldsTheStatementAsShownWithItsEdits)
{
    postQuarter();
    openMarch();
    // An edit made in the line table (as a row edit leaves it).
    ASSERT_TRUE(ApplyBalanceSheetEdit(w->state(), u"152"_s, u"ELLE"_s, amount("0"), amount("7")));
    // Command4 writes the workbook, which savedWorkbooks then finds.
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    const QStringList books = savedWorkbooks();
    ASSERT_EQ(books.size(), 1);
    const QMap<QString, WorkbookCell> cells = workbookCells(books.first());
    EXPECT_EQ(cells.value(u"A1"_s).value, u"İşletme Ayrıntılı Bilanço"_s);
    EXPECT_TRUE(cells.value(u"A1"_s).bold);
    EXPECT_EQ(cells.value(u"A2"_s).value, u"DENEME LTD. ( 2024 DÖNEMİ )"_s);
    EXPECT_EQ(cells.value(u"A3"_s).value, u"AKTİF"_s);
    EXPECT_EQ(cells.value(u"H3"_s).value, u"PASİF"_s);
    EXPECT_EQ(cells.value(u"C4"_s).value, u"2023"_s);
    EXPECT_EQ(cells.value(u"E4"_s).value, u"2024"_s);
    EXPECT_EQ(cells.value(u"E4"_s).type, QString());
    EXPECT_EQ(cells.value(u"M4"_s).value, u"Cari Dönem"_s);
    EXPECT_EQ(cells.value(u"A5"_s).value, u"1"_s);
    EXPECT_TRUE(cells.value(u"A5"_s).bold);
    EXPECT_EQ(cells.value(u"A6"_s).value, u" 10"_s);
    EXPECT_FALSE(cells.value(u"A6"_s).bold);
    EXPECT_EQ(cells.value(u"F6"_s).value, u"47500"_s);
    // The edited line is there (the export does not compute anew).
    bool edited = false;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        if (it.value().value == u"ELLE"_s) {
            edited = true;
            // The key with its column letter stripped gives the row number; this relies on
            // single-letter columns.
            const QString row = it.key().mid(1);
            EXPECT_EQ(cells.value(u"E"_s + row).value, u"7"_s);
        }
    EXPECT_TRUE(edited);
    // The liabilities side starts in column H with class 3 at row 5, beside class 1 in column A.
    EXPECT_EQ(cells.value(u"H5"_s).value, u"3"_s);
    EXPECT_TRUE(cells.value(u"H5"_s).bold);
    // The list keeps its side.
    EXPECT_TRUE(w->state().AssetsSide);
    EXPECT_EQ(w->Label2[0]->text(), u"A K T İ F"_s);
}

TEST_F(YblanTest, EscClosesTheWindow)
{
    postQuarter();
    // Esc is tried from the month combo, from a check box and from the list, each in a fresh
    // window.
    for (int where = 0; where < 3; ++where) {
        SCOPED_TRACE(where);
        open();
        QWidget *target = where == 0 ? static_cast<QWidget *>(w->ComboBox2)
                        : where == 1 ? static_cast<QWidget *>(w->CheckBox1[1])
                                     : static_cast<QWidget *>(w->dclist1);
        target->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        delete w.data();
    }
}

TEST_F(YblanTest, PictureOfTheDetailedAssets)
{
    // The color scheme is loaded so the picture shows the colors the program uses.
    ASSERT_TRUE(LoadColorScheme());
    postQuarter();
    openMarch();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-yblan.png"_s));
    // The line names are not cut in their column ("KISA VADELİ YABANCI
    // KAYNA"), on either side.
    EXPECT_EQ(TextsThatDoNotFit(w), QStringList());
    // The fit check is repeated on the liabilities side, whose line names are laid out again.
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    ASSERT_EQ(w->Label2[0]->text(), u"P A S İ F"_s);
    EXPECT_EQ(TextsThatDoNotFit(w), QStringList());
}

// Deleted with the focus inside: the window stops following the focus in
// its own destructor, before QWidget's moves the focus.
TEST_F(YblanTest, DeletedWithTheFocusInsideItsFocusHandlerIsGoneFirst)
{
    open();
    w->ComboBox2->setFocus();
    ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    // deleteWithFocusInside counts the focus changes seen during deletion and reports whether the
    // window was still following them.
    const FocusAtTeardown seen = deleteWithFocusInside(w.data());
    EXPECT_GT(seen.emissions, 0);
    EXPECT_FALSE(seen.windowStillFollowing);
}

} // namespace
