// The grid account editor's reading, proposing, checking and saving; see
// the header.
#include "accounts/GridAccountEditor.h"

#include "accounts/AccountRules.h"
#include "accounts/NewAccount.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"

#include <QCryptographicHash>

namespace {

// Gives the field name of a grid column from kGridKeys. column must be below kGridColumns.
QString key(int column) { return QString::fromUtf16(kGridKeys[column]); }

// Reads every grid field of the cursor's current record as text, in column order.
GridRow readRow(RecordsetHandle &cursor)
{
    GridRow row;
    for (int c = 0; c < kGridColumns; ++c)
        row[size_t(c)] = ReadField(cursor, key(c)).toText();
    return row;
}

} // namespace

// Reads whatever record the shared gHesplanRs is standing on, so a caller positions it first, as
// SaveGridRow does with SeekAccount.
GridRow ReadGridRow() { return readRow(gHesplanRs); }

// Each cell is hashed as its length, a colon and its UTF-8 text. That way ["ab","c"] hashes
// "2:ab1:c" and ["a","bc"] hashes "1:a2:bc", so the two differ. SaveGridRow compares this stamp to
// detect a row changed since it was read.
QByteArray GridRowStamp(const GridRow &row)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &cell : row) {
        // The length first, so that no two rows run together alike.
        hash.addData(QByteArray::number(cell.size()) + ':');
        hash.addData(cell.toUtf8());
    }
    return hash.result();
}

GridChart ReadGridChart()
{
    GridChart chart;
    RecordsetHandle cursor;
    // A cursor of its own, ordered by the kod index, so reading the whole chart leaves gHesplanRs
    // where it was.
    if (!TryOpenRecordset(gDatabase, cursor, QStringLiteral("hesplan"))
        || !TrySetIndex(cursor, QStringLiteral("kod"))) {
        TryCloseRecordset(cursor);
        chart.result = ChartReadResult::OpenFailed;
        return chart;
    }
    // Setting the index stands the cursor on the first record by code.
    chart.result = ChartReadResult::Read;
    // An empty table reads as Read with no rows.
    if (!IsEof(cursor) && TryMoveFirst(cursor)) {
        do
            chart.rows.append(readRow(cursor));
        while (TryMoveNext(cursor));
    }
    // A failed move marks the read ReadFailed, but the rows read until then stay in chart.rows.
    if (LastMoveFailed(cursor))
        chart.result = ChartReadResult::ReadFailed;
    TryCloseRecordset(cursor);
    return chart;
}

CodeProposal ProposeForNewCode(const QString &typed)
{
    CodeProposal p;
    p.code = FormatAccountCode(typed);
    const QString level = AccountLevelOf(p.code);
    if (!level.isEmpty())
        p.tip = level;
    // Group, nature and balance side are proposed only from three typed characters on; shorter
    // input leaves them at the proposal's defaults, as does a code whose level cannot be told.
    if (typed.size() >= 3) {
        p.grup = AccountGroupOf(typed);
        p.tur = AccountNatureOf(typed);
        p.calisma = QString::fromUtf16(kNewAccountBalanceSide);
    }
    return p;
}

std::optional<QString> LevelLetter(const QString &typed)
{
    const QString c = AccountLetterCapitals(typed);
    if (c == u"A" || c == u"G" || c == u"M" || c == u"T")
        return c;
    return std::nullopt;
}

// Unlike the level, an empty nature is accepted and stored as the empty text.
std::optional<QString> NatureLetter(const QString &typed)
{
    if (typed.isEmpty())
        return QString();
    const QString c = AccountLetterCapitals(typed);
    if (c == u"A" || c == u"P" || c == u"G" || c == u"I")
        return c;
    return std::nullopt;
}

QString LevelLetterMessage()
{
    return QStringLiteral("Hatalı Seçim\nAna Hesap : 'A'\nGrup Hesap : 'G'\nMuavin Hesap : 'M'\n"
                          "Tali Hesap : 'T'\nSeçenklerini Kullanınız...");
}

QString NatureLetterMessage()
{
    return QStringLiteral("Hatalı Seçim\nAktif : 'A'\nPasif : 'P'\nGelir : 'G'\nGider : 'I'\n"
                          "Seçeneklerini Kullanınız...");
}

GridSaveOutcome SaveGridRow(GridRow &row, const std::optional<QByteArray> &stamp)
{
    GridSaveOutcome out;
    const QString code = row[kColKod];
    // Every check up to the level and nature runs before any database access, and row is left
    // untouched when one of them fails.
    if (code.isEmpty()) {
        out.result = GridSaveResult::InvalidCode;
        return out;
    }
    if (code.size() > kAccountCodeWidth) {
        out.result = GridSaveResult::TooLong;
        return out;
    }
    const std::optional<QString> level = LevelLetter(row[kColTip]);
    if (!level) {
        out.result = GridSaveResult::BadLevel;
        return out;
    }
    const std::optional<QString> nature = NatureLetter(row[kColTur]);
    if (!nature) {
        out.result = GridSaveResult::BadNature;
        return out;
    }
    // The letters are stored as their capitals, and alt is replaced by the parent when there is
    // one. row keeps these changes even if the save fails later.
    row[kColTip] = *level;
    row[kColTur] = *nature;

    bool readOk = true;
    const QString parent = ParentAccountOf(code, &readOk);
    if (!readOk) {
        out.result = GridSaveResult::ReadFailed;
        return out;
    }
    if (!parent.isEmpty())
        row[kColAlt] = parent;

    const bool found = SeekAccount(code);
    if (!found && LastMoveFailed(gHesplanRs)) {
        out.result = GridSaveResult::ReadFailed;
        return out;
    }
    // No stamp means the row was typed as new, and a stamp means it was read earlier. Found with
    // no stamp gives AddedMeanwhile, found with a different stamp gives Changed (both hand back
    // the stored row), and not found with a stamp gives Deleted. Only "not found, no stamp" (add)
    // and "found, same stamp" (edit) go on.
    if (found) {
        const GridRow stored = ReadGridRow();
        if (!stamp) {
            // Typed as new, but another window or computer added it first.
            out.result = GridSaveResult::AddedMeanwhile;
            out.stored = stored;
            return out;
        }
        if (GridRowStamp(stored) != *stamp) {
            out.result = GridSaveResult::Changed;
            out.stored = stored;
            return out;
        }
    } else if (stamp) {
        out.result = GridSaveResult::Deleted;
        return out;
    }

    if (!(found ? TryEdit(gHesplanRs) : TryAddNew(gHesplanRs))) {
        out.result = GridSaveResult::Failed;
        // The database's last error text is taken only when gDatabase exists, otherwise it is
        // empty.
        out.error = gDatabase ? gDatabase->lastError() : QString();
        return out;
    }
    // The order in which the fields have always been set; the kod first.
    static constexpr int order[kGridColumns] = {
        kColKod, kColIsim, kColMalbir, kColGrup, kColTur, kColTip, kColCalisma, kColYisim,
        kColAlt, 9, 10, 11, 12, 13, 14, 15};
    // Columns 9 to 15 are written after alt, so all kGridColumns fields are set.
    for (const int c : order)
        WriteField(gHesplanRs, key(c), row[size_t(c)]);
    if (!TryUpdate(gHesplanRs)) {
        out.result = GridSaveResult::Failed;
        out.error = gDatabase ? gDatabase->lastError() : QString();
        // The shared cursor is left with no edit pending.
        if (gHesplanRs)
            gHesplanRs->cancelUpdate();
        return out;
    }
    out.result = GridSaveResult::Saved;
    // The saved row is read back as the chart now holds it. If that seek fails, the result is
    // still Saved, with stored left empty.
    if (SeekAccount(code))
        out.stored = ReadGridRow();
    return out;
}
