// The text import of postings; the file format is in the header.
#include "maintenance/PostingImport.h"

#include "accounts/AccountRules.h"
#include "accounts/NewAccount.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "platform/Codepage1254.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace {

constexpr int kFields = 7;
constexpr int kNameWidth = 35;
constexpr int kDescriptionWidth = 35;
const QString kImportDescription = QStringLiteral("Import Data");

// Currency marks that may stand before or after an amount.
bool isCurrencyMark(const QString &text)
{
    if (text.size() == 1 && text[0].category() == QChar::Symbol_Currency)
        return true;
    const QString upper = text.toUpper();
    return upper == u"TL" || upper == u"YTL" || upper == u"TRY";
}

// A number field as plain digits with an optional "." and decimals, ready
// for Currency::fromText; nullopt (*problem says why) for anything else.
// Blanks around the number and one currency mark before or after it are
// passed over. A "," is a thousands separator only: it must stand between
// groups of three digits before the "."; a comma decimal ("1500,75"), a
// stray comma ("12,34,5") or a letter ("1O0") would otherwise read as
// another number. An empty field is the empty text (0).
std::optional<QString> numberDigits(const QString &field, QString *problem)
{
    QString text = field.trimmed();
    // One currency mark, at either end.
    qsizetype lead = 0;
    while (lead < text.size() && !text[lead].isDigit() && text[lead] != u'.' && text[lead] != u','
           && !text[lead].isSpace() && text[lead] != u'-' && text[lead] != u'+')
        ++lead;
    if (lead > 0 && isCurrencyMark(text.left(lead))) {
        text = text.mid(lead).trimmed();
    } else {
        qsizetype tail = text.size();
        while (tail > 0 && !text[tail - 1].isDigit() && text[tail - 1] != u'.'
               && text[tail - 1] != u',' && !text[tail - 1].isSpace())
            --tail;
        if (tail < text.size() && isCurrencyMark(text.mid(tail)))
            text = text.left(tail).trimmed();
    }

    QString whole, decimals;
    bool point = false;
    for (const QChar c : std::as_const(text)) {
        if (c >= u'0' && c <= u'9') {
            (point ? decimals : whole) += c;
        } else if (c == u'.') {
            if (point) {
                *problem = QStringLiteral("ikinci \".\"");
                return std::nullopt;
            }
            point = true;
        } else if (c == u'-' || c == u'+') {
            *problem = QStringLiteral("işaret");
            return std::nullopt;
        } else if (c == u',') {
            if (point) {
                *problem = QStringLiteral("\".\" işaretinden sonra \",\"");
                return std::nullopt;
            }
            whole += c;
        } else if (c.isSpace()) {
            *problem = QStringLiteral("sayının içinde boşluk");
            return std::nullopt;
        } else {
            *problem = QStringLiteral("sayı olmayan karakter \"%1\"").arg(c);
            return std::nullopt;
        }
    }
    if (whole.contains(u',')) {
        const QStringList groups = whole.split(u',');
        bool grouped = groups.front().size() >= 1 && groups.front().size() <= 3;
        for (qsizetype g = 1; grouped && g < groups.size(); ++g)
            grouped = groups[g].size() == 3;
        if (!grouped) {
            *problem = QStringLiteral("\",\" yalnız üçlü basamak grupları arasında olabilir "
                                      "(ondalık ayracı \".\")");
            return std::nullopt;
        }
        whole.remove(u',');
    }
    return point ? whole + u'.' + decimals : whole;
}

// A date as d.M.yyyy. The usual form (one or two digits of day and
// month, four of year) is read directly, the date parser being slow for
// a file of a million lines; anything else goes to the parser.
QDate postingDate(const QString &text)
{
    const auto digitsAt = [&text](qsizetype from, qsizetype to, int *value) {
        *value = 0;
        for (qsizetype i = from; i < to; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            *value = *value * 10 + (c - u'0');
        }
        return to > from;
    };
    const qsizetype first = text.indexOf(u'.');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u'.', first + 1);
    int day = 0, month = 0, year = 0;
    if (first >= 1 && first <= 2 && second - first >= 2 && second - first <= 3
        && text.size() - second == 5 && digitsAt(0, first, &day)
        && digitsAt(first + 1, second, &month) && digitsAt(second + 1, text.size(), &year))
        return QDate(year, month, day);
    return QDate::fromString(text, QStringLiteral("d.M.yyyy"));
}

// Why the lines of each voucher number of the file (firstDates: the date
// of its first line) would be refused, by number, with the holders as
// HoldersOfVoucherNumbers gives them: a header made here would take in
// lines without a header, a voucher with a journal number is closed to new
// lines, and the month lock is asked about the date the lines are stored
// under, not the file's: a stored voucher keeps its own date, and a new
// header takes its first line's. nullopt when the file could not be read.
// The import asks it before its unit of work, to name the lines, and
// again inside it, where what it finds is what the writes meet.
std::optional<QHash<int32_t, QString>>
refusedVouchers(const QHash<int32_t, QDate> &firstDates,
                const QHash<int32_t, VoucherNumberHolder> &holders)
{
    const QString locked = QStringLiteral("tarih kilitli ayın dışında");
    QHash<int32_t, QString> refused;
    for (auto it = firstDates.cbegin(); it != firstDates.cend(); ++it) {
        switch (holders.value(it.key(), VoucherNumberHolder::Nobody)) {
        case VoucherNumberHolder::Unreadable:
            return std::nullopt;
        case VoucherNumberHolder::Nobody:
            if (!MonthLockAllows(it.value()))
                refused.insert(it.key(), locked);
            break;
        case VoucherNumberHolder::LinesOnly:
            refused.insert(it.key(), QStringLiteral("%1 numaralı fiş açılmamış: bu numarada başlığı "
                                                    "olmayan satırlar var")
                                         .arg(it.key()));
            break;
        case VoucherNumberHolder::Voucher: {
            if (!SeekVoucher(it.key()))
                return std::nullopt;
            const int64_t journal = ReadField(gFisgenRs, QStringLiteral("yevno")).toInt64();
            const QDate stored = ReadField(gFisgenRs, QStringLiteral("tarih")).toDate();
            if (LastMoveFailed(gFisgenRs))
                return std::nullopt;
            if (journal >= 1)
                refused.insert(it.key(),
                               QStringLiteral("%1 numaralı fişin yevmiye numarası var").arg(it.key()));
            else if (!MonthLockAllows(stored))
                refused.insert(it.key(), locked);
            break;
        }
        }
    }
    return refused;
}

// Which of the voucher numbers given hold a line whose amount is no
// amount (a REAL another program left, infinite or beyond the amount
// range): such a side has no sum, and its header cannot take its lines'
// sums. nullopt when the file could not be read.
std::optional<QSet<int32_t>> amountlessVouchers(const QList<int32_t> &numbers)
{
    QSet<int32_t> found;
    if (numbers.isEmpty())
        return found;
    if (!TryStreamQuery(gDatabase,
                        QStringLiteral("SELECT DISTINCT fisno FROM fistra "
                                       "WHERE fisno IN (SELECT value FROM json_each(?1)) AND %1")
                            .arg(AmountlessLineSql()),
                        {JsonNumberList(numbers)}, {}, [&](const db::RowValues &v) {
                            found.insert(v[0].toLong());
                            return true;
                        }))
        return std::nullopt;
    return found;
}

// The refusal of each stored voucher of the file (numbers, in the file's
// order; holders as HoldersOfVoucherNumbers gives them) that holds a line
// whose amount is no amount. nullopt when the file could not be read.
std::optional<QStringList> amountlessRefusals(const QList<int32_t> &numbers,
                                              const QHash<int32_t, VoucherNumberHolder> &holders)
{
    QList<int32_t> stored;
    for (const int32_t n : numbers)
        if (holders.value(n, VoucherNumberHolder::Nobody) == VoucherNumberHolder::Voucher)
            stored.append(n);
    const std::optional<QSet<int32_t>> amountless = amountlessVouchers(stored);
    if (!amountless)
        return std::nullopt;
    QStringList refusals;
    for (const int32_t n : std::as_const(stored))
        if (amountless->contains(n))
            refusals << WholeAmountsRefusal(n, WholeAmounts::NoAmount);
    return refusals;
}

} // namespace

std::optional<Currency> ReadImportAmount(const QString &field, QString *problem)
{
    QString why;
    const std::optional<QString> digits = numberDigits(field, &why);
    if (!digits) {
        if (problem)
            *problem = why;
        return std::nullopt;
    }
    if (digits->isEmpty() || *digits == QStringLiteral("."))
        return Currency();
    return Currency::fromText(*digits);
}

QStringList PostingFileLines(const QByteArray &bytes)
{
    const QString text = cp1254::decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

std::optional<ImportedPosting> ParsePostingLine(const QString &line, int lineNumber,
                                                QString *problem)
{
    const QStringList f = line.split(u'\t');
    if (f.size() < kFields) {
        *problem = QStringLiteral("%1 alan var, 7 alan olmalı").arg(f.size());
        return std::nullopt;
    }
    ImportedPosting p;
    p.lineNumber = lineNumber;

    QString why;
    const std::optional<QString> numberText = numberDigits(f[0], &why);
    const std::optional<Currency> number =
        numberText && !numberText->isEmpty() ? Currency::fromText(*numberText) : std::nullopt;
    const int64_t whole = number ? number->roundedHalfEven(0).toUnits() : 0;
    if (whole < 1 || whole > std::numeric_limits<int32_t>::max()) {
        *problem = why.isEmpty() ? QStringLiteral("fiş numarası hatalı (\"%1\")").arg(f[0])
                                 : QStringLiteral("fiş numarası hatalı (\"%1\": %2)").arg(f[0], why);
        return std::nullopt;
    }
    p.voucher = int32_t(whole);

    const QString dateText = f[1].trimmed().section(u' ', 0, 0);
    p.date = postingDate(dateText);
    if (!p.date.isValid()) {
        *problem = QStringLiteral("tarih hatalı (\"%1\")").arg(f[1]);
        return std::nullopt;
    }

    p.code = FormatAccountCode(f[2].trimmed());
    if (p.code.isEmpty() || p.code.size() > kAccountCodeWidth) {
        *problem = QStringLiteral("hesap kodu hatalı (\"%1\")").arg(f[2]);
        return std::nullopt;
    }
    p.name = f[3].trimmed().left(kNameWidth);
    p.description = (f[4].trimmed() + QStringLiteral(" ")).left(kDescriptionWidth);

    QString debitWhy, creditWhy;
    const std::optional<Currency> debit = ReadImportAmount(f[5], &debitWhy);
    const std::optional<Currency> credit = ReadImportAmount(f[6], &creditWhy);
    const auto amountProblem = [](const QString &side, const QString &field, const QString &why) {
        return why.isEmpty() ? QStringLiteral("%1 tutarı hatalı (\"%2\")").arg(side, field)
                             : QStringLiteral("%1 tutarı hatalı (\"%2\": %3)").arg(side, field, why);
    };
    if (!debit) {
        *problem = amountProblem(QStringLiteral("borç"), f[5], debitWhy);
        return std::nullopt;
    }
    if (!credit) {
        *problem = amountProblem(QStringLiteral("alacak"), f[6], creditWhy);
        return std::nullopt;
    }
    if (!debit->isZero() && !credit->isZero()) {
        *problem = QStringLiteral("borç ve alacak birlikte verilmiş");
        return std::nullopt;
    }
    if (debit->isZero() && credit->isZero()) {
        *problem = QStringLiteral("borç ve alacak tutarı yok");
        return std::nullopt;
    }
    p.debit = *debit;
    p.credit = *credit;
    return p;
}

bool AddImportedAccount(const QString &code, const QString &name)
{
    bool ok = true;
    const QString parent = ParentAccountOf(code, &ok);
    if (!ok || !TryAddNew(gHesplanRs))
        return false;
    WriteField(gHesplanRs, QStringLiteral("kod"), code);
    WriteField(gHesplanRs, QStringLiteral("isim"), name.left(kNameWidth));
    WriteField(gHesplanRs, QStringLiteral("malbir"), QString());
    WriteField(gHesplanRs, QStringLiteral("grup"), AccountGroupOf(code));
    WriteField(gHesplanRs, QStringLiteral("tur"), AccountNatureOf(code));
    WriteField(gHesplanRs, QStringLiteral("tip"), AccountLevelOf(code));
    WriteField(gHesplanRs, QStringLiteral("calisma"), QString::fromUtf16(kNewAccountBalanceSide));
    WriteField(gHesplanRs, QStringLiteral("yisim"), QString());
    WriteField(gHesplanRs, QStringLiteral("alt"), parent);
    return TryUpdate(gHesplanRs);
}

bool WriteImportedPosting(PostingImportState &state, const ImportedPosting &p)
{
    if (!state.accounts.contains(p.code)) {
        if (!SeekAccount(p.code)) {
            if (LastMoveFailed(gHesplanRs) || !AddImportedAccount(p.code, p.name))
                return false;
            ++state.newAccounts;
        }
        state.accounts.insert(p.code);
    }
    auto it = state.vouchers.find(p.voucher);
    if (it == state.vouchers.end()) {
        PostingImportState::Voucher v;
        const VoucherNumberHolder holder =
            state.holders ? state.holders->value(p.voucher, VoucherNumberHolder::Nobody)
                          : HolderOfVoucherNumber(gDatabase, p.voucher);
        // Lines without a header are never taken into a new one.
        if (holder == VoucherNumberHolder::LinesOnly || holder == VoucherNumberHolder::Unreadable)
            return false;
        if (holder == VoucherNumberHolder::Voucher) {
            RecordsetHandle r;
            if (!TryOpenRecordset(gDatabase, r,
                                  QStringLiteral("SELECT max(sira) AS m FROM fistra WHERE fisno = ?1"),
                                  {FieldValue(p.voucher)}))
                return false;
            v.lastOrder = int32_t(ReadField(r, QStringLiteral("m")).toInt64());
        } else {
            if (!TryExecuteSql(gDatabase,
                               QStringLiteral("INSERT INTO fisgen (fisno, fistip, tarih, yevno, ack, "
                                              "psw, lastuser, borc, alacak) "
                                              "VALUES (?1, 3, ?2, 0, ?3, '', '', 0, 0)"),
                               {FieldValue(p.voucher), FieldValue(p.date), kImportDescription}))
                return false;
            ++state.newVouchers;
        }
        it = state.vouchers.insert(p.voucher, v);
    }
    if (it->lastOrder >= std::numeric_limits<int16_t>::max())
        return false;
    const bool debit = !p.debit.isZero();
    if (state.nextReference == state.references.size()) {
        // References a block at a time, for the lines still to come.
        state.references = state.referenceBlocks.take(int(std::clamp<int64_t>(state.linesLeft, 1, 4096)));
        state.nextReference = 0;
        if (state.references.isEmpty())
            return false;
    }
    --state.linesLeft;
    ++it->lastOrder;
    return TryExecuteSql(gDatabase,
                         QStringLiteral("INSERT INTO fistra (kod, fisno, ba, tutar, oto, mik, sira, "
                                        "aciklama, refer) VALUES (?1, ?2, ?3, ?4, 255, ?5, ?6, ?7, ?8)"),
                         {p.code, FieldValue(p.voucher), FieldValue::byte(debit ? 0 : 1),
                          FieldValue(debit ? p.debit : p.credit), FieldValue(0.0),
                          FieldValue::integer(int16_t(it->lastOrder)), p.description,
                          state.references[state.nextReference++]});
}

bool FinishImportedPostings(PostingImportState &state)
{
    // Summed, not raised by the lines added: an amount another program
    // left as a REAL in an existing voucher rounds inside the whole sum.
    // The sums of every voucher written to in one statement.
    // A side holding a line whose amount is no amount has no sum (NULL,
    // which toCurrency would read as 0): no header is written then.
    QHash<int32_t, std::pair<Currency, Currency>> sums;
    QList<int32_t> noSum;
    state.amountless.clear();
    if (!TryStreamQuery(gDatabase,
                        VoucherSumsSql(QStringLiteral("fisno IN (SELECT value FROM json_each(?1))")),
                        {JsonNumberList(state.vouchers.keys())}, VoucherSumTypes(),
                        [&](const db::RowValues &v) {
                            if (v[1].isNull() || v[2].isNull())
                                noSum.append(v[0].toLong());
                            else
                                sums.insert(v[0].toLong(), {v[1].toCurrency(), v[2].toCurrency()});
                            return true;
                        }))
        return false;
    if (!noSum.isEmpty()) {
        // Named when it holds such a line; a side whose sum passed the
        // amount range is a plain failure.
        std::sort(noSum.begin(), noSum.end());
        const std::optional<QSet<int32_t>> amountless = amountlessVouchers(noSum);
        if (amountless)
            for (const int32_t n : std::as_const(noSum))
                if (amountless->contains(n))
                    state.amountless.append(n);
        return false;
    }
    for (auto it = state.vouchers.cbegin(); it != state.vouchers.cend(); ++it) {
        if (!SeekVoucher(it.key()) || !TryEdit(gFisgenRs))
            return false;
        const std::pair<Currency, Currency> s = sums.value(it.key());
        WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(s.first));
        WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(s.second));
        if (!TryUpdate(gFisgenRs))
            return false;
    }
    return true;
}

PostingImportResult ImportPostingFile(const QString &path, int startLine)
{
    PostingImportResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = PostingImportResult::Unreadable;
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.outcome = PostingImportResult::Unreadable;
        return result;
    }
    const QStringList lines = PostingFileLines(bytes);

    // The whole file first: nothing is written while any line is faulty.
    struct Parsed {
        int index;
        std::optional<ImportedPosting> posting;
        QString problem;
    };
    QList<Parsed> parsed;
    parsed.reserve(lines.size());
    QList<int32_t> numbers;
    QHash<int32_t, QDate> firstDates; // the date a new header of the number takes
    for (int i = std::max(startLine, 1) - 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue; // a blank line (a file ending in two line ends) holds no posting
        Parsed p{i, std::nullopt, QString()};
        p.posting = ParsePostingLine(lines[i], i + 1, &p.problem);
        if (p.posting && !firstDates.contains(p.posting->voucher)) {
            firstDates.insert(p.posting->voucher, p.posting->date);
            numbers.append(p.posting->voucher);
        }
        parsed.append(std::move(p));
    }
    const std::optional<QHash<int32_t, VoucherNumberHolder>> holders =
        HoldersOfVoucherNumbers(gDatabase, numbers);
    const std::optional<QHash<int32_t, QString>> refused =
        holders ? refusedVouchers(firstDates, *holders) : std::nullopt;
    // A stored voucher whose side has no sum cannot take its lines' sums.
    const std::optional<QStringList> amountless =
        refused ? amountlessRefusals(numbers, *holders) : std::nullopt;
    if (!refused || !amountless) {
        result.outcome = PostingImportResult::ReadFailed;
        return result;
    }
    result.refusedVouchers = *amountless;
    QList<ImportedPosting> postings;
    postings.reserve(parsed.size());
    for (Parsed &entry : parsed) {
        QString &problem = entry.problem;
        std::optional<ImportedPosting> &p = entry.posting;
        if (p)
            problem = refused->value(p->voucher);
        if (!problem.isEmpty())
            result.rejected << QStringLiteral("Satır %1: %2").arg(entry.index + 1).arg(problem);
        else
            postings.append(std::move(*p));
    }
    if (!result.rejected.isEmpty() || !result.refusedVouchers.isEmpty()) {
        result.outcome = PostingImportResult::Rejected;
        return result;
    }

    const BulkWriteCache cache(gDatabase);
    Transaction work(gDatabase);
    if (!work.isActive())
        return result;
    PostingImportState state;
    // Who holds the numbers cannot change now that the unit of work holds
    // the file, but another computer may have changed it since the lines
    // were checked: a journal number given, a header made or deleted,
    // lines without a header posted, a voucher's date moved out of the
    // locked month, a line whose amount is no amount left in a voucher.
    // What the writes meet is checked again here; a line that would be
    // refused now writes nothing at all. A line that is no amount is
    // found by the sums of the vouchers written to, which every import
    // adds up at its end (FinishImportedPostings), and the unit of work is
    // rolled back: its lines are not read once more before the writes.
    state.holders = HoldersOfVoucherNumbers(gDatabase, numbers);
    const std::optional<QHash<int32_t, QString>> refusedNow =
        state.holders ? refusedVouchers(firstDates, *state.holders) : std::nullopt;
    if (!refusedNow) {
        result.outcome = PostingImportResult::ReadFailed;
        return result;
    }
    if (!refusedNow->isEmpty()) {
        // Named with the lines refused now.
        const std::optional<QStringList> amountlessNow = amountlessRefusals(numbers, *state.holders);
        if (!amountlessNow) {
            result.outcome = PostingImportResult::ReadFailed;
            return result;
        }
        for (const ImportedPosting &p : std::as_const(postings))
            if (refusedNow->contains(p.voucher))
                result.rejected << QStringLiteral("Satır %1: %2")
                                       .arg(p.lineNumber)
                                       .arg(refusedNow->value(p.voucher));
        result.refusedVouchers = *amountlessNow;
        result.outcome = PostingImportResult::Changed;
        return result;
    }
    state.linesLeft = postings.size();
    for (const ImportedPosting &p : postings)
        if (!WriteImportedPosting(state, p))
            return result;
    if (!FinishImportedPostings(state)) {
        // The unit of work is rolled back: no header took 0 for a side
        // that has no sum. The vouchers in the file's order.
        if (!state.amountless.isEmpty()) {
            for (const int32_t n : std::as_const(numbers))
                if (state.amountless.contains(n))
                    result.refusedVouchers << WholeAmountsRefusal(n, WholeAmounts::NoAmount);
            result.outcome = PostingImportResult::Changed;
        }
        return result;
    }
    if (!work.commit())
        return result;
    result.outcome = PostingImportResult::Imported;
    result.lines = int(postings.size());
    result.vouchers = state.newVouchers;
    result.accounts = state.newAccounts;
    return result;
}
