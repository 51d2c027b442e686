// The voucher list options window: its controls, keys, checks and the
// three commands.
#include "reports/fislist.h"

#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "controls/DateEntryBox.h"
#include "controls/WholeText.h"
#include "reports/VoucherForms.h"
#include "reports/exrapor.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"
#include "vouchers/VoucherSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Caption for this window's message boxes.
QString title() { return QString::fromUtf16(kProgramTitle); }

QLabel *label(QWidget *parent, const QString &name, const QString &text, QRect place)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &tip, QRect place)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setGeometry(place);
    return b;
}

} // namespace

fislist::fislist(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("fislist"));
    setWindowTitle(QStringLiteral("Fiş Listeleri"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(kWidth, kHeight);

    // Three frames: the ranges, the options, the names.
    const QRect frames[] = {{8, 8, 420, 118}, {8, 132, 420, 86}, {8, 224, 420, 58}};
    for (int i = 0; i < 3; ++i) {
        auto *f = new QFrame(this);
        f->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        f->setFrameShape(QFrame::Box);
        f->setGeometry(frames[i]);
        Shape1[size_t(i)] = f;
    }
    Label1[0] = label(this, QStringLiteral("Label1(0)"), QStringLiteral("Başlangıç"), {110, 14, 140, 18});
    Label1[1] = label(this, QStringLiteral("Label1(1)"), QStringLiteral("Bitiş"), {270, 14, 140, 18});
    // Centred captions over the start column (x 110) and the end column (x 270), with the
    // "warning" look.
    for (QLabel *l : Label1) {
        l->setAlignment(Qt::AlignCenter);
        l->setProperty("zlook", QStringLiteral("warning"));
    }
    const char16_t *rowLabels[] = {u"Fiş Tipi", u"Fiş No", u"Fiş Tarihi", u"Hazırlayan", u"Onaylayan"};
    const QRect rowPlaces[] = {{16, 38, 90, 20}, {16, 68, 90, 20}, {16, 98, 90, 20},
                               {16, 232, 90, 20}, {16, 256, 90, 20}};
    for (int i = 0; i < 5; ++i)
        Label2[size_t(i)] = label(this, QStringLiteral("Label2(%1)").arg(i),
                                  QString::fromUtf16(rowLabels[i]), rowPlaces[i]);

    QStringList types;
    for (const char16_t *name : kVoucherTypeNames)
        types << QString::fromUtf16(name);
    // Column 0 holds the start of each range and column 1 the end: a type combo, a number box with
    // its pick button 114 pixels to its right, and a date box.
    const int columns[2] = {110, 270};
    for (int i = 0; i < 2; ++i) {
        auto *c = new QComboBox(this);
        c->setObjectName(QStringLiteral("ComboBox1(%1)").arg(i));
        c->addItems(types);
        c->setToolTip(QStringLiteral(" Fiş Tipi "));
        c->setGeometry(columns[i], 36, 140, 24);
        ComboBox1[size_t(i)] = c;
        auto *n = new QLineEdit(this);
        n->setObjectName(QStringLiteral("TextBox1(%1)").arg(i));
        n->setToolTip(QStringLiteral(" Fiş No "));
        n->setGeometry(columns[i], 66, 110, 24);
        // Nine digits typed: a company may pass voucher 99,999. A number
        // the window puts in shows whole, ten digits too (SetWholeText).
        InstallNumberEntry(n, 9);
        TextBox1[size_t(i)] = n;
        Command1[size_t(i)] = button(this, QStringLiteral("Command1(%1)").arg(i), QString(),
                                     {columns[i] + 114, 66, 26, 24});
        auto *d = new QLineEdit(this);
        d->setObjectName(QStringLiteral("TextBox2(%1)").arg(i));
        d->setToolTip(QStringLiteral(" Fiş Tarihi "));
        d->setGeometry(columns[i], 96, 140, 24);
        InstallDateEntry(d);
        TextBox2[size_t(i)] = d;
    }
    const char16_t *checks[] = {u"Miktar Yazılsın",
                                u"Yabancı Hesap Adı Yazılsın",
                                u"Her Fiş Ayrı Ayrı Sayfada Listelensin",
                                u"Hazırlayan / Onay Çıksın",
                                u"Şirket Adı Yazılsın",
                                u"Açıklama Yazılsın",
                                u"Klasik Yevmiye Listesi"};
    // Items 2 and 4 are placed below kHeight, outside the fixed-size window.
    const QRect checkPlaces[] = {{16, 138, 200, 20}, {16, 162, 200, 20}, {16, kHeight + 20, 200, 20},
                                 {220, 138, 200, 20}, {16, kHeight + 44, 200, 20},
                                 {16, 186, 200, 20}, {220, 162, 200, 20}};
    for (int i = 0; i < 7; ++i) {
        auto *c = new QCheckBox(QString::fromUtf16(checks[i]), this);
        c->setObjectName(QStringLiteral("CheckBox1(%1)").arg(i));
        c->setGeometry(checkPlaces[i]);
        CheckBox1[size_t(i)] = c;
    }
    // Read only by the printed voucher forms; never shown.
    CheckBox1[2]->hide();
    CheckBox1[4]->hide();
    TextBox3 = new QLineEdit(this);
    TextBox3->setObjectName(QStringLiteral("TextBox3"));
    TextBox3->setGeometry(110, 230, 300, 22);
    TextBox4 = new QLineEdit(this);
    TextBox4->setObjectName(QStringLiteral("TextBox4"));
    TextBox4->setGeometry(110, 254, 300, 22);
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral(" Listeyi Ekrana Ver ('F7') "),
                      {440, 12, 48, 44});
    Command3 = button(this, QStringLiteral("Command3"),
                      QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "), {440, 62, 48, 44});
    Command4 = button(this, QStringLiteral("Command4"),
                      QStringLiteral(" Listeyi Excell Dosyası Yap  ('F6')  "), {440, 112, 48, 44});

    // One list sets the tab order and also receives the event filter further down. Keys in
    // controls that are not in it reach keyPressEvent instead.
    QWidget *order[] = {ComboBox1[0], ComboBox1[1], TextBox1[0], TextBox1[1], TextBox2[0],
                        TextBox2[1], Command1[0], Command1[1], CheckBox1[0], CheckBox1[1],
                        CheckBox1[5], CheckBox1[3], TextBox3, TextBox4, Command2, Command3,
                        Command4, CheckBox1[6]};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    ApplyWindowLook(this);
    LoadButtonPicture(Command1[0], QStringLiteral("penc.ico"));
    LoadButtonPicture(Command1[1], QStringLiteral("penc.ico"));
    LoadButtonPicture(Command2, QStringLiteral("ekran.ico"));
    LoadButtonPicture(Command3, QStringLiteral("printerm.ico"));
    LoadButtonPicture(Command4, QStringLiteral("excell.ico"));

    // The type range defaults to list entries 0 through 5. Quantities can be chosen only with
    // quantity tracking, and the description and classic view start checked.
    ComboBox1[0]->setCurrentIndex(0);
    ComboBox1[1]->setCurrentIndex(5);
    CheckBox1[0]->setEnabled(gQuantityTracking);
    CheckBox1[5]->setChecked(true);
    CheckBox1[6]->setChecked(true);
    // With no saved voucher, only the start number is filled. The dates stay empty, so checkBoxes
    // refuses a report until dates are entered.
    const int32_t first = FirstVoucherNumber();
    SetWholeText(TextBox1[0], QString::number(first));
    if (first > 0) {
        TextBox2[0]->setText(EarliestVoucherDate().toString(QStringLiteral("dd.MM.yyyy")));
        SetWholeText(TextBox1[1], QString::number(LastVoucherNumber()));
        TextBox2[1]->setText(LatestVoucherDate().toString(QStringLiteral("dd.MM.yyyy")));
    } else {
        MsgBox(QStringLiteral("Kayıtlı Fiş Bulunamadı."), vbInformation, title());
    }

    for (QWidget *w : order)
        w->installEventFilter(this);
    connect(Command2, &QPushButton::clicked, this, [this] { ShowOnScreen(); });
    connect(Command3, &QPushButton::clicked, this, &fislist::PrintList);
    connect(Command4, &QPushButton::clicked, this, &fislist::PrintForms);
    connect(Command1[0], &QPushButton::clicked, this, [this] { PickVoucher(0); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { PickVoucher(1); });
    ComboBox1[0]->setFocus();
}

fislist::~fislist() = default;

// Centres once, on the first show. frame is the window's wrapper when it has a parent (otherwise
// the window itself), and it is centred in that frame's own parent.
void fislist::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    // Centred over the main window's desktop (or the screen's middle).
    QWidget *frame = parentWidget() ? parentWidget() : this;
    QWidget *host = frame->parentWidget();
    if (host && host != frame)
        frame->move((host->width() - frame->width()) / 2, (host->height() - frame->height()) / 2);
}

VoucherListOptions fislist::options() const
{
    VoucherListOptions o;
    // currentIndex is -1 for an empty combo, so it is clamped to type 0.
    o.FirstType = uint8_t(std::max(0, ComboBox1[0]->currentIndex()));
    o.LastType = uint8_t(std::max(0, ComboBox1[1]->currentIndex()));
    // The boxes take only digits, at most nine: a whole number or empty.
    o.FirstNumber = TextBox1[0]->text().toInt();
    o.LastNumber = TextBox1[1]->text().toInt();
    o.StartDate = DateOfText(TextBox2[0]->text());
    o.EndDate = DateOfText(TextBox2[1]->text());
    o.ShowQuantities = CheckBox1[0]->isChecked();
    o.ForeignNames = CheckBox1[1]->isChecked();
    o.ShowSignatures = CheckBox1[3]->isChecked();
    o.ShowDescription = CheckBox1[5]->isChecked();
    // A partially checked state counts as classic too.
    o.ClassicView = CheckBox1[6]->checkState() != Qt::Unchecked;
    o.PreparerName = TextBox3->text();
    o.ApproverName = TextBox4->text();
    return o;
}

// The dates (and with numbers, the number boxes) before a report opens:
// the first wrong box gets the message and the focus.
bool fislist::checkBoxes(bool numbers)
{
    struct Check {
        QLineEdit *box;
        bool ok;
        const char16_t *message;
    };
    // Each number box passes when it parses as an int, or when numbers is false. An empty box
    // fails, because toInt reports no success for empty text.
    bool digitsOk[2];
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        TextBox1[size_t(i)]->text().toInt(&ok);
        digitsOk[i] = ok || !numbers;
    }
    // Checked in this order: start date, end date, start number, end number. Only the first
    // failure is reported.
    const Check checks[] = {
        {TextBox2[0], DateOfText(TextBox2[0]->text()).isValid(),
         u"Fiş Başlangıç Tarihi Hatalı. Düzeltiniz."},
        {TextBox2[1], DateOfText(TextBox2[1]->text()).isValid(),
         u"Fiş Bitiş Tarihi Hatalı. Düzeltiniz."},
        {TextBox1[0], digitsOk[0], u"Fiş Başlangıç Numarası Hatalı. Düzeltiniz."},
        {TextBox1[1], digitsOk[1], u"Fiş Bitiş Numarası Hatalı. Düzeltiniz."},
    };
    for (const Check &c : checks) {
        if (c.ok)
            continue;
        MsgBox(QString::fromUtf16(c.message), vbInformation, title());
        c.box->setFocus();
        return false;
    }
    return true;
}

exrapor *fislist::ShowOnScreen()
{
    if (!checkBoxes(true))
        return nullptr;
    // The report window's constructor runs inside ShowChildWindow and takes this window from the
    // global, which is cleared straight after. The result is null when a check fails or the child
    // is not an exrapor.
    gReportOptionsWindow = this;
    QWidget *w = ShowChildWindow(QStringLiteral("exrapor"), MainWindow(), QStringLiteral("fis"));
    gReportOptionsWindow.clear();
    return qobject_cast<exrapor *>(w);
}

void fislist::PrintList()
{
    // Opens the report on screen first, then prints all of its vouchers in one continuous job.
    if (exrapor *report = ShowOnScreen())
        report->surekliyaz();
}

// Checks only the number boxes, not the dates. The message names the start box when it is bad,
// otherwise the end box, and the focus goes to that box.
void fislist::PrintForms()
{
    // The number boxes reach the forms' selection as whole numbers too.
    bool ok0 = false, ok1 = false;
    TextBox1[0]->text().toInt(&ok0);
    TextBox1[1]->text().toInt(&ok1);
    if (!ok0 || !ok1) {
        MsgBox(QString::fromUtf16(ok0 ? u"Fiş Bitiş Numarası Hatalı. Düzeltiniz."
                                      : u"Fiş Başlangıç Numarası Hatalı. Düzeltiniz."),
               vbInformation, title());
        TextBox1[ok0 ? 1 : 0]->setFocus();
        return;
    }
    // ListMode is set to 2 before PrintVoucherForms runs.
    ListMode = 2;
    PrintVoucherForms(*this);
}

void fislist::PickVoucher(int box)
{
    // The shared gParameter and gDialogResult are cleared before and after the modal picker, so
    // neither side reads a stale value. An empty result means nothing was picked.
    gParameter.clear();
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("fispen"), this);
    gParameter.clear();
    const QString r = gDialogResult;
    gDialogResult.clear();
    if (r.isEmpty())
        return;
    // The picked text goes through DigitsToNumber and an int32_t cast before SetWholeText shows it
    // whole.
    SetWholeText(TextBox1[size_t(box)], QString::number(int32_t(DigitsToNumber(r))));
}

void fislist::closeWindow()
{
    close();
}

// F6, F7 and F8 from any control; true when key was one of them.
bool fislist::commandKey(int key)
{
    if (key == Qt::Key_F6)
        PrintForms();
    else if (key == Qt::Key_F7)
        ShowOnScreen();
    else if (key == Qt::Key_F8)
        PrintList();
    else
        return false;
    return true;
}

bool fislist::eventFilter(QObject *watched, QEvent *event)
{
    // F6 to F8 are checked before any per-control rule, so they work from every filtered control.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const int key = k->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (commandKey(key))
        return true;
    // In the combos, Enter moves from the start combo to the end combo and then to the start
    // number box. Esc in the end combo goes back to the start combo, and in the start combo it
    // closes the window. Other keys are left to the combo.
    if (watched == ComboBox1[0] || watched == ComboBox1[1]) {
        if (enter) {
            (watched == ComboBox1[0] ? static_cast<QWidget *>(ComboBox1[1])
                                     : static_cast<QWidget *>(TextBox1[0]))
                ->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape) {
            if (watched == ComboBox1[1])
                ComboBox1[0]->setFocus();
            else
                closeWindow();
            return true;
        }
        return false;
    }
    if (watched == TextBox1[0] || watched == TextBox1[1]) {
        if (key == Qt::Key_F2) {
            PickVoucher(watched == TextBox1[0] ? 0 : 1);
            return true;
        }
    }
    // In the name boxes only Esc is consumed; other keys go on to the box.
    if (watched == TextBox3 || watched == TextBox4)
        return key == Qt::Key_Escape; // Esc does nothing here
    if (auto *check = qobject_cast<QCheckBox *>(watched); check && enter) {
        // Enter acts as the Down arrow: on to the next control.
        focusNextChild();
        return true;
    }
    // Esc in any other filtered control closes the window.
    if (key == Qt::Key_Escape) {
        closeWindow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void fislist::keyPressEvent(QKeyEvent *event)
{
    // Handles keys that reach the window itself rather than a filtered control: F6 to F8 and Esc.
    if (commandKey(event->key()))
        return;
    if (event->key() == Qt::Key_Escape) {
        closeWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}
