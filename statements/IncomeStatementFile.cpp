// The saved income statement; see the header.
#include "statements/IncomeStatementFile.h"

#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "platform/Codepage1254.h"
#include "platform/MessageSeam.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QtEndian>

namespace {

void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

// Encodes at most the first 50 characters in code page 1254. Only after encoding succeeds does it
// blank-fill the 50-byte field and copy at most 50 bytes into it, so a failed encoding leaves the
// field untouched.
bool putText(char *at, const QString &text)
{
    QByteArray bytes;
    if (!cp1254::encode(text.left(kIncomeNameLength), &bytes))
        return false;
    memset(at, ' ', kIncomeNameLength);
    memcpy(at, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), kIncomeNameLength)));
    return true;
}

// Decodes all 50 bytes and strips only trailing blanks. Leading and inner blanks survive, and an
// all-blank field becomes an empty name.
QString getText(const char *at)
{
    QString text = cp1254::decode(QByteArray(at, kIncomeNameLength));
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

} // namespace

QString IncomeStatementFilePath() { return CompanyFilePath(QStringLiteral("gelir.dat")); }

bool EncodeIncomeStatement(const IncomeStatementModel &model, QByteArray *out, QString *error)
{
    // The buffer is zero-filled and holds all 116 records. Record i starts at i * 120, in the
    // order of IncomeStatementLineNumberAt: subtotals, then groups, then accounts.
    QByteArray bytes(kIncomeStatementLines * kIncomeRecordSize, '\0');
    for (int i = 0; i < kIncomeStatementLines; ++i) {
        const int number = IncomeStatementLineNumberAt(i);
        const IncomeStatementLine &l = model.lines[size_t(i)];
        char *r = bytes.data() + i * kIncomeRecordSize;
        qToLittleEndian<int16_t>(int16_t(number), r);
        if (!putText(r + 2, l.name) || !putText(r + 52, l.foreignName)) {
            if (error)
                *error = QStringLiteral("Tablo Kaydedilemiyor.\n%1 satırının adı bu dosyada "
                                        "saklanamayan bir harf içeriyor.")
                             .arg(number);
            return false;
        }
        qToLittleEndian<int64_t>(l.previous.raw(), r + 102);
        qToLittleEndian<int64_t>(model.shownCurrent(number).raw(), r + 110);
        qToLittleEndian<int16_t>(l.shown ? -1 : 0, r + 118);
    }
    *out = bytes;
    return true;
}

void DecodeIncomeStatement(const QByteArray &bytes, IncomeStatementModel &model)
{
    // Integer division drops a partial last record. For example, 250 bytes give 2 records and the
    // last 10 bytes are ignored.
    const qsizetype records = bytes.size() / kIncomeRecordSize;
    for (qsizetype i = 0; i < records; ++i) {
        const char *r = bytes.constData() + i * kIncomeRecordSize;
        const int number = qFromLittleEndian<int16_t>(r);
        // Unknown numbers are skipped. When a number appears twice, the later record overwrites
        // the earlier one.
        if (!IsIncomeStatementLineNumber(number))
            continue;
        IncomeStatementLine &l = model.line(number);
        l.name = getText(r + 2);
        l.foreignName = getText(r + 52);
        l.previous = Currency::fromRaw(qFromLittleEndian<int64_t>(r + 102));
        l.current = Currency::fromRaw(qFromLittleEndian<int64_t>(r + 110));
        l.shown = qFromLittleEndian<int16_t>(r + 118) != 0;
        // The code is rebuilt as the decimal number only for groups and accounts; subtotal lines
        // keep whatever code they already had.
        if (number > 6)
            l.code = QString::number(number);
    }
}

bool SaveIncomeStatement(const IncomeStatementModel &model)
{
    QByteArray bytes;
    QString error;
    if (!EncodeIncomeStatement(model, &bytes, &error)) {
        warn(error);
        return false;
    }
    if (!writeWholeFile(IncomeStatementFilePath(), bytes)) {
        warn(QStringLiteral("Tablo Kaydedilemiyor."));
        return false;
    }
    return true;
}

bool LoadIncomeStatement(IncomeStatementModel &model)
{
    QFile file(IncomeStatementFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("Tablo Alınamıyor."));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A read error after a successful open also fails, and because decoding comes after this check
    // the model stays unchanged.
    if (file.error() != QFileDevice::NoError) {
        warn(QStringLiteral("Tablo Alınamıyor."));
        return false;
    }
    DecodeIncomeStatement(bytes, model);
    // Only the computed flag is set here; the totalled flag keeps its former value.
    model.computed = true;
    return true;
}
