// The password mask style; see the header.
#include "shell/PasswordMask.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace {

class MaskStyle : public QProxyStyle {
public:
    explicit MaskStyle(QChar mask) : m_mask(mask) {}
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Qt reads a password box's echo character from the style through this hint, so answering
        // with the mask's code unit makes the box show mask. Every other hint falls through to the
        // base style unchanged.
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_mask.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_mask;
};

} // namespace

void SetPasswordMask(QLineEdit *box, QChar mask)
{
    auto *style = new MaskStyle(mask);
    style->setParent(box); // the box owns its style
    box->setStyle(style);
    // Only in Password echo mode does the box ask its style for the password character, so the
    // mask takes effect from here on.
    box->setEchoMode(QLineEdit::Password);
}
