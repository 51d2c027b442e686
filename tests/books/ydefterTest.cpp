// The journal options window: its defaults in journal-number order, the
// range messages, the build through the print settings dialog into a new
// book window, the summary winning over the group totals, the parent
// codes rewritten for group totals, a cancelled dialog, a failed query, a
// graphic book whose printed pages hold its lines, Esc and a picture.
#include "BookOptionsFixture.h"

#include "books/BookPrint.h"
#include "books/BooksWindows.h"
#include "books/ydefter.h"
#include "books/yevrap.h"
#include "books/ykoniz.h"
#include "controls/xtext.h"
#include "printing/PrintTestSupport.h"
#include "printing/prnx.h"
#include "printing/yzcsetup.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Builds on the book options fixture: raw printing goes to yazici.prn in the temp folder, and the
// book windows are registered so that ydefter, and the yevrap windows it opens, can be built by
// name.
class YdefterTest : public BookOptionsTest {
protected:
    void SetUp() override
    {
        BookOptionsTest::SetUp();
        qputenv("ZIDURARA_RAW_PRINT_FILE", (tempDir() + u"yazici.prn"_s).toUtf8());
        gThemeFolder = u"image/soft/"_s;
        FillProgramFolder(QStringLiteral(ZIDURARA_BIN_DIR "/"), programDir());
        RegisterBooksWindows();
    }
    void TearDown() override
    {
        // Every window still loaded, options and book windows alike, is deleted before the
        // registry is reset, so no window from one test is counted in the next.
        for (QWidget *w : LoadedWindows())
            delete w;
        resetWindowRegistry();
        BookOptionsTest::TearDown();
    }

    ydefter *open()
    {
        auto *w = qobject_cast<ydefter *>(ShowChildWindow(u"ydefter"_s, nullptr, QString()));
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Counts the loaded windows that are yevrap book windows; each successful build adds one.
    static int bookWindows()
    {
        int n = 0;
        for (QWidget *w : LoadedWindows())
            n += qobject_cast<yevrap *>(w) != nullptr;
        return n;
    }
    // F8 in a range box, then the dialog: dot matrix or graphic, "&Tamam"
    // or "&Vazgeç".
    void build(ydefter *w, bool raw = true, bool confirm = true)
    {
        // F8 in the first range box starts the build and opens the print settings dialog.
        QTest::keyClick(w->xtext1[0]->Text1(), Qt::Key_F8);
        auto *dialog = w->findChild<yzcsetup *>();
        ASSERT_NE(dialog, nullptr) << dialogs.texts().join(u'|').toStdString();
        QRadioButton *mode = dialog->findChild<QRadioButton *>(raw ? u"Option1(0)"_s : u"Option1(1)"_s);
        if (!mode->isChecked()) // a second click would untick it
            mode->click();
        // Command4 confirms the dialog and Command5 cancels it; settle deletes the closed dialog
        // before the book is looked up.
        QTest::mouseClick(dialog->findChild<QPushButton *>(confirm ? u"Command4"_s : u"Command5"_s),
                          Qt::LeftButton);
        settle();
    }
    QString altOf(const QString &kod)
    {
        // SeekAccount positions gHesplanRs on the code, whose alt field is then read; "(yok)"
        // stands for a code that is not found.
        return SeekAccount(kod) ? ReadField(gHesplanRs, u"alt"_s).toText() : u"(yok)"_s;
    }
};

TEST_F(YdefterTest, OpensWithTheEndsOfTheJournalOrderAndClosesWithEsc)
{
    ASSERT_TRUE(LoadColorScheme());
    QPointer<ydefter> w(open());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"Yevmiye (Günlük) Defter"_s);
    // The unnumbered voucher 10 comes first in journal-number order.
    EXPECT_EQ(w->xtext1[0]->Text(), u"10"_s);
    // Boxes 0 and 1 hold the first and last vouchers in journal-number order, so here the start,
    // 10, is above the end, 9.
    EXPECT_EQ(w->xtext1[1]->Text(), u"9"_s);
    EXPECT_EQ(w->xtext1[2]->Text(), u"20.03.2005"_s);
    EXPECT_EQ(w->xtext1[3]->Text(), u"31.03.2005"_s);
    EXPECT_EQ(w->xtext1[4]->Text(), QString()); // a zero shows empty
    EXPECT_EQ(w->xtext1[5]->Text(), u"9"_s);
    EXPECT_EQ(w->ComboBox1->currentText(), u"Fiş No ile"_s);
    EXPECT_FALSE(w->CheckBox1[0]->isChecked());
    // Only the group totals box starts ticked.
    EXPECT_TRUE(w->CheckBox1[1]->isChecked());
    EXPECT_FALSE(w->CheckBox1[2]->isChecked());
    EXPECT_TRUE(w->Label2[2]->text().startsWith(u"Yevmiye  Defteri  Çekmeden"_s));
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-ydefter.png"_s));

    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->xtext1[3]->setFocus();
    // Esc is sent to the date box's inner editor, which must pass it on for the window to close.
    QTest::keyClick(w->xtext1[3]->Text1(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

// The voucher chosen in the picker goes into its box whole, as the
// defaults do; one past 999999 was dropped without a word, leaving the
// range on the voucher the box held before.
TEST_F(YdefterTest, RegressionAPickedVoucherNumberPast999999IsTaken)
{
    QString answer;
    // The picker is replaced by a dialog that puts the case's answer in gDialogResult and accepts
    // itself as soon as the event loop runs, so the click returns with the answer in place.
    RegisterWindow(u"fispen"_s, [&answer] {
        gDialogResult = answer;
        auto *d = new QDialog;
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
    // 1234567 is past six digits, and 2147483647 is the largest 32-bit int.
    const struct {
        int box;
        const char16_t *picked;
    } cases[] = {
        {0, u"42"},
        {1, u"1234567"},
        {0, u"2147483647"},
    };
    std::unique_ptr<ydefter> w(open());
    for (const auto &c : cases) {
        answer = QString::fromUtf16(c.picked);
        QTest::mouseClick(w->Command1[size_t(c.box)], Qt::LeftButton);
        EXPECT_EQ(w->xtext1[size_t(c.box)]->Text(), answer);
        // Compared as a 64-bit value, so a number cut short or wrapped would fail.
        EXPECT_EQ(w->xtext1[size_t(c.box)]->Value().toInt64(), answer.toLongLong());
        // The box takes the answer and gDialogResult is left empty, so it cannot carry over into
        // the next pick.
        EXPECT_TRUE(gDialogResult.isEmpty());
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(YdefterTest, RangeErrorsSayWhatIsWrongAndBuildNothing)
{
    // The kind selects the combo entry whose boxes the message names: 0 for the voucher boxes 0
    // and 1, 1 for the dates in boxes 2 and 3, and 2 for the journal numbers in boxes 4 and 5. All
    // six boxes are set in every case, and 31.02.2005 is not a real date.
    const struct {
        int kind;
        const char16_t *boxes[6];
        const char16_t *message;
    } cases[] = {
        {0, {u"9", u"5", u"", u"", u"", u""}, u"Başlangıç veya Bitiş Fişno Hatalı.."},
        {0, {u"0", u"0", u"", u"", u"", u""}, u"Yazdırılacak Fiş Yok.."},
        {1, {u"", u"", u"31.02.2005", u"01.03.2005", u"", u""}, u"Başlangıç Tarih Hatalı.."},
        {1, {u"", u"", u"01.02.2005", u"", u"", u""}, u"Bitiş Tarih Hatalı.."},
        {2, {u"", u"", u"", u"", u"9", u"5"}, u"Başlangıç veya Bitiş Yevmiye No Hatalı.."},
        {2, {u"", u"", u"", u"", u"0", u""}, u"Yazdırılacak Fiş Yok.."},
    };
    std::unique_ptr<ydefter> w(open());
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.message).toStdString());
        dialogs.clear();
        w->ComboBox1->setCurrentIndex(c.kind);
        for (int i = 0; i < 6; ++i)
            w->xtext1[size_t(i)]->Text(QString::fromUtf16(c.boxes[i]));
        // After F7 the message is checked, with neither a print settings dialog nor a book window
        // in existence.
        QTest::keyClick(w->xtext1[0]->Text1(), Qt::Key_F7);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf16(c.message)});
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena"_s);
        EXPECT_EQ(w->findChild<yzcsetup *>(), nullptr);
        EXPECT_EQ(bookWindows(), 0);
    }
}

TEST_F(YdefterTest, AConfirmedDialogBuildsTheRangeIntoANewBookWindow)
{
    std::unique_ptr<ydefter> w(open());
    w->xtext1[0]->Text(u"5"_s);
    w->xtext1[1]->Text(u"9"_s);
    w->CheckBox1[1]->setChecked(false);
    build(w.get());
    yevrap *book = w->lastBook();
    ASSERT_NE(book, nullptr) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(bookWindows(), 1);
    EXPECT_EQ(book->windowTitle(), u"Yevmiye (Günlük)  Defter"_s);
    const JournalBook *journal = book->ykoniz1->journalBook();
    ASSERT_NE(journal, nullptr);
    // A raw build here makes pages of 66 lines.
    EXPECT_EQ(journal->pageLength(), 66);
    EXPECT_EQ(shownVouchers(*journal), (std::vector<int32_t>{5, 6, 7, 8, 9}));
    // The total-pages label equals the journal's page count, and the start-page box begins at 1.
    EXPECT_EQ(book->Label1[1]->text(), QString::number(journal->sayfa()));
    EXPECT_EQ(book->xtext1[0]->Text(), u"1"_s);
    EXPECT_EQ(gPrintTitle, u"YEVMİYE DEFTERİ"_s);

    // Another build, another window; the options window stays.
    build(w.get());
    EXPECT_EQ(bookWindows(), 2);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(YdefterTest, SummaryWithGroupTotalsBuildsTheSummaryAndLeavesTheChartAlone)
{
    // A third-level account whose stored parent is the top code 100, so a rewrite shows up as a
    // changed alt.
    addAccount(u"100-01-001"_s, u"ŞUBE KASA"_s, {}, u"100"_s);
    std::unique_ptr<ydefter> w(open());
    w->xtext1[0]->Text(u"1"_s);
    w->CheckBox1[0]->setChecked(true);
    ASSERT_TRUE(w->CheckBox1[1]->isChecked());
    // Snapshot taken before the build: with the summary ticked, the database must come out
    // unchanged.
    const QString before = DatabaseSnapshot(*gDatabase);
    build(w.get());
    // Building with the summary unticks group totals.
    EXPECT_FALSE(w->CheckBox1[1]->isChecked());
    ASSERT_NE(w->lastBook(), nullptr);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(altOf(u"100-01-001"_s), u"100"_s);

    // Group totals alone rewrite the parent to the nearest account.
    w->CheckBox1[0]->setChecked(false);
    w->CheckBox1[1]->setChecked(true);
    build(w.get());
    EXPECT_EQ(altOf(u"100-01-001"_s), u"100-01"_s);
    EXPECT_EQ(bookWindows(), 2);
}

TEST_F(YdefterTest, AParentCodeRewriteThatFailsIsReportedAndBuildsNothing)
{
    addAccount(u"100-01-001"_s, u"ŞUBE KASA"_s, {}, u"100"_s);
    addAccount(u"100-01-002"_s, u"DEPO KASA"_s, {}, u"100"_s);
    std::unique_ptr<ydefter> w(open());
    w->xtext1[0]->Text(u"1"_s);
    const QString before = DatabaseSnapshot(*gDatabase);
    {
        // The second write fails while the guard lives; two accounts need rewriting, and the
        // snapshot check shows that none of the rewrite stays.
        FailNthWrite guard(2);
        build(w.get());
    }
    EXPECT_EQ(bookWindows(), 0);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(u"Hesap planının üst hesap kodları yazılamadı"_s));
}

TEST_F(YdefterTest, ACancelledDialogOpensNoBookWindow)
{
    std::unique_ptr<ydefter> w(open());
    w->xtext1[0]->Text(u"1"_s);
    build(w.get(), true, false);
    EXPECT_EQ(bookWindows(), 0);
    EXPECT_EQ(w->lastBook(), nullptr);
}

TEST_F(YdefterTest, AQueryThatFailsLeavesNoEmptyBookWindow)
{
    // Renaming fistra away makes the book's query fail while the other tables stay.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"ALTER TABLE fistra RENAME TO fistra_eski"_s));
    std::unique_ptr<ydefter> w(open());
    w->xtext1[0]->Text(u"1"_s);
    w->CheckBox1[1]->setChecked(false);
    build(w.get());
    // A second settle, so that any window closed by the failure is deleted before the count.
    settle();
    EXPECT_EQ(bookWindows(), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Sql Rapor Yaratılamıyor"_s});
}

TEST_F(YdefterTest, AGraphicBookIsPagedByWhatItsPrintFitsOnAPage)
{
    // The page check needs pdftotext to read the printed PDF back as text.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF cannot be read back";
    std::unique_ptr<ydefter> w(open());
    w->xtext1[0]->Text(u"1"_s);
    // Graphic mode instead of dot matrix.
    build(w.get(), false);
    yevrap *book = w->lastBook();
    ASSERT_NE(book, nullptr) << dialogs.texts().join(u'|').toStdString();
    const JournalBook *journal = book->ykoniz1->journalBook();
    ASSERT_NE(journal, nullptr);
    // The page's measure by the window's own line-output control, not the
    // dialog's default.
    EXPECT_EQ(journal->pageLength(), GraphicBookLinesPerPage(*book->prnx1));
    dialogs.clear();
    book->printBook();
    // Exactly one PDF is expected in the home Documents folder; its copy in the working directory
    // replaces any earlier one and is kept there.
    const QStringList pdfs = QDir(homeDir() + u"Documents"_s).entryList({u"*.pdf"_s}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << dialogs.texts().join(u'|').toStdString();
    const QString path = homeDir() + u"Documents/"_s + pdfs[0];
    QFile::remove(QDir::currentPath() + u"/print-ydefter-graphic.pdf"_s);
    QFile::copy(path, QDir::currentPath() + u"/print-ydefter-graphic.pdf"_s);
    // pdftotext ends each page with a form feed, so the split gives one string per page, and their
    // number must equal the book's page count.
    const QStringList pages = pdfText(path).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), journal->sayfa());
    // Every page ends on its own paper: its total is printed on it, none
    // of its lines ran off into a page of their own.
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages[p].contains(u"Genel Toplam"_s)) << "page " << p + 1 << "\n"
                                                          << pages[p].toStdString();
}

} // namespace
