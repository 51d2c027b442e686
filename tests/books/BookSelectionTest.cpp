// The selection of the books from the company database: the journal's
// ranges as they show in the built book, the carried totals handed over
// before the range, the ledger's accounts, its per-voucher sums and its
// carried amounts, codes that reach SQL only as values, and the rewrite
// of the chart's parent codes with its failures.
#include "BookOptionsFixture.h"

#include "books/BookOptions.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

class BookSelectionTest : public BookOptionsTest {};

TEST_F(BookSelectionTest, JournalRangesShowTheirVouchersAndCarryTheRestOnPageOne)
{
    const struct {
        const char *name;
        JournalRange range;
        std::vector<int32_t> shown;
        std::function<bool(const FixtureLine &)> carried;
        std::function<bool(const FixtureLine &)> upToBound;
    } cases[] = {
        {"voucher 5 to 9", {JournalRangeKind::VoucherNumber, 5, 9, {}, {}}, {5, 6, 7, 8, 9},
         [](const FixtureLine &l) { return l.fisno < 5; },
         [](const FixtureLine &l) { return l.fisno <= 9; }},
        {"journal 5 to 9, the unnumbered voucher carried",
         {JournalRangeKind::JournalNumber, 5, 9, {}, {}}, {5, 6, 7, 8, 9},
         [](const FixtureLine &l) { return l.fisno < 5 || l.fisno == 10; },
         [](const FixtureLine &) { return true; }},
        {"date 1 to 28 February, the last day in",
         {JournalRangeKind::Date, 0, 0, QDate(2005, 2, 1), QDate(2005, 2, 28)}, {3, 4, 5},
         [](const FixtureLine &l) { return l.date < QDate(2005, 2, 1); },
         [](const FixtureLine &l) { return l.date <= QDate(2005, 2, 28); }},
        {"voucher 40000 alone: nothing shown, all carried",
         {JournalRangeKind::VoucherNumber, 40000, 40000, {}, {}}, {},
         [](const FixtureLine &) { return true; }, [](const FixtureLine &) { return true; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        JournalBook book;
        ASSERT_EQ(buildJournal(book, c.range), SelectionResult::Done);
        EXPECT_EQ(shownVouchers(book), c.shown);
        const std::vector<JournalLine> carried = linesOfKind(book, kJournalCarried);
        const std::vector<JournalLine> totals = linesOfKind(book, kJournalPageTotal);
        if (c.shown.empty())
            continue;
        ASSERT_FALSE(carried.empty());
        EXPECT_EQ(carried.front().page, 1);
        EXPECT_EQ(carried.front().debit, debitsOf(c.carried));
        ASSERT_FALSE(totals.empty());
        EXPECT_EQ(totals.back().debit, debitsOf(c.upToBound));
        EXPECT_EQ(totals.back().credit, totals.back().debit);
    }
}

// A voucher before the range dated between two vouchers of the range used
// to reach the book in date order, so its amounts joined the totals in the
// middle of the book and a page total jumped.
TEST_F(BookSelectionTest, RegressionBeforeRangeVoucherDatedInsideTheRangeIsCarriedOnPageOne)
{
    setDate(2, QDate(2005, 3, 12)); // between voucher 7 (10 March) and 8 (15 March)
    gPrintLinesPerPage = 20;
    JournalBook book;
    ASSERT_EQ(buildJournal(book, {JournalRangeKind::VoucherNumber, 5, 9, {}, {}}),
              SelectionResult::Done);
    ASSERT_GT(book.sayfa(), 1);
    const std::vector<JournalLine> carried = linesOfKind(book, kJournalCarried);
    const std::vector<JournalLine> totals = linesOfKind(book, kJournalPageTotal);
    ASSERT_EQ(carried.size(), size_t(book.sayfa()));
    ASSERT_EQ(totals.size(), size_t(book.sayfa()));
    EXPECT_EQ(carried[0].debit, debitsOf([](const FixtureLine &l) { return l.fisno < 5; }));
    // Each page's total is what it carried plus what it shows.
    JournalLine l;
    std::vector<Currency> shown(size_t(book.sayfa()));
    for (int32_t no = 1; no <= book.ListCount(); ++no)
        if (book.line(no, l) && l.kind == kJournalDebitLine)
            shown[size_t(l.page - 1)] += l.debit;
    for (size_t p = 0; p < totals.size(); ++p) {
        EXPECT_EQ(totals[p].debit, carried[p].debit + shown[p]) << "page " << p + 1;
        if (p > 0) {
            EXPECT_EQ(carried[p].debit, totals[p - 1].debit) << "page " << p + 1;
        }
    }
    EXPECT_EQ(totals.back().debit, debitsOf([](const FixtureLine &l) { return l.fisno <= 9; }));
}

TEST_F(BookSelectionTest, VoucherAndJournalNumbersAbove32767ReachTheBookWhole)
{
    store({{70000, 40000, 3, QDate(2005, 4, 1), u"100-01"_s, true, tl("10"), u"Büyük numara"_s, false},
           {70000, 40000, 3, QDate(2005, 4, 1), u"102-01"_s, false, tl("10"), u"Büyük numara"_s, false}});
    JournalBook book;
    ASSERT_EQ(buildJournal(book, {JournalRangeKind::JournalNumber, 32768, 50000, {}, {}}),
              SelectionResult::Done);
    EXPECT_EQ(shownVouchers(book), std::vector<int32_t>{70000});
    const std::vector<JournalLine> headings = linesOfKind(book, kJournalVoucherHeading);
    ASSERT_EQ(headings.size(), 1u);
    EXPECT_EQ(headings[0].journalNumber, 40000);
    EXPECT_TRUE(headings[0].text.contains(u"70000"_s)) << headings[0].text.toStdString();

    std::vector<FedLine> fed =
        fedLedger({u"100"_s, u"102"_s, LedgerRangeKind::VoucherNumber, 65000, 70000, {}, {}});
    ASSERT_FALSE(fed.empty());
    EXPECT_EQ(fed.back().line.fisno, 70000);
    EXPECT_EQ(fed.back().line.yevno, 40000);
}

TEST_F(BookSelectionTest, LedgerCodes600To699TakeEverySubAccountOf699AndNot700)
{
    addAccount(u"699"_s, u"DİĞER"_s);
    addAccount(u"699-99-999"_s, u"EN SON"_s, {}, u"699"_s);
    addAccount(u"700"_s, u"MALİYET"_s);
    store({{11, 11, 3, QDate(2005, 4, 2), u"699-99-999"_s, true, tl("5"), u"Son alt hesap"_s, false},
           {11, 11, 3, QDate(2005, 4, 2), u"700"_s, false, tl("5"), u"Yedi yüz"_s, false}});
    const std::vector<FedLine> fed =
        fedLedger({u"600"_s, u"699"_s, LedgerRangeKind::Date, 0, 0, QDate(2005, 1, 1), QDate(2005, 12, 31)});
    QStringList codes;
    for (const FedLine &f : fed)
        codes << f.line.kod;
    EXPECT_TRUE(codes.contains(u"699-99-999"_s)) << codes.join(u' ').toStdString();
    EXPECT_FALSE(codes.contains(u"700"_s));
    EXPECT_EQ(codes.first().left(3), u"600"_s);
}

TEST_F(BookSelectionTest, LedgerVoucherSummedPerMainAccountOrLineByLine)
{
    addAccount(u"320-02"_s, u"VELİ"_s, {}, u"320"_s);
    addAccount(u"320-03"_s, u"AYŞE"_s, {}, u"320"_s);
    store({{11, 11, 3, QDate(2005, 4, 2), u"320-01"_s, true, tl("100"), u"Birinci"_s, false},
           {11, 11, 3, QDate(2005, 4, 2), u"320-02"_s, true, tl("200"), u"İkinci"_s, false},
           {11, 11, 3, QDate(2005, 4, 2), u"320-03"_s, true, tl("300"), u"Üçüncü"_s, false},
           {11, 11, 3, QDate(2005, 4, 2), u"100"_s, false, tl("600"), u"Kasa"_s, false}});
    auto inRange = [](const std::vector<FedLine> &fed) {
        QStringList out;
        for (const FedLine &f : fed)
            if (!f.gecmis)
                out << QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(f.line.fisno)
                           .arg(f.line.kod, f.line.aciklama, f.line.borc.toText(), f.line.alacak.toText());
        return out;
    };
    LedgerRange range{u"100"_s, u"320"_s, LedgerRangeKind::VoucherNumber, 11, 11, {}, {}};
    EXPECT_EQ(inRange(fedLedger(range)),
              (QStringList{u"11|100|Kasa|0|600"_s, u"11|320-01|Birinci|100|0"_s,
                           u"11|320-02|İkinci|200|0"_s, u"11|320-03|Üçüncü|300|0"_s}));
    range.perVoucher = true;
    EXPECT_EQ(inRange(fedLedger(range)),
              (QStringList{u"11|100|Fiş Toplamı|0|600"_s, u"11|320|Fiş Toplamı|600|0"_s}));
}

// The ledger read its lines by main account and voucher number while the
// range was by date: a voucher before the range with a higher number came
// after the account line and its amount was lost.
TEST_F(BookSelectionTest, RegressionBeforeRangeVoucherNumberedLastStaysInTheAccountLine)
{
    store({{12, 12, 3, QDate(2005, 1, 15), u"100-01"_s, true, tl("70"), u"Geç girilen"_s, false},
           {12, 12, 3, QDate(2005, 1, 15), u"500"_s, false, tl("70"), u"Geç girilen"_s, false}});
    for (const bool perVoucher : {false, true}) {
        SCOPED_TRACE(perVoucher ? "per voucher" : "line by line");
        LedgerRange range{u"100"_s, u"100"_s, LedgerRangeKind::Date, 0, 0, QDate(2005, 2, 1),
                          QDate(2005, 3, 31), perVoucher};
        const std::vector<FedLine> fed = fedLedger(range);
        ASSERT_FALSE(fed.empty());
        EXPECT_TRUE(fed.front().gecmis); // carried first, once
        EXPECT_EQ(std::count_if(fed.begin(), fed.end(), [](const FedLine &f) { return f.gecmis; }), 1);
        LedgerBook book;
        buildLedgerFrom(book, fed);
        LedgerLine l;
        bool found = false;
        for (int32_t no = 1; no <= book.ListCount() && !found; ++no)
            if (book.line(no, l) && l.kind == kLedgerAccountLine)
                found = true;
        ASSERT_TRUE(found);
        EXPECT_EQ(l.debit, tl("10070")); // the opening and the late voucher 12
        EXPECT_EQ(l.credit, Currency());
    }
}

TEST_F(BookSelectionTest, ATypedCodeWithAQuoteSelectsNothingAndChangesNothing)
{
    const QString before = DatabaseSnapshot(*gDatabase);
    for (const QString &code : {u"120'"_s, u"' OR '1'='1"_s, u"100'; DELETE FROM fistra; --"_s}) {
        SelectionResult r = SelectionResult::QueryFailed;
        const std::vector<FedLine> fed =
            fedLedger({code, code, LedgerRangeKind::Date, 0, 0, QDate(2005, 1, 1), QDate(2005, 12, 31)}, &r);
        EXPECT_EQ(r, SelectionResult::Done) << code.toStdString();
        EXPECT_TRUE(fed.empty()) << code.toStdString();
    }
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

QString altOf(const QString &kod)
{
    return SeekAccount(kod) ? ReadField(gHesplanRs, u"alt"_s).toText() : u"(yok)"_s;
}

TEST_F(BookSelectionTest, RewriteParentCodesGivesEachAccountItsNearestParent)
{
    addAccount(u"120"_s, u"ALICILAR"_s, {}, u"X"_s);
    addAccount(u"120-01"_s, u"YURT İÇİ"_s, {}, u"100"_s);
    addAccount(u"120-01-001"_s, u"ALİ"_s, {}, u"120"_s);
    int changed = -1;
    ASSERT_EQ(RewriteParentCodes(gDatabase, &changed), ParentRewriteResult::Done);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(altOf(u"120-01-001"_s), u"120-01"_s);
    EXPECT_EQ(altOf(u"120-01"_s), u"120"_s);
    EXPECT_EQ(altOf(u"120"_s), u"X"_s); // no proper prefix in the chart: kept
    EXPECT_EQ(altOf(u"600-02"_s), u"600"_s);
    // Nothing left to change: nothing written.
    const QString after = DatabaseSnapshot(*gDatabase);
    ASSERT_EQ(RewriteParentCodes(gDatabase, &changed), ParentRewriteResult::Done);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), after);
}

TEST_F(BookSelectionTest, RewriteParentCodesThatFailsHalfWayLeavesTheChartAsItWas)
{
    addAccount(u"120"_s, u"ALICILAR"_s);
    addAccount(u"120-01"_s, u"YURT İÇİ"_s, {}, u"100"_s);
    addAccount(u"120-01-001"_s, u"ALİ"_s, {}, u"120"_s);
    const QString before = DatabaseSnapshot(*gDatabase);
    {
        FailNthWrite guard(2);
        EXPECT_EQ(RewriteParentCodes(gDatabase), ParentRewriteResult::WriteFailed);
    }
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

class BookSelectionLockTest : public BookOptionsTest {
protected:
    void SetUp() override
    {
        db::testing::setBusyTimeout(200);
        BookOptionsTest::SetUp();
    }
    void TearDown() override
    {
        BookOptionsTest::TearDown();
        db::testing::setBusyTimeout(0);
    }
};

TEST_F(BookSelectionLockTest, RewriteParentCodesWhileAnotherComputerWritesChangesNothing)
{
    addAccount(u"120"_s, u"ALICILAR"_s);
    addAccount(u"120-01"_s, u"YURT İÇİ"_s, {}, u"100"_s);
    const QString before = DatabaseSnapshot(*gDatabase);
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + gCompanyCode + u"/lomb.dat"_s));
    ASSERT_TRUE(TryBeginTrans(other));
    EXPECT_EQ(RewriteParentCodes(gDatabase), ParentRewriteResult::WriteFailed);
    ASSERT_TRUE(TryRollback(other));
    TryCloseDatabase(other);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(altOf(u"120-01"_s), u"100"_s);
}

// A book read with several statements while another computer committed
// a voucher between two of them used to show a state that never existed:
// the voucher's debit line without its credit line, a ledger whose debits
// and credits differ. Wherever the commit falls, the lines handed over are
// those of the state before it or after it.
TEST_F(BookSelectionTest, RegressionBookReadAcrossACommitShowsTheStateBeforeOrAfterIt)
{
    BookWriter other;
    ASSERT_TRUE(other.isOpen());
    const auto texts = [](const std::vector<FedLine> &fed) {
        QStringList out;
        for (const FedLine &f : fed)
            out << u"%1|%2|%3|%4|%5|%6"_s.arg(f.line.kod).arg(f.line.fisno).arg(f.line.borc.toText(),
                                                                            f.line.alacak.toText())
                       .arg(f.gecmis)
                       .arg(f.line.aciklama);
        return out;
    };
    const struct {
        const char *name;
        std::function<std::vector<FedLine>(SelectionResult *)> read;
    } books[] = {
        {"ledger, line by line",
         [](SelectionResult *r) {
             return fedLedger({u"100"_s, u"699"_s, LedgerRangeKind::VoucherNumber, 3, 60, {}, {}}, r);
         }},
        {"ledger, per voucher",
         [](SelectionResult *r) {
             LedgerRange range{u"100"_s, u"699"_s, LedgerRangeKind::VoucherNumber, 3, 60, {}, {}};
             range.perVoucher = true;
             return fedLedger(range, r);
         }},
        {"journal", [](SelectionResult *r) {
             return fedJournal({JournalRangeKind::VoucherNumber, 3, 60, {}, {}}, r);
         }},
    };
    for (const auto &book : books) {
        SCOPED_TRACE(book.name);
        SelectionResult r = SelectionResult::QueryFailed;
        const QStringList before = texts(book.read(&r));
        ASSERT_EQ(r, SelectionResult::Done);
        ASSERT_TRUE(other.storeVoucher(50));
        const QStringList after = texts(book.read(&r));
        ASSERT_EQ(r, SelectionResult::Done);
        ASSERT_NE(before, after);
        ASSERT_TRUE(other.removeVoucher(50));
        int fired = 0;
        for (int n = 1; n <= 12; ++n) {
            SCOPED_TRACE(n);
            other.storeAfterStatement(n, 50);
            const QStringList read = texts(book.read(&r));
            other.stop();
            fired += other.fired();
            EXPECT_EQ(r, SelectionResult::Done);
            EXPECT_TRUE(read == before || read == after) << read.join(u'\n').toStdString();
            // The voucher is back out for the next case.
            if (other.fired()) {
                ASSERT_TRUE(other.removeVoucher(50));
            }
        }
        EXPECT_GE(fired, 2); // the commit fell between statements of the read
    }
}

// When another computer commits between the statements of every reading,
// the selection used to give up after a few readings: a book could not be
// built while another computer kept posting. The last reading now holds
// the file's read lock; the other computer's commits wait for it, and the
// book is built from one committed state: the lines the file holds when
// the reading ends.
TEST_F(BookSelectionTest, RegressionASelectionThatKeepsMeetingCommitsIsBuiltFromOneState)
{
    BookWriter other;
    ASSERT_TRUE(other.isOpen());
    const struct {
        const char *name;
        std::function<SelectionResult(const BookStart &, const BookFeed &)> select;
    } books[] = {
        {"ledger", [](const BookStart &start, const BookFeed &feed) {
             return FeedLedgerSelection(
                 gDatabase, {u"100"_s, u"699"_s, LedgerRangeKind::VoucherNumber, 3, 1000, {}, {}},
                 start, feed);
         }},
        {"journal", [](const BookStart &start, const BookFeed &feed) {
             return FeedJournalSelection(gDatabase, {JournalRangeKind::VoucherNumber, 3, 1000, {}, {}},
                                         start, feed);
         }},
    };
    for (const auto &book : books) {
        SCOPED_TRACE(book.name);
        int starts = 0;
        QStringList fed;
        const BookStart start = [&] {
            ++starts;
            fed.clear();
            return true;
        };
        const BookFeed feed = [&](const BookFeedLine &l, bool gecmis) {
            fed << u"%1|%2|%3|%4|%5"_s.arg(l.kod).arg(l.fisno).arg(l.borc.toText(), l.alacak.toText())
                       .arg(gecmis);
        };
        other.commitAfterEveryStatement();
        const SelectionResult r = book.select(start, feed);
        other.stop();
        EXPECT_EQ(r, SelectionResult::Done);
        EXPECT_EQ(starts, kStateReadAttempts + 1);
        EXPECT_GT(other.commits(), 0);
        EXPECT_GT(other.blocked(), 0);
        // Read again with nobody writing: the same lines.
        const QStringList built = fed;
        starts = 0;
        ASSERT_EQ(book.select(start, feed), SelectionResult::Done);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(built, fed);
        // Voucher 900 in the range: both its lines, or neither.
        EXPECT_EQ(built.filter(QRegularExpression(u"^[^|]*\\|900\\|"_s)).size(),
                  other.commits() % 2 ? 2 : 0);
        if (other.commits() % 2) {
            ASSERT_TRUE(other.removeVoucher(900));
        }
    }
}

// The last reading cannot get the file's read lock (another computer
// holds the file past the busy timeout): the selection fails as a read
// failure, and the window's report is the read-failure message.
TEST_F(BookSelectionLockTest, ASelectionThatCannotGetTheReadLockFailsWithTheReadFailureMessage)
{
    const LedgerRange range{u"100"_s, u"699"_s, LedgerRangeKind::VoucherNumber, 3, 60, {}, {}};
    int starts = 0;
    int sinceStart = 0; // statements of the reading under way
    const BookStart start = [&] {
        ++starts;
        sinceStart = 0;
        return true;
    };
    const BookFeed feed = [](const BookFeedLine &, bool) {};
    // The statements of one reading.
    db::testing::setStatementDone([&] { ++sinceStart; });
    ASSERT_EQ(FeedLedgerSelection(gDatabase, range, start, feed), SelectionResult::Done);
    const int perReading = sinceStart;
    ASSERT_GT(perReading, 1);

    BookWriter other;
    ASSERT_TRUE(other.isOpen());
    DatabaseHandle holder;
    ASSERT_TRUE(TryOpenDatabase(holder, gDatabase->path()));
    starts = 0;
    int stored = 0;
    db::testing::setStatementDone([&] {
        ++sinceStart;
        EXPECT_TRUE(stored++ % 2 ? other.removeVoucher(900) : other.storeVoucher(900));
        if (starts == kStateReadAttempts && sinceStart == perReading) {
            EXPECT_TRUE(TryExecuteSql(holder, u"BEGIN EXCLUSIVE"_s));
        }
    });
    const SelectionResult r = FeedLedgerSelection(gDatabase, range, start, feed);
    db::testing::setStatementDone({});
    EXPECT_EQ(r, SelectionResult::ReadFailed);
    EXPECT_EQ(starts, kStateReadAttempts);
    EXPECT_FALSE(gDatabase->holdsReadLock());
    ASSERT_TRUE(TryExecuteSql(holder, u"ROLLBACK"_s));
    ReportSelectionFailure(r);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Kayıtlar Okunamadı.\nVeri dosyası başka bir bilgisayarda "
                                           u"kullanılıyor olabilir; işlem tamamlanamadı."_s});
}

} // namespace
