// The statement defaults: the income-statement line types given to the
// main accounts 600 to 699, month names, the default account-group
// headings in tarvena.ini, and the BA/BS note look-up.
#include "core/StatementDefaults.h"

#include "core/CompanyDatabase.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "platform/Codepage1254.h"
#include "support/UnreadableFile.h"
#include "support/ZTest.h"

#include <QDir>
#include <QMap>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the statement defaults; its helpers assert, so a failed open or insert stops the
// helper that met it.
class StatementDefaultsTest : public ZTest {
protected:
    void openCompany()
    {
        gDataPath = dataDir();
        gCompanyCode = u"TEST"_s;
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        // The company code and data path are set first; the open is given no path of its own.
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    }
    // tab1 nullopt: the field is left without a value.
    void addAccount(const QString &kod, std::optional<int> tab1)
    {
        ASSERT_TRUE(TryAddNew(gHesplanRs));
        WriteField(gHesplanRs, u"kod"_s, kod);
        // Written as one byte, so only values 0 to 255 can be stored.
        if (tab1)
            WriteField(gHesplanRs, u"tab1"_s, FieldValue::byte(uint8_t(*tab1)));
        ASSERT_TRUE(TryUpdate(gHesplanRs));
    }
    // tab1 of every account, by a query of its own.
    QMap<QString, int> tab1ByCode()
    {
        QMap<QString, int> out;
        RecordsetHandle rs;
        EXPECT_TRUE(TryOpenRecordset(gDatabase, rs, u"SELECT kod, tab1 FROM hesplan"_s));
        // Moves to the first record, then on until a move fails; an empty table gives an empty
        // map.
        for (bool on = TryMoveFirst(rs); on; on = TryMoveNext(rs))
            out.insert(ReadField(rs, u"kod"_s).toText(), ReadField(rs, u"tab1"_s).toLong());
        return out;
    }
    // Every line goes under account 320-01 and voucher 1, the account that BabsValueUsed is asked
    // about.
    void addLine(const QString &refer, const QString &babs)
    {
        ASSERT_TRUE(TryAddNew(gFistraRs));
        WriteField(gFistraRs, u"kod"_s, u"320-01"_s);
        WriteField(gFistraRs, u"fisno"_s, FieldValue(int32_t(1)));
        WriteField(gFistraRs, u"refer"_s, refer);
        WriteField(gFistraRs, u"babs"_s, babs);
        ASSERT_TRUE(TryUpdate(gFistraRs));
    }
};

TEST_F(StatementDefaultsTest, IncomeAccountsGetTheirDefaultLineTypes)
{
    openCompany();
    struct Case {
        const char *kod;
        std::optional<int> before;
        int after;
    };
    // Only three-digit codes from 600 to 699 change, and only some of them: 600 goes from 0 to 16,
    // 610 with no value gets 17, and 602 (9 to 16) and 691 (5 to 17) lose what they had, while
    // 601, 641, 603 and 650 keep theirs. "600-01" and "6000" are not main accounts and stay 0.
    const std::vector<Case> cases{
        {"599", 0, 0},   {"600", 0, 16},  {"601", 13, 13}, {"602", 9, 16},
        {"603", 0, 0},   {"609", 0, 0},   {"610", std::nullopt, 17},
        {"612", 0, 17},  {"613", 0, 0},   {"619", 0, 0},   {"620", 0, 17},
        {"623", 0, 17},  {"624", 0, 0},   {"629", 0, 0},   {"630", 0, 17},
        {"632", 0, 17},  {"633", 0, 0},   {"639", 0, 0},   {"640", 0, 16},
        {"641", 10, 10}, {"649", 0, 16},  {"650", 0, 0},   {"651", 0, 17},
        {"659", 0, 17},  {"660", 0, 17},  {"661", 0, 17},  {"662", 0, 0},
        {"670", 0, 0},   {"671", 0, 16},  {"679", 0, 16},  {"680", 0, 17},
        {"689", 0, 17},  {"690", 0, 20},  {"691", 5, 17},  {"692", 0, 20},
        {"693", 0, 0},   {"699", 0, 0},   {"700", 0, 0},   {"600-01", 0, 0},
        {"6000", 0, 0},
    };
    for (const Case &c : cases)
        addAccount(QString::fromLatin1(c.kod), c.before);
    ClassifyIncomeAccounts();
    const QMap<QString, int> tab1 = tab1ByCode();
    for (const Case &c : cases)
        EXPECT_EQ(tab1.value(QString::fromLatin1(c.kod), -1), c.after) << c.kod;
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // No transaction is left open once the classification ends.
    EXPECT_EQ(gDatabase->transactionDepth(), 0);
}

TEST_F(StatementDefaultsTest, AFailedWriteLeavesEveryIncomeAccountAsItWas)
{
    openCompany();
    for (const char *kod : {"600", "610", "690", "692"})
        addAccount(QString::fromLatin1(kod), 0);
    // The engine refuses the third account's write.
    ASSERT_TRUE(TryExecuteSql(gDatabase,
                              u"CREATE TRIGGER refuse690 BEFORE UPDATE ON hesplan "
                              u"WHEN NEW.kod = '690' BEGIN SELECT RAISE(ABORT, 'no'); END"_s));
    ClassifyIncomeAccounts();
    const QMap<QString, int> tab1 = tab1ByCode();
    // All the accounts are still 0, including the ones written before the failure: the writes
    // stand or fall together.
    EXPECT_EQ(tab1.value(u"600"_s), 0);
    EXPECT_EQ(tab1.value(u"610"_s), 0);
    EXPECT_EQ(tab1.value(u"692"_s), 0);
    // The failed classification also closes its transaction.
    EXPECT_EQ(gDatabase->transactionDepth(), 0);
}

TEST_F(StatementDefaultsTest, NoIncomeAccountsChangesNothingAndSaysNothing)
{
    openCompany();
    addAccount(u"100"_s, 0);
    ClassifyIncomeAccounts();
    // Account 100 is outside 600 to 699 and keeps its 0.
    EXPECT_EQ(tab1ByCode().value(u"100"_s), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(StatementDefaultsTest, FailedIncomeQueryShowsItsMessage)
{
    ClassifyIncomeAccounts(); // no company open
    // Exactly one message, with this text, when the query cannot be opened.
    EXPECT_EQ(dialogs.texts(), QStringList{u"Sql Rapor Yaratılamıyor"_s});
}

TEST_F(StatementDefaultsTest, SetAccountTab1WritesOnlyAnExistingAccount)
{
    openCompany();
    addAccount(u"600"_s, 0);
    SetAccountTab1(u"600"_s, 21);
    SetAccountTab1(u"601"_s, 21);
    const QMap<QString, int> tab1 = tab1ByCode();
    // Only 600 is in the table: setting 601, which does not exist, made no new account.
    EXPECT_EQ(tab1.size(), 1);
    EXPECT_EQ(tab1.value(u"600"_s), 21);
}

TEST_F(StatementDefaultsTest, MonthNames)
{
    struct Case {
        int month;
        int16_t turkish;
        QString expected;
    };
    // Flag 1 and -1 give Turkish names, 0 English; months 0, 13 and 255 give the empty text in
    // both languages.
    const std::vector<Case> cases{
        {1, 1, u"Ocak"_s},       {2, 1, u"Şubat"_s},     {5, -1, u"Mayıs"_s},
        {8, 1, u"Ağustos"_s},    {9, 1, u"Eylül"_s},     {11, 1, u"Kasım"_s},
        {12, 1, u"Aralık"_s},    {1, 0, u"January"_s},   {2, 0, u"February"_s},
        {12, 0, u"December"_s},  {0, 1, QString()},      {13, 1, QString()},
        {0, 0, QString()},       {13, 0, QString()},     {255, 1, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetMonthName(uint8_t(c.month), c.turkish), c.expected)
            << c.month << " " << c.turkish;
}

// The code page 1254 bytes, which is how tarvena.ini is written and compared.
QByteArray cp(const QString &text)
{
    QByteArray b;
    EXPECT_TRUE(cp1254::encode(text, &b));
    return b;
}

TEST_F(StatementDefaultsTest, GroupHeadingsIntoANewFile)
{
    gDataPath = dataDir();
    WriteDefaultGroupHeadings();
    const QByteArray bytes = readBytes(dataDir() + u"tarvena.ini"_s);
    // Lines end in CR LF and the headings are written in code page 1254.
    EXPECT_TRUE(bytes.startsWith(cp(u"[GrupHesaplar]\r\nkod10=HAZIR DEĞERLER\r\n"
                                    u"kod11=MENKUL KIYMETLER\r\nkod12=TİCARİ ALACAKLAR\r\n"_s)));
    EXPECT_TRUE(bytes.endsWith(cp(u"kod68=OLAĞAN DIŞI GİDER ve ZARARLAR\r\n"
                                  u"kod69=DÖNEM NET KAR ve ZARARI\r\n"_s)));
    // kod35 keeps its trailing blank.
    EXPECT_TRUE(
        bytes.contains(cp(u"\r\nkod35=YILLARA YAYGIN İNŞAAT VE ONARIM HAKEDİŞLERİ \r\n"_s)));
    // 48 headings, from kod10 to kod69; the numbers listed below are skipped.
    EXPECT_EQ(bytes.count("\r\nkod"), 48);
    const QString ini = dataDir() + u"tarvena.ini"_s;
    EXPECT_EQ(ReadIniString(u"GrupHesaplar"_s, u"kod65"_s, QString(), ini),
              u"DİĞER FALİYETLERDEN OLAĞAN GİDER ve ZARARLAR"_s);
    for (const char *missing : {"kod14", "kod16", "kod20", "kod21", "kod31", "kod41", "kod45",
                                "kod46", "kod51", "kod53", "kod55", "kod56", "kod70", "kod99"})
        EXPECT_EQ(ReadIniString(u"GrupHesaplar"_s, QString::fromLatin1(missing), u"-"_s, ini),
                  u"-"_s)
            << missing;
}

TEST_F(StatementDefaultsTest, GroupHeadingsReplaceTheirKeysAndKeepTheRest)
{
    gDataPath = dataDir();
    const QString ini = dataDir() + u"tarvena.ini"_s;
    const QByteArray before = cp(u"[GelirVergisi]\r\ndilim1=110000\r\n"
                                 u"[GrupHesaplar]\r\nkod12=BENİM ALACAKLARIM\r\nkod70=ÜRETİM\r\n"
                                 u"[Son]\r\nx=1\r\n"_s);
    writeBytes(ini, before);
    WriteDefaultGroupHeadings();
    const QByteArray after = readBytes(ini);
    // Other sections stay byte for byte; kod12 is replaced where it stood, kod70, which has no
    // default, is kept, and the missing headings are added after the keys already in the section,
    // starting with kod10.
    EXPECT_TRUE(after.startsWith(cp(u"[GelirVergisi]\r\ndilim1=110000\r\n[GrupHesaplar]\r\n"
                                    u"kod12=TİCARİ ALACAKLAR\r\nkod70=ÜRETİM\r\n"
                                    u"kod10=HAZIR DEĞERLER\r\n"_s)));
    EXPECT_TRUE(after.endsWith(cp(u"kod69=DÖNEM NET KAR ve ZARARI\r\n[Son]\r\nx=1\r\n"_s)));
    // 48 defaults plus the kept kod70.
    EXPECT_EQ(after.count("\r\nkod"), 49);
    EXPECT_FALSE(after.contains(cp(u"BENİM"_s)));

    // Written again, the file stays the same.
    WriteDefaultGroupHeadings();
    EXPECT_EQ(readBytes(ini), after);
}

// The statements and the account groups write the defaults when their
// read of tarvena.ini found no headings, which a read that failed for a
// moment also gives: headings the file holds are never replaced, and a
// file that cannot be read is not written.
TEST_F(StatementDefaultsTest, RegressionGroupHeadingsKeptAreNeverReplacedByTheDefaults)
{
    gDataPath = dataDir();
    const QString ini = dataDir() + u"tarvena.ini"_s;
    const QByteArray kept = cp(u"[GrupHesaplar]\r\nkod10=KASA VE BANKALAR\r\nkod12=BENİM ALACAKLARIM\r\n"_s);
    writeBytes(ini, kept);
    // The file already has headings, only two of the 48, and is left exactly as it was.
    WriteDefaultGroupHeadings();
    EXPECT_EQ(readBytes(ini), kept);
    for (Unreadable form : kUnreadableForms) {
        SCOPED_TRACE(UnreadableName(form));
        writeBytes(ini, cp(u"[GrupHesaplar]\r\nkod12=BENİM ALACAKLARIM\r\n"_s));
        const QByteArray stored = readBytes(ini);
        {
            // The inner block ends the guard before the bytes are read back to compare.
            UnreadableFile file(form, ini, tempDir() + u".."_s);
            ASSERT_TRUE(file.ok());
            WriteDefaultGroupHeadings();
        }
        EXPECT_EQ(readBytes(ini), stored);
    }
}

TEST_F(StatementDefaultsTest, BabsNoteIsLookedUpAsABoundValue)
{
    openCompany();
    // Notes with a quote, and one that would change a query if pasted into its text.
    addLine(u"AAAAAAAA"_s, u"ABC Ltd"_s);
    addLine(u"AAAAAAAB"_s, u"O'Neil Gıda"_s);
    addLine(u"AAAAAAAC"_s, u"x' OR '1'='1"_s);
    struct Case {
        const char *name;
        QString note;
        bool expected;
    };
    // Blanks around the note and letter case do not matter, but the whole note must match:
    // "O'Neil" alone does not.
    const std::vector<Case> cases{
        {"same note", u"ABC Ltd"_s, true},
        {"blanks around", u"  ABC Ltd  "_s, true},
        {"letter case ignored", u"abc ltd"_s, true},
        {"apostrophe", u"O'Neil Gıda"_s, true},
        {"apostrophe and blanks", u" O'Neil Gıda "_s, true},
        {"part of a note", u"O'Neil"_s, false},
        {"unused note", u"XYZ"_s, false},
        {"text that was an injection", u"' OR '1'='1"_s, false},
        {"that text as a note", u"x' OR '1'='1"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BabsValueUsed(c.note, u"320-01"_s), c.expected);
        // Checked for every case: the statement text never carries a quote, even for notes that
        // contain one.
        EXPECT_FALSE(gBabsSql.contains(u"'"_s)); // the note is never part of the text
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
