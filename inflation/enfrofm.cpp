// The R.O.F.M. and depreciation list windows; see the header.
#include "inflation/enfrofm.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QPushButton>

namespace {

// Column indexes into dclist1; they follow the order of the two Add calls in the constructor, so
// the code column is 0 and the name column is 1.
constexpr int16_t kCodeColumn = 0;
constexpr int16_t kNameColumn = 1;

// True only when the user answers Yes in the question box; every destructive action below is gated
// by it.
bool ask(const QString &text) { return MsgBox(text, vbQuestion | vbYesNo) == vbYes; }
void warn(const QString &text) { MsgBox(text, vbExclamation | vbOKOnly); }

} // namespace

// Builds either list window from kind: Rofm gives the object name "enfrofm" and its title, any
// other kind gives "enfamor". The order is controls, then signal connections, then the look, then
// the first fill, then focus on the list.
AccountListWindow::AccountListWindow(AccountListKind kind, QWidget *parent)
    : QWidget(parent), m_kind(kind)
{
    // Held for the whole constructor, so the busy cursor also covers the first FillAccountList.
    const LoadingCursor hourglass;
    const bool rofm = kind == AccountListKind::Rofm;
    setObjectName(rofm ? QStringLiteral("enfrofm") : QStringLiteral("enfamor"));
    setWindowTitle(rofm ? QStringLiteral("R.O.F.M. Uygulanacak Hesaplar")
                        : QStringLiteral("Amortisman Uygulanacak Enflasyona Tabi Hesaplar"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // Only the depreciation window sets this font; the R.O.F.M. window keeps the one it inherits.
    if (!rofm)
        setFont(programFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    setFixedSize(446, 417);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // The depreciation window's controls stand four pixels further right
    // and two lower.
    const int dx = rofm ? 0 : 4;
    const int dy = rofm ? 0 : 2;
    CommandButton2 = new QPushButton(QStringLiteral(" Tümünü Sil"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(12 + dx, 6 + dy, 125, 27);
    CommandButton1 = new QPushButton(QStringLiteral(" Varsayılan"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(302 + dx, 6 + dy, 119, 27);
    // Neither button becomes the default button when it takes focus.
    for (QPushButton *b : {CommandButton1, CommandButton2})
        b->setAutoDefault(false);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setProperty("zlook", QStringLiteral("none"));
    // The width shrinks by dx so the right edge stays at 438 in both windows: 8+0+430 for
    // R.O.F.M., 8+4+426 for depreciation.
    dclist1->setGeometry(8 + dx, 42 + dy, 430 - dx, 357);
    dclist1->Editable(true);
    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    ApplyGridColors(dclist1);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("Hesap Kodu"), 110, 15, 6, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("ad"), QStringLiteral("Hesap Adı"), 300, 35, 0, 0, 0);

    connect(CommandButton1, &QPushButton::clicked, this, &AccountListWindow::loadDefaults);
    connect(CommandButton2, &QPushButton::clicked, this, &AccountListWindow::clearAll);
    // OnKosulVar sends a typed cell to checkCell for checking, UpdateData sends a completed row to
    // saveRow, and OperasyonDelete sends a Delete to deleteRow.
    connect(dclist1, &dclist::OnKosulVar, this, &AccountListWindow::checkCell);
    connect(dclist1, &dclist::KeyDown, this, &AccountListWindow::keyDown);
    connect(dclist1, &dclist::UpdateData, this, &AccountListWindow::saveRow);
    connect(dclist1, &dclist::OperasyonDelete, this, &AccountListWindow::deleteRow);

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    FillAccountList();
    dclist1->setFocus();
}

// Clears the list and asks ReadAccountList for the codes and, in a parallel vector, their names. A
// code without a name shows "Tanımlanmayan Hesap". A failed read is reported only after the rows
// that were read are shown.
void AccountListWindow::FillAccountList()
{
    dclist1->Clear();
    QStringList codes;
    std::vector<std::optional<QString>> names;
    const bool read = ReadAccountList(m_kind, codes, &names);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const int16_t n = dclist1->CreateNewCaption();
        if (n < 0)
            continue; // counted by the full list, told after the feed
        dclist1->Caption(n, kCodeColumn, codes[i]);
        // names is indexed in step with codes, so it must hold at least as many entries as codes.
        dclist1->Caption(n, kNameColumn, names[size_t(i)].value_or(QStringLiteral("Tanımlanmayan Hesap")));
    }
    // The one extra empty row at the end is the entry row for a new code.
    dclist1->CreateNewCaption();
    dclist1->Tazele();
    dclist1->TellRowsNotShown(-1); // the entry row is no stored row
    if (!read)
        ShowReadFailure();
}

// Checks only the code column. A code found in the chart fills the name cell and is accepted in
// its formatted form. If it is not found, the user sees either a read failure or a not-registered
// message, and OnKosulReturn is not called.
void AccountListWindow::checkCell(int16_t column, const QString &, QString &text)
{
    if (column != kCodeColumn)
        return;
    const QString code = FormatAccountCode(text);
    if (SeekAccount(code)) {
        dclist1->Text(kNameColumn, ReadField(gHesplanRs, QStringLiteral("isim")).toText());
        dclist1->OnKosulReturn(true, code);
        return;
    }
    if (LastMoveFailed(gHesplanRs)) {
        ShowReadFailure();
        return;
    }
    MsgBox(QStringLiteral("İstenilen Kod Hesap Planında Kayıtlı Değil"), vbInformation | vbOKOnly);
}

void AccountListWindow::keyDown(int16_t &key, int16_t &, int16_t &)
{
    // Esc closes the window unless the list is in mode 2. Setting key to 0 keeps the list from
    // handling the same key as well.
    if (key == kKeyEscape && dclist1->CurrentMode() != 2) {
        key = 0;
        close();
    }
}

// row is the list row being stored. For a row outside 0..ListCount()-1 (the entry row), previous
// stays empty, so the code is saved as a new one.
void AccountListWindow::saveRow(int16_t row)
{
    const QString code = dclist1->Text(kCodeColumn).trimmed();
    // The code the row held when it was stored: a replaced code takes its
    // record along.
    const QString previous =
        row >= 0 && row < dclist1->ListCount() ? dclist1->Caption(row, kCodeColumn).toText().trimmed()
                                               : QString();
    // On failure the row is neither confirmed nor left, so the typed values stay in place for
    // another try.
    if (!SaveAccountListCode(m_kind, code, previous)) {
        warn(WriteFailureText(gDatabase, QStringLiteral("Hesap Kaydedilemiyor")));
        return;
    }
    dclist1->OkUpdateData();
    dclist1->MoveNext();
}

// A Delete on an empty code, or on a code the table does not hold, returns without asking and
// without calling OperasyonDeleteReturn.
void AccountListWindow::deleteRow(int16_t row)
{
    const QString code = dclist1->Caption(row, kCodeColumn).toText().trimmed();
    if (code.isEmpty() || !SeekEqual(AccountListCursor(m_kind), QStringLiteral("kod"), code))
        return;
    if (!ask(QStringLiteral("Kayıt Silinecek ??")))
        return;
    // The result of the delete is passed along with the row, so the list learns whether the record
    // went away.
    dclist1->OperasyonDeleteReturn(DeleteAccountListCode(m_kind, code), row);
}

void AccountListWindow::clearAll()
{
    if (!ask(m_kind == AccountListKind::Rofm
                 ? QStringLiteral("Tüm ROFM Uygulanacak  Hesaplar Silinecektir ??")
                 : QStringLiteral("Tüm Amortisman Uygulanacak  Hesaplar Silinecektir ??")))
        return;
    const LoadingCursor hourglass;
    // If clearing fails, the list is left as it was; it is emptied only after the table has been
    // cleared.
    if (!ClearAccountList(m_kind)) {
        warn(WriteFailureText(gDatabase, QStringLiteral("Kayıtlar Silinemedi")));
        return;
    }
    dclist1->Clear();
    dclist1->Tazele();
}

void AccountListWindow::loadDefaults()
{
    if (!ask(QStringLiteral("Varsayılan Hesaplar Düzenlenecektir ??")))
        return;
    {
        const LoadingCursor hourglass;
        // A failed query has told its own message already.
        if (WriteDefaultAccountList(m_kind) != AccountListOutcome::Done)
            warn(WriteFailureText(gDatabase, QStringLiteral("Varsayılan Hesaplar Kaydedilemedi\n"
                                                            "Önceki Liste Olduğu Gibi Korundu")));
    }
    // The refill runs whatever the outcome, so the list always shows what the table now holds.
    FillAccountList();
}

// Each twin only picks its kind; all behaviour lives in AccountListWindow.
enfrofm::enfrofm(QWidget *parent) : AccountListWindow(AccountListKind::Rofm, parent) {}

enfamor::enfamor(QWidget *parent) : AccountListWindow(AccountListKind::Amor, parent) {}
