// Reading saved workbooks back: zip entries with libzip, and the first
// sheet's cells with the font and number format the style sheet gives them.
#include "ZipEntries.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

QByteArray zipEntry(const QString &path, const QString &name)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return QByteArray();
    QByteArray out;
    zip_stat_t st;
    const QByteArray n = name.toUtf8();
    if (zip_stat(z, n.constData(), 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(z, n.constData(), 0)) {
            out.resize(qsizetype(st.size));
            if (zip_fread(f, out.data(), st.size) != zip_int64_t(st.size))
                out.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

QStringList zipEntryNames(const QString &path)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QStringList names;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        names << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    return names;
}

namespace {

struct Font {
    bool bold = false, italic = false, underline = false;
    QString color;
};

} // namespace

QMap<QString, WorkbookCell> workbookCells(const QString &path)
{
    QMap<QString, WorkbookCell> cells;
    const QByteArray sheet = zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheet.isEmpty())
        return cells;

    QStringList strings;
    {
        QXmlStreamReader x(zipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == u"t" && inSi) {
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                strings << current;
                inSi = false;
            }
        }
    }

    QList<Font> fonts;
    QMap<int, QString> numFmts{{14, QStringLiteral("m/d/yyyy")}};
    QList<std::pair<int, int>> xfs; // (fontId, numFmtId)
    {
        QXmlStreamReader x(zipEntry(path, QStringLiteral("xl/styles.xml")));
        bool inFonts = false, inCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            const auto n = x.name();
            if (x.isStartElement()) {
                if (n == u"fonts")
                    inFonts = true;
                else if (n == u"cellXfs")
                    inCellXfs = true;
                else if (inFonts && n == u"font")
                    fonts.append(Font{});
                else if (inFonts && n == u"b")
                    fonts.last().bold = true;
                else if (inFonts && n == u"i")
                    fonts.last().italic = true;
                else if (inFonts && n == u"u")
                    fonts.last().underline = true;
                else if (inFonts && n == u"color")
                    fonts.last().color = x.attributes().value(QStringLiteral("rgb")).toString();
                else if (n == u"numFmt")
                    numFmts.insert(x.attributes().value(QStringLiteral("numFmtId")).toInt(),
                                   x.attributes().value(QStringLiteral("formatCode")).toString());
                else if (inCellXfs && n == u"xf")
                    xfs.append({x.attributes().value(QStringLiteral("fontId")).toInt(),
                                x.attributes().value(QStringLiteral("numFmtId")).toInt()});
            } else if (x.isEndElement()) {
                if (n == u"fonts")
                    inFonts = false;
                else if (n == u"cellXfs")
                    inCellXfs = false;
            }
        }
    }

    QXmlStreamReader x(sheet);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != u"c")
            continue;
        const QString ref = x.attributes().value(QStringLiteral("r")).toString();
        WorkbookCell c;
        c.type = x.attributes().value(QStringLiteral("t")).toString();
        const int s = x.attributes().value(QStringLiteral("s")).toInt();
        while (!(x.isEndElement() && x.name() == u"c") && !x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"v")
                c.value = x.readElementText();
        }
        if (c.type == u"s")
            c.value = strings.value(c.value.toInt());
        if (s >= 0 && s < xfs.size()) {
            const Font f = fonts.value(xfs[s].first);
            c.bold = f.bold;
            c.italic = f.italic;
            c.underline = f.underline;
            c.color = f.color;
            c.numberFormat = xfs[s].second ? numFmts.value(xfs[s].second) : QString();
        }
        cells.insert(ref, c);
    }
    return cells;
}

QMap<int, double> workbookColumnWidths(const QString &path)
{
    QMap<int, double> widths;
    QXmlStreamReader x(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"col")
            widths.insert(x.attributes().value(QStringLiteral("min")).toInt(),
                          x.attributes().value(QStringLiteral("width")).toDouble());
    }
    return widths;
}
