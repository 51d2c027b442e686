// The automatic calculation window; see the header.
#include "vouchers/otom.h"

#include "controls/NumberTextBox.h"
#include "core/CompanyParameters.h"
#include "core/LeadingNumber.h"
#include "core/NumberEntry.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {

// These are tool-window flags for a fixed-size window whose title bar offers only a close button.
constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint
                                        | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                        | Qt::WindowCloseButtonHint;

QString title()
{
    return QString::fromUtf16(kProgramTitle);
}

// The digits of text and its first point, up to a second point, as
// DigitsToNumber reads them, kept as text so the amount stays exact.
QString digitsAndPoint(const QString &text)
{
    QString out;
    bool point = false;
    // Example: "12a.5.7" keeps 1, 2, the first point and 5, then stops at the second point, giving
    // "12.5".
    for (const QChar c : text) {
        // Only ASCII digits count. Other Unicode digits, and any other character such as a comma,
        // are dropped.
        if (c.isDigit() && c.unicode() < 128) {
            out += c;
        } else if (c == u'.') {
            if (point)
                break;
            point = true;
            out += c;
        }
    }
    // Text with no digits, or with only a point, reads as 0 rather than as an empty amount.
    return out.isEmpty() || out == QStringLiteral(".") ? QStringLiteral("0") : out;
}

} // namespace

otom::otom(QWidget *owner) : QDialog(owner, kToolWindow)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("otom"));
    setWindowTitle(QStringLiteral(" Otomatik Hesap"));

    Label2[0] = new QLabel(QStringLiteral("Açıklama"), this);
    Label2[0]->setObjectName(QStringLiteral("Label2(0)"));
    Label2[0]->setGeometry(12, 12, 80, 24);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("zlook", QStringLiteral("warning"));
    Label1->setGeometry(96, 12, 290, 24);
    // Decimal places are held to the range 0 to 4, whatever the company parameter holds.
    const int decimals = std::clamp<int>(gAmountDecimals, 0, 4);
    for (int k = 0; k < kAutoCalcLines; ++k) {
        const int y = 48 + k * 30;
        Label2[size_t(k + 1)] = new QLabel(this);
        Label2[size_t(k + 1)]->setObjectName(QStringLiteral("Label2(%1)").arg(k + 1));
        Label2[size_t(k + 1)]->setGeometry(12, y, 190, 24);
        Label2[size_t(k + 1)]->hide();
        TextBox1[size_t(k)] = new NumberTextBox(999999999999999.0, uint8_t(decimals), 3, this);
        TextBox1[size_t(k)]->setObjectName(QStringLiteral("TextBox1(%1)").arg(k));
        TextBox1[size_t(k)]->setGeometry(206, y, 180, 24);
        TextBox1[size_t(k)]->installEventFilter(this);
    }
    // Height 60 is the size with no line shown. ShowDefinition grows it down to the last used
    // line.
    setFixedSize(398, 60);
    ApplyWindowLook(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { checkDefined(); });

    // Text without a leading whole number gives 0, which falls outside 1..kAutoCalcDefinitions and
    // is refused.
    const int64_t n = LeadingWholeNumber(gParameter).value_or(0);
    if (n >= 1 && n <= kAutoCalcDefinitions) {
        ShowDefinition(int(n));
    } else {
        m_badNumber = true;
        MsgBox(QStringLiteral("Hatalı Otomatik Hesap"), vbExclamation | vbOKOnly, title());
        // gDialogResult is cleared so the opener receives no amount.
        gDialogResult.clear();
    }
    // gParameter is cleared in both cases, so a later window does not read this number.
    gParameter.clear();
    // The check waits for the event loop inside exec, where reject() can end the dialog. Called
    // directly from the constructor, there would be no running loop for it to end.
    Timer1->start();
}

int otom::exec()
{
    // No definition to compute from: the window closes at once.
    if (m_badNumber)
        return QDialog::Rejected;
    return QDialog::exec();
}

void otom::ShowDefinition(int n)
{
    m_number = n;
    if (!ReadAutoCalcDefinition(n, m_definition))
        MsgBox(QStringLiteral("Otomatik Hesap Tanımları Okunamadı.\n%1").arg(AutoCalcDefinitionsPath()),
               vbExclamation | vbOKOnly, title());
    Label1->setText(m_definition.Title);
    int bottom = 60;
    for (int k = 0; k < kAutoCalcLines; ++k) {
        // A line counts as used only when its rate is above zero. A zero or negative rate hides
        // the line's label and box.
        const bool used = m_definition.Rate[size_t(k)] > 0;
        Label2[size_t(k + 1)]->setText(m_definition.Description[size_t(k)]);
        Label2[size_t(k + 1)]->setVisible(used);
        TextBox1[size_t(k)]->setEnabled(used);
        TextBox1[size_t(k)]->setVisible(used);
        if (used)
            bottom = TextBox1[size_t(k)]->geometry().bottom() + 14;
    }
    // Amounts are refreshed for every line, hidden ones included, from the stored results of this
    // definition.
    showAmounts();
    setFixedSize(398, bottom);
    // Focus goes to the first used line. With no used line, no box takes focus and checkDefined
    // closes the window.
    for (NumberTextBox *box : TextBox1)
        if (box->isEnabled()) {
            box->setFocus();
            break;
        }
}

void otom::showAmounts()
{
    for (int k = 0; k < kAutoCalcLines; ++k)
        TextBox1[size_t(k)]->setText(
            FormatNumberText(gAutoCalcResults[size_t(m_number - 1)][size_t(k)].toText(), 0, 3));
}

void otom::checkDefined()
{
    // The timer is stopped first, so the check runs only once.
    Timer1->stop();
    // Only the first line is checked: a definition whose first rate is not above zero counts as
    // not made, even if later lines have rates.
    if (TextBox1[0]->isEnabled())
        return;
    MsgBox(QStringLiteral("Otomatik Hesap Tanımı Yapılmamış"), vbInformation | vbOKOnly, title());
    gDialogResult.clear();
    reject();
}

bool otom::eventFilter(QObject *watched, QEvent *event)
{
    int j = -1;
    for (int k = 0; k < kAutoCalcLines; ++k)
        if (watched == TextBox1[size_t(k)])
            j = k;
    if (j < 0)
        return QDialog::eventFilter(watched, event);
    // The text present on entering the box is kept, so Enter can tell whether the amount was
    // edited.
    if (event->type() == QEvent::FocusIn)
        m_focusText = TextBox1[size_t(j)]->text();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const auto giveBack = [this, j] {
        // The stored result is returned, not the box text. An amount typed but not confirmed with
        // Enter is not handed back.
        gDialogResult = gAutoCalcResults[size_t(m_number - 1)][size_t(j)].toText();
        accept();
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QString typed = TextBox1[size_t(j)]->text();
        // When the text is unchanged, Enter hands back this line's amount and closes.
        if (typed == m_focusText) {
            giveBack();
            return true;
        }
        const auto amount = Currency::fromText(digitsAndPoint(typed));
        // The typed amount drives the computation from this line, passed 1-based as j + 1. An
        // unreadable amount and a failed recompute give the same message.
        if (!amount || !RecomputeAutoCalc(m_definition, m_number, j + 1, *amount))
            MsgBox(QStringLiteral("Hesaplanan Tutar Çok Büyük."), vbExclamation | vbOKOnly, title());
        // The boxes are redrawn in either case, so each one shows the stored result rather than
        // what was typed.
        showAmounts();
        return true;
    }
    case Qt::Key_F5:
        giveBack();
        return true;
    case Qt::Key_Escape:
        gDialogResult.clear();
        reject();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}
