// The folder settings window; see the header.
#include "shell/yapi.h"

#include "controls/xtext.h"
#include "core/CommonDialogs.h"
#include "core/IniFiles.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"
#include "shell/ViewSettings.h"
#include "shell/WindowLook.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Tarvena Zidurara");

} // namespace

yapi::yapi(QWidget *parent) : QDialog(parent)
{
    LoadingCursor loading;
    setObjectName(QStringLiteral("yapi"));
    setWindowTitle(QStringLiteral(" Yapı Ayarları"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const char16_t *captions[2] = {u"Data Dizin", u"Program Dizin"};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(QString::fromUtf16(captions[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        xtext1[i] = new xtext(this);
        xtext1[i]->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        connect(xtext1[i], &xtext::KeyDown, this, [this](int16_t &KeyCode, int16_t &) {
            if (KeyCode == kKeyEscape)
                reject();
        });
        // The boxes keep their width, which is less than a folder path
        // often needs: the tool tip shows the folder whole, as typed or
        // chosen.
        xtext *box = xtext1[i];
        connect(box, &xtext::Change, box, [box] { box->setToolTip(box->Text()); });
    }
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    CommandButton2 = new QPushButton(QStringLiteral(" Tamam"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton1 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    connect(Command1, &QPushButton::clicked, this, &yapi::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &yapi::Command2_Click);
    connect(CommandButton2, &QPushButton::clicked, this, &yapi::CommandButton2_Click);
    connect(CommandButton1, &QPushButton::clicked, this, &QDialog::reject);

    // The look of a query window, labels included.
    ApplyWindowLook(this, WindowKind::Query);
    // Laid out after the look has set the fonts: the boxes begin after
    // the wider label, so neither caption is cut or runs into its box.
    const int labelWidth = std::max(Label1[0]->sizeHint().width(), Label1[1]->sizeHint().width());
    const int boxX = 6 + labelWidth + 6;
    const int boxY[2] = {14, 50};
    for (int i = 0; i < 2; ++i) {
        Label1[i]->setGeometry(6, boxY[i], labelWidth, 25);
        xtext1[i]->setGeometry(boxX, boxY[i], 265, 25);
    }
    Command1->setGeometry(boxX + 270, 16, 27, 23);
    Command2->setGeometry(boxX + 270, 52, 27, 23);
    CommandButton2->setGeometry(boxX + 316, 8, 111, 31);
    CommandButton1->setGeometry(boxX + 316, 50, 111, 31);
    setFixedSize(boxX + 316 + 111 + 7, 93);
    // The button pictures of the current theme.
    LoadButtonPicture(Command1, QStringLiteral("penc.ico"));
    LoadButtonPicture(Command2, QStringLiteral("penc.ico"));
    LoadButtonPicture(CommandButton2, QStringLiteral("check.ico"));
    LoadButtonPicture(CommandButton1, QStringLiteral("uncheck.ico"));
    // The boxes in the query colours, active and at rest.
    for (xtext *box : xtext1)
        box->Colors(int32_t(gColors.GridActiveBack), int32_t(gColors.GridActiveFore),
                    int32_t(gColors.QueryTextBack), int32_t(gColors.QueryTextFore));
    // The folders in force.
    xtext1[0]->Text(gDataPath);
    xtext1[1]->Text(gProgramPath);
}

void yapi::browse(int box)
{
    // A cancelled dialog keeps the folder the box had.
    const QString folder = BrowseForFolder(this);
    if (!folder.isEmpty())
        xtext1[box]->Text(folder);
}

void yapi::Command1_Click()
{
    browse(0);
}

void yapi::Command2_Click()
{
    browse(1);
}

void yapi::CommandButton2_Click()
{
    // Folders are kept ending in "/"; an empty box names no folder.
    if (xtext1[0]->Text().trimmed().isEmpty() || xtext1[1]->Text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Dizin Boş Bırakılamaz."), vbExclamation | vbOKOnly, kTitle);
        return;
    }
    const QString data = FolderValue(xtext1[0]->Text());
    const QString program = FolderValue(xtext1[1]->Text());
    xtext1[0]->Text(data);
    xtext1[1]->Text(program);
    // Both values or neither: a failed second write puts the first
    // one back.
    const QString key = QString::fromUtf16(kFoldersKey);
    const QString oldProgram = ReadRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("PrgPath"));
    bool ok = WriteRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("PrgPath"), program);
    if (ok && !WriteRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("DataPath"), data)) {
        WriteRegistryString(HKEY_LOCAL_MACHINE, key, QStringLiteral("PrgPath"), oldProgram);
        ok = false;
    }
    if (!ok) {
        MsgBox(QStringLiteral("Ayarlar Saklanamadı."), vbCritical | vbOKOnly, kTitle);
        return;
    }
    // The folders take effect at the next start.
    MsgBox(QStringLiteral("Ayarların Devreye Girmesi İçin Programdan Çıkıp Tekrar Giriniz."),
           vbInformation | vbOKOnly, kTitle);
    accept();
}
