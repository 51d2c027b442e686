// Posting a quick voucher; see the header.
#include "vouchers/QuickPosting.h"

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "platform/MessageSeam.h"

namespace {

// Caption for every message box built by QuickPostingMessageOf.
const QString kTitle = QStringLiteral("Tarvena Zidurara");
// Appended to each refusal or failure message.
const QString kNotSaved = QStringLiteral("\nFiş Kaydedilmedi.");

QuickPostingResult outcome(QuickPostingOutcome o, int32_t number = 0)
{
    QuickPostingResult r;
    r.outcome = o;
    r.number = number;
    return r;
}

// Adds in place. The result is false when Currency::add refuses the sum, and every caller treats
// that as a refusal.
bool addTo(Currency *total, Currency amount)
{
    return Currency::add(*total, amount, total);
}

// The highest sira of the voucher's stored lines, 0 when it has none.
bool lastLineOrder(int32_t number, int32_t *order)
{
    // COALESCE makes a voucher with no stored lines answer 0, so new lines start at sira 1.
    RecordsetHandle r;
    if (!TryOpenRecordset(gDatabase, r,
                          QStringLiteral("SELECT COALESCE(MAX(sira),0) AS s FROM fistra WHERE fisno=?1"),
                          {FieldValue(number)}))
        return false;
    const bool ok = TryMoveFirst(r);
    if (ok)
        *order = ReadField(r, QStringLiteral("s")).toLong();
    TryCloseRecordset(r);
    return ok;
}

bool writeLine(const QuickLine &line, int32_t number, int32_t order, const QDate &date)
{
    // The line reference is taken before the record is opened for adding; an empty reference
    // writes nothing.
    const QString reference = NewLineReference();
    if (reference.isEmpty() || !TryAddNew(gFistraRs))
        return false;
    WriteField(gFistraRs, QStringLiteral("kod"), line.account);
    WriteField(gFistraRs, QStringLiteral("fisno"), FieldValue(number));
    WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(line.side));
    WriteField(gFistraRs, QStringLiteral("tutar"), FieldValue(line.amount));
    // Every line written here gets oto 255.
    WriteField(gFistraRs, QStringLiteral("oto"), FieldValue::byte(255));
    WriteField(gFistraRs, QStringLiteral("mik"), FieldValue(line.quantity));
    // The caller has already checked that the order fits in 16 bits.
    WriteField(gFistraRs, QStringLiteral("sira"), FieldValue::integer(int16_t(order)));
    // The description is cut to 35 characters before it is stored.
    WriteField(gFistraRs, QStringLiteral("aciklama"), line.description.left(35));
    WriteField(gFistraRs, QStringLiteral("refer"), reference);
    // yenino is set to the voucher number on every line.
    WriteField(gFistraRs, QStringLiteral("yenino"), FieldValue(number));
    if (!TryUpdate(gFistraRs))
        return false;
    // The monthly totals take the amount only, as the quick entry always did.
    return AddToAccountTotals(gDatabase, line.account, line.side, line.amount, date, 0.0);
}

} // namespace

// Unreadable text gives nullopt, which PlanQuickLines turns into a refusal.
std::optional<Currency> QuickCellAmount(const QString &text)
{
    return Currency::fromText(DigitsNumberText(text));
}

bool PlanQuickLines(const QuickVoucherType &type, const QuickGrid &grid,
                    std::vector<QuickLine> &lines, Currency *debit, Currency *credit)
{
    // The outputs are reset first, so totals from an earlier call never carry over.
    lines.clear();
    *debit = Currency();
    *credit = Currency();
    const QString quantityHeading = QStringLiteral("Miktar");
    const QString counterAccountHeading = QStringLiteral("Karşı Hesap");
    const QString counterAmountHeading = QStringLiteral("Karşı Tutar");
    // Because the test is > 0, a quantity heading in column 0 is ignored, and a missing heading
    // (index -1) gives quantity 0.
    const qsizetype quantityColumn = grid.headings.indexOf(quantityHeading);
    for (const QStringList &row : grid.rows) {
        // A row shorter than the headings reads its missing cells as empty.
        auto cell = [&row](qsizetype c) { return c >= 0 && c < row.size() ? row.at(c) : QString(); };
        const QString description = cell(0);
        const double quantity = quantityColumn > 0 ? DigitsToNumber(cell(quantityColumn)) : 0.0;
        Currency rowDebit, rowCredit;
        // Column 0 holds the description, so the amount columns start at 1.
        for (qsizetype c = 1; c < grid.headings.size(); ++c) {
            const QString heading = grid.headings.at(c);
            // Headings are matched case-insensitively on their first two characters. The rest of
            // the heading is the account code.
            const QString upper = heading.left(2).toUpper();
            if (upper == u"B-" || upper == u"A-") {
                const std::optional<Currency> amount = QuickCellAmount(cell(c));
                if (!amount)
                    return false;
                // Zero amounts produce no line and no change to the sums.
                if (amount->isZero())
                    continue;
                const bool isDebit = upper == u"B-";
                Currency rounded;
                try {
                    rounded = RoundAmount(*amount);
                } catch (const CurrencyOverflow &) {
                    return false;
                }
                // Both the row's sums and the voucher's sums are updated. An overflow in either
                // refuses the whole plan.
                if (!addTo(isDebit ? &rowDebit : &rowCredit, rounded)
                    || !addTo(isDebit ? debit : credit, rounded))
                    return false;
                lines.push_back({heading.mid(2), description, uint8_t(isDebit ? 0 : 1), rounded, quantity});
            } else if (heading == counterAmountHeading && type.UseCounterAccount) {
                // A row already balanced at this point gets no counter line, even if its cell
                // holds an amount.
                if (rowDebit == rowCredit)
                    continue;
                const std::optional<Currency> amount = QuickCellAmount(cell(c));
                if (!amount)
                    return false;
                if (amount->isZero())
                    continue;
                Currency rounded;
                try {
                    rounded = RoundAmount(*amount);
                } catch (const CurrencyOverflow &) {
                    return false;
                }
                // The counter line goes to the smaller side. For example, a row with debit 500 and
                // credit 0 gets a credit line of whatever the counter cell holds.
                const bool isDebit = rowDebit < rowCredit;
                // The account is taken only from an immediately preceding counter-account column.
                // Otherwise it stays empty, and PostQuickVoucher refuses the voucher with
                // CounterAccountMissing.
                const QString account = grid.headings.value(c - 1) == counterAccountHeading
                                            ? cell(c - 1)
                                            : QString();
                // The counter amount is not added to the row's sums, so a later counter column in
                // the same row sees the same imbalance.
                if (!addTo(isDebit ? debit : credit, rounded))
                    return false;
                lines.push_back({account, description, uint8_t(isDebit ? 0 : 1), rounded, quantity});
            }
        }
    }
    // Every unreadable cell and every overflow returns false above; the caller reports both as
    // AmountTooLarge.
    return true;
}

QuickPostingResult PostQuickVoucher(const QuickPostingRequest &request)
{
    // Everything that can be checked before writing is checked first.
    std::vector<QuickLine> lines;
    Currency debit, credit;
    // An unreadable cell is reported the same way as an overflow.
    if (!PlanQuickLines(request.type, request.grid, lines, &debit, &credit))
        return outcome(QuickPostingOutcome::AmountTooLarge);
    // A grid with no nonzero amount writes nothing and shows no message.
    if (debit.isZero() && credit.isZero())
        return outcome(QuickPostingOutcome::NothingToPost);
    // Every line is checked before anything is written, so a missing account leaves the database
    // as it was.
    for (const QuickLine &l : lines) {
        // A counter line needs its account; the window checks it when typed.
        if (l.account.trimmed().isEmpty())
            return outcome(QuickPostingOutcome::CounterAccountMissing);
    }
    // Without counter accounts, an unbalanced voucher is closed against the last of the type's
    // account codes.
    if (!request.type.UseCounterAccount && debit != credit) {
        const QString code = FormatAccountCode(request.type.AccountCode[kQuickVoucherAccounts - 1].trimmed());
        if (code.isEmpty() || !SeekAccount(code)) {
            // A failed move on the account cursor is a read failure, not a missing account.
            if (!code.isEmpty() && LastMoveFailed(gHesplanRs))
                return outcome(QuickPostingOutcome::Failed);
            QuickPostingResult r = outcome(QuickPostingOutcome::ClosingAccountMissing);
            r.closingAccount = code;
            return r;
        }
        // The difference goes to the smaller side. For example, debit 700 and credit 500 add a
        // credit line of 200, and credit becomes 700.
        const bool creditSide = debit > credit;
        const Currency difference = creditSide ? debit - credit : credit - debit;
        if (!addTo(creditSide ? &credit : &debit, difference))
            return outcome(QuickPostingOutcome::AmountTooLarge);
        // The closing line is described by the type's trimmed name and carries no quantity.
        lines.push_back({code, request.type.Name.trimmed(), uint8_t(creditSide ? 1 : 0), difference, 0.0});
    }
    // The number is checked after all planning, but before the transaction is begun.
    if (request.number < 1)
        return outcome(QuickPostingOutcome::Failed);

    Transaction work(gDatabase);
    if (!work.isActive())
        return outcome(QuickPostingOutcome::Failed);

    // number may change below for a new voucher; request.number keeps the number that was asked
    // for.
    int32_t number = request.number;
    bool existing = false;
    QDate date = request.date;
    // An existing voucher is checked against what the caller read. A change or a deletion since
    // then refuses the post.
    if (request.existing) {
        // The same check as the voucher window's writers.
        std::optional<VoucherHeader> stored;
        switch (CheckStoredVoucher(number, request.existing, &stored)) {
        case StoredVoucherCheck::Unchanged:
            break;
        case StoredVoucherCheck::Changed:
            return outcome(QuickPostingOutcome::ChangedElsewhere, number);
        case StoredVoucherCheck::Deleted:
            return outcome(QuickPostingOutcome::DeletedElsewhere, number);
        case StoredVoucherCheck::ReadFailed:
            return outcome(QuickPostingOutcome::Failed, number);
        }
        // A voucher with a journal number of 1 or more is refused as read-only.
        if (stored->journal >= 1)
            return outcome(QuickPostingOutcome::ReadOnly, number);
        existing = true;
        // An existing voucher keeps its stored date instead of the request's.
        date = stored->date;
    }
    if (!date.isValid())
        return outcome(QuickPostingOutcome::InvalidDate, number);
    int32_t order = 0;
    // Lines of an existing voucher are numbered after its last stored line. A new voucher takes a
    // number from TakeNewVoucherNumber, which may differ from the one asked for.
    if (existing) {
        if (!lastLineOrder(number, &order))
            return outcome(QuickPostingOutcome::Failed, number);
    } else if (!TakeNewVoucherNumber(request.number, &number)) {
        return outcome(QuickPostingOutcome::Failed);
    }

    // sira is a 16-bit field: a voucher cannot grow past its last number.
    if (order + int64_t(lines.size()) > 32767)
        return outcome(QuickPostingOutcome::Failed, number);
    // Orders run from one past the last stored line, upwards.
    for (const QuickLine &l : lines) {
        if (!writeLine(l, number, ++order, date))
            return outcome(QuickPostingOutcome::Failed, number);
    }

    // A side holding a line whose amount is a REAL that is no amount (left
    // by another program) has no sum, and the header is not written with
    // 0 for it: the voucher is mended in the voucher window first.
    Currency storedDebit, storedCredit;
    // The header sums are read back from the stored lines, so an existing voucher's earlier lines
    // are included.
    if (!StoredVoucherSums(number, &storedDebit, &storedCredit))
        return outcome(HasAmountlessLine(number) ? QuickPostingOutcome::AmountUnreadable
                                                 : QuickPostingOutcome::Failed,
                       number);
    // Seek again: the writes above may have moved the shared cursor.
    const bool found = SeekVoucher(number);
    // A new voucher must not be found and an existing one must still be found. The cursor is then
    // opened for edit or add to match.
    if (found != existing || !(found ? TryEdit(gFisgenRs) : TryAddNew(gFisgenRs)))
        return outcome(QuickPostingOutcome::Failed, number);
    WriteField(gFisgenRs, QStringLiteral("fisno"), FieldValue(number));
    WriteField(gFisgenRs, QStringLiteral("yenino"), FieldValue(number));
    // Type, date, journal number and the two empty texts are set only on a new header; an existing
    // header keeps its own.
    if (!existing) {
        WriteField(gFisgenRs, QStringLiteral("fistip"), FieldValue::byte(request.voucherType));
        WriteField(gFisgenRs, QStringLiteral("tarih"), FieldValue(date));
        WriteField(gFisgenRs, QStringLiteral("yevno"), FieldValue(int32_t(0)));
        WriteField(gFisgenRs, QStringLiteral("ack"), QString());
        WriteField(gFisgenRs, QStringLiteral("psw"), QString());
    }
    // The user name is cut to 8 characters.
    WriteField(gFisgenRs, QStringLiteral("lastuser"), gUserName.left(8));
    WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(storedDebit));
    WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(storedCredit));
    if (!TryUpdate(gFisgenRs) || !work.commit())
        return outcome(QuickPostingOutcome::Failed, number);

    // A number other than the one requested is reported as Renumbered, with previousNumber holding
    // the number that was asked for.
    QuickPostingResult r = outcome(number == request.number ? QuickPostingOutcome::Posted
                                                            : QuickPostingOutcome::Renumbered,
                                   number);
    r.previousNumber = request.number;
    return r;
}

QuickPostingMessage QuickPostingMessageOf(const QuickPostingResult &result)
{
    switch (result.outcome) {
    // A successful post with its number kept, and an empty grid, both show no message.
    case QuickPostingOutcome::Posted:
    case QuickPostingOutcome::NothingToPost:
        return {};
    // Names both the new number and the number that was asked for.
    case QuickPostingOutcome::Renumbered:
        return {VoucherWriteMessage(VoucherWrite::Renumbered, result.number, result.previousNumber),
                vbInformation | vbOKOnly, kTitle};
    case QuickPostingOutcome::ClosingAccountMissing:
        return {QStringLiteral("Karşı Kapatılacak Hesap Kodu Bulunamadı\n"
                               "Hızlı Fiş Ayarlarından 10 nolu hesaba\n"
                               "Kapatılacak hesap kodunu yazınız.")
                    + kNotSaved,
                vbInformation | vbOKOnly, kTitle};
    case QuickPostingOutcome::CounterAccountMissing:
        return {QStringLiteral("Karşı Hesap Kodu Girilmemiş.") + kNotSaved, vbInformation | vbOKOnly, kTitle};
    case QuickPostingOutcome::ReadOnly:
        return {VoucherWriteMessage(VoucherWrite::ReadOnly) + kNotSaved, vbInformation | vbOKOnly, kTitle};
    case QuickPostingOutcome::ChangedElsewhere:
        return {VoucherConflictMessage(VoucherWrite::ChangedElsewhere), vbExclamation | vbOKOnly, kTitle};
    case QuickPostingOutcome::DeletedElsewhere:
        return {VoucherConflictMessage(VoucherWrite::DeletedElsewhere), vbExclamation | vbOKOnly, kTitle};
    case QuickPostingOutcome::InvalidDate:
        return {QStringLiteral("Hatalı Tarih Verilmiş") + kNotSaved, vbInformation | vbOKOnly, kTitle};
    case QuickPostingOutcome::AmountTooLarge:
        return {QStringLiteral("Tutar Çok Büyük.") + kNotSaved, vbExclamation | vbOKOnly, kTitle};
    case QuickPostingOutcome::AmountUnreadable:
        return {WholeAmountsRefusal(result.number, WholeAmounts::NoAmount) + kNotSaved,
                vbExclamation | vbOKOnly, kTitle};
    case QuickPostingOutcome::Failed:
        return {WriteFailureText(gDatabase, QStringLiteral("Hareket Güncellenemiyor..")) + kNotSaved,
                vbExclamation | vbOKOnly, kTitle};
    }
    // Reached only for a value outside the enumeration; it shows no message.
    return {};
}
