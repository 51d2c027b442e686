// The INI profile engine: reading and writing single keys of INI files by
// the rules of the Windows profile functions, which the program's INI files
// (firma.ini, tarvena.ini, view settings, shortcut files) were written by.
//
// Rules kept:
//  - sections and keys are found without regard to case; the first
//    matching section, and within it the first matching key, wins;
//  - blanks around section names, keys and values are not part of them,
//    and one pair of matching quotes around a value is removed;
//  - a line belongs to the section whose header precedes it; lines before
//    the first header belong to none;
//  - writing replaces an existing key's line in place, appends a new key
//    after the last non-blank line of its section and a new section at
//    the end of the file; every other line is kept byte for byte;
//  - the file is written whole to a temporary file and renamed over the
//    old one, so a failure leaves the old file as it was;
//  - lines end in CR LF when written; LF and CR LF are read.
//
// Not handled here: the line-by-line rewriting of DeleteIniKey and
// DeleteIniSectionHeader, which follow rules of their own (core/IniFiles).
#pragma once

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
    WriteFailed,  // the file could not be written; the old one is intact
};

// One INI file held in memory as its raw lines.
class Document {
public:
    explicit Document(Encoding enc = Encoding::Cp1254) : m_enc(enc) {}

    // Reads the file. Returns false when it does not exist or cannot be
    // read; the document is then empty.
    bool load(const QString &path);
    // Writes the document whole to path through a temporary file.
    bool save(const QString &path) const;

    // The value of key in section; false when the section or key is absent.
    bool value(const QString &section, const QString &key, QString *out) const;
    // Sets key in section, adding the key or the section when missing.
    WriteResult setValue(const QString &section, const QString &key, const QString &value);
    // True when a header of section exists.
    bool hasSection(const QString &section) const;
    // Appends an empty section when none of that name exists.
    WriteResult ensureSection(const QString &section);
    // The names of all section headers, in file order.
    QStringList sections() const;

    QByteArray bytes() const;

private:
    struct Line {
        QByteArray raw;   // the line's bytes without its end
    };
    // Index of the first header of section, or -1.
    int findSection(const QString &section) const;
    // One past the last line of the section that starts at header index h.
    int sectionEnd(int h) const;
    bool isHeader(int i, QString *name) const;
    bool keyOf(int i, QString *key, QString *value) const;
    QString decode(const QByteArray &b) const;
    bool encode(const QString &s, QByteArray *out) const;

    Encoding m_enc;
    QList<Line> m_lines;
};

// GetPrivateProfileString: the value of key, or def when the file, the
// section or the key is missing.
QString readValue(const QString &path, const QString &section, const QString &key,
                  const QString &def, Encoding enc = Encoding::Cp1254);

// WritePrivateProfileString: creates the file, the section and the key when
// missing and replaces an existing value in place.
WriteResult writeValue(const QString &path, const QString &section, const QString &key,
                       const QString &value, Encoding enc = Encoding::Cp1254);

// Case-blind comparison of section and key names. Qt's simple case folding
// keeps ASCII "I"/"i" together as Windows did for these names, whatever
// the Turkish letters around them.
bool sameName(const QString &a, const QString &b);

} // namespace ini
