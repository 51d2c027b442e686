// The editable list's columns, cells, buffer and host interface: what a
// new list holds, Add, the buffer reads and writes, committing a row,
// appending rows up to the limit, the column search, Clear and the grid
// fonts from the user settings.
#include "DclistHost.h"

#include "platform/SettingsStore.h"
#include "support/TextFit.h"
#include "support/ZTest.h"

#include <QFontMetrics>
#include <QScrollBar>

// Adds nothing to ZTest, whose dialogs record of shown message boxes the tests below read.
class DclistDataTest : public ZTest {};

TEST_F(DclistDataTest, ANewListIsEmptyAndPassive)
{
    DclistHost h;
    dclist &l = *h.list;
    EXPECT_EQ(l.ListCount(), 0);
    EXPECT_EQ(l.ColsCount(), 0);
    // A CurSat of -1 means there is no current row yet.
    EXPECT_EQ(l.CurSat(), -1);
    EXPECT_EQ(l.CurrentMode(), 0);
    // Committing on a list with no columns adds no row and leaves the host log empty.
    l.OkUpdateData();
    EXPECT_EQ(l.ListCount(), 0);
    EXPECT_TRUE(h.log.isEmpty());
}

TEST_F(DclistDataTest, AddTakesOnlyTheKnownLettersInEitherCase)
{
    DclistHost h;
    dclist &l = *h.list;
    // A style must be one known letter: "x", an empty style and the two-letter "AN" are all
    // refused without adding a column.
    l.Add(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("A"), 50, 0, 0, 0, 0);
    l.Add(QString(), QStringLiteral("a"), QStringLiteral("A"), 50, 0, 0, 0, 0);
    l.Add(QStringLiteral("AN"), QStringLiteral("a"), QStringLiteral("A"), 50, 0, 0, 0, 0);
    EXPECT_EQ(l.ColsCount(), 0);
    // The lowercase "n" is accepted and Style returns it as given. The name is stored uppercase
    // (TUTAR), and the seventh argument, 2, is the decimal count.
    l.Add(QStringLiteral("n"), QStringLiteral("tutar"), QStringLiteral("Tutar"), 80, 999, 0, 2, 3);
    EXPECT_EQ(l.ColsCount(), 1);
    EXPECT_EQ(l.Style(), QStringLiteral("n"));
    EXPECT_EQ(l.SectionName(0), QStringLiteral("TUTAR"));
    EXPECT_EQ(l.Baslik(0), QStringLiteral("Tutar"));
    EXPECT_EQ(l.Baslik(5), QString());
    EXPECT_EQ(l.OndaHane(0), 2);
    // curtext formats a number column's text with grouping and the column's two decimals: 1234.5
    // becomes "1,234.50".
    EXPECT_EQ(l.curtext(QStringLiteral("1234.5"), 0), QStringLiteral("1,234.50"));
}

TEST_F(DclistDataTest, WidthsKeepTheirLastFourCharacters)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("a"), QString(), 12345, 0, 0, 0, 0);
    l.Add(QStringLiteral("A"), QStringLiteral("b"), QString(), -5, 0, 0, 0, 0);
    l.Add(QStringLiteral("A"), QStringLiteral("c"), QString(), 110, 0, 0, 0, 0);
    // Width 12345 keeps its last four digits, 2345. A width of -5 reads back as 0, 110 is kept,
    // and an unknown column (3) reads 0.
    EXPECT_EQ(l.Size(0), 2345);
    EXPECT_EQ(l.Size(1), 0);
    EXPECT_EQ(l.Size(2), 110);
    EXPECT_EQ(l.Size(3), 0);
    EXPECT_EQ(l.columnBoxRect(1).width(), 0);
    // Setting a width moves the column's box as well, whose width becomes 90.
    l.Size(2, 90);
    EXPECT_EQ(l.Size(2), 90);
    EXPECT_EQ(l.columnBoxRect(2).width(), 90);
}

TEST_F(DclistDataTest, AddAfterRowsEmptiesEveryCellButKeepsTheCount)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    // Three rows are filled in the single column before a second column is added.
    h.fill({{"ANKARA"}, {"BURSA"}, {"İZMİR"}});
    l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 80, 0, 0, 2, 3);
    EXPECT_EQ(l.ListCount(), 3);
    // The row count stays at 3, but even the first column's texts, such as ANKARA, are emptied.
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(l.Caption(int16_t(r), 0).isEmpty()) << r;
}

TEST_F(DclistDataTest, BufferReadsAndWrites)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    l.Add(QStringLiteral("N"), QStringLiteral("Tutar"), QString(), 80, 0, 0, 2, 3);
    l.Text(1, QStringLiteral("-1,250.50"));
    // The sign of a leading minus is kept.
    EXPECT_EQ(l.Value(1).toDouble(), -1250.5);
    l.Text(1, QString());
    EXPECT_EQ(l.Value(1).toDouble(), 0);
    // Column 7 does not exist, so reading it gives an empty value and writing to column 9 is
    // ignored.
    EXPECT_TRUE(l.Value(7).isEmpty());
    l.Value(1, FieldValue(12.5));
    // Writing 12.5 through Value puts "12.5" in the buffer, with no grouping and no padded
    // decimals.
    EXPECT_EQ(l.Text(1), QStringLiteral("12.5"));
    l.Text(9, QStringLiteral("x"));
    EXPECT_EQ(l.Text(9), QString());

    // An unknown name is ignored both ways, while names match in any case: "AD" writes and "ad"
    // reads column 0.
    l.TextByName(QStringLiteral("yok"), QStringLiteral("x"));
    EXPECT_EQ(l.TextByName(QStringLiteral("yok")), QString());
    l.TextByName(QStringLiteral("AD"), QStringLiteral("Ali"));
    EXPECT_EQ(l.TextByName(QStringLiteral("ad")), QStringLiteral("Ali"));
    EXPECT_EQ(l.Text(0), QStringLiteral("Ali"));
}

// Value and a number column's commit read the buffer with the one
// leading-number reader: thousands separators and an exponent are part of
// the number, as the list and the program write numbers.
TEST_F(DclistDataTest, NumbersAreReadFromTheBufferAsTheyAreWritten)
{
    // "-1,250.50" groups with a comma, yet "12,5" reads as 12, so that comma ends the number. "TL
    // 5" gives 0 because letters come first, and an empty buffer also gives 0.
    struct Case {
        const char *name;
        const char *buffer;
        double number;
    } cases[] = {
        {"grouped with a sign", "-1,250.50", -1250.5},
        {"a small number in exponent form", "1e-05", 0.00001},
        {"a large number in exponent form", "2.5e+15", 2.5e15},
        {"a point first", ".5", 0.5},
        {"a decimal comma ends the number", "12,5", 12},
        {"blanks inside are passed over", "1 234", 1234},
        {"letters first", "TL 5", 0},
        {"empty", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so no buffer or row is left over from the case before.
        DclistHost h;
        dclist &l = *h.list;
        l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 80, 0, 0, 2, 3);
        l.Text(0, QString::fromUtf8(c.buffer));
        EXPECT_DOUBLE_EQ(l.Value(0).toDouble(), c.number);
        // Committing row 0 stores the same number that Value read from the buffer.
        l.OkUpdateData(0);
        EXPECT_DOUBLE_EQ(l.Caption(0, 0).toDouble(), c.number);
    }
}

// A number written with Value comes back the same, however small or large.
TEST_F(DclistDataTest, ValueWrittenAndReadBackKeepsTheNumber)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 80, 0, 0, 2, 3);
    for (const double v : {1e-5, 2.5e15, -1250.5, 0.1}) {
        l.Value(0, FieldValue(v));
        // The buffer text is printed when a check fails; it may hold exponent form, which the
        // reader takes.
        EXPECT_DOUBLE_EQ(l.Value(0).toDouble(), v) << l.Text(0).toStdString();
    }
}

TEST_F(DclistDataTest, OkUpdateDataStoresByColumnType)
{
    DclistHost h;
    dclist &l = *h.list;
    // An S column keeps only "B" of "Borç". An empty N buffer stores the number 0.0, while the B
    // column stores "12.50" as text, not as a number.
    l.Add(QStringLiteral("S"), QStringLiteral("ba"), QString(), 30, 1, 0, 0, 0);
    l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 80, 0, 0, 2, 3);
    l.Add(QStringLiteral("B"), QStringLiteral("bakiye"), QString(), 80, 0, 0, 2, 3);
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 80, 0, 0, 0, 0);
    l.Text(0, QStringLiteral("Borç"));
    l.Text(1, QString());
    l.Text(2, QStringLiteral("12.50"));
    l.Text(3, QStringLiteral("Kasa"));
    l.OkUpdateData(0);
    EXPECT_EQ(l.Caption(0, 0), FieldValue(QStringLiteral("B")));
    EXPECT_EQ(l.Caption(0, 1), FieldValue(0.0));
    EXPECT_EQ(l.Caption(0, 2), FieldValue(QStringLiteral("12.50")));
    EXPECT_EQ(l.Caption(0, 3), FieldValue(QStringLiteral("Kasa")));
    EXPECT_EQ(l.ListCount(), 1);
    // Committing a window row below the last row extends the list.
    l.OkUpdateData(3);
    EXPECT_EQ(l.ListCount(), 4);
    l.Text(1, QStringLiteral("1234.5"));
    l.OkUpdateData(1);
    EXPECT_EQ(l.Caption(1, 1).toDouble(), 1234.5);
}

TEST_F(DclistDataTest, CaptionChecksItsBoundsAndRepaintsTheRow)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QString(), 80, 0, 0, 2, 3);
    // The window shows rows 0 to 9.
    EXPECT_EQ(l.windowLastRow(), 9);
    // Caption writes the cell and repaints its row, so row 9 shows the formatted "1,234.50".
    l.Caption(9, 0, FieldValue(1234.5));
    EXPECT_EQ(h.shown(9, 0), QStringLiteral("1,234.50"));
    // Row 10 lies past the window's last row and column 1 does not exist, so both writes are
    // ignored and both reads give an empty value.
    l.Caption(10, 0, FieldValue(1.0));
    l.Caption(0, 1, FieldValue(1.0));
    EXPECT_TRUE(l.Caption(10, 0).isEmpty());
    EXPECT_TRUE(l.Caption(0, 1).isEmpty());
    // CaptionByName ignores an unknown name and matches "TUTAR" in any case, but it writes without
    // repainting the row.
    l.CaptionByName(9, QStringLiteral("yok"), FieldValue(2.0));
    l.CaptionByName(9, QStringLiteral("TUTAR"), FieldValue(2.0));
    EXPECT_EQ(l.CaptionByName(9, QStringLiteral("tutar")).toDouble(), 2.0);
    EXPECT_EQ(h.shown(9, 0), QStringLiteral("1,234.50")); // CaptionByName never repaints
}

TEST_F(DclistDataTest, AFullListCountsTheRowsItRefusesAndTellsTheirNumberOnceAfterTheFeed)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    // CreateNewCaption returns the index of the new row, starting at 0; 0 to 32751 gives 32752
    // rows at most.
    EXPECT_EQ(l.CreateNewCaption(), 0);
    EXPECT_EQ(l.DikeyMaxValue(), 0);
    for (int i = 1; i <= 32751; ++i)
        ASSERT_EQ(l.CreateNewCaption(), i);
    // The scroll maximum is the last row less 9, for a window of ten rows: 32751 - 9 = 32742.
    EXPECT_EQ(l.DikeyMaxValue(), 32751 - 9);
    // A feed of 34,000 rows: the rest are refused without a message
    // while the feed runs.
    for (int i = 32752; i < 34000; ++i)
        ASSERT_EQ(l.CreateNewCaption(), -1);
    EXPECT_EQ(l.ListCount(), 32752);
    EXPECT_EQ(l.RowsNotShown(), 34000 - 32752);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The message gives both counts with grouping, under the title "Tarvena" with the exclamation
    // icon.
    l.TellRowsNotShown();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Liste en fazla 32,752 satır alabilir; 1,248 satır listede gösterilmiyor."));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena"));
    EXPECT_EQ(dialogs.shown()[0].icon, vbExclamation);
    // Told once; rows the host knows of beyond the refused ones add up.
    l.TellRowsNotShown();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(l.CreateNewCaption(), -1);
    // One more row was refused just before this call, so the message counts 40000 + 1 = 40001.
    l.TellRowsNotShown(40000);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].text,
              QStringLiteral("Liste en fazla 32,752 satır alabilir; 40,001 satır listede gösterilmiyor."));
    // A list that was cleared counts afresh; a feed that fits says nothing.
    EXPECT_EQ(l.CreateNewCaption(), -1);
    // Clear resets the refused count to 0, so the next new row is index 0 again and the later tell
    // shows nothing.
    l.Clear();
    EXPECT_EQ(l.RowsNotShown(), 0);
    EXPECT_EQ(l.CreateNewCaption(), 0);
    l.TellRowsNotShown();
    EXPECT_EQ(dialogs.shown().size(), 2);
}

TEST_F(DclistDataTest, FindByNameFindsAndRemembersWhereToGoOn)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("il"), QString(), 100, 0, 0, 0, 0);
    h.fill({{"ANKARA"}, {"KANKA"}});
    // The log is cleared after the mode change so that only the searches are left in it.
    l.ChngMode(1, 0);
    h.log.clear();

    // The column name matches in any case and " ank " finds ANKARA, so blanks around the text and
    // letter case do not matter.
    l.FindByName(QStringLiteral("IL"), QStringLiteral(" ank "), 0, false);
    EXPECT_EQ(l.CurSat(), 0);
    l.FindByName(QStringLiteral("il"), QStringLiteral("anka"));
    EXPECT_EQ(l.CurSat(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    l.FindByName(QStringLiteral("il"), QStringLiteral("ank"), 0, true);
    EXPECT_EQ(l.CurSat(), 0);
    // No row is found here: KANKA holds "ank" but not at its start, so a row must begin with the
    // text to match. The miss shows the information message titled "Tarvena".
    l.FindByName(QStringLiteral("il"), QStringLiteral("ank"), -1, true);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Aranan Kayıt Bulunamadı !"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Tarvena"));
    EXPECT_EQ(dialogs.shown()[0].icon, vbInformation);
    // The next search starts at the top again.
    l.FindByName(QStringLiteral("il"), QStringLiteral("kank"), -1, true);
    EXPECT_EQ(l.CurSat(), 1);
    // A hit also loads the found row into the buffer, so Text(0) reads KANKA.
    EXPECT_EQ(l.Text(0), QStringLiteral("KANKA"));
    EXPECT_EQ(dialogs.shown().size(), 1);
    // An unknown key does nothing.
    l.FindByName(QStringLiteral("yok"), QStringLiteral("x"));
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(DclistDataTest, FindByNameScrollsAFarHitIntoView)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("no"), QString(), 100, 0, 0, 0, 0);
    QList<QList<FieldValue>> rows;
    for (int i = 0; i < 50; ++i)
        rows.append({FieldValue(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')))});
    h.fill(rows);
    // With mode 1 and 3 the hit is kept at window row 3: R30 puts the scroll bar at 30 - 3 = 27.
    l.ChngMode(1, 3);
    l.FindByName(QStringLiteral("no"), QStringLiteral("R30"), 0);
    EXPECT_EQ(l.CurSat(), 30);
    EXPECT_EQ(l.windowRow(), 3);
    EXPECT_EQ(l.dikey()->value(), 27);
    EXPECT_EQ(l.Text(0), QStringLiteral("R30"));
    // R49 cannot stay at window row 3, because the scroll bar stops at 50 - 10 = 40, so it shows
    // at window row 49 - 40 = 9.
    l.FindByName(QStringLiteral("no"), QStringLiteral("R49"), 0);
    EXPECT_EQ(l.CurSat(), 49);
    EXPECT_EQ(l.dikey()->value(), 40);
    EXPECT_EQ(l.windowRow(), 9);
    // R01 sits above window row 3, so the scroll bar goes to 0 and the hit shows at window row 1.
    l.FindByName(QStringLiteral("no"), QStringLiteral("R01"), 0);
    EXPECT_EQ(l.CurSat(), 1);
    EXPECT_EQ(l.dikey()->value(), 0);
}

TEST_F(DclistDataTest, ClearEmptiesAScrolledList)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    QList<QList<FieldValue>> rows;
    for (int i = 0; i < 30; ++i)
        rows.append({FieldValue(QStringLiteral("satır %1").arg(i))});
    h.fill(rows);
    // The list is scrolled to 15 before Clear, so the checks show that Clear also resets the
    // scroll bar.
    l.ChngMode(1, 2);
    l.dikey()->setValue(15);
    l.Clear();
    EXPECT_EQ(l.ListCount(), 0);
    EXPECT_EQ(l.dikey()->value(), 0);
    EXPECT_EQ(l.DikeyMaxValue(), 0);
    EXPECT_EQ(l.CurSat(), -1);
    // Every shown row, 0 to windowLastRow, is blank afterwards.
    for (int r = 0; r <= l.windowLastRow(); ++r)
        EXPECT_EQ(h.shown(r, 0), QString()) << r;
}

// A heading wider than its column ("Hesap Kodu" over a narrow code
// column) is drawn in a smaller font that holds it whole; a heading that
// fits keeps the header band's font.
TEST_F(DclistDataTest, AHeadingWiderThanItsColumnIsDrawnSmallerNotCut)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("kod"), QStringLiteral("Hesap Kodu"), 70, 15, 0, 0, 0);
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QStringLiteral("Ad"), 100, 0, 0, 0, 0);
    // The head fonts are checked after Tazele.
    l.Tazele();
    const DclistBoxPicture &narrow = l.boxPicture(0);
    EXPECT_LT(narrow.headerFont.pointSizeF(), 10.0);
    // The smaller font holds "Hesap Kodu" whole inside its 70-wide column box, and the whole
    // window then has no cut text.
    EXPECT_LE(QFontMetrics(narrow.headerFont).horizontalAdvance(narrow.headerText),
              l.columnBoxRect(0).width());
    EXPECT_EQ(l.boxPicture(1).headerFont.pointSizeF(), 10.0);
    EXPECT_EQ(TextsThatDoNotFit(h.list->window()), QStringList());
}

// The text-fit check reads the list's cells too: a line name wider than
// its column is reported with the room it had; the same name in a column
// wide enough, and blanks padding a cell, are not.
TEST_F(DclistDataTest, TextFitReportsACellTextWiderThanItsColumn)
{
    const QString name = QStringLiteral("KISA VADELİ YABANCI KAYNAKLAR");
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QStringLiteral("Ad"), 120, 0, 0, 0, 0);
    l.Add(QStringLiteral("A"), QStringLiteral("uzun"), QStringLiteral("Uzun"), 400, 0, 0, 0, 0);
    // The same name is filled in both columns, padded with ten blanks in the 400-wide one, where
    // it is not reported.
    h.fill({{FieldValue(name), FieldValue(name + QStringLiteral("          "))}});
    const QStringList cut = TextsThatDoNotFit(h.list->window());
    ASSERT_EQ(cut.size(), 1) << cut.join(u'\n').toStdString();
    EXPECT_TRUE(cut[0].startsWith(QStringLiteral("dclist (dclist): \"") + name + QStringLiteral("\" needs ")))
        << cut[0].toStdString();
    // The room given in the report is the column box width less 6.
    EXPECT_TRUE(cut[0].endsWith(QStringLiteral("has %1").arg(l.columnBoxRect(0).width() - 6)))
        << cut[0].toStdString();
}

TEST_F(DclistDataTest, GridFontsComeFromTheUserSettings)
{
    // The settings are saved before the host is made, so the list picks them up when its column is
    // added.
    settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                          QStringLiteral("griddetayfontname"), QStringLiteral("Tahoma"));
    settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                          QStringLiteral("griddetayfontsize"), QStringLiteral("12pt"));
    settings::SaveSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                          QStringLiteral("griddetayfontbold"), QStringLiteral("Normal"));
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QStringLiteral("Ad"), 100, 0, 0, 0, 0);
    const DclistBoxPicture &pic = l.boxPicture(0);
    // The family reads "DejaVu Sans" even though "Tahoma" was saved. The size "12pt" gives 12, and
    // "Normal" gives a font that is not bold.
    EXPECT_EQ(pic.cellFont.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(pic.cellFont.pointSize(), 12);
    EXPECT_FALSE(pic.cellFont.bold());
    // Defaults: "tahoma" 10 bold for the header band.
    EXPECT_EQ(pic.headerFont.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(pic.headerFont.pointSize(), 10);
    EXPECT_TRUE(pic.headerFont.bold());
}
