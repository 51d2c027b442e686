// The print button control.
#include "printing/Kopdar.h"

#include <QIcon>
#include <QToolButton>

Kopdar::Kopdar(QWidget *parent) : QWidget(parent)
{
    // The button fills 27 by 25 of the control's 57 by 33 area.
    setFixedSize(57, 33);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(9);
    setFont(f);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setGeometry(0, 0, 27, 25);
    m_button->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    m_button->setToolTip(QStringLiteral(" Yazıcıya Yazdır "));
    // A click is only forwarded as Click.
    connect(m_button, &QToolButton::clicked, this, &Kopdar::Click);
}

// The tool tip is stored on the button alone, so the getter reads back whatever the setter wrote.
QString Kopdar::Tooltext() const
{
    return m_button->toolTip();
}

void Kopdar::Tooltext(const QString &text)
{
    m_button->setToolTip(text);
}
