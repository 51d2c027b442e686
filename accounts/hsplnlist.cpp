// The chart list window; see the header.
#include "accounts/hsplnlist.h"

#include "accounts/ChartList.h"
#include "controls/dclist.h"
#include "core/CommonDialogs.h"
#include "core/CompanyDatabase.h"
#include "core/NumberEntry.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "printing/wprint.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace {

// F6 and F8 are counted from F1 in the list's key codes, five and seven keys past it.
constexpr int kF6 = kKeyF1 + 5, kF8 = kKeyF1 + 7;

// The list's column keys, in the order of its columns and of ChartListRow.
constexpr const char16_t *kColumnKeys[] = {u"kod", u"isim", u"yisim", u"grup", u"malbir",
                                           u"tip", u"tur", u"calisma", u"alt"};

// Makes a picture button that never takes the focus, so the Enter and Escape chain set up in
// eventFilter passes only through the boxes, the options and the list; the picture is loaded by
// file name.
QToolButton *pictureButton(QWidget *parent, const QString &name, const QString &tip,
                           const char *picture, const QRect &geometry, const QSize &iconSize)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setGeometry(geometry);
    b->setIconSize(iconSize);
    b->setFocusPolicy(Qt::NoFocus);
    LoadButtonPicture(b, QString::fromLatin1(picture));
    return b;
}

// The main Return key and the keypad Enter key both count as Enter.
bool isEnter(const QKeyEvent *k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

// Builds the controls and wires them, but leaves the list empty: m_refreshPending is set at the
// end, so the first time the focus enters the list it is filled.
hsplnlist::hsplnlist(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("hsplnlist"));
    setWindowTitle(QStringLiteral("Hesap Planı Listesi"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(746, 450); // 11190 x 6750 twips
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    const char16_t *labels[] = {u"Başlangıç", u"Bitiş"};
    // The start controls come at x 10 and the end controls at x 260; each box holds at most 15
    // characters, has its keys filtered by this window and has a picker button 206 pixels to its
    // right.
    for (int i = 0; i < 2; ++i) {
        const int x = 10 + i * 250;
        Label1[size_t(i)] = new QLabel(QString::fromUtf16(labels[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[size_t(i)]->setGeometry(x, 12, 70, 22);
        auto *box = new QLineEdit(this);
        box->setObjectName(i == 0 ? QStringLiteral("TextBox1") : QStringLiteral("TextBox2"));
        box->setGeometry(x + 72, 12, 130, 22);
        box->setMaxLength(15);
        box->installEventFilter(this);
        (i == 0 ? TextBox1 : TextBox2) = box;
        Command1[size_t(i)] = pictureButton(this, QStringLiteral("Command1(%1)").arg(i),
                                            QString(), "penc.ico", QRect(x + 206, 11, 26, 24),
                                            QSize(16, 16));
    }
    const char16_t *options[] = {u"Ana Hesaplar", u"Grup Hesaplar", u"Muavin Hesaplar", u"Tümü"};
    auto *group = new QButtonGroup(this);
    // The option ids 0 to 3 are the level choice read back through checkedId in FillChartList;
    // "Tümü" (3) is checked at first.
    for (int i = 0; i < 4; ++i) {
        auto *o = new QRadioButton(QString::fromUtf16(options[i]), this);
        o->setObjectName(QStringLiteral("OptionButton1(%1)").arg(i));
        o->setGeometry(10 + i * 140, 48, 135, 22);
        o->installEventFilter(this);
        group->addButton(o, i);
        OptionButton1[size_t(i)] = o;
    }
    OptionButton1[3]->setChecked(true);
    Command4 = pictureButton(this, QStringLiteral("Command4"),
                             QStringLiteral(" Listeyi Excell Dosyası Yap  ('F6')  "), "excell.ico",
                             QRect(640, 10, 44, 44), QSize(32, 32));
    Command3 = pictureButton(this, QStringLiteral("Command3"),
                             QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "), "printerm.ico",
                             QRect(690, 10, 44, 44), QSize(32, 32));

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    // The list takes the window less 285 twips across and 1395 down.
    dclist1->setGeometry(4, 88, width() - 19, height() - 93);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Editable(false);
    dclist1->Zebra(true);
    dclist1->FreeWork(true);
    ApplyGridColors(dclist1);
    struct Column {
        const char16_t *heading;
        int width, max;
        const char *type;
    };
    // The column order must match kColumnKeys and the cells array in FillChartList, or captions
    // land under the wrong headings.
    const Column columns[] = {
        {u"Hesap Kodu", 120, 15, "a"}, {u"Hesap Adı", 280, 35, "a"},
        {u"Hesap Adı (Yabancı)", 280, 35, "a"}, {u"Grup", 50, 4, "a"}, {u"MBr.", 40, 2, "a"},
        {u"Tip", 30, 1, "s"}, {u"Tür", 40, 1, "s"}, {u"B/A", 40, 1, "s"},
        {u"Alt Hesap", 120, 15, "a"},
    };
    for (int i = 0; i < 9; ++i)
        dclist1->Add(QString::fromLatin1(columns[i].type), QString::fromUtf16(kColumnKeys[i]),
                     QString::fromUtf16(columns[i].heading), int16_t(columns[i].width),
                     columns[i].max, 0, 0, 0);

    wprint1 = new wprint(this);
    wprint1->setObjectName(QStringLiteral("wprint1"));
    DefineChartListColumns(*wprint1);

    // The bounds are set before textChanged is connected, so these two writes do not mark a
    // refresh.
    TextBox1->setText(FirstAccountCode());
    TextBox2->setText(LastAccountCode());

    connect(TextBox1, &QLineEdit::textChanged, this, &hsplnlist::markForRefresh);
    connect(TextBox2, &QLineEdit::textChanged, this, &hsplnlist::markForRefresh);
    connect(group, &QButtonGroup::idClicked, this, &hsplnlist::markForRefresh);
    connect(Command1[0], &QToolButton::clicked, this, [this] { pickBound(0); });
    connect(Command1[1], &QToolButton::clicked, this, [this] { pickBound(1); });
    connect(Command3, &QToolButton::clicked, this, [this] { OutputChartList(1); });
    connect(Command4, &QToolButton::clicked, this, [this] { OutputChartList(4); });
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &shift, int16_t &) {
        // Only unmodified keys are handled; setting key to 0 keeps the list from acting on it.
        // Escape goes back to the last option, F6 sends the rows to a workbook (target 4) and F8
        // to the printer (target 1).
        if (shift != 0)
            return;
        if (key == kKeyEscape) {
            key = 0;
            OptionButton1[3]->setFocus();
        } else if (key == kF6 || key == kF8) {
            const int32_t target = key == kF6 ? 4 : 1;
            key = 0;
            OutputChartList(target);
        }
    });
    // Connected after the list's own watch, so the list has taken the
    // focus (and made a row current) before it is filled.
    m_focusWatch.follow(this, &hsplnlist::onFocusChanged);

    ApplyWindowLook(this);
    m_refreshPending = true;
    TextBox1->setFocus();
}

hsplnlist::~hsplnlist() = default;

void hsplnlist::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The window is moved only on its first show; later shows leave it where the user put it.
    if (m_placed)
        return;
    m_placed = true;
    // At the top-left corner of the desktop.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->move(0, 0);
}

void hsplnlist::markForRefresh()
{
    // FillChartList writes the formatted bounds back into the boxes; without this check that write
    // would mark the list stale again and refill it on the next entry.
    if (!m_writingBounds)
        m_refreshPending = true;
}

void hsplnlist::onFocusChanged(QWidget *, QWidget *now)
{
    // now is null when the focus leaves the application; the list state is then kept as it was.
    if (!now)
        return;
    const bool inList = now == dclist1 || dclist1->isAncestorOf(now);
    // Only an entry from outside the list counts, so moving the focus among the list's own
    // children does not refill it. Example: Enter on "Tümü" after a bound changed moves the focus
    // into the list, entered is true and the list is filled.
    const bool entered = inList && !m_listHasFocus;
    m_listHasFocus = inList;
    if (entered && m_refreshPending)
        FillChartList();
}

void hsplnlist::FillChartList()
{
    m_refreshPending = false;
    dclist1->Clear();
    m_start = FormatAccountCode(TextBox1->text());
    m_end = FormatAccountCode(TextBox2->text());
    m_writingBounds = true;
    // The text is set only when formatting changed it, so a box already in form keeps its cursor
    // and raises no signal.
    if (TextBox1->text() != m_start)
        TextBox1->setText(m_start);
    if (TextBox2->text() != m_end)
        TextBox2->setText(m_end);
    m_writingBounds = false;

    // checkedId is -1 when no option is checked; it is then taken as 0, the first level.
    const int choice = std::max(0, int(OptionButton1[0]->group()->checkedId()));
    const LoadingCursor hourglass;
    m_rows.clear();
    QList<ChartListRow> &rows = m_rows;
    // On Busy a message is shown and the list is still fed from whatever rows holds.
    switch (ReadChartList(gDatabase, m_start, m_end, ChartLevelChoice(choice), rows)) {
    case ChartListRead::Ok:
        break;
    case ChartListRead::Busy:
        ShowReadFailure();
        break;
    case ChartListRead::NoChart:
        MsgBox(QStringLiteral("Hesap Planı Dosyası Açılamadı"), vbExclamation | vbOKOnly, QString());
        // The close is queued, so the window, deleted on close, is not destroyed while this call
        // and its caller are still running.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    for (const ChartListRow &row : rows) {
        const int16_t r = dclist1->CreateNewCaption();
        // A negative row means the list holds no more; the row stays in m_rows, so printing still
        // includes it.
        if (r < 0)
            continue; // counted by the full list, told after the feed
        const QString *cells[] = {&row.kod, &row.isim, &row.yisim, &row.grup, &row.malbir,
                                  &row.tip, &row.tur, &row.calisma, &row.alt};
        for (int c = 0; c < 9; ++c)
            dclist1->Caption(r, int16_t(c), *cells[c]);
    }
    // After the feed the list is refreshed, given Home and told to report the rows it could not
    // show.
    dclist1->Tazele();
    dclist1->UseKeys(kKeyHome, 2);
    dclist1->TellRowsNotShown();
}

void hsplnlist::OutputChartList(int32_t target)
{
    // Only the printer asks for the print dialog, owned by the main window when there is one;
    // cancelling it prints nothing. The workbook goes straight on.
    if (target == 1) {
        QWidget *owner = MainWindow() ? static_cast<QWidget *>(MainWindow()) : this;
        if (!ShowPrinterDialog(owner, 0))
            return;
    }
    wprint1->SelectPrinter(target);
    // From the rows of the fill, not the list, which may not hold them all.
    QList<ChartPrintRow> rows;
    rows.reserve(m_rows.size());
    // The printout takes only the code, the two names, the group and the unit of each row.
    for (const ChartListRow &a : m_rows)
        rows.append(ChartPrintRow{a.kod, a.isim, a.yisim, a.grup, a.malbir});
    OutputChartRows(*wprint1, rows);
}

void hsplnlist::pickBound(int which)
{
    QLineEdit *box = which == 0 ? TextBox1 : TextBox2;
    // Without a registered picker the button and F2 do nothing.
    if (!IsWindowRegistered(QStringLiteral("Muhpen")))
        return;
    // The box's text goes to the picker through gParameter and the choice comes back in
    // gDialogResult; both globals are cleared after the picker returns so the next picker does not
    // see them.
    gParameter = box->text();
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("Muhpen"), this);
    gParameter.clear();
    // A blank choice leaves the box as it is; otherwise leading spaces are removed, and setting
    // the text marks the list for refresh.
    if (!gDialogResult.trimmed().isEmpty()) {
        QString code = gDialogResult;
        while (code.startsWith(u' '))
            code.remove(0, 1);
        box->setText(code);
    }
    gDialogResult.clear();
}

bool hsplnlist::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    const auto *k = static_cast<QKeyEvent *>(e);
    // Keys with Ctrl, Alt or Shift are left to the controls themselves.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return QWidget::eventFilter(watched, e);
    if (watched == TextBox1 || watched == TextBox2) {
        const bool first = watched == TextBox1;
        if (k->key() == Qt::Key_F2) {
            pickBound(first ? 0 : 1);
            return true;
        }
        if (isEnter(k)) {
            (first ? static_cast<QWidget *>(TextBox2) : OptionButton1[0])->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            if (first)
                close();
            else
                TextBox1->setFocus();
            return true;
        }
        return QWidget::eventFilter(watched, e);
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != OptionButton1[size_t(i)])
            continue;
        // Moving between the options leaves the choice as it is.
        if (isEnter(k)) {
            if (i < 3)
                OptionButton1[size_t(i + 1)]->setFocus();
            else
                dclist1->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            // Escape on the first option returns to the end box, closing the backward chain.
            if (i > 0)
                OptionButton1[size_t(i - 1)]->setFocus();
            else
                TextBox2->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
