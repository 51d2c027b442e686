// The temporary file, file test, program start, picture loading and the
// closing animation.
#include "core/SystemHelpers.h"

#include "platform/MessageSeam.h"
#include "platform/TurkishText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

QString NewTempFileName()
{
    // Qt answers the empty text for a temporary folder that does not exist.
    QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // mkstemps creates the file with O_EXCL and mode 0600, so no other
    // user can read the print text or slip in a file of their own.
    QByteArray path = QFile::encodeName(folder + QStringLiteral("prnXXXXXX.tmp"));
    const int fd = ::mkstemps(path.data(), 4);
    if (fd < 0)
        return QString();
    ::fchmod(fd, S_IRUSR | S_IWUSR); // whatever the umask
    ::close(fd);
    return QFile::decodeName(path);
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

bool IsPlainName(const QString &name)
{
    if (name.isEmpty() || name.contains(QStringLiteral("..")) || name == u".")
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString FindSubfolder(const QString &folder, const QString &name)
{
    if (!IsPlainName(name))
        return QString();
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (names.contains(name))
        return name;
    const QString wanted = turkish::toUpper(name);
    for (const QString &n : names)
        if (turkish::toUpper(n) == wanted)
            return n;
    return QString();
}

QString FileInFolder(const QString &folder, const QString &name, qsizetype exactLength)
{
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    if (QFileInfo::exists(base + name))
        return base + name;
    const QStringView exact = QStringView(name).left(exactLength);
    const QStringView caseBlind = QStringView(name).mid(exactLength);
    QString found;
    for (const QString &n : QDir(base).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted))
        if (n.size() == name.size() && QStringView(n).left(exactLength) == exact
            && QStringView(n).mid(exactLength).compare(caseBlind, Qt::CaseInsensitive) == 0
            && (found.isEmpty() || n < found))
            found = n;
    return base + (found.isEmpty() ? name : found);
}

void RunExternalProgram(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty() || !QProcess::startDetached(program, arguments))
        MsgBox(QStringLiteral("Program Bulunamıyor..."), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena"));
}

void LoadPictureInto(QWidget *target, const QString &file)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        MsgBox(QStringLiteral("İmage Yükleme Hatası") + u'\n' + file, vbInformation | vbOKOnly,
               QStringLiteral("Tarvena"));
        return;
    }
    if (!target)
        return;
    const QPixmap pixmap = QPixmap::fromImage(image);
    if (auto *label = qobject_cast<QLabel *>(target)) {
        label->setPixmap(pixmap);
    } else if (auto *button = qobject_cast<QAbstractButton *>(target)) {
        button->setIcon(QIcon(pixmap));
    } else {
        QPalette palette = target->palette();
        palette.setBrush(QPalette::Window, QBrush(pixmap));
        target->setPalette(palette);
        target->setAutoFillBackground(true);
    }
}

namespace {

// Draws the two dotted rectangles of one step over the window it covers;
// an empty rectangle draws nothing.
class ZoomOverlay final : public QWidget {
public:
    explicit ZoomOverlay(QWidget *window) : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(window->rect());
    }
    void setStep(const QRect &r)
    {
        m_rect = r;
        repaint();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_rect.isNull())
            return;
        QPainter p(this);
        // Inverting what lies below keeps the lines visible on any
        // background, as the screen rectangles were.
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_rect);
        p.drawRect(m_rect.adjusted(-10, -10, 10, 10));
    }

private:
    QRect m_rect;
};

} // namespace

void ZoomWindowEffect(bool toCenter)
{
    // Only the program's own window can be drawn on; the rectangles start
    // from its whole area, in its own coordinates.
    QWidget *window = QApplication::activeWindow();
    if (!window || !window->isVisible())
        return;
    int left = 0, top = 0, right = window->width(), bottom = window->height();
    const int dx = int(std::lround(right / 40.0));
    const int dy = int(std::lround(bottom / 40.0));
    const int stepRight = int(std::lround(right / 20.0));
    const int stepBottom = int(std::lround(bottom / 20.0));
    QPointer<ZoomOverlay> overlay = new ZoomOverlay(window);
    overlay->show();
    overlay->raise();
    for (int step = 0; step < 20 && overlay; ++step) {
        if (toCenter) {
            left += dx;
            top += dy;
            right -= dx;
            bottom -= dy;
        } else {
            // Every coordinate moves toward 0; left and top are there.
            right -= stepRight;
            bottom -= stepBottom;
        }
        overlay->setStep(QRect(QPoint(left, top), QPoint(right, bottom)));
        QThread::msleep(15);
        if (overlay)
            overlay->setStep(QRect());
    }
    delete overlay.data();
}
