// The closing window; see the header.
#include "maintenance/kapanis.h"

#include "core/CompanyDatabase.h"
#include "core/RecordHelpers.h"
#include "controls/NumberTextBox.h"
#include "controls/WholeText.h"
#include "maintenance/YearEndClosing.h"
#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"
#include "vouchers/VoucherEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Caption for every message box in this window, built once from the UTF-16 program title.
const QString kTitle = QString::fromUtf16(kProgramTitle);

} // namespace

kapanis::kapanis(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("kapanis"));
    setWindowTitle(QStringLiteral("Kapanış Fişi Oluşturma"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(400, 200);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // The advice sits above the three entry rows; word wrap is needed because the sentence is
    // longer than the 388-pixel width.
    Label2 = new QLabel(QStringLiteral("Bu İşleme Başlamadan Önce 'Hesap Bakiyeleri Kontrol' "
                                       "Programı Çalıştırılması Önerilir."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(6, 6, 388, 40);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);

    const char16_t *captions[3] = {u"Fiş No", u"Fiş Tarihi", u"Fiş Açıklama"};
    // Captions and boxes share a 28-pixel row pitch from y=58, so row i lines up with TextBox1[i]:
    // 58, 86 and 114.
    for (int i = 0; i < 3; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf16(captions[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[size_t(i)]->setGeometry(16, 58 + i * 28, 100, 22);
    }
    TextBox1[0] = new QLineEdit(this);
    TextBox1[0]->setMaxLength(5);
    // The date box is a DateTextBox while the number and description are plain line edits; the
    // lengths 5 and 35 limit what Basla can be handed.
    TextBox1[1] = new DateTextBox(this);
    TextBox1[2] = new QLineEdit(this);
    TextBox1[2]->setMaxLength(35);
    const int widths[3] = {80, 100, 260};
    for (int i = 0; i < 3; ++i) {
        TextBox1[size_t(i)]->setObjectName(QStringLiteral("TextBox1(%1)").arg(i));
        TextBox1[size_t(i)]->setGeometry(120, 58 + i * 28, widths[i], 22);
    }
    // The proposed number, date and description are filled in here; the user may overwrite any of
    // them before Başla.
    SetWholeText(TextBox1[0], QString::number(ProposedVoucherNumber()));
    TextBox1[1]->setText(DefaultClosingDateText());
    TextBox1[2]->setText(QStringLiteral("Kapanış İşlemleri"));

    CommandButton1 = new QPushButton(QStringLiteral(" Başla"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(274, 156, 115, 31);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    CommandButton2 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(10, 156, 115, 31);
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    CommandButton1->setAutoDefault(false);
    CommandButton2->setAutoDefault(false);
    setTabOrder(TextBox1[0], TextBox1[1]);
    setTabOrder(TextBox1[1], TextBox1[2]);
    setTabOrder(TextBox1[2], CommandButton1);
    setTabOrder(CommandButton1, CommandButton2);

    connect(CommandButton1, &QPushButton::clicked, this, &kapanis::Basla);
    connect(CommandButton2, &QPushButton::clicked, this, &QWidget::close);

    // The advice is shown in the zebra row colours.
    Label2->setProperty("zlook", QStringLiteral("none"));
    // The filter on each box lets eventFilter see Esc before the box itself handles the key.
    for (QLineEdit *box : TextBox1)
        box->installEventFilter(this);
    ApplyWindowLook(this);
    // The palette is set after ApplyWindowLook, so these zebra colours are the last ones applied
    // to the advice label.
    QPalette p = Label2->palette();
    p.setColor(QPalette::WindowText, colorFromOle(gColors.GridZebraFore));
    p.setColor(QPalette::Window, colorFromOle(gColors.GridZebraBack));
    Label2->setPalette(p);
    Label2->setAutoFillBackground(true);
    TextBox1[0]->setFocus();

    // If the totals table cannot be opened, the close is queued with a zero timer so it runs once
    // the event loop is back; a close() here, before the window is shown, would not keep it from
    // appearing.
    if (!TryOpenRecordset(gDatabase, m_totals, QStringLiteral("hestoplam"))) {
        MsgBox(QStringLiteral("Hesap Toplamları Bolumu Açılamadı !!"), vbExclamation | vbOKOnly, kTitle);
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

kapanis::~kapanis() { TryCloseRecordset(m_totals); }

void kapanis::Basla()
{
    // A second click during a run is ignored, as is any click when m_totals tests false after a
    // failed open.
    if (m_running || !m_totals)
        return;
    ClosingInput input;
    // Each rejected field moves the focus back to its own box and leaves the window open with the
    // text as typed.
    switch (CheckClosingInput(TextBox1[0]->text(), TextBox1[1]->text(), TextBox1[2]->text(), &input)) {
    case ClosingInputCheck::BadNumber:
        MsgBox(QStringLiteral("Fiş No Hatalı"), vbExclamation | vbOKOnly, kTitle);
        TextBox1[0]->setFocus();
        return;
    case ClosingInputCheck::BadDate:
        MsgBox(QStringLiteral("Hatalı Fiş Tarihi"), vbExclamation | vbOKOnly, kTitle);
        TextBox1[1]->setFocus();
        return;
    case ClosingInputCheck::OutsideFiscalYear:
        // A date outside the fiscal year needs an explicit Yes; No is the default button, and
        // refusing returns focus to the date.
        if (MsgBox(ClosingDateQuestion(input.date), vbYesNo | vbQuestion | vbDefaultButton2, kTitle)
            != vbYes) {
            TextBox1[1]->setFocus();
            return;
        }
        break;
    case ClosingInputCheck::Valid:
        break;
    }

    // From here on, both buttons are disabled and m_running makes Esc do nothing, so the window
    // cannot be closed mid-run.
    m_running = true;
    CommandButton1->setEnabled(false);
    CommandButton2->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClosingResult result = RunYearEndClosing(input);
    // Books that do not balance are closed only when the user agrees to
    // that very difference; the run wrote nothing before asking.
    while (result.outcome == ClosingOutcome::Unbalanced) {
        // Example: debit 1000 and credit 990 give a difference of 10; after a Yes, the run is
        // repeated with that 10 passed in.
        const Currency difference = result.bookDebit - result.bookCredit;
        // Every loop pass leaves exactly one wait cursor pushed, so the single restore after the
        // loop balances it.
        if (difference.isZero()) { // balanced meanwhile: nothing to ask
            result = RunYearEndClosing(input);
            continue;
        }
        // The cursor is restored before the question so the user answers with the normal pointer.
        QApplication::restoreOverrideCursor();
        const int answer = MsgBox(UnbalancedClosingQuestion(result),
                                  vbYesNo | vbExclamation | vbDefaultButton2, kTitle);
        // A No undoes the running state and re-enables both buttons, leaving the window open for
        // another try.
        if (answer != vbYes) {
            m_running = false;
            CommandButton1->setEnabled(true);
            CommandButton2->setEnabled(true);
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = RunYearEndClosing(input, difference);
    }
    QApplication::restoreOverrideCursor();
    bool error = false;
    // ClosingMessage also reports through error whether the result was a failure, and that picks
    // the warning or information icon.
    const QString text = ClosingMessage(result, &error);
    MsgBox(text, (error ? vbExclamation : vbInformation) | vbOKOnly, kTitle);
    // m_running is cleared before close() because Esc and Başla test it.
    m_running = false;
    close();
}

bool kapanis::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Esc is consumed even while running, so the box never acts on it.
        if (!m_running)
            close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void kapanis::keyPressEvent(QKeyEvent *event)
{
    // Esc that reaches the window itself follows the same rule as the filter.
    if (event->key() == Qt::Key_Escape) {
        if (!m_running)
            close();
        return;
    }
    QWidget::keyPressEvent(event);
}
