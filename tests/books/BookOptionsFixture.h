// The book fixture's vouchers stored in the company database, as the
// option windows read them, with a few more for the ranges: an unnumbered
// voucher 10 dated in March, and helpers to read a built book back.
#pragma once

#include "BookFixture.h"

#include "books/BookSelection.h"
#include "core/RecordHelpers.h"
#include "support/WriteFaults.h"

#include <functional>

#include <set>

struct FedLine {
    BookFeedLine line;
    bool gecmis;
};

class BookOptionsTest : public BookTest {
protected:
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
    void setDate(int32_t fisno, const QDate &date)
    {
        ASSERT_TRUE(TryExecuteSql(gDatabase, QStringLiteral("UPDATE fisgen SET tarih = ?1 WHERE fisno = ?2"),
                                  {FieldValue(date), FieldValue(fisno)}));
    }

    // The journal of a range built as the window builds it.
    SelectionResult buildJournal(JournalBook &book, const JournalRange &range, bool ana = false,
                                 bool grup = false)
    {
        EXPECT_TRUE(book.YevmiyeRapor(ana, grup, false));
        bool any = false;
        const SelectionResult r = FeedJournalSelection(gDatabase, range, [&](const BookFeedLine &l, bool gecmis) {
            book.yevAck(l.aciklama);
            book.yevAla(l.alacak);
            book.yevBrc(l.borc);
            book.yevFisNo(l.fisno);
            book.yevFtip(l.fistip);
            book.yevKod(l.kod);
            book.yevYno(l.yevno);
            book.yevTar(l.tarih);
            book.YevmiyeEkle(gecmis);
            any = true;
        });
        if (any)
            book.yevmiyeBitti();
        EXPECT_FALSE(book.failed());
        return r;
    }
    static std::vector<FedLine> fedLedger(const LedgerRange &range, SelectionResult *result = nullptr)
    {
        std::vector<FedLine> out;
        const SelectionResult r = FeedLedgerSelection(gDatabase, range, [&](const BookFeedLine &l, bool gecmis) {
            out.push_back({l, gecmis});
        });
        if (result)
            *result = r;
        return out;
    }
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
        for (int32_t no = 1; no <= book.ListCount(); ++no)
            if (book.line(no, l) && l.kind == kind)
                out.push_back(l);
        return out;
    }
    // Sum of the debit amounts of the stored lines whose voucher passes.
    static Currency debitsOf(const std::function<bool(const FixtureLine &)> &take)
    {
        Currency sum;
        for (const FixtureLine &l : allLines())
            if (l.debit && take(l))
                sum = sum + l.amount;
        return sum;
    }
    static std::vector<FixtureLine> allLines()
    {
        std::vector<FixtureLine> lines = vouchers();
        lines.push_back({10, 0, 3, QDate(2005, 3, 20), QStringLiteral("100-01"), true, tl("50"),
                         QStringLiteral("Yevmiyesiz"), false});
        lines.push_back({10, 0, 3, QDate(2005, 3, 20), QStringLiteral("102-01"), false, tl("50"),
                         QStringLiteral("Yevmiyesiz"), false});
        return lines;
    }

    int m_sira = 0;
};
