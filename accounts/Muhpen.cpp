// The account picker window: its shape, its controls, the modes an opener
// passes, and OK and cancel.
#include "accounts/Muhpen.h"

#include "accounts/AccountSearch.h"
#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/RecordHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <vector>

int32_t gAccountPickerOrder = 0;

void resetProgramState_accountPicker() { gAccountPickerOrder = 0; }

namespace {

constexpr int16_t kEnter = 13, kEsc = 27;

// A rounded rectangle as Windows cuts it: from (x1, y1) up to, not
// including, (x2, y2), with corner ellipses w x h.
QRegion roundedRegion(int x1, int y1, int x2, int y2, int w, int h)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x1, y1, x2 - x1, y2 - y1), w / 2.0, h / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace

Muhpen::Muhpen(QWidget *parent) : QDialog(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("Muhpen"));
    setWindowTitle(QStringLiteral("Hesap Penceresi"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(44, 8, 151, 25);
    CheckBox1 = new QCheckBox(QStringLiteral("İçinde Geçeni Ara"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Wider than its 1845 twips: the caption would be cut in this font.
    CheckBox1->setGeometry(224, 10, 175, 19);
    TextBox1 = new xtext(this);
    TextBox1->setObjectName(QStringLiteral("TextBox1"));
    TextBox1->setGeometry(8, 36, 391, 28);
    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(4, 70, 413, 245);
    Command2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(6, 322, 105, 33);
    Command1 = new QPushButton(QStringLiteral("Tamam"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(284, 322, 105, 33);
    // Enter belongs to the controls here, never to a default button.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    setTabOrder(TextBox1, dclist1);
    setTabOrder(dclist1, ComboBox1);
    setTabOrder(ComboBox1, CheckBox1);
    setTabOrder(CheckBox1, Command1);
    setTabOrder(Command1, Command2);

    // The look: pop-up colours, the search box's pair by its focus, the
    // list in the pop-up grid colours.
    const ColorScheme &k = gColors;
    dclist1->setProperty("zlook", QStringLiteral("none"));
    ApplyWindowLook(this, WindowKind::Popup);
    TextBox1->Colors(int32_t(k.PopupGridActiveBack), int32_t(k.PopupGridActiveFore),
                     int32_t(k.PopupTextBack), int32_t(k.PopupTextFore));
    dclist1->PassiveTextColor(int32_t(k.PopupGridFore), int32_t(k.PopupGridRowBack));
    dclist1->ZebraTextColor(int32_t(k.PopupGridZebraFore), int32_t(k.PopupGridZebraBack));
    dclist1->SelectionTextColor(int32_t(k.PopupGridSelectedFore), int32_t(k.PopupGridSelectedBack));
    dclist1->BaslikTextColor(int32_t(k.PopupGridHeaderFore), int32_t(k.PopupGridHeaderBack));
    dclist1->ActiveTextColor(int32_t(k.PopupGridActiveFore), int32_t(k.PopupGridActiveBack));
    dclist1->BgColor(int32_t(k.PopupGridBack));

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.left() + (s.width() - kWidth) / 2, s.top() + (s.height() - kHeight) / 2);
    }
    setMask(roundedRegion(20, 0, 390, 31, 15, 15) + roundedRegion(0, 29, 410, 360, 25, 25));

    dclist1->Editable(false);
    dclist1->scroll(1);
    dclist1->Aralik(1);
    dclist1->Zebra(true);
    dclist1->FreeWork(true);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("kod"), QStringLiteral("Hesap Kodu"), 100, 15, 0, 0, 0);
    dclist1->Add(QStringLiteral("a"), QStringLiteral("isim"), QStringLiteral("Hesap Adı"), 280, 35, 0, 0, 0);
    dclist1->Tazele();

    ComboBox1->addItems({QStringLiteral("Koda Göre"), QStringLiteral("Ada Göre"),
                         QStringLiteral("Yabancı Ada Göre")});
    ComboBox1->setCurrentIndex(0);
    if (gAccountPickerOrder >= 0 && gAccountPickerOrder < ComboBox1->count())
        ComboBox1->setCurrentIndex(gAccountPickerOrder);
    if (gDialogResult == QStringView(kSearchNamesContaining)) {
        CheckBox1->setChecked(true);
        ComboBox1->setCurrentIndex(1);
    } else if (gDialogResult == QStringView(kSearchCodesBeginning)) {
        CheckBox1->setChecked(false);
        ComboBox1->setCurrentIndex(0);
    }

    connect(TextBox1, &xtext::Change, this, &Muhpen::Ara);
    connect(TextBox1, &xtext::KeyDown, this, [this](int16_t &key, int16_t &) {
        if (key == kEsc) {
            key = 0;
            Vazgec();
        }
    });
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &, int16_t &) {
        if (key == kEnter) {
            key = 0;
            Tamam();
        } else if (key == kEsc) {
            key = 0;
            Vazgec();
        }
    });
    ComboBox1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &Muhpen::Tamam);
    connect(Command2, &QPushButton::clicked, this, &Muhpen::Vazgec);
    // Connected after the list's own watch, so the list has taken the
    // focus (and made its first row current) before a search empties it.
    m_focusWatch.follow(this, &Muhpen::onFocusChanged);

    TextBox1->setFocus();
    if (!gParameter.isEmpty()) {
        TextBox1->Text(gParameter); // searches
        gParameter.clear();
    }
}

Muhpen::~Muhpen() = default;

void Muhpen::Ara()
{
    const QString text = TextBox1->Text();
    if (m_lastText && *m_lastText == text)
        return;
    m_lastText = text;
    const int field = ComboBox1->currentIndex();
    if (field < 0)
        return;
    const auto searchField = AccountSearchField(field);
    const QString searched =
        searchField == AccountSearchField::Code ? FormatAccountCode(text) : text;
    std::vector<AccountHit> hits;
    if (!SearchAccounts(gDatabase, searchField, CheckBox1->isChecked(), searched, hits)) {
        MsgBox(QStringLiteral("Sql Yaratılamıyor"), vbExclamation | vbOKOnly,
               QString::fromUtf16(kProgramTitle));
        // Closed once the window runs, also when this came while it loaded.
        QMetaObject::invokeMethod(this, &Muhpen::Vazgec, Qt::QueuedConnection);
        return;
    }
    dclist1->Clear();
    const LoadingCursor hourglass;
    for (const AccountHit &hit : hits) {
        const int16_t r = dclist1->CreateNewCaption();
        if (r < 0)
            continue; // counted by the full list, told after the feed
        dclist1->Caption(r, 0, hit.code);
        dclist1->Caption(r, 1, hit.name);
    }
    dclist1->Tazele();
    dclist1->TellRowsNotShown();
}

void Muhpen::Tamam()
{
    gAccountPickerOrder = ComboBox1->currentIndex();
    const int16_t row = dclist1->CurSat();
    gDialogResult = row >= 0 && row < dclist1->ListCount()
                        ? dclist1->Caption(row, 0).toText().trimmed()
                        : QString();
    done(QDialog::Accepted);
}

void Muhpen::Vazgec()
{
    gDialogResult.clear();
    done(QDialog::Rejected);
}

void Muhpen::onFocusChanged(QWidget *, QWidget *now)
{
    if (!now)
        return;
    const bool inList = now == dclist1 || dclist1->isAncestorOf(now);
    const bool entered = inList && !m_listHasFocus;
    m_listHasFocus = inList;
    if (entered)
        Ara();
}

bool Muhpen::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == ComboBox1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Tamam();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Vazgec();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void Muhpen::keyPressEvent(QKeyEvent *e)
{
    // Enter and Esc act only where the window's keys say; elsewhere (the
    // check box, the buttons) they do nothing, as a dialog's defaults
    // would close the window without an answer.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

void Muhpen::reject()
{
    // Reached only when the platform closes the window some other way:
    // the result string keeps what the caller left in it.
    QDialog::reject();
}

void Muhpen::mousePressEvent(QMouseEvent *e)
{
    m_dragging = e->button() == Qt::LeftButton;
    m_dragOffset = e->position().toPoint();
    QDialog::mousePressEvent(e);
}

// The window has no title bar: the background drags it. The system moves
// it where it can; elsewhere (no window manager) it follows the mouse.
void Muhpen::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragging || !(e->buttons() & Qt::LeftButton)) {
        m_dragging = false;
        return;
    }
    if (windowHandle() && windowHandle()->startSystemMove()) {
        m_dragging = false;
        return;
    }
    move(mapToParent(e->position().toPoint() - m_dragOffset));
}
