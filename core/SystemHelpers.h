// Small services of the operating system that many windows share: the
// temporary file for line-printer output, the file-exists test, starting
// another program, loading a picture into a control, and the closing
// animation played after a save or a deletion.
//
// Each shows its own message where it has one and returns normally; none
// keeps state. Not here: printing itself (core/RawPrint) and the message
// seam (platform/MessageSeam).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Creates a new empty file "prn....tmp" in the temporary folder, readable
// and writable by the user alone, under a name no other file had, and
// returns its full path; the empty text when no file could be made.
QString NewTempFileName();

// True when path names a file whose length is above 0; false for a
// missing or empty file, a folder, or any error.
bool FileExists(const QString &path);

// True when name can stand as one file or folder name inside a folder:
// not empty, no "/" or "\", not "." or "..", no ".." inside, no control
// characters. File and folder names built from user input (company codes,
// shortcut names, tax numbers in paths) must pass it.
bool IsPlainName(const QString &name);

// The subfolder of folder named name without regard to Turkish case (a
// company code typed in small letters finds the folder made in capitals),
// the exact spelling first. Empty when there is none, or when name is not
// a plain name.
QString FindSubfolder(const QString &folder, const QString &name);

// The path of the file called name in folder, found as a system without
// case in its file names finds it: a folder copied from such a system may
// hold "FIRMA.INI" for "firma.ini". The exact spelling when something of
// that name is there; otherwise the first, in code-unit order ("FIRMA.INI"
// before "Firma.ini"), of the files whose names differ from name in case
// alone; folder + name, for a new file, when there is none. Case is
// compared by simple case folding, in which ASCII "I" and "i" are one
// letter, as that system compared these ASCII names. The first exactLength
// characters of name must match exactly (a name a listing gave, before its
// extension). Every reader and writer of such a file takes its path from
// here, so a writer changes the file that is there and never makes a
// second one beside it.
QString FileInFolder(const QString &folder, const QString &name, qsizetype exactLength = 0);

// Starts program with the arguments, each handed over as it is (no
// shell), and returns at once. When it cannot be started shows
// "Program Bulunamıyor...".
void RunExternalProgram(const QString &program, const QStringList &arguments = {});

// Loads the picture file into target: a QLabel's picture, a button's
// icon, or any other widget's background. When the file cannot be read
// as a picture shows "İmage Yükleme Hatası" with the path, and target
// keeps its old picture.
void LoadPictureInto(QWidget *target, const QString &file);

// The visual confirmation of a save (toCenter true: a rectangle shrinks
// to the centre of the active window) or of a deletion (toCenter false:
// it shrinks into the window's top left corner), drawn over the active
// window in twenty short steps. Does nothing when no window is active.
// The window itself is not moved or hidden.
void ZoomWindowEffect(bool toCenter);
