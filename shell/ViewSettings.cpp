// The view-settings file and the grid fonts; the keys are in the header.
#include "shell/ViewSettings.h"

#include "core/CompanyParameters.h"
#include "core/IniFiles.h"
#include "core/ProgramState.h"
#include "platform/Fonts.h"
#include "platform/SettingsStore.h"

namespace {

const QString kSection = QStringLiteral("gorunum");

// Reads key from the "gorunum" section of the already-read file, with def when the key is absent.
QString readKey(const ini::Document &file, const char *key, const QString &def)
{
    return ReadIniString(file, kSection, QString::fromLatin1(key), def);
}

// The result of ParseColorValue is not checked: on a missing or unreadable value *value keeps what
// it held, so the field's default in ViewSettings stays in force.
void readColor(const ini::Document &file, const char *key, uint32_t *value)
{
    ParseColorValue(readKey(file, key, QString()), value);
}

// Each call writes one key straight into this computer's view-settings file; the write's success
// is returned so WriteViewSettings can gather it.
bool writeKey(const char *key, const QString &value)
{
    return WriteIniString(kSection, QString::fromLatin1(key), ViewSettingsFile(), value);
}

// Six significant digits in the C locale: 10 becomes "10" and 10.5 becomes "10.5", always with "."
// as the decimal mark.
QString sizeText(double size)
{
    return QString::number(size, 'g', 6);
}

} // namespace

QString ViewSettingsFile()
{
    return CompanyFilePath(gComputerName + QStringLiteral(".dat"));
}

bool ParseColorValue(const QString &text, uint32_t *value)
{
    const QString t = text.trimmed();
    // Hexadecimal literal: "&H00ECFAE4&" loses its "&H" and its closing "&", leaving "00ECFAE4" to
    // parse in base 16.
    if (t.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)) {
        QString digits = t.mid(2);
        if (digits.endsWith(u'&'))
            digits.chop(1);
        bool ok = false;
        const qulonglong v = digits.toULongLong(&ok, 16);
        // An empty digit run, a non-hex digit or a value above 32 bits fails and leaves *value as
        // it was.
        if (!ok || digits.isEmpty() || v > 0xFFFFFFFFull)
            return false;
        *value = uint32_t(v);
        return true;
    }
    // Decimal text: anything from INT32_MIN up to UINT32_MAX is accepted, and a negative value
    // wraps into the unsigned range, so -2147483633 is stored as 0x8000000F.
    const std::optional<int64_t> n = LeadingWholeNumber(t);
    // A text with no digit anywhere is refused, whatever LeadingWholeNumber makes of it.
    bool hasDigit = false;
    for (QChar c : t)
        hasDigit = hasDigit || c.isDigit();
    if (!n || !hasDigit || *n < INT32_MIN || *n > int64_t(UINT32_MAX))
        return false;
    *value = uint32_t(*n);
    return true;
}

QString ColorValueText(uint32_t value)
{
    // The cast gives the signed form: 0x00ECFAE4 is written as 15530724, and 0x8000000F as a
    // negative number.
    return QString::number(int32_t(value));
}

QString FolderValue(const QString &text)
{
    QString t = text;
    t.replace(u'\\', u'/');
    if (!t.endsWith(u'/'))
        t += u'/';
    return t;
}

ViewSettings ReadViewSettings()
{
    ini::Document file;
    file.read(ViewSettingsFile());
    return ReadViewSettings(file);
}

ViewSettings ReadViewSettings(const ini::Document &file)
{
    ViewSettings s;
    // Set before reading so the default path is the fallback that readKey hands back for
    // "backresim".
    s.backPicture = gProgramPath + QStringLiteral("image/Quick.jpg");
    readColor(file, "backcolor", &s.backColor);
    // Only the exact text "1" turns the picture on; a missing key gives "1", so the picture is on
    // by default.
    s.backPictureOn = readKey(file, "backresimvarmi", QStringLiteral("1")).trimmed() == u"1";
    s.backPicture = readKey(file, "backresim", s.backPicture).trimmed().replace(u'\\', u'/');
    readColor(file, "formbackcolor", &s.formBackColor);
    const QString folder = readKey(file, "imagepath", QStringLiteral("image/soft/")).trimmed();
    // An empty folder keeps the struct's "image/soft/"; any other text is normalised so it ends in
    // "/".
    if (!folder.isEmpty())
        s.themeFolder = FolderValue(folder);
    // Any value whose leading number is non-zero turns the theme pictures on.
    s.themePictures = LeadingNumber(readKey(file, "imagekullan", QStringLiteral("1"))) != 0;
    readColor(file, "labelback", &s.labelBack);
    readColor(file, "labelfore", &s.labelFore);
    const QString font = readKey(file, "labelfont", QStringLiteral("Tahoma")).trimmed();
    if (!font.isEmpty())
        s.labelFont = font;
    const double size = LeadingNumber(readKey(file, "labelfontsize", QStringLiteral("10")));
    // A zero or negative size keeps the struct's default of 10.
    if (size > 0)
        s.labelFontSize = size;
    return s;
}

bool WriteViewSettings(const ViewSettings &s)
{
    // Each later write comes before "&& ok", so one failed key does not stop the remaining keys
    // from being written. The result is false if any key failed.
    bool ok = writeKey("backcolor", ColorValueText(s.backColor));
    ok = writeKey("backresimvarmi", s.backPictureOn ? QStringLiteral("1") : QStringLiteral("0")) && ok;
    // With the picture off the stored path is left untouched in the file.
    if (s.backPictureOn)
        ok = writeKey("backresim", s.backPicture.trimmed()) && ok;
    ok = writeKey("formbackcolor", ColorValueText(s.formBackColor)) && ok;
    ok = writeKey("imagepath", s.themeFolder) && ok;
    ok = writeKey("imagekullan", s.themePictures ? QStringLiteral("1") : QStringLiteral("0")) && ok;
    ok = writeKey("labelback", ColorValueText(s.labelBack)) && ok;
    ok = writeKey("labelfore", ColorValueText(s.labelFore)) && ok;
    ok = writeKey("labelfont", s.labelFont) && ok;
    ok = writeKey("labelfontsize", sizeText(s.labelFontSize)) && ok;
    return ok;
}

GridFonts ReadGridFonts(bool readOnlyGrid)
{
    // Grid fonts come from the user settings, not from the view-settings file.
    auto setting = [](const char *key, const QString &def) {
        return settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                                    QString::fromLatin1(key), def);
    };
    // A size whose leading number is not positive falls back to def.
    auto size = [](const QString &text, double def) {
        const double v = LeadingNumber(text);
        return v > 0 ? v : def;
    };
    GridFonts f;
    f.headerName = setting("gridbaslikfontname", QStringLiteral("tahoma"));
    f.headerSize = size(setting("gridbaslikfontsize", QStringLiteral("10")), 10);
    // The comparison ignores case, so "bold" also counts; any other text, the empty text included,
    // means not bold.
    f.headerBold = setting("gridbaslikfontbold", QStringLiteral("Bold")).toUpper() == u"BOLD";
    // The read-only grid defaults to tahoma 9, the editable one to courier 10.
    const QString detailName = readOnlyGrid ? QStringLiteral("tahoma") : QStringLiteral("courier");
    const QString detailSize = readOnlyGrid ? QStringLiteral("9") : QStringLiteral("10");
    f.detailName = setting("griddetayfontname", detailName);
    // The numeric fallback is the same default text as a number, so 9 or 10.
    f.detailSize = size(setting("griddetayfontsize", detailSize), detailSize.toDouble());
    f.detailBold = setting("griddetayfontbold", QStringLiteral("Bold")).toUpper() == u"BOLD";
    return f;
}

QString FontFamilyFor(const QString &windowsName)
{
    // The name is trimmed before lookup, so " Tahoma " and "Tahoma" give the same family.
    return programFontFamily(windowsName.trimmed());
}

QFont FontFor(const QString &windowsName, double pointSize, bool bold)
{
    return programFont(windowsName.trimmed(), pointSize, bold);
}
