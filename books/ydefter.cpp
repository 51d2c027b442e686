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
#include "core/RecordAccess.h"
#include "shell/ShellState.h"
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

#include <limits>

namespace {

void rangeMessage(const QString &text)
{
    // Every range error shares this message box shape.
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
}

} // namespace

ydefter::ydefter(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    SetUpBookOptionsWindow(this, QStringLiteral("ydefter"), QStringLiteral("Yevmiye (Günlük) Defter"),
                           {470, 290});

    QLabel *notice = AddBookLabel(
        this, Label2, 2,
        QStringLiteral("Yevmiye  Defteri  Çekmeden  Önce  Fiş  Sıralama  ve "
                       "Yevmiye No Verme  İşlemlerini  Yapmayı  Unutmayınız..."),
        {8, 6, 454, 40});
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    notice->setProperty("zlook", QStringLiteral("warning"));

    ComboBox1 = AddListShape(this, Label2, 56);
    AddBookLabel(this, Label2, 3, QStringLiteral("Fiş No"), {12, 110, 90, 22});
    AddBookLabel(this, Label2, 4, QStringLiteral("Tarih"), {12, 138, 90, 22});
    AddBookLabel(this, Label2, 5, QStringLiteral("Yevmiye No"), {12, 166, 90, 22});

    // The pick and print callbacks are shared by the boxes and the buttons, so Enter in a box and
    // the print button take the same path.
    const auto pick = [this](int box) { pickVoucher(box); };
    const auto print = [this] { PrintBook(); };
    // Boxes 0 and 1 hold voucher numbers, 2 and 3 dates, and 4 and 5 journal numbers. checkRange
    // and BuildJournalBook read them by these indexes.
    for (int i = 0; i < 6; ++i) {
        const bool date = i == 2 || i == 3;
        xtext1[size_t(i)] =
            AddRangeBox(this, i, date ? RangeBoxKind::Date : RangeBoxKind::Number, 110, pick, print);
    }
    AddPickButtons(this, Command1, 110, pick);

    static const char16_t *const checks[] = {u"Ana Hesap Bazında Liste", u"Grup Toplamları Alınsın",
                                             u"Yabancı Hesap Adı Yazılsın"};
    AddCheckFrame(this, Frame1, CheckBox1, checks, 200);
    CheckBox1[1]->setChecked(true);

    Command4 = AddPrintButton(this, 214, print);
    SetBookTabOrder(ComboBox1, xtext1, CheckBox1, Command4);

    ApplyWindowLook(this);

    ShowJournalOrderEnds(xtext1, 0, 2, 4);
    // The item order must match the combo indexes used in checkRange and BuildJournalBook: 0
    // voucher number, 1 date, 2 journal number.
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
    // The cast gives nullptr when m_lastBook holds no yevrap.
    return qobject_cast<yevrap *>(m_lastBook.data());
}

void ydefter::pickVoucher(int box)
{
    // The result is cleared before the picker opens, so an empty result after it means nothing was
    // picked.
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("fispen"), MainWindow());
    if (!gDialogResult.isEmpty()) {
        const double n = LeadingNumber(gDialogResult);
        gDialogResult.clear();
        // The picked voucher goes in whole, as the defaults do, also past
        // the 999999 the box lets the user type.
        if (n > 0 && n <= std::numeric_limits<int32_t>::max())
            xtext1[size_t(box)]->Value(FieldValue(int32_t(n)));
    }
    // Focus returns to the box whether or not a voucher was picked.
    xtext1[size_t(box)]->setFocus();
}

bool ydefter::checkRange()
{
    // In date mode, only the validity of the two dates is checked, and the function returns before
    // the count check. In the number modes, a start above the end is refused; for example,
    // vouchers 5 to 3.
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
    // An end of 0 or below means nothing to print; for example, voucher range 0 to 0.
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
    // The print settings are prepared before the dialog so that it opens on them.
    SetBookPrintSettings(QStringLiteral("YEVMİYE DEFTERİ"));
    // The window may be closed while the print settings dialog is open; the QPointer then stops
    // the build.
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
    // Group totals need the parent codes rewritten first. A read or write failure stops the build
    // before any book window is opened.
    if (grup) {
        switch (RewriteParentCodes(gDatabase)) {
        case ParentRewriteResult::Done:
            break;
        case ParentRewriteResult::ReadFailed:
            ShowReadFailure();
            return nullptr;
        case ParentRewriteResult::WriteFailed:
            MsgBox(WriteFailureText(gDatabase,
                                    QStringLiteral("Hesap planının üst hesap kodları yazılamadı; "
                                                   "hesap planı değişmedi ve defter hazırlanmadı.")),
                   vbExclamation | vbOKOnly, QStringLiteral("Tarvena"));
            return nullptr;
        }
    }

    JournalRange range;
    // The range follows the same index-to-box mapping as checkRange.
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
    // When no book window could be opened, nothing is built or remembered.
    if (!w)
        return nullptr;
    ykoniz *book = w->ykoniz1;
    bool any = false;
    const SelectionResult r = FeedJournalSelection(
        gDatabase, range,
        [book, &any, ana, grup, yaban] {
            // If the selection starts the book again, `any` restarts with it, so only lines added
            // after the last start count.
            any = false;
            return book->YevmiyeRapor(ana, grup, yaban);
        },
        [book, &any](const BookFeedLine &l, bool gecmis) {
            AddJournalLine(*book, l, gecmis);
            any = true;
        });
    // The book is closed only when the selection finished and fed at least one line.
    if (r == SelectionResult::Done && any)
        book->yevmiyeBitti();
    // FinishBookWindow decides whether the window is kept; only a kept window becomes the last
    // book.
    if (!FinishBookWindow(w, r))
        return nullptr;
    m_lastBook = w;
    return w;
}

bool ydefter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // On the combo box and the check boxes, Enter moves focus to the next control and is
        // consumed; other widgets handle the key as usual.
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
