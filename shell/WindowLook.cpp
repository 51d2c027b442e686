// The window look; the rules are in the header.
#include "shell/WindowLook.h"

#include "controls/dclist.h"
#include "core/ProgramState.h"
#include "core/SystemHelpers.h"
#include "platform/Colors.h"
#include "platform/ControlText.h"
#include "shell/ShellState.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// The two colour pairs of an input, which FocusColors switches between as the focus comes and
// goes.
struct InputColors {
    uint32_t fore, back;             // without the focus
    uint32_t activeFore, activeBack; // with it
};

// Holds the four colours as a list in the order fore, back, activeFore, activeBack. FocusColors
// reads them by those indices.
const char *const kInputColorsProperty = "zlookInput";

// With fillBack false, only the text colours change and the background the widget already has
// stays.
void setColors(QWidget *w, uint32_t fore, uint32_t back, bool fillBack = true)
{
    QPalette p = w->palette();
    const QColor f = colorFromOle(fore);
    p.setColor(QPalette::WindowText, f);
    p.setColor(QPalette::Text, f);
    p.setColor(QPalette::ButtonText, f);
    if (fillBack) {
        const QColor b = colorFromOle(back);
        p.setColor(QPalette::Base, b);
        p.setColor(QPalette::Window, b);
    }
    // A disabled control keeps its colours but dims its text, as a box
    // out of use must not look like one that takes input.
    const QColor under = p.color(QPalette::Disabled, fillBack ? QPalette::Base : QPalette::Window);
    // The disabled text is dimmed against the disabled background the palette actually holds, and
    // button text against the disabled button face.
    p.setColor(QPalette::Disabled, QPalette::Text, DimmedText(f, under));
    p.setColor(QPalette::Disabled, QPalette::WindowText, DimmedText(f, under));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, DimmedText(f, p.color(QPalette::Disabled, QPalette::Button)));
    w->setPalette(p);
}

void setForeground(QWidget *w, uint32_t fore)
{
    setColors(w, fore, 0, false);
}

// Switches an input's colours in its focus events.
class FocusColors final : public QObject {
public:
    using QObject::QObject;
    // Acts only on widgets that carry the colour property, and always returns false, so the widget
    // still handles its own focus event.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            // Only colorInput installs this filter, and always on a widget, so the cast holds.
            auto *w = static_cast<QWidget *>(o);
            const QVariant v = w->property(kInputColorsProperty);
            if (v.isValid()) {
                const QList<QVariant> c = v.toList();
                const bool in = e->type() == QEvent::FocusIn;
                // Focus in uses indices 2 and 3, the active pair; focus out uses 0 and 1.
                setColors(w, c[in ? 2 : 0].toUInt(), c[in ? 3 : 1].toUInt());
            }
        }
        return false;
    }
};

FocusColors *focusColors()
{
    // One filter for every input, created on first use and parented to the application object so
    // it lives as long as the application.
    static FocusColors *filter = new FocusColors(qApp);
    return filter;
}

void colorInput(QWidget *w, const InputColors &c)
{
    w->setProperty(kInputColorsProperty,
                   QList<QVariant>{c.fore, c.back, c.activeFore, c.activeBack});
    // An input that already has the focus while the look is applied starts in its active colours.
    setColors(w, w->hasFocus() ? c.activeFore : c.fore, w->hasFocus() ? c.activeBack : c.back);
    // Filling stays off, so the style draws the input's frame and background from the palette's
    // Base colour.
    w->setAutoFillBackground(false);
    w->installEventFilter(focusColors());
}

bool isInput(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
           qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
           qobject_cast<QTextEdit *>(w);
}

// Keeps a background picture covering its widget: at its own size from
// the top left while the widget fits in it, scaled up with its proportions
// kept when the widget is larger. A brush alone would tile the picture,
// and a picture that is not made to tile shows a seam where it starts
// over. A widget that later takes another background is left alone.
class CoveringPicture final : public QObject {
public:
    // Object name under which setBackground finds and removes an earlier helper of the same
    // widget.
    static constexpr const char *kName = "zlookPicture";

    // Parented to the widget, so it is deleted with it. The picture is applied at once, before any
    // resize arrives.
    CoveringPicture(QWidget *w, const QPixmap &picture) : QObject(w), m_picture(picture)
    {
        setObjectName(QString::fromLatin1(kName));
        w->installEventFilter(this);
        apply(w);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Every resize recomputes the scale, since the picture must still cover the new size.
        if (e->type() == QEvent::Resize)
            apply(static_cast<QWidget *>(o));
        return false;
    }

private:
    void apply(QWidget *w)
    {
        const QBrush current = w->palette().brush(QPalette::Window);
        // When the Window brush no longer shows the texture this helper set, another background
        // has replaced it, so the helper detaches and deletes itself. A key of 0 means nothing has
        // been shown yet.
        if (m_shownKey != 0 && current.texture().cacheKey() != m_shownKey) {
            w->removeEventFilter(this);
            deleteLater();
            return;
        }
        // The larger of the two size ratios, never below 1. For an 800x600 picture in a 1000x600
        // widget the scale is 1.25, giving 1000x750. In a 500x400 widget the scale is 1 and the
        // picture is shown as it is.
        const double scale = std::max({1.0, double(w->width()) / m_picture.width(),
                                       double(w->height()) / m_picture.height()});
        // An unchanged scale needs no new scaled copy.
        if (m_shownKey != 0 && scale == m_scale)
            return;
        m_scale = scale;
        const QPixmap shown =
            scale == 1.0 ? m_picture
                         : m_picture.scaled(int(std::ceil(m_picture.width() * scale)),
                                            int(std::ceil(m_picture.height() * scale)),
                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPalette p = w->palette();
        p.setBrush(QPalette::Window, QBrush(shown));
        w->setPalette(p);
        // Taken from the brush as the widget now holds it, because that brush is what the check at
        // the top of apply compares against.
        m_shownKey = w->palette().brush(QPalette::Window).texture().cacheKey();
    }

    QPixmap m_picture;
    double m_scale = 0;
    qint64 m_shownKey = 0;
};

void setBackground(QWidget *w, uint32_t color, const QString &picture)
{
    // Removing the earlier helper first keeps it from putting its old picture back on the next
    // resize.
    delete w->findChild<QObject *>(QString::fromLatin1(CoveringPicture::kName),
                                   Qt::FindDirectChildrenOnly);
    QPalette p = w->palette();
    p.setBrush(QPalette::Window, colorFromOle(color));
    w->setPalette(p);
    w->setAutoFillBackground(true);
    // Without theme pictures, or with no picture named, the plain colour is the background.
    if (!gThemePictures || picture.isEmpty())
        return;
    // The program's one picture loader reads the file (and reports one it
    // cannot read); the picture it gives the widget is then kept covering.
    LoadPictureInto(w, ThemePicture(picture));
    const QBrush loaded = w->palette().brush(QPalette::Window);
    // Only when the loader left a texture brush on the widget is the picture kept covering;
    // otherwise the plain colour stays.
    if (loaded.style() == Qt::TexturePattern && !loaded.texture().isNull())
        new CoveringPicture(w, loaded.texture());
}

// Declared ahead because colorControl and colorChildren call each other.
void colorChildren(QWidget *parent, WindowKind kind, bool onQueryPanel);

// Colours one control by its role; true when its children are still to be
// coloured.
bool colorControl(QWidget *c, WindowKind kind, bool onQueryPanel)
{
    // The role is the empty text when the property is unset, so the checks fall through to the
    // class-based rules below.
    const QString role = c->property("zlook").toString();
    const ColorScheme &k = gColors;
    // "none" also keeps the control's children untouched.
    if (role == u"none")
        return false;
    if (role == u"queryPanel") {
        setBackground(c, k.QueryBack, QStringLiteral("muhpenb.jpg"));
        // The panel colours its own children with query colours and returns false, so the caller
        // does not colour them a second time with the window's colours.
        colorChildren(c, kind, true);
        return false;
    }
    // Roles are checked before classes, so a label given a role takes the role's colours rather
    // than the label colours.
    if (role == u"label2") {
        setForeground(c, kind == WindowKind::Popup ? k.PopupLabelFore
                         : kind == WindowKind::Query ? k.QueryHeaderFore
                                                     : k.Label2Fore);
        return true;
    }
    if (role == u"warning") {
        setColors(c, k.WarningFore, k.WarningBack);
        c->setAutoFillBackground(true);
        return true;
    }
    if (role == u"value") {
        setColors(c, k.TextFore, k.TextBack);
        c->setAutoFillBackground(true);
        return true;
    }
    if (role == u"queryTitle") {
        setColors(c, k.QueryHeaderFore, k.QueryHeaderBack);
        c->setAutoFillBackground(true);
        return true;
    }
    // Inputs return false, so the controls inside them, such as a combo box's line edit, are not
    // coloured separately.
    if (isInput(c)) {
        // An input on a query panel takes the query text colours even in an ordinary window.
        if (kind == WindowKind::Popup)
            colorInput(c, {k.PopupTextFore, k.PopupTextBack, k.PopupGridActiveFore,
                           k.PopupGridActiveBack});
        else if (kind == WindowKind::Query || onQueryPanel)
            colorInput(c, {k.QueryTextFore, k.QueryTextBack, k.GridActiveFore, k.GridActiveBack});
        else
            colorInput(c, {k.GridFore, k.GridRowBack, k.GridActiveFore, k.GridActiveBack});
        return false;
    }
    // Buttons pick their colour by window kind only; a query panel does not change it.
    if (qobject_cast<QPushButton *>(c)) {
        setForeground(c, kind == WindowKind::Popup ? k.PopupLabelFore
                         : kind == WindowKind::Query ? k.QueryHeaderFore
                                                     : k.Label2Fore);
        // The query windows' caption colour is made for the title band's
        // background: on the style's light button face it would barely
        // read, so the button face takes that background.
        if (kind == WindowKind::Query) {
            QPalette p = c->palette();
            p.setColor(QPalette::Button, colorFromOle(k.QueryHeaderBack));
            p.setColor(QPalette::Disabled, QPalette::ButtonText,
                       DimmedText(colorFromOle(k.QueryHeaderFore), colorFromOle(k.QueryHeaderBack)));
            c->setPalette(p);
        }
        return false;
    }
    if (qobject_cast<QLabel *>(c) || qobject_cast<QCheckBox *>(c) ||
        qobject_cast<QRadioButton *>(c)) {
        setForeground(c, kind == WindowKind::Popup ? k.PopupLabelFore
                         : (kind == WindowKind::Query || onQueryPanel) ? k.QueryLabelFore
                                                                       : k.FormLabelFore);
        return false;
    }
    // Only a plain QFrame with a visible shape gets the border colour (through WindowText);
    // subclasses such as scroll areas are passed over. Its children are coloured next.
    if (auto *frame = qobject_cast<QFrame *>(c);
        frame && frame->frameShape() != QFrame::NoFrame && frame->metaObject() ==
                                                               &QFrame::staticMetaObject) {
        QPalette p = frame->palette();
        p.setColor(QPalette::WindowText, colorFromOle(k.FrameBorder));
        frame->setPalette(p);
    }
    return true;
}

void colorChildren(QWidget *parent, WindowKind kind, bool onQueryPanel)
{
    // Walks direct children and descends through recursion. Child top-level windows are skipped
    // because they take their own look.
    for (QWidget *c : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (c->isWindow())
            continue;
        if (colorControl(c, kind, onQueryPanel))
            colorChildren(c, kind, onQueryPanel);
    }
}

} // namespace

QString ThemePicture(const QString &fileName)
{
    return gProgramPath + gThemeFolder + fileName;
}

void LoadButtonPicture(QAbstractButton *button, const QString &fileName)
{
    LoadPictureInto(button, ThemePicture(fileName));
}

void ApplyWindowLook(QWidget *window, WindowKind kind)
{
    if (!window)
        return;
    // Each window shows the application's icon.
    window->setWindowIcon(QApplication::windowIcon());
    switch (kind) {
    case WindowKind::Ordinary:
        setBackground(window, gColors.FormBack, QStringLiteral("muhback3.jpg"));
        break;
    case WindowKind::Query:
        setBackground(window, gColors.QueryBack, QStringLiteral("muhpenb.jpg"));
        break;
    case WindowKind::Popup:
        setBackground(window, gColors.PopupBack, QStringLiteral("pencere.jpg"));
        break;
    }
    // The window's own background is set first, then every control below it is coloured.
    colorChildren(window, kind, false);
}

// Qt stacks override cursors, so nested guards each push one and pop one, and the cursor comes
// back only when the outermost guard ends.
LoadingCursor::LoadingCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
LoadingCursor::~LoadingCursor() { QApplication::restoreOverrideCursor(); }

void ApplyGridColors(dclist *list)
{
    const ColorScheme &c = gColors;
    // Each colour is handed over reinterpreted as a signed 32-bit value, so a colour such as
    // 0x8000000F arrives negative.
    list->PassiveTextColor(int32_t(c.GridFore), int32_t(c.GridRowBack));
    list->ZebraTextColor(int32_t(c.GridZebraFore), int32_t(c.GridZebraBack));
    list->SelectionTextColor(int32_t(c.GridSelectedFore), int32_t(c.GridSelectedBack));
    list->BaslikTextColor(int32_t(c.GridHeaderFore), int32_t(c.GridHeaderBack));
    list->ActiveTextColor(int32_t(c.GridActiveFore), int32_t(c.GridActiveBack));
    list->BgColor(int32_t(c.GridBack));
}
