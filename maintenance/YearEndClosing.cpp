// The closing run; see the header.
#include "maintenance/YearEndClosing.h"

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LeadingNumber.h"
#include "core/LineSides.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "vouchers/VoucherEditor.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Every code's debit and credit (b, a as amounts, bx, ax the same as the
// database added them, in units of the amount), its balance (s: the
// debit lines less the credit lines, read once; sx the same unrounded)
// and signed quantity (m, in minus out), in code order. A sum or a
// balance reads as no value only when its side holds a line whose amount
// is no amount or it lies beyond the amount range. The lines are read
// once, in the table's stored order, and summed per code; no index lookup
// per line, and the grouping gives the code order (SQLite sorts no
// further for an ORDER BY equal to the GROUP BY).
const QString kDebit = LineDebitSql(QStringLiteral("ba"));
const QString kCredit = QStringLiteral("NOT (%1)").arg(kDebit);
const QString kBalancesByCode =
    QStringLiteral("SELECT kod, %1, %2 AS bx, %3 AS ax, %4 AS sx, total(CASE WHEN %5 THEN mik ELSE -mik END) AS m "
                   "FROM fistra NOT INDEXED GROUP BY kod ORDER BY kod")
        .arg(AmountSumsAndBalanceSql(kDebit, kCredit), AmountSideSumSql(kDebit), AmountSideSumSql(kCredit),
             AmountBalanceSql(kDebit, kCredit), kDebit);

// The lowest voucher number holding a line whose amount is no amount,
// asked only when a code's side had no sum.
const QString kLowestAmountless =
    QStringLiteral("SELECT MIN(fisno) AS z FROM fistra WHERE %1").arg(AmountlessLineSql());

// One side of the books added up from its codes' sums as the database
// gave them, in code order: exactly, in whole ten-thousandths, while
// every code's sum is whole; once one is not, in doubles, all of them in
// that order, as the database adds a column (a REAL rounds once, when
// the total is read). No value when the total lies beyond the amount
// range, or the whole sum left it before a REAL came (where the database
// fails).
class BooksSide {
public:
    void add(Currency sum, double asAdded)
    {
        m_real += asAdded;
        if (asAdded != double(sum.raw()))
            m_approximate = true;
        else if (!m_approximate && !m_overflow && !Currency::add(m_whole, sum, &m_whole))
            m_overflow = true;
    }
    std::optional<Currency> total() const
    {
        if (m_overflow)
            return std::nullopt;
        if (m_approximate)
            return Currency::fromStoredReal(m_real);
        return m_whole;
    }

private:
    Currency m_whole;
    double m_real = 0;
    bool m_approximate = false;
    bool m_overflow = false;
};

const QString kRolledBack = QStringLiteral("\nİşlem Geri Alındı, Hiçbir Kayıt Yazılmadı.");

ClosingResult outcome(ClosingResult r, ClosingOutcome o, const QString &failure = QString())
{
    r.outcome = o;
    r.failure = failure;
    return r;
}

// A code to close: its balance rounded to the amount, the same unrounded
// (in units of the amount: a REAL only another program leaves, e.g.
// 10000.5) and its signed quantity.
struct ClosedCode {
    QString kod;
    Currency balance;
    double exact = 0;
    double quantity = 0;
};

// Makes the closing amounts add up to the books' difference (debit less
// credit, each side added up and rounded once), so that the closing
// voucher's sides differ by just that and the books net to 0 after it.
// Each balance rounded on its own does not always: two codes holding half
// a unit each round the same way, and the voucher would miss by a unit.
// The unit missing goes to the codes whose balance was rounded furthest
// the other way, in code order among equals, one unit each, so that no
// code's closing amount is a whole unit off its balance. Ordinary books
// (whole units only) add up already and are left as they are. False when
// the balances lie beyond the amount range.
bool MatchBooksDifference(std::vector<ClosedCode> &codes, Currency difference)
{
    Currency rounded;
    for (const ClosedCode &c : codes)
        if (!Currency::add(rounded, c.balance, &rounded))
            return false;
    Currency missing;
    if (!Currency::subtract(difference, rounded, &missing))
        return false;
    if (missing.isZero())
        return true;
    if (missing.raw() == std::numeric_limits<int64_t>::min())
        return false;
    const int step = missing > Currency() ? 1 : -1;
    // How far a code's balance was rounded against the step.
    const auto gap = [&](const ClosedCode &c) {
        return step * (c.exact - double(c.balance.raw()));
    };
    std::vector<size_t> order;
    for (size_t i = 0; i < codes.size(); ++i)
        if (gap(codes[i]) > 0)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return gap(codes[x]) > gap(codes[y]); });
    int64_t left = missing.raw() * step;
    for (size_t i : order) {
        if (left == 0)
            break;
        if (!Currency::add(codes[i].balance, Currency::fromRaw(step), &codes[i].balance))
            return false;
        --left;
    }
    return true;
}

// Writes one closing line of voucher number and adds it to the monthly
// totals of the voucher's month. The empty text, or what could not be
// written.
QString WriteClosingLine(RecordsetHandle &lines, int32_t number, int16_t order,
                         const ClosingInput &input, const QString &kod, uint8_t side,
                         Currency amount, double quantity)
{
    const QString lineFailed = QStringLiteral("Hareket Güncellenemiyor..");
    const QString reference = NewLineReference();
    if (reference.isEmpty() || !TryAddNew(lines))
        return lineFailed;
    WriteField(lines, QStringLiteral("kod"), kod);
    WriteField(lines, QStringLiteral("fisno"), FieldValue(number));
    WriteField(lines, QStringLiteral("ba"), FieldValue::byte(side));
    WriteField(lines, QStringLiteral("tutar"), FieldValue(amount));
    WriteField(lines, QStringLiteral("oto"), FieldValue::byte(255));
    WriteField(lines, QStringLiteral("mik"), FieldValue(quantity));
    WriteField(lines, QStringLiteral("sira"), FieldValue::integer(order));
    WriteField(lines, QStringLiteral("aciklama"), input.description.left(35));
    WriteField(lines, QStringLiteral("refer"), reference);
    if (!TryUpdate(lines))
        return lineFailed;
    if (!AddToAccountTotals(gDatabase, kod, side, amount, input.date))
        return QStringLiteral("Hesap Toplamları Güncellenemiyor.");
    return QString();
}

} // namespace

ClosingInputCheck CheckClosingInput(const QString &numberText, const QString &dateText,
                                    const QString &description, ClosingInput *input)
{
    const std::optional<int64_t> number = LeadingWholeNumber(numberText);
    if (!number || *number < 1 || *number > std::numeric_limits<int32_t>::max())
        return ClosingInputCheck::BadNumber;
    const QDate date = VoucherDateOfText(dateText.trimmed());
    if (!date.isValid())
        return ClosingInputCheck::BadDate;
    input->number = int32_t(*number);
    input->date = date;
    input->description = description.left(35);
    return date.year() == gFiscalYear ? ClosingInputCheck::Valid
                                      : ClosingInputCheck::OutsideFiscalYear;
}

QString DefaultClosingDateText()
{
    return QStringLiteral("31.12.") + QStringLiteral("%1").arg(int(gFiscalYear), 4, 10, QLatin1Char('0'));
}

ClosingResult RunYearEndClosing(const ClosingInput &input, Currency acceptedDifference,
                                const ClosingProgress &progress)
{
    ClosingResult r;
    if (input.number < 1 || !input.date.isValid())
        return outcome(r, ClosingOutcome::WriteFailed, QStringLiteral("Fiş No Hatalı"));

    Transaction work(gDatabase);
    if (!work.isActive())
        return outcome(r, ClosingOutcome::Busy);

    RecordsetHandle headers, lines;
    if (!TryOpenRecordset(gDatabase, headers, QStringLiteral("fisgen"))
        || !TryOpenRecordset(gDatabase, lines, QStringLiteral("fistra")))
        return outcome(r, LastOpenFailed(gDatabase) ? ClosingOutcome::ReadFailed
                                                    : ClosingOutcome::QueryFailed);

    // The balances, read under the write lock: no other computer can post
    // between the sums and the closing lines.
    QueryDefHandle query;
    RecordsetHandle sums;
    const ColumnTypes types{{QStringLiteral("b"), db::FieldType::Currency},
                            {QStringLiteral("a"), db::FieldType::Currency},
                            {QStringLiteral("bx"), db::FieldType::Double},
                            {QStringLiteral("ax"), db::FieldType::Double},
                            {QStringLiteral("s"), db::FieldType::Currency},
                            {QStringLiteral("sx"), db::FieldType::Double},
                            {QStringLiteral("m"), db::FieldType::Double}};
    if (!TryCreateQueryDef(query, gDatabase, kBalancesByCode, {}, types))
        return outcome(r, ClosingOutcome::QueryFailed);
    if (!TryOpenQueryRecordset(query, sums))
        return outcome(r, LastOpenFailed(gDatabase) ? ClosingOutcome::ReadFailed
                                                    : ClosingOutcome::QueryFailed);

    // The sums (a snapshot in memory, one row per code), read once into
    // the codes to close, and the books' totals, which decide whether the
    // run may write at all.
    // A line whose amount is no amount (a REAL another program left,
    // infinite or beyond the amount range) reads as 0 and leaves its
    // code's side without a sum: the books cannot be closed around it (it
    // would take its code's other lines out of the closing), so the run
    // names its voucher and writes nothing. Looked for under the write
    // lock: no other computer can leave one before the closing lines are
    // written.
    // The books' totals are each side's sums added up over the codes and
    // read once, as a voucher's are: books whose sides are equal show no
    // difference, whatever REALs another program left in them. Each code
    // is closed by its balance read once, so a code whose sides hold
    // halves of a ten-thousandth nets to 0 after the closing; where the
    // balances, each rounded, do not add up to the books' difference, the
    // closing amounts are made to (MatchBooksDifference).
    std::vector<ClosedCode> codes;
    bool noSum = false;       // a code's side holds a line that is no amount
    bool beyondRange = false; // a code's sum, balance or the books' total is no amount
    BooksSide booksDebit, booksCredit;
    if (!IsEof(sums)) {
        do {
            const FieldValue b = sums->field(QStringLiteral("b"));
            const FieldValue a = sums->field(QStringLiteral("a"));
            const FieldValue s = sums->field(QStringLiteral("s"));
            const FieldValue bx = sums->field(QStringLiteral("bx"));
            const FieldValue ax = sums->field(QStringLiteral("ax"));
            if (bx.isNull() || ax.isNull())
                noSum = true;
            else if (b.isNull() || a.isNull() || s.isNull())
                beyondRange = true;
            else {
                booksDebit.add(b.toCurrency(), bx.toDouble());
                booksCredit.add(a.toCurrency(), ax.toDouble());
            }
            codes.push_back(ClosedCode{ReadField(sums, QStringLiteral("kod")).toText(), s.toCurrency(),
                                       ReadField(sums, QStringLiteral("sx")).toDouble(),
                                       ReadField(sums, QStringLiteral("m")).toDouble()});
        } while (TryMoveNext(sums));
        if (LastMoveFailed(sums))
            return outcome(r, ClosingOutcome::ReadFailed);
    }
    if (noSum) {
        RecordsetHandle lowest;
        if (!TryOpenRecordset(gDatabase, lowest, kLowestAmountless))
            return outcome(r, LastOpenFailed(gDatabase) ? ClosingOutcome::ReadFailed
                                                        : ClosingOutcome::QueryFailed);
        const FieldValue z = IsEof(lowest) ? FieldValue::null() : lowest->field(QStringLiteral("z"));
        if (z.isNull()) // no such line under a code: a code's sum beyond the range
            return outcome(r, ClosingOutcome::QueryFailed);
        return outcome(r, ClosingOutcome::AmountlessLine,
                       WholeAmountsRefusal(int32_t(z.toLong()), WholeAmounts::NoAmount));
    }
    const std::optional<Currency> bookDebit = booksDebit.total();
    const std::optional<Currency> bookCredit = booksCredit.total();
    if (!bookDebit || !bookCredit)
        beyondRange = true;
    r.bookDebit = bookDebit.value_or(Currency());
    r.bookCredit = bookCredit.value_or(Currency());
    if (beyondRange) // as the books' totals beyond the range below
        return outcome(r, ClosingOutcome::QueryFailed);
    Currency difference;
    if (!Currency::subtract(r.bookDebit, r.bookCredit, &difference))
        return outcome(r, ClosingOutcome::QueryFailed);
    if (difference != acceptedDifference)
        return outcome(r, ClosingOutcome::Unbalanced);
    if (!MatchBooksDifference(codes, difference))
        return outcome(r, ClosingOutcome::QueryFailed);
    if (std::all_of(codes.begin(), codes.end(), [](const ClosedCode &c) { return c.balance.isZero(); }))
        return outcome(r, ClosingOutcome::NothingToClose);
    TryCloseRecordset(sums);
    TryCloseQueryDef(query);

    // The first free number at or above the one typed.
    bool failed = false;
    const int32_t number = NextFreeVoucherNumber(input.number, &failed);
    if (failed)
        return outcome(r, ClosingOutcome::ReadFailed);
    if (HolderOfVoucherNumber(gDatabase, number) != VoucherNumberHolder::Nobody)
        return outcome(r, ClosingOutcome::WriteFailed, QStringLiteral("Fisgenrec Kaydedilemiyor."));
    r.number = number;

    int16_t order = 0;
    for (const auto &[kod, balance, exact, quantity] : codes) {
        if (balance.isZero())
            continue;
        // A debit balance is closed on the credit side and the other way
        // round; the line's quantity is the one that brings the code's
        // quantity to zero, so it carries the sign of the quantity
        // balance as seen from the line's side.
        const uint8_t side = balance > Currency() ? 1 : 0;
        Currency amount = balance;
        if (side == 0 && !Currency::subtract(Currency(), balance, &amount))
            return outcome(r, ClosingOutcome::QueryFailed);
        const double lineQuantity = side == 1 ? quantity : -quantity;
        if (order == std::numeric_limits<int16_t>::max())
            return outcome(r, ClosingOutcome::WriteFailed, QStringLiteral("Hareket Güncellenemiyor.."));
        ++order;

        const QString failure =
            WriteClosingLine(lines, number, order, input, kod, side, amount, lineQuantity);
        if (!failure.isEmpty())
            return outcome(r, ClosingOutcome::WriteFailed, failure);
        Currency &total = side == 0 ? r.debit : r.credit;
        if (!Currency::add(total, amount, &total))
            return outcome(r, ClosingOutcome::WriteFailed, QStringLiteral("Fisgenrec Kaydedilemiyor."));
        ++r.lines;
        if (progress)
            progress(r.lines);
    }

    if (!TryAddNew(headers))
        return outcome(r, ClosingOutcome::WriteFailed, QStringLiteral("Fisgenrec Kaydedilemiyor."));
    WriteField(headers, QStringLiteral("fisno"), FieldValue(number));
    WriteField(headers, QStringLiteral("fistip"), FieldValue::byte(kClosingVoucherType));
    WriteField(headers, QStringLiteral("tarih"), FieldValue(input.date));
    WriteField(headers, QStringLiteral("yevno"), FieldValue(int32_t(0)));
    WriteField(headers, QStringLiteral("ack"), QStringLiteral("Kapanış Fişi"));
    WriteField(headers, QStringLiteral("psw"), QString());
    WriteField(headers, QStringLiteral("lastuser"), QString());
    WriteField(headers, QStringLiteral("borc"), FieldValue(r.debit));
    WriteField(headers, QStringLiteral("alacak"), FieldValue(r.credit));
    if (!TryUpdate(headers))
        return outcome(r, ClosingOutcome::WriteFailed, QStringLiteral("Fisgenrec Kaydedilemiyor."));
    TryCloseRecordset(headers);
    TryCloseRecordset(lines);
    if (!work.commit())
        return FileInUseElsewhere(gDatabase)
                   ? outcome(r, ClosingOutcome::Busy)
                   : outcome(r, ClosingOutcome::WriteFailed, QStringLiteral("Kayıtlar Yazılamadı."));
    return outcome(r, ClosingOutcome::Written);
}

QString ClosingMessage(const ClosingResult &result, bool *isError)
{
    bool error = true;
    QString text;
    switch (result.outcome) {
    case ClosingOutcome::Written:
        error = false;
        text = QStringLiteral("Kapanış Fişi Oluşturuldu.");
        break;
    case ClosingOutcome::NothingToClose:
        error = false;
        text = QStringLiteral("Kapatılacak Bakiyeli Hesap Bulunamadı.\nKapanış Fişi Oluşturulmadı.");
        break;
    case ClosingOutcome::Busy:
        text = FileInUseText() + kRolledBack;
        break;
    case ClosingOutcome::QueryFailed:
        text = QStringLiteral("Sql Rapor Yaratılamadı");
        break;
    case ClosingOutcome::ReadFailed:
        text = QStringLiteral("Kayıtlar Okunamadı.") + kRolledBack;
        break;
    case ClosingOutcome::AmountlessLine:
    case ClosingOutcome::WriteFailed:
        text = result.failure + kRolledBack;
        break;
    case ClosingOutcome::Unbalanced:
        text = UnbalancedClosingQuestion(result);
        break;
    }
    if (isError)
        *isError = error;
    return text;
}

QString UnbalancedClosingQuestion(const ClosingResult &result)
{
    Currency difference;
    Currency::subtract(result.bookDebit, result.bookCredit, &difference);
    const int decimals = gAmountDecimals < 0 ? 2 : gAmountDecimals;
    return QStringLiteral("U Y A R I ! ! !\nBorç ve Alacak Toplamları Eşit Değil, Fark: ")
           + FormatNumberText(difference.toText(), decimals, 3)
           + QStringLiteral("\nKapanış Fişi Bakiyeli Kapanacak, Hata Kontrollerinizi Yapınız."
                            "\nYine de Devam Edilsin mi?");
}

QString ClosingDateQuestion(const QDate &date)
{
    return QStringLiteral("Fiş Tarihi ") + date.toString(QStringLiteral("dd.MM.yyyy"))
           + QStringLiteral(" Çalışma Dönemi (") + QString::number(gFiscalYear)
           + QStringLiteral(") Dışında.\nKapanış Fişi Bu Tarihle Oluşturulsun mu?");
}
