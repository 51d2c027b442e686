// Lets GoogleTest print Qt's text types in failure messages, and lets a
// test have printers installed without a print system.
#pragma once

#include "platform/GraphicPrinter.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << ']';
}

inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"';
    for (char c : b) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F)
            *os << c;
        else {
            static const char hex[] = "0123456789ABCDEF";
            *os << "\\x" << hex[u >> 4] << hex[u & 15];
        }
    }
    *os << '"';
}

inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << s.width() << 'x' << s.height();
}

inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

// The installed printers for the scope: names, default defaultName,
// answered in place of the print system's (which tests cannot reach).
// Nothing printed on them arrives anywhere: lp is refused.
class FakeInstalledPrinters {
public:
    explicit FakeInstalledPrinters(const QStringList &names, const QString &defaultName = QString())
    {
        printers::testing::fakeInstalledPrinters(names, defaultName);
    }
    ~FakeInstalledPrinters() { printers::testing::stopFakingPrinters(); }
    FakeInstalledPrinters(const FakeInstalledPrinters &) = delete;
    FakeInstalledPrinters &operator=(const FakeInstalledPrinters &) = delete;
};
