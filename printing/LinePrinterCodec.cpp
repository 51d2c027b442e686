// The line-printer encoding (tables in the header).
#include "printing/LinePrinterCodec.h"

#include "platform/Codepage1254.h"

namespace lineprinter {

namespace {

// The code page 857 byte of a Turkish letter, or 0 for any other character.
unsigned char turkishLetter(QChar c)
{
    // A 0 answer means the character is not one of these letters, so the caller tries the other
    // encodings next.
    switch (c.unicode()) {
    case u'Ç': return 0x80;
    case u'Ğ': return 0xA6;
    case u'Ö': return 0x99;
    case u'Ü': return 0x9A;
    case u'İ': return 0x98;
    case u'Ş': return 0x9E;
    case u'ç': return 0x87;
    case u'ğ': return 0xA7;
    case u'ö': return 0x94;
    case u'ü': return 0x81;
    case u'ı': return 0x8D;
    case u'ş': return 0x9F;
    default: return 0;
    }
}

bool isControl(QChar c)
{
    // Other_Control covers C0, DEL and C1, but not format characters.
    return c.category() == QChar::Other_Control; // C0, DEL and C1
}

QByteArray encode(const QString &text, bool controlsAsBlanks)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Printable ASCII is the same byte in both code pages: no look-up.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            out += char(c.unicode());
            continue;
        }
        // Without controlsAsBlanks, a control character falls through to the code page 1254
        // look-up and goes out as its own byte.
        if (controlsAsBlanks && isControl(c)) {
            out += ' ';
            continue;
        }
        if (const unsigned char b = turkishLetter(c)) {
            out += char(b);
            continue;
        }
        QByteArray one;
        // Only a single-byte result is taken; a failed or longer encoding prints as "?", one byte
        // either way, so a field keeps its width.
        if (cp1254::encode(QString(c), &one) && one.size() == 1)
            out += one;
        else
            out += '?';
    }
    return out;
}

} // namespace

QByteArray encodeText(const QString &text)
{
    return encode(text, true);
}

QByteArray encodeWithCodes(const QString &text)
{
    return encode(text, false);
}

QString printableText(const QString &text)
{
    QString out = text;
    // Each control character is replaced in place, so the length is unchanged.
    for (QChar &c : out)
        if (isControl(c))
            c = u' ';
    return out;
}

QByteArray styledField(const QString &text, bool bold, bool italic, bool underline)
{
    QByteArray out;
    // The closing codes come in reverse order of the opening ones, so the styles nest around the
    // text.
    if (underline)
        out += QByteArray("\x1B\x2D\x01", 3);
    if (italic)
        out += "\x1B\x34";
    if (bold)
        out += "\x1B\x47";
    out += encodeText(text);
    if (bold)
        out += "\x1B\x48";
    if (italic)
        out += "\x1B\x35";
    if (underline)
        out += QByteArray("\x1B\x2D\x00", 3);
    return out;
}

QByteArray dosLine(const QString &text, bool koyu, bool cift, bool italik, bool altcizgi,
                   bool condensed)
{
    QByteArray out;
    // A condensed line carries its own switch on and off, so each line stands alone.
    if (condensed)
        out += kSI;
    if (koyu)
        out += "\x1B\x45";
    if (cift)
        out += "\x1B\x47";
    if (italik)
        out += "\x1B\x34";
    if (altcizgi)
        out += QByteArray("\x1B\x2D\x01", 3);
    out += encodeText(text);
    if (koyu)
        out += "\x1B\x46";
    if (cift)
        out += "\x1B\x48";
    if (italik)
        out += "\x1B\x35";
    if (altcizgi)
        out += QByteArray("\x1B\x2D\x00", 3);
    if (condensed)
        out += kDC2;
    out += kCrLf;
    return out;
}

bool isNumberText(const QString &text)
{
    qsizetype i = 0;
    // A "-" is allowed only as the first character.
    if (i < text.size() && text[i] == u'-')
        ++i;
    bool digit = false, point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // A "," is accepted only before the ".": "1,234.5" passes, "1.2,3" and "1.2.3" fail, and
        // "-" or "" fail for want of a digit.
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u',' && !point)
            continue;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

QString fitField(const QString &text, int width, int align)
{
    if (width <= 0)
        return text;
    const int len = int(text.size());
    // Only an overlong number is replaced: "12,345.00" in 6 columns becomes "######", while
    // "12345" in 8 columns is padded as usual.
    if (len > width && isNumberText(text))
        return QString(width, u'#');
    if (align == AlignRight)
        return (QString(width, u' ') + text).right(width);
    if (align == AlignCentre && len <= width) {
        // For "abcd" in 7 columns, the pad is 1, which gives 6 characters.
        const QString pad((width - len) / 2, u' ');
        return pad + text + pad;
    }
    return (text + QString(width, u' ')).left(width);
}

} // namespace lineprinter
