// The general ledger options window; see the header.
#include "books/ykebir.h"

#include "books/BookOptions.h"
#include "books/BookSelection.h"
#include "books/yevrap.h"
#include "books/ykoniz.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/ProgramState.h"
#include "shell/ShellState.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "printing/PrintSettings.h"
#include "printing/yzcsetup.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

void rangeMessage(const QString &text, const QString &title = QStringLiteral("Tarvena"))
{
    MsgBox(text, vbExclamation | vbOKOnly, title);
}

} // namespace

ykebir::ykebir(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("ykebir"));
    setWindowTitle(QStringLiteral("Kebir (Büyük) Defter"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(470, 300);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    gParameter.clear();

    auto label = [this](int i, const QString &text, const QRect &at) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        l->setGeometry(at);
        Label2[size_t(i)] = l;
        return l;
    };
    auto *listLabel = new QLabel(QStringLiteral("Liste Şekli"), this);
    listLabel->setObjectName(QStringLiteral("Label1"));
    listLabel->setGeometry(12, 12, 90, 22);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(110, 10, 200, 24);
    ComboBox1->installEventFilter(this);

    label(0, QStringLiteral("Başlangıç"), {110, 42, 110, 20})->setProperty("zlook", QStringLiteral("warning"));
    label(1, QStringLiteral("Bitiş"), {250, 42, 110, 20})->setProperty("zlook", QStringLiteral("warning"));
    label(2, QStringLiteral("Hesap Kodu"), {12, 66, 96, 22});
    label(3, QStringLiteral("Tarih Aralığı"), {12, 94, 96, 22});
    label(4, QStringLiteral("Fiş Aralığı"), {12, 122, 96, 22});
    label(5, QStringLiteral("Y.No Aralığı"), {12, 150, 96, 22});

    for (int i = 0; i < 8; ++i) {
        auto *box = new xtext(this);
        box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        if (i < 2)
            box->readProperties({{QStringLiteral("max"), QStringLiteral("15")},
                                 {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        else if (i < 4)
            box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("2")}});
        else
            box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                                 {QStringLiteral("max"), QStringLiteral("999999")},
                                 {QStringLiteral("xtextgrup"), QStringLiteral("0")},
                                 {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        box->setGeometry(110 + 140 * (i % 2), 66 + 28 * (i / 2), 110, 24);
        const int index = i;
        connect(box, &xtext::KeyDown, this, [this, index](int16_t &key, int16_t &) {
            switch (key) {
            case 113: // F2
                if (index < 2) {
                    key = 0;
                    pickAccount(index);
                }
                break;
            case 118: // F7
            case 119: // F8
                key = 0;
                PrintBook();
                break;
            case 27: // Esc
                key = 0;
                close();
                break;
            default:
                break;
            }
        });
        xtext1[size_t(i)] = box;
    }
    for (int i = 0; i < 2; ++i) {
        auto *pick = new QPushButton(this);
        pick->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        pick->setToolTip(QStringLiteral(" Fiş Penceresi "));
        pick->setGeometry(222 + 140 * i, 66, 24, 24);
        pick->setAutoDefault(false);
        pick->setFocusPolicy(Qt::NoFocus);
        LoadButtonPicture(pick, QStringLiteral("penc.ico"));
        connect(pick, &QPushButton::clicked, this, [this, i] { pickAccount(i); });
        Command1[size_t(i)] = pick;
    }

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(8, 184, 380, 106);
    const char16_t *const checks[] = {u"Fiş Bazında Liste", u"Aylık Toplamlar Alınsın",
                                      u"Hesap Değişiminde Yeni Sayfa", u"Yabancı Hesap Adı Yazılsın"};
    for (int i = 0; i < 4; ++i) {
        auto *c = new QCheckBox(QString::fromUtf16(checks[i]), this);
        c->setObjectName(QStringLiteral("CheckBox1(%1)").arg(i));
        c->setGeometry(16, 190 + 24 * i, 360, 22);
        c->installEventFilter(this);
        CheckBox1[size_t(i)] = c;
    }

    Command4 = new QPushButton(this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "));
    Command4->setGeometry(400, 210, 56, 56);
    Command4->setAutoDefault(false);
    LoadButtonPicture(Command4, QStringLiteral("printerm.ico"));
    connect(Command4, &QPushButton::clicked, this, &ykebir::PrintBook);

    setTabOrder(ComboBox1, xtext1[0]);
    for (int i = 0; i < 7; ++i)
        setTabOrder(xtext1[size_t(i)], xtext1[size_t(i + 1)]);
    setTabOrder(xtext1[7], CheckBox1[0]);
    for (int i = 0; i < 3; ++i)
        setTabOrder(CheckBox1[size_t(i)], CheckBox1[size_t(i + 1)]);
    setTabOrder(CheckBox1[3], Command4);

    ApplyWindowLook(this);

    JournalOrderEnds ends;
    const SelectionResult r = ReadJournalOrderEnds(gDatabase, ends);
    if (r != SelectionResult::Done) {
        ReportSelectionFailure(r);
    } else if (ends.any) {
        xtext1[4]->Value(FieldValue(ends.firstFisno));
        xtext1[5]->Value(FieldValue(ends.lastFisno));
        xtext1[2]->Text(ends.firstDate.toString(QStringLiteral("dd.MM.yyyy")));
        xtext1[3]->Text(ends.lastDate.toString(QStringLiteral("dd.MM.yyyy")));
        xtext1[6]->Value(FieldValue(ends.firstYevno));
        xtext1[7]->Value(FieldValue(ends.lastYevno));
    }
    xtext1[0]->Text(FirstAccountCode());
    xtext1[1]->Text(LastAccountCode());
    ComboBox1->addItems({QStringLiteral("Fiş Tarihi ile"), QStringLiteral("Fiş No ile"),
                         QStringLiteral("Yevmiye No ile")});
    ComboBox1->setCurrentIndex(0);
    xtext1[0]->setFocus();
}

ykebir::~ykebir() = default;

// Esc closes the window from any control that does not take it itself.
void ykebir::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

yevrap *ykebir::lastBook() const
{
    return qobject_cast<yevrap *>(m_lastBook.data());
}

void ykebir::pickAccount(int box)
{
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("Muhpen"), this);
    if (!gDialogResult.isEmpty())
        xtext1[size_t(box)]->Text(gDialogResult);
    gDialogResult.clear();
    xtext1[size_t(box)]->setFocus();
}

bool ykebir::checkRange()
{
    if (xtext1[0]->Text() > xtext1[1]->Text()) {
        rangeMessage(QStringLiteral("Başlangıç veya Bitiş Hesap Kodu Hatalı"),
                     QString::fromUtf16(kProgramTitle));
        return false;
    }
    switch (ComboBox1->currentIndex()) {
    case 1:
        if (BoxNumber(xtext1[4]->Text()) > BoxNumber(xtext1[5]->Text())) {
            rangeMessage(QStringLiteral("Başlangıç veya Bitiş Fişno Hatalı.."));
            return false;
        }
        if (BoxNumber(xtext1[5]->Text()) <= 0) {
            rangeMessage(QStringLiteral("Yazdırılacak Fiş Yok.."));
            return false;
        }
        return true;
    case 2:
        if (BoxNumber(xtext1[6]->Text()) > BoxNumber(xtext1[7]->Text())) {
            rangeMessage(QStringLiteral("Başlangıç veya Bitiş Yevmiye No Hatalı.."));
            return false;
        }
        if (BoxNumber(xtext1[7]->Text()) <= 0) {
            rangeMessage(QStringLiteral("Yazdırılacak Fiş Yok.."));
            return false;
        }
        return true;
    default:
        if (!BoxDate(xtext1[2]->Text()).isValid()) {
            rangeMessage(QStringLiteral("Başlangıç Tarih Hatalı.."));
            return false;
        }
        if (!BoxDate(xtext1[3]->Text()).isValid()) {
            rangeMessage(QStringLiteral("Bitiş Tarih Hatalı.."));
            return false;
        }
        return true;
    }
}

void ykebir::PrintBook()
{
    if (!checkRange())
        return;
    gPrintTitle = QStringLiteral("KEBİR DEFTERİ");
    gPrintTitleOn = gPrintDateOn = gPrintPageNumberOn = gPrintCompanyOn = true;
    gPrintOrientation = 1;
    gPrintLinesPerPage = 66;
    gPrintCopies = 1;
    gPrintRawMode = true;
    QPointer<ykebir> self(this);
    ShowPrintSettings(this, [self] {
        if (self && gPrintConfirmed)
            self->BuildLedgerBook();
    });
}

yevrap *ykebir::BuildLedgerBook()
{
    const LoadingCursor hourglass;
    LedgerRange range;
    range.firstCode = xtext1[0]->Text();
    range.lastCode = xtext1[1]->Text();
    range.perVoucher = CheckBox1[0]->isChecked();
    switch (ComboBox1->currentIndex()) {
    case 1:
        range.kind = LedgerRangeKind::VoucherNumber;
        range.first = BoxNumber(xtext1[4]->Text());
        range.last = BoxNumber(xtext1[5]->Text());
        break;
    case 2:
        range.kind = LedgerRangeKind::JournalNumber;
        range.first = BoxNumber(xtext1[6]->Text());
        range.last = BoxNumber(xtext1[7]->Text());
        break;
    default:
        range.kind = LedgerRangeKind::Date;
        range.firstDate = BoxDate(xtext1[2]->Text());
        range.lastDate = BoxDate(xtext1[3]->Text());
        break;
    }

    yevrap *w = OpenBookWindow();
    if (!w)
        return nullptr;
    w->setWindowTitle(QStringLiteral("Kebir Defteri"));
    ykoniz *book = w->ykoniz1;
    if (!book->KebirRapor(CheckBox1[1]->isChecked(), CheckBox1[2]->isChecked(),
                          CheckBox1[3]->isChecked())) {
        FinishBookWindow(w, SelectionResult::ReadFailed);
        return nullptr;
    }
    bool any = false;
    const SelectionResult r =
        FeedLedgerSelection(gDatabase, range, [book, &any](const BookFeedLine &l, bool gecmis) {
            book->KebTar(l.tarih);
            book->KebFis(l.fisno);
            book->KebYno(l.yevno);
            book->KebAck(l.aciklama);
            book->KebKod(l.kod);
            book->KebBrc(l.borc);
            book->KebAla(l.alacak);
            book->KebirEkle(gecmis);
            any = true;
        });
    if (r == SelectionResult::Done && any)
        book->KebirBitti();
    if (!FinishBookWindow(w, r))
        return nullptr;
    m_lastBook = w;
    return w;
}

bool ykebir::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (auto *w = qobject_cast<QWidget *>(watched)) {
                if (w == ComboBox1 || w == CheckBox1[0] || w == CheckBox1[1] || w == CheckBox1[2]
                    || w == CheckBox1[3]) {
                    focusNextChild();
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
