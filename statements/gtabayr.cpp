// The income-statement settings window; see the header.
#include "statements/gtabayr.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/LeadingNumber.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "shell/WindowLook.h"
#include "statements/IncomeLineTypes.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <vector>

namespace {

// Grid column indexes: 0 is the account code and 2 is the line type. Column 1, the name, is never
// checked.
constexpr int16_t kCodeColumn = 0;
constexpr int16_t kTypeColumn = 2;

void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

// The leading whole number of the text, or 0 when it has none: "12" gives 12 and an empty cell
// gives 0.
int typeOf(const QString &text)
{
    return int(LeadingWholeNumber(text).value_or(0));
}

} // namespace

gtabayr::gtabayr(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("gtabayr"));
    setWindowTitle(QStringLiteral("Gelir Tablosu Ayarları"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(430, 470);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(4, 4, 422, 360);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Editable(true);
    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    ApplyGridColors(dclist1);
    dclist1->Add(QStringLiteral("A"), QStringLiteral("kod"), QStringLiteral("Kod"), 100, 3, 6, 0, 0);
    dclist1->Add(QStringLiteral("M"), QStringLiteral("ad"), QStringLiteral("Adı"), 250, 50, 0, 0, 0);
    dclist1->Add(QStringLiteral("N"), QStringLiteral("tip"), QStringLiteral("Tip"), 50, 99, 6, 0, 0);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(programFont(QStringLiteral("Courier New"), 9.75, true));
    // The list has one row per line type, added in type order, so a row's index is its type.
    for (int t = 0; t < kIncomeLineTypes; ++t)
        List1->addItem(IncomeLineTypeText(t));
    List1->setGeometry(60, 60, 330, 250);
    // Without focus, a click on the list leaves the keyboard in the grid's cell editor.
    List1->setFocusPolicy(Qt::NoFocus);
    List1->hide();

    Label1[0] = new QLabel(this);
    Label1[0]->setObjectName(QStringLiteral("Label1(0)"));
    Label1[0]->setAlignment(Qt::AlignCenter);
    QFont bold = Label1[0]->font();
    bold.setBold(true);
    Label1[0]->setFont(bold);
    Label1[0]->setGeometry(4, 370, 422, 24);

    CommandButton3 = new QPushButton(QStringLiteral(" Varsayılan"), this);
    CommandButton3->setObjectName(QStringLiteral("CommandButton3"));
    CommandButton3->setGeometry(8, 420, 130, 36);
    CommandButton1 = new QPushButton(QStringLiteral(" Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(292, 420, 130, 36);
    for (QPushButton *b : {CommandButton3, CommandButton1})
        b->setAutoDefault(false);

    // The grid drives the window: entering a column, checking a typed cell, moving to another row
    // and finishing a row each reach one of the handlers below.
    connect(dclist1, &dclist::AlanChanged, this, &gtabayr::columnEntered);
    connect(dclist1, &dclist::OnKosulVar, this, &gtabayr::checkCell);
    connect(dclist1, &dclist::SatirChange, this, &gtabayr::rowChanged);
    connect(dclist1, &dclist::UpdateData, this, &gtabayr::saveRow);
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &shift, int16_t &) {
        // Esc closes the window only when the grid is not in mode 2. In that mode the key is left
        // to the grid.
        if (key == kKeyEscape && shift == 0 && dclist1->CurrentMode() != 2) {
            key = 0;
            close();
        }
    });
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // A click puts the first two characters of the item's text into the cell being edited.
        dclist1->SetTextBox(item->text().left(2));
    });
    connect(CommandButton3, &QPushButton::clicked, this, &gtabayr::resetTypes);
    // Tamam only closes the window, because each row is written as soon as it is finished.
    connect(CommandButton1, &QPushButton::clicked, this, &QWidget::close);

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton3, QStringLiteral("invcheck.ico"));
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadIncomeLineTypes();
    dclist1->setFocus();
}

void gtabayr::LoadIncomeLineTypes()
{
    std::vector<IncomeLineRow> rows;
    // Even after a read failure the grid is cleared and filled with whatever rows holds.
    if (!LoadIncomeLineRows(rows))
        ShowReadFailure();
    dclist1->Clear();
    for (const IncomeLineRow &r : rows) {
        const int16_t n = dclist1->CreateNewCaption();
        if (n < 0)
            continue; // counted by the full list, told after the feed
        dclist1->Caption(n, 0, r.code);
        dclist1->Caption(n, 1, r.name);
        dclist1->Caption(n, 2, QString::number(r.type));
    }
    dclist1->Tazele();
    dclist1->TellRowsNotShown();
    // The note under the grid follows the row the grid stands on after filling.
    rowChanged(dclist1->CurSat());
}

void gtabayr::columnEntered(int16_t column)
{
    // Leaving the type column for any other column hides the type list.
    if (column != kTypeColumn) {
        List1->hide();
        return;
    }
    // The current type selects its row in the list, kept within the list's range. An empty cell
    // gives row 0, and a number above the last type gives the last row.
    List1->setCurrentRow(std::clamp(typeOf(dclist1->Text(kTypeColumn)), 0, kIncomeLineTypes - 1));
    List1->show();
    List1->raise();
}

void gtabayr::checkCell(int16_t column, const QString &, QString &text)
{
    if (column == kCodeColumn) {
        // The first three characters name a main account; anything else
        // keeps the editor in the cell.
        const QString code = text.left(3).leftJustified(3, u' ');
        // When no account is found, OnKosulReturn is not called, so the editor stays in the cell.
        // The read-failure message is shown only when the seek itself failed.
        if (SeekAccount(code))
            dclist1->OnKosulReturn(true, code);
        else if (LastMoveFailed(gHesplanRs))
            ShowReadFailure();
        return;
    }
    if (column == kTypeColumn) {
        // A type above 15 keeps the editor in the cell after the warning.
        if (LeadingNumber(text) > 15) {
            warn(QStringLiteral("0 il 15 arasında kullanınız.."));
            return;
        }
        dclist1->OnKosulReturn(true, text);
    }
}

void gtabayr::rowChanged(int16_t row)
{
    // The note follows the type stored in the row's caption, not text still being typed in the
    // editor.
    Label1[0]->setText(IncomeLineTypeNote(typeOf(dclist1->Caption(row, kTypeColumn).toText())));
}

void gtabayr::saveRow(int16_t)
{
    List1->hide();
    const QString code = dclist1->Text(kCodeColumn);
    const int type = typeOf(dclist1->Text(kTypeColumn));
    // The code is sought again before writing. When it is not found, nothing is written and the
    // row is not accepted.
    if (!SeekAccount(code)) {
        if (LastMoveFailed(gHesplanRs))
            ShowReadFailure();
        return;
    }
    // Type 0 is written silently. Any other type without effect is written too, but only after an
    // information message.
    if (!IncomeLineTypeHasEffect(type) && type != 0)
        MsgBox(QStringLiteral("Bu Tip Gelir Tablosuna Tutar Getirmez: %1 Hesabı Tabloda 0 Olarak Görünür.")
                   .arg(code.trimmed()),
               vbInformation | vbOKOnly, QStringLiteral("Tarvena"));
    // When the write fails, the row is not accepted, and the whole grid is reloaded from the
    // chart.
    if (SetIncomeLineType(code, type) != LineTypeWrite::Written) {
        warn(WriteFailureText(gDatabase,
                              QStringLiteral("%1 Hesabının Tipi Kaydedilemedi.").arg(code.trimmed())));
        // The list shows again the types the chart holds.
        LoadIncomeLineTypes();
        return;
    }
    // Only after a successful write is the row accepted and the grid moved on. The note is then
    // refreshed for the new row.
    dclist1->OkUpdateData();
    dclist1->MoveNext();
    rowChanged(dclist1->CurSat());
}

void gtabayr::resetTypes()
{
    // Any answer other than Yes leaves the types as they are.
    if (MsgBox(QStringLiteral("600-699 Hesaplarının Tipleri Varsayılana Dönecek. Emin misiniz ?"),
               vbQuestion | vbYesNo, QStringLiteral("Tarvena"))
        != vbYes)
        return;
    {
        // The hourglass lasts for the reset and its failure message only, and ends before the grid
        // is reloaded.
        const LoadingCursor hourglass;
        if (!ResetIncomeLineTypes()) {
            warn(WriteFailureText(gDatabase,
                                  QStringLiteral("Gelir Tablosu Tipleri Varsayılana Döndürülemedi.")));
            return;
        }
    }
    // After a successful reset, the grid shows the default types read back from the chart.
    LoadIncomeLineTypes();
}
