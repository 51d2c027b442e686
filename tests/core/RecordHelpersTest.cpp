// The record helpers: account codes formatted by the company's level
// structure, look-ups on the shared cursors, the password check against
// stored hashes, the first and last values with their fallbacks, and line
// references with their time characters and their uniqueness.
#include "core/RecordHelpers.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "platform/Codepage1254.h"
#include "support/ZTest.h"

#include <QDir>
#include <QSet>

#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Fields = std::vector<std::pair<const char *, FieldValue>>;

// Starts a new record, writes each named field in list order, then stores it; returns false as
// soon as the add cannot start, or when the update fails, so callers can assert on the one result.
bool addRecord(RecordsetHandle &rs, const Fields &fields)
{
    if (!TryAddNew(rs))
        return false;
    for (const auto &[name, value] : fields)
        WriteField(rs, QString::fromUtf8(name), value);
    return TryUpdate(rs);
}

// The helpers below assert inside void functions, so a failed open or insert ends only that
// helper; gtest still marks the test as failed.
class RecordHelpersTest : public ZTest {
protected:
    void openCompany()
    {
        // The data path and company code are set before the folder is made and before the open,
        // which is given no path of its own.
        gDataPath = dataDir();
        gCompanyCode = QStringLiteral("TEST");
        ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
        ASSERT_EQ(OpenCompanyDatabase(), CompanyOpenResult::Open);
    }
    void addVoucher(int32_t fisno, int32_t yevno, const QDate &date)
    {
        // A voucher header with its number, journal number and date; tests that need a header
        // without a date call addRecord directly.
        ASSERT_TRUE(addRecord(gFisgenRs, {{"fisno", fisno}, {"yevno", yevno}, {"tarih", date}}));
    }
    void addLine(const QString &refer, int32_t fisno = 1)
    {
        // Every line is posted to account "100"; only the reference and the voucher number vary
        // between lines.
        ASSERT_TRUE(addRecord(gFistraRs, {{"kod", QStringLiteral("100")}, {"fisno", fisno},
                                          {"refer", refer}}));
    }
    void addUser(const QString &kod, const QString &pasw)
    {
        // The password field is stored exactly as given, so a test can store a hash, an empty text
        // or clear text.
        ASSERT_TRUE(addRecord(gKullanRs, {{"kod", kod}, {"pasw", pasw}}));
    }
};

// ---- FormatAccountCode ---------------------------------------------------

struct FormatCase {
    // Shown by SCOPED_TRACE, so a failing expectation names its case.
    const char *name;
    // Written as the level digit counts, one digit per level, such as "323".
    std::optional<QString> seviye; // firma.ini setting; nullopt: key missing
    // The separator put between levels; nullopt leaves the key out of the file as well.
    std::optional<QString> ayrac;
    QString typed;
    QString expected;
};

TEST_F(RecordHelpersTest, FormatAccountCodeFollowsTheLevelStructure)
{
    // Blanks at both ends and inside, so getting it back unchanged shows the text was not
    // reformatted.
    const QString keep = QStringLiteral("  120 01-001 ");
    // Worked examples: "323" splits "12001001" into 3, 2 and 3 digits, giving "120-01-001". "1200"
    // gives a full 120 and then only "0" for the second level. "32311" is cut to four levels (3,
    // 2, 3, 1), so "12001001999" keeps one digit in its fourth level: "120-01-001-9". In "3a2" the
    // letter stops the structure after the 3, so only "120" remains.
    const std::vector<FormatCase> cases{
        {"default structure", std::nullopt, std::nullopt, u"12001001"_s, u"120-01-001"_s},
        {"points between groups", u"323"_s, u"-"_s, u"120.01.001"_s, u"120-01-001"_s},
        {"blanks before and between", u"323"_s, u"-"_s, u"  120 01 001"_s, u"120-01-001"_s},
        {"short last level", u"323"_s, u"-"_s, u"1200"_s, u"120-0"_s},
        {"two levels", u"323"_s, u"-"_s, u"12001"_s, u"120-01"_s},
        {"one level", u"323"_s, u"-"_s, u"120"_s, u"120"_s},
        {"extra digits dropped", u"323"_s, u"-"_s, u"1200100123"_s, u"120-01-001"_s},
        {"letters left out", u"323"_s, u"-"_s, u"12a0-01"_s, u"120-01"_s},
        {"no digits", u"323"_s, u"-"_s, u"abc-"_s, QString()},
        {"empty code", u"323"_s, u"-"_s, QString(), QString()},
        {"four levels", u"3233"_s, u"-"_s, u"120010010001"_s, u"120-01-001-000"_s},
        {"structure cut to four", u"32311"_s, u"-"_s, u"12001001999"_s, u"120-01-001-9"_s},
        {"letter ends the levels", u"3a2"_s, u"-"_s, u"12001"_s, u"120"_s},
        {"structure 0 keeps the text", u"0"_s, u"-"_s, keep, keep},
        {"empty structure keeps the text", QString(), u"-"_s, keep, keep},
        {"blank structure keeps the text", u"    "_s, u"-"_s, keep, keep},
        {"empty separator is a blank", u"323"_s, QString(), u"12001001"_s, u"120 01 001"_s},
        {"long separator cut to one", u"323"_s, u"--"_s, u"12001001"_s, u"120-01-001"_s},
        {"other separator", u"323"_s, u"."_s, u"120-01-001"_s, u"120.01.001"_s},
    };
    // Same set-up as openCompany but without opening the database: only the company folder for the
    // parameters file is needed.
    gDataPath = dataDir();
    gCompanyCode = QStringLiteral("TEST");
    ASSERT_TRUE(QDir().mkpath(dataDir() + gCompanyCode));
    // Taken once, because the data path and company code stay fixed for every case.
    const QString ini = CompanyParametersPath();
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the file, so a key written for an earlier case cannot stand in
        // for a key this case leaves out.
        QFile::remove(ini);
        if (c.seviye) {
            ASSERT_TRUE(WriteIniString(u"Parametreler"_s, u"seviye"_s, ini, *c.seviye));
        }
        if (c.ayrac) {
            ASSERT_TRUE(WriteIniString(u"Parametreler"_s, u"ayrac"_s, ini, *c.ayrac));
        }
        // Loaded again after every rewrite and before the format call, so each case is formatted
        // by its own keys.
        LoadCompanyParameters();
        EXPECT_EQ(FormatAccountCode(c.typed), c.expected);
    }
}

// ---- Seeks and first and last values -------------------------------------

TEST_F(RecordHelpersTest, EmptyCompanyGivesTheFallbacks)
{
    openCompany();
    EXPECT_EQ(LastVoucherNumber(), 0);
    EXPECT_EQ(FirstVoucherNumber(), 0);
    EXPECT_EQ(LastJournalNumber(), 0);
    EXPECT_EQ(LatestVoucherDate(), QDate::currentDate());
    EXPECT_EQ(EarliestVoucherDate(), QDate::currentDate());
    EXPECT_EQ(FirstAccountCode(), QString());
    EXPECT_EQ(LastAccountCode(), QString());
    EXPECT_FALSE(SeekAccount(u"100"_s));
    EXPECT_FALSE(SeekVoucher(1));
    EXPECT_FALSE(SeekVoucherLine(u"AAAAAAAA"_s));
    EXPECT_FALSE(SeekUser(u"ALI"_s));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// No openCompany here: the cursors were never opened, yet every helper still answers without a
// dialog.
TEST_F(RecordHelpersTest, NoOpenCompanyGivesTheFallbacksWithoutAMessage)
{
    EXPECT_EQ(LastVoucherNumber(), 0);
    EXPECT_EQ(LastJournalNumber(), 0);
    EXPECT_EQ(LatestVoucherDate(), QDate::currentDate());
    EXPECT_EQ(LastAccountCode(), QString());
    EXPECT_FALSE(SeekAccount(u"100"_s));
    EXPECT_FALSE(CheckPassword(u"ALI"_s, QString()));
    // Eight characters even with no database in which to check that the reference is unused.
    EXPECT_EQ(NewLineReference().size(), 8);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(RecordHelpersTest, FirstAndLastValuesAndSeeks)
{
    openCompany();
    addVoucher(1, 7, QDate(2024, 1, 15));
    addVoucher(2, 3, QDate(2024, 1, 2));
    addVoucher(5, 9, QDate(2024, 1, 10));
    ASSERT_TRUE(addRecord(gFisgenRs, {{"fisno", 6}, {"yevno", 1}})); // no date: not counted
    for (const char *kod : {"320-01", "100", "120-01-001", "600"}) {
        const QString code = QString::fromLatin1(kod);
        ASSERT_TRUE(addRecord(gHesplanRs, {{"kod", code}, {"isim", u"Hesap "_s + code}}));
    }
    addLine(u"ABCDEFGH"_s, 2);
    addUser(u"ALI"_s, QString());

    EXPECT_EQ(LastVoucherNumber(), 6);
    EXPECT_EQ(ReadField(gFisgenRs, u"fisno"_s).toLong(), 6); // left on the record reached
    EXPECT_EQ(FirstVoucherNumber(), 1);
    // The highest journal number over all vouchers (9, on voucher 5), not the journal number of
    // the last voucher (1, on voucher 6).
    EXPECT_EQ(LastJournalNumber(), 9);
    EXPECT_EQ(gFisgenRs->currentIndex(), u"yevno"_s);
    // Codes are ordered as text and were inserted out of order: "100" < "120-01-001" < "320-01" <
    // "600".
    EXPECT_EQ(FirstAccountCode(), u"100"_s);
    EXPECT_EQ(LastAccountCode(), u"600"_s);

    // The date look-ups keep the voucher cursor's index and record.
    ASSERT_TRUE(SeekVoucher(2));
    // 15 January and 2 January; the dateless voucher 6 plays no part in either date.
    EXPECT_EQ(LatestVoucherDate(), QDate(2024, 1, 15));
    EXPECT_EQ(EarliestVoucherDate(), QDate(2024, 1, 2));
    // SeekVoucher(2) left the cursor on the fisno index and on voucher 2; both date look-ups must
    // leave that position as it was.
    EXPECT_EQ(gFisgenRs->currentIndex(), u"fisno"_s);
    EXPECT_EQ(ReadField(gFisgenRs, u"fisno"_s).toLong(), 2);

    EXPECT_TRUE(SeekAccount(u"120-01-001"_s));
    EXPECT_EQ(ReadField(gHesplanRs, u"isim"_s).toText(), u"Hesap 120-01-001"_s);
    // "120-01" begins an existing code but is not one itself: the seek needs an exact match.
    EXPECT_FALSE(SeekAccount(u"120-01"_s));
    EXPECT_TRUE(SeekVoucher(5));
    EXPECT_EQ(ReadField(gFisgenRs, u"yevno"_s).toLong(), 9);
    // No voucher is numbered 3; voucher 2 has journal number 3, which shows the seek goes by
    // voucher number.
    EXPECT_FALSE(SeekVoucher(3));
    EXPECT_TRUE(SeekVoucherLine(u"ABCDEFGH"_s));
    EXPECT_EQ(ReadField(gFistraRs, u"fisno"_s).toLong(), 2);
    EXPECT_FALSE(SeekVoucherLine(u"abcdefgh"_s)); // references compare exactly
    EXPECT_TRUE(SeekUser(u"ALI"_s));
    EXPECT_FALSE(SeekUser(u"VELI"_s));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// ---- Passwords -----------------------------------------------------------

TEST_F(RecordHelpersTest, StoredPasswordIsASaltedHashOfTheCapitals)
{
    // Two hashes of the same password.
    const QString a = HashPassword(u"gizli"_s);
    const QString b = HashPassword(u"gizli"_s);
    EXPECT_TRUE(a.startsWith(u"$argon2"_s)) << a.toStdString();
    EXPECT_NE(a, b); // salted
    EXPECT_FALSE(a.contains(u"gizli"_s, Qt::CaseInsensitive));
    // The Turkish capital form, with dotted İ, must not show through either.
    EXPECT_FALSE(a.contains(u"GİZLİ"_s));
    EXPECT_LE(a.size(), 128); // fits kullan.pasw
    // An empty password gives an empty stored value, which CheckPassword takes as "no password".
    EXPECT_EQ(HashPassword(QString()), QString());
}

TEST_F(RecordHelpersTest, CheckPasswordIgnoresTheCaseTypedByTurkishRules)
{
    openCompany();
    addUser(u"ALI"_s, HashPassword(u"gizli"_s));
    addUser(u"VELI"_s, QString());
    // Stored as clear text, which the check will not accept even when the typed text matches it.
    addUser(u"AYSE"_s, u"GİZLİ"_s); // clear text is not a stored password
    struct Case {
        const char *name;
        QString user;
        QString typed;
        bool expected;
    };
    const std::vector<Case> cases{
        {"small letters", u"ALI"_s, u"gizli"_s, true},
        {"capitals", u"ALI"_s, u"GİZLİ"_s, true},
        {"mixed", u"ALI"_s, u"GizLi"_s, true},
        {"dotless I is another letter", u"ALI"_s, u"GIZLI"_s, false},
        {"wrong password", u"ALI"_s, u"gizl"_s, false},
        {"empty for a user with a password", u"ALI"_s, QString(), false},
        {"no password stored, empty typed", u"VELI"_s, QString(), true},
        {"no password stored, text typed", u"VELI"_s, u"x"_s, false},
        {"clear text stored", u"AYSE"_s, u"gizli"_s, false},
        {"unknown user", u"HASAN"_s, QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckPassword(c.user, c.typed), c.expected);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// ---- Line references ------------------------------------------------------

QByteArray bytesOf(const QString &reference)
{
    // The code page 1254 bytes of the text; a text that cannot be encoded fails the expectation,
    // and the bytes made are still returned.
    QByteArray b;
    EXPECT_TRUE(cp1254::encode(reference, &b));
    return b;
}

TEST_F(RecordHelpersTest, LineReferenceCarriesTheTimeInItsFirstFiveCharacters)
{
    struct Case {
        const char *name;
        QDateTime at;
        QByteArray firstFive;
    };
    // In these cases each of the first five characters is 64 plus month, day, hour, minute and
    // second; 14:07:09 on 5 March gives 'C', 'E', 'N', 'G', 'I'.
    const std::vector<Case> cases{
        {"1 January 00:00:00", QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)), "AA@@@"},
        {"31 December 23:59:59", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), "L_W{{"},
        {"5 March 14:07:09", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "CENGI"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is replaced so NewLineReference sees the case's moment and not the current
        // time.
        setLineReferenceClock([&c] { return c.at; });
        const QString reference = NewLineReference();
        // Each new reference is also kept in gLastLineReference.
        EXPECT_EQ(gLastLineReference, reference);
        const QByteArray b = bytesOf(reference);
        // Code page 1254 uses one byte per character, so eight characters give eight bytes.
        ASSERT_EQ(b.size(), 8);
        EXPECT_EQ(b.left(5), c.firstFive);
        // The three drawn characters stay within 64 to 191.
        for (int i = 5; i < 8; ++i) {
            EXPECT_GE(uint8_t(b[i]), 64);
            EXPECT_LE(uint8_t(b[i]), 191);
        }
    }
}

TEST_F(RecordHelpersTest, LineReferencesOfOneSecondDifferInTheirLastThree)
{
    setLineReferenceClock([] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0, 0)); });
    // A fixed seed makes the draws repeatable; both references fall in the same second, so only
    // the drawn part can tell them apart.
    setLineReferenceSeed(7);
    const QString first = NewLineReference();
    const QString second = NewLineReference();
    EXPECT_EQ(first.left(5), second.left(5));
    EXPECT_NE(first.mid(5), second.mid(5));
}

TEST_F(RecordHelpersTest, CollidingLineReferenceIsMadeAgainUntilUnused)
{
    openCompany();
    const QDateTime at(QDate(2024, 6, 1), QTime(10, 0, 0));
    setLineReferenceClock([at] { return at; });
    setLineReferenceSeed(42);
    // With seed 42, the first reference drawn in this second; it is then put on a line so that it
    // is taken.
    const QString taken = NewLineReference();
    addLine(taken, 1);
    addLine(u"ZZZZZZZZ"_s, 2);
    // The voucher-line cursor stands somewhere of its own.
    ASSERT_TRUE(SeekEqual(gFistraRs, u"fisno"_s, FieldValue(int32_t(2))));

    setLineReferenceSeed(42); // the same draws: the first reference is taken
    const QString made = NewLineReference();
    EXPECT_NE(made, taken);
    EXPECT_EQ(made.left(5), taken.left(5));
    EXPECT_EQ(gLastLineReference, made);
    // Checked through gFistraCheckRs, a separate cursor, so the check does not move gFistraRs.
    EXPECT_FALSE(SeekEqual(gFistraCheckRs, u"refer"_s, made));
    // The uniqueness check left the voucher-line cursor on its fisno index and on the "ZZZZZZZZ"
    // line of voucher 2.
    EXPECT_EQ(gFistraRs->currentIndex(), u"fisno"_s);
    EXPECT_EQ(ReadField(gFistraRs, u"refer"_s).toText(), u"ZZZZZZZZ"_s);
}

// A bulk writer's blocks: none held by a line, none twice, a held one
// (the same draws) made again and counted; blocks of one writer never
// repeat each other, in one second or after the clock comes back to it.
TEST_F(RecordHelpersTest, BlocksOfLineReferencesPassOverHeldOnes)
{
    openCompany();
    QDateTime at(QDate(2024, 6, 1), QTime(10, 0, 0));
    setLineReferenceClock([&at] { return at; });
    setLineReferenceSeed(42);
    // A separate writer draws three references with seed 42; its second one is then put on a line.
    const QStringList first = LineReferenceBlocks().take(3);
    ASSERT_EQ(first.size(), 3);
    addLine(first[1], 1);
    // Held under another second: not in the way, and not read.
    addLine(u"ZZZZZ"_s + first[0].mid(5), 2);

    // The same draws as the separate writer's: first[0] is free, first[1] is held.
    setLineReferenceSeed(42); // the same draws: the second is held
    // Saved so the retries made from here on can be counted.
    const uint64_t retries = gLineReferenceRetries;
    LineReferenceBlocks blocks;
    QStringList made;
    // A block's references are written before the next block is taken.
    const auto take = [&](int count) {
        const QStringList block = blocks.take(count);
        EXPECT_EQ(block.size(), count);
        for (const QString &reference : block) {
            EXPECT_FALSE(SeekEqual(gFistraCheckRs, u"refer"_s, reference));
            addLine(reference, 3);
        }
        made += block;
    };
    take(500);
    EXPECT_FALSE(made.contains(first[1]));
    // Its tail, written under the "ZZZZZ" prefix, did not count as held, so first[0] was still
    // made.
    EXPECT_TRUE(made.contains(first[0]));
    // At least one retry, for the held first[1].
    EXPECT_GE(gLineReferenceRetries, retries + 1);
    EXPECT_EQ(gLastLineReference, made.back());
    // The same draws again: all 500 are now held lines, so all 300 must be drawn anew.
    setLineReferenceSeed(42); // the same draws again: all were made
    take(300);
    // One second later the first five characters change, so these 200 come under a new prefix.
    at = at.addSecs(1);
    take(200);
    // Back in the first second, reseeded again: these 100 must avoid all 800 references already
    // made in that second.
    at = at.addSecs(-1);
    setLineReferenceSeed(42);
    take(100);
    // 500 + 300 + 200 + 100 blocks give 1100 references.
    ASSERT_EQ(made.size(), 1100);
    EXPECT_EQ(QSet<QString>(made.begin(), made.end()).size(), 1100);
    // References 800 to 999 are the block taken at 10:00:01, so only the fifth character, the
    // second, is one above first[0]'s.
    EXPECT_EQ(made.mid(800, 200).first().left(5), first[0].left(4) + QChar(first[0][4].unicode() + 1));
}

TEST_F(RecordHelpersTest, LineReferencesRoundTripThroughTheDatabase)
{
    // Every code from 64 to 191, the code page's gaps included, is stored
    // and found again as the same eight characters.
    openCompany();
    QList<QString> references;
    for (int code = 64; code <= 191; ++code) {
        // The same time prefix for all, so only the last three characters tell the references
        // apart.
        QByteArray b("AA@@@");
        // The sixth byte is the loop's code, so the 128 references are all different.
        b.append(char(code));
        // Codes 64 to 127 give 128 to 191, and 128 to 191 give 64 to 127.
        b.append(char(64 + code % 128));
        // Reversed: code 64 gives 191 and code 191 gives 64, so each tail position takes every
        // value once.
        b.append(char(191 - (code - 64)));
        references.append(cp1254::decode(b));
    }
    for (const QString &r : references)
        addLine(r);
    for (const QString &r : references) {
        // Hex in the message, since some of these characters do not print.
        ASSERT_TRUE(SeekVoucherLine(r)) << bytesOf(r).toHex().toStdString();
        // Bytes are compared, so a gap code that came back as a different character would fail.
        EXPECT_EQ(bytesOf(ReadField(gFistraRs, u"refer"_s).toText()), bytesOf(r));
    }
}

} // namespace
