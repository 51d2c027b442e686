// Renumbering by date; see the header. The headers are collected once in
// date order; the new numbers and places are handed to the database as
// one bound JSON list, and two statements move every line and header at
// once (fistra.yenino has no index, so relinking by work number would
// cost a scan per voucher).
#include "maintenance/Renumbering.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/RecordHelpers.h"
#include "maintenance/JournalCheck.h"
#include "maintenance/JournalNumbering.h"
#include "platform/MessageSeam.h"

#include <QHash>

#include <limits>
#include <vector>

namespace {

constexpr int64_t kMaxNumber = std::numeric_limits<int32_t>::max();

// The highest voucher number that holds a journal number; 0 when none.
std::optional<int32_t> highestNumberedVoucher(DatabaseHandle &database)
{
    RecordsetHandle cursor;
    if (!TryOpenRecordset(database, cursor,
                          QStringLiteral("SELECT MAX(fisno) AS m FROM fisgen WHERE yevno >= 1")))
        return std::nullopt;
    return ReadField(cursor, QStringLiteral("m")).toLong();
}

} // namespace

RenumberDefaults ReadRenumberDefaults(DatabaseHandle &database)
{
    // One statement (ReadVoucherEnds), so that the proposal is one
    // committed state: the voucher with the last journal number, the
    // first voucher and the highest journal-numbered voucher of another
    // computer's numbering run are never mixed with those from before it.
    RenumberDefaults d;
    const VoucherEnds ends = ReadVoucherEnds(database).value_or(VoucherEnds());
    if (ends.lastJournal <= 0)
        d.lastNumbered = QStringLiteral("Yok");
    else
        d.lastNumbered = QStringLiteral("Fiş No:%1 Yev.No:%2")
                             .arg(ends.lastJournalVoucher)
                             .arg(ends.lastJournal);
    d.firstVoucher = ends.firstVoucher;
    const int32_t numbered = ends.highestNumberedVoucher;
    if (numbered > 0 && numbered < kMaxNumber) {
        d.newStart = numbered + 1;
        d.firstVoucher = std::max(d.firstVoucher, numbered + 1);
    }
    return d;
}

RenumberStartCheck CheckRenumberStart(DatabaseHandle &database, std::optional<int64_t> newStart,
                                      std::optional<int64_t> firstVoucher)
{
    RenumberStartCheck c;
    const QString program = QString::fromUtf16(kProgramTitle);
    const int64_t start = newStart.value_or(kMaxNumber + 1);
    const int64_t first = firstVoucher.value_or(kMaxNumber + 1);
    if (start < first) {
        c.message = QStringLiteral("Yeni Fiş Numarası Fiş Başlangıçtan küçük olamaz");
        c.style = vbInformation | vbOKOnly;
        c.title = program;
        return c;
    }
    if (start <= 0) {
        c.message = QStringLiteral("Yeni Fiş Numarası 1 'den küçük olamaz");
        c.style = vbInformation | vbOKOnly;
        c.title = program;
        return c;
    }
    if (start > kMaxNumber || first > kMaxNumber) {
        c.message = QStringLiteral("Yeni Fiş Numarası %1 'den büyük olamaz").arg(kMaxNumber);
        c.style = vbInformation | vbOKOnly;
        c.title = program;
        return c;
    }
    const std::optional<int32_t> numbered = highestNumberedVoucher(database);
    if (!numbered) {
        c.message = QStringLiteral("Kayıtlar Okunamadı.");
        c.style = vbExclamation | vbOKOnly;
        c.title = QStringLiteral("Tarvena");
        return c;
    }
    // Journal-numbered vouchers must keep their numbers: they lie below
    // the first voucher renumbered.
    if (*numbered > 0 && first <= *numbered) {
        c.message = QStringLiteral("Fişlere Yevmiye No Verilmiş.\nİlk Fiş No En Az %1 Olmalı.")
                        .arg(int64_t(*numbered) + 1);
        c.style = vbOKOnly;
        return c;
    }
    RecordsetHandle genel;
    const bool versionOk = TryOpenRecordset(database, genel, QStringLiteral("SELECT versiyon FROM genel"))
                           && !IsEof(genel)
                           && float(ReadField(genel, QStringLiteral("versiyon")).toDouble()) >= 2003.2f;
    if (!versionOk) {
        c.message = QStringLiteral("Güvenli Fiş Sıralama Seçeneği İçin\n"
                                   "Program ve Data Versiyonu En Az '2003.2' Olmalı\n"
                                   "Programın Yeni Sürümünü Üreticisinden Edininiz.");
        c.style = vbExclamation | vbOKOnly;
        c.title = QStringLiteral("Tarvena");
    }
    return c;
}

QString CompanyBackupPath()
{
    return CompanyFilePath(QStringLiteral("lomb.ydk"));
}

RenumberOutcome RenumberVouchersByDate(DatabaseHandle &database, int32_t newStart,
                                       int32_t firstVoucher, const RenumberProgress &progress,
                                       QList<int32_t> *keptApart)
{
    if (keptApart)
        keptApart->clear();
    const auto say = [&](const QString &status) {
        if (progress)
            progress(status);
    };
    Transaction work(database);
    if (!work.isActive())
        return RenumberOutcome::Busy;

    say(QStringLiteral("Değişecek Fişler Bulunuyor..."));
    RecordsetHandle cursor;
    if (!TryOpenRecordset(database, cursor,
                          QStringLiteral("SELECT rowid AS rid, fisno FROM fisgen WHERE fisno > 0 "
                                         "ORDER BY tarih, fistip, fisno, rowid")))
        return LastOpenFailed(database) ? RenumberOutcome::ReadFailed : RenumberOutcome::WriteFailed;
    if (IsEof(cursor))
        return RenumberOutcome::NothingToRenumber;

    // Numbers that lines without a header hold are stepped over: those
    // lines stay apart under their own number, and the caller lists them.
    const std::optional<QList<int32_t>> headerless = HeaderlessVoucherNumbers(database, newStart);
    if (!headerless)
        return RenumberOutcome::ReadFailed;
    QList<int32_t> stepped;
    qsizetype nextHeaderless = 0;

    // [rowid, new number, place] of every header, and [old number, new
    // number, place] of every old number (the later header of a number
    // held twice takes its lines, as the lines are found by number).
    QString headers = QStringLiteral("[");
    QHash<int32_t, std::pair<int64_t, int64_t>> byOld;
    std::vector<int32_t> oldOrder;
    int64_t place = 0;
    int64_t counter = int64_t(newStart) - 1;
    while (!IsEof(cursor)) {
        ++place;
        const int64_t rowid = ReadField(cursor, QStringLiteral("rid")).toInt64();
        const int32_t old = ReadField(cursor, QStringLiteral("fisno")).toLong();
        int64_t number = old;
        if (old >= firstVoucher) {
            number = ++counter;
            while (nextHeaderless < headerless->size() && headerless->at(nextHeaderless) <= number) {
                if (headerless->at(nextHeaderless) == number) {
                    stepped.append(int32_t(number));
                    number = ++counter;
                }
                ++nextHeaderless;
            }
            if (number > kMaxNumber)
                return RenumberOutcome::Refused;
        }
        if (place > 1)
            headers += QLatin1Char(',');
        headers += QStringLiteral("[%1,%2,%3]").arg(rowid).arg(number).arg(place);
        if (!byOld.contains(old))
            oldOrder.push_back(old);
        byOld.insert(old, {number, place});
        if (place % 1000 == 0)
            say(QStringLiteral("Sıra No :%1").arg(place));
        if (!TryMoveNext(cursor))
            break;
    }
    if (LastMoveFailed(cursor))
        return RenumberOutcome::ReadFailed;
    headers += QLatin1Char(']');
    QString lines = QStringLiteral("[");
    for (size_t i = 0; i < oldOrder.size(); ++i) {
        const auto &[number, at] = byOld.value(oldOrder[i]);
        if (i)
            lines += QLatin1Char(',');
        lines += QStringLiteral("[%1,%2,%3]").arg(oldOrder[i]).arg(number).arg(at);
    }
    lines += QLatin1Char(']');

    // Every line of a collected header takes its new number and place in
    // one statement: each row is matched by its number as it was before
    // the statement, so a number moved onto another old number is never
    // moved again.
    say(QStringLiteral("Fiş Hareketleri Kaydediliyor..."));
    if (!TryExecuteSql(database,
                       QStringLiteral("UPDATE fistra SET fisno = m.n, yenino = m.p FROM "
                                      "(SELECT json_extract(value, '$[0]') AS o, "
                                      "json_extract(value, '$[1]') AS n, "
                                      "json_extract(value, '$[2]') AS p FROM json_each(?1)) AS m "
                                      "WHERE fistra.fisno = m.o"),
                       {FieldValue(lines)}))
        return RenumberOutcome::WriteFailed;
    // Voucher numbers are unique, and old and new numbers overlap: the
    // headers first step aside to numbers below every stored one, then
    // take their new numbers.
    say(QStringLiteral("Yeni Fiş Başlıkları Kaydediliyor..."));
    RecordsetHandle lowest;
    if (!TryOpenRecordset(database, lowest, QStringLiteral("SELECT MIN(fisno) AS m FROM fisgen")))
        return RenumberOutcome::ReadFailed;
    const int64_t below = std::min<int64_t>(0, ReadField(lowest, QStringLiteral("m")).toInt64());
    if (below - place < std::numeric_limits<int32_t>::min())
        return RenumberOutcome::Refused;
    const QString moves = QStringLiteral(
        "FROM (SELECT json_extract(value, '$[0]') AS r, json_extract(value, '$[1]') AS n, "
        "json_extract(value, '$[2]') AS p FROM json_each(?1)) AS m WHERE fisgen.rowid = m.r");
    if (!TryExecuteSql(database, QStringLiteral("UPDATE fisgen SET fisno = ?2 - m.p ") + moves,
                       {FieldValue(headers), FieldValue(int32_t(below))})
        || !TryExecuteSql(database, QStringLiteral("UPDATE fisgen SET fisno = m.n, yenino = m.p ") + moves,
                          {FieldValue(headers)}))
        return RenumberOutcome::WriteFailed;
    say(QStringLiteral("Fişler Değiştiriliyor..."));
    if (!work.commit())
        return FileInUseElsewhere(database) ? RenumberOutcome::Busy : RenumberOutcome::WriteFailed;
    if (keptApart)
        *keptApart = stepped;
    return RenumberOutcome::Done;
}

QString RenumberDoneMessage(const QList<int32_t> &keptApart)
{
    QString text = QStringLiteral("İşlem Tamamlandı");
    if (keptApart.isEmpty())
        return text;
    text += QStringLiteral("\n\nBaşlığı Olmayan Satırlar Kendi Numaralarında Bırakıldı, "
                           "Bu Numaralar Atlandı:");
    for (int32_t n : keptApart)
        text += QStringLiteral("\nAçılmamış Fiş :") + JournalListNumber(n);
    return text;
}
