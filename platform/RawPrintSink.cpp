// The raw print sink over lp and the capture file.
#include "platform/RawPrintSink.h"

#include "platform/GraphicPrinter.h"

#include <QFile>
#include <QProcess>
#include "platform/SafeFile.h"
#include <QStringList>

namespace rawprint {

namespace {

struct Job {
    bool open = false;
    QString printer;
    QString title;
    QByteArray bytes;
};
Job g_job;

QString oneLine(QString s)
{
    for (QChar &c : s)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}

// Rewrites path as its old bytes followed by more, through a temporary
// file, so a failed append leaves the file as it was.
bool appendAtomically(const QString &path, const QByteArray &more)
{
    QByteArray all;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return false;
        all = old.readAll();
        old.close();
    }
    all += more;
    return writeWholeFile(path, all);
}

bool submitToCapture(const QString &file, const Job &job, QString *error)
{
    const QByteArray line = QByteArray::number(job.bytes.size()) + '\t'
                            + oneLine(job.printer).toUtf8() + '\t' + oneLine(job.title).toUtf8()
                            + '\n';
    if (!appendAtomically(file, job.bytes) || !appendAtomically(file + QStringLiteral(".jobs"), line)) {
        *error = QStringLiteral("Yazdırma işi %1 dosyasına yazılamadı.").arg(file);
        return false;
    }
    return true;
}

bool submitToLp(const Job &job, QString *error)
{
    QStringList args{QStringLiteral("-o"), QStringLiteral("raw")};
    if (!job.title.isEmpty())
        args << QStringLiteral("-t") << job.title;
    if (!job.printer.isEmpty())
        args << QStringLiteral("-d") << job.printer;
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    if (!lp.waitForStarted()) {
        *error = QStringLiteral("Yazdırma programı (lp) çalıştırılamadı.");
        return false;
    }
    lp.write(job.bytes);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(60000)) {
        lp.kill();
        lp.waitForFinished();
        *error = QStringLiteral("Yazıcı kuyruğu yanıt vermedi.");
        return false;
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString why = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        *error = QStringLiteral("Yazdırma işi yazıcıya gönderilemedi.")
                 + (why.isEmpty() ? QString() : u'\n' + why);
        return false;
    }
    return true;
}

} // namespace

QString captureFile()
{
    return qEnvironmentVariable("ZIDURARA_RAW_PRINT_FILE");
}

bool openJob(const QString &printer, const QString &title)
{
    if (g_job.open)
        return false;
    if (captureFile().isEmpty()) {
        const QStringList installed = installedPrinterNames();
        if (printer.isEmpty() ? installed.isEmpty() : !installed.contains(printer))
            return false;
    }
    g_job = Job{true, printer, title, QByteArray()};
    return true;
}

bool isJobOpen()
{
    return g_job.open;
}

void write(const QByteArray &bytes)
{
    if (g_job.open)
        g_job.bytes += bytes;
}

bool closeJob(QString *error)
{
    if (!g_job.open)
        return true;
    const Job job = g_job;
    g_job = Job{};
    const QString file = captureFile();
    return file.isEmpty() ? submitToLp(job, error) : submitToCapture(file, job, error);
}

void reset()
{
    g_job = Job{};
}

} // namespace rawprint
