// The preparation worksheet enfhaz driven through its controls with real
// keys: the period dates and their check, the account and date checks, a
// row typed and saved (and saved again as the same record), the stock
// method and the R.O.F.M. question, both panels with their OK, cancel and
// zero divisors, the depreciation asked on save, one and all rows deleted,
// the workbook list read back, the carry-over from another company, Esc,
// and a picture of the window with each panel shown.
#include "inflation/enfhaz.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "inflation/InflationWindows.h"
#include "platform/Database.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/WindowRegistry.h"

#include "shell/ShellFixture.h"
#include "support/WriteFaults.h"
#include "support/ZipEntries.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Parses a literal amount into Currency; it is used only with literals that parse.
Currency amount(const char *text) { return *Currency::fromText(QString::fromLatin1(text)); }

// The fixture sets fiscal year 2004 and two-decimal amounts. 254-01 is put in enfrofm and 252, 253
// and 255 in enfamor. The TEFE values are 5000 for December 2002, 6000 for June 2003, 7000 for
// December 2003 and 3500 for March 2001, so a June 2003 row gets 7000 / 6000 = 1.16667.
class EnfhazTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2004;
        gAmountDecimals = 2;
        for (const char *kod : {"252-01", "253-01", "255-01", "500-01", "153-01", "254-01", "300-01"})
            sql(u"INSERT INTO hesplan (kod, isim) VALUES (?1, ?2)"_s,
                {QString::fromLatin1(kod), u"HESAP "_s + QString::fromLatin1(kod)});
        // Each plan row gets no = max(no) + 1, numbering them from 1 in insert order. 300-01 is in
        // the chart but left out of enfhes.
        for (const char *kod : {"252-01", "253-01", "255-01", "500-01", "153-01", "254-01"})
            sql(u"INSERT INTO enfhes (kod, ykod, no) VALUES (?1, '698', "
                "(SELECT coalesce(max(no), 0) + 1 FROM enfhes))"_s,
                {QString::fromLatin1(kod)});
        sql(u"INSERT INTO enfrofm (kod) VALUES ('254-01')"_s);
        for (const char *kod : {"252-01", "253-01", "255-01"})
            sql(u"INSERT INTO enfamor (kod) VALUES (?1)"_s, {QString::fromLatin1(kod)});
        tefe(2002, 12, 5000);
        tefe(2003, 6, 6000);
        tefe(2003, 12, 7000);
        tefe(2001, 3, 3500);
    }
    void TearDown() override
    {
        // The QPointer is null when the window has already closed and deleted itself.
        delete w.data();
        CompanyTest::TearDown();
    }

    static void sql(const QString &text, const SqlParams &params = {})
    {
        // A failed statement ends only this helper, not the calling test, and prints the SQL.
        ASSERT_TRUE(TryExecuteSql(gDatabase, text, params)) << text.toStdString();
    }
    static void tefe(int year, int month, double value, const char *table = "enftefe")
    {
        // yilay is the year followed by the two-digit month, so (2003, 6) gives "200306". The
        // table argument lets the same helper fill enftkfo.
        sql(u"INSERT INTO %1 (yilay, yil, ay, oran) VALUES (?1, ?2, ?3, ?4)"_s.arg(QString::fromLatin1(table)),
            {QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QChar(u'0')), FieldValue::integer(int16_t(year)),
             FieldValue::byte(uint8_t(month)), FieldValue(value)});
    }
    static void parameters(uint8_t stok, bool amor)
    {
        // Clearing first keeps enfpar at the single row the window reads.
        sql(u"DELETE FROM enfpar"_s);
        sql(u"INSERT INTO enfpar (stok, amor) VALUES (?1, ?2)"_s,
            {FieldValue::byte(stok), FieldValue::boolean(amor)});
    }

    // Opens the window and puts the focus into the grid (the period
    // check runs).
    void open()
    {
        w = new enfhaz;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->dclist1->setFocus();
        QCoreApplication::processEvents();
    }
    QWidget *target() const
    {
        // Keys go to whatever the window has focused, such as the grid's editor or a panel box.
        // When nothing has focus they fall back to the grid.
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : static_cast<QWidget *>(w->dclist1);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(target(), k, m); }
    void type(const QString &text) { QTest::keyClicks(target(), text); }
    // Replaces the open cell's text.
    void retype(const QString &text)
    {
        // End puts the cursor after the text, and one Backspace per character of the editor's text
        // empties it. With an empty argument the helper only clears the cell.
        key(Qt::Key_End);
        for (qsizetype n = w->dclist1->GetTextBox().size(); n > 0; --n)
            key(Qt::Key_Backspace);
        type(text);
    }
    // Goes to a row of the grid and opens its editor.
    void openRow(int row)
    {
        w->dclist1->setFocus();
        // Ctrl+Home goes to the first row, one Down per row follows, and Return opens the editor.
        // Mode 2 is the editing mode the later keys need.
        QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(w->dclist1, Qt::Key_Down);
        QTest::keyClick(w->dclist1, Qt::Key_Return);
        ASSERT_EQ(w->dclist1->CurrentMode(), 2);
    }
    // Opens the editor on the empty row after the last stored one.
    void newRow()
    {
        w->dclist1->setFocus();
        QTest::keyClick(w->dclist1, Qt::Key_End, Qt::ControlModifier);
        // A last row that shows an account is a stored one, so Down moves to the empty row after
        // it.
        if (!w->dclist1->Caption(w->dclist1->CurSat(), 0).toText().isEmpty())
            QTest::keyClick(w->dclist1, Qt::Key_Down);
        QTest::keyClick(w->dclist1, Qt::Key_Return);
        ASSERT_EQ(w->dclist1->CurrentMode(), 2);
        retype(QString()); // a row left unsaved keeps what was typed
    }
    // Types an account, passes the name, a date and an amount, each
    // confirmed with Enter.
    void typeRow(const char *kod, const char *date, const char *tutar)
    {
        newRow();
        type(QString::fromLatin1(kod));
        key(Qt::Key_Return);
        key(Qt::Key_Return); // the name
        type(QString::fromLatin1(date));
        key(Qt::Key_Return);
        // Column 3 is the amount, so reaching it shows that the date was accepted.
        ASSERT_EQ(w->dclist1->CurrentCol(), 3);
        retype(QString::fromLatin1(tutar));
        // This Return saves the row, after which records() shows it.
        key(Qt::Key_Return);
    }
    void typeInto(int box, const QString &text)
    {
        xtext *b = w->xtext1[size_t(box)];
        b->setFocus();
        // processEvents lets the box's focus handling run before the keys reach its inner line
        // edit.
        QCoreApplication::processEvents();
        QTest::keyClicks(b->Text1(), text);
    }

    // "kod|tip|uyg|katsayi|tarih|tutar|sonuc|rofmoran|rofmtutar|kredi|tarih2|tarih3|amortisman|oto".
    static QStringList records()
    {
        QStringList out;
        RecordsetHandle rs;
        // A failed open gives a marker row instead of an empty list, so it cannot pass for an
        // empty table. IsEof is checked first, so an empty enf gives an empty list.
        if (!TryOpenRecordset(gDatabase, rs, u"SELECT * FROM enf ORDER BY oto"_s))
            return {u"(unreadable)"_s};
        while (!IsEof(rs)) {
            QStringList f;
            for (const char *n : {"kod", "tip", "uyg", "katsayi", "tarih", "tutar", "sonuc", "rofmoran",
                                  "rofmtutar", "kredi", "tarih2", "tarih3", "amortisman", "oto"})
                f << ReadField(rs, QString::fromLatin1(n)).toText();
            out << f.join(u'|');
            if (!TryMoveNext(rs))
                break;
        }
        return out;
    }
    QString cell(int row, int col) const { return w->dclist1->Caption(int16_t(row), int16_t(col)).toText(); }

    // The one workbook saved under the home folder.
    QString savedWorkbook() const
    {
        QStringList found;
        QDirIterator it(homeDir(), {u"*.xlsx"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        // Zero or several workbooks give an empty path. That is why the workbook test removes its
        // first file before saving the second.
        return found.size() == 1 ? found[0] : QString();
    }

    QPointer<enfhaz> w;
};

TEST_F(EnfhazTest, PeriodDatesComeFromTheIndexAndLockWhenTheGridIsEntered)
{
    open();
    // 31.12.2003 is the end of the year before fiscal year 2004, whose December index exists. The
    // previous-period box starts at 01.01.1970.
    EXPECT_EQ(w->xtext1[8]->Text(), u"31.12.2003"_s);
    EXPECT_EQ(w->xtext1[9]->Text(), u"01.01.1970"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(w->dclist1->Editable());
    EXPECT_FALSE(w->xtext1[8]->Enabled());
    EXPECT_FALSE(w->xtext1[9]->Enabled());
    // The single grid row is the empty one for entry.
    EXPECT_EQ(w->dclist1->ListCount(), 1);

    // Esc in the grid unlocks the dates and goes to the previous-period box.
    key(Qt::Key_Escape);
    EXPECT_TRUE(w->xtext1[8]->Enabled());
    EXPECT_TRUE(w->xtext1[9]->hasEntryFocus());
    // Deleting the window makes the next open() load again from the changed index table.
    delete w.data();

    // Without December of the year before: the message, 01.01.1970, and
    // a grid that takes no entry.
    sql(u"DELETE FROM enftefe WHERE yilay = '200312'"_s);
    dialogs.clear();
    open();
    EXPECT_EQ(w->xtext1[8]->Text(), u"01.01.1970"_s);
    EXPECT_EQ(dialogs.texts(), (QStringList{u"TEFE Değerleri Girilmemiş"_s,
                                            u"01.01.1970\nEnflasyon TEFE Değeri Eksik"_s}));
    EXPECT_FALSE(w->dclist1->Editable());
}

TEST_F(EnfhazTest, AccountCellChecksTheChartThePlanAndThe500Twins)
{
    open();
    newRow();
    // The cases are an unknown code, a code in the chart but not in the plan, and 500-01. 500-01
    // is accepted with one message each for 502-01 and 503-01 missing from the chart. All three
    // run in turn on the same new row.
    const struct {
        const char *typed;
        QStringList messages;
        int columnAfter;
    } cases[] = {
        {"999-01", {u"Hesap Bulunamadı"_s}, 0},
        {"300-01", {u"Girilen Hesap Enflasyon Planında Belirtilmemiş..."_s}, 0},
        {"500-01",
         {u"Hesap Planında 502-01 Hesabı Açılmamış ....\nHesap Planı Girişinden Açınız.."_s,
          u"Hesap Planında 503-01 Hesabı Açılmamış ....\nHesap Planı Girişinden Açınız.."_s},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        retype(QString::fromLatin1(c.typed));
        key(Qt::Key_Return);
        EXPECT_EQ(dialogs.texts(), c.messages);
        // A refused code leaves the cursor in column 0, so the next case retypes the same cell.
        // The accepted code moves the cursor on to the name column.
        EXPECT_EQ(w->dclist1->CurrentCol(), c.columnAfter);
    }
    // The name column is filled from the chart.
    EXPECT_EQ(w->dclist1->Text(1), u"HESAP 500-01"_s);
}

TEST_F(EnfhazTest, ARowIsSavedWithItsCoefficientAndSavedAgainAsTheSameRecord)
{
    parameters(0, false);
    open();
    typeRow("500-01", "15062003", "1000");
    // The record holds coefficient 7000 / 6000 = 1.16667 and result 1000 × 1.16667 = 1166.67. Both
    // extra dates take the row date, and oto is 1.
    EXPECT_EQ(records(), (QStringList{u"500-01|0|0|1.16667|15.06.2003|1000|1166.67|0|0|0|15.06.2003|15.06.2003|0|1"_s}));
    EXPECT_EQ(cell(0, 4), u"1.16667"_s);
    EXPECT_EQ(cell(0, 5), u"1166.67"_s);
    EXPECT_EQ(cell(0, 6), u"1"_s);
    EXPECT_EQ(w->dclist1->CurSat(), 1); // on to the next, empty row

    // Dates: invalid, after the fiscal year, a month without TEFE; an
    // old date takes the previous period's month.
    newRow();
    type(u"500-01"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    const struct {
        const char *typed;
        const char16_t *message;
    } dates[] = {{"31022003", u"Hatalı Tarih"},
                 {"01012005", u"Hatalı Dönem Girişi Yapıyorsunuz.."},
                 {"01022003", u"Donem TEFE Oranı Girilmemiş"}};
    dialogs.clear();
    for (const auto &d : dates) {
        // Each refused date leaves the cursor in the date column, so the next one replaces it. The
        // expected messages come in the same order as the dates.
        retype(QString::fromLatin1(d.typed));
        key(Qt::Key_Return);
        EXPECT_EQ(w->dclist1->CurrentCol(), 2);
    }
    QStringList expected;
    for (const auto &d : dates)
        expected << QString::fromUtf16(d.message);
    EXPECT_EQ(dialogs.texts(), expected);
    // Esc is repeated until the grid is no longer in edit mode 2.
    while (w->dclist1->CurrentMode() == 2)
        key(Qt::Key_Escape);

    // The first row again: a new amount edits record 1, no second record.
    openRow(0);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return); // the date as it is
    retype(u"2000"_s);
    key(Qt::Key_Return);
    // Still oto 1, now with amount 2000 and result 2000 × 1.16667 = 2333.34.
    EXPECT_EQ(records(), (QStringList{u"500-01|0|0|1.16667|15.06.2003|2000|2333.34|0|0|0|15.06.2003|15.06.2003|0|1"_s}));
}

TEST_F(EnfhazTest, ARowOlderThanThePreviousPeriodTakesThatMonthsIndex)
{
    parameters(0, false);
    open();
    key(Qt::Key_Escape); // to the previous-period box
    QTest::keyClicks(w->xtext1[9]->Text1(), u"31122002"_s);
    // Moving focus back to the grid runs the period check, and the typed date comes back
    // formatted.
    w->dclist1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->xtext1[9]->Text(), u"31.12.2002"_s);
    typeRow("500-01", "10032001", "100");
    // December 2002: 7000 / 5000.
    EXPECT_EQ(cell(0, 4), u"1.4"_s);
    EXPECT_EQ(cell(0, 5), u"140"_s);
}

TEST_F(EnfhazTest, ChangedPeriodDatesTellThatStoredRowsKeepTheirCoefficients)
{
    parameters(0, false);
    open();
    // The row is stored with 1166.67 under the first period dates.
    typeRow("500-01", "15062003", "1000");
    dialogs.clear();
    key(Qt::Key_Escape);
    // Typing a previous period of 31.12.2002 changes the dates the check saw last.
    QTest::keyClicks(w->xtext1[9]->Text1(), u"31122002"_s);
    w->dclist1->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(u"Dönem Tarihleri Değişti."_s));
    // The stored row is as it was.
    EXPECT_EQ(cell(0, 5), u"1166.67"_s);
    // The same dates checked again tell nothing.
    dialogs.clear();
    key(Qt::Key_Escape);
    w->dclist1->setFocus();
    QCoreApplication::processEvents();
    // With the dates unchanged, the second check raises no message.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(EnfhazTest, EscAndF5InAPeriodBoxActOnTheRofmPanelOnlyWhileItIsShown)
{
    open();
    key(Qt::Key_Escape);
    // Esc from the grid lands in the previous-period box.
    ASSERT_TRUE(w->xtext1[9]->hasEntryFocus());
    dialogs.clear();
    // F5 there with Picture2 hidden shows no message, stores no record and keeps the window open.
    QTest::keyClick(w->xtext1[9]->Text1(), Qt::Key_F5);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_FALSE(w->Picture2->isVisible());
    EXPECT_TRUE(records().isEmpty());
    EXPECT_TRUE(w->isVisible());
    // With the panel hidden Esc there closes the window.
    QTest::keyClick(w->xtext1[9]->Text1(), Qt::Key_Escape);
    QTRY_VERIFY(!w); // closed and gone: the next opening loads afresh
}

TEST_F(EnfhazTest, AStockAccountUnderTheSimpleMethodEndsTheRowAtTheDateCell)
{
    // stok 2 is the setting this test pairs with the simple-method message. After it the grid is
    // back in browse mode 1 and nothing is stored.
    parameters(2, false);
    open();
    newRow();
    type(u"153-01"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Stok Enflasyon Hazırlığı İçin Basit Usul Seçildi\nBasit Usul "
                                            "Alanında İşleyiniz.."_s}));
    EXPECT_EQ(w->dclist1->CurrentMode(), 1);
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(EnfhazTest, StockTurnoverPanelDatesTheStockAndRefusesAZeroAverage)
{
    parameters(1, false);
    // October 2003 gets an index, the month of the date the panel is expected to put into the date
    // cell.
    tefe(2003, 10, 6000);
    open();
    newRow();
    type(u"153-01"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    // Passing the name of stock account 153-01 under stok 1 opens Picture1 with focus on its first
    // box.
    ASSERT_TRUE(w->Picture1->isVisible());
    ASSERT_TRUE(w->xtext1[0]->hasEntryFocus());

    // Nothing typed: no average stock, a message, the panel stays.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Dönem Başı ve Dönem Sonu Stok Eksik"_s}));
    EXPECT_TRUE(w->Picture1->isVisible());
    EXPECT_EQ(w->dclist1->Text(3), QString());

    typeInto(0, u"100000"_s);
    typeInto(1, u"140000"_s);
    typeInto(2, u"480000"_s);
    // F5 in the third box takes the panel's figures, closes it and puts 01.10.2003 into the date
    // cell.
    QTest::keyClick(w->xtext1[2]->Text1(), Qt::Key_F5);
    EXPECT_FALSE(w->Picture1->isVisible());
    EXPECT_EQ(w->dclist1->GetTextBox(), u"01.10.2003"_s);
    key(Qt::Key_Return);
    ASSERT_EQ(w->dclist1->CurrentCol(), 3);
    key(Qt::Key_Return);
    ASSERT_EQ(records().size(), 1);
    // The amount is the 140000 typed into the second box. The October index 6000 gives 7000 / 6000
    // = 1.16667, and 140000 × 1.16667 = 163333.8.
    EXPECT_TRUE(records()[0].startsWith(u"153-01|0|0|1.16667|01.10.2003|140000|163333.8|"_s));
    RecordsetHandle rs;
    // The three panel figures are also stored in columns of their own.
    ASSERT_TRUE(TryOpenRecordset(gDatabase, rs, u"SELECT sdhdonbas, sdhdonson, sdhmal FROM enf"_s));
    EXPECT_EQ(ReadField(rs, u"sdhdonbas"_s).toCurrency(), amount("100000"));
    EXPECT_EQ(ReadField(rs, u"sdhdonson"_s).toCurrency(), amount("140000"));
    EXPECT_EQ(ReadField(rs, u"sdhmal"_s).toCurrency(), amount("480000"));
}

TEST_F(EnfhazTest, RofmPanelDeductsTheRofmAmountByTheIncreaseMethod)
{
    parameters(0, false);
    open();
    newRow();
    type(u"254-01"_s);
    key(Qt::Key_Return);
    // The Yes is queued before the Return that brings up the R.O.F.M. question.
    dialogs.answer(vbYes);
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), (QStringList{u"R.O.F.M. Uygulanacak mı?"_s}));
    ASSERT_TRUE(w->Picture2->isVisible());
    // The panel opens on the first method, labelled TEFE Kapanış.
    EXPECT_EQ(w->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(w->Label2[8]->text(), u"TEFE Kapanış"_s);

    // OK with no dates: the first check's message, nothing in the row.
    dialogs.clear();
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Kredi Alım Tarihi Hatalı"_s}));

    typeInto(3, u"5000"_s);
    typeInto(4, u"1000"_s);
    typeInto(5, u"01062003"_s);
    typeInto(6, u"01122003"_s);
    w->xtext1[3]->setFocus(); // leaving the closing-date box shows the figures
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Label3[0]->text(), u"7000"_s);
    EXPECT_EQ(w->Label3[1]->text(), u"6000"_s);
    // 7000 / 6000 − 1 = 0.166666… shows as 0.16666, cut rather than rounded up. 1000 × 0.16666 =
    // 166.66 shows as 167.00, and 5000 − 167 gives 4,833.00.
    EXPECT_EQ(w->Label3[2]->text(), u"0.16666"_s);
    EXPECT_EQ(w->Label3[3]->text(), u"167.00"_s);
    EXPECT_EQ(w->Label3[4]->text(), u"4,833.00"_s);

    // F5 in a panel box accepts the panel: it closes, 4833 becomes the amount, and the date is
    // typed next.
    QTest::keyClick(w->xtext1[3]->Text1(), Qt::Key_F5);
    EXPECT_FALSE(w->Picture2->isVisible());
    EXPECT_EQ(w->dclist1->Text(3), u"4833"_s);
    type(u"15062003"_s);
    key(Qt::Key_Return);
    ASSERT_EQ(w->dclist1->CurrentCol(), 3);
    key(Qt::Key_Return);
    // The result is 4833 × 1.16667 = 5638.516…, stored as 5638.52. The panel's rate, deduction,
    // loan and both dates are kept in the record.
    EXPECT_EQ(records(), (QStringList{u"254-01|0|0|1.16667|15.06.2003|4833|5638.52|0.16666|167|1000|01.06.2003|01.12.2003|0|1"_s}));

    // Opening the stored row again reopens the panel with its figures and
    // asks nothing.
    dialogs.clear();
    openRow(0);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    // A stored R.O.F.M. row reopens the panel directly instead of asking again.
    EXPECT_TRUE(dialogs.texts().isEmpty());
    ASSERT_TRUE(w->Picture2->isVisible());
    EXPECT_EQ(w->xtext1[3]->Value().toDouble(), 5000);
    EXPECT_EQ(w->Label3[4]->text(), u"4,833.00"_s);
    // Esc there cancels: the panel goes, the row is browsed unchanged.
    QTest::keyClick(w->ComboBox1, Qt::Key_Escape);
    EXPECT_FALSE(w->Picture2->isVisible());
    // Mode 1 is browsing, with the stored row left as it was.
    EXPECT_EQ(w->dclist1->CurrentMode(), 1);
}

TEST_F(EnfhazTest, RofmByTkfoNeedsTheRateAndRefusesAZeroOne)
{
    parameters(0, false);
    open();
    newRow();
    type(u"254-01"_s);
    key(Qt::Key_Return);
    dialogs.answer(vbYes);
    key(Qt::Key_Return);
    ASSERT_TRUE(w->Picture2->isVisible());
    // Index 1 switches to TKFO, which shows box 7 for a year in place of the opening date box 5.
    w->ComboBox1->setCurrentIndex(1);
    EXPECT_TRUE(w->xtext1[7]->isVisible());
    EXPECT_FALSE(w->xtext1[5]->isVisible());
    EXPECT_EQ(w->Label2[10]->text(), u"TEFE/OTKF Oranı"_s);
    // The amount is 20000, the loan 10000 and the year 2003.
    typeInto(3, u"20000"_s);
    typeInto(4, u"10000"_s);
    typeInto(7, u"2003"_s);

    const struct {
        const char *name;
        double tkfo; // < 0: none stored
        const char16_t *message;
    } cases[] = {
        {"no TKFO for January", -1, u"Kredi Dönem Yılı TKFO Oranı Bulunamadı"},
        {"a TKFO of zero", 0, u"Kredi Dönem Yılı TKFO Oranı Sıfır"},
    };
    // Each case rewrites enftkfo. A missing or zero TKFO for January 2003 is refused, the panel
    // stays open and column 10 stays empty.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sql(u"DELETE FROM enftkfo"_s);
        if (c.tkfo >= 0)
            tefe(2003, 1, c.tkfo, "enftkfo");
        dialogs.clear();
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf16(c.message)});
        EXPECT_TRUE(w->Picture2->isVisible());
        EXPECT_EQ(w->dclist1->Text(10), QString());
    }

    sql(u"DELETE FROM enftkfo"_s);
    tefe(2003, 1, 0.4, "enftkfo");
    dialogs.clear();
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_FALSE(w->Picture2->isVisible());
    // 7000 over 5000: increase 0.4, over 0.4: 1; the whole loan.
    EXPECT_EQ(w->dclist1->Text(10), u"1"_s);
    EXPECT_EQ(w->dclist1->Text(11), u"10000"_s);
    // 20000 less the whole loan of 10000 leaves 10000 as the amount.
    EXPECT_EQ(w->dclist1->Text(3), u"10000"_s);
    EXPECT_EQ(w->dclist1->Text(14), u"0.4"_s);
    // Columns 16 and 17 get the Decembers of 2003 and 2002, whose indexes are 7000 and 5000.
    EXPECT_EQ(w->dclist1->Text(16), u"01.12.2003"_s);
    EXPECT_EQ(w->dclist1->Text(17), u"01.12.2002"_s);
}

TEST_F(EnfhazTest, DepreciationIsAskedOnSaveForListedAccounts)
{
    // Depreciation is switched on, so the listed accounts ask for a life when saved.
    parameters(0, true);
    // Rows dated 2001 valued in 2003: three years.
    const struct {
        const char *name;
        const char *kod;
        QStringList answers; // "!" cancels
        const char16_t *proposed;
        int asked;
        const char *amortisman; // nullptr: nothing stored
        const char *uyg;
    } cases[] = {
        {"252 proposes 20: 3/20", "252-01", {u"20"_s}, u"20", 1, "30", "20"},
        {"life 2 takes the whole amount", "252-01", {u"2"_s}, u"20", 1, "200", "2"},
        {"253 proposes 10", "253-01", {u"10"_s}, u"10", 1, "60", "10"},
        {"255 proposes 5; 0, blank and 61 are asked again", "255-01",
         {u"0"_s, QString(), u"61"_s, u"60"_s}, u"5", 4, "10", "60"},
        {"a cancelled box saves nothing", "252-01", {u"!"_s}, u"20", 1, nullptr, nullptr},
    };
    // The stored depreciation is 200 × 3 / life, at most 200. Life 20 gives 30, 10 gives 60 and 60
    // gives 10, while life 2 would give 300 and stores 200. uyg keeps the life given.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sql(u"DELETE FROM enf"_s);
        dialogs.clear();
        for (const QString &a : c.answers)
            a == u"!" ? dialogs.cancelInput() : dialogs.answerInput(a);
        open();
        typeRow(c.kod, "10032001", "100"); // 7000 / 3500: 200 adjusted
        int asked = 0;
        // Only input boxes are counted; the other entries are messages such as the closing
        // Amortisman note.
        for (const ShownMessage &m : dialogs.shown())
            if (m.kind == ShownMessage::Input) {
                ++asked;
                EXPECT_EQ(m.title, u"Amortisman Ömrü (Yıl)"_s);
            }
        EXPECT_EQ(asked, c.asked);
        // The first thing shown is the life box, so its proposed text is checked there.
        EXPECT_EQ(dialogs.shown()[0].defaultText, QString::fromUtf16(c.proposed));
        if (!c.amortisman) {
            EXPECT_TRUE(records().isEmpty());
            // A cancelled box leaves no record and clears the row from the grid.
            EXPECT_EQ(cell(0, 0), QString());
        } else {
            ASSERT_EQ(records().size(), 1);
            const QStringList f = records()[0].split(u'|');
            EXPECT_EQ(f[12], QString::fromLatin1(c.amortisman));
            EXPECT_EQ(f[2], QString::fromLatin1(c.uyg));
            EXPECT_EQ(cell(0, 18), QString::fromLatin1(c.amortisman)); // the grid shows it at once
            EXPECT_EQ(dialogs.texts().last(),
                      u"Amortisman = "_s + FormatNumberText(QString::fromLatin1(c.amortisman), 2, 3));
        }
        // Each case starts with enf cleared and a new window.
        delete w.data();
    }
}

TEST_F(EnfhazTest, AStoredLifeIsProposedAndSwitchedOffDepreciationKeepsTheStoredAmount)
{
    // Stored integers are read back at a ten-thousandth, so 1000000 is 100 and 2000000 is 200. The
    // stored life is 7.
    sql(u"INSERT INTO enf (oto, kod, tip, uyg, katsayi, tarih, tutar, sonuc, amortisman) "
        "VALUES (1, '252-01', 0, 7, 2, '2001-03-10', 1000000, 2000000, 123400)"_s);
    parameters(0, true);
    dialogs.answerInput(u"7"_s);
    open();
    openRow(0);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    // The fourth Return saves the unchanged row, which asks for the life with 7 proposed.
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.shown()[0].defaultText, u"7"_s);
    EXPECT_EQ(records()[0].split(u'|')[12], u"85.71"_s); // 3/7 of 200
    delete w.data();

    parameters(0, false);
    dialogs.clear();
    open();
    openRow(0);
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Return);
    // With depreciation off, no life is asked for.
    EXPECT_TRUE(dialogs.texts().isEmpty());
    const QStringList f = records()[0].split(u'|');
    EXPECT_EQ(f[2], u"0"_s);
    // uyg goes back to 0, while the stored 85.71 is kept.
    EXPECT_EQ(f[12], u"85.71"_s);
}

TEST_F(EnfhazTest, DeleteOneRowAndAllRowsOfTheWorksheet)
{
    parameters(0, false);
    sql(u"INSERT INTO enf (oto, kod, tip, tarih, tutar, sonuc) VALUES (1, '252-01', 0, '2003-06-15', 10000, 10000)"_s);
    sql(u"INSERT INTO enf (oto, kod, tip, tarih, tutar, sonuc) VALUES (2, '253-01', 0, '2003-06-15', 20000, 20000)"_s);
    // The 153-01 row has tip 2 and stays out of the grid. ListCount 3 is therefore the two other
    // rows plus the empty entry row.
    sql(u"INSERT INTO enf (oto, kod, tip, tarih, tutar, sonuc) VALUES (3, '153-01', 2, '2003-06-15', 30000, 30000)"_s);
    open();
    ASSERT_EQ(w->dclist1->ListCount(), 3);
    // Delete on the empty last row does nothing.
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
    // The first Delete is refused with No. The second, answered Yes, removes 252-01, so 253-01
    // moves up. Both questions have the same text.
    dialogs.answer(vbNo);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_EQ(records().size(), 3);
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Kayıt Silinecek Eminmisiniz ?"_s, u"Kayıt Silinecek Eminmisiniz ?"_s}));
    EXPECT_EQ(records().size(), 2);
    EXPECT_EQ(cell(0, 0), u"253-01"_s);

    // Ctrl+F7: one unit of work; a failure deletes nothing and says so.
    sql(u"INSERT INTO enf (oto, kod, tip, tarih, tutar, sonuc) VALUES (4, '255-01', 0, '2003-06-15', 1, 1)"_s);
    // The window is reopened so that the grid holds the new 255-01 row.
    delete w.data();
    open();
    dialogs.clear();
    {
        // The second write of the deletion fails. Because all three records remain, the first
        // write did not stay either.
        FailNthWrite fail(2);
        dialogs.answer(vbYes);
        QTest::keyClick(w->dclist1, Qt::Key_F7, Qt::ControlModifier);
    }
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Tüm Kayıtlar Silinecek Eminmisiniz  ????"_s,
                                            u"Kayıtlar Silinemedi.\nHazırlık kayıtları olduğu gibi bırakıldı."_s}));
    EXPECT_EQ(records().size(), 3);
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_F7, Qt::ControlModifier);
    // Ctrl+F7 leaves only the tip 2 row, whose 30000 reads as 3, and the grid holds just the empty
    // row.
    EXPECT_EQ(records(), (QStringList{u"153-01|2|0|0|15.06.2003|3|3|0|0|0|||0|3"_s}));
    EXPECT_EQ(w->dclist1->ListCount(), 1);
}

TEST_F(EnfhazTest, TheWorkbookListHoldsTheRowsWithAPositiveAdjustedAmount)
{
    // An empty sheet: title, headings, totals in row 4.
    open();
    // Command5 writes the workbook under the home folder, where savedWorkbook() finds it.
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    QString path = savedWorkbook();
    ASSERT_FALSE(path.isEmpty());
    QMap<QString, WorkbookCell> cells = workbookCells(path);
    EXPECT_EQ(cells[u"A1"_s].value, u"ENFLASYON DÜZELTMESİ HAZIRLIK RAPORU"_s);
    EXPECT_TRUE(cells[u"A1"_s].bold);
    EXPECT_EQ(cells[u"A1"_s].color, u"FFFF0000"_s);
    EXPECT_EQ(cells[u"D2"_s].value, u"BİLANÇO"_s);
    EXPECT_EQ(cells[u"J3"_s].value, u"ÖMÜR"_s);
    EXPECT_EQ(cells[u"B4"_s].value, u"TOPLAM:"_s);
    // The totals are in row 4, right under the headings, and all 0.
    EXPECT_EQ(cells[u"D4"_s].value, u"0"_s);
    EXPECT_TRUE(cells[u"I4"_s].bold);
    // Removing the first file keeps savedWorkbook() at one match for the second save.
    QFile::remove(path);
    delete w.data();

    // An R.O.F.M. row, a row of zero and one of a negative amount, and a
    // row saved again with a new depreciation.
    sql(u"INSERT INTO enf (oto, kod, tip, uyg, katsayi, tarih, tutar, sonuc, rofmtutar, amortisman) "
        "VALUES (1, '254-01', 0, 0, 1.16667, '2003-06-15', 48330000, 56383800, 1670000, 0)"_s);
    // Amounts of 0 and -10000 keep these two rows out of the workbook list.
    sql(u"INSERT INTO enf (oto, kod, tip, tarih, tutar, sonuc) VALUES (2, '255-01', 0, '2003-06-15', 0, 0)"_s);
    sql(u"INSERT INTO enf (oto, kod, tip, tarih, tutar, sonuc) VALUES (3, '255-01', 0, '2003-07-15', -10000, -10000)"_s);
    sql(u"INSERT INTO enf (oto, kod, tip, uyg, katsayi, tarih, tutar, sonuc, amortisman) "
        "VALUES (4, '252-01', 0, 20, 2, '2001-03-10', 1000000, 2000000, 10000)"_s);
    // Depreciation is on, and 20 is queued as the life asked for when row 4 is saved again.
    parameters(0, true);
    dialogs.answerInput(u"20"_s);
    open();
    openRow(0); // 252-01 comes first
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Return);
    // The new depreciation 200 × 3 / 20 = 30 replaces the stored 10000, which read back as 1.
    ASSERT_EQ(records()[3].split(u'|')[12], u"30"_s);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    path = savedWorkbook();
    cells = workbookCells(path);
    // Row 4 is the first data row: 252-01 with depreciation 30 and life 20.
    EXPECT_EQ(cells[u"A4"_s].value, u"252-01"_s);
    EXPECT_EQ(cells[u"I4"_s].value, u"30"_s);
    EXPECT_EQ(cells[u"J4"_s].value, u"20"_s);
    EXPECT_EQ(cells[u"A5"_s].value, u"254-01"_s);
    // For 254-01, column D shows 5000, the amount 4833 plus the 167 deducted. The result 56383800
    // reads as 5638.38.
    EXPECT_EQ(cells[u"D5"_s].value, u"5000"_s);
    EXPECT_EQ(cells[u"E5"_s].value, u"167"_s);
    EXPECT_EQ(cells[u"F5"_s].value, u"4833"_s);
    EXPECT_EQ(cells[u"H5"_s].value, u"5638.38"_s);
    EXPECT_EQ(cells[u"B6"_s].value, u"TOPLAM:"_s);
    // The totals are 5000 + 100 and 5638.38 + 200, and only 252-01 adds depreciation.
    EXPECT_EQ(cells[u"D6"_s].value, u"5100"_s);
    EXPECT_EQ(cells[u"H6"_s].value, u"5838.38"_s);
    EXPECT_EQ(cells[u"I6"_s].value, u"30"_s);
    // The zero and negative rows are not listed, so row 7 is empty.
    EXPECT_FALSE(cells.contains(u"A7"_s));
}

TEST_F(EnfhazTest, CarryOverAsksForTheFileFirstAndChangesNothingUnlessItRuns)
{
    // The previous period's company.
    ASSERT_TRUE(CloseCompanyDatabase());
    // A second company, ESKI, gets three rows; then TEST is opened with one row of its own.
    gCompanyCode = u"ESKI"_s;
    ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    sql(u"INSERT INTO enf (oto, kod, tip, tarih, tutar, sonuc, rofmoran, rofmtutar) "
        "VALUES (1, '500-01', 0, '2003-05-01', 1000000, 1500000, 0.2, 5000)"_s);
    sql(u"INSERT INTO enf (oto, kod, tip, tarih, tutar, sonuc, rofmoran, rofmtutar) "
        "VALUES (2, '252-01', 0, '2003-05-01', 1000000, 1500000, 0.2, 5000)"_s);
    sql(u"INSERT INTO enf (oto, kod, tip, tarih, tutar, sonuc) VALUES (3, '153-01', 0, '2003-05-01', 1, 1)"_s);
    ASSERT_TRUE(CloseCompanyDatabase());
    // This is the earlier company's data file, picked later through the file dialog.
    const QString previous = dataDir() + u"ESKI/lomb.dat"_s;
    gCompanyCode = u"TEST"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    sql(u"INSERT INTO enf (oto, kod, tip, tarih, tutar, sonuc) VALUES (1, '255-01', 0, '2004-01-01', 10000, 10000)"_s);
    const QStringList before = records();

    open();
    // Cancelled: nothing changes and the window stays.
    dialogs.cancelFile();
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    EXPECT_EQ(records(), before);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // The open company's own file.
    dialogs.answerFile({gDatabase->path()});
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    EXPECT_EQ(records(), before);
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(dialogs.texts().size(), 1);
    // The company's own file is refused with this message, and the records stay as they were.
    EXPECT_TRUE(dialogs.texts()[0].startsWith(u"Açık Şirketin Kendi Dosyası Seçildi.."_s));

    // The previous company: copied, told after the commit, closed.
    dialogs.clear();
    dialogs.answerFile({previous});
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Aktarım Tamamlandı..\nHazırlığa Tekrar Giriş Yapınız.."_s}));
    // QTRY_VERIFY waits until the window is hidden or destroyed after the closing message.
    QTRY_VERIFY(!w || !w->isVisible());
    // TEST's own 255-01 row and the 153-01 row are gone. 500-01 keeps its amount 100 with result
    // 150, while 252-01 takes the earlier result 150 as its amount. The R.O.F.M. figures and the
    // extra dates are cleared, and oto is numbered again from 1.
    EXPECT_EQ(records(),
              (QStringList{u"500-01|0|0|0|01.05.2003|100|150|0|0|0|||0|1"_s,
                           u"252-01|0|0|0|01.05.2003|150|150|0|0|0|||0|2"_s}));
}

TEST_F(EnfhazTest, PicturesOfTheWindowWithEachPanelShown)
{
    ASSERT_TRUE(LoadColorScheme());
    // stok 1 makes 153-01 open the stock panel, and the stored 252-01 row fills the first picture.
    parameters(1, false);
    sql(u"INSERT INTO enf (oto, kod, tip, uyg, katsayi, tarih, tutar, sonuc, amortisman) "
        "VALUES (1, '252-01', 0, 20, 1.16667, '2003-06-15', 10000000, 11666700, 1750000)"_s);
    open();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-enfhaz.png"_s));

    newRow();
    type(u"153-01"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    ASSERT_TRUE(w->Picture1->isVisible());
    typeInto(0, u"100000"_s);
    typeInto(1, u"140000"_s);
    typeInto(2, u"480000"_s);
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-enfhaz-stok.png"_s));
    // Command2 closes the stock panel and returns the grid to mode 1.
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_FALSE(w->Picture1->isVisible());
    EXPECT_EQ(w->dclist1->CurrentMode(), 1);

    newRow();
    type(u"254-01"_s);
    key(Qt::Key_Return);
    dialogs.answer(vbYes);
    key(Qt::Key_Return);
    ASSERT_TRUE(w->Picture2->isVisible());
    typeInto(3, u"5000"_s);
    typeInto(4, u"1000"_s);
    typeInto(5, u"01062003"_s);
    typeInto(6, u"01122003"_s);
    w->xtext1[3]->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-enfhaz-rofm.png"_s));
}

// The stock method and the depreciation switch decide what a saved row
// holds. When enfpar cannot be read (another computer holds the file past
// the wait), the defaults (real method, depreciation on) must not stand
// in for the company's own: the window tells the failed read and closes.
TEST_F(EnfhazTest, RegressionParametersThatCannotBeReadOpenNoWorksheet)
{
    parameters(2, false);
    ASSERT_TRUE(CloseCompanyDatabase());
    // A 50 ms busy wait on this reopen makes the read give up soon while the other connection
    // holds its lock. The timeout is set back to 0 for later opens.
    db::testing::setBusyTimeout(50);
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    db::testing::setBusyTimeout(0);
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + gCompanyCode + u"/lomb.dat"_s));
    // An exclusive transaction on a second connection to the same lomb.dat blocks the window's
    // read of enfpar.
    ASSERT_TRUE(TryExecuteSql(other, u"BEGIN EXCLUSIVE"_s));
    w = new enfhaz;
    w->show();
    QCoreApplication::processEvents();
    // The lock is dropped only after the window has had one round of events to load.
    EXPECT_TRUE(TryExecuteSql(other, u"ROLLBACK"_s));
    TryCloseDatabase(other);
    QCoreApplication::processEvents();
    // The window is either destroyed or hidden, and the read failure message is among those shown.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(dialogs.texts().contains(u"Kayıtlar Okunamadı.\nVeri dosyası başka bir bilgisayarda "
                                         "kullanılıyor olabilir; işlem tamamlanamadı."_s))
        << dialogs.texts().join(u'|').toStdString();
}

TEST_F(EnfhazTest, TheWindowIsRegisteredForTheMenu)
{
    // Registration happens here, and then the window is looked up by its name.
    RegisterInflationWindows();
    EXPECT_TRUE(IsWindowRegistered(u"enfhaz"_s));
}

} // namespace
