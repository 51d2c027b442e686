// The inflation account plan window; see the header.
#include "inflation/enfplan.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "inflation/InflationPlan.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QPushButton>

namespace {

// Column indices of the plan list. Column 4 is added with zero width and no heading, so it carries
// each row's stored record number without showing it.
constexpr int16_t kCodeColumn = 0;
constexpr int16_t kNameColumn = 1;
constexpr int16_t kReflectionColumn = 2;
constexpr int16_t kReflectionNameColumn = 3;
constexpr int16_t kNumberColumn = 4;

// Shown in a name cell when the name lookup for that code gives no value.
const QString kUndefined = QStringLiteral("Tanımlanmamış Hesap");

QString planQuestion()
{
    // Asked by both plan-replacing buttons before anything is written.
    return QStringLiteral("Önerilen Enflasyon Hesapları ve Yansıtma Planı Kaydedilecek\nEminmisiniz");
}

// A plan that could not be replaced: the former one stays.
void tellPlanKept(PlanOutcome outcome)
{
    // A WriteFailed outcome wraps the text in the database's write-failure wording; any other
    // outcome that is not Done shows the bare text.
    const QString text = QStringLiteral("Enflasyon Planı Değiştirilemedi");
    MsgBox((outcome == PlanOutcome::WriteFailed ? WriteFailureText(gDatabase, text) : text)
               + QStringLiteral("\nÖnceki Plan Olduğu Gibi Korundu"),
           vbExclamation | vbOKOnly);
}

} // namespace

enfplan::enfplan(QWidget *parent) : QWidget(parent)
{
    // The hourglass stays up for the whole construction, including the first FillPlanList.
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("enfplan"));
    setWindowTitle(QStringLiteral("Enflasyona Tabi Hesaplar"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFont(programFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    setFixedSize(656, 445);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    CommandButton2 = new QPushButton(QStringLiteral("Bilançodan"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(8, 6, 151, 29);
    CommandButton1 = new QPushButton(QStringLiteral(" Varsayılan"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(488, 6, 151, 29);
    for (QPushButton *b : {CommandButton1, CommandButton2})
        b->setAutoDefault(false);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->setGeometry(8, 38, 644, 399);
    dclist1->Editable(true);
    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    ApplyGridColors(dclist1);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("Hesap Kodu"), 110, 15, 6, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("adi"), QStringLiteral("Hesap Adı"), 200, 35, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("ykod"), QStringLiteral("Yansıtma Kodu"), 110, 15, 6, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("yadi"), QStringLiteral("Hesap Adı"), 200, 35, 0, 0, 0);
    // The number column: saveRow and deleteRow read a row's record number from here.
    dclist1->Add(QStringLiteral("m"), QStringLiteral("no"), QString(), 0, 0, 0, 0, 0);

    connect(CommandButton1, &QPushButton::clicked, this, &enfplan::loadDefaultPlan);
    connect(CommandButton2, &QPushButton::clicked, this, &enfplan::loadOpeningVoucherPlan);
    connect(dclist1, &dclist::OnKosulVar, this, &enfplan::checkCell);
    connect(dclist1, &dclist::KeyDown, this, &enfplan::keyDown);
    connect(dclist1, &dclist::UpdateData, this, &enfplan::saveRow);
    connect(dclist1, &dclist::OperasyonDelete, this, &enfplan::deleteRow);

    ApplyWindowLook(this);
    FillPlanList();
    dclist1->setFocus();
}

void enfplan::FillPlanList()
{
    dclist1->Clear();
    std::vector<PlanRow> rows;
    std::vector<std::optional<QString>> names;
    // names holds two entries per plan row: index 2i is the account's name and 2i+1 the reflection
    // account's name, so row 3 uses names[6] and names[7]. A failed read still lists whatever rows
    // came back, and the failure is shown after the list is built.
    const bool read = ReadPlanRows(rows, &names);
    for (size_t i = 0; i < rows.size(); ++i) {
        const PlanRow &r = rows[i];
        const int16_t n = dclist1->CreateNewCaption();
        if (n < 0)
            continue; // counted by the full list, told after the feed
        dclist1->Caption(n, kCodeColumn, r.kod);
        dclist1->Caption(n, kNameColumn, names[2 * i].value_or(kUndefined));
        dclist1->Caption(n, kReflectionColumn, r.ykod);
        dclist1->Caption(n, kReflectionNameColumn, names[2 * i + 1].value_or(kUndefined));
        dclist1->Caption(n, kNumberColumn, FieldValue(r.no));
    }
    // The trailing empty row where a new plan line is typed.
    dclist1->CreateNewCaption();
    dclist1->Tazele();
    dclist1->TellRowsNotShown(-1); // the entry row is no stored row
    if (!read)
        ShowReadFailure();
}

// Only the two code columns are checked. A found account fills the matching name column and hands
// the formatted code back as the cell's value. A missing main account is refused, while a missing
// reflection account may be opened through the new-account dialog.
void enfplan::checkCell(int16_t column, const QString &, QString &text)
{
    if (column != kCodeColumn && column != kReflectionColumn)
        return;
    const QString code = FormatAccountCode(text);
    if (SeekAccount(code)) {
        dclist1->Text(column == kCodeColumn ? kNameColumn : kReflectionNameColumn,
                      ReadField(gHesplanRs, QStringLiteral("isim")).toText());
        dclist1->OnKosulReturn(true, code);
        return;
    }
    // Tells a read error apart from a plain miss, so the user is not told "not found" when the
    // chart could not be read.
    if (LastMoveFailed(gHesplanRs)) {
        ShowReadFailure();
        return;
    }
    if (column == kCodeColumn) {
        MsgBox(QStringLiteral("Hesap Kodu Bulunamadı"), vbInformation | vbOKOnly);
        return;
    }
    // A reflection account may be opened here; the user then confirms the
    // cell again, which finds it.
    if (MsgBox(QStringLiteral("Hesap Kodu Bulunamadı\nYeni Hesap Açılsın ?"), vbYesNo) != vbYes
        || text.trimmed().isEmpty())
        return;
    // The code goes to the dialog through gParameter, and the opened account comes back through
    // gDialogResult. That result is cleared so a later dialog cannot pick it up again.
    gParameter = code;
    ShowModalWindow(QStringLiteral("yhesap"), MainWindow());
    if (!gDialogResult.isEmpty()) {
        dclist1->SetTextBox(gDialogResult);
        gDialogResult.clear();
    }
}

void enfplan::keyDown(int16_t &key, int16_t &, int16_t &)
{
    // Escape closes the window except when the list's CurrentMode() is 2. Zeroing the key stops
    // the list from handling it too.
    if (key == kKeyEscape && dclist1->CurrentMode() != 2) {
        key = 0;
        close();
    }
}

void enfplan::saveRow(int16_t row)
{
    // The hidden number column tells SavePlanRow which record the row is. storedNo receives the
    // number of the record actually written.
    const int32_t no = dclist1->Caption(row, kNumberColumn).toLong();
    int32_t storedNo = 0;
    if (!SavePlanRow(no, dclist1->Text(kCodeColumn).trimmed(), dclist1->Text(kReflectionColumn).trimmed(),
                     storedNo)) {
        MsgBox(WriteFailureText(gDatabase,
                                QStringLiteral("Kayıt Yapılamadı\nBu Kayıt Daha Önce Yapılmış Olabilir")),
               vbExclamation | vbOKOnly);
        return;
    }
    // The edit is confirmed to the list before the number is stored and the cursor moves on.
    dclist1->OkUpdateData();
    // The record's number goes with the row, so a second save edits it.
    dclist1->Caption(row, kNumberColumn, FieldValue(storedNo));
    dclist1->MoveNext();
}

void enfplan::deleteRow(int16_t row)
{
    const int32_t no = dclist1->Caption(row, kNumberColumn).toLong();
    // A row with number 0, or one whose record is not found, is ignored without a question, and
    // the list is never told to delete it.
    if (no == 0 || !SeekEqual(gEnfhesRs, QStringLiteral("no"), FieldValue(no)))
        return;
    if (MsgBox(QStringLiteral("Kayıt Silinecek Eminmisiniz ?"), vbYesNo) != vbYes)
        return;
    if (!DeletePlanRow(no)) {
        MsgBox(WriteFailureText(gDatabase, QStringLiteral("Kayıt Silinemedi")), vbExclamation | vbOKOnly);
        return;
    }
    // Only after a successful delete is the row removed from the list.
    dclist1->OperasyonDeleteReturn(true, row);
}

void enfplan::loadDefaultPlan()
{
    if (MsgBox(planQuestion(), vbQuestion | vbYesNo) != vbYes)
        return;
    {
        const LoadingCursor hourglass;
        if (const PlanOutcome outcome = WriteDefaultPlan(); outcome != PlanOutcome::Done)
            tellPlanKept(outcome);
        // Lets pending events run while the hourglass is still shown.
        QApplication::processEvents();
    }
    // Refilled whether or not the write succeeded, so after a failure the list shows the kept
    // former plan.
    FillPlanList();
}

void enfplan::loadOpeningVoucherPlan()
{
    if (MsgBox(planQuestion(), vbQuestion | vbYesNo) != vbYes)
        return;
    {
        const LoadingCursor hourglass;
        // A failed query has told its own message already.
        if (const PlanOutcome outcome = WriteOpeningVoucherPlan(); outcome != PlanOutcome::Done)
            tellPlanKept(outcome);
        QApplication::processEvents();
    }
    // The plan is rebuilt from the opening vouchers, otherwise as loadDefaultPlan does.
    FillPlanList();
}
