// Where printouts and workbooks land when the program writes them itself:
// the user's documents folder, under a plain file name made from the
// document's title and made unique, so an earlier output is never
// overwritten. A document is first written to a hidden temporary file in
// that folder and only renamed to its visible name when it is complete,
// so the user never finds half a file. Also opens a finished document
// with the desktop's default application.
#pragma once

#include <QString>

namespace output {

// The user's documents folder, ending in "/", created when missing (with
// those above it, each synced into its parent); the empty text when it
// cannot be created. A folder made whose entry could not be synced is
// used all the same: publishDocument syncs it again and warns while that
// fails.
QString documentsFolder();

// A plain file name (without extension) made from title: characters that
// cannot stand in a file name ("/", "\", ":", "*", "?", quotes, "<", ">",
// "|", control characters) become "_", surrounding blanks and leading
// dots are dropped, and the name is cut to 100 characters. fallback when
// nothing is left.
QString plainFileBase(const QString &title, const QString &fallback);

// The nth name of a document: base + ext, then "base (2)" + ext,
// "base (3)" + ext ... for the names after a taken one.
QString numberedName(const QString &base, int n, const QString &ext);

// Creates an empty hidden temporary file with extension ext (".pdf") in
// the documents folder and returns its path; the empty text, with
// *error, when the folder cannot be written.
QString newTemporaryDocument(const QString &ext, QString *error);

// Renames the finished temporary file to base + ext in the documents
// folder, or to "base (2)" + ext, "base (3)" + ext ... when that name is
// taken; never replaces an existing file. The file is synced before it
// takes its name and the folder after, so a power cut leaves the whole
// document or none. Returns the final path, or the empty text with *error
// (the temporary file is then removed). A document renamed into place
// whose folder then could not be synced, or whose folder this run made
// and could not sync into the one above (tried again first), is saved:
// its path is returned and the user is warned that a power cut may still
// take it.
QString publishDocument(const QString &tempPath, const QString &base, const QString &ext,
                        QString *error);

// Opens path with the desktop's default application, unless the
// environment variable ZIDURARA_NO_OPEN is set (then nothing happens and
// the answer is true). False when no application could open it.
bool openWithDesktop(const QString &path);

// The warning for a document that is saved but whose folder could not be
// synced (durable::Outcome::NotDurable): a power cut may still take it.
QString notDurableText(const QString &path);

} // namespace output
