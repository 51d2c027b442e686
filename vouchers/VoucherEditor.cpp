// The voucher window's database work; see the header.
#include "vouchers/VoucherEditor.h"

#include "core/CompanyDatabase.h"
#include "core/LineSides.h"
#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"

#include <QLocale>

namespace {

const QString kFisno = QStringLiteral("fisno");

QLocale turkishLocale() { return QLocale(QLocale::Turkish, QLocale::Turkey); }

// A line's hash of its record and every field, as the lines' fingerprint
// adds it up.
const QString kLineHash = QStringLiteral("zrowhash(0, rowid, kod, fisno, ba, oto, mik, tutar, sira, "
                                         "aciklama, refer, yenino, babs)");
// 1 when a line's amount is not stored as a whole number.
const QString kInexactAmount = QStringLiteral("typeof(tutar) NOT IN ('integer', 'null')");
// A line's amount on each side as a voucher's totals count it
// (VoucherLineSharesSql), and x: kInexactAmount.
const QString kLineShares = VoucherLineSharesSql() + QStringLiteral(", %1 AS x").arg(kInexactAmount);

// Opens a query whose columns b and a, and s with withBalance, are
// amounts (Currency).
bool openWithAmounts(const QString &sql, const SqlParams &params, RecordsetHandle &r,
                     bool withBalance = false)
{
    QueryDefHandle query;
    ColumnTypes types{{QStringLiteral("b"), db::FieldType::Currency},
                      {QStringLiteral("a"), db::FieldType::Currency}};
    if (withBalance)
        types.insert(QStringLiteral("s"), db::FieldType::Currency);
    const bool ok = TryCreateQueryDef(query, gDatabase, sql, params, types)
                    && TryOpenQueryRecordset(query, r);
    TryCloseQueryDef(query);
    return ok;
}

// Reads one row of two Currency sums b and a of a query, and its balance
// s. False also when any is no amount (NULL, or a REAL beyond the amount
// range): as stored, since ReadField reads no value as 0, and 0 is not
// that sum.
bool readSums(const QString &sql, const SqlParams &params, Currency *debit, Currency *credit,
              Currency *balance)
{
    RecordsetHandle sums;
    if (!openWithAmounts(sql, params, sums, true))
        return false;
    bool ok = TryMoveFirst(sums);
    if (ok) {
        const FieldValue b = sums->field(QStringLiteral("b"));
        const FieldValue a = sums->field(QStringLiteral("a"));
        const FieldValue s = sums->field(QStringLiteral("s"));
        ok = !b.isNull() && !a.isNull() && !s.isNull();
        if (ok) {
            *debit = b.toCurrency();
            *credit = a.toCurrency();
            *balance = s.toCurrency();
        }
    }
    TryCloseRecordset(sums);
    return ok;
}

// What one stored line adds to its voucher's fingerprint.
struct LineShare {
    int32_t voucher = 0;
    uint64_t hash = 0;
    Currency debit, credit;
    bool inexact = false;
};

// The share of the line of reference (the index is unique), read in one
// statement; *share nullopt when no line has it. False when it cannot be
// read.
bool readLineShare(const QString &reference, std::optional<LineShare> *share)
{
    share->reset();
    RecordsetHandle r;
    // The hash as text, so that none of its 64 bits is lost on the way.
    if (!openWithAmounts(QStringLiteral("SELECT fisno, printf('%d', %1) AS h, %2 FROM fistra "
                                        "WHERE refer = ?1")
                             .arg(kLineHash, kLineShares),
                         {FieldValue(reference)}, r))
        return false;
    if (!IsEof(r)) {
        LineShare l;
        l.voucher = ReadField(r, kFisno).toLong();
        l.hash = uint64_t(ReadField(r, QStringLiteral("h")).toText().toLongLong());
        l.debit = ReadField(r, QStringLiteral("b")).toCurrency();
        l.credit = ReadField(r, QStringLiteral("a")).toCurrency();
        l.inexact = ReadField(r, QStringLiteral("x")).toLong() != 0;
        *share = l;
    }
    TryCloseRecordset(r);
    return true;
}

// Takes the share of a line off the fingerprint (sign -1) or adds it
// (+1). False when an amount sum leaves the range.
bool applyShare(VoucherLinesFingerprint &f, const LineShare &l, int sign)
{
    f.lines += sign;
    f.hashSum += sign > 0 ? l.hash : uint64_t(0) - l.hash;
    f.inexactAmounts += l.inexact ? sign : 0;
    if (sign > 0)
        return Currency::add(f.debit, l.debit, &f.debit) && Currency::add(f.credit, l.credit, &f.credit);
    return Currency::subtract(f.debit, l.debit, &f.debit)
           && Currency::subtract(f.credit, l.credit, &f.credit);
}

// The fingerprint's sums added up from the file (StoredVoucherSums); false,
// the fingerprint unchanged, when a side has no sum.
bool sumFromFile(int32_t number, VoucherLinesFingerprint &f)
{
    Currency debit, credit;
    if (!StoredVoucherSums(number, &debit, &credit))
        return false;
    f.debit = debit;
    f.credit = credit;
    f.noDebitSum = f.noCreditSum = false;
    return true;
}

// Brings the fingerprint of voucher number's lines up to date for the
// line of reference, read before its write (before) and after it: what
// it added to the voucher goes, what it adds now comes. A line of
// another voucher adds nothing to this one. A line whose amount was not
// stored as a whole number took no share of its own out of the sums: a
// sum holding it was rounded as a whole (10.0001 + 5.00005 is 15.0002,
// while the line alone rounds to 5.0000), so once it is rewritten or
// deleted the sums are added up from the file again.
bool followLine(VoucherLinesFingerprint &f, int32_t number, const std::optional<LineShare> &before,
                const QString &reference)
{
    std::optional<LineShare> after;
    if (!readLineShare(reference, &after))
        return false;
    const bool ownBefore = before && before->voucher == number;
    if (ownBefore && !applyShare(f, *before, -1))
        return false;
    if (after && after->voucher == number && !applyShare(f, *after, +1))
        return false;
    return !(ownBefore && before->inexact) || sumFromFile(number, f);
}

// The voucher's totals from its lines' fingerprint. While a line's amount
// is not a whole number the sums are added up from the file again, as
// StoredVoucherSums rounds them, and the fingerprint takes them (the
// last such line gone, followLine has summed them again).
bool totalsOf(int32_t number, VoucherLinesFingerprint &f)
{
    if (f.inexactAmounts == 0)
        return true;
    return sumFromFile(number, f);
}

// The file's change stamp inside a writer's unit of work: with the write
// lock held no other computer can commit until the unit ends, so it tells
// everything committed before the write. nullopt inside another unit (the
// outer one may still roll back) or when it cannot be read.
std::optional<db::ChangeStamp> stampInsideUnit()
{
    db::ChangeStamp stamp;
    if (gDatabase->transactionDepth() != 1 || !gDatabase->changeStamp(&stamp))
        return std::nullopt;
    return stamp;
}

// The stamp of the state a committed unit left: the other computers' part
// as found inside the unit (read after the commit it could already take
// a later commit of theirs), and the unit's own commit counted.
std::optional<db::ChangeStamp> stampAfterCommit(const std::optional<db::ChangeStamp> &inside)
{
    db::ChangeStamp now;
    if (!inside || gDatabase->transactionDepth() != 0 || !gDatabase->changeStamp(&now)
        || now.connection != inside->connection || now.own != inside->own + 1)
        return std::nullopt;
    return db::ChangeStamp{inside->connection, inside->others, now.own};
}

// True when a voucher header or any line already uses number; false also
// when that cannot be read (*failed set).
bool numberInUse(int32_t number, bool *failed)
{
    const VoucherNumberHolder holder = HolderOfVoucherNumber(gDatabase, number);
    *failed = holder == VoucherNumberHolder::Unreadable;
    return holder == VoucherNumberHolder::Voucher || holder == VoucherNumberHolder::LinesOnly;
}

// The first number after the highest header and the highest line.
bool nextFreeNumber(int32_t *number)
{
    const std::optional<int32_t> after = NumberAfterAllVouchers(gDatabase);
    if (after)
        *number = *after;
    return after.has_value();
}

// Writes the fields of line onto the current edit buffer of gFistraRs.
void writeLineFields(const VoucherLine &line, int32_t number, const Currency &amount, uint8_t side)
{
    WriteField(gFistraRs, QStringLiteral("kod"), line.account);
    WriteField(gFistraRs, kFisno, FieldValue(number));
    WriteField(gFistraRs, QStringLiteral("ba"), FieldValue::byte(side));
    WriteField(gFistraRs, QStringLiteral("oto"), FieldValue::byte(line.marker));
    WriteField(gFistraRs, QStringLiteral("mik"), FieldValue(gQuantityTracking ? line.quantity : 0.0));
    WriteField(gFistraRs, QStringLiteral("tutar"), FieldValue(amount));
    WriteField(gFistraRs, QStringLiteral("sira"), FieldValue::integer(line.order));
    WriteField(gFistraRs, QStringLiteral("aciklama"), line.description);
    WriteField(gFistraRs, QStringLiteral("refer"), line.reference);
    WriteField(gFistraRs, QStringLiteral("yenino"), FieldValue(number));
}

// Writes the header of state with the given totals (adds it when there is
// none). Inside the caller's transaction.
bool writeHeader(const OpenVoucherState &state, int32_t number, Currency debit, Currency credit)
{
    const bool found = SeekVoucher(number);
    if (!found && LastMoveFailed(gFisgenRs))
        return false;
    if (!(found ? TryEdit(gFisgenRs) : TryAddNew(gFisgenRs)))
        return false;
    WriteField(gFisgenRs, kFisno, FieldValue(number));
    WriteField(gFisgenRs, QStringLiteral("fistip"), FieldValue::byte(state.type));
    WriteField(gFisgenRs, QStringLiteral("tarih"), FieldValue(state.date));
    WriteField(gFisgenRs, QStringLiteral("yevno"), FieldValue(state.journal));
    WriteField(gFisgenRs, QStringLiteral("ack"), state.description.left(40));
    WriteField(gFisgenRs, QStringLiteral("psw"), state.password);
    WriteField(gFisgenRs, QStringLiteral("lastuser"), gUserName.left(8));
    WriteField(gFisgenRs, QStringLiteral("borc"), FieldValue(debit));
    WriteField(gFisgenRs, QStringLiteral("alacak"), FieldValue(credit));
    WriteField(gFisgenRs, QStringLiteral("yenino"), FieldValue(number));
    return TryUpdate(gFisgenRs);
}

// Whether the window may write the voucher at all, asked by every writer
// before it touches the file: never a voucher with a journal number, and
// only while the month locked now allows the voucher's date (the lock can
// change while the voucher is open; a claimed voucher's date is its
// stored one). Saved to go on.
VoucherWrite windowMayWrite(const OpenVoucherState &state)
{
    if (state.readOnly())
        return VoucherWrite::ReadOnly;
    if (!state.date.isValid() || !MonthLockAllows(state.date))
        return VoucherWrite::DateRefused;
    return VoucherWrite::Saved;
}

// Why a write whose voucher totals could not be summed failed: a line
// whose amount is a REAL that is no amount (infinite, another program's)
// leaves its side without a sum, and the header is not written with 0 for
// it; else the file could not be read or written.
VoucherWrite sumsFailure(int32_t number)
{
    return HasAmountlessLine(number) ? VoucherWrite::AmountUnreadable : VoucherWrite::Failed;
}

VoucherWriteResult result(VoucherWrite outcome, int32_t previous = 0)
{
    VoucherWriteResult r;
    r.outcome = outcome;
    r.previousNumber = previous;
    return r;
}

// The check of the voucher the window shows, inside a writer's
// transaction, as the writer's outcome; Saved to go on. Claimed or not,
// the window writes only over what it showed: the header (none, for a
// number it opened empty or with lines stored without a header) with its
// totals, then every stored line. The window writes a line from its own
// copy, so a line another computer changed (a BA/BS note set, a
// description) would be written over, and one it added would be left out
// of what the window shows and sums; a number the window only proposed
// that another window or computer has used since is not the window's to
// write or delete. inside is the change stamp taken in the transaction:
// when it is the one the window's copy was taken at, nothing has been
// committed since and the lines are as the window knows them. *lines
// receives the fingerprint of the voucher's stored lines.
VoucherWrite checkShown(const OpenVoucherState &state, const std::optional<db::ChangeStamp> &inside,
                        VoucherLinesFingerprint *lines)
{
    switch (CheckStoredVoucher(state.number, state.stored)) {
    case StoredVoucherCheck::Unchanged:
        if (inside && state.changeStamp && *inside == *state.changeStamp) {
            *lines = state.linesStamp;
            return VoucherWrite::Saved;
        }
        if (!ReadVoucherLinesStamp(state.number, lines))
            return VoucherWrite::Failed;
        return *lines == state.linesStamp ? VoucherWrite::Saved : VoucherWrite::ChangedElsewhere;
    case StoredVoucherCheck::Changed:
        return VoucherWrite::ChangedElsewhere;
    case StoredVoucherCheck::Deleted:
        return VoucherWrite::DeletedElsewhere;
    case StoredVoucherCheck::ReadFailed:
        break;
    }
    return VoucherWrite::Failed;
}

// A new voucher's number, only proposed: the window showed nothing stored
// under it and has written nothing under it yet.
bool proposedOnly(const OpenVoucherState &state)
{
    return !state.claimed && !state.stored && state.linesStamp.lines == 0;
}

// A writer's unit of work on one voucher: whether the window may write it
// at all (windowMayWrite, before the transaction begins), the
// transaction, the change stamp found in it, and the check of the voucher
// the window holds.
struct VoucherUnit {
    explicit VoucherUnit(const OpenVoucherState &state) : check(windowMayWrite(state))
    {
        if (check != VoucherWrite::Saved)
            return;
        work.emplace(gDatabase);
        if (!work->isActive()) {
            check = VoucherWrite::Failed;
            return;
        }
        inside = stampInsideUnit();
        check = checkShown(state, inside, &lines);
    }
    bool ready() const { return check == VoucherWrite::Saved; }
    VoucherWrite refusal() const { return check; }

    // Reads the header back and commits: what the window compares with at
    // its next write goes into state with the lines' fingerprint.
    bool commit(int32_t number, OpenVoucherState &state)
    {
        bool failed = false;
        const std::optional<VoucherHeader> written = ReadVoucherHeader(number, &failed);
        if (failed || !work->commit())
            return false;
        state.stored = written;
        state.linesStamp = lines;
        state.changeStamp = stampAfterCommit(inside);
        state.debit = lines.debit;
        state.credit = lines.credit;
        return true;
    }

    VoucherWrite check;
    std::optional<Transaction> work;
    std::optional<db::ChangeStamp> inside;
    VoucherLinesFingerprint lines;
};

} // namespace

QStringList VoucherTypeTexts()
{
    return {QStringLiteral("Açılış"), QStringLiteral("Tahsil"), QStringLiteral("Tediye"),
            QStringLiteral("Mahsup"), QStringLiteral("Yansıtma"), QStringLiteral("Kapanış")};
}

int64_t ProposedVoucherNumber() { return int64_t(LastVoucherNumber()) + 1; }

QString CompleteVoucherDate(const QString &typed, const QDate &today)
{
    if (typed.isEmpty() || typed.size() > 9)
        return typed;
    const int month = (gLockedMonth >= 1 && gLockedMonth <= 12) ? gLockedMonth : today.month();
    const QString tmpl = QStringLiteral("%1.%2.%3")
                             .arg(today.day(), 2, 10, QLatin1Char('0'))
                             .arg(month, 2, 10, QLatin1Char('0'))
                             .arg(int(gFiscalYear), 4, 10, QLatin1Char('0'));
    return typed + tmpl.mid(typed.size());
}

QDate VoucherDateOfText(const QString &text)
{
    if (text.size() != 10)
        return {};
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

VoucherDateCheck CheckVoucherDate(const QDate &date)
{
    if (!date.isValid())
        return VoucherDateCheck::Invalid;
    if (!MonthLockAllows(date))
        return VoucherDateCheck::OutsideLockedMonth;
    if (date.year() != gFiscalYear)
        return VoucherDateCheck::OutsideFiscalYear;
    return VoucherDateCheck::Valid;
}

QString VoucherDateMessage(VoucherDateCheck check)
{
    switch (check) {
    case VoucherDateCheck::Invalid:
        return QStringLiteral("Hatalı Tarih Girildi.\nDüzeltiniz.");
    case VoucherDateCheck::OutsideLockedMonth:
        return QStringLiteral("Ay Kilitlenmiş.\nKilitli Ay Harici Giriş Yapıyorsunuz.");
    case VoucherDateCheck::OutsideFiscalYear:
        return QStringLiteral("Hatalı Dönem Girişi Yapılıyor.\nFirma Dönemi ")
               + QString::number(gFiscalYear);
    case VoucherDateCheck::Valid:
        break;
    }
    return QString();
}

bool IsHolidayDate(const QDate &date) { return date.isValid() && date.dayOfWeek() >= 6; }

QString HolidayNotice(const QDate &date)
{
    return QStringLiteral("Tatil gününe denk gelen tarih girdiniz.\n   ")
           + turkishLocale().toString(date, QStringLiteral("dd MMMM yyyy dddd"));
}

QString HashVoucherPassword(const QString &password) { return HashExactPassword(password); }

bool VoucherPasswordMatches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    // The cancel answer of the prompt never matches.
    if (typed == QString(QChar(1)))
        return false;
    if (stored.startsWith(QLatin1Char('$')))
        return ExactPasswordMatches(stored, typed);
    // Written in the clear by an older program (at most 8 characters).
    return stored == typed;
}

std::optional<VoucherHeader> ReadVoucherHeader(int32_t number, bool *readFailed)
{
    if (readFailed)
        *readFailed = false;
    // One statement, so the fields and the record they come from belong
    // together even while another computer writes.
    RecordsetHandle r;
    if (!TryOpenRecordset(gDatabase, r,
                          QStringLiteral("SELECT rowid AS r, fisno, fistip, tarih, yevno, ack, psw, "
                                         "borc, alacak FROM fisgen WHERE fisno = ?1"),
                          {FieldValue(number)})) {
        if (readFailed)
            *readFailed = true;
        return std::nullopt;
    }
    if (IsEof(r))
        return std::nullopt;
    VoucherHeader h;
    h.row = ReadField(r, QStringLiteral("r")).toInt64();
    h.number = ReadField(r, kFisno).toLong();
    h.type = uint8_t(ReadField(r, QStringLiteral("fistip")).toLong());
    h.date = ReadField(r, QStringLiteral("tarih")).toDate();
    h.journal = ReadField(r, QStringLiteral("yevno")).toLong();
    h.description = ReadField(r, QStringLiteral("ack")).toText();
    h.password = ReadField(r, QStringLiteral("psw")).toText();
    h.debit = ReadField(r, QStringLiteral("borc")).toCurrency();
    h.credit = ReadField(r, QStringLiteral("alacak")).toCurrency();
    TryCloseRecordset(r);
    return h;
}

StoredVoucherCheck CheckStoredVoucher(int32_t number, const std::optional<VoucherHeader> &expected,
                                      std::optional<VoucherHeader> *stored)
{
    bool readFailed = false;
    const std::optional<VoucherHeader> now = ReadVoucherHeader(number, &readFailed);
    if (stored)
        *stored = now;
    if (readFailed)
        return StoredVoucherCheck::ReadFailed;
    if (!expected)
        return now ? StoredVoucherCheck::Changed : StoredVoucherCheck::Unchanged;
    if (!now)
        return StoredVoucherCheck::Deleted;
    // The record is compared too: renumbering moves records, so another
    // voucher may now hold the number with the same date and type.
    const bool same = now->row == expected->row && now->number == expected->number
                      && now->type == expected->type && now->date == expected->date
                      && now->journal == expected->journal
                      && now->description == expected->description
                      && now->password == expected->password && now->debit == expected->debit
                      && now->credit == expected->credit;
    return same ? StoredVoucherCheck::Unchanged : StoredVoucherCheck::Changed;
}

bool ReadVoucherLines(int32_t number, std::vector<VoucherLine> &lines)
{
    lines.clear();
    RecordsetHandle r;
    if (!TryOpenRecordset(gDatabase, r,
                          QStringLiteral("SELECT * FROM fistra WHERE fisno = ?1 "
                                         "ORDER BY sira, ba, kod"),
                          {FieldValue(number)}))
        return false;
    bool ok = true;
    while (!IsEof(r)) {
        VoucherLine l;
        l.account = ReadField(r, QStringLiteral("kod")).toText();
        const Currency amount = ReadField(r, QStringLiteral("tutar")).toCurrency();
        const bool debitSide = LineSideOf(ReadField(r, QStringLiteral("ba"))) == 0;
        (debitSide ? l.debit : l.credit) = RoundAmount(amount);
        l.marker = uint8_t(ReadField(r, QStringLiteral("oto")).toLong());
        l.quantity = ReadField(r, QStringLiteral("mik")).toDouble();
        l.description = ReadField(r, QStringLiteral("aciklama")).toText();
        l.babs = ReadField(r, QStringLiteral("babs")).toText();
        l.reference = ReadField(r, QStringLiteral("refer")).toText();
        l.order = int16_t(ReadField(r, QStringLiteral("sira")).toLong());
        lines.push_back(l);
        if (!TryMoveNext(r)) {
            ok = ok && !LastMoveFailed(r);
            break;
        }
    }
    TryCloseRecordset(r);
    return ok;
}

bool ReadVoucherLinesStamp(int32_t number, VoucherLinesFingerprint *stamp)
{
    // The hashes are added in halves of 32 bits, whose sums no voucher can
    // carry out of range, and read as text, so that no bit is lost on the
    // way; the amounts as StoredVoucherSums adds them.
    static const QString sql = [] {
        const QString debit = LineDebitSql(QStringLiteral("ba"));
        return QStringLiteral("SELECT count(*) AS n, printf('%d %d', "
                              "COALESCE(sum(h & 4294967295), 0), "
                              "COALESCE(sum((h >> 32) & 4294967295), 0)) AS s, "
                              "%3, COALESCE(sum(x), 0) AS x "
                              "FROM (SELECT %1 AS h, ba, tutar, %2 AS x FROM fistra "
                              "WHERE fisno = ?1)")
            .arg(kLineHash, kInexactAmount, AmountSideSumsSql(debit, QStringLiteral("NOT (%1)").arg(debit)));
    }();
    RecordsetHandle r;
    if (!openWithAmounts(sql, {FieldValue(number)}, r) || IsEof(r))
        return false;
    const QStringList halves = ReadField(r, QStringLiteral("s")).toText().split(u' ');
    VoucherLinesFingerprint f;
    f.lines = ReadField(r, QStringLiteral("n")).toLong();
    f.hashSum = uint64_t(halves.value(0).toLongLong()) + (uint64_t(halves.value(1).toLongLong()) << 32);
    // As stored: a side without a sum (NULL) is told apart from 0.
    const FieldValue b = r->field(QStringLiteral("b"));
    const FieldValue a = r->field(QStringLiteral("a"));
    f.debit = b.toCurrency();
    f.credit = a.toCurrency();
    f.noDebitSum = b.isNull();
    f.noCreditSum = a.isNull();
    f.inexactAmounts = ReadField(r, QStringLiteral("x")).toLong();
    TryCloseRecordset(r);
    *stamp = f;
    return true;
}

StateRead ReadStoredVoucher(int32_t number, StoredVoucher &voucher)
{
    bool failed = false;
    const StateRead read = ReadOneState(gDatabase, [&] {
        voucher = StoredVoucher();
        // The stamp of the state read, which ReadOneState sees unchanged
        // from before the read to after it; inside a unit of work the
        // state read may yet be rolled back, so it is not known.
        db::ChangeStamp stamp;
        if (gDatabase->transactionDepth() == 0 && gDatabase->changeStamp(&stamp))
            voucher.changeStamp = stamp;
        voucher.header = ReadVoucherHeader(number, &failed);
        failed = failed || !ReadVoucherLines(number, voucher.lines)
                 || !ReadVoucherLinesStamp(number, &voucher.linesStamp);
        // The totals as the file sums them, as the header's are written:
        // an amount an older program left as a REAL rounds inside the
        // whole sum, not line by line as the lines' cells are read.
        voucher.debit = voucher.linesStamp.debit;
        voucher.credit = voucher.linesStamp.credit;
        return !failed;
    });
    return failed ? StateRead::ReadFailed : read;
}

OpenVoucherState OpenedVoucherState(int32_t number, const StoredVoucher &voucher)
{
    OpenVoucherState state;
    state.number = number;
    state.debit = voucher.debit;
    state.credit = voucher.credit;
    // What the window shows, header or not, is what its writes compare
    // with.
    state.stored = voucher.header;
    state.linesStamp = voucher.linesStamp;
    state.changeStamp = voucher.changeStamp;
    if (const std::optional<VoucherHeader> &h = voucher.header) {
        state.type = h->type;
        state.date = h->date;
        state.journal = h->journal;
        state.description = h->description;
        state.password = h->password;
        state.claimed = true;
    }
    return state;
}

bool TakeNewVoucherNumber(int32_t number, int32_t *taken)
{
    bool failed = false;
    const bool inUse = numberInUse(number, &failed);
    if (failed)
        return false;
    *taken = number;
    return !inUse || nextFreeNumber(taken);
}

VoucherWriteResult SaveVoucherLine(OpenVoucherState &state, VoucherLine &line,
                                   const std::optional<PendingVat> &vat, VoucherLine *vatLine)
{
    if (state.number < 1)
        return result(VoucherWrite::Failed);

    VoucherUnit unit(state);
    int32_t number = state.number;
    if (unit.refusal() == VoucherWrite::ChangedElsewhere && proposedOnly(state)) {
        // Another window or computer has used the number proposed: the
        // line goes under the next free one, which no line uses.
        if (!nextFreeNumber(&number))
            return result(VoucherWrite::Failed);
        unit.lines = VoucherLinesFingerprint();
    } else if (!unit.ready()) {
        return result(unit.refusal());
    }
    if (vat && !SeekAccount(vat->account))
        return result(VoucherWrite::VatAccountMissing);

    VoucherLine stored = line;
    bool found = false;
    std::optional<LineShare> before;
    if (!stored.reference.isEmpty()) {
        if (!readLineShare(stored.reference, &before))
            return result(VoucherWrite::Failed);
        found = SeekVoucherLine(stored.reference);
        if (!found && LastMoveFailed(gFistraRs))
            return result(VoucherWrite::Failed);
    } else {
        stored.reference = NewLineReference();
        if (stored.reference.isEmpty())
            return result(VoucherWrite::Failed);
    }
    const uint8_t side = stored.debit > Currency() ? 0 : 1;
    Currency amount;
    try {
        amount = RoundAmount(stored.debit + stored.credit);
    } catch (const CurrencyOverflow &) {
        return result(VoucherWrite::Failed);
    }
    if (!(found ? TryEdit(gFistraRs) : TryAddNew(gFistraRs)))
        return result(VoucherWrite::Failed);
    writeLineFields(stored, number, amount, side);
    WriteField(gFistraRs, QStringLiteral("babs"), stored.babs.left(40));
    if (!TryUpdate(gFistraRs))
        return result(VoucherWrite::Failed);
    if (!followLine(unit.lines, number, before, stored.reference))
        return result(sumsFailure(number));

    VoucherLine v;
    if (vat) {
        v.account = vat->account;
        v.description = stored.description;
        v.order = int16_t(stored.order + 1);
        v.reference = NewLineReference();
        if (v.reference.isEmpty() || !TryAddNew(gFistraRs))
            return result(VoucherWrite::Failed);
        Currency vatAmount;
        try {
            vatAmount = RoundAmount(vat->amount);
        } catch (const CurrencyOverflow &) {
            return result(VoucherWrite::Failed);
        }
        writeLineFields(v, number, vatAmount, side);
        if (!TryUpdate(gFistraRs))
            return result(VoucherWrite::Failed);
        if (!followLine(unit.lines, number, std::nullopt, v.reference))
            return result(sumsFailure(number));
        (side == 0 ? v.debit : v.credit) = vatAmount;
    }

    if (!totalsOf(number, unit.lines))
        return result(sumsFailure(number));
    if (!writeHeader(state, number, unit.lines.debit, unit.lines.credit) || !unit.commit(number, state))
        return result(VoucherWrite::Failed);

    const int32_t previous = state.number;
    state.number = number;
    state.claimed = true;
    if (vat && vatLine)
        *vatLine = v;
    line.reference = stored.reference;
    return number != previous ? result(VoucherWrite::Renumbered, previous)
                              : result(VoucherWrite::Saved);
}

VoucherWriteResult SaveVoucherHeader(OpenVoucherState &state, bool deleteWhenEmpty)
{
    if (!state.claimed)
        return result(VoucherWrite::Saved); // nothing stored, nothing to write
    VoucherUnit unit(state);
    if (!unit.ready())
        return result(unit.refusal());
    VoucherLinesFingerprint &lines = unit.lines;
    if (!totalsOf(state.number, lines))
        return result(sumsFailure(state.number));
    if (lines.debit.isZero() && lines.credit.isZero()) {
        const bool hasHeader = SeekVoucher(state.number);
        if (!hasHeader && LastMoveFailed(gFisgenRs))
            return result(VoucherWrite::Failed);
        if (deleteWhenEmpty && lines.lines == 0) {
            if (hasHeader && !TryDelete(gFisgenRs))
                return result(VoucherWrite::Failed);
        } else if (hasHeader && !writeHeader(state, state.number, lines.debit, lines.credit)) {
            return result(VoucherWrite::Failed);
        }
    } else if (!writeHeader(state, state.number, lines.debit, lines.credit)) {
        return result(VoucherWrite::Failed);
    }
    if (!unit.commit(state.number, state))
        return result(VoucherWrite::Failed);
    return result(VoucherWrite::Saved);
}

VoucherWriteResult DeleteVoucherLine(OpenVoucherState &state, const QString &reference)
{
    if (reference.isEmpty())
        return result(VoucherWrite::Failed);
    VoucherUnit unit(state);
    if (!unit.ready())
        return result(unit.refusal());
    std::optional<LineShare> before;
    if (!readLineShare(reference, &before) || !SeekVoucherLine(reference) || !TryDelete(gFistraRs))
        return result(VoucherWrite::Failed);
    if (!followLine(unit.lines, state.number, before, reference) || !totalsOf(state.number, unit.lines))
        return result(sumsFailure(state.number));
    const bool hasHeader = SeekVoucher(state.number);
    if (!hasHeader && LastMoveFailed(gFisgenRs))
        return result(VoucherWrite::Failed);
    // The header always follows its lines: a voucher whose header could
    // not be written keeps its line too.
    if (hasHeader && !writeHeader(state, state.number, unit.lines.debit, unit.lines.credit))
        return result(VoucherWrite::Failed);
    if (!unit.commit(state.number, state))
        return result(VoucherWrite::Failed);
    return result(VoucherWrite::Saved);
}

VoucherWriteResult DeleteWholeVoucher(OpenVoucherState &state, bool *missingAccounts)
{
    *missingAccounts = false;
    std::vector<VoucherLine> lines;
    VoucherUnit unit(state);
    if (!unit.ready())
        return result(unit.refusal());
    if (!ReadVoucherLines(state.number, lines))
        return result(VoucherWrite::Failed);
    for (const VoucherLine &l : lines) {
        if (!SeekAccount(l.account)) {
            if (LastMoveFailed(gHesplanRs))
                return result(VoucherWrite::Failed);
            *missingAccounts = true;
            continue;
        }
        if (!SeekVoucherLine(l.reference) || !TryDelete(gFistraRs))
            return result(VoucherWrite::Failed);
    }
    // Every line was read anyway: the lines left are fingerprinted afresh.
    if (!ReadVoucherLinesStamp(state.number, &unit.lines))
        return result(VoucherWrite::Failed);
    // The header keeps the sums of the lines left. A line left whose
    // amount is a REAL that is no amount leaves its side without a sum:
    // nothing is deleted then, rather than a header written with 0 for it
    // beside the line; the voucher is mended in the window first.
    if (!totalsOf(state.number, unit.lines))
        return result(sumsFailure(state.number));
    const bool hasHeader = SeekVoucher(state.number);
    if (!hasHeader && LastMoveFailed(gFisgenRs))
        return result(VoucherWrite::Failed);
    if (hasHeader) {
        if (!*missingAccounts) {
            if (!TryDelete(gFisgenRs))
                return result(VoucherWrite::Failed);
        } else if (!writeHeader(state, state.number, unit.lines.debit, unit.lines.credit)) {
            return result(VoucherWrite::Failed);
        }
    }
    if (!unit.commit(state.number, state))
        return result(VoucherWrite::Failed);
    return result(VoucherWrite::Saved);
}

AccountCellBranch ClassifyAccountCell(const QString &typed, QString *formatted)
{
    const QString code = FormatAccountCode(typed);
    if (formatted)
        *formatted = code;
    if (!code.isEmpty() && SeekAccount(code)) {
        // Every account whose code begins with this one follows it at once
        // in code order; a next account that does not is no sub-account.
        RecordsetHandle r;
        if (!TryOpenRecordset(gDatabase, r,
                              QStringLiteral("SELECT kod FROM hesplan WHERE kod > ?1 ORDER BY kod LIMIT 1"),
                              {FieldValue(code)}))
            return AccountCellBranch::Accept;
        const bool sub = !IsEof(r) && ReadField(r, QStringLiteral("kod")).toText().startsWith(code);
        TryCloseRecordset(r);
        return sub ? AccountCellBranch::PickByCode : AccountCellBranch::Accept;
    }
    bool threeDigits = typed.size() >= 3;
    for (int i = 0; threeDigits && i < 3; ++i)
        threeDigits = typed.at(i).isDigit() && typed.at(i).unicode() < 128;
    return threeDigits ? AccountCellBranch::NewAccount : AccountCellBranch::PickByName;
}

bool AccountLineSums(const QString &code, Currency *debit, Currency *credit, Currency *balance)
{
    *debit = Currency();
    *credit = Currency();
    Currency ignored;
    if (!balance)
        balance = &ignored;
    *balance = Currency();
    if (code.isEmpty())
        return false;
    // The account and every code that begins with it: the codes are ASCII,
    // so all of them sort below the code followed by DEL.
    // The sides as every report counts them (core/LineSides.h). A side
    // holding a line whose amount is a REAL that is no amount (another
    // program's) has no sum, whatever the rest adds up to (+inf and -inf
    // would come to NaN, which SQLite gives back as NULL): NULL, and no
    // sums are given, rather than 0 for the balance Ctrl+B closes. The
    // balance is the debit lines less the credit lines, read once: the
    // two sums, each rounded, may differ from it by a ten-thousandth when
    // another program left halves of one in the lines.
    static const QString sql =
        QStringLiteral("SELECT %1 FROM fistra WHERE kod >= ?1 AND kod < ?2")
            .arg(AmountSumsAndBalanceSql(DebitSideSql(QStringLiteral("ba")), CreditSideSql(QStringLiteral("ba"))));
    return readSums(sql, {FieldValue(code), FieldValue(code + QChar(0x7F))}, debit, credit, balance);
}

QString VoucherWriteMessage(VoucherWrite outcome, int32_t number, int32_t previous,
                            const QString &vatAccount)
{
    switch (outcome) {
    case VoucherWrite::Saved:
        return QString();
    case VoucherWrite::Renumbered:
        return QStringLiteral("%1 Numaralı Fiş Başka Bir Pencereden Kaydedildi.\n"
                              "Fişiniz %2 Numarası İle Kaydedildi.")
            .arg(previous)
            .arg(number);
    case VoucherWrite::ReadOnly:
        return QStringLiteral("Bu Fişin Yevmiye Numarası Sabitlenmiş.\nÜzerinde Değişiklik Yapmayınız.");
    case VoucherWrite::DateRefused:
        return QStringLiteral("Ay Kilitlenmiş.\nKilitli Ay Harici Giriş Yapıyorsunuz.");
    case VoucherWrite::VatAccountMissing:
        return QStringLiteral("Ayrılmış Kdv'yi Yazacak Hesap Bulunamadı\n") + vatAccount;
    case VoucherWrite::ChangedElsewhere:
    case VoucherWrite::DeletedElsewhere:
        return VoucherConflictMessage(outcome);
    case VoucherWrite::AmountUnreadable:
        return WholeAmountsRefusal(number, WholeAmounts::NoAmount);
    case VoucherWrite::Failed:
        return WriteFailureText(gDatabase, QStringLiteral("Hareket Güncellenemiyor.."));
    }
    return QString();
}

QString VoucherConflictMessage(VoucherWrite outcome, bool deleting)
{
    const QString notDone = deleting ? QStringLiteral("Silinmedi.") : QStringLiteral("Kaydedilmedi.");
    if (outcome == VoucherWrite::ChangedElsewhere)
        return QStringLiteral("Fiş Başka Bir Bilgisayarda Değiştirilmiş, ") + notDone
               + QStringLiteral("\nFişin Güncel Hali Ekrana Getirildi.");
    if (outcome == VoucherWrite::DeletedElsewhere)
        return QStringLiteral("Fiş Başka Bir Bilgisayarda Silinmiş, ") + notDone
               + QStringLiteral("\nFişin Güncel Hali Ekrana Getirildi.");
    return QString();
}
