// Voucher transfer: listing, selection, export and import; see the header.
#include "maintenance/VoucherTransfer.h"

#include "accounts/AccountTotals.h"
#include "accounts/NewAccount.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// Writes bytes to a new file at path (removing any old one first); false
// with *problem when it cannot be written whole and on the disk.
bool writeNewFile(const QString &path, const QByteArray &bytes, QString *problem)
{
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush() || !durable::syncFile(file.handle(), path)) {
        *problem = path + QStringLiteral(": ") + file.errorString();
        file.close();
        QFile::remove(path);
        return false;
    }
    file.close();
    return true;
}

QString systemError(const QString &path)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
}

// The names an export writes beside the pair before putting it in place:
// the new files, and the old line file kept until the new header file is
// in place.
struct PairNames {
    QString headerPath, linePath, headerTemp, lineTemp, lineKept;
    explicit PairNames(const QString &base)
        : headerPath(transferHeaderPath(base)), linePath(transferLinePath(base)),
          headerTemp(headerPath + QStringLiteral(".yeni~")),
          lineTemp(linePath + QStringLiteral(".yeni~")),
          lineKept(linePath + QStringLiteral(".eski~"))
    {}
};

// Puts back a whole pair where an earlier export stopped half way (killed,
// or the power cut) and removes what it left. The new header file without
// the new line file beside it means the new line file is in place and the
// new header file is not: the old line file goes back (or the new one goes
// when there was none). False with *problem when that cannot be done.
bool recoverTransferPair(const PairNames &n, QString *problem)
{
    const bool torn = QFileInfo::exists(n.headerTemp) && !QFileInfo::exists(n.lineTemp);
    if (torn) {
        const bool back = QFileInfo::exists(n.lineKept) ? durable::renameOver(n.lineKept, n.linePath)
                                                        : durable::remove(n.linePath);
        if (!back) {
            *problem = systemError(n.linePath);
            return false;
        }
    }
    for (const QString &leftover : {n.lineKept, n.headerTemp, n.lineTemp})
        if (QFileInfo::exists(leftover) && !durable::remove(leftover)) {
            *problem = systemError(leftover);
            return false;
        }
    return true;
}

// Puts the two files of a pair in place together. Both are written under
// temporary names beside their targets and synced, the old line file is
// kept under a second name, the folder is synced; then the line file is
// renamed into place, then the header file, each followed by a sync of the
// folder, so the steps reach the disk in this order. Two names cannot
// change in one step: a stop between the two renames leaves the new line
// file beside the old header file, which the import refuses (their totals
// and counts disagree) and the next export puts back (above). When the
// header file cannot be put in place the old line file goes back at once.
bool writeTransferPair(const QString &base, const QByteArray &headers, const QByteArray &lines,
                       QString *problem)
{
    const PairNames n(base);
    if (!recoverTransferPair(n, problem))
        return false;
    if (!writeNewFile(n.lineTemp, lines, problem))
        return false;
    if (!writeNewFile(n.headerTemp, headers, problem)) {
        QFile::remove(n.lineTemp);
        return false;
    }
    const bool hadLines = QFileInfo(n.linePath).isFile();
    if ((hadLines && !durable::link(n.linePath, n.lineKept)) || !durable::syncFolderOf(n.linePath)) {
        *problem = systemError(n.linePath);
        QFile::remove(n.lineKept);
        QFile::remove(n.lineTemp);
        QFile::remove(n.headerTemp);
        return false;
    }
    if (!durable::renameOver(n.lineTemp, n.linePath)) {
        *problem = systemError(n.linePath);
        recoverTransferPair(n, problem);
        return false;
    }
    if (!durable::renameOver(n.headerTemp, n.headerPath)) {
        *problem = systemError(n.headerPath);
        if (QFileInfo::exists(n.headerTemp))
            recoverTransferPair(n, problem);
        return false;
    }
    if (!durable::remove(n.lineKept)) {
        *problem = systemError(n.lineKept);
        return false;
    }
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
            VoucherTransferHeader h;
            h.fisno = v[0].toLong();
            h.fistip = uint8_t(std::clamp<int64_t>(v[1].toInt64(), 0, 255));
            h.tarih = v[2].toDate();
            h.ack = v[3].toText();
            h.borc = v[4].toCurrency();
            h.alacak = v[5].toCurrency();
            h.basrec = 0;
            h.sonrec = 0;
            rows->append(h);
            return true;
        });
}

bool TransferPairHoldsRecords(const QString &base)
{
    return QFileInfo(transferHeaderPath(base)).size() > 0
           || QFileInfo(transferLinePath(base)).size() > 0;
}

bool ExportVoucherLines(const QList<int32_t> &numbers, QByteArray *lines,
                        QHash<int32_t, VoucherLineBlock> *blocks, QString *problem)
{
    lines->clear();
    blocks->clear();
    if (numbers.isEmpty())
        return true;
    // One statement reads one committed state: a commit of another
    // computer lands wholly before or after the export, never inside it.
    // The rows are streamed (the file is held only while they come), and
    // the numbers go in as one bound list.
    QByteArray list = "[";
    for (const int32_t number : numbers) {
        if (list.size() > 1)
            list += ',';
        list += QByteArray::number(number);
    }
    list += ']';
    QString error;
    int32_t failedNumber = 0;
    VoucherLineBlock *block = nullptr;
    int32_t blockNumber = 0;
    const bool read = TryStreamQuery(
        gDatabase,
        QStringLiteral("SELECT fisno, kod, aciklama, mik, ba, tutar FROM fistra "
                       "WHERE fisno IN (SELECT value FROM json_each(?1)) "
                       "ORDER BY fisno, sira, rowid"),
        {FieldValue(QString::fromLatin1(list))}, {}, [&](const db::RowValues &v) {
            const int32_t number = v[0].toLong();
            if (!block || number != blockNumber) {
                blockNumber = number;
                block = &(*blocks)[number];
                block->offset = lines->size();
            }
            VoucherTransferLine l;
            l.kod = v[1].toText();
            l.aciklama = v[2].toText();
            l.mik = v[3].toDouble();
            l.ba = uint8_t(v[4].toInt64());
            l.tutar = v[5].toCurrency();
            if (encodeVoucherTransferLine(l, lines, &error)) {
                ++block->count;
                return true;
            }
            failedNumber = number;
            return false;
        });
    if (failedNumber != 0) {
        *problem = voucherText(failedNumber) + QStringLiteral(", ") + error;
        return false;
    }
    if (!read) {
        *problem = QStringLiteral("Fiş satırları okunamadı.");
        return false;
    }
    return true;
}

TransferExportResult ExportVouchers(const QString &base, const QList<VoucherTransferHeader> &headers)
{
    TransferExportResult result;
    QList<int32_t> numbers;
    numbers.reserve(headers.size());
    for (const VoucherTransferHeader &h : headers)
        numbers.append(h.fisno);
    QByteArray allLines;
    QHash<int32_t, VoucherLineBlock> blocks;
    if (!ExportVoucherLines(numbers, &allLines, &blocks, &result.problem))
        return result;

    // The line file holds the blocks in the order of the headers given:
    // the buffer itself when they lie there in that order (a list in
    // number order), else a copy in that order.
    QByteArray headerBytes, lineBytes;
    headerBytes.reserve(headers.size() * kVoucherTransferHeaderSize);
    qsizetype lineSize = 0;
    bool inOrder = true;
    for (const VoucherTransferHeader &row : headers) {
        const VoucherLineBlock block = blocks.value(row.fisno);
        inOrder = inOrder && (block.count == 0 || block.offset == lineSize);
        lineSize += block.count * kVoucherTransferLineSize;
    }
    if (inOrder && lineSize == allLines.size())
        lineBytes.swap(allLines);
    else
        lineBytes.reserve(lineSize);
    int64_t counter = 0;
    for (const VoucherTransferHeader &row : headers) {
        VoucherTransferHeader h = row;
        const VoucherLineBlock block = blocks.value(h.fisno);
        if (counter + block.count > std::numeric_limits<int32_t>::max()) {
            result.problem = QStringLiteral("Satır dosyası çok büyük.");
            return result;
        }
        h.basrec = int32_t(counter + 1);
        if (!allLines.isEmpty())
            lineBytes.append(allLines.constData() + block.offset,
                             block.count * kVoucherTransferLineSize);
        counter += block.count;
        h.sonrec = int32_t(counter);
        QString error;
        if (!encodeVoucherTransferHeader(h, &headerBytes, &error)) {
            result.problem = voucherText(h.fisno) + QStringLiteral(", ") + error;
            return result;
        }
    }
    allLines.clear();
    if (!writeTransferPair(base, headerBytes, lineBytes, &result.problem))
        return result;
    result.ok = true;
    result.vouchers = int(headers.size());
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
        *problem = name + QStringLiteral(": başlık dosyasındaki toplamlar (borç %1, alacak %2) satır "
                                         "dosyasındaki satırlarının toplamlarıyla (borç %3, alacak "
                                         "%4) uyuşmuyor. Satır dosyası bu başlık dosyasına ait değil; "
                                         "aktarımı yeniden yapın.")
                              .arg(h.borc.toText(2), h.alacak.toText(2), debit.toText(2),
                                   credit.toText(2));
        return false;
    }
    return true;
}

// Whether the line file belongs to the header file beside it: every header
// record's totals are the sums of its lines and the headers' ranges cover
// exactly the records of the line file. A pair torn by an export that
// stopped half way (a new line file beside the old header file) fails
// here. False with *problem naming the first voucher that does not match.
bool pairMatches(const LineFile &file, const QString &headerPath, QString *problem)
{
    QList<VoucherTransferHeader> headers;
    if (LoadTransferHeaders(headerPath, &headers) != HeaderFileRead::Read) {
        *problem = headerPath + QStringLiteral(" Dosyası Okunamıyor.");
        return false;
    }
    int64_t covered = 0;
    for (const VoucherTransferHeader &h : headers) {
        if (!linesMatchHeader(file, h, problem))
            return false;
        covered += int64_t(h.sonrec) - h.basrec + 1;
    }
    if (covered != file.count()) {
        *problem = QStringLiteral("Satır dosyasında %1 kayıt var, başlık dosyasındaki fişlerin "
                                  "satırları %2 kayıt. Satır dosyası bu başlık dosyasına ait değil; "
                                  "aktarımı yeniden yapın.")
                       .arg(file.count()).arg(covered);
        return false;
    }
    return true;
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
    LineFile file;
    if (!file.open(transferLinePath(base)))
        return importOutcome(TransferImport::LineFileMissing);
    // The pair must be one export's: the list's rows and every record of
    // the header file against the lines they name.
    QString mismatch;
    if (!pairMatches(file, transferHeaderPath(base), &mismatch))
        return importOutcome(TransferImport::BadFile, mismatch);
    for (const VoucherTransferHeader &row : marked)
        if (!linesMatchHeader(file, row, &mismatch))
            return importOutcome(TransferImport::BadFile, mismatch);

    // A file names a few codes many times: each is formatted once.
    QHash<QString, QString> formattedCodes;
    const auto formatted = [&formattedCodes](const QString &kod) {
        auto it = formattedCodes.constFind(kod);
        if (it == formattedCodes.constEnd())
            it = formattedCodes.insert(kod, FormatAccountCode(kod.trimmed()));
        return *it;
    };

    // Every check before anything is written.
    QHash<QString, bool> accounts; // formatted code: in the chart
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
            auto it = accounts.constFind(code);
            if (it == accounts.constEnd()) {
                const bool found = code.size() <= kAccountCodeWidth && SeekAccount(code);
                if (!found && LastMoveFailed(gHesplanRs))
                    return importOutcome(TransferImport::ReadFailed);
                it = accounts.insert(code, found);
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
        else if (gLockedMonth >= 1 && gLockedMonth <= 12 && row.tarih.month() != gLockedMonth)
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
