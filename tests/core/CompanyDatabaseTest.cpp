// The company database and session: the tables a new file holds and their
// keys, the tables made on demand, the shared cursors of a session, two
// computers on one file, and the unit of work.
#include "core/CompanyDatabase.h"

#include "RecordAccessFixture.h"
#include "core/DatabaseUpdate.h"
#include "core/ProgramState.h"
#include "core/RecordHelpers.h"
#include "support/ZTest.h"

#include <QDir>
#include <QFile>

#include <utility>
#include <vector>

namespace {

using Fields = std::vector<std::pair<const char *, FieldValue>>;

// Adds a record through the cursor's edit buffer; true when saved.
bool addRecord(RecordsetHandle &rs, const Fields &fields)
{
    // TryAddNew opens an edit buffer, and if that fails no field is written. TryUpdate both saves
    // the record and reports whether the engine accepted it.
    if (!TryAddNew(rs))
        return false;
    for (const auto &[name, value] : fields)
        WriteField(rs, QString::fromUtf8(name), value);
    return TryUpdate(rs);
}

bool addAccount(RecordsetHandle &rs, const QString &kod, const QString &isim,
                const QString &grup = QString())
{
    // grup defaults to an empty string, so accounts added without a group still write the field.
    return addRecord(rs, {{"kod", kod}, {"isim", isim}, {"grup", grup}});
}

// The values of one field in the cursor's current order, from the first.
QStringList walk(RecordsetHandle &rs, const QString &field)
{
    QStringList out;
    // Walks from the first record in the current index until TryMoveNext fails, which leaves the
    // cursor past the last record.
    for (bool on = TryMoveFirst(rs); on; on = TryMoveNext(rs))
        out.append(ReadField(rs, field).toText());
    return out;
}

QString typeText(const db::FieldDef &f)
{
    // Text carries its width, so a 15-character text field reads "Text15".
    switch (f.type) {
    case db::FieldType::Boolean: return QStringLiteral("Boolean");
    case db::FieldType::Byte: return QStringLiteral("Byte");
    case db::FieldType::Integer: return QStringLiteral("Integer");
    case db::FieldType::Long: return QStringLiteral("Long");
    case db::FieldType::Currency: return QStringLiteral("Currency");
    case db::FieldType::Single: return QStringLiteral("Single");
    case db::FieldType::Double: return QStringLiteral("Double");
    case db::FieldType::Date: return QStringLiteral("Date");
    case db::FieldType::Text: return QStringLiteral("Text%1").arg(f.size);
    case db::FieldType::Binary: return QStringLiteral("Binary");
    case db::FieldType::Memo: return QStringLiteral("Memo");
    }
    // Reached only for a type value outside the listed enumerators.
    return QString();
}

// "kod Text15 required, isim Text35, ... | kod UPR, isim" as stored.
QString layoutOf(const db::TableDef &t)
{
    QStringList fields, indexes;
    for (const db::FieldDef &f : t.fields)
        fields.append(f.name + u' ' + typeText(f) + (f.required ? QStringLiteral(" required") : QString())
                      + (f.autoIncrement ? QStringLiteral(" auto") : QString()));
    for (const db::IndexDef &i : t.indexes) {
        QString flags;
        if (i.unique) flags += u'U';
        if (i.primary) flags += u'P';
        if (i.ignoreNulls) flags += u'I';
        if (i.required) flags += u'R';
        indexes.append(flags.isEmpty() ? i.field : i.field + u' ' + flags);
    }
    return fields.join(QStringLiteral(", ")) + QStringLiteral(" | ") + indexes.join(QStringLiteral(", "));
}

// The six tables a new file holds, in the order tableNames() gives them.
const QStringList kBookTables{
    QStringLiteral("hesplan"), QStringLiteral("hestoplam"), QStringLiteral("fisgen"),
    QStringLiteral("fistra"),  QStringLiteral("kullan"),    QStringLiteral("genel"),
};

// The sixteen tables in the order a first open leaves them.
const QStringList kAllTables = kBookTables + QStringList{
    QStringLiteral("enfhes"),  QStringLiteral("enftefe"), QStringLiteral("enftkfo"),
    QStringLiteral("enf"),     QStringLiteral("enfpar"),  QStringLiteral("enfrofm"),
    QStringLiteral("enfamor"), QStringLiteral("mizan"),   QStringLiteral("otokdv"),
    QStringLiteral("beyanpar"),
};

// A session cursor: its name for messages, the global handle it lives in, its table, and one of
// its indexes for the reopen test.
struct SharedCursor {
    const char *name;
    RecordsetHandle *rs;
    const char *table;
    const char *index; // one of its indexes; nullptr for tables without
};

// The session's cursors in their opening order.
const SharedCursor kSharedCursors[] = {
    {"gHesplanRs", &gHesplanRs, "hesplan", "isim"},
    {"gFisgenRs", &gFisgenRs, "fisgen", "yevno"},
    {"gFistraRs", &gFistraRs, "fistra", "kod"},
    {"gKullanRs", &gKullanRs, "kullan", "kod"},
    {"gFistraCheckRs", &gFistraCheckRs, "fistra", "refer"},
    {"gEnfhesRs", &gEnfhesRs, "enfhes", "no"},
    {"gEnftefeRs", &gEnftefeRs, "enftefe", "yilay"},
    {"gEnftkfoRs", &gEnftkfoRs, "enftkfo", "yilay"},
    {"gEnfRs", &gEnfRs, "enf", "oto"},
    {"gEnfparRs", &gEnfparRs, "enfpar", nullptr},
    {"gEnfrofmRs", &gEnfrofmRs, "enfrofm", "kod"},
    {"gEnfamorRs", &gEnfamorRs, "enfamor", "kod"},
    {"gGenelRs", &gGenelRs, "genel", nullptr},
    {"gMizanRs", &gMizanRs, "mizan", "kod"},
    {"gOtokdvRs", &gOtokdvRs, "otokdv", "kod"},
    {"gBeyanparRs", &gBeyanparRs, "beyanpar", "kod"},
};

// A null handle counts as closed, so cursors that were never opened can be checked too.
bool isOpen(const RecordsetHandle &rs)
{
    return rs && rs->isOpen();
}

} // namespace

class CompanyDatabaseTest : public ZTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first. The data path and company code globals then point the
        // session at company folder ABC inside the test's data directory.
        ZTest::SetUp();
        gDataPath = dataDir();
        gCompanyCode = QStringLiteral("ABC");
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
    }

    // The path the session opens: the data path, then the company code, then lomb.dat.
    QString companyFile() const { return gDataPath + gCompanyCode + QStringLiteral("/lomb.dat"); }

    QStringList tablesInFile() const
    {
        // A separate connection reads the file itself, whatever the session holds. A file that
        // won't open gives a marker that no table list equals.
        DatabaseHandle d;
        if (!TryOpenDatabase(d, companyFile()))
            return {QStringLiteral("<not a database>")};
        const QStringList names = d->tableNames();
        TryCloseDatabase(d);
        return names;
    }

    void dropTable(const QString &table)
    {
        DatabaseHandle d;
        ASSERT_TRUE(TryOpenDatabase(d, companyFile()));
        // Dropping through SQL on a separate connection leaves a file with one table missing.
        ASSERT_TRUE(TryExecuteSql(d, QStringLiteral("DROP TABLE ") + table));
        TryCloseDatabase(d);
    }

    // A session opened and closed again, leaving a file of sixteen tables.
    void makeCompanyFile()
    {
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
        ASSERT_TRUE(CloseCompanyDatabase());
        // Clearing the dialog log lets later expectWarnings calls see only the messages of the
        // step under test.
        dialogs.clear();
    }

    // Every box shown so far is a warning with OK under the program's title.
    void expectWarnings(const QStringList &texts)
    {
        // The texts must match in number and order, so an empty list demands that no message was
        // shown at all.
        EXPECT_EQ(dialogs.texts(), texts);
        for (const ShownMessage &m : dialogs.shown()) {
            EXPECT_EQ(m.title, QStringLiteral("Tarvena Zidurara")) << m.text.toStdString();
            EXPECT_EQ(m.icon, int(vbExclamation)) << m.text.toStdString();
            EXPECT_EQ(m.buttons, int(vbOKOnly)) << m.text.toStdString();
        }
    }
};

// ---------------------------------------------------------------------
// Creation

TEST_F(CompanyDatabaseTest, NewFileHoldsTheSixTablesAndOneGenelRowAtTheVersion)
{
    // CreateCompanyDatabase makes only the six book tables; the other ten appear on the first
    // open.
    ASSERT_TRUE(CreateCompanyDatabase(companyFile()));
    expectWarnings({});
    EXPECT_EQ(gDatabase->tableNames(), kBookTables);

    // The version cursor stays open on the one row.
    EXPECT_EQ(RecordCountOf(gGenelRs), 1);
    ASSERT_TRUE(TryMoveFirst(gGenelRs));
    const FieldValue v = ReadField(gGenelRs, QStringLiteral("versiyon"));
    EXPECT_EQ(v.kind(), FieldValue::Kind::Single);
    // 2003.4 has no exact float, so matching double(2003.4f) but not 2003.4 shows the value was
    // stored in single precision.
    EXPECT_EQ(v.toDouble(), double(2003.4f));
    EXPECT_NE(v.toDouble(), 2003.4); // single, not double precision
    EXPECT_EQ(ReadField(gGenelRs, QStringLiteral("hazirlayan")).toText(), QString());
}

// Every table of a full file, field by field and index by index.
TEST_F(CompanyDatabaseTest, TablesHaveTheirFieldsInOrderAndTheirIndexes)
{
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    const QString cur = QStringLiteral("Currency");
    // Turns a nullptr-ended list of field names into "name Currency" entries.
    auto currencies = [&](const char *const *names) {
        QStringList l;
        for (; *names; ++names)
            l.append(QString::fromLatin1(*names) + u' ' + cur);
        return l.join(QStringLiteral(", "));
    };
    const char *const debitMonths[] = {"boca", "bsub", "bmar", "bnis", "bmay", "bhaz", "btem",
                                       "bagu", "beyl", "beki", "bkas", "bara", nullptr};
    const char *const creditMonths[] = {"aoca", "asub", "amar", "anis", "amay", "ahaz", "atem",
                                        "aagu", "aeyl", "aeki", "akas", "aara", nullptr};
    QStringList kdv;
    // kdv01 to kdv12: the month is padded to two digits.
    for (int m = 1; m <= 12; ++m)
        kdv.append(QStringLiteral("kdv%1 Text15").arg(m, 2, 10, QLatin1Char('0')));

    // Each layout lists the fields in stored order, then the indexes. In hesplan, "kod UPR" is a
    // unique, primary, required index while isim, grup and yisim are plain; in fistra, refer is
    // primary without the unique flag and kod is required.
    const struct {
        const char *table;
        QString layout;
    } cases[] = {
        {"hesplan",
         QStringLiteral("kod Text15 required, isim Text35, malbir Text2, grup Text8, yisim Text35, "
                        "alt Text15, tur Text1, tip Text1, calisma Text1, tab1 Byte, tab2 Byte, "
                        "tab3 Byte, tcno Text15, ulke Text3, vd Text15, e1 Text2, e2 Text2, "
                        "e3 Text2, e4 Text2, f1 Text2, f2 Text2, f3 Text2, babs Byte"
                        " | kod UPR, isim, grup, yisim")},
        {"hestoplam", QStringLiteral("kod Text15 required, ") + currencies(debitMonths)
                          + QStringLiteral(", ") + currencies(creditMonths)
                          + QStringLiteral(", gmik Double, cmik Double | kod UPR")},
        // psw is wide enough for a salted password hash.
        {"fisgen",
         QStringLiteral("fisno Long required, fistip Byte, tarih Date, yevno Long, ack Text40, "
                        "psw Text128, lastuser Text8, borc Currency, alacak Currency, yenino Long"
                        " | fisno PR, yevno")},
        {"fistra",
         QStringLiteral("kod Text15 required, fisno Long, ba Byte, oto Byte, mik Double, "
                        "tutar Currency, sira Integer, aciklama Text35, refer Text8, yenino Long, "
                        "babs Text40 | refer P, fisno, kod R")},
        {"kullan", QStringLiteral("kod Text8 required, pasw Text128 | kod P")},
        {"genel",
         QStringLiteral("versiyon Single, hazirlayan Text20, onaylayan Text20, dipnotbil Text40, "
                        "dipnotgel Text40 | ")},
        {"mizan",
         QStringLiteral("kod Text15 required, borc Currency, alacak Currency, kumborc Currency, "
                        "kumalacak Currency, giren Double, cikan Double | kod UPR")},
        {"otokdv", QStringLiteral("kod Text15 required, ") + kdv.join(QStringLiteral(", "))
                       + QStringLiteral(", oran Single, ayla Boolean | kod UPR")},
        {"beyanpar",
         QStringLiteral("dzn Text250 required, vdkod Text6, vdack Text65, tcno Text11, vdno Text10, "
                        "soyad Text50, ad Text50, tcsic Text15, eposta Text250, telalan Text3, "
                        "telno Text15, kod Text5 | kod UPR")},
        {"enfhes", QStringLiteral("kod Text15 required, ykod Text15, no Long auto | kod UPR, no UR")},
        {"enftefe",
         QStringLiteral("yilay Text6 required, yil Integer, ay Byte, oran Double | yilay UPR")},
        {"enftkfo",
         QStringLiteral("yilay Text6 required, yil Integer, ay Byte, oran Double | yilay UPR")},
        {"enf",
         QStringLiteral("kod Text15 required, tip Byte, uyg Byte, katsayi Double, tarih Date, "
                        "dbasborc Currency, dbasala Currency, kredi Currency, tutar Currency, "
                        "sonuc Currency, tarih2 Date, tarih3 Date, rofmoran Double, "
                        "rofmtutar Currency, tefe1 Double, tefe2 Double, otkfo Double, "
                        "sdhdonbas Currency, sdhdonson Currency, sdhmal Currency, "
                        "amortisman Currency, oto Long auto | oto UPR")},
        {"enfpar", QStringLiteral("stok Byte, amor Boolean | ")},
        {"enfrofm", QStringLiteral("kod Text15 required | kod UPR")},
        {"enfamor", QStringLiteral("kod Text15 required | kod UPR")},
    };
    // Guards that the cases cover as many tables as a full file has, sixteen.
    ASSERT_EQ(std::size(cases), size_t(kAllTables.size()));
    for (const auto &c : cases) {
        const auto def = gDatabase->tableDef(QString::fromLatin1(c.table));
        ASSERT_TRUE(def.has_value()) << c.table;
        EXPECT_EQ(layoutOf(*def), c.layout) << c.table;
        // Every text field, in every table, must accept an empty string.
        for (const db::FieldDef &f : def->fields) {
            if (f.type == db::FieldType::Text) {
                EXPECT_TRUE(f.allowZeroLength) << c.table << '.' << f.name.toStdString();
            }
        }
    }
}

TEST_F(CompanyDatabaseTest, CreatingWhereAFileExistsOrNoFolderIsFails)
{
    ASSERT_TRUE(CreateCompanyDatabase(companyFile()));
    // Dropping the session left by the create means the failing creates below start with no
    // database handle, so the check that it stays empty has meaning.
    resetCompanySession();
    const QByteArray before = readBytes(companyFile());
    ASSERT_FALSE(before.isEmpty());

    const QString existing = companyFile();
    const QString noFolder = dataDir() + QStringLiteral("YOK/lomb.dat");
    // Both an existing file and a path in a missing folder fail with a warning naming the path.
    // The existing file's bytes are compared before and after, and no file may appear in the
    // missing folder.
    for (const QString &path : {existing, noFolder}) {
        dialogs.clear();
        EXPECT_FALSE(CreateCompanyDatabase(path)) << path.toStdString();
        expectWarnings({path + QStringLiteral("\nSql Dosyası Açılamadı.")});
        EXPECT_FALSE(gDatabase) << "the handle stays as it was";
    }
    EXPECT_EQ(readBytes(companyFile()), before);
    EXPECT_FALSE(QFile::exists(noFolder));
}

// A creator run again on a file that has its table, and any creator with
// no open database, answers false after its message.
TEST_F(CompanyDatabaseTest, CreatorsReportUnderTheirLabels)
{
    // firstLabel is the message prefix when no database is open, and secondLabel the prefix when
    // the table already exists; several differ in case or wording, such as "Otokdv " and "OtoKdv
    // ". The kullan entry wraps CreateKullanTable in a lambda that answers false whatever the call
    // does.
    const struct {
        const char *table;
        bool (*create)();
        QString firstLabel, secondLabel;
    } cases[] = {
        {"genel", CreateGenelTable, QStringLiteral("Genel "), QStringLiteral("Genel ")},
        {"mizan", CreateMizanTable, QStringLiteral("Mizan "), QStringLiteral("Mizan ")},
        {"otokdv", CreateOtokdvTable, QStringLiteral("Otokdv "), QStringLiteral("OtoKdv ")},
        {"beyanpar", CreateBeyanparTable, QStringLiteral("Beyanpar "), QStringLiteral("beyanpar ")},
        {"enfhes", CreateEnfhesTable, QStringLiteral("Enflasyon Hesap Planı"),
         QStringLiteral("EnfHesplan")},
        {"enftefe", CreateEnftefeTable, QStringLiteral("Enflasyon TEFE"), QStringLiteral("TEFE")},
        {"enftkfo", CreateEnftkfoTable, QStringLiteral("Enflasyon TKFO"), QStringLiteral("TKFO")},
        {"enf", CreateEnfTable, QStringLiteral("Enflasyon "), QStringLiteral("Enflasyon ")},
        {"enfpar", CreateEnfparTable, QStringLiteral("Enflasyon Parametresi "),
         QStringLiteral("Enflasyon Parametresi ")},
        {"enfrofm", CreateEnfrofmTable, QStringLiteral("Enflasyon ROFM "), QStringLiteral("ROFM ")},
        {"enfamor", CreateEnfamorTable, QStringLiteral("Enflasyon Amortisman "),
         QStringLiteral("Amostisman ")},
        {"kullan", [] { CreateKullanTable(); return false; }, QStringLiteral("Kullan"),
         QStringLiteral("Kullan")},
    };
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    for (const auto &c : cases) {
        dialogs.clear();
        // With every table present, each creator fails and shows one warning ending in "Sql
        // Tablosu eklenemedi.".
        EXPECT_FALSE(c.create()) << c.table;
        expectWarnings({c.secondLabel + QStringLiteral("\nSql Tablosu eklenemedi.")});
    }
    // The failed creators leave the table list as the full open made it.
    EXPECT_EQ(gDatabase->tableNames(), kAllTables);

    ASSERT_TRUE(CloseCompanyDatabase());
    for (const auto &c : cases) {
        dialogs.clear();
        // After the close, each creator fails with its first label and "Sql Tablosu Açılamadı.".
        EXPECT_FALSE(c.create()) << c.table;
        expectWarnings({c.firstLabel + QStringLiteral("\nSql Tablosu Açılamadı.")});
    }
}

// The engine refuses a second voucher number and a second line reference;
// names and groups of accounts may repeat.
TEST_F(CompanyDatabaseTest, KeysAreRefusedTwiceButNamesMayRepeat)
{
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    // first must save. secondSaved says whether a second record repeating the same values is
    // accepted; only the hesplan name-and-group case repeats freely.
    const struct {
        const char *what;
        RecordsetHandle *rs;
        Fields first, second;
        bool secondSaved;
    } cases[] = {
        {"fisgen fisno", &gFisgenRs, {{"fisno", 7}, {"ack", "Açılış"}},
         {{"fisno", 7}, {"ack", "Başka"}}, false},
        {"fistra refer", &gFistraRs, {{"kod", "100"}, {"fisno", 7}, {"refer", "A0000001"}},
         {{"kod", "320"}, {"fisno", 8}, {"refer", "A0000001"}}, false},
        {"hesplan isim and grup", &gHesplanRs, {{"kod", "100"}, {"isim", "Kasa"}, {"grup", "G1"}},
         {{"kod", "101"}, {"isim", "Kasa"}, {"grup", "G1"}}, true},
        {"hesplan kod", &gHesplanRs, {{"kod", "200"}, {"isim", "Arsa"}},
         {{"kod", "200"}, {"isim", "Bina"}}, false},
    };
    for (const auto &c : cases) {
        const int before = RecordCountOf(*c.rs);
        ASSERT_TRUE(addRecord(*c.rs, c.first)) << c.what;
        EXPECT_EQ(addRecord(*c.rs, c.second), c.secondSaved) << c.what;
        // Starting a new record discards the refused buffer before the count and before the next
        // case.
        TryAddNew(*c.rs); // drops the refused buffer
        // One record when the key was refused, two when the repeat was allowed.
        EXPECT_EQ(RecordCountOf(*c.rs), before + (c.secondSaved ? 2 : 1)) << c.what;
    }
    // The engine's refusals show no message box.
    expectWarnings({});
}

TEST_F(CompanyDatabaseTest, CountersAreNumberedByTheEngine)
{
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    const struct {
        const char *counter;
        RecordsetHandle *rs;
    } cases[] = {{"oto", &gEnfRs}, {"no", &gEnfhesRs}};
    for (const auto &c : cases) {
        const QString counter = QString::fromLatin1(c.counter);
        // Three records in each counter table, which the engine numbers 1, 2, 3 in the order they
        // were added.
        for (const char *kod : {"100", "150", "320"})
            ASSERT_TRUE(addRecord(*c.rs, {{"kod", kod}})) << c.counter;
        ASSERT_TRUE(TrySetIndex(*c.rs, counter));
        // Still in counter order, kod reads 100, 150, 320, the order of adding.
        EXPECT_EQ(walk(*c.rs, counter), (QStringList{"1", "2", "3"})) << c.counter;
        EXPECT_EQ(walk(*c.rs, QStringLiteral("kod")), (QStringList{"100", "150", "320"}));
        // walk left the cursor beyond the records, so the read finds no row and gives an Empty
        // value.
        EXPECT_EQ(ReadField(*c.rs, counter).kind(), FieldValue::Kind::Empty); // after the last
    }
}

TEST_F(CompanyDatabaseTest, AccountNamesSortAndSeekInTurkishOrder)
{
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    // The isim index must rearrange these names: plain C sorts before Ç, and ç and Ç sort together
    // by the letters after them, so çam comes before Çay.
    for (const auto &[kod, isim] : {std::pair{"1", "Dere"}, {"2", "Çay"}, {"3", "Cay"},
                                    {"4", "Ceviz"}, {"5", "çam"}})
        ASSERT_TRUE(addAccount(gHesplanRs, QString::fromUtf8(kod), QString::fromUtf8(isim)));
    ASSERT_TRUE(TrySetIndex(gHesplanRs, QStringLiteral("isim")));
    EXPECT_EQ(walk(gHesplanRs, QStringLiteral("isim")),
              (QStringList{"Cay", "Ceviz", "çam", "Çay", "Dere"}));

    const struct {
        const char *key;
        const char *found;
    } seeks[] = {{"Ç", "çam"}, {"Cz", "çam"}, {"Çan", "Çay"}, {"D", "Dere"}};
    // SeekAtLeast lands on the first name not below the key. "Ç" and "Cz" both land on çam, since
    // every C name sorts before every Ç one; "Çan" falls between çam and Çay, giving Çay.
    for (const auto &s : seeks) {
        ASSERT_TRUE(SeekAtLeast(gHesplanRs, QStringLiteral("isim"), QString::fromUtf8(s.key))) << s.key;
        EXPECT_EQ(ReadField(gHesplanRs, QStringLiteral("isim")).toText(), QString::fromUtf8(s.found))
            << s.key;
    }
}

// ---------------------------------------------------------------------
// The session

TEST_F(CompanyDatabaseTest, EmptyCompanyFolderEndsWithSixteenTablesAfterOneOpen)
{
    // A first open on an empty company folder makes the file with all sixteen tables and opens
    // every shared cursor; only genel then holds a row.
    EXPECT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    expectWarnings({});
    EXPECT_EQ(gDatabase->tableNames(), kAllTables);
    for (const SharedCursor &c : kSharedCursors) {
        EXPECT_TRUE(isOpen(*c.rs)) << c.name;
        EXPECT_EQ(RecordCountOf(*c.rs), QString::fromLatin1(c.table) == u"genel" ? 1 : 0) << c.name;
    }
    ASSERT_TRUE(TryMoveFirst(gGenelRs));
    EXPECT_EQ(ReadField(gGenelRs, QStringLiteral("versiyon")), FieldValue::single(2003.4f));
    // A separate connection sees the same sixteen tables, so they are in the file and not only in
    // the session.
    EXPECT_EQ(tablesInFile(), kAllTables);
}

// An older file lacking a table made on demand gains it silently.
TEST_F(CompanyDatabaseTest, TablesAnOlderFileLacksAreCreatedSilently)
{
    makeCompanyFile();
    // One table at a time is dropped from a full file, and the open must recreate it without any
    // message; each round closes the session before the next table is dropped.
    for (const char *table : {"beyanpar", "kullan", "genel", "enfhes", "enftefe", "enftkfo", "enf",
                              "enfpar", "enfrofm", "enfamor", "mizan", "otokdv"}) {
        dropTable(QString::fromLatin1(table));
        ASSERT_FALSE(tablesInFile().contains(QString::fromLatin1(table)));

        EXPECT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open) << table;
        expectWarnings({});
        for (const SharedCursor &c : kSharedCursors)
            EXPECT_TRUE(isOpen(*c.rs)) << table << ": " << c.name;
        EXPECT_TRUE(gDatabase->tableDef(QString::fromLatin1(table)).has_value()) << table;
        ASSERT_TRUE(CloseCompanyDatabase());
    }
    // After all rounds the file holds all sixteen tables again.
    EXPECT_EQ(tablesInFile().size(), 16);
}

// A missing table of the books stops the open at its cursor; the cursors
// after it stay closed and the table is not made.
TEST_F(CompanyDatabaseTest, MissingBookTableStopsTheOpenAtItsCursor)
{
    // cursorsOpen counts from the start of kSharedCursors. hesplan is opened first, so its absence
    // leaves none open; a missing fisgen leaves gHesplanRs open; a missing fistra leaves two open.
    const struct {
        const char *table;
        QString message;
        int cursorsOpen; // of the opening order
    } cases[] = {
        {"hesplan", QStringLiteral("Hesap Planı Record set Açılamadı."), 0},
        {"fisgen", QStringLiteral("Fiş Genel Bilgiler Record set Açılamadı."), 1},
        {"fistra", QStringLiteral("Fistra Recordset bölümü açılamadı !!"), 2},
    };
    for (const auto &c : cases) {
        // Each case starts from a complete file: the previous session is reset and the file
        // removed before a new one is made.
        resetCompanySession();
        QFile::remove(companyFile());
        makeCompanyFile();
        dropTable(QString::fromLatin1(c.table));

        EXPECT_EQ(OpenCompanyDatabase(), CompanyOpenResult::CursorFailed) << c.table;
        expectWarnings({c.message});
        int i = 0;
        for (const SharedCursor &s : kSharedCursors)
            EXPECT_EQ(isOpen(*s.rs), i++ < c.cursorsOpen) << c.table << ": " << s.name;
        // The failed open does not create the missing book table, unlike the tables made on
        // demand.
        EXPECT_FALSE(tablesInFile().contains(QString::fromLatin1(c.table))) << c.table;
    }
}

TEST_F(CompanyDatabaseTest, FileThatCannotBeOpenedOrMadeEndsTheProgram)
{
    // Both cases must end in CannotCreate with two warnings: the path that failed, then the
    // company-level message.
    const struct {
        const char *what;
        QString companyCode;
        QByteArray fileBytes; // written as lomb.dat when not empty
    } cases[] = {
        {"no company folder", QStringLiteral("YOK"), {}},
        {"not a database", QStringLiteral("ABC"), QByteArray("bu bir veritabanı değil\n")},
    };
    // YOK has no folder, since SetUp made only ABC.
    for (const auto &c : cases) {
        dialogs.clear();
        gCompanyCode = c.companyCode;
        if (!c.fileBytes.isEmpty())
            writeBytes(companyFile(), c.fileBytes);

        EXPECT_EQ(OpenCompanyDatabase(), CompanyOpenResult::CannotCreate) << c.what;
        expectWarnings({companyFile() + QStringLiteral("\nSql Dosyası Açılamadı."),
                        QStringLiteral("Şirket Dosyaları Yaratılamıyor.")});
        EXPECT_FALSE(gDatabase) << c.what;
        // A file that is not a database is left byte for byte; with no folder, no file is made.
        if (!c.fileBytes.isEmpty())
            EXPECT_EQ(readBytes(companyFile()), c.fileBytes) << c.what;
        else
            EXPECT_FALSE(QFile::exists(companyFile())) << c.what;
    }
}

// One window's seek sets the order in which another window's moves go on.
TEST_F(CompanyDatabaseTest, SeekInOnePlaceSetsTheOrderOfAMoveElsewhere)
{
    // The hesplan cursor is shared, so whichever call last set its index decides the order of the
    // next move.
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    // Stored order 200, 100, 300; names in yet another order.
    ASSERT_TRUE(addAccount(gHesplanRs, QStringLiteral("200"), QStringLiteral("Alıcılar")));
    ASSERT_TRUE(addAccount(gHesplanRs, QStringLiteral("100"), QStringLiteral("Kasa")));
    ASSERT_TRUE(addAccount(gHesplanRs, QStringLiteral("300"), QStringLiteral("Banka")));

    // Gives the kod of the next record, or "<end>" once the move runs out.
    auto nextCode = [] {
        return TryMoveNext(gHesplanRs) ? ReadField(gHesplanRs, QStringLiteral("kod")).toText()
                                       : QStringLiteral("<end>");
    };
    // By kod the order is 100, 200, 300, so after seeking 100 the moves give 200, 300, then the
    // end. By isim the order is Alıcılar (200), Banka (300), Kasa (100), so after seeking Alıcılar
    // they give 300, 100, then the end.
    const struct {
        const char *index, *key;
        QStringList following;
    } cases[] = {
        {"kod", "100", {"200", "300", "<end>"}},
        {"isim", "Alıcılar", {"300", "100", "<end>"}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(SeekEqual(gHesplanRs, QString::fromLatin1(c.index), QString::fromUtf8(c.key)));
        QStringList following;
        for (int i = 0; i < 3; ++i)
            following.append(nextCode());
        EXPECT_EQ(following, c.following) << c.index;
    }

    // A seek in the middle of a loop moves the loop with it.
    ASSERT_TRUE(TrySetIndex(gHesplanRs, QStringLiteral("isim")));
    ASSERT_TRUE(TryMoveFirst(gHesplanRs));
    // After the seek the cursor stands on 200 in kod order, and its next record there is 300.
    ASSERT_TRUE(SeekEqual(gHesplanRs, QStringLiteral("kod"), QStringLiteral("200")));
    EXPECT_EQ(nextCode(), QStringLiteral("300"));
}

TEST_F(CompanyDatabaseTest, CloseAndReopenStartsEveryCursorAfresh)
{
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    ASSERT_TRUE(addAccount(gHesplanRs, QStringLiteral("200"), QStringLiteral("Alıcılar")));
    ASSERT_TRUE(addAccount(gHesplanRs, QStringLiteral("100"), QStringLiteral("Kasa")));
    // Every cursor with an index is put on it, and hesplan is moved by a seek, so the reopen has
    // state to forget.
    for (const SharedCursor &c : kSharedCursors) {
        if (c.index) {
            ASSERT_TRUE(TrySetIndex(*c.rs, QString::fromLatin1(c.index))) << c.name;
        }
    }
    ASSERT_TRUE(SeekEqual(gHesplanRs, QStringLiteral("kod"), QStringLiteral("200")));

    // Closing the session closes every shared cursor.
    EXPECT_TRUE(CloseCompanyDatabase());
    for (const SharedCursor &c : kSharedCursors)
        EXPECT_FALSE(isOpen(*c.rs)) << c.name;
    EXPECT_FALSE(CloseCompanyDatabase()) << "nothing left to close";

    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    for (const SharedCursor &c : kSharedCursors) {
        ASSERT_TRUE(isOpen(*c.rs)) << c.name;
        // A reopened cursor has no current index, so it runs in stored order, where 200 was added
        // before 100.
        EXPECT_EQ((*c.rs)->currentIndex(), QString()) << c.name;
    }
    // Each stands on its first record in stored order.
    EXPECT_EQ(ReadField(gHesplanRs, QStringLiteral("kod")).toText(), QStringLiteral("200"));
    EXPECT_EQ(walk(gHesplanRs, QStringLiteral("kod")), (QStringList{"200", "100"}));
    expectWarnings({});
}

// ---------------------------------------------------------------------
// Two computers on one file

TEST_F(CompanyDatabaseTest, RecordSavedOnOneConnectionIsFoundByTheOther)
{
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    // A second connection to the same file stands for the other computer, with its own hesplan
    // cursor.
    DatabaseHandle other;
    RecordsetHandle otherHesplan;
    ASSERT_TRUE(TryOpenDatabase(other, companyFile()));
    ASSERT_TRUE(TryOpenRecordset(other, otherHesplan, QStringLiteral("hesplan")));

    // Before the add the other connection finds no 100; after it, without reopening, it does.
    EXPECT_FALSE(SeekEqual(otherHesplan, QStringLiteral("kod"), QStringLiteral("100")));
    ASSERT_TRUE(addAccount(gHesplanRs, QStringLiteral("100"), QStringLiteral("Kasa")));
    ASSERT_TRUE(SeekEqual(otherHesplan, QStringLiteral("kod"), QStringLiteral("100")));
    EXPECT_EQ(ReadField(otherHesplan, QStringLiteral("isim")).toText(), QStringLiteral("Kasa"));

    // And the other way round.
    ASSERT_TRUE(addAccount(otherHesplan, QStringLiteral("400"), QStringLiteral("Borçlar")));
    ASSERT_TRUE(SeekEqual(gHesplanRs, QStringLiteral("kod"), QStringLiteral("400")));
    EXPECT_EQ(ReadField(gHesplanRs, QStringLiteral("isim")).toText(), QStringLiteral("Borçlar"));
    TryCloseDatabase(other);
}

// A walk on one computer meets, at its next move, a record that another
// computer saved after the walk began.
TEST_F(CompanyDatabaseTest, WalkMeetsARecordTheOtherConnectionSavedMeanwhile)
{
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    DatabaseHandle other;
    RecordsetHandle otherHesplan;
    ASSERT_TRUE(TryOpenDatabase(other, companyFile()));
    ASSERT_TRUE(TryOpenRecordset(other, otherHesplan, QStringLiteral("hesplan")));
    ASSERT_TRUE(addAccount(gHesplanRs, QStringLiteral("100"), QStringLiteral("Kasa")));
    ASSERT_TRUE(addAccount(gHesplanRs, QStringLiteral("300"), QStringLiteral("Alıcılar")));

    // The other cursor walks in kod order and stands on 100 when 200 is saved elsewhere; its next
    // move finds 200 rather than skipping to 300.
    ASSERT_TRUE(TrySetIndex(otherHesplan, QStringLiteral("kod")));
    ASSERT_TRUE(TryMoveFirst(otherHesplan));
    ASSERT_TRUE(addAccount(gHesplanRs, QStringLiteral("200"), QStringLiteral("Banka")));
    ASSERT_TRUE(TryMoveNext(otherHesplan));
    EXPECT_EQ(ReadField(otherHesplan, QStringLiteral("kod")).toText(), QStringLiteral("200"));
    TryCloseDatabase(other);
}

// The write waits out the busy timeout (shortened here), then fails without losing
// either side's work: the pending record is still in the edit buffer.
TEST_F(CompanyDatabaseTest, WriteWhileTheOtherHoldsATransactionFailsCleanly)
{
    // ShortBusyTimeout shortens the wait on a locked file, so the refused update below returns
    // quickly.
    ShortBusyTimeout shortWait(200);
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    DatabaseHandle other;
    RecordsetHandle otherHesplan;
    ASSERT_TRUE(TryOpenDatabase(other, companyFile()));
    ASSERT_TRUE(TryOpenRecordset(other, otherHesplan, QStringLiteral("hesplan")));

    {
        // The session's unit of work holds its write open until commit, so the other connection
        // cannot save meanwhile.
        Transaction work(gDatabase);
        ASSERT_TRUE(work.isActive());
        ASSERT_TRUE(addAccount(gHesplanRs, QStringLiteral("100"), QStringLiteral("Kasa")));

        ASSERT_TRUE(TryAddNew(otherHesplan));
        WriteField(otherHesplan, QStringLiteral("kod"), QStringLiteral("320"));
        WriteField(otherHesplan, QStringLiteral("isim"), QStringLiteral("Satıcılar"));
        // The other connection's update waits out the short timeout and fails.
        EXPECT_FALSE(TryUpdate(otherHesplan));
        EXPECT_FALSE(SeekEqual(otherHesplan, QStringLiteral("kod"), QStringLiteral("100")))
            << "uncommitted work is not seen";
        EXPECT_TRUE(work.commit());
    }
    // After the commit, a new buffer with the same fields is saved on the other connection.
    ASSERT_TRUE(TryAddNew(otherHesplan));
    WriteField(otherHesplan, QStringLiteral("kod"), QStringLiteral("320"));
    WriteField(otherHesplan, QStringLiteral("isim"), QStringLiteral("Satıcılar"));
    EXPECT_TRUE(TryUpdate(otherHesplan));

    ASSERT_TRUE(TrySetIndex(gHesplanRs, QStringLiteral("kod")));
    // Both records are there in kod order: the committed 100 and the 320 saved after it.
    EXPECT_EQ(walk(gHesplanRs, QStringLiteral("kod")), (QStringList{"100", "320"}));
    EXPECT_EQ(walk(gHesplanRs, QStringLiteral("isim")), (QStringList{"Kasa", "Satıcılar"}));
    TryCloseDatabase(other);
}

// The other computer holds the file past the busy timeout: the look-ups
// whose fallback a window would write on (the last voucher number, the
// first account code, the stored version) tell the user instead of
// answering as if the table were empty.
TEST_F(CompanyDatabaseTest, LookUpsThatCannotReadTheFileSaySoInsteadOfAnsweringNone)
{
    ShortBusyTimeout shortWait(50);
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    ASSERT_TRUE(addRecord(gFisgenRs, {{"fisno", 5}, {"tarih", QDate(2024, 3, 1)}}));
    ASSERT_TRUE(addAccount(gHesplanRs, QStringLiteral("100"), QStringLiteral("Kasa")));
    DatabaseHandle other;
    ASSERT_TRUE(TryOpenDatabase(other, companyFile()));
    // An exclusive transaction on the other connection keeps the session from reading the file
    // until the rollback below.
    ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("BEGIN EXCLUSIVE")));

    const QString unread = QStringLiteral("Kayıtlar Okunamadı.\nVeri dosyası başka bir bilgisayarda "
                                          "kullanılıyor olabilir; işlem tamamlanamadı.");
    // fallback is what each look-up answers when it cannot read: 0, an empty code, 2003 and
    // today's date. Each must also show exactly one message, the unread text.
    const struct {
        const char *what;
        QString (*lookUp)();
        QString fallback;
        RecordsetHandle *cursor; // LastMoveFailed on it; nullptr for a query
    } cases[] = {
        {"LastVoucherNumber", [] { return QString::number(LastVoucherNumber()); }, "0", &gFisgenRs},
        {"FirstAccountCode", [] { return FirstAccountCode(); }, QString(), &gHesplanRs},
        {"StoredDatabaseVersion", [] { return QString::number(StoredDatabaseVersion()); }, "2003",
         &gGenelRs},
        {"LatestVoucherDate", [] { return LatestVoucherDate().toString(Qt::ISODate); },
         QDate::currentDate().toString(Qt::ISODate), nullptr},
    };
    for (const auto &c : cases) {
        dialogs.clear();
        EXPECT_EQ(c.lookUp(), c.fallback) << c.what;
        ASSERT_EQ(dialogs.shown().size(), 1) << c.what;
        EXPECT_EQ(dialogs.shown()[0].text, unread) << c.what;
        if (c.cursor) {
            // On the cursor the look-up used, LastMoveFailed records that the move failed.
            EXPECT_TRUE(LastMoveFailed(*c.cursor)) << c.what;
        }
    }

    // Once the lock is released the same look-ups read the stored values and show no message.
    ASSERT_TRUE(TryExecuteSql(other, QStringLiteral("ROLLBACK")));
    dialogs.clear();
    EXPECT_EQ(LastVoucherNumber(), 5);
    EXPECT_EQ(FirstAccountCode(), QStringLiteral("100"));
    EXPECT_EQ(LatestVoucherDate(), QDate(2024, 3, 1));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    TryCloseDatabase(other);
}

// ---------------------------------------------------------------------
// The unit of work

TEST_F(CompanyDatabaseTest, FailedWriteRollsBackEveryRecordOfTheTransaction)
{
    ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    // Voucher 9 and line reference R9 exist before the cases, so the repeats below collide with
    // them.
    ASSERT_TRUE(addRecord(gFisgenRs, {{"fisno", 9}}));
    ASSERT_TRUE(addRecord(gFistraRs, {{"kod", "100"}, {"fisno", 9}, {"refer", "R9"}}));

    // In each case the first two records are valid and the third is refused: fisno 9 repeats,
    // refer R9 repeats, or the line has no kod, which fistra requires.
    const struct {
        const char *what;
        RecordsetHandle *rs;
        std::vector<Fields> records; // the last one is refused
    } cases[] = {
        {"duplicate voucher number", &gFisgenRs,
         {{{"fisno", 1}}, {{"fisno", 2}}, {{"fisno", 9}}}},
        {"duplicate line reference", &gFistraRs,
         {{{"kod", "100"}, {"fisno", 1}, {"refer", "R1"}},
          {{"kod", "320"}, {"fisno", 1}, {"refer", "R2"}},
          {{"kod", "600"}, {"fisno", 1}, {"refer", "R9"}}}},
        {"line without account", &gFistraRs,
         {{{"kod", "100"}, {"fisno", 1}, {"refer", "R1"}},
          {{"kod", "320"}, {"fisno", 1}, {"refer", "R2"}},
          {{"fisno", 1}, {"refer", "R3"}}}},
    };
    for (const auto &c : cases) {
        const int before = RecordCountOf(*c.rs);
        {
            Transaction work(gDatabase);
            ASSERT_TRUE(work.isActive()) << c.what;
            bool ok = true;
            // The loop stops at the first refusal, and the check demands that records 1 and 2 save
            // and only the last one fails.
            for (size_t i = 0; ok && i < c.records.size(); ++i) {
                ok = addRecord(*c.rs, c.records[i]);
                EXPECT_EQ(ok, i + 1 < c.records.size()) << c.what << ", record " << i + 1;
            }
            // commit is reached only if every record saved, which none of these cases does;
            // leaving the block ends the transaction without it.
            if (ok)
                work.commit();
        }
        // The two records that did save are gone again: the count is back to its start and no
        // transaction remains open.
        EXPECT_EQ(RecordCountOf(*c.rs), before) << c.what;
        EXPECT_EQ(gDatabase->transactionDepth(), 0) << c.what;
    }
    ASSERT_TRUE(TrySetIndex(gFistraRs, QStringLiteral("refer")));
    // Only the R9 line added before the cases remains in fistra.
    EXPECT_EQ(walk(gFistraRs, QStringLiteral("refer")), QStringList{"R9"});
}
