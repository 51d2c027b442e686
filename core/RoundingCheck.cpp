// The correction of one voucher line's amount with its voucher's totals;
// see the header.
#include "core/RoundingCheck.h"

#include "core/CompanyDatabase.h"
#include "core/NumberEntry.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"

#include <QLocale>

std::optional<Currency> CorrectLineAmount(Currency stored)
{
    try {
        return RoundAmount(stored);
    } catch (const CurrencyOverflow &) {
        return std::nullopt;
    }
}

std::optional<QSet<int64_t>> ReadRealAmountLines()
{
    QSet<int64_t> lines;
    const bool read = TryStreamQuery(
        gDatabase,
        QStringLiteral("SELECT rowid, %1 FROM fistra WHERE typeof(tutar) = 'real'").arg(LineAmountColumnsSql()),
        {}, LineAmountTypes(), [&](const db::RowValues &v) {
            // Not a whole amount, or none at all.
            if (LineAmountOf(v, 1).real)
                lines.insert(v[0].toInt64());
            return true;
        });
    if (!read)
        return std::nullopt;
    return lines;
}

LineAmountFinding ExamineLineAmount(const QSet<int64_t> &realLines)
{
    const Currency read = ReadField(gFistraRs, QStringLiteral("tutar")).toCurrency();
    // A line stored whole, as it reads.
    const auto whole = [&read] {
        LineAmountFinding f;
        f.stored = read.toText();
        f.correct = CorrectLineAmount(read);
        f.differs = f.correct && *f.correct != read;
        return f;
    };
    const int64_t rowid = CurrentRowid(gFistraRs);
    if (!realLines.contains(rowid))
        return whole();
    // The line's voucher as it is now: another computer may have written
    // the line again since the walk began.
    std::vector<std::pair<int64_t, LineAmount>> lines;
    const int32_t voucher = ReadField(gFistraRs, QStringLiteral("fisno")).toLong();
    const WholeAmounts made = ReadWholeLineAmounts(voucher, lines);
    if (made == WholeAmounts::ReadFailed) {
        LineAmountFinding f;
        f.stored = read.toText();
        f.readFailed = true;
        return f;
    }
    for (const auto &[line, amount] : lines) {
        if (line != rowid || !amount.real)
            continue;
        LineAmountFinding f;
        f.stored = QString::number(shiftDecimalPoint(*amount.real, -4), 'f',
                                   QLocale::FloatingPointShortest);
        if (made != WholeAmounts::Done) {
            f.readFailed = true;
            f.refusal = WholeAmountsRefusal(voucher, made);
            return f;
        }
        f.correct = CorrectLineAmount(amount.whole);
        f.differs = f.correct.has_value();
        return f;
    }
    return whole(); // stored whole by now, or moved to another voucher
}

bool CorrectVoucherLine(Currency amount)
{
    if (IsEof(gFistraRs) || IsBof(gFistraRs))
        return false;
    const int32_t voucher = ReadField(gFistraRs, QStringLiteral("fisno")).toLong();
    Transaction work(gDatabase);
    if (!work.isActive() || !TryEdit(gFistraRs))
        return false;
    WriteField(gFistraRs, QStringLiteral("tutar"), FieldValue(amount));
    if (!TryUpdate(gFistraRs))
        return false;
    // A line without a header has no totals to follow it; a header that
    // cannot be read is no reason to store the line without its totals.
    const bool hasHeader = SeekVoucher(voucher);
    if (!hasHeader && LastMoveFailed(gFisgenRs))
        return false;
    if (hasHeader) {
        Currency debit, credit;
        if (!StoredVoucherSums(voucher, &debit, &credit) || !TryEdit(gFisgenRs))
            return false;
        WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(debit));
        WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(credit));
        if (!TryUpdate(gFisgenRs))
            return false;
    }
    return work.commit();
}
