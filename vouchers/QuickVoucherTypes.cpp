// The quick-voucher type records and their file; see the header.
#include "vouchers/QuickVoucherTypes.h"

#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "platform/Codepage1254.h"
#include "platform/SafeFile.h"

#include <QtEndian>

namespace {

// Offsets into the 184-byte record: code i starts at 24 + i * 15, so the ten codes end at 174,
// where the sides begin (the tenth code starts at 24 + 9 * 15 = 159).
constexpr int kNameAt = 0;
constexpr int kCounterAt = 20;
constexpr int kQuantityAt = 22;
constexpr int kCodesAt = 24;
constexpr int kCodeLength = 15;
constexpr int kSidesAt = 174;
// The ten records take 10 * 184 = 1840 bytes; anything past that is kept by
// WriteQuickVoucherTypes.
constexpr int kFileSize = kQuickVoucherTypeCount * kQuickVoucherRecordSize;

// text in code page 1254, cut to width and padded with blanks.
bool putText(QByteArray &record, int at, int width, const QString &text)
{
    // The text is cut to width characters before encoding and the bytes are cut to width again
    // after it, so the field never grows past its slot.
    QByteArray bytes;
    if (!cp1254::encode(text.left(width), &bytes))
        return false;
    bytes = bytes.left(width);
    // Padding with blanks fills the field, for example the name "Kasa" as 4 bytes plus 16 blanks,
    // so the replace below keeps the record at its size.
    bytes.append(QByteArray(width - int(bytes.size()), ' '));
    record.replace(at, width, bytes);
    return true;
}

QString getText(const QByteArray &record, int at, int width)
{
    // Trimming removes the blank padding and any blanks at either end of the stored text.
    return cp1254::decode(record.mid(at, width)).trimmed();
}

void putFlag(QByteArray &record, int at, bool set)
{
    // Set is stored as -1, the bytes FF FF; DecodeQuickVoucherType reads any non-zero value as
    // set.
    const int16_t v = set ? -1 : 0;
    qToLittleEndian<int16_t>(v, record.data() + at);
}

} // namespace

bool EncodeQuickVoucherType(const QuickVoucherType &type, QByteArray &record, QString *badField)
{
    record = QByteArray(kQuickVoucherRecordSize, '\0');
    if (!putText(record, kNameAt, kQuickVoucherNameLength, type.Name)) {
        if (badField)
            *badField = QStringLiteral("Adı");
        return false;
    }
    putFlag(record, kCounterAt, type.UseCounterAccount);
    putFlag(record, kQuantityAt, type.UseQuantity);
    for (int i = 0; i < kQuickVoucherAccounts; ++i) {
        if (!putText(record, kCodesAt + i * kCodeLength, kCodeLength, type.AccountCode[size_t(i)])) {
            if (badField)
                *badField = i < 9 ? QStringLiteral("%1. Hesap").arg(i + 1) : QStringLiteral("Kapatılan");
            return false;
        }
        // The side byte is stored as the type holds it, without any check.
        record[kSidesAt + i] = char(type.Side[size_t(i)]);
    }
    return true;
}

QuickVoucherType DecodeQuickVoucherType(const QByteArray &record)
{
    QuickVoucherType t;
    // A short or empty record gives the default type: name "Boş", both flags off, blank codes and
    // debit sides.
    if (record.size() < kQuickVoucherRecordSize)
        return t;
    t.Name = getText(record, kNameAt, kQuickVoucherNameLength);
    t.UseCounterAccount = qFromLittleEndian<int16_t>(record.constData() + kCounterAt) != 0;
    t.UseQuantity = qFromLittleEndian<int16_t>(record.constData() + kQuantityAt) != 0;
    for (int i = 0; i < kQuickVoucherAccounts; ++i) {
        t.AccountCode[size_t(i)] = getText(record, kCodesAt + i * kCodeLength, kCodeLength);
        t.Side[size_t(i)] = uint8_t(record[kSidesAt + i]);
    }
    return t;
}

QString QuickVoucherTypesPath()
{
    return CompanyFilePath(QStringLiteral("hfis.dat"));
}

bool ReadQuickVoucherTypes(QuickVoucherTypes &types, QString *error)
{
    const QString path = QuickVoucherTypesPath();
    QByteArray bytes;
    // Only a failed read stops here; an empty result goes on to be written as ten blank types.
    if (readWholeFile(path, &bytes, error) == WholeFileRead::Failed)
        return false;
    if (bytes.isEmpty()) {
        types = QuickVoucherTypes{};
        // The types are already reset to blanks even when that first write fails and false comes
        // back.
        return WriteQuickVoucherTypes(types, nullptr, nullptr, error) == QuickTypesWrite::Written;
    }
    for (int n = 0; n < kQuickVoucherTypeCount; ++n)
        types[size_t(n)] = DecodeQuickVoucherType(
            bytes.mid(qsizetype(n) * kQuickVoucherRecordSize, kQuickVoucherRecordSize));
    return true;
}

QuickTypesWrite WriteQuickVoucherTypes(const QuickVoucherTypes &types, int *badType,
                                       QString *badField, QString *error)
{
    QByteArray bytes;
    bytes.reserve(kFileSize);
    for (int n = 0; n < kQuickVoucherTypeCount; ++n) {
        QByteArray record;
        // The first type that cannot be encoded stops the save; *badType is 1-based, and nothing
        // is written.
        if (!EncodeQuickVoucherType(types[size_t(n)], record, badField)) {
            if (badType)
                *badType = n + 1;
            return QuickTypesWrite::BadText;
        }
        bytes += record;
    }
    // What a longer file holds after the ten records stays: a file that
    // cannot be read now is not written over without it.
    const QString path = QuickVoucherTypesPath();
    QByteArray old;
    // The old file is read before writing so its bytes after 1840 can be appended; mid(1840) is
    // empty when the file is no longer than the records.
    if (readWholeFile(path, &old, error) == WholeFileRead::Failed)
        return QuickTypesWrite::Failed;
    bytes += old.mid(kFileSize);
    return writeWholeFile(path, bytes, error) ? QuickTypesWrite::Written : QuickTypesWrite::Failed;
}
