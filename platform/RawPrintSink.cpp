// The raw print sink over lp and the capture file.
#include "platform/RawPrintSink.h"

#include "platform/Codepage1254.h"
#include "platform/GraphicPrinter.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rawprint {

namespace {

// Bytes are collected this far before they go to the spool file.
constexpr qsizetype kBufferBytes = 256 * 1024;
constexpr qint64 kCopyBytes = 1024 * 1024;

// A job's bytes go to a spool file as they come, never all held in
// memory: beside the capture file (so a first job is renamed into place),
// or in the temporary folder for lp and the PDF stand-in.
struct Job {
    bool open = false;
    QString printer;
    QString title;
    int pageLines = 0;
    bool toPdf = false; // no printer takes it: it becomes a graphic job
    int fd = -1;        // the spool file
    QString spool;
    QByteArray buffer;  // not yet in the spool file
    qint64 size = 0;    // bytes of the job
    bool failed = false; // the spool file could not be made or written
};
Job g_job;

QString oneLine(QString s)
{
    for (QChar &c : s)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}

void flushBuffer(Job &job)
{
    if (job.buffer.isEmpty())
        return;
    if (!job.failed && !durable::writeAll(job.fd, job.buffer))
        job.failed = true;
    job.buffer.clear();
}

// Ends the spool file and removes it.
void dropSpool(Job &job)
{
    if (job.fd >= 0)
        ::close(job.fd);
    job.fd = -1;
    if (!job.spool.isEmpty())
        ::unlink(QFile::encodeName(job.spool).constData());
    job.spool.clear();
    job.buffer.clear();
}

// Rewrites path as its old bytes followed by more, through a temporary
// file, so a failed append leaves the file as it was. For small files.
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

// Appends the spool file (read from its start) to the file at path,
// block by block; on a failure the file is cut back to its old end.
bool appendSpoolTo(int spool, const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    bool ok = ::lseek(spool, 0, SEEK_SET) == 0;
    QByteArray block(kCopyBytes, Qt::Uninitialized);
    while (ok) {
        const ssize_t n = ::read(spool, block.data(), size_t(block.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = durable::writeAll(fd, QByteArray::fromRawData(block.constData(), n));
    }
    ok = ok && durable::syncFile(fd, path);
    if (!ok && ::ftruncate(fd, st.st_size) == 0)
        durable::syncFile(fd, path);
    return ::close(fd) == 0 && ok;
}

// The spool file becomes the capture file when there is none yet (no
// copy); otherwise it is appended to it. Then the job's line in the side
// file.
bool submitToCapture(const QString &file, Job &job, QString *error)
{
    const QByteArray line = QByteArray::number(job.size) + '\t' + oneLine(job.printer).toUtf8()
                            + '\t' + oneLine(job.title).toUtf8() + '\n';
    bool ok = durable::syncFile(job.fd, job.spool);
    if (ok) {
        // The spool file's lock (durable::createTemporaryFor) is held by a
        // second descriptor until the file has its name.
        const bool fresh = !QFileInfo::exists(file);
        const int keeper = fresh ? ::dup(job.fd) : -1;
        if (fresh && ::close(job.fd) == 0) {
            job.fd = -1;
            if (durable::renameNew(job.spool, file))
                job.spool.clear();
        }
        if (keeper >= 0)
            ::close(keeper);
        if (!job.spool.isEmpty()) {
            // Appended instead: the capture file exists, or appeared
            // meanwhile.
            if (job.fd < 0)
                job.fd = ::open(QFile::encodeName(job.spool).constData(), O_RDONLY | O_CLOEXEC);
            ok = job.fd >= 0 && appendSpoolTo(job.fd, file);
        }
    }
    dropSpool(job);
    if (!ok || !appendAtomically(file + QStringLiteral(".jobs"), line)) {
        *error = QStringLiteral("Yazdırma işi %1 dosyasına yazılamadı.").arg(file);
        return false;
    }
    return true;
}

// lp reads the spool file itself and has sent it to the queue when it
// ends; only then is the file removed.
bool submitToLp(Job &job, QString *error)
{
    ::close(job.fd);
    job.fd = -1;
    QStringList args{QStringLiteral("-o"), QStringLiteral("raw")};
    if (!job.title.isEmpty())
        args << QStringLiteral("-t") << job.title;
    if (!job.printer.isEmpty())
        args << QStringLiteral("-d") << job.printer;
    args << job.spool;
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    bool ok = false;
    if (!lp.waitForStarted()) {
        *error = QStringLiteral("Yazdırma programı (lp) çalıştırılamadı.");
    } else if (!lp.waitForFinished(60000)) {
        lp.kill();
        lp.waitForFinished();
        *error = QStringLiteral("Yazıcı kuyruğu yanıt vermedi.");
    } else if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString why = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        *error = QStringLiteral("Yazdırma işi yazıcıya gönderilemedi.")
                 + (why.isEmpty() ? QString() : u'\n' + why);
    } else {
        ok = true;
    }
    dropSpool(job);
    return ok;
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

// What a dot-matrix printer prints for a stream of bytes, fed in blocks,
// as lines and page ends: ESC sequences, SI, DC2 and CR print nothing, LF
// ends a line, FF ends the page (a line begun before it is ended first).
class PrintedLines {
public:
    using LineSink = std::function<void(const QString &)>;
    using PageEndSink = std::function<void()>;

    explicit PrintedLines(LineSink line, PageEndSink pageEnd = {})
        : m_line(std::move(line)), m_pageEnd(std::move(pageEnd))
    {
        for (int b = 0x20; b < 0x100; ++b) {
            const QChar c = turkishLetter(uchar(b));
            if (b != 0x7F)
                m_char[b] = c.isNull() ? cp1254::decode(QByteArray(1, char(b))) : QString(c);
        }
    }

    void feed(const char *data, qsizetype size)
    {
        for (qsizetype i = 0; i < size; ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (m_skip == kAfterEsc) {
                // ESC and its letter; "ESC -" takes one byte more.
                m_skip = b == '-' ? kOneMore : kNone;
            } else if (m_skip == kOneMore) {
                m_skip = kNone;
            } else if (b == 0x1B) {
                m_skip = kAfterEsc;
            } else if (b == '\n') {
                m_line(m_text);
                m_text.clear();
            } else if (b == '\f') {
                if (!m_text.isEmpty())
                    m_line(m_text);
                m_text.clear();
                if (m_pageEnd)
                    m_pageEnd();
            } else if (b < 0x20 || b == 0x7F) {
                // SI, DC2, CR: pitch and carriage, nothing printed
            } else {
                m_text += m_char[b];
            }
        }
    }

    void finish()
    {
        if (!m_text.isEmpty())
            m_line(m_text);
        m_text.clear();
        m_skip = kNone;
    }

private:
    enum Skip { kNone, kAfterEsc, kOneMore };
    LineSink m_line;
    PageEndSink m_pageEnd;
    QString m_char[256]; // what each printable byte prints
    QString m_text;
    Skip m_skip = kNone;
};

// Hands the spool file's printed lines to line and its page ends to
// pageEnd, reading it block by block.
bool readPrintedLines(int fd, const PrintedLines::LineSink &line,
                      const PrintedLines::PageEndSink &pageEnd = {})
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    PrintedLines lines(line, pageEnd);
    QByteArray block(kCopyBytes, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), size_t(block.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        lines.feed(block.constData(), n);
    }
    lines.finish();
    return true;
}

// Paints the job's lines on the current printer, one line-printer page a
// page: a page ends after its pageLines lines or at a form feed, whichever
// comes first; a form feed on a page still empty (right after a full page,
// or a second one in a row) starts no blank page. The spool file is read
// twice, first for the widest line, then to paint. False when that failed;
// the graphic printer has told the user.
bool submitToGraphic(Job &job)
{
    qsizetype columns = 80;
    if (!readPrintedLines(job.fd, [&columns](const QString &l) {
            columns = std::max(columns, l.size());
        })) {
        dropSpool(job);
        return false;
    }
    if (!beginGraphicPrint(job.title)) {
        dropSpool(job);
        return false;
    }
    QPrinter &printer = currentPrinter();
    QPainter painter;
    if (!painter.begin(&printer)) {
        dropSpool(job);
        endGraphicPrint(false);
        return false;
    }
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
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
    int row = 0; // lines on the page being painted; perPage: the page has ended
    const bool read = readPrintedLines(
        job.fd,
        [&](const QString &l) {
            if (row == perPage) {
                printer.newPage();
                row = 0;
            }
            painter.drawText(QPointF(0, row * fm.height() + fm.ascent()), l);
            ++row;
        },
        [&] {
            if (row > 0)
                row = perPage; // the next line begins a new page
        });
    dropSpool(job);
    if (!read) {
        printer.abort();
        painter.end();
        endGraphicPrint(false);
        return false;
    }
    return endGraphicPrint(painter.end());
}

// Makes the job's spool file; a job without one is failed and says so
// when it closes.
void openSpool(Job &job)
{
    const QString capture = captureFile();
    if (!capture.isEmpty() && !job.toPdf) {
        job.fd = durable::createTemporaryFor(capture, &job.spool);
    } else {
        QByteArray name = QFile::encodeName(
            QFileInfo(QDir::tempPath() + QStringLiteral("/zidurara-yazdir-XXXXXX")).absoluteFilePath());
        job.fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (job.fd >= 0)
            job.spool = QFile::decodeName(name);
    }
    if (job.fd < 0) {
        job.spool.clear();
        job.failed = true;
    }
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
    // A PDF file chosen in the printer dialog takes every job until the
    // next choice, whatever printer the job names: the printer's name stays
    // the last one chosen while the PDF is current.
    bool toPdf = false;
    if (captureFile().isEmpty()) {
        const QStringList installed = installedPrinterNames();
        if (installed.isEmpty() || !currentPdfFile().isEmpty())
            toPdf = true;
        else if (!printer.isEmpty() && !installed.contains(printer))
            return false;
    }
    g_job = Job{};
    g_job.open = true;
    g_job.printer = printer;
    g_job.title = title;
    g_job.pageLines = std::max(pageLines, 0);
    g_job.toPdf = toPdf;
    openSpool(g_job);
    return true;
}

bool isJobOpen()
{
    return g_job.open;
}

void write(const QByteArray &bytes)
{
    if (!g_job.open)
        return;
    g_job.size += bytes.size();
    if (g_job.buffer.isEmpty() && bytes.size() >= kBufferBytes) {
        if (!g_job.failed && !durable::writeAll(g_job.fd, bytes))
            g_job.failed = true;
        return;
    }
    if (g_job.buffer.capacity() < kBufferBytes)
        g_job.buffer.reserve(kBufferBytes);
    g_job.buffer += bytes;
    if (g_job.buffer.size() >= kBufferBytes)
        flushBuffer(g_job);
}

bool closeJob(QString *error)
{
    if (!g_job.open)
        return true;
    Job job = std::move(g_job);
    g_job = Job{};
    flushBuffer(job);
    const QString file = captureFile();
    if (job.failed) {
        dropSpool(job);
        *error = job.toPdf || file.isEmpty()
                     ? QStringLiteral("Yazdırma işi geçici dosyaya yazılamadı.")
                     : QStringLiteral("Yazdırma işi %1 dosyasına yazılamadı.").arg(file);
        return false;
    }
    if (job.toPdf) {
        error->clear();
        return submitToGraphic(job);
    }
    return file.isEmpty() ? submitToLp(job, error) : submitToCapture(file, job, error);
}

void reset()
{
    dropSpool(g_job);
    g_job = Job{};
}

} // namespace rawprint
