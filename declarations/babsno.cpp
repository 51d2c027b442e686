// The BA/BS code dialog; see the header.
#include "declarations/babsno.h"

#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/RecordHelpers.h"
#include "declarations/BabsCode.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Key codes as xtext's KeyDown hands them over; boxKey compares against them and sets the key to 0
// so the box does nothing more with it.
constexpr int16_t kEsc = 27;
constexpr int16_t kF2 = 113;

// Indexes into xtext1, in the same order as the rows of the boxes table below, so row i of that
// table sets up box i. The Label1 indexes do not follow this order: label 4 is the side combo's
// caption and label 5 is the country's.
enum Box { kCode = 0, kAccount = 1, kTax = 2, kDocument = 3, kCountry = 4 };

const QString kNotFound = QStringLiteral("Muavin Hesap Bulunamadı.");

// A fixed-size tool window with only a title and a close button, so it can be neither minimized
// nor resized.
constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint
                                        | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                        | Qt::WindowCloseButtonHint;

// Every refusal and failure of the dialog goes through this one exclamation box with a single OK
// button.
void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

} // namespace

babsno::babsno(QWidget *owner) : QDialog(owner, kToolWindow)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("babsno"));
    setWindowTitle(QStringLiteral(" BA/BS  sorgulaması"));
    setFixedSize(468, 239);

    QFont labelFont = font();
    labelFont.setBold(true);
    // The index is the slot in Label1, not the position in this table; each y sits two pixels
    // below its box's y, so a caption lines up with its control.
    const struct {
        int index;
        const char16_t *caption;
        int y;
    } labels[] = {{4, u"Ba / Bs Takip Seçeneği", 6},  {0, u"Ba/Bs Takip Kodu", 30},
                  {1, u"Müşteri Hesap Kodu", 58},     {2, u"Müşteri Vergi / TC No", 86},
                  {3, u"Müşteri Evrak No", 114},      {5, u"Ülke Kodu", 140}};
    for (const auto &l : labels) {
        auto *label = new QLabel(QString::fromUtf16(l.caption), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(l.index));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(labelFont);
        label->setGeometry(4, l.y, 162, 21);
        Label1[size_t(l.index)] = label;
    }

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(172, 4, 185, 23);
    ComboBox1->addItems({QStringLiteral("BS raporuna dahil"), QStringLiteral("BA raporuna dahil")});
    ComboBox1->setCurrentIndex(0);
    ComboBox1->installEventFilter(this);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComposeBabsCode(); });

    // Rows in Box order (code, account, tax, document, country); max goes to the box's max
    // property, for example 11 for the tax box and 3 for the country box. Only the code box has
    // auto-select off.
    const struct {
        int y, width, max;
        bool autoSelect;
    } boxes[] = {{28, 259, 40, false}, {56, 189, 15, true}, {84, 189, 11, true},
                 {112, 189, 21, true}, {138, 53, 3, true}};
    for (int i = 0; i < 5; ++i) {
        auto *box = new xtext(this);
        box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("0")},
                             {QStringLiteral("max"), QString::number(boxes[i].max)},
                             {QStringLiteral("xtextautoselect"),
                              boxes[i].autoSelect ? QStringLiteral("True") : QStringLiteral("False")}});
        box->setGeometry(172, boxes[i].y, boxes[i].width, 25);
        // Each box passes its own index, so boxKey can let F2 open the picker from the account box
        // alone.
        connect(box, &xtext::KeyDown, this, [this, i](int16_t &key, int16_t &) { boxKey(i, key); });
        xtext1[size_t(i)] = box;
    }
    // The user never types the code; ComposeBabsCode writes it.
    xtext1[kCode]->Enabled(false);
    // Only the side, the account and the document take part in the code, so only their changes
    // recompose it; the tax and country boxes do not.
    connect(xtext1[kAccount], &xtext::Change, this, [this] { ComposeBabsCode(); });
    connect(xtext1[kDocument], &xtext::Change, this, [this] { ComposeBabsCode(); });

    Command3 = new QPushButton(QStringLiteral("..."), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(364, 58, 23, 23);
    Command3->setAutoDefault(false);
    // With no focus the picker button leaves the focus in the account box, so clicking it does not
    // make focusChanged run accountLeft before the picker opens.
    Command3->setFocusPolicy(Qt::NoFocus);
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFrameShape(QFrame::Box);
    Label2->setGeometry(6, 166, 457, 19);

    QFont buttonFont = font();
    buttonFont.setBold(true);
    buttonFont.setPointSizeF(9.75);
    Command2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(30, 192, 123, 33);
    Command2->setFont(buttonFont);
    Command2->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
    Command1 = new QPushButton(QStringLiteral("Tamam"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(330, 190, 123, 33);
    Command1->setFont(buttonFont);
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // The disabled code box and the picker button are left out of the tab chain.
    setTabOrder(ComboBox1, xtext1[kAccount]);
    setTabOrder(xtext1[kAccount], xtext1[kTax]);
    setTabOrder(xtext1[kTax], xtext1[kDocument]);
    setTabOrder(xtext1[kDocument], xtext1[kCountry]);
    setTabOrder(xtext1[kCountry], Command1);
    setTabOrder(Command1, Command2);

    // The note handed over is read back as a tracking code.
    const BabsCodeParts parts = ReadBabsCode(gDialogResult);
    // When the note reads as a code, the side, account and document are filled from it; setting
    // the texts fires Change and recomposes the code.
    if (parts.read) {
        ComboBox1->setCurrentIndex(parts.bsSide ? 0 : 1);
        xtext1[kAccount]->Text(parts.account);
        xtext1[kDocument]->Text(parts.document);
    }
    // The account text is kept as typed here, unlike accountLeft, which replaces it with the
    // stored kod; only the tax number, name and country come from the record.
    const QString account = xtext1[kAccount]->Text().trimmed();
    if (!account.isEmpty() && SeekAccount(FormatAccountCode(account))) {
        xtext1[kTax]->Text(ReadField(gHesplanRs, QStringLiteral("tcno")).toText());
        Label2->setText(ReadField(gHesplanRs, QStringLiteral("isim")).toText());
        xtext1[kCountry]->Text(ReadField(gHesplanRs, QStringLiteral("ulke")).toText());
    }
    // Cleared so that closing the dialog any way but Tamam leaves it empty; Command1_Click sets it
    // again.
    gDialogResult.clear();
    ComposeBabsCode();

    // The focus starts in the combo, so m_inAccount stays false until the account box first takes
    // the focus.
    m_focusWatch.follow(this, &babsno::focusChanged);
    ComboBox1->setFocus();
}

babsno::~babsno() = default;

void babsno::ComposeBabsCode()
{
    // xtext1 starts as nulls, so a call made before the boxes exist returns without writing
    // anything.
    if (!xtext1[kCode])
        return;
    // The side is taken from the combo text's prefix: "BS raporuna dahil" gives true and "BA
    // raporuna dahil" false. The account and document texts are passed untrimmed to the free
    // function of the same name.
    xtext1[kCode]->Text(::ComposeBabsCode(ComboBox1->currentText().startsWith(u"BS"),
                                          xtext1[kAccount]->Text(), xtext1[kDocument]->Text()));
}

void babsno::reject()
{
    // Vazgeç, Esc and the close button all come here, so each of them leaves gDialogResult empty.
    gDialogResult.clear();
    QDialog::reject();
}

bool babsno::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the combo moves to the account box's inner editor instead of reaching a button;
        // Esc closes the dialog. Every other key goes on to the combo.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            xtext1[kAccount]->Text1()->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void babsno::boxKey(int index, int16_t &key)
{
    // Setting the key to 0 consumes it. F2 opens the picker only from the account box and is
    // passed on in the other boxes.
    if (key == kEsc) {
        key = 0;
        reject();
    } else if (key == kF2 && index == kAccount) {
        key = 0;
        Command3_Click();
    }
}

// Leaving the account box counts only when another control of the dialog
// takes the focus; a message box or the picker coming and going does not.
void babsno::focusChanged(QWidget *, QWidget *now)
{
    // No widget gets the focus when it leaves the application; that case changes nothing.
    if (!now)
        return;
    // The xtext holds an inner editor, so the focus landing inside it counts as being in the
    // account box too.
    if (now == xtext1[kAccount] || xtext1[kAccount]->isAncestorOf(now)) {
        m_inAccount = true;
        return;
    }
    if (m_inAccount && isAncestorOf(now)) {
        m_inAccount = false;
        accountLeft();
    }
}

void babsno::accountLeft()
{
    // Leaving with a found account replaces the typed text with the stored kod and overwrites the
    // tax and country boxes with what is stored. With no account, the box is emptied, which
    // through Change recomposes the code without an account.
    const QString code = FormatAccountCode(xtext1[kAccount]->Text().trimmed());
    if (!code.isEmpty() && SeekAccount(code)) {
        Label2->setText(ReadField(gHesplanRs, QStringLiteral("isim")).toText());
        xtext1[kAccount]->Text(ReadField(gHesplanRs, QStringLiteral("kod")).toText());
        xtext1[kTax]->Text(ReadField(gHesplanRs, QStringLiteral("tcno")).toText());
        xtext1[kCountry]->Text(ReadField(gHesplanRs, QStringLiteral("ulke")).toText());
    } else {
        Label2->setText(kNotFound);
        xtext1[kAccount]->Text(QString());
    }
}

void babsno::Command3_Click()
{
    m_inAccount = false; // the picker's answer replaces the box as it is
    // gDialogResult and gParameter carry the exchange with the "Muhpen" window: they are cleared
    // before so an older value is not taken as its answer. Picking nothing empties the account
    // box. gDialogResult is cleared again so the answer does not remain as this dialog's result.
    gDialogResult.clear();
    gParameter.clear();
    ShowModalWindow(QStringLiteral("Muhpen"), this);
    xtext1[kAccount]->Text(gDialogResult);
    gDialogResult.clear();
    xtext1[kAccount]->Text1()->setFocus();
    m_inAccount = true;
}

void babsno::refuse(const QString &message, int box)
{
    warn(message);
    xtext1[size_t(box)]->Text1()->setFocus();
}

bool babsno::hasNoSubAccounts(const QString &code)
{
    // The account found in Command1_Click's first step is among those counted, so exactly 1 passes
    // and any larger count means other accounts begin with the same code.
    const int count = AccountsBeginningWith(gDatabase, code);
    if (count < 0)
        return false; // the query failed and said so: no code without the test
    if (count == 0) {
        warn(QStringLiteral("İlgili müşteri hesabı bulunamadı.")); // gone since step 1
        return false;
    }
    if (count > 1) {
        warn(QStringLiteral("Hesabın Alt Seviyeleri var\r\nMuavin hesap giriniz."));
        return false;
    }
    return true;
}

void babsno::Command1_Click()
{
    // The checks run in this order and stop at the first failure, with the focus in the box
    // concerned: the account exists, it has no sub-accounts, the tax number has at least 10
    // characters, the document is filled, and the country case below.
    const QString code = FormatAccountCode(xtext1[kAccount]->Text().trimmed());
    if (code.isEmpty() || !SeekAccount(code)) {
        refuse(QStringLiteral("İlgili müşteri hesabı bulunamadı."), kAccount);
        return;
    }
    if (!hasNoSubAccounts(code)) {
        xtext1[kAccount]->Text1()->setFocus();
        return;
    }
    // Counted after trimming: a 10-character tax number or an 11-character identity number passes,
    // "123456789" does not.
    if (xtext1[kTax]->Text().trimmed().size() < 10) {
        refuse(QStringLiteral("Müşteri Vergi veya TC. no hatalı"), kTax);
        return;
    }
    if (xtext1[kDocument]->Text().trimmed().isEmpty()) {
        refuse(QStringLiteral("İlgili müşteriye ait evrak no girilmemiş"), kDocument);
        return;
    }
    // A number beginning with these ten characters is cut to exactly them (for example
    // "22222222221" becomes "2222222222") and then needs a country code of exactly three
    // characters after trimming.
    if (xtext1[kTax]->Text().trimmed().startsWith(QStringLiteral("2222222222"))) {
        xtext1[kTax]->Text(QStringLiteral("2222222222"));
        if (xtext1[kCountry]->Text().trimmed().size() != 3) {
            refuse(QStringLiteral("Yabancı Müşterilerin ülke kodu girilmelidir."), kCountry);
            return;
        }
    }

    ComposeBabsCode();
    // One edit of the account's record for both numbers, only when one
    // differs from what is stored.
    const QString tax = xtext1[kTax]->Text().trimmed();
    const QString country = xtext1[kCountry]->Text().trimmed();
    // The record is sought again so that gHesplanRs stands on the account before its fields are
    // compared and edited.
    if (SeekAccount(code)) {
        const bool taxDiffers = ReadField(gHesplanRs, QStringLiteral("tcno")).toText() != tax;
        const bool countryDiffers =
            ReadField(gHesplanRs, QStringLiteral("ulke")).toText() != country;
        if (taxDiffers || countryDiffers) {
            // Each step runs only when the one before it succeeded; a failure before the update
            // cancels the edit so the record is not left being edited. Any failure gives a single
            // warning, and the dialog still returns the code.
            bool stored = TryEdit(gHesplanRs);
            if (stored && taxDiffers)
                stored = gHesplanRs->setField(QStringLiteral("tcno"), tax);
            if (stored && countryDiffers)
                stored = gHesplanRs->setField(QStringLiteral("ulke"), country);
            if (stored)
                stored = TryUpdate(gHesplanRs);
            else
                gHesplanRs->cancelUpdate();
            if (!stored)
                warn(QStringLiteral("Hesap Planında veri güncellemesi yapılamadı"));
        }
    } else {
        warn(QStringLiteral("Hesap Planında veri güncellemesi yapılamadı"));
    }
    // The same code goes both to the clipboard and to gDialogResult for the opener.
    const QString result = xtext1[kCode]->Text();
    QApplication::clipboard()->setText(result);
    gDialogResult = result;
    accept();
}
