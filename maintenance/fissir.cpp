// The renumbering window; see the header.
#include "maintenance/fissir.h"

#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "maintenance/Renumbering.h"
#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// Key codes as KeyDown reports them; boxKey consumes a handled key by setting it to 0.
constexpr int16_t kEsc = 27;
constexpr int16_t kF2 = 113;
constexpr int16_t kF5 = 116;

void colour(QWidget *w, uint32_t fore, uint32_t back)
{
    // Sets a widget's text and background from colour values; auto-fill is needed for the
    // background to be painted.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colorFromOle(fore));
    p.setColor(QPalette::Window, colorFromOle(back));
    w->setPalette(p);
    w->setAutoFillBackground(true);
    w->setProperty("zlook", QStringLiteral("none"));
}

// The number in a number box; nullopt when it is beyond the 64 bits.
std::optional<int64_t> boxNumber(xtext *box)
{
    // The value is rounded half away from zero. A non-finite value, or one beyond ±9e18, returns
    // nullopt instead of overflowing the cast, and CheckRenumberStart is the one that judges it.
    const double v = box->Value().toDouble();
    if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
        return std::nullopt;
    return int64_t(std::llround(v));
}

} // namespace

fissir::fissir(QWidget *parent) : QDialog(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("fissir"));
    setWindowTitle(QStringLiteral("Fiş Sıralama"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(440, 340);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    setFont(bold);

    // The twelve spaces push the second sentence apart inside the centred, word-wrapped warning.
    Label1 = new QLabel(QStringLiteral("Fişleri Sıralama İşlemini Kullanırken Diğer Program ve "
                                       "Kullanıcıların Devrede Olmamasına Dikkat Ediniz.")
                            + QString(12, QLatin1Char(' '))
                            + QStringLiteral("Sadece ANA Makinadan Yapınız..."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 8, 420, 64);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label4 = new QLabel(QStringLiteral("İşleme Başlamadan Önce Yedeklerinizi Almış Olunuz.. Bu sizi "
                                       "Hatalardan ve Elektrik Kesilme Kayıplarından Korurur.."),
                        this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(10, 78, 420, 48);
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignCenter);

    const QString captions[4] = {QStringLiteral("Yevmiye No Verilmiş Son Fiş"),
                                 QStringLiteral("Yeni Başlangıç No"), QStringLiteral("İlk Fiş No"),
                                 QStringLiteral("İlk Fiş No")};
    const int ys[3] = {136, 170, 212};
    // Labels 0 to 2 caption the three rows at ys: the last numbered voucher, the new start number
    // and the first voucher. Label 3 is hidden, and label 4 is the status line filled by
    // setStatus.
    for (int i = 0; i < 5; ++i) {
        Label2[size_t(i)] = new QLabel(i < 4 ? captions[i] : QString(), this);
        Label2[size_t(i)]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        if (i < 3)
            Label2[size_t(i)]->setGeometry(16, ys[i], 216, 24);
    }
    Label2[3]->hide();
    Label2[4]->setGeometry(10, 250, 420, 24);
    Label2[4]->setAlignment(Qt::AlignCenter);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Label3 shows the last voucher that has a journal number, beside its caption on the first
    // row.
    Label3->setGeometry(236, ys[0], 194, 24);
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    // The frame surrounds the first-voucher row (box 1 and its picker). lower() keeps it behind
    // those widgets.
    Shape1->setGeometry(8, ys[2] - 8, 424, 40);
    Shape1->lower();
    for (int i = 0; i < 2; ++i) {
        auto *box = new xtext(this);
        box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                             {QStringLiteral("max"), QStringLiteral("99999")},
                             {QStringLiteral("xtextgrup"), QStringLiteral("0")},
                             {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        // Box 0 is the new start number on row 170, and box 1 is the first voucher on row 212.
        box->setGeometry(236, ys[i + 1], 77, 23);
        box->Colors(int32_t(gColors.GridActiveBack), int32_t(gColors.GridActiveFore),
                    int32_t(gColors.GridRowBack), int32_t(gColors.GridFore));
        connect(box, &xtext::KeyDown, this, [this, i](int16_t &key, int16_t &) { boxKey(i, key); });
        xtext1[size_t(i)] = box;
    }
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(318, ys[2], 25, 23);
    // The picker takes no focus, so a click leaves focus in the box; it is also outside the tab
    // order set below.
    Command1->setFocusPolicy(Qt::NoFocus);
    LoadButtonPicture(Command1, QStringLiteral("penc.ico"));
    CommandButton1 = new QPushButton(QStringLiteral("Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(310, 294, 120, 31);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    CommandButton2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(10, 294, 120, 31);
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    CommandButton1->setAutoDefault(false);
    CommandButton2->setAutoDefault(false);
    setTabOrder(xtext1[0], xtext1[1]);
    setTabOrder(xtext1[1], CommandButton1);
    setTabOrder(CommandButton1, CommandButton2);
    connect(Command1, &QPushButton::clicked, this, &fissir::PickFirstVoucher);
    connect(CommandButton1, &QPushButton::clicked, this, &fissir::Tamam);
    connect(CommandButton2, &QPushButton::clicked, this, &QDialog::close);

    ApplyWindowLook(this);
    colour(Label1, gColors.GridZebraFore, gColors.GridZebraBack);
    colour(Label4, gColors.GridZebraFore, gColors.GridZebraBack);
    colour(Label3, gColors.GridFore, gColors.GridRowBack);

    // The defaults fill the last numbered voucher and the two boxes before the window is shown.
    const RenumberDefaults d = ReadRenumberDefaults(gDatabase);
    Label3->setText(d.lastNumbered);
    xtext1[0]->Value(FieldValue(double(d.newStart)));
    xtext1[1]->Value(FieldValue(double(d.firstVoucher)));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &fissir::blink);
    // The backup warning flashes every 250 ms, and blink stops it after 20 ticks, about five
    // seconds.
    Timer1->start();
    xtext1[0]->Text1()->setFocus();
}

void fissir::blink()
{
    ++m_blinks;
    // Odd ticks swap the colours and even ticks restore them, so ticks 1, 3, …, 19 are inverted,
    // giving ten flashes. Tick 20 stops the timer and leaves the normal colours.
    if (m_blinks >= 20) {
        Timer1->stop();
        colour(Label4, gColors.GridZebraFore, gColors.GridZebraBack);
        return;
    }
    if (m_blinks % 2)
        colour(Label4, gColors.GridZebraBack, gColors.GridZebraFore);
    else
        colour(Label4, gColors.GridZebraFore, gColors.GridZebraBack);
}

void fissir::boxKey(int index, int16_t &key)
{
    if (key == kEsc) {
        key = 0;
        close();
    } else if (key == kF5) {
        key = 0;
        Tamam();
    } else if (key == kF2 && index == 1) {
        key = 0;
        PickFirstVoucher();
    }
}

void fissir::PickFirstVoucher()
{
    // The result is cleared before the picker opens, so an empty result means nothing was picked
    // and box 1 keeps its value.
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("fispen"), MainWindow());
    if (!gDialogResult.isEmpty())
        xtext1[1]->Value(FieldValue(double(FieldValue(gDialogResult).toInt64())));
    gDialogResult.clear();
}

void fissir::setStatus(const QString &text)
{
    Label2[4]->setText(text);
    // Events are processed so the status line repaints during the long backup and renumbering,
    // which run on this thread.
    QCoreApplication::processEvents();
}

void fissir::Tamam()
{
    // setStatus processes events during a run, so a second F5 or click could re-enter; the flag
    // stops that.
    if (m_running)
        return;
    const std::optional<int64_t> newStart = boxNumber(xtext1[0]);
    const std::optional<int64_t> first = boxNumber(xtext1[1]);
    const RenumberStartCheck check = CheckRenumberStart(gDatabase, newStart, first);
    // A refused start shows the check's message and leaves the window open so the numbers can be
    // corrected.
    if (!check.passed()) {
        MsgBox(check.message, check.style, check.title);
        return;
    }
    // Questions first: nothing is written until the user has answered.
    const QString backup = CompanyBackupPath();
    // When a backup file already exists, the user must agree to overwrite it. Any answer but Yes
    // ends the window without writing anything.
    if (QFile::exists(backup)
        && MsgBox(QStringLiteral("Dosyalar Yedeklenemedi\nDaha Önceden Yedek Dosyanız Olabilir\n"
                                 "Yedek Yeniden Alınsın mı?"),
                  vbQuestion | vbYesNo, QStringLiteral("Tarvena"))
               != vbYes) {
        MsgBox(QStringLiteral("Fiş Sıralamanız Yapılmayacaktır..."), vbInformation | vbOKOnly,
               QStringLiteral("Tarvena"));
        close();
        return;
    }

    m_running = true;
    // While the window is disabled, the flag also makes closeEvent and reject refuse to close
    // until the run ends.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setStatus(QStringLiteral("Dosyalar Yedekleniyor..."));
    // If there is no database or the backup fails, the window state is restored before the message
    // and nothing is renumbered.
    if (!gDatabase || !gDatabase->backupTo(backup)) {
        QApplication::restoreOverrideCursor();
        setEnabled(true);
        m_running = false;
        setStatus(QString());
        MsgBox(QStringLiteral("Dosyalar Yedeklenemedi\nFiş Sıralamanız Yapılmayacaktır..."),
               vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        close();
        return;
    }
    QElapsedTimer shown;
    shown.start();
    // The renumbering fills keptApart, and the done message is built from it.
    QList<int32_t> keptApart;
    const RenumberOutcome outcome = RenumberVouchersByDate(
        gDatabase, int32_t(*newStart), int32_t(*first),
        [&](const QString &status) {
            // Status updates are throttled to at most one every 40 ms, so repainting does not slow
            // the run.
            if (shown.elapsed() < 40)
                return;
            shown.restart();
            setStatus(status);
        },
        &keptApart);
    // The cursor, enabled state and flag are restored before any message, so the result boxes
    // behave normally.
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    m_running = false;
    switch (outcome) {
    case RenumberOutcome::Done: {
        setStatus(QStringLiteral("Fişler Değiştirildi...."));
        MsgBox(RenumberDoneMessage(keptApart), vbInformation | vbOKOnly, QStringLiteral("Tarvena"));
        break;
    }
    case RenumberOutcome::NothingToRenumber:
        setStatus(QStringLiteral("Fişler Değiştirilemedi...."));
        MsgBox(QStringLiteral("Sıralanacak Fiş Bulunamadı.\nFişler Değiştirilmedi."),
               vbInformation | vbOKOnly, QStringLiteral("Tarvena"));
        break;
    case RenumberOutcome::Refused:
        setStatus(QStringLiteral("Fişler Değiştirilemedi...."));
        MsgBox(QStringLiteral("Yeni Fiş Numaraları Sınırı Aşıyor.\nFişler Değiştirilmedi."),
               vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        break;
    case RenumberOutcome::Busy:
    case RenumberOutcome::ReadFailed:
    case RenumberOutcome::WriteFailed:
        // Busy, ReadFailed and WriteFailed share one message; Busy adds the file-in-use text.
        setStatus(QStringLiteral("Fişler Değiştirilemedi...."));
        MsgBox(QStringLiteral("Fişler Değiştirilemedi....\n")
                   + (outcome == RenumberOutcome::Busy ? FileInUseText() + u'\n' : QString())
                   + QStringLiteral("Fiş Sıralaması Geri Alındı, Kayıtlar Eski Halinde Bırakıldı."),
               vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        break;
    }
    // Every outcome ends by closing the window.
    close();
}

void fissir::keyPressEvent(QKeyEvent *e)
{
    // Return and Enter are dropped so they never accept the dialog; other keys, Esc among them, go
    // to QDialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}

void fissir::closeEvent(QCloseEvent *e)
{
    // The title bar's close is refused during a run; reject below covers Esc the same way.
    if (m_running) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void fissir::reject()
{
    if (!m_running)
        QDialog::reject();
}
