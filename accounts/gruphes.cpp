// The account-groups window; see the header.
#include "accounts/gruphes.h"

#include "core/CompanyDatabase.h"

#include "accounts/AccountGroups.h"
#include "controls/dclist.h"
#include "core/NumberEntry.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QPushButton>

namespace {

// Failure messages show an exclamation mark, an OK button only and an empty title.
void warn(const QString &text) { MsgBox(text, vbExclamation | vbOKOnly, QString()); }

} // namespace

// Builds the fixed-size window with its editable two-column list and two buttons, and connects the
// list's cell check, row save and row delete. It then fills the list from the file and puts the
// focus in it.
gruphes::gruphes(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("gruphes"));
    setWindowTitle(QStringLiteral("Hesap Grupları"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(557, 386); // 8355 x 5790 twips
    setFont(programFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(4, 4, 549, 334);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Editable(true);
    dclist1->Zebra(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    ApplyGridColors(dclist1);
    // The number column holds the group numbers that checkCell accepts, from 10 to 99.
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("Kod"), 40, 2, 6, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("ack"), QStringLiteral("Açıklama"), 480, 80, 6, 0, 0);

    CommandButton2 = new QPushButton(QStringLiteral(" Varsayılan"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(8, 344, 130, 36);
    CommandButton2->setAutoDefault(false);
    LoadButtonPicture(CommandButton2, QStringLiteral("invcheck.ico"));
    CommandButton1 = new QPushButton(QStringLiteral(" Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(419, 344, 130, 36);
    CommandButton1->setAutoDefault(false);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));

    connect(dclist1, &dclist::OnKosulVar, this, &gruphes::checkCell);
    connect(dclist1, &dclist::UpdateData, this, &gruphes::saveRow);
    connect(dclist1, &dclist::OperasyonDelete, this, &gruphes::deleteRow);
    // Setting key to 0 keeps the list from acting on Esc itself. Esc with any shift key held is
    // left to the list.
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &shift, int16_t &) {
        // Esc in the list closes the window, as " Tamam" does.
        if (key == kKeyEscape && shift == 0) {
            key = 0;
            close();
        }
    });
    connect(CommandButton2, &QPushButton::clicked, this, &gruphes::restoreDefaults);
    // " Tamam" writes nothing: each row is saved as soon as its edit is confirmed.
    connect(CommandButton1, &QPushButton::clicked, this, &QWidget::close);

    loadList();
    ApplyWindowLook(this);
    dclist1->setFocus();
}

// The list shows whatever LoadAccountGroups returned, even when it reports failure. The warning
// comes after the list is filled.
void gruphes::loadList()
{
    const LoadingCursor hourglass;
    QList<AccountGroup> groups;
    const bool loaded = LoadAccountGroups(groups);
    showGroups(groups);
    if (!loaded)
        warn(WriteFailureText(gDatabase, QStringLiteral("Varsayılan Grup Başlıkları Yazılamadı.")));
}

// CreateNewCaption refuses a row with a negative index. Such rows are skipped here, and
// TellRowsNotShown reports them once the list is refreshed.
void gruphes::showGroups(const QList<AccountGroup> &groups)
{
    dclist1->Clear();
    for (const AccountGroup &g : groups) {
        const int16_t r = dclist1->CreateNewCaption();
        if (r < 0)
            continue; // counted by the full list, told after the feed
        dclist1->Caption(r, 0, QString::number(g.number));
        dclist1->Caption(r, 1, g.heading);
    }
    dclist1->Tazele();
    dclist1->TellRowsNotShown();
}

// A number cell takes a whole number from 10 to 99 and a heading cell any
// text that is not blank; anything else keeps the editor in the cell.
void gruphes::checkCell(int16_t column, const QString &, QString &text)
{
    // AccountGroupNumberOf returns 0 for refused text, so OnKosulReturn is never called and the
    // editor stays. An accepted cell is rewritten as QString::number of the parsed value.
    if (column == 0) {
        const int number = AccountGroupNumberOf(text);
        if (number != 0)
            dclist1->OnKosulReturn(true, QString::number(number));
        return;
    }
    if (column == 1) {
        if (!text.trimmed().isEmpty()) {
            dclist1->OnKosulReturn(true, text);
            return;
        }
        // A blank heading is refused with this message. Columns other than 0 and 1 get no answer.
        MsgBox(QStringLiteral("İsmi Boş Geçmeyiniz."), vbOKOnly, QString());
    }
}

// Text(0) and Text(1) are the cells being edited. After a failed write the list is reloaded, so it
// shows the stored groups rather than the rejected edit.
void gruphes::saveRow(int16_t row)
{
    const int number = AccountGroupNumberOf(dclist1->Text(0));
    if (!SaveAccountGroup(number, dclist1->Text(1))) {
        warn(WriteFailureText(gDatabase, QStringLiteral("Grup Hesabı Kaydedilemedi.")));
        loadList();
        return;
    }
    // Another row of the same number showed the heading just replaced:
    // the list shows the file again rather than two rows for one key.
    for (int16_t r = 0; r < dclist1->ListCount(); ++r)
        if (r != row && AccountGroupNumberOf(dclist1->Caption(r, 0).toText()) == number) {
            loadList();
            return;
        }
    // Confirms the edited row in the list and moves to the next row.
    dclist1->OkUpdateData();
    dclist1->MoveNext();
}

// A row whose number cell gives 0 is neither asked about nor deleted. Only
// GroupDeleteResult::Failed keeps the row. Any other result removes it from the list.
void gruphes::deleteRow(int16_t row)
{
    const int number = AccountGroupNumberOf(dclist1->Caption(row, 0).toText());
    if (number == 0)
        return;
    if (MsgBox(QStringLiteral("Grup Hesabı Silmek İstiyormusunuz ?"), vbQuestion | vbYesNo, QString())
        != vbYes)
        return;
    if (DeleteAccountGroup(number) == GroupDeleteResult::Failed) {
        warn(WriteFailureText(gDatabase, QStringLiteral("Grup Hesabı Silinemedi.")));
        return;
    }
    dclist1->OperasyonDeleteReturn(true, row);
}

// After a failed restore the list is refilled from ReadAccountGroups rather than loadList. It then
// shows what the file holds after the attempt.
void gruphes::restoreDefaults()
{
    if (RestoreDefaultAccountGroups()) {
        loadList();
        return;
    }
    warn(WriteFailureText(gDatabase, QStringLiteral("Varsayılan Grup Başlıkları Yazılamadı.")));
    showGroups(ReadAccountGroups());
}
