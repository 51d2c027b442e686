// Temporary print files on the raw print path.
#include "printing/PrintFile.h"

#include "core/RawPrint.h"
#include "platform/GraphicPrinter.h"
#include "platform/MessageSeam.h"
#include "platform/RawPrintSink.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

bool SubmitPrintFile(const QString &path)
{
    // Both failure paths use this lambda, so a file that cannot be opened and a file that breaks
    // off while being read show the same message.
    const auto unreadable = [&path] {
        MsgBox(QStringLiteral("Yazdırma dosyası okunamadı:\n%1").arg(QDir::toNativeSeparators(path)),
               vbExclamation);
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable();
        // The file is deleted even when it cannot be opened, so its ledger data never stays behind
        // after a failed run.
        QFile::remove(path);
        return false;
    }
    const QPrinter &p = currentPrinter();
    // Only a native printer passes its name; any other output format passes an empty name to
    // openJob.
    const QString printer = p.outputFormat() == QPrinter::NativeFormat ? p.printerName() : QString();
    if (!rawprint::openJob(printer, gPrintTitle)) {
        file.close();
        QFile::remove(path);
        MsgBox(QStringLiteral("Yazdırma işi başlatılamadı.\nSatır yazıcısı bulunamadı: yüklü bir "
                              "yazıcı yok."),
               vbExclamation);
        return false;
    }
    // Block by block: a whole book's file is never held in memory.
    while (!file.atEnd()) {
        // The file is read in blocks of 1 MiB, so memory use stays bounded whatever the file's
        // size.
        const QByteArray block = file.read(1024 * 1024);
        // A read error stops the loop, and the bytes after it are not sent.
        if (file.error() != QFileDevice::NoError)
            break;
        rawprint::write(block);
    }
    // The error state is read before close() so that closing cannot change it.
    const bool read = file.error() == QFileDevice::NoError;
    file.close();
    QFile::remove(path);
    if (!read) {
        rawprint::reset(); // a part of the file is not printed
        unreadable();
        return false;
    }
    QString error;
    // closeJob's message is shown only when it is non-empty.
    if (!rawprint::closeJob(&error)) {
        if (!error.isEmpty())
            MsgBox(error, vbExclamation);
        return false;
    }
    return true;
}
