// The corrections and the copy; see the header. Every check is made
// before the question and made again inside the unit of work, so another
// computer's change in between is refused instead of written over: a
// voucher asked about must still be stored as it was read
// (CheckStoredVoucher, the check of every voucher writer).
#include "maintenance/VoucherCorrections.h"

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LineSides.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "platform/MessageSeam.h"
#include "vouchers/VoucherEditor.h"

#include <limits>
#include <optional>
#include <vector>

namespace {

// The two message styles of this file: information for a refusal the user can correct by choosing
// again, exclamation for failed units of work, changes made elsewhere and some of the copy's
// refusals.
constexpr int kInfo = vbInformation | vbOKOnly;
constexpr int kWarn = vbExclamation | vbOKOnly;

// The voucher numbers the boxes can hold are 32-bit.
std::optional<int32_t> asNumber(int64_t n)
{
    // Bounds are checked in 64 bits before the cast: 2147483648 answers nullopt, while -5 passes
    // as -5, so callers that need a number of at least 1 still test that themselves.
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(n);
}

// Nullopt both for a number that does not fit 32 bits and for one ReadVoucherHeader finds no
// header for; every caller answers both the same way, as a voucher not found.
std::optional<VoucherHeader> header(int64_t number)
{
    const auto n = asNumber(number);
    return n ? ReadVoucherHeader(*n) : std::nullopt;
}

// `changed` stays false for every refusal and failure; only the success messages pass true.
CorrectionResult say(const QString &message, int style = kInfo, bool changed = false)
{
    CorrectionResult r;
    r.message = message;
    r.style = style;
    r.changed = changed;
    return r;
}

// The failure of a unit of work: nothing of it was stored.
CorrectionResult failed(const QString &what)
{
    // Always the warning style, and the sentence added to `what` says the records were left as
    // they were.
    return say(what + QStringLiteral("\nKayıtlar Eski Halinde Bırakıldı."), kWarn);
}

// A number that lines without a header hold is no free number: a voucher
// put on it would take those lines in.
QString headerlessLines(int32_t number)
{
    // The number is shown as the user typed it, and the journal check is named as the place to
    // look at those lines.
    return QStringLiteral("%1 Nolu Fiş Açılmamış: Bu Numarada Başlığı Olmayan Fiş Satırları Var.\n"
                          "Yevmiye Kontrol İle İnceleyiniz.")
        .arg(number);
}

// Suffixes for the "not done" text of stillAsAsked, one for a header that differs from the one
// read and one for a header that is gone.
const QString kChangedElsewhere = QStringLiteral("\nFiş Başka Bir Bilgisayarda Değiştirilmiş.");
const QString kDeletedElsewhere = QStringLiteral("\nFiş Başka Bir Bilgisayarda Silinmiş.");

// Inside the unit of work: the voucher is still stored as it was read
// before the questions (the voucher writers' one check). Otherwise the
// answer in message: what was not done, and why.
bool stillAsAsked(const VoucherHeader &h, const QString &notDone, CorrectionResult *message)
{
    // The header read before the questions is compared with the stored one; Unchanged is the only
    // case that lets the write go on.
    switch (CheckStoredVoucher(h.number, h)) {
    case StoredVoucherCheck::Unchanged:
        return true;
    case StoredVoucherCheck::Changed:
        *message = say(notDone + kChangedElsewhere, kWarn);
        return false;
    case StoredVoucherCheck::Deleted:
        *message = say(notDone + kDeletedElsewhere, kWarn);
        return false;
    // A read failure, and any value outside the listed cases, falls out of the switch into the
    // generic failure of notDone.
    case StoredVoucherCheck::ReadFailed:
        break;
    }
    *message = failed(notDone);
    return false;
}

// A journal number below 1 means none was given, so no question is asked; otherwise the user's Yes
// or No is the answer.
bool askJournalNumbered(const VoucherHeader &h, const AskUser &ask)
{
    if (h.journal < 1)
        return true;
    return ask(QStringLiteral("%1 Nolu Fişe Yevmiye No Verilmiş (Yev.No:%2).\n"
                              "Yine de Değiştirilsin mi ?")
                   .arg(h.number)
                   .arg(h.journal),
               vbQuestion | vbYesNo, QString());
}

// Asks about a date outside the locked month or the fiscal year; true
// when the date may be written.
bool askDate(const QDate &date, const AskUser &ask)
{
    // The month lock is asked about first and the fiscal year second; one date can draw both
    // questions, and a No to either stops the change.
    if (!MonthLockAllows(date)
        && !ask(QStringLiteral("Ay Kilitlenmiş.\nYeni Tarih Kilitli Ay Dışında, "
                               "Yine de Yazılsın mı ?"),
                vbQuestion | vbYesNo, QString()))
        return false;
    // Only the year is compared: 31.12 of the year before gFiscalYear draws the question, 1.1 of
    // gFiscalYear does not.
    if (date.year() != gFiscalYear
        && !ask(QStringLiteral("Yeni Tarih Firma Dönemi %1 Dışında.\nYine de Yazılsın mı ?")
                    .arg(gFiscalYear),
                vbQuestion | vbYesNo, QString()))
        return false;
    return true;
}

} // namespace

// The new number is checked before the old header is read, so the user is never asked about the
// journal number of a change that would be refused anyway.
CorrectionResult ChangeVoucherNumber(int64_t oldNumber, int64_t newNumber, const AskUser &ask)
{
    const QString again = QStringLiteral("\nYeni Bir Fiş No Seçiniz.");
    // Zero and negatives fail the first test, numbers above the 32-bit range the second; both
    // answer the same "below 1" message.
    if (newNumber < 1 || !asNumber(newNumber))
        return say(QStringLiteral("Yeni Fiş No 1 'den küçük olamaz.") + again);
    const QString taken = QStringLiteral("Yeni Fiş'te Kayıtlı Fiş Var") + again;
    // A number held only by lines without a header is refused like a taken one: moving a voucher
    // onto it would merge those lines into it.
    switch (HolderOfVoucherNumber(gDatabase, int32_t(newNumber))) {
    case VoucherNumberHolder::Nobody:
        break;
    case VoucherNumberHolder::Voucher:
        return say(taken);
    case VoucherNumberHolder::LinesOnly:
        return say(headerlessLines(int32_t(newNumber)) + again);
    case VoucherNumberHolder::Unreadable:
        return failed(QStringLiteral("Kayıtlar Okunamadı."));
    }
    const std::optional<VoucherHeader> old = header(oldNumber);
    if (!old)
        return say(QStringLiteral("Seçilen Fiş Bulunamadı") + again);
    // A No answers an empty result: no message, nothing changed.
    if (!askJournalNumbered(*old, ask))
        return {};

    // The stored number of the header read, not the 64-bit value passed in.
    const int32_t from = old->number;
    const int32_t to = int32_t(newNumber);
    Transaction work(gDatabase);
    if (!work.isActive())
        return failed(QStringLiteral("Fiş No Değiştirilemedi.\nVeri Dosyası Başka Bir Bilgisayarda "
                                     "Kullanılıyor Olabilir."));
    // Asked again inside the unit of work, since another computer may have taken the new number
    // since the first check.
    switch (HolderOfVoucherNumber(gDatabase, to)) {
    case VoucherNumberHolder::Nobody:
        break;
    case VoucherNumberHolder::Voucher:
        return say(taken);
    case VoucherNumberHolder::LinesOnly:
        return say(headerlessLines(to) + again);
    case VoucherNumberHolder::Unreadable:
        return failed(QStringLiteral("Kayıtlar Okunamadı."));
    }
    // The old header must still be stored as it was when the journal question was asked.
    if (CorrectionResult refused; !stillAsAsked(*old, QStringLiteral("Fiş No Değiştirilemedi."), &refused))
        return refused;
    // The header and its lines move together, or not at all.
    if (!TryExecuteSql(gDatabase, QStringLiteral("UPDATE fisgen SET fisno = ?1 WHERE fisno = ?2"),
                       {FieldValue(to), FieldValue(from)})
        || !TryExecuteSql(gDatabase, QStringLiteral("UPDATE fistra SET fisno = ?1 WHERE fisno = ?2"),
                          {FieldValue(to), FieldValue(from)})
        || !work.commit())
        return failed(WriteFailureText(gDatabase, QStringLiteral("Fiş No Değiştirilemedi.")));
    // Success is the only answer with changed set.
    return say(QStringLiteral("Fiş No Değiştirildi"), kInfo, true);
}

CorrectionResult ChangeVoucherDate(int64_t number, const QString &dateText, const AskUser &ask)
{
    const std::optional<VoucherHeader> h = header(number);
    if (!h)
        return say(QStringLiteral("Tarihi Değişecek Fişi Seçiniz."));
    // Surrounding blanks are trimmed before the text is read as a date; anything VoucherDateOfText
    // cannot read gives an invalid date and the refusal below.
    const QDate date = VoucherDateOfText(dateText.trimmed());
    if (!date.isValid())
        return say(QStringLiteral("Hatalı Tarih\nTarihi Düzeltiniz"));
    // The journal question comes before the date questions; a No to any of them answers an empty
    // result.
    if (!askJournalNumbered(*h, ask) || !askDate(date, ask))
        return {};
    const QString notDone = QStringLiteral("Tarih Değişikliği Yapılamadı");
    Transaction work(gDatabase);
    // A unit of work that cannot be opened answers the plain "not done" text in the information
    // style, not the failure text with its warning.
    if (!work.isActive())
        return say(notDone);
    if (CorrectionResult refused; !stillAsAsked(*h, notDone, &refused))
        return refused;
    // SeekVoucher places gFisgenRs on the header and TryEdit opens it for editing; only the
    // header's tarih field is written.
    if (!SeekVoucher(h->number) || !TryEdit(gFisgenRs))
        return say(notDone);
    WriteField(gFisgenRs, QStringLiteral("tarih"), FieldValue(date));
    if (!TryUpdate(gFisgenRs) || !work.commit())
        return say(WriteFailureText(gDatabase, notDone));
    return say(QStringLiteral("Tarih Değiştirildi"), kInfo, true);
}

CorrectionResult ChangeVoucherType(int64_t number, int type, const AskUser &ask)
{
    const std::optional<VoucherHeader> h = header(number);
    if (!h)
        return say(QStringLiteral("Tipi Değişecek Fişi Seçiniz."));
    // Types 0 to 5 are accepted; the check comes before any question so the byte cast below stays
    // within that range.
    if (type < 0 || type > 5)
        return say(QStringLiteral("Yeni Tipi Seçiniz."));
    if (!askJournalNumbered(*h, ask))
        return {};
    const QString notDone = QStringLiteral("Tip Değişikliği Yapılamadı");
    Transaction work(gDatabase);
    if (!work.isActive())
        return say(notDone);
    if (CorrectionResult refused; !stillAsAsked(*h, notDone, &refused))
        return refused;
    if (!SeekVoucher(h->number) || !TryEdit(gFisgenRs))
        return say(notDone);
    WriteField(gFisgenRs, QStringLiteral("fistip"), FieldValue::byte(uint8_t(type)));
    if (!TryUpdate(gFisgenRs) || !work.commit())
        return say(WriteFailureText(gDatabase, notDone));
    return say(QStringLiteral("Tip Değiştirildi"), kInfo, true);
}

CorrectionResult ChangeAccountCode(const QString &oldTyped, const QString &newTyped,
                                   bool deleteOld, const AskUser &ask,
                                   const NewAccountDialog &newAccount)
{
    // A typed code FormatAccountCode cannot format comes back empty and reads as an account not
    // found.
    const QString oldCode = FormatAccountCode(oldTyped);
    if (oldCode.isEmpty() || !SeekAccount(oldCode))
        return say(QStringLiteral("Değişiştirilecek Hesap Bulunamadı"));
    const QString same = QStringLiteral("Yeni Hesap Kodu Eski Hesap Kodu İle Aynı.\n"
                                        "Hesap Kodu Değiştirilmedi.");
    QString typed = newTyped;
    QString newCode = FormatAccountCode(typed);
    // A new code equal to the old one is refused before any question or dialog.
    if (newCode == oldCode)
        return say(same);
    CorrectionResult done;
    // An existing target account takes the old account's lines only when the user agrees to add
    // them to it.
    if (!newCode.isEmpty() && SeekAccount(newCode)) {
        if (!ask(QStringLiteral("Aktarılacak Hesap Zaten Mevcut\nBu Hesaba Eklensin mi ?"),
                 vbYesNo, QString()))
            return {};
    } else {
        // A code the chart lacks may be made by the dialog; a non-empty answer replaces the typed
        // text and is reported back in newCode even if the change is refused later.
        const QString made = newAccount ? newAccount(typed) : QString();
        if (!made.isEmpty()) {
            typed = made;
            done.newCode = made;
        }
        newCode = FormatAccountCode(typed);
        // Checked again because the dialog's answer may format to the old code.
        if (newCode == oldCode) {
            CorrectionResult r = say(same);
            r.newCode = done.newCode;
            return r;
        }
        // Still no account under the new code, whether the dialog made none or one under another
        // code: nothing is changed.
        if (newCode.isEmpty() || !SeekAccount(newCode)) {
            CorrectionResult r = say(QStringLiteral("Yeni Hesap Kodu Hesap Planında Yok.\n"
                                                    "Hesap Kodu Değiştirilmedi."));
            r.newCode = done.newCode;
            return r;
        }
    }

    // Every failure from here on still reports an account the dialog made, so the caller learns of
    // it.
    const auto fail = [&](const QString &what) {
        CorrectionResult r = failed(what);
        r.newCode = done.newCode;
        return r;
    };
    Transaction work(gDatabase);
    if (!work.isActive())
        return fail(QStringLiteral("Hesap Kodu Değiştirilemedi.\nVeri Dosyası Başka Bir "
                                   "Bilgisayarda Kullanılıyor Olabilir."));
    // One statement moves every line of the old code to the new one; account totals are not
    // touched, and the completion message reminds the user to run the checks.
    if (!TryExecuteSql(gDatabase, QStringLiteral("UPDATE fistra SET kod = ?1 WHERE kod = ?2"),
                       {FieldValue(newCode), FieldValue(oldCode)}))
        return fail(WriteFailureText(gDatabase, QStringLiteral("Hesap Kodu Değiştirilemedi.")));
    if (deleteOld) {
        // The old account goes only when no line carries it any more.
        RecordsetHandle left;
        if (!TryOpenRecordset(gDatabase, left,
                              QStringLiteral("SELECT COUNT(*) AS c FROM fistra WHERE kod = ?1"),
                              {FieldValue(oldCode)})
            || ReadField(left, QStringLiteral("c")).toInt64() != 0
            || !TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM hesplan WHERE kod = ?1"),
                              {FieldValue(oldCode)}))
            return fail(WriteFailureText(gDatabase, QStringLiteral("Hesap Kodu Değiştirilemedi.")));
    }
    if (!work.commit())
        return fail(WriteFailureText(gDatabase, QStringLiteral("Hesap Kodu Değiştirilemedi.")));
    CorrectionResult r = say(QStringLiteral("Hesap Kodu Değişimi Tamamlandı\n"
                                            "Kontrol İşlemlerini Çalıştırmayı Unutmayınız"),
                             kInfo, true);
    r.newCode = done.newCode;
    return r;
}

// The line is written positive on its given side: an amount of -150 on side 1 is stored as 150 on
// side 1; its order is 0 and its oto field 255.
bool CopyVoucherLine(int32_t target, const QString &kod, uint8_t ba, Currency amount,
                     double quantity, const QString &description, const QDate &date)
{
    const Currency positive = amount < Currency() ? -amount : amount;
    if (!TryAddNew(gFistraRs))
        return false;
    WriteField(gFistraRs, QStringLiteral("kod"), FieldValue(kod));
    WriteField(gFistraRs, QStringLiteral("fisno"), FieldValue(target));
    WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(ba));
    WriteField(gFistraRs, QStringLiteral("tutar"), FieldValue(positive));
    WriteField(gFistraRs, QStringLiteral("oto"), FieldValue::byte(255));
    WriteField(gFistraRs, QStringLiteral("mik"), FieldValue(quantity));
    WriteField(gFistraRs, QStringLiteral("sira"), FieldValue::integer(0));
    WriteField(gFistraRs, QStringLiteral("aciklama"), FieldValue(description));
    const QString reference = NewLineReference();
    // A line without a reference is never written; false then, as for a failed update or
    // account-total write, and the caller gives up the unit of work.
    if (reference.isEmpty())
        return false;
    WriteField(gFistraRs, QStringLiteral("refer"), FieldValue(reference));
    if (!TryUpdate(gFistraRs))
        return false;
    // The account totals take the amount under the date passed in: the target's date when
    // appending, the new date otherwise.
    return AddToAccountTotals(gDatabase, kod, ba, positive, date, quantity);
}

CorrectionResult CopyVoucher(int64_t source, int64_t target, const QString &dateText, int type,
                             const AskUser &ask)
{
    const std::optional<VoucherHeader> from = header(source);
    if (!from)
        return say(QStringLiteral("Kopyalanacak Fiş No Bulunamadı"), kWarn);
    // Zero, negatives and numbers above the 32-bit range are refused alike.
    if (target < 1 || !asNumber(target))
        return say(QStringLiteral("Yeni Fiş No 1 'den küçük olamaz.\nYeni Bir Fiş No Seçiniz."));
    const int32_t to = int32_t(target);

    CorrectionResult result;
    const VoucherNumberHolder holder = HolderOfVoucherNumber(gDatabase, to);
    // Only the lines-only holder refuses here; a voucher already on the number leads to the append
    // question below.
    if (holder == VoucherNumberHolder::LinesOnly)
        return say(headerlessLines(to) + QStringLiteral("\nYeni Bir Fiş No Seçiniz."));
    if (holder == VoucherNumberHolder::Unreadable)
        return failed(QStringLiteral("Kayıtlar Okunamadı."));
    const std::optional<VoucherHeader> existing = header(to);
    QDate date;
    if (existing) {
        if (!ask(QStringLiteral("Yeni Fiş'te Kayıtlı Fiş Var\nÜzerine Eklensin mi ?"),
                 vbQuestion | vbYesNo, QString()))
            return {};
        // Set before any further question, so a later No still tells the caller about the target
        // it would have appended to.
        result.appended = true;
        result.targetDate = existing->date;
        result.targetType = existing->type;
        if (!askJournalNumbered(*existing, ask))
            return result;
        // The lines are stored under the target's own date, so that is the
        // date the month lock is asked about; the check inside the unit of
        // work refuses a target whose date changed meanwhile.
        if (!MonthLockAllows(existing->date)
            && !ask(QStringLiteral("Ay Kilitlenmiş.\nYeni Fiş'in Tarihi %1 Kilitli Ay Dışında, "
                                   "Yine de Eklensin mi ?")
                        .arg(existing->date.toString(QStringLiteral("dd.MM.yyyy"))),
                    vbQuestion | vbYesNo, QString()))
            return result;
        // Appended lines take the target's date; the typed date and type are then not used.
        date = existing->date;
    } else {
        // For a new target only, the type and date are checked and the date questions asked.
        if (type < 0 || type > 5)
            return say(QStringLiteral("Yeni Tipi Seçiniz."));
        date = VoucherDateOfText(dateText.trimmed());
        if (!date.isValid())
            return say(QStringLiteral("Hatalı Tarih"), kWarn);
        if (!askDate(date, ask))
            return {};
    }
    const auto fail = [&](const QString &what) {
        CorrectionResult r = failed(what);
        r.appended = result.appended;
        r.targetDate = result.targetDate;
        r.targetType = result.targetType;
        return r;
    };
    const QString notCopied = QStringLiteral("Fiş Kopyalanamadı.");

    Transaction work(gDatabase);
    if (!work.isActive())
        return fail(notCopied + QStringLiteral("\nVeri Dosyası Başka Bir Bilgisayarda "
                                               "Kullanılıyor Olabilir."));
    // The source's lines as they are now: lines the copy adds to the same
    // voucher do not come back.
    struct Line {
        QString kod;
        uint8_t ba;
        Currency amount;
        double quantity;
        QString description;
    };
    std::vector<Line> lines;
    Currency debit, credit;
    {
        // An amount another program left as a REAL is copied as the whole
        // amount that keeps the source's sums, as the transfer export
        // writes it.
        std::vector<std::pair<int64_t, LineAmount>> amounts;
        // A read failure fails plainly; any other answer than Done fails with the refusal that
        // names the source voucher.
        const WholeAmounts made = ReadWholeLineAmounts(from->number, amounts);
        if (made == WholeAmounts::ReadFailed)
            return fail(notCopied);
        if (made != WholeAmounts::Done)
            return fail(notCopied + u'\n' + WholeAmountsRefusal(from->number, made));
        QHash<int64_t, Currency> whole;
        // Only lines whose stored amount is a REAL get the replacement; every other line keeps its
        // stored tutar.
        for (const auto &[rowid, amount] : amounts)
            if (amount.real)
                whole.insert(rowid, amount.whole);
        RecordsetHandle r;
        if (!TryOpenRecordset(gDatabase, r,
                              QStringLiteral("SELECT rowid AS rid, kod, ba, tutar, mik, aciklama "
                                             "FROM fistra WHERE fisno = ?1 ORDER BY rowid"),
                              {FieldValue(from->number)}))
            return fail(notCopied);
        while (!IsEof(r)) {
            Line l;
            l.kod = ReadField(r, QStringLiteral("kod")).toText();
            l.ba = LineSideOf(ReadField(r, QStringLiteral("ba")));
            l.amount = whole.value(ReadField(r, QStringLiteral("rid")).toInt64(),
                                   ReadField(r, QStringLiteral("tutar")).toCurrency());
            // Made positive so that the sums match what CopyVoucherLine writes.
            if (l.amount < Currency())
                l.amount = -l.amount;
            l.quantity = ReadField(r, QStringLiteral("mik")).toDouble();
            l.description = ReadField(r, QStringLiteral("aciklama")).toText();
            // Side 0 adds to the debit sum, any other side to credit: 100 on side 0 and 60.50 and
            // 39.50 on side 1 give 100 and 100. A sum leaving the amount range fails the copy.
            if (!Currency::add(l.ba == 0 ? debit : credit, l.amount, l.ba == 0 ? &debit : &credit))
                return fail(notCopied);
            lines.push_back(l);
            if (!TryMoveNext(r))
                break;
        }
        if (LastMoveFailed(r))
            return fail(notCopied);
    }

    // The target header: new with the lines' sums, or the existing one,
    // whose totals are its lines' sums once they are copied.
    const VoucherNumberHolder present = HolderOfVoucherNumber(gDatabase, to);
    // Checked again inside the unit of work: headerless lines may have appeared on the target
    // since the question.
    if (present == VoucherNumberHolder::LinesOnly)
        return fail(notCopied + u'\n' + headerlessLines(to));
    if (present == VoucherNumberHolder::Unreadable)
        return fail(notCopied);
    // The target as it was when the user was asked about it.
    const StoredVoucherCheck asAsked = CheckStoredVoucher(to, existing);
    // The target compared with the one the questions were about; a failed read fails the copy.
    if (asAsked == StoredVoucherCheck::ReadFailed)
        return fail(notCopied);
    if (asAsked != StoredVoucherCheck::Unchanged)
        return fail(notCopied + QStringLiteral("\nYeni Fiş Başka Bir Bilgisayarda Değişti."));
    // A target a side of which holds a line whose amount is no amount has
    // no sum there: its header cannot take its lines' sums.
    if (existing && HasAmountlessLine(to))
        return fail(notCopied + u'\n' + WholeAmountsRefusal(to, WholeAmounts::NoAmount));
    // An existing header keeps its totals for now and only has lastuser cleared; its totals are
    // recomputed after the lines are added.
    if (existing) {
        if (!SeekVoucher(to) || !TryEdit(gFisgenRs))
            return fail(notCopied);
        WriteField(gFisgenRs, QStringLiteral("lastuser"), FieldValue(QString()));
    } else {
        // A new header gets the source description, journal number 0, empty psw and lastuser, and
        // the sums of the copied lines.
        if (!TryAddNew(gFisgenRs))
            return fail(notCopied);
        WriteField(gFisgenRs, QStringLiteral("fisno"), FieldValue(to));
        WriteField(gFisgenRs, QStringLiteral("fistip"), FieldValue::byte(uint8_t(type)));
        WriteField(gFisgenRs, QStringLiteral("tarih"), FieldValue(date));
        WriteField(gFisgenRs, QStringLiteral("yevno"), FieldValue(int32_t(0)));
        WriteField(gFisgenRs, QStringLiteral("ack"), FieldValue(from->description));
        WriteField(gFisgenRs, QStringLiteral("psw"), FieldValue(QString()));
        WriteField(gFisgenRs, QStringLiteral("lastuser"), FieldValue(QString()));
        WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(debit));
        WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(credit));
    }
    if (!TryUpdate(gFisgenRs))
        return fail(notCopied);
    // Any line failing fails the copy; the failure text says a line could not be written.
    for (const Line &l : lines)
        if (!CopyVoucherLine(to, l.kod, l.ba, l.amount, l.quantity, l.description, date))
            return fail(QStringLiteral("Hareket Güncellenemiyor..\n") + notCopied);
    if (existing) {
        // Summed, not grown: an amount another program left as a REAL
        // rounds inside the whole sum (StoredVoucherSums).
        Currency d, c;
        // The existing header's totals are read back from all of its stored lines, the new ones
        // included, not added to the old totals.
        if (!StoredVoucherSums(to, &d, &c) || !SeekVoucher(to) || !TryEdit(gFisgenRs))
            return fail(notCopied);
        WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(d));
        WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(c));
        if (!TryUpdate(gFisgenRs))
            return fail(notCopied);
    }
    // Only the commit stores the header, the lines and the account totals; the success answer
    // carries the target's details.
    if (!work.commit())
        return fail(WriteFailureText(gDatabase, notCopied));
    CorrectionResult done = say(QStringLiteral("Fiş Kopyalama Tamamlandı"), kInfo, true);
    done.appended = result.appended;
    done.targetDate = result.targetDate;
    done.targetType = result.targetType;
    return done;
}
