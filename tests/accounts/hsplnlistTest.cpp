// The chart list window hsplnlist, driven through its named controls with
// real keys and clicks: the rows by code range and level, bounds typed as
// bare digits, the bound pickers, the keys between the controls, the
// printout (the rows the list shows, after the print dialog) and the
// workbook read back, and a picture of the window.
#include "accounts/hsplnlist.h"

#include "accounts/ChartList.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "platform/GraphicPrinter.h"
#include "printing/wprint.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"

#include "support/ZipEntries.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The text of a PDF as pdftotext lays it out.
QString pdfText(const QString &path)
{
    // pdftotext runs as a separate process. "-layout" keeps each row's columns on one line, and
    // "-" sends the text to standard output, which is read below.
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    // waitForFinished uses its default timeout. A process that cannot start, times out or exits
    // nonzero gives an empty string, so the callers' contains checks fail instead of crashing.
    if (!p.waitForFinished() || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test seeds hesplan through gDatabase, opens one hsplnlist window and drives it with keys
// and clicks. It then reads back the list rows, the bound boxes, the dialogs shown and the files
// written under Documents.
class HsplnlistTest : public CompanyTest {
protected:
    void TearDown() override
    {
        // w is a QPointer, so data() is null once the window has deleted itself (as after Esc in
        // the start box), and deleting null does nothing. This runs before the base TearDown.
        delete w.data();
        CompanyTest::TearDown();
    }
    // Printouts and workbooks are looked for in the home directory's Documents folder. The
    // trailing slash lets a file name be appended directly.
    QString documents() const { return homeDir() + u"Documents/"_s; }
    // grup is the first two characters of the code (substr(?1, 1, 2), so "120-01" stores "12").
    // malbir is always 'AD', tur 'A', calisma 'S' and alt is empty. A null yisim is stored as SQL
    // NULL rather than as text.
    static void addAccount(const QString &kod, const QString &tip, const QString &isim,
                           const QVariant &yisim = u"FOREIGN"_s)
    {
        // A failed ASSERT inside this void helper returns only from the helper; the calling test
        // carries on.
        ASSERT_TRUE(TryExecuteSql(gDatabase,
                                  u"INSERT INTO hesplan (kod, isim, yisim, grup, malbir, tur, tip, "
                                  "calisma, alt) VALUES (?1, ?2, ?3, substr(?1, 1, 2), 'AD', 'A', "
                                  "?4, 'S', '')"_s,
                                  {kod, isim,
                                   yisim.isNull() ? FieldValue::null() : FieldValue(yisim.toString()),
                                   tip}));
    }
    // A small chart: main, group and sub-accounts, and a top class.
    static void addChart()
    {
        // tip T marks the top class "1", A the three-digit main accounts, G the group accounts and
        // M the sub-accounts. Every name is "HESAP " plus the code, and 320-01 is the highest
        // code.
        const struct {
            const char *kod, *tip;
        } chart[] = {{"1", "T"},      {"100", "A"},    {"100-01", "G"},    {"100-01-001", "M"},
                     {"102", "A"},    {"120", "A"},    {"120-01", "G"},    {"120-01-001", "M"},
                     {"320", "A"},    {"320-01", "G"}};
        for (const auto &a : chart)
            addAccount(QString::fromLatin1(a.kod), QString::fromLatin1(a.tip),
                       u"HESAP "_s + QString::fromLatin1(a.kod));
    }
    // The window must be active before key clicks reach its focused widgets, so the test waits for
    // that. Focus starts in the start bound box.
    void open()
    {
        w = new hsplnlist;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->TextBox1->setFocus();
        QCoreApplication::processEvents();
    }
    // Clicks an option on its caption, where a click takes.
    static void choose(QRadioButton *option)
    {
        QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(8, option->height() / 2));
        // The assert makes sure no case runs with the previous option still checked.
        ASSERT_TRUE(option->isChecked());
    }
    // Select-all and Delete clear the box with key events rather than setText, so the window sees
    // the edit as a user makes it. keyClicks then types the text.
    static void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Goes to the list the way the keys lead: Enter on the last option.
    void enterList()
    {
        // A modal window that closed leaves no window active here.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // The assert below accepts focus on dclist1 itself or on any widget inside it. The
        // streamed names of the focus widget, the active window and the modal state explain a
        // failure.
        w->OptionButton1[3]->setFocus();
        QTest::keyClick(w->OptionButton1[3], Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->dclist1->hasFocus() || w->dclist1->isAncestorOf(QApplication::focusWidget()))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none")
            << " active " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none")
            << " modal " << (QApplication::activeModalWidget() ? "yes" : "no");
    }
    // Column 0 of each row is the account code, and the rows are taken in list order.
    QStringList listedCodes() const
    {
        QStringList out;
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            out << w->dclist1->Caption(r, 0).toText();
        return out;
    }

    QPointer<hsplnlist> w;
};

TEST_F(HsplnlistTest, RowsByCodeRangeAndLevel)
{
    addChart();
    open();
    // The window opens with the whole chart and "Tümü", the list empty.
    EXPECT_EQ(w->TextBox1->text(), u"1"_s);
    EXPECT_EQ(w->TextBox2->text(), u"320-01"_s);
    EXPECT_TRUE(w->OptionButton1[3]->isChecked());
    EXPECT_EQ(w->dclist1->ListCount(), 0);
    // option indexes the level buttons: 0 main, 1 group, 2 sub, 3 Tümü. codes is the expected
    // order, separated by blanks. With end "120", the row 120-01 is left out because it sorts
    // after "120".
    const struct {
        const char *name, *start, *end;
        int option;
        const char *codes;
    } cases[] = {
        {"the whole chart", "1", "320-01", 3,
         "1 100 100-01 100-01-001 102 120 120-01 120-01-001 320 320-01"},
        {"an empty end bound lists nothing", "100", "", 3, ""},
        {"an empty start bound lists from the first", "", "100-01", 3, "1 100 100-01"},
        {"sub-accounts of the end bound sort after it", "100", "120", 3, "100 100-01 100-01-001 102 120"},
        {"main accounts", "", "999", 0, "100 102 120 320"},
        {"group accounts", "", "999", 1, "100-01 120-01 320-01"},
        {"sub-accounts", "", "999", 2, "100-01-001 120-01-001"},
        {"the top class only under Tümü", "1", "1", 3, "1"},
        {"the top class is no main account", "1", "1", 0, ""},
        {"a start above the end", "320", "100", 3, ""},
    };
    for (const auto &c : cases) {
        retype(w->TextBox1, QString::fromLatin1(c.start));
        retype(w->TextBox2, QString::fromLatin1(c.end));
        choose(w->OptionButton1[size_t(c.option)]);
        enterList();
        const QString expected = QString::fromLatin1(c.codes);
        EXPECT_EQ(listedCodes(), expected.isEmpty() ? QStringList() : expected.split(u' ')) << c.name;
        // When there are rows, CurSat must be 0. With no rows, CurSat is compared with itself, so
        // nothing is checked.
        EXPECT_EQ(w->dclist1->CurSat(), w->dclist1->ListCount() > 0 ? 0 : w->dclist1->CurSat()) << c.name;
    }
    // Every column holds the account's field as stored.
    retype(w->TextBox1, u"120-01"_s);
    retype(w->TextBox2, u"120-01"_s);
    enterList();
    // The nine columns are code, name, yisim, grup, malbir, tip, tur, calisma and alt; alt was
    // stored as '' and so comes back empty.
    ASSERT_EQ(w->dclist1->ListCount(), 1);
    QStringList cells;
    for (int16_t c = 0; c < 9; ++c)
        cells << w->dclist1->Caption(0, c).toText();
    EXPECT_EQ(cells, (QStringList{u"120-01"_s, u"HESAP 120-01"_s, u"FOREIGN"_s, u"12"_s, u"AD"_s,
                                  u"G"_s, u"A"_s, u"S"_s, QString()}));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HsplnlistTest, BoundsTypedAsBareDigitsAreFormattedWhenTheListGetsTheFocus)
{
    addChart();
    open();
    // "12001" is read as main digits 120 plus group 01, giving "120-01". In "120 01 001 9" the
    // blanks go and the extra 9 is dropped, giving "120-01-001".
    retype(w->TextBox1, u"12001"_s);
    retype(w->TextBox2, u"120 01 001 9"_s);
    // Nothing is applied before the list has the focus.
    EXPECT_EQ(w->TextBox1->text(), u"12001"_s);
    enterList();
    EXPECT_EQ(w->TextBox1->text(), u"120-01"_s);
    EXPECT_EQ(w->TextBox2->text(), u"120-01-001"_s);
    EXPECT_EQ(w->appliedStart(), u"120-01"_s);
    EXPECT_EQ(listedCodes(), (QStringList{u"120-01"_s, u"120-01-001"_s}));
    // Focus coming back without a change does not fill the list again.
    w->dclist1->Clear();
    w->TextBox1->setFocus();
    enterList();
    EXPECT_EQ(w->dclist1->ListCount(), 0);
}

TEST_F(HsplnlistTest, TheKeysLeadFromBoxToBoxAndLeaveTheChoiceAlone)
{
    addChart();
    open();
    choose(w->OptionButton1[1]);
    w->TextBox1->setFocus();
    // Gives the focus widget's objectName, or empty when nothing has focus. The option buttons
    // carry their index in parentheses.
    const auto focus = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    QStringList forward;
    // Six Returns go from the start box through both boxes and the four options into the list. The
    // six Escapes below walk the same path backwards, and the group choice stays checked both
    // ways.
    for (int i = 0; i < 6; ++i) {
        forward << focus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(forward, (QStringList{u"TextBox1"_s, u"TextBox2"_s, u"OptionButton1(0)"_s,
                                    u"OptionButton1(1)"_s, u"OptionButton1(2)"_s,
                                    u"OptionButton1(3)"_s}));
    EXPECT_TRUE(w->dclist1->hasFocus() || w->dclist1->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(w->OptionButton1[1]->isChecked());
    EXPECT_EQ(listedCodes(), (QStringList{u"100-01"_s, u"120-01"_s, u"320-01"_s}));
    QStringList back;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        back << focus();
    }
    EXPECT_EQ(back, (QStringList{u"OptionButton1(3)"_s, u"OptionButton1(2)"_s, u"OptionButton1(1)"_s,
                                 u"OptionButton1(0)"_s, u"TextBox2"_s, u"TextBox1"_s}));
    EXPECT_TRUE(w->OptionButton1[1]->isChecked());
    // Esc in the start box closes the window.
    QTest::keyClick(w->TextBox1, Qt::Key_Escape);
    // Deferred deletes are flushed so that a deleteLater from Esc takes effect and the QPointer
    // becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HsplnlistTest, ThePickersFillTheBoundsAndACancelKeepsThem)
{
    addChart();
    QString answer;
    QStringList presets;
    // The window registered as "Muhpen" records gParameter each time it opens. On the next pass of
    // the event loop it sets gDialogResult to answer and accepts.
    RegisterWindow(u"Muhpen"_s, [&answer, &presets] {
        presets << gParameter;
        auto *d = new QDialog;
        QTimer::singleShot(0, d, [d, &answer] {
            gDialogResult = answer;
            d->accept();
        });
        return d;
    });
    open();
    // " 102 " loses only its leading blank here. The trailing blank stays until the list gets the
    // focus, which trims the box to "102".
    answer = u" 102 "_s;
    QTest::mouseClick(w->Command1[0], Qt::LeftButton);
    EXPECT_EQ(w->TextBox1->text(), u"102 "_s);
    answer = u"120-01"_s;
    QTest::keyClick(w->TextBox2, Qt::Key_F2);
    EXPECT_EQ(w->TextBox2->text(), u"120-01"_s);
    // An all-blank answer is treated as a cancel, so the end bound keeps "120-01".
    answer = u"   "_s;
    QTest::mouseClick(w->Command1[1], Qt::LeftButton);
    EXPECT_EQ(w->TextBox2->text(), u"120-01"_s);
    // Each picker is preset with its box's current text, so the third one receives "120-01", the
    // result of the second pick.
    EXPECT_EQ(presets, (QStringList{u"1"_s, u"320-01"_s, u"120-01"_s}));
    // After each pick the window empties both shared globals.
    EXPECT_EQ(gDialogResult, QString());
    EXPECT_EQ(gParameter, QString());
    enterList();
    EXPECT_EQ(w->TextBox1->text(), u"102"_s);
    EXPECT_EQ(listedCodes(), (QStringList{u"102"_s, u"120"_s, u"120-01"_s}));
}

TEST_F(HsplnlistTest, ThePrintoutHoldsTheRowsTheListShows)
{
    addChart();
    open();
    retype(w->TextBox1, u"100"_s);
    retype(w->TextBox2, u"102"_s);
    enterList();
    ASSERT_EQ(w->dclist1->ListCount(), 4);
    // A bound changed without the list getting the focus again.
    retype(w->TextBox2, u"320"_s);
    // The print dialog cancelled: nothing is printed.
    dialogs.cancelPrinter();
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    EXPECT_EQ(dialogs.printerDialogs().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(documents() + u"HESAP PLANI LİSTESİ.pdf"_s));

    PrinterDialogAnswer answer;
    // Answering with the current printer's name lets the print go through; its output is then
    // looked for as a PDF under Documents.
    answer.printerName = currentPrinter().printerName();
    dialogs.answerPrinter(answer);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    const QString path = documents() + u"HESAP PLANI LİSTESİ.pdf"_s;
    ASSERT_TRUE(QFileInfo::exists(path)) << dialogs.texts().join(u'|').toStdString();
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(u"HESAP PLANI LİSTESİ"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Sayfa : 001"_s)) << text.toStdString();
    // "İsim" holds a character outside Latin-1, so the headings are decoded as UTF-8.
    for (const char *heading : {"Kod", "İsim", "Name", "Grup", "MBr."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    for (const char *code : {"100-01-001", "HESAP 102"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(code))) << code;
    // Accounts outside the applied range 100..102 must not appear in the printout.
    EXPECT_FALSE(text.contains(u"HESAP 120"_s));
    EXPECT_FALSE(text.contains(u"HESAP 320"_s));
    // The bound typed last is still waiting for the list.
    EXPECT_EQ(w->TextBox2->text(), u"320"_s);
    EXPECT_EQ(w->appliedEnd(), u"102"_s);
}

TEST_F(HsplnlistTest, TheWorkbookHoldsTheFiveColumnsOfTheListedRows)
{
    addChart();
    // A null QVariant stores yisim as NULL, and its workbook cell then reads empty, like a missing
    // cell.
    addAccount(u"121"_s, u"A"_s, u"ALACAK SENETLERİ"_s, QVariant()); // no foreign name at all
    open();
    retype(w->TextBox1, u"120"_s);
    retype(w->TextBox2, u"121"_s);
    choose(w->OptionButton1[0]);
    enterList();
    ASSERT_EQ(listedCodes(), (QStringList{u"120"_s, u"121"_s}));
    // F6 from the list writes the workbook and must not open a print dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(dialogs.printerDialogs().isEmpty());
    const QString path = documents() + u"HESAP PLANI LİSTESİ.xlsx"_s;
    EXPECT_EQ(w->wprint1->lastWorkbook(), path);
    const QMap<QString, WorkbookCell> cells = workbookCells(path);
    ASSERT_FALSE(cells.isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(cells.value(u"A1"_s).value, u"HESAP PLANI LİSTESİ"_s);
    // The headings, then one row per listed account.
    int headings = 0;
    // The heading row is searched for in rows 2 to 7, below the title in A1.
    for (int r = 2; r < 8 && headings == 0; ++r)
        if (cells.value(u"A%1"_s.arg(r)).value == u"Kod"_s)
            headings = r;
    ASSERT_GT(headings, 0);
    const auto row = [&](int r) {
        QStringList out;
        for (const char *col : {"A", "B", "C", "D", "E", "F"})
            out << cells.value(QString::fromLatin1(col) + QString::number(r)).value;
        return out;
    };
    EXPECT_EQ(row(headings), (QStringList{u"Kod"_s, u"İsim"_s, u"Name"_s, u"Grup"_s, u"MBr."_s, QString()}));
    EXPECT_EQ(row(headings + 1), (QStringList{u"120"_s, u"HESAP 120"_s, u"FOREIGN"_s, u"12"_s, u"AD"_s, QString()}));
    EXPECT_EQ(row(headings + 2), (QStringList{u"121"_s, u"ALACAK SENETLERİ"_s, QString(), u"12"_s, u"AD"_s, QString()}));
    // The row after the last listed account is empty, so only the listed rows are exported, five
    // columns wide.
    EXPECT_TRUE(row(headings + 3).join(QString()).isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HsplnlistTest, BoundsAreValuesNeverSqlAndLevelsCompareExactly)
{
    // Without a level structure the typed bounds reach the query as they
    // are; quotes and pattern characters are plain characters there.
    addAccount(u"A'1"_s, u"A"_s, u"TIRNAK"_s);
    addAccount(u"A%2"_s, u"A"_s, u"YÜZDE"_s);
    // The level "a" is lowercase, so the Main choice, which compares the level exactly, leaves B
    // out.
    addAccount(u"B"_s, u"a"_s, u"KÜÇÜK HARF"_s);
    const struct {
        const char *name, *start, *end;
        ChartLevelChoice choice;
        const char *codes;
    } cases[] = {
        {"a quote in the start bound", "A'", "A'9", ChartLevelChoice::All, "A'1"},
        {"a percent sign is no pattern", "A%", "A%3", ChartLevelChoice::All, "A%2"},
        {"trailing blanks of the bounds are dropped", "A%2  ", "B  ", ChartLevelChoice::All, "A%2 A'1 B"},
        {"a level in small letters is no main account", "", "Z", ChartLevelChoice::Main, "A%2 A'1"},
    };
    for (const auto &c : cases) {
        QList<ChartListRow> rows;
        ASSERT_EQ(ReadChartList(gDatabase, QString::fromLatin1(c.start), QString::fromLatin1(c.end),
                                c.choice, rows),
                  ChartListRead::Ok)
            << c.name;
        QStringList codes;
        for (const ChartListRow &r : rows)
            codes << r.kod;
        // Every case here expects at least one code, so splitting on blanks never needs an empty
        // list.
        EXPECT_EQ(codes, QString::fromLatin1(c.codes).split(u' ')) << c.name;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(HsplnlistTest, AnEmptyChartListsNothing)
{
    open();
    EXPECT_EQ(w->TextBox1->text(), QString());
    EXPECT_EQ(w->TextBox2->text(), QString());
    enterList();
    EXPECT_EQ(w->dclist1->ListCount(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// A chart larger than the list holds: the list shows what it can, says
// once how many accounts it leaves out, and the workbook and the printout
// still hold every account.
TEST_F(HsplnlistTest, AChartLargerThanTheListIsToldAndPrintedAndExportedWhole)
{
    // i/1000 gives the main digits 00 to 32 and i%1000 the sub digits. For example, i = 32999
    // becomes "132-01-999" with the name "HESAP 32999", the highest code.
    constexpr int kAccounts = 33000;
    ASSERT_TRUE(TryExecuteSql(gDatabase,
                              u"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                              "INSERT INTO hesplan (kod, isim, yisim, grup, malbir, tur, tip, calisma, alt) "
                              "SELECT printf('1%02d-01-%03d', i / 1000, i % 1000), 'HESAP ' || i, '', '10', "
                              "'AD', 'A', 'M', 'S', '' FROM n"_s,
                              {FieldValue(int32_t(kAccounts))}));
    open();
    retype(w->TextBox1, QString());
    retype(w->TextBox2, u"199"_s);
    enterList();
    // The list stops at 32,752 rows. 33000 − 32752 = 248 accounts are left out, and the message
    // saying so is the only dialog shown.
    EXPECT_EQ(w->dclist1->ListCount(), 32752);
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"Liste en fazla 32,752 satır alabilir; 248 satır listede gösterilmiyor."_s});
    const QString last = u"132-01-999"_s;
    // The list's last row is not the chart's last account, because that account is among the ones
    // left out.
    EXPECT_NE(w->dclist1->Caption(32751, 0).toText(), last);

    // The workbook: the headings, then one row per account, the last one too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    const QString book = documents() + u"HESAP PLANI LİSTESİ.xlsx"_s;
    const QMap<QString, WorkbookCell> cells = workbookCells(book);
    ASSERT_FALSE(cells.isEmpty()) << dialogs.texts().join(u'|').toStdString();
    int headings = 0;
    for (int r = 2; r < 8 && headings == 0; ++r)
        if (cells.value(u"A%1"_s.arg(r)).value == u"Kod"_s)
            headings = r;
    ASSERT_GT(headings, 0);
    EXPECT_EQ(cells.value(u"A%1"_s.arg(headings + 1)).value, u"100-01-000"_s);
    // Row headings + 33000 holds the last account and the row after it is missing, so the workbook
    // holds every account exactly once.
    EXPECT_EQ(cells.value(u"A%1"_s.arg(headings + kAccounts)).value, last);
    EXPECT_EQ(cells.value(u"B%1"_s.arg(headings + kAccounts)).value, u"HESAP 32999"_s);
    EXPECT_FALSE(cells.contains(u"A%1"_s.arg(headings + kAccounts + 1)));

    // The printout: every account on its pages, the last one on the last.
    PrinterDialogAnswer answer;
    answer.printerName = currentPrinter().printerName();
    dialogs.answerPrinter(answer);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    const QString pdf = documents() + u"HESAP PLANI LİSTESİ.pdf"_s;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << dialogs.texts().join(u'|').toStdString();
    const QString text = pdfText(pdf);
    // pdftotext separates pages with form feeds. Empty parts are skipped so that pages.last() is
    // the last printed page.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    // A line counts as an account when, after any leading blanks, it starts with a code of the
    // seeded shape followed by whitespace.
    const QRegularExpression accountLine(u"^\\s*1\\d\\d-01-\\d\\d\\d\\s"_s);
    int printed = 0;
    for (const QString &line : text.split(u'\n'))
        if (accountLine.match(line).hasMatch())
            ++printed;
    EXPECT_EQ(printed, kAccounts);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages.last().contains(last)) << pages.last().toStdString();
}

TEST_F(HsplnlistTest, PictureOfTheWindow)
{
    addChart();
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    open();
    enterList();
    QCoreApplication::processEvents();
    // The picture is written to the current directory; the test fails only if the window cannot be
    // saved there.
    const QString file = QDir::currentPath() + u"/screenshot-hsplnlist.png"_s;
    ASSERT_TRUE(w->grab().save(file));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
