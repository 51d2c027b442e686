// The journal book options window; see the header.
#include "books/ydefter.h"

#include "books/BookOptions.h"
#include "books/BookSelection.h"
#include "books/yevrap.h"
#include "books/ykoniz.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/LeadingNumber.h"
#include "core/ProgramState.h"
#include "shell/ShellState.h"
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

void rangeMessage(const QString &text)
{
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

} // namespace

ydefter::ydefter(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("ydefter"));
    setWindowTitle(QStringLiteral("Yevmiye (Günlük) Defter"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(470, 290);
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
    QLabel *notice = label(2,
                           QStringLiteral("Yevmiye  Defteri  Çekmeden  Önce  Fiş  Sıralama  ve "
                                          "Yevmiye No Verme  İşlemlerini  Yapmayı  Unutmayınız..."),
                           {8, 6, 454, 40});
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    notice->setProperty("zlook", QStringLiteral("warning"));

    auto *listLabel = new QLabel(QStringLiteral("Liste Şekli"), this);
    listLabel->setObjectName(QStringLiteral("Label1"));
    listLabel->setGeometry(12, 56, 90, 22);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(110, 54, 200, 24);
    ComboBox1->installEventFilter(this);

    label(0, QStringLiteral("Başlangıç"), {110, 86, 110, 20})->setProperty("zlook", QStringLiteral("warning"));
    label(1, QStringLiteral("Bitiş"), {250, 86, 110, 20})->setProperty("zlook", QStringLiteral("warning"));
    label(3, QStringLiteral("Fiş No"), {12, 110, 90, 22});
    label(4, QStringLiteral("Tarih"), {12, 138, 90, 22});
    label(5, QStringLiteral("Yevmiye No"), {12, 166, 90, 22});

    for (int i = 0; i < 6; ++i) {
        auto *box = new xtext(this);
        box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        const bool date = i == 2 || i == 3;
        if (date)
            box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("2")}});
        else
            box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                                 {QStringLiteral("max"), QStringLiteral("999999")},
                                 {QStringLiteral("xtextgrup"), QStringLiteral("0")},
                                 {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
        box->setGeometry(110 + 140 * (i % 2), 110 + 28 * (i / 2), 110, 24);
        const int index = i;
        connect(box, &xtext::KeyDown, this, [this, index](int16_t &key, int16_t &) {
            switch (key) {
            case 113: // F2
                if (index < 2) {
                    key = 0;
                    pickVoucher(index);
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
        pick->setGeometry(222 + 140 * i, 110, 24, 24);
        pick->setAutoDefault(false);
        pick->setFocusPolicy(Qt::NoFocus);
        LoadButtonPicture(pick, QStringLiteral("penc.ico"));
        connect(pick, &QPushButton::clicked, this, [this, i] { pickVoucher(i); });
        Command1[size_t(i)] = pick;
    }

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setGeometry(8, 200, 380, 82);
    const char16_t *const checks[] = {u"Ana Hesap Bazında Liste", u"Grup Toplamları Alınsın",
                                      u"Yabancı Hesap Adı Yazılsın"};
    for (int i = 0; i < 3; ++i) {
        auto *c = new QCheckBox(QString::fromUtf16(checks[i]), this);
        c->setObjectName(QStringLiteral("CheckBox1(%1)").arg(i));
        c->setGeometry(16, 206 + 24 * i, 360, 22);
        c->installEventFilter(this);
        CheckBox1[size_t(i)] = c;
    }
    CheckBox1[1]->setChecked(true);

    Command4 = new QPushButton(this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral(" Listeyi Yazıcıya Yazdır ('F8') "));
    Command4->setGeometry(400, 214, 56, 56);
    Command4->setAutoDefault(false);
    LoadButtonPicture(Command4, QStringLiteral("printerm.ico"));
    connect(Command4, &QPushButton::clicked, this, &ydefter::PrintBook);

    setTabOrder(ComboBox1, xtext1[0]);
    for (int i = 0; i < 5; ++i)
        setTabOrder(xtext1[size_t(i)], xtext1[size_t(i + 1)]);
    setTabOrder(xtext1[5], CheckBox1[0]);
    setTabOrder(CheckBox1[0], CheckBox1[1]);
    setTabOrder(CheckBox1[1], CheckBox1[2]);
    setTabOrder(CheckBox1[2], Command4);

    ApplyWindowLook(this);

    JournalOrderEnds ends;
    const SelectionResult r = ReadJournalOrderEnds(gDatabase, ends);
    if (r != SelectionResult::Done) {
        ReportSelectionFailure(r);
    } else if (ends.any) {
        xtext1[0]->Value(FieldValue(ends.firstFisno));
        xtext1[1]->Value(FieldValue(ends.lastFisno));
        xtext1[2]->Text(ends.firstDate.toString(QStringLiteral("dd.MM.yyyy")));
        xtext1[3]->Text(ends.lastDate.toString(QStringLiteral("dd.MM.yyyy")));
        xtext1[4]->Value(FieldValue(ends.firstYevno));
        xtext1[5]->Value(FieldValue(ends.lastYevno));
    }
    ComboBox1->addItems({QStringLiteral("Fiş No ile"), QStringLiteral("Fiş Tarihi ile"),
                         QStringLiteral("Yevmiye No ile")});
    ComboBox1->setCurrentIndex(0);
    xtext1[0]->setFocus();
}

ydefter::~ydefter() = default;

// Esc closes the window from any control that does not take it itself.
void ydefter::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

yevrap *ydefter::lastBook() const
{
    return qobject_cast<yevrap *>(m_lastBook.data());
}

void ydefter::pickVoucher(int box)
{
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("fispen"), MainWindow());
    if (!gDialogResult.isEmpty()) {
        const double n = LeadingNumber(gDialogResult);
        gDialogResult.clear();
        if (n > 0 && n <= 999999)
            xtext1[size_t(box)]->Value(FieldValue(int32_t(n)));
    }
    xtext1[size_t(box)]->setFocus();
}

bool ydefter::checkRange()
{
    switch (ComboBox1->currentIndex()) {
    case 1:
        if (!BoxDate(xtext1[2]->Text()).isValid()) {
            rangeMessage(QStringLiteral("Başlangıç Tarih Hatalı.."));
            return false;
        }
        if (!BoxDate(xtext1[3]->Text()).isValid()) {
            rangeMessage(QStringLiteral("Bitiş Tarih Hatalı.."));
            return false;
        }
        return true;
    case 2:
        if (BoxNumber(xtext1[4]->Text()) > BoxNumber(xtext1[5]->Text())) {
            rangeMessage(QStringLiteral("Başlangıç veya Bitiş Yevmiye No Hatalı.."));
            return false;
        }
        break;
    default:
        if (BoxNumber(xtext1[0]->Text()) > BoxNumber(xtext1[1]->Text())) {
            rangeMessage(QStringLiteral("Başlangıç veya Bitiş Fişno Hatalı.."));
            return false;
        }
        break;
    }
    const int last = ComboBox1->currentIndex() == 2 ? 5 : 1;
    if (BoxNumber(xtext1[size_t(last)]->Text()) <= 0) {
        rangeMessage(QStringLiteral("Yazdırılacak Fiş Yok.."));
        return false;
    }
    return true;
}

void ydefter::PrintBook()
{
    if (!checkRange())
        return;
    // The summary and the group totals exclude each other; the summary wins.
    if (CheckBox1[0]->isChecked())
        CheckBox1[1]->setChecked(false);
    gPrintTitle = QStringLiteral("YEVMİYE DEFTERİ");
    gPrintTitleOn = gPrintDateOn = gPrintPageNumberOn = gPrintCompanyOn = true;
    gPrintOrientation = 1;
    gPrintLinesPerPage = 66;
    gPrintCopies = 1;
    gPrintRawMode = true;
    QPointer<ydefter> self(this);
    ShowPrintSettings(this, [self] {
        if (self && gPrintConfirmed)
            self->BuildJournalBook();
    });
}

yevrap *ydefter::BuildJournalBook()
{
    const LoadingCursor hourglass;
    const bool ana = CheckBox1[0]->isChecked();
    const bool grup = CheckBox1[1]->isChecked();
    const bool yaban = CheckBox1[2]->isChecked();
    if (grup) {
        switch (RewriteParentCodes(gDatabase)) {
        case ParentRewriteResult::Done:
            break;
        case ParentRewriteResult::ReadFailed:
            ShowReadFailure();
            return nullptr;
        case ParentRewriteResult::WriteFailed:
            MsgBox(QStringLiteral("Hesap planının üst hesap kodları yazılamadı; hesap planı "
                                  "değişmedi ve defter hazırlanmadı.\nVeri dosyası başka bir "
                                  "bilgisayarda kullanılıyor olabilir."),
                   vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
            return nullptr;
        }
    }

    JournalRange range;
    switch (ComboBox1->currentIndex()) {
    case 1:
        range.kind = JournalRangeKind::Date;
        range.firstDate = BoxDate(xtext1[2]->Text());
        range.lastDate = BoxDate(xtext1[3]->Text());
        break;
    case 2:
        range.kind = JournalRangeKind::JournalNumber;
        range.first = BoxNumber(xtext1[4]->Text());
        range.last = BoxNumber(xtext1[5]->Text());
        break;
    default:
        range.kind = JournalRangeKind::VoucherNumber;
        range.first = BoxNumber(xtext1[0]->Text());
        range.last = BoxNumber(xtext1[1]->Text());
        break;
    }

    yevrap *w = OpenBookWindow();
    if (!w)
        return nullptr;
    ykoniz *book = w->ykoniz1;
    if (!book->YevmiyeRapor(ana, grup, yaban)) {
        FinishBookWindow(w, SelectionResult::ReadFailed);
        return nullptr;
    }
    bool any = false;
    const SelectionResult r =
        FeedJournalSelection(gDatabase, range, [book, &any](const BookFeedLine &l, bool gecmis) {
            book->yevAck(l.aciklama);
            book->yevAla(l.alacak);
            book->yevBrc(l.borc);
            book->yevFisNo(l.fisno);
            book->yevFtip(l.fistip);
            book->yevKod(l.kod);
            book->yevYno(l.yevno);
            book->yevTar(l.tarih);
            book->YevmiyeEkle(gecmis);
            any = true;
        });
    if (r == SelectionResult::Done && any)
        book->yevmiyeBitti();
    if (!FinishBookWindow(w, r))
        return nullptr;
    m_lastBook = w;
    return w;
}

bool ydefter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (auto *w = qobject_cast<QWidget *>(watched)) {
                if (w == ComboBox1 || w == CheckBox1[0] || w == CheckBox1[1] || w == CheckBox1[2]) {
                    focusNextChild();
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
