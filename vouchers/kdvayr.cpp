// The VAT calculator window; see the header.
#include "vouchers/kdvayr.h"

#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "core/LeadingNumber.h"
#include "core/ProgramState.h"
#include "platform/Colors.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Key codes as xtext's KeyDown signal hands them over.
constexpr int16_t kEsc = 27;
constexpr int16_t kF7 = 118;

// A fixed-size dialog that shows only a title and a close box.
constexpr Qt::WindowFlags kFixedDialog = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                         | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowCloseButtonHint;

// A slot's rate as a plain number: 18, 8.5, 0.
QString rateText(float rate)
{
    // Seven significant digits in 'g' form drop trailing zeros and float noise: 18.0f gives "18",
    // 8.5f gives "8.5", and 0.1f gives "0.1".
    return QString::number(double(rate), 'g', 7);
}

} // namespace

kdvayr::kdvayr(QWidget *owner) : QDialog(owner, kFixedDialog)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("kdvayr"));
    setWindowTitle(QStringLiteral("Kdv Ayırma"));
    setFixedSize(370, 330);

    for (int i = 0; i < 3; ++i) {
        Shape1[size_t(i)] = new QFrame(this);
        Shape1[size_t(i)]->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        Shape1[size_t(i)]->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    Shape1[0]->setGeometry(8, 8, 354, 44);
    Shape1[1]->setGeometry(8, 58, 354, 172);
    Shape1[2]->setGeometry(8, 236, 354, 40);

    // Clamped to 0..4. The same clamp is used in Command1_Click, so the boxes and the computation
    // round alike.
    const int decimals = std::clamp<int>(gAmountDecimals, 0, 4);
    for (int i = 0; i < 7; ++i) {
        auto *box = new xtext(this);
        box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        // The rate up to 99 without groups; the slots and the total as
        // amounts, shown only.
        box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                             {QStringLiteral("max"), i == 0 ? QStringLiteral("99")
                                                            : QStringLiteral("999999999999999")},
                             {QStringLiteral("xtextonda"), QString::number(decimals)},
                             {QStringLiteral("xtextgrup"), i == 0 ? QStringLiteral("0")
                                                                  : QStringLiteral("3")},
                             {QStringLiteral("xtextlock"), i == 0 ? QStringLiteral("0")
                                                                  : QStringLiteral("1")}});
        box->Colors(int32_t(gColors.GridActiveBack), int32_t(gColors.GridActiveFore),
                    int32_t(gColors.GridRowBack), int32_t(gColors.GridFore));
        // Every box sends its keys to keyDown whatever the Shift state, so Esc and F7 work from
        // any box.
        connect(box, &xtext::KeyDown, this, [this](int16_t &key, int16_t &) { keyDown(key); });
        // The filter records which box last had the focus, because Tamam acts on that box.
        box->Text1()->installEventFilter(this);
        xtext1[size_t(i)] = box;
        Label1[size_t(i)] = new QLabel(this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    }
    Label1[6]->setText(QStringLiteral("Ayrılacak K.D.V.Oranı"));
    Label1[6]->setGeometry(16, 18, 200, 24);
    xtext1[0]->setGeometry(232, 18, 120, 24);
    // Each slot's label and box share a 32 px row starting at y 68. Label index i goes with box
    // index i + 1.
    for (int i = 0; i < kVatSlots; ++i) {
        const int y = 68 + i * 32;
        Label1[size_t(i)]->setGeometry(16, y, 200, 24);
        xtext1[size_t(i + 1)]->setGeometry(232, y, 120, 24);
    }
    Label1[5]->setText(QStringLiteral("TOPLAM K.D.V."));
    Label1[5]->setGeometry(16, 244, 200, 24);
    xtext1[6]->setGeometry(232, 244, 120, 24);

    Command1 = new QPushButton(QStringLiteral("Tamam"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(150, 288, 100, 32);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(258, 288, 100, 32);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    setTabOrder(xtext1[6], Command1);
    setTabOrder(Command1, Command2);

    ApplyWindowLook(this);
    for (QFrame *f : Shape1) {
        QPalette p = f->palette();
        p.setColor(QPalette::WindowText, colorFromOle(gColors.FrameBorder));
        f->setPalette(p);
    }

    // The amount is the leading number of the cell's text. Text with no leading number gives a
    // zero amount.
    m_amount = Currency::fromText(LeadingNumberText(gParameter)).value_or(Currency());
    // gDialogResult is read only here, as the mode flag, before ShowSlots. Tamam and Vazgeç clear
    // it before writing the answer.
    if (gDialogResult == QLatin1String("matrahyap")) {
        setWindowTitle(QStringLiteral("Kdv'den Matraha Dönüşüm"));
        m_mode = VatMode::BaseFromVat;
    }
    ShowSlots();
    xtext1[0]->Text1()->setFocus();
}

void kdvayr::ShowSlots()
{
    const bool base = m_mode == VatMode::BaseFromVat;
    // Only the base mode renames the captions; the split captions are set in the constructor.
    if (base) {
        Label1[5]->setText(QStringLiteral("Toplam Matrah"));
        Label1[6]->setText(QStringLiteral("Matrahı Bulunacak K.D.V. Oranı"));
    }
    // The slots live in program-wide arrays for each mode, so their amounts remain from one
    // opening of the window to the next.
    const auto &rates = base ? gBaseRates : gVatSplitRates;
    const auto &totals = base ? gBaseTotals : gVatSplitTotals;
    for (int i = 0; i < kVatSlots; ++i) {
        xtext1[size_t(i + 1)]->Value(FieldValue(totals[size_t(i)]));
        Label1[size_t(i)]->setText((base ? QStringLiteral("Matrah %") : QStringLiteral("K.D.V. %"))
                                   + rateText(rates[size_t(i)]));
    }
    xtext1[6]->Value(FieldValue(VatSlotsTotal(m_mode)));
}

bool kdvayr::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 7; ++i) {
        if (watched != xtext1[size_t(i)]->Text1())
            continue;
        // Clicking Tamam moves the focus to a button, not to a box, so m_lastBox still names the
        // box used before the click.
        if (event->type() == QEvent::FocusIn)
            m_lastBox = i;
        // Enter in the rate box computes: the rate is what was just typed.
        if (i == 0 && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Command1_Click();
                // The key is consumed so that the dialog does not act on Enter a second time.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void kdvayr::keyDown(int16_t &key)
{
    if (key == kEsc) {
        key = 0;
        // Esc answers like Vazgeç. F7 empties the current mode's slots and redraws them.
        Command2_Click();
    } else if (key == kF7) {
        key = 0;
        ClearVatSlots(m_mode);
        ShowSlots();
    }
}

void kdvayr::Command1_Click()
{
    gDialogResult.clear();
    const int decimals = std::clamp<int>(gAmountDecimals, 0, 4);
    // In the rate box the result is computed from the opening amount and the typed rate. It is
    // kept even when a message reports an overflow or a full slot.
    if (m_lastBox == 0) {
        const double rate = xtext1[0]->Value().toDouble();
        const VatComputation c = ComputeVat(m_mode, m_amount, rate, decimals);
        gDialogResult = c.result;
        if (c.overflow)
            MsgBox(QStringLiteral("Hesaplanan Tutar Çok Büyük."), vbExclamation | vbOKOnly,
                   QStringLiteral("Tarvena"));
        else if (c.slotFull)
            MsgBox(m_mode == VatMode::Split ? QStringLiteral("Kdv Ayırma Slotunda Boş Yer Bulunamadı.")
                                            : QStringLiteral("Matrah Bulma Slotunda Boş Yer Bulunamadı."),
                   vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
    } else if (m_lastBox <= kVatSlots) {
        // Boxes 1 to kVatSlots map to slots 0 to kVatSlots - 1. Any higher index, which can only
        // be the total box, takes the total.
        gDialogResult = TakeVatSlot(m_mode, m_lastBox - 1);
    } else {
        gDialogResult = TakeVatTotal(m_mode);
    }
    // Marks the dialog as answered so that closeEvent, if it follows, keeps the answer.
    m_answered = true;
    accept();
}

void kdvayr::Command2_Click()
{
    gDialogResult.clear();
    m_answered = true;
    reject();
}

void kdvayr::closeEvent(QCloseEvent *event)
{
    // The close box answers nothing.
    if (!m_answered)
        gDialogResult.clear();
    // The close is never refused.
    QDialog::closeEvent(event);
}
