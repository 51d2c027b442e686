// The leading-number reader (see the header). The number is read into its
// digits and the place of its point, so the text form is exact and the
// double is the correctly rounded value of that text.
#include "core/LeadingNumber.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A point further than this from the first digit that is not 0 leaves
// every double behind (above) or rounds the number to zero (below).
constexpr int64_t kPointReach = 400;
// An exponent is read up to this value and no further, which keeps the
// place of the point within 64 bits; beyond it the number has left the
// reach of a double on either side, however many zeros come before its
// first significant digit (a text holds fewer than 2^40 characters).
constexpr int64_t kExponentCap = int64_t(1) << 50;
// The whole digits of the largest double.
constexpr qsizetype kDoubleDigits = 309;

// The leading number as digits and the place of the point in them.
struct Number {
    bool negative = false;
    QString digits;    // whole and decimal digits together
    int64_t point = 0; // digits before the point (may lie outside digits)
};

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A "," at i is a thousands separator: the group before it (`group`
// digits, the first group when `first`) is a whole group and exactly three
// digits follow it.
bool isSeparator(const QString &t, qsizetype i, int group, bool first)
{
    if (t[i] != u',' || group == 0 || (first ? group > 3 : group != 3) || i + 3 >= t.size())
        return false;
    for (qsizetype k = i + 1; k <= i + 3; ++k)
        if (!isDigit(t[k]))
            return false;
    return i + 4 >= t.size() || !isDigit(t[i + 4]);
}

// False when the text does not begin with a number. Blanks, tabs and line
// feeds anywhere in the text are passed over, as Val does ("1 234" is
// 1234, "- 5" is -5).
bool readNumber(const QString &text, Number *n)
{
    QString t = text;
    t.removeIf([](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; });
    qsizetype i = 0;
    const qsizetype size = t.size();
    while (i < size && isBlank(t[i]))
        ++i;
    if (i < size && (t[i] == u'-' || t[i] == u'+')) {
        n->negative = t[i] == u'-';
        ++i;
    }
    int group = 0;
    bool first = true;
    while (i < size) {
        if (isDigit(t[i])) {
            n->digits += t[i++];
            ++group;
        } else if (isSeparator(t, i, group, first)) {
            first = false;
            group = 0;
            ++i;
        } else {
            break;
        }
    }
    n->point = n->digits.size();
    if (i < size && t[i] == u'.') {
        ++i;
        while (i < size && isDigit(t[i]))
            n->digits += t[i++];
    }
    if (n->digits.isEmpty())
        return false;
    // An exponent counts only with digits after its letter and sign.
    if (i < size && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        qsizetype j = i + 1;
        bool minus = false;
        if (j < size && (t[j] == u'-' || t[j] == u'+'))
            minus = t[j++] == u'-';
        int64_t exponent = 0;
        const qsizetype start = j;
        for (; j < size && isDigit(t[j]); ++j)
            exponent = std::min(exponent * 10 + (t[j].unicode() - u'0'), kExponentCap);
        if (j > start)
            n->point += minus ? -exponent : exponent;
    }
    // Zeros before the first significant digit change nothing: without
    // them the point's reach is measured from that digit, so a number
    // typed after 401 zeros is still that number ("000...05" is 5).
    qsizetype zeros = 0;
    while (zeros < n->digits.size() && n->digits[zeros] == u'0')
        ++zeros;
    n->digits.remove(0, zeros);
    n->point = n->digits.isEmpty() ? 0 : n->point - zeros;
    return true;
}

// The number as plain decimal text; empty when it lies beyond a double.
QString plainText(const Number &n)
{
    QString whole, fraction;
    if (n.point <= 0) {
        if (n.point < -kPointReach)
            return QStringLiteral("0");
        fraction = QString(qsizetype(-n.point), u'0') + n.digits;
    } else if (n.point >= n.digits.size()) {
        if (n.point > kPointReach)
            return QString();
        whole = n.digits + QString(qsizetype(n.point - n.digits.size()), u'0');
    } else {
        whole = n.digits.left(qsizetype(n.point));
        fraction = n.digits.mid(qsizetype(n.point));
    }
    qsizetype z = 0;
    while (z < whole.size() && whole[z] == u'0')
        ++z;
    whole.remove(0, z);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (whole.isEmpty() && fraction.isEmpty())
        return QStringLiteral("0");
    QString out = whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    if (whole.size() >= kDoubleDigits) {
        bool ok = false;
        if (!std::isfinite(QLocale::c().toDouble(out, &ok)) || !ok)
            return QString();
    }
    if (n.negative)
        out.prepend(u'-');
    return out;
}

} // namespace

QString LeadingNumberText(const QString &text)
{
    Number n;
    return readNumber(text, &n) ? plainText(n) : QString();
}

namespace {

// The plain text of the leading number; "0" when there is none, the empty
// text when it lies beyond a double.
QString leadingOrZero(const QString &text)
{
    Number n;
    return readNumber(text, &n) ? plainText(n) : QStringLiteral("0");
}

} // namespace

double LeadingNumber(const QString &text)
{
    const QString plain = LeadingNumberText(text);
    if (plain.isEmpty())
        return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(plain, &ok);
    return ok && std::isfinite(v) ? v : 0;
}

std::optional<int64_t> LeadingWholeNumber(const QString &text)
{
    const QString plain = leadingOrZero(text);
    if (plain.isEmpty())
        return std::nullopt;
    const bool negative = plain.startsWith(u'-');
    const QString magnitude = negative ? plain.mid(1) : plain;
    const qsizetype p = magnitude.indexOf(u'.');
    const QString whole = p < 0 ? magnitude : magnitude.left(p);
    const QString fraction = p < 0 ? QString() : magnitude.mid(p + 1);
    if (whole.size() > 19)
        return std::nullopt;
    const QByteArray digits = whole.toLatin1();
    uint64_t value = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc())
        return std::nullopt;
    // Round on the digits: above half up, below half down, exactly half to
    // the even whole number.
    if (!fraction.isEmpty()) {
        const QChar first = fraction[0];
        const bool moreThanHalf = first > u'5' || (first == u'5' && fraction.size() > 1);
        if (moreThanHalf || (first == u'5' && value % 2 == 1))
            ++value;
    }
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    if (value > limit)
        return std::nullopt;
    if (negative)
        return value == limit ? std::numeric_limits<int64_t>::min() : -int64_t(value);
    return int64_t(value);
}
