// The journal numbering window; see the header.
#include "maintenance/yenno.h"

#include "core/CompanyDatabase.h"
#include "core/LeadingNumber.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "maintenance/JournalNumbering.h"
#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString program()
{
    return QString::fromUtf16(kProgramTitle);
}

// Sets both the label roles and the edit roles, so one call colours a label or a box; autoFill
// makes the background colour actually paint.
void colour(QWidget *w, uint32_t fore, uint32_t back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colorFromOle(fore));
    p.setColor(QPalette::Text, colorFromOle(fore));
    p.setColor(QPalette::Window, colorFromOle(back));
    p.setColor(QPalette::Base, colorFromOle(back));
    w->setPalette(p);
    w->setAutoFillBackground(true);
    // The zlook property is set to "none" on the coloured widget.
    w->setProperty("zlook", QStringLiteral("none"));
}

} // namespace

yenno::yenno(QWidget *parent) : QDialog(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("yenno"));
    setWindowTitle(QStringLiteral("Yevmiye Numaralama"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 300);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    setFont(bold);

    Label1 = new QLabel(QStringLiteral("Yevmiye Numaralama İşlemini Kullanırken Diğer Program ve "
                                       "Kullanıcıların Devrede Olmamasına Dikkat Ediniz."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 8, 400, 56);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);

    const QString captions[3] = {QStringLiteral("Yevmiye No Verilmiş Son Fiş"),
                                 QStringLiteral("Yeni Başlangıç No"),
                                 QStringLiteral("Başlangıç Fiş")};
    // The first two rows share y values with the value label and the first box; the third row, at
    // 190, is the start voucher row inside the frame.
    const int ys[3] = {76, 112, 190};
    for (int i = 0; i < 3; ++i) {
        Label2[size_t(i)] = new QLabel(captions[i], this);
        Label2[size_t(i)]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        Label2[size_t(i)]->setGeometry(16, ys[i], 216, 24);
    }
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(236, ys[0], 176, 24);
    for (int i = 0; i < 2; ++i) {
        TextBox1[size_t(i)] = new QLineEdit(this);
        TextBox1[size_t(i)]->setObjectName(QStringLiteral("TextBox1(%1)").arg(i));
        // Both boxes accept at most 11 characters.
        TextBox1[size_t(i)]->setMaxLength(11);
        // The filter gives both boxes F2 for the voucher picker and Esc to close.
        TextBox1[size_t(i)]->installEventFilter(this);
    }
    TextBox1[0]->setGeometry(236, ys[1], 100, 24);
    CheckBox1 = new QCheckBox(QStringLiteral("Yevmiye No Kaldır"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(16, 146, 250, 24);
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(8, 182, 404, 42);
    // The frame is lowered so it sits behind the start voucher caption, box and picker button that
    // it encloses (y 182 to 224).
    Shape1->lower();
    TextBox1[1]->setGeometry(236, ys[2], 100, 24);
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(342, ys[2], 25, 23);
    // The picker button takes no focus, so Tab goes from the start voucher box straight to Tamam
    // and a click leaves the focus in the box.
    Command1->setFocusPolicy(Qt::NoFocus);
    LoadButtonPicture(Command1, QStringLiteral("penc.ico"));
    CommandButton1 = new QPushButton(QStringLiteral("Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(290, 254, 120, 31);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    CommandButton2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(10, 254, 120, 31);
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    // With autoDefault off, Enter on a focused button does not click it; together with
    // keyPressEvent, Enter triggers no button at all.
    CommandButton1->setAutoDefault(false);
    CommandButton2->setAutoDefault(false);
    setTabOrder(TextBox1[0], CheckBox1);
    setTabOrder(CheckBox1, TextBox1[1]);
    setTabOrder(TextBox1[1], CommandButton1);
    setTabOrder(CommandButton1, CommandButton2);

    connect(Command1, &QPushButton::clicked, this, &yenno::PickStartVoucher);
    connect(CommandButton1, &QPushButton::clicked, this, &yenno::Numarala);
    connect(CommandButton2, &QPushButton::clicked, this, &QDialog::close);

    ApplyWindowLook(this);
    colour(Label1, gColors.GridZebraFore, gColors.GridZebraBack);
    colour(Label3, gColors.GridFore, gColors.GridRowBack);

    // The label gets the last numbered voucher as text; the two boxes get the proposed first
    // journal number and start voucher as numbers.
    const JournalNumberingDefaults d = ReadJournalNumberingDefaults();
    Label3->setText(d.lastNumbered);
    TextBox1[0]->setText(QString::number(d.firstJournal));
    TextBox1[1]->setText(QString::number(d.startVoucher));
    TextBox1[0]->setFocus();
}

void yenno::PickStartVoucher()
{
    // gDialogResult is shared, so it is cleared before the picker to drop any stale value and
    // after it so no other window reads this one.
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("fispen"), MainWindow());
    // An empty result, as after a cancelled picker, leaves the start voucher box unchanged.
    if (!gDialogResult.isEmpty())
        TextBox1[1]->setText(gDialogResult);
    gDialogResult.clear();
}

void yenno::Numarala()
{
    const bool remove = CheckBox1->isChecked();
    // Both boxes go through LeadingWholeNumber, which yields an optional value; the plan receives
    // the optionals as they are.
    const std::optional<int64_t> start = LeadingWholeNumber(TextBox1[1]->text());
    const std::optional<int64_t> first = LeadingWholeNumber(TextBox1[0]->text());
    // The plan is computed first so a refusal or read failure can be reported and the count shown
    // in the question before the run.
    const JournalNumberingPlan plan = PlanJournalNumbering(gDatabase, start, first, remove);
    if (plan.outcome == JournalNumberingOutcome::Refused) {
        MsgBox(plan.message, vbExclamation | vbOKOnly, program());
        return;
    }
    if (plan.outcome == JournalNumberingOutcome::ReadFailed) {
        ShowReadFailure();
        return;
    }
    // Anything but Yes returns with the window open.
    if (MsgBox(JournalNumberingQuestion(plan), vbQuestion | vbYesNo, program()) != vbYes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The run is given the same inputs as the plan and reports its own outcome, so a Refused can
    // still come back here.
    const JournalNumberingPlan done = RunJournalNumbering(gDatabase, start, first, remove);
    QApplication::restoreOverrideCursor();
    switch (done.outcome) {
    case JournalNumberingOutcome::Done:
        MsgBox(QStringLiteral("İşlem Tamamlandı"), vbInformation | vbOKOnly, program());
        // Only a completed run closes the window; every other outcome leaves it open so the user
        // can retry.
        close();
        return;
    case JournalNumberingOutcome::Refused:
        MsgBox(done.message, vbExclamation | vbOKOnly, program());
        return;
    case JournalNumberingOutcome::Busy:
        // A busy file gets the shared file-in-use text plus the note that the records were left as
        // they were.
        MsgBox(FileInUseText()
                   + QStringLiteral("\nYevmiye Numaraları Verilemedi, Kayıtlar Eski Halinde Bırakıldı."),
               vbExclamation | vbOKOnly, program());
        return;
    case JournalNumberingOutcome::ReadFailed:
    case JournalNumberingOutcome::WriteFailed:
        MsgBox(QStringLiteral("Yevmiye Numaraları Kaydedilemedi.\n"
                              "Kayıtlar Eski Halinde Bırakıldı."),
               vbExclamation | vbOKOnly, program());
        return;
    }
}

bool yenno::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress
        && (watched == TextBox1[0] || watched == TextBox1[1])) {
        auto *k = static_cast<QKeyEvent *>(e);
        // F2 opens the voucher picker from either box, not only the start voucher box.
        if (k->key() == Qt::Key_F2) {
            PickStartVoucher();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            // Esc in a box closes the dialog at once.
            close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void yenno::keyPressEvent(QKeyEvent *e)
{
    // Enter belongs to the control that has the focus.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}
