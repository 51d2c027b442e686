// The company database's tables and creators, and the company session's
// open and close. Every table is described once, in the tables below, and
// built through the record-access wrappers field by field; the session's
// open runs down one list of cursors in their fixed order.
#include "core/CompanyDatabase.h"

#include "core/ProgramState.h"
#include "core/SystemHelpers.h"
#include "platform/MessageSeam.h"

#include <initializer_list>
#include <vector>

DatabaseHandle gDatabase;
RecordsetHandle gHesplanRs;
RecordsetHandle gFisgenRs;
RecordsetHandle gFistraRs;
RecordsetHandle gKullanRs;
RecordsetHandle gFistraCheckRs;
RecordsetHandle gEnfhesRs;
RecordsetHandle gEnftefeRs;
RecordsetHandle gEnftkfoRs;
RecordsetHandle gEnfRs;
RecordsetHandle gEnfparRs;
RecordsetHandle gEnfrofmRs;
RecordsetHandle gEnfamorRs;
RecordsetHandle gGenelRs;
RecordsetHandle gMizanRs;
RecordsetHandle gOtokdvRs;
RecordsetHandle gBeyanparRs;

namespace {

// The wrappers' type codes.
enum : uint8_t {
    kBoolean = 1, kByte = 2, kInteger = 3, kLong = 4, kCurrency = 5, kSingle = 6,
    kDouble = 7, kDate = 8, kText = 10,
};
// With kLong: numbered by the engine on each new record.
constexpr int32_t kAutoIncrement = 16;

// Salted password hashes (crypto_pwhash_str) need up to 128 characters;
// the windows still limit the typed password to 8.
constexpr int16_t kPasswordHashSize = 128;

struct FieldLayout {
    const char16_t *name;
    uint8_t type;
    int16_t size = 0; // Text only
    bool required = false;
    int32_t attributes = 0;
};

struct IndexLayout {
    const char16_t *name; // also its one field
    bool unique;
    bool primary;
    bool required;
};

struct TableLayout {
    const char16_t *name;
    const char16_t *firstLabel;  // heads the message when it cannot be defined
    const char16_t *secondLabel; // heads the message when it cannot be added
    std::vector<FieldLayout> fields;
    std::vector<IndexLayout> indexes;
};

FieldLayout text(const char16_t *name, int16_t size, bool required = false)
{
    return {name, kText, size, required};
}
FieldLayout typed(const char16_t *name, uint8_t type, bool required = false)
{
    return {name, type, 0, required};
}
FieldLayout counter(const char16_t *name)
{
    return {name, kLong, 0, false, kAutoIncrement};
}
// The one index of a table keyed by its code: unique, primary, required.
IndexLayout key(const char16_t *name)
{
    return {name, true, true, true};
}

const TableLayout kHesplan{
    u"hesplan", u"Hesplan", u"Hesplan",
    {text(u"kod", 15, true), text(u"isim", 35), text(u"malbir", 2), text(u"grup", 8),
     text(u"yisim", 35), text(u"alt", 15), text(u"tur", 1), text(u"tip", 1),
     text(u"calisma", 1), typed(u"tab1", kByte), typed(u"tab2", kByte), typed(u"tab3", kByte),
     text(u"tcno", 15), text(u"ulke", 3), text(u"vd", 15), text(u"e1", 2), text(u"e2", 2),
     text(u"e3", 2), text(u"e4", 2), text(u"f1", 2), text(u"f2", 2), text(u"f3", 2),
     typed(u"babs", kByte)},
    {key(u"kod"), {u"isim", false, false, false}, {u"grup", false, false, false},
     {u"yisim", false, false, false}},
};

const TableLayout kHestoplam{
    u"hestoplam", u"Hestoplam", u"Hestoplam",
    {text(u"kod", 15, true),
     typed(u"boca", kCurrency), typed(u"bsub", kCurrency), typed(u"bmar", kCurrency),
     typed(u"bnis", kCurrency), typed(u"bmay", kCurrency), typed(u"bhaz", kCurrency),
     typed(u"btem", kCurrency), typed(u"bagu", kCurrency), typed(u"beyl", kCurrency),
     typed(u"beki", kCurrency), typed(u"bkas", kCurrency), typed(u"bara", kCurrency),
     typed(u"aoca", kCurrency), typed(u"asub", kCurrency), typed(u"amar", kCurrency),
     typed(u"anis", kCurrency), typed(u"amay", kCurrency), typed(u"ahaz", kCurrency),
     typed(u"atem", kCurrency), typed(u"aagu", kCurrency), typed(u"aeyl", kCurrency),
     typed(u"aeki", kCurrency), typed(u"akas", kCurrency), typed(u"aara", kCurrency),
     typed(u"gmik", kDouble), typed(u"cmik", kDouble)},
    {key(u"kod")},
};

const TableLayout kFisgen{
    u"fisgen", u"Fisgen", u"Fisgen",
    {typed(u"fisno", kLong, true), typed(u"fistip", kByte), typed(u"tarih", kDate),
     typed(u"yevno", kLong), text(u"ack", 40), text(u"psw", kPasswordHashSize),
     text(u"lastuser", 8), typed(u"borc", kCurrency), typed(u"alacak", kCurrency),
     typed(u"yenino", kLong)},
    {{u"fisno", false, true, true}, {u"yevno", false, false, false}},
};

const TableLayout kFistra{
    u"fistra", u"Fistra", u"Fistra",
    {text(u"kod", 15, true), typed(u"fisno", kLong), typed(u"ba", kByte), typed(u"oto", kByte),
     typed(u"mik", kDouble), typed(u"tutar", kCurrency), typed(u"sira", kInteger),
     text(u"aciklama", 35), text(u"refer", 8), typed(u"yenino", kLong), text(u"babs", 40)},
    {{u"refer", false, true, false}, {u"fisno", false, false, false},
     {u"kod", false, false, true}},
};

const TableLayout kKullan{
    u"kullan", u"Kullan", u"Kullan",
    {text(u"kod", 8, true), text(u"pasw", kPasswordHashSize)},
    {{u"kod", false, true, false}},
};

const TableLayout kGenel{
    u"genel", u"Genel ", u"Genel ",
    {typed(u"versiyon", kSingle), text(u"hazirlayan", 20), text(u"onaylayan", 20),
     text(u"dipnotbil", 40), text(u"dipnotgel", 40)},
    {},
};

const TableLayout kMizan{
    u"mizan", u"Mizan ", u"Mizan ",
    {text(u"kod", 15, true), typed(u"borc", kCurrency), typed(u"alacak", kCurrency),
     typed(u"kumborc", kCurrency), typed(u"kumalacak", kCurrency), typed(u"giren", kDouble),
     typed(u"cikan", kDouble)},
    {key(u"kod")},
};

const TableLayout kOtokdv{
    u"otokdv", u"Otokdv ", u"OtoKdv ",
    {text(u"kod", 15, true), text(u"kdv01", 15), text(u"kdv02", 15), text(u"kdv03", 15),
     text(u"kdv04", 15), text(u"kdv05", 15), text(u"kdv06", 15), text(u"kdv07", 15),
     text(u"kdv08", 15), text(u"kdv09", 15), text(u"kdv10", 15), text(u"kdv11", 15),
     text(u"kdv12", 15), typed(u"oran", kSingle), typed(u"ayla", kBoolean)},
    {key(u"kod")},
};

const TableLayout kBeyanpar{
    u"beyanpar", u"Beyanpar ", u"beyanpar ",
    {text(u"dzn", 250, true), text(u"vdkod", 6), text(u"vdack", 65), text(u"tcno", 11),
     text(u"vdno", 10), text(u"soyad", 50), text(u"ad", 50), text(u"tcsic", 15),
     text(u"eposta", 250), text(u"telalan", 3), text(u"telno", 15), text(u"kod", 5)},
    {key(u"kod")},
};

const TableLayout kEnfhes{
    u"enfhes", u"Enflasyon Hesap Planı", u"EnfHesplan",
    {text(u"kod", 15, true), text(u"ykod", 15), counter(u"no")},
    {key(u"kod"), {u"no", true, false, true}},
};

// enftefe and enftkfo share one layout.
const std::vector<FieldLayout> kMonthlyRateFields{
    text(u"yilay", 6, true), typed(u"yil", kInteger), typed(u"ay", kByte),
    typed(u"oran", kDouble)};

const TableLayout kEnftefe{
    u"enftefe", u"Enflasyon TEFE", u"TEFE", kMonthlyRateFields, {key(u"yilay")},
};

const TableLayout kEnftkfo{
    u"enftkfo", u"Enflasyon TKFO", u"TKFO", kMonthlyRateFields, {key(u"yilay")},
};

const TableLayout kEnf{
    u"enf", u"Enflasyon ", u"Enflasyon ",
    {text(u"kod", 15, true), typed(u"tip", kByte), typed(u"uyg", kByte),
     typed(u"katsayi", kDouble), typed(u"tarih", kDate), typed(u"dbasborc", kCurrency),
     typed(u"dbasala", kCurrency), typed(u"kredi", kCurrency), typed(u"tutar", kCurrency),
     typed(u"sonuc", kCurrency), typed(u"tarih2", kDate), typed(u"tarih3", kDate),
     typed(u"rofmoran", kDouble), typed(u"rofmtutar", kCurrency), typed(u"tefe1", kDouble),
     typed(u"tefe2", kDouble), typed(u"otkfo", kDouble), typed(u"sdhdonbas", kCurrency),
     typed(u"sdhdonson", kCurrency), typed(u"sdhmal", kCurrency),
     typed(u"amortisman", kCurrency), counter(u"oto")},
    {key(u"oto")},
};

const TableLayout kEnfpar{
    u"enfpar", u"Enflasyon Parametresi ", u"Enflasyon Parametresi ",
    {typed(u"stok", kByte), typed(u"amor", kBoolean)},
    {},
};

const TableLayout kEnfrofm{
    u"enfrofm", u"Enflasyon ROFM ", u"ROFM ", {text(u"kod", 15, true)}, {key(u"kod")},
};

const TableLayout kEnfamor{
    u"enfamor", u"Enflasyon Amortisman ", u"Amostisman ", {text(u"kod", 15, true)},
    {key(u"kod")},
};

// One set of definition handles shared by every creator.
TableDefHandle gTableDef;
FieldDefHandle gFieldDef;
IndexDefHandle gIndexDef;

void showWarning(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QString::fromUtf16(kProgramTitle));
}

// Defines the table field by field and adds it to gDatabase. A field or
// index the wrappers refuse is left out without a message; a table that
// cannot be defined or added is reported under its label.
bool buildTable(const TableLayout &t)
{
    if (!TryCreateTableDef(gDatabase, gTableDef, QString::fromUtf16(t.name))) {
        showWarning(QString::fromUtf16(t.firstLabel) + u'\n'
                    + QStringLiteral("Sql Tablosu Açılamadı."));
        return false;
    }
    for (const FieldLayout &f : t.fields)
        TryAddField(gTableDef, gFieldDef, QString::fromUtf16(f.name), f.type, f.required,
                    f.type == kText, f.attributes, f.size);
    for (const IndexLayout &i : t.indexes) {
        const QString name = QString::fromUtf16(i.name);
        TryAddIndex(gTableDef, gIndexDef, name, name, i.unique, i.primary, false, i.required);
    }
    if (!TryAppendTableDef(gDatabase, gTableDef)) {
        showWarning(QString::fromUtf16(t.secondLabel) + u'\n'
                    + QStringLiteral("Sql Tablosu eklenemedi."));
        return false;
    }
    return true;
}

} // namespace

bool CreateCompanyDatabase(const QString &path)
{
    if (!TryCreateDatabase(gDatabase, path)) {
        showWarning(path + u'\n' + QStringLiteral("Sql Dosyası Açılamadı."));
        return false;
    }
    for (const TableLayout *t : {&kHesplan, &kHestoplam, &kFisgen, &kFistra})
        if (!buildTable(*t))
            return false;
    CreateKullanTable();
    CreateGenelTable();

    // A new file is at the current version from the start.
    if (TryOpenRecordset(gDatabase, gGenelRs, QStringLiteral("genel"))) {
        if (TryMoveFirst(gGenelRs))
            TryEdit(gGenelRs);
        else
            TryAddNew(gGenelRs);
        WriteField(gGenelRs, QStringLiteral("versiyon"), FieldValue::single(kDatabaseVersion));
        TryUpdate(gGenelRs);
    }
    return true;
}

void CreateKullanTable() { buildTable(kKullan); }
bool CreateGenelTable() { return buildTable(kGenel); }
bool CreateMizanTable() { return buildTable(kMizan); }
bool CreateOtokdvTable() { return buildTable(kOtokdv); }
bool CreateBeyanparTable() { return buildTable(kBeyanpar); }
bool CreateEnfhesTable() { return buildTable(kEnfhes); }
bool CreateEnftefeTable() { return buildTable(kEnftefe); }
bool CreateEnftkfoTable() { return buildTable(kEnftkfo); }
bool CreateEnfTable() { return buildTable(kEnf); }
bool CreateEnfparTable() { return buildTable(kEnfpar); }
bool CreateEnfrofmTable() { return buildTable(kEnfrofm); }
bool CreateEnfamorTable() { return buildTable(kEnfamor); }

namespace {

// What the open does when a cursor cannot be opened.
enum class Missing {
    Fail,             // nothing: the cursor's message follows
    CreateOnce,       // create the table, then open once more
    CreateWhileAdded, // create and open alternately while the creator adds it
};

struct SessionCursor {
    RecordsetHandle *cursor;
    const char16_t *table;
    Missing missing;
    bool (*create)();
    const char16_t *message; // when the cursor still cannot be opened
};

bool createKullan()
{
    CreateKullanTable();
    return true;
}

// In the order the session opens them.
const SessionCursor kCursors[] = {
    {&gHesplanRs, u"hesplan", Missing::Fail, nullptr, u"Hesap Planı Record set Açılamadı."},
    {&gFisgenRs, u"fisgen", Missing::Fail, nullptr, u"Fiş Genel Bilgiler Record set Açılamadı."},
    {&gFistraRs, u"fistra", Missing::Fail, nullptr, u"Fistra Recordset bölümü açılamadı !!"},
    {&gKullanRs, u"kullan", Missing::CreateOnce, createKullan,
     u"Kullan Recordset bölümü açılamadı !!"},
    {&gFistraCheckRs, u"fistra", Missing::Fail, nullptr, u"prefer Recordset bölümü açılamadı !!"},
    {&gEnfhesRs, u"enfhes", Missing::CreateWhileAdded, CreateEnfhesTable,
     u"Enflasyon Hesapplanı Recordset bölümü açılamadı !!"},
    {&gEnftefeRs, u"enftefe", Missing::CreateWhileAdded, CreateEnftefeTable,
     u"Enflasyon Tefe Recordset bölümü açılamadı !!"},
    {&gEnftkfoRs, u"enftkfo", Missing::CreateWhileAdded, CreateEnftkfoTable,
     u"Enflasyon Tkfo Recordset bölümü açılamadı !!"},
    {&gEnfRs, u"enf", Missing::CreateWhileAdded, CreateEnfTable,
     u"Enflasyon  Recordset bölümü açılamadı !!"},
    {&gEnfparRs, u"enfpar", Missing::CreateWhileAdded, CreateEnfparTable,
     u"Enflasyon Parametre Recordset bölümü açılamadı !!"},
    {&gEnfrofmRs, u"enfrofm", Missing::CreateWhileAdded, CreateEnfrofmTable,
     u"Enflasyon ROFM Recordset bölümü açılamadı !!"},
    {&gEnfamorRs, u"enfamor", Missing::CreateWhileAdded, CreateEnfamorTable,
     u"Enflasyon Amortisman Recordset bölümü açılamadı !!"},
    {&gGenelRs, u"genel", Missing::CreateWhileAdded, CreateGenelTable,
     u"Genel Recordset bölümü açılamadı !!"},
    {&gMizanRs, u"mizan", Missing::CreateWhileAdded, CreateMizanTable,
     u"Mizan Recordset bölümü açılamadı !!"},
    {&gOtokdvRs, u"otokdv", Missing::CreateWhileAdded, CreateOtokdvTable,
     u"Otomatik Kdv Recordset bölümü açılamadı !!"},
    {&gBeyanparRs, u"beyanpar", Missing::CreateWhileAdded, CreateBeyanparTable,
     u"Beyan Parametreleri Recordset bölümü açılamadı !!"},
};

// Opens the cursor, making its table when an older file lacks it. A
// creator fails once its table exists, so a table that exists but will not
// open costs at most one repeat. A file that cannot be read now (another
// computer holds it) lacks no table: the user is told, nothing is made.
bool openCursor(const SessionCursor &c)
{
    const QString table = QString::fromUtf16(c.table);
    if (TryOpenRecordset(gDatabase, *c.cursor, table))
        return true;
    if (LastOpenFailed(gDatabase)) {
        ShowReadFailure();
        return false;
    }
    switch (c.missing) {
    case Missing::Fail:
        return false;
    case Missing::CreateOnce:
        c.create();
        return TryOpenRecordset(gDatabase, *c.cursor, table);
    case Missing::CreateWhileAdded:
        while (c.create())
            if (TryOpenRecordset(gDatabase, *c.cursor, table))
                return true;
        return false;
    }
    return false;
}

// Every cursor of the session, for closing.
RecordsetHandle *const kAllCursors[] = {
    &gHesplanRs, &gFisgenRs, &gFistraRs, &gKullanRs, &gFistraCheckRs, &gEnfhesRs,
    &gEnftefeRs, &gEnftkfoRs, &gEnfRs, &gEnfparRs, &gEnfrofmRs, &gEnfamorRs,
    &gGenelRs, &gMizanRs, &gOtokdvRs, &gBeyanparRs,
};

} // namespace

QString CompanyDatabaseFile(const QString &companyFolder)
{
    return FileInFolder(companyFolder, QStringLiteral("lomb.dat"));
}

CompanyOpenResult OpenCompanyDatabase()
{
    const QString path = CompanyDatabaseFile(gDataPath + gCompanyCode);
    while (!TryOpenDatabase(gDatabase, path)) {
        if (!CreateCompanyDatabase(path)) {
            showWarning(QStringLiteral("Şirket Dosyaları Yaratılamıyor."));
            return CompanyOpenResult::CannotCreate;
        }
        // The file is opened anew below; the creation's handle and the
        // version cursor on it are let go first.
        TryCloseRecordset(gGenelRs);
        TryCloseDatabase(gDatabase);
    }
    for (const SessionCursor &c : kCursors) {
        if (!openCursor(c)) {
            showWarning(QString::fromUtf16(c.message));
            return CompanyOpenResult::CursorFailed;
        }
    }
    return CompanyOpenResult::Open;
}

bool CloseCompanyDatabase()
{
    // mizan, otokdv and beyanpar end with the database.
    for (RecordsetHandle *c : {&gHesplanRs, &gFisgenRs, &gFistraRs, &gKullanRs, &gFistraCheckRs,
                               &gGenelRs, &gEnfhesRs, &gEnftefeRs, &gEnftkfoRs, &gEnfparRs,
                               &gEnfRs, &gEnfrofmRs, &gEnfamorRs})
        TryCloseRecordset(*c);
    return TryCloseDatabase(gDatabase);
}

bool TryOpenDatabaseReadOnly(DatabaseHandle &database, const QString &path)
{
    DatabaseHandle opened;
    if (!TryOpenDatabase(opened, path))
        return false;
    // query_only refuses every change on this connection, whatever the
    // caller does with its cursors; checked back, so a connection that
    // did not take it is never handed out.
    RecordsetHandle check;
    if (!TryExecuteSql(opened, QStringLiteral("PRAGMA query_only = 1"))
        || !TryOpenRecordset(opened, check, QStringLiteral("PRAGMA query_only"))
        || ReadField(check, QStringLiteral("query_only")).toText() != QStringLiteral("1")) {
        TryCloseRecordset(check);
        TryCloseDatabase(opened);
        return false;
    }
    TryCloseRecordset(check);
    database = std::move(opened);
    return true;
}

void resetCompanySession()
{
    for (RecordsetHandle *c : kAllCursors) {
        TryCloseRecordset(*c);
        c->reset();
    }
    if (gDatabase)
        TryCloseDatabase(gDatabase);
    gDatabase.reset();
    gTableDef = TableDefHandle();
    gFieldDef = FieldDefHandle();
    gIndexDef = IndexDefHandle();
}
