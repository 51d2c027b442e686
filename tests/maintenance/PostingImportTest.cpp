// The text import of postings without the window: the reading of each
// line (a table of accepted and rejected lines), a clean file's vouchers,
// lines, totals and new accounts, a faulty file that writes nothing, the
// start line, and a failed write.
#include "maintenance/PostingImport.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "platform/Codepage1254.h"
#include "shell/ShellFixture.h"
#include "support/OtherComputer.h"
#include "support/RealAmounts.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

void addAccount(const QString &kod)
{
    ASSERT_TRUE(TryAddNew(gHesplanRs));
    WriteField(gHesplanRs, u"kod"_s, kod);
    WriteField(gHesplanRs, u"isim"_s, u"HESAP "_s + kod);
    ASSERT_TRUE(TryUpdate(gHesplanRs));
}

QStringList rows(const QString &sql)
{
    QStringList out;
    RecordsetHandle r;
    EXPECT_TRUE(TryOpenRecordset(gDatabase, r, sql));
    while (!IsEof(r)) {
        QStringList cells;
        for (const QString &field : r->fieldNames())
            cells << ReadField(r, field).toText();
        out << cells.join(u'|');
        if (!TryMoveNext(r))
            break;
    }
    return out;
}

class PostingImportTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2024;
        for (const char16_t *kod : {u"100", u"100-01", u"120", u"600"})
            addAccount(QString::fromUtf16(kod));
        path = tempDir() + u"postings.txt"_s;
    }
    void writeFile(const QStringList &lines)
    {
        QByteArray bytes;
        ASSERT_TRUE(cp1254::encode(lines.join(u"\r\n"_s) + u"\r\n"_s, &bytes));
        writeBytes(path, bytes);
    }
    QString path;
};

TEST_F(PostingImportTest, EachLineIsReadOrRejected)
{
    const struct Case {
        const char *name;
        const char16_t *line;
        const char16_t *read; // "voucher date code debit credit", or empty when rejected
    } cases[] = {
        {"thousands and decimals", u"12\t15.03.2024\t100-01\tKasa\tsatış\t1,234.50\t0", u"12 15.03.2024 100-01 1234.5 0"},
        {"credit, code typed without separators", u"7\t1.3.2024\t10001\tKasa\ttahsil\t\t250", u"7 01.03.2024 100-01 0 250"},
        {"currency mark and blanks pass", u"8\t02.03.2024\t 600 \tSatış\t\t TL 15.25 \t0", u"8 02.03.2024 600 15.25 0"},
        {"more than seven fields", u"9\t02.03.2024\t600\tx\ty\t5\t0\tfazla", u"9 02.03.2024 600 5 0"},
        {"a minus sign", u"12\t15.03.2024\t100\tx\ty\t-250\t0", nullptr},
        {"a comma after the point", u"12\t15.03.2024\t100\tx\ty\t1.234,50\t0", nullptr},
        {"both amounts", u"12\t15.03.2024\t100\tx\ty\t10\t20", nullptr},
        {"neither amount", u"12\t15.03.2024\t100\tx\ty\t0\t", nullptr},
        {"a bad date", u"12\t31.02.2024\t100\tx\ty\t10\t0", nullptr},
        {"29 February of a leap year, a time after it", u"4\t29.2.2024 10:15\t600\tx\ty\t3\t0", u"4 29.02.2024 600 3 0"},
        {"29 February of another year", u"4\t29.02.2023\t600\tx\ty\t3\t0", nullptr},
        {"a letter in the date", u"4\t1O.02.2024\t600\tx\ty\t3\t0", nullptr},
        {"month 13", u"4\t10.13.2024\t600\tx\ty\t3\t0", nullptr},
        {"six fields", u"12\t15.03.2024\t100\tx\ty\t10", nullptr},
        {"no voucher number", u"abc\t15.03.2024\t100\tx\ty\t10\t0", nullptr},
        {"no account code", u"12\t15.03.2024\t--\tx\ty\t10\t0", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        const auto p = ParsePostingLine(QString::fromUtf16(c.line), 3, &problem);
        if (!c.read) {
            EXPECT_FALSE(p.has_value());
            EXPECT_FALSE(problem.isEmpty());
            continue;
        }
        ASSERT_TRUE(p.has_value()) << problem.toStdString();
        EXPECT_EQ(u"%1 %2 %3 %4 %5"_s.arg(p->voucher)
                      .arg(p->date.toString(u"dd.MM.yyyy"), p->code, p->debit.toText(), p->credit.toText()),
                  QString::fromUtf16(c.read));
    }
}

// A "," only between groups of three digits before the "."; a comma
// decimal, a stray comma or a letter is refused, never read as another
// number (1500,75 was 150,075; 1,5 was 15; 1O0 was 10).
TEST_F(PostingImportTest, CommaDecimalsAndLettersAreRefusedNotReadAsAnotherAmount)
{
    const struct Case {
        const char16_t *text;
        const char16_t *read; // the amount read, or nullptr when refused
    } cases[] = {
        {u"1500.75", u"1500.75"},
        {u"1,500.75", u"1500.75"},
        {u"1,234,567", u"1234567"},
        {u"150,075", u"150075"},
        {u"999,999.5", u"999999.5"},
        {u".75", u"0.75"},
        {u"1500.", u"1500"},
        {u"", u"0"},
        {u"  ", u"0"},
        {u"₺ 1,500.25", u"1500.25"},
        {u"250 TL", u"250"},
        {u"1500,75", nullptr},
        {u"1,5", nullptr},
        {u"12,34,5", nullptr},
        {u"1,5000", nullptr},
        {u",500", nullptr},
        {u"1,500,", nullptr},
        {u"1,,500", nullptr},
        {u"1.500,75", nullptr},
        {u"1O0", nullptr},
        {u"10O", nullptr},
        {u"l00", nullptr},
        {u"1 500", nullptr},
        {u"12a", nullptr},
        {u"1.2.3", nullptr},
        {u"-5", nullptr},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        QString problem;
        const std::optional<Currency> amount = ReadImportAmount(text, &problem);
        if (!c.read) {
            EXPECT_FALSE(amount.has_value()) << amount->toText().toStdString();
            EXPECT_FALSE(problem.isEmpty());
            continue;
        }
        ASSERT_TRUE(amount.has_value()) << problem.toStdString();
        EXPECT_EQ(amount->toText(), QString::fromUtf16(c.read));
    }

    // In a file: the line is refused with its number and the reason, the
    // voucher-number field by the same rules, and nothing is imported.
    writeFile({u"12\t15.03.2024\t100\tx\ty\t1,500.75\t0"_s, u"12\t15.03.2024\t600\tx\ty\t0\t1500,75"_s,
               u"1O\t15.03.2024\t600\tx\ty\t0\t5"_s, u"1,5\t15.03.2024\t600\tx\ty\t0\t5"_s});
    const QString before = DatabaseSnapshot(*gDatabase);
    const PostingImportResult r = ImportPostingFile(path, 1);
    EXPECT_EQ(r.outcome, PostingImportResult::Rejected);
    EXPECT_EQ(r.rejected,
              (QStringList{u"Satır 2: alacak tutarı hatalı (\"1500,75\": \",\" yalnız üçlü basamak grupları "
                           u"arasında olabilir (ondalık ayracı \".\"))"_s,
                           u"Satır 3: fiş numarası hatalı (\"1O\": sayı olmayan karakter \"O\")"_s,
                           u"Satır 4: fiş numarası hatalı (\"1,5\": \",\" yalnız üçlü basamak grupları "
                           u"arasında olabilir (ondalık ayracı \".\"))"_s}));
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

TEST_F(PostingImportTest, VoucherOfThreeLinesGetsOneHeaderWithTheirTotals)
{
    writeFile({u"Fiş\tTarih\tKod\tİsim\tAçıklama\tBorç\tAlacak"_s,
               u"12\t15.03.2024\t100-01\tKasa\t  peşin satış  \t1,500\t0"_s,
               u"12\t16.03.2024\t600\tSatışlar\tsatış bedeli çok uzun bir açıklama metni burada\t0\t1,200.25"_s,
               u"12\t16.03.2024\t100-01-009\tKasa TL Şube Hesabı Çok Uzun Bir İsim Olur\tkdv\t\t299.75"_s});
    const PostingImportResult r = ImportPostingFile(path, 2);
    ASSERT_EQ(r.outcome, PostingImportResult::Imported) << r.rejected.join(u'\n').toStdString();
    EXPECT_EQ(r.lines, 3);
    EXPECT_EQ(r.vouchers, 1);
    EXPECT_EQ(r.accounts, 1);
    EXPECT_EQ(rows(u"SELECT fisno, fistip, tarih, yevno, ack, psw, lastuser, borc, alacak FROM fisgen"_s),
              QStringList{u"12|3|15.03.2024|0|Import Data|||1500|1500"_s});
    EXPECT_EQ(rows(u"SELECT kod, fisno, ba, tutar, oto, mik, sira, aciklama FROM fistra ORDER BY sira"_s),
              (QStringList{u"100-01|12|0|1500|255|0|1|peşin satış "_s,
                           u"600|12|1|1200.25|255|0|2|satış bedeli çok uzun bir açıklama "_s,
                           u"100-01-009|12|1|299.75|255|0|3|kdv "_s}));
    // The new account by the account rules, its name cut to 35.
    EXPECT_EQ(rows(u"SELECT kod, isim, alt, tip, tur, grup, calisma FROM hesplan WHERE kod = '100-01-009'"_s),
              QStringList{u"100-01-009|Kasa TL Şube Hesabı Çok Uzun Bir İs|100-01|M|A|10|S"_s});
    // Nothing went to the monthly totals.
    EXPECT_EQ(rows(u"SELECT count(*) FROM hestoplam"_s), QStringList{u"0"_s});
}

TEST_F(PostingImportTest, LinesAddedToAnExistingVoucherRaiseItsTotalsAndFollowItsLines)
{
    writeFile({u"30\t01.04.2024\t100\tx\tilk\t10\t0"_s, u"30\t01.04.2024\t600\tx\tilk\t0\t10"_s});
    ASSERT_EQ(ImportPostingFile(path, 1).outcome, PostingImportResult::Imported);
    writeFile({u"31\t02.04.2024\t120\tx\tyeni\t5\t0"_s, u"30\t09.04.2024\t120\tx\tek\t7\t0"_s,
               u"31\t02.04.2024\t600\tx\tyeni\t0\t5"_s, u"30\t09.04.2024\t600\tx\tek\t0\t7"_s});
    const PostingImportResult r = ImportPostingFile(path, 0);
    ASSERT_EQ(r.outcome, PostingImportResult::Imported);
    EXPECT_EQ(r.vouchers, 1);
    EXPECT_EQ(rows(u"SELECT fisno, tarih, borc, alacak FROM fisgen ORDER BY fisno"_s),
              (QStringList{u"30|01.04.2024|17|17"_s, u"31|02.04.2024|5|5"_s}));
    EXPECT_EQ(rows(u"SELECT fisno, sira, kod FROM fistra ORDER BY fisno, sira"_s),
              (QStringList{u"30|1|100"_s, u"30|2|600"_s, u"30|3|120"_s, u"30|4|600"_s, u"31|1|120"_s,
                           u"31|2|600"_s}));
}

// An existing voucher holding an amount another program left as a REAL
// (5.00005 beside 10.0001, 15.0002 as its sum) had its header raised by
// the lines added: 15.0003 on both sides, where its lines add up to
// 15.0002 and 15.0003 (15.00025 rounds to 15.0002). The header is summed.
TEST_F(PostingImportTest, RegressionLinesAddedToAVoucherWithARealAmountLeaveItsHeaderItsLinesSums)
{
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, borc, alacak) "
                                         u"VALUES (3, 3, '2024-03-15', 0, 0, 0)"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) VALUES "
                                         u"('100-01', 3, 0, 0, 1, 'R1'), ('100', 3, 0, 0, 2, 'R2'), "
                                         u"('600', 3, 1, 0, 3, 'R3')"_s));
    LeaveRealAmounts(3, u"100-01"_s, u"100"_s, u"600"_s);
    writeFile({u"3\t15.03.2024\t100\tx\tek\t0.0001\t0"_s, u"3\t15.03.2024\t600\tx\tek\t0\t0.0001"_s});
    const PostingImportResult r = ImportPostingFile(path, 1);
    ASSERT_EQ(r.outcome, PostingImportResult::Imported) << r.rejected.join(u'\n').toStdString();
    EXPECT_EQ(rows(u"SELECT fisno, borc, alacak FROM fisgen"_s), QStringList{u"3|15.0002|15.0003"_s});
    Currency debit, credit;
    ASSERT_TRUE(StoredVoucherSums(3, &debit, &credit));
    EXPECT_EQ(debit.toText() + u'|' + credit.toText(), u"15.0002|15.0003"_s);
}

// A stored voucher one of whose sides holds a line whose amount is no
// amount (a REAL another program left: infinite, beyond the amount range,
// or +inf beside -inf, whose sum was NaN and read as 0) has no sum there.
// The import added a line of 5.00 to voucher 1 (100.00 / 100.00, its
// credit 9e999) and wrote its header 100.00 / 0.00. It is refused before
// anything is written, with voucher 2 of the same file, and named.
TEST_F(PostingImportTest, RegressionAVoucherWithALineThatIsNoAmountTakesNoLines)
{
    const struct Case {
        const char *name;
        std::function<void()> leave; // voucher 1's lines as another program left them
    } cases[] = {
        {"an infinite credit", [] { LeaveAmounts(1, {{u"600"_s, u"9e999"_s}}, u"1000000"_s, u"1000000"_s); }},
        {"+inf and -inf on the credit side",
         [] { LeaveAmounts(1, {{u"600"_s, u"9e999"_s}, {u"120"_s, u"-9e999"_s}}, u"1000000"_s, u"1000000"_s); }},
        {"a debit beyond the amount range",
         [] { LeaveAmounts(1, {{u"100-01"_s, u"1e19"_s}}, u"1000000"_s, u"1000000"_s); }},
    };
    writeFile({u"1\t15.03.2024\t600\tx\tek\t0\t5.00"_s, u"2\t15.03.2024\t100\tx\tyeni\t3\t0"_s,
               u"2\t15.03.2024\t600\tx\tyeni\t0\t3"_s});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, borc, alacak) "
                                             u"VALUES (1, 3, '2024-03-15', 0, 1000000, 1000000)"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) VALUES "
                                             u"('100-01', 1, 0, 1000000, 1, 'R1'), ('600', 1, 1, 1000000, 2, 'R2'), "
                                             u"('120', 1, 1, 0, 3, 'R3')"_s));
        c.leave();
        const QString before = DatabaseSnapshot(*gDatabase);
        const PostingImportResult r = ImportPostingFile(path, 1);
        EXPECT_EQ(r.outcome, PostingImportResult::Rejected);
        EXPECT_EQ(r.rejected, QStringList());
        EXPECT_EQ(r.refusedVouchers, QStringList{u"1 Numaralı Fişte Tutarı Okunamayan Satır Var.\n"
                                                 u"Satırın Tutarını Fişte Yeniden Giriniz."_s});
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
        EXPECT_EQ(rows(u"SELECT fisno, borc, alacak FROM fisgen"_s), QStringList{u"1|100|100"_s});
    }
}

// The same line left by another computer after the file was checked: the
// check made again inside the unit of work refuses the import, and
// nothing of it is written.
TEST_F(PostingImportTest, RegressionALineThatIsNoAmountLeftAfterTheCheckStopsTheImport)
{
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, borc, alacak) "
                                         u"VALUES (5, 3, '2024-04-01', 0, 20000, 20000)"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) "
                                         u"VALUES ('100', 5, 0, 20000, 1, 'A1'), ('600', 5, 1, 20000, 2, 'A2')"_s));
    writeFile({u"5\t01.04.2024\t100\tx\tdosya\t10\t0"_s, u"5\t01.04.2024\t600\tx\tdosya\t0\t10"_s,
               u"6\t02.04.2024\t100\tx\tdosya\t3\t0"_s, u"6\t02.04.2024\t600\tx\tdosya\t0\t3"_s});
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    // The import asks who holds 5 and 6, reads voucher 5's header and looks
    // for such lines in it; the commit lands after that, before its unit
    // of work.
    other.commitAfterStatement(
        3, [](db::Database &d) { return d.execute(u"UPDATE fistra SET tutar = 9e999 WHERE refer = 'A2'"_s); },
        true);
    const PostingImportResult r = ImportPostingFile(path, 1);
    other.stop();
    ASSERT_TRUE(other.fired());
    EXPECT_EQ(r.outcome, PostingImportResult::Changed);
    EXPECT_EQ(r.rejected, QStringList());
    EXPECT_EQ(r.refusedVouchers, QStringList{u"5 Numaralı Fişte Tutarı Okunamayan Satır Var.\n"
                                             u"Satırın Tutarını Fişte Yeniden Giriniz."_s});
    EXPECT_EQ(rows(u"SELECT fisno, borc, alacak FROM fisgen"_s), QStringList{u"5|2|2"_s});
    EXPECT_EQ(rows(u"SELECT count(*) FROM fistra"_s), QStringList{u"2"_s});
}

// The header write itself, inside the unit of work, whatever was checked
// before: a voucher whose side has no sum is not written (it was given
// 0 for that side) and is named for the caller to roll back.
TEST_F(PostingImportTest, RegressionTheHeaderWriteGivesNoZeroToASideWithoutASum)
{
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, borc, alacak) "
                                         u"VALUES (1, 3, '2024-03-15', 0, 1000000, 1000000), "
                                         u"(2, 3, '2024-03-15', 0, 0, 0)"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) VALUES "
                                         u"('100-01', 1, 0, 1000000, 1, 'R1'), ('600', 1, 1, 9e999, 2, 'R2'), "
                                         u"('120', 1, 1, -9e999, 3, 'R3'), ('100', 2, 0, 30000, 1, 'R4'), "
                                         u"('600', 2, 1, 30000, 2, 'R5')"_s));
    Transaction work(gDatabase);
    ASSERT_TRUE(work.isActive());
    PostingImportState state;
    state.vouchers.insert(1, {});
    state.vouchers.insert(2, {});
    EXPECT_FALSE(FinishImportedPostings(state));
    EXPECT_EQ(state.amountless, QList<int32_t>{1});
    EXPECT_EQ(rows(u"SELECT fisno, borc, alacak FROM fisgen WHERE fisno = 1"_s), QStringList{u"1|100|100"_s});
}

// The month lock was asked about each line's date in the file, which is
// stored nowhere for lines that join a stored voucher: with April locked,
// lines dated 10.04 were added to voucher 30 of 15.01, and lines dated
// 20.03 for April's voucher 40 were refused. It is asked about the date
// the lines are stored under: a stored voucher's own, and a new voucher's
// first line's, which its header takes.
TEST_F(PostingImportTest, RegressionTheMonthLockIsAskedAboutTheDateTheLinesAreStoredUnder)
{
    const struct Case {
        const char *name;
        QStringList file;
        PostingImportResult::Outcome outcome;
        QStringList rejected;
        QStringList headers; // "fisno|tarih|borc|alacak|lines" afterwards
    } cases[] = {
        {"April's lines for stored voucher 30 of 15.01",
         {u"30\t10.04.2024\t120\tx\tek\t7\t0"_s, u"30\t10.04.2024\t600\tx\tek\t0\t7"_s},
         PostingImportResult::Rejected,
         {u"Satır 1: tarih kilitli ayın dışında"_s, u"Satır 2: tarih kilitli ayın dışında"_s},
         {u"30|15.01.2024|10|10|2"_s, u"40|10.04.2024|5|5|2"_s}},
        {"March's lines for stored voucher 40 of 10.04",
         {u"40\t20.03.2024\t120\tx\tek\t3\t0"_s, u"40\t20.03.2024\t600\tx\tek\t0\t3"_s},
         PostingImportResult::Imported,
         {},
         {u"30|15.01.2024|10|10|2"_s, u"40|10.04.2024|8|8|4"_s}},
        {"a new voucher whose first line is April's",
         {u"41\t10.04.2024\t120\tx\tyeni\t2\t0"_s, u"41\t20.03.2024\t600\tx\tyeni\t0\t2"_s},
         PostingImportResult::Imported,
         {},
         {u"30|15.01.2024|10|10|2"_s, u"40|10.04.2024|5|5|2"_s, u"41|10.04.2024|2|2|2"_s}},
        {"a new voucher whose first line is March's",
         {u"42\t20.03.2024\t120\tx\tyeni\t2\t0"_s, u"42\t10.04.2024\t600\tx\tyeni\t0\t2"_s},
         PostingImportResult::Rejected,
         {u"Satır 1: tarih kilitli ayın dışında"_s, u"Satır 2: tarih kilitli ayın dışında"_s},
         {u"30|15.01.2024|10|10|2"_s, u"40|10.04.2024|5|5|2"_s}},
    };
    gLockedMonth = 4;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, borc, alacak) "
                                             u"VALUES (30, 3, '2024-01-15', 0, 100000, 100000), "
                                             u"(40, 3, '2024-04-10', 0, 50000, 50000)"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) VALUES "
                                             u"('100', 30, 0, 100000, 1, 'A1'), ('600', 30, 1, 100000, 2, 'A2'), "
                                             u"('100', 40, 0, 50000, 1, 'B1'), ('600', 40, 1, 50000, 2, 'B2')"_s));
        const QString before = DatabaseSnapshot(*gDatabase);
        writeFile(c.file);
        const PostingImportResult r = ImportPostingFile(path, 1);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.rejected, c.rejected);
        EXPECT_EQ(rows(u"SELECT g.fisno, g.tarih, g.borc, g.alacak, "
                       u"(SELECT count(*) FROM fistra t WHERE t.fisno = g.fisno) FROM fisgen g ORDER BY g.fisno"_s),
                  c.headers);
        if (c.outcome == PostingImportResult::Rejected) {
            EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
        }
    }
}

TEST_F(PostingImportTest, FaultyLinesAreListedByNumberAndNothingIsWritten)
{
    ASSERT_TRUE(TryAddNew(gFisgenRs));
    WriteField(gFisgenRs, u"fisno"_s, FieldValue(int32_t(50)));
    WriteField(gFisgenRs, u"tarih"_s, FieldValue(QDate(2024, 2, 1)));
    WriteField(gFisgenRs, u"yevno"_s, FieldValue(int32_t(4)));
    ASSERT_TRUE(TryUpdate(gFisgenRs));
    writeFile({u"12\t15.03.2024\t100\tx\ty\t10\t0"_s, u"12\t15.03.2024\t600\tx\ty\t-10\t0"_s,
               u"13\t15.03.2024\t120-05\tyeni\ty\t10\t0"_s, u"50\t15.03.2024\t600\tx\ty\t0\t10"_s,
               u"14\t15.03.2024\t600\tx\ty\t0"_s});
    const QString before = DatabaseSnapshot(*gDatabase);
    const PostingImportResult r = ImportPostingFile(path, 1);
    EXPECT_EQ(r.outcome, PostingImportResult::Rejected);
    ASSERT_EQ(r.rejected.size(), 3);
    EXPECT_TRUE(r.rejected[0].startsWith(u"Satır 2: borç tutarı hatalı"_s)) << r.rejected[0].toStdString();
    EXPECT_EQ(r.rejected[1], u"Satır 4: 50 numaralı fişin yevmiye numarası var"_s);
    EXPECT_TRUE(r.rejected[2].startsWith(u"Satır 5: 6 alan var"_s)) << r.rejected[2].toStdString();
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

TEST_F(PostingImportTest, NatureOfNewAccountsByTheirFirstThreeDigits)
{
    gLevelStructure = u"323"_s;
    QStringList lines;
    int n = 1;
    for (const char16_t *code : {u"320", u"321", u"600", u"610", u"760", u"603"})
        lines << u"%1\t01.05.2024\t%2\tad\tx\t1\t0"_s.arg(n++).arg(QString::fromUtf16(code));
    writeFile(lines);
    ASSERT_EQ(ImportPostingFile(path, 1).outcome, PostingImportResult::Imported);
    EXPECT_EQ(rows(u"SELECT kod, tur, tip FROM hesplan WHERE kod IN ('320','321','603','610','760') ORDER BY kod"_s),
              (QStringList{u"320|A|A"_s, u"321|P|A"_s, u"603|A|A"_s, u"610|I|A"_s, u"760|I|A"_s}));
}

TEST_F(PostingImportTest, FailedWriteLeavesTheBooksAsTheyWere)
{
    writeFile({u"12\t15.03.2024\t100-01-009\tyeni\ty\t10\t0"_s, u"12\t15.03.2024\t600\tx\ty\t0\t10"_s,
               u"13\t16.03.2024\t100\tx\ty\t3\t0"_s, u"13\t16.03.2024\t600\tx\ty\t0\t3"_s});
    const QString before = DatabaseSnapshot(*gDatabase);
    for (int n : {1, 2, 4, 7}) {
        SCOPED_TRACE(n);
        PostingImportResult r;
        {
            FailNthWrite fault(n);
            r = ImportPostingFile(path, 1);
        }
        EXPECT_EQ(r.outcome, PostingImportResult::WriteFailed);
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
    EXPECT_EQ(ImportPostingFile(path, 1).outcome, PostingImportResult::Imported);
    EXPECT_EQ(ImportPostingFile(tempDir() + u"yok.txt"_s, 1).outcome, PostingImportResult::Unreadable);
}

// Another computer changes a voucher of the file after the import checked
// its lines and before the import's unit of work: a journal number given
// to voucher 5, its header deleted with its lines left, its date moved out
// of the locked month, lines without a header or a header of another month
// posted on the new number 6. The check is made again inside the unit of
// work; nothing is written and the lines refused now are named.
TEST_F(PostingImportTest, RegressionAVoucherChangedAfterTheCheckTakesNoLines)
{
    struct Case {
        const char *name;
        const char *sql;
        QStringList refused;
        QStringList header5; // voucher 5's totals afterwards
        const char16_t *headers6 = u"0"; // headers of number 6 afterwards
    } cases[] = {
        {"a journal number given to voucher 5", "UPDATE fisgen SET yevno = 7 WHERE fisno = 5",
         {u"Satır 1: 5 numaralı fişin yevmiye numarası var"_s,
          u"Satır 2: 5 numaralı fişin yevmiye numarası var"_s},
         {u"2|2"_s}},
        {"the header of voucher 5 deleted, its lines left", "DELETE FROM fisgen WHERE fisno = 5",
         {u"Satır 1: 5 numaralı fiş açılmamış: bu numarada başlığı olmayan satırlar var"_s,
          u"Satır 2: 5 numaralı fiş açılmamış: bu numarada başlığı olmayan satırlar var"_s},
         {}},
        {"lines without a header posted on number 6",
         "INSERT INTO fistra (kod, fisno, ba, tutar, refer) VALUES ('120', 6, 0, 10000, 'X1')",
         {u"Satır 3: 6 numaralı fiş açılmamış: bu numarada başlığı olmayan satırlar var"_s,
          u"Satır 4: 6 numaralı fiş açılmamış: bu numarada başlığı olmayan satırlar var"_s},
         {u"2|2"_s}},
        // The lines are stored under the voucher's date, which the lock is
        // asked about again (April is locked).
        {"voucher 5's date moved out of the locked month", "UPDATE fisgen SET tarih = '2024-03-20' WHERE fisno = 5",
         {u"Satır 1: tarih kilitli ayın dışında"_s, u"Satır 2: tarih kilitli ayın dışında"_s},
         {u"2|2"_s}},
        {"a header of March made on number 6",
         "INSERT INTO fisgen (fisno, fistip, tarih, yevno, borc, alacak) VALUES (6, 3, '2024-03-02', 0, 0, 0)",
         {u"Satır 3: tarih kilitli ayın dışında"_s, u"Satır 4: tarih kilitli ayın dışında"_s},
         {u"2|2"_s}, u"1"},
    };
    gLockedMonth = 4;
    writeFile({u"5\t01.04.2024\t100\tx\tdosya\t10\t0"_s, u"5\t01.04.2024\t600\tx\tdosya\t0\t10"_s,
               u"6\t02.04.2024\t100\tx\tdosya\t3\t0"_s, u"6\t02.04.2024\t600\tx\tdosya\t0\t3"_s});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fisgen (fisno, fistip, tarih, yevno, borc, "
                                             "alacak) VALUES (5, 3, '2024-04-01', 0, 20000, 20000)"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) "
                                             "VALUES ('100', 5, 0, 20000, 1, 'A1'), "
                                             "('600', 5, 1, 20000, 2, 'A2')"_s));
        OtherComputer other;
        ASSERT_TRUE(other.isOpen());
        // The import's first statement asks who holds 5 and 6, its second
        // reads voucher 5's header; the commit lands after it.
        other.commitAfterStatement(
            2, [&c](db::Database &d) { return d.execute(QString::fromUtf8(c.sql)); }, true);
        const PostingImportResult r = ImportPostingFile(path, 1);
        other.stop();
        ASSERT_TRUE(other.fired());
        EXPECT_EQ(r.outcome, PostingImportResult::Changed);
        EXPECT_EQ(r.rejected, c.refused);
        EXPECT_EQ(rows(u"SELECT count(*) FROM fistra WHERE aciklama = 'dosya '"_s), QStringList{u"0"_s});
        EXPECT_EQ(rows(u"SELECT count(*) FROM fisgen WHERE fisno = 6"_s), QStringList{QString::fromUtf16(c.headers6)});
        EXPECT_EQ(rows(u"SELECT borc, alacak FROM fisgen WHERE fisno = 5"_s), c.header5);
    }
}

} // namespace
