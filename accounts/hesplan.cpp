// The grid account editor window; see the header.
#include "accounts/hesplan.h"

#include "accounts/AccountEditor.h"
#include "accounts/NewAccount.h"
#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/NumberEntry.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowKeys.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int16_t kEnter = 13, kEsc = 27, kHome = 36, kF = 70, kF3 = 114, kF4 = 115, kCtrl = 2;

const QString kTitle = QStringLiteral("Tarvena Zidurara");

void warn(const QString &text, const QString &title = kTitle)
{
    MsgBox(text, vbExclamation | vbOKOnly, title);
}

// Twips to pixels.
constexpr int px(int twips) { return twips / 15; }

// The rounded frame around the search controls.
class RoundedFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colorFromOle(gColors.FrameBorder), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

hesplan::hesplan(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("hesplan"));
    setWindowTitle(QStringLiteral("Hesap Planı"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(px(11595), px(6810));
    setFont(programFont(QStringLiteral("Fixedsys"), 9, false));
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    Shape1 = new RoundedFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setProperty("zlook", QStringLiteral("none"));
    Shape1->setGeometry(px(210), px(60), px(5445), px(525));
    Label1 = new QLabel(QStringLiteral("Arabul"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(programFont(QStringLiteral("Tahoma"), 9.75, false));
    // A little wider than its 600 twips, which cut the caption in this
    // font; the search box gives way by as much.
    Label1->setGeometry(px(240), px(180), px(690), px(270));
    TextBox1 = new QLineEdit(this);
    TextBox1->setObjectName(QStringLiteral("TextBox1"));
    TextBox1->setGeometry(px(930), px(120), px(2055), px(345));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(px(3060), px(120), px(1905), px(345));
    ComboBox1->addItems({QStringLiteral("Kod"), QStringLiteral("Hesap Adı"),
                         QStringLiteral("Yabancı Hesap Adı")});
    ComboBox1->setCurrentIndex(0);
    Command1 = new QToolButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral(" Kaydı Bul (ctrl+F) "));
    Command1->setGeometry(px(5010), px(120), px(435), px(345));
    Command1->setIconSize(QSize(16, 16));
    Command1->setFocusPolicy(Qt::NoFocus);
    LoadButtonPicture(Command1, QStringLiteral("browse.ico"));

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->setGeometry(px(210), px(660), px(11235), px(6045));
    dclist1->Zebra(true);
    dclist1->FreeWork(true);
    dclist1->OtoIncrement(true);
    ApplyGridColors(dclist1);
    struct Column {
        const char16_t *letter, *heading;
        int16_t width;
        int max, condition;
    };
    static constexpr Column columns[kGridColumns] = {
        {u"a", u"Hesap Kodu", 120, 15, 6}, {u"s", u"Tip", 30, 1, 6},
        {u"a", u"Hesap Adı", 280, 35, 0}, {u"a", u"MBr.", 40, 2, 0},
        {u"s", u"Tür", 40, 1, 6}, {u"s", u"B/A", 40, 1, 6},
        {u"a", u"Grup", 50, 4, 0}, {u"a", u"Hesap Adı (Yabancı)", 280, 35, 0},
        {u"a", u"Alt Hesap", 120, 15, 6}, {u"a", u"E-1", 30, 2, 0},
        {u"a", u"E-2", 30, 2, 0}, {u"a", u"E-3", 30, 2, 0},
        {u"a", u"E-4", 30, 2, 0}, {u"a", u"F-1", 30, 2, 0},
        {u"a", u"F-2", 30, 2, 0}, {u"a", u"F-3", 30, 2, 0},
    };
    for (int c = 0; c < kGridColumns; ++c)
        dclist1->Add(QString::fromUtf16(columns[c].letter), QString::fromUtf16(kGridKeys[c]),
                     QString::fromUtf16(columns[c].heading), columns[c].width, columns[c].max,
                     columns[c].condition, 0, 0);

    connect(dclist1, &dclist::ChangeEditMode, this, [this](bool editing) {
        // An entry abandoned in a row (Esc out of its first cell) is not
        // taken up again: the row's edit starts from its cells. After a
        // save that could not store the row, the entry is kept for
        // another try.
        if (editing && !m_keepEntry)
            showInRow(committedRow(dclist1->CurSat()));
        m_keepEntry = false;
    });
    connect(dclist1, &dclist::AlanChanged, this,
            [this](int16_t column) { m_cellOnEntry = dclist1->Text(column); });
    connect(dclist1, &dclist::OnKosulVar, this, &hesplan::onCondition);
    connect(dclist1, &dclist::UpdateData, this, [this](int16_t) { saveRow(); });
    connect(dclist1, &dclist::OperasyonDelete, this, &hesplan::deleteRow);
    connect(dclist1, &dclist::KeyDown, this,
            [this](int16_t &key, int16_t &shift, int16_t &) { windowKey(key, shift); });
    connect(Command1, &QToolButton::clicked, this, &hesplan::Search);
    TextBox1->installEventFilter(this);
    ComboBox1->installEventFilter(this);
    // Its search key is also the main menu's key of the voucher window.
    KeepWindowKeys(this, {Qt::CTRL | Qt::Key_F, Qt::Key_F3, Qt::Key_F4, Qt::Key_Escape});

    ApplyWindowLook(this);
    if (!fill()) {
        // Nothing to edit: the window goes as soon as it has been shown.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    dclist1->setFocus();
}

bool hesplan::fill()
{
    const GridChart chart = ReadGridChart();
    if (chart.result == ChartReadResult::OpenFailed) {
        warn(QStringLiteral("Hesap Planı Dosyası Açılamadı"));
        return false;
    }
    if (chart.result == ChartReadResult::ReadFailed) {
        // A part of the chart would pass for the whole of it.
        ShowReadFailure();
        return false;
    }
    const LoadingCursor hourglass;
    dclist1->QuickRefresh(false);
    for (const GridRow &row : chart.rows) {
        const int16_t r = dclist1->CreateNewCaption();
        if (r < 0)
            continue; // counted by the full list, told after the feed
        for (int c = 0; c < kGridColumns; ++c)
            dclist1->Caption(r, int16_t(c), row[size_t(c)]);
        m_stamps.insert(row[kColKod], GridRowStamp(row));
    }
    dclist1->CreateNewCaption(); // the entry row
    dclist1->QuickRefresh(true);
    dclist1->Tazele();
    dclist1->UseKeys(kHome, kCtrl);
    dclist1->TellRowsNotShown(-1); // the entry row is no account
    return true;
}

bool hesplan::eventFilter(QObject *watched, QEvent *e)
{
    if ((watched == TextBox1 || watched == ComboBox1) && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        int16_t key = keyDownCode(*k);
        const int16_t shift = keyShiftState(*k);
        if (watched == TextBox1 && key == kEnter && shift == 0) {
            Search();
            return true;
        }
        windowKey(key, shift);
        if (key == 0)
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

// The keys of the window, from the list, the search box and the combo
// box; a key handled here is set to 0.
void hesplan::windowKey(int16_t &key, int16_t shift)
{
    if (shift == kCtrl && key == kF) {
        key = 0;
        Search();
        return;
    }
    if (shift != 0)
        return;
    switch (key) {
    case kF3:
        key = 0;
        openWith(QStringLiteral("icmal"));
        break;
    case kF4:
        key = 0;
        openWith(QStringLiteral("muvpen"));
        // A voucher chosen there is not used here.
        gDialogResult.clear();
        break;
    case kEsc:
        // The list hands Esc on only while no cell is being edited.
        key = 0;
        close();
        break;
    default:
        break;
    }
}

// Opens window modally with the current row's code as its parameter;
// a window not registered yet does nothing.
void hesplan::openWith(const QString &window)
{
    if (!IsWindowRegistered(window))
        return;
    gParameter = dclist1->TextByName(QStringLiteral("kod"));
    ShowModalWindow(window, this);
}

void hesplan::Search()
{
    static const char16_t *const fields[] = {u"kod", u"isim", u"yisim"};
    const int i = ComboBox1->currentIndex();
    dclist1->FindByName(QString::fromUtf16(fields[i == 0 ? 0 : i == 1 ? 1 : 2]), TextBox1->text());
    dclist1->setFocus();
}

void hesplan::onCondition(int16_t column, const QString &, QString &text)
{
    switch (column) {
    case kColKod:
        codeCell(text);
        break;
    case kColTip:
    case kColTur:
        letterCell(column, text);
        break;
    default:
        dclist1->OnKosulReturn(true, text);
        break;
    }
}

int hesplan::rowOfCode(const QString &code) const
{
    const int n = dclist1->ListCount();
    for (int r = 0; r < n; ++r)
        if (dclist1->Caption(int16_t(r), kColKod).toText() == code)
            return r;
    return -1;
}

GridRow hesplan::committedRow(int row) const
{
    GridRow cells;
    for (int c = 0; c < kGridColumns; ++c)
        cells[size_t(c)] = dclist1->Caption(int16_t(row), int16_t(c)).toText();
    return cells;
}

void hesplan::showInRow(const GridRow &row)
{
    for (int c = 0; c < kGridColumns; ++c)
        dclist1->Text(int16_t(c), row[size_t(c)]);
    dclist1->Flash();
}

// The code cell confirmed: an account in the chart is edited in its own
// row (or, when the list has none, brought into this one as stored); a
// new code gets what the account rules propose.
void hesplan::codeCell(const QString &typed)
{
    const CodeProposal p = ProposeForNewCode(typed);
    if (p.code.isEmpty()) {
        warn(QStringLiteral("Hatalı Hesap Planı Kodu"));
        dclist1->OnKosulReturn(false, QString());
        return;
    }
    if (p.code.size() > kAccountCodeWidth) {
        warn(QStringLiteral("Hesap Kodu %1 Karakterden Uzun Olamaz.").arg(kAccountCodeWidth));
        dclist1->OnKosulReturn(false, QString());
        return;
    }
    if (SeekAccount(p.code)) {
        const GridRow stored = ReadGridRow();
        const int r = rowOfCode(p.code);
        if (r >= 0) {
            if (r != dclist1->CurSat())
                dclist1->FindByName(QStringLiteral("kod"), p.code, int16_t(r), true);
        } else {
            // Added after the list was filled: this row shows it as stored.
            showInRow(stored);
            m_stamps.insert(p.code, GridRowStamp(stored));
        }
        dclist1->OnKosulReturn(true, p.code);
        return;
    }
    if (LastMoveFailed(gHesplanRs)) {
        ShowReadFailure();
        dclist1->OnKosulReturn(false, QString());
        return;
    }
    if (p.tip)
        dclist1->TextByName(QStringLiteral("tip"), *p.tip);
    if (p.grup)
        dclist1->TextByName(QStringLiteral("grup"), *p.grup);
    if (p.tur)
        dclist1->TextByName(QStringLiteral("tur"), *p.tur);
    if (p.calisma)
        dclist1->TextByName(QStringLiteral("calisma"), *p.calisma);
    dclist1->Flash();
    dclist1->OnKosulReturn(true, p.code);
}

void hesplan::letterCell(int16_t column, const QString &typed)
{
    const bool level = column == kColTip;
    const std::optional<QString> letter = level ? LevelLetter(typed) : NatureLetter(typed);
    if (letter) {
        dclist1->OnKosulReturn(true, *letter);
        return;
    }
    warn(level ? LevelLetterMessage() : NatureLetterMessage());
    // The refused entry is dropped from the row as well: the cell holds
    // again what it held when the editor came to it.
    dclist1->Text(column, m_cellOnEntry);
    dclist1->OnKosulReturn(false, QString());
}

void hesplan::saveRow()
{
    GridRow row;
    for (int c = 0; c < kGridColumns; ++c)
        row[size_t(c)] = dclist1->Text(int16_t(c));
    const QString code = row[kColKod];
    const auto stamp = m_stamps.find(code);
    const GridSaveOutcome out = SaveGridRow(
        row, stamp != m_stamps.end() ? std::optional<QByteArray>(*stamp) : std::nullopt);
    showInRow(row);
    // Unless the row is committed below, its entry waits for another try.
    m_keepEntry = true;
    switch (out.result) {
    case GridSaveResult::Saved:
        if (out.stored)
            m_stamps.insert(code, GridRowStamp(*out.stored));
        else
            m_stamps.remove(code);
        m_keepEntry = false;
        dclist1->OkUpdateData();
        dclist1->MoveNext();
        return;
    case GridSaveResult::InvalidCode:
        warn(QStringLiteral("Hatalı Hesap Planı Kodu"));
        return;
    case GridSaveResult::TooLong:
        warn(QStringLiteral("Hesap Kodu %1 Karakterden Uzun Olamaz.").arg(kAccountCodeWidth));
        return;
    case GridSaveResult::BadLevel:
        warn(LevelLetterMessage());
        return;
    case GridSaveResult::BadNature:
        warn(NatureLetterMessage());
        return;
    case GridSaveResult::AddedMeanwhile:
    case GridSaveResult::Changed:
        // The row shows the account as stored now; the next completion
        // of the row writes onto that.
        warn(QStringLiteral("Hesap Kaydı Başka Bir Bilgisayarda Değiştirilmiş, Kaydedilmedi.\n"
                            "Kaydın Güncel Hali Ekrana Getirildi."));
        if (out.stored) {
            showInRow(*out.stored);
            m_stamps.insert(code, GridRowStamp(*out.stored));
            dclist1->OkUpdateData();
            m_keepEntry = false;
        }
        return;
    case GridSaveResult::Deleted:
        // Completing the row again adds it anew.
        warn(QStringLiteral("Hesap Kaydı Başka Bir Bilgisayarda Silinmiş, Kaydedilmedi."));
        m_stamps.remove(code);
        return;
    case GridSaveResult::ReadFailed:
        ShowReadFailure();
        return;
    case GridSaveResult::Failed:
        warn(WriteFailureText(gDatabase, QStringLiteral("Kaydedilemedi\r\n") + out.error));
        return;
    }
}

// Delete on a row: the account the row holds as stored (its committed
// cells, not an entry abandoned in it) is deleted after the user confirms,
// unless it has postings or sub-accounts.
void hesplan::deleteRow(int16_t row)
{
    const GridRow cells = committedRow(row);
    showInRow(cells);
    const QString code = cells[kColKod];
    if (code.isEmpty() || !SeekAccount(code)) {
        if (!code.isEmpty() && LastMoveFailed(gHesplanRs))
            ShowReadFailure();
        return;
    }
    if (MsgBox(QStringLiteral("!!!!! Dikkat !!!!!\nHesap Silinecek Eminmisiniz ?"),
               vbOKCancel | vbQuestion, kTitle)
        != vbOK)
        return;
    switch (DeleteAccount(code)) {
    case DeleteResult::Deleted:
    case DeleteResult::NotFound: // gone already: the row goes with it
        m_stamps.remove(code);
        dclist1->OperasyonDeleteReturn(true, row);
        return;
    case DeleteResult::HasPostings:
        warn(QStringLiteral("Hesap İşlem Görmüş Silinemez..."), QStringLiteral("Tarvena"));
        break;
    case DeleteResult::HasSubAccounts:
        warn(QStringLiteral("Hesabın Alt Hesapları Var, Silinemez..."), QStringLiteral("Tarvena"));
        break;
    case DeleteResult::CheckFailed:
        ShowReadFailure();
        break;
    case DeleteResult::Failed:
        warn(WriteFailureText(gDatabase, QStringLiteral("Hesap Silinemedi??")));
        break;
    }
    dclist1->OperasyonDeleteReturn(false, row);
}
