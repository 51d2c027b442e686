// The INI profile engine: reading and writing single keys of INI files by
// the rules of the Windows profile functions, which the program's INI files
// (firma.ini, tarvena.ini, view settings, shortcut files) were written by.
//
// Rules kept:
//  - sections and keys are found without regard to case; the first
//    matching section, and within it the first matching key, wins;
//  - blanks around section names, keys and values are not part of them
//    (a name asked for is trimmed as the file's names are), and one pair
//    of matching quotes around a value is removed;
//  - a line belongs to the section whose header precedes it; lines before
//    the first header belong to none;
//  - a line ends at CR LF, at LF or at a lone CR, as the profile functions
//    read files;
//  - writing replaces an existing key's line in place, appends a new key
//    after the last non-blank line of its section and a new section at
//    the end of the file; every other line is kept byte for byte, its
//    line end included. New lines, and a last line that had none, end
//    as the file's first line does (CR LF in a new file);
//  - a name or value that would not be found again as written is refused
//    and nothing changes: a line end anywhere, "=" in a key, a key
//    starting with "[" (it would read as a header), "]" in a section;
//  - the file is written whole to a temporary file and renamed over the
//    old one, so a failure leaves the old file as it was.
//
// Not handled here: the line-by-line rewriting of DeleteIniKey and
// DeleteIniSectionHeader, which follow rules of their own (core/IniFiles);
// they split and join lines with splitLines and joinLines below.
#pragma once

#include "platform/SafeFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ini {

enum class Encoding {
    Cp1254, // the program's INI files, as on Windows
    Utf8,   // our own settings store, which holds Linux paths
};

// The outcome of a write.
enum class WriteResult {
    Ok,
    NotEncodable, // a character cannot be written in the file's encoding, or a line end
    BadName,      // a section or key name that would not be found again
    WriteFailed,  // the file could not be written; the old one is intact
    ReadFailed,   // the file is there but could not be read (no permission, a
                  // folder in its place, a read error): left as it was
};

// What reading a whole file came to (platform/SafeFile.h): Missing, the
// program's defaults hold; Failed, the file is there but could not be
// read whole.
using ReadResult = WholeFileRead;

// One line of a file as read: its bytes and the end that followed them
// ("\r\n", "\n", "\r", or nothing for a last line without one).
struct RawLine {
    QByteArray text;
    QByteArray end;
};

// The file's bytes as lines, split at CR LF, LF and a lone CR.
QList<RawLine> splitLines(const QByteArray &bytes);
// The end the file's first ended line has; CR LF when it has none.
QByteArray newlineOf(const QList<RawLine> &lines);
// The lines joined again, each with its own end; a line without one gets
// newline, so the result always ends with a line end.
QByteArray joinLines(const QList<RawLine> &lines, const QByteArray &newline);

// One INI file held in memory as its raw lines.
class Document {
public:
    explicit Document(Encoding enc = Encoding::Cp1254) : m_enc(enc) {}

    // Reads the file, telling a missing file from one that is there but
    // cannot be read whole; with anything but Read the document is empty,
    // and with Failed *error (when given) names the file with the
    // system's reason ("path: Permission denied").
    ReadResult read(const QString &path, QString *error = nullptr);
    // Reads the file. Returns false when it does not exist or cannot be
    // read whole; the document is then empty.
    bool load(const QString &path);
    // Reads the file that a change is about to replace. A missing file
    // starts the document empty (writing creates it); false when a file is
    // there but cannot be read whole: the document is then empty and must
    // not be saved over it, or every line this user could not read is lost.
    bool loadForChange(const QString &path);
    // Takes bytes as the file's content.
    void setBytes(const QByteArray &bytes);
    // Writes the document whole to path through a temporary file; true
    // when it is in place, *outcome telling whether durably.
    bool save(const QString &path, durable::Outcome *outcome = nullptr) const;

    // The value of key in section; false when the section or key is absent.
    // Blanks around the names asked for are not part of them.
    bool value(const QString &section, const QString &key, QString *out) const;
    // Sets key in section, adding the key or the section when missing;
    // refuses names and values that would not read back (rules above).
    WriteResult setValue(const QString &section, const QString &key, const QString &value);
    // True when a header of section exists.
    bool hasSection(const QString &section) const;
    // Appends an empty section when none of that name exists.
    WriteResult ensureSection(const QString &section);
    // The names of all section headers, in file order.
    QStringList sections() const;

    QByteArray bytes() const;

private:
    // Index of the first header of section, or -1.
    int findSection(const QString &section) const;
    // The bytes of the header line of section and of the line key=value,
    // names trimmed; BadName or NotEncodable when they would not read back.
    WriteResult headerLine(const QString &section, QByteArray *out) const;
    WriteResult keyLine(const QString &key, const QString &value, QByteArray *out) const;
    // A new line after index i (at the end for i = size - 1).
    void insertLine(int i, const QByteArray &text);
    // One past the last line of the section that starts at header index h.
    int sectionEnd(int h) const;
    bool isHeader(int i, QString *name) const;
    bool keyOf(int i, QString *key, QString *value) const;
    QString decode(const QByteArray &b) const;
    bool encode(const QString &s, QByteArray *out) const;

    Encoding m_enc;
    QList<RawLine> m_lines;
    QByteArray m_newline = "\r\n"; // the end of new lines
};

// GetPrivateProfileString: the value of key, or def when the file, the
// section or the key is missing.
QString readValue(const QString &path, const QString &section, const QString &key,
                  const QString &def, Encoding enc = Encoding::Cp1254);

// WritePrivateProfileString: creates the file, the section and the key when
// missing and replaces an existing value in place. With Ok, *outcome tells
// whether the file's folder was synced after (NotDurable when not). A file
// that is there but cannot be read is not written (ReadFailed).
WriteResult writeValue(const QString &path, const QString &section, const QString &key,
                       const QString &value, Encoding enc = Encoding::Cp1254,
                       durable::Outcome *outcome = nullptr);

// Case-blind comparison of section and key names. Qt's simple case folding
// keeps ASCII "I"/"i" together as Windows did for these names, whatever
// the Turkish letters around them.
bool sameName(const QString &a, const QString &b);

} // namespace ini
