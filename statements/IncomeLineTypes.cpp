// The income-statement line types; see the header.
#include "statements/IncomeLineTypes.h"

#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/StatementDefaults.h"

namespace {

// The type list texts, indexed by type 0 to 15; the two-digit prefix of each text equals its
// index.
const char16_t *const kTexts[kIncomeLineTypes] = {
    u"00-Yok",
    u"01-Dönem Başı Borç Toplamı",
    u"02-Dönem Başı ALACAK Toplamı",
    u"03-Dönem Başı Borç Bakiyesi",
    u"04-Dönem Başı Alacak Bakiyesi",
    u"05-Dönem Başı Bakiyesi",
    u"06-Dönem Sonu Borç Toplamı",
    u"07-Dönem Sonu ALACAK Toplamı",
    u"08-Dönem Sonu Borç Bakiyesi",
    u"09-Dönem Sonu Alacak Bakiyesi",
    u"10-Dönem Sonu Bakiyesi",
    u"11-Cari Dönem Borç Toplamı",
    u"12-Cari Dönem ALACAK Toplamı",
    u"13-Cari Dönem Borç Bakiyesi",
    u"14-Cari Dönem Alacak Bakiyesi",
    u"15-Cari Dönem Bakiyesi",
};

// The notes per type; entry 0 is never read, because IncomeLineTypeNote answers only for 1 to 15.
const char16_t *const kNotes[kIncomeLineTypes] = {
    u"",
    u"1-DBBT- Dönem Başı Borç Toplamı",
    u"2-DBAT- Dönem Başı Alacak Toplamı",
    u"3-DBBB- Dönem Başı Borç Bakiyesi",
    u"4-DBAB- Dönem Başı Alacak Bakiyesi",
    u"5-DBBa- Dönem Başı Bakiyesi",
    u"6-DSBT- Dönem Sonu Borç Toplamı",
    u"7-DSAT- Dönem Sonu Alacak Toplamı",
    u"8-DSBB- Dönem Sonu Borç Bakiyesi",
    u"9-DSAB- Dönem Sonu Alacak Bakiyesi",
    u"10-DSBa- Dönem Sonu Bakiyesi",
    u"11-CDBT- Cari Dönem Borç Toplamı",
    u"12-CDAT- Cari Dönem Alacak Toplamı",
    u"13-CDBB- Cari Dönem Borç Bakiyesi",
    u"14-CDAB- Cari Dönem Alacak Bakiyesi",
    u"15-CDBa- Cari Dönem Bakiyesi",
};

} // namespace

QString IncomeLineTypeText(int type)
{
    // Any type outside 0 to 15, such as -1 or 16, gives an empty QString rather than reading past
    // the table.
    return type >= 0 && type < kIncomeLineTypes ? QString::fromUtf16(kTexts[type]) : QString();
}

QString IncomeLineTypeNote(int type)
{
    return type >= 1 && type < kIncomeLineTypes ? QString::fromUtf16(kNotes[type]) : QString();
}

bool IncomeLineTypeHasEffect(int type)
{
    // Types 6 to 10 are the five Dönem Sonu types; the other types are kept but bring no amount.
    return type >= 6 && type <= 10;
}

bool LoadIncomeLineRows(std::vector<IncomeLineRow> &rows)
{
    // Cleared first, so after a failure rows holds only what this call read.
    rows.clear();
    // Runs before the read, so accounts it classifies are read with their new tab1.
    ClassifyIncomeAccounts();
    RecordsetHandle rs;
    if (!TryOpenRecordset(gDatabase, rs,
                          QStringLiteral("SELECT kod, isim, tab1 FROM hesplan "
                                         "WHERE kod >= ?1 AND kod <= ?2 AND length(kod) = 3 "
                                         "ORDER BY kod"),
                          {QStringLiteral("600"), QStringLiteral("699")}))
        return false;
    for (; !IsEof(rs); TryMoveNext(rs)) {
        const int64_t tab1 = ReadField(rs, QStringLiteral("tab1")).toInt64();
        rows.push_back({ReadField(rs, QStringLiteral("kod")).toText(),
                        ReadField(rs, QStringLiteral("isim")).toText(),
                        tab1 >= 10 ? int(tab1 - 10) : 0});
    }
    // The loop ends at end of data or on a failed move; only the latter makes the call return
    // false.
    return !LastMoveFailed(rs);
}

LineTypeWrite SetIncomeLineType(const QString &code, int type)
{
    if (!SeekAccount(code))
        return LastMoveFailed(gHesplanRs) ? LineTypeWrite::Failed : LineTypeWrite::NoAccount;
    if (!TryEdit(gHesplanRs))
        return LineTypeWrite::Failed;
    // Stored as type + 10, so type 0 becomes 10 ("chosen: none"), unlike a value below 10; 0 to 15
    // gives 10 to 25, which fits the byte.
    WriteField(gHesplanRs, QStringLiteral("tab1"), FieldValue::byte(uint8_t(type + 10)));
    return TryUpdate(gHesplanRs) ? LineTypeWrite::Written : LineTypeWrite::Failed;
}

bool ResetIncomeLineTypes()
{
    Transaction work(gDatabase);
    if (!work.isActive())
        return false;
    // Matching on the first three characters reaches sub-accounts too; setting 0, below 10, marks
    // each as not yet classified, so the classification that follows treats them again.
    if (!TryExecuteSql(gDatabase,
                       QStringLiteral("UPDATE hesplan SET tab1 = 0 "
                                      "WHERE substr(kod, 1, 3) >= ?1 AND substr(kod, 1, 3) <= ?2"),
                       {QStringLiteral("600"), QStringLiteral("699")}))
        return false;
    if (!ClassifyIncomeAccounts())
        return false;
    // Only this commit keeps the change; every earlier return leaves without committing.
    return work.commit();
}
