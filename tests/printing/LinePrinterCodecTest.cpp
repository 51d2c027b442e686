// The line-printer encoding: fitting a text into its field, the Turkish
// letters of code page 857 and the style codes around a field.
#include "printing/LinePrinterCodec.h"

#include "support/ZTest.h"

using namespace lineprinter;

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
    EXPECT_EQ(encodeText(QStringLiteral("ÇĞÖÜİŞçğöüış")),
              QByteArray("\x80\xA6\x99\x9A\x98\x9E\x87\xA7\x94\x81\x8D\x9F"));
    // Other letters keep their code page 1254 byte; what it cannot hold is "?".
    EXPECT_EQ(encodeText(QStringLiteral("âîûA€") + QChar(0x0416)), QByteArray("\xE2\xEE\xFB" "A\x80?"));
}

TEST(LinePrinterCodec, BoldFieldIsWrappedInDoubleStrike)
{
    EXPECT_EQ(styledField(QStringLiteral("Öğrenci"), true, false, false),
              QByteArray("\x1B\x47\x99\xA7\x72\x65\x6E\x63\x69\x1B\x48"));
}

TEST(LinePrinterCodec, UnderlineIsOutermostAndBoldInnermost)
{
    EXPECT_EQ(styledField(QStringLiteral("a"), true, true, true),
              QByteArray("\x1B\x2D\x01\x1B\x34\x1B\x47" "a" "\x1B\x48\x1B\x35\x1B\x2D\x00", 15));
}

TEST(LinePrinterCodec, AWprintLineIsCompleteInItself)
{
    EXPECT_EQ(dosLine(QStringLiteral("İ"), true, true, true, true, true),
              QByteArray("\x0F\x1B\x45\x1B\x47\x1B\x34\x1B\x2D\x01\x98\x1B\x46\x1B\x48\x1B\x35\x1B\x2D\x00"
                         "\x12\r\n",
                         23));
    EXPECT_EQ(dosLine(QStringLiteral(" "), false, false, false, false, false), QByteArray(" \r\n"));
}
