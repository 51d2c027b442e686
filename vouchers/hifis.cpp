// The quick voucher entry window; see the header.
#include "vouchers/hifis.h"

#include "controls/NumberTextBox.h"
#include "controls/WholeText.h"
#include "controls/dclist.h"
#include "core/CompanyDatabase.h"
#include "core/CompanyParameters.h"
#include "core/NumberEntry.h"
#include "core/RecordAccess.h"
#include "core/RecordHelpers.h"
#include "core/UnreadSettings.h"
#include "platform/MessageSeam.h"
#include "shell/ShellState.h"
#include "shell/WindowLook.h"
#include "shell/WindowRegistry.h"
#include "shell/anamenu.h"
#include "vouchers/VoucherCommands.h"
#include "vouchers/VoucherEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Codes as the grid's KeyDown hands them to gridKey. kCtrl is the shift value gridKey expects for
// Ctrl alone when it checks Ctrl+S.
constexpr int16_t kEsc = 27, kF2 = 113, kF5 = 116;
constexpr int16_t kCtrl = 2;

const QString kTitle = QStringLiteral("Tarvena Zidurara");
const QString kShortTitle = QStringLiteral("Tarvena");
const QString kCounterAccount = QStringLiteral("Karşı Hesap");
const QString kCounterAmount = QStringLiteral("Karşı Tutar");

// A plain caption 20 pixels high at x, y, 80 wide unless told otherwise.
QLabel *caption(QWidget *parent, const QString &text, int x, int y, int w = 80)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 20);
    return l;
}

// A sunken, right-aligned panel that shows amounts in the row balance and the three totals.
QLabel *valueBox(QWidget *parent, const QString &name, int x, int y, int w)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, 22);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setProperty("zlook", QStringLiteral("value"));
    return l;
}

// Any cell text that QuickCellAmount rejects counts as zero, so one unreadable cell never stops a
// sum.
Currency cellAmount(const QString &text)
{
    return QuickCellAmount(text).value_or(Currency());
}

// A signed amount as the labels show it, empty when zero.
QString signedText(Currency c, int decimals)
{
    return FormatNumberText(c.toText(4), decimals, 3);
}

// Written in the same dd.MM.yyyy form the window uses for a stored voucher's date.
QString today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

} // namespace

hifis::hifis(QWidget *parent) : QWidget(parent)
{
    // Held in an optional so the busy cursor can be dropped before the unreadable-settings or
    // recordset message is shown below.
    std::optional<LoadingCursor> hourglass(std::in_place);
    setObjectName(QStringLiteral("hifis"));
    setWindowTitle(QStringLiteral("Hızlı Fiş Girişi"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // The window is deleted when it closes, so the queued closes below also destroy it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(760, 430);
    if (anamenu *main = MainWindow())
        setWindowIcon(main->windowIcon());

    auto *head = new QFrame(this);
    head->setGeometry(8, 6, 744, 62);
    head->setFrameShape(QFrame::Box);
    caption(head, QStringLiteral("Fiş Tipi"), 8, 6);
    ComboBox1 = new QComboBox(head);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 30, 110, 24);
    ComboBox1->setToolTip(QStringLiteral(" Fiş Tipi "));
    caption(head, QStringLiteral("Fiş No"), 126, 6);
    // Number and date are typed through the shared entry, as in every
    // window with such boxes: the date's dots come by themselves and Enter
    // completes a partial date. Five characters bound what is typed; the
    // proposed number shows whole past them (SetWholeText).
    TextBox1 = new NumberTextBox(99999, 0, 0, head);
    TextBox1->setObjectName(QStringLiteral("TextBox1"));
    TextBox1->setGeometry(126, 30, 80, 24);
    TextBox1->setToolTip(QStringLiteral(" Fiş No "));
    TextBox1->setMaxLength(5);
    caption(head, QStringLiteral("Tarih"), 214, 6);
    TextBox2 = new DateTextBox(head);
    TextBox2->setObjectName(QStringLiteral("TextBox2"));
    TextBox2->setGeometry(214, 30, 96, 24);
    caption(head, QStringLiteral("Tip"), 318, 6);
    ComboBox2 = new QComboBox(head);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(318, 30, 200, 24);
    ComboBox2->setToolTip(QStringLiteral(" Hızlı Fiş Tipi "));

    // The grid starts closed (Editable false); only a passing CheckQuickHeader opens it for
    // typing.
    dclist1 = new dclist(this);
    dclist1->setObjectName(QStringLiteral("dclist1"));
    dclist1->setGeometry(8, 74, 744, 250);
    dclist1->setProperty("zlook", QStringLiteral("none"));
    dclist1->Sort(false);
    dclist1->Zebra(true);
    dclist1->FreeWork(true);
    dclist1->Editable(false);
    dclist1->OtoIncrement(true);
    dclist1->Aralik(0);

    // The counter account's code and name, left-aligned, unlike the amount panels.
    Label1[7] = new QLabel(this);
    Label1[7]->setObjectName(QStringLiteral("Label1(7)"));
    Label1[7]->setGeometry(8, 330, 560, 22);
    Label1[7]->setFrameShape(QFrame::Panel);
    Label1[7]->setFrameShadow(QFrame::Sunken);
    Label1[7]->setProperty("zlook", QStringLiteral("value"));
    Label1[8] = valueBox(this, QStringLiteral("Label1(8)"), 576, 330, 176);

    auto *totals = new QFrame(this);
    totals->setGeometry(8, 360, 744, 62);
    totals->setFrameShape(QFrame::Box);
    caption(totals, QStringLiteral("Borç"), 220, 6, 160);
    caption(totals, QStringLiteral("Alacak"), 390, 6, 160);
    caption(totals, QStringLiteral("Bakiye"), 560, 6, 160);
    Label2[2] = valueBox(totals, QStringLiteral("Label2(2)"), 220, 30, 160);
    Label2[1] = valueBox(totals, QStringLiteral("Label2(1)"), 390, 30, 160);
    Label2[0] = valueBox(totals, QStringLiteral("Label2(0)"), 560, 30, 176);

    // Tab runs through the header boxes into the grid, so tabbing out of the last box is one way
    // the header check gets triggered.
    setTabOrder(ComboBox1, TextBox1);
    setTabOrder(TextBox1, TextBox2);
    setTabOrder(TextBox2, ComboBox2);
    setTabOrder(ComboBox2, dclist1);
    // These four boxes send their keys and focus events to eventFilter (Esc closes, Enter moves
    // on, the number and date boxes select all on focus).
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(TextBox1),
                       static_cast<QWidget *>(TextBox2), static_cast<QWidget *>(ComboBox2)})
        w->installEventFilter(this);

    ApplyWindowLook(this);
    ApplyGridColors(dclist1);

    ComboBox1->addItems(VoucherTypeTexts());
    ComboBox1->setCurrentIndex(kDefaultVoucherType);

    // A file that is there but cannot be read gives no types to post with.
    QString unreadTypes;
    // m_types is filled even when the read fails; then the window shows the message and closes
    // below without arming the header check.
    m_typesRead = ReadQuickVoucherTypes(m_types, &unreadTypes);
    for (const QuickVoucherType &t : m_types)
        ComboBox2->addItem(t.Name);
    // Choosing another quick type rebuilds the grid and drops any rows. Index -1 (an emptied list)
    // is ignored. The connection comes after the items are added, so filling the list does not
    // rebuild.
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            BuildQuickGrid(index);
    });
    connect(dclist1, &dclist::AlanChanged, this, &hifis::ShowRowBalance);
    connect(dclist1, &dclist::OnKosulVar, this, &hifis::checkCounterAccount);
    connect(dclist1, &dclist::SatirChange, this, &hifis::showCounterAccount);
    connect(dclist1, &dclist::UpdateData, this, &hifis::CheckQuickRow);
    connect(dclist1, &dclist::KeyDown, this, &hifis::gridKey);
    // Entering the grid from outside runs the header check once. m_gridFocused keeps moves inside
    // the grid from running it again. Focus going to another window (a message box, a picker)
    // changes nothing, so coming back from it does not run the check a second time.
    m_focusWatch.follow(this, [this](QWidget *, QWidget *now) {
        if (!now || now->window() != window())
            return; // a message box or picker for a while is not leaving
        const bool inside = now == dclist1 || dclist1->isAncestorOf(now);
        if (inside && !m_gridFocused) {
            m_gridFocused = true;
            CheckQuickHeader();
        } else if (!inside) {
            m_gridFocused = false;
        }
    });
    // The list already stands at 0 after filling, so this emits no change and the grid must be
    // built explicitly.
    ComboBox2->setCurrentIndex(0);
    BuildQuickGrid(0);
    hourglass.reset();

    // m_armed stays false on either refusal, so the header check never runs before the queued
    // close, which waits until construction has returned.
    if (!m_typesRead) {
        MsgBox(UnreadSettingsText(QStringLiteral("Hızlı Fiş Ayarları"), unreadTypes),
               vbExclamation | vbOKOnly, kTitle);
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    {
        // The totals recordset is only opened to prove it can be; it is closed again at once.
        RecordsetHandle totalsCursor;
        if (!TryOpenRecordset(gDatabase, totalsCursor, QStringLiteral("hestoplam"))) {
            MsgBox(QStringLiteral("Hesap Toplamları Bolumu Açılamadı !!"), vbExclamation | vbOKOnly, kTitle);
            QTimer::singleShot(0, this, &QWidget::close);
            return;
        }
        TryCloseRecordset(totalsCursor);
    }
    // The header check may run only once both checks above have passed.
    m_armed = true;
    ComboBox1->setFocus();
}

const QuickVoucherType &hifis::chosenType() const
{
    // Clamped so that -1 from an empty list, or any index past the end, still picks a valid type.
    return m_types[size_t(std::clamp(ComboBox2->currentIndex(), 0, kQuickVoucherTypeCount - 1))];
}

void hifis::setHeaderEnabled(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(ComboBox1), static_cast<QWidget *>(TextBox1),
                       static_cast<QWidget *>(TextBox2), static_cast<QWidget *>(ComboBox2)})
        w->setEnabled(on);
}

void hifis::BuildQuickGrid(int type)
{
    // Building the grid always starts a new voucher on screen: the totals, the entry state and the
    // voucher to add to are all cleared.
    const QuickVoucherType &t = m_types[size_t(std::clamp(type, 0, kQuickVoucherTypeCount - 1))];
    m_debit = Currency();
    m_credit = Currency();
    m_entry = false;
    m_existing.reset();
    dclist1->Clear();
    dclist1->Reset();
    dclist1->Add(QStringLiteral("a"), QStringLiteral("ack"), QStringLiteral("Açıklama"), 180, 35, 0, 0, 0);
    // Without counter accounts the last account slot gets no amount column.
    const int amounts = t.UseCounterAccount ? kQuickVoucherAccounts : kQuickVoucherAccounts - 1;
    // Empty slots are skipped, but keys keep the slot number. For example, if slot 2 is empty the
    // columns are kod1, kod3. The heading is "A-" plus the code for a nonzero side, else "B-".
    // rowSums relies on that first letter.
    for (int i = 0; i < amounts; ++i) {
        const QString code = t.AccountCode[size_t(i)].trimmed();
        if (code.isEmpty())
            continue;
        dclist1->Add(QStringLiteral("n"), QStringLiteral("kod%1").arg(i + 1),
                     (t.Side[size_t(i)] != 0 ? QStringLiteral("A-") : QStringLiteral("B-")) + code, 120,
                     1E16, 0, gAmountDecimals, 3);
    }
    if (t.UseCounterAccount) {
        dclist1->Add(QStringLiteral("a"), QStringLiteral("karkod"), kCounterAccount, 120, 15, 6, 0, 0);
        dclist1->Add(QStringLiteral("n"), QStringLiteral("kartut"), kCounterAmount, 120, 1E16, 0,
                     gAmountDecimals, 3);
    }
    if (t.UseQuantity)
        dclist1->Add(QStringLiteral("n"), QStringLiteral("miktar"), QStringLiteral("Miktar"), 90, 1E16, 0,
                     gQuantityDecimals, 3);
    ApplyGridColors(dclist1);
    ComputeQuickTotals();
    Label1[7]->clear();
    Label1[8]->clear();
    // SetWholeText shows the proposed number in full even past the five typed characters.
    SetWholeText(TextBox1, QString::number(ProposedVoucherNumber()));
    TextBox2->setText(today());
}

// --- The header check --------------------------------------------------------------

void hifis::CheckQuickHeader()
{
    // Runs only in the header state and only once per arming. m_armed is cleared first so nothing
    // re-enters while a message box is up. Each refusal re-arms without moving focus.
    if (!m_armed || m_entry)
        return;
    m_armed = false;
    auto refuse = [this](const QString &text, const QString &title) {
        dclist1->Editable(false);
        MsgBox(text, vbInformation | vbOKOnly, title);
        m_armed = true;
    };
    // toInt gives 0 for empty or non-numeric text, so such text fails the number < 1 test.
    const int32_t number = TextBox1->text().toInt();
    if (number < 1) {
        refuse(QStringLiteral("Hatalı Fiş Numarası Verilmiş"), kTitle);
        return;
    }
    const QDate date = VoucherDateOfText(TextBox2->text());
    if (!date.isValid()) {
        refuse(QStringLiteral("Hatalı Tarih Verilmiş"), kTitle);
        return;
    }
    // The date must fall in the company's fiscal year. For example, any date of the year before is
    // refused even if otherwise valid.
    if (date.year() != gFiscalYear) {
        refuse(QStringLiteral("Tarih Hatalı\nFirma Çalışma Dönemi ile Aynı Değil"), kShortTitle);
        return;
    }
    m_existing.reset();
    bool readFailed = false;
    // A failed read is kept apart from "no voucher": it is reported and re-armed, and the grid
    // stays closed.
    const std::optional<VoucherHeader> header = ReadVoucherHeader(number, &readFailed);
    if (readFailed) {
        dclist1->Editable(false);
        ShowReadFailure();
        m_armed = true;
        return;
    }
    if (header) {
        dclist1->Editable(false);
        // Re-enabling the header and moving focus out of the grid also resets m_gridFocused, so
        // the next entry into the grid runs the check again.
        auto backToHeader = [this] {
            setHeaderEnabled(true);
            m_armed = true;
            ComboBox1->setFocus();
        };
        // A voucher with a journal number is never written.
        if (header->journal >= 1) {
            MsgBox(VoucherWriteMessage(VoucherWrite::ReadOnly), vbInformation | vbOKOnly, kTitle);
            backToHeader();
            return;
        }
        // Answering No, or closing the box, leaves the voucher untouched and returns to the
        // header.
        if (MsgBox(QStringLiteral("Bu Fiş'te Kayıtlı Hareket var\nÜzerine Eklemek İstermisiniz ?"),
                   vbInformation | vbYesNo, kTitle)
            != vbYes) {
            backToHeader();
            return;
        }
        m_existing = header;
        // The lines join the voucher under its own date.
        if (header->date.isValid())
            TextBox2->setText(header->date.toString(QStringLiteral("dd.MM.yyyy")));
    }
    // Entry state: header locked and grid open. An empty grid gets its first new row before the
    // cursor goes to row 0.
    m_entry = true;
    setHeaderEnabled(false);
    dclist1->Editable(true);
    if (dclist1->ListCount() == 0)
        dclist1->CreateNewCaption();
    dclist1->Tazele();
    dclist1->setFocus(Qt::OtherFocusReason);
    dclist1->ChngSat(0);
    dclist1->ChngMode(1, 0);
}

// --- Rows ------------------------------------------------------------------------------

void hifis::rowSums(int16_t row, Currency *debit, Currency *credit, Currency *counter) const
{
    *debit = Currency();
    *credit = Currency();
    *counter = Currency();
    // A row below 0 reads the cell buffer being edited, not stored cells. This is how
    // ShowRowBalance and CheckQuickRow see values not yet stored. For example, B-100 = 50 and
    // A-600 = 20 give debit 50, credit 20.
    for (int16_t c = 0; c < int16_t(dclist1->ColsCount()); ++c) {
        const QString key = dclist1->SectionName(c).toUpper();
        const QString text = row < 0 ? dclist1->Text(c) : dclist1->Caption(row, c).toText();
        if (key.startsWith(u"KOD")) {
            // Totals shown on screen saturate rather than fail; the
            // posting checks the range itself.
            const Currency amount = cellAmount(text);
            // The side comes from the heading's first letter: 'B' is debit and anything else is
            // credit. A sum that overflows is pinned to the largest raw value.
            Currency *side = dclist1->Baslik(c).startsWith(u'B') ? debit : credit;
            if (!Currency::add(*side, amount, side))
                *side = Currency::fromRaw(std::numeric_limits<int64_t>::max());
        } else if (key == u"KARTUT") {
            *counter = cellAmount(text);
        }
    }
}

void hifis::ShowRowBalance(int16_t column)
{
    Currency debit, credit, counter;
    rowSums(-1, &debit, &credit, &counter);
    // When the counter amount is being edited, its box is filled with the row's difference. With
    // debit 50 and credit 20 it gets 30.
    if (dclist1->Baslik(column) == kCounterAmount) {
        const Currency balance = debit > credit ? debit - credit : credit - debit;
        dclist1->SetTextBox(balance.toText());
    }
    // The row balance is debit minus credit, so it is negative when credit is larger.
    Label1[8]->setText(signedText(debit - credit, 0));
}

void hifis::checkCounterAccount(int16_t, const QString &key, QString &txt)
{
    // Only the counter account column is checked. The account is found by its formatted code, and
    // that formatted code is what the grid gets back.
    if (key.toUpper() != u"KARKOD")
        return;
    const QString code = FormatAccountCode(txt);
    if (!code.isEmpty() && SeekAccount(code)) {
        Label1[7]->setText(code + QStringLiteral(" - ") + ReadField(gHesplanRs, QStringLiteral("isim")).toText());
        dclist1->OnKosulReturn(true, code);
        return;
    }
    // An unknown code clears the label and offers to open the account. Nothing opens for No or for
    // an empty code.
    Label1[7]->clear();
    if (MsgBox(QStringLiteral("Hesap Bulunamadı.\nYeni Hesap Açılacak ?"), vbInformation | vbYesNo, kShortTitle)
            != vbYes
        || code.isEmpty())
        return;
    // The code goes to the new-account window through gParameter, and the result comes back in
    // gDialogResult. Both are cleared around the call so no stale value reaches the next window
    // that reads them.
    gParameter = code;
    gDialogResult.clear();
    ShowModalWindow(QStringLiteral("yhesap"), MainWindow());
    gParameter.clear();
    const QString r = gDialogResult;
    gDialogResult.clear();
    if (!r.isEmpty())
        dclist1->SetTextBox(r);
}

void hifis::showCounterAccount(int16_t row)
{
    // Types without counter accounts have no karkod column to show.
    if (!chosenType().UseCounterAccount)
        return;
    const QString code = dclist1->CaptionByName(row, QStringLiteral("karkod")).toText();
    if (!code.isEmpty() && SeekAccount(code))
        Label1[7]->setText(code + QStringLiteral(" - ") + ReadField(gHesplanRs, QStringLiteral("isim")).toText());
    else
        Label1[7]->clear();
}

void hifis::CheckQuickRow(int16_t row)
{
    if (!m_entry)
        return;
    // A row of a counter-account type must close: the counter amount must equal the row's
    // difference. Debit 50 and credit 20 need exactly 30. 25 is refused and the row is not stored.
    if (chosenType().UseCounterAccount) {
        Currency debit, credit, counter;
        rowSums(-1, &debit, &credit, &counter);
        const Currency balance = debit > credit ? debit - credit : credit - debit;
        if (balance != counter) {
            MsgBox(QStringLiteral("Hesabı Kapatınız\nKarşı Tutar Hatalı Olabilir.\nBakiye : ")
                       + signedText(debit - credit, 0),
                   vbInformation | vbOKOnly, kShortTitle);
            return;
        }
    }
    // Stored first, so the totals below include this row.
    dclist1->OkUpdateData(row);
    // A row stored again in the middle of the table adds no empty row.
    if (row == dclist1->ListCount() - 1)
        dclist1->CreateNewCaption();
    // After storing, the cursor moves on to the next row.
    dclist1->MoveNext();
    ComputeQuickTotals();
}

void hifis::ComputeQuickTotals()
{
    Currency debit, credit;
    for (int16_t r = 0; r < dclist1->ListCount(); ++r) {
        Currency d, c, counter;
        rowSums(r, &d, &c, &counter);
        // The counter amount is added to the smaller side so that a closed row adds equal debit
        // and credit. B 50, A 20, counter 30 adds 50 to each total.
        if (d <= c)
            d = Currency::add(d, counter, &d) ? d : Currency::fromRaw(std::numeric_limits<int64_t>::max());
        else
            c = Currency::add(c, counter, &c) ? c : Currency::fromRaw(std::numeric_limits<int64_t>::max());
        // On overflow the loop stops, and the totals shown are those of the rows summed so far.
        if (!Currency::add(debit, d, &debit) || !Currency::add(credit, c, &credit))
            break;
    }
    m_debit = debit;
    m_credit = credit;
    Label2[2]->setText(signedText(debit, gAmountDecimals));
    Label2[1]->setText(signedText(credit, gAmountDecimals));
    Currency balance;
    // The balance stays empty when debit minus credit overflows.
    Label2[0]->setText(Currency::subtract(debit, credit, &balance) ? signedText(balance, gAmountDecimals)
                                                                   : QString());
}

// --- Keys --------------------------------------------------------------------------------

void hifis::gridKey(int16_t &key, int16_t &shift, int16_t &)
{
    // Each handled key is set to 0 so the grid does no more with it.
    const uint8_t mode = dclist1->CurrentMode();
    const bool plain = shift == 0;
    // F5 posts from any grid mode.
    if (key == kF5 && plain) {
        key = 0;
        SaveQuickVoucher();
        return;
    }
    // F2 opens the account picker only in mode 2 on the counter account column. The picked code
    // replaces the edit box text.
    if (key == kF2 && plain && mode == 2
        && dclist1->SectionName(dclist1->CurrentCol()).toUpper() == u"KARKOD") {
        key = 0;
        gParameter.clear();
        gDialogResult.clear();
        ShowModalWindow(QStringLiteral("Muhpen"), this);
        gParameter.clear();
        const QString r = gDialogResult;
        gDialogResult.clear();
        if (!r.isEmpty())
            dclist1->SetTextBox(r);
        return;
    }
    if (key == 'S' && shift == kCtrl && mode == 2) {
        key = 0;
        vatSplit();
        return;
    }
    // Esc leaves the entry only outside mode 2.
    if (key == kEsc && mode != 2) {
        key = 0;
        leaveEntry();
    }
}

void hifis::vatSplit()
{
    const int16_t column = dclist1->CurrentCol();
    // The account is the heading past its two-character "B-" or "A-" prefix.
    const QString account = dclist1->Baslik(column).mid(2);
    const QDate date = VoucherDateOfText(TextBox2->text());
    // The rule depends on the date's month. An unreadable date counts as month 1.
    const VatSplitRule rule = LookUpVatSplitRule(account, date.isValid() ? date.month() : 1);
    // The amount being edited, exactly: never through a double.
    const std::optional<Currency> typed = QuickCellAmount(dclist1->GetTextBox());
    if (!typed) {
        MsgBox(QStringLiteral("Tutar Çok Büyük."), vbExclamation | vbOKOnly, kShortTitle);
        return;
    }
    // With no rule, the amount goes to the VAT calculator window, and its answer replaces the edit
    // box text.
    if (rule.status == VatRuleStatus::NoRule) {
        gParameter = typed->toText();
        gDialogResult.clear();
        ShowModalWindow(QStringLiteral("kdvayr"), this);
        const QString r = gDialogResult;
        gDialogResult.clear();
        gParameter.clear();
        if (!r.isEmpty())
            dclist1->SetTextBox(r);
        return;
    }
    // When ReportVatSplitRule returns true the split stops there and the amount stays as typed.
    if (ReportVatSplitRule(rule))
        return;
    // The VAT needs a column of its own in this type; without one the
    // amount stays whole rather than losing its VAT.
    std::vector<int16_t> vatColumns;
    // Every other amount column of the rule's VAT account gets the VAT, not just the first.
    for (int16_t c = 0; c < int16_t(dclist1->ColsCount()); ++c) {
        if (c != column && dclist1->SectionName(c).toUpper().startsWith(u"KOD")
            && dclist1->Baslik(c).mid(2) == rule.vatAccount)
            vatColumns.push_back(c);
    }
    if (vatColumns.empty()) {
        MsgBox(QStringLiteral("Ayrılmış Kdv'yi Yazacak Sütun Bu Hızlı Fiş Tipinde Yok\n%1\nKdv Ayrılmadı.")
                   .arg(rule.vatAccount),
               vbExclamation | vbOKOnly, kShortTitle);
        return;
    }
    const std::optional<VatSplit> split = SplitVat(*typed, rule.ratePercent, gAmountDecimals);
    // When SplitVat gives no result, the cells are left unchanged without a message.
    if (!split)
        return;
    for (int16_t c : vatColumns)
        dclist1->Text(c, split->vat.toText());
    // The cell being edited keeps only the base.
    dclist1->SetTextBox(split->base.toText());
    dclist1->Flash();
}

void hifis::leaveEntry()
{
    // Outside the entry, Esc in the grid just re-arms the header check and returns to the header.
    if (!m_entry) {
        // Nothing typed yet: back to the header.
        m_armed = true;
        ComboBox1->setFocus();
        return;
    }
    const bool leave = MsgBox(QStringLiteral("Kayıttan Çıkmak İstiyormusunuz ?"), vbInformation | vbYesNo,
                              kTitle)
                       == vbYes;
    // Re-armed even on No. While m_entry stays true, CheckQuickHeader still returns at once.
    m_armed = true;
    if (!leave)
        return;
    // Leaving drops the typed rows but keeps the number and date as they are. Unlike
    // startNewVoucher, it proposes no new number.
    dclist1->Clear();
    m_entry = false;
    m_existing.reset();
    setHeaderEnabled(true);
    dclist1->Editable(false);
    ComputeQuickTotals();
    Label1[7]->clear();
    Label1[8]->clear();
    ComboBox1->setFocus();
}

// --- Posting -------------------------------------------------------------------------------

QuickGrid hifis::grid() const
{
    // Only stored cells are taken. Text still in the edit buffer and not yet stored by
    // CheckQuickRow is not posted.
    QuickGrid g;
    const int16_t cols = int16_t(dclist1->ColsCount());
    for (int16_t c = 0; c < cols; ++c)
        g.headings << dclist1->Baslik(c);
    for (int16_t r = 0; r < dclist1->ListCount(); ++r) {
        QStringList cells;
        for (int16_t c = 0; c < cols; ++c)
            cells << dclist1->Caption(r, c).toText();
        g.rows.push_back(cells);
    }
    return g;
}

void hifis::SaveQuickVoucher()
{
    // Disarmed so that focus moving during the posting messages cannot run the header check.
    m_armed = false;
    QuickPostingRequest request;
    request.type = chosenType();
    request.grid = grid();
    request.number = TextBox1->text().toInt();
    request.date = VoucherDateOfText(TextBox2->text());
    // A voucher type index of -1 from an empty list is sent as 0.
    request.voucherType = uint8_t(std::max(0, ComboBox1->currentIndex()));
    request.existing = m_existing;
    const QuickPostingResult result = PostQuickVoucher(request);
    const QuickPostingMessage message = QuickPostingMessageOf(result);
    if (!message.text.isEmpty())
        MsgBox(message.text, message.style, message.title);
    if (result.outcome == QuickPostingOutcome::ChangedElsewhere
        || result.outcome == QuickPostingOutcome::DeletedElsewhere) {
        // The voucher as stored now: the next posting adds to it (or
        // makes it anew when it is gone) with its stored date.
        bool readFailed = false;
        // A voucher that is gone reads as no header, so the next post makes it anew.
        m_existing = ReadVoucherHeader(request.number, &readFailed);
        if (readFailed)
            ShowReadFailure();
        if (m_existing && m_existing->date.isValid())
            TextBox2->setText(m_existing->date.toString(QStringLiteral("dd.MM.yyyy")));
    }
    // m_armed = !m_entry re-arms only in the header state. During entry the rows and the disarmed
    // check stay as they are for another try.
    if (!result.posted() && result.outcome != QuickPostingOutcome::NothingToPost) {
        // Nothing was written: the rows stay for another try.
        m_armed = !m_entry;
        return;
    }
    // A posted voucher, or one with nothing to post, clears the screen for the next voucher.
    startNewVoucher();
}

void hifis::startNewVoucher()
{
    dclist1->Clear();
    setHeaderEnabled(true);
    dclist1->Editable(false);
    m_entry = false;
    m_existing.reset();
    m_armed = true;
    ComputeQuickTotals();
    Label1[7]->clear();
    Label1[8]->clear();
    // Proposed again, so a voucher just posted under the old number is not reused by default.
    SetWholeText(TextBox1, QString::number(ProposedVoucherNumber()));
    TextBox2->setText(today());
    // Reset so the next move into the grid runs the header check again.
    m_gridFocused = false;
    ComboBox1->setFocus();
}

// --- Header keys -----------------------------------------------------------------------------

bool hifis::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Esc in any header box closes the whole window, not just the entry.
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Enter moves on from the lists; in the number and date boxes it
        // is the entry's own (it completes a partial date).
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (watched == ComboBox1 || watched == ComboBox2)) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && (watched == TextBox1 || watched == TextBox2)) {
        // Queued so the selection is made after the focus change has been handled. Made at once,
        // that handling could undo it.
        QTimer::singleShot(0, static_cast<QLineEdit *>(watched), &QLineEdit::selectAll);
    }
    return QWidget::eventFilter(watched, event);
}
