// The desktop shortcuts apart from their widgets; see the header.
#include "shell/Shortcuts.h"

#include "core/CompanyParameters.h"
#include "core/ProgramState.h"
#include "core/SystemHelpers.h"
#include "platform/IniProfile.h"
#include "platform/TurkishText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

// These start values are the ones resetProgramState_desktop puts back; keep the two in step.
int16_t gShortcutIndex = -1;
int32_t gDesktopClickX = 0;
int32_t gDesktopClickY = 0;
int32_t gVoucherGridHwnd = 0;

namespace {

const QString kSection = QStringLiteral("kisayol");
// Only new file names get this lower-case extension; listed files keep their own case, and
// ShortcutName strips any case of it.
const QString kExtension = QStringLiteral(".kyt");

} // namespace

QString ShortcutFolder()
{
    return gProgramPath;
}

QString BuiltInShortcutFile()
{
    // IsBuiltInShortcutFile compares without regard to case, so a listed "TARVENA.KYT" still
    // counts as the built-in file even though this returns ".kyt".
    return QString::fromUtf16(kBuiltInShortcutName) + kExtension;
}

QString ShortcutFilePath(const QString &fileName)
{
    // The listed name itself: "Kasa.KYT" is read, written and deleted as
    // it is, never as a "Kasa.kyt" beside it.
    return ShortcutFolder() + fileName;
}

QStringList ShortcutFileNames()
{
    QDir dir(ShortcutFolder());
    // The pattern is matched without regard to case, as Windows did.
    return dir.entryList({QStringLiteral("*.kyt")}, QDir::Files | QDir::Hidden,
                         QDir::Name | QDir::IgnoreCase);
}

QString ShortcutName(const QString &fileName)
{
    // "Kasa.KYT" gives "Kasa"; "Kasa.txt" has no shortcut extension and comes back whole.
    return fileName.endsWith(kExtension, Qt::CaseInsensitive)
               ? fileName.left(fileName.size() - kExtension.size())
               : fileName;
}

bool IsBuiltInShortcutFile(const QString &fileName)
{
    return ShortcutName(fileName).compare(QString::fromUtf16(kBuiltInShortcutName),
                                          Qt::CaseInsensitive) == 0;
}

bool ReadShortcutFile(const QString &fileName, ShortcutFileData *data, QString *error)
{
    // d starts from the struct's defaults (X 5, Y 46), and *data is filled even when the read
    // fails, so callers always get usable defaults; data must not be null.
    ShortcutFileData d;
    ini::Document doc;
    const bool found = doc.read(ShortcutFilePath(fileName), error) == ini::ReadResult::Read;
    if (found) {
        QString v;
        if (doc.value(kSection, QStringLiteral("icon"), &v))
            d.icon = v;
        if (doc.value(kSection, QStringLiteral("prg"), &v)) {
            d.prg = v;
            d.hasPrg = true;
        }
        if (doc.value(kSection, QStringLiteral("X"), &v))
            d.x = LeadingNumber(v);
        if (doc.value(kSection, QStringLiteral("Y"), &v))
            d.y = LeadingNumber(v);
        if (doc.value(kSection, QStringLiteral("param"), &v))
            d.param = v;
    }
    *data = d;
    return found;
}

bool WriteShortcutFile(const QString &fileName, const QString &icon, const QString &prg,
                       int32_t x, int32_t y, const QString &param)
{
    // A name that fails IsPlainName is refused before any path is built, so nothing outside the
    // folder is touched.
    if (!IsPlainName(fileName))
        return false;
    const QString path = ShortcutFilePath(fileName);
    ini::Document doc;
    if (!doc.loadForChange(path))
        return false;
    const std::pair<QString, QString> keys[] = {
        {QStringLiteral("icon"), icon},
        {QStringLiteral("prg"), prg},
        {QStringLiteral("X"), QString::number(x)},
        {QStringLiteral("Y"), QString::number(y)},
        {QStringLiteral("param"), param},
    };
    // The first setValue that fails returns before save, so no key set so far reaches the disk.
    for (const auto &[key, value] : keys)
        if (doc.setValue(kSection, key, value) != ini::WriteResult::Ok)
            return false;
    return doc.save(path);
}

bool CreateDefaultShortcutFile()
{
    return WriteShortcutFile(BuiltInShortcutFile(), QString(),
                             QStringLiteral("settings"), 5, 46, QString());
}

bool WriteShortcutPosition(const QString &fileName, double x, double y)
{
    if (!IsPlainName(fileName))
        return false;
    const QString path = ShortcutFilePath(fileName);
    ini::Document doc;
    if (!doc.loadForChange(path))
        return false;
    // Fifteen significant digits keep fractional positions from a drag, such as 12.5, as they are;
    // WriteShortcutFile writes whole numbers instead.
    if (doc.setValue(kSection, QStringLiteral("X"), QString::number(x, 'g', 15)) !=
            ini::WriteResult::Ok ||
        doc.setValue(kSection, QStringLiteral("Y"), QString::number(y, 'g', 15)) !=
            ini::WriteResult::Ok)
        return false;
    return doc.save(path);
}

std::optional<int16_t> ShortcutProgram(const ShortcutFileData &data, bool fileFound)
{
    if (!fileFound || !data.hasPrg)
        return std::nullopt;
    // Only a value that starts with a number names a program: a blank or
    // wordy value would otherwise read as 0, which ends the program.
    const QString t = data.prg.trimmed();
    int i = 0;
    // Trace: "-.5" skips the sign and the dot, finds a digit and goes on; "settings" stops at 's'
    // and gives nullopt; "70000", or a number LeadingWholeNumber cannot give, becomes 32767.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    if (i < t.size() && t[i] == u'.')
        ++i;
    if (i >= t.size() || !t[i].isDigit())
        return std::nullopt;
    const std::optional<int64_t> n = LeadingWholeNumber(t);
    if (!n || *n < std::numeric_limits<int16_t>::min() || *n > std::numeric_limits<int16_t>::max())
        return int16_t(std::numeric_limits<int16_t>::max());
    return int16_t(*n);
}

QString ShortcutLabelText(const QString &name)
{
    // The blank on each side is dropped again by the trimmed comparisons in SameShortcutName.
    return u' ' + turkish::toUpper(name) + u' ';
}

bool SameShortcutName(const QString &labelA, const QString &labelB)
{
    // Turkish capitals, and the plain case folding file names compare by
    // ("mizan" and "MIZAN" name one file where case does not count).
    return turkish::toUpper(labelA.trimmed()) == turkish::toUpper(labelB.trimmed()) ||
           labelA.trimmed().compare(labelB.trimmed(), Qt::CaseInsensitive) == 0;
}

QString PlainShortcutName(const QString &name, const QString &ownFileName)
{
    // Trace: " a/b " becomes "a_b"; "..x" becomes "__x" through the leading-dot loop; "a..b"
    // becomes "a__b" through the replace.
    QString base = name.trimmed();
    for (QChar &c : base)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    for (int i = 0; i < base.size() && base[i] == u'.'; ++i)
        base[i] = u'_';
    base.replace(QStringLiteral(".."), QStringLiteral("__"));
    if (base.isEmpty() || !IsPlainName(base + kExtension))
        return QString();
    // Own file "Kasa.KYT" and name "Kasa" give "Kasa.KYT" back unchanged; the name "kasa" differs
    // in case, falls through, and since the own file is left out of taken it gives "kasa.kyt".
    if (!ownFileName.isEmpty() && base == ShortcutName(ownFileName))
        return ownFileName;
    const QStringList taken = ShortcutFileNames();
    auto isTaken = [&](const QString &candidate) {
        for (const QString &t : taken)
            if (t != ownFileName && ShortcutName(t).compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString candidate = base;
    // If "Mizan" is taken in any case, "Mizan (2)", then "Mizan (3)" and so on are tried until a
    // free base is found.
    for (int n = 2; isTaken(candidate); ++n)
        candidate = base + QStringLiteral(" (%1)").arg(n);
    return candidate + kExtension;
}

QPointF IconPlaceForLabel(const QPointF &label, double labelWidth)
{
    // The icon is 32 pixels wide: a label 80 wide at (5,46) puts it at (29,10).
    return {label.x() + (labelWidth - 32) / 2, label.y() - 36};
}

QList<ShortcutPlace> ArrangeShortcutPlaces(const QList<double> &labelWidths, double desktopHeight)
{
    // Starting at 5 gives even an empty or very narrow list a column width of 5.
    double widest = 5;
    for (double w : labelWidths)
        widest = std::max(widest, w);
    double x = 5, y = 46;
    QList<ShortcutPlace> out;
    for (double w : labelWidths) {
        ShortcutPlace p;
        // Trace with widths 60 and 100 and height 150: widest is 100; label 1 at (25,46), icon
        // (39,10); y becomes 116; label 2 at (5,116), icon (39,80); y becomes 186, past 150, so a
        // third would start at (105,46).
        p.label = {x + widest / 2 - w / 2, y};
        p.icon = {p.label.x() + w / 2 - 16, y - 36};
        out.append(p);
        y += 70;
        if (y > desktopHeight) {
            y = 46;
            x += widest;
        }
    }
    return out;
}

ShortcutPlace MoveDraggedPlace(bool labelDragged, const QPointF &point, const DragSnapshot &s)
{
    // Trace: grab (10,5), pointer (100,200), label dragged, snapshot label (20,60) and icon
    // (30,24): label goes to (90,195), icon to (100,159).
    const QPointF corner = point - s.grab;
    const QPointF labelFromIcon = s.label - s.icon;
    ShortcutPlace p;
    if (labelDragged) {
        p.label = corner;
        p.icon = corner - labelFromIcon;
    } else {
        p.icon = corner;
        p.label = corner + labelFromIcon;
    }
    return p;
}

std::optional<int16_t> ShortcutClicks::click(int16_t position)
{
    // First click: the wait and the timer start, and nothing runs; a second click before tick()
    // runs the second click's position, whichever shortcut that is, and stops the timer.
    if (!m_pending) {
        m_pending = true;
        m_timer = true;
        return std::nullopt;
    }
    m_timer = false;
    m_pending = false;
    return position;
}

void resetProgramState_desktop()
{
    gShortcutIndex = -1;
    gDesktopClickX = 0;
    gDesktopClickY = 0;
    gVoucherGridHwnd = 0;
}
