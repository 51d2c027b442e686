// The correction of one voucher line's amount with its voucher's totals;
// see the header.
#include "core/RoundingCheck.h"

#include "core/CompanyDatabase.h"
#include "core/NumberEntry.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"

#include <QLocale>

#include <algorithm>

std::optional<Currency> CorrectLineAmount(Currency stored)
{
    try {
        return RoundAmount(stored);
    } catch (const CurrencyOverflow &) {
        return std::nullopt;
    }
}

std::optional<RealAmountLines> ReadRealAmountLines()
{
    RealAmountLines real;
    const bool read = TryStreamQuery(
        gDatabase,
        QStringLiteral("SELECT rowid, %1 FROM fistra WHERE typeof(tutar) = 'real'").arg(LineAmountColumnsSql()),
        {}, LineAmountTypes(), [&](const db::RowValues &v) {
            // Not a whole amount, or none at all.
            if (LineAmountOf(v, 1).real)
                real.lines.insert(v[0].toInt64());
            return true;
        });
    if (!read)
        return std::nullopt;
    return real;
}

namespace {

using VoucherAmounts = std::vector<std::pair<int64_t, LineAmount>>;

// The same lines in the same order, each as stored alike.
bool sameLines(const VoucherAmounts &a, const VoucherAmounts &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const auto &x, const auto &y) {
        return x.first == y.first && x.second.sameStored(y.second);
    });
}

} // namespace

LineAmountFinding ExamineLineAmount(RealAmountLines &real)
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
    if (!real.lines.contains(rowid))
        return whole();
    // The line's voucher as it is now: another computer may have written
    // its lines since its whole amounts were worked out, or since the walk
    // began.
    const int32_t voucher = ReadField(gFistraRs, QStringLiteral("fisno")).toLong();
    VoucherAmounts now;
    Currency debitSum, creditSum;
    if (!ReadVoucherLineAmounts(voucher, now, &debitSum, &creditSum)) {
        LineAmountFinding f;
        f.stored = read.toText();
        f.readFailed = true;
        return f;
    }
    WholeAmounts made = WholeAmounts::Done;
    auto kept = real.vouchers.find(voucher);
    const bool same = kept != real.vouchers.end() && sameLines(kept->lines, now);
    if (!same || kept->rework) {
        // After a "Hayır" alone, the sums the shares were to keep; after
        // another computer's change, the voucher's sums as they are now.
        const Currency debit = same ? kept->debitSum : debitSum;
        const Currency credit = same ? kept->creditSum : creditSum;
        for (auto &[line, amount] : now)
            amount.kept = real.declined.contains(line);
        made = WholeLineAmounts(now, debit, credit);
        if (made == WholeAmounts::Unreachable && same) {
            // The declined REALs leave the rest no whole amounts that keep
            // the sums: the rest take the shares worked out before.
            kept->rework = false;
            made = WholeAmounts::Done;
        } else if (made == WholeAmounts::Done) {
            kept = real.vouchers.insert(voucher, {now, debit, credit, false});
        } else {
            real.vouchers.remove(voucher);
        }
    }
    for (const auto &[line, amount] : now) {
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
        const auto share = std::find_if(kept->lines.cbegin(), kept->lines.cend(),
                                        [rowid](const auto &l) { return l.first == rowid; });
        f.correct = CorrectLineAmount(share->second.whole);
        f.differs = f.correct.has_value();
        return f;
    }
    return whole(); // stored whole by now, or moved to another voucher
}

void DeclineLineAmount(RealAmountLines &real)
{
    const int64_t rowid = CurrentRowid(gFistraRs);
    if (!real.lines.contains(rowid))
        return;
    real.declined.insert(rowid);
    const auto kept = real.vouchers.find(ReadField(gFistraRs, QStringLiteral("fisno")).toLong());
    if (kept != real.vouchers.end())
        kept->rework = true;
}

bool CorrectVoucherLine(Currency amount, RealAmountLines &real)
{
    if (IsEof(gFistraRs) || IsBof(gFistraRs))
        return false;
    const int32_t voucher = ReadField(gFistraRs, QStringLiteral("fisno")).toLong();
    const int64_t rowid = CurrentRowid(gFistraRs);
    Transaction work(gDatabase);
    if (!work.isActive())
        return false;
    // A share goes only onto the voucher it was worked out for: the line's
    // own record is compared at its write, the others here.
    const auto kept = real.vouchers.find(voucher);
    const auto line = kept == real.vouchers.end()
                          ? VoucherAmounts::iterator()
                          : std::find_if(kept->lines.begin(), kept->lines.end(),
                                         [rowid](const auto &l) { return l.first == rowid; });
    if (kept != real.vouchers.end() && line != kept->lines.end() && line->second.real) {
        VoucherAmounts now;
        Currency debitSum, creditSum;
        if (!ReadVoucherLineAmounts(voucher, now, &debitSum, &creditSum) || !sameLines(kept->lines, now))
            return false;
    }
    if (!TryEdit(gFistraRs))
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
    if (!work.commit())
        return false;
    // The line as the file now holds it; a voucher kept without it has
    // had a line moved in, and is worked out again at its next REAL line.
    if (kept != real.vouchers.end()) {
        if (line == kept->lines.end()) {
            real.vouchers.erase(kept);
        } else {
            LineAmount &l = line->second;
            l.read = l.whole = amount;
            l.real.reset();
            l.amountless = false;
        }
    }
    return true;
}
