// Posting a quick voucher: the lines, monthly totals and header of the
// "Satış" example and of a counter-account type, adding to an existing
// voucher, the refusals that write nothing (a missing closing account, a
// journal-numbered voucher, amounts out of range), a number taken
// meanwhile, a voucher another computer changed after the user agreed to
// add to it, and a write failing at every point of a posting.
#include "vouchers/QuickPosting.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "platform/MessageSeam.h"
#include "shell/ShellFixture.h"
#include "support/RealAmounts.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"
#include "vouchers/ChangesMeanwhile.h"

using namespace Qt::StringLiterals;

namespace {

// Each test starts from the company database that CompanyTest provides, with fiscal year 2024,
// user ALI and six chart accounts added here; ALI is what headers() then shows as lastuser on
// every header a posting writes.
class QuickPostingTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2024;
        gUserName = u"ALI"_s;
        // These are every account the cases post to; 102 is not among them, and the refusal test
        // relies on that to get a closing account missing from the chart.
        for (const char16_t *kod : {u"100", u"120", u"320", u"391", u"600", u"770"}) {
            ASSERT_TRUE(TryAddNew(gHesplanRs));
            WriteField(gHesplanRs, u"kod"_s, QString::fromUtf16(kod));
            WriteField(gHesplanRs, u"isim"_s, u"HESAP "_s + QString::fromUtf16(kod));
            ASSERT_TRUE(TryUpdate(gHesplanRs));
        }
    }

    // Satış: 600 and 391 on the credit side, closed on 100.
    static QuickVoucherType satis()
    {
        // Slots 0 and 1 are amount accounts with Side 1, which lines() shows as ba 1 (credit);
        // slot 9 holds the closing account 100, which takes whatever difference is left.
        QuickVoucherType t;
        t.Name = u"Satış"_s;
        t.AccountCode[0] = u"600"_s;
        t.Side[0] = 1;
        t.AccountCode[1] = u"391"_s;
        t.Side[1] = 1;
        t.AccountCode[9] = u"100"_s;
        return t;
    }
    static QuickPostingRequest request(const QuickVoucherType &type, const QStringList &headings,
                                       const std::vector<QStringList> &rows, int32_t number = 1)
    {
        // Every request has the date 2024-03-15 and voucher type 3. existing is left as
        // constructed, so tests that add to a stored voucher set it themselves from
        // ReadVoucherHeader.
        QuickPostingRequest r;
        r.type = type;
        r.grid.headings = headings;
        r.grid.rows = rows;
        r.number = number;
        r.date = QDate(2024, 3, 15);
        r.voucherType = 3;
        return r;
    }
    static QStringList lines()
    {
        // One string per fistra row, ordered by voucher and line order: fisno kod ba tutar sira
        // oto mik aciklama. Every test that calls this also checks yenino and refer on each row.
        QStringList out;
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT * FROM fistra ORDER BY fisno, sira"_s));
        while (!IsEof(r)) {
            out << u"%1 %2 %3 %4 %5 %6 %7 %8"_s.arg(ReadField(r, u"fisno"_s).toLong())
                       .arg(ReadField(r, u"kod"_s).toText())
                       .arg(ReadField(r, u"ba"_s).toLong())
                       .arg(ReadField(r, u"tutar"_s).toCurrency().toText(2))
                       .arg(ReadField(r, u"sira"_s).toLong())
                       .arg(ReadField(r, u"oto"_s).toLong())
                       .arg(ReadField(r, u"mik"_s).toDouble())
                       .arg(ReadField(r, u"aciklama"_s).toText());
            // Each written line must carry its voucher number in yenino as well as fisno.
            EXPECT_EQ(ReadField(r, u"yenino"_s).toLong(), ReadField(r, u"fisno"_s).toLong());
            // Only the length of refer is checked, never its content.
            EXPECT_EQ(ReadField(r, u"refer"_s).toText().size(), 8);
            if (!TryMoveNext(r))
                break;
        }
        return out;
    }
    // fisno fistip tarih yevno ack lastuser borc alacak
    static QStringList headers()
    {
        QStringList out;
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT * FROM fisgen ORDER BY fisno"_s));
        while (!IsEof(r)) {
            // The brackets around ack make an empty description show as "[]".
            out << u"%1 %2 %3 %4 [%5] %6 %7 %8"_s.arg(ReadField(r, u"fisno"_s).toLong())
                       .arg(ReadField(r, u"fistip"_s).toLong())
                       .arg(ReadField(r, u"tarih"_s).toDate().toString(Qt::ISODate))
                       .arg(ReadField(r, u"yevno"_s).toLong())
                       .arg(ReadField(r, u"ack"_s).toText(), ReadField(r, u"lastuser"_s).toText(),
                            ReadField(r, u"borc"_s).toCurrency().toText(2),
                            ReadField(r, u"alacak"_s).toCurrency().toText(2));
            if (!TryMoveNext(r))
                break;
        }
        return out;
    }
    // Every non-zero month column of hestoplam: "kod column amount".
    static QStringList totals()
    {
        // Only non-zero month columns are listed, so an account a posting never touched adds
        // nothing to the list.
        QStringList out;
        RecordsetHandle r;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, r, u"SELECT * FROM hestoplam ORDER BY kod"_s));
        while (!IsEof(r)) {
            for (uint8_t ba : {0, 1})
                for (int m = 1; m <= 12; ++m) {
                    const QString column = AccountTotalsColumnName(ba, m);
                    const Currency c = ReadField(r, column).toCurrency();
                    if (!c.isZero())
                        out << ReadField(r, u"kod"_s).toText() + u' ' + column + u' ' + c.toText(2);
                }
            // The quantity columns gmik and cmik must stay zero for every account wherever this is
            // called.
            EXPECT_EQ(ReadField(r, u"gmik"_s).toDouble(), 0.0);
            EXPECT_EQ(ReadField(r, u"cmik"_s).toDouble(), 0.0);
            if (!TryMoveNext(r))
                break;
        }
        return out;
    }
    static QString AccountTotalsColumnName(uint8_t ba, int month)
    {
        static const char *const months[] = {"oca", "sub", "mar", "nis", "may", "haz",
                                             "tem", "agu", "eyl", "eki", "kas", "ara"};
        // For example, ba 1 and month 3 give "amar", as in "391 amar 180.00"; ba 0 gives the "b"
        // prefix. month must be 1 to 12, since it indexes the table directly.
        return QString(QChar(ba == 0 ? u'b' : u'a')) + QString::fromLatin1(months[month - 1]);
    }
    // A voucher stored as the voucher window stores it.
    static void storeVoucher(int32_t number, QDate date, int32_t journal)
    {
        // Two balanced lines go in through SaveVoucherLine: 100 debit 50 and 600 credit 50,
        // described "eski", type 1. The header is then edited to set yevno, ack "kira" and
        // lastuser "VELI", so a test can tell which fields a posting rewrote.
        OpenVoucherState v;
        v.number = number;
        v.date = date;
        v.type = 1;
        int16_t order = 1;
        for (const auto &[kod, debit, credit] :
             std::vector<std::tuple<QString, int, int>>{{u"100"_s, 50, 0}, {u"600"_s, 0, 50}}) {
            VoucherLine l;
            l.account = kod;
            l.debit = Currency::fromUnits(debit);
            l.credit = Currency::fromUnits(credit);
            l.description = u"eski"_s;
            l.order = order++;
            ASSERT_TRUE(SaveVoucherLine(v, l).saved());
        }
        // The header is found only after the lines were saved; SeekVoucher positions gFisgenRs on
        // it before TryEdit.
        ASSERT_TRUE(SeekVoucher(number));
        ASSERT_TRUE(TryEdit(gFisgenRs));
        WriteField(gFisgenRs, u"yevno"_s, FieldValue(journal));
        WriteField(gFisgenRs, u"ack"_s, u"kira"_s);
        WriteField(gFisgenRs, u"lastuser"_s, u"VELI"_s);
        ASSERT_TRUE(TryUpdate(gFisgenRs));
    }
};

TEST_F(QuickPostingTest, TheSatisExampleWritesItsLinesTheClosingLineTheHeaderAndTheMonth)
{
    const QuickPostingResult r = PostQuickVoucher(
        request(satis(), {u"Açıklama"_s, u"A-600"_s, u"A-391"_s}, {{u"Fatura"_s, u"1000"_s, u"180.00"_s}}));
    EXPECT_EQ(r.outcome, QuickPostingOutcome::Posted);
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(lines(), (QStringList{u"1 600 1 1000.00 1 255 0 Fatura"_s, u"1 391 1 180.00 2 255 0 Fatura"_s,
                                    u"1 100 0 1180.00 3 255 0 Satış"_s}));
    EXPECT_EQ(headers(), QStringList{u"1 3 2024-03-15 0 [] ALI 1180.00 1180.00"_s});
    EXPECT_EQ(totals(), (QStringList{u"100 bmar 1180.00"_s, u"391 amar 180.00"_s, u"600 amar 1000.00"_s}));
    EXPECT_TRUE(QuickPostingMessageOf(r).text.isEmpty());
}

TEST_F(QuickPostingTest, LinesOfATypeByItsRows)
{
    QuickVoucherType mixed = satis();
    // Only 600 changes side; 391 stays on the credit side and 100 stays the closing account.
    mixed.Side[0] = 0; // 600 on the debit side
    QuickVoucherType counter;
    counter.UseCounterAccount = true;
    counter.UseQuantity = true;
    counter.AccountCode[0] = u"120"_s;
    counter.AccountCode[9] = u"600"_s; // a tenth amount account, never a closing one
    counter.Side[9] = 1;
    const QStringList counterHeadings{u"Açıklama"_s, u"B-120"_s, u"A-600"_s, u"Karşı Hesap"_s,
                                      u"Karşı Tutar"_s, u"Miktar"_s};
    // Each case empties fistra and fisgen first, so numbering restarts at 1. hestoplam is not
    // emptied, and this test never compares totals().
    const struct Case {
        const char *name;
        QuickVoucherType type;
        QStringList headings;
        std::vector<QStringList> rows;
        QStringList lines;
        QString header;
    } cases[] = {
        {"a debit and a credit column close on the debit side", mixed,
         {u"Açıklama"_s, u"B-600"_s, u"A-391"_s},
         {{u"x"_s, u"500"_s, u"800"_s}},
         {u"1 600 0 500.00 1 255 0 x"_s, u"1 391 1 800.00 2 255 0 x"_s, u"1 100 0 300.00 3 255 0 Satış"_s},
         u"1 3 2024-03-15 0 [] ALI 800.00 800.00"_s},
        {"a balanced voucher gets no closing line; empty cells write nothing", satis(),
         {u"Açıklama"_s, u"A-600"_s, u"B-391"_s},
         {{u"a"_s, u"70"_s, u""_s}, {u"b"_s, u"0"_s, u"70"_s}},
         {u"1 600 1 70.00 1 255 0 a"_s, u"1 391 0 70.00 2 255 0 b"_s},
         u"1 3 2024-03-15 0 [] ALI 70.00 70.00"_s},
        {"a counter account takes the row's balance with the row's quantity", counter, counterHeadings,
         {{u"Tahsilat"_s, u"500"_s, u"200"_s, u"320"_s, u"300"_s, u"4"_s}},
         {u"1 120 0 500.00 1 255 4 Tahsilat"_s, u"1 600 1 200.00 2 255 4 Tahsilat"_s,
          u"1 320 1 300.00 3 255 4 Tahsilat"_s},
         u"1 3 2024-03-15 0 [] ALI 500.00 500.00"_s},
        {"a row that balances by itself writes no counter line", counter, counterHeadings,
         {{u"a"_s, u"90"_s, u"90"_s, u"320"_s, u"0"_s, u""_s}, {u"b"_s, u""_s, u"10"_s, u"770"_s, u"10"_s, u"2.5"_s}},
         {u"1 120 0 90.00 1 255 0 a"_s, u"1 600 1 90.00 2 255 0 a"_s, u"1 600 1 10.00 3 255 2.5 b"_s,
          u"1 770 0 10.00 4 255 2.5 b"_s},
         u"1 3 2024-03-15 0 [] ALI 100.00 100.00"_s},
    };
    // Traces: debit 500 and credit 800 close with 300 on the debit side of 100. In the counter
    // row, 120 debit 500 less 600 credit 200 leaves 300, which goes to credit on 320 with quantity
    // 4 on all three lines. Row "a" balances at 90/90, so 320 gets nothing. Row "b" puts 10 on the
    // debit side of 770, and its quantity 2.5 appears on both of its lines.
    for (const Case &c : cases) {
        TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s);
        TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s);
        const QuickPostingResult r = PostQuickVoucher(request(c.type, c.headings, c.rows));
        EXPECT_EQ(r.outcome, QuickPostingOutcome::Posted) << c.name;
        EXPECT_EQ(lines(), c.lines) << c.name;
        EXPECT_EQ(headers(), QStringList{c.header}) << c.name;
    }
}

TEST_F(QuickPostingTest, NothingIsWrittenForRowsWithoutAmounts)
{
    // An empty grid and a row whose cells are empty or 0.00 must both answer NothingToPost, with
    // no message and no change at all to the database snapshot.
    const QString before = DatabaseSnapshot(*gDatabase);
    for (const std::vector<QStringList> &rows :
         {std::vector<QStringList>{}, std::vector<QStringList>{{u"boş"_s, u""_s, u"0.00"_s}}}) {
        const QuickPostingResult r =
            PostQuickVoucher(request(satis(), {u"Açıklama"_s, u"A-600"_s, u"A-391"_s}, rows));
        EXPECT_EQ(r.outcome, QuickPostingOutcome::NothingToPost);
        EXPECT_TRUE(QuickPostingMessageOf(r).text.isEmpty());
    }
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

TEST_F(QuickPostingTest, AddingToAVoucherGoesOnFromItsLinesUnderItsStoredDate)
{
    // Voucher 7 is stored in February, while the request says March and type 5.
    storeVoucher(7, QDate(2024, 2, 10), 0);
    QuickPostingRequest q =
        request(satis(), {u"Açıklama"_s, u"A-600"_s, u"A-391"_s}, {{u"Fatura"_s, u"100"_s, u"18"_s}}, 7);
    q.existing = ReadVoucherHeader(7);
    q.voucherType = 5;
    const QuickPostingResult r = PostQuickVoucher(q);
    EXPECT_EQ(r.outcome, QuickPostingOutcome::Posted);
    // The new lines continue the stored order at 3, 4 and 5. The closing line is 100 + 18 = 118,
    // and the header totals become 50 + 118 = 168.
    EXPECT_EQ(lines(), (QStringList{u"7 100 0 50.00 1 255 0 eski"_s, u"7 600 1 50.00 2 255 0 eski"_s,
                                    u"7 600 1 100.00 3 255 0 Fatura"_s, u"7 391 1 18.00 4 255 0 Fatura"_s,
                                    u"7 100 0 118.00 5 255 0 Satış"_s}));
    // Type, date and description stay; the user and the totals change.
    EXPECT_EQ(headers(), QStringList{u"7 1 2024-02-10 0 [kira] ALI 168.00 168.00"_s});
    // The totals count in the voucher's month, not the date box's.
    EXPECT_EQ(totals(), (QStringList{u"100 bsub 118.00"_s, u"391 asub 18.00"_s, u"600 asub 100.00"_s}));
}

TEST_F(QuickPostingTest, RefusalsWriteNothingAndSaySo)
{
    // Journal number 12 makes voucher 9 the journal-numbered voucher of the ReadOnly case.
    storeVoucher(9, QDate(2024, 2, 10), 12);
    QuickVoucherType blankClosing = satis();
    blankClosing.AccountCode[9].clear();
    QuickVoucherType unknownClosing = satis();
    unknownClosing.AccountCode[9] = u"102"_s;
    const QStringList headings{u"Açıklama"_s, u"A-600"_s, u"A-391"_s};
    const QString notSaved = u"\nFiş Kaydedilmedi."_s;
    const QString closingText = u"Karşı Kapatılacak Hesap Kodu Bulunamadı\nHızlı Fiş Ayarlarından 10 nolu hesaba\n"
                                u"Kapatılacak hesap kodunu yazınız."_s
                                + notSaved;
    const struct Case {
        const char *name;
        QuickPostingRequest request;
        QuickPostingOutcome outcome;
        QString message;
    } cases[] = {
        {"a blank closing account", request(blankClosing, headings, {{u"a"_s, u"10"_s, u""_s}}),
         QuickPostingOutcome::ClosingAccountMissing, closingText},
        {"a closing account not in the chart", request(unknownClosing, headings, {{u"a"_s, u"10"_s, u""_s}}),
         QuickPostingOutcome::ClosingAccountMissing, closingText},
        {"a journal-numbered voucher",
         [&] {
             QuickPostingRequest q = request(satis(), headings, {{u"a"_s, u"10"_s, u""_s}}, 9);
             q.existing = ReadVoucherHeader(9);
             return q;
         }(),
         QuickPostingOutcome::ReadOnly,
         u"Bu Fişin Yevmiye Numarası Sabitlenmiş.\nÜzerinde Değişiklik Yapmayınız."_s + notSaved},
        {"amounts beyond the range",
         request(satis(), headings, {{u"a"_s, u"900000000000000"_s, u"90000000000000"_s}}),
         QuickPostingOutcome::AmountTooLarge, u"Tutar Çok Büyük."_s + notSaved},
        {"no date",
         [&] {
             QuickPostingRequest q = request(satis(), headings, {{u"a"_s, u"10"_s, u""_s}});
             q.date = QDate();
             return q;
         }(),
         QuickPostingOutcome::InvalidDate, u"Hatalı Tarih Verilmiş"_s + notSaved},
    };
    // Every case is compared with this one snapshot, so a write left behind by any case also fails
    // the cases after it.
    const QString before = DatabaseSnapshot(*gDatabase);
    for (const Case &c : cases) {
        const QuickPostingResult r = PostQuickVoucher(c.request);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_FALSE(r.posted()) << c.name;
        EXPECT_EQ(QuickPostingMessageOf(r).text, c.message) << c.name;
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << c.name;
    }
}

// A voucher whose line another program left with a REAL that is no
// amount has no sum on that side: the posting does not add to it, writes
// nothing (lines, monthly totals, header) and names the voucher.
TEST_F(QuickPostingTest, RegressionAVoucherWithALineWithoutAnAmountIsNotAddedTo)
{
    // Three stored REAL values for voucher 7's 600 line, each placed through LeaveAmounts after
    // the voucher is rebuilt from scratch.
    const char16_t *const stored[] = {u"9e999", u"-9e999", u"1e30"};
    for (const char16_t *amount : stored) {
        const QString name = QString::fromUtf16(amount);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        storeVoucher(7, QDate(2024, 2, 10), 0);
        LeaveAmounts(7, {{u"600"_s, name}}, u"500000"_s, u"500000"_s);
        QuickPostingRequest q =
            request(satis(), {u"Açıklama"_s, u"A-600"_s, u"A-391"_s}, {{u"Fatura"_s, u"100"_s, u"18"_s}}, 7);
        q.existing = ReadVoucherHeader(7);
        const QString before = DatabaseSnapshot(*gDatabase);
        const QuickPostingResult r = PostQuickVoucher(q);
        EXPECT_EQ(r.outcome, QuickPostingOutcome::AmountUnreadable) << name.toStdString();
        EXPECT_FALSE(r.posted()) << name.toStdString();
        EXPECT_EQ(QuickPostingMessageOf(r).text, u"7 Numaralı Fişte Tutarı Okunamayan Satır Var.\n"
                                                 u"Satırın Tutarını Fişte Yeniden Giriniz.\nFiş Kaydedilmedi."_s)
            << name.toStdString();
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << name.toStdString();
        // lastuser still VELI shows that the header was not rewritten.
        EXPECT_EQ(headers(), QStringList{u"7 1 2024-02-10 0 [kira] VELI 50.00 50.00"_s}) << name.toStdString();
    }
}

TEST_F(QuickPostingTest, ANewVoucherWhoseNumberWasTakenMeanwhileGoesUnderTheNextNumber)
{
    // Voucher 1 already exists, and the request asks for number 1 without setting existing.
    storeVoucher(1, QDate(2024, 2, 10), 0);
    const QuickPostingResult r = PostQuickVoucher(
        request(satis(), {u"Açıklama"_s, u"A-600"_s}, {{u"a"_s, u"10"_s}}, 1));
    EXPECT_EQ(r.outcome, QuickPostingOutcome::Renumbered);
    EXPECT_EQ(r.number, 2);
    EXPECT_EQ(QuickPostingMessageOf(r).text,
              u"1 Numaralı Fiş Başka Bir Pencereden Kaydedildi.\nFişiniz 2 Numarası İle Kaydedildi."_s);
    // Voucher 1 is left untouched. The new voucher takes 2, and its single credit of 10 closes
    // with 10 on 100, giving totals of 10/10.
    EXPECT_EQ(headers(), (QStringList{u"1 1 2024-02-10 0 [kira] VELI 50.00 50.00"_s,
                                      u"2 3 2024-03-15 0 [] ALI 10.00 10.00"_s}));
}

TEST_F(QuickPostingTest, AVoucherAnotherComputerChangedAfterTheQuestionIsNotAddedTo)
{
    // A second connection to the same company file plays the other computer.
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, dataDir() + u"TEST/lomb.dat"_s));
    for (const ChangeMeanwhile &c : ChangesMeanwhileToVoucher2()) {
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        for (int32_t n = 1; n <= 3; ++n)
            storeVoucher(n, QDate(2024, 2, 10), 0);
        QuickPostingRequest q =
            request(satis(), {u"Açıklama"_s, u"A-600"_s}, {{u"Fatura"_s, u"100"_s}}, 2);
        // The header is read before the change, so existing holds what the user saw; the change is
        // then committed through the other connection.
        q.existing = ReadVoucherHeader(2); // as read when the user agreed
        ASSERT_TRUE(c.change(other)) << c.name;
        const QString before = DatabaseSnapshot(*gDatabase);
        const QuickPostingResult r = PostQuickVoucher(q);
        // Changes that touch only stored lines must not block a posting that only adds lines.
        if (c.linesOnly) {
            // The posting adds lines and replaces none: the voucher's
            // header and totals are as the user agreed to.
            EXPECT_TRUE(r.posted()) << c.name;
            continue;
        }
        // ChangedElsewhere maps to the same quick outcome, and every other outcome in the list
        // maps to DeletedElsewhere.
        const bool changed = c.outcome == VoucherWrite::ChangedElsewhere;
        EXPECT_EQ(r.outcome, changed ? QuickPostingOutcome::ChangedElsewhere
                                     : QuickPostingOutcome::DeletedElsewhere)
            << c.name;
        EXPECT_EQ(QuickPostingMessageOf(r).text, VoucherConflictMessage(c.outcome)) << c.name;
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << c.name;
    }
    TryCloseDatabase(other);
}

TEST_F(QuickPostingTest, AWriteFailingAnywhereInAPostingLeavesTheTablesAsTheyWere)
{
    storeVoucher(7, QDate(2024, 2, 10), 0);
    // The first pass posts a new voucher 8, the second adds to voucher 7. The second pass's
    // snapshot therefore already contains voucher 8.
    for (bool existing : {false, true}) {
        QuickPostingRequest q = request(satis(), {u"Açıklama"_s, u"A-600"_s, u"A-391"_s},
                                        {{u"a"_s, u"100"_s, u"18"_s}, {u"b"_s, u"5"_s, u""_s}},
                                        existing ? 7 : 8);
        if (existing)
            q.existing = ReadVoucherHeader(7);
        const QString before = DatabaseSnapshot(*gDatabase);
        // n rises by one after each failed run until the posting gets through. Every earlier run
        // must answer Failed and leave the snapshot intact, and more than 40 tries fails the test.
        for (int n = 1;; ++n) {
            QuickPostingResult r;
            {
                // The inner scope ends the guard before the checks read the database, so only the
                // posting's own writes can fail.
                FailNthWrite guard(n);
                r = PostQuickVoucher(q);
            }
            if (r.posted()) {
                // Credits 100 + 18 + 5 = 123 make three amount lines plus a closing line of 123,
                // and each line, its monthly totals and the header are writes.
                EXPECT_GT(n, 8) << existing; // four lines, their totals and the header
                EXPECT_NE(DatabaseSnapshot(*gDatabase), before);
                break;
            }
            EXPECT_EQ(r.outcome, QuickPostingOutcome::Failed) << n;
            EXPECT_EQ(DatabaseSnapshot(*gDatabase), before) << existing << " " << n;
            ASSERT_LT(n, 40);
        }
    }
    // Voucher 7's header totals must equal the sums of its stored lines, read through
    // StoredVoucherSums rather than worked out here.
    Currency debit, credit;
    ASSERT_TRUE(StoredVoucherSums(7, &debit, &credit));
    EXPECT_EQ(headers(), (QStringList{u"7 1 2024-02-10 0 [kira] ALI %1 %1"_s.arg(debit.toText(2)),
                                      u"8 3 2024-03-15 0 [] ALI 123.00 123.00"_s}));
}

TEST_F(QuickPostingTest, CellAmountsAreTheirDigitsAndFirstPoint)
{
    const struct {
        const char16_t *text;
        std::optional<Currency> amount;
    } cases[] = {
        {u"", Currency()},
        {u"1,180.50", Currency::fromRaw(11805000)},
        {u"-12", Currency::fromUnits(12)},
        {u"1.2.3", Currency::fromRaw(12000)},
        {u"99999999999999999", std::nullopt},
    };
    // Worked cases: "1,180.50" gives raw 11805000, so the comma is skipped. "-12" gives 12 units,
    // so the minus is dropped. "1.2.3" keeps digits up to the first point plus those after it
    // until the next point, giving 1.2. Seventeen nines give no amount at all.
    for (const auto &c : cases)
        EXPECT_EQ(QuickCellAmount(QString::fromUtf16(c.text)), c.amount) << QString::fromUtf16(c.text).toStdString();
}

} // namespace
