// The quick-voucher settings window; see the header.
#include "vouchers/hizfiayr.h"

#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/SystemHelpers.h"
#include "core/UnreadSettings.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr int kNameBox = 10;

QString title()
{
    return QString::fromUtf16(kProgramTitle);
}

} // namespace

hizfiayr::hizfiayr(QWidget *parent) : QWidget(parent)
{
    // The busy cursor lasts for the whole constructor, including the settings read.
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("hizfiayr"));
    setWindowTitle(QStringLiteral("Hızlı Fiş Ayarları"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(470, 470);

    // Types are numbered from 1 in this window. shown() follows m_current, and Label1[11] repeats
    // the number.
    SpinButton1 = new QSpinBox(this);
    SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
    SpinButton1->setRange(1, kQuickVoucherTypeCount);
    SpinButton1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    SpinButton1->setGeometry(12, 44, 46, 26);
    Label1[11] = new QLabel(this);
    Label1[11]->setObjectName(QStringLiteral("Label1(11)"));
    Label1[11]->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1[11]->setAlignment(Qt::AlignCenter);
    Label1[11]->setGeometry(12, 12, 46, 26);

    auto *nameCaption = new QLabel(QStringLiteral("Fiş Adı"), this);
    nameCaption->setObjectName(QStringLiteral("Label2"));
    nameCaption->setGeometry(72, 12, 90, 24);
    TextBox1[kNameBox] = new QLineEdit(this);
    TextBox1[kNameBox]->setGeometry(168, 12, 220, 24);

    for (int i = 0; i < kQuickVoucherAccounts; ++i) {
        const int y = 80 + i * 30;
        Label1[size_t(i)] = new QLabel(i < 9 ? QStringLiteral("%1. Hesap").arg(i + 1)
                                             : QStringLiteral("Kapatılan"),
                                       this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[size_t(i)]->setGeometry(72, y, 90, 24);
        TextBox1[size_t(i)] = new QLineEdit(this);
        TextBox1[size_t(i)]->setGeometry(168, y, 150, 24);
        ComboBox1[size_t(i)] = new QComboBox(this);
        ComboBox1[size_t(i)]->setObjectName(QStringLiteral("ComboBox1(%1)").arg(i));
        ComboBox1[size_t(i)]->addItems({QStringLiteral("B"), QStringLiteral("A")});
        ComboBox1[size_t(i)]->setGeometry(326, y, 60, 24);
        ComboBox1[size_t(i)]->installEventFilter(this);
        // The side list stores 0 for B and 1 for A. hifis heads any nonzero side "A-". The write
        // is skipped while showType fills the boxes.
        connect(ComboBox1[size_t(i)], &QComboBox::currentIndexChanged, this, [this, i](int index) {
            if (!m_showing && index >= 0)
                shown().Side[size_t(i)] = uint8_t(index);
        });
    }
    for (int i = 0; i <= kNameBox; ++i) {
        QLineEdit *box = TextBox1[size_t(i)];
        box->setObjectName(QStringLiteral("TextBox1(%1)").arg(i));
        // Account codes are limited to 15 characters, the same cut storeBox makes.
        box->setMaxLength(i == kNameBox ? kQuickVoucherNameLength : 15);
        box->installEventFilter(this);
        if (i != kNameBox)
            connect(box, &QLineEdit::textChanged, this, [this](const QString &text) {
                // Typing shows the account name of the formatted code. The code itself is stored
                // only on focus out, PgUp/PgDn, a pick or save.
                showAccountName(text, true);
            });
    }
    Label1[10] = new QLabel(this);
    Label1[10]->setObjectName(QStringLiteral("Label1(10)"));
    Label1[10]->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1[10]->setGeometry(12, 382, 446, 24);

    CheckBox1 = new QCheckBox(QStringLiteral("Karşı Hesap Kullanılsın"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(12, 414, 200, 22);
    CheckBox2 = new QCheckBox(QStringLiteral("Miktar Kullanılsın"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(12, 440, 200, 22);
    // Check boxes write to the shown type at once, except while showType is filling them.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            shown().UseCounterAccount = on;
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing)
            shown().UseQuantity = on;
    });
    CheckBox1->installEventFilter(this);
    CheckBox2->installEventFilter(this);
    SpinButton1->installEventFilter(this);

    CommandButton1 = new QPushButton(QStringLiteral("Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(240, 420, 105, 36);
    CommandButton2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(352, 420, 105, 36);
    // Buttons take no focus, so the box being edited still has focus when save() runs and gets
    // stored there.
    for (QPushButton *b : {CommandButton1, CommandButton2})
        b->setFocusPolicy(Qt::NoFocus);
    connect(CommandButton1, &QPushButton::clicked, this, [this] { save(); });
    connect(CommandButton2, &QPushButton::clicked, this, [this] { close(); });

    ApplyWindowLook(this);
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));

    connect(SpinButton1, &QSpinBox::valueChanged, this, [this](int n) { showType(n); });
    QString unread;
    // A failed read returns before showType, so no boxes are filled from what was read.
    if (!ReadQuickVoucherTypes(m_types, &unread)) {
        // Nothing is shown that a save could write over a file that is
        // there but cannot be read: the window does not open.
        RefuseToOpen(this, QStringLiteral("Hızlı Fiş Ayarları"), unread);
        return;
    }
    showType(1);
    TextBox1[kNameBox]->setFocus();
}

void hizfiayr::showType(int number)
{
    // m_showing is set while boxes are filled, so the handlers and the focus-out store do not
    // write those values back.
    m_current = number;
    m_showing = true;
    const QuickVoucherType &t = shown();
    Label1[11]->setText(QString::number(number));
    if (SpinButton1->value() != number)
        SpinButton1->setValue(number);
    TextBox1[kNameBox]->setText(t.Name.trimmed());
    CheckBox1->setChecked(t.UseCounterAccount);
    CheckBox2->setChecked(t.UseQuantity);
    for (int i = 0; i < kQuickVoucherAccounts; ++i) {
        TextBox1[size_t(i)]->setText(t.AccountCode[size_t(i)].trimmed());
        // A stored side of 1 shows A. Any other value shows B.
        ComboBox1[size_t(i)]->setCurrentIndex(t.Side[size_t(i)] == 1 ? 1 : 0);
    }
    m_showing = false;
}

void hizfiayr::storeBox(int box)
{
    QLineEdit *edit = TextBox1[size_t(box)];
    // The name is cut to its stored length. An account code is formatted, shown formatted, and
    // stored as at most 15 characters.
    if (box == kNameBox) {
        shown().Name = edit->text().left(kQuickVoucherNameLength);
        return;
    }
    const QString formatted = FormatAccountCode(edit->text());
    if (formatted != edit->text())
        edit->setText(formatted);
    shown().AccountCode[size_t(box)] = formatted.left(15);
}

void hizfiayr::showAccountName(const QString &code, bool format)
{
    const QString key = format ? FormatAccountCode(code) : code;
    QString name;
    // An empty code clears the name rather than searching.
    if (!key.isEmpty() && SeekAccount(key))
        name = ReadField(gHesplanRs, QStringLiteral("isim")).toText();
    Label1[10]->setText(name);
}

void hizfiayr::pickAccount(int box)
{
    gDialogResult.clear();
    gParameter.clear();
    // A cancelled picker, or an empty answer, leaves the box as it was.
    if (!ShowModalWindow(QStringLiteral("Muhpen"), this))
        return;
    const QString code = gDialogResult;
    gDialogResult.clear();
    if (code.isEmpty())
        return;
    TextBox1[size_t(box)]->setText(FormatAccountCode(code));
    // Stored at once, since focus never leaves the box and no focus-out would store it.
    storeBox(box);
}

void hizfiayr::save()
{
    // The box being edited keeps what the user sees.
    for (int i = 0; i <= kNameBox; ++i)
        if (TextBox1[size_t(i)]->hasFocus())
            storeBox(i);
    int badType = 0;
    QString badField;
    QString error;
    // All types are written together. On BadText or Failed the window stays open with the edits
    // kept.
    switch (WriteQuickVoucherTypes(m_types, &badType, &badField, &error)) {
    case QuickTypesWrite::Written:
        // Only a successful write runs the closing effect and closes the window.
        ZoomWindowEffect(true);
        close();
        return;
    case QuickTypesWrite::BadText:
        MsgBox(QStringLiteral("%1. Fişin %2 Alanında Yazılamayan Bir Karakter Var.")
                   .arg(badType)
                   .arg(badField),
               vbExclamation | vbOKOnly, title());
        return;
    case QuickTypesWrite::Failed:
        MsgBox(QStringLiteral("Hızlı Fiş Ayarları Kaydedilemedi.\n") + error,
               vbExclamation | vbOKOnly, title());
        return;
    }
}

bool hizfiayr::eventFilter(QObject *watched, QEvent *event)
{
    int box = -1;
    for (int i = 0; i <= kNameBox; ++i)
        if (watched == TextBox1[size_t(i)])
            box = i;
    // Focus out stores the box, except while showType is filling it.
    if (box >= 0 && event->type() == QEvent::FocusOut && !m_showing)
        storeBox(box);
    if (box >= 0 && box != kNameBox && event->type() == QEvent::FocusIn) {
        TextBox1[size_t(box)]->selectAll();
        // Focusing a code box shows its account name, as typed and without formatting.
        showAccountName(TextBox1[size_t(box)]->text(), false);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (box < 0) {
        // Check boxes, side lists and the spin button: Enter moves on.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    switch (key) {
    case Qt::Key_F2:
        // F2 opens the picker only from code boxes. In the name box it is consumed and does
        // nothing.
        if (box != kNameBox)
            pickAccount(box);
        return true;
    case Qt::Key_F5:
        save();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        // PgUp and PgDn move between types 1..kQuickVoucherTypeCount. The current box is stored
        // first because no focus-out happens. At either end the key is consumed with no change.
        const int next = m_current + (key == Qt::Key_PageDown ? 1 : -1);
        if (next >= 1 && next <= kQuickVoucherTypeCount) {
            storeBox(box);
            showType(next);
        }
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}
