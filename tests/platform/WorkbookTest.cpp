// The workbook writer: what lands in the saved .xlsx (cell XML and styles
// read back with libzip), its file names, and refused input.
#include "platform/OutputFiles.h"
#include "platform/Workbook.h"

#include "support/ZTest.h"
#include "support/ZipEntries.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// Gives each test the Documents folder under the test home directory, where saveToDocuments
// writes.
class WorkbookTest : public ZTest {
protected:
    QString documents() const { return homeDir() + QStringLiteral("Documents/"); }
};

TEST_F(WorkbookTest, SavedCellsCarryTheirValuesAndStyles)
{
    Workbook book;
    CellStyle bold;
    bold.bold = true;
    CellStyle boldRed = bold;
    boldRed.color = QColor(255, 0, 0);
    CellStyle italicUnderlined;
    italicUnderlined.italic = true;
    italicUnderlined.underline = true;
    CellStyle money;
    money.numberFormat = QStringLiteral("#,##0.00");

    // Out of order, and B2 written twice: the second write wins whole.
    ASSERT_TRUE(book.setCell(3, 2, 1234567.891, money));
    ASSERT_TRUE(book.setCell(2, 2, QStringLiteral("eski"), italicUnderlined));
    ASSERT_TRUE(book.setCell(1, 1, QStringLiteral("Hesap Kodu"), bold));
    // This second write to row 2, column 2 replaces both value and style. B2 ends up bold and red
    // but neither italic nor underlined, so the earlier italicUnderlined style is not merged in.
    ASSERT_TRUE(book.setCell(2, 2, QStringLiteral("Kasa İşlemleri"), boldRed));
    ASSERT_TRUE(book.setCell(2, 1, QStringLiteral("100"), italicUnderlined));
    ASSERT_TRUE(book.setCell(3, 1, QDate(2003, 12, 31)));
    ASSERT_TRUE(book.setCell(4, 1, 42));
    ASSERT_TRUE(book.setColumnWidth(2, 30));

    QString error;
    const QString path = book.saveToDocuments(QStringLiteral("Mizan"), &error);
    // On success saveToDocuments returns the full path. On failure error is filled, and it is
    // streamed here so it shows in the test output.
    ASSERT_EQ(path, documents() + QStringLiteral("Mizan.xlsx")) << error.toStdString();

    const QMap<QString, WorkbookCell> cells = workbookCells(path);
    // Only written cells appear. QMap sorts the keys as strings, which gives A1 to A4 before B2
    // and B3.
    ASSERT_EQ(cells.keys(), (QStringList{"A1", "A2", "A3", "A4", "B2", "B3"}));

    EXPECT_EQ(cells["A1"].type, "s");
    EXPECT_EQ(cells["A1"].value, "Hesap Kodu");
    EXPECT_TRUE(cells["A1"].bold);
    // An unstyled colour reads back as an empty string, while QColor(255, 0, 0) is stored as
    // "FFFF0000", with the alpha byte first.
    EXPECT_EQ(cells["A1"].color, "");

    EXPECT_EQ(cells["B2"].value, "Kasa İşlemleri");
    EXPECT_TRUE(cells["B2"].bold);
    EXPECT_FALSE(cells["B2"].italic);
    EXPECT_FALSE(cells["B2"].underline);
    EXPECT_EQ(cells["B2"].color, "FFFF0000");

    // A code stays text, not the number 100.
    EXPECT_EQ(cells["A2"].type, "s");
    EXPECT_EQ(cells["A2"].value, "100");
    EXPECT_TRUE(cells["A2"].italic);
    EXPECT_TRUE(cells["A2"].underline);

    // Dates are day numbers from 30 December 1899, shown day first.
    EXPECT_EQ(cells["A3"].type, "");
    EXPECT_EQ(cells["A3"].value, "37986");
    EXPECT_EQ(cells["A3"].numberFormat, "dd.mm.yyyy");

    EXPECT_EQ(cells["B3"].value, "1234567.891");
    EXPECT_EQ(cells["B3"].numberFormat, "#,##0.00");
    EXPECT_EQ(cells["A4"].value, "42");
    EXPECT_FALSE(cells["A4"].bold);

    const QMap<int, double> widths = workbookColumnWidths(path);
    ASSERT_TRUE(widths.contains(2));
    // Only columns given a width appear in the read-back map.
    EXPECT_NEAR(widths[2], 30.7, 0.1); // Excel stores the width with its padding
}

// Saving the same title again never overwrites. Each save picks the next free " (n)" name,
// starting at 2.
TEST_F(WorkbookTest, EachSaveGetsAFreshPlainName)
{
    Workbook book;
    ASSERT_TRUE(book.setCell(1, 1, QStringLiteral("x")));
    QString error;
    EXPECT_EQ(book.saveToDocuments(QStringLiteral("Mizan"), &error), documents() + "Mizan.xlsx");
    EXPECT_EQ(book.saveToDocuments(QStringLiteral("Mizan"), &error), documents() + "Mizan (2).xlsx");
    EXPECT_EQ(book.saveToDocuments(QStringLiteral("Mizan"), &error), documents() + "Mizan (3).xlsx");
    // No temporary file is left beside them.
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// A title is text, never a format: the name beside a taken one is the
// title, " (n)" and the extension, whatever "%" the title holds.
TEST_F(WorkbookTest, RegressionTheNameBesideATakenOneKeepsATitleWithPercentSigns)
{
    // Each title holds "%" sequences that QString::arg would read as placeholders. The expected
    // names are plain concatenation, so the title must never be used as a format.
    const QString titles[] = {u"KDV %1"_s, u"%3 rapor"_s, u"%%"_s, u"50% indirim"_s,
                              u"%1%2%3"_s, u"Mizan %L1 (%2)"_s};
    for (const QString &title : titles) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(output::numberedName(title, 2, u".pdf"_s), title + u" (2).pdf"_s);
        // With an empty extension the name is just the title and " (n)".
        EXPECT_EQ(output::numberedName(title, 13, QString()), title + u" (13)"_s);
        Workbook book;
        ASSERT_TRUE(book.setCell(1, 1, 1));
        QString error;
        EXPECT_EQ(book.saveToDocuments(title, &error), documents() + title + u".xlsx"_s);
        EXPECT_EQ(book.saveToDocuments(title, &error), documents() + title + u" (2).xlsx"_s);
        EXPECT_EQ(book.saveToDocuments(title, &error), documents() + title + u" (3).xlsx"_s);
    }
    // Six titles with three saves each give 18 files in the one folder, none overwritten.
    EXPECT_EQ(QDir(documents()).entryList(QDir::Files | QDir::Hidden).size(), 18);
}

TEST_F(WorkbookTest, TitlesBecomePlainFileNames)
{
    struct Case {
        const char *name;
        QString title, expected;
    } cases[] = {
        {"plain", "Mizan", "Mizan"},
        {"separators", "Mizan 2003/12\\A", "Mizan 2003_12_A"},
        {"reserved characters", "a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"control characters", "a\tb\nc", "a_b_c"},
        {"parent folder", "../../etc/passwd", "_.._etc_passwd"},
        {"only dots", "..", "Rapor"},
        {"blanks", "   ", "Rapor"},
        {"empty", "", "Rapor"},
        {"long", QString(300, u'ş'), QString(100, u'ş')},
    };
    // The expected results show how plainFileBase works. Each slash, backslash, reserved or
    // control character becomes "_", one for one. Leading dots are then dropped:
    // "../../etc/passwd" becomes ".._.._etc_passwd" and then "_.._etc_passwd". A title left empty,
    // or holding only dots or only blanks, falls back to the second argument. A 300-character
    // title is cut to 100.
    for (const Case &c : cases)
        EXPECT_EQ(output::plainFileBase(c.title, QStringLiteral("Rapor")), c.expected) << c.name;
}

// Each refused setCell returns false, fills error and leaves the book as it was. The "text too
// long" and "invalid date" cases aim at A1 and still do not touch "kalır".
TEST_F(WorkbookTest, RefusedCellsChangeNothing)
{
    Workbook book;
    ASSERT_TRUE(book.setCell(1, 1, QStringLiteral("kalır")));
    struct Case {
        const char *name;
        int row, column;
        QVariant value;
    } cases[] = {
        {"row 0", 0, 1, "x"},
        {"column 0", 1, 0, "x"},
        {"row beyond the sheet", Workbook::kMaxRows + 1, 1, "x"},
        {"column beyond the sheet", 1, Workbook::kMaxColumns + 1, "x"},
        {"text too long", 1, 1, QString(Workbook::kMaxTextLength + 1, u'a')},
        {"invalid date", 1, 1, QDate()},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(book.setCell(c.row, c.column, c.value, {}, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    QString error;
    // A width of 256 is refused as well, so the saved file holds no column widths.
    EXPECT_FALSE(book.setColumnWidth(1, 256, &error));
    const QString path = book.saveToDocuments(QStringLiteral("Kitap"), &error);
    ASSERT_FALSE(path.isEmpty());
    const QMap<QString, WorkbookCell> cells = workbookCells(path);
    ASSERT_EQ(cells.keys(), QStringList{"A1"});
    EXPECT_EQ(cells["A1"].value, "kalır");
    EXPECT_TRUE(workbookColumnWidths(path).isEmpty());
}

TEST_F(WorkbookTest, AnUnwritableDocumentsFolderSavesNothing)
{
    // A plain file stands where the Documents folder should be. The save then returns an empty
    // path and sets error.
    writeBytes(homeDir() + QStringLiteral("Documents"), "not a folder");
    Workbook book;
    ASSERT_TRUE(book.setCell(1, 1, 1));
    QString error;
    EXPECT_EQ(book.saveToDocuments(QStringLiteral("Kitap"), &error), QString());
    EXPECT_FALSE(error.isEmpty());
}
