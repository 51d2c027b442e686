// Voucher transfer without the window: the export of a pair (line blocks,
// record numbers, order, a pair that cannot be replaced), the selection,
// and the import (numbers taken, totals with quantities, empty ranges, a
// missing account, ranges outside the line file, the repeat question, a
// failed write and a child process killed half-way).
#include "support/OtherComputer.h"
#include "maintenance/VoucherTransfer.h"
#include "platform/FileLock.h"

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "maintenance/JournalCheck.h"
#include "shell/ShellFixture.h"
#include "support/RealAmounts.h"
#include "support/WriteFaults.h"
#include "support/ZTest.h"
#include "support/CrashChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QProcess>
#include <QRegularExpression>

#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>
#include <sys/resource.h>


using namespace Qt::StringLiterals;

namespace {

struct Line {
    const char16_t *kod;
    uint8_t ba;
    int64_t units;
    double mik = 0;
    int16_t sira = 0;
    const char16_t *aciklama = u"satır";
};

void addAccount(const QString &kod)
{
    ASSERT_TRUE(TryAddNew(gHesplanRs));
    WriteField(gHesplanRs, u"kod"_s, kod);
    WriteField(gHesplanRs, u"isim"_s, u"HESAP "_s + kod);
    ASSERT_TRUE(TryUpdate(gHesplanRs));
}

// A stored voucher with its lines, header totals summed from them.
void addVoucher(int32_t number, const QDate &date, const QList<Line> &lines,
                const QString &ack = u"satışlar"_s, uint8_t type = 3)
{
    Currency debit, credit;
    for (const Line &l : lines) {
        ASSERT_TRUE(TryAddNew(gFistraRs));
        WriteField(gFistraRs, u"kod"_s, QString::fromUtf16(l.kod));
        WriteField(gFistraRs, u"fisno"_s, FieldValue(number));
        WriteField(gFistraRs, u"ba"_s, FieldValue::byte(l.ba));
        WriteField(gFistraRs, u"tutar"_s, FieldValue(Currency::fromUnits(l.units)));
        WriteField(gFistraRs, u"mik"_s, FieldValue(l.mik));
        WriteField(gFistraRs, u"sira"_s, FieldValue::integer(l.sira));
        WriteField(gFistraRs, u"aciklama"_s, QString::fromUtf16(l.aciklama));
        WriteField(gFistraRs, u"refer"_s, NewLineReference());
        ASSERT_TRUE(TryUpdate(gFistraRs));
        (l.ba == 0 ? debit : credit) += Currency::fromUnits(l.units);
    }
    ASSERT_TRUE(TryAddNew(gFisgenRs));
    WriteField(gFisgenRs, u"fisno"_s, FieldValue(number));
    WriteField(gFisgenRs, u"fistip"_s, FieldValue::byte(type));
    WriteField(gFisgenRs, u"tarih"_s, FieldValue(date));
    WriteField(gFisgenRs, u"ack"_s, ack);
    WriteField(gFisgenRs, u"borc"_s, FieldValue(debit));
    WriteField(gFisgenRs, u"alacak"_s, FieldValue(credit));
    ASSERT_TRUE(TryUpdate(gFisgenRs));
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
        out << cells.join(u' ');
        if (!TryMoveNext(r))
            break;
    }
    return out;
}

// Books holding voucher 3 alone: 10 on 100-01 and 5 on 100 debit against
// 15 on 320, for another program's amounts to be left in.
void onlyVoucher3()
{
    for (const char *table : {"fisgen", "fistra", "hestoplam"})
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM "_s + QLatin1String(table)));
    addVoucher(3, QDate(2024, 3, 15), {{u"100-01", 0, 10, 0, 1}, {u"100", 0, 5, 0, 2}, {u"320", 1, 15, 0, 3}});
}

// A pair of files built record by record (the codec has its own tests).
struct PairBuilder {
    QByteArray headers, lines;
    int32_t count = 0;
    void voucher(int32_t fisno, const QDate &date, const QList<Line> &ls,
                 const QString &ack = u"şube satışları"_s, uint8_t type = 3)
    {
        VoucherTransferHeader h;
        h.fistip = type;
        h.fisno = fisno;
        h.tarih = date;
        h.ack = ack;
        h.basrec = count + 1;
        for (const Line &l : ls) {
            VoucherTransferLine t;
            t.kod = QString::fromUtf16(l.kod);
            t.aciklama = QString::fromUtf16(l.aciklama);
            t.mik = l.mik;
            t.ba = l.ba;
            t.tutar = Currency::fromUnits(l.units);
            (l.ba == 0 ? h.borc : h.alacak) += t.tutar;
            ASSERT_TRUE(encodeVoucherTransferLine(t, &lines));
            ++count;
        }
        h.sonrec = count;
        ASSERT_TRUE(encodeVoucherTransferHeader(h, &headers));
    }
    void write(const QString &base) const
    {
        for (const auto &[path, bytes] : {std::pair(transferHeaderPath(base), headers),
                                          std::pair(transferLinePath(base), lines)}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
    }
};

class VoucherTransferTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        gFiscalYear = 2024;
        gUserName = u"ALI"_s;
        for (const char16_t *kod : {u"100", u"100-01", u"120", u"120-01-001", u"320", u"600"})
            addAccount(QString::fromUtf16(kod));
        base = tempDir() + u"aktar/fisle"_s;
        QDir().mkpath(tempDir() + u"aktar"_s);
    }
    // The marked rows as the window hands them over: the header file's
    // records.
    QList<VoucherTransferHeader> headerRows() const
    {
        QList<VoucherTransferHeader> out;
        EXPECT_EQ(LoadTransferHeaders(transferHeaderPath(base), &out), HeaderFileRead::Read);
        return out;
    }
    // The company's vouchers first..last as the selection lists them.
    static QList<VoucherTransferHeader> listed(int32_t first, int32_t last)
    {
        QList<VoucherTransferHeader> out;
        VoucherSelection s;
        s.firstNumber = first;
        s.lastNumber = last;
        s.firstDate = QDate(1900, 1, 1);
        s.lastDate = QDate(2099, 12, 31);
        EXPECT_TRUE(SelectTransferVouchers(s, &out));
        return out;
    }
    // Imports the rows given, or else the header file's, answering yes to
    // every missing account and confirm to the doubtful vouchers.
    TransferImportResult importAll(QStringList *asked = nullptr, bool confirm = true,
                                   const std::optional<QList<VoucherTransferHeader>> &listed = {})
    {
        TransferImportQuestions q;
        q.missingAccount = [asked](int32_t n, const QString &code) {
            if (asked)
                *asked << u"%1 %2"_s.arg(n).arg(code);
            return true;
        };
        q.confirmDoubtful = [asked, confirm](const QStringList &d) {
            if (asked)
                *asked << d;
            return confirm;
        };
        return ImportVouchers(base, listed ? *listed : headerRows(), q);
    }
    QString base;
};

TEST_F(VoucherTransferTest, ExportOfThreeAndZeroLineVouchersGivesRecordRangesAndLinesBySira)
{
    // Stored out of order: the file takes them by sira, then stored order.
    addVoucher(12, QDate(2024, 3, 15),
               {{u"600", 1, 300, 0, 2, u"ikinci"}, {u"100-01", 0, 300, 1.5, 1, u"birinci"},
                {u"320", 1, 0, 0, 2, u"üçüncü"}});
    addVoucher(13, QDate(2024, 3, 16), {});
    QList<VoucherTransferHeader> selected;
    VoucherSelection all;
    all.firstNumber = 1;
    all.lastNumber = 99;
    all.firstDate = QDate(2024, 1, 1);
    all.lastDate = QDate(2024, 12, 31);
    ASSERT_TRUE(SelectTransferVouchers(all, &selected));
    ASSERT_EQ(selected.size(), 2);

    const TransferExportResult r = ExportVouchers(base, selected);
    ASSERT_TRUE(r.ok) << r.problem.toStdString();
    EXPECT_EQ(readBytes(transferHeaderPath(base)).size(), 154);
    const QByteArray lines = readBytes(transferLinePath(base));
    ASSERT_EQ(lines.size(), 201);
    const QList<VoucherTransferHeader> back = headerRows();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(std::pair(back[0].basrec, back[0].sonrec), std::pair(1, 3));
    EXPECT_EQ(std::pair(back[1].basrec, back[1].sonrec), std::pair(4, 3));
    EXPECT_EQ(back[0].borc.toText(), u"300"_s);
    EXPECT_EQ(back[0].ack.trimmed(), u"satışlar"_s);
    QStringList order;
    for (int i = 0; i < 3; ++i)
        order << decodeVoucherTransferLine(lines.mid(i * 67, 67)).aciklama.trimmed();
    EXPECT_EQ(order, (QStringList{u"birinci"_s, u"ikinci"_s, u"üçüncü"_s}));
    EXPECT_EQ(decodeVoucherTransferLine(lines.left(67)).mik, 1.5);
}

TEST_F(VoucherTransferTest, ExportFollowsTheListOrderAndReplacesTheEarlierPair)
{
    addVoucher(12, QDate(2024, 3, 15), {{u"100", 0, 5}, {u"600", 1, 5}});
    addVoucher(13, QDate(2024, 3, 16), {{u"120", 0, 7}});
    writeBytes(transferHeaderPath(base), QByteArray(77 * 5, 'x'));
    writeBytes(transferLinePath(base), QByteArray(67 * 9, 'y'));
    // The list sorted by a column: 13 before 12.
    QList<VoucherTransferHeader> sorted = listed(12, 13);
    ASSERT_EQ(sorted.size(), 2);
    std::swap(sorted[0], sorted[1]);
    ASSERT_TRUE(ExportVouchers(base, sorted).ok);
    const QList<VoucherTransferHeader> back = headerRows();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].fisno, 13);
    EXPECT_EQ(std::pair(back[0].basrec, back[0].sonrec), std::pair(1, 1));
    EXPECT_EQ(std::pair(back[1].basrec, back[1].sonrec), std::pair(2, 3));
    const QByteArray lines = readBytes(transferLinePath(base));
    ASSERT_EQ(lines.size(), 3 * 67);
    EXPECT_EQ(decodeVoucherTransferLine(lines.left(67)).kod.trimmed(), u"120"_s);
    // Nothing marked: both files exist and are empty.
    ASSERT_TRUE(ExportVouchers(base, {}).ok);
    EXPECT_TRUE(QFile::exists(transferHeaderPath(base)));
    EXPECT_EQ(readBytes(transferHeaderPath(base)).size(), 0);
    EXPECT_EQ(readBytes(transferLinePath(base)).size(), 0);
    EXPECT_EQ(QDir(tempDir() + u"aktar"_s).entryList(QDir::Files),
              (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s, u"fisle2.tmp"_s}));
}

TEST_F(VoucherTransferTest, ExportThatCannotReplaceThePairKeepsTheEarlierPair)
{
    addVoucher(12, QDate(2024, 3, 15), {{u"100", 0, 5}, {u"600", 1, 5}});
    const QList<VoucherTransferHeader> one = listed(12, 12);
    ASSERT_EQ(one.size(), 1);
    const QByteArray oldHeaders(77, 'h'), oldLines(67 * 2, 'l');

    // The line file's place is held by a folder: nothing can go there,
    // and the header file must not change either.
    writeBytes(transferHeaderPath(base), oldHeaders);
    ASSERT_TRUE(QDir().mkpath(transferLinePath(base) + u"/icerik"_s));
    TransferExportResult r = ExportVouchers(base, one);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.problem.startsWith(transferLinePath(base))) << r.problem.toStdString();
    EXPECT_EQ(r.left, TransferPairLeft::Earlier);
    EXPECT_EQ(readBytes(transferHeaderPath(base)), oldHeaders);
    EXPECT_EQ(QDir(tempDir() + u"aktar"_s).entryList(QDir::Files),
              (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s}));

    // A read-only folder (only where permissions hold: not for root).
    const QString folder = tempDir() + u"salt/"_s;
    QDir().mkpath(folder);
    writeBytes(folder + u"transfi1.tmp"_s, oldHeaders);
    writeBytes(folder + u"transfi2.tmp"_s, oldLines);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (::geteuid() != 0) {
        r = ExportVouchers(folder + u"transfi"_s, one);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(readBytes(folder + u"transfi1.tmp"_s), oldHeaders);
        EXPECT_EQ(readBytes(folder + u"transfi2.tmp"_s), oldLines);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The lines were read 2,048 voucher numbers per statement. Another
// computer that moved a line from the first voucher to the last in one
// commit between two of them gave a pair holding the line twice, a state
// that never existed; the headers and lines are now one statement, so the
// pair is the state before the commit, every header with its own lines,
// and the import takes it.
TEST_F(VoucherTransferTest, RegressionACommitBetweenLineReadsExportsOneState)
{
    const int32_t vouchers = 2100;
    {
        Transaction work(gDatabase);
        for (int32_t n = 1; n <= vouchers; ++n) {
            ASSERT_TRUE(TryExecuteSql(gDatabase,
                                      u"INSERT INTO fisgen (fisno, fistip, tarih, ack, borc, alacak) "
                                      u"VALUES (?1, 3, '2024-03-05', 'şube', 50000, 50000)"_s,
                                      {FieldValue(n)}));
            for (int side = 0; side < 2; ++side)
                ASSERT_TRUE(TryExecuteSql(gDatabase,
                                          u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) "
                                          u"VALUES (?1, ?2, ?3, 50000, ?4, ?5)"_s,
                                          {side == 0 ? u"100"_s : u"600"_s, FieldValue(n),
                                           FieldValue::byte(uint8_t(side)),
                                           FieldValue::integer(int16_t(side + 1)),
                                           u"R%1"_s.arg(n * 2 + side)}));
        }
        ASSERT_TRUE(work.commit());
    }
    const QList<VoucherTransferHeader> all = listed(1, vouchers);
    ASSERT_EQ(all.size(), vouchers);

    // The first voucher's lines move to the last, its totals with them.
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    other.commitAfterStatement(1, [vouchers](db::Database &d) {
        return d.execute(u"UPDATE fistra SET fisno = ?1, sira = sira + 2 WHERE fisno = 1"_s,
                         {FieldValue(vouchers)})
               && d.execute(u"UPDATE fisgen SET borc = borc * 2, alacak = alacak * 2 "
                            u"WHERE fisno = ?1"_s,
                            {FieldValue(vouchers)})
               && d.execute(u"UPDATE fisgen SET borc = 0, alacak = 0 WHERE fisno = 1"_s);
    });
    const TransferExportResult r = ExportVouchers(base, all);
    other.stop();
    ASSERT_TRUE(r.ok) << r.problem.toStdString();
    EXPECT_EQ(other.statements(), 1);

    // Before the commit: two lines a voucher, the first voucher's debit
    // line first, every header's totals the sums of its lines.
    EXPECT_EQ(r.lines, 2 * vouchers);
    const QList<VoucherTransferHeader> back = headerRows();
    ASSERT_EQ(back.size(), vouchers);
    EXPECT_EQ(std::pair(back.front().basrec, back.front().sonrec), std::pair(1, 2));
    EXPECT_EQ(std::pair(back.back().basrec, back.back().sonrec),
              std::pair(2 * vouchers - 1, 2 * vouchers));
    const QByteArray lines = readBytes(transferLinePath(base));
    ASSERT_EQ(lines.size(), 2 * vouchers * kVoucherTransferLineSize);
    EXPECT_EQ(decodeVoucherTransferLine(lines.left(kVoucherTransferLineSize)).kod.trimmed(), u"100"_s);
    int mismatched = 0;
    for (const VoucherTransferHeader &h : back) {
        Currency debit, credit;
        for (int32_t n = h.basrec; n <= h.sonrec; ++n) {
            const VoucherTransferLine l = decodeVoucherTransferLine(
                lines.mid(qsizetype(n - 1) * kVoucherTransferLineSize, kVoucherTransferLineSize));
            (l.ba == 0 ? debit : credit) += l.tutar;
        }
        mismatched += debit != h.borc || credit != h.alacak;
    }
    EXPECT_EQ(mismatched, 0);
}

// The export took each header's date, type, description and totals from
// the list as it was filled and the lines from the file at export time:
// after another computer added lines to a listed voucher, it wrote a pair
// its own import refuses, and a changed date or description went out
// stale. A listed voucher that is gone or changed since, or whose header
// totals are not its lines' sums, now refuses the export by number and
// the earlier pair stays.
TEST_F(VoucherTransferTest, RegressionAVoucherChangedSinceTheListWasFilledRefusesTheExport)
{
    struct Case {
        const char *name;
        const char16_t *sql;   // the other computer's commit
        bool beforeTheList;    // committed before the list is filled
        const char16_t *problem; // how the message starts
    } cases[] = {
        {"lines added", u"INSERT INTO fistra (kod, fisno, ba, tutar, sira, refer) VALUES "
                        u"('100', 12, 0, 30000, 3, 'Y1'), ('600', 12, 1, 30000, 4, 'Y2'); "
                        u"UPDATE fisgen SET borc = borc + 30000, alacak = alacak + 30000 WHERE fisno = 12",
         false, u"Fiş No:12 liste doldurulduktan sonra değiştirilmiş (borç, alacak). Fişleri yeniden "
                u"seçip aktarımı yeniden yapın."},
        {"date and description", u"UPDATE fisgen SET tarih = '2024-03-20', ack = 'iade' WHERE fisno = 12",
         false, u"Fiş No:12 liste doldurulduktan sonra değiştirilmiş (tarih, açıklama)."},
        {"type", u"UPDATE fisgen SET fistip = 1 WHERE fisno = 12", false,
         u"Fiş No:12 liste doldurulduktan sonra değiştirilmiş (fiş tipi)."},
        {"deleted", u"DELETE FROM fisgen WHERE fisno = 12; DELETE FROM fistra WHERE fisno = 12",
         false, u"Fiş No:12 liste doldurulduktan sonra silinmiş."},
        {"header totals not its lines' sums", u"UPDATE fisgen SET borc = 70000 WHERE fisno = 12",
         true, u"Fiş No:12: fiş başlığındaki toplamlar (borç 7.00, alacak 5.00) satırlarının "
               u"toplamlarıyla (borç 5.00, alacak 5.00) uyuşmuyor"},
        {"header totals a ten-thousandth off its lines' sums",
         u"UPDATE fisgen SET borc = 50001 WHERE fisno = 12", true,
         u"Fiş No:12: fiş başlığındaki toplamlar (borç 5.0001, alacak 5.0000) satırlarının "
         u"toplamlarıyla (borç 5.0000, alacak 5.0000) uyuşmuyor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen"_s));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra"_s));
        addVoucher(11, QDate(2024, 3, 14), {{u"100", 0, 2}, {u"600", 1, 2}});
        addVoucher(12, QDate(2024, 3, 15), {{u"100", 0, 5}, {u"600", 1, 5}});
        const QByteArray oldHeaders(77, 'h'), oldLines(67 * 2, 'l');
        writeBytes(transferHeaderPath(base), oldHeaders);
        writeBytes(transferLinePath(base), oldLines);
        OtherComputer other;
        ASSERT_TRUE(other.isOpen());
        const auto change = [&c](db::Database &d) {
            for (const QString &sql : QString::fromUtf16(c.sql).split(u"; "_s))
                if (!d.execute(sql))
                    return false;
            return true;
        };
        if (c.beforeTheList) {
            ASSERT_TRUE(other.commit(change));
        }
        const QList<VoucherTransferHeader> rows = listed(11, 12);
        ASSERT_EQ(rows.size(), 2);
        if (!c.beforeTheList) {
            ASSERT_TRUE(other.commit(change));
        }
        const TransferExportResult r = ExportVouchers(base, rows);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.problem.startsWith(QString::fromUtf16(c.problem))) << r.problem.toStdString();
        EXPECT_EQ(r.left, TransferPairLeft::Earlier);
        EXPECT_EQ(readBytes(transferHeaderPath(base)), oldHeaders);
        EXPECT_EQ(readBytes(transferLinePath(base)), oldLines);
        EXPECT_EQ(QDir(tempDir() + u"aktar"_s).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

// The import compared only the sum of the headers' range lengths with the
// line count: two headers that both named lines 1-2 of a 4-line file
// imported lines 1-2 twice and never 3-4. The ranges must follow each
// other from record 1 in header order and end at the file's last record.
TEST_F(VoucherTransferTest, RegressionOverlappingOrMisplacedRangesAreRefusedAndNothingIsWritten)
{
    struct Case {
        const char *name;
        int32_t first[2], second[2]; // basrec, sonrec of vouchers 5 and 6
        const char16_t *problem;
    } cases[] = {
        {"both name lines 1-2", {1, 2}, {1, 2},
         u"Fiş No:6: satır kayıtları 1 - 2; önceki fişin satırlarından sonra 3. kayıttan "
         u"başlamalıydı. Satır dosyası bu başlık dosyasına ait değil; aktarımı yeniden yapın."},
        {"blocks out of order", {3, 4}, {1, 2},
         u"Fiş No:5: satır kayıtları 3 - 4; önceki fişin satırlarından sonra 1. kayıttan "
         u"başlamalıydı."},
        {"a gap", {1, 2}, {4, 4},
         u"Fiş No:6: satır kayıtları 4 - 4; önceki fişin satırlarından sonra 3. kayıttan "
         u"başlamalıydı."},
    };
    // Four lines; each header's totals are the sums of its own range, so
    // only the placing of the ranges is wrong.
    PairBuilder p;
    p.voucher(1, QDate(2024, 3, 1), {{u"100", 0, 10}, {u"600", 1, 10}, {u"120", 0, 7}, {u"600", 1, 7}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PairBuilder out;
        out.lines = p.lines;
        for (const auto &[number, range] : {std::pair(5, c.first), std::pair(6, c.second)}) {
            VoucherTransferHeader h;
            h.fisno = number;
            h.tarih = QDate(2024, 3, 1);
            h.ack = u"şube"_s;
            h.basrec = range[0];
            h.sonrec = range[1];
            for (int32_t n = h.basrec; n <= h.sonrec; ++n) {
                const VoucherTransferLine l = decodeVoucherTransferLine(p.lines.mid((n - 1) * 67, 67));
                (l.ba == 0 ? h.borc : h.alacak) += l.tutar;
            }
            ASSERT_TRUE(encodeVoucherTransferHeader(h, &out.headers));
        }
        out.write(base);
        const QString before = DatabaseSnapshot(*gDatabase);
        const TransferImportResult r = importAll();
        EXPECT_EQ(r.outcome, TransferImport::BadFile);
        EXPECT_TRUE(r.problem.startsWith(QString::fromUtf16(c.problem))) << r.problem.toStdString();
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
}

// The import window lists the header file when it opens. An export that
// replaced the pair meanwhile with the same vouchers in another order left
// each listed row's range on the other voucher's lines, and with equal
// totals the import wrote voucher 5's header over voucher 6's lines. A
// marked row must still be a record of the header file.
TEST_F(VoucherTransferTest, RegressionARowOfAHeaderFileReplacedSinceTheListIsRefused)
{
    PairBuilder first;
    first.voucher(5, QDate(2024, 3, 1), {{u"100", 0, 10, 0, 0, u"kira"}, {u"600", 1, 10}}, u"kira"_s);
    first.voucher(6, QDate(2024, 3, 2), {{u"120", 0, 10, 0, 0, u"satış"}, {u"600", 1, 10}}, u"satış"_s);
    first.write(base);
    const QList<VoucherTransferHeader> listedRows = headerRows();
    PairBuilder again;
    again.voucher(6, QDate(2024, 3, 2), {{u"120", 0, 10, 0, 0, u"satış"}, {u"600", 1, 10}}, u"satış"_s);
    again.voucher(5, QDate(2024, 3, 1), {{u"100", 0, 10, 0, 0, u"kira"}, {u"600", 1, 10}}, u"kira"_s);
    again.write(base);
    const QString before = DatabaseSnapshot(*gDatabase);
    const TransferImportResult r = ImportVouchers(base, listedRows, {});
    EXPECT_EQ(r.outcome, TransferImport::BadFile);
    EXPECT_TRUE(r.problem.startsWith(u"Fiş No:5: başlık dosyası liste doldurulduktan sonra değişmiş"_s))
        << r.problem.toStdString();
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    // Listed again, the rows go in with their own lines.
    ASSERT_EQ(ImportVouchers(base, headerRows(), {}).outcome, TransferImport::Imported);
    EXPECT_EQ(rows(u"SELECT fisno, kod FROM fistra WHERE ba = 0 ORDER BY fisno"_s),
              (QStringList{u"5 100"_s, u"6 120"_s}));
}

TEST_F(VoucherTransferTest, TakenNumbersGoAfterTheHighestAndAFreeNumberIsKept)
{
    // The description as listed: its 40 characters, blanks included.
    const QString kAck = u"şube satışları"_s.leftJustified(40);
    addVoucher(12, QDate(2024, 2, 1), {{u"100", 0, 1}, {u"600", 1, 1}}, u"eski on iki"_s);
    addVoucher(13, QDate(2024, 2, 1), {{u"100", 0, 1}, {u"600", 1, 1}}, u"eski on üç"_s);
    addVoucher(40, QDate(2024, 2, 1), {{u"100", 0, 1}, {u"600", 1, 1}}, u"eski kırk"_s);
    PairBuilder p;
    p.voucher(12, QDate(2024, 3, 1), {{u"100", 0, 10}, {u"600", 1, 10}});
    p.voucher(13, QDate(2024, 3, 2), {{u"100", 0, 20}, {u"600", 1, 20}});
    p.voucher(7, QDate(2024, 3, 3), {{u"120", 0, 30}, {u"600", 1, 30}});
    p.voucher(90, QDate(2024, 3, 4), {{u"120", 0, 40}, {u"600", 1, 40}});
    p.write(base);

    const TransferImportResult r = importAll();
    ASSERT_EQ(r.outcome, TransferImport::Imported);
    EXPECT_EQ(r.vouchers, 4);
    EXPECT_EQ(r.renumbered, (QStringList{u"12 -> 41"_s, u"13 -> 42"_s}));
    EXPECT_EQ(rows(u"SELECT fisno, yenino, fistip, tarih, yevno, ack, lastuser, borc, alacak FROM fisgen "
                   "WHERE fisno IN (7, 41, 42, 90) ORDER BY fisno"_s),
              (QStringList{u"7 7 3 03.03.2024 0 %1 ALI 30 30"_s.arg(kAck),
                           u"41 41 3 01.03.2024 0 %1 ALI 10 10"_s.arg(kAck),
                           u"42 42 3 02.03.2024 0 %1 ALI 20 20"_s.arg(kAck),
                           u"90 90 3 04.03.2024 0 %1 ALI 40 40"_s.arg(kAck)}));
    EXPECT_EQ(rows(u"SELECT fisno, yenino, kod, ba, oto, tutar, sira FROM fistra WHERE fisno = 41 ORDER BY sira"_s),
              (QStringList{u"41 41 100 0 255 10 1"_s, u"41 41 600 1 255 10 2"_s}));
    // Every line has a reference of its own.
    EXPECT_EQ(rows(u"SELECT count(DISTINCT refer) = count(*) FROM fistra"_s), QStringList{u"1"_s});
}

TEST_F(VoucherTransferTest, LinesAddToMonthlyTotalsWithQuantities)
{
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"120-01-001"_s, 0, Currency::fromUnits(250),
                                   QDate(2024, 3, 2), 3));
    ASSERT_TRUE(AddToAccountTotals(gDatabase, u"120-01-001"_s, 1, Currency::fromUnits(40),
                                   QDate(2024, 3, 2), 2));
    PairBuilder p;
    // The code is read trimmed and formatted: "12001001" is 120-01-001.
    p.voucher(5, QDate(2024, 3, 15), {{u"12001001", 0, 100, 4.5, 0, u"mal girişi"}, {u"600", 1, 100, 2}});
    p.write(base);
    ASSERT_EQ(importAll().outcome, TransferImport::Imported);
    EXPECT_EQ(rows(u"SELECT kod, bmar, amar, gmik, cmik FROM hestoplam ORDER BY kod"_s),
              (QStringList{u"120-01-001 350 40 7.5 2"_s, u"600 0 100 0 2"_s}));
    EXPECT_EQ(rows(u"SELECT kod, mik, aciklama FROM fistra ORDER BY sira"_s),
              (QStringList{u"120-01-001 4.5 "_s + u"mal girişi"_s.leftJustified(35),
                           u"600 2 "_s + u"satır"_s.leftJustified(35)}));
}

TEST_F(VoucherTransferTest, EmptyRangeImportsAHeaderWithoutLines)
{
    PairBuilder p;
    p.voucher(3, QDate(2024, 5, 1), {});
    p.voucher(4, QDate(2024, 5, 2), {{u"100", 0, 8}, {u"600", 1, 8}});
    p.write(base);
    ASSERT_EQ(headerRows()[0].sonrec, 0);
    ASSERT_EQ(importAll().outcome, TransferImport::Imported);
    EXPECT_EQ(rows(u"SELECT fisno, borc, alacak FROM fisgen ORDER BY fisno"_s),
              (QStringList{u"3 0 0"_s, u"4 8 8"_s}));
    EXPECT_EQ(rows(u"SELECT count(*) FROM fistra WHERE fisno = 3"_s), QStringList{u"0"_s});
}

TEST_F(VoucherTransferTest, MissingAccountInTheThirdOfFiveImportsNothing)
{
    addVoucher(1, QDate(2024, 1, 5), {{u"100", 0, 1}, {u"600", 1, 1}});
    PairBuilder p;
    for (int i = 0; i < 5; ++i)
        p.voucher(20 + i, QDate(2024, 3, 1 + i),
                  {{u"100", 0, 10}, {i == 2 ? u"770-01" : u"600", 1, 10}, {i == 2 ? u"780" : u"600", 1, 0}});
    p.write(base);
    const QString before = DatabaseSnapshot(*gDatabase);
    QStringList asked;
    const TransferImportResult r = importAll(&asked);
    EXPECT_EQ(r.outcome, TransferImport::MissingAccount);
    EXPECT_EQ(asked, (QStringList{u"22 770-01"_s, u"22 780"_s}));
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

TEST_F(VoucherTransferTest, RangesOutsideTheLineFileAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char *name;
        int32_t basrec, sonrec;
    } cases[] = {{"sonrec past the file", 1, 3}, {"basrec 0", 0, 1}, {"sonrec before basrec - 1", 3, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PairBuilder p;
        p.voucher(5, QDate(2024, 3, 1), {{u"100", 0, 1}, {u"600", 1, 1}});
        VoucherTransferHeader h = decodeVoucherTransferHeader(p.headers);
        h.basrec = c.basrec;
        h.sonrec = c.sonrec;
        p.headers.clear();
        ASSERT_TRUE(encodeVoucherTransferHeader(h, &p.headers));
        p.write(base);
        const QString before = DatabaseSnapshot(*gDatabase);
        const TransferImportResult r = importAll();
        EXPECT_EQ(r.outcome, TransferImport::BadFile);
        EXPECT_TRUE(r.problem.startsWith(u"Fiş No:5"_s)) << r.problem.toStdString();
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
    QFile::remove(transferLinePath(base));
    EXPECT_EQ(importAll().outcome, TransferImport::LineFileMissing);
}

TEST_F(VoucherTransferTest, ImportingTheSamePairAgainAsksAndNoImportsNothing)
{
    PairBuilder p;
    p.voucher(5, QDate(2024, 3, 1), {{u"100", 0, 10}, {u"600", 1, 10}});
    p.voucher(6, QDate(2023, 12, 30), {{u"100", 0, 10}, {u"600", 1, 10}});
    p.write(base);
    QStringList asked;
    ASSERT_EQ(importAll(&asked).outcome, TransferImport::Imported);
    EXPECT_EQ(asked, QStringList{u"Fiş No:6 30.12.2023: mali yıl dışında"_s});

    asked.clear();
    const QString before = DatabaseSnapshot(*gDatabase);
    EXPECT_EQ(importAll(&asked, false).outcome, TransferImport::Declined);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked[0].startsWith(u"Fiş No:5: aynı tarih"_s)) << asked[0].toStdString();
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);

    // A locked month: a voucher of another month is doubtful too.
    gLockedMonth = 4;
    asked.clear();
    EXPECT_EQ(importAll(&asked, false).outcome, TransferImport::Declined);
    EXPECT_TRUE(asked.contains(u"Fiş No:5 01.03.2024: kilitli ay dışında"_s));
}

// The accounts were looked up before the unit of work only: another
// computer deleted account 602 (no line used it) while the question about
// a doubtful voucher was open, and the import wrote a line on an account
// that was no longer in the chart. They are looked up again inside it.
TEST_F(VoucherTransferTest, RegressionAnAccountDeletedWhileTheQuestionIsOpenStopsTheImport)
{
    addAccount(u"602"_s);
    PairBuilder p;
    p.voucher(11, QDate(2023, 12, 30), {{u"100", 0, 500}, {u"602", 1, 500}});
    p.voucher(12, QDate(2024, 3, 1), {{u"100", 0, 70}, {u"600", 1, 70}});
    p.write(base);
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    QString before;
    TransferImportQuestions q;
    q.confirmDoubtful = [&](const QStringList &) {
        EXPECT_TRUE(other.commit([](db::Database &d) {
            return d.execute(u"DELETE FROM hesplan WHERE kod = '602'"_s);
        }));
        before = DatabaseSnapshot(*gDatabase);
        return true;
    };
    const TransferImportResult r = ImportVouchers(base, headerRows(), q);
    EXPECT_EQ(r.outcome, TransferImport::ChartChanged);
    EXPECT_EQ(r.problem, u"Fiş No:11: 602 hesabı denetimden sonra hesap planından silinmiş."_s);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    EXPECT_EQ(rows(u"SELECT count(*) FROM fistra WHERE kod = '602'"_s), QStringList{u"0"_s});
}

// Found beside it: the vouchers that look imported before were not looked
// up again either, so an import of the same pair that another computer
// committed while the question was open was written a second time,
// unasked.
TEST_F(VoucherTransferTest, RegressionTheSamePairImportedElsewhereWhileTheQuestionIsOpenIsNotWrittenTwice)
{
    PairBuilder p;
    p.voucher(11, QDate(2023, 12, 30), {{u"100", 0, 500}, {u"600", 1, 500}});
    p.voucher(12, QDate(2024, 3, 1), {{u"100", 0, 70}, {u"600", 1, 70}}, u"ŞUBE 12"_s);
    p.write(base);
    OtherComputer other;
    ASSERT_TRUE(other.isOpen());
    QString before;
    TransferImportQuestions q;
    q.confirmDoubtful = [&](const QStringList &doubtful) {
        EXPECT_EQ(doubtful, QStringList{u"Fiş No:11 30.12.2023: mali yıl dışında"_s});
        EXPECT_TRUE(other.commit([](db::Database &d) {
            return d.execute(u"INSERT INTO fisgen (fisno, fistip, tarih, ack, borc, alacak) "
                             u"VALUES (40, 3, '2024-03-01', 'ŞUBE 12', 700000, 700000)"_s);
        }));
        before = DatabaseSnapshot(*gDatabase);
        return true;
    };
    const TransferImportResult r = ImportVouchers(base, headerRows(), q);
    EXPECT_EQ(r.outcome, TransferImport::ImportedMeanwhile);
    EXPECT_TRUE(r.problem.startsWith(u"Fiş No:12: denetimden sonra başka bir bilgisayarda"_s))
        << r.problem.toStdString();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

TEST_F(VoucherTransferTest, FailedLineWriteLeavesTheBooksAsTheyWere)
{
    addVoucher(1, QDate(2024, 1, 5), {{u"100", 0, 1}, {u"600", 1, 1}});
    PairBuilder p;
    for (int i = 0; i < 4; ++i)
        p.voucher(1 + i, QDate(2024, 3, 1 + i), {{u"100", 0, 10, 1}, {u"600", 1, 10}, {u"120", 0, 0}});
    p.write(base);
    const QString before = DatabaseSnapshot(*gDatabase);
    for (int n : {1, 3, 8, 17}) { // 17: a monthly totals row
        SCOPED_TRACE(n);
        TransferImportResult r;
        {
            FailNthWrite fault(n);
            r = importAll();
        }
        EXPECT_EQ(r.outcome, TransferImport::WriteFailed);
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
    EXPECT_EQ(importAll().outcome, TransferImport::Imported);
}

// The child of the crash test: imports the pair of the company given in
// the environment, telling each line written, until it is killed.
TEST_F(VoucherTransferTest, CrashChildImportsUntilKilled)
{
    const QString folder = qEnvironmentVariable("ZIDURARA_FISTRANS_CRASH_DATA");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by KilledWhileImportingLeavesTheBooksAsBefore";
    CloseCompanyDatabase();
    gDataPath = folder;
    gCompanyCode = u"CRASH"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    base = folder + u"fisle"_s;
    TransferImportQuestions q;
    q.missingAccount = [](int32_t, const QString &) { return true; };
    q.confirmDoubtful = [](const QStringList &) { return true; };
    // Each line waits for the parent's go-ahead, so the parent kills the
    // import while its transaction is open.
    q.lineWritten = [](int64_t n) {
        printf("line %lld\n", static_cast<long long>(n));
        fflush(stdout);
        if (getchar() == EOF)
            return;
    };
    const TransferImportResult r = ImportVouchers(base, headerRows(), q);
    printf("done %d\n", int(r.outcome));
    fflush(stdout);
}

TEST_F(VoucherTransferTest, KilledWhileImportingLeavesTheBooksAsBefore)
{
    const QString folder = tempDir() + u"crash/"_s;
    ASSERT_TRUE(QDir().mkpath(folder + u"CRASH"_s));
    CloseCompanyDatabase();
    gDataPath = folder;
    gCompanyCode = u"CRASH"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    for (const char16_t *kod : {u"100", u"600"})
        addAccount(QString::fromUtf16(kod));
    addVoucher(1, QDate(2024, 1, 5), {{u"100", 0, 1}, {u"600", 1, 1}});
    base = folder + u"fisle"_s;
    PairBuilder p;
    for (int i = 0; i < 400; ++i)
        p.voucher(1 + i, QDate(2024, 3, 1 + i % 28), {{u"100", 0, 10 + i, 1}, {u"600", 1, 10 + i}});
    p.write(base);
    const QString before = DatabaseSnapshot(*gDatabase);
    CloseCompanyDatabase();

    for (int round = 0; round < 2; ++round) {
        // Killed after a random number of lines, waiting inside its unit
        // of work for the next go-ahead.
        const int lines = 20 + int(QRandomGenerator::global()->bounded(600));
        const KilledChild child = RunChildAndKill(
            u"VoucherTransferTest.CrashChildImportsUntilKilled"_s,
            {{u"ZIDURARA_FISTRANS_CRASH_DATA"_s, folder}}, "line ", lines, QByteArray(lines - 1, 'g'));
        ASSERT_TRUE(child.reached) << child.out.toStdString() << child.err.toStdString();
        ASSERT_FALSE(child.out.contains("done ")) << child.out.toStdString();
    }
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
}

// An amount whose double would read back as another amount stops the
// export before anything is written, naming the voucher.
TEST_F(VoucherTransferTest, ExportRefusesAnAmountTheFileWouldChange)
{
    addVoucher(12, QDate(2024, 3, 15), {{u"100", 0, 5}, {u"600", 1, 5}});
    addVoucher(14, QDate(2024, 3, 16), {{u"100", 0, 61742587296125}, {u"600", 1, 61742587296125}});
    // Line 1 of voucher 14 and its header get a fourth decimal.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fistra SET tutar = tutar + 1 WHERE fisno = 14 AND ba = 0"_s));
    const QByteArray oldHeaders(77, 'h'), oldLines(67 * 2, 'l');
    writeBytes(transferHeaderPath(base), oldHeaders);
    writeBytes(transferLinePath(base), oldLines);
    QList<VoucherTransferHeader> selected;
    VoucherSelection all;
    all.firstNumber = 1;
    all.lastNumber = 99;
    all.firstDate = QDate(2024, 1, 1);
    all.lastDate = QDate(2024, 12, 31);
    ASSERT_TRUE(SelectTransferVouchers(all, &selected));
    TransferExportResult r = ExportVouchers(base, selected);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.problem.startsWith(u"Fiş No:14, tutar: 61742587296125.0001"_s)) << r.problem.toStdString();
    EXPECT_EQ(readBytes(transferHeaderPath(base)), oldHeaders);
    EXPECT_EQ(readBytes(transferLinePath(base)), oldLines);
    EXPECT_EQ(QDir(tempDir() + u"aktar"_s).entryList(QDir::Files).size(), 2);

    // The header alone.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fistra SET tutar = tutar - 1 WHERE fisno = 14 AND ba = 0"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fisgen SET borc = borc + 1 WHERE fisno = 14"_s));
    ASSERT_TRUE(SelectTransferVouchers(all, &selected));
    r = ExportVouchers(base, selected);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.problem.startsWith(u"Fiş No:14, borc: "_s)) << r.problem.toStdString();
    EXPECT_EQ(readBytes(transferHeaderPath(base)), oldHeaders);

    // Whole amounts of this size go out and come back exactly.
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fisgen SET borc = borc - 1 WHERE fisno = 14"_s));
    ASSERT_TRUE(SelectTransferVouchers(all, &selected));
    ASSERT_TRUE(ExportVouchers(base, selected).ok);
    const QList<VoucherTransferHeader> back = headerRows();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1].borc, Currency::fromUnits(61742587296125));
    const QByteArray lines = readBytes(transferLinePath(base));
    ASSERT_EQ(lines.size(), 4 * 67);
    EXPECT_EQ(decodeVoucherTransferLine(lines.mid(2 * 67, 67)).tutar, Currency::fromUnits(61742587296125));
}

// A voucher whose header another module wrote from its lines exports:
// the header is the lines' sums as every module adds them up, the pair's
// line records add up to its header records, and the import stores a
// header equal to its lines. The export added each line as read and
// refused such a voucher with two equal figures ("borç 15.00" beside
// "borç 15.00"): a REAL 5.00005 reads as 5.0000 alone and adds up to
// 15.0002 with 10.0001, and the journal check counted a line without a
// side as credit where the export counts it as debit.
TEST_F(VoucherTransferTest, RegressionAVoucherWhoseHeaderIsItsLinesSumsExportsAndImportsWhole)
{
    struct Case {
        const char *name;
        std::function<void()> leave; // voucher 3 as another program left it
        QStringList pairLines;       // "kod ba tutar" of the line records
        const char *pairTotals;      // of the header record
    } cases[] = {
        {"an amount stored as a REAL, the header as the voucher window saves it",
         [] { LeaveRealAmounts(3, u"100-01"_s, u"100"_s, u"320"_s); },
         {u"100-01 0 10.0001"_s, u"100 0 5.0001"_s, u"320 1 15.0002"_s}, "15.0002 15.0002"},
        {"a line without a side, the header as the journal check writes it",
         [] {
             ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fistra SET ba = NULL WHERE fisno = 3 AND kod = '100'"_s));
             ASSERT_EQ(CheckJournal(gDatabase).outcome, JournalCheckOutcome::Done);
         },
         {u"100-01 0 10"_s, u"100 0 5"_s, u"320 1 15"_s}, "15 15"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        onlyVoucher3();
        c.leave();

        const TransferExportResult r = ExportVouchers(base, listed(1, 99));
        ASSERT_TRUE(r.ok) << r.problem.toStdString();
        const QList<VoucherTransferHeader> headers = headerRows();
        ASSERT_EQ(headers.size(), 1);
        EXPECT_EQ(headers[0].borc.toText() + u' ' + headers[0].alacak.toText(), QString::fromLatin1(c.pairTotals));
        const QByteArray bytes = readBytes(transferLinePath(base));
        ASSERT_EQ(bytes.size(), 3 * 67);
        QStringList pairLines;
        Currency debit, credit;
        for (int i = 0; i < 3; ++i) {
            const VoucherTransferLine l = decodeVoucherTransferLine(bytes.mid(i * 67, 67));
            pairLines << u"%1 %2 %3"_s.arg(l.kod.trimmed()).arg(l.ba).arg(l.tutar.toText());
            (l.ba == 0 ? debit : credit) += l.tutar;
        }
        EXPECT_EQ(pairLines, c.pairLines);
        EXPECT_EQ(debit, headers[0].borc);
        EXPECT_EQ(credit, headers[0].alacak);

        // Into the same company: the voucher takes the next number, its
        // lines whole ten-thousandths and its header their sums.
        const TransferImportResult in = importAll();
        ASSERT_EQ(in.outcome, TransferImport::Imported) << in.problem.toStdString();
        EXPECT_EQ(rows(u"SELECT fisno, borc, alacak FROM fisgen WHERE fisno = 4"_s),
                  QStringList{u"4 "_s + QString::fromLatin1(c.pairTotals)});
        EXPECT_EQ(rows(u"SELECT kod, ba, tutar, typeof(tutar) FROM fistra WHERE fisno = 4 ORDER BY sira"_s),
                  (QStringList{c.pairLines[0] + u" integer"_s, c.pairLines[1] + u" integer"_s,
                               c.pairLines[2] + u" integer"_s}));
        Currency storedDebit, storedCredit;
        ASSERT_TRUE(StoredVoucherSums(4, &storedDebit, &storedCredit));
        EXPECT_EQ(storedDebit, headers[0].borc);
        EXPECT_EQ(storedCredit, headers[0].alacak);
    }
}

// A voucher whose REAL amounts have no whole amounts that keep its sums
// refuses the export by its number and says why, and the pair is left as
// it was. Above 2^56 ten-thousandths SQLite adds 7205759403792.9 and
// 0.00005 up in doubles to 7205759403792.8992; the export named only that
// header total, which the file cannot carry. (A sum off by a ten-thousandth
// or two lies where the file carries no amount.) An infinite REAL has no
// amount at all.
TEST_F(VoucherTransferTest, RegressionAVoucherWhoseAmountsCannotBeMadeWholeRefusesTheExportByItsNumber)
{
    const struct Case {
        const char *name;
        std::function<void()> leave; // voucher 3 as another program left it
        const char16_t *problem;
    } cases[] = {
        {"a side added up in doubles",
         [] {
             LeaveAmounts(3, {{u"100-01"_s, u"72057594037929000"_s}, {u"100"_s, u"0.5"_s}, {u"320"_s, u"72057594037929000"_s}},
                          u"72057594037928992"_s, u"72057594037929000"_s);
         },
         u"3 Numaralı Fişin Tutarları Toplamları Korunarak Yuvarlanamadı."},
        // It read as 0, and went out as 0.
        {"an amount that is no amount",
         [] { LeaveAmounts(3, {{u"100"_s, u"1e999"_s}}, u"100000"_s, u"150000"_s); },
         u"3 Numaralı Fişte Tutarı Okunamayan Satır Var.\nSatırın Tutarını Fişte Yeniden Giriniz."},
        // Their sum was NaN, which SQLite gives as NULL.
        {"+inf and -inf on one side",
         [] { LeaveAmounts(3, {{u"100-01"_s, u"9e999"_s}, {u"100"_s, u"-9e999"_s}}, u"150000"_s, u"150000"_s); },
         u"3 Numaralı Fişte Tutarı Okunamayan Satır Var.\nSatırın Tutarını Fişte Yeniden Giriniz."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        onlyVoucher3();
        c.leave();
        const QByteArray oldHeaders(77, 'h'), oldLines(67 * 2, 'l');
        writeBytes(transferHeaderPath(base), oldHeaders);
        writeBytes(transferLinePath(base), oldLines);

        const TransferExportResult r = ExportVouchers(base, listed(1, 99));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.problem, QString::fromUtf16(c.problem));
        EXPECT_EQ(readBytes(transferHeaderPath(base)), oldHeaders);
        EXPECT_EQ(readBytes(transferLinePath(base)), oldLines);
    }
}

} // namespace

// Voucher 1 and voucher 6 exported to pairs of their own: base holds 6's
// pair, other 1's. Their files are mixed by the tests below as an export
// stopped between its renames leaves them.
class TornTransferPairTest : public VoucherTransferTest {
protected:
    void SetUp() override
    {
        VoucherTransferTest::SetUp();
        addVoucher(1, QDate(2024, 2, 1), {{u"100", 0, 21529}, {u"600", 1, 20000}, {u"320", 1, 1529}});
        addVoucher(6, QDate(2024, 2, 6), {{u"120", 0, 8954}, {u"600", 1, 8954}}, u"FİŞ 6"_s);
        other = tempDir() + u"aktar/baska"_s;
        ASSERT_TRUE(ExportVouchers(base, {header(6)}).ok);
        ASSERT_TRUE(ExportVouchers(other, {header(1)}).ok);
        oldHeaders = readBytes(transferHeaderPath(base));
        oldLines = readBytes(transferLinePath(base));
        newHeaders = readBytes(transferHeaderPath(other));
        newLines = readBytes(transferLinePath(other));
        QFile::remove(transferHeaderPath(other));
        QFile::remove(transferLinePath(other));
        QFile::remove(other + u".kilit"_s);
    }
    static VoucherTransferHeader header(int32_t number)
    {
        return listed(number, number).value(0);
    }
    // What is left when an export of voucher 1 over 6's pair stopped after
    // renaming the old line file aside (linesInPlace false), or after also
    // renaming the new line file into place: the new header file still
    // under its temporary name.
    void stopBetweenTheRenames(bool linesInPlace = true)
    {
        if (linesInPlace)
            writeBytes(transferLinePath(base), newLines);
        else {
            QFile::remove(transferLinePath(base));
            writeBytes(transferLinePath(base) + u".yeni~"_s, newLines);
        }
        writeBytes(transferLinePath(base) + u".eski~"_s, oldLines);
        writeBytes(transferHeaderPath(base) + u".yeni~"_s, newHeaders);
    }
    // The pair of vouchers 11 and 12 as exported to base before voucher 11's
    // description and its first line's were changed (oldHeaders, oldLines),
    // and as exported after (newHeaders, newLines): every voucher keeps its
    // line count and totals, so the old header file agrees with the new
    // line file and no check of the records can tell them from a pair.
    void exportElevenAndTwelveBeforeAndAfterACorrection()
    {
        addVoucher(11, QDate(2024, 2, 11), {{u"100", 0, 300, 0, 1, u"satır 1"}, {u"600", 1, 300, 0, 2}},
                   u"FİŞ 11"_s);
        addVoucher(12, QDate(2024, 2, 12), {{u"120", 0, 40}, {u"600", 1, 40}}, u"FİŞ 12"_s);
        ASSERT_TRUE(ExportVouchers(base, {header(11), header(12)}).ok);
        oldHeaders = readBytes(transferHeaderPath(base));
        oldLines = readBytes(transferLinePath(base));
        ASSERT_TRUE(TryExecuteSql(gDatabase, u"UPDATE fisgen SET ack = 'FİŞ 11 (düzeltildi)' WHERE fisno = 11"_s));
        ASSERT_TRUE(TryExecuteSql(
            gDatabase, u"UPDATE fistra SET aciklama = 'düzeltildi 1' WHERE fisno = 11 AND sira = 1"_s));
        ASSERT_TRUE(ExportVouchers(other, {header(11), header(12)}).ok);
        newHeaders = readBytes(transferHeaderPath(other));
        newLines = readBytes(transferLinePath(other));
        ASSERT_EQ(newLines.size(), oldLines.size());
        QFile::remove(transferHeaderPath(other));
        QFile::remove(transferLinePath(other));
        QFile::remove(other + u".kilit"_s);
    }
    QStringList filesBeside() const
    {
        QStringList files = QDir(tempDir() + u"aktar"_s).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        return files;
    }
    QString other;
    QByteArray oldHeaders, oldLines, newHeaders, newLines;
};

// Files cannot grow past limit bytes in this scope (writes fail with
// EFBIG, as on a full disk).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(TornTransferPairTest, ALineFileOfAnotherExportIsRefusedNamingTheVoucherAndNothingIsWritten)
{
    struct Case {
        const char *name;
        QByteArray lines; // beside 6's header file
        QString problem;  // how the message starts
    } cases[] = {
        {"new line file beside the old header file", newLines,
         u"Fiş No:6: başlık dosyasındaki toplamlar (borç 8954.00, alacak 8954.00) satır "
         u"dosyasındaki satırlarının toplamlarıyla (borç 21529.00, alacak 20000.00) uyuşmuyor."_s},
        {"more line records than the headers name", oldLines + newLines.left(67),
         u"Satır dosyasında 3 kayıt var, başlık dosyasındaki fişlerin satırları 2 kayıt."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(transferLinePath(base), c.lines);
        const QString before = DatabaseSnapshot(*gDatabase);
        const TransferImportResult r = importAll();
        EXPECT_EQ(r.outcome, TransferImport::BadFile);
        EXPECT_TRUE(r.problem.startsWith(c.problem)) << r.problem.toStdString();
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    }
    // The pair as exported goes in.
    writeBytes(transferLinePath(base), oldLines);
    EXPECT_EQ(importAll().outcome, TransferImport::Imported);
}

// Each step of putting the pair in place failing as a file system can make
// it fail: a rename refused, or a folder that cannot be synced after a
// step before the last (a power cut could keep the next step without it),
// leaves the earlier pair; one that cannot be synced after the header
// file's rename leaves the new pair and says a power cut may still undo it, and a USB stick's file system (no hard
// links, no RENAME_NOREPLACE, no permissions) takes the pair as any other.
TEST_F(TornTransferPairTest, EachStepOfPuttingThePairInPlaceFailingLeavesAWholePairAndSaysWhich)
{
    using Call = FailSystemCalls::Call;
    const struct Case {
        const char *name;
        Call call;
        int err;
        int nth; // 1 the old line file aside, 2 the new line file, 3 the header file
        bool ok;
        TransferPairLeft left;
    } cases[] = {
        {"the old line file cannot be put aside", Call::Rename, EIO, 1, false, TransferPairLeft::Earlier},
        {"the new line file cannot be put in place", Call::Rename, EIO, 2, false, TransferPairLeft::Earlier},
        {"the new header file cannot be put in place", Call::Rename, ENOSPC, 3, false,
         TransferPairLeft::Earlier},
        {"the folder cannot be synced after the first rename", Call::FolderSync, EIO, 1, false,
         TransferPairLeft::Earlier},
        {"the folder cannot be synced after the new line file", Call::FolderSync, EIO, 2, false,
         TransferPairLeft::Earlier},
        {"the folder cannot be synced after the header file", Call::FolderSync, EIO, 3, false,
         TransferPairLeft::New},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ExportVouchers(base, {header(6)}).ok);
        TransferExportResult r;
        {
            FailSystemCalls fault;
            fault.fail(c.call, c.err, c.nth);
            r = ExportVouchers(base, {header(1)});
        }
        EXPECT_EQ(r.ok, c.ok) << r.problem.toStdString();
        if (!c.ok) {
            EXPECT_EQ(r.left, c.left);
        }
        const bool newPair = c.ok || c.left == TransferPairLeft::New;
        EXPECT_EQ(readBytes(transferHeaderPath(base)), newPair ? newHeaders : oldHeaders);
        EXPECT_EQ(readBytes(transferLinePath(base)), newPair ? newLines : oldLines);
        // Whatever was left beside the pair goes with the next export.
        ASSERT_TRUE(ExportVouchers(base, {header(1)}).ok);
        EXPECT_EQ(filesBeside(), (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s, u"fisle2.tmp"_s}));
    }
    // Twice onto a stick over a pair that is there, and imported back.
    for (int round = 0; round < 2; ++round) {
        FailSystemCalls fault;
        fault.likeFat();
        const TransferExportResult r = ExportVouchers(base, {header(round == 0 ? 6 : 1)});
        ASSERT_TRUE(r.ok) << r.problem.toStdString();
    }
    EXPECT_EQ(readBytes(transferHeaderPath(base)), newHeaders);
    EXPECT_EQ(readBytes(transferLinePath(base)), newLines);
    EXPECT_EQ(filesBeside(), (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s, u"fisle2.tmp"_s}));
}

TEST_F(TornTransferPairTest, AnExportStoppedBetweenItsRenamesIsRefusedAndPutBackByTheNextExport)
{
    for (const bool linesInPlace : {false, true}) {
        SCOPED_TRACE(linesInPlace ? "new line file in place" : "old line file aside");
        // The import refuses what the stop left.
        stopBetweenTheRenames(linesInPlace);
        const QString before = DatabaseSnapshot(*gDatabase);
        EXPECT_EQ(importAll().outcome, TransferImport::Unfinished);
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);

        // The next export puts the old pair back before anything else, so
        // even one that cannot finish (the new header file's temporary name
        // is held by a folder it cannot remove) leaves a whole pair.
        QFile::remove(transferHeaderPath(base) + u".yeni~"_s);
        ASSERT_TRUE(QDir().mkpath(transferHeaderPath(base) + u".yeni~/icerik"_s));
        TransferExportResult r = ExportVouchers(base, {header(1)});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.left, TransferPairLeft::Earlier);
        EXPECT_EQ(readBytes(transferHeaderPath(base)), oldHeaders);
        EXPECT_EQ(readBytes(transferLinePath(base)), oldLines);
        EXPECT_EQ(importAll(nullptr, false).outcome, TransferImport::Declined); // whole: only asked
        ASSERT_TRUE(QDir(transferHeaderPath(base) + u".yeni~"_s).removeRecursively());

        // One that finishes leaves its own pair and nothing beside it.
        stopBetweenTheRenames(linesInPlace);
        r = ExportVouchers(base, {header(1)});
        ASSERT_TRUE(r.ok) << r.problem.toStdString();
        EXPECT_EQ(readBytes(transferHeaderPath(base)), newHeaders);
        EXPECT_EQ(readBytes(transferLinePath(base)), newLines);
        EXPECT_EQ(filesBeside(), (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s, u"fisle2.tmp"_s}));
        // Back to 6's pair for the next round.
        ASSERT_TRUE(ExportVouchers(base, {header(6)}).ok);
    }
}

// A stop between the two removals of the failure path left the header
// file's temporary file alone; the next export took it for a torn pair and
// removed the intact old line file before it knew it could write the new
// pair, so when it then failed (disk full) the earlier pair was gone while
// the window said it was unchanged. Leftovers are now only removed: the
// pair in place is put back only where the old line file lies aside.
TEST_F(TornTransferPairTest, RegressionLeftoversOfAFailedExportAreNoTornPairAndAFullDiskKeepsThePair)
{
    struct Case {
        const char *name;
        QStringList leftovers; // beside the pair, each holding some bytes
    } cases[] = {
        {"new header file", {u"fisle1.tmp.yeni~"_s}},
        {"new line file", {u"fisle2.tmp.yeni~"_s}},
        {"both new files", {u"fisle1.tmp.yeni~"_s, u"fisle2.tmp.yeni~"_s}},
        {"the kept line file of a finished export", {u"fisle2.tmp.eski~"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(transferHeaderPath(base), oldHeaders);
        writeBytes(transferLinePath(base), oldLines);
        for (const QString &name : c.leftovers)
            writeBytes(tempDir() + u"aktar/"_s + name, name.startsWith(u"fisle1"_s) ? newHeaders : newLines);
        TransferExportResult r;
        {
            // The old pair is 77 + 134 bytes; voucher 1's line file needs 201.
            FileSizeLimit full(150);
            r = ExportVouchers(base, {header(1)});
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.left, TransferPairLeft::Earlier);
        EXPECT_EQ(readBytes(transferHeaderPath(base)), oldHeaders);
        EXPECT_EQ(readBytes(transferLinePath(base)), oldLines);
        EXPECT_EQ(filesBeside(), (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s, u"fisle2.tmp"_s}));
    }
}

// Keeping the old line file aside by a hard link failed on FAT and exFAT
// (USB sticks, the "Diskete" transfer), which have none: the second export
// onto a stick always failed with "Operation not permitted". The export
// now renames it aside and makes no link at all.
TEST_F(TornTransferPairTest, AnExportOverAPairRenamesTheOldLineFileAsideAndLinksNothing)
{
    {
        RecordFileCalls record;
        ASSERT_TRUE(ExportVouchers(base, {header(1)}).ok);
        EXPECT_EQ(record.calls(),
                  (QStringList{u"sync fisle2.tmp.yeni~"_s, u"sync fisle1.tmp.yeni~"_s,
                               u"rename fisle2.tmp fisle2.tmp.eski~"_s, u"syncdir aktar"_s,
                               u"rename fisle2.tmp.yeni~ fisle2.tmp"_s, u"syncdir aktar"_s,
                               u"rename fisle1.tmp.yeni~ fisle1.tmp"_s, u"syncdir aktar"_s,
                               u"remove fisle2.tmp.eski~"_s, u"syncdir aktar"_s}));
        EXPECT_EQ(readBytes(transferLinePath(base)), newLines);
        EXPECT_EQ(filesBeside(), (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s, u"fisle2.tmp"_s}));
    }
    // More exports over the pair, and one where there was none: no link
    // among their calls, and the last pair imports.
    RecordFileCalls record;
    ASSERT_TRUE(ExportVouchers(base, {header(6)}).ok);
    ASSERT_TRUE(ExportVouchers(base, {header(1), header(6)}).ok);
    ASSERT_TRUE(ExportVouchers(other, {header(6)}).ok);
    const QStringList calls = record.calls();
    EXPECT_TRUE(calls.filter(QRegularExpression(u"^link "_s)).isEmpty()) << calls.join(u'\n').toStdString();
    EXPECT_EQ(calls.filter(u"rename fisle2.tmp fisle2.tmp.eski~"_s).size(), 2);
    EXPECT_EQ(importAll().outcome, TransferImport::Imported);
}

// An export over pair 11-12 stopped between its renames, after voucher 11's
// description and its first line's were changed: the new line file keeps
// every voucher's line count and totals, so the old header file beside it
// passed every check and voucher 11 arrived as "FİŞ 11" over the line
// "düzeltildi 1", a voucher no computer ever stored. While the old line
// file lies aside and the new header file waits, the import now takes
// nothing.
TEST_F(TornTransferPairTest, RegressionATornPairWhoseTotalsAgreeIsRefusedWhileTheExportsFilesLieBeside)
{
    ASSERT_NO_FATAL_FAILURE(exportElevenAndTwelveBeforeAndAfterACorrection());

    const QString pair = transferHeaderPath(base) + u" ve fisle2.tmp dosyalarına yapılan bir aktarım "
                                                    u"yarım kalmış (yanlarında "_s;
    const QString again = u" var); bu iki dosya ayrı aktarımlardan kalmış olabilir. Aktarımı, fişlerin "
                          u"alındığı şirkette yeniden yapın."_s;
    struct Case {
        const char *name;
        bool linesInPlace;
        QString marks;
    } cases[] = {
        {"new line file in place", true, u"fisle1.tmp.yeni~, fisle2.tmp.eski~"_s},
        {"old line file aside", false, u"fisle1.tmp.yeni~, fisle2.tmp.yeni~, fisle2.tmp.eski~"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(transferHeaderPath(base), oldHeaders);
        stopBetweenTheRenames(c.linesInPlace);
        const QStringList files = filesBeside();
        const QString before = DatabaseSnapshot(*gDatabase);
        const TransferImportResult r = importAll();
        EXPECT_EQ(r.outcome, TransferImport::Unfinished);
        EXPECT_EQ(r.problem, pair + c.marks + again);
        EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
        EXPECT_EQ(filesBeside(), files); // the import changes no file either
        // Exported again, the pair is whole and goes in.
        ASSERT_TRUE(ExportVouchers(base, {header(11), header(12)}).ok);
    }
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fistra WHERE fisno IN (11, 12)"_s));
    ASSERT_TRUE(TryExecuteSql(gDatabase, u"DELETE FROM fisgen WHERE fisno IN (11, 12)"_s));
    ASSERT_EQ(importAll().outcome, TransferImport::Imported);
    EXPECT_EQ(rows(u"SELECT rtrim(g.ack), rtrim(t.aciklama) FROM fisgen g JOIN fistra t ON t.fisno = g.fisno "
                   u"WHERE g.fisno = 11 AND t.sira = 1"_s),
              QStringList{u"FİŞ 11 (düzeltildi) düzeltildi 1"_s});
}

// A header file whose line file was deleted by hand is no pair, but an
// export over it put the new line file in place beside it, with no old line
// file to keep aside: stopped before its header file followed, it left the
// old header file over the new lines, unmarked, and with equal totals
// voucher 11 arrived as "FİŞ 11" over the line "düzeltildi 1". The export
// now removes such a header file before anything else, so a stop leaves no
// header file to import by; one that fails after says the earlier files
// are gone.
TEST_F(TornTransferPairTest, RegressionAnExportStoppedOverAHeaderFileWithoutLinesLeavesNothingToImport)
{
    ASSERT_NO_FATAL_FAILURE(exportElevenAndTwelveBeforeAndAfterACorrection());
    const QList<VoucherTransferHeader> corrected = {header(11), header(12)};
    const auto loneOldHeaderFile = [this] {
        writeBytes(transferHeaderPath(base), oldHeaders);
        QFile::remove(transferLinePath(base));
        return headerRows(); // as the import window lists it
    };
    const QList<VoucherTransferHeader> listed = loneOldHeaderFile();
    struct Stopped {};
    transferpair::testing::setLinesPlaced([] { throw Stopped(); });
    EXPECT_THROW(ExportVouchers(base, corrected), Stopped);
    transferpair::testing::setLinesPlaced({});
    EXPECT_EQ(readBytes(transferLinePath(base)), newLines);
    EXPECT_FALSE(QFileInfo::exists(transferHeaderPath(base)));

    // The rows listed before import nothing, even with every question
    // answered yes (the vouchers are stored, so they are asked about).
    const QString before = DatabaseSnapshot(*gDatabase);
    QStringList asked;
    EXPECT_NE(importAll(&asked, true, listed).outcome, TransferImport::Imported);
    EXPECT_EQ(DatabaseSnapshot(*gDatabase), before);
    // The next export puts a whole pair in place.
    ASSERT_TRUE(ExportVouchers(base, corrected).ok);
    EXPECT_EQ(readBytes(transferHeaderPath(base)), newHeaders);
    EXPECT_EQ(filesBeside(), (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s, u"fisle2.tmp"_s}));

    // An export that fails after the lone header file went says that file
    // is gone and nothing is in its place, not that a pair was left half
    // done.
    loneOldHeaderFile();
    TransferExportResult r;
    {
        FailSystemCalls fault;
        fault.fail(FailSystemCalls::Call::Rename, EIO, 2); // the new header file's
        r = ExportVouchers(base, corrected);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.left, TransferPairLeft::NoPair);
    EXPECT_EQ(filesBeside(), QStringList{u"fisle.kilit"_s});
}

// A failed sync of a new file said "...fisle2.tmp.yeni~: Unknown error":
// the text was read from the file after the sync had failed. The export
// now says the system's reason, taken at the call, and names the pair's
// file as the user knows it.
TEST_F(TornTransferPairTest, RegressionAFailedSyncSaysTheSystemsReasonAndNamesThePairsFile)
{
    struct Case {
        const char *name;
        int nth; // 1 the line file, 2 the header file
        int err;
        QString file;
    } cases[] = {
        {"line file", 1, EIO, transferLinePath(base)},
        {"header file", 2, ENOSPC, transferHeaderPath(base)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TransferExportResult r;
        {
            FailSystemCalls fault;
            fault.fail(FailSystemCalls::Call::Fsync, c.err, c.nth);
            r = ExportVouchers(base, {header(1)});
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.left, TransferPairLeft::Earlier);
        EXPECT_EQ(r.problem, c.file + u": "_s + QString::fromLocal8Bit(strerror(c.err)));
        EXPECT_EQ(readBytes(transferHeaderPath(base)), oldHeaders);
        EXPECT_EQ(readBytes(transferLinePath(base)), oldLines);
        EXPECT_EQ(filesBeside(), (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s, u"fisle2.tmp"_s}));
    }
}

// The pair's lock: an export waits while another export or an import holds
// the pair and goes on once it is let go; one that waits too long changes
// nothing and names the pair; an import waits for an export, not for
// another import.
TEST_F(TornTransferPairTest, AnExportOrImportWaitsForTheExportHoldingThePair)
{
    const QString lockPath = base + u".kilit"_s;
    const QString busy = transferHeaderPath(base)
                         + u": transfer dosyaları şu anda başka bir aktarımda kullanılıyor; o "
                           u"aktarım bitince yeniden deneyin."_s;
    transferpair::testing::setWait(150);
    struct Reset {
        ~Reset() { transferpair::testing::setWait(0); }
    } reset;
    {
        // Held by an export of another process: both give up after the wait.
        FileLock held(lockPath);
        ASSERT_EQ(held.take(FileLock::Mode::Alone, 0), FileLock::Result::Held);
        const TransferExportResult r = ExportVouchers(base, {header(1)});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.left, TransferPairLeft::Earlier);
        EXPECT_EQ(r.problem, busy);
        const TransferImportResult i = importAll();
        EXPECT_EQ(i.outcome, TransferImport::Busy);
        EXPECT_EQ(i.problem, busy);
        EXPECT_EQ(readBytes(transferHeaderPath(base)), oldHeaders);
        EXPECT_EQ(readBytes(transferLinePath(base)), oldLines);
    }
    {
        // Read by an import: another import reads it too, an export waits.
        FileLock reading(lockPath);
        ASSERT_EQ(reading.take(FileLock::Mode::Shared, 0), FileLock::Result::Held);
        EXPECT_EQ(importAll(nullptr, false).outcome, TransferImport::Declined);
        EXPECT_EQ(ExportVouchers(base, {header(1)}).problem, busy);
    }
    // Let go while the export waits: it goes on and puts its pair in place.
    transferpair::testing::setWait(20000);
    FileLock held(lockPath);
    ASSERT_EQ(held.take(FileLock::Mode::Alone, 0), FileLock::Result::Held);
    std::thread letGo([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held.release();
    });
    const TransferExportResult r = ExportVouchers(base, {header(1)});
    letGo.join();
    EXPECT_TRUE(r.ok) << r.problem.toStdString();
    EXPECT_EQ(readBytes(transferHeaderPath(base)), newHeaders);
    EXPECT_EQ(readBytes(transferLinePath(base)), newLines);
}

// The child of the crash test below: exports voucher 1 over the pair and
// waits, holding the pair, just after its header file took its place,
// until it is killed.
TEST_F(TornTransferPairTest, CrashChildStopsWhileHoldingThePair)
{
    const QString folder = qEnvironmentVariable("ZIDURARA_PAIR_CRASH_BASE");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by AnExportKilledWhileHoldingThePairLeavesNoLockBehind";
    transferpair::testing::setPairPlaced([] {
        printf("placed\n");
        fflush(stdout);
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    });
    ExportVouchers(folder + u"fisle"_s, {header(1)});
}

// A lock is never left behind: killed while it holds the pair (its new
// pair in place, the old line file still kept aside), an export leaves
// the lock free at once; the import takes the new pair, which is whole,
// and leaves the kept file, and the next export goes on without waiting
// and removes it.
TEST_F(TornTransferPairTest, AnExportKilledWhileHoldingThePairLeavesNoLockBehind)
{
    const KilledChild child =
        RunChildAndKill(u"TornTransferPairTest.CrashChildStopsWhileHoldingThePair"_s,
                        {{u"ZIDURARA_PAIR_CRASH_BASE"_s, tempDir() + u"aktar/"_s}}, "placed", 1);
    ASSERT_TRUE(child.reached) << child.out.toStdString() << child.err.toStdString();
    // The child's own company exported the same voucher 1 as this one.
    EXPECT_EQ(readBytes(transferLinePath(base)), newLines);
    EXPECT_EQ(filesBeside(),
              (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s, u"fisle2.tmp"_s, u"fisle2.tmp.eski~"_s}));
    transferpair::testing::setWait(100);
    EXPECT_EQ(importAll().outcome, TransferImport::Imported);
    EXPECT_EQ(filesBeside(),
              (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s, u"fisle2.tmp"_s, u"fisle2.tmp.eski~"_s}));
    const TransferExportResult r = ExportVouchers(base, {header(6)});
    transferpair::testing::setWait(0);
    ASSERT_TRUE(r.ok) << r.problem.toStdString();
    EXPECT_EQ(readBytes(transferHeaderPath(base)), oldHeaders);
    EXPECT_EQ(readBytes(transferLinePath(base)), oldLines);
    EXPECT_EQ(filesBeside(), (QStringList{u"fisle.kilit"_s, u"fisle1.tmp"_s, u"fisle2.tmp"_s}));
}

// One of the two processes of the race below: exports its voucher to the
// pair at every "go" on its standard input and says how it ended, with the
// moment its pair took its place.
TEST_F(TornTransferPairTest, RaceChildExportsOnEveryGo)
{
    const QString folder = qEnvironmentVariable("ZIDURARA_PAIR_RACE_DATA");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by TwoExportsAtOnceLeaveAWholePairThatOneOfThemReported";
    const int32_t number = qEnvironmentVariableIntValue("ZIDURARA_PAIR_RACE_VOUCHER");
    CloseCompanyDatabase();
    gDataPath = folder;
    gCompanyCode = u"YARIS"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    base = folder + u"fisle"_s;
    const VoucherTransferHeader mine = header(number);
    int64_t placed = 0;
    transferpair::testing::setPairPlaced([&placed] {
        placed = std::chrono::steady_clock::now().time_since_epoch().count();
    });
    printf("ready\n");
    fflush(stdout);
    char go[16];
    while (fgets(go, sizeof go, stdin)) {
        placed = 0;
        const TransferExportResult r = ExportVouchers(base, {mine});
        printf("%s %lld\n", r.ok ? "ok" : "failed", static_cast<long long>(placed));
        fflush(stdout);
    }
}

// Two exports into one pair at the same moment (the shared transfer folder
// of several computers) undid each other's steps through the pair's fixed
// temporary names: one said done while the header file was the other's or
// the line file was gone. The pair is now held by one export at a time;
// after every round it is whole and is the pair of the export that put
// its pair in place last, or the earlier one when neither said done.
TEST_F(TornTransferPairTest, TwoExportsAtOnceLeaveAWholePairThatOneOfThemReported)
{
    const QString folder = tempDir() + u"yaris/"_s;
    ASSERT_TRUE(QDir().mkpath(folder + u"YARIS"_s));
    CloseCompanyDatabase();
    gDataPath = folder;
    gCompanyCode = u"YARIS"_s;
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    for (const char16_t *kod : {u"100", u"120", u"320", u"600"})
        addAccount(QString::fromUtf16(kod));
    addVoucher(1, QDate(2024, 2, 1), {{u"100", 0, 21529}, {u"600", 1, 20000}, {u"320", 1, 1529}});
    addVoucher(6, QDate(2024, 2, 6), {{u"120", 0, 8954}, {u"600", 1, 8954}}, u"FİŞ 6"_s);
    // Each voucher's pair, to tell them apart on the disk.
    QHash<int32_t, QPair<QByteArray, QByteArray>> pairOf;
    for (const int32_t n : {1, 6}) {
        base = folder + u"ornek%1"_s.arg(n);
        ASSERT_TRUE(ExportVouchers(base, {header(n)}).ok);
        pairOf[n] = {readBytes(transferHeaderPath(base)), readBytes(transferLinePath(base))};
    }
    base = folder + u"fisle"_s;
    ASSERT_TRUE(ExportVouchers(base, {header(6)}).ok);

    QProcess children[2];
    const int32_t voucherOf[2] = {1, 6};
    for (int c = 0; c < 2; ++c) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ZIDURARA_PAIR_RACE_DATA"_s, folder);
        env.insert(u"ZIDURARA_PAIR_RACE_VOUCHER"_s, QString::number(voucherOf[c]));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        children[c].setProcessEnvironment(env);
        children[c].start(QCoreApplication::applicationFilePath(),
                          {u"--gtest_filter=TornTransferPairTest.RaceChildExportsOnEveryGo"_s});
        ASSERT_TRUE(children[c].waitForStarted());
    }
    // One line of a child's output.
    const auto lineOf = [](QProcess &child) {
        while (!child.canReadLine() && child.state() == QProcess::Running)
            child.waitForReadyRead(100);
        return QString::fromLatin1(child.readLine()).trimmed();
    };
    for (QProcess &child : children) {
        QString line;
        do
            line = lineOf(child);
        while (!line.isEmpty() && line != u"ready"_s);
        ASSERT_EQ(line, u"ready"_s) << child.readAllStandardError().toStdString();
    }
    int32_t inPlace = 6;
    int bothDone = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Started 0 to 4 ms apart, either one first.
        const int first = QRandomGenerator::global()->bounded(2);
        children[first].write("go\n");
        children[first].waitForBytesWritten();
        const int gap = QRandomGenerator::global()->bounded(5000);
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(gap);
        while (std::chrono::steady_clock::now() < until) {
        }
        children[1 - first].write("go\n");
        children[1 - first].waitForBytesWritten();
        int64_t latest = 0;
        int done = 0;
        for (int c = 0; c < 2; ++c) {
            const QStringList said = lineOf(children[c]).split(u' ');
            ASSERT_EQ(said.size(), 2);
            if (said[0] != u"ok"_s)
                continue;
            ++done;
            if (said[1].toLongLong() > latest) {
                latest = said[1].toLongLong();
                inPlace = voucherOf[c];
            }
        }
        bothDone += done == 2;
        EXPECT_EQ(readBytes(transferHeaderPath(base)), pairOf[inPlace].first);
        EXPECT_EQ(readBytes(transferLinePath(base)), pairOf[inPlace].second);
        EXPECT_EQ(importAll(nullptr, false).outcome, TransferImport::Declined); // whole: only asked
        if (HasFailure())
            break;
    }
    EXPECT_EQ(bothDone, 40); // each waited for the other
    for (QProcess &child : children) {
        child.closeWriteChannel();
        child.waitForFinished();
    }
}
