// The password and VAT-rate prompts; see the header.
#include "shell/pasbox.h"

#include "controls/xtext.h"
#include "shell/PasswordMask.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Tool window of fixed size whose title bar shows only the title and the close box, because
// CustomizeWindowHint drops the default title-bar buttons.
constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint
                                        | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                        | Qt::WindowCloseButtonHint;

// Builds a push button owned by parent at the fixed geometry r, so callers never delete it
// themselves.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &r)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(r);
    return b;
}

} // namespace

pasbox::pasbox(QWidget *owner) : QDialog(owner, kToolWindow)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("pasbox"));
    setWindowTitle(QStringLiteral(" Şifre Giriş"));
    setFixedSize(320, 190);
    auto *about = new QLabel(QStringLiteral("Şifrelemekteki Amaç Bu Fişe İstenmeyen Kişilerin Değişiklik "
                                            "Yapmasını Engellemek.Buraya Sadece Fiş ile İlgisi Olan ve "
                                            "Yetkili Kişiler Girebilir."),
                             this);
    about->setObjectName(QStringLiteral("Label1"));
    about->setAlignment(Qt::AlignCenter);
    about->setWordWrap(true);
    about->setGeometry(10, 8, 300, 70);
    auto *prompt = new QLabel(QStringLiteral("Şifre Giriniz"), this);
    prompt->setObjectName(QStringLiteral("Label2"));
    prompt->setGeometry(10, 92, 100, 24);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(115, 90, 150, 26);
    // At most eight characters are accepted; a longer text handed over in gParameter is cut by
    // setText to the first eight.
    Text1->setMaxLength(8);
    Text1->setFont(QFont(QStringLiteral("Liberation Mono")));
    SetPasswordMask(Text1, u'*');
    Command1 = button(this, "Command1", QStringLiteral("Tamam"), QRect(60, 140, 95, 32));
    Command2 = button(this, "Command2", QStringLiteral("Vazgeç"), QRect(165, 140, 95, 32));
    Command1->setDefault(true);
    // The typed text goes out as it stands, so an empty box answers the empty string rather than
    // the cancel marker.
    connect(Command1, &QPushButton::clicked, this, [this] { answer(Text1->text()); });
    connect(Command2, &QPushButton::clicked, this, [this] { answer(cancelled()); });
    // Enter and Esc in the box are caught before QLineEdit and QDialog see them, so each answers
    // exactly once.
    Text1->installEventFilter(this);

    // Centred on the whole primary screen, not its available area; for a 1920 x 1080 screen the
    // dialog of 320 x 190 lands at (800, 445).
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
    // The opener hands over the text to show (a new password being set);
    // a stored password is never handed over.
    if (!gParameter.isEmpty()) {
        Text1->setText(gParameter);
        // Cleared once taken, so the next prompt that opens does not show this text again.
        gParameter.clear();
    }
    ApplyWindowLook(this);
    Text1->setFocus();
}

void pasbox::answer(const QString &text)
{
    // Set first, so the reject and closeEvent overrides reached through accept or reject leave
    // gDialogResult alone.
    m_answered = true;
    gDialogResult = text;
    if (text == cancelled())
        QDialog::reject();
    else
        accept();
}

bool pasbox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            answer(Text1->text());
            // Consumed, so the dialog's default-button handling does not click Tamam a second
            // time.
            return true;
        }
        if (key == Qt::Key_Escape) {
            answer(cancelled());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void pasbox::reject()
{
    // Esc reaching the dialog itself, or its close box.
    if (!m_answered)
        answer(cancelled());
    else
        QDialog::reject();
}

void pasbox::closeEvent(QCloseEvent *event)
{
    // A close with no answer yet stores the cancel marker; marking it answered then makes the base
    // closeEvent's reject only close the dialog.
    if (!m_answered)
        gDialogResult = cancelled();
    m_answered = true;
    QDialog::closeEvent(event);
}

sabftu::sabftu(QWidget *owner) : QDialog(owner, kToolWindow)
{
    setObjectName(QStringLiteral("sabftu"));
    setWindowTitle(QStringLiteral("K.D.V. Oranı"));
    setFixedSize(300, 150);
    // The prompt text is taken from gParameter and the shared value is cleared right after.
    Label1 = new QLabel(gParameter, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setGeometry(10, 8, 280, 50);
    gParameter.clear();
    xtext1 = new xtext(this);
    xtext1->setObjectName(QStringLiteral("xtext1"));
    xtext1->setGeometry(90, 64, 120, 26);
    xtext1->xTextBicim(1, FieldValue(999999.99), 1, true, 2, 3);
    Command1 = button(this, "Command1", QStringLiteral("Tamam"), QRect(45, 104, 95, 32));
    Command2 = button(this, "Command2", QStringLiteral("Vazgeç"), QRect(160, 104, 95, 32));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // The rate is answered as the box's text, formatted as it appears.
        gDialogResult = xtext1->Text();
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        gDialogResult.clear();
        // The base reject is used, as it is for the close box; only this button clears
        // gDialogResult first.
        QDialog::reject();
    });
    ApplyWindowLook(this);
}
