// The common dialogs as the windows call them: open and save a file,
// choose a colour, a font, a folder or the printer. Each wrapper builds
// the dialog's request from plain arguments, shows it through the dialog
// seam (platform/MessageSeam.h) and hands the answer back through its
// reference arguments and a success flag. No wrapper shows a message: a
// cancelled dialog answers false (or the empty text) with its
// out-arguments cleared as each function says.
//
// Filters are written as pairs of description and pattern separated by
// "|" or ":" ("Jpeg (*.jpg)|*.jpg"). The wrappers turn every separator
// into a NUL and end the list with two NULs; a chosen filter comes back
// as its description and pattern joined by one NUL. A ":" therefore
// cannot stand inside a description or pattern.
//
// Colours are 32-bit values with red in the low byte (platform/Colors.h).
// An owner of nullptr means no owner window.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include <array>
#include <cstdint>

class QWidget;

// The 16 custom colours of the colour dialog, kept for the whole run:
// filled with the system colours 0 to 15 by the first colour dialog, then
// as the user left them in the last one.
extern std::array<uint32_t, 16> customColors;

// Asks for a file to open. fileName and fileTitle (the name without its
// folder) come back with the choice; with several files chosen, fileName
// is their folder and fileTitle empty. On OK filterIndex is the chosen
// filter's number (from 1), filter that filter's description NUL
// pattern, flags the dialog's flags, and readOnly becomes true when the
// user asked for read-only (it is never set false). On cancel fileName,
// fileTitle and filter become empty, flags 0 and filterIndex -1.
bool ShowOpenDialog(QString &fileName, QString &fileTitle, bool fileMustExist, bool multiSelect,
                    bool &readOnly, bool hideReadOnly, QString &filter, int32_t &filterIndex,
                    const QString &initialDir, const QString &title, const QString &defaultExt,
                    QWidget *owner, int32_t &flags);

// Asks for a file name to save under; as ShowOpenDialog, but a cancel
// sets filterIndex to 0.
bool ShowSaveDialog(QString &fileName, QString &fileTitle, bool overwritePrompt, QString &filter,
                    int32_t &filterIndex, const QString &initialDir, const QString &title,
                    const QString &defaultExt, QWidget *owner, int32_t &flags);

// Asks for a colour starting from color. On OK color is the choice; on
// cancel -1. The custom colours the user defined survive either way.
bool ShowColorDialog(int32_t &color, bool anyColor, bool fullOpen, bool preventFullOpen,
                     QWidget *owner, int32_t unused = 0);

// Asks for a font starting from font. dc is a device context handle or -1;
// with -1 and the printer-fonts flag (0x2) it becomes the current
// printer's. flags come back as the dialog used them. On OK font and
// color take the choice; on cancel they stay.
bool ShowFontDialog(QFont &font, intptr_t &dc, QWidget *owner, int32_t &color, int32_t minSize,
                    int32_t maxSize, int32_t &flags);

// Asks for a folder. The chosen folder's path (without a trailing "/"),
// or the empty text when cancelled.
QString BrowseForFolder(QWidget *owner);

// Shows the printer dialog for the current printer. On OK the chosen
// printer becomes current (when it is another one) and takes the chosen
// copies, duplex, orientation, paper size, quality, colour mode and paper
// source. Cancel changes nothing.
bool ShowPrinterDialog(QWidget *owner, int32_t flags);

// text up to its first NUL.
QString TrimAtNul(const QString &text);

// The n-th (from 1) description-NUL-pattern pair of a NUL-separated filter
// list; the empty text when the list is empty or has no such pair.
QString FilterItem(const QString &list, int32_t n);

// When bytes is empty it becomes the single-byte form of text; otherwise
// text is padded with NULs to the length of bytes and copied into it (a
// longer text is cut). Single-byte form: code page 1254, "?" for a
// character it cannot hold.
void StringToBytes(QByteArray &bytes, QString &text);

// The text whose characters are the bytes (code page 1254), NULs included.
QString BytesToString(const QByteArray &bytes);

// True when the array holds no element.
bool IsArrayEmpty(const QByteArray &array);

// Back to the start of a run (custom colours not yet filled).
void resetCommonDialogs();
