// gridx: the number and date formats, painting that matches GetData,
// the zebra and selection colours, the paging keys and the keys handed
// to the window, column dragging, and the workbook export read back.
#include "printing/gridx.h"

#include "support/ZTest.h"
#include "support/ZipEntries.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// A fixture with the grid sizing and scroll-bar lookup shared by the gridx tests.
class GridxTest : public ZTest {
protected:
    QString documents() const { return homeDir() + QStringLiteral("Documents/"); }
    // A grid showing exactly `lines` data lines.
    static void showLines(gridx &g, int lines, int width = 400)
    {
        // The lines + 1 row heights cover the heading row plus the data lines. With the extra 17
        // pixels, 10 lines give visibleLines() 10.
        g.resize(width, (lines + 1) * g.rowHeight() + 17);
        g.show();
    }
    static QScrollBar *bar(gridx &g, const char *name)
    {
        // Finds a scroll bar by its object name, such as "dik". The result is null if there is no
        // such child.
        return g.findChild<QScrollBar *>(QString::fromLatin1(name));
    }
};

// One formatting case: the stored value, the column type, decimals, grouping and symbol, and the
// text GetData must show.
struct FormatCase {
    const char *name;
    FieldValue value;
    int type, decimals, grouping;
    const char *symbol;
    const char16_t *shown;
};

TEST_F(GridxTest, CellsShowTheirColumnsFormat)
{
    const QDateTime friday(QDate(2024, 3, 8), QTime(14, 5));
    // As the rows show, type 0 is left-aligned text, type 3 a number, types 4 to 14 date and time
    // forms, and 15 is unknown and shows nothing. 0.5 with 2 decimals shows ".50" with no leading
    // zero. Zero shows empty even with a symbol. 1e20 is written out in full. Text in a number
    // column and an integer in a date column show empty, but date-shaped text shows as given.
    const FormatCase cases[] = {
        {"grouped", 1234567.891, 3, 2, 3, "", u"1,234,567.89"},
        {"ungrouped", 1234567.891, 3, 2, 0, "", u"1234567.89"},
        {"half", 0.5, 3, 2, 3, "", u".50"},
        {"negative", int32_t(-12), 3, 2, 3, "", u"-12.00"},
        {"zeroEmpty", int32_t(0), 3, 2, 3, " TL", u""},
        {"symbol", *Currency::fromText(u"1500.5"), 3, 2, 3, " TL", u"1,500.50 TL"},
        {"textNotNumber", FieldValue(u"abc"), 3, 2, 3, "", u""},
        {"largeNumberInFull", 1e20, 3, 2, 3, "", u"100,000,000,000,000,000,000.00"},
        {"smallNumberRounded", 1e-5, 3, 2, 3, "", u".00"},
        {"textLeft", FieldValue(u"Kasa"), 0, 0, 0, "", u"Kasa"},
        {"dateLong", friday, 4, 0, 0, "", u"08.03.2024"},
        {"dateShort", friday, 5, 0, 0, "", u"08.03.24"},
        {"dayMonth", friday, 6, 0, 0, "", u"08.03"},
        {"monthYear", friday, 7, 0, 0, "", u"03.2024"},
        {"monthName", friday, 9, 0, 0, "", u"Mart"},
        {"dayMonthName", friday, 10, 0, 0, "", u"08.Mart.2024"},
        {"weekday", friday, 13, 0, 0, "", u"08.Mart.2024 Cuma"},
        {"time", friday, 14, 0, 0, "", u"14:05"},
        {"dateText", FieldValue(u"01.02.2024"), 4, 0, 0, "", u"01.02.2024"},
        {"notADate", int32_t(45000), 4, 0, 0, "", u""},
        {"unknownType", FieldValue(u"x"), 15, 0, 0, "", u""},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.name);
        gridx g;
        // Grouping 3 puts a comma every three digits. Grouping 0 gives none. The symbol follows
        // the number.
        g.AddColon(QStringLiteral("A"), c.type, 120, uint8_t(c.decimals), uint8_t(c.grouping),
                   QString::fromUtf8(c.symbol));
        g.CreateNewRow();
        g.Add(1, c.value);
        EXPECT_EQ(g.GetData(1, 1, true).toText(), QString::fromUtf16(c.shown));
        // Formatting never changes the stored value: GetData without the flag returns exactly what
        // Add stored.
        EXPECT_EQ(g.GetData(1, 1), c.value);
    }
}

// Each visible cell's pixels are those of its GetData text drawn alone.
TEST_F(GridxTest, WhatIsPaintedIsWhatGetDataAnswers)
{
    // Each expected cell is drawn alone on a blank image and compared pixel for pixel with the
    // grid's picture. That picture must use the same font, colours, padding and alignment.
    gridx g;
    g.AddColon(QStringLiteral("Tutar"), 3, 110, 2, 3);
    g.AddColon(QStringLiteral("Tarih"), 13, 170);
    g.AddColon(QStringLiteral("Açıklama"), 0, 90);
    const QDate d(2024, 3, 8);
    for (int i = 1; i <= 3; ++i) {
        g.CreateNewRow();
        g.Add(1, 1234567.891 * i);
        g.Add(2, d.addDays(i));
        g.Add(3, i == 2 ? GridxBold : 0, QStringLiteral("Satır %1").arg(i));
    }
    showLines(g, 5);
    g.Refresh();
    const QImage &pic = g.picture();
    const QColor odd(240, 240, 240), even(Qt::white), oddFore(Qt::black), evenFore(50, 50, 50);
    int x = 0;
    for (int kol = 1; kol <= 3; ++kol) {
        const int w = g.model().column(kol).width;
        for (int row = 1; row <= 3; ++row) {
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(row).arg(kol).toStdString());
            // Columns are separated by one pixel, so x grows by width + 1. Data row r starts at
            // the heading height plus r − 1 row heights.
            const QRect r(x, g.headingHeight() + (row - 1) * g.rowHeight(), w, g.rowHeight());
            QImage expected(r.size(), QImage::Format_RGB32);
            // Odd rows are (240, 240, 240) with black text. Even rows are white with (50, 50, 50)
            // text.
            expected.fill(row % 2 ? odd : even);
            QPainter p(&expected);
            QFont f(pic.isNull() ? QFont() : g.font());
            f = QFont(QStringLiteral("DejaVu Sans"));
            f.setPointSizeF(9);
            f.setBold(kol == 3 && row == 2);
            p.setFont(f);
            p.setPen(row % 2 ? oddFore : evenFore);
            // Only the number column is right-aligned, and the text is inset 2 pixels on each
            // side.
            const int align = kol == 1 ? Qt::AlignRight : Qt::AlignLeft;
            p.drawText(QRect(QPoint(0, 0), r.size()).adjusted(2, 0, -2, 0), align | Qt::AlignVCenter | Qt::TextSingleLine,
                       g.GetData(row, kol, true).toText());
            p.end();
            EXPECT_EQ(pic.copy(r), expected);
        }
        x += w + 1;
    }
    EXPECT_EQ(g.GetData(1, 2, true).toText(), QStringLiteral("09.Mart.2024 Cumartesi"));
}

TEST_F(GridxTest, RowsAlternateAndTheSelectionShowsOnlyWithFocus)
{
    gridx g;
    g.AddColon(QStringLiteral("A"), 0, 100);
    for (int i = 0; i < 4; ++i)
        g.CreateNewRow();
    showLines(g, 4);
    auto pixel = [&](int line) {
        // Samples 2 pixels into a line, at x 50, inside the first column.
        return g.picture().pixelColor(50, g.headingHeight() + (line - 1) * g.rowHeight() + 2);
    };
    EXPECT_EQ(pixel(1), QColor(240, 240, 240)); // row 1: odd colours
    EXPECT_EQ(pixel(2), QColor(Qt::white));
    // The heading band is painted pure red.
    EXPECT_EQ(g.picture().pixelColor(50, 2), QColor(255, 0, 0)); // heading
    // Without the focus an arrow key still highlights the new line at once.
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.selectedLine(), 2);
    // The newly selected line is painted (192, 255, 192) at once. The old line goes back to its
    // zebra colour.
    EXPECT_EQ(pixel(2), QColor(192, 255, 192));
    EXPECT_EQ(pixel(1), QColor(240, 240, 240));
    // A redraw without the focus shows no selection.
    g.Refresh();
    EXPECT_EQ(pixel(2), QColor(Qt::white));
}

TEST_F(GridxTest, PagingKeysScrollAndModifiedPagesGoToTheWindow)
{
    gridx g;
    g.AddColon(QStringLiteral("A"), 0, 100);
    for (int i = 0; i < 25; ++i)
        g.CreateNewRow();
    // 25 rows with 10 visible give a highest top of 15, that is 25 − 10.
    showLines(g, 10);
    ASSERT_EQ(g.visibleLines(), 10);
    QScrollBar *dik = bar(g, "dik");
    EXPECT_EQ(dik->maximum(), 15);
    QList<std::pair<int, int>> raised;
    QObject::connect(&g, &gridx::KeyDown,
                     [&](int16_t &code, int16_t &shift) { raised.append({code, shift}); });
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int top;
    } steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, 10}, {Qt::Key_PageDown, Qt::NoModifier, 15},
        {Qt::Key_PageUp, Qt::NoModifier, 5},    {Qt::Key_PageUp, Qt::NoModifier, 0},
        {Qt::Key_End, Qt::ControlModifier, 15}, {Qt::Key_Home, Qt::ShiftModifier, 0},
        {Qt::Key_PageDown, Qt::ShiftModifier, 0}, {Qt::Key_Escape, Qt::NoModifier, 0},
    };
    for (const Step &s : steps) {
        QTest::keyClick(&g, s.key, s.mods);
        EXPECT_EQ(dik->value(), s.top) << "after key " << s.key;
    }
    // Ctrl and Shift pressed alone reach the window too, as 17 and 16.
    const QList<std::pair<int, int>> expected{{17, 2}, {16, 1}, {16, 1}, {34, 1}, {27, 0}};
    EXPECT_EQ(raised, expected);

    // Down on the last visible line scrolls one row; the selection stays.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.selectedLine(), 10);
    EXPECT_EQ(dik->value(), 1);

    // With 8 rows nothing scrolls.
    g.Clear();
    for (int i = 0; i < 8; ++i)
        g.CreateNewRow();
    g.Refresh();
    EXPECT_EQ(dik->maximum(), 0);
}

TEST_F(GridxTest, DraggingChangesAColumnOnlyBeyondFivePixelsAndNeverBelowThree)
{
    struct Drag {
        const char *name;
        int dx;
        int width;
    } drags[] = {{"threePixels", 3, 50}, {"widen", 30, 80}, {"tooNarrow", -60, 50}};
    for (const Drag &d : drags) {
        SCOPED_TRACE(d.name);
        gridx g;
        g.AddColon(QStringLiteral("A"), 0, 50);
        g.AddColon(QStringLiteral("B"), 0, 50);
        g.CreateNewRow();
        showLines(g, 4);
        QWidget *surface = g.findChild<QWidget *>(QStringLiteral("Picture1"));
        // The press is at x 40, inside column 1, which is 50 pixels wide, 3 pixels below the
        // heading.
        const QPoint from(40, g.headingHeight() + 3);
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, from + QPoint(d.dx, 0));
        // A 3-pixel move changes nothing and +30 widens column 1 to 80. −60 would leave −10, so
        // that drag is ignored and the column keeps 50 rather than being clamped. Column 2 never
        // changes.
        EXPECT_EQ(g.model().column(1).width, d.width);
        EXPECT_EQ(g.model().column(2).width, 50);
    }
}

TEST_F(GridxTest, ActiveRowOutsideTheRowsKeepsThePreviousOne)
{
    gridx g;
    g.AddColon(QStringLiteral("A"));
    // Add before any row exists is dropped.
    g.Add(1, QStringLiteral("kayıp")); // before any row: nothing
    g.CreateNewRow();
    g.CreateNewRow();
    g.ActiveRow(1);
    // 0, −1 and 3 with only two rows are all rejected, and the active row stays 1.
    for (int bad : {0, 3, -1}) {
        g.ActiveRow(bad);
        EXPECT_EQ(g.ActiveRow(), 1);
    }
    // Column 0 and column 2 do not exist in this one-column grid, so both adds are dropped. Only
    // column 1 of row 1 gets data.
    g.Add(0, QStringLiteral("x"));
    g.Add(2, QStringLiteral("x"));
    g.Add(1, QStringLiteral("bir"));
    EXPECT_EQ(g.GetData(1, 1).toText(), QStringLiteral("bir"));
    EXPECT_TRUE(g.GetData(1, 0).isEmpty());
    EXPECT_TRUE(g.GetData(1, 2).isEmpty());
    // ListeAdet counts the rows created, not the rows that hold data.
    EXPECT_EQ(g.ListeAdet(), 2);
}

TEST_F(GridxTest, ExportOfAnEmptyGridWritesTitleAndCaptions)
{
    gridx g;
    g.AddColon(QStringLiteral("Hesap Kodu"), 0, 80);
    g.AddColon(QStringLiteral("Borç"), 3, 80, 2, 3);
    // excell on a grid with no rows still saves. The title goes in bold to A1 and the bold
    // captions to row 2, with no message box.
    g.excell(QStringLiteral("Mizan"));
    ASSERT_EQ(g.lastWorkbook(), documents() + QStringLiteral("Mizan.xlsx"));
    const QMap<QString, WorkbookCell> cells = workbookCells(g.lastWorkbook());
    EXPECT_EQ(cells.keys(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"),
                                         QStringLiteral("B2")}));
    EXPECT_EQ(cells.value(QStringLiteral("A1")).value, QStringLiteral("Mizan"));
    EXPECT_TRUE(cells.value(QStringLiteral("A1")).bold);
    EXPECT_EQ(cells.value(QStringLiteral("B2")).value, QStringLiteral("Borç"));
    EXPECT_TRUE(cells.value(QStringLiteral("B2")).bold);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Here data starts at row 3, under the title and caption rows. Text keeps "100" as a string with
// the row's bold and italic flags. The number is written raw and numeric, the date as a day
// number, the time column as "09:30".
TEST_F(GridxTest, ExportWritesValuesByColumnType)
{
    gridx g;
    g.AddColon(QStringLiteral("Kod"), 0, 80);
    g.AddColon(QStringLiteral("Tutar"), 3, 80, 2, 3);
    g.AddColon(QStringLiteral("Tarih"), 4, 80);
    g.AddColon(QStringLiteral("Saat"), 14, 80);
    g.CreateNewRow();
    g.Add(1, GridxBold | GridxItalic, QStringLiteral("100"));
    g.Add(2, 1234567.891);
    g.Add(3, QDate(2024, 3, 8));
    g.Add(4, QDateTime(QDate(2024, 3, 8), QTime(9, 30)));
    g.CreateNewRow();
    g.Add(1, QStringLiteral("Toplam"));
    g.Add(2, QStringLiteral("yok"));
    g.Add(3, QStringLiteral("tarih değil"));
    g.excell(QStringLiteral("Liste"));
    const QMap<QString, WorkbookCell> cells = workbookCells(g.lastWorkbook());
    EXPECT_EQ(cells.value(QStringLiteral("A3")).value, QStringLiteral("100"));
    EXPECT_EQ(cells.value(QStringLiteral("A3")).type, QStringLiteral("s"));
    EXPECT_TRUE(cells.value(QStringLiteral("A3")).bold);
    EXPECT_TRUE(cells.value(QStringLiteral("A3")).italic);
    EXPECT_EQ(cells.value(QStringLiteral("B3")).value, QStringLiteral("1234567.891"));
    EXPECT_EQ(cells.value(QStringLiteral("B3")).type, QString());
    EXPECT_EQ(cells.value(QStringLiteral("C3")).value, QStringLiteral("45359"));
    EXPECT_EQ(cells.value(QStringLiteral("D3")).value, QStringLiteral("09:30"));
    EXPECT_EQ(cells.value(QStringLiteral("A4")).value, QStringLiteral("Toplam"));
    // Text placed in number and date columns gives no cell at all, and neither does the unfilled
    // time cell.
    EXPECT_FALSE(cells.contains(QStringLiteral("B4")));
    EXPECT_FALSE(cells.contains(QStringLiteral("C4")));
    EXPECT_FALSE(cells.contains(QStringLiteral("D4")));
}

// A filled grid as the user sees it, saved beside the tests for a look.
TEST_F(GridxTest, ScreenshotOfAFilledGrid)
{
    gridx g;
    g.AddColon(QStringLiteral("Hesap Kodu"), 0, 90);
    g.AddColon(QStringLiteral("Hesap Adı"), 0, 200);
    g.AddColon(QStringLiteral("Borç"), 3, 110, 2, 3);
    g.AddColon(QStringLiteral("Alacak"), 3, 110, 2, 3);
    g.AddColon(QStringLiteral("Tarih"), 4, 90);
    const char16_t *names[] = {u"KASA", u"Merkez Kasası", u"BANKALAR", u"Ziraat Bankası",
                               u"ALICILAR", u"Şeker A.Ş.", u"Çağdaş Gıda Ltd.", u"SATICILAR"};
    for (int i = 0; i < 8; ++i) {
        g.CreateNewRow();
        const bool main = i % 2 == 0;
        g.Add(1, main ? GridxBold : 0, QStringLiteral("%1%2").arg(100 + i * 10).arg(main ? "" : ".01"));
        g.Add(2, main ? GridxBold : 0, QString::fromUtf16(names[i]));
        g.Add(3, 12500.75 * (i + 1));
        // Column 4 is zero when i is a multiple of 3, and those cells show empty. Row 5 carries
        // the GridxMarked flag.
        g.Add(4, i == 4 ? GridxMarked : 0, i % 3 ? 800.5 * i : 0.0);
        g.Add(5, QDate(2024, 1, 31).addDays(i * 9));
    }
    g.resize(640, 220);
    g.show();
    // The grid is made active and focused so the selection is painted in the saved picture.
    QApplication::setActiveWindow(&g);
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Down);
    QTest::keyClick(&g, Qt::Key_Down);
    g.Refresh();
    const QString path = QDir::current().filePath(QStringLiteral("gridx-filled.png"));
    ASSERT_TRUE(g.grab().save(path));
    // Row 3's Borç is 12500.75 × 3 = 37502.25, shown grouped as "37,502.25".
    EXPECT_EQ(g.GetData(3, 3, true).toText(), QStringLiteral("37,502.25"));
}
