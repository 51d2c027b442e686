// The reflection voucher's work on the company database; see the header.
#include "statements/ReflectionVoucher.h"

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "statements/MainAccountSums.h"
#include "statements/ReflectionRules.h"
#include "vouchers/VoucherEditor.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

const QString kFisno = QStringLiteral("fisno");

// Grouped by code through the kod index: only the lines under the source
// are read, each voucher header looked up by its number. b and a are the
// code's debit and credit sums, s its balance (the debit lines less the
// credit lines, read once); zb and za the lowest voucher numbers holding a
// debit and a credit line of the code whose amount is no amount (NULL
// when none). b, a and s read as no value only when a side holds such a
// line or they lie beyond the amount range. A side other than 0, a
// missing one too, is credit.
const QString kDebit = QStringLiteral("ba IS 0");
const QString kCredit = QStringLiteral("ba IS NOT 0");
const QString kCodeLines = QStringLiteral(
    "kod = t.kod AND fisno IN (SELECT fisno FROM fisgen WHERE fistip >= 0 AND fistip <= 4 AND tarih <= ?3)");
const QString kSourceSql =
    QStringLiteral("SELECT t.kod AS kod, %1, %2 AS zb, %3 AS za "
                   "FROM fistra t JOIN fisgen g ON g.fisno = t.fisno "
                   "WHERE t.kod >= ?1 AND t.kod < ?2 AND g.fistip >= 0 AND g.fistip <= 4 AND g.tarih <= ?3 "
                   "GROUP BY t.kod ORDER BY t.kod")
        .arg(AmountSumsAndBalanceSql(kDebit, kCredit), AmountlessVoucherSql(kDebit, kCodeLines),
             AmountlessVoucherSql(kCredit, kCodeLines));

// The lower of two voucher numbers that may be missing.
std::optional<int32_t> lowest(std::optional<int32_t> x, std::optional<int32_t> y)
{
    return !x ? y : !y ? x : std::min(*x, *y);
}

// The first text after every text that begins with prefix, in code
// (binary) order: the prefix with its last character one higher.
QString prefixEnd(const QString &prefix)
{
    QString end = prefix;
    end[end.size() - 1] = QChar(char16_t(end.at(end.size() - 1).unicode() + 1));
    return end;
}

// A voucher being built.
struct Building {
    int32_t number = 0;
    Currency debit, credit;
    int16_t lineNumber = 0;
    bool headerWritten = false;
};

// Adds the header with zero totals when the voucher's first line is
// written, so the next rules (which read lines with their header) see
// the lines; its totals are set when the voucher ends.
bool addHeader(const Building &v, const QDate &date)
{
    if (!TryAddNew(gFisgenRs))
        return false;
    WriteField(gFisgenRs, kFisno, FieldValue(v.number));
    WriteField(gFisgenRs, QStringLiteral("fistip"), FieldValue::byte(kReflectionVoucherType));
    WriteField(gFisgenRs, QStringLiteral("tarih"), FieldValue(date));
    WriteField(gFisgenRs, QStringLiteral("yevno"), FieldValue(int32_t(0)));
    WriteField(gFisgenRs, QStringLiteral("ack"), QStringLiteral("Yansıtma Fişi"));
    WriteField(gFisgenRs, QStringLiteral("psw"), QString());
    WriteField(gFisgenRs, QStringLiteral("lastuser"), QString());
    WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(Currency()));
    WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(Currency()));
    WriteField(gFisgenRs, QStringLiteral("yenino"), FieldValue(v.number));
    return TryUpdate(gFisgenRs);
}

bool finishHeader(const Building &v)
{
    if (!v.headerWritten)
        return true;
    if (!SeekVoucher(v.number) || !TryEdit(gFisgenRs))
        return false;
    WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(v.debit));
    WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(v.credit));
    return TryUpdate(gFisgenRs);
}

enum class Step { Ok, WriteFailed, ReadFailed, Overflow, AmountlessLine };

// One line of the voucher being built: header first when it has none.
Step writeLine(Building &v, const QString &code, uint8_t side, Currency amount,
               const ReflectionRunInput &input)
{
    if (v.lineNumber == std::numeric_limits<int16_t>::max())
        return Step::Overflow;
    if (!v.headerWritten) {
        if (!addHeader(v, input.date))
            return Step::WriteFailed;
        v.headerWritten = true;
    }
    Currency &total = side == 0 ? v.debit : v.credit;
    if (!Currency::add(total, amount, &total))
        return Step::Overflow;
    ++v.lineNumber;
    return WriteReflectionLine(v.number, v.lineNumber, code, side, amount, input.description,
                               input.date)
               ? Step::Ok
               : Step::WriteFailed;
}

// Applies one rule to the voucher being built; *amountless names the
// voucher of an AmountlessLine.
Step applyRule(Building &v, const QString &target, const QString &source, uint8_t type,
               const ReflectionRunInput &input, int32_t *amountless)
{
    std::vector<SourceCodeSums> codes;
    Currency balance, debit, credit;
    if (!ReadSourceBalance(source, input.date, codes, &balance, &debit, &credit))
        return Step::ReadFailed;
    // A line whose amount is no amount reads as 0, and its side has no
    // sum: a rule that carries that side would close its code without it
    // (or not at all) and post the rest. The lowest such voucher is named.
    std::optional<int32_t> found;
    for (const SourceCodeSums &c : codes) {
        if (ReflectionType(type) != ReflectionType::CreditTotal)
            found = lowest(found, c.debitAmountless);
        if (ReflectionType(type) != ReflectionType::DebitTotal)
            found = lowest(found, c.creditAmountless);
    }
    if (found) {
        *amountless = *found;
        return Step::AmountlessLine;
    }
    // The amount the target takes, and its side.
    Currency amount;
    uint8_t targetSide = 0;
    switch (ReflectionType(type)) {
    case ReflectionType::Balance:
        if (balance.isZero())
            return Step::Ok;
        targetSide = balance > Currency() ? 0 : 1;
        amount = balance > Currency() ? balance : -balance;
        break;
    case ReflectionType::DebitBalance:
        if (balance <= Currency())
            return Step::Ok;
        amount = balance;
        break;
    case ReflectionType::CreditBalance:
        if (balance >= Currency())
            return Step::Ok;
        amount = -balance;
        targetSide = 1;
        break;
    case ReflectionType::DebitTotal:
        if (debit <= Currency())
            return Step::Ok;
        amount = debit;
        break;
    case ReflectionType::CreditTotal:
        if (credit <= Currency())
            return Step::Ok;
        amount = credit;
        targetSide = 1;
        break;
    }
    // Each source code closes on the other side from the target: its
    // balance (types 0 to 2) or the total the rule carries (3, 4).
    for (const SourceCodeSums &c : codes) {
        Currency lineAmount;
        uint8_t side = 0;
        switch (ReflectionType(type)) {
        case ReflectionType::DebitTotal:
            lineAmount = c.debit;
            side = 1;
            break;
        case ReflectionType::CreditTotal:
            lineAmount = c.credit;
            side = 0;
            break;
        default:
            side = c.balance > Currency() ? 1 : 0;
            lineAmount = c.balance > Currency() ? c.balance : -c.balance;
            break;
        }
        if (lineAmount.isZero())
            continue;
        if (const Step s = writeLine(v, c.kod, side, lineAmount, input); s != Step::Ok)
            return s;
    }
    return writeLine(v, target, targetSide, amount, input);
}

QString readFailureText()
{
    return QStringLiteral("Kayıtlar Okunamadı.\nYansıtma fişleri yazılmadı; hiçbir kayıt değişmedi.");
}

ReflectionRunResult failed(ReflectionRunOutcome outcome, const QString &message)
{
    ReflectionRunResult r;
    r.outcome = outcome;
    r.message = message;
    return r;
}

} // namespace

bool ReadSourceBalance(const QString &sourceCode, const QDate &upTo,
                       std::vector<SourceCodeSums> &codes, Currency *balance, Currency *debit,
                       Currency *credit)
{
    codes.clear();
    *balance = *debit = *credit = Currency();
    const QString prefix = sourceCode.trimmed();
    if (prefix.isEmpty())
        return true;
    QueryDefHandle query;
    RecordsetHandle rows;
    const ColumnTypes types{{QStringLiteral("kod"), db::FieldType::Text},
                            {QStringLiteral("b"), db::FieldType::Currency},
                            {QStringLiteral("a"), db::FieldType::Currency},
                            {QStringLiteral("s"), db::FieldType::Currency}};
    if (!TryCreateQueryDef(query, gDatabase, kSourceSql,
                           {prefix, prefixEnd(prefix), upTo.toString(Qt::ISODate)}, types)
        || !TryOpenQueryRecordset(query, rows))
        return false;
    std::vector<SourceCodeSums> read;
    Currency d, c, b;
    try {
        while (!IsEof(rows)) {
            SourceCodeSums s;
            s.kod = ReadField(rows, QStringLiteral("kod")).toText();
            s.debit = ReadField(rows, QStringLiteral("b")).toCurrency();
            s.credit = ReadField(rows, QStringLiteral("a")).toCurrency();
            s.balance = ReadField(rows, QStringLiteral("s")).toCurrency();
            for (auto [column, number] :
                 {std::pair{"zb", &s.debitAmountless}, std::pair{"za", &s.creditAmountless}})
                if (const FieldValue z = rows->field(QString::fromLatin1(column)); !z.isNull())
                    *number = z.toLong();
            // A sum or a balance beyond the amount range, its lines
            // amounts all: as one that overflows here.
            const bool amountless = s.debitAmountless || s.creditAmountless;
            if ((!s.debitAmountless && rows->field(QStringLiteral("b")).isNull())
                || (!s.creditAmountless && rows->field(QStringLiteral("a")).isNull())
                || (!amountless && rows->field(QStringLiteral("s")).isNull()))
                return false;
            d += s.debit;
            c += s.credit;
            // A code with no sum on a side has no balance either; no rule
            // that carries a balance takes it.
            if (!amountless)
                b += s.balance;
            read.push_back(s);
            if (!TryMoveNext(rows))
                break;
        }
        if (LastMoveFailed(rows))
            return false;
        *balance = b;
    } catch (const CurrencyOverflow &) {
        return false;
    }
    *debit = d;
    *credit = c;
    codes = std::move(read);
    return true;
}

bool WriteReflectionLine(int32_t number, int16_t lineNumber, const QString &code, uint8_t side,
                         Currency amount, const QString &description, const QDate &date)
{
    const QString reference = NewLineReference();
    if (reference.isEmpty() || !TryAddNew(gFistraRs))
        return false;
    WriteField(gFistraRs, QStringLiteral("kod"), code);
    WriteField(gFistraRs, kFisno, FieldValue(number));
    WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(side));
    WriteField(gFistraRs, QStringLiteral("tutar"), FieldValue(amount));
    WriteField(gFistraRs, QStringLiteral("oto"), FieldValue::byte(255));
    WriteField(gFistraRs, QStringLiteral("mik"), FieldValue(0.0));
    WriteField(gFistraRs, QStringLiteral("sira"), FieldValue::integer(lineNumber));
    WriteField(gFistraRs, QStringLiteral("aciklama"), description);
    WriteField(gFistraRs, QStringLiteral("refer"), reference);
    WriteField(gFistraRs, QStringLiteral("yenino"), FieldValue(number));
    if (!TryUpdate(gFistraRs))
        return false;
    return AddToAccountTotals(gDatabase, code, side, amount, date);
}

QString CheckReflectionInput(const ReflectionRunInput &input)
{
    if (input.startNumber < 1)
        return QStringLiteral("Başlangıç Fiş No 1 veya daha büyük bir sayı olmalıdır.");
    if (input.startNumber > std::numeric_limits<int32_t>::max())
        return QStringLiteral("Başlangıç Fiş No en çok %1 olabilir.").arg(std::numeric_limits<int32_t>::max());
    if (input.description.size() > kReflectionDescriptionLength)
        return QStringLiteral("Fiş Açıklaması en çok %1 karakter olabilir.")
            .arg(kReflectionDescriptionLength);
    const VoucherDateCheck check = CheckVoucherDate(input.date);
    if (check != VoucherDateCheck::Valid)
        return VoucherDateMessage(check);
    return QString();
}

ReflectionRunResult CreateReflectionVouchers(const ReflectionRunInput &input)
{
    std::vector<ReflectionRule> rules;
    switch (ReadReflectionRules(rules)) {
    case RulesRead::Read:
        break;
    case RulesRead::Empty:
        return failed(ReflectionRunOutcome::NoRules, QStringLiteral("Yansıtma Ayarlarını Giriniz"));
    case RulesRead::Failed:
        return failed(ReflectionRunOutcome::Failed, ReflectionRulesReadMessage());
    }
    if (const QString refused = CheckReflectionInput(input); !refused.isEmpty())
        return failed(ReflectionRunOutcome::Refused, refused);

    Transaction work(gDatabase);
    // Taken at the failure: it says when the file was held by another computer.
    const auto writeFailure = [] {
        return WriteFailureText(gDatabase, QStringLiteral("Yansıtma Fişleri Yazılamadı."))
               + QStringLiteral("\nHiçbir fiş yazılmadı; kayıtlar başlamadan önceki gibidir.");
    };
    if (!work.isActive())
        return failed(ReflectionRunOutcome::Failed, writeFailure());

    ReflectionRunResult result;
    bool readFailed = false;
    Building v;
    v.number = NextFreeVoucherNumber(int32_t(input.startNumber), &readFailed);
    if (readFailed)
        return failed(ReflectionRunOutcome::Failed, readFailureText());

    // Ends the voucher being built: its totals into its header.
    auto endVoucher = [&]() -> bool {
        if (!finishHeader(v))
            return false;
        if (v.headerWritten)
            result.vouchers.push_back(v.number);
        return true;
    };

    for (const ReflectionRule &rule : rules) {
        const QString target = rule.target.trimmed(), source = rule.source.trimmed();
        if (target.isEmpty() && source.isEmpty()) {
            if (!endVoucher())
                return failed(ReflectionRunOutcome::Failed, writeFailure());
            const int32_t next = v.number == std::numeric_limits<int32_t>::max() ? v.number
                                                                                 : v.number + 1;
            v = Building{};
            v.number = NextFreeVoucherNumber(next, &readFailed);
            if (readFailed)
                return failed(ReflectionRunOutcome::Failed, readFailureText());
            continue;
        }
        if (rule.type > kHighestReflectionType)
            continue; // as the reflection in memory: a type it does not know carries nothing
        const bool sourceFound = SeekAccount(rule.source);
        const bool sourceReadFailed = LastMoveFailed(gHesplanRs);
        const bool targetFound = SeekAccount(rule.target);
        if (sourceReadFailed || LastMoveFailed(gHesplanRs))
            return failed(ReflectionRunOutcome::Failed, readFailureText());
        if (!sourceFound || !targetFound) {
            result.skippedRules << QStringLiteral("Ana Hesap Kodu Bulunamadı\nYansıyan Hesap:%1\n"
                                                  "Yansıtılan Hesap:%2")
                                       .arg(rule.source, rule.target);
            continue;
        }
        if (MainAccountOf(target) < 0 || MainAccountOf(source) < 0) {
            result.skippedRules << SkippedMainAccountsMessage(
                {MainAccountOf(source) < 0 ? source : target});
            continue;
        }
        const int16_t linesBefore = v.lineNumber;
        int32_t amountless = 0;
        switch (applyRule(v, rule.target, source, rule.type, input, &amountless)) {
        case Step::Ok:
            result.lines += v.lineNumber - linesBefore;
            break;
        case Step::WriteFailed:
            return failed(ReflectionRunOutcome::Failed, writeFailure());
        case Step::ReadFailed:
            return failed(ReflectionRunOutcome::Failed, readFailureText());
        case Step::Overflow:
            return failed(ReflectionRunOutcome::Failed,
                          QStringLiteral("Yansıtma Fişleri Yazılamadı.\nTutar veya satır sınırı "
                                         "aşıldı; hiçbir kayıt değişmedi."));
        case Step::AmountlessLine:
            return failed(ReflectionRunOutcome::Failed,
                          WholeAmountsRefusal(amountless, WholeAmounts::NoAmount)
                              + QStringLiteral("\nYansıtma fişleri yazılmadı; hiçbir kayıt değişmedi."));
        }
    }
    if (!endVoucher() || !work.commit())
        return failed(ReflectionRunOutcome::Failed, writeFailure());
    result.outcome = ReflectionRunOutcome::Completed;
    result.message = QStringLiteral("Yansıtma Tamamlandı");
    return result;
}
