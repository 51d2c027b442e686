// The database update window; see the header.
#include "shell/mupdate.h"

#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/DatabaseUpdate.h"
#include "core/RecordAccess.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Twips to pixels.
constexpr int px(int twips) { return twips / 15; }

// Ctrl+Shift+F12 in a version box offers every step, also those the
// file has passed.
constexpr int16_t kUnlockKey = 123; // F12
// Shift state that the KeyDown handler treats as Ctrl+Shift. A value of 0 means no modifier is
// held.
constexpr int16_t kCtrlShift = 3;
constexpr int16_t kEscKey = 27;

} // namespace

mupdate::mupdate(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                         | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("mupdate"));
    setWindowTitle(QStringLiteral("Database Update "));
    // px truncates when it divides by 15, so 7095 twips gives 473 pixels wide and 5130 gives 342
    // high.
    setFixedSize(px(7095), px(5130));
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    QFont bold = font();
    bold.setBold(true);
    // There is one caption per version box: index 0 for the program's version and index 1 for the
    // file's.
    const char16_t *labels[] = {u"Program Versiyonu", u"Database Versiyonu"};
    const int boxY[] = {150, 540};
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(QString::fromUtf16(labels[i]), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        label->setFont(bold);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->adjustSize();
        // Right-aligned against its box, however wide the font makes it.
        label->move(std::max(2, px(2400) - 6 - label->width()),
                    px(boxY[i]) + (px(345) - label->height()) / 2);
        xtext1[size_t(i)] = new xtext(this);
        xtext1[size_t(i)]->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        xtext1[size_t(i)]->setGeometry(px(2400), px(boxY[i]), px(1545), px(345));
        xtext1[size_t(i)]->readProperties({{QStringLiteral("max"), QStringLiteral("10")}});
        xtext1[size_t(i)]->Locked(true);
        // The boxes take every key; Esc in them leaves as " Vazgeç" does.
        connect(xtext1[size_t(i)], &xtext::KeyDown, this, [this](int16_t &key, int16_t &shift) {
            if (key == kUnlockKey && shift == kCtrlShift)
                for (QCheckBox *box : CheckBox1)
                    box->setEnabled(true);
            if (key == kEscKey && shift == 0)
                reject();
        });
    }
    const QList<UpdateStep> &steps = DatabaseUpdateSteps();
    // The first three entries of DatabaseUpdateSteps supply the box captions. Each box starts
    // disabled until the version check below decides whether it is offered.
    for (int i = 0; i < 3; ++i) {
        CheckBox1[size_t(i)] = new QCheckBox(steps[i].caption, this);
        CheckBox1[size_t(i)]->setObjectName(QStringLiteral("CheckBox1(%1)").arg(i));
        // Boxes are placed 20 pixels apart: px gives y = 88, 108 and 128.
        CheckBox1[size_t(i)]->setGeometry(px(600), px(1320 + 300 * i), px(5205), px(345));
        CheckBox1[size_t(i)]->setEnabled(false);
    }
    CommandButton2 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(px(210), px(4170), px(2475), px(555));
    CommandButton1 = new QPushButton(QStringLiteral(" Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(px(4350), px(4170), px(2475), px(555));
    // Neither button becomes the default when focused, so Enter in the window does not press them.
    for (QPushButton *b : {CommandButton1, CommandButton2})
        b->setAutoDefault(false);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    connect(CommandButton1, &QPushButton::clicked, this, &mupdate::Tamam_Click);
    connect(CommandButton2, &QPushButton::clicked, this, &QDialog::reject);

    xtext1[0]->Text(QString::fromUtf16(kProgramVersionText));
    bool hasRow = false;
    // When hasRow is false the box shows "2003.0". The offers still follow m_fileVersion, as
    // StoredDatabaseVersion returned it.
    m_fileVersion = StoredDatabaseVersion(&hasRow);
    // The version is shown with up to 7 significant digits, so 2004.5 appears as "2004.5" and 2004
    // as "2004".
    xtext1[1]->Text(hasRow ? QString::number(double(m_fileVersion), 'g', 7) : QStringLiteral("2003.0"));
    for (int i = 0; i < 3; ++i)
        CheckBox1[size_t(i)]->setEnabled(IsUpdateStepOffered(i, m_fileVersion));
    ApplyWindowLook(this);
    for (xtext *box : xtext1)
        box->Text1()->setReadOnly(true);
}

void mupdate::Tamam_Click()
{
    // Collects the indices of the ticked steps in order 0 to 2. With none ticked, an empty list
    // goes to ApplyDatabaseUpdate, which decides the outcome.
    QList<int> chosen;
    for (int i = 0; i < 3; ++i)
        if (CheckBox1[size_t(i)]->isChecked())
            chosen.append(i);
    const UpdateResult result = ApplyDatabaseUpdate(chosen);
    const QString title = QString::fromUtf16(kProgramTitle);
    switch (result.outcome) {
    case UpdateOutcome::Done:
        MsgBox(QStringLiteral("Update Tamamlandı"), vbInformation | vbOKOnly, QStringLiteral("Tarvena"));
        accept();
        return;
    case UpdateOutcome::StepFailed:
        // failedStep indexes DatabaseUpdateSteps, so the message names the caption of the step
        // that failed. The program then ends.
        MsgBox(WriteFailureText(result.fileInUse, DatabaseUpdateSteps()[result.failedStep].caption
                                                      + QStringLiteral(" Yapılamadı..")),
               vbExclamation | vbOKOnly, title);
        accept();
        EndProgram();
        return;
    // Both of these outcomes leave the file unchanged. The window stays open for another attempt
    // unless the check below finds no open database.
    case UpdateOutcome::CannotOpen:
    case UpdateOutcome::NotStored:
        MsgBox(WriteFailureText(result.fileInUse,
                                QStringLiteral("Şirket Dosyası Güncellenemedi. Dosyada Değişiklik Yapılmadı.")),
               vbExclamation | vbOKOnly, title);
        break;
    // The steps were stored, but the session could not be reopened, so the program ends.
    case UpdateOutcome::CannotReopen:
        MsgBox(QStringLiteral("Update Tamamlandı Ancak Şirket Dosyası Yeniden Açılamadı."),
               vbExclamation | vbOKOnly, title);
        accept();
        EndProgram();
        return;
    }
    // The file is as it was; a session that could not be opened again
    // leaves nothing to work with.
    if (!gDatabase || !gDatabase->isOpen()) {
        accept();
        EndProgram();
    }
}
