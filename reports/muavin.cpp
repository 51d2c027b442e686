// The subsidiary ledger options window; see the header.
#include "reports/muavin.h"

#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "controls/DateEntryBox.h"
#include "reports/exrapor.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The window builds its controls, then fills the defaults from the company data and starts the
// focus watch. The focus lands on the first code box.
muavin::muavin(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("muavin"));
    setWindowTitle(QStringLiteral("Muavin Defter"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The fixed size fits both groups of controls plus the command column at x 366.
    setFixedSize(430, 200);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    // The shortcut's parameter is not used here; a value left would reach
    // the next window that reads it.
    gParameter.clear();

    const QRect frames[] = {{6, 6, 350, 86}, {6, 98, 350, 96}};
    for (int i = 0; i < 2; ++i) {
        auto *f = new QFrame(this);
        f->setObjectName(QStringLiteral("Shape1(%1)").arg(i));
        f->setFrameShape(QFrame::Box);
        f->setGeometry(frames[i]);
        Shape1[size_t(i)] = f;
    }
    auto label = [this](const QString &name, const QString &text, const QRect &at) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(at);
        return l;
    };
    Label2[0] = label(QStringLiteral("Label2(0)"), QStringLiteral("Başlangıç"), {100, 10, 120, 18});
    Label2[1] = label(QStringLiteral("Label2(1)"), QStringLiteral("Bitiş"), {228, 10, 120, 18});
    Label2[0]->setProperty("zlook", QStringLiteral("warning"));
    Label2[1]->setProperty("zlook", QStringLiteral("warning"));
    Label1[0] = label(QStringLiteral("Label1(0)"), QStringLiteral("Hesap Kodu"), {12, 34, 86, 20});
    Label1[1] = label(QStringLiteral("Label1(1)"), QStringLiteral("Tarih"), {12, 62, 86, 20});

    // Each pass builds one column: the code box, the date box and their two picker buttons. Column
    // 0 sits at x 100 and column 1 is 128 pixels to the right.
    for (int i = 0; i < 2; ++i) {
        auto *code = new QLineEdit(this);
        code->setObjectName(QStringLiteral("TextBox1(%1)").arg(i));
        code->setMaxLength(15);
        code->setGeometry(100 + 128 * i, 32, 96, 22);
        // The filter lets F2 in this box open the account picker of its own column.
        code->installEventFilter(this);
        TextBox1[size_t(i)] = code;

        auto *date = new QLineEdit(this);
        date->setObjectName(QStringLiteral("TextBox2(%1)").arg(i));
        date->setGeometry(100 + 128 * i, 60, 96, 22);
        // InstallDateEntry handles the date input. options() reads the text through DateOfText.
        InstallDateEntry(date);
        date->installEventFilter(this);
        TextBox2[size_t(i)] = date;

        auto *pick = new QPushButton(this);
        pick->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        pick->setGeometry(198 + 128 * i, 32, 24, 22);
        pick->setAutoDefault(false);
        connect(pick, &QPushButton::clicked, this, [this, i] { PickAccount(i); });
        Command1[size_t(i)] = pick;

        // This button picks a voucher through "muvpen" and puts that voucher's date into the date
        // box of the same column.
        auto *line = new QPushButton(this);
        line->setObjectName(QStringLiteral("Command5(%1)").arg(i));
        line->setGeometry(198 + 128 * i, 60, 24, 22);
        line->setAutoDefault(false);
        connect(line, &QPushButton::clicked, this, [this, i] { PickLineDate(i); });
        Command5[size_t(i)] = line;
    }

    // The check box indices are fixed for options(): 0 quantities, 1 prior balance, 2 monthly
    // totals and 3 foreign names.
    const char16_t *const checks[] = {u"Miktar Gösterilsin", u"Geçmiş Dönem Bakiye Gelsin",
                                      u"Aylık Toplamlar Alınsın", u"Yabanci Hesap Adı Yazilsin"};
    for (int i = 0; i < 4; ++i) {
        auto *c = new QCheckBox(QString::fromUtf16(checks[i]), this);
        c->setObjectName(QStringLiteral("CheckBox1(%1)").arg(i));
        c->setGeometry(14, 104 + 21 * i, 330, 20);
        c->installEventFilter(this);
        CheckBox1[size_t(i)] = c;
    }

    const struct {
        QPushButton **button;
        const char16_t *name, *picture, *tip;
    } commands[] = {
        {&Command2, u"Command2", u"ekran.ico", u" Listeyi Ekrana Ver ('F7') "},
        {&Command3, u"Command3", u"printerm.ico", u" Listeyi Yazıcıya Yazdır ('F8') "},
        {&Command4, u"Command4", u"excell.ico", u" Listeyi Excell Dosyası Yap  ('F6')  "},
    };
    // The command buttons stack 62 pixels apart, at y 8, 70 and 132.
    int y = 8;
    for (const auto &c : commands) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromUtf16(c.name));
        b->setToolTip(QString::fromUtf16(c.tip));
        b->setGeometry(366, y, 56, 56);
        b->setAutoDefault(false);
        LoadButtonPicture(b, QString::fromUtf16(c.picture));
        *c.button = b;
        y += 62;
    }
    Command4->setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        LoadButtonPicture(Command1[size_t(i)], QStringLiteral("penc.ico"));
        LoadButtonPicture(Command5[size_t(i)], QStringLiteral("penc.ico"));
    }
    connect(Command2, &QPushButton::clicked, this, [this] { ShowOnScreen(); });
    connect(Command3, &QPushButton::clicked, this, &muavin::PrintLedgers);

    // After the F8 button the tab order reaches Command1[1] before Command1[0], then the two date
    // pickers.
    setTabOrder(TextBox1[0], TextBox1[1]);
    setTabOrder(TextBox1[1], TextBox2[0]);
    setTabOrder(TextBox2[0], TextBox2[1]);
    setTabOrder(TextBox2[1], CheckBox1[0]);
    for (int i = 0; i < 3; ++i)
        setTabOrder(CheckBox1[size_t(i)], CheckBox1[size_t(i + 1)]);
    setTabOrder(CheckBox1[3], Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command1[1]);
    setTabOrder(Command1[1], Command1[0]);
    setTabOrder(Command1[0], Command5[0]);
    setTabOrder(Command5[0], Command5[1]);

    ApplyWindowLook(this);

    // The quantity option can be chosen only when quantity tracking is on. The prior period
    // balance is ticked by default.
    CheckBox1[0]->setEnabled(gQuantityTracking);
    CheckBox1[1]->setChecked(true);
    TextBox1[0]->setText(FirstAccountCode());
    TextBox1[1]->setText(LastAccountCode());
    // The dates are filled only when vouchers exist. Otherwise both boxes start empty, and
    // options() refuses them until the user types dates.
    if (FirstVoucherNumber() > 0) {
        TextBox2[0]->setText(EarliestVoucherDate().toString(QStringLiteral("dd.MM.yyyy")));
        TextBox2[1]->setText(LatestVoucherDate().toString(QStringLiteral("dd.MM.yyyy")));
    }

    // A code box is formatted as an account code when it loses the focus
    // to another control of this window.
    m_focusWatch.follow(this, [this](QWidget *old, QWidget *now) {
        // A code box is reformatted only when the box itself had the focus and the new focus is
        // another widget of this window.
        for (QLineEdit *box : TextBox1)
            if (old == box && now && now != box && isAncestorOf(now))
                box->setText(FormatAccountCode(box->text()));
    });
    TextBox1[0]->setFocus();
}

muavin::~muavin() = default;

// The window is centred only on its first show, so moving it by hand and showing it again keeps
// its place. When it has a parent widget, that parent is centred in its own parent instead. For a
// 1000-wide host and a 440-wide frame, x is (1000 - 440) / 2 = 280.
void muavin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    QWidget *frame = parentWidget() ? parentWidget() : this;
    QWidget *host = frame->parentWidget();
    if (host && host != frame)
        frame->move((host->width() - frame->width()) / 2, (host->height() - frame->height()) / 2);
}

// o is reset first. All fields are filled even when a date is invalid, and the return value
// depends only on the two dates.
bool muavin::options(LedgerOptions &o) const
{
    o = LedgerOptions();
    o.start = DateOfText(TextBox2[0]->text());
    o.end = DateOfText(TextBox2[1]->text());
    o.startCode = TextBox1[0]->text();
    // The end code gets nine 9s appended before it is formatted, and the result is kept as the
    // upper bound of the code range. The start code is passed as typed.
    o.endCodeBound = FormatAccountCode(TextBox1[1]->text() + QStringLiteral("999999999"));
    o.showQuantities = CheckBox1[0]->isChecked();
    o.includePriorBalance = CheckBox1[1]->isChecked();
    o.monthlyTotals = CheckBox1[2]->isChecked();
    o.showForeignNames = CheckBox1[3]->isChecked();
    return o.start.isValid() && o.end.isValid();
}

// The options travel through gReportOptionsWindow while the report window loads, the same way as
// in the trial balance window. A refused date shows a message and opens nothing.
exrapor *muavin::ShowOnScreen()
{
    LedgerOptions o;
    if (!options(o)) {
        MsgBox(QStringLiteral("Hatalı Tarih"), vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        return nullptr;
    }
    gReportOptionsWindow = this;
    QWidget *w = ShowChildWindow(QStringLiteral("exrapor"), MainWindow(), QStringLiteral("muavin"));
    gReportOptionsWindow = nullptr;
    return qobject_cast<exrapor *>(w);
}

void muavin::PrintLedgers()
{
    if (exrapor *report = ShowOnScreen())
        report->surekliyaz();
}

// gDialogResult is cleared before the picker opens, so an earlier result cannot fill the box when
// the picker returns none.
void muavin::PickAccount(int box)
{
    QLineEdit *target = TextBox1[size_t(box)];
    gParameter = target->text();
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("Muhpen"), this);
    if (!gDialogResult.isEmpty()) {
        target->setText(gDialogResult);
        gDialogResult.clear();
    }
}

// The picker gets the account code of the same column and returns a voucher number. Only a number
// from 1 to INT32_MAX that SeekVoucher finds fills the date box, from gFisgenRs's tarih field. Any
// other result leaves the box as it was.
void muavin::PickLineDate(int box)
{
    gParameter = TextBox1[size_t(box)]->text();
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("muvpen"), this);
    if (gDialogResult.isEmpty())
        return;
    const int64_t number = FieldValue(gDialogResult).toInt64();
    gDialogResult.clear();
    if (number > 0 && number <= INT32_MAX && SeekVoucher(int32_t(number)))
        TextBox2[size_t(box)]->setText(
            ReadField(gFisgenRs, QStringLiteral("tarih")).toDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// F7, F8 and Esc; true when the key was one of them.
bool muavin::commandKey(int key)
{
    switch (key) {
    case Qt::Key_F7: ShowOnScreen(); return true;
    case Qt::Key_F8: PrintLedgers(); return true;
    case Qt::Key_Escape: close(); return true;
    default: return false;
    }
}

// F2 opens the picker of the box being watched: the account picker for a code box, the voucher
// picker for a date box. Enter on a check box moves to the next one, and from the last it wraps to
// the first code box. Enter anywhere else falls through.
bool muavin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        for (int i = 0; i < 2; ++i) {
            if (k->key() == Qt::Key_F2 && watched == TextBox1[size_t(i)]) {
                PickAccount(i);
                return true;
            }
            if (k->key() == Qt::Key_F2 && watched == TextBox2[size_t(i)]) {
                PickLineDate(i);
                return true;
            }
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            for (int i = 0; i < 4; ++i)
                if (watched == CheckBox1[size_t(i)]) {
                    QWidget *next = i < 3 ? static_cast<QWidget *>(CheckBox1[size_t(i + 1)])
                                          : static_cast<QWidget *>(TextBox1[0]);
                    next->setFocus(Qt::TabFocusReason);
                    return true;
                }
        }
        if (commandKey(k->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Keys not meant for a watched box land here. Anything commandKey does not use goes on to QWidget.
void muavin::keyPressEvent(QKeyEvent *event)
{
    if (!commandKey(event->key()))
        QWidget::keyPressEvent(event);
}
