// The tefe and tkfo windows through their list and button: a typed month
// stored under its key, a month moved to another one, Delete asking only
// for a stored month, Ctrl+F7 (and not Ctrl+Shift+F7) emptying the
// series, " Dosyadan Al" and F5 with their messages, Esc, and pictures.
#include "inflation/tefe.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellFixture.h"
#include "shell/ShellState.h"
#include "support/WriteFaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class TefeTest : public CompanyTest {
protected:
    void TearDown() override
    {
        delete w.data();
        CompanyTest::TearDown();
    }
    // Deleting the window first lets a test open tefe again, or tkfo in its place.
    template <class Window> void open()
    {
        delete w.data();
        w = new Window;
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->dclist1->setFocus();
        QCoreApplication::processEvents();
    }
    QWidget *target() const
    {
        QWidget *editor = w->dclist1->Text1();
        return editor->isVisible() ? editor : static_cast<QWidget *>(w->dclist1);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(target(), k, m); }
    // One key at a time: the first key opens the cell editor, which takes the rest.
    void type(const QString &text)
    {
        for (const QChar ch : text)
            QTest::keyClicks(target(), QString(ch));
    }
    // Types a whole row into the current row, each cell ended by Enter.
    void typeRow(const QString &year, const QString &month, const QString &value)
    {
        // The first Enter opens the row's first cell. Each following cell takes its text and then
        // Enter, which moves on, and the last Enter stores the row.
        key(Qt::Key_Return); // opens the row's first cell
        for (const QString &cell : {year, month, value}) {
            type(cell);
            key(Qt::Key_Return);
        }
    }
    void goToRow(int row)
    {
        QTest::keyClick(w->dclist1, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(w->dclist1, Qt::Key_Down);
    }
    // Retypes the current cell of the open editor.
    void retype(const QString &text)
    {
        key(Qt::Key_End);
        // Deletes the editor's text one Backspace per character from the end, so the new text
        // replaces the whole cell.
        for (qsizetype n = w->dclist1->GetTextBox().size(); n > 0; --n)
            key(Qt::Key_Backspace);
        type(text);
    }
    static QStringList stored(const QString &table)
    {
        QStringList out;
        QueryDefHandle def;
        RecordsetHandle rs;
        // yilay is the month's key: year 2004 and month 3 give "200403", the year followed by a
        // two-digit month.
        if (!OpenSqlRecordset(gDatabase, def, rs, u"SELECT yilay, yil, ay, oran FROM "_s + table + u" ORDER BY yilay"_s))
            return out;
        do {
            out << ReadField(rs, u"yilay"_s).toText() + u'|' + ReadField(rs, u"yil"_s).toText() + u'|'
                       + ReadField(rs, u"ay"_s).toText() + u'|' + ReadField(rs, u"oran"_s).toText();
        } while (TryMoveNext(rs));
        return out;
    }
    QStringList listed() const
    {
        QStringList out;
        // Each row shows as year|month|value.
        for (int16_t r = 0; r < w->dclist1->ListCount(); ++r)
            out << w->dclist1->Caption(r, 0).toText() + u'|' + w->dclist1->Caption(r, 1).toText() + u'|'
                       + w->dclist1->Caption(r, 2).toText();
        return out;
    }
    QPointer<PriceIndexWindow> w;
};

TEST_F(TefeTest, ATypedMonthIsStoredUnderItsKeyAndAMovedMonthLeavesNoTrace)
{
    open<tefe>();
    EXPECT_EQ(w->windowTitle(), u"TEFE Oranları"_s);
    EXPECT_EQ(w->dclist1->Baslik(2), u"TEFE"_s);
    typeRow(u"2004"_s, u"3"_s, u"5.5"_s);
    EXPECT_EQ(stored(u"enftefe"_s), QStringList{u"200403|2004|3|5.5"_s});
    EXPECT_EQ(w->dclist1->CurSat(), 1); // on to a new empty row
    EXPECT_EQ(listed(), QStringList{u"2004|3|5.5"_s});

    // The month of the stored row changed from 3 to 4.
    goToRow(0);
    key(Qt::Key_Return);
    // The first Enter opens the year cell and the second moves to the month cell, where 3 is
    // retyped as 4.
    key(Qt::Key_Return);
    retype(u"4"_s);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    // The key 200403 is gone, and the same value stands under 200404.
    EXPECT_EQ(stored(u"enftefe"_s), QStringList{u"200404|2004|4|5.5"_s});
    double value = 0;
    // FindMonthValue on gEnftefeRs also finds the moved month under MonthKey(2004, 4) = "200404".
    EXPECT_TRUE(FindMonthValue(gEnftefeRs, MonthKey(2004, 4), value));
    EXPECT_EQ(value, 5.5);
    EXPECT_FALSE(FindMonthValue(gEnftefeRs, u"200413"_s, value));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    // Reopened, the list shows the one month.
    open<tefe>();
    // Reopened from the table, the list shows the month under its new key only.
    EXPECT_EQ(listed(), QStringList{u"2004|4|5.5"_s});
}

TEST_F(TefeTest, DeleteAsksOnlyForAStoredMonth)
{
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 1, 1.5));
    open<tefe>();
    // A row typed but never stored: the list refuses nothing, no question.
    goToRow(1);
    // Row 1 is the empty input row, so Delete asks nothing.
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_TRUE(dialogs.texts().isEmpty());

    goToRow(0);
    dialogs.answer(vbNo);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Satır Silinecek ??"_s});
    EXPECT_EQ(dialogs.shown().first().icon, vbQuestion);
    // Answered No, the stored month stays.
    EXPECT_EQ(stored(u"enftefe"_s).size(), 1);
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_Delete);
    EXPECT_TRUE(stored(u"enftefe"_s).isEmpty());
    EXPECT_FALSE(listed().join(u',').contains(u"2004"_s));
}

TEST_F(TefeTest, CtrlF7EmptiesTheSeriesAndCtrlShiftF7DoesNothing)
{
    for (int m = 1; m <= 3; ++m)
        ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, m, m));
    open<tefe>();
    // Ctrl+Shift+F7 asks nothing and deletes nothing, unlike Ctrl+F7.
    QTest::keyClick(w->dclist1, Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    dialogs.answer(vbNo);
    QTest::keyClick(w->dclist1, Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Tüm Oranlar Silinecek ??"_s});
    EXPECT_EQ(stored(u"enftefe"_s).size(), 3);
    EXPECT_EQ(w->dclist1->ListCount(), 3);
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_F7, Qt::ControlModifier);
    EXPECT_TRUE(stored(u"enftefe"_s).isEmpty());
    // After the series is emptied, the list keeps no row at all.
    EXPECT_EQ(w->dclist1->ListCount(), 0);
}

TEST_F(TefeTest, TheFileButtonAndF5AskFirstAndTellFailures)
{
    open<tefe>();
    // The file lies in the program's directory, and each series has its own file: enftefe.dat
    // here, enftkfo.dat for tkfo.
    const QString file = programDir() + u"enftefe.dat"_s;
    // No file: told, nothing created.
    dialogs.answer(vbYes);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    // The first message is the question. The second tells that no file could be read, with the
    // exclamation icon.
    EXPECT_EQ(dialogs.texts(), (QStringList{u"DATA Hazır Dosyadan Alınacak ??"_s, u"Dosya Alınamıyor"_s}));
    EXPECT_EQ(dialogs.shown().last().icon, vbExclamation);
    EXPECT_FALSE(QFile::exists(file));

    // Answered No: nothing read.
    writeBytes(file, EncodePriceIndexRecords({{2004, 2, 2.25}, {2004, 1, 1.5}}));
    dialogs.clear();
    dialogs.answer(vbNo);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    EXPECT_TRUE(stored(u"enftefe"_s).isEmpty());
    dialogs.answer(vbYes);
    QTest::mouseClick(w->CommandButton1, Qt::LeftButton);
    // Read with Yes, the months are listed in order, 1 before 2.
    EXPECT_EQ(listed(), (QStringList{u"2004|1|1.5"_s, u"2004|2|2.25"_s}));
    // The two questions counted are the No answer's and the Yes answer's, since the list was
    // cleared before them.
    EXPECT_EQ(dialogs.texts().size(), 2); // the two questions, no message of success

    // Shift+F5 writes the file like F5, in month order.
    QFile::remove(file);
    w->dclist1->setFocus();
    dialogs.clear();
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(dialogs.texts(), QStringList{u"DATA Hazır Dosyaya Yazılacak ??"_s});
    // The rows are written in month order, 1 then 2, as the list holds them.
    EXPECT_EQ(readBytes(file), EncodePriceIndexRecords({{2004, 1, 1.5}, {2004, 2, 2.25}}));
    dialogs.answer(vbNo);
    QFile::remove(file);
    // Answered No, F5 writes no file.
    QTest::keyClick(w->dclist1, Qt::Key_F5);
    EXPECT_FALSE(QFile::exists(file));

    // Esc closes.
    QTest::keyClick(w->dclist1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TefeTest, TkfoKeepsItsOwnTableAndFileWithTheRateTimesTenThousand)
{
    open<tkfo>();
    EXPECT_EQ(w->objectName(), u"tkfo"_s);
    EXPECT_EQ(w->windowTitle(), u"Ticari Kredileri Faiz Oranları (TKFO)"_s);
    EXPECT_EQ(w->dclist1->Baslik(2), u"TKFO"_s);
    // The rate column keeps the section name "tefe" while its heading reads TKFO.
    EXPECT_EQ(w->dclist1->SectionName(2).toLower(), u"tefe"_s);
    typeRow(u"2004"_s, u"3"_s, u"47.5"_s);
    // The rate goes to enftkfo, and enftefe stays empty.
    EXPECT_EQ(stored(u"enftkfo"_s), QStringList{u"200403|2004|3|47.5"_s});
    EXPECT_TRUE(stored(u"enftefe"_s).isEmpty());
    dialogs.answer(vbYes);
    QTest::keyClick(w->dclist1, Qt::Key_F5);
    // The file holds the rate times 10000: 47.5 × 10000 = 475000.
    EXPECT_EQ(readBytes(programDir() + u"enftkfo.dat"_s), EncodePriceIndexRecords({{2004, 3, 475000.0}}));
    QTest::keyClick(w->dclist1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TefeTest, FailedWritesAreToldAndChangeNothing)
{
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 1, 1.5));
    open<tefe>();
    // A row whose save fails stays uncommitted and is told.
    goToRow(1);
    {
        FailNthWrite guard(1);
        // The first write of the row fails, and the row is not stored.
        typeRow(u"2004"_s, u"2"_s, u"2.5"_s);
    }
    EXPECT_EQ(dialogs.texts(), QStringList{u"Bilgiler Kaydedilemedi"_s});
    EXPECT_EQ(dialogs.shown().first().icon, vbExclamation);
    EXPECT_EQ(stored(u"enftefe"_s), QStringList{u"200401|2004|1|1.5"_s});
    // The list shows only the stored month, and the failed row is not listed.
    EXPECT_EQ(listed(), QStringList{u"2004|1|1.5"_s});

    // A failed delete of one month, then of all months.
    dialogs.clear();
    w->dclist1->ChngMode(1, 0);
    goToRow(0);
    dialogs.answer(vbYes);
    {
        FailNthWrite guard(1);
        // Answered Yes, the delete's first write fails; the window tells it and keeps the month.
        QTest::keyClick(w->dclist1, Qt::Key_Delete);
    }
    dialogs.answer(vbYes);
    {
        FailNthWrite guard(1);
        // Emptying the whole series also fails on its first write, and the month stays.
        QTest::keyClick(w->dclist1, Qt::Key_F7, Qt::ControlModifier);
    }
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Satır Silinecek ??"_s, u"Kayıt Silinemedi"_s,
                                            u"Tüm Oranlar Silinecek ??"_s, u"Kayıt Silinemedi"_s}));
    EXPECT_EQ(stored(u"enftefe"_s), QStringList{u"200401|2004|1|1.5"_s});
    EXPECT_EQ(listed(), QStringList{u"2004|1|1.5"_s});
}

TEST_F(TefeTest, PictureOfTheWindow)
{
    ASSERT_TRUE(LoadColorScheme());
    gThemePictures = true;
    // Two stored months fill the list, and row 1 is selected for the picture.
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2003, 12, 7382.1));
    ASSERT_TRUE(SavePriceIndexRow(PriceIndexKind::Tefe, 2004, 1, 7393.25));
    open<tefe>();
    goToRow(1);
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-tefe.png"_s));
}

// A year typed straight on the new row (no Enter first) lost its first
// digit: 2025 was stored as 25, under "002512", and the month was never
// found.
TEST_F(TefeTest, AYearTypedOnANewRowKeepsItsFirstDigit)
{
    const struct Case {
        const char *what;
        bool tkfo;
        const char16_t *table;
    } cases[] = {{"TEFE", false, u"enftefe"}, {"TKFO", true, u"enftkfo"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tkfo)
            open<tkfo>();
        else
            open<tefe>();
        // The list opens in mode 1, in which the test types straight into the new row without the
        // Enter that typeRow sends first.
        ASSERT_EQ(w->dclist1->CurrentMode(), 1);
        for (const QString &cell : {u"2025"_s, u"12"_s, u"7.25"_s}) {
            type(cell);
            key(Qt::Key_Return);
        }
        const QString table = QString::fromUtf16(c.table);
        // All four digits of 2025 reach the year, and the key is "202512".
        EXPECT_EQ(stored(table), QStringList{u"202512|2025|12|7.25"_s});
        EXPECT_EQ(listed(), QStringList{u"2025|12|7.25"_s});
        double value = 0;
        // Each window looks the month up in its own recordset, gEnftkfoRs for tkfo and gEnftefeRs
        // for tefe.
        EXPECT_TRUE(FindMonthValue(c.tkfo ? gEnftkfoRs : gEnftefeRs, MonthKey(2025, 12), value));
        EXPECT_EQ(value, 7.25);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    }
}

} // namespace
