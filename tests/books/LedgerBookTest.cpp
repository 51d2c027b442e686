// The general ledger builder: the fixture's ledger with and without month
// totals against golden files, the page invariants of every book, and the
// edge cases of accounts, pages, months, balances and read-backs.
#include "BookFixture.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

class LedgerBookTest : public BookTest {
protected:
    // Reads back every line of a finished book through line(), whose numbers run from 1 to
    // ListCount(). Each read is expected to succeed, so any line number inside that range that
    // cannot be read fails the test.
    static std::vector<LedgerLine> linesOf(const LedgerBook &book)
    {
        std::vector<LedgerLine> out(size_t(book.ListCount()));
        for (int32_t no = 1; no <= book.ListCount(); ++no)
            EXPECT_TRUE(book.line(no, out[size_t(no - 1)]));
        return out;
    }
    // Reduces a book to its sequence of line kinds, so that a test can state the whole layout of
    // the book as one vector of numbers.
    static std::vector<int> kindsOf(const LedgerBook &book)
    {
        std::vector<int> kinds;
        for (const LedgerLine &l : linesOf(book))
            kinds.push_back(l.kind);
        return kinds;
    }
    // Builds one fixture line dated in 2005. The same fisno fills both of the first two fields,
    // and the amount is parsed with tl(). Lines with before set are the ones the tests treat as
    // carried into the account line.
    static FixtureLine L(const char *kod, int month, int day, bool debit, const char *amount,
                         bool before = false, int32_t fisno = 1)
    {
        return FixtureLine{fisno, fisno, 3, QDate(2005, month, day), QString::fromLatin1(kod), debit,
                           tl(amount), u"satır"_s, before};
    }
    // The lines of one account: n lines of 1.00 debit in February.
    static std::vector<FixtureLine> run(const char *kod, int n)
    {
        std::vector<FixtureLine> out;
        // Cycling the day through 1 to 28 keeps every date valid in February for any n. Giving
        // each line its own voucher number, counting up from 10, keeps the lines distinct.
        for (int i = 0; i < n; ++i)
            out.push_back(L(kod, 2, 1 + i % 28, true, "1", false, 10 + i));
        return out;
    }
};

TEST_F(LedgerBookTest, FixtureLedgersReadBackAsTheGoldenFiles)
{
    // Builds the fixture's ledger twice, once without month totals and once with them, and
    // compares each against its own golden file, "ledger" or "ledger-months".
    for (bool ay : {false, true}) {
        SCOPED_TRACE(ay);
        LedgerBook book;
        buildLedger(book, ay, false, ledgerOrder(vouchers()));
        // A built book reports 2 here; the empty book in ReadBacksOfKeysAndLinesOutOfRange reports
        // 0.
        EXPECT_EQ(book.GetRapor(), 2);
        const QString name = ay ? u"ledger-months"_s : u"ledger"_s;
        EXPECT_EQ(ledgerText(book), golden(name, ledgerText(book)));
    }
}

// Page by page: a page begins with its head and stays within the page
// length; "Toplam :" equals the next page's account line; a running
// balance is the previous one plus the line; an account total's balance
// is its last running balance.
TEST_F(LedgerBookTest, EveryPageKeepsTheBookInvariants)
{
    // Tries every combination of three page lengths with the month-total and new-page switches.
    // The page length is the global gPrintLinesPerPage, so it is set before each build.
    for (int pageLength : {20, 24, 66}) {
        for (bool ay : {false, true}) {
            for (bool yeni : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1 ay %2 yeni %3").arg(pageLength).arg(ay).arg(yeni).toStdString());
                gPrintLinesPerPage = uint8_t(pageLength);
                LedgerBook book;
                buildLedger(book, ay, yeni, ledgerOrder(vouchers()));
                const std::vector<LedgerLine> lines = linesOf(book);
                ASSERT_FALSE(lines.empty());

                // Groups the lines by page. Because std::map is ordered, the pages are then
                // checked in page order.
                std::map<int32_t, std::vector<const LedgerLine *>> pages;
                for (const LedgerLine &l : lines)
                    pages[l.page].push_back(&l);
                EXPECT_EQ(int32_t(pages.size()), book.sayfa());
                for (const auto &[page, pageLines] : pages) {
                    EXPECT_LE(int(pageLines.size()), pageLength) << "page " << page;
                    EXPECT_EQ(pageLines.front()->kind, kLedgerPageTop) << "page " << page;
                    // Only the last page may end without a page-end line, since no page follows
                    // it.
                    if (page != book.sayfa()) {
                        EXPECT_EQ(pageLines.back()->kind, kLedgerPageEnd) << "page " << page;
                    }
                }

                // Walks the book as a small state machine. balance holds the latest running
                // balance, inAccount is true between an account line and its account total, and
                // pendingTotal holds a "Toplam :" line until the next page's account line has
                // matched it.
                const LedgerLine *pendingTotal = nullptr;
                Currency balance;
                bool inAccount = false;
                for (const LedgerLine &l : lines) {
                    switch (l.kind) {
                    case kLedgerAccountLine:
                        if (pendingTotal) {
                            EXPECT_EQ(l.debit, pendingTotal->debit) << "page " << l.page;
                            EXPECT_EQ(l.credit, pendingTotal->credit) << "page " << l.page;
                            EXPECT_EQ(l.page, pendingTotal->page + 1);
                            pendingTotal = nullptr;
                        } else if (inAccount) {
                            ADD_FAILURE() << "account line repeated without a running total, page "
                                          << l.page;
                        }
                        // The account line's balance starts from what it carries. For example, 100
                        // carried as debit and 30 as credit give a balance of 70.
                        EXPECT_EQ(l.balance, l.debit - l.credit);
                        balance = l.balance;
                        inAccount = true;
                        break;
                    case kLedgerTransaction:
                        EXPECT_TRUE(inAccount);
                        EXPECT_EQ(l.balance, balance + l.debit - l.credit) << "page " << l.page;
                        balance = l.balance;
                        break;
                    case kLedgerMonthTotal:
                        // A month total does not reset the balance; it must show the running
                        // balance reached so far.
                        EXPECT_EQ(l.balance, balance);
                        break;
                    case kLedgerRunningTotal:
                        EXPECT_EQ(l.balance, balance);
                        pendingTotal = &l;
                        break;
                    case kLedgerAccountTotal:
                        EXPECT_EQ(l.balance, balance) << "page " << l.page;
                        EXPECT_EQ(l.balance, l.debit - l.credit);
                        inAccount = false;
                        break;
                    }
                }
                // The book must end with every "Toplam :" matched by a carried account line and
                // every account closed.
                EXPECT_EQ(pendingTotal, nullptr);
                EXPECT_FALSE(inAccount);
            }
        }
    }
}

TEST_F(LedgerBookTest, AccountLinesCarryWhatCameBeforeTheRange)
{
    gPrintLinesPerPage = 66;
    LedgerBook book;
    buildLedger(book, false, false,
                {L("100-01", 1, 5, true, "100", true), L("100-01", 1, 9, false, "30", true),
                 L("100-01", 2, 1, false, "100"), L("102-01", 1, 3, true, "50", true),
                 L("320-01", 2, 2, false, "40")});
    // 100: head with the carried amounts, then its line continues the balance.
    EXPECT_EQ(kindsOf(book), (std::vector<int>{0, 1, 2, 3, 12, 4, 5, 14, 6, 13, 8, 13,
                                               3, 12, 4, 5, 14, 6, 13, 8, 13}));
    EXPECT_EQ(book.GetKebData(6, u"kod"_s), u"100"_s);
    EXPECT_EQ(book.GetKebData(6, u"ack"_s), u"KASA"_s);
    EXPECT_EQ(book.GetKebData(6, u"brc"_s), u"100.00"_s);
    EXPECT_EQ(book.GetKebData(6, u"ala"_s), u"30.00"_s);
    EXPECT_EQ(book.GetKebData(6, u"bak"_s), u"70.00"_s);
    EXPECT_EQ(book.GetKebData(6, u"?"_s), u"B"_s);
    EXPECT_EQ(book.GetKebData(9, u"bak"_s), u"-30.00"_s);
    EXPECT_EQ(book.GetKebData(9, u"?"_s), u"A"_s);
    EXPECT_EQ(book.GetKebData(9, u"kod"_s), u"100-01"_s);
    EXPECT_EQ(book.GetKebData(9, u"tar"_s), u"01.02.2005"_s);
    // The grand total adds the carried amounts to the lines inside the range: debit 100, and
    // credit 30 + 100 = 130.
    EXPECT_EQ(book.GetKebData(11, u"ack"_s), u"Genel Toplam :"_s);
    EXPECT_EQ(book.GetKebData(11, u"brc"_s), u"100.00"_s);
    EXPECT_EQ(book.GetKebData(11, u"ala"_s), u"130.00"_s);
    // 102 lies wholly before the range: nothing of it shows.
    EXPECT_EQ(book.GetKebData(15, u"kod"_s), u"320"_s);
    // Account 320 carries nothing, so its debit column is blank rather than 0.00.
    EXPECT_EQ(book.GetKebData(15, u"brc"_s), u""_s);
}

TEST_F(LedgerBookTest, AnAccountOverAPageEndsWithItsTotalAndBeginsAgainWithIt)
{
    // At 20 lines a page closes at 12: head (3), account head (5), then
    // four lines; the page ends with a rule, "Toplam :" and its end.
    LedgerBook book;
    buildLedger(book, false, false, run("100-01", 5));
    // Page 1 holds four lines, then kinds 14, 9 and 11. Page 2 repeats the heads and carries 4.00
    // into the account line at position 21. The fifth line then brings the grand total to 4 + 1 =
    // 5.00.
    EXPECT_EQ(kindsOf(book), (std::vector<int>{0, 1, 2, 3, 12, 4, 5, 14, 6, 6, 6, 6, 14, 9, 11,
                                               0, 1, 2, 3, 12, 4, 5, 14, 6, 13, 8, 13, 11}));
    EXPECT_EQ(book.GetKebData(14, u"ack"_s), u"Toplam :"_s);
    EXPECT_EQ(book.GetKebData(14, u"brc"_s), u"4.00"_s);
    EXPECT_EQ(book.GetKebData(21, u"brc"_s), u"4.00"_s);
    EXPECT_EQ(book.GetKebData(21, u"shf"_s), u"2"_s);
    EXPECT_EQ(book.GetKebData(26, u"ack"_s), u"Genel Toplam :"_s);
    EXPECT_EQ(book.GetKebData(26, u"bak"_s), u"5.00"_s);
}

TEST_F(LedgerBookTest, NewAccountsBeginNewPages)
{
    struct Case {
        const char *name;
        bool yeni;
        int firstRun, pageLength;
        int32_t secondHeadPage;
    };
    // The head of an account takes 8 lines and its total takes 3. With yeni set, the next account
    // moves to a new page once more than 8 lines are used. Without yeni, it moves only when the
    // lines used pass 66 − 15 = 51.
    const Case cases[] = {
        // After the first account's total (8 + 2 + 3 = 13 lines): more than 8.
        {"yeni: a new page after an account shown", true, 2, 66, 2},
        {"yeni off: the same page", false, 2, 66, 1},
        // 8 + 38 + 3 = 49 lines: not more than 66 - 15.
        {"yeni off, 49 lines: the same page", false, 38, 66, 1},
        // 8 + 40 + 3 = 51 lines: not more than 51.
        {"yeni off, 51 lines: the same page", false, 40, 66, 1},
        // 8 + 41 + 3 = 52 lines: more than 51.
        {"yeni off, 52 lines: a new page", false, 41, 66, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gPrintLinesPerPage = uint8_t(c.pageLength);
        std::vector<FixtureLine> lines = run("100-01", c.firstRun);
        lines.push_back(L("600-01", 2, 3, false, "5"));
        LedgerBook book;
        buildLedger(book, false, c.yeni, lines);
        int32_t page = 0;
        // Finds the first account line (tip 4) of account 600 and takes its page.
        for (int32_t no = 1; no <= book.ListCount(); ++no)
            if (!page && book.GetKebData(no, u"tip"_s) == u"4"_s && book.GetKebData(no, u"kod"_s) == u"600"_s)
                page = book.Sayfasi(no);
        EXPECT_EQ(page, c.secondHeadPage);
    }
}

TEST_F(LedgerBookTest, MonthTotalsCloseEveryMonthOfAnAccount)
{
    gPrintLinesPerPage = 66;
    LedgerBook book;
    buildLedger(book, true, false,
                {L("100-01", 1, 10, true, "10"), L("100-01", 1, 20, true, "5"),
                 L("100-01", 3, 1, false, "4"), L("102-01", 2, 1, true, "0"),
                 L("102-01", 3, 1, true, "2")});
    std::vector<QString> totals;
    for (int32_t no = 1; no <= book.ListCount(); ++no)
        if (book.GetKebData(no, u"tip"_s) == u"7"_s)
            totals.push_back(book.GetKebData(no, u"ack"_s) + u'|' + book.GetKebData(no, u"brc"_s) + u'|'
                             + book.GetKebData(no, u"ala"_s) + u'|' + book.GetKebData(no, u"bak"_s));
    // February of 102 holds only a zero line: no total for it.
    EXPECT_EQ(totals, (std::vector<QString>{u"Ocak Ayı Toplamı :|15.00||15.00"_s,
                                            u"Mart Ayı Toplamı :||4.00|11.00"_s,
                                            u"Mart Ayı Toplamı :|2.00||2.00"_s}));
}

TEST_F(LedgerBookTest, ReadBacksOfKeysAndLinesOutOfRange)
{
    gPrintLinesPerPage = 66;
    LedgerBook empty;
    // A book that was never built reports 0 and has no pages.
    EXPECT_EQ(empty.GetRapor(), 0);
    EXPECT_EQ(empty.Sayfasi(1), 0);

    LedgerBook book;
    buildLedger(book, false, false, {L("100-01", 2, 1, true, "10"), L("100-01", 2, 2, false, "10")});
    const char16_t *keys[] = {u"tip", u"tar", u"fno", u"yno", u"ack", u"kod", u"brc", u"ala", u"bak", u"?", u"shf"};
    for (int32_t no : {0, -5, book.ListCount() + 1}) {
        SCOPED_TRACE(no);
        EXPECT_EQ(book.Sayfasi(no), 0);
        for (const char16_t *key : keys)
            EXPECT_EQ(book.GetKebData(no, QString::fromUtf16(key)), u""_s);
    }
    // Line 1 (the page top) has no date: the zero date; a zero balance has a blank side.
    EXPECT_EQ(book.GetKebData(1, u"tar"_s), u"30.12.1899"_s);
    EXPECT_EQ(book.GetKebData(1, u"?"_s), u" "_s);
    EXPECT_EQ(book.GetKebData(1, u"bak"_s), u""_s);
    EXPECT_EQ(book.GetKebData(9, u"?"_s), u"B"_s);
    EXPECT_EQ(book.GetKebData(10, u"?"_s), u" "_s);
    EXPECT_EQ(book.GetKebData(10, u"bak"_s), u""_s);
    // Keys are matched with case, so "Tip" reads as unknown and gives an empty string.
    EXPECT_EQ(book.GetKebData(1, u"Tip"_s), u""_s);
}

TEST_F(LedgerBookTest, AnAccountMissingFromTheChartIsNamedSo)
{
    // yaban switches the names to their English forms, both the caption for a code missing from
    // the chart and the chart's own names.
    for (bool yaban : {false, true}) {
        LedgerBook book;
        buildLedger(book, false, false, {L("100-01", 2, 1, true, "1"), L("999-01", 2, 1, false, "1")}, yaban);
        int32_t found = 0;
        for (int32_t no = 1; no <= book.ListCount(); ++no)
            if (book.GetKebData(no, u"tip"_s) == u"4"_s && book.GetKebData(no, u"kod"_s) == u"999"_s)
                found = no;
        ASSERT_GT(found, 0);
        EXPECT_EQ(book.GetKebData(found, u"ack"_s), yaban ? u"UnKnown Code"_s : u"Tanımsız Hesap"_s);
        EXPECT_EQ(book.GetKebData(6, u"ack"_s), yaban ? u"CASH"_s : u"KASA"_s);
    }
}

TEST_F(LedgerBookTest, AnAccountOfZeroLinesKeepsItsCaptionsOnTheNextPage)
{
    // Six zero lines: the second page must show the account's captions
    // before its lines, as a page of any other account does.
    std::vector<FixtureLine> lines;
    for (int i = 0; i < 6; ++i)
        lines.push_back(L("100-01", 2, 1, true, "0", false, 10 + i));
    LedgerBook book;
    buildLedger(book, false, false, lines);
    // Totals of zero add no running total: page 1 ends with its page-end line right after four
    // lines. Page 2 still repeats the heads before the last two lines, and no total line of any
    // kind follows them.
    EXPECT_EQ(kindsOf(book), (std::vector<int>{0, 1, 2, 3, 12, 4, 5, 14, 6, 6, 6, 6, 11,
                                               0, 1, 2, 3, 12, 4, 5, 14, 6, 6}));
}

TEST_F(LedgerBookTest, NumbersAreThirtyTwoBits)
{
    LedgerBook book;
    // Builds a book by hand: KebirRapor opens the report, and the setters fill one line. KebirEkle
    // adds that line, and KebirBitti finishes the book.
    ASSERT_TRUE(book.KebirRapor(false, false, false));
    book.KebTar(QDate(2005, 2, 1));
    book.KebFis(123456);
    book.KebYno(70000);
    book.KebKod(u"100-01"_s);
    book.KebBrc(tl("1"));
    book.KebirEkle();
    book.KebirBitti();
    EXPECT_EQ(book.GetKebData(9, u"fno"_s), u"123456"_s);
    EXPECT_EQ(book.GetKebData(9, u"yno"_s), u"70000"_s);
}

} // namespace
