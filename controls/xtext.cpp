// The input box xtext: its settings, the frame and colours, the focus
// moves on Enter, Down and Up, and its number and date typing through the
// entry engine. The number text is formatted by FormatNumberText; dates
// are read as dclist reads them (dateOfText), so both controls agree on
// what a date is.
#include "controls/xtext.h"

#include "controls/DclistModel.h"
#include "controls/EntryLineEdit.h"
#include "core/LeadingNumber.h"
#include "core/NumberEntry.h"
#include "platform/Colors.h"
#include "platform/ControlText.h"
#include "platform/Fonts.h"
#include "platform/SettingsStore.h"
#include "platform/WheelKeys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace {

// System colours the box starts with: window background and window text.
constexpr int32_t kSysWindow = int32_t(0x80000005u);
constexpr int32_t kSysWindowText = int32_t(0x80000008u);
constexpr int kSys3DHighlight = 20;
constexpr int kSys3DDarkShadow = 21;

constexpr int kNoLengthLimit = 32767; // QLineEdit's own "no limit"
constexpr int kDateLength = 10;       // dd.MM.yyyy




// A setting's leading number as a byte (rounded, halves to even);
// outside 0..255 the default.
uint8_t byteSetting(const QString &text, uint8_t def)
{
    const std::optional<int64_t> v = LeadingWholeNumber(text);
    return v && *v >= 0 && *v <= 255 ? uint8_t(*v) : def;
}

// A flag setting: "True", "False" (any case) or a number, 0 false;
// anything else the default.
bool flagSetting(const QString &text, bool def)
{
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    if (!t.isEmpty() && (t.at(0).isDigit() || t.at(0) == u'-' || t.at(0) == u'+' || t.at(0) == u'.'))
        return LeadingNumber(t) != 0;
    return def;
}

// A number written as a plain number text: digits and a point, no
// exponent, so that the formatter can show it.
QString numberText(const FieldValue &v)
{
    if (v.kind() == FieldValue::Kind::Double || v.kind() == FieldValue::Kind::Single) {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return QString();
        return PlainNumberText(d, 15);
    }
    return v.toText();
}

// The window a focus move stays inside: a top-level window or an MDI
// child. Moving between two of them is switching windows, not leaving a
// box, as with the original forms.
const QWidget *formOf(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w))
            return w;
    return nullptr;
}

} // namespace

// The inner box Text1: a borderless line edit whose keys the box handles
// first.
class XtextEditor final : public QLineEdit {
public:
    XtextEditor(xtext *box) : QLineEdit(box), m_box(box) {}
    void defaultKey(QKeyEvent *e) { QLineEdit::keyPressEvent(e); }
    bool moveFocus(bool next) { return focusNextPrevChild(next); }

protected:
    void keyPressEvent(QKeyEvent *e) override { m_box->editorKey(e); }
    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
        // A line edit selects its text when tabbed into; the box selects
        // only when AutoSelect says so (gotFocus).
        if (!m_box->m_autoSelect
            && (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason
                || e->reason() == Qt::ShortcutFocusReason))
            deselect();
    }

private:
    xtext *m_box;
};

// ---------------------------------------------------------------------------
// Creation and settings

xtext::xtext(QWidget *parent)
    : QWidget(parent), m_aktifBack(kSysWindow), m_aktifFore(kSysWindowText),
      m_pasifBack(kSysWindow), m_pasifFore(kSysWindowText)
{
    m_edit = new XtextEditor(this);
    m_edit->setObjectName(QStringLiteral("Text1"));
    m_edit->setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_edit);
    setAutoFillBackground(true);

    auto setting = [](const char *key, const char *def) {
        return settings::GetSetting(QStringLiteral("tarvena"), QStringLiteral("quick"),
                                    QString::fromLatin1(key), QString::fromLatin1(def));
    };
    const double size = LeadingNumber(setting("griddetayfontsize", "10"));
    QFont f(programFontFamily(setting("griddetayfontname", "courier")));
    if (size >= 1 && size <= 255)
        f.setPointSize(int(size));
    f.setBold(setting("griddetayfontbold", "Bold").toUpper() == u"BOLD");
    m_edit->setFont(f);

    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        if (m_mode != 1 && m_mode != 2)
            Q_EMIT Change();
    });
    m_focusWatch.follow(this, &xtext::onFocusChanged);
    showColors(false);
}

xtext::~xtext() = default;

void xtext::readProperties(const QHash<QString, QString> &settings)
{
    auto value = [&](const char *key, const char *def) {
        return settings.value(QString::fromLatin1(key), QString::fromLatin1(def));
    };
    m_maximum = LeadingNumber(value("max", "0"));
    m_mode = byteSetting(value("xtexttip", "0"), 0);
    m_onda = byteSetting(value("xtextonda", "0"), 0);
    m_grup = byteSetting(value("xtextgrup", "3"), 3);
    m_autoSelect = flagSetting(value("xtextautoselect", "0"), false);
    m_edit->setReadOnly(flagSetting(value("xtextlock", "0"), false));
    switch (m_mode) {
    case 1:
        m_edit->setReadOnly(true);
        m_autoSelect = true;
        setAlignment(1);
        break;
    case 2:
        m_autoSelect = true;
        setAlignment(2);
        setLengthLimit(kDateLength);
        break;
    default:
        m_mode = 0;
        setLengthLimit(m_maximum > 128 ? 0 : int(std::nearbyint(m_maximum)));
        setAlignment(0);
        break;
    }
}

void xtext::xTextBicim(int32_t tip, const FieldValue &max, uint8_t align, bool otosel,
                       uint8_t Onda, uint8_t grup)
{
    if (tip == 1) {
        m_mode = 1;
        m_edit->setReadOnly(true);
        m_autoSelect = true;
        setAlignment(1);
        m_maximum = max.toDouble();
        m_onda = Onda;
        m_grup = grup;
    } else if (tip == 2) {
        m_mode = 2;
        m_autoSelect = true;
        setAlignment(align);
        setLengthLimit(kDateLength);
    } else {
        m_mode = 0;
        const double mx = max.toDouble();
        setLengthLimit(mx >= 0 && mx <= 32767 ? int(std::nearbyint(mx)) : 0);
        setAlignment(align);
        m_autoSelect = otosel;
    }
}

void xtext::setAlignment(uint8_t align)
{
    const Qt::Alignment a = align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    m_edit->setAlignment(a | Qt::AlignVCenter);
}

// 0 (or less) is no limit.
void xtext::setLengthLimit(int limit)
{
    m_edit->setMaxLength(limit > 0 ? limit : kNoLengthLimit);
}

QLineEdit *xtext::Text1() const { return m_edit; }

QSize xtext::sizeHint() const
{
    const QFontMetrics fm(m_edit->font());
    return QSize(10 * fm.averageCharWidth() + 10, fm.height() + 8);
}

// ---------------------------------------------------------------------------
// Properties

QFont xtext::Font() const { return m_edit->font(); }
void xtext::Font(const QFont &fnt) { m_edit->setFont(fnt); }

void xtext::Colors(int32_t AktifBack, int32_t AktifFore, int32_t PasifBack, int32_t PasifFore)
{
    m_aktifBack = AktifBack;
    m_aktifFore = AktifFore;
    m_pasifBack = PasifBack;
    m_pasifFore = PasifFore;
    // The unfocused pair at once, as the windows set the colours on load.
    showColors(false);
}

void xtext::showColors(bool focusedPair)
{
    const QColor back = colorFromOle(uint32_t(focusedPair ? m_aktifBack : m_pasifBack));
    const QColor fore = colorFromOle(uint32_t(focusedPair ? m_aktifFore : m_pasifFore));
    // A disabled box keeps the unfocused background, not the style's
    // grey, but its text is dimmed halfway to that background, so that it
    // reads as out of use.
    QPalette p = m_edit->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, back);
        p.setColor(g, QPalette::Window, back);
        p.setColor(g, QPalette::Text, fore);
    }
    p.setColor(QPalette::Disabled, QPalette::Text, DimmedText(fore, back));
    m_edit->setPalette(p);
    QPalette own = palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        own.setColor(g, QPalette::Window, back);
    setPalette(own);
}

QString xtext::Text() const { return m_edit->text(); }

void xtext::Text(const QString &txt)
{
    const bool changed = m_edit->text() != txt;
    m_edit->setText(txt);
    m_entry.setText(txt);
    if (m_mode == 2)
        refreshToolTip();
    // A text box tells its window of every change of its text, also one
    // the window made; number and date boxes only of typing.
    if (m_mode == 0 && changed)
        Q_EMIT Change();
}

bool xtext::Enabled() const { return m_edit->isEnabled(); }

void xtext::Enabled(bool enb)
{
    m_edit->setEnabled(enb);
    setEnabled(enb);
    if (!enb)
        showColors(false);
}

FieldValue xtext::Value() const
{
    if (m_mode == 1)
        return m_value;
    if (m_mode == 2) {
        const QDate d = dateOfText(m_edit->text());
        return d.isValid() ? FieldValue(int32_t(QDate(1899, 12, 30).daysTo(d))) : FieldValue(int32_t(0));
    }
    return FieldValue();
}

void xtext::Value(const FieldValue &vl)
{
    if (m_mode == 1) {
        m_value = vl;
        m_entry.setText(numberText(vl));
        showNumber();
    } else if (m_mode == 2) {
        QDate d;
        if (vl.kind() == FieldValue::Kind::Date)
            d = vl.toDate();
        else if (vl.kind() == FieldValue::Kind::Text)
            d = dateOfText(vl.toText());
        if (d.isValid()) {
            m_edit->setText(d.toString(QStringLiteral("dd.MM.yyyy")));
            m_value = vl;
            refreshToolTip();
        } else {
            m_edit->setToolTip(QStringLiteral(" Hatalı Tarih "));
        }
    }
}

void xtext::showNumber()
{
    m_edit->setText(FormatNumberText(m_entry.text(), m_onda, m_grup));
}

EntryOptions xtext::entryOptions() const
{
    return inputBoxEntry(m_mode == 2 ? EntryMode::Date : EntryMode::Number, m_maximum, m_onda, m_grup);
}

// A date box tells in its tool tip which day it holds, or that it holds
// none.
void xtext::refreshToolTip()
{
    const QDate d = dateOfText(m_edit->text());
    m_edit->setToolTip(d.isValid() ? u' '
                                         + QLocale(QLocale::Turkish, QLocale::Turkey)
                                               .toString(d, QStringLiteral("dd MMMM yyyy dddd"))
                                         + u' '
                                   : QStringLiteral(" Hatalı Tarih "));
}

void xtext::raiseChange()
{
    if (m_mode == 2)
        refreshToolTip();
    Q_EMIT Change();
}

// ---------------------------------------------------------------------------
// Frame

void xtext::resizeEvent(QResizeEvent *)
{
    m_edit->setGeometry(5, 2, std::max(width() - 10, 0), std::max(height() - 4, 0));
}

// Two rings: the outer raised, the inner sunken.
void xtext::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor light = systemColor(kSys3DHighlight);
    const QColor dark = systemColor(kSys3DDarkShadow);
    const int w = width(), h = height();
    p.fillRect(0, 0, w, 1, light);
    p.fillRect(0, h - 1, w, 1, dark);
    p.fillRect(0, 0, 1, h - 1, light);
    p.fillRect(w - 1, 0, 1, h - 1, dark);
    p.fillRect(1, 1, w - 2, 1, dark);
    p.fillRect(1, h - 2, w - 2, 1, light);
    p.fillRect(1, 1, 1, h - 3, dark);
    p.fillRect(w - 2, 1, 1, h - 3, light);
}

void xtext::changeEvent(QEvent *e)
{
    // System colours follow the desktop's palette.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)
        update();
    QWidget::changeEvent(e);
}

// ---------------------------------------------------------------------------
// Focus
//
// The box counts itself focused from the moment its inner box gets the
// focus until another control of the same window takes it. Switching to
// another window (a message box, a picker, another MDI child) and back is
// not leaving the box: the typing goes on where it was, and a half-typed
// date is not judged while a message about it is shown.

void xtext::onFocusChanged(QWidget *, QWidget *now)
{
    if (now == m_edit) {
        if (!m_focused)
            gotFocus();
        return;
    }
    if (m_focused && now && formOf(now) == formOf(m_edit))
        lostFocus();
}

void xtext::gotFocus()
{
    m_focused = true;
    m_entry.setOptions(entryOptions());
    m_entry.begin();
    showColors(true);
    if (m_autoSelect)
        m_edit->selectAll();
}

void xtext::lostFocus()
{
    m_focused = false;
    showColors(false);
    if (m_mode == 1) {
        showNumber();
    } else if (m_mode == 2) {
        const QDate d = dateOfText(m_edit->text());
        m_edit->setText(d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy"))
                                    : QStringLiteral("??.??.????"));
    }
}

void xtext::moveFocus(bool forward)
{
    m_edit->moveFocus(forward);
}

// ---------------------------------------------------------------------------
// Keys
//
// Each key runs as a key-down (its key code) and, when it types a
// character, a key press (the character), as the windows' handlers
// expect; the inner box then handles what is left of it.

void xtext::editorKey(QKeyEvent *e)
{
    QPointer<xtext> self(this);
    const int16_t code = keyDownCode(*e);
    const int ch = keyCharCode(*e, false);
    const bool goOn = keyDown(code, keyShiftState(*e));
    if (!self || code == kKeyReturn || code == kKeyDown || code == kKeyUp)
        return;
    if (ch == 0) {
        if (goOn)
            m_edit->defaultKey(e);
        return;
    }
    if (keyPress(ch))
        m_edit->defaultKey(e);
    // A date box tells of a key once the inner box has typed it, so that
    // the text and the tool tip already show it.
    if (m_mode == 2 && !m_locked && ch != 13 && ch != 27)
        raiseChange();
}

// Key-down; true when the inner box should still handle the key.
bool xtext::keyDown(int16_t code, int16_t shift)
{
    if (code == kKeyReturn || code == kKeyDown) {
        moveFocus(true);
        return false;
    }
    if (code == kKeyUp) {
        moveFocus(false);
        return false;
    }
    if (code == kKeyLeft || code == kKeyRight) {
        // Moving the caret in a date means editing it, not replacing it.
        if (m_mode == 2 && !m_locked)
            m_entry.setReplacePending(false);
        return true;
    }
    if (code == kKeyDelete) {
        if ((m_mode == 1 || m_mode == 2) && !m_locked) {
            // An emptied number takes a new point.
            m_entry.setOptions(entryOptions());
            m_entry.key(EntryKey::Delete);
            m_edit->setText(QString());
            m_value = FieldValue(0.0);
            raiseChange();
        }
        return true;
    }
    int16_t k = code, s = shift;
    Q_EMIT KeyDown(k, s);
    return k != 0;
}

// Key press; true when the inner box should type the character.
bool xtext::keyPress(int ch)
{
    if (ch == 13 || ch == 27)
        return false;
    if (m_locked)
        return true;
    if (m_mode == 1) {
        numberKeyPress(ch);
        return false;
    }
    if (m_mode == 2) {
        dateKeyPress(ch);
        return false;
    }
    return true;
}

// A character typed into a number box. Any first character empties the
// box, a refused one too; what is not a number key beeps.
void xtext::numberKeyPress(int ch)
{
    m_entry.setOptions(entryOptions());
    int digit = 0;
    const EntryKey key = entryKeyOfChar(ch, &digit);
    if (m_entry.key(key, digit) != EntryOutcome::Taken)
        QApplication::beep();
    showNumber();
    m_value = FieldValue(m_entry.value());
    m_edit->setCursorPosition(int(m_edit->text().size()));
    raiseChange();
}

// A character typed into a date box: digits with the dots between day,
// month and year put in by themselves, and a Backspace right after one
// taking it with the digit before it. Any first character empties the box;
// points and other characters are dropped. The entry types the digit
// itself.
void xtext::dateKeyPress(int ch)
{
    m_entry.setOptions(entryOptions());
    loadEntry(m_entry, *m_edit);
    int digit = 0;
    const EntryKey key = entryKeyOfChar(ch, &digit);
    m_entry.key(key == EntryKey::Digit || key == EntryKey::Backspace ? key : EntryKey::Other, digit);
    showEntry(m_entry, *m_edit);
}
