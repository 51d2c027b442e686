// The corrections window; see the header.
#include "maintenance/duzelt.h"

#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/LeadingNumber.h"
#include "maintenance/VoucherCorrections.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"
#include "vouchers/VoucherEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <cstdlib>

namespace {

// Key codes as the xtext KeyDown signal reports them; boxKey compares against these and sets the
// key to 0 once it has handled one.
constexpr int16_t kEsc = 27;
constexpr int16_t kF2 = 113;
constexpr int16_t kF5 = 116;

// The program's title. Message boxes fall back to it when a result or question brings no title of
// its own.
QString program()
{
    return QString::fromUtf16(kProgramTitle);
}

// Twips of the form design to pixels.
constexpr int px(int twips)
{
    // Rounds twips to the nearest pixel at 15 twips a pixel; the 7 is about half of 15. For
    // example, px(345) = 352 / 15 = 23 and px(1155) = 1162 / 15 = 77.
    return (twips + 7) / 15;
}

// Reads a box's value as a whole number, rounding halves away from zero, so 12.5 gives 13. A value
// that is not finite or is beyond ±9e18 returns -1 rather than overflowing the 64-bit cast.
int64_t boxNumber(xtext *box)
{
    const double v = box->Value().toDouble();
    if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
        return -1;
    return int64_t(std::llround(v));
}

// The yes/no callback handed to the correction functions. It returns true only when the box's
// answer is vbYes, and an empty title falls back to the program's title.
bool askUser(const QString &question, int style, const QString &title)
{
    return MsgBox(question, style, title.isEmpty() ? program() : title) == vbYes;
}

// Shows a correction's outcome. A result with an empty message shows nothing at all.
void showResult(const CorrectionResult &r)
{
    if (!r.message.isEmpty())
        MsgBox(r.message, r.style, r.title.isEmpty() ? program() : r.title);
}

// A widget's position in the design, in twips; layOut converts it with px.
struct Place {
    QWidget *widget;
    int left, top;
};

} // namespace

duzelt::duzelt(QWidget *parent) : QDialog(parent)
{
    // The loading cursor object lives until the constructor returns, so it covers the whole build,
    // including the recordset opening at the end.
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("duzelt"));
    setWindowTitle(QStringLiteral("Düzeltmeler"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    setFont(bold);

    // These are the twelve labels that all the modes share; each mode's layout picks the ones it
    // needs. Caption 10 is empty: in mode 4 it shows the current type of the voucher that is read.
    const char16_t *captions[12] = {u"Eski Fiş No", u"Yeni Fiş No", u"Yeni Fiş No",
                                    u"Kopyalanacak Fiş No", u"Fiş No", u"Eski Tarih",
                                    u"Yeni Tarih", u"Eski Hesap Kodu", u"Yeni Hesap Kodu",
                                    u"Yeni Fiş Tip", u"", u"Eski Fiş Tip"};
    for (int i = 0; i < 12; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf16(captions[i]), this);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        // Label 10 is narrower (121) because it sits beside label 11 as a value and does not lead
        // a box.
        Label1[size_t(i)]->resize(i == 10 ? 121 : 160, 20);
        // Every control starts hidden; layOut shows only those of the chosen mode.
        Label1[size_t(i)]->hide();
    }
    Label1[10]->setAlignment(Qt::AlignCenter);
    // 0..4 numbers, 5 and 6 dates, 7 and 8 account codes.
    for (int i = 0; i < 9; ++i) {
        auto *box = new xtext(this);
        box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        // Boxes 0 to 4 hold voucher numbers of up to 99999, boxes 5 and 6 hold dates, and boxes 7
        // and 8 hold account codes of at most 15 characters.
        if (i <= 4) {
            box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("1")},
                                 {QStringLiteral("max"), QStringLiteral("99999")},
                                 {QStringLiteral("xtextgrup"), QStringLiteral("0")},
                                 {QStringLiteral("xtextautoselect"), QStringLiteral("True")}});
            box->resize(px(1155), px(345));
        } else if (i <= 6) {
            box->readProperties({{QStringLiteral("xtexttip"), QStringLiteral("2")}});
            box->resize(px(1635), px(345));
        } else {
            box->readProperties({{QStringLiteral("max"), QStringLiteral("15")}});
            box->resize(px(2055), px(345));
        }
        box->Colors(int32_t(gColors.GridActiveBack), int32_t(gColors.GridActiveFore),
                    int32_t(gColors.GridRowBack), int32_t(gColors.GridFore));
        // The lambda captures the box's index, so boxKey knows which picker F2 should open.
        connect(box, &xtext::KeyDown, this, [this, i](int16_t &key, int16_t &) { boxKey(i, key); });
        box->hide();
        xtext1[size_t(i)] = box;
    }
    // A typed voucher number in box 4 shows that voucher's current date or type, and one in box 3
    // shows the copy source's date and type.
    connect(xtext1[4], &xtext::Change, this, &duzelt::showVoucherToChange);
    connect(xtext1[3], &xtext::Change, this, &duzelt::showCopySource);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->resize(px(1815), px(345));
    ComboBox1->addItems(VoucherTypeTexts());
    ComboBox1->hide();
    CheckBox1 = new QCheckBox(QStringLiteral("Eski Hesap Kodu Silinsin"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->resize(px(3945), px(375));
    CheckBox1->hide();

    QPushButton **pickers[5] = {&Command1, &Command2, &Command3, &Command4, &Command5};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        b->resize(px(375), px(345));
        // The picker buttons take no focus, so the tab order in layOut skips them and a click
        // leaves focus in the box.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        LoadButtonPicture(b, QStringLiteral("penc.ico"));
        b->hide();
        *pickers[i] = b;
    }
    connect(Command1, &QPushButton::clicked, this, [this] { pickVoucher(0); });
    connect(Command2, &QPushButton::clicked, this, [this] { pickVoucher(3); });
    connect(Command3, &QPushButton::clicked, this, [this] { pickVoucher(4); });
    connect(Command4, &QPushButton::clicked, this, [this] { pickAccount(7); });
    connect(Command5, &QPushButton::clicked, this, [this] { pickAccount(8); });

    CommandButton1 = new QPushButton(QStringLiteral(" Tamam"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->resize(px(1815), px(465));
    LoadButtonPicture(CommandButton1, QStringLiteral("check.ico"));
    CommandButton2 = new QPushButton(QStringLiteral(" Vazgeç"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->resize(px(1875), px(465));
    LoadButtonPicture(CommandButton2, QStringLiteral("uncheck.ico"));
    // Neither button is an auto-default. Together with keyPressEvent swallowing Return, this means
    // Enter never presses Tamam.
    CommandButton1->setAutoDefault(false);
    CommandButton2->setAutoDefault(false);
    connect(CommandButton1, &QPushButton::clicked, this, &duzelt::RunOperation);
    connect(CommandButton2, &QPushButton::clicked, this, &QDialog::close);

    // The open word: exactly 1 to 4 chooses that mode, anything else 0.
    const double word = LeadingNumber(gParameter);
    // Any word other than exactly 1, 2, 3 or 4 gives mode 0; for example, 2.5 or an empty word
    // both choose the number change.
    m_mode = (word == 1 || word == 2 || word == 3 || word == 4) ? int(word) : 0;
    // The word is cleared so that the next window opened does not read it as its own.
    gParameter.clear();
    // The layout runs before the initial values are set, because it also moves focus to the mode's
    // first box.
    layOut();

    switch (m_mode) {
    case 0:
        // Each mode's initial values are set here. Number change and copy propose the next voucher
        // number in their "new number" box. Copy and date change propose today's date. Copy
        // preselects type index 3. Type change starts with no type until a voucher is read.
        xtext1[1]->Value(FieldValue(double(ProposedVoucherNumber())));
        break;
    case 1:
        xtext1[2]->Value(FieldValue(double(ProposedVoucherNumber())));
        xtext1[6]->Text(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        ComboBox1->setCurrentIndex(3);
        break;
    case 2:
        xtext1[6]->Text(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        break;
    case 4:
        ComboBox1->setCurrentIndex(-1);
        break;
    default:
        break;
    }
    ApplyWindowLook(this);

    // The account totals recordset stays open for the window's lifetime and is closed by the
    // destructor.
    if (!TryOpenRecordset(gDatabase, m_totals, QStringLiteral("hestoplam"))) {
        MsgBox(QStringLiteral("Hesap Toplamları Bolumu Açılamadı !!"), vbExclamation | vbOKOnly,
               program());
        // The close is queued to the event loop so that it runs after the constructor has
        // returned, not in the middle of building the window.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

duzelt::~duzelt() { TryCloseRecordset(m_totals); }

void duzelt::layOut()
{
    static const char16_t *titles[5] = {u"Fiş No Değişikliği", u"Fiş Kopyalama",
                                        u"Fiş Tarihi Değişikliği", u"Hesap Kodu Değişikliği",
                                        u"Fiş Tipi Değişikliği"};
    // m_mode is always 0 to 4 here, so it indexes the titles directly.
    setWindowTitle(QString::fromUtf16(titles[m_mode]));
    std::vector<Place> places;
    // Height and button row are in twips: 2805 and 1710 give 187 and 114 px. Copy has two more
    // rows, so it uses 4000 and 2710, which give 267 and 181 px.
    int height = 2805;
    int bottom = 1710;
    switch (m_mode) {
    case 0:
        places = {{Label1[0], 570, 450}, {xtext1[0], 2340, 330}, {Command1, 3600, 330},
                  {Label1[1], 570, 930}, {xtext1[1], 2340, 840}};
        break;
    case 1:
        height = 4000;
        bottom = 2710;
        places = {{Label1[3], 240, 510},  {xtext1[3], 2970, 390},  {Command2, 4170, 390},
                  {Label1[2], 240, 1020}, {xtext1[2], 2970, 900},  {Label1[6], 240, 1620},
                  {xtext1[6], 2970, 1500}, {Label1[9], 240, 2120}, {ComboBox1, 2970, 2000}};
        break;
    case 2:
        places = {{Label1[4], 390, 360},  {xtext1[4], 2580, 240}, {Command3, 3840, 240},
                  {Label1[5], 390, 780},  {xtext1[5], 2580, 660}, {Label1[6], 390, 1200},
                  {xtext1[6], 2580, 1080}};
        break;
    case 3:
        places = {{Label1[7], 150, 180},  {xtext1[7], 2280, 180}, {Command4, 4380, 180},
                  {Label1[8], 150, 720},  {xtext1[8], 2280, 630}, {Command5, 4380, 630},
                  {CheckBox1, 390, 1110}};
        break;
    case 4:
        places = {{Label1[4], 390, 360},   {xtext1[4], 2580, 240}, {Command3, 3840, 240},
                  {Label1[11], 390, 780},  {Label1[10], 2580, 780}, {Label1[9], 390, 1200},
                  {ComboBox1, 2580, 1080}};
        break;
    }
    setFixedSize(px(5235), px(height));
    for (const Place &p : places) {
        p.widget->move(px(p.left), px(p.top));
        p.widget->show();
    }
    // A label stands on the line of the box that follows it on its row:
    // centred on the box's height and ending before it.
    for (size_t i = 0; i + 1 < places.size(); ++i) {
        auto *label = qobject_cast<QLabel *>(places[i].widget);
        QWidget *box = places[i + 1].widget;
        // A label followed by another label is left alone here; the next loop handles that pair.
        if (!label || qobject_cast<QLabel *>(box) || std::abs(places[i + 1].top - places[i].top) > 200)
            continue;
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(label->x(), box->y(), box->x() - label->x() - 4, box->height());
    }
    // A value shown beside a label sits on the label's line.
    for (size_t i = 0; i + 1 < places.size(); ++i) {
        auto *label = qobject_cast<QLabel *>(places[i].widget);
        auto *value = qobject_cast<QLabel *>(places[i + 1].widget);
        if (label && value && places[i + 1].top == places[i].top) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->resize(value->x() - label->x() - 4, label->height());
            value->setGeometry(value->x(), label->y(), value->width(), label->height());
        }
    }
    CommandButton2->move(px(210), px(bottom));
    CommandButton1->move(px(3090), px(bottom));
    // Tab order: the boxes as laid out, then the buttons.
    QWidget *previous = nullptr;
    for (const Place &p : places) {
        // Labels and the no-focus pickers are skipped. The first widget that remains gets the
        // focus; for an xtext, that is its inner edit Text1.
        if (p.widget->focusPolicy() == Qt::NoFocus || qobject_cast<QLabel *>(p.widget))
            continue;
        if (previous)
            setTabOrder(previous, p.widget);
        else if (auto *box = qobject_cast<xtext *>(p.widget))
            box->Text1()->setFocus();
        else
            p.widget->setFocus();
        previous = p.widget;
    }
    // Every mode places at least one box, so previous is set by this point.
    setTabOrder(previous, CommandButton1);
    setTabOrder(CommandButton1, CommandButton2);
}

// Setting the key to 0 consumes it, so the box does not act on it too. F2 in a box without a
// picker (1, 2, 5, 6) is still consumed but does nothing.
void duzelt::boxKey(int index, int16_t &key)
{
    if (key == kEsc) {
        key = 0;
        close();
    } else if (key == kF5) {
        key = 0;
        RunOperation();
    } else if (key == kF2) {
        key = 0;
        if (index == 0 || index == 3 || index == 4)
            pickVoucher(index);
        else if (index == 7 || index == 8)
            pickAccount(index);
    }
}

void duzelt::pickVoucher(int box)
{
    // The result is cleared before the picker opens, so an empty result afterwards means nothing
    // was chosen.
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("fispen"), MainWindow());
    if (gDialogResult.isEmpty())
        return;
    // The picked text is read as an integer and written back as a numeric value.
    xtext1[size_t(box)]->Value(FieldValue(double(FieldValue(gDialogResult).toInt64())));
    gDialogResult.clear();
    // A number put in by the window raises no Change: the voucher to
    // change is shown explicitly; a picked copy source is not.
    if (box == 4)
        showVoucherToChange();
}

void duzelt::pickAccount(int box)
{
    gDialogResult.clear();
    // The word is cleared so that the account picker opens without a leftover word.
    gParameter.clear();
    ShowModalWindow(QStringLiteral("Muhpen"), this);
    if (!gDialogResult.isEmpty())
        xtext1[size_t(box)]->Text(gDialogResult);
    gDialogResult.clear();
}

void duzelt::showVoucherToChange()
{
    const int64_t number = boxNumber(xtext1[4]);
    // A number outside 32 bits is not read; it is treated like a voucher that was not found.
    const std::optional<VoucherHeader> h =
        number >= INT32_MIN && number <= INT32_MAX ? ReadVoucherHeader(int32_t(number)) : std::nullopt;
    if (m_mode == 4) {
        if (!h) {
            MsgBox(QStringLiteral("Değişecek Fiş Bulunamadı"), vbExclamation | vbOKOnly,
                   QStringLiteral("Tarvena"));
            return;
        }
        // A type above 5 leaves the list unselected and the shown type empty.
        ComboBox1->setCurrentIndex(h->type <= 5 ? h->type : -1);
        Label1[10]->setText(h->type <= 5 ? VoucherTypeTexts().at(h->type) : QString());
    } else if (m_mode == 2) {
        // In date change, the old date box shows the voucher's date, or stays empty when the
        // voucher is missing or its date is invalid. In modes other than 2 and 4, a change here
        // does nothing.
        xtext1[5]->Text(h && h->date.isValid() ? h->date.toString(QStringLiteral("dd.MM.yyyy"))
                                               : QString());
    }
}

void duzelt::showCopySource()
{
    // Box 3 is only laid out in copy mode, but the Change signal is connected in every mode.
    if (m_mode != 1)
        return;
    const int64_t number = boxNumber(xtext1[3]);
    const std::optional<VoucherHeader> h =
        number >= INT32_MIN && number <= INT32_MAX ? ReadVoucherHeader(int32_t(number)) : std::nullopt;
    if (h) {
        xtext1[6]->Text(h->date.toString(QStringLiteral("dd.MM.yyyy")));
        ComboBox1->setCurrentIndex(h->type <= 5 ? h->type : -1);
        return;
    }
    MsgBox(QStringLiteral("Kopyalanacak Fiş No Bulunamadı"), vbExclamation | vbOKOnly, program());
    // When the source is missing, the date and type fall back to the same defaults the constructor
    // gave copy mode.
    xtext1[6]->Text(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    ComboBox1->setCurrentIndex(3);
}

void duzelt::RunOperation()
{
    switch (m_mode) {
    case 0: ChangeVoucherNumber(); break;
    case 1: CopyVoucher(); break;
    case 2: ChangeVoucherDate(); break;
    case 3: ChangeAccountCode(); break;
    case 4: ChangeVoucherType(); break;
    }
}

void duzelt::ChangeVoucherNumber()
{
    // The correction functions do the checks and the writing; the window supplies only the box
    // values and askUser for confirmations.
    showResult(::ChangeVoucherNumber(boxNumber(xtext1[0]), boxNumber(xtext1[1]), askUser));
}

void duzelt::ChangeVoucherDate()
{
    showResult(::ChangeVoucherDate(boxNumber(xtext1[4]), xtext1[6]->Text(), askUser));
}

void duzelt::ChangeVoucherType()
{
    showResult(::ChangeVoucherType(boxNumber(xtext1[4]), ComboBox1->currentIndex(), askUser));
}

void duzelt::ChangeAccountCode()
{
    const CorrectionResult r = ::ChangeAccountCode(
        xtext1[7]->Text(), xtext1[8]->Text(), CheckBox1->isChecked(), askUser,
        [this](const QString &typed) {
            gParameter = typed;
            gDialogResult.clear();
            ShowModalWindow(QStringLiteral("yhesap"), this);
            const QString code = gDialogResult;
            gDialogResult.clear();
            gParameter.clear();
            return code;
        });
    // When the correction settled on a different new code, the box shows the code that was
    // actually used.
    if (!r.newCode.isEmpty())
        xtext1[8]->Text(r.newCode);
    showResult(r);
}

void duzelt::CopyVoucher()
{
    const CorrectionResult r = ::CopyVoucher(boxNumber(xtext1[3]), boxNumber(xtext1[2]),
                                             xtext1[6]->Text(), ComboBox1->currentIndex(), askUser);
    // After a successful append, the type and date boxes show the values written to the copy.
    if (r.appended) {
        ComboBox1->setCurrentIndex(r.targetType >= 0 && r.targetType <= 5 ? r.targetType : -1);
        xtext1[6]->Text(r.targetDate.isValid() ? r.targetDate.toString(QStringLiteral("dd.MM.yyyy"))
                                               : QString());
    }
    showResult(r);
}

void duzelt::keyPressEvent(QKeyEvent *e)
{
    // Return and Enter are dropped, so they never accept the dialog. Esc still reaches QDialog and
    // closes it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(e);
}
