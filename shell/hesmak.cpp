// The calculator window; see the header. The window sees every key
// before its controls: each child passes its keys through the window's
// event filter.
#include "shell/hesmak.h"

#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each entry is one button: name becomes its object name, caption is its face, sends is the single
// character handed to CalculatorKey when it is clicked, tip is an optional tooltip, and x, y, w, h
// are its fixed geometry.
struct ButtonDef {
    const char *name;
    const char16_t *caption;
    char16_t sends;
    const char16_t *tip;
    int x, y, w, h;
};

// Laid out as the digits 7 8 9 / 4 5 6 / 1 2 3 over 0, point, thousands;
// the operators beside them, then "%", "Kdv", "<-", "C"; "=" at the bottom.
constexpr int kB = 40, kG = 4, kTop = 76, kL = 6;
// Columns are 44 pixels apart, a 40-pixel button plus a 4-pixel gap, from a left margin of 6:
// col(2) = 6 + 2 * 44 = 94.
constexpr int col(int c) { return kL + c * (kB + kG); }
// Rows start at 76, below the two displays, and are 44 apart: row(4) = 76 + 4 * 44 = 252, the row
// of "=".
constexpr int row(int r) { return kTop + r * (kB + kG); }

// The "=" width of 4 * 40 + 4 * 4 + 40 + 10 = 226 runs from col(0) = 6 to 232, the right edge of
// the 50-wide fifth column (col(4) = 182, plus 50).
const ButtonDef kButtons[] = {
    {"rakam(7)", u"7", u'7', nullptr, col(0), row(0), kB, kB},
    {"rakam(8)", u"8", u'8', nullptr, col(1), row(0), kB, kB},
    {"rakam(9)", u"9", u'9', nullptr, col(2), row(0), kB, kB},
    {"rakam(4)", u"4", u'4', nullptr, col(0), row(1), kB, kB},
    {"rakam(5)", u"5", u'5', nullptr, col(1), row(1), kB, kB},
    {"rakam(6)", u"6", u'6', nullptr, col(2), row(1), kB, kB},
    {"rakam(1)", u"1", u'1', nullptr, col(0), row(2), kB, kB},
    {"rakam(2)", u"2", u'2', nullptr, col(1), row(2), kB, kB},
    {"rakam(3)", u"3", u'3', nullptr, col(2), row(2), kB, kB},
    {"rakam(0)", u"0", u'0', nullptr, col(0), row(3), kB, kB},
    {"nokta", u"·", u'.', nullptr, col(1), row(3), kB, kB},
    {"binler", u"000", u'o', u" Ctrl+0 ", col(2), row(3), kB, kB},
    {"bol", u"÷", u'÷', nullptr, col(3), row(0), kB, kB},
    {"carp", u"×", u'×', nullptr, col(3), row(1), kB, kB},
    {"arti", u"+", u'+', nullptr, col(3), row(2), kB, kB},
    {"eksi", u"-", u'-', nullptr, col(3), row(3), kB, kB},
    {"yuzde", u"%", u'%', u" Yüzde Al  'Y' ", col(4), row(0), kB + 10, kB},
    {"kdv", u"Kdv", u'K', u" K.D.V. Ayır  'K' ", col(4), row(1), kB + 10, kB},
    {"sil", u"<-", u'<', u" Tek Silme", col(4), row(2), kB + 10, kB},
    {"temizle", u"C", u'C', u" Sıfırlama ", col(4), row(3), kB + 10, kB},
    {"esit", u"=", u'=', nullptr, col(0), row(4), 4 * kB + 4 * kG + kB + 10, kB},
};

} // namespace

hesmak::hesmak(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                         | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("hesmak"));
    setWindowTitle(QStringLiteral("Hesap Makinası"));
    // The width is 182 + 50 + 6 = 238, so the right margin matches the left. The height is row(5)
    // + 2 = 298, just under the "=" row.
    const int width = col(4) + kB + 10 + kL;
    setFixedSize(width, row(5) + 2);

    QFont display(QStringLiteral("Liberation Mono"));
    display.setPointSizeF(15.75);
    display.setBold(true);
    upper = new QLineEdit(this);
    upper->setObjectName(QStringLiteral("Text1"));
    lower = new QLineEdit(this);
    lower->setObjectName(QStringLiteral("Text2"));
    // The displays sit at y 6 and 40, each 30 high. The second ends at 70, before the first button
    // row at 76.
    int y = 6;
    for (QLineEdit *d : {upper, lower}) {
        d->setReadOnly(true);
        d->setAlignment(Qt::AlignRight);
        d->setFont(display);
        d->setGeometry(kL, y, width - 2 * kL, 30);
        d->setProperty("zlook", QStringLiteral("none"));
        y += 34;
    }
    // The accumulator in the colours of an active title bar.
    QPalette title = upper->palette();
    // The colours come from the application palette rather than the display's own, so the
    // accumulator follows the system's selection colours.
    title.setColor(QPalette::Base, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    title.setColor(QPalette::Text, QApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
    upper->setPalette(title);

    for (const ButtonDef &b : kButtons) {
        auto *button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.x, b.y, b.w, b.h);
        // The buttons never take focus and never become the dialog's default. Focus stays on a
        // display, so Enter and the other keys reach handleKey rather than clicking whichever
        // button was last pressed.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        if (b.tip)
            button->setToolTip(QString::fromUtf16(b.tip));
        // The character is captured by value per button, so each lambda keeps its own key after
        // the loop variable moves on.
        const QChar sends(b.sends);
        connect(button, &QPushButton::clicked, this, [this, sends] { CalculatorKey(sends); });
    }
    // Only children that exist at this point get the filter. Every button and both displays are
    // created above, so all of their key presses pass through handleKey first.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // This runs after both displays exist, because ResetCalculator writes into them.
    ResetCalculator();
    ApplyWindowLook(this);
    lower->setFocus();
}

void hesmak::ResetCalculator()
{
    m_calc.reset();
    lower->clear();
    // The null character goes through the normal key path, so the calculator's response and
    // refresh fill both displays from the reset state.
    CalculatorKey(QChar(0));
}

void hesmak::CalculatorKey(QChar c)
{
    // Whatever the outcome, refresh still runs after the message box, so the displays show the
    // calculator's state after the rejected key.
    switch (m_calc.key(c)) {
    case Calculator::Outcome::Ok:
        break;
    case Calculator::Outcome::DivisionByZero:
        MsgBox(QStringLiteral("Sıfıra Bölme Yapılamaz."), vbExclamation | vbOKOnly,
               QString::fromUtf16(kProgramTitle));
        break;
    case Calculator::Outcome::OutOfRange:
        MsgBox(QStringLiteral("Sonuç Hesaplanamayacak Kadar Büyük."), vbExclamation | vbOKOnly,
               QString::fromUtf16(kProgramTitle));
        break;
    }
    refresh();
}

void hesmak::refresh()
{
    lower->setText(m_calc.lowerText());
    upper->setText(m_calc.upperText());
}

bool hesmak::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are taken. A handled one returns true so the child that had focus never
    // sees it, and anything else goes on to the base filter.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// This covers keys that reach the dialog itself rather than a filtered child. Keys handleKey
// declines get QDialog's own handling.
void hesmak::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

bool hesmak::handleKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    // Delete sends a lower-case 'c', while the "C" button sends an upper-case 'C'.
    case Qt::Key_Delete:
        CalculatorKey(u'c');
        return true;
    // Shift+F5 is swallowed with no effect. Plain F5 stores the calculator's result text in
    // gDialogResult and accepts the dialog.
    case Qt::Key_F5:
        if (mods & Qt::ShiftModifier)
            return true;
        gDialogResult = m_calc.resultText();
        accept();
        return true;
    case Qt::Key_Escape:
        // Closes without an answer; the clipboard is not the window's to
        // empty.
        reject();
        return true;
    // Ctrl+0 sends 'o', the same as the "000" button. A plain 0 falls through to the text path
    // below as the digit.
    case Qt::Key_0:
        if (mods & Qt::ControlModifier) {
            CalculatorKey(u'o');
            return true;
        }
        break;
    // Enter and Return send a carriage return (13) and Backspace sends 8. Focus is then put back
    // on the entry display.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CalculatorKey(QChar(13));
        lower->setFocus();
        return true;
    case Qt::Key_Backspace:
        CalculatorKey(QChar(8));
        lower->setFocus();
        return true;
    default:
        break;
    }
    // Other Control or Alt combinations are left to the default handling.
    if (mods & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = event->text();
    // Only a single printable character is taken. Function keys, arrows and similar keys produce
    // empty or non-printable text and are passed on.
    if (text.size() != 1 || !text[0].isPrint())
        return false;
    // 'v' and 'V' are swallowed without reaching the calculator. Any other printable character
    // goes to it, and is consumed even if the calculator ignores it.
    if (text[0] != u'v' && text[0] != u'V') {
        CalculatorKey(text[0]);
        lower->setFocus();
    }
    return true;
}
