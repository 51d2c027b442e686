// The template voucher window; see the header.
#include "vouchers/sabfis.h"

#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CompanyParameters.h"
#include "core/RecordHelpers.h"
#include "platform/Colors.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "vouchers/VoucherSearch.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

sabfis::sabfis(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("sabfis"));
    setWindowTitle(QStringLiteral("Şablon Fiş Kaydı"));
    setFixedSize(800, 440);

    // Captions made by this helper are kept by no member; only their parent widget holds them.
    auto label = [this](const QString &text, int x, int y, int w) {
        auto *l = new QLabel(text, this);
        l->setGeometry(x, y, w, 22);
        return l;
    };
    label(QStringLiteral("Fiş Tipi"), 8, 6, 110);
    ComboBox1[0] = new QComboBox(this);
    ComboBox1[0]->setGeometry(8, 30, 110, 24);
    // Types 0 to 5 are added in order, so the combo index equals the type number, which is what
    // ResetHeader relies on when it sets the index.
    for (int t = 0; t <= 5; ++t)
        ComboBox1[0]->addItem(VoucherTypeName(t));
    label(QStringLiteral("Fiş No"), 126, 6, 90);
    label(QStringLiteral("Fiş Tarihi"), 224, 6, 100);
    for (int i = 0; i < 2; ++i) {
        auto *box = new xtext(this);
        box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        // The number box gets a maximum of 999999 and group 0, while the date box gets only its
        // type property.
        box->readProperties(i == 0 ? QHash<QString, QString>{{QStringLiteral("xtexttip"), QStringLiteral("1")},
                                                             {QStringLiteral("max"), QStringLiteral("999999")},
                                                             {QStringLiteral("xtextgrup"), QStringLiteral("0")}}
                                   : QHash<QString, QString>{{QStringLiteral("xtexttip"), QStringLiteral("2")}});
        box->setGeometry(i == 0 ? 126 : 224, 30, i == 0 ? 90 : 100, 24);
        xtext1[size_t(i)] = box;
    }
    label(QStringLiteral("Şablon"), 332, 6, 200);
    ComboBox1[1] = new QComboBox(this);
    ComboBox1[1]->setGeometry(332, 30, 240, 24);
    for (int i = 0; i < 2; ++i) {
        ComboBox1[size_t(i)]->setObjectName(QStringLiteral("ComboBox1(%1)").arg(i));
        // Both combo boxes are filtered so that Enter on them moves focus forward.
        ComboBox1[size_t(i)]->installEventFilter(this);
    }
    Command2 = new QToolButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral(" Fişi Kaydet "));
    Command2->setGeometry(740, 14, 44, 40);
    Command2->setIconSize(QSize(28, 28));
    // Without focus, the save button leaves the tab order, and clicking it does not take focus
    // away from the field being edited.
    Command2->setFocusPolicy(Qt::NoFocus);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(8, 64, 784, 310);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Sort(false);
    dclist1->OtoIncrement(true);
    dclist1->FreeWork(true);
    dclist1->scroll(1);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    const bool quantities = gQuantityTracking;
    // The widths fill the same space either way: with quantities 120+280+100+120+120, without them
    // 120+280+170+170, both 740 of the grid's 784.
    const int16_t amountWidth = quantities ? 120 : 170;
    const auto amountDecimals = uint8_t(gAmountDecimals);
    dclist1->Add(QStringLiteral("A"), QStringLiteral("kod"), QStringLiteral("Hesap Kodu"), 120, 15, 6, 0, 0);
    dclist1->Add(QStringLiteral("A"), QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 280, 35, 6, 0, 0);
    if (quantities)
        dclist1->Add(QStringLiteral("N"), QStringLiteral("mik"), QStringLiteral("Miktar"), 100, 999999999, 0,
                     uint8_t(gQuantityDecimals), 3);
    dclist1->Add(QStringLiteral("N"), QStringLiteral("borc"), QStringLiteral("Borç Tutar"), amountWidth,
                 99999999999999.0, 0, amountDecimals, 3);
    dclist1->Add(QStringLiteral("N"), QStringLiteral("alacak"), QStringLiteral("Alacak Tutar"), amountWidth,
                 99999999999999.0, 6, amountDecimals, 3);
    // The two M columns have zero width, so they take no room on screen.
    dclist1->Add(QStringLiteral("M"), QStringLiteral("refer"), QString(), 0, 8, 0, 0, 0);
    dclist1->Add(QStringLiteral("M"), QStringLiteral("oto"), QString(), 0, 1, 0, 0, 0);
    ApplyGridColors(dclist1);
    dclist1->Tazele();

    const char16_t *totals[3] = {u"Borç Tutar", u"Alacak Tutar", u"Fiş Bakiyesi"};
    for (int i = 0; i < 3; ++i) {
        // Each total sits 262 pixels to the right of the previous one: captions at x 8, 270 and
        // 532, values at 130, 392 and 654, the last value ending at x 784.
        label(QString::fromUtf16(totals[i]), 8 + i * 262, 384, 120);
        Label2[size_t(i)] = new QLabel(this);
        Label2[size_t(i)]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        Label2[size_t(i)]->setGeometry(130 + i * 262, 384, 130, 24);
        Label2[size_t(i)]->setAutoFillBackground(true);
        Label2[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    ApplyWindowLook(this);
    LoadButtonPicture(Command2, QStringLiteral("check.ico"));
    // This is done after ApplyWindowLook, so these zebra colors are the last ones applied to the
    // totals.
    for (QLabel *total : Label2) {
        total->setProperty("zlook", QStringLiteral("none"));
        QPalette p = total->palette();
        p.setColor(QPalette::Window, colorFromOle(gColors.GridZebraBack));
        p.setColor(QPalette::WindowText, colorFromOle(gColors.GridZebraFore));
        total->setPalette(p);
    }
    // The header boxes take the grid's active and row colors, so they match the lines below them.
    for (xtext *b : xtext1)
        b->Colors(int32_t(gColors.GridActiveBack), int32_t(gColors.GridActiveFore),
                  int32_t(gColors.GridRowBack), int32_t(gColors.GridFore));
    ResetHeader();
    ComboBox1[0]->setFocus();
}

void sabfis::ResetHeader()
{
    // Example: when the last voucher number is 41, the box shows 42.
    xtext1[0]->Value(FieldValue(double(LastVoucherNumber()) + 1));
    xtext1[1]->Value(FieldValue(QDate::currentDate()));
    ComboBox1[0]->setCurrentIndex(3); // Mahsup
}

bool sabfis::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter on either combo box moves focus to the next child instead of reaching the combo.
        // Other keys and events pass through unchanged.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
