// The voucher window; see the header.
#include "vouchers/fis.h"

#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/PopupMenus.h"
#include "shell/ShellState.h"
#include "shell/WindowKeys.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"
#include "vouchers/QuickPosting.h"
#include "vouchers/VoucherCommands.h"
#include "vouchers/VoucherControlPrintJob.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

namespace {

// Key codes as the grid's KeyDown signal reports them to gridKey, which may overwrite `key` (0
// swallows it, kEsc turns F7 into a close).
constexpr int16_t kEsc = 27, kEnd = 35, kF1 = 112, kF2 = 113, kF3 = 114, kF4 = 115,
                  kF5 = 116, kF7 = 118, kF8 = 119, kF9 = 120, kF10 = 121;
// Modifier bits of the grid's shift argument; gridKey compares them with ==, so a combination such
// as Ctrl+Shift matches neither kCtrl nor kShift.
constexpr int16_t kShift = 1, kCtrl = 2, kAlt = 4;

// kTitle titles nearly every message box here; kCaption is the window title, extended by
// captionFor once a voucher opens.
const QString kTitle = QStringLiteral("Tarvena Zidurara");
const QString kCaption = QStringLiteral("Yevmiye Kayıtları");

// The caption of an open voucher: its description in brackets, none at
// all when it has no description.
QString captionFor(const QString &description)
{
    // A description of spaces only counts as none; any other is shown untrimmed, so "Kira" gives
    // "Yevmiye Kayıtları (Kira)".
    if (description.trimmed().isEmpty())
        return kCaption;
    return kCaption + QStringLiteral(" (") + description + u')';
}

// A Turkish locale built on each call, used only for the weekday and month names beside the date
// box.
QLocale turkish() { return QLocale(QLocale::Turkish, QLocale::Turkey); }

QLabel *label(QWidget *parent, const QString &text, int x, int y, int w = 80, int h = 20)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

// A sunken panel for values the window computes (account sums, voucher totals, journal number),
// right-aligned unless right is false; the "zlook" property is read later by ApplyWindowLook.
QLabel *valueBox(QWidget *parent, const char *name, int x, int y, int w, bool right = true)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, y, w, 22);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    l->setProperty("zlook", QStringLiteral("value"));
    return l;
}

// The amount goes to text with four decimals, then FormatNumberText applies gAmountDecimals and
// the same last argument 3 that the grid's amount columns use.
QString amountText(Currency c)
{
    return FormatNumberText(c.toText(4), gAmountDecimals, 3);
}

// An amount cell's text, exactly: as an amount reads, or else its digits
// and first point alone, as the cell keeps them; never through a double.
// Empty reads 0; nullopt beyond the amount range.
std::optional<Currency> amountOfText(const QString &text)
{
    // A blank cell reads as zero, so an untouched side of a row counts as no amount rather than as
    // unreadable.
    if (text.trimmed().isEmpty())
        return Currency();
    // The ordinary amount reading comes first; QuickCellAmount only sees what it rejects, and its
    // nullopt is what callers treat as an amount too large.
    if (auto c = Currency::fromText(text))
        return c;
    return QuickCellAmount(text);
}

const QString kAmountTooLarge = QStringLiteral("Tutar Çok Büyük.");

} // namespace

// Builds every widget at fixed positions, sets up the grid's columns, checks that hestoplam opens,
// and takes the voucher number from gParameter or proposes the next one.
fis::fis(QWidget *parent) : QWidget(parent)
{
    // The loading cursor is a scoped object, shown for the whole constructor, early return
    // included.
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("fis"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // The window deletes itself when closed, so the delayed close calls below also end its life.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(799, 490); // 11985 x 7350 twips
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // Header frame.
    auto *head = new QFrame(this);
    head->setGeometry(8, 6, 470, 64);
    head->setFrameShape(QFrame::Box);
    label(head, QStringLiteral("Fiş Tipi"), 8, 6);
    ComboBox1 = new QComboBox(head);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 30, 110, 24);
    ComboBox1->setToolTip(QStringLiteral(" Fiş Tipi "));
    label(head, QStringLiteral("Fiş No"), 126, 6);
    TextBox1 = new QLineEdit(head);
    TextBox1->setObjectName(QStringLiteral("TextBox1"));
    TextBox1->setGeometry(126, 30, 90, 24);
    TextBox1->setAlignment(Qt::AlignRight);
    Command1 = new QToolButton(head);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(218, 30, 26, 24);
    Command1->setFocusPolicy(Qt::NoFocus);
    LoadButtonPicture(Command1, QStringLiteral("penc.ico"));
    label(head, QStringLiteral("Tarih"), 252, 6);
    TextBox2 = new QLineEdit(head);
    TextBox2->setObjectName(QStringLiteral("TextBox2"));
    TextBox2->setGeometry(252, 30, 96, 24);
    TextBox2->setToolTip(QStringLiteral(" Fiş Tarihi "));
    TextBox2->setMaxLength(10);
    // Label10 and Label14 hold the weekday and the month of the date box, both written only by
    // showDateLabels.
    Label10 = label(head, QString(), 356, 8, 108);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label14 = label(head, QString(), 356, 32, 108);
    Label14->setObjectName(QStringLiteral("Label14"));

    // Second frame: journal number, description and password.
    auto *second = new QFrame(this);
    second->setGeometry(486, 6, 305, 64);
    second->setFrameShape(QFrame::Box);
    label(second, QStringLiteral("Yevmiye No"), 8, 6, 90);
    Label11 = valueBox(second, "Label11", 8, 30, 100);
    Image1 = new QToolButton(second);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(200, 20, 40, 36);
    Image1->setToolTip(QStringLiteral("Fiş Açıklaması (Ctrl -A) "));
    Image1->setFocusPolicy(Qt::NoFocus);
    Image1->setAutoRaise(true);
    LoadButtonPicture(Image1, QStringLiteral("ack.gif"));
    Image2 = new QToolButton(second);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(250, 20, 40, 36);
    Image2->setToolTip(QStringLiteral(" Şifreli Fiş (Ctrl-P) "));
    Image2->setFocusPolicy(Qt::NoFocus);
    Image2->setAutoRaise(true);
    LoadButtonPicture(Image2, QStringLiteral("pass.gif"));

    // The grid.
    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(8, 76, 783, 280);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    dclist1->Editable(false); // until a voucher opens
    // With quantity tracking the Miktar column takes index 3 and pushes borc and alacak to 4 and 5
    // (3 and 4 without it); amountColumn and controlSheet count on this order. The amount columns
    // narrow from 140 to 110 to make room.
    const bool q = gQuantityTracking;
    const int amountWidth = q ? 110 : 140;
    // Column 0 is the account: validateCell checks it, and vatSplit, F2, F3 and F4 read it by
    // index; column 2 is the description that controlSheet reads.
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("Hesap Kodu"), 110, 15, 6, 0, 0, true);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("babs"), QStringLiteral("BABS-Evrak"), 100, 40, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 280, 35, 0, 0, 0);
    if (q)
        dclist1->Add(QStringLiteral("n"), QStringLiteral("mik"), QStringLiteral("Miktar"), 60, 999999999, 0,
                     gQuantityDecimals, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("borc"), QStringLiteral("Borç Tutar"), int16_t(amountWidth),
                 99999999999999.0, 0, gAmountDecimals, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("alacak"), QStringLiteral("Alacak Tutar"), int16_t(amountWidth),
                 99999999999999.0, 6, gAmountDecimals, 3);
    // The two "m" columns have no title and width 0: they carry a stored line's reference and
    // marker with the row, and saveRow reads both back.
    dclist1->Add(QStringLiteral("m"), QStringLiteral("refer"), QString(), 0, 8, 0, 0, 0);
    dclist1->Add(QStringLiteral("m"), QStringLiteral("oto"), QString(), 0, 1, 0, 0, 0);
    ApplyGridColors(dclist1);

    // Account frame.
    auto *account = new QFrame(this);
    account->setGeometry(8, 362, 783, 56);
    account->setFrameShape(QFrame::Box);
    // Each Label1 entry starts hidden on the window itself; placeLabel then moves it into its
    // frame, and showAccountSummary later rewrites entry 4 with the balance side.
    for (size_t i = 0; i < Label1.size(); ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[i]->hide();
    }
    // Moves entry i into the given frame with its text and position, then shows it.
    auto placeLabel = [&](int i, QWidget *parent, const QString &text, int x, int y, int w) {
        Label1[size_t(i)]->setParent(parent);
        Label1[size_t(i)]->setText(text);
        Label1[size_t(i)]->setGeometry(x, y, w, 20);
        Label1[size_t(i)]->show();
    };
    placeLabel(0, account, QStringLiteral("Hesap Kodu"), 6, 4, 110);
    placeLabel(1, account, QStringLiteral("Hesap Adı"), 122, 4, 200);
    placeLabel(2, account, QStringLiteral("Borç"), 380, 4, 120);
    placeLabel(3, account, QStringLiteral("Alacak"), 506, 4, 120);
    placeLabel(4, account, QStringLiteral("Bakiye"), 632, 4, 140);
    Label3 = valueBox(account, "Label3", 6, 26, 110, false);
    Label4 = valueBox(account, "Label4", 122, 26, 252, false);
    Label5 = valueBox(account, "Label5", 380, 26, 120);
    Label6 = valueBox(account, "Label6", 506, 26, 120);
    Label7 = valueBox(account, "Label7", 632, 26, 140);

    // Totals frame.
    auto *totals = new QFrame(this);
    totals->setGeometry(8, 424, 783, 58);
    totals->setFrameShape(QFrame::Box);
    placeLabel(5, totals, QStringLiteral("Sıra No"), 6, 4, 60);
    Lsirano = label(totals, QString(), 6, 26, 60);
    Lsirano->setObjectName(QStringLiteral("Lsirano"));
    Lsirano->setProperty("zlook", QStringLiteral("warning"));
    placeLabel(6, totals, QStringLiteral("Fiş Toplamı"), 100, 26, 100);
    placeLabel(7, totals, QStringLiteral("Borç"), 210, 4, 140);
    placeLabel(8, totals, QStringLiteral("Alacak"), 360, 4, 140);
    placeLabel(9, totals, QStringLiteral("Bakiye"), 510, 4, 120);
    Label8 = valueBox(totals, "Label8", 210, 26, 140);
    Label9 = valueBox(totals, "Label9", 360, 26, 140);
    Lbakiye = label(totals, QString(), 510, 26, 60);
    Lbakiye->setObjectName(QStringLiteral("Lbakiye"));
    Lfisbak = valueBox(totals, "Lfisbak", 572, 26, 150);

    // The description panel, hidden until Ctrl+A.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(160, 150, 480, 70);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setProperty("zlook", QStringLiteral("queryPanel"));
    label(Picture1, QStringLiteral("Açıklama"), 10, 8);
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(10, 32, 460, 24);
    // Forty characters, matching the left(40) that eventFilter applies when the description is
    // taken.
    Text1->setMaxLength(40);
    Picture1->hide();

    // Type box, number and date.
    ComboBox1->addItems(VoucherTypeTexts());
    ComboBox1->setCurrentIndex(kDefaultVoucherType);
    const QDate today = QDate::currentDate();
    // dd.MM.yyyy is the form every write to the date box uses, and it exactly fills the box's
    // 10-character limit.
    TextBox2->setText(today.toString(QStringLiteral("dd.MM.yyyy")));
    showDateLabels(today);

    // Through eventFilter these boxes get the header keys of headerKey, and Text1 gets its Enter
    // and Escape handling.
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(TextBox1),
                       static_cast<QWidget *>(TextBox2), static_cast<QWidget *>(Text1)})
        w->installEventFilter(this);
    setTabOrder(ComboBox1, TextBox1);
    setTabOrder(TextBox1, TextBox2);
    setTabOrder(TextBox2, dclist1);

    // numberChanged keeps m_typedNumber in step with the box; opening and reloading a voucher read
    // the number from m_typedNumber, not from the box.
    connect(TextBox1, &QLineEdit::textChanged, this, &fis::numberChanged);
    // The day and month labels follow only a readable date, so a partly typed date keeps the last
    // labels.
    connect(TextBox2, &QLineEdit::textChanged, this, [this] {
        const QDate d = VoucherDateOfText(TextBox2->text());
        if (d.isValid())
            showDateLabels(d);
    });
    connect(Command1, &QToolButton::clicked, this, &fis::PickVoucher);
    // The description and password buttons do nothing until a voucher is open.
    connect(Image1, &QToolButton::clicked, this, [this] {
        if (m_open)
            editDescription();
    });
    connect(Image2, &QToolButton::clicked, this, [this] {
        if (m_open)
            editPassword();
    });
    // The grid's signals drive the open voucher: a row entered, a cell to check, a row to save, a
    // row to delete, and each key pressed.
    connect(dclist1, &dclist::SatirChange, this, &fis::rowEntered);
    connect(dclist1, &dclist::OnKosulVar, this, &fis::validateCell);
    connect(dclist1, &dclist::UpdateData, this, &fis::saveRow);
    connect(dclist1, &dclist::OperasyonDelete, this, &fis::deleteRow);
    connect(dclist1, &dclist::KeyDown, this, &fis::gridKey);
    // The grid's commands win over the main menu's keys (its Ctrl+F opens
    // a voucher window, Ctrl+K the general ledger, Alt+S a menu).
    {
        QList<QKeyCombination> keys = {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F7,
                                       Qt::Key_F8, Qt::Key_F9, Qt::Key_Escape,
                                       Qt::CTRL | Qt::Key_S, Qt::ALT | Qt::Key_S,
                                       Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_F,
                                       Qt::CTRL | Qt::Key_B, Qt::CTRL | Qt::Key_D,
                                       Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_P};
        // Shift+F1 to Shift+F10 (the otom templates in gridKey) and Ctrl+0 to Ctrl+9 (the
        // automatic descriptions) are kept by the grid too.
        for (int i = 0; i < 10; ++i) {
            keys.append(Qt::SHIFT | Qt::Key(Qt::Key_F1 + i));
            keys.append(Qt::CTRL | Qt::Key(Qt::Key_0 + i));
        }
        KeepWindowKeys(dclist1, keys);
    }
    // Button 2 (the right one) opens the voucher menu, but only with a voucher open and the main
    // window present.
    connect(dclist1, &dclist::MouseDown, this, [this](int16_t button, int16_t, int16_t) {
        if (button == 2 && m_open && MainWindow())
            ShowVoucherMenu(MainWindow(), dclist1->hwnd(), QCursor::pos());
    });
    // Entering the grid from outside calls gridEntered once; moves between the grid's own children
    // do not, and the flag resets only when focus lands on a widget outside the grid (a null focus
    // keeps it).
    m_focusWatch.follow(this, [this](QWidget *, QWidget *now) {
        const bool inside = now && (now == dclist1 || dclist1->isAncestorOf(now));
        if (inside && !m_gridWasFocused) {
            m_gridWasFocused = true;
            gridEntered();
        } else if (now && !inside) {
            m_gridWasFocused = false;
        }
        // Focus moving to anything but Text1 while the description panel shows hides it without
        // taking the text.
        if (now && Picture1->isVisible() && now != Text1)
            Picture1->hide();
    });

    ApplyWindowLook(this);
    // Shows the totals of the empty state before any voucher is open.
    showVoucherTotals();

    {
        // hestoplam is only opened and closed again, as a check; on failure the window closes from
        // a zero-delay timer once the constructor has returned, and m_closing keeps gridEntered
        // from opening a voucher in the meantime.
        RecordsetHandle totals;
        if (!TryOpenRecordset(gDatabase, totals, QStringLiteral("hestoplam"))) {
            MsgBox(QStringLiteral("Hesap Toplamları Bolumu Açılamadı !!"), vbExclamation | vbOKOnly, kTitle);
            m_closing = true;
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        TryCloseRecordset(totals);
    }

    // The number: the next one, or the voucher named by the parameter,
    // which opens at once.
    const QString parameter = gParameter;
    gParameter.clear();
    if (parameter.trimmed().isEmpty()) {
        TextBox1->setText(QString::number(ProposedVoucherNumber()));
        ComboBox1->setFocus();
    } else {
        // A parameter that gives no number from 1 up to below 2147483647 (zero, say, or 3e9) falls
        // back to the proposed number.
        const double v = DigitsToNumber(parameter);
        int32_t n = v >= 1 && v < 2147483647.0 ? int32_t(std::lround(v)) : 0;
        if (n < 1)
            n = ProposedVoucherNumber();
        TextBox1->setText(QString::number(n));
        // Opening goes through the grid's focus once the window shows.
        QTimer::singleShot(0, this, [this] {
            if (dclist1->isVisible())
                dclist1->setFocus(Qt::OtherFocusReason);
        });
        // Focus in the grid reaches gridEntered through the focus watch, which opens the voucher;
        // the timer above repeats this once the window is visible.
        dclist1->setFocus();
    }
}

fis::~fis() = default;

// --- Header fields ---------------------------------------------------------------

void fis::showDateLabels(const QDate &date)
{
    // Weekday and month names come in Turkish, whatever the system locale.
    Label10->setText(turkish().toString(date, QStringLiteral("dddd")));
    Label14->setText(turkish().toString(date, QStringLiteral("MMMM")));
}

// The type, number, date and picker button are locked while a voucher is open, so the voucher
// cannot change under the grid; CloseVoucher unlocks them.
void fis::setHeaderEnabled(bool on)
{
    ComboBox1->setEnabled(on);
    TextBox1->setEnabled(on);
    TextBox2->setEnabled(on);
    Command1->setEnabled(on);
}

// Text that is no whole number makes m_typedNumber 0, which OpenVoucher refuses. With no voucher
// open, a stored header's date replaces the box, but only when the box already holds a valid date;
// a blank or partial date is left for gridEntered to complete.
void fis::numberChanged()
{
    bool ok = false;
    const int v = TextBox1->text().toInt(&ok);
    m_typedNumber = ok ? v : 0;
    if (m_open)
        return;
    const QDate boxDate = VoucherDateOfText(TextBox2->text());
    if (auto h = ReadVoucherHeader(m_typedNumber)) {
        if (!boxDate.isValid())
            return;
        if (h->date.isValid()) {
            TextBox2->setText(h->date.toString(QStringLiteral("dd.MM.yyyy")));
            showDateLabels(h->date);
        }
    } else if (boxDate.isValid()) {
        showDateLabels(boxDate);
    }
}

// Returns true when the key has been handled and must not reach the box; false lets the box
// process it as usual.
bool fis::headerKey(QObject *box, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    // F2 and F4 act only with no Ctrl, Alt or Shift held.
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (box == ComboBox1) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TextBox1->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key == Qt::Key_F4 && plain) {
            PickVoucherFromLedger();
            return true;
        }
        if (key == Qt::Key_F2 && plain) {
            // F2 from the type box hands the current type index to the fispen picker through
            // gParameter; PickVoucher clears it after the picker closes.
            gParameter = QString::number(ComboBox1->currentIndex());
            TextBox1->setFocus();
            PickVoucher();
            return true;
        }
        return false;
    }
    // Past this point the box is the number (TextBox1) or the date (TextBox2).
    const bool number = box == TextBox1;
    if (key == Qt::Key_F4 && plain) {
        PickVoucherFromLedger();
        return true;
    }
    if (key == Qt::Key_F2 && plain) {
        if (!number)
            TextBox1->setFocus();
        PickVoucher();
        return true;
    }
    // Escape steps back one field: from the number to the type, from the date to the number.
    if (key == Qt::Key_Escape) {
        (number ? static_cast<QWidget *>(ComboBox1) : TextBox1)->setFocus();
        return true;
    }
    // End in the number box puts in the proposed next number.
    if (number && key == Qt::Key_End) {
        TextBox1->setText(QString::number(ProposedVoucherNumber()));
        return true;
    }
    // Enter moves on in the field order, into the grid from the date.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        (number ? static_cast<QWidget *>(TextBox2) : dclist1)->setFocus(Qt::TabFocusReason);
        return true;
    }
    // When the date ends in a point typed automatically, as "12." or "12.05.", the point is cut
    // before the box handles Backspace, so one press removes the point and the digit before it
    // ("12." becomes "1").
    if (key == Qt::Key_Backspace) {
        if (!number) {
            QString t = TextBox2->text();
            if (t.size() == 3 && t.indexOf(u'.', 1) >= 0)
                t = t.left(2);
            if (t.size() == 6 && t.indexOf(u'.', 4) >= 0)
                t = t.left(5);
            if (t != TextBox2->text()) {
                TextBox2->setText(t);
                TextBox2->setCursorPosition(int(t.size()));
            }
        }
        return false;
    }
    // Moving and selecting keys keep their usual effect.
    if (text.isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;
    // Only digits get through: letters, points and other printable keys are swallowed, so the
    // date's points come only from the insertion below.
    const QChar c = text.at(0);
    if (!(c >= u'0' && c <= u'9'))
        return true; // swallowed
    // After the two digits of the day or the month a point is appended before the new digit goes
    // in: typing 1, 2, 0 gives "12.0". With a selection the digit replaces it, so nothing is
    // appended.
    if (!number && !TextBox2->hasSelectedText()) {
        QString t = TextBox2->text();
        if (t.size() == 2 && t.indexOf(u'.', 1) < 0)
            t += u'.';
        if (t.size() == 5 && t.indexOf(u'.', 4) < 0)
            t += u'.';
        if (t != TextBox2->text()) {
            TextBox2->setText(t);
            TextBox2->setCursorPosition(int(t.size()));
        }
    }
    return false;
}

bool fis::eventFilter(QObject *watched, QEvent *event)
{
    // Selecting all is put off by a zero-delay timer until the box's own focus handling, which
    // runs after this filter, has finished and cannot undo it.
    if (event->type() == QEvent::FocusIn) {
        if (watched == TextBox1 || watched == TextBox2)
            QTimer::singleShot(0, static_cast<QLineEdit *>(watched), &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (watched == Text1) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // The description is cut to 40 characters and kept only in m_voucher; the next
                // header save writes it.
                m_voucher.description = Text1->text().left(40);
                setWindowTitle(captionFor(m_voucher.description));
                Picture1->hide();
                dclist1->setFocus();
                return true;
            }
            // Escape hides the panel and leaves the description as it was.
            if (k->key() == Qt::Key_Escape) {
                Picture1->hide();
                dclist1->setFocus();
                return true;
            }
            return false;
        }
        if (watched == ComboBox1 || watched == TextBox1 || watched == TextBox2)
            return headerKey(watched, k->key(), k->modifiers(), k->text());
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the fispen picker; its result becomes the number, whose setText runs numberChanged, and
// focus in the grid then opens the voucher through gridEntered. gParameter is cleared after, as F2
// from the type box may have set it.
void fis::PickVoucher()
{
    ShowModalWindow(QStringLiteral("fispen"), MainWindow());
    gParameter.clear();
    const QString r = gDialogResult;
    gDialogResult.clear();
    if (r.isEmpty())
        return;
    TextBox1->setText(QString::number(int32_t(DigitsToNumber(r))));
    dclist1->setFocus(Qt::OtherFocusReason);
}

// The muvpen picker's result goes into the number box as the text returned, then focus in the grid
// opens it.
void fis::PickVoucherFromLedger()
{
    gParameter.clear();
    ShowModalWindow(QStringLiteral("muvpen"), this);
    const QString r = gDialogResult;
    gDialogResult.clear();
    if (r.isEmpty())
        return;
    TextBox1->setText(r);
    dclist1->setFocus(Qt::OtherFocusReason);
}

// --- Opening and closing ------------------------------------------------------------

void fis::gridEntered()
{
    // m_messageGuard is set while a message box shows here, so focus coming back to the grid when
    // it closes does not run this again.
    if (m_messageGuard || m_open || m_closing)
        return;
    // A partly typed date (under 10 characters) is completed against today by CompleteVoucherDate.
    const QString typed = TextBox2->text();
    if (!typed.isEmpty() && typed.size() < 10)
        TextBox2->setText(CompleteVoucherDate(typed, QDate::currentDate()));
    // An existing voucher keeps its stored date: that is the date checked.
    if (auto h = ReadVoucherHeader(m_typedNumber); h && h->date.isValid())
        TextBox2->setText(h->date.toString(QStringLiteral("dd.MM.yyyy")));
    const QDate date = VoucherDateOfText(TextBox2->text());
    const VoucherDateCheck check = CheckVoucherDate(date);
    // A date that fails the check sends focus back to the date box after the message; events are
    // processed first with the guard still set, so the focus changes they bring do not reopen
    // this.
    if (check != VoucherDateCheck::Valid) {
        {
            QScopedValueRollback guard(m_messageGuard, true);
            MsgBox(VoucherDateMessage(check), vbExclamation | vbOKOnly, kTitle);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            TextBox2->setFocus();
        }
        return;
    }
    showDateLabels(date);
    // A holiday only informs; the voucher opens after the message.
    if (IsHolidayDate(date)) {
        QScopedValueRollback guard(m_messageGuard, true);
        MsgBox(HolidayNotice(date), vbInformation | vbOKOnly, kTitle);
    }
    OpenVoucher();
}

// Needs a number of 1 or more, a valid date and no voucher open; when ReportStateRead answers true
// for the stored read, nothing opens.
void fis::OpenVoucher()
{
    const QDate date = VoucherDateOfText(TextBox2->text());
    if (m_typedNumber < 1 || m_open || !date.isValid())
        return;
    StoredVoucher stored;
    if (ReportStateRead(ReadStoredVoucher(m_typedNumber, stored)))
        return;
    openHeader(stored, date, QString());
}

// passwordPassed skips the password prompt when it equals the stored password; showStoredVoucher
// passes the password the window was opened with, OpenVoucher passes none.
void fis::openHeader(const StoredVoucher &stored, const QDate &date, const QString &passwordPassed)
{
    const std::optional<VoucherHeader> &header = stored.header;
    // The voucher as read: a new one takes the type and date of the
    // boxes, and its writes compare with what was stored under the number
    // (nothing, or lines without a header) as an opened one's do.
    m_voucher = OpenedVoucherState(m_typedNumber, stored);
    // For a new voucher the type and date of the boxes stay its type and date.
    m_voucher.type = uint8_t(std::max(0, ComboBox1->currentIndex()));
    m_voucher.date = date;
    // Per-opening state is reset: the password-typed flag and any VAT split waiting for a row.
    m_passwordTyped = false;
    m_pendingVat.reset();
    m_pendingVatRow = -1;
    m_open = true;
    dclist1->Clear();

    if (header) {
        setWindowTitle(captionFor(header->description));
        m_voucher = OpenedVoucherState(m_typedNumber, stored);
        // The prompt comes only for a header with a password other than the one passed.
        if (!header->password.isEmpty() && header->password != passwordPassed) {
            gParameter.clear(); // the prompt is never filled with the password
            gDialogResult.clear();
            ShowModalWindow(QStringLiteral("pasbox"), this);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const QString answer = gDialogResult;
            gDialogResult.clear();
            // A wrong answer leaves the voucher state empty and closes the window from a
            // zero-delay timer; m_closing keeps gridEntered from opening anything before that.
            if (!VoucherPasswordMatches(header->password, answer)) {
                MsgBox(QStringLiteral("Şifreniz Hatalı"), vbInformation | vbOKOnly, kTitle);
                m_open = false;
                m_voucher = OpenVoucherState();
                m_closing = true;
                QTimer::singleShot(0, this, &QWidget::close);
                return;
            }
            // A password an older program stored in the clear is stored
            // hashed from the next header save on.
            if (!header->password.startsWith(u'$')) {
                try {
                    m_voucher.password = HashVoucherPassword(header->password);
                } catch (const std::runtime_error &) {
                    // Kept as it was stored until a hash can be made.
                }
            }
        }
        dclist1->Editable(true);
        // Only a type code 0 to 5 selects an entry of the type box; any other leaves the box as it
        // was.
        if (m_voucher.type < 6)
            ComboBox1->setCurrentIndex(m_voucher.type);
        {
            // Signals are blocked so this rewrite of the number does not run numberChanged.
            const QSignalBlocker block(TextBox1);
            TextBox1->setText(QString::number(m_voucher.number));
        }
        TextBox2->setText(m_voucher.date.toString(QStringLiteral("dd.MM.yyyy")));
        // A voucher whose journal number is fixed shows that number and leaves the grid not
        // editable after the notice.
        if (m_voucher.readOnly()) {
            Label11->setText(QString::number(m_voucher.journal));
            MsgBox(QStringLiteral("Bu Fişin Yevmiye Numarası Sabitlenmiş.\nÜzerinde Değişiklik Yapmayınız."),
                   vbInformation | vbOKOnly, kTitle);
            dclist1->Editable(false);
        } else {
            Label11->clear();
        }
    } else {
        // With no header the voucher is new; lines stored under the number without a header are
        // still shown below.
        setWindowTitle(kCaption + QStringLiteral(" ( Yeni Fiş )"));
        Label11->clear();
        dclist1->Editable(true);
    }
    showDateLabels(m_voucher.date);
    // The stored lines are shown before the totals, which showVoucherTotals takes from m_voucher.
    showVoucherLines(stored.lines, stored.debit, stored.credit);
    showVoucherTotals();
    setHeaderEnabled(false);
    dclist1->setFocus(Qt::OtherFocusReason);
    // The first row becomes current (its buffer loaded) before browsing.
    dclist1->ChngSat(0);
    // Mode 1 is the mode gridKey treats as browsing (F5 or Escape closes, F7 deletes the voucher);
    // rowEntered is called directly so the account panel and remembered amounts match the first
    // row.
    dclist1->ChngMode(1, 0);
    rowEntered(dclist1->CurSat());
}

// CreateNewCaption returns the new row's index, or a negative value when the list is full; those
// lines are counted in m_linesNotShown, which controlSheet and TellRowsNotShown use.
void fis::showVoucherLines(const std::vector<VoucherLine> &lines, const Currency &debit,
                           const Currency &credit)
{
    const LoadingCursor hourglass;
    dclist1->Clear();
    m_linesNotShown = 0;
    for (const VoucherLine &l : lines) {
        const int16_t r = dclist1->CreateNewCaption();
        m_linesNotShown += r < 0;
        if (r >= 0) // a full list counts the line, told after the feed
            showLineRow(r, l);
    }
    // The stored sums (not the rounded cells) are the totals.
    m_voucher.debit = debit;
    m_voucher.credit = credit;
    dclist1->Tazele();
    // One more row, left empty, is the entry row for the next line.
    dclist1->CreateNewCaption();
    dclist1->Tazele();
    dclist1->TellRowsNotShown(-1); // the entry row is no line
}

// Amounts are written as Currency text, the quantity with 15 significant digits, and the marker
// byte as one character in the hidden oto column.
void fis::showLineRow(int16_t r, const VoucherLine &l)
{
    dclist1->CaptionByName(r, QStringLiteral("kod"), l.account);
    dclist1->CaptionByName(r, QStringLiteral("borc"), l.debit.toText());
    dclist1->CaptionByName(r, QStringLiteral("alacak"), l.credit.toText());
    dclist1->CaptionByName(r, QStringLiteral("oto"), QString(QChar(l.marker)));
    if (gQuantityTracking)
        dclist1->CaptionByName(r, QStringLiteral("mik"), QString::number(l.quantity, 'g', 15));
    dclist1->CaptionByName(r, QStringLiteral("aciklama"), l.description);
    dclist1->CaptionByName(r, QStringLiteral("babs"), l.babs);
    dclist1->CaptionByName(r, QStringLiteral("refer"), l.reference);
}

// Appends a row, then copies each row from the new last one back to at one place down, bottom up
// so nothing is overwritten, and writes the line at at: with last 5 and at 3, row 5 takes row 4,
// row 4 takes row 3, and the line goes in row 3.
void fis::insertLineRow(int16_t at, const VoucherLine &l)
{
    const int16_t last = dclist1->CreateNewCaption();
    if (last < 0) {
        // A full list: the line is stored, the sheet of F8 takes it.
        ++m_linesNotShown;
        dclist1->TellRowsNotShown();
        return;
    }
    const auto columns = int16_t(dclist1->ColsCount());
    for (int16_t r = last; r > at; --r)
        for (int16_t c = 0; c < columns; ++c)
            dclist1->Caption(r, c, dclist1->Caption(int16_t(r - 1), c));
    showLineRow(at, l);
    // An empty row is kept at the end for the next line: one is added only when the last row holds
    // an account.
    if (!dclist1->CaptionByName(int16_t(dclist1->ListCount() - 1), QStringLiteral("kod")).toText().isEmpty())
        dclist1->CreateNewCaption();
    dclist1->Tazele();
}

void fis::showVoucherTotals()
{
    // The balance shown is the difference without sign, with its side in Lbakiye; equal sides show
    // 0 with no side text.
    const Currency d = m_voucher.debit, c = m_voucher.credit;
    // A side whose lines hold an amount that is no amount has no sum, and
    // the voucher no balance: nothing is shown for them.
    const bool noDebit = m_voucher.linesStamp.noDebitSum, noCredit = m_voucher.linesStamp.noCreditSum;
    Label8->setText(noDebit ? QString() : amountText(d));
    Label9->setText(noCredit ? QString() : amountText(c));
    if (noDebit || noCredit) {
        Lfisbak->clear();
        Lbakiye->clear();
        return;
    }
    Lfisbak->setText(amountText(d > c ? d - c : c - d));
    Lbakiye->setText(d > c ? QStringLiteral("Borç") : c > d ? QStringLiteral("Alacak") : QString());
}

// Called by CloseVoucher for the header save. Failed shows the database's failure text; every
// other outcome goes to writeRefused, which speaks only for a locked date or an unreadable amount.
void fis::headerWriteMessage(const VoucherWriteResult &r)
{
    if (r.conflict()) // only while the window closes: nothing is shown after it
        MsgBox(VoucherConflictMessage(r.outcome).section(u'\n', 0, 0), vbExclamation | vbOKOnly, kTitle);
    else if (r.outcome == VoucherWrite::Failed)
        MsgBox(WriteFailureText(gDatabase, QStringLiteral("Fiş Başlıkları Güncellenemedi")),
               vbInformation | vbOKOnly, kTitle);
    else
        writeRefused(r);
}

// Returns true only when it has shown a refusal, so callers stop there.
bool fis::writeRefused(const VoucherWriteResult &r) const
{
    if (r.outcome != VoucherWrite::DateRefused && r.outcome != VoucherWrite::AmountUnreadable)
        return false;
    MsgBox(VoucherWriteMessage(r.outcome, m_voucher.number), vbExclamation | vbOKOnly, kTitle);
    return true;
}

// Shows the conflict and, unless the window is closing, reloads the voucher as stored now, with
// the typed row put back; returns true for a conflict.
bool fis::writeConflict(const VoucherWriteResult &r, bool deleting, const TypedRow *typed)
{
    if (!r.conflict())
        return false;
    MsgBox(VoucherConflictMessage(r.outcome, deleting), vbExclamation | vbOKOnly, kTitle);
    if (!m_closing)
        showStoredVoucher(typed);
    return true;
}

void fis::showStoredVoucher(const TypedRow *typed)
{
    // The password the window was opened with is not asked again; a
    // voucher that another computer put under the number with a password
    // of its own is.
    const QString storedPassword = m_voucher.stored ? m_voucher.stored->password : QString();
    // What was typed and not stored yet stays: the next save writes it
    // over the voucher as shown now. The description and the password
    // differ from the header last read or written only when typed here.
    const QString storedDescription = m_voucher.stored ? m_voucher.stored->description : QString();
    std::optional<QString> description, password;
    // Only differences from the header last read or written are kept, so a reload does not
    // resurrect an older description over a newer stored one.
    if (m_voucher.description != storedDescription)
        description = m_voucher.description;
    if (m_passwordTyped && m_voucher.password != storedPassword)
        password = m_voucher.password;
    StoredVoucher stored;
    if (ReportStateRead(ReadStoredVoucher(m_voucher.number, stored)))
        return;
    m_typedNumber = m_voucher.number;
    const QDate date = m_voucher.date; // openHeader starts the state afresh
    openHeader(stored, date, storedPassword);
    if (!m_open)
        return; // a wrong password: the window closes
    if (description) {
        m_voucher.description = *description;
        setWindowTitle(captionFor(*description));
    }
    if (password) {
        m_voucher.password = *password;
        m_passwordTyped = true;
    }
    if (typed)
        putBackTypedRow(*typed);
}

void fis::putBackTypedRow(const TypedRow &typed)
{
    // The row of the line it was typed over; a line that is no longer
    // shown (deleted, or moved to another voucher) is typed as a new one.
    int16_t at = -1;
    // An empty reference never matches, so a row never saved is always typed again as a new line.
    for (int16_t r = 0; !typed.reference.isEmpty() && r < dclist1->ListCount(); ++r)
        if (dclist1->CaptionByName(r, QStringLiteral("refer")).toText() == typed.reference) {
            at = r;
            break;
        }
    // FindByName makes the matched row current.
    if (at >= 0)
        dclist1->FindByName(QStringLiteral("refer"), typed.reference, 0, true);
    else
        dclist1->UseKeys(kEnd, kCtrl); // the empty row for the next line
    rowEntered(dclist1->CurSat()); // remembers the amounts stored
    // On the matched row only the cells that had been changed are typed in again; on the new row
    // every cell is.
    for (int16_t c = 0; c < typed.cells.size() && c < int16_t(dclist1->ColsCount()); ++c)
        if (at < 0 || typed.changed.value(c))
            dclist1->Text(c, typed.cells.at(c));
    // The new row's reference is cleared, so its save stores a new line instead of writing over
    // one.
    if (at < 0)
        dclist1->TextByName(QStringLiteral("refer"), QString());
    // The account panel shows the account the row now holds, as it does
    // for a row entered.
    showAccountSummary(dclist1->TextByName(QStringLiteral("kod")));
    dclist1->Flash();
    // A VAT split waiting on the typed row moves with it to its new row.
    if (typed.vat) {
        m_pendingVat = typed.vat;
        m_pendingVatRow = dclist1->CurSat();
    }
}

// Returns whether the voucher closed. The header is saved first; a conflict or a locked month
// keeps the voucher open, unless the window is closing, when every path ends closed.
bool fis::CloseVoucher(bool windowClosing)
{
    if (!m_open)
        return true;
    const bool empty = m_voucher.debit.isZero() && m_voucher.credit.isZero();
    // The second argument is true only for an ordinary close of a voucher whose debit and credit
    // are both zero.
    const VoucherWriteResult saved = SaveVoucherHeader(m_voucher, !windowClosing && empty);
    if (!windowClosing && writeConflict(saved, false))
        return false;
    headerWriteMessage(saved);
    // The month locked now refuses the header: the voucher stays open as
    // it is, nothing written (closing the window still closes it).
    if (!windowClosing && saved.outcome == VoucherWrite::DateRefused) {
        dclist1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const bool balanced = m_voucher.debit == m_voucher.credit;
    // While the window closes nothing is asked: an unbalanced voucher only gets a reminder.
    if (windowClosing) {
        if (!balanced)
            MsgBox(QStringLiteral("Zidurara Fişinden Çıkıyorsunuz.\nFiş Bakiye Veriyor.Tekrar Düzeltmeyi Unutmayınız !"),
                   vbInformation | vbOKOnly, kTitle);
        m_open = false;
        return true;
    }
    if (!balanced) {
        // "Hayır" is the default: Enter keeps an unbalanced voucher open.
        const int answer = MsgBox(QStringLiteral("Fiş Bakiye Veriyor ?\nÇıkmak İstediginize Eminmisiniz?"),
                                  vbInformation | vbYesNo | vbDefaultButton2, kTitle);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (answer != vbYes) {
            dclist1->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // Back to the header state: grid cleared and locked, totals and account panel empty, the next
    // number proposed and focus in the type box.
    m_open = false;
    m_pendingVat.reset();
    m_pendingVatRow = -1;
    dclist1->Clear();
    m_linesNotShown = 0;
    dclist1->Editable(false);
    m_voucher = OpenVoucherState();
    showVoucherTotals();
    showAccountSummary(QString());
    Lsirano->clear();
    setWindowTitle(kCaption);
    setHeaderEnabled(true);
    TextBox1->setText(QString::number(ProposedVoucherNumber()));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Cleared so the next entry into the grid runs gridEntered and opens the next voucher.
    m_gridWasFocused = false;
    ComboBox1->setFocus();
    return true;
}

void fis::closeEvent(QCloseEvent *event)
{
    // m_closing is set before the save, so writeConflict does not reload the voucher and
    // gridEntered opens nothing while closing; the close is accepted in every case.
    m_closing = true;
    CloseVoucher(true);
    event->accept();
}

// --- The grid -------------------------------------------------------------------------

std::optional<Currency> fis::cellAmount(const QString &key) const
{
    // Reads the current row's cell by column name; nullopt means beyond the amount range.
    return amountOfText(dclist1->TextByName(key));
}

std::optional<Currency> fis::editedAmount() const
{
    // Reads the text in the cell editor, not the stored cell, and tells the user when it is beyond
    // the amount range.
    const std::optional<Currency> amount = amountOfText(dclist1->GetTextBox());
    if (!amount)
        MsgBox(kAmountTooLarge, vbExclamation | vbOKOnly, kTitle);
    return amount;
}

int fis::amountColumn(bool credit) const
{
    // Debit is column 3, or 4 with quantity tracking; credit is the one after, so with tracking
    // debit is 4 and credit 5.
    return (gQuantityTracking ? 4 : 3) + (credit ? 1 : 0);
}

void fis::rowEntered(int16_t row)
{
    if (!m_open)
        return;
    // A VAT split belongs to the row on which it was asked for.
    if (row != m_currentRow && m_pendingVatRow != row) {
        m_pendingVat.reset();
        m_pendingVatRow = -1;
    }
    m_currentRow = row;
    Lsirano->setText(QString::number(row + 1));
    showAccountSummary(dclist1->TextByName(QStringLiteral("kod")));
    // The row's amounts before any edit; the balancing keys Ctrl+K and Ctrl+F pass them with the
    // voucher totals.
    m_rememberedDebit = cellAmount(QStringLiteral("borc")).value_or(Currency());
    m_rememberedCredit = cellAmount(QStringLiteral("alacak")).value_or(Currency());
}

void fis::showAccountSummary(const QString &typed)
{
    // Everything is cleared first, so an empty, unknown or unsummed account leaves a blank panel
    // and a zero m_accountBalance for Ctrl+B.
    m_accountBalance = Currency();
    for (QLabel *l : {Label3, Label4, Label5, Label6, Label7})
        l->clear();
    Label1[4]->setText(QStringLiteral("Bakiye"));
    if (typed.isEmpty())
        return;
    const QString code = FormatAccountCode(typed);
    // SeekAccount positions gHesplanRs, whose kod and isim fields are read next.
    if (code.isEmpty() || !SeekAccount(code))
        return;
    Label3->setText(ReadField(gHesplanRs, QStringLiteral("kod")).toText());
    Label4->setText(ReadField(gHesplanRs, QStringLiteral("isim")).toText());
    Currency d, c, balance;
    if (!AccountLineSums(code, &d, &c, &balance))
        return;
    m_accountBalance = balance;
    Label5->setText(amountText(d));
    Label6->setText(amountText(c));
    // The balance is shown without sign; its side goes into the label of entry 4.
    Label7->setText(amountText(balance < Currency() ? -balance : balance));
    Label1[4]->setText(balance > Currency() ? QStringLiteral("Bakiye (Borç)")
                       : c.isZero() ? QStringLiteral("Bakiye")
                                    : QStringLiteral("Bakiye (Alacak)"));
}

// Hands the mode to the picker in gDialogResult and the text in gParameter, clears both
// afterwards, and puts a non-empty result into the cell editor; returns whether one came. yhesap
// is parented to the main window, every other picker to this one.
bool fis::pickInto(const QString &window, const QString &mode, const QString &param)
{
    gDialogResult = mode;
    gParameter = param;
    const bool shown = ShowModalWindow(window, window == QStringLiteral("yhesap") ? static_cast<QWidget *>(MainWindow()) : this);
    // A window that could not be shown gives no result, whatever gDialogResult holds.
    const QString r = shown ? gDialogResult : QString();
    gParameter.clear();
    gDialogResult.clear();
    if (r.isEmpty())
        return false;
    dclist1->SetTextBox(r);
    return true;
}

// Column 0 is checked as an account; in the credit column a row with a debit above zero answers
// true with an empty text, and otherwise the answer is whether the typed credit is some amount.
// Other columns get no answer here.
void fis::validateCell(int16_t col, const QString &, QString &txt)
{
    if (!m_open)
        return;
    if (col == 0) {
        validateAccount(txt);
        return;
    }
    if (col == amountColumn(true)) {
        if (cellAmount(QStringLiteral("borc")).value_or(Currency()) > Currency()) {
            dclist1->OnKosulReturn(true, QString());
            return;
        }
        // An amount beyond the range is some amount: the save refuses it.
        const std::optional<Currency> typed = amountOfText(txt);
        const bool some = !typed || *typed > Currency();
        dclist1->OnKosulReturn(some, txt);
    }
}

// Only an accepted account answers the grid, with the formatted code; the other branches open a
// picker, which puts its result into the editor.
void fis::validateAccount(QString &txt)
{
    const QString typed = txt;
    QString code;
    switch (ClassifyAccountCell(typed, &code)) {
    case AccountCellBranch::Accept:
        showAccountSummary(typed);
        dclist1->OnKosulReturn(true, code);
        return;
    case AccountCellBranch::PickByCode:
        pickInto(QStringLiteral("Muhpen"), QStringLiteral("xkodundan"), typed);
        return;
    case AccountCellBranch::PickByName:
        pickInto(QStringLiteral("Muhpen"), QStringLiteral("xicinden"), typed);
        return;
    case AccountCellBranch::NewAccount:
        pickInto(QStringLiteral("yhesap"), QString(), code);
        return;
    }
}

// Builds the line from the row's cells and saves it with the voucher; a cell beyond the amount
// range stops it before anything is written.
void fis::saveRow(int16_t row)
{
    if (!m_open)
        return;
    VoucherLine line;
    line.account = dclist1->TextByName(QStringLiteral("kod"));
    line.babs = dclist1->TextByName(QStringLiteral("babs"));
    line.description = dclist1->TextByName(QStringLiteral("aciklama"));
    if (gQuantityTracking)
        line.quantity = DigitsToNumber(dclist1->TextByName(QStringLiteral("mik")));
    const std::optional<Currency> debit = cellAmount(QStringLiteral("borc"));
    const std::optional<Currency> credit = cellAmount(QStringLiteral("alacak"));
    if (!debit || !credit) {
        MsgBox(kAmountTooLarge + QStringLiteral("\nSatır Kaydedilmedi."), vbExclamation | vbOKOnly,
               kTitle);
        return;
    }
    line.debit = *debit;
    line.credit = *credit;
    line.reference = dclist1->TextByName(QStringLiteral("refer"));
    const QString oto = dclist1->TextByName(QStringLiteral("oto"));
    // An empty oto cell is marker 255; otherwise its first character's code, capped at 255.
    line.marker = oto.isEmpty() ? 255 : uint8_t(std::min<int>(oto.at(0).unicode(), 255));
    line.order = int16_t(row + 1);
    std::optional<PendingVat> vat;
    // A VAT split is saved only with the row it was made on.
    if (m_pendingVatRow == row)
        vat = m_pendingVat;

    // The number before the save, for the message when the save renumbers the voucher.
    const int32_t before = m_voucher.number;
    VoucherLine vatLine;
    const VoucherWriteResult r = SaveVoucherLine(m_voucher, line, vat, vat ? &vatLine : nullptr);
    if (r.conflict()) {
        // Keeps what was typed, and which cells differ from the stored row, so showStoredVoucher
        // can put them back after reloading.
        TypedRow typed;
        for (int16_t c = 0; c < int16_t(dclist1->ColsCount()); ++c) {
            typed.cells << dclist1->Text(c);
            typed.changed << (dclist1->Text(c) != dclist1->Caption(row, c).toText());
        }
        typed.reference = line.reference;
        typed.vat = vat;
        writeConflict(r, false, &typed);
        return;
    }
    if (!r.saved()) {
        // A missing VAT account is told under a title of its own.
        const QString title = r.outcome == VoucherWrite::VatAccountMissing ? QStringLiteral("Tarvena") : kTitle;
        MsgBox(VoucherWriteMessage(r.outcome, m_voucher.number, before, vat ? vat->account : QString()),
               vbExclamation | vbOKOnly, title);
        return;
    }
    m_pendingVat.reset();
    m_pendingVatRow = -1;
    // The reference the save gave goes into the hidden column, so the next save of this row
    // updates the same line.
    dclist1->TextByName(QStringLiteral("refer"), line.reference);
    dclist1->OkUpdateData(row);
    showVoucherTotals();
    if (r.outcome == VoucherWrite::Renumbered) {
        {
            // Blocked so numberChanged does not run; m_typedNumber is set by hand right after.
            const QSignalBlocker block(TextBox1);
            TextBox1->setText(QString::number(m_voucher.number));
        }
        m_typedNumber = m_voucher.number;
        MsgBox(VoucherWriteMessage(r.outcome, m_voucher.number, r.previousNumber),
               vbInformation | vbOKOnly, kTitle);
    }
    if (vat) {
        // The VAT line goes in under its row, where the save put it, and
        // the list goes to its last row; the voucher is not read back. It
        // takes its row's order number plus one, which the next line may
        // hold too: read again, the voucher orders the two by side and
        // account, so the VAT line may then show below that line.
        insertLineRow(int16_t(row + 1), vatLine);
        showVoucherTotals();
        // -1 marks no row change yet: if UseKeys moves to another row, rowEntered sets it again;
        // if not, rowEntered is called directly.
        m_currentRow = -1;
        dclist1->UseKeys(kEnd, kCtrl);
        if (m_currentRow < 0) // the list scrolled without a row change
            rowEntered(dclist1->CurSat());
        return;
    }
    // With no VAT line the grid moves on to the next row.
    dclist1->MoveNext();
}

void fis::deleteRow(int16_t row)
{
    Q_UNUSED(row);
    if (!m_open || !dclist1->Editable() || m_voucher.readOnly())
        return;
    const QString account = dclist1->TextByName(QStringLiteral("kod"));
    if (account.isEmpty())
        return;
    if (MsgBox(QStringLiteral("Kayıt Silinecek. Eminmisiniz ?"), vbYesNo, kTitle) != vbYes)
        return;
    const QString reference = dclist1->TextByName(QStringLiteral("refer"));
    // A row with no reference was never stored, so nothing is deleted and the row stays.
    if (SeekAccount(account) && !reference.isEmpty()) {
        const VoucherWriteResult r = DeleteVoucherLine(m_voucher, reference);
        if (writeConflict(r, true))
            return;
        if (r.saved())
            dclist1->OperasyonDeleteReturn(true);
        else if (!writeRefused(r) && (SeekVoucherLine(reference) || LastMoveFailed(gFistraRs)))
            MsgBox(WriteFailureText(gDatabase, QStringLiteral("silinemedi")), vbOKOnly, kTitle);
        // Refused (said so above), or a row whose line is not
        // stored (never written): the row and the totals stay.
    }
    showVoucherTotals();
}

// Returns false on a conflict or a refusal, so F7 leaves the voucher open; otherwise true, a
// failed delete included, and F7 then closes it.
bool fis::deleteWholeVoucher()
{
    const LoadingCursor hourglass;
    bool missing = false;
    const VoucherWriteResult r = DeleteWholeVoucher(m_voucher, &missing);
    if (writeConflict(r, true) || writeRefused(r))
        return false;
    if (!r.saved())
        MsgBox(WriteFailureText(gDatabase, QStringLiteral("silinemedi")), vbOKOnly, kTitle);
    // missing reports lines whose account code is not in the account plan.
    if (missing)
        MsgBox(QStringLiteral("Hesap Kodu Tanımlı Olmayan Kayıtlar Var"), vbExclamation | vbOKOnly, kTitle);
    showVoucherTotals();
    return true;
}

void fis::editDescription()
{
    // The panel starts with the description the voucher holds now.
    Text1->setText(m_voucher.description);
    Picture1->show();
    Picture1->raise();
    Text1->setFocus();
}

void fis::editPassword()
{
    // The prompt starts empty: a stored password is never shown.
    gParameter.clear();
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("pasbox"), this);
    const QString answer = gDialogResult;
    gDialogResult.clear();
    gParameter.clear();
    // An answer of the single character 1 means the prompt was cancelled: the password stays.
    if (answer == QString(QChar(1)))
        return;
    try {
        // An empty answer removes the password; otherwise only the first 8 characters are hashed
        // and stored.
        m_voucher.password = answer.isEmpty() ? QString() : HashVoucherPassword(answer.left(8));
        m_passwordTyped = true;
    } catch (const std::runtime_error &) {
        // No hash could be made: the voucher keeps the password it had.
        MsgBox(QStringLiteral("Şifre Kaydedilemedi."), vbExclamation | vbOKOnly, kTitle);
    }
}

void fis::putAmount(const QString &column, Currency amount)
{
    // Zero goes in as an empty cell, which reads back as no amount.
    dclist1->TextByName(column, amount.isZero() ? QString() : amount.toText());
}

// With no rule for the account and month, the kdvayr window gets the typed amount and its result
// goes into the editor. With a rule, the typed gross is split: the base goes into the editor and
// the VAT waits for this row, for saveRow to store as a line of its own.
void fis::vatSplit()
{
    const QString account = dclist1->Text(0);
    const VatSplitRule rule = LookUpVatSplitRule(account, m_voucher.date.month());
    if (rule.status == VatRuleStatus::NoRule) {
        m_pendingVat.reset();
        m_pendingVatRow = -1;
        const std::optional<Currency> typed = editedAmount();
        if (!typed)
            return;
        gParameter = typed->toText();
        gDialogResult.clear();
        ShowModalWindow(QStringLiteral("kdvayr"), this);
        const QString r = gDialogResult;
        gDialogResult.clear();
        gParameter.clear();
        if (!r.isEmpty())
            dclist1->SetTextBox(r);
        return;
    }
    // A missing VAT account is said now, while the amount is still whole.
    if (ReportVatSplitRule(rule))
        return;
    const std::optional<Currency> gross = editedAmount();
    if (!gross)
        return;
    // SplitVat rounds to gAmountDecimals; a nullopt leaves the editor as it is.
    const std::optional<VatSplit> split = SplitVat(*gross, rule.ratePercent, gAmountDecimals);
    if (!split)
        return;
    dclist1->SetTextBox(split->base.toText());
    m_pendingVat = PendingVat{rule.vatAccount, split->vat};
    m_pendingVatRow = dclist1->CurSat();
}

// The sheet F8 prints: the grid's rows, unless some lines could not be shown, in which case all
// lines are read from the database (the grid is used if that read fails).
VoucherControlSheet fis::controlSheet() const
{
    VoucherControlSheet sheet;
    sheet.number = m_voucher.number;
    sheet.dateText = TextBox2->text();
    sheet.description = m_voucher.description;
    sheet.printDate = QDate::currentDate();
    sheet.quantityTracking = gQuantityTracking;
    std::vector<VoucherLine> lines;
    if (m_linesNotShown > 0 && ReadVoucherLines(m_voucher.number, lines)) {
        // The grid holds only the first lines: the sheet takes them all,
        // in the grid's order and texts.
        for (const VoucherLine &l : lines) {
            VoucherControlRow row;
            row.account = l.account;
            row.description = l.description;
            if (gQuantityTracking)
                row.quantity = QString::number(l.quantity, 'g', 15);
            row.debit = l.debit.toText();
            row.credit = l.credit.toText();
            sheet.rows.push_back(row);
        }
        return sheet;
    }
    // Grid columns by index: 0 account, 2 description, 3 quantity with tracking, then debit and
    // credit.
    const int16_t amounts = gQuantityTracking ? 4 : 3;
    for (int16_t r = 0; r < dclist1->ListCount(); ++r) {
        VoucherControlRow row;
        row.account = dclist1->Caption(r, 0).toText();
        row.description = dclist1->Caption(r, 2).toText();
        if (gQuantityTracking)
            row.quantity = dclist1->Caption(r, 3).toText();
        row.debit = dclist1->Caption(r, amounts).toText();
        row.credit = dclist1->Caption(r, int16_t(amounts + 1)).toText();
        sheet.rows.push_back(row);
    }
    return sheet;
}

void fis::gridKey(int16_t &key, int16_t &shift, int16_t &)
{
    if (!m_open)
        return;
    // Modal windows and the close below can run events; self tells whether the window still exists
    // after them.
    QPointer<fis> self(this);
    const uint8_t mode = dclist1->CurrentMode();
    const int16_t col = dclist1->CurrentCol();
    const bool plain = shift == 0;
    auto readOnlyNotice = [] {
        MsgBox(VoucherWriteMessage(VoucherWrite::ReadOnly), vbInformation | vbOKOnly, kTitle);
    };

    // F7 in browse mode deletes the whole voucher after a question, then turns into Escape, which
    // the branch further down takes as a close.
    if (key == kF7 && plain && mode == 1) {
        if (m_voucher.readOnly()) {
            readOnlyNotice();
            key = 0;
            return;
        }
        if (MsgBox(QStringLiteral("Bu Fiş Tamamen Silinecek. Eminmisiniz ?"), vbQuestion | vbYesNo, kTitle)
            != vbYes) {
            key = 0;
            return;
        }
        // A voucher another computer changed stays open as stored now; one
        // refused (the month locked, a kept line without an amount) as it is.
        if (!deleteWholeVoucher()) {
            key = 0;
            return;
        }
        key = kEsc;
    }
    // F9 opens hesmak; its result goes into the editor only in edit mode.
    if (key == kF9 && plain) {
        gDialogResult.clear();
        ShowModalWindow(QStringLiteral("hesmak"), this);
        const QString r = gDialogResult;
        gDialogResult.clear();
        if (!r.isEmpty() && dclist1->CurrentMode() == 2)
            dclist1->SetTextBox(r);
    }
    // F3 on the account column opens icmal for the typed account.
    if (key == kF3 && plain && col == 0) {
        gParameter = dclist1->Text(0);
        ShowModalWindow(QStringLiteral("icmal"), this);
        gParameter.clear();
    }
    if (key == kF2 && plain && col == 0) {
        if (m_voucher.readOnly()) {
            readOnlyNotice();
            key = 0;
            return;
        }
        // Switching to edit mode first lets the picked account land in the editor.
        if (dclist1->CurrentMode() == 1)
            dclist1->ChngMode(2, dclist1->windowRow());
        pickInto(QStringLiteral("Muhpen"), QString(), dclist1->Text(0));
        key = 0;
        return;
    }
    // F5 or Escape in browse mode closes the voucher, after pending events and only if the window
    // still exists.
    if (mode == 1 && ((key == kF5 && plain) || key == kEsc)) {
        key = 0;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (self)
            CloseVoucher(false);
        return;
    }
    // F4 opens muvpen for the account; a chosen voucher number opens in another voucher window.
    if (key == kF4 && plain) {
        gParameter = dclist1->Text(0);
        gDialogResult.clear();
        ShowModalWindow(QStringLiteral("muvpen"), this);
        const QString r = gDialogResult;
        gDialogResult.clear();
        gParameter.clear();
        if (DigitsToNumber(r) > 0)
            ShowChildWindow(QStringLiteral("fis"), MainWindow(), r);
        return;
    }
    // F8 prints only when some amount is on either side.
    if (key == kF8 && plain) {
        if (m_voucher.debit > Currency() || m_voucher.credit > Currency())
            PrintVoucher(this, [this] { return controlSheet(); });
        return;
    }
    if (key == 'A' && shift == kCtrl) {
        editDescription();
        key = 0;
        return;
    }
    if (shift == kCtrl && key >= '0' && key <= '9' && col == 1 && mode == 2) {
        // Ctrl+1 to Ctrl+9 take descriptions 0 to 8 and Ctrl+0 takes 9, only in column 1 while
        // editing.
        const int i = key == '0' ? 9 : key - '1';
        if (i < gAutoDescriptions.size())
            dclist1->SetTextBox(gAutoDescriptions.at(i));
    }
    if (key == 'P' && shift == kCtrl) {
        editPassword();
        key = 0;
        return;
    }
    // The keys below work only while a cell is being edited (mode 2).
    if (dclist1->CurrentMode() != 2)
        return;
    if (shift == kShift && key >= kF1 && key <= kF10) {
        // Shift+F1 to Shift+F10 open otom with template number 1 to 10 (Shift+F3 gives "3"); only
        // Shift+F1 is swallowed afterwards.
        gParameter = QString::number(key - kF1 + 1);
        gDialogResult.clear();
        ShowModalWindow(QStringLiteral("otom"), this);
        const QString r = gDialogResult;
        gDialogResult.clear();
        gParameter.clear();
        if (!r.isEmpty())
            dclist1->SetTextBox(r);
        if (key == kF1)
            key = 0;
    } else if (key == 'S' && shift == kCtrl) {
        vatSplit();
        key = 0;
    } else if (key == 'K' && shift == kCtrl) {
        // Ctrl+K fills the row with a cash line: its account, the amount on the side it needs, the
        // other side cleared, and its description.
        const CashLine cash = CashBalancingLine(m_voucher.debit, m_voucher.credit, m_rememberedDebit,
                                                m_rememberedCredit);
        if (cash.amount.needed) {
            dclist1->TextByName(QStringLiteral("kod"), cash.account);
            const bool debit = cash.amount.side == VoucherSide::Debit;
            putAmount(debit ? QStringLiteral("borc") : QStringLiteral("alacak"), cash.amount.amount);
            putAmount(debit ? QStringLiteral("alacak") : QStringLiteral("borc"), Currency());
            dclist1->TextByName(QStringLiteral("aciklama"), cash.description);
        }
        key = 0;
    } else if (key == 'F' && shift == kCtrl) {
        // Ctrl+F puts the amount that balances the voucher on the side it needs and clears the
        // other.
        const BalancingAmount b = VoucherBalancingAmount(m_voucher.debit, m_voucher.credit,
                                                         m_rememberedDebit, m_rememberedCredit);
        if (b.needed) {
            const bool debit = b.side == VoucherSide::Debit;
            putAmount(debit ? QStringLiteral("borc") : QStringLiteral("alacak"), b.amount);
            putAmount(debit ? QStringLiteral("alacak") : QStringLiteral("borc"), Currency());
        }
        key = 0;
    } else if ((key == 'D' || key == 'B') && shift == kCtrl) {
        // Ctrl+D shows the summary of the typed account; Ctrl+B also puts in the amount that
        // closes the m_accountBalance just read.
        showAccountSummary(dclist1->Text(0));
        if (key == 'B') {
            const BalancingAmount b = AccountClosingAmount(m_accountBalance, Currency());
            if (b.needed) {
                const bool debit = b.side == VoucherSide::Debit;
                putAmount(debit ? QStringLiteral("borc") : QStringLiteral("alacak"), b.amount);
                putAmount(debit ? QStringLiteral("alacak") : QStringLiteral("borc"), Currency());
            }
        }
        key = 0;
    } else if (key == 'S' && shift == kAlt) {
        if (const std::optional<Currency> typed = editedAmount()) {
            gParameter = typed->toText();
            gDialogResult = QStringLiteral("matrahyap");
            ShowModalWindow(QStringLiteral("kdvayr"), this);
            // The mode sent back unchanged means nothing was chosen in kdvayr.
            const QString r = gDialogResult == QStringLiteral("matrahyap") ? QString() : gDialogResult;
            gDialogResult.clear();
            gParameter.clear();
            if (!r.isEmpty())
                dclist1->SetTextBox(r);
        }
        key = 0;
    }
    // The editor flashes only if the window still exists and editing goes on.
    if (self && dclist1->CurrentMode() == 2)
        dclist1->Flash();
}
