// See AccountRules.h.
#include "accounts/AccountRules.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LeadingNumber.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/TurkishText.h"

#include <array>

LevelDigits CurrentLevelDigits()
{
    LevelDigits digits;
    for (int i = 0; i < 4 && i < gLevelStructure.size(); ++i) {
        const QChar c = gLevelStructure.at(i);
        if (c >= u'0' && c <= u'9')
            digits.d[i] = c.unicode() - u'0';
    }
    return digits;
}

bool HasLevelStructure()
{
    // Only the leading number counts, so a structure whose leading number is 0 or less gives false
    // and every code that is not three characters long becomes "M".
    return LeadingNumber(gLevelStructure) > 0;
}

QString AccountLevelOf(const QString &formattedCode)
{
    const qsizetype length = formattedCode.size();
    if (length == 3)
        return QStringLiteral("A");
    if (!HasLevelStructure())
        return QStringLiteral("M");
    // Example with structure "3220": a code of length 3+2+1 = 6 such as "100.01" gives "G", and a
    // code of length 3+2+2+2 = 9 such as "100.01.01" gives "M"; the three-character case has
    // already returned "A".
    const LevelDigits l = CurrentLevelDigits();
    // Each further level adds its digits and one separator.
    if (length == l.d[0] + l.d[1] + 1)
        return QStringLiteral("G");
    if (length == l.d[0] + l.d[1] + l.d[2] + 2)
        return QStringLiteral("M");
    if (length == l.d[0] + l.d[1] + l.d[2] + l.d[3] + 3)
        return QStringLiteral("T");
    // A code whose length matches no complete level, such as a level typed only in part, gets the
    // empty text.
    return QString();
}

QString AccountNatureOf(const QString &code)
{
    if (code.size() < 3)
        return QString();
    struct Range {
        const char16_t *from;
        const char16_t *to;
        const char16_t *nature;
    };
    // Bounds included; everything outside these ranges is an asset.
    static constexpr std::array<Range, 11> ranges{{
        {u"301", u"309", u"P"}, {u"321", u"409", u"P"}, {u"421", u"591", u"P"},
        {u"600", u"602", u"G"}, {u"640", u"649", u"G"}, {u"670", u"679", u"G"},
        {u"690", u"692", u"G"}, {u"610", u"639", u"I"}, {u"650", u"661", u"I"},
        {u"680", u"689", u"I"}, {u"700", u"799", u"I"},
    }};
    // Only the first three characters are compared, as text and with both bounds included. For
    // example, "335" falls in "321".."409" and gives "P", "620" gives "I", and "320" lies in no
    // range and gives "A".
    const QString head = code.left(3);
    for (const Range &r : ranges)
        if (head >= QString::fromUtf16(r.from) && head <= QString::fromUtf16(r.to))
            return QString::fromUtf16(r.nature);
    return QStringLiteral("A");
}

QString AccountGroupOf(const QString &code)
{
    return code.left(2);
}

QString ParentAccountOf(const QString &formattedCode, bool *ok)
{
    if (ok)
        *ok = true;
    // Prefixes are tried from the longest proper one down to one character. For "100.01.001",
    // "100.01.00" is tried first. The first prefix that is an account wins, and a code of one
    // character or none tries nothing.
    for (qsizetype n = formattedCode.size() - 1; n >= 1; --n) {
        const QString prefix = formattedCode.left(n);
        if (SeekAccount(prefix))
            return prefix;
        // A failed seek is not yet an error; only a failed move stops the walk, so "not an
        // account" and "could not read" stay apart.
        if (LastMoveFailed(gHesplanRs)) {
            if (ok)
                *ok = false;
            return QString();
        }
    }
    return QString();
}

QString AccountLetterCapitals(const QString &typed)
{
    QString out = turkish::toUpper(typed);
    // Under Turkish rules "i" becomes U+0130, which is mapped back to Latin "I" here.
    out.replace(u'\u0130', u'I');
    return out;
}
