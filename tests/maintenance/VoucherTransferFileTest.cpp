// The voucher transfer record codec: golden bytes of both records (Turkish
// letters, texts cut and padded, a negative quantity), the hand-written
// fixture pair read and written back byte for byte, a short last record,
// and amounts that come back exact.
#include "maintenance/VoucherTransferFile.h"
#include "maintenance/VoucherTransfer.h"

#include "support/ZTest.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

class VoucherTransferFileTest : public ZTest {};

// Builds the raw bytes of a fixture from a text file of hex pairs separated by blanks, where
// anything after a '#' on a line is ignored. If the file cannot be opened it returns an empty
// array, and the size assertions of the caller then fail.
QByteArray fixtureBytes(const QString &name)
{
    QFile file(QStringLiteral(ZIDURARA_TEST_DIR "/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Keeps the part of the line before the first '#', or the whole line when there is none.
        const QByteArray data = line.left(line.indexOf('#') < 0 ? line.size() : line.indexOf('#'));
        // simplified() turns each run of whitespace into one blank, so split(' ') yields one token
        // per pair. A blank or comment-only line gives a single empty token, which is skipped.
        for (const QByteArray &pair : data.simplified().split(' '))
            if (!pair.isEmpty())
                bytes.append(char(pair.toUInt(nullptr, 16)));
    }
    return bytes;
}

// Drops blanks so a golden string may be grouped for reading, then turns the hex into bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

TEST_F(VoucherTransferFileTest, HeaderRecordGoldenBytesWithTurkishLettersCutAtForty)
{
    VoucherTransferHeader h;
    h.fistip = 2;
    h.fisno = 258;
    h.tarih = QDate(2024, 3, 15); // serial 45366
    h.ack = u"ÇĞİÖŞÜ çğıöşü 0123456789012345678901234567890"_s; // 45 characters
    h.borc = Currency::fromRaw(15000);   // 1.5
    h.alacak = Currency::fromRaw(-2500); // -0.25
    h.basrec = 4;
    h.sonrec = 3;
    QByteArray bytes;
    ASSERT_TRUE(encodeVoucherTransferHeader(h, &bytes));
    // The header layout read from these pieces is 1 byte fistip, 4 bytes fisno, 8 bytes tarih, 40
    // bytes ack, 8 bytes each for borc and alacak, then 4 bytes each for basrec and sonrec:
    // 1+4+8+40+8+8+4+4 = 77. The Turkish letters take one byte each, so the 45-character text
    // keeps 14 letters and blanks plus 26 digits.
    const QByteArray expected =
        hex("02" "02010000" "00000000C026E640"
            "C7D0DDD6DEDC20E7F0FDF6FEFC20" "3031323334353637383930313233343536373839" "303132333435")
        + hex("000000000000F83F" "000000000000D0BF" "04000000" "03000000");
    // Comparing the spaced hex text rather than the raw arrays makes a failure show which byte
    // differs.
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    ASSERT_EQ(bytes.size(), kVoucherTransferHeaderSize);

    const VoucherTransferHeader back = decodeVoucherTransferHeader(bytes);
    // The 45-character text fills all 40 places once cut, so no trimming is needed here.
    EXPECT_EQ(back.ack, h.ack.left(40));
    EXPECT_EQ(back.tarih, h.tarih);
    EXPECT_EQ(back.borc, h.borc);
    EXPECT_EQ(back.alacak, h.alacak);
    EXPECT_EQ(back.fisno, 258);
    EXPECT_EQ(back.basrec, 4);
    EXPECT_EQ(back.sonrec, 3);
    EXPECT_TRUE(back.valid);
}

TEST_F(VoucherTransferFileTest, LineRecordGoldenBytesPaddedCutAtThirtyFiveNegativeQuantity)
{
    // Each case gives the line fields and the 67 bytes expected: kod 15, aciklama 35, mik 8, ba 1,
    // tutar 8.
    struct Case {
        const char *name;
        const char16_t *kod;
        const char16_t *aciklama;
        double mik;
        uint8_t ba;
        int64_t raw;
        const char *bytes;
    } cases[] = {
        {"short texts padded with blanks", u"100", u"kasa", -2.5, 1, 1000000,
         "313030202020202020202020202020"
         "6B61736120202020202020202020202020202020202020202020202020202020202020"
         "00000000000004C0" "01" "0000000000005940"},
        {"long texts cut at their width", u"120-01-001-0099", u"İŞ ÖDEMESİ ğüşiöç 12345678901234567890",
         0, 0, 1,
         "3132302D30312D3030312D30303939"
         "DDDE20D644454D4553DD20F0FCFE69F6E7203132333435363738393031323334353637"
         "0000000000000000" "00" "2D431CEBE2361A3F"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VoucherTransferLine l;
        l.kod = QString::fromUtf16(c.kod);
        l.aciklama = QString::fromUtf16(c.aciklama);
        l.mik = c.mik;
        l.ba = c.ba;
        l.tutar = Currency::fromRaw(c.raw);
        QByteArray bytes;
        ASSERT_TRUE(encodeVoucherTransferLine(l, &bytes));
        EXPECT_EQ(bytes.toHex(' '), hex(c.bytes).toHex(' '));
        const VoucherTransferLine back = decodeVoucherTransferLine(bytes);
        // Short texts come back padded with blanks, so they are trimmed before being compared with
        // the text cut to its width.
        EXPECT_EQ(back.kod.trimmed(), l.kod.left(15));
        EXPECT_EQ(back.aciklama.trimmed(), l.aciklama.left(35).trimmed());
        EXPECT_EQ(back.mik, c.mik);
        EXPECT_EQ(back.tutar, l.tutar);
    }
}

// A character outside the single-byte code page makes the encoder fail.
TEST_F(VoucherTransferFileTest, TextTheCodePageCannotHoldIsRefusedNamingTheField)
{
    VoucherTransferLine l;
    l.kod = u"100"_s;
    l.aciklama = u"ödeme ✓"_s;
    QByteArray bytes;
    QString error;
    EXPECT_FALSE(encodeVoucherTransferLine(l, &bytes, &error));
    // A refused record leaves the output untouched, and the error message begins with the field
    // name.
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(error.startsWith(u"aciklama"_s)) << error.toStdString();
}

TEST_F(VoucherTransferFileTest, FixturePairReadsAndWritesBackByteForByte)
{
    const QByteArray headerFile = fixtureBytes(u"fistransfer1.hex"_s);
    const QByteArray lineFile = fixtureBytes(u"fistransfer2.hex"_s);
    // Two 77-byte header records and three 67-byte line records.
    ASSERT_EQ(headerFile.size(), 2 * 77);
    ASSERT_EQ(lineFile.size(), 3 * 67);

    const QList<VoucherTransferHeader> headers = decodeVoucherTransferHeaders(headerFile);
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[0].fisno, 12);
    EXPECT_EQ(headers[0].fistip, 3);
    EXPECT_EQ(headers[0].tarih, QDate(2024, 3, 15));
    EXPECT_EQ(headers[0].ack.trimmed(), u"ŞUBAT SATIŞLARI çğıöşü İĞÜŞÖÇ"_s);
    EXPECT_EQ(headers[0].borc.toText(), u"1234567.8912"_s);
    EXPECT_EQ(headers[1].borc.toText(), u"0.1"_s);
    EXPECT_EQ(headers[1].basrec, 3);
    EXPECT_EQ(headers[1].tarih, QDate(2024, 1, 1));

    QByteArray written;
    for (const VoucherTransferHeader &h : headers)
        ASSERT_TRUE(encodeVoucherTransferHeader(h, &written));
    // The encoder appends to its output array, so encoding each decoded record in order must
    // rebuild the fixture exactly.
    EXPECT_EQ(written, headerFile);

    QByteArray lines;
    for (int i = 0; i < 3; ++i) {
        // Line records are cut out by hand at multiples of 67 and decoded one at a time.
        const VoucherTransferLine l = decodeVoucherTransferLine(lineFile.mid(i * 67, 67));
        ASSERT_TRUE(l.valid);
        if (i == 0) {
            EXPECT_EQ(l.kod.trimmed(), u"120-01-001"_s);
            EXPECT_EQ(l.aciklama.trimmed(), u"Müşteri ödemesi İĞŞ"_s);
            EXPECT_EQ(l.tutar.toText(), u"1234567.8912"_s);
        }
        if (i == 1) {
            EXPECT_EQ(l.mik, -1.0);
        }
        ASSERT_TRUE(encodeVoucherTransferLine(l, &lines));
    }
    EXPECT_EQ(lines, lineFile);
}

TEST_F(VoucherTransferFileTest, HundredByteHeaderFileListsOneVoucher)
{
    // 100 bytes hold one full 77-byte record and a 23-byte remainder. Only the full record is
    // listed.
    QByteArray file = fixtureBytes(u"fistransfer1.hex"_s).left(100);
    const QString path = tempDir() + u"kisa1.tmp"_s;
    writeBytes(path, file);
    QList<VoucherTransferHeader> rows;
    ASSERT_EQ(LoadTransferHeaders(path, &rows), HeaderFileRead::Read);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].fisno, 12);
    // A missing file reports Missing and empties the list, which held one row before this call.
    EXPECT_EQ(LoadTransferHeaders(tempDir() + u"yok1.tmp"_s, &rows), HeaderFileRead::Missing);
    EXPECT_TRUE(rows.isEmpty());
}

// Every amount, including 0.0001 and the largest with four decimals, must decode to the same
// Currency it was encoded from.
TEST_F(VoucherTransferFileTest, AmountsComeBackExactAndUnreadableValuesAreMarked)
{
    for (const char16_t *text : {u"0.1", u"1234567.8912", u"0.0001", u"99999999999.9999", u"250"}) {
        const Currency amount = *Currency::fromText(QString::fromUtf16(text));
        VoucherTransferLine l;
        l.kod = u"100"_s;
        l.tutar = amount;
        QByteArray bytes;
        ASSERT_TRUE(encodeVoucherTransferLine(l, &bytes));
        EXPECT_EQ(decodeVoucherTransferLine(bytes).tutar, amount) << QString::fromUtf16(text).toStdString();
    }
    // A NaN amount is no amount.
    VoucherTransferLine l;
    QByteArray bytes;
    ASSERT_TRUE(encodeVoucherTransferLine(l, &bytes));
    // Offset 59 is tutar, after 15 + 35 + 8 + 1 bytes of kod, aciklama, mik and ba.
    bytes.replace(59, 8, hex("000000000000F87F"));
    EXPECT_FALSE(decodeVoucherTransferLine(bytes).valid);
}

// Amounts went out as double(raw) / 10000, rounded twice: above 2^53
// ten-thousandths 61,742,587,296,125 came back as 61,742,587,296,125.01.
TEST_F(VoucherTransferFileTest, LargeAmountsComeBackUnchangedOrAreRefused)
{
    // Returns 1 when the line was written and decoded, 0 when it was refused with nothing written,
    // and -1 when it was refused but bytes were still left in the output.
    auto throughLine = [](Currency amount, Currency *back, QString *error) {
        VoucherTransferLine l;
        l.kod = u"100"_s;
        l.tutar = amount;
        QByteArray bytes;
        if (!encodeVoucherTransferLine(l, &bytes, error))
            return bytes.isEmpty() ? 0 : -1;
        *back = decodeVoucherTransferLine(bytes).tutar;
        return 1;
    };
    QList<Currency> amounts;
    // This list covers amounts at and just above 2^53 ten-thousandths (900719925474.0992 is
    // 9,007,199,254,740,992 raw). It also includes 922337203685477, whose raw value
    // 9,223,372,036,854,770,000 is just below the int64 maximum, and amounts with fewer than four
    // decimals.
    for (const char *text : {"61742587296125", "-61742587296125", "900719925474.0992",
                             "900719925474.0997", "61742587296125.01", "1234567890.12",
                             "99999999999.9999", "922337203685477", "0.01"})
        amounts << *Currency::fromText(QString::fromLatin1(text));
    // The loop adds eleven more values, starting from Currency::fromUnits(10^13) and rising in
    // steps of 8,999,999,999 while below 10^14.
    for (int64_t units = 10000000000000; units < 100000000000000; units += 8999999999)
        amounts << Currency::fromUnits(units);
    for (const Currency &a : amounts) {
        Currency back;
        QString error;
        ASSERT_EQ(throughLine(a, &back, &error), 1) << a.toText().toStdString() << error.toStdString();
        EXPECT_EQ(back, a) << a.toText().toStdString();
        VoucherTransferHeader h;
        h.borc = a;
        h.alacak = -a;
        QByteArray bytes;
        // The same amount goes through both double fields of the header, once positive and once
        // negated.
        ASSERT_TRUE(encodeVoucherTransferHeader(h, &bytes));
        EXPECT_EQ(decodeVoucherTransferHeader(bytes).borc, a);
        EXPECT_EQ(decodeVoucherTransferHeader(bytes).alacak, -a);
    }

    // A fourth decimal a double cannot carry at this size (just above 2^53
    // ten-thousandths .0993 has the double of .0992): nothing is written
    // and the field is named.
    Currency back;
    QString error;
    // Being refused here means the lambda returns 0, so nothing was written.
    EXPECT_EQ(throughLine(*Currency::fromText(u"900719925474.0993"), &back, &error), 0);
    const Currency lost = *Currency::fromText(u"61742587296125.0001");
    EXPECT_EQ(throughLine(lost, &back, &error), 0);
    // The error gives the field name and then the amount as text.
    EXPECT_TRUE(error.startsWith(u"tutar: 61742587296125.0001"_s)) << error.toStdString();
    VoucherTransferHeader h;
    h.alacak = lost;
    QByteArray bytes;
    // Header amounts are checked in the same way, and the error names alacak.
    EXPECT_FALSE(encodeVoucherTransferHeader(h, &bytes, &error));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(error.startsWith(u"alacak: "_s)) << error.toStdString();
}

TEST_F(VoucherTransferFileTest, BaseOfAChosenFileAndTypeNames)
{
    // The base drops the extension and the last character of the chosen file name. The header and
    // line files are then base + "1.tmp" and base + "2.tmp".
    EXPECT_EQ(TransferBaseOfPath(u"/home/ali/aktar/fisler.tmp"_s), u"/home/ali/aktar/fisle"_s);
    EXPECT_EQ(transferHeaderPath(u"/home/ali/aktar/fisle"_s), u"/home/ali/aktar/fisle1.tmp"_s);
    EXPECT_EQ(transferLinePath(u"/home/ali/aktar/fisle"_s), u"/home/ali/aktar/fisle2.tmp"_s);
    EXPECT_EQ(VoucherTypeName(4), u"Yansıtma"_s);
    // Type 9 gives the same name that VoucherTypeOfName maps to 5.
    EXPECT_EQ(VoucherTypeName(9), u"Kapanış"_s);
    EXPECT_EQ(VoucherTypeOfName(u"Kapanış"_s), 5);
    EXPECT_EQ(VoucherTypeOfName(u"Mahsup"_s), 3);
    // An unknown name falls back to 3, the same type as Mahsup.
    EXPECT_EQ(VoucherTypeOfName(u"başka"_s), 3);
}

} // namespace
