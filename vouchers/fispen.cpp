// The voucher picker window: its shape, its keys, the date typing of its
// date boxes, and the answer.
#include "vouchers/fispen.h"

#include "controls/DclistModel.h"
#include "controls/WholeText.h"
#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/LeadingNumber.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "vouchers/VoucherSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <vector>

namespace {

constexpr int16_t kEnter = 13, kEsc = 27;

// Twips to pixels, 15 to one.
constexpr int px(int twips) { return twips / 15; }

bool isEnter(const QKeyEvent *e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// The number typed into a number box; none for an empty box.
std::optional<int32_t> numberOf(const QLineEdit *box)
{
    bool ok = false;
    const int32_t n = box->text().toInt(&ok);
    return ok ? std::optional<int32_t>(n) : std::nullopt;
}

} // namespace

fispen::fispen(QWidget *parent) : QDialog(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("fispen"));
    setWindowTitle(QStringLiteral("Fiş Penceresi"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);

    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(px(60), px(150), px(11595), px(4965));

    // The panel lies over the top left of the list; its controls are
    // placed within it.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setProperty("zlook", QStringLiteral("queryPanel"));
    Picture1->setGeometry(px(60), px(150), px(5070), px(2880));
    Picture1->setFrameShape(QFrame::Box);
    Label1 = new QLabel(QStringLiteral("Fiş Seçim Opsiyonları"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("zlook", QStringLiteral("queryTitle"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(1, 1, px(5070) - 2, px(345));

    // Two rounded frames around the columns, under the boxes.
    for (int x : {1230, 3150}) {
        auto *frame = new QFrame(Picture1);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setGeometry(px(x), px(390), px(1635), px(1530));
    }

    const char16_t *labels[] = {u"Fiş Tipi", u"Fiş No", u"Fiş Tarihi", u"Fiş Açıklaması",
                                u"Başlangıç", u"Bitiş"};
    const int labelPlaces[][2] = {{90, 690}, {90, 1110}, {90, 1560}, {90, 2100},
                                  {1290, 420}, {3210, 420}};
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel(QString::fromUtf16(labels[i]), Picture1);
        l->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        l->setGeometry(px(labelPlaces[i][0]), px(labelPlaces[i][1]), px(1200),
                       px(255));
        Label2[size_t(i)] = l;
    }

    QStringList typeNames;
    for (const char16_t *name : kVoucherTypeNames)
        typeNames << QString::fromUtf16(name);
    const int columns[2] = {1290, 3210};
    for (int i = 0; i < 2; ++i) {
        const int x = columns[i];
        auto *type = new QComboBox(Picture1);
        type->setObjectName(QStringLiteral("ComboBox1(%1)").arg(i));
        type->setGeometry(px(x), px(660), px(1515), px(315));
        type->setToolTip(QStringLiteral(" Fiş Tipi "));
        type->addItems(typeNames);
        ComboBox1[size_t(i)] = type;

        auto *number = new QLineEdit(Picture1);
        number->setObjectName(QStringLiteral("TextBox1(%1)").arg(i));
        number->setGeometry(px(x), px(1080), px(1125), px(315));
        number->setMaxLength(5);
        number->setToolTip(QStringLiteral(" Fiş No "));
        // Digits only, pasted as well as typed.
        number->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), number));
        TextBox1[size_t(i)] = number;

        auto *date = new QLineEdit(Picture1);
        date->setObjectName(QStringLiteral("TextBox2(%1)").arg(i));
        date->setGeometry(px(x), px(1530), px(1455), px(315));
        date->setMaxLength(10);
        date->setToolTip(QStringLiteral(" Fiş Tarihi "));
        // The date typing works on keys; a pasted text would bypass it.
        date->setContextMenuPolicy(Qt::NoContextMenu);
        TextBox2[size_t(i)] = date;
    }
    TextBox3 = new QLineEdit(Picture1);
    TextBox3->setObjectName(QStringLiteral("TextBox3"));
    // Somewhat right of its 1230 twips: this font's label is wider.
    TextBox3->setGeometry(px(1440), px(2070), px(3525), px(345));
    TextBox3->setMaxLength(40); // the width of fisgen.ack
    CheckBox1 = new QCheckBox(QStringLiteral("Bakiyeli Fişler"), Picture1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(px(90), px(2430), px(1365) + 20, px(345));

    setTabOrder(ComboBox1[0], ComboBox1[1]);
    setTabOrder(ComboBox1[1], TextBox1[0]);
    setTabOrder(TextBox1[0], TextBox1[1]);
    setTabOrder(TextBox1[1], TextBox2[0]);
    setTabOrder(TextBox2[0], TextBox2[1]);
    setTabOrder(TextBox2[1], TextBox3);
    setTabOrder(TextBox3, CheckBox1);
    setTabOrder(CheckBox1, dclist1);
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1[0], ComboBox1[1], TextBox1[0],
                                                       TextBox1[1], TextBox2[0], TextBox2[1],
                                                       TextBox3, CheckBox1})
        w->installEventFilter(this);

    // Type range, preset from the opener when it names a type.
    ComboBox1[0]->setCurrentIndex(0);
    ComboBox1[1]->setCurrentIndex(kVoucherTypeCount - 1);
    if (!gParameter.isEmpty()) {
        const std::optional<int64_t> type = LeadingWholeNumber(gParameter);
        if (type && *type >= 0 && *type < kVoucherTypeCount) {
            ComboBox1[0]->setCurrentIndex(int(*type));
            ComboBox1[1]->setCurrentIndex(int(*type));
        }
        gParameter.clear();
    }

    // Numbers and dates of the vouchers there are.
    const int32_t first = FirstVoucherNumber();
    SetWholeText(TextBox1[0], QString::number(first));
    if (first > 0) {
        const QString format = QStringLiteral("dd.MM.yyyy");
        TextBox2[0]->setText(EarliestVoucherDate().toString(format));
        SetWholeText(TextBox1[1], QString::number(LastVoucherNumber()));
        TextBox2[1]->setText(LatestVoucherDate().toString(format));
    } else if (!LastMoveFailed(gFisgenRs)) {
        // (A file that could not be read was reported by the look-up.)
        MsgBox(QStringLiteral("Kayıtlı Fiş Bulunmamaktadır."), vbInformation | vbOKOnly,
               QString::fromUtf16(kProgramTitle));
    }
    TextBox3->clear();
    CheckBox1->setChecked(false);

    const ColorScheme &k = gColors;
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Sort(true);
    dclist1->scroll(1);
    dclist1->Aralik(0);
    dclist1->Zebra(true);
    dclist1->FreeWork(true);
    dclist1->Editable(false);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("Fistip"), QStringLiteral("Fiş Tip"), 55, 1, 0, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("Fisno"), QStringLiteral("Fiş No"), 55, 99999, 0, 0, 0);
    dclist1->Add(QStringLiteral("t"), QStringLiteral("tarih"), QStringLiteral("Tarih"), 90, 10, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("ack"), QStringLiteral("Açıklama"), 280, 40, 0, 0, 0);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("borc"), QStringLiteral("Borç"), 135, 999999999999.0, 0,
                 gAmountDecimals, 3);
    dclist1->Add(QStringLiteral("n"), QStringLiteral("alacak"), QStringLiteral("Alacak"), 135, 999999999999.0,
                 0, gAmountDecimals, 3);
    ApplyWindowLook(this);
    dclist1->PassiveTextColor(int32_t(k.PopupGridFore), int32_t(k.PopupGridRowBack));
    dclist1->ZebraTextColor(int32_t(k.PopupGridZebraFore), int32_t(k.PopupGridZebraBack));
    dclist1->SelectionTextColor(int32_t(k.PopupGridSelectedFore), int32_t(k.PopupGridSelectedBack));
    dclist1->BaslikTextColor(int32_t(k.PopupGridHeaderFore), int32_t(k.PopupGridHeaderBack));
    dclist1->ActiveTextColor(int32_t(k.PopupGridActiveFore), int32_t(k.PopupGridActiveBack));
    dclist1->BgColor(int32_t(k.PopupGridBack));
    dclist1->Tazele();

    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &, int16_t &) {
        if (key == kEnter) {
            key = 0;
            answerCurrentRow();
        } else if (key == kEsc) {
            key = 0;
            showPanel();
        }
    });
    // Connected after the list's own watch, so the list has taken the
    // focus (and made its first row current) before a search empties it.
    m_focusWatch.follow(this, &fispen::onFocusChanged);

    ComboBox1[0]->setFocus();
}

fispen::~fispen() = default;

void fispen::Ara()
{
    if (!m_panelShown)
        return;
    m_panelShown = false;
    Picture1->hide();
    VoucherFilter filter;
    filter.earliest = dateOfText(TextBox2[0]->text());
    filter.latest = dateOfText(TextBox2[1]->text());
    if (!filter.earliest.isValid() || !filter.latest.isValid())
        return;
    filter.lowestType = ComboBox1[0]->currentIndex();
    filter.highestType = ComboBox1[1]->currentIndex();
    filter.lowestNumber = numberOf(TextBox1[0]);
    filter.highestNumber = numberOf(TextBox1[1]);
    filter.descriptionStart = TextBox3->text();
    filter.unbalancedOnly = CheckBox1->isChecked();

    dclist1->Clear();
    std::vector<VoucherHit> hits;
    if (!SearchVouchers(gDatabase, filter, hits)) {
        MsgBox(QStringLiteral("Sql Yaratılamıyor"), vbExclamation | vbOKOnly,
               QString::fromUtf16(kProgramTitle));
        // Closed once the window runs, also when this came while it loaded.
        QMetaObject::invokeMethod(this, &fispen::closeWithoutAnswer, Qt::QueuedConnection);
        return;
    }
    const LoadingCursor hourglass;
    for (const VoucherHit &h : hits) {
        const int16_t r = dclist1->CreateNewCaption();
        if (r < 0)
            continue; // counted by the full list, told after the feed
        dclist1->Caption(r, 0, VoucherTypeName(h.typeCode));
        dclist1->Caption(r, 1, h.number);
        dclist1->Caption(r, 2, h.date.isValid() ? FieldValue(h.date) : FieldValue(QString()));
        dclist1->Caption(r, 3, h.description);
        dclist1->Caption(r, 4, h.debit);
        dclist1->Caption(r, 5, h.credit);
    }
    dclist1->Tazele();
    dclist1->TellRowsNotShown();
}

void fispen::showPanel()
{
    m_panelShown = true;
    Picture1->show();
    Picture1->raise();
    ComboBox1[0]->setFocus();
}

void fispen::answerCurrentRow()
{
    const int16_t row = dclist1->CurSat();
    gDialogResult = row >= 0 && row < dclist1->ListCount() ? dclist1->Caption(row, 1).toText()
                                                           : QString();
    done(QDialog::Accepted);
}

void fispen::closeWithoutAnswer() { done(QDialog::Rejected); }

void fispen::onFocusChanged(QWidget *, QWidget *now)
{
    if (!now)
        return;
    const bool inList = now == dclist1 || dclist1->isAncestorOf(now);
    const bool entered = inList && !m_listHasFocus;
    m_listHasFocus = inList;
    if (entered)
        Ara();
}

// Date typing: the dots come by themselves after the day and the month,
// and Backspace after such a dot takes the dot and the digit before it.
// The caret goes to the end first, so a digit is always added there.
bool fispen::dateKey(QLineEdit *box, QKeyEvent *e)
{
    const QString typed = e->text();
    if (typed.isEmpty())
        return false; // arrows, Delete, Home, End: the box's own
    const QChar c = typed.at(0);
    QString text = box->text();
    if (c.unicode() >= '0' && c.unicode() <= '9') {
        if (text.indexOf(u'.', 1) < 0 && text.size() == 2)
            text += u'.';
        if (text.indexOf(u'.', 4) < 0 && text.size() == 5)
            text += u'.';
        box->setText(text);
        box->end(false);
        return false; // the box adds the digit (up to its ten characters)
    }
    if (c.unicode() == 8) {
        if (text.indexOf(u'.', 1) >= 0 && text.size() == 3)
            text.truncate(2);
        if (text.indexOf(u'.', 4) >= 0 && text.size() == 6)
            text.truncate(5);
        box->setText(text);
        box->end(false);
        return false; // the box deletes one more character
    }
    return true; // every other character is swallowed
}

bool fispen::eventFilter(QObject *watched, QEvent *e)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (e->type() == QEvent::FocusIn && box && box != TextBox3) {
        box->selectAll();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto *key = static_cast<QKeyEvent *>(e);
    const bool enter = isEnter(key);
    const bool esc = key->key() == Qt::Key_Escape;
    if (watched == ComboBox1[0] || watched == ComboBox1[1]) {
        if (enter) {
            (watched == ComboBox1[0] ? static_cast<QWidget *>(ComboBox1[1]) : TextBox1[0])
                ->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (esc) {
            if (watched == ComboBox1[0])
                closeWithoutAnswer();
            else
                ComboBox1[0]->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        return false;
    }
    if (watched == CheckBox1) {
        if (enter) {
            dclist1->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (esc) {
            TextBox3->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        return false;
    }
    if (box) {
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false; // moves the focus, as in every window
        if (enter) {
            focusNextChild();
            return true;
        }
        if (esc)
            return true;
        if (box == TextBox2[0] || box == TextBox2[1])
            return dateKey(box, key);
        if (box == TextBox1[0] || box == TextBox1[1]) {
            const QString typed = key->text();
            if (!typed.isEmpty() && !(typed.at(0).isDigit() && typed.at(0).unicode() < 128)
                && typed.at(0).unicode() != 8)
                return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void fispen::keyPressEvent(QKeyEvent *e)
{
    // Enter and Esc act only where the window's keys say; a dialog's
    // defaults would close the window without an answer.
    if (isEnter(e) || e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}
