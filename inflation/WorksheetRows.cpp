// The worksheet's records; see the header.
#include "inflation/WorksheetRows.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"

#include <filesystem>
#include <system_error>

namespace {

// The key column of enf, the field every seek on gEnfRs uses.
const QString kOto = QStringLiteral("oto");

// Compares the files themselves, so two different spellings of one path match; any error, such as
// a path that does not exist, answers false.
bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                  std::filesystem::path(b.toStdString()), error);
    return !error && same;
}

FieldValue dateValue(const QDate &d)
{
    // An invalid date is stored as NULL, not as a date value.
    return d.isValid() ? FieldValue(d) : FieldValue::null();
}

// The columns of enf a row is read from, in the order rowOf takes them.
constexpr const char *kRowColumns =
    "enf.oto, enf.kod, enf.tip, enf.uyg, enf.katsayi, enf.tarih, enf.dbasborc, enf.dbasala, "
    "enf.kredi, enf.tutar, enf.sonuc, enf.tarih2, enf.tarih3, enf.rofmoran, enf.rofmtutar, "
    "enf.tefe1, enf.tefe2, enf.otkfo, enf.sdhdonbas, enf.sdhdonson, enf.sdhmal, enf.amortisman";
// Must equal the number of columns in kRowColumns; the two extra columns of the query sit at this
// index and the next.
constexpr size_t kRowColumnCount = 22;

// Each index is the column's position in kRowColumns; adding a column means changing the string,
// kRowColumnCount and these indexes together.
WorksheetRow rowOf(const db::RowValues &v)
{
    WorksheetRow r;
    r.oto = v[0].toLong();
    r.kod = v[1].toText();
    r.tip = uint8_t(v[2].toInt64());
    r.uyg = uint8_t(v[3].toInt64());
    r.katsayi = v[4].toDouble();
    r.tarih = v[5].toDate();
    r.dbasborc = v[6].toCurrency();
    r.dbasala = v[7].toCurrency();
    r.kredi = v[8].toCurrency();
    r.tutar = v[9].toCurrency();
    r.sonuc = v[10].toCurrency();
    r.tarih2 = v[11].toDate();
    r.tarih3 = v[12].toDate();
    r.rofmoran = v[13].toDouble();
    r.rofmtutar = v[14].toCurrency();
    r.tefe1 = v[15].toDouble();
    r.tefe2 = v[16].toDouble();
    r.otkfo = v[17].toDouble();
    r.sdhdonbas = v[18].toCurrency();
    r.sdhdonson = v[19].toCurrency();
    r.sdhmal = v[20].toCurrency();
    r.amortisman = v[21].toCurrency();
    return r;
}

} // namespace

bool ReadWorksheetRows(std::vector<WorksheetRow> &rows)
{
    rows.clear();
    // One statement, its rows taken as the engine produces them: the
    // names come with the rows (no chart seek per row), no copy of the
    // result is kept, and the rows are one committed state.
    const QString sql = QStringLiteral("SELECT %1, hesplan.isim AS zisim, "
                                       "hesplan.kod IS NOT NULL AS zknown FROM enf "
                                       "LEFT JOIN hesplan ON hesplan.kod = enf.kod "
                                       "WHERE enf.tip = 0 ORDER BY enf.kod, enf.tarih, enf.oto")
                            .arg(QLatin1String(kRowColumns));
    const QString unknown = QStringLiteral("Bilinmeyen Hesap");
    bool whole = true;
    // A row of the wrong width sets whole to false and returns false from the callback; the rows
    // gathered so far are then cleared below.
    const bool read = TryStreamQuery(gDatabase, sql, {}, {}, [&](const db::RowValues &v) {
        if (v.size() != kRowColumnCount + 2)
            return whole = false;
        WorksheetRow r = rowOf(v);
        // zknown (index 23) decides whether zisim (index 22) is used; an account missing from the
        // chart shows as "Bilinmeyen Hesap".
        r.name = v[kRowColumnCount + 1].toInt64() != 0 ? v[kRowColumnCount].toText() : unknown;
        rows.push_back(std::move(r));
        return true;
    });
    // A partial list is never returned: a failed read or a wrong-width row leaves rows empty.
    if (!read || !whole) {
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
    // A positive oto that is no longer stored is added as a new record and gets a new key;
    // LastMoveFailed tells a seek error apart from the key not being found.
    if (row.oto > 0 && SeekEqual(gEnfRs, kOto, FieldValue(row.oto))) {
        if (!TryEdit(gEnfRs))
            return false;
    } else {
        if (LastMoveFailed(gEnfRs) || !TryAddNew(gEnfRs))
            return false;
        added = true;
    }
    WriteField(gEnfRs, QStringLiteral("kod"), row.kod);
    // Always kind 0, so a saved row is one that ReadWorksheetRows will read back.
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
    // With writeDepreciation false, an edit leaves the stored amortisman as it was.
    if (writeDepreciation)
        WriteField(gEnfRs, QStringLiteral("amortisman"), FieldValue(row.amortisman));
    WriteField(gEnfRs, QStringLiteral("uyg"), FieldValue::byte(row.uyg));
    // The pending edit or addition is cancelled before returning, so gEnfRs does not stay in edit
    // mode.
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
        // last_insert_rowid belongs to this connection and is read before the commit, so it names
        // the record just added.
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
    // The key is handed back only after the commit succeeds; on any failure the caller's row keeps
    // its old oto.
    row.oto = key;
    return true;
}

bool DeleteWorksheetRecords(const std::vector<int32_t> &keys)
{
    Transaction work(gDatabase);
    if (!work.isActive())
        return false;
    for (int32_t key : keys) {
        // Non-positive keys are skipped, and so are keys no longer stored, including a second copy
        // of a key already deleted; any seek error or failed delete abandons the whole set
        // uncommitted.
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
    // Zeroed first, so every outcome other than Done reports 0.
    if (copied)
        *copied = 0;
    // Refused before opening, because the DELETE below would otherwise empty the very table being
    // copied.
    if (gDatabase && sameFile(sourcePath, gDatabase->path()))
        return CarryOverOutcome::OwnDatabase;
    DatabaseHandle source;
    if (!TryOpenDatabaseReadOnly(source, sourcePath))
        return CarryOverOutcome::CannotOpen;
    // Closes the source recordset and then the database on every return; it is declared before
    // work, so the transaction ends first.
    struct Closer {
        DatabaseHandle &db;
        RecordsetHandle rs;
        ~Closer()
        {
            TryCloseRecordset(rs);
            TryCloseDatabase(db);
        }
    } src{source, {}};
    // LastOpenFailed tells a database that could not be read apart from one without an enf table.
    if (!TryOpenRecordset(source, src.rs, QStringLiteral("enf")))
        return LastOpenFailed(source) ? CarryOverOutcome::ReadFailed
                                      : CarryOverOutcome::NoWorksheetTable;
    RecordsetHandle &from = src.rs;

    Transaction work(gDatabase);
    if (!work.isActive())
        return CarryOverOutcome::WriteFailed;
    // Empties the whole table, so the current company's own rows of every kind go, and the
    // source's stock rows are not copied back.
    if (!TryExecuteSql(gDatabase, QStringLiteral("DELETE FROM enf")))
        return CarryOverOutcome::WriteFailed;
    int count = 0;
    if (!IsEof(from)) {
        do {
            const QString kod = ReadField(from, QStringLiteral("kod")).toText();
            if (LastMoveFailed(from))
                return CarryOverOutcome::ReadFailed;
            // In a do-while, continue jumps to the TryMoveNext condition, so a skipped stock row
            // still advances the source.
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
            // Codes beginning "500" keep the source's tutar; any other code starts from the
            // source's adjusted sonuc, so tutar 1000 with sonuc 1250 becomes tutar 1250.
            WriteField(gEnfRs, QStringLiteral("tutar"),
                       ReadField(from, kod.startsWith(u"500") ? QStringLiteral("tutar")
                                                              : QStringLiteral("sonuc")));
            copy("sonuc");
            copy("tarih2");
            copy("tarih3");
            // The R.O.F.M. ratio and amount are zeroed, not copied.
            WriteField(gEnfRs, QStringLiteral("rofmoran"), FieldValue(0.0));
            WriteField(gEnfRs, QStringLiteral("rofmtutar"), FieldValue(Currency()));
            copy("tefe1");
            copy("tefe2");
            copy("otkfo");
            copy("sdhdonbas");
            copy("sdhdonson");
            copy("sdhmal");
            copy("amortisman");
            // The reads above are checked once here, before the record is written.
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
        // A failed move ends the loop like the last row does; this test tells the two apart.
        if (LastMoveFailed(from))
            return CarryOverOutcome::ReadFailed;
    }
    if (!work.commit())
        return CarryOverOutcome::WriteFailed;
    // The count reaches the caller only on Done, after the commit.
    if (copied)
        *copied = count;
    return CarryOverOutcome::Done;
}
