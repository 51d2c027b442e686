// The account totals rebuild window; see the header.
#include "accounts/heskont.h"

#include "accounts/AccountTotals.h"
#include "core/CompanyDatabase.h"
#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Why a run stopped; the user is told that the old totals were kept.
QString failureText(RebuildResult result)
{
    // The first line names the reason, and every text ends with the same line saying the old
    // totals were left as they were. Done shares the write-failure wording, but Basla calls this
    // only when the result is not Done.
    QString reason;
    switch (result) {
    case RebuildResult::Busy:
        reason = FileInUseText();
        break;
    case RebuildResult::QueryFailed:
        reason = QStringLiteral("Sql Rapor Yaratılamıyor");
        break;
    case RebuildResult::ReadFailed:
        reason = QStringLiteral("Kayıtlar Okunamadı.");
        break;
    case RebuildResult::WriteFailed:
    case RebuildResult::Done:
        reason = QStringLiteral("Hesap Toplamları Yazılamadı.");
        break;
    }
    return reason + QStringLiteral("\nİşlem Tamamlanamadı, Hesap Toplamları Eski Halinde Bırakıldı.");
}

} // namespace

// Builds the fixed-size window and then opens hestoplam. If opening fails, the user is told and
// the close is queued with a zero timer, so it runs only after the constructor has returned.
heskont::heskont(QWidget *parent) : QDialog(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("heskont"));
    setWindowTitle(QStringLiteral("Hesap Bakiyeleri Kontrolu"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(319, 155);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    Label1 = new QLabel(
        QStringLiteral("Hesapların Aylık Bakiyelerini Kontrol Eder ve Hataları Varsa Düzeltir"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 2, 301, 45);
    Label1->setWordWrap(true);
    Label2[0] = new QLabel(this);
    Label2[0]->setObjectName(QStringLiteral("Label2(0)"));
    Label2[0]->setGeometry(10, 72, 295, 21);
    Label2[0]->setAlignment(Qt::AlignCenter);
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    Label2[0]->setFont(bold);
    CommandButton1 = new QPushButton(QStringLiteral(" Başla"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(196, 118, 115, 31);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    CommandButton2 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(6, 116, 111, 31);
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    // Enter presses the button that has the focus, never a default one.
    CommandButton1->setAutoDefault(false);
    CommandButton2->setAutoDefault(false);
    setTabOrder(CommandButton1, CommandButton2);

    connect(CommandButton1, &QPushButton::clicked, this, &heskont::Basla);
    connect(CommandButton2, &QPushButton::clicked, this, &QDialog::close);

    // The description is shown in the zebra row colours.
    Label1->setProperty("zlook", QStringLiteral("none"));
    ApplyWindowLook(this);
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, colorFromOle(gColors.GridZebraFore));
    p.setColor(QPalette::Window, colorFromOle(gColors.GridZebraBack));
    Label1->setPalette(p);
    Label1->setAutoFillBackground(true);
    CommandButton1->setFocus();

    // When the open fails, m_totals stays empty; Basla returns at once on an empty handle, so a
    // click before the queued close cannot start a run.
    if (!TryOpenRecordset(gDatabase, m_totals, QStringLiteral("hestoplam"))) {
        MsgBox(QStringLiteral("Hesap Toplamları Bolumu Açılamadı !!"), vbExclamation | vbOKOnly,
               QString::fromUtf16(kProgramTitle));
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

// hestoplam stays open for the window's whole life and is released here.
heskont::~heskont() { TryCloseRecordset(m_totals); }

void heskont::Basla()
{
    // processEvents in the progress callback lets clicks and keys through during the run.
    // m_running, together with the disabled buttons, keeps a second run from starting inside the
    // first.
    if (m_running || !m_totals)
        return;
    m_running = true;
    CommandButton1->setEnabled(false);
    CommandButton2->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The code being written is shown; the window repaints a few times a
    // second, not at every account, so showing costs the run nothing.
    QElapsedTimer shown;
    shown.start();
    // The callback gets each code written, but it updates the label only when 40 ms have passed
    // since the last update. With codes at 10, 35 and 52 ms after start, the first two return
    // early; at 52 the timer restarts and that code is shown.
    const RebuildResult result = RebuildAccountTotals(gDatabase, [&](const QString &kod) {
        if (shown.elapsed() < 40)
            return;
        shown.restart();
        Label2[0]->setText(kod);
        QCoreApplication::processEvents();
    });
    const bool done = result == RebuildResult::Done;
    Label2[0]->setText(done ? QStringLiteral("İşlem Tamamlandı")
                            : QStringLiteral("İşlem Tamamlanamadı"));
    // Lets the final text paint before the modal message box appears.
    QCoreApplication::processEvents();
    QApplication::restoreOverrideCursor();
    if (done)
        MsgBox(QStringLiteral("İşlem Tamamlandı"), vbInformation | vbOKOnly,
               QString::fromUtf16(kProgramTitle));
    else
        MsgBox(failureText(result), vbExclamation | vbOKOnly, QString::fromUtf16(kProgramTitle));
    // Cleared before close(), since closeEvent ignores any close while m_running is set.
    m_running = false;
    close();
}

void heskont::keyPressEvent(QKeyEvent *e)
{
    // Enter belongs to the button that has the focus; Esc closes the
    // window unless a run is going on.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    // Return and Enter stop above and never reach QDialog's own handling; other keys, Esc among
    // them, go on to QDialog, whose Esc calls reject.
    QDialog::keyPressEvent(e);
}

void heskont::closeEvent(QCloseEvent *e)
{
    // Covers the close box and any close() call during a run.
    if (m_running) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void heskont::reject()
{
    // Esc reaches here through QDialog; during a run it is dropped, just as closeEvent drops a
    // close.
    if (!m_running)
        QDialog::reject();
}
