// Voucher transfer: listing, selection, export and import; see the header.
#include "maintenance/VoucherTransfer.h"

#include "accounts/AccountTotals.h"
#include "accounts/NewAccount.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LineSides.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/VoucherSums.h"
#include "platform/FileLock.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <vector>
#include <unistd.h>

namespace {

const QString kTypeNames[] = {QStringLiteral("Açılış"), QStringLiteral("Tahsil"),
                              QStringLiteral("Tediye"), QStringLiteral("Mahsup"),
                              QStringLiteral("Yansıtma"), QStringLiteral("Kapanış")};

QString voucherText(int32_t number)
{
    return QStringLiteral("Fiş No:%1").arg(number);
}

// Writes bytes to a new file at path (removing any old one first) and
// syncs it; false when it cannot be written whole and on the disk, with
// *problem naming the pair's file it stands for (shownPath: the user
// knows the pair, not its temporary names) and the system's reason, taken
// at the call that failed.
bool writeNewFile(const QString &path, const QString &shownPath, const QByteArray &bytes,
                  QString *problem)
{
    const QByteArray native = QFile::encodeName(path);
    ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        *problem = systemError(shownPath);
        return false;
    }
    const bool written = durable::writeAll(fd, bytes) && durable::syncFile(fd, path);
    const int err = errno;
    const bool closed = ::close(fd) == 0;
    if (written && closed)
        return true;
    if (!written)
        errno = err;
    *problem = systemError(shownPath);
    ::unlink(native.constData());
    return false;
}

bool present(const QString &path)
{
    return QFileInfo::exists(path);
}

// The names an export writes beside the pair before putting it in place:
// the new files, and the old line file kept aside until the new header file
// is in place.
struct PairNames {
    QString headerPath, linePath, headerTemp, lineTemp, lineKept;
    explicit PairNames(const QString &base)
        : headerPath(transferHeaderPath(base)), linePath(transferLinePath(base)),
          headerTemp(headerPath + QStringLiteral(".yeni~")),
          lineTemp(linePath + QStringLiteral(".yeni~")),
          lineKept(linePath + QStringLiteral(".eski~")), lockPath(base + QStringLiteral(".kilit"))
    {}
    QString lockPath; // the pair's lock (FileLock): exports hold it alone, imports share it
    // Whether an export stopped between its renames: the old line file lies
    // aside while the new header file still waits under its temporary
    // name, so the header file in place is the old one and the line file
    // is missing or the new one. Only then may the pair come from two
    // exports. The kept line file alone means the new pair is in place and
    // only its removal was left; temporary files without it are leftovers
    // beside a whole pair. The repair below and the import judge by this.
    bool torn() const { return present(lineKept) && present(headerTemp); }
};

int gPairWaitMs = 0; // 0: kPairWaitMs
std::function<void()> gPairPlaced;
std::function<void()> gLinesPlaced;

// How long an export or import waits for another one to let the pair go.
constexpr int kPairWaitMs = 10000;

// Takes the pair's lock for an export (mode Alone) or an import's reading
// (Shared). True when held, and also where the file system keeps no locks
// (nothing better can be had there) and where a reader can open no lock
// file (a folder it may not write into, where no export has been); false
// with *problem otherwise: another export or import held the pair for the
// whole wait, or an export cannot make the lock file.
bool holdPair(FileLock &lock, FileLock::Mode mode, const PairNames &n, QString *problem)
{
    switch (lock.take(mode, gPairWaitMs > 0 ? gPairWaitMs : kPairWaitMs)) {
    case FileLock::Result::Held:
    case FileLock::Result::NoLocks:
        return true;
    case FileLock::Result::Busy:
        *problem = n.headerPath
                   + QStringLiteral(": transfer dosyaları şu anda başka bir aktarımda kullanılıyor; "
                                    "o aktarım bitince yeniden deneyin.");
        return false;
    case FileLock::Result::Failed:
        if (mode == FileLock::Mode::Shared)
            return true;
        errno = lock.error();
        *problem = systemError(n.lockPath);
        return false;
    }
    return false;
}

// The header of a row whose first six columns are fisno, fistip, tarih,
// ack, borc and alacak; its range of line records is not known yet.
VoucherTransferHeader headerOfRow(const db::RowValues &v)
{
    VoucherTransferHeader h;
    h.fisno = v[0].toLong();
    h.fistip = uint8_t(std::clamp<int64_t>(v[1].toInt64(), 0, 255));
    h.tarih = v[2].toDate();
    h.ack = v[3].toText();
    h.borc = v[4].toCurrency();
    h.alacak = v[5].toCurrency();
    h.basrec = 0;
    h.sonrec = 0;
    return h;
}

// Puts right what an export left that stopped half way (killed, the power
// cut, or its own failure path cut short), judged by what lies on the disk
// and nothing else. The old line file lies aside ("2.tmp.eski~") only from
// the moment both new files are written until the new header file is in
// place and the kept file is removed:
// - kept aside while the new header file still waits under its temporary
//   name: the header file in place is the old one and the line file is
//   missing or new, a torn pair; the kept file goes back over the line
//   file, which makes the old pair whole again;
// - kept aside with no new header file waiting: the new pair was put in
//   place and only the removal was left; the kept file goes.
// Then the new files a stopped export left under their temporary names go:
// without a kept line file they are leftovers and never a sign of a torn
// pair, so the pair in place is not touched on their account. Every step
// is one rename or removal, so a stop inside this repair leaves a state
// it reads the same way the next time. False with *problem when a step
// cannot be done.
bool repairTransferPair(const PairNames &n, QString *problem)
{
    if (present(n.lineKept)) {
        const bool done = n.torn() ? durable::renameOver(n.lineKept, n.linePath)
                                   : durable::remove(n.lineKept);
        if (!done) {
            *problem = systemError(n.linePath);
            return false;
        }
    }
    // Each leftover that can go goes, even when another one cannot.
    bool removed = true;
    for (const QString &leftover : {n.headerTemp, n.lineTemp})
        if (present(leftover) && !durable::remove(leftover) && removed) {
            *problem = systemError(leftover);
            removed = false;
        }
    return removed;
}

// Takes back a failed export's own steps once the pair began to change: a
// line file it put where there was none goes (this process knows there was
// none; a later export could not tell it from an old one), then the repair
// above puts the kept line file back and removes the new files. What the
// pair's place holds afterwards, by what is on the disk.
TransferPairLeft undoExport(const PairNames &n, bool hadLines)
{
    const bool strayLines = !hadLines && !present(n.lineTemp) && QFileInfo(n.linePath).isFile()
                            && !durable::remove(n.linePath);
    QString ignored;
    repairTransferPair(n, &ignored);
    return strayLines || n.torn() ? TransferPairLeft::Unfinished : TransferPairLeft::Earlier;
}

// Puts the two files of a pair in place together. Both are written under
// temporary names beside their targets and synced before anything of the
// pair in place is touched; then the old line file is renamed aside, the
// new line file renamed into place, then the new header file, and the kept
// line file removed, each step followed by a sync of the folder, so the
// steps reach the disk in this order. A rename keeps the old line file,
// not a second name: FAT and exFAT, the file systems of USB sticks, have
// no hard links. Two names cannot change in one step: a stop between the
// renames leaves the old header file beside no line file or the new one,
// with the kept line file and the new header file's temporary file beside
// them (PairNames::torn), which the import refuses (the header file's
// totals and counts may well agree with the new lines) and the next export
// puts back (repairTransferPair). A failure puts the old pair back at once
// and *left tells whether it could. All of it under the pair's lock, taken
// alone.
bool writeTransferPair(const QString &base, const QByteArray &headers, const QByteArray &lines,
                       QString *problem, TransferPairLeft *left)
{
    const PairNames n(base);
    *left = TransferPairLeft::Earlier;
    // Every step below uses the pair's fixed names: two exports at once
    // would undo each other's steps, and an import would read a pair half
    // put in place. The export has the pair to itself until it returns.
    FileLock lock(n.lockPath);
    if (!holdPair(lock, FileLock::Mode::Alone, n, problem))
        return false;
    if (!repairTransferPair(n, problem)) {
        *left = n.torn() ? TransferPairLeft::Unfinished : TransferPairLeft::Earlier;
        return false;
    }
    if (!writeNewFile(n.lineTemp, n.linePath, lines, problem))
        return false;
    if (!writeNewFile(n.headerTemp, n.headerPath, headers, problem)) {
        durable::remove(n.lineTemp);
        return false;
    }
    // From here the pair changes; every failure goes back to the old one.
    const bool hadLines = QFileInfo(n.linePath).isFile();
    // A header file without its line file (one deleted or not copied by
    // hand) is no pair: the import refuses it. Left where it is, it would
    // lie beside the new line file until the new header file replaced it,
    // and a stop between the two would leave an old header file over new
    // lines with no kept line file to tell the pair torn. It goes first.
    const bool loneHeader = !present(n.linePath) && present(n.headerPath);
    const auto fail = [&](const QString &path) {
        *problem = systemError(path);
        *left = undoExport(n, hadLines);
        // Not the file that was there, but no half of anything either:
        // that header file was no pair, and nothing took its place.
        if (loneHeader && *left == TransferPairLeft::Earlier && !present(n.headerPath))
            *left = TransferPairLeft::NoPair;
        return false;
    };
    // Each step before the last must be on the disk before the next one
    // begins: a folder that could not be synced after it stops the export
    // (and puts the old pair back), or a power cut could keep a later step
    // without this one, an old header file over new lines without the
    // kept line file that marks the pair torn.
    durable::Outcome step = durable::Outcome::Failed;
    const auto settled = [&step](bool done) { return done && step == durable::Outcome::Done; };
    if (loneHeader && !settled(durable::remove(n.headerPath, &step)))
        return fail(n.headerPath);
    if (hadLines && !settled(durable::renameOver(n.linePath, n.lineKept, &step)))
        return fail(n.linePath);
    if (!settled(durable::renameOver(n.lineTemp, n.linePath, &step)))
        return fail(n.linePath);
    if (gLinesPlaced)
        gLinesPlaced();
    durable::Outcome placed = durable::Outcome::Failed;
    if (!durable::renameOver(n.headerTemp, n.headerPath, &placed))
        return fail(n.headerPath);
    if (gPairPlaced)
        gPairPlaced();
    if (placed == durable::Outcome::NotDurable) {
        // Renamed, but the folder could not be synced: the new pair is in
        // place and a power cut may yet undo part of it.
        *problem = systemError(n.headerPath);
        *left = TransferPairLeft::New;
        return false;
    }
    // The new pair is whole and synced; a kept file that cannot go now is
    // removed by the next export.
    if (hadLines)
        durable::remove(n.lineKept);
    return true;
}

} // namespace

uint8_t VoucherTypeOfName(const QString &name)
{
    for (uint8_t t : {0, 1, 2, 4, 5})
        if (name == kTypeNames[t])
            return t;
    return 3;
}

QString PoolTransferBase()
{
    return gProgramPath + QStringLiteral("transfi");
}

QString TransferBaseOfPath(const QString &path)
{
    return path.left(std::max<qsizetype>(0, path.size() - 5));
}

HeaderFileRead LoadTransferHeaders(const QString &path, QList<VoucherTransferHeader> *rows)
{
    rows->clear();
    if (!QFileInfo::exists(path))
        return HeaderFileRead::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return HeaderFileRead::Unreadable;
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return HeaderFileRead::Unreadable;
    *rows = decodeVoucherTransferHeaders(all);
    return HeaderFileRead::Read;
}

bool SelectTransferVouchers(const VoucherSelection &s, QList<VoucherTransferHeader> *rows)
{
    rows->clear();
    // Dates compare by the day: the stored text's first ten characters.
    return TryStreamQuery(
        gDatabase,
        QStringLiteral("SELECT fisno, fistip, tarih, ack, borc, alacak FROM fisgen "
                       "WHERE fisno >= ?1 AND fisno <= ?2 AND fistip >= ?3 "
                       "AND fistip <= ?4 AND substr(tarih, 1, 10) >= ?5 "
                       "AND substr(tarih, 1, 10) <= ?6 ORDER BY fisno"),
        {FieldValue(s.firstNumber), FieldValue(s.lastNumber), FieldValue(int32_t(s.firstType)),
         FieldValue(int32_t(s.lastType)), FieldValue(s.firstDate.toString(Qt::ISODate)),
         FieldValue(s.lastDate.toString(Qt::ISODate))},
        {}, [&](const db::RowValues &v) {
            rows->append(headerOfRow(v));
            return true;
        });
}

bool TransferPairHoldsRecords(const QString &base)
{
    return QFileInfo(transferHeaderPath(base)).size() > 0
           || QFileInfo(transferLinePath(base)).size() > 0;
}

bool ExportVoucherLines(const QList<int32_t> &numbers, QByteArray *lines,
                        QHash<int32_t, ExportedVoucher> *vouchers, QString *problem)
{
    lines->clear();
    vouchers->clear();
    if (numbers.isEmpty())
        return true;
    // One pass over the lines: the headers with their lines in one
    // statement, streamed (the file is held only while they come), the
    // numbers bound as one list; a voucher without lines is one row
    // without a line. A voucher of whole amounts has for sums the exact
    // sums of its lines, added up here as the database adds them. One that
    // holds an amount another program left as a REAL goes out with the
    // whole amounts that keep its sums as the database adds them up
    // (WholeLineAmounts): its records are written with the amounts as read
    // and rewritten in place once a second statement has read those sums.
    // One statement reads one committed state, so each header comes with
    // the lines it had; when a second is needed, the read runs again with
    // both under one committed state (ReadOneState).
    struct RealVoucher {
        int32_t number = 0;
        std::vector<VoucherTransferLine> lines;
        std::vector<LineAmount> amounts;
    };
    QString error;
    int32_t failedNumber = 0;
    QString refusal; // a voucher whose amounts cannot be made whole (WholeAmountsRefusal)
    bool read = false;
    bool sumsNeeded = false;
    const auto readAll = [&](bool withSums) {
        lines->clear();
        vouchers->clear();
        error.clear();
        failedNumber = 0;
        refusal.clear();
        ExportedVoucher *voucher = nullptr;
        std::vector<VoucherTransferLine> pending;
        std::vector<LineAmount> amounts;
        std::vector<RealVoucher> reals;
        bool anyReal = false;
        Currency debit, credit;   // the database's sums of a voucher of whole amounts
        bool sumsOverflow = false;
        const auto encode = [&](ExportedVoucher &v, const std::vector<VoucherTransferLine> &ls,
                                QByteArray *out) {
            v.lineDebit = v.lineCredit = Currency();
            v.sumsOverflow = false;
            for (const VoucherTransferLine &l : ls) {
                if (!encodeVoucherTransferLine(l, out, &error)) {
                    failedNumber = v.header.fisno;
                    return false;
                }
                Currency &sum = l.ba == 0 ? v.lineDebit : v.lineCredit;
                if (!Currency::add(sum, l.tutar, &sum))
                    v.sumsOverflow = true;
            }
            return true;
        };
        const auto finishVoucher = [&]() {
            if (!voucher)
                return true;
            voucher->count = qsizetype(pending.size());
            if (!encode(*voucher, pending, lines))
                return false;
            if (anyReal) {
                reals.push_back({voucher->header.fisno, std::move(pending), std::move(amounts)});
            } else {
                voucher->debitSum = debit;
                voucher->creditSum = credit;
                voucher->sumsOverflow = voucher->sumsOverflow || sumsOverflow;
            }
            pending.clear();
            amounts.clear();
            anyReal = false;
            debit = credit = Currency();
            sumsOverflow = false;
            return true;
        };
        const QString chosen = QStringLiteral("fisno IN (SELECT value FROM json_each(?1))");
        read = TryStreamQuery(
            gDatabase,
            QStringLiteral("SELECT g.fisno, g.fistip, g.tarih, g.ack, g.borc, g.alacak, t.rowid, "
                           "t.kod, t.aciklama, t.mik, %1 "
                           "FROM fisgen AS g LEFT JOIN fistra AS t ON t.fisno = g.fisno "
                           "WHERE g.%2 ORDER BY g.fisno, t.sira, t.rowid")
                .arg(LineAmountColumnsSql(QStringLiteral("t")), chosen),
            {JsonNumberList(numbers)}, LineAmountTypes(), [&](const db::RowValues &v) {
                const int32_t number = v[0].toLong();
                if (!voucher || number != voucher->header.fisno) {
                    if (!finishVoucher())
                        return false;
                    voucher = &(*vouchers)[number];
                    voucher->header = headerOfRow(v);
                    voucher->offset = lines->size();
                }
                if (v[6].isNull())
                    return true; // a voucher without lines
                VoucherTransferLine l;
                l.kod = v[7].toText();
                l.aciklama = v[8].toText();
                l.mik = v[9].toDouble();
                l.ba = LineSideOf(v[10]);
                const LineAmount &amount = amounts.emplace_back(LineAmountOf(v, 10));
                l.tutar = amount.read;
                if (amount.real) {
                    anyReal = true;
                } else {
                    Currency &sum = amount.debit ? debit : credit;
                    if (!Currency::add(sum, amount.read, &sum))
                        sumsOverflow = true;
                }
                pending.push_back(l);
                return true;
            });
        if (!read || failedNumber != 0 || !finishVoucher())
            return false;
        if (reals.empty())
            return true;
        if (!withSums) {
            sumsNeeded = true;
            return true;
        }
        QList<int32_t> realNumbers;
        for (const RealVoucher &r : reals)
            realNumbers.append(r.number);
        // A side holding a line whose amount is no amount (or whose REALs
        // add up beyond the amount range) has no sum: NULL, which
        // toCurrency would read as 0. Such a voucher has no whole amounts
        // that keep its sums, and does not go out.
        QSet<int32_t> noSum;
        read = TryStreamQuery(
            gDatabase, VoucherSumsSql(chosen), {JsonNumberList(realNumbers)}, VoucherSumTypes(),
            [&](const db::RowValues &v) {
                const int32_t number = v[0].toLong();
                ExportedVoucher &e = (*vouchers)[number];
                if (v[1].isNull() || v[2].isNull())
                    noSum.insert(number);
                e.debitSum = v[1].toCurrency();
                e.creditSum = v[2].toCurrency();
                return true;
            });
        if (!read)
            return false;
        for (RealVoucher &r : reals) {
            ExportedVoucher &e = (*vouchers)[r.number];
            WholeAmounts made = WholeLineAmounts(r.amounts, e.debitSum, e.creditSum);
            if (noSum.contains(r.number) && made != WholeAmounts::NoAmount)
                made = WholeAmounts::Unreachable;
            if (made != WholeAmounts::Done) {
                refusal = WholeAmountsRefusal(r.number, made);
                return false;
            }
            for (size_t i = 0; i < r.lines.size(); ++i)
                r.lines[i].tutar = r.amounts[i].whole;
            QByteArray records;
            if (!encode(e, r.lines, &records))
                return false;
            lines->replace(e.offset, records.size(), records);
        }
        return true;
    };
    StateRead state = readAll(false) ? StateRead::Done : StateRead::Stopped;
    if (state == StateRead::Done && sumsNeeded)
        state = ReadOneState(gDatabase, [&readAll] { return readAll(true); });
    if (failedNumber != 0) {
        *problem = voucherText(failedNumber) + QStringLiteral(", ") + error;
        return false;
    }
    if (!refusal.isEmpty()) {
        *problem = refusal;
        return false;
    }
    if (state != StateRead::Done || !read) {
        *problem = state == StateRead::Changing ? StateChangingText()
                                                : QStringLiteral("Fişler okunamadı.");
        return false;
    }
    return true;
}

namespace {

// The type a header record holds for a stored or listed type: the list
// names any type outside 0 to 4 "Kapanış", which is 5.
uint8_t recordType(uint8_t type)
{
    return VoucherTypeOfName(VoucherTypeName(type));
}

// A description as the header record holds it: cut at 40, the blanks that
// pad it aside.
QString recordDescription(const QString &ack)
{
    QString d = ack.left(40);
    while (d.endsWith(u' '))
        d.chop(1);
    return d;
}

// Why a listed voucher cannot go out as it is stored: gone since the list
// was filled, changed since (what the header record would hold), or its
// header totals are not the sums of its lines (the import would refuse the
// pair). Empty when it can.
QString refusalOf(const VoucherTransferHeader &row, const ExportedVoucher *stored)
{
    const QString again = QStringLiteral(" Fişleri yeniden seçip aktarımı yeniden yapın.");
    if (!stored)
        return voucherText(row.fisno) + QStringLiteral(" liste doldurulduktan sonra silinmiş.")
               + again;
    const VoucherTransferHeader &h = stored->header;
    QStringList changed;
    if (row.tarih != h.tarih)
        changed << QStringLiteral("tarih");
    if (recordType(row.fistip) != recordType(h.fistip))
        changed << QStringLiteral("fiş tipi");
    if (recordDescription(row.ack) != recordDescription(h.ack))
        changed << QStringLiteral("açıklama");
    if (row.borc != h.borc)
        changed << QStringLiteral("borç");
    if (row.alacak != h.alacak)
        changed << QStringLiteral("alacak");
    if (!changed.isEmpty())
        return voucherText(row.fisno) + QStringLiteral(" liste doldurulduktan sonra değiştirilmiş (")
               + changed.join(QStringLiteral(", ")) + QStringLiteral(").") + again;
    return {};
}

// Why a voucher's header cannot go out with its lines: its totals are not
// the sums of its lines as every module adds them up, or the line records
// do not add up to it (the import would refuse the pair). Empty when it
// can.
QString totalsRefusalOf(const ExportedVoucher &v)
{
    const VoucherTransferHeader &h = v.header;
    Currency debit = v.debitSum, credit = v.creditSum;
    bool overflow = false;
    if (h.borc == debit && h.alacak == credit) {
        if (!v.sumsOverflow && v.lineDebit == h.borc && v.lineCredit == h.alacak)
            return {};
        debit = v.lineDebit;
        credit = v.lineCredit;
        overflow = v.sumsOverflow;
    }
    const int decimals = overflow ? DecimalsToTell({h.borc, h.alacak})
                                  : DecimalsToTell({h.borc, h.alacak, debit, credit});
    return voucherText(h.fisno)
           + QStringLiteral(": fiş başlığındaki toplamlar (borç %1, alacak %2) satırlarının "
                            "toplamlarıyla (borç %3, alacak %4) uyuşmuyor; fiş bu haliyle "
                            "aktarılamaz.")
                 .arg(h.borc.toText(decimals), h.alacak.toText(decimals),
                      overflow ? QStringLiteral("-") : debit.toText(decimals),
                      overflow ? QStringLiteral("-") : credit.toText(decimals));
}

} // namespace

TransferExportResult ExportVouchers(const QString &base, const QList<VoucherTransferHeader> &listed)
{
    TransferExportResult result;
    QList<int32_t> numbers;
    numbers.reserve(listed.size());
    for (const VoucherTransferHeader &h : listed)
        numbers.append(h.fisno);
    QByteArray allLines;
    QHash<int32_t, ExportedVoucher> stored;
    if (!ExportVoucherLines(numbers, &allLines, &stored, &result.problem))
        return result;
    // Every listed voucher as the list shows it, before anything is built.
    for (const VoucherTransferHeader &row : listed) {
        const auto it = stored.constFind(row.fisno);
        result.problem = refusalOf(row, it == stored.constEnd() ? nullptr : &*it);
        if (!result.problem.isEmpty())
            return result;
    }

    // The line file holds the blocks in the order of the vouchers listed:
    // the buffer itself when they lie there in that order (a list in
    // number order), else a copy in that order.
    QByteArray headerBytes, lineBytes;
    headerBytes.reserve(listed.size() * kVoucherTransferHeaderSize);
    qsizetype lineSize = 0;
    bool inOrder = true;
    for (const VoucherTransferHeader &row : listed) {
        const ExportedVoucher &v = stored[row.fisno];
        inOrder = inOrder && (v.count == 0 || v.offset == lineSize);
        lineSize += v.count * kVoucherTransferLineSize;
    }
    if (inOrder && lineSize == allLines.size())
        lineBytes.swap(allLines);
    else
        lineBytes.reserve(lineSize);
    int64_t counter = 0;
    for (const VoucherTransferHeader &row : listed) {
        const ExportedVoucher &v = stored[row.fisno];
        VoucherTransferHeader h = v.header;
        h.fistip = recordType(h.fistip);
        if (counter + v.count > std::numeric_limits<int32_t>::max()) {
            result.problem = QStringLiteral("Satır dosyası çok büyük.");
            return result;
        }
        h.basrec = int32_t(counter + 1);
        if (!allLines.isEmpty())
            lineBytes.append(allLines.constData() + v.offset, v.count * kVoucherTransferLineSize);
        counter += v.count;
        h.sonrec = int32_t(counter);
        QString error;
        if (!encodeVoucherTransferHeader(h, &headerBytes, &error)) {
            result.problem = voucherText(h.fisno) + QStringLiteral(", ") + error;
            return result;
        }
        result.problem = totalsRefusalOf(v);
        if (!result.problem.isEmpty())
            return result;
    }
    allLines.clear();
    if (!writeTransferPair(base, headerBytes, lineBytes, &result.problem, &result.left))
        return result;
    result.ok = true;
    result.left = TransferPairLeft::New;
    result.vouchers = int(listed.size());
    result.lines = int(counter);
    return result;
}

namespace {

// The line file, read in place.
class LineFile {
public:
    bool open(const QString &path)
    {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        const qint64 size = m_file.size();
        m_count = size / kVoucherTransferLineSize;
        if (m_count > 0) {
            m_data = m_file.map(0, m_count * kVoucherTransferLineSize);
            if (!m_data)
                return false;
        }
        return true;
    }
    int64_t count() const { return m_count; }
    // Record n, counted from 1 (inside the file); without its texts when
    // only its amounts are wanted.
    VoucherTransferLine line(int64_t n, bool withTexts = true) const
    {
        return decodeVoucherTransferLine(
            QByteArray::fromRawData(reinterpret_cast<const char *>(m_data)
                                        + (n - 1) * kVoucherTransferLineSize,
                                    kVoucherTransferLineSize),
            withTexts);
    }

private:
    QFile m_file;
    uchar *m_data = nullptr;
    int64_t m_count = 0;
};

// Whether the header's line range lies inside the file and its stored
// totals are the sums of those lines; false with *problem naming the
// voucher when not.
bool linesMatchHeader(const LineFile &file, const VoucherTransferHeader &h, QString *problem)
{
    const QString name = voucherText(h.fisno);
    if (h.basrec < 1 || h.sonrec < h.basrec - 1 || h.sonrec > file.count()) {
        *problem = name + QStringLiteral(": satır kayıtları %1 - %2, satır dosyasında %3 kayıt var.")
                              .arg(h.basrec).arg(h.sonrec).arg(file.count());
        return false;
    }
    Currency debit, credit;
    for (int64_t n = h.basrec; n <= h.sonrec; ++n) {
        const VoucherTransferLine l = file.line(n, false);
        if (!l.valid) {
            *problem = name + QStringLiteral(": %1. satır kaydının tutarı veya miktarı geçersiz.").arg(n);
            return false;
        }
        if (!Currency::add(l.ba == 0 ? debit : credit, l.tutar, l.ba == 0 ? &debit : &credit)) {
            *problem = name + QStringLiteral(": toplamlar tutar sınırını aşıyor.");
            return false;
        }
    }
    if (debit != h.borc || credit != h.alacak) {
        const int decimals = DecimalsToTell({h.borc, h.alacak, debit, credit});
        *problem = name + QStringLiteral(": başlık dosyasındaki toplamlar (borç %1, alacak %2) satır "
                                         "dosyasındaki satırlarının toplamlarıyla (borç %3, alacak "
                                         "%4) uyuşmuyor. Satır dosyası bu başlık dosyasına ait değil; "
                                         "aktarımı yeniden yapın.")
                              .arg(h.borc.toText(decimals), h.alacak.toText(decimals),
                                   debit.toText(decimals), credit.toText(decimals));
        return false;
    }
    return true;
}

// Whether the line file belongs to the header file beside it, as an export
// writes a pair: every header record's totals are the sums of its lines,
// the ranges follow each other in header order from record 1 (each voucher
// begins after the last line of the one before; a voucher without lines
// names the empty range there) and the last one ends at the line file's
// last record. Two headers naming the same lines, a gap or blocks out of
// order are not a pair. A pair torn by an export that stopped half way (a
// new line file beside the old header file) fails here too. False with
// *problem naming the first voucher that does not match.
bool pairMatches(const LineFile &file, const QString &headerPath,
                 QList<VoucherTransferHeader> &headers, QString *problem)
{
    if (LoadTransferHeaders(headerPath, &headers) != HeaderFileRead::Read) {
        *problem = headerPath + QStringLiteral(" Dosyası Okunamıyor.");
        return false;
    }
    const QString notOurs = QStringLiteral(" Satır dosyası bu başlık dosyasına ait değil; aktarımı "
                                           "yeniden yapın.");
    int64_t next = 1; // the record the next voucher's lines begin at
    for (const VoucherTransferHeader &h : headers) {
        if (!linesMatchHeader(file, h, problem))
            return false;
        if (h.basrec != next) {
            *problem = voucherText(h.fisno)
                       + QStringLiteral(": satır kayıtları %1 - %2; önceki fişin satırlarından "
                                        "sonra %3. kayıttan başlamalıydı.")
                             .arg(h.basrec).arg(h.sonrec).arg(next)
                       + notOurs;
            return false;
        }
        next = int64_t(h.sonrec) + 1;
    }
    if (next - 1 != file.count()) {
        *problem = QStringLiteral("Satır dosyasında %1 kayıt var, başlık dosyasındaki fişlerin "
                                  "satırları %2 kayıt.")
                       .arg(file.count()).arg(next - 1)
                   + notOurs;
        return false;
    }
    return true;
}

// A header record as the list holds it: what an import takes of a row.
struct ListedHeaderKey {
    int32_t number, first, last;
    QString date;
    int type;
    QString description;
    int64_t debit, credit;
    bool operator==(const ListedHeaderKey &) const = default;
};
size_t qHash(const ListedHeaderKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.number, k.first, k.last, k.date, k.type, k.description, k.debit,
                      k.credit);
}
ListedHeaderKey listedKeyOf(const VoucherTransferHeader &h)
{
    return {h.fisno, h.basrec, h.sonrec, h.tarih.toString(Qt::ISODate), recordType(h.fistip),
            recordDescription(h.ack), h.borc.raw(), h.alacak.raw()};
}

struct StoredHeaderKey {
    QString date;
    int type;
    QString description;
    int64_t debit;
    int64_t credit;
    bool operator==(const StoredHeaderKey &) const = default;
};
size_t qHash(const StoredHeaderKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.date, k.type, k.description, k.debit, k.credit);
}

StoredHeaderKey keyOf(const QDate &date, int type, const QString &description, Currency debit,
                      Currency credit)
{
    QString d = description;
    while (d.endsWith(u' '))
        d.chop(1);
    return {date.toString(Qt::ISODate), type, d, debit.raw(), credit.raw()};
}

// The headers already stored, by what an earlier import of the same
// voucher would have written. False when they could not be read.
bool storedHeaderKeys(QSet<StoredHeaderKey> *keys)
{
    RecordsetHandle r;
    if (!TryOpenRecordset(gDatabase, r,
                          QStringLiteral("SELECT tarih, fistip, ack, borc, alacak FROM fisgen")))
        return !LastOpenFailed(gDatabase);
    while (!IsEof(r)) {
        keys->insert(keyOf(ReadField(r, QStringLiteral("tarih")).toDate(),
                           int(ReadField(r, QStringLiteral("fistip")).toInt64()),
                           ReadField(r, QStringLiteral("ack")).toText(),
                           ReadField(r, QStringLiteral("borc")).toCurrency(),
                           ReadField(r, QStringLiteral("alacak")).toCurrency()));
        if (!TryMoveNext(r))
            break;
    }
    return !LastMoveFailed(r);
}

TransferImportResult importOutcome(TransferImport outcome, const QString &problem = {})
{
    TransferImportResult r;
    r.outcome = outcome;
    r.problem = problem;
    return r;
}

} // namespace

TransferImportResult ImportVouchers(const QString &base, const QList<VoucherTransferHeader> &marked,
                                    const TransferImportQuestions &questions)
{
    if (marked.isEmpty())
        return importOutcome(TransferImport::NothingMarked);
    // The import reads the pair under its lock, shared with other imports,
    // until it returns: no export puts a new pair in place between the
    // reads of the two files, nor takes the line file away while its
    // records are read.
    const PairNames names(base);
    QString mismatch;
    FileLock lock(names.lockPath);
    if (!holdPair(lock, FileLock::Mode::Shared, names, &mismatch))
        return importOutcome(TransferImport::Busy, mismatch);
    // An export that stopped between its renames may have left the old
    // header file beside its new line file; where they agree in every
    // voucher's line count and totals, no check of the records tells the
    // two apart, so such a pair is not taken. Other leftovers of a stopped
    // export lie beside a whole pair: it is taken, and they stay for the
    // next export to remove (this lock is shared; removing is an export's).
    if (names.torn()) {
        QStringList marks;
        for (const QString &mark : {names.headerTemp, names.lineTemp, names.lineKept})
            if (present(mark))
                marks << QFileInfo(mark).fileName();
        return importOutcome(
            TransferImport::Unfinished,
            QStringLiteral("%1 ve %2 dosyalarına yapılan bir aktarım yarım kalmış (yanlarında %3 "
                           "var); bu iki dosya ayrı aktarımlardan kalmış olabilir. Aktarımı, fişlerin "
                           "alındığı şirkette yeniden yapın.")
                .arg(names.headerPath, QFileInfo(names.linePath).fileName(),
                     marks.join(QStringLiteral(", "))));
    }
    LineFile file;
    if (!file.open(names.linePath))
        return importOutcome(TransferImport::LineFileMissing);
    // The pair must be one export's: the list's rows and every record of
    // the header file against the lines they name.
    QList<VoucherTransferHeader> inFile;
    if (!pairMatches(file, names.headerPath, inFile, &mismatch))
        return importOutcome(TransferImport::BadFile, mismatch);
    // The list was read from the header file when the window opened; an
    // export may have replaced the pair since, and a row's range would then
    // name another voucher's lines (whose totals may well be the same).
    // Every marked row must still be a record of the header file.
    QSet<ListedHeaderKey> records;
    for (const VoucherTransferHeader &h : inFile)
        records.insert(listedKeyOf(h));
    for (const VoucherTransferHeader &row : marked) {
        if (!records.contains(listedKeyOf(row)))
            return importOutcome(TransferImport::BadFile,
                                 voucherText(row.fisno)
                                     + QStringLiteral(": başlık dosyası liste doldurulduktan sonra "
                                                      "değişmiş; pencereyi yeniden açıp fişleri "
                                                      "yeniden seçin."));
        if (!linesMatchHeader(file, row, &mismatch))
            return importOutcome(TransferImport::BadFile, mismatch);
    }

    // A file names a few codes many times: each is formatted once.
    QHash<QString, QString> formattedCodes;
    const auto formatted = [&formattedCodes](const QString &kod) {
        auto it = formattedCodes.constFind(kod);
        if (it == formattedCodes.constEnd())
            it = formattedCodes.insert(kod, FormatAccountCode(kod.trimmed()));
        return *it;
    };

    // Every check before anything is written.
    QHash<QString, int32_t> accounts; // formatted code in the chart: the first voucher naming it
    QStringList accountOrder;         // those codes, as they came
    bool missing = false, checking = true;
    QSet<StoredHeaderKey> stored;
    if (!storedHeaderKeys(&stored))
        return importOutcome(TransferImport::ReadFailed);
    QStringList doubtful;
    for (const VoucherTransferHeader &row : marked) {
        const QString name = voucherText(row.fisno);
        if (row.basrec < 1 || row.sonrec < row.basrec - 1 || row.sonrec > file.count())
            return importOutcome(TransferImport::BadFile,
                                 name + QStringLiteral(": satır kayıtları %1 - %2, satır dosyasında "
                                                       "%3 kayıt var.")
                                            .arg(row.basrec).arg(row.sonrec).arg(file.count()));
        if (int64_t(row.sonrec) - row.basrec + 1 > std::numeric_limits<int16_t>::max())
            return importOutcome(TransferImport::BadFile,
                                 name + QStringLiteral(": bir fişte en çok 32767 satır olabilir."));
        if (!row.tarih.isValid())
            return importOutcome(TransferImport::BadFile, name + QStringLiteral(": tarih geçersiz."));
        for (int64_t n = row.basrec; n <= row.sonrec; ++n) {
            const VoucherTransferLine l = file.line(n, checking);
            if (!l.valid || l.tutar < Currency())
                return importOutcome(TransferImport::BadFile,
                                     name + QStringLiteral(": %1. satır kaydının tutarı veya "
                                                           "miktarı geçersiz.")
                                                .arg(n));
            if (!checking)
                continue;
            const QString code = formatted(l.kod);
            if (!accounts.contains(code)) {
                const bool found = code.size() <= kAccountCodeWidth && SeekAccount(code);
                if (!found && LastMoveFailed(gHesplanRs))
                    return importOutcome(TransferImport::ReadFailed);
                accounts.insert(code, row.fisno);
                accountOrder << code;
                if (!found) {
                    missing = true;
                    if (questions.missingAccount && !questions.missingAccount(row.fisno, code))
                        checking = false;
                }
            }
        }
        if (row.tarih.year() != gFiscalYear)
            doubtful << name + QStringLiteral(" ") + row.tarih.toString(u"dd.MM.yyyy")
                            + QStringLiteral(": mali yıl dışında");
        else if (!MonthLockAllows(row.tarih))
            doubtful << name + QStringLiteral(" ") + row.tarih.toString(u"dd.MM.yyyy")
                            + QStringLiteral(": kilitli ay dışında");
        if (stored.contains(keyOf(row.tarih, row.fistip, row.ack, row.borc, row.alacak)))
            doubtful << name + QStringLiteral(": aynı tarih, tip, açıklama ve tutarlarla kayıtlı "
                                              "bir fiş var (daha önce aktarılmış olabilir)");
    }
    if (missing)
        return importOutcome(TransferImport::MissingAccount);
    if (!doubtful.isEmpty() && questions.confirmDoubtful && !questions.confirmDoubtful(doubtful))
        return importOutcome(TransferImport::Declined);

    // One unit of work: every voucher or none.
    const BulkWriteCache cache(gDatabase);
    Transaction work(gDatabase);
    if (!work.isActive())
        return importOutcome(TransferImport::WriteFailed);
    // The questions gave another computer time to change the chart. Now
    // that the unit of work holds the file nothing can change it, so every
    // account is looked up again here, as the text import checks its
    // vouchers again: one deleted since the check writes nothing.
    for (const QString &code : std::as_const(accountOrder)) {
        if (SeekAccount(code))
            continue;
        if (LastMoveFailed(gHesplanRs))
            return importOutcome(TransferImport::ReadFailed);
        return importOutcome(TransferImport::ChartChanged,
                             voucherText(accounts.value(code))
                                 + QStringLiteral(": %1 hesabı denetimden sonra hesap planından "
                                                  "silinmiş.")
                                       .arg(code));
    }
    // So could another import of the same pair have committed: a voucher
    // that looks imported before now, when it did not as the user was
    // asked, is not written unasked.
    QSet<StoredHeaderKey> storedNow;
    if (!storedHeaderKeys(&storedNow))
        return importOutcome(TransferImport::ReadFailed);
    for (const VoucherTransferHeader &row : marked) {
        const StoredHeaderKey key = keyOf(row.tarih, row.fistip, row.ack, row.borc, row.alacak);
        if (storedNow.contains(key) && !stored.contains(key))
            return importOutcome(TransferImport::ImportedMeanwhile,
                                 voucherText(row.fisno)
                                     + QStringLiteral(": denetimden sonra başka bir bilgisayarda "
                                                      "aynı tarih, tip, açıklama ve tutarlarla bir "
                                                      "fiş kaydedildi (aynı fişler aktarılmış "
                                                      "olabilir)."));
    }
    TransferImportResult result;
    // A taken number gives way to the first after every header and line,
    // so a voucher never lands on lines without a header.
    const std::optional<int32_t> after = NumberAfterAllVouchers(gDatabase);
    if (!after)
        return importOutcome(TransferImport::ReadFailed);
    int32_t highest = *after - 1;
    QList<int32_t> numbers;
    numbers.reserve(marked.size());
    for (const VoucherTransferHeader &row : marked)
        numbers.append(row.fisno);
    std::optional<QHash<int32_t, VoucherNumberHolder>> holders =
        HoldersOfVoucherNumbers(gDatabase, numbers);
    if (!holders)
        return importOutcome(TransferImport::ReadFailed);
    const uint64_t retriesBefore = gLineReferenceRetries;
    AccountTotalsAdditions totals;
    // Each row a statement prepared once and bound again.
    const QString insertHeader = QStringLiteral(
        "INSERT INTO fisgen (fisno, yenino, fistip, tarih, yevno, ack, psw, lastuser, borc, alacak) "
        "VALUES (?1, ?1, ?2, ?3, 0, ?4, ?5, ?6, ?7, ?8)");
    const QString insertLine = QStringLiteral(
        "INSERT INTO fistra (kod, fisno, yenino, ba, oto, mik, tutar, sira, aciklama, refer) "
        "VALUES (?1, ?2, ?2, ?3, 255, ?4, ?5, ?6, ?7, ?8)");
    const QString user = gUserName.left(8);
    LineReferenceBlocks referenceBlocks;
    std::vector<VoucherTransferLine> lines; // of the voucher being written
    QStringList references;
    qsizetype nextReference = 0;
    int64_t linesLeft = 0;
    for (const VoucherTransferHeader &row : marked)
        linesLeft += int64_t(row.sonrec) - row.basrec + 1;
    for (const VoucherTransferHeader &row : marked) {
        int32_t number = row.fisno;
        const VoucherNumberHolder holder =
            number < 1 ? VoucherNumberHolder::Voucher
                       : holders->value(number, VoucherNumberHolder::Nobody);
        if (holder != VoucherNumberHolder::Nobody) {
            if (highest == std::numeric_limits<int32_t>::max())
                return importOutcome(TransferImport::WriteFailed);
            number = highest + 1;
            QString moved = QStringLiteral("%1 -> %2").arg(row.fisno).arg(number);
            if (holder == VoucherNumberHolder::LinesOnly)
                moved += QStringLiteral(" (%1 Numarasında Başlığı Olmayan Satırlar Var)").arg(row.fisno);
            result.renumbered << moved;
        }
        highest = std::max(highest, number);
        holders->insert(number, VoucherNumberHolder::Voucher);

        // Each line decoded once: summed for the header, then written.
        Currency debit, credit;
        lines.clear();
        for (int64_t n = row.basrec; n <= row.sonrec; ++n) {
            const VoucherTransferLine &l = lines.emplace_back(file.line(n));
            if (!Currency::add(l.ba == 0 ? debit : credit, l.tutar, l.ba == 0 ? &debit : &credit))
                return importOutcome(TransferImport::BadFile,
                                     voucherText(row.fisno)
                                         + QStringLiteral(": toplamlar tutar sınırını aşıyor."));
        }
        // Empty texts are stored empty, as a cursor stores them.
        if (!TryExecuteSql(gDatabase, insertHeader,
                           {FieldValue(number), FieldValue::byte(row.fistip), FieldValue(row.tarih),
                            row.ack.left(40), QString(), user, FieldValue(debit),
                            FieldValue(credit)}))
            return importOutcome(TransferImport::WriteFailed);

        int16_t order = 0;
        for (const VoucherTransferLine &l : lines) {
            const QString code = formatted(l.kod);
            const uint8_t side = l.ba == 0 ? 0 : 1;
            if (nextReference == references.size()) {
                // References for the lines still to come, a block at a time.
                references = referenceBlocks.take(int(std::min<int64_t>(linesLeft, 4096)));
                nextReference = 0;
                if (references.isEmpty())
                    return importOutcome(TransferImport::WriteFailed);
            }
            ++order;
            --linesLeft;
            if (!TryExecuteSql(gDatabase, insertLine,
                               {code, FieldValue(number), FieldValue::byte(side), FieldValue(l.mik),
                                FieldValue(l.tutar), FieldValue::integer(order),
                                l.aciklama.left(35), references[nextReference++]}))
                return importOutcome(TransferImport::WriteFailed);
            if (!totals.add(code, side, l.tutar, row.tarih, l.mik))
                return importOutcome(TransferImport::WriteFailed);
            ++result.lines;
            if (questions.lineWritten)
                questions.lineWritten(result.lines);
        }
        ++result.vouchers;
    }
    // The monthly totals by the update rule, each account's row written once.
    if (!totals.store(gDatabase))
        return importOutcome(TransferImport::WriteFailed);
    if (!work.commit())
        return importOutcome(TransferImport::WriteFailed);
    result.outcome = TransferImport::Imported;
    result.referenceRetries = int(gLineReferenceRetries - retriesBefore);
    return result;
}

void transferpair::testing::setWait(int ms)
{
    gPairWaitMs = ms;
}

void transferpair::testing::setPairPlaced(std::function<void()> hook)
{
    gPairPlaced = std::move(hook);
}

void transferpair::testing::setLinesPlaced(std::function<void()> hook)
{
    gLinesPlaced = std::move(hook);
}
