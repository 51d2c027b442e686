// The journal check window; see the header.
#include "maintenance/yevkont.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "maintenance/JournalCheck.h"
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

namespace {

QString amountText(Currency c)
{
    // The currency text is formatted with gAmountDecimals decimal places and 3 as the remaining
    // FormatNumberText argument.
    return FormatNumberText(c.toText(), gAmountDecimals, 3);
}

QString failureText(JournalCheckOutcome outcome)
{
    QString reason;
    switch (outcome) {
    case JournalCheckOutcome::Busy:
        reason = FileInUseText();
        break;
    case JournalCheckOutcome::QueryFailed:
        reason = QStringLiteral("Sql Rapor Yaratılamıyor");
        break;
    case JournalCheckOutcome::ReadFailed:
        reason = QStringLiteral("Kayıtlar Okunamadı.");
        break;
    case JournalCheckOutcome::WriteFailed:
    // Done is listed only so the switch covers every outcome; CheckJournal calls this only when
    // the outcome is not Done.
    case JournalCheckOutcome::Done:
        reason = QStringLiteral("Fiş Başlıkları Yazılamadı.");
        break;
    }
    // Every failure message ends with the same note that the check did not finish and the records
    // were left as they were.
    return reason + QStringLiteral("\nYevmiye Kontrol Tamamlanamadı, Kayıtlar Eski Halinde Bırakıldı.");
}

} // namespace

yevkont::yevkont(QWidget *parent) : QDialog(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("yevkont"));
    setWindowTitle(QStringLiteral("Yevmiye Kontrol"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(330, 190);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    const QString captions[3] = {QStringLiteral("Yevmiye Borç"), QStringLiteral("Yevmiye Alacak"),
                                 QStringLiteral("Yevmiye Bakiye")};
    for (int i = 0; i < 3; ++i) {
        // Rows are 34 pixels apart from y=14, so the balance row lies at y=82, the same height as
        // the larger side label Label2[3].
        const int y = 14 + i * 34;
        Label2[size_t(i)] = new QLabel(captions[i], this);
        Label2[size_t(i)]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        Label2[size_t(i)]->setGeometry(10, y, 120, 24);
        Label2[size_t(i)]->setFont(bold);
        Label1[size_t(i)] = new QLabel(this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[size_t(i)]->setGeometry(135, y, 150, 24);
        Label1[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label1[size_t(i)]->setFont(bold);
        // The value labels are marked zlook "none", and the loop after ApplyWindowLook gives them
        // zebra colours.
        Label1[size_t(i)]->setProperty("zlook", QStringLiteral("none"));
    }
    Label2[3] = new QLabel(this);
    Label2[3]->setObjectName(QStringLiteral("Label2(3)"));
    Label2[3]->setGeometry(292, 82, 30, 24);
    QFont big = bold;
    big.setPointSizeF(13.5);
    Label2[3]->setFont(big);

    CommandButton1 = new QPushButton(QStringLiteral("Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(200, 145, 120, 31);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    CommandButton2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(10, 145, 120, 31);
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    CommandButton1->setAutoDefault(false);
    CommandButton2->setAutoDefault(false);
    setTabOrder(CommandButton1, CommandButton2);
    connect(CommandButton1, &QPushButton::clicked, this, &yevkont::CheckJournal);
    connect(CommandButton2, &QPushButton::clicked, this, &QDialog::close);

    ApplyWindowLook(this);
    // These palettes are set after ApplyWindowLook, so the zebra colours are the last ones applied
    // to the value labels.
    for (QLabel *l : Label1) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colorFromOle(gColors.GridZebraFore));
        p.setColor(QPalette::Window, colorFromOle(gColors.GridZebraBack));
        l->setPalette(p);
        l->setAutoFillBackground(true);
    }
    CommandButton1->setFocus();
}

void yevkont::showTotals(Currency debit, Currency credit)
{
    Label1[0]->setText(amountText(debit));
    Label1[1]->setText(amountText(credit));
    Currency difference;
    // When subtract reports failure, the balance is left blank rather than showing a wrong figure.
    if (Currency::subtract(debit, credit, &difference)) {
        // The balance is shown as a magnitude and its side goes into Label2[3]; example: debit
        // 500, credit 700 gives -200, shown as 200 with "A".
        if (difference < Currency())
            difference = -difference;
        Label1[2]->setText(amountText(difference));
    } else {
        Label1[2]->clear();
    }
    // The side letter is "B" when debit is larger, "A" when credit is larger, and empty when they
    // are equal.
    Label2[3]->setText(debit > credit   ? QStringLiteral("B")
                       : debit < credit ? QStringLiteral("A")
                                        : QString());
}

void yevkont::CheckJournal()
{
    // The guard, the disabled buttons, closeEvent and reject together keep the dialog open while
    // processEvents runs inside the check.
    if (m_running)
        return;
    m_running = true;
    CommandButton1->setEnabled(false);
    CommandButton2->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The totals repaint a few times a second, not at every voucher.
    QElapsedTimer shown;
    shown.start();
    const JournalCheckResult result = ::CheckJournal(gDatabase, [&](Currency d, Currency c) {
        // Progress is drawn at most once every 40 ms; between draws the callback returns at once.
        if (shown.elapsed() < 40)
            return;
        shown.restart();
        showTotals(d, c);
        // processEvents lets the new totals paint during the long call; the close requests it can
        // deliver are refused while m_running is set.
        QCoreApplication::processEvents();
    });
    QApplication::restoreOverrideCursor();
    const QString program = QString::fromUtf16(kProgramTitle);
    // On failure all figures and the side letter are cleared so no partial totals remain on
    // screen.
    if (result.outcome != JournalCheckOutcome::Done) {
        Label1[0]->clear();
        Label1[1]->clear();
        Label1[2]->clear();
        Label2[3]->clear();
        MsgBox(failureText(result.outcome), vbExclamation | vbOKOnly, program);
    } else {
        showTotals(result.debit, result.credit);
        QCoreApplication::processEvents();
        // What was put right, once the work is stored.
        QStringList notices;
        // Vouchers found without a header and headers that were corrected are collected into one
        // message rather than one box each.
        for (int32_t n : result.zeroWithoutHeader)
            notices << QStringLiteral("%1 Nolu fiş başlığı bulunamadı").arg(n);
        for (int32_t n : result.deletedHeaders)
            notices << QStringLiteral("%1 - nolu fiş düzeltildi..").arg(n);
        if (!notices.isEmpty())
            MsgBox(notices.join(QLatin1Char('\n')), vbExclamation | vbOKOnly,
                   QStringLiteral("Tarvena"));
        // An empty JournalErrorList means a clean check; otherwise the list follows the warning
        // line.
        const QString errors = JournalErrorList(result);
        if (errors.isEmpty())
            MsgBox(QStringLiteral("Kontrol Tamamlandı"), vbInformation | vbOKOnly, program);
        else
            MsgBox(QStringLiteral("Hatalar Saptandı,İnceleyiniz.\n") + errors,
                   vbExclamation | vbOKOnly, QStringLiteral("TarvenaMuhasebe"));
    }
    // m_running must be cleared before close(), because closeEvent ignores any close while it is
    // set.
    m_running = false;
    close();
}

void yevkont::keyPressEvent(QKeyEvent *e)
{
    // Enter is swallowed so it never starts or cancels the check.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

void yevkont::closeEvent(QCloseEvent *e)
{
    if (m_running) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void yevkont::reject()
{
    if (!m_running)
        QDialog::reject();
}
