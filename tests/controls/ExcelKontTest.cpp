// excelkont: a report window's export read back from the saved workbook,
// and what the user sees when no workbook can be written.
#include "controls/excelkont.h"

#include "support/ZTest.h"
#include "support/ZipEntries.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

class ExcelKontTest : public ZTest {
protected:
    // Exports are looked for in the Documents folder under the test's home directory. The trailing
    // slash lets a file name be appended directly.
    QString documents() const { return homeDir() + QStringLiteral("Documents/"); }
};

TEST_F(ExcelKontTest, TheExportLandsInANewWorkbook)
{
    QWidget window;
    excelkont excelkont1(&window);
    window.show();
    // The control stays hidden even when the window holding it is shown.
    EXPECT_FALSE(excelkont1.isVisible());

    ASSERT_TRUE(excelkont1.OpenExcell());
    excelkont1.SetExcell(1, 1, QStringLiteral("MİZAN"), true);
    excelkont1.SetExcell(2, 1, QStringLiteral("100"));
    excelkont1.SetExcell(2, 2, QStringLiteral("KASA"), true, true, true, 0x0000FF);
    // Writing the same cell again with only row, column and data drops the bold, italic, underline
    // and colour set by the line before.
    excelkont1.SetExcell(2, 2, QStringLiteral("Kasa"));             // plain again
    excelkont1.SetExcell(2, 3, 1234.5);
    // The colour is read as 0xBBGGRR, so 0xFF0000 is blue and is saved as the ARGB value FF0000FF
    // checked below.
    excelkont1.SetExcell(2, 3, 1234.5, true, false, false, 0xFF0000); // bold blue
    excelkont1.SetExcell(2, 4, QDate(2003, 1, 31));
    excelkont1.CloseExcell();

    EXPECT_TRUE(dialogs.shown().isEmpty());
    const QString path = documents() + QStringLiteral("Kitap.xlsx");
    const QMap<QString, WorkbookCell> cells = workbookCells(path);
    // Only cells that were written appear, as their A1-style references in sorted order.
    ASSERT_EQ(cells.keys(), (QStringList{"A1", "A2", "B2", "C2", "D2"}));

    EXPECT_EQ(cells["A1"].value, "MİZAN");
    EXPECT_TRUE(cells["A1"].bold);

    // Only row, column and data: plain black text.
    for (const char *ref : {"A2", "B2"}) {
        EXPECT_EQ(cells[ref].type, "s") << ref;
        EXPECT_FALSE(cells[ref].bold) << ref;
        EXPECT_FALSE(cells[ref].italic) << ref;
        EXPECT_FALSE(cells[ref].underline) << ref;
        EXPECT_EQ(cells[ref].color, "") << ref;
    }
    EXPECT_EQ(cells["A2"].value, "100");
    EXPECT_EQ(cells["B2"].value, "Kasa");

    // Numbers carry no cell type, unlike the strings above, which are saved with type s.
    EXPECT_EQ(cells["C2"].type, "");
    EXPECT_EQ(cells["C2"].value, "1234.5");
    EXPECT_TRUE(cells["C2"].bold);
    EXPECT_EQ(cells["C2"].color, "FF0000FF");

    // Dates are saved as day counts from 30 December 1899: 2003-01-01 is 37622, and 30 more days
    // give 37652.
    EXPECT_EQ(cells["D2"].value, "37652");
    EXPECT_EQ(cells["D2"].numberFormat, "dd.mm.yyyy");

    // A second export keeps the first workbook.
    ASSERT_TRUE(excelkont1.OpenExcell());
    excelkont1.SetExcell(1, 1, QStringLiteral("ikinci"));
    excelkont1.CloseExcell();
    EXPECT_EQ(workbookCells(path)["A1"].value, "MİZAN");
    // The second export goes to a numbered name instead of overwriting Kitap.xlsx.
    EXPECT_EQ(workbookCells(documents() + QStringLiteral("Kitap (2).xlsx"))["A1"].value, "ikinci");
}

TEST_F(ExcelKontTest, NoWritableWorkbookShowsTheMessageOnce)
{
    // A file named Documents stands where the folder should be, so no workbook can be saved there.
    writeBytes(homeDir() + QStringLiteral("Documents"), "not a folder");
    excelkont excelkont1;
    EXPECT_FALSE(excelkont1.OpenExcell());
    // The window stops here; calls made anyway write nothing.
    excelkont1.SetExcell(1, 1, QStringLiteral("x"));
    excelkont1.CloseExcell();

    // Only the failed OpenExcell shows a message; the later SetExcell and CloseExcell add none.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Excell Yüklü Değil veya Desteklenmeyen Versiyon"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena"));
    EXPECT_EQ(dialogs.shown()[0].icon, vbQuestion);
    EXPECT_EQ(dialogs.shown()[0].buttons, vbOKOnly);
}

TEST_F(ExcelKontTest, ACellOutsideTheSheetIsRefused)
{
    excelkont excelkont1;
    ASSERT_TRUE(excelkont1.OpenExcell());
    excelkont1.SetExcell(1, 1, QStringLiteral("kalır"));
    excelkont1.SetExcell(0, 1, QStringLiteral("satır 0"));
    // Row 0 and column 16385 lie outside the sheet. Each raises its own message and writes
    // nothing, while A1 is kept.
    excelkont1.SetExcell(1, 16385, QStringLiteral("sütun 16385"));
    excelkont1.CloseExcell();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Geçersiz hücre: satır 0, sütun 1.",
                                            "Geçersiz hücre: satır 1, sütun 16385."}));
    EXPECT_EQ(workbookCells(documents() + QStringLiteral("Kitap.xlsx")).keys(), QStringList{"A1"});
}
