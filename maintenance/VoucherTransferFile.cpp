// The voucher transfer record codec; the layout is in the header.
#include "maintenance/VoucherTransferFile.h"

#include "platform/Codepage1254.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

const QDate kSerialBase(1899, 12, 30);

// The largest day serial a QDate holds comfortably (year 9999).
constexpr double kMaxSerial = 2958465.0;

// Reads the eight bytes as a little-endian bit pattern and copies it into a double, so the same
// file reads the same on any host byte order.
double readDouble(const char *p)
{
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void putDouble(char *p, double v)
{
    // The inverse of readDouble: the double's bits are copied out and stored little-endian.
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    qToLittleEndian<quint64>(bits, p);
}

// The Currency nearest a stored Double; false when it is no amount.
bool amountOf(double v, Currency *out)
{
    // An infinity or NaN in a record is no amount and never reaches Currency::fromDouble.
    if (!std::isfinite(v))
        return false;
    try {
        *out = Currency::fromDouble(v);
    } catch (const CurrencyOverflow &) {
        return false;
    }
    return true;
}

QString textAt(const QByteArray &bytes, int offset, int size)
{
    return cp1254::decode(bytes.constData() + offset, size);
}

// The text cut at size, written at p (which holds blanks).
bool putText(char *p, int size, const QString &text, const char *name, QString *error)
{
    // Only the first size characters are encoded; the blanks already at p pad a shorter text, so
    // "Kasa" in the 15-byte kod leaves 11 blanks.
    if (!cp1254::encodeInto(QStringView(text).left(size), p)) {
        if (error)
            *error = QStringLiteral("%1: \"%2\" (yazılamayan karakter)").arg(QString::fromLatin1(name), text);
        return false;
    }
    return true;
}

// The amount as the double nearest it, written at offset; false when the
// double would not read back as the same amount.
bool putAmount(char *p, Currency amount, const char *name, QString *error)
{
    // A Currency whose fraction a double cannot carry would read back different, so it is refused
    // rather than written changed.
    if (!amount.roundTripsThroughDouble()) {
        if (error)
            *error = QStringLiteral("%1: %2 (aktarım dosyasında değişmeden tutulamayan tutar)")
                         .arg(QString::fromLatin1(name), amount.toText());
        return false;
    }
    putDouble(p, amount.toDouble());
    return true;
}

// Room for one record of size blanks at the end of *out; its start.
char *appendBlankRecord(QByteArray *out, int size)
{
    const qsizetype at = out->size();
    out->resize(at + size);
    char *p = out->data() + at;
    // The record starts as all blanks, so the unused tail of each text field is already the 0x20
    // padding the layout needs.
    std::memset(p, ' ', size_t(size));
    return p;
}

} // namespace

QDate dateOfDaySerial(double serial)
{
    // Serials that are not finite or lie outside the bounds give an invalid date, which decoding
    // reports as valid false.
    if (!std::isfinite(serial) || serial < -657434.0 || serial > kMaxSerial)
        return {};
    // trunc drops the time of day towards zero: serial 2.75 becomes day 2, 1 January 1900.
    return kSerialBase.addDays(qint64(std::trunc(serial)));
}

double daySerialOf(const QDate &date)
{
    // An invalid date is written as serial 0, which reads back as 30 December 1899, not as an
    // invalid date.
    return date.isValid() ? double(kSerialBase.daysTo(date)) : 0.0;
}

QString transferHeaderPath(const QString &base)
{
    return base + QStringLiteral("1.tmp");
}

QString transferLinePath(const QString &base)
{
    return base + QStringLiteral("2.tmp");
}

VoucherTransferHeader decodeVoucherTransferHeader(const QByteArray &bytes)
{
    VoucherTransferHeader h;
    const char *p = bytes.constData();
    h.fistip = uint8_t(p[0]);
    h.fisno = qFromLittleEndian<qint32>(p + 1);
    h.tarih = dateOfDaySerial(readDouble(p + 5));
    h.ack = textAt(bytes, 13, 40);
    const bool debitOk = amountOf(readDouble(p + 53), &h.borc);
    const bool creditOk = amountOf(readDouble(p + 61), &h.alacak);
    h.basrec = qFromLittleEndian<qint32>(p + 69);
    h.sonrec = qFromLittleEndian<qint32>(p + 73);
    // Every field is filled even when valid is false, so a caller can still name the voucher whose
    // record holds no value.
    h.valid = debitOk && creditOk && h.tarih.isValid();
    return h;
}

VoucherTransferLine decodeVoucherTransferLine(const QByteArray &bytes, bool withTexts)
{
    VoucherTransferLine l;
    const char *p = bytes.constData();
    if (withTexts) {
        l.kod = textAt(bytes, 0, 15);
        l.aciklama = textAt(bytes, 15, 35);
    }
    l.mik = readDouble(p + 50);
    l.ba = uint8_t(p[58]);
    // The side byte is kept as stored, any value; only the amount and the quantity decide valid.
    l.valid = amountOf(readDouble(p + 59), &l.tutar) && std::isfinite(l.mik);
    return l;
}

bool encodeVoucherTransferHeader(const VoucherTransferHeader &header, QByteArray *out,
                                 QString *error)
{
    const qsizetype at = out->size();
    char *p = appendBlankRecord(out, kVoucherTransferHeaderSize);
    p[0] = char(header.fistip);
    qToLittleEndian<qint32>(header.fisno, p + 1);
    putDouble(p + 5, daySerialOf(header.tarih));
    if (!putText(p + 13, 40, header.ack, "ack", error) || !putAmount(p + 53, header.borc, "borc", error)
        || !putAmount(p + 61, header.alacak, "alacak", error)) {
        // A refused field cuts the half-written record off again, so *out holds only whole
        // records.
        out->truncate(at);
        return false;
    }
    // The record numbers are written after the checks; they cannot fail.
    qToLittleEndian<qint32>(header.basrec, p + 69);
    qToLittleEndian<qint32>(header.sonrec, p + 73);
    return true;
}

bool encodeVoucherTransferLine(const VoucherTransferLine &line, QByteArray *out, QString *error)
{
    const qsizetype at = out->size();
    char *p = appendBlankRecord(out, kVoucherTransferLineSize);
    if (!putText(p, 15, line.kod, "kod", error) || !putText(p + 15, 35, line.aciklama, "aciklama", error)
        || !putAmount(p + 59, line.tutar, "tutar", error)) {
        out->truncate(at);
        return false;
    }
    // The quantity is written unchecked: only kod, aciklama and tutar can refuse the record.
    putDouble(p + 50, line.mik);
    p[58] = char(line.ba);
    return true;
}

QList<VoucherTransferHeader> decodeVoucherTransferHeaders(const QByteArray &file)
{
    QList<VoucherTransferHeader> headers;
    // Integer division drops a short last record: 160 bytes hold two 77-byte headers, and the 6
    // bytes left are not read.
    const qsizetype count = file.size() / kVoucherTransferHeaderSize;
    headers.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        headers.append(decodeVoucherTransferHeader(QByteArray::fromRawData(
            file.constData() + i * kVoucherTransferHeaderSize, kVoucherTransferHeaderSize)));
    return headers;
}
