// The BA/BS tracking code read from a note and composed again.
#include "declarations/BabsCode.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(BabsCodeTest, ReadAndCompose)
{
    // Composing gives S or A by side, the account padded to 15 characters, "&" and then the
    // document, so empty parts give "S" plus 15 blanks plus "&". Only the first & splits, and a
    // note that cannot be read keeps bsSide true.
    const struct {
        const char *name;
        QString note;
        bool read, bs;
        QString account, document;
        QString composed; // of the parts read, trimmed
    } cases[] = {
        {"BS code", u"S120-01-001     &A-123"_s, true, true, u"120-01-001     "_s, u"A-123"_s,
         u"S120-01-001     &A-123"_s},
        {"BA code", u"A320-01-005     &F9"_s, true, false, u"320-01-005     "_s, u"F9"_s,
         u"A320-01-005     &F9"_s},
        {"blanks around", u"  S120-01-001     &A-123  "_s, true, true, u"120-01-001     "_s,
         u"A-123"_s, u"S120-01-001     &A-123"_s},
        {"four characters", u"S1&2"_s, false, true, {}, {}, u"S               &"_s},
        {"empty", {}, false, true, {}, {}, u"S               &"_s},
        {"free note", u"FATURA"_s, true, false, {}, {}, u"A               &"_s},
        {"document after the first &", u"S120&A&B"_s, true, true, u"120"_s, u"A&B"_s,
         u"S120            &A&B"_s},
        {"& first", u"&ABCDE"_s, true, false, {}, u"ABCDE"_s, u"A               &ABCDE"_s},
    };
    // Composing the parts just read checks that reading and composing agree.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BabsCodeParts p = ReadBabsCode(c.note);
        EXPECT_EQ(p.read, c.read);
        EXPECT_EQ(p.bsSide, c.bs);
        EXPECT_EQ(p.account, c.account);
        EXPECT_EQ(p.document, c.document);
        EXPECT_EQ(ComposeBabsCode(p.bsSide, p.account, p.document), c.composed);
    }
}

TEST(BabsCodeTest, LongestPartsGive38Characters)
{
    // One side letter, 15 account characters, "&" and 21 document characters make 38.
    const QString code = ComposeBabsCode(true, u"120-01-001-0001"_s, u"ABCDEFGHIJKLMNOPQRSTU"_s);
    EXPECT_EQ(code, u"S120-01-001-0001&ABCDEFGHIJKLMNOPQRSTU"_s);
    EXPECT_EQ(code.size(), 38);
    // An account longer than 15 characters is cut.
    EXPECT_EQ(ComposeBabsCode(false, u"  120-01-001-00012 "_s, u" X "_s), u"A120-01-001-0001&X"_s);
}

} // namespace
