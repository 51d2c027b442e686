// The company list window.
#include "printing/sirlist.h"

#include "controls/dclist.h"
#include "core/CompanyFolders.h"
#include "core/ProgramState.h"
#include "printing/PrintSettings.h"
#include "printing/wprint.h"
#include "printing/yzcsetup.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"

#include <QCursor>
#include <QGuiApplication>
#include <QToolButton>

namespace {

// The hourglass while a window loads.
struct Hourglass {
    // Restoring in the destructor ends the hourglass however the holding scope is left.
    Hourglass() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
};

// Key codes as the list's KeyDown reports them: Esc 27, F6 117, F8 119.
constexpr int16_t kEsc = 27, kF6 = 117, kF8 = 119;

} // namespace

// Shared by the company list and the company deletion window so both look the same.
void applyCompanyListLook(QWidget *window, dclist *list)
{
    list->setProperty("zlook", QStringLiteral("none"));
    ApplyGridColors(list);
    ApplyWindowLook(window);
}

sirlist::sirlist(QWidget *parent) : QWidget(parent)
{
    // The hourglass lasts for the whole constructor, folder scan included.
    const Hourglass hourglass;
    setObjectName(QStringLiteral("sirlist"));
    setWindowTitle(QStringLiteral("Şirketler Listesi"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    setFont(f);
    setFixedSize(560, 400);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(8, 8, 544, 340);
    Command3 = new QToolButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(8, 354, 40, 38);
    Command3->setText(QStringLiteral("Yaz"));
    Command3->setToolTip(QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "));
    Command4 = new QToolButton(this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(52, 354, 40, 38);
    Command4->setText(QStringLiteral("Excel"));
    Command4->setToolTip(QStringLiteral(" Listeyi Excell Dosyası Yap  ('F6')  "));
    wprint1 = new wprint(this);
    wprint1->setObjectName(QStringLiteral("wprint1"));

    dclist1->Editable(false);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Zebra(true);
    dclist1->Aralik(1);
    dclist1->Sort(false);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("Şirket Kodu"), 120, 15, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("aciklama"), QStringLiteral("Ünvanı"), 320, 35, 0, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("donem"), QStringLiteral("Dönemi"), 75, 9999, 0, 0, 0);
    applyCompanyListLook(this, dclist1);
    if (gThemePictures) {
        LoadButtonPicture(Command3, QStringLiteral("printerm.ico"));
        LoadButtonPicture(Command4, QStringLiteral("excell.ico"));
    }

    // One row per company folder, in the order listCompanyFolders returns them, with code, title
    // and year in columns 0, 1 and 2.
    for (const CompanyFolder &row : listCompanyFolders(gDataPath)) {
        const int16_t r = dclist1->CreateNewCaption();
        dclist1->Caption(r, 0, row.code);
        dclist1->Caption(r, 1, row.title);
        dclist1->Caption(r, 2, row.year);
    }
    // A full repaint: the grid colours cleared the list's pictures, the
    // header band with them, and only this paints the headings again.
    dclist1->Tazele();
    dclist1->TellRowsNotShown();

    connect(Command3, &QToolButton::clicked, this, &sirlist::printList);
    connect(Command4, &QToolButton::clicked, this, &sirlist::exportList);
    // The list takes every key, so Esc, F6 and F8 are caught from its KeyDown; the other two
    // arguments are not used.
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &, int16_t &) {
        if (key == kEsc)
            close();
        else if (key == kF6)
            exportList();
        else if (key == kF8)
            printList();
    });
}

void sirlist::printList()
{
    // The company list writes no print defaults of its own.
    ShowPrintSettings(this, [this] {
        // The callback runs after the print settings dialog; without confirmation nothing is
        // printed.
        if (!gPrintConfirmed)
            return;
        // Target 2 is chosen in raw mode and 1 otherwise; the export uses 4.
        wprint1->SelectPrinter(gPrintRawMode ? 2 : 1);
        PrintCompanyList();
    });
}

void sirlist::exportList()
{
    // Export goes straight to target 4, with no settings dialog.
    wprint1->SelectPrinter(4);
    PrintCompanyList();
}

void sirlist::PrintCompanyList()
{
    // Each job sets the caption and the three columns again after Clear, so printing can be
    // repeated in the same window.
    wprint1->Clear();
    wprint1->Caption(QStringLiteral("ŞİRKETLER LİSTESİ"));
    wprint1->ListAck1(false);
    wprint1->Listmyfirm(false);
    wprint1->ListAck2(false);
    wprint1->Add(QStringLiteral("a"), QStringLiteral("Kod"), 15, 15, 15, 15, 15, 0, 0);
    wprint1->Add(QStringLiteral("a"), QStringLiteral("Unvanı"), 35, 35, 35, 35, 35, 0, 0);
    wprint1->Add(QStringLiteral("n"), QStringLiteral("Dönemi"), 6, 6, 6, 6, 6, 0, 0);
    wprint1->OpenPrinter();
    // Rows are read back from the grid, not from the folders, so the output matches what the list
    // shows; each row fills fields 0 to 2 and is sent as one line.
    for (int16_t r = 0; r < dclist1->ListCount(); ++r) {
        for (int16_t c = 0; c < 3; ++c)
            wprint1->Bilgi(c, dclist1->Caption(r, c));
        wprint1->Lprint();
    }
    // With an empty list the job is still opened and closed, holding only the headings.
    wprint1->ClosePrinter();
}
