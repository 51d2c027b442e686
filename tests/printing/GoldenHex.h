// Golden files of raw print streams: the bytes as a readable hex dump in
// tests/golden/, compared with what a test captured. Setting
// ZIDURARA_REGEN_GOLDEN=1 rewrites the golden file from the capture
// instead; the diff is then reviewed like code.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// 16 bytes a line: offset, the bytes in hex, and the printable ones.
inline QString hexDump(const QByteArray &bytes)
{
    QString out;
    for (qsizetype at = 0; at < bytes.size(); at += 16) {
        const QByteArray row = bytes.mid(at, 16);
        QString hex, text;
        for (qsizetype i = 0; i < 16; ++i) {
            if (i < row.size()) {
                const unsigned char b = static_cast<unsigned char>(row[i]);
                hex += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
                text += b >= 0x20 && b < 0x7F ? QChar(b) : QChar(u'.');
            } else {
                hex += QStringLiteral("   ");
            }
        }
        out += QStringLiteral("%1  %2 |%3|\n").arg(at, 6, 16, QLatin1Char('0')).arg(hex, text);
    }
    return out;
}

// The golden dump's path for name ("prnx-raw-job").
inline QString goldenPath(const QString &name)
{
    return QStringLiteral(ZIDURARA_TEST_DIR "/golden/") + name + QStringLiteral(".hex");
}

// The golden dump of name; with ZIDURARA_REGEN_GOLDEN=1 it is first
// rewritten from bytes.
inline QString goldenHex(const QString &name, const QByteArray &bytes)
{
    if (qEnvironmentVariable("ZIDURARA_REGEN_GOLDEN") == u"1") {
        QFile out(goldenPath(name));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(hexDump(bytes).toUtf8());
    }
    QFile in(goldenPath(name));
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("(no golden file %1)").arg(goldenPath(name));
    return QString::fromUtf8(in.readAll());
}
