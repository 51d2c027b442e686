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
#include <QKeyEvent>
#include <QLabel>

namespace {

// Shows an exclamation box with only an OK button. When no title is passed it uses a fixed default
// title; the account-code check passes the program title instead.
void rangeMessage(const QString &text, const QString &title = QStringLiteral("Tarvena"))
{
    MsgBox(text, vbExclamation | vbOKOnly, title);
}

} // namespace

// Builds the window through the shared book-option helpers. xtext1 holds eight range boxes in
// pairs: 0–1 account codes, 2–3 dates, 4–5 voucher numbers and 6–7 journal numbers. checkRange and
// BuildLedgerBook read them by these indexes.
ykebir::ykebir(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    SetUpBookOptionsWindow(this, QStringLiteral("ykebir"), QStringLiteral("Kebir (Büyük) Defter"),
                           {470, 300});

    ComboBox1 = AddListShape(this, Label2, 12);
    AddBookLabel(this, Label2, 2, QStringLiteral("Hesap Kodu"), {12, 66, 96, 22});
    AddBookLabel(this, Label2, 3, QStringLiteral("Tarih Aralığı"), {12, 94, 96, 22});
    AddBookLabel(this, Label2, 4, QStringLiteral("Fiş Aralığı"), {12, 122, 96, 22});
    AddBookLabel(this, Label2, 5, QStringLiteral("Y.No Aralığı"), {12, 150, 96, 22});

    // Every range box and pick button shares these two lambdas. pickAccount receives the index of
    // the box it fills.
    const auto pick = [this](int box) { pickAccount(box); };
    const auto print = [this] { PrintBook(); };
    for (int i = 0; i < 8; ++i) {
        // Picks each box's kind from its index: 0 and 1 are Code, 2 and 3 are Date, and 4 to 7 are
        // Number. For example, i = 5 fails both tests and becomes Number.
        const RangeBoxKind kind =
            i < 2 ? RangeBoxKind::Code : i < 4 ? RangeBoxKind::Date : RangeBoxKind::Number;
        xtext1[size_t(i)] = AddRangeBox(this, i, kind, 66, pick, print);
    }
    AddPickButtons(this, Command1, 66, pick);

    static const char16_t *const checks[] = {u"Fiş Bazında Liste", u"Aylık Toplamlar Alınsın",
                                             u"Hesap Değişiminde Yeni Sayfa",
                                             u"Yabancı Hesap Adı Yazılsın"};
    AddCheckFrame(this, Frame1, CheckBox1, checks, 184);

    Command4 = AddPrintButton(this, 210, print);
    SetBookTabOrder(ComboBox1, xtext1, CheckBox1, Command4);

    ApplyWindowLook(this);

    ShowJournalOrderEnds(xtext1, 4, 2, 6);
    // The account range starts out as the whole chart, from the first code to the last.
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

// m_lastBook is a QPointer, so this returns nullptr once the last book window has been deleted. A
// closed book window is deleted because it sets WA_DeleteOnClose.
yevrap *ykebir::lastBook() const
{
    return qobject_cast<yevrap *>(m_lastBook.data());
}

void ykebir::pickAccount(int box)
{
    // gDialogResult is cleared before the account list opens and again after it closes. A
    // cancelled pick, or one left over from another window, therefore never overwrites the box,
    // and an empty result keeps the box's text.
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("Muhpen"), this);
    if (!gDialogResult.isEmpty())
        xtext1[size_t(box)]->Text(gDialogResult);
    gDialogResult.clear();
    xtext1[size_t(box)]->setFocus();
}

bool ykebir::checkRange()
{
    // Compares the account codes as text, not as numbers. For example, "2" to "10" is refused,
    // because '2' sorts after '1'.
    if (xtext1[0]->Text() > xtext1[1]->Text()) {
        rangeMessage(QStringLiteral("Başlangıç veya Bitiş Hesap Kodu Hatalı"),
                     QString::fromUtf16(kProgramTitle));
        return false;
    }
    // The list shape chooses which pair to check. Index 1 means voucher numbers and 2 means
    // journal numbers; 0, or any other index, means dates. BuildLedgerBook uses the same mapping.
    switch (ComboBox1->currentIndex()) {
    case 1:
        // A number range must be in order, and its end must be above zero. So 5..3 is refused as
        // out of order, and 0..0 is refused because there is nothing to print.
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
        // Each date only has to be valid; their order is not checked here.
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
    SetBookPrintSettings(QStringLiteral("KEBİR DEFTERİ"));
    // The print-settings dialog calls back later, so the QPointer guards against this window being
    // deleted first. The book is built only when the dialog was confirmed.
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

    // Without a book window nothing is fed, and the build returns nullptr.
    yevrap *w = OpenBookWindow();
    if (!w)
        return nullptr;
    w->setWindowTitle(QStringLiteral("Kebir Defteri"));
    ykoniz *book = w->ykoniz1;
    // The three form options are read once, before feeding starts. Every start callback then uses
    // the same values.
    const bool ay = CheckBox1[1]->isChecked();
    const bool yeni = CheckBox1[2]->isChecked();
    const bool yaban = CheckBox1[3]->isChecked();
    bool any = false;
    const SelectionResult r = FeedLedgerSelection(
        gDatabase, range,
        [book, &any, ay, yeni, yaban] {
            // Whenever the selection starts the book again, `any` is reset. Only lines fed after
            // the latest start decide whether the book gets finished.
            any = false;
            return book->KebirRapor(ay, yeni, yaban);
        },
        [book, &any](const BookFeedLine &l, bool gecmis) {
            AddLedgerLine(*book, l, gecmis);
            any = true;
        });
    // The book is closed off only when the selection completed and produced at least one line.
    if (r == SelectionResult::Done && any)
        book->KebirBitti();
    // FinishBookWindow decides from the result whether the window stays. When it does not, nothing
    // is remembered and nullptr is returned.
    if (!FinishBookWindow(w, r))
        return nullptr;
    m_lastBook = w;
    return w;
}

bool ykebir::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Return or Enter on the list shape or any of the four check boxes moves the focus on and
        // is consumed. All other keys and controls go on to QWidget.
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
