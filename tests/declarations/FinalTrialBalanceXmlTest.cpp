// The e-declaration file of the final trial balance: two files byte for
// byte against tests/golden/ (the layout, complete and incomplete parties,
// capitals, "ı" written "I", rows left out, amount forms; escaped values
// read back by an XML parser), the proposed paths, the checks of the
// numbers that name the file, characters the file cannot carry, a longer
// old file replaced whole, and the save dialog.
#include "declarations/FinalTrialBalanceXml.h"

#include "support/ZTest.h"

#include "platform/Codepage1254.h"
#include "platform/MessageSeam.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// The golden file tests/golden/<name>; with ZIDURARA_REGEN_GOLDEN=1 it is
// first written from bytes.
QByteArray golden(const QString &name, const QByteArray &bytes)
{
    // The golden folder sits beside the tests; the compile-time test directory and "/golden/" join
    // as adjacent string literals.
    const QString path = QStringLiteral(ZIDURARA_TEST_DIR "/golden/") + name;
    // Regeneration happens only when the variable is exactly "1"; otherwise the stored file is
    // read unchanged, so a normal run compares the output against what was committed.
    if (qEnvironmentVariable("ZIDURARA_REGEN_GOLDEN") == u"1") {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(bytes);
    }
    QFile in(path);
    // A golden file that is missing yields placeholder text instead of an empty array, so the
    // comparison reports a visible mismatch.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(no golden file)");
}

// The result of fromText is dereferenced without a check, so only literals it accepts belong here.
Currency amount(const char *text) { return *Currency::fromText(QString::fromLatin1(text)); }

// Only these five fields are set; every other field of the party keeps the value a
// default-constructed DeclarationParty has.
DeclarationParty person(const QString &tc, const QString &vd, const QString &surname,
                        const QString &name = QString(), const QString &email = QString())
{
    DeclarationParty p;
    p.identityNo = tc;
    p.taxNo = vd;
    p.surname = surname;
    p.name = name;
    p.email = email;
    return p;
}

// A corporation with a legal representative, a preparing accountant, an
// incomplete sending accountant and sworn advisor, and rows some of which
// the file leaves out.
FinalTrialBalanceDeclaration corporation(const QString &folder)
{
    FinalTrialBalanceDeclaration d;
    d.kind = DeclarationKind::Corporation;
    d.folder = folder;
    d.taxOfficeCode = u"034251"_s;
    // Party 0 is the taxpayer: the path tests show its tax number naming the folder and file. The
    // lower-case "ı" and "ş" exercise the capitals and the "I" rule that the golden file fixes.
    DeclarationParty &t = d.parties[0];
    t = person(QString(), u"1234567890"_s, u"yılmaz inşaat"_s, u"ticaret a.ş."_s,
               u"muhasebe@yılmaz.com.tr"_s);
    t.tradeRegisterNo = u"  "_s; // blanks only: left out
    t.areaCode = u"216"_s;
    // The blanks around the phone number test how the writer treats padding; the golden file
    // records the result.
    t.phone = u" 5550101 "_s;
    d.parties[2] = person(u"12345678901"_s, u"1111111111"_s, u"kaya"_s, u"ışıl"_s);
    d.parties[3] = person(u"22222222222"_s, u"2222222222"_s, u"demir"_s, u"ali"_s, u"ali@ornek.com"_s);
    // This identity number has ten digits, one short of eleven. The only notice the corporation
    // test expects is "Gönderen SMM Bilgileri Eksik".
    d.parties[4] = person(u"3333333333"_s, u"3333333333"_s, u"eksik"_s);
    d.parties[5] = person(u"44444444444"_s, u"444444444"_s, u"ymm"_s);
    // The dates reach the file name as ddMMyyyy, for example 01012026-31122026.
    d.start = QDate(2026, 1, 1);
    d.end = QDate(2026, 12, 31);
    // Each row is a code, a name and four amounts, where Currency() is an empty amount. The 099
    // row, the letter code X12 and the all-zero 600 row cover rows the file may leave out. 10.005,
    // 20.0049 and 9.9999 test how amounts are rounded in the golden file.
    d.rows = {
        {u"099"_s, u"ESKİ"_s, amount("1"), amount("0"), amount("1"), amount("0")},
        {u"100"_s, u"KASA"_s, amount("1234567.5"), amount("1000"), amount("1233567.5"), Currency()},
        {u"320"_s, u"SATICILAR"_s, amount("10.005"), amount("20.0049"), Currency(), amount("9.9999")},
        {u"X12"_s, u"HARFLİ"_s, amount("5"), amount("0"), amount("5"), Currency()},
        {u"600"_s, u"YURT İÇİ SATIŞLAR"_s, amount("0"), amount("0"), Currency(), Currency()},
    };
    return d;
}

class FinalTrialBalanceXmlTest : public ZTest {
protected:
    QString folder() const { return homeDir() + u"ebyn/"_s; }
};

TEST_F(FinalTrialBalanceXmlTest, ACorporationsFileMatchesItsGoldenFile)
{
    const FinalTrialBalanceDeclaration d = corporation(u"~/ebyn/"_s);
    const QString path = tempDir() + u"mizan.xml"_s;
    // WriteFinalTrialBalanceXml also shows its notices as dialogs, which is why the dialog texts
    // are checked after it returns.
    ASSERT_TRUE(WriteFinalTrialBalanceXml(path, d));
    const QByteArray bytes = readBytes(path);
    EXPECT_EQ(bytes, golden(u"kesinmizank-corporation.xml"_s, bytes));
    // The parties left out with a message, in the order of the file.
    EXPECT_EQ(dialogs.texts(), QStringList({u"Gönderen SMM Bilgileri Eksik"_s}));
    EXPECT_EQ(dialogs.shown().value(0).title, u"Tarvena"_s);
    // The bytes use LF line ends only and carry no UTF-8 byte order mark. Decoded as code page
    // 1254, no dotless "ı" remains, and the last line is the closing tag followed by a newline.
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(cp1254::decode(bytes).contains(u'ı'));
    EXPECT_TRUE(bytes.endsWith("</beyanname>\n"));
}

TEST_F(FinalTrialBalanceXmlTest, MarkupCharactersAreEscapedAndReadBackAsTyped)
{
    FinalTrialBalanceDeclaration d = corporation(u"~/ebyn/"_s);
    // The taxpayer's fields carry &, <, >, quotes and an apostrophe to test escaping. Party 2 is
    // cleared, and parties 3 and 4 get eleven-digit identity numbers; with these values the build
    // must report no notice.
    d.kind = DeclarationKind::IncomeTaxPayer;
    d.parties[0] = person(u"98765432109"_s, u"1234567890"_s, u"O'Neil & <Ortak> \"ğüşöç\""_s,
                          u"ĞÜŞİÖÇ"_s, u"a&b@<x>.com"_s);
    d.parties[0].tradeRegisterNo = u"'1'"_s;
    d.parties[2] = {};
    d.parties[3] = person(u"22222222222"_s, u"2222222222"_s, u"x"_s);
    d.parties[4] = person(u"33333333333"_s, u"3333333333"_s, u"y"_s);
    d.rows = {{u"153"_s, u"TİCARİ MALLAR"_s, amount("0.004"), amount("0.005"), Currency(), amount("0.001")}};
    QByteArray bytes;
    QStringList notices;
    QString error;
    // BuildFinalTrialBalanceXml returns the bytes, notices and error to the caller. Unlike Write,
    // it shows no dialog here and touches no file.
    ASSERT_TRUE(BuildFinalTrialBalanceXml(d, bytes, notices, error)) << error.toStdString();
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(bytes, golden(u"kesinmizan-escaped.xml"_s, bytes));

    // A parser reads every value back as it was given (in capitals where
    // the file asks for them).
    QXmlStreamReader xml(bytes);
    // parent records the last mukellef, hsv or duzenleyen element that opened. Each later start
    // element under mukellef or hsv is collected as name=text, and readElementText consumes it up
    // to its end tag. Meeting duzenleyen switches parent away, so its children are skipped.
    QStringList mukellef, hsv, kinds;
    QString parent, sifat;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == u"beyanname")
            kinds << xml.attributes().value(u"kodVer"_s).toString()
                  << xml.attributes().value(u"xsi:noNamespaceSchemaLocation"_s).toString();
        if (name == u"mukellef" || name == u"hsv" || name == u"duzenleyen") {
            parent = name;
            if (name == u"hsv")
                sifat = xml.attributes().value(u"sifat"_s).toString();
            continue;
        }
        if (parent == u"mukellef" && xml.tokenType() == QXmlStreamReader::StartElement)
            mukellef << name + u'=' + xml.readElementText();
        else if (parent == u"hsv")
            hsv << name + u'=' + xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(kinds, QStringList({u"KESINMIZAN_1"_s, u"KESINMIZAN_1.xsd"_s}));
    // Only the surname and name come back in capitals, with "i" becoming "İ" as in O'NEİL. The
    // trade register number and e-mail come back exactly as typed, and every escaped character
    // reads back literally.
    const QStringList expected = {u"vergiNo=1234567890"_s,
                                  u"soyadi=O'NEİL & <ORTAK> \"ĞÜŞÖÇ\""_s,
                                  u"adi=ĞÜŞİÖÇ"_s,
                                  u"tcKimlikNo=98765432109"_s,
                                  u"ticSicilNo='1'"_s,
                                  u"eposta=a&b@<x>.com"_s};
    EXPECT_EQ(mukellef, expected);
    // For this income-tax payer, hsv has sifat "kendisi" and repeats the same six values as
    // mukellef.
    EXPECT_EQ(sifat, u"kendisi"_s);
    EXPECT_EQ(hsv, expected);
}

TEST_F(FinalTrialBalanceXmlTest, ThePathNamesKindIdentifierAndDates)
{
    const struct {
        const char *what;
        DeclarationKind kind;
        const char16_t *tc, *vd;
        const char16_t *tail;
    } cases[] = {
        {"corporation by tax number", DeclarationKind::Corporation, u"", u"1234567890",
         u"beyannameler/1234567890/034251_1234567890_KESINMIZANK_1_01012026-31122026.xml"},
        {"income-tax payer by identity number", DeclarationKind::IncomeTaxPayer, u"12345678901",
         u"1234567890",
         u"beyannameler/12345678901/034251_12345678901_KESINMIZAN_1_01012026-31122026.xml"},
        {"a ten-character identity number is no identity number", DeclarationKind::Corporation,
         u"1234567890", u"1234567890",
         u"beyannameler/1234567890/034251_1234567890_KESINMIZANK_1_01012026-31122026.xml"},
    };
    // The path is beyannameler/<id>/<office>_<id>_<kind>_1_<start>-<end>.xml. The id is the
    // eleven-digit identity number when present, otherwise the tax number. The kind is KESINMIZANK
    // for a corporation and KESINMIZAN for an income-tax payer. In the third case a ten-digit
    // identity number is ignored, so 1234567890 comes from the tax number.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Even with a drive-letter folder, the expected path starts at the home ebyn folder.
        FinalTrialBalanceDeclaration d = corporation(u"c:\\ebyn"_s);
        d.kind = c.kind;
        d.parties[0].identityNo = QString::fromUtf16(c.tc);
        d.parties[0].taxNo = QString::fromUtf16(c.vd);
        // An empty string means the target passes every check.
        EXPECT_EQ(CheckFinalTrialBalanceTarget(d), QString());
        EXPECT_EQ(FinalTrialBalanceXmlPath(d), folder() + QString::fromUtf16(c.tail));
    }
}

TEST_F(FinalTrialBalanceXmlTest, NumbersThatNameTheFileMustBeDigitsOfTheirLength)
{
    // Each message names the row and the field of the parameters window.
    static constexpr char16_t kTaxNoMissing[] =
        u"Mukellef VD No Eksik\r\nE-Beyan Parametre, Mükellef satırı: \"Vergi No\" 10 rakam olmalı.";
    static constexpr char16_t kOfficeMissing[] =
        u"Vergi Daire Kodu Eksik\r\nE-Beyan Parametre, genel satır: \"Vergi Dairesi\" 6 rakam olmalı.";
    const struct {
        const char *what;
        const char16_t *folder, *office, *tc, *vd;
        const char16_t *message;
    } cases[] = {
        {"fit", u"~/ebyn/", u"034251", u"", u"1234567890", u""},
        {"no folder", u"  ", u"034251", u"", u"1234567890", u"Beyanname Parametrelerini Giriniz."},
        {"nine-digit tax number, even with an identity number", u"~/ebyn/", u"034251",
         u"12345678901", u"123456789", kTaxNoMissing},
        {"a path in the tax number", u"~/ebyn/", u"034251", u"", u"../4567890", kTaxNoMissing},
        {"a path in the identity number", u"~/ebyn/", u"034251", u"../../78901", u"1234567890",
         u"Mukellef VD No Eksik\r\nE-Beyan Parametre, Mükellef satırı: \"Vergi No (TC)\" 11 rakam olmalı."},
        {"no office", u"~/ebyn/", u"", u"", u"1234567890", kOfficeMissing},
        {"a five-digit office", u"~/ebyn/", u"03425", u"", u"1234567890", kOfficeMissing},
        {"a separator in the office", u"~/ebyn/", u"03/251", u"", u"1234567890", kOfficeMissing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FinalTrialBalanceDeclaration d = corporation(QString::fromUtf16(c.folder));
        d.taxOfficeCode = QString::fromUtf16(c.office);
        d.parties[0].identityNo = QString::fromUtf16(c.tc);
        d.parties[0].taxNo = QString::fromUtf16(c.vd);
        EXPECT_EQ(CheckFinalTrialBalanceTarget(d), QString::fromUtf16(c.message));
        dialogs.clear();
        // With no file answer scripted, the fit case reaches the save dialog, which counts as
        // cancelled. Each failing case shows exactly its message and never opens a file dialog.
        const bool saved = SaveFinalTrialBalanceXml(d, nullptr);
        if (*c.message) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(dialogs.texts(), QStringList({QString::fromUtf16(c.message)}));
            EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
        } else {
            EXPECT_FALSE(saved); // cancelled: no answer was scripted
        }
    }
    // Only the fit case made a folder, and nothing was made outside it.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({u"beyannameler"_s}));
    EXPECT_EQ(QDir(folder() + u"beyannameler"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({u"1234567890"_s}));
    EXPECT_EQ(QDir(homeDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({u"ebyn"_s}));
}

TEST_F(FinalTrialBalanceXmlTest, ACharacterTheFileCannotCarryRefusesItNamingTheField)
{
    const QString path = tempDir() + u"mizan.xml"_s;
    // The old content must survive every refused write below, showing that the refusal comes
    // before the file is touched.
    writeBytes(path, "old");
    const struct {
        int role;
        const char16_t *surname, *field;
    } cases[] = {
        {0, u"Euro € Ltd", u"Mükellef - Soyadı (Unvan)"},
        {3, u"Demir “Ltd”", u"Düzenleyen SM/SMMM - Soyadı (Unvan)"},
        {0, u"日本", u"Mükellef - Soyadı (Unvan)"},
    };
    for (const auto &c : cases) {
        FinalTrialBalanceDeclaration d = corporation(u"~/ebyn/"_s);
        d.parties[size_t(c.role)].surname = QString::fromUtf16(c.surname);
        dialogs.clear();
        EXPECT_FALSE(WriteFinalTrialBalanceXml(path, d));
        // Exactly one dialog is shown per case, and its text begins with the field label followed
        // by " alanında".
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QString::fromUtf16(c.field) + u" alanında"_s))
            << dialogs.texts()[0].toStdString();
        EXPECT_EQ(readBytes(path), QByteArray("old"));
    }
}

TEST_F(FinalTrialBalanceXmlTest, ALongerOldFileIsReplacedWhole)
{
    const QString path = tempDir() + u"mizan.xml"_s;
    // The old file is 100000 bytes, longer than the output, so any leftover tail would make the
    // file differ from the built bytes.
    writeBytes(path, QByteArray(100000, 'x'));
    FinalTrialBalanceDeclaration d = corporation(u"~/ebyn/"_s);
    ASSERT_TRUE(WriteFinalTrialBalanceXml(path, d));
    QByteArray expected;
    QStringList notices;
    QString error;
    ASSERT_TRUE(BuildFinalTrialBalanceXml(d, expected, notices, error));
    EXPECT_EQ(readBytes(path), expected);
    // A folder that is not there is reported; nothing is written.
    dialogs.clear();
    // The folder "yok" does not exist and Write does not create it. The corporation's notice still
    // appears first, then the failure message.
    EXPECT_FALSE(WriteFinalTrialBalanceXml(tempDir() + u"yok/mizan.xml"_s, d));
    EXPECT_EQ(dialogs.texts().size(), 2); // the notice, then the failure
    EXPECT_TRUE(dialogs.texts().value(1).startsWith(u"Beyanname Dosyası Yazılamadı."_s));
}

TEST_F(FinalTrialBalanceXmlTest, TheSaveDialogStartsInTheFilesFolderAndWritesTheAcceptedPath)
{
    const FinalTrialBalanceDeclaration d = corporation(u"~/ebyn/"_s);
    const QString proposed = FinalTrialBalanceXmlPath(d);
    const QString chosen = tempDir() + u"secilen.xml"_s;
    // The scripted answer stands for the user choosing a different path than the proposed one.
    dialogs.answerFile({chosen});
    ASSERT_TRUE(SaveFinalTrialBalanceXml(d, nullptr));
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    const FileDialogRequest &req = dialogs.fileDialogs()[0];
    EXPECT_EQ(req.kind, FileDialogRequest::Save);
    // The dialog starts in the proposed folder, which Save has already created, and offers the
    // full proposed path as the file name with an overwrite prompt.
    EXPECT_EQ(req.initialDir, folder() + u"beyannameler/1234567890/"_s);
    EXPECT_EQ(req.fileName, proposed);
    EXPECT_EQ(req.title, u"xml"_s);
    EXPECT_TRUE(req.overwritePrompt);
    EXPECT_TRUE(QDir(req.initialDir).exists());
    QByteArray expected;
    QStringList notices;
    QString error;
    ASSERT_TRUE(BuildFinalTrialBalanceXml(d, expected, notices, error));
    EXPECT_EQ(readBytes(chosen), expected);
    // Only the accepted path is written; the proposed file is never created.
    EXPECT_FALSE(QFile::exists(proposed));

    // Cancelled: no file, the folder stays.
    dialogs.cancelFile();
    EXPECT_FALSE(SaveFinalTrialBalanceXml(d, nullptr));
    EXPECT_FALSE(QFile::exists(proposed));
}

} // namespace
