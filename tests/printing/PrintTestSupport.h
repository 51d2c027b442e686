// Helpers of the printing tests: the raw capture file and PDF text.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

// The text of a PDF as pdftotext lays it out; empty when it cannot be read.
inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished() || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The lines of a raw stream, split at CR LF (the last, empty piece dropped).
inline QList<QByteArray> rawLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}
