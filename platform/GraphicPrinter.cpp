// The program-wide QPrinter and its PDF fallback.
#include "platform/GraphicPrinter.h"

#include "platform/MessageSeam.h"
#include "platform/OutputFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace {

std::unique_ptr<QPrinter> g_printer;
QString g_pdfTemp;  // the PDF being written, while a PDF job runs
QString g_pdfTitle; // its job's title

void dropPendingPdf()
{
    if (!g_pdfTemp.isEmpty())
        QFile::remove(g_pdfTemp);
    g_pdfTemp.clear();
    g_pdfTitle.clear();
}

} // namespace

QPrinter &currentPrinter()
{
    if (!g_printer)
        g_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *g_printer;
}

QStringList installedPrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

bool isPrinterInstalled()
{
    return !installedPrinterNames().isEmpty();
}

bool makePrinterCurrent(const QString &name)
{
    if (!installedPrinterNames().contains(name))
        return false;
    QPrinter &p = currentPrinter();
    const QPageLayout layout = p.pageLayout();
    const int copies = p.copyCount();
    p.setOutputFileName(QString());
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(name);
    p.setPageLayout(layout);
    p.setCopyCount(copies);
    return true;
}

bool beginGraphicPrint(const QString &title)
{
    dropPendingPdf();
    QPrinter &p = currentPrinter();
    p.setDocName(title);
    if (isPrinterInstalled()) {
        if (p.outputFormat() != QPrinter::NativeFormat || p.printerName().isEmpty()
            || !installedPrinterNames().contains(p.printerName())) {
            const QString def = QPrinterInfo::defaultPrinterName();
            makePrinterCurrent(def.isEmpty() ? installedPrinterNames().first() : def);
        }
        p.setDocName(title);
        return true;
    }
    QString error;
    const QString temp = output::newTemporaryDocument(QStringLiteral(".pdf"), &error);
    if (temp.isEmpty()) {
        MsgBox(QStringLiteral("Yüklü yazıcı yok ve PDF dosyası oluşturulamadı.\n%1").arg(error),
               vbExclamation);
        return false;
    }
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(temp);
    g_pdfTemp = temp;
    g_pdfTitle = title;
    return true;
}

bool endGraphicPrint(bool painted)
{
    if (g_pdfTemp.isEmpty())
        return painted;
    const QString temp = g_pdfTemp;
    const QString title = g_pdfTitle;
    g_pdfTemp.clear();
    g_pdfTitle.clear();
    currentPrinter().setOutputFileName(QString());
    if (!painted || QFileInfo(temp).size() == 0) {
        QFile::remove(temp);
        MsgBox(QStringLiteral("PDF dosyası yazılamadı."), vbExclamation);
        return false;
    }
    QString error;
    const QString path = output::publishDocument(
        temp, output::plainFileBase(title, QStringLiteral("Rapor")), QStringLiteral(".pdf"),
        &error);
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("PDF dosyası kaydedilemedi.\n%1").arg(error), vbExclamation);
        return false;
    }
    MsgBox(QStringLiteral("Yüklü yazıcı olmadığından çıktı PDF dosyası olarak kaydedildi:\n%1")
               .arg(QDir::toNativeSeparators(path)),
           vbInformation);
    return true;
}

void resetGraphicPrinter()
{
    dropPendingPdf();
    g_printer.reset();
}
