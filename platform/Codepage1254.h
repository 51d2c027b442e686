// Code page 1254 (Windows Turkish): the byte encoding of every INI file,
// fixed-record file and transfer file the program reads or writes.
//
// Decoding never fails: every byte maps to one character (the five bytes
// the code page leaves undefined decode to the C1 control of the same
// value, so they survive a round trip). Encoding refuses characters the
// code page cannot hold and tells the caller which one, instead of
// writing a substitute that would corrupt a record.
#pragma once

#include <QByteArray>
#include <QString>

namespace cp1254 {

// Decodes bytes of code page 1254 to text.
QString decode(const QByteArray &bytes);
// The same for size bytes in place (a field of a record).
QString decode(const char *bytes, qsizetype size);

// Encodes text to code page 1254. Returns false when a character cannot be
// encoded; then *badIndex (when given) is the index of the first such
// character in text and *out is left empty.
bool encode(const QString &text, QByteArray *out, qsizetype *badIndex = nullptr);

// Encodes text into out, which has room for text.size() bytes: for
// records written in place. False when a character cannot be encoded;
// *badIndex (when given) is then its index and out is partly written.
bool encodeInto(QStringView text, char *out, qsizetype *badIndex = nullptr);

// True when every character of text can be encoded.
bool canEncode(const QString &text);

} // namespace cp1254
