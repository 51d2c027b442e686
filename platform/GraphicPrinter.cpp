// The program-wide QPrinter and its PDF fallback.
#include "platform/GraphicPrinter.h"

#include "platform/MessageSeam.h"
#include "platform/OutputFiles.h"
#include "platform/SafeFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QTemporaryFile>

#include <memory>
#include <optional>

namespace {

std::unique_ptr<QPrinter> g_printer;
QString g_pdfTemp;  // the PDF being written, while a PDF job runs
QString g_pdfTitle; // its job's title
QString g_pdfFile;  // the PDF file chosen in the printer dialog
QString g_pdfTarget; // the file the running job writes: the chosen one or a new name beside it
// The files prints to a chosen PDF wrote in this run: none of them is
// replaced by a later print without asking.
QSet<QString> g_writtenPdfs;

// The installed printers as the print system last told them. Asking it is
// a round trip to CUPS, a second or more where it browses the network for
// printers, and one print job needs the answer several times (the dialog,
// the job's start and end, the raw sink). So the answer is kept for a
// while; the printer dialog asks afresh, so a printer installed meanwhile
// can be chosen at once.
constexpr int kPrinterListLifetimeMs = 60 * 1000;
struct PrinterList {
    QStringList names;
    QString defaultName;
    QDeadlineTimer expires{QDeadlineTimer::Forever};
    bool known = false;
};
PrinterList g_printers;
int g_printerQueries = 0;
// Printers a test put in place of the print system's answer.
std::optional<PrinterList> g_fakePrinters;

const PrinterList &printerList()
{
    if (g_fakePrinters)
        return *g_fakePrinters;
    if (!g_printers.known || g_printers.expires.hasExpired()) {
        g_printers.names = QPrinterInfo::availablePrinterNames();
        g_printers.defaultName = g_printers.names.isEmpty() ? QString()
                                                            : QPrinterInfo::defaultPrinterName();
        g_printers.expires.setRemainingTime(kPrinterListLifetimeMs);
        g_printers.known = true;
        ++g_printerQueries;
    }
    return g_printers;
}

void dropPendingPdf()
{
    if (!g_pdfTemp.isEmpty())
        QFile::remove(g_pdfTemp);
    g_pdfTemp.clear();
    g_pdfTitle.clear();
    g_pdfTarget.clear();
}

// A new empty temporary PDF beside the chosen file; empty with *error when
// its folder cannot be written.
QString temporaryBeside(const QString &target, QString *error)
{
    QTemporaryFile file(QFileInfo(target).absolutePath() + QStringLiteral("/.zidurara-XXXXXX.pdf"));
    file.setAutoRemove(false);
    if (!file.open()) {
        *error = file.errorString();
        return QString();
    }
    return file.fileName();
}

// The first name "<base> (2).pdf", "<base> (3).pdf" ... beside path
// that no file has.
QString nextFreeNameBeside(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath() + u'/';
    const QString base = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = folder + output::numberedName(base, n, ext);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// The file a print to the chosen PDF writes: the chosen file, unless a
// print of this run wrote it already and the user does not want it
// replaced; then a new name beside it, so no printout is lost unasked.
QString pdfTargetFor(const QString &chosen)
{
    if (!g_writtenPdfs.contains(chosen))
        return chosen;
    const int answer = MsgBox(
        QStringLiteral("%1\ndosyasına bu oturumda daha önce çıktı yazıldı.\n"
                       "Üzerine yazılsın mı?\n\n"
                       "Hayır: çıktı yanına yeni bir dosyaya yazılır.")
            .arg(QDir::toNativeSeparators(chosen)),
        vbYesNo | vbQuestion | vbDefaultButton2);
    return answer == vbYes ? chosen : nextFreeNameBeside(chosen);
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
    return printerList().names;
}

QString defaultPrinterName()
{
    return printerList().defaultName;
}

void forgetInstalledPrinters()
{
    g_printers = PrinterList();
}

bool isPrinterInstalled()
{
    return !installedPrinterNames().isEmpty();
}

bool makePrinterCurrent(const QString &name)
{
    if (!installedPrinterNames().contains(name))
        return false;
    g_pdfFile.clear();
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

void makePdfFileCurrent(const QString &path)
{
    g_pdfFile = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    QPrinter &p = currentPrinter();
    const QPageLayout layout = p.pageLayout();
    const int copies = p.copyCount();
    p.setOutputFileName(QString());
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPageLayout(layout);
    p.setCopyCount(copies);
}

QString currentPdfFile()
{
    return g_pdfFile;
}

bool beginGraphicPrint(const QString &title)
{
    dropPendingPdf();
    QPrinter &p = currentPrinter();
    p.setDocName(title);
    if (!g_pdfFile.isEmpty()) {
        // Painted aside and put in place whole, so the chosen file never
        // holds half a printout.
        const QString target = pdfTargetFor(g_pdfFile);
        QString error;
        const QString temp = temporaryBeside(target, &error);
        if (temp.isEmpty()) {
            MsgBox(QStringLiteral("PDF dosyası oluşturulamadı:\n%1\n%2")
                       .arg(QDir::toNativeSeparators(target), error),
                   vbExclamation);
            return false;
        }
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(temp);
        g_pdfTemp = temp;
        g_pdfTitle = title;
        g_pdfTarget = target;
        return true;
    }
    if (isPrinterInstalled()) {
        if (p.outputFormat() != QPrinter::NativeFormat || p.printerName().isEmpty()
            || !installedPrinterNames().contains(p.printerName())) {
            const QString def = defaultPrinterName();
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
    const QString target = g_pdfTarget;
    g_pdfTemp.clear();
    g_pdfTitle.clear();
    g_pdfTarget.clear();
    // Back on the installed printer for the next job. Without one the
    // printer stays a PDF one (every job names its own file): going back
    // would ask the print system for a default printer, a slow round trip.
    if (isPrinterInstalled())
        currentPrinter().setOutputFileName(QString());
    if (!painted || QFileInfo(temp).size() == 0) {
        QFile::remove(temp);
        MsgBox(QStringLiteral("PDF dosyası yazılamadı."), vbExclamation);
        return false;
    }
    if (!target.isEmpty()) {
        // Written whole and synced under the chosen name.
        QFile file(temp);
        const bool read = file.open(QIODevice::ReadOnly);
        const QByteArray bytes = read ? file.readAll() : QByteArray();
        const bool complete = read && file.error() == QFileDevice::NoError;
        file.close();
        QFile::remove(temp);
        durable::Outcome placed = durable::Outcome::Failed;
        if (!complete || !writeWholeFile(target, bytes, nullptr, &placed)) {
            MsgBox(QStringLiteral("PDF dosyası kaydedilemedi:\n%1")
                       .arg(QDir::toNativeSeparators(target)),
                   vbExclamation);
            return false;
        }
        g_writtenPdfs.insert(target);
        if (placed == durable::Outcome::NotDurable)
            MsgBox(output::notDurableText(target), vbExclamation);
        MsgBox(QStringLiteral("Çıktı PDF dosyasına yazıldı:\n%1").arg(QDir::toNativeSeparators(target)),
               vbInformation);
        return true;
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
    g_pdfFile.clear();
    g_writtenPdfs.clear();
    g_printer.reset();
    g_fakePrinters.reset();
    forgetInstalledPrinters();
}

namespace printers::testing {

void fakeInstalledPrinters(const QStringList &names, const QString &defaultName)
{
    PrinterList fake;
    fake.names = names;
    fake.defaultName = names.contains(defaultName) ? defaultName : QString();
    fake.known = true;
    g_fakePrinters = fake;
}

void stopFakingPrinters()
{
    g_fakePrinters.reset();
}

int systemQueries()
{
    return g_printerQueries;
}

} // namespace printers::testing
