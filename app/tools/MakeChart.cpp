// zmakechart: the build step that writes the uniform chart of accounts
// tdhp.txt (92-byte code-page-1254 records, core/AccountTransferRecord.h)
// from its readable source data/tdhp.csv (UTF-8, one account a line:
// code;level;Turkish name;English name;group;nature;balance side; lines
// starting with "#" are comments). Refuses, with a non-zero exit, a line
// of the wrong shape, a field that does not fit its record or a code
// given twice, so a broken chart never ships.
//
//   zmakechart <tdhp.csv> <tdhp.txt>
#include "core/AccountTransferRecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zmakechart <tdhp.csv> <tdhp.txt>\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "zmakechart: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QTextStream stream(&in);
    stream.setEncoding(QStringConverter::Utf8);
    QList<AccountTransferRecord> records;
    QSet<QString> codes;
    int lineNo = 0;
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u';');
        if (f.size() != 7) {
            std::fprintf(stderr, "zmakechart: line %d: 7 fields expected\n", lineNo);
            return 1;
        }
        AccountTransferRecord r{f[0], f[1], f[2], f[3], f[4], f[5], f[6]};
        QByteArray bytes;
        QString error;
        if (!encodeAccountTransferRecord(r, &bytes, &error)) {
            std::fprintf(stderr, "zmakechart: line %d: %s\n", lineNo, qPrintable(error));
            return 1;
        }
        if (codes.contains(r.kod)) {
            std::fprintf(stderr, "zmakechart: line %d: code %s given twice\n", lineNo,
                         qPrintable(r.kod));
            return 1;
        }
        codes.insert(r.kod);
        records.append(r);
    }
    QString error;
    if (!writeAccountTransferFile(args[2], records, &error)) {
        std::fprintf(stderr, "zmakechart: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
