// The users window; see the header.
#include "shell/kulfrm.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "platform/TurkishText.h"
#include "shell/PasswordMask.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString title() { return QString::fromUtf16(kProgramTitle); }

void warn(const QString &text) { MsgBox(text, vbExclamation | vbOKOnly, title()); }

} // namespace

kulfrm::kulfrm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                         | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("kulfrm"));
    setWindowTitle(QStringLiteral("Kullanıcı İşlemleri"));
    setFixedSize(430, 230);

    // The four rows are 34 pixels apart, with labels at y 14 + 34 * i. Each box holds at most 8
    // characters, and the three password boxes show '@' for each character.
    const char16_t *captions[] = {u"Kullanıcı Adı", u"Şifresi", u"Yeni Şifre", u"Kontrol Şifre"};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf16(captions[i]), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        label->setGeometry(10, 14 + i * 34, 100, 24);
        Text1[size_t(i)] = new QLineEdit(this);
        Text1[size_t(i)]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        Text1[size_t(i)]->setGeometry(115, 12 + i * 34, 140, 26);
        Text1[size_t(i)]->setMaxLength(8);
        if (i > 0)
            SetPasswordMask(Text1[size_t(i)], u'@');
        // Every edit re-runs boxChanged, so the current-password box follows whether the typed
        // name is a known user.
        connect(Text1[size_t(i)], &QLineEdit::textChanged, this, &kulfrm::boxChanged);
    }
    Command1 = new QPushButton(QStringLiteral("Kaydet"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(10, 180, 118, 36);
    Command1->setAutoDefault(false);
    Command2 = new QPushButton(QStringLiteral("Sil"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(137, 180, 118, 36);
    Command2->setAutoDefault(false);
    LoadButtonPicture(Command1, QStringLiteral("check.ico"));
    LoadButtonPicture(Command2, QStringLiteral("uncheck.ico"));
    connect(Command1, &QPushButton::clicked, this, &kulfrm::Kaydet_Click);
    connect(Command2, &QPushButton::clicked, this, &kulfrm::Sil_Click);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(270, 12, 150, 204);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Editable(false);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Zebra(true);
    dclist1->Add(QStringLiteral("A"), QStringLiteral("kod"), QStringLiteral("Kullanıcı"), 120, 15, 6, 0, 0);
    ApplyGridColors(dclist1);
    // Choosing a row in the list puts that user's name into the name box.
    connect(dclist1, &dclist::SatirChange, this, &kulfrm::rowChanged);

    FillUserList();
    // This sets the initial enabled state of the current-password box; the name box is still empty
    // at this point.
    boxChanged();
    ApplyWindowLook(this);
}

void kulfrm::FillUserList()
{
    dclist1->Clear();
    // The list is built by walking gKullanRs from its first record. The walk stops at end of file
    // or at the first failed move, and any read failure is reported afterwards.
    if (TryMoveFirst(gKullanRs)) {
        while (!IsEof(gKullanRs)) {
            const int16_t r = dclist1->CreateNewCaption();
            dclist1->Caption(r, 0, ReadField(gKullanRs, QStringLiteral("kod")));
            if (!TryMoveNext(gKullanRs))
                break;
        }
    }
    ReportReadFailure(gKullanRs);
    dclist1->reyaz();
    dclist1->TellRowsNotShown();
}

void kulfrm::ClearUserBoxes()
{
    for (QLineEdit *box : Text1)
        box->clear();
}

void kulfrm::boxChanged()
{
    // The name is upper-cased in Turkish before the lookup, as names are stored. For a name not
    // found, such as a new user, the current-password box is disabled.
    Text1[1]->setEnabled(SeekUser(turkish::toUpper(Text1[0]->text())));
}

void kulfrm::rowChanged(int16_t row)
{
    // The boxes are cleared first, so a blank row or a name that cannot be found leaves them all
    // empty. Setting the name box then runs boxChanged through textChanged.
    ClearUserBoxes();
    const QString name = dclist1->Caption(row, 0).toText();
    if (!name.trimmed().isEmpty() && SeekUser(name))
        Text1[0]->setText(ReadField(gKullanRs, QStringLiteral("kod")).toText());
}

void kulfrm::askToContinue()
{
    if (MsgBox(QStringLiteral("Devam Etmek İstiyormusunuz ?"), vbYesNo | vbInformation, title()) != vbYes)
        close();
}

void kulfrm::Kaydet_Click()
{
    // An empty or blank name returns here, before askToContinue. Every other path below ends by
    // asking whether to continue.
    if (Text1[0]->text().trimmed().isEmpty()) {
        warn(QStringLiteral("Kullanıcı Adı Girilmeli"));
        return;
    }
    const QString name = turkish::toUpper(Text1[0]->text());
    const QString newPassword = Text1[2]->text();
    // For an existing user, the current password must pass CheckPassword, and the new password
    // must equal the control password character for character. Two empty boxes also count as
    // equal.
    if (SeekUser(name)) {
        if (!CheckPassword(name, turkish::toUpper(Text1[1]->text()))) {
            warn(QStringLiteral("Kullanıcı Şifresi Hatalı Şifre Değiştirilmiyor"));
        } else if (newPassword != Text1[3]->text()) {
            warn(QStringLiteral("Yeni Şifre İle Kontrol Şifresi Farklı Girilmiş"));
        } else {
            const QString hash = HashPassword(newPassword);
            // The user is sought again before TryEdit, after CheckPassword has run. A failed seek,
            // edit or update shows the database's write-failure text.
            bool ok = SeekUser(name) && TryEdit(gKullanRs);
            if (ok) {
                WriteField(gKullanRs, QStringLiteral("pasw"), hash);
                ok = TryUpdate(gKullanRs);
            }
            if (ok)
                ClearUserBoxes();
            else
                warn(WriteFailureText(gDatabase, QStringLiteral("Kullanıcı Kaydı Güncellenemiyor")));
        }
    } else {
        // A new user needs no current password, only matching new and control passwords. The name
        // and hash are written to a new record, and the list is refilled to show it.
        if (newPassword != Text1[3]->text()) {
            warn(QStringLiteral("Yeni Şifre İle Kontrol Şifresi Farklı Girilmiş"));
        } else {
            const QString hash = HashPassword(newPassword);
            bool ok = TryAddNew(gKullanRs);
            if (ok) {
                WriteField(gKullanRs, QStringLiteral("kod"), name);
                WriteField(gKullanRs, QStringLiteral("pasw"), hash);
                ok = TryUpdate(gKullanRs);
            }
            if (ok) {
                ClearUserBoxes();
                FillUserList();
            } else {
                warn(WriteFailureText(gDatabase, QStringLiteral("Kullanıcı Kaydı Güncellenemiyor")));
            }
        }
    }
    askToContinue();
}

void kulfrm::Sil_Click()
{
    // Nothing is checked or deleted unless the answer is Yes.
    if (MsgBox(QStringLiteral("Bu Kullanıcı Silinecek ?"), vbYesNo | vbQuestion, title()) != vbYes)
        return;
    // The name and current password, both upper-cased in Turkish, must pass CheckPassword before
    // TryDelete runs. If the check fails, one message covers both an unknown user and a wrong
    // password.
    if (CheckPassword(turkish::toUpper(Text1[0]->text()), turkish::toUpper(Text1[1]->text()))) {
        if (TryDelete(gKullanRs))
            FillUserList();
        else
            warn(WriteFailureText(gDatabase, QStringLiteral("Kullancı Silinemedi")));
    } else {
        warn(QStringLiteral("Silinecek Kullanıcı Bulunamadı\nŞifre Hatalı Olabilir"));
    }
}
