// Code page 1254 through ICU's converter, with the undefined bytes passed
// through as C1 controls so that foreign files round-trip byte for byte.
#include "platform/Codepage1254.h"

#include <unicode/ucnv.h>

#include <array>
#include <mutex>

namespace {

// Bytes 0x80..0x9F that code page 1254 leaves undefined.
bool isUndefinedByte(unsigned char b)
{
    return b == 0x81 || b == 0x8D || b == 0x8E || b == 0x8F || b == 0x90
        || b == 0x9D || b == 0x9E;
}

// The two mapping tables, built once from ICU's converter.
struct Tables {
    std::array<char16_t, 256> toUnicode{};
    // Unicode BMP -> byte; 0 marks "not encodable" except for U+0000.
    std::array<unsigned char, 65536> fromUnicode{};
    std::array<bool, 65536> encodable{};
};

const Tables &tables()
{
    static Tables t;
    static std::once_flag once;
    // std::call_once builds both tables on the first call from any thread; later calls only return
    // the finished tables.
    std::call_once(once, [] {
        UErrorCode err = U_ZERO_ERROR;
        UConverter *cnv = ucnv_open("windows-1254", &err);
        if (U_FAILURE(err) || !cnv)
            qFatal("ICU cannot open the windows-1254 converter");
        for (int b = 0; b < 256; ++b) {
            char16_t ch = char16_t(b);
            // Skipped bytes, and bytes ICU maps to nothing usable, keep ch equal to the byte
            // value, so they decode to the character of that code.
            if (!isUndefinedByte(static_cast<unsigned char>(b))) {
                char in = static_cast<char>(b);
                UChar out[4];
                UErrorCode e = U_ZERO_ERROR;
                // Resetting before each single-byte conversion keeps earlier conversions from
                // affecting this one.
                ucnv_reset(cnv);
                int32_t n = ucnv_toUChars(cnv, out, 4, &in, 1, &e);
                // ICU's substitution results (U+FFFD, U+001A) are rejected, so such bytes fall
                // back to the identity mapping.
                if (U_SUCCESS(e) && n == 1 && out[0] != 0xFFFD && out[0] != 0x1A)
                    ch = out[0];
            }
            t.toUnicode[b] = ch;
            // Both directions are filled from the same pair, so encoding inverts decoding for
            // every byte; characters never reached stay unencodable.
            t.fromUnicode[ch] = static_cast<unsigned char>(b);
            t.encodable[ch] = true;
        }
        ucnv_close(cnv);
    });
    return t;
}

} // namespace

namespace cp1254 {

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

QString decode(const char *bytes, qsizetype size)
{
    const Tables &t = tables();
    // Each byte yields exactly one UTF-16 unit, so the string has size units.
    QString s(size, Qt::Uninitialized);
    QChar *d = s.data();
    for (qsizetype i = 0; i < size; ++i)
        d[i] = QChar(t.toUnicode[static_cast<unsigned char>(bytes[i])]);
    return s;
}

bool encodeInto(QStringView text, char *out, qsizetype *badIndex)
{
    const Tables &t = tables();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Bytes before index i are already written to out when this fails.
        if (!t.encodable[c]) {
            if (badIndex)
                *badIndex = i;
            return false;
        }
        out[i] = static_cast<char>(t.fromUnicode[c]);
    }
    return true;
}

bool encode(const QString &text, QByteArray *out, qsizetype *badIndex)
{
    // One byte per character; *out is only assigned after every character has encoded.
    QByteArray r(text.size(), Qt::Uninitialized);
    if (!encodeInto(text, r.data(), badIndex)) {
        if (out)
            out->clear();
        return false;
    }
    if (out)
        *out = r;
    return true;
}

bool canEncode(const QString &text)
{
    // Runs the full encoding and discards the bytes.
    return encode(text, nullptr, nullptr);
}

} // namespace cp1254
