// The raw print sink over lp and the capture file.
#include "platform/RawPrintSink.h"

#include "platform/Codepage1254.h"
#include "platform/GraphicPrinter.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace rawprint {

namespace {

struct Job {
    bool open = false;
    QString printer;
    QString title;
    QByteArray bytes;
    int pageLines = 0;
    bool toPdf = false; // no printer takes it: it becomes a graphic job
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

// The Turkish letter a line printer prints for a code page 857 byte, or
// none; the line-printer codec writes the twelve letters that way.
QChar turkishLetter(unsigned char b)
{
    switch (b) {
    case 0x80: return u'Ç';
    case 0xA6: return u'Ğ';
    case 0x99: return u'Ö';
    case 0x9A: return u'Ü';
    case 0x98: return u'İ';
    case 0x9E: return u'Ş';
    case 0x87: return u'ç';
    case 0xA7: return u'ğ';
    case 0x94: return u'ö';
    case 0x81: return u'ü';
    case 0x8D: return u'ı';
    case 0x9F: return u'ş';
    default: return QChar();
    }
}

// The lines a dot-matrix printer prints for bytes: ESC sequences, SI,
// DC2 and CR print nothing, LF ends a line.
QStringList printedLines(const QByteArray &bytes)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B) {
            // ESC and its letter; "ESC -" takes one byte more.
            if (i + 1 < bytes.size() && bytes[i + 1] == '-')
                ++i;
            ++i;
        } else if (b == '\n') {
            lines << line;
            line.clear();
        } else if (b < 0x20 || b == 0x7F) {
            // SI, DC2, CR: pitch and carriage, nothing printed
        } else if (const QChar c = turkishLetter(b); !c.isNull()) {
            line += c;
        } else {
            line += cp1254::decode(QByteArray(1, char(b)));
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// Paints the job's lines on the current printer, one line-printer page a
// page. False when that failed; the graphic printer has told the user.
bool submitToGraphic(const Job &job)
{
    const QStringList lines = printedLines(job.bytes);
    if (!beginGraphicPrint(job.title))
        return false;
    QPrinter &printer = currentPrinter();
    QPainter painter;
    if (!painter.begin(&printer)) {
        endGraphicPrint(false);
        return false;
    }
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    qsizetype columns = 80;
    for (const QString &l : lines)
        columns = std::max(columns, l.size());
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(10);
    // The size that puts the widest line and a page's lines on the page.
    const QFontMetricsF probe(font, &printer);
    double size = 10 * page.width() / (columns * probe.horizontalAdvance(u'M'));
    if (job.pageLines > 0)
        size = std::min(size, 10 * page.height() / (job.pageLines * probe.height()));
    font.setPointSizeF(std::max(size, 1.0));
    while (font.pointSizeF() > 1
           && QFontMetricsF(font, &printer).horizontalAdvance(QString(columns, u'M'))
                  > page.width())
        font.setPointSizeF(font.pointSizeF() * 0.98);
    const QFontMetricsF fm(font, &printer);
    const int perPage = job.pageLines > 0 ? job.pageLines
                                          : std::max(1, int(std::floor(page.height() / fm.height())));
    painter.setFont(font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int row = int(i % perPage);
        if (i > 0 && row == 0)
            printer.newPage();
        painter.drawText(QPointF(0, row * fm.height() + fm.ascent()), lines[i]);
    }
    return endGraphicPrint(painter.end());
}

} // namespace

QString captureFile()
{
    return qEnvironmentVariable("ZIDURARA_RAW_PRINT_FILE");
}

bool openJob(const QString &printer, const QString &title, int pageLines)
{
    if (g_job.open)
        return false;
    bool toPdf = false;
    if (captureFile().isEmpty()) {
        const QStringList installed = installedPrinterNames();
        if (installed.isEmpty() || (printer.isEmpty() && !currentPdfFile().isEmpty()))
            toPdf = true;
        else if (!printer.isEmpty() && !installed.contains(printer))
            return false;
    }
    g_job = Job{true, printer, title, QByteArray(), std::max(pageLines, 0), toPdf};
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
    if (job.toPdf) {
        error->clear();
        return submitToGraphic(job);
    }
    const QString file = captureFile();
    return file.isEmpty() ? submitToLp(job, error) : submitToCapture(file, job, error);
}

void reset()
{
    g_job = Job{};
}

} // namespace rawprint
