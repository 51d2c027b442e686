// The statement and account-group defaults. The queries are SQLite's with
// every value bound; the account writes go through the shared account
// cursor, as the account windows' own writes do.
#include "core/StatementDefaults.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "core/RecordHelpers.h"


QString gBabsSql;
QueryDefHandle gBabsQuery;
RecordsetHandle gBabsRs;

namespace {

// The main accounts low to high, both included, get value.
struct IncomeRange {
    int low;
    int high;
    uint8_t value;
};
constexpr IncomeRange kIncomeRanges[] = {
    {600, 602, 16}, {610, 612, 17}, {620, 623, 17}, {630, 632, 17},
    {640, 649, 16}, {651, 659, 17}, {660, 661, 17}, {671, 679, 16},
    {680, 689, 17}, {690, 690, 20}, {691, 691, 17}, {692, 692, 20},
};

// The default line type of a main account by its number; 0 for none.
uint8_t defaultIncomeLineType(double number)
{
    for (const IncomeRange &r : kIncomeRanges)
        if (number >= r.low && number <= r.high)
            return r.value;
    return 0;
}

// Writes tab1 of the account; true when written or when the code is not
// in the chart (nothing to do), false also when the chart cannot be read.
bool writeTab1(const QString &code, uint8_t value)
{
    if (!SeekAccount(code))
        return !LastMoveFailed(gHesplanRs);
    if (!TryEdit(gHesplanRs))
        return false;
    WriteField(gHesplanRs, QStringLiteral("tab1"), FieldValue::byte(value));
    return TryUpdate(gHesplanRs);
}

// The text without the blanks at its ends; other white space is kept.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

struct GroupHeading {
    const char16_t *key;
    const char16_t *heading;
};
// The order is the order of writing; kod35 ends in a blank.
const GroupHeading kGroupHeadings[] = {
    {u"kod10", u"HAZIR DEĞERLER"},
    {u"kod11", u"MENKUL KIYMETLER"},
    {u"kod12", u"TİCARİ ALACAKLAR"},
    {u"kod13", u"DİĞER ALACAKLAR"},
    {u"kod15", u"STOKLAR"},
    {u"kod17", u"YILLARA YAYGIN İNŞAAT ve ONARIM MALİYETLERİ"},
    {u"kod18", u"GELECEK AYLARA AİT GİDERLER ve GELİR TAHAKKUKLARI"},
    {u"kod19", u"DİĞER DÖNEN VARLIKLAR"},
    {u"kod22", u"ALICILAR"},
    {u"kod23", u"DİĞER ALACAKLAR"},
    {u"kod24", u"MALİ DURAN VARLIKLAR"},
    {u"kod25", u"MADDİ DURAN VARLIKLAR"},
    {u"kod26", u"MADDİ OLMAYAN DURAN VARLIKLAR"},
    {u"kod27", u"ÖZEL TÜKENMEYE TABİ VARLIKLAR"},
    {u"kod28", u"GELECEK YILLARA AİT GİDERLER VE GELİR TAHAKKUKLARI"},
    {u"kod29", u"DİĞER DURAN VARLIKLAR"},
    {u"kod30", u"MALİ BORÇLAR"},
    {u"kod32", u"TİCARİ BORÇLAR"},
    {u"kod33", u"DİĞER BORÇLAR"},
    {u"kod34", u"ALINAN AVANSLAR"},
    {u"kod35", u"YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞLERİ "},
    {u"kod36", u"ÖDENECEK VERGİ VE DİĞER YÜKÜMLÜKLER"},
    {u"kod37", u"BORÇ VE GİDER KARŞILIKLARI"},
    {u"kod38", u"GELECEK AYLARA AİT GELİRLER VE GİDER TAHAKKUKLARI"},
    {u"kod39", u"DİĞER KISA VADELİ YABANCI KAYNAKLAR"},
    {u"kod40", u"MALİ BORÇLAR"},
    {u"kod42", u"TİCARİ BORÇLAR"},
    {u"kod43", u"DİĞER BORÇLAR"},
    {u"kod44", u"ALINAN AVANSLAR"},
    {u"kod47", u"BORÇ ve GİDER KARŞILIKLARI"},
    {u"kod48", u"GELECEK YILLARA AİT GELİRLER ve GİDER TAHAKKUKLARI"},
    {u"kod49", u"DİĞER UZUN VADELİ YABANCI KAYNAKLAR"},
    {u"kod50", u"ÖDENMİŞ SERMAYE"},
    {u"kod52", u"SERMAYE YEDEKLERİ"},
    {u"kod54", u"KAR YEDEKLER"},
    {u"kod57", u"GEÇMİŞ YILLAR KARLARI"},
    {u"kod58", u"GEÇMİŞ YILLAR ZARARLARI"},
    {u"kod59", u"DÖNEM NET KARI (ZARARI)"},
    {u"kod60", u"BRÜT SATIŞLAR"},
    {u"kod61", u"SATIŞ İNDİRİMLERİ"},
    {u"kod62", u"SATIŞLARIN MALİYETİ"},
    {u"kod63", u"FALİYET GİDERLERİ"},
    {u"kod64", u"DİĞER FALİYETLERDEN OLAĞAN GELİR ve KARLAR"},
    {u"kod65", u"DİĞER FALİYETLERDEN OLAĞAN GİDER ve ZARARLAR"},
    {u"kod66", u"FİNANSMAN GİDERLERİ"},
    {u"kod67", u"OLAĞANDIŞI GELİR ve KARLAR"},
    {u"kod68", u"OLAĞAN DIŞI GİDER ve ZARARLAR"},
    {u"kod69", u"DÖNEM NET KAR ve ZARARI"},
};

const char16_t *const kMonthsTurkish[] = {
    u"Ocak", u"Şubat", u"Mart", u"Nisan", u"Mayıs", u"Haziran",
    u"Temmuz", u"Ağustos", u"Eylül", u"Ekim", u"Kasım", u"Aralık",
};
const char16_t *const kMonthsEnglish[] = {
    u"January", u"February", u"March", u"April", u"May", u"June",
    u"July", u"August", u"September", u"October", u"November", u"December",
};

} // namespace

void SetAccountTab1(const QString &code, uint8_t value)
{
    writeTab1(code, value);
}

bool ClassifyIncomeAccounts()
{
    QueryDefHandle query;
    RecordsetHandle rows;
    if (!OpenSqlRecordset(gDatabase, query, rows,
                          QStringLiteral("SELECT kod, tab1 FROM hesplan "
                                         "WHERE kod >= ?1 AND kod <= ?2 AND length(kod) = 3"),
                          {QStringLiteral("600"), QStringLiteral("699")}))
        return !LastOpenFailed(gDatabase); // no such accounts: nothing to do
    // All accounts or none: a failed write rolls back those before it.
    Transaction work(gDatabase);
    if (!work.isActive())
        return false;
    do {
        if (ReadField(rows, QStringLiteral("tab1")).toLong() >= 10)
            continue;
        const QString code = ReadField(rows, QStringLiteral("kod")).toText();
        const uint8_t value = defaultIncomeLineType(LeadingNumber(code));
        if (value != 0 && !writeTab1(code, value))
            return false;
    } while (TryMoveNext(rows));
    if (LastMoveFailed(rows))
        return false;
    return work.commit();
}

QString GetMonthName(uint8_t month, int16_t turkish)
{
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf16(turkish != 0 ? kMonthsTurkish[month - 1] : kMonthsEnglish[month - 1]);
}

QList<QPair<QString, QString>> DefaultGroupHeadings()
{
    QList<QPair<QString, QString>> headings;
    for (const GroupHeading &g : kGroupHeadings)
        headings.append({QString::fromUtf16(g.key), QString::fromUtf16(g.heading)});
    return headings;
}

void WriteDefaultGroupHeadings()
{
    // The headings are looked for again in a read that succeeded: the
    // caller's empty answer may be a read that failed.
    const QString path = SharedSettingsPath();
    const QString section = QStringLiteral("GrupHesaplar");
    ini::Document file;
    if (file.read(path) == ini::ReadResult::Failed
        || !ReadIniString(file, section, QStringLiteral("kod10"), QString()).trimmed().isEmpty())
        return;
    WriteIniStrings(section, DefaultGroupHeadings(), path);
}

bool BabsValueUsed(const QString &note, const QString &accountCode)
{
    Q_UNUSED(accountCode);
    gBabsSql = QStringLiteral("SELECT babs FROM fistra WHERE babs = ?1");
    return OpenSqlRecordset(gDatabase, gBabsQuery, gBabsRs, gBabsSql, {trimBlanks(note)});
}

void resetProgramState_statements()
{
    TryCloseRecordset(gBabsRs);
    gBabsRs.reset();
    gBabsQuery = QueryDefHandle();
    gBabsSql.clear();
}
