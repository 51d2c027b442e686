// xgrid: a two-page print file against its golden dump, the workbook of
// the second page, one column numbering for data, the screen texts of the
// column types, and the page keys.
#include "printing/xgrid.h"
#include "printing/ReportCells.h"

#include "GoldenHex.h"
#include "PrintTestSupport.h"

#include "support/ZTest.h"
#include "support/ZipEntries.h"

#include <QDir>
#include <QScrollBar>
#include <QTest>

// Same capture routing as the other print tests; fill builds the two-page grid that most tests
// below share.
class XgridTest : public ZTest {
protected:
    QString capture() const { return tempDir() + QStringLiteral("yazici.prn"); }
    QString documents() const { return homeDir() + QStringLiteral("Documents/"); }
    void SetUp() override
    {
        ZTest::SetUp();
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
    }
    // Two pages: a code, a name, an amount with 2 decimals, a date; the
    // second page ends in a total row.
    static void fill(xgrid &g)
    {
        // The last AddColons argument is the print width: 6 + 12 + 9 + 10 plus one blank per
        // column gives the W = 41 checked later.
        g.AddColons(QStringLiteral("Kod"), 60, 0, 0, 6);
        g.AddColons(QStringLiteral("Ünvan"), 140, 0, 0, 12);
        g.AddColons(QStringLiteral("Tutar"), 90, 3, 0, 9);
        g.AddColons(QStringLiteral("Tarih"), 80, 6, 0, 10);
        g.NewPage(QStringLiteral("Ocak 2024"), QStringLiteral("Şube: Merkez"));
        g.CreateRow();
        g.Add(0, QStringLiteral("120.01"));
        g.Add(1, QStringLiteral("Şeker A.Ş."));
        g.Add(2, 1234.5);
        g.Add(3, QDate(2024, 1, 31));
        g.CreateRow(2);
        g.Add(0, QStringLiteral("120.02"));
        g.Add(1, QStringLiteral("Çağdaş Gıda Limited"));
        g.Add(2, 123456789.0); // too wide for 9 columns
        g.Add(3, QStringLiteral("tarih değil"));
        g.NewPage(QStringLiteral("Şubat 2024"), QStringLiteral("Şube: Merkez"));
        g.CreateRow();
        // Names match regardless of case, as the A5 and C5 values read back show; "yok" names no
        // column.
        g.AddbyName(QStringLiteral("kod"), QStringLiteral("320.01"));
        g.AddbyName(QStringLiteral("TUTAR"), int32_t(-12));
        g.AddbyName(QStringLiteral("yok"), QStringLiteral("x"));
        g.CreateRow(kXgridTotalRow);
        g.Add(1, QStringLiteral("TOPLAM"));
        // 1234.5 + 123456789 - 12 = 123458011.5, the value read back in C6.
        g.Add(2, 1234.5 + 123456789.0 - 12);
    }
};

TEST_F(XgridTest, TwoPagePrintFileMatchesTheGoldenDump)
{
    QWidget host;
    host.setWindowTitle(QStringLiteral("Cari Hesaplar"));
    // The grid takes the host's window title as the print title, printed in capitals.
    xgrid *g = new xgrid(&host);
    fill(*g);
    g->yazdosprint();
    const QByteArray bytes = readBytes(capture());
    EXPECT_EQ(hexDump(bytes), goldenHex(QStringLiteral("xgrid-two-pages"), bytes));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(QDir(tempDir()).entryList({QStringLiteral("prn*.tmp")}).isEmpty());
    // The amounts take their column's decimals; a too wide one prints "#".
    const QList<QByteArray> lines = rawLines(bytes);
    ASSERT_GE(lines.size(), 10);
    EXPECT_TRUE(lines[7].contains(" 1,234.50 ")) << lines[7].constData();
    // 123456789 with two decimals needs 14 characters, so the 9-wide column is filled with 9
    // hashes.
    EXPECT_TRUE(lines[8].contains(" ######### ")) << lines[8].constData();
    // Page one ends with a form feed line wrapped in \x0F and \x12.
    EXPECT_EQ(lines[9], QByteArray("\x0F\x0C\x12", 3));
    // The title: the caption in capitals, centred over W = 41.
    EXPECT_EQ(lines[1], QByteArray("\x1B\x47\x0F              CAR\x98 HESAPLAR              \x12\x1B\x48"));
}

TEST_F(XgridTest, WorkbookOfTheSecondPage)
{
    xgrid g;
    fill(g);
    // Index 1 picks the second page: its two page texts go to rows 2 and 3, headings to row 4, its
    // one row to 5 and the total to 6.
    g.yazexcell(QStringLiteral("Cari Hesaplar"), 1);
    ASSERT_EQ(g.lastWorkbook(), documents() + QStringLiteral("Cari Hesaplar.xlsx"));
    const QMap<QString, WorkbookCell> cells = workbookCells(g.lastWorkbook());
    struct Expect {
        const char *ref;
        const char16_t *value;
        bool bold;
    } expected[] = {
        {"A1", u"Cari Hesaplar", true}, {"A2", u"Şubat 2024", true}, {"A3", u"Şube: Merkez", true},
        {"A4", u"Kod", true},           {"D4", u"Tarih", true},      {"A5", u"320.01", false},
        {"C5", u"-12", false},          {"B6", u"TOPLAM", false},    {"C6", u"123458011.5", false},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.ref);
        const WorkbookCell c = cells.value(QString::fromLatin1(e.ref));
        EXPECT_EQ(c.value, QString::fromUtf16(e.value));
        EXPECT_EQ(c.bold, e.bold);
        EXPECT_FALSE(c.italic);
    }
    EXPECT_FALSE(cells.contains(QStringLiteral("A7")));
    // Nothing was added to the Tarih column on that row, so D5 is absent instead of empty.
    EXPECT_FALSE(cells.contains(QStringLiteral("D5")));
}

// data counts columns from 1 in both directions, as CurrentColon does.
TEST_F(XgridTest, DataCountsColumnsFromOneBothWays)
{
    xgrid g;
    fill(g);
    // Rows are numbered across all pages: row 3 is the first row of page two, so data(3, 3) is its
    // TUTAR value.
    EXPECT_EQ(g.CurrentColon(), 4);
    EXPECT_EQ(g.data(1, 1).toText(), QStringLiteral("120.01"));
    EXPECT_EQ(g.data(3, 3).toText(), QStringLiteral("-12"));
    g.data(3, 2, QStringLiteral("Yeni"));
    EXPECT_EQ(g.data(3, 2).toText(), QStringLiteral("Yeni"));
    g.CurrentRow(3);
    g.CurrentColon(2);
    EXPECT_EQ(g.data().toText(), QStringLiteral("Yeni"));
    // Column 0, column 5 and row 9 fall outside the four columns and three rows and read as empty.
    EXPECT_TRUE(g.data(3, 0).isEmpty());
    EXPECT_TRUE(g.data(3, 5).isEmpty());
    EXPECT_TRUE(g.data(9, 1).isEmpty());
}

struct ScreenCase {
    const char *name;
    FieldValue value;
    int type;
    const char16_t *shown;
};

TEST_F(XgridTest, ScreenTextsByColumnType)
{
    const QDate d(2024, 3, 8);
    const ScreenCase cases[] = {
        {"noDecimals", 1234.5, 1, u"1,235"},   {"oneDecimal", 1234.5, 2, u"1,234.5"},
        {"twoDecimals", 0.5, 3, u".50"},       {"threeDecimals", int32_t(-12), 4, u"-12.000"},
        {"zeroEmpty", int32_t(0), 3, u""},     {"leadingNumber", FieldValue(u"12 TL"), 3, u"12.00"},
        {"textIsZero", FieldValue(u"abc"), 3, u""}, {"longDate", d, 5, u"08 Mart 2024"},
        {"groupedText", FieldValue(u"-1,250.5"), 3, u"-1,250.50"},
        {"exponentText", FieldValue(u"1.5e3 adet"), 1, u"1,500"},
        {"largeNumberInFull", 1e20, 1, u"100,000,000,000,000,000,000"},
        {"shortDate", d, 7, u"08.03.24"},      {"day", d, 9, u"08"},
        {"month", d, 10, u"03"},               {"notDate", FieldValue(u"x"), 6, u""},
        {"text", FieldValue(u"Kasa"), 11, u"Kasa"},
    };
    // Type 1 rounds 1234.5 to 1,235; under type 3 a zero, or a text with no leading number, shows
    // as empty.
    for (const ScreenCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reportcell::xgridText(c.value, c.type), QString::fromUtf16(c.shown));
    }
}

TEST_F(XgridTest, CtrlKeysChangePagesAndStopAtTheEnds)
{
    xgrid g;
    fill(g);
    g.resize(400, 200);
    g.show();
    QWidget *list = g.list();
    // After fill the last page made by NewPage is current.
    EXPECT_EQ(g.CurrentPage(), 2);
    EXPECT_TRUE(g.findChild<QScrollBar *>(QStringLiteral("PageScroll"))->isVisibleTo(&g));
    struct Step {
        Qt::Key key;
        int page;
    } steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 1}, {Qt::Key_PageUp, 2},
                 {Qt::Key_PageUp, 2},   {Qt::Key_Up, 1},        {Qt::Key_Down, 2},
                 {Qt::Key_Home, 1},     {Qt::Key_End, 2}};
    // With Ctrl, PageDown and Up go back a page, PageUp and Down go forward, Home and End jump to
    // the ends, and each stops at page 1 or 2.
    for (const Step &s : steps) {
        QTest::keyClick(list, s.key, Qt::ControlModifier);
        EXPECT_EQ(g.CurrentPage(), s.page) << "after key " << s.key;
    }
}

TEST_F(XgridTest, ColumnsAreFixedOnceAPageExists)
{
    xgrid g;
    g.NewPage(QStringLiteral("a"), QStringLiteral("b")); // no column: nothing
    EXPECT_EQ(g.CurrentPage(), -1);
    g.AddColons(QStringLiteral("A"), 50, 0, 0, 0);
    g.NewPage(QStringLiteral("a"), QStringLiteral("b"));
    // A column added after the first page is ignored, so the model keeps one.
    g.AddColons(QStringLiteral("B"), 50);
    EXPECT_EQ(g.model().columnCount(), 1);
    g.CreateRow();
    // Indexes 1 and -1 are outside the single column, so neither Add stores anything.
    g.Add(1, QStringLiteral("dışarıda"));
    g.Add(-1, QStringLiteral("dışarıda"));
    EXPECT_TRUE(g.data(1, 1).isEmpty());
    // A print width of 0 takes one blank.
    g.setWindowTitle(QStringLiteral("X"));
    g.yazdosprint();
    const QList<QByteArray> lines = rawLines(readBytes(capture()));
    ASSERT_GE(lines.size(), 8);
    // Index 7 is the first data row, as in the two-page dump.
    EXPECT_EQ(lines[7], QByteArray("\x0F \x12"));
}
