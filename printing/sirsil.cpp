// The company deletion window.
#include "printing/sirsil.h"

#include "controls/dclist.h"
#include "core/CompanyFolders.h"
#include "core/ProgramState.h"
#include "core/SystemHelpers.h"
#include "platform/MessageSeam.h"
#include "platform/TurkishText.h"
#include "printing/sirlist.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// Key codes as the list's KeyDown reports them: Esc 27, F12 123.
constexpr int16_t kEsc = 27, kF12 = 123;

} // namespace

sirsil::sirsil(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                         | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("sirsil"));
    setWindowTitle(QStringLiteral("Şirket Silme"));
    setFixedSize(600, 400);
    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(8, 8, 584, 340);
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    Command1 = new QPushButton(QStringLiteral("Sil"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(380, 356, 100, 34);
    Command1->setFont(bold);
    // Delete stays disabled until rowChanged accepts a selected row.
    Command1->setEnabled(false);
    // With autoDefault off, Enter in the dialog does not press "Sil".
    Command1->setAutoDefault(false);
    Command2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(490, 356, 100, 34);
    Command2->setFont(bold);
    Command2->setAutoDefault(false);

    dclist1->Editable(false);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Zebra(true);
    dclist1->Aralik(2);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("sirketkodu"), QStringLiteral("Şirket"), 120, 12, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("sirketadi"), QStringLiteral("Şirket İsmi"), 380, 40, 0, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("sirketdonem"), QStringLiteral("Dönemi"), 60, 3000, 0, 0, 0);
    applyCompanyListLook(this, dclist1);
    // The list is filled before SatirChange is connected, so filling it here never calls
    // rowChanged.
    FillDeletionList();

    connect(dclist1, &dclist::SatirChange, this, &sirsil::rowChanged);
    // The list takes every key, so Esc, which closes a dialog, is its
    // "Vazgeç" here as in the company list.
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &, int16_t &) {
        // F12 deletes only while "Sil" is enabled, so the keyboard obeys the same row checks as
        // the button.
        if (key == kF12 && Command1->isEnabled())
            deleteSelected();
        else if (key == kEsc)
            close();
    });
    connect(Command1, &QPushButton::clicked, this, &sirsil::deleteSelected);
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);

    // Centred on the primary screen; with no screen the window keeps its position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void sirsil::FillDeletionList()
{
    // Clearing first lets the list be refilled after a deletion without doubled rows.
    dclist1->Clear();
    for (const CompanyFolder &row : listCompanyFolders(gDataPath)) {
        const int16_t r = dclist1->CreateNewCaption();
        dclist1->CaptionByName(r, QStringLiteral("sirketkodu"), row.code);
        dclist1->CaptionByName(r, QStringLiteral("sirketadi"), row.title);
        dclist1->CaptionByName(r, QStringLiteral("sirketdonem"), row.year);
    }
    dclist1->reyaz();
    dclist1->TellRowsNotShown();
}

void sirsil::rowChanged(int16_t row)
{
    // The company code is taken from column 0 of the row.
    const QString code = dclist1->Caption(row, 0).toText();
    // A blank code or the company that is open leaves "Sil" disabled.
    if (!code.trimmed().isEmpty() && !isOpenCompany(code)) {
        // Two forms are kept: the upper-cased code for the messages and as a second folder name,
        // and the trimmed code as listed for the folder lookup.
        m_selectedCompany = turkish::toUpper(code.trimmed());
        m_selectedFolder = code.trimmed();
        Command1->setEnabled(true);
    } else {
        Command1->setEnabled(false);
    }
}

void sirsil::deleteSelected()
{
    const QString title = QString::fromUtf16(kProgramTitle);
    const QString code = m_selectedCompany;
    // Two confirmations are needed; a "No" to either returns before anything on disk is touched.
    if (MsgBox(QStringLiteral("*** D İ K K A T ***\n") + code
                   + QStringLiteral("\nİsimli Şirket Silinecek.\nSilmeye Eminmisiniz?"),
               vbYesNo | vbInformation, title)
        != vbYes)
        return;
    if (MsgBox(QStringLiteral("*** D İ K K A T ***\n") + code
                   + QStringLiteral("\nİsimli Şirketin Yedeğini Almışmıydınız ???\nSilmeye Eminmisiniz?"),
               vbYesNo | vbQuestion, title)
        != vbYes)
        return;
    // If the folder as listed is not found, the upper-cased code is tried: a listed "abc" that is
    // not found becomes "ABC".
    const QString folder = FindSubfolder(gDataPath, m_selectedFolder).isEmpty()
                               ? code
                               : m_selectedFolder;
    // Existence and the open company are checked again just before deleting, since the row was
    // chosen earlier.
    if (FindSubfolder(gDataPath, folder).isEmpty() || isOpenCompany(folder)) {
        MsgBox(QStringLiteral("Şirket Silme Hatası"), vbInformation, title);
        return;
    }
    const bool deleted = deleteCompanyFolder(gDataPath, folder);
    // The list is refilled whether or not the deletion worked, so it shows the folders as they now
    // are on disk.
    FillDeletionList();
    if (deleted)
        MsgBox(QStringLiteral("Şirket Silme İşlemi Tamamlanmıştır."), vbInformation | vbOKOnly, title);
    else
        MsgBox(QStringLiteral("Şirket Silme İşlemi Tamamlanamadı."), vbExclamation | vbOKOnly, title);
}
