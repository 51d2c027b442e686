// The general ledger options window: its defaults, the code check before
// the others, the range messages, a build by voucher number with and
// without "Fiş Bazında Liste", a typed code with a quote, a cancelled
// dialog, Esc and a picture.
#include "BookOptionsFixture.h"

#include "books/BooksWindows.h"
#include "books/yevrap.h"
#include "books/ykebir.h"
#include "books/ykoniz.h"
#include "controls/xtext.h"
#include "printing/yzcsetup.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class YkebirTest : public BookOptionsTest {
protected:
    void SetUp() override
    {
        BookOptionsTest::SetUp();
        // Set before any window opens, so the raw print file lands in this test's temp folder,
        // named yazici.prn.
        qputenv("ZIDURARA_RAW_PRINT_FILE", (tempDir() + u"yazici.prn"_s).toUtf8());
        gThemeFolder = u"image/soft/"_s;
        FillProgramFolder(QStringLiteral(ZIDURARA_BIN_DIR "/"), programDir());
        // Registers the book windows so that open() can show "ykebir" by name; TearDown undoes
        // this with resetWindowRegistry after the loaded windows are deleted.
        RegisterBooksWindows();
    }
    void TearDown() override
    {
        // Deletes the windows still loaded when a test ends, such as the yevrap book windows that
        // builds leave open.
        for (QWidget *w : LoadedWindows())
            delete w;
        resetWindowRegistry();
        BookOptionsTest::TearDown();
    }
    // Shows the ledger options window with no parent and an empty argument. If the window shown is
    // not a ykebir, the cast gives nullptr, EXPECT_NE records a failure without stopping the test,
    // and nullptr is returned.
    ykebir *open()
    {
        auto *w = qobject_cast<ykebir *>(ShowChildWindow(u"ykebir"_s, nullptr, QString()));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Runs pending deferred deletes, so a window closed with deleteLater is really gone, and a
    // QPointer to it is null, before the test checks.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Counts only the loaded windows that are yevrap, the book windows that builds open.
    static int bookWindows()
    {
        int n = 0;
        for (QWidget *w : LoadedWindows())
            n += qobject_cast<yevrap *>(w) != nullptr;
        return n;
    }
    // Presses F8 in the first code box, expects the print setup dialog yzcsetup as a child, makes
    // sure the Option1(0) radio is on, then clicks Command4 to go on or Command5 to cancel. When
    // no dialog appears, the assertion prints the texts of the message boxes shown instead.
    void build(ykebir *w, bool confirm = true)
    {
        QTest::keyClick(w->xtext1[0]->Text1(), Qt::Key_F8);
        auto *dialog = w->findChild<yzcsetup *>();
        ASSERT_NE(dialog, nullptr) << dialogs.texts().join(u'|').toStdString();
        QRadioButton *mode = dialog->findChild<QRadioButton *>(u"Option1(0)"_s);
        if (!mode->isChecked()) // a second click would untick it
            mode->click();
        QTest::mouseClick(dialog->findChild<QPushButton *>(confirm ? u"Command4"_s : u"Command5"_s),
                          Qt::LeftButton);
        settle();
    }
    // The transaction lines of the book: code, description, debit, credit.
    static QStringList transactions(const LedgerBook &book)
    {
        QStringList out;
        LedgerLine l;
        // Line numbers run from 1 to ListCount inclusive. A line that book.line cannot read, or
        // that is not a kLedgerTransaction, is skipped. Amounts go through toText, so a zero side
        // reads "0".
        for (int32_t no = 1; no <= book.ListCount(); ++no)
            if (book.line(no, l) && l.kind == kLedgerTransaction)
                out << QStringLiteral("%1|%2|%3|%4").arg(l.code, l.text, l.debit.toText(), l.credit.toText());
        return out;
    }
};

TEST_F(YkebirTest, OpensWithTheChartsCodesAndTheJournalOrderEndsAndClosesWithEsc)
{
    ASSERT_TRUE(LoadColorScheme());
    // A QPointer, so the check after Esc holds whether the window was deleted or only hidden.
    QPointer<ykebir> w(open());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"Kebir (Büyük) Defter"_s);
    EXPECT_EQ(w->ComboBox1->currentText(), u"Fiş Tarihi ile"_s);
    EXPECT_EQ(w->xtext1[0]->Text(), u"100"_s);
    EXPECT_EQ(w->xtext1[1]->Text(), u"621"_s);
    EXPECT_EQ(w->xtext1[2]->Text(), u"20.03.2005"_s);
    EXPECT_EQ(w->xtext1[3]->Text(), u"31.03.2005"_s);
    EXPECT_EQ(w->xtext1[4]->Text(), u"10"_s);
    // The default voucher range starts above its end (10 to 9). With the date order chosen it
    // stops no build, as the quote and cancel tests below show.
    EXPECT_EQ(w->xtext1[5]->Text(), u"9"_s);
    for (QCheckBox *c : w->CheckBox1)
        EXPECT_FALSE(c->isChecked());
    ASSERT_TRUE(w->grab().save(QDir::currentPath() + u"/screenshot-ykebir.png"_s));

    // Esc is sent only once the window is active, as when a user presses it.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->xtext1[6]->Text1(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(YkebirTest, RangeErrorsTheCodesFirst)
{
    // Each case picks the order by its combo index, fills all eight boxes and expects exactly one
    // message with its title. The first case also has a bad date ("xx"), yet only the code message
    // is shown, so the codes are checked first. Its title is "Tarvena Zidurara", while every other
    // case uses "Tarvena".
    const struct {
        int kind;
        const char16_t *boxes[8];
        const char16_t *message;
        const char16_t *title;
    } cases[] = {
        {0, {u"600", u"500", u"xx", u"", u"", u"", u"", u""}, u"Başlangıç veya Bitiş Hesap Kodu Hatalı", u"Tarvena Zidurara"},
        {0, {u"100", u"600", u"30.02.2005", u"", u"", u"", u"", u""}, u"Başlangıç Tarih Hatalı..", u"Tarvena"},
        {0, {u"100", u"600", u"01.02.2005", u"", u"", u"", u"", u""}, u"Bitiş Tarih Hatalı..", u"Tarvena"},
        {1, {u"100", u"600", u"", u"", u"9", u"5", u"", u""}, u"Başlangıç veya Bitiş Fişno Hatalı..", u"Tarvena"},
        {1, {u"100", u"600", u"", u"", u"0", u"0", u"", u""}, u"Yazdırılacak Fiş Yok..", u"Tarvena"},
        {2, {u"100", u"600", u"", u"", u"", u"", u"7", u"3"}, u"Başlangıç veya Bitiş Yevmiye No Hatalı..", u"Tarvena"},
    };
    // One window serves every case, so the messages are cleared and all eight boxes are rewritten
    // each time; empty strings blank the boxes a case does not use.
    std::unique_ptr<ykebir> w(open());
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.message).toStdString());
        dialogs.clear();
        w->ComboBox1->setCurrentIndex(c.kind);
        for (int i = 0; i < 8; ++i)
            w->xtext1[size_t(i)]->Text(QString::fromUtf16(c.boxes[i]));
        // F8 is pressed in the start date box here, while build() presses it in the first code
        // box.
        QTest::keyClick(w->xtext1[2]->Text1(), Qt::Key_F8);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf16(c.message)});
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_EQ(dialogs.shown()[0].title, QString::fromUtf16(c.title));
        // A range message stops the build before the print setup dialog or any book window opens.
        EXPECT_EQ(w->findChild<yzcsetup *>(), nullptr);
        EXPECT_EQ(bookWindows(), 0);
    }
}

TEST_F(YkebirTest, AVoucherRangeBuildsTheLedgerLineByLineOrPerVoucher)
{
    // 320-02 is added under 320, so voucher 11 has two debits under 320 (100 on 320-01 and 200 on
    // 320-02) and one credit of 300 on 100. In the rows stored, true marks the debit side and
    // false the credit side, as the expected lines show.
    addAccount(u"320-02"_s, u"VELİ"_s, {}, u"320"_s);
    store({{11, 11, 3, QDate(2005, 4, 2), u"320-01"_s, true, tl("100"), u"Birinci"_s, false},
           {11, 11, 3, QDate(2005, 4, 2), u"320-02"_s, true, tl("200"), u"İkinci"_s, false},
           {11, 11, 3, QDate(2005, 4, 2), u"100"_s, false, tl("300"), u"Kasa"_s, false}});
    std::unique_ptr<ykebir> w(open());
    // Combo index 1 orders by voucher number, and boxes 4 and 5 hold the voucher range, here 11 to
    // 11.
    w->ComboBox1->setCurrentIndex(1);
    w->xtext1[0]->Text(u"100"_s);
    w->xtext1[1]->Text(u"320"_s);
    w->xtext1[4]->Text(u"11"_s);
    w->xtext1[5]->Text(u"11"_s);
    build(w.get());
    yevrap *book = w->lastBook();
    ASSERT_NE(book, nullptr) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(book->windowTitle(), u"Kebir Defteri"_s);
    EXPECT_EQ(gPrintTitle, u"KEBİR DEFTERİ"_s);
    const LedgerBook *ledger = book->ykoniz1->ledgerBook();
    ASSERT_NE(ledger, nullptr);
    // Line by line the book lists each entry in code order: 100 credit 300, then 320-01 debit 100
    // and 320-02 debit 200.
    EXPECT_EQ(transactions(*ledger), (QStringList{u"100|Kasa|0|300"_s, u"320-01|Birinci|100|0"_s,
                                                  u"320-02|İkinci|200|0"_s}));

    // With the first box ticked, lines are summed per voucher under the main code: 100 + 200
    // becomes one 320 debit of 300, and both lines read "Fiş Toplamı".
    w->CheckBox1[0]->setChecked(true);
    build(w.get());
    // Each build opens a new book window and leaves the previous one loaded, so two are counted at
    // the end.
    ASSERT_NE(w->lastBook(), book);
    ledger = w->lastBook()->ykoniz1->ledgerBook();
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(transactions(*ledger),
              (QStringList{u"100|Fiş Toplamı|0|300"_s, u"320|Fiş Toplamı|300|0"_s}));
    EXPECT_EQ(bookWindows(), 2);
}

TEST_F(YkebirTest, ATypedCodeWithAQuoteSelectsNothingAndChangesNothing)
{
    std::unique_ptr<ykebir> w(open());
    for (int i = 0; i < 2; ++i) {
        QLineEdit *box = w->xtext1[size_t(i)]->Text1();
        // Focus and selectAll make the typed keys replace the default code instead of being
        // appended to it.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, u"120'"_s);
        EXPECT_EQ(w->xtext1[size_t(i)]->Text(), u"120'"_s);
    }
    // The database is captured before the build, so the comparison after it shows that the quoted
    // code changed nothing.
    const QString before = DatabaseSnapshot(*gDatabase);
    build(w.get());
    yevrap *book = w->lastBook();
    ASSERT_NE(book, nullptr) << dialogs.texts().join(u'|').toStdString();
    // The book still opens, with no lines and no message, for the range 120' to 120'.
    EXPECT_EQ(book->ykoniz1->ListCount(), 0);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// A ledger read while another computer commits between every two of its
// statements used to be given up with a message after a few readings, so
// no ledger could be printed while another computer kept posting. The
// last reading now holds the file's read lock: the book is built, from
// the lines the file holds when it ends.
TEST_F(YkebirTest, RegressionALedgerOfAFileThatKeepsChangingIsBuiltFromOneState)
{
    std::unique_ptr<ykebir> w(open());
    w->xtext1[0]->Text(u"100"_s);
    w->xtext1[1]->Text(u"699"_s);
    // While the build reads, this second writer commits after each of its statements.
    BookWriter other;
    ASSERT_TRUE(other.isOpen());
    other.commitAfterEveryStatement();
    build(w.get());
    other.stop();
    // The writer was held back at least once, which happens only while the build held the read
    // lock.
    EXPECT_GT(other.blocked(), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    yevrap *first = w->lastBook();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->ykoniz1->ledgerBook(), nullptr);
    const QStringList built = transactions(*first->ykoniz1->ledgerBook());
    EXPECT_FALSE(built.isEmpty());
    // Built again with nobody writing: the same book.
    build(w.get());
    // Every build makes a new window, hence two book windows at the end.
    ASSERT_NE(w->lastBook(), first);
    ASSERT_NE(w->lastBook(), nullptr);
    EXPECT_EQ(transactions(*w->lastBook()->ykoniz1->ledgerBook()), built);
    EXPECT_EQ(bookWindows(), 2);
}

TEST_F(YkebirTest, ACancelledDialogOpensNoBookWindow)
{
    std::unique_ptr<ykebir> w(open());
    // Only the start date is changed; the dialog must still appear, since build() asserts it, and
    // is then cancelled with Command5.
    w->xtext1[2]->Text(u"01.01.2005"_s);
    build(w.get(), false);
    EXPECT_EQ(bookWindows(), 0);
}

} // namespace
