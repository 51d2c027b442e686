// What the book option windows share; see the header.
#include "books/BookOptions.h"

#include "books/BookPrint.h"
#include "books/yevrap.h"
#include "books/ykoniz.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/LeadingNumber.h"
#include "platform/MessageSeam.h"
#include "printing/PrintSettings.h"
#include "printing/prnx.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Reads one end of fisgen in (yevno, fisno) order, the first row or the last, and writes its
// fisno, yevno and tarih into that end's half of ends. An empty table leaves ends untouched, with
// any still false.
SelectionResult readEnd(DatabaseHandle &database, bool last, JournalOrderEnds &ends)
{
    QueryDefHandle def;
    RecordsetHandle c;
    const QString sql = last ? QStringLiteral("SELECT fisno, tarih, yevno FROM fisgen "
                                              "ORDER BY yevno DESC, fisno DESC LIMIT 1")
                             : QStringLiteral("SELECT fisno, tarih, yevno FROM fisgen "
                                              "ORDER BY yevno, fisno LIMIT 1");
    if (!TryCreateQueryDef(def, database, sql) || !TryOpenQueryRecordset(def, c))
        return LastOpenFailed(database) ? SelectionResult::ReadFailed : SelectionResult::QueryFailed;
    if (!IsEof(c)) {
        ends.any = true;
        const int32_t fisno = ReadField(c, QStringLiteral("fisno")).toLong();
        const int32_t yevno = ReadField(c, QStringLiteral("yevno")).toLong();
        const QDate tarih = ReadField(c, QStringLiteral("tarih")).toDate();
        (last ? ends.lastFisno : ends.firstFisno) = fisno;
        (last ? ends.lastYevno : ends.firstYevno) = yevno;
        (last ? ends.lastDate : ends.firstDate) = tarih;
    }
    // This is checked after the field reads, so a failed read reports ReadFailed. The recordset
    // and the query definition are closed on both outcomes.
    const bool failed = LastMoveFailed(c);
    TryCloseRecordset(c);
    TryCloseQueryDef(def);
    return failed ? SelectionResult::ReadFailed : SelectionResult::Done;
}

} // namespace

SelectionResult ReadJournalOrderEnds(DatabaseHandle &database, JournalOrderEnds &ends)
{
    // Resetting first means an empty table returns Done with any false and all ends zero or
    // invalid.
    ends = JournalOrderEnds();
    SelectionResult r = readEnd(database, false, ends);
    // The last row is read only after a first row was found, so an empty table costs one query.
    if (r == SelectionResult::Done && ends.any)
        r = readEnd(database, true, ends);
    return r;
}

// Each result other than Done shows exactly one message; Done shows nothing.
void ReportSelectionFailure(SelectionResult result)
{
    switch (result) {
    case SelectionResult::Done:
        break;
    case SelectionResult::QueryFailed:
        MsgBox(QStringLiteral("Sql Rapor Yaratılamıyor"), vbExclamation | vbOKOnly,
               QStringLiteral("Tarvena"));
        break;
    case SelectionResult::ReadFailed:
        ShowReadFailure();
        break;
    case SelectionResult::Changing:
        ShowStateChanging();
        break;
    case SelectionResult::TooLarge:
        MsgBox(QStringLiteral("Tutarların toplamı çok büyük olduğu için defter hazırlanamadı."),
               vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        break;
    }
}

yevrap *OpenBookWindow()
{
    // A failed cast, including a null window, returns nullptr without touching the print settings.
    auto *w = qobject_cast<yevrap *>(ShowChildWindow(QStringLiteral("yevrap"), MainWindow(), QString()));
    if (!w)
        return nullptr;
    if (!gPrintRawMode) {
        // The print refuses pages shorter than the book's: page the book by
        // the same measure the print will take.
        const int fits = GraphicBookLinesPerPage(*w->prnx1);
        // The value is capped at 255 because gPrintLinesPerPage is a uint8_t: a fit of 300 stores
        // 255. A fit of zero or less keeps the earlier setting.
        if (fits > 0)
            gPrintLinesPerPage = uint8_t(std::min(fits, 255));
    }
    // Pending events, such as painting the new window, run without accepting any user input.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return w;
}

bool FinishBookWindow(yevrap *w, SelectionResult result)
{
    // On any failure the window is closed and false returned, so callers stop the book there.
    if (result != SelectionResult::Done) {
        ReportSelectionFailure(result);
        w->close();
        return false;
    }
    // A store failure during the build is caught even when the selection itself returned Done.
    if (w->ykoniz1->failed()) {
        MsgBox(QStringLiteral("Defter satırları saklanamadığı için defter hazırlanamadı."),
               vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
        w->close();
        return false;
    }
    // The count from ykoniz1->sayfa() goes into Label1[1], and the first box starts at 1 before
    // ShowGosteri runs.
    w->Label1[1]->setText(QString::number(w->ykoniz1->sayfa()));
    w->xtext1[0]->Value(FieldValue(int32_t(1)));
    w->ykoniz1->ShowGosteri();
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    return true;
}

// Commas are removed before LeadingNumber sees the text. The clamp to ±1e15 keeps the int64_t
// conversion in range, which truncates toward zero. NaN or infinity give 0.
int64_t BoxNumber(const QString &text)
{
    QString digits = text;
    digits.remove(u',');
    const double n = LeadingNumber(digits);
    return std::isfinite(n) ? int64_t(std::clamp(n, -1e15, 1e15)) : 0;
}

QDate BoxDate(const QString &text)
{
    // Text that does not match the format, after trimming, gives an invalid QDate.
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

void SetUpBookOptionsWindow(QWidget *window, const QString &name, const QString &title, QSize size)
{
    window->setObjectName(name);
    window->setWindowTitle(title);
    window->setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // WA_DeleteOnClose frees the window when closed, so callers must not keep pointers to it
    // afterward.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setFixedSize(size);
    if (anamenu *main = MainWindow())
        window->setWindowIcon(main->windowIcon());
    // gParameter is cleared each time an options window is set up.
    gParameter.clear();
}

QLabel *AddBookLabel(QWidget *window, std::span<QLabel *> labels, int i, const QString &text,
                     const QRect &at)
{
    auto *l = new QLabel(text, window);
    l->setObjectName(QStringLiteral("Label2(%1)").arg(i));
    l->setGeometry(at);
    // labels must hold index i; the span does no bounds check.
    labels[size_t(i)] = l;
    return l;
}

QComboBox *AddListShape(QWidget *window, std::span<QLabel *> labels, int top)
{
    auto *listLabel = new QLabel(QStringLiteral("Liste Şekli"), window);
    listLabel->setObjectName(QStringLiteral("Label1"));
    listLabel->setGeometry(12, top, 90, 22);
    auto *combo = new QComboBox(window);
    combo->setObjectName(QStringLiteral("ComboBox1"));
    combo->setGeometry(110, top - 2, 200, 24);
    combo->installEventFilter(window);

    // The two labels sit one row below the combo, at x 110 and 250, the same columns AddRangeBox
    // uses for boxes 0 and 1.
    AddBookLabel(window, labels, 0, QStringLiteral("Başlangıç"), {110, top + 30, 110, 20})
        ->setProperty("zlook", QStringLiteral("warning"));
    AddBookLabel(window, labels, 1, QStringLiteral("Bitiş"), {250, top + 30, 110, 20})
        ->setProperty("zlook", QStringLiteral("warning"));
    return combo;
}

xtext *AddRangeBox(QWidget *window, int i, RangeBoxKind kind, int top,
                   const std::function<void(int)> &pick, const std::function<void()> &print)
{
    auto *box = new xtext(window);
    box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
    switch (kind) {
    case RangeBoxKind::Code:
        box->readProperties({{QStringLiteral("max"), QStringLiteral("15")},
                             {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        break;
    case RangeBoxKind::Date:
        box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("2")}});
        break;
    case RangeBoxKind::Number:
        box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                             {QStringLiteral("max"), QStringLiteral("999999")},
                             {QStringLiteral("xtextgrup"), QStringLiteral("0")},
                             {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        break;
    }
    // Boxes are laid out two per row: i = 3 goes to x 250 and y top + 28.
    box->setGeometry(110 + 140 * (i % 2), top + 28 * (i / 2), 110, 24);
    // pick and print are captured by value, so the caller's function objects need not outlive this
    // call. Handled keys are set to 0.
    QObject::connect(box, &xtext::KeyDown, window, [window, i, pick, print](int16_t &key, int16_t &) {
        switch (key) {
        case 113: // F2
            // F2 acts only in the first two boxes, the ones with pick buttons beside them.
            if (i < 2) {
                key = 0;
                pick(i);
            }
            break;
        case 118: // F7
        case 119: // F8
            key = 0;
            print();
            break;
        case 27: // Esc
            key = 0;
            window->close();
            break;
        default:
            break;
        }
    });
    return box;
}

void AddPickButtons(QWidget *window, std::span<QPushButton *, 2> buttons, int top,
                    const std::function<void(int)> &pick)
{
    // The buttons sit at x 222 and 362, just right of boxes 0 and 1 (110 + 110 + 2). Each passes
    // its own index to pick.
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(window);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        button->setToolTip(QStringLiteral(" Fiş Penceresi "));
        button->setGeometry(222 + 140 * i, top, 24, 24);
        button->setAutoDefault(false);
        // With NoFocus, the buttons stay out of the tab chain that SetBookTabOrder builds.
        button->setFocusPolicy(Qt::NoFocus);
        LoadButtonPicture(button, QStringLiteral("penc.ico"));
        QObject::connect(button, &QPushButton::clicked, window, [pick, i] { pick(i); });
        buttons[size_t(i)] = button;
    }
}

void AddCheckFrame(QWidget *window, QFrame *&frame, std::span<QCheckBox *> checks,
                   std::span<const char16_t *const> captions, int top)
{
    // The check count sets the frame height, 10 plus 24 per box. captions must hold at least that
    // many entries.
    const int n = int(checks.size());
    frame = new QFrame(window);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(8, top, 380, 10 + 24 * n);
    for (int i = 0; i < n; ++i) {
        auto *c = new QCheckBox(QString::fromUtf16(captions[size_t(i)]), window);
        c->setObjectName(QStringLiteral("CheckBox1(%1)").arg(i));
        c->setGeometry(16, top + 6 + 24 * i, 360, 22);
        c->installEventFilter(window);
        checks[size_t(i)] = c;
    }
}

QPushButton *AddPrintButton(QWidget *window, int top, const std::function<void()> &print)
{
    auto *button = new QPushButton(window);
    button->setObjectName(QStringLiteral("Command4"));
    button->setToolTip(QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "));
    button->setGeometry(400, top, 56, 56);
    button->setAutoDefault(false);
    LoadButtonPicture(button, QStringLiteral("printerm.ico"));
    QObject::connect(button, &QPushButton::clicked, window, print);
    return button;
}

void SetBookTabOrder(QComboBox *combo, std::span<xtext *const> boxes,
                     std::span<QCheckBox *const> checks, QPushButton *print)
{
    QWidget *previous = combo;
    // Each widget follows the previous one in tab order, giving combo, boxes, checks, then print.
    auto next = [&previous](QWidget *w) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    };
    for (xtext *box : boxes)
        next(box);
    for (QCheckBox *c : checks)
        next(c);
    next(print);
}

// Each index names the first of two adjacent boxes, start then end. After a failed read, the
// failure is reported and every box is left unchanged.
void ShowJournalOrderEnds(std::span<xtext *const> boxes, int fisnoAt, int dateAt, int yevnoAt)
{
    JournalOrderEnds ends;
    const SelectionResult r = ReadJournalOrderEnds(gDatabase, ends);
    if (r != SelectionResult::Done) {
        ReportSelectionFailure(r);
        return;
    }
    // With no vouchers, the boxes keep whatever they already held.
    if (!ends.any)
        return;
    boxes[size_t(fisnoAt)]->Value(FieldValue(ends.firstFisno));
    boxes[size_t(fisnoAt + 1)]->Value(FieldValue(ends.lastFisno));
    boxes[size_t(dateAt)]->Text(ends.firstDate.toString(QStringLiteral("dd.MM.yyyy")));
    boxes[size_t(dateAt + 1)]->Text(ends.lastDate.toString(QStringLiteral("dd.MM.yyyy")));
    boxes[size_t(yevnoAt)]->Value(FieldValue(ends.firstYevno));
    boxes[size_t(yevnoAt + 1)]->Value(FieldValue(ends.lastYevno));
}

void SetBookPrintSettings(const QString &title)
{
    gPrintTitle = title;
    gPrintTitleOn = gPrintDateOn = gPrintPageNumberOn = gPrintCompanyOn = true;
    gPrintOrientation = 1;
    gPrintLinesPerPage = 66;
    gPrintCopies = 1;
    // With raw mode on, OpenBookWindow keeps the 66 lines set here instead of measuring the
    // graphic page.
    gPrintRawMode = true;
}
