// The account transfer record codec; the layout is in the header.
#include "core/AccountTransferRecord.h"

#include "platform/Codepage1254.h"
#include "platform/SafeFile.h"

#include <QFile>

namespace {

// One field's place in the 92-byte record: the member it fills, its byte offset, its width and the
// name an encoding error reports.
struct FieldLayout {
    QString AccountTransferRecord::*member;
    int offset;
    int size;
    const char *name;
};

// Kept in offset order, the offsets and widths tile the record with no gap (0+15, 15+1, 16+35,
// 51+35, 86+4, 90+1, 91+1 = 92). Decode, fit and encode all walk this one table.
constexpr FieldLayout kFields[] = {
    {&AccountTransferRecord::kod, 0, 15, "kod"},
    {&AccountTransferRecord::tip, 15, 1, "tip"},
    {&AccountTransferRecord::isim, 16, 35, "isim"},
    {&AccountTransferRecord::yisim, 51, 35, "yisim"},
    {&AccountTransferRecord::grup, 86, 4, "grup"},
    {&AccountTransferRecord::tur, 90, 1, "tur"},
    {&AccountTransferRecord::calisma, 91, 1, "calisma"},
};

} // namespace

AccountTransferRecord decodeAccountTransferRecord(const QByteArray &bytes)
{
    AccountTransferRecord r;
    // mid clamps at the end of the array, so bytes shorter than 92 give short or empty fields
    // rather than a failure. Padding blanks are kept as they stand.
    for (const FieldLayout &f : kFields)
        r.*(f.member) = cp1254::decode(bytes.mid(f.offset, f.size));
    return r;
}

AccountTransferRecord fitAccountTransferRecord(const AccountTransferRecord &record)
{
    AccountTransferRecord r = record;
    // left leaves a shorter value unchanged. For example, an 8-character group "12345678" becomes
    // "1234".
    for (const FieldLayout &f : kFields)
        r.*(f.member) = (r.*(f.member)).left(f.size);
    return r;
}

bool encodeAccountTransferRecord(const AccountTransferRecord &record, QByteArray *out,
                                 QString *error)
{
    // Cleared first, so any refusal leaves *out empty.
    out->clear();
    // Starting from 92 blanks pads every shorter field on the right, because replace only
    // overwrites the field's own bytes.
    QByteArray bytes(kAccountTransferRecordSize, ' ');
    for (const FieldLayout &f : kFields) {
        QByteArray field;
        // The encoded byte count is what must fit. For example, a 16-character kod is refused
        // here, with *error set to the name followed by the quoted value, as in kod: "...".
        if (!cp1254::encode(record.*(f.member), &field) || field.size() > f.size) {
            if (error)
                *error = QStringLiteral("%1: \"%2\"")
                             .arg(QString::fromLatin1(f.name), record.*(f.member));
            return false;
        }
        // Replacing field.size() bytes with field.size() bytes keeps the array at exactly 92.
        bytes.replace(f.offset, field.size(), field);
    }
    *out = bytes;
    return true;
}

bool readAccountTransferFile(const QString &path, QList<AccountTransferRecord> *records,
                             QString *error)
{
    records->clear();
    QFile file(path);
    // The lambda reads the file's errorString when a step fails, so the reason given is the one
    // from that step.
    const auto failed = [&] {
        if (error)
            *error = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::ReadOnly))
        return failed();
    const QByteArray all = file.readAll();
    // readAll returns whatever it got, so the error is checked afterwards to catch a read that
    // stopped partway.
    if (file.error() != QFileDevice::NoError)
        return failed();
    // Integer division drops a short tail. For example, 200 bytes give 2 records, and the last 16
    // bytes are ignored.
    const qsizetype count = all.size() / kAccountTransferRecordSize;
    records->reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        records->append(decodeAccountTransferRecord(
            all.mid(i * kAccountTransferRecordSize, kAccountTransferRecordSize)));
    return true;
}

bool writeAccountTransferFile(const QString &path, const QList<AccountTransferRecord> &records,
                              QString *error)
{
    QByteArray all;
    all.reserve(records.size() * kAccountTransferRecordSize);
    for (const AccountTransferRecord &r : records) {
        QByteArray bytes;
        // The first record that cannot be encoded stops the write before anything touches the
        // file.
        if (!encodeAccountTransferRecord(r, &bytes, error))
            return false;
        all.append(bytes);
    }
    return writeWholeFile(path, all, error);
}
