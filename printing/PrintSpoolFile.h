// PrintSpoolFile: the temporary print file of the text-mode preview and
// the paged report grid. A run opens a new private file (NewTempFileName:
// the temporary folder, prefix "prn", mode 0600), writes line-printer
// records into it and hands it over as one raw job (SubmitPrintFile),
// which deletes it. Each run makes a new file, so a file still being
// printed is never reused.
//
// The file may hold ledger data: it never outlives its run. A run whose
// file could not be opened or written is reported, its file is deleted
// and nothing of it is printed, so a cut-off printout never looks like a
// complete one.
//
// The records' bytes are the callers' business (onizctl and xgrid
// document theirs).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class PrintSpoolFile {
public:
    PrintSpoolFile() = default;
    ~PrintSpoolFile();
    PrintSpoolFile(const PrintSpoolFile &) = delete;
    PrintSpoolFile &operator=(const PrintSpoolFile &) = delete;

    // Creates and opens a new file, dropping any earlier one that was not
    // handed over. False when it cannot be created or opened.
    bool open();
    bool isOpen() const { return m_file.isOpen(); }
    // Appends bytes. False when no file is open or the write failed; a
    // failed write closes the file and the run will print nothing.
    bool write(const QByteArray &bytes);
    // Closes the file and hands it over. False, after a message, when the
    // run never had a file or a write failed; the file is then deleted
    // and nothing is printed.
    bool submit();
    // Deletes the file of an unfinished run without printing it.
    void discard();

    QString path() const { return m_path; }
    bool failed() const { return m_failed; }

private:
    QFile m_file;
    QString m_path;
    bool m_failed = false;  // a write failed in this run
    bool m_opened = false;  // this run got a file
};
