// The rounding check window; see the header.
#include "shell/checkup.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LineSides.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "core/RoundingCheck.h"
#include "platform/MessageSeam.h"
#include "shell/WindowLook.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

// The dialog has a fixed size of 420 by 290 pixels. Command1 runs the whole check; Command2 only
// rejects, so closing through it leaves every line as it was.
checkup::checkup(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                         | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("checkup"));
    setWindowTitle(QStringLiteral("CheckUp"));
    setFixedSize(420, 290);
    Banner = new QLabel(QStringLiteral("Fişlerdeki YTL Uygulamasından Kaynaklanan Kuruş Farklarını Düzeltir."), this);
    Banner->setObjectName(QStringLiteral("Label1"));
    Banner->setWordWrap(true);
    Banner->setAlignment(Qt::AlignCenter);
    Banner->setGeometry(10, 8, 400, 40);
    // The three arrays run in parallel. Entry i gives the caption, the member that receives the
    // value label, and that label's objectName. Each row sits 28 pixels below the last: y 56, 84,
    // 112, 140, 168.
    const char16_t *captions[] = {u"Hesap Kodu :", u"Fiş No:", u"B/A :", u"Tutar :", u"Yeni Tutar :"};
    QLabel **values[] = {&Kod, &FisNo, &Ba, &Tutar, &YeniTutar};
    const char *names[] = {"Kod", "FisNo", "Ba", "Tutar", "YeniTutar"};
    for (int i = 0; i < 5; ++i) {
        auto *caption = new QLabel(QString::fromUtf16(captions[i]), this);
        caption->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(10, 56 + i * 28, 120, 24);
        *values[i] = new QLabel(this);
        (*values[i])->setObjectName(QString::fromLatin1(names[i]));
        (*values[i])->setGeometry(140, 56 + i * 28, 260, 24);
    }
    Check1 = new QCheckBox(QStringLiteral("Tümünü Düzelt"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(140, 200, 200, 24);
    Command1 = new QPushButton(QStringLiteral(" Tamam"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(40, 240, 150, 38);
    Command2 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(230, 240, 150, 38);
    // With auto-default off, Enter presses neither button, so a stray key cannot start or cancel
    // the check.
    for (QPushButton *b : {Command1, Command2})
        b->setAutoDefault(false);
    LoadButtonPicture(Command1, QStringLiteral("check.ico"));
    LoadButtonPicture(Command2, QStringLiteral("uncheck.ico"));
    connect(Command1, &QPushButton::clicked, this, &checkup::Tamam_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    ApplyWindowLook(this);
}

void checkup::Tamam_Click()
{
    // When the voucher lines cannot be brought to their first row, the failure is reported and the
    // dialog closes before any line is looked at.
    if (!TryMoveFirst(gFistraRs)) {
        ReportReadFailure(gFistraRs);
        accept();
        return;
    }
    // The amounts another program left as REALs, found once; each
    // voucher's whole amounts worked out at its first such line.
    std::optional<RealAmountLines> realLines = ReadRealAmountLines();
    // A failed read of the REAL amount lines ends the check before any line is examined; the
    // dialog still closes through accept.
    if (!realLines) {
        ShowReadFailure();
        accept();
        return;
    }
    int failed = 0;
    bool fileInUse = false; // a correction was kept out by another computer
    QStringList refusals;   // the vouchers whose amounts could not be made whole, once each
    // The walk runs to end of file, or stops at the first move that fails. Each line is examined
    // first; then its fields fill the five value labels.
    while (!IsEof(gFistraRs)) {
        const LineAmountFinding found = ExamineLineAmount(*realLines);
        Kod->setText(ReadField(gFistraRs, QStringLiteral("kod")).toText());
        FisNo->setText(ReadField(gFistraRs, QStringLiteral("fisno")).toText());
        // LineSideOf giving 0 shows the line as "Borç"; any other value shows "Alacak".
        Ba->setText(LineSideOf(ReadField(gFistraRs, QStringLiteral("ba"))) == 0 ? QStringLiteral("Borç")
                                                                               : QStringLiteral("Alacak"));
        Tutar->setText(found.stored);
        YeniTutar->setText(found.correct ? FormatNumberText(found.correct->toText(), gAmountDecimals, 3)
                                         : QString());
        // processEvents lets the labels repaint for each line while this loop holds the event
        // thread, and before a question box may block.
        QCoreApplication::processEvents();
        if (found.readFailed)
            ++failed;
        // A refusal is kept once, in the order first met, so a voucher with several refused lines
        // is named once in the closing message.
        if (!found.refusal.isEmpty() && !refusals.contains(found.refusal))
            refusals.append(found.refusal);
        if (found.differs) {
            // With Check1 ticked, no question is asked and every differing line is corrected.
            // Otherwise only a Yes answer corrects it.
            const bool fix = Check1->isChecked()
                             || MsgBox(QStringLiteral("Fark Bulundu..\nDüzeltilsin mi?"),
                                       vbYesNo | vbQuestion,
                                       QStringLiteral("Tarvena"))
                                    == vbYes;
            if (!fix) {
                // A declined line still goes to DeclineLineAmount with the shared REAL-line
                // amounts, so the voucher's bookkeeping of its lines goes on.
                DeclineLineAmount(*realLines);
            } else if (!CorrectVoucherLine(*found.correct, *realLines)) {
                ++failed;
                // Once one failed correction is found to be kept out by another computer,
                // fileInUse stays true and the short-circuit skips later FileInUseElsewhere calls.
                fileInUse = fileInUse || FileInUseElsewhere(gDatabase);
            }
        }
        if (!TryMoveNext(gFistraRs))
            break;
    }
    // Lines that could not be read were not checked: no "finished".
    if (ReportReadFailure(gFistraRs)) {
        accept();
        return;
    }
    // failed counts both unreadable lines and failed corrections. For example, one of each gives
    // "2 Satır Düzeltilemedi.", followed by each refusal on its own line.
    if (failed == 0) {
        MsgBox(QStringLiteral("Kontrol Bitmiştir."), vbQuestion | vbOKOnly, QStringLiteral("Tarvena"));
    } else {
        QString text = QStringLiteral("Kontrol Bitmiştir.\n%1 Satır Düzeltilemedi.").arg(failed);
        for (const QString &refusal : refusals)
            text += u'\n' + refusal;
        MsgBox(WriteFailureText(fileInUse, text), vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
    }
    accept();
}
