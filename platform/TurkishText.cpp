// Turkish case mapping and collation on ICU. The collator is opened once
// per thread: ICU collators may be shared only for const use and the cost
// of opening one is high compared to a comparison.
#include "platform/TurkishText.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <memory>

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

} // namespace

namespace turkish {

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
