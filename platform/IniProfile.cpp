// INI files read and written whole, keeping every line the program does
// not touch exactly as it was, line end included.
#include "platform/IniProfile.h"

#include "platform/Codepage1254.h"
#include "platform/SafeFile.h"

namespace ini {

namespace {

// Only space and tab count as blanks. Other whitespace, such as a form feed or a non-breaking
// space, stays part of a name or value.
bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// Cuts spaces and tabs from both ends only, so "  Key\t" gives "Key". A name of blanks alone gives
// an empty string.
QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b].unicode()))
        ++b;
    while (e > b && isBlank(s[e - 1].unicode()))
        --e;
    return s.mid(b, e - b);
}

// splitLines breaks at either character. A name or value holding one would read back as two lines.
bool holdsLineEnd(const QString &s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

} // namespace

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Walks the bytes once and cuts a line at each CR or LF. It records the end with the line, taking
// CR followed by LF as one two-byte end. For example, "a\r\nb\rc" gives ("a", "\r\n"), ("b", "\r")
// and ("c", ""). Bytes after the last end make a line with an empty end. Empty input gives no
// lines at all.
QList<RawLine> splitLines(const QByteArray &all)
{
    QList<RawLine> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] != '\r' && all[i] != '\n')
            continue;
        // The bounds check comes before the look-ahead, so a CR as the very last byte is a lone CR
        // of length 1.
        const qsizetype endLength = (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ? 2 : 1;
        lines.append({all.mid(start, i - start), all.mid(i, endLength)});
        // Steps over the LF of a CR LF pair, so the loop's increment lands on the byte after it.
        i += endLength - 1;
        start = i + 1;
    }
    if (start < all.size())
        lines.append({all.mid(start), QByteArray()});
    return lines;
}

QByteArray newlineOf(const QList<RawLine> &lines)
{
    for (const RawLine &l : lines)
        if (!l.end.isEmpty())
            return l.end;
    return QByteArrayLiteral("\r\n");
}

QByteArray joinLines(const QList<RawLine> &lines, const QByteArray &newline)
{
    QByteArray out;
    for (const RawLine &l : lines) {
        out += l.text;
        // A line with an empty end gets newline. Joining "a" with no end, given "\r\n", makes
        // "a\r\n".
        out += l.end.isEmpty() ? newline : l.end;
    }
    return out;
}

// Decoding only serves finding headers, keys and values. Lines left unchanged keep their raw
// bytes, so a lossy decode never reaches the file.
QString Document::decode(const QByteArray &b) const
{
    return m_enc == Encoding::Cp1254 ? cp1254::decode(b) : QString::fromUtf8(b);
}

// Only the codepage can refuse a character; UTF-8 encodes every string.
bool Document::encode(const QString &s, QByteArray *out) const
{
    if (m_enc == Encoding::Cp1254)
        return cp1254::encode(s, out);
    *out = s.toUtf8();
    return true;
}

ReadResult Document::read(const QString &path, QString *error)
{
    QByteArray all;
    const ReadResult r = readWholeFile(path, &all, error);
    // Runs whatever the result, so any earlier content and line end are replaced.
    setBytes(all);
    return r;
}

bool Document::load(const QString &path)
{
    return read(path) == ReadResult::Read;
}

bool Document::loadForChange(const QString &path)
{
    return read(path) != ReadResult::Failed;
}

void Document::setBytes(const QByteArray &bytes)
{
    m_lines = splitLines(bytes);
    // New lines follow the content just taken, so a file written with LF keeps getting LF.
    m_newline = newlineOf(m_lines);
}

QByteArray Document::bytes() const
{
    return joinLines(m_lines, m_newline);
}

bool Document::save(const QString &path, durable::Outcome *outcome) const
{
    return writeWholeFile(path, bytes(), nullptr, outcome);
}

// Blanks before "[" are allowed, and text after the first "]" is ignored. "  [Firma] x" names
// "Firma". A header without "]" takes the rest as its name, so "[Abc" names "Abc".
bool Document::isHeader(int i, QString *name) const
{
    const QString t = trimBlanks(decode(m_lines[i].text));
    if (!t.startsWith(u'['))
        return false;
    if (name) {
        qsizetype close = t.indexOf(u']');
        *name = trimBlanks(close < 0 ? t.mid(1) : t.mid(1, close - 1));
    }
    return true;
}

// Any line with "=" counts as a key line. The key ends at the first "=", so "a=b=c" has key "a"
// and value "b=c". Quotes are stripped only when both ends match: "\"x\"" gives x, while "\"x'"
// stays as it is.
bool Document::keyOf(int i, QString *key, QString *value) const
{
    const QString t = decode(m_lines[i].text);
    qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = trimBlanks(t.left(eq));
    if (value) {
        QString v = trimBlanks(t.mid(eq + 1));
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

// The first match wins. Later headers of the same name are never read or written through this
// class.
int Document::findSection(const QString &section) const
{
    const QString wanted = trimBlanks(section);
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (isHeader(i, &name) && sameName(name, wanted))
            return i;
    }
    return -1;
}

// Gives the line count when the section is the file's last.
int Document::sectionEnd(int h) const
{
    int i = h + 1;
    while (i < m_lines.size() && !isHeader(i, nullptr))
        ++i;
    return i;
}

bool Document::hasSection(const QString &section) const
{
    return findSection(section) >= 0;
}

WriteResult Document::headerLine(const QString &section, QByteArray *out) const
{
    // The reader ends a section name at its first "]"; a line end would
    // split the header.
    const QString name = trimBlanks(section);
    if (holdsLineEnd(name) || name.contains(u']'))
        return WriteResult::BadName;
    return encode(u'[' + name + u']', out) ? WriteResult::Ok : WriteResult::NotEncodable;
}

WriteResult Document::keyLine(const QString &key, const QString &value, QByteArray *out) const
{
    // The reader ends a key at its first "=" and takes a line starting with
    // "[" for a header; a line end would make a line of its own.
    const QString name = trimBlanks(key);
    if (holdsLineEnd(name) || name.contains(u'=') || name.startsWith(u'['))
        return WriteResult::BadName;
    // The value itself is not trimmed. Blanks or a matching pair of quotes around it are lost when
    // it is read back.
    if (holdsLineEnd(value))
        return WriteResult::NotEncodable;
    return encode(name + u'=' + value, out) ? WriteResult::Ok : WriteResult::NotEncodable;
}

// With i = -1, in an empty document, the line goes in at index 0.
void Document::insertLine(int i, const QByteArray &text)
{
    // The line before a new last line may have had no end of its own;
    // joinLines gives it the file's.
    m_lines.insert(i + 1, {text, m_newline});
}

WriteResult Document::ensureSection(const QString &section)
{
    QByteArray header;
    // The name is checked even when the section already exists, so a bad name is refused either
    // way.
    const WriteResult r = headerLine(section, &header);
    if (r != WriteResult::Ok)
        return r;
    if (findSection(section) < 0)
        insertLine(int(m_lines.size()) - 1, header);
    return WriteResult::Ok;
}

QStringList Document::sections() const
{
    QStringList names;
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (isHeader(i, &name))
            names.append(name);
    }
    return names;
}

bool Document::value(const QString &section, const QString &key, QString *out) const
{
    const int h = findSection(section);
    if (h < 0)
        return false;
    const QString wanted = trimBlanks(key);
    const int end = sectionEnd(h);
    // Only the first matching key inside the first matching section counts.
    for (int i = h + 1; i < end; ++i) {
        QString k, v;
        if (keyOf(i, &k, &v) && sameName(k, wanted)) {
            *out = v;
            return true;
        }
    }
    return false;
}

WriteResult Document::setValue(const QString &section, const QString &key, const QString &value)
{
    QByteArray header, line;
    // Both lines are built before anything changes, so a refused name or value leaves the document
    // untouched.
    WriteResult r = headerLine(section, &header);
    if (r == WriteResult::Ok)
        r = keyLine(key, value, &line);
    if (r != WriteResult::Ok)
        return r;
    const int h = findSection(section);
    if (h < 0) {
        insertLine(int(m_lines.size()) - 1, header);
        // The size now counts the header just added, so the key lands right after it.
        insertLine(int(m_lines.size()) - 1, line);
        return WriteResult::Ok;
    }
    const QString wanted = trimBlanks(key);
    const int end = sectionEnd(h);
    int lastFilled = h;
    for (int i = h + 1; i < end; ++i) {
        QString k;
        if (keyOf(i, &k, nullptr) && sameName(k, wanted)) {
            m_lines[i].text = line;
            return WriteResult::Ok;
        }
        // lastFilled puts a new key before the blank lines that end the section. For "[A]", "x=1",
        // "", adding y lands it at index 2, before the blank line. In an empty section it follows
        // the header.
        if (!trimBlanks(decode(m_lines[i].text)).isEmpty())
            lastFilled = i;
    }
    insertLine(lastFilled, line);
    return WriteResult::Ok;
}

QString readValue(const QString &path, const QString &section, const QString &key,
                  const QString &def, Encoding enc)
{
    Document d(enc);
    QString v;
    // A file that exists but cannot be read gives def too, as a missing one does.
    if (!d.load(path) || !d.value(section, key, &v))
        return def;
    return v;
}

WriteResult writeValue(const QString &path, const QString &section, const QString &key,
                       const QString &value, Encoding enc, durable::Outcome *outcome)
{
    // Set first so that every early return reports Failed; only save changes it.
    if (outcome)
        *outcome = durable::Outcome::Failed;
    Document d(enc);
    if (!d.loadForChange(path))
        return WriteResult::ReadFailed;
    const WriteResult r = d.setValue(section, key, value);
    if (r != WriteResult::Ok)
        return r;
    return d.save(path, outcome) ? WriteResult::Ok : WriteResult::WriteFailed;
}

} // namespace ini
