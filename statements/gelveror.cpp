// The income-tax settings window; see the header.
#include "statements/gelveror.h"

#include "controls/xtext.h"
#include "core/SystemHelpers.h"
#include "core/UnreadSettings.h"
#include "platform/MessageSeam.h"
#include "shell/ColorScheme.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "statements/IncomeTaxSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// These codes are compared with the key value that xtext passes to KeyDown, not with Qt key codes.
constexpr int16_t kEsc = 27;
constexpr int16_t kF5 = 116;

// Every message of this window carries the program title, taken from the UTF-16 constant
// kProgramTitle.
QString title()
{
    return QString::fromUtf16(kProgramTitle);
}

} // namespace

gelveror::gelveror(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("gelveror"));
    setWindowTitle(QStringLiteral("Gelir Vergisi Oranları"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(440, 370);

    auto label = [this](const QString &text, int x, int y, int w) {
        auto *l = new QLabel(text, this);
        l->setGeometry(x, y, w, 24);
        return l;
    };
    label(QStringLiteral("Başlangıç"), 12, 10, 130);
    label(QStringLiteral("Bitiş"), 150, 10, 130);
    label(QStringLiteral("%"), 320, 10, 60);
    // The window has 13 boxes. Even indexes 0 to 10 are bracket bounds, with a maximum of
    // 99999999999 and group 3. Odd indexes and 12 are percents, with a maximum of 100 and group 0.
    // Index 12 is even but is excluded by i < 12.
    for (int i = 0; i < 13; ++i) {
        const bool bound = i < 12 && i % 2 == 0;
        auto *box = new xtext(this);
        box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                             {QStringLiteral("max"), bound ? QStringLiteral("99999999999")
                                                           : QStringLiteral("100")},
                             {QStringLiteral("xtextgrup"), bound ? QStringLiteral("3")
                                                                 : QStringLiteral("0")}});
        // Setting key to 0 keeps the box from acting on the key itself. F5 saves only when no
        // shift state is pressed.
        connect(box, &xtext::KeyDown, this, [this](int16_t &key, int16_t &shift) {
            if (key == kEsc) {
                key = 0;
                close();
            } else if (key == kF5 && shift == 0) {
                key = 0;
                Tamam_Click();
            }
        });
        xtext1[size_t(i)] = box;
    }
    // Row b places its bound in box 2b and its percent in box 2b + 1, at y = 40 + 32b. For b = 5
    // that is y = 200, above the corporate row at 240.
    for (int b = 0; b < kTaxBrackets; ++b) {
        const int y = 40 + b * 32;
        Label1[size_t(b)] = label(QString(), 12, y, 130);
        Label1[size_t(b)]->setObjectName(QStringLiteral("Label1(%1)").arg(b));
        Label1[size_t(b)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        xtext1[size_t(2 * b)]->setGeometry(150, y, 160, 24);
        xtext1[size_t(2 * b + 1)]->setGeometry(320, y, 60, 24);
    }
    label(QStringLiteral("Kurumlar Vergisi Oranı"), 12, 240, 200);
    xtext1[12]->setGeometry(320, 240, 60, 24);
    label(QStringLiteral("(691) Karşılığı"), 12, 272, 200);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(220, 272, 160, 24);
    ComboBox1->addItems({QStringLiteral("Dönem Sonunda"), QStringLiteral("Her Dönemde"),
                         QStringLiteral("HiçBir Zaman")});
    CommandButton2 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(150, 318, 110, 34);
    CommandButton1 = new QPushButton(QStringLiteral(" Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(270, 318, 110, 34);
    for (QPushButton *b : {CommandButton1, CommandButton2})
        b->setAutoDefault(false);
    connect(CommandButton1, &QPushButton::clicked, this, [this] { Tamam_Click(); });
    connect(CommandButton2, &QPushButton::clicked, this, [this] { close(); });

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    // Every one of the 13 boxes gets the grid's active and row colours from the current colour
    // scheme.
    for (xtext *b : xtext1)
        b->Colors(int32_t(gColors.GridActiveBack), int32_t(gColors.GridActiveFore),
                  int32_t(gColors.GridRowBack), int32_t(gColors.GridFore));

    // A file that is there but cannot be read opens no window: its
    // defaults shown here would replace the stored rates at Tamam once
    // the file could be read again.
    QString error;
    const std::optional<IncomeTaxSettings> stored = ReadIncomeTaxSettings(&error);
    // When the settings cannot be read, the constructor stops here and none of the stored values
    // are put into the boxes.
    if (!stored) {
        RefuseToOpen(this, QStringLiteral("Gelir Vergisi Oranları"), error);
        return;
    }
    const IncomeTaxSettings &s = *stored;
    for (int b = 0; b < kTaxBrackets; ++b) {
        xtext1[size_t(2 * b)]->Value(FieldValue(double(s.bound[size_t(b)])));
        xtext1[size_t(2 * b + 1)]->Value(FieldValue(double(s.rate[size_t(b)])));
    }
    xtext1[12]->Value(FieldValue(double(s.corporateRate)));
    // A stored provision outside 0 to 2 leaves the box with no selection. Tamam then stores -1
    // unless an entry is picked.
    ComboBox1->setCurrentIndex(s.provision >= 0 && s.provision <= 2 ? s.provision : -1);
    // Each bracket starts where the one before it ends: the first at 0, and bracket b at the text
    // of bound box 2b - 2. The labels are set only here, so they show the stored bounds, not
    // bounds typed since.
    Label1[0]->setText(QStringLiteral("0"));
    for (int b = 1; b < kTaxBrackets; ++b)
        Label1[size_t(b)]->setText(xtext1[size_t(2 * b - 2)]->Text());
    // The focus goes to the inner text box of the first bracket's bound.
    xtext1[0]->Text1()->setFocus();
}

void gelveror::Tamam_Click()
{
    IncomeTaxSettings s;
    for (int b = 0; b < kTaxBrackets; ++b) {
        s.bound[size_t(b)] = xtext1[size_t(2 * b)]->Value().toInt64();
        s.rate[size_t(b)] = xtext1[size_t(2 * b + 1)]->Value().toInt64();
    }
    s.corporateRate = xtext1[12]->Value().toInt64();
    s.provision = ComboBox1->currentIndex();
    // A nonzero result names the bracket whose bound does not rise above the previous one, counted
    // from 1. Focus moves to its bound box: a result of 3 focuses box 4, the third row's bound.
    // Nothing is written in that case.
    if (const int bracket = FallingTaxBracket(s)) {
        MsgBox(QStringLiteral("%1. Dilimin Bitiş Tutarı Bir Önceki Dilimden Büyük Olmalı.").arg(bracket),
               vbExclamation | vbOKOnly, title());
        xtext1[size_t(2 * bracket - 2)]->Text1()->setFocus();
        return;
    }
    // On a failed write the window stays open with everything typed, so Tamam can be tried again.
    if (!WriteIncomeTaxSettings(s)) {
        MsgBox(QStringLiteral("Gelir Vergisi Oranları Kaydedilemedi.\n%1").arg(IncomeTaxSettingsPath()),
               vbExclamation | vbOKOnly, title());
        return;
    }
    // The window closes only after the settings have been written.
    ZoomWindowEffect(true);
    close();
}
