// The income statement's printout: raw pages at 66 lines against a
// golden dump (54 rows a page, no empty page after a full one), the
// indent and weight of each row kind, the graphic print as PDF text, an
// empty list, and the notes printed after the statement.
#include "statements/IncomeStatementPrint.h"

#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "printing/GoldenHex.h"
#include "printing/LinePrinterCodec.h"
#include "printing/PrintSettings.h"
#include "printing/PrintTestSupport.h"
#include "printing/prnx.h"

#include "StatementsFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// The golden text tests/statements/golden/<name>.txt; with
// ZIDURARA_REGEN_GOLDEN=1 it is first written from text.
QString goldenText(const QString &name, const QString &text)
{
    // ZIDURARA_TEST_DIR is joined to a string literal, so it is a literal path to the tests'
    // folder, where the golden texts are kept.
    const QString path = QStringLiteral(ZIDURARA_TEST_DIR "/statements/golden/") + name + u".txt"_s;
    // With the variable set to 1, the file is first overwritten from the text under test and then
    // read back, so the comparison passes; a failed write is not reported.
    if (qEnvironmentVariable("ZIDURARA_REGEN_GOLDEN") == u"1") {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(text.toUtf8());
    }
    QFile in(path);
    // A missing file gives a text naming its path, which differs from the printout and so shows in
    // the failure.
    if (!in.open(QIODevice::ReadOnly))
        return u"(no golden file %1)"_s.arg(path);
    return QString::fromUtf8(in.readAll());
}

// Expected text in the line printer's encoding, so it compares with the captured bytes.
QByteArray lineprinterText(const QString &text) { return lineprinter::encodeText(text); }

class IncomeStatementPrintTest : public StatementsTest {
protected:
    // The raw printout is written to this file instead of a printer, through the variable set in
    // SetUp.
    QString capture() const { return tempDir() + u"yazici.prn"_s; }
    QString documents() const { return homeDir() + u"Documents/"_s; }

    void SetUp() override
    {
        StatementsTest::SetUp();
        // Set before each test and removed in TearDown, so no raw print of this fixture reaches
        // other tests.
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
        gCompanyTitle = u"DENEME TİCARET A.Ş."_s;
        gAmountDecimals = 2;
        gPrintTitle = u"İşletme Ayrıntılı Gelir Tablosu"_s;
        // The page counts checked below depend on these 66 lines a page.
        gPrintLinesPerPage = 66;
        gPrintOrientation = 1;
    }
    void TearDown() override
    {
        qunsetenv("ZIDURARA_RAW_PRINT_FILE");
        StatementsTest::TearDown();
    }

    // count rows cycling through a subtotal, a group and an account row.
    static QList<IncomeStatementPrintRow> rows(int count)
    {
        QList<IncomeStatementPrintRow> out;
        for (int i = 0; i < count; ++i) {
            IncomeStatementPrintRow r;
            // i % 3 picks the kind: 0 a subtotal coded with asterisks, 1 a group, 2 an account
            // whose code has two leading spaces; 60 rows give 20 of each.
            switch (i % 3) {
            case 0:
                r.code = u"*****"_s;
                r.description = u"NET SATIŞLAR"_s;
                r.previousTotal = amount("1234567.5");
                // For i = 0 the current total is zero, which the row test reads as an empty field.
                r.currentTotal = Currency::fromUnits(i);
                break;
            case 1:
                r.code = u"60"_s;
                r.description = u"BRÜT SATIŞLAR"_s;
                r.currentTotal = amount("-0.5");
                break;
            default:
                r.code = u"  600"_s;
                r.description = u"YURT İÇİ SATIŞLAR"_s;
                r.previousDetail = amount("12.3");
                // For i = 2 this is 2000, which the row test reads as 2,000.00.
                r.currentDetail = Currency::fromUnits(i * 1000);
                break;
            }
            out << r;
        }
        return out;
    }

    // Kind 2 prints raw to the capture file and kind 1 prints the graphic PDF, as the tests below
    // use them.
    void print(uint8_t kind, const QList<IncomeStatementPrintRow> &r, const QString &notes = QString())
    {
        prnx p1, p2;
        PrintIncomeStatement(kind, p1, p2, r, notes);
    }

    // The capture's lines without the codes of condensed and bold print.
    QList<QByteArray> plainLines() const
    {
        // The control codes are removed so that widths and columns compare in printed characters.
        QList<QByteArray> lines = rawLines(readBytes(capture()));
        for (QByteArray &l : lines)
            l.replace("\x0F", "").replace("\x1BG", "").replace("\x1BH", "");
        return lines;
    }
};

TEST_F(IncomeStatementPrintTest, RawPagesAt66LinesMatchTheGoldenDump)
{
    // 60 rows: 54 fill page 1 and 6 go on page 2.
    print(2, rows(60));
    const QByteArray bytes = readBytes(capture());
    // The hex dump of every byte covers all that the line checks below do not.
    EXPECT_EQ(hexDump(bytes), goldenHex(u"income-statement-66"_s, bytes));
    const QList<QByteArray> lines = plainLines();
    // Page 2 holds only six rows but is still 66 lines long, so it is filled out to its foot.
    ASSERT_EQ(lines.size(), 2 * 66);
    // Six header lines, 54 rows, the rule as line 61, five blank lines.
    EXPECT_EQ(lines[0], " ");
    EXPECT_EQ(lines[1].trimmed(), lineprinterText(u"İşletme Ayrıntılı Gelir Tablosu"_s));
    EXPECT_EQ(lines[2].trimmed(), lineprinterText(u"DENEME TİCARET A.Ş. ( 2024 DÖNEMİ )"_s));
    // 119 spaces and the 11 characters of "Sayfa No :1" end at column 130, the printout's width.
    EXPECT_EQ(lines[3], QByteArray(119, ' ') + "Sayfa No :1");
    EXPECT_TRUE(lines[4].startsWith(lineprinterText(u"A ç ı k l a m a"_s))) << lines[4].toStdString();
    // The rule matches the column widths 46, 19, 21, 19 and 21 with one space between, 130 columns
    // in all.
    EXPECT_EQ(lines[5], QByteArray(46, '_') + ' ' + QByteArray(19, '_') + ' ' + QByteArray(21, '_') + ' '
                            + QByteArray(19, '_') + ' ' + QByteArray(21, '_'));
    // Index 60 comes after the 6 header lines and 54 rows.
    EXPECT_EQ(lines[60], lines[5]);
    for (int i = 61; i < 66; ++i)
        EXPECT_TRUE(lines[i].trimmed().isEmpty()) << i << ": " << lines[i].toStdString();
    EXPECT_EQ(lines[66 + 3].trimmed(), "Sayfa No :2");
    // Page 2: six header lines, the six remaining rows, then the rule at index 66 + 12.
    EXPECT_EQ(lines[66 + 6 + 6], lines[5]); // six rows, then the foot
}

TEST_F(IncomeStatementPrintTest, RowThatFillsThePageGetsTheFootAndNoEmptyPage)
{
    // Exactly 54 rows fill page 1: the foot follows them and no second page is started.
    print(2, rows(54));
    const QList<QByteArray> lines = plainLines();
    ASSERT_EQ(lines.size(), 66);
    EXPECT_EQ(lines[60].left(46), QByteArray(46, '_'));
}

TEST_F(IncomeStatementPrintTest, EachRowKindHasItsIndentAndFields)
{
    print(2, rows(3));
    const QList<QByteArray> lines = plainLines();
    ASSERT_GE(lines.size(), 9);
    // Columns: description 1-46, previous detail 48-66, previous total
    // 68-88, current detail 90-108, current total 110-130.
    const QByteArray subtotal = lines[6], group = lines[7], account = lines[8];
    EXPECT_EQ(subtotal.left(46), lineprinterText(u"NET SATIŞLAR"_s).leftJustified(46, ' '));
    // mid(67, 21) is columns 68 to 88; 1234567.5 prints with thousands separators and two
    // decimals.
    EXPECT_EQ(subtotal.mid(67, 21), QByteArray("1,234,567.50").rightJustified(21, ' '));
    EXPECT_EQ(subtotal.mid(109, 21), QByteArray(21, ' ')); // zero prints empty
    EXPECT_EQ(group.left(46), lineprinterText(u"  60-BRÜT SATIŞLAR"_s).leftJustified(46, ' '));
    // -0.5 prints as -.50, with no zero before the point.
    EXPECT_EQ(group.mid(109, 21), QByteArray("-.50").rightJustified(21, ' '));
    // Groups are indented by two spaces and accounts by four, the account's code being given with
    // two leading spaces.
    EXPECT_EQ(account.left(46), lineprinterText(u"    600-YURT İÇİ SATIŞLAR"_s).leftJustified(46, ' '));
    EXPECT_EQ(account.mid(47, 19), QByteArray("12.30").rightJustified(19, ' '));
    EXPECT_EQ(account.mid(89, 19), QByteArray("2,000.00").rightJustified(19, ' '));
    // Only the subtotal row is bold.
    const QList<QByteArray> raw = rawLines(readBytes(capture()));
    EXPECT_TRUE(raw[6].contains("\x1BG"));
    EXPECT_FALSE(raw[7].contains("\x1BG"));
    EXPECT_FALSE(raw[8].contains("\x1BG"));
}

TEST_F(IncomeStatementPrintTest, EmptyListPrintsNoPage)
{
    // An empty list writes nothing to the capture, not even a header page.
    print(2, {});
    EXPECT_TRUE(plainLines().isEmpty());
}

TEST_F(IncomeStatementPrintTest, GraphicPrintIsThePdfText)
{
    // The PDF is read back with pdftotext; without it the test is skipped, not failed.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF cannot be read back";
    print(1, rows(6));
    // The graphic print names its PDF after the print title and puts it in the home folder's
    // Documents.
    const QString path = documents() + u"İşletme Ayrıntılı Gelir Tablosu.pdf"_s;
    ASSERT_TRUE(QFileInfo::exists(path)) << dialogs.texts().join(u'|').toStdString();
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(u"DENEME TİCARET A.Ş. ( 2024 DÖNEMİ )"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"600-YURT İÇİ SATIŞLAR"_s)) << text.toStdString();
    EXPECT_EQ(text, goldenText(u"income-statement-graphic"_s, text));
}

TEST_F(IncomeStatementPrintTest, NotesFollowTheStatementWhenTheFileExists)
{
    // The notes file is looked up in the company's data folder by the name given to the print.
    writeBytes(dataDir() + gCompanyCode + u"/gelir.txt"_s, "Dipnot satiri bir\r\nikinci satir\r\n");
    // Yes answers the question whether to print the notes.
    dialogs.answer(vbYes);
    print(2, rows(3), u"gelir.txt"_s);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Dipnot Yazdırılsın mı ?"_s});
    const QByteArray bytes = readBytes(capture());
    EXPECT_TRUE(bytes.contains("Dipnot satiri bir")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("ikinci satir"));
    // No notes file: nothing is offered.
    dialogs.clear();
    // Removing the capture makes what is read afterwards come only from the second print.
    QFile::remove(capture());
    print(2, rows(3), u"yok.txt"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
