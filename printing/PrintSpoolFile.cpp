// Temporary print files of the preview and the paged grid (see the header).
#include "printing/PrintSpoolFile.h"

#include "core/SystemHelpers.h"
#include "platform/MessageSeam.h"
#include "printing/PrintFile.h"

PrintSpoolFile::~PrintSpoolFile()
{
    // Destroying the object deletes any file that was never submitted.
    discard();
}

bool PrintSpoolFile::open()
{
    // Any earlier run that was not handed over is dropped first, so each open() starts with a new
    // file.
    discard();
    m_path = NewTempFileName();
    // An empty name means no file could be named. m_opened stays false, and submit() reports that.
    if (m_path.isEmpty())
        return false;
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // A file that was created but could not be opened is removed at once.
        QFile::remove(m_path);
        m_path.clear();
        return false;
    }
    m_opened = true;
    return true;
}

bool PrintSpoolFile::write(const QByteArray &bytes)
{
    if (!m_file.isOpen())
        return false;
    // A short write marks the run failed and closes the file, so every later write() returns false
    // because nothing is open.
    if (m_file.write(bytes) != bytes.size()) {
        m_failed = true;
        m_file.close();
        return false;
    }
    return true;
}

bool PrintSpoolFile::submit()
{
    if (m_file.isOpen()) {
        // Buffered bytes that cannot reach the disk fail here.
        if (!m_file.flush())
            m_failed = true;
        m_file.close();
        if (m_file.error() != QFileDevice::NoError)
            m_failed = true;
    }
    // The run's state is copied and cleared before any message, so the object is ready for a new
    // open() whatever the outcome.
    const bool opened = m_opened;
    const bool failed = m_failed;
    const QString path = m_path;
    m_opened = m_failed = false;
    m_path.clear();
    if (!opened) {
        MsgBox(QStringLiteral("Dos Yazıcı Dosyası Açılamadı"), vbExclamation,
               QStringLiteral("Tarvena"));
        return false;
    }
    if (failed) {
        QFile::remove(path);
        MsgBox(QStringLiteral("Yazıcı dosyası yazılamadı; hiçbir şey yazdırılmadı."), vbExclamation,
               QStringLiteral("Tarvena"));
        return false;
    }
    return SubmitPrintFile(path); // prints and deletes
}

void PrintSpoolFile::discard()
{
    if (m_file.isOpen())
        m_file.close();
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_path.clear();
    // After submit() the path is already empty, so nothing is removed twice.
    m_opened = m_failed = false;
}
