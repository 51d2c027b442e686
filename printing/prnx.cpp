// The prnx widget and its persisted font.
#include "printing/prnx.h"

#include "platform/Fonts.h"


prnx::prnx(QWidget *parent) : QWidget(parent)
{
    setVisible(false);
}

void prnx::ReadProperties(const QMap<QString, QString> &bag)
{
    // A missing key takes its default; the stored name is the one the placement gave, even when
    // programFontFamily maps it to another family.
    m_fontName = bag.value(QStringLiteral("fontname"), QStringLiteral("Tahoma"));
    bool ok = false;
    double size = bag.value(QStringLiteral("fontsize"), QStringLiteral("8.25")).toDouble(&ok);
    // A size that does not parse or is not above zero falls back to 8.25.
    if (!ok || size <= 0)
        size = 8.25;
    // The character set is only kept to be written back; it is not applied to the font.
    m_charset = bag.value(QStringLiteral("fontchar"), QStringLiteral("162")).toInt(&ok);
    if (!ok)
        m_charset = 162;
    QFont f(programFontFamily(m_fontName));
    f.setPointSizeF(size);
    m_out.Font(f);
}

QMap<QString, QString> prnx::WriteProperties() const
{
    // Trailing zeros and then a bare point are cut: 8.25 gives "8.2500" and then "8.25", 10 gives
    // "10.0000", "10." and then "10".
    QString size = QString::number(m_out.Font().pointSizeF(), 'f', 4);
    while (size.endsWith(u'0'))
        size.chop(1);
    if (size.endsWith(u'.'))
        size.chop(1);
    return {{QStringLiteral("fontname"), m_fontName},
            {QStringLiteral("fontsize"), size},
            {QStringLiteral("fontchar"), QString::number(m_charset)}};
}
