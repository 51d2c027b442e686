// The codec of bilanco.dat; see the header.
#include "statements/BalanceSheetFile.h"

#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "platform/Codepage1254.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Byte offsets inside a 72-byte record: the class digit sits at 0, the code fills 1..5, the name
// 6..55, the previous amount 56..63 and the current amount 64..71.
constexpr int kCodeAt = 1;
constexpr int kNameAt = 6;
constexpr int kPreviousAt = 56;
constexpr int kCurrentAt = 64;

// Text of a field: cut to width, then blank-padded.
bool putText(QByteArray &record, int at, int width, const QString &text)
{
    // The text is cut to width before padding, so with code page 1254, one byte per character, the
    // encoded bytes fill exactly width bytes of the record.
    QByteArray bytes;
    if (!cp1254::encode(text.left(width).leftJustified(width, u' '), &bytes))
        return false;
    std::copy(bytes.cbegin(), bytes.cend(), record.begin() + at);
    return true;
}

QString takeText(const char *record, int at, int width)
{
    // Only trailing blanks are removed; leading blanks are kept, so a code stored with indentation
    // keeps it.
    QString text = cp1254::decode(QByteArray(record + at, width));
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    text.truncate(end);
    return text;
}

} // namespace

bool EncodeBalanceSheetLines(const BalanceSheetLines &lines, QByteArray *out, QString *error)
{
    // The buffer is exactly 600 × 72 = 43200 bytes, and every record overwrites its slot.
    QByteArray bytes(kBalanceSheetFileSize, '\0');
    for (int n = 1; n <= kBalanceSheetLineCount; ++n) {
        const BalanceSheetLine &l = lines[size_t(n)];
        QByteArray record(kBalanceSheetRecordSize, '\0');
        record[0] = char(l.classDigit);
        if (!putText(record, kCodeAt, kBalanceSheetCodeWidth, l.code)
            || !putText(record, kNameAt, kBalanceSheetNameWidth, l.name)) {
            *error = QStringLiteral("Bilanco Kayıt Hatası\n%1 satırında dosyaya yazılamayan karakter var: %2")
                         .arg(l.code, l.name);
            return false;
        }
        // The amounts go out as 64-bit little-endian whatever the host's byte order, so the file
        // reads the same on any machine.
        qToLittleEndian<qint64>(l.previous.raw(), record.data() + kPreviousAt);
        qToLittleEndian<qint64>(l.current.raw(), record.data() + kCurrentAt);
        std::copy(record.cbegin(), record.cend(), bytes.begin() + (n - 1) * kBalanceSheetRecordSize);
    }
    *out = bytes;
    return true;
}

bool DecodeBalanceSheetLines(const QByteArray &bytes, BalanceSheetLines &lines)
{
    // Integer division drops a trailing partial record: 43210 bytes give 600 records, and 700
    // bytes give 9.
    const qsizetype count = bytes.size() / kBalanceSheetRecordSize;
    if (count > kBalanceSheetLineCount)
        return false;
    // read starts as a copy, so lines beyond the last whole record keep their old values.
    BalanceSheetLines read = lines;
    for (qsizetype n = 1; n <= count; ++n) {
        const char *record = bytes.constData() + (n - 1) * kBalanceSheetRecordSize;
        BalanceSheetLine &l = read[size_t(n)];
        l.classDigit = uint8_t(record[0]);
        l.code = takeText(record, kCodeAt, kBalanceSheetCodeWidth);
        l.name = takeText(record, kNameAt, kBalanceSheetNameWidth);
        l.previous = Currency::fromRaw(qFromLittleEndian<qint64>(record + kPreviousAt));
        l.current = Currency::fromRaw(qFromLittleEndian<qint64>(record + kCurrentAt));
    }
    lines = read;
    return true;
}

QString BalanceSheetFilePath()
{
    return CompanyFilePath(QStringLiteral("bilanco.dat"));
}

bool BalanceSheetFileExists()
{
    const QFileInfo info(BalanceSheetFilePath());
    // A file of exactly 720 bytes, ten whole records, is not offered; it takes at least 721.
    return info.isFile() && info.size() > kBalanceSheetOfferSize;
}

bool WriteBalanceSheetFile(const BalanceSheetState &state, QString *error)
{
    QByteArray bytes;
    // Encoding comes before writing, so a character code page 1254 cannot hold leaves the file
    // untouched and keeps the encoder's message.
    if (!EncodeBalanceSheetLines(state.lines, &bytes, error))
        return false;
    if (!writeWholeFile(BalanceSheetFilePath(), bytes)) {
        *error = QStringLiteral("Bilanco Kayıt Hatası");
        return false;
    }
    return true;
}

bool ReadBalanceSheetFile(BalanceSheetState &state)
{
    QFile file(BalanceSheetFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A read that stops partway is caught here rather than decoded short.
    if (file.error() != QFileDevice::NoError)
        return false;
    // Decoding and summing work on a copy; state is assigned only when both succeed.
    BalanceSheetState read = state;
    if (!DecodeBalanceSheetLines(bytes, read.lines))
        return false;
    try {
        SumBalanceSheetTotals(read);
    } catch (const CurrencyOverflow &) {
        return false;
    }
    state = read;
    return true;
}
