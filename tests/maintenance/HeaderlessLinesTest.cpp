// Lines without a header ("Açılmamış Fiş") hold their number: every writer
// that puts a voucher on a number (number change, copy, renumbering by
// date, transfer import, text import) leaves them apart instead of taking
// them into the voucher, keeps each header's totals equal to its lines,
// and tells the user. Also the one check itself, as every writer asks it.
#include "maintenance/PostingImport.h"
#include "maintenance/Renumbering.h"
#include "maintenance/VoucherCorrections.h"
#include "maintenance/VoucherTransfer.h"

#include "VoucherBooksFixture.h"
#include "platform/Codepage1254.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QDate kMarch(2024, 3, 15);

class HeaderlessLinesTest : public VoucherBooksTest {
protected:
    void SetUp() override
    {
        VoucherBooksTest::SetUp();
        for (const char16_t *kod : {u"100", u"320", u"600"})
            addAccount(QString::fromUtf16(kod));
    }
    // Headers whose totals differ from their lines' sums (ba 0 debit,
    // any other side credit).
    static QStringList headersOffTheirLines()
    {
        return rows(u"SELECT h.fisno AS n FROM fisgen AS h WHERE "
                    "h.borc <> (SELECT COALESCE(SUM(CASE WHEN ba = 0 THEN tutar ELSE 0 END), 0) "
                    "FROM fistra WHERE fisno = h.fisno) OR "
                    "h.alacak <> (SELECT COALESCE(SUM(CASE WHEN ba <> 0 THEN tutar ELSE 0 END), 0) "
                    "FROM fistra WHERE fisno = h.fisno)"_s,
                    {u"n"_s});
    }
};

TEST_F(HeaderlessLinesTest, OneCheckTellsWhoHoldsANumber)
{
    addVoucher(5, kMarch);
    addHeader(6, kMarch);
    addLine(7, u"600"_s, 1, u"99"_s);
    EXPECT_EQ(HolderOfVoucherNumber(gDatabase, 5), VoucherNumberHolder::Voucher);
    EXPECT_EQ(HolderOfVoucherNumber(gDatabase, 6), VoucherNumberHolder::Voucher);
    EXPECT_EQ(HolderOfVoucherNumber(gDatabase, 7), VoucherNumberHolder::LinesOnly);
    EXPECT_EQ(HolderOfVoucherNumber(gDatabase, 8), VoucherNumberHolder::Nobody);
    EXPECT_EQ(NextFreeVoucherNumber(5), 8);
    EXPECT_EQ(NumberAfterAllVouchers(gDatabase), std::optional<int32_t>(8));
    EXPECT_EQ(HeaderlessVoucherNumbers(gDatabase, 1), std::optional<QList<int32_t>>(QList<int32_t>{7}));
    EXPECT_EQ(HeaderlessVoucherNumbers(gDatabase, 8), std::optional<QList<int32_t>>(QList<int32_t>{}));
    // The bulk writers' one read for many numbers answers the same.
    const auto holders = HoldersOfVoucherNumbers(gDatabase, {5, 6, 7, 8, 7});
    ASSERT_TRUE(holders);
    EXPECT_EQ(*holders, (QHash<int32_t, VoucherNumberHolder>{{5, VoucherNumberHolder::Voucher},
                                                            {6, VoucherNumberHolder::Voucher},
                                                            {7, VoucherNumberHolder::LinesOnly}}));
}

// Voucher 5 (D 10 / C 10) and one stray line on 7; each writer tries to
// put a voucher on 7.
TEST_F(HeaderlessLinesTest, WritersNeverTakeLinesWithoutAHeaderIntoAVoucher)
{
    const struct Case {
        const char *name;
        // Runs the writer; answers what the user is shown.
        std::function<QString(const QString &folder)> write;
        const char16_t *message; // the message holds this text
        bool writes;             // the writer stores something (elsewhere)
    } cases[] = {
        {"number change",
         [](const QString &) {
             return ChangeVoucherNumber(5, 7, [](const QString &, int, const QString &) { return true; })
                 .message;
         },
         u"7 Nolu Fiş Açılmamış: Bu Numarada Başlığı Olmayan Fiş Satırları Var.", false},
        {"copy",
         [](const QString &) {
             return CopyVoucher(5, 7, u"15.03.2024"_s, 3,
                                [](const QString &, int, const QString &) { return true; })
                 .message;
         },
         u"7 Nolu Fiş Açılmamış: Bu Numarada Başlığı Olmayan Fiş Satırları Var.", false},
        {"renumbering by date",
         [](const QString &) {
             QList<int32_t> apart;
             if (RenumberVouchersByDate(gDatabase, 7, 5, {}, &apart) != RenumberOutcome::Done)
                 return u"not done"_s;
             return RenumberDoneMessage(apart);
         },
         u"İşlem Tamamlandı\n\nBaşlığı Olmayan Satırlar Kendi Numaralarında Bırakıldı, "
         u"Bu Numaralar Atlandı:\nAçılmamış Fiş :00007",
         true},
        {"transfer import",
         [](const QString &folder) {
             // Voucher 7 of another company: exported here, then taken
             // out again, so the pair holds it and the company does not.
             // The stray line is set aside meanwhile: exported with 7,
             // it would make a pair the import refuses as torn.
             if (!TryExecuteSql(gDatabase, u"DELETE FROM fistra WHERE fisno = 7"_s))
                 return u"no pair"_s;
             addVoucher(7, kMarch, 3, u"40"_s);
             QList<VoucherTransferHeader> selected;
             VoucherSelection only7;
             only7.firstNumber = only7.lastNumber = 7;
             only7.firstDate = QDate(2024, 1, 1);
             only7.lastDate = QDate(2024, 12, 31);
             const QString base = folder + u"transfi"_s;
             if (!SelectTransferVouchers(only7, &selected) || !ExportVouchers(base, selected).ok
                 || !TryExecuteSql(gDatabase, u"DELETE FROM fisgen WHERE fisno = 7"_s)
                 || !TryExecuteSql(gDatabase, u"DELETE FROM fistra WHERE fisno = 7"_s))
                 return u"no pair"_s;
             addLine(7, u"600"_s, 1, u"99"_s);
             QList<VoucherTransferHeader> marked;
             if (LoadTransferHeaders(transferHeaderPath(base), &marked) != HeaderFileRead::Read)
                 return u"no pair"_s;
             const TransferImportResult r = ImportVouchers(base, marked, {});
             return r.outcome == TransferImport::Imported ? r.renumbered.join(u", ") : u"not imported"_s;
         },
         u"7 -> 8 (7 Numarasında Başlığı Olmayan Satırlar Var)", true},
        {"text import",
         [](const QString &folder) {
             const QString path = folder + u"postings.txt"_s;
             QByteArray bytes;
             cp1254::encode(u"7\t15.03.2024\t100\tKasa\tx\t10\t0\r\n"
                            u"7\t15.03.2024\t320\tSatıcılar\tx\t0\t10\r\n"_s,
                            &bytes);
             writeBytes(path, bytes);
             const PostingImportResult r = ImportPostingFile(path, 1);
             return r.outcome == PostingImportResult::Rejected ? r.rejected.join(u'\n') : u"imported"_s;
         },
         u"Satır 1: 7 numaralı fiş açılmamış: bu numarada başlığı olmayan satırlar var\n"
         u"Satır 2: 7 numaralı fiş açılmamış",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM hestoplam"_s));
        addVoucher(5, kMarch);
        addLine(7, u"600"_s, 1, u"99"_s);
        const QString before = snapshot();

        const QString shown = c.write(tempDir());
        EXPECT_TRUE(shown.contains(QString::fromUtf16(c.message))) << shown.toStdString();
        if (!c.writes) {
            EXPECT_EQ(snapshot(), before);
        }
        // Nothing adopted: 7 is still the stray line alone, and every
        // header holds its lines' sums.
        EXPECT_EQ(rows(u"SELECT fisno, kod, ba, tutar FROM fistra WHERE fisno = 7"_s,
                       {u"fisno"_s, u"kod"_s, u"ba"_s, u"tutar"_s}),
                  QStringList{u"7 600 1 99.00"_s});
        EXPECT_EQ(rows(u"SELECT fisno FROM fisgen WHERE fisno = 7"_s, {u"fisno"_s}), QStringList{});
        EXPECT_EQ(headersOffTheirLines(), QStringList{});
    }
}

TEST_F(HeaderlessLinesTest, RenumberingStepsOverEveryNumberLinesWithoutAHeaderHold)
{
    addVoucher(10, QDate(2024, 1, 5));
    addVoucher(11, QDate(2024, 1, 3));
    addVoucher(12, QDate(2024, 1, 4));
    addLine(2, u"600"_s, 1, u"5"_s);
    addLine(3, u"600"_s, 0, u"6"_s);
    addLine(3, u"600"_s, 1, u"1"_s);
    addLine(40, u"600"_s, 1, u"7"_s); // beyond the new numbers: not met
    QList<int32_t> apart;
    ASSERT_EQ(RenumberVouchersByDate(gDatabase, 1, 1, {}, &apart), RenumberOutcome::Done);
    EXPECT_EQ(apart, (QList<int32_t>{2, 3}));
    // 11, 12, 10 in date order take 1, 4, 5.
    EXPECT_EQ(rows(u"SELECT fisno, tarih FROM fisgen ORDER BY fisno"_s, {u"fisno"_s, u"tarih"_s}),
              (QStringList{u"1 2024-01-03"_s, u"4 2024-01-04"_s, u"5 2024-01-05"_s}));
    EXPECT_EQ(rows(u"SELECT fisno, count(*) AS c FROM fistra GROUP BY fisno ORDER BY fisno"_s,
                   {u"fisno"_s, u"c"_s}),
              (QStringList{u"1 2"_s, u"2 1"_s, u"3 2"_s, u"4 2"_s, u"5 2"_s, u"40 1"_s}));
    EXPECT_EQ(headersOffTheirLines(), QStringList{});
    EXPECT_EQ(RenumberDoneMessage({}), u"İşlem Tamamlandı"_s);
}

} // namespace
