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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("Yazdırma dosyası okunamadı:\n%1").arg(QDir::toNativeSeparators(path)),
               vbExclamation);
        QFile::remove(path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    const bool read = file.error() == QFileDevice::NoError;
    file.close();
    QFile::remove(path);
    if (!read) {
        MsgBox(QStringLiteral("Yazdırma dosyası okunamadı:\n%1").arg(QDir::toNativeSeparators(path)),
               vbExclamation);
        return false;
    }
    const QPrinter &p = currentPrinter();
    const QString printer = p.outputFormat() == QPrinter::NativeFormat ? p.printerName() : QString();
    if (!rawprint::openJob(printer, gPrintTitle)) {
        MsgBox(QStringLiteral("Yazdırma işi başlatılamadı.\nSatır yazıcısı bulunamadı: yüklü bir "
                              "yazıcı yok."),
               vbExclamation);
        return false;
    }
    rawprint::write(bytes);
    QString error;
    if (!rawprint::closeJob(&error)) {
        if (!error.isEmpty())
            MsgBox(error, vbExclamation);
        return false;
    }
    return true;
}
