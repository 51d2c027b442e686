// The income statement window ygel driven through its controls: the
// caption deciding the variant (and switching when opened again), the
// first focus computing, listing under a scale, hand-typed amounts and
// refused codes, saving, tax settings that cannot be read (typed amounts
// kept; no save, print or workbook), the previous-period chooser, the
// settings window, the workbook, Esc, and a picture of the detailed
// statement.
#include "statements/ygel.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "core/StatementDefaults.h"
#include "platform/MessageSeam.h"
#include "printing/yzcsetup.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/WindowRegistry.h"
#include "statements/IncomeStatementFile.h"
#include "statements/IncomeTaxSettings.h"
#include "statements/ReflectionRules.h"
#include "statements/StatementsWindows.h"
#include "statements/gtabayr.h"
#include "support/FocusAtTeardown.h"
#include "support/TextFit.h"
#include "support/UnreadableFile.h"
#include "support/ModalDriver.h"
#include "support/ZipEntries.h"

#include "StatementsFixture.h"


#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kSummary = u"İşletme Özet Gelir Tablosu"_s;
const QString kDetailed = u"İşletme Ayrıntılı Gelir Tablosu"_s;

class YgelTest : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        gAmountDecimals = 2;
        gCompanyTitle = u"DENEME LTD."_s;
        QString error;
        ASSERT_TRUE(WriteReflectionRules(DefaultReflectionRules(0), &error));
    }
    void TearDown() override
    {
        delete w.data();
        StatementsTest::TearDown();
    }

    void open(const QString &caption = kDetailed)
    {
        gParameter = caption;
        w = new ygel;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }
    // March chosen, then Enter through the two boxes... and the list gets
    // the focus: the statement is computed.
    void openMarch(const QString &caption = kDetailed)
    {
        open(caption);
        chooseMarch();
        ASSERT_TRUE(w->model().computed);
    }
    // March chosen in the open window and the focus given to the list,
    // which computes the statement.
    void chooseMarch()
    {
        w->ComboBox2->setFocus();
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(w->ComboBox2, Qt::Key_Up);
        ASSERT_EQ(w->ComboBox2->currentText(), u"Mart"_s);
        w->dclist1->setFocus();
        QCoreApplication::processEvents();
    }
    QWidget *target() const
    {
        QWidget *editor = w->dclist1->Text1();
        return editor->isVisible() ? editor : static_cast<QWidget *>(w->dclist1);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(target(), k, m); }
    void type(const QString &text) { QTest::keyClicks(target(), text); }
    void retype(const QString &text)
    {
        key(Qt::Key_End);
        for (qsizetype n = w->dclist1->GetTextBox().size(); n > 0; --n)
            key(Qt::Key_Backspace);
        type(text);
    }
    void goToRow(int row)
    {
        QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(w->dclist1, Qt::Key_Down);
    }
    int rowOf(const QString &code) const
    {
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
            for (int16_t c = 0; c < 6; ++c)
                cells << w->dclist1->Caption(r, c).toText();
            out << cells.join(u'|');
        }
        return out;
    }
    // Types amount into the current-period cell of the account row whose
    // code cell reads code, leaving its code and previous cells as shown.
    void typeCurrentAmount(const QString &code, const QString &amount)
    {
        const int row = rowOf(code);
        ASSERT_NE(row, -1) << code.toStdString();
        w->dclist1->setFocus();
        goToRow(row);
        key(Qt::Key_Return); // edit
        key(Qt::Key_Return); // code kept
        key(Qt::Key_Return); // previous kept
        retype(amount);
        key(Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // What the statement says of income-tax settings that cannot be read.
    static QString unreadTaxSettingsText(const QString &reason)
    {
        return u"Gelir Vergisi Oranları Okunamadı.\n"_s + reason
               + u"\nVergi karşılığı (691) hesaplanamadı: 69 grubu ve dönem net karı boş bırakıldı, "
                 "hesap satırları korundu. Tablo bu haliyle kaydedilemez, yazdırılamaz ve Excel'e "
                 "aktarılamaz."_s;
    }
    QStringList savedWorkbooks() const
    {
        QStringList found;
        QDirIterator it(homeDir(), {u"*.xlsx"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    QPointer<ygel> w;
};

TEST_F(YgelTest, CaptionDecidesTheVariantAndTheControlsStartAsDefined)
{
    ASSERT_TRUE(WriteIniString(u"Tablolar"_s, u"Gelir"_s, CompanyParametersPath(), u"/eski/lomb.dat"_s));
    postQuarter();
    open(kSummary);
    EXPECT_EQ(w->windowTitle(), kSummary);
    EXPECT_TRUE(gParameter.isEmpty());
    EXPECT_EQ(w->ComboBox2->currentText(), u"Aralık"_s);
    EXPECT_EQ(w->ComboBox1->currentText(), u"1"_s);
    EXPECT_FALSE(w->CheckBox1[0]->isChecked());
    EXPECT_TRUE(w->CheckBox1[1]->isChecked());
    EXPECT_TRUE(w->CheckBox1[2]->isChecked());
    EXPECT_EQ(w->xtext1[1]->Text(), u"/eski/lomb.dat"_s);
    EXPECT_EQ(w->dclist1->ListCount(), 0); // nothing computed at load
    // The summary lists the six subtotals and the ten groups whatever the
    // amounts. December: the previous-period file cannot be opened.
    w->dclist1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{u"Önceki Dönem Açılamıyor."_s});
    EXPECT_EQ(w->dclist1->ListCount(), 16);
    EXPECT_EQ(rowOf(u"  600"_s), -1);
    EXPECT_EQ(listed().value(0).section(u'|', 0, 0), u"60"_s);
    // December takes the April sale too.
    EXPECT_EQ(listed().value(2), u"*****|NET SATIŞLAR||||13000"_s);
}

TEST_F(YgelTest, TheDetailedStatementListsItsAccountsInStatementOrder)
{
    postQuarter();
    openMarch();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u" | "_s).toStdString();
    const QStringList rows = listed();
    ASSERT_EQ(rows.size(), 16 + 2);
    EXPECT_EQ(rows[0].section(u'|', 0, 0), u"60"_s);
    EXPECT_EQ(rows[1], u"  600|HESAP 600|||10000|"_s);
    EXPECT_EQ(rows[2].section(u'|', 0, 0), u"61"_s);
    EXPECT_EQ(rows[3], u"*****|NET SATIŞLAR||||10000"_s);
    EXPECT_EQ(rows[4].section(u'|', 0, 0), u"62"_s);
    EXPECT_EQ(rows[5].section(u'|', 0, 0), u"  621"_s);
    EXPECT_EQ(rows.last().section(u'|', 1, 1), u"DÖNEM NET KARI veya ZARARI"_s);
}

TEST_F(YgelTest, OpenedAgainWithTheOtherCaptionItSwitchesCaptionAndVariant)
{
    postQuarter();
    openMarch();
    ASSERT_NE(rowOf(u"  600"_s), -1);
    // What the opener does for a loaded single window: the parameter, then
    // the focus away and back.
    gParameter = kSummary;
    w->ComboBox1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), kSummary);
    EXPECT_FALSE(w->detailed());
    EXPECT_TRUE(gParameter.isEmpty());
    EXPECT_EQ(rowOf(u"  600"_s), -1);
    EXPECT_EQ(w->dclist1->ListCount(), 16);
    gParameter = kDetailed;
    w->dclist1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), kDetailed);
    EXPECT_NE(rowOf(u"  600"_s), -1);
}

TEST_F(YgelTest, SmallAmountsUnderAScaleAreListedEmpty)
{
    postQuarter();
    openMarch();
    w->model().line(621).current = amount("0.4");
    w->ComboBox1->setCurrentIndex(1); // "1,000": totals again and list
    const int row = rowOf(u"  621"_s);
    ASSERT_NE(row, -1);
    EXPECT_EQ(listed().value(row), u"  621|HESAP 621||||"_s);
    // Unticking "Boş Hesaplar Gizlensin" lists the accounts without amounts.
    ASSERT_EQ(rowOf(u"  690"_s), -1);
    QTest::mouseClick(w->CheckBox1[1], Qt::LeftButton, {}, QPoint(6, 9));
    EXPECT_NE(rowOf(u"  690"_s), -1);
}

TEST_F(YgelTest, HandTypedAmountsAreTakenInTheScaleAndRefusedCodesStay)
{
    postQuarter();
    addAccount(u"620"_s);
    openMarch();
    w->ComboBox1->setCurrentIndex(1); // "1,000"
    const int row = rowOf(u"  600"_s);
    ASSERT_NE(row, -1);
    w->dclist1->setFocus();
    goToRow(row);
    key(Qt::Key_Return); // edit
    ASSERT_TRUE(w->dclist1->Text1()->isVisible());
    for (const QString &code : {u"60"_s, u"599"_s, u"700"_s}) {
        SCOPED_TRACE(code.toStdString());
        retype(code);
        key(Qt::Key_Return);
        EXPECT_EQ(w->dclist1->CurrentCol(), 0);
    }
    EXPECT_FALSE(AcceptIncomeStatementCode(u"6000"_s).has_value());
    EXPECT_EQ(AcceptIncomeStatementCode(u" 620 "_s), u"620"_s);
    retype(u"620"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(w->dclist1->CurrentCol(), 2);
    retype(u"1.5"_s);
    key(Qt::Key_Return);
    retype(u"2"_s);
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    // AmountTypedUnderAScaleIsTakenInThatScale
    EXPECT_EQ(w->model().line(620).previous, amount("1500"));
    EXPECT_EQ(w->model().line(620).current, amount("2000"));
    EXPECT_EQ(listed().value(rowOf(u"  620"_s)), u"  620|HESAP 620|1.5||2|"_s);
    // The totals follow: group 62 is -6,500 + 2,000.
    EXPECT_EQ(w->model().line(62).current, amount("-4500"));
}

TEST_F(YgelTest, EditingOneCellKeepsTheOtherUnscaled)
{
    postQuarter();
    openMarch();
    w->model().line(600).previous = amount("1234.5678");
    w->ComboBox1->setCurrentIndex(1);
    const int row = rowOf(u"  600"_s);
    w->dclist1->setFocus();
    goToRow(row);
    key(Qt::Key_Return);
    key(Qt::Key_Return); // code kept
    key(Qt::Key_Return); // previous kept as shown (1.23)
    retype(u"3"_s);
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->model().line(600).previous, amount("1234.5678"));
    EXPECT_EQ(w->model().line(600).current, amount("3000"));
}

TEST_F(YgelTest, SavingWritesGelirDatAndIsRefusedBeforeAStatement)
{
    postQuarter();
    open();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_FALSE(QFile::exists(IncomeStatementFilePath()));
    dialogs.clear();
    delete w.data();
    openMarch();
    dialogs.answer(vbYes);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Tablo Kaydedilecek\nEminmisiniz ?"_s});
    EXPECT_EQ(QFileInfo(IncomeStatementFilePath()).size(), 116 * 120);
    // The next computation offers it.
    dialogs.clear();
    dialogs.answer(vbYes);
    w->ComboBox2->setCurrentIndex(0);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Daha Önceden Kaydedilmiş Tablo Mevcut\nGetirilsin mi ?"_s});
    EXPECT_EQ(w->model().line(600).current, amount("10000"));
}

// The income-tax settings decide line 691: a tarvena.ini that is there
// but cannot be read gives no provision and names the file with the
// system's reason, where the defaults ("Dönem Sonunda") would have left
// March without the tax the company set for every period. What carries
// the provision (group 69, the net result) stays empty and the statement
// is neither saved nor offered as computed; the account lines stay.
TEST_F(YgelTest, RegressionTaxSettingsThatCannotBeReadGiveNoProvision)
{
    postQuarter();
    IncomeTaxSettings settings = DefaultIncomeTaxSettings();
    settings.provision = int(TaxProvisionRule::EveryPeriod);
    ASSERT_TRUE(WriteIncomeTaxSettings(settings));
    for (Unreadable form : kUnreadableForms) {
        SCOPED_TRACE(UnreadableName(form));
        open();
        dialogs.clear();
        QString reason;
        {
            UnreadableFile file(form, IncomeTaxSettingsPath(), tempDir() + u".."_s);
            ASSERT_TRUE(file.ok());
            reason = file.systemError();
            chooseMarch();
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(dialogs.texts(), QStringList{unreadTaxSettingsText(reason)});
            EXPECT_TRUE(w->model().computed);
            EXPECT_FALSE(w->model().totalled);
            EXPECT_EQ(w->model().line(600).current, amount("10000"));
            EXPECT_EQ(w->model().computedTax, Currency());
            EXPECT_EQ(w->model().line(6).current, Currency());
            // Not totalled, nothing to save: the totals are tried again
            // and tell why.
            dialogs.clear();
            QTest::mouseClick(w->Command1, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList{unreadTaxSettingsText(reason)});
            EXPECT_FALSE(QFile::exists(IncomeStatementFilePath()));
        }
        delete w.data();
    }
    // Read, the settings give March its tax.
    openMarch();
    EXPECT_TRUE(w->model().totalled);
    EXPECT_LT(w->model().computedTax, Currency());
}

// Amounts typed into the computed statement are the user's adjustments. A
// tarvena.ini that cannot be read for a moment (a folder in its place)
// when the next row is finished keeps them all: only the provision and
// what carries it are left empty, the list keeps the rows, the next focus
// computes nothing from the vouchers, and the statement is neither
// printed nor exported nor saved until its totals can be worked out.
TEST_F(YgelTest, RegressionTypedAmountsSurviveTaxSettingsThatCannotBeRead)
{
    qputenv("ZIDURARA_NO_OPEN", "1");
    postQuarter();
    openMarch();
    typeCurrentAmount(u"  600"_s, u"2500"_s);
    ASSERT_EQ(w->model().line(600).current, amount("2500"));
    dialogs.clear();
    {
        UnreadableFile file(Unreadable::FolderInItsPlace, IncomeTaxSettingsPath(), tempDir() + u".."_s);
        ASSERT_TRUE(file.ok());
        const QString told = unreadTaxSettingsText(file.systemError());
        typeCurrentAmount(u"  621"_s, u"4500"_s);
        EXPECT_EQ(dialogs.texts(), QStringList{told});
        EXPECT_EQ(w->model().line(600).current, amount("2500"));
        EXPECT_EQ(w->model().line(621).current, amount("4500"));
        EXPECT_TRUE(w->model().computed);
        EXPECT_FALSE(w->model().totalled);
        EXPECT_EQ(listed().value(rowOf(u"  600"_s)), u"  600|HESAP 600|||2500|"_s);
        EXPECT_EQ(listed().value(rowOf(u"  621"_s)), u"  621|HESAP 621|||4500|"_s);
        EXPECT_EQ(listed().last(), u"*****|DÖNEM NET KARI veya ZARARI||||"_s);
        // The next focus of the list computes nothing from the vouchers.
        dialogs.clear();
        w->ComboBox1->setFocus();
        w->dclist1->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->model().line(600).current, amount("2500"));
        EXPECT_EQ(w->model().line(621).current, amount("4500"));
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        // Print, workbook and save are refused, each telling why.
        for (QPushButton *button : {w->Command3, w->Command4, w->Command1}) {
            SCOPED_TRACE(button->objectName().toStdString());
            dialogs.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList{told});
        }
        // So is the list's own workbook key.
        dialogs.clear();
        w->dclist1->setFocus();
        ASSERT_EQ(w->dclist1->CurrentMode(), 1);
        QTest::keyClick(w->dclist1, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(dialogs.texts(), QStringList{told});
        EXPECT_EQ(w->findChild<yzcsetup *>(), nullptr);
        EXPECT_TRUE(savedWorkbooks().isEmpty());
        EXPECT_FALSE(QFile::exists(IncomeStatementFilePath()));
    }
    // Readable again, the print button totals the typed amounts and prints.
    dialogs.clear();
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(w->model().totalled);
    EXPECT_EQ(w->model().line(600).current, amount("2500"));
    EXPECT_EQ(w->model().line(621).current, amount("4500"));
    EXPECT_FALSE(w->model().line(6).current.isZero());
    yzcsetup *settingsDialog = w->findChild<yzcsetup *>();
    ASSERT_NE(settingsDialog, nullptr);
    settingsDialog->reject();
}

TEST_F(YgelTest, PreviousPeriodChooserFillsThePathAndCancelKeepsIt)
{
    open();
    dialogs.answerFile({u"/eski/TEST/lomb.dat"_s});
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    EXPECT_EQ(w->xtext1[1]->Text(), u"/eski/TEST/lomb.dat"_s);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs().value(0).title, u"Önceki Dönem Şirket"_s);
    dialogs.cancelFile();
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    EXPECT_EQ(w->xtext1[1]->Text(), u"/eski/TEST/lomb.dat"_s);
    // Nothing is stored before a December computation opens it.
    EXPECT_EQ(ReadIniString(u"Tablolar"_s, u"Gelir"_s, u"<none>"_s, CompanyParametersPath()), u"<none>"_s);
}

TEST_F(YgelTest, SettingsButtonOpensTheLineTypesAndComputesAgain)
{
    RegisterStatementsWindows();
    postQuarter();
    openMarch();
    SetAccountTab1(u"600"_s, 10);
    bool shown = false;
    onNextModal([&shown](QWidget *modal) {
        shown = modal->objectName() == u"gtabayr"_s || modal->findChild<gtabayr *>();
        modal->close();
    });
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    EXPECT_TRUE(shown);
    // 600 has no effect now: the statement was computed again.
    EXPECT_TRUE(w->model().line(600).current.isZero());
}

TEST_F(YgelTest, TheWorkbookHoldsTheListAsShown)
{
    qputenv("ZIDURARA_NO_OPEN", "1");
    postQuarter();
    openMarch();
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    const QStringList books = savedWorkbooks();
    ASSERT_EQ(books.size(), 1);
    const QMap<QString, WorkbookCell> cells = workbookCells(books.first());
    EXPECT_EQ(cells.value(u"A1"_s).value, kDetailed);
    EXPECT_EQ(cells.value(u"A4"_s).value, u"KOD"_s);
    EXPECT_EQ(cells.value(u"B4"_s).value, u"AÇIKLAMA"_s);
    EXPECT_EQ(cells.value(u"A6"_s).value.trimmed(), u"600"_s);
    EXPECT_EQ(cells.value(u"E6"_s).value, u"10000"_s);
}

TEST_F(YgelTest, EscClosesTheWindow)
{
    postQuarter();
    for (int where = 0; where < 4; ++where) {
        SCOPED_TRACE(where);
        open();
        QWidget *target = where == 0   ? static_cast<QWidget *>(w->ComboBox2)
                          : where == 1 ? static_cast<QWidget *>(w->CheckBox1[1])
                          : where == 2 ? static_cast<QWidget *>(w->xtext1[0]->Text1())
                                       : static_cast<QWidget *>(w->dclist1);
        target->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        delete w.data();
        dialogs.clear();
    }
}

TEST_F(YgelTest, PictureOfTheDetailedStatement)
{
    ASSERT_TRUE(LoadColorScheme());
    postQuarter();
    openMarch();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-ygel.png"_s));
    // The line names are not cut in their column.
    EXPECT_EQ(TextsThatDoNotFit(w), QStringList());
}

// Deleted with the focus inside: the window stops following the focus in
// its own destructor, before QWidget's moves the focus.
TEST_F(YgelTest, DeletedWithTheFocusInsideItsFocusHandlerIsGoneFirst)
{
    openMarch();
    ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    const FocusAtTeardown seen = deleteWithFocusInside(w.data());
    EXPECT_GT(seen.emissions, 0);
    EXPECT_FALSE(seen.windowStillFollowing);
}

} // namespace
