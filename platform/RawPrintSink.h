// The raw print sink: the one way bytes already formatted for a line
// printer (control codes, code page chosen by the caller) leave the
// program. A job's bytes go to a spool file as they are written (memory
// holds a small buffer only, whatever the job's size) and are handed over
// unchanged when the job closes:
//
//  - normally as one raw job of the named printer, by running
//    "lp -o raw -t <title> [-d <printer>] <spool file>" with an argument
//    list (never a shell);
//  - when the environment variable ZIDURARA_RAW_PRINT_FILE names a file,
//    appended to that file instead, each job's bytes exactly as printed,
//    jobs in the order they closed, nothing between them. One line per
//    job is appended to the side file "<that file>.jobs" (UTF-8, LF):
//
//        <byte count> TAB <printer name> TAB <title>
//
//    with tabs and line ends of the title and printer name made blanks.
//    The spool file is then "<that file>.yeni~XXXXXX" beside it: renamed
//    into place when the file does not exist yet, otherwise appended to
//    it (cut back to its old end when that fails). Tests read both back;
//    a user may set the variable to keep a job.
//  - without a capture file, when no printer is installed or the user
//    chose a PDF file in the printer dialog (whatever printer the job
//    names), as a graphic job of the current printer (a PDF,
//    platform/GraphicPrinter.h): the lines as the line printer would
//    print them, in a fixed-pitch font sized so the widest line fits the
//    page, pageLines lines a page (0: as many as fit); a form feed (0Ch)
//    ends the page early, as it ejects the paper. The codes are left out
//    and the Turkish letters read back. The spool file is read twice: for
//    the widest line, then to paint.
//
// One job at a time; pages are the caller's business and put no bytes
// into the stream.
#pragma once

#include <QByteArray>
#include <QString>

namespace rawprint {

// The capture file named by ZIDURARA_RAW_PRINT_FILE; empty when unset.
QString captureFile();

// Opens a job titled title for printer (empty: the system's default
// printer) whose pages are pageLines lines long. False when there is no
// capture file, no PDF file is chosen and a printer named is not
// installed while others are, and while another job is open (close it
// first, so its bytes are not lost).
bool openJob(const QString &printer, const QString &title, int pageLines = 0);

bool isJobOpen();

// Adds bytes to the open job; ignored when no job is open.
void write(const QByteArray &bytes);

// Hands the job's bytes over and ends the job. False, with *error in
// Turkish, when they could not be handed over; the job has ended anyway.
// A job that became a PDF tells the user itself: *error is then empty.
bool closeJob(QString *error);

// Drops an open job without handing it over: nothing is queued or
// appended, and its spool file is removed.
void reset();

} // namespace rawprint
