// Book printing: the raw bytes of a journal and a ledger at 22 lines per
// page against golden dumps, the company-and-page line by the print
// settings, the ledger's amount columns, the journal printed graphic as
// PDF text, printing from a start page, page numbers of five digits, and
// a print refused when its pages are shorter than the book's.
#include "BookFixture.h"

#include "core/CompanyParameters.h"

#include "books/BookPrint.h"
#include "books/BookViewRows.h"
#include "printing/GoldenHex.h"
#include "printing/PrintTestSupport.h"
#include "printing/prnx.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

class BookPrintTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
        gPrintLinesPerPage = 22;
        gPrintOrientation = 1;
        gPrintCompanyOn = true;
        gPrintPageNumberOn = true;
        gCompanyTitle = u"DEMİR TİCARET A.Ş."_s;
        gPrintTitle = u"DEFTER"_s;
    }
    QString capture() const { return tempDir() + u"yazici.prn"_s; }
    QString documents() const { return homeDir() + u"Documents/"_s; }

    // The lines of the capture without the print codes of condensed and
    // bold, so a byte's index is its column less one.
    QList<QByteArray> plainLines() const
    {
        QList<QByteArray> lines = rawLines(readBytes(capture()));
        for (QByteArray &l : lines)
            l.replace("\x0F", "").replace("\x1BG", "").replace("\x1BH", "");
        return lines;
    }

    // The golden dump tests/books/golden/<name>.hex; with
    // ZIDURARA_REGEN_GOLDEN=1 it is first written from bytes.
    static QString goldenDump(const QString &name, const QByteArray &bytes)
    {
        const QString path = QStringLiteral(ZIDURARA_TEST_DIR "/books/golden/") + name + u".hex"_s;
        if (qEnvironmentVariable("ZIDURARA_REGEN_GOLDEN") == u"1") {
            QFile out(path);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(hexDump(bytes).toUtf8());
        }
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return u"(no golden file %1)"_s.arg(path);
        return QString::fromUtf8(in.readAll());
    }

    void printJournal(const JournalBook &book, uint8_t kind, int32_t startPage,
                      BookPrintResult expected = BookPrintResult::Printed)
    {
        prnx prnx1;
        EXPECT_EQ(PrintJournalBook(book, prnx1, kind, startPage), expected);
    }

    // A journal of one voucher of n lines at a page length of 10: each
    // line stands on a page of its own.
    static void buildLongVoucher(JournalBook &book, int n)
    {
        ASSERT_TRUE(book.YevmiyeRapor(false, false, false));
        for (int i = 0; i < n; ++i) {
            book.yevYno(1);
            book.yevFtip(3);
            book.yevFisNo(1);
            book.yevKod(i % 2 ? u"600-01"_s : u"100-01"_s);
            book.yevTar(QDate(2005, 2, 1));
            book.yevAck(u"Satış"_s);
            book.yevBrc(i % 2 ? Currency() : tl("1"));
            book.yevAla(i % 2 ? tl("1") : Currency());
            book.YevmiyeEkle();
        }
        book.yevmiyeBitti();
        ASSERT_FALSE(book.failed());
    }
};

TEST_F(BookPrintTest, RawJournalAndLedgerAtTwentyTwoLinesAreTheGoldenDumps)
{
    {
        JournalBook book; // group mode: bold main-account lines
        buildJournal(book, false, true, vouchers());
        printJournal(book, 2, 1);
        const QByteArray bytes = readBytes(capture());
        EXPECT_EQ(hexDump(bytes), goldenDump(u"journal-22-raw"_s, bytes));
        EXPECT_TRUE(bytes.startsWith('\x0F'));
        // One job, named by the print title.
        EXPECT_EQ(readBytes(capture() + u".jobs"_s), QByteArray::number(bytes.size()) + "\t\tDEFTER\n");
        const QList<QByteArray> lines = plainLines();
        EXPECT_EQ(lines.size(), book.sayfa() * 22); // every page filled to 22 lines
        EXPECT_TRUE(lines.contains(QByteArray("Y.No  Hesap Kodu      Hesap Ad\x8D")
                                   + QByteArray(24, ' ') + "A\x87\x8Dklama"
                                   + QByteArray(28, ' ') + "Bor\x87" + QByteArray(14, ' ')
                                   + "Alacak" + QByteArray(11, ' ')));
        // A main-account line of group mode prints bold, its blanks do not.
        EXPECT_TRUE(bytes.contains("      \x1BG100   "));
        QFile::remove(capture());
        QFile::remove(capture() + u".jobs"_s);
    }
    {
        LedgerBook book;
        buildLedger(book, true, false, ledgerOrder(vouchers()));
        prnx prnx1;
        EXPECT_EQ(PrintLedgerBook(book, prnx1, 2, 1), BookPrintResult::Printed);
        const QByteArray bytes = readBytes(capture());
        EXPECT_EQ(hexDump(bytes), goldenDump(u"ledger-22-raw"_s, bytes));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

// A transaction's debit ends in column 89; a month total's, an account
// total's and a page-foot total's in column 88.
TEST_F(BookPrintTest, LedgerDebitsEndInColumnEightyNineAndTotalsInEightyEight)
{
    LedgerBook book;
    buildLedger(book, true, false, ledgerOrder(vouchers()));
    prnx prnx1;
    ASSERT_EQ(PrintLedgerBook(book, prnx1, 2, 1), BookPrintResult::Printed);
    int transactions = 0, totals = 0;
    for (const QByteArray &l : plainLines()) {
        if (l.size() > 10 && l.at(2) == '.' && l.at(5) == '.' && l.mid(72, 17).trimmed().size()) {
            ++transactions;
            EXPECT_NE(l.at(88), ' ') << l.toStdString();
            EXPECT_EQ(l.at(89), ' ') << l.toStdString();
            EXPECT_EQ(l.at(71), ' ') << l.toStdString();
        }
        if (l.contains(" :") && l.startsWith(QByteArray(23, ' ')) && l.mid(71, 17).trimmed().size()) {
            ++totals;
            EXPECT_NE(l.at(87), ' ') << l.toStdString();
            EXPECT_EQ(l.at(88), ' ') << l.toStdString();
            EXPECT_TRUE(l.mid(23, 47).trimmed().endsWith(" :")) << l.toStdString();
        }
    }
    EXPECT_GT(transactions, 5);
    EXPECT_GT(totals, 5);
}

TEST_F(BookPrintTest, TheCompanyAndPageLineFollowsThePrintSettings)
{
    gCompanyTitle = u"DEMIR TICARET AS"_s;
    JournalBook book;
    buildJournal(book, false, false, vouchers());
    const struct {
        const char *name;
        bool company, page;
        QByteArray line;
    } cases[] = {
        {"both", true, true,
         QByteArray("DEMIR TICARET AS").leftJustified(70) + QByteArray("Sayfa : 0001").rightJustified(56)},
        {"page only", false, true, QByteArray(70, ' ') + QByteArray("Sayfa : 0001").rightJustified(56)},
        {"company only", true, false, QByteArray("DEMIR TICARET AS").leftJustified(70) + " "},
        {"neither", false, false, " "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(capture());
        gPrintCompanyOn = c.company;
        gPrintPageNumberOn = c.page;
        printJournal(book, 2, 1);
        const QList<QByteArray> lines = plainLines();
        ASSERT_GT(lines.size(), 3);
        EXPECT_EQ(lines[0], " ");
        EXPECT_EQ(lines[2], c.line);
        EXPECT_EQ(lines.size(), book.sayfa() * 22); // the page keeps its line count
    }
}

TEST_F(BookPrintTest, TheJournalPrintedGraphicIsThePdfText)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF cannot be read back";
    JournalBook book;
    buildJournal(book, false, true, vouchers());
    printJournal(book, 1, 1);
    const QString path = documents() + u"Yevmiye Defteri.pdf"_s;
    ASSERT_TRUE(QFileInfo::exists(path)) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.texts().size(), 1); // where the PDF went
    EXPECT_EQ(gPrintLinesPerPage, 22);   // the job gave the setting back
    // A copy beside the screenshots, to look at.
    QFile::remove(QDir::currentPath() + u"/print-journal-graphic.pdf"_s);
    QFile::copy(path, QDir::currentPath() + u"/print-journal-graphic.pdf"_s);
    const QString text = pdfText(path);
    EXPECT_EQ(text.count(u'\f'), book.sayfa());
    EXPECT_TRUE(text.contains(u"Sayfa : 0002"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"YEVMİYE"_s)) << text.toStdString();
    EXPECT_EQ(text, golden(u"journal-22-graphic"_s, text));
}

TEST_F(BookPrintTest, PrintingFromAStartPage)
{
    JournalBook book;
    buildJournal(book, false, true, vouchers());
    ASSERT_GE(book.sayfa(), 4);
    printJournal(book, 2, 1);
    const QByteArray whole = readBytes(capture());
    ASSERT_FALSE(whole.isEmpty());

    const struct {
        const char *name;
        int32_t start;
        int firstPage; // 0: nothing printed
    } cases[] = {
        {"page 3", 3, 3},
        {"page 0 is the whole book", 0, 1},
        {"past the end", book.sayfa() + 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(capture());
        printJournal(book, 2, c.start);
        const QList<QByteArray> lines = plainLines();
        if (c.firstPage == 0) {
            EXPECT_TRUE(lines.isEmpty());
            continue;
        }
        ASSERT_GT(lines.size(), 3);
        EXPECT_TRUE(lines[2].endsWith(u"Sayfa : %1"_s.arg(c.firstPage, 4, 10, QChar(u'0')).toLatin1()))
            << lines[2].toStdString();
        EXPECT_EQ(lines.size(), (book.sayfa() - c.firstPage + 1) * 22);
        if (c.firstPage == 1)
            EXPECT_EQ(readBytes(capture()), whole);
        else
            EXPECT_TRUE(whole.endsWith(readBytes(capture()).mid(1))); // the same pages, SI first
    }
}

// Regression: a page number above 9999 printed as its last four digits.
TEST_F(BookPrintTest, PageTwelveThousandThreeHundredFortyFivePrintsWhole)
{
    gPrintLinesPerPage = 10;
    JournalBook book;
    buildLongVoucher(book, 12400);
    ASSERT_GE(book.sayfa(), 12346);
    printJournal(book, 2, 12345);
    const QList<QByteArray> lines = plainLines();
    ASSERT_GT(lines.size(), 3);
    EXPECT_TRUE(lines[2].endsWith(" Sayfa : 12345")) << lines[2].toStdString();
    EXPECT_TRUE(lines[12].endsWith(" Sayfa : 12346")) << lines[12].toStdString();

    // The view's page head shows it whole too.
    JournalLine head;
    head.kind = kJournalCompanyPage;
    head.page = 12345;
    const BookRow row = JournalViewRow(head, BookHeadSettings{false, true, QString()});
    ASSERT_EQ(row.cells.size(), 1u);
    EXPECT_EQ(row.cells[0].text, u"Sayfa No : 12345"_s);
}

// Regression: a book built with longer pages than the printer's ran its
// lines off the pages.
TEST_F(BookPrintTest, ABookOfSixtySixLinesPrintedOnShorterPagesIsRefused)
{
    gPrintLinesPerPage = 66;
    JournalBook long66;
    buildJournal(long66, false, false, vouchers());
    gPrintLinesPerPage = 255;
    JournalBook long255;
    buildJournal(long255, false, false, vouchers());

    gPrintLinesPerPage = 22;
    printJournal(long66, 2, 1, BookPrintResult::PageTooShort);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.texts()[0], u"Defter sayfa başına 66 satırla hazırlandı, yazıcı ayarı ise "
                                  "sayfa başına 22 satır.\nSatırlar sayfadan taşacağı için defter "
                                  "yazdırılmadı."_s);
    EXPECT_EQ(dialogs.shown()[0].title, u"Tarvena Zidurara"_s);
    EXPECT_FALSE(QFileInfo::exists(capture()));

    // On the graphic printer: what fits the page counts.
    dialogs.clear();
    printJournal(long255, 1, 1, BookPrintResult::PageTooShort);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(u"Defter sayfa başına 255 satırla hazırlandı, "
                                              "yazıcının sayfasına ise "_s))
        << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains(u" satır sığıyor."_s));
    EXPECT_FALSE(QDir(documents()).exists() && !QDir(documents()).isEmpty());
    EXPECT_EQ(gPrintLinesPerPage, 22);

    // Longer pages than the book's are fine: the raw page is filled up.
    dialogs.clear();
    gPrintLinesPerPage = 70;
    printJournal(long66, 2, 1);
    EXPECT_EQ(plainLines().size(), long66.sayfa() * 70);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
