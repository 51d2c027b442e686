// Raw printing on the raw print sink.
#include "core/RawPrint.h"

#include "platform/Codepage1254.h"
#include "platform/GraphicPrinter.h"
#include "platform/MessageSeam.h"
#include "platform/RawPrintSink.h"

#include <QPrinter>

QString gPrintTitle;

bool OpenRawPrinter(int pageLines)
{
    if (rawprint::isJobOpen())
        CloseRawPrinter();
    // The PDF stand-in is no printer: raw bytes need a real one.
    const QPrinter &p = currentPrinter();
    const QString name = p.outputFormat() == QPrinter::NativeFormat ? p.printerName() : QString();
    return rawprint::openJob(name, gPrintTitle, pageLines);
}

void RawPrint(const QString &text)
{
    QByteArray bytes;
    if (!cp1254::encode(text, &bytes)) {
        bytes.clear();
        for (QChar c : text) {
            QByteArray b;
            bytes += cp1254::encode(QString(c), &b) ? b : QByteArray("?");
        }
    }
    rawprint::write(bytes);
}

// A raw stream has no page structure of its own: the caller's line
// counting and feeds make the pages, as on the line printer.
void RawStartPage() {}
void RawEndPage() {}

void CloseRawPrinter()
{
    QString error;
    if (!rawprint::closeJob(&error) && !error.isEmpty())
        MsgBox(error, vbExclamation);
}

void resetRawPrinting()
{
    rawprint::reset();
    gPrintTitle.clear();
}
