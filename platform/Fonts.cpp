// The mapping of stored font names to installed families.
#include "platform/Fonts.h"

QString programFontFamily(const QString &name)
{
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
    if (pointSize > 0)
        f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}
