// The account editor window; see the header.
#include "accounts/hplnfrm.h"

#include "accounts/AccountRules.h"
#include "controls/dclist.h"
#include "controls/xtext.h"
#include "core/CompanyDatabase.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/SystemHelpers.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowKeys.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

namespace {

// Key and shift values as the KeyDown signals pass them, with kCtrl being the shift value for
// Ctrl. A handler sets key to 0 to mark it handled.
constexpr int16_t kEnter = 13, kEsc = 27, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36,
                  kF5 = 116, kF7 = 118, kZ = 90, kCtrl = 2;

void warn(const QString &text) { MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("Tarvena")); }

// Every caption has a height of 24; the width defaults to 110.
QLabel *label(QWidget *parent, const QString &text, int x, int y, int w = 110)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 24);
    return l;
}

// Picture buttons are 26 by 24 with a 16-pixel icon taken from the named picture file.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &tip, const char *picture,
                        int x, int y)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setGeometry(x, y, 26, 24);
    b->setIconSize(QSize(16, 16));
    LoadButtonPicture(b, QString::fromLatin1(picture));
    return b;
}

} // namespace

// Lays out the form top to bottom, moving y down for each row. xtext1 indexes run 0 code, 1 name,
// 2 foreign name, 3 unit, 4 nature, 5 working side, 6 type, 7–13 the seven K.B.S. boxes, 14 V.D.,
// 15 V.N., 16 country. loadFields, clearFields and fieldsShown depend on this order.
hplnfrm::hplnfrm(QWidget *parent) : QWidget(parent)
{
    const LoadingCursor hourglass;
    setObjectName(QStringLiteral("hplnfrm"));
    setWindowTitle(QStringLiteral("Hesap Planı"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(510, 590);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    // Each box sends its keys to fieldKey and is stored under its index.
    auto makeX = [this](int i, int max, int x, int y, int w) {
        xtext *box = new xtext(this);
        box->setObjectName(QStringLiteral("xtext1(%1)").arg(i));
        box->readProperties({{QStringLiteral("max"), QString::number(max)}});
        box->setGeometry(x, y, w, 24);
        connect(box, &xtext::KeyDown, this, &hplnfrm::fieldKey);
        xtext1[size_t(i)] = box;
    };
    const int fx = 125;
    int y = 10;
    label(this, QStringLiteral("Hesap Kodu"), 10, y);
    makeX(0, 15, fx, y, 150);
    xtext1[0]->AutoSelect(true);
    Command2 = toolButton(this, "Command2", QStringLiteral(" Hesap Rehberi (F2) "), "penc.ico", 280, y);
    image1 = toolButton(this, "image1", QStringLiteral(" İlk Kayıt "), "ilk.ico", 370, y);
    image2 = toolButton(this, "image2", QStringLiteral(" Önceki Kayıt "), "onceki.ico", 400, y);
    image3 = toolButton(this, "image3", QStringLiteral(" Sonraki Kayıt "), "sonraki.ico", 430, y);
    image4 = toolButton(this, "image4", QStringLiteral(" Son Kayıt "), "son.ico", 460, y);
    // The picture buttons stay out of the focus chain, so that Enter in
    // the code field goes on to the name.
    for (QToolButton *b : {Command2, image1, image2, image3, image4})
        b->setFocusPolicy(Qt::NoFocus);
    y += 28;
    label(this, QStringLiteral("Hesap İsmi"), 10, y);
    makeX(1, 35, fx, y, 300);
    y += 28;
    label(this, QStringLiteral("Yabancı İsmi"), 10, y);
    makeX(2, 35, fx, y, 300);
    y += 28;
    label(this, QStringLiteral("Mal Birimi"), 10, y);
    makeX(3, 2, fx, y, 36);
    y += 28;
    label(this, QStringLiteral("Hesap Türü"), 10, y);
    makeX(4, 1, fx, y, 28);
    label(this, QStringLiteral("( A: Aktif , P: Pasif , G: Gelir , I: Gider )"), fx + 36, y, 330);
    y += 28;
    label(this, QStringLiteral("Çalışma Şekli"), 10, y);
    makeX(5, 1, fx, y, 28);
    label(this, QStringLiteral("( B: Borç , A: Alacak , S: Serbest )"), fx + 36, y, 330);
    y += 28;
    label(this, QStringLiteral("Hesap Tipi"), 10, y);
    makeX(6, 1, fx, y, 28);
    label(this, QStringLiteral("( A: Ana , G: Grup , M: Muavin )"), fx + 36, y, 330);
    y += 28;
    // The seven captions sit above the seven K.B.S. boxes, both stepping 42 pixels across.
    const char16_t *kbs[] = {u"E-1", u"E-2", u"E-3", u"E-4", u"F-1", u"F-2", u"F-3"};
    for (int i = 0; i < 7; ++i) {
        QLabel *l = label(this, QString::fromUtf16(kbs[i]), fx + i * 42, y, 40);
        l->setAlignment(Qt::AlignCenter);
    }
    y += 22;
    label(this, QStringLiteral("K. B. S."), 10, y);
    for (int i = 0; i < 7; ++i)
        makeX(7 + i, 2, fx + i * 42, y, 38);
    y += 28;
    label(this, QStringLiteral("V.D."), 10, y);
    makeX(14, 15, fx, y, 150);
    ComboBox1[0] = new QComboBox(this);
    ComboBox1[0]->setObjectName(QStringLiteral("ComboBox1(0)"));
    ComboBox1[0]->setGeometry(fx + 230, y, 70, 24);
    label(this, QStringLiteral("BA/BS"), fx + 170, y, 56);
    y += 28;
    label(this, QStringLiteral("V.N"), 10, y);
    makeX(15, 15, fx, y, 150);
    label(this, QStringLiteral("( Vergi No yada T.C. No )"), fx + 156, y, 220);
    y += 28;
    label(this, QStringLiteral("Ülke Kodu"), 10, y);
    makeX(16, 3, fx, y, 44);
    Command1 = toolButton(this, "Command1", QStringLiteral(" Ülke Kodları "), "penc.ico", fx + 50, y);
    // Until the country picker is there the code is typed.
    Command1->setEnabled(IsWindowRegistered(QStringLiteral("ulkefrm")));
    Command1->setFocusPolicy(Qt::NoFocus);
    y += 34;
    CommandButton2 = new QPushButton(QStringLiteral(" Kaydet"), this);
    CommandButton2->setObjectName(QStringLiteral("CommandButton2"));
    CommandButton2->setGeometry(fx, y, 120, 34);
    CommandButton2->setAutoDefault(false);
    LoadButtonPicture(CommandButton2, QStringLiteral("check.ico"));
    CommandButton1 = new QPushButton(QStringLiteral(" Sil"), this);
    CommandButton1->setObjectName(QStringLiteral("CommandButton1"));
    CommandButton1->setGeometry(fx + 130, y, 120, 34);
    CommandButton1->setAutoDefault(false);
    LoadButtonPicture(CommandButton1, QStringLiteral("uncheck.ico"));
    y += 44;

    // A read-only list of code and name that fills the rest of the window's height below the
    // buttons.
    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(10, y, 490, height() - y - 10);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Aralik(0);
    dclist1->scroll(1);
    dclist1->Zebra(true);
    dclist1->FreeWork(true);
    dclist1->OtoIncrement(true);
    dclist1->Editable(false);
    dclist1->Add(QStringLiteral("A"), QStringLiteral("kod"), QStringLiteral("KOD"), 140, 15, 0, 0, 0);
    dclist1->Add(QStringLiteral("A"), QStringLiteral("isim"), QStringLiteral("HESAP İSMİ"), 330, 35, 0, 0, 0);
    ApplyGridColors(dclist1);

    ComboBox1[0]->clear();
    ComboBox1[0]->addItems({QStringLiteral("Yok"), QStringLiteral("BA"), QStringLiteral("BS")});
    // No choice is shown until an account or clearFields sets one.
    ComboBox1[0]->setCurrentIndex(-1);

    // Typing a code refills the list with accounts whose codes begin with it. rowChanged turns
    // m_listFollowsCode off while it writes a code picked from the list, so the list being browsed
    // is not replaced.
    connect(xtext1[0], &xtext::Change, this, [this] {
        if (m_listFollowsCode)
            fillList();
    });
    connect(xtext1[1], &xtext::Change, this, &hplnfrm::nameChanged);
    connect(CommandButton2, &QPushButton::clicked, this, &hplnfrm::Kaydet_Click);
    connect(CommandButton1, &QPushButton::clicked, this, &hplnfrm::Sil_Click);
    connect(image1, &QToolButton::clicked, this, [this] { stepTo(0); });
    connect(image2, &QToolButton::clicked, this, [this] { stepTo(1); });
    connect(image3, &QToolButton::clicked, this, [this] { stepTo(2); });
    connect(image4, &QToolButton::clicked, this, [this] { stepTo(3); });
    connect(Command2, &QToolButton::clicked, this, &hplnfrm::pickAccount);
    connect(Command1, &QToolButton::clicked, this, &hplnfrm::pickCountry);
    connect(dclist1, &dclist::SatirChange, this, &hplnfrm::rowChanged);
    // In the list, Enter loads the current row and moves to the name, Esc closes the window, and
    // plain F5 or F7 saves or deletes.
    connect(dclist1, &dclist::KeyDown, this, [this](int16_t &key, int16_t &shift, int16_t &) {
        if (key == kEnter) {
            rowChanged(dclist1->CurSat());
            xtext1[1]->Text1()->setFocus();
        } else if (key == kEsc) {
            key = 0;
            close();
        } else if (shift == 0 && (key == kF5 || key == kF7)) {
            key == kF5 ? Kaydet_Click() : Sil_Click();
            key = 0;
        }
    });
    m_focusWatch.follow(this, &hplnfrm::focusChanged);
    // Ctrl+Z empties the fields here; in the main menu it opens the trial
    // balance.
    KeepWindowKeys(this, {Qt::Key_F5, Qt::Key_F7, Qt::Key_Escape, Qt::Key_PageDown, Qt::Key_PageUp,
                          Qt::CTRL | Qt::Key_Home, Qt::CTRL | Qt::Key_End, Qt::CTRL | Qt::Key_Z});

    fillList();
    ApplyWindowLook(this);
    // The combo box takes the code field's font and the plain grid colours.
    ComboBox1[0]->setFont(xtext1[0]->Font());
    dclist1->Tazele();
    xtext1[0]->Text1()->setFocus();
}

hplnfrm::~hplnfrm() = default;

// Leaving the code field counts only when another control of this window
// takes the focus; a message box or a picker coming and going does not.
void hplnfrm::focusChanged(QWidget *, QWidget *now)
{
    // A null widget means the focus left the application, which changes nothing.
    if (!now)
        return;
    const bool inCode = now == xtext1[0] || xtext1[0]->isAncestorOf(now);
    if (inCode) {
        m_inCodeField = true;
        return;
    }
    // Only a widget inside this window counts. While focus is in a message box or picker,
    // m_inCodeField stays set, and codeLeft runs when focus comes back to another control here.
    if (m_inCodeField && isAncestorOf(now)) {
        m_inCodeField = false;
        codeLeft();
    }
}

void hplnfrm::fieldKey(int16_t &key, int16_t &shift)
{
    const int16_t k = key;
    // With Ctrl, only Home, End and Z are handled and any other Ctrl key passes on; without a
    // modifier, PageDown steps to the next account and PageUp to the previous one.
    if (shift == kCtrl) {
        if (k == kHome || k == kEnd) {
            key = 0;
            stepTo(k == kHome ? 0 : 3);
        } else if (k == kZ) {
            key = 0;
            // Empties indexes 0–6 only, that is code through type; the K.B.S., tax and country
            // boxes and the combo keep their values.
            for (int i = 0; i <= 6; ++i)
                xtext1[size_t(i)]->Text(QString());
        }
        return;
    }
    if (shift != 0)
        return;
    switch (k) {
    case kF5:
        key = 0;
        Kaydet_Click();
        break;
    case kF7:
        key = 0;
        Sil_Click();
        break;
    case kEsc:
        key = 0;
        close();
        break;
    case kPageDown:
        key = 0;
        stepTo(2);
        break;
    case kPageUp:
        key = 0;
        stepTo(1);
        break;
    default:
        break;
    }
}

void hplnfrm::fillList()
{
    // When the query fails or finds nothing, the list keeps its previous rows, so a code with no
    // match leaves the last matching list showing.
    const std::optional<QList<AccountListRow>> rows = AccountsWithPrefix(xtext1[0]->Text());
    // No row, or a failed query: the list keeps what it showed.
    if (!rows || rows->isEmpty())
        return;
    // While m_filling is set, rowChanged ignores the row changes caused by clearing and refilling.
    m_filling = true;
    dclist1->Clear();
    for (const AccountListRow &row : *rows) {
        const int16_t r = dclist1->CreateNewCaption();
        if (r < 0)
            continue; // counted by the full list, told after the feed
        dclist1->Caption(r, 0, row.kod);
        dclist1->Caption(r, 1, row.isim);
    }
    dclist1->reyaz();
    m_filling = false;
    dclist1->TellRowsNotShown();
}

void hplnfrm::codeLeft()
{
    // The code is written back only when formatting changed it.
    const QString code = FormatAccountCode(xtext1[0]->Text());
    if (xtext1[0]->Text() != code)
        xtext1[0]->Text(code);
    // Returning to the same code does not reload, so edits made in the fields survive leaving and
    // re-entering the code field.
    if (code == m_lastCode)
        return;
    if (SeekAccount(code)) {
        const AccountImage image = ReadAccountImage();
        loadFields(ReadAccountFields());
        // m_shown keeps the account as read; SaveAccount is given it to compare with what is
        // stored at save time. An empty m_shown marks a code the chart does not have.
        m_shown = image;
    } else {
        if (LastMoveFailed(gHesplanRs)) {
            // The chart could not be read: the fields stay as they were
            // and belong to no code, so nothing can be saved over them.
            ShowReadFailure();
            // With no m_lastCode, Kaydet_Click runs codeLeft again rather than saving.
            m_lastCode.clear();
            m_shown.reset();
            clearFields();
            return;
        }
        showDefaults(code);
        m_shown.reset();
    }
    m_lastCode = code;
}

void hplnfrm::loadFields(const AccountFields &a)
{
    // m_settingFields stays set until return, so the name written here does not trigger
    // nameChanged's copy.
    const QScopedValueRollback setting(m_settingFields, true);
    const QString texts[] = {a.isim, a.yisim, a.malbir, a.tur, a.calisma, a.tip, a.e[0], a.e[1],
                             a.e[2], a.e[3], a.f[0], a.f[1], a.f[2], a.vd, a.tcno, a.ulke};
    for (int i = 0; i < 16; ++i)
        xtext1[size_t(i + 1)]->Text(texts[i]);
    // babs is used directly as the combo index.
    ComboBox1[0]->setCurrentIndex(a.babs);
}

void hplnfrm::clearFields()
{
    const QScopedValueRollback setting(m_settingFields, true);
    for (int i = 1; i <= 16; ++i)
        xtext1[size_t(i)]->Text(QString());
    // Index 0 is the first item, unlike the constructor's -1, which selects nothing.
    ComboBox1[0]->setCurrentIndex(0);
}

void hplnfrm::showDefaults(const QString &code)
{
    clearFields();
    // The type always comes from the code. Nature and working side are added only for codes of
    // three or more characters, so a two-character code gets just its type.
    xtext1[6]->Text(AccountLevelOf(code));
    if (code.size() >= 3) {
        xtext1[4]->Text(AccountNatureOf(code));
        xtext1[5]->Text(QString::fromUtf16(kNewAccountBalanceSide));
    }
}

// The exact reverse of loadFields: same indexes, combo index as babs.
AccountFields hplnfrm::fieldsShown() const
{
    AccountFields a;
    a.isim = xtext1[1]->Text();
    a.yisim = xtext1[2]->Text();
    a.malbir = xtext1[3]->Text();
    a.tur = xtext1[4]->Text();
    a.calisma = xtext1[5]->Text();
    a.tip = xtext1[6]->Text();
    for (int i = 0; i < 4; ++i)
        a.e[size_t(i)] = xtext1[size_t(7 + i)]->Text();
    for (int i = 0; i < 3; ++i)
        a.f[size_t(i)] = xtext1[size_t(11 + i)]->Text();
    a.vd = xtext1[14]->Text();
    a.tcno = xtext1[15]->Text();
    a.ulke = xtext1[16]->Text();
    a.babs = ComboBox1[0]->currentIndex();
    return a;
}

void hplnfrm::Kaydet_Click()
{
    const QString typed = xtext1[0]->Text();
    const QString code = FormatAccountCode(typed);
    // A code typed shorter than three characters, for example "10", is refused before anything is
    // read.
    if (typed.size() < 3 || code.isEmpty()) {
        warn(QStringLiteral("Hatalı Hesap Planı Kodu"));
        return;
    }
    // Fields shown for another code are never written under this one:
    // the code's own account (or its defaults) is shown first, and the
    // user saves again after looking at it.
    if (code != m_lastCode) {
        // The first save of a new code only loads it or its defaults; the user saves a second time
        // to write.
        codeLeft();
        return;
    }
    // An empty nature is taken from the first three characters typed and an empty working side
    // gets the new-account default. The type is replaced whenever the rules give a level, so a
    // typed type letter does not survive then.
    if (xtext1[4]->Text().trimmed().isEmpty())
        xtext1[4]->Text(AccountNatureOf(typed.trimmed().left(3)));
    if (xtext1[5]->Text().trimmed().isEmpty())
        xtext1[5]->Text(QString::fromUtf16(kNewAccountBalanceSide));
    const QString level = AccountLevelOf(code);
    if (!level.isEmpty())
        xtext1[6]->Text(level);

    switch (SaveAccount(code, fieldsShown(), m_shown)) {
    case SaveResult::Saved:
        // The stored image is read again, so the next save compares against what was just written.
        if (SeekAccount(code))
            m_shown = ReadAccountImage();
        ZoomWindowEffect(true);
        break;
    case SaveResult::Changed:
        warn(QStringLiteral("Hesap Kaydı Başka Bir Bilgisayarda Değiştirilmiş, Kaydedilmedi.\n"
                            "Kaydın Güncel Hali Ekrana Getirildi."));
        // Clearing m_lastCode makes codeLeft reload the stored record even though the code did not
        // change.
        m_lastCode.clear();
        codeLeft();
        break;
    case SaveResult::ReadFailed:
        ShowReadFailure();
        break;
    case SaveResult::Failed:
        warn(WriteFailureText(gDatabase, QStringLiteral("Hesap Planı Kaydedilemiyor.")));
        break;
    }
    // The list is refreshed whatever the outcome, and then the focus returns to the code.
    fillList();
    QCoreApplication::processEvents();
    xtext1[0]->Text1()->setFocus();
}

void hplnfrm::Sil_Click()
{
    const QString code = FormatAccountCode(xtext1[0]->Text());
    // LastMoveFailed tells a failed read apart from a code the chart does not have.
    if (code.isEmpty() || !SeekAccount(code)) {
        if (LastMoveFailed(gHesplanRs))
            ShowReadFailure();
        else
            warn(QStringLiteral("Silinecek Hesap Kodu Bulunamadı."));
        return;
    }
    // The default button is the second one, No.
    if (MsgBox(code + QStringLiteral(" Hesap Kodu Silinecek. Emin misiniz ?"),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Tarvena"))
        != vbYes)
        return;
    switch (DeleteAccount(code)) {
    case DeleteResult::Deleted:
        ZoomWindowEffect(false);
        clearFields();
        // The code, fields, m_lastCode and m_shown are all emptied, so a later save cannot refer
        // to the deleted account.
        m_lastCode.clear();
        m_shown.reset();
        xtext1[0]->Text(QString());
        xtext1[0]->Text1()->setFocus();
        return;
    case DeleteResult::NotFound:
        warn(QStringLiteral("Silinecek Hesap Kodu Bulunamadı."));
        return;
    case DeleteResult::HasPostings:
        warn(QStringLiteral("Hesap Koduna Ait Fiş Hareketleri Var, Hesap Kodu Silinemez."));
        return;
    case DeleteResult::HasSubAccounts:
        warn(QStringLiteral("Hesap Kodunun Alt Hesapları Var, Hesap Kodu Silinemez."));
        return;
    case DeleteResult::CheckFailed:
        ShowReadFailure();
        return;
    case DeleteResult::Failed:
        warn(WriteFailureText(gDatabase, QStringLiteral("Hesap Kodu Silinemedi.")));
        return;
    }
}

void hplnfrm::putCode(const QString &code)
{
    xtext1[0]->Text(code);
    // Setting the text does not load by itself; codeLeft is called directly.
    codeLeft();
}

// how is 0 first, 1 previous, 2 next, 3 last. With codes 100, 120 and 150 and text 120, previous
// seeks to 120 and steps back to 100, and next seeks to 120 and steps on to 150.
void hplnfrm::stepTo(int how)
{
    const QString text = xtext1[0]->Text();
    bool moved = false;
    if (how == 0 || how == 3) {
        const QString code = how == 0 ? FirstAccountCode() : LastAccountCode();
        // An empty first or last code, as from an empty chart, leaves the form unchanged.
        if (!code.isEmpty())
            putCode(code);
        return;
    }
    if (how == 1)
        moved = SeekAtMost(gHesplanRs, QStringLiteral("kod"), text) && TryMovePrevious(gHesplanRs);
    else
        moved = SeekAtLeast(gHesplanRs, QStringLiteral("kod"), text) && TryMoveNext(gHesplanRs);
    if (!moved) {
        // When the step does not happen, the form keeps what it shows; the recordset is handed on
        // for reporting.
        ReportReadFailure(gHesplanRs);
        return;
    }
    putCode(ReadField(gHesplanRs, QStringLiteral("kod")).toText());
}

void hplnfrm::rowChanged(int16_t row)
{
    // Row changes during a refill, out-of-range rows and the row already in the code box are all
    // ignored.
    if (m_filling || row < 0 || row >= dclist1->ListCount())
        return;
    const QString code = dclist1->Caption(row, 0).toText();
    if (code == xtext1[0]->Text())
        return;
    // Keeps the Change signal of the code box from refilling the list under the row being picked.
    m_listFollowsCode = false;
    putCode(code);
    m_listFollowsCode = true;
}

// A name beginning with a double quote copies the listed account whose
// code begins the new code.
void hplnfrm::nameChanged()
{
    // Only what the user types: a stored name may begin with a quote.
    if (m_settingFields)
        return;
    const QString name = xtext1[1]->Text();
    const QString code = xtext1[0]->Text();
    // The code must be longer than three characters and the list must have a row.
    if (!name.startsWith(u'"') || code.size() <= 3 || dclist1->ListCount() < 1)
        return;
    const QString first = dclist1->Caption(0, 0).toText();
    // Copies only when the first listed code is itself the start of the typed code and can be
    // found. loadFields then replaces fields 1–16 and the combo, which includes the quote-led
    // name; the code stays.
    if (first.isEmpty() || code.left(first.size()) != first || !SeekAccount(first))
        return;
    loadFields(ReadAccountFields());
}

void hplnfrm::pickAccount()
{
    // Cleared first so that a result left by another window is never taken as a pick; if Muhpen is
    // not registered, nothing opens and nothing changes.
    gDialogResult.clear();
    if (IsWindowRegistered(QStringLiteral("Muhpen")))
        ShowModalWindow(QStringLiteral("Muhpen"), this);
    const QString code = gDialogResult.trimmed();
    if (!code.isEmpty())
        putCode(code);
    gDialogResult.clear();
}

void hplnfrm::pickCountry()
{
    if (!IsWindowRegistered(QStringLiteral("ulkefrm")))
        return;
    ShowModalWindow(QStringLiteral("ulkefrm"), this);
    // An empty result, as after cancelling, leaves the country box unchanged.
    if (!gDialogResult.isEmpty())
        xtext1[16]->Text(gDialogResult);
    gDialogResult.clear();
}
