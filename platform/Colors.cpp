// Colour conversion and the system colours, which on this desktop come
// from the application's palette rather than a fixed table, so the
// program follows the user's theme.
#include "platform/Colors.h"
#include "platform/ControlText.h"

#include <QGuiApplication>
#include <QPalette>

QColor colorFromOle(uint32_t value)
{
    if (value & 0x80000000u)
        return systemColor(int(value & 0xFFu));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

uint32_t oleFromColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

QColor systemColor(int index)
{
    const QPalette p = QGuiApplication::palette();
    switch (index) {
    case 0: return p.color(QPalette::Button);                          // scroll bar
    case 1: return p.color(QPalette::Dark);                            // desktop
    case 2: return p.color(QPalette::Active, QPalette::Highlight);      // active caption
    case 3: return p.color(QPalette::Inactive, QPalette::Highlight);    // inactive caption
    case 4: return p.color(QPalette::Window);                          // menu
    case 5: return p.color(QPalette::Base);                            // window
    case 6: return p.color(QPalette::Shadow);                          // window frame
    case 7: return p.color(QPalette::WindowText);                      // menu text
    case 8: return p.color(QPalette::Text);                            // window text
    case 9: return p.color(QPalette::Active, QPalette::HighlightedText); // caption text
    case 10: return p.color(QPalette::Mid);                            // active border
    case 11: return p.color(QPalette::Midlight);                       // inactive border
    case 12: return p.color(QPalette::Dark);                           // application workspace
    case 13: return p.color(QPalette::Highlight);                      // highlight
    case 14: return p.color(QPalette::HighlightedText);                // highlighted text
    case 15: return p.color(QPalette::Button);                         // button face
    case 16: return p.color(QPalette::Mid);                            // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);       // grey text
    case 18: return p.color(QPalette::ButtonText);                     // button text
    case 19: return p.color(QPalette::Inactive, QPalette::HighlightedText); // inactive caption text
    case 20: return p.color(QPalette::Light);                          // button highlight
    case 21: return p.color(QPalette::Shadow);                         // 3-D dark shadow
    case 22: return p.color(QPalette::Midlight);                       // 3-D light
    case 23: return p.color(QPalette::ToolTipText);                    // tool tip text
    case 24: return p.color(QPalette::ToolTipBase);                    // tool tip background
    case 26: return p.color(QPalette::Link);                           // hot-tracked item
    case 27: return p.color(QPalette::Active, QPalette::Highlight);     // gradient active caption
    case 28: return p.color(QPalette::Inactive, QPalette::Highlight);   // gradient inactive caption
    case 29: return p.color(QPalette::Highlight);                      // menu highlight
    case 30: return p.color(QPalette::Window);                         // menu bar
    }
    return QColor(Qt::black);
}

QColor DimmedText(const QColor &fore, const QColor &back)
{
    return QColor((fore.red() + back.red()) / 2, (fore.green() + back.green()) / 2,
                  (fore.blue() + back.blue()) / 2);
}
