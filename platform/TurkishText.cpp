// Turkish case mapping and collation on ICU. The collator is opened once
// per thread: ICU collators may be shared only for const use and the cost
// of opening one is high compared to a comparison.
#include "platform/TurkishText.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include <QChar>

namespace {

using CaseFn = int32_t (*)(UChar *, int32_t, const UChar *, int32_t,
                           const char *, UErrorCode *);

QString mapCase(const QString &s, CaseFn fn)
{
    if (s.isEmpty())
        return s;
    QString out;
    int32_t cap = int32_t(s.size()) + 8;
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.resize(cap);
        UErrorCode err = U_ZERO_ERROR;
        int32_t n = fn(reinterpret_cast<UChar *>(out.data()), cap,
                       reinterpret_cast<const UChar *>(s.constData()),
                       int32_t(s.size()), "tr", &err);
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            cap = n;
            continue;
        }
        if (U_FAILURE(err))
            return s;
        out.resize(n);
        return out;
    }
    return s;
}

struct CollatorDeleter {
    void operator()(UCollator *c) const { ucol_close(c); }
};

UCollator *collator()
{
    thread_local std::unique_ptr<UCollator, CollatorDeleter> coll = [] {
        UErrorCode err = U_ZERO_ERROR;
        UCollator *c = ucol_open("tr", &err);
        if (U_FAILURE(err) || !c)
            qFatal("ICU cannot open the Turkish collator");
        ucol_setStrength(c, UCOL_SECONDARY);
        return std::unique_ptr<UCollator, CollatorDeleter>(c);
    }();
    return coll.get();
}

int sign(UCollationResult r)
{
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

// Turkish upper case of one character: one character for one, so that a
// folded text keeps its length and "?" still stands for one character.
void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Turkish upper case of one character: one character for one, so that a
// folded text keeps its length and "?" still stands for one character.
char32_t foldChar(char32_t c)
{
    if (c == U'i')
        return U'\u0130';
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') ? c - 32 : c;
    if (c == U'\u0131')
        return U'I';
    return QChar::toUpper(c);
}

void foldUtf8Impl(const unsigned char *s, int n, std::string &out)
{
    out.clear();
    out.reserve(size_t(n) + 8);
    for (int i = 0; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            if (b == 'i')
                out += "\xC4\xB0";
            else
                out += char(b >= 'a' && b <= 'z' ? b - 32 : b);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        if ((b & 0xE0) == 0xC0 && i + 1 < n) {
            len = 2;
            cp = char32_t(b & 0x1F) << 6 | (s[i + 1] & 0x3F);
        } else if ((b & 0xF0) == 0xE0 && i + 2 < n) {
            len = 3;
            cp = char32_t(b & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
        } else if ((b & 0xF8) == 0xF0 && i + 3 < n) {
            len = 4;
            cp = char32_t(b & 0x07) << 18 | char32_t(s[i + 1] & 0x3F) << 12
                 | char32_t(s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F);
        }
        bool valid = len > 0;
        for (int k = 1; valid && k < len; ++k)
            valid = (s[i + k] & 0xC0) == 0x80;
        if (!valid) {
            out += char(b);
            ++i;
            continue;
        }
        appendUtf8(out, foldChar(cp));
        i += len;
    }
}

} // namespace

namespace turkish {

void foldUtf8ForSearch(const char *text, int bytes, std::string &out)
{
    foldUtf8Impl(reinterpret_cast<const unsigned char *>(text), bytes, out);
}

QString foldForSearch(const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    std::string folded;
    foldUtf8Impl(reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), folded);
    return QString::fromUtf8(folded.data(), qsizetype(folded.size()));
}

QString foldForKey(const QString &s)
{
    QString folded = foldForSearch(s);
    folded.replace(QChar(0x0130), u'I');
    return folded;
}

QString toUpper(const QString &s)
{
    return mapCase(s, u_strToUpper);
}

QString toLower(const QString &s)
{
    return mapCase(s, u_strToLower);
}

int compare(const QString &a, const QString &b)
{
    return sign(ucol_strcoll(collator(),
                             reinterpret_cast<const UChar *>(a.constData()), int32_t(a.size()),
                             reinterpret_cast<const UChar *>(b.constData()), int32_t(b.size())));
}

int compareUtf8(const char *a, int lenA, const char *b, int lenB)
{
    UErrorCode err = U_ZERO_ERROR;
    UCollationResult r = ucol_strcollUTF8(collator(), a, lenA, b, lenB, &err);
    if (U_FAILURE(err)) {
        // Malformed UTF-8 cannot come from our own writes; fall back to
        // byte order so the collation stays a total order.
        int n = std::min(lenA, lenB);
        int c = std::memcmp(a, b, size_t(n));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return lenA < lenB ? -1 : (lenA > lenB ? 1 : 0);
    }
    return sign(r);
}

} // namespace turkish
