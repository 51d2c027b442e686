// INI files read and written whole, keeping every line the program does
// not touch exactly as it was.
#include "platform/IniProfile.h"

#include "platform/Codepage1254.h"
#include "platform/SafeFile.h"

#include <QFile>

namespace ini {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b].unicode()))
        ++b;
    while (e > b && isBlank(s[e - 1].unicode()))
        --e;
    return s.mid(b, e - b);
}

} // namespace

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Document::decode(const QByteArray &b) const
{
    return m_enc == Encoding::Cp1254 ? cp1254::decode(b) : QString::fromUtf8(b);
}

bool Document::encode(const QString &s, QByteArray *out) const
{
    if (m_enc == Encoding::Cp1254)
        return cp1254::encode(s, out);
    *out = s.toUtf8();
    return true;
}

bool Document::load(const QString &path)
{
    m_lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == '\n') {
            qsizetype end = i;
            if (end > start && all[end - 1] == '\r')
                --end;
            m_lines.append({all.mid(start, end - start)});
            start = i + 1;
        }
    }
    if (start < all.size()) {
        QByteArray last = all.mid(start);
        if (last.endsWith('\r'))
            last.chop(1);
        m_lines.append({last});
    }
    return true;
}

QByteArray Document::bytes() const
{
    QByteArray out;
    for (const Line &l : m_lines) {
        out += l.raw;
        out += "\r\n";
    }
    return out;
}

bool Document::save(const QString &path) const
{
    return writeWholeFile(path, bytes());
}

bool Document::isHeader(int i, QString *name) const
{
    const QString t = trimBlanks(decode(m_lines[i].raw));
    if (!t.startsWith(u'['))
        return false;
    if (name) {
        qsizetype close = t.indexOf(u']');
        *name = trimBlanks(close < 0 ? t.mid(1) : t.mid(1, close - 1));
    }
    return true;
}

bool Document::keyOf(int i, QString *key, QString *value) const
{
    const QString t = decode(m_lines[i].raw);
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

int Document::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (isHeader(i, &name) && sameName(name, section))
            return i;
    }
    return -1;
}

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

WriteResult Document::ensureSection(const QString &section)
{
    if (findSection(section) >= 0)
        return WriteResult::Ok;
    QByteArray header;
    if (!encode(u'[' + section + u']', &header))
        return WriteResult::NotEncodable;
    m_lines.append({header});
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
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        QString k, v;
        if (keyOf(i, &k, &v) && sameName(k, key)) {
            *out = v;
            return true;
        }
    }
    return false;
}

WriteResult Document::setValue(const QString &section, const QString &key, const QString &value)
{
    // A line end inside a name or value would split the line and change
    // what the file says; such a write is refused.
    const QString text = key + u'=' + value;
    if (text.contains(u'\r') || text.contains(u'\n') || section.contains(u'\r')
        || section.contains(u'\n'))
        return WriteResult::NotEncodable;
    QByteArray line;
    if (!encode(text, &line))
        return WriteResult::NotEncodable;
    const int h = findSection(section);
    if (h < 0) {
        QByteArray header;
        if (!encode(u'[' + section + u']', &header))
            return WriteResult::NotEncodable;
        m_lines.append({header});
        m_lines.append({line});
        return WriteResult::Ok;
    }
    const int end = sectionEnd(h);
    int lastFilled = h;
    for (int i = h + 1; i < end; ++i) {
        QString k;
        if (keyOf(i, &k, nullptr) && sameName(k, key)) {
            m_lines[i].raw = line;
            return WriteResult::Ok;
        }
        if (!trimBlanks(decode(m_lines[i].raw)).isEmpty())
            lastFilled = i;
    }
    m_lines.insert(lastFilled + 1, {line});
    return WriteResult::Ok;
}

QString readValue(const QString &path, const QString &section, const QString &key,
                  const QString &def, Encoding enc)
{
    Document d(enc);
    QString v;
    if (!d.load(path) || !d.value(section, key, &v))
        return def;
    return v;
}

WriteResult writeValue(const QString &path, const QString &section, const QString &key,
                       const QString &value, Encoding enc)
{
    Document d(enc);
    d.load(path); // a missing file starts empty
    const WriteResult r = d.setValue(section, key, value);
    if (r != WriteResult::Ok)
        return r;
    return d.save(path) ? WriteResult::Ok : WriteResult::WriteFailed;
}

} // namespace ini
