// Reading the tax offices and countries of "kodlar.xml"; see the header.
#include "declarations/CodeList.h"

#include "platform/Codepage1254.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// The element names of one kind, in capitals to match the upper-cased names the reader compares; a
// name's index in values is its column in a row.
struct ListTags {
    QString list, item;
    QStringList values; // value element of each column, in column order
};

// Columns follow CodeListKind: tax offices give name, province, code; countries give code, name.
ListTags tagsOf(CodeListKind kind)
{
    if (kind == CodeListKind::TaxOffices)
        return {QStringLiteral("OTOMASYONLUVERGIDAIRELERI"), QStringLiteral("VERGIDAIRESI"),
                {QStringLiteral("VDAD"), QStringLiteral("VDIL"), QStringLiteral("VDKOD")}};
    return {QStringLiteral("ULKEKODLARI"), QStringLiteral("ULKE"),
            {QStringLiteral("KOD"), QStringLiteral("AD")}};
}

// True when the bytes are to be decoded as code page 1254: the declared
// encoding names it, or none is declared and the bytes are no UTF-8.
bool isCodepage1254(const QByteArray &bytes)
{
    // Compiled once; only the first 200 bytes are searched, read as Latin-1 so that every byte
    // becomes one character.
    static const QRegularExpression declared(
        QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])"));
    const QRegularExpressionMatch m = declared.match(QString::fromLatin1(bytes.left(200)));
    // A declared encoding decides alone, its name compared without case; any other declared name
    // leaves the bytes to the parser.
    if (m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        return name == u"iso-8859-9" || name == u"windows-1254" || name == u"cp1254"
               || name == u"latin5";
    }
    // With no declaration, the whole file is decoded as UTF-8 only to see whether that fails.
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(bytes);
    return utf8.hasError();
}

} // namespace

bool IsCodepage1254Xml(const QByteArray &bytes) { return isCodepage1254(bytes); }

bool ReadCodeList(const QString &path, CodeListKind kind, std::vector<QStringList> &rows)
{
    rows.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    QXmlStreamReader xml;
    if (isCodepage1254(bytes))
        xml.addData(cp1254::decode(bytes)); // text: the declaration's encoding no longer applies
    else
        xml.addData(bytes);

    const ListTags tags = tagsOf(kind);
    bool inList = false, inItem = false;
    QStringList item;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Upper-casing lets "Vdad" match "VDAD".
            const QString name = xml.name().toString().toUpper();
            if (name == tags.list) {
                inList = true;
            } else if (inList && name == tags.item) {
                inItem = true;
                // A new item starts with one empty cell per column, so a value the item lacks
                // stays empty.
                item = QStringList(tags.values.size());
            } else if (inList && inItem) {
                const qsizetype column = tags.values.indexOf(name);
                if (column >= 0)
                    item[column] = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QString name = xml.name().toString().toUpper();
            if (inList && inItem && name == tags.item) {
                inItem = false;
                rows.push_back(item);
            } else if (name == tags.list) {
                inList = false;
                inItem = false;
            }
        }
    }
    if (xml.hasError())
        return false;
    // A stable sort by code in plain code-unit order; equal codes keep their file order.
    if (kind == CodeListKind::Countries)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const QStringList &a, const QStringList &b) { return a[0] < b[0]; });
    return true;
}
