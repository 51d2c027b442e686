// The monthly account summary window; see the header.
#include "accounts/icmal.h"

#include "accounts/MonthlySummary.h"
#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

// Key codes as the list's KeyDown signal reports them; the handler below sets the reported key to
// 0 to tell the list the key was used.
constexpr int16_t kEnter = 13, kEsc = 27, kF2 = 113, kF4 = 115;

// Row texts in display order. fillRows creates one row per entry, and chooseAccount writes month m
// into row m, so the twelve months must stay first and in calendar order.
constexpr const char16_t *kRowTexts[15] = {
    u"Ocak", u"Şubat", u"Mart", u"Nisan", u"Mayıs", u"Haziran", u"Temmuz", u"Ağustos",
    u"Eylül", u"Ekim", u"Kasım", u"Aralık", u"******************", u"Miktar",
    u"*****************"};
// Must equal the position of "Miktar" in kRowTexts. Both the quantity decimals in fillRows and the
// four quantity cells in chooseAccount are aimed at this row.
constexpr int16_t kQuantityRow = 13;

} // namespace

icmal::icmal(QWidget *parent) : QWidget(parent)
{
    // The loading cursor is held until the constructor returns, including the early return when
    // the totals table cannot be opened.
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("icmal"));
    setWindowTitle(QStringLiteral("Hesap İcmali"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The window frees itself when it closes, so each close() below also ends the object's life.
    setAttribute(Qt::WA_DeleteOnClose);
    // Wider than its 11565 twips by the month column, whose names would be
    // cut in this font.
    setFixedSize(786, 317);
    // The icon is borrowed from the main window only when one exists; otherwise the default icon
    // stays.
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    Label1[0] = new QLabel(QStringLiteral("Hesap Kodu"), this);
    Label1[0]->setObjectName(QStringLiteral("Label1(0)"));
    Label1[0]->setGeometry(0, 4, 70, 20);
    Label1[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextBox1[0] = new QLineEdit(this);
    TextBox1[0]->setObjectName(QStringLiteral("TextBox1(0)"));
    TextBox1[0]->setGeometry(74, 2, 131, 23);
    TextBox1[0]->setMaxLength(15);
    Command1 = new QToolButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(206, 2, 27, 23);
    // Clicking the picker button leaves the keyboard focus in the code box.
    Command1->setFocusPolicy(Qt::NoFocus);
    LoadButtonPicture(Command1, QStringLiteral("penc.ico"));
    TextBox1[1] = new QLineEdit(this);
    TextBox1[1]->setObjectName(QStringLiteral("TextBox1(1)"));
    TextBox1[1]->setGeometry(238, 2, 501, 23);
    TextBox1[1]->setReadOnly(true);
    // Both boxes go through eventFilter, so Enter, Esc, F2, F4 and select-on-focus behave the same
    // in the read-only name box as in the code box.
    for (QLineEdit *box : TextBox1)
        box->installEventFilter(this);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(4, 40, 778, 273);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Editable(false);
    dclist1->FreeWork(false);
    dclist1->Aralik(0);
    dclist1->scroll(1);
    dclist1->Zebra(true);
    ApplyGridColors(dclist1);
    // The six numeric columns use the amount decimals and accept values up to fifteen nines. The
    // quantity row gets its own decimals later in fillRows.
    const int16_t d = gAmountDecimals;
    const double most = 999999999999999.0;
    // Column 0 holds the row text; the six amount columns are 1 to 6, in the same order as the
    // cells array in chooseAccount.
    dclist1->Add(QStringLiteral("a"), QStringLiteral("Aylar"), QStringLiteral("Aylar"), 70, 10, 0, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("borc"), QStringLiteral("Borç"), 115, most, 0, d, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("alacak"), QStringLiteral("Alacak"), 115, most, 0, d, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("borcbak"), QStringLiteral("Borç Bakiye"), 110, most, 0, d, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("alacbak"), QStringLiteral("Alacak bakiye"), 110, most, 0, d, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("kumborc"), QStringLiteral("Kümüle Borç"), 120, most, 0, d, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("kumala"), QStringLiteral("Kümüle Alacak"), 120, most, 0, d, 3);
    // The month names show before any account is chosen.
    fillRows();

    connect(Command1, &QToolButton::clicked, this, &icmal::pickAccount);
    // Shifted keys are left to the list. F2 and F4 are copied into k because key is zeroed before
    // the action runs. In the grid, Enter and Esc only send the focus back to the code box; they
    // do not close the window.
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &shift, int16_t &) {
        if (shift != 0)
            return;
        if (key == kF2 || key == kF4) {
            const int16_t k = key;
            key = 0;
            k == kF2 ? pickAccount() : showLines();
        } else if (key == kEnter || key == kEsc) {
            key = 0;
            TextBox1[0]->setFocus();
        }
    });

    ApplyWindowLook(this);
    dclist1->Tazele();
    TextBox1[0]->setFocus();

    // The window does not read the totals table; it refuses to open
    // without it all the same, as the rest of the program needs it.
    RecordsetHandle totals;
    // If the table cannot be opened, a preset account code in gParameter is dropped, and the close
    // is queued so that it runs after the constructor has returned.
    if (!TryOpenRecordset(gDatabase, totals, QStringLiteral("hestoplam"))) {
        MsgBox(QStringLiteral("Hesap Toplamları Bolumu Açılamadı !!"), vbExclamation | vbOKOnly,
               QString::fromUtf16(kProgramTitle));
        gParameter.clear(); // meant for this window only
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // The table is only opened to check that it exists, then closed again at once.
    TryCloseRecordset(totals);

    // A code handed over by the opener is shown and chosen at once. The global is cleared first,
    // so that no later window reads it.
    if (!gParameter.isEmpty()) {
        TextBox1[0]->setText(gParameter);
        gParameter.clear();
        chooseAccount();
    }
}

void icmal::fillRows()
{
    // The list is cleared first so that a repeated call rebuilds the same fifteen rows instead of
    // appending another fifteen. This also wipes the previous account's numbers.
    dclist1->Clear();
    for (const char16_t *text : kRowTexts) {
        const int16_t r = dclist1->CreateNewCaption();
        dclist1->Caption(r, 0, QString::fromUtf16(text));
    }
    // Quantities are counted with their own decimals, not an amount's.
    dclist1->RowOndaHane(kQuantityRow, gQuantityDecimals);
}

void icmal::chooseAccount()
{
    const QString typed = TextBox1[0]->text();
    // For example, "12" is ignored and the window stays as it was, without any message.
    if (typed.size() < 3)
        return;
    // An empty result from FormatAccountCode also ends the call silently.
    const QString code = FormatAccountCode(typed);
    if (code.isEmpty())
        return;
    // The name and the sums are two statements: one committed state, so a
    // rename and postings committed together never show half and half.
    bool found = false;
    QString kod, isim;
    MonthlySummary summary;
    // The lambda's result reports whether the read succeeded. A seek that simply finds no account
    // counts as success, and only a failed record move counts as failure. The summary is reset
    // inside the lambda so that every run starts from zero.
    const StateRead read = ReadOneState(gDatabase, [&] {
        found = SeekAccount(code);
        if (!found)
            return !LastMoveFailed(gHesplanRs);
        kod = ReadField(gHesplanRs, QStringLiteral("kod")).toText();
        isim = ReadField(gHesplanRs, QStringLiteral("isim")).toText();
        summary = MonthlySummary();
        return ComputeMonthlySummary(gDatabase, kod, gFiscalYear, summary); // a failure has said so
    });
    // When ReportStateRead returns true, the read is abandoned and the boxes and the list keep
    // their old contents.
    if (ReportStateRead(read))
        return;
    // If no account was found, the screen is left unchanged. A read failure is shown only when the
    // read stopped.
    if (!found) {
        if (read == StateRead::Stopped)
            ShowReadFailure();
        return;
    }

    // The code box is rewritten with the code as the chart holds it, replacing what was typed.
    TextBox1[0]->setText(kod);
    TextBox1[1]->setText(isim);
    fillRows();
    // Each month's six values go to columns 1 to 6, in the order in which the columns were added
    // in the constructor.
    const std::array<MonthlySummaryRow, 12> rows = MonthlySummaryRows(summary);
    for (int16_t m = 0; m < 12; ++m) {
        const MonthlySummaryRow &r = rows[size_t(m)];
        const Currency cells[6] = {r.debit, r.credit, r.debitBalance, r.creditBalance,
                                   r.runningDebit, r.runningCredit};
        for (int16_t c = 0; c < 6; ++c)
            dclist1->Caption(m, int16_t(c + 1), cells[c]);
    }
    // Both differences, one of them negative unless they are equal.
    dclist1->Caption(kQuantityRow, 1, summary.quantityIn);
    dclist1->Caption(kQuantityRow, 2, summary.quantityOut);
    dclist1->Caption(kQuantityRow, 3, summary.quantityIn - summary.quantityOut);
    dclist1->Caption(kQuantityRow, 4, summary.quantityOut - summary.quantityIn);
    // The list is redrawn once, after all of the captions are set.
    dclist1->reyaz();
}

void icmal::pickAccount()
{
    // If the picker window is not registered, F2 and the button do nothing.
    if (!IsWindowRegistered(QStringLiteral("Muhpen")))
        return;
    // The typed text is passed to the picker. The result is cleared beforehand so that a stale
    // value cannot be taken for a pick, and it is cleared afterwards so that it does not leak into
    // the next window.
    gParameter = TextBox1[0]->text();
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("Muhpen"), this);
    gParameter.clear();
    const QString code = gDialogResult;
    gDialogResult.clear();
    // An empty result means no pick, and the typed code stays as it is.
    if (code.isEmpty())
        return;
    TextBox1[0]->setText(code);
    chooseAccount();
}

void icmal::showLines()
{
    if (!IsWindowRegistered(QStringLiteral("muvpen")))
        return;
    // The account lines window receives the code as typed, even when it has not been chosen yet.
    gParameter = TextBox1[0]->text();
    ShowModalWindow(QStringLiteral("muvpen"), this);
    gDialogResult.clear(); // the voucher chosen there is not used here
}

bool icmal::eventFilter(QObject *watched, QEvent *e)
{
    QLineEdit *box = qobject_cast<QLineEdit *>(watched);
    // Events on any other object go straight to the base class.
    if (!box || (box != TextBox1[0] && box != TextBox1[1]))
        return QWidget::eventFilter(watched, e);
    if (e->type() == QEvent::FocusIn) {
        // Queued so the selection is made after the focus change has finished; a mouse click would
        // otherwise reset it.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Keys pressed with Shift, Ctrl or Alt go unhandled to the base class.
        if (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return QWidget::eventFilter(watched, e);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter in either box chooses the account from the code box's text. Returning true
            // keeps the key from going further.
            chooseAccount();
            return true;
        case Qt::Key_Escape:
            // In the boxes Esc closes the window, whereas in the grid it only returns the focus
            // here.
            close();
            return true;
        case Qt::Key_F2:
            pickAccount();
            return true;
        case Qt::Key_F4:
            showLines();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}
