// The new-account dialog; see the header.
#include "accounts/yhesap.h"

#include "accounts/NewAccount.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Key codes compared in keyDown, which sets the key it handles to 0 through the reference it
// receives from the box's KeyDown signal.
constexpr int16_t kEsc = 27;
constexpr int16_t kF2 = 113;
constexpr int16_t kF12 = 123;

// CustomizeWindowHint clears Qt's default decorations, so the fixed-size tool window shows only a
// title bar and a close box.
constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint
                                        | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                        | Qt::WindowCloseButtonHint;

// Caption of every message box this dialog shows, built from the UTF-16 program title.
QString title()
{
    return QString::fromUtf16(kProgramTitle);
}

} // namespace

yhesap::yhesap(QWidget *owner) : QDialog(owner, kToolWindow)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("yhesap"));
    setWindowTitle(QStringLiteral("Yeni Hesap"));
    setFixedSize(420, 180);

    const QString captions[4] = {QStringLiteral("Hesap Kodu"), QStringLiteral("İsmi"),
                                 QStringLiteral("Yabancı İsmi"), QStringLiteral("Mal Birimi")};
    // Maximum lengths handed to each box's "max" property; boxWidths are pixel widths. Index 0 is
    // the code, 1 the name, 2 the foreign name, 3 the two-character unit.
    const int widths[4] = {kAccountCodeWidth, 35, 35, 2};
    const int boxWidths[4] = {150, 280, 280, 40};
    for (int i = 0; i < 4; ++i) {
        // Rows are 30 px apart from y = 10, so the fourth row sits at 100 and its box ends at 124,
        // above the buttons at 135.
        const int y = 10 + i * 30;
        Label1[size_t(i)] = new QLabel(captions[i], this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[size_t(i)]->setGeometry(10, y, 110, 24);
        auto *box = new xtext(this);
        box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        box->readProperties({{QStringLiteral("max"), QString::number(widths[i])}});
        box->setGeometry(125, y, boxWidths[i], 24);
        // Every box routes its keys through keyDown; the signal's second argument is not used.
        connect(box, &xtext::KeyDown, this, [this](int16_t &key, int16_t &) { keyDown(key); });
        xtext1[size_t(i)] = box;
    }
    Command1 = new QPushButton(QStringLiteral("Tamam"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(110, 135, 95, 32);
    // Stays disabled until codeChanged sees a non-empty code, so F12 and "Tamam" cannot submit a
    // blank code.
    Command1->setEnabled(false);
    Command2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(215, 135, 95, 32);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // Only the code and name boxes react to edits; the foreign name and unit boxes have no change
    // handler.
    connect(xtext1[0], &xtext::Change, this, [this] { codeChanged(); });
    connect(xtext1[1], &xtext::Change, this, [this] { nameChanged(); });

    ApplyWindowLook(this, WindowKind::Query);

    // The dialog's own cursor proves that the chart can be read before
    // anything is typed; the work itself goes through gHesplanRs.
    if (!gHesplanRs || !TryOpenRecordset(gDatabase, m_hesplan, QStringLiteral("hesplan"))
        || !TrySetIndex(m_hesplan, QStringLiteral("kod"))) {
        // exec reads this flag and returns without showing the window. gParameter is cleared so
        // the proposed code does not stay in the shared global for the next window.
        m_loadFailed = true;
        gParameter.clear();
        MsgBox(QStringLiteral("Hesap Planı Dosyası Açılamadı"), vbExclamation | vbOKOnly, title());
        return;
    }
    // The proposed code from the opener is placed in the code box and then consumed.
    if (!gParameter.isEmpty()) {
        xtext1[0]->Text(gParameter);
        gParameter.clear();
    }
    xtext1[0]->Text1()->setFocus();
}

// Also runs when the constructor's open failed, so the handle may never have been opened.
yhesap::~yhesap()
{
    TryCloseRecordset(m_hesplan);
}

int yhesap::exec()
{
    // gDialogResult is cleared so an opener that reads it after a failed load gets the empty text.
    if (m_loadFailed) {
        gDialogResult.clear();
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void yhesap::keyDown(int16_t &key)
{
    // F2 opens the picker, F12 acts as "Tamam" only while that button is enabled, and Esc cancels.
    // Other keys are left unchanged.
    switch (key) {
    case kF2:
        key = 0;
        pickAccount();
        break;
    case kF12:
        key = 0;
        if (Command1->isEnabled())
            Command1_Click();
        break;
    case kEsc:
        key = 0;
        Command2_Click();
        break;
    default: break;
    }
}

// Shows the names and unit of the account gHesplanRs stands on; a field
// without value leaves its box as it is.
void yhesap::showAccountTexts()
{
    // Field i fills box i + 1: name, foreign name, unit.
    const char16_t *fields[3] = {u"isim", u"yisim", u"malbir"};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const FieldValue v = gHesplanRs->field(QString::fromUtf16(fields[i]), &ok);
        if (ok && !v.isNull())
            xtext1[size_t(i + 1)]->Text(v.toText());
    }
}

// Each edit of the code re-enables "Tamam" from its emptiness. It then looks up the formatted code
// so the other boxes can show an existing account.
void yhesap::codeChanged()
{
    const QString code = xtext1[0]->Text();
    Command1->setEnabled(!code.isEmpty());
    if (code.isEmpty())
        return;
    if (SeekAccount(FormatAccountCode(code))) {
        showAccountTexts();
    } else if (!LastMoveFailed(gHesplanRs)) {
        for (int i = 1; i < 4; ++i)
            xtext1[size_t(i)]->Text(QString());
    }
    // A chart that cannot be read now leaves the boxes alone: "Tamam"
    // reports it.
}

// A lone double quote in the name copies the texts of the nearest
// account below the code less its last character.
void yhesap::nameChanged()
{
    const QString code = xtext1[0]->Text();
    // The copy fires only when the name box holds exactly one double quote and a code has been
    // typed.
    if (xtext1[1]->Text() != QStringLiteral("\"") || code.isEmpty())
        return;
    // For a typed code "1201" this seeks the kod index for the nearest account not above "120" and
    // fills the boxes from it.
    if (SeekAtMost(gHesplanRs, QStringLiteral("kod"), FieldValue(code.chopped(1))))
        showAccountTexts();
}

void yhesap::pickAccount()
{
    // The picker receives the current code through gParameter. The result is cleared first, so
    // closing the picker without a choice leaves the code box unchanged.
    gParameter = xtext1[0]->Text();
    gDialogResult.clear();
    if (ShowModalWindow(QStringLiteral("Muhpen"), this) && !gDialogResult.isEmpty())
        xtext1[0]->Text(gDialogResult);
    // Both globals are emptied afterwards so neither leaks into the next window that reads them.
    gParameter.clear();
    gDialogResult.clear();
}

void yhesap::Command1_Click()
{
    const NewAccountResult r = AddNewAccount(xtext1[0]->Text(), xtext1[1]->Text(),
                                             xtext1[2]->Text(), xtext1[3]->Text());
    switch (r.outcome) {
    // An account that already existed is answered like a new one, with the code AddNewAccount
    // formatted.
    case NewAccountOutcome::Added:
    case NewAccountOutcome::Existed:
        gDialogResult = r.code;
        accept();
        return;
    // Invalid or over-long codes keep the dialog open with focus on the code, so the user can
    // correct it.
    case NewAccountOutcome::InvalidCode:
        MsgBox(QStringLiteral("Hatalı Hesap Planı Kodu"), vbExclamation | vbOKOnly, title());
        xtext1[0]->Text1()->setFocus();
        return;
    case NewAccountOutcome::TooLong:
        MsgBox(QStringLiteral("Hesap Kodu %1 Karakterden Uzun Olamaz.").arg(kAccountCodeWidth),
               vbExclamation | vbOKOnly, title());
        xtext1[0]->Text1()->setFocus();
        return;
    // Read and write failures fall through to reject, so the opener receives the empty text.
    case NewAccountOutcome::ReadFailed:
        ShowReadFailure();
        break;
    case NewAccountOutcome::WriteFailed:
        MsgBox(WriteFailureText(gDatabase, QStringLiteral("Hesap Kaydedilemedi."))
                   + QStringLiteral("\nHesap eklenmedi."),
               vbExclamation | vbOKOnly, title());
        break;
    }
    reject();
}

void yhesap::Command2_Click()
{
    reject();
}

void yhesap::reject()
{
    // "Vazgeç", Esc, the close box and a failed addition all answer
    // nothing.
    gDialogResult.clear();
    QDialog::reject();
}
