// The editable list's whole-list services: the stable sort and its
// direction, the type-ahead step search, and the export to a workbook
// read back from the documents folder.
#include "DclistHost.h"

#include "support/ZTest.h"
#include "support/ZipEntries.h"

#include <QDir>
#include <QDirIterator>

class DclistSortTest : public ZTest {
protected:
    // The workbooks saved below the home folder (the documents folder).
    QStringList savedWorkbooks()
    {
        QStringList found;
        // Every subfolder below the home folder is walked, so a workbook saved anywhere under it
        // is found; the export tests then require exactly one.
        QDirIterator it(homeDir(), {QStringLiteral("*.xlsx")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }
    // Reads one column as text, rows 0 to ListCount()-1, through Caption(row, col).toText(); an
    // empty list gives an empty list.
    QStringList column(const dclist &l, int col)
    {
        QStringList out;
        for (int r = 0; r < l.ListCount(); ++r)
            out << l.Caption(int16_t(r), int16_t(col)).toText();
        return out;
    }
};

TEST_F(DclistSortTest, SortingKeepsEqualRowsInOrder)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("grup"), QString(), 100, 0, 0, 0, 0);
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    // Equal keys keep their input order: "a" 2 stays before "a" 4 and "b" 1 before "b" 3. Capital
    // "B" comes before the small letters and "Ç" after "z".
    h.fill({{"b", "1"}, {"a", "2"}, {"b", "3"}, {"a", "4"}, {"Ç", "5"}, {"z", "6"}, {"B", "7"}});
    l.sorting(0);
    EXPECT_EQ(column(l, 0), (QStringList{"B", "a", "a", "b", "b", "z", "Ç"}));
    EXPECT_EQ(column(l, 1), (QStringList{"7", "2", "4", "1", "3", "6", "5"}));
    // The window is repainted after the sort, so window row 0 now shows the second cell of the row
    // that moved to the top.
    EXPECT_EQ(h.shown(0, 1), QStringLiteral("7"));
}

TEST_F(DclistSortTest, NumbersComeBeforeTextsAndEmptyCellsTakeTheirPlace)
{
    struct Case {
        const char *name;
        QList<FieldValue> cells;
        QStringList ascending;
    } cases[] = {
        {"numbers and texts", {"b", FieldValue(2.0), "a", FieldValue(-1.0)}, {"-1", "2", "a", "b"}},
        {"empty among numbers is 0", {FieldValue(2.0), FieldValue(), FieldValue(-1.0)}, {"-1", "", "2"}},
        {"empty among texts is the empty text", {"b", FieldValue(), "a"}, {"", "a", "b"}},
        {"dates by day", {FieldValue(QDate(2005, 3, 12)), FieldValue(QDate(2004, 1, 1))},
         {"01.01.2004", "12.03.2005"}},
    };
    for (const Case &c : cases) {
        DclistHost h;
        dclist &l = *h.list;
        l.Add(QStringLiteral("A"), QStringLiteral("x"), QString(), 100, 0, 0, 0, 0);
        for (const FieldValue &v : c.cells)
            l.Caption(l.CreateNewCaption(), 0, v);
        l.sorting(0);
        EXPECT_EQ(column(l, 0), c.ascending) << c.name;
    }
}

TEST_F(DclistSortTest, AfterASortTheBufferFollowsTheRowUnderTheCursor)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    h.fill({{"c"}, {"a"}, {"b"}});
    l.ChngSat(0);
    l.ChngMode(1, 0);
    EXPECT_EQ(l.Text(0), QStringLiteral("c"));
    h.log.clear();
    // Before the sort, row 0 held "c". After it, row 0 holds "a", and the buffer is reloaded from
    // that row without any host event.
    l.sorting(0);
    EXPECT_EQ(l.Text(0), QStringLiteral("a"));
    EXPECT_TRUE(h.log.isEmpty());
    // A commit now writes the row that is current, not the one before.
    l.OkUpdateData();
    EXPECT_EQ(column(l, 0), (QStringList{"a", "b", "c"}));
}

TEST_F(DclistSortTest, Sorting2SortsByExchanges)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("N"), QStringLiteral("x"), QString(), 100, 0, 0, 0, 0);
    h.fill({{FieldValue(3.0)}, {FieldValue(1.0)}, {FieldValue(2.0)}});
    l.Sorting2(0);
    EXPECT_EQ(column(l, 0), (QStringList{"1", "2", "3"}));
    // The list has only column 0, so a sort on column 5 must leave the rows as they were.
    l.sorting(5); // no such column: nothing moves
    EXPECT_EQ(column(l, 0), (QStringList{"1", "2", "3"}));
}

TEST_F(DclistSortTest, FindKeyStepsDownToTheLetter)
{
    struct Case {
        const char *name;
        int column, from;
        const char *key;
        int row;
    } cases[] = {
        {"to the first M or later", 0, 0, "m", 3},
        {"never back up", 0, 3, "C", 3},
        {"a key after every row stops on the last", 0, 0, "Z", 5},
        {"a column beyond the last does nothing", 3, 0, "m", 0},
    };
    for (const Case &c : cases) {
        DclistHost h;
        dclist &l = *h.list;
        l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
        h.fill({{"Ali"}, {"Bora"}, {"Cem"}, {"Mert"}, {"Nil"}, {"Oya"}});
        l.ChngMode(1, 0);
        l.ChngSat(int16_t(c.from));
        l.FindKey(int16_t(c.column), QString::fromLatin1(c.key));
        EXPECT_EQ(l.CurSat(), c.row) << c.name;
    }
}

TEST_F(DclistSortTest, FindKeyStopsWhenTheCursorCannotMove)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QString(), 100, 0, 0, 0, 0);
    QList<QList<FieldValue>> rows;
    for (int i = 0; i < 30; ++i)
        rows.append({FieldValue(QStringLiteral("A%1").arg(i))});
    h.fill(rows);
    l.ChngMode(1, 9);
    // The scroll range is capped at 0, so the cursor at window row 9 cannot go lower. The search
    // for "Z" ends there instead of looping.
    l.DikeyMaxValue(0); // the rows beyond the window cannot be reached
    l.FindKey(0, QStringLiteral("Z"));
    EXPECT_EQ(l.CurSat(), 9);
}

TEST_F(DclistSortTest, ExportReadBack)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QStringLiteral("Hesap Adı"), 100, 0, 0, 0, 0);
    l.Add(QStringLiteral("N"), QStringLiteral("tutar"), QStringLiteral("Tutar"), 100, 0, 0, 2, 3);
    l.Add(QStringLiteral("T"), QStringLiteral("tarih"), QStringLiteral("Tarih"), 100, 0, 0, 0, 0);
    l.Add(QStringLiteral("B"), QStringLiteral("bakiye"), QStringLiteral("Bakiye"), 100, 0, 0, 2, 3);
    h.fill({{"Kasa", FieldValue(1250.5), FieldValue(QDate(2005, 3, 12)), "12.50"},
            {"Banka", FieldValue(-3.0), "yok", FieldValue(7.0)}});
    // Title, date and two side lines. The layout read back below is: title in row 1, date in row
    // 2, lines in A3 and in D3 under the last column, bold headers in row 4, and data from row 5.
    l.SendExel(QStringLiteral("Mizan"), QStringLiteral("31.12.2005"), QStringLiteral("Birinci"),
               QStringLiteral("İkinci"));
    // The export finishes without showing any dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    const QStringList found = savedWorkbooks();
    ASSERT_EQ(found.size(), 1);
    const QMap<QString, WorkbookCell> cells = workbookCells(found[0]);
    EXPECT_EQ(cells.value("A1").value, QStringLiteral("Mizan"));
    EXPECT_TRUE(cells.value("A1").bold);
    // The date goes in as a plain number cell with no type attribute, not as text.
    EXPECT_EQ(cells.value("A2").type, QString()); // a date: a number
    EXPECT_EQ(cells.value("A2").value, QStringLiteral("38717"));
    EXPECT_EQ(cells.value("A3").value, QStringLiteral("Birinci"));
    EXPECT_EQ(cells.value("D3").value, QStringLiteral("İkinci"));
    EXPECT_EQ(cells.value("A4").value, QStringLiteral("Hesap Adı"));
    EXPECT_TRUE(cells.value("D4").bold);
    EXPECT_EQ(cells.value("A5").value, QStringLiteral("Kasa"));
    EXPECT_EQ(cells.value("B5").value, QStringLiteral("1250.5"));
    EXPECT_EQ(cells.value("C5").value, QStringLiteral("38423"));
    // The text "12.50" in a B column is kept as a string cell. The text "yok" in a T column leaves
    // C6 empty.
    EXPECT_EQ(cells.value("D5").type, QStringLiteral("s")); // a B cell holding text stays text
    EXPECT_EQ(cells.value("B6").value, QStringLiteral("-3"));
    EXPECT_EQ(cells.value("C6").value, QString());
    EXPECT_EQ(cells.value("D6").value, QStringLiteral("7"));
    EXPECT_FALSE(cells.contains("A7"));
}

TEST_F(DclistSortTest, CtrlEExportsWithEmptyTitleLines)
{
    DclistHost h;
    dclist &l = *h.list;
    l.Add(QStringLiteral("A"), QStringLiteral("ad"), QStringLiteral("Ad"), 100, 0, 0, 0, 0);
    ASSERT_TRUE(h.focusList());
    // Ctrl+E is handled by the list itself and no chord reaches the host. The title lines are
    // empty, so A1 has no value.
    QTest::keyClick(&l, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(h.chordLog().isEmpty());
    const QStringList found = savedWorkbooks();
    ASSERT_EQ(found.size(), 1);
    const QMap<QString, WorkbookCell> cells = workbookCells(found[0]);
    EXPECT_EQ(cells.value("A4").value, QStringLiteral("Ad"));
    EXPECT_EQ(cells.value("A1").value, QString());
    // With no data rows, nothing follows the header row.
    EXPECT_FALSE(cells.contains("A5"));
}
