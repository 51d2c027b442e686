// The TEFE and TKFO windows; see the header.
#include "inflation/tefe.h"

#include "core/CompanyDatabase.h"

#include "controls/dclist.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "shell/WindowLook.h"
#include "shell/anamenu.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// Column indexes into dclist1, in the order of the three Add calls: year, month, rate.
constexpr int16_t kYearColumn = 0;
constexpr int16_t kMonthColumn = 1;
constexpr int16_t kRateColumn = 2;
// The function keys are offsets from F1: F1+4 is F5 and F1+6 is F7. kShiftCtrl is compared with
// the shift argument of keyDown.
constexpr int kKeyF5 = kKeyF1 + 4;
constexpr int kKeyF7 = kKeyF1 + 6;
constexpr int kShiftCtrl = 2;

void warn(const QString &text) { MsgBox(text, vbExclamation | vbOKOnly); }
bool ask(const QString &text) { return MsgBox(text, vbQuestion | vbYesNo) == vbYes; }

} // namespace

// Builds either index window from kind: Tkfo gives "tkfo" and the TKFO title, any other kind gives
// "tefe". The constructor fills the list before it centres the window and gives the list focus.
PriceIndexWindow::PriceIndexWindow(PriceIndexKind kind, QWidget *parent)
    : QWidget(parent), m_kind(kind)
{
    const LoadingCursor hourglass;
    const bool isTkfo = kind == PriceIndexKind::Tkfo;
    setObjectName(isTkfo ? QStringLiteral("tkfo") : QStringLiteral("tefe"));
    setWindowTitle(isTkfo ? QStringLiteral("Ticari Kredileri Faiz Oranları (TKFO)")
                          : QStringLiteral("TEFE Oranları"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFont(programFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    setFixedSize(262, 385);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // The TKFO window stands two pixels further left.
    const int left = isTkfo ? 16 : 18;
    CommandButton1 = new QPushButton(QStringLiteral(" Dosyadan Al"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    // The button starts 4 pixels right of the list: at x 22 for TEFE and x 20 for TKFO.
    CommandButton1->setGeometry(left + 4, 6, 215, 27);
    CommandButton1->setAutoDefault(false);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setProperty("zlook", QStringLiteral("none"));
    // Uses the width fixed above (262), so the list ends at x 258 in both windows: 18+240 for TEFE
    // and 16+242 for TKFO.
    dclist1->setGeometry(left, 46, width() - left - 4, 327);
    dclist1->Editable(true);
    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    ApplyGridColors(dclist1);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("yil"), QStringLiteral("Yıl"), 60, 3000, 2, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("ay"), QStringLiteral("Ay"), 40, 12, 2, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("tefe"),
                 isTkfo ? QStringLiteral("TKFO") : QStringLiteral("TEFE"), 120, 9999999999.0, 2, 5, 3);

    // Export and delete-all have no buttons; they are reached only through keyDown with F5 and
    // Ctrl+F7.
    connect(CommandButton1, &QPushButton::clicked, this, &PriceIndexWindow::ImportIndexFile);
    connect(dclist1, &dclist::KeyDown, this, &PriceIndexWindow::keyDown);
    connect(dclist1, &dclist::UpdateData, this, &PriceIndexWindow::saveRow);
    connect(dclist1, &dclist::OperasyonDelete, this, &PriceIndexWindow::deleteRow);

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadIndexList();
    // Only the TEFE window is centred on the primary screen's free area, and only when a primary
    // screen exists.
    if (!isTkfo) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    dclist1->setFocus();
}

// Unlike the account lists, this fill adds no extra empty row after the stored months. A failed
// read is still reported after the rows that were read are shown.
void PriceIndexWindow::LoadIndexList()
{
    dclist1->Clear();
    std::vector<PriceIndexRow> rows;
    const bool read = ReadPriceIndexRows(m_kind, rows);
    for (const PriceIndexRow &r : rows) {
        const int16_t n = dclist1->CreateNewCaption();
        if (n < 0)
            continue; // counted by the full list, told after the feed
        dclist1->Caption(n, kYearColumn, FieldValue(int32_t(r.year)));
        dclist1->Caption(n, kMonthColumn, FieldValue(int32_t(r.month)));
        dclist1->Caption(n, kRateColumn, FieldValue(r.rate));
    }
    dclist1->Tazele();
    dclist1->TellRowsNotShown();
    if (!read)
        ShowReadFailure();
}

void PriceIndexWindow::saveRow(int16_t row)
{
    // The cell texts are parsed through FieldValue, so the year and month arrive as whole numbers
    // and the rate as a double.
    const int year = int(FieldValue(dclist1->Text(kYearColumn).trimmed()).toInt64());
    const int month = int(FieldValue(dclist1->Text(kMonthColumn).trimmed()).toInt64());
    const double rate = FieldValue(dclist1->Text(kRateColumn).trimmed()).toDouble();
    // The month the row held when it was stored: moving the row to another
    // month takes that record along instead of leaving it behind.
    QString previousKey;
    // previousKey is set only for an existing list row whose stored year and month are both
    // positive. Example: a row stored as 2003/5 and edited to 2003/6 passes MonthKey(2003, 5), so
    // the save moves that record instead of adding a second one.
    if (row >= 0 && row < dclist1->ListCount()) {
        const int oldYear = dclist1->Caption(row, kYearColumn).toLong();
        const int oldMonth = dclist1->Caption(row, kMonthColumn).toLong();
        if (oldYear > 0 && oldMonth > 0)
            previousKey = MonthKey(oldYear, oldMonth);
    }
    if (!SavePriceIndexRow(m_kind, year, month, rate, previousKey)) {
        warn(WriteFailureText(gDatabase, QStringLiteral("Bilgiler Kaydedilemedi")));
        return;
    }
    dclist1->OkUpdateData();
    dclist1->MoveNext();
}

void PriceIndexWindow::deleteRow(int16_t row)
{
    const int year = dclist1->Caption(row, kYearColumn).toLong();
    const int month = dclist1->Caption(row, kMonthColumn).toLong();
    const QString key = MonthKey(year, month);
    // Only the existence of the month matters here; the value that is found is ignored.
    double unused = 0;
    if (!FindMonthValue(PriceIndexCursor(m_kind), key, unused))
        return; // a row never stored: nothing to ask
    if (!ask(QStringLiteral("Satır Silinecek ??")))
        return;
    const bool deleted = DeletePriceIndexMonth(m_kind, key);
    if (!deleted)
        warn(WriteFailureText(gDatabase, QStringLiteral("Kayıt Silinemedi")));
    // This is called even after a failed delete, with false, so the list keeps the row.
    dclist1->OperasyonDeleteReturn(deleted, row);
}

void PriceIndexWindow::deleteAllMonths()
{
    if (!ask(QStringLiteral("Tüm Oranlar Silinecek ??")))
        return;
    if (!DeleteAllPriceIndexMonths(m_kind)) {
        warn(WriteFailureText(gDatabase, QStringLiteral("Kayıt Silinemedi")));
        return;
    }
    dclist1->Clear();
    dclist1->Tazele();
}

void PriceIndexWindow::ImportIndexFile()
{
    // The busy cursor is set before the question, so it is already showing while the user answers.
    const LoadingCursor hourglass;
    if (!ask(QStringLiteral("DATA Hazır Dosyadan Alınacak ??")))
        return;
    // The :: prefix calls the free ImportIndexFile instead of this member of the same name. The
    // list is reloaded only when the file was stored in full.
    switch (::ImportIndexFile(m_kind)) {
    case IndexFileOutcome::Done:
        LoadIndexList();
        break;
    case IndexFileOutcome::FileFailed:
        warn(QStringLiteral("Dosya Alınamıyor"));
        break;
    case IndexFileOutcome::TableFailed:
        warn(WriteFailureText(gDatabase, QStringLiteral("Bilgiler Kaydedilemedi")));
        break;
    }
}

void PriceIndexWindow::ExportIndexFile()
{
    const LoadingCursor hourglass;
    if (!ask(QStringLiteral("DATA Hazır Dosyaya Yazılacak ??")))
        return;
    // Export reads the table, so TableFailed is reported here as a read failure and not as a write
    // failure.
    switch (::ExportIndexFile(m_kind)) {
    case IndexFileOutcome::Done:
        break;
    case IndexFileOutcome::FileFailed:
        warn(QStringLiteral("Dosya Yazılamıyor"));
        break;
    case IndexFileOutcome::TableFailed:
        ShowReadFailure();
        break;
    }
}

// F5 acts whatever the shift state. F7 acts only when shift equals kShiftCtrl exactly. Esc follows
// the same mode-2 rule as the account lists. Each handled key is zeroed so the list ignores it.
void PriceIndexWindow::keyDown(int16_t &key, int16_t &shift, int16_t &)
{
    if (key == kKeyF5) {
        key = 0;
        ExportIndexFile();
        return;
    }
    if (key == kKeyF7 && shift == kShiftCtrl) {
        key = 0;
        deleteAllMonths();
        return;
    }
    if (key == kKeyEscape && dclist1->CurrentMode() != 2) {
        key = 0;
        close();
    }
}

// Each twin only picks its kind; all behaviour lives in PriceIndexWindow.
tefe::tefe(QWidget *parent) : PriceIndexWindow(PriceIndexKind::Tefe, parent) {}

tkfo::tkfo(QWidget *parent) : PriceIndexWindow(PriceIndexKind::Tkfo, parent) {}
