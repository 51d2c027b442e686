// The worksheet's records; see the header.
#include "inflation/WorksheetRows.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"

#include <filesystem>
#include <system_error>

namespace {

const QString kOto = QStringLiteral("oto");

bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                  std::filesystem::path(b.toStdString()), error);
    return !error && same;
}

FieldValue dateValue(const QDate &d)
{
    return d.isValid() ? FieldValue(d) : FieldValue::null();
}

WorksheetRow rowOf(RecordsetHandle &rs)
{
    WorksheetRow r;
    auto f = [&rs](const char *name) { return ReadField(rs, QString::fromLatin1(name)); };
    r.oto = f("oto").toLong();
    r.kod = f("kod").toText();
    r.tip = uint8_t(f("tip").toInt64());
    r.uyg = uint8_t(f("uyg").toInt64());
    r.katsayi = f("katsayi").toDouble();
    r.tarih = f("tarih").toDate();
    r.dbasborc = f("dbasborc").toCurrency();
    r.dbasala = f("dbasala").toCurrency();
    r.kredi = f("kredi").toCurrency();
    r.tutar = f("tutar").toCurrency();
    r.sonuc = f("sonuc").toCurrency();
    r.tarih2 = f("tarih2").toDate();
    r.tarih3 = f("tarih3").toDate();
    r.rofmoran = f("rofmoran").toDouble();
    r.rofmtutar = f("rofmtutar").toCurrency();
    r.tefe1 = f("tefe1").toDouble();
    r.tefe2 = f("tefe2").toDouble();
    r.otkfo = f("otkfo").toDouble();
    r.sdhdonbas = f("sdhdonbas").toCurrency();
    r.sdhdonson = f("sdhdonson").toCurrency();
    r.sdhmal = f("sdhmal").toCurrency();
    r.amortisman = f("amortisman").toCurrency();
    return r;
}

} // namespace

bool ReadWorksheetRows(std::vector<WorksheetRow> &rows)
{
    rows.clear();
    // The names come with the rows in one query rather than one chart
    // seek per row: a worksheet of many rows opens in one pass.
    RecordsetHandle rs;
    if (!TryOpenRecordset(gDatabase, rs,
                          QStringLiteral("SELECT enf.*, hesplan.isim AS zisim, "
                                         "hesplan.kod IS NOT NULL AS zknown FROM enf "
                                         "LEFT JOIN hesplan ON hesplan.kod = enf.kod "
                                         "WHERE enf.tip = 0 ORDER BY enf.kod, enf.tarih, enf.oto")))
        return false;
    const int32_t count = RecordCountOf(rs);
    if (count < 0)
        return false;
    rows.reserve(size_t(count));
    if (IsEof(rs))
        return true;
    do {
        WorksheetRow r = rowOf(rs);
        r.name = ReadField(rs, QStringLiteral("zknown")).toInt64() != 0
                     ? ReadField(rs, QStringLiteral("zisim")).toText()
                     : QStringLiteral("Bilinmeyen Hesap");
        rows.push_back(std::move(r));
    } while (TryMoveNext(rs));
    if (LastMoveFailed(rs)) {
        rows.clear();
        return false;
    }
    return true;
}

bool SaveWorksheetRow(WorksheetRow &row, bool writeDepreciation)
{
    Transaction work(gDatabase);
    if (!work.isActive())
        return false;
    bool added = false;
    if (row.oto > 0 && SeekEqual(gEnfRs, kOto, FieldValue(row.oto))) {
        if (!TryEdit(gEnfRs))
            return false;
    } else {
        if (LastMoveFailed(gEnfRs) || !TryAddNew(gEnfRs))
            return false;
        added = true;
    }
    WriteField(gEnfRs, QStringLiteral("kod"), row.kod);
    WriteField(gEnfRs, QStringLiteral("tip"), FieldValue::byte(0));
    WriteField(gEnfRs, QStringLiteral("katsayi"), FieldValue(row.katsayi));
    WriteField(gEnfRs, QStringLiteral("tarih"), dateValue(row.tarih));
    WriteField(gEnfRs, QStringLiteral("tutar"), FieldValue(row.tutar));
    WriteField(gEnfRs, QStringLiteral("sonuc"), FieldValue(row.sonuc));
    WriteField(gEnfRs, QStringLiteral("sdhdonbas"), FieldValue(row.sdhdonbas));
    WriteField(gEnfRs, QStringLiteral("sdhdonson"), FieldValue(row.sdhdonson));
    WriteField(gEnfRs, QStringLiteral("sdhmal"), FieldValue(row.sdhmal));
    WriteField(gEnfRs, QStringLiteral("rofmoran"), FieldValue(row.rofmoran));
    WriteField(gEnfRs, QStringLiteral("rofmtutar"), FieldValue(row.rofmtutar));
    WriteField(gEnfRs, QStringLiteral("tefe1"), FieldValue(row.tefe1));
    WriteField(gEnfRs, QStringLiteral("tefe2"), FieldValue(row.tefe2));
    WriteField(gEnfRs, QStringLiteral("otkfo"), FieldValue(row.otkfo));
    WriteField(gEnfRs, QStringLiteral("kredi"), FieldValue(row.kredi));
    WriteField(gEnfRs, QStringLiteral("tarih2"), dateValue(row.tarih2));
    WriteField(gEnfRs, QStringLiteral("tarih3"), dateValue(row.tarih3));
    if (writeDepreciation)
        WriteField(gEnfRs, QStringLiteral("amortisman"), FieldValue(row.amortisman));
    WriteField(gEnfRs, QStringLiteral("uyg"), FieldValue::byte(row.uyg));
    if (!TryUpdate(gEnfRs)) {
        gEnfRs->cancelUpdate();
        return false;
    }
    int32_t key = row.oto;
    if (added) {
        // The key of the record this connection has just added, inside
        // the same transaction: no other computer's record can be taken
        // for it.
        RecordsetHandle k;
        if (!TryOpenRecordset(gDatabase, k,
                              QStringLiteral("SELECT oto FROM enf WHERE rowid = last_insert_rowid()"))
            || IsEof(k))
            return false;
        key = ReadField(k, kOto).toLong();
        if (key <= 0)
            return false;
    }
    if (!work.commit())
        return false;
    row.oto = key;
    return true;
}

bool DeleteWorksheetRecords(const std::vector<int32_t> &keys)
{
    Transaction work(gDatabase);
    if (!work.isActive())
        return false;
    for (int32_t key : keys) {
        if (key <= 0)
            continue;
        if (!SeekEqual(gEnfRs, kOto, FieldValue(key))) {
            if (LastMoveFailed(gEnfRs))
                return false;
            continue;
        }
        if (!TryDelete(gEnfRs))
            return false;
    }
    return work.commit();
}

CarryOverOutcome CarryOverWorksheet(const QString &sourcePath, int *copied)
{
    if (copied)
        *copied = 0;
    if (gDatabase && sameFile(sourcePath, gDatabase->path()))
        return CarryOverOutcome::OwnDatabase;
    DatabaseHandle source;
    if (!TryOpenDatabaseReadOnly(source, sourcePath))
        return CarryOverOutcome::CannotOpen;
    struct Closer {
        DatabaseHandle &db;
        RecordsetHandle rs;
        ~Closer()
        {
            TryCloseRecordset(rs);
            TryCloseDatabase(db);
        }
    } src{source, {}};
    if (!TryOpenRecordset(source, src.rs, QStringLiteral("enf")))
        return LastOpenFailed(source) ? CarryOverOutcome::ReadFailed
                                      : CarryOverOutcome::NoWorksheetTable;
    RecordsetHandle &from = src.rs;

    Transaction work(gDatabase);
    if (!work.isActive())
        return CarryOverOutcome::WriteFailed;
    if (!TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM enf")))
        return CarryOverOutcome::WriteFailed;
    int count = 0;
    if (!IsEof(from)) {
        do {
            const QString kod = ReadField(from, QStringLiteral("kod")).toText();
            if (LastMoveFailed(from))
                return CarryOverOutcome::ReadFailed;
            if (kod.startsWith(u"15"))
                continue;
            if (!TryAddNew(gEnfRs))
                return CarryOverOutcome::WriteFailed;
            auto copy = [&](const char *name) {
                const QString n = QString::fromLatin1(name);
                WriteField(gEnfRs, n, ReadField(from, n));
            };
            copy("kod");
            copy("tip");
            copy("uyg");
            copy("katsayi");
            copy("tarih");
            copy("dbasborc");
            copy("dbasala");
            copy("kredi");
            WriteField(gEnfRs, QStringLiteral("tutar"),
                       ReadField(from, kod.startsWith(u"500") ? QStringLiteral("tutar")
                                                              : QStringLiteral("sonuc")));
            copy("sonuc");
            copy("tarih2");
            copy("tarih3");
            WriteField(gEnfRs, QStringLiteral("rofmoran"), FieldValue(0.0));
            WriteField(gEnfRs, QStringLiteral("rofmtutar"), FieldValue(Currency()));
            copy("tefe1");
            copy("tefe2");
            copy("otkfo");
            copy("sdhdonbas");
            copy("sdhdonson");
            copy("sdhmal");
            copy("amortisman");
            if (LastMoveFailed(from)) {
                gEnfRs->cancelUpdate();
                return CarryOverOutcome::ReadFailed;
            }
            if (!TryUpdate(gEnfRs)) {
                gEnfRs->cancelUpdate();
                return CarryOverOutcome::WriteFailed;
            }
            ++count;
        } while (TryMoveNext(from));
        if (LastMoveFailed(from))
            return CarryOverOutcome::ReadFailed;
    }
    if (!work.commit())
        return CarryOverOutcome::WriteFailed;
    if (copied)
        *copied = count;
    return CarryOverOutcome::Done;
}
