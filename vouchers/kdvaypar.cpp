// The automatic VAT-split settings window; see the header.
#include "vouchers/kdvaypar.h"

#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/SystemHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "vouchers/VatSplitRules.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Indexes into xtext1: the account box is 0 and the rate box is 2. The months fill every other
// index through monthBox, so all fourteen boxes get created.
constexpr int kAccountBox = 0;
constexpr int kRateBox = 2;
constexpr int16_t kEsc = 27;
constexpr int16_t kF2 = 113;

void warn(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

// The box of month m (1 to 12).
constexpr int monthBox(int m)
{
    // Skips index 2, which the rate box holds. January (m 1) gives box 1, February (m 2) gives 2 +
    // 1 = 3, and December (m 12) gives 13.
    return m == 1 ? 1 : m + 1;
}

} // namespace

kdvaypar::kdvaypar(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("kdvaypar"));
    setWindowTitle(QStringLiteral("Otomatik Kdv Ayırma Ayarları"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(430, 560);

    // Captions are not kept in members; only the boxes and buttons are reachable after
    // construction.
    auto label = [this](const QString &text, int x, int y, int w = 130) {
        auto *l = new QLabel(text, this);
        l->setGeometry(x, y, w, 24);
    };
    // The rate box is created as a number box with a maximum of 99. Every other box is a
    // 15-character text box that selects its text on entry. Each box's inner line edit reports to
    // this window's eventFilter, which formats account codes when the box loses focus.
    auto box = [this](int i, int maxLength, bool number, int x, int y, int w) {
        auto *b = new xtext(this);
        b->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        if (number)
            b->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                               {QStringLiteral("max"), QString::number(maxLength)}});
        else
            b->readProperties({{QStringLiteral("max"), QString::number(maxLength)},
                               {QStringLiteral("xtextautoselect"), QStringLiteral("1")}});
        b->setGeometry(x, y, w, 24);
        b->Text1()->installEventFilter(this);
        connect(b, &xtext::KeyDown, this, [this, i](int16_t &key, int16_t &shift) {
            // F2 without Shift opens the account picker for the box it came from, except the rate
            // box. Setting key to 0 tells xtext the key is handled.
            if (key == kF2 && shift == 0 && i != kRateBox) {
                key = 0;
                pick(i);
            } else if (key == kEsc) {
                // As every small window of the menu: Esc closes it.
                key = 0;
                close();
            }
        });
        // Across the calls below, indexes 0, 2 and 1, 3..13 are all filled, so the loops over
        // xtext1 meet no null pointer.
        xtext1[size_t(i)] = b;
    };
    auto tool = [this](const char *name, const QString &tip, const char *picture, int x, int y) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setGeometry(x, y, 26, 24);
        b->setIconSize(QSize(16, 16));
        // Without focus, a click on a picker or navigation button leaves the keyboard focus in the
        // box being typed.
        b->setFocusPolicy(Qt::NoFocus);
        LoadButtonPicture(b, QString::fromLatin1(picture));
        return b;
    };

    const int fx = 160;
    label(QStringLiteral("Ayrılacak Hesap"), 12, 12);
    box(kAccountBox, 15, false, fx, 12, 150);
    Command1 = tool("Command1", QString(), "penc.ico", fx + 156, 12);
    label(QStringLiteral("K.D.V. Oranı %"), 12, 44);
    box(kRateBox, 99, true, fx, 44, 60);
    CheckBox1[0] = new QCheckBox(QStringLiteral("Aylık Hesap Kullan"), this);
    CheckBox1[0]->setObjectName(QStringLiteral("CheckBox1(0)"));
    CheckBox1[0]->setGeometry(fx, 76, 200, 24);
    const char16_t *months[12] = {u"Genel / Ocak", u"Şubat", u"Mart",  u"Nisan",
                                  u"Mayıs",        u"Haziran", u"Temmuz", u"Ağustos",
                                  u"Eylül",        u"Ekim",  u"Kasım", u"Aralık"};
    for (int m = 1; m <= 12; ++m) {
        // The month rows are 30 px apart starting at y 108, so December sits at 108 + 11 * 30 =
        // 438.
        const int y = 108 + (m - 1) * 30;
        label(QString::fromUtf16(months[m - 1]), 12, y);
        box(monthBox(m), 15, false, fx, y, 150);
    }
    // The navigation and command row comes below December: 108 + 360 + 8 = 476.
    const int ny = 108 + 12 * 30 + 8;
    image1 = tool("image1", QStringLiteral(" İlk Kayıt "), "ilk.ico", 12, ny);
    image2 = tool("image2", QStringLiteral(" Önceki Kayıt "), "onceki.ico", 42, ny);
    image3 = tool("image3", QStringLiteral(" Sonraki Kayıt "), "sonraki.ico", 72, ny);
    image4 = tool("image4", QStringLiteral(" Son Kayıt "), "son.ico", 102, ny);
    CommandButton2 = new QPushButton(QStringLiteral(" Kaydet"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(fx, ny - 4, 120, 34);
    CommandButton2->setAutoDefault(false);
    LoadButtonPicture(CommandButton2, QStringLiteral("check.ico"));
    CommandButton1 = new QPushButton(QStringLiteral(" Sil"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(fx + 130, ny - 4, 120, 34);
    CommandButton1->setAutoDefault(false);
    LoadButtonPicture(CommandButton1, QStringLiteral("uncheck.ico"));

    // This button always picks for the account box; the month boxes reach the picker only through
    // F2.
    connect(Command1, &QToolButton::clicked, this, [this] { pick(kAccountBox); });
    connect(image1, &QToolButton::clicked, this, [this] { step(0); });
    connect(image2, &QToolButton::clicked, this, [this] { step(1); });
    connect(image3, &QToolButton::clicked, this, [this] { step(2); });
    connect(image4, &QToolButton::clicked, this, [this] { step(3); });
    connect(CommandButton2, &QPushButton::clicked, this, [this] { Kaydet_Click(); });
    connect(CommandButton1, &QPushButton::clicked, this, [this] { Sil_Click(); });

    ApplyWindowLook(this);
    for (xtext *b : xtext1)
        b->Colors(int32_t(gColors.GridActiveBack), int32_t(gColors.GridActiveFore),
                  int32_t(gColors.GridRowBack), int32_t(gColors.GridFore));
    // The rules in code order, as the account box looks them up.
    if (gOtokdvRs)
        TrySetIndex(gOtokdvRs, QStringLiteral("kod"));
    // When the rule table is open and has a row, this shows the first rule by code. Otherwise
    // every box stays empty.
    step(0);
    xtext1[kAccountBox]->Text1()->setFocus();
}

void kdvaypar::LoadRule()
{
    // The lookup goes by whatever the account box holds, typed or copied in by step.
    const bool found = SeekVatSplitRule(xtext1[kAccountBox]->Text());
    if (!found) {
        if (LastMoveFailed(gOtokdvRs))
            ShowReadFailure();
        // The VAT accounts shown stay as a proposal for a new rule.
        xtext1[kRateBox]->Value(FieldValue(0.0));
        return;
    }
    const VatSplitRuleFields f = CurrentVatSplitRule();
    CheckBox1[0]->setChecked(f.ayla);
    xtext1[kRateBox]->Value(FieldValue(double(f.oran)));
    for (int m = 1; m <= 12; ++m)
        xtext1[size_t(monthBox(m))]->Text(f.kdv[size_t(m - 1)]);
}

void kdvaypar::step(int how)
{
    if (!gOtokdvRs)
        return;
    // Any value other than 0, 1 or 2 moves to the last rule.
    const bool moved = how == 0   ? TryMoveFirst(gOtokdvRs)
                       : how == 1 ? TryMovePrevious(gOtokdvRs)
                       : how == 2 ? TryMoveNext(gOtokdvRs)
                                  : TryMoveLast(gOtokdvRs);
    // At either end of the table the move fails, and the rule on screen stays as it is.
    if (!moved)
        return;
    // The code must be in the account box before LoadRule, since LoadRule seeks by that box's
    // text.
    xtext1[kAccountBox]->Text(ReadField(gOtokdvRs, QStringLiteral("kod")).toText());
    LoadRule();
}

void kdvaypar::pick(int box)
{
    // Clearing gDialogResult first means a cancelled picker leaves an empty answer, so the box
    // keeps its text.
    gParameter = xtext1[size_t(box)]->Text();
    gDialogResult.clear();
    if (!ShowModalWindow(QStringLiteral("Muhpen"), this))
        return;
    if (!gDialogResult.isEmpty()) {
        xtext1[size_t(box)]->Text(gDialogResult);
        gDialogResult.clear();
    }
}

void kdvaypar::Kaydet_Click()
{
    VatSplitRuleFields f;
    f.kod = xtext1[kAccountBox]->Text();
    // The rate is stored as a whole number taken from the box's value.
    f.oran = int(xtext1[kRateBox]->Value().toInt64());
    f.ayla = CheckBox1[0]->isChecked();
    for (int m = 1; m <= 12; ++m)
        f.kdv[size_t(m - 1)] = xtext1[size_t(monthBox(m))]->Text();
    // SaveVatSplitRule fills this in for the missing-VAT-account case. For example, a reported 3
    // gives the message "3.Kdv Hesabı Bulunamadı".
    int month = 0;
    switch (SaveVatSplitRule(f, &month)) {
    case VatRuleSave::Saved:
        // After a save the boxes keep their values, so the next rule can be typed over them.
        ZoomWindowEffect(true);
        xtext1[kAccountBox]->Text1()->setFocus();
        return;
    case VatRuleSave::NoRate: warn(QStringLiteral("Ayrılacak Kdv Oranı Girilmemiş")); return;
    case VatRuleSave::AccountMissing: warn(QStringLiteral("Kdv Ayrılacak Hesap Bulunamadı")); return;
    case VatRuleSave::VatAccountMissing:
        warn(QStringLiteral("%1.Kdv Hesabı Bulunamadı").arg(month));
        return;
    case VatRuleSave::ReadFailed: ShowReadFailure(); return;
    case VatRuleSave::Failed: warn(WriteFailureText(gDatabase, QStringLiteral("Otomatik Kdv Ayırma Ayarı Yazılamadı."))); return;
    }
}

void kdvaypar::Sil_Click()
{
    switch (DeleteVatSplitRule(xtext1[kAccountBox]->Text())) {
    // After a delete all fourteen boxes are emptied, and the rate box then gets 0 so it shows a
    // number. If the account had no rule, the screen stays as it is and no message appears.
    case VatRuleDelete::Deleted:
        for (xtext *b : xtext1)
            b->Text(QString());
        xtext1[kRateBox]->Value(FieldValue(0.0));
        ZoomWindowEffect(false);
        xtext1[kAccountBox]->Text1()->setFocus();
        return;
    case VatRuleDelete::NoRule: return;
    case VatRuleDelete::AccountMissing: warn(QStringLiteral("Silinecek Hesap Bulunamadı")); return;
    case VatRuleDelete::ReadFailed: ShowReadFailure(); return;
    case VatRuleDelete::Failed: warn(WriteFailureText(gDatabase, QStringLiteral("Otomatik Kdv Ayırma Ayarı Silinemedi."))); return;
    }
}

bool kdvaypar::eventFilter(QObject *watched, QEvent *event)
{
    // On focus-out of any box other than the rate box, the typed code is put in account-code form.
    // It is written back only when it differs. Leaving the account box also loads that account's
    // rule, or keeps the screen as a proposal.
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < int(xtext1.size()); ++i) {
            if (i == kRateBox || watched != xtext1[size_t(i)]->Text1())
                continue;
            const QString formatted = FormatAccountCode(xtext1[size_t(i)]->Text());
            if (formatted != xtext1[size_t(i)]->Text())
                xtext1[size_t(i)]->Text(formatted);
            if (i == kAccountBox)
                LoadRule();
        }
    }
    // The event is never consumed here, so the box still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}
