// The journal book builder: the fixture's plain, summary and group books
// against golden files, the page invariants of every book, the edge cases
// of the page step, account names, headings and read-backs, and the line
// store the books keep their lines in.
#include "BookFixture.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

// One way of building the journal: the name is also the golden file's name, and the two flags go
// to buildJournal as its ana and grup arguments.
struct Mode {
    const char *name;
    bool ana;
    bool grup;
};
// The three modes the fixture checks run through; ana and grup both set is not among them and is
// compared against the ana-only book further down.
const Mode kModes[] = {
    {"journal-plain", false, false},
    {"journal-summary", true, false},
    {"journal-group", false, true},
};

class JournalBookTest : public BookTest {
protected:
    // Every line of the book, typed.
    static std::vector<JournalLine> linesOf(const JournalBook &book)
    {
        // Lines are numbered from 1 to ListCount(), so line no goes into slot no - 1. A line that
        // cannot be read fails the test but leaves a default entry, so the vector still has
        // ListCount() items.
        std::vector<JournalLine> out(size_t(book.ListCount()));
        for (int32_t no = 1; no <= book.ListCount(); ++no)
            EXPECT_TRUE(book.line(no, out[size_t(no - 1)]));
        return out;
    }
    static std::vector<int> kindsOf(const JournalBook &book)
    {
        // Only the kind of each line, which the layout tests compare against hand-written lists
        // such as 0 1 2 3 4 for a page head.
        std::vector<int> kinds;
        for (const JournalLine &l : linesOf(book))
            kinds.push_back(l.kind);
        return kinds;
    }
    void feedLine(JournalBook &book, int32_t fisno, const QString &kod, const char *debit,
                  const char *credit, const QString &ack = {}, uint8_t type = 3)
    {
        // The same number is used as journal number and voucher number, so calls with one fisno
        // extend one voucher; the date is always 1 February 2005.
        book.yevYno(fisno);
        book.yevFtip(type);
        book.yevFisNo(fisno);
        book.yevKod(kod);
        book.yevTar(QDate(2005, 2, 1));
        book.yevAck(ack);
        // Amounts are parsed from text by tl; "0" on a side gives a zero amount on that side.
        book.yevBrc(tl(debit));
        book.yevAla(tl(credit));
        // YevmiyeEkle appends one line built from the fields set above.
        book.YevmiyeEkle();
    }
};

TEST_F(JournalBookTest, FixtureBooksReadBackAsTheGoldenFiles)
{
    for (const Mode &m : kModes) {
        SCOPED_TRACE(m.name);
        JournalBook book;
        buildJournal(book, m.ana, m.grup, vouchers());
        // A built book reports 1 here; an empty JournalBook reports 0, as the out-of-range test
        // shows.
        EXPECT_EQ(book.GetRapor(), 1);
        EXPECT_EQ(journalText(book), golden(QString::fromLatin1(m.name), journalText(book)));
    }
}

// Page by page: a page begins with its head and ends with its page total
// and page-end line within the page length; "Nakli Yekün :" repeats the
// previous "Genel Toplam :"; the last "Genel Toplam :" is the carried
// amounts plus every line; a "Fiş Toplamı :" is the sum of its lines.
TEST_F(JournalBookTest, EveryPageKeepsTheBookInvariants)
{
    // Expected totals come from the fixture itself: all* sum every line by side, and carried* sum
    // only the lines before the range, which the first "Nakli Yekün :" must show.
    Currency carriedDebit, carriedCredit, allDebit, allCredit;
    for (const FixtureLine &l : vouchers()) {
        Currency &sum = l.debit ? allDebit : allCredit;
        sum += l.amount;
        if (l.before)
            (l.debit ? carriedDebit : carriedCredit) += l.amount;
    }
    // 14 and 20 force the fixture onto several pages and 66 is a full page; each length is run in
    // every mode.
    for (int pageLength : {20, 14, 66}) {
        for (const Mode &m : kModes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromLatin1(m.name)).arg(pageLength).toStdString());
            gPrintLinesPerPage = uint8_t(pageLength);
            JournalBook book;
            buildJournal(book, m.ana, m.grup, vouchers());
            // pageLength() reports the length the book took from gPrintLinesPerPage.
            EXPECT_EQ(book.pageLength(), pageLength);
            const std::vector<JournalLine> lines = linesOf(book);
            ASSERT_FALSE(lines.empty());

            // std::map keeps the pages in ascending order, so the loop below can check they run 1,
            // 2, 3 without a gap; the pointers stay valid because lines is not changed afterwards.
            std::map<int32_t, std::vector<const JournalLine *>> pages;
            for (const JournalLine &l : lines)
                pages[l.page].push_back(&l);
            // sayfa() is the last page number, so it equals the page count only if numbering
            // starts at 1 and skips none, which the next loop checks.
            EXPECT_EQ(int32_t(pages.size()), book.sayfa());
            int32_t expectedPage = 1;
            for (const auto &[page, pageLines] : pages) {
                EXPECT_EQ(page, expectedPage++);
                // A page holds at most pageLength lines, opens with the first head line and closes
                // with exactly one page-end line.
                EXPECT_LE(int(pageLines.size()), pageLength) << "page " << page;
                EXPECT_EQ(pageLines.front()->kind, kJournalPageTop) << "page " << page;
                EXPECT_EQ(pageLines.back()->kind, kJournalPageEnd) << "page " << page;
                EXPECT_EQ(std::count_if(pageLines.begin(), pageLines.end(),
                                        [](const JournalLine *l) { return l->kind == kJournalPageEnd; }),
                          1)
                    << "page " << page;
            }

            // Walking the lines in order, each carried line must repeat the page total seen before
            // it; the first one repeats the amounts from before the range.
            Currency previousDebit = carriedDebit, previousCredit = carriedCredit;
            Currency voucherDebit, voucherCredit;
            int carriedLines = 0;
            for (const JournalLine &l : lines) {
                switch (l.kind) {
                case kJournalCarried:
                    ++carriedLines;
                    EXPECT_EQ(l.debit, previousDebit) << "page " << l.page;
                    EXPECT_EQ(l.credit, previousCredit) << "page " << l.page;
                    break;
                case kJournalPageTotal:
                    previousDebit = l.debit;
                    previousCredit = l.credit;
                    break;
                case kJournalVoucherHeading:
                    // A voucher heading starts a new voucher sum.
                    voucherDebit = voucherCredit = Currency();
                    break;
                case kJournalDebitLine:
                case kJournalCreditLine:
                    // In group mode the level-1 main-account lines already add up the lines under
                    // them, so only they are summed; otherwise the level-0 lines are. In the group
                    // example below, main lines of 150 debit and 120 plus 30 credit give a 150/150
                    // voucher total.
                    if (l.level == (m.grup ? 1 : 0)) {
                        voucherDebit += l.debit;
                        voucherCredit += l.credit;
                    }
                    break;
                case kJournalVoucherTotal:
                    EXPECT_EQ(l.debit, voucherDebit) << "page " << l.page;
                    EXPECT_EQ(l.credit, voucherCredit) << "page " << l.page;
                    break;
                }
            }
            EXPECT_EQ(carriedLines, book.sayfa()); // the first page already carries
            EXPECT_EQ(lines.back().kind, kJournalPageEnd);
            // The last page total must be the carried amounts plus every line of the range, which
            // together are every fixture line.
            EXPECT_EQ(previousDebit, allDebit);
            EXPECT_EQ(previousCredit, allCredit);
        }
    }
}

TEST_F(JournalBookTest, PageTotalCountsTheLineThatFillsThePage)
{
    // At 15 lines a page closes at 7: head (5), heading, then the
    // account line that fills the page. Its amount must be in the page's
    // "Genel Toplam :" and in the next page's "Nakli Yekün :".
    gPrintLinesPerPage = 15;
    JournalBook book;
    // YevmiyeRapor takes the ana, grup and yaban flags in that order, as the missing-account test
    // passes them; all three off gives the plain book.
    ASSERT_TRUE(book.YevmiyeRapor(false, false, false));
    feedLine(book, 1, u"100-01"_s, "150", "0");
    feedLine(book, 1, u"600-01"_s, "0", "150");
    book.yevmiyeBitti();
    // Page 1: 0 1 2 3 4, heading, 100-01, rule, "Genel Toplam :", end.
    EXPECT_EQ(book.GetYevData(6, u"tip"_s), u"7"_s);
    EXPECT_EQ(book.GetYevData(7, u"kod"_s), u"100-01"_s);
    EXPECT_EQ(book.GetYevData(9, u"ack"_s), u"Genel Toplam :"_s);
    EXPECT_EQ(book.GetYevData(9, u"brc"_s), u"150.00"_s);
    // A zero amount shows as empty text: the 600-01 credit line goes to page 2, so page 1's credit
    // total is zero.
    EXPECT_EQ(book.GetYevData(9, u"ala"_s), u""_s);
    EXPECT_EQ(book.GetYevData(16, u"ack"_s), u"Nakli Yekün :"_s);
    EXPECT_EQ(book.GetYevData(16, u"brc"_s), u"150.00"_s);
    EXPECT_EQ(book.GetYevData(16, u"shf"_s), u"2"_s);
}

TEST_F(JournalBookTest, ClosingLinesAfterAFullPageBeginAPageOfTheirOwn)
{
    // The last account line fills page 1; the voucher total and the book's
    // total must not follow page 1's page-end line.
    gPrintLinesPerPage = 15;
    JournalBook book;
    ASSERT_TRUE(book.YevmiyeRapor(false, false, false));
    feedLine(book, 1, u"100-01"_s, "150", "0");
    book.yevmiyeBitti();
    // Page 1 ends right after the account line: heading (7), debit line (8), rule (4), page total
    // (11), end (12). Page 2 holds the head, the carried line (5), kind 6, a rule, the voucher
    // total (10) and the closing total and end.
    EXPECT_EQ(kindsOf(book), (std::vector<int>{0, 1, 2, 3, 4, 7, 8, 4, 11, 12,
                                               0, 1, 2, 3, 4, 5, 6, 4, 10, 4, 11, 12}));
    EXPECT_EQ(book.sayfa(), 2);
    EXPECT_EQ(book.Sayfasi(19), 2);
    EXPECT_EQ(book.GetYevData(19, u"brc"_s), u"150.00"_s);

    // In group mode the voucher total passes the page step; when that
    // ends the page, the book ends there with its totals.
    JournalBook group;
    ASSERT_TRUE(group.YevmiyeRapor(false, true, false));
    feedLine(group, 1, u"100-01"_s, "150", "0");
    group.yevmiyeBitti();
    // One fed line gives two account lines (kind 8) in group mode; each ends its page, and the
    // voucher total lands on page 4. Pages 2 to 4 each open with a carried line and kind 6.
    EXPECT_EQ(kindsOf(group), (std::vector<int>{0, 1, 2, 3, 4, 7, 8, 4, 11, 12,
                                                0, 1, 2, 3, 4, 5, 6, 8, 4, 11, 12,
                                                0, 1, 2, 3, 4, 5, 6, 4, 4, 11, 12,
                                                0, 1, 2, 3, 4, 5, 6, 10, 4, 11, 12}));
}

TEST_F(JournalBookTest, EdgeCasesOfThePageStep)
{
    struct Case {
        const char *name;
        int pageLength;
        std::vector<FixtureLine> lines;
        bool ana;
        std::vector<int> kinds; // empty: not checked
        // The page of each line as Sayfasi gives it; an empty list skips that check.
        std::vector<int> pages;
    };
    const QDate day(2005, 3, 1);
    // fisno is both journal and voucher number; the last flag marks a line before the range, which
    // only feeds the carried amounts.
    auto L = [&](int32_t fisno, const char *kod, bool debit, const char *amount, bool before = false) {
        return FixtureLine{fisno, fisno, 3, day, QString::fromLatin1(kod), debit, tl(amount), {}, before};
    };
    const Case cases[] = {
        {"all lines before the range: no page, the closing lines on page 0", 20,
         {L(1, "100-01", true, "10", true), L(1, "500", false, "10", true)}, false,
         {4, 11, 12}, {0, 0, 0}},
        {"lines before the range: the first page carries them", 20,
         {L(1, "100-01", true, "10", true), L(1, "500", false, "10", true),
          L(2, "100-01", true, "5"), L(2, "600-01", false, "5")},
         false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 4, 10, 4, 11, 12}, {}},
        {"no lines before the range: no carried line on the first page", 20,
         {L(2, "100-01", true, "5"), L(2, "600-01", false, "5")},
         false, {0, 1, 2, 3, 4, 7, 8, 9, 4, 10, 4, 11, 12}, {}},
        {"debit and credit 0: a credit-side line, and the voucher no total", 20,
         {L(2, "100-01", true, "0"), L(2, "600-01", false, "0")},
         false, {0, 1, 2, 3, 4, 7, 9, 9, 4, 11, 12}, {}},
        {"summary: a voucher ending with 102 and the next starting with it", 40,
         {L(2, "100-01", true, "5"), L(2, "102-01", false, "5"), L(3, "102-01", true, "7"),
          L(3, "600-01", false, "7")},
         true, {0, 1, 2, 3, 4, 7, 8, 9, 4, 10, 7, 8, 9, 4, 10, 4, 11, 12}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gPrintLinesPerPage = uint8_t(c.pageLength);
        JournalBook book;
        buildJournal(book, c.ana, false, c.lines);
        EXPECT_EQ(kindsOf(book), c.kinds);
        if (!c.pages.empty()) {
            std::vector<int> pages;
            for (int32_t no = 1; no <= book.ListCount(); ++no)
                pages.push_back(book.Sayfasi(no));
            EXPECT_EQ(pages, c.pages);
        }
    }

    // The carried amounts on page 0's total.
    gPrintLinesPerPage = 20;
    JournalBook before;
    buildJournal(before, false, false, cases[0].lines);
    EXPECT_EQ(before.GetYevData(2, u"ack"_s), u"Genel Toplam :"_s);
    EXPECT_EQ(before.GetYevData(2, u"brc"_s), u"10.00"_s);
    EXPECT_EQ(before.GetYevData(2, u"shf"_s), u"0"_s);
    EXPECT_EQ(before.sayfa(), 0);

    // Summary: the first voucher's 102 line carries its own amount.
    gPrintLinesPerPage = 40;
    JournalBook summary;
    buildJournal(summary, true, false, cases[4].lines);
    EXPECT_EQ(summary.GetYevData(8, u"kod"_s), u"102"_s);
    EXPECT_EQ(summary.GetYevData(8, u"ala"_s), u"5.00"_s);
    EXPECT_EQ(summary.GetYevData(8, u"ack"_s), u"Hesap Toplamı"_s);
    EXPECT_EQ(summary.GetYevData(12, u"kod"_s), u"102"_s);
    EXPECT_EQ(summary.GetYevData(12, u"brc"_s), u"7.00"_s);
}

TEST_F(JournalBookTest, AFullPageAt66HoldsSixtyOneLines)
{
    gPrintLinesPerPage = 66;
    JournalBook book;
    ASSERT_TRUE(book.YevmiyeRapor(false, false, false));
    // 200 debit lines of 1, ten to a voucher, so vouchers 1 to 20.
    for (int i = 0; i < 200; ++i)
        feedLine(book, 1 + i / 10, u"100-01"_s, "1", "0");
    book.yevmiyeBitti();
    int onPage1 = 0;
    for (int32_t no = 1; no <= book.ListCount(); ++no)
        onPage1 += book.Sayfasi(no) == 1;
    EXPECT_EQ(onPage1, 61);
    EXPECT_EQ(book.GetYevData(59, u"tip"_s), u"4"_s);
    EXPECT_EQ(book.GetYevData(60, u"tip"_s), u"11"_s);
    EXPECT_EQ(book.GetYevData(61, u"tip"_s), u"12"_s);
    EXPECT_EQ(book.GetYevData(62, u"shf"_s), u"2"_s);
}

TEST_F(JournalBookTest, GroupModeExampleAndAMissingMainAccount)
{
    // Two levels under 100 and one under 600; 100 and 600 themselves come from the fixture's
    // chart, which names them KASA and YURT İÇİ SATIŞLAR.
    addAccount(u"100.01"_s, u"MERKEZ"_s, {}, u"100"_s);
    addAccount(u"100.01.001"_s, u"KASA TL"_s, {}, u"100.01"_s);
    addAccount(u"100.01.002"_s, u"KASA USD"_s, {}, u"100.01"_s);
    addAccount(u"600.01"_s, u"SATIŞ"_s, {}, u"600"_s);
    gPrintLinesPerPage = 66;
    JournalBook book;
    ASSERT_TRUE(book.YevmiyeRapor(false, true, false));
    feedLine(book, 12, u"100.01.001"_s, "100", "0", u"a"_s);
    feedLine(book, 12, u"100.01.002"_s, "50", "0", u"b"_s);
    feedLine(book, 12, u"600.01"_s, "0", "120", u"c"_s);
    feedLine(book, 12, u"770.01"_s, "0", "30", u"d"_s); // neither 770 nor 770.01 in the chart
    book.yevmiyeBitti();

    struct Row {
        int kind, level;
        const char16_t *kod, *ad, *brc, *ala;
    };
    const Row expected[] = {
        {8, 1, u"100", u"KASA", u"150.00", u""},
        {8, 2, u"100.01", u"MERKEZ", u"150.00", u""},
        {8, 0, u"100.01.001", u"KASA TL", u"100.00", u""},
        {8, 0, u"100.01.002", u"KASA USD", u"50.00", u""},
        {9, 1, u"600", u"YURT İÇİ SATIŞLAR", u"", u"120.00"},
        {9, 0, u"600.01", u"SATIŞ", u"", u"120.00"},
        {9, 1, u"770", u"Tanımsız Hesap", u"", u"30.00"},
        {9, 0, u"770.01", u"Tanımsız Hesap", u"", u"30.00"},
        {4, 0, u"", u"", u"", u""},
        {10, 1, u"", u"", u"150.00", u"150.00"},
    };
    ASSERT_EQ(book.GetYevData(6, u"tip"_s), u"7"_s);
    for (int i = 0; i < int(std::size(expected)); ++i) {
        const Row &r = expected[i];
        SCOPED_TRACE(i);
        const int32_t no = 7 + i;
        EXPECT_EQ(book.GetYevData(no, u"tip"_s), QString::number(r.kind));
        EXPECT_EQ(book.GetYevData(no, u"dtip"_s), QString::number(r.level));
        EXPECT_EQ(book.GetYevData(no, u"kod"_s), QString::fromUtf16(r.kod));
        EXPECT_EQ(book.GetYevData(no, u"ad"_s), QString::fromUtf16(r.ad));
        EXPECT_EQ(book.GetYevData(no, u"brc"_s), QString::fromUtf16(r.brc));
        EXPECT_EQ(book.GetYevData(no, u"ala"_s), QString::fromUtf16(r.ala));
    }
    // The book's total counts the missing account too.
    EXPECT_EQ(book.GetYevData(18, u"ack"_s), u"Genel Toplam :"_s);
    // 150 on both sides: the 30 credit of the missing account is counted with the 120.
    EXPECT_EQ(book.GetYevData(18, u"brc"_s), u"150.00"_s);
    EXPECT_EQ(book.GetYevData(18, u"ala"_s), u"150.00"_s);
}

// A line posted on a main or group code itself is a detail line of that
// code; the main and group lines of the run are separate entries that add
// up every line under them, so each shows its whole run and the voucher
// and book totals equal the voucher's lines.
TEST_F(JournalBookTest, GroupModeLinesPostedOnAMainOrGroupCodeItselfKeepTheirOwnEntries)
{
    addAccount(u"100-01-001"_s, u"TL KASASI"_s, {}, u"100-01"_s);
    addAccount(u"100.01"_s, u"MERKEZ"_s, {}, u"100"_s);
    addAccount(u"100.01.001"_s, u"KASA TL"_s, {}, u"100.01"_s);
    addAccount(u"100.01.002"_s, u"KASA USD"_s, {}, u"100.01"_s);
    addAccount(u"600.01"_s, u"SATIŞ"_s, {}, u"600"_s);
    struct In {
        const char16_t *kod;
        const char *brc, *ala;
    };
    struct Out {
        int level;
        const char16_t *kod, *brc, *ala;
    };
    struct Case {
        const char *name;
        std::vector<In> lines;
        std::vector<Out> shown; // the account lines, in order
        const char16_t *brc, *ala; // "Fiş Toplamı :" and "Genel Toplam :"
    };
    // With 100-01 posted itself next to 100-01-001, the level-2 group line shows only its
    // sub-account's 20 and stands just before that line, while the posting on 100-01 stays a
    // level-0 line of 10; the main 100 line adds both to 30.
    const Case cases[] = {
        {"main account posted twice",
         {{u"153", "100", "0"}, {u"153", "50", "0"}, {u"320-01", "0", "150"}},
         {{1, u"153", u"150.00", u""},
          {0, u"153", u"100.00", u""},
          {0, u"153", u"50.00", u""},
          {1, u"320", u"", u"150.00"},
          {0, u"320-01", u"", u"150.00"}},
         u"150.00", u"150.00"},
        {"main account posted on both sides",
         {{u"153", "100", "0"}, {u"153", "0", "100"}},
         {{1, u"153", u"100.00", u"100.00"}, {0, u"153", u"100.00", u""}, {0, u"153", u"", u"100.00"}},
         u"100.00", u"100.00"},
        {"main account posted itself then its sub-account",
         {{u"153", "100", "0"}, {u"153-01", "50", "0"}, {u"320-01", "0", "150"}},
         {{1, u"153", u"150.00", u""},
          {0, u"153", u"100.00", u""},
          {0, u"153-01", u"50.00", u""},
          {1, u"320", u"", u"150.00"},
          {0, u"320-01", u"", u"150.00"}},
         u"150.00", u"150.00"},
        {"group account posted itself then its child",
         {{u"100-01", "10", "0"}, {u"100-01-001", "20", "0"}, {u"500", "0", "30"}},
         {{1, u"100", u"30.00", u""},
          {0, u"100-01", u"10.00", u""},
          {2, u"100-01", u"20.00", u""},
          {0, u"100-01-001", u"20.00", u""},
          {1, u"500", u"", u"30.00"},
          {0, u"500", u"", u"30.00"}},
         u"30.00", u"30.00"},
        {"child then its group account posted itself",
         {{u"100-01-001", "20", "0"}, {u"100-01", "10", "0"}, {u"500", "0", "30"}},
         {{1, u"100", u"30.00", u""},
          {2, u"100-01", u"20.00", u""},
          {0, u"100-01-001", u"20.00", u""},
          {0, u"100-01", u"10.00", u""},
          {1, u"500", u"", u"30.00"},
          {0, u"500", u"", u"30.00"}},
         u"30.00", u"30.00"},
        {"two detail accounts under one group",
         {{u"100.01.001", "100", "0"}, {u"100.01.002", "50", "0"}, {u"600.01", "0", "150"}},
         {{1, u"100", u"150.00", u""},
          {2, u"100.01", u"150.00", u""},
          {0, u"100.01.001", u"100.00", u""},
          {0, u"100.01.002", u"50.00", u""},
          {1, u"600", u"", u"150.00"},
          {0, u"600.01", u"", u"150.00"}},
         u"150.00", u"150.00"},
    };
    // 66 lines keep each case on one page, so there is exactly one voucher total and one page
    // total.
    gPrintLinesPerPage = 66;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        JournalBook book;
        ASSERT_TRUE(book.YevmiyeRapor(false, true, false));
        for (const In &l : c.lines)
            feedLine(book, 7, QString::fromUtf16(l.kod), l.brc, l.ala);
        book.yevmiyeBitti();
        ASSERT_FALSE(book.failed());

        std::vector<JournalLine> accountLines;
        std::vector<JournalLine> voucherTotals, pageTotals;
        for (const JournalLine &l : linesOf(book)) {
            if (l.kind == kJournalDebitLine || l.kind == kJournalCreditLine)
                accountLines.push_back(l);
            else if (l.kind == kJournalVoucherTotal)
                voucherTotals.push_back(l);
            else if (l.kind == kJournalPageTotal)
                pageTotals.push_back(l);
        }
        ASSERT_EQ(accountLines.size(), c.shown.size());
        for (size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE(i);
            const Out &o = c.shown[i];
            const JournalLine &l = accountLines[i];
            EXPECT_EQ(l.level, o.level);
            EXPECT_EQ(l.code, QString::fromUtf16(o.kod));
            EXPECT_EQ(BookAmountText(l.debit), QString::fromUtf16(o.brc));
            EXPECT_EQ(BookAmountText(l.credit), QString::fromUtf16(o.ala));
            // The kind follows the debit: a debit above zero makes a debit line and anything else
            // a credit line, so the main line of the both-sides case, 100 and 100, is a debit
            // line.
            EXPECT_EQ(l.kind, l.debit > Currency() ? kJournalDebitLine : kJournalCreditLine);
        }
        // Every detail line is one voucher line as posted.
        size_t detail = 0;
        // Taken in order, the level-0 lines must be the fed lines unchanged, one for each.
        for (const JournalLine &l : accountLines) {
            if (l.level != 0)
                continue;
            ASSERT_LT(detail, c.lines.size());
            EXPECT_EQ(l.code, QString::fromUtf16(c.lines[detail].kod));
            EXPECT_EQ(l.debit, tl(c.lines[detail].brc));
            EXPECT_EQ(l.credit, tl(c.lines[detail].ala));
            ++detail;
        }
        EXPECT_EQ(detail, c.lines.size());
        ASSERT_EQ(voucherTotals.size(), 1u);
        EXPECT_EQ(voucherTotals[0].text, u"Fiş Toplamı :"_s);
        EXPECT_EQ(BookAmountText(voucherTotals[0].debit), QString::fromUtf16(c.brc));
        EXPECT_EQ(BookAmountText(voucherTotals[0].credit), QString::fromUtf16(c.ala));
        ASSERT_EQ(pageTotals.size(), 1u);
        EXPECT_EQ(pageTotals[0].text, u"Genel Toplam :"_s);
        // The page total equals the voucher total because nothing was carried before this voucher.
        EXPECT_EQ(BookAmountText(pageTotals[0].debit), QString::fromUtf16(c.brc));
        EXPECT_EQ(BookAmountText(pageTotals[0].credit), QString::fromUtf16(c.ala));
    }
}

TEST_F(JournalBookTest, AnAccountMissingFromTheChartIsNamedSoInEveryMode)
{
    struct Case {
        const char *name;
        bool ana, grup, yaban;
        int32_t line;          // the line of the missing account
        const char16_t *name_;
    };
    const Case cases[] = {
        {"plain", false, false, false, 8, u"Tanımsız Hesap"},
        {"plain, foreign names", false, false, true, 8, u"UnKnown Code"},
        {"summary", true, false, false, 8, u"Tanımsız Hesap"},
        {"group", false, true, false, 10, u"Tanımsız Hesap"},
        {"group, foreign names", false, true, true, 10, u"UnKnown Code"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        JournalBook book;
        ASSERT_TRUE(book.YevmiyeRapor(c.ana, c.grup, c.yaban));
        // A known account first, so a kept name would show.
        feedLine(book, 1, u"100-01"_s, "10", "0");
        feedLine(book, 1, u"999-01"_s, "0", "10");
        book.yevmiyeBitti();
        EXPECT_EQ(book.GetYevData(c.line, u"ad"_s), QString::fromUtf16(c.name_));
        // Summary mode shows the main code 999 in place of the posted 999-01.
        EXPECT_EQ(book.GetYevData(c.line, u"kod"_s), c.ana ? u"999"_s : u"999-01"_s);
    }
}

TEST_F(JournalBookTest, SummaryWithGroupBuildsAsSummaryWithVoucherTotals)
{
    JournalBook both, summary;
    buildJournal(both, true, true, vouchers());
    buildJournal(summary, true, false, vouchers());
    // Setting both flags builds the summary book unchanged; the summary book already has its "Fiş
    // Toplamı :" lines, as the kind-10 lines of case 4 above show.
    EXPECT_EQ(journalText(both), journalText(summary));
    EXPECT_TRUE(journalText(both).contains(u"Fiş Toplamı :"_s));
}

TEST_F(JournalBookTest, VoucherHeadingsByType)
{
    const QDate day(2005, 2, 1);
    // The type picks the heading's word: 0 Açılış, 1 Tahsil, 2 Tediye, 3 Mahsup, 4 Yansıtma, 5
    // Kapanış, and 9 also Mahsup. The number is zero-padded to five digits, and 123456 is shown
    // whole.
    const struct {
        uint8_t type;
        int32_t number;
        const char16_t *heading;
    } cases[] = {
        {0, 1, u" ( 01.02.2005 ) -- ( 00001 Nolu  Açılış Fişi ) "},
        {1, 2, u" ( 01.02.2005 ) -- ( 00002 Nolu  Tahsil Fişi ) "},
        {2, 3, u" ( 01.02.2005 ) -- ( 00003 Nolu  Tediye Fişi ) "},
        {3, 12, u" ( 01.02.2005 ) -- ( 00012 Nolu  Mahsup Fişi ) "},
        {4, 5, u" ( 01.02.2005 ) -- ( 00005 Nolu  Yansıtma Fişi ) "},
        {5, 6, u" ( 01.02.2005 ) -- ( 00006 Nolu  Kapanış Fişi ) "},
        {9, 7, u" ( 01.02.2005 ) -- ( 00007 Nolu  Mahsup Fişi ) "},
        {3, 123456, u" ( 01.02.2005 ) -- ( 123456 Nolu  Mahsup Fişi ) "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        JournalBook book;
        ASSERT_TRUE(book.YevmiyeRapor(false, false, false));
        book.yevYno(c.number);
        book.yevFtip(c.type);
        book.yevFisNo(c.number);
        book.yevKod(u"100-01"_s);
        book.yevTar(day);
        book.yevBrc(tl("1"));
        book.yevAla(Currency());
        book.YevmiyeEkle();
        book.yevmiyeBitti();
        EXPECT_EQ(book.GetYevData(6, u"ack"_s), QString::fromUtf16(c.heading));
        EXPECT_EQ(book.GetYevData(6, u"yno"_s), QString::number(c.number));
    }
}

TEST_F(JournalBookTest, NumbersAreThirtyTwoBitsEndToEnd)
{
    // Journal and voucher numbers past 32767, and more than 32767 pages:
    // at 10 lines a page every account line ends its page.
    gPrintLinesPerPage = 10;
    JournalBook book;
    ASSERT_TRUE(book.YevmiyeRapor(false, false, false));
    // Every line goes to voucher 70000, and each account line ends its page, so the page count
    // passes 33000, beyond 32767.
    for (int i = 0; i < 33000; ++i)
        feedLine(book, 70000, u"100-01"_s, "1", "0");
    book.yevmiyeBitti();
    EXPECT_GT(book.sayfa(), 33000);
    // The last line's page, both as a number and as shf text, is sayfa().
    EXPECT_EQ(book.Sayfasi(book.ListCount()), book.sayfa());
    EXPECT_EQ(book.GetYevData(book.ListCount(), u"shf"_s), QString::number(book.sayfa()));
    EXPECT_EQ(book.GetYevData(6, u"tip"_s), u"7"_s);
    EXPECT_EQ(book.GetYevData(6, u"yno"_s), u"70000"_s);
    // The first account line begins page 2.
    EXPECT_EQ(book.GetYevData(15, u"tip"_s), u"8"_s);
    EXPECT_EQ(book.GetYevData(15, u"yno"_s), u"70000"_s);
    JournalLine l;
    ASSERT_TRUE(book.line(15, l));
    EXPECT_EQ(l.voucherNumber, 70000);
}

TEST_F(JournalBookTest, PageNumbersShowAtLeastFourDigitsAndAreNeverCut)
{
    // Page numbers below 1000 are zero-padded to four digits; longer ones keep every digit.
    EXPECT_EQ(BookPageText(7), u"0007"_s);
    EXPECT_EQ(BookPageText(1234), u"1234"_s);
    EXPECT_EQ(BookPageText(12345), u"12345"_s);
}

TEST_F(JournalBookTest, ReadsOutOfRangeGiveEmptyTextAndZero)
{
    JournalBook empty;
    // An empty book reads as unbuilt: GetRapor gives 0, every page 0 and every field empty text.
    EXPECT_EQ(empty.GetRapor(), 0);
    EXPECT_EQ(empty.Sayfasi(1), 0);
    EXPECT_EQ(empty.GetYevData(1, u"tip"_s), u""_s);

    JournalBook book;
    buildJournal(book, false, false, vouchers());
    // 0 and -1 lie before the first line, and ListCount() + 1 and INT32_MAX after the last; each
    // gives page 0 and empty text for every key.
    for (int32_t no : {0, -1, book.ListCount() + 1, INT32_MAX}) {
        SCOPED_TRACE(no);
        EXPECT_EQ(book.Sayfasi(no), 0);
        for (const char16_t *key : {u"tip", u"yno", u"kod", u"ack", u"ad", u"brc", u"ala", u"dtip", u"shf"})
            EXPECT_EQ(book.GetYevData(no, QString::fromUtf16(key)), u""_s);
    }
    EXPECT_EQ(book.GetYevData(1, u"TIP"_s), u""_s); // keys are exact
    EXPECT_EQ(book.GetYevData(1, u"tip"_s), u"0"_s);
}

TEST_F(JournalBookTest, ThePageLengthIsTakenWhenTheBookStarts)
{
    gPrintLinesPerPage = 20;
    JournalBook book;
    ASSERT_TRUE(book.YevmiyeRapor(false, false, false));
    // A change after YevmiyeRapor must not reach this book: it still matches a book built wholly
    // at 20.
    gPrintLinesPerPage = 66; // another print changes the setting meanwhile
    for (const FixtureLine &l : vouchers())
        feed(book, l);
    book.yevmiyeBitti();
    gPrintLinesPerPage = 20;
    JournalBook reference;
    buildJournal(reference, false, false, vouchers());
    EXPECT_EQ(journalText(book), journalText(reference));
    // pageLength() is the length taken at the start, 20.
    EXPECT_EQ(book.pageLength(), 20);
}

TEST_F(JournalBookTest, TheChartIsReadOnceWhenTheBookStarts)
{
    JournalBook book;
    ASSERT_TRUE(book.YevmiyeRapor(false, false, false));
    addAccount(u"700"_s, u"SONRADAN"_s); // added after the start
    feedLine(book, 1, u"700"_s, "1", "0");
    book.yevmiyeBitti();
    EXPECT_EQ(book.GetYevData(7, u"ad"_s), u"Tanımsız Hesap"_s);
}

TEST_F(JournalBookTest, LinesAreKeptInAPrivateFileThatGoesWithTheBook)
{
    // Used for every hundredth code and every seventh text, so long and short strings alternate in
    // the store.
    const QString longText = u"Çok uzun bir açıklama: "_s + QString(200, u'ğ');
    {
        BookLines store;
        // The records carry negative voucher numbers, raw amounts near INT64_MAX and below zero,
        // and kinds up to 14, so the read-back shows each field kept whole.
        for (int i = 1; i <= 3000; ++i) {
            BookRecord r;
            r.journalNumber = i;
            r.voucherNumber = -i;
            r.page = i * 7;
            r.date = QDate(2005, 1, 1).addDays(i);
            r.debit = Currency::fromRaw(int64_t(i) * 1234567);
            r.credit = Currency::fromRaw(-int64_t(i));
            r.balance = Currency::fromRaw(INT64_MAX - i);
            r.kind = uint8_t(i % 15);
            r.level = uint8_t(i % 3);
            r.voucherType = uint8_t(i % 6);
            r.code = i % 100 == 0 ? longText : QString::number(i);
            r.name = u"İSİM "_s + QString::number(i);
            r.text = i % 7 == 0 ? longText + QString::number(i) : u"ş"_s.repeated(i % 30);
            ASSERT_TRUE(store.append(r));
        }
        EXPECT_EQ(store.count(), 3000);
        // Nothing of it shows in the temporary folder.
        EXPECT_TRUE(QDir(tempDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // Reads go out of order, backwards and repeated (1 twice), and each field is checked
        // against the formula it was written with.
        for (int i : {1, 3000, 2999, 129, 128, 100, 2800, 7, 1500, 1}) {
            SCOPED_TRACE(i);
            BookRecord r;
            ASSERT_TRUE(store.read(i, r));
            EXPECT_EQ(r.journalNumber, i);
            EXPECT_EQ(r.voucherNumber, -i);
            EXPECT_EQ(r.page, i * 7);
            EXPECT_EQ(store.pageOf(i), i * 7);
            EXPECT_EQ(r.date, QDate(2005, 1, 1).addDays(i));
            EXPECT_EQ(r.debit.raw(), int64_t(i) * 1234567);
            EXPECT_EQ(r.credit.raw(), -int64_t(i));
            EXPECT_EQ(r.balance.raw(), INT64_MAX - i);
            EXPECT_EQ(r.kind, i % 15);
            EXPECT_EQ(r.level, i % 3);
            EXPECT_EQ(r.voucherType, i % 6);
            EXPECT_EQ(r.code, i % 100 == 0 ? longText : QString::number(i));
            EXPECT_EQ(r.name, u"İSİM "_s + QString::number(i));
            EXPECT_EQ(r.text, i % 7 == 0 ? longText + QString::number(i) : u"ş"_s.repeated(i % 30));
        }
        BookRecord none;
        // Records run from 1 to count(); reading 0 or 3001 is refused.
        EXPECT_FALSE(store.read(0, none));
        EXPECT_FALSE(store.read(3001, none));
        EXPECT_FALSE(store.failed());
    }
    // Once the store is destroyed, the folder is still empty.
    EXPECT_TRUE(QDir(tempDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(JournalBookTest, ABookThatCannotStoreItsLinesSaysSo)
{
    // The temporary folder is gone: no line can be kept.
    qputenv("TMPDIR", (tempDir() + u"missing"_s).toUtf8());
    JournalBook book;
    ASSERT_TRUE(book.YevmiyeRapor(false, false, false));
    feedLine(book, 1, u"100-01"_s, "1", "0");
    book.yevmiyeBitti();
    // The book reports the failure and holds no lines at all, not a partial list.
    EXPECT_TRUE(book.failed());
    EXPECT_EQ(book.ListCount(), 0);
    // Restored so later tests keep their lines in the real temporary folder.
    qputenv("TMPDIR", tempDir().toUtf8());
}

} // namespace
