// The book fixture's vouchers stored in the company database, as the
// option windows read them, with a few more for the ranges: an unnumbered
// voucher 10 dated in March, and helpers to read a built book back.
#pragma once

#include "BookFixture.h"

#include "books/BookSelection.h"
#include "core/RecordHelpers.h"
#include "support/OtherComputer.h"
#include "support/WriteFaults.h"

#include <functional>

#include <set>

// One line as a selection handed it to its line callback, with the gecmis flag from that call.
// buildLedgerFrom passes gecmis to KebirEkle as the before flag.
struct FedLine {
    BookFeedLine line;
    bool gecmis;
};

class BookOptionsTest : public BookTest {
protected:
    // Stores the base fixture's vouchers plus voucher 10, which has journal number 0. Its two 50
    // lines debit 100-01 and credit 102-01, so it balances too.
    void SetUp() override
    {
        BookTest::SetUp();
        std::vector<FixtureLine> lines = vouchers();
        // An unnumbered voucher in March: carried by a journal-number range.
        lines.push_back({10, 0, 3, QDate(2005, 3, 20), QStringLiteral("100-01"), true, tl("50"),
                         QStringLiteral("Yevmiyesiz"), false});
        lines.push_back({10, 0, 3, QDate(2005, 3, 20), QStringLiteral("102-01"), false, tl("50"),
                         QStringLiteral("Yevmiyesiz"), false});
        store(lines);
    }

    // Writes one fisgen row for each distinct fisno, taking type, date and yno from the first line
    // seen for it; yenino is set equal to fisno. Every line becomes one fistra row: ba is 0 for
    // debit and 1 for credit. sira counts up across all calls through m_sira, and refer is "R"
    // plus that count. The first line stored gets sira 1 and refer "R1".
    void store(const std::vector<FixtureLine> &lines)
    {
        std::set<int32_t> stored;
        for (const FixtureLine &l : lines) {
            if (stored.insert(l.fisno).second) {
                ASSERT_TRUE(TryAddNew(gFisgenRs));
                WriteField(gFisgenRs, QStringLiteral("fisno"), l.fisno);
                WriteField(gFisgenRs, QStringLiteral("fistip"), FieldValue::byte(l.type));
                WriteField(gFisgenRs, QStringLiteral("tarih"), l.date);
                WriteField(gFisgenRs, QStringLiteral("yevno"), l.yno);
                WriteField(gFisgenRs, QStringLiteral("yenino"), l.fisno);
                ASSERT_TRUE(TryUpdate(gFisgenRs));
            }
            ASSERT_TRUE(TryAddNew(gFistraRs));
            WriteField(gFistraRs, QStringLiteral("fisno"), l.fisno);
            WriteField(gFistraRs, QStringLiteral("kod"), l.kod);
            WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(l.debit ? 0 : 1));
            WriteField(gFistraRs, QStringLiteral("tutar"), l.amount);
            WriteField(gFistraRs, QStringLiteral("aciklama"), l.ack);
            WriteField(gFistraRs, QStringLiteral("sira"), FieldValue::integer(int16_t(++m_sira)));
            WriteField(gFistraRs, QStringLiteral("refer"), QStringLiteral("R%1").arg(m_sira));
            ASSERT_TRUE(TryUpdate(gFistraRs));
        }
    }
    // Changes a stored voucher's header date in place. ?1 is bound to the date and ?2 to fisno.
    void setDate(int32_t fisno, const QDate &date)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("UPDATE fisgen SET tarih = ?1 WHERE fisno = ?2"),
                                  {FieldValue(date), FieldValue(fisno)}));
    }

    // The journal of a range built as the window builds it.
    SelectionResult buildJournal(JournalBook &book, const JournalRange &range, bool ana = false,
                                 bool grup = false)
    {
        // The first callback opens the book and the second adds each line. EXPECT is used inside
        // the lambdas because a gtest ASSERT can only appear in a function returning void.
        // yevmiyeBitti runs only if at least one line arrived, so a range with no lines leaves the
        // book unclosed.
        bool any = false;
        const SelectionResult r = FeedJournalSelection(gDatabase, range, [&] {
            EXPECT_TRUE(book.YevmiyeRapor(ana, grup, false));
            return true;
        }, [&](const BookFeedLine &l, bool gecmis) {
            AddJournalLine(book, l, gecmis);
            any = true;
        });
        if (any)
            book.yevmiyeBitti();
        EXPECT_FALSE(book.failed());
        return r;
    }
    // Each call of the start callback empties out, so the result holds only the lines fed after
    // the last start. result, when given, receives the selection's outcome.
    static std::vector<FedLine> fedLedger(const LedgerRange &range, SelectionResult *result = nullptr)
    {
        std::vector<FedLine> out;
        const SelectionResult r = FeedLedgerSelection(gDatabase, range, [&] {
            out.clear();
            return true;
        }, [&](const BookFeedLine &l, bool gecmis) {
            out.push_back({l, gecmis});
        });
        if (result)
            *result = r;
        return out;
    }
    static std::vector<FedLine> fedJournal(const JournalRange &range, SelectionResult *result = nullptr)
    {
        std::vector<FedLine> out;
        const SelectionResult r = FeedJournalSelection(gDatabase, range, [&] {
            out.clear();
            return true;
        }, [&](const BookFeedLine &l, bool gecmis) {
            out.push_back({l, gecmis});
        });
        if (result)
            *result = r;
        return out;
    }
    // Copies each fed line's fields into the ledger setters. As in the journal helper, KebirBitti
    // is skipped when no line was fed.
    static void buildLedgerFrom(LedgerBook &book, const std::vector<FedLine> &lines)
    {
        ASSERT_TRUE(book.KebirRapor(false, false, false));
        for (const FedLine &f : lines) {
            book.KebTar(f.line.tarih);
            book.KebFis(f.line.fisno);
            book.KebYno(f.line.yevno);
            book.KebAck(f.line.aciklama);
            book.KebKod(f.line.kod);
            book.KebBrc(f.line.borc);
            book.KebAla(f.line.alacak);
            book.KebirEkle(f.gecmis);
        }
        if (!lines.empty())
            book.KebirBitti();
        ASSERT_FALSE(book.failed());
    }

    // The voucher numbers the book's account lines show, in order, once each.
    static std::vector<int32_t> shownVouchers(const JournalBook &book)
    {
        // Only debit and credit lines count, and a number is added only when it differs from the
        // last one. Lines of vouchers 3, 3, 3, 4 give {3, 4}.
        std::vector<int32_t> out;
        JournalLine l;
        for (int32_t no = 1; no <= book.ListCount(); ++no)
            if (book.line(no, l) && (l.kind == kJournalDebitLine || l.kind == kJournalCreditLine)
                && (out.empty() || out.back() != l.voucherNumber))
                out.push_back(l.voucherNumber);
        return out;
    }
    static std::vector<JournalLine> linesOfKind(const JournalBook &book, uint8_t kind)
    {
        std::vector<JournalLine> out;
        JournalLine l;
        // Rows for which line() returns false are skipped.
        for (int32_t no = 1; no <= book.ListCount(); ++no)
            if (book.line(no, l) && l.kind == kind)
                out.push_back(l);
        return out;
    }
    // Sum of the debit amounts of the stored lines whose voucher passes.
    static Currency debitsOf(const std::function<bool(const FixtureLine &)> &take)
    {
        // Sums over allLines(), not the database, so a test that changed the stored vouchers must
        // account for that. Taking only voucher 8 gives 11800.
        Currency sum;
        for (const FixtureLine &l : allLines())
            if (l.debit && take(l))
                sum = sum + l.amount;
        return sum;
    }
    static std::vector<FixtureLine> allLines()
    {
        // This must list the same lines SetUp stores, voucher 10 included, for debitsOf to match
        // the database.
        std::vector<FixtureLine> lines = vouchers();
        lines.push_back({10, 0, 3, QDate(2005, 3, 20), QStringLiteral("100-01"), true, tl("50"),
                         QStringLiteral("Yevmiyesiz"), false});
        lines.push_back({10, 0, 3, QDate(2005, 3, 20), QStringLiteral("102-01"), false, tl("50"),
                         QStringLiteral("Yevmiyesiz"), false});
        return lines;
    }

    // Counts the fistra rows stored so far. It starts at 0 in each test, since each test gets a
    // new fixture.
    int m_sira = 0;
};

// Another computer on the same company file that stores or removes a
// balanced voucher (100-01 debit, 600-01 credit), so a test can put that
// commit between two statements of a read.
class BookWriter : public OtherComputer {
public:
    // Stores voucher fisno (1,000.00 on each side) and, before every
    // range, voucher -fisno (10.00 on each side) in one commit.
    bool storeVoucher(int32_t fisno) { return commitNow(store(fisno)); }
    // Deletes the fistra rows and then the fisgen rows of fisno and -fisno, in one commit.
    bool removeVoucher(int32_t fisno) { return commitNow(remove(fisno)); }
    // Stores voucher fisno once, when the nth statement of the first
    // connection from now has finished.
    void storeAfterStatement(int n, int32_t fisno) { commitAfterStatement(n, store(fisno)); }
    // Stores and removes voucher 900 by turns after every statement.
    void commitAfterEveryStatement() { commitAlternatelyAfterEveryStatement(store(900), remove(900)); }

private:
    // Makes two passes: fisno dated 2005-03-25 and -fisno dated 2005-01-01. Each pass inserts a
    // type-3 header with yevno and yenino equal to its number, then a debit line on 100-01 (sira
    // 1) and a credit line on 600-01 (sira 2). The first failed statement makes the work return
    // false. In SQL, || joins the letter to the number to form refer.
    static Work store(int32_t fisno)
    {
        return [fisno](db::Database &d) {
            for (const auto &[no, tutar] : {std::pair{fisno, 10000000}, std::pair{-fisno, 100000}}) {
                if (!d.execute(QStringLiteral("INSERT INTO fisgen (fisno, fistip, tarih, yevno, "
                                              "yenino) VALUES (?1, 3, ?2, ?1, ?1)"),
                               {FieldValue(no), FieldValue(no > 0 ? u"2005-03-25" : u"2005-01-01")})
                    || !d.execute(QStringLiteral("INSERT INTO fistra (kod, fisno, ba, tutar, "
                                                 "aciklama, sira, refer) VALUES ('100-01', ?1, 0, "
                                                 "?2, 'Araya giren', 1, 'A' || ?1)"),
                                  {FieldValue(no), FieldValue(tutar)})
                    || !d.execute(QStringLiteral("INSERT INTO fistra (kod, fisno, ba, tutar, "
                                                 "aciklama, sira, refer) VALUES ('600-01', ?1, 1, "
                                                 "?2, 'Araya giren', 2, 'B' || ?1)"),
                                  {FieldValue(no), FieldValue(tutar)}))
                    return false;
            }
            return true;
        };
    }
    static Work remove(int32_t fisno)
    {
        return [fisno](db::Database &d) {
            // fistra rows are deleted before their fisgen headers, and the work returns false if
            // either statement fails.
            return d.execute(QStringLiteral("DELETE FROM fistra WHERE fisno IN (?1, -?1)"),
                             {FieldValue(fisno)})
                   && d.execute(QStringLiteral("DELETE FROM fisgen WHERE fisno IN (?1, -?1)"),
                                {FieldValue(fisno)});
        };
    }
};
