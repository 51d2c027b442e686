// The line-printer encoding: fitting a text into its field, the Turkish
// letters of code page 857, the style codes around a field, and texts
// whose control characters never reach a printer as commands.
#include "printing/LinePrinterCodec.h"
#include "printing/onizctl.h"
#include "printing/prnx.h"
#include "printing/wprint.h"
#include "printing/xgrid.h"

#include "PrintTestSupport.h"

#include "support/ZTest.h"

using namespace lineprinter;

// One row of the fitField table. The name becomes the test's suffix through the generator below,
// so each name must be unique and made only of letters, digits and underscores.
struct FitCase {
    const char *name;
    const char16_t *text;
    int width;
    int align;
    const char16_t *expected;
};

class FitFieldTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitFieldTest, FitsTheTextIntoItsField)
{
    const FitCase &c = GetParam();
    EXPECT_EQ(fitField(QString::fromUtf16(c.text), c.width, c.align), QString::fromUtf16(c.expected));
}

// A text longer than its width is cut from the end for left and centre, and from the front for
// right. Padding goes after, before or on both sides; for centre the odd blank is dropped, so "ab"
// in 5 gives one blank each side. A width of zero or less returns the text untouched, and an
// alignment of 7 acts as left. A text made of digits, commas and a point becomes width hashes
// instead of being cut, while "100-01-001" is cut like plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitFieldTest,
    ::testing::Values(
        FitCase{"LeftPadsWithBlanks", u"Kasa", 6, AlignLeft, u"Kasa  "},
        FitCase{"LeftKeepsTheFirstLetters", u"Öğrenç", 4, AlignLeft, u"Öğre"},
        FitCase{"RightPadsInFront", u"Kasa", 6, AlignRight, u"  Kasa"},
        FitCase{"RightKeepsTheLastLetters", u"Öğrenç", 4, AlignRight, u"renç"},
        FitCase{"CentreEvenPadding", u"ab", 6, AlignCentre, u"  ab  "},
        FitCase{"CentreOddPaddingIsOneShort", u"ab", 5, AlignCentre, u" ab "},
        FitCase{"CentreTooLongIsCutLikeLeft", u"MUAVİN DEFTERİ", 6, AlignCentre, u"MUAVİN"},
        FitCase{"OtherAlignmentIsLeft", u"ab", 4, 7, u"ab  "},
        FitCase{"WidthZeroKeepsTheText", u" ab ", 0, AlignRight, u" ab "},
        FitCase{"NegativeWidthKeepsTheText", u"ab", -3, AlignCentre, u"ab"},
        FitCase{"NumberThatFitsIsRightAligned", u"1,234.50", 10, AlignRight, u"  1,234.50"},
        FitCase{"NumberTooWideRightIsHashes", u"1,234,567.89", 8, AlignRight, u"########"},
        FitCase{"NumberTooWideLeftIsHashes", u"-12345", 4, AlignLeft, u"####"},
        FitCase{"NumberTooWideCentreIsHashes", u".50", 2, AlignCentre, u"##"},
        FitCase{"CodeWithDashesIsNoNumber", u"100-01-001", 6, AlignRight, u"01-001"}),
    [](const ::testing::TestParamInfo<FitCase> &info) { return std::string(info.param.name); });

TEST(LinePrinterCodec, TurkishLettersTakeTheirCodePage857Bytes)
{
    // Each letter becomes exactly one byte, so twelve letters give twelve bytes and the output is
    // as long as the input.
    EXPECT_EQ(encodeText(QStringLiteral("ÇĞÖÜİŞçğöüış")),
              QByteArray("\x80\xA6\x99\x9A\x98\x9E\x87\xA7\x94\x81\x8D\x9F"));
    // Other letters keep their code page 1254 byte; what it cannot hold is "?".
    EXPECT_EQ(encodeText(QStringLiteral("âîûA€") + QChar(0x0416)), QByteArray("\xE2\xEE\xFB" "A\x80?"));
}

TEST(LinePrinterCodec, BoldFieldIsWrappedInDoubleStrike)
{
    // The seven letters give exactly seven bytes between a two-byte opening code and a two-byte
    // closing code.
    EXPECT_EQ(styledField(QStringLiteral("Öğrenci"), true, false, false),
              QByteArray("\x1B\x47\x99\xA7\x72\x65\x6E\x63\x69\x1B\x48"));
}

TEST(LinePrinterCodec, UnderlineIsOutermostAndBoldInnermost)
{
    // The explicit length of 15 keeps the final zero byte, where the plain char-pointer QByteArray
    // constructor would stop. The closing codes come in the reverse order of the opening ones, so
    // the styles nest.
    EXPECT_EQ(styledField(QStringLiteral("a"), true, true, true),
              QByteArray("\x1B\x2D\x01\x1B\x34\x1B\x47" "a" "\x1B\x48\x1B\x35\x1B\x2D\x00", 15));
}

TEST(LinePrinterCodec, AWprintLineIsCompleteInItself)
{
    // Every code opened in front of the text is matched by closing codes after it, before the CR
    // LF, so nothing carries into the next line. The length of 23 again keeps the zero byte inside
    // the string.
    EXPECT_EQ(dosLine(QStringLiteral("İ"), true, true, true, true, true),
              QByteArray("\x0F\x1B\x45\x1B\x47\x1B\x34\x1B\x2D\x01\x98\x1B\x46\x1B\x48\x1B\x35\x1B\x2D\x00"
                         "\x12\r\n",
                         23));
    // With every flag off, only the text and CR LF are written, so an unset flag adds no bytes.
    EXPECT_EQ(dosLine(QStringLiteral(" "), false, false, false, false, false), QByteArray(" \r\n"));
}

TEST(LinePrinterCodec, ControlCharactersOfATextPrintAsBlanks)
{
    struct Case {
        const char *name;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"escape: reset printer", QStringLiteral("a\x1B@b"), "a @b"},
        {"escape: emphasized on", QStringLiteral("\x1B" "E"), " E"},
        {"form feed", QStringLiteral("Kira\fÖdeme"), "Kira \x99" "deme"},
        {"SI and DC2", QStringLiteral("\x0F" "x\x12"), " x "},
        {"CR, LF and tab", QStringLiteral("a\r\nb\tc"), "a  b c"},
        {"NUL and bell", QString(QChar(0)) + QStringLiteral("\a"), "  "},
        {"DEL", QStringLiteral("a\x7F"), "a "},
        {"C1 controls, the undefined bytes of code page 1254",
         QString(QChar(0x81)) + QChar(0x8D) + QChar(0x9B), "   "},
        {"printable neighbours stay", QStringLiteral(" ~€ÿ"), " ~\x80\xFF"},
    };
    // Each case is checked three ways. encodeText is checked alone. printableText must keep the
    // length, one character out for each in, so fields keep their widths. encodeWithCodes applied
    // to printableText's result must give the same bytes as encodeText.
    for (const Case &c : cases) {
        EXPECT_EQ(encodeText(c.text), c.bytes) << c.name;
        EXPECT_EQ(printableText(c.text).size(), c.text.size()) << c.name;
        EXPECT_EQ(encodeWithCodes(printableText(c.text)), c.bytes) << c.name;
    }
    // Fitted to a field, each control character is one blank column.
    EXPECT_EQ(styledField(fitField(QStringLiteral("a\x1B@"), 5, AlignRight), true, false, false),
              QByteArray("\x1B\x47  a @\x1B\x48"));
    // With only the last flag set, the form feed inside the text becomes one blank between the
    // line's own codes.
    EXPECT_EQ(dosLine(QStringLiteral("\x0C"), false, false, false, false, true),
              QByteArray("\x0F \x12\r\n"));
    // A caller's own codes pass where it asks for them.
    EXPECT_EQ(encodeWithCodes(QStringLiteral("\x0F\x0C\x12")), QByteArray("\x0F\x0C\x12"));
}

// Each test sends the raw print stream to a file in the test's temporary folder through
// ZIDURARA_RAW_PRINT_FILE, then reads the bytes back to check them.
class LinePrinterOutputTest : public ZTest {
protected:
    QString capture() const { return tempDir() + QStringLiteral("yazici.prn"); }
    void SetUp() override
    {
        ZTest::SetUp();
        // This is set after ZTest::SetUp, so tempDir is ready, and before the test body, so it is
        // in place before any printing starts.
        qputenv("ZIDURARA_RAW_PRINT_FILE", capture().toUtf8());
    }
    // A description as a transfer file may bring it: printer reset, form
    // feed, emphasized on, bell, a C1 control.
    static QString hostile()
    {
        return QStringLiteral("Kira\x1B@\x0C\x1B" "E\u00F6deme\a") + QChar(0x9B);
    }
    // What it prints as: each control character one blank.
    static QByteArray printed() { return QByteArray("Kira @  E\x94" "deme  "); }
    // The bytes left when the writers' own codes and line ends are taken
    // out: no control byte may remain.
    static QByteArray strayControls(QByteArray bytes)
    {
        // The page end comes first. Removing its single-byte parts first would leave its middle
        // form feed behind to be counted as stray. Sequences holding a zero byte are given their
        // lengths so they stay whole.
        static const QByteArray codes[] = {
            QByteArray("\x0F\x0C\x12\r\n", 5), // xgrid's page end
            QByteArray("\x1B\x2D\x01", 3), QByteArray("\x1B\x2D\x00", 3), "\x1B\x45", "\x1B\x46",
            "\x1B\x47", "\x1B\x48", "\x1B\x34", "\x1B\x35", "\x0F", "\x12", "\r\n"};
        for (const QByteArray &code : codes)
            bytes.replace(code, QByteArray());
        QByteArray stray;
        // Only bytes below 0x20 and DEL count as stray; bytes of 0x80 and above are code page
        // letters and pass.
        for (char b : bytes)
            if (uchar(b) < 0x20 || uchar(b) == 0x7F)
                stray += b;
        return stray;
    }
};

TEST_F(LinePrinterOutputTest, PrnxRawFieldsCarryNoCommandsOfTheirText)
{
    prnx prnx1;
    ASSERT_TRUE(prnx1.OpenPrinter(2, QString(), true));
    prnx1.YeniSayfa();
    prnx1.Lprint(hostile(), 20, false, 0, true, true, true);
    prnx1.Lprint(hostile(), 0, true);
    prnx1.SayfaBitti(false);
    prnx1.ClosePrinter();
    const QByteArray bytes = readBytes(capture());
    // hostile() is sixteen characters, so the width-20 field gets four trailing blanks before its
    // closing codes. The width-0 call then writes the sixteen blanked characters on the same raw
    // line with no codes of its own.
    EXPECT_EQ(rawLines(bytes).value(0),
              "\x0F\x1B\x2D\x01\x1B\x34\x1B\x47" + printed() + "    \x1B\x48\x1B\x35"
                  + QByteArray("\x1B\x2D\x00", 3) + printed());
    // Apart from the exact first line, the whole file, page codes included, must hold no control
    // byte other than the writers' own.
    EXPECT_EQ(strayControls(bytes), QByteArray());
}

TEST_F(LinePrinterOutputTest, WprintLinesCarryNoCommandsOfTheirText)
{
    wprint w;
    w.Add(QStringLiteral("a"), QStringLiteral("Açıklama"), 20, 20, 20, 20, 20);
    w.Caption(QStringLiteral("Rapor\x0C"));
    w.ListDateOk(false);
    w.Listmyfirm(false);
    w.ListAck1(true);
    // The hostile text goes in through Ack1, a Bilgi cell and DosYaz, so at least three clean
    // copies are expected below.
    w.Ack1(hostile());
    w.ListAck2(false);
    w.ListPageNr(false);
    w.PrinterSatir(12);
    w.OpenPrinter(2);
    w.Bilgi(0, hostile());
    w.Lprint();
    w.DosYaz(hostile(), true);
    w.ClosePrinter();
    const QByteArray bytes = readBytes(capture());
    // The hex dump in the failure message shows the bytes when fewer than three clean copies
    // appear.
    EXPECT_GE(bytes.count(printed()), 3) << bytes.toHex(' ').constData();
    EXPECT_EQ(strayControls(bytes), QByteArray());
    // No form feed may appear at all: the caption's own form feed must be printed as a blank.
    EXPECT_FALSE(bytes.contains('\x0C'));
}

TEST_F(LinePrinterOutputTest, XgridPrintFileKeepsOnlyItsOwnCodes)
{
    QWidget host;
    host.setWindowTitle(QStringLiteral("Cari\x1B@"));
    xgrid *g = new xgrid(&host);
    g->AddColons(QStringLiteral("Açıklama\x0C"), 140, 0, 0, 20);
    g->NewPage(hostile(), hostile());
    g->CreateRow();
    g->Add(0, hostile());
    g->yazdosprint();
    const QByteArray bytes = readBytes(capture());
    const QList<QByteArray> lines = rawLines(bytes);
    ASSERT_EQ(lines.size(), 9);
    // "Cari" is upper-cased the Turkish way, so its i becomes the dotted capital, byte 0x98 as in
    // the dosLine test. The escape before @ prints as one blank.
    EXPECT_EQ(lines[1], QByteArray("\x1B\x47\x0F        CAR\x98 @        \x12\x1B\x48"));
    EXPECT_TRUE(lines[3].contains(printed()));
    EXPECT_TRUE(lines[5].startsWith("\x1B\x47\x0F" "A\x87\x8Dklama ")) << lines[5].constData();
    EXPECT_TRUE(lines[7].contains(printed()));
    EXPECT_EQ(lines[8], QByteArray("\x0F\x0C\x12", 3)); // the page end xgrid writes itself
    // The only form feed in the file is the page end's own; those in the column name and in the
    // texts were blanked.
    EXPECT_EQ(bytes.count('\x0C'), 1);
    EXPECT_EQ(strayControls(bytes), QByteArray());
}

TEST_F(LinePrinterOutputTest, PreviewPrintFileCarriesNoCommandsOfItsLines)
{
    onizctl o;
    o.Add(hostile(), 1);
    o.Add(hostile());
    ASSERT_TRUE(o.OpenDosPrint());
    o.PrinterCondenced(true);
    // SendPrinter is called for each index from 0 up to GetSatir, between OpenDosPrint and
    // CloseDosPrint; that sequence writes the file and hands it over.
    for (int i = 0; i < o.GetSatir(); ++i)
        EXPECT_TRUE(o.SendPrinter(i));
    o.CloseDosPrint();
    const QList<QByteArray> lines = rawLines(readBytes(capture()));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "\x0F\x1B\x45" + printed() + "\x1B\x46\x12");
    EXPECT_EQ(lines[1], "\x0F" + printed() + "\x12");
}
