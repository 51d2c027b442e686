// The automatic-calculation definitions; see the header.
#include "vouchers/AutoCalcDefinitions.h"

#include "core/ProgramState.h"
#include "platform/Codepage1254.h"
#include "platform/SafeFile.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

// Zero-initialised, so every line's last result starts at zero.
std::array<std::array<Currency, kAutoCalcLines>, kAutoCalcDefinitions> gAutoCalcResults{};

namespace {

// Ten records of 260 bytes make 2600 bytes. Any other size is treated as a damaged file.
constexpr int kFileSize = kAutoCalcDefinitions * kAutoCalcRecordSize;
// The title takes 20 bytes and the ten descriptions take 10 × 20 = 200 bytes, so the rates begin
// at byte 220.
constexpr int kRatesAt = 220;

bool putText(QByteArray &record, int at, const QString &text)
{
    QByteArray bytes;
    // Only the first 20 characters are encoded. A character code page 1254 cannot write fails the
    // whole record.
    if (!cp1254::encode(text.left(kAutoCalcTextLength), &bytes))
        return false;
    // The encoded bytes are cut again in case they run past 20. Short texts are then padded with
    // spaces to exactly 20.
    bytes = bytes.left(kAutoCalcTextLength);
    bytes.append(QByteArray(kAutoCalcTextLength - int(bytes.size()), ' '));
    record.replace(at, kAutoCalcTextLength, bytes);
    return true;
}

QString getText(const QByteArray &record, int at)
{
    // trimmed() removes the blank padding, and it also removes any leading and trailing spaces the
    // text itself had.
    return cp1254::decode(record.mid(at, kAutoCalcTextLength)).trimmed();
}

QByteArray blankFile()
{
    QByteArray record;
    EncodeAutoCalcDefinition(AutoCalcDefinition{}, record);
    // A single empty definition, encoded with blank texts and zero rates, repeated ten times.
    return record.repeated(kAutoCalcDefinitions);
}

// The file's bytes, rebuilt blank when it is missing or not ten records
// long; nullopt when it could not be read or rebuilt, *error (when given)
// naming it with the system's reason.
std::optional<QByteArray> fileBytes(QString *error = nullptr)
{
    const QString path = AutoCalcDefinitionsPath();
    QByteArray bytes;
    if (readWholeFile(path, &bytes, error) == WholeFileRead::Failed)
        return std::nullopt;
    // A missing file passes the read and then fails this size test, so it is written out blank
    // here.
    if (bytes.size() != kFileSize) {
        bytes = blankFile();
        if (!writeWholeFile(path, bytes, error))
            return std::nullopt;
    }
    return bytes;
}

// value rounded half up to whole units, when it fits the amount range.
std::optional<Currency> wholeUnits(long double value)
{
    // Rounds half up, for example 2.5 to 3 and -2.5 to -2.
    const long double units = std::floor(value + 0.5L);
    // The negated test also refuses NaN, since every comparison with NaN is false.
    if (!(std::fabs(units) < 900000000000000.0L))
        return std::nullopt;
    return Currency::fromUnits(int64_t(units));
}

} // namespace

bool EncodeAutoCalcDefinition(const AutoCalcDefinition &d, QByteArray &record)
{
    // The record starts as all zero bytes; every text slot and rate slot is then written over it.
    record = QByteArray(kAutoCalcRecordSize, '\0');
    if (!putText(record, 0, d.Title))
        return false;
    for (int k = 0; k < kAutoCalcLines; ++k) {
        if (!putText(record, kAutoCalcTextLength * (k + 1), d.Description[size_t(k)]))
            return false;
        qToLittleEndian<float>(d.Rate[size_t(k)], record.data() + kRatesAt + 4 * k);
    }
    return true;
}

AutoCalcDefinition DecodeAutoCalcDefinition(const QByteArray &record)
{
    AutoCalcDefinition d;
    // A record that is too short gives an empty definition with zero rates.
    if (record.size() < kAutoCalcRecordSize)
        return d;
    d.Title = getText(record, 0);
    for (int k = 0; k < kAutoCalcLines; ++k) {
        d.Description[size_t(k)] = getText(record, kAutoCalcTextLength * (k + 1));
        d.Rate[size_t(k)] = qFromLittleEndian<float>(record.constData() + kRatesAt + 4 * k);
    }
    return d;
}

QString AutoCalcDefinitionsPath()
{
    return gProgramPath + QStringLiteral("otohesap.dat");
}

bool ReadAutoCalcDefinition(int n, AutoCalcDefinition &d, QString *error)
{
    // An out-of-range n fails without touching the file, so nothing is rebuilt for it.
    if (n < 1 || n > kAutoCalcDefinitions)
        return false;
    const auto bytes = fileBytes(error);
    if (!bytes)
        return false;
    // Record n begins at (n - 1) × 260 bytes.
    d = DecodeAutoCalcDefinition(bytes->mid(qsizetype(n - 1) * kAutoCalcRecordSize, kAutoCalcRecordSize));
    return true;
}

bool WriteAutoCalcDefinition(int n, const AutoCalcDefinition &d)
{
    if (n < 1 || n > kAutoCalcDefinitions)
        return false;
    QByteArray record;
    // Encoding is done first, so a text that cannot be written leaves the file untouched.
    if (!EncodeAutoCalcDefinition(d, record))
        return false;
    // If the file was missing or the wrong size, fileBytes has just rebuilt it blank, and the
    // other nine records are then blank too.
    auto bytes = fileBytes();
    if (!bytes)
        return false;
    bytes->replace(qsizetype(n - 1) * kAutoCalcRecordSize, kAutoCalcRecordSize, record);
    return writeWholeFile(AutoCalcDefinitionsPath(), *bytes);
}

void resetProgramState_autoCalc()
{
    gAutoCalcResults = {};
}

bool RecomputeAutoCalc(const AutoCalcDefinition &d, int n, int j, Currency amount)
{
    if (n < 1 || n > kAutoCalcDefinitions || j < 1 || j > kAutoCalcLines)
        return false;
    // Only the rate of the typed line is tested here; the negated test also refuses NaN.
    const long double rate = d.Rate[size_t(j - 1)];
    if (!(rate > 0))
        return false;
    // The raw value is converted to whole currency units for the long double arithmetic.
    const long double a = (long double)amount.raw() / Currency::kScale;
    // For example, 50 typed on a line with rate 5 gives a base of 50 × 100 ÷ 5 = 1000.
    const auto base = wholeUnits(a * 100 / rate);
    if (!base)
        return false;
    // Results are built in a copy, so a failure partway through leaves gAutoCalcResults unchanged.
    std::array<Currency, kAutoCalcLines> lines = gAutoCalcResults[size_t(n - 1)];
    const long double b = (long double)base->raw() / Currency::kScale;
    for (int k = 0; k < kAutoCalcLines; ++k) {
        const long double r = d.Rate[size_t(k)];
        // Lines without a positive rate keep the values they already had in the copy.
        if (!(r > 0))
            continue;
        const auto line = wholeUnits(r * b / 100);
        if (!line)
            return false;
        // Continuing the example, a line with rate 18 gets 18 × 1000 ÷ 100 = 180.
        lines[size_t(k)] = *line;
    }
    // Stored only after every line has been computed.
    gAutoCalcResults[size_t(n - 1)] = lines;
    return true;
}
