// The automatic-calculation definitions editor; see the header.
#include "vouchers/otohesap.h"

#include "controls/NumberTextBox.h"
#include "core/NumberEntry.h"
#include "core/SystemHelpers.h"
#include "core/UnreadSettings.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "vouchers/AutoCalcDefinitions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

QString title()
{
    return QString::fromUtf16(kProgramTitle);
}

} // namespace

otohesap::otohesap(QWidget *parent) : QWidget(parent)
{
    // The hourglass lasts for the whole constructor, which ends by reading definition 1 from disk.
    const LoadingCursor hourglass;
    // Caption for the message boxes, built from kProgramTitle on each call.
    setObjectName(QStringLiteral("otohesap"));
    setWindowTitle(QStringLiteral("Otomatik Hesaplamalar"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(420, 470);

    Label1[10] = new QLabel(QStringLiteral("Açıklama"), this);
    Label1[10]->setGeometry(12, 14, 80, 24);
    TextBox3 = new QLineEdit(this);
    TextBox3->setObjectName(QStringLiteral("TextBox3"));
    TextBox3->setMaxLength(kAutoCalcTextLength);
    TextBox3->setGeometry(96, 14, 220, 24);
    Spin1 = new QSpinBox(this);
    Spin1->setObjectName(QStringLiteral("Spin1"));
    Spin1->setRange(1, kAutoCalcDefinitions);
    Spin1->setGeometry(330, 14, 46, 24);
    Label1[11] = new QLabel(this);
    Label1[11]->setAlignment(Qt::AlignCenter);
    Label1[11]->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1[11]->setGeometry(380, 14, 28, 24);

    // Heading x positions match the row columns below: numbers at 12, descriptions at 56 and rates
    // at 290.
    const char16_t *heads[3] = {u"No", u"Açıklama", u"% Oran"};
    const int headX[3] = {12, 56, 290}, headW[3] = {40, 230, 118};
    for (int i = 0; i < 3; ++i) {
        Label2[size_t(i)] = new QLabel(QString::fromUtf16(heads[i]), this);
        Label2[size_t(i)]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        Label2[size_t(i)]->setProperty("zlook", QStringLiteral("warning"));
        Label2[size_t(i)]->setGeometry(headX[i], 52, headW[i], 22);
    }
    for (int k = 0; k < kAutoCalcLines; ++k) {
        // Rows are 30 pixels apart, starting at y=80. The tenth row (k=9) sits at y=350 and ends
        // at 374, above the buttons at 390.
        const int y = 80 + k * 30;
        Label1[size_t(k)] = new QLabel(QStringLiteral("%1.").arg(k + 1), this);
        Label1[size_t(k)]->setObjectName(QStringLiteral("Label1(%1)").arg(k));
        Label1[size_t(k)]->setGeometry(12, y, 40, 24);
        TextBox1[size_t(k)] = new QLineEdit(this);
        TextBox1[size_t(k)]->setObjectName(QStringLiteral("TextBox1(%1)").arg(k));
        TextBox1[size_t(k)]->setGeometry(56, y, 230, 24);
        // The rate box allows a maximum of 9999 with 3 decimals, the same three decimals
        // LoadDefinition writes into it.
        TextBox2[size_t(k)] = new NumberTextBox(9999, 3, 0, this);
        TextBox2[size_t(k)]->setObjectName(QStringLiteral("TextBox2(%1)").arg(k));
        TextBox2[size_t(k)]->setGeometry(290, y, 118, 24);
    }
    CommandButton1 = new QPushButton(QStringLiteral(" Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(180, 390, 110, 34);
    CommandButton2 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(298, 390, 110, 34);
    // With autoDefault off, a focused button does not click on Enter, so Enter cannot save or
    // close by accident.
    for (QPushButton *b : {CommandButton1, CommandButton2})
        b->setAutoDefault(false);

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    // Only the title, description and rate boxes are filtered, so the paging, F5 and F7 keys act
    // there. Keys typed in Spin1 keep the spin box's own handling.
    TextBox3->installEventFilter(this);
    for (int k = 0; k < kAutoCalcLines; ++k) {
        TextBox1[size_t(k)]->installEventFilter(this);
        TextBox2[size_t(k)]->installEventFilter(this);
    }
    // Each change of Spin1, whether by its arrows, by typing or through goTo, reloads the boxes
    // from disk. Edits made to the previous definition and not saved are lost.
    connect(Spin1, &QSpinBox::valueChanged, this, [this](int n) { LoadDefinition(n); });
    connect(CommandButton1, &QPushButton::clicked, this, [this] {
        // The window closes only when the write succeeded. On failure SaveDefinition has already
        // shown its message, and the typed values stay.
        if (SaveDefinition()) {
            ZoomWindowEffect(true);
            close();
        }
    });
    connect(CommandButton2, &QPushButton::clicked, this, [this] { close(); });

    // Spin1 already holds 1, its minimum, so no valueChanged fires for the first definition and it
    // has to be loaded directly.
    LoadDefinition(1);
    TextBox3->setFocus();
}

void otohesap::LoadDefinition(int n)
{
    // Definitions that could not be read are not shown blank: Tamam would
    // write the blanks over the stored definition. The window closes.
    AutoCalcDefinition d;
    QString error;
    if (!ReadAutoCalcDefinition(n, d, &error)) {
        RefuseToOpen(this, QStringLiteral("Otomatik Hesap Tanımları"), error);
        return;
    }
    TextBox3->setText(d.Title);
    for (int k = 0; k < kAutoCalcLines; ++k) {
        TextBox1[size_t(k)]->setText(d.Description[size_t(k)]);
        // Rates are shown with three decimals: a stored 18 becomes the text 18.000 before
        // FormatNumberText.
        TextBox2[size_t(k)]->setText(
            FormatNumberText(QString::number(double(d.Rate[size_t(k)]), 'f', 3), 3, 0));
    }
    // The number label changes only after a successful read, so it names the definition whose
    // values are shown.
    Label1[11]->setText(QString::number(n));
}

bool otohesap::SaveDefinition()
{
    AutoCalcDefinition d;
    // Every field is rebuilt from the boxes, so each save replaces the whole definition, including
    // lines left blank.
    d.Title = TextBox3->text();
    for (int k = 0; k < kAutoCalcLines; ++k) {
        d.Description[size_t(k)] = TextBox1[size_t(k)]->text();
        // DigitsToNumber reads the rate text, and the result is narrowed to float for storage.
        d.Rate[size_t(k)] = float(DigitsToNumber(TextBox2[size_t(k)]->text()));
    }
    // The definition is written under Spin1's current number, which is the one loaded into the
    // boxes after each change.
    if (WriteAutoCalcDefinition(Spin1->value(), d))
        return true;
    MsgBox(QStringLiteral("Otomatik Hesap Tanımı Kaydedilemedi.\n%1").arg(AutoCalcDefinitionsPath()),
           vbExclamation | vbOKOnly, title());
    return false;
}

void otohesap::goTo(int n)
{
    // setValue emits valueChanged only when n differs from the current value, so goTo on the
    // number already shown does not reload it.
    Spin1->setValue(n);
    // Focus returns to the title, since the key may have come from any of the filtered boxes.
    TextBox3->setFocus();
}

bool otohesap::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is dropped so that Ctrl+Home and Ctrl+End from the numeric keypad still
    // match the ControlModifier test.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const int n = Spin1->value();
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_PageUp:
        // At the first definition PageUp is swallowed and nothing moves. PageDown at the last
        // definition behaves the same way.
        if (n > 1)
            goTo(n - 1);
        return true;
    case Qt::Key_PageDown:
        if (n < kAutoCalcDefinitions)
            goTo(n + 1);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Without Ctrl, Home and End fall through to the line edit's own caret moves.
        if (mods != Qt::ControlModifier)
            break;
        goTo(key->key() == Qt::Key_Home ? 1 : kAutoCalcDefinitions);
        return true;
    case Qt::Key_F5:
        if (mods != Qt::NoModifier)
            break;
        // F5 saves but keeps the window open. The zoom effect plays only after a successful write.
        if (SaveDefinition())
            ZoomWindowEffect(true);
        TextBox3->setFocus();
        return true;
    case Qt::Key_F7:
        if (mods != Qt::NoModifier)
            break;
        TextBox3->clear();
        for (int k = 0; k < kAutoCalcLines; ++k) {
            TextBox1[size_t(k)]->clear();
            TextBox2[size_t(k)]->clear();
        }
        // The cleared boxes are written at once, which blanks the stored definition. A failed
        // write is reported by SaveDefinition, but the boxes stay empty and the zoom effect still
        // plays.
        SaveDefinition();
        TextBox3->setFocus();
        ZoomWindowEffect(false);
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
