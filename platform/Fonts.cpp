// The mapping of stored font names to installed families.
#include "platform/Fonts.h"
#include "platform/ControlText.h"

#include <QFontMetrics>

#include <algorithm>

QString programFontFamily(const QString &name)
{
    // Names are compared trimmed and in any case; a name that matches none is returned untouched.
    const QString n = name.trimmed().toLower();
    if (n == u"tahoma" || n == u"ms sans serif" || n == u"microsoft sans serif")
        return QStringLiteral("DejaVu Sans");
    if (n == u"fixedsys" || n == u"courier" || n == u"courier new")
        return QStringLiteral("Liberation Mono");
    return name;
}

QFont programFont(const QString &name, double pointSize, bool bold)
{
    QFont f(programFontFamily(name));
    // A size of 0 or less keeps QFont's default size.
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QFont FontFittingWidth(const QFont &font, const QString &text, int width)
{
    QFont f = font;
    // A font sized in pixels reports a point size of -1 and is returned unchanged.
    if (f.pointSizeF() <= 0 || width <= 0)
        return f;
    // The font shrinks in half-point steps, for example 10, 9.5, 9, down to a floor of 6 points,
    // where the text may still be too wide.
    while (QFontMetrics(f).horizontalAdvance(text) > width && f.pointSizeF() > 6.0)
        f.setPointSizeF(std::max(6.0, f.pointSizeF() - 0.5));
    return f;
}

QFont ProgramWindowFont()
{
    // Through programFontFamily this gives DejaVu Sans at 8 points.
    return programFont(QStringLiteral("MS Sans Serif"), 8, false);
}
